#pragma once

#include "tqutil/image.h"
#include "tqutil/tqutil_export.h"

#include <cstdint>
#include <memory>
#include <string>

namespace vnbase {
class UString;
}

namespace vnutil {

// One decoded image file, of any format the image library reads. A reader holds the library
// lock from creation to destruction: keep it only as long as needed, and destroy it before
// the same thread writes or resizes an image.
class TQUTIL_API ImageReader {
public:
    // The size of one channel value of extracted pixels; other values act as Char.
    enum PixelStorageType { Char = 0, Short = 1, Integer = 2, Long = 3, Float = 4, Double = 5 };

    // A reader of the file, or empty when it cannot be read. The Unicode form reads the
    // file's bytes itself, so any path works.
    static std::shared_ptr<ImageReader> create(const std::string& path);
    static std::shared_ptr<ImageReader> create(const vnbase::UString& path);

    virtual ~ImageReader();

    int getWidth() const { return m_width; }
    int getHeight() const { return m_height; }
    // Dots per inch: as stated (pixels per centimetre / 0.39), else 72.
    float getResolution() const { return m_resolution; }
    bool hasDPI() const { return m_hasDPI; }

    // Copies columns x rows pixels from (x, y) into pixels, each as the channels of map (for
    // example "ABGR") in values of the storage type; the pixels of a CMYK file are in RGB.
    bool extractPixels(long x, long y, unsigned long columns, unsigned long rows, const char* map,
                       PixelStorageType storage, void* pixels) const
    {
        return extractPixelsImpl(x, y, columns, rows, map, storage, pixels);
    }

    virtual bool open(const std::string& path) = 0;
    virtual bool open(const vnbase::UString& path) = 0;

protected:
    ImageReader() = default;
    virtual bool extractPixelsImpl(long x, long y, unsigned long columns, unsigned long rows, const char* map,
                                   PixelStorageType storage, void* pixels) const = 0;

    std::int32_t m_height = 0;
    std::int32_t m_width = 0;
    float m_resolution = 72;
    bool m_hasDPI = false;
};

// The file as a new owned top-down RGBA image (resolution 96 when the file states one below
// 0.5), or empty when it cannot be read.
TQUTIL_API std::shared_ptr<Image> createImage(const std::string& path);
// The file as packed RGBA pixels, rows top to bottom, in the caller's buffer; false, with the
// buffer untouched, when it cannot be read or length is below width x height x 4.
TQUTIL_API bool createImage(const std::string& path, void* buffer, unsigned long length);

}  // namespace vnutil
