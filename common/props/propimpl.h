#pragma once

#include "prop.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace vnbase::detail {

enum : std::int32_t { Unchecked = 0, Valid = 1 };

// One property: an optional instance check, the value and its state.
struct ValInfo {
    std::shared_ptr<Check> check;
    vnboost::any value;
    std::int32_t state = Unchecked;
};

class PropImpl {
public:
    std::map<std::string, ValInfo> entries;
};

}  // namespace vnbase::detail
