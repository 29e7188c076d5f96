#pragma once

#include "tqutil/tqutil_export.h"

#include <memory>

namespace vnbase {
class VnLib;
}

// Pauses and resumes the data collection of the Advisor performance analyser through the shim
// library libtqiadvisor.so, opened by the first successful construction and kept until process
// exit.
// The first construction must not race with other uses of the class.
class TQUTIL_API TqIAdvisor {
public:
    // Throws "Failed_loading_IAdvisor_test_library" when the shim cannot be opened and
    // "Symbol_not_found" when it lacks one of its two functions.
    TqIAdvisor();

    void iadvisorResume();
    void iadvisorPause();

private:
    static std::shared_ptr<vnbase::VnLib> lib;
    static bool libraryLoaded;

    void (*resumeFn)();
    void (*pauseFn)();
};
