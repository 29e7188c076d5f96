#pragma once

#include "tqarray/array.h"
#include "tqgeom/copymapping.h"
#include "tqgeom/dom2adj.h"
#include "tqgeom/tqgeom_export.h"
#include "tqutil/vnvec.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

class GeomMesh;
struct TnVnCopyData;

namespace vngeom {

// The 2D copy mapping: carries a mesh from source domains (or, in an edge copy, source edges)
// onto destination domains (or one destination edge). Domain numbers are 0-based; domain d's
// lists stand at cache position d + 1. The setters take the user's guidance: anchor vertex
// pairs, an edge pair with its midpoints, the adjacency of both geometries. Failures are
// vnbase::Exceptions of the source "copymapping2"; entity numbers that do not fit the caches are
// refused with "Internal_error_accessing_mesh_fields".
class TQGEOM_API CopyMapping2 : public CopyMapping {
public:
    // Construction: copymapping2.cpp (the destructor below too).
    // The base pair form; no guidance, no samples, all flags false.
    CopyMapping2(const GeomMesh& src, const GeomMesh& dst, bool sameGeomAllowed, const std::vector<int>& srcEnts,
                 const std::vector<int>& dstEnts, const std::vector<std::vector<int>>& edgMap);

    // Transformations along edge chains: copymapping2chain.cpp.
    // The rotation with uniform scale and the translation carrying the first two source points
    // onto the first two destination points (x, y of three doubles each); mirror is not read,
    // transfKey stays. False, with nothing changed, when the two source points coincide.
    bool computeTransformation(const double* srcPts, const double* dstPts, bool mirror) override;
    ~CopyMapping2() override;
    // computeTransformation from the two lowest mapped destination vertices and their sources;
    // 0, with nothing changed, when fewer than two are mapped.
    int deduceTransformation() override;

    // Set-up: copymapping2.cpp.
    // Anchor pairs from the ends of a source edge of a source domain and a destination edge of
    // the first destination domain: "opposite" pairs start with end, "auto" takes both
    // orientations (the "same" pairs first) and records the edge pair; any other word is
    // "same". Also the two edges' midpoints. Refuses before anything changes.
    void setEdgePair(int srcEdge, int dstEdge, std::string direction);
    // The anchor pairs (srcVtx[i], dstVtx[i]), vertices of the source domains and of the first
    // destination domain; the edge pair and midpoints stay. Refuses before anything changes.
    void setVertexPairs(const std::vector<int>& srcVtx, const std::vector<int>& dstVtx);
    // An edge copy's request: one destination edge, source edges given, at most one edge-map
    // entry, the source edges one connected chain in which no vertex ends more than two edges.
    void checkSourceTopology(const std::shared_ptr<Dom2Adj>& srcDomAdj);
    // Fills both adjacency caches with every pair of distinct dimensions, voids merged; only the
    // first call does anything.
    void setAdjacency(const std::shared_ptr<Dom2Adj>& srcDomAdj, const std::shared_ptr<Dom2Adj>& dstDomAdj);

    // Edge chains: copymapping2chain.cpp.
    // Edge copy: lays the chain of source edges onto the destination edge of the one non-empty
    // edge-map entry. The smallest source edge runs along the destination edge when its stored
    // orientation or the argument is +1, against it for -1. The destination edge's start maps to
    // one end of the chain, its end to the other, and its entry lists the chain from the start
    // side, +1 for edges running its way; the edge map is rewritten at the destination's edge
    // count, no other vertex-map entry changes. "Failed_to_deduce_transformation" for a closed
    // chain, before anything changes.
    void mapEdgeChain(int orientation);
    // Whether x -> A x + t carries the point at 0.83457 of the length of the middle source edge
    // of the last non-empty edge-map entry within ten absolute tolerances of the destination
    // edge; false for a map without entry or a malformed transformation.
    bool checkTransformation(const std::vector<std::vector<double>>& A, const std::vector<double>& t);

    // Candidate search: copymapping2search.cpp.
    // Domain copy: the ranked candidates (candMatrices, candTranslations, candKeys) of the best
    // score among the rotations with scale and their mirrors that carry two source anchors onto
    // two destination anchors at least tol apart. Anchors come from the vertex pairs (even pairs
    // first, odd pairs second, two pairs fixing the squared scale), an "auto" edge pair, or the
    // vertex lists; the squared scale must lie within [minScale2 - tol, maxScale2 + tol]; an edge
    // pair's midpoints must map within tol; duplicates within absTol are scored once. With
    // checkMirrored a kept mirror is marked proper 2 when it carries checkVtx onto themselves
    // within tol, else 1. "Failed_to_copy_mesh" without destination anchors (no candidates);
    // "Internal_mesh_error" when the best scale is below half the square root of minScale2.
    void findCandidateTransformations(const std::vector<int>& srcVtx, const std::vector<int>& dstVtx,
                                      bool checkMirrored, const std::vector<int>& checkVtx, double minScale2,
                                      double maxScale2, double tol);
    // transfMatr, translVect with A (P1 - P0) = Q1 - Q0 and A P0 + t = Q0, a reflection with scale
    // when mirrored, and transfKey's proper (1, mirrored 0), sign score, trace and scale. False,
    // with nothing changed, when P0 and P1 coincide.
    bool computePairTransformation(const vnvec::DVec2& P0, const vnvec::DVec2& P1, const vnvec::DVec2& Q0,
                                   const vnvec::DVec2& Q1, bool mirror);
    // Domain and entity maps: copymapping2domain.cpp, copymapping2entities.cpp (mapEntities).
    // Domain copy of the source domains onto the one destination domain: the boundary structure
    // and sizes compared, then the ranked candidates tried until one maps every destination
    // vertex and yields an edge map covering the source boundary; the fields keep the first that
    // does. With wantCopyData every candidate is tried and each that works is recorded in the
    // first four lists of copyData (emptied first); facMaps stays.
    void mapDomain(TnVnCopyData& copyData, bool wantCopyData);
    // Array copy of several source entities of dimension dim (1 edges, 2 domains) onto as many
    // destination entities under one transformation; tgtMapSrc gets, per source entity, the
    // position of its destination entity; vtxMap and edgMap hold the maps of the pair matched last.
    void mapEntities(int dim);
    // The largest squared distance (x and y rows of coords, one column per vertex) between two
    // listed vertices; 0 for fewer than two.
    static double maxSquaredDistance(const Array<double, 2>& coords, const std::vector<int>& vertices);

    // Samples: copymapping2search.cpp.
    // The source samples in list order, the destination samples sorted by (x + y, x, vertex).
    void buildSamples(const std::vector<int>& srcVtx, const std::vector<int>& dstVtx);
    // buildSamples on the ascending vertices of the edges of all source and all destination domains.
    void buildBoundarySamples();
    // How many source samples the current transformation carries within absTol (in |key| + |x|)
    // of a destination sample; 0 for a singular matrix. Builds the boundary samples when none are.
    int countSampleMatches();

protected:
    std::vector<std::pair<int, int>> edgePairs;
    std::vector<std::pair<int, int>> vertexPairs;
    std::vector<std::pair<std::pair<double, double>, int>> dstSamples;
    std::vector<std::pair<std::pair<double, double>, int>> srcSamples;
    bool samplesReady = false;
    bool autoDirection = false;
    Array<double, 1> srcEdgeMidpoint;
    Array<double, 1> dstEdgeMidpoint;
    bool edgeMidpointsSet = false;

private:
    // Domain numbers: copymapping2.cpp.
    // "Internal_geometry_error" unless the first destination domain and every source domain exist.
    void checkDomainNumbers() const;
};

}  // namespace vngeom
