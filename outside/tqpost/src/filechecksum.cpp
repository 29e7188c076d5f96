// The length and CRC-32 of a file.
#include "filechecksum.h"

#include <array>
#include <cstddef>
#include <fstream>

namespace vnpost::detail {

namespace {

constexpr std::array<std::uint32_t, 256> crcTable = [] {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < table.size(); ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k) c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}();

}  // namespace

std::optional<FileChecksum> checksumOf(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    FileChecksum sum;
    std::uint32_t crc = 0xFFFFFFFFu;
    std::array<char, 1 << 16> block;
    while (in) {
        in.read(block.data(), block.size());
        const auto got = static_cast<std::size_t>(in.gcount());
        for (std::size_t k = 0; k < got; ++k)
            crc = crcTable[(crc ^ static_cast<unsigned char>(block[k])) & 0xff] ^ (crc >> 8);
        sum.bytes += got;
    }
    if (!in.eof()) return std::nullopt;
    sum.crc = crc ^ 0xFFFFFFFFu;
    return sum;
}

}  // namespace vnpost::detail
