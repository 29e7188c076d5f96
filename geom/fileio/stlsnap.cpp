/*
 * Turns the loose triangle corners of an STL mesh into shared points and closes small gaps between
 * them, within a tolerance. StlReader::snapVertices first unites points with identical bits
 * through a hash table, then hands points and triangles to VertexSnapper, which works on them by
 * reference. Passes with a tolerance that triples each time merge nearby points, then one sweep
 * collapses short edges, and compact renumbers what is left. Until then merged points and dead
 * triangles are only marked, so numbers stay valid throughout. All merging goes through
 * mergePoints, which keeps the sets consistent.
 */
#include "tqgeom/stlreader.h"

#include "tqutil/coordhashmap.h"
#include "tqutil/exception.h"
#include "tqutil/prop.h"
#include "tqutil/runlog.h"
#include "vnvec/smallset.h"
#include "vnvec/tqboolvector.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cmath>
#include <map>
#include <span>
#include <string>
#include <vector>

namespace vngeom {

namespace {

using Corners = vnvec::SmallSet<int, 8>;

[[noreturn]] void stlsnapInternal(int line)
{
    throw vnbase::Exception("stlreader", line, "Internal_error");
}

bool stlsnapHas(const Corners& set, int value) { return std::find(set.begin(), set.end(), value) != set.end(); }

// Keeps the set free of duplicates, on which the sizes compared in isClosedPoint and
// clearThreeFans depend.
void stlsnapAdd(Corners& set, int value)
{
    if (!stlsnapHas(set, value))
        set.push_back(value);
}

// Takes value out, the last element moving into its place.
void stlsnapTake(Corners& set, int value)
{
    int* at = std::find(set.begin(), set.end(), value);
    // An absent value is no error: mergePoints takes a triangle from the same point twice when two
    // of its corners are equal.
    if (at == set.end())
        return;
    *at = set.back();
    set.pop_back();
}

// The edge from a point to another corner of its triangles: how many of them lie on it, the
// first two in the point's order.
struct EdgeFan {
    int corner;
    // Goes past 2 on an edge with more triangles, while only the first two are stored; an unused
    // entry is -1.
    int count;
    int triangles[2];
};
using EdgeFans = vnvec::SmallSet<EdgeFan, 16>;

// A merge candidate, ordered by the squared distance alone.
struct EqScore {
    double distance2;
    int a;
    int b;
};

// The shared-point mesh being snapped: per point its neighbours and triangles, with removed
// points and triangles and the points a pass examines.
class VertexSnapper {
public:
    // The corners must already be shared point numbers. Both vectors are held by reference and
    // changed in place, so they have to outlive the snapper.
    VertexSnapper(std::vector<vnvec::DVec3>& points, std::vector<StlReader::Tri>& triangles)
        : points_(points), triangles_(triangles), neighbours_(points.size()), trianglesOf_(points.size()),
          removedPoints_(static_cast<int>(points.size())), removedTriangles_(static_cast<int>(triangles.size())),
          open_(static_cast<int>(points.size()))
    {
        open_.setAll();
        for (std::size_t t = 0; t < triangles_.size(); ++t) {
            const int* c = triangles_[t].corner;
            // A triangle with a repeated corner would make a point its own neighbour, so it is
            // marked dead and enters no set.
            if (c[0] == c[1] || c[1] == c[2] || c[2] == c[0]) {
                removedTriangles_.set(static_cast<int>(t));
                continue;
            }
            for (int k = 0; k < 3; ++k) {
                // The pair is entered from both ends. mergePoints relies on this symmetry to find
                // every neighbour set that names the removed point.
                stlsnapAdd(neighbours_[static_cast<std::size_t>(c[k])], c[(k + 1) % 3]);
                stlsnapAdd(neighbours_[static_cast<std::size_t>(c[(k + 1) % 3])], c[k]);
                // A triangle of distinct corners meets each corner once.
                trianglesOf_[static_cast<std::size_t>(c[k])].push_back(static_cast<int>(t));
            }
        }
        // Ends as the largest absolute coordinate. With s = 200 the point (100, -200, 50) becomes
        // (0.5, -1, 0.25), so the tolerances apply to a mesh within -1 to 1.
        double s = 0;
        for (std::size_t p = 0; p < points_.size(); ++p) {
            if (trianglesOf_[p].empty())
                removedPoints_.set(static_cast<int>(p));
            for (int k = 0; k < 3; ++k)
                s = std::max(s, std::abs(points_[p][k]));
        }
        // Without extent the coordinates keep their values.
        inverseScale_ = 1 / (s == 0 ? 1.0 : s);
        // The scaled copy needs no update during merging, since a kept point never moves; points_
        // keeps the original coordinates for the result.
        scaled_.reserve(points_.size());
        for (const vnvec::DVec3& p : points_)
            scaled_.push_back(p * inverseScale_);
    }

    double inverseScale() const { return inverseScale_; }

    void snapPass(double tau)
    {
        std::vector<int> candidates;
        double extent = 0;
        for (int p = 0; p < static_cast<int>(points_.size()); ++p) {
            if (removedPoints_.test(p) || !open_.test(p))
                continue;
            if (isClosedPoint(p)) {
                open_.clear(p);
                continue;
            }
            candidates.push_back(p);
            for (int k = 0; k < 3; ++k)
                extent = std::max(extent, std::abs(scaled(p)[k]));
        }
        if (candidates.empty())
            return;
        CoordHashMap cells(3, extent, static_cast<unsigned int>(candidates.size()), false, tau, 0.5 - tau);
        std::vector<std::vector<int>> groups;
        for (const int p : candidates) {
            const double x[3] = {scaled(p)[0], scaled(p)[1], scaled(p)[2]};
            // The value offered is the index the next group would get. For a new cell that group
            // is created, otherwise the stored index leads to the group already there.
            const auto [group, added] = cells.insert(x, static_cast<int>(groups.size()), true);
            if (added)
                groups.push_back({p});
            else
                groups[static_cast<std::size_t>(*group)].push_back(p);
        }
        for (const std::vector<int>& group : groups)
            if (group.size() >= 2)
                mergeGroup(group, tau);
    }

    void collapseShortEdges(double tau)
    {
        for (std::size_t t = 0; t < triangles_.size(); ++t) {
            // Tested anew for each triangle, because a collapse also kills the other triangles on
            // its edge, which may come later in the list.
            if (removedTriangles_.test(static_cast<int>(t)))
                continue;
            const int* c = triangles_[t].corner;
            double lengths[3];
            for (int k = 0; k < 3; ++k)
                lengths[k] = (scaled(c[(k + 1) % 3]) - scaled(c[k])).norm2();
            const int k = static_cast<int>(std::min_element(lengths, lengths + 3) - lengths);
            // Squares are compared, and strictly, so with tau 0 nothing collapses. For tau = 0.01
            // an edge of squared length 0.00008 goes and one of 0.0002 stays. The edge's start
            // point survives in its place, without averaging.
            if (tau * tau > lengths[k])
                mergePoints(c[(k + 1) % 3], c[k], true);
        }
    }

    // The points of live triangles renumbered in order, the live triangles with their new corners.
    void compact()
    {
        // Every triangle live and no point merged away: each point is a corner of one.
        if (removedTriangles_.count() == 0 && removedPoints_.count() == 0)
            return;
        // Holds -1 for an unused point, 0 as the mark of a used one, then its new number. If
        // points 0, 2 and 5 are used, they become 0, 1 and 2. Mark and number 0 do not mix, as
        // each point is tested once, before its number is written.
        std::vector<int> number(points_.size(), -1);
        for (std::size_t t = 0; t < triangles_.size(); ++t)
            if (!removedTriangles_.test(static_cast<int>(t)))
                for (const int c : triangles_[t].corner)
                    number[static_cast<std::size_t>(c)] = 0;
        std::vector<vnvec::DVec3> kept;
        for (std::size_t p = 0; p < points_.size(); ++p)
            if (number[p] == 0) {
                number[p] = static_cast<int>(kept.size());
                kept.push_back(points_[p]);
            }
        std::vector<StlReader::Tri> live;
        for (std::size_t t = 0; t < triangles_.size(); ++t) {
            if (removedTriangles_.test(static_cast<int>(t)))
                continue;
            StlReader::Tri tri = triangles_[t];
            for (int& c : tri.corner)
                c = number[static_cast<std::size_t>(c)];
            live.push_back(tri);
        }
        // Replaces the caller's vectors. The scaled copy and the sets still go by the old numbers,
        // so compact has to be the last step.
        points_ = std::move(kept);
        triangles_ = std::move(live);
    }

private:
    const vnvec::DVec3& scaled(int p) const { return scaled_[static_cast<std::size_t>(p)]; }
    Corners& neighbours(int p) { return neighbours_[static_cast<std::size_t>(p)]; }
    Corners& trianglesOf(int p) { return trianglesOf_[static_cast<std::size_t>(p)]; }
    const Corners& trianglesOf(int p) const { return trianglesOf_[static_cast<std::size_t>(p)]; }
    const int* corners(int t) const { return triangles_[static_cast<std::size_t>(t)].corner; }

    // The triangles of a that are also triangles of b, in a's order.
    Corners edgeTriangles(int a, int b) const
    {
        Corners out;
        for (const int t : trianglesOf(a))
            if (stlsnapHas(trianglesOf(b), t))
                out.push_back(t);
        return out;
    }

    // The edges from p to the other corners of its triangles, each with the number of p's
    // triangles on it and the first two of them in p's order: edgeTriangles of p and the corner.
    void edgeFansOf(int p, EdgeFans& fans) const
    {
        fans.clear();
        for (const int t : trianglesOf(p))
            for (const int c : triangles_[static_cast<std::size_t>(t)].corner) {
                if (c == p)
                    continue;
                EdgeFan* at = std::find_if(fans.begin(), fans.end(), [c](const EdgeFan& f) { return f.corner == c; });
                if (at == fans.end()) {
                    fans.push_back({c, 0, {-1, -1}});
                    at = &fans.back();
                }
                if (at->count < 2)
                    at->triangles[at->count] = t;
                ++at->count;
            }
    }

    static const EdgeFan* fanTo(const EdgeFans& fans, int corner)
    {
        const EdgeFan* at =
            std::find_if(fans.begin(), fans.end(), [corner](const EdgeFan& f) { return f.corner == corner; });
        return at == fans.end() ? nullptr : at;
    }

    // An interior point of one closed fan of triangles.
    bool isClosedPoint(int p) const
    {
        const Corners& own = trianglesOf(p);
        if (own.empty())
            return true;
        EdgeFans fans;
        edgeFansOf(p, fans);
        for (const int q : neighbours_[static_cast<std::size_t>(p)]) {
            const EdgeFan* fan = fanTo(fans, q);
            if (!fan || fan->count != 2)
                return false;
        }
        if (own.size() == 2)
            return true;
        // Two triangles on each edge are not enough, so the walk crosses from triangle to triangle
        // and counts. One ring of six comes back to the first with walked at 6 and is closed; two
        // rings of three that touch only at p come back at 3 and are not.
        const int first = own[0];
        int previous = -1, current = first, walked = 1;
        while (walked <= own.size()) {
            int next = -1;
            bool any = false;
            for (int k = 0; k < 3; ++k) {
                const int r = corners(current)[k];
                if (r == p)
                    continue;
                any = true;
                // Not null here: current is one of p's triangles, and edgeFansOf made an entry for
                // each of its other corners.
                const EdgeFan* across = fanTo(fans, r);
                if (across->count != 2)
                    return false;
                const int other = across->triangles[0] == current ? across->triangles[1] : across->triangles[0];
                next = other;
                // Passing over the edge back to the previous triangle keeps the walk going in one
                // direction.
                if (other != previous)
                    break;
            }
            if (!any)
                stlsnapInternal(__LINE__);
            if (next == first)
                return walked == own.size();
            ++walked;
            previous = current;
            current = next;
        }
        return false;
    }

    // Over the triangles of a (and of b), how often each other corner occurs; the sum of the
    // counts other than 2.
    int openCount(int a, int b = -1) const
    {
        // A border point with the triangles (a, u, v) and (a, v, w) counts u once, v twice and w
        // once, which gives 2. A closed point gives 0.
        std::map<int, int> counts;
        for (const int t : trianglesOf(a))
            for (const int c : triangles_[static_cast<std::size_t>(t)].corner)
                if (c != a)
                    ++counts[c];
        // Counting both points together shows what a merge would close: two border points with the
        // same open corners u and w give 0, since each now occurs twice.
        if (b >= 0)
            for (const int t : trianglesOf(b))
                for (const int c : triangles_[static_cast<std::size_t>(t)].corner) {
                    // A triangle with both points would make them neighbours, and mergeGroup skips
                    // neighbours before it asks.
                    if (c == a)
                        stlsnapInternal(__LINE__);
                    if (c != b)
                        ++counts[c];
                }
        int open = 0;
        for (const auto& entry : counts)
            if (entry.second != 2)
                open += entry.second;
        return open;
    }

    // Moving p onto q turns one of p's triangles over.
    bool wouldFlip(int p, int q) const
    {
        for (const int t : trianglesOf(p)) {
            vnvec::DVec3 before[3], after[3];
            for (int k = 0; k < 3; ++k) {
                const int c = corners(t)[k];
                before[k] = scaled(c);
                after[k] = c == p ? scaled(q) : scaled(c);
            }
            const vnvec::DVec3 n = cross(before[2] - before[1], before[2] - before[0]);
            const vnvec::DVec3 m = cross(after[2] - after[1], after[2] - after[0]);
            // This is the cosine between the normals; below -0.9999 the triangle ends up within
            // about 0.8 degrees of facing the opposite way. A triangle without area gives 0 / 0,
            // which compares false and does not stop the move.
            if (dot(n, m) / (n.norm() * m.norm()) < -0.9999)
                return true;
        }
        return false;
    }

    // Before a collapse of a onto b: a closed point of three triangles on the far side of the
    // edge goes into a neighbour first.
    void clearThreeFans(int a, int b)
    {
        // Say e lies inside (a, b, g), with the triangles (a, b, e), (b, g, e) and (g, a, e).
        // Collapsing a onto b directly would leave (b, g, e) and (g, b, e) back to back. Merging e
        // away first leaves the one triangle (a, b, g).
        bool merged = true;
        while (merged) {
            merged = false;
            for (const int t : edgeTriangles(a, b)) {
                const int* c = corners(t);
                const int e = *std::find_if(c, c + 3, [a, b](int x) { return x != a && x != b; });
                if (trianglesOf(e).size() != 3 || !isClosedPoint(e))
                    continue;
                const int* f = corners(trianglesOf(e)[0]);
                // Passing false keeps this from recursing. The merge changes the sets being
                // searched, so the search starts over; it ends because each round removes a point.
                mergePoints(e, *std::find_if(f, f + 3, [e](int x) { return x != e; }), false);
                merged = true;
                break;
            }
        }
    }

    // Removes point a and keeps b.
    void mergePoints(int a, int b, bool clean)
    {
        if (clean)
            clearThreeFans(a, b);
        // The triangles of a pass to b. One that held both points now has b twice and is picked
        // out as dead further down.
        for (const int t : trianglesOf(a)) {
            for (int& c : triangles_[static_cast<std::size_t>(t)].corner)
                if (c == a)
                    c = b;
            stlsnapAdd(trianglesOf(b), t);
        }
        for (const int o : neighbours(a)) {
            if (o == b)
                continue;
            stlsnapAdd(neighbours(b), o);
            stlsnapTake(neighbours(o), a);
            stlsnapAdd(neighbours(o), b);
        }
        stlsnapTake(neighbours(b), a);
        neighbours(a).clear();
        trianglesOf(a).clear();
        removedPoints_.set(a);
        // A copy, because the loop takes triangles out of the set it would otherwise be walking.
        const Corners around = trianglesOf(b);
        for (const int t : around) {
            const int* c = corners(t);
            if (c[0] != c[1] && c[1] != c[2] && c[2] != c[0])
                continue;
            removedTriangles_.set(t);
            for (int k = 0; k < 3; ++k)
                stlsnapTake(trianglesOf(c[k]), t);
        }
        // The surroundings have changed, so b and its neighbours are examined again in the next
        // pass, even those found closed before.
        for (const int r : neighbours(b))
            open_.set(r);
        open_.set(b);
        const Corners next = neighbours(b);
        for (const int r : next) {
            // A link lasts only while some triangle holds both ends. Where a dead triangle was the
            // last on an edge the two points part, and a point left without neighbours is marked
            // removed.
            if (!edgeTriangles(b, r).empty())
                continue;
            stlsnapTake(neighbours(r), b);
            if (neighbours(r).empty())
                removedPoints_.set(r);
            stlsnapTake(neighbours(b), r);
            if (neighbours(b).empty())
                removedPoints_.set(b);
        }
    }

    void mergeGroup(const std::vector<int>& group, double tau)
    {
        std::vector<EqScore> scores;
        for (std::size_t i = 0; i < group.size(); ++i)
            for (std::size_t j = i + 1; j < group.size(); ++j) {
                const int a = group[i], b = group[j];
                if (stlsnapHas(neighbours(a), b))
                    continue;
                const double d2 = (scaled(a) - scaled(b)).norm2();
                // Different points can be at distance 0, such as 0.0 and -0.0, which the exact
                // merge keeps apart. They get a score of 0 and are accepted without counting.
                const bool apart = d2 > 0;
                const int na = apart ? openCount(a) : 1, nb = apart ? openCount(b) : 1;
                // The more border a merge closes, the farther apart the points may be. With na =
                // nb = 2, a pair sharing no open corner has m = 4 and passes up to tau; sharing
                // one gives m = 2 and about 1.41 tau; sharing both gives m = 0 and passes at any
                // distance within the group.
                const int m = apart ? openCount(a, b) : 2;
                // A score that is not a number (0 / 0) counts as not above 1.
                const bool accepted = na + nb > 0 ? !(d2 / (tau * tau) * m / (na + nb) > 1) : m == 0;
                if (accepted)
                    scores.push_back({d2, a, b});
            }
        std::stable_sort(scores.begin(), scores.end(),
                         [](const EqScore& x, const EqScore& y) { return x.distance2 < y.distance2; });
        for (const EqScore& s : scores) {
            // Tested here as well as while scoring, since each earlier merge can remove points,
            // link them or reshape their triangles. The scores themselves are not computed again.
            if (removedPoints_.test(s.a) || removedPoints_.test(s.b) || wouldFlip(s.b, s.a) ||
                stlsnapHas(neighbours(s.a), s.b))
                continue;
            // Groups list their points in rising order, so the point with the smaller number
            // survives.
            mergePoints(s.b, s.a, false);
        }
    }

    std::vector<vnvec::DVec3>& points_;
    std::vector<vnvec::DVec3> scaled_;
    double inverseScale_ = 1;
    std::vector<StlReader::Tri>& triangles_;
    std::vector<Corners> neighbours_;
    std::vector<Corners> trianglesOf_;
    vnvec::TqBoolVector removedPoints_;
    vnvec::TqBoolVector removedTriangles_;
    vnvec::TqBoolVector open_;
};

// The points with bit-identical coordinates, each met first in the corners' order.
class StlsnapExactPoints {
public:
    // The table stays a power of two, so that a mask can wrap it and top hash bits can index it.
    // For 500 expected points it needs 1000 slots and gets 1024, and shift_ becomes 54, leaving 10
    // bits.
    explicit StlsnapExactPoints(std::size_t expected)
    {
        while (slots_.size() < 2 * expected)
            slots_.resize(2 * slots_.size());
        shift_ = 64 - std::bit_width(slots_.size() - 1);
    }

    // Hands the number of each point in order to store, with the point's position: the next
    // number for each point that is new.
    template <class Store>
    void number(std::span<const vnvec::DVec3> points, const Store& store)
    {
        // The slots of a batch are fetched ahead, while the earlier points are looked up.
        constexpr std::size_t BATCH = 16;
        std::uint64_t h[BATCH];
        for (std::size_t first = 0; first < points.size(); first += BATCH) {
            const std::size_t n = std::min(BATCH, points.size() - first);
            // Room is made as if the whole batch were new, so the table does not grow between
            // fetching the slots and using them. A first full batch turns 16 slots into 32.
            if (2 * (points_.size() + n) > slots_.size())
                grow();
            for (std::size_t k = 0; k < n; ++k) {
                h[k] = hash(points[first + k]);
                __builtin_prefetch(&slots_[position(h[k])]);
            }
            for (std::size_t k = 0; k < n; ++k)
                store(first + k, numberOf(points[first + k], h[k]));
        }
    }

    std::vector<vnvec::DVec3>& points() { return points_; }

private:
    int numberOf(const vnvec::DVec3& p, std::uint64_t h)
    {
        for (std::size_t at = position(h);; at = (at + 1) & (slots_.size() - 1)) {
            const std::uint64_t slot = slots_[at];
            if (slot == 0) {
                points_.push_back(p);
                // Read after the push, the size is the new number plus 1, so the slot is nonzero
                // even if the top half of the hash is 0.
                slots_[at] = (h & ~std::uint64_t{0xFFFFFFFF}) | points_.size();
                return static_cast<int>(points_.size()) - 1;
            }
            const int number = static_cast<int>(slot & 0xFFFFFFFF) - 1;
            if ((slot ^ h) >> 32 == 0 && same(points_[static_cast<std::size_t>(number)], p))
                return number;
        }
    }

    static std::uint64_t word(double x) { return std::bit_cast<std::uint64_t>(x); }
    // Compares bits, not values: 0.0 and -0.0 differ here, and a NaN equals another with the same
    // bits.
    static bool same(const vnvec::DVec3& a, const vnvec::DVec3& b)
    {
        return word(a[0]) == word(b[0]) && word(a[1]) == word(b[1]) && word(a[2]) == word(b[2]);
    }
    static std::uint64_t hash(const vnvec::DVec3& p)
    {
        std::uint64_t h = word(p[0]) * 0x9E3779B97F4A7C15ull;
        h = (h ^ (h >> 29) ^ word(p[1])) * 0xBF58476D1CE4E5B9ull;
        h = (h ^ (h >> 31) ^ word(p[2])) * 0x94D049BB133111EBull;
        return h ^ (h >> 32);
    }
    // From the hash's top bits, which the slot keeps.
    std::size_t position(std::uint64_t h) const { return static_cast<std::size_t>(h >> shift_); }

    void grow()
    {
        std::vector<std::uint64_t> old(2 * slots_.size(), 0);
        old.swap(slots_);
        --shift_;
        for (const std::uint64_t slot : old) {
            if (slot == 0)
                continue;
            // The top half kept in the slot is enough to place it again without the point, and
            // nothing is compared because the entries are distinct.
            std::size_t at = position(slot);
            while (slots_[at] != 0)
                at = (at + 1) & (slots_.size() - 1);
            slots_[at] = slot;
        }
    }

    // Open addressing with linear probes, at most half full: a slot holds the top half of its
    // point's hash and 1 + the point's number, 0 when free.
    std::vector<std::uint64_t> slots_ = std::vector<std::uint64_t>(16, 0);
    int shift_ = 60;
    std::vector<vnvec::DVec3> points_;
};

// The points with bit-identical coordinates made one, the corners renumbered.
std::vector<vnvec::DVec3> stlsnapExactMerge(const std::vector<vnvec::DVec3>& pts, std::vector<StlReader::Tri>& tris)
{
    // A closed surface has about one point for two triangles.
    StlsnapExactPoints merged(tris.size() / 2);
    // Point k is corner k % 3 of triangle k / 3, so point 7 is corner 1 of triangle 2.
    merged.number(pts, [&tris](std::size_t k, int number) { tris[k / 3].corner[k % 3] = number; });
    return std::move(merged.points());
}

}  // namespace

void StlReader::snapVertices(vnbase::Prop& prop, vnbase::Prop& outProp, vnutil::RunLog& log)
{
    if (pts.size() != 3 * tris.size())
        throw vnbase::Exception("stlreader", __LINE__, "Internal_geometry_error");
    const std::size_t t = tris.size();
    if (t == 0)
        throw vnbase::Exception("stlreader", __LINE__, "Error_parsing_file", std::string("STL file is empty."));
    log.addMessage(t == 1 ? std::string("STL_file_contains_1_triangle")
                          : "STL_file_contains_X_triangles#" + std::to_string(t));
    std::vector<vnvec::DVec3> merged = stlsnapExactMerge(pts, tris);
    VertexSnapper snapper(merged, tris);
    prop.check("stltolabs", true);
    prop.check("stltolrel", true);
    double abs = prop.getDouble("stltolabs"), rel = prop.getDouble("stltolrel");
    // A nonzero absolute tolerance takes precedence: with a largest coordinate of 200, 0.01
    // becomes the relative 0.00005. One above 1 would exceed the largest coordinate itself and is
    // refused.
    if (abs != 0) {
        rel = abs * snapper.inverseScale();
        if (rel > 1)
            throw vnbase::Exception("stlreader", __LINE__, "Too_large_repair_tolerance");
    } else {
        abs = rel / snapper.inverseScale();
    }
    // Growing from a tiny value unites the closest points before wider pairs are considered. For
    // rel = 1e-8 the passes run at 1e-9, 3e-9 and 9e-9; a rel of 1e-9 or less runs none.
    for (double tau = 1e-9; rel > tau; tau *= 3)
        snapper.snapPass(tau);
    snapper.collapseShortEdges(rel);
    snapper.compact();
    pts = std::move(merged);
    outProp.set<double>("stltolabs", abs);
    outProp.set<double>("stltolrel", rel);
    log.addMessage("Number_of_points_after_snapping_X#" + std::to_string(pts.size()));
}

}  // namespace vngeom
