// Which curves, sheets and solids of a 3D render carrier lie in or touch a cylinder sector.
#include "renderdraw3dpicking.h"
#include "tqgeom/renderdrawgeom3dalgo.h"
#include "tqutil/nanutil.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace vngeom {

namespace {

using renderdraw3d::boxCandidate;
using renderdraw3d::pointOf;
using renderdraw3d::someCurveSegment;
using renderdraw3d::someTriangle;

// The box origin +- reach on every axis.
vndatacarrier::BoundingBox3D cubeAbout(const vnvec::DVec3& p, double reach)
{
    return {p.x() - reach, p.x() + reach, p.y() - reach, p.y() + reach, p.z() - reach, p.z() + reach};
}

// The reach from the origin of the solid cylinder of the radius between the axial bounds.
double cylinderReach(double radius, double hi, double lo)
{
    // The farthest point of the cylinder lies on the rim of the end cap farther from the origin,
    // so the squared bounds are compared and their signs do not matter. Radius 3 with bounds 4 and
    // -2 gives sqrt(9 + 16) = 5. An infinite bound gives an infinite reach, and the cube built
    // from it then excludes nothing.
    return std::sqrt(radius * radius + std::max(hi * hi, lo * lo));
}

// Testing the vertices alone is enough here: a solid cylinder is convex, so a segment or triangle
// whose corners are inside stays inside. The inner radius plays no part, and z is handed to the
// call but not read afterwards.
template <typename V>
bool cylinderEveryVertex(const std::vector<V>& vertices, const CylinderSector3D& region)
{
    return renderdraw3d::everyPoint(vertices, [&](const float* q) {
        double z = 0;
        return region.inSolidCylinder(region.axis, q, region.outerRadius, region.axialMax, region.axialMin, z);
    });
}

// This looks at vertices alone, not at the segments or triangles between them.
template <typename V>
bool everyVertexInAngles(const std::vector<V>& vertices, const CylinderSector3D& region)
{
    return renderdraw3d::everyPoint(vertices, [&](const float* q) { return region.inAngleRange(q[0], q[1], q[2]); });
}

// The frame across the unit axis u used by the segment test of the hole.
void acrossFrame(const vnvec::DVec3& u, vnvec::DVec3& e1, vnvec::DVec3& e2)
{
    // The larger of |x| and |z| picks the form so that the vector cannot vanish for a nonzero u.
    // For u = (1, 0, 0) the first form gives (0, -1, 0), while the second would be zero and the
    // division by its norm would spoil the frame. Both forms are perpendicular to u, so with a
    // unit u the cross product e2 needs no scaling.
    e1 = std::abs(u.x()) > std::abs(u.z()) ? vnvec::DVec3(u.y(), -u.x(), 0) : vnvec::DVec3(0, u.z(), -u.y());
    e1 /= e1.norm();
    e2 = cross(u, e1);
}

// Whether the valid curve meets the solid cylinder of the radius about the region's origin.
bool curve3DTouchesSolidCylinder(const vndatacarrier::Curve3D& curve, const CylinderSector3D& region,
                                 const vnvec::DVec3& axis, double radius, double hi, double lo)
{
    // The cube encloses the cylinder, so a curve that misses it is dropped before the frame is
    // built and the segments are walked.
    if (!boxCandidate(curve, cubeAbout(region.origin, cylinderReach(radius, hi, lo)))) return false;
    vnvec::DVec3 e1, e2;
    acrossFrame(axis, e1, e2);
    // The frame's turn about the axis does not matter, because a full cylinder without an angular
    // range looks the same from every side.
    return someCurveSegment(curve, [&](const float* p, const float* q) {
        return region.segmentTouchesSolidCylinder(e1, e2, axis, p, q, radius, hi, lo);
    });
}

// Contained mode: within the outer solid cylinder, clear of the hole, every vertex in the angles.
class CylinderInside {
public:
    // Both boxes are computed once here and reused for each entity tested. The carrier and region
    // are kept by reference, so they must outlive this object.
    CylinderInside(const vndatacarrier::RenderDrawGeom3D& carrier, const CylinderSector3D& region)
        : carrier_(carrier), region_(region),
          outerBox_(cubeAbout(region.origin, cylinderReach(region.outerRadius, region.axialMax, region.axialMin))),
          holeBox_(cubeAbout(region.origin, cylinderReach(region.innerRadius, region.axialMax, region.axialMin)))
    {
    }

    bool curve(const vndatacarrier::Curve3D& c) const
    {
        if (!within(c)) return false;
        const CylinderSector3D& r = region_;
        // Vertices clear of the hole do not prove that the curve is: with inner radius 1 about the
        // z axis, the segment from (-2, 0, 0) to (2, 0, 0) has both ends outside and still crosses
        // it. Hence the test by segments. An inner radius of 0 means there is no hole to test.
        if (r.innerRadius > 0 && curve3DTouchesSolidCylinder(c, r, r.axis, r.innerRadius, r.axialMax, r.axialMin))
            return false;
        return everyVertexInAngles(c.getVertexArray(), r);
    }
    bool sheet(const vndatacarrier::Sheet3D& s) const
    {
        if (!within(s)) return false;
        const CylinderSector3D& r = region_;
        // The hole box spares sheets away from the hole the walk over their triangles. Whole
        // triangles are tested since one can span the hole with all its corners outside.
        if (r.innerRadius > 0 && s.getBoundingBox().intersects(holeBox_)) {
            const vnvec::DVec3 across = cross(r.axis, r.refDir);
            if (someTriangle(s, [&](const float* p0, const float* p1, const float* p2) {
                    return r.triangleTouchesSolidCylinder(r.refDir, across, r.axis, p0, p1, p2, r.innerRadius,
                                                          r.axialMax, r.axialMin);
                }))
                return false;
        }
        return everyVertexInAngles(s.getVertexArray(), r);
    }
    bool solid(int solid) const
    {
        // The box test can only reject; acceptance comes from the bounding sheets, each held to
        // the same rules as a single sheet.
        return carrier_.getSolidBoundingBox(solid).intersects(region_.getBoundingBox()) &&
               renderdraw3d::everyBoundingSheet(carrier_, solid, [&](const auto& s) { return sheet(s); });
    }

private:
    template <typename Entity>
    bool within(const Entity& e) const
    {
        // The cheap box tests come first, so the vertices are read only for entities that could
        // still pass. Both boxes must be met, since the region's own box and the cube about its
        // origin are computed separately.
        return boxCandidate(e, region_.getBoundingBox()) && e.getBoundingBox().intersects(outerBox_) &&
               cylinderEveryVertex(e.getVertexArray(), region_);
    }

    const vndatacarrier::RenderDrawGeom3D& carrier_;
    const CylinderSector3D& region_;
    vndatacarrier::BoundingBox3D outerBox_;
    vndatacarrier::BoundingBox3D holeBox_;
};

// Touching mode on the search region; solids also through its interior point when both
// given axial bounds are finite.
class CylinderTouching {
public:
    // The region passed in has its axial bounds already cut, so it can no longer show whether the
    // caller's bounds were infinite; finiteAxial carries that separately. Carrier and region are
    // held by reference and must outlive this object.
    CylinderTouching(const vndatacarrier::RenderDrawGeom3D& carrier, const CylinderSector3D& region, bool finiteAxial)
        : carrier_(carrier), region_(region), across_(cross(region.axis, region.refDir)), finiteAxial_(finiteAxial)
    {
    }

    bool curve(const vndatacarrier::Curve3D& c) const
    {
        return boxCandidate(c, region_.getBoundingBox()) &&
               someCurveSegment(c, [&](const float* p, const float* q) {
                   return region_.intersectsSegment(region_.refDir, across_, region_.axis, p, q);
               });
    }
    bool sheet(const vndatacarrier::Sheet3D& s) const
    {
        // Work narrows in steps: the sheet's box, then the boxes of triangle runs, then the near
        // tests on a triangle, and last the full intersection.
        return boxCandidate(s, region_.getBoundingBox()) &&
               renderdraw3d::someReachedTriangle(
                   s, [&](const renderdraw3d::RunBox& b) { return region_.nearCornerBox(b) && region_.nearFrameBox(b); },
                   [&](const float* p0, const float* p1, const float* p2) {
                       return region_.nearTriangle(p0, p1, p2) && region_.nearFrameTriangle(p0, p1, p2) &&
                              region_.intersectsTriangle(p0, p1, p2);
                   });
    }
    bool solid(int solid) const
    {
        if (!carrier_.getSolidBoundingBox(solid).intersects(region_.getBoundingBox())) return false;
        // A region can touch a solid without meeting its boundary only by lying wholly inside it.
        // Once no bounding sheet is met, a single interior point of the region therefore settles
        // the question.
        if (renderdraw3d::someBoundingSheet(carrier_, solid, [&](const auto& s) { return sheet(s); })) return true;
        // A region without an end along its axis cannot fit inside a bounded solid, so the point
        // test is skipped. The cut region would hide this, as its bounds are finite.
        if (!finiteAxial_) return false;
        const vnvec::DVec3 p = region_.getInteriorPoint();
        return RenderDrawGeom3DAlgo::pointInSolid(carrier_, {p.x(), p.y(), p.z()}, solid);
    }

private:
    const vndatacarrier::RenderDrawGeom3D& carrier_;
    const CylinderSector3D& region_;
    vnvec::DVec3 across_;
    bool finiteAxial_;
};

// The query region from the Java side's vectors and values.
struct CylinderQuery {
    CylinderSector3D region;

    CylinderQuery(const std::vector<double>& origin, const std::vector<double>& axis, const std::vector<double>& refDir,
                  double outerRadius, double innerRadius, double axialMax, double axialMin, double startAngle,
                  double endAngle)
        : region(pointOf(origin, __LINE__), pointOf(axis, __LINE__), pointOf(refDir, __LINE__), outerRadius,
                 innerRadius, axialMax, axialMin, startAngle, endAngle)
    {
    }

    // The region with its outer radius and axial bounds cut to the carrier's reach about the
    // unit axis plus a tenth of the reach's extent.
    CylinderSector3D searchRegion(const vndatacarrier::RenderDrawGeom3D& carrier) const
    {
        const CylinderSector3D& q = region;
        const vndatacarrier::BoundingBox3D rb = RenderDrawGeom3DAlgo::getRotatedBoundingBox(carrier, q.origin, q.axis);
        // The margin keeps the cut faces away from the carrier's geometry. For a carrier box from
        // (-1, -1, 0) to (1, 1, 10), origin 0 and axis z, the rotated box has radial reach 1.414
        // and height 10, so m is 1. Infinite limits then become outer radius 1.414 * 1.414 + 1 = 3
        // and axial bounds 11 and -1, while a given radius of 0.5 stays as it is.
        const double m = 0.1 * std::max({static_cast<double>(rb.getMaxX() - rb.getMinX()),
                                         static_cast<double>(rb.getMaxY() - rb.getMinY()),
                                         static_cast<double>(rb.getMaxZ() - rb.getMinZ())});
        return {q.origin,
                q.axis,
                q.refDir,
                std::min(rb.getMaxX() * 1.4142135623730951 + m, q.outerRadius),
                q.innerRadius,
                std::min(rb.getMaxZ() + m, q.axialMax),
                std::max(rb.getMinZ() - m, q.axialMin),
                q.startAngle,
                q.endAngle};
    }

    // This reads the caller's bounds, not those of searchRegion; one infinite bound is enough to
    // make it false.
    bool finiteAxial() const { return !vnIsInf(region.axialMax) && !vnIsInf(region.axialMin); }
};

}  // namespace

bool RenderDrawGeom3DAlgo::isInCylinder(const vndatacarrier::RenderDrawGeom3D& carrier,
                                        const std::vector<double>& origin, const std::vector<double>& axis,
                                        const std::vector<double>& refDir, double outerRadius, double innerRadius,
                                        double axialMax, double axialMin, double startAngle, double endAngle, int dim,
                                        bool contained, const std::vector<int>& entities)
{
    const CylinderQuery query(origin, axis, refDir, outerRadius, innerRadius, axialMax, axialMin, startAngle, endAngle);
    // Contained mode works on the region as given, without the cut. The tester refers to
    // query.region, which lives until the return.
    if (contained) return renderdraw3d::anyOrAll(carrier, CylinderInside(carrier, query.region), dim, true, entities);
    const CylinderSector3D search = query.searchRegion(carrier);
    return renderdraw3d::anyOrAll(carrier, CylinderTouching(carrier, search, query.finiteAxial()), dim, false,
                                  entities);
}

void RenderDrawGeom3DAlgo::findEntitiesInCylinder(const vndatacarrier::RenderDrawGeom3D& carrier,
                                                  const std::vector<double>& origin, const std::vector<double>& axis,
                                                  const std::vector<double>& refDir, double outerRadius,
                                                  double innerRadius, double axialMax, double axialMin,
                                                  double startAngle, double endAngle, int dim, bool contained,
                                                  const std::vector<int>& entities, std::vector<int>& result)
{
    // Nothing here clears result, so entries from earlier calls stay in it.
    const CylinderQuery query(origin, axis, refDir, outerRadius, innerRadius, axialMax, axialMin, startAngle, endAngle);
    if (contained) {
        renderdraw3d::appendPassing(carrier, CylinderInside(carrier, query.region), dim, entities, result);
        return;
    }
    const CylinderSector3D search = query.searchRegion(carrier);
    // When the cut brings the outer radius below the inner one, the ring starts beyond the
    // carrier's reach and nothing can touch it. With a cut radius of 3 and an inner radius of 5,
    // result is left unchanged.
    if (innerRadius > search.outerRadius) return;
    renderdraw3d::appendPassing(carrier, CylinderTouching(carrier, search, query.finiteAxial()), dim, entities, result);
}

// The returned box is in a frame whose z runs along the axis from origin. Its x and y sides are
// not true extents but plus and minus the greatest distance from the axis. The axis must be of
// unit length, or the split into axial and radial parts is wrong.
vndatacarrier::BoundingBox3D RenderDrawGeom3DAlgo::getRotatedBoundingBox(const vndatacarrier::RenderDrawGeom3D& carrier,
                                                                        const vnvec::DVec3& origin,
                                                                        const vnvec::DVec3& axis)
{
    const vndatacarrier::BoundingBox3D& b = carrier.getBoundingBox();
    double radial = 0;
    // Starting from 0 keeps the origin within the axial range: corners at 5 to 10 along the axis
    // give low 0 and high 10.
    double low = 0;
    double high = 0;
    // The eight corners suffice, as the axial position is linear and the distance from the axis
    // convex, so both take their extremes over the box at corners.
    for (const double x : {b.getMinX(), b.getMaxX()})
        for (const double y : {b.getMinY(), b.getMaxY()})
            for (const double z : {b.getMinZ(), b.getMaxZ()}) {
                const vnvec::DVec3 d = vnvec::DVec3(x, y, z) - origin;
                const double a = dot(axis, d);
                radial = std::max(radial, (d - a * axis).norm());
                low = std::min(low, a);
                high = std::max(high, a);
            }
    return {-radial, radial, -radial, radial, low, high};
}

}  // namespace vngeom
