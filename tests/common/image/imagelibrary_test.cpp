// Images through the run-time loaded image library: loading, writing, reading, resizing.
#include "pipedrain.h"
#include "savefaults.h"
#include "tempdir.h"
#include "thrown.h"
#include "tqutil/color.h"
#include "tqutil/image.h"
#include "tqutil/imagereader.h"
#include "tqutil/imagewriter.h"
#include "tqutil/magickcore.h"
#include "tqutil/ustring.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <iterator>
#include <latch>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using vnutil::Image;
using vnutil::ImageReader;
using vnutil::ImageWriter;
namespace target = vnutil::detail;

// Set once a test of this process has loaded the library.
bool loaded = false;

// Fixture for tests that need the library: it adds loading to the temporary directory of
// TempDirTest and offers helpers that encode in memory or put bytes into that directory.
class ImageLibrary : public TempDirTest {
protected:
    void SetUp() override
    {
        // This override replaces the base set-up, so it has to call it, and does so first because
        // the helpers work inside the base's directory.
        TempDirTest::SetUp();
        // Runs again for each test of the fixture, so repeated loading in one process has to
        // succeed as well. The fatal check also keeps the flag below from being set after a failed
        // load.
        ASSERT_TRUE(vnbase::loadGraphicsMagick("tqutil-tests"));
        loaded = true;
    }

    std::string path(const std::string& name) const { return file(name).string(); }

    // The extension picks the format. A refused write is reported as a failed check but does not
    // stop the caller, which then gets whatever bytes were stored.
    static std::vector<char> encode(const Image& image, const std::string& extension, bool removeAlpha = false)
    {
        std::vector<char> bytes;
        target::ImageWriteTargetArray array(bytes, extension);
        array.setRemoveAlphaChannel(removeAlpha);
        EXPECT_TRUE(ImageWriter(image).writeToTarget(array));
        return bytes;
    }

    std::string saved(const std::vector<char>& bytes, const std::string& name) const
    {
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before its path is returned.
        std::ofstream(file(name), std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return path(name);
    }
};

// 3 x 2 pixels of distinct opaque colours in the RGBA layout.
Image picture(float resolution)
{
    // Pixel i lands at column i % 3 and row i / 3, so word 4, white, is at (1, 1). All words are
    // opaque, so formats without alpha lose nothing.
    Image image(3, 2, Image::RGBA, resolution, false);
    const std::uint32_t words[6] = {0xFF0000FFu, 0x00FF00FFu, 0x0000FFFFu, 0x102030FFu, 0xFFFFFFFFu, 0x000000FFu};
    for (int i = 0; i < 6; ++i)
        image.setPixel(i % 3, i / 3, Image::RGBA, static_cast<int>(words[i]));
    return image;
}

// Reads every pixel as RGBA whatever the image's own layout is, so images of different formats can
// be compared directly.
std::vector<std::uint32_t> imagelibraryPixels(const Image& image)
{
    std::vector<std::uint32_t> out;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            out.push_back(image.getPixel(x, y, Image::RGBA));
    return out;
}

std::uint32_t bigEndian(const std::vector<char>& bytes, std::size_t at)
{
    std::uint32_t v = 0;
    // The cast to unsigned char matters where char is signed: a byte of 0xFF would otherwise widen
    // to all ones and overwrite the bytes already gathered. at() throws if fewer than four bytes
    // are left.
    for (std::size_t i = 0; i < 4; ++i)
        v = (v << 8) | static_cast<unsigned char>(bytes.at(at + i));
    return v;
}

// The chunks of a PNG stream by type (the last of each type).
std::map<std::string, std::vector<char>> pngChunks(const std::vector<char>& png)
{
    std::map<std::string, std::vector<char>> chunks;
    // Skips the 8-byte PNG signature. A chunk is a 4-byte length, a 4-byte type, the data and a
    // 4-byte checksum, so the next one starts 12 + length further on: the header chunk at 8 holds
    // 13 bytes and is followed by one at 33. The loop condition guarantees that length and type
    // can be read.
    for (std::size_t at = 8; at + 8 <= png.size();) {
        const std::uint32_t length = bigEndian(png, at);
        const std::string type(png.begin() + static_cast<long>(at) + 4, png.begin() + static_cast<long>(at) + 8);
        chunks[type].assign(png.begin() + static_cast<long>(at) + 8,
                            png.begin() + static_cast<long>(at + 8 + length));
        at += 12 + length;
    }
    return chunks;
}

std::string errorOutputOf(const std::function<void()>& run)
{
    // The capture ends only when run returns, so callers whose action may throw wrap it in
    // thrownBy inside run.
    testing::internal::CaptureStderr();
    run();
    return testing::internal::GetCapturedStderr();
}

}  // namespace

TEST(ImageLibraryUnloaded, WritingAndReadingFailBeforeTheLibraryIsLoaded)
{
    // The flag is never reset, so this test checks something only when it runs before the first
    // test of the fixture; otherwise it skips itself.
    if (loaded)
        GTEST_SKIP() << "the library was loaded by an earlier test of this process";
    const Image image = picture(72);
    std::vector<char> bytes;
    target::ImageWriteTargetArray array(bytes, "png");
    // Writing, reading and resizing all have to fail with the same exception, including its source
    // name and line text.
    for (const auto& run : std::vector<std::function<void()>>{
             [&] { ImageWriter(image).writeToTarget(array); }, [] { ImageReader::create(std::string("x.png")); },
             [&] { vnutil::resizeImage(image, 5, 5); }}) {
        const vnbase::Exception e = thrownBy(run);
        EXPECT_TRUE(e.is("The image library has not been initialized."));
        EXPECT_EQ(e.getFile(0), "magickcore");
        EXPECT_EQ(e.getLine(0), "197");
    }
}

TEST(ImageWriter, FormatAndExtensionTables)
{
    // The lookup ignores case, as "Png" shows, and an unknown extension falls back to PNG.
    const std::vector<std::pair<std::string, std::string>> formats = {
        {"tif", "TIFF"}, {"jpg", "JPEG"}, {"Png", "PNG"}, {"gif", "GIF"}, {"xyz", "PNG"}, {"BMP", "BMP"}};
    for (const auto& [extension, format] : formats)
        EXPECT_EQ(ImageWriter::getMagickImageFormat(extension), format) << extension;
    EXPECT_TRUE(ImageWriter::isSupportedImageType("JPEG"));
    // Unlike the lookup above, this query has no fallback, so a caller can tell an unsupported
    // type from PNG.
    EXPECT_FALSE(ImageWriter::isSupportedImageType(""));
    EXPECT_FALSE(ImageWriter::isSupportedImageType("svg"));
    // The extension is whatever follows the last dot; a slash behind that dot does not end the
    // search and becomes part of the result.
    EXPECT_EQ(ImageWriter::getImageFileExtension(std::string("a.b/c")), "b/c");
    EXPECT_EQ(ImageWriter::getImageFileExtension(std::string("image")), "");
    EXPECT_EQ(ImageWriter::getImageFileExtension(std::string("x.PNG")), "PNG");
    EXPECT_EQ(ImageWriter::getImageFileExtension(vnbase::UString("dir/x.PNG")), "PNG");
    // A zero-terminated array of 16-bit characters. A character beyond ASCII in the extension
    // makes the whole extension come back empty.
    const unsigned short accented[] = {'x', '.', 'p', 0xE9, 'g', 0};
    EXPECT_EQ(ImageWriter::getImageFileExtension(vnbase::UString(accented)), "");
    // The names appear reversed because Image names channels from the highest byte of a word,
    // while the library's map follows the bytes in memory. On a little-endian machine an RGBA word
    // lies in memory as alpha, blue, green, red. An unknown format value is treated like RGBA.
    EXPECT_EQ(ImageWriter::toMagickPixelFormat(Image::RGBA), "ABGR");
    EXPECT_EQ(ImageWriter::toMagickPixelFormat(Image::ABGR), "RGBA");
    EXPECT_EQ(ImageWriter::toMagickPixelFormat(Image::ARGB), "BGRA");
    EXPECT_EQ(ImageWriter::toMagickPixelFormat(static_cast<Image::Format>(7)), "ABGR");
}

TEST(ImageWriter, BottomUpImagesAreRefused)
{
    // Both constructors refuse the row order themselves, so no writer object exists for such an
    // image; the line texts tell which of the two refused.
    const Image image(2, 2, Image::RGBA, 72, true);
    EXPECT_EQ(thrownBy([&] { ImageWriter writer(image); }).getLine(0), "31");
    const vnbase::Exception e = thrownBy([&] { ImageWriter writer(image, Image::ARGB); });
    EXPECT_TRUE(e.is("The ImageWriter only support Top-To-Bottom"));
    EXPECT_EQ(e.getLine(0), "39");
}

TEST_F(ImageLibrary, PngWithoutAlphaCarriesSizeResolutionAndLabel)
{
    Image argb(3, 2, Image::ARGB, 96, false);
    const Image source = picture(96);
    // fill converts the RGBA picture into the ARGB layout, so the writer has to use a different
    // channel map here than for picture() itself.
    argb.fill(source);
    std::vector<char> bytes;
    target::ImageWriteTargetArray array(bytes, "png");
    array.setRemoveAlphaChannel(true);
    // The label is UTF-8. The literal is split before the last letter because 'e' is a hexadecimal
    // digit and would otherwise be read as part of the escape \x9F.
    array.setLabel("Gr\xC3\xBC\xC3\x9F" "e");
    ASSERT_TRUE(ImageWriter(argb).writeToTarget(array));
    const auto chunks = pngChunks(bytes);
    const std::vector<char>& header = chunks.at("IHDR");
    EXPECT_EQ(bigEndian(header, 0), 3u);
    EXPECT_EQ(bigEndian(header, 4), 2u);
    // In a PNG header, byte 9 is the colour type, and 2 means true colour without alpha.
    EXPECT_EQ(header.at(9), 2) << "colour type RGB, no alpha";
    const std::vector<char>& physical = chunks.at("pHYs");
    // PNG stores whole pixels per metre, so 96 per inch cannot be kept exactly: 3780 * 0.0254
    // gives 96.012, which the tolerance allows. The unit byte 1 checked below stands for metres.
    EXPECT_NEAR(bigEndian(physical, 0) * 0.0254, 96.0, 0.05) << "pixels per metre";
    EXPECT_EQ(physical.at(8), 1);
    bool labelled = false;
    // The label may land in any of these text chunks, and the bytes of its later letters depend on
    // the chunk's encoding, so only the plain start "Gr" is searched for.
    for (const char* type : {"tEXt", "zTXt", "iTXt"})
        if (chunks.count(type) != 0) {
            const std::string text(chunks.at(type).begin(), chunks.at(type).end());
            labelled = labelled || text.find("Gr") != std::string::npos;
        }
    EXPECT_TRUE(labelled);

    const std::shared_ptr<Image> back = vnutil::createImage(saved(bytes, "argb.png"));
    ASSERT_TRUE(back);
    EXPECT_EQ(imagelibraryPixels(*back), imagelibraryPixels(source));
}

TEST_F(ImageLibrary, DefaultLabelAndJpegQuality)
{
    // No label is set here, so the text found has to come from the writer itself.
    const auto text = pngChunks(encode(picture(72), "png"));
    bool tolvex = false;
    for (const auto& [type, data] : text)
        tolvex = tolvex || (type == "tEXt" && std::string(data.begin(), data.end()).find("TOLVEX") != std::string::npos);
    EXPECT_TRUE(tolvex);

    // Noise hardly compresses, so a difference in quality shows clearly in the file size. The
    // unsigned factors make the overflow wrap in a defined way, and the final OR keeps each pixel
    // opaque.
    Image noisy(64, 64, Image::RGBA, 72, false);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            noisy.setPixel(x, y, Image::RGBA, static_cast<int>(((x * 7919u + y * 104729u) * 2654435761u) | 0xFFu));
    std::vector<char> byDefault, fine;
    target::ImageWriteTargetArray first(byDefault, "jpg"), second(fine, "jpg");
    first.setCompressQualityLevel(0);
    second.setCompressQualityLevel(90);
    ASSERT_TRUE(ImageWriter(noisy).writeToTarget(first));
    ASSERT_TRUE(ImageWriter(noisy).writeToTarget(second));
    EXPECT_GT(fine.size(), byDefault.size());
}

TEST_F(ImageLibrary, TargetsThatCannotTakeTheImage)
{
    const Image image = picture(72);
    const std::string webp = path("out.webp");
    // An extension without support makes the target invalid from the start. Writing then answers
    // false instead of throwing, and no file may appear.
    target::ImageWriteTargetFileStream unsupported{vnbase::UString(webp)};
    EXPECT_FALSE(unsupported.isValid());
    EXPECT_FALSE(ImageWriter(image).writeToTarget(unsupported));
    EXPECT_FALSE(std::filesystem::exists(webp));

    std::ostringstream failed;
    // The stream is already bad before the write, so the encoded bytes cannot be delivered and the
    // answer is false, not an exception.
    failed.setstate(std::ios::badbit);
    target::ImageWriteTargetStream stream(failed, "png");
    EXPECT_FALSE(ImageWriter(image).writeToTarget(stream));

    std::ostringstream good;
    target::ImageWriteTargetStream taken(good, "bmp");
    EXPECT_TRUE(ImageWriter(image).writeToTarget(taken));
    EXPECT_EQ(good.str().substr(0, 2), "BM");

    target::ImageWriteTargetFileStream fileStream{vnbase::UString(path("stream.png"))};
    ASSERT_TRUE(ImageWriter(image).writeToTarget(fileStream));
}

TEST_F(ImageLibrary, LibraryErrorOnAFileTargetIsReportedWithThePath)
{
    // With LANG unset the report prints an empty value, which the last check recognises by the
    // line break right behind "LANG : ". The variable stays unset for the rest of the process.
    unsetenv("LANG");
    const std::string missing = path("no-such-dir/out.png");
    vnbase::Exception e;
    // thrownBy sits inside the capture so that the exception is caught before it could leave the
    // capture open.
    const std::string report = errorOutputOf([&] { e = thrownBy([&] { vnutil::saveImage(picture(72), missing, false); }); });
    EXPECT_TRUE(e.is("Output_file_could_not_be_saved"));
    EXPECT_EQ(e.getLine(0), "222");
    ASSERT_EQ(e.nParams(0), 1);
    EXPECT_EQ(e.getParamFirst(0, 0), "Export_image");
    // The exception names the full path that could not be written, so it can be shown to the user.
    EXPECT_EQ(e.getParamSecond(0, 0), missing);
    EXPECT_NE(report.find("GraphicMagick dynamic library Path : "), std::string::npos);
    EXPECT_NE(report.find("MAGICK_CONFIGURE_PATH : "), std::string::npos);
    EXPECT_NE(report.find("\nLANG : \n"), std::string::npos) << report;
}

TEST_F(ImageLibrary, BottomUpImagesAreSavedUpright)
{
    // saveImage accepts the row order that ImageWriter refuses. Row 0 is the bottom here, so the
    // file, read back from the top, has to give blue first and then red.
    Image bottomUp(1, 2, Image::RGBA, 72, true);
    bottomUp.setPixel(0, 0, Image::RGBA, static_cast<int>(0xFF0000FFu));  // the bottom row
    bottomUp.setPixel(0, 1, Image::RGBA, static_cast<int>(0x0000FFFFu));
    ASSERT_TRUE(vnutil::saveImage(bottomUp, path("upright.png"), false));
    const std::shared_ptr<Image> back = vnutil::createImage(path("upright.png"));
    ASSERT_TRUE(back);
    EXPECT_EQ(imagelibraryPixels(*back), (std::vector<std::uint32_t>{0x0000FFFFu, 0xFF0000FFu}));
}

TEST_F(ImageLibrary, ResizingCopiesOrResamples)
{
    const Image source = picture(150);
    // A size of zero and the size the image already has both mean a plain copy. The copy has a
    // buffer of its own, so changing it does not affect the source.
    for (const auto& [w, h] : std::vector<std::pair<int, int>>{{0, 50}, {3, 2}}) {
        const std::shared_ptr<Image> copy = vnutil::resizeImage(source, w, h);
        EXPECT_NE(copy->getData(), source.getData());
        EXPECT_EQ(imagelibraryPixels(*copy), imagelibraryPixels(source));
    }
    // A single flat colour makes the resampled value exact: 10, 20, 30 is 0x0A141E wherever it is
    // read. The result is top-down although the source is not, while format and resolution are
    // kept.
    Image bottomUp(4, 4, Image::ARGB, 150, true);
    bottomUp.clear(vnutil::Color(10, 20, 30, 255));
    const std::shared_ptr<Image> resized = vnutil::resizeImage(bottomUp, 8, 6);
    EXPECT_EQ(resized->getWidth(), 8);
    EXPECT_EQ(resized->getHeight(), 6);
    EXPECT_FALSE(resized->isBottomUp());
    EXPECT_EQ(resized->getFormat(), Image::ARGB);
    EXPECT_EQ(resized->getResolution(), 150.0f);
    EXPECT_EQ(resized->getPixel(3, 3, Image::RGBA), 0x0A141EFFu);
}

TEST_F(ImageLibrary, ReaderResolutions)
{
    // TIFF keeps pixels per inch; the library reports PNG in pixels per centimetre, read as inches.
    const struct {
        std::string extension;
        float resolution;
        float expected;
        // GIF has no field for a resolution, so the 300 given to the writer is lost: the reader
        // answers 72 and says that the file named none.
        bool hasDPI;
    } cases[] = {{"tif", 300, 300, true}, {"png", 300, 300, true}, {"gif", 300, 72, false}};
    for (const auto& c : cases) {
        // The name depends on the extension, so r.gif is still there for createImage after the
        // loop.
        const std::string file = saved(encode(picture(c.resolution), c.extension), "r." + c.extension);
        const std::shared_ptr<ImageReader> reader = ImageReader::create(file);
        ASSERT_TRUE(reader) << c.extension;
        EXPECT_EQ(reader->getWidth(), 3);
        EXPECT_EQ(reader->getHeight(), 2);
        EXPECT_NEAR(reader->getResolution(), c.expected, 0.05) << c.extension;
        EXPECT_EQ(reader->hasDPI(), c.hasDPI) << c.extension;
    }
    const std::shared_ptr<Image> gif = vnutil::createImage(path("r.gif"));
    ASSERT_TRUE(gif);
    EXPECT_EQ(gif->getResolution(), 72.0f);
}

TEST_F(ImageLibrary, ABitmapStoringZeroPixelsPerMetreNamesNoResolution)
{
    // 2 x 2 black pixels, 24 bits, rows padded to 8 bytes, both resolutions 0.
    std::vector<char> bmp(70, 0);
    // Stores four bytes, lowest first, as BMP requires.
    const auto put = [&](std::size_t at, std::uint32_t v) {
        for (std::size_t i = 0; i < 4; ++i)
            bmp[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    bmp[0] = 'B';
    bmp[1] = 'M';
    put(2, 70);
    put(10, 54);
    put(14, 40);
    put(18, 2);
    put(22, 2);
    // Fills two neighbouring 16-bit fields at once: one colour plane in the low half and 24 bits
    // per pixel in the high half. The resolution fields at 38 and 42 are not written and keep
    // their zeros.
    put(26, 1 | (24 << 16));
    put(34, 16);
    const std::string file = saved(bmp, "zero.bmp");
    std::shared_ptr<ImageReader> reader = ImageReader::create(file);
    ASSERT_TRUE(reader);
    EXPECT_FALSE(reader->hasDPI());
    // A reader holds the library until it goes.
    reader.reset();
    const std::shared_ptr<Image> image = vnutil::createImage(file);
    ASSERT_TRUE(image);
    // Without a stated resolution the image gets 96 here, whereas the GIF in the test above gets
    // 72.
    EXPECT_EQ(image->getResolution(), 96.0f);
}

TEST_F(ImageLibrary, TiffAlphaIsTransparencyForAnIndependentReader)
{
    Image image = picture(72);
    // Alpha 0x80 is 128, the value the other reader has to show for the first file. The second
    // file is saved with the alpha channel removed and has to come back in a mode without one.
    image.setPixel(0, 0, Image::RGBA, static_cast<int>(0xFF000080u));
    ASSERT_TRUE(vnutil::saveImage(image, path("alpha.tif"), false));
    ASSERT_TRUE(vnutil::saveImage(image, path("opaque.tif"), true));
    const std::string script = path("read.py");
    // The temporary stream closes at the end of the statement, so the script is complete before
    // the command starts.
    std::ofstream(script) << "import sys\nfrom PIL import Image\nfor p in sys.argv[1:]:\n"
                             "    im = Image.open(p)\n    print(im.mode, im.getpixel((0, 0)))\n";
    const std::string command = "/usr/bin/python3 '" + script + "' '" + path("alpha.tif") + "' '" + path("opaque.tif") +
                                "' > '" + path("view.txt") + "'";
    // The test needs Python with PIL at this path. A non-zero exit stops it here, before an empty
    // output could be compared.
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    std::ifstream in(path("view.txt"));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    EXPECT_EQ(lines, (std::vector<std::string>{"RGBA (255, 0, 0, 128)", "RGB (255, 0, 0)"}));
}

// Writes, into argv[1], CMYK pictures of flat colour fields 16 pixels wide: JPEG and TIFF by
// PIL, JPEG and TIFF (the third field half transparent) by GraphicsMagick from an RGBA picture;
// prints per file and field "name x y r g b a", the RGBA that the writing tool decodes there.
constexpr const char* imagelibraryCmykScript = R"(import os, subprocess, sys
from PIL import Image
out = sys.argv[1]
colours = [(0, 0, 255), (255, 0, 0), (0, 255, 0), (255, 255, 255), (0, 0, 0), (255, 255, 0), (40, 90, 200)]
rgba = Image.new("RGBA", (16 * len(colours), 16))
for i, c in enumerate(colours):
    rgba.paste(c + (128 if i == 2 else 255,), (16 * i, 0, 16 * i + 16, 16))
rgba.save(os.path.join(out, "rgba.png"))
cmyk = rgba.convert("RGB").convert("CMYK")
cmyk.save(os.path.join(out, "pil.jpg"), quality=95)
cmyk.save(os.path.join(out, "pil.tif"))
for name in ("gm.jpg", "gm.tif"):
    subprocess.run(["gm", "convert", os.path.join(out, "rgba.png"), "-colorspace", "CMYK", os.path.join(out, name)],
                   check=True)
    subprocess.run(["gm", "convert", os.path.join(out, name), "-colorspace", "RGB",
                    os.path.join(out, name + ".png")], check=True)
for name, decoded in (("pil.jpg", "pil.jpg"), ("pil.tif", "pil.tif"), ("gm.jpg", "gm.jpg.png"),
                      ("gm.tif", "gm.tif.png")):
    view = Image.open(os.path.join(out, decoded))
    assert name.startswith("gm") or view.mode == "CMYK", view.mode
    view = view.convert("RGBA")
    for i in range(len(colours)):
        print(name, 16 * i + 8, 8, *view.getpixel((16 * i + 8, 8)))
)";

TEST_F(ImageLibrary, CmykPicturesAreReadAsTheRgbTheirWritersDecode)
{
    std::ofstream(path("cmyk.py")) << imagelibraryCmykScript;
    const std::string command =
        "/usr/bin/python3 '" + path("cmyk.py") + "' '" + file("").string() + "' > '" + path("cmyk.txt") + "'";
    // The script leaves both the pictures and the expected colours in the directory, so
    // expectations come from the tools that wrote the files, not from this library wrapper.
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    std::ifstream in(path("cmyk.txt"));
    std::map<std::string, std::shared_ptr<Image>> read;
    std::string name;
    int x = 0, y = 0, count = 0;
    int expected[4] = {};
    // Each line gives one sample at the centre of a colour field, away from the edges where JPEG
    // blends neighbours. The loop ends at the first line that does not parse, and the counts below
    // catch an output that stopped early.
    while (in >> name >> x >> y >> expected[0] >> expected[1] >> expected[2] >> expected[3]) {
        ++count;
        // Creates an empty entry on the first mention of a file, so each picture is decoded once
        // and reused for its other fields.
        auto& image = read[name];
        if (!image)
            image = vnutil::createImage(path(name));
        ASSERT_TRUE(image) << name;
        const auto pixel = static_cast<std::uint32_t>(image->getPixel(x, y, Image::RGBA));
        // Channel 0 is red at shift 24 and channel 3 is alpha at shift 0. The tolerance of 2
        // covers JPEG loss and rounding in the colour conversion.
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(static_cast<int>(pixel >> (24 - 8 * c) & 0xFFu), expected[c], 2)
                << name << " at " << x << " channel " << c;
    }
    // Four files with seven fields each give 28 samples. Without this count, an empty output would
    // let the test pass.
    EXPECT_EQ(count, 28);
    EXPECT_EQ(read.size(), 4u);
}

// Each read and write-back keeps the resolution: the application saves what it read.
TEST_F(ImageLibrary, PngResolutionSurvivesReadAndWriteCycles)
{
    // 150 per inch is about 5905.5 pixels per metre, which PNG has to round. The comparison is
    // exact and each cycle starts from the image just read, so even a tiny drift would fail.
    for (const float dpi : {150.0f, 300.0f}) {
        auto image = std::make_shared<Image>(picture(dpi));
        for (int cycle = 0; cycle < 5; ++cycle) {
            ASSERT_TRUE(vnutil::saveImage(*image, path("cycle.png"), false));
            image = vnutil::createImage(path("cycle.png"));
            ASSERT_TRUE(image);
            EXPECT_EQ(image->getResolution(), dpi) << " cycle " << cycle;
        }
    }
}

namespace {

// Runs in the test's directory, so that names reach the library without a leading path.
class InDirectory {
public:
    // The old directory is stored in the initialiser, before the body changes it. The working
    // directory belongs to the whole process, so other threads are affected too while such an
    // object lives.
    explicit InDirectory(const std::filesystem::path& dir) : before_(std::filesystem::current_path())
    {
        std::filesystem::current_path(dir);
    }
    // Going back in the destructor also covers a test that leaves early through a failed ASSERT.
    ~InDirectory() { std::filesystem::current_path(before_); }

private:
    std::filesystem::path before_;
};

// The format an independent tool finds in the file, from its content alone.
std::string identified(const std::filesystem::path& file)
{
    // The copy has neither prefix nor extension in its name, so the tool can judge by content
    // alone. Overwriting is needed because the function is called for several files in one
    // directory.
    const std::filesystem::path copy = file.parent_path() / "identify-me";
    std::filesystem::copy_file(file, copy, std::filesystem::copy_options::overwrite_existing);
    const std::string command = "gm identify -format %m '" + copy.string() + "' 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    std::string out;
    char buffer[256];
    // If the command cannot be started, the loop is skipped and the empty result fails the
    // caller's comparison.
    while (pipe && fgets(buffer, sizeof buffer, pipe))
        out += buffer;
    if (pipe)
        pclose(pipe);
    // The tool ends its answer with a line break, which would spoil the comparison with a bare
    // format name.
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r'))
        out.pop_back();
    return out;
}

}  // namespace

// A name is a file name: a prefix before ':' never chooses the format, a leading '|' never runs a
// command, and a name the library cannot hold whole is refused rather than cut.
TEST_F(ImageLibrary, FileNamesAreNeverReadAsFormatPrefixesOrPipes)
{
    // Relative names now resolve in the temporary directory, which keeps a prefix such as "ps:" at
    // the very front of the name the library receives.
    const InDirectory here(file(""));
    const struct {
        std::string name;
        // The format follows the extension: "bmp:y.jpg" has to be a JPEG, although its prefix
        // names another format.
        std::string format;
    } prefixed[] = {{"ps:x.png", "PNG"}, {"gray:x.png", "PNG"}, {"bmp:y.jpg", "JPEG"}};
    for (const auto& [name, format] : prefixed) {
        ASSERT_TRUE(vnutil::saveImage(picture(72), name, false)) << name;
        // The file must exist under its full name, prefix included, not under the part behind the
        // colon.
        ASSERT_TRUE(std::filesystem::exists(file(name))) << name;
        EXPECT_EQ(identified(file(name)), format) << name;
        const std::shared_ptr<Image> back = vnutil::createImage(name);
        ASSERT_TRUE(back) << name;
        EXPECT_EQ(back->getWidth(), 3) << name;
        // JPEG changes colours slightly, so exact pixels are compared for PNG alone.
        if (format == "PNG") {
            EXPECT_EQ(imagelibraryPixels(*back), imagelibraryPixels(picture(72))) << name;
        }
    }

    // If the rest were handed to a shell, '#' would turn ".png" into a comment and the command
    // would create a file called ran in the current directory. The check below looks for exactly
    // that file.
    const std::string piped = "|touch ran #.png";
    const vnbase::Exception pipe = thrownBy([&] { vnutil::saveImage(picture(72), piped, false); });
    EXPECT_TRUE(pipe.is("Output_file_could_not_be_saved"));
    EXPECT_FALSE(vnutil::createImage(piped));
    EXPECT_FALSE(ImageReader::create(piped));
    EXPECT_FALSE(std::filesystem::exists(file("ran")));

    // Far longer than file systems commonly allow for one name. The exception still has to carry
    // all 5004 characters, so nothing was cut on the way.
    const std::string longName = std::string(5000, 'a') + ".png";
    const vnbase::Exception tooLong = thrownBy([&] { vnutil::saveImage(picture(72), longName, false); });
    EXPECT_TRUE(tooLong.is("Output_file_could_not_be_saved"));
    EXPECT_EQ(tooLong.getParamSecond(0, 0), longName);
    EXPECT_FALSE(vnutil::createImage(longName));
}

TEST_F(ImageLibrary, PixelsAndBuffers)
{
    const std::string file = saved(encode(picture(72), "png"), "p.png");
    {
        // The reader holds the library's lock, so this block has to end before createImage is
        // called further down.
        const std::shared_ptr<ImageReader> reader = ImageReader::create(vnbase::UString(file));
        ASSERT_TRUE(reader);
        // 9 stands for a storage type outside the expected ones; it has to give the same bytes as
        // Char.
        for (const int storage : {static_cast<int>(ImageReader::Char), 9}) {
            unsigned char abgr[4] = {};
            ASSERT_TRUE(reader->extractPixels(0, 0, 1, 1, "ABGR", static_cast<ImageReader::PixelStorageType>(storage),
                                              abgr));
            // The map "ABGR" sets the byte order: opaque red comes out as alpha 255, blue 0, green
            // 0, red 255.
            EXPECT_EQ(std::vector<int>(abgr, abgr + 4), (std::vector<int>{255, 0, 0, 255})) << storage;
        }
        // A second lock by the reader's thread is refused.
        std::vector<char> bytes;
        target::ImageWriteTargetArray array(bytes, "png");
        // The write reports the lock already held by its own thread as an exception, where a plain
        // mutex would wait for ever.
        EXPECT_TRUE(thrownBy([&] { ImageWriter(picture(72)).writeToTarget(array); })
                        .is("Tried recursive lock of mutex"));
    }
    std::vector<std::uint32_t> buffer(6, 7);
    // The picture needs 6 * 4 = 24 bytes. One byte less is refused, and the buffer must still hold
    // its 7s, so the size is checked before anything is written.
    EXPECT_FALSE(vnutil::createImage(file, buffer.data(), 6 * 4 - 1));
    EXPECT_EQ(buffer, std::vector<std::uint32_t>(6, 7));
    ASSERT_TRUE(vnutil::createImage(file, buffer.data(), 6 * 4));
    // The caller's buffer receives words in the RGBA layout: red in the top byte, alpha in the
    // lowest.
    EXPECT_EQ(buffer[0], 0xFF0000FFu);
    EXPECT_EQ(buffer, imagelibraryPixels(picture(72)));
}

namespace {

// An unguarded sink that appends byte by byte to one vector, in instrumented code.
class AppendingBuffer : public std::streambuf {
public:
    std::vector<char> bytes;

protected:
    // The loop has no lock of its own, so two writes running at once would mix their bytes or race
    // on the vector.
    std::streamsize xsputn(const char* s, std::streamsize n) override
    {
        for (std::streamsize i = 0; i < n; ++i)
            bytes.push_back(s[i]);
        return n;
    }
    // This buffer sets up no put area, so single characters arrive here. The end marker is not
    // data and is not stored, and not_eof turns it into a value that still signals success.
    int_type overflow(int_type c) override
    {
        if (!traits_type::eq_int_type(c, traits_type::eof()))
            bytes.push_back(traits_type::to_char_type(c));
        return traits_type::not_eof(c);
    }
};

}  // namespace

// Writes from two threads into one unguarded stream run one after the other: every file lands
// whole, and under the thread sanitizer the library's lock orders the appends.
TEST_F(ImageLibrary, TwoThreadsWritingAtOnceRunOneAfterTheOther)
{
    const Image images[2] = {picture(72), picture(96)};
    // Encoded before the threads start, as reference bytes. The comparison relies on the same
    // image giving the same bytes each time.
    const std::vector<char> expected[2] = {encode(images[0], "png"), encode(images[1], "png")};
    constexpr int writesPerThread = 10;
    AppendingBuffer sink;
    std::ostream shared(&sink);
    // Both threads wait here for each other, which makes it likely that their writes really
    // compete.
    std::latch start(2);
    auto writeAll = [&](const Image& image) {
        start.arrive_and_wait();
        for (int i = 0; i < writesPerThread; ++i) {
            // Each write has a target of its own, but all of them end in the same stream, so the
            // targets themselves give no ordering.
            target::ImageWriteTargetStream stream(shared, "png");
            EXPECT_TRUE(ImageWriter(image).writeToTarget(stream));
        }
    };
    std::thread first(writeAll, std::cref(images[0])), second(writeAll, std::cref(images[1]));
    // Both threads have to be finished before the vector is read, since nothing else guards it.
    first.join();
    second.join();

    const std::vector<char>& all = sink.bytes;
    int counts[2] = {0, 0};
    // Walks through the bytes file by file. At each position one of the two references has to
    // match completely; the step is then its length, so the walk ends exactly at the end only if
    // nothing was mixed or cut.
    for (auto at = all.begin(); at != all.end();) {
        const auto whole = [&](const std::vector<char>& png) {
            // The length is tested first so that std::equal does not read past the end.
            return all.end() - at >= static_cast<long>(png.size()) && std::equal(png.begin(), png.end(), at);
        };
        // The two pictures have the same pixels but different resolutions, which is enough to make
        // their files differ.
        const int which = whole(expected[0]) ? 0 : whole(expected[1]) ? 1 : -1;
        // Stops the test before -1 could be used as an index.
        ASSERT_NE(which, -1) << "no whole file at byte " << at - all.begin();
        ++counts[which];
        at += static_cast<long>(expected[which].size());
    }
    EXPECT_EQ(counts[0], writesPerThread);
    EXPECT_EQ(counts[1], writesPerThread);
}

namespace {

// Writes the lowest byte first; size is 2 or 4 for the header fields used below.
void appendLittleEndian(std::vector<char>& bytes, std::uint32_t value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// A complete run-length coded 8-bit BMP of width x height pixels of its first colour: a few
// bytes per row, whatever the area.
std::vector<char> runLengthBmp(std::uint32_t width, std::uint32_t height)
{
    std::vector<char> row;
    // Each pair is a run length of at most 255 and colour index 0. A width of 6000 takes 23 runs
    // of 255 and one of 135, which is 48 bytes.
    for (std::uint32_t left = width; left > 0;) {
        const std::uint32_t run = std::min<std::uint32_t>(left, 255);
        row.push_back(static_cast<char>(run));
        row.push_back(0);
        left -= run;
    }
    // The pair 0, 0 ends a row, and 0, 1 after the last row ends the bitmap.
    row.insert(row.end(), {0, 0});
    std::vector<char> runs;
    for (std::uint32_t y = 0; y < height; ++y)
        runs.insert(runs.end(), row.begin(), row.end());
    runs.insert(runs.end(), {0, 1});
    // File header, information header and two palette entries of four bytes each; the pixel data
    // starts right behind them.
    const std::uint32_t offset = 14 + 40 + 8;
    std::vector<char> bmp = {'B', 'M'};
    appendLittleEndian(bmp, offset + static_cast<std::uint32_t>(runs.size()), 4);
    appendLittleEndian(bmp, 0, 4);
    appendLittleEndian(bmp, offset, 4);
    // Value and byte count of each header field in file order, then the palette. Bit depth 8 goes
    // with compression 1, run-length coding. 2835 pixels per metre is about 72 per inch. Palette
    // entry 0 is 0xFF0000, stored as blue 0, green 0, red 255, so every pixel is red.
    for (const auto& [value, size] : std::initializer_list<std::pair<std::uint32_t, int>>{
             {40, 4}, {width, 4}, {height, 4}, {1, 2}, {8, 2}, {1, 4},
             {static_cast<std::uint32_t>(runs.size()), 4}, {2835, 4}, {2835, 4}, {2, 4}, {0, 4},
             {0xFF0000u, 4}, {0xFFFFFFu, 4}})
        appendLittleEndian(bmp, value, size);
    bmp.insert(bmp.end(), runs.begin(), runs.end());
    return bmp;
}

}  // namespace

// The library refuses a width, height or area beyond the system's bounds before it allocates for
// it, however little data the file holds; images of realistic sizes read.
TEST_F(ImageLibrary, SizesBeyondTheBoundsAreNotDecoded)
{
    const struct {
        std::uint32_t width, height;
        // 65536 is accepted as a width and 65537 is not, in either direction. At 16385 x 16385
        // both sides are well below that, so it is the area that is refused.
        bool read;
    } cases[] = {
        {65536, 1, true}, {65537, 1, false}, {1, 65537, false}, {16385, 16385, false},
    };
    for (const auto& c : cases) {
        const std::string file = saved(runLengthBmp(c.width, c.height), "sized.bmp");
        // The reader lives for one round only, which releases the library before the next file is
        // opened.
        const std::shared_ptr<ImageReader> reader = ImageReader::create(file);
        ASSERT_EQ(static_cast<bool>(reader), c.read) << c.width << " x " << c.height;
        if (reader) {
            EXPECT_EQ(reader->getWidth(), static_cast<int>(c.width));
            EXPECT_EQ(reader->getHeight(), static_cast<int>(c.height));
        }
    }
    const std::shared_ptr<Image> photo = vnutil::createImage(saved(runLengthBmp(6000, 4000), "photo.bmp"));
    ASSERT_TRUE(photo);
    EXPECT_EQ(photo->getWidth(), 6000);
    EXPECT_EQ(photo->getHeight(), 4000);
    // The last pixel shows that all 24 million were decoded, not just the first rows.
    EXPECT_EQ(photo->getPixel(5999, 3999, Image::RGBA), 0xFF0000FFu);
}

TEST_F(ImageLibrary, UnreadableFiles)
{
    write("empty.png", "");
    std::shared_ptr<ImageReader> reader;
    // An empty file gives no reader and prints nothing, while the file that does not exist, below,
    // also has to leave messages on the error output.
    EXPECT_EQ(errorOutputOf([&] { reader = ImageReader::create(vnbase::UString(path("empty.png"))); }), "");
    EXPECT_FALSE(reader);
    const std::string messages =
        errorOutputOf([&] { reader = ImageReader::create(vnbase::UString(path("missing.png"))); });
    EXPECT_FALSE(reader);
    EXPECT_NE(messages.find("ImageReaderImpl ifstream::open exception: "), std::string::npos);
    EXPECT_NE(messages.find("ImageReaderImpl ifstream is not opened!\n"), std::string::npos);
    write("junk.png", "not an image");
    // Content that is no image gives an empty pointer, not an exception.
    EXPECT_FALSE(vnutil::createImage(path("junk.png")));
    // Loading again with another argument still answers true.
    EXPECT_TRUE(vnbase::loadGraphicsMagick("another path"));
}

namespace {

// 64 x 64 pixels of varied colours, which no format holds in 64 bytes.
Image noisyPicture()
{
    Image image(64, 64, Image::RGBA, 72, false);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            image.setPixel(x, y, Image::RGBA, static_cast<int>(((x * 7919u + y * 104729u) * 2654435761u) | 0xFFu));
    return image;
}

// A file-stream target that calls before once the image is encoded, before the file takes it.
class InterruptedFileStream : public target::ImageWriteTargetFileStream {
public:
    InterruptedFileStream(const std::string& path, std::function<void()> before)
        : ImageWriteTargetFileStream(vnbase::UString(path)), before_(std::move(before))
    {
    }
    // Receives the finished encoding. If before_ throws, the base class never gets the bytes; if
    // it stalls, the save stops at a known point between encoding and storing.
    bool writeToBuffer(const void* data, std::size_t size) override
    {
        before_();
        return ImageWriteTargetFileStream::writeToBuffer(data, size);
    }

private:
    std::function<void()> before_;
};

bool savedToFileStream(const Image& image, const std::string& path)
{
    // The target is local, so its destructor has run before the caller looks at the file or the
    // directory.
    target::ImageWriteTargetFileStream stream{vnbase::UString(path)};
    return ImageWriter(image).writeToTarget(stream);
}

std::string bytesOf(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    // The empty braces are the end iterator. A file that cannot be opened gives an empty string,
    // which differs from any saved image.
    return {std::istreambuf_iterator<char>(in), {}};
}

std::vector<std::string> namesIn(const std::filesystem::path& dir)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    // A directory is listed in no fixed order, so the names are sorted to allow a direct
    // comparison.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

// A save to a file stream that answers false, throws or is killed keeps the previous image byte
// for byte, and leaves nothing beside it that the next save does not remove.
TEST_F(ImageLibrary, AFileStreamSaveThatFailsKeepsThePreviousImage)
{
    // Kept in alphabetical order, because the list is compared directly with the sorted result of
    // namesIn.
    const std::vector<std::string> names{"keep.bmp", "keep.jpg", "keep.png"};
    std::map<std::string, std::string> previous;
    for (const std::string& name : names) {
        ASSERT_TRUE(savedToFileStream(picture(72), path(name))) << name;
        previous[name] = bytesOf(file(name));
    }
    // Checks all three files after each failure, so damage to a file other than the one being
    // saved is noticed too.
    const auto expectPrevious = [&](const char* what) {
        for (const std::string& name : names)
            EXPECT_EQ(bytesOf(file(name)), previous[name]) << what << " " << name;
    };

    for (const char* name : {"keep.bmp", "keep.png"})
        EXPECT_FALSE(onAFullDisk([&] { return savedToFileStream(noisyPicture(), path(name)); })) << name;
    expectPrevious("full disk");
    EXPECT_EQ(namesIn(file("")), names);

    // Wider than the encoders take.
    const Image wide(70000, 1, Image::RGBA, 72, false);
    for (const char* name : {"keep.jpg", "keep.png"})
        EXPECT_FALSE(savedToFileStream(wide, path(name))) << name;
    expectPrevious("encoder refusal");
    EXPECT_EQ(namesIn(file("")), names);

    {
        // The inner block destroys the target before the directory is examined, so anything the
        // destructor tidies up is gone by then.
        InterruptedFileStream throwing(path("keep.png"), [] { throw vnbase::Exception("test", 1, "Sink_failed"); });
        EXPECT_TRUE(thrownBy([&] { ImageWriter(noisyPicture()).writeToTarget(throwing); }).is("Sink_failed"));
    }
    expectPrevious("throw");
    EXPECT_EQ(namesIn(file("")), names);

    // The stall function takes the place of before, so the child hangs with the image encoded but
    // not yet stored, and is killed there.
    const pid_t child = killedWhileSaving([&](const std::function<void()>& stall) {
        InterruptedFileStream stalled(path("keep.png"), stall);
        ImageWriter(noisyPicture()).writeToTarget(stalled);
    });
    ASSERT_NE(child, 0);
    expectPrevious("kill");
    const std::vector<std::string> left = namesIn(file(""));
    // A killed process cannot tidy up, so exactly one extra file is expected. Its name starts with
    // the target's name and the child's process id, and therefore sorts behind "keep.png" at the
    // end of the list.
    ASSERT_EQ(left.size(), names.size() + 1);
    EXPECT_EQ(left.back().rfind("keep.png." + std::to_string(child) + "-", 0), 0u) << left.back();

    // A successful save to the same name also has to remove what the killed process left.
    ASSERT_TRUE(savedToFileStream(noisyPicture(), path("keep.png")));
    EXPECT_EQ(namesIn(file("")), names);
    const std::shared_ptr<Image> back = vnutil::createImage(path("keep.png"));
    ASSERT_TRUE(back);
    EXPECT_EQ(imagelibraryPixels(*back), imagelibraryPixels(noisyPicture()));
}

// A pipe without a reader is refused at once; a pipe with a reader and a device are written in
// place and stay what they are, the device that refuses the bytes giving false.
TEST_F(ImageLibrary, AFileStreamWritesPipesAndDevicesInPlace)
{
    // lstat looks at the name itself without following links, so a pipe replaced by a regular file
    // or a link would be noticed.
    const auto isFifo = [&](const char* name) {
        struct stat status;
        return lstat(path(name).c_str(), &status) == 0 && S_ISFIFO(status.st_mode);
    };
    ASSERT_EQ(mkfifo(path("unread.png").c_str(), 0600), 0);
    // The save runs in a thread of its own so that one waiting for a reader can be detected
    // instead of hanging the whole test. The future has to be taken before the task is moved into
    // the thread.
    std::packaged_task<bool()> unread([&] { return savedToFileStream(picture(72), path("unread.png")); });
    std::future<bool> answer = unread.get_future();
    std::thread saving(std::move(unread));
    // Only a guard against a save that waits for a reader: a reader then lets it end.
    const bool returned = answer.wait_for(std::chrono::seconds(60)) == std::future_status::ready;
    // Opening the read end without blocking succeeds at once and releases a writer that is waiting
    // in its own open.
    const int rescue = returned ? -1 : open(path("unread.png").c_str(), O_RDONLY | O_NONBLOCK);
    // The join comes before the fatal check: leaving the function with a joinable thread would
    // terminate the program.
    saving.join();
    if (rescue >= 0)
        close(rescue);
    ASSERT_TRUE(returned) << "the save waited for a reader";
    EXPECT_FALSE(answer.get());
    EXPECT_TRUE(isFifo("unread.png"));

    ASSERT_EQ(mkfifo(path("read.png").c_str(), 0600), 0);
    // The read end is opened first and without blocking, because an ordinary open would wait for a
    // writer that does not exist yet.
    const int reader = open(path("read.png").c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    std::string received;
    {
        target::ImageWriteTargetFileStream stream{vnbase::UString(path("read.png"))};
        ASSERT_TRUE(stream.isValid());
        // Reads may block from here on. The switch comes after the target has been opened, since a
        // read from a pipe without any writer would report its end at once.
        ASSERT_EQ(fcntl(reader, F_SETFL, 0), 0);
        PipeDrain drain(reader);
        EXPECT_TRUE(ImageWriter(noisyPicture()).writeToTarget(stream));
        received = drain.take();
    }
    close(reader);
    const std::vector<char> png = encode(noisyPicture(), "png");
    // The pipe has to deliver exactly the bytes that encoding into memory gives, with nothing
    // added or lost.
    EXPECT_EQ(received, std::string(png.begin(), png.end()));
    EXPECT_TRUE(isFifo("read.png"));

    const struct {
        const char* device;
        // The link provides the .png ending that selects the format, while the data goes to the
        // device behind it.
        const char* link;
        bool taken;
    } devices[] = {{"/dev/null", "null.png", true}, {"/dev/full", "full.png", false}};
    for (const auto& d : devices) {
        struct stat before;
        ASSERT_EQ(stat(d.device, &before), 0);
        std::filesystem::create_symlink(d.device, file(d.link));
        // /dev/null takes every byte, and /dev/full answers each write as a full disk would, so
        // the save has to report false.
        EXPECT_EQ(savedToFileStream(picture(72), path(d.link)), d.taken) << d.device;
        struct stat after;
        ASSERT_EQ(stat(d.device, &after), 0);
        // Type, device number and inode together show that the node is still the same one, not a
        // file put in its place.
        EXPECT_TRUE(S_ISCHR(after.st_mode) && after.st_rdev == before.st_rdev && after.st_ino == before.st_ino)
            << d.device;
        EXPECT_TRUE(std::filesystem::is_symlink(file(d.link))) << d.device;
    }
    // No temporary file may remain beside the pipes and links, neither after the refused saves nor
    // after the successful ones.
    EXPECT_EQ(namesIn(file("")), (std::vector<std::string>{"full.png", "null.png", "read.png", "unread.png"}));
}
