/*
 * Stores pixels as 32-bit words in one of three channel orders and converts, fills, clears and
 * halves such images. Image either owns its buffer or works on memory supplied by the caller;
 * allocateBuffer and deallocateBuffer act only on owned memory. ResizableImage builds on them to
 * reuse capacity between size changes. Conversions all rest on one shift table, and sizes pass
 * through one overflow check before memory is allocated.
 */
#include "tqutil/image.h"

#include "tqutil/availablethreads.h"
#include "tqutil/color.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>

namespace vnutil {

namespace {

// The enumerators are column indices into channelShift, and Image::Format values are its row
// indices, so the orders must stay in step.
enum Channel { RED, GREEN, BLUE, ALPHA };

// Bit position of red, green, blue and alpha in the pixel word, by format.
constexpr int channelShift[3][4] = {{24, 16, 8, 0}, {0, 8, 16, 24}, {16, 8, 0, 24}};

// In RGBA, green of 0x11223344 is the word shifted right by 16 and masked, which gives 0x22.
std::uint32_t channel(std::uint32_t value, Image::Format format, Channel c)
{
    return (value >> channelShift[format][c]) & 0xFFu;
}

std::uint32_t alphaMask(Image::Format format) { return 0xFFu << channelShift[format][ALPHA]; }

// Bytes of a packed image, four per pixel. 23170 x 23170 is 536848900 pixels and fits; 23171 x
// 23171 is 536895241 and exceeds the limit of 536870911, so it throws.
std::int32_t byteSizeOf(int width, int height)
{
    // Two ints multiply exactly in 64 bits; the factor 4 is checked before it is applied.
    const std::int64_t words = static_cast<std::int64_t>(width) * height;
    constexpr std::int64_t limit = std::numeric_limits<std::int32_t>::max() / 4;
    if (words > limit || words < -limit)
        throw std::bad_alloc();
    return static_cast<std::int32_t>(words * 4);
}

// The alpha-weighted mean of n pixels in the RGBA layout; alpha is the sum of the alphas / n.
std::uint32_t weightedMean(const std::uint32_t* pixels, int n, int alphaShift)
{
    // Four pixels add at most 4 * 255 * 255 = 260100 per colour, far below the 32-bit limit.
    std::uint32_t sum[4] = {};
    for (int k = 0; k < n; ++k) {
        const std::uint32_t alpha = channel(pixels[k], Image::RGBA, ALPHA);
        sum[ALPHA] += alpha;
        for (Channel c : {RED, GREEN, BLUE}) sum[c] += channel(pixels[k], Image::RGBA, c) * alpha;
    }
    // Fully transparent pixels have no weight; returning here also avoids a division by zero.
    if (sum[ALPHA] == 0) return 0;
    // alphaShift must be the base-two logarithm of n. For red 200 at alpha 255 beside a
    // transparent pixel, red stays 51000 / 255 = 200 and alpha becomes 255 >> 1 = 127.
    std::uint32_t result = (sum[ALPHA] >> alphaShift) << channelShift[Image::RGBA][ALPHA];
    for (Channel c : {RED, GREEN, BLUE}) result |= (sum[c] / sum[ALPHA]) << channelShift[Image::RGBA][c];
    return result;
}

}  // namespace

Image::Image(int width, int height, Format format, float resolution, bool bottomUp)
    : m_format(format), m_ownsBuffer(true), m_resolution(resolution), m_bottomUp(bottomUp)
{
    allocateBuffer(width, height, 0);
    if (m_byteSize > 0) std::memset(m_data, 0, static_cast<std::size_t>(m_byteSize));
}

// Rows are taken as gapless: the stride equals the width.
Image::Image(int width, int height, Format format, float resolution, bool bottomUp, void* data)
    : Image(width, height, format, resolution, bottomUp, data, width < 0 ? 0 : width)
{
}

// Borrows data, which the caller must keep alive and release. The stride counts pixels, not bytes,
// and m_byteSize leaves out any padding between rows.
Image::Image(int width, int height, Format format, float resolution, bool bottomUp, void* data, int stride)
    : m_format(format),
      m_ownsBuffer(false),
      m_resolution(resolution),
      m_bottomUp(bottomUp),
      m_width(width < 0 ? 0 : width),
      m_height(height < 0 ? 0 : height),
      m_byteSize(byteSizeOf(width, height)),
      m_stride(stride),
      m_data(static_cast<std::uint32_t*>(data))
{
}

Image::Image(Format format, float resolution, bool bottomUp)
    : m_format(format), m_ownsBuffer(true), m_resolution(resolution), m_bottomUp(bottomUp)
{
}

// The copy always owns its memory and has gapless rows, even when the source is borrowed or
// padded.
Image::Image(const Image& other)
    : m_format(other.m_format), m_ownsBuffer(true), m_resolution(other.m_resolution), m_bottomUp(other.m_bottomUp)
{
    allocateBuffer(other.m_width, other.m_height, 0);
    if (m_byteSize <= 0) return;
    // Without padding in the source one block copy is enough; otherwise each row is copied alone
    // to skip the gaps.
    if (m_width == other.m_stride) {
        std::memcpy(m_data, other.m_data, static_cast<std::size_t>(m_byteSize));
        return;
    }
    for (int y = 0; y < m_height; ++y) std::memcpy(row(y), other.row(y), static_cast<std::size_t>(m_width) * 4);
}

Image::~Image() { deallocateBuffer(); }

int Image::getBytesPerPixel(Format) { return 4; }

// Moves each channel to its new position: 0x11223344 in RGBA becomes 0x44112233 in the layout with
// shifts {16, 8, 0, 24}.
std::uint32_t Image::convert(std::uint32_t value, Format from, Format to)
{
    if (from == to) return value;
    std::uint32_t result = 0;
    for (Channel c : {RED, GREEN, BLUE, ALPHA}) result |= channel(value, from, c) << channelShift[to][c];
    return result;
}

// capacity is a wish in pixels, raised to the area and to at least 1. Pixels are not cleared or
// rearranged, so callers must fill the image afterwards. For borrowed memory nothing changes, not
// even the size.
void Image::allocateBuffer(int width, int height, int capacity)
{
    if (!m_ownsBuffer) return;
    // A hint below the area would leave pixels outside the buffer.
    const std::int64_t area = static_cast<std::int64_t>(width) * height;
    const std::int64_t words = std::max<std::int64_t>({capacity, area, 1});
    std::int32_t byteSize = 0;
    try {
        byteSize = byteSizeOf(width, height);
    } catch (const std::bad_alloc&) {
        // An impossible size leaves an empty image behind instead of the old one.
        deallocateBuffer();
        throw;
    }
    if (words != m_capacity) {
        // The old buffer goes first, so both are never held at once, and a failing new leaves a
        // consistent empty image.
        deallocateBuffer();
        m_data = new std::uint32_t[static_cast<std::size_t>(words)];
        m_capacity = words;
    }
    m_byteSize = byteSize;
    setSizeIntern(width, height, width);
}

void Image::setSizeIntern(int width, int height, int stride)
{
    m_width = width;
    m_height = height;
    m_stride = stride;
}

void Image::deallocateBuffer()
{
    // Borrowed memory is left alone, and a repeated call does nothing.
    if (!m_ownsBuffer || m_data == nullptr) return;
    delete[] m_data;
    m_data = nullptr;
    setSizeIntern(0, 0, 0);
    m_byteSize = 0;
    m_capacity = 0;
}

std::uint32_t Image::getPixel(int x, int y, Format format) const { return convert(row(y)[x], m_format, format); }

void Image::setPixel(int x, int y, Format format, int value)
{
    row(y)[x] = convert(static_cast<std::uint32_t>(value), format, m_format);
}

Color Image::getPixel(int x, int y) const
{
    const std::uint32_t word = row(y)[x];
    return Color(static_cast<int>(channel(word, m_format, RED)), static_cast<int>(channel(word, m_format, GREEN)),
                 static_cast<int>(channel(word, m_format, BLUE)), static_cast<int>(channel(word, m_format, ALPHA)));
}

// Rows are spread over threads, so op must depend only on the pixel it gets. Padding beyond the
// width is not touched.
template <typename Op>
void Image::forEachPixel(Op op)
{
#pragma omp parallel for schedule(static) num_threads(AVAILABLETHREADS())
    for (int y = 0; y < m_height; ++y) {
        std::uint32_t* pixels = row(y);
        for (int x = 0; x < m_width; ++x) pixels[x] = op(pixels[x]);
    }
}

void Image::clear(const Color& color)
{
    // Components are cut to eight bits, so 256 counts as 0. The colour is converted once, not per
    // pixel.
    const std::uint32_t rgba = (static_cast<std::uint32_t>(color.getRed() & 0xFF) << 24) |
                               (static_cast<std::uint32_t>(color.getGreen() & 0xFF) << 16) |
                               (static_cast<std::uint32_t>(color.getBlue() & 0xFF) << 8) |
                               static_cast<std::uint32_t>(color.getAlpha() & 0xFF);
    const std::uint32_t word = convert(rgba, RGBA, m_format);
    forEachPixel([word](std::uint32_t) { return word; });
}

// Sets alpha to 255 and leaves the colours unchanged.
void Image::removeAlpha()
{
    const std::uint32_t mask = alphaMask(m_format);
    forEachPixel([mask](std::uint32_t pixel) { return pixel | mask; });
}

// Copies the area common to both images, converting formats where they differ; pixels outside it
// keep their value.
void Image::fill(const Image& source)
{
    const int width = std::min(m_width, source.m_width);
    const int height = std::min(m_height, source.m_height);
    if (height <= 0) return;
    const bool flip = m_bottomUp != source.m_bottomUp;
    const auto sourceRow = [&](int y) { return source.row(flip ? height - 1 - y : y); };
    if (m_format == source.m_format) {
        // One block copy is valid only with equal sizes, equal row direction and no padding in
        // either image.
        if (!flip && m_width == source.m_width && m_height == source.m_height && m_stride == source.m_stride &&
            m_stride == m_width) {
            if (m_byteSize > 0) std::memcpy(m_data, source.m_data, static_cast<std::size_t>(m_byteSize));
            return;
        }
        if (width <= 0) return;
        for (int y = 0; y < height; ++y) std::memcpy(row(y), sourceRow(y), static_cast<std::size_t>(width) * 4);
        return;
    }
    for (int y = 0; y < height; ++y) {
        const std::uint32_t* from = sourceRow(y);
        std::uint32_t* to = row(y);
        for (int x = 0; x < width; ++x) to[x] = convert(from[x], source.m_format, m_format);
    }
}

// Halves both sides, rounding up. A 5 x 3 source gives 3 x 2: two full blocks, one pair at the
// right edge, two pairs at the bottom and one corner pixel.
std::shared_ptr<Image> Image::createDownsampled(const Image& source)
{
    const int width = source.m_width;
    const int height = source.m_height;
    auto result = std::make_shared<Image>((width + 1) / 2, (height + 1) / 2, source.m_format,
                                          source.m_resolution * 0.5f, false);
    const auto at = [&](int x, int y) { return source.getPixel(x, y, RGBA); };
    const auto put = [&](int i, int j, std::uint32_t value) {
        result->setPixel(i, j, RGBA, static_cast<int>(value));
    };
    for (int j = 0; j < height / 2; ++j)
        for (int i = 0; i < width / 2; ++i) {
            const std::uint32_t block[4] = {at(2 * i, 2 * j), at(2 * i + 1, 2 * j), at(2 * i, 2 * j + 1),
                                            at(2 * i + 1, 2 * j + 1)};
            put(i, j, weightedMean(block, 4, 2));
        }
    if (width % 2 == 1)
        for (int j = 0; j < height / 2; ++j) {
            const std::uint32_t pair[2] = {at(width - 1, 2 * j), at(width - 1, 2 * j + 1)};
            put(width / 2, j, weightedMean(pair, 2, 1));
        }
    if (height % 2 == 1)
        for (int i = 0; i < width / 2; ++i) {
            const std::uint32_t pair[2] = {at(2 * i, height - 1), at(2 * i + 1, height - 1)};
            put(i, height / 2, weightedMean(pair, 2, 1));
        }
    // The corner has no neighbours left to average with and is taken as it is.
    if (width % 2 == 1 && height % 2 == 1) put(width / 2, height / 2, at(width - 1, height - 1));
    return result;
}

ResizableImage::ResizableImage(Format format, float resolution, bool bottomUp, bool growWithSlack)
    : Image(format, resolution, bottomUp), m_growWithSlack(growWithSlack)
{
}

ResizableImage::~ResizableImage() = default;

// Returns true when the size changed; the caller must then redraw, as old pixels are not carried
// over.
bool ResizableImage::setSize(int width, int height)
{
    if (width == getWidth() && height == getHeight()) return false;
    const std::int64_t area = static_cast<std::int64_t>(width) * height;
    if (!m_growWithSlack) {
        allocateBuffer(width, height, static_cast<int>(area));
        return true;
    }
    const std::int64_t capacity = getCapacity();
    // An area of 100 reserves 150. That buffer then serves areas from 50 to 150, so small size
    // changes cause no new allocation.
    const bool reallocate = area > capacity || area < capacity / 3;
    allocateBuffer(width, height, reallocate ? static_cast<int>(area * 3 / 2) : static_cast<int>(capacity));
    return true;
}

// Picks the image nearest to the wanted resolution. The first exact match wins at once, and on a
// tie the earlier image stays: for 96, 72 is kept over a later 120. The result is null when
// nothing qualifies.
std::shared_ptr<Image> matchedImage(const std::vector<std::shared_ptr<Image>>& images, int resolution)
{
    std::shared_ptr<Image> best;
    double bestDistance = 65536;
    for (const auto& image : images) {
        if (!image) continue;
        // Fractions are dropped before comparing, so 96.7 counts as an exact 96.
        const double own = std::trunc(image->getResolution());
        if (own == resolution) return image;
        const double distance = std::fabs(own - resolution);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = image;
        }
    }
    return best;
}

}  // namespace vnutil
