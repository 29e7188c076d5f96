/*
 * Treats a closed loop of face edges as one arc length axis, and places positions and oriented
 * intervals on it. EdgeLoop::build sums the polygon lengths of the edges, and these sums convert
 * between a point on an edge and a loop parameter. A position is either a point on an edge or a
 * loop vertex, and an interval runs between two positions or, without an end, round the whole
 * loop. Positions share their loop and intervals may share positions, so update stamps tell which
 * objects a change has already reached. When edges are split, the loop must be rebuilt by
 * splitEdges first, and its vertex map is then passed to the positions and intervals.
 */
#include "tqgeom/edgeloop.h"

#include "tqgeom/domadj.h"
#include "tqgeom/edgepolygon.h"
#include "tqutil/coordhashmap.h"
#include "tqutil/exception.h"
#include "tqgeom/geom3virtual.h"

#include <algorithm>
#include <cmath>

namespace vngeom {

namespace {

constexpr const char* edgeloopSource = "edgeloop";
// The least dot product of the unit tangents of two edges at a common vertex for one chain.
constexpr double edgeloopChainCosTol = 0.9;

[[noreturn]] void edgeloopAssertionFailure(int line)
{
    throw vnbase::Exception(edgeloopSource, line, "TOLVEX_assertion_failure");
}

// The caller passes its own __LINE__, so the exception names the check that failed and not this
// helper.
void edgeloopRequire(bool condition, int line)
{
    if (!condition) edgeloopAssertionFailure(line);
}

bool edgeloopHolds(const vnvec::SmallSet<int, 4>& set, int value)
{
    return std::find(set.begin(), set.end(), value) != set.end();
}

// Whether travel by the nonzero signed distance dist runs along an edge of loop direction d.
bool edgeloopRunsAlong(Direction d, double dist) { return (d == DirAlong) == (dist > 0); }

}  // namespace

EdgeLoop::EdgeLoop(Geom3Virtual* onGeom, int faceIndex, int loopNumber, const LoopEdges& loopEdges)
    : geom(onGeom), face(faceIndex), loopIndex(loopNumber), edges(loopEdges)
{
    // Must come first, as the shortest edge below is read from the cumulative lengths that build
    // fills.
    build(onGeom, false);
    gscale = onGeom->getGScale(GeomMesh::FirstBox);
    double shortest = cumLength.empty() ? 0.0 : cumLength[0];
    for (int k = 1; k < getNumEdges(); ++k)
        shortest = std::min(shortest, loopEdgeLength(k));
    // A tenth of the shortest edge keeps the tolerance well below any edge length, and the cap
    // ties it to the model scale: with a shortest edge of 0.002 and a scale of 1 the result is
    // 1e-6, not 2e-4.
    loopTol = std::min(0.1 * shortest, 1e-6 * gscale);
}

// The shared_from_this base is default constructed on purpose: the copy gets its own owner and
// must not refer to that of the source. The update stamp is taken over, so stamp comparisons give
// the same result on the copy.
EdgeLoop::EdgeLoop(const EdgeLoop& other)
    : NarrowFaceRegionsUpdateCopy(other.getUpdateStamp()),
      std::enable_shared_from_this<EdgeLoop>(),
      geom(other.geom),
      gscale(other.gscale),
      face(other.face),
      loopIndex(other.loopIndex),
      edges(other.edges),
      polygons(other.polygons),
      tangentChain(other.tangentChain),
      chainBreakVertex(other.chainBreakVertex),
      cumLength(other.cumLength),
      loopTol(other.loopTol),
      edgeToLoopIndex(other.edgeToLoopIndex),
      loopVertices(other.loopVertices)
{
}

void EdgeLoop::clearCopy() { clearOwnCopy(); }

std::shared_ptr<NarrowFaceRegionsUpdateCopy> EdgeLoop::makeCopy() { return std::make_shared<EdgeLoop>(*this); }

// Runs in two modes. At construction it fills all the derived data; after a split, splitEdges has
// already set the edges, chains and edge map, so polygons, lengths and vertices are renewed and
// the rest is left as it stands.
void EdgeLoop::build(Geom3Virtual* onGeom, bool afterSplit)
{
    const std::shared_ptr<DomAdj> adj = onGeom->getDomAdj();
    vnvec::SmallSet<int, 4> insideEdges;
    if (!afterSplit) {
        // Edges whose adjacency value is 2 are collected here, then kept out of the edge map and
        // given chain -1 below. After a split this is not needed, since both facts are carried
        // over.
        for (const auto& [edge, value] : adj->getAdjForDimPair(2, 1, MergeVoidRegions).at(static_cast<std::size_t>(face)))
            if (value == 2) insideEdges.push_back(edge);
    }
    const std::size_t n = edges.size();
    polygons.resize(n);
    cumLength.resize(n);
    double running = 0;
    for (std::size_t k = 0; k < n; ++k) {
        const int e = edges[k].first;
        // An edge left out of the map cannot be looked up by its number: findLoopEdgeOfEdge gives
        // -1 and loopEdgeOf throws. If an edge occurs twice, emplace keeps its first loop index.
        if (!afterSplit && !edgeloopHolds(insideEdges, e)) edgeToLoopIndex.emplace(e, static_cast<int>(k));
        polygons[k] = onGeom->getEdgePolygon(e, false);
        running += polygons[k]->getArcLength();
        // Each entry is the loop parameter at the end of its edge, so lengths 2, 3 and 5 give 2, 5
        // and 10, and the last entry is the loop length.
        cumLength[k] = running;
    }
    const DomAdj::AdjLists& edgeVertices = adj->getAdjForDimPair(1, 0, MergeVoidRegions);
    loopVertices.resize(n);
    for (std::size_t k = 0; k < n; ++k) {
        const DomAdj::AdjList& ends = edgeVertices.at(static_cast<std::size_t>(edges[k].first));
        edgeloopRequire(ends.size() == 2, __LINE__);
        // Picks the end whose stored value equals the loop direction of the edge, so loop vertex k
        // is where edge k begins in loop order. The rest of the code relies on this numbering.
        loopVertices[k] = ends[0].second == edges[k].second ? ends[0].first : ends[1].first;
    }
    if (afterSplit) return;
    std::vector<double> angles;
    onGeom->getContinuousTangentEdgeCC(face, edges, loopVertices, polygons, tangentChain, angles, chainBreakVertex,
                                       edgeloopChainCosTol);
    // Has to follow the call above, which fills the chain numbers that are overwritten here.
    for (std::size_t k = 0; k < n; ++k)
        if (edgeloopHolds(insideEdges, edges[k].first)) tangentChain[k] = -1;
}

double EdgeLoop::getEdgeStartParameter(int k) const
{
    return k == 0 ? 0.0 : cumLength[static_cast<std::size_t>(k - 1)];
}

double EdgeLoop::loopEdgeLength(int k) const { return cumLength[static_cast<std::size_t>(k)] - getEdgeStartParameter(k); }

double EdgeLoop::polygonLength(int k) const { return polygons[static_cast<std::size_t>(k)]->getArcLength(); }

int EdgeLoop::loopEdgeOf(int edge) const
{
    const auto it = edgeToLoopIndex.find(edge);
    if (it == edgeToLoopIndex.end()) edgeloopAssertionFailure(__LINE__);
    return it->second;
}

double EdgeLoop::getLoopParameter(const EdgePoint& p) const { return getLoopParameterAt(p, loopEdgeOf(p.edge)); }

// Maps a point on loop edge k to the loop axis. If edge 1 covers 2 to 5 and the point has
// parameter 1, the result is 3 when the edge runs along the loop and 4 when it runs against it.
double EdgeLoop::getLoopParameterAt(const EdgePoint& p, int k) const
{
    edgeloopRequire(k >= 0 && k < getNumEdges(), __LINE__);
    const double a = getEdgeStartParameter(k), b = cumLength[static_cast<std::size_t>(k)], t = p.param;
    const bool along = getLoopEdgeDirection(k) == DirAlong;
    if (k == getNumEdges() - 1) {
        // The end of the last edge is also the start of the loop. Points within the tolerance of
        // it become 0, which keeps them below the loop length as getForwardDistance demands.
        if (along ? t >= (b - a) - loopTol : t < loopTol) return 0.0;
    }
    return along ? a + t : b - t;
}

double EdgeLoop::getLoopDistance(const EdgePoint& a, const EdgePoint& b) const
{
    return getForwardDistance(getLoopParameter(a), getLoopParameter(b));
}

// Distance travelled in loop direction from a to b, passing the loop start if need be: in a loop
// of length 10, from 8 to 3 is 5. Equal parameters give 0, not a full turn.
double EdgeLoop::getForwardDistance(double a, double b) const
{
    const double length = getLoopLength();
    edgeloopRequire(a >= 0 && a < length && b >= 0 && b < length, __LINE__);
    return a <= b ? b - a : length - a + b;
}

int EdgeLoop::findLoopEdge(double s) const
{
    const double length = getLoopLength();
    edgeloopRequire(s >= 0 && s <= length, __LINE__);
    if (s == 0 || s == length) return 0;
    // Looks for the first cumulative length strictly above s, so a joint belongs to the edge that
    // follows it: with 2, 5 and 10, s = 5 gives edge 2.
    const auto it = std::upper_bound(cumLength.begin(), cumLength.end(), s);
    edgeloopRequire(it != cumLength.end(), __LINE__);
    return static_cast<int>(it - cumLength.begin());
}

double EdgeLoop::getEdgeParameter(int k, double s) const
{
    const double start = getEdgeStartParameter(k), end = cumLength.at(static_cast<std::size_t>(k));
    // The range is half open to match findLoopEdge. For an edge covering 2 to 5, s = 3 becomes 1
    // along the loop or 2 against it, measured in the edge's own direction.
    edgeloopRequire(s >= start && s < end, __LINE__);
    return getLoopEdgeDirection(k) == DirAlong ? s - start : end - s;
}

EdgePoint EdgeLoop::getEdgePointAt(double s) const
{
    const int k = findLoopEdge(s);
    return EdgePoint(edges[static_cast<std::size_t>(k)].first, getEdgeParameter(k, s));
}

// Unlike loopEdgeOf, this reports an unmapped edge as -1, so callers can test for it without an
// exception.
int EdgeLoop::findLoopEdgeOfEdge(int edge) const
{
    const auto it = edgeToLoopIndex.find(edge);
    return it == edgeToLoopIndex.end() ? -1 : it->second;
}

Direction EdgeLoop::getEdgeDirection(int edge) const { return getLoopEdgeDirection(loopEdgeOf(edge)); }

double EdgeLoop::getEdgeLength(int edge) const { return loopEdgeLength(loopEdgeOf(edge)); }

int EdgeLoop::findLoopVertex(int vertex) const
{
    const auto it = std::find(loopVertices.begin(), loopVertices.end(), vertex);
    edgeloopRequire(it != loopVertices.end(), __LINE__);
    return static_cast<int>(it - loopVertices.begin());
}

// Gives the loop vertex from which travel over the edge in direction d sets out. If d agrees with
// the loop that is vertex k, otherwise it is the far end, k + 1, which wraps to 0 after the last
// edge.
int EdgeLoop::getLoopVertexAtEdge(int edge, Direction d) const
{
    const int k = loopEdgeOf(edge);
    return d == getLoopEdgeDirection(k) ? k : (k + 1) % getNumEdges();
}

// Collects the edges met going forward from one loop vertex to another. With four edges, from 3 to
// 1 gives a count of 2 and the edges 3 and 0. Equal vertices give an empty list, not the whole
// loop.
EdgeLoop::LoopEdges EdgeLoop::getEdgesBetween(int from, int to) const
{
    const int n = getNumEdges();
    const int count = from < to ? to - from : to + n - from;
    LoopEdges out;
    if (from == to) return out;
    out.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        out.push_back(edges[static_cast<std::size_t>((from + i) % n)]);
    return out;
}

// Loop vertex v lies between edges v - 1 and v, and vertex 0 between the last edge and the first.
bool EdgeLoop::chainsAgreeAt(int v) const
{
    const int before = v == 0 ? getNumEdges() - 1 : v - 1;
    return tangentChain[static_cast<std::size_t>(before)] == tangentChain[static_cast<std::size_t>(v)];
}

// The break vertex is tested separately because equal chain numbers on both sides would otherwise
// report it as smooth.
bool EdgeLoop::isTangentContinuousAt(int v) const { return v != chainBreakVertex && chainsAgreeAt(v); }

// Answers whether travel from p in the given direction can go on without a corner. Inside an edge,
// or at an end from which travel leads back into the edge, the answer is yes; only when travel
// leaves the edge is the vertex itself examined. The end tests are exact, so a point merely close
// to an end counts as inside.
bool EdgeLoop::isTangentContinuousThrough(const EdgePoint& p, int travelDir) const
{
    edgeloopRequire(travelDir != 0, __LINE__);
    const int k = loopEdgeOf(p.edge);
    const double length = polygonLength(k), t = p.param;
    const int d = getLoopEdgeDirection(k);
    if (t != 0 && t != length) return true;
    if (t == 0 && (travelDir == d || length == 0)) return true;
    if (t == length && t != 0 && travelDir != d) return true;
    // Forward travel leaves loop edge k over vertex k + 1, backward travel over vertex k.
    const int v = travelDir > 0 ? (k + 1) % getNumEdges() : k;
    return isTangentContinuousAt(v);
}

// Returns the index of a loop vertex whose zone holds the point, or -1 if there is none. A zone is
// the larger of twice the vertex tolerance and tol, so passing a small tol does not shrink it
// below the vertex tolerance.
int EdgeLoop::findNearVertex(const EdgePoint& p, double tol) const
{
    const int k = loopEdgeOf(p.edge), n = getNumEdges();
    int startVertex = k, endVertex = (k + 1) % n;
    // From here on, start and end follow the edge's own parameter, where 0 is the start, and no
    // longer the loop order.
    if (getLoopEdgeDirection(k) != DirAlong) std::swap(startVertex, endVertex);
    const auto zone = [&](int loopVertex) {
        return std::max(2 * geom->getVtxAbsTol(loopVertices[static_cast<std::size_t>(loopVertex)], gscale), tol);
    };
    const double zoneStart = zone(startVertex), zoneEnd = zone(endVertex);
    const double length = polygonLength(k), t = p.param;
    // The parameter may overshoot the edge length by up to the end zone and is then still assigned
    // to a vertex.
    edgeloopRequire(t >= 0 && t <= length + zoneEnd, __LINE__);
    const bool nearStart = t < zoneStart, nearEnd = length - t < zoneEnd;
    if (nearStart && nearEnd) return (zoneEnd - (length - t)) <= (zoneStart - t) ? endVertex : startVertex;
    if (nearStart) return startVertex;
    if (nearEnd) return endVertex;
    return -1;
}

vnvec::DVec3 EdgeLoop::evalPoint(const EdgePoint& p) const
{
    const int k = loopEdgeOf(p.edge);
    vnvec::DVec3 x;
    polygons[static_cast<std::size_t>(k)]->edgeChainEval(1, &p.param, 0, &x, nullptr, nullptr, nullptr);
    return x;
}

vnvec::DVec3 EdgeLoop::evalTangent(const EdgePoint& p) const
{
    const int k = loopEdgeOf(p.edge);
    vnvec::DVec3 x, d1;
    polygons[static_cast<std::size_t>(k)]->edgeChainEval(1, &p.param, 1, &x, &d1, nullptr, nullptr);
    // Turns the derivative into loop direction, so tangents of neighbouring edges can be compared
    // whichever way the edges run.
    if (getLoopEdgeDirection(k) != DirAlong) d1 = -d1;
    return d1 / d1.norm();
}

// Tangents of the edge before and the edge after the vertex, both in loop direction. A default
// pair is returned if either edge is not in the edge map, since evalTangent would throw for it.
std::pair<vnvec::DVec3, vnvec::DVec3> EdgeLoop::evalVertexTangents(int v) const
{
    const int n = getNumEdges();
    const int before = edges[static_cast<std::size_t>(v == 0 ? n - 1 : v - 1)].first;
    const int after = edges[static_cast<std::size_t>(v)].first;
    if (findLoopEdgeOfEdge(before) < 0 || findLoopEdgeOfEdge(after) < 0) return {};
    const auto loopEnd = [&](int edge, bool atEnd) {
        const double length = polygonLength(loopEdgeOf(edge));
        // An edge that runs against the loop has its loop end at parameter 0, so the choice
        // between 0 and the length is swapped for it.
        return EdgePoint(edge, (getEdgeDirection(edge) == DirAlong) == atEnd ? length : 0.0);
    };
    return {evalTangent(loopEnd(before, true)), evalTangent(loopEnd(after, false))};
}

// Moves p by a signed distance along the loop, crossing vertices while the tangent is continuous.
// At a corner p stays there and dist is cut to what was covered: asked for 5 with 2 left on the
// edge and a corner at its end, dist comes back as 2.
bool EdgeLoop::moveAlongChain(double& dist, EdgePoint& p) const
{
    if (dist == 0) return false;
    // A move shorter than the loop can be used up within n edges, which is what bounds the walk
    // below.
    edgeloopRequire(std::abs(dist) < getLoopLength(), __LINE__);
    const int n = getNumEdges();
    const int k = loopEdgeOf(p.edge);
    const double length = polygonLength(k), g = std::abs(dist), t = p.param;
    const bool forward = edgeloopRunsAlong(getLoopEdgeDirection(k), dist);
    if (forward && g <= length - t) {
        p.param = t + g;
        return true;
    }
    if (!forward && g <= t) {
        p.param = t - g;
        return true;
    }
    // The distance still to go once the rest of the first edge is used up. Each edge passed
    // completely takes its length off it.
    double h = forward ? g - (length - t) : g - t;
    int c = k;
    for (int step = 0; step < n; ++step) {
        // Going forward, the vertex ahead of edge c is c + 1 and so is the next edge. Going
        // backward, the vertex is c and the next edge is c - 1.
        const int v = dist > 0 ? (c + 1) % n : c;
        const int next = dist > 0 ? v : (c == 0 ? n - 1 : c - 1);
        if (!isTangentContinuousAt(v)) {
            const std::size_t cs = static_cast<std::size_t>(c);
            const double stop = edgeloopRunsAlong(edges[cs].second, dist) ? polygonLength(c) : 0.0;
            p = EdgePoint(edges[cs].first, stop);
            dist = dist > 0 ? dist - h : dist + h;
            return stop != t;
        }
        const double nextLength = polygonLength(next);
        if (h <= nextLength) {
            const std::size_t ns = static_cast<std::size_t>(next);
            // An edge run through in its own direction is entered at parameter 0, otherwise at its
            // length, from which the remainder is then subtracted.
            p = EdgePoint(edges[ns].first, edgeloopRunsAlong(edges[ns].second, dist) ? h : nextLength - h);
            return h > 0;
        }
        h -= nextLength;
        c = next;
    }
    edgeloopAssertionFailure(__LINE__);
}

// Replaces each loop edge by its pieces and returns, for each old loop vertex, its index in the
// new loop. edgePieces is indexed by edge number and lists the pieces in the old edge's own
// direction.
std::vector<int> EdgeLoop::splitEdges(Geom3Virtual* onGeom, const std::vector<LoopEdges>& edgePieces)
{
    const std::size_t n = edges.size();
    for (const auto& [edge, dir] : edges)
        edgeloopRequire(edge >= 0 && static_cast<std::size_t>(edge) < edgePieces.size(), __LINE__);
    clearCopy();
    stepUpdateStamp();
    std::vector<int> vertexMap(n, 0);
    // A vertex moves up by the number of pieces before it: piece counts of 2, 1 and 3 give the map
    // 0, 2, 3.
    for (std::size_t k = 0; k + 1 < n; ++k)
        vertexMap[k + 1] = vertexMap[k] + static_cast<int>(edgePieces[static_cast<std::size_t>(edges[k].first)].size());
    LoopEdges newEdges;
    std::vector<int> newChains;
    std::map<int, int> newMap;
    for (std::size_t k = 0; k < n; ++k) {
        const auto& [edge, dir] = edges[k];
        const bool mapped = edgeToLoopIndex.contains(edge);
        const LoopEdges& pieces = edgePieces[static_cast<std::size_t>(edge)];
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            // If the loop runs against the old edge, the pieces are taken from the back and each
            // direction is flipped, so that the new list is again in loop order.
            const auto& piece = dir == DirAlong ? pieces[i] : pieces[pieces.size() - 1 - i];
            const Direction pieceDir = dir == DirAlong ? piece.second : static_cast<Direction>(-piece.second);
            // The current list size is the index this piece is about to get, so the entry must be
            // made before the piece is appended. Pieces of an unmapped edge remain unmapped.
            if (mapped) newMap.emplace(piece.first, static_cast<int>(newEdges.size()));
            newEdges.emplace_back(piece.first, pieceDir);
            // The pieces inherit the chain number of their edge, which is why build does not
            // compute chains again after a split.
            newChains.push_back(tangentChain[k]);
        }
    }
    edges = std::move(newEdges);
    tangentChain = std::move(newChains);
    edgeToLoopIndex = std::move(newMap);
    // Needs the new edge list in place, because it reads polygons and end vertices from it.
    build(onGeom, true);
    if (chainBreakVertex != -1) chainBreakVertex = vertexMap[static_cast<std::size_t>(chainBreakVertex)];
    return vertexMap;
}

// Starts the same cyclic order at another edge: four edges 0 to 3 with first = 2 give 2, 3, 0, 1.
// An empty list stays empty.
EdgeLoop::LoopEdges getRotatedEdges(const EdgeLoop::LoopEdges& edges, int first)
{
    const std::size_t size = edges.size();
    EdgeLoop::LoopEdges out;
    out.reserve(size);
    for (std::size_t i = 0; i < size; ++i)
        out.push_back(edges[(static_cast<std::size_t>(first) + i) % size]);
    return out;
}

EdgeLoopPosition::EdgeLoopPosition(const std::shared_ptr<EdgeLoop>& onLoop, int stamp)
    : NarrowFaceRegionsUpdateCopy(stamp), loop(onLoop)
{
}

EdgeLoopPosition::~EdgeLoopPosition() = default;

int EdgeLoopPosition::stepUpdateStamp()
{
    const int old = getUpdateStamp();
    const int stamp = stepOwnStamp();
    // Several positions can share one loop. Whichever steps first takes the loop along; for the
    // others its stamp no longer equals their old one, so it is not stepped again.
    if (loop->getUpdateStamp() == old) loop->stepUpdateStamp();
    return stamp;
}

void EdgeLoopPosition::clearCopy()
{
    clearOwnCopy();
    loop->clearCopy();
}

int EdgeLoopPosition::touch()
{
    clearCopy();
    stepUpdateStamp();
    return loop->getUpdateStamp();
}

// If the loop already has a cached copy, the copied position is put on that one; otherwise it
// stays on the original loop. Copying a position therefore does not itself start a copy of the
// loop.
std::shared_ptr<EdgeLoop> EdgeLoopPosition::loopForCopy() const
{
    return loop->getCopyCache() ? std::static_pointer_cast<EdgeLoop>(loop->getCopy()) : loop;
}

namespace {

bool edgeloopSameLoop(const EdgeLoopPosition& a, const EdgeLoopPosition& b)
{
    // Compares loop indices and not pointers, so a position on a copied loop can still equal one
    // on the original.
    return a.getLoop()->getLoopIndex() == b.getLoop()->getLoopIndex();
}

}  // namespace

EdgeLoopPositionEdg::EdgeLoopPositionEdg(const std::shared_ptr<EdgeLoop>& onLoop, const EdgePoint& at)
    : EdgeLoopPosition(onLoop), point(at)
{
}

EdgeLoopPositionEdg::~EdgeLoopPositionEdg() = default;

std::shared_ptr<NarrowFaceRegionsUpdateCopy> EdgeLoopPositionEdg::makeCopy()
{
    return std::make_shared<EdgeLoopPositionEdg>(loopForCopy(), point);
}

bool EdgeLoopPositionEdg::isEqual(const EdgeLoopPosition& other) const
{
    return edgeloopSameLoop(*this, other) && point == getEdgePoint(other);
}

double EdgeLoopPositionEdg::getLoopParameter() const { return getLoop()->getLoopParameter(point); }

// Turns a point on a split edge into the vertex where its piece ends. The loop must have been
// split already, because the new piece is looked up in the loop's edge map. A new object is
// returned, as a vertex position is another type.
std::shared_ptr<EdgeLoopPosition> EdgeLoopPositionEdg::updateAfterSplit(const std::vector<int>&,
                                                                        const std::vector<EdgeLoop::LoopEdges>& edgePieces,
                                                                        const SplitPoints& splitPoints)
{
    clearCopy();
    const std::size_t edge = static_cast<std::size_t>(point.edge);
    edgeloopRequire(edge < splitPoints.size() && splitPoints[edge] && edge < edgePieces.size(), __LINE__);
    double t = point.param;
    // Yields the index of the piece that belongs to the parameter; a missing or out of range index
    // is rejected below.
    const int* piece = splitPoints[edge]->insert(&t, 0, false).first;
    edgeloopRequire(piece != nullptr && *piece >= 0 && static_cast<std::size_t>(*piece) < edgePieces[edge].size(),
                    __LINE__);
    const auto& [pieceEdge, pieceDir] = edgePieces[edge][static_cast<std::size_t>(*piece)];
    // With the piece direction negated, travel starts at the far end of the piece. For piece 0 of
    // 3 this is the vertex between pieces 0 and 1, in the old edge's direction.
    const int vertex = getLoop()->getLoopVertexAtEdge(pieceEdge, static_cast<Direction>(-pieceDir));
    return std::make_shared<EdgeLoopPositionVtx>(getLoop(), vertex, getUpdateStamp() + 1);
}

EdgeLoopPositionVtx::EdgeLoopPositionVtx(const std::shared_ptr<EdgeLoop>& onLoop, int vertex, int stamp)
    : EdgeLoopPosition(onLoop, stamp), loopVertex(vertex)
{
}

EdgeLoopPositionVtx::~EdgeLoopPositionVtx() = default;

std::shared_ptr<NarrowFaceRegionsUpdateCopy> EdgeLoopPositionVtx::makeCopy()
{
    return std::make_shared<EdgeLoopPositionVtx>(loopForCopy(), loopVertex);
}

bool EdgeLoopPositionVtx::isEqual(const EdgeLoopPosition& other) const
{
    return edgeloopSameLoop(*this, other) && other.getLoopVertexIndex() == loopVertex;
}

int EdgeLoopPositionVtx::getVertex() const
{
    return getLoop()->getLoopVertices().at(static_cast<std::size_t>(loopVertex));
}

// Loop vertex k has the parameter at which loop edge k begins, so vertex 0 lies at 0.
double EdgeLoopPositionVtx::getLoopParameter() const { return getLoop()->getEdgeStartParameter(loopVertex); }

std::shared_ptr<EdgeLoopPosition> EdgeLoopPositionVtx::updateAfterSplit(const std::vector<int>& vertexMap,
                                                                        const std::vector<EdgeLoop::LoopEdges>&,
                                                                        const SplitPoints&)
{
    clearCopy();
    // Steps this position alone and not the loop, whose stamp splitEdges has already advanced.
    stepOwnStamp();
    loopVertex = vertexMap.at(static_cast<std::size_t>(loopVertex));
    return shared_from_this();
}

// A vertex position has no single edge, so it yields a default EdgePoint; callers that need an
// edge check the vertex index first.
EdgePoint getEdgePoint(const EdgeLoopPosition& p)
{
    if (p.getVertex() != -1) return EdgePoint();
    return p.getLoop()->getEdgePointAt(p.getLoopParameter());
}

// Goes through the loop parameter, which both kinds of position have. A vertex is thus evaluated
// as the beginning of the edge that follows it.
vnvec::DVec3 evalPosition(const EdgeLoopPosition& p)
{
    const EdgeLoop& loop = *p.getLoop();
    return loop.evalPoint(loop.getEdgePointAt(p.getLoopParameter()));
}

namespace {

// Makes a vertex position if the point is near enough to a vertex, and an edge position otherwise.
// The loop must be owned by a shared_ptr, or shared_from_this fails.
std::shared_ptr<EdgeLoopPosition> edgeloopSnapped(EdgeLoop& loop, const EdgePoint& p, double tol)
{
    const int vertex = loop.findNearVertex(p, tol);
    const std::shared_ptr<EdgeLoop> shared = loop.shared_from_this();
    if (vertex == -1) return std::make_shared<EdgeLoopPositionEdg>(shared, p);
    return std::make_shared<EdgeLoopPositionVtx>(shared, vertex);
}

bool edgeloopAtCorner(const EdgeLoop& loop, int loopVertex)
{
    return loopVertex >= 0 && !loop.isTangentContinuousAt(loopVertex);
}

}  // namespace

std::shared_ptr<EdgeLoopPosition> makePosition(EdgeLoop& loop, const EdgePoint& p)
{
    return edgeloopSnapped(loop, p, loop.getLoopTol());
}

// Finds the place halfway forward from a to b. In a loop of length 10, a = 8 and b = 4 are 6
// apart, so the middle is 11, which wraps to 1.
std::shared_ptr<EdgeLoopPosition> makeMidPosition(EdgeLoop& loop, double a, double b)
{
    const double d = loop.getForwardDistance(a, b);
    double m = a + 0.5 * d;
    if (m >= loop.getLoopLength()) m -= loop.getLoopLength();
    const int k = loop.findLoopEdge(m);
    const EdgePoint p(loop.getEdges()[static_cast<std::size_t>(k)].first, loop.getEdgeParameter(k, m));
    const double edgeLength = loop.getCumLength()[static_cast<std::size_t>(k)] - loop.getEdgeStartParameter(k);
    // A wide tolerance draws the middle onto a vertex where possible. A fifth of the distance is
    // less than the half that separates the middle from a and b, so this term alone cannot carry
    // it past either.
    return edgeloopSnapped(loop, p, std::max(0.2 * d, 2e-4 * edgeLength));
}

// Settles on one position for two that are to meet. A corner wins over a place that is not a
// corner; if neither or both are corners, the middle is used. The order of the arguments matters,
// because the middle is sought forward from a to b.
std::shared_ptr<EdgeLoopPosition> choosePosition(EdgeLoop& loop, const std::shared_ptr<EdgeLoopPosition>& a,
                                                 const std::shared_ptr<EdgeLoopPosition>& b)
{
    edgeloopRequire(a->getLoop()->getLoopIndex() == loop.getLoopIndex() &&
                        b->getLoop()->getLoopIndex() == loop.getLoopIndex(),
                    __LINE__);
    const double sa = a->getLoopParameter(), sb = b->getLoopParameter();
    const double d = loop.getForwardDistance(sa, sb);
    const int va = a->getLoopVertexIndex(), vb = b->getLoopVertexIndex();
    // The second test catches positions that are close across the loop start, where the forward
    // distance is nearly the full length. For such pairs a vertex is preferred to an edge point,
    // otherwise a is kept.
    if (loop.getLoopTol() >= d || loop.getLoopTol() >= loop.getLoopLength() - d) return va < 0 && vb >= 0 ? b : a;
    const bool cornerA = edgeloopAtCorner(loop, va), cornerB = edgeloopAtCorner(loop, vb);
    if (cornerA && !cornerB) return a;
    if (!cornerA && cornerB) return b;
    return makeMidPosition(loop, sa, sb);
}

std::shared_ptr<EdgeLoopInterval> makeInterval(EdgeLoop& loop, const EdgePoint& a, const EdgePoint& b)
{
    return std::make_shared<EdgeLoopInterval>(makePosition(loop, a), makePosition(loop, b));
}

// Builds the interval of whole edges from a to b, leaving out edges that are covered in part. Two
// points on the same edge give an interval without positions.
std::shared_ptr<EdgeLoopInterval> makeEdgeInterval(EdgeLoop& loop, const EdgePoint& a, const EdgePoint& b)
{
    if (a.edge == b.edge) return std::make_shared<EdgeLoopInterval>();
    const int k = loop.findLoopEdgeOfEdge(a.edge), j = loop.findLoopEdgeOfEdge(b.edge);
    edgeloopRequire(k >= 0 && j >= 0, __LINE__);
    const int n = loop.getNumEdges();
    // Whether t lies exactly at the loop start (atLoopStart) or end of loop edge i.
    const auto atLoopEnd = [&loop](int i, double t, bool atLoopStart) {
        const double length = loop.getCumLength()[static_cast<std::size_t>(i)] - loop.getEdgeStartParameter(i);
        return t == (((loop.getLoopEdgeDirection(i) == DirAlong) == atLoopStart) ? 0.0 : length);
    };
    // A point past the start of its edge moves the first vertex on to the next edge, and b counts
    // its edge only if it is exactly at the loop end. With four edges, a inside edge 1 and b at
    // the end of edge 3 give vertices 2 and 0.
    const int first = atLoopEnd(k, a.param, true) ? k : (k + 1) % n;
    const int last = atLoopEnd(j, b.param, false) ? (j + 1) % n : j;
    return makeVertexInterval(loop, first, last);
}

std::shared_ptr<EdgeLoopInterval> makeVertexInterval(EdgeLoop& loop, int first, int last)
{
    const std::shared_ptr<EdgeLoop> shared = loop.shared_from_this();
    return std::make_shared<EdgeLoopInterval>(std::make_shared<EdgeLoopPositionVtx>(shared, first),
                                              std::make_shared<EdgeLoopPositionVtx>(shared, last));
}

// An interval with a start and no end covers the whole loop, beginning at that position.
EdgeLoopInterval::EdgeLoopInterval(const PositionPtr& from) : start(from), orientation(1) {}

EdgeLoopInterval::EdgeLoopInterval(const PositionPtr& from, const PositionPtr& to)
    : start(from), end(to), orientation(1)
{
    edgeloopRequire(from->getLoop()->getLoopIndex() == to->getLoop()->getLoopIndex(), __LINE__);
}

int EdgeLoopInterval::stepUpdateStamp()
{
    const int old = getUpdateStamp();
    const int stamp = NarrowFaceRegionsUpdateCopy::stepUpdateStamp();
    // If start and end are the same object, its stamp differs after the first pass and the second
    // pass leaves it alone.
    for (const PositionPtr* p : {&start, &end})
        if (*p && (*p)->getUpdateStamp() == old) (*p)->stepUpdateStamp();
    return stamp;
}

void EdgeLoopInterval::clearCopy()
{
    clearOwnCopy();
    if (start) start->clearCopy();
    if (end) end->clearCopy();
}

std::shared_ptr<NarrowFaceRegionsUpdateCopy> EdgeLoopInterval::makeCopy()
{
    if (!start) return std::make_shared<EdgeLoopInterval>();
    const auto copyOf = [](const PositionPtr& p) { return std::static_pointer_cast<EdgeLoopPosition>(p->getCopy()); };
    const auto copy = end ? std::make_shared<EdgeLoopInterval>(copyOf(start), copyOf(end))
                          : std::make_shared<EdgeLoopInterval>(copyOf(start));
    // The constructors set the orientation to 1, so a reversed interval has to restore it here.
    copy->orientation = orientation;
    return copy;
}

// Covers the same part of the loop in the opposite sense. A whole loop keeps its start, as there
// is no end to swap with.
void EdgeLoopInterval::reverse()
{
    clearCopy();
    if (end) std::swap(start, end);
    orientation = -orientation;
}

// With orientation -1 the interval runs backward from start to end, so its length is the forward
// distance from end to start. From 2 to 8 in a loop of length 10 is 6 for orientation 1 and 4 for
// -1. Without an end it is the loop length.
double EdgeLoopInterval::getLength() const
{
    const EdgeLoop& loop = *getLoop();
    if (!end) return loop.getLoopLength();
    const double s = start->getLoopParameter(), e = end->getLoopParameter();
    return orientation == 1 ? loop.getForwardDistance(s, e) : loop.getForwardDistance(e, s);
}

// Classifies a loop parameter: 0 is outside, 1 at the start, 2 at the end and 3 inside.
// Measurement is forward from whichever end comes first in loop order; for 2 to 8 in a loop of
// length 10, s = 5 is 3 away out of 6 and so inside, while s = 9 is 7 away and outside.
int EdgeLoopInterval::locate(double s) const
{
    const EdgeLoop& loop = *getLoop();
    const double tol = loop.getLoopTol(), length = loop.getLoopLength();
    // A point just before the reference has a forward distance close to the full loop length, so
    // both extremes count as near.
    const auto near = [tol, length](double d) { return tol > std::abs(d) || tol > std::abs(d - length); };
    const bool forward = orientation == 1 || !end;
    const double c = (forward ? start : end)->getLoopParameter();
    const double d = loop.getForwardDistance(c, s);
    const bool atBegin = near(d);
    if (!end) return atBegin ? 1 : 3;
    // Equal ends have forward distance 0, so the point is either at the start or outside, and 2 is
    // not returned.
    if (start->isEqual(*end)) return atBegin ? 1 : 0;
    const double f = (orientation == 1 ? end : start)->getLoopParameter();
    if (atBegin) return orientation == 1 ? 1 : 2;
    if (near(loop.getForwardDistance(s, f))) return orientation == 1 ? 2 : 1;
    return d < loop.getForwardDistance(c, f) ? 3 : 0;
}

int EdgeLoopInterval::locatePoint(const EdgePoint& p) const
{
    const EdgeLoop& loop = *getLoop();
    const int k = loop.findLoopEdgeOfEdge(p.edge);
    // A point on an edge that the loop map does not hold counts as outside instead of raising an
    // exception.
    return k < 0 ? 0 : locate(loop.getLoopParameterAt(p, k));
}

// Returns 1 if the other interval begins where this one ends, -1 if it ends where this one begins,
// and 0 otherwise. If two intervals close the loop and both hold, 1 is returned. Both must have an
// end and the same orientation.
int EdgeLoopInterval::compareAdjacent(const EdgeLoopInterval& other) const
{
    edgeloopRequire(end && other.end, __LINE__);
    edgeloopRequire(getLoop()->getLoopIndex() == other.getLoop()->getLoopIndex(), __LINE__);
    edgeloopRequire(orientation == other.orientation, __LINE__);
    if (end->isEqual(*other.start)) return 1;
    if (other.end->isEqual(*start)) return -1;
    return 0;
}

void EdgeLoopInterval::setStart(const PositionPtr& p)
{
    clearCopy();
    edgeloopRequire(p && start && p->getLoop() == start->getLoop(), __LINE__);
    // Has to be read before start changes. A single point stays one, as both ends then move to the
    // new position.
    const bool single = isSinglePoint();
    start = p;
    if (single) end = p;
}

// A null position removes the end and so turns the interval into the whole loop from its start.
void EdgeLoopInterval::setEnd(const PositionPtr& p)
{
    clearCopy();
    edgeloopRequire(end && (!p || p->getLoop() == end->getLoop()), __LINE__);
    const bool single = isSinglePoint();
    end = p;
    if (single && p) start = p;
}

// The start stays and the end is taken over without a check, so the caller has to know that the
// other interval follows this one, as when compareAdjacent gives 1.
void EdgeLoopInterval::extendTo(const EdgeLoopInterval& other)
{
    clearCopy();
    end = other.end;
}

namespace {

EdgeLoop::LoopEdges edgeloopInDirection(EdgeLoop::LoopEdges edges, int orientation)
{
    std::vector<int> noVertices;
    if (orientation != 1) DomAdj::reverseOrdering(edges, noVertices);
    return edges;
}

}  // namespace

// Lists the edges in travel order. Both ends must be loop vertices; getEdgePieces is the one to
// use if an end may lie inside an edge.
EdgeLoop::LoopEdges EdgeLoopInterval::getEdges() const
{
    const EdgeLoop& loop = *getLoop();
    const int i = start->getLoopVertexIndex();
    edgeloopRequire(i >= 0, __LINE__);
    if (!end) return edgeloopInDirection(getRotatedEdges(loop.getEdges(), i), orientation);
    const int j = end->getLoopVertexIndex();
    edgeloopRequire(j >= 0, __LINE__);
    if (orientation == 1) return loop.getEdgesBetween(i, j);
    // A backward interval is collected forward from its end to its start, then reversed.
    return edgeloopInDirection(loop.getEdgesBetween(j, i), orientation);
}

// Lists the edges touched in travel order, including those covered in part at either end, with
// directions relative to the travel. An interval of length zero gives an empty list.
EdgeLoopInterval::EdgePieces EdgeLoopInterval::getEdgePieces() const
{
    EdgePieces out;
    if (getLength() == 0) return out;
    const EdgeLoop& loop = *getLoop();
    const int n = loop.getNumEdges(), o = orientation;
    // The loop position of the edge of a position inside an edge.
    const auto edgeOf = [&loop](const EdgeLoopPosition& p) {
        const int k = loop.findLoopEdgeOfEdge(getEdgePoint(p).edge);
        edgeloopRequire(k >= 0, __LINE__);
        return k;
    };
    const auto piece = [&loop, o](int k) {
        const auto& [edge, dir] = loop.getEdges()[static_cast<std::size_t>(k)];
        return std::pair<int, Direction>(edge, static_cast<Direction>(o * dir));
    };
    int k1 = -1, firstWhole = start->getLoopVertexIndex();
    if (firstWhole < 0) {
        k1 = edgeOf(*start);
        out.push_back(piece(k1));
        // The whole edges begin at the vertex where travel leaves the partial edge: k1 + 1 going
        // forward, k1 going backward.
        firstWhole = o == 1 ? (k1 + 1) % n : k1;
    }
    const EdgeLoopPosition& last = end ? *end : *start;
    int stop = last.getLoopVertexIndex(), k2 = -1;
    if (stop < 0) {
        k2 = edgeOf(last);
        if (k1 >= 0 && loop.getEdges()[static_cast<std::size_t>(k2)].first == loop.getEdges()[static_cast<std::size_t>(k1)].first)
            return out;
        // Mirrors the rule for the start. Going forward from edge 1 to edge 4 of five, the whole
        // edges run from vertex 2 to vertex 4, so the list is 1, 2, 3, 4.
        stop = o == 1 ? k2 : (k2 + 1) % n;
    }
    EdgeLoop::LoopEdges whole;
    if (!end)
        whole = edgeloopInDirection(getRotatedEdges(loop.getEdges(), firstWhole), o);
    else if (o == 1)
        whole = loop.getEdgesBetween(firstWhole, stop);
    else
        whole = edgeloopInDirection(loop.getEdgesBetween(stop, firstWhole), o);
    for (const auto& e : whole)
        out.push_back(e);
    if (k2 >= 0) out.push_back(piece(k2));
    return out;
}

int EdgeLoopInterval::countTangentChains() const
{
    const EdgeLoop& loop = *getLoop();
    const std::vector<int>& chains = loop.getTangentChain();
    if (!end) return chains.empty() ? 0 : *std::max_element(chains.begin(), chains.end());
    if (start->isEqual(*end)) return 0;
    const int n = loop.getNumEdges();
    const auto edgeOf = [&loop](const EdgeLoopPosition& p) {
        const int k = loop.findLoopEdgeOfEdge(getEdgePoint(p).edge);
        edgeloopRequire(k >= 0, __LINE__);
        return k;
    };
    const int vs = start->getLoopVertexIndex(), ve = end->getLoopVertexIndex();
    const int first = vs >= 0 ? vs : edgeOf(*start);
    // An end at vertex ve is reached over the edge before it, so that edge is the last to count,
    // and for vertex 0 it is the last edge of the loop.
    const int last = ve >= 0 ? (ve == 0 ? n - 1 : ve - 1) : edgeOf(*end);
    std::vector<int> seen;
    for (int i = 0, k = first; i < n; ++i, k = (k + 1) % n) {
        const int chain = chains[static_cast<std::size_t>(k)];
        // Chain numbers are collected once each, so a chain met again later in the walk does not
        // raise the count.
        if (std::find(seen.begin(), seen.end(), chain) == seen.end()) seen.push_back(chain);
        if (k == last) break;
    }
    return static_cast<int>(seen.size());
}

namespace {

// (into, out of) the interval at position p where forward travel enters it.
std::pair<vnvec::DVec3, vnvec::DVec3> edgeloopEndTangents(const EdgeLoopPosition& p, bool forward)
{
    const EdgeLoop& loop = *p.getLoop();
    const int v = p.getLoopVertexIndex();
    if (v >= 0) {
        const auto [before, after] = loop.evalVertexTangents(v);
        // At a vertex the two sides can differ: forward travel enters along the following edge and
        // leaves the interval back along the preceding one, hence the minus sign. Inside an edge
        // both come from one tangent.
        return forward ? std::pair(after, -before) : std::pair(-before, after);
    }
    const vnvec::DVec3 t = loop.evalTangent(getEdgePoint(p));
    return forward ? std::pair(t, -t) : std::pair(-t, t);
}

}  // namespace

std::pair<vnvec::DVec3, vnvec::DVec3> EdgeLoopInterval::getStartTangents() const
{
    edgeloopRequire(end != nullptr, __LINE__);
    edgeloopRequire(getLength() > 0, __LINE__);
    return edgeloopEndTangents(*start, orientation == 1);
}

std::pair<vnvec::DVec3, vnvec::DVec3> EdgeLoopInterval::getEndTangents() const
{
    edgeloopRequire(end != nullptr, __LINE__);
    edgeloopRequire(getLength() > 0, __LINE__);
    // The end is the mirror image of the start: seen from there, the interval of orientation 1 is
    // entered by going backward.
    return edgeloopEndTangents(*end, orientation != 1);
}

// Compares two intervals of one loop and makes ends that touch or overlap share a position. The
// result is 0 if they are apart, 1 if they coincide, 2 if they now only meet at ends, 3 if this
// one lies within the other and 4 if it contains the other. An interval without an end covers the
// loop and so contains any other.
int EdgeLoopInterval::resolveOverlap(EdgeLoopInterval& other)
{
    EdgeLoopInterval& a = *this;
    EdgeLoopInterval& b = other;
    if (a.getLoop()->getLoopIndex() != b.getLoop()->getLoopIndex()) return 0;
    if (!a.end) return 4;
    if (!b.end) return 3;
    // The original ends are kept because meet replaces them, and later choices must still start
    // from the places that were classified.
    const PositionPtr as = a.start, ae = a.end, bs = b.start, be = b.end;
    const int oA = a.orientation, o = oA * b.orientation;
    // Where the start and the end of this interval lie in the other one; the branches below go
    // through the combinations of the two codes.
    const int r1 = b.locate(as->getLoopParameter()), r2 = b.locate(ae->getLoopParameter());
    if (b.isSinglePoint() && (r1 == 1 || r2 == 1)) return 2;
    EdgeLoop& loop = *b.getLoop();
    const auto choose = [&loop](const PositionPtr& p, const PositionPtr& q) { return choosePosition(loop, p, q); };
    // p before q for orientation +1 of this interval, q before p otherwise.
    const auto chooseBy = [&](const PositionPtr& p, const PositionPtr& q) { return oA == 1 ? choose(p, q) : choose(q, p); };
    // Gives both intervals the same position object at the named ends, so they meet exactly and
    // not just within a tolerance.
    const auto meet = [&a, &b](const PositionPtr& p, bool atStartOfA, bool atStartOfB) {
        atStartOfA ? a.setStart(p) : a.setEnd(p);
        atStartOfB ? b.setStart(p) : b.setEnd(p);
    };
    const auto r3 = [&] { return a.locate(bs->getLoopParameter()); };
    if (r1 == 1) {
        const PositionPtr p = choose(bs, as);
        meet(p, true, true);
        if (r2 == 1) {
            meet(p, false, false);
            return 1;
        }
        if (r2 == 2) {
            meet(choose(be, ae), false, false);
            // Both pairs of ends agree. With equal orientation the intervals are the same; with
            // opposite orientation they cover the two complementary parts of the loop.
            return o == 1 ? 1 : 2;
        }
        if (r2 == 0) return o == 1 ? 4 : 2;
        if (o == 1) return 3;
        meet(chooseBy(be, ae), false, false);
        return 2;
    }
    if (r1 == 2) {
        const PositionPtr p = choose(be, as);
        meet(p, true, false);
        if (r2 == 2) {
            meet(p, false, true);
            return 1;
        }
        if (r2 == 1) {
            meet(choose(bs, ae), false, true);
            return o == 1 ? 2 : 1;
        }
        if (r2 == 0) return o == 1 ? 2 : 4;
        if (o == -1) return 3;
        meet(chooseBy(ae, bs), false, true);
        return 2;
    }
    if (r1 == 0) {
        // With both ends outside, the intervals are either apart or the other lies within this
        // one; where its start lies decides.
        if (r2 == 0) {
            const int located = r3();
            edgeloopRequire(located == 0 || located == 3, __LINE__);
            return located == 3 ? 4 : 0;
        }
        // This interval runs into the other. With equal orientations 1 to 5 and 4 to 8, the end at
        // 5 and the start at 4 both go to the middle, 4.5, unless a corner or nearby vertex
        // attracts it.
        if (r2 == 3) {
            if (o == 1)
                meet(chooseBy(bs, ae), false, true);
            else
                meet(chooseBy(be, ae), false, false);
            return 2;
        }
        if (r2 == 1) {
            meet(choose(bs, ae), false, true);
            return o == 1 ? 2 : 4;
        }
        meet(choose(be, ae), false, false);
        return o == 1 ? 4 : 2;
    }
    edgeloopRequire(r1 == 3, __LINE__);
    // The start of this interval lies inside the other: meet its end (o = 1) or start.
    const auto meetStart = [&] {
        if (o == 1)
            meet(chooseBy(as, be), true, false);
        else
            meet(chooseBy(as, bs), true, true);
    };
    // Both ends inside leaves two cases: this interval lies within the other, or the two close the
    // loop and overlap at both ends. In a loop of length 10, 7 to 1 and 0 to 8 are such a pair and
    // need two meetings.
    if (r2 == 3) {
        const int located = r3();
        edgeloopRequire(located == 0 || located == 3, __LINE__);
        if (located == 0) return 3;
        meetStart();
        if (o == 1)
            meet(chooseBy(bs, ae), false, true);
        else
            meet(chooseBy(be, ae), false, false);
        return 2;
    }
    if (r2 == 0) {
        meetStart();
        return 2;
    }
    // The ends touch at the other's start. With equal orientation this interval went round to get
    // there, so its start overlaps as well and must be met too; with opposite orientation it lies
    // within the other.
    if (r2 == 1) {
        meet(choose(bs, ae), false, true);
        if (o != 1) return 3;
        meetStart();
        return 2;
    }
    meet(choose(be, ae), false, false);
    if (o == 1) return 3;
    meetStart();
    return 2;
}

// Carries the interval over to the split loop. Positions whose stamp has moved on were already
// converted through another interval and are skipped: with a map of 0, 2, 3, vertex 1 becomes 2,
// and a second pass would wrongly make it 3.
void EdgeLoopInterval::updateAfterSplit(const std::vector<int>& vertexMap,
                                        const std::vector<EdgeLoop::LoopEdges>& edgePieces,
                                        const EdgeLoopPosition::SplitPoints& splitPoints)
{
    clearCopy();
    const int old = getUpdateStamp();
    // Calls the base version because the override also steps the positions, whose stamps would
    // then differ from old and stop the conversion below.
    NarrowFaceRegionsUpdateCopy::stepUpdateStamp();
    const PositionPtr oldStart = start;
    if (start->getUpdateStamp() == old) start = start->updateAfterSplit(vertexMap, edgePieces, splitPoints);
    // If both ends were one object they must stay one, even where the conversion made a new
    // position.
    if (end == oldStart)
        end = start;
    else if (end && end->getUpdateStamp() == old)
        end = end->updateAfterSplit(vertexMap, edgePieces, splitPoints);
}

void EdgeLoopInterval::touch()
{
    clearCopy();
    const int old = getUpdateStamp();
    NarrowFaceRegionsUpdateCopy::stepUpdateStamp();
    // Only an interval that starts at a vertex may be touched.
    edgeloopRequire(start->getVertex() != -1, __LINE__);
    // Each position still at the old stamp is touched, which takes its loop along; a shared start
    // and end is handled once.
    for (const PositionPtr* p : {&start, &end})
        if (*p && (*p)->getUpdateStamp() == old) (*p)->touch();
}

}  // namespace vngeom
