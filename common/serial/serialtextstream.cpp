#include "tqutil/serialstream.h"

#include "countedread.h"
#include "serialerrors.h"
#include "tqutil/exception.h"
#include "tqutil/nanutil.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <locale>
#include <stdexcept>
#include <system_error>

namespace {

// isspace of the default locale.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The token without a '+' in front of a digit or point, which the stream extraction accepts.
std::string_view withoutPlus(std::string_view token)
{
    if (token.size() > 1 && token[0] == '+' && token[1] != '+' && token[1] != '-') token.remove_prefix(1);
    return token;
}

// Room for the widest int token and its blank.
constexpr std::size_t NUMBER_ROOM = 24;
// Precisions up to this are formatted in a local buffer.
constexpr std::streamsize MAX_FAST_PRECISION = 40;
// Room for a %g number of that precision and its blank.
constexpr std::size_t FLOATING_ROOM = MAX_FAST_PRECISION + 16;

// The put area of a stream buffer, written in place as sputc/sputn would fill it while it has
// room. Reaches the protected members through their base-class pointers.
class PutArea : private std::streambuf {
public:
    static char* next(std::streambuf* buffer) { return (buffer->*&PutArea::pptr)(); }
    static std::size_t room(std::streambuf* buffer)
    {
        return static_cast<std::size_t>((buffer->*&PutArea::epptr)() - next(buffer));
    }
    // Commits n characters written at next; n must not exceed room.
    static void advance(std::streambuf* buffer, std::size_t n) { (buffer->*&PutArea::pbump)(static_cast<int>(n)); }
};

}  // namespace

OSerialTextStream::OSerialTextStream(std::ostream& out) : out_(&out), ios_(&out)
{
    formatter_.imbue(std::locale::classic());
}

// Straight to the stream buffer, as an ostream's output would: nothing once the stream has
// failed, bad when the buffer takes fewer characters.
void OSerialTextStream::put(const char* text, std::size_t n)
{
    if (!ios_->good()) {
        ios_->setstate(std::ios_base::failbit);
        return;
    }
    if (ios_->rdbuf()->sputn(text, static_cast<std::streamsize>(n)) != static_cast<std::streamsize>(n))
        ios_->setstate(std::ios_base::badbit);
}

// The token format(first, last) writes into [first, last) and its blank, formatted in place
// where the stream's put area has Room characters left, otherwise in a local buffer handed to put.
template <std::size_t Room, typename Format>
inline void OSerialTextStream::writeToken(Format format)
{
    if (ios_->rdstate() == std::ios_base::goodbit) {
        std::streambuf* buffer = ios_->rdbuf();
        if (PutArea::room(buffer) >= Room) {
            char* first = PutArea::next(buffer);
            char* end = format(first, first + Room - 1);
            *end++ = ' ';
            PutArea::advance(buffer, static_cast<std::size_t>(end - first));
            return;
        }
    }
    char text[Room];
    char* end = format(text, text + Room - 1);
    *end++ = ' ';
    put(text, static_cast<std::size_t>(end - text));
}

template <typename T>
void OSerialTextStream::writeNumber(T value)
{
    writeToken<NUMBER_ROOM>([value](char* first, char* last) { return std::to_chars(first, last, value).ptr; });
}

// The stream's default floating-point output in the classic locale: %g with its precision.
// Other format flags, a width or a large precision go through a formatter that copies them.
template <typename T>
void OSerialTextStream::writeFloating(T value)
{
    constexpr std::ios_base::fmtflags altering = std::ios_base::floatfield | std::ios_base::showpos |
                                                 std::ios_base::showpoint | std::ios_base::uppercase;
    const std::streamsize precision = ios_->precision() < 0 ? 6 : ios_->precision();
    if ((ios_->flags() & altering) || ios_->width() != 0 || precision > MAX_FAST_PRECISION) {
        formatter_.str(std::string());
        formatter_.flags(ios_->flags());
        formatter_.precision(ios_->precision());
        formatter_.width(ios_->width());
        ios_->width(0);
        formatter_ << value << ' ';
        const std::string text = formatter_.str();
        put(text.data(), text.size());
        return;
    }
    writeToken<FLOATING_ROOM>([value, precision](char* first, char* last) {
        return std::to_chars(first, last, value, std::chars_format::general, static_cast<int>(precision)).ptr;
    });
}

void OSerialTextStream::writeComment(std::string text)
{
    if (!text.empty()) {
        put("# ", 2);
        put(text.data(), text.size());
    }
    put("\n", 1);
}

void OSerialTextStream::writeBool(bool value) { put(value ? "1 " : "0 ", 2); }

void OSerialTextStream::writeChar(char value)
{
    if (isBlank(value) || value == '#')
        throw vnbase::Exception(__FILE__, __LINE__, ERROR_WRITING_FILE, "Character",
                                static_cast<int>(static_cast<unsigned char>(value)));
    const char text[2] = {value, ' '};
    put(text, 2);
}

void OSerialTextStream::writeUChar(unsigned char value) { writeChar(static_cast<char>(value)); }
void OSerialTextStream::writeInt(int value) { writeNumber(value); }
void OSerialTextStream::writeLongLong(long long value) { writeNumber(value); }
void OSerialTextStream::writeUInt(unsigned int value) { writeNumber(value); }
void OSerialTextStream::writeFloat(float value) { writeFloating(value); }

void OSerialTextStream::writeDouble(double value)
{
    if (std::isfinite(value))
        writeFloating(value);
    else if (vnIsNaN(value))
        put("NAN ", 4);
    else if (vnIsInf(value))
        value > 0 ? put("INF ", 4) : put("-INF ", 5);
}

void OSerialTextStream::writeIntArray(const int* values, std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i) writeInt(values[i]);
}

void OSerialTextStream::writeFloatArray(const float* values, std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i) writeFloat(values[i]);
}

void OSerialTextStream::writeDoubleArray(const double* values, std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i) writeDouble(values[i]);
}

void OSerialTextStream::writeString(std::string value)
{
    writeNumber(value.size());
    put(value.data(), value.size());
    put(" ", 1);
}

void OSerialTextStream::writeByteString(std::string value) { writeString(std::move(value)); }

ISerialTextStream::ISerialTextStream(std::istream& in) : in_(&in), ios_(&in) { parser_.imbue(std::locale::classic()); }

void ISerialTextStream::throwReadError() const { serial_detail::throwReadError(line_ + 1); }

inline void ISerialTextStream::countLine(char c)
{
    if (c == '\r' || (c == '\n' && previous_ != '\r')) ++line_;
    previous_ = c;
}

// The stream must be good before characters are taken from its buffer, as for an unformatted get.
void ISerialTextStream::requireGood()
{
    if (!ios_->good()) {
        ios_->setstate(std::ios_base::failbit);
        throwReadError();
    }
}

// One character straight from the stream's buffer, as an unformatted get() reads it.
char ISerialTextStream::nextChar()
{
    const int c = ios_->rdbuf()->sbumpc();
    if (c == std::char_traits<char>::eof()) {
        ios_->setstate(std::ios_base::eofbit | std::ios_base::failbit);
        throwReadError();
    }
    ++consumed_;
    const char ch = std::char_traits<char>::to_char_type(c);
    countLine(ch);
    return ch;
}

// Skips whitespace and comments; the first character of the token stays in the stream.
void ISerialTextStream::skipToToken()
{
    std::streambuf* buffer = ios_->rdbuf();
    for (;;) {
        const int c = buffer->sgetc();
        if (c == std::char_traits<char>::eof()) {
            ios_->setstate(std::ios_base::eofbit | std::ios_base::failbit);
            throwReadError();
        }
        const char ch = std::char_traits<char>::to_char_type(c);
        if (ch == '#') {
            char skipped;
            do skipped = nextChar();
            while (skipped != '\n' && skipped != '\r');
        } else if (isBlank(ch)) {
            nextChar();
        } else {
            return;
        }
    }
}

std::string_view ISerialTextStream::nextToken()
{
    requireGood();
    skipToToken();
    std::streambuf* buffer = ios_->rdbuf();
    // The token and its blank inside the buffer: read in place.
    const char* first = serial_detail::StreamBufferView::next(buffer);
    const char* last = serial_detail::StreamBufferView::end(buffer);
    for (const char* p = first; p < last; ++p) {
        if (!isBlank(*p)) continue;
        const std::string_view token(first, static_cast<std::size_t>(p - first));
        previous_ = p[-1];
        countLine(*p);
        const std::size_t taken = token.size() + 1;
        serial_detail::StreamBufferView::advance(buffer, taken);
        consumed_ += taken;
        return token;
    }
    token_.clear();
    char c;
    while (!isBlank(c = nextChar())) token_ += c;
    return token_;
}

namespace {

template <typename T>
bool parseInteger(std::string_view token, T& value)
{
    token = withoutPlus(token);
    const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), value);
    return error == std::errc();
}

// The extraction of an unsigned value takes a minus sign and negates the magnitude.
bool parseUnsigned(std::string_view token, unsigned int& value)
{
    const bool negative = !token.empty() && token[0] == '-';
    if (negative) {
        token.remove_prefix(1);
        if (!token.empty() && (token[0] == '+' || token[0] == '-')) return false;
    }
    if (!parseInteger(token, value)) return false;
    if (negative) value = 0u - value;
    return true;
}

// False also for an out-of-range value, which the caller leaves to the stream extraction.
template <typename T>
bool parseFloating(std::string_view token, T& value, bool& outOfRange)
{
    token = withoutPlus(token);
    const std::size_t start = !token.empty() && token[0] == '-' ? 1 : 0;
    if (token.size() <= start || !(isDigit(token[start]) || token[start] == '.')) return false;
    const char* last = token.data() + token.size();
    const auto [end, error] = std::from_chars(token.data(), last, value, std::chars_format::general);
    outOfRange = error == std::errc::result_out_of_range;
    // The extraction fails on an exponent without digits.
    return error == std::errc() && (end == last || (*end != 'e' && *end != 'E'));
}

}  // namespace

// The value at the start of the token, through the stream extraction of the classic locale;
// what follows it is ignored.
template <typename T>
void ISerialTextStream::parse(std::string_view token, T& value)
{
    parser_.clear();
    parser_.str(std::string(token));
    parser_ >> value;
    if (parser_.fail()) throwReadError();
}

template <typename T>
void ISerialTextStream::parseInt(std::string_view token, T& value)
{
    if (!parseInteger(token, value)) throwReadError();
}

template <typename T>
void ISerialTextStream::parseReal(std::string_view token, T& value)
{
    bool outOfRange = false;
    if (parseFloating(token, value, outOfRange)) return;
    // Underflow reads as the extraction gives it; overflow fails there too.
    if (outOfRange) parse(token, value);
    else throwReadError();
}

void ISerialTextStream::readBool(bool& value)
{
    long number;
    if (!parseInteger(nextToken(), number) || (number != 0 && number != 1)) throwReadError();
    value = number == 1;
}

void ISerialTextStream::readChar(char& value) { value = nextToken()[0]; }
void ISerialTextStream::readUChar(unsigned char& value) { value = static_cast<unsigned char>(nextToken()[0]); }
void ISerialTextStream::readInt(int& value) { parseInt(nextToken(), value); }
void ISerialTextStream::readLongLong(long long& value) { parseInt(nextToken(), value); }

void ISerialTextStream::readUInt(unsigned int& value)
{
    if (!parseUnsigned(nextToken(), value)) throwReadError();
}

void ISerialTextStream::readFloat(float& value) { parseReal(nextToken(), value); }

// A number whose token ends with its blank inside the stream's buffer is parsed in place: the
// parse stops at the blank, and the token is consumed with it. Anything else takes the general
// path, which gives the same value.
inline bool ISerialTextStream::readDoubleInPlace(double& value)
{
    std::streambuf* buffer = ios_->rdbuf();
    const char* first = serial_detail::StreamBufferView::next(buffer);
    const char* last = serial_detail::StreamBufferView::end(buffer);
    const char* start = first < last && *first == '-' ? first + 1 : first;
    if (start == last || !(isDigit(*start) || *start == '.')) return false;
    double parsed;
    const auto [end, error] = std::from_chars(first, last, parsed, std::chars_format::general);
    if (error != std::errc() || end == last || !isBlank(*end)) return false;
    value = parsed;
    previous_ = end[-1];
    countLine(*end);
    const auto taken = static_cast<std::size_t>(end - first) + 1;
    serial_detail::StreamBufferView::advance(buffer, taken);
    consumed_ += taken;
    return true;
}

void ISerialTextStream::readDouble(double& value)
{
    // A good stream whose next character starts a number has no whitespace or comment to skip.
    if (ios_->rdstate() == std::ios_base::goodbit && readDoubleInPlace(value)) return;
    requireGood();
    skipToToken();
    if (readDoubleInPlace(value)) return;
    const std::string_view token = nextToken();
    if (token == "NAN")
        value = vnGetNaN();
    else if (token == "INF")
        value = vnGetInf();
    else if (token == "-INF")
        value = -vnGetInf();
    else
        parseReal(token, value);
}

// Characters beyond what the stream holds are read as they come, so that the end of the data
// is met where it lies and reported with its line.
bool ISerialTextStream::checkCharacters(std::uint64_t n)
{
    std::uint64_t left;
    return extent_.remaining(*in_, consumed_, left) && n <= left;
}

bool ISerialTextStream::checkAvailable(std::uint64_t count, std::size_t)
{
    return checkCharacters(serial_detail::saturatedProduct(count, 2));
}

void ISerialTextStream::readString(std::string& value)
{
    int length;
    parseInt(nextToken(), length);
    if (length < 0) throw std::length_error("basic_string::resize");
    const auto n = static_cast<std::size_t>(length);
    const bool fits = checkCharacters(n);
    value.clear();
    for (std::size_t done = 0; done < n;) {
        const std::size_t step = fits ? n : std::min(serial_detail::growthStep<char>(), n - done);
        value.resize(done + step);
        requireGood();
        const std::streamsize got = ios_->rdbuf()->sgetn(value.data() + done, static_cast<std::streamsize>(step));
        consumed_ += static_cast<std::uint64_t>(got);
        for (std::streamsize i = 0; i < got; ++i) countLine(value[done + static_cast<std::size_t>(i)]);
        if (got < static_cast<std::streamsize>(step)) {
            ios_->setstate(std::ios_base::eofbit | std::ios_base::failbit);
            throwReadError();
        }
        done += step;
    }
}

void ISerialTextStream::readByteString(std::string& value) { readString(value); }
