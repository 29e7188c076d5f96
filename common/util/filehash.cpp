#include "tqutil/filehash.h"

#include "tqutil/exception.h"
#include "tqutil/filestream.h"

#include <algorithm>
#include <cstdint>
#include <fstream>

namespace vnutil {

namespace {

constexpr int filehashBlockSize = 1024;

std::uint32_t wordAt(const char* data, int index)
{
    const auto* b = reinterpret_cast<const unsigned char*>(data) + 4 * index;
    return std::uint32_t{b[0]} | std::uint32_t{b[1]} << 8 | std::uint32_t{b[2]} << 16 | std::uint32_t{b[3]} << 24;
}

[[noreturn]] void throwCannotOpen(const std::wstring& path)
{
    throw vnbase::Exception(__FILE__, __LINE__, "Cannot_open_file", path);
}

}  // namespace

unsigned long long processHash(unsigned long long hash, const char* data, int len)
{
    const int count = len < 4 ? 0 : len / 4;
    for (int even = 0; even < count; even += 2) {
        hash = 13 * hash + wordAt(data, even);
        if (even + 1 < count) hash += static_cast<std::uint32_t>(41u * wordAt(data, even + 1));
    }
    return hash;
}

unsigned long long getFileHash(const std::wstring& path)
{
    std::ifstream in;
    vn::openstream(in, path, std::ios_base::binary);
    if (!in) throwCannotOpen(path);
    in.seekg(0, std::ios_base::end);
    const std::streamoff size = in.tellg();
    in.seekg(0, std::ios_base::beg);
    if (size < 0 || !in) throwCannotOpen(path);

    char block[filehashBlockSize] = {};
    unsigned long long hash = 0;
    for (std::streamoff offset = 0; offset < size; offset += filehashBlockSize) {
        const int n = static_cast<int>(std::min<std::streamoff>(size - offset, filehashBlockSize));
        if (!in.read(block, n)) {
            // Nothing readable (a directory, a read error) has no hash; a file that shrank
            // since it was sized ends here.
            if (offset == 0) throwCannotOpen(path);
            break;
        }
        for (int k = n; k < filehashBlockSize; ++k) block[k] = static_cast<char>(k & 16);
        hash = processHash(hash, block, filehashBlockSize);
    }
    return hash;
}

}  // namespace vnutil
