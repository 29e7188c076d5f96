#include "tqgeom/narrowfaceregion.h"

#include "narrowfailure.h"
#include "tqgeom/edgeloop.h"
#include "tqgeom/edgepolygon.h"
#include "tqgeom/geom3.h"
#include "tqgeom/geom3virtual.h"
#include "tqgeom/param2d.h"
#include "tqgeom/virtcollapsefactopo.h"
#include "tqutil/nanutil.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vngeom {

using narrowregion::require;
using vnvec::DVec3;

namespace {

// Tangents and probe directions closer than this are parallel; an end normal and a neighbour
// normal closer than this do not turn.
constexpr double thinwallParallelCos = 0.99;
// The probe step as a share of the width or of the shorter corner edge.
constexpr double thinwallProbeShare = 0.25;
// The least turn of one neighbour and of the two neighbours of one end.
constexpr double thinwallMinTurn = std::numbers::pi / 3;
constexpr double thinwallMinEndTurn = 0.9 * std::numbers::pi;

DVec3 thinwallUnit(const DVec3& x) { return x / x.norm(); }

// The points, the unit tangents into the strip and the edge lengths of the four corners.
struct ThinWallCorners {
    std::array<DVec3, 4> point;
    std::array<DVec3, 4> tangent;
    std::array<double, 4> length{};
};

// The unit normal of a face at a vertex, or at a point inside an edge through its projection.
DVec3 thinwallFaceNormal(const Geom3Virtual& geometry, int face, int vertex, const DVec3& point)
{
    DVec3 n;
    if (vertex != -1) {
        geometry.getFacNormalInVtx(face, vertex, n);
        return n;
    }
    const Param2d noGuess{vnGetNaN(), vnGetNaN(), -1};
    Param2d at;
    geometry.pointProjectFac(face, noGuess, point, at);
    geometry.faceNormal(face, at, n, true);
    return n;
}

ThinWallCorners thinwallCorners(const Geom3Virtual& geometry, const ThinWallQuery& q)
{
    ThinWallCorners c;
    for (std::size_t k = 0; k < 4; ++k) {
        const EdgePolygon& polygon = *geometry.getEdgePolygon(q.edge[k], false);
        c.length[k] = polygon.getArcLength();
        if (q.vertex[k] != -1) {
            Array<double, 1> x(3);
            geometry.getVtxCoord(x, q.vertex[k]);
            c.point[k] = DVec3(x(0), x(1), x(2));
        } else {
            geometry.edgeEvalPoint(q.edge[k], q.param[k], c.point[k]);
        }
        DVec3 x, dx;
        evalEdgeChainPointTangent(polygon, q.param[k], &x, &dx);
        // The edge sense with which the edge's own direction points into the strip.
        const int into = k == 0 || k == 2 ? 1 : -1;
        c.tangent[k] = thinwallUnit(q.edgeSense[k] == into ? dx : -dx);
    }
    return c;
}

// The point a step h into the strip from corner k along its edge, clamped to the edge.
DVec3 thinwallProbe(const Geom3Virtual& geometry, const ThinWallQuery& q, const ThinWallCorners& c, std::size_t k,
                    double h)
{
    const bool forward = q.edgeSense[k] == (k == 0 || k == 2 ? 1 : -1);
    const double s = q.param[k], length = c.length[k];
    const double r = forward ? (length - s <= h ? length : s + h) : (s <= h ? 0.0 : s - h);
    DVec3 x;
    evalEdgeChainPoint(*geometry.getEdgePolygon(q.edge[k], false), x, r);
    return x;
}

// The normal of the end with corners a (on chain 0) and b (on chain 1) about its strip
// direction: from the corner points, their tangents, probe points or the face normal in turn.
DVec3 thinwallEndNormal(const Geom3Virtual& geometry, const ThinWallQuery& q, const ThinWallCorners& c,
                        std::size_t a, std::size_t b, double width)
{
    const DVec3 along = thinwallUnit(c.tangent[a] + c.tangent[b]);
    // The first end turns from the chain-1 side, the second from the chain-0 side.
    const bool first = a == 0;
    const DVec3 across = c.point[b] - c.point[a];
    if (across.norm2() > 0) {
        const DVec3 u = thinwallUnit(across);
        return thinwallUnit(first ? cross(u, along) : cross(along, u));
    }
    const auto turn = [first](const DVec3& da, const DVec3& db) { return first ? cross(db, da) : cross(da, db); };
    if (dot(c.tangent[a], c.tangent[b]) < thinwallParallelCos) return thinwallUnit(turn(c.tangent[a], c.tangent[b]));
    const double h = thinwallProbeShare * std::min(width, std::min(c.length[a], c.length[b]));
    const DVec3 da = thinwallUnit(thinwallProbe(geometry, q, c, a, h) - c.point[a]);
    const DVec3 db = thinwallUnit(thinwallProbe(geometry, q, c, b, h) - c.point[b]);
    if (dot(da, db) < thinwallParallelCos) return thinwallUnit(turn(da, db));
    // The face normal at corner a (projected when it lies inside an edge), facing the domain.
    const DVec3 n = thinwallUnit(thinwallFaceNormal(geometry, q.face, q.vertex[a], c.point[a]));
    return q.sense == 1 ? -n : n;
}

struct ThinWallNeighbour {
    int face = -1;
    int sense = 0;
};

// The one face other than the query's beside the edge that bounds the query's domain; a later
// match drops the held one, so two matches leave none.
ThinWallNeighbour thinwallNeighbour(const DomAdj& adj, const ThinWallQuery& q, int edge)
{
    const DomAdj::AdjLists& edgeFaces = adj.getAdjForDimPair(1, 2, MergeVoidRegions);
    const DomAdj::AdjLists& faceDomains = adj.getAdjForDimPair(2, 3, MergeVoidRegions);
    require(edge >= 0 && static_cast<std::size_t>(edge) < edgeFaces.size(), __LINE__);
    ThinWallNeighbour held;
    for (const auto& [f, faceSense] : edgeFaces[static_cast<std::size_t>(edge)]) {
        if (f == q.face) continue;
        const DomAdj::AdjList& domains = faceDomains.at(static_cast<std::size_t>(f));
        const auto entry = std::find_if(domains.begin(), domains.end(),
                                        [&q](const auto& d) { return d.first == q.domain; });
        if (entry == domains.end()) continue;
        held = held.face == -1 ? ThinWallNeighbour{f, entry->second} : ThinWallNeighbour{};
    }
    return held;
}

// Whether a neighbour turns from the end normal enough and to the right side; side is the
// signed volume that must be negative (zero allowed when zeroPasses).
bool thinwallTurns(double cosine, double side, bool zeroPasses, double& angle)
{
    if (cosine > thinwallParallelCos) return false;
    if (zeroPasses ? side > 0 : side >= 0) return false;
    angle = std::acos(cosine);
    return angle >= thinwallMinTurn;
}

}  // namespace

bool NarrowFaceRegion::measureWidth(const Geom3Virtual& geometry, const ThinWallQuery& query,
                                    const std::set<int>& excludedFaces, double width)
{
    const ThinWallCorners c = thinwallCorners(geometry, query);
    const DVec3 alongA = thinwallUnit(c.tangent[0] + c.tangent[3]);
    const DVec3 alongB = thinwallUnit(c.tangent[1] + c.tangent[2]);
    const DVec3 nA = thinwallEndNormal(geometry, query, c, 0, 3, width);
    const DVec3 nB = thinwallEndNormal(geometry, query, c, 1, 2, width);
    const std::shared_ptr<DomAdj> adj = geometry.getDomAdj();
    std::array<ThinWallNeighbour, 4> neighbours;
    for (std::size_t k = 0; k < 4; ++k) {
        neighbours[k] = thinwallNeighbour(*adj, query, query.edge[k]);
        if (neighbours[k].face == -1 || excludedFaces.contains(neighbours[k].face)) return false;
    }
    std::array<DVec3, 4> m;
    for (std::size_t k = 0; k < 4; ++k) {
        const DVec3 n = thinwallFaceNormal(geometry, neighbours[k].face, query.vertex[k], c.point[k]);
        m[k] = neighbours[k].sense == 1 ? -n : n;
    }
    std::array<double, 4> a{};
    return thinwallTurns(dot(nA, m[0]), dot(cross(nA, m[0]), alongA), true, a[0]) &&
           thinwallTurns(dot(nA, m[3]), dot(cross(m[3], nA), alongA), false, a[3]) &&
           a[0] + a[3] >= thinwallMinEndTurn && thinwallTurns(dot(nB, m[1]), dot(cross(m[1], nB), alongB), false, a[1]) &&
           thinwallTurns(dot(nB, m[2]), dot(cross(nB, m[2]), alongB), false, a[2]) && a[1] + a[2] >= thinwallMinEndTurn;
}

namespace {

// The query's corner k at position p with its chain entry (edge, direction as given).
void thinwallSetCorner(const Geom3Virtual& geometry, ThinWallQuery& q, std::size_t k, const EdgeLoopPosition& p,
                       const std::pair<int, Direction>& entry, int direction)
{
    q.vertex[k] = p.getVertex();
    q.edge[k] = entry.first;
    q.edgeSense[k] = direction;
    if (q.vertex[k] == -1) {
        q.param[k] = getEdgePoint(p).param;
        return;
    }
    // Where the chain enters (corners 0, 2 along +1) or leaves the edge.
    const bool atStart = (k == 0 || k == 2) == (direction == 1);
    q.param[k] = atStart ? 0.0 : geometry.getEdgePolygon(entry.first, false)->getArcLength();
}

}  // namespace

bool NarrowFaceRegion::isThinWallCap(int face, const Geom3Virtual& geometry, double width) const
{
    const DomAdj::AdjLists& faceDomains = geometry.getDomAdj()->getAdjForDimPair(2, 3, MergeVoidRegions);
    require(face >= 0 && static_cast<std::size_t>(face) < faceDomains.size(), __LINE__);
    const DomAdj::AdjList& domains = faceDomains[static_cast<std::size_t>(face)];
    if (domains.size() == 1) {
        require(domains[0].second == 2, __LINE__);
        return false;
    }
    require(domains.size() == 2, __LINE__);
    const bool ring = getType() == 1;
    require(interval1->getOrientation() == 1, __LINE__);
    const EdgeLoopInterval::EdgePieces a = interval1->getEdgePieces(), b = interval2->getEdgePieces();
    if (a.empty() || b.empty()) return false;
    for (const auto& [domain, sense] : domains) {
        ThinWallQuery q;
        q.face = face;
        q.domain = domain;
        q.sense = sense == 1 ? 1 : -1;
        const bool straight = q.sense == 1;
        const EdgeLoopInterval& chain0 = straight ? *interval1 : *interval2;
        const EdgeLoopInterval& chain1 = straight ? *interval2 : *interval1;
        const EdgeLoopInterval::EdgePieces& list0 = straight ? a : b;
        const EdgeLoopInterval::EdgePieces& list1 = straight ? b : a;
        const auto& first0 = list0[0];
        const auto& last0 = list0[list0.size() - 1];
        const auto& first1 = list1[0];
        const auto& last1 = list1[list1.size() - 1];
        // A ring's intervals end where they start.
        const EdgeLoopPosition& end0 = ring ? *chain0.getStart() : *chain0.getEnd();
        const EdgeLoopPosition& end1 = ring ? *chain1.getStart() : *chain1.getEnd();
        thinwallSetCorner(geometry, q, 0, *chain0.getStart(), first0, first0.second);
        thinwallSetCorner(geometry, q, 1, end0, last0, last0.second);
        thinwallSetCorner(geometry, q, 3, *chain1.getStart(), first1, -first1.second);
        thinwallSetCorner(geometry, q, 2, end1, last1, -last1.second);
        if (measureWidth(geometry, q, {}, width)) return true;
    }
    return false;
}

}  // namespace vngeom
