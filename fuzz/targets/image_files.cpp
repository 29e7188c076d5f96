// Image files read through the image library: the first byte chooses the file's extension
// (its value modulo 5: png, gif, tif, bmp, jpg), the rest is the file. The file is read by the
// reader and as a new image. The library's own limits are set tighter than the system's bounds,
// so that the largest image it accepts stays within the fuzzers' allocation limit.
#include "fuzztarget.h"
#include "inputfile.h"
#include "tqutil/image.h"
#include "tqutil/imagereader.h"
#include "tqutil/magickcore.h"

#include <cstdlib>

TQ_FUZZ_TARGET(image_files)
{
    if (size == 0) return 0;
    static const bool loaded = [] {
        // 2^22 pixels: 32 MiB of pixel cache and 16 MiB as an image.
        setenv("MAGICK_LIMIT_PIXELS", "4194304", 1);
        setenv("MAGICK_LIMIT_MEMORY", "128MB", 1);
        setenv("MAGICK_LIMIT_DISK", "128MB", 1);
        return vnbase::loadGraphicsMagick("tqfuzz");
    }();
    if (!loaded) return 0;
    static const char* const extensions[] = {".png", ".gif", ".tif", ".bmp", ".jpg"};
    const tqfuzz::InputFile file(data + 1, size - 1, extensions[data[0] % 5]);
    tqfuzz::refusing([&] {
        if (const auto reader = vnutil::ImageReader::create(file.path.string()))
            (void)(reader->getWidth() + reader->getHeight());
        vnutil::createImage(file.path.string());
    });
    return 0;
}
