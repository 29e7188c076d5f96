#pragma once

#include "tqarray/array.h"
#include "tqgeom/tqgeom_export.h"
#include "tqutil/simpleprogress.h"
#include "tqutil/vnvec.h"
#include "vnvec/tqboolvector.h"

#include <map>
#include <memory>
#include <utility>
#include <vector>

class Geom3;
namespace vnbase {
class Prop;
}
namespace vnutil {
class RunInfo;
class RunLog;
}  // namespace vnutil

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

    // Options: geommeshimport.cpp.
    // Validates the import options of prop as a whole and completes their defaults: the 2D
    // variants for sdim 2, the 3D ones otherwise; with assertAll, an option nobody validated
    // fails with "Unknown_or_unsupported_property".
    static void checkGeomImport(vnbase::Prop& prop, int sdim, bool assertAll);

    // Analysis: geommeshimportanalyze.cpp.
    // Partitions the triangles and quadrilaterals (columns of point indices; a quadrilateral's
    // boundary runs c0, c1, c3, c2 and c1-c2 is its diagonal) into faces, finds the geometry
    // vertices and boundary curves and fills the output tables. Labels, parameters (6 and 8
    // rows), domain numbers (2 rows) are used only when their sizes fit; keepFace holds one flag
    // per label (a kept label is only split into connected pieces) and gains one per new face,
    // whose label newFaceParent receives. An index outside the points, a label without a flag,
    // curvatures not 2 x elements or a quadrilateral with a repeated corner:
    // "Mesh_to_import_is_invalid".
    void analyze(const Array<double, 2>& points, const Array<int, 2>& tri, const std::vector<int>& triLabel,
                 const std::vector<std::vector<double>>& triParamIn, const std::vector<std::vector<int>>& triUpDownIn,
                 const Array<double, 2>& triCurvIn, const Array<int, 2>& quad, const std::vector<int>& quadLabel,
                 const std::vector<std::vector<double>>& quadParamIn,
                 const std::vector<std::vector<int>>& quadUpDownIn, const Array<double, 2>& quadCurvIn,
                 vnvec::TqBoolVector& keepFace, std::map<int, int>& newFaceParent, vnbase::Prop& prop,
                 vnutil::RunInfo& runInfo, vnutil::RunLog& runLog, double progressFrom, double progressTo);
    // Mesh data and geometry: geommeshimportdriver.cpp.
    // Drops the triangles that repeat an earlier one (in any corner order) from tri and their
    // labels, then fills the tables by the analysis when "creategeom" is 1, else directly from
    // the triangles that repeat no point and their labels.
    void createMeshData(const Array<double, 2>& points, Array<int, 2>& tri, std::vector<int>& triLabel,
                        vnbase::Prop& prop, vnutil::RunInfo& runInfo, vnutil::RunLog& runLog, double progressTo);
    // createMeshData, then the geometry kernel builds one 3D object from the tables, which is
    // appended to geoms; the first fifth of the progress range goes to the mesh data.
    void createGeoms(const Array<double, 2>& points, Array<int, 2> tri, vnbase::Prop& prop, vnutil::RunInfo& runInfo,
                     vnutil::RunLog& runLog, double progressFrom, double progressTo,
                     std::vector<std::shared_ptr<Geom3>>& geoms);

    // Faces: geommeshimportface.cpp.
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
    // Merging small faces: geommeshimportmerge.cpp.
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
    // Output: geommeshimportface.cpp.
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

// Task progress 0 to 1 of a kernel operation mapped onto progressFrom .. progressTo of a level,
// reported only while the run is active. Keeps the addresses of the run and the level.
class TQGEOM_API GeomImportSimpleProgress : public vnutil::SimpleProgress {
public:
    GeomImportSimpleProgress(vnutil::RunInfo& runInfo, vnutil::RunLog& runLog, double progressFrom,
                             double progressTo);
    ~GeomImportSimpleProgress() override;

    void setTaskProgress(double progress) override;
    // The task fraction of the level's last value; 0 on an inactive run or an empty range.
    double getTaskProgress() override;

private:
    vnutil::RunInfo* runInfo;
    vnutil::RunLog* runLog;
    double progressFrom;
    double progressTo;
};

}  // namespace vngeom

// The face analysis of complete mesh data for outside callers, on a run of its own; the results
// are the public tables. keepFace is seen as the analysis leaves it, newFaceParent is not filled.
class TQGEOM_API Mesh3Enrich : public vngeom::GeomMeshImport {
public:
    Mesh3Enrich();
    Mesh3Enrich(const Array<double, 2>& points, const Array<int, 2>& tri, const std::vector<int>& triLabel,
                const std::vector<std::vector<double>>& triParamIn, const std::vector<std::vector<int>>& triUpDownIn,
                const Array<double, 2>& triCurvIn, const Array<int, 2>& quad, const std::vector<int>& quadLabel,
                const std::vector<std::vector<double>>& quadParamIn,
                const std::vector<std::vector<int>>& quadUpDownIn, const Array<double, 2>& quadCurvIn,
                vnvec::TqBoolVector& keepFace, std::map<int, int> newFaceParent, vnbase::Prop& prop);
    ~Mesh3Enrich() override;
};
