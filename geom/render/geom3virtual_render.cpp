/*
 * Updates the triangles of rendered faces when curves are merged and segments collapse to points.
 * It gives merged curves common points, splits triangles along refined segments, drops the
 * triangles enclosed by collapsed chains or loops, moves remaining corners onto the merge points
 * and flips edges of triangles that turned over. The steps work on parallel arrays: sourceOf and
 * the incidence lists run with points, the keep bits with tris, so code that appends to one must
 * extend its partners. Triangles are dropped by clearing their keep bit, which leaves triangle
 * indices valid. Broken invariants go to renderUpdateAssertion or renderUpdateFailure.
 */
#include "renderfaceupdate.h"

#include "concomp.h"
#include "coordhashmap.h"
#include "exception.h"
#include "renderupdatefailure.h"
#include "replacementfile.h"
#include "vnvec/tqboolvector.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <deque>
#include <limits>
#include <locale>
#include <optional>
#include <ostream>
#include <tuple>

namespace {

using TriEdge = std::pair<int, int>;

// The key of an undirected edge. Two neighbours run their shared edge in opposite directions, as
// (5, 2) and (2, 5), and both become (2, 5), so they meet at one entry of a map or set.
TriEdge ascendingPair(int a, int b) { return a < b ? TriEdge(a, b) : TriEdge(b, a); }

// The ends of edge k of a triangle: corners k and k + 1.
TriEdge edgeOf(const RenderTriUpdate& t, int k) { return {t.vtx[k], t.vtx[(k + 1) % 3]}; }

// The table has three states: absent, true and false. False marks a segment that was kept once but
// has since been replaced by sub-segments or carried to another point, and it counts as not kept,
// just like an absent one.
bool isKeptSegment(const RenderTriUpdate::Constrained& constrained, int a, int b)
{
    const bool* kept = constrained.find(a, b);
    return kept != nullptr && *kept;
}

// The corner of t that is neither end of e, -1 when e is not an edge of t.
int cornerOpposite(const RenderTriUpdate& t, const TriEdge& e)
{
    for (int k = 0; k < 3; ++k) {
        // The side facing corner k starts at corner k + 1: in (4, 7, 9) corner 0 faces (7, 9).
        // Only this side is put in ascending order, so e must arrive ascending or nothing matches.
        const TriEdge side = edgeOf(t, (k + 1) % 3);
        if (ascendingPair(side.first, side.second) == e) return k;
    }
    return -1;
}

// The unit vector halfway between two unit normals. Opposite normals add up to zero and have no
// direction between them, which is reported with the caller's line.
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
    // Built as a separate value before the push_back, which may reallocate points and leave the
    // references pa, na, pb and nb dangling.
    const std::pair<vnvec::DVec3, vnvec::DVec3> midpoint((pa + pb) / 2.0, normalisedSum(na, nb, line));
    points.push_back(midpoint);
    // Grows together with points so that both share one index; -1 marks a point that no source
    // vertex stands behind.
    sourceOf.push_back(-1);
    return static_cast<int>(points.size()) - 1;
}

// Splits triangle j at the point q of its edge k: (a, b, c) with edge (a, b) becomes (a, q, c)
// here and (q, b, c) appended; normals and flags stay, the halves being coplanar with the whole.
void splitTriAt(std::vector<RenderTriUpdate>& tris, std::size_t j, int k, int q)
{
    // Taken by value before the original changes. With (1, 2, 3), k = 0 and q = 9, the original
    // becomes (1, 9, 3) and the copy (9, 2, 3), both in the old orientation.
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
        // The size is read anew on each step, so halves appended during this pass are visited in
        // it too; a half can still hold another edge with a midpoint.
        for (std::size_t j = restart; j < tris.size(); ++j) {
            for (int k = 0; k < 3; ++k) {
                const TriEdge e = edgeOf(tris[j], k);
                const int q = midpointOf(j, e.first, e.second);
                if (q < 0) continue;
                splitTriAt(tris, j, k, q);
                onSplit(j);
                first = std::min(first, j);
                split = true;
                // The corners of triangle j have just changed, so the loop over its old edges ends
                // here. Its remaining edges are looked at in the next pass, which starts no later
                // than j.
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
    // normal is still zero here, so the returned flag says nothing about a turn and is ignored.
    // The reference becomes the triangle's own first normal; for a degenerate triangle it is zero,
    // and the edge swap then skips its edges because the dot product of the references is 0.
    updateNormal(points);
    refNormal = normal;
}

RenderTriUpdate::RenderTriUpdate(int c0, int c1, int c2, const vnvec::DVec3& reference, const Points& points)
    : vtx{c0, c1, c2}, normal(), refNormal(reference), flipped{false, false, false}
{
    // The reference comes from the caller and is not touched by updateNormal, so normal may point
    // against it. The edge swap tests exactly that on the triangles it is about to create.
    updateNormal(points);
}

// Recomputes the normal from the corner positions and returns true when the triangle turned by 90
// degrees or more from its previous normal, or is degenerate. A degenerate triangle gets a zero
// normal, whose dot product with anything is 0, so the tests for a good triangle, which ask for
// more than 0, fail for it.
bool RenderTriUpdate::updateNormal(const Points& points)
{
    const vnvec::DVec3& p0 = points[static_cast<std::size_t>(vtx[0])].first;
    const vnvec::DVec3 a = points[static_cast<std::size_t>(vtx[1])].first - p0;
    const vnvec::DVec3 b = points[static_cast<std::size_t>(vtx[2])].first - p0;
    const vnvec::DVec3 n = cross(a, b);
    const double n2 = n.norm2();
    if (n2 > 1e-14 * std::max(a.norm2(), b.norm2())) {
        const vnvec::DVec3 unit = n / std::sqrt(n2);
        // Has to be compared before normal is overwritten. A previous normal of zero gives 0 and
        // counts as turned.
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
    // The flag stays set once a move of this corner has turned the triangle; a later move that
    // turns nothing does not clear it. addSwapEdges uses the flags to find where flips should
    // start.
    if (updateNormal(points)) flipped[static_cast<std::size_t>(corner)] = true;
}

bool RenderTriUpdate::addCornerEdges(int corner, const Constrained& constrained,
                                     std::set<std::pair<int, int>>& out) const
{
    // The corners of the two edges at each corner, in the order (0, 1) (0, 2) (1, 2).
    static constexpr int ends[3][2][2] = {{{0, 1}, {0, 2}}, {{0, 1}, {1, 2}}, {{0, 2}, {1, 2}}};
    // Tells whether out really gained an edge, not merely whether edges were offered. The relaxed
    // swap pass depends on this to see if a flip brings anything new. For corner 1 of (4, 7, 9)
    // the offered edges are (4, 7) and (7, 9).
    bool grew = false;
    for (const auto& end : ends[corner]) {
        const int a = vtx[static_cast<std::size_t>(end[0])], b = vtx[static_cast<std::size_t>(end[1])];
        if (!isKeptSegment(constrained, a, b)) grew |= out.insert(ascendingPair(a, b)).second;
    }
    return grew;
}

bool RenderTriUpdate::addSwapEdges(const Constrained& constrained, std::set<std::pair<int, int>>& out) const
{
    // Offers the edges at the corners whose move turned the triangle, leaving out segments to
    // keep. A triangle without a set flag adds nothing.
    bool grew = false;
    for (int corner = 0; corner < 3; ++corner)
        if (flipped[static_cast<std::size_t>(corner)]) grew |= addCornerEdges(corner, constrained, out);
    return grew;
}

bool RenderTriUpdate::addSwapEdges(const std::set<int>& mergeVertices, const std::vector<int>& sourceOf,
                                   const Constrained& constrained, std::set<std::pair<int, int>>& out) const
{
    // Selects corners by their source vertex instead of by the flipped flags, because triangles
    // made by a flip start with all flags false and would offer nothing through the other
    // overload.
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
    // Runs from 0 at the start to 1 at the end of its own polyline, so that points of polylines
    // with different lengths can be compared.
    double t;
    int point;
    int polyline;
};

struct ArcRecords {
    std::vector<ArcRecord> records;
    // The parameters of all points of polyline 0, both ends included, indexed like its points;
    // groupPoint interpolates between neighbouring entries.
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
            // Zero segments from repeated points are left out, as they would bring the distance
            // used in groupLeaders down to zero.
            if (segment > 0) out.shortest = std::min(out.shortest, segment);
            // The running length from the start. Points at distances 0, 1 and 4 along the line get
            // lengths 0, 1 and 4 and, divided by the total of 4, the parameters 0, 0.25 and 1.
            length[j] = length[j - 1] + segment;
        }
        const double total = length.back();
        out.longest = std::max(out.longest, total);
        // The first polyline is the reference and gives all its points. The others give interior
        // points only, since their ends are covered by the common end points.
        const std::size_t first = p == 0 ? 0 : 1, last = p == 0 ? line.size() : line.size() - 1;
        for (std::size_t j = first; j < last; ++j)
            out.records.push_back({length[j] / total, static_cast<int>(j), static_cast<int>(p)});
        if (p == 0)
            for (std::size_t j = 0; j < line.size(); ++j) out.referenceT.push_back(length[j] / total);
    }
    // groupLeaders divides by longest, so a set of polylines without any extent cannot be handled.
    if (!(out.longest > 0)) renderUpdateAssertion(__LINE__);
    return out;
}

// The sorted index of the record that leads each record's group: reference records lead their
// own, another record joins the record whose parameter it meets in the map.
std::vector<std::size_t> groupLeaders(const ArcRecords& arcs)
{
    const std::vector<ArcRecord>& records = arcs.records;
    // The value 0.2 * shortest / longest is in units of the parameter. With shortest 1 and longest
    // 10 it is 0.02, while a segment of positive length spans at least 1 / 10 = 0.1, so it stays
    // well below the step between two distinct neighbours on one polyline.
    CoordHashMap map(1, 1.0, static_cast<unsigned>(records.size()), false, 0.2 * arcs.shortest / arcs.longest, 0.1);
    std::vector<std::size_t> leader(records.size());
    // Reference records go into the map in a first round, so that in the second round a record
    // close to a reference point joins it instead of leading a group beside it.
    for (int reference = 1; reference >= 0; --reference) {
        for (std::size_t r = 0; r < records.size(); ++r) {
            if ((records[r].polyline == 0) != (reference == 1)) continue;
            const std::pair<int*, bool> found = map.insert(&records[r].t, static_cast<int>(r), true);
            // A reference record leads itself even when the map already holds its parameter, so no
            // reference point is lost. The map stores the index of the leading record as its
            // value.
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
        // The end position is read from the reference alone. The other polylines are placed at
        // their own first or last point, so their ends are taken to stand for the same point.
        common_.push_back(last ? polylines_[0].back() : polylines_[0].front());
        placement_.push_back(std::move(at));
    }

    // The common point of the group that record r leads; members lists the group's records.
    void groupPoint(std::size_t r, const std::vector<std::size_t>& members)
    {
        // Groups must arrive in ascending parameter order, because the counters in next_ only move
        // forward and name the segment that holds the current parameter.
        const ArcRecord& lead = arcs_.records[r];
        std::vector<std::pair<int, int>> at(polylines_.size());
        const std::vector<vnvec::DVec3>& reference = polylines_[0];
        if (lead.polyline == 0) {
            common_.push_back(reference[static_cast<std::size_t>(lead.point)]);
        } else {
            const int c = next_[0];
            const double t0 = arcs_.referenceT[static_cast<std::size_t>(c - 1)];
            const double t1 = arcs_.referenceT[static_cast<std::size_t>(c)];
            // Linear interpolation by parameter. With t0 = 0.2, t1 = 0.6 and lead.t = 0.3 the
            // weights are 0.3 / 0.4 = 0.75 for the nearer point c - 1 and 0.25 for point c.
            common_.push_back(reference[static_cast<std::size_t>(c - 1)] * ((t1 - lead.t) / (t1 - t0)) +
                              reference[static_cast<std::size_t>(c)] * ((lead.t - t0) / (t1 - t0)));
            at[0] = {c - 1, c};
        }
        at[static_cast<std::size_t>(lead.polyline)] = {lead.point, lead.point};
        // The leader's own point is now passed. placeOn advances the counters of the other
        // polylines that have a point in this group; a polyline without one keeps its counter, so
        // its segment ahead stays the same.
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
        // No point of q belongs to the group, so the common point falls inside the segment between
        // the last point passed and the next one. Unequal indices are what callers read as a
        // refinement of that segment.
        return {next_[q] - 1, next_[q]};
    }

    const std::vector<std::vector<vnvec::DVec3>>& polylines_;
    const ArcRecords& arcs_;
    RenderFaceUpdate::Placement& placement_;
    std::vector<vnvec::DVec3>& common_;
    // For each polyline the index of the first point not yet passed. It starts at 1 because
    // endPoint places point 0.
    std::vector<int> next_;
};

}  // namespace

void RenderFaceUpdate::getCommonEdgeMesh(const std::vector<std::vector<vnvec::DVec3>>& polylines,
                                         Placement& placement, std::vector<vnvec::DVec3>& common)
{
    if (polylines.empty()) renderUpdateAssertion(__LINE__);
    ArcRecords arcs = arcRecordsOf(polylines);
    // Ties in the parameter are broken by point and then by polyline, which makes the order, and
    // with it the choice of group leaders, independent of the order in which the records were
    // gathered.
    std::stable_sort(arcs.records.begin(), arcs.records.end(), [](const ArcRecord& a, const ArcRecord& b) {
        return std::tie(a.t, a.point, a.polyline) < std::tie(b.t, b.point, b.polyline);
    });
    const std::vector<std::size_t> leader = groupLeaders(arcs);
    std::vector<std::vector<std::size_t>> members(arcs.records.size());
    // The lists hold followers only; the leader of a group is passed to groupPoint separately.
    for (std::size_t r = 0; r < leader.size(); ++r)
        if (leader[r] != r) members[leader[r]].push_back(r);

    CommonMeshBuilder builder(polylines, arcs, placement, common);
    builder.endPoint(false);
    // The first and last records are left out because the two endPoint calls place the ends.
    // Followers are skipped here, as they are handled with their leader.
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
    // Turned round so that all polylines run the same way as the kept curve; otherwise equal
    // parameters would mean opposite places.
    if (reversed) std::reverse(line.begin(), line.end());
    return line;
}

// Records the source vertex inserted into the curve segment from u to v.
void addSegmentSplit(RenderFaceUpdate::SegmentSplits& splits, int u, int v, int inserted)
{
    // Notes whether the points are listed from the smaller vertex id to the larger. For u = 8, v =
    // 3 with 20 and then 21 inserted, the key is (3, 8) and the direction is against, so someone
    // going from 3 to 8 has to read 21, 20.
    const vngeom::Direction direction = u < v ? vngeom::DirAlong : vngeom::DirAgainst;
    // An entry that exists keeps its direction, so all points inserted into one segment have to be
    // added in the same sense.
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
    // The index the copy gets, read before the vector grows. The kept segment receives a vertex of
    // its own here, and keptMerge then maps it to w just as it maps the curve's existing points.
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
    // Placements count along the kept curve, while ids follow the merged curve. For a curve of 4
    // points that runs the other way, position 1 is ids[4 - 1 - 1] = ids[2].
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
    // The kept curve comes first and thereby serves as the reference polyline; its placement is
    // entry 0 and that of merged curve i is entry i + 1.
    std::vector<std::vector<vnvec::DVec3>> polylines{polylineOf(keptIds, sourceVertices, false)};
    for (const auto& [edge, direction] : mergedEdges)
        polylines.push_back(
            polylineOf(curveIdsOf(curveVertexIds, edge), sourceVertices, direction == vngeom::DirAgainst));
    Placement placement;
    std::vector<vnvec::DVec3> common;
    getCommonEdgeMesh(polylines, placement, common);

    // Chosen so that common point c becomes source vertex first + c for c from 1. With 10 source
    // vertices and 4 common points, first is 9 and the two interior points become 10 and 11. The
    // ends get no new vertex.
    const int first = static_cast<int>(sourceVertices.size()) - 1;
    // All merge vertices are appended before anything is mapped. mapOnKeptCurve appends copies to
    // the same vector, and in a single loop these would fall between the merge vertices and break
    // the numbering first + c.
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
        // A vertex inserted while the triangle on the other side of the edge was split is already
        // local. Using it again makes both fans share their points, so the mesh stays closed along
        // the edge.
        if (!localOf.contains(p)) {
            const vnvec::DVec3 normal = normalisedSum(points[static_cast<std::size_t>(o)].second,
                                                      points[static_cast<std::size_t>(m)].second, __LINE__);
            // The index is the size of points before the new point goes in; points and sourceOf
            // then grow by one each.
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
    // Meeting a segment that is already true is normal, since the triangle across the edge creates
    // the same sub-segments. False means the segment was itself refined earlier and must not come
    // back.
    if (!entry.second && !*entry.first) renderUpdateAssertion(line);
}

// The first edge of t whose source vertices form a refined segment, or none. An entry without
// inserted points refines nothing.
std::pair<int, RenderFaceUpdate::SegmentSplits::const_iterator> refinedEdgeOf(
    const RenderTriUpdate& t, const RenderFaceUpdate::SegmentSplits& splits, const std::vector<int>& sourceOf)
{
    for (int k = 0; k < 3; ++k) {
        const TriEdge e = edgeOf(t, k);
        // The splits are keyed by source vertices in ascending order, whereas the triangle holds
        // local indices, so both ends are translated first.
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
    // A copy, because the triangle in the list is changed in place first and the push_back calls
    // may move the whole list. Every further piece starts from these unchanged corners.
    const RenderTriUpdate whole = tris[i];
    const auto [o, m] = edgeOf(whole, k);
    const int next = (k + 1) % 3;
    // local must hold at least one point; refinedEdgeOf guarantees it by passing over entries
    // without inserted points. Two points p1 and p2 give the three triangles (o, p1, x), (p1, p2,
    // x) and (p2, m, x).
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
    // A triangle can have several refined edges, but one is split at a time. The pieces inherit
    // the other edges and are split in a later pass, until a pass finds nothing left.
    for (bool changed = true; changed;) {
        changed = false;
        // Fixes the range of this pass; the pieces appended meanwhile wait for the next one.
        const std::size_t visited = tris.size();
        for (std::size_t i = 0; i < visited; ++i) {
            const auto [k, split] = refinedEdgeOf(tris[i], splits, sourceOf);
            if (k < 0) continue;
            changed = true;
            const auto [o, m] = edgeOf(tris[i], k);
            const auto& [direction, inserted] = split->second;
            std::vector<int> local = localPointsOf(inserted, sourceVertices, o, m, points, localOf, sourceOf);
            const bool forward = sourceOf[static_cast<std::size_t>(o)] < sourceOf[static_cast<std::size_t>(m)];
            // Brings the points into the order from o to m. The stored direction applies to a walk
            // from the smaller source id to the larger, so it is negated when this edge runs the
            // other way. A wrong order would make the fan fold over itself.
            if ((forward ? direction : -direction) == vngeom::DirAgainst) std::reverse(local.begin(), local.end());
            // The whole segment no longer exists, so its flag becomes false while the entry
            // remains. keepFanSegment relies on finding that false value.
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
    // The face is part of the key because faces that share an edge each get their own midpoint,
    // which is what separates them there.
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
            // The two latest uses of the edge already came from this face, so this would be a
            // third triangle of one face on the same edge.
            if (c > 1 && (*faceList)[c - 1] == f && (*faceList)[c - 2] == f)
                renderUpdateFailure(__LINE__, "Internal_geometry_error");
            faceList->push_back(f);
            // The first two uses leave the edge whole; a face that brings a later use gets a
            // midpoint. For uses by faces 1, 1, 2, 2 the third creates the midpoint of face 2, and
            // the fourth finds it there. Storing points.size() is right because appendMidpoint
            // then puts the point at that very index.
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
    // Each midpoint lies on an edge shared by two triangles of its face, and each of them splits
    // once, which adds two triangles per midpoint. Three midpoints must therefore add six.
    if (2 * midpoints.size() != added) renderUpdateAssertion(__LINE__);
}

void RenderFaceUpdate::bisectSpanningTriEdg(const Collapsed& collapsed, const Constrained& constrained,
                                            Points& points, DirectLevelMap<int>&, std::vector<int>& sourceOf,
                                            Tris& tris)
{
    if (tris.empty()) return;
    // Kept and collapsed segments together form the graph whose connected parts are labelled. Two
    // points with the same label are linked through such segments, though perhaps not by a direct
    // one.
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
            // An edge spans when it links two points of one connected part, both of them ends of
            // collapsed segments, without being a listed segment itself. Its midpoint is a new
            // point that lies outside that part.
            const bool spans = component[static_cast<std::size_t>(a)] == component[static_cast<std::size_t>(b)] &&
                               onCollapsed.test(a) && onCollapsed.test(b) && !constrained.contains(a, b) &&
                               !collapsed.contains(a, b);
            if (spans && midpoints.try_emplace(ascendingPair(a, b), static_cast<int>(points.size())).second)
                appendMidpoint(points, sourceOf, a, b, __LINE__);
        }
    }
    if (midpoints.empty()) return;
    // The key holds no face here, so all triangles on the edge split at the same midpoint. No
    // array runs parallel to tris in this function, and the split callback has nothing to extend.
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
            // The first triangle on an edge creates the entry with -1 as its second. An edge that
            // still has -1 at the end lies on the border and cannot be flipped.
            const auto [entry, isNew] = edges.try_emplace(ascendingPair(a, b), static_cast<int>(t), -1);
            if (isNew) continue;
            // A third triangle cannot be represented and stops the update, so non-manifold edges
            // have to be gone before the swap starts.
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
    // Segments to keep were left out of the map, so an outer edge of a flipped pair may well have
    // no entry, and there is nothing to move.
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
        // Strict passes go on as long as they flip something. One that flips nothing but leaves
        // half-good candidates is followed by a relaxed pass, and a relaxed pass by a strict one.
        // The loop ends because a relaxed pass reports a change only for a real flip, and flips
        // cannot go on without limit.
        bool strict = true;
        for (bool changed = true; changed;) {
            goodSwap_ = !strict;
            next_.clear();
            changed = false;
            // The operator |= does not short-circuit, so all candidates are examined even after
            // the first change.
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
        // An earlier flip may have removed e, e may have one triangle only, or e may itself come
        // from a flip. Refusing the last kind keeps two diagonals from being flipped back and
        // forth.
        if (entry == edges_.end() || entry->second.second == -1 || swapped_.count(e) != 0) return false;
        const int ia = entry->second.first, ib = entry->second.second;
        const RenderTriUpdate& a = tris_[static_cast<std::size_t>(ia)];
        const RenderTriUpdate& b = tris_[static_cast<std::size_t>(ib)];
        // References 90 degrees or more apart have no common side to judge by. The test also
        // ensures that the sum on the next line is not zero.
        if (dot(a.refNormal, b.refNormal) <= 0) return false;
        const vnvec::DVec3 n = normalisedSum(a.refNormal, b.refNormal, __LINE__);
        const bool aGood = dot(a.normal, n) > 0, bGood = dot(b.normal, n) > 0;
        if (aGood && bGood) return false;
        // Noted for the next pass before the remaining tests, since a flip next to e may make it
        // flippable later. flip takes it out again, and the false returned below does not by
        // itself cause another pass.
        next_.insert(e);
        if (!aGood && !bGood) return false;
        const int j = cornerOpposite(a, e);
        if (j < 0) renderUpdateAssertion(__LINE__);
        const int k = cornerOpposite(b, e);
        if (k < 0) renderUpdateAssertion(__LINE__);
        const int aj = a.vtx[static_cast<std::size_t>(j)], bk = b.vtx[static_cast<std::size_t>(k)];
        // The two triangles on the other diagonal. For a = (6, 4, 5), b = (7, 5, 4) and e = (4,
        // 5), aj is 6 and bk is 7; newA is (6, 4, 7) and newB is (7, 5, 6). Both take the mean
        // normal n as their reference.
        const RenderTriUpdate newA(aj, a.vtx[static_cast<std::size_t>((j + 1) % 3)], bk, n, points_);
        const RenderTriUpdate newB(bk, b.vtx[static_cast<std::size_t>((k + 1) % 3)], aj, n, points_);
        const bool okA = dot(newA.normal, n) > 0, okB = dot(newB.normal, n) > 0;
        if (!okA && !okB) return false;
        const TriEdge diagonal = ascendingPair(aj, bk);
        // The diagonal already joins other triangles, so the flip would put more than two on it
        // and break the map.
        if (edges_.count(diagonal) != 0) return false;
        if (strict) {
            // Counts as a change without a flip: it lets run go on to a relaxed pass, where one
            // good triangle can be enough.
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
        // e belongs to the candidate set of run, not to next_ or edges_, so the reference stays
        // valid through both erase calls.
        next_.erase(e);
        tris_[static_cast<std::size_t>(ia)] = newA;
        tris_[static_cast<std::size_t>(ib)] = newB;
        edges_.erase(e);
        edges_.emplace(diagonal, std::pair(ia, ib));
        swapped_.insert(diagonal);
        // Two outer edges change hands: the one from the second to the third corner of newA came
        // from b, and that of newB from a. In the example of (6, 4, 7) and (7, 5, 6) these are (4,
        // 7) and (5, 6).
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
    // Without a turned corner the edge map is not built at all.
    if (candidates.empty()) return;
    EdgeSwapper(mergeVertices, constrained, points, sourceOf, tris).run(std::move(candidates));
}

// ---------------------------------------------------------------------------------------------
// Collapse of point chains

namespace {

using Incidence = RenderFaceUpdate::Incidence;
using PointChain = RenderFaceUpdate::Chain;

// The assignment matters: insert leaves the value of an existing entry as it is, and a segment
// marked false earlier has to become true again.
void setConstrained(RenderTriUpdate::Constrained& constrained, int a, int b)
{
    *constrained.insert(a, b, true).first = true;
}

// The segments to keep of t stop being kept; those at v are kept again as the same edge at w.
void carryConstraints(const RenderTriUpdate& t, int v, int w, RenderTriUpdate::Constrained& constrained)
{
    for (int k = 0; k < 3; ++k) {
        const auto [a, b] = edgeOf(t, k);
        // The flag is changed through this pointer before setConstrained may insert into the
        // table, so the pointer is not used after the insertion. For t = (3, 5, 8) moving from 3
        // to 9, a kept (3, 5) turns false and (5, 9) becomes true.
        bool* kept = constrained.find(a, b);
        if (kept == nullptr || !*kept) continue;
        *kept = false;
        if (a == v)
            setConstrained(constrained, b, w);
        else if (b == v)
            setConstrained(constrained, a, w);
    }
}

// Which triangles listed at a point move onto another, and which of their corners at the point.
struct TriangleMove {
    // Passes over triangles whose keep bit is clear. They retain their old corner and are not
    // listed at the new point.
    bool keptOnly;
    // Earlier merges can leave v at two corners of one triangle; when this is false, only the
    // first of them moves.
    bool everyCorner;
};

// Moves triangles listed at v onto w: constraints carried from v onto w, corners at v set to w,
// listed at w; v's list is emptied.
void moveTrianglesOnto(int v, int w, TriangleMove how, const RenderTriUpdate::Points& points,
                       RenderTriUpdate::Constrained& constrained, Incidence& incidence,
                       std::vector<RenderTriUpdate>& tris, const vnvec::TqBoolVector& keep)
{
    // v and w have to differ: the list at w grows while the list at v is read, and the list at v
    // is emptied at the end.
    for (int t : incidence[static_cast<std::size_t>(v)]) {
        if (how.keptOnly && !keep.test(t)) continue;
        RenderTriUpdate& tri = tris[static_cast<std::size_t>(t)];
        // Done while the triangle still has its old corners, because the edges at v can no longer
        // be recognised after setVtx.
        carryConstraints(tri, v, w, constrained);
        incidence[static_cast<std::size_t>(w)].push_back(t);
        for (int corner = 0; corner < 3; ++corner) {
            if (tri.vtx[static_cast<std::size_t>(corner)] != v) continue;
            // This overload recomputes the normal and sets the flipped flag when the move turns
            // the triangle, which later feeds the edge swap.
            tri.setVtx(corner, w, points);
            if (!how.everyCorner) break;
        }
    }
    incidence[static_cast<std::size_t>(v)].clear();
}

// The kept triangles with every corner, as the chain and loop merges move them.
constexpr TriangleMove mergeMove{true, true};

// The index k of the edge (a, b) of t in this direction, -1 when t has none.
int directedEdgeIndex(const RenderTriUpdate& t, int a, int b)
{
    // The direction decides the side: of two neighbours with the same orientation one runs a to b
    // and the other b to a, so a match means the triangle lies left of (a, b).
    for (int k = 0; k < 3; ++k)
        if (edgeOf(t, k) == TriEdge(a, b)) return k;
    return -1;
}

void appendBit(vnvec::TqBoolVector& bits, bool value)
{
    const int n = bits.size();
    bits.resize(n + 1);
    if (value) bits.set(n);
}

void replaceListed(vnvec::SmallSet<int, 6>& list, int from, int to)
{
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
    // For the triangle (a, b, c) the original becomes (a, q, c) and this copy (q, b, c). The third
    // corner c belongs to both afterwards.
    RenderTriUpdate copy = tris[static_cast<std::size_t>(t)];
    const int copied = static_cast<int>(tris.size());
    if (withPoints) {
        tris[static_cast<std::size_t>(t)].setVtx((k + 1) % 3, q, points);
        copy.setVtx(k, q, points);
    } else {
        tris[static_cast<std::size_t>(t)].setVtx((k + 1) % 3, q);
        copy.setVtx(k, q);
    }
    tris.push_back(copy);
    // The new half takes over the keep bit, and below it the chain side if there is one, so that a
    // collapse in progress treats both halves as it treated the whole.
    appendBit(keep, keep.test(t));
    const auto side = sideOf.find(t);
    if (side != sideOf.end()) sideOf[copied] = side->second;
    // Brings the lists in line with the new corners: q gets both halves, c gets the copy in
    // addition to the original, and b exchanges the original for the copy. The list at a needs no
    // change. getAdjTri searches these lists and would miss triangles otherwise.
    incidence[static_cast<std::size_t>(q)].push_back(t);
    incidence[static_cast<std::size_t>(q)].push_back(copied);
    incidence[static_cast<std::size_t>(copy.vtx[static_cast<std::size_t>((k + 2) % 3)])].push_back(copied);
    replaceListed(incidence[static_cast<std::size_t>(b)], t, copied);
}

}  // namespace

int RenderTriUpdate::nextVtx(int v) const
{
    // The corner after v in the triangle's own direction. The last return serves corner 2 and is
    // also reached when v is no corner at all, so v has to be one.
    if (vtx[0] == v) return vtx[1];
    if (vtx[1] == v) return vtx[2];
    return vtx[0];
}

int RenderFaceUpdate::getAdjTri(int a, int b, const Incidence& incidence, const Tris& tris)
{
    // Finds the triangle left of (a, b); swapping the arguments gives the one on the other side.
    // Keep bits are not consulted, so a dropped triangle can be returned, and callers that care
    // test the bit themselves.
    for (int t : incidence[static_cast<std::size_t>(a)])
        if (directedEdgeIndex(tris[static_cast<std::size_t>(t)], a, b) >= 0) return t;
    return -1;
}

bool RenderFaceUpdate::isTriangle(int a, int b, int c, const Incidence& incidence, const Tris& tris)
{
    const int t = getAdjTri(a, b, incidence, tris);
    if (t < 0) return false;
    const std::array<int, 3>& corners = tris[static_cast<std::size_t>(t)].vtx;
    return std::find(corners.begin(), corners.end(), c) != corners.end();
}

bool RenderFaceUpdate::checkEdgPartition(int a, int b, const Constrained& constrained, const Collapsed& collapsed,
                                         const Tris& tris, const Incidence& incidence,
                                         const vnvec::TqBoolVector& keep, std::pair<int, int>& sides)
{
    // An edge may be split when it is neither a segment to keep nor a collapsed one and has a kept
    // triangle on each side. When the answer is false, sides may be partly filled.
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
    const int q = static_cast<int>(points.size());
    const auto& [pa, na] = points[static_cast<std::size_t>(a)];
    const auto& [pb, nb] = points[static_cast<std::size_t>(b)];
    // Both coordinates and normal are copied out here, before push_back can invalidate the
    // references into points.
    const std::pair<vnvec::DVec3, vnvec::DVec3> midpoint((pa + pb) / 2.0, (na + nb) / 2.0);
    points.push_back(midpoint);
    sourceOf.push_back(-1);
    // The list for q has to exist before splitLeftOf adds triangles to it.
    incidence.emplace_back();
    splitLeftOf(a, b, q, true, points, incidence, tris, keep, sideOf);
    // The same edge seen from its other side. Both triangles must be split at q, or one of them
    // would still hold the undivided edge.
    splitLeftOf(b, a, q, false, points, incidence, tris, keep, sideOf);
}

namespace {

bool listed(const vnvec::SmallSet<int, 2>& set, int v) { return std::find(set.begin(), set.end(), v) != set.end(); }

// The side a pass does not work on.
int otherSide(int pass) { return pass == 0 ? 1 : 0; }

bool onOtherSide(const std::map<int, int>& sideOf, int t, int pass)
{
    // A triangle without a recorded side does not count as lying on the other side, so a flood may
    // enter it in either pass.
    const auto side = sideOf.find(t);
    return side != sideOf.end() && side->second == otherSide(pass);
}

// The left triangle of (a, b) added to the removal; a missing one is a broken invariant.
void addLeftTriangle(int a, int b, const Incidence& incidence, const std::vector<RenderTriUpdate>& tris,
                     RenderFaceUpdate::Removal& removal)
{
    const int t = RenderFaceUpdate::getAdjTri(a, b, incidence, tris);
    if (t < 0) renderUpdateAssertion(__LINE__);
    removal.add(t);
}

// A point x of the ring of q that is adjacent to the start as well may close the stretch.
bool isCommonNeighbour(int x, int vS, int vq, int q, int pass, const std::map<int, int>& sideOf,
                       const RenderFaceUpdate::Rings& rings, int start, const Incidence& incidence,
                       const std::vector<RenderTriUpdate>& tris, const std::set<std::pair<int, int>>& excluded)
{
    const vnvec::SmallSet<int, 4>& startRing = rings[static_cast<std::size_t>(start)];
    // x has to be a neighbour of both ends of the stretch. The pair (x, q) holds a point and a
    // chain index, just as checkTrisToRemove records the closings it has rejected.
    if (std::find(startRing.begin(), startRing.end(), x) == startRing.end() || excluded.count({x, q}) != 0)
        return false;
    if (sideOf.empty()) return true;
    const int t = RenderFaceUpdate::getAdjTri(vS, x, incidence, tris);
    // A single triangle that joins the start, x and vq closes the stretch on its own side only. If
    // no triangle is found for either edge both results are -1, which has no side and is not
    // rejected here.
    if (t == RenderFaceUpdate::getAdjTri(x, vq, incidence, tris) && onOtherSide(sideOf, t, pass)) return false;
    return RenderFaceUpdate::getAdjTri(x, vS, incidence, tris) >= 0 &&
           RenderFaceUpdate::getAdjTri(vq, x, incidence, tris) >= 0;
}

// Adds to the removal the triangles reached from it across edges other than the stretch's spokes.
void floodRemoval(int vS, int vL, bool direct, int pass, const vnvec::SmallSet<int, 2>& commonNeighbours,
                  const std::map<int, int>& sideOf, const Incidence& incidence,
                  const std::vector<RenderTriUpdate>& tris, RenderFaceUpdate::Removal& removal)
{
    // The removal serves as the work queue: it grows inside the loop, and the size is read again
    // on each step, so added triangles are expanded in turn.
    for (int i = 0; i < removal.size(); ++i) {
        const RenderTriUpdate& t = tris[static_cast<std::size_t>(removal[i])];
        for (int k = 0; k < 3; ++k) {
            const auto [a, b] = edgeOf(t, k);
            if (a == vL && b == vL) {
                if (!direct) renderUpdateAssertion(__LINE__);
                continue;
            }
            // The edges from vL to a common neighbour and from there to vS bound the stretch.
            // Crossing them would carry the flood into the part of the face that stays.
            if ((a == vL && listed(commonNeighbours, b)) || (b == vS && listed(commonNeighbours, a))) continue;
            const int u = RenderFaceUpdate::getAdjTri(b, a, incidence, tris);
            if (u < 0 || removal.contains(u) || (!sideOf.empty() && onOtherSide(sideOf, u, pass))) continue;
            removal.add(u);
        }
    }
}

}  // namespace

void RenderFaceUpdate::determineTrisToRemove(const Chain& chain, int start, int pass,
                                             const std::map<int, int>& sideOf, const Rings& rings, const Points&,
                                             const Incidence& incidence, const Tris& tris, Removal& removal,
                                             int& last, vnvec::SmallSet<int, 2>& commonNeighbours,
                                             const std::set<std::pair<int, int>>& excluded)
{
    // last works both ways: it comes in as the farthest chain index to try and goes out as the
    // index where the stretch ends.
    const int bound = last;
    last = -1;
    if (start >= bound) renderUpdateAssertion(__LINE__);
    const int vS = chain[static_cast<std::size_t>(start)];
    bool direct = false;
    // Tries the farthest end first, so the longest stretch that can be closed is taken. With start
    // 0 and last 3, index 2 is tried only if 3 has no link to the start. The ring of the chosen q
    // is still read to its end, which collects all its common neighbours.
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
    if (last < 0) renderUpdateAssertion(__LINE__);
    removal.clear();
    const int vL = chain[static_cast<std::size_t>(last)];
    // The flood starts from the triangles just inside each spoke. A spoke without a triangle on
    // that side stops with an assertion.
    for (int x : commonNeighbours) {
        addLeftTriangle(x, vS, incidence, tris, removal);
        addLeftTriangle(vL, x, incidence, tris, removal);
    }
    if (direct) addLeftTriangle(vL, vS, incidence, tris, removal);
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
        // The largest int stands for "no corner found" and is turned into vS at the return.
        int lowest = std::numeric_limits<int>::max();
        for (int t : removal)
            for (int corner : tris[static_cast<std::size_t>(t)].vtx)
                if (std::find(first, end, corner) == end) lowest = std::min(lowest, corner);
        return lowest == std::numeric_limits<int>::max() ? vS : lowest;
    }
    // A spoke used by one removed triangle lies on the border of the removed region, one used by
    // two lies inside it. The border spoke shows which neighbour really closes the stretch, and
    // two such spokes would contradict each other.
    int once = -1;
    for (int x : commonNeighbours) {
        int count = 0;
        for (int t : removal)
            for (int k = 0; k < 3; ++k) {
                const auto [a, b] = edgeOf(tris[static_cast<std::size_t>(t)], k);
                if (ascendingPair(a, b) == ascendingPair(x, vS)) ++count;
            }
        if (count != 1) continue;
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
    // The segments of the stretch itself and the two spokes to w are expected to be affected, so
    // they may be kept segments without blocking the removal.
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
            int source = sourceOf[static_cast<std::size_t>(a)];
            // Each corner is the start of exactly one of the three edges, so testing a alone
            // covers all corners.
            if (!allowedPoint(a) && keptVertices.contains(&source)) return true;
            if (!allowedEdge(a, b) && isKeptSegment(constrained, a, b)) return true;
        }
    }
    return false;
}

}  // namespace

bool RenderFaceUpdate::checkTrisToRemove(const Chain& chain, int start, int last, const Removal& removal,
                                         const vnvec::SmallSet<int, 2>& commonNeighbours,
                                         const VnIntHashSet& keptVertices, const Constrained& constrained,
                                         const Collapsed& collapsed, const Tris& tris,
                                         const std::vector<int>& sourceOf, const Incidence& incidence,
                                         const vnvec::TqBoolVector& keep, std::pair<int, int>& badEdge,
                                         std::set<std::pair<int, int>>& excluded)
{
    // There are three outcomes. True accepts the removal. False with a bad edge asks the caller to
    // split that spoke and try again. False with (-1, -1) means no spoke can be split, and w is
    // ruled out as the closing of a stretch ending at last.
    badEdge = {-1, -1};
    const int vS = chain[static_cast<std::size_t>(start)], vL = chain[static_cast<std::size_t>(last)];
    const int w = closingNeighbour(chain, start, last, commonNeighbours, removal, tris);
    if (!losesSomething(chain, start, last, w, removal, keptVertices, constrained, tris, sourceOf)) return true;
    std::pair<int, int> sides;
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
    // At either end of the chain the missing neighbour is replaced by v itself, which the filter
    // below leaves out anyway.
    const int before = p > 0 ? chain[p - 1] : v, after = p + 1 < chain.size() ? chain[p + 1] : v;
    vnvec::SmallSet<int, 4> ring;
    for (int t : incidence[static_cast<std::size_t>(v)]) {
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
        if (left < 0 || right < 0) renderUpdateAssertion(__LINE__);
        // emplace keeps the first entry, so a triangle that touches the chain on both sides stays
        // on the side where it was met first.
        if (keep.test(left)) sideOf.emplace(left, 0);
        if (keep.test(right)) sideOf.emplace(right, 1);
    }
    return sideOf;
}

// One pass of the chain collapse over the working chain.
class ChainCollapse {
public:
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
        vnvec::TqBoolVector done(n);
        // The rings are indexed by chain position. The second pass runs over the reversed chain,
        // so rings from the first pass would belong to other points.
        rings_.assign(chain.size(), {});
        // The last point has no stretch ahead of it. Points inside a stretch already collapsed are
        // marked done: if one reaches from 0 to 3, then 0, 1 and 2 are done and the next one
        // starts at 3.
        for (int p = 0; p + 1 < n; ++p)
            if (!done.test(p)) collapseFrom(chain, p, pass, done);
    }

private:
    // Removes the triangles of the first acceptable stretch from p, splitting spokes or
    // shortening the stretch until one is acceptable.
    void collapseFrom(const PointChain& chain, int p, int pass, vnvec::TqBoolVector& done)
    {
        const int n = static_cast<int>(chain.size());
        std::set<std::pair<int, int>> excluded;
        // Lives outside the loop, so after a rejected stretch the search goes on from the end
        // reached so far and does not return to the end of the chain.
        int last = n - 1;
        for (int splits = 0;;) {
            for (std::size_t q = static_cast<std::size_t>(p); q <= static_cast<std::size_t>(last); ++q)
                if (rings_[q].empty()) rings_[q] = ringOf(chain, q, incidence_, tris_, keep_);
            vnvec::SmallSet<int, 2> commonNeighbours;
            RenderFaceUpdate::determineTrisToRemove(chain, p, pass, sideOf_, rings_, points_, incidence_, tris_,
                                                    removal_, last, commonNeighbours, excluded);
            std::pair<int, int> badEdge;
            if (RenderFaceUpdate::checkTrisToRemove(chain, p, last, removal_, commonNeighbours, keptVertices_,
                                                    constrained_, collapsed_, tris_, sourceOf_, incidence_, keep_,
                                                    badEdge, excluded)) {
                // The triangles only lose their keep bit; the list does not shrink, so the indices
                // in incidence and sideOf remain valid.
                for (int t : removal_) keep_.clear(t);
                for (int q = p; q < last; ++q) {
                    rings_[static_cast<std::size_t>(q)].clear();
                    done.set(q);
                }
                return;
            }
            if (badEdge.first < 0) {
                if (badEdge.second >= 0) renderUpdateAssertion(__LINE__);
                // No edge to split: checkTrisToRemove has put the closing into excluded, and the
                // next round must find another one or a shorter stretch.
                continue;
            }
            // Each split adds a point next to the stretch; more splits at one start than the
            // face had triangles make no room.
            if (++splits > splitBound_) renderUpdateAssertion(__LINE__);
            RenderFaceUpdate::bisectTriEdg(badEdge, points_, sourceOf_, incidence_, tris_, keep_, sideOf_);
            // The split has added two triangles, whose indices lie beyond the range removal_ was
            // made for.
            removal_.reserveRange(static_cast<int>(tris_.size()));
            // Corners near the stretch have changed, so the rings from p onwards are emptied and
            // computed again at the top of the loop.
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
    std::map<int, int>& sideOf_;
    RenderFaceUpdate::Removal removal_;
    int splitBound_;
    RenderFaceUpdate::Rings rings_;
};

}  // namespace

void RenderFaceUpdate::mergePointsAndRemoveTris(const VnIntHashSet& keptVertices, const Collapsed& collapsed,
                                                const Chain& chain, bool doubleSided, bool reversed,
                                                Constrained& constrained, Points& points, std::vector<int>& sourceOf,
                                                Incidence& incidence, Tris& tris, vnvec::TqBoolVector& keep)
{
    if (chain.empty()) return;
    // For a single-sided chain the map stays empty, and the functions below take an empty map to
    // mean that sides need no checking. The collapse holds a reference to it and extends it when
    // triangles are split.
    std::map<int, int> sideOf = doubleSided ? chainSides(chain, incidence, tris, keep) : std::map<int, int>();
    ChainCollapse collapse(keptVertices, collapsed, constrained, points, sourceOf, incidence, tris, keep, sideOf);
    Chain working = chain;
    collapse.run(working, 0);
    if (doubleSided) {
        // The search works on one side of the chain direction. Walking the chain backwards lets
        // the same code clear the other side.
        std::reverse(working.begin(), working.end());
        collapse.run(working, 1);
    }
    // The points move onto the target starting with the one farthest from it. For the chain (4, 5,
    // 6) the target is 6 and the order 4, 5; when reversed, the target is 4 and the order 6, 5.
    const int target = reversed ? chain.front() : chain.back();
    if (reversed) {
        for (std::size_t k = chain.size() - 1; k > 0; --k)
            moveTrianglesOnto(chain[k], target, mergeMove, points, constrained, incidence, tris, keep);
    } else {
        for (std::size_t k = 0; k + 1 < chain.size(); ++k)
            moveTrianglesOnto(chain[k], target, mergeMove, points, constrained, incidence, tris, keep);
    }
}

// ---------------------------------------------------------------------------------------------
// Removal of collapsed components

namespace {

// Classification of triangles around a loop.
enum LoopState : int { loopDrop = -1, loopUnclassified = 0, loopKeep = 1, loopRegion = 2 };

bool hasCorner(const RenderTriUpdate& t, int v) { return std::find(t.vtx.begin(), t.vtx.end(), v) != t.vtx.end(); }

// Floods the region of kept triangles from seed across edges off the loop and marks it kept when
// it reaches the border (an edge without a triangle beyond), dropped otherwise.
void classifyRegion(int seed, const std::set<int>& loop, const Incidence& incidence,
                    const std::vector<RenderTriUpdate>& tris, const vnvec::TqBoolVector& keep, std::vector<int>& state)
{
    std::vector<int> region = {seed};
    state[static_cast<std::size_t>(seed)] = loopRegion;
    bool outside = false;
    for (std::size_t i = 0; i < region.size(); ++i) {
        const RenderTriUpdate& t = tris[static_cast<std::size_t>(region[i])];
        for (int k = 0; k < 3; ++k) {
            const auto [a, b] = edgeOf(t, k);
            // An edge that touches the loop is not crossed, which confines the flood to one side
            // of the loop.
            if (loop.count(a) != 0 || loop.count(b) != 0) continue;
            const int u = RenderFaceUpdate::getAdjTri(b, a, incidence, tris);
            if (u < 0) {
                outside = true;
                continue;
            }
            if (!keep.test(u)) continue;
            int& s = state[static_cast<std::size_t>(u)];
            // A flood takes in its whole region at once, so meeting a triangle with a final state
            // means two regions overlap.
            if (s == loopDrop || s == loopKeep) renderUpdateAssertion(__LINE__);
            if (s == loopUnclassified) {
                s = loopRegion;
                region.push_back(u);
            }
        }
    }
    // The verdict is given once the flood is complete, because the border may be reached from the
    // very last triangle.
    for (int t : region) state[static_cast<std::size_t>(t)] = outside ? loopKeep : loopDrop;
}

}  // namespace

void RenderFaceUpdate::mergePointsAndRemoveTrisLoop(const Chain& chain, const Points& points,
                                                    Constrained& constrained, Incidence& incidence, Tris& tris,
                                                    vnvec::TqBoolVector& keep)
{
    if (chain.empty()) return;
    std::vector<int> state(static_cast<std::size_t>(keep.size()), loopUnclassified);
    const std::set<int> loop(chain.begin(), chain.end());
    const std::size_t n = chain.size();
    for (std::size_t k = 0; k < n; ++k) {
        // The chain is closed, so the neighbours wrap round: for n = 4, point 0 has 3 before it
        // and 1 after it.
        const int v = chain[k], before = chain[(k + n - 1) % n], after = chain[(k + 1) % n];
        std::vector<int> candidates;
        for (int t : incidence[static_cast<std::size_t>(v)]) {
            if (!keep.test(t) || state[static_cast<std::size_t>(t)] != loopUnclassified) continue;
            const RenderTriUpdate& tri = tris[static_cast<std::size_t>(t)];
            // Two neighbouring loop points in one triangle become the same point, which would
            // leave the triangle without area, so it is dropped.
            if (hasCorner(tri, before) || hasCorner(tri, after))
                state[static_cast<std::size_t>(t)] = loopDrop;
            else
                candidates.push_back(t);
        }
        for (int t : candidates)
            if (state[static_cast<std::size_t>(t)] == loopUnclassified)
                classifyRegion(t, loop, incidence, tris, keep, state);
    }
    // The keep bits change only after all regions are classified, since the floods read them to
    // decide which triangles take part.
    for (std::size_t t = 0; t < state.size(); ++t)
        if (state[t] == loopDrop) keep.clear(static_cast<int>(t));
    for (std::size_t k = 1; k < n; ++k)
        moveTrianglesOnto(chain[k], chain[0], mergeMove, points, constrained, incidence, tris, keep);
}

namespace {

// A path through the alive segments of a group, by positions, with how it is to be collapsed.
struct GroupPath {
    // Positions within the member list of the group, not local points; GroupReduction translates
    // them when it collapses the path.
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

    void add(int from, int to)
    {
        const int index = static_cast<int>(segments_.size());
        segments_.push_back({from, to});
        // segments_ and alive_ share one index. Segments are ended by clearing their flag and not
        // erased, so the indices stored in the listings stay right.
        alive_.push_back(true);
        listings_[static_cast<std::size_t>(from)].push_back({index, 1});
        listings_[static_cast<std::size_t>(to)].push_back({index, -1});
        ++aliveCount_;
    }
    bool anyAlive() const { return aliveCount_ > 0; }

    // The path of the next chain or loop; none when the scan finds no end, tip or loop point.
    std::optional<GroupPath> nextPath() const
    {
        // A tip is returned as soon as the scan meets one. Otherwise the first position with a
        // single alive segment is used, and a loop point only if there is no such end, because a
        // closed loop has none.
        int end = -1, loopPoint = -1;
        bool endReversed = false;
        for (int i = 0; i < static_cast<int>(listings_.size()); ++i) {
            const std::vector<std::pair<int, int>> at = aliveAt(i);
            if (at.size() == 1 && end < 0) {
                end = i;
                endReversed = at[0].second < 0;
            } else if (at.size() == 2 && at[0].second != at[1].second) {
                // One segment starts here and one ends here, both shared with the same neighbour:
                // the two opposite segments come from triangles on either side of the edge, so the
                // chain has triangles on both sides.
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
        // A closed path also has the segment from its last position back to the first: positions
        // 0, 1, 2 give three pairs when closed and two when open.
        const std::size_t pairs = path.closed ? n : n - 1;
        for (std::size_t k = 0; k < pairs; ++k) {
            const int a = path.positions[k], b = path.positions[(k + 1) % n];
            for (const std::pair<int, int>& listing : listings_[static_cast<std::size_t>(a)]) {
                const std::size_t index = static_cast<std::size_t>(listing.first);
                const Segment& s = segments_[index];
                // Both directions are ended, as a double-sided chain holds two opposite segments
                // between neighbouring positions.
                const bool joins = (s.from == a && s.to == b) || (s.from == b && s.to == a);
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
            // The starting tip has two alive segments. Further points must have four that lead to
            // exactly two neighbours; anything else is the opposite tip or a branch and ends the
            // path there.
            const bool goOn = at.size() == 2 ? path.positions.size() == 1 : at.size() == 4 && twoNeighbours(at);
            if (!goOn) return path;
            const int previous = path.positions.size() > 1 ? path.positions[path.positions.size() - 2] : -1;
            int next = -1;
            for (const std::pair<int, int>& listing : at) {
                // Of the segments that start here, the one leading back to the previous position
                // is passed over, and exactly one must remain as the way on.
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
            // Goes on only through points with one way forward and at most one other segment. A
            // branch or junction stops the walk but remains the last position of the path.
            if (along != 1 || against > 1) break;
            path.positions.push_back(next);
            checkLength(path.positions.size());
        }
        // Puts the positions back into segment direction. For segments 0 to 1 and 1 to 2 walked
        // from 2, the walk 2, 1, 0 becomes 0, 1, 2. With reversed set, the merge targets the
        // front, so in both cases the points merge at the far end of the walk.
        if (reversed) std::reverse(path.positions.begin(), path.positions.end());
        return path;
    }

    // The far end of the only alive segment at i in the direction (+1 starting, -1 ending), or -1.
    int uniqueStep(int i, int direction) const
    {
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
        // Walks backwards first and puts each point in front. For 0 to 1 to 2 to 0 starting at 0,
        // the queue becomes 1, 2, 0 and the return to 0 closes it, with the positions in segment
        // direction.
        for (int v = uniqueStep(point, -1); v >= 0 && !path.closed; v = uniqueStep(v, -1)) {
            if (v == point) {
                path.closed = true;
            } else {
                queue.push_front(v);
                checkLength(queue.size());
            }
        }
        // Runs only if the backward walk did not close. Reaching the front of the queue then
        // closes the path; a missing or ambiguous step leaves it open.
        for (int v = path.closed ? -1 : uniqueStep(point, 1); v >= 0 && !path.closed; v = uniqueStep(v, 1)) {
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

}  // namespace

namespace {

// Merge vertex -> the vertices that merge into it, both local points of the face.
std::map<int, vnvec::SmallSet<int, 4>> mergeGroups(const std::map<int, int>& vertexMerge,
                                                   const DirectLevelMap<int>& localOf)
{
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

// Reduces the groups of one face one by one.
class GroupReduction {
public:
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
        if (members.size() == 1) {
            const int lv = localOf_.lookup(members[0]);
            // A lone vertex has no segments to collapse, so its triangles simply move, without
            // regard to their keep bits and one corner each.
            if (lv != lm) moveTrianglesOnto(lv, lm, {false, false}, points_, constrained_, incidence_, tris_, keep_);
            return;
        }
        positions_.setLevel(counter_++);
        for (int i = 0; i < members.size(); ++i) positions_.insert(localOf_.lookup(members[i]), i);
        GroupSegments segments = segmentsOf(members);
        while (segments.anyAlive()) {
            const std::optional<GroupPath> path = segments.nextPath();
            // Alive segments without a path would keep the loop running for ever, as would a path
            // that ends no segment; both are stopped by an assertion.
            if (!path || path->positions.empty()) renderUpdateAssertion(__LINE__);
            collapse(*path, members);
            if (segments.kill(*path) == 0) renderUpdateAssertion(__LINE__);
        }
        for (int v : members) {
            const int lv = localOf_.lookup(v);
            // After the collapses the triangles that remain may still be listed at members other
            // than the merge vertex, and they are gathered at it here. Members emptied by a chain
            // or loop merge have nothing left to move.
            if (lv != lm)
                moveTrianglesOnto(lv, lm, {true, false}, points_, constrained_, incidence_, tris_, keep_);
            else
                incidence_[static_cast<std::size_t>(lv)].clear();
        }
    }

private:
    // The directed collapsed segments from each member to the next corner of its triangles.
    GroupSegments segmentsOf(const vnvec::SmallSet<int, 4>& members) const
    {
        GroupSegments segments(members.size());
        for (int i = 0; i < members.size(); ++i) {
            const int lv = localOf_.lookup(members[i]);
            for (int t : incidence_[static_cast<std::size_t>(lv)]) {
                // Follows the triangle's own direction, so an edge with a triangle on each side is
                // met once from each end and yields two opposite segments. nextPath recognises
                // double-sided chains by this.
                const int w = tris_[static_cast<std::size_t>(t)].nextVtx(lv);
                const int source = sourceOf_[static_cast<std::size_t>(w)];
                // Membership is tested before the position is looked up, since w may be a point
                // outside this group.
                if (collapsed_.contains(lv, w) && std::find(members.begin(), members.end(), source) != members.end())
                    segments.add(i, positions_.lookup(w));
            }
        }
        return segments;
    }

    void collapse(const GroupPath& path, const vnvec::SmallSet<int, 4>& members)
    {
        RenderFaceUpdate::Chain chain;
        for (int position : path.positions) chain.push_back(localOf_.lookup(members[position]));
        // A closed path encloses a region and needs the inside and outside classification; an open
        // one removes triangles stretch by stretch.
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
    std::vector<int>& sourceOf_;
    std::vector<RenderTriUpdate>& tris_;
    vnvec::TqBoolVector& keep_;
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
    // Returns before the reduction builds its incidence lists, which would be wasted on a face
    // without merged vertices.
    if (groups.empty()) return;
    GroupReduction reduction(keptVertices, collapsed, constrained, points, localOf, sourceOf, tris, keep);
    for (const auto& [m, members] : groups) reduction.reduce(m, members);
}

// ---------------------------------------------------------------------------------------------
// Debug dump

void RenderFaceUpdate::saveToTextFile(const Points& points, const Tris& tris, const std::string& fileName,
                                      const std::string& title)
{
    serial_detail::ReplacementFile file(fileName);
    // The dump is an aid for debugging, so a file that cannot be opened is passed over without an
    // error.
    if (!file.isOpen()) return;
    std::ostream& out = file.stream();
    // The classic locale fixes the decimal point and prevents digit grouping; under another global
    // locale the numbers could become unreadable for a parser.
    out.imbue(std::locale::classic());
    out.precision(7);
    out << "# Debug dump. " << title << "\n"
        << "# Major & minor version\n0 1 \n1 # number of tags\n# Tags\n5 mesh1 \n1 # number of types\n# Types\n"
           "3 obj \n\n# --------- Object 0 ----------\n\n0 0 1 \n4 Mesh # class\n4 # version\n3 # sdim\n"
        << points.size() << " # number of mesh vertices\n"
        << "0 # lowest mesh vertex index\n\n# Mesh vertex coordinates\n";
    // Only positions are written, one line per point in local index order, since the elements
    // below refer to points by that index from 0.
    for (const auto& [position, normal] : points)
        out << position.x() << " " << position.y() << " " << position.z() << "\n";
    out << "\n1 # number of element types\n\n# Type #0\n\n3 tri # type name\n\n\n3 # number of vertices per element\n"
        << tris.size() << " # number of elements\n"
        << "# Elements\n";
    for (const RenderTriUpdate& t : tris) out << t.vtx[0] << " " << t.vtx[1] << " " << t.vtx[2] << "\n";
    out << "\n0 # number of geometric entity indices\n";
    // The target is replaced only when finish reports success.
    if (file.finish()) file.replaceTarget();
}
