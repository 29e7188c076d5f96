// Natives of com.tolvex.nativejni.util.Image: raster images behind handles, read from and
// written to files through the image library.
#include "tqutil/image.h"
#include "tqutil/imagereader.h"
#include "tqutil/imagewriter.h"
#include "tqutil/jnientry.h"
#include "tqutil/ustring.h"
#include "tqutil/vnjarray.h"
#include "tqutil/vnjstring.h"
#include "tqutil/vnjutil.h"

#include <jni.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>

namespace vnbase::imagejni {

namespace {

using vnutil::Image;
using vnutil::ImageReader;

constexpr vnbase::JniKeys keys{"Out_of_memory_graphics3d", "Internal_error_graphics3d"};
constexpr const char* source = "jni_image";

// Each native passes its own __LINE__, so the recorded line identifies the entry point, not the
// statement inside it that threw.
vnbase::JniSite site(int line) { return {source, line, keys}; }

// Hands back a reference to the stored pointer, not a copy of it; resize depends on that to
// replace the image by plain assignment.
std::shared_ptr<Image>& imageOf(JNIEnv* env, jobject handle) { return vnbase::getWorkspace<Image>(env, handle); }

// A resolution as Java sees it: truncated toward zero, NaN as 0, beyond an int at its bound.
jint truncatedDpi(float resolution)
{
    // NaN has to go first: it fails both comparisons below and would reach the cast, which is
    // undefined for it.
    if (std::isnan(resolution)) return 0;
    // INT_MAX as a float rounds up to 2147483648, so >= also stops that value; the next float
    // below, 2147483520, converts exactly.
    if (resolution >= static_cast<float>(INT_MAX)) return INT_MAX;
    if (resolution <= static_cast<float>(INT_MIN)) return INT_MIN;
    return static_cast<jint>(resolution);
}

// The byte count of width x height pixels of four bytes, refused unless it fits an image.
std::int64_t pixelBytes(jint width, jint height)
{
    // Tested before multiplying, since two negative sides would give a positive count: -2 x -3 x 4
    // is 24.
    if (width < 0 || height < 0) throw std::invalid_argument("negative image size");
    const std::int64_t bytes = static_cast<std::int64_t>(width) * height * 4;
    // 30000 x 20000 pixels need 2,400,000,000 bytes and are refused, while 20000 x 20000 need
    // 1,600,000,000 and pass. An empty image yields 0.
    if (bytes > INT_MAX) throw std::invalid_argument("image byte count exceeds the limit of an int");
    return bytes;
}

// Refuses a null array or one shorter than needed elements.
void requireLength(JNIEnv* env, jarray array, std::int64_t needed, const char* what)
{
    // The null test must precede GetArrayLength, which needs a real array. Longer arrays pass, and
    // their surplus elements are not used.
    if (!array) throw std::invalid_argument(std::string("null ") + what);
    if (env->GetArrayLength(array) < needed) throw std::invalid_argument(std::string(what) + " shorter than the image");
}

// Null means that the file could not be opened or decoded, so callers test the result. A reader
// keeps the image library locked while it lives.
std::shared_ptr<ImageReader> openReader(JNIEnv* env, jstring path)
{
    vnbase::UString file;
    vnbase::jStr2CppUStr(env, path, file);
    return ImageReader::create(file);
}

}  // namespace

#define IMAGE_NATIVE(type, name) extern "C" JNIEXPORT type JNICALL Java_com_tolvex_nativejni_util_Image_##name

IMAGE_NATIVE(jboolean, createNative)(JNIEnv* env, jclass, jobject handle, jstring path, jint dpi)
{
    return vnbase::jniEntry<jboolean>(env, site(__LINE__), [&]() -> jboolean {
        std::shared_ptr<ImageReader> reader = openReader(env, path);
        if (!reader) return JNI_FALSE;
        // A positive dpi from the caller wins over the file. Otherwise the file decides, with
        // 299.9 stored as 299 and the reader's fallback of 72 used when no unit is recorded.
        if (dpi <= 0) dpi = truncatedDpi(reader->getResolution());
        // Image::RGBA goes with the map "ABGR" below, the same pairing that toMagickPixelFormat
        // uses when the image is saved again.
        auto image = std::make_shared<Image>(reader->getWidth(), reader->getHeight(), Image::RGBA,
                                             static_cast<float>(dpi), false);
        // A failed extraction leaves the image zero-filled.
        reader->extractPixels(0, 0, static_cast<unsigned long>(image->getWidth()),
                              static_cast<unsigned long>(image->getHeight()), "ABGR", ImageReader::Char,
                              image->getData());
        // Frees the decoded image and gives up the reader's hold on the library before the new
        // image is stored.
        reader.reset();
        vnbase::storeNewWorkspace(env, handle, std::move(image));
        return JNI_TRUE;
    });
}

IMAGE_NATIVE(jboolean, createNativeFromByteBuffer)
(JNIEnv* env, jclass, jobject handle, jint width, jint height, jint dpi, jbyteArray pixels)
{
    return vnbase::jniEntry<jboolean>(env, site(__LINE__), [&]() -> jboolean {
        // Size and array length are both checked before the image is allocated, so a bad call
        // leaves the handle as it was.
        const std::int64_t bytes = pixelBytes(width, height);
        requireLength(env, pixels, bytes, "pixel byte array");
        // Since toMagickPixelFormat turns ABGR into "RGBA", the Java bytes are taken as red,
        // green, blue, alpha for each pixel.
        auto image = std::make_shared<Image>(width, height, Image::ABGR, static_cast<float>(dpi), false);
        {
            // JNI_ABORT because the array is only read and nothing needs copying back. The inner
            // block ends the holder's life before the workspace is stored.
            const jbyteArrayRH pinned(env, pixels, nullptr, JNI_ABORT);
            if (bytes > 0) std::memcpy(image->getData(), pinned.get(), static_cast<std::size_t>(bytes));
        }
        vnbase::storeNewWorkspace(env, handle, std::move(image));
        return JNI_TRUE;
    });
}

IMAGE_NATIVE(void, cleanupNative)(JNIEnv* env, jclass, jobject handle)
{
    vnbase::jniEntry<void>(env, site(__LINE__), [&] { vnbase::cleanupWorkspace<Image>(env, handle); });
}

IMAGE_NATIVE(jboolean, save)(JNIEnv* env, jclass, jobject handle, jstring path, jstring label)
{
    return vnbase::jniEntry<jboolean>(env, site(__LINE__), [&]() -> jboolean {
        const Image& image = *imageOf(env, handle);
        vnbase::UString file;
        vnbase::UString text;
        vnbase::jStr2CppUStr(env, path, file);
        vnbase::jStr2CppUStr(env, label, text);
        std::string asciiLabel;
        // A label that cannot be expressed in ASCII ends the call here, before the target is
        // constructed and opens its file.
        if (!text.getAsciiString(asciiLabel)) return JNI_FALSE;
        // Constructed ahead of the target: a bottom-up image makes this throw while the output
        // file is still untouched.
        const vnutil::ImageWriter writer(image);
        vnutil::detail::ImageWriteTargetFileStream target(file);
        target.setLabel(asciiLabel);
        target.setRemoveAlphaChannel(false);
        return writer.writeToTarget(target) ? JNI_TRUE : JNI_FALSE;
    });
}

IMAGE_NATIVE(jint, getWidth)(JNIEnv* env, jclass, jobject handle)
{
    return vnbase::jniEntry<jint>(env, site(__LINE__), [&] { return imageOf(env, handle)->getWidth(); });
}

IMAGE_NATIVE(jint, getHeight)(JNIEnv* env, jclass, jobject handle)
{
    return vnbase::jniEntry<jint>(env, site(__LINE__), [&] { return imageOf(env, handle)->getHeight(); });
}

IMAGE_NATIVE(void, resize)(JNIEnv* env, jclass, jobject handle, jint width, jint height)
{
    vnbase::jniEntry<void>(env, site(__LINE__), [&] {
        std::shared_ptr<Image>& image = imageOf(env, handle);
        // An unchanged size keeps the present image, sparing a pass through the library.
        if (width == image->getWidth() && height == image->getHeight()) return;
        // The old image is replaced only after resizeImage has returned, so an exception leaves it
        // in place. A side below 1 yields a copy at the old size.
        image = vnutil::resizeImage(*image, width, height);
    });
}

IMAGE_NATIVE(jint, getResolution)(JNIEnv* env, jclass, jobject handle)
{
    return vnbase::jniEntry<jint>(env, site(__LINE__),
                                  [&] { return truncatedDpi(imageOf(env, handle)->getResolution()); });
}

IMAGE_NATIVE(void, getARGB)(JNIEnv* env, jclass, jobject handle, jintArray pixels)
{
    vnbase::jniEntry<void>(env, site(__LINE__), [&] {
        const Image& image = *imageOf(env, handle);
        const int width = image.getWidth();
        const int height = image.getHeight();
        requireLength(env, pixels, static_cast<std::int64_t>(width) * height, "pixel int array");
        // Mode 0 copies the elements back to the Java array on release; with JNI_ABORT the pixels
        // written here could be lost.
        const jintArrayRH pinned(env, pixels, nullptr, 0);
        jint* out = pinned.get();
        // Rows follow one another without padding: in an image 100 wide, pixel x 5, y 2 lands at
        // index 205.
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                out[static_cast<std::ptrdiff_t>(y) * width + x] = static_cast<jint>(image.getPixel(x, y, Image::ARGB));
    });
}

IMAGE_NATIVE(jint, getARGB2)(JNIEnv* env, jclass, jobject handle, jint x, jint y)
{
    return vnbase::jniEntry<jint>(env, site(__LINE__), [&] {
        const Image& image = *imageOf(env, handle);
        // Valid positions run from 0 to width - 1 and 0 to height - 1, and must be checked before
        // getPixel is asked.
        if (x < 0 || y < 0 || x >= image.getWidth() || y >= image.getHeight())
            throw std::invalid_argument("pixel position outside the image");
        return static_cast<jint>(image.getPixel(x, y, Image::ARGB));
    });
}

IMAGE_NATIVE(jint, getActualImageDPINative)(JNIEnv* env, jclass, jstring path)
{
    return vnbase::jniEntry<jint>(env, site(__LINE__), [&]() -> jint {
        const std::shared_ptr<ImageReader> reader = openReader(env, path);
        // 0 stands for unknown. hasDPI is consulted because the reader reports 72 for a file
        // without a unit, which would otherwise look like a stored value.
        if (!reader || !reader->hasDPI()) return 0;
        return truncatedDpi(reader->getResolution());
    });
}

}  // namespace vnbase::imagejni
