// Binary PPM images.
#include "ppmframe.h"

#include <algorithm>
#include <cstddef>
#include <limits>

namespace vnpost::detail {

namespace {

constexpr std::uint32_t maxSide = std::numeric_limits<std::int32_t>::max();
constexpr std::size_t pixelChunk = std::size_t{1} << 20;

bool isSpace(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// Skips white space and comments ("#" to the end of the line) before a header field.
void skipSeparators(std::istream& in)
{
    while (true) {
        const int c = in.peek();
        if (c == '#') {
            while (in.get() != '\n' && in) {
            }
        } else if (isSpace(c)) {
            in.get();
        } else {
            return;
        }
    }
}

// A decimal header field of at most maxSide; false for anything else.
bool readField(std::istream& in, std::uint32_t& value)
{
    skipSeparators(in);
    std::uint64_t number = 0;
    int digits = 0;
    for (int c = in.peek(); c >= '0' && c <= '9'; c = in.peek()) {
        number = number * 10 + static_cast<std::uint64_t>(c - '0');
        if (number > maxSide) return false;
        in.get();
        ++digits;
    }
    value = static_cast<std::uint32_t>(number);
    return digits > 0;
}

// The bytes left in a stream that can tell its position, as many as any for one that cannot (a pipe).
std::uint64_t bytesLeft(std::istream& in)
{
    std::streambuf& buffer = *in.rdbuf();
    const std::streampos here = buffer.pubseekoff(0, std::ios::cur, std::ios::in);
    if (here == std::streampos(-1)) return std::numeric_limits<std::uint64_t>::max();
    const std::streampos end = buffer.pubseekoff(0, std::ios::end, std::ios::in);
    buffer.pubseekpos(here, std::ios::in);
    return end > here ? static_cast<std::uint64_t>(end - here) : 0;
}

}  // namespace

bool readPpmFrame(std::istream& in, std::uint64_t maxBytes, PpmFrame& frame)
{
    std::uint32_t maxval = 0;
    if (in.get() != 'P' || in.get() != '6') return false;
    if (!readField(in, frame.width) || !readField(in, frame.height) || !readField(in, maxval)) return false;
    if (maxval != 255 || frame.width == 0 || frame.height == 0 || !isSpace(in.get())) return false;
    const std::uint64_t bytes = std::uint64_t{3} * frame.width * frame.height;
    if (bytes > std::min(maxBytes, bytesLeft(in))) return false;
    frame.pixels.clear();
    while (frame.pixels.size() < bytes) {
        const std::size_t done = frame.pixels.size();
        const std::size_t chunk = static_cast<std::size_t>(std::min<std::uint64_t>(bytes - done, pixelChunk));
        frame.pixels.resize(done + chunk);
        in.read(reinterpret_cast<char*>(frame.pixels.data() + done), static_cast<std::streamsize>(chunk));
        if (static_cast<std::size_t>(in.gcount()) != chunk) return false;
    }
    return true;
}

}  // namespace vnpost::detail
