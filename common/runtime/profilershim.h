#pragma once

#include <memory>

namespace vnbase {

class VnLib;

namespace detail {

// What tells the profiler shims apart.
struct ProfilerShim {
    const char* library;
    const char* loadFailureKey;
    const char* notLoadedKey;
};

using ProfilerShimFunction = void (*)();

// Opens the shim into lib unless loaded is set, then resolves "tqitt_resume" and "tqitt_pause".
void resolveProfilerShim(const ProfilerShim& shim, std::shared_ptr<VnLib>& lib, bool& loaded,
                         ProfilerShimFunction& resumeFn, ProfilerShimFunction& pauseFn);

// Calls function, or throws the shim's not-loaded key when loaded is not set.
void callProfilerShim(const ProfilerShim& shim, bool loaded, ProfilerShimFunction function);

}  // namespace detail
}  // namespace vnbase
