#pragma once

// Binary PPM images ("P6", maxval 255), the frames of the movie writer.
#include <cstdint>
#include <istream>
#include <vector>

namespace vnpost::detail {

// One image: three bytes (red, green, blue) per pixel, rows top down.
struct PpmFrame {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<unsigned char> pixels;
};

// Reads one image from in into frame, reusing its buffer. False when in holds no such image: a
// header other than "P6", width, height and maxval 255 (decimal, separated by white space and
// comments, then one white space character), a side of 0 or above 2^31 - 1, more than maxBytes
// pixel bytes, or fewer pixel bytes than the header announces. The announced size is checked
// against what is left of a file before anything is allocated; from a pipe the buffer grows with
// the bytes that really arrive, never past the announced size.
bool readPpmFrame(std::istream& in, std::uint64_t maxBytes, PpmFrame& frame);

}  // namespace vnpost::detail
