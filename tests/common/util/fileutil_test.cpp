#include "tqutil/filestream.h"
#include "tqutil/fileutil.h"
#include "tqutil/multibyte.h"

#include "tempdir.h"
#include "thrown.h"
#include "tqutil/exception.h"

#include <gtest/gtest.h>

#include <clocale>
#include <locale.h>
#include <string>

namespace {

template <typename F>
void expectCannotOpen(F&& f, const std::string& detail)
{
    const vnbase::Exception e = thrownBy(f);
    EXPECT_TRUE(e.is("Cannot_open_file"));
    if (!e.empty()) {
        EXPECT_EQ(e.getDetail(0), detail);
    }
}

const std::string unsupportedPath = "Unicode path not supported.";

}  // namespace

TEST(MultiByteString, ConvertsIntoTheUserEncoding)
{
    EXPECT_STREQ(*vn::MultiByteString(std::wstring(L"/tmp/a\u00E9\u20AC")), "/tmp/a\xC3\xA9\xE2\x82\xAC");
    EXPECT_STREQ(*vn::MultiByteString(std::wstring(L"ab\0cd", 5)), "ab");
    EXPECT_STREQ(*vn::MultiByteString(std::wstring()), "");
    EXPECT_STREQ(*vn::MultiByteString(std::string("plain/path")), "plain/path");
    // The encoding cannot represent a surrogate value.
    expectCannotOpen([] { vn::MultiByteString(std::wstring(1, static_cast<wchar_t>(0xD800))); }, unsupportedPath);
    expectCannotOpen([] { vn::MultiByteString(std::string("a\xC3\xA9")); }, unsupportedPath);
}

TEST(MultiByteString, LeavesProcessAndThreadLocaleAlone)
{
    const std::string processBefore = std::setlocale(LC_CTYPE, nullptr);
    const locale_t mine = newlocale(LC_CTYPE_MASK, "C", nullptr);
    ASSERT_NE(mine, nullptr);
    const locale_t previous = uselocale(mine);
    EXPECT_STREQ(*vn::MultiByteString(std::wstring(L"\u00E9")), "\xC3\xA9");
    EXPECT_THROW(vn::MultiByteString(std::wstring(1, static_cast<wchar_t>(0xD800))), vnbase::Exception);
    EXPECT_EQ(uselocale(nullptr), mine);
    EXPECT_EQ(std::setlocale(LC_CTYPE, nullptr), processBefore);
    uselocale(previous);
    freelocale(mine);
}

TEST(UTF8String, EncodesEveryElement)
{
    const std::wstring text = {0x41, 0xE9, 0x20AC, 0x1F600, 0, 0xD800};
    const std::string expected = "A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80";
    const vn::UTF8String utf8(text);
    EXPECT_STREQ(*utf8, expected.c_str());
    // Behind the NUL element: its byte, then the surrogate as three bytes.
    EXPECT_EQ(std::string(*utf8 + expected.size(), 4), std::string("\0\xED\xA0\x80", 4));
    EXPECT_STREQ(*vn::UTF8String(L""), "");
    expectCannotOpen([] { vn::UTF8String(std::wstring(1, static_cast<wchar_t>(0x110000))); },
                     "Unicode_path_not_supported");
    expectCannotOpen([] { vn::UTF8String(std::wstring(1, static_cast<wchar_t>(-1))); }, "Unicode_path_not_supported");
}

TEST(FileUtil, SplitsAndClassifiesPaths)
{
    const struct {
        const wchar_t* path;
        const wchar_t* dir;
        const wchar_t* last;
        const wchar_t* full;
        int type;
    } cases[] = {
        {L"/home/u/part.STEP", L"/home/u", L".STEP", L".STEP", 8},
        {L"model.prt.12", L".", L".12", L".prt.12", 11},  // found through the full extension
        {L"archive.x_t.gz", L".", L".gz", L".x_t.gz", 0},
        {L"dir.old/model", L"dir.old", L"", L"", 0},
        {L"a.asm/part", L"a.asm", L"", L"", 0},
        {L"C:\\data\\a.iges", L".", L".iges", L".iges", 7},  // a backslash separates nothing
        {L"/file.sldprt", L"", L".sldprt", L".sldprt", 16},
        {L".tvxtxt", L".", L".tvxtxt", L".tvxtxt", 1},
        {L"x/.a.b", L"x", L".b", L".a.b", 0},
        {L"d/m.ASM.7", L"d", L".7", L".ASM.7", 12},
        {L"d/m.prtx", L"d", L".prtx", L".prtx", 11},
        {L"m.xmt_txt", L".", L".xmt_txt", L".xmt_txt", 5},
        {L"m.X_B", L".", L".X_B", L".X_B", 6},
        {L"m.sat", L".", L".sat", L".sat", 3},
        {L"m.asab", L".", L".asab", L".asab", 4},
        {L"m.Vnb", L".", L".Vnb", L".Vnb", 2},
        {L"m.session", L".", L".session", L".session", 9},
        {L"m.CATProduct", L".", L".CATProduct", L".CATProduct", 10},
        {L"m.xas", L".", L".xas", L".xas", 12},
        {L"m.vda", L".", L".vda", L".vda", 13},
        {L"m.inv", L".", L".inv", L".inv", 14},
        {L"m.iam", L".", L".iam", L".iam", 15},
        {L"m.sldasm", L".", L".sldasm", L".sldasm", 17},
        {L"m.dxf", L".", L".dxf", L".dxf", 19},
        {L"m.stepx", L".", L".stepx", L".stepx", 0},  // equal rows do not take longer extensions
        {L"m.", L".", L".", L".", 0},
        {L"", L".", L"", L"", 0},
    };
    for (const auto& c : cases) {
        const vn::FileUtil f(c.path);
        EXPECT_EQ(f.getFileName(), c.path);
        EXPECT_EQ(f.getPath(), c.dir) << c.path;
        EXPECT_EQ(f.getLastExtension(), c.last) << c.path;
        EXPECT_EQ(f.getFullExtension(), c.full) << c.path;
        EXPECT_EQ(f.getType(), c.type) << c.path;
    }
    const vn::FileUtil none;
    EXPECT_EQ(none.getPath(), L"");
    EXPECT_EQ(none.getFileName(), L"");
    EXPECT_EQ(none.getType(), 0);

    EXPECT_EQ(vn::FileUtil::findLastDirSep(L"a/b/c"), 3);
    EXPECT_EQ(vn::FileUtil::findLastDirSep(L"abc"), -1);
}

using FileAccess = TempDirTest;

TEST_F(FileAccess, ExistAndRemove)
{
    write("r\xC3\xA9sum\xC3\xA9.txt", "x");
    vn::FileUtil present(widePath(L"r\u00E9sum\u00E9.txt"));
    EXPECT_TRUE(present.exist());
    EXPECT_TRUE(present.remove());
    EXPECT_FALSE(present.exist());
    EXPECT_FALSE(present.remove());

    vn::FileUtil empty(L"");
    EXPECT_FALSE(empty.exist());
    EXPECT_FALSE(empty.remove());
}

TEST_F(FileAccess, OpenStreams)
{
    std::ofstream out;
    vn::openstream(out, widePath(L"\u20AC.bin"), std::ios_base::binary);
    ASSERT_TRUE(out.good());
    out << "line\n";
    out.close();

    std::ifstream in;
    in.setstate(std::ios_base::eofbit);  // a successful open clears earlier state
    vn::openstream(in, widePath(L"\u20AC.bin"));
    ASSERT_TRUE(in.good());
    std::string text;
    std::getline(in, text);
    EXPECT_EQ(text, "line");

    std::ifstream missing;
    EXPECT_NO_THROW(vn::openstream(missing, widePath(L"missing")));
    EXPECT_TRUE(missing.fail());

    std::ofstream nowhere;
    vn::openstream(nowhere, widePath(L"no/such/dir"));
    EXPECT_TRUE(nowhere.fail());

    std::ifstream bad;
    expectCannotOpen([&] { vn::openstream(bad, std::wstring(1, static_cast<wchar_t>(0xDFFF))); }, unsupportedPath);
}

TEST_F(FileAccess, AutoFilePtr)
{
    write("f", "abc");
    {
        const vn::AutoFilePtr f(widePath(L"f"), L"rb");
        ASSERT_NE(f.file, nullptr);
        EXPECT_EQ(std::fgetc(f.file), 'a');
    }
    EXPECT_EQ(vn::AutoFilePtr(L"", L"r").file, nullptr);
    EXPECT_EQ(vn::AutoFilePtr(widePath(L"missing"), L"r").file, nullptr);
    expectCannotOpen([] { vn::AutoFilePtr(std::wstring(1, static_cast<wchar_t>(0xD800)), L"r"); }, unsupportedPath);
}
