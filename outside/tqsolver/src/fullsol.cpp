#include "tqsolver/fullsol.h"

#include "values.h"

#include "tqutil/prop.h"

#include <algorithm>

VectorPair::VectorPair(std::size_t length, bool complex) : u_(length, complex), ut_(length, complex) {}

std::size_t VectorPair::size() const
{
    tqstub::record("VectorPair::size", this);
    return u_.size();
}

FullSol::FullSol() { tqstub::record("FullSol::FullSol", this); }

FullSol::~FullSol() { tqsolver::detail::recordEnd("FullSol::~FullSol", this); }

void FullSol::init(int length, int pairCount, bool complex, const std::string& name, const std::complex<double>& value,
                   bool first, bool second)
{
    tqstub::record("FullSol::init", this, length, pairCount, complex, name, value.real(), value.imag(), first, second);
    const auto values = static_cast<std::size_t>(std::max(length, 0));
    pairs_.clear();
    for (int k = 0; k < pairCount; ++k) pairs_.emplace_back(values, complex);
}

void FullSol::getExch(std::shared_ptr<vnbase::Prop>& set) const
{
    tqstub::record("FullSol::getExch", this, &set);
    set = std::make_shared<vnbase::Prop>();
    set->setInt("fullsol.npairs", static_cast<int>(pairs_.size()));
}

const std::vector<VectorPair>& FullSol::getVectorPairs() const
{
    tqstub::record("FullSol::getVectorPairs", this);
    return pairs_;
}
