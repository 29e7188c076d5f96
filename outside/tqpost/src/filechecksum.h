#pragma once

// The length and CRC-32 of a file, as the Flash stand-in records its frames.
#include <cstdint>
#include <optional>
#include <string>

namespace vnpost::detail {

struct FileChecksum {
    std::uint64_t bytes = 0;
    // CRC-32 of IEEE 802.3 (reflected polynomial 0xEDB88320, initial and final value all ones).
    std::uint32_t crc = 0;
};

// None when the file cannot be opened or read to its end.
std::optional<FileChecksum> checksumOf(const std::string& path);

}  // namespace vnpost::detail
