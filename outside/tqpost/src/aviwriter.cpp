// RIFF AVI files of one uncompressed video stream.
#include "aviwriter.h"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <stdexcept>
#include <string_view>

namespace vnpost::detail {

namespace {

constexpr std::uint64_t maxRiffSize = std::numeric_limits<std::uint32_t>::max();
constexpr std::uint32_t mainHeaderBytes = 56;
constexpr std::uint32_t streamHeaderBytes = 56;
constexpr std::uint32_t bitmapHeaderBytes = 40;
constexpr std::uint32_t indexEntryBytes = 16;
constexpr std::uint32_t hasIndex = 0x10;
constexpr std::uint32_t keyFrame = 0x10;
// "LIST", its size and its type.
constexpr std::uint32_t listHeaderBytes = 12;
constexpr std::uint32_t chunkHeaderBytes = 8;
// The list "strl" and the chunks "avih", "strh" and "strf" inside "hdrl", after its type.
constexpr std::uint32_t hdrlBytes = 4 + chunkHeaderBytes + mainHeaderBytes + listHeaderBytes + chunkHeaderBytes +
                                    streamHeaderBytes + chunkHeaderBytes + bitmapHeaderBytes;
constexpr std::string_view frameChunk = "00db";

std::uint64_t rowBytesOf(std::uint32_t width) { return (std::uint64_t{3} * width + 3) / 4 * 4; }

// The title with its terminating NUL, padded to an even length.
std::uint64_t namePadded(std::uint64_t titleBytes) { return (titleBytes + 2) / 2 * 2; }

// Little-endian fields appended to a header.
class Fields {
public:
    Fields& tag(std::string_view fourcc)
    {
        bytes_.append(fourcc);
        return *this;
    }
    Fields& u32(std::uint64_t value)
    {
        for (int k = 0; k < 4; ++k) bytes_ += static_cast<char>((value >> (8 * k)) & 0xff);
        return *this;
    }
    Fields& u16(std::uint32_t value)
    {
        bytes_ += static_cast<char>(value & 0xff);
        bytes_ += static_cast<char>((value >> 8) & 0xff);
        return *this;
    }
    Fields& list(std::string_view type, std::uint64_t size) { return tag("LIST").u32(size).tag(type); }
    Fields& chunk(std::string_view fourcc, std::uint64_t size) { return tag(fourcc).u32(size); }
    Fields& text(const std::string& value, std::uint64_t padded)
    {
        bytes_ += value;
        bytes_.append(padded - value.size(), '\0');
        return *this;
    }
    void writeTo(std::ostream& out) const { out.write(bytes_.data(), static_cast<std::streamsize>(bytes_.size())); }

private:
    std::string bytes_;
};

}  // namespace

std::optional<std::uint64_t> AviWriter::fileBytes(const AviShape& shape, std::uint64_t titleBytes)
{
    const std::uint64_t frameBytes = rowBytesOf(shape.width) * shape.height;
    if (frameBytes > maxRiffSize || titleBytes > maxRiffSize) return std::nullopt;
    const std::uint64_t info = 4 + chunkHeaderBytes + namePadded(titleBytes);
    const std::uint64_t movi = 4 + (chunkHeaderBytes + frameBytes) * shape.count;
    const std::uint64_t riff = 4 + chunkHeaderBytes + hdrlBytes + chunkHeaderBytes + info + chunkHeaderBytes + movi +
                               chunkHeaderBytes + std::uint64_t{indexEntryBytes} * shape.count;
    if (riff > maxRiffSize) return std::nullopt;
    return chunkHeaderBytes + riff;
}

AviWriter::AviWriter(std::ostream& out, const AviShape& shape, const std::string& title)
    : out_(out), shape_(shape), rowBytes_(static_cast<std::uint32_t>(rowBytesOf(shape.width))),
      frameBytes_(rowBytes_ * shape.height), row_(rowBytes_, 0)
{
    const std::optional<std::uint64_t> total = fileBytes(shape, title.size());
    if (!total) throw std::length_error("AVI file too large");
    const std::uint64_t infoBytes = 4 + chunkHeaderBytes + namePadded(title.size());
    const std::uint64_t moviBytes = 4 + std::uint64_t{chunkHeaderBytes + frameBytes_} * shape.count;
    const std::uint32_t microseconds = (1000000 + shape.fps / 2) / shape.fps;
    const std::uint64_t bytesPerSecond = std::min<std::uint64_t>(std::uint64_t{frameBytes_} * shape.fps, maxRiffSize);
    Fields header;
    header.tag("RIFF").u32(*total - chunkHeaderBytes).tag("AVI ").list("hdrl", hdrlBytes);
    header.chunk("avih", mainHeaderBytes)
        .u32(microseconds)
        .u32(bytesPerSecond)
        .u32(0)
        .u32(hasIndex)
        .u32(shape.count)
        .u32(0)
        .u32(1)
        .u32(frameBytes_)
        .u32(shape.width)
        .u32(shape.height)
        .u32(0)
        .u32(0)
        .u32(0)
        .u32(0);
    header.list("strl", 4 + chunkHeaderBytes + streamHeaderBytes + chunkHeaderBytes + bitmapHeaderBytes);
    // Video, handler 0, no flags, priority and language 0, no initial frames, fps frames per
    // second from frame 0, default quality, frames of varying size, then the frame rectangle.
    header.chunk("strh", streamHeaderBytes)
        .tag("vids")
        .u32(0)
        .u32(0)
        .u16(0)
        .u16(0)
        .u32(0)
        .u32(1)
        .u32(shape.fps)
        .u32(0)
        .u32(shape.count)
        .u32(frameBytes_)
        .u32(std::numeric_limits<std::uint32_t>::max())
        .u32(0)
        .u16(0)
        .u16(0)
        .u16(shape.width & 0xffff)
        .u16(shape.height & 0xffff);
    // A bottom-up bitmap (positive height) of one plane, 24 bits per pixel, uncompressed.
    header.chunk("strf", bitmapHeaderBytes)
        .u32(bitmapHeaderBytes)
        .u32(shape.width)
        .u32(shape.height)
        .u16(1)
        .u16(24)
        .u32(0)
        .u32(frameBytes_)
        .u32(0)
        .u32(0)
        .u32(0)
        .u32(0);
    header.list("INFO", infoBytes).chunk("INAM", title.size() + 1).text(title, namePadded(title.size()));
    header.list("movi", moviBytes);
    header.writeTo(out_);
}

void AviWriter::addFrame(const unsigned char* rgb)
{
    if (added_ == shape_.count) throw std::logic_error("more frames than announced");
    Fields chunk;
    chunk.chunk(frameChunk, frameBytes_).writeTo(out_);
    const std::size_t sourceRow = std::size_t{3} * shape_.width;
    for (std::uint32_t r = shape_.height; r-- > 0;) {
        const unsigned char* source = rgb + sourceRow * r;
        unsigned char* target = row_.data();
        for (std::uint32_t x = 0; x < shape_.width; ++x, source += 3, target += 3) {
            target[0] = source[2];
            target[1] = source[1];
            target[2] = source[0];
        }
        out_.write(reinterpret_cast<const char*>(row_.data()), static_cast<std::streamsize>(rowBytes_));
    }
    ++added_;
}

void AviWriter::finish()
{
    if (added_ != shape_.count) throw std::logic_error("fewer frames than announced");
    Fields index;
    index.chunk("idx1", std::uint64_t{indexEntryBytes} * shape_.count);
    // Offsets count from the type "movi" of the frames' list.
    std::uint64_t offset = 4;
    for (std::uint32_t k = 0; k < shape_.count; ++k) {
        index.tag(frameChunk).u32(keyFrame).u32(offset).u32(frameBytes_);
        offset += chunkHeaderBytes + frameBytes_;
    }
    index.writeTo(out_);
}

}  // namespace vnpost::detail
