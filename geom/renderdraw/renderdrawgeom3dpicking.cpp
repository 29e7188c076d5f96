// Which curves, sheets and solids of a 3D render carrier lie in or touch an axis box or a ball.
#include "boxoverlap3d.h"
#include "renderdraw3dnearest.h"
#include "renderdraw3dpicking.h"
#include "tqgeom/renderdrawgeom3dalgo.h"
#include "tqutil/nanutil.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace vngeom {

namespace {

using renderdraw3d::boxCandidate;
using renderdraw3d::everyPoint;
using renderdraw3d::fail;
using renderdraw3d::someCurveSegment;
using renderdraw3d::widened;

// Passes the box through unchanged once it holds at least six values. A shorter one is refused
// here because boundsOf, searchBox and inBox index up to 5 without a test of their own; values
// past the sixth are ignored.
const std::vector<double>& sixValues(const std::vector<double>& box)
{
    if (box.size() < 6) fail(__LINE__, "Invalid_function_argument");
    return box;
}

// The six values run least x, greatest x, least y, greatest y, least z, greatest z, the same order
// that searchBox and inBox read.
vndatacarrier::BoundingBox3D boundsOf(const std::vector<double>& b) { return {b[0], b[1], b[2], b[3], b[4], b[5]}; }

// The query box clipped to the carrier's box grown by a tenth of its largest extent.
std::vector<double> searchBox(const vndatacarrier::RenderDrawGeom3D& carrier, const std::vector<double>& box)
{
    const vndatacarrier::BoundingBox3D& b = carrier.getBoundingBox();
    // For a carrier spanning 0 to 10 in x, 2 in y and 1 in z the margin e is 1, so a query x range
    // of -1000 to 5 becomes -1 to 5. An unbounded query thus shrinks to a box of the carrier's own
    // size.
    const double e = 0.1 * std::max({static_cast<double>(b.getMaxX() - b.getMinX()),
                                     static_cast<double>(b.getMaxY() - b.getMinY()),
                                     static_cast<double>(b.getMaxZ() - b.getMinZ())});
    return {std::max(b.getMinX() - e, box[0]), std::min(b.getMaxX() + e, box[1]),
            std::max(b.getMinY() - e, box[2]), std::min(b.getMaxY() + e, box[3]),
            std::max(b.getMinZ() - e, box[4]), std::min(b.getMaxZ() + e, box[5])};
}

// The bounds are inclusive, so a vertex on a face counts as inside. A NaN coordinate fails its
// comparisons and counts as outside.
bool inBox(const std::vector<double>& b, const float* p)
{
    return b[0] <= p[0] && p[0] <= b[1] && b[2] <= p[1] && p[1] <= b[3] && b[4] <= p[2] && p[2] <= b[5];
}

// Contained mode: an entity lies in the region when its box meets the region's and every
// vertex of its vertex array passes holds; a solid when every bounding sheet lies in it.
template <typename Holds>
class Inside {
public:
    Inside(const vndatacarrier::RenderDrawGeom3D& carrier, const vndatacarrier::BoundingBox3D& bounds, Holds holds)
        : carrier_(carrier), bounds_(bounds), holds_(std::move(holds))
    {
    }

    bool curve(const vndatacarrier::Curve3D& c) const { return within(c); }
    bool sheet(const vndatacarrier::Sheet3D& s) const { return within(s); }
    bool solid(int solid) const
    {
        // The box comparison comes first because it can spare the walk over the solid's sheets.
        return carrier_.getSolidBoundingBox(solid).intersects(bounds_) &&
               renderdraw3d::everyBoundingSheet(carrier_, solid, [&](const auto& s) { return within(s); });
    }

private:
    template <typename Entity>
    bool within(const Entity& e) const
    {
        // Testing vertices is enough because the box and the ball are convex: when the corners of
        // a straight segment or a triangle lie in the region, so does everything between them. A
        // region that is not convex could not be used with this class.
        return boxCandidate(e, bounds_) && everyPoint(e.getVertexArray(), holds_);
    }

    const vndatacarrier::RenderDrawGeom3D& carrier_;
    vndatacarrier::BoundingBox3D bounds_;
    Holds holds_;
};

// The predicate refers to the caller's box and does not copy it, so the returned object must be
// used while that vector is alive, as isInBox and findEntitiesInBox do within one call. The size
// check runs while the arguments are built, before inBox can read a value.
auto boxInside(const vndatacarrier::RenderDrawGeom3D& carrier, const std::vector<double>& box)
{
    return Inside(carrier, boundsOf(sixValues(box)), [&box](const float* p) { return inBox(box, p); });
}

class BoxTouching {
public:
    // Members are initialised in the order of their declaration, and frame_ and bounds_ are both
    // built from box_, so box_ has to stay declared ahead of them. The box given must already have
    // six values; the callers pass it through sixValues.
    BoxTouching(const vndatacarrier::RenderDrawGeom3D& carrier, const std::vector<double>& box)
        : carrier_(carrier), box_(searchBox(carrier, box)), frame_(box_), bounds_(boundsOf(box_))
    {
    }

    bool curve(const vndatacarrier::Curve3D& c) const
    {
        return boxCandidate(c, bounds_) && someCurveSegment(c, [&](const float* p, const float* q) {
                   return renderdraw3d::segmentMeetsBox(frame_, p, q);
               });
    }
    // Works from coarse to fine: the sheet's own box, then boxes that stand for several triangles,
    // then the three corners of a single triangle against the frame.
    bool sheet(const vndatacarrier::Sheet3D& s) const
    {
        return boxCandidate(s, bounds_) &&
               renderdraw3d::someReachedTriangle(
                   s, [&](const renderdraw3d::RunBox& b) { return renderdraw3d::cornerBoxMeetsBox(frame_, b); },
                   [&](const float* p0, const float* p1, const float* p2) {
                       return renderdraw3d::triangleMeetsBox(frame_, p0, p1, p2);
                   });
    }
    // Through a sheet, else through the search box's centre.
    bool solid(int solid) const
    {
        if (!carrier_.getSolidBoundingBox(solid).intersects(bounds_)) return false;
        if (renderdraw3d::someBoundingSheet(carrier_, solid, [&](const auto& s) { return sheet(s); })) return true;
        // When no sheet meets the box, the box lies wholly inside or wholly outside the solid, so
        // one point of it decides. The clipping in searchBox matters here: for a query x range of
        // 0 to 1000 on a carrier spanning 0 to 10, its largest extent, the centre is at x = 5.5
        // and not at 500.
        const vnvec::DVec3& c = frame_.centre;
        return RenderDrawGeom3DAlgo::pointInSolid(carrier_, {c.x(), c.y(), c.z()}, solid);
    }

private:
    const vndatacarrier::RenderDrawGeom3D& carrier_;
    std::vector<double> box_;
    renderdraw3d::BoxFrame frame_;
    vndatacarrier::BoundingBox3D bounds_;
};

// This box serves only to reject entities early, since it is larger than the ball: for radius 1
// about the origin, (0.9, 0.9, 0) is in the box, but its squared distance 1.62 exceeds 1.
vndatacarrier::BoundingBox3D ballBounds(const vnvec::DVec3& c, double radius)
{
    return {c.x() - radius, c.x() + radius, c.y() - radius, c.y() + radius, c.z() - radius, c.z() + radius};
}

auto ballInside(const vndatacarrier::RenderDrawGeom3D& carrier, const std::vector<double>& centre, double radius)
{
    const vnvec::DVec3 c = renderdraw3d::pointOf(centre, __LINE__);
    // The centre and the squared radius are copied into the predicate, so unlike the one of
    // boxInside it does not depend on the argument after the return.
    return Inside(carrier, ballBounds(c, radius),
                  [c, r2 = radius * radius](const float* p) { return (widened(p) - c).norm2() <= r2; });
}

class BallTouching {
public:
    // c_ is declared first because centre_ and bounds_ are derived from it. centre_ repeats the
    // point as a vector, the form pointInSolid takes.
    BallTouching(const vndatacarrier::RenderDrawGeom3D& carrier, const std::vector<double>& centre, double radius)
        : carrier_(carrier), c_(renderdraw3d::pointOf(centre, __LINE__)), centre_{c_.x(), c_.y(), c_.z()},
          r2_(radius * radius), bounds_(ballBounds(c_, radius))
    {
    }

    // Some segment strictly nearer than the radius; the segment's direction formed in float.
    bool curve(const vndatacarrier::Curve3D& c) const
    {
        return boxCandidate(c, bounds_) && someCurveSegment(c, [&](const float* p, const float* q) {
                   const vnvec::DVec3 d(q[0] - p[0], q[1] - p[1], q[2] - p[2]);
                   const vnvec::DVec3 w = c_ - widened(p);
                   const double length2 = d.norm2();
                   // The clamp keeps the nearest point on the segment. From (0,0,0) to (4,0,0)
                   // with the centre at (5,1,0), 20 / 16 becomes 1, and the squared distance to
                   // the end is 2. A segment of length 0 is measured from its first vertex, which
                   // also avoids a division by 0.
                   const double t = length2 > 0 ? std::clamp(dot(w, d) / length2, 0.0, 1.0) : 0.0;
                   // Being strict, this finds no curve for radius 0, even one through the centre.
                   return r2_ > (w - t * d).norm2();
               });
    }
    // The closest point within the radius, equality included.
    bool sheet(const vndatacarrier::Sheet3D& s) const
    {
        return boxCandidate(s, bounds_) && renderdraw3d::sheetMeetsBall(s, c_, r2_);
    }
    // Through a sheet, else through the centre.
    bool solid(int solid) const
    {
        if (!carrier_.getSolidBoundingBox(solid).intersects(bounds_)) return false;
        // The point test runs only if no sheet is met; the ball is then entirely on one side of
        // the boundary, and its centre speaks for all of it.
        return renderdraw3d::someBoundingSheet(carrier_, solid, [&](const auto& s) { return sheet(s); }) ||
               RenderDrawGeom3DAlgo::pointInSolid(carrier_, centre_, solid);
    }

private:
    const vndatacarrier::RenderDrawGeom3D& carrier_;
    vnvec::DVec3 c_;
    std::vector<double> centre_;
    double r2_;
    vndatacarrier::BoundingBox3D bounds_;
};

}  // namespace

bool RenderDrawGeom3DAlgo::isInBox(const vndatacarrier::RenderDrawGeom3D& carrier, const std::vector<double>& box,
                                   int dim, bool contained, const std::vector<int>& entities)
{
    // The region classes for the two modes are unrelated types that share the methods curve, sheet
    // and solid, so the mode is settled by this branch and not by a common base.
    if (contained) return renderdraw3d::anyOrAll(carrier, boxInside(carrier, box), dim, true, entities);
    return renderdraw3d::anyOrAll(carrier, BoxTouching(carrier, sixValues(box)), dim, false, entities);
}

void RenderDrawGeom3DAlgo::findEntitiesInBox(const vndatacarrier::RenderDrawGeom3D& carrier,
                                             const std::vector<double>& box, int dim, bool contained,
                                             const std::vector<int>& entities, std::vector<int>& result)
{
    if (contained)
        renderdraw3d::appendPassing(carrier, boxInside(carrier, box), dim, entities, result);
    else
        renderdraw3d::appendPassing(carrier, BoxTouching(carrier, sixValues(box)), dim, entities, result);
}

bool RenderDrawGeom3DAlgo::isInBall(const vndatacarrier::RenderDrawGeom3D& carrier, const std::vector<double>& centre,
                                    double radius, int dim, bool contained, const std::vector<int>& entities)
{
    if (contained) return renderdraw3d::anyOrAll(carrier, ballInside(carrier, centre, radius), dim, true, entities);
    return renderdraw3d::anyOrAll(carrier, BallTouching(carrier, centre, radius), dim, false, entities);
}

void RenderDrawGeom3DAlgo::findEntitiesInBall(const vndatacarrier::RenderDrawGeom3D& carrier,
                                              const std::vector<double>& centre, double radius, int dim,
                                              bool contained, const std::vector<int>& entities,
                                              std::vector<int>& result)
{
    if (contained)
        renderdraw3d::appendPassing(carrier, ballInside(carrier, centre, radius), dim, entities, result);
    else
        renderdraw3d::appendPassing(carrier, BallTouching(carrier, centre, radius), dim, entities, result);
}

}  // namespace vngeom
