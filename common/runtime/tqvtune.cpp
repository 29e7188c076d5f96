#include "tqutil/tqvtune.h"

#include "profilershim.h"

namespace {

constexpr vnbase::detail::ProfilerShim tqvtuneShim{"libtqvtune.so", "Failed_loading_VTune_test_library",
                                            "Cannot_resume_VTune_library_not_loaded"};

}  // namespace

std::shared_ptr<vnbase::VnLib> TqVTune::lib;
bool TqVTune::libraryLoaded = false;

TqVTune::TqVTune() { vnbase::detail::resolveProfilerShim(tqvtuneShim, lib, libraryLoaded, resumeFn, pauseFn); }

void TqVTune::vtuneResume() { vnbase::detail::callProfilerShim(tqvtuneShim, libraryLoaded, resumeFn); }

void TqVTune::vtunePause() { vnbase::detail::callProfilerShim(tqvtuneShim, libraryLoaded, pauseFn); }
