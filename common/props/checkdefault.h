#pragma once

#include "tqutil/vnboost.h"

namespace vnbase::detail {

// Writes the default of a check into the value when it has one; answers whether it has.
template <typename T>
bool supplyDefault(vnboost::any& value, bool hasDefault, const T& def)
{
    if (hasDefault)
        value = def;
    return hasDefault;
}

}  // namespace vnbase::detail
