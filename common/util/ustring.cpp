#include "tqutil/ustring.h"

#include <algorithm>
#include <cstring>

namespace vnbase {

namespace {

constexpr unsigned short ustringReplacementChar = 0xFFFD;

bool ustringIsHighSurrogate(unsigned long u) { return u >= 0xD800 && u <= 0xDBFF; }
bool ustringIsLowSurrogate(unsigned long u) { return u >= 0xDC00 && u <= 0xDFFF; }
bool ustringIsSurrogate(unsigned long u) { return u >= 0xD800 && u <= 0xDFFF; }
bool isContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

unsigned long zeroTerminatedLength(const unsigned long* codePoints)
{
    unsigned long n = 0;
    while (codePoints[n] != 0) ++n;
    return n;
}

// Decodes zero-terminated UTF-8, handing every unit to emit; returns false on malformed input.
template <typename Emit>
bool decodeUtf8(const unsigned char* in, Emit&& emit)
{
    bool ok = true;
    // Number of continuation bytes that follow the byte at in, up to max.
    auto continuations = [&in](int max) {
        int n = 0;
        while (n < max && isContinuation(in[n + 1])) ++n;
        return n;
    };
    while (*in != 0) {
        const unsigned char b0 = in[0];
        if (b0 < 0x80) {
            emit(b0);
            in += 1;
        } else if (b0 == 0xC0 || b0 == 0xC1 || (b0 >= 0xF5 && b0 <= 0xF7)) {
            emit(ustringReplacementChar);
            in += 1;
        } else if (b0 >= 0xC2 && b0 <= 0xDF) {
            if (continuations(1) == 1) {
                emit(static_cast<unsigned short>(((b0 & 0x1F) << 6) | (in[1] & 0x3F)));
                in += 2;
            } else {
                emit(ustringReplacementChar);
                ok = false;
                in += 1;
            }
        } else if (b0 >= 0xE0 && b0 <= 0xEF) {
            const int n = continuations(2);
            if (n == 2) {
                emit(static_cast<unsigned short>(((b0 & 0x0F) << 12) | ((in[1] & 0x3F) << 6) | (in[2] & 0x3F)));
                in += 3;
            } else {
                emit(ustringReplacementChar);
                ok = false;
                in += n + 1;
            }
        } else if (b0 >= 0xF0 && b0 <= 0xF4) {
            const int n = continuations(3);
            if (n == 3) {
                const unsigned long cp = ((b0 & 0x07ul) << 18) | ((in[1] & 0x3Ful) << 12) | ((in[2] & 0x3Ful) << 6)
                                         | (in[3] & 0x3Ful);
                unsigned short high, low;
                UString::utf32ToUtf16(cp, high, low);
                emit(high);
                emit(low);
                in += 4;
            } else {
                emit(ustringReplacementChar);
                ok = false;
                in += n + 1;
            }
        } else {
            emit(ustringReplacementChar);
            ok = false;
            in += 1;
        }
    }
    return ok;
}

void appendUtf8(std::string& out, unsigned long cp, int bytes)
{
    static constexpr unsigned char leads[] = {0x00, 0x00, 0xC0, 0xE0, 0xF0};
    const int shift = 6 * (bytes - 1);
    out.push_back(static_cast<char>(leads[bytes] | ((cp >> shift) & (0x7F >> bytes))));
    for (int s = shift - 6; s >= 0; s -= 6) out.push_back(static_cast<char>(0x80 | ((cp >> s) & 0x3F)));
}

}  // namespace

UString::UString(unsigned long capacity) : count_(0), capacity_(capacity), units_(capacity, 0) {}

UString::UString() : UString(1ul) {}

UString::UString(const unsigned short* units, unsigned long count) : UString(count + 1)
{
    std::copy_n(units, count, units_.data());
    setCount(count);
}

UString::UString(const UString& other) : UString(other.units_.data(), other.count_) {}

UString::UString(const UString& s, unsigned long pos, unsigned long n) :
    UString(s.units_.data() + s.getCodeUnitIdxFor(pos), calcCodeUnits(s, pos, n))
{
}

UString::UString(const std::string& bytes) : UString(bytes.size() + 1)
{
    initBytes(bytes.data(), std::strlen(bytes.c_str()));
}

UString::UString(const char* bytes) : UString(std::strlen(bytes) + 1)
{
    initBytes(bytes, capacity_ - 1);
}

UString::UString(const unsigned short* units) : UString(calcCodeUnits(units) + 1)
{
    unsigned long n = 0;
    for (const unsigned short* in = units; *in != 0; ++in) {
        if (!ustringIsHighSurrogate(*in)) {
            units_[n++] = *in;
        } else if (ustringIsLowSurrogate(in[1])) {
            units_[n++] = in[0];
            units_[n++] = in[1];
            ++in;
        } else {
            units_[n++] = ustringReplacementChar;
            if (in[1] == 0) break;
            ++in;
        }
    }
    setCount(n);
}

UString::UString(const unsigned char* utf8) : UString(1ul)
{
    initUtf8(utf8);
}

UString::UString(const unsigned long* codePoints) : UString(1ul)
{
    const unsigned long n = zeroTerminatedLength(codePoints);
    const auto needsPair = [](unsigned long c) { return c > 0xFFFF; };
    const unsigned long units = n + std::count_if(codePoints, codePoints + n, needsPair);
    reserve(units);
    for (unsigned long i = 0; i < n; ++i) {
        const unsigned long c = codePoints[i];
        append(ustringIsSurrogate(c) ? ustringReplacementChar : c);
    }
}

UString& UString::operator=(const UString& other)
{
    assign(other);
    return *this;
}

void UString::initBytes(const char* bytes, unsigned long n)
{
    std::transform(bytes, bytes + n, units_.data(), [](char c) {
        const auto b = static_cast<unsigned char>(c);
        return b < 0x80 ? static_cast<unsigned short>(b) : ustringReplacementChar;
    });
    setCount(n);
}

void UString::setCount(unsigned long count)
{
    count_ = count;
    units_[count_] = 0;
}

void UString::assign(const UString& other)
{
    if (&other != this) assign(other.units_.data(), other.count_);
}

void UString::assign(const unsigned short* units, unsigned long n)
{
    reserve(n);
    std::copy_n(units, n, units_.data());
    setCount(n);
}

UString& UString::append(const UString& other)
{
    const unsigned long n = other.count_;
    reserve(count_ + n);
    // Indices rather than pointers: other may be this string and reserve may reallocate.
    std::copy_n(other.units_.data(), n, units_.data() + count_);
    setCount(count_ + n);
    return *this;
}

UString& UString::append(unsigned long codePoint)
{
    if (codePoint < 0x10000) {
        reserve(count_ + 1);
        units_[count_] = static_cast<unsigned short>(codePoint);
        setCount(count_ + 1);
    } else {
        reserve(count_ + 2);
        utf32ToUtf16(codePoint, units_[count_], units_[count_ + 1]);
        setCount(count_ + 2);
    }
    return *this;
}

void UString::reserve(unsigned long n)
{
    if (n < capacity_) return;
    capacity_ = n + 1;
    units_.resize(capacity_, 0);
    units_[count_] = 0;
}

int UString::length() const
{
    int n = 0;
    for (const unsigned short* u = units_.data(); *u != 0; ++u)
        if (!ustringIsLowSurrogate(*u)) ++n;
    return n;
}

bool UString::operator==(const UString& other) const
{
    if (count_ != other.count_) return false;
    for (unsigned long i = 0;; ++i) {
        if (units_[i] != other.units_[i]) return false;
        if (units_[i] == 0) return true;
    }
}

unsigned long UString::unitsOfCharAt(unsigned long unitIdx) const
{
    return ustringIsHighSurrogate(units_[unitIdx]) && ustringIsLowSurrogate(units_[unitIdx + 1]) ? 2 : 1;
}

unsigned long UString::getCodeUnitIdxFor(unsigned long charPos) const
{
    unsigned long idx = 0;
    for (unsigned long i = 0; i < charPos; ++i) idx += unitsOfCharAt(idx);
    return idx;
}

unsigned long UString::getCharPosForCodeUnitIdx(unsigned long unitIdx) const
{
    unsigned long pos = 0;
    for (unsigned long idx = 0; idx < unitIdx; ++pos) idx += unitsOfCharAt(idx);
    return pos;
}

bool UString::getAsciiString(std::string& out) const
{
    out.clear();
    out.reserve(count_);
    bool ascii = true;
    for (unsigned long i = 0; i < count_; ++i) {
        const unsigned short u = units_[i];
        if (u < 0x80) {
            out.push_back(static_cast<char>(u));
            continue;
        }
        out.push_back('?');
        ascii = false;
        i += unitsOfCharAt(i) - 1;
    }
    return ascii;
}

bool UString::getUtf8Str(std::string& out) const
{
    out.clear();
    out.reserve(calcUtf8CodeUnits(units_.data()) + 1);
    for (unsigned long i = 0; i < count_; ++i) {
        const unsigned short u = units_[i];
        if (u < 0x80) {
            out.push_back(static_cast<char>(u));
        } else if (u < 0x800) {
            appendUtf8(out, u, 2);
        } else if (ustringIsHighSurrogate(u)) {
            // The terminator follows the last unit, so units_[i + 1] always exists.
            if (!ustringIsLowSurrogate(units_[i + 1])) {
                out.push_back('\0');
                return false;
            }
            appendUtf8(out, utf16ToUtf32(u, units_[i + 1]), 4);
            ++i;
        } else {
            appendUtf8(out, u, 3);
        }
    }
    out.push_back('\0');
    return true;
}

bool UString::initUtf8(const unsigned char* utf8)
{
    unsigned long n = 0;
    decodeUtf8(utf8, [&n](unsigned short) { ++n; });
    capacity_ = n + 1;
    units_.assign(capacity_, 0);
    count_ = 0;
    const bool ok = decodeUtf8(utf8, [this](unsigned short u) { units_[count_++] = u; });
    setCount(count_);
    return ok;
}

bool UString::initUtf8(const std::string& utf8)
{
    return initUtf8(reinterpret_cast<const unsigned char*>(utf8.c_str()));
}

unsigned long UString::calcCodeUnits(const unsigned short* units)
{
    unsigned long n = 0;
    while (units[n] != 0) ++n;
    return n;
}

unsigned long UString::calcCodeUnits(const unsigned char* utf8)
{
    unsigned long n = 0;
    for (const unsigned char* b = utf8; *b != 0; ++b) {
        if ((*b & 0xF8) == 0xF0)
            n += 2;
        else if (!isContinuation(*b))
            n += 1;
    }
    return n;
}

unsigned long UString::calcCodeUnits(const UString& s, unsigned long pos, unsigned long n)
{
    return s.getCodeUnitIdxFor(pos + n) - s.getCodeUnitIdxFor(pos);
}

unsigned long UString::calcUtf8CodeUnits(const unsigned short* units)
{
    unsigned long n = 0;
    for (const unsigned short* u = units; *u != 0; ++u) {
        if (*u <= 0x7F || ustringIsLowSurrogate(*u))
            n += 1;
        else if (*u <= 0x7FF)
            n += 2;
        else
            n += 4;
    }
    return n;
}

bool UString::check(const unsigned short* units)
{
    for (const unsigned short* u = units; *u != 0; ++u) {
        if (!ustringIsHighSurrogate(*u)) continue;
        if (!ustringIsLowSurrogate(u[1])) return false;
        ++u;
    }
    return true;
}

bool UString::check(const unsigned short* units, unsigned long n)
{
    for (unsigned long i = 0; i < n; ++i) {
        if (!ustringIsHighSurrogate(units[i])) continue;
        if (i + 1 == n || !ustringIsLowSurrogate(units[i + 1])) return false;
        ++i;
    }
    return true;
}

unsigned long UString::utf16ToUtf32(unsigned short high, unsigned short low)
{
    return high * 1024ul + low - 0x35FDC00ul;
}

void UString::utf32ToUtf16(unsigned long codePoint, unsigned short& high, unsigned short& low)
{
    high = static_cast<unsigned short>((codePoint >> 10) + 0xD7C0);
    low = static_cast<unsigned short>((codePoint & 0x3FF) | 0xDC00);
}

// --- const_iterator ---

UString::const_iterator::const_iterator(const UString& text, unsigned long unitIdx) :
    text_(text), position_(1), current_(0)
{
    const unsigned long count = text.count_;
    if (count == 0) return;
    const unsigned long idx = std::min(unitIdx, count - 1);
    const unsigned short u = text.units_[idx];
    if (ustringIsHighSurrogate(u)) {
        if (idx + 1 < count && ustringIsLowSurrogate(text.units_[idx + 1])) {
            current_ = utf16ToUtf32(u, text.units_[idx + 1]);
            position_ = idx + 2;
        }
    } else if (ustringIsLowSurrogate(u)) {
        if (idx > 0 && ustringIsHighSurrogate(text.units_[idx - 1])) {
            current_ = utf16ToUtf32(text.units_[idx - 1], u);
            position_ = idx + 1;
        }
    } else {
        current_ = u;
        position_ = idx + 1;
    }
}

UString::const_iterator& UString::const_iterator::operator=(const const_iterator& other)
{
    position_ = other.position_;
    current_ = other.current_;
    return *this;
}

bool UString::const_iterator::next()
{
    if (position_ >= text_.count_) {
        current_ = 0;
        return false;
    }
    const unsigned short u = text_.units_[position_];
    if (text_.unitsOfCharAt(position_) == 2) {
        current_ = utf16ToUtf32(u, text_.units_[position_ + 1]);
        position_ += 2;
    } else {
        current_ = u;
        position_ += 1;
    }
    return true;
}

bool UString::const_iterator::prev()
{
    if (position_ == 0) {
        current_ = 0;
        return false;
    }
    --position_;
    const unsigned short u = text_.units_[position_];
    if (ustringIsLowSurrogate(u) && position_ > 0) {
        --position_;
        current_ = utf16ToUtf32(text_.units_[position_], u);
    } else {
        current_ = u;
    }
    return true;
}

unsigned long UString::const_iterator::peek() const
{
    const_iterator probe(*this);
    probe.next();
    return probe.current_;
}

}  // namespace vnbase
