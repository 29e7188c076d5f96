#include "polygontriangulation.h"

#include "tqutil/exception.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numeric>

namespace tqtolvexgeom {

namespace {

using vnvec::DVec2;

// A corner turning less than this times the outer loop's doubled area counts as straight.
constexpr double polygonStraightTurn = 1e-12;
// Triangles whose area differs from the region's by more than this share of it are refused.
constexpr double polygonAreaMismatch = 1e-9;
// Parameter tolerance of the bridge's crossing test.
constexpr double polygonBridgeTolerance = 1e-9;

[[noreturn]] void polygonRefused(int line)
{
    throw vnbase::Exception("polygontriangulation", line, "Unsupported_operation_on_this_type_of_object");
}

double polygonTurn(const DVec2& a, const DVec2& b, const DVec2& c) { return cross(b - a, c - b); }

// Whether the direction d leaves the corner at b (reached from a, left to c) into the region on
// the left of the loop; at the tip of a slit (a = c) every direction but along the slit does.
bool polygonIntoCorner(const DVec2& a, const DVec2& b, const DVec2& c, const DVec2& d)
{
    if (a == c) return cross(c - b, d) != 0 || dot(c - b, d) < 0;
    const bool leftOfOut = cross(c - b, d) > 0, rightOfIn = cross(d, a - b) > 0;
    return polygonTurn(a, b, c) >= 0 ? leftOfOut && rightOfIn : leftOfOut || rightOfIn;
}

// Whether the direction d leaves loop entry k into the region.
bool polygonLeavesInto(const std::vector<DVec2>& points, const std::vector<int>& loop, std::size_t k, const DVec2& d)
{
    const std::size_t n = loop.size();
    return polygonIntoCorner(points[loop[(k + n - 1) % n]], points[loop[k]], points[loop[(k + 1) % n]], d);
}

// Whether the segment from point p to point q meets an edge of the loop that ends at neither.
bool polygonBlocked(const std::vector<DVec2>& points, const std::vector<int>& loop, int p, int q)
{
    for (std::size_t k = 0; k < loop.size(); ++k) {
        const int a = loop[k], b = loop[(k + 1) % loop.size()];
        if (a == p || a == q || b == p || b == q) continue;
        if (DVec2::segmentsIntersectTol(points[p], points[q], points[a], points[b], polygonBridgeTolerance))
            return true;
    }
    return false;
}

// Splices the hole into the polygon at a point they share, where the hole leaves into the
// polygon's corner: ..., p, rest of the hole, p, ... False when they share none.
bool polygonJoinHole(const std::vector<DVec2>& points, const std::vector<int>& hole, std::vector<int>& polygon)
{
    for (std::size_t r = 0; r < hole.size(); ++r)
        for (std::size_t k = 0; k < polygon.size(); ++k) {
            if (polygon[k] != hole[r] ||
                !polygonLeavesInto(points, polygon, k, points[hole[(r + 1) % hole.size()]] - points[hole[r]]))
                continue;
            std::vector<int> splice;
            splice.reserve(hole.size());
            for (std::size_t i = 1; i <= hole.size(); ++i) splice.push_back(hole[(r + i) % hole.size()]);
            polygon.insert(polygon.begin() + static_cast<std::ptrdiff_t>(k) + 1, splice.begin(), splice.end());
            return true;
        }
    return false;
}

// Splices hole h into the polygon: at a shared point, else through a bridge from the hole's
// rightmost point to the nearest polygon point seeing it past every loop: ..., p, m, rest of
// the hole, m, p, ...
void polygonBridgeHole(const std::vector<DVec2>& points, const std::vector<std::vector<int>>& loops, std::size_t h,
                       std::vector<int>& polygon)
{
    const std::vector<int>& hole = loops[h];
    if (polygonJoinHole(points, hole, polygon)) return;
    const std::size_t r = static_cast<std::size_t>(
        std::max_element(hole.begin(), hole.end(),
                         [&points](int a, int b) { return points[a].x() < points[b].x(); }) -
        hole.begin());
    const int m = hole[r];
    std::vector<std::size_t> order(polygon.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    const auto distance = [&](std::size_t k) { return (points[polygon[k]] - points[m]).norm(); };
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return distance(a) < distance(b); });
    for (const std::size_t k : order) {
        const int p = polygon[k];
        if (p == m || !polygonLeavesInto(points, polygon, k, points[m] - points[p]) ||
            !polygonLeavesInto(points, hole, r, points[p] - points[m]) || polygonBlocked(points, polygon, p, m) ||
            std::any_of(loops.begin() + 1, loops.end(),
                        [&](const std::vector<int>& loop) { return polygonBlocked(points, loop, p, m); }))
            continue;
        std::vector<int> splice;
        splice.reserve(hole.size() + 2);
        for (std::size_t i = 0; i <= hole.size(); ++i) splice.push_back(hole[(r + i) % hole.size()]);
        splice.push_back(p);
        polygon.insert(polygon.begin() + static_cast<std::ptrdiff_t>(k) + 1, splice.begin(), splice.end());
        return;
    }
    polygonRefused(__LINE__);
}

// Whether the corner at entry `at` of the linked polygon turns left by more than straight and
// its triangle holds no other point of the polygon.
bool polygonIsEar(const std::vector<DVec2>& points, const std::vector<int>& polygon, const std::vector<int>& prev,
                  const std::vector<int>& next, int at, double straight)
{
    const int ia = polygon[prev[at]], ib = polygon[at], ic = polygon[next[at]];
    const DVec2 &a = points[ia], &b = points[ib], &c = points[ic];
    if (polygonTurn(a, b, c) <= straight) return false;
    for (int k = next[next[at]]; k != prev[at]; k = next[k]) {
        const int q = polygon[k];
        if (q != ia && q != ib && q != ic && points[q].inTriangle(a, b, c)) return false;
    }
    return true;
}

// Clips ears off the polygon from its second entry on, each time going on with the next one;
// returns the triangles' doubled area.
double polygonClipEars(const std::vector<DVec2>& points, const std::vector<int>& polygon, double straight,
                       std::array<std::vector<int>, 3>& corners)
{
    const int n = static_cast<int>(polygon.size());
    std::vector<int> prev(polygon.size()), next(polygon.size());
    for (int k = 0; k < n; ++k) {
        prev[k] = (k + n - 1) % n;
        next[k] = (k + 1) % n;
    }
    double covered = 0;
    const auto emit = [&](int at) {
        const int a = polygon[prev[at]], b = polygon[at], c = polygon[next[at]];
        corners[0].push_back(a);
        corners[1].push_back(b);
        corners[2].push_back(c);
        covered += polygonTurn(points[a], points[b], points[c]);
    };
    int at = 1, remaining = n, misses = 0;
    while (remaining > 3) {
        if (polygonIsEar(points, polygon, prev, next, at, straight)) {
            emit(at);
            next[prev[at]] = next[at];
            prev[next[at]] = prev[at];
            at = next[at];
            --remaining;
            misses = 0;
        } else {
            if (++misses > remaining) polygonRefused(__LINE__);
            at = next[at];
        }
    }
    if (polygonTurn(points[polygon[prev[at]]], points[polygon[at]], points[polygon[next[at]]]) > straight) emit(at);
    return covered;
}

}  // namespace

double loopDoubleArea(const std::vector<DVec2>& points, const std::vector<int>& loop)
{
    double area = 0;
    for (std::size_t k = 0; k < loop.size(); ++k) area += cross(points[loop[k]], points[loop[(k + 1) % loop.size()]]);
    return area;
}

void triangulatePolygon(const std::vector<DVec2>& points, const std::vector<std::vector<int>>& loops,
                        std::array<std::vector<int>, 3>& corners)
{
    if (loops.empty()) polygonRefused(__LINE__);
    const double outer = loopDoubleArea(points, loops[0]);
    double expected = outer;
    for (const std::vector<int>& loop : loops) {
        if (loop.size() < (&loop == &loops[0] ? 3u : 2u)) polygonRefused(__LINE__);
        if (&loop != &loops[0]) expected += loopDoubleArea(points, loop);
    }
    if (!(outer > 0) || !(expected > 0)) polygonRefused(__LINE__);
    std::vector<std::size_t> holes(loops.size() - 1);
    std::iota(holes.begin(), holes.end(), std::size_t{1});
    const auto rightmost = [&](std::size_t h) {
        double x = -INFINITY;
        for (const int p : loops[h]) x = std::max(x, points[p].x());
        return x;
    };
    std::stable_sort(holes.begin(), holes.end(), [&](std::size_t a, std::size_t b) { return rightmost(a) > rightmost(b); });
    std::vector<int> polygon = loops[0];
    for (const std::size_t h : holes) {
        if (loops[h].size() > 2 && !(loopDoubleArea(points, loops[h]) < 0)) polygonRefused(__LINE__);
        polygonBridgeHole(points, loops, h, polygon);
    }
    const double covered = polygonClipEars(points, polygon, polygonStraightTurn * outer, corners);
    if (!(std::abs(covered - expected) <= polygonAreaMismatch * outer)) polygonRefused(__LINE__);
}

}  // namespace tqtolvexgeom
