/*
 * Checks that VnStringPool numbers distinct strings from 0 in order of arrival and gives a known
 * string its old handle again. The table size is not read through an accessor but taken from the
 * text that display prints, so the helpers capture standard output and cut out its first line.
 * Growth, lookups after growth, the printed counts and the error for a bad handle are covered in
 * turn.
 */
#include "tqutil/vnstringpool.h"

#include "thrown.h"
#include "tqutil/exception.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string vnstringpoolDisplayed(const VnStringPool& pool)
{
    // Capturing must start before display runs; GetCapturedStdout ends it and returns the text.
    testing::internal::CaptureStdout();
    pool.display();
    return testing::internal::GetCapturedStdout();
}

std::string hashSizeLine(const VnStringPool& pool)
{
    const std::string text = vnstringpoolDisplayed(pool);
    return text.substr(0, text.find('\n'));
}

}  // namespace

TEST(VnStringPool, HandlesInArrivalOrderAndTableGrowth)
{
    // (strings added so far, table size): growth right after handles 5, 10, 20 and 40.
    const std::vector<std::pair<int, int>> sizes = {{0, 8},   {5, 8},   {6, 16},  {10, 16},
                                                    {11, 32}, {20, 32}, {21, 64}, {41, 128}};
    VnStringPool pool;
    int added = 0;
    for (const auto& [count, size] : sizes) {
        // The count carries over from row to row, so strings are added one at a time and the sixth
        // is what takes the table from 8 to 16.
        for (; added < count; ++added)
            ASSERT_EQ(pool.getHandle("s" + std::to_string(added)), added);
        EXPECT_EQ(hashSizeLine(pool), "HashSize:    " + std::to_string(size)) << count;
    }
}

TEST(VnStringPool, KnownStringsKeepTheirHandlesAcrossGrowth)
{
    // Byte strings over the whole byte range, both overloads, one pool each.
    std::vector<std::string> texts = {"", std::string("a\0b", 3), std::string("a\0c", 3), "a", "\xff\x80", "\x7f"};
    for (int i = 0; i < 2000; ++i)
        texts.push_back(std::string(1 + i % 7, static_cast<char>(i * 37)) + std::to_string(i));
    VnStringPool byText;
    VnStringPool byBytes;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        ASSERT_EQ(byText.getHandle(texts[i]), static_cast<int>(i));
        ASSERT_EQ(byBytes.getHandle(std::vector<char>(texts[i].begin(), texts[i].end())), static_cast<int>(i));
    }
    // By now the tables have grown many times, and asking for each text again must find it, not
    // add it.
    for (std::size_t i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(byText.getHandle(texts[i]), static_cast<int>(i));
        EXPECT_EQ(byBytes.getHandle(std::vector<char>(texts[i].begin(), texts[i].end())), static_cast<int>(i));
        EXPECT_EQ(byText.getString(static_cast<int>(i)), texts[i]);
        EXPECT_EQ(byBytes.getString(static_cast<int>(i)), texts[i]);
    }
}

TEST(VnStringPool, Display)
{
    VnStringPool pool;
    for (const char* text : {"ab", "", "cde", "ab"})
        pool.getHandle(std::string(text));
    const std::string text = vnstringpoolDisplayed(pool);
    // "ab" comes twice but counts once, giving 3 strings and 2 + 0 + 3 = 5 characters. The
    // collision figure is left unchecked.
    EXPECT_EQ(text.substr(0, text.find("Collisions")), "HashSize:    8\nInserted:    3\n");
    EXPECT_NE(text.find("\nTotalChars:  5\n"), std::string::npos) << text;
}

TEST(VnStringPool, UnknownHandleThrows)
{
    VnStringPool pool;
    pool.getHandle(std::string("x"));
    // With one string stored, 0 is the valid handle and 1 is the first past the end.
    for (const int handle : {-1, 1, 1000}) {
        const vnbase::Exception e = thrownBy([&] { pool.getString(handle); });
        ASSERT_TRUE(e.is("Internal error: Invalid string pool handle.")) << handle;
        EXPECT_EQ(e.nParams(0), 0);
        EXPECT_EQ(e.getFile(0), "vnstringpool.cpp");
    }
}
