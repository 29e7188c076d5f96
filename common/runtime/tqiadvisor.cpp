#include "tqutil/tqiadvisor.h"

#include "profilershim.h"

namespace {

constexpr vnbase::detail::ProfilerShim tqiadvisorShim{"libtqiadvisor.so", "Failed_loading_IAdvisor_test_library",
                                            "Cannot_resume_IAdvisor_library_not_loaded"};

}  // namespace

std::shared_ptr<vnbase::VnLib> TqIAdvisor::lib;
bool TqIAdvisor::libraryLoaded = false;

TqIAdvisor::TqIAdvisor() { vnbase::detail::resolveProfilerShim(tqiadvisorShim, lib, libraryLoaded, resumeFn, pauseFn); }

void TqIAdvisor::iadvisorResume() { vnbase::detail::callProfilerShim(tqiadvisorShim, libraryLoaded, resumeFn); }

void TqIAdvisor::iadvisorPause() { vnbase::detail::callProfilerShim(tqiadvisorShim, libraryLoaded, pauseFn); }
