// Runs fuzz targets over files, without libFuzzer: fuzz_replay <target> <file or folder>...
// Each file (each file of a folder, in name order) is handed to the target once.

#include "fuzztarget.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>
#include <vector>

// An allocation or a resident size that no input of a few kilobytes needs is a finding, as in
// libFuzzer; the sanitizer looks the hook up in the executable.
extern "C" __attribute__((visibility("default"))) const char* __asan_default_options()
{
    return "max_allocation_size_mb=256:allocator_may_return_null=0:hard_rss_limit_mb=2048";
}

namespace {

std::map<std::string, tqfuzz::Entry>& targets()
{
    static std::map<std::string, tqfuzz::Entry> table;
    return table;
}

// A folder that does not exist (no regression files yet) holds no input.
std::vector<std::filesystem::path> inputsOf(const std::filesystem::path& path)
{
    if (!std::filesystem::exists(path)) return {};
    if (!std::filesystem::is_directory(path)) return {path};
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(path))
        if (entry.is_regular_file()) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

std::vector<std::uint8_t> contentOf(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + file.string());
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

bool tqfuzz::registerTarget(const char* name, Entry entry)
{
    targets()[name] = entry;
    return true;
}

int main(int argc, char** argv)
{
    if (argc < 3 || targets().count(argv[1]) == 0) {
        std::fprintf(stderr, "usage: %s <target> <file or folder>...; targets:", argv[0]);
        for (const auto& [name, entry] : targets()) std::fprintf(stderr, " %s", name.c_str());
        std::fprintf(stderr, "\n");
        return 2;
    }
    const tqfuzz::Entry entry = targets()[argv[1]];
    int count = 0;
    for (int i = 2; i < argc; ++i) {
        for (const auto& file : inputsOf(argv[i])) {
            const std::vector<std::uint8_t> input = contentOf(file);
            std::fprintf(stderr, "%s\n", file.c_str());
            entry(input.data(), input.size());
            ++count;
        }
    }
    std::printf("%s: %d inputs\n", argv[1], count);
    return count > 0 ? 0 : 1;
}
