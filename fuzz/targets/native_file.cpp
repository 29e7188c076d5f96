// The native model file: the first byte chooses the encoding by the file's extension (even
// binary, odd text), the rest is the file.
#include "filehandler.h"
#include "fuzztarget.h"
#include "runinfo.h"
#include "startup.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

TQ_FUZZ_TARGET(native_file)
{
    if (size == 0) return 0;
    tqfuzz::startUp();
    const std::string name = "tqfuzz-" + std::to_string(getpid()) + ((data[0] & 1) != 0 ? ".tvxtxt" : ".tvxbin");
    const std::filesystem::path file = std::filesystem::temp_directory_path() / name;
    {
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data) + 1, static_cast<std::streamsize>(size - 1));
    }
    tqfuzz::refusing([&] {
        vnbase::FileHandler handler(file.wstring());
        vnutil::RunInfo run;
        jobject loader = nullptr;
        handler.load(run, nullptr, loader);
    });
    std::filesystem::remove(file);
    return 0;
}
