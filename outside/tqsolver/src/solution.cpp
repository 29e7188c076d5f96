#include "tqsolver/solution.h"

#include "values.h"

#include "tqutil/prop.h"

using tqstub::cannedNumber;
using tqstub::record;

namespace {

// The t-list canned for "Solution::getTList": one complex vector per row.
std::vector<Vector> cannedTList()
{
    const std::string op = "Solution::getTList";
    std::vector<Vector> tList;
    for (const auto& row : tqstub::cannedRows<double>(op)) {
        const auto values = tqsolver::detail::complexValues(row, op);
        Vector entry(values.size(), true);
        for (std::size_t j = 0; j < values.size(); ++j) {
            entry.getdArr()[j] = values[j].real();
            entry.getiArr()[j] = values[j].imag();
        }
        tList.push_back(entry);
    }
    return tList;
}

}  // namespace

Solution::Solution(jobject solutionFactory)
{
    record("Solution::Solution", this, solutionFactory);
    tList_ = cannedTList();
}

Solution::~Solution() { tqsolver::detail::recordEnd("Solution::~Solution", this); }

void Solution::serializeRaw(OSerialStream&, vnbase::Prop&) const {}

void Solution::deserializeRaw(ISerialStream&) {}

std::string Solution::getClassID() const { return "Solution"; }

bool Solution::initialized() const
{
    record("Solution::initialized", this);
    return tqstub::cannedBool("Solution::initialized", false);
}

bool Solution::isComplex() const
{
    record("Solution::isComplex", this);
    return tqstub::cannedBool("Solution::isComplex", false);
}

int Solution::getMCase() const
{
    record("Solution::getMCase", this);
    return mcase_;
}

void Solution::setMCase(int mcase)
{
    record("Solution::setMCase", this, mcase);
    mcase_ = mcase;
}

SolutionType Solution::getType() const
{
    record("Solution::getType", this);
    return static_cast<SolutionType>(cannedNumber<int>("Solution::getType", 0));
}

void Solution::getClearedSolution(const std::shared_ptr<Solution>& target) const
{
    record("Solution::getClearedSolution", this, &target);
    copyMetaTo(*target);
}

void Solution::getSolutionMeta(const std::shared_ptr<Solution>& target) const
{
    record("Solution::getSolutionMeta", this, &target);
    copyMetaTo(*target);
}

void Solution::copySolutionMetaTo(const std::shared_ptr<Solution>& target)
{
    record("Solution::copySolutionMetaTo", this, &target);
    copyMetaTo(*target);
}

void Solution::getU(FullSol& full) const
{
    record("Solution::getU", this, &full);
    full.pairs_.assign(1, VectorPair(ngdof(), tqstub::cannedBool("Solution::isComplex", false)));
}

void Solution::getU(FullSol& full, int solutionNumber, bool derivative) const
{
    record("Solution::getU", this, &full, solutionNumber, derivative);
    full.pairs_.assign(1, VectorPair(ngdof(), tqstub::cannedBool("Solution::isComplex", false)));
}

std::size_t Solution::getNU(std::size_t field) const
{
    record("Solution::getNU", this, field);
    return cannedNumber<std::size_t>("Solution::getNU", 0);
}

std::size_t Solution::getNGdofFull() const
{
    record("Solution::getNGdofFull", this);
    return ngdof();
}

std::size_t Solution::sizeTList() const
{
    record("Solution::sizeTList", this);
    return cannedNumber<std::size_t>("Solution::sizeTList", tList_.size());
}

void Solution::getSize(std::shared_ptr<vnbase::Prop>& set) const
{
    record("Solution::getSize", this, &set);
    set = std::make_shared<vnbase::Prop>();
    set->setInt("solsize", cannedNumber<int>("Solution::getSolSize", 0));
}

int Solution::getSolSize() const
{
    record("Solution::getSolSize", this);
    return cannedNumber<int>("Solution::getSolSize", 0);
}

void Solution::getExch(std::shared_ptr<vnbase::Prop>& set) const
{
    record("Solution::getExch", this, &set);
    if (exch_) set = exch_;
}

void Solution::setExch(std::shared_ptr<vnbase::Prop>& set)
{
    record("Solution::setExch", this, &set);
    exch_ = set;
}

const std::vector<std::string>& Solution::getPName() const
{
    record("Solution::getPName", this);
    return pname_;
}

const std::vector<std::string>& Solution::getPUnit() const
{
    record("Solution::getPUnit", this);
    return punit_;
}

void Solution::setPNameDangerous(const std::vector<std::string>& names)
{
    record("Solution::setPNameDangerous", this, names);
    pname_ = names;
}

void Solution::setPUnitDangerous(const std::vector<std::string>& units)
{
    record("Solution::setPUnitDangerous", this, units);
    punit_ = units;
}

const std::vector<Vector>& Solution::getTList() const
{
    record("Solution::getTList", this);
    return tList_;
}

std::vector<std::complex<double>> Solution::getTag(int kind, std::size_t index) const
{
    const std::string op = "Solution::getTag";
    record(op, this, kind, index);
    return tqsolver::detail::complexValues(tqstub::cannedList<double>(op), op);
}

void Solution::setTagRe(int kind, std::size_t index, double value) { record("Solution::setTagRe", this, kind, index, value); }

void Solution::copyMetaTo(Solution& target) const
{
    target.mcase_ = mcase_;
    target.pname_ = pname_;
    target.punit_ = punit_;
}

std::size_t Solution::ngdof() const { return cannedNumber<std::size_t>("Solution::getNGdofFull", 0); }

void Solution::setROMConfig(const std::string& config)
{
    record("Solution::setROMConfig", this, config);
    romConfig_ = config;
}

std::string Solution::getROMConfig() const
{
    record("Solution::getROMConfig", this);
    return romConfig_;
}

bool Solution::areStaticDofsUpdated() const
{
    record("Solution::areStaticDofsUpdated", this);
    return tqstub::cannedBool("Solution::areStaticDofsUpdated", false);
}

void Solution::setTransform(const std::vector<std::string>& list)
{
    record("Solution::setTransform", this, list);
    transform = list;
}

std::shared_ptr<ROMData> Solution::getROMData() const
{
    record("Solution::getROMData", this);
    if (!romData_) romData_ = std::make_shared<ROMData>();
    return romData_;
}
