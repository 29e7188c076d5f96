#pragma once

#include "tqarray/array.h"
#include "tqdatacarrier/fwd.h"
#include "tqdatacarrier/rendervalues.h"
#include "tqgeom/renderdrawgeom2dalgo.h"
#include "tqgeom/tqgeom_export.h"
#include "tqutil/vnvec.h"

#include <array>
#include <utility>
#include <vector>

namespace vngeom {

class Transform;

// The part of a thick cylindrical shell about the axis through origin between the axial
// coordinates axialMin .. axialMax, the radii innerRadius .. outerRadius and the angles
// startAngle .. endAngle (radians about the axis from refDir, right-handed). outerRadius and
// the axial bounds may be infinite. The constructor refuses an axis or a reference direction of
// length 0, or one along the axis, with "Invalid_function_argument"; refDir keeps only its part
// across the axis. Float points are the x, y, z of a carrier vertex record.
class TQGEOM_API CylinderSector3D {
public:
    CylinderSector3D(const vnvec::DVec3& origin, const vnvec::DVec3& axis, const vnvec::DVec3& refDir,
                     double outerRadius, double innerRadius, double axialMax, double axialMin, double startAngle,
                     double endAngle);

    // The region's box, widened by 1e-12; the whole space for an infinite radius or bound.
    const vndatacarrier::BoundingBox3D& getBoundingBox() const { return boundingBox; }
    // Outer and inner point at the start and end angle on the top, then the bottom circle;
    // none for a full turn or an infinite radius or bound.
    std::vector<vnvec::DVec3> getCornerPoints() const;
    // Whether angle, brought into [startAngle, startAngle + 2 pi), is at most endAngle.
    bool containsAngle(double angle) const;
    // Whether the direction of (x, y, z) from origin lies in the angle range (tolerance 1e-6);
    // points on the axis do.
    bool inAngleRange(double x, double y, double z) const;
    // The point at the middle angle, axial coordinate and radius.
    vnvec::DVec3 getInteriorPoint() const;

    // Solid cylinder of the radius about the axis through origin, between lo and hi: whether q
    // lies in it; z receives q's axial coordinate.
    bool inSolidCylinder(const vnvec::DVec3& axis, const float* q, double radius, double hi, double lo,
                         double& z) const;
    // Whether the segment p q meets that solid cylinder, measured in the frame e1, e2 across it.
    bool segmentTouchesSolidCylinder(const vnvec::DVec3& e1, const vnvec::DVec3& e2, const vnvec::DVec3& axis,
                                     const float* p, const float* q, double radius, double hi, double lo) const;
    // Whether the triangle meets that solid cylinder, measured in the frame a, b across it.
    bool triangleTouchesSolidCylinder(const vnvec::DVec3& a, const vnvec::DVec3& b, const vnvec::DVec3& axis,
                                      const float* p0, const float* p1, const float* p2, double radius, double hi,
                                      double lo) const;
    // Whether the segment p q meets the region, its cross-section taken in the frame refDir,
    // cross about axis.
    bool intersectsSegment(const vnvec::DVec3& refDir, const vnvec::DVec3& cross, const vnvec::DVec3& axis,
                           const float* p, const float* q) const;
    // Whether the triangle meets the region.
    bool intersectsTriangle(const float* p0, const float* p1, const float* p2) const;
    // Whether the triangle's corner box meets the region's box widened by 1e-5 of its reach
    // from the origin (and 1e-9), beyond the rounding and the tolerances of intersectsTriangle:
    // a triangle outside it does not meet the region.
    bool nearTriangle(const float* p0, const float* p1, const float* p2) const;
    // Whether a box of corners (least x, y, z, then greatest) meets that widened box: no triangle
    // with its corners in a box that does not is near.
    bool nearCornerBox(const std::array<float, 6>& corners) const;
    // Whether a box of corners may meet the solid cylinder of the outer radius between the axial
    // bounds: its corners' ranges in the frame refDir, axis x refDir, axis reach the cylinder's
    // widened as nearTriangle widens the box and by 1e-6 of the box's sides beyond, for the
    // tolerances along the triangle's edges. No triangle with its corners in a box that may not
    // meets the region.
    bool nearFrameBox(const std::array<float, 6>& corners) const;
    // The same for the triangle's corners: a triangle that is not near meets nothing of the region.
    bool nearFrameTriangle(const float* p0, const float* p1, const float* p2) const;

    vnvec::DVec3 origin;
    vnvec::DVec3 axis;
    vnvec::DVec3 refDir;
    double outerRadius;
    double innerRadius;
    double axialMax;
    double axialMin;
    double startAngle;
    double endAngle;
    vndatacarrier::BoundingBox3D boundingBox;
    vnvec::DVec3 startDir;
    vnvec::DVec3 endDir;
    vnvec::DVec3 startNormal;
    vnvec::DVec3 endNormal;
    // The span exceeds 2 pi less about 1e-12: no angular restriction.
    bool fullTurn;
    double span;

private:
    void buildBoundingBox();
    // Whether the ranges of the points in the frame reach the widened solid cylinder; sides is
    // the sum of the sides of the points' box.
    bool nearFrame(const vnvec::DVec3* points, int count, double sides) const;

    // The bounding box widened as nearTriangle takes it: min x, max x, min y, max y, min z, max z.
    std::array<double, 6> nearBox_;
    // The widening of nearBox_.
    double nearMargin_ = 0;

    // The cross-section across the axis, in the frame refDir, axis x refDir.
    DiskSector2D section_;
};

// v turned by angle about axis (any length but 0), right-handed.
TQGEOM_API vnvec::DVec3 rotateAroundAxis(double angle, const vnvec::DVec3& axis, const vnvec::DVec3& v);
// Even-odd test of (x, y) against the polygon; an empty polygon holds nothing.
TQGEOM_API bool pointInPolygon2D(const std::vector<std::array<float, 2>>& polygon, double x, double y);
// Whether the segment, or the triangle, meets the closed box of six values (min x, max x,
// min y, max y, min z, max z); separating-axis tests, touching counts as meeting.
TQGEOM_API bool segmentTouchesBox3D(const std::vector<double>& box, const float* p, const float* q);
TQGEOM_API bool triangleTouchesBox3D(const std::vector<double>& box, const float* p0, const float* p1,
                                     const float* p2);

// Questions about a 3D geometry answered on its display triangulation, a 3D render carrier:
// flat render arrays, measures, line and plane sections, closest points and point location.
// Stateless; entity numbers are 0-based indices into the carrier's tables. Failures throw
// vnbase::Exception of the source "renderdrawgeom3dalgo".
class TQGEOM_API RenderDrawGeom3DAlgo {
public:
    RenderDrawGeom3DAlgo() = delete;

    // Arrays: renderdrawgeom3darrays.cpp.
    // Lengths of the index tables of getMLRenderData: points; segments of the valid curves;
    // triangles of all sheets, valid or not.
    static int getMLRenderVtxSize(const vndatacarrier::RenderDrawGeom3D& carrier);
    static int getMLRenderEdgSize(const vndatacarrier::RenderDrawGeom3D& carrier);
    static int getMLRenderTriSize(const vndatacarrier::RenderDrawGeom3D& carrier);
    // Three coordinate arrays of the used global vertices, in global order, and nine index
    // arrays: point vertex and number; segment ends and curve number; triangle corners and
    // sheet number. Entity numbers are 1-based, vertex indices compact. A vertex numbering
    // that does not match its table is "TOLVEX_assertion_failure".
    static void getMLRenderData(const vndatacarrier::RenderDrawGeom3D& carrier,
                                std::vector<std::vector<float>>& coordinates, std::vector<std::vector<int>>& indices);

    // One entry per listed entity of dimension 0, 1 or 2: its coordinates, its local element
    // indices, or (sheets) its vertex normals. out is resized to the list first; an entity
    // without render data keeps its entry. A number outside the table is
    // "Invalid_function_argument", another dimension "Unsupported_dimension".
    static void getRenderVertices(const vndatacarrier::RenderDrawGeom3D& carrier, int dim, std::vector<int>& entities,
                                  std::vector<std::vector<float>>& out);
    static void getRenderElements(const vndatacarrier::RenderDrawGeom3D& carrier, int dim, std::vector<int>& entities,
                                  std::vector<std::vector<int>>& out);
    static void getRenderNormals(const vndatacarrier::RenderDrawGeom3D& carrier, std::vector<int>& sheets,
                                 std::vector<std::vector<float>>& out);

    // Measures: renderdrawgeom3dmeasure.cpp.
    // Total length (dim 1), area (2) or volume (3) of the listed entities; 0 with complete
    // false when one of them lacks the render data for it; 0 for other dimensions.
    static double getMeasure(const vndatacarrier::RenderDrawGeom3D& carrier, int dim,
                             const std::vector<int>& entities, bool& complete);
    // Length of the boundary of the listed sheets (dim 2) or area of the boundary of the listed
    // solids (dim 3); 0 for other dimensions.
    static double getBndMeasure(const vndatacarrier::RenderDrawGeom3D& carrier, int dim,
                                const std::vector<int>& entities);

    // Sections: renderdrawgeom3dsection.cpp.
    // The hits of the line through p0 and p1 with every sheet, ascending in the line
    // parameter t (hit = p0 + t (p1 - p0)), as records t, nx, ny, nz with the interpolated unit
    // normal; the second form also gives each record's sheet. Points of fewer than three
    // values are "Invalid_function_argument".
    static void findLineIntersections(const vndatacarrier::RenderDrawGeom3D& carrier, const std::vector<double>& p0,
                                      const std::vector<double>& p1, std::vector<std::vector<double>>& records);
    static void findLineIntersections(const vndatacarrier::RenderDrawGeom3D& carrier, const std::vector<double>& p0,
                                      const std::vector<double>& p1, std::vector<std::vector<double>>& records,
                                      std::vector<int>& sheets);
    // The section of every sheet, then of every curve, with the plane through point with
    // normal: one block each in out, of segments with vertices of their own.
    static void findPlaneIntersections(const vndatacarrier::RenderDrawGeom3D& carrier, const Array<double, 1>& point,
                                       const Array<double, 1>& normal, vndatacarrier::PostDataObject& out);

    // Locating points: renderdrawgeom3dlocate.cpp.
    // The sheet of the list holding the point closest to point (the last one that improved),
    // or -1; closest gets three values (NaN where nothing was found). A sheet number outside
    // the table is "Invalid_face_number".
    static int findClosestPoint(const vndatacarrier::RenderDrawGeom3D& carrier, const std::vector<double>& point,
                                const std::vector<int>& sheets, std::vector<double>& closest);
    // Whether the point lies in the solid or on its boundary, decided by the first boundary
    // sheet that a ray clear of the triangle edges meets. A solid outside the table is
    // "TOLVEX_assertion_failure".
    static bool pointInSolid(const vndatacarrier::RenderDrawGeom3D& carrier, const std::vector<double>& point,
                             int solid);

    // Picking: renderdrawgeom3dpicking.cpp.
    // Picking of curves (dim 1), sheets (2) or solids (3, through their boxes and bounding
    // sheets). contained true asks whether every listed entity lies wholly in the region,
    // false whether some listed entity touches it; the find operations append the passing
    // numbers in list order. Another dimension is "Invalid entity dimension", a query vector
    // too short "Invalid_function_argument", both before any entity is tested; a listed number
    // outside its table is "TOLVEX_assertion_failure" when the walk reaches it. In the touching
    // mode a box or cylinder is first cut to the carrier's reach grown by a tenth of its extent.
    // Box: min x, max x, min y, max y, min z, max z.
    static bool isInBox(const vndatacarrier::RenderDrawGeom3D& carrier, const std::vector<double>& box, int dim,
                        bool contained, const std::vector<int>& entities);
    static void findEntitiesInBox(const vndatacarrier::RenderDrawGeom3D& carrier, const std::vector<double>& box,
                                  int dim, bool contained, const std::vector<int>& entities, std::vector<int>& result);
    // Ball: centre x, y, z and radius.
    static bool isInBall(const vndatacarrier::RenderDrawGeom3D& carrier, const std::vector<double>& centre,
                         double radius, int dim, bool contained, const std::vector<int>& entities);
    static void findEntitiesInBall(const vndatacarrier::RenderDrawGeom3D& carrier, const std::vector<double>& centre,
                                   double radius, int dim, bool contained, const std::vector<int>& entities,
                                   std::vector<int>& result);
    // Cylinder picking: renderdrawgeom3dcylinder.cpp.
    // Cylinder sector as CylinderSector3D, from three values each of origin, axis and refDir.
    // findEntitiesInCylinder in the touching mode returns at once, unchecked, when the inner
    // radius exceeds the cut outer radius.
    static bool isInCylinder(const vndatacarrier::RenderDrawGeom3D& carrier, const std::vector<double>& origin,
                             const std::vector<double>& axis, const std::vector<double>& refDir, double outerRadius,
                             double innerRadius, double axialMax, double axialMin, double startAngle,
                             double endAngle, int dim, bool contained, const std::vector<int>& entities);
    static void findEntitiesInCylinder(const vndatacarrier::RenderDrawGeom3D& carrier,
                                       const std::vector<double>& origin, const std::vector<double>& axis,
                                       const std::vector<double>& refDir, double outerRadius, double innerRadius,
                                       double axialMax, double axialMin, double startAngle, double endAngle, int dim,
                                       bool contained, const std::vector<int>& entities, std::vector<int>& result);
    // The carrier's reach about the axis through origin (axis used as given): x and y from
    // minus to plus the largest radial distance of its box corners, z their axial range, both
    // including 0.
    static vndatacarrier::BoundingBox3D getRotatedBoundingBox(const vndatacarrier::RenderDrawGeom3D& carrier,
                                                              const vnvec::DVec3& origin, const vnvec::DVec3& axis);

    // Work planes: renderdrawgeom3dworkplane.cpp.
    // The carrier in the coordinates of the work plane (3 x 3, columns P0, P1, P2): the points
    // and curves in the plane (kind 1), the section with it (kind 2) and the points and curves
    // projected onto it (kind 3), as chosen; under useLists only the listed points and curves.
    // "At least one of coincident, intersection, and projection must be true" when none is
    // chosen; a plane not 3 x 3 or a listed number outside its table is
    // "Invalid_function_argument", a singular plane "Work_plane_is_singular", all before out is
    // touched.
    static void createRenderPlane(const vndatacarrier::RenderDrawGeom3D& carrier, const Array<double, 2>& workPlane,
                                  bool coincident, bool intersection, bool projection, bool useLists,
                                  const std::vector<int>& points, const std::vector<int>& curves,
                                  vndatacarrier::RenderDrawProj2D& out);
    // Appends the section of the valid sheets (segments) and curves (points) with the plane
    // z' = 0 of the global-to-local map, in local x', y'.
    static void createRenderPlaneIntersection(const vndatacarrier::RenderDrawGeom3D& carrier,
                                              const Transform& globalToLocal,
                                              std::vector<std::pair<vnvec::DVec2, vnvec::DVec2>>& segments,
                                              std::vector<vnvec::DVec2>& points);
    // Whether the box has a corner within tolerance of the plane z' = 0 or corners on both sides.
    static bool boundingBoxIntersectsWorkPlane(const vndatacarrier::BoundingBox3D& box, const Transform& globalToLocal,
                                               double tolerance);
    // Appends min x', max x', min y', max y' of the points and curve vertices (of the listed
    // ones under useLists; the carrier box's corners instead of curves when it has none), in
    // the work plane's coordinates; +inf, -inf, +inf, -inf when nothing was measured. Failures
    // as createRenderPlane's, before box is touched.
    static void calcProjectedBox(const vndatacarrier::RenderDrawGeom3D& carrier, const Array<double, 2>& workPlane,
                                 bool useLists, const std::vector<int>& points, const std::vector<int>& curves,
                                 std::vector<float>& box);
};

// Lowers best, the squared distance, when a point of the valid sheet lies nearer to point than
// best, writing it to closest (three values); true when this sheet improved best. Returns at
// the first improving candidate within threshold.
TQGEOM_API bool sheetClosestPoint(const vndatacarrier::Sheet3D& sheet, const std::vector<double>& point,
                                  std::vector<double>& closest, double& best, double threshold);

}  // namespace vngeom
