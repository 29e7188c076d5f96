#include "renderfaceupdate.h"

#include "concomp.h"
#include "coordhashmap.h"
#include "exception.h"
#include "replacementfile.h"
#include "vnvec/tqboolvector.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <locale>
#include <ostream>
#include <tuple>

namespace {

constexpr const char* renderUpdateSource = "geom3virtual_render";

using TriEdge = std::pair<int, int>;

[[noreturn]] void renderUpdateFailure(int line, const char* key)
{
    throw vnbase::Exception(renderUpdateSource, line, key);
}

[[noreturn]] void renderUpdateAssertion(int line) { renderUpdateFailure(line, "TOLVEX_assertion_failure"); }

TriEdge ascendingPair(int a, int b) { return a < b ? TriEdge(a, b) : TriEdge(b, a); }

// The ends of edge k of a triangle: corners k and k + 1.
TriEdge edgeOf(const RenderTriUpdate& t, int k) { return {t.vtx[k], t.vtx[(k + 1) % 3]}; }

bool isKeptSegment(const RenderTriUpdate::Constrained& constrained, int a, int b)
{
    const bool* kept = constrained.find(a, b);
    return kept != nullptr && *kept;
}

// The corner of t that is neither end of e, -1 when e is not an edge of t.
int cornerOpposite(const RenderTriUpdate& t, const TriEdge& e)
{
    for (int k = 0; k < 3; ++k) {
        const TriEdge side = edgeOf(t, (k + 1) % 3);
        if (ascendingPair(side.first, side.second) == e) return k;
    }
    return -1;
}

vnvec::DVec3 normalisedSum(const vnvec::DVec3& a, const vnvec::DVec3& b, int line)
{
    const vnvec::DVec3 sum = a + b;
    const double length = sum.norm();
    if (length == 0) renderUpdateAssertion(line);
    return sum / length;
}

// Appends the midpoint of the local points a and b, without a source vertex; its index.
int appendMidpoint(RenderTriUpdate::Points& points, std::vector<int>& sourceOf, int a, int b, int line)
{
    const auto& [pa, na] = points[static_cast<std::size_t>(a)];
    const auto& [pb, nb] = points[static_cast<std::size_t>(b)];
    const std::pair<vnvec::DVec3, vnvec::DVec3> midpoint((pa + pb) / 2.0, normalisedSum(na, nb, line));
    points.push_back(midpoint);
    sourceOf.push_back(-1);
    return static_cast<int>(points.size()) - 1;
}

// Splits triangle j at the point q of its edge k: (a, b, c) with edge (a, b) becomes (a, q, c)
// here and (q, b, c) appended; normals and flags stay, the halves being coplanar with the whole.
void splitTriAt(std::vector<RenderTriUpdate>& tris, std::size_t j, int k, int q)
{
    RenderTriUpdate copy = tris[j];
    tris[j].setVtx((k + 1) % 3, q);
    copy.setVtx(k, q);
    tris.push_back(copy);
}

// Repeats passes that split every triangle at the first of its edges with a midpoint
// (midpointOf(j, a, b), -1 for none) until a pass splits nothing; onSplit(j) follows each split
// of triangle j. A pass starts at the first triangle the previous one split: those before it
// have no edge with a midpoint. Returns the number of triangles added.
template <typename MidpointOf, typename OnSplit>
std::size_t splitAtMidpoints(std::vector<RenderTriUpdate>& tris, MidpointOf midpointOf, OnSplit onSplit)
{
    const std::size_t before = tris.size();
    std::size_t restart = 0;
    for (bool split = true; split;) {
        split = false;
        std::size_t first = tris.size();
        for (std::size_t j = restart; j < tris.size(); ++j) {
            for (int k = 0; k < 3; ++k) {
                const TriEdge e = edgeOf(tris[j], k);
                const int q = midpointOf(j, e.first, e.second);
                if (q < 0) continue;
                splitTriAt(tris, j, k, q);
                onSplit(j);
                first = std::min(first, j);
                split = true;
                break;
            }
        }
        restart = first;
    }
    return tris.size() - before;
}

}  // namespace

RenderTriUpdate::RenderTriUpdate(int c0, int c1, int c2, const Points& points)
    : vtx{c0, c1, c2}, normal(), refNormal(), flipped{false, false, false}
{
    updateNormal(points);
    refNormal = normal;
}

RenderTriUpdate::RenderTriUpdate(int c0, int c1, int c2, const vnvec::DVec3& reference, const Points& points)
    : vtx{c0, c1, c2}, normal(), refNormal(reference), flipped{false, false, false}
{
    updateNormal(points);
}

bool RenderTriUpdate::updateNormal(const Points& points)
{
    const vnvec::DVec3& p0 = points[static_cast<std::size_t>(vtx[0])].first;
    const vnvec::DVec3 a = points[static_cast<std::size_t>(vtx[1])].first - p0;
    const vnvec::DVec3 b = points[static_cast<std::size_t>(vtx[2])].first - p0;
    const vnvec::DVec3 n = cross(a, b);
    const double n2 = n.norm2();
    if (n2 > 1e-14 * std::max(a.norm2(), b.norm2())) {
        const vnvec::DVec3 unit = n / std::sqrt(n2);
        const bool turned = dot(unit, normal) <= 0;
        normal = unit;
        return turned;
    }
    normal = vnvec::DVec3();
    return true;
}

void RenderTriUpdate::setVtx(int corner, int v, const Points& points)
{
    setVtx(corner, v);
    if (updateNormal(points)) flipped[static_cast<std::size_t>(corner)] = true;
}

bool RenderTriUpdate::addCornerEdges(int corner, const Constrained& constrained,
                                     std::set<std::pair<int, int>>& out) const
{
    // The corners of the two edges at each corner, in the order (0, 1) (0, 2) (1, 2).
    static constexpr int ends[3][2][2] = {{{0, 1}, {0, 2}}, {{0, 1}, {1, 2}}, {{0, 2}, {1, 2}}};
    bool grew = false;
    for (const auto& end : ends[corner]) {
        const int a = vtx[static_cast<std::size_t>(end[0])], b = vtx[static_cast<std::size_t>(end[1])];
        if (!isKeptSegment(constrained, a, b)) grew |= out.insert(ascendingPair(a, b)).second;
    }
    return grew;
}

bool RenderTriUpdate::addSwapEdges(const Constrained& constrained, std::set<std::pair<int, int>>& out) const
{
    bool grew = false;
    for (int corner = 0; corner < 3; ++corner)
        if (flipped[static_cast<std::size_t>(corner)]) grew |= addCornerEdges(corner, constrained, out);
    return grew;
}

bool RenderTriUpdate::addSwapEdges(const std::set<int>& mergeVertices, const std::vector<int>& sourceOf,
                                   const Constrained& constrained, std::set<std::pair<int, int>>& out) const
{
    bool grew = false;
    for (int corner = 0; corner < 3; ++corner)
        if (mergeVertices.count(sourceOf[static_cast<std::size_t>(vtx[static_cast<std::size_t>(corner)])]) != 0)
            grew |= addCornerEdges(corner, constrained, out);
    return grew;
}

RenderFaceUpdate::RenderFaceUpdate(const vngeom::VirtualTopo& topo_,
                                   const std::vector<std::pair<int, vngeom::Direction>>& faces_,
                                   const vndatacarrier::RenderDrawGeom3D& src_,
                                   const SortedIntPairHash<int>& curveSegments_, const std::set<int>& mergeVertices_,
                                   const std::map<int, int>& collapsedEdges_, const std::set<int>& faceEdges_,
                                   const std::vector<vnvec::SmallSet<std::pair<int, int>, 4>>& edgeFaces_,
                                   const std::vector<std::vector<int>>& curveVertexIds_,
                                   const std::vector<std::vector<int>>& sheetVertexIds_,
                                   const vnvec::TqBoolVector& usedFaces_, const std::map<int, int>& vertexMerge_,
                                   const std::map<int, int>& mergeOrigin_)
    : topo(topo_),
      faces(faces_),
      src(src_),
      mergeVertices(mergeVertices_),
      collapsedEdges(collapsedEdges_),
      faceEdges(faceEdges_),
      edgeFaces(edgeFaces_),
      curveVertexIds(curveVertexIds_),
      sheetVertexIds(sheetVertexIds_),
      usedFaces(usedFaces_),
      vertexMerge(vertexMerge_),
      mergeOrigin(mergeOrigin_),
      curveSegments(curveSegments_)
{
}

// ---------------------------------------------------------------------------------------------
// Common edge meshes

namespace {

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

// ---------------------------------------------------------------------------------------------
// Partition of refined segments

namespace {

// The local index of each source vertex inserted into the edge (o, m); the absent ones become
// local points with the normalised sum of the normals at o and m.
std::vector<int> localPointsOf(const vnvec::SmallSet<int, 2>& inserted, const std::vector<vnvec::DVec3>& sourceVertices,
                               int o, int m, RenderTriUpdate::Points& points, DirectLevelMap<int>& localOf,
                               std::vector<int>& sourceOf)
{
    std::vector<int> local;
    local.reserve(static_cast<std::size_t>(inserted.size()));
    for (int p : inserted) {
        if (!localOf.contains(p)) {
            const vnvec::DVec3 normal = normalisedSum(points[static_cast<std::size_t>(o)].second,
                                                      points[static_cast<std::size_t>(m)].second, __LINE__);
            localOf.insert(p, static_cast<int>(points.size()));
            points.emplace_back(sourceVertices[static_cast<std::size_t>(p)], normal);
            sourceOf.push_back(p);
        }
        local.push_back(localOf.lookup(p));
    }
    return local;
}

// Makes (a, b) a segment to keep; one already replaced by sub-segments is a failure.
void keepFanSegment(RenderTriUpdate::Constrained& constrained, int a, int b, int line)
{
    const std::pair<bool*, bool> entry = constrained.insert(a, b, true);
    if (!entry.second && !*entry.first) renderUpdateAssertion(line);
}

// The first edge of t whose source vertices form a refined segment, or none. An entry without
// inserted points refines nothing.
std::pair<int, RenderFaceUpdate::SegmentSplits::const_iterator> refinedEdgeOf(
    const RenderTriUpdate& t, const RenderFaceUpdate::SegmentSplits& splits, const std::vector<int>& sourceOf)
{
    for (int k = 0; k < 3; ++k) {
        const TriEdge e = edgeOf(t, k);
        const auto found = splits.find(ascendingPair(sourceOf[static_cast<std::size_t>(e.first)],
                                                     sourceOf[static_cast<std::size_t>(e.second)]));
        if (found != splits.end() && !found->second.second.empty()) return {k, found};
    }
    return {-1, splits.end()};
}

// Turns triangle i (o, m, x) with edge k = (o, m) into (o, p1, x), (p1, p2, x), ..., (pn, m, x)
// for the local points p1 .. pn, the first in place, the others appended; the new segments of
// the edge become constrained segments to keep.
void splitIntoFan(std::vector<RenderTriUpdate>& tris, std::size_t i, int k, const std::vector<int>& local,
                  const RenderTriUpdate::Points& points, RenderTriUpdate::Constrained& constrained)
{
    const RenderTriUpdate whole = tris[i];
    const auto [o, m] = edgeOf(whole, k);
    const int next = (k + 1) % 3;
    tris[i].setVtx(next, local.front(), points);
    keepFanSegment(constrained, o, local.front(), __LINE__);
    for (std::size_t p = 1; p < local.size(); ++p) {
        RenderTriUpdate piece = whole;
        piece.setVtx(k, local[p - 1], points);
        piece.setVtx(next, local[p], points);
        tris.push_back(piece);
        keepFanSegment(constrained, local[p - 1], local[p], __LINE__);
    }
    RenderTriUpdate last = whole;
    last.setVtx(k, local.back(), points);
    tris.push_back(last);
    keepFanSegment(constrained, local.back(), m, __LINE__);
}

}  // namespace

void RenderFaceUpdate::partitionMergedTriEdg(const SegmentSplits& splits,
                                             const std::vector<vnvec::DVec3>& sourceVertices, Points& points,
                                             DirectLevelMap<int>& localOf, std::vector<int>& sourceOf, Tris& tris,
                                             Constrained& constrained)
{
    if (splits.empty()) return;
    for (bool changed = true; changed;) {
        changed = false;
        const std::size_t visited = tris.size();
        for (std::size_t i = 0; i < visited; ++i) {
            const auto [k, split] = refinedEdgeOf(tris[i], splits, sourceOf);
            if (k < 0) continue;
            changed = true;
            const auto [o, m] = edgeOf(tris[i], k);
            const auto& [direction, inserted] = split->second;
            std::vector<int> local = localPointsOf(inserted, sourceVertices, o, m, points, localOf, sourceOf);
            const bool forward = sourceOf[static_cast<std::size_t>(o)] < sourceOf[static_cast<std::size_t>(m)];
            if ((forward ? direction : -direction) == vngeom::DirAgainst) std::reverse(local.begin(), local.end());
            if (bool* kept = constrained.find(o, m)) *kept = false;

            splitIntoFan(tris, i, k, local, points, constrained);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Bisection

void RenderFaceUpdate::bisectNonMfdTriEdg(const Collapsed& collapsed, const Constrained& constrained,
                                          Points& points, DirectLevelMap<int>&, std::vector<int>& sourceOf,
                                          Tris& tris, std::vector<int>& triFace)
{
    SortedIntPairHashMap<vnvec::SmallSet<int, 2>> facesOfEdge(static_cast<unsigned>(tris.size()), true);
    // (real face, larger end, smaller end) -> the face's midpoint on that edge.
    std::map<std::tuple<int, int, int>, int> midpoints;
    const auto faceEdgeKey = [&](std::size_t j, int a, int b) {
        return std::make_tuple(triFace[j], std::max(a, b), std::min(a, b));
    };
    for (std::size_t i = 0; i < tris.size(); ++i) {
        const int f = triFace[i];
        for (int k = 0; k < 3; ++k) {
            const auto [l, m] = edgeOf(tris[i], k);
            if (isKeptSegment(constrained, l, m) || collapsed.contains(l, m)) continue;
            vnvec::SmallSet<int, 2> first;
            first.push_back(f);
            const auto [faceList, isNew] = facesOfEdge.insert(l, m, first);
            if (isNew) continue;
            const int c = faceList->size();
            if (c < 1) renderUpdateAssertion(__LINE__);
            if (c > 1 && (*faceList)[c - 1] == f && (*faceList)[c - 2] == f)
                renderUpdateFailure(__LINE__, "Internal_geometry_error");
            faceList->push_back(f);
            if (c > 1 && midpoints.try_emplace(faceEdgeKey(i, l, m), static_cast<int>(points.size())).second)
                appendMidpoint(points, sourceOf, l, m, __LINE__);
        }
    }
    if (midpoints.empty()) return;
    const std::size_t added = splitAtMidpoints(
        tris,
        [&](std::size_t j, int a, int b) {
            const auto found = midpoints.find(faceEdgeKey(j, a, b));
            return found == midpoints.end() ? -1 : found->second;
        },
        [&](std::size_t j) { triFace.push_back(triFace[j]); });
    if (2 * midpoints.size() != added) renderUpdateAssertion(__LINE__);
}

void RenderFaceUpdate::bisectSpanningTriEdg(const Collapsed& collapsed, const Constrained& constrained,
                                            Points& points, DirectLevelMap<int>&, std::vector<int>& sourceOf,
                                            Tris& tris)
{
    if (tris.empty()) return;
    std::vector<TriEdge> segments(constrained.begin(), constrained.end());
    vnvec::TqBoolVector onCollapsed(static_cast<int>(points.size()));
    for (const TriEdge& s : collapsed) {
        segments.push_back(s);
        onCollapsed.set(s.first);
        onCollapsed.set(s.second);
    }
    std::vector<int> component;
    conComp(component, static_cast<int>(points.size()), segments, true);

    std::map<TriEdge, int> midpoints;
    for (const RenderTriUpdate& t : tris) {
        for (int k = 0; k < 3; ++k) {
            const auto [a, b] = edgeOf(t, k);
            const bool spans = component[static_cast<std::size_t>(a)] == component[static_cast<std::size_t>(b)] &&
                               onCollapsed.test(a) && onCollapsed.test(b) && !constrained.contains(a, b) &&
                               !collapsed.contains(a, b);
            if (spans && midpoints.try_emplace(ascendingPair(a, b), static_cast<int>(points.size())).second)
                appendMidpoint(points, sourceOf, a, b, __LINE__);
        }
    }
    if (midpoints.empty()) return;
    splitAtMidpoints(
        tris,
        [&](std::size_t, int a, int b) {
            const auto found = midpoints.find(ascendingPair(a, b));
            return found == midpoints.end() ? -1 : found->second;
        },
        [](std::size_t) {});
}

// ---------------------------------------------------------------------------------------------
// TriEdge swaps

namespace {

using SwapEdgeSet = std::set<TriEdge>;
// TriEdge -> (first triangle, second triangle or -1).
using EdgeTriangles = std::map<TriEdge, std::pair<int, int>>;

EdgeTriangles edgeTrianglesOf(const std::vector<RenderTriUpdate>& tris, const RenderTriUpdate::Constrained& constrained)
{
    EdgeTriangles edges;
    for (std::size_t t = 0; t < tris.size(); ++t) {
        for (int k = 0; k < 3; ++k) {
            const auto [a, b] = edgeOf(tris[t], k);
            if (isKeptSegment(constrained, a, b)) continue;
            const auto [entry, isNew] = edges.try_emplace(ascendingPair(a, b), static_cast<int>(t), -1);
            if (isNew) continue;
            if (entry->second.second != -1) renderUpdateFailure(__LINE__, "Internal_geometry_error");
            entry->second.second = static_cast<int>(t);
        }
    }
    return edges;
}

// The edge (a, b) now belongs to triangle to instead of from.
void moveSwapEdge(EdgeTriangles& edges, int a, int b, int from, int to, int line)
{
    const auto entry = edges.find(ascendingPair(a, b));
    if (entry == edges.end()) return;
    if (entry->second.first == from)
        entry->second.first = to;
    else if (entry->second.second == from)
        entry->second.second = to;
    else
        renderUpdateFailure(line, "Internal_geometry_error");
}

// The passes of the swap, over the triangle list and its edge triangles.
class EdgeSwapper {
public:
    EdgeSwapper(const std::set<int>& mergeVertices, const RenderTriUpdate::Constrained& constrained,
                const RenderTriUpdate::Points& points, const std::vector<int>& sourceOf,
                std::vector<RenderTriUpdate>& tris)
        : mergeVertices_(mergeVertices),
          constrained_(constrained),
          points_(points),
          sourceOf_(sourceOf),
          tris_(tris),
          edges_(edgeTrianglesOf(tris, constrained))
    {
    }

    void run(SwapEdgeSet candidates)
    {
        bool strict = true;
        for (bool changed = true; changed;) {
            goodSwap_ = !strict;
            next_.clear();
            changed = false;
            for (const TriEdge& e : candidates) changed |= examine(e, strict);
            candidates.swap(next_);
            strict = !strict || goodSwap_;
        }
    }

private:
    // One candidate: true when it flipped or, in strict mode, was left for a relaxed pass.
    bool examine(const TriEdge& e, bool strict)
    {
        const auto entry = edges_.find(e);
        if (entry == edges_.end() || entry->second.second == -1 || swapped_.count(e) != 0) return false;
        const int ia = entry->second.first, ib = entry->second.second;
        const RenderTriUpdate& a = tris_[static_cast<std::size_t>(ia)];
        const RenderTriUpdate& b = tris_[static_cast<std::size_t>(ib)];
        if (dot(a.refNormal, b.refNormal) <= 0) return false;
        const vnvec::DVec3 n = normalisedSum(a.refNormal, b.refNormal, __LINE__);
        const bool aGood = dot(a.normal, n) > 0, bGood = dot(b.normal, n) > 0;
        if (aGood && bGood) return false;
        next_.insert(e);
        if (!aGood && !bGood) return false;
        const int j = cornerOpposite(a, e);
        if (j < 0) renderUpdateAssertion(__LINE__);
        const int k = cornerOpposite(b, e);
        if (k < 0) renderUpdateAssertion(__LINE__);
        const int aj = a.vtx[static_cast<std::size_t>(j)], bk = b.vtx[static_cast<std::size_t>(k)];
        const RenderTriUpdate newA(aj, a.vtx[static_cast<std::size_t>((j + 1) % 3)], bk, n, points_);
        const RenderTriUpdate newB(bk, b.vtx[static_cast<std::size_t>((k + 1) % 3)], aj, n, points_);
        const bool okA = dot(newA.normal, n) > 0, okB = dot(newB.normal, n) > 0;
        if (!okA && !okB) return false;
        const TriEdge diagonal = ascendingPair(aj, bk);
        if (edges_.count(diagonal) != 0) return false;
        if (strict) {
            if (!(okA && okB)) return true;
            goodSwap_ = true;
        } else if (!okA || !okB) {
            if (!(okA ? newB : newA).addSwapEdges(mergeVertices_, sourceOf_, constrained_, next_)) return false;
            goodSwap_ = false;
        }
        flip(e, ia, ib, newA, newB, diagonal);
        return true;
    }

    void flip(const TriEdge& e, int ia, int ib, const RenderTriUpdate& newA, const RenderTriUpdate& newB,
              const TriEdge& diagonal)
    {
        next_.erase(e);
        tris_[static_cast<std::size_t>(ia)] = newA;
        tris_[static_cast<std::size_t>(ib)] = newB;
        edges_.erase(e);
        edges_.emplace(diagonal, std::pair(ia, ib));
        swapped_.insert(diagonal);
        moveSwapEdge(edges_, newA.vtx[1], newA.vtx[2], ib, ia, __LINE__);
        moveSwapEdge(edges_, newB.vtx[1], newB.vtx[2], ia, ib, __LINE__);
    }

    const std::set<int>& mergeVertices_;
    const RenderTriUpdate::Constrained& constrained_;
    const RenderTriUpdate::Points& points_;
    const std::vector<int>& sourceOf_;
    std::vector<RenderTriUpdate>& tris_;
    EdgeTriangles edges_;
    SwapEdgeSet swapped_;
    SwapEdgeSet next_;
    bool goodSwap_ = false;
};

}  // namespace

void RenderFaceUpdate::swapTriEdg(const std::set<int>& mergeVertices, const Constrained& constrained,
                                  const Points& points, const std::vector<int>& sourceOf, Tris& tris)
{
    SwapEdgeSet candidates;
    for (const RenderTriUpdate& t : tris) t.addSwapEdges(constrained, candidates);
    if (candidates.empty()) return;
    EdgeSwapper(mergeVertices, constrained, points, sourceOf, tris).run(std::move(candidates));
}

// ---------------------------------------------------------------------------------------------
// Debug dump

void RenderFaceUpdate::saveToTextFile(const Points& points, const Tris& tris, const std::string& fileName,
                                      const std::string& title)
{
    serial_detail::ReplacementFile file(fileName);
    if (!file.isOpen()) return;
    std::ostream& out = file.stream();
    out.imbue(std::locale::classic());
    out.precision(7);
    out << "# Debug dump. " << title << "\n"
        << "# Major & minor version\n0 1 \n1 # number of tags\n# Tags\n5 mesh1 \n1 # number of types\n# Types\n"
           "3 obj \n\n# --------- Object 0 ----------\n\n0 0 1 \n4 Mesh # class\n4 # version\n3 # sdim\n"
        << points.size() << " # number of mesh vertices\n"
        << "0 # lowest mesh vertex index\n\n# Mesh vertex coordinates\n";
    for (const auto& [position, normal] : points)
        out << position.x() << " " << position.y() << " " << position.z() << "\n";
    out << "\n1 # number of element types\n\n# Type #0\n\n3 tri # type name\n\n\n3 # number of vertices per element\n"
        << tris.size() << " # number of elements\n"
        << "# Elements\n";
    for (const RenderTriUpdate& t : tris) out << t.vtx[0] << " " << t.vtx[1] << " " << t.vtx[2] << "\n";
    out << "\n0 # number of geometric entity indices\n";
    if (file.finish()) file.replaceTarget();
}
