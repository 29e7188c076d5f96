/*
 * Runs vnpost::Animator on small PPM frames written to a temporary directory and inspects what it
 * leaves on disk or in the call recorder. The AVI tests check which frames are refused, that a
 * refused run leaves the target alone, and that the sizes inside the file agree with its real
 * length. One test has ffprobe read the title back, so the encoding is judged by other software.
 * The Flash test reads the recorded calls instead of an output file.
 */
#include "tqpost/animator.h"

#include "recordingtempdir.h"
#include "thrown.h"

#include "stubkit/recorder.h"
#include "tqutil/exception.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

class AnimatorStandIn : public RecordingTempDirTest {
protected:
    // A frame file of width × height pixels, all of one byte value, by its wide name.
    std::wstring frame(const std::string& name, int width, int height, char value = 'x') const
    {
        // A pixel takes three bytes, so a 5 by 3 frame has 45 bytes after its header.
        write(name, "P6 " + std::to_string(width) + " " + std::to_string(height) + " 255\n" +
                        std::string(3 * static_cast<std::size_t>(width * height), value));
        return wide(name);
    }
    // Widens byte by byte, which keeps the characters of plain ASCII names only.
    std::wstring wide(const std::string& name) const { return widePath(std::wstring(name.begin(), name.end())); }

    std::string read(const std::string& name) const
    {
        std::ifstream in(file(name), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
};

// Reads four bytes with the lowest first, as RIFF stores its sizes: 30 00 00 00 in hex gives 48.
// The cast to unsigned char keeps a byte of 0x80 or more from being sign-extended over the bytes
// already shifted in.
std::uint32_t u32At(const std::string& bytes, std::size_t at)
{
    std::uint32_t value = 0;
    for (int k = 3; k >= 0; --k) value = value << 8 | static_cast<unsigned char>(bytes[at + k]);
    return value;
}

void expectInvalidFrame(const vnbase::Exception& e, const std::string& file)
{
    ASSERT_EQ(e.getMessages().size(), 1u);
    EXPECT_EQ(e.getMessage(0), "Invalid_movie_frame");
    EXPECT_EQ(e.getParams()[0], (vnbase::Exception::Params{{"File", file}}));
}

}  // namespace

TEST_F(AnimatorStandIn, AFrameThatIsNoBinaryPpmOfItsAnnouncedSizeIsRefusedAndTheTargetKept)
{
    // Twelve bytes are just what a 2 by 2 frame needs, so the cases below differ from a good frame
    // in the header or in the number of bytes that follow it.
    const std::string pixels(12, 'p');
    // The large sizes probe the arithmetic as well as the length check: 2147483648 does not fit an
    // int, three times 2147483647 squared does not fit a signed 64-bit number, and 100000 by
    // 100000 needs 3e10 bytes, more than 32 bits can count.
    const std::vector<std::string> refused = {
        "",
        "P5\n2 2\n255\n" + pixels,
        "P6\n2 2\n65535\n" + pixels + pixels,
        "P6\n2 2\n15\n" + pixels,
        "P6\n0 2\n255\n",
        "P6\n2 -2\n255\n" + pixels,
        "P6\n2 2\n255\n" + pixels.substr(1),
        "P6\n2 2\n255" + pixels,
        "P6\n2\n",
        "P6\n2147483648 1\n255\n" + pixels,
        "P6\n2147483647 2147483647\n255\n" + pixels,
        "P6\n100000 100000\n255\n" + pixels,
        "P6\n1000 1000\n255\n" + pixels,
    };
    // The old content shows whether a refused run touched the target; it has to survive until a
    // good frame is given.
    write("movie.avi", "kept");
    vnpost::Animator animator;
    for (const std::string& content : refused) {
        write("bad.ppm", content);
        expectInvalidFrame(thrownBy([&] {
                               animator.createCompressedAVI({wide("bad.ppm")}, 5, wide("movie.avi"), L"t", nullptr);
                           }),
                           file("bad.ppm").string());
        EXPECT_EQ(read("movie.avi"), "kept") << content;
    }
    // Comments may stand between the header fields, and the single white space after 255 may be a
    // tab.
    write("commented.ppm", "P6 # size\n2 # wide\n2\n#depth\n255\t" + pixels);
    animator.createCompressedAVI({wide("commented.ppm")}, 5, wide("movie.avi"), L"t", nullptr);
    EXPECT_NE(read("movie.avi"), "kept");
}

TEST_F(AnimatorStandIn, TheMovieIsRefusedForNoFramesALowRateOrAFrameOfAnotherSize)
{
    vnpost::Animator animator;
    const std::wstring first = frame("first.ppm", 4, 2);
    const std::wstring other = frame("other.ppm", 2, 4);
    const std::wstring movie = wide("movie.avi");
    // Without frames there is no file to blame, so the File parameter is empty; a rate of 0 is
    // reported against the first frame.
    expectInvalidFrame(thrownBy([&] { animator.createCompressedAVI({}, 5, movie, L"t", nullptr); }), "");
    expectInvalidFrame(thrownBy([&] { animator.createCompressedAVI({first}, 0, movie, L"t", nullptr); }),
                       file("first.ppm").string());
    expectInvalidFrame(thrownBy([&] { animator.createCompressedAVI({first, first, other}, 5, movie, L"t", nullptr); }),
                       file("other.ppm").string());
    EXPECT_FALSE(std::filesystem::exists(file("movie.avi")));
    // The two entries are the frames themselves, so the refused runs left no partial movie beside
    // them.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(file("")), {}), 2);
}

TEST_F(AnimatorStandIn, TheRiffSizesMatchTheFileWithPaddedRowsAndAnOddTitle)
{
    vnpost::Animator animator;
    const std::wstring a = frame("a.ppm", 5, 3, 'a');
    const std::wstring b = frame("b.ppm", 5, 3, 'b');
    animator.createCompressedAVI({a, b, a}, 7, wide("movie.avi"), L"odd", nullptr);
    const std::string avi = read("movie.avi");
    ASSERT_GT(avi.size(), 12u);
    EXPECT_EQ(avi.substr(0, 4), "RIFF");
    // A RIFF size leaves out its own eight bytes of tag and size.
    EXPECT_EQ(u32At(avi, 4), avi.size() - 8);
    EXPECT_EQ(avi.substr(8, 4), "AVI ");
    // Three frames of three rows of 16 bytes (15 and a pad byte), each behind its chunk header.
    const std::size_t movi = avi.find("movi");
    const std::size_t index = avi.find("idx1");
    ASSERT_NE(movi, std::string::npos);
    ASSERT_NE(index, std::string::npos);
    EXPECT_EQ(index - movi - 4, 3 * (8 + 48u));
    // The list size stands just before "movi" and counts that tag too: 4 + 3 * 56 = 172.
    EXPECT_EQ(u32At(avi, movi - 4), 4 + 3 * (8 + 48u));
    // Hex 30 is 48, the padded frame size. The explicit length of 4 is needed because the literal
    // holds zero bytes, at which a plain conversion would stop.
    EXPECT_EQ(avi.substr(movi + 4, 8), std::string("00db") + std::string("\x30\0\0\0", 4));
    // The index is the last chunk: 8 header bytes and 16 for each of the three frames.
    EXPECT_EQ(avi.size(), index + 8 + 3 * 16);
    // The title is stored with its terminating zero, so "odd" takes 4 bytes, an even number that
    // needs no pad byte.
    EXPECT_EQ(avi.substr(avi.find("INAM"), 12), std::string("INAM\4\0\0\0odd\0", 12));
}

TEST_F(AnimatorStandIn, TitlesBeyondTheBasicPlaneReachAnIndependentReaderAsTheirCharacters)
{
    vnpost::Animator animator;
    const std::wstring a = frame("a.ppm", 4, 2);
    struct Case {
        // Holds UTF-16 units. One literal below is split before its b, because b is a hex digit
        // and would otherwise be read as part of the escape.
        std::wstring title;
        // The UTF-8 text expected back; a lone surrogate comes out as U+FFFD.
        std::string shown;
    };
    // As the bridge hands Java's UTF-16 units on: a rocket and a musical clef as surrogate pairs,
    // lone surrogates at the end and in the middle.
    const Case cases[] = {
        {L"D\u00fcse \xD83D\xDE80 \xD834\xDD1E", "D\u00fcse \U0001F680 \U0001D11E"},
        {L"a\xDE80" L"b\xD83D", "a\uFFFDb\uFFFD"},
        {L"plain", "plain"},
    };
    for (const Case& c : cases) {
        animator.createCompressedAVI({a}, 5, wide("movie.avi"), c.title, nullptr);
        // std::system returns only a status, so the output goes through a file. The test needs
        // ffprobe on the path and fails without it.
        const std::string command = "ffprobe -v error -show_entries format_tags=title -of default=nw=1:nk=1 '" +
                                    file("movie.avi").string() + "' > '" + file("title.txt").string() + "'";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        std::string shown = read("title.txt");
        if (!shown.empty() && shown.back() == '\n')
            shown.pop_back();
        EXPECT_EQ(shown, c.shown);
    }
}

TEST_F(AnimatorStandIn, TheFlashWriterRecordsTheLengthAndCrcOfEachFrameAndRefusesAMissingOne)
{
    // These nine digits are the usual check input for CRC-32, with the result 3421780262, hex
    // CBF43926. The empty file covers length 0 and CRC 0.
    write("digits", "123456789");
    write("empty", "");
    vnpost::Animator animator;
    const std::string token = tqstub::detail::pointerToken(&animator);
    const std::string digits = file("digits").string();
    const std::string empty = file("empty").string();
    tqstub::clear();
    animator.createFlash({digits, empty}, 1, 2, 3, 4, 5, "m.swf", nullptr);
    EXPECT_EQ(tqstub::calls(),
              (std::vector<std::string>{
                  "vnpost::Animator::createFlash(" + token + ", [2: \"" + digits + "\" \"" + empty +
                      "\"], 1, 2, 3, 4, 5, \"m.swf\", null)",
                  "vnpost::Animator::readFlashFrame(" + token + ", \"" + digits + "\", 9, 3421780262)",
                  "vnpost::Animator::readFlashFrame(" + token + ", \"" + empty + "\", 0, 0)"}));
    const std::string missing = file("missing").string();
    expectInvalidFrame(thrownBy([&] { animator.createFlash({digits, missing, empty}, 1, 2, 3, 4, 5, "", nullptr); }),
                       missing);
    // Three lines from the first run and two from this one: the call itself and the frame read
    // before the missing file. The frame after it is not reached.
    EXPECT_EQ(tqstub::calls().size(), 5u);
}
