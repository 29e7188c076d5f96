#include "magickcore.h"

#include "exception.h"
#include "magickcoreloader.h"

#include <cstdlib>
#include <iostream>
#include <mutex>

namespace vnbase {

namespace {

const std::string& libraryName()
{
    static const std::string name = "libGraphicsMagick.so";
    return name;
}

// The process-wide loader, set once; the mutex makes its reading well-defined on any thread.
// Never destroyed: threads may still call into the library while the process exits, and the
// library stays loaded until the process ends.
struct Instance {
    std::mutex mutex;
    std::shared_ptr<MagickCoreLoader> loader;
};

Instance& instance()
{
    static Instance* const value = new Instance;
    return *value;
}

template <typename F>
void resolve(const VnLib& library, F& slot, const char* name)
{
    slot = reinterpret_cast<F>(library.getSymbolAddress(name));
}

}  // namespace

MagickCoreLoader::MagickCoreLoader(const std::string& path)
    : m_library(std::make_shared<VnLib>(libraryName(), true))
{
    const VnLib& lib = *m_library;
    MagickCoreFunctions& f = m_functions;
    resolve(lib, f.InitializeMagick, "InitializeMagick");
    resolve(lib, f.DestroyMagick, "DestroyMagick");
    resolve(lib, f.GetExceptionInfo, "GetExceptionInfo");
    resolve(lib, f.DestroyExceptionInfo, "DestroyExceptionInfo");
    resolve(lib, f.GetImageInfo, "GetImageInfo");
    resolve(lib, f.CloneImageInfo, "CloneImageInfo");
    resolve(lib, f.DestroyImageInfo, "DestroyImageInfo");
    resolve(lib, f.ConstituteImage, "ConstituteImage");
    resolve(lib, f.ReadImage, "ReadImage");
    resolve(lib, f.DispatchImage, "DispatchImage");
    resolve(lib, f.WriteImage, "WriteImage");
    resolve(lib, f.DestroyImage, "DestroyImage");
    resolve(lib, f.ResizeImage, "ResizeImage");
    resolve(lib, f.NewImageList, "NewImageList");
    resolve(lib, f.AppendImageToList, "AppendImageToList");
    resolve(lib, f.DestroyImageList, "DestroyImageList");
    resolve(lib, f.CatchException, "CatchException");
    resolve(lib, f.GetExceptionInfo, "GetExceptionInfo");
    resolve(lib, f.GetPageGeometry, "GetPageGeometry");
    resolve(lib, f.SetImageAttribute, "SetImageAttribute");
    resolve(lib, f.ImageToBlob, "ImageToBlob");
    resolve(lib, f.BlobToImage, "BlobToImage");
    resolve(lib, f.MagickFree, "MagickFree");
    f.InitializeMagick(path.c_str());
}

std::shared_ptr<MagickCoreLoader> MagickCoreLoader::getInstance()
{
    Instance& process = instance();
    const std::lock_guard<std::mutex> hold(process.mutex);
    if (!process.loader)
        throw Exception("magickcore", 197, "The image library has not been initialized.");
    return process.loader;
}

std::shared_ptr<LockedIMagickCore> MagickCoreLoader::lockCore()
{
    return std::make_shared<LockedIMagickCore>(m_functions, m_mutex);
}

void MagickCoreLoader::printEnvironment() const
{
    std::string path;
    for (const wchar_t c : m_library->getPath())
        path += static_cast<char>(c & 0xFF);
    const auto variable = [](const char* name) {
        const char* value = std::getenv(name);
        return value == nullptr ? "" : value;
    };
    std::cerr << "GraphicMagick dynamic library Path : " << path << "\n";
    for (const char* name : {"MAGICK_FILTER_MODULE_PATH", "MAGICK_CODER_MODULE_PATH", "MAGICK_CONFIGURE_PATH", "LANG"})
        std::cerr << name << " : " << variable(name) << "\n";
    std::cerr.flush();
}

bool loadGraphicsMagick(const std::string& path)
{
    Instance& process = instance();
    const std::lock_guard<std::mutex> hold(process.mutex);
    if (process.loader)
        return true;
    process.loader = std::make_shared<MagickCoreLoader>(path);
    return true;
}

}  // namespace vnbase
