/*
 * Encodes images through the Magick library into files, streams or arrays, and resizes them. A
 * target derives the format from an extension and knows where the bytes go; writeToTarget checks
 * it, locks the library, builds a library image from the pixels, describes it, and then either
 * lets the library write the file or passes the encoded bytes to the target. Refusals come back as
 * false, while problems reported by the library during a write become exceptions. The extension
 * helpers also serve the reading side through magickFormatOfPath, so both sides agree on formats.
 */
#include "tqutil/imagewriter.h"

#include "magickcoreloader.h"
#include "tqutil/exception.h"
#include "tqutil/replacementfile.h"
#include "tqutil/ustring.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

namespace vnutil {

namespace {

constexpr const char* source = "imagewriter";

// Rows are handed to the library in memory order, first row on top, so a bottom-up image would
// come out upside down. saveImage turns such images over beforehand.
void requireTopDown(const Image& image, int line)
{
    if (image.isBottomUp())
        throw vnbase::Exception(source, line, "The ImageWriter only support Top-To-Bottom");
}

const std::vector<std::string>& supportedFormats()
{
    // Built on first use and then shared. Initialisation of a local static is thread-safe, and the
    // list is not changed afterwards.
    static const std::vector<std::string> formats = ImageWriter::makeSupportedImageType();
    return formats;
}

// The library records of one operation, released in the order image, settings, exception.
struct MagickRecords {
    // The exception record is initialised at once because the destructor destroys it
    // unconditionally.
    explicit MagickRecords(const vnbase::LockedIMagickCore& core) : core(core) { core.GetExceptionInfo(&exception); }
    ~MagickRecords()
    {
        if (image != nullptr)
            core.DestroyImage(image);
        if (info != nullptr)
            core.DestroyImageInfo(info);
        core.DestroyExceptionInfo(&exception);
    }
    // A copy would release the same library records a second time.
    MagickRecords(const MagickRecords&) = delete;
    MagickRecords& operator=(const MagickRecords&) = delete;

    // True, after the library's report, when the record holds a warning or an error.
    bool caught(const ExceptionInfo& record) const
    {
        if (record.severity == UndefinedException)
            return false;
        core.CatchException(&record);
        return true;
    }

    // Only a reference: the locked core must outlive this object, so the functions here declare
    // their core pointer before the records.
    const vnbase::LockedIMagickCore& core;
    ExceptionInfo exception;
    ImageInfo* info = nullptr;
    ::Image* image = nullptr;
};

// Resolution, depth, alpha, label and quality of the image about to be encoded.
void describe(MagickRecords& records, const Image& image, const detail::ImageWriteTarget& target)
{
    const double r = image.getResolution();
    char density[64];
    // 72 becomes "72x72" and 299.5 becomes "299.5x299.5". %g prints at most six significant
    // digits, so two numbers fit easily in the buffer.
    std::snprintf(density, sizeof density, "%gx%g", r, r);
    records.info->units = PixelsPerInchResolution;
    // The settings keep the string that GetPageGeometry returns, since the local buffer ends with
    // this function.
    records.info->density = records.core.GetPageGeometry(density);
    ::Image* out = records.image;
    out->units = PixelsPerInchResolution;
    out->x_resolution = r;
    out->y_resolution = r;
    // Matches the pixels, which were supplied as one byte per channel.
    out->depth = 8;
    // Clearing matte makes the encoder ignore the alpha channel; the pixel data itself is not
    // changed.
    out->matte = target.getRemoveAlphaChannel() ? MagickFalse : MagickTrue;
    // A kept alpha channel marked as such, so that TIFF readers take it as transparency.
    if (out->matte == MagickTrue && ImageWriter::getMagickImageFormat(target.getImageFormat()) == "TIFF")
        records.core.AddDefinition(records.info, "tiff", "alpha", "unassociated", &records.exception);
    records.core.SetImageAttribute(out, "Label", target.getLabel().c_str());
    // Quality 0 means not set and leaves the library's default in force, so a real quality of 0
    // cannot be requested.
    if (target.getCompressQualityLevel() != 0)
        records.info->quality = static_cast<unsigned long>(target.getCompressQualityLevel());
}

// The encoded bytes handed to a buffer target; false when none came or the sink refused them.
bool encodeToBuffer(MagickRecords& records, detail::ImageWriteTarget& target, bool& failed)
{
    // There is no file name to go by here, so the encoder is selected by the format name placed in
    // the image.
    vnbase::copyMagickName(records.image->magick, ImageWriter::getMagickImageFormat(target.getImageFormat()));
    std::size_t length = 0;
    // Freed by the library also when the sink throws.
    const auto release = [&records](void* bytes) { records.core.MagickFree(bytes); };
    const std::unique_ptr<void, decltype(release)> bytes(
        records.core.ImageToBlob(records.info, records.image, &length, &records.exception), release);
    // Examined before the null test, so that a reported error with no bytes still counts as a
    // failure and leads to an exception. No bytes and no report is just false.
    if (records.caught(records.exception))
        failed = true;
    if (bytes == nullptr)
        return false;
    // Bytes that came with a report, even a warning, are not passed on to the sink.
    bool result = !failed;
    if (result && length > 0) {
        // The type tag makes the downcast valid: Buffer is the tag passed by the
        // ImageWriteTargetBuffer constructor.
        auto* buffer = target.getType() == detail::ImageWriteTarget::Buffer
                           ? static_cast<detail::ImageWriteTargetBuffer*>(&target)
                           : nullptr;
        if (buffer == nullptr) {
            failed = true;
            result = false;
        } else {
            result = buffer->writeToBuffer(bytes.get(), length);
        }
    }
    return result;
}

}  // namespace

namespace detail {

ImageWriteTarget::ImageWriteTarget(TargetType type, const std::string& imageFormat)
    : m_type(type), m_imageFormat(imageFormat)
{
}

ImageWriteTarget::~ImageWriteTarget() = default;

// Both conditions count: markInvalid records a failed preparation, and the extension must be on
// the supported list.
bool ImageWriteTarget::isValid() const { return m_valid && ImageWriter::isSupportedImageType(m_imageFormat); }

ImageWriteTargetFile::ImageWriteTargetFile(const std::string& path)
    : ImageWriteTarget(File, ImageWriter::getImageFileExtension(path)), m_target(path)
{
}

ImageWriteTargetFile::~ImageWriteTargetFile() = default;

ImageWriteTargetBuffer::ImageWriteTargetBuffer(const std::string& extension) : ImageWriteTarget(Buffer, extension) {}

ImageWriteTargetBuffer::~ImageWriteTargetBuffer() = default;

// The stream is kept by reference and must outlive the target.
ImageWriteTargetStream::ImageWriteTargetStream(std::ostream& stream, const std::string& extension)
    : ImageWriteTargetBuffer(extension), m_stream(stream)
{
}

ImageWriteTargetStream::~ImageWriteTargetStream() = default;

bool ImageWriteTargetStream::writeToBuffer(const void* data, std::size_t size)
{
    m_stream.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    // Reports the state of the stream as a whole, so one that had already failed before this write
    // also gives false.
    return static_cast<bool>(m_stream);
}

ImageWriteTargetFileStream::ImageWriteTargetFileStream(const vnbase::UString& path)
    : ImageWriteTargetBuffer(ImageWriter::getImageFileExtension(path))
{
    initTarget(path);
}

ImageWriteTargetFileStream::~ImageWriteTargetFileStream() = default;

// Runs during construction, so a file that cannot be opened makes the target invalid before any
// encoding work. The extension is tested first, and for an unsupported one no file is opened.
void ImageWriteTargetFileStream::initTarget(const vnbase::UString& path)
{
    std::string utf8;
    if (!ImageWriter::isSupportedImageType(ImageWriter::getImageFileExtension(path)) || !path.getUtf8Str(utf8)) {
        markInvalid();
        return;
    }
    // Up to the terminator that the text ends with.
    m_path = utf8.c_str();
    m_file = std::make_unique<serial_detail::ReplacementFile>(m_path);
    if (!m_file->isOpen())
        markInvalid();
}

bool ImageWriteTargetFileStream::writeToBuffer(const void* data, std::size_t size)
{
    if (!isValid())
        return false;
    // The first write uses up the file opened at construction. m_file is null after the move, so
    // another write to the same target opens a new one from m_path.
    const std::unique_ptr<serial_detail::ReplacementFile> file =
        m_file ? std::move(m_file) : std::make_unique<serial_detail::ReplacementFile>(m_path);
    file->stream().write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    // The order matters: the existing file is replaced only once finish has succeeded, so a failed
    // write does not overwrite it.
    return file->finish() && file->replaceTarget();
}

// The caller's array is held by reference and must live until the last write.
ImageWriteTargetArray::ImageWriteTargetArray(std::vector<char>& array, const std::string& extension)
    : ImageWriteTargetBuffer(extension), m_array(array)
{
}

ImageWriteTargetArray::~ImageWriteTargetArray() = default;

bool ImageWriteTargetArray::writeToBuffer(const void* data, std::size_t size)
{
    const char* bytes = static_cast<const char*>(data);
    // Replaces whatever the array held; after two writes it contains just the second image.
    m_array.assign(bytes, bytes + size);
    return true;
}

}  // namespace detail

ImageWriter::ImageWriter(const Image& image) : m_image(image), m_pixelMap(toMagickPixelFormat(image.getFormat()))
{
    requireTopDown(image, 31);
}

// The given format decides how the pixel bytes are read, in place of the image's own. Nothing is
// converted, so a format that does not match the data exchanges the channels.
ImageWriter::ImageWriter(const Image& image, Image::Format format)
    : m_image(image), m_pixelMap(toMagickPixelFormat(format))
{
    requireTopDown(image, 39);
}

// Returns false for an invalid target, or when encoding or the sink fails without a library
// report. A reported problem, warnings included, throws instead, after the library environment has
// been printed.
bool ImageWriter::writeToTarget(detail::ImageWriteTarget& target) const
{
    if (!target.isValid())
        return false;
    const std::shared_ptr<vnbase::LockedIMagickCore> core = vnbase::MagickCoreLoader::getInstance()->lockCore();
    bool failed = false;
    bool result = false;
    {
        // The enclosing block releases these records before the environment report and the
        // exceptions below.
        MagickRecords records(*core);
        records.info = core->CloneImageInfo(nullptr);
        // The four letters of the map and CharPixel together describe four bytes per pixel, which
        // the image data must provide.
        records.image = core->ConstituteImage(static_cast<unsigned long>(m_image.getWidth()),
                                              static_cast<unsigned long>(m_image.getHeight()), m_pixelMap.c_str(),
                                              CharPixel, m_image.getData(), &records.exception);
        // If there is neither a report nor an image, both branches are skipped and the result
        // stays false.
        if (records.caught(records.exception)) {
            failed = true;
        } else if (records.image != nullptr) {
            describe(records, m_image, target);
            if (target.getType() == detail::ImageWriteTarget::File) {
                // The cast is valid because File is the tag passed by the ImageWriteTargetFile
                // constructor.
                const std::string& path = static_cast<detail::ImageWriteTargetFile&>(target).getTarget();
                // The extension chose the format; a name the library cannot take as it is fails.
                if (!vnbase::setMagickFileName(records.image->filename,
                                               getMagickImageFormat(target.getImageFormat()), path)) {
                    failed = true;
                } else {
                    // The library writes directly to the named file here, without the replacement
                    // step that ImageWriteTargetFileStream uses.
                    result = core->WriteImage(records.info, records.image) == MagickPass;
                    // WriteImage leaves its report in the image's own exception record, not in the
                    // one shared by the other calls.
                    if (records.caught(records.image->exception)) {
                        failed = true;
                        result = false;
                    }
                }
            } else {
                result = encodeToBuffer(records, target, failed);
            }
        }
    }
    if (!failed)
        return result;
    vnbase::MagickCoreLoader::getInstance()->printEnvironment();
    if (target.getType() == detail::ImageWriteTarget::File)
        throw vnbase::Exception(source, 222, "Output_file_could_not_be_saved", "Export_image",
                                static_cast<detail::ImageWriteTargetFile&>(target).getTarget());
    throw vnbase::Exception(source, 225, "Failed_to_write_image_target", "Export_image",
                            std::string("Image_library_internal_error_or_unsupported_image_target"));
}

// Image names its formats in the reverse of the byte order that the library map spells out: ABGR
// is stored as red, green, blue, alpha, hence "RGBA". The default covers RGBA, stored as "ABGR".
std::string ImageWriter::toMagickPixelFormat(Image::Format format)
{
    switch (format) {
    case Image::ABGR:
        return "RGBA";
    case Image::ARGB:
        return "BGRA";
    default:
        return "ABGR";
    }
}

// Collects characters backwards to the last dot and then turns them round: "ab.png" gathers "gnp"
// and returns "png". Characters outside ASCII before that dot do no harm, but one after it gives
// an empty extension.
std::string ImageWriter::getImageFileExtension(const vnbase::UString& path)
{
    if (path.length() < 2)
        return {};
    // Any unit of a character above 127 is above 127 itself.
    std::string reversed;
    // The comparison happens before the decrement, so index 0 is visited and the unsigned counter
    // never wraps inside the loop.
    for (unsigned long i = path.getCodeUnitCount(); i-- > 0;) {
        const unsigned c = path[i];
        if (c > 127)
            return {};
        if (c == '.')
            return std::string(reversed.rbegin(), reversed.rend());
        reversed += static_cast<char>(c);
    }
    return {};
}

std::string ImageWriter::getImageFileExtension(const std::string& path)
{
    const std::size_t point = path.rfind('.');
    // Without this test npos + 1 would wrap to 0 and a file named just "png" would pass as its own
    // extension. A dot in a folder, as in "dir.d/file", gives "d/file", which is not supported.
    if (path.size() < 2 || point == std::string::npos)
        return {};
    return path.substr(point + 1);
}

bool ImageWriter::isSupportedImageType(std::string extension)
{
    for (char& c : extension)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const std::vector<std::string>& formats = supportedFormats();
    return std::find(formats.begin(), formats.end(), extension) != formats.end();
}

std::string ImageWriter::getMagickImageFormat(std::string extension)
{
    // Anything unsupported, an empty extension included, falls back to PNG. Callers who must tell
    // the difference ask isSupportedImageType first.
    if (!isSupportedImageType(extension))
        return "PNG";
    for (char& c : extension)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // The library's names differ from these two short extensions: "tif" ends as "TIFF" and "jpg"
    // as "JPEG", while "bmp" simply becomes "BMP".
    if (extension == "TIF")
        return "TIFF";
    if (extension == "JPG")
        return "JPEG";
    return extension;
}

std::vector<std::string> ImageWriter::makeSupportedImageType()
{
    // Entries must be lower case, as the lookup lowers the extension first. A new entry whose
    // upper-case form is not the library's format name also needs a case in getMagickImageFormat.
    return {"jpg", "jpeg", "bmp", "tiff", "tif", "png", "gif"};
}

bool saveImage(const Image& image, const std::string& path, bool removeAlpha)
{
    // Declared outside the condition so that the turned copy lives as long as the writer that uses
    // it.
    std::shared_ptr<Image> upright;
    // The writer's constructor throws on a bottom-up image, so its pixels are first transferred to
    // a top-down one of equal size, format and resolution.
    if (image.isBottomUp()) {
        upright = std::make_shared<Image>(image.getWidth(), image.getHeight(), image.getFormat(),
                                          image.getResolution(), false);
        upright->fill(image);
    }
    const ImageWriter writer(upright ? *upright : image);
    detail::ImageWriteTargetFile target(path);
    target.setRemoveAlphaChannel(removeAlpha);
    return writer.writeToTarget(target);
}

std::shared_ptr<Image> resizeImage(const Image& image, int width, int height)
{
    // A side below 1 is not an error: the caller gets a copy at the original size. Each return of
    // this function gives a new image, never null.
    if (width < 1 || height < 1 || (width == image.getWidth() && height == image.getHeight()))
        return std::make_shared<Image>(image);
    const std::shared_ptr<vnbase::LockedIMagickCore> core = vnbase::MagickCoreLoader::getInstance()->lockCore();
    // One map serves for both handing the pixels in and taking them out, which keeps the channel
    // order of the source.
    const std::string map = ImageWriter::toMagickPixelFormat(image.getFormat());
    MagickRecords records(*core);
    records.image = core->ConstituteImage(static_cast<unsigned long>(image.getWidth()),
                                          static_cast<unsigned long>(image.getHeight()), map.c_str(), CharPixel,
                                          image.getData(), &records.exception);
    core->CatchException(&records.exception);
    // The resolution is carried over unchanged, so halving the pixels of a 300 dpi image also
    // halves its printed size.
    auto result = std::make_shared<Image>(width, height, image.getFormat(), image.getResolution(), false);
    if (records.image == nullptr)
        return result;
    ::Image* resized = core->ResizeImage(records.image, static_cast<unsigned long>(width),
                                         static_cast<unsigned long>(height), GaussianFilter, 0.8, &records.exception);
    core->CatchException(&records.exception);
    if (resized != nullptr) {
        core->DispatchImage(resized, 0, 0, static_cast<unsigned long>(width), static_cast<unsigned long>(height),
                            map.c_str(), CharPixel, result->getData(), &records.exception);
        core->CatchException(&records.exception);
        // The resized image is separate from the one in records, which frees only its own, so it
        // has to be destroyed here.
        core->DestroyImage(resized);
    }
    return result;
}

}  // namespace vnutil

// Unlike getMagickImageFormat, this gives an empty string for an unknown extension instead of PNG,
// so a file to be read is not forced into a wrong format: "scan.tif" gives "TIFF", "scan.xyz"
// gives nothing.
std::string vnbase::magickFormatOfPath(const std::string& path)
{
    const std::string extension = vnutil::ImageWriter::getImageFileExtension(path);
    return vnutil::ImageWriter::isSupportedImageType(extension) ? vnutil::ImageWriter::getMagickImageFormat(extension)
                                                                 : std::string();
}
