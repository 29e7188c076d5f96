#include "tqiadvisor.h"

#include "profilershim.h"

namespace {

constexpr vnbase::detail::ProfilerShim shim{"libtqiadvisor.so", "Failed_loading_IAdvisor_test_library",
                                            "Cannot_resume_IAdvisor_library_not_loaded"};

}  // namespace

std::shared_ptr<vnbase::VnLib> TqIAdvisor::lib;
bool TqIAdvisor::libraryLoaded = false;

TqIAdvisor::TqIAdvisor() { vnbase::detail::resolveProfilerShim(shim, lib, libraryLoaded, resumeFn, pauseFn); }

void TqIAdvisor::iadvisorResume() { vnbase::detail::callProfilerShim(shim, libraryLoaded, resumeFn); }

void TqIAdvisor::iadvisorPause() { vnbase::detail::callProfilerShim(shim, libraryLoaded, pauseFn); }
