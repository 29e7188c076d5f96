#include "tqdrawedit/drawediterrorlog.h"

#include "tqutil/errorlog.h"

namespace vndrawedit {

namespace {

int registerDrawEditModule()
{
    const char* subModules[] = {"drawedit", ""};
    return vnutil::ErrorLog::getInstance()->registerModule("drawedit", subModules);
}

// Registers the module when the library is loaded.
[[maybe_unused]] const int moduleAtLoad = ErrorLoggerId();

}  // namespace

int ErrorLoggerId()
{
    static const int moduleIndex = registerDrawEditModule();
    return moduleIndex;
}

}  // namespace vndrawedit
