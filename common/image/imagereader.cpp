/*
 * Decodes image files through the Magick library and hands out their pixels, size and resolution.
 * A reader takes the library lock when constructed and keeps it, together with the decoded image,
 * until it is destroyed, so readers should be short-lived. Opening goes one of two ways: a narrow
 * path is read by the library itself, while a UString path is loaded into memory here and decoded
 * from there. Both end in decode, which must succeed before pixels are extracted. The createImage
 * functions run the whole sequence for callers who want just the pixels.
 */
#include "tqutil/imagereader.h"

#include "magickcoreloader.h"
#include "tqutil/ustring.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iostream>
#include <vector>

namespace vnutil {

namespace {

// The reader of the image library: the decoded image and its settings, under the lock.
class ImageReaderImpl : public ImageReader {
public:
    // The lock is taken before anything else and may come back null, which the destructor, open
    // and extractPixelsImpl each test before using it.
    ImageReaderImpl() : m_core(vnbase::MagickCoreLoader::getInstance()->lockCore()) {}
    // Runs while m_core is still held, since members are released only after this body. The null
    // tests serve readers whose open stopped before decoding.
    ~ImageReaderImpl() override
    {
        if (!m_core)
            return;
        if (m_magickImage != nullptr)
            m_core->DestroyImageList(m_magickImage);
        if (m_imageInfo != nullptr)
            m_core->DestroyImageInfo(m_imageInfo);
    }

    bool open(const std::string& path) override
    {
        if (!m_core)
            return false;
        return decode(path, [&](ExceptionInfo* exception) -> ::Image* {
            // The format comes from the extension, or is empty for an unsupported one. A refused
            // name returns no image, which decode treats as failure.
            if (!vnbase::setMagickFileName(m_imageInfo->filename, vnbase::magickFormatOfPath(path), path))
                return nullptr;
            return m_core->ReadImage(m_imageInfo, exception);
        });
    }

    bool open(const vnbase::UString& path) override
    {
        if (!m_core)
            return false;
        std::string utf8;
        if (!path.getUtf8Str(utf8))
            return false;
        // The bytes are read here so that the library never has to interpret a path with
        // characters outside ASCII.
        std::vector<char> bytes;
        if (!readFile(utf8.c_str(), bytes))
            return false;
        std::string ascii;
        // The result is not tested: the ASCII form is only the path to be remembered, and decoding
        // works from the bytes.
        path.getAsciiString(ascii);
        return decode(ascii, [&](ExceptionInfo* exception) {
            return m_core->BlobToImage(m_imageInfo, bytes.data(), bytes.size(), exception);
        });
    }

protected:
    bool extractPixelsImpl(long x, long y, unsigned long columns, unsigned long rows, const char* map,
                           PixelStorageType storage, void* pixels) const override
    {
        if (!m_core)
            return false;
        // The cast relies on both enumerations numbering their storage types alike. A value
        // outside Char to Double is treated as Char.
        const auto type = storage >= Char && storage <= Double ? static_cast<StorageType>(storage) : CharPixel;
        ExceptionInfo exception;
        m_core->GetExceptionInfo(&exception);
        bool done = m_core->DispatchImage(m_magickImage, x, y, columns, rows, map, type, pixels, &exception) ==
                    MagickPass;
        // Any report, even a warning, turns the result into false, although pixels may already
        // have been written to the buffer.
        if (exception.severity != UndefinedException) {
            m_core->CatchException(&exception);
            done = false;
        }
        m_core->DestroyExceptionInfo(&exception);
        return done;
    }

private:
    // The whole file; false, with the messages of the system, when it cannot be opened or is
    // empty.
    static bool readFile(const char* path, std::vector<char>& bytes)
    {
        std::ifstream in;
        // Makes a failed open throw, so that its message can be logged. The setting stays on: a
        // failed seek or a short read later leaves this function as an exception, not as false.
        in.exceptions(std::ios::failbit | std::ios::badbit);
        try {
            in.open(path, std::ios::in | std::ios::binary);
        } catch (const std::exception& e) {
            std::cerr << "ImageReaderImpl ifstream::open exception: " << e.what() << " ; " << std::strerror(errno)
                      << "\n";
        }
        if (!in.is_open()) {
            std::cerr << "ImageReaderImpl ifstream is not opened!\n";
            return false;
        }
        in.seekg(0, std::ios::end);
        const std::streamoff size = in.tellg();
        if (size <= 0)
            return false;
        in.seekg(0, std::ios::beg);
        bytes.assign(static_cast<std::size_t>(size), 0);
        in.read(bytes.data(), size);
        in.close();
        return true;
    }

    // Decodes with read(exception) into new settings, a CMYK image transformed to RGB; on success
    // keeps the path and takes the size and resolution.
    template <typename Read>
    bool decode(const std::string& path, Read&& read)
    {
        ExceptionInfo exception;
        m_core->GetExceptionInfo(&exception);
        // Must exist before read is called, since both callbacks use m_imageInfo. The settings and
        // the image go straight into members, so the destructor frees them after a failure too.
        // Nothing earlier is freed here, which means one decode per reader.
        m_imageInfo = m_core->CloneImageInfo(nullptr);
        m_magickImage = read(&exception);
        bool done = m_magickImage != nullptr;
        // A warning is enough to reject the file, even when an image was returned.
        if (exception.severity != UndefinedException) {
            m_core->CatchException(&exception);
            done = false;
        }
        m_core->DestroyExceptionInfo(&exception);
        // Inks are no red, green and blue: the pixels are handed on in RGB, alpha kept as alpha.
        if (done && m_magickImage->colorspace == CMYKColorspace)
            done = m_core->TransformColorspace(m_magickImage, RGBColorspace) == MagickPass;
        // After a failure the path, size and resolution keep their initial values.
        if (done) {
            m_path = path;
            readAttributes();
        }
        return done;
    }

    void readAttributes()
    {
        m_width = static_cast<std::int32_t>(m_magickImage->columns);
        m_height = static_cast<std::int32_t>(m_magickImage->rows);
        // Assumed true, then cleared below when the unit is unknown or the resolution is not above
        // 0, NaN included.
        m_hasDPI = true;
        // Example: 300 dpi is stored as 11811 pixels per metre, or 118.11 per centimetre. Times
        // 25.4 that is 2999.994, rounded to 3000, and divided by 10 gives 300. Only the horizontal
        // resolution is consulted.
        if (m_magickImage->units == PixelsPerCentimeterResolution) {
            // To the tenth: whole pixels per metre, as PNG stores them, hold no more (a step is
            // 0.0254 dpi), so a resolution written and read back comes back unchanged.
            m_resolution = static_cast<float>(std::round(m_magickImage->x_resolution * 25.4) / 10);
        } else if (m_magickImage->units == PixelsPerInchResolution) {
            m_resolution = static_cast<float>(m_magickImage->x_resolution);
        } else {
            // Callers still get a usable number, while m_hasDPI tells them that it was not in the
            // file.
            m_resolution = 72;
            m_hasDPI = false;
        }
        // A stored resolution of 0 (a BMP with 0 pixels per metre) names none.
        if (!(m_resolution > 0))
            m_hasDPI = false;
    }

    // Both records below are freed through this pointer, so it must stay set for as long as they
    // exist.
    std::shared_ptr<vnbase::LockedIMagickCore> m_core;
    ::Image* m_magickImage = nullptr;
    ImageInfo* m_imageInfo = nullptr;
    std::string m_path;
};

// The path type selects the open overload. When open fails, the reader is destroyed on return,
// which frees any partial result and its hold on the lock.
template <typename Path>
std::shared_ptr<ImageReader> createReader(const Path& path)
{
    auto reader = std::make_shared<ImageReaderImpl>();
    if (!reader->open(path))
        return nullptr;
    return reader;
}

}  // namespace

ImageReader::~ImageReader() = default;

std::shared_ptr<ImageReader> ImageReader::create(const std::string& path) { return createReader(path); }

std::shared_ptr<ImageReader> ImageReader::create(const vnbase::UString& path) { return createReader(path); }

std::shared_ptr<Image> createImage(const std::string& path)
{
    const std::shared_ptr<ImageReader> reader = ImageReader::create(path);
    if (!reader)
        return nullptr;
    // Resolutions under 0.5, zero included, become 96. A file without a unit arrives as 72 and
    // stays 72.
    const float resolution = reader->getResolution() < 0.5f ? 96.0f : reader->getResolution();
    auto image = std::make_shared<Image>(reader->getWidth(), reader->getHeight(), Image::RGBA, resolution, false);
    // The result is not examined, so null from this function means only that the file could not be
    // opened or decoded.
    reader->extractPixels(0, 0, static_cast<unsigned long>(reader->getWidth()),
                          static_cast<unsigned long>(reader->getHeight()), "ABGR", ImageReader::Char,
                          image->getData());
    return image;
}

bool createImage(const std::string& path, void* buffer, unsigned long length)
{
    const std::shared_ptr<ImageReader> reader = ImageReader::create(path);
    if (!reader)
        return false;
    // Widened before multiplying: 30000 x 20000 x 4 is 2,400,000,000, more than an int holds.
    const auto needed = static_cast<unsigned long long>(reader->getWidth()) *
                        static_cast<unsigned long long>(reader->getHeight()) * 4;
    // A short buffer is refused before anything is written to it. For 100 x 50 pixels, 20000 bytes
    // are enough.
    if (length < needed)
        return false;
    return reader->extractPixels(0, 0, static_cast<unsigned long>(reader->getWidth()),
                                 static_cast<unsigned long>(reader->getHeight()), "ABGR", ImageReader::Char, buffer);
}

}  // namespace vnutil
