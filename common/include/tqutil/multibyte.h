#pragma once

#include "tqutil/tqutil_export.h"

#include <string>
#include <vector>

namespace vn {

// A path in the user's multibyte encoding (the default LC_CTYPE of the environment), for
// the platform's narrow file functions. The conversion uses a thread-local locale and
// never changes the process-wide one. Throws "Cannot_open_file" for text the encoding
// cannot represent.
class TQUTIL_API MultiByteString {
public:
    // Converts up to the first NUL character.
    explicit MultiByteString(const std::wstring& text);
    // Bytes below 128 only.
    explicit MultiByteString(const std::string& text);

    const char* operator*() const { return buffer_.empty() ? "" : buffer_.data(); }

private:
    std::vector<char> buffer_;
};

// A wide text as UTF-8, every element (NUL included) one to four bytes, for message texts.
// Throws "Cannot_open_file" for values past U+10FFFF; surrogate values are encoded as
// three bytes each, as in modified UTF-8.
class TQUTIL_API UTF8String {
public:
    explicit UTF8String(const std::wstring& text);

    const char* operator*() const { return utf8_.c_str(); }

private:
    std::string utf8_;
};

// Text in a named encoding (as the C library's iconv names it, for instance "CP1252") as
// UTF-8; a byte that does not decode there stands for the code point of its value. False,
// with out untouched, when the encoding is unknown.
TQUTIL_API bool encodedToUtf8(const std::string& text, const std::string& encoding, std::string& out);

}  // namespace vn
