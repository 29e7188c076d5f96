#include "tqdatacarrier/postdatainfo.h"

#include "checkedindex.h"

namespace vndatacarrier {

void PostDataInfo::setIndex(DataType type, int index)
{
    const std::size_t k = detail::checkedIndex(type, numDataTypes, "postdatainfo", __LINE__);
    if (!has(type)) {
        valid_ |= std::uint32_t{1} << k;
        order_.push_back(type);
    }
    rows_[k] = index;
}

int PostDataInfo::getIndex(DataType type) const { return has(type) ? rows_[static_cast<std::size_t>(type)] : -1; }

bool PostDataInfo::has(DataType type) const
{
    return type >= 0 && type < numDataTypes && (valid_ >> static_cast<int>(type) & 1) != 0;
}

}  // namespace vndatacarrier
