/*
 * These tests check 32-bit pixel images: their buffers, channel layouts, row order, copying,
 * halving and reading from a binary stream. An image either owns its buffer or is a view on the
 * caller's memory, and that decides what allocation, capacity and copying do. Pixels are mostly
 * compared as whole words, so a swapped channel or a touched padding word shows up at once. The
 * later tests use sizes whose pixel or byte counts leave the 32-bit range and expect an exception
 * before any such buffer is used.
 */
#include "tqutil/image.h"

#include "tqutil/color.h"
#include "tqutil/serialstream.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <new>
#include <vector>

namespace {

using vnutil::Color;
using vnutil::Image;
using vnutil::ResizableImage;

// Goes through getPixel in the image's own format, so no channel is converted and padding words
// between rows do not appear in the result.
std::vector<std::uint32_t> imagePixels(const Image& image)
{
    std::vector<std::uint32_t> out;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x) out.push_back(image.getPixel(x, y, image.getFormat()));
    return out;
}

// Pixel (x, y) holds 0xYYXX0000 + tag, so every source pixel is recognisable.
void tag(Image& image, std::uint32_t tagValue)
{
    // For example, pixel (2, 1) with tag 0x7F becomes 0x0102007F. Coordinates have to stay small
    // enough for one byte each, or x would spill into y.
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            image.setPixel(x, y, image.getFormat(), static_cast<int>((y << 24) | (x << 16) | tagValue));
}

TEST(Image, OwnedImagesStartZeroedWithAtLeastOneWord)
{
    const Image image(3, 2, Image::RGBA, 72, false);
    EXPECT_EQ(imagePixels(image), std::vector<std::uint32_t>(6, 0));
    EXPECT_EQ(image.getByteSize(), 24);
    EXPECT_EQ(image.getStride(), 3);
    EXPECT_EQ(image.getCapacity(), 6);
    EXPECT_TRUE(image.ownsBuffer());

    const Image empty(0, 0, Image::RGBA, 72, false);
    // An area of zero still gets one word, so getData() is not null, while the byte size keeps
    // following the dimensions and is 0.
    EXPECT_EQ(empty.getCapacity(), 1);
    EXPECT_EQ(empty.getByteSize(), 0);
    EXPECT_NE(empty.getData(), nullptr);

    // Without dimensions nothing is allocated, in contrast to the 0 x 0 image above.
    const Image noBuffer(Image::ABGR, 72, true);
    EXPECT_EQ(noBuffer.getCapacity(), 0);
    EXPECT_EQ(noBuffer.getData(), nullptr);
}

TEST(Image, ClearStoresTheColourInTheFormatsLayout)
{
    const struct {
        Image::Format format;
        // Layout names read from the highest byte down. Opaque red gives the same word in RGBA and
        // ABGR, because the red and alpha bytes that trade places are both 0xFF; ARGB tells them
        // apart.
        std::uint32_t word;
    } cases[] = {{Image::RGBA, 0xFF0000FFu}, {Image::ABGR, 0xFF0000FFu}, {Image::ARGB, 0xFFFF0000u}};
    for (const auto& c : cases) {
        Image image(2, 3, c.format, 72, false);
        image.clear(Color(255, 0, 0, 255));
        EXPECT_EQ(imagePixels(image), std::vector<std::uint32_t>(6, c.word)) << c.format;
        EXPECT_EQ(image.getPixel(1, 2), Color(255, 0, 0, 255));
    }
    Image masked(1, 1, Image::RGBA, 72, false);
    // Channels are cut to their low eight bits rather than clamped: 0x102 becomes 0x02, not 0xFF.
    masked.clear(Color(0x1FF, 0x102, 0x103, 0x104));
    EXPECT_EQ(imagePixels(masked)[0], 0xFF020304u);
}

TEST(Image, PixelsConvertBetweenLayouts)
{
    Image image(1, 1, Image::RGBA, 72, false);
    // Red is 0x11 and alpha 0x44. ABGR reverses the four bytes, while ARGB moves alpha from the
    // lowest byte to the highest.
    image.getData()[0] = 0x11223344u;
    EXPECT_EQ(image.getPixel(0, 0, Image::ABGR), 0x44332211u);
    EXPECT_EQ(image.getPixel(0, 0, Image::ARGB), 0x44112233u);
    EXPECT_EQ(image.getPixel(0, 0), Color(0x11, 0x22, 0x33, 0x44));
    image.setPixel(0, 0, Image::ABGR, 0x44332211);
    EXPECT_EQ(image.getData()[0], 0x11223344u);
    // The format argument describes the word passed in; the image stores it in its own layout, so
    // alpha 0xAA moves to the low end.
    image.setPixel(0, 0, Image::ARGB, static_cast<int>(0xAA010203u));
    EXPECT_EQ(image.getData()[0], 0x010203AAu);
}

TEST(Image, RemoveAlphaSetsTheAlphaByteOnly)
{
    Image rgba(1, 1, Image::RGBA, 72, false);
    rgba.getData()[0] = 0x11223300u;
    rgba.removeAlpha();
    EXPECT_EQ(rgba.getData()[0], 0x112233FFu);
    Image argb(1, 1, Image::ARGB, 72, false);
    argb.getData()[0] = 0x00112233u;
    argb.removeAlpha();
    EXPECT_EQ(argb.getData()[0], 0xFF112233u);
}

TEST(Image, ViewsUseTheCallersMemory)
{
    std::uint32_t memory[] = {1, 2, 0, 3, 4, 0};
    // A stride of 3 for a width of 2 makes memory[2] and memory[5] padding.
    Image view(2, 2, Image::RGBA, 72, false, memory, 3);
    EXPECT_FALSE(view.ownsBuffer());
    EXPECT_EQ(view.getData(), memory);
    // Capacity counts owned words, so a view reports 0 although it has pixels.
    EXPECT_EQ(view.getCapacity(), 0);
    EXPECT_EQ(imagePixels(view), (std::vector<std::uint32_t>{1, 2, 3, 4}));
    view.removeAlpha();
    EXPECT_EQ(memory[2], 0u);  // padding stays
    EXPECT_EQ(memory[3], 0xFFu);

    // Neither call affects a view: the memory belongs to the caller, so it is neither replaced nor
    // released, and the size stays as well.
    view.allocateBuffer(5, 5, 0);
    view.deallocateBuffer();
    EXPECT_EQ(view.getData(), memory);
    EXPECT_EQ(view.getWidth(), 2);

    const Image negative(-2, 3, Image::RGBA, 72, false, memory);
    EXPECT_EQ(negative.getWidth(), 0);
    EXPECT_EQ(negative.getHeight(), 3);
    // The width reads as 0, but the byte size is formed from the negative value: -2 * 3 * 4 = -24.
    EXPECT_EQ(negative.getByteSize(), -24);
}

TEST(Image, CopiesAreOwnedAndPacked)
{
    std::uint32_t memory[] = {1, 2, 0, 3, 4, 0};
    const Image view(2, 2, Image::ABGR, 150, true, memory, 3);
    const Image copy(view);
    EXPECT_TRUE(copy.ownsBuffer());
    // The copy drops the view's padding word, so its stride equals its width; format, resolution
    // and row order are carried over.
    EXPECT_EQ(copy.getStride(), 2);
    EXPECT_EQ(copy.getFormat(), Image::ABGR);
    EXPECT_EQ(copy.getResolution(), 150);
    EXPECT_TRUE(copy.isBottomUp());
    EXPECT_EQ(imagePixels(copy), (std::vector<std::uint32_t>{1, 2, 3, 4}));
    const Image second(copy);
    EXPECT_EQ(imagePixels(second), imagePixels(copy));
    // Copying an image that has no buffer still gives an owned one, with the one-word minimum.
    const Image noPixels(Image::RGBA, 72, false);
    const Image empty(noPixels);
    EXPECT_EQ(empty.getByteSize(), 0);
    EXPECT_EQ(empty.getCapacity(), 1);
}

TEST(Image, FillCopiesTheOverlapFlippingOppositeRowOrders)
{
    // The overlap is 4 x 3. The source is stored bottom-up and the target top-down, so target row
    // y takes source row 2 - y, and source row 3 is not used.
    Image source(4, 4, Image::RGBA, 72, true);
    tag(source, 0x7F);
    Image target(4, 3, Image::RGBA, 72, false);
    target.fill(source);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(target.getPixel(x, y, Image::RGBA), source.getPixel(x, 2 - y, Image::RGBA));

    Image narrow(2, 5, Image::ARGB, 72, true);
    narrow.clear(Color(1, 2, 3, 4));
    narrow.fill(source);  // same row order, other format: converted per pixel
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 2; ++x) EXPECT_EQ(narrow.getPixel(x, y, Image::RGBA), source.getPixel(x, y, Image::RGBA));
    // The source has four rows, so row 4 lies outside the overlap and keeps the cleared colour.
    EXPECT_EQ(narrow.getPixel(0, 4), Color(1, 2, 3, 4));

    Image same(4, 4, Image::RGBA, 72, true);
    same.fill(source);
    EXPECT_EQ(imagePixels(same), imagePixels(source));
}

TEST(Image, FillBetweenPaddedViewsCopiesRows)
{
    // The 9s must not arrive in the target and its 7s must survive, so a copy of the whole block
    // including padding would fail here.
    std::uint32_t from[] = {1, 2, 9, 3, 4, 9};
    std::uint32_t to[] = {0, 0, 7, 0, 0, 7};
    const Image source(2, 2, Image::RGBA, 72, false, from, 3);
    Image target(2, 2, Image::RGBA, 72, false, to, 3);
    target.fill(source);
    EXPECT_EQ(std::vector<std::uint32_t>(to, to + 6), (std::vector<std::uint32_t>{1, 2, 7, 3, 4, 7}));
}

TEST(Image, DownsamplingWeighsByAlpha)
{
    // With every alpha at 0 the weights add up to 0; the result is a transparent black pixel
    // instead of a division by zero.
    Image transparent(2, 2, Image::RGBA, 100, false);
    EXPECT_EQ(imagePixels(*Image::createDownsampled(transparent)), std::vector<std::uint32_t>{0});

    // Halving rounds sizes up, so one pixel stays one pixel. The resolution halves with it, and
    // the result is top-down even though this source is bottom-up.
    Image single(1, 1, Image::ARGB, 100, true);
    single.getData()[0] = 0x80102030u;
    const auto one = Image::createDownsampled(single);
    EXPECT_EQ(imagePixels(*one), std::vector<std::uint32_t>{0x80102030u});
    EXPECT_EQ(one->getResolution(), 50);
    EXPECT_FALSE(one->isBottomUp());
    EXPECT_EQ(one->getFormat(), Image::ARGB);

    // Odd width: the last column combines two pixels; red 200 alpha 255 with red 0 alpha 1.
    Image column(1, 2, Image::RGBA, 100, false);
    // Red becomes (200 * 255 + 0 * 1) / 256 = 199, which is 0xC7, and alpha (255 + 1) / 2 = 128,
    // which is 0x80.
    column.setPixel(0, 0, Image::RGBA, static_cast<int>(0xC80000FFu));
    column.setPixel(0, 1, Image::RGBA, 0x00000001);
    EXPECT_EQ(imagePixels(*Image::createDownsampled(column)), std::vector<std::uint32_t>{0xC7000080u});

    // A full block: alphas 255, 255, 0, 2 (sum 512), red weighted, alpha 512 / 4.
    Image block(2, 2, Image::RGBA, 100, false);
    block.setPixel(0, 0, Image::RGBA, static_cast<int>(0x640000FFu));
    block.setPixel(1, 0, Image::RGBA, static_cast<int>(0xC80000FFu));
    // White with alpha 0 has no weight, so its colour must not brighten the result.
    block.setPixel(0, 1, Image::RGBA, static_cast<int>(0xFFFFFF00u));
    block.setPixel(1, 1, Image::RGBA, static_cast<int>(0x00FF0002u));
    // red (100*255 + 200*255) / 512 = 149, green 255*2 / 512 = 0.
    EXPECT_EQ(imagePixels(*Image::createDownsampled(block)), std::vector<std::uint32_t>{0x95000080u});

    Image odd(3, 3, Image::RGBA, 100, false);
    tag(odd, 0xFF);
    const auto small = Image::createDownsampled(odd);
    EXPECT_EQ(small->getWidth(), 2);
    EXPECT_EQ(small->getHeight(), 2);
    // At the odd corner a single source pixel remains, and it passes through unchanged.
    EXPECT_EQ(small->getPixel(1, 1, Image::RGBA), odd.getPixel(2, 2, Image::RGBA));
    // Odd height: the last row combines (0, 2) and (1, 2): x channel (0 + 1) / 2, y 2.
    EXPECT_EQ(small->getPixel(0, 1, Image::RGBA), 0x020000FFu);
}

TEST(Image, MatchedImagePicksTheClosestResolution)
{
    const auto at = [](float resolution) { return std::make_shared<Image>(1, 1, Image::RGBA, resolution, false); };
    const auto r72 = at(72);
    const auto r150 = at(150.9f);
    const auto r300 = at(300);
    // The null entry has to be skipped, not dereferenced.
    const std::vector<std::shared_ptr<Image>> images = {nullptr, r72, r150, r300};
    EXPECT_EQ(vnutil::matchedImage(images, 144), r150);
    EXPECT_EQ(vnutil::matchedImage(images, 150), r150);
    EXPECT_EQ(vnutil::matchedImage(images, 1000), r300);

    const auto r100 = at(100);
    const auto r200 = at(200);
    // Both candidates are 50 away from 150; on a tie the earlier entry wins.
    EXPECT_EQ(vnutil::matchedImage({r100, r200}, 150), r100);
    EXPECT_EQ(vnutil::matchedImage({}, 150), nullptr);
    EXPECT_EQ(vnutil::matchedImage({nullptr}, 150), nullptr);
    // There is a limit to the distance: 70000 away finds nothing, while 65535 away is still
    // accepted.
    EXPECT_EQ(vnutil::matchedImage({at(70000)}, 0), nullptr);
    EXPECT_EQ(vnutil::matchedImage({at(65535)}, 0)->getResolution(), 65535);
}

TEST(ResizableImage, SlackKeepsTheBufferWithinAThirdToTheCapacity)
{
    // The last argument turns on slack: 100 x 100 pixels reserve half as much again, 15000 words.
    // 110 x 110 needs 12100 and fits, so only the stride and size change. 50 x 50 needs 2500, less
    // than a third of 15000, so the buffer is replaced by one of 3750 words.
    ResizableImage image(Image::RGBA, 72, false, true);
    EXPECT_TRUE(image.setSize(100, 100));
    EXPECT_EQ(image.getCapacity(), 15000);
    image.setPixel(5, 5, Image::RGBA, 77);
    const std::uint32_t* buffer = image.getData();
    EXPECT_TRUE(image.setSize(110, 110));
    EXPECT_EQ(image.getCapacity(), 15000);
    EXPECT_EQ(image.getData(), buffer);
    EXPECT_EQ(image.getStride(), 110);
    EXPECT_EQ(image.getByteSize(), 110 * 110 * 4);
    EXPECT_TRUE(image.setSize(50, 50));
    EXPECT_EQ(image.getCapacity(), 3750);
    image.setPixel(1, 1, Image::RGBA, 5);
    // An unchanged size answers false and leaves the pixels alone; true means that the size
    // changed, even where the buffer stayed.
    EXPECT_FALSE(image.setSize(50, 50));
    EXPECT_EQ(image.getPixel(1, 1, Image::RGBA), 5u);
}

TEST(ResizableImage, WithoutSlackEveryNewAreaReallocatesExactly)
{
    ResizableImage image(Image::RGBA, 72, false, false);
    const struct {
        int width;
        int height;
        // 50 x 50 and 25 x 100 have the same area, yet the second step still answers true because
        // the dimensions differ. An empty area again gets one word.
        std::int64_t capacity;
    } steps[] = {{100, 100, 10000}, {110, 110, 12100}, {50, 50, 2500}, {25, 100, 2500}, {0, 3, 1}};
    for (const auto& s : steps) {
        EXPECT_TRUE(image.setSize(s.width, s.height));
        EXPECT_EQ(image.getCapacity(), s.capacity);
        EXPECT_EQ(image.getWidth(), s.width);
        EXPECT_EQ(image.getHeight(), s.height);
    }
}

TEST(Image, SizesBeyondTheByteRangeFailAsAllocationsAndLeaveTheImageEmpty)
{
    Image image(2, 2, Image::RGBA, 72, false);
    // The pixel count is 2 to the power 32, which would wrap to 0 in 32-bit arithmetic and look
    // like a tiny request. The former 2 x 2 buffer is gone after the failure, and the image
    // reports size 0 and no data.
    EXPECT_THROW(image.allocateBuffer(65536, 65536, 0), std::bad_alloc);
    EXPECT_EQ(image.getData(), nullptr);
    EXPECT_EQ(image.getCapacity(), 0);
    EXPECT_EQ(image.getWidth(), 0);
    EXPECT_THROW(Image(100000, 100000, Image::RGBA, 72, false), std::bad_alloc);
}

TEST(Image, CapacityHintsBelowTheAreaStillHoldEveryPixel)
{
    Image image(Image::RGBA, 72, false);
    const struct {
        int width;
        int height;
        // The hint can raise the capacity above the area but not lower it: the result is the
        // largest of area, hint and 1.
        int hint;
        std::int64_t capacity;
    } cases[] = {{10, 10, 5, 100}, {10, 10, 150, 150}, {3, 4, -7, 12}, {0, 5, 0, 1}, {7, 7, 1, 49}};
    for (const auto& c : cases) {
        image.allocateBuffer(c.width, c.height, c.hint);
        EXPECT_EQ(image.getCapacity(), c.capacity) << c.width << "x" << c.height << " hint " << c.hint;
        // Writes and then reads back every pixel, so a buffer shorter than the area would be
        // overrun here.
        image.clear(Color(1, 2, 3, 4));
        EXPECT_EQ(imagePixels(image), std::vector<std::uint32_t>(c.width * c.height, 0x01020304u));
    }
}

TEST(Image, RecordsOfUnservableSizesFailBeforeReadingPixels)
{
    // Header values of an image record followed by a few pixel words.
    const struct {
        // 46341 x 46341 is 2147488281, just above the largest signed 32-bit value. 65536 x 65536
        // wraps to 0 in 32 bits, and -1 is a plain negative width.
        int width;
        int height;
    } sizes[] = {{65536, 65536}, {2147483647, 2147483647}, {2147483647, 2}, {46341, 46341}, {-1, 4}};
    for (const auto& s : sizes) {
        std::vector<char> bytes;
        OSerialBinaryMemoryStream out(bytes);
        // The final 1, 2 and 3 are separate stream insertions, not shifts: three pixel words, far
        // fewer than any of these headers announces.
        out << true << static_cast<int>(Image::RGBA) << 72.0f << s.width << s.height << 1 << 2 << 3;
        ISerialBinaryMemoryStream in(bytes);
        auto value = std::make_shared<Image>(1, 1, Image::RGBA, 72, false);
        const Image* before = value.get();
        EXPECT_ANY_THROW(in >> value) << s.width << "x" << s.height;
        // A failed read has to leave the pointer on the image it held before.
        EXPECT_EQ(value.get(), before);
    }
}

}  // namespace
