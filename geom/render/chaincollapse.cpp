/*
 * Collapses a chain of triangulation points onto one of its ends. For each start point a pass
 * looks for the longest stretch that can be closed by an edge or by one outside point, and clears
 * the keep bits of the triangles enclosed; where this would lose a kept vertex or segment, an edge
 * is split or the stretch shortened, and the search repeats. Afterwards the chain points are moved
 * onto the target. Triangles and points are addressed by index throughout, so removed triangles
 * stay in the list, and the per-triangle and per-point containers must grow in step.
 */
#include "tqgeom/renderfaceupdate.h"

#include "rendertriedges.h"
#include "renderupdatefailure.h"
#include "trianglemove.h"
#include "vnvec/tqboolvector.h"

#include <algorithm>
#include <cstddef>
#include <limits>

namespace {

using faceretri::ascendingPair;
using faceretri::edgeOf;
using faceretri::Incidence;
using faceretri::isKeptSegment;
using faceretri::mergeMove;
using faceretri::moveTrianglesOnto;
using faceretri::TriEdge;
using PointChain = RenderFaceUpdate::Chain;

// The index k of the edge (a, b) of t in this direction, -1 when t has none.
int directedEdgeIndex(const RenderTriUpdate& t, int a, int b)
{
    // Edge k runs from corner k to corner k + 1, so the third corner is k + 2, taken modulo 3.
    for (int k = 0; k < 3; ++k)
        if (edgeOf(t, k) == TriEdge(a, b)) return k;
    return -1;
}

void appendBit(vnvec::TqBoolVector& bits, bool value)
{
    const int n = bits.size();
    bits.resize(n + 1);
    // Only a true value is written; a false one relies on the added bit being clear.
    if (value) bits.set(n);
}

void replaceListed(vnvec::SmallSet<int, 6>& list, int from, int to)
{
    // Replaces in place, so the order of the list, which decides the first match in getAdjTri, is
    // kept.
    for (int& t : list)
        if (t == from) t = to;
}

// Splits the triangle left of (a, b) at q: it keeps corner a and its copy, appended, corner b.
// withPoints: the corner changes recompute the normals.
void splitLeftOf(int a, int b, int q, bool withPoints, const RenderTriUpdate::Points& points, Incidence& incidence,
                 std::vector<RenderTriUpdate>& tris, vnvec::TqBoolVector& keep, std::map<int, int>& sideOf)
{
    const int t = RenderFaceUpdate::getAdjTri(a, b, incidence, tris);
    if (t < 0) renderUpdateAssertion(__LINE__);
    const int k = directedEdgeIndex(tris[static_cast<std::size_t>(t)], a, b);
    if (k < 0) renderUpdateAssertion(__LINE__);
    // Copied before any corner changes, so both halves start from the same three corners. For a
    // triangle (a, b, c) with k = 0, the original becomes (a, q, c) and the copy (q, b, c).
    RenderTriUpdate copy = tris[static_cast<std::size_t>(t)];
    // The index the copy will have once it is appended.
    const int copied = static_cast<int>(tris.size());
    if (withPoints) {
        tris[static_cast<std::size_t>(t)].setVtx((k + 1) % 3, q, points);
        copy.setVtx(k, q, points);
    } else {
        tris[static_cast<std::size_t>(t)].setVtx((k + 1) % 3, q);
        copy.setVtx(k, q);
    }
    tris.push_back(copy);
    // The copy inherits the keep bit and, on a double-sided chain, the side, so a split does not
    // change what a pass may remove.
    appendBit(keep, keep.test(t));
    const auto side = sideOf.find(t);
    if (side != sideOf.end()) sideOf[copied] = side->second;
    // Incidence follows the new corners: q gets both halves, the third corner gains the copy, and
    // b exchanges the original for the copy. The entry of a stays valid because the original keeps
    // that corner.
    incidence[static_cast<std::size_t>(q)].push_back(t);
    incidence[static_cast<std::size_t>(q)].push_back(copied);
    incidence[static_cast<std::size_t>(copy.vtx[static_cast<std::size_t>((k + 2) % 3)])].push_back(copied);
    replaceListed(incidence[static_cast<std::size_t>(b)], t, copied);
}

}  // namespace

int RenderFaceUpdate::getAdjTri(int a, int b, const Incidence& incidence, const Tris& tris)
{
    // The direction matters: the triangle across the edge holds (b, a), not (a, b). The keep bits
    // are not consulted, so a removed triangle can be returned, and callers that care must test
    // the bit. Among several matches the first in the list of a wins.
    for (int t : incidence[static_cast<std::size_t>(a)])
        if (directedEdgeIndex(tris[static_cast<std::size_t>(t)], a, b) >= 0) return t;
    return -1;
}

bool RenderFaceUpdate::isTriangle(int a, int b, int c, const Incidence& incidence, const Tris& tris)
{
    // Only the triangle left of (a, b) is examined, so a corner c across the edge gives false.
    const int t = getAdjTri(a, b, incidence, tris);
    if (t < 0) return false;
    const std::array<int, 3>& corners = tris[static_cast<std::size_t>(t)].vtx;
    return std::find(corners.begin(), corners.end(), c) != corners.end();
}

// Tells whether the edge may be split: it must be neither a kept segment nor collapsed, and must
// have a kept triangle on both sides. An edge on the border has only one and is refused. When the
// result is false, sides may be only partly filled.
bool RenderFaceUpdate::checkEdgPartition(int a, int b, const Constrained& constrained, const Collapsed& collapsed,
                                         const Tris& tris, const Incidence& incidence,
                                         const vnvec::TqBoolVector& keep, std::pair<int, int>& sides)
{
    sides = {-1, -1};
    if (isKeptSegment(constrained, a, b) || collapsed.contains(a, b)) return false;
    sides.first = getAdjTri(a, b, incidence, tris);
    if (sides.first < 0 || !keep.test(sides.first)) return false;
    sides.second = getAdjTri(b, a, incidence, tris);
    return sides.second >= 0 && keep.test(sides.second);
}

void RenderFaceUpdate::bisectTriEdg(const std::pair<int, int>& edge, Points& points, std::vector<int>& sourceOf,
                                    Incidence& incidence, Tris& tris, vnvec::TqBoolVector& keep,
                                    std::map<int, int>& sideOf)
{
    const auto [a, b] = edge;
    // The new point takes the next free index, read before it is appended.
    const int q = static_cast<int>(points.size());
    const auto& [pa, na] = points[static_cast<std::size_t>(a)];
    const auto& [pb, nb] = points[static_cast<std::size_t>(b)];
    // Computed as a separate value first, because appending to points can invalidate the
    // references to both ends. The normal is the plain average and is not rescaled.
    const std::pair<vnvec::DVec3, vnvec::DVec3> midpoint((pa + pb) / 2.0, (na + nb) / 2.0);
    points.push_back(midpoint);
    // The new point has no source vertex, which -1 marks.
    sourceOf.push_back(-1);
    // Point q needs its own incidence list before splitLeftOf writes to it.
    incidence.emplace_back();
    splitLeftOf(a, b, q, true, points, incidence, tris, keep, sideOf);
    // The first split changes only the triangle left of (a, b); the one across still holds (b, a)
    // and can be found in this direction.
    splitLeftOf(b, a, q, false, points, incidence, tris, keep, sideOf);
}

namespace {

bool listed(const vnvec::SmallSet<int, 2>& set, int v) { return std::find(set.begin(), set.end(), v) != set.end(); }

// The side a pass does not work on.
int otherSide(int pass) { return pass == 0 ? 1 : 0; }

bool onOtherSide(const std::map<int, int>& sideOf, int t, int pass)
{
    // A triangle without an entry belongs to neither side and so is open to both passes.
    const auto side = sideOf.find(t);
    return side != sideOf.end() && side->second == otherSide(pass);
}

// The left triangle of (a, b) added to the removal; a missing one is a broken invariant. Where
// the face is pinched at a, several triangles hold (a, b): the one whose third corner lies on
// the stretch (chain positions start to last) is taken.
void addLeftTriangle(int a, int b, const PointChain& chain, int start, int last, const Incidence& incidence,
                     const std::vector<RenderTriUpdate>& tris, RenderFaceUpdate::Removal& removal)
{
    // The first match serves as fallback when no candidate has its third corner on the stretch.
    int t = RenderFaceUpdate::getAdjTri(a, b, incidence, tris);
    if (t < 0) renderUpdateAssertion(__LINE__);
    const auto stretchBegin = chain.begin() + start, stretchEnd = chain.begin() + last + 1;
    for (int u : incidence[static_cast<std::size_t>(a)]) {
        const RenderTriUpdate& tri = tris[static_cast<std::size_t>(u)];
        const int k = directedEdgeIndex(tri, a, b);
        if (k < 0) continue;
        const int third = tri.vtx[static_cast<std::size_t>((k + 2) % 3)];
        if (std::find(stretchBegin, stretchEnd, third) != stretchEnd) {
            t = u;
            break;
        }
    }
    removal.add(t);
}

// A point x of the ring of q that is adjacent to the start as well may close the stretch.
bool isCommonNeighbour(int x, int vS, int vq, int q, int pass, const std::map<int, int>& sideOf,
                       const RenderFaceUpdate::Rings& rings, int start, const Incidence& incidence,
                       const std::vector<RenderTriUpdate>& tris, const std::set<std::pair<int, int>>& excluded)
{
    const vnvec::SmallSet<int, 4>& startRing = rings[static_cast<std::size_t>(start)];
    // The exclusion pairs the point with the chain position q, so a point refused for one stretch
    // may still close a shorter one.
    if (std::find(startRing.begin(), startRing.end(), x) == startRing.end() || excluded.count({x, q}) != 0)
        return false;
    // No recorded sides means a single-sided chain, for which the rings alone decide.
    if (sideOf.empty()) return true;
    const int t = RenderFaceUpdate::getAdjTri(vS, x, incidence, tris);
    // If one triangle lies left of both (vS, x) and (x, vq), it is the triangle vS, x, vq itself;
    // when it belongs to the other side, x cannot close a stretch of this pass.
    if (t == RenderFaceUpdate::getAdjTri(x, vq, incidence, tris) && onOtherSide(sideOf, t, pass)) return false;
    // These are the two triangles addLeftTriangle will ask for; without them it would fail its
    // assertion.
    return RenderFaceUpdate::getAdjTri(x, vS, incidence, tris) >= 0 &&
           RenderFaceUpdate::getAdjTri(vq, x, incidence, tris) >= 0;
}

// Adds to the removal the triangles reached from it across edges other than the stretch's spokes.
void floodRemoval(int vS, int vL, bool direct, int pass, const vnvec::SmallSet<int, 2>& commonNeighbours,
                  const std::map<int, int>& sideOf, const Incidence& incidence,
                  const std::vector<RenderTriUpdate>& tris, RenderFaceUpdate::Removal& removal)
{
    // The removal serves as queue and result at once: triangles added in the loop are visited
    // later, since the size is read again at each step.
    for (int i = 0; i < removal.size(); ++i) {
        const RenderTriUpdate& t = tris[static_cast<std::size_t>(removal[i])];
        for (int k = 0; k < 3; ++k) {
            const auto [a, b] = edgeOf(t, k);
            if (a == vL && b == vL) {
                if (!direct) renderUpdateAssertion(__LINE__);
                continue;
            }
            // The spokes (vL, x) and (x, vS) bound the region, so the flood must not cross them.
            if ((a == vL && listed(commonNeighbours, b)) || (b == vS && listed(commonNeighbours, a))) continue;
            // The neighbour across (a, b) holds the edge in the opposite direction.
            const int u = RenderFaceUpdate::getAdjTri(b, a, incidence, tris);
            // Stops at the border, at triangles already taken and, for a double-sided chain, at
            // triangles of the other side.
            if (u < 0 || removal.contains(u) || (!sideOf.empty() && onOtherSide(sideOf, u, pass))) continue;
            removal.add(u);
        }
    }
}

}  // namespace

// Finds the farthest chain position that can be closed with the start and collects the triangles
// in between. On entry, last is the farthest position allowed; on return, it is the one found. The
// caller must pass commonNeighbours empty, as it is only appended to.
void RenderFaceUpdate::determineTrisToRemove(const Chain& chain, int start, int pass,
                                             const std::map<int, int>& sideOf, const Rings& rings, const Points&,
                                             const Incidence& incidence, const Tris& tris, Removal& removal,
                                             int& last, vnvec::SmallSet<int, 2>& commonNeighbours,
                                             const std::set<std::pair<int, int>>& excluded)
{
    const int bound = last;
    last = -1;
    if (start >= bound) renderUpdateAssertion(__LINE__);
    const int vS = chain[static_cast<std::size_t>(start)];
    bool direct = false;
    // Walking down from the bound makes the longest stretch win: with start 0 and bound 4, if
    // positions 4 and 3 offer nothing and 2 does, last becomes 2. The ring of that position is
    // still read to its end, so several common neighbours, and a direct edge as well, can be found
    // together.
    for (int q = bound; q > start && last < 0; --q) {
        const int vq = chain[static_cast<std::size_t>(q)];
        for (int x : rings[static_cast<std::size_t>(q)]) {
            if (x == vS) {
                last = q;
                direct = true;
            } else if (isCommonNeighbour(x, vS, vq, q, pass, sideOf, rings, start, incidence, tris, excluded)) {
                last = q;
                commonNeighbours.push_back(x);
            }
        }
    }
    // Position start + 1 can match only through a common neighbour, because its ring leaves out
    // the start. If even that fails, the triangulation is not what this code expects.
    if (last < 0) renderUpdateAssertion(__LINE__);
    // The same set is reused between attempts, so triangles of a rejected stretch must go first.
    removal.clear();
    const int vL = chain[static_cast<std::size_t>(last)];
    for (int x : commonNeighbours) {
        // The loop vS, stretch, vL, x and back to vS has the region on its left, so the triangles
        // left of its closing edges are the seeds of the flood.
        addLeftTriangle(x, vS, chain, start, last, incidence, tris, removal);
        addLeftTriangle(vL, x, chain, start, last, incidence, tris, removal);
    }
    // Adjacent ends close the loop with the single edge (vL, vS).
    if (direct) addLeftTriangle(vL, vS, chain, start, last, incidence, tris, removal);
    floodRemoval(vS, vL, direct, pass, commonNeighbours, sideOf, incidence, tris, removal);
}

namespace {

// The point that closes the stretch from vS to vL: the only common neighbour, else the one whose
// spoke to vS is an edge of exactly one removed triangle, else the lowest local index among the
// common neighbours or, without any (the ends are adjacent), among the removed triangles' corners
// off the stretch; vS when there is no such corner either.
int closingNeighbour(const PointChain& chain, int start, int last, const vnvec::SmallSet<int, 2>& commonNeighbours,
                     const RenderFaceUpdate::Removal& removal, const std::vector<RenderTriUpdate>& tris)
{
    const int vS = chain[static_cast<std::size_t>(start)];
    if (commonNeighbours.size() == 1) return commonNeighbours[0];
    if (commonNeighbours.empty()) {
        const auto first = chain.begin() + start, end = chain.begin() + last + 1;
        int lowest = std::numeric_limits<int>::max();
        // Removed triangles share corners, so a corner may be seen repeatedly; taking the minimum
        // makes this harmless.
        for (int t : removal)
            for (int corner : tris[static_cast<std::size_t>(t)].vtx)
                if (std::find(first, end, corner) == end) lowest = std::min(lowest, corner);
        return lowest == std::numeric_limits<int>::max() ? vS : lowest;
    }
    int once = -1;
    for (int x : commonNeighbours) {
        int count = 0;
        for (int t : removal)
            for (int k = 0; k < 3; ++k) {
                const auto [a, b] = edgeOf(tris[static_cast<std::size_t>(t)], k);
                // Compared without direction, so a spoke with removed triangles on both sides
                // counts 2 and lies inside the region, while a count of 1 places it on the rim.
                if (ascendingPair(a, b) == ascendingPair(x, vS)) ++count;
            }
        if (count != 1) continue;
        // Two candidates with a count of 1 would leave the choice open, which is treated as a
        // broken invariant.
        if (once >= 0) renderUpdateAssertion(__LINE__);
        once = x;
    }
    return once >= 0 ? once : *std::min_element(commonNeighbours.begin(), commonNeighbours.end());
}

// The first removed corner or edge that must not vanish: a kept vertex outside the allowed
// points, or a segment to keep outside the allowed edges.
bool losesSomething(const PointChain& chain, int start, int last, int w, const RenderFaceUpdate::Removal& removal,
                    const VnIntHashSet& keptVertices, const RenderTriUpdate::Constrained& constrained,
                    const std::vector<RenderTriUpdate>& tris, const std::vector<int>& sourceOf)
{
    const auto first = chain.begin() + start, end = chain.begin() + last + 1;
    const int vS = chain[static_cast<std::size_t>(start)], vL = chain[static_cast<std::size_t>(last)];
    const auto allowedPoint = [&](int p) { return p == w || std::find(first, end, p) != end; };
    // For a stretch 5, 6, 7 closed by 9, the edges 5-6, 6-7, 5-9 and 7-9 are allowed. They do not
    // disappear but end up on the collapsed chain or on the rim.
    const auto allowedEdge = [&](int a, int b) {
        const TriEdge e = ascendingPair(a, b);
        if (e == ascendingPair(w, vS) || e == ascendingPair(w, vL)) return true;
        for (auto p = first; p + 1 != end; ++p)
            if (e == ascendingPair(*p, *(p + 1))) return true;
        return false;
    };
    for (int t : removal) {
        for (int k = 0; k < 3; ++k) {
            const auto [a, b] = edgeOf(tris[static_cast<std::size_t>(t)], k);
            // Kept vertices are given as source numbers, while triangle corners are local point
            // indices, so the corner is translated first. Over the three edges, a takes each
            // corner once.
            int source = sourceOf[static_cast<std::size_t>(a)];
            if (!allowedPoint(a) && keptVertices.contains(&source)) return true;
            if (!allowedEdge(a, b) && isKeptSegment(constrained, a, b)) return true;
        }
    }
    return false;
}

}  // namespace

// Accepts the stretch or prepares the next attempt. On false, either badEdge names an edge to
// split, or it stays at -1 and the closing point has been excluded for this position.
bool RenderFaceUpdate::checkTrisToRemove(const Chain& chain, int start, int last, const Removal& removal,
                                         const vnvec::SmallSet<int, 2>& commonNeighbours,
                                         const VnIntHashSet& keptVertices, const Constrained& constrained,
                                         const Collapsed& collapsed, const Tris& tris,
                                         const std::vector<int>& sourceOf, const Incidence& incidence,
                                         const vnvec::TqBoolVector& keep, std::pair<int, int>& badEdge,
                                         std::set<std::pair<int, int>>& excluded)
{
    badEdge = {-1, -1};
    const int vS = chain[static_cast<std::size_t>(start)], vL = chain[static_cast<std::size_t>(last)];
    const int w = closingNeighbour(chain, start, last, commonNeighbours, removal, tris);
    if (!losesSomething(chain, start, last, w, removal, keptVertices, constrained, tris, sourceOf)) return true;
    std::pair<int, int> sides;
    // The spoke at the start is tried before the one at the far end; splitting either puts a new
    // point beside the stretch that can close it instead.
    if (checkEdgPartition(vS, w, constrained, collapsed, tris, incidence, keep, sides))
        badEdge = {vS, w};
    else if (checkEdgPartition(vL, w, constrained, collapsed, tris, incidence, keep, sides))
        badEdge = {vL, w};
    else if (!excluded.insert({w, last}).second)
        renderUpdateAssertion(__LINE__);
    return false;
}

namespace {

// The points that share a kept triangle with chain point p, other than p and its chain
// neighbours, each once in the order met.
vnvec::SmallSet<int, 4> ringOf(const PointChain& chain, std::size_t p, const Incidence& incidence,
                               const std::vector<RenderTriUpdate>& tris, const vnvec::TqBoolVector& keep)
{
    const int v = chain[p];
    // At either end of the chain the missing neighbour is replaced by v, which the test below
    // leaves out in any case.
    const int before = p > 0 ? chain[p - 1] : v, after = p + 1 < chain.size() ? chain[p + 1] : v;
    vnvec::SmallSet<int, 4> ring;
    for (int t : incidence[static_cast<std::size_t>(v)]) {
        // Triangles already removed no longer connect points, so they add nothing to the ring.
        if (!keep.test(t)) continue;
        for (int x : tris[static_cast<std::size_t>(t)].vtx)
            if (x != v && x != before && x != after && std::find(ring.begin(), ring.end(), x) == ring.end())
                ring.push_back(x);
    }
    return ring;
}

// The triangles on each side of a double-sided chain: 0 left of its pairs, 1 right of them.
std::map<int, int> chainSides(const PointChain& chain, const Incidence& incidence,
                              const std::vector<RenderTriUpdate>& tris, const vnvec::TqBoolVector& keep)
{
    std::map<int, int> sideOf;
    for (std::size_t k = 1; k < chain.size(); ++k) {
        const int left = RenderFaceUpdate::getAdjTri(chain[k - 1], chain[k], incidence, tris);
        const int right = RenderFaceUpdate::getAdjTri(chain[k], chain[k - 1], incidence, tris);
        // A double-sided chain must run through the interior, with a triangle on both sides of
        // each segment.
        if (left < 0 || right < 0) renderUpdateAssertion(__LINE__);
        // emplace keeps the first entry, so a triangle met again from the other side stays with
        // the side recorded first.
        if (keep.test(left)) sideOf.emplace(left, 0);
        if (keep.test(right)) sideOf.emplace(right, 1);
    }
    return sideOf;
}

// One pass of the chain collapse over the working chain.
class ChainCollapse {
public:
    // Holds references to its arguments, which must outlive the object and are changed by the
    // passes. The split limit is fixed here and does not grow with the triangles that splits add.
    ChainCollapse(const VnIntHashSet& keptVertices, const RenderFaceUpdate::Collapsed& collapsed,
                  RenderTriUpdate::Constrained& constrained, RenderTriUpdate::Points& points,
                  std::vector<int>& sourceOf, Incidence& incidence, std::vector<RenderTriUpdate>& tris,
                  vnvec::TqBoolVector& keep, std::map<int, int>& sideOf)
        : keptVertices_(keptVertices),
          collapsed_(collapsed),
          constrained_(constrained),
          points_(points),
          sourceOf_(sourceOf),
          incidence_(incidence),
          tris_(tris),
          keep_(keep),
          sideOf_(sideOf),
          removal_(static_cast<int>(tris.size())),
          splitBound_(static_cast<int>(tris.size()))
    {
    }

    void run(const PointChain& chain, int pass)
    {
        const int n = static_cast<int>(chain.size());
        // Marks the positions a stretch has consumed. If the stretch from 0 ends at 2, positions 0
        // and 1 are done and the next search starts at 2.
        vnvec::TqBoolVector done(n);
        // Rings are stored by chain position, and reversing the chain changes what a position
        // means, so each pass starts with empty ones.
        rings_.assign(chain.size(), {});
        // The last position has nothing after it and is never a start.
        for (int p = 0; p + 1 < n; ++p)
            if (!done.test(p)) collapseFrom(chain, p, pass, done);
    }

private:
    // Removes the triangles of the first acceptable stretch from p, splitting spokes or
    // shortening the stretch until one is acceptable.
    void collapseFrom(const PointChain& chain, int p, int pass, vnvec::TqBoolVector& done)
    {
        const int n = static_cast<int>(chain.size());
        // Exclusions hold for this start only.
        std::set<std::pair<int, int>> excluded;
        int last = n - 1;
        for (int splits = 0;;) {
            // Rings are computed on demand; an empty one counts as not yet known.
            for (std::size_t q = static_cast<std::size_t>(p); q <= static_cast<std::size_t>(last); ++q)
                if (rings_[q].empty()) rings_[q] = ringOf(chain, q, incidence_, tris_, keep_);
            vnvec::SmallSet<int, 2> commonNeighbours;
            // last goes in as the bound and comes back as the position found, so a repeated search
            // never reaches farther than the one before.
            RenderFaceUpdate::determineTrisToRemove(chain, p, pass, sideOf_, rings_, points_, incidence_, tris_,
                                                    removal_, last, commonNeighbours, excluded);
            std::pair<int, int> badEdge;
            if (RenderFaceUpdate::checkTrisToRemove(chain, p, last, removal_, commonNeighbours, keptVertices_,
                                                    constrained_, collapsed_, tris_, sourceOf_, incidence_, keep_,
                                                    badEdge, excluded)) {
                // Clearing the bit is the whole removal; the triangle keeps its index and its
                // incidence entries.
                for (int t : removal_) keep_.clear(t);
                // Position last stays open because the next stretch begins there.
                for (int q = p; q < last; ++q) {
                    rings_[static_cast<std::size_t>(q)].clear();
                    done.set(q);
                }
                return;
            }
            if (badEdge.first < 0) {
                if (badEdge.second >= 0) renderUpdateAssertion(__LINE__);
                // Nothing was split, only a closing point excluded, so the rings are still right
                // and the search simply repeats.
                continue;
            }
            // Each split adds a point next to the stretch; more splits at one start than the
            // face had triangles make no room.
            if (++splits > splitBound_) renderUpdateAssertion(__LINE__);
            RenderFaceUpdate::bisectTriEdg(badEdge, points_, sourceOf_, incidence_, tris_, keep_, sideOf_);
            // The split appended triangles, and the removal set must be able to hold their
            // indices.
            removal_.reserveRange(static_cast<int>(tris_.size()));
            // New triangles and the new point change the neighbourhoods, so the rings from the
            // start onward are rebuilt.
            for (int q = p; q < n; ++q) rings_[static_cast<std::size_t>(q)].clear();
        }
    }

    const VnIntHashSet& keptVertices_;
    const RenderFaceUpdate::Collapsed& collapsed_;
    RenderTriUpdate::Constrained& constrained_;
    RenderTriUpdate::Points& points_;
    std::vector<int>& sourceOf_;
    Incidence& incidence_;
    std::vector<RenderTriUpdate>& tris_;
    vnvec::TqBoolVector& keep_;
    // Empty for a single-sided chain, which switches off the side tests.
    std::map<int, int>& sideOf_;
    RenderFaceUpdate::Removal removal_;
    int splitBound_;
    // Indexed by position in the working chain, not by point.
    RenderFaceUpdate::Rings rings_;
};

}  // namespace

void RenderFaceUpdate::mergePointsAndRemoveTris(const VnIntHashSet& keptVertices, const Collapsed& collapsed,
                                                const Chain& chain, bool doubleSided, bool reversed,
                                                Constrained& constrained, Points& points, std::vector<int>& sourceOf,
                                                Incidence& incidence, Tris& tris, vnvec::TqBoolVector& keep)
{
    if (chain.empty()) return;
    // The sides are recorded before the first pass, while the triangles on both sides of the chain
    // are still in place.
    std::map<int, int> sideOf = doubleSided ? chainSides(chain, incidence, tris, keep) : std::map<int, int>();
    ChainCollapse collapse(keptVertices, collapsed, constrained, points, sourceOf, incidence, tris, keep, sideOf);
    // The passes need an order that can be reversed, while the original order still decides the
    // target below.
    Chain working = chain;
    collapse.run(working, 0);
    if (doubleSided) {
        // Reversing the chain puts its former right side on the left, which is where the search
        // works. The recorded sides stay as they are; pass 1 tells the tests to leave side 0
        // alone.
        std::reverse(working.begin(), working.end());
        collapse.run(working, 1);
    }
    // For the chain 4, 8, 2 the points 4 and then 8 move onto 2; when reversed, 2 and then 8 move
    // onto 4. Both orders start at the point farthest from the target and work towards it. A chain
    // of one point moves nothing.
    const int target = reversed ? chain.front() : chain.back();
    if (reversed) {
        for (std::size_t k = chain.size() - 1; k > 0; --k)
            moveTrianglesOnto(chain[k], target, mergeMove, points, constrained, incidence, tris, keep);
    } else {
        for (std::size_t k = 0; k + 1 < chain.size(); ++k)
            moveTrianglesOnto(chain[k], target, mergeMove, points, constrained, incidence, tris, keep);
    }
}
