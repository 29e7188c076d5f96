#pragma once

#include "tqutil/tqutil_export.h"

#include "tqarray/array.h"

#include <complex>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <istream>
#include <memory>
#include <ostream>
#include <sstream>
#include <streambuf>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace vnbase {
class Serializable;
class UString;
}  // namespace vnbase

namespace vnutil {
class Image;
}

namespace vnvec {
class DVec2;
class DVec3;
}  // namespace vnvec

// Message key of a binary reader that runs out of bytes.
inline constexpr const char* END_OF_FILE_REACHED = "End_of_file_reached";
// Message key of a writer given a value its encoding cannot carry.
inline constexpr const char* ERROR_WRITING_FILE = "Error_writing_file";

namespace serial_detail {

// The get area of a stream buffer, read in place: what sgetc/sbumpc would take next, without
// a call per character. Reaches the protected members through their base-class pointers.
class StreamBufferView : private std::streambuf {
public:
    static const char* next(std::streambuf* buffer) { return (buffer->*&StreamBufferView::gptr)(); }
    static const char* end(std::streambuf* buffer) { return (buffer->*&StreamBufferView::egptr)(); }
    // Consumes n characters of the get area; n must not exceed end - next.
    static void advance(std::streambuf* buffer, std::size_t n)
    {
        (buffer->*&StreamBufferView::gbump)(static_cast<int>(n));
    }
};

// How many characters a standard input stream still holds: its end, found once by seeking,
// less what the serial stream has consumed since (characters others take are not seen, so the
// figure errs on the large side).
class TQUTIL_API StreamExtent {
public:
    // left from the consumed count of the serial stream; false for a stream that cannot seek.
    bool remaining(std::istream& in, std::uint64_t consumed, std::uint64_t& left);

private:
    enum class State { unknown, known, unseekable };
    State state_ = State::unknown;
    // The stream's end, counted in consumed characters.
    std::uint64_t end_ = 0;
};

}  // namespace serial_detail

// Typed output of persistent data; the encoding is the implementation's. Array operations
// write no count: the composite operators write it in front.
class TQUTIL_API OSerialStream {
public:
    virtual ~OSerialStream();
    // A note for human readers; binary encodings drop it.
    virtual void writeComment(std::string text) = 0;
    virtual void writeBool(bool value) = 0;
    virtual void writeChar(char value) = 0;
    virtual void writeUChar(unsigned char value) = 0;
    virtual void writeInt(int value) = 0;
    virtual void writeIntArray(const int* values, std::size_t n) = 0;
    virtual void writeLongLong(long long value) = 0;
    virtual void writeUInt(unsigned int value) = 0;
    virtual void writeFloat(float value) = 0;
    virtual void writeFloatArray(const float* values, std::size_t n) = 0;
    virtual void writeDouble(double value) = 0;
    virtual void writeDoubleArray(const double* values, std::size_t n) = 0;
    // The length, then the characters: one int each in the binary encoding.
    virtual void writeString(std::string value) = 0;
    // The length, then the characters: one byte each in the binary encoding.
    virtual void writeByteString(std::string value) = 0;

    // The bytes of value written in place where the stream offers raw output (its encoding is
    // the value's bytes and nothing overrides the typed operations); false otherwise, and then
    // the value goes through its typed operation.
    template <typename T>
    bool putRaw(const T& value);

protected:
    // n bytes of raw output to fill at once: in place, or at the end of the target grown by n;
    // null where the stream offers no raw output or too little room in place.
    char* rawRoom(std::size_t n);

    // Raw output for the typed operators, without a virtual call: written to [next, end), or
    // appended to target. Empty unless a sink offers it.
    struct RawOutput {
        std::vector<char>* target = nullptr;
        char* next = nullptr;
        char* end = nullptr;
    };
    RawOutput raw_;
};

namespace serial_detail {

// The value's bytes at at.
template <typename T>
[[gnu::always_inline]] inline void storeUnaligned(char* at, T value)
{
#if defined(__GNUC__)
    // Stored as a T: unlike a byte copy, the store cannot change the writer's positions, so
    // that they stay in registers from one value to the next.
    using Unaligned __attribute__((aligned(1))) = T;
    *reinterpret_cast<Unaligned*>(at) = value;
#else
    std::memcpy(at, &value, sizeof(T));
#endif
}

// The value's bytes at the end of target.
template <typename T>
inline void appendValue(std::vector<char>& target, const T& value)
{
    char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    target.insert(target.end(), bytes, bytes + sizeof(T));
}

// Out of line, for a target without room for the value: the insertion grows it.
template <typename T>
[[gnu::noinline]] void appendGrowing(std::vector<char>& target, T value)
{
    appendValue(target, value);
}

}  // namespace serial_detail

template <typename T>
inline bool OSerialStream::putRaw(const T& value)
{
    static_assert(std::is_trivially_copyable_v<T>);
    if (raw_.end - raw_.next >= static_cast<std::ptrdiff_t>(sizeof(T))) [[likely]] {
        serial_detail::storeUnaligned(raw_.next, value);
        raw_.next += sizeof(T);
        return true;
    }
    if (!raw_.target) return false;
    std::vector<char>& target = *raw_.target;
    // The room measured as the insertion measures it, so that the compiler drops the insertion's
    // growth from this path: the growth stays out of line.
    const auto room = static_cast<std::size_t>(target.data() + target.capacity() - (target.data() + target.size()));
    if (room < sizeof(T)) [[unlikely]]
        serial_detail::appendGrowing(target, value);
    else
        serial_detail::appendValue(target, value);
    return true;
}

// Typed input of persistent data; reads exactly what the matching OSerialStream wrote.
// The array readers of the base go element by element.
class TQUTIL_API ISerialStream {
public:
    virtual ~ISerialStream();
    virtual void readBool(bool& value) = 0;
    virtual void readChar(char& value) = 0;
    virtual void readUChar(unsigned char& value) = 0;
    virtual void readInt(int& value) = 0;
    virtual void readLongLong(long long& value) = 0;
    virtual void readIntArray(int* values, int n);
    virtual void readUInt(unsigned int& value) = 0;
    virtual void readFloat(float& value) = 0;
    virtual void readDouble(double& value) = 0;
    virtual void readFloatArray(float* values, int n);
    virtual void readDoubleArray(double* values, int n);
    // Real and imaginary parts interleaved, read through readDoubleArray 100 values at a time.
    virtual void readComplexArray(std::complex<double>* values, int n);
    virtual void readString(std::string& value) = 0;
    virtual void readByteString(std::string& value) = 0;
    // Whether count values of valueBytes bytes each in the binary encoding can still follow:
    // true when they can, the stream's end-of-data error when they cannot, false when the
    // stream cannot tell. Readers call it before they allocate for a count they read.
    virtual bool checkAvailable(std::uint64_t count, std::size_t valueBytes);

    // The value taken in place from the stream's raw input where it offers it (see putRaw);
    // false otherwise, and then the value must be read through its typed operation.
    template <typename T>
    bool takeRaw(T& value);

protected:
    // Raw input for the typed operators, without a virtual call: the bytes [next, end) that
    // the sink lends them. Empty unless a sink offers it.
    struct RawInput {
        const char* next = nullptr;
        const char* end = nullptr;
    };
    RawInput raw_;
};

// The value is stored with its own type, so that the compiler knows the store leaves the lent
// range alone.
template <typename T>
inline bool ISerialStream::takeRaw(T& value)
{
    static_assert(std::is_trivially_copyable_v<T>);
    if (raw_.end - raw_.next < static_cast<std::ptrdiff_t>(sizeof(T))) [[unlikely]]
        return false;
    T taken;
    std::memcpy(&taken, raw_.next, sizeof(T));
    raw_.next += sizeof(T);
    value = taken;
    return true;
}

// Binary encoding: every value as its little-endian bytes, unaligned, through writeBytes.
class TQUTIL_API OSerialBinaryStream : public OSerialStream {
public:
    void writeComment(std::string text) override;
    void writeBool(bool value) override;
    void writeChar(char value) override;
    void writeUChar(unsigned char value) override;
    void writeInt(int value) override;
    void writeIntArray(const int* values, std::size_t n) override;
    void writeLongLong(long long value) override;
    void writeUInt(unsigned int value) override;
    void writeFloat(float value) override;
    void writeFloatArray(const float* values, std::size_t n) override;
    void writeDouble(double value) override;
    void writeDoubleArray(const double* values, std::size_t n) override;
    void writeString(std::string value) override;
    void writeByteString(std::string value) override;
    // Hands n raw bytes to the sink.
    virtual void writeBytes(const unsigned char* data, unsigned long n) = 0;

private:
    template <typename T>
    void writeValue(T value);
};

// Binary decoding through readBytes, which takes exactly n bytes or throws.
class TQUTIL_API ISerialBinaryStream : public ISerialStream {
public:
    void readBool(bool& value) override;
    void readChar(char& value) override;
    void readUChar(unsigned char& value) override;
    void readInt(int& value) override;
    void readLongLong(long long& value) override;
    void readIntArray(int* values, int n) override;
    void readUInt(unsigned int& value) override;
    void readFloat(float& value) override;
    void readDouble(double& value) override;
    void readFloatArray(float* values, int n) override;
    void readDoubleArray(double* values, int n) override;
    void readString(std::string& value) override;
    void readByteString(std::string& value) override;
    virtual void readBytes(char* data, unsigned long n) = 0;

private:
    template <typename T, typename Stored = T>
    void readValue(T& value);
    template <typename T>
    void readValues(T* values, int n);
};

// Appends to a byte vector that the caller owns; earlier content stays in front. The typed
// operators append in place.
class TQUTIL_API OSerialBinaryMemoryStream : public OSerialBinaryStream {
public:
    explicit OSerialBinaryMemoryStream(std::vector<char>& target);
    void writeBytes(const unsigned char* data, unsigned long n) override;

private:
    std::vector<char>* target_;
};

// Reads a byte vector that the caller owns, from its first byte on; the typed operators read
// in place. The vector must not change while the stream reads it.
class TQUTIL_API ISerialBinaryMemoryStream : public ISerialBinaryStream {
public:
    explicit ISerialBinaryMemoryStream(const std::vector<char>& source);
    // Too few bytes left: "End_of_file_reached" with "File_block_size" n, position kept.
    void readBytes(char* data, unsigned long n) override;
    // Exact: the bytes after the position.
    bool checkAvailable(std::uint64_t count, std::size_t valueBytes) override;

private:
    // Takes back what the typed operators consumed of the lent bytes into position_.
    void settle();
    void lend();

    const std::vector<char>* source_;
    std::size_t position_ = 0;
    const char* lentFrom_ = nullptr;
    bool lending_ = false;
};

// Writes to a standard stream that the caller opened and keeps open. Buffered, writes that
// stay below 1024 bytes together are collected; the destructor writes what still waits.
class TQUTIL_API OSerialBinaryFileStream : public OSerialBinaryStream {
public:
    OSerialBinaryFileStream(std::ostream& out, bool buffered);
    ~OSerialBinaryFileStream() override;
    OSerialBinaryFileStream(const OSerialBinaryFileStream&) = delete;
    OSerialBinaryFileStream& operator=(const OSerialBinaryFileStream&) = delete;
    void writeBytes(const unsigned char* data, unsigned long n) override;
    // Writes the waiting bytes to the standard stream (without flushing that).
    void flush();

    static constexpr int BUFFER_SIZE = 1024;

private:
    // The waiting bytes are [buffer_, raw_.next) where the typed operators write in place.
    void takeRawCount();
    void offerRaw();

    std::ostream* out_;
    bool buffered_;
    std::vector<char> buffer_;
    int count_ = 0;
    bool rawOffered_ = false;
};

// Reads from a standard stream that the caller opened and keeps open; the typed operators take
// values in place from its buffer, never reading ahead of what the stream itself buffers. The
// buffer's read position catches up with the values so taken at the next readBytes or
// checkAvailable and when the serial stream is destroyed; between these the caller leaves the
// standard stream alone.
class TQUTIL_API ISerialBinaryFileStream : public ISerialBinaryStream {
public:
    explicit ISerialBinaryFileStream(std::istream& in);
    ~ISerialBinaryFileStream() override;
    ISerialBinaryFileStream(const ISerialBinaryFileStream&) = delete;
    ISerialBinaryFileStream& operator=(const ISerialBinaryFileStream&) = delete;
    // The end of the stream: "End_of_file_reached" with "File_block_size" n; any other
    // failure: "Error_reading_file".
    void readBytes(char* data, unsigned long n) override;
    // Against the size of a seekable stream; false for a stream that cannot seek.
    bool checkAvailable(std::uint64_t count, std::size_t valueBytes) override;

private:
    // Moves the buffer's read position past what the typed operators took, and takes the lent
    // bytes back.
    void settle();
    // Lends the typed operators what the buffer holds, when nothing overrides the reads.
    void lend();

    std::istream* in_;
    // The buffer whose get area is lent, from lentFrom_ on.
    std::streambuf* lender_ = nullptr;
    const char* lentFrom_ = nullptr;
    bool lending_ = false;
    // Bytes taken from the standard stream.
    std::uint64_t consumed_ = 0;
    serial_detail::StreamExtent extent_;
};

// Text encoding: each value a token followed by one blank; a comment is "# text" and ends
// its line. The owner sets the precision of the stream to 17 so that doubles read back exactly.
// Numbers are written in the classic locale whatever the stream's locale; a char the reader
// would take for a separator or a comment (whitespace, '#') fails with "Error_writing_file".
class TQUTIL_API OSerialTextStream : public OSerialStream {
public:
    explicit OSerialTextStream(std::ostream& out);
    void writeComment(std::string text) override;
    void writeBool(bool value) override;
    void writeChar(char value) override;
    void writeUChar(unsigned char value) override;
    void writeInt(int value) override;
    void writeIntArray(const int* values, std::size_t n) override;
    void writeLongLong(long long value) override;
    void writeUInt(unsigned int value) override;
    void writeFloat(float value) override;
    void writeFloatArray(const float* values, std::size_t n) override;
    // "NAN", "INF" and "-INF" for the non-finite values.
    void writeDouble(double value) override;
    void writeDoubleArray(const double* values, std::size_t n) override;
    // The length, a blank, the characters as they are, a blank.
    void writeString(std::string value) override;
    void writeByteString(std::string value) override;

private:
    void put(const char* text, std::size_t n);
    template <std::size_t Room, typename Format>
    void writeToken(Format format);
    template <typename T>
    void writeNumber(T value);
    template <typename T>
    void writeFloating(T value);

    std::ostream* out_;
    // The state, format and buffer of out_, reached without its virtual-base lookup.
    std::basic_ios<char>* ios_;
    std::ostringstream formatter_;
};

// Reads the text encoding: tokens split at whitespace, comments skipped where a token could
// start, line breaks counted. Every failure is "Error_reading_file" with "Line_number", the
// line of the failure counted from 1.
class TQUTIL_API ISerialTextStream : public ISerialStream {
public:
    explicit ISerialTextStream(std::istream& in);
    void readBool(bool& value) override;
    void readChar(char& value) override;
    void readUChar(unsigned char& value) override;
    void readInt(int& value) override;
    void readLongLong(long long& value) override;
    void readUInt(unsigned int& value) override;
    void readFloat(float& value) override;
    void readDouble(double& value) override;
    void readString(std::string& value) override;
    void readByteString(std::string& value) override;
    // Each value takes at least two characters (the token and its blank); checked against the
    // size of a seekable stream, false for one that cannot seek.
    bool checkAvailable(std::uint64_t count, std::size_t valueBytes) override;

private:
    bool checkCharacters(std::uint64_t n);
    void requireGood();
    void skipToToken();
    // Valid until the next read.
    std::string_view nextToken();
    bool readDoubleInPlace(double& value);
    [[noreturn]] void throwReadError() const;
    char nextChar();
    void countLine(char c);
    template <typename T>
    void parse(std::string_view token, T& value);
    template <typename T>
    void parseInt(std::string_view token, T& value);
    template <typename T>
    void parseReal(std::string_view token, T& value);

    std::istream* in_;
    // The state and buffer of in_, reached without its virtual-base lookup.
    std::basic_ios<char>* ios_;
    char previous_ = 0;
    int line_ = 0;
    std::uint64_t consumed_ = 0;
    std::string token_;
    std::istringstream parser_;
    serial_detail::StreamExtent extent_;
};

// Typed operators: each maps a value onto the stream's typed operations and returns the
// stream. A container is its count (written unsigned, read as int) followed by its elements.
// The scalars go in place where the stream offers raw output, otherwise through the typed operation.
namespace serial_detail {
template <typename T>
inline OSerialStream& putScalar(OSerialStream& out, T value, void (OSerialStream::*write)(T))
{
    if (!out.putRaw(value)) (out.*write)(value);
    return out;
}
template <typename T>
inline ISerialStream& takeScalar(ISerialStream& in, T& value, void (ISerialStream::*read)(T&))
{
    if (!in.takeRaw(value)) (in.*read)(value);
    return in;
}
}  // namespace serial_detail

inline OSerialStream& operator<<(OSerialStream& out, char value)
{
    return serial_detail::putScalar(out, value, &OSerialStream::writeChar);
}
inline OSerialStream& operator<<(OSerialStream& out, unsigned char value)
{
    return serial_detail::putScalar(out, value, &OSerialStream::writeUChar);
}
inline OSerialStream& operator<<(OSerialStream& out, bool value)
{
    if (!out.putRaw(static_cast<unsigned char>(value ? 1 : 0))) out.writeBool(value);
    return out;
}
inline OSerialStream& operator<<(OSerialStream& out, int value)
{
    return serial_detail::putScalar(out, value, &OSerialStream::writeInt);
}
inline OSerialStream& operator<<(OSerialStream& out, unsigned int value)
{
    return serial_detail::putScalar(out, value, &OSerialStream::writeUInt);
}
inline OSerialStream& operator<<(OSerialStream& out, long long value)
{
    return serial_detail::putScalar(out, value, &OSerialStream::writeLongLong);
}
inline OSerialStream& operator<<(OSerialStream& out, float value)
{
    return serial_detail::putScalar(out, value, &OSerialStream::writeFloat);
}
inline OSerialStream& operator<<(OSerialStream& out, double value)
{
    return serial_detail::putScalar(out, value, &OSerialStream::writeDouble);
}

TQUTIL_API OSerialStream& operator<<(OSerialStream& out, const std::complex<double>& value);
TQUTIL_API OSerialStream& operator<<(OSerialStream& out, const vnvec::DVec2& value);
TQUTIL_API OSerialStream& operator<<(OSerialStream& out, const vnvec::DVec3& value);
TQUTIL_API OSerialStream& operator<<(OSerialStream& out, const std::string& value);
// A literal would otherwise be written as a bool.
OSerialStream& operator<<(OSerialStream& out, const char* value) = delete;
// The number of UTF-16 code units, then each unit as an int.
TQUTIL_API OSerialStream& operator<<(OSerialStream& out, const vnbase::UString& value);
// The class id, the comment "class" and the raw data, with no writer options.
TQUTIL_API OSerialStream& operator<<(OSerialStream& out, const vnbase::Serializable& value);
TQUTIL_API OSerialStream& operator<<(OSerialStream& out, const std::vector<int>& value);
TQUTIL_API OSerialStream& operator<<(OSerialStream& out, const std::vector<double>& value);
TQUTIL_API OSerialStream& operator<<(OSerialStream& out, const std::vector<float>& value);
// A bool (false for no image), then format, resolution, width, height and one int per pixel.
TQUTIL_API OSerialStream& operator<<(OSerialStream& out, const std::shared_ptr<vnutil::Image>& value);

// The scalars come in place where the stream offers raw input, otherwise through the typed operation.
inline ISerialStream& operator>>(ISerialStream& in, char& value)
{
    return serial_detail::takeScalar(in, value, &ISerialStream::readChar);
}
inline ISerialStream& operator>>(ISerialStream& in, unsigned char& value)
{
    return serial_detail::takeScalar(in, value, &ISerialStream::readUChar);
}
inline ISerialStream& operator>>(ISerialStream& in, bool& value)
{
    unsigned char byte;
    if (in.takeRaw(byte))
        value = byte != 0;
    else
        in.readBool(value);
    return in;
}
inline ISerialStream& operator>>(ISerialStream& in, int& value)
{
    return serial_detail::takeScalar(in, value, &ISerialStream::readInt);
}
inline ISerialStream& operator>>(ISerialStream& in, unsigned int& value)
{
    return serial_detail::takeScalar(in, value, &ISerialStream::readUInt);
}
inline ISerialStream& operator>>(ISerialStream& in, long long& value)
{
    return serial_detail::takeScalar(in, value, &ISerialStream::readLongLong);
}
inline ISerialStream& operator>>(ISerialStream& in, float& value)
{
    return serial_detail::takeScalar(in, value, &ISerialStream::readFloat);
}
inline ISerialStream& operator>>(ISerialStream& in, double& value)
{
    return serial_detail::takeScalar(in, value, &ISerialStream::readDouble);
}

TQUTIL_API ISerialStream& operator>>(ISerialStream& in, std::complex<double>& value);
TQUTIL_API ISerialStream& operator>>(ISerialStream& in, vnvec::DVec2& value);
TQUTIL_API ISerialStream& operator>>(ISerialStream& in, vnvec::DVec3& value);
TQUTIL_API ISerialStream& operator>>(ISerialStream& in, std::string& value);
// Keeps the low 16 bits of each int; a count of 0 or less gives the empty string.
TQUTIL_API ISerialStream& operator>>(ISerialStream& in, vnbase::UString& value);
// The class id read must be the object's ("Incompatible_version" otherwise).
TQUTIL_API ISerialStream& operator>>(ISerialStream& in, vnbase::Serializable& value);
// A new object of the class id read, through the registered factories.
TQUTIL_API ISerialStream& operator>>(ISerialStream& in, std::shared_ptr<vnbase::Serializable>& value);
// A negative count throws the std::length_error of resizing.
TQUTIL_API ISerialStream& operator>>(ISerialStream& in, std::vector<int>& value);
TQUTIL_API ISerialStream& operator>>(ISerialStream& in, std::vector<double>& value);
TQUTIL_API ISerialStream& operator>>(ISerialStream& in, std::vector<float>& value);
TQUTIL_API ISerialStream& operator>>(ISerialStream& in, std::vector<bool>& value);
TQUTIL_API ISerialStream& operator>>(ISerialStream& in, std::vector<vnvec::DVec2>& value);
TQUTIL_API ISerialStream& operator>>(ISerialStream& in, std::vector<vnvec::DVec3>& value);
// Storage is kept when the count is unchanged; a negative count leaves the array empty and
// throws std::bad_alloc.
TQUTIL_API ISerialStream& operator>>(ISerialStream& in, Array<double, 1>& value);
TQUTIL_API ISerialStream& operator>>(ISerialStream& in, Array<std::complex<double>, 1>& value);
// A read image is top-down.
TQUTIL_API ISerialStream& operator>>(ISerialStream& in, std::shared_ptr<vnutil::Image>& value);
