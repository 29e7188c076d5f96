#include "tqutil/utfconvert.h"

#include <emmintrin.h>

#include <cstddef>

namespace {

constexpr unsigned long utfconvertReplacementChar = 0xFFFD;
constexpr unsigned long maxLegalCodePoint = 0x10FFFF;

bool utfconvertIsHighSurrogate(unsigned long c) { return c >= 0xD800 && c <= 0xDBFF; }
bool utfconvertIsLowSurrogate(unsigned long c) { return c >= 0xDC00 && c <= 0xDFFF; }
bool utfconvertIsSurrogate(unsigned long c) { return c >= 0xD800 && c <= 0xDFFF; }

// Continuation bytes after a lead byte.
constexpr unsigned char trailingBytes[256] = {
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
    2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5};

// Subtracted from the shifted sum of a sequence with n trailing bytes.
constexpr unsigned long sequenceOffsets[6] = {0x00000000UL, 0x00003080UL, 0x000E2080UL,
                                              0x03C82080UL, 0xFA082080UL, 0x82082080UL};

// The first byte's mark by the number of bytes.
constexpr unsigned char firstByteMark[5] = {0x00, 0x00, 0xC0, 0xE0, 0xF0};

// Outcome of reading or writing one character.
enum class Step { Go, Stop };

bool isWellFormed(const unsigned char* source, int length)
{
    const unsigned char lead = source[0];
    switch (length) {
    case 4:
        if (source[3] < 0x80 || source[3] > 0xBF) return false;
        [[fallthrough]];
    case 3:
        if (source[2] < 0x80 || source[2] > 0xBF) return false;
        [[fallthrough]];
    case 2: {
        // A continuation byte, within the narrower bounds of some leads.
        const unsigned char b = source[1];
        if (b < 0x80 || b > 0xBF) return false;
        switch (lead) {
        case 0xE0: if (b < 0xA0) return false; break;
        case 0xED: if (b > 0x9F) return false; break;
        case 0xF0: if (b < 0x90) return false; break;
        case 0xF4: if (b > 0x8F) return false; break;
        default: break;
        }
    }
        [[fallthrough]];
    case 1:
        if (lead >= 0x80 && lead < 0xC2) return false;
        break;
    default:
        return false;
    }
    return lead <= 0xF4;
}

// --- readers: take one character from in, or stop with the cursor left on it ---

Step readUtf32(const unsigned long*& in, const unsigned long*, int, unsigned long& c, UtfConversionResult&)
{
    c = *in++;
    return Step::Go;
}

Step readUtf16(const unsigned short*& in, const unsigned short* end, int mode, unsigned long& c,
               UtfConversionResult& result)
{
    const unsigned long u = *in;
    if (utfconvertIsHighSurrogate(u)) {
        if (in + 1 == end) {
            result = UTF_SOURCE_EXHAUSTED;
            return Step::Stop;
        }
        if (utfconvertIsLowSurrogate(in[1])) {
            c = ((u - 0xD800) << 10) + (in[1] - 0xDC00) + 0x10000;
            in += 2;
            return Step::Go;
        }
    }
    if (utfconvertIsSurrogate(u) && mode == UTF_STRICT) {
        result = UTF_SOURCE_ILLEGAL;
        return Step::Stop;
    }
    c = u;
    ++in;
    return Step::Go;
}

// Well-formed UTF-8 holds no surrogate and nothing past 0x10FFFF, so the writers' rules
// for those never apply to what this reader yields.
Step readUtf8(const unsigned char*& in, const unsigned char* end, int, unsigned long& c, UtfConversionResult& result)
{
    const int trailing = trailingBytes[*in];
    if (trailing >= end - in) {
        result = UTF_SOURCE_EXHAUSTED;
        return Step::Stop;
    }
    if (!isWellFormed(in, trailing + 1)) {
        result = UTF_SOURCE_ILLEGAL;
        return Step::Stop;
    }
    c = 0;
    for (int i = 0; i <= trailing; ++i) {
        c += *in++;
        if (i < trailing) c <<= 6;
    }
    c -= sequenceOffsets[trailing];
    return Step::Go;
}

// --- writers: put one character behind out, or stop with out unchanged ---

Step writeUtf32(unsigned long c, unsigned long*& out, unsigned long* end, int, UtfConversionResult& result)
{
    if (out >= end) {
        result = UTF_TARGET_EXHAUSTED;
        return Step::Stop;
    }
    *out++ = c;
    return Step::Go;
}

Step writeUtf16(unsigned long c, unsigned short*& out, unsigned short* end, int mode, UtfConversionResult& result)
{
    if (out >= end) {
        result = UTF_TARGET_EXHAUSTED;
        return Step::Stop;
    }
    if (c <= 0xFFFF) {
        if (utfconvertIsSurrogate(c)) {
            if (mode == UTF_STRICT) {
                result = UTF_SOURCE_ILLEGAL;
                return Step::Stop;
            }
            c = utfconvertReplacementChar;
        }
        *out++ = static_cast<unsigned short>(c);
        return Step::Go;
    }
    if (c > maxLegalCodePoint) {
        if (mode == UTF_STRICT)
            result = UTF_SOURCE_ILLEGAL;
        else
            *out++ = utfconvertReplacementChar;
        return Step::Go;
    }
    if (out + 1 >= end) {
        result = UTF_TARGET_EXHAUSTED;
        return Step::Stop;
    }
    c -= 0x10000;
    *out++ = static_cast<unsigned short>(0xD800 + (c >> 10));
    *out++ = static_cast<unsigned short>(0xDC00 + (c & 0x3FF));
    return Step::Go;
}

Step writeUtf8(unsigned long c, unsigned char*& out, unsigned char* end, int mode, UtfConversionResult& result)
{
    if (mode == UTF_STRICT && utfconvertIsSurrogate(c)) {
        result = UTF_SOURCE_ILLEGAL;
        return Step::Stop;
    }
    int bytes;
    if (c < 0x80) {
        bytes = 1;
    } else if (c < 0x800) {
        bytes = 2;
    } else if (c < 0x10000) {
        bytes = 3;
    } else if (c <= maxLegalCodePoint) {
        bytes = 4;
    } else {
        bytes = 3;
        c = utfconvertReplacementChar;
        result = UTF_SOURCE_ILLEGAL;
    }
    if (bytes > end - out) {
        result = UTF_TARGET_EXHAUSTED;
        return Step::Stop;
    }
    for (int i = bytes - 1; i > 0; --i) {
        out[i] = static_cast<unsigned char>((c | 0x80) & 0xBF);
        c >>= 6;
    }
    out[0] = static_cast<unsigned char>(c | firstByteMark[bytes]);
    out += bytes;
    return Step::Go;
}

// One loop for every pair of encodings; a stop leaves the source cursor before the character.
template <typename From, typename To, typename Read, typename Write>
UtfConversionResult utfconvertConvert(const From** source, const From* sourceEnd, To** target, To* targetEnd, int mode,
                            Read read, Write write)
{
    UtfConversionResult result = UTF_OK;
    const From* in = *source;
    To* out = *target;
    while (in < sourceEnd) {
        const From* start = in;
        unsigned long c;
        if (read(in, sourceEnd, mode, c, result) == Step::Stop ||
            write(c, out, targetEnd, mode, result) == Step::Stop) {
            in = start;
            break;
        }
    }
    *source = in;
    *target = out;
    return result;
}

}  // namespace

UtfConversionResult convertUtf32ToUtf16(const unsigned long** source, const unsigned long* sourceEnd,
                                        unsigned short** target, unsigned short* targetEnd, int mode)
{
    return utfconvertConvert(source, sourceEnd, target, targetEnd, mode, readUtf32, writeUtf16);
}

UtfConversionResult convertUtf16ToUtf32(const unsigned short** source, const unsigned short* sourceEnd,
                                        unsigned long** target, unsigned long* targetEnd, int mode)
{
    return utfconvertConvert(source, sourceEnd, target, targetEnd, mode, readUtf16, writeUtf32);
}

UtfConversionResult convertUtf16ToUtf8(const unsigned short** source, const unsigned short* sourceEnd,
                                       unsigned char** target, unsigned char* targetEnd, int mode)
{
    return utfconvertConvert(source, sourceEnd, target, targetEnd, mode, readUtf16, writeUtf8);
}

// The generic loop with fast paths for what most text is made of: ASCII, sixteen bytes at a
// time, and well-formed two- and three-byte sequences; everything else takes the generic step.
UtfConversionResult convertUtf8ToUtf16(const unsigned char** source, const unsigned char* sourceEnd,
                                       unsigned short** target, unsigned short* targetEnd, int mode)
{
    UtfConversionResult result = UTF_OK;
    const unsigned char* in = *source;
    unsigned short* out = *target;
    const __m128i zero = _mm_setzero_si128();
    while (in < sourceEnd) {
        if (sourceEnd - in >= 16 && targetEnd - out >= 16) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
            const int nonAscii = _mm_movemask_epi8(bytes);
            // All sixteen units are written; only those of the ASCII prefix count.
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi8(bytes, zero));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 8), _mm_unpackhi_epi8(bytes, zero));
            const int ascii = nonAscii == 0 ? 16 : __builtin_ctz(static_cast<unsigned>(nonAscii));
            in += ascii;
            out += ascii;
            if (ascii == 16) continue;
        }
        const unsigned char lead = *in;
        const std::ptrdiff_t left = sourceEnd - in;
        if (out < targetEnd) {
            if (lead < 0x80) {
                *out++ = lead;
                in += 1;
                continue;
            }
            if (lead >= 0xC2 && lead <= 0xDF && left >= 2 && (in[1] & 0xC0) == 0x80) {
                *out++ = static_cast<unsigned short>(((lead & 0x1F) << 6) | (in[1] & 0x3F));
                in += 2;
                continue;
            }
            // Well-formed three bytes are never a surrogate.
            if (lead >= 0xE0 && lead <= 0xEF && left >= 3 && isWellFormed(in, 3)) {
                *out++ = static_cast<unsigned short>(((lead & 0x0F) << 12) | ((in[1] & 0x3F) << 6) | (in[2] & 0x3F));
                in += 3;
                continue;
            }
        }
        const unsigned char* start = in;
        unsigned long c;
        if (readUtf8(in, sourceEnd, mode, c, result) == Step::Stop ||
            writeUtf16(c, out, targetEnd, mode, result) == Step::Stop) {
            in = start;
            break;
        }
    }
    *source = in;
    *target = out;
    return result;
}

UtfConversionResult convertUtf32ToUtf8(const unsigned long** source, const unsigned long* sourceEnd,
                                       unsigned char** target, unsigned char* targetEnd, int mode)
{
    return utfconvertConvert(source, sourceEnd, target, targetEnd, mode, readUtf32, writeUtf8);
}

UtfConversionResult convertUtf8ToUtf32(const unsigned char** source, const unsigned char* sourceEnd,
                                       unsigned long** target, unsigned long* targetEnd, int mode)
{
    return utfconvertConvert(source, sourceEnd, target, targetEnd, mode, readUtf8, writeUtf32);
}

bool isValidUtf8Sequence(const unsigned char* source, const unsigned char* sourceEnd)
{
    if (source >= sourceEnd) return false;
    const int length = trailingBytes[*source] + 1;
    if (length > sourceEnd - source) return false;
    return isWellFormed(source, length);
}
