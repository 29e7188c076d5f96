#include "serialstream.h"

#include "nanutil.h"
#include "serialerrors.h"

#include <locale>

namespace {

// isspace of the default locale.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

}  // namespace

OSerialTextStream::OSerialTextStream(std::ostream& out) : out_(&out) {}

template <typename T>
void OSerialTextStream::writeToken(const T& value)
{
    *out_ << value << ' ';
}

void OSerialTextStream::writeComment(std::string text)
{
    if (!text.empty()) *out_ << "# " << text;
    *out_ << '\n';
}

void OSerialTextStream::writeBool(bool value) { writeToken(value ? '1' : '0'); }
void OSerialTextStream::writeChar(char value) { writeToken(value); }
void OSerialTextStream::writeUChar(unsigned char value) { writeToken(static_cast<char>(value)); }
void OSerialTextStream::writeInt(int value) { writeToken(value); }
void OSerialTextStream::writeLongLong(long long value) { writeToken(value); }
void OSerialTextStream::writeUInt(unsigned int value) { writeToken(value); }
void OSerialTextStream::writeFloat(float value) { writeToken(value); }

void OSerialTextStream::writeDouble(double value)
{
    if (vnIsNaN(value))
        writeToken("NAN");
    else if (vnIsInf(value))
        writeToken(value > 0 ? "INF" : "-INF");
    else
        writeToken(value);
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
    *out_ << value.size() << ' ';
    out_->write(value.data(), static_cast<std::streamsize>(value.size()));
    *out_ << ' ';
}

void OSerialTextStream::writeByteString(std::string value) { writeString(std::move(value)); }

ISerialTextStream::ISerialTextStream(std::istream& in) : in_(&in) { parser_.imbue(std::locale::classic()); }

void ISerialTextStream::throwReadError() const { serial_detail::throwReadError(line_ + 1); }

void ISerialTextStream::countLine(char c)
{
    if (c == '\r' || (c == '\n' && previous_ != '\r')) ++line_;
    previous_ = c;
}

// One character straight from the stream's buffer, as an unformatted get() reads it.
char ISerialTextStream::nextChar()
{
    if (!in_->good()) {
        in_->setstate(std::ios_base::failbit);
        throwReadError();
    }
    const int c = in_->rdbuf()->sbumpc();
    if (c == std::char_traits<char>::eof()) {
        in_->setstate(std::ios_base::eofbit | std::ios_base::failbit);
        throwReadError();
    }
    const char ch = std::char_traits<char>::to_char_type(c);
    countLine(ch);
    return ch;
}

const std::string& ISerialTextStream::nextToken()
{
    char c = nextChar();
    for (;;) {
        if (c == '#') {
            do c = nextChar();
            while (c != '\n' && c != '\r');
        }
        if (!isBlank(c)) break;
        c = nextChar();
    }
    token_.assign(1, c);
    while (!isBlank(c = nextChar())) token_ += c;
    return token_;
}

// The value at the start of the token; what follows it is ignored.
template <typename T>
void ISerialTextStream::parse(const std::string& token, T& value)
{
    parser_.clear();
    parser_.str(token);
    parser_ >> value;
    if (parser_.fail()) throwReadError();
}

void ISerialTextStream::readBool(bool& value) { parse(nextToken(), value); }

void ISerialTextStream::readChar(char& value) { value = nextToken()[0]; }
void ISerialTextStream::readUChar(unsigned char& value) { value = static_cast<unsigned char>(nextToken()[0]); }
void ISerialTextStream::readInt(int& value) { parse(nextToken(), value); }
void ISerialTextStream::readLongLong(long long& value) { parse(nextToken(), value); }
void ISerialTextStream::readUInt(unsigned int& value) { parse(nextToken(), value); }
void ISerialTextStream::readFloat(float& value) { parse(nextToken(), value); }

void ISerialTextStream::readDouble(double& value)
{
    const std::string& token = nextToken();
    if (token == "NAN")
        value = vnGetNaN();
    else if (token == "INF")
        value = vnGetInf();
    else if (token == "-INF")
        value = -vnGetInf();
    else
        parse(token, value);
}

void ISerialTextStream::readString(std::string& value)
{
    int length;
    parse(nextToken(), length);
    value.resize(length);
    if (length == 0) return;
    if (!in_->good()) {
        in_->setstate(std::ios_base::failbit);
        throwReadError();
    }
    const std::streamsize got = in_->rdbuf()->sgetn(value.data(), length);
    for (std::streamsize i = 0; i < got; ++i) countLine(value[i]);
    if (got < length) {
        in_->setstate(std::ios_base::eofbit | std::ios_base::failbit);
        throwReadError();
    }
}

void ISerialTextStream::readByteString(std::string& value) { readString(value); }
