#pragma once

#include "tqarray/array.h"
#include "tqdatacarrier/fwd.h"
#include "tqgeom_export.h"

#include <vector>

namespace vngeom {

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

    // Total length (dim 1), area (2) or volume (3) of the listed entities; 0 with complete
    // false when one of them lacks the render data for it; 0 for other dimensions.
    static double getMeasure(const vndatacarrier::RenderDrawGeom3D& carrier, int dim,
                             const std::vector<int>& entities, bool& complete);
    // Length of the boundary of the listed sheets (dim 2) or area of the boundary of the listed
    // solids (dim 3); 0 for other dimensions.
    static double getBndMeasure(const vndatacarrier::RenderDrawGeom3D& carrier, int dim,
                                const std::vector<int>& entities);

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

    // Picking of curves (dim 1), sheets (2) or solids (3, through their boxes and bounding
    // sheets). contained true asks whether every listed entity lies wholly in the region,
    // false whether some listed entity touches it; the find operations append the passing
    // numbers in list order. Another dimension is "Invalid entity dimension", a query vector
    // too short "Invalid_function_argument", both before any entity is tested; a listed number
    // outside its table is "TOLVEX_assertion_failure" when the walk reaches it. In the touching
    // mode a box is first cut to the carrier's reach grown by a tenth of its extent.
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
};

// Lowers best, the squared distance, when a point of the valid sheet lies nearer to point than
// best, writing it to closest (three values); true when this sheet improved best. Returns at
// the first improving candidate within threshold.
TQGEOM_API bool sheetClosestPoint(const vndatacarrier::Sheet3D& sheet, const std::vector<double>& point,
                                  std::vector<double>& closest, double& best, double threshold);

}  // namespace vngeom
