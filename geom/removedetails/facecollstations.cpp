/*
 * Finds where the sides of a collapse need extra points so that their vertices face each other.
 * processCollapse places the vertices and recorded points of the sides on a common scale from 0 to
 * 1, where points close together share a station. Only after the last placement are the stations
 * ranked by position, because each insertion shifts the order. addPoints then compares, edge by
 * edge, the stations between the edge's ends with the points it has and writes the missing ones
 * into points.
 */
#include "tqgeom/virtcollapsefactopo.h"

#include "collapsefailures.h"
#include "tqgeom/edgepolygon.h"
#include "tqgeom/geom3virtual.h"

#include <algorithm>
#include <cmath>

namespace vngeom {

namespace {

using StationVertices = vnvec::SmallSet<int, 3>;

// Inserts keep the first occurrence.
void fcstAdd(StationVertices& to, int v)
{
    if (std::find(to.begin(), to.end(), v) == to.end()) to.push_back(v);
}

void fcstAddAll(StationVertices& to, const StationVertices& from)
{
    for (int v : from) fcstAdd(to, v);
}

// Stations of one component, sorted by position, with their vertex sets by id; the capacity
// is reserved once so that indices before an insertion stay valid.
class FcstStations {
public:
    FcstStations(std::size_t capacity, double thr) : thr_(thr)
    {
        stations_.reserve(capacity);
        // Ids are given in order of creation, with 0 for the start and 1 for the end; they stay
        // fixed while the sorted positions around them move.
        stations_ = {{0.0, 0}, {1.0, 1}};
        vertices_.resize(2);
    }

    // The id of the station that a point at t joins: prev unless keepOffPrev, next unless
    // keepOffNext, else a new one. from: the index where the search starts, moved to the found one.
    template <class OffPrev, class OffNext>
    int place(double t, std::size_t& from, OffPrev keepOffPrev, OffNext keepOffNext)
    {
        const auto it = std::upper_bound(stations_.begin() + static_cast<std::ptrdiff_t>(from), stations_.end(), t,
                                         [](double x, const std::pair<double, int>& s) { return x < s.first; });
        // t must not lie before the station at from, and must be below 1; callers therefore feed
        // their points in ascending order.
        collapse_detail::require(it != stations_.begin() + static_cast<std::ptrdiff_t>(from) && it != stations_.end(),
                                 __LINE__);
        const std::size_t next = static_cast<std::size_t>(it - stations_.begin());
        const double dPrev = t - stations_[next - 1].first, dNext = stations_[next].first - t;
        const int prevId = stations_[next - 1].second, nextId = stations_[next].second;
        // Only a strictly nearer previous station wins, so a tie goes on to the next one. A
        // refused previous station also leads there, where the same threshold applies.
        if (dNext > dPrev && dPrev < thr_ && !keepOffPrev(prevId)) {
            from = next - 1;
            return prevId;
        }
        from = next;
        if (dNext < thr_ && !keepOffNext(nextId, dNext)) return nextId;
        // Growing past the reserved capacity would invalidate the iterator used for the insertion.
        collapse_detail::require(stations_.size() < stations_.capacity(), __LINE__);
        const int id = static_cast<int>(vertices_.size());
        stations_.insert(it, {t, id});
        vertices_.emplace_back();
        return id;
    }
    StationVertices& verticesOf(int id) { return vertices_[static_cast<std::size_t>(id)]; }
    // Per id its rank by position; positions and vertex sets by rank.
    void rank(std::vector<int>& rankOf, std::vector<double>& positions, std::vector<StationVertices>& ranked) const
    {
        // The position and vertex lists are appended to, so they must be empty on entry.
        rankOf.assign(vertices_.size(), -1);
        for (std::size_t r = 0; r < stations_.size(); ++r) {
            rankOf[static_cast<std::size_t>(stations_[r].second)] = static_cast<int>(r);
            positions.push_back(stations_[r].first);
            ranked.push_back(vertices_[static_cast<std::size_t>(stations_[r].second)]);
        }
    }

private:
    double thr_;
    std::vector<std::pair<double, int>> stations_;
    std::vector<StationVertices> vertices_;
};

// The points of one edge in side order: fractions along the side's run of the edge.
std::vector<EdgePartParam> fcstSideOrder(const std::vector<EdgePartParam>& points, Direction d)
{
    // Reversing and mirroring undoes itself, so the same call also turns side order back into edge
    // order: 0.2, 0.7 becomes 0.3, 0.8 and back again.
    std::vector<EdgePartParam> out = points;
    if (d == DirAgainst) {
        std::reverse(out.begin(), out.end());
        for (EdgePartParam& p : out) p.param = 1 - p.param;
    }
    return out;
}

const std::vector<EdgePartParam>* fcstPointsOf(const EdgePartParams& points, int edge)
{
    const auto found = points.find(edge);
    return found == points.end() ? nullptr : &found->second;
}

// The state of one processCollapse call.
struct FcstMatch {
    const VirtCollapseFacTopoCC& cc;
    Geom3Virtual& geom;
    EdgePartParams& points;
    FcstStations stations;
    // Per side, the station id of each vertex in its chain.
    std::vector<std::vector<int>> sideStations;
    // Per side, the vertices attached to the points recorded on its edges before this call placed
    // anything.
    std::vector<std::set<int>> known;
    // Per side and edge, the station ids of the recorded points in side order.
    std::vector<std::map<int, std::vector<int>>> recordedStations;
    std::vector<int> rankOf;
    std::vector<double> positions;
    std::vector<StationVertices> ranked;

    FcstMatch(const VirtCollapseFacTopoCC& cc, Geom3Virtual& geom, EdgePartParams& points, std::size_t capacity)
        : cc(cc), geom(geom), points(points), stations(capacity, 1.75 * cc.relWidth),
          known(cc.edgeChains.size()), recordedStations(cc.edgeChains.size())
    {
    }

    void placeVertices(std::size_t c)
    {
        const std::vector<int>& vertices = cc.vertexChains[c];
        std::vector<int>& ids = sideStations[c];
        // The two ends have fixed stations, 0 and 1, so only the vertices between them are placed.
        ids.assign(vertices.size(), 1);
        ids.front() = 0;
        std::size_t from = 0;
        for (std::size_t i = 1; i + 1 < vertices.size(); ++i) {
            const int v = vertices[i];
            collapse_detail::require(cc.closed || known[c].count(v) == 0, __LINE__);
            const int before = ids[i - 1];
            // Keeping off the station of the vertex before stops two neighbours of one side from
            // merging, however close they are; a station made by another side may still be shared.
            ids[i] = stations.place(
                cc.arcPositions[c][i], from, [before](int prev) { return prev == before; },
                [](int, double) { return false; });
            fcstAdd(stations.verticesOf(ids[i]), v);
        }
    }

    // Needs placeVertices for the same side first, since it reads the stations of each edge's
    // ends.
    void placeRecorded(std::size_t c)
    {
        const DomAdj::EdgeChain& chain = cc.edgeChains[c];
        std::size_t from = 0;
        for (std::size_t j = 0; j < chain.size(); ++j) {
            const auto& [e, d] = chain[j];
            const std::vector<EdgePartParam>* recorded = fcstPointsOf(points, e);
            if (recorded == nullptr) continue;
            const std::vector<EdgePartParam> sided = fcstSideOrder(*recorded, d);
            // The edge's share of its side turns a fraction of the edge into a side position: an
            // edge that starts at 0.4 and covers a quarter of the side puts its midpoint at 0.4 +
            // 0.5 * 0.25 = 0.525.
            const double scale = geom.getEdgePolygon(e, false)->getArcLength() / cc.sideLengths[c];
            const int startId = sideStations[c][j], endId = sideStations[c][j + 1];
            std::vector<int> ids;
            for (std::size_t m = 0; m < sided.size(); ++m) {
                const double s = sided[m].param;
                const bool last = m + 1 == sided.size();
                const double step = last ? 0.0 : std::abs(sided[m + 1].param - s);
                const int before = m == 0 ? startId : ids.back();
                // A point may not join the station of the point before it or of the edge's end. It
                // also leaves the next station alone when the following point is no farther away
                // than that station.
                ids.push_back(stations.place(
                    s * scale + cc.arcPositions[c][j], from, [before](int prev) { return prev == before; },
                    [last, step, endId](int next, double dNext) { return (!last && step <= dNext) || next == endId; }));
                fcstAddAll(stations.verticesOf(ids.back()), sided[m].vertices);
            }
            // Two points of one edge on the same station could not be told apart by rank later, so
            // this ends the call.
            std::vector<int> sorted = ids;
            std::sort(sorted.begin(), sorted.end());
            if (std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end())
                throw vnbase::Exception(collapse_detail::source, __LINE__, "Internal_geometry_error");
            recordedStations[c][e] = std::move(ids);
        }
    }

    // Whether a station's vertices include one of the side's own or known vertices.
    bool skipped(std::size_t c, const std::set<int>& own, int r) const
    {
        // On an open side, a station that already holds one of the side's vertices gets no further
        // point there.
        if (cc.closed) return false;
        const StationVertices& set = ranked[static_cast<std::size_t>(r)];
        return std::any_of(set.begin(), set.end(),
                           [&](int v) { return own.count(v) != 0 || known[c].count(v) != 0; });
    }

    // The merged points of edge j in side order; true when one was added.
    bool addPoints(std::size_t c, const std::set<int>& own, std::size_t j)
    {
        const auto& [e, d] = cc.edgeChains[c][j];
        const int a = rankOf[static_cast<std::size_t>(sideStations[c][j])];
        const int b = rankOf[static_cast<std::size_t>(sideStations[c][j + 1])];
        collapse_detail::require(b > a, __LINE__);
        // Adjacent ranks mean that no station lies within the edge, so there is nothing to add.
        if (b == a + 1) return false;
        const std::vector<EdgePartParam>* recorded = fcstPointsOf(points, e);
        std::vector<EdgePartParam> sided;
        std::vector<int> recordedRanks;
        if (recorded != nullptr) {
            collapse_detail::require(static_cast<int>(recorded->size()) <= b - a - 1, __LINE__);
            // b - a - 1 stations lie strictly between the ends; with as many recorded points, each
            // station is already served.
            if (static_cast<int>(recorded->size()) == b - a - 1) return false;
            // Ids exist only for points present when placeRecorded ran. Points that this call has
            // since added to the same edge from elsewhere stop here, unless their count already
            // filled the gap above.
            const auto found = recordedStations[c].find(e);
            collapse_detail::require(found != recordedStations[c].end(), __LINE__);
            for (int id : found->second) recordedRanks.push_back(rankOf[static_cast<std::size_t>(id)]);
            sided = fcstSideOrder(*recorded, d);
        }
        std::vector<EdgePartParam> merged;
        std::size_t m = 0;
        bool added = false;
        const double span = positions[static_cast<std::size_t>(b)] - positions[static_cast<std::size_t>(a)];
        for (int r = a + 1; r < b; ++r) {
            // Recorded points keep their own parameter and vertices; only the stations between
            // them produce new points. Both lists ascend by rank, so one pass merges them.
            if (m < sided.size() && r == recordedRanks[m]) {
                merged.push_back(sided[m++]);
                continue;
            }
            collapse_detail::require(m == sided.size() || r < recordedRanks[m], __LINE__);
            if (skipped(c, own, r)) continue;
            // Converts the side position back to a fraction of the edge: a station at 0.3 on an
            // edge from 0.2 to 0.6 gives 0.1 / 0.4 = 0.25.
            const double f = (positions[static_cast<std::size_t>(r)] - positions[static_cast<std::size_t>(a)]) / span;
            merged.push_back({f, ranked[static_cast<std::size_t>(r)]});
            added = true;
        }
        collapse_detail::require(m == sided.size(), __LINE__);
        if (!added) return false;
        // Replaces the entry that recorded points into, so that pointer must not be read from here
        // on.
        points[e] = fcstSideOrder(merged, d);
        return true;
    }
};

std::size_t fcstCapacity(const VirtCollapseFacTopoCC& cc, const EdgePartParams& points)
{
    // An upper bound: two end stations, plus one for each inner vertex and each recorded point.
    // Two sides of four vertices with one recorded point give 2 + 2 + 2 + 1 = 7.
    std::size_t n = 2;
    for (std::size_t c = 0; c < cc.edgeChains.size(); ++c) {
        // The inner minimum keeps the unsigned subtraction from wrapping when a chain has fewer
        // than two vertices.
        n += cc.vertexChains[c].size() - std::min<std::size_t>(cc.vertexChains[c].size(), 2);
        for (const auto& entry : cc.edgeChains[c])
            if (const std::vector<EdgePartParam>* recorded = fcstPointsOf(points, entry.first)) n += recorded->size();
    }
    return n;
}

}  // namespace

bool VirtCollapseFacTopoCC::processCollapse(Geom3Virtual& geom, EdgePartParams& points) const
{
    FcstMatch match(*this, geom, points, fcstCapacity(*this, points));
    match.sideStations.resize(edgeChains.size());
    // This must be complete before the first placement, because placeVertices checks its vertices
    // against these sets.
    for (std::size_t c = 0; c < edgeChains.size(); ++c)
        for (const auto& entry : edgeChains[c])
            if (const std::vector<EdgePartParam>* recorded = fcstPointsOf(points, entry.first))
                for (const EdgePartParam& p : *recorded) match.known[c].insert(p.vertices.begin(), p.vertices.end());
    for (std::size_t c = 0; c < edgeChains.size(); ++c) {
        match.placeVertices(c);
        match.placeRecorded(c);
    }
    match.stations.rank(match.rankOf, match.positions, match.ranked);
    bool added = false;
    for (std::size_t c = 0; c < edgeChains.size(); ++c) {
        const std::set<int> own(vertexChains[c].begin(), vertexChains[c].end());
        // The call stands left of the or, so it still runs for the remaining edges after one has
        // gained a point.
        for (std::size_t j = 0; j < edgeChains[c].size(); ++j) added = match.addPoints(c, own, j) || added;
    }
    return added;
}

}  // namespace vngeom
