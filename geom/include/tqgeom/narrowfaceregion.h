#pragma once

#include "tqgeom/domadj.h"
#include "tqgeom/tqgeom_export.h"
#include "vnvec/smallset.h"

#include <array>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

class CoordHashMap;
class Geom3Virtual;
struct FaceShapeData;

namespace vngeom {

// A point on a face boundary: an edge and the arc length along its edge polygon from the
// edge's own start; (-1, -1) when unset. Order is exact, equality allows 1e-14 in the
// parameter, so two equal points can still be ordered.
struct TQGEOM_API EdgePoint {
    EdgePoint() = default;
    EdgePoint(int edge, double param) : edge(edge), param(param) {}

    int edge = -1;
    double param = -1.0;
};

// By edge, then by parameter.
TQGEOM_API bool operator<(const EdgePoint& a, const EdgePoint& b);
TQGEOM_API bool operator==(const EdgePoint& a, const EdgePoint& b);

// Two boundary points found close to each other, the smaller first in EdgePoint order, with
// the square of their distance and where they lie. Ordered by type, squared distance, first
// and second point, all exactly; equal when neither is less.
struct TQGEOM_API NarrowPointPair {
    enum Type : int { VertexVertex = 0, VertexEdge = 1, EdgeEdge = 2 };

    NarrowPointPair(EdgePoint a, EdgePoint b, double squaredDistance, Type type);

    EdgePoint first;
    EdgePoint second;
    double squaredDistance;
    Type type;
};

TQGEOM_API bool operator<(const NarrowPointPair& a, const NarrowPointPair& b);
TQGEOM_API bool operator==(const NarrowPointPair& a, const NarrowPointPair& b);

// The segment between display points index and index + 1 of an edge's display polyline.
struct ElemEdg {
    ElemEdg(int edge, int index) : edge(edge), index(index) {}

    int edge;
    int index;
};

// The base of every narrow-region object, held only through shared pointers made for its
// concrete class: an update stamp that steps shared objects once per update pass, and a
// memoised deep copy that copies a graph of such objects with its sharing kept.
class TQGEOM_API NarrowFaceRegionsUpdateCopy {
public:
    NarrowFaceRegionsUpdateCopy& operator=(const NarrowFaceRegionsUpdateCopy&) = delete;

    // Steps the stamp and returns the new value.
    virtual int stepUpdateStamp();
    // The memoised copy, made by makeCopy when there is none.
    virtual std::shared_ptr<NarrowFaceRegionsUpdateCopy> getCopy();
    // Empties the memo of this object and of every object it references.
    virtual void clearCopy() = 0;
    // A new object of the same class referencing the copies of the referenced objects, with
    // stamp 0 and no memo.
    virtual std::shared_ptr<NarrowFaceRegionsUpdateCopy> makeCopy() = 0;

    int getUpdateStamp() const { return updateStamp; }
    const std::shared_ptr<NarrowFaceRegionsUpdateCopy>& getCopyCache() const { return copyCache; }

protected:
    NarrowFaceRegionsUpdateCopy() = default;
    explicit NarrowFaceRegionsUpdateCopy(int updateStamp) : updateStamp(updateStamp) {}
    // A copy starts with stamp 0 and no memo.
    NarrowFaceRegionsUpdateCopy(const NarrowFaceRegionsUpdateCopy&) {}
    // Never destroyed through this base: the shared pointers delete the concrete class.
    ~NarrowFaceRegionsUpdateCopy() = default;

    // Empties this object's own memo, for clearCopy.
    void clearOwnCopy() { copyCache.reset(); }

private:
    int updateStamp = 0;
    std::shared_ptr<NarrowFaceRegionsUpdateCopy> copyCache;
};

class EdgeLoop;
class EdgeLoopInterval;
class EdgeLoopPosition;
class NarrowFaceRegion;
class VirtCollapseFacTopo;

// A side closing a narrow region at one end: a straight cut between two boundary positions
// (type 0), a stretch of a boundary loop (type 1) or, after the face was cut, a list of edges
// (type 2). Sides share their positions and intervals with the region's boundary intervals. An
// operation a kind does not support throws "TOLVEX_assertion_failure" from "narrowfaceregion".
class TQGEOM_API NarrowBnd : public NarrowFaceRegionsUpdateCopy, public std::enable_shared_from_this<NarrowBnd> {
public:
    using PositionPtr = std::shared_ptr<EdgeLoopPosition>;
    using Edges = std::vector<std::pair<int, Direction>>;
    using VertexPairs = std::set<std::pair<int, int>>;

    virtual ~NarrowBnd() = 0;

    virtual int getType() const = 0;
    // 0 outside, 1 at the start, 2 at the end, 3 inside.
    virtual int locatePoint(const EdgePoint& p) const;
    virtual PositionPtr getStart() const;
    virtual PositionPtr getEnd() const;
    virtual void setStart(const PositionPtr& p);
    virtual void setEnd(const PositionPtr& p);
    // Whether the side's stretch of loop meets a boundary interval of the region.
    virtual bool overlapsRegion(const NarrowFaceRegion& region) const;
    // Inserts the (first, second) vertices the face must be cut between.
    virtual void collectVertexPairs(VertexPairs& pairs) const;
    // One update pass after edges were split: the side's ends become start and end; edgePieces,
    // by old edge index, lists the new edges replacing it.
    virtual void updateEnds(const PositionPtr& start, const PositionPtr& end, const std::vector<Edges>& edgePieces) = 0;
    // The side after the face was cut, given the vertex-to-edge lists and the cut edges.
    virtual std::shared_ptr<NarrowBnd> afterCut(const DomAdj::AdjLists& vertexEdges, const std::set<int>& cutEdges);
    // The side's edges with their directions, +1 from an edge's start to its end.
    virtual Edges getEdges() const = 0;
    virtual void reverse();

protected:
    NarrowBnd() = default;
    explicit NarrowBnd(int updateStamp) : NarrowFaceRegionsUpdateCopy(updateStamp) {}
    NarrowBnd(const NarrowBnd&) = delete;
};

// A straight cut between two positions.
class TQGEOM_API NarrowBndPair final : public NarrowBnd {
public:
    NarrowBndPair(const PositionPtr& first, const PositionPtr& second);
    ~NarrowBndPair() override;

    void clearCopy() override;
    std::shared_ptr<NarrowFaceRegionsUpdateCopy> makeCopy() override;
    int getType() const override { return 0; }
    int locatePoint(const EdgePoint&) const override { return 0; }
    PositionPtr getStart() const override { return first; }
    PositionPtr getEnd() const override { return second; }
    void setStart(const PositionPtr& p) override;
    void setEnd(const PositionPtr& p) override;
    bool overlapsRegion(const NarrowFaceRegion&) const override { return false; }
    // Refused unless both ends are vertices.
    void collectVertexPairs(VertexPairs& pairs) const override;
    void updateEnds(const PositionPtr& start, const PositionPtr& end, const std::vector<Edges>& edgePieces) override;
    // An edge-list side of the first cut edge joining the two end vertices, directed as it
    // leaves the first; "Failed_to_determine_narrow_face_region" when no cut edge joins them.
    std::shared_ptr<NarrowBnd> afterCut(const DomAdj::AdjLists& vertexEdges, const std::set<int>& cutEdges) override;
    Edges getEdges() const override { return {}; }
    // Swaps the ends.
    void reverse() override;

private:
    PositionPtr first;
    PositionPtr second;
};

// A stretch of a boundary loop.
class TQGEOM_API NarrowBndLoopInterval final : public NarrowBnd {
public:
    explicit NarrowBndLoopInterval(const std::shared_ptr<EdgeLoopInterval>& interval);
    ~NarrowBndLoopInterval() override;

    void clearCopy() override;
    std::shared_ptr<NarrowFaceRegionsUpdateCopy> makeCopy() override;
    int getType() const override { return 1; }
    int locatePoint(const EdgePoint& p) const override;
    PositionPtr getStart() const override;
    PositionPtr getEnd() const override;
    void setStart(const PositionPtr& p) override;
    void setEnd(const PositionPtr& p) override;
    bool overlapsRegion(const NarrowFaceRegion& region) const override;
    void collectVertexPairs(VertexPairs&) const override {}
    // Moves the interval unless another owner moved it in this pass.
    void updateEnds(const PositionPtr& start, const PositionPtr& end, const std::vector<Edges>& edgePieces) override;
    // Itself, the interval touched once per pass.
    std::shared_ptr<NarrowBnd> afterCut(const DomAdj::AdjLists& vertexEdges, const std::set<int>& cutEdges) override;
    Edges getEdges() const override;
    void reverse() override;

    const std::shared_ptr<EdgeLoopInterval>& getInterval() const { return interval; }

private:
    std::shared_ptr<EdgeLoopInterval> interval;
};

// The edges made by a cut.
class TQGEOM_API NarrowBndEdgeList final : public NarrowBnd {
public:
    explicit NarrowBndEdgeList(const Edges& edges, int updateStamp = 0);
    ~NarrowBndEdgeList() override;

    void clearCopy() override { clearOwnCopy(); }
    std::shared_ptr<NarrowFaceRegionsUpdateCopy> makeCopy() override;
    int getType() const override { return 2; }
    // Renumbers the edges through their single unreversed pieces, or empties the list when all
    // of them were dropped; the positions are not used.
    void updateEnds(const PositionPtr& start, const PositionPtr& end, const std::vector<Edges>& edgePieces) override;
    Edges getEdges() const override { return edges; }

private:
    Edges edges;
};

// The record of the thin-wall test: a strip of face between chain 0 (corner 0 to corner 1) and
// chain 1 (corner 3 to corner 2), seen from one domain. Per corner: its vertex (-1 inside an
// edge), the chain edge ending there, the chain's direction through it (negated for chain 1) and
// the corner's arc length on it. The domain is a region of the face-to-domain lists with merged
// voids (0 the void, domain k as k + 1); sense is +1 when the face's entry for it is 1, else -1.
struct ThinWallQuery {
    int face = -1;
    int domain = -1;
    int sense = 0;
    std::array<int, 4> vertex{-1, -1, -1, -1};
    std::array<int, 4> edge{-1, -1, -1, -1};
    std::array<int, 4> edgeSense{0, 0, 0, 0};
    std::array<double, 4> param{-1.0, -1.0, -1.0, -1.0};
};

// A part of one face narrower than a width, between two boundary intervals: interval1 with
// orientation +1 and interval2 stored reversed, both running from the region's first end to its
// second. Kinds: 0 regular, 1 annulus, 2 edge. Always owned by a shared pointer.
class TQGEOM_API NarrowFaceRegion : public NarrowFaceRegionsUpdateCopy,
                                    public std::enable_shared_from_this<NarrowFaceRegion> {
public:
    using IntervalPtr = std::shared_ptr<EdgeLoopInterval>;
    using PositionPtr = std::shared_ptr<EdgeLoopPosition>;
    using BndPtr = std::shared_ptr<NarrowBnd>;
    using Edges = NarrowBnd::Edges;
    using VertexPairs = NarrowBnd::VertexPairs;
    using SplitPoints = std::vector<std::shared_ptr<CoordHashMap>>;

    // Construction: narrowfaceregion.cpp.
    NarrowFaceRegion(const IntervalPtr& interval1, const IntervalPtr& interval2, int updateStamp = 0);
    virtual ~NarrowFaceRegion() = 0;

    // Empties the own memo and those of the intervals.
    void clearCopy() override;

    // The slots of the kinds: each kind's own but for isThinWallCap, narrowthinwall.cpp.
    virtual int getType() const = 0;
    // Whether a detected point pair belongs to the region.
    virtual bool containsPointPair(const NarrowPointPair& pair) const = 0;
    virtual BndPtr& getBnd1() = 0;
    virtual BndPtr& getBnd2() = 0;
    // The region, or a new annulus taking over its parts.
    virtual std::shared_ptr<NarrowFaceRegion> normalize(double width) = 0;
    virtual bool isShort() const = 0;
    // Whether the region is the cap of a thin wall of a domain beside the face.
    virtual bool isThinWallCap(int face, const Geom3Virtual& geometry, double width) const;
    virtual void collectVertexPairs(VertexPairs& pairs) const = 0;
    // The update pass after edges of the face were split; loopVertexMaps by loop index.
    virtual void updateAfterSplit(const std::vector<std::vector<int>>& loopVertexMaps,
                                  const std::vector<Edges>& edgePieces, const SplitPoints& splitPoints) = 0;
    // The update pass after the face was cut by cutEdges.
    virtual void afterCut(const DomAdj& adjacency, const std::set<int>& cutEdges) = 0;
    // Sets the marks (by edge) of the side edges to collapse.
    virtual void markBndEdges(std::vector<int>& marks) const = 0;
    virtual std::shared_ptr<VirtCollapseFacTopo> collapse(Geom3Virtual& geometry, const DomAdj& domAdj,
                                                          const DomAdj& refDomAdj, const std::set<int>& faceSet,
                                                          bool& ok) = 0;
    virtual void collectEdgesToIgnore(const Geom3Virtual& geometry,
                                      std::map<int, std::shared_ptr<FaceShapeData>>& shapeCache,
                                      std::set<int>& ignoredEdges, double angleTol, double faceAngleTol,
                                      double width) const = 0;
    virtual bool isAdjacentTo(const NarrowFaceRegion& other) const = 0;
    // The sides' positions become the intervals' ends again.
    virtual void syncBnds() = 0;
    // The two intervals change places.
    virtual void reverse() = 0;
    // Joins other, which follows this region, onto it; returns the region replacing both.
    virtual std::shared_ptr<NarrowFaceRegion> append(NarrowFaceRegion& other) = 0;

    const IntervalPtr& getInterval1() const { return interval1; }
    const IntervalPtr& getInterval2() const { return interval2; }
    // Edge split parameters: narrowfaceregions.cpp.
    // Appends, by edge, the edge parameters of the interval ends lying inside edges (an end
    // equal to its start left out); whether any was appended.
    bool addEdgeSplitParameters(std::vector<std::vector<double>>& paramsByEdge) const;
    // Loops: narrowfaceregion.cpp.
    // Whether a point of the pair lies on interval1's loop and one on interval2's.
    bool touchesBothLoops(const NarrowPointPair& pair) const;

    // Widths: narrowthinwall.cpp.
    // Whether the strip of the query is the cap of a thin wall of the query's domain; neighbour
    // faces in excludedFaces make it false, width bounds a probing step.
    static bool measureWidth(const Geom3Virtual& geometry, const ThinWallQuery& query,
                             const std::set<int>& excludedFaces, double width);

protected:
    // Copies and intervals: narrowfaceregion.cpp.
    NarrowFaceRegion(const NarrowFaceRegion&) = delete;
    // Steps the own stamp alone, for the update passes.
    void stepOwnStamp() { NarrowFaceRegionsUpdateCopy::stepUpdateStamp(); }
    // The start of an update pass after a split: memos emptied, the own stamp stepped, both
    // intervals updated with the vertex maps of their loops.
    void splitIntervals(const std::vector<std::vector<int>>& loopVertexMaps, const std::vector<Edges>& edgePieces,
                        const SplitPoints& splitPoints);
    // The side's ends become the starts of the two intervals.
    void joinStarts(NarrowBnd& side) const;

    IntervalPtr interval1;
    IntervalPtr interval2;
};

// A strip closed at its first end by bnd1 (interval starts) and at its second by bnd2.
class TQGEOM_API NarrowFaceRegionRegular final : public NarrowFaceRegion {
public:
    // Construction and the slots: narrowfaceregion.cpp.
    NarrowFaceRegionRegular(const IntervalPtr& interval1, const IntervalPtr& interval2, const BndPtr& bnd1,
                            const BndPtr& bnd2, int updateStamp = 0);
    // Closed by two pair sides on the intervals' own end positions.
    NarrowFaceRegionRegular(const IntervalPtr& interval1, const IntervalPtr& interval2);
    ~NarrowFaceRegionRegular() override;

    void clearCopy() override;
    std::shared_ptr<NarrowFaceRegionsUpdateCopy> makeCopy() override;
    int getType() const override { return 0; }
    bool containsPointPair(const NarrowPointPair& pair) const override;
    BndPtr& getBnd1() override { return bnd1; }
    BndPtr& getBnd2() override { return bnd2; }
    // A strip between two loops closed at one vertex of one loop and leaving less than three
    // widths of the other uncovered becomes an annulus.
    std::shared_ptr<NarrowFaceRegion> normalize(double width) override;
    // With one loop-interval and one pair side: the covered loop is shorter than 10 (two tangent
    // chains) or 1.8 (otherwise) times the pair side.
    bool isShort() const override;
    void collectVertexPairs(VertexPairs& pairs) const override;
    void updateAfterSplit(const std::vector<std::vector<int>>& loopVertexMaps, const std::vector<Edges>& edgePieces,
                          const SplitPoints& splitPoints) override;
    void afterCut(const DomAdj& adjacency, const std::set<int>& cutEdges) override;
    // Only when both intervals are single points.
    void markBndEdges(std::vector<int>& marks) const override;
    // Collapse: narrowcollapse.cpp.
    std::shared_ptr<VirtCollapseFacTopo> collapse(Geom3Virtual& geometry, const DomAdj& domAdj,
                                                  const DomAdj& refDomAdj, const std::set<int>& faceSet,
                                                  bool& ok) override;
    // Edges to ignore: narrowignore.cpp.
    void collectEdgesToIgnore(const Geom3Virtual& geometry, std::map<int, std::shared_ptr<FaceShapeData>>& shapeCache,
                              std::set<int>& ignoredEdges, double angleTol, double faceAngleTol,
                              double width) const override;
    // Slots and intervals: narrowfaceregion.cpp.
    // A regular other whose boundary intervals meet one of this region's sides.
    bool isAdjacentTo(const NarrowFaceRegion& other) const override;
    void syncBnds() override;
    void reverse() override;
    // Extends the intervals to other's ends and takes its second side; a new annulus when the
    // strip came back to its first side.
    std::shared_ptr<NarrowFaceRegion> append(NarrowFaceRegion& other) override;

    // The loop indices of the two intervals, the smaller first.
    std::pair<int, int> getLoopPair() const;
    // The stretch of the single loop the region occupies with its loop-interval sides; empty
    // across two loops or without such a side.
    IntervalPtr getCoveredInterval() const;
    void moveInterval1Start(const PositionPtr& p);
    void moveInterval1End(const PositionPtr& p);
    void moveInterval2Start(const PositionPtr& p);
    void moveInterval2End(const PositionPtr& p);

    // Merging: narrowregionmerge.cpp.
    // Merging during detection, failures "TOLVEX_assertion_failure". mergeRegions compares the new
    // region a with the kept region in slot b: status 0 with an empty result when they do not
    // interact, 0 with a result that replaces both, 1 when a is not needed (b extended, or put
    // back to its state before the call), 2 when a covers b.
    static void mergeRegions(std::shared_ptr<NarrowFaceRegion>& result, const std::shared_ptr<NarrowFaceRegion>& a,
                             std::shared_ptr<NarrowFaceRegion>& b, int& status, double width);
    // a and b joined at a common pair side and normalised; empty when they cannot be joined.
    static std::shared_ptr<NarrowFaceRegion> joinRegions(double width, NarrowFaceRegion& a, NarrowFaceRegion& b);
    // Moves interval ends of a and b less than three widths apart to one position where the
    // opposite ends already coincide; a and b regular, or one of them an edge region.
    static void snapEnds(NarrowFaceRegion& a, NarrowFaceRegion& b, double width);
    // 0 when the sides' ends coincide in order, 1 when crosswise, else 2.
    static int pairRelation(const NarrowBnd& p, const NarrowBnd& q);

private:
    BndPtr bnd1;
    BndPtr bnd2;
};

// A ring between two loops: both intervals whole loops, one side joining their starts.
class TQGEOM_API NarrowFaceRegionAnnulus final : public NarrowFaceRegion {
public:
    // Construction and the slots: narrowfaceregion.cpp.
    NarrowFaceRegionAnnulus(const IntervalPtr& interval1, const IntervalPtr& interval2, const BndPtr& bnd);
    ~NarrowFaceRegionAnnulus() override;

    void clearCopy() override;
    std::shared_ptr<NarrowFaceRegionsUpdateCopy> makeCopy() override;
    int getType() const override { return 1; }
    bool containsPointPair(const NarrowPointPair& pair) const override { return touchesBothLoops(pair); }
    BndPtr& getBnd1() override { return bnd; }
    BndPtr& getBnd2() override { return bnd; }
    std::shared_ptr<NarrowFaceRegion> normalize(double) override { return shared_from_this(); }
    bool isShort() const override { return false; }
    void collectVertexPairs(VertexPairs&) const override {}
    void updateAfterSplit(const std::vector<std::vector<int>>& loopVertexMaps, const std::vector<Edges>& edgePieces,
                          const SplitPoints& splitPoints) override;
    // Steps the stamps; the side stays.
    void afterCut(const DomAdj& adjacency, const std::set<int>& cutEdges) override;
    void markBndEdges(std::vector<int>&) const override {}
    // Collapse: narrowcollapse.cpp.
    std::shared_ptr<VirtCollapseFacTopo> collapse(Geom3Virtual& geometry, const DomAdj& domAdj,
                                                  const DomAdj& refDomAdj, const std::set<int>& faceSet,
                                                  bool& ok) override;
    void collectEdgesToIgnore(const Geom3Virtual&, std::map<int, std::shared_ptr<FaceShapeData>>&, std::set<int>&,
                              double, double, double) const override
    {
    }
    bool isAdjacentTo(const NarrowFaceRegion&) const override { return false; }
    // Slots: narrowfaceregion.cpp.
    void syncBnds() override;
    void reverse() override;
    // Refused: a ring is closed.
    std::shared_ptr<NarrowFaceRegion> append(NarrowFaceRegion& other) override;

private:
    BndPtr bnd;
};

// A pinch: both intervals single positions, the side the crossing between them (after the cut
// the edge across the pinch).
class TQGEOM_API NarrowFaceRegionEdge final : public NarrowFaceRegion {
public:
    NarrowFaceRegionEdge(const IntervalPtr& interval1, const IntervalPtr& interval2, const BndPtr& bnd);
    ~NarrowFaceRegionEdge() override;

    void clearCopy() override;
    std::shared_ptr<NarrowFaceRegionsUpdateCopy> makeCopy() override;
    int getType() const override { return 2; }
    bool containsPointPair(const NarrowPointPair& pair) const override;
    BndPtr& getBnd1() override { return bnd; }
    BndPtr& getBnd2() override { return bnd; }
    std::shared_ptr<NarrowFaceRegion> normalize(double) override { return shared_from_this(); }
    bool isShort() const override { return false; }
    bool isThinWallCap(int, const Geom3Virtual&, double) const override { return false; }
    void collectVertexPairs(VertexPairs& pairs) const override;
    void updateAfterSplit(const std::vector<std::vector<int>>& loopVertexMaps, const std::vector<Edges>& edgePieces,
                          const SplitPoints& splitPoints) override;
    // The side becomes the cut edge across the pinch.
    void afterCut(const DomAdj& adjacency, const std::set<int>& cutEdges) override;
    // Always the side's edges.
    void markBndEdges(std::vector<int>& marks) const override;
    // Nothing to collapse: an empty pointer.
    std::shared_ptr<VirtCollapseFacTopo> collapse(Geom3Virtual&, const DomAdj&, const DomAdj&, const std::set<int>&,
                                                  bool&) override
    {
        return nullptr;
    }
    void collectEdgesToIgnore(const Geom3Virtual&, std::map<int, std::shared_ptr<FaceShapeData>>&, std::set<int>&,
                              double, double, double) const override
    {
    }
    bool isAdjacentTo(const NarrowFaceRegion&) const override { return false; }
    void syncBnds() override;
    // Reverses the side alone, the memo kept.
    void reverse() override { bnd->reverse(); }
    // A regular other absorbs the pinch: a new regular region on other's parts; another pinch
    // leaves this region.
    std::shared_ptr<NarrowFaceRegion> append(NarrowFaceRegion& other) override;

private:
    BndPtr bnd;
};

// The narrow regions of one face with the face's boundary loops, which the regions share; the
// working object of the cut-out and collapse of those regions. Every changing operation empties
// the memoised copies of the whole graph first. Null entries of regions exist only between
// clearRegion and removeEmptyRegions.
class TQGEOM_API NarrowFaceRegions final : public NarrowFaceRegionsUpdateCopy {
public:
    using Loops = std::vector<std::shared_ptr<EdgeLoop>>;
    using Regions = std::vector<std::shared_ptr<NarrowFaceRegion>>;
    using Edges = NarrowBnd::Edges;
    // By face index the failed region indices of that face, increasing; empty when all failed.
    using FailureRecord = std::map<int, vnvec::SmallSet<int, 4>>;

    NarrowFaceRegions(int face, const Loops& loops);

    // Empties the own memo, then those of every loop and region.
    void clearCopy() override;
    // Loops copied first, so that the region copies lie on the new loops.
    std::shared_ptr<NarrowFaceRegionsUpdateCopy> makeCopy() override;

    void addRegion(const std::shared_ptr<NarrowFaceRegion>& region);
    // Whether a region holds the pair, asked in order up to the first yes.
    bool containsPointPair(const NarrowPointPair& pair) const;
    void clearRegion(int index);
    // Drops the null entries, the others kept in order.
    void removeEmptyRegions();
    // Whether a region is the cap of a thin wall, asked in order up to the first yes.
    bool anyThinWallCap(const Geom3Virtual& geometry, double width) const;

    // Every region's split parameters by edge; whether any region added one.
    bool collectEdgeSplitParameters(std::vector<std::vector<double>>& paramsByEdge) const;
    // Brings loops and regions onto the geometry after its edges were split (edgePieces by old
    // edge index; splitPoints by old edge, null for an unsplit edge, or empty).
    void updateAfterSplit(Geom3Virtual& geometry, const std::vector<Edges>& edgePieces,
                          const NarrowFaceRegion::SplitPoints& splitPoints);
    // The vertex pairs the face is to be cut between.
    NarrowBnd::VertexPairs collectVertexPairs() const;
    // Brings loops and regions onto the geometry after the face was cut by cutEdges. A region
    // that cannot follow stays in the list and is recorded under the face in failed, unless
    // failed already has an entry for the face.
    void afterCut(Geom3Virtual& geometry, const std::vector<Edges>& edgePieces, const std::set<int>& cutEdges,
                  FailureRecord& failed);
    // The collapse of region index onto the faces the cut made of this face (facesOfFace by
    // face); ok is set before the region's collapse may clear it.
    std::shared_ptr<VirtCollapseFacTopo> collapseRegion(int index, Geom3Virtual& geometry, const DomAdj& adjBefore,
                                                        const DomAdj& adjAfter,
                                                        const std::vector<std::set<int>>& facesOfFace, bool& ok);
    // Every region's marks, by edge, of the side edges to collapse.
    void markBndEdges(std::vector<int>& marks) const;

    Loops loops;
    int face;
    Regions regions;

private:
    // The memos of the loops and regions.
    void clearParts();
};

}  // namespace vngeom
