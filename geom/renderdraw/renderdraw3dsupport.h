#pragma once

#include "exception.h"
#include "tqdatacarrier/renderdrawgeom3d.h"
#include "tqdatacarrier/rendervalues.h"
#include "vnvec.h"

#include <optional>
#include <span>
#include <vector>

// What the 3D render-draw algorithms share: their failure source, corner access and line test.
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

inline vnvec::DVec3 normalOf(const vndatacarrier::VertexN3D& v) { return {v.nx, v.ny, v.nz}; }

// Where the line p0 + t (p1 - p0), given by p0 and d = p0 - p1, meets the triangle a b c: the
// line parameter t and the barycentric coordinates u (of b) and w (of c). The coordinates may
// lie 1e-5 beyond the triangle; a line parallel to it gives no hit.
struct LineTriangleHit {
    double t, u, w;
};

inline std::optional<LineTriangleHit> lineTriangleHit(const vndatacarrier::VertexN3D& a,
                                                      const vndatacarrier::VertexN3D& b,
                                                      const vndatacarrier::VertexN3D& c, const vnvec::DVec3& p0,
                                                      const vnvec::DVec3& d)
{
    const vnvec::DVec3 e1 = floatDifference(a, b);
    const vnvec::DVec3 e2 = floatDifference(a, c);
    const vnvec::DVec3 s = p0 - positionOf(a);
    const vnvec::DVec3 e2d = cross(e2, d);
    const double det = dot(e1, e2d);
    const double u = dot(s, e2d) / det;
    const double w = dot(s, cross(d, e1)) / det;
    if (!(u > -1e-5 && u < 1.00001 && w > -1e-5 && u + w < 1.00001)) return std::nullopt;
    return LineTriangleHit{dot(s, cross(e1, e2)) / det, u, w};
}

// The corners' normals interpolated at a hit, scaled to unit length.
inline vnvec::DVec3 hitNormal(const vndatacarrier::VertexN3D& a, const vndatacarrier::VertexN3D& b,
                              const vndatacarrier::VertexN3D& c, const LineTriangleHit& hit)
{
    vnvec::DVec3 n = (1 - hit.u - hit.w) * normalOf(a) + hit.u * normalOf(b) + hit.w * normalOf(c);
    n *= 1 / n.norm();
    return n;
}

}  // namespace vngeom::renderdraw3d
