#pragma once

#include "tqarray/array.h"
#include "tqgeom/copymapping.h"
#include "tqgeom/dom3adj.h"
#include "tqgeom/tqgeom_export.h"
#include "tqutil/vnvec.h"
#include "vnvec/tqboolvector.h"

#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class GeomMesh;
struct TnVnCopyData;
namespace vnbase {
class Prop;
}
namespace vnutil {
class SimpleProgress;
}

namespace vngeom {

// The 3D copy mapping: carries a mesh from source domains or faces onto destination domains or
// faces by a similarity (rotation or reflection times a uniform scale, plus a translation).
// Besides the base maps it keeps a face map (one destination face or -1 per source face), the
// user's anchors, one inner point per source face and the boundary entities of the faces being
// copied. Entity numbers are 0-based; domain d's lists stand at cache position d + 1. Failures
// are vnbase::Exceptions of the source "copymapping3"; entity numbers and inputs that do not
// fit the geometries or caches are refused with "Internal_error_accessing_mesh_fields". The
// space dimension must be 3.
class TQGEOM_API CopyMapping3 : public CopyMapping {
public:
    // One edge component of a face boundary: the edges in chain order, +1 or -1 per edge as the
    // chain runs, the start vertex of each; an open component ends with -1, 0 and its far vertex.
    struct EdgComp {
        std::vector<int> edges, edgeOrients, vertices;
        bool closed = false;
    };
    struct FaceInnerPoint {
        bool isSet = false;
        Array<double, 1> point;
    };
    // A point of the vertex matching: coordinates (source form) or the keys x + y + z, x + y, x
    // (destination form), and the position in the vertex list it was built from.
    struct PointRec {
        std::array<double, 3> v;
        int position;
    };

    // Construction and set-up: copymapping3.cpp.
    // The base pair form; face map all -1 (one entry per source face), no anchors, no inner
    // points, no required edge pair, all flags false.
    CopyMapping3(const GeomMesh& src, const GeomMesh& dst, bool sameGeomAllowed, const std::vector<int>& srcEnts,
                 const std::vector<int>& dstEnts, const std::vector<std::vector<int>>& edgMap);
    // Transformation computations on g only: no face map, no midpoints.
    explicit CopyMapping3(const GeomMesh& g);

    // Transformations of three point pairs: copymapping3triple.cpp.
    // The similarity carrying the source triple onto the destination triple (three points of
    // three doubles each, point 0 the anchor), with mirror a reflected one; transfKey stays.
    // False, with the transformation unchanged, when the squared length ratios of the two sides
    // from the anchor differ by more than min(100 resTol, 0.01), the cosines of the angles at
    // the anchor by more than 0.01, or the source points are collinear.
    bool computeTransformation(const double* srcPts, const double* dstPts, bool mirror) override;
    ~CopyMapping3() override;
    // From vertex pairs: copymapping3vertexpairs.cpp.
    // The transformation from the mapped destination boundary vertices: 1 by three of them,
    // 2 by two of them and a walk along the boundary components (vertex and edge maps then
    // built too), 0 when neither works (the last failed attempt's transformation stays).
    int deduceTransformation() override;

    // Set-up and face maps: copymapping3.cpp.
    // Anchor pairs from the ends of srcEdge and dstEdge: "opposite" pairs each start with the
    // other end (and sets oppositeDirection), "auto" takes both orientations, the "same" pairs
    // first; any other word is "same". Also both edges' midpoints at half their arc lengths.
    // Unless skipChecks, the edges must lie on one of the entities of dimension dim (3 domains,
    // 2 faces), destination checked first. Refuses before anything changes.
    void setEdgePair(int srcEdge, int dstEdge, const std::string& direction, int dim, bool skipChecks);
    // The anchor pairs (srcVtx[i], dstVtx[i]) of vertices on the entities of dimension dim; the
    // edge pair's midpoints and direction stay. Refuses before anything changes.
    void setVertexPairs(const std::vector<int>& srcVtx, const std::vector<int>& dstVtx, int dim);
    // One record per source face appended: set where isSet is 1, the point's first three
    // values. Both lists need an entry per source face, every point three values.
    void setFaceInnerPoints(const std::vector<std::vector<double>>& points, const std::vector<int>& isSet);
    // Fills both caches with every pair of distinct dimensions, voids merged, and keeps the
    // adjacency objects; only the first call does anything.
    void setAdjacency(const std::shared_ptr<Dom3Adj>& src, const std::shared_ptr<Dom3Adj>& dst);
    // Appends the edges and vertices of the listed source faces (in face order, repeats kept)
    // and of the first destination face.
    void collectBoundaryEntities();
    // getMapping, then the face map under "facmap".
    void getFacMap(vnbase::Prop& out);

    // Three-pair transformations: copymapping3triple.cpp.
    // The similarity carrying srcA, srcB, srcC onto dstA, dstB, dstC, reflected on the source
    // side with mirror; transfKey gets proper (1, mirrored 0), sign score, trace and the scale
    // |dstB - dstA| / |srcB - srcA|. False, with nothing changed, when the two length ratios
    // differ by more than min(100 resTol, 0.01), the cosines of the angles at A by more than
    // 0.01, or the source points are collinear.
    bool computeTripleTransformation(const vnvec::DVec3& srcA, const vnvec::DVec3& srcB, const vnvec::DVec3& srcC,
                                     const vnvec::DVec3& dstA, const vnvec::DVec3& dstB, const vnvec::DVec3& dstC,
                                     bool mirror);
    // Point k of both triples from the k-th usable mapped vertex of dstBndVertices and its
    // source: the first two mapped ones, then the first not collinear with them. False when
    // the list ends first (what was filled stays).
    bool collectThreeMappedPairs(double* srcPts, double* dstPts);

    // Identity: copymapping3.cpp.
    // transfMatr the 3 by 3 unit matrix, translVect zero.
    void setIdentity();
    // Verification: copymapping3verify.cpp.
    // The vertex map of the boundary vertices within ten absolute tolerances, then the edge map
    // of the boundary edges, under the current transformation; their failures propagate.
    void mapByTransformation();
    // The acceptance test of a mapping (the transformation deduced first when there is none):
    // every boundary edge of the destination has a source chain, no two share their middle
    // source edge, every chain lies on its edge (checkEdgeImage) and every boundary vertex of
    // the destination is the image of its mapped source vertex (checkVertexImage).
    bool verifyMapping();
    // Whether the source chain of the destination edge, walked from the image of its start, has
    // every listed source edge and each one, its length scaled to the destination edge's, stays
    // within ten absolute tolerances of its stretch of the destination edge.
    bool checkEdgeImage(int dstEdge);
    // Appends the (source edge, +1 along or -1 against) pairs of the edge's entry in walking
    // order from the source vertex of the edge's start (when unmapped, the entry's vertex whose
    // image is nearest to it); the walk ends where no remaining edge touches the vertex.
    void sourceChainOfEdge(int dstEdge, std::vector<std::pair<int, int>>& chain);
    // Whether the source vertex's image lies within absTol of the destination vertex.
    bool checkVertexImage(int srcVtx, int dstVtx);

    // Candidate search: copymapping3search.cpp.
    // The ranked candidates (candMatrices, candTranslations, candKeys) of the best score among
    // the similarities and their mirrors that carry a source triple onto an anchor triangle of
    // destination points: the user's vertex pairs, else the farthest destination extremes and
    // the extreme or guide point farthest off their line, else the best spread triple found by
    // trying all. Both sides of the triangle from the first anchor must fit the squared-scale
    // window [0.9025 minScale2, 1.1025 maxScale2] (two user pairs set it to their own ratio);
    // an edge pair's midpoints must map within tol; duplicates within absTol are kept once;
    // the transformed source box must cover the destination extremes. The score is the matched
    // guide points plus the matched points. With checkMirrored a kept mirror gets proper 2 when
    // it carries checkVtx onto themselves within tol, else 1. An empty dstVtx gives the
    // identity alone, without ranking record. Progress up to 0.5 goes to the sink.
    // "Failed_to_copy_mesh" when no anchor triangle spans an area; "Internal_mesh_error" when
    // the best scale is below half the square root of minScale2.
    void findCandidateTransformations(const std::vector<int>& srcVtx, const std::vector<int>& dstVtx,
                                      bool checkMirrored, const std::vector<int>& checkVtx,
                                      const std::vector<vnvec::DVec3>& srcGuidePoints, double minScale2,
                                      double maxScale2, double tol, const std::vector<vnvec::DVec3>& dstGuidePoints,
                                      std::shared_ptr<vnutil::SimpleProgress>& progress);

    // Face checks: copymapping3facecheck.cpp.
    // A face copy's input: exactly one destination face, at least one source face, an edge map
    // whose one non-empty entry pairs a destination boundary edge with source boundary edges,
    // no edge bounding more than two source faces, the source faces connected through edges.
    // "Failed_to_deduce_transformation" naming the first check that fails; nothing changes.
    void checkSourceTopology();
    // Stores both sides' boundary components (each the lists edges, directions, entry vertices
    // of one chain, with its closed flag), open ones completed; directions other than +1 and -1
    // are stored as 0. "Failed_to_deduce_transformation" with "Source and destination are not
    // compatible." for fewer source than destination components or different counts of closed
    // ones, nothing stored then.
    void checkFaceCompatibility(const std::vector<std::vector<std::vector<int>>>& srcComps,
                                const std::vector<std::vector<std::vector<int>>>& dstComps,
                                const vnvec::TqBoolVector& srcClosed, const vnvec::TqBoolVector& dstClosed);
    // Appends to an open component the placeholder edge -1, the direction 0 and the far end
    // vertex of its last edge (by the edge-to-vertex lists of adj); a closed one stays.
    void completeOpenComponent(const AdjCache& adj, EdgComp& comp) const;

    // Vertex pairs: copymapping3vertexpairs.cpp.
    // The transformation and maps of a face copy anchored by vertex pairs (by position): the
    // walk along the boundary components from the last pair, in both directions, each result
    // verified and matching the required edge pair; of two the larger trace wins, +1 on a tie.
    // "Failed_to_deduce_transformation" for a wrong count of pairs (one each, or two or more
    // equal), a last vertex on no component (destination first), or no verified walk.
    void deduceFromVertexPairs(const std::vector<int>& srcVtx, const std::vector<int>& dstVtx);
    // Walks sc from the last source vertex (+1 forwards, -1 backwards) and dc forwards from the
    // last destination vertex, appending the vertex pair at every point where the source arc
    // length, scaled, has covered a destination edge within tol, and once per destination edge
    // the point pair at half its length (the point lists emptied first). False at an open end
    // of sc, when the source overshoots a destination edge, or the walk ends between vertices.
    bool pairVerticesAlongComponents(const EdgComp& sc, const EdgComp& dc, int orientation, std::vector<int>& srcVtx,
                                     std::vector<int>& dstVtx, double scale, double tol,
                                     std::vector<vnvec::DVec3>& srcPts, std::vector<vnvec::DVec3>& dstPts);
    // The similarity of three independent pairs (pairs 0 and 1 and the first one off their line
    // among the vertices then the points), unmirrored then mirrored, with the vertex and edge
    // maps it gives. False, the maps restored, with the message naming the failed stage (the
    // mirrored attempt's); true with an empty message.
    bool deduceFromPointPairs(const std::vector<int>& srcVtx, const std::vector<int>& dstVtx,
                              const std::vector<vnvec::DVec3>& srcPts, const std::vector<vnvec::DVec3>& dstPts,
                              std::string& message);
    // The ascending edges (without -1) of the source components holding mapped source vertices:
    // two for a closed component, one for an open one.
    void collectMappedComponentEdges(std::vector<int>& out) const;
    // Whether the edge map holds the required edge pair with the required orientation (any for
    // 0); true when none is required.
    bool matchesRequiredEdgePair() const;
    // The first component whose vertices hold the vertex (an open chain's end included); -1.
    int findComponentOfVertex(const std::vector<EdgComp>& comps, int vertex) const;

    // Edge components: copymapping3components.cpp.
    // The maps and transformation read off the component pair of the first destination edge of
    // the edge map and its source edges: both walked in step from that edge's start and the
    // source chain's matching end (by the smallest source edge's orientation, or by orientation
    // when that is 0), each destination edge taking source edges until their length, scaled by
    // the first edge's ratio, matches within ten resolution tolerances; the required edge pair
    // is set. 1 when the transformation is deduced from the walked pairs; 0 otherwise, after a
    // failed walk with the user's edge map back and nothing mapped. "Failed_to_deduce_
    // transformation" when the listed source edges circle ("Periodic source edges are not
    // supported.") or a closed source loop lands on an open chain.
    int deduceFromEdgeComponents(int orientation);
    // Edges mapped from the vertex map: with skipComp -1 by the deduced transformation when
    // possible; else, appended to the edge map, every destination component but skipComp
    // walked along the source component of its first vertex's image, forwards or else
    // backwards. 0 when a component's first vertex is unmapped or a walk misses an image.
    int deduceAndMapEdges(int skipComp);
    // Proposals: copymapping3proposals.cpp.
    // The guesses of a face copy without hints. Whether the destination face has no boundary
    // vertices.
    bool hasNoDstVertices() const;
    // Same geometry only: the first destination boundary edge that also bounds a source face
    // mapped onto itself along (+1); 1 when one was mapped.
    int mapSharedEdges();
    // Every destination boundary vertex onto the nearest source boundary vertex (the first of
    // equal distances) closer than the square root of 3 absolute tolerances; 1 on success, else
    // 0 with every vertex unmapped.
    int mapCoincidentVertices();
    // Same geometry only: every destination boundary vertex onto the source boundary vertex at
    // the other end of its first edge that bounds neither face set; 1 on success, else 0 with
    // every vertex unmapped.
    int mapSharedVertices();
    // The required edge pair (orientation 0) at the lowest mapped destination vertex having an
    // edge with all its vertices mapped, and its source vertex such an edge too; unchanged
    // when there is none.
    void deriveRequiredEdgePair();
    // Same geometry only: from each destination boundary edge across four-sided faces to the
    // source boundary edges opposite, mapping both ends and the edge onto the collected chain;
    // 1 on success (also for no edges), 0 on failure, with both maps cleared except where a
    // face has fewer than four edges or a walk ends after one step.
    int proposeVertexMap();
    // Components: copymapping3components.cpp.
    // The first component and position at which an edge is entered at the vertex; (-1, -1).
    void findVertexInComponents(const std::vector<EdgComp>& comps, int vertex, int& compIndex, int& position) const;

    // Scoring: copymapping3scoring.cpp.
    // The source records of the listed vertices (coordinates, list order) and the destination
    // records (keys x + y + z, x + y, x, sorted by keys then position); the lists are ready.
    void buildPointLists(const std::vector<int>& srcVtx, const std::vector<int>& dstVtx);
    // How many source records the current transformation carries within absTol of a destination
    // record, by a sweep of both key-sorted lists; 0 before the lists are ready, for a singular or
    // missing matrix, and as soon as the count can no longer exceed budget - 1.
    int countPointMatches(int budget);
    // How many destination guide points have a transformed source guide point closer than
    // absTol; 0 for a singular or missing matrix or an empty list.
    int countGuidePointMatches(const std::vector<vnvec::DVec3>& src, const std::vector<vnvec::DVec3>& dst);
    // Whether the box of the eight transformed corners reaches every one of the six extremes
    // (smallest x, y, z, largest x, y, z), its boundary included.
    bool coversDestinationExtent(const std::vector<vnvec::DVec3>& corners, const std::vector<vnvec::DVec3>& extremes);
    // Whether the summed absolute differences of the 3D matrix and translation from the current
    // ones stay strictly below absTol.
    bool sameTransformation3(const std::vector<std::vector<double>>& A, const std::vector<double>& t) const;

    // Faces: copymapping3faces.cpp.
    // The face map of the source domains' faces onto the destination domains' faces under the
    // current vertex map, edge map and transformation: topologically through the mapped edges,
    // patches left with several candidates by projecting a transformed point; through the inner
    // points when the first destination domain has no vertices. "Internal_mesh_error" without
    // the adjacency caches; "Failed_to_copy_mesh" when a patch gets no face.
    void mapFaces(const std::vector<int>& srcDoms, const std::vector<int>& dstDoms);
    // The topological pass: facMap reset, then patches of source faces joined through unmapped
    // edges, each mapped once a single destination face touches the images of all its mapped
    // edges. candidates gets per patch (groups) its last possible destination faces. False
    // (nothing changed) without the caches, and when faces stay unmatched.
    bool matchFacesByEdges(const std::vector<int>& srcDoms, const std::vector<int>& dstDoms,
                           std::vector<std::vector<int>>& candidates, std::vector<std::vector<int>>& groups);
    // The unused candidate nearest to the image of the face's first unmapped vertex (its inner
    // point when every vertex is mapped), the earlier one on a tie; -1 when all are in use.
    int closestFace(int srcFace, const std::vector<int>& cands);
    // facMap reset, then each boundary source face onto the first face of the first destination
    // domain within ten absolute tolerances of its transformed inner point; every such face must
    // be hit and every source face on one source domain must find one.
    void mapFacesByInnerPoints(const std::vector<int>& srcDoms, const std::vector<int>& dstDoms);

    // Domain: copymapping3domain.cpp.
    // The transformation and maps carrying the source entities of copyDim (3 domains, 2 faces)
    // onto the one destination entity: the first ranked candidate under which every destination
    // vertex, edge and (domains) face is matched. With wantCopyData every working candidate is
    // appended to copyData and the object ends with copyData's first record.
    void mapDomain(TnVnCopyData& copyData, bool wantCopyData, int copyDim,
                   std::shared_ptr<vnutil::SimpleProgress>& progress);
    // Entities: copymapping3entities.cpp.
    // One transformation for the array copy of equally many source and destination entities of
    // copyDim, with tgtMapSrc the destination position of each source position and the maps of
    // the last pair placed.
    void mapEntities(int copyDim, std::shared_ptr<vnutil::SimpleProgress>& progress);

    // Guide points: copymapping3guides.cpp.
    // The largest squared distance between two listed vertices, three coordinates; 0 below two.
    static double maxSquaredDistance(const Array<double, 2>& coords, const std::vector<int>& vertices);
    // Whether the listed vertices lie on one line within tol, measured along the first axis on
    // which the first far vertex differs by more than tol; false for none, true for one or two.
    bool verticesCollinear(double tol, const Array<double, 2>& coords, const std::vector<int>& vertices) const;
    // out = the entries of b (order and repeats kept) that occur in a.
    static void commonVertices(const std::vector<int>& a, const std::vector<int>& b, std::vector<int>& out);
    // out = the guide points of every run of collinear listed vertices.
    void addCollinearGuidePoints(const GeomMesh& g, const Array<double, 2>& coords, const AdjCache& adj,
                                 const std::vector<int>& vertices, const std::vector<int>& edges,
                                 std::vector<vnvec::DVec3>& out) const;
    // out = the guide points of the line through the anchor vertices a and b.
    void addAnchorLineGuidePoints(const GeomMesh& g, const Array<double, 2>& coords, const AdjCache& adj,
                                  const std::vector<int>& vertices, const std::vector<int>& edges, int a, int b,
                                  std::vector<vnvec::DVec3>& out) const;
    // Appends the points at half of |B - A| from the midpoint of AB, across the line, towards the
    // listed edges at the line's vertices that leave it (a fixed side when none does); k is the
    // line's first significant axis.
    void addLineGuidePoints(const GeomMesh& g, const AdjCache& adj, const vnvec::DVec3& A, const vnvec::DVec3& B,
                            int k, const std::vector<int>& lineVertices, const std::vector<int>& edges,
                            std::vector<vnvec::DVec3>& out) const;

protected:
    std::vector<EdgComp> srcEdgComps;
    std::vector<EdgComp> dstEdgComps;
    std::vector<std::vector<int>> compEdgMap;
    std::shared_ptr<Dom3Adj> srcDomAdj;
    std::shared_ptr<Dom3Adj> dstDomAdj;
    std::vector<int> srcBndEdges;
    std::vector<int> dstBndEdges;
    std::vector<int> srcBndVertices;
    std::vector<int> dstBndVertices;
    std::vector<int> facMap;
    std::vector<FaceInnerPoint> faceInnerPoints;
    bool innerPointsSet = false;
    Array<double, 2> srcFrameMat;
    Array<double, 2> dstFrameMat;
    Array<double, 2> frameAdjMat;
    Array<double, 2> frameInvMat;
    int reqSrcEdge = -1;
    int reqDstEdge = -1;
    int reqEdgeOrient = 0;
    bool pointListsReady = false;
    bool vertexPairsSet = false;
    bool edgeMidpointsSet = false;
    bool oppositeDirection = false;
    Array<double, 1> srcEdgeMidpoint;
    Array<double, 1> dstEdgeMidpoint;
    std::vector<std::pair<int, int>> vertexPairs;
    std::vector<PointRec> dstPointList;
    std::vector<PointRec> srcPointList;

private:
    // The transformed source records of countPointMatches, kept between calls.
    std::vector<PointRec> movedPointList;

    // Anchors: copymapping3search.cpp.
    // P1, P2, P3 of the search's anchor triangle, by the user's pairs, the extremes or, failing
    // those, by trying every triple; "Failed_to_copy_mesh" when none spans an area.
    void anchorTriangle(const std::vector<vnvec::DVec3>& dstPoints, const std::vector<vnvec::DVec3>& extremes,
                        const std::vector<vnvec::DVec3>& dstGuidePoints, double tol, vnvec::DVec3 (&P)[3]) const;
    // Entity words: copymapping3.cpp.
    // The entity word of dim ("domain" 3, "face" 2) after the range checks of both entity lists.
    const char* checkedEntityWord(int dim) const;
    // Frames: copymapping3triple.cpp.
    // Fills the frames' third rows and, from srcFrameMat and dstFrameMat, transfMatr and
    // translVect with A S^T = D^T and t = dstAnchor - A srcAnchor. False, with the
    // transformation unchanged, for a singular S.
    bool solveFrames(const vnvec::DVec3& srcNormal, const vnvec::DVec3& dstNormal, const vnvec::DVec3& srcAnchor,
                     const vnvec::DVec3& dstAnchor);
    // Component walks: copymapping3components.cpp.
    // The far end of the chain of the listed source edges walked from z away from current
    // (updated to the chain's last edge); "Periodic source edges are not supported." when the
    // walk comes back to z or has not ended after twice the listed count of steps.
    int sourceChainEnd(const std::vector<int>& edges, int z, int& current) const;
    // The walk of deduceFromEdgeComponents from positions pS and pD in the directions dirS and
    // dirD: vertex and edge maps written, the vertex pairs appended. False when the lengths do
    // not match or a source entry is left over.
    bool walkComponentPair(const EdgComp& sc, const EdgComp& dc, int pS, int pD, int dirS, int dirD, double ratio,
                           std::vector<int>& srcVtx, std::vector<int>& dstVtx);
    // The source chains of one destination component appended to the edge map (deduceAndMapEdges).
    bool mapComponentEdges(const EdgComp& dc);
    // Frame rows: copymapping3triple.cpp.
    // The two rows from each anchor into the frames' first two rows.
    void setFrameRows(const vnvec::DVec3& a1, const vnvec::DVec3& a2, const vnvec::DVec3& b1, const vnvec::DVec3& b2);
};

}  // namespace vngeom
