#pragma once

#include "tqutil/tqutil_export.h"

#include <string>
#include <vector>

namespace vnbase {

// Growable, zero-terminated UTF-16 text. Lengths and indices are code units unless a
// name says characters; a character is one unit or one surrogate pair. Malformed input
// becomes U+FFFD (or "?" in ASCII output) and is reported by a false result, never thrown.
class TQUTIL_API UString {
public:
    // Steps over characters, combining surrogate pairs. Made at a unit index, it holds the
    // character there and stands behind it, so a first prev() returns that character again.
    class TQUTIL_API const_iterator {
    public:
        const_iterator(const UString& text, unsigned long unitIdx);
        const_iterator(const const_iterator& other) = default;
        // Copies position and character; stays bound to its own string.
        const_iterator& operator=(const const_iterator& other);

        bool next();
        bool prev();
        unsigned long peek() const;
        // The character read last; 0 when none.
        unsigned long getChar() const { return current_; }
        unsigned long getPosition() const { return position_; }

    private:
        const UString& text_;
        unsigned long position_;
        unsigned long current_;
    };

    // The empty text.
    UString();
    UString(const UString& other);
    // The n characters of s from character pos on; pos + n <= s.length() is the caller's duty.
    UString(const UString& s, unsigned long pos, unsigned long n);
    // One unit per byte up to the first NUL: ASCII as is, bytes 0x80-0xFF as U+FFFD.
    UString(const std::string& bytes);
    UString(const char* bytes);
    // Zero-terminated UTF-16; a high surrogate without its low surrogate becomes U+FFFD.
    UString(const unsigned short* units);
    // Zero-terminated UTF-8, see initUtf8.
    UString(const unsigned char* utf8);
    // Zero-terminated code points; surrogate values become U+FFFD.
    UString(const unsigned long* codePoints);

    UString& operator=(const UString& other);

    void assign(const UString& other);
    // Exactly n units, unchecked (0 units allowed), then the terminator.
    void assign(const unsigned short* units, unsigned long n);
    UString& append(const UString& other);
    UString& append(unsigned long codePoint);
    // Room for n units plus the terminator.
    void reserve(unsigned long n);

    // Characters up to the first 0 unit.
    int length() const;
    bool operator==(const UString& other) const;

    unsigned long getCodeUnitIdxFor(unsigned long charPos) const;
    unsigned long getCharPosForCodeUnitIdx(unsigned long unitIdx) const;

    // One byte per unit below 0x80, "?" for every other character; true when all ASCII.
    bool getAsciiString(std::string& out) const;
    // The UTF-8 bytes followed by a NUL byte that is part of out; false, after the prefix
    // and the NUL, at a high surrogate without its low surrogate.
    bool getUtf8Str(std::string& out) const;
    // Replaces the text by decoded UTF-8 up to the first NUL; false on malformed input.
    bool initUtf8(const unsigned char* utf8);
    bool initUtf8(const std::string& utf8);

    unsigned long getCodeUnitCount() const { return count_; }
    unsigned long getCapacity() const { return capacity_; }
    // The units followed by the terminator.
    const unsigned short* getCodeUnits() const { return units_.data(); }
    unsigned short operator[](unsigned long unitIdx) const { return units_[unitIdx]; }

    static unsigned long calcCodeUnits(const unsigned short* units);
    static unsigned long calcCodeUnits(const unsigned char* utf8);
    static unsigned long calcCodeUnits(const UString& s, unsigned long pos, unsigned long n);
    // An upper estimate of the UTF-8 bytes of zero-terminated UTF-16.
    static unsigned long calcUtf8CodeUnits(const unsigned short* units);
    // Every high surrogate is followed by a low surrogate.
    static bool check(const unsigned short* units);
    static bool check(const unsigned short* units, unsigned long n);
    static unsigned long utf16ToUtf32(unsigned short high, unsigned short low);
    static void utf32ToUtf16(unsigned long codePoint, unsigned short& high, unsigned short& low);

private:
    // The empty text with room for capacity units.
    explicit UString(unsigned long capacity);
    // A copy of count units.
    UString(const unsigned short* units, unsigned long count);
    void setCount(unsigned long count);
    // 2 for a high surrogate followed by a low one, else 1: an unpaired surrogate is one character.
    unsigned long unitsOfCharAt(unsigned long unitIdx) const;
    void initBytes(const char* bytes, unsigned long n);

    unsigned long count_;
    unsigned long capacity_;
    std::vector<unsigned short> units_;
};

}  // namespace vnbase
