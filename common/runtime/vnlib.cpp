#include "tqutil/vnlib.h"

#include "tqutil/exception.h"
#include "tqutil/multibyte.h"
#include "tqutil/stringutil.h"

#include <dlfcn.h>

namespace vnbase {

namespace detail {

// One loader reference; constructed only when dlopen succeeded.
class VnLibImpl {
public:
    VnLibImpl(const std::wstring& libraryName, bool globalSymbols)
        : name(libraryName), global(globalSymbols), handle(open(name, global))
    {
    }
    ~VnLibImpl() { dlclose(handle); }
    VnLibImpl(const VnLibImpl&) = delete;
    VnLibImpl& operator=(const VnLibImpl&) = delete;

    const std::wstring name;
    const bool global;
    void* const handle;

private:
    static void* open(const std::wstring& name, bool global)
    {
        void* handle = dlopen(*vn::MultiByteString(name), global ? RTLD_LAZY | RTLD_GLOBAL : RTLD_LAZY);
        if (handle) return handle;
        Exception::Params params{{"Library", vnutil::toString(name)}};
        if (const char* error = dlerror()) params.emplace_back("Error", error);
        throw Exception("vnlib", 35, "Failed_to_load_library", params);
    }
};

}  // namespace detail

VnLib::VnLib(const std::wstring& name, bool global) : impl_(std::make_shared<detail::VnLibImpl>(name, global)) {}

VnLib::VnLib(const std::string& name, bool global) : VnLib(vnutil::toWString(name), global) {}

void* VnLib::getSymbolAddress(const std::string& symbol) const
{
    dlerror();
    void* address = dlsym(impl_->handle, symbol.c_str());
    if (const char* error = dlerror()) throw Exception("vnlib", 49, "Symbol_not_found", std::string(error));
    return address;
}

const std::wstring& VnLib::getName() const { return impl_->name; }

std::wstring VnLib::getPath() const
{
    char directory[8192];
    if (dlinfo(impl_->handle, RTLD_DI_ORIGIN, directory) != 0) return impl_->name;
    return vnutil::toWString(directory) + L"/" + impl_->name;
}

}  // namespace vnbase
