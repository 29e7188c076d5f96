#pragma once

// The bytes of an input as a file of its own, for readers that take a path: written on
// construction under the temporary folder (name from the process id and the suffix), removed on
// destruction.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace tqfuzz {

class InputFile {
public:
    InputFile(const std::uint8_t* data, std::size_t size, const std::string& suffix)
        : path(std::filesystem::temp_directory_path() / ("tqfuzz-" + std::to_string(getpid()) + suffix))
    {
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    ~InputFile()
    {
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
    }
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    const std::filesystem::path path;
};

}  // namespace tqfuzz
