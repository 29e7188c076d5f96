#pragma once

#include "tqutil/serialstream.h"

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

namespace tqfuzz {

// Inputs of the targets that read either encoding: the first byte chooses it (even binary,
// odd text), the rest is the stream.
constexpr unsigned char binaryEncoding = 0;
constexpr unsigned char textEncoding = 1;

// Calls read with a stream over the input's encoded part.
template <typename Read>
void readEncoded(const std::uint8_t* data, std::size_t size, Read read)
{
    if (size == 0) return;
    const bool text = (data[0] & 1) != 0;
    const char* begin = reinterpret_cast<const char*>(data) + 1;
    const char* end = reinterpret_cast<const char*>(data) + size;
    if (text) {
        std::istringstream source(std::string(begin, end));
        ISerialTextStream in(source);
        read(in);
    } else {
        const std::vector<char> source(begin, end);
        ISerialBinaryMemoryStream in(source);
        read(in);
    }
}

}  // namespace tqfuzz
