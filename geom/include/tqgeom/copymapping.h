#pragma once

#include "tqarray/array.h"
#include "tqgeom/domadj.h"
#include "tqgeom/tqgeom_export.h"

#include <cstddef>
#include <utility>
#include <vector>

class GeomMesh;
struct TnVnCopyData;
namespace vnbase {
class Prop;
}

namespace vngeom {

// The ranking record of a candidate transformation: destination length over source length,
// 1 when orientation is kept (0 mirrored, 2 or 1 for a mirrored candidate that passed the
// searches' extra test), the trace and sign score of the linear part, and the position of the
// candidate before ranking.
struct MeshCopyTransformationProperties {
    double scale = 0;
    int proper = 0;
    double trace = 0;
    int signScore = 0;
    int index = 0;
};

// The base of the copy mappings that carry a mesh from source entities onto destination
// entities: the vertex map (one source vertex or -1 per destination vertex), the edge map (per
// destination edge the flat list [source edge, orientation, ...] of the source chain laid on
// it, from its start to its end) and the transformation x' = A x + t. The geometries are
// referenced and must outlive the object; it owns everything else. Entity numbers are 0-based.
// Failures are vnbase::Exceptions of the source "copymapping"; entity numbers or matrices that
// do not fit the geometries are refused with "Internal_error_accessing_mesh_fields". One object
// serves one request on one thread.
class TQGEOM_API CopyMapping {
public:
    // [d1][d2][entity] adjacency lists as getAdjForDimPair gives them: the list of domain d at
    // position d + 1 (0 the exterior) when d1 is the space dimension, entity e at e otherwise.
    using AdjCache = std::vector<std::vector<DomAdj::AdjLists>>;
    // (entity, (vertices, edges)) of collectEntityBoundaries.
    using EntityBoundaries = std::vector<std::pair<int, std::pair<std::vector<int>, std::vector<int>>>>;
    using EntityBoundaryEdges = std::vector<std::pair<int, std::vector<int>>>;

    // Construction, maps and the working copies: copymapping.cpp.
    // Transformation computations only: source and destination g, sameGeom set, nothing loaded,
    // absTol 0, adjSet and showMappingHint false.
    explicit CopyMapping(const GeomMesh& g);
    // sameGeom when src and dst are one object and that is allowed; sdim of dst; the lists and
    // the edge map copied; vertex coordinates loaded, every destination vertex unmapped, the
    // adjacency caches (sdim + 1) by (sdim + 1) empty dimension pairs, absTol the destination's
    // resolution tolerance times its geometry scale, showMappingHint true.
    CopyMapping(const GeomMesh& src, const GeomMesh& dst, bool sameGeomAllowed, const std::vector<int>& srcEnts,
                const std::vector<int>& dstEnts, const std::vector<std::vector<int>>& edgMap);
    // As the pair form on g, with sameGeom the flag.
    CopyMapping(const GeomMesh& g, bool sameGeom, const std::vector<int>& srcEnts, const std::vector<int>& dstEnts,
                const std::vector<std::vector<int>>& edgMap);

    CopyMapping(const CopyMapping&) = delete;
    CopyMapping& operator=(const CopyMapping&) = delete;

    // Sets transfMatr and translVect from matching point sets (point k at double 3k, also in 2D);
    // transfKey stays. Success as the result.
    virtual bool computeTransformation(const double* srcPts, const double* dstPts, bool mirror) = 0;
    virtual ~CopyMapping() = 0;
    // Replaces the edge map by a copy.
    virtual void setEdgMap(const std::vector<std::vector<int>>& map);
    // The transformation from the current vertex map.
    virtual int deduceTransformation() = 0;
    // "transfMatr", "translVect", "vtxmap", "edgmap" and "matrixhom" (a shared (sdim + 1) square
    // Array of getMatrixHom), in that order.
    virtual void getMapping(vnbase::Prop& out);
    // Every edge-map entry emptied, every vertex unmapped, no transformation; sizes, candidates,
    // caches and flags stay.
    virtual void reset();

    // [A t; 0 1], (sdim + 1) square, column-major; entries of a transformation not set are 0.
    void getMatrixHom(Array<double, 2>& h) const;
    // A and t from the first sdim rows of h (at least sdim + 1 columns); transfKey stays.
    void setMatrixHom(const Array<double, 2>& h);
    // tgtMapSrc under "tgtmapsrc".
    void getTgtMapSrc(vnbase::Prop& out) const;
    void setShowMappingHint(bool show) { showMappingHint = show; }
    bool isSameGeometry() const { return sameGeom; }

    // Vertex and edge maps, tolerances, scale: copymappingmaps.cpp.
    // Vertex map from the homogeneous M: every destination vertex unmapped, then each listed one
    // mapped to the nearest transformed listed source vertex (the earliest in the list at equal
    // distance). "Transformation_does_not_map_source_onto_destination" when that is farther
    // than tol; the map keeps what was written, the failing vertex's nearest included.
    void mapVertices(const Array<double, 2>& M, const std::vector<int>& srcVtx, const std::vector<int>& dstVtx,
                     double tol);
    // Edge map by walking, for each listed destination edge, from the source images of its ends
    // along unused listed source edges, each step taking the edge that follows the destination
    // edge best under the current transformation. Nothing happens below two space dimensions or
    // with both lists empty. "Failed_to_deduce_edge_mapping": without parameter when fewer than
    // two destination vertices are mapped; with "Edge" = destination edge + 1 when an end is
    // unmapped or no source edge lies within 120 absolute tolerances of the destination; with
    // "Edge" = source edge + 1 for the smallest required source edge left unused. Chains of the
    // edges finished before a failure stay.
    void mapEdges(const std::vector<int>& srcEdges, const std::vector<int>& dstEdges,
                  const std::vector<int>& requiredSrcEdges, const DomAdj::AdjLists& srcEdgVtx,
                  const DomAdj::AdjLists& dstEdgVtx, const DomAdj::AdjLists& srcVtxEdg);
    // The vertex map of the edges' vertices at getEdgeTol unless vertexMapKnown, then mapEdges on
    // the cached lists; "Failed_to_deduce_edge_mapping" when a listed destination edge stays
    // unmapped or the chains do not hold exactly the listed source edges' count.
    void deduceEdgMap(const Array<double, 2>& M, const std::vector<int>& srcEdges, const std::vector<int>& dstEdges,
                      bool vertexMapKnown);
    // 0.001 x the shortest listed edge of either geometry; +infinity for two empty lists.
    double getEdgeTol(const std::vector<int>& srcEdges, const std::vector<int>& dstEdges) const;
    // The shortest arc length of the listed edges; +infinity for none.
    static double minEdgeLength(const GeomMesh& g, const std::vector<int>& edges);
    // How far the transformed source edge, entered at the end opposite farVtx with the direction
    // enterDir of that end, strays from the destination edge beyond the destination arc length
    // acc already covered, the source lengths scaled: the larger distance of its point at 1/3.14
    // of its length from the entry and of its far vertex to their partners on the destination.
    double edgeDeviation(int srcEdge, int dstEdge, int farVtx, int enterDir, double acc, double scale) const;
    // Destination over source distance of the two lowest mapped destination vertices;
    // +infinity with fewer than two.
    double estimateScale() const;

    // Ranking the candidates: copymappingranking.cpp (maxEdgeLength: copymappingmaps.cpp).
    // Sign pattern score of A: off-diagonal entries of the cyclic positions (0,1), (1,2), (2,0)
    // count -sign, the others 2 sign, diagonal ones further sign x (sdim - row).
    int matrixSignScore() const;
    // Ranks the candidates: scales and traces snapped to earlier ones within their tolerances,
    // then the smallest scale, the largest proper, the largest trace, the largest sign score
    // first; the three lists permuted alike, each key's index its old position.
    void sortCandidates();
    // Whether every listed destination vertex has a listed source vertex transformed by M
    // within tol.
    bool mapsAllVertices(const Array<double, 2>& M, const std::vector<int>& srcVtx, const std::vector<int>& dstVtx,
                         double tol) const;
    // |A p + t - q| <= tol.
    bool mapsPoint(const Array<double, 1>& p, const Array<double, 1>& q, double tol) const;
    // Whether the summed absolute differences of the 2D matrix and translation from the current
    // ones stay strictly below absTol.
    bool sameTransformation2(const std::vector<std::vector<double>>& A, const std::vector<double>& t) const;
    // For entities of dimension dim (1 .. sdim): out gets (e, (vertices, edges)) and outBnd
    // (e, boundary edges: without those met from both sides; the edge itself for dim 1; none
    // for dim 3). Any other dim leaves both untouched.
    void collectEntityBoundaries(const AdjCache& adj, const std::vector<int>& ents, int dim, EntityBoundaries& out,
                                 EntityBoundaryEdges& outBnd) const;
    // The ascending, duplicate-free entities of dimension dim2 adjacent to the listed ones of
    // dimension dim; out untouched unless 1 <= dim <= sdim and 0 <= dim2 <= sdim.
    void collectAdjacentEntities(const AdjCache& adj, const std::vector<int>& ents, int dim, std::vector<int>& out,
                                 int dim2) const;
    // The longest arc length of the listed edges; 0 for none.
    static double maxEdgeLength(const GeomMesh& g, const std::vector<int>& edges);
    // 3D: the arc length of the edges that bound exactly one of the faces from one side;
    // "Not_implemnted" in any other space dimension.
    double facePerimeter(const GeomMesh& g, const DomAdj& adj, const std::vector<int>& faces) const;
    // Destination face perimeter over source face perimeter.
    double perimeterRatio(const DomAdj& src, const DomAdj& dst, const std::vector<int>& srcFaces,
                          const std::vector<int>& dstFaces) const;

protected:
    const GeomMesh& srcGeom;
    const GeomMesh& dstGeom;
    bool sameGeom;
    int sdim;
    std::vector<int> srcEnts;
    std::vector<int> dstEnts;
    Array<double, 2> srcVtxCoord;
    Array<double, 2> dstVtxCoord;
    AdjCache srcAdj;
    AdjCache dstAdj;
    bool adjSet = false;
    std::vector<int> tgtMapSrc;
    std::vector<std::vector<std::vector<double>>> candMatrices;
    std::vector<std::vector<double>> candTranslations;
    std::vector<MeshCopyTransformationProperties> candKeys;
    std::vector<int> vtxMap;
    std::vector<std::vector<int>> edgMap;
    std::vector<std::vector<double>> transfMatr;
    std::vector<double> translVect;
    MeshCopyTransformationProperties transfKey;
    double absTol = 0;
    bool showMappingHint = false;

    // Working copies and candidates: copymapping.cpp.
    // Appends the transformation, vertex map and edge map as a working copy.
    void appendWorkingCopy(TnVnCopyData& copyData) const;
    // Takes the transformation, vertex map and edge map of the first working copy.
    void takeFirstWorkingCopy(const TnVnCopyData& copyData);
    // Candidate c becomes the transformation; h its homogeneous matrix (getMatrixHom).
    void selectCandidate(std::size_t c, Array<double, 2>& h);
    // mapEdges with the cached edge-vertex lists of both sides and vertex-edge lists of the source.
    void mapCachedEdges(const std::vector<int>& srcEdges, const std::vector<int>& dstEdges,
                        const std::vector<int>& requiredSrcEdges);
    // The range of the squared scale of a copy of the listed source vertices and edges onto the
    // listed destination ones: first the squared spread ratio of the vertices (maxSquaredDistance;
    // 0 when the source vertices coincide), then the squared ratio of the shortest edges (0 when a
    // source edge has no length).
    std::pair<double, double> squaredScaleRange(const std::vector<int>& srcVertices,
                                                const std::vector<int>& dstVertices,
                                                const std::vector<int>& srcEdges, const std::vector<int>& dstEdges,
                                                double (*maxSquaredDistance)(const Array<double, 2>&,
                                                                             const std::vector<int>&)) const;

    // The lists of one dimension pair of a cache; refused when the cache lacks them.
    static const DomAdj::AdjLists& cachedLists(const AdjCache& adj, int d1, int d2);

private:
    // Geometry data: copymapping.cpp.
    void loadGeometryData();
    // Transformed points: copymappingmaps.cpp.
    // The listed source vertices transformed by M, sdim coordinates each.
    std::vector<double> transformedSources(const Array<double, 2>& M, const std::vector<int>& srcVtx) const;
    // A x + t of sdim coordinates into three, zeros beyond sdim.
    void applyTransformation(const double* x, double* out) const;
};

}  // namespace vngeom
