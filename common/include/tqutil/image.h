#pragma once

#include "tqutil/tqutil_export.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace vnutil {

class Color;

// A raster of 32-bit RGBA pixels, owning its buffer or viewing a caller's memory. Pixel
// (x, y) is word y * stride + x; y counts storage rows, whatever the row order says.
// Coordinates are not checked.
class TQUTIL_API Image {
public:
    // Channel order of the 32-bit pixel value from its most significant byte down.
    enum Format : std::int32_t { RGBA = 0, ABGR = 1, ARGB = 2 };

    // An owned image of the size, every pixel 0.
    Image(int width, int height, Format format, float resolution, bool bottomUp);
    // A view of the caller's pixels, rows width words apart; nothing is allocated or cleared.
    Image(int width, int height, Format format, float resolution, bool bottomUp, void* data);
    // A view whose rows lie stride words apart.
    Image(int width, int height, Format format, float resolution, bool bottomUp, void* data, int stride);
    // An owned image without pixels.
    Image(Format format, float resolution, bool bottomUp);
    // Always an owned, packed copy.
    Image(const Image& other);
    Image& operator=(const Image&) = delete;
    virtual ~Image();

    static int getBytesPerPixel(Format format);
    // The value converted between layouts, each channel byte moved unchanged.
    static std::uint32_t convert(std::uint32_t value, Format from, Format to);

    // For an owned image: the buffer holds capacity words (width * height when the hint is
    // below that, at least 1), reallocated uninitialised when that differs from the present
    // capacity; then the size is set, packed. A view is left unchanged. A byte size beyond
    // the int range fails as an allocation does, leaving the image empty.
    void allocateBuffer(int width, int height, int capacity);
    void setSizeIntern(int width, int height, int stride);
    // Frees an owned buffer and zeroes the size; a view is left unchanged.
    void deallocateBuffer();

    std::uint32_t getPixel(int x, int y, Format format) const;
    void setPixel(int x, int y, Format format, int value);
    Color getPixel(int x, int y) const;
    void clear(const Color& color);
    // Sets every alpha bit; the colour channels stay.
    void removeAlpha();
    // Copies the overlap of source into this image, flipped within the overlap when the row
    // orders differ; size, format and row order of this image stay.
    void fill(const Image& source);
    // Half the size and resolution, top-down; each pixel the alpha-weighted mean of its block.
    static std::shared_ptr<Image> createDownsampled(const Image& source);

    Format getFormat() const { return m_format; }
    bool ownsBuffer() const { return m_ownsBuffer; }
    float getResolution() const { return m_resolution; }
    bool isBottomUp() const { return m_bottomUp; }
    int getWidth() const { return m_width; }
    int getHeight() const { return m_height; }
    int getByteSize() const { return m_byteSize; }
    int getStride() const { return m_stride; }
    std::uint32_t* getData() { return m_data; }
    const std::uint32_t* getData() const { return m_data; }
    std::int64_t getCapacity() const { return m_capacity; }

private:
    std::uint32_t* row(int y) { return m_data + static_cast<std::ptrdiff_t>(y) * m_stride; }
    const std::uint32_t* row(int y) const { return m_data + static_cast<std::ptrdiff_t>(y) * m_stride; }
    // Applies op to every pixel word of the picture, rows in parallel.
    template <typename Op>
    void forEachPixel(Op op);

    Format m_format;
    bool m_ownsBuffer;
    float m_resolution;
    bool m_bottomUp;
    std::int32_t m_width = 0;
    std::int32_t m_height = 0;
    std::int32_t m_byteSize = 0;
    std::int32_t m_stride = 0;
    std::uint32_t* m_data = nullptr;
    std::int64_t m_capacity = 0;
};

// An owned image whose size can change; with slack the buffer is kept while the new area
// lies between a third of the capacity and the capacity, and grows to 1.5 times the area.
class TQUTIL_API ResizableImage : public Image {
public:
    ResizableImage(Format format, float resolution, bool bottomUp, bool growWithSlack);
    ~ResizableImage() override;
    // False, with nothing changed, when the size is already width x height.
    bool setSize(int width, int height);

private:
    bool m_growWithSlack;
};

// The first image whose truncated resolution is closest to resolution (less than 65536
// away); empty pointers are skipped. Empty when there is none.
TQUTIL_API std::shared_ptr<Image> matchedImage(const std::vector<std::shared_ptr<Image>>& images, int resolution);

}  // namespace vnutil
