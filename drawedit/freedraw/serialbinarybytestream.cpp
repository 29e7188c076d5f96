/*
 * Reads and writes raw bytes in a buffer owned by the caller, which must outlive the stream. The
 * bounds are checked before a copy, so a refused call moves neither cursor nor count. The reader
 * also remembers whether the doubles it read were finite.
 */
#include "tqdrawedit/freedraweditfeature.h"
#include "tqutil/exception.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr const char* SERIALBINARYBYTESTREAM_SOURCE = "serialstream";
constexpr int LINE_WRITE_PAST_END = 1371;
constexpr int LINE_READ_PAST_END = 1454;

}  // namespace

OSerialBinaryByteStream::OSerialBinaryByteStream(unsigned char* begin, std::uint64_t size)
    : cursor_(begin), remaining_(size)
{
}

void OSerialBinaryByteStream::writeBytes(const unsigned char* data, unsigned long n)
{
    if (n > remaining_) throw vnbase::Exception(SERIALBINARYBYTESTREAM_SOURCE, LINE_WRITE_PAST_END, "TOLVEX_assertion_failure");
    // An empty buffer may have a null pointer, which memcpy must not be given even for zero bytes.
    if (n == 0) return;
    std::memcpy(cursor_, data, n);
    cursor_ += n;
    remaining_ -= n;
    written_ += n;
}

ISerialBinaryByteStream::ISerialBinaryByteStream(const unsigned char* begin, std::uint64_t remaining)
    : cursor_(begin), remaining_(remaining)
{
}

void ISerialBinaryByteStream::requireRemaining(std::uint64_t n) const
{
    // Reading exactly what is left is allowed: with 8 bytes remaining, 8 passes and 9 throws.
    if (n > remaining_) throw vnbase::Exception(SERIALBINARYBYTESTREAM_SOURCE, LINE_READ_PAST_END, "Error_reading_file");
}

void ISerialBinaryByteStream::readBytes(char* data, unsigned long n)
{
    requireRemaining(n);
    if (n == 0) return;
    std::memcpy(data, cursor_, n);
    cursor_ += n;
    remaining_ -= n;
}

void ISerialBinaryByteStream::readDouble(double& value)
{
    ISerialBinaryStream::readDouble(value);
    noteFinite(&value, 1);
}

void ISerialBinaryByteStream::readDoubleArray(double* values, int n)
{
    ISerialBinaryStream::readDoubleArray(values, n);
    noteFinite(values, n);
}

void ISerialBinaryByteStream::noteFinite(const double* values, int n)
{
    const auto finite = [](double v) { return std::isfinite(v); };
    // Once false it stays false: 1.0, NaN, 2.0 ends as false. Nothing is thrown here;
    // buildFeatures asks after setProperties. A negative n counts as an empty range.
    finiteOnly_ = finiteOnly_ && std::all_of(values, values + std::max(n, 0), finite);
}
