#include "tqdatacarrier/postdatainfo.h"

#include <algorithm>

namespace vndatacarrier {

void PostDataInfo::setIndex(DataType type, int index)
{
    auto found = std::find_if(indices_.begin(), indices_.end(), [&](const auto& entry) { return entry.first == type; });
    if (found != indices_.end())
        found->second = index;
    else
        indices_.emplace_back(type, index);
}

int PostDataInfo::getIndex(DataType type) const
{
    for (const auto& [t, index] : indices_)
        if (t == type) return index;
    return -1;
}

std::vector<PostDataInfo::DataType> PostDataInfo::validTypes() const
{
    std::vector<DataType> types;
    types.reserve(indices_.size());
    for (const auto& entry : indices_) types.push_back(entry.first);
    return types;
}

}  // namespace vndatacarrier
