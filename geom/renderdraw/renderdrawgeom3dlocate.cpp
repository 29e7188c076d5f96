// Closest points on the sheets of a 3D render carrier and the point-in-solid test.
#include "renderdraw3dnearest.h"
#include "renderdraw3druns.h"
#include "renderdraw3dsupport.h"
#include "renderdrawgeom3dlocateray.h"
#include "tqdatacarrier/renderdrawgeom3d.h"
#include "tqgeom/renderdrawgeom3dalgo.h"
#include "tqutil/nanutil.h"

#include <algorithm>
#include <array>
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

// The closest-point candidates of triangle a b c for p as points, with their squared distances
// from p as the search measures them; their count.
int pointCandidates(const vnvec::DVec3& p, const vndatacarrier::VertexN3D& a, const vndatacarrier::VertexN3D& b,
                    const vndatacarrier::VertexN3D& c, std::array<vnvec::DVec3, 3>& points,
                    std::array<double, 3>& distances2)
{
    const vnvec::DVec3 p0 = positionOf(a);
    const vnvec::DVec3 w = p - p0;
    const int n = triangleCandidates(floatDifference(a, b), floatDifference(a, c), w, points);
    for (int k = 0; k < n; ++k) {
        distances2[k] = (points[k] - w).norm2();
        points[k] = p0 + points[k];
    }
    return n;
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

// sheetClosestPoint over every triangle of the sheet.
bool closestOnTriangles(const vndatacarrier::Sheet3D& sheet, const vnvec::DVec3& p, std::vector<double>& closest,
                        double& best, double threshold)
{
    if (!sheet.isValid()) return false;
    const std::vector<vndatacarrier::VertexN3D>& v = sheet.getVertexArray();
    const std::vector<int>& tri = sheet.getTriangleArray();
    bool improved = false;
    std::array<vnvec::DVec3, 3> candidates;
    std::array<double, 3> distances2{};
    for (std::size_t k = 0; k + 2 < tri.size(); k += 3) {
        const vndatacarrier::VertexN3D& a = v[tri[k]];
        if (cornerBoxBeyond(p, a, v[tri[k + 1]], v[tri[k + 2]], best)) continue;
        const int n = pointCandidates(p, a, v[tri[k + 1]], v[tri[k + 2]], candidates, distances2);
        for (int c = 0; c < n; ++c) {
            const double d2 = distances2[c];
            if (!(best > d2)) continue;
            const vnvec::DVec3& x = candidates[c];
            closest.assign({x.x(), x.y(), x.z()});
            best = d2;
            improved = true;
            if (d2 <= threshold) return true;
        }
    }
    return improved;
}

// The squared distance from p to the box (least x, y, z, then greatest) as cornerBoxBeyond
// measures it to a triangle's corner box: the box of the corners gives at most that.
double boxGap2(const vnvec::DVec3& p, const renderdraw3d::RunBox& box)
{
    double sum = 0;
    for (int k = 0; k < 3; ++k) {
        const double low = box[k];
        const double high = box[3 + k];
        const double gap = p[k] < low ? low - p[k] : (p[k] > high ? p[k] - high : 0.0);
        sum += gap * gap;
    }
    return sum;
}

// Whether a box lies farther from p than best, as cornerBoxBeyond takes it; not for a gap that
// is not a number.
bool boxBeyond(const vnvec::DVec3& p, const renderdraw3d::RunBox& box, double best)
{
    return boxGap2(p, box) > best * (1 + 1e-6);
}

// The nearest candidate of a closest-point search so far: its squared distance and point, the
// place of its sheet in the list searched and its triangle.
struct Nearest {
    static constexpr std::size_t none = static_cast<std::size_t>(-1);
    double best = vnGetInf();
    vnvec::DVec3 at;
    std::size_t place = none;
    std::size_t triangle = 0;
};

// Takes the candidates of triangle t of the sheet at the list place that are nearer than the
// nearest, or as near and earlier in the order of the list and the triangles: with the sheets
// searched in the list's order, the nearest is then the first in that order whatever order
// the triangles of a sheet are searched in.
void nearestOnTriangle(const vnvec::DVec3& p, const vndatacarrier::Sheet3D& sheet, std::size_t t, std::size_t place,
                       Nearest& nearest)
{
    const std::vector<vndatacarrier::VertexN3D>& v = sheet.getVertexArray();
    const std::vector<int>& tri = sheet.getTriangleArray();
    const vndatacarrier::VertexN3D& a = v[tri[3 * t]];
    const vndatacarrier::VertexN3D& b = v[tri[3 * t + 1]];
    const vndatacarrier::VertexN3D& c = v[tri[3 * t + 2]];
    if (cornerBoxBeyond(p, a, b, c, nearest.best)) return;
    std::array<vnvec::DVec3, 3> points;
    std::array<double, 3> distances2{};
    const int n = pointCandidates(p, a, b, c, points, distances2);
    for (int k = 0; k < n; ++k) {
        const double d2 = distances2[k];
        const bool earlier = d2 == nearest.best && place == nearest.place && t < nearest.triangle;
        if (nearest.best > d2 || earlier) nearest = {d2, points[k], place, t};
    }
}

// The search over the triangles of a valid sheet: the block of groups nearest p first, in it the
// nearest group, in that the nearest run, then every other block, group and run not beyond the
// nearest found so far.
void nearestOnSheet(const vndatacarrier::Sheet3D& sheet, std::size_t place, const vnvec::DVec3& p, Nearest& nearest)
{
    constexpr std::size_t perRun = vndatacarrier::TriangleRunBounds::trianglesPerRun;
    constexpr std::size_t perGroup = vndatacarrier::TriangleRunBounds::runsPerGroup;
    constexpr std::size_t perBlock = vndatacarrier::TriangleRunBounds::groupsPerBlock;
    if (!sheet.isValid()) return;
    const std::shared_ptr<const vndatacarrier::TriangleRunBounds> bounds = sheet.getTriangleRunBounds();
    const std::vector<renderdraw3d::RunBox>& runs = bounds->runBoxes;
    const std::vector<renderdraw3d::RunBox>& groups = bounds->groupBoxes;
    // The box of first to last nearest p, first the nearest, then every other in order.
    const auto nearestFirst = [&](const std::vector<renderdraw3d::RunBox>& boxes, std::size_t first,
                                  std::size_t last, auto&& search) {
        std::size_t closest = first;
        double least = vnGetInf();
        for (std::size_t i = first; i < last; ++i)
            if (const double g = boxGap2(p, boxes[i]); g < least) {
                least = g;
                closest = i;
            }
        if (closest < last && !boxBeyond(p, boxes[closest], nearest.best)) search(closest);
        for (std::size_t i = first; i < last; ++i)
            if (i != closest && !boxBeyond(p, boxes[i], nearest.best)) search(i);
    };
    const std::size_t count = bounds->triangleCount();
    renderdraw3d::RunNumbers numbers{};
    nearestFirst(bounds->blockBoxes, 0, bounds->blockBoxes.size(), [&](std::size_t b) {
        nearestFirst(groups, b * perBlock, std::min(groups.size(), (b + 1) * perBlock), [&](std::size_t g) {
            nearestFirst(runs, g * perGroup, std::min(runs.size(), (g + 1) * perGroup), [&](std::size_t r) {
                const std::size_t n =
                    renderdraw3d::fetchRun(*bounds, sheet, r * perRun, std::min(count, (r + 1) * perRun), numbers);
                for (std::size_t i = 0; i < n; ++i) nearestOnTriangle(p, sheet, numbers[i], place, nearest);
            });
        });
    });
}

// The closest-point search over sheets of the carrier's table in order, as findClosestPoint
// defines it: the first candidate of least distance in the order of the sheets and their
// triangles, written to closest; its sheet, or -1 when there is none.
int closestOfSheets(const vndatacarrier::RenderDrawGeom3D& carrier, std::span<const int> sheets,
                    const vnvec::DVec3& p, std::vector<double>& closest)
{
    Nearest nearest;
    for (std::size_t i = 0; i < sheets.size(); ++i) nearestOnSheet(carrier.sheet(sheets[i]), i, p, nearest);
    if (nearest.place == Nearest::none) return -1;
    closest.assign({nearest.at.x(), nearest.at.y(), nearest.at.z()});
    return sheets[nearest.place];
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

// The orientation test of the first hit in front of p, in ascending line parameter and then in
// the order of findLineIntersections, of the line through p and q with a sheet that bounds the
// solid on one side: whether the sheet's normal there faces against d = q - p for the positive
// side, along it for the negative side; false when there is no such hit. The runs of triangles
// the ray cannot reach are passed over, and of hits at one parameter the first in the order of
// the sheets and their triangles is taken, whatever order the runs come in.
bool firstDecidingHitFaces(const vndatacarrier::RenderDrawGeom3D& carrier, int solid, const vnvec::DVec3& p,
                           const vnvec::DVec3& q, const vnvec::DVec3& d)
{
    const vnvec::DVec3 line = p - q;
    const renderdraw3d::LineReach reach(p, line, 0);
    const vndatacarrier::Adjacent& sheetSolids = carrier.getSheetToSolidAdjacent();
    double first = vnGetInf();
    int firstSide = 0;
    int firstSheet = -1;
    std::size_t firstTriangle = 0;
    vnvec::DVec3 firstNormal;
    for (int s = 0; s < carrier.getNumSheets(); ++s) {
        const vndatacarrier::Sheet3D& sheet = carrier.sheet(s);
        const int side = sheet.isValid() ? boundingSide(sheetSolids, s, solid) : 0;
        if (side == 0) continue;
        const std::vector<vndatacarrier::VertexN3D>& v = sheet.getVertexArray();
        const std::vector<int>& tri = sheet.getTriangleArray();
        renderdraw3d::visitReachedTriangles(
            *sheet.getTriangleRunBounds(), sheet, [&](const renderdraw3d::RunBox& box) { return reach.meets(box); },
            [&](std::size_t t) {
                const vndatacarrier::VertexN3D& a = v[tri[3 * t]];
                const vndatacarrier::VertexN3D& b = v[tri[3 * t + 1]];
                const vndatacarrier::VertexN3D& c = v[tri[3 * t + 2]];
                const auto hit = renderdraw3d::lineTriangleHit(a, b, c, p, line);
                if (!hit || !(hit->t > 0)) return false;
                const bool earlier = hit->t == first && s == firstSheet && t < firstTriangle;
                if (!(hit->t < first) && !earlier) return false;
                first = hit->t;
                firstSide = side;
                firstSheet = s;
                firstTriangle = t;
                firstNormal = renderdraw3d::hitNormal(a, b, c, *hit);
                return false;
            });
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
    return closestOnTriangles(sheet, p, closest, best, threshold);
}

namespace renderdraw3d {

bool sheetMeetsBall(const vndatacarrier::Sheet3D& sheet, const vnvec::DVec3& c, double r2)
{
    if (!sheet.isValid()) return false;
    const std::vector<vndatacarrier::VertexN3D>& v = sheet.getVertexArray();
    const std::vector<int>& tri = sheet.getTriangleArray();
    double best = vnGetInf();
    std::array<vnvec::DVec3, 3> points;
    std::array<double, 3> distances2{};
    return visitReachedTriangles(
        *sheet.getTriangleRunBounds(), sheet, [&](const RunBox& box) { return !boxBeyond(c, box, r2); },
        [&](std::size_t t) {
            const vndatacarrier::VertexN3D& a = v[tri[3 * t]];
            if (cornerBoxBeyond(c, a, v[tri[3 * t + 1]], v[tri[3 * t + 2]], best)) return false;
            const int n = pointCandidates(c, a, v[tri[3 * t + 1]], v[tri[3 * t + 2]], points, distances2);
            for (int k = 0; k < n; ++k) {
                if (!(best > distances2[k])) continue;
                best = distances2[k];
                if (best <= r2) return true;
            }
            return false;
        });
}

}  // namespace renderdraw3d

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
    return firstDecidingHitFaces(carrier, solid, p, p + d, d);
}

}  // namespace vngeom
