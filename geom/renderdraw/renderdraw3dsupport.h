#pragma once

#include "tqdatacarrier/renderdrawgeom3d.h"
#include "tqdatacarrier/rendervalues.h"
#include "tqutil/exception.h"
#include "tqutil/vnvec.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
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

// Whether the line of lineTriangleHit, for parameters above from (-infinity for the whole line),
// may meet a triangle with its corners in a box (least x, y, z, then greatest): whether it
// meets the box widened by 1e-4 of the sum of its sides, beyond the hit's 1e-5 past the
// triangle's edges, and by 1e-9 of the largest coordinate of the box and p0, beyond rounding.
// True for a box or line that is not finite or not a number.
class LineReach {
public:
    LineReach(const vnvec::DVec3& p0, const vnvec::DVec3& d, double from)
        : p0_(p0), along_(-d), from_(from), size_(std::max({std::abs(p0.x()), std::abs(p0.y()), std::abs(p0.z())}))
    {
        for (int k = 0; k < 3; ++k) inverse_[k] = 1 / along_[k];
    }

    bool meets(const std::array<float, 6>& box) const
    {
        double sides = 0;
        double size = size_;
        for (int k = 0; k < 3; ++k) {
            sides += static_cast<double>(box[3 + k]) - box[k];
            size = std::max({size, std::abs(static_cast<double>(box[k])), std::abs(static_cast<double>(box[3 + k]))});
        }
        const double margin = 1e-4 * sides + 1e-9 * size;
        double low = from_;
        double high = std::numeric_limits<double>::infinity();
        for (int k = 0; k < 3; ++k) {
            const double toLow = box[k] - margin - p0_[k];
            const double toHigh = box[3 + k] + margin - p0_[k];
            if (along_[k] == 0) {
                if (toLow > 0 || toHigh < 0) return false;
                continue;
            }
            const double t1 = std::min(toLow * inverse_[k], toHigh * inverse_[k]);
            const double t2 = std::max(toLow * inverse_[k], toHigh * inverse_[k]);
            if (t1 > low) low = t1;
            if (t2 < high) high = t2;
        }
        return !(low > high);
    }

private:
    vnvec::DVec3 p0_;
    vnvec::DVec3 along_;
    std::array<double, 3> inverse_{};
    double from_;
    double size_;
};

// The corners' normals interpolated at a hit, scaled to unit length.
inline vnvec::DVec3 hitNormal(const vndatacarrier::VertexN3D& a, const vndatacarrier::VertexN3D& b,
                              const vndatacarrier::VertexN3D& c, const LineTriangleHit& hit)
{
    vnvec::DVec3 n = (1 - hit.u - hit.w) * normalOf(a) + hit.u * normalOf(b) + hit.w * normalOf(c);
    n *= 1 / n.norm();
    return n;
}

}  // namespace vngeom::renderdraw3d
