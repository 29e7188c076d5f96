#pragma once

#include "exception.h"
#include "tqdatacarrier/renderdrawgeom3d.h"
#include "tqdatacarrier/rendervalues.h"
#include "vnvec.h"

#include <span>
#include <vector>

// What the 3D render-draw algorithms share: their failure source and corner access.
namespace vngeom::renderdraw3d {

inline constexpr const char* source = "renderdrawgeom3dalgo";

[[noreturn]] inline void fail(int line, const char* key) { throw vnbase::Exception(source, line, key); }

// A number below 0 or not below count fails with key.
inline void requireIndex(int i, int count, int line, const char* key)
{
    if (i < 0 || i >= count) fail(line, key);
}

// The sheets bounding a solid: the solid-to-sheet table holds the outside at entry 0 and solid s
// at entry s + 1.
inline std::span<const int> boundingSheets(const vndatacarrier::RenderDrawGeom3D& carrier, int solid)
{
    const vndatacarrier::Adjacent& solidSheets = carrier.getSolidToSheetAdjacent();
    return {solidSheets.getAdjacents(solid + 1),
            static_cast<std::size_t>(solidSheets.getNumberOfAdjacents(solid + 1))};
}

// A point of the Java side, at least three values; "Invalid_function_argument" otherwise.
inline vnvec::DVec3 pointOf(const std::vector<double>& p, int line)
{
    if (p.size() < 3) fail(line, "Invalid_function_argument");
    return {p[0], p[1], p[2]};
}

template <typename V>
vnvec::DVec3 positionOf(const V& v)
{
    return {v.x, v.y, v.z};
}

// b - a with the differences formed in float, widened.
template <typename V>
vnvec::DVec3 floatDifference(const V& a, const V& b)
{
    return {static_cast<float>(b.x - a.x), static_cast<float>(b.y - a.y), static_cast<float>(b.z - a.z)};
}

}  // namespace vngeom::renderdraw3d
