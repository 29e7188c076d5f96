#pragma once

#include "thrown.h"
#include "tqutil/exception.h"

#include <gtest/gtest.h>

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

// With a detail, run must refuse with it and false is returned; without, run runs and true is
// returned for the checks of its result.
template <class Run>
bool runsUnlessRefused(Run&& run, const char* detail, const std::string& label)
{
    if (!detail) {
        run();
        return true;
    }
    EXPECT_EQ(refusal(thrownBy(run)), csgRefusal(detail)) << label;
    return false;
}

}  // namespace virtualenttesting
