#pragma once

#include "tqdatacarrier/fwd.h"
#include "tqdatacarrier/rendervalues2d.h"
#include "tqgeom/tqgeom_export.h"
#include "tqutil/vnvec.h"

#include <vector>

namespace vngeom {

// The part of the annulus innerRadius .. outerRadius around centre whose directions lie from
// startAngle to endAngle (radians, counter-clockwise from +x); outerRadius may be infinite.
class TQGEOM_API DiskSector2D {
public:
    // A centre of fewer than two values is "Invalid_function_argument".
    DiskSector2D(const std::vector<double>& centre, double outerRadius, double innerRadius, double startAngle,
                 double endAngle);

    // Whether the direction of (x, y) from the centre lies in the angle range; the centre does.
    bool inAngleRange(double x, double y) const;
    // Whether angle, brought into [startAngle, startAngle + 2 pi), is at most endAngle.
    bool containsAngle(double angle) const;
    const vndatacarrier::BoundingBox2D& getBoundingBox() const { return boundingBox; }
    // outerEnd, innerEnd, outerStart, innerStart; none for a full circle.
    std::vector<vnvec::DVec2> getCornerPoints() const;
    // The point at the middle angle and radius (innerRadius + 1 for an infinite outer radius).
    vnvec::DVec2 getInteriorPoint() const;
    // Whether the segment p q meets the sector.
    bool intersectsSegment(const vnvec::DVec2& p, const vnvec::DVec2& q) const;

    vnvec::DVec2 centre;
    double outerRadius;
    double innerRadius;
    double startAngle;
    double endAngle;
    vnvec::DVec2 outerEnd;
    vnvec::DVec2 outerStart;
    vnvec::DVec2 innerEnd;
    vnvec::DVec2 innerStart;
    // The sector's box, widened by 1e-12.
    vndatacarrier::BoundingBox2D boundingBox;
    double cosStart;
    double sinStart;
    double cosEnd;
    double sinEnd;
    // The span exceeds 2 pi less about 1e-12.
    bool fullCircle;
    double span;

private:
    bool inRing(const vnvec::DVec2& p) const;
    bool circleCrossingHit(double radius, const vnvec::DVec2& p, const vnvec::DVec2& q) const;
};

// Questions about a 2D geometry answered on its render carrier: measures, picking of curves
// (dim 1) and faces (dim 2) in a box, a ball or a disk sector, and the flat render arrays.
// Stateless; entity numbers are 0-based. Failures throw vnbase::Exception of the source
// "renderdrawgeom2dalgo". Picking with contained true asks whether every listed entity lies
// in the region, with false whether some listed entity touches it; the find operations append
// the passing entities in list order. A picking dimension other than 1 or 2 is "Invalid
// entity dimension" ("Invalid_entity_dimension" in the touching mode of the box), a query
// vector too short "Invalid_function_argument", a listed number outside its table
// "TOLVEX_assertion_failure" when the walk reaches it.
class TQGEOM_API RenderDrawGeom2DAlgo {
public:
    RenderDrawGeom2DAlgo() = delete;

    // Measures: renderdrawgeom2dalgo.cpp.
    // Summed lengths (dim 1) or signed areas (dim 2); 0 when a listed entity is not valid and
    // for other dimensions. A number outside its table is "TOLVEX_assertion_failure".
    static double getMeasure(const vndatacarrier::RenderDrawGeom2D& carrier, int dim,
                             const std::vector<int>& entities);
    // The length of the boundary of the union of the listed faces (dim 2), else 0.
    static double getBndMeasure(const vndatacarrier::RenderDrawGeom2D& carrier, int dim,
                                const std::vector<int>& entities);

    // Picking: renderdrawgeom2dpicking.cpp.
    // Box: xmin, xmax, ymin, ymax.
    static bool isInBox(const vndatacarrier::RenderDrawGeom2D& carrier, const std::vector<double>& box, int dim,
                        bool contained, const std::vector<int>& entities);
    static void findEntitiesInBox(const vndatacarrier::RenderDrawGeom2D& carrier, const std::vector<double>& box,
                                  int dim, bool contained, const std::vector<int>& entities, std::vector<int>& result);
    // Ball: centre x, y and radius.
    static bool isInBall(const vndatacarrier::RenderDrawGeom2D& carrier, const std::vector<double>& centre,
                         double radius, int dim, bool contained, const std::vector<int>& entities);
    static void findEntitiesInBall(const vndatacarrier::RenderDrawGeom2D& carrier, const std::vector<double>& centre,
                                   double radius, int dim, bool contained, const std::vector<int>& entities,
                                   std::vector<int>& result);
    // Disk sector as DiskSector2D.
    static bool isInDisk(const vndatacarrier::RenderDrawGeom2D& carrier, const std::vector<double>& centre,
                         double outerRadius, double innerRadius, double startAngle, double endAngle, int dim,
                         bool contained, const std::vector<int>& entities);
    static void findEntitiesInDisk(const vndatacarrier::RenderDrawGeom2D& carrier, const std::vector<double>& centre,
                                   double outerRadius, double innerRadius, double startAngle, double endAngle,
                                   int dim, bool contained, const std::vector<int>& entities,
                                   std::vector<int>& result);

    // Arrays: renderdrawgeom2darrays.cpp.
    // Lengths of the index tables: points; segments of the valid curves; triangles of all faces.
    static int getMLRenderVtxSize(const vndatacarrier::RenderDrawGeom2D& carrier);
    static int getMLRenderEdgSize(const vndatacarrier::RenderDrawGeom2D& carrier);
    static int getMLRenderTriSize(const vndatacarrier::RenderDrawGeom2D& carrier);
    // Two coordinate arrays shared by all entities (points, interior curve vertices, face
    // vertices off the face's boundary) and nine index arrays: point coordinate and number;
    // segment ends and curve number; triangle corners and face number (1-based). Two boundary
    // coordinates of one face that coincide are "TOLVEX_assertion_failure".
    static void getMLRenderData(const vndatacarrier::RenderDrawGeom2D& carrier,
                                std::vector<std::vector<float>>& coordinates, std::vector<std::vector<int>>& indices);
    // One entry per listed entity of dimension 0, 1 or 2: its coordinates or its local element
    // indices; out is resized to the list first and an entity without render data keeps its
    // entry. A number outside the table is "Invalid_function_argument", another dimension
    // "Unsupported_dimension"; elements of points are {0} unchecked.
    static void getRenderVertices(const vndatacarrier::RenderDrawGeom2D& carrier, int dim, std::vector<int>& entities,
                                  std::vector<std::vector<float>>& out);
    static void getRenderElements(const vndatacarrier::RenderDrawGeom2D& carrier, int dim, std::vector<int>& entities,
                                  std::vector<std::vector<int>>& out);
};

// Whether the segment p q meets the closed box given as xmin, xmax, ymin, ymax (four values).
TQGEOM_API bool segmentTouchesBox(const std::vector<double>& box, const vnvec::DVec2& p, const vnvec::DVec2& q);
// The squared distance from c to the segment p q.
TQGEOM_API double squaredDistanceToSegment(const vnvec::DVec2& c, const vnvec::DVec2& p, const vnvec::DVec2& q);
// Whether (x, y) lies in some triangle of the face, with a relative tolerance of 1e-8.
TQGEOM_API bool faceContainsPoint(const vndatacarrier::Face2D& face, double x, double y);

}  // namespace vngeom
