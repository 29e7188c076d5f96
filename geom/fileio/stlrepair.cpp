/*
 * Removes triangles of almost no area from an STL triangle list and splits their healthy
 * neighbours so that these meet at the points in between. removeDegeneratedTriangles collects the
 * degenerate indices, fills a table from edges to triangles and lets one StlrepairGroup after
 * another treat a connected cluster until none is left. Meanwhile triangles are only appended and
 * marked as removed, never erased, so the indices in the table and the sets stay valid. The list
 * is compacted once at the end.
 */
#include "tqgeom/stlreader.h"

#include "tqutil/exception.h"
#include "tqutil/hashutil.h"
#include "vnvec/smallset.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace vngeom {

namespace {

using StlTri = StlReader::Tri;
using EdgeTriangles = vnvec::SmallSet<int, 2>;

[[noreturn]] void stlrepairInternal(int line, const char* detail)
{
    throw vnbase::Exception("stlreader", line, "Internal_error", std::string(detail));
}

// Area below e, without the full product when one normal component exceeds 2e.
bool stlrepairDegenerate(const std::vector<vnvec::DVec3>& points, const StlTri& t, double e)
{
    const vnvec::DVec3& p0 = points[static_cast<std::size_t>(t.corner[0])];
    const vnvec::DVec3& p1 = points[static_cast<std::size_t>(t.corner[1])];
    const vnvec::DVec3& p2 = points[static_cast<std::size_t>(t.corner[2])];
    // The length of this product is twice the area. Right-angled legs of 1e-6 give an area of
    // 5e-13, which is degenerate for e = 1e-12.
    const vnvec::DVec3 n = cross(p1 - p0, p2 - p1);
    // One component above 2e already makes the area larger than e. Large negative components are
    // not caught here and go through the full test below.
    if (n[0] > 2 * e || n[1] > 2 * e || n[2] > 2 * e)
        return false;
    // Compares squares to save the root. The comparison is strict, so with e = 0 no triangle is
    // degenerate.
    return 0.25 * n.norm2() < e * e;
}

// Per unordered point pair the triangles that have that edge.
class StlrepairEdges {
public:
    StlrepairEdges(std::size_t pointCount, std::size_t triangleCount)
        : map_(2, 1, static_cast<int>(pointCount), static_cast<unsigned int>(triangleCount), true, true)
    {
    }

    void add(const StlTri& t, int index)
    {
        for (int k = 0; k < 3; ++k) {
            // An edge already in the table keeps its list and the triangle is appended to it.
            int key[2] = {t.corner[k], t.corner[(k + 1) % 3]};
            map_.insert(key, EdgeTriangles()).first->push_back(index);
        }
    }

    EdgeTriangles& of(int a, int b)
    {
        // Asking for an edge that was never added is an internal error, not an empty result.
        int key[2] = {a, b};
        EdgeTriangles* list = map_.lookup(key);
        if (list == nullptr)
            stlrepairInternal(__LINE__, "Edge not found");
        return *list;
    }

    // Takes the triangle out of its three edges' lists, the last entry moving into its place.
    void take(const StlTri& t, int index)
    {
        for (int k = 0; k < 3; ++k) {
            EdgeTriangles& list = of(t.corner[k], t.corner[(k + 1) % 3]);
            int* at = std::find(list.begin(), list.end(), index);
            if (at != list.end()) {
                *at = list.back();
                list.pop_back();
            }
        }
    }

private:
    VnIntHashMap<EdgeTriangles> map_;
};

// One connected group of degenerate triangles and the splitting of its healthy neighbours.
class StlrepairGroup {
public:
    StlrepairGroup(const std::vector<vnvec::DVec3>& points, std::vector<StlTri>& triangles, StlrepairEdges& edges,
                   double e)
        : points_(points), triangles_(triangles), edges_(edges), e_(e)
    {
    }

    void repair(int seed, std::set<int>& degenerate, std::set<int>& removed)
    {
        // The group's edges and points must be complete before an axis is chosen and neighbours
        // are split.
        grow(seed, degenerate);
        const int axis = chooseAxis();
        std::map<double, int> byCoordinate;
        // Points with exactly the same coordinate share one entry; the set runs upwards, so the
        // lowest index is kept.
        for (const int p : groupPoints_)
            byCoordinate.emplace(coordinate(p, axis), p);
        for (const auto& [u, v] : groupEdges_)
            splitAcross(u, v, axis, byCoordinate, removed);
        for (const int t : list_) {
            degenerate.erase(t);
            removed.insert(t);
            edges_.take(triangles_[static_cast<std::size_t>(t)], t);
        }
    }

private:
    double coordinate(int p, int axis) const { return points_[static_cast<std::size_t>(p)][axis]; }

    void grow(int seed, const std::set<int>& degenerate)
    {
        list_ = {seed};
        inList_ = {seed};
        // A search by index, because list_ grows while it is walked.
        for (std::size_t i = 0; i < list_.size(); ++i) {
            const StlTri t = triangles_[static_cast<std::size_t>(list_[i])];
            for (int k = 0; k < 3; ++k) {
                const int a = t.corner[k], b = t.corner[(k + 1) % 3];
                groupEdges_.insert({std::min(a, b), std::max(a, b)});
                groupPoints_.insert(a);
                // Takes in each degenerate triangle across each edge of the group. Any other
                // triangle found on a group edge is therefore healthy, and splitAcross relies on
                // this.
                for (const int n : edges_.of(a, b))
                    if (degenerate.count(n) != 0 && inList_.insert(n).second)
                        list_.push_back(n);
            }
        }
    }

    // The axis of the largest difference of the first pair of group points apart by more than e.
    int chooseAxis() const
    {
        for (const int a : groupPoints_)
            for (const int b : groupPoints_) {
                if (a == b)
                    continue;
                const vnvec::DVec3 d = points_[static_cast<std::size_t>(a)] - points_[static_cast<std::size_t>(b)];
                const double dx = std::abs(d[0]), dy = std::abs(d[1]), dz = std::abs(d[2]);
                // z wins only when it beats both others, y when it beats x, otherwise x. For
                // differences (0.1, 3, 3) the axis is y.
                if (std::max({dx, dy, dz}) > e_)
                    return dz > dx && dz > dy ? 2 : (dy > dx ? 1 : 0);
            }
        stlrepairInternal(__LINE__, "Max coordinate not found");
    }

    // Splits every healthy triangle across (u, v) into a fan over the group points along the edge.
    void splitAcross(int u, int v, int axis, const std::map<double, int>& byCoordinate, std::set<int>& removed)
    {
        const double cu = coordinate(u, axis), cv = coordinate(v, axis);
        std::vector<int> along;
        // Collects the group's points between u and v in ascending order, with a margin of e at
        // both ends so that rounding does not lose an end point.
        for (auto it = byCoordinate.lower_bound(std::min(cu, cv) - e_);
             it != byCoordinate.end() && it->first <= std::max(cu, cv) + e_; ++it)
            along.push_back(it->second);
        // With fewer than three points nothing lies between the ends, and the neighbours can stay
        // whole.
        if (along.size() < 3)
            return;
        // A copy, since adding the fan triangles changes the lists in the table while this one is
        // walked.
        const EdgeTriangles reached = edges_.of(u, v);
        std::vector<int> split;
        for (const int p : reached) {
            if (inList_.count(p) != 0)
                continue;
            // Also a copy: push_back below may move the vector's storage, and a reference would
            // then dangle.
            const StlTri neighbour = triangles_[static_cast<std::size_t>(p)];
            const int* c = neighbour.corner;
            // A healthy triangle has three different corners, so one of them is neither u nor v.
            const int apex = *std::find_if(c, c + 3, [u, v](int x) { return x != u && x != v; });
            // With u at 0, m at 4 and v at 10 on the axis, the neighbour with apex x becomes (x,
            // u, m) and (x, m, v). Both keep the neighbour's solid.
            for (std::size_t m = 0; m + 1 < along.size(); ++m) {
                const StlTri fan{neighbour.solid, {apex, along[m], along[m + 1]}};
                const int index = static_cast<int>(triangles_.size());
                triangles_.push_back(fan);
                edges_.add(fan, index);
                // Throwing here means that repairs never add to the degenerate set, so the
                // caller's loop comes to an end.
                if (stlrepairDegenerate(points_, fan, e_))
                    stlrepairInternal(__LINE__, "New triangle is degenerated");
            }
            split.push_back(p);
        }
        // The split triangles leave the table as well, so that a later edge or group does not find
        // and split them again.
        for (const int p : split) {
            removed.insert(p);
            edges_.take(triangles_[static_cast<std::size_t>(p)], p);
        }
    }

    const std::vector<vnvec::DVec3>& points_;
    std::vector<StlTri>& triangles_;
    StlrepairEdges& edges_;
    double e_;
    std::vector<int> list_;
    std::set<int> inList_;
    std::set<std::pair<int, int>> groupEdges_;
    std::set<int> groupPoints_;
};

}  // namespace

void StlReader::removeDegeneratedTriangles(std::vector<vnvec::DVec3>& points, std::vector<Tri>& triangles, double x)
{
    // x is an area. Values above 1e-12 are cut to that, so a coarse tolerance does not make larger
    // triangles count as degenerate.
    const double e = std::min(1e-12, x);
    std::set<int> degenerate, removed;
    for (std::size_t t = 0; t < triangles.size(); ++t)
        if (stlrepairDegenerate(points, triangles[t], e))
            degenerate.insert(static_cast<int>(t));
    if (degenerate.empty())
        return;
    StlrepairEdges edges(points.size(), triangles.size());
    for (std::size_t t = 0; t < triangles.size(); ++t)
        edges.add(triangles[t], static_cast<int>(t));
    // Each repair erases at least its seed from the set, and with it the whole connected group.
    while (!degenerate.empty())
        StlrepairGroup(points, triangles, edges, e).repair(*degenerate.begin(), degenerate, removed);
    std::vector<Tri> kept;
    for (std::size_t t = 0; t < triangles.size(); ++t)
        if (removed.count(static_cast<int>(t)) == 0)
            kept.push_back(triangles[t]);
    triangles = std::move(kept);
}

// The same repair for data held as three rows of coordinates and three rows of corner indices.
// Empty input is returned unchanged; rows of unequal length or a corner index outside the points
// throw before anything is changed.
void StlReader::removeDegeneratedTriangles(std::vector<std::vector<double>>& coordinates,
                                           std::vector<std::vector<int>>& triangles, double x)
{
    if (coordinates.empty() || triangles.empty())
        return;
    const std::size_t nP = coordinates[0].size(), nT = triangles[0].size();
    const auto rowsFit = [](const auto& rows, std::size_t n) {
        return rows.size() == 3 && std::all_of(rows.begin(), rows.end(), [n](const auto& r) { return r.size() == n; });
    };
    if (!rowsFit(coordinates, nP) || !rowsFit(triangles, nT))
        stlrepairInternal(__LINE__, "Rows of different lengths");
    std::vector<vnvec::DVec3> points;
    for (std::size_t p = 0; p < nP; ++p)
        points.push_back(vnvec::DVec3(coordinates[0][p], coordinates[1][p], coordinates[2][p]));
    std::vector<Tri> tris;
    for (std::size_t t = 0; t < nT; ++t) {
        // This form knows no solids, so all triangles count as solid 0.
        Tri tri{0, {triangles[0][t], triangles[1][t], triangles[2][t]}};
        for (const int c : tri.corner)
            if (c < 0 || static_cast<std::size_t>(c) >= nP)
                stlrepairInternal(__LINE__, "Corner index out of range");
        tris.push_back(tri);
    }
    // Only the triangle list changes in this call. The points keep their number and order, so
    // corner indices held elsewhere stay valid.
    removeDegeneratedTriangles(points, tris, x);
    for (std::size_t k = 0; k < 3; ++k) {
        coordinates[k].resize(points.size());
        for (std::size_t p = 0; p < points.size(); ++p)
            coordinates[k][p] = points[p][static_cast<int>(k)];
        triangles[k].resize(tris.size());
        for (std::size_t t = 0; t < tris.size(); ++t)
            triangles[k][t] = tris[t].corner[k];
    }
}

}  // namespace vngeom
