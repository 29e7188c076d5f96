#include "tqutil/stringutil.h"

#include "tqutil/exception.h"
#include "tqutil/nanutil.h"

#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cwchar>
#include <locale.h>

namespace vnutil {

namespace {

template <typename Char>
bool isTrimSpace(Char c)
{
    return c == 0 || c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

template <typename Text>
Text trimmed(const Text& text)
{
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && isTrimSpace(text[begin])) ++begin;
    while (end > begin && isTrimSpace(text[end - 1])) --end;
    return text.substr(begin, end - begin);
}

locale_t cLocale()
{
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", locale_t(0));
    return locale;
}

template <typename T>
std::string decimalText(T value)
{
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// One strtod pass over the whole text; true when it was consumed completely.
bool parsesCompletely(const std::string& text, double& out)
{
    char* end = nullptr;
    out = strtod_clocale(text.c_str(), &end);
    return end == text.c_str() + text.size();
}

bool isSpecialDouble(const std::string& text, double& out)
{
    if (text == "NaN" || text == "nan" || text == "-NaN" || text == "-nan") {
        out = vnGetNaN();
    } else if (text == "Inf" || text == "inf") {
        out = vnGetInf();
    } else if (text == "-Inf" || text == "-inf") {
        out = -vnGetInf();
    } else {
        return false;
    }
    return true;
}

}  // namespace

std::string trim(const std::string& text) { return trimmed(text); }
std::wstring trim(const std::wstring& text) { return trimmed(text); }

bool isBool(const std::string& text, bool& out)
{
    std::string word = trimmed(text);
    if (word.size() != 4 && word.size() != 5) return false;
    for (char& c : word) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (word == "true") {
        out = true;
        return true;
    }
    if (word == "false") {
        out = false;
        return true;
    }
    return false;
}

bool parseBool(const std::string& text)
{
    bool value = false;
    if (!isBool(text, value)) throw vnbase::Exception(__FILE__, __LINE__, "Cannot_convert_to_bool", "Value", text);
    return value;
}

bool isInt(const std::string& text, int& out)
{
    const std::string number = trimmed(text);
    if (number.empty()) return false;
    std::size_t pos = 0;
    const bool negative = number[0] == '-';
    if (number[0] == '+' || negative) ++pos;
    if (pos == number.size()) return false;
    std::uint64_t magnitude = 0;
    for (; pos < number.size(); ++pos) {
        const char c = number[pos];
        if (c < '0' || c > '9') return false;
        magnitude = magnitude * 10 + static_cast<unsigned>(c - '0');
        if (magnitude > UINT32_MAX) return false;
    }
    const std::uint64_t limit = negative ? 2147483648ULL : 2147483647ULL;
    if (magnitude > limit) return false;
    out = negative ? static_cast<int>(-static_cast<std::int64_t>(magnitude)) : static_cast<int>(magnitude);
    return true;
}

int parseInt(const std::string& text)
{
    int value = 0;
    if (!isInt(text, value)) throw vnbase::Exception(__FILE__, __LINE__, "Cannot_convert_to_int", "Value", text);
    return value;
}

int parseHexInt(const std::string& text)
{
    const long value = std::strtol(text.c_str(), nullptr, 16);
    const auto low = static_cast<std::uint32_t>(static_cast<unsigned long>(value) & 0xFFFFFFFFUL);
    if (low == 0) throw vnbase::Exception(__FILE__, __LINE__, "Cannot_convert_to_int", "Value", text);
    return static_cast<int>(low);
}

double strtod_clocale(const char* text, char** end) { return strtod_l(text, end, cLocale()); }

bool isDouble(const std::string& text, double& out)
{
    std::string number = trimmed(text);
    if (number.empty()) return false;
    for (int pass = 0; pass < 2; ++pass) {
        if (parsesCompletely(number, out)) return true;
        if (isSpecialDouble(number, out)) return true;
        if (std::isalpha(static_cast<unsigned char>(number[0]))) return false;
        if (pass == 0) {
            for (char& c : number) {
                if (c == 'd') c = 'e';
                else if (c == 'D') c = 'E';
            }
        }
    }
    return false;
}

double parseDouble(const std::string& text)
{
    double value = 0;
    if (!isDouble(text, value)) throw vnbase::Exception(__FILE__, __LINE__, "Cannot_convert_to_double");
    return value;
}

std::string toString(int value) { return decimalText(value); }
std::string toString(unsigned long value) { return decimalText(value); }

std::string toString(double value)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 17);
    return std::string(buffer, result.ptr);
}

std::string toString(const std::complex<double>& value)
{
    const double re = value.real();
    const double im = value.imag();
    if (im == 0.0) return toString(re);
    std::string imaginary = toString(im) + "*i";
    if (re == 0.0) return imaginary;
    std::string text = toString(re);
    if (imaginary[0] != '-') text += '+';
    return text + imaginary;
}

std::string toString(const std::wstring& text)
{
    std::string out(text.size(), '\0');
    for (std::size_t i = 0; i < text.size(); ++i) out[i] = static_cast<char>(text[i] & 0xFF);
    return out;
}

std::wstring toWString(const std::string& text)
{
    std::mbstate_t state{};
    const char* source = text.c_str();
    const std::size_t length = std::mbsrtowcs(nullptr, &source, 0, &state);
    if (length == static_cast<std::size_t>(-1))
        throw vnbase::Exception(__FILE__, __LINE__, "Cannot_convert_to_wstring", "Value", text);
    std::wstring out(length, L'\0');
    source = text.c_str();
    state = std::mbstate_t{};
    std::mbsrtowcs(out.data(), &source, length, &state);
    return out;
}

void tokenize(const std::string& text, std::vector<std::string>& tokens, const std::string& delimiters)
{
    std::size_t pos = 0;
    while (true) {
        const std::size_t begin = text.find_first_not_of(delimiters, pos);
        if (begin == std::string::npos) return;
        const std::size_t end = text.find_first_of(delimiters, begin);
        if (end == std::string::npos) {
            tokens.push_back(text.substr(begin));
            return;
        }
        tokens.push_back(text.substr(begin, end - begin));
        pos = end;
    }
}

bool replaceString(std::string& text, const std::string& what, const std::string& with)
{
    const std::size_t pos = text.find(what);
    if (pos == std::string::npos) return false;
    text.replace(pos, what.size(), with);
    return true;
}

std::string xmlEscape(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '"': out += "&quot;"; break;
        case '&': out += "&amp;"; break;
        case '\'': out += "&apos;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        default: out += c;
        }
    }
    return out;
}

std::string getNoBreakPadding(int count)
{
    std::string out;
    if (count <= 0) return out;
    out.reserve(2 * static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) out += "\xC2\xA0";
    return out;
}

}  // namespace vnutil
