#pragma once

#include "tqarray/fwd.h"
#include "tqgeom/tqgeom_export.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Geom;
class Geom2;
class Geom3;
class GeomCurve2;
class GeomCurve3;
class GeomMfd;
class GeomPart;
class TolvexCurve2;
class TolvexCurve3;
struct LinearEntityData;
namespace vnbase {
class Prop;
}
namespace vnutil {
class RunInfo;
class SimpleProgress;
}  // namespace vnutil

// The geometry-kernel utilities that the outside kernel library implements and installs in
// theTolvexGeomUtil at its start-up.
class TQGEOM_API ITolvexGeomUtil {
public:
    // A record the mesh import's kernel operation may return.
    struct MeshRecord {
        std::int64_t first;
        std::string text;
        std::int64_t second;
    };

    virtual std::shared_ptr<TolvexCurve2> approxArcLengthSplineCurve(const GeomCurve2& curve, double t0, double t1,
                                                                     int n, double tol, bool flag) const = 0;
    virtual std::shared_ptr<TolvexCurve3> approxArcLengthSplineCurve(const GeomCurve3& curve, double t0, double t1,
                                                                     int n, double tol, bool flag) const = 0;
    // k knots, k - degree - 1 control points as interleaved (x, y) pairs.
    virtual std::shared_ptr<GeomCurve2> createBSplineCurve2(int degree, int k, const double* knots,
                                                            const double* ctrl, bool flag) const = 0;
    // k knots, k - degree - 1 control points as interleaved (x, y, z) triples.
    virtual std::shared_ptr<GeomCurve3> createBSplineCurve3(int degree, int k, const double* knots,
                                                            const double* ctrl, bool flag) const = 0;
    // The Boolean of objects of space dimension sdim (grouped into one object when group); the
    // result's history has one parent per object, in order, mapping it onto the result.
    virtual std::shared_ptr<Geom> csg(std::vector<std::shared_ptr<Geom>>& objects, int sdim, bool group,
                                      vnbase::Prop& opts, vnbase::Prop& out, vnutil::RunInfo& run) const = 0;
    // Rebuilds geom in place by the record under "csgopts"; results may receive further objects.
    virtual void selfCsg(Geom& geom, std::vector<std::shared_ptr<Geom>>& results, vnbase::Prop& opts,
                         vnbase::Prop& out, vnutil::RunInfo& run) const = 0;
    // An empty part of space dimension sdim.
    virtual std::shared_ptr<GeomPart> createEmptyPart(int sdim) const = 0;
    // The straight segment between the rows (x, y, z, weight) of a 2 x 4 array; degree 1.
    virtual std::shared_ptr<Geom> createBezierCurve(int degree, const Array<double, 2>& ctrl) const = 0;
    // The axis-parallel rectangle: edim 2 the domain, 1 its closed boundary curve.
    virtual std::shared_ptr<Geom2> createRectangle(int edim, const std::string& kind, double xmin, double xmax,
                                                   double ymin, double ymax) const = 0;
    // The ellipse of semi-axes a, b about (cx, cy) over the sweep angle: edim 2 the disk, 1 the
    // closed curve of 2 vertices and 2 edges.
    virtual std::shared_ptr<Geom2> createEllipse(int edim, const std::string& kind, double cx, double cy, double a,
                                                 double b, double angle) const = 0;
    // The unit sphere surface about the origin: 6 vertices, 12 edges, 8 faces.
    virtual std::shared_ptr<Geom3> createSphere(int edim, const std::string& kind) const = 0;
    // The line (point, unit direction) clipped to the box (rows the coordinates, columns the lower
    // corner and the extent), as a curve object of the box's dimension.
    virtual std::shared_ptr<Geom> createLineInBox(const Array<double, 2>& box, const LinearEntityData& line) const = 0;
    // The 2D object placed in the work plane "wrkpln" (else "wrkp"), 3 x 3: origin, x point, y point.
    virtual std::shared_ptr<Geom3> embedInWorkPlane(const std::shared_ptr<Geom2>& geom,
                                                    const vnbase::Prop& opts) const = 0;
    // Replaces geom by its extrusion by the options; flag 1 sweeps planar faces into a solid, 0
    // curves into a surface.
    virtual int extrude(std::shared_ptr<Geom>& geom, vnbase::Prop& opts, int flag) const = 0;
    // Replaces geom by its revolution by the options.
    virtual void revolve(std::shared_ptr<Geom>& geom, vnbase::Prop& opts, vnbase::Prop& out, int flag) const = 0;
    // A new, empty 2D part.
    virtual std::shared_ptr<Geom> createGeom2Part() const = 0;
    // The rational Bezier curve over [0, 1] of degree + 1 control points (x, y) with weights w.
    virtual std::shared_ptr<TolvexCurve2> createBezierCurve2(int degree, const double* x, const double* y,
                                                             const double* w) const = 0;
    // The 2D part of the boundary record: kind (0 points, 1 curves, 2 domains), the vertices
    // (x, y, per vertex 0 isolated or -1 on edges), the edges (ends, parameter ranges, curve
    // index, the domain on the left and on the right) and the curves, of tolerance gtol. Every
    // count is repeated after its rows and must agree.
    virtual std::shared_ptr<Geom> createPart2(int kind, bool flag, const double* x, const double* y, int nVtx,
                                              const int* vtxKind, int nVtx2, const int* edgStart, const int* edgEnd,
                                              int nEdg, const double* t0, const double* t1, int nEdg2,
                                              const int* curveIx, int nEdg3, const int* left, const int* right,
                                              int nEdg4, const std::vector<std::shared_ptr<TolvexCurve2>>& curves,
                                              double gtol) const = 0;
    // A new empty 2D part for index 0, 1 or 2 (points, curves, domains).
    virtual std::shared_ptr<Geom> createGeom2(int index) const = 0;
    // The 3D object of a partitioned boundary mesh: the points (x, y, z), the vertices' points
    // (one row), the edge elements (two rows of points, two of arc lengths, their curve), the
    // triangles (three rows of points, six of parameters or none, their face, two rows of
    // domains), tags, records and a face list for the kernel; progress as task progress 0 to 1.
    virtual std::shared_ptr<Geom3> createGeomFromMesh(
        const std::vector<double>& x, const std::vector<double>& y, const std::vector<double>& z,
        const std::vector<std::vector<int>>& vtxPt, const std::vector<int>& vtxTag,
        const std::vector<std::vector<int>>& edgElem, const std::vector<std::vector<double>>& edgParam,
        const std::vector<int>& edgEnt, const std::vector<int>& edgTag, const std::vector<std::vector<int>>& triElem,
        const std::vector<std::vector<double>>& triParam, const std::vector<int>& triFac,
        const std::vector<std::vector<int>>& triUpDown, std::vector<ITolvexGeomUtil::MeshRecord>& records,
        const std::vector<int>& faces, int flag, vnutil::SimpleProgress& progress) const = 0;
    // A new manifold made from source; the base refuses with
    // "Unsupported_operation_on_this_type_of_object".
    virtual std::shared_ptr<GeomMfd> toManifold(const std::shared_ptr<GeomMfd>& source) const;
    // A new 3D object of the 2D one embedded as the options say (the kernel puts the work plane
    // under "wrkp"); "Unsupported_operation_on_this_type_of_object" here.
    virtual std::shared_ptr<Geom> embed2DIn3D(const std::shared_ptr<Geom2>& geom, vnbase::Prop& options) const;
    virtual ~ITolvexGeomUtil();

    static std::shared_ptr<ITolvexGeomUtil> theTolvexGeomUtil;
};

// The installed utilities; throws "Internal_geometry_error" while none is installed.
TQGEOM_API std::shared_ptr<ITolvexGeomUtil> tolvexGeomUtil();
