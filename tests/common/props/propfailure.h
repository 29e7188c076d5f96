#pragma once

#include "thrown.h"
#include "tqutil/exception.h"

#include <string>
#include <utility>
#include <vector>

namespace proptest {

using Params = std::vector<std::pair<std::string, std::string>>;

// The parameters of the outermost level.
inline Params paramsOf(const vnbase::Exception& e) { return e.getDepth() > 0 ? e.getParams()[0] : Params{}; }

}  // namespace proptest
