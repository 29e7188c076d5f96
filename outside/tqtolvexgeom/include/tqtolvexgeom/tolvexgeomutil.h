#pragma once

#include "tqgeom/icadgeomutil.h"
#include "tqgeom/itolvexgeomutil.h"

#define TQTOLVEXGEOM_API __attribute__((visibility("default")))

namespace tqtolvexgeom {

// The stand-in's kernel utilities. Every operation records its call and obeys the failures
// armed for it. The B-splines built are polynomial stand-in B-spline curves (the flag is
// ignored), refused with "Internal_geometry_error" when the sizes do not fit; the arc-length
// approximation is arcLengthPiece (the flag is ignored). Without a script (csgscripts.h) the
// Boolean unites stand-in parts whose boxes lie apart by more than the absolute tolerance; what
// it cannot do is refused with "Unsupported_operation_on_this_type_of_object". 2D parts without
// domains are also united where they touch: their vertices that coincide within the absolute
// tolerance merge (crossings are not looked for).
class TQTOLVEXGEOM_API TolvexGeomUtil : public ITolvexGeomUtil {
public:
    std::shared_ptr<TolvexCurve2> approxArcLengthSplineCurve(const GeomCurve2& curve, double t0, double t1, int n,
                                                             double tol, bool flag) const override;
    std::shared_ptr<TolvexCurve3> approxArcLengthSplineCurve(const GeomCurve3& curve, double t0, double t1, int n,
                                                             double tol, bool flag) const override;
    std::shared_ptr<GeomCurve2> createBSplineCurve2(int degree, int k, const double* knots, const double* ctrl,
                                                    bool flag) const override;
    std::shared_ptr<GeomCurve3> createBSplineCurve3(int degree, int k, const double* knots, const double* ctrl,
                                                    bool flag) const override;
    // The parts' tables one after the other, their regions numbered on; one parent per input
    // mapping it onto its place; the inputs' common type, else -1; "usedrepairtol" (the checked
    // "repairtol", else the default) and "usedabsrepairtol" (times the result's scale) in out.
    std::shared_ptr<Geom> csg(std::vector<std::shared_ptr<Geom>>& objects, int sdim, bool group, vnbase::Prop& opts,
                              vnbase::Prop& out, vnutil::RunInfo& run) const override;
    // By the record under "csgopts": one that creates bounding boxes (a self union) keeps the part
    // and sets an identity history; else ("solidify" 0) the part is renumbered into its
    // canonical order within the absolute tolerance, with the one-parent history of that. With
    // "solidify" on a 3D part's closed shells of free planar faces become new domains (the
    // history the identity on the old entities); 2D parts are refused.
    void selfCsg(Geom& geom, std::vector<std::shared_ptr<Geom>>& results, vnbase::Prop& opts, vnbase::Prop& out,
                 vnutil::RunInfo& run) const override;
    // An empty stand-in part of type -1; 2 and 3 only.
    std::shared_ptr<GeomPart> createEmptyPart(int sdim) const override;
    // The constructions below build table parts with an identity history of their own. What the
    // stand-in cannot build is refused with "Unsupported_operation_on_this_type_of_object",
    // arrays of the wrong size and degenerate data with "Internal_geometry_error".
    // Vertex 0 and 1 at the rows, edge 0 on the rational degree-1 Bezier curve; weights positive.
    std::shared_ptr<Geom> createBezierCurve(int degree, const Array<double, 2>& ctrl) const override;
    // "bezier" only; numbered as rectangleTables on degree-1 Bezier curves over [0, 1], the
    // domain (edim 2) down, or (edim 1) the exterior on both sides.
    std::shared_ptr<Geom2> createRectangle(int edim, const std::string& kind, double xmin, double xmax, double ymin,
                                           double ymax) const override;
    // "analyticmfd" and the full turn only: vertex 0 at (cx + a, cy), vertex 1 at (cx - a, cy),
    // edge 0 through (cx, cy + b) and edge 1 back, on one circle parametrised as diskTables when
    // a = b, else on one ellipse by its angle; the domain (edim 2) down.
    std::shared_ptr<Geom2> createEllipse(int edim, const std::string& kind, double cx, double cy, double a, double b,
                                         double angle) const override;
    // "bezier", edim 2: vertices +x, +y, -x, -y, +z, -z; edges 0..3 the equator from vertex k to
    // k + 1, 4..7 from equator vertex k to the north pole, 8..11 to the south pole; faces 0..3 the
    // northern octants from longitude k pi/2, 4..7 the southern, normals outward, no domain.
    std::shared_ptr<Geom3> createSphere(int edim, const std::string& kind) const override;
    // Vertex 0 where the line enters the box, vertex 1 where it leaves; a line missing the box or
    // meeting it in a point is refused.
    std::shared_ptr<Geom> createLineInBox(const Array<double, 2>& box, const LinearEntityData& line) const override;
    // The vertices and edges in their order (curves embedded, parameters kept), face k planar for
    // domain k + 1 with normal u x w, sense +1, the exterior on both sides, edge codes +1 where
    // the domain lies down, -1 where up, 2 inside. Collinear work plane points:
    // "Internal_geometry_error".
    std::shared_ptr<Geom3> embedInWorkPlane(const std::shared_ptr<Geom2>& geom, const vnbase::Prop& opts) const override;
    // The 3D stand-in part swept by "distance" (1 x 1, non-zero) along the unit normal of
    // "wrkpln", else (flag 1) along the oriented normal of face 0; "scale", "twist" and "displ"
    // refused. Flag 0: a part of edges becomes the surface swept by them; flag 1: a part of
    // planar faces in one plane without CAD representation becomes the solid. Vertices 0..V-1
    // the part's, V..2V-1 their swept copies; edges 0..E-1, E..2E-1 the copies, 2E + k swept by
    // vertex k; faces 0..F-1, F..2F-1 the copies, 2F + k swept by edge k; domain k + 1 swept by
    // face k. The history: the part's first entry followed by the map of each entity to its
    // number. Returns 0.
    int extrude(std::shared_ptr<Geom>& geom, vnbase::Prop& opts, int flag) const override;
    // The same numbering for the revolution about "revaxis" (3 x 2: point, direction) over
    // "angles" (start, end in degrees, 0 < end - start < 360), right-handed: the part is turned
    // by start, its copy by end. The axis must lie in the faces' plane with the profile strictly
    // on one side. out is not written.
    void revolve(std::shared_ptr<Geom>& geom, vnbase::Prop& opts, vnbase::Prop& out, int flag) const override;
    // A new empty stand-in 2D part of type -1.
    std::shared_ptr<Geom> createGeom2Part() const override;
    // A TolvexBezier2 of degree 1 to 3; another degree or a weight that is not positive:
    // "Internal_geometry_error".
    std::shared_ptr<TolvexCurve2> createBezierCurve2(int degree, const double* x, const double* y,
                                                     const double* w) const override;
    // A Tolvex2Part on the record's tables, of type kind and tolerance gtol, with an identity
    // history; disagreeing counts, an index out of range or tables checkTables refuses:
    // "Internal_geometry_error".
    std::shared_ptr<Geom> createPart2(int kind, bool flag, const double* x, const double* y, int nVtx,
                                      const int* vtxKind, int nVtx2, const int* edgStart, const int* edgEnd, int nEdg,
                                      const double* t0, const double* t1, int nEdg2, const int* curveIx, int nEdg3,
                                      const int* left, const int* right, int nEdg4,
                                      const std::vector<std::shared_ptr<TolvexCurve2>>& curves,
                                      double gtol) const override;
    // An empty Tolvex2Part of the index as its type; another index: "Internal_geometry_error".
    std::shared_ptr<Geom> createGeom2(int index) const override;
    // A 3D stand-in part with one vertex per vtxPt entry, one edge per curve of edgEnt (a polyline
    // through its elements in order, between the vertices at its ends) and one planar face per
    // face number of triFac, up and down from the domain rows of its first triangle, bounded by
    // the edges along its triangles' sides. A face whose triangles are not coplanar within the
    // part's tolerance, or a curve end without a vertex: "Unsupported_operation_on_this_type_of_
    // object"; indices outside the tables: "Internal_geometry_error". Task progress 0, 0.5 and 1;
    // the tags, the records, the face list and the flag are not used.
    std::shared_ptr<Geom3> createGeomFromMesh(
        const std::vector<double>& x, const std::vector<double>& y, const std::vector<double>& z,
        const std::vector<std::vector<int>>& vtxPt, const std::vector<int>& vtxTag,
        const std::vector<std::vector<int>>& edgElem, const std::vector<std::vector<double>>& edgParam,
        const std::vector<int>& edgEnt, const std::vector<int>& edgTag, const std::vector<std::vector<int>>& triElem,
        const std::vector<std::vector<double>>& triParam, const std::vector<int>& triFac,
        const std::vector<std::vector<int>>& triUpDown, std::vector<ITolvexGeomUtil::MeshRecord>& records,
        const std::vector<int>& faces, int flag, vnutil::SimpleProgress& progress) const override;
    // A copy of a persistent source made through its serialized form; an empty source is
    // "Internal_geometry_error" ("Empty manifold"), one that is not persistent
    // "Unsupported_operation_on_this_type_of_object".
    std::shared_ptr<GeomMfd> toManifold(const std::shared_ptr<GeomMfd>& source) const override;
    // Records itself; an empty Tolvex3Part.
    std::shared_ptr<Geom> embed2DIn3D(const std::shared_ptr<Geom2>& geom, vnbase::Prop& options) const override;
    ~TolvexGeomUtil() override;
};

// The stand-in's CAD utilities: the Boolean records itself, then does what the native one does.
class TQTOLVEXGEOM_API CadGeomUtil : public ICadGeomUtil {
public:
    std::shared_ptr<Geom> csg(std::vector<std::shared_ptr<Geom>>& objects, bool group, vnbase::Prop& opts,
                              vnbase::Prop& out, vnutil::RunInfo& run) const override;
    // Records itself, then gives the scripted histories (csgscripts.h), none without a script; a
    // script result that is neither empty nor one history per new geometry is refused with
    // "Internal_geometry_error". No association of its own.
    void calcReimportAssoc(const std::vector<std::shared_ptr<Geom>>& newGeoms,
                           const std::vector<std::shared_ptr<Geom>>& oldGeoms,
                           const std::vector<std::vector<int>>& newIds, const std::vector<std::vector<int>>& oldIds,
                           std::vector<std::shared_ptr<AssocHistory>>& result) const override;
    ~CadGeomUtil() override;
};

}  // namespace tqtolvexgeom
