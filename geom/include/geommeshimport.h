#pragma once

#include "tqarray/array.h"
#include "tqgeom_export.h"
#include "vnvec.h"
#include "vnvec/tqboolvector.h"

#include <map>
#include <utility>
#include <vector>

namespace vnbase {
class Prop;
}

namespace vngeom {

// The common base of the imports that turn a boundary mesh into geometry: the face analysis
// leaves its result in the output tables, which the import driver hands to the geometry kernel.
class TQGEOM_API GeomMeshImport {
public:
    // The working record of one triangle, or one half of a quadrilateral. Edge k joins slot k to
    // slot (k + 1) mod 3; neighIx and triQuadIx are positions in the same record vector.
    struct Triangle {
        double x[3];
        double y[3];
        double z[3];
        double u[3];
        double v[3];
        // Unit normal of (slot 1 - slot 0) x (slot 2 - slot 0); the cross product itself when zero.
        double normal[3];
        double area;
        int ptIx[3];
        int edgIx[3];
        // -1: no neighbour across the edge.
        int neighIx[3];
        // The other half of the quadrilateral, -1 for a triangle.
        int triQuadIx;
        // -1 while unassigned.
        int facIx;
        int upDown[2];
        int elemIx;
        bool visited;
        bool singular;
        double curv[2];
    };

    GeomMeshImport();
    virtual ~GeomMeshImport() = 0;

    // Validates the import options of prop as a whole and completes their defaults: the 2D
    // variants for sdim 2, the 3D ones otherwise; with assertAll, an option nobody validated
    // fails with "Unknown_or_unsupported_property".
    static void checkGeomImport(vnbase::Prop& prop, int sdim, bool assertAll);

    // Grows face facNo from the seed over the neighbour links: each candidate is tested against
    // the angle to the record it is reached from (localCos) and to the seed (seedCos), a common
    // extrusion direction (extrTol) and the curvature (curvTol), and turned to agree with that
    // record when taken. The taken records' areas are added to area and they are appended to
    // faceTris, seed first.
    void determineFace(std::vector<Triangle>& tris, int seed, int facNo, double localCos, double seedCos,
                       double extrTol, double curvTol, bool planar, bool extrusion, bool curvature, double& area,
                       std::vector<int>& faceTris) const;
    // Record b, reached from a across a's edge k, runs their shared edge the other way; true
    // when b does not link back to a.
    bool checkNeighOrientation(int a, int k, int b, const std::vector<Triangle>& tris) const;
    void swapOrientation(int i, std::vector<Triangle>& tris) const;
    // Orients every face consistently, from its largest record on.
    void orientFace(std::vector<Triangle>& tris) const;
    // Adds the centre of the corners and the area-weighted normal of the records, then makes the
    // centre the mean and the normal a unit vector.
    void calcAvgFaceNormal(const std::vector<Triangle>& tris, vnvec::DVec3& centre, vnvec::DVec3& normal) const;
    // The listed records lie within 85 degrees of the average normal of tris or of the seed's
    // normal; then the plane of the better one.
    bool parameterizableFaceAux(const std::vector<int>& faceTris, int seed, const std::vector<Triangle>& tris,
                                vnvec::DVec3& origin, vnvec::DVec3& normal) const;
    bool parameterizableFace(int seed, const std::vector<Triangle>& tris, vnvec::DVec3& origin,
                             vnvec::DVec3& normal) const;
    // u and v of the listed records' slots in the frame of the plane, scaled by their larger extent.
    void parameterizeFaceAux(const std::vector<int>& faceTris, std::vector<Triangle>& tris,
                             const vnvec::DVec3& origin, const vnvec::DVec3& normal) const;
    void parameterizeFace(std::vector<Triangle>& tris, const vnvec::DVec3& origin, const vnvec::DVec3& normal) const;
    // Dissolves, in every label group not flagged in keepFace, each face whose area stays below
    // areaFactor times the mean face area into its neighbouring faces; when any face went, the
    // remaining faces are renumbered (faceMap: old number to new, -1 for a dissolved face) and
    // keepFace follows them. points holds one point per column; edges are the mesh edges.
    bool mergeSmallFaces(std::vector<std::vector<Triangle>>& groups, const Array<double, 2>& points,
                         const std::vector<std::pair<int, int>>& edges, double totalArea, double areaFactor,
                         double neighCos, bool withParams, int normalCheck, vnvec::TqBoolVector& keepFace,
                         std::vector<int>& faceMap) const;
    // Moves the records of face to neighbouring faces from its boundary inwards; false, with
    // everything as it was, when one of them finds no new face.
    bool mergeSmallFace(int face, std::map<int, std::vector<int>>& faceTriMap, std::vector<Triangle>& tris,
                        std::vector<double>& faceArea, const Array<double, 2>& points,
                        const std::vector<std::pair<int, int>>& edges, double neighCos, bool withParams,
                        int normalCheck) const;
    // One record vector per face number, positions renumbered; links to other faces become -1.
    void updateTriFromFacIx(int faceCount, std::vector<std::vector<Triangle>>& groups, std::vector<int>& seed) const;
    // One line about record i on standard output.
    void printTriInfo(const std::vector<Triangle>& tris, int i) const;

    bool parameterized = false;
    // Per geometry vertex its point index.
    std::vector<std::vector<int>> vtxPt;
    // Per edge element its start and end point, the arc lengths there and its curve.
    std::vector<std::vector<int>> edgElem;
    std::vector<std::vector<double>> edgParam;
    std::vector<int> edgEnt;
    // Per output triangle its points, the (u, v) of its slots, its face and domains.
    std::vector<std::vector<int>> triElem;
    std::vector<std::vector<double>> triParam;
    std::vector<int> triFac;
    std::vector<std::vector<int>> triUpDown;
    // Per input quadrilateral the same.
    std::vector<std::vector<int>> quadElem;
    std::vector<std::vector<double>> quadParam;
    std::vector<int> quadFac;
    std::vector<std::vector<int>> quadUpDown;
};

}  // namespace vngeom
