#pragma once

#include <cmath>

// The angular range of the disk and cylinder sectors: angles from start to end, radians.
namespace vngeom::renderdraw {

inline constexpr double sectorTwoPi = 6.283185307179586;
inline constexpr double sectorPi = 3.141592653589793;
// A span above this (2 pi less about 1e-12) is a full turn.
inline constexpr double sectorFullTurn = 6.283185307178586;

// Whether angle, brought into [start, start + 2 pi), is at most end.
inline bool angleInRange(double angle, double start, double end)
{
    double a = std::fmod(angle - start, sectorTwoPi);
    if (a < 0) a += sectorTwoPi;
    return start + a <= end;
}

// Whether a unit direction lies in a range of the span, given its components along the start
// and end normals (pointing into the range's side) and along the start direction; tolerance 1e-6.
inline bool directionInRange(double span, double alongStartNormal, double alongEndNormal, double alongStart)
{
    if (span < 1e-6) return alongStartNormal > -1e-6 && alongEndNormal < 1e-6 && alongStart > -1e-6;
    if (span <= sectorPi) return alongStartNormal > -1e-6 && alongEndNormal < 1e-6;
    return alongStartNormal > -1e-6 || alongEndNormal < 1e-6;
}

}  // namespace vngeom::renderdraw
