#include "dxfnumber.h"

#include "tqutil/stringutil.h"

#include <charconv>
#include <limits>
#include <cmath>
#include <system_error>

namespace vngeom {

namespace {

bool dxfnumberIsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool dxfnumberIsDigit(char c) { return c >= '0' && c <= '9'; }

// The first character after the white space and an optional sign, with the sign.
const char* dxfnumberStart(const std::string& text, bool& negative)
{
    const char* p = text.data();
    const char* end = p + text.size();
    while (p != end && dxfnumberIsSpace(*p))
        ++p;
    negative = p != end && *p == '-';
    if (p != end && (*p == '+' || *p == '-'))
        ++p;
    return p;
}

}  // namespace

bool dxfParseNumber(const std::string& text, double& out)
{
    bool negative = false;
    const char* p = dxfnumberStart(text, negative);
    const char* end = text.data() + text.size();
    // Stream extraction takes digits and one point only: no "inf", "nan" or hexadecimal form.
    if (p == end || !(dxfnumberIsDigit(*p) || (*p == '.' && p + 1 != end && dxfnumberIsDigit(p[1]))))
        return false;
    double magnitude = 0;
    const auto [stop, error] = std::from_chars(p, end, magnitude, std::chars_format::general);
    if (error == std::errc::invalid_argument)
        return false;
    // An exponent mark with no digits after it is taken in by the extraction and then fails it.
    bool exponent = false;
    for (const char* q = p; q != stop; ++q)
        exponent = exponent || *q == 'e' || *q == 'E';
    if (!exponent && stop != end && (*stop == 'e' || *stop == 'E'))
        return false;
    if (error == std::errc::result_out_of_range) {
        // Overflow fails; a value below the smallest normal is kept as the C library rounds it.
        const std::string digits(p, stop);
        magnitude = vnutil::strtod_clocale(digits.c_str(), nullptr);
        if (std::isinf(magnitude))
            return false;
    }
    if (magnitude > dxfMaxMagnitude)
        return false;
    out = negative ? -magnitude : magnitude;
    return true;
}

bool dxfParseNumber(const std::string& text, int& out)
{
    bool negative = false;
    const char* p = dxfnumberStart(text, negative);
    const char* end = text.data() + text.size();
    long long magnitude = 0;
    const auto [stop, error] = std::from_chars(p, end, magnitude);
    if (error != std::errc() || magnitude < 0)
        return false;
    const long long result = negative ? -magnitude : magnitude;
    if (result < std::numeric_limits<int>::min() || result > std::numeric_limits<int>::max())
        return false;
    out = static_cast<int>(result);
    return true;
}

}  // namespace vngeom
