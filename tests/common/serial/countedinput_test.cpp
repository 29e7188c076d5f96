/*
 * Gives readers a count that the data behind it cannot satisfy and checks how each one fails, then
 * checks that large counts which do fit read back whole. A reader is a lambda that runs one read
 * on an ISerialStream. The binary test puts INT_MAX behind the fields a reader expects first and
 * sends the same bytes through memory, a seekable file stream and an unseekable buffer. The text
 * test does it with decimal text, and the last test pins the outcome of a negative count per
 * target type.
 */
#include "serialtestutil.h"
#include "thrown.h"
#include "tqutil/freedemupdatedata.h"
#include "tqutil/freedraweditgenericrep.h"
#include "tqutil/serialstream.h"
#include "tqutil/ustring.h"
#include "tqutil/vnvec.h"

#include <gtest/gtest.h>

#include <climits>
#include <complex>
#include <functional>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

namespace {

using vnvec::DVec2;
using vnvec::DVec3;

// A stream buffer over bytes that cannot seek, as a pipe or the Java loader: its size is unknown.
class UnseekableBuffer : public std::streambuf {
public:
    // The get area points into bytes_, which the buffer owns, so the pointers live as long as it
    // does. Neither the seek functions nor underflow is overridden: the std::streambuf defaults
    // make every seek fail, and the end of the vector is the end of the data.
    explicit UnseekableBuffer(std::vector<char> bytes) : bytes_(std::move(bytes))
    {
        setg(bytes_.data(), bytes_.data(), bytes_.data() + bytes_.size());
    }

private:
    std::vector<char> bytes_;
};

// Each reader given a count far beyond the data that follows.
struct CountedReader {
    const char* name;
    std::function<void(ISerialStream&)> read;
    // The binary bytes in front of the huge count (the record's leading fields).
    Layout prefix;
};

// For readers whose first item is the count itself.
const Layout noPrefix;

// Each lambda reads into a fresh local, so only the exception leaves it. The update record
// prefixes open with the header 0, 1, 1 (version, revision, kind) and hold no class id, because
// deserializeRaw is called directly and not through the polymorphic reader.
std::vector<CountedReader> countedReaders()
{
    return {
        {"ints", [](ISerialStream& in) { std::vector<int> v; in >> v; }, noPrefix},
        {"doubles", [](ISerialStream& in) { std::vector<double> v; in >> v; }, noPrefix},
        {"floats", [](ISerialStream& in) { std::vector<float> v; in >> v; }, noPrefix},
        {"bools", [](ISerialStream& in) { std::vector<bool> v; in >> v; }, noPrefix},
        {"DVec2s", [](ISerialStream& in) { std::vector<DVec2> v; in >> v; }, noPrefix},
        {"DVec3s", [](ISerialStream& in) { std::vector<DVec3> v; in >> v; }, noPrefix},
        {"string", [](ISerialStream& in) { std::string v; in >> v; }, noPrefix},
        {"byte string", [](ISerialStream& in) { std::string v; in.readByteString(v); }, noPrefix},
        {"UString", [](ISerialStream& in) { vnbase::UString v; in >> v; }, noPrefix},
        {"Array", [](ISerialStream& in) { Array<double, 1> v; in >> v; }, noPrefix},
        {"complex Array", [](ISerialStream& in) { Array<std::complex<double>, 1> v; in >> v; }, noPrefix},
        {"generic rep edges", [](ISerialStream& in) { vnutil::FreeDrawEditGenericRep r; r.deserializeRaw(in); },
         Layout().i(0).u(0)},
        {"update record reps",
         [](ISerialStream& in) { FreeDEMUpdateData r(0); r.deserializeRaw(in); },
         Layout().i(0).i(1).i(1).i(0).i(0).i(1).i(7)},
        {"update record properties",
         [](ISerialStream& in) { FreeDEMUpdateData r(0); r.deserializeRaw(in); },
         Layout().i(0).i(1).i(1).i(0).i(1).i(7)},
    };
}

// The prefix, the count INT_MAX and four more bytes.
std::vector<char> hugeCount(const Layout& prefix)
{
    // The int after the count leaves some data to read: one element for the int reader, but less
    // than one for the double reader, whose elements take eight bytes.
    Layout layout = prefix;
    layout.i(INT_MAX).i(1);
    return layout.bytes();
}

TEST(CountedInput, BinaryCountsBeyondTheDataFailAtTheEndOfData)
{
    for (const auto& reader : countedReaders()) {
        SCOPED_TRACE(reader.name);
        const std::vector<char> bytes = hugeCount(reader.prefix);
        ISerialBinaryMemoryStream memory(bytes);
        // The readers change nothing outside themselves, so one reader can run on all three
        // sources. The key must be the same for each.
        EXPECT_EQ(thrownBy([&] { reader.read(memory); }).getMessage(0), END_OF_FILE_REACHED);

        std::stringstream file(std::string(bytes.begin(), bytes.end()));
        ISerialBinaryFileStream fileStream(file);
        EXPECT_EQ(thrownBy([&] { reader.read(fileStream); }).getMessage(0), END_OF_FILE_REACHED);

        // Without a known size the container grows with the data and meets its end.
        UnseekableBuffer buffer(bytes);
        std::istream pipe(&buffer);
        ISerialBinaryFileStream pipeStream(pipe);
        EXPECT_EQ(thrownBy([&] { reader.read(pipeStream); }).getMessage(0), END_OF_FILE_REACHED);
    }
}

TEST(CountedInput, TextCountsBeyondTheDataFailWhereTheDataEnds)
{
    const std::function<void(ISerialStream&)> readers[] = {
        [](ISerialStream& in) { std::vector<int> v; in >> v; },
        [](ISerialStream& in) { std::vector<DVec2> v; in >> v; },
        [](ISerialStream& in) { std::string v; in >> v; },
        [](ISerialStream& in) { vnbase::UString v; in >> v; },
    };
    for (const auto& read : readers) {
        // 2147483647 is INT_MAX, and only three tokens follow it. The stream is made anew for each
        // reader because a failed read leaves it used up.
        std::stringstream text("2147483647 1\n2\n3 ");
        ISerialTextStream in(text);
        const vnbase::Exception e = thrownBy([&] { read(in); });
        EXPECT_EQ(e.getMessage(0), "Error_reading_file");
        // The exception names the last token of the text, whichever reader ran.
        EXPECT_EQ(e.getParamSecond(0, 0), "3");
    }
}

TEST(CountedInput, CountsThatFitReadBackThroughEveryStream)
{
    // More elements than one growth step of a stream of unknown size.
    std::vector<double> doubles(300000);
    // Multiples of 0.5 are exact in binary, so the vectors can be compared with ==; the last
    // element is 149999.5.
    for (std::size_t i = 0; i < doubles.size(); ++i) doubles[i] = 0.5 * static_cast<double>(i);
    const std::string text(1500000, 'q');
    std::vector<char> bytes;
    {
        OSerialBinaryMemoryStream out(bytes);
        out << doubles << text;
    }
    std::stringstream file(std::string(bytes.begin(), bytes.end()));
    UnseekableBuffer buffer(bytes);
    std::istream pipe(&buffer);
    ISerialBinaryMemoryStream memoryStream(bytes);
    ISerialBinaryFileStream fileStream(file);
    ISerialBinaryFileStream pipeStream(pipe);
    for (ISerialStream* in : {static_cast<ISerialStream*>(&memoryStream), static_cast<ISerialStream*>(&fileStream),
                              static_cast<ISerialStream*>(&pipeStream)}) {
        // Both targets start with old content, so a read that appended instead of replacing would
        // fail the comparison. Reading the text straight after the doubles also shows that the
        // first read took exactly its own bytes.
        std::vector<double> readDoubles{1.0};
        std::string readText = "old";
        *in >> readDoubles >> readText;
        EXPECT_EQ(readDoubles, doubles);
        EXPECT_EQ(readText, text);
    }
}

TEST(CountedInput, NegativeCountsFailAsBefore)
{
    // The same bytes, -2 and then 0, go to four readers, each through its own stream because a
    // read moves the position. The outcome depends on the target: std::length_error for vector and
    // string, std::bad_alloc for Array.
    const std::vector<char> bytes = Layout().i(-2).i(0).bytes();
    ISerialBinaryMemoryStream ints(bytes);
    std::vector<int> v;
    EXPECT_THROW(ints >> v, std::length_error);
    ISerialBinaryMemoryStream chars(bytes);
    std::string s;
    EXPECT_THROW(chars >> s, std::length_error);
    ISerialBinaryMemoryStream array(bytes);
    Array<double, 1> a;
    EXPECT_THROW(array >> a, std::bad_alloc);
    ISerialBinaryMemoryStream units(bytes);
    vnbase::UString u;
    // No exception is expected here: the negative count yields an empty string.
    units >> u;
    EXPECT_EQ(u.getCodeUnitCount(), 0u);
}

}  // namespace
