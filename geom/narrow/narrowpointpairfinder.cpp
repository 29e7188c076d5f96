/*
 * Finds pairs of points on a face's boundary that face each other across a narrow gap and stores
 * them in the finder's pairs. The constructor at the end builds a temporary search object, which
 * first tabulates the face's edges, vertices, display points and segments. It then tests the
 * boundary vertices, and after them the points inside each edge, working from both edge ends
 * towards the middle. The distance recorded for one point sets the first search radius of its
 * neighbour, so the vertices have to be done before the inner points. Both phases put candidate
 * segments through the same point-to-segment test, which projects the point, compares loop
 * directions and lets a normal-based check decide.
 */
#include "tqgeom/narrowfaceregionsdetector.h"

#include "narrowfailure.h"
#include "tqdatacarrier/renderdrawgeom3d.h"
#include "tqgeom/domadj.h"
#include "tqgeom/edgepolygon.h"
#include "tqgeom/geom3virtual.h"
#include "tqgeom/octtree.h"
#include "tqgeom/octtreenearestsegments.h"
#include "vnvec/smallset.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

namespace vngeom {

namespace {

using vnvec::DVec3;

// A zero vector gives NaN components instead of an error. The callers rely on this: comparisons
// with NaN are false, so a degenerate direction drops out of the tests that demand a minimum
// score.
DVec3 pairfinderUnit(const DVec3& v) { return v / v.norm(); }

// The segments' trees by direction: the axis and sign of its largest component, the last tree
// for a direction that is not finite (a segment of no length).
constexpr int PAIRFINDER_DIRECTION_TREES = 7;

// The number is twice the axis, plus one for a negative component: (0.2, -0.9, 0.3) has its
// largest component on axis 1 and negative, so it goes to tree 3. At equal sizes the lower axis
// wins, because the comparison is strict.
int pairfinderDirectionTree(const DVec3& direction)
{
    if (!std::isfinite(direction.x()) || !std::isfinite(direction.y()) || !std::isfinite(direction.z()))
        return PAIRFINDER_DIRECTION_TREES - 1;
    int axis = 0;
    for (int a = 1; a < 3; ++a)
        if (std::abs(direction[a]) > std::abs(direction[axis])) axis = a;
    return 2 * axis + (direction[axis] < 0 ? 1 : 0);
}

// A boundary edge of the face: its orientation along the boundary loop, its end vertices, its
// display points and their arc lengths, its polygon once asked for.
struct PairFinderEdge {
    int edge = -1;
    // Holds 1 or -1 only: -1 means that the boundary loop runs against the edge's own parameter,
    // so tangents and chords have to be negated to become loop directions.
    int orientation = 1;
    int start = -1;
    int end = -1;
    // Borrowed from the display, as arcs is from the caller's arc length table. For an edge
    // without display points arcs stays null, so arcAt may be called only when points is not
    // empty.
    const std::vector<int>* points = nullptr;
    const std::vector<double>* arcs = nullptr;
    std::shared_ptr<EdgePolygon> polygon;

    int count() const { return static_cast<int>(points->size()); }
    int point(int i) const { return (*points)[static_cast<std::size_t>(i)]; }
    // The arc length of display point i.
    double arcAt(int i) const { return i == 0 ? 0.0 : (*arcs)[static_cast<std::size_t>(i - 1)]; }
    bool isEnd(int i) const { return i == 0 || i == count() - 1; }
};

// A boundary vertex with its boundary edges, +1 where the edge starts at it, -1 where it ends.
struct PairFinderVertex {
    int vertex = -1;
    // A closed edge contributes two entries to its one vertex, one for each sign.
    vnvec::SmallSet<std::pair<int, int>, 2> edges;
};

// The working tables and the two phases of one finder's construction.
class PairFinderSearch {
public:
    PairFinderSearch(NarrowPointPairFinder& finder, const vndatacarrier::RenderDrawGeom3D& display,
                     const std::vector<std::vector<double>>& arcLengths);

    void run();

private:
    // GoOn asks for the next segment, Stop ends the walk through the nearest-first segments. Stop
    // comes with or without a new pair, so callers compare the size of finder.pairs before and
    // after to tell which it was.
    enum class Verdict { GoOn, Stop };
    // An edge and a vertex met at a boundary vertex: the arc length there and the direction into
    // the edge.
    struct Leg {
        int edge = -1;
        double param = 0;
        DVec3 tangent;
    };

    void prepare();
    void addFaceEdge(int edge, int orientation);
    void numberPoints(const PairFinderEdge& e);
    void buildSegments();
    // False when a vertex stopped the whole search.
    bool searchFromVertices();
    void searchFromInnerPoints();
    void searchFromInnerPoint(const PairFinderEdge& e, int index, int neighbour);
    void sortCandidates(int local, double radius);
    // Starts handing out, through nextOpposing, the segments within radius of the point nearest
    // first, ties in the order the octree's query finds them; with a direction only those whose
    // loop direction opposes it enough for testPointSegment of a point inside an edge (score at
    // least 0.65), read from the trees of the directions that may.
    void startOpposing(int local, double radius, const std::optional<DVec3>& direction);
    bool opposes(int segment) const;
    // The nearest segment left of those started, taken out; -1 when none is left.
    int nextOpposing();

    int testVertexPair(int k, int m, int qk, int qm, double d2);
    Verdict testPointSegment(const ElemEdg& segment, int q);
    bool isMutualCut(const DVec3& p, const DVec3& q, const DVec3& a, const DVec3& b, int mode) const;
    void computeNormals(const DVec3& p, const DVec3& q);

    // The incoming and outgoing legs of a boundary vertex with two boundary edges.
    std::pair<Leg, Leg> legsAt(const PairFinderVertex& v, int displayPoint);
    Leg legOf(int edge, int sign);
    DVec3 chordAt(int edge, int sign, int displayPoint) const;
    // The loop direction of the display segment beside entry (edge, position) of a point.
    DVec3 loopDirection(const std::pair<int, int>& entry) const;

    PairFinderEdge& edgeOf(int edge);
    const PairFinderEdge& edgeOf(int edge) const;
    int localOf(int displayPoint) const;
    int localVertexOf(int vertex) const;
    const DVec3& coordOf(int displayPoint) const { return (*finder.coords)[static_cast<std::size_t>(displayPoint)]; }
    const EdgePolygon& polygonOf(PairFinderEdge& e);
    DVec3 tangentAt(PairFinderEdge& e, double s);
    DVec3 pointAt(PairFinderEdge& e, double s);

    NarrowPointPairFinder& finder;
    const vndatacarrier::RenderDrawGeom3D& display;
    const std::vector<std::vector<double>>& arcLengths;
    std::shared_ptr<DomAdj> adjacency;
    // Set only for a planar face, where it stands for the normal at every point.
    DVec3 planeNormal;

    std::vector<PairFinderEdge> faceEdges;
    std::map<int, int> edgeIndex;
    std::vector<PairFinderVertex> vertices;
    std::unordered_map<int, int> vertexIndex;
    std::unordered_map<int, int> pointIndex;
    // By local point: the vertex it stands for (-1 inside an edge) and its (edge, position) entries.
    std::vector<int> pointVertex;
    // A point inside an edge has one entry, a vertex joining two edges has two. Both search phases
    // choose their course by this count.
    std::vector<vnvec::SmallSet<std::pair<int, int>, 2>> pointEntries;
    std::vector<ElemEdg> segments;
    // By segment: its unit direction along the boundary loop.
    std::vector<DVec3> segmentDirections;
    std::vector<DVec3> localCoords;
    std::unique_ptr<OctTree> octree;
    // The segments again by direction: a point's own tangent run lies in trees that no opposing
    // direction reaches.
    std::array<std::unique_ptr<OctTree>, PAIRFINDER_DIRECTION_TREES> directionTrees;
    // By local point: the distance of the pair found from it, or the narrow width while there is
    // none. It seeds the search radius of the next point along the edge.
    std::vector<double> nearest;
    std::set<std::pair<int, int>> triedVertexPairs;
    OctTree::NearSegments found;
    std::vector<std::pair<int, double>> candidates;
    OctTreeNearestSegments nearestFirst;
    // By direction: the position of its tree in nearestFirst, -1 without one.
    std::array<int, PAIRFINDER_DIRECTION_TREES> directionTreeAt{};
    std::optional<DVec3> opposed;
    // Kept from startOpposing because nextOpposing needs the same point and radius to put ties
    // into the octree's order.
    int searchedPoint = -1;
    double searchedRadius = 0;
    // The next segments of one distance in the order found, the first at ties.
    std::vector<int> tied;
    std::size_t nextTied = 0;
};

PairFinderSearch::PairFinderSearch(NarrowPointPairFinder& owner, const vndatacarrier::RenderDrawGeom3D& onDisplay,
                                   const std::vector<std::vector<double>>& arcs)
    : finder(owner), display(onDisplay), arcLengths(arcs), adjacency(owner.geom->getDomAdj())
{
}

void PairFinderSearch::run()
{
    prepare();
    if (searchFromVertices()) searchFromInnerPoints();
    // Sorting brings equal pairs next to each other, which std::unique needs to remove repeats.
    // This also runs after a vertex has stopped the search, so the pairs found up to then are
    // kept.
    std::sort(finder.pairs.begin(), finder.pairs.end());
    finder.pairs.erase(std::unique(finder.pairs.begin(), finder.pairs.end()), finder.pairs.end());
}

void PairFinderSearch::prepare()
{
    const int face = finder.face;
    const DomAdj::AdjLists& faceToEdge = adjacency->getAdjForDimPair(2, 1, MergeVoidRegions);
    narrowdetector::require(face >= 0 && static_cast<std::size_t>(face) < faceToEdge.size(), __LINE__);
    finder.planar = finder.geom->isEntityLinear(2, face);
    // One normal, taken at the face's first vertex, serves the whole planar face, so
    // computeNormals needs no projection there.
    if (finder.planar) {
        const DomAdj::AdjLists& faceToVertex = adjacency->getAdjForDimPair(2, 0, MergeVoidRegions);
        const auto& first = faceToVertex[static_cast<std::size_t>(face)];
        narrowdetector::require(first.size() > 0, __LINE__);
        finder.geom->getFacNormalInVtx(face, first[0].first, planeNormal);
    }
    // Edges listed with orientation 2 are left out altogether: they supply neither segments nor
    // points nor vertex entries.
    for (const auto& [edge, orientation] : faceToEdge[static_cast<std::size_t>(face)])
        if (orientation != 2) addFaceEdge(edge, orientation);
    buildSegments();
    // Needs the points numbered first, as localCoords gives the size. Starting at the width means
    // that a point next to one without a pair begins its search from the full width.
    nearest.assign(localCoords.size(), finder.width);
}

void PairFinderSearch::addFaceEdge(int edge, int orientation)
{
    const DomAdj::AdjLists& edgeToVertex = adjacency->getAdjForDimPair(1, 0, MergeVoidRegions);
    narrowdetector::require(edge >= 0 && static_cast<std::size_t>(edge) < edgeToVertex.size(), __LINE__);
    // The map gives each edge one slot in faceEdges, so an edge listed again refills its slot
    // instead of getting a second one.
    const auto [slot, added] = edgeIndex.emplace(edge, static_cast<int>(faceEdges.size()));
    if (added) faceEdges.emplace_back();
    PairFinderEdge& e = faceEdges[static_cast<std::size_t>(slot->second)];
    e.edge = edge;
    e.orientation = orientation == 1 ? 1 : -1;
    const auto& ends = edgeToVertex[static_cast<std::size_t>(edge)];
    narrowdetector::require(ends.size() == 2, __LINE__);
    for (const auto& [vertex, dir] : ends) {
        const int sign = dir == 1 ? 1 : -1;
        (sign == 1 ? e.start : e.end) = vertex;
        const auto [at, isNew] = vertexIndex.emplace(vertex, static_cast<int>(vertices.size()));
        if (isNew) vertices.push_back({vertex, {}});
        vertices[static_cast<std::size_t>(at->second)].edges.push_back({edge, sign});
    }
    narrowdetector::require(static_cast<std::size_t>(edge) < display.curveVertexIds().size(), __LINE__);
    e.points = &display.curveVertexIds()[static_cast<std::size_t>(edge)];
    // Such an edge still counts at its vertices, but it yields no segments and no local points.
    if (e.points->empty()) return;
    narrowdetector::require(e.points->size() != 1, __LINE__);
    narrowdetector::require(static_cast<std::size_t>(edge) < arcLengths.size(), __LINE__);
    e.arcs = &arcLengths[static_cast<std::size_t>(edge)];
    // The arc length of the first point is not stored because it is zero, so 5 points go with 4
    // lengths.
    narrowdetector::require(e.arcs->size() + 1 == e.points->size(), __LINE__);
    numberPoints(e);
}

void PairFinderSearch::numberPoints(const PairFinderEdge& e)
{
    const int n = e.count();
    for (int i = 0; i < n; ++i) {
        const int p = e.point(i);
        narrowdetector::require(p >= 0 && static_cast<std::size_t>(p) < finder.coords->size(), __LINE__);
        // A display point shared by two edges gets its local number from the first edge that
        // brings it. The size of pointVertex is the next number, so pointVertex, pointEntries and
        // localCoords must grow together.
        if (!pointIndex.emplace(p, static_cast<int>(pointVertex.size())).second) continue;
        pointVertex.push_back(i == 0 ? e.start : i == n - 1 ? e.end : -1);
        pointEntries.emplace_back();
        localCoords.push_back(coordOf(p));
    }
}

void PairFinderSearch::buildSegments()
{
    for (const PairFinderEdge& e : faceEdges) {
        if (e.points->empty()) continue;
        const int n = e.count();
        for (int i = 0; i + 1 < n; ++i)
            segments.emplace_back(e.edge, i);
        // Runs over all points, ends included, so a vertex point collects one entry from each edge
        // end that meets there.
        for (int i = 0; i < n; ++i)
            pointEntries[static_cast<std::size_t>(localOf(e.point(i)))].push_back({e.edge, i});
    }
    octree = std::make_unique<OctTree>(localCoords, true);
    segmentDirections.reserve(segments.size());
    for (std::size_t id = 0; id < segments.size(); ++id) {
        const PairFinderEdge& e = edgeOf(segments[id].edge);
        const int i = segments[id].index;
        const int a = localOf(e.point(i)), b = localOf(e.point(i + 1));
        // The same id goes into the full octree and into one direction tree, so results from
        // either index segments and segmentDirections directly.
        octree->addSegment(a, b, static_cast<int>(id));
        const DVec3 t = pairfinderUnit(coordOf(e.point(i + 1)) - coordOf(e.point(i)));
        segmentDirections.push_back(e.orientation == -1 ? -t : t);
        const int direction = pairfinderDirectionTree(segmentDirections.back());
        std::unique_ptr<OctTree>& tree = directionTrees[static_cast<std::size_t>(direction)];
        if (!tree) tree = std::make_unique<OctTree>(localCoords, true);
        tree->addSegment(a, b, static_cast<int>(id));
    }
    // Packs the existing trees without gaps and notes where each one went. If only directions 0
    // and 3 have trees, directionTreeAt becomes 0, -1, -1, 1, -1, -1, -1. The pointers are
    // borrowed; directionTrees remains the owner.
    std::vector<const OctTree*> trees;
    for (std::size_t t = 0; t < directionTrees.size(); ++t) {
        directionTreeAt[t] = directionTrees[t] ? static_cast<int>(trees.size()) : -1;
        if (directionTrees[t]) trees.push_back(directionTrees[t].get());
    }
    nearestFirst = OctTreeNearestSegments(std::move(trees));
}

PairFinderEdge& PairFinderSearch::edgeOf(int edge)
{
    const auto it = edgeIndex.find(edge);
    narrowdetector::require(it != edgeIndex.end(), __LINE__);
    return faceEdges[static_cast<std::size_t>(it->second)];
}

const PairFinderEdge& PairFinderSearch::edgeOf(int edge) const
{
    // Casting the const away does no harm here, as the other overload only looks the edge up and
    // changes nothing.
    return const_cast<PairFinderSearch*>(this)->edgeOf(edge);
}

int PairFinderSearch::localOf(int displayPoint) const
{
    const auto it = pointIndex.find(displayPoint);
    narrowdetector::require(it != pointIndex.end(), __LINE__);
    return it->second;
}

int PairFinderSearch::localVertexOf(int vertex) const
{
    const auto it = vertexIndex.find(vertex);
    narrowdetector::require(it != vertexIndex.end(), __LINE__);
    return it->second;
}

const EdgePolygon& PairFinderSearch::polygonOf(PairFinderEdge& e)
{
    // Fetched on first use and then kept with the edge, so repeated evaluations share one polygon.
    // The error check runs on every access, not just the first.
    if (!e.polygon) e.polygon = finder.geom->getEdgePolygon(e.edge, false);
    narrowdetector::require(e.polygon != nullptr, __LINE__);
    e.polygon->checkError();
    return *e.polygon;
}

// The result follows the edge's own parameter. Callers negate it where they need the loop
// direction or the direction into the edge.
DVec3 PairFinderSearch::tangentAt(PairFinderEdge& e, double s)
{
    DVec3 x, d;
    polygonOf(e).edgeChainEval(1, &s, 1, &x, &d, nullptr, nullptr);
    return d;
}

DVec3 PairFinderSearch::pointAt(PairFinderEdge& e, double s)
{
    DVec3 x;
    polygonOf(e).edgeChainEval(1, &s, 0, &x, nullptr, nullptr, nullptr);
    return x;
}

void PairFinderSearch::sortCandidates(int local, double radius)
{
    // Overwrites found and candidates, so nothing called while candidates is being walked may sort
    // again.
    octree->findSegmentNearVertex(local, radius, found);
    candidates.assign(found.begin(), found.end());
    // The stable sort leaves segments at equal distance in the order the octree reported them, the
    // same rule that nextOpposing follows for ties.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const auto& a, const auto& b) { return a.second < b.second; });
}

void PairFinderSearch::startOpposing(int local, double radius, const std::optional<DVec3>& direction)
{
    // A direction u of tree (axis, sign) lies within 54.8 degrees of that axis, and an opposing one
    // within 49.5 degrees of -direction: the axis lies within 104.2 degrees of -direction.
    std::uint32_t searched = 0;
    for (int t = 0; t < PAIRFINDER_DIRECTION_TREES; ++t) {
        const int at = directionTreeAt[static_cast<std::size_t>(t)];
        if (at < 0) continue;
        const double sign = t % 2 == 0 ? -1.0 : 1.0;
        // Even trees hold positive directions, so the sign turns the test into one along the
        // opposite axis. For direction (1, 0, 0), tree 0 gives -1 and is skipped, tree 1 gives 1
        // and trees 2 to 5 give 0, so all five are searched. The last tree is skipped whenever a
        // direction is given, since its segments have none that could oppose it.
        if (!direction || (t < PAIRFINDER_DIRECTION_TREES - 1 && sign * (*direction)[t / 2] >= -0.25))
            searched |= 1u << at;
    }
    nearestFirst.start(searched, local, radius);
    opposed = direction;
    searchedPoint = local;
    searchedRadius = radius;
    tied.clear();
    nextTied = 0;
}

bool PairFinderSearch::opposes(int segment) const
{
    // A cosine of 0.65 allows about 49.5 degrees away from exactly opposite. A segment with a NaN
    // direction fails the comparison, but passes when no direction was asked for.
    return !opposed || -dot(*opposed, segmentDirections[static_cast<std::size_t>(segment)]) >= 0.65;
}

int PairFinderSearch::nextOpposing()
{
    if (nextTied < tied.size()) return tied[nextTied++];
    tied.clear();
    nextTied = 0;
    const OctTreeNearestSegments::Found* next = nearestFirst.peek();
    for (; next && !opposes(next->id); next = nearestFirst.peek()) nearestFirst.pop();
    if (!next) return -1;
    // Copied out because next points to an entry that the pop below takes away.
    const double distance2 = next->distance2;
    // Gathers every opposing segment at exactly this distance before handing out the first. The
    // segments are spread over several trees, so without the reordering below, ties would come out
    // in an order that depends on the split.
    for (; next && next->distance2 == distance2; next = nearestFirst.peek()) {
        if (opposes(next->id)) tied.push_back(next->id);
        nearestFirst.pop();
    }
    octree->orderAsFound(searchedPoint, searchedRadius, tied);
    // At least one id is present: the loop above stopped at an opposing segment, and the second
    // loop has put that one into tied.
    return tied[nextTied++];
}

bool PairFinderSearch::searchFromVertices()
{
    const double width = finder.width;
    for (int k = 0; k < static_cast<int>(vertices.size()); ++k) {
        const int vertex = vertices[static_cast<std::size_t>(k)].vertex;
        narrowdetector::require(static_cast<std::size_t>(vertex) < display.pointVertexIds().size(), __LINE__);
        const int q = display.pointVertexIds()[static_cast<std::size_t>(vertex)];
        const auto at = pointIndex.find(q);
        narrowdetector::require(at != pointIndex.end(), __LINE__);
        // Two entries are the ordinary case of one edge arriving and one leaving. A point with
        // four entries is passed over, while any other count, such as three, gives up both this
        // phase and the inner points.
        const int entries = pointEntries[static_cast<std::size_t>(at->second)].size();
        if (entries == 4) continue;
        if (entries != 2) return false;
        sortCandidates(at->second, 1.5 * width);
        double best = width;
        for (const auto& [id, dist] : candidates) {
            const ElemEdg& segment = segments[static_cast<std::size_t>(id)];
            const PairFinderEdge& e = edgeOf(segment.edge);
            const int a = e.point(segment.index), b = e.point(segment.index + 1);
            // Segments that touch the vertex itself lie at distance zero and would otherwise come
            // first in the walk.
            if (a == q || b == q) continue;
            bool onEdge = false;
            // An end of the segment counts as a vertex only where the segment is the first or last
            // of its edge; -1 marks an end inside the edge.
            const std::pair<int, int> ends[2] = {{segment.index == 0 ? e.start : -1, a},
                                                 {segment.index == e.count() - 2 ? e.end : -1, b}};
            for (const auto& [w, wPoint] : ends) {
                if (w == -1) continue;
                const int m = localVertexOf(w);
                // The ordered key makes (5, 2) and (2, 5) the same entry, so each pair of vertices
                // is tested once, from whichever vertex reaches it first.
                if (!triedVertexPairs.insert(std::minmax(k, m)).second) continue;
                const double d2 = (coordOf(q) - coordOf(wPoint)).norm2();
                if (d2 > width * width) continue;
                const std::size_t before = finder.pairs.size();
                if (testVertexPair(k, m, q, wPoint, d2) == 0) continue;
                best = std::min(best, std::sqrt(d2));
                // If a new vertex pair already uses this segment's edge, the walk ends for this
                // vertex, and no further pair is added from the segment's interior.
                for (std::size_t p = before; p < finder.pairs.size(); ++p)
                    onEdge = onEdge || finder.pairs[p].first.edge == e.edge || finder.pairs[p].second.edge == e.edge;
            }
            if (onEdge) break;
            const std::size_t before = finder.pairs.size();
            if (testPointSegment(segment, q) == Verdict::GoOn) continue;
            // Only a Stop that added a pair may lower the distance; a Stop without one leaves best
            // as it was.
            if (finder.pairs.size() == before + 1)
                best = std::min(best, std::sqrt(finder.pairs.back().squaredDistance));
            break;
        }
        double& near = nearest[static_cast<std::size_t>(at->second)];
        near = std::min(near, best);
    }
    return true;
}

void PairFinderSearch::searchFromInnerPoints()
{
    for (const PairFinderEdge& e : faceEdges) {
        const int n = e.points->empty() ? 0 : e.count();
        // Takes points alternately from both ends so that the neighbour towards the nearer end is
        // already done. With 6 points the order is 1, 4, 2, 3, with neighbours 0, 5, 1, 4.
        for (int j = 1; j <= n - 2; ++j) {
            const bool odd = j % 2 == 1;
            const int index = odd ? (j + 1) / 2 : (n - 1) - j / 2;
            searchFromInnerPoint(e, index, odd ? index - 1 : index + 1);
        }
    }
}

void PairFinderSearch::searchFromInnerPoint(const PairFinderEdge& e, int index, int neighbour)
{
    const int q = e.point(index), local = localOf(q);
    const double limit = finder.maxRadiusFactor * finder.width;
    double r = nearest[static_cast<std::size_t>(localOf(e.point(neighbour)))];
    if (r > limit) return;
    // A point inside an edge has one entry; a segment that does not oppose its direction
    // enough leaves testPointSegment going on, so only the opposing ones are taken.
    const auto& entries = pointEntries[static_cast<std::size_t>(local)];
    const std::optional<DVec3> direction =
        entries.size() == 1 ? std::optional<DVec3>(loopDirection(entries[0])) : std::nullopt;
    while (true) {
        // Each round starts again from the nearest segment, with half as much again as slack
        // beyond r. With r = 1 and a limit of 3, the radii searched are 1.5, 3 and 4.5, after
        // which the point is left without a pair.
        startOpposing(local, 1.5 * r, direction);
        for (int id = nextOpposing(); id >= 0; id = nextOpposing()) {
            const ElemEdg& segment = segments[static_cast<std::size_t>(id)];
            const PairFinderEdge& s = edgeOf(segment.edge);
            if (s.point(segment.index) == q || s.point(segment.index + 1) == q) continue;
            const std::size_t before = finder.pairs.size();
            if (testPointSegment(segment, q) == Verdict::GoOn) continue;
            // A Stop without a pair ends only this round; the search goes on with a larger radius
            // while r is below the limit.
            if (finder.pairs.size() != before + 1) break;
            nearest[static_cast<std::size_t>(local)] = std::sqrt(finder.pairs.back().squaredDistance);
            return;
        }
        // Also ends for a radius that cannot grow (NaN).
        if (!(r < limit)) return;
        r = std::min(2 * r, limit);
    }
}

PairFinderSearch::Leg PairFinderSearch::legOf(int edge, int sign)
{
    PairFinderEdge& e = edgeOf(edge);
    Leg leg;
    leg.edge = edge;
    leg.param = sign == 1 ? 0.0 : polygonOf(e).getArcLength();
    leg.tangent = tangentAt(e, leg.param);
    // At the edge's end the tangent points out of the edge, so it is turned round. Both kinds of
    // leg then point away from the vertex into their edge.
    if (sign != 1) leg.tangent = -leg.tangent;
    return leg;
}

DVec3 PairFinderSearch::chordAt(int edge, int sign, int displayPoint) const
{
    const PairFinderEdge& e = edgeOf(edge);
    const int next = e.point(sign == 1 ? 1 : e.count() - 2);
    return pairfinderUnit(coordOf(next) - coordOf(displayPoint));
}

std::pair<PairFinderSearch::Leg, PairFinderSearch::Leg> PairFinderSearch::legsAt(const PairFinderVertex& v,
                                                                                 int displayPoint)
{
    const auto [e0, d0] = v.edges[0];
    const auto [e1, d1] = v.edges[1];
    // The product is 1 where the loop leaves the vertex. An edge that ends here (-1) but is run
    // backwards (-1) gives 1, so the loop leaves through it. The two values must differ, otherwise
    // the vertex would have no incoming and outgoing leg.
    const int out0 = edgeOf(e0).orientation * d0, out1 = edgeOf(e1).orientation * d1;
    narrowdetector::require(out0 != out1, __LINE__);
    const int inEdge = out0 == 1 ? e1 : e0, inSign = out0 == 1 ? d1 : d0;
    const int outEdge = out0 == 1 ? e0 : e1, outSign = out0 == 1 ? d0 : d1;
    Leg in = legOf(inEdge, inSign), out = legOf(outEdge, outSign);
    const bool chords = !edgeOf(inEdge).points->empty() && !edgeOf(outEdge).points->empty();
    // Legs within about 3.6 degrees of each other form a sharp spike, where tangents say little
    // about which way the loop turns. The first display chords replace them, if both edges have
    // display points.
    if (dot(in.tangent, out.tangent) > 0.998 && chords) {
        in.tangent = chordAt(inEdge, inSign, displayPoint);
        out.tangent = chordAt(outEdge, outSign, displayPoint);
    }
    return {in, out};
}

int PairFinderSearch::testVertexPair(int k, int m, int qk, int qm, double d2)
{
    const PairFinderVertex& vk = vertices[static_cast<std::size_t>(k)];
    const PairFinderVertex& vm = vertices[static_cast<std::size_t>(m)];
    if (vk.edges.size() != 2 || vm.edges.size() != 2) return 0;
    const auto [kIn, kOut] = legsAt(vk, qk);
    const auto [mIn, mOut] = legsAt(vm, qm);
    const DVec3 &tin = kIn.tangent, &tout = kOut.tangent, &uin = mIn.tangent, &uout = mOut.tangent;
    const DVec3 &pk = coordOf(qk), &pm = coordOf(qm);
    // Must come before the corner tests and isMutualCut, which read the normals of exactly these
    // two points.
    computeNormals(pk, pm);
    // True where the loop turns clockwise about the normal and the legs are not almost in line.
    // With normal (0, 0, 1), tin (-1, 0, 0) and tout (0, -1, 0), the cross product is (0, 0, -1)
    // and its dot with the normal is -1, so this is a corner.
    const bool cornerK = dot(tin, tout) > -0.99 && dot(pairfinderUnit(cross(tout, tin)), finder.normals[0]) < 0;
    const bool cornerM = dot(uin, uout) > -0.99 && dot(pairfinderUnit(cross(uout, uin)), finder.normals[1]) < 0;
    // Legs point into their edges, so the incoming leg of one vertex and the outgoing leg of the
    // other run side by side, with opposed loop directions, when this product is positive.
    const double dA = dot(uout, tin), dB = dot(tout, uin);
    int added = 0;
    const auto add = [&](const Leg& a, const Leg& b) {
        finder.pairs.emplace_back(EdgePoint(a.edge, a.param), EdgePoint(b.edge, b.param), d2,
                                  NarrowPointPair::VertexVertex);
        ++added;
    };
    if (dA > 0.1 && isMutualCut(pk, pm, -tin, uout, 0)) add(kIn, mOut);
    if (dB > 0.1 && isMutualCut(pk, pm, tout, -uin, 0)) add(kOut, mIn);
    // Handles two tips that meet with no legs alongside each other. Both products must be
    // non-positive, so this excludes the two cases above. The differences of the legs are the mean
    // loop directions at the vertices, and mode 1 applies the stricter threshold.
    if (dA <= 0 && dB <= 0 && (cornerK || cornerM) &&
        isMutualCut(pk, pm, pairfinderUnit(tout - tin), pairfinderUnit(uout - uin), 1))
        add(kIn, mOut);
    return added;
}

DVec3 PairFinderSearch::loopDirection(const std::pair<int, int>& entry) const
{
    const PairFinderEdge& e = edgeOf(entry.first);
    // Position 0 has no segment before it and uses the first one; position 3 uses the segment from
    // point 2 to point 3.
    const int hi = entry.second == 0 ? 1 : entry.second;
    const DVec3 t = pairfinderUnit(coordOf(e.point(hi)) - coordOf(e.point(hi - 1)));
    return e.orientation == -1 ? -t : t;
}

PairFinderSearch::Verdict PairFinderSearch::testPointSegment(const ElemEdg& segment, int q)
{
    PairFinderEdge& s = edgeOf(segment.edge);
    const int i = segment.index;
    const DVec3 &a = coordOf(s.point(i)), &b = coordOf(s.point(i + 1)), &x = coordOf(q);
    const DVec3 tS = s.orientation == -1 ? -pairfinderUnit(b - a) : pairfinderUnit(b - a);
    const auto& entries = pointEntries[static_cast<std::size_t>(localOf(q))];
    if (entries.size() < 1) return Verdict::GoOn;
    // A single entry is taken whatever its score, and bestScore then stays at 0.1 unless the entry
    // does better, so a poorly opposed inner point still fails the 0.65 test below. With several
    // entries, one must reach 0.1 to be chosen.
    int chosen = entries.size() == 1 ? 0 : -1;
    double bestScore = 0.1;
    for (int c = 0; c < entries.size(); ++c) {
        const double score = -dot(loopDirection(entries[c]), tS);
        if (score >= bestScore) {
            chosen = c;
            bestScore = score;
        }
    }
    if (chosen == -1) return Verdict::GoOn;
    const auto [qEdge, iq] = entries[chosen];
    PairFinderEdge& eq = edgeOf(qEdge);
    const bool qAtVertex = eq.isEnd(iq);
    if (!qAtVertex && bestScore < 0.65) return Verdict::GoOn;
    const double sQ = eq.arcAt(iq), sA = s.arcAt(i);
    // Limited by the arc length left on the edge, so that sA + t cannot run past the edge's end.
    const double L = std::min((b - a).norm(), polygonOf(s).getArcLength() - sA);
    // A segment without length has no direction to measure along.
    if (!(L > 0)) return Verdict::GoOn;
    const DVec3 D = (b - a) / L;
    double t = dot(x - a, D);
    bool footAtVertex = false;
    if (t <= 0) {
        t = 0;
        footAtVertex = i == 0;
    }
    if (t >= L) {
        t = L;
        footAtVertex = i == s.count() - 2;
    }
    // Two vertices are the business of testVertexPair, so no pair is added here.
    if (footAtVertex && qAtVertex) return Verdict::Stop;
    const double width = finder.width;
    // A cheap test against the chord, at twice the width, before the projection. Segments arrive
    // nearest first, so one that is too far ends the walk.
    if ((x - (a + t * D)).norm2() > 4 * width * width) return Verdict::Stop;
    double sF = sA;
    DVec3 foot = a;
    // The exact comparisons are sound because t was clamped to these very values. At either end
    // the foot is the display point itself; in between, the chord only approximates the edge, so
    // the foot is projected onto the edge's polygon.
    if (t == L) {
        sF = s.arcAt(i + 1);
        foot = b;
    } else if (t != 0) {
        const DVec3 F = a + t * D;
        double dist = 0;
        polygonOf(s).edgeChainProject(1, &F, sA + t, &sF, &dist, finder.absTol);
        foot = pointAt(s, sF);
    }
    const double d2 = (x - foot).norm2();
    if (d2 > finder.maxRadiusFactor * finder.maxRadiusFactor * width * width) return Verdict::Stop;
    DVec3 tF = tangentAt(s, sF);
    if (s.orientation == -1) tF = -tF;
    DVec3 tQ;
    if (!qAtVertex) {
        tQ = tangentAt(eq, sQ);
        if (eq.orientation == -1) tQ = -tQ;
    } else {
        narrowdetector::require(entries.size() == 2, __LINE__);
        for (const auto& [edge, index] : entries)
            narrowdetector::require(edgeOf(edge).isEnd(index), __LINE__);
        const DVec3 c1 = loopDirection(entries[0]), c2 = loopDirection(entries[1]);
        const double m1 = -dot(c1, tF), m2 = -dot(c2, tF);
        // Uses the side of the vertex that opposes the foot's direction better, or the mean of
        // both sides if neither reaches 0.7. If both sides lie 60 degrees off exact opposition,
        // each scores 0.5 and the mean, which opposes it exactly, is used.
        tQ = std::max(m1, m2) < 0.7 ? pairfinderUnit(c1 + c2) : m2 < m1 ? c1 : c2;
    }
    computeNormals(x, foot);
    // A failed check is GoOn, not Stop, because a segment farther away may still face the point
    // properly.
    if (!isMutualCut(x, foot, tQ, tF, 2)) return Verdict::GoOn;
    const bool vertexType = qAtVertex || footAtVertex;
    finder.pairs.emplace_back(EdgePoint(qEdge, sQ), EdgePoint(s.edge, sF), d2,
                              vertexType ? NarrowPointPair::VertexEdge : NarrowPointPair::EdgeEdge);
    return Verdict::Stop;
}

bool PairFinderSearch::isMutualCut(const DVec3& p, const DVec3& q, const DVec3& a, const DVec3& b, int mode) const
{
    const DVec3 &n0 = finder.normals[0], &n1 = finder.normals[1];
    // Without usable normals there is no side to look towards, so no pair is accepted.
    if (std::isnan(n0.x()) || std::isnan(n1.x())) return false;
    if (!finder.planar && std::abs(dot(n0, a)) > 0.9) return false;
    if (std::abs(dot(n1, b)) > 0.9) return false;
    // Each cross product points to the left of the loop as seen against the normal, and both must
    // look towards the other point. With normals (0, 0, 1), a = (1, 0, 0), b = (-1, 0, 0) and q at
    // p + (0, 1, 0), both products are 1. Coinciding points make u NaN and are refused, which also
    // keeps a zero distance out of the doubling radius in searchFromInnerPoint.
    const DVec3 c1 = pairfinderUnit(cross(n0, a)), c2 = pairfinderUnit(cross(n1, b)), u = pairfinderUnit(q - p);
    // 0.5 lets the connecting line lean up to 60 degrees from each inward direction, 0.8 only
    // about 37 degrees.
    const double threshold = mode == 1 ? 0.8 : 0.5;
    return dot(c1, u) >= threshold && dot(c2, -u) >= threshold;
}

// Leaves its result in finder.normals, overwritten at each call, so isMutualCut has to follow with
// the same points in the same order.
void PairFinderSearch::computeNormals(const DVec3& p, const DVec3& q)
{
    if (finder.planar) {
        finder.normals[0] = finder.normals[1] = planeNormal;
        return;
    }
    const Param2d none{std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::quiet_NaN(), -1};
    const DVec3* points[2] = {&p, &q};
    for (int k = 0; k < 2; ++k) {
        Param2d& at = finder.projections[static_cast<std::size_t>(k)];
        // Cleared each time so that no parameter from the previous pair of points carries over
        // into this projection.
        at = Param2d{0, 0, -1};
        finder.geom->pointProjectFac(finder.face, none, *points[k], at);
    }
    finder.geom->faceNormal(finder.face, finder.projections, finder.normals);
}

}  // namespace

NarrowPointPairFinder::NarrowPointPairFinder(const Geom3Virtual& onGeom, const vndatacarrier::RenderDrawGeom3D& display,
                                             const std::vector<vnvec::DVec3>& points, int onFace,
                                             const std::vector<std::vector<double>>& arcLengths, double narrowWidth)
    : geom(&onGeom), face(onFace), coords(&points), absTol(onGeom.getAbsTol()), width(narrowWidth), projections(2),
      normals(2)
{
    // Runs last because the search reads geom, coords and width through the finder and writes to
    // elements 0 and 1 of projections and normals, which must already have their size. The finder
    // stores only the addresses of the geometry and the points, so both must outlive any later use
    // through it.
    PairFinderSearch(*this, display, arcLengths).run();
}

}  // namespace vngeom
