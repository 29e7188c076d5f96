#include "tqutil/prop.h"

#include "varargs.h"

#include <cctype>

namespace vnbase {

void tolower(std::string& text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

void tolower(std::wstring& text)
{
    for (wchar_t& c : text) {
        if (c >= 0 && c <= 255)
            c = static_cast<wchar_t>(std::tolower(static_cast<int>(c)));
    }
}

std::vector<std::string> mkVecStr(int n, ...)
{
    std::vector<std::string> out;
    va_list strings;
    va_start(strings, n);
    const detail::VaListEnd end(strings);
    detail::readStrings(strings, n, out);
    return out;
}

void mkVecStr(std::vector<std::string>& out, int n, ...)
{
    out.clear();
    va_list strings;
    va_start(strings, n);
    const detail::VaListEnd end(strings);
    detail::readStrings(strings, n, out);
}

}  // namespace vnbase
