#pragma once

#include "tqgeom/domadj.h"
#include "tqgeom/narrowfaceregion.h"
#include "tqgeom/tqgeom_export.h"
#include "tqutil/vnvec.h"
#include "vnvec/smallset.h"

#include <map>
#include <memory>
#include <utility>
#include <vector>

class CoordHashMap;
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
class TQGEOM_API EdgeLoop final : public NarrowFaceRegionsUpdateCopy, public std::enable_shared_from_this<EdgeLoop> {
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

// A point of an edge loop: a loop vertex or a point inside a loop edge. Owned by shared pointers.
class TQGEOM_API EdgeLoopPosition : public NarrowFaceRegionsUpdateCopy,
                                    public std::enable_shared_from_this<EdgeLoopPosition> {
public:
    // Per edge index the split parameters of the edge, each giving the piece that ends there.
    using SplitPoints = std::vector<std::shared_ptr<CoordHashMap>>;

    // Steps the own stamp, and the loop's when it equalled the old own stamp.
    int stepUpdateStamp() override;
    // Empties the own memo and the loop's.
    void clearCopy() override;
    virtual ~EdgeLoopPosition() = 0;
    // False on loops of different loopIndex.
    virtual bool isEqual(const EdgeLoopPosition& other) const = 0;
    // The loop vertex, -1 inside an edge.
    virtual int getLoopVertexIndex() const = 0;
    // The geometry vertex, -1 inside an edge.
    virtual int getVertex() const = 0;
    virtual double getLoopParameter() const = 0;
    // The position after the loop's splitEdges gave vertexMap.
    virtual std::shared_ptr<EdgeLoopPosition> updateAfterSplit(const std::vector<int>& vertexMap,
                                                               const std::vector<EdgeLoop::LoopEdges>& edgePieces,
                                                               const SplitPoints& splitPoints) = 0;

    std::shared_ptr<EdgeLoop> getLoop() const { return loop; }
    // An update pass leaving the position in place: memo emptied, own stamp stepped, the loop's
    // stepped when it equalled the old own stamp; returns the loop's stamp.
    int touch();

protected:
    EdgeLoopPosition(const std::shared_ptr<EdgeLoop>& loop, int stamp = 0);
    EdgeLoopPosition(const EdgeLoopPosition&) = delete;
    // The loop's memoised copy when it has one, else the loop.
    std::shared_ptr<EdgeLoop> loopForCopy() const;
    // The own stamp alone stepped.
    int stepOwnStamp() { return NarrowFaceRegionsUpdateCopy::stepUpdateStamp(); }

private:
    std::shared_ptr<EdgeLoop> loop;
};

// A point inside a loop edge; replaced, never changed, by updates.
class TQGEOM_API EdgeLoopPositionEdg final : public EdgeLoopPosition {
public:
    EdgeLoopPositionEdg(const std::shared_ptr<EdgeLoop>& loop, const EdgePoint& point);
    ~EdgeLoopPositionEdg() override;

    std::shared_ptr<NarrowFaceRegionsUpdateCopy> makeCopy() override;
    bool isEqual(const EdgeLoopPosition& other) const override;
    int getLoopVertexIndex() const override { return -1; }
    int getVertex() const override { return -1; }
    double getLoopParameter() const override;
    // A new vertex position, one stamp on, where the split piece ending at the point ends;
    // refused when the point is not a split point of its edge.
    std::shared_ptr<EdgeLoopPosition> updateAfterSplit(const std::vector<int>& vertexMap,
                                                       const std::vector<EdgeLoop::LoopEdges>& edgePieces,
                                                       const SplitPoints& splitPoints) override;

    const EdgePoint& getPoint() const { return point; }

private:
    EdgePoint point;
};

// A loop vertex.
class TQGEOM_API EdgeLoopPositionVtx final : public EdgeLoopPosition {
public:
    EdgeLoopPositionVtx(const std::shared_ptr<EdgeLoop>& loop, int loopVertex, int stamp = 0);
    ~EdgeLoopPositionVtx() override;

    std::shared_ptr<NarrowFaceRegionsUpdateCopy> makeCopy() override;
    bool isEqual(const EdgeLoopPosition& other) const override;
    int getLoopVertexIndex() const override { return loopVertex; }
    int getVertex() const override;
    double getLoopParameter() const override;
    // Itself, renumbered by vertexMap, one stamp on.
    std::shared_ptr<EdgeLoopPosition> updateAfterSplit(const std::vector<int>& vertexMap,
                                                       const std::vector<EdgeLoop::LoopEdges>& edgePieces,
                                                       const SplitPoints& splitPoints) override;

    int getLoopVertex() const { return loopVertex; }

private:
    int loopVertex;
};

// The part of a loop from start to end in loop direction (orientation +1) or against it (-1);
// without end the whole loop from start around to itself; without positions empty.
class TQGEOM_API EdgeLoopInterval final : public NarrowFaceRegionsUpdateCopy {
public:
    using PositionPtr = std::shared_ptr<EdgeLoopPosition>;
    using EdgePieces = vnvec::SmallSet<std::pair<int, Direction>, 4>;

    EdgeLoopInterval() = default;
    explicit EdgeLoopInterval(const PositionPtr& start);
    // Refused for loops of different loopIndex.
    EdgeLoopInterval(const PositionPtr& start, const PositionPtr& end);
    EdgeLoopInterval(const EdgeLoopInterval&) = delete;

    // Steps the own stamp and that of each position whose stamp equalled the old own stamp.
    int stepUpdateStamp() override;
    // Empties the own memo and those of the positions.
    void clearCopy() override;
    // An interval of the positions' copies with the orientation.
    std::shared_ptr<NarrowFaceRegionsUpdateCopy> makeCopy() override;

    PositionPtr getStart() const { return start; }
    PositionPtr getEnd() const { return end; }
    int getOrientation() const { return orientation; }
    std::shared_ptr<EdgeLoop> getLoop() const { return start ? start->getLoop() : nullptr; }
    bool isWholeLoop() const { return !end; }
    bool isSinglePoint() const { return end && start->isEqual(*end); }

    // Swaps the ends (when there is an end) and negates the orientation.
    void reverse();
    double getLength() const;
    // Where loop parameter s lies: 0 outside, 1 at start, 2 at end, 3 inside (within loopTol).
    int locate(double s) const;
    // 0 for a point off the loop's edge map, else locate of its loop parameter.
    int locatePoint(const EdgePoint& p) const;
    // 1 when this end is other's start, -1 when other's end is this start, else 0; refused on
    // different loops or orientations.
    int compareAdjacent(const EdgeLoopInterval& other) const;
    // Moves the start (both ends of a single-point interval) to p, on the same loop object.
    void setStart(const PositionPtr& p);
    // Moves the end (both ends of a single-point interval) to p, on the same loop object; an
    // empty p makes the whole loop. Refused without an end.
    void setEnd(const PositionPtr& p);
    // The end becomes other's end.
    void extendTo(const EdgeLoopInterval& other);
    // The loop edges between vertex positions in interval direction.
    EdgeLoop::LoopEdges getEdges() const;
    // Every edge the interval touches, partial ones included, in interval direction.
    EdgePieces getEdgePieces() const;
    // Distinct tangent chains of the loop edges covered.
    int countTangentChains() const;
    // Unit directions at the start (into the interval, out of it) and at the end (back into it,
    // out of it); refused without end or length.
    std::pair<vnvec::DVec3, vnvec::DVec3> getStartTangents() const;
    std::pair<vnvec::DVec3, vnvec::DVec3> getEndTangents() const;
    // Classifies this interval against other on the same loop, making overlapping or touching
    // ends meet at common positions: 0 disjoint or other loop, 1 the same, 2 touching, 3 this
    // within other, 4 other within this.
    int resolveOverlap(EdgeLoopInterval& other);

    // The update pass after a split of the loop, positions shared once.
    void updateAfterSplit(const std::vector<int>& vertexMap, const std::vector<EdgeLoop::LoopEdges>& edgePieces,
                          const EdgeLoopPosition::SplitPoints& splitPoints);
    // An update pass leaving the positions in place; refused unless start is a vertex.
    void touch();

private:
    PositionPtr start;
    PositionPtr end;
    int orientation = 0;
};

// Vertex position where p lies in a vertex zone, else an edge position.
TQGEOM_API std::shared_ptr<EdgeLoopPosition> makePosition(EdgeLoop& loop, const EdgePoint& p);
// Halfway from a forward to b, snapped to a near vertex.
TQGEOM_API std::shared_ptr<EdgeLoopPosition> makeMidPosition(EdgeLoop& loop, double a, double b);
// One position standing for both: the vertex of two coinciding ones, a corner before another
// point, else a new midpoint.
TQGEOM_API std::shared_ptr<EdgeLoopPosition> choosePosition(EdgeLoop& loop, const std::shared_ptr<EdgeLoopPosition>& a,
                                                            const std::shared_ptr<EdgeLoopPosition>& b);
TQGEOM_API std::shared_ptr<EdgeLoopInterval> makeInterval(EdgeLoop& loop, const EdgePoint& a, const EdgePoint& b);
// The vertex interval of the whole loop edges between a and b; empty on one edge.
TQGEOM_API std::shared_ptr<EdgeLoopInterval> makeEdgeInterval(EdgeLoop& loop, const EdgePoint& a, const EdgePoint& b);
TQGEOM_API std::shared_ptr<EdgeLoopInterval> makeVertexInterval(EdgeLoop& loop, int first, int last);
// (-1, -1) at a vertex.
TQGEOM_API EdgePoint getEdgePoint(const EdgeLoopPosition& p);
TQGEOM_API vnvec::DVec3 evalPosition(const EdgeLoopPosition& p);

}  // namespace vngeom
