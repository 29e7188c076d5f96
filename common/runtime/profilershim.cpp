#include "profilershim.h"

#include "tqutil/exception.h"
#include "tqutil/vnlib.h"

namespace vnbase::detail {

namespace {

ProfilerShimFunction lookUp(const VnLib& lib, const char* symbol)
{
    return reinterpret_cast<ProfilerShimFunction>(lib.getSymbolAddress(symbol));
}

}  // namespace

void resolveProfilerShim(const ProfilerShim& shim, std::shared_ptr<VnLib>& lib, bool& loaded,
                         ProfilerShimFunction& resumeFn, ProfilerShimFunction& pauseFn)
{
    if (!loaded) {
        try {
            lib = std::make_shared<VnLib>(shim.library, false);
        } catch (const Exception& e) {
            if (e.is("Failed_to_load_library")) throw Exception(__FILE__, __LINE__, shim.loadFailureKey);
            throw;
        }
        loaded = true;
    }
    resumeFn = lookUp(*lib, "tqitt_resume");
    pauseFn = lookUp(*lib, "tqitt_pause");
}

void callProfilerShim(const ProfilerShim& shim, bool loaded, ProfilerShimFunction function)
{
    if (!loaded) throw Exception(__FILE__, __LINE__, shim.notLoadedKey);
    function();
}

}  // namespace vnbase::detail
