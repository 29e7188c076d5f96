#pragma once

#include <string>

namespace vngeom {

inline constexpr double dxfMaxMagnitude = 1e100;

// Reads a number from text as stream extraction in the classic locale does: leading white space
// skipped, the number read as far as it goes and the rest ignored. False when no number starts
// there, its exponent has no digits, or it does not fit the type; a double also when its
// magnitude exceeds dxfMaxMagnitude, beyond which lengths and samplings stop being finite.
bool dxfParseNumber(const std::string& text, double& out);
bool dxfParseNumber(const std::string& text, int& out);

}  // namespace vngeom
