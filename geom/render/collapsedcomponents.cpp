/*
 * Collapses, within one face, every group of points that merges into a common vertex, and clears
 * the triangles that vanish with it. Each group's collapsed edges become directed segments, which
 * are peeled off path by path: closed paths go through the loop routine, open ones through the
 * chain routine, and the segments of a finished path are ended before the next path is sought.
 * After that the members move onto the merge point and triangles left without area are dropped.
 * Triangles are not erased, only cleared in keep, so indices stay valid. The incidence lists are
 * shared by all groups, so each group sees what earlier ones left.
 */
#include "tqgeom/renderfaceupdate.h"

#include "rendertriedges.h"
#include "renderupdatefailure.h"
#include "trianglemove.h"
#include "vnvec/tqboolvector.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <deque>
#include <optional>
#include <set>
#include <tuple>

namespace {

using faceretri::edgeOf;
using faceretri::Incidence;
using faceretri::mergeMove;
using faceretri::moveTrianglesOnto;

// Classification of triangles around a loop.
enum LoopState : int { loopDrop = -1, loopUnclassified = 0, loopKeep = 1, loopRegion = 2 };

bool hasCorner(const RenderTriUpdate& t, int v) { return std::find(t.vtx.begin(), t.vtx.end(), v) != t.vtx.end(); }

// Floods the region of kept triangles from seed across edges off the loop and marks it kept when
// it reaches the border (an edge without a triangle beyond), dropped otherwise.
void classifyRegion(int seed, const std::set<int>& loop, const Incidence& incidence,
                    const std::vector<RenderTriUpdate>& tris, const vnvec::TqBoolVector& keep, std::vector<int>& state)
{
    // The vector serves as both queue and result: the index loop keeps going while triangles are
    // appended behind it. The loopRegion mark is set on entry to the queue, so a triangle
    // reachable over two edges is queued once.
    std::vector<int> region = {seed};
    state[static_cast<std::size_t>(seed)] = loopRegion;
    bool outside = false;
    for (std::size_t i = 0; i < region.size(); ++i) {
        const RenderTriUpdate& t = tris[static_cast<std::size_t>(region[i])];
        for (int k = 0; k < 3; ++k) {
            const auto [a, b] = edgeOf(t, k);
            // One corner on the loop is enough to block an edge. A triangle with all three corners
            // on the loop therefore crosses nothing, finds no border and is dropped as a region of
            // its own.
            if (loop.count(a) != 0 || loop.count(b) != 0) continue;
            // The ends are passed in swapped order because a neighbour with the same orientation
            // runs the shared edge the other way.
            const int u = RenderFaceUpdate::getAdjTri(b, a, incidence, tris);
            if (u < 0) {
                outside = true;
                continue;
            }
            // A neighbour already cleared in keep is not entered, but it does not count as border
            // either; only a missing triangle does.
            if (!keep.test(u)) continue;
            int& s = state[static_cast<std::size_t>(u)];
            // A triangle with two loop corners has no edge free of the loop, so the flood cannot
            // enter one dropped directly. A finished region has already taken in all it can reach.
            // Meeting a settled state thus means that the adjacency contradicts itself.
            if (s == loopDrop || s == loopKeep) renderUpdateAssertion(__LINE__);
            if (s == loopUnclassified) {
                s = loopRegion;
                region.push_back(u);
            }
        }
    }
    // The verdict is known only after the whole region has been walked, so it is written to all
    // its triangles at once and no loopRegion mark outlives the call.
    for (int t : region) state[static_cast<std::size_t>(t)] = outside ? loopKeep : loopDrop;
}

}  // namespace

// Works in two phases. First every kept triangle at a loop point is classified: those that also
// touch the previous or next loop point are dropped, the others are judged by the region they
// belong to. Only then is keep cleared and are the points moved onto chain[0], so all decisions
// are made on the unmoved triangles. The chain lists a closed loop without repeating its first
// point.
void RenderFaceUpdate::mergePointsAndRemoveTrisLoop(const Chain& chain, const Points& points,
                                                    Constrained& constrained, Incidence& incidence, Tris& tris,
                                                    vnvec::TqBoolVector& keep)
{
    if (chain.empty()) return;
    std::vector<int> state(static_cast<std::size_t>(keep.size()), loopUnclassified);
    const std::set<int> loop(chain.begin(), chain.end());
    const std::size_t n = chain.size();
    for (std::size_t k = 0; k < n; ++k) {
        // Neighbours wrap around: with n = 4 and k = 0, before is chain[3] and after is chain[1].
        // Adding n first keeps the unsigned k - 1 from wrapping below zero, which for n = 3 would
        // give the wrong index. With n = 1 both neighbours are v itself, so every kept,
        // unclassified triangle at v is dropped.
        const int v = chain[k], before = chain[(k + n - 1) % n], after = chain[(k + 1) % n];
        std::vector<int> candidates;
        for (int t : incidence[static_cast<std::size_t>(v)]) {
            if (!keep.test(t) || state[static_cast<std::size_t>(t)] != loopUnclassified) continue;
            const RenderTriUpdate& tri = tris[static_cast<std::size_t>(t)];
            if (hasCorner(tri, before) || hasCorner(tri, after))
                state[static_cast<std::size_t>(t)] = loopDrop;
            else
                candidates.push_back(t);
        }
        // The flood from one candidate can take in later candidates, so the state is tested again
        // before each start.
        for (int t : candidates)
            if (state[static_cast<std::size_t>(t)] == loopUnclassified)
                classifyRegion(t, loop, incidence, tris, keep, state);
    }
    for (std::size_t t = 0; t < state.size(); ++t)
        if (state[t] == loopDrop) keep.clear(static_cast<int>(t));
    // Starts at 1 since chain[0] is the target; a loop of one point moves nothing.
    for (std::size_t k = 1; k < n; ++k)
        moveTrianglesOnto(chain[k], chain[0], mergeMove, points, constrained, incidence, tris, keep);
}

namespace {

// A path through the alive segments of a group, by positions, with how it is to be collapsed.
struct GroupPath {
    // Indices into the group's member list, not point numbers. A closed path does not repeat its
    // first position: {0, 1, 2} stands for three segments when closed and two when open.
    std::vector<int> positions;
    bool closed = false;
    bool tip = false;       // from a tip: a chain with triangles on both sides
    bool reversed = false;  // from an end whose segment ends there
};

// The collapsed segments among the points of one group and the paths they form.
class GroupSegments {
public:
    // The directed segment (start, end) of positions, alive while true.
    struct Segment {
        int from;
        int to;
    };
    // A segment listed at a position: its index and +1 when it starts there, -1 when it ends there.
    using Listing = vnvec::SmallSet<std::pair<int, int>, 2>;

    explicit GroupSegments(int members) : listings_(static_cast<std::size_t>(members)) {}

    // Both positions must lie below the member count given to the constructor. Listings are never
    // removed later; a segment ends by its alive flag alone, so segment indices stay stable.
    void add(int from, int to)
    {
        const int index = static_cast<int>(segments_.size());
        segments_.push_back({from, to});
        alive_.push_back(true);
        listings_[static_cast<std::size_t>(from)].push_back({index, 1});
        listings_[static_cast<std::size_t>(to)].push_back({index, -1});
        ++aliveCount_;
    }
    bool anyAlive() const { return aliveCount_ > 0; }

    // The path of the next chain or loop; none when the scan finds no end, tip or loop point.
    std::optional<GroupPath> nextPath() const
    {
        // A tip is returned as soon as it is met. Otherwise the first end wins over the first loop
        // point, so a position with two opposite listings is treated as part of a loop only when
        // no end is left in the group.
        int end = -1, loopPoint = -1;
        bool endReversed = false;
        for (int i = 0; i < static_cast<int>(listings_.size()); ++i) {
            const std::vector<std::pair<int, int>> at = aliveAt(i);
            if (at.size() == 1 && end < 0) {
                end = i;
                endReversed = at[0].second < 0;
            } else if (at.size() == 2 && at[0].second != at[1].second) {
                // One segment leaves and one arrives, both joined to the same neighbour. With
                // segments 0 to 1 and 1 to 0, position 0 has the listings +1 and -1, each with far
                // end 1, and is a tip.
                if (otherEnd(at[0]) == otherEnd(at[1])) return pathFromTip(i);
                if (loopPoint < 0) loopPoint = i;
            }
        }
        if (end >= 0) return pathFromEnd(end, endReversed);
        if (loopPoint >= 0) return pathFromLoopPoint(loopPoint);
        return std::nullopt;
    }

    // Ends the alive segments between consecutive path positions; the number ended.
    int kill(const GroupPath& path)
    {
        int killed = 0;
        const std::size_t n = path.positions.size();
        // A closed path of three positions has three pairs, the last joining position 2 back to 0;
        // an open one has two. The path must not be empty, as n - 1 would wrap around; reduce
        // checks this before it calls.
        const std::size_t pairs = path.closed ? n : n - 1;
        for (std::size_t k = 0; k < pairs; ++k) {
            const int a = path.positions[k], b = path.positions[(k + 1) % n];
            for (const std::pair<int, int>& listing : listings_[static_cast<std::size_t>(a)]) {
                const std::size_t index = static_cast<std::size_t>(listing.first);
                const Segment& s = segments_[index];
                const bool joins = (s.from == a && s.to == b) || (s.from == b && s.to == a);
                // Segments of both directions are ended, so a tip chain of three positions ends
                // four. The alive test keeps the count right when a pair comes up twice, as in a
                // closed path of two positions.
                if (!joins || !alive_[index]) continue;
                alive_[index] = false;
                --aliveCount_;
                ++killed;
            }
        }
        return killed;
    }

private:
    std::vector<std::pair<int, int>> aliveAt(int i) const
    {
        std::vector<std::pair<int, int>> out;
        for (const std::pair<int, int>& listing : listings_[static_cast<std::size_t>(i)])
            if (alive_[static_cast<std::size_t>(listing.first)]) out.push_back(listing);
        return out;
    }
    // The position at the far end of a listed segment.
    int otherEnd(const std::pair<int, int>& listing) const
    {
        const Segment& s = segments_[static_cast<std::size_t>(listing.first)];
        return listing.second > 0 ? s.to : s.from;
    }
    // A walk longer than the group has points runs in a circle.
    void checkLength(std::size_t length) const
    {
        // No point may occur twice in a path, so in a group of four a fifth position proves a
        // cycle. Without this check the walks could run forever.
        if (length > listings_.size()) renderUpdateAssertion(__LINE__);
    }

    GroupPath pathFromTip(int tip) const
    {
        GroupPath path;
        path.tip = true;
        path.positions = {tip};
        for (;;) {
            const int v = path.positions.back();
            const std::vector<std::pair<int, int>> at = aliveAt(v);
            // The start has two listings; a point further along must have four, a segment each way
            // to both of its neighbours. For segments both ways between 0 and 1 and between 1 and
            // 2, the walk from 0 passes 1 with four listings and stops at 2, which has two but is
            // no longer the start, giving {0, 1, 2}. A branching point is included as the last
            // position.
            const bool goOn = at.size() == 2 ? path.positions.size() == 1 : at.size() == 4 && twoNeighbours(at);
            if (!goOn) return path;
            const int previous = path.positions.size() > 1 ? path.positions[path.positions.size() - 2] : -1;
            int next = -1;
            for (const std::pair<int, int>& listing : at) {
                // Only outgoing segments that do not lead back are followed. Exactly one must
                // remain; two or none contradict the pattern just tested.
                if (listing.second < 0 || otherEnd(listing) == previous) continue;
                if (next >= 0) renderUpdateAssertion(__LINE__);
                next = otherEnd(listing);
            }
            if (next < 0) renderUpdateAssertion(__LINE__);
            path.positions.push_back(next);
            checkLength(path.positions.size());
        }
    }
    bool twoNeighbours(const std::vector<std::pair<int, int>>& at) const
    {
        std::set<int> ends;
        for (const std::pair<int, int>& listing : at) ends.insert(otherEnd(listing));
        return ends.size() == 2;
    }

    GroupPath pathFromEnd(int end, bool reversed) const
    {
        GroupPath path;
        path.reversed = reversed;
        path.positions = {end};
        // A reversed walk goes against the segments, from their ends to their starts.
        const int walking = reversed ? -1 : 1;
        for (;;) {
            int next = -1, along = 0, against = 0;
            for (const std::pair<int, int>& listing : aliveAt(path.positions.back())) {
                if (listing.second == walking) {
                    ++along;
                    next = otherEnd(listing);
                } else {
                    ++against;
                }
            }
            // Goes on only while there is one way forward and at most one segment from behind, so
            // the path stops at a branch, with the branch point included.
            if (along != 1 || against > 1) break;
            path.positions.push_back(next);
            checkLength(path.positions.size());
        }
        // Restores segment direction. With segments 2 to 1 and 1 to 0 the walk from 0 collects {0,
        // 1, 2}, which is returned as {2, 1, 0}.
        if (reversed) std::reverse(path.positions.begin(), path.positions.end());
        return path;
    }

    // The far end of the only alive segment at i in the direction (+1 starting, -1 ending), or -1.
    int uniqueStep(int i, int direction) const
    {
        // None and several both give -1, so a caller stops at an end and at a branch alike.
        int next = -1, count = 0;
        for (const std::pair<int, int>& listing : aliveAt(i))
            if (listing.second == direction) {
                ++count;
                next = otherEnd(listing);
            }
        return count == 1 ? next : -1;
    }

    GroupPath pathFromLoopPoint(int point) const
    {
        std::deque<int> queue = {point};
        GroupPath path;
        // Walks backwards first. For segments 0 to 1, 1 to 2 and 2 to 0, starting at 0, it puts 2
        // and then 1 in front, meets 0 again and closes with {1, 2, 0}.
        for (int v = uniqueStep(point, -1); v >= 0 && !path.closed; v = uniqueStep(v, -1)) {
            if (v == point) {
                path.closed = true;
            } else {
                queue.push_front(v);
                checkLength(queue.size());
            }
        }
        for (int v = path.closed ? -1 : uniqueStep(point, 1); v >= 0 && !path.closed; v = uniqueStep(v, 1)) {
            // The backward walk may have stopped at a branch point, now at the front. Reaching it
            // from the other side closes the loop there; otherwise the path stays open.
            if (v == queue.front()) {
                path.closed = true;
            } else {
                queue.push_back(v);
                checkLength(queue.size());
            }
        }
        path.positions.assign(queue.begin(), queue.end());
        return path;
    }

    std::vector<Segment> segments_;
    std::vector<bool> alive_;
    std::vector<Listing> listings_;
    int aliveCount_ = 0;
};

// Merge vertex -> the vertices that merge into it, both local points of the face.
std::map<int, vnvec::SmallSet<int, 4>> mergeGroups(const std::map<int, int>& vertexMerge,
                                                   const DirectLevelMap<int>& localOf)
{
    // Pairs with either vertex outside this face are skipped. The maps are ordered, so groups and
    // their members come in ascending vertex order and the result is repeatable.
    std::map<int, vnvec::SmallSet<int, 4>> groups;
    for (const auto& [v, m] : vertexMerge)
        if (localOf.contains(v) && localOf.contains(m)) groups[m].push_back(v);
    return groups;
}

Incidence incidenceOf(std::size_t points, const std::vector<RenderTriUpdate>& tris)
{
    Incidence incidence(points);
    for (std::size_t t = 0; t < tris.size(); ++t)
        for (int v : tris[t].vtx) incidence[static_cast<std::size_t>(v)].push_back(static_cast<int>(t));
    return incidence;
}

// The kept triangles among candidates that moving corners left covering nothing: those with a
// repeated corner, and pairs on the same three points with opposite orientations, folded onto
// each other. Their edges would otherwise meet a third triangle beside the one beyond.
std::vector<int> emptyTriangles(std::vector<int> candidates, const std::vector<RenderTriUpdate>& tris,
                                const vnvec::TqBoolVector& keep)
{
    // A triangle listed twice would otherwise count as two in the pairing below.
    std::sort(candidates.begin(), candidates.end());
    candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
    std::vector<int> empty;
    // (ascending corners, +1 when the triangle runs along their cyclic order, else -1, triangle).
    using Folding = std::tuple<std::array<int, 3>, int, int>;
    std::vector<Folding> folds;
    for (int t : candidates) {
        const std::array<int, 3>& v = tris[static_cast<std::size_t>(t)].vtx;
        if (!keep.test(t)) continue;
        if (v[0] == v[1] || v[1] == v[2] || v[2] == v[0]) {
            empty.push_back(t);
            continue;
        }
        std::array<int, 3> corners = v;
        std::sort(corners.begin(), corners.end());
        // Orientation is read from the smallest corner on, so it does not depend on which corner
        // is stored first. For (7, 9, 4) the corner after 4 is 7, the middle value, giving +1; for
        // (9, 7, 4) it is 9, giving -1.
        const int first = static_cast<int>(std::find(v.begin(), v.end(), corners[0]) - v.begin());
        const int along = v[static_cast<std::size_t>((first + 1) % 3)] == corners[1] ? 1 : -1;
        folds.emplace_back(corners, along, t);
    }
    std::sort(folds.begin(), folds.end());
    for (std::size_t begin = 0, end = 0; begin < folds.size(); begin = end) {
        const std::array<int, 3>& corners = std::get<0>(folds[begin]);
        std::size_t against = 0;
        for (end = begin; end < folds.size() && std::get<0>(folds[end]) == corners; ++end)
            against += std::get<1>(folds[end]) < 0 ? 1 : 0;
        // Sorted by orientation: the ones against the cyclic order come first.
        const std::size_t pairs = std::min(against, end - begin - against);
        // Each pair takes one triangle of either orientation. With orientations -1, -1, +1 there
        // is one pair, the first and the third entry, and the second triangle survives.
        for (std::size_t k = 0; k < pairs; ++k) {
            empty.push_back(std::get<2>(folds[begin + k]));
            empty.push_back(std::get<2>(folds[begin + against + k]));
        }
    }
    return empty;
}

void unlist(vnvec::SmallSet<int, 6>& list, int t)
{
    // Takes out every occurrence of t: the remaining entries are shifted to the front, then the
    // leftover tail is popped.
    const int kept = static_cast<int>(std::remove(list.begin(), list.end(), t) - list.begin());
    while (list.size() > kept) list.pop_back();
}

// Reduces the groups of one face one by one.
class GroupReduction {
public:
    // Apart from the incidence lists and the position map, the members are references, so the
    // arguments must outlive this object and are changed in place.
    GroupReduction(const VnIntHashSet& keptVertices, const RenderFaceUpdate::Collapsed& collapsed,
                   RenderTriUpdate::Constrained& constrained, RenderTriUpdate::Points& points,
                   const DirectLevelMap<int>& localOf, std::vector<int>& sourceOf, std::vector<RenderTriUpdate>& tris,
                   vnvec::TqBoolVector& keep)
        : keptVertices_(keptVertices),
          collapsed_(collapsed),
          constrained_(constrained),
          points_(points),
          localOf_(localOf),
          sourceOf_(sourceOf),
          tris_(tris),
          keep_(keep),
          incidence_(incidenceOf(points.size(), tris)),
          positions_(points.size(), -1)
    {
    }

    void reduce(int m, const vnvec::SmallSet<int, 4>& members)
    {
        const int lm = localOf_.lookup(m);
        // A single member has no segment to another member, so the path search is skipped and its
        // triangles are moved directly.
        if (members.size() == 1) {
            const int lv = localOf_.lookup(members[0]);
            if (lv != lm) moveTrianglesOnto(lv, lm, {false, false}, points_, constrained_, incidence_, tris_, keep_);
            dropEmptyAt(lm);
            return;
        }
        // The positions must be in the map before segmentsOf runs, since it looks up the far end
        // of each segment there.
        positions_.setLevel(counter_++);
        for (int i = 0; i < members.size(); ++i) positions_.insert(localOf_.lookup(members[i]), i);
        GroupSegments segments = segmentsOf(members);
        while (segments.anyAlive()) {
            const std::optional<GroupPath> path = segments.nextPath();
            if (!path || path->positions.empty()) renderUpdateAssertion(__LINE__);
            collapse(*path, members);
            // Every round has to end at least one segment, or this loop would not terminate.
            if (segments.kill(*path) == 0) renderUpdateAssertion(__LINE__);
        }
        for (int v : members) {
            const int lv = localOf_.lookup(v);
            if (lv != lm)
                moveTrianglesOnto(lv, lm, {true, false}, points_, constrained_, incidence_, tris_, keep_);
            else
                incidence_[static_cast<std::size_t>(lv)].clear();
        }
        dropEmptyAt(lm);
    }

private:
    // Drops the triangles at lm that the group's moves left covering nothing, and takes them off
    // the lists of their corners, so that the groups reduced later do not meet them. Every such
    // triangle has a corner at lm.
    void dropEmptyAt(int lm)
    {
        const vnvec::SmallSet<int, 6>& at = incidence_[static_cast<std::size_t>(lm)];
        // The list is copied and the result complete before the loop starts, because unlist
        // changes the list at lm while the loop runs.
        for (int t : emptyTriangles(std::vector<int>(at.begin(), at.end()), tris_, keep_)) {
            keep_.clear(t);
            const std::array<int, 3>& v = tris_[static_cast<std::size_t>(t)].vtx;
            // Visits each distinct corner once: for (5, 5, 8) the second 5 is found earlier in the
            // array and skipped. Once is enough, as unlist removes all occurrences.
            for (int c = 0; c < 3; ++c)
                if (std::find(v.begin(), v.begin() + c, v[static_cast<std::size_t>(c)]) == v.begin() + c)
                    unlist(incidence_[static_cast<std::size_t>(v[static_cast<std::size_t>(c)])], t);
        }
    }

    // The directed collapsed segments from each member to the next corner of its triangles.
    GroupSegments segmentsOf(const vnvec::SmallSet<int, 4>& members) const
    {
        GroupSegments segments(members.size());
        for (int i = 0; i < members.size(); ++i) {
            const int lv = localOf_.lookup(members[i]);
            for (int t : incidence_[static_cast<std::size_t>(lv)]) {
                // Each triangle contributes its own direction of an edge. An edge between two
                // consistently oriented triangles thus yields segments both ways, which is what
                // makes a tip, while a border edge yields one.
                const int w = tris_[static_cast<std::size_t>(t)].nextVtx(lv);
                const int source = sourceOf_[static_cast<std::size_t>(w)];
                if (collapsed_.contains(lv, w) && std::find(members.begin(), members.end(), source) != members.end())
                    segments.add(i, positions_.lookup(w));
            }
        }
        return segments;
    }

    // Translates positions to member vertices and those to local points. The tip and reversed
    // flags matter only for open paths.
    void collapse(const GroupPath& path, const vnvec::SmallSet<int, 4>& members)
    {
        RenderFaceUpdate::Chain chain;
        for (int position : path.positions) chain.push_back(localOf_.lookup(members[position]));
        if (path.closed)
            RenderFaceUpdate::mergePointsAndRemoveTrisLoop(chain, points_, constrained_, incidence_, tris_, keep_);
        else
            RenderFaceUpdate::mergePointsAndRemoveTris(keptVertices_, collapsed_, chain, path.tip, path.reversed,
                                                       constrained_, points_, sourceOf_, incidence_, tris_, keep_);
    }

    const VnIntHashSet& keptVertices_;
    const RenderFaceUpdate::Collapsed& collapsed_;
    RenderTriUpdate::Constrained& constrained_;
    RenderTriUpdate::Points& points_;
    const DirectLevelMap<int>& localOf_;
    // Indexed by local point and gives the source vertex, the opposite direction of localOf_.
    std::vector<int>& sourceOf_;
    std::vector<RenderTriUpdate>& tris_;
    vnvec::TqBoolVector& keep_;
    // Built once from the triangles and then updated by the moves and by dropEmptyAt; rebuilding
    // it for each group is not needed.
    Incidence incidence_;
    DirectLevelMap<int> positions_;
    int counter_ = 0;
};

}  // namespace

void RenderFaceUpdate::removedCollapsedComponents(const VnIntHashSet& keptVertices, const Collapsed& collapsed,
                                                  const std::map<int, int>& vertexMerge, Constrained& constrained,
                                                  Points& points, const DirectLevelMap<int>& localOf,
                                                  std::vector<int>& sourceOf, Tris& tris, vnvec::TqBoolVector& keep)
{
    const std::map<int, vnvec::SmallSet<int, 4>> groups = mergeGroups(vertexMerge, localOf);
    // Without a group in this face nothing changes, and the cost of building the incidence lists
    // is saved.
    if (groups.empty()) return;
    GroupReduction reduction(keptVertices, collapsed, constrained, points, localOf, sourceOf, tris, keep);
    for (const auto& [m, members] : groups) reduction.reduce(m, members);
}
