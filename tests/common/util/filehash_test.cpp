#include "tqutil/filehash.h"

#include "tempdir.h"
#include "thrown.h"
#include "tqutil/exception.h"

#include <gtest/gtest.h>

#include <string>

using vnutil::getFileHash;
using vnutil::processHash;

namespace {

std::string filehashBytes(std::initializer_list<unsigned char> list) { return std::string(list.begin(), list.end()); }

// The last block of a file: its bytes, then k & 16 at each position k up to 1023.
std::string filledBlock(const std::string& content)
{
    std::string block = content;
    for (int k = static_cast<int>(content.size()); k < 1024; ++k) block.push_back(static_cast<char>(k & 16));
    return block;
}

}  // namespace

TEST(ProcessHash, WorkedValues)
{
    const struct {
        unsigned long long hash;
        std::string data;
        int len;
        unsigned long long expected;
    } cases[] = {
        {0, filehashBytes({1, 0, 0, 0, 2, 0, 0, 0}), 8, 83},
        {0, filehashBytes({0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}), 8, 4294967255ull},  // 41 w taken mod 2^32
        {5, filehashBytes({1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0}), 12, 1927},         // the last word alone
        {5, filehashBytes({7, 0, 0}), 3, 5},
        {5, filehashBytes({7, 0, 0, 0}), 0, 5},
        {5, filehashBytes({7, 0, 0, 0}), -4, 5},
        {5, filehashBytes({7, 0, 0, 0, 9}), 5, 72},  // the fifth byte is ignored
        {0, filehashBytes({0x78, 0x56, 0x34, 0x12}), 4, 0x12345678},  // little-endian words
        {~0ull, filehashBytes({1, 0, 0, 0}), 4, 13 * ~0ull + 1},      // wraps modulo 2^64
    };
    for (const auto& c : cases) EXPECT_EQ(processHash(c.hash, c.data.data(), c.len), c.expected);

    // Unaligned words.
    const std::string shifted = "x" + filehashBytes({1, 0, 0, 0, 2, 0, 0, 0});
    EXPECT_EQ(processHash(0, shifted.data() + 1, 8), 83u);
}

using FileHash = TempDirTest;

TEST_F(FileHash, HashesBlocksWithFill)
{
    write("abc", "abc");
    EXPECT_EQ(getFileHash(widePath(L"abc")), 17931371037701031077ull);

    write("empty", "");
    EXPECT_EQ(getFileHash(widePath(L"empty")), 0u);
    write("zeros", std::string(2048, '\0'));
    EXPECT_EQ(getFileHash(widePath(L"zeros")), 0u);  // whole blocks get no fill

    std::string full(1024, '\0');
    for (int i = 0; i < 1024; ++i) full[i] = static_cast<char>(i * 7);
    write("full", full);
    EXPECT_EQ(getFileHash(widePath(L"full")), processHash(0, full.data(), 1024));

    write("1025", full + "z");
    const std::string last = filledBlock("z");
    EXPECT_EQ(getFileHash(widePath(L"1025")), processHash(processHash(0, full.data(), 1024), last.data(), 1024));

    write("\u00E9", "abc");  // a non-ASCII name
    EXPECT_EQ(getFileHash(widePath(L"\u00E9")), 17931371037701031077ull);
}

TEST_F(FileHash, UnreadableFilesHaveNoHash)
{
    const std::wstring paths[] = {widePath(L"missing"), widePath(L""), L""};
    for (const std::wstring& path : paths) {
        const vnbase::Exception e = thrownBy([&] { getFileHash(path); });
        EXPECT_TRUE(e.is("Cannot_open_file"));
    }
    const std::wstring surrogate(1, static_cast<wchar_t>(0xD800));
    const vnbase::Exception unconvertible = thrownBy([&] { getFileHash(surrogate); });
    EXPECT_TRUE(unconvertible.is("Cannot_open_file"));
    EXPECT_EQ(unconvertible.getDetail(0), "Unicode path not supported.");
}
