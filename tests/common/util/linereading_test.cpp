#include "tqutil/linereading.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> allLines(const std::string& bytes)
{
    std::istringstream in(bytes);
    std::vector<std::string> lines;
    std::string line = "stale";
    while (vnGetline(in, line)) lines.push_back(line);
    EXPECT_EQ(line, "");
    return lines;
}

struct Call {
    std::string line;
    bool exhausted;
    unsigned long offset;
};

// Calls ReadBuffer::vnGetLine until it reports the end of the input.
std::vector<Call> bufferedLines(const std::string& bytes, int size)
{
    std::istringstream in(bytes);
    ReadBuffer reader(size);
    std::vector<Call> calls;
    std::string line;
    unsigned long offset = 0;
    for (bool exhausted = false; !exhausted && calls.size() < 100;) {
        int length = -1;
        exhausted = reader.vnGetLine(in, line, length, offset);
        calls.push_back({line.substr(0, static_cast<std::size_t>(length)), exhausted, offset});
    }
    return calls;
}

bool operator==(const Call& a, const Call& b)
{
    return a.line == b.line && a.exhausted == b.exhausted && a.offset == b.offset;
}

void PrintTo(const Call& c, std::ostream* os)
{
    *os << '{' << testing::PrintToString(c.line) << ", " << c.exhausted << ", " << c.offset << '}';
}

}  // namespace

TEST(VnGetline, AcceptsEveryLineEnd)
{
    using Lines = std::vector<std::string>;
    EXPECT_EQ(allLines("ab\r\ncd\re\n\nf"), (Lines{"ab", "cd", "e", "", "f"}));
    EXPECT_EQ(allLines("a\r"), Lines{"a"});
    EXPECT_EQ(allLines("a\r\r\n"), (Lines{"a", ""}));
    EXPECT_EQ(allLines("\n\n"), (Lines{"", ""}));
    EXPECT_EQ(allLines(""), Lines{});
    EXPECT_EQ(allLines(std::string("a\0b\n", 4)), Lines{std::string("a\0b", 3)});
}

TEST(VnGetline, StreamStates)
{
    std::istringstream endsInCr("x\r");
    std::string line;
    ASSERT_TRUE(vnGetline(endsInCr, line));
    EXPECT_TRUE(endsInCr.good());  // the look-ahead at the end leaves no failure behind
    EXPECT_FALSE(vnGetline(endsInCr, line));

    std::istringstream failed("abc\n");
    failed.setstate(std::ios_base::failbit);
    line = "stale";
    EXPECT_FALSE(vnGetline(failed, line));
    EXPECT_EQ(line, "");

    std::istringstream rest("ab\ncd");
    ASSERT_TRUE(vnGetline(rest, line));
    std::string remainder;
    rest >> remainder;
    EXPECT_EQ(remainder, "cd");
}

TEST(ReadBuffer, SplitsAtControlCharacters)
{
    const struct {
        std::string bytes;
        int size;
        std::vector<Call> calls;
    } cases[] = {
        {"ab\r\ncd", 4, {{"ab", false, 4}, {"cd", true, 6}}},
        {"a\tb\n\tc", 16, {{"ab", false, 5}, {"c", true, 6}}},
        {"\na", 16, {{"", false, 1}, {"a", true, 2}}},
        {"a\n\n\nb", 2, {{"a", false, 4}, {"b", true, 5}}},
        {"a\x7F" "b\x01\x02" "c\xE9", 3, {{"a", false, 2}, {"b", false, 5}, {"c\xE9", true, 7}}},
        {std::string("a\0b", 3), 8, {{"a", false, 2}, {"b", true, 3}}},
        {std::string("ab\0\0", 4), 8, {{"ab", true, 2}}},  // trailing zero bytes are no data
        {std::string("\0\0", 2), 8, {{"", true, 0}}},
        {"", 8, {{"", true, 0}}},
        {"ab\n", 8, {{"ab", true, 3}}},
    };
    for (const auto& c : cases) EXPECT_EQ(bufferedLines(c.bytes, c.size), c.calls) << testing::PrintToString(c.bytes);
}

TEST(ReadBuffer, ReusesTheLineAndStaysAtTheEnd)
{
    std::istringstream in("abcde\nxy");
    ReadBuffer reader(64);
    std::string line;
    int length = 0;
    unsigned long offset = 100;  // never reset, only advanced
    EXPECT_FALSE(reader.vnGetLine(in, line, length, offset));
    EXPECT_EQ(length, 5);
    EXPECT_TRUE(reader.vnGetLine(in, line, length, offset));
    EXPECT_EQ(length, 2);
    EXPECT_EQ(line, "xycde");
    EXPECT_EQ(offset, 108u);
    EXPECT_TRUE(reader.vnGetLine(in, line, length, offset));
    EXPECT_EQ(length, 0);
    EXPECT_EQ(offset, 108u);
}
