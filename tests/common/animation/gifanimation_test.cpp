// Animated GIF files from frame files, through the real image library.
#include "tempdir.h"
#include "thrown.h"
#include "tqutil/gifanimationwriter.h"
#include "tqutil/image.h"
#include "tqutil/imagereader.h"
#include "tqutil/imagewriter.h"
#include "tqutil/magickcore.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using vnutil::GifAnimationWriter;
using vnutil::Image;

// What a GIF file holds, read block by block: the number of image descriptors and the delay of
// each graphic control extension. Empty when the file is no GIF.
struct GifContents {
    int images = 0;
    // One entry per graphic control extension, in file order, in hundredths of a second as GIF
    // stores them.
    std::vector<int> delays;
};

// Walks the block structure without decoding pixels, so the check does not depend on the image
// library that wrote the file. A file cut short gives what was counted up to that point, while an
// unknown block discards everything.
GifContents readGif(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    const std::vector<unsigned char> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    GifContents gif;
    // 13 bytes are the 6-byte signature with version plus the 7-byte screen descriptor; below that
    // b[10] could not be read.
    if (b.size() < 13 || std::string(b.begin(), b.begin() + 3) != "GIF")
        return {};
    std::size_t at = 13;
    // The top bit says that a global colour table follows, and the low three bits give its size.
    // For a value of 1 that is 3 << 2 = 12 bytes, or four RGB colours.
    if (b[10] & 0x80)
        at += 3u << ((b[10] & 7) + 1);
    // Block data is a chain of pieces, each led by its length, closed by a zero length. The bytes
    // 02 AA BB 00 move the position by 3 and then by 1 past the terminator.
    const auto skipSubBlocks = [&] {
        while (at < b.size() && b[at] != 0)
            at += b[at] + 1u;
        ++at;
    };
    // 0x3B is the trailer that ends a GIF.
    while (at < b.size() && b[at] != 0x3B) {
        if (b[at] == 0x21 && at + 1 < b.size()) {
            // The delay is stored low byte first: 0x32 0x00 reads as 50. Other extensions are
            // skipped without a record.
            if (b[at + 1] == 0xF9 && at + 5 < b.size())
                gif.delays.push_back(b[at + 4] | (b[at + 5] << 8));
            // Steps over the introducer and the label; the length byte that follows is then taken
            // as the first sub-block.
            at += 2;
            skipSubBlocks();
        } else if (b[at] == 0x2C && at + 10 < b.size()) {
            ++gif.images;
            // The last byte of the 10-byte image descriptor, which tells whether the image brings
            // its own colour table, sized by the same rule as the global one.
            const unsigned char packed = b[at + 9];
            at += 10;
            if (packed & 0x80)
                at += 3u << ((packed & 7) + 1);
            ++at;  // the code size
            skipSubBlocks();
        } else {
            return {};
        }
    }
    return gif;
}

class GifAnimation : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        // The frames are saved through this library, so a failed load ends the test here and not
        // at the first frame.
        ASSERT_TRUE(vnbase::loadGraphicsMagick("tqutil-tests"));
    }

    // A 4 x 3 frame of one colour.
    std::string frame(const std::string& name, std::uint32_t rgba) const
    {
        Image image(4, 3, Image::RGBA, 72, false);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 4; ++x)
                image.setPixel(x, y, Image::RGBA, static_cast<int>(rgba));
        const std::string path = file(name).string();
        EXPECT_TRUE(vnutil::saveImage(image, path, false));
        return path;
    }

    std::vector<std::string> threeFrames() const
    {
        // Opaque red, green and blue in RGBA order, so the three frames differ from each other.
        return {frame("a.png", 0xFF0000FFu), frame("b.png", 0x00FF00FFu), frame("c.png", 0x0000FFFFu)};
    }
};

TEST(GifAnimationWriter, NothingToWriteIsFalseWithoutTheLibrary)
{
    // Each half spoils one input: no frames with a good name, then one frame with an empty name.
    // No fixture is used, so the test itself loads no library.
    const std::vector<std::string> none;
    EXPECT_FALSE(GifAnimationWriter(none).writeToFile("anim.gif"));
    const std::vector<std::string> one = {"a.png"};
    EXPECT_FALSE(GifAnimationWriter(one).writeToFile(""));
}

TEST(GifAnimationWriter, OnlyPositiveDelaysAreTaken)
{
    const std::vector<std::string> none;
    GifAnimationWriter writer(none);
    // One writer serves all four steps, so the state carries over: 0 and -5 leave the initial 50,
    // 10 is taken, and -1 then leaves 10 and not 50.
    for (const auto& [delay, kept] : {std::pair{0, 50}, {-5, 50}, {10, 10}, {-1, 10}}) {
        writer.setDelay(delay);
        EXPECT_EQ(writer.getDelay(), kept) << delay;
    }
}

TEST_F(GifAnimation, FramesGoIntoOneFileWithTheirDelay)
{
    const std::vector<std::string> frames = threeFrames();
    GifAnimationWriter writer(frames);
    const std::string path = file("anim.gif").string();
    ASSERT_TRUE(writer.writeToFile(path));
    GifContents gif = readGif(path);
    EXPECT_EQ(gif.images, 3);
    // No delay was set, so each frame carries the writer's initial 50.
    EXPECT_EQ(gif.delays, (std::vector<int>{50, 50, 50}));

    writer.setDelay(10);
    writer.setLabel("other");
    // Writing to the same path replaces the file; appending would show six images below.
    ASSERT_TRUE(writer.writeToFile(path));
    gif = readGif(path);
    EXPECT_EQ(gif.images, 3);
    EXPECT_EQ(gif.delays, (std::vector<int>{10, 10, 10}));
}

// The reader decodes every frame and releases them all (the leak check sees the rest).
TEST_F(GifAnimation, AnAnimationReadsAsItsFirstFrame)
{
    const std::string path = file("anim.gif").string();
    ASSERT_TRUE(GifAnimationWriter(threeFrames()).writeToFile(path));
    const std::shared_ptr<vnutil::ImageReader> reader = vnutil::ImageReader::create(path);
    ASSERT_TRUE(reader);
    EXPECT_EQ(reader->getWidth(), 4);
    EXPECT_EQ(reader->getHeight(), 3);
}

TEST_F(GifAnimation, AFrameTheLibraryCannotReadFailsTheAnimation)
{
    // The unreadable frame stands between two good ones, so the failure comes when a frame has
    // already been available.
    const std::vector<std::string> frames = {frame("a.png", 0xFF0000FFu), file("missing.png").string(),
                                             frame("c.png", 0x0000FFFFu)};
    const std::string path = file("anim.gif").string();
    vnbase::Exception e;
    // The library report goes to stderr and is captured for the check below; the capture lasts
    // until GetCapturedStderr is called.
    testing::internal::CaptureStderr();
    e = thrownBy([&] { GifAnimationWriter(frames).writeToFile(path); });
    const std::string report = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(e.is("Failed_to_create_animation"));
    EXPECT_EQ(e.getFile(0), "gifanimationwriter");
    // The position is compared as text, so this number must follow when the throwing line in the
    // writer moves.
    EXPECT_EQ(e.getLine(0), "82");
    ASSERT_EQ(e.nParams(0), 1);
    EXPECT_EQ(e.getParamFirst(0, 0), "Export_animation");
    EXPECT_EQ(e.getParamSecond(0, 0), path);
    EXPECT_NE(report.find("GraphicMagick dynamic library Path : "), std::string::npos) << report;
    // A failed export leaves no partial file under the target name.
    EXPECT_FALSE(std::filesystem::exists(path));

    // The lock was released: the library serves the next call.
    EXPECT_TRUE(GifAnimationWriter(threeFrames()).writeToFile(path));
}

}  // namespace
