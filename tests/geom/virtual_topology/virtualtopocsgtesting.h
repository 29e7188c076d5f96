#pragma once

#include "exception.h"

#include <string>

namespace virtualenttesting {

// "message | detail | file" of the first record, "none" for an exception without one.
inline std::string refusal(const vnbase::Exception& e)
{
    if (e.getDepth() == 0)
        return "none";
    return e.getMessage(0) + " | " + (e.getDetails().empty() ? "" : e.getDetail(0)) + " | " + e.getFile(0);
}

// The refusal text of a Boolean carry-through step with the detail.
inline std::string csgRefusal(const char* detail)
{
    return std::string("Unsupported_operation_on_virtual_geometry | ") + detail + " | virtualtopo_csg";
}

}  // namespace virtualenttesting
