#pragma once

// Inputs of the model-file targets: the first byte chooses the encoding by the file's extension
// (even binary, odd text), the rest is the file.
#include "filehandler.h"
#include "fuzztarget.h"
#include "runinfo.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace tqfuzz {

// Loads the input as a model file and hands the handler with the objects read to use.
template <typename Use>
void loadNativeFile(const std::uint8_t* data, std::size_t size, Use use)
{
    if (size == 0) return;
    const std::string name = "tqfuzz-" + std::to_string(getpid()) + ((data[0] & 1) != 0 ? ".tvxtxt" : ".tvxbin");
    const std::filesystem::path file = std::filesystem::temp_directory_path() / name;
    {
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data) + 1, static_cast<std::streamsize>(size - 1));
    }
    refusing([&] {
        vnbase::FileHandler handler(file.wstring());
        vnutil::RunInfo run;
        jobject loader = nullptr;
        handler.load(run, nullptr, loader);
        use(handler);
    });
    std::filesystem::remove(file);
}

}  // namespace tqfuzz
