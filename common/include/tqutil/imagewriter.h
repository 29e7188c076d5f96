#pragma once

#include "tqutil/image.h"
#include "tqutil/tqutil_export.h"

#include <cstddef>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace vnbase {
class UString;
}

namespace serial_detail {
class ReplacementFile;
}

namespace vnutil {

namespace detail {

// Where an encoded image goes: a file the image library writes itself, or a byte sink. The
// encoding is named by a file extension ("jpg", "jpeg", "bmp", "tiff", "tif", "png", "gif").
class TQUTIL_API ImageWriteTarget {
public:
    enum TargetType { File = 0, Buffer = 1 };

    ImageWriteTarget(TargetType type, const std::string& imageFormat);
    virtual ~ImageWriteTarget();

    TargetType getType() const { return m_type; }
    std::string getImageFormat() const { return m_imageFormat; }
    bool getRemoveAlphaChannel() const { return m_removeAlphaChannel; }
    void setRemoveAlphaChannel(bool remove) { m_removeAlphaChannel = remove; }
    // Stored in the image as its "Label" attribute; "TOLVEX" unless set.
    void setLabel(std::string label) { m_label = std::move(label); }
    const std::string& getLabel() const { return m_label; }
    // 0 keeps the library's default.
    void setCompressQualityLevel(int level) { m_compressQualityLevel = level; }
    int getCompressQualityLevel() const { return m_compressQualityLevel; }
    // False once marked invalid or when the encoding is not supported.
    bool isValid() const;
    void markInvalid() { m_valid = false; }

private:
    bool m_valid = true;
    TargetType m_type;
    bool m_removeAlphaChannel = false;
    int m_compressQualityLevel = 0;
    std::string m_imageFormat;
    std::string m_label = "TOLVEX";
};

// A file named by an 8-bit path, encoded by its extension; the caller keeps the path alive.
class TQUTIL_API ImageWriteTargetFile : public ImageWriteTarget {
public:
    explicit ImageWriteTargetFile(const std::string& path);
    ~ImageWriteTargetFile() override;
    const std::string& getTarget() const { return m_target; }

private:
    const std::string& m_target;
};

class TQUTIL_API ImageWriteTargetBuffer : public ImageWriteTarget {
public:
    explicit ImageWriteTargetBuffer(const std::string& extension);
    ~ImageWriteTargetBuffer() override;
    // Takes the encoded bytes; false when the sink did not take them all.
    virtual bool writeToBuffer(const void* data, std::size_t size) = 0;
};

// The caller's stream, which stays open.
class TQUTIL_API ImageWriteTargetStream : public ImageWriteTargetBuffer {
public:
    ImageWriteTargetStream(std::ostream& stream, const std::string& extension);
    ~ImageWriteTargetStream() override;
    bool writeToBuffer(const void* data, std::size_t size) override;

private:
    std::ostream& m_stream;
};

// A file named by a Unicode path, which each image written replaces once it is whole on the
// disk: a save that fails, throws or is killed leaves the file as it was. A pipe or a device is
// written in place and stays what it is. Invalid when the extension is not supported or the
// file cannot be opened beside its target (nor a pipe without a reader, which is not waited for).
class TQUTIL_API ImageWriteTargetFileStream : public ImageWriteTargetBuffer {
public:
    explicit ImageWriteTargetFileStream(const vnbase::UString& path);
    ~ImageWriteTargetFileStream() override;
    // True once the file holds exactly these bytes.
    bool writeToBuffer(const void* data, std::size_t size) override;

private:
    void initTarget(const vnbase::UString& path);

    std::string m_path;
    // The file the next image is written to, opened ahead so that a target that cannot take
    // one is invalid before anything is encoded.
    std::unique_ptr<serial_detail::ReplacementFile> m_file;
};

// The caller's vector, which afterwards holds exactly the encoded image.
class TQUTIL_API ImageWriteTargetArray : public ImageWriteTargetBuffer {
public:
    ImageWriteTargetArray(std::vector<char>& array, const std::string& extension);
    ~ImageWriteTargetArray() override;
    bool writeToBuffer(const void* data, std::size_t size) override;

private:
    std::vector<char>& m_array;
};

}  // namespace detail

// Encodes a packed top-down image through the image library.
class TQUTIL_API ImageWriter {
public:
    // Both refuse a bottom-up image with "The ImageWriter only support Top-To-Bottom".
    explicit ImageWriter(const Image& image);
    // The pixels are read as format, whatever the image says.
    ImageWriter(const Image& image, Image::Format format);

    // False for an invalid target, when the library makes no image or a sink does not take
    // the bytes; a library error throws "Output_file_could_not_be_saved" (file targets) or
    // "Failed_to_write_image_target", after the library report on the standard error stream.
    bool writeToTarget(detail::ImageWriteTarget& target) const;

    // The library's channel map of the pixels of a format, in memory order.
    static std::string toMagickPixelFormat(Image::Format format);
    // The characters after the last point; empty without a point, for fewer than two
    // characters, or (Unicode) when a character above 127 follows the last point.
    static std::string getImageFileExtension(const vnbase::UString& path);
    static std::string getImageFileExtension(const std::string& path);
    static bool isSupportedImageType(std::string extension);
    // The library's format name: the upper-case extension ("TIFF" for "tif", "JPEG" for
    // "jpg"), "PNG" for an unsupported one.
    static std::string getMagickImageFormat(std::string extension);
    static std::vector<std::string> makeSupportedImageType();

private:
    const Image& m_image;
    std::string m_pixelMap;
};

// Writes the image to the file, upright also when it is stored bottom-up.
TQUTIL_API bool saveImage(const Image& image, const std::string& path, bool removeAlpha);
// A new top-down image of the size (Gaussian filter); a copy when a size is below 1 or the
// size is the image's own.
TQUTIL_API std::shared_ptr<Image> resizeImage(const Image& image, int width, int height);

}  // namespace vnutil
