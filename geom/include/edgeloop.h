#pragma once

#include "domadj.h"
#include "narrowfaceregion.h"
#include "tqgeom_export.h"
#include "vnvec.h"

#include <map>
#include <memory>
#include <utility>
#include <vector>

class EdgePolygon;
class Geom3Virtual;

namespace vngeom {

// One closed boundary loop of a face of a 3D virtual geometry, walked by arc length. Loop edge
// k is entry k of the edge list; loop vertex k is where loop edge k begins (loop vertex 0 where
// the last one ends); the loop parameter s in [0, L) is the arc length from loop vertex 0 in
// loop direction, loop edge k covering [start of k, cumLength[k]). Edges lying inside the face
// occur twice, belong to no chain (-1) and are absent from the edge map, so edge points on them
// are refused. Always owned by a shared pointer. Broken preconditions throw
// "TOLVEX_assertion_failure" from "edgeloop" before anything changes.
class TQGEOM_API EdgeLoop : public NarrowFaceRegionsUpdateCopy, public std::enable_shared_from_this<EdgeLoop> {
public:
    using LoopEdges = std::vector<std::pair<int, Direction>>;

    // The loop of the given edges in loop order, loopIndex its number among the loops of the
    // face; geom must outlive the loop.
    EdgeLoop(Geom3Virtual* geom, int face, int loopIndex, const LoopEdges& edges);
    // Member-wise, the update stamp included; no memo and its own shared-from-this link.
    EdgeLoop(const EdgeLoop& other);

    // Empties the memoised copy.
    void clearCopy() override;
    // A new shared member-wise copy sharing the geometry and the edge polygons.
    std::shared_ptr<NarrowFaceRegionsUpdateCopy> makeCopy() override;

    Geom3Virtual* getGeom() const { return geom; }
    double getGScale() const { return gscale; }
    int getFace() const { return face; }
    int getLoopIndex() const { return loopIndex; }
    const LoopEdges& getEdges() const { return edges; }
    const std::vector<std::shared_ptr<EdgePolygon>>& getPolygons() const { return polygons; }
    const std::vector<int>& getTangentChain() const { return tangentChain; }
    int getChainBreakVertex() const { return chainBreakVertex; }
    const std::vector<double>& getCumLength() const { return cumLength; }
    double getLoopTol() const { return loopTol; }
    const std::map<int, int>& getEdgeToLoopIndex() const { return edgeToLoopIndex; }
    const std::vector<int>& getLoopVertices() const { return loopVertices; }
    int getNumEdges() const { return static_cast<int>(edges.size()); }
    // L.
    double getLoopLength() const { return cumLength.empty() ? 0.0 : cumLength.back(); }

    // 0 for k = 0, else cumLength[k - 1]; unchecked.
    double getEdgeStartParameter(int k) const;
    // The loop parameter of p on its edge's loop edge; one within loopTol of the closing point
    // is 0, never L.
    double getLoopParameter(const EdgePoint& p) const;
    double getLoopParameterAt(const EdgePoint& p, int k) const;
    // The forward distance from a's loop parameter to b's.
    double getLoopDistance(const EdgePoint& a, const EdgePoint& b) const;
    // Arc length from a to b in loop direction, both in [0, L).
    double getForwardDistance(double a, double b) const;
    // The loop edge holding s in [0, L]; 0 and L both give 0.
    int findLoopEdge(double s) const;
    // The edge's own arc length of s, which must lie in [start, end) of loop edge k.
    double getEdgeParameter(int k, double s) const;
    EdgePoint getEdgePointAt(double s) const;

    // The position of the edge's first occurrence, -1 when absent.
    int findLoopEdgeOfEdge(int edge) const;
    Direction getEdgeDirection(int edge) const;
    // Unchecked.
    Direction getLoopEdgeDirection(int k) const { return edges[static_cast<std::size_t>(k)].second; }
    double getEdgeLength(int edge) const;
    // The first loop vertex at the geometry vertex.
    int findLoopVertex(int vertex) const;
    // The loop vertex where the edge begins when run through in direction d.
    int getLoopVertexAtEdge(int edge, Direction d) const;
    // Loop edges from position from up to but excluding to, wrapping past the end.
    LoopEdges getEdgesBetween(int from, int to) const;

    // Whether the tangent continues through loop vertex v.
    bool isTangentContinuousAt(int v) const;
    // Whether an infinitesimal step from p in loop direction travelDir (+1 or -1) stays on
    // one tangent-continuous chain.
    bool isTangentContinuousThrough(const EdgePoint& p, int travelDir) const;

    // The loop vertex whose zone (twice its tolerance, at least tol) holds p, or -1; in both
    // zones the one reached less deeply, ties to the edge's end vertex.
    int findNearVertex(const EdgePoint& p, double tol) const;
    vnvec::DVec3 evalPoint(const EdgePoint& p) const;
    // Unit tangent in loop direction.
    vnvec::DVec3 evalTangent(const EdgePoint& p) const;
    // Unit tangents in loop direction at the end of the loop edge before v and at the start of
    // loop edge v; zero vectors when either edge is absent from the edge map.
    std::pair<vnvec::DVec3, vnvec::DVec3> evalVertexTangents(int v) const;

    // Moves p by the signed arc length dist without leaving its tangent-continuous chain. At a
    // break p stops at the chain's end and dist becomes the distance moved. Returns whether p
    // moved (false for dist 0).
    bool moveAlongChain(double& dist, EdgePoint& p) const;

    // Replaces every loop edge by its pieces (edgePieces by old edge index, in the edge's own
    // orientation with directions relative to it; an unsplit edge is its own single piece +1)
    // and returns the old-to-new loop-vertex map. Steps the stamp and empties the memo; chains,
    // loop tolerance and scale are kept.
    std::vector<int> splitEdges(Geom3Virtual* geom, const std::vector<LoopEdges>& edgePieces);

private:
    void build(Geom3Virtual* onGeom, bool afterSplit);
    // The position of the edge, refused when absent.
    int loopEdgeOf(int edge) const;
    double loopEdgeLength(int k) const;
    double polygonLength(int k) const;
    bool chainsAgreeAt(int v) const;

    Geom3Virtual* geom;
    double gscale = 0;
    int face;
    int loopIndex;
    LoopEdges edges;
    std::vector<std::shared_ptr<EdgePolygon>> polygons;
    std::vector<int> tangentChain;
    int chainBreakVertex = -1;
    std::vector<double> cumLength;
    double loopTol = 0;
    std::map<int, int> edgeToLoopIndex;
    std::vector<int> loopVertices;
};

// The edges rotated so that entry i is entry (first + i) mod size of the input.
TQGEOM_API EdgeLoop::LoopEdges getRotatedEdges(const EdgeLoop::LoopEdges& edges, int first);

}  // namespace vngeom
