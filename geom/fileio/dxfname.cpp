/*
 * Brings names from a DXF file to UTF-8. The code page and the release tell how the bytes are to
 * be read; dxfDecodeName takes both answers, converts the bytes first and resolves the \U+XXXX
 * escapes last.
 */
#include "dxfname.h"

#include "tqutil/multibyte.h"

#include <algorithm>
#include <cctype>

namespace vngeom {

namespace {

constexpr const char* dxfnameDefaultEncoding = "CP1252";

bool dxfnameStartsWith(const std::string& text, const char* prefix)
{
    return text.rfind(prefix, 0) == 0;
}

// The value of the four hexadecimal digits at text[at], or -1.
long dxfnameHex4(const std::string& text, std::size_t at)
{
    if (at + 4 > text.size())
        return -1;
    long value = 0;
    for (std::size_t i = at; i < at + 4; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (!std::isxdigit(c))
            return -1;
        // "00E9" runs through 0, 0, 14 and 233.
        value = value * 16 + (std::isdigit(c) ? c - '0' : std::tolower(c) - 'a' + 10);
    }
    return value;
}

// Four hexadecimal digits reach 0xFFFF at most, so three bytes suffice. 0xE9 becomes C3 A9.
void dxfnameAppendUtf8(std::string& out, long cp)
{
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// The text with every \U+XXXX replaced by its character.
std::string dxfnameUnescape(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A malformed escape yields -1, and its backslash is copied like any other character.
        const long cp = text.compare(i, 3, "\\U+") == 0 ? dxfnameHex4(text, i + 3) : -1;
        if (cp < 0) {
            out.push_back(text[i]);
            continue;
        }
        dxfnameAppendUtf8(out, cp);
        // Six here and one from the loop skip the seven characters of "\U+00E9".
        i += 6;
    }
    return out;
}

}  // namespace

std::string dxfEncodingOfCodePage(const std::string& page)
{
    // Prefixes match in either case: "dos850" gives "CP850", "iso8859-1" gives "ISO-8859-1".
    std::string upper = page;
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    if (dxfnameStartsWith(upper, "ANSI_"))
        return "CP" + upper.substr(5);
    if (dxfnameStartsWith(upper, "DOS"))
        return "CP" + upper.substr(3);
    if (dxfnameStartsWith(upper, "ISO8859-"))
        return "ISO-8859-" + upper.substr(8);
    return dxfnameDefaultEncoding;
}

bool dxfReleaseIsUtf8(const std::string& release)
{
    // The fixed length and prefix make the text comparison follow the numbers: "AC1015" sorts
    // before "AC1021".
    return release.size() == 6 && dxfnameStartsWith(release, "AC") && release >= "AC1021";
}

std::string dxfDecodeName(const std::string& raw, bool utf8, const std::string& encoding)
{
    const bool ascii = std::all_of(raw.begin(), raw.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (ascii && raw.find("\\U+") == std::string::npos)
        return raw;
    std::string text = raw;
    // Conversion must precede unescaping, which writes UTF-8 that would otherwise be converted a
    // second time. If the given encoding fails, the default one is tried.
    if (!ascii && !utf8 && !vn::encodedToUtf8(raw, encoding, text))
        vn::encodedToUtf8(raw, dxfnameDefaultEncoding, text);
    return dxfnameUnescape(text);
}

}  // namespace vngeom
