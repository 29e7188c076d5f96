#include "tqutil/magickcore.h"

#include "magickcoreloader.h"
#include "tqutil/exception.h"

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

// What a hostile file may make the library take; the library checks a size it read against these
// before it allocates for it. One image: at most 65536 pixels wide or high and 2^28 pixels
// (16384 x 16384, 1 GiB as an RGBA image). All images together: at most 4 GiB of heap, pixel
// caches beyond it in files of at most 16 GiB. A tighter limit set for the library's environment
// (MAGICK_LIMIT_*) stays.
void boundResources(const MagickCoreFunctions& f)
{
    constexpr magick_int64_t GiB = magick_int64_t{1} << 30;
    const struct {
        ResourceType type;
        magick_int64_t bound;
    } bounds[] = {
        {WidthResource, 65536},   {HeightResource, 65536}, {PixelsResource, magick_int64_t{1} << 28},
        {MemoryResource, 4 * GiB}, {DiskResource, 16 * GiB},
    };
    for (const auto& b : bounds)
        if (f.GetMagickResourceLimit(b.type) > b.bound)
            f.SetMagickResourceLimit(b.type, b.bound);
}

}  // namespace

MagickCoreLoader::MagickCoreLoader(const std::string& path)
    : m_library(std::make_shared<VnLib>(libraryName(), true))
{
    const VnLib& lib = *m_library;
    MagickCoreFunctions& f = m_functions;
    lib.resolve(f.InitializeMagick, "InitializeMagick");
    lib.resolve(f.DestroyMagick, "DestroyMagick");
    lib.resolve(f.GetExceptionInfo, "GetExceptionInfo");
    lib.resolve(f.DestroyExceptionInfo, "DestroyExceptionInfo");
    lib.resolve(f.GetImageInfo, "GetImageInfo");
    lib.resolve(f.CloneImageInfo, "CloneImageInfo");
    lib.resolve(f.DestroyImageInfo, "DestroyImageInfo");
    lib.resolve(f.ConstituteImage, "ConstituteImage");
    lib.resolve(f.ReadImage, "ReadImage");
    lib.resolve(f.DispatchImage, "DispatchImage");
    lib.resolve(f.WriteImage, "WriteImage");
    lib.resolve(f.DestroyImage, "DestroyImage");
    lib.resolve(f.ResizeImage, "ResizeImage");
    lib.resolve(f.NewImageList, "NewImageList");
    lib.resolve(f.AppendImageToList, "AppendImageToList");
    lib.resolve(f.DestroyImageList, "DestroyImageList");
    lib.resolve(f.CatchException, "CatchException");
    lib.resolve(f.GetExceptionInfo, "GetExceptionInfo");
    lib.resolve(f.GetPageGeometry, "GetPageGeometry");
    lib.resolve(f.SetImageAttribute, "SetImageAttribute");
    lib.resolve(f.AddDefinition, "AddDefinition");
    lib.resolve(f.ImageToBlob, "ImageToBlob");
    lib.resolve(f.BlobToImage, "BlobToImage");
    lib.resolve(f.MagickFree, "MagickFree");
    lib.resolve(f.GetMagickResourceLimit, "GetMagickResourceLimit");
    lib.resolve(f.SetMagickResourceLimit, "SetMagickResourceLimit");
    lib.resolve(f.TransformColorspace, "TransformColorspace");
    f.InitializeMagick(path.c_str());
    boundResources(f);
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
