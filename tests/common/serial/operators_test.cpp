/*
 * Checks the stream operators for basic values, strings, vectors, arrays and images in both
 * directions. The writing tests run an operator on a binary memory stream and compare the bytes
 * with a Layout assembled by hand, which fixes the record format independently of the readers. The
 * reading tests go the other way: they feed Layout bytes to the input operators, including counts
 * and headers that must be refused. The round trip at the end joins both directions, once per
 * encoding, and depends on values being read in exactly the order they were written.
 */
#include "tqutil/serialstream.h"

#include "serialtestutil.h"
#include "thrown.h"
#include "tqutil/image.h"
#include "tqutil/nanutil.h"
#include "tqutil/ustring.h"
#include "tqutil/vnvec.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using vnutil::Image;
using vnvec::DVec2;
using vnvec::DVec3;

// Runs write against a fresh binary memory stream and returns the bytes that arrived, so a test
// can compare an operator's raw output with a Layout.
std::vector<char> operatorsWritten(const std::function<void(OSerialStream&)>& write)
{
    std::vector<char> bytes;
    OSerialBinaryMemoryStream out(bytes);
    write(out);
    return bytes;
}

// The length comes from the vector and not from a terminator, so a zero unit inside or at the end
// stays part of the string.
vnbase::UString units(const std::vector<unsigned short>& u)
{
    vnbase::UString s;
    s.assign(u.data(), u.size());
    return s;
}

std::shared_ptr<Image> image3x2()
{
    auto image = std::make_shared<Image>(3, 2, Image::ARGB, 96.5f, true);
    // The pixels differ from each other and have the top bit set, from 0x81020304 for k = 0 to
    // 0x860C1218 for k = 5. A swapped pixel shows up, and so does a reader that cannot take values
    // above the largest int.
    for (int k = 0; k < 6; ++k) image->getData()[k] = 0x01020304u * (k + 1) + 0x80000000u;
    return image;
}

// A string is stored as a count and one int per char, so the byte C3 becomes -61. The code units
// of a UString are unsigned and come out as 233 or 0xD83D. Its count is in units: a surrogate pair
// counts as 2.
TEST(SerialOperators, OutputLayouts)
{
    const struct {
        const char* name;
        std::function<void(OSerialStream&)> write;
        Layout layout;
    } cases[] = {
        {"char", [](OSerialStream& o) { o << 'a'; }, Layout().c('a')},
        {"uchar", [](OSerialStream& o) { o << static_cast<unsigned char>(250); }, Layout().c('\xFA')},
        {"bool", [](OSerialStream& o) { o << true; }, Layout().b(true)},
        {"int", [](OSerialStream& o) { o << -7; }, Layout().i(-7)},
        {"uint", [](OSerialStream& o) { o << 7u; }, Layout().u(7)},
        {"long long", [](OSerialStream& o) { o << -7LL; }, Layout().ll(-7)},
        {"float", [](OSerialStream& o) { o << 0.5f; }, Layout().f(0.5f)},
        {"double", [](OSerialStream& o) { o << 0.25; }, Layout().d(0.25)},
        {"complex", [](OSerialStream& o) { o << std::complex<double>(1.5, -2); }, Layout().d(1.5).d(-2)},
        {"DVec2", [](OSerialStream& o) { o << DVec2(1, 2); }, Layout().d(1).d(2)},
        {"DVec3", [](OSerialStream& o) { o << DVec3(1, 2, 3); }, Layout().d(1).d(2).d(3)},
        {"string", [](OSerialStream& o) { o << std::string("\xC3z"); }, Layout().i(2).i(-61).i('z')},
        {"UString", [](OSerialStream& o) { o << units({0x41, 0xE9}); }, Layout().i(2).i(65).i(233)},
        {"UString pair", [](OSerialStream& o) { o << units({0xD83D, 0xDE00}); }, Layout().i(2).i(0xD83D).i(0xDE00)},
        {"empty ints", [](OSerialStream& o) { o << std::vector<int>(); }, Layout().u(0)},
        {"ints", [](OSerialStream& o) { o << std::vector<int>{3, -1}; }, Layout().u(2).i(3).i(-1)},
        {"doubles", [](OSerialStream& o) { o << std::vector<double>{0.5}; }, Layout().u(1).d(0.5)},
        {"floats", [](OSerialStream& o) { o << std::vector<float>{0.5f, 2}; }, Layout().u(2).f(0.5f).f(2)},
        {"no image", [](OSerialStream& o) { o << std::shared_ptr<Image>(); }, Layout().b(false)},
    };
    // The case name is added to the message because the loop continues after a mismatch and byte
    // vectors alone would not tell which operator failed.
    for (const auto& c : cases) EXPECT_EQ(operatorsWritten(c.write), c.layout.bytes()) << c.name;
}

// The leading bool tells a reader whether an image follows. Format, resolution, width and height
// come next, then the pixels as unsigned ints.
TEST(SerialOperators, ImageRecordHoldsHeaderAndOneIntPerPixel)
{
    const auto image = image3x2();
    Layout layout;
    layout.b(true).i(Image::ARGB).f(96.5f).i(3).i(2);
    for (int k = 0; k < 6; ++k) layout.u(image->getData()[k]);
    EXPECT_EQ(operatorsWritten([&](OSerialStream& o) { o << image; }), layout.bytes());
}

// Rows are 3 pixels apart in memory but the picture is 2 wide, so the two 99s are padding. Copying
// six values in one run would put them into the record; the expected pixels are 1, 2, 3, 4.
TEST(SerialOperators, PaddedImageViewWritesItsPictureOnly)
{
    std::uint32_t pixels[] = {1, 2, 99, 3, 4, 99};
    auto view = std::make_shared<Image>(2, 2, Image::RGBA, 72.0f, false, pixels, 3);
    Layout layout;
    layout.b(true).i(Image::RGBA).f(72).i(2).i(2).u(1).u(2).u(3).u(4);
    EXPECT_EQ(operatorsWritten([&](OSerialStream& o) { o << view; }), layout.bytes());
}

TEST(SerialOperators, ContainerReadersTakeCountThenElements)
{
    // The records stand back to back without separators. A reader that takes one element too many
    // or too few therefore spoils the containers after it as well.
    const std::vector<char> bytes = Layout()
                                        .i(2).d(1).d(2).d(3).d(4)                 // DVec2 points
                                        .i(1).d(5).d(6).d(7)                      // DVec3 points
                                        .i(3).b(true).b(false).b(true)            // bools
                                        .i(2).f(1.5f).f(-1)                       // floats
                                        .i(0)                                     // empty ints
                                        .bytes();
    ISerialBinaryMemoryStream in(bytes);
    std::vector<DVec2> points2;
    std::vector<DVec3> points3;
    std::vector<bool> bools;
    std::vector<float> floats;
    // Starts filled so that the count of 0 has to clear old elements.
    std::vector<int> ints = {9, 9};
    in >> points2 >> points3 >> bools >> floats >> ints;
    EXPECT_EQ(points2, (std::vector<DVec2>{{1, 2}, {3, 4}}));
    EXPECT_EQ(points3, (std::vector<DVec3>{{5, 6, 7}}));
    EXPECT_EQ(bools, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(floats, (std::vector<float>{1.5f, -1}));
    EXPECT_TRUE(ints.empty());
}

TEST(SerialOperators, EmptyIntVectorReadsNoArray)
{
    const std::vector<char> bytes = Layout().i(0).bytes();
    RecordingInput in(bytes);
    std::vector<int> ints;
    in >> ints;
    // One read of four bytes is the count; a further entry would mean that the reader also asked
    // for an array of no elements.
    EXPECT_EQ(in.sizes, (std::vector<unsigned long>{4}));
}

// Reading an equal count must reuse the allocation, so a pointer obtained from data() before the
// read still points at the elements afterwards.
TEST(SerialOperators, ArraysTakeTheirCountAndKeepUnchangedStorage)
{
    // Four arrays in a row: {1, 2} and {3, 4} fit the existing size of 2, the third is empty, and
    // the last is one complex number stored as real part 5 and imaginary part -6.
    const std::vector<char> bytes = Layout().i(2).d(1).d(2).i(2).d(3).d(4).i(0).i(1).d(5).d(-6).bytes();
    ISerialBinaryMemoryStream in(bytes);
    Array<double, 1> values(2);
    const double* storage = values.data();
    in >> values;
    EXPECT_EQ(values.data(), storage);
    EXPECT_EQ(values[1], 2);
    in >> values;
    EXPECT_EQ(values[0], 3);
    in >> values;
    EXPECT_EQ(values.numel(), 0u);
    Array<std::complex<double>, 1> complexValues;
    in >> complexValues;
    // Stops here on a wrong count, because the next line indexes element 0.
    ASSERT_EQ(complexValues.numel(), 1u);
    EXPECT_EQ(complexValues[0], std::complex<double>(5, -6));
}

// The outcome for a count of -1 depends on the container: vectors throw length_error, arrays throw
// bad_alloc and end up with no elements, and a UString becomes empty without an exception.
TEST(SerialOperators, NegativeCountsFailAsTheContainersDo)
{
    const std::vector<char> bytes = Layout().i(-1).bytes();
    // Each attempt consumes the count, so every block needs a stream that starts again at the
    // first byte.
    const auto fresh = [&] { return ISerialBinaryMemoryStream(bytes); };
    {
        auto in = fresh();
        std::vector<int> v;
        EXPECT_THROW(in >> v, std::length_error);
    }
    {
        auto in = fresh();
        std::vector<bool> v;
        EXPECT_THROW(in >> v, std::length_error);
    }
    {
        auto in = fresh();
        Array<double, 1> a(3);
        EXPECT_THROW(in >> a, std::bad_alloc);
        EXPECT_EQ(a.numel(), 0u);
    }
    {
        auto in = fresh();
        Array<std::complex<double>, 1> a(3);
        EXPECT_THROW(in >> a, std::bad_alloc);
        EXPECT_EQ(a.numel(), 0u);
    }
    {
        auto in = fresh();
        vnbase::UString s("old");
        in >> s;
        EXPECT_EQ(s.getCodeUnitCount(), 0u);
    }
}

TEST(SerialOperators, NoImageRecordEmptiesThePointer)
{
    const std::vector<char> bytes = Layout().b(false).bytes();
    ISerialBinaryMemoryStream in(bytes);
    // Starts with a real image; a null pointer afterwards can then only come from the read.
    auto image = image3x2();
    in >> image;
    EXPECT_EQ(image, nullptr);
}

TEST(SerialOperators, ImageRecordWithAnInvalidHeaderIsRefused)
{
    // The first header has a format of 3 with an otherwise plausible 1 by 1 picture, the second a
    // width of -1.
    const Layout headers[] = {Layout().b(true).i(3).f(72).i(1).i(1).i(0), Layout().b(true).i(0).f(72).i(-1).i(2)};
    for (const auto& header : headers) {
        ISerialBinaryMemoryStream in(header.bytes());
        std::shared_ptr<Image> image;
        EXPECT_EQ(thrownBy([&] { in >> image; }).getMessage(0), "Error_reading_file");
    }
}

// The pixels a header announces must follow before the image is sized (here 2 GiB).
TEST(SerialOperators, ImageRecordAnnouncingMissingPixelsIsRefusedBeforeSizing)
{
    // 16384 * 32767 pixels of 4 bytes are 2147418112 bytes, just under 2 GiB, so the size still
    // fits a signed 32-bit int and a plain overflow check would let it pass. Only two pixels
    // follow.
    const Layout header = Layout().b(true).i(Image::RGBA).f(72).i(16384).i(32767).i(1).i(2);
    ISerialBinaryMemoryStream binary(header.bytes());
    std::istringstream text("1 0 72 16384 32767 1 2");
    ISerialTextStream fromText(text);
    const struct {
        ISerialStream& in;
        const char* key;
    } cases[] = {{binary, END_OF_FILE_REACHED}, {fromText, "Error_reading_file"}};
    // The two encodings notice the shortage differently, hence a key per stream. In both cases the
    // pointer must stay null.
    for (const auto& c : cases) {
        std::shared_ptr<Image> image;
        EXPECT_EQ(thrownBy([&] { c.in >> image; }).getMessage(0), c.key);
        EXPECT_EQ(image, nullptr);
    }
}

// Each case names its encoding: "binary" or "text".
class RoundTrip : public testing::TestWithParam<std::string> {
protected:
    // Any parameter other than "binary" selects the text encoding.
    static std::unique_ptr<Encoding> makeEncoding()
    {
        if (GetParam() == "binary") return std::make_unique<BinaryEncoding>();
        return std::make_unique<TextEncoding>();
    }
};

TEST_P(RoundTrip, EveryValueKindComesBack)
{
    const auto encoding = makeEncoding();
    // Blank, # and newline also occur as separators and comment marks in the text format, and the
    // last two bytes are negative where char is signed. The string must survive all of them.
    const std::string text = "with blank, # sign\nand \xC3\xA9";
    const auto unicode = units({0x41, 0xD83D, 0xDE00, 0xFFFF, 0});
    // Values that a text format loses easily: NaN, both infinities, negative zero and a subnormal
    // number.
    const std::vector<double> doubles = {0.1, vnGetNaN(), vnGetInf(), -vnGetInf(), -0.0, 1e-310};
    const std::vector<int> ints = {std::numeric_limits<int>::min(), 0, std::numeric_limits<int>::max()};
    const std::vector<float> floats = {0.1f, -3.4e38f};
    const auto image = image3x2();

    // The closing 42 is a sentinel. If any reader before it takes too much or too little, last
    // does not come back as 42.
    encoding->out() << 'q' << static_cast<unsigned char>(200) << false << -5 << 4000000000u << (1LL << 40) << 0.3f
                    << 1.0 / 3 << std::complex<double>(-1, 0.5) << DVec2(0.1, 0.2) << DVec3(-1, -2, -3) << text
                    << unicode << ints << doubles << floats << image << std::shared_ptr<Image>() << 42;

    ISerialStream& in = encoding->in();
    char c;
    unsigned char uc;
    bool b;
    int i;
    unsigned int u;
    long long ll;
    float f;
    double d;
    std::complex<double> z;
    DVec2 p2;
    DVec3 p3;
    std::string s;
    vnbase::UString us;
    std::vector<int> ints2;
    std::vector<double> doubles2;
    std::vector<float> floats2;
    std::shared_ptr<Image> image2;
    // Holds an image beforehand so that the null record has something to replace.
    std::shared_ptr<Image> noImage = image3x2();
    int last;
    in >> c >> uc >> b >> i >> u >> ll >> f >> d >> z >> p2 >> p3 >> s >> us >> ints2 >> doubles2 >> floats2 >> image2 >>
        noImage >> last;
    SCOPED_TRACE(encoding->name());
    EXPECT_EQ(c, 'q');
    EXPECT_EQ(uc, 200);
    EXPECT_FALSE(b);
    EXPECT_EQ(i, -5);
    EXPECT_EQ(u, 4000000000u);
    EXPECT_EQ(ll, 1LL << 40);
    EXPECT_EQ(f, 0.3f);
    EXPECT_EQ(d, 1.0 / 3);
    EXPECT_EQ(z, std::complex<double>(-1, 0.5));
    EXPECT_EQ(p2, DVec2(0.1, 0.2));
    EXPECT_EQ(p3, DVec3(-1, -2, -3));
    EXPECT_EQ(s, text);
    ASSERT_EQ(us.getCodeUnitCount(), unicode.getCodeUnitCount());
    for (unsigned long k = 0; k < us.getCodeUnitCount(); ++k) EXPECT_EQ(us[k], unicode[k]);
    EXPECT_EQ(ints2, ints);
    ASSERT_EQ(doubles2.size(), doubles.size());
    // NaN is unequal to itself and needs its own branch. Since -0.0 equals 0.0, the sign bit is
    // compared separately.
    for (std::size_t k = 0; k < doubles.size(); ++k) {
        if (std::isnan(doubles[k]))
            EXPECT_TRUE(std::isnan(doubles2[k]));
        else
            EXPECT_EQ(doubles2[k], doubles[k]);
        EXPECT_EQ(std::signbit(doubles2[k]), std::signbit(doubles[k]));
    }
    EXPECT_EQ(floats2, floats);
    ASSERT_NE(image2, nullptr);
    EXPECT_EQ(image2->getFormat(), Image::ARGB);
    EXPECT_EQ(image2->getResolution(), 96.5f);
    EXPECT_EQ(image2->getWidth(), 3);
    EXPECT_EQ(image2->getHeight(), 2);
    // The record has no field for the row orientation, so the image read back reports false.
    EXPECT_FALSE(image2->isBottomUp());
    EXPECT_EQ(std::vector<std::uint32_t>(image2->getData(), image2->getData() + 6),
              std::vector<std::uint32_t>(image->getData(), image->getData() + 6));
    EXPECT_EQ(noImage, nullptr);
    EXPECT_EQ(last, 42);
}

// The parameter itself becomes the test name suffix, so it must be unique and consist of
// characters the test framework accepts in names.
INSTANTIATE_TEST_SUITE_P(Encodings, RoundTrip, testing::Values("binary", "text"),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
