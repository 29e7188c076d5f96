#pragma once

// The run-time loaded image library: its function table, the loader that resolves it, and the
// locked view through which every call into the library goes.

#include "tqutil/mutex.h"
#include "tqutil/vnlib.h"

#include <magick/api.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

namespace vnbase {

// The library's functions under their own names, null until resolved.
struct MagickCoreFunctions {
    decltype(&::InitializeMagick) InitializeMagick = nullptr;
    decltype(&::DestroyMagick) DestroyMagick = nullptr;
    decltype(&::GetExceptionInfo) GetExceptionInfo = nullptr;
    decltype(&::DestroyExceptionInfo) DestroyExceptionInfo = nullptr;
    decltype(&::CatchException) CatchException = nullptr;
    decltype(&::GetImageInfo) GetImageInfo = nullptr;
    decltype(&::CloneImageInfo) CloneImageInfo = nullptr;
    decltype(&::DestroyImageInfo) DestroyImageInfo = nullptr;
    decltype(&::ConstituteImage) ConstituteImage = nullptr;
    decltype(&::ReadImage) ReadImage = nullptr;
    decltype(&::DispatchImage) DispatchImage = nullptr;
    decltype(&::WriteImage) WriteImage = nullptr;
    decltype(&::DestroyImage) DestroyImage = nullptr;
    decltype(&::ResizeImage) ResizeImage = nullptr;
    decltype(&::NewImageList) NewImageList = nullptr;
    decltype(&::AppendImageToList) AppendImageToList = nullptr;
    decltype(&::DestroyImageList) DestroyImageList = nullptr;
    decltype(&::GetPageGeometry) GetPageGeometry = nullptr;
    decltype(&::SetImageAttribute) SetImageAttribute = nullptr;
    decltype(&::AddDefinition) AddDefinition = nullptr;
    decltype(&::ImageToBlob) ImageToBlob = nullptr;
    decltype(&::BlobToImage) BlobToImage = nullptr;
    decltype(&::MagickFree) MagickFree = nullptr;
    decltype(&::GetMagickResourceLimit) GetMagickResourceLimit = nullptr;
    decltype(&::SetMagickResourceLimit) SetMagickResourceLimit = nullptr;
    decltype(&::TransformColorspace) TransformColorspace = nullptr;
};

// A copy of the function table that holds the library lock for as long as it lives.
class LockedIMagickCore : public MagickCoreFunctions {
public:
    LockedIMagickCore(const MagickCoreFunctions& functions, vnthread::Mutex& mutex)
        : MagickCoreFunctions(functions), m_guard(mutex)
    {
    }

private:
    vnthread::LockGuard m_guard;
};

// Copies a format name into a fixed field of the library's records, cut to fit.
inline void copyMagickName(char (&to)[MaxTextExtent], const std::string& name)
{
    const std::size_t n = std::min(name.size(), static_cast<std::size_t>(MaxTextExtent - 1));
    std::memcpy(to, name.data(), n);
    to[n] = '\0';
}

// Sets a file-name field of the library's records to "FORMAT:path", so that the library takes
// the path as a plain file of that format, never a prefix or pipe in it as a format or command;
// an empty format leaves the path alone. False, with nothing set, for a path that begins with '|'
// or a name that does not fit the field.
inline bool setMagickFileName(char (&to)[MaxTextExtent], const std::string& format, const std::string& path)
{
    if (!path.empty() && path.front() == '|')
        return false;
    const std::string name = format.empty() ? path : format + ":" + path;
    if (name.size() >= static_cast<std::size_t>(MaxTextExtent))
        return false;
    std::memcpy(to, name.c_str(), name.size() + 1);
    return true;
}

// The library's format for a path whose extension is one the system writes; empty for others.
std::string magickFormatOfPath(const std::string& path);

class MagickCoreLoader {
public:
    // Opens and initialises the library and bounds what one file may make it take (see
    // magickcore.cpp); throws the loader's errors. The process-wide loader
    // lives until the process ends, so the library is never shut down or closed.
    explicit MagickCoreLoader(const std::string& path);
    MagickCoreLoader(const MagickCoreLoader&) = delete;
    MagickCoreLoader& operator=(const MagickCoreLoader&) = delete;

    // The process-wide loader; "The image library has not been initialized." before a load.
    static std::shared_ptr<MagickCoreLoader> getInstance();
    // Waits for the library lock; a thread that holds it already gets "Tried recursive lock
    // of mutex".
    std::shared_ptr<LockedIMagickCore> lockCore();
    // Five lines on the standard error stream: the library's path, the module and
    // configuration paths of the environment and LANG.
    void printEnvironment() const;

private:
    std::shared_ptr<VnLib> m_library;
    MagickCoreFunctions m_functions;
    vnthread::Mutex m_mutex{false};
};

}  // namespace vnbase
