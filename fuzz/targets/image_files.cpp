// Image files read through the image library: the first byte chooses the file's extension
// (its value modulo 5: png, gif, tif, bmp, jpg), the rest is the file. The file is read by the
// reader and as a new image.
#include "fuzztarget.h"
#include "image.h"
#include "imagereader.h"
#include "magickcore.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

TQ_FUZZ_TARGET(image_files)
{
    if (size == 0) return 0;
    static const bool loaded = vnbase::loadGraphicsMagick("tqfuzz");
    if (!loaded) return 0;
    static const char* const extensions[] = {".png", ".gif", ".tif", ".bmp", ".jpg"};
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("tqfuzz-" + std::to_string(getpid()) + extensions[data[0] % 5]);
    {
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data) + 1, static_cast<std::streamsize>(size - 1));
    }
    tqfuzz::refusing([&] {
        if (const auto reader = vnutil::ImageReader::create(file.string()))
            (void)(reader->getWidth() + reader->getHeight());
        vnutil::createImage(file.string());
    });
    std::filesystem::remove(file);
    return 0;
}
