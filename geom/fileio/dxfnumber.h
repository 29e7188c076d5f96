#pragma once

#include <string>

namespace vngeom {

// Reads a number from text as stream extraction in the classic locale does: leading white space
// skipped, the number read as far as it goes and the rest ignored. False when no number starts
// there, its exponent has no digits, or it does not fit the type.
bool dxfParseNumber(const std::string& text, double& out);
bool dxfParseNumber(const std::string& text, int& out);

}  // namespace vngeom
