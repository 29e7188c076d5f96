/*
 * Writes values through OSerialTextStream and reads them back through ISerialTextStream, checking
 * the exact text, the exact values and the line number carried by read errors. Text output goes
 * either to a string stream or to DripSink, whose small put area and character limit force refills
 * and refusals. Input comes either from a string stream or from TextstreamTrickleBuffer, which
 * hands out the text in short pieces so that tokens are cut at arbitrary places. Number parsing is
 * compared with the standard library's own extraction at run time instead of with fixed results.
 * Tests that write doubles for comparison set a precision of 17 on the underlying stream, because
 * the writer takes its digits from there.
 */
#include "tqutil/serialstream.h"

#include "thrown.h"
#include "tqutil/nanutil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <functional>
#include <locale>
#include <streambuf>
#include <limits>
#include <sstream>
#include <string>

namespace {

// Runs write on a fresh text stream and returns the characters produced. With 17 significant
// digits a double survives the trip through text, and 0.1 comes out as 0.10000000000000001; the
// default of 6 digits would give 0.1.
std::string textstreamWritten(const std::function<void(OSerialStream&)>& write)
{
    std::ostringstream os;
    os.precision(17);
    OSerialTextStream out(os);
    write(out);
    return os.str();
}

// Line numbers count from 1. The two ASSERT lines guard the indexed calls after them: if the depth
// or the parameter count is wrong, this helper returns early, but the calling test carries on.
void expectReadError(const vnbase::Exception& e, int lineNumber)
{
    ASSERT_EQ(e.getDepth(), 1);
    EXPECT_EQ(e.getMessage(0), "Error_reading_file");
    ASSERT_EQ(e.nParams(0), 1);
    EXPECT_EQ(e.getParamFirst(0, 0), "Line_number");
    EXPECT_EQ(e.getParamSecond(0, 0), std::to_string(lineNumber));
    EXPECT_EQ(e.getFile(0), "serialstream.cpp");
}

// A value is followed by one space, and a string is its length, a space, its characters and a
// space. The empty string therefore gives "0", the space after the length and the closing space,
// two spaces in a row. A comment ends in a line break instead, and an empty one leaves out the #
// as well.
TEST(TextStream, EveryOperationWritesItsToken)
{
    const int ints[] = {1, -2};
    const double doubles[] = {0.5, vnGetInf()};
    const struct {
        std::function<void(OSerialStream&)> write;
        std::string text;
    } cases[] = {
        {[](OSerialStream& o) { o.writeBool(true); }, "1 "},
        {[](OSerialStream& o) { o.writeBool(false); }, "0 "},
        {[](OSerialStream& o) { o.writeChar('x'); }, "x "},
        {[](OSerialStream& o) { o.writeUChar(0xE9); }, "\xE9 "},
        {[](OSerialStream& o) { o.writeInt(-12); }, "-12 "},
        {[](OSerialStream& o) { o.writeLongLong(-1234567890123LL); }, "-1234567890123 "},
        {[](OSerialStream& o) { o.writeUInt(4000000000u); }, "4000000000 "},
        {[](OSerialStream& o) { o.writeFloat(0.5f); }, "0.5 "},
        {[](OSerialStream& o) { o.writeDouble(0.1); }, "0.10000000000000001 "},
        {[](OSerialStream& o) { o.writeDouble(vnGetNaN()); }, "NAN "},
        {[](OSerialStream& o) { o.writeDouble(vnGetInf()); }, "INF "},
        {[](OSerialStream& o) { o.writeDouble(-vnGetInf()); }, "-INF "},
        {[&](OSerialStream& o) { o.writeIntArray(ints, 2); }, "1 -2 "},
        {[&](OSerialStream& o) { o.writeDoubleArray(doubles, 2); }, "0.5 INF "},
        {[](OSerialStream& o) { o.writeString("a b"); }, "3 a b "},
        {[](OSerialStream& o) { o.writeByteString("#\n"); }, "2 #\n "},
        {[](OSerialStream& o) { o.writeString(""); }, "0  "},
        {[](OSerialStream& o) { o.writeComment(""); }, "\n"},
        {[](OSerialStream& o) { o.writeComment("class"); }, "# class\n"},
        {[](OSerialStream& o) {
             // The comment follows the space that ended the 3 and closes the line, so 4 starts a
             // new one.
             o.writeInt(3);
             o.writeComment("count");
             o.writeInt(4);
         },
         "3 # count\n4 "},
    };
    for (const auto& c : cases) EXPECT_EQ(textstreamWritten(c.write), c.text);
}

TEST(TextStream, ValuesReadBackExactly)
{
    // Strings are read by length, so blanks, line breaks and a leading # inside them must come
    // back as data and not be skipped as separators or comments.
    const std::string strings[] = {"a b", "", "x\r\ny", "# not a comment"};
    // Includes the largest finite double, the smallest subnormal and negative zero, the values
    // most easily lost in a text conversion.
    const double doubles[] = {0.1, -1e-300, 1.7976931348623157e308, 5e-324, -0.0};
    std::stringstream file;
    file.precision(17);
    OSerialTextStream out(file);
    out.writeBool(true);
    out.writeChar('z');
    out.writeUChar('~');
    out.writeInt(std::numeric_limits<int>::min());
    out.writeLongLong(std::numeric_limits<long long>::max());
    out.writeUInt(4000000000u);
    out.writeFloat(-0.1f);
    // Nothing reads this comment explicitly: the first readDouble has to skip it to reach its
    // token.
    out.writeComment("doubles");
    for (double d : doubles) out.writeDouble(d);
    for (const auto& s : strings) out.writeString(s);

    ISerialTextStream in(file);
    bool b = false;
    char c = 0;
    unsigned char uc = 0;
    int i = 0;
    long long ll = 0;
    unsigned int u = 0;
    float f = 0;
    in.readBool(b);
    in.readChar(c);
    in.readUChar(uc);
    in.readInt(i);
    in.readLongLong(ll);
    in.readUInt(u);
    in.readFloat(f);
    EXPECT_TRUE(b);
    EXPECT_EQ(c, 'z');
    EXPECT_EQ(uc, '~');
    EXPECT_EQ(i, std::numeric_limits<int>::min());
    EXPECT_EQ(ll, std::numeric_limits<long long>::max());
    EXPECT_EQ(u, 4000000000u);
    EXPECT_EQ(f, -0.1f);
    for (double expected : doubles) {
        // Starts at a value that is not in the list, so a read that leaves its argument untouched
        // is noticed.
        double d = 1;
        in.readDouble(d);
        EXPECT_EQ(d, expected);
        // -0.0 == 0.0 holds, so the comparison above cannot notice a lost sign.
        EXPECT_EQ(std::signbit(d), std::signbit(expected));
    }
    for (const auto& expected : strings) {
        // The old content must be replaced even when the string read is empty.
        std::string s = "old";
        in.readString(s);
        EXPECT_EQ(s, expected);
    }
}

// These are the upper-case spellings that writeDouble produces. Lower-case inf is refused, as the
// table of unparsable tokens shows.
TEST(TextStream, NonFiniteDoublesReadBack)
{
    std::stringstream file("NAN INF -INF ");
    ISerialTextStream in(file);
    double nan = 0;
    double inf = 0;
    double negInf = 0;
    in.readDouble(nan);
    in.readDouble(inf);
    in.readDouble(negInf);
    EXPECT_TRUE(std::isnan(nan));
    EXPECT_EQ(inf, std::numeric_limits<double>::infinity());
    EXPECT_EQ(negInf, -std::numeric_limits<double>::infinity());
}

TEST(TextStream, CommentsAndEveryLineEndAreSkippedAndCounted)
{
    std::stringstream file("# header\r\n 12 \r3\n\n# two\n#\n4 x \r\n");
    ISerialTextStream in(file);
    int value = 0;
    in.readInt(value);
    EXPECT_EQ(value, 12);
    in.readInt(value);
    EXPECT_EQ(value, 3);
    in.readInt(value);
    EXPECT_EQ(value, 4);
    // Six line breaks lie before x: \r\n, \r, \n, \n, \n, \n.
    expectReadError(thrownBy([&] { in.readInt(value); }), 7);
    // The end of the stream after the last line break.
    expectReadError(thrownBy([&] { in.readInt(value); }), 8);
}

TEST(TextStream, CommentLineThenCarriageReturnLineFeedCountsOneLine)
{
    std::stringstream file("# c\r\n 12 ");
    ISerialTextStream in(file);
    int value = 0;
    in.readInt(value);
    EXPECT_EQ(value, 12);
    expectReadError(thrownBy([&] { in.readInt(value); }), 2);
}

// The longest numeric start of a token is its value and the rest is dropped: 12abc gives 12, and
// the next read starts at 7 instead of failing on abc.
TEST(TextStream, TokensParseFromTheirStart)
{
    std::stringstream file("12abc 7#x ");
    ISerialTextStream in(file);
    int value = 0;
    in.readInt(value);
    EXPECT_EQ(value, 12);
    in.readInt(value);
    EXPECT_EQ(value, 7);
}

TEST(TextStream, UnparsableTokensThrowWithTheirLine)
{
    // The line is the one reached when the read gives up, not always the token's own. "x\n"
    // reports 2 because the line break that ends the token is already counted, and "4 a\nb"
    // reports 2 because the break lies inside the string, which has 3 of its 4 characters. "12"
    // fails although it is a number, since a token needs a separator after it.
    const struct {
        const char* text;
        std::function<void(ISerialStream&)> read;
        int line;
    } cases[] = {
        {"abc ", [](ISerialStream& s) { int v; s.readInt(v); }, 1},
        {"\n\nabc ", [](ISerialStream& s) { int v; s.readInt(v); }, 3},
        {"2 ", [](ISerialStream& s) { bool v; s.readBool(v); }, 1},
        {"-1 ", [](ISerialStream& s) { bool v; s.readBool(v); }, 1},
        {"99999999999 ", [](ISerialStream& s) { int v; s.readInt(v); }, 1},
        {"inf ", [](ISerialStream& s) { double v; s.readDouble(v); }, 1},
        {"x\n", [](ISerialStream& s) { long long v; s.readLongLong(v); }, 2},
        {"", [](ISerialStream& s) { char v; s.readChar(v); }, 1},
        {"12", [](ISerialStream& s) { int v; s.readInt(v); }, 1},
        {"5 abc", [](ISerialStream& s) { std::string v; s.readString(v); }, 1},
        {"4 a\nb", [](ISerialStream& s) { std::string v; s.readString(v); }, 2},
        {"x 12 ", [](ISerialStream& s) { std::string v; s.readString(v); }, 1},
    };
    for (const auto& c : cases) {
        std::stringstream file(c.text);
        ISerialTextStream in(file);
        expectReadError(thrownBy([&] { c.read(in); }), c.line);
    }
}

// Only doubles have a readable form for NaN and infinity. What writeFloat puts out for them is
// refused by readFloat, so such floats do not survive a round trip.
TEST(TextStream, FloatNonFiniteValuesDoNotReadBack)
{
    std::stringstream file;
    OSerialTextStream out(file);
    out.writeFloat(std::numeric_limits<float>::quiet_NaN());
    out.writeFloat(std::numeric_limits<float>::infinity());
    ISerialTextStream in(file);
    float value = 0;
    expectReadError(thrownBy([&] { in.readFloat(value); }), 1);
    expectReadError(thrownBy([&] { in.readFloat(value); }), 1);
}

// The reader skips whitespace between tokens and takes # as the start of a comment, so these
// characters could not be read back as a char. Writing them has to throw before anything reaches
// the stream.
TEST(TextStream, CharsTheReaderWouldSplitOrSkipFailToWrite)
{
    for (char c : {' ', '\t', '\n', '\v', '\f', '\r', '#'}) {
        std::stringstream file;
        OSerialTextStream out(file);
        const vnbase::Exception e = thrownBy([&] { out.writeChar(c); });
        EXPECT_EQ(e.getMessage(0), ERROR_WRITING_FILE) << static_cast<int>(c);
        EXPECT_EQ(thrownBy([&] { out.writeUChar(static_cast<unsigned char>(c)); }).getMessage(0), ERROR_WRITING_FILE);
        // Covers both failed calls above: neither the character nor its separator may have been
        // written.
        EXPECT_EQ(file.str(), "");
    }
    std::stringstream file;
    OSerialTextStream out(file);
    // A zero byte and a byte above 127 are ordinary characters here and must not be mistaken for
    // an end or a separator.
    for (char c : {'k', '\0', '\xE9'}) out.writeChar(c);
    ISerialTextStream in(file);
    for (char c : {'k', '\0', '\xE9'}) {
        char read = 0;
        in.readChar(read);
        EXPECT_EQ(read, c);
    }
}

// The length itself parses as an int, so this is not reported as a read error with a line number.
// It surfaces as the std::length_error that std::string throws for a size beyond its maximum.
TEST(TextStream, NegativeStringLengthFailsAsResizing)
{
    std::stringstream file("-1 ");
    ISerialTextStream in(file);
    std::string s;
    EXPECT_THROW(in.readString(s), std::length_error);
}

// No element count is stored in the text; the caller supplies it. Elements may be spread over
// lines with comments between them, as the second double is.
TEST(TextStream, ArraysReadElementByElement)
{
    std::stringstream file("1 2\n3 0.5 # c\n1.5 ");
    ISerialTextStream in(file);
    int ints[3] = {};
    double doubles[2] = {};
    in.readIntArray(ints, 3);
    in.readDoubleArray(doubles, 2);
    EXPECT_EQ(ints[2], 3);
    EXPECT_EQ(doubles[0], 0.5);
    EXPECT_EQ(doubles[1], 1.5);
}

// Serves its text a few characters at a time, so tokens straddle the ends of the get area.
class TextstreamTrickleBuffer : public std::streambuf {
public:
    // A step of at least 1 is required, since underflow must provide a character whenever it does
    // not report the end.
    TextstreamTrickleBuffer(std::string text, std::size_t step) : text_(std::move(text)), step_(step) {}

protected:
    // Called when the get area is used up. With 7 characters and a step of 3 it serves pieces of
    // 3, 3 and 1, then reports the end.
    int_type underflow() override
    {
        if (at_ >= text_.size()) return traits_type::eof();
        const std::size_t n = std::min(step_, text_.size() - at_);
        // The get area points straight into text_, so the string must not change while a stream
        // reads from this buffer.
        char* first = text_.data() + at_;
        setg(first, first, first + n);
        at_ += n;
        // The conversion keeps a byte of 0xFF distinct from eof.
        return traits_type::to_int_type(*first);
    }

private:
    std::string text_;
    std::size_t step_;
    // Index of the first character not yet handed to a get area.
    std::size_t at_ = 0;
};

// Every token reads as the stream extraction of the classic locale reads it, or fails where it fails.
template <typename T>
void expectReadsAsExtraction(const std::vector<std::string>& tokens, void (ISerialStream::*read)(T&))
{
    // The reference gets the bare token, as extraction accepts the end of the text after a number.
    // The tested stream gets a space appended because it requires a separator.
    for (const std::string& token : tokens) {
        std::istringstream reference(token);
        // Keeps a global locale with another decimal point or digit grouping from changing the
        // expected values.
        reference.imbue(std::locale::classic());
        T expected{};
        reference >> expected;
        // Step 1 forces a refill at each character, 3 cuts the longer tokens, and 1000 holds any
        // of the listed tokens in a single piece.
        for (std::size_t step : {std::size_t{1}, std::size_t{3}, std::size_t{1000}}) {
            TextstreamTrickleBuffer buffer(token + " ", step);
            std::istream source(&buffer);
            ISerialTextStream in(source);
            T value{};
            // Covers tokens that are no number as well as values out of range. Extraction stores a
            // limit value on overflow, but here only the failure has to match.
            if (reference.fail()) {
                EXPECT_EQ(thrownBy([&] { (in.*read)(value); }).getMessage(0), "Error_reading_file") << token;
            } else {
                (in.*read)(value);
                EXPECT_EQ(value, expected) << token << " in steps of " << step;
            }
        }
    }
}

TEST(TextStream, NumbersReadAsTheClassicExtractionReadsThem)
{
    // One list serves three types, so a token may be valid for one and not for another: 2147483648
    // is one too large for int but fits unsigned int, and 4294967296 fits only long long.
    const std::vector<std::string> integers{"0", "-0", "+5", "+-5", "--5", "-", "+", "007", "2147483647", "2147483648",
                                            "-2147483648", "-2147483649", "12abc", "0x1F", "1e3", "abc", "4294967295",
                                            "-1", "-4294967295", "4294967296", "9223372036854775807", "1.5"};
    expectReadsAsExtraction<int>(integers, &ISerialStream::readInt);
    expectReadsAsExtraction<unsigned int>(integers, &ISerialStream::readUInt);
    expectReadsAsExtraction<long long>(integers, &ISerialStream::readLongLong);
    // Without boolalpha, extraction reads a bool as a number and accepts just 0 and 1, so 01 and
    // 1x succeed while 2 and -1 fail.
    expectReadsAsExtraction<bool>({"0", "1", "2", "-1", "01", "+1", "1x", "x"}, &ISerialStream::readBool);
    const std::vector<std::string> reals{"0.10000000000000001", "-2.5", "+2.5", "+-2.5", ".5", "-.5", "5.", ".",
                                         "1e5", "1E-5", "1e", "1e+", "1ex", "1.5.3", "0x1p3", "inf", "-inf", "nan",
                                         "infinity", "1e400", "-1e400", "1e-400", "4.9406564584124654e-324",
                                         "1.7976931348623157e308", "12abc", "e5", "-", "+"};
    expectReadsAsExtraction<double>(reals, &ISerialStream::readDouble);
    expectReadsAsExtraction<float>(reals, &ISerialStream::readFloat);
}

TEST(TextStream, TokensAndStringsReadAcrossBufferEnds)
{
    std::ostringstream text;
    text.precision(17);
    {
        OSerialTextStream out(text);
        out.writeDouble(0.1);
        out.writeComment("a comment");
        out.writeString("two words\r\nand a line");
        out.writeInt(-123456);
        out.writeChar('z');
    }
    // With a step of 1 the \r and the \n inside the string arrive in different get areas and must
    // still count as one line break.
    for (std::size_t step : {std::size_t{1}, std::size_t{2}, std::size_t{5}}) {
        TextstreamTrickleBuffer buffer(text.str(), step);
        std::istream source(&buffer);
        ISerialTextStream in(source);
        double d = 0;
        std::string s;
        int i = 0;
        char c = 0;
        in.readDouble(d);
        in.readString(s);
        in.readInt(i);
        in.readChar(c);
        EXPECT_EQ(d, 0.1);
        EXPECT_EQ(s, "two words\r\nand a line");
        EXPECT_EQ(i, -123456);
        EXPECT_EQ(c, 'z');
        // Line breaks: the comment's and the one inside the string.
        expectReadError(thrownBy([&] { in.readChar(c); }), 3);
    }
}

// Collects its output through a put area of a few characters; takes at most limit characters.
class DripSink : public std::streambuf {
public:
    // The put area needs room for at least one character, because overflow stores one right after
    // emptying it. A limit of std::string::npos means no refusal.
    DripSink(std::size_t area, std::size_t limit) : area_(area, '\0'), limit_(limit)
    {
        setp(area_.data(), area_.data() + area);
    }
    std::string text()
    {
        // Fetches the characters still waiting in the put area. If that would pass the limit, the
        // result holds only what was taken before.
        sync();
        return text_;
    }

protected:
    // Called when the put area is full. It empties the area and then stores c in the fresh one; an
    // eof argument asks for the emptying alone, and not_eof reports that as success.
    int_type overflow(int_type c) override
    {
        if (sync() != 0) return traits_type::eof();
        if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
        *pptr() = traits_type::to_char_type(c);
        pbump(1);
        return c;
    }
    // Takes the pending characters as a whole or not at all: with 60 taken, 60 pending and a limit
    // of 100, none of the new ones is accepted. A refusal leaves text_ and the put area as they
    // were, so the text collected stays an unbroken start of the output.
    int sync() override
    {
        const auto n = static_cast<std::size_t>(pptr() - pbase());
        if (text_.size() + n > limit_) return -1;
        text_.append(pbase(), n);
        setp(area_.data(), area_.data() + area_.size());
        return 0;
    }

private:
    std::string area_;
    std::size_t limit_;
    std::string text_;
};

// The lengths of the numbers vary from round to round, so put area ends fall at different places
// within tokens. The 160 values take at least two characters each, well above the limit of 100
// used for the refusing sink.
void writeSample(OSerialStream& out)
{
    for (int i = 0; i < 40; ++i) {
        out.writeDouble(0.1 * i - 1e5);
        out.writeInt(-7 * i);
        out.writeFloat(0.25f * static_cast<float>(i));
        out.writeString("s t");
    }
}

// The text must not depend on the size of the put area. An area of 1 overflows at nearly every
// character, and one of 7 is shorter than many of the doubles.
TEST(TextStream, TokensWrittenAcrossPutAreaEnds)
{
    const std::string expected = textstreamWritten(writeSample);
    for (std::size_t area : {std::size_t{1}, std::size_t{7}, std::size_t{60}, std::size_t{1000}}) {
        DripSink sink(area, std::string::npos);
        std::ostream os(&sink);
        os.precision(17);
        OSerialTextStream out(os);
        writeSample(out);
        EXPECT_TRUE(os.good()) << area;
        EXPECT_EQ(sink.text(), expected) << area;
    }
}

// Writing does not throw when the buffer refuses characters; the owner finds out from the badbit.
TEST(TextStream, OutputRefusedByTheBufferMakesTheStreamBad)
{
    const std::string expected = textstreamWritten(writeSample);
    for (std::size_t area : {std::size_t{1}, std::size_t{60}}) {
        DripSink sink(area, 100);
        std::ostream os(&sink);
        os.precision(17);
        OSerialTextStream out(os);
        writeSample(out);
        EXPECT_TRUE(os.bad()) << area;
        const std::string text = sink.text();
        EXPECT_LE(text.size(), 100u);
        // How much arrives depends on the area size, so only a prefix is compared. A gap, or
        // output resumed after the refusal, would break the match.
        EXPECT_EQ(text, expected.substr(0, text.size())) << area;
    }
}

// On a stream that is already bad the writes neither throw nor clear the state, and they add no
// text.
TEST(TextStream, FailedOutputStreamIsLeftToItsOwner)
{
    std::ostringstream text;
    text.setstate(std::ios_base::badbit);
    OSerialTextStream out(text);
    out.writeInt(5);
    out.writeDouble(1.5);
    EXPECT_TRUE(text.bad());
    EXPECT_EQ(text.str(), "");
}

}  // namespace
