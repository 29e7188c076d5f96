// Closest points on the sheets of a 3D render carrier and the point-in-solid test.
#include "nanutil.h"
#include "renderdraw3dsupport.h"
#include "renderdrawgeom3dalgo.h"
#include "renderdrawgeom3dlocateray.h"
#include "tqdatacarrier/renderdrawgeom3d.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>

namespace vngeom {

namespace {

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

// The rounding of the closest-point search in double: 4 ulps of p's largest coordinate, at least
// of 1.
double coordinateRounding(const vnvec::DVec3& p)
{
    const double size = std::max({1.0, std::abs(p.x()), std::abs(p.y()), std::abs(p.z())});
    return 4 * std::numeric_limits<double>::epsilon() * size;
}

// Whether p, at the given distance from the closest point found on the sheet, lies on it within
// the rounding of the search. Beside the rounding in double, a triangle's sides from its first
// corner are differences formed in float, each coordinate off by up to half a float ulp of it:
// the closest point moves by up to that share of the longest side. The triangles are those
// whose corner box reaches the closest point within the bound of the sheet's box.
bool withinSearchRounding(const vndatacarrier::Sheet3D& sheet, const vnvec::DVec3& p, const vnvec::DVec3& closest,
                          double distance)
{
    const double coordinates = coordinateRounding(p);
    if (distance <= coordinates) return true;
    constexpr double sideShare = std::numeric_limits<float>::epsilon();
    const vndatacarrier::BoundingBox3D& box = sheet.getBoundingBox();
    const auto extent = [](float low, float high) { return std::max(0.0, static_cast<double>(high) - low); };
    const double diagonal = vnvec::DVec3(extent(box.getMinX(), box.getMaxX()), extent(box.getMinY(), box.getMaxY()),
                                         extent(box.getMinZ(), box.getMaxZ()))
                                .norm();
    const double reach = coordinates + sideShare * diagonal;
    if (!(distance <= reach)) return false;
    const std::vector<vndatacarrier::VertexN3D>& v = sheet.getVertexArray();
    const std::vector<int>& tri = sheet.getTriangleArray();
    for (std::size_t k = 0; k + 2 < tri.size(); k += 3) {
        const std::array<vnvec::DVec3, 3> c{positionOf(v[tri[k]]), positionOf(v[tri[k + 1]]),
                                            positionOf(v[tri[k + 2]])};
        bool reaches = true;
        for (int axis = 0; axis < 3 && reaches; ++axis)
            reaches = closest[axis] >= std::min({c[0][axis], c[1][axis], c[2][axis]}) - reach &&
                      closest[axis] <= std::max({c[0][axis], c[1][axis], c[2][axis]}) + reach;
        if (!reaches) continue;
        const double longest2 = std::max({(c[1] - c[0]).norm2(), (c[2] - c[1]).norm2(), (c[0] - c[2]).norm2()});
        if (distance <= coordinates + sideShare * std::sqrt(longest2)) return true;
    }
    return false;
}

// sheetClosestPoint over the triangles that skip (given the offset of the first corner index)
// does not pass over.
template <typename Skip>
bool closestOnTriangles(const vndatacarrier::Sheet3D& sheet, const vnvec::DVec3& p, std::vector<double>& closest,
                        double& best, double threshold, Skip&& skip)
{
    if (!sheet.isValid()) return false;
    const std::vector<vndatacarrier::VertexN3D>& v = sheet.getVertexArray();
    const std::vector<int>& tri = sheet.getTriangleArray();
    bool improved = false;
    std::array<vnvec::DVec3, 3> candidates;
    for (std::size_t k = 0; k + 2 < tri.size(); k += 3) {
        if (skip(k)) continue;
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

// Per vertex, the bits of the sides of the cube of half side h around p it lies beyond.
void cubeSideCodes(const std::vector<vndatacarrier::VertexN3D>& v, const vnvec::DVec3& p, double h,
                   std::vector<std::uint8_t>& codes)
{
    codes.resize(v.size());
    for (std::size_t i = 0; i < v.size(); ++i) {
        const vnvec::DVec3 d = positionOf(v[i]) - p;
        codes[i] = static_cast<std::uint8_t>((d.x() < -h) | (d.x() > h) << 1 | (d.y() < -h) << 2 | (d.y() > h) << 3 |
                                             (d.z() < -h) << 4 | (d.z() > h) << 5);
    }
}

// The calling thread's buffer of vertex codes, kept across its calls so that a search allocates
// nothing once it has grown. A call of its own, so that the loops use a plain reference rather
// than looking the thread-local variable up again after every call.
[[gnu::noinline]] std::vector<std::uint8_t>& threadCubeCodes()
{
    thread_local std::vector<std::uint8_t> codes;
    return codes;
}

// Whether the closest-point search passes over a sheet's triangles by their vertex codes: for a
// sheet of few triangles the codes cost more than they save.
bool codedSheet(const vndatacarrier::Sheet3D& sheet)
{
    constexpr std::size_t fewTriangles = 32;
    return sheet.isValid() && sheet.getTriangleArray().size() >= 3 * fewTriangles;
}

// The squared distance from p to the nearest vertex of the coded sheets, +inf when none.
double nearestVertexDistance2(const vndatacarrier::RenderDrawGeom3D& carrier, std::span<const int> sheets,
                              const vnvec::DVec3& p)
{
    double nearest = vnGetInf();
    for (const int s : sheets) {
        const vndatacarrier::Sheet3D& sheet = carrier.sheet(s);
        if (!codedSheet(sheet)) continue;
        for (const vndatacarrier::VertexN3D& v : sheet.getVertexArray()) {
            const double d2 = (positionOf(v) - p).norm2();
            if (d2 < nearest) nearest = d2;
        }
    }
    return nearest;
}

// The closest-point search over sheets of the carrier's table in order, as findClosestPoint
// defines it: the last sheet that improved, or -1. Triangles of coded sheets whose corners all lie
// beyond one side of the cube around p through their nearest vertex are passed over, as they
// cannot come nearer than the closest point; when the search ends farther than that vertex (a
// vertex of no triangle), it runs again over every triangle.
int closestOfSheets(const vndatacarrier::RenderDrawGeom3D& carrier, std::span<const int> sheets,
                    const vnvec::DVec3& p, std::vector<double>& closest)
{
    const std::array<double, 3> before{closest[0], closest[1], closest[2]};
    std::vector<std::uint8_t>& codes = threadCubeCodes();
    const double bound = nearestVertexDistance2(carrier, sheets, p) * (1 + 1e-6);
    if (bound < vnGetInf()) {
        // Beyond the side of the cube lies more than the relative margin of cornerBoxBeyond past it.
        const double h = std::sqrt(bound * (1 + 1e-6));
        double best = vnGetInf();
        int found = -1;
        for (const int s : sheets) {
            const vndatacarrier::Sheet3D& sheet = carrier.sheet(s);
            if (!codedSheet(sheet)) {
                if (closestOnTriangles(sheet, p, closest, best, -1, [](std::size_t) { return false; })) found = s;
                continue;
            }
            cubeSideCodes(sheet.getVertexArray(), p, h, codes);
            const int* tri = sheet.getTriangleArray().data();
            const std::uint8_t* code = codes.data();
            const auto beyond = [tri, code](std::size_t k) {
                return (code[tri[k]] & code[tri[k + 1]] & code[tri[k + 2]]) != 0;
            };
            if (closestOnTriangles(sheet, p, closest, best, -1, beyond)) found = s;
        }
        if (best <= bound) return found;
        closest.assign(before.begin(), before.end());
    }
    double best = vnGetInf();
    int found = -1;
    for (const int s : sheets)
        if (closestOnTriangles(carrier.sheet(s), p, closest, best, -1, [](std::size_t) { return false; })) found = s;
    return found;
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

// Per vertex, bits from which a triangle whose corners all share one lies clear of the line
// through p along d, also with the line test's 1e-5 beyond the triangle's edges: in one of four
// directions across the line, all its corners lie beyond a floor, within a factor 2^14 of each
// other; a corner of the stretched triangle then still lies at least 2/3 of the nearest corner's
// distance from the line.
class LineClearance {
public:
    LineClearance(const vnvec::DVec3& p, const vnvec::DVec3& d, double scale) : p_(p), inverseFloor_(1 / (1e-9 * scale))
    {
        const vnvec::DVec3 a = std::abs(d.x()) <= std::min(std::abs(d.y()), std::abs(d.z())) ? vnvec::DVec3(1, 0, 0)
                               : std::abs(d.y()) <= std::abs(d.z())                          ? vnvec::DVec3(0, 1, 0)
                                                                                             : vnvec::DVec3(0, 0, 1);
        across1_ = cross(d, a);
        across1_ *= 1 / across1_.norm();
        across2_ = cross(d, across1_);
        across2_ *= 1 / across2_.norm();
    }

    std::uint64_t of(const vndatacarrier::VertexN3D& v) const
    {
        const vnvec::DVec3 r = positionOf(v) - p_;
        return lanes(dot(r, across1_) * inverseFloor_) | lanes(dot(r, across2_) * inverseFloor_) << 32;
    }

private:
    // A lane of 16 bits for g beyond +1, one for g beyond -1: bit i for the bands i and i + 1 of
    // 7 binary orders each from 1 up; none beyond band 16, as for not a number.
    static std::uint64_t lanes(double g)
    {
        const double a = std::abs(g);
        if (!(a >= 1)) return 0;
        const auto order = static_cast<std::size_t>((std::bit_cast<std::uint64_t>(a) >> 52) - 1023);
        const std::uint64_t bits = order < bandBits.size() ? bandBits[order] : 0;
        return g > 0 ? bits : bits << 16;
    }

    static constexpr std::array<std::uint16_t, 7 * 17> bandBits = [] {
        std::array<std::uint16_t, 7 * 17> bits{};
        for (std::size_t order = 0; order < bits.size(); ++order) {
            const std::size_t band = order / 7;
            if (band < 16) bits[order] = static_cast<std::uint16_t>(bits[order] | 1u << band);
            if (band >= 1) bits[order] = static_cast<std::uint16_t>(bits[order] | 1u << (band - 1));
        }
        return bits;
    }();

    vnvec::DVec3 p_;
    double inverseFloor_;
    vnvec::DVec3 across1_;
    vnvec::DVec3 across2_;
};

// The calling thread's buffer of line clearance bits, as threadCubeCodes.
[[gnu::noinline]] std::vector<std::uint64_t>& threadLineCodes()
{
    thread_local std::vector<std::uint64_t> codes;
    return codes;
}

// The orientation test of the first hit in front of p, in ascending line parameter and then in
// the order of findLineIntersections, of the line through p and q with a sheet that bounds the
// solid on one side: whether the sheet's normal there faces against d = q - p for the positive
// side, along it for the negative side; false when there is no such hit. Triangles clear of
// the line by their vertex bits are passed over.
bool firstDecidingHitFaces(const vndatacarrier::RenderDrawGeom3D& carrier, int solid, const vnvec::DVec3& p,
                           const vnvec::DVec3& q, const vnvec::DVec3& d, double scale)
{
    const vnvec::DVec3 line = p - q;
    const LineClearance clearance(p, line, scale);
    std::vector<std::uint64_t>& codes = threadLineCodes();
    const vndatacarrier::Adjacent& sheetSolids = carrier.getSheetToSolidAdjacent();
    double first = vnGetInf();
    int firstSide = 0;
    vnvec::DVec3 firstNormal;
    for (int s = 0; s < carrier.getNumSheets(); ++s) {
        const vndatacarrier::Sheet3D& sheet = carrier.sheet(s);
        const int side = sheet.isValid() ? boundingSide(sheetSolids, s, solid) : 0;
        if (side == 0) continue;
        const std::vector<vndatacarrier::VertexN3D>& v = sheet.getVertexArray();
        const std::vector<int>& tri = sheet.getTriangleArray();
        codes.resize(v.size());
        for (std::size_t i = 0; i < v.size(); ++i) codes[i] = clearance.of(v[i]);
        for (std::size_t k = 0; k + 2 < tri.size(); k += 3) {
            const auto a = static_cast<std::size_t>(tri[k]);
            const auto b = static_cast<std::size_t>(tri[k + 1]);
            const auto c = static_cast<std::size_t>(tri[k + 2]);
            if (codes[a] & codes[b] & codes[c]) continue;
            const auto hit = renderdraw3d::lineTriangleHit(v[a], v[b], v[c], p, line);
            if (!hit || !(hit->t > 0) || !(hit->t < first)) continue;
            first = hit->t;
            firstSide = side;
            firstNormal = renderdraw3d::hitNormal(v[a], v[b], v[c], *hit);
        }
    }
    if (firstSide == 0) return false;
    const double facing = firstNormal.x() * d.x() + firstNormal.y() * d.y() + firstNormal.z() * d.z();
    return firstSide > 0 ? facing < 0 : facing > 0;
}

}  // namespace

bool sheetClosestPoint(const vndatacarrier::Sheet3D& sheet, const std::vector<double>& point,
                       std::vector<double>& closest, double& best, double threshold)
{
    if (!sheet.isValid()) return false;
    const vnvec::DVec3 p = pointOf(point, __LINE__);
    return closestOnTriangles(sheet, p, closest, best, threshold, [](std::size_t) { return false; });
}

int RenderDrawGeom3DAlgo::findClosestPoint(const vndatacarrier::RenderDrawGeom3D& carrier,
                                           const std::vector<double>& point, const std::vector<int>& sheets,
                                           std::vector<double>& closest)
{
    closest.resize(3, vnGetNaN());
    const vnvec::DVec3 p = pointOf(point, __LINE__);
    // The sheets before the first one outside the table are searched before it is refused.
    const auto bad = std::find_if(sheets.begin(), sheets.end(),
                                  [&](int s) { return s < 0 || s >= carrier.getNumSheets(); });
    const int found = closestOfSheets(carrier, {sheets.begin(), bad}, p, closest);
    if (bad != sheets.end()) requireIndex(*bad, carrier.getNumSheets(), __LINE__, "Invalid_face_number");
    return found;
}

bool RenderDrawGeom3DAlgo::pointInSolid(const vndatacarrier::RenderDrawGeom3D& carrier,
                                        const std::vector<double>& point, int solid)
{
    requireIndex(solid, carrier.getNumSolids(), __LINE__, "TOLVEX_assertion_failure");
    const vnvec::DVec3 p = pointOf(point, __LINE__);
    const std::span<const int> bounding = renderdraw3d::boundingSheets(carrier, solid);
    for (const int s : bounding) requireIndex(s, carrier.getNumSheets(), __LINE__, "Invalid_face_number");
    std::vector<double> closest(3, vnGetNaN());
    const int found = closestOfSheets(carrier, bounding, p, closest);
    const vnvec::DVec3 onSheet(closest[0], closest[1], closest[2]);
    const double distance = (p - onSheet).norm();
    if (found >= 0 && withinSearchRounding(carrier.sheet(found), p, onSheet, distance)) return true;

    // The cube of half side `half` around p lies in the empty ball; the ray leaves through its top.
    const double half = distance / 1.7320508075688772 * 0.95;
    const vnvec::DVec3 d = renderdraw3d::clearRayDirection(carrier, bounding, p, half);
    return firstDecidingHitFaces(carrier, solid, p, p + d, d, half);
}

}  // namespace vngeom
