/*
 * Holds what the serial streams share: the functions that raise their errors, the defaults of the
 * base classes, and the operators for strings, vectors, arrays and images. A container goes out as
 * an int count followed by its elements. On reading, checkAvailable is asked whether that many
 * elements can follow; where the stream cannot tell, they are read into storage that grows with
 * the data, so a wrong count ends in a read error and not in a huge allocation. The operators use
 * the virtual read and write methods and so serve each kind of stream.
 */
#include "tqutil/serialstream.h"

#include "countedread.h"
#include "intchunks.h"
#include "serialerrors.h"
#include "tqutil/exception.h"
#include "tqutil/image.h"
#include "tqutil/ustring.h"
#include "tqutil/vnvec.h"

#include <algorithm>
#include <climits>
#include <new>
#include <stdexcept>
#include <type_traits>

using serial_detail::getFromInts;
using serial_detail::putAsInts;
using serial_detail::readContiguous;

namespace serial_detail {

void throwEndOfFile(unsigned long requested)
{
    throw vnbase::Exception(__FILE__, __LINE__, END_OF_FILE_REACHED, "File_block_size", requested);
}

void throwReadError() { throw vnbase::Exception(__FILE__, __LINE__, "Error_reading_file"); }

void throwReadError(int lineNumber)
{
    throw vnbase::Exception(__FILE__, __LINE__, "Error_reading_file", "Line_number", lineNumber);
}

int checkedLength(std::size_t n)
{
    // 2147483647 still passes; one more throws.
    if (n > static_cast<std::size_t>(INT_MAX))
        throw vnbase::Exception(__FILE__, __LINE__, ERROR_WRITING_FILE, "Length", static_cast<unsigned long>(n));
    return static_cast<int>(n);
}

// Measures the end once and afterwards only subtracts. With 40 bytes consumed and 100 ahead, end_
// becomes 140; at 90 consumed, 50 are left. The count of consumed bytes must therefore be kept by
// the caller without gaps.
bool StreamExtent::remaining(std::istream& in, std::uint64_t consumed, std::uint64_t& left)
{
    if (state_ == State::unknown) {
        // Seeks on the buffer and not on the istream, so a seek that fails leaves the istream's
        // state bits alone.
        std::streambuf* buffer = in.rdbuf();
        const auto here = buffer ? buffer->pubseekoff(0, std::ios_base::cur, std::ios_base::in) : std::streampos(-1);
        const auto end = here != std::streampos(-1) ? buffer->pubseekoff(0, std::ios_base::end, std::ios_base::in)
                                                   : std::streampos(-1);
        // The position has to be restored exactly; a stream where that fails is treated as
        // unseekable from then on.
        if (end == std::streampos(-1) || buffer->pubseekpos(here, std::ios_base::in) != here) {
            state_ = State::unseekable;
        } else {
            state_ = State::known;
            end_ = static_cast<std::uint64_t>(end - here) + consumed;
        }
    }
    if (state_ == State::unseekable) return false;
    // More may have been consumed than the measured end allows, for instance from a file that has
    // grown, and the unsigned difference would then wrap.
    left = end_ > consumed ? end_ - consumed : 0;
    return true;
}

}  // namespace serial_detail

OSerialStream::~OSerialStream() = default;

// Returns room for n bytes that counts as written at once, so the caller must fill all of it. The
// window is tried first, then the target vector is grown. Null means neither is there and the
// caller must take the slow path. The pointer holds only until the next write, which may move the
// vector's storage.
char* OSerialStream::rawRoom(std::size_t n)
{
    if (raw_.end - raw_.next >= static_cast<std::ptrdiff_t>(n)) {
        char* at = raw_.next;
        raw_.next += n;
        return at;
    }
    if (!raw_.target) return nullptr;
    const std::size_t size = raw_.target->size();
    raw_.target->resize(size + n);
    return raw_.target->data() + size;
}

ISerialStream::~ISerialStream() = default;

// By default a stream cannot tell what is left, and callers then read without sizing their storage
// in advance.
bool ISerialStream::checkAvailable(std::uint64_t, std::size_t) { return false; }

// The array defaults read one element at a time, so a stream has to override them only to be
// faster. A count of 0 or less reads nothing.
void ISerialStream::readIntArray(int* values, int n)
{
    for (int i = 0; i < n; ++i) readInt(values[i]);
}

void ISerialStream::readFloatArray(float* values, int n)
{
    for (int i = 0; i < n; ++i) readFloat(values[i]);
}

void ISerialStream::readDoubleArray(double* values, int n)
{
    for (int i = 0; i < n; ++i) readDouble(values[i]);
}

void ISerialStream::readComplexArray(std::complex<double>* values, int n)
{
    // Read in chunks so that the doubled count stays small and cannot overflow an int: 250 values
    // go as 100, 100 and 50, at most 200 doubles a call.
    constexpr int chunk = 100;
    for (int done = 0; done < n;) {
        const int count = std::min(chunk, n - done);
        // The standard lays out a complex<double> as two adjacent doubles, real part first, which
        // allows this cast.
        readDoubleArray(reinterpret_cast<double*>(values + done), 2 * count);
        done += count;
    }
}

namespace {

// The count in front of a container, written unsigned and read as an int.
void writeCount(OSerialStream& out, std::size_t n)
{
    out << static_cast<unsigned int>(serial_detail::checkedLength(n));
}

// The result may be negative, and each caller has to deal with that itself.
int readCount(ISerialStream& in)
{
    int n;
    in >> n;
    return n;
}

// The count of a std::vector; a negative one fails as resizing to it would.
std::size_t readVectorCount(ISerialStream& in)
{
    const int n = readCount(in);
    if (n < 0) throw std::length_error("vector::resize");
    return static_cast<std::size_t>(n);
}

// Count, then readArray of the elements, each made of valuesPerElement values of T's scalar.
template <std::size_t valuesPerElement = 1, typename T, typename ReadArray>
ISerialStream& readVector(ISerialStream& in, std::vector<T>& value, ReadArray readArray)
{
    // The size of one number and not of the element: a DVec3 of 24 bytes with 3 values gives 8.
    constexpr std::size_t scalarBytes = sizeof(T) / valuesPerElement;
    readContiguous(in, value, readVectorCount(in), valuesPerElement, scalarBytes, readArray);
    return in;
}

// Count, reshape keeping the storage of an unchanged count, then readArray (also for 0). A
// count the stream cannot vouch for is read into a growing vector first.
template <typename T, typename ReadArray>
ISerialStream& readArray1(ISerialStream& in, Array<T, 1>& value, ReadArray readArray)
{
    const int n = readCount(in);
    if (n < 0) {
        // A negative count empties the array before throwing, so no old values remain in it.
        value = Array<T, 1>();
        throw std::bad_alloc();
    }
    // True means the bytes are there, so the array can be sized and filled directly.
    if (in.checkAvailable(n, sizeof(T))) {
        value.resize(n);
        readArray(value.data(), n);
        return in;
    }
    // The array itself stays untouched until all the elements have arrived.
    std::vector<T> elements;
    readContiguous(in, elements, static_cast<std::size_t>(n), 1, sizeof(T),
                   [&readArray](T* p, std::size_t count) { readArray(p, static_cast<int>(count)); });
    value.resize(n);
    std::copy(elements.begin(), elements.end(), value.data());
    return in;
}

template <typename Vec>
double* coordinates(Vec* points)
{
    // Guarantees that n points are nothing but 2n or 3n doubles in a row, on which the array reads
    // rely.
    static_assert(std::is_standard_layout_v<Vec> && sizeof(Vec) == Vec::size() * sizeof(double));
    return reinterpret_cast<double*>(points);
}

}  // namespace

OSerialStream& operator<<(OSerialStream& out, const std::complex<double>& value)
{
    return out << value.real() << value.imag();
}

OSerialStream& operator<<(OSerialStream& out, const vnvec::DVec2& value) { return out << value[0] << value[1]; }

OSerialStream& operator<<(OSerialStream& out, const vnvec::DVec3& value)
{
    return out << value[0] << value[1] << value[2];
}

OSerialStream& operator<<(OSerialStream& out, const std::string& value)
{
    out.writeString(value);
    return out;
}

OSerialStream& operator<<(OSerialStream& out, const vnbase::UString& value)
{
    const unsigned long n = value.getCodeUnitCount();
    // The same layout as a string, a length and then one int for each unit, but the units are not
    // sign-extended: 0xFFFF is written as 65535.
    out << serial_detail::checkedLength(n);
    putAsInts(
        value.getCodeUnits(), n, [](unsigned short unit) { return static_cast<int>(unit); },
        [&out](const int* ints, std::size_t count) { out.writeIntArray(ints, count); });
    return out;
}

OSerialStream& operator<<(OSerialStream& out, const std::vector<int>& value)
{
    writeCount(out, value.size());
    out.writeIntArray(value.data(), value.size());
    return out;
}

OSerialStream& operator<<(OSerialStream& out, const std::vector<double>& value)
{
    writeCount(out, value.size());
    out.writeDoubleArray(value.data(), value.size());
    return out;
}

OSerialStream& operator<<(OSerialStream& out, const std::vector<float>& value)
{
    writeCount(out, value.size());
    out.writeFloatArray(value.data(), value.size());
    return out;
}

// Pixels go row by row, so a view with padded rows writes its picture only.
OSerialStream& operator<<(OSerialStream& out, const std::shared_ptr<vnutil::Image>& value)
{
    // The flag comes first, and for a null image it is all that is written.
    out << static_cast<bool>(value);
    if (!value) return out;
    const vnutil::Image& image = *value;
    out << static_cast<int>(image.getFormat()) << image.getResolution() << image.getWidth() << image.getHeight();
    // An image without width has no pixels, so its rows are skipped.
    const int rows = image.getWidth() > 0 ? image.getHeight() : 0;
    for (int y = 0; y < rows; ++y) {
        // The stride counts pixels, as the data pointer is one of 32-bit values. The cast makes
        // the product wider than int where pointers are 64 bits.
        const std::uint32_t* row = image.getData() + static_cast<std::ptrdiff_t>(y) * image.getStride();
        out.writeIntArray(reinterpret_cast<const int*>(row), static_cast<std::size_t>(image.getWidth()));
    }
    return out;
}

ISerialStream& operator>>(ISerialStream& in, std::complex<double>& value)
{
    // Read into locals, so a failure halfway leaves the value as it was.
    double re;
    double im;
    in >> re >> im;
    value = {re, im};
    return in;
}

ISerialStream& operator>>(ISerialStream& in, vnvec::DVec2& value) { return in >> value[0] >> value[1]; }

ISerialStream& operator>>(ISerialStream& in, vnvec::DVec3& value) { return in >> value[0] >> value[1] >> value[2]; }

ISerialStream& operator>>(ISerialStream& in, std::string& value)
{
    in.readString(value);
    return in;
}

ISerialStream& operator>>(ISerialStream& in, vnbase::UString& value)
{
    const int n = readCount(in);
    value = vnbase::UString();
    // A negative length gives an empty string here, while the vectors throw for it.
    if (n <= 0) return in;
    std::vector<unsigned short> units;
    // A unit takes two bytes in memory but a whole int in the stream, so sizeof(int) is the size
    // to count with.
    readContiguous(in, units, static_cast<std::size_t>(n), 1, sizeof(int), [&in](unsigned short* p, std::size_t count) {
        getFromInts(
            p, count, [](int word) { return static_cast<unsigned short>(word); },
            [&in](int* ints, std::size_t chunk) { in.readIntArray(ints, static_cast<int>(chunk)); });
    });
    value.assign(units.data(), units.size());
    return in;
}

ISerialStream& operator>>(ISerialStream& in, std::vector<int>& value)
{
    return readVector(in, value, [&in](int* p, std::size_t n) { in.readIntArray(p, static_cast<int>(n)); });
}

ISerialStream& operator>>(ISerialStream& in, std::vector<double>& value)
{
    return readVector(in, value, [&in](double* p, std::size_t n) { in.readDoubleArray(p, static_cast<int>(n)); });
}

ISerialStream& operator>>(ISerialStream& in, std::vector<float>& value)
{
    return readVector(in, value, [&in](float* p, std::size_t n) { in.readFloatArray(p, static_cast<int>(n)); });
}

ISerialStream& operator>>(ISerialStream& in, std::vector<bool>& value)
{
    const std::size_t n = readVectorCount(in);
    // std::vector<bool> has no array of bool to read into, so the elements come one by one. They
    // are counted as one byte each, the size of a bool in the binary streams.
    const bool vouched = in.checkAvailable(n, 1);
    value.clear();
    // Reserved only when the stream vouches for the count; otherwise the vector grows with what
    // really arrives.
    if (vouched) value.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        bool element;
        in >> element;
        value.push_back(element);
    }
    return in;
}

ISerialStream& operator>>(ISerialStream& in, std::vector<vnvec::DVec2>& value)
{
    return readVector<2>(in, value, [&in](vnvec::DVec2* p, std::size_t n) {
        // The stream is asked for numbers and not points: 5 points are 10 doubles.
        in.readDoubleArray(coordinates(p), static_cast<int>(2 * n));
    });
}

ISerialStream& operator>>(ISerialStream& in, std::vector<vnvec::DVec3>& value)
{
    return readVector<3>(in, value, [&in](vnvec::DVec3* p, std::size_t n) {
        // Three numbers for each point, so 5 points are 15 doubles.
        in.readDoubleArray(coordinates(p), static_cast<int>(3 * n));
    });
}

ISerialStream& operator>>(ISerialStream& in, Array<double, 1>& value)
{
    return readArray1(in, value, [&in](double* p, int n) { in.readDoubleArray(p, n); });
}

ISerialStream& operator>>(ISerialStream& in, Array<std::complex<double>, 1>& value)
{
    return readArray1(in, value, [&in](std::complex<double>* p, int n) { in.readComplexArray(p, n); });
}

ISerialStream& operator>>(ISerialStream& in, std::shared_ptr<vnutil::Image>& value)
{
    bool present;
    in >> present;
    if (!present) {
        // An absent image clears whatever the pointer held.
        value.reset();
        return in;
    }
    int format;
    float resolution;
    int width;
    int height;
    in >> format >> resolution >> width >> height;
    // Pixel operations index their channel tables by the format.
    if (format < vnutil::Image::RGBA || format > vnutil::Image::ARGB || width < 0 || height < 0)
        serial_detail::throwReadError();
    // The pixels must follow before the image is sized; a stream that cannot tell reads them first.
    const std::uint64_t pixels = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);
    // The product is taken in 64 bits: 65536 by 65536 makes 4294967296 pixels, which an int could
    // not hold.
    const bool vouched = in.checkAvailable(pixels, sizeof(int));
    std::vector<int> read;
    if (!vouched)
        readContiguous(in, read, static_cast<std::size_t>(pixels), 1, sizeof(int),
                       [&in](int* p, std::size_t n) { in.readIntArray(p, static_cast<int>(n)); });
    auto image = std::make_shared<vnutil::Image>(width, height, static_cast<vnutil::Image::Format>(format),
                                                 resolution, false);
    int* data = reinterpret_cast<int*>(image->getData());
    // The division by 4 turns bytes into pixels, as each pixel is read as one int.
    if (vouched)
        in.readIntArray(data, image->getByteSize() / 4);
    else
        std::copy(read.begin(), read.end(), data);
    // Set last, so a read that throws leaves the caller's old image in place.
    value = std::move(image);
    return in;
}
