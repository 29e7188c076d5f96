#pragma once

#include "tqutil/tqutil_export.h"

// Buffer-to-buffer conversion between UTF-8, UTF-16 and UTF-32 with the strict rules of
// well-formed UTF-8 (no overlong forms, no surrogate code points, nothing past 0x10FFFF).
// Every converter advances *source and *target behind the last completed character and
// never reads at or past sourceEnd nor writes at or past targetEnd; they neither throw nor
// allocate, so a caller can grow its target and continue where a call stopped.

// Units: UTF-8 unsigned char, UTF-16 unsigned short, UTF-32 unsigned long.

enum UtfConversionResult : unsigned char {
    UTF_OK = 0,                // the whole source was converted
    UTF_SOURCE_EXHAUSTED = 1,  // the source ends inside a character; its cursor stays on it
    UTF_TARGET_EXHAUSTED = 2,  // the next character does not fit; both cursors stay before it
    UTF_SOURCE_ILLEGAL = 3     // an ill-formed or out-of-range value
};

// Strict conversion stops at unpaired surrogates and surrogate code points; lenient
// conversion passes them on or replaces them by U+FFFD. Ill-formed UTF-8 stops in both.
constexpr int UTF_STRICT = 0;
constexpr int UTF_LENIENT = 1;

TQUTIL_API UtfConversionResult convertUtf32ToUtf16(const unsigned long** source, const unsigned long* sourceEnd,
                                                   unsigned short** target, unsigned short* targetEnd, int mode);
TQUTIL_API UtfConversionResult convertUtf16ToUtf32(const unsigned short** source, const unsigned short* sourceEnd,
                                                   unsigned long** target, unsigned long* targetEnd, int mode);
TQUTIL_API UtfConversionResult convertUtf16ToUtf8(const unsigned short** source, const unsigned short* sourceEnd,
                                                  unsigned char** target, unsigned char* targetEnd, int mode);
TQUTIL_API UtfConversionResult convertUtf8ToUtf16(const unsigned char** source, const unsigned char* sourceEnd,
                                                  unsigned short** target, unsigned short* targetEnd, int mode);
TQUTIL_API UtfConversionResult convertUtf32ToUtf8(const unsigned long** source, const unsigned long* sourceEnd,
                                                  unsigned char** target, unsigned char* targetEnd, int mode);
TQUTIL_API UtfConversionResult convertUtf8ToUtf32(const unsigned char** source, const unsigned char* sourceEnd,
                                                  unsigned long** target, unsigned long* targetEnd, int mode);

// The sequence starting at source is complete before sourceEnd and well-formed.
TQUTIL_API bool isValidUtf8Sequence(const unsigned char* source, const unsigned char* sourceEnd);
