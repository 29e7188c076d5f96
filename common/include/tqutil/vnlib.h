#pragma once

#include "tqutil/tqutil_export.h"

#include <memory>
#include <string>

namespace vnbase {

namespace detail {
class VnLibImpl;
}

// A shared library opened at run time. Copies share one loader reference; the library is
// closed when the last copy goes away. The name goes to the loader unchanged: a name without
// "/" is searched along the loader's path, one with "/" is opened as a path.
class TQUTIL_API VnLib {
public:
    // global: make the library's symbols available to libraries loaded later.
    // Throws "Failed_to_load_library", or "Cannot_open_file" for a name the locale cannot encode.
    VnLib(const std::wstring& name, bool global);
    VnLib(const std::string& name, bool global);

    // The address of an exported symbol, asked of the loader on every call; throws
    // "Symbol_not_found" with the loader's text as detail.
    void* getSymbolAddress(const std::string& symbol) const;
    // The symbol as a function pointer of type F; throws as getSymbolAddress does.
    template <typename F>
    void resolve(F& slot, const std::string& symbol) const
    {
        slot = reinterpret_cast<F>(getSymbolAddress(symbol));
    }

    const std::wstring& getName() const;
    // The directory the loader found the library in, "/" and the name; the name alone when
    // the loader cannot tell.
    std::wstring getPath() const;

private:
    std::shared_ptr<detail::VnLibImpl> impl_;
};

}  // namespace vnbase
