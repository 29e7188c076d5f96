#include "tqgeom/narrowfaceregion.h"

#include "narrowchain.h"
#include "narrowfailure.h"
#include "tqgeom/edgeloop.h"
#include "tqgeom/edgepolygon.h"
#include "tqgeom/faceshapedata.h"
#include "tqgeom/geom3virtual.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

namespace vngeom {

namespace {

using IgnoreShapeCache = std::map<int, std::shared_ptr<FaceShapeData>>;
using IgnorePieces = EdgeLoopInterval::EdgePieces;
using IgnoreTangents = std::pair<vnvec::DVec3, vnvec::DVec3>;

// The seams of one width apart are told apart by where they lie, within this many widths.
constexpr double ignoreNearWidths = 3.0;

// Whether the two intervals run parallel at an end: each continues straight through it and they
// leave it within angleTol of each other.
bool ignoreParallelEnd(const IgnoreTangents& t1, const IgnoreTangents& t2, double angleTol)
{
    const double q = dot(t1.second, t2.second);
    return dot(t1.first, t1.second) < 0 && dot(t2.first, t2.second) < 0 && q > 0 &&
           std::acos(std::min(1.0, q)) < angleTol;
}

// 0 plane, 1 cylinder, 2 sphere, 3 any other face; asked once per face.
int ignoreShapeKind(const Geom3Virtual& geometry, IgnoreShapeCache& shapeCache, int face)
{
    auto found = shapeCache.find(face);
    if (found == shapeCache.end()) {
        Direction orientation = DirAlong;
        found = shapeCache.emplace(face, geometry.getFaceShapeData(face, orientation, FaceShapeAny)).first;
    }
    return found->second ? static_cast<int>(found->second->getShape()) : static_cast<int>(FaceShapeAny);
}

const DomAdj::AdjList& ignoreEdgeFaces(const DomAdj::AdjLists& edgeFaces, int edge)
{
    narrowregion::require(edge >= 0 && static_cast<std::size_t>(edge) < edgeFaces.size(), __LINE__);
    return edgeFaces[static_cast<std::size_t>(edge)];
}

// Whether every edge separates the same two faces, the first listed not a plane before a curved
// one, at angles up to faceAngleTol; kinds gets the two faces' kinds, the smaller first.
bool ignoreIsSmoothSeam(const IgnorePieces& pieces, const Geom3Virtual& geometry, IgnoreShapeCache& shapeCache,
                        std::pair<int, int>& kinds, double faceAngleTol)
{
    kinds = {-1, -1};
    const std::shared_ptr<DomAdj> adj = geometry.getDomAdj();
    const DomAdj::AdjLists& edgeFaces = adj->getAdjForDimPair(1, 2, MergeVoidRegions);
    std::pair<int, int> faces(-1, -1);
    std::vector<int> edges, faces1, faces2;
    for (const auto& piece : pieces) {
        const DomAdj::AdjList& list = ignoreEdgeFaces(edgeFaces, piece.first);
        if (list.size() != 2) return false;
        narrowregion::require(list[0].second != 2 || list[1].second != 2, __LINE__);
        const int g1 = list[0].first, g2 = list[1].first;
        const int k1 = ignoreShapeKind(geometry, shapeCache, g1), k2 = ignoreShapeKind(geometry, shapeCache, g2);
        if (k1 == 0 && k2 != 0) return false;
        if (faces.first == -1) {
            faces = {g1, g2};
            kinds = std::minmax(k1, k2);
        } else if (faces != std::pair(g1, g2) && faces != std::pair(g2, g1)) {
            return false;
        }
        edges.push_back(piece.first);
        faces1.push_back(faces.first);
        faces2.push_back(faces.second);
    }
    std::vector<double> angles;
    geometry.edgeMaxFaceAngle(edges, faces1, faces2, angles, true);
    return std::none_of(angles.begin(), angles.end(), [faceAngleTol](double a) { return a > faceAngleTol; });
}

// Whether the edge separates exactly the two faces, in either order.
bool ignoreSeparates(const DomAdj::AdjLists& edgeFaces, int edge, const std::pair<int, int>& faces)
{
    const DomAdj::AdjList& list = ignoreEdgeFaces(edgeFaces, edge);
    if (list.size() != 2) return false;
    const std::pair<int, int> f(list[0].first, list[1].first);
    return f == faces || f == std::pair(faces.second, faces.first);
}

// Extends the chain from the end of its last edge along edges separating the two faces, never
// taking an edge twice; false when it comes back to the chain's first edge.
bool ignoreGrowSeam(const DomAdj& adj, const std::pair<int, int>& faces, DomAdj::EdgeChain& chain)
{
    const DomAdj::AdjLists& vertexEdges = adj.getAdjForDimPair(0, 1, MergeVoidRegions);
    const DomAdj::AdjLists& edgeFaces = adj.getAdjForDimPair(1, 2, MergeVoidRegions);
    const int first = chain.front().first;
    std::set<int> taken{first};
    for (;;) {
        const auto [last, dir] = chain.back();
        const int vertex = narrowregion::directedEdgeEnds(adj, last, dir).second;
        narrowregion::require(vertex >= 0 && static_cast<std::size_t>(vertex) < vertexEdges.size(), __LINE__);
        bool extended = false;
        for (const auto& [edge, orientation] : vertexEdges[static_cast<std::size_t>(vertex)]) {
            if (edge == last) continue;
            if (edge == first) return false;
            if (taken.count(edge) != 0 || !ignoreSeparates(edgeFaces, edge, faces)) continue;
            chain.emplace_back(edge, orientation == 1 ? DirAlong : DirAgainst);
            taken.insert(edge);
            extended = true;
            break;
        }
        if (!extended) return true;
    }
}

// The open chain through the edge, in its direction, of the edges separating the same two faces
// as it; empty when they close a loop. faces gets the edge's two faces.
DomAdj::EdgeChain ignoreGetSeam(int edge, Direction dir, const Geom3Virtual& geometry, std::pair<int, int>& faces)
{
    const std::shared_ptr<DomAdj> adj = geometry.getDomAdj();
    const DomAdj::AdjList& list = ignoreEdgeFaces(adj->getAdjForDimPair(1, 2, MergeVoidRegions), edge);
    narrowregion::require(list.size() == 2, __LINE__);
    faces = {list[0].first, list[1].first};
    DomAdj::EdgeChain before{{edge, static_cast<Direction>(-dir)}}, after{{edge, dir}};
    if (!ignoreGrowSeam(*adj, faces, before) || !ignoreGrowSeam(*adj, faces, after)) return {};
    std::vector<int> noVertices;
    DomAdj::reverseOrdering(before, noVertices);
    before.insert(before.end(), after.begin() + 1, after.end());
    return before;
}

// The arc length between two vertices of the loop, the shorter way round.
double ignoreLoopGap(const EdgeLoop& loop, int x, int y)
{
    if (x == y) return 0;
    const double tx = loop.getEdgeStartParameter(loop.findLoopVertex(x));
    const double ty = loop.getEdgeStartParameter(loop.findLoopVertex(y));
    return std::min(loop.getForwardDistance(tx, ty), loop.getForwardDistance(ty, tx));
}

// dist becomes the smaller of itself and the distance from the vertex to the seam's edges.
void ignoreNearestOnSeam(const Geom3Virtual& geometry, int vertex, const DomAdj::EdgeChain& seam, double tol,
                         double& dist)
{
    Array<double, 1> x(3);
    geometry.getVtxCoord(x, vertex);
    const vnvec::DVec3 point(x(0), x(1), x(2));
    for (const auto& entry : seam) {
        double s = 0, d = std::numeric_limits<double>::infinity();
        geometry.getEdgePolygon(entry.first, false)->edgeProject(1, &point, &s, &d, tol);
        dist = std::min(dist, d);
    }
}

struct IgnoreSeamEnds {
    int first;
    int last;
};

IgnoreSeamEnds ignoreSeamEnds(const DomAdj& adj, const DomAdj::EdgeChain& seam)
{
    return {narrowregion::directedEdgeEnds(adj, seam.front().first, seam.front().second).first,
            narrowregion::directedEdgeEnds(adj, seam.back().first, seam.back().second).second};
}

int ignoreSmallestEdge(const IgnorePieces& pieces)
{
    int smallest = std::numeric_limits<int>::max();
    for (const auto& piece : pieces) smallest = std::min(smallest, piece.first);
    return smallest;
}

// 1 or 2 for the side that the last decisions prefer: the seam that lies nearer the other
// side's seam ends stays, then the smaller edge number goes.
int ignoreBySeams(const Geom3Virtual& geometry, const EdgeLoopInterval& interval1,
                  const EdgeLoopInterval& interval2, const IgnorePieces& p1, const IgnorePieces& p2, double width)
{
    std::pair<int, int> faces1, faces2;
    const DomAdj::EdgeChain s1 = ignoreGetSeam(p1[0].first, p1[0].second, geometry, faces1);
    const DomAdj::EdgeChain s2 = ignoreGetSeam(p2[0].first, p2[0].second, geometry, faces2);
    if (!s1.empty() && !s2.empty()) {
        const std::shared_ptr<DomAdj> adj = geometry.getDomAdj();
        const IgnoreSeamEnds a = ignoreSeamEnds(*adj, s1), b = ignoreSeamEnds(*adj, s2);
        const double near = ignoreNearWidths * width;
        bool checkStart = true, checkEnd = true;
        if (interval1.getStart()->getLoop()->getLoopIndex() == interval2.getStart()->getLoop()->getLoopIndex()) {
            const EdgeLoop& loop = *interval1.getLoop();
            checkStart = ignoreLoopGap(loop, a.first, b.first) >= near;
            checkEnd = ignoreLoopGap(loop, a.last, b.last) >= near;
        }
        const double tol = geometry.getAbsTol();
        double dA = geometry.getGScale(GeomMesh::FirstBox), dB = dA;
        if (checkStart) {
            ignoreNearestOnSeam(geometry, b.first, s1, tol, dA);
            ignoreNearestOnSeam(geometry, a.first, s2, tol, dB);
        }
        if (checkEnd) {
            ignoreNearestOnSeam(geometry, b.last, s1, tol, dA);
            ignoreNearestOnSeam(geometry, a.last, s2, tol, dB);
        }
        if ((dA < near || dB < near) && dA != dB) return dB > dA ? 1 : 2;
    }
    const int m1 = ignoreSmallestEdge(p1), m2 = ignoreSmallestEdge(p2);
    narrowregion::require(m1 != m2, __LINE__);
    return m1 < m2 ? 1 : 2;
}

// 1 or 2 for the side between faces of one kind, else of the more general shapes; 0 undecided.
int ignoreByKinds(const std::pair<int, int>& kinds1, const std::pair<int, int>& kinds2)
{
    const bool same1 = kinds1.first == kinds1.second, same2 = kinds2.first == kinds2.second;
    if (same1 != same2) return same1 ? 1 : 2;
    if (kinds1.first != kinds2.first) return kinds1.first > kinds2.first ? 1 : 2;
    return 0;
}

}  // namespace

void NarrowFaceRegionRegular::collectEdgesToIgnore(const Geom3Virtual& geometry, IgnoreShapeCache& shapeCache,
                                                   std::set<int>& ignoredEdges, double angleTol,
                                                   double faceAngleTol, double width) const
{
    if (interval1->getLength() == 0 || interval2->getLength() == 0) return;
    const bool startParallel =
        bnd1->getType() != 1 &&
        ignoreParallelEnd(interval1->getStartTangents(), interval2->getStartTangents(), angleTol);
    if (!startParallel &&
        (bnd2->getType() == 1 ||
         !ignoreParallelEnd(interval1->getEndTangents(), interval2->getEndTangents(), angleTol)))
        return;
    const IgnorePieces p1 = interval1->getEdgePieces(), p2 = interval2->getEdgePieces();
    const auto chosen = [&ignoredEdges](const auto& entry) { return ignoredEdges.count(entry.first) != 0; };
    if (std::any_of(p1.begin(), p1.end(), chosen) || std::any_of(p2.begin(), p2.end(), chosen)) return;
    std::pair<int, int> kinds1, kinds2;
    const bool ok1 = ignoreIsSmoothSeam(p1, geometry, shapeCache, kinds1, faceAngleTol);
    const bool ok2 = ignoreIsSmoothSeam(p2, geometry, shapeCache, kinds2, faceAngleTol);
    if (!ok1 && !ok2) return;
    int side = ok1 && ok2 ? ignoreByKinds(kinds1, kinds2) : (ok1 ? 1 : 2);
    if (side == 0) side = ignoreBySeams(geometry, *interval1, *interval2, p1, p2, width);
    for (const auto& piece : side == 1 ? p1 : p2) ignoredEdges.insert(piece.first);
}

}  // namespace vngeom
