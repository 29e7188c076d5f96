/*
 * Writes and reads values as their bytes in memory, without names or type marks, so a reader must
 * ask for the same types in the same order on a machine with the same layout. The named methods
 * first try a raw window, raw_, that lies directly in the sink's or source's own storage, and fall
 * back to writeBytes or readBytes when it is absent or too small. Those slow paths account for
 * what passed through the window, do their work and offer the window again. A window is offered
 * only when the object is exactly the class in question, since a derived class's own writeBytes or
 * readBytes would otherwise be bypassed.
 */
#include "tqutil/serialstream.h"

#include "countedread.h"
#include "intchunks.h"
#include "serialerrors.h"

#include <climits>
#include <cstring>
#include <typeinfo>
#include <stdexcept>

using serial_detail::getFromInts;
using serial_detail::putAsInts;
using serial_detail::readContiguous;

namespace {

// Makes the stored int independent of whether plain char is signed: the byte 0xE9 is written as
// -23 everywhere.
[[gnu::always_inline]] inline int signExtended(char c) { return static_cast<signed char>(c); }
// Keeps the low eight bits, so -23 and 233 both come back as the byte 0xE9.
char lowByte(int value) { return static_cast<char>(value); }

// Out of line, so that the named methods' path in place needs no stack frame.
template <typename T>
[[gnu::noinline]] void writeThroughBytes(OSerialBinaryStream& out, T value)
{
    unsigned char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    out.writeBytes(bytes, sizeof(T));
}

// The bytes of a Stored, converted to the value's type.
template <typename Stored, typename T>
[[gnu::noinline]] void readThroughBytes(ISerialBinaryStream& in, T& value)
{
    char bytes[sizeof(Stored)];
    in.readBytes(bytes, sizeof(Stored));
    Stored stored;
    std::memcpy(&stored, bytes, sizeof(Stored));
    value = static_cast<T>(stored);
}

}  // namespace

// In place where the sink offers raw output, as the typed operators write.
template <typename T>
void OSerialBinaryStream::writeValue(T value)
{
    // The slow path goes through writeBytes, which can open the raw output for the values that
    // follow.
    if (!putRaw(value)) [[unlikely]]
        writeThroughBytes(*this, value);
}

// Comments leave no bytes, so a reader has nothing to skip.
void OSerialBinaryStream::writeComment(std::string) {}
void OSerialBinaryStream::writeBool(bool value) { writeValue<unsigned char>(value ? 1 : 0); }
void OSerialBinaryStream::writeChar(char value) { writeValue(value); }
void OSerialBinaryStream::writeUChar(unsigned char value) { writeValue(value); }
void OSerialBinaryStream::writeInt(int value) { writeValue(value); }
void OSerialBinaryStream::writeLongLong(long long value) { writeValue(value); }
// Goes out with the bits of an int: 4294967295 is written as -1, and readUInt gets the same bits
// back.
void OSerialBinaryStream::writeUInt(unsigned int value) { writeInt(static_cast<int>(value)); }
void OSerialBinaryStream::writeFloat(float value) { writeValue(value); }
void OSerialBinaryStream::writeDouble(double value) { writeValue(value); }

void OSerialBinaryStream::writeIntArray(const int* values, std::size_t n)
{
    // Gives the same bytes as writing the elements one by one, so either way of reading fits.
    writeBytes(reinterpret_cast<const unsigned char*>(values), n * sizeof(int));
}

void OSerialBinaryStream::writeFloatArray(const float* values, std::size_t n)
{
    writeBytes(reinterpret_cast<const unsigned char*>(values), n * sizeof(float));
}

void OSerialBinaryStream::writeDoubleArray(const double* values, std::size_t n)
{
    writeBytes(reinterpret_cast<const unsigned char*>(values), n * sizeof(double));
}

// In place where the raw output takes the length and all the characters at once.
void OSerialBinaryStream::writeString(std::string value)
{
    // A string too long for an int length throws here, before a byte is written.
    const int length = serial_detail::checkedLength(value.size());
    // One int for the length and one for each character: "ab" takes 12 bytes, holding 2, 97 and
    // 98.
    if (char* at = rawRoom((value.size() + 1) * sizeof(int))) {
        serial_detail::storeUnaligned(at, length);
        for (const char c : value) {
            // Steps on before storing, because the first int holds the length.
            at += sizeof(int);
            serial_detail::storeUnaligned(at, signExtended(c));
        }
        return;
    }
    // The same layout as above, for a sink without room for the whole string at once.
    writeInt(length);
    putAsInts(value.data(), value.size(), signExtended,
              [this](const int* ints, std::size_t count) { writeIntArray(ints, count); });
}

// One byte for each character: "ab" takes 6 bytes here and 12 in writeString, so each form must be
// read by its own counterpart.
void OSerialBinaryStream::writeByteString(std::string value)
{
    writeInt(serial_detail::checkedLength(value.size()));
    writeBytes(reinterpret_cast<const unsigned char*>(value.data()), value.size());
}

// In place where the sink lends its bytes, as the typed operators read.
template <typename T, typename Stored>
void ISerialBinaryStream::readValue(T& value)
{
    Stored stored;
    if (takeRaw(stored)) [[likely]]
        value = static_cast<T>(stored);
    else
        readThroughBytes<Stored>(*this, value);
}

template <typename T>
void ISerialBinaryStream::readValues(T* values, int n)
{
    // A negative count reads nothing; cast to unsigned, it would turn into a huge byte count.
    if (n > 0) readBytes(reinterpret_cast<char*>(values), static_cast<unsigned long>(n) * sizeof(T));
}

// Any byte but 0 is true.
void ISerialBinaryStream::readBool(bool& value) { readValue<bool, unsigned char>(value); }

void ISerialBinaryStream::readChar(char& value) { readValue(value); }
void ISerialBinaryStream::readUChar(unsigned char& value) { readValue(value); }
void ISerialBinaryStream::readInt(int& value) { readValue(value); }
void ISerialBinaryStream::readLongLong(long long& value) { readValue(value); }
void ISerialBinaryStream::readFloat(float& value) { readValue(value); }
void ISerialBinaryStream::readDouble(double& value) { readValue(value); }

// The int's bits read in place: an unsigned int may be accessed as its signed type.
void ISerialBinaryStream::readUInt(unsigned int& value) { readInt(reinterpret_cast<int&>(value)); }

void ISerialBinaryStream::readIntArray(int* values, int n) { readValues(values, n); }
void ISerialBinaryStream::readFloatArray(float* values, int n) { readValues(values, n); }
void ISerialBinaryStream::readDoubleArray(double* values, int n) { readValues(values, n); }

namespace {

// A negative length fails as resizing a string to it would.
std::size_t stringLength(int length)
{
    if (length < 0) throw std::length_error("basic_string::resize");
    return static_cast<std::size_t>(length);
}

}  // namespace

void ISerialBinaryStream::readString(std::string& value)
{
    int length;
    readInt(length);
    // A character stands in the stream as a whole int, so the size given for one value is
    // sizeof(int) and not that of a char. getFromInts converts the ints back chunk by chunk.
    readContiguous(*this, value, stringLength(length), 1, sizeof(int), [this](char* chars, std::size_t n) {
        getFromInts(chars, n, lowByte, [this](int* ints, std::size_t count) {
            readBytes(reinterpret_cast<char*>(ints), count * sizeof(int));
        });
    });
}

void ISerialBinaryStream::readByteString(std::string& value)
{
    int length;
    readInt(length);
    // Here a character is one byte in the stream and needs no conversion.
    readContiguous(*this, value, stringLength(length), 1, 1, [this](char* chars, std::size_t n) { readBytes(chars, n); });
}

// Appends behind whatever the vector already holds. The vector is not owned and must outlive the
// stream.
OSerialBinaryMemoryStream::OSerialBinaryMemoryStream(std::vector<char>& target) : target_(&target) {}

// The typed operators append in place once it is clear that no derived class overrides anything.
void OSerialBinaryMemoryStream::writeBytes(const unsigned char* data, unsigned long n)
{
    // The check cannot move to the constructor, where typeid names this class even for a derived
    // object. Raw and slow writes both append at the vector's end, so they can be mixed without
    // settling anything.
    if (!raw_.target && typeid(*this) == typeid(OSerialBinaryMemoryStream)) raw_.target = target_;
    target_->insert(target_->end(), data, data + n);
}

// The vector is not owned. It must outlive the stream and keep its storage and size, as the window
// points into it.
ISerialBinaryMemoryStream::ISerialBinaryMemoryStream(const std::vector<char>& source) : source_(&source) {}

// Values read in place move only raw_.next, so position_ lags until this adds the difference: a
// position of 10 and 8 bytes taken make 18. Clearing the window keeps the same bytes from being
// counted twice.
void ISerialBinaryMemoryStream::settle()
{
    if (lentFrom_) position_ += static_cast<std::size_t>(raw_.next - lentFrom_);
    lentFrom_ = raw_.next = raw_.end = nullptr;
}

// Lends the rest of the vector once it is clear that no derived class overrides anything.
void ISerialBinaryMemoryStream::lend()
{
    // The class is checked until it passes once; after that lending_ answers.
    if (!lending_) {
        if (typeid(*this) != typeid(ISerialBinaryMemoryStream)) return;
        lending_ = true;
    }
    lentFrom_ = raw_.next = source_->data() + position_;
    raw_.end = source_->data() + source_->size();
}

void ISerialBinaryMemoryStream::readBytes(char* data, unsigned long n)
{
    settle();
    // Compared by subtraction, which cannot wrap because position_ never passes the size. With 2
    // bytes left, a request for 4 throws and copies nothing.
    if (source_->size() - position_ < n) serial_detail::throwEndOfFile(n);
    if (n > 0) {
        std::memcpy(data, source_->data() + position_, n);
        position_ += n;
    }
    lend();
}

bool ISerialBinaryMemoryStream::checkAvailable(std::uint64_t count, std::size_t valueBytes)
{
    // Works out the position without settling, so the window stays as it is. A shortage throws,
    // and true means the bytes are there and the caller may size its storage at once.
    const std::size_t position = lentFrom_ ? position_ + static_cast<std::size_t>(raw_.next - lentFrom_) : position_;
    const std::uint64_t needed = serial_detail::saturatedProduct(count, valueBytes);
    if (needed > source_->size() - position) serial_detail::throwEndOfFile(needed);
    return true;
}

// The ostream is not owned and must outlive this object, whose destructor still writes to it.
OSerialBinaryFileStream::OSerialBinaryFileStream(std::ostream& out, bool buffered)
    : out_(&out), buffered_(buffered), buffer_(buffered ? BUFFER_SIZE : 0)
{
}

OSerialBinaryFileStream::~OSerialBinaryFileStream() { flush(); }

// Raw writes move raw_.next and not count_, so this must run before count_ is used.
void OSerialBinaryFileStream::takeRawCount()
{
    if (rawOffered_) count_ = static_cast<int>(raw_.next - buffer_.data());
}

// Room for the typed operators up to, not including, the 1024th byte: a write that would reach
// it takes the slow path and flushes first.
void OSerialBinaryFileStream::offerRaw()
{
    if (!rawOffered_) {
        if (!buffered_ || typeid(*this) != typeid(OSerialBinaryFileStream)) return;
        rawOffered_ = true;
    }
    raw_.next = buffer_.data() + count_;
    raw_.end = buffer_.data() + BUFFER_SIZE - 1;
}

// Hands the waiting bytes to the ostream but does not flush the ostream itself. count_ is reset
// before offerRaw, which places the window by it.
void OSerialBinaryFileStream::flush()
{
    takeRawCount();
    if (count_ > 0) out_->write(buffer_.data(), count_);
    count_ = 0;
    offerRaw();
}

void OSerialBinaryFileStream::writeBytes(const unsigned char* data, unsigned long n)
{
    if (n == 0) return;
    takeRawCount();
    // With 1000 bytes waiting, 23 more make 1023 and stay in the buffer. 24 more would make 1024,
    // so the 1000 are flushed first and the 24 go straight to the ostream, in order.
    if (buffered_ && count_ + n < BUFFER_SIZE) {
        std::memcpy(buffer_.data() + count_, data, n);
        count_ += static_cast<int>(n);
    } else {
        flush();
        takeRawCount();
        out_->write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(n));
    }
    offerRaw();
}

ISerialBinaryFileStream::ISerialBinaryFileStream(std::istream& in) : in_(&in) {}

// Until this settles, the istream still counts the bytes read in place as unread, and code reading
// on from it would get them again.
ISerialBinaryFileStream::~ISerialBinaryFileStream() { settle(); }

// Moves the stream buffer past the bytes taken from the window. This has to come before any direct
// use of in_; lender_ is null while nothing is lent.
void ISerialBinaryFileStream::settle()
{
    if (!lender_) return;
    const auto taken = static_cast<std::size_t>(raw_.next - lentFrom_);
    serial_detail::StreamBufferView::advance(lender_, taken);
    consumed_ += taken;
    lender_ = nullptr;
    raw_.next = raw_.end = nullptr;
}

// The get area is lent as it stands (at most what a gbump can move), and only while the stream
// is good: values then come from bytes the stream itself already holds.
void ISerialBinaryFileStream::lend()
{
    if (!lending_) {
        if (typeid(*this) != typeid(ISerialBinaryFileStream)) return;
        lending_ = true;
    }
    std::streambuf* buffer = in_->rdbuf();
    // Without a window each read goes through readBytes, which reports the stream's failure.
    if (!buffer || in_->rdstate() != std::ios_base::goodbit) return;
    const char* next = serial_detail::StreamBufferView::next(buffer);
    const char* end = serial_detail::StreamBufferView::end(buffer);
    if (end - next > INT_MAX) end = next + INT_MAX;
    lender_ = buffer;
    lentFrom_ = raw_.next = next;
    raw_.end = end;
}

void ISerialBinaryFileStream::readBytes(char* data, unsigned long n)
{
    settle();
    if (n > 0) {
        in_->read(data, static_cast<std::streamsize>(n));
        // Counted before the checks, so that consumed_ stays right even when the read came up
        // short.
        consumed_ += static_cast<std::uint64_t>(in_->gcount());
        // A short read sets the fail bit along with the end bit, so the end must be tested first
        // to be told apart from a read error.
        if (in_->eof()) serial_detail::throwEndOfFile(n);
        if (in_->fail()) serial_detail::throwReadError();
    }
    lend();
}

bool ISerialBinaryFileStream::checkAvailable(std::uint64_t count, std::size_t valueBytes)
{
    // The extent is measured from the buffer's real position and consumed_, and both are right
    // only after settling.
    settle();
    std::uint64_t left;
    const bool known = extent_.remaining(*in_, consumed_, left);
    lend();
    // False means that the stream cannot tell how much is left, not that bytes are lacking; a
    // known shortage throws.
    if (!known) return false;
    const std::uint64_t needed = serial_detail::saturatedProduct(count, valueBytes);
    if (needed > left) serial_detail::throwEndOfFile(needed);
    return true;
}
