#pragma once

// RIFF AVI files of one uncompressed video stream: 24-bit frames stored bottom up in BGR order,
// each row padded to four bytes, an "INFO" list with the title as "INAM" and an index of the frames.
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace vnpost::detail {

// The shape of a movie: count frames of width × height pixels at fps frames per second.
struct AviShape {
    std::uint32_t width;
    std::uint32_t height;
    std::uint32_t fps;
    std::uint32_t count;
};

class AviWriter {
public:
    // The bytes of a movie of the shape and a title of titleBytes bytes (UTF-8); none when the
    // file would not fit the 32-bit sizes of RIFF.
    static std::optional<std::uint64_t> fileBytes(const AviShape& shape, std::uint64_t titleBytes);

    // Writes the headers and the title of a movie of the shape, which fileBytes must accept.
    AviWriter(std::ostream& out, const AviShape& shape, const std::string& title);

    // Appends the next frame: width × height pixels of three bytes (red, green, blue), rows top down.
    void addFrame(const unsigned char* rgb);
    // Writes the index once all count frames are added.
    void finish();

private:
    std::ostream& out_;
    AviShape shape_;
    std::uint32_t rowBytes_;
    std::uint32_t frameBytes_;
    std::uint32_t added_ = 0;
    std::vector<unsigned char> row_;
};

}  // namespace vnpost::detail
