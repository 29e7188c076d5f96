// Closest points on the sheets of a 3D render carrier and the point-in-solid test.
#include "nanutil.h"
#include "renderdraw3dsupport.h"
#include "renderdrawgeom2dalgo.h"
#include "renderdrawgeom3dalgo.h"
#include "tqdatacarrier/renderdrawgeom3d.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>

namespace vngeom {

namespace {

using renderdraw3d::fail;
using renderdraw3d::floatDifference;
using renderdraw3d::pointOf;
using renderdraw3d::positionOf;
using renderdraw3d::requireIndex;

double clamp01(double a)
{
    if (a < 0) return 0;
    if (a > 1) return 1;
    return a;
}

// The closest-point candidates of one triangle relative to its first corner: the projection
// when it falls inside, else the clamped projections onto edges p0p1, p0p2 and p1p2.
int triangleCandidates(const vnvec::DVec3& e1, const vnvec::DVec3& e2, const vnvec::DVec3& w,
                       std::array<vnvec::DVec3, 3>& candidates)
{
    const double h = dot(e1, e1);
    const double j = dot(e2, e2);
    const double k = dot(e1, e2);
    const double i = dot(w, e1);
    const double m = dot(w, e2);
    const double r = 1 / (h * j - k * k);
    const double s = (j * i - k * m) * r;
    const double t = (h * m - k * i) * r;
    if (s >= 0 && s <= 1 && t >= 0 && s + t <= 1) {
        candidates[0] = s * e1 + t * e2;
        return 1;
    }
    candidates[0] = clamp01(i / h) * e1;
    candidates[1] = clamp01(m / j) * e2;
    candidates[2] = e1 + clamp01((m - i - k + h) / (j - 2 * k + h)) * (e2 - e1);
    return 3;
}

// Whether the box of the three corners lies farther from p than best, with a relative margin
// of 1e-6 for the rounding of the candidates' distances: then no candidate can improve best.
bool cornerBoxBeyond(const vnvec::DVec3& p, const vndatacarrier::VertexN3D& a, const vndatacarrier::VertexN3D& b,
                     const vndatacarrier::VertexN3D& c, double best)
{
    const auto gap = [](double x, float u, float v, float w) {
        const double low = std::min({u, v, w});
        const double high = std::max({u, v, w});
        return x < low ? low - x : (x > high ? x - high : 0.0);
    };
    const double gx = gap(p.x(), a.x, b.x, c.x);
    const double gy = gap(p.y(), a.y, b.y, c.y);
    const double gz = gap(p.z(), a.z, b.z, c.z);
    return gx * gx + gy * gy + gz * gz > best * (1 + 1e-6);
}

// The closest distance up to which p counts as lying on the boundary: the rounding of the
// closest-point search, 4 ulps of p's largest coordinate, at least of 1.
double onBoundaryDistance(const vnvec::DVec3& p)
{
    const double size = std::max({1.0, std::abs(p.x()), std::abs(p.y()), std::abs(p.z())});
    return 4 * std::numeric_limits<double>::epsilon() * size;
}

// A segment in the plane of the ray's exit square, relative to the point.
struct FlatSegment {
    float px, py, qx, qy;
};

// The end point a of edge a-f mapped into the plane z = level relative to p: centrally
// projected from p when a is at or above the level, else clipped at the level along the edge.
std::array<float, 2> mappedEnd(const vndatacarrier::VertexN3D& a, const vndatacarrier::VertexN3D& f,
                               const vnvec::DVec3& p, double half, double level)
{
    if (a.z >= level) {
        const double height = a.z - p.z();
        return {static_cast<float>((a.x - p.x()) * half / height), static_cast<float>((a.y - p.y()) * half / height)};
    }
    const vnvec::DVec3 d = floatDifference(a, f);
    const double s = (level - a.z) / d.z();
    return {static_cast<float>(a.x + d.x() * s - p.x()), static_cast<float>(a.y + d.y() * s - p.y())};
}

// The pyramid of the rays from p through the exit square: the points at height dz >= half above p
// within dz of p across on both axes. A box misses it when it ends below the level or lies
// clear of it by more than the rounding of the mapped segments: no edge in it then maps into
// the square.
class RayPyramid {
public:
    RayPyramid(const vnvec::DVec3& p, double half) : p_(p), level_(p.z() + half) {}

    double level() const { return level_; }

    bool boxMisses(float minX, float maxX, float minY, float maxY, float maxZ) const
    {
        if (!(static_cast<double>(maxZ) >= level_)) return true;
        const double dz = static_cast<double>(maxZ) - p_.z();
        const double extent = std::max(static_cast<double>(maxX) - minX, static_cast<double>(maxY) - minY);
        const double reach = dz + 1e-5 * std::abs(dz) + 1e-6 * extent;
        return across(minX, maxX, p_.x()) > reach || across(minY, maxY, p_.y()) > reach;
    }

    bool boxMisses(const vndatacarrier::BoundingBox3D& b) const
    {
        return boxMisses(b.getMinX(), b.getMaxX(), b.getMinY(), b.getMaxY(), b.getMaxZ());
    }

    bool triangleMisses(const vndatacarrier::VertexN3D& a, const vndatacarrier::VertexN3D& b,
                        const vndatacarrier::VertexN3D& c) const
    {
        return boxMisses(std::min({a.x, b.x, c.x}), std::max({a.x, b.x, c.x}), std::min({a.y, b.y, c.y}),
                         std::max({a.y, b.y, c.y}), std::max({a.z, b.z, c.z}));
    }

private:
    // How far the range [lo, hi] lies from x.
    static double across(float lo, float hi, double x) { return std::max({0.0, lo - x, x - hi}); }

    vnvec::DVec3 p_;
    double level_;
};

// The triangle edges of the sheets reaching the level, mapped into the exit square's plane,
// into segments; sheets and triangles clear of the ray pyramid are left out, as their edges
// touch no part of the square.
void projectedEdges(const vndatacarrier::RenderDrawGeom3D& carrier, std::span<const int> sheets,
                    const vnvec::DVec3& p, double half, std::vector<FlatSegment>& segments)
{
    const RayPyramid pyramid(p, half);
    const double level = pyramid.level();
    segments.clear();
    for (const int s : sheets) {
        const vndatacarrier::Sheet3D& sheet = carrier.sheet(s);
        const vndatacarrier::BoundingBox3D& box = sheet.getBoundingBox();
        if (!sheet.isValid() || pyramid.boxMisses(box)) continue;
        const std::vector<vndatacarrier::VertexN3D>& v = sheet.getVertexArray();
        const std::vector<int>& tri = sheet.getTriangleArray();
        for (std::size_t k = 0; k + 2 < tri.size(); k += 3) {
            if (pyramid.triangleMisses(v[tri[k]], v[tri[k + 1]], v[tri[k + 2]])) continue;
            for (int c = 0; c < 3; ++c) {
                const vndatacarrier::VertexN3D& a = v[tri[k + c]];
                const vndatacarrier::VertexN3D& b = v[tri[k + (c + 1) % 3]];
                if (a.z < level && b.z < level) continue;
                const auto [px, py] = mappedEnd(a, b, p, half, level);
                const auto [qx, qy] = mappedEnd(b, a, p, half, level);
                segments.push_back({px, py, qx, qy});
            }
        }
    }
}

// The four quadrants of r (xmin, xmax, ymin, ymax), each kept a gap of 1e-4 of r's width
// from the centre lines, counter-clockwise from the upper right.
std::array<std::vector<double>, 4> quadrantsOf(const std::vector<double>& r)
{
    const double m = (r[0] + r[1]) / 2;
    const double t = (r[2] + r[3]) / 2;
    const double o = (r[1] - r[0]) * 1e-4;
    return {{{m + o, r[1], t + o, r[3]}, {r[0], m - o, t + o, r[3]}, {r[0], m - o, r[2], t - o},
             {m + o, r[1], r[2], t - o}}};
}

// Whether the segment's box lies more than margin outside the box b (xmin, xmax, ymin, ymax).
bool boxesApart(const FlatSegment& s, const std::vector<double>& b, double margin)
{
    return std::min(s.px, s.qx) > b[1] + margin || std::max(s.px, s.qx) < b[0] - margin ||
           std::min(s.py, s.qy) > b[3] + margin || std::max(s.py, s.qy) < b[2] - margin;
}

// The part of the square [-half, half]^2 that no segment touches, found by halving at most
// 30 times towards the quadrant touched by the fewest segments.
std::vector<double> clearRectangle(std::vector<FlatSegment>& candidates, std::vector<std::uint8_t>& touches,
                                   double half)
{
    constexpr int maxPasses = 30;
    std::vector<double> r{-half, half, -half, half};
    touches.resize(candidates.size());
    // Far beyond the rounding of the box test's centre and half widths, which are at most half.
    const double margin = 1e-12 * half;
    for (int pass = 0; pass < maxPasses; ++pass) {
        const std::array<std::vector<double>, 4> quadrants = quadrantsOf(r);
        std::array<int, 4> counts{};
        for (std::size_t i = 0; i < candidates.size(); ++i) {
            const FlatSegment& s = candidates[i];
            const vnvec::DVec2 p(s.px, s.py);
            const vnvec::DVec2 q(s.qx, s.qy);
            touches[i] = 0;
            for (int k = 0; k < 4; ++k)
                if (!boxesApart(s, quadrants[k], margin) && segmentTouchesBox(quadrants[k], p, q)) {
                    touches[i] |= static_cast<std::uint8_t>(1u << k);
                    ++counts[k];
                }
        }
        const int best = static_cast<int>(std::min_element(counts.begin(), counts.end()) - counts.begin());
        r = quadrants[best];
        if (counts[best] == 0) break;
        std::size_t kept = 0;
        for (std::size_t i = 0; i < candidates.size(); ++i)
            if (touches[i] & (1u << best)) candidates[kept++] = candidates[i];
        candidates.resize(kept);
    }
    return r;
}

// +1 when the sheet bounds the solid on one side with orientation +1, -1 for -1, 0 when it
// bounds it on both sides or not at all; the table names solid s as region s + 1.
int boundingSide(const vndatacarrier::Adjacent& sheetSolids, int sheet, int solid)
{
    const int* solids = sheetSolids.getAdjacents(sheet);
    const int* orientations = sheetSolids.getAdjacentOrientations(sheet);
    bool pos = false;
    bool neg = false;
    for (int k = 0; k < sheetSolids.getNumberOfAdjacents(sheet); ++k)
        if (solids[k] == solid + 1) {
            pos = pos || orientations[k] == 1;
            neg = neg || orientations[k] == -1;
        }
    return pos == neg ? 0 : (pos ? 1 : -1);
}

}  // namespace

bool sheetClosestPoint(const vndatacarrier::Sheet3D& sheet, const std::vector<double>& point,
                       std::vector<double>& closest, double& best, double threshold)
{
    if (!sheet.isValid()) return false;
    const vnvec::DVec3 p = pointOf(point, __LINE__);
    const std::vector<vndatacarrier::VertexN3D>& v = sheet.getVertexArray();
    const std::vector<int>& tri = sheet.getTriangleArray();
    bool improved = false;
    std::array<vnvec::DVec3, 3> candidates;
    for (std::size_t k = 0; k + 2 < tri.size(); k += 3) {
        const vndatacarrier::VertexN3D& a = v[tri[k]];
        if (cornerBoxBeyond(p, a, v[tri[k + 1]], v[tri[k + 2]], best)) continue;
        const vnvec::DVec3 p0 = positionOf(a);
        const vnvec::DVec3 w = p - p0;
        const int n = triangleCandidates(floatDifference(a, v[tri[k + 1]]), floatDifference(a, v[tri[k + 2]]), w,
                                         candidates);
        for (int c = 0; c < n; ++c) {
            const double d2 = (candidates[c] - w).norm2();
            if (!(best > d2)) continue;
            const vnvec::DVec3 x = p0 + candidates[c];
            closest.assign({x.x(), x.y(), x.z()});
            best = d2;
            improved = true;
            if (d2 <= threshold) return true;
        }
    }
    return improved;
}

int RenderDrawGeom3DAlgo::findClosestPoint(const vndatacarrier::RenderDrawGeom3D& carrier,
                                           const std::vector<double>& point, const std::vector<int>& sheets,
                                           std::vector<double>& closest)
{
    closest.resize(3, vnGetNaN());
    pointOf(point, __LINE__);
    double best = vnGetInf();
    int found = -1;
    for (int s : sheets) {
        requireIndex(s, carrier.getNumSheets(), __LINE__, "Invalid_face_number");
        if (sheetClosestPoint(carrier.sheet(s), point, closest, best, -1)) found = s;
    }
    return found;
}

bool RenderDrawGeom3DAlgo::pointInSolid(const vndatacarrier::RenderDrawGeom3D& carrier,
                                        const std::vector<double>& point, int solid)
{
    requireIndex(solid, carrier.getNumSolids(), __LINE__, "TOLVEX_assertion_failure");
    const vnvec::DVec3 p = pointOf(point, __LINE__);
    const std::span<const int> bounding = renderdraw3d::boundingSheets(carrier, solid);
    std::vector<double> closest;
    findClosestPoint(carrier, point, std::vector<int>(bounding.begin(), bounding.end()), closest);
    const double distance = (p - vnvec::DVec3(closest[0], closest[1], closest[2])).norm();
    if (distance <= onBoundaryDistance(p)) return true;

    // The cube of half side `half` around p lies in the empty ball; the ray leaves through its top.
    const double half = distance / 1.7320508075688772 * 0.95;
    // Kept across the calls of a thread, so that a query allocates nothing once they have grown.
    thread_local std::vector<FlatSegment> segments;
    thread_local std::vector<std::uint8_t> touches;
    projectedEdges(carrier, bounding, p, half, segments);
    const std::vector<double> r = clearRectangle(segments, touches, half);
    const vnvec::DVec3 d((r[0] + r[1]) / 2, (r[2] + r[3]) / 2, half);
    const vnvec::DVec3 q = p + d;

    std::vector<std::vector<double>> records;
    std::vector<int> sheets;
    findLineIntersections(carrier, point, {q.x(), q.y(), q.z()}, records, sheets);
    const vndatacarrier::Adjacent& sheetSolids = carrier.getSheetToSolidAdjacent();
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (!(records[i][0] > 0)) continue;
        const int side = boundingSide(sheetSolids, sheets[i], solid);
        if (side == 0) continue;
        const double facing = records[i][1] * d.x() + records[i][2] * d.y() + records[i][3] * d.z();
        return side > 0 ? facing < 0 : facing > 0;
    }
    return false;
}

}  // namespace vngeom
