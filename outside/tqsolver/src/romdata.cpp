#include "tqsolver/romdata.h"

#include "stubkit/recorder.h"

#include <utility>

using tqstub::record;

ROMData::ROMData() { record("ROMData::ROMData", this); }

bool ROMData::isReal(std::string name) const
{
    record("ROMData::isReal", this, name);
    return item(name).real;
}

int ROMData::getM(std::string name) const
{
    record("ROMData::getM", this, name);
    return item(name).m;
}

int ROMData::getN(std::string name) const
{
    record("ROMData::getN", this, name);
    return item(name).n;
}

std::vector<double> ROMData::getVectorReal(std::string name) const
{
    record("ROMData::getVectorReal", this, name);
    return item(name).re;
}

std::vector<double> ROMData::getVectorImag(std::string name) const
{
    record("ROMData::getVectorImag", this, name);
    return item(name).im;
}

void ROMData::setItem(const std::string& name, bool real, int m, int n, std::vector<double> re, std::vector<double> im)
{
    items_[name] = Item{real, m, n, std::move(re), std::move(im)};
}

const ROMData::Item& ROMData::item(const std::string& name) const
{
    static const Item none;
    const auto found = items_.find(name);
    return found == items_.end() ? none : found->second;
}
