#include "tqgeom/renderfaceupdate.h"

#include "rendertriedges.h"
#include "renderupdatefailure.h"
#include "tqutil/coordhashmap.h"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <tuple>

namespace {

using faceretri::ascendingPair;

// A point of a polyline at its relative arc length.
struct ArcRecord {
    double t;
    int point;
    int polyline;
};

struct ArcRecords {
    std::vector<ArcRecord> records;
    std::vector<double> referenceT;
    // The shortest segment of positive length and the longest polyline.
    double shortest = std::numeric_limits<double>::infinity();
    double longest = 0;
};

// The records of the interior points of every polyline and of both ends of the reference.
ArcRecords arcRecordsOf(const std::vector<std::vector<vnvec::DVec3>>& polylines)
{
    ArcRecords out;
    for (std::size_t p = 0; p < polylines.size(); ++p) {
        const std::vector<vnvec::DVec3>& line = polylines[p];
        if (line.size() < 2) renderUpdateAssertion(__LINE__);
        std::vector<double> length(line.size(), 0.0);
        for (std::size_t j = 1; j < line.size(); ++j) {
            const double segment = (line[j] - line[j - 1]).norm();
            if (segment > 0) out.shortest = std::min(out.shortest, segment);
            length[j] = length[j - 1] + segment;
        }
        const double total = length.back();
        out.longest = std::max(out.longest, total);
        const std::size_t first = p == 0 ? 0 : 1, last = p == 0 ? line.size() : line.size() - 1;
        for (std::size_t j = first; j < last; ++j)
            out.records.push_back({length[j] / total, static_cast<int>(j), static_cast<int>(p)});
        if (p == 0)
            for (std::size_t j = 0; j < line.size(); ++j) out.referenceT.push_back(length[j] / total);
    }
    if (!(out.longest > 0)) renderUpdateAssertion(__LINE__);
    return out;
}

// The sorted index of the record that leads each record's group: reference records lead their
// own, another record joins the record whose parameter it meets in the map.
std::vector<std::size_t> groupLeaders(const ArcRecords& arcs)
{
    const std::vector<ArcRecord>& records = arcs.records;
    CoordHashMap map(1, 1.0, static_cast<unsigned>(records.size()), false, 0.2 * arcs.shortest / arcs.longest, 0.1);
    std::vector<std::size_t> leader(records.size());
    for (int reference = 1; reference >= 0; --reference) {
        for (std::size_t r = 0; r < records.size(); ++r) {
            if ((records[r].polyline == 0) != (reference == 1)) continue;
            const std::pair<int*, bool> found = map.insert(&records[r].t, static_cast<int>(r), true);
            leader[r] = reference == 1 || found.second ? r : static_cast<std::size_t>(*found.first);
        }
    }
    return leader;
}

// Builds the common points from the sorted records and their group leaders.
class CommonMeshBuilder {
public:
    CommonMeshBuilder(const std::vector<std::vector<vnvec::DVec3>>& polylines, const ArcRecords& arcs,
                      RenderFaceUpdate::Placement& placement, std::vector<vnvec::DVec3>& common)
        : polylines_(polylines), arcs_(arcs), placement_(placement), common_(common), next_(polylines.size(), 1)
    {
    }

    void endPoint(bool last)
    {
        std::vector<std::pair<int, int>> at;
        for (const std::vector<vnvec::DVec3>& line : polylines_) {
            const int a = last ? static_cast<int>(line.size()) - 1 : 0;
            at.emplace_back(a, a);
        }
        common_.push_back(last ? polylines_[0].back() : polylines_[0].front());
        placement_.push_back(std::move(at));
    }

    // The common point of the group that record r leads; members lists the group's records.
    void groupPoint(std::size_t r, const std::vector<std::size_t>& members)
    {
        const ArcRecord& lead = arcs_.records[r];
        std::vector<std::pair<int, int>> at(polylines_.size());
        const std::vector<vnvec::DVec3>& reference = polylines_[0];
        if (lead.polyline == 0) {
            common_.push_back(reference[static_cast<std::size_t>(lead.point)]);
        } else {
            const int c = next_[0];
            const double t0 = arcs_.referenceT[static_cast<std::size_t>(c - 1)];
            const double t1 = arcs_.referenceT[static_cast<std::size_t>(c)];
            common_.push_back(reference[static_cast<std::size_t>(c - 1)] * ((t1 - lead.t) / (t1 - t0)) +
                              reference[static_cast<std::size_t>(c)] * ((lead.t - t0) / (t1 - t0)));
            at[0] = {c - 1, c};
        }
        at[static_cast<std::size_t>(lead.polyline)] = {lead.point, lead.point};
        ++next_[static_cast<std::size_t>(lead.polyline)];
        for (std::size_t q = 1; q < polylines_.size(); ++q)
            if (static_cast<int>(q) != lead.polyline) at[q] = placeOn(q, members);
        placement_.push_back(std::move(at));
    }

private:
    // The placement on polyline q: the point of a member of q (and q's counter advances), else
    // the segment ahead of q's counter.
    std::pair<int, int> placeOn(std::size_t q, const std::vector<std::size_t>& members)
    {
        for (std::size_t m : members) {
            const ArcRecord& member = arcs_.records[m];
            if (member.polyline == static_cast<int>(q)) {
                ++next_[q];
                return {member.point, member.point};
            }
        }
        return {next_[q] - 1, next_[q]};
    }

    const std::vector<std::vector<vnvec::DVec3>>& polylines_;
    const ArcRecords& arcs_;
    RenderFaceUpdate::Placement& placement_;
    std::vector<vnvec::DVec3>& common_;
    std::vector<int> next_;
};

}  // namespace

void RenderFaceUpdate::getCommonEdgeMesh(const std::vector<std::vector<vnvec::DVec3>>& polylines,
                                         Placement& placement, std::vector<vnvec::DVec3>& common)
{
    if (polylines.empty()) renderUpdateAssertion(__LINE__);
    ArcRecords arcs = arcRecordsOf(polylines);
    std::stable_sort(arcs.records.begin(), arcs.records.end(), [](const ArcRecord& a, const ArcRecord& b) {
        return std::tie(a.t, a.point, a.polyline) < std::tie(b.t, b.point, b.polyline);
    });
    const std::vector<std::size_t> leader = groupLeaders(arcs);
    std::vector<std::vector<std::size_t>> members(arcs.records.size());
    for (std::size_t r = 0; r < leader.size(); ++r)
        if (leader[r] != r) members[leader[r]].push_back(r);

    CommonMeshBuilder builder(polylines, arcs, placement, common);
    builder.endPoint(false);
    for (std::size_t r = 1; r + 1 < arcs.records.size(); ++r)
        if (leader[r] == r) builder.groupPoint(r, members[r]);
    builder.endPoint(true);
}

namespace {

const std::vector<int>& curveIdsOf(const std::vector<std::vector<int>>& curveVertexIds, int edge)
{
    if (edge < 0 || static_cast<std::size_t>(edge) >= curveVertexIds.size()) renderUpdateAssertion(__LINE__);
    return curveVertexIds[static_cast<std::size_t>(edge)];
}

// The coordinates of a curve's source vertices, read backwards when reversed.
std::vector<vnvec::DVec3> polylineOf(const std::vector<int>& ids, const std::vector<vnvec::DVec3>& sourceVertices,
                                     bool reversed)
{
    std::vector<vnvec::DVec3> line;
    line.reserve(ids.size());
    for (int id : ids) {
        if (id < 0 || static_cast<std::size_t>(id) >= sourceVertices.size()) renderUpdateAssertion(__LINE__);
        line.push_back(sourceVertices[static_cast<std::size_t>(id)]);
    }
    if (reversed) std::reverse(line.begin(), line.end());
    return line;
}

// Records the source vertex inserted into the curve segment from u to v.
void addSegmentSplit(RenderFaceUpdate::SegmentSplits& splits, int u, int v, int inserted)
{
    const vngeom::Direction direction = u < v ? vngeom::DirAlong : vngeom::DirAgainst;
    auto entry = splits.try_emplace(ascendingPair(u, v), direction, vnvec::SmallSet<int, 2>()).first;
    entry->second.second.push_back(inserted);
}

// The merge vertex w placed at (a, b) on the kept curve: stands for kept point a, or for a copy
// of itself that refines the kept segment from a to b.
void mapOnKeptCurve(const std::vector<int>& keptIds, std::pair<int, int> at, int w,
                    std::vector<vnvec::DVec3>& sourceVertices, std::map<int, int>& keptMerge,
                    RenderFaceUpdate::SegmentSplits& splits)
{
    const auto [a, b] = at;
    if (a == b) {
        keptMerge.emplace(keptIds[static_cast<std::size_t>(a)], w);
        return;
    }
    const int copy = static_cast<int>(sourceVertices.size());
    sourceVertices.push_back(sourceVertices[static_cast<std::size_t>(w)]);
    keptMerge.emplace(copy, w);
    addSegmentSplit(splits, keptIds[static_cast<std::size_t>(a)], keptIds[static_cast<std::size_t>(b)], copy);
}

// The merge vertex w placed at (a, b) on a merged curve, indices read in the kept curve's
// direction: replaces the curve's point a, or refines its segment from a to b.
void mapOnMergedCurve(const std::vector<int>& ids, bool along, std::pair<int, int> at, int w,
                      std::map<int, int>& vertexMerge, RenderFaceUpdate::SegmentSplits& splits)
{
    const int m = static_cast<int>(ids.size());
    const auto own = [&](int k) { return ids[static_cast<std::size_t>(along ? k : m - 1 - k)]; };
    if (at.first == at.second)
        vertexMerge.emplace(own(at.first), w);
    else
        addSegmentSplit(splits, own(at.first), own(at.second), w);
}

}  // namespace

void RenderFaceUpdate::mergeEdgeMesh(int keptEdge, const std::vector<std::pair<int, vngeom::Direction>>& mergedEdges,
                                     const std::vector<std::vector<int>>& curveVertexIds,
                                     std::vector<vnvec::DVec3>& sourceVertices, std::map<int, int>& vertexMerge,
                                     std::map<int, int>& keptMerge, std::set<int>& mergeVertices,
                                     SegmentSplits& splits)
{
    if (mergedEdges.empty()) return;
    const std::vector<int>& keptIds = curveIdsOf(curveVertexIds, keptEdge);
    std::vector<std::vector<vnvec::DVec3>> polylines{polylineOf(keptIds, sourceVertices, false)};
    for (const auto& [edge, direction] : mergedEdges)
        polylines.push_back(
            polylineOf(curveIdsOf(curveVertexIds, edge), sourceVertices, direction == vngeom::DirAgainst));
    Placement placement;
    std::vector<vnvec::DVec3> common;
    getCommonEdgeMesh(polylines, placement, common);

    const int first = static_cast<int>(sourceVertices.size()) - 1;
    for (std::size_t c = 1; c + 1 < common.size(); ++c) {
        sourceVertices.push_back(common[c]);
        mergeVertices.insert(first + static_cast<int>(c));
    }
    for (std::size_t c = 1; c + 1 < common.size(); ++c) {
        const int w = first + static_cast<int>(c);
        mapOnKeptCurve(keptIds, placement[c][0], w, sourceVertices, keptMerge, splits);
        for (std::size_t i = 0; i < mergedEdges.size(); ++i)
            mapOnMergedCurve(curveIdsOf(curveVertexIds, mergedEdges[i].first),
                             mergedEdges[i].second == vngeom::DirAlong, placement[c][i + 1], w, vertexMerge, splits);
    }
}
