/*
 * Pins down the bytes that the binary serial streams write and read, over a memory target as well
 * as over a standard stream. Expected bytes are spelled out by hand or built with Layout, so a
 * mistake shared by writer and reader still shows up. The memory tests look at the target vector
 * while the stream is alive, whereas the buffered file tests end a scope or call flush first,
 * because bytes wait in the stream's own buffer until then. Small recording, trickling and
 * refusing stream buffers expose how the data is split, and failed reads are caught by thrownBy
 * and checked by expectEndOfFile.
 */
#include "tqutil/serialstream.h"

#include "serialtestutil.h"
#include "thrown.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

// Collects what one write produces in a fresh target. The target is copied while the stream still
// exists, so a memory stream has to deliver its bytes without a flush. Unsigned bytes let the
// tables say 0xFE without a narrowing conversion.
Bytes binarystreamWritten(const std::function<void(OSerialStream&)>& write)
{
    std::vector<char> target;
    OSerialBinaryMemoryStream out(target);
    write(out);
    return Bytes(target.begin(), target.end());
}

std::vector<char> chars(const Bytes& bytes) { return std::vector<char>(bytes.begin(), bytes.end()); }

// The parameter is the size the failed read asked for, as text, not the number of bytes that were
// left. An ASSERT failure returns from this helper alone; the calling test goes on.
void expectEndOfFile(const vnbase::Exception& e, const std::string& blockSize)
{
    ASSERT_EQ(e.getDepth(), 1);
    EXPECT_EQ(e.getMessage(0), "End_of_file_reached");
    ASSERT_EQ(e.nParams(0), 1);
    EXPECT_EQ(e.getParamFirst(0, 0), "File_block_size");
    EXPECT_EQ(e.getParamSecond(0, 0), blockSize);
    EXPECT_EQ(e.getFile(0), "serialstream.cpp");
}

// One row of the layout table: the write to run and the exact bytes it must leave. The name is
// printed on a mismatch, since the callable says nothing about itself.
struct LayoutCase {
    const char* name;
    std::function<void(OSerialStream&)> write;
    Bytes bytes;
};

// The rows fix the format itself. For example 1.0 is 0x3FF0000000000000, so F0 3F come last, and
// writeString stores the length as an int and then an int per character. The char 0xC3 is -61 when
// signed and widens to C3 FF FF FF, while writeByteString keeps one byte per character.
TEST(BinaryStream, EveryOperationWritesItsLittleEndianBytes)
{
    const int ints[] = {1, -1};
    const float floats[] = {1.0f};
    const double doubles[] = {1.0, -2.0};
    // The array rows capture by reference, so the arrays above have to outlive this table.
    const std::vector<LayoutCase> cases = {
        {"int -2", [](OSerialStream& o) { o.writeInt(-2); }, {0xFE, 0xFF, 0xFF, 0xFF}},
        {"double 1", [](OSerialStream& o) { o.writeDouble(1.0); }, {0, 0, 0, 0, 0, 0, 0xF0, 0x3F}},
        {"bool true", [](OSerialStream& o) { o.writeBool(true); }, {0x01}},
        {"bool false", [](OSerialStream& o) { o.writeBool(false); }, {0x00}},
        {"char", [](OSerialStream& o) { o.writeChar('\xC3'); }, {0xC3}},
        {"uchar", [](OSerialStream& o) { o.writeUChar(200); }, {200}},
        {"uint max", [](OSerialStream& o) { o.writeUInt(0xFFFFFFFFu); }, {0xFF, 0xFF, 0xFF, 0xFF}},
        {"long long", [](OSerialStream& o) { o.writeLongLong(-2); }, {0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
        {"float 1", [](OSerialStream& o) { o.writeFloat(1.0f); }, {0, 0, 0x80, 0x3F}},
        {"comment", [](OSerialStream& o) { o.writeComment("class"); }, {}},
        {"int array", [&](OSerialStream& o) { o.writeIntArray(ints, 2); }, {1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}},
        {"float array", [&](OSerialStream& o) { o.writeFloatArray(floats, 1); }, {0, 0, 0x80, 0x3F}},
        {"double array",
         [&](OSerialStream& o) { o.writeDoubleArray(doubles, 2); },
         {0, 0, 0, 0, 0, 0, 0xF0, 0x3F, 0, 0, 0, 0, 0, 0, 0, 0xC0}},
        {"string", [](OSerialStream& o) { o.writeString("ab"); }, {2, 0, 0, 0, 0x61, 0, 0, 0, 0x62, 0, 0, 0}},
        {"string sign-extends", [](OSerialStream& o) { o.writeString("\xC3"); }, {1, 0, 0, 0, 0xC3, 0xFF, 0xFF, 0xFF}},
        {"byte string", [](OSerialStream& o) { o.writeByteString("ab"); }, {2, 0, 0, 0, 0x61, 0x62}},
        {"empty string", [](OSerialStream& o) { o.writeString(""); }, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) EXPECT_EQ(binarystreamWritten(c.write), c.bytes) << c.name;
}

// The stream appends behind what the vector already holds; clearing it on construction would lose
// the 'x'.
TEST(BinaryStream, MemoryTargetKeepsEarlierContent)
{
    std::vector<char> target = {'x'};
    OSerialBinaryMemoryStream out(target);
    out.writeInt(1);
    EXPECT_EQ(target, (std::vector<char>{'x', 1, 0, 0, 0}));
}

// A scalar named and through its operator, whether the target's capacity has room for it or not,
// behind earlier content.
template <typename T>
void expectAppendedAtAnyRoom(T value, void (OSerialStream::*write)(T))
{
    // The expected bytes come from the value's own memory, so they are in the byte order of the
    // machine running the test.
    std::vector<char> expected = {'a', 'b', 'c'};
    char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    expected.insert(expected.end(), bytes, bytes + sizeof(T));
    // No room, one byte short, an exact fit and one to spare: 0, 3, 4 and 5 for an int. For
    // one-byte types the first two are both 0.
    for (const std::size_t room : {std::size_t{0}, sizeof(T) - 1, sizeof(T), sizeof(T) + 1})
    for (const bool named : {false, true}) {
        SCOPED_TRACE("room " + std::to_string(room) + (named ? ", named" : ", operator"));
        std::vector<char> target = {'a', 'b'};
        OSerialBinaryMemoryStream out(target);
        out.writeBytes(reinterpret_cast<const unsigned char*>("c"), 1);  // the stream now appends in place
        // The standard lets shrink_to_fit do nothing and lets reserve give more than asked, so the
        // ASSERT below confirms the room before the case counts.
        target.shrink_to_fit();
        target.reserve(target.size() + room);
        ASSERT_EQ(target.capacity() - target.size(), room);
        // Both branches of the conditional need one type. The named method returns void, so the
        // operator's result is cast to void.
        named ? (out.*write)(value) : void(out << value);
        EXPECT_EQ(target, expected);
    }
}

// T is deduced from the value and from the method pointer, and the two must agree. That is why the
// literals carry suffixes: a plain 7 for writeUInt would not compile.
TEST(BinaryStream, MemoryTargetTakesValuesAtAnyRoomLeft)
{
    expectAppendedAtAnyRoom(true, &OSerialStream::writeBool);
    expectAppendedAtAnyRoom('q', &OSerialStream::writeChar);
    expectAppendedAtAnyRoom(-5, &OSerialStream::writeInt);
    expectAppendedAtAnyRoom(7u, &OSerialStream::writeUInt);
    expectAppendedAtAnyRoom(-9LL, &OSerialStream::writeLongLong);
    expectAppendedAtAnyRoom(0.5f, &OSerialStream::writeFloat);
    expectAppendedAtAnyRoom(-0.1, &OSerialStream::writeDouble);
}

// Nothing in the stream names the type of a value, so the reads have to repeat the order of the
// writes exactly.
TEST(BinaryStream, ValuesReadBackAsWritten)
{
    // Every byte value once, including 0 and those from 0x80 up. A zero must not end the string,
    // and the widened form must narrow back to the same char.
    const std::string allBytes = [] {
        std::string s;
        for (int c = 0; c < 256; ++c) s += static_cast<char>(c);
        return s;
    }();
    std::vector<char> buffer;
    OSerialBinaryMemoryStream out(buffer);
    out.writeBool(true);
    out.writeChar('z');
    out.writeUChar(255);
    out.writeInt(-123456789);
    out.writeLongLong(-1234567890123456789LL);
    out.writeUInt(4000000000u);
    out.writeFloat(-0.25f);
    out.writeDouble(0.1);
    out.writeString(allBytes);
    out.writeByteString(allBytes);

    ISerialBinaryMemoryStream in(buffer);
    bool b = false;
    char c = 0;
    unsigned char uc = 0;
    int i = 0;
    long long ll = 0;
    unsigned int u = 0;
    float f = 0;
    double d = 0;
    std::string s;
    std::string bs;
    in.readBool(b);
    in.readChar(c);
    in.readUChar(uc);
    in.readInt(i);
    in.readLongLong(ll);
    in.readUInt(u);
    in.readFloat(f);
    in.readDouble(d);
    in.readString(s);
    in.readByteString(bs);
    EXPECT_TRUE(b);
    EXPECT_EQ(c, 'z');
    EXPECT_EQ(uc, 255);
    EXPECT_EQ(i, -123456789);
    EXPECT_EQ(ll, -1234567890123456789LL);
    EXPECT_EQ(u, 4000000000u);
    EXPECT_EQ(f, -0.25f);
    EXPECT_EQ(d, 0.1);
    EXPECT_EQ(s, allBytes);
    EXPECT_EQ(bs, allBytes);
    // One more char has to fail, which proves that the reads above used up the whole buffer.
    expectEndOfFile(thrownBy([&] { in.readChar(c); }), "1");
}

// The first read goes through readBytes, the later ones take the lent bytes.
TEST(BinaryStream, AnyNonZeroByteReadsAsTrue)
{
    const std::vector<char> source = {2, 0, 5};
    ISerialBinaryMemoryStream in(source);
    bool first = false;
    // Starts as true so that the zero byte has to change it; the other two start as false for the
    // same reason.
    bool second = true;
    bool third = false;
    in.readBool(first);
    in.readBool(second);
    in.readBool(third);
    EXPECT_TRUE(first);
    EXPECT_FALSE(second);
    EXPECT_TRUE(third);
}

// The int needs 4 bytes and 3 are left. The failed read must take none of them, so the three can
// still be fetched afterwards.
TEST(BinaryStream, ShortMemoryReadThrowsAndKeepsPosition)
{
    const std::vector<char> source = {7, 8, 9};
    ISerialBinaryMemoryStream in(source);
    int value = 0;
    expectEndOfFile(thrownBy([&] { in.readInt(value); }), "4");
    char rest[3];
    in.readBytes(rest, 3);
    EXPECT_EQ(std::string(rest, 3), "\x07\x08\x09");
    in.readBytes(nullptr, 0);  // nothing asked at the end is no failure
    expectEndOfFile(thrownBy([&] { in.readBytes(rest, 1); }), "1");
}

// Four 0xFF bytes are the length -1. As an unsigned size that is beyond what a std::string can
// hold, so std::length_error comes out instead of the end-of-file exception.
TEST(BinaryStream, StringOfNegativeLengthFailsAsResizing)
{
    const std::vector<char> source = chars({0xFF, 0xFF, 0xFF, 0xFF});
    ISerialBinaryMemoryStream in(source);
    std::string s;
    EXPECT_THROW(in.readString(s), std::length_error);
}

TEST(BinaryStream, TruncatedStringThrowsEndOfFile)
{
    // The length says 2 characters, but just one widened character follows it.
    const std::vector<char> source = chars({2, 0, 0, 0, 0x61, 0, 0, 0});
    ISerialBinaryMemoryStream in(source);
    std::string s;
    expectEndOfFile(thrownBy([&] { in.readString(s); }), "8");  // one chunk of both ints
}

// The block sizes are part of what is checked, not only the values that come back.
TEST(BinaryStream, LongStringsAndArraysMoveInBlocks)
{
    const std::string text(250, 'q');
    const std::vector<int> ints(1000, 5);
    std::vector<char> buffer;
    OSerialBinaryMemoryStream out(buffer);
    out.writeString(text);
    out.writeIntArray(ints.data(), ints.size());
    out.writeString("");

    RecordingInput in(buffer);
    std::string s;
    std::vector<int> back(ints.size());
    // Starts non-empty, so reading a string of length 0 has to clear it.
    std::string empty = "x";
    in.readString(s);
    in.readIntArray(back.data(), static_cast<int>(back.size()));
    in.readString(empty);
    EXPECT_EQ(s, text);
    EXPECT_EQ(back, ints);
    EXPECT_EQ(empty, "");
    // The length takes 4 bytes, then 250 characters widen to 1000 bytes, read 100 characters at a
    // time as 400, 400 and 200. The 1000 ints come in a single read of 4000. The empty string
    // costs its length and no read for a body.
    EXPECT_EQ(in.sizes, (std::vector<unsigned long>{4, 400, 400, 200, 4000, 4}));
}

// A string behind other bytes: on a memory stream's first write and then at the end of its target,
// on a file stream's first write, in place in its buffer and with too little room left there.
TEST(BinaryStream, StringsAreTheSameBytesOnEveryPath)
{
    // Four characters, so 4 + 16 = 20 bytes when written. The one above 0x7F shows whether each
    // path widens the sign in the same way.
    const std::string text = "a\xC3 #";
    const std::vector<unsigned char> filler(1010, 0x5A);
    // With 1010 bytes waiting, the string would bring the file stream to 1030, more than the 1023
    // it holds back, so it cannot be placed whole in the buffer.
    for (const std::size_t before : {std::size_t{0}, std::size_t{1}, std::size_t{1010}}) {
        SCOPED_TRACE(before);
        std::vector<char> expected(filler.begin(), filler.begin() + static_cast<std::ptrdiff_t>(before));
        const std::vector<char> string = Layout().s(text).bytes();
        expected.insert(expected.end(), string.begin(), string.end());

        std::vector<char> target;
        OSerialBinaryMemoryStream memory(target);
        if (before > 0)
            memory.writeBytes(filler.data(), before);
        memory.writeString(text);
        EXPECT_EQ(target, expected) << "memory";

        std::ostringstream file;
        {
            // Leaving this scope destroys the stream and sends out its waiting bytes; file.str()
            // would be short if read earlier.
            OSerialBinaryFileStream buffered(file, true);
            if (before > 0)
                buffered.writeBytes(filler.data(), before);
            buffered.writeString(text);
        }
        EXPECT_EQ(file.str(), std::string(expected.begin(), expected.end())) << "file";
    }
}

// Records the size of every write that reaches the standard stream.
class RecordingBuffer : public std::stringbuf {
public:
    std::vector<std::streamsize> writes;

protected:
    // A block write on std::ostream ends up here, so each entry is one transfer from the serial
    // stream. The data is passed on, which keeps str() usable for checking the content.
    std::streamsize xsputn(const char* s, std::streamsize n) override
    {
        writes.push_back(n);
        return std::stringbuf::xsputn(s, n);
    }
};

// 1000 + 23 = 1023 bytes may wait; one more would make 1024, and that forces the waiting ones out.
TEST(BinaryFileStream, BufferedWritesReachTheStreamBelowTheBufferSize)
{
    RecordingBuffer sink;
    std::ostream os(&sink);
    const std::vector<unsigned char> bytes(1024, 0xAB);
    {
        OSerialBinaryFileStream out(os, true);
        out.writeBytes(bytes.data(), 1000);
        out.writeBytes(bytes.data(), 23);
        EXPECT_TRUE(sink.writes.empty());
        out.writeBytes(bytes.data(), 1);
        // The byte that did not fit follows in a write of its own instead of being kept. The
        // buffer is empty again, and the next 10 bytes wait until the stream is destroyed.
        EXPECT_EQ(sink.writes, (std::vector<std::streamsize>{1023, 1}));
        out.writeBytes(bytes.data(), 10);
        EXPECT_EQ(sink.writes.size(), 2u);
    }
    EXPECT_EQ(sink.writes, (std::vector<std::streamsize>{1023, 1, 10}));
    EXPECT_EQ(sink.str(), std::string(1034, '\xAB'));
}

// Without buffering a value reaches the sink in the same call, so its 4 bytes are visible with no
// flush.
TEST(BinaryFileStream, UnbufferedAndFlushedWritesGoStraightThrough)
{
    RecordingBuffer sink;
    std::ostream os(&sink);
    OSerialBinaryFileStream plain(os, false);
    plain.writeInt(1);
    EXPECT_EQ(sink.writes, (std::vector<std::streamsize>{4}));

    OSerialBinaryFileStream buffered(os, true);
    buffered.writeInt(2);
    buffered.flush();
    // With nothing waiting, a flush must not pass on an empty write; it would appear as a further
    // entry in the list.
    buffered.flush();
    EXPECT_EQ(sink.writes, (std::vector<std::streamsize>{4, 4}));
    // The length is given because the text contains zero bytes, at which a plain literal would
    // end.
    EXPECT_EQ(sink.str(), std::string("\x01\0\0\0\x02\0\0\0", 8));
}

TEST(BinaryFileStream, ReadsBackAndReportsTheEnd)
{
    std::stringstream file;
    {
        // The scope ends before the reading starts, because the buffered bytes reach the file only
        // then.
        OSerialBinaryFileStream out(file, true);
        out.writeDouble(2.5);
        out.writeString("abc");
    }
    ISerialBinaryFileStream in(file);
    double d = 0;
    std::string s;
    in.readDouble(d);
    in.readString(s);
    EXPECT_EQ(d, 2.5);
    EXPECT_EQ(s, "abc");
    // Asking for zero bytes at the end of the file succeeds, as it does for the memory stream.
    in.readBytes(nullptr, 0);
    int value;
    expectEndOfFile(thrownBy([&] { in.readInt(value); }), "4");
}

// The four bytes would be enough for an int, so the failure can come only from the bad state set
// beforehand. It must be told apart from the end of the file: another message, and no block size
// attached.
TEST(BinaryFileStream, FailedStreamReportsAReadError)
{
    std::stringstream file("abcd");
    file.setstate(std::ios_base::badbit);
    ISerialBinaryFileStream in(file);
    int value;
    const vnbase::Exception e = thrownBy([&] { in.readInt(value); });
    ASSERT_EQ(e.getDepth(), 1);
    EXPECT_EQ(e.getMessage(0), "Error_reading_file");
    EXPECT_EQ(e.nParams(0), 0);
}

// The operators and the named methods alike.
TEST(BinaryFileStream, ValuesKeepTheBufferRule)
{
    for (const bool named : {false, true}) {
        SCOPED_TRACE(named ? "named methods" : "operators");
        // The runtime flag picks operator or method, and the type picks the method at compile
        // time. The last branch takes whatever is not int, double or bool, which here is char.
        const auto put = [named](OSerialBinaryFileStream& out, auto value) {
            if (!named)
                out << value;
            else if constexpr (std::is_same_v<decltype(value), int>)
                out.writeInt(value);
            else if constexpr (std::is_same_v<decltype(value), double>)
                out.writeDouble(value);
            else if constexpr (std::is_same_v<decltype(value), bool>)
                out.writeBool(value);
            else
                out.writeChar(value);
        };
        RecordingBuffer sink;
        std::ostream os(&sink);
        Layout expected;
        {
            OSerialBinaryFileStream out(os, true);
            // 255 ints are 1020 bytes, the most whole ints that stay below 1024.
            for (int i = 0; i < 255; ++i) {
                put(out, i);
                expected.i(i);
            }
            EXPECT_TRUE(sink.writes.empty());
            put(out, -1);  // would make 1024 bytes: the 1020 waiting go first, then these 4
            EXPECT_EQ(sink.writes, (std::vector<std::streamsize>{1020, 4}));
            put(out, 2.5);
            put(out, true);
            put(out, 'c');
            out.writeBytes(reinterpret_cast<const unsigned char*>("xy"), 2);
            EXPECT_EQ(sink.writes.size(), 2u);
        }
        expected.i(-1).d(2.5).b(true).c('c').c('x').c('y');
        // The double, the bool, the char and the two raw bytes make 8 + 1 + 1 + 2 = 12. They leave
        // together when the stream is destroyed, so raw bytes and values share one buffer.
        EXPECT_EQ(sink.writes, (std::vector<std::streamsize>{1020, 4, 12}));
        EXPECT_EQ(sink.str(), std::string(expected.bytes().begin(), expected.bytes().end()));
    }
}

// Serves its bytes a few at a time, so values straddle the ends of the get area.
class BinarystreamTrickleBuffer : public std::streambuf {
public:
    // The step must be at least 1; with 0 the get area would stay empty and reading would never
    // advance.
    BinarystreamTrickleBuffer(std::vector<char> bytes, std::size_t step) : bytes_(std::move(bytes)), step_(step) {}

protected:
    // Called once the get area is used up, so at_ is then the index of the next byte to serve.
    int_type underflow() override
    {
        if (at_ >= bytes_.size()) return traits_type::eof();
        const std::size_t n = std::min(step_, bytes_.size() - at_);
        setg(bytes_.data() + at_, bytes_.data() + at_, bytes_.data() + at_ + n);
        at_ += n;
        // The first new byte is returned but not consumed. Going through to_int_type matters
        // because the bytes of -7 include 0xFF, which as a plain signed char would look like the
        // end of the stream.
        return traits_type::to_int_type(bytes_[at_ - n]);
    }

private:
    // The get area points into this vector, so it must not be changed or moved once reading has
    // begun.
    std::vector<char> bytes_;
    std::size_t step_;
    std::size_t at_ = 0;
};

TEST(BinaryFileStream, ValuesSplitAcrossTheStreamBufferReadWhole)
{
    // 38 bytes in all. With a step of 5 the double at offset 4 comes in three pieces: byte 4,
    // bytes 5 to 9, and bytes 10 and 11. With 4096 nothing is split.
    const std::vector<char> bytes = Layout().i(-7).d(0.1).b(true).ll(1LL << 40).f(1.5f).s("ab").c('z').bytes();
    for (const bool named : {false, true})
    for (std::size_t step : {std::size_t{1}, std::size_t{3}, std::size_t{5}, std::size_t{4096}}) {
        SCOPED_TRACE(step);
        SCOPED_TRACE(named ? "named methods" : "operators");
        BinarystreamTrickleBuffer buffer(bytes, step);
        std::istream source(&buffer);
        ISerialBinaryFileStream in(source);
        int i = 0;
        double d = 0;
        bool b = false;
        long long ll = 0;
        float f = 0;
        std::string s;
        char c = 0;
        if (named) {
            in.readInt(i);
            in.readDouble(d);
            in.readBool(b);
            in.readLongLong(ll);
            in.readFloat(f);
            in.readString(s);
            in.readChar(c);
        } else {
            in >> i >> d >> b >> ll >> f >> s >> c;
        }
        EXPECT_EQ(i, -7);
        EXPECT_EQ(d, 0.1);
        EXPECT_TRUE(b);
        EXPECT_EQ(ll, 1LL << 40);
        EXPECT_EQ(f, 1.5f);
        EXPECT_EQ(s, "ab");
        EXPECT_EQ(c, 'z');
        expectEndOfFile(thrownBy([&] { in >> i; }), "4");
    }
}

TEST(BinaryStream, EndOfDataInsideAValue)
{
    // After the int 3 bytes remain, too few for a double or another int. On the memory stream each
    // failed attempt must leave them in place, by operator or by name, so they can be read at the
    // end.
    const std::vector<char> bytes = Layout().i(1).c('a').c('b').c('c').bytes();
    ISerialBinaryMemoryStream memory(bytes);
    int value = 0;
    memory >> value;
    double d = 0;
    expectEndOfFile(thrownBy([&] { memory >> d; }), "8");
    expectEndOfFile(thrownBy([&] { memory.readDouble(d); }), "8");
    expectEndOfFile(thrownBy([&] { memory >> value; }), "4");
    char rest[3];
    memory.readBytes(rest, 3);
    EXPECT_EQ(std::string(rest, 3), "abc");

    for (const bool named : {false, true}) {
        // Two bytes at a time, so even the int that succeeds is put together from two get areas.
        BinarystreamTrickleBuffer buffer(bytes, 2);
        std::istream source(&buffer);
        ISerialBinaryFileStream file(source);
        named ? file.readInt(value) : void(file >> value);
        EXPECT_EQ(value, 1);
        expectEndOfFile(thrownBy([&] { named ? file.readDouble(d) : void(file >> d); }), "8");
    }
}

// Derived streams see every value through their overrides.
TEST(BinaryStream, OverridesSeeEveryOperatorValue)
{
    // If the operators wrote straight into the target, an overriding class would miss values. The
    // count is 2 because the double is not an int.
    std::vector<char> target;
    CountingOutput out(target);
    out << 1 << 2.0 << 3;
    EXPECT_EQ(out.ints, 2);
    EXPECT_EQ(target, Layout().i(1).d(2.0).i(3).bytes());

    RecordingInput in(target);
    int i = 0;
    double d = 0;
    in >> i >> d >> i;
    // Each value shows up as a request of its own size. A value taken directly from the source
    // would be absent here.
    EXPECT_EQ(in.sizes, (std::vector<unsigned long>{4, 8, 4}));

    std::stringstream file(std::string(target.begin(), target.end()));
    RecordingReads<ISerialBinaryFileStream> fileIn(file);
    fileIn >> i >> d >> i;
    EXPECT_EQ(fileIn.sizes, (std::vector<unsigned long>{4, 8, 4}));
}

// Values taken in place move the standard stream on by exactly their bytes: what the owner
// reads after the serial stream, and the sizes checked against, start behind them.
TEST(BinaryFileStream, StandardStreamResumesBehindTheValuesTaken)
{
    // 25 bytes: the first int and the double end at 12, which leaves 13, and the second pair of
    // ints ends at 20.
    const std::vector<char> bytes = Layout().i(1).d(2.5).i(3).i(4).i(5).c('x').bytes();
    std::stringstream file(std::string(bytes.begin(), bytes.end()));
    {
        ISerialBinaryFileStream in(file);
        int i = 0;
        double d = 0;
        in >> i >> d;
        EXPECT_EQ(d, 2.5);
        // Exactly the three ints are left before the last byte.
        EXPECT_TRUE(in.checkAvailable(13, 1));
        expectEndOfFile(thrownBy([&] { in.checkAvailable(14, 1); }), "14");
        in >> i >> i;
        EXPECT_EQ(i, 4);
    }
    EXPECT_EQ(file.tellg(), std::streampos(20));
    // The next byte is the lowest one of the int 5, so the standard stream stands at that value's
    // start and has not been read ahead.
    EXPECT_EQ(file.get(), 5);

    ISerialBinaryMemoryStream memory(bytes);
    int i = 0;
    double d = 0;
    memory >> i >> d;
    EXPECT_TRUE(memory.checkAvailable(13, 1));
    expectEndOfFile(thrownBy([&] { memory.checkAvailable(14, 1); }), "14");
}

TEST(BinaryFileStream, FailedWriteIsLeftInTheStreamState)
{
    // Accepts nothing, neither blocks nor single characters, like a full disk.
    class FullBuffer : public std::streambuf {
    protected:
        std::streamsize xsputn(const char*, std::streamsize) override { return 0; }
        int_type overflow(int_type) override { return traits_type::eof(); }
    };
    FullBuffer full;
    std::ostream os(&full);
    {
        OSerialBinaryFileStream out(os, true);
        out << 1 << 2.5;
        // The 12 waiting bytes are refused here. No exception may escape from the flush or from
        // the destructor that follows; the failure is seen only in the state of os.
        out.flush();
    }
    EXPECT_TRUE(os.bad());
    // The bad state belongs to the std::ostream and not to its buffer, so a second one over the
    // same buffer starts out good.
    std::ostream plain(&full);
    OSerialBinaryFileStream unbuffered(plain, false);
    unbuffered << 7;
    EXPECT_TRUE(plain.bad());
}

}  // namespace
