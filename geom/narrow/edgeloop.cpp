#include "edgeloop.h"

#include "domadj.h"
#include "edgepolygon.h"
#include "exception.h"
#include "geom3virtual.h"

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
    build(onGeom, false);
    gscale = onGeom->getGScale(GeomMesh::FirstBox);
    double shortest = cumLength.empty() ? 0.0 : cumLength[0];
    for (int k = 1; k < getNumEdges(); ++k)
        shortest = std::min(shortest, loopEdgeLength(k));
    loopTol = std::min(0.1 * shortest, 1e-6 * gscale);
}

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

void EdgeLoop::build(Geom3Virtual* onGeom, bool afterSplit)
{
    const std::shared_ptr<DomAdj> adj = onGeom->getDomAdj();
    vnvec::SmallSet<int, 4> insideEdges;
    if (!afterSplit) {
        for (const auto& [edge, value] : adj->getAdjForDimPair(2, 1, MergeVoidRegions).at(static_cast<std::size_t>(face)))
            if (value == 2) insideEdges.push_back(edge);
    }
    const std::size_t n = edges.size();
    polygons.resize(n);
    cumLength.resize(n);
    double running = 0;
    for (std::size_t k = 0; k < n; ++k) {
        const int e = edges[k].first;
        if (!afterSplit && !edgeloopHolds(insideEdges, e)) edgeToLoopIndex.emplace(e, static_cast<int>(k));
        polygons[k] = onGeom->getEdgePolygon(e, false);
        running += polygons[k]->getArcLength();
        cumLength[k] = running;
    }
    const DomAdj::AdjLists& edgeVertices = adj->getAdjForDimPair(1, 0, MergeVoidRegions);
    loopVertices.resize(n);
    for (std::size_t k = 0; k < n; ++k) {
        const DomAdj::AdjList& ends = edgeVertices.at(static_cast<std::size_t>(edges[k].first));
        edgeloopRequire(ends.size() == 2, __LINE__);
        loopVertices[k] = ends[0].second == edges[k].second ? ends[0].first : ends[1].first;
    }
    if (afterSplit) return;
    std::vector<double> angles;
    onGeom->getContinuousTangentEdgeCC(face, edges, loopVertices, polygons, tangentChain, angles, chainBreakVertex,
                                       edgeloopChainCosTol);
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

double EdgeLoop::getLoopParameterAt(const EdgePoint& p, int k) const
{
    edgeloopRequire(k >= 0 && k < getNumEdges(), __LINE__);
    const double a = getEdgeStartParameter(k), b = cumLength[static_cast<std::size_t>(k)], t = p.param;
    const bool along = getLoopEdgeDirection(k) == DirAlong;
    if (k == getNumEdges() - 1) {
        if (along ? t >= (b - a) - loopTol : t < loopTol) return 0.0;
    }
    return along ? a + t : b - t;
}

double EdgeLoop::getLoopDistance(const EdgePoint& a, const EdgePoint& b) const
{
    return getForwardDistance(getLoopParameter(a), getLoopParameter(b));
}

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
    const auto it = std::upper_bound(cumLength.begin(), cumLength.end(), s);
    edgeloopRequire(it != cumLength.end(), __LINE__);
    return static_cast<int>(it - cumLength.begin());
}

double EdgeLoop::getEdgeParameter(int k, double s) const
{
    const double start = getEdgeStartParameter(k), end = cumLength.at(static_cast<std::size_t>(k));
    edgeloopRequire(s >= start && s < end, __LINE__);
    return getLoopEdgeDirection(k) == DirAlong ? s - start : end - s;
}

EdgePoint EdgeLoop::getEdgePointAt(double s) const
{
    const int k = findLoopEdge(s);
    return EdgePoint(edges[static_cast<std::size_t>(k)].first, getEdgeParameter(k, s));
}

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

int EdgeLoop::getLoopVertexAtEdge(int edge, Direction d) const
{
    const int k = loopEdgeOf(edge);
    return d == getLoopEdgeDirection(k) ? k : (k + 1) % getNumEdges();
}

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

bool EdgeLoop::chainsAgreeAt(int v) const
{
    const int before = v == 0 ? getNumEdges() - 1 : v - 1;
    return tangentChain[static_cast<std::size_t>(before)] == tangentChain[static_cast<std::size_t>(v)];
}

bool EdgeLoop::isTangentContinuousAt(int v) const { return v != chainBreakVertex && chainsAgreeAt(v); }

bool EdgeLoop::isTangentContinuousThrough(const EdgePoint& p, int travelDir) const
{
    edgeloopRequire(travelDir != 0, __LINE__);
    const int k = loopEdgeOf(p.edge);
    const double length = polygonLength(k), t = p.param;
    const int d = getLoopEdgeDirection(k);
    if (t != 0 && t != length) return true;
    if (t == 0 && (travelDir == d || length == 0)) return true;
    if (t == length && t != 0 && travelDir != d) return true;
    const int v = travelDir > 0 ? (k + 1) % getNumEdges() : k;
    return isTangentContinuousAt(v);
}

int EdgeLoop::findNearVertex(const EdgePoint& p, double tol) const
{
    const int k = loopEdgeOf(p.edge), n = getNumEdges();
    int startVertex = k, endVertex = (k + 1) % n;
    if (getLoopEdgeDirection(k) != DirAlong) std::swap(startVertex, endVertex);
    const auto zone = [&](int loopVertex) {
        return std::max(2 * geom->getVtxAbsTol(loopVertices[static_cast<std::size_t>(loopVertex)], gscale), tol);
    };
    const double zoneStart = zone(startVertex), zoneEnd = zone(endVertex);
    const double length = polygonLength(k), t = p.param;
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
    if (getLoopEdgeDirection(k) != DirAlong) d1 = -d1;
    return d1 / d1.norm();
}

std::pair<vnvec::DVec3, vnvec::DVec3> EdgeLoop::evalVertexTangents(int v) const
{
    const int n = getNumEdges();
    const int before = edges[static_cast<std::size_t>(v == 0 ? n - 1 : v - 1)].first;
    const int after = edges[static_cast<std::size_t>(v)].first;
    if (findLoopEdgeOfEdge(before) < 0 || findLoopEdgeOfEdge(after) < 0) return {};
    const auto loopEnd = [&](int edge, bool atEnd) {
        const double length = polygonLength(loopEdgeOf(edge));
        return EdgePoint(edge, (getEdgeDirection(edge) == DirAlong) == atEnd ? length : 0.0);
    };
    return {evalTangent(loopEnd(before, true)), evalTangent(loopEnd(after, false))};
}

bool EdgeLoop::moveAlongChain(double& dist, EdgePoint& p) const
{
    if (dist == 0) return false;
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
    double h = forward ? g - (length - t) : g - t;
    int c = k;
    for (int step = 0; step < n; ++step) {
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
            p = EdgePoint(edges[ns].first, edgeloopRunsAlong(edges[ns].second, dist) ? h : nextLength - h);
            return h > 0;
        }
        h -= nextLength;
        c = next;
    }
    edgeloopAssertionFailure(__LINE__);
}

std::vector<int> EdgeLoop::splitEdges(Geom3Virtual* onGeom, const std::vector<LoopEdges>& edgePieces)
{
    const std::size_t n = edges.size();
    for (const auto& [edge, dir] : edges)
        edgeloopRequire(edge >= 0 && static_cast<std::size_t>(edge) < edgePieces.size(), __LINE__);
    clearCopy();
    stepUpdateStamp();
    std::vector<int> vertexMap(n, 0);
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
            const auto& piece = dir == DirAlong ? pieces[i] : pieces[pieces.size() - 1 - i];
            const Direction pieceDir = dir == DirAlong ? piece.second : static_cast<Direction>(-piece.second);
            if (mapped) newMap.emplace(piece.first, static_cast<int>(newEdges.size()));
            newEdges.emplace_back(piece.first, pieceDir);
            newChains.push_back(tangentChain[k]);
        }
    }
    edges = std::move(newEdges);
    tangentChain = std::move(newChains);
    edgeToLoopIndex = std::move(newMap);
    build(onGeom, true);
    if (chainBreakVertex != -1) chainBreakVertex = vertexMap[static_cast<std::size_t>(chainBreakVertex)];
    return vertexMap;
}

EdgeLoop::LoopEdges getRotatedEdges(const EdgeLoop::LoopEdges& edges, int first)
{
    const std::size_t size = edges.size();
    EdgeLoop::LoopEdges out;
    out.reserve(size);
    for (std::size_t i = 0; i < size; ++i)
        out.push_back(edges[(static_cast<std::size_t>(first) + i) % size]);
    return out;
}

}  // namespace vngeom
