#include "tqutil/multibyte.h"

#include "tqutil/exception.h"
#include "tqutil/utfconvert.h"

#include <cerrno>
#include <clocale>
#include <cstdint>
#include <cwchar>
#include <iconv.h>
#include <locale.h>

namespace vn {

namespace {

// The environment's default LC_CTYPE, found once; "C" when the environment names none
// that exists.
locale_t userCtypeLocale()
{
    static const locale_t locale = [] {
        const locale_t user = newlocale(LC_CTYPE_MASK, "", nullptr);
        return user ? user : newlocale(LC_CTYPE_MASK, "C", nullptr);
    }();
    return locale;
}

// Makes a locale the calling thread's for its lifetime.
class ThreadLocale {
public:
    explicit ThreadLocale(locale_t locale) : previous_(uselocale(locale)) {}
    ~ThreadLocale() { uselocale(previous_); }
    ThreadLocale(const ThreadLocale&) = delete;
    ThreadLocale& operator=(const ThreadLocale&) = delete;

private:
    locale_t previous_;
};

[[noreturn]] void throwUnsupportedPath()
{
    throw vnbase::Exception(__FILE__, __LINE__, "Cannot_open_file", "Unicode path not supported.");
}

constexpr std::size_t conversionFailed = static_cast<std::size_t>(-1);

}  // namespace

MultiByteString::MultiByteString(const std::wstring& text)
{
    const ThreadLocale scoped(userCtypeLocale());
    std::mbstate_t state{};
    const wchar_t* source = text.c_str();
    const std::size_t n = std::wcsrtombs(nullptr, &source, 0, &state);
    if (n == conversionFailed) throwUnsupportedPath();
    buffer_.assign(n + 1, '\0');
    source = text.c_str();
    state = std::mbstate_t{};
    if (std::wcsrtombs(buffer_.data(), &source, n + 1, &state) == conversionFailed) throwUnsupportedPath();
}

MultiByteString::MultiByteString(const std::string& text)
{
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 128) throwUnsupportedPath();
    buffer_.reserve(text.size() + 1);
    buffer_.assign(text.begin(), text.end());
    buffer_.push_back('\0');
}

UTF8String::UTF8String(const std::wstring& text)
{
    utf8_.reserve(text.size());
    for (wchar_t w : text) {
        const unsigned long codePoint = static_cast<std::uint32_t>(w);
        const unsigned long* source = &codePoint;
        unsigned char bytes[4];
        unsigned char* target = bytes;
        if (convertUtf32ToUtf8(&source, source + 1, &target, bytes + 4, UTF_LENIENT) != UTF_OK)
            throw vnbase::Exception(__FILE__, __LINE__, "Cannot_open_file", "Unicode_path_not_supported");
        utf8_.append(bytes, target);
    }
}

bool encodedToUtf8(const std::string& text, const std::string& encoding, std::string& out)
{
    const iconv_t converter = iconv_open("UTF-8", encoding.c_str());
    if (converter == reinterpret_cast<iconv_t>(-1)) return false;
    std::string utf8;
    char* in = const_cast<char*>(text.data());
    std::size_t inLeft = text.size();
    char buffer[256];
    while (inLeft > 0) {
        char* target = buffer;
        std::size_t targetLeft = sizeof buffer;
        const std::size_t done = iconv(converter, &in, &inLeft, &target, &targetLeft);
        utf8.append(buffer, target);
        if (done != conversionFailed || errno == E2BIG) continue;
        // The byte that does not decode, as the code point of its value.
        const auto byte = static_cast<unsigned char>(*in);
        if (byte < 0x80) {
            utf8.push_back(static_cast<char>(byte));
        } else {
            utf8.push_back(static_cast<char>(0xC0 | (byte >> 6)));
            utf8.push_back(static_cast<char>(0x80 | (byte & 0x3F)));
        }
        ++in;
        --inLeft;
        iconv(converter, nullptr, nullptr, nullptr, nullptr);
    }
    iconv_close(converter);
    out = std::move(utf8);
    return true;
}

}  // namespace vn
