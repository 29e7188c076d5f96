#pragma once

#include "tqutil/tqutil_export.h"

#include <complex>
#include <string>
#include <vector>

// Number parsing and formatting, trimming, splitting and escaping. Stateless; every
// number is read and written with a full stop as decimal point, whatever the locale.
namespace vnutil {

TQUTIL_API std::string trim(const std::string& text);
TQUTIL_API std::wstring trim(const std::wstring& text);

TQUTIL_API bool isBool(const std::string& text, bool& out);
TQUTIL_API bool parseBool(const std::string& text);

TQUTIL_API bool isInt(const std::string& text, int& out);
TQUTIL_API int parseInt(const std::string& text);
TQUTIL_API int parseHexInt(const std::string& text);

// strtod as in the POSIX locale.
TQUTIL_API double strtod_clocale(const char* text, char** end);
TQUTIL_API bool isDouble(const std::string& text, double& out);
TQUTIL_API double parseDouble(const std::string& text);

TQUTIL_API std::string toString(int value);
TQUTIL_API std::string toString(unsigned long value);
// "%.17g" for finite values; "nan", "-nan", "inf", "-inf" otherwise.
TQUTIL_API std::string toString(double value);
TQUTIL_API std::string toString(const std::complex<double>& value);

// The low 8 bits of each wide character.
TQUTIL_API std::string toString(const std::wstring& text);
// mbstowcs in the current LC_CTYPE encoding; throws on an invalid sequence.
TQUTIL_API std::wstring toWString(const std::string& text);

TQUTIL_API void tokenize(const std::string& text, std::vector<std::string>& tokens, const std::string& delimiters);
TQUTIL_API bool replaceString(std::string& text, const std::string& what, const std::string& with);
TQUTIL_API std::string xmlEscape(const std::string& text);
// count no-break spaces (U+00A0) in UTF-8.
TQUTIL_API std::string getNoBreakPadding(int count);

}  // namespace vnutil
