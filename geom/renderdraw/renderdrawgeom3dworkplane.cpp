// A 3D render carrier shown in the coordinates of a work plane: the points and curves in it,
// the section with it and the projection onto it, and the box they occupy there.
#include "renderdraw3dsupport.h"
#include "tqdatacarrier/renderdrawgeom3d.h"
#include "tqdatacarrier/renderdrawproj2d.h"
#include "tqgeom/geom3part.h"
#include "tqgeom/renderdrawgeom3dalgo.h"
#include "tqgeom/transform.h"
#include "tqutil/nanutil.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <utility>
#include <vector>

namespace vngeom {

namespace {

using renderdraw3d::fail;

// The map from global to the work plane's local coordinates (x', y' in the plane, z' the
// signed distance from it); a plane not 3 x 3 is refused before it is read.
Transform workPlaneMap(const Array<double, 2>& workPlane)
{
    if (workPlane.dim(0) != 3 || workPlane.dim(1) != 3) fail(__LINE__, "Invalid_function_argument");
    Array<double, 2> frame;
    vnvec::DVec3 origin;
    Geom3Part::interpretWorkPlane(workPlane, frame, origin, 1e-10);
    Array<double, 2> translation(3, 1);
    for (int k = 0; k < 3; ++k) translation(k, 0) = origin[k];
    // The frame and origin carry local coordinates to global ones, the reverse of what the callers
    // need, hence the inversion. The code below relies on the third local coordinate being the
    // height over the plane.
    Transform map(frame, translation, false);
    map.invert();
    return map;
}

// An empty list passes. Entity numbers are signed, so both ends of the range are tested.
bool allWithin(const std::vector<int>& entities, int count)
{
    return std::all_of(entities.begin(), entities.end(), [count](int e) { return e >= 0 && e < count; });
}

// Under lists, a listed point or curve outside its table is refused.
void requireListed(const vndatacarrier::RenderDrawGeom3D& carrier, bool useLists, const std::vector<int>& points,
                   const std::vector<int>& curves)
{
    // Without lists the two vectors are not looked at, whatever they hold. forEachChosen checks no
    // index itself, so its callers run this first.
    if (useLists && !(allWithin(points, carrier.getNumPoints()) && allWithin(curves, carrier.getNumCurves())))
        fail(__LINE__, "Invalid_function_argument");
}

// visit(i) for the listed entities under lists, else for all count of them.
template <typename Visit>
void forEachChosen(bool useLists, const std::vector<int>& listed, int count, Visit&& visit)
{
    // An empty list under useLists chooses nothing, not everything. Listed entities are visited in
    // the order given and repeats are visited again, so a point listed twice is written twice by
    // createRenderPlane.
    if (useLists) {
        for (int e : listed) visit(e);
        return;
    }
    for (int e = 0; e < count; ++e) visit(e);
}

// Takes the point by value because transformPoint changes its argument in place.
vnvec::DVec3 toLocal(const Transform& map, vnvec::DVec3 p)
{
    map.transformPoint(p);
    return p;
}

vnvec::DVec2 inPlane(const vnvec::DVec3& local) { return {local.x(), local.y()}; }

// The point of the edge from x to y (local coordinates) where z' is 0, in x', y'.
vnvec::DVec2 planeCrossing(const vnvec::DVec3& x, const vnvec::DVec3& y)
{
    // With heights 1 at x and -3 at y, w is 1 / 4, a quarter of the way from x to y. The two
    // points must lie on different sides of the plane, as the callers ensure; equal heights would
    // divide by 0.
    const double w = x.z() / (x.z() - y.z());
    return inPlane(x + w * (y - x));
}

// The rectangle of the plane points added.
struct PlaneBox {
    // The empty rectangle is inverted, least at plus infinity and greatest at minus infinity, so
    // that the first point added sets all four limits. bounds() hands these infinities on if
    // nothing was added.
    double minX = vnGetInf();
    double maxX = -vnGetInf();
    double minY = vnGetInf();
    double maxY = -vnGetInf();

    void add(const vnvec::DVec2& p)
    {
        minX = std::min(minX, p.x());
        maxX = std::max(maxX, p.x());
        minY = std::min(minY, p.y());
        maxY = std::max(maxY, p.y());
    }
    vndatacarrier::BoundingBox2D bounds() const { return {minX, maxX, minY, maxY}; }
};

// The largest of the float values, widened.
template <std::size_t N>
double largestOf(const std::array<float, N>& values)
{
    // N must be at least 1, since the result of max_element is dereferenced without a test.
    return static_cast<double>(*std::max_element(values.begin(), values.end()));
}

// An output curve: its plane vertices and kind.
struct PlaneCurve {
    std::vector<vnvec::DVec2> vertices;
    int kind;
};

// The section segment of a triangle with local corners c and their sides (0 on the plane,
// +1 above, -1 below), if any.
bool triangleSection(const std::array<vnvec::DVec3, 3>& c, const std::array<int, 3>& side,
                     std::pair<vnvec::DVec2, vnvec::DVec2>& segment)
{
    // The number of corners on the plane picks the case. With all three on it the triangle lies in
    // the plane and yields no segment.
    const int on = static_cast<int>(std::count(side.begin(), side.end(), 0));
    if (on == 0) {
        for (int alone = 0; alone < 3; ++alone) {
            // a and b are the other two corners in ascending order: 1 and 2 for corner 0, 0 and 2
            // for corner 1, 0 and 1 for corner 2.
            const int a = alone == 0 ? 1 : 0;
            const int b = alone == 2 ? 1 : 2;
            // With sides +1, -1, -1 corner 0 stands alone, and the plane cuts edges 0-1 and 0-2.
            // If all three sides are equal, no corner passes and there is no segment.
            if (side[alone] != side[a] && side[alone] != side[b]) {
                segment = {planeCrossing(c[alone], c[a]), planeCrossing(c[alone], c[b])};
                return true;
            }
        }
        return false;
    }
    if (on == 1) {
        const int at = static_cast<int>(std::find(side.begin(), side.end(), 0) - side.begin());
        const int a = (at + 1) % 3;
        const int b = (at + 2) % 3;
        // With both other corners on the same side the triangle only touches the plane at one
        // corner.
        if (side[a] == side[b]) return false;
        // a + b - above is the remaining corner: for a = 1, b = 2 and above = 2 it is 1. Starting
        // from the upper corner makes the result independent of the order in which a triangle
        // lists the edge.
        const int above = side[a] > 0 ? a : b;
        segment = {inPlane(c[at]), planeCrossing(c[above], c[a + b - above])};
        return true;
    }
    if (on == 2) {
        // The segment is the edge between the two corners on the plane, whichever side the third
        // lies on. Two triangles that share such an edge therefore each contribute it.
        const int off = static_cast<int>(std::find_if(side.begin(), side.end(), [](int s) { return s != 0; }) -
                                         side.begin());
        const int a = off == 0 ? 1 : 0;
        const int b = off == 2 ? 1 : 2;
        segment = {inPlane(c[a]), inPlane(c[b])};
        return true;
    }
    return false;
}

void sheetSections(const vndatacarrier::Sheet3D& sheet, const Transform& map, double tol,
                   std::vector<std::pair<vnvec::DVec2, vnvec::DVec2>>& segments)
{
    const std::vector<vndatacarrier::VertexN3D>& v = sheet.getVertexArray();
    const std::vector<int>& t = sheet.getTriangleArray();
    std::array<vnvec::DVec3, 3> corner;
    std::array<int, 3> side{};
    std::pair<vnvec::DVec2, vnvec::DVec2> segment;
    // The bound k + 2 leaves out an incomplete group of indices at the end.
    for (std::size_t k = 0; k + 2 < t.size(); k += 3) {
        for (int i = 0; i < 3; ++i) {
            corner[i] = toLocal(map, renderdraw3d::positionOf(v[t[k + i]]));
            // Heights within the tolerance count as on the plane: with tol 0.01 a corner at 0.004
            // gets side 0, and triangleSection then uses its x', y' as they are. This keeps
            // corners that nearly touch the plane from producing tiny segments.
            side[i] = std::abs(corner[i].z()) < tol ? 0 : (corner[i].z() > 0 ? 1 : -1);
        }
        if (triangleSection(corner, side, segment)) segments.push_back(segment);
    }
}

void curveCrossings(const vndatacarrier::Curve3D& curve, const Transform& map, double tol,
                    std::vector<vnvec::DVec2>& points)
{
    const std::vector<vndatacarrier::Vertex3D>& v = curve.getVertexArray();
    for (std::size_t k = 1; k < v.size(); ++k) {
        const vnvec::DVec3 a = toLocal(map, renderdraw3d::positionOf(v[k - 1]));
        const vnvec::DVec3 b = toLocal(map, renderdraw3d::positionOf(v[k]));
        // A segment with both ends within the tolerance counts as lying in the plane. Without this
        // line, heights 0.00004 and -0.00003 under a tolerance of 0.0001 would add a crossing.
        if (std::abs(a.z()) < tol && std::abs(b.z()) < tol) continue;
        if (a.z() * b.z() < 0) points.push_back(planeCrossing(a, b));
    }
}

// Both the curve's own box and the overall one are taken from the double coordinates, before the
// vertices are narrowed to float.
void writeCurve(vndatacarrier::RenderDrawProj2D& out, int index, const std::vector<vnvec::DVec2>& vertices, int kind,
                PlaneBox& overall)
{
    vndatacarrier::Curve2D& curve = out.curve(index);
    curve.reserve(static_cast<int>(vertices.size()));
    PlaneBox own;
    for (const vnvec::DVec2& p : vertices) {
        curve.appendVertex(static_cast<float>(p.x()), static_cast<float>(p.y()));
        own.add(p);
        overall.add(p);
    }
    curve.setBoundingBox(own.bounds());
    curve.setValid(true);
    out.curveKind(index) = kind;
}

// Fills out: the points of the point step then the section points (kind 2), the curves of the
// curve step then the section segments (kind 2), the x', y' of the point step and the box of it all.
void writeProjection(vndatacarrier::RenderDrawProj2D& out, const std::vector<std::pair<vnvec::DVec2, int>>& points,
                     const std::vector<PlaneCurve>& curves,
                     const std::vector<std::pair<vnvec::DVec2, vnvec::DVec2>>& segments,
                     const std::vector<vnvec::DVec2>& crossings)
{
    // The exact counts are needed up front because points and curves are then filled by index.
    // With 3 curves and 2 segments, the curves take 0 to 2 and the segments 3 and 4.
    out.allocate(static_cast<int>(curves.size() + segments.size()), static_cast<int>(points.size() + crossings.size()));
    PlaneBox overall;
    // Records whether overall has received a point. If not, its limits are still infinite and the
    // output gets a box of zeros instead.
    bool any = false;
    const auto writePoint = [&](int index, const vnvec::DVec2& p, int kind) {
        out.point(index) = {static_cast<float>(p.x()), static_cast<float>(p.y())};
        out.pointKind(index) = kind;
        overall.add(p);
        any = true;
    };
    int index = 0;
    for (const auto& [p, kind] : points) writePoint(index++, p, kind);
    for (const vnvec::DVec2& p : crossings) writePoint(index++, p, 2);
    // Crossings are left out here; as the point step fills the first indices, entry i of both
    // lists belongs to out.point(i).
    out.xCoords().clear();
    out.yCoords().clear();
    for (const auto& point : points) {
        out.xCoords().push_back(point.first.x());
        out.yCoords().push_back(point.first.y());
    }
    index = 0;
    for (const PlaneCurve& c : curves) {
        writeCurve(out, index++, c.vertices, c.kind, overall);
        // A curve without vertices adds nothing to overall, so it must not count as content.
        any = any || !c.vertices.empty();
    }
    for (const auto& segment : segments) {
        writeCurve(out, index++, {segment.first, segment.second}, 2, overall);
        any = true;
    }
    out.setBoundingBox(any ? overall.bounds() : vndatacarrier::BoundingBox2D(0, 0, 0, 0));
}

}  // namespace

// Tests the eight corners of the box. One within the tolerance, or two on opposite sides, means
// the plane is met; if all lie on one side, so does the whole box, because it is convex. Heights 2
// and then -1 return true at the second corner.
bool RenderDrawGeom3DAlgo::boundingBoxIntersectsWorkPlane(const vndatacarrier::BoundingBox3D& box,
                                                          const Transform& globalToLocal, double tolerance)
{
    int firstSide = 0;
    for (const double x : {box.getMinX(), box.getMaxX()})
        for (const double y : {box.getMinY(), box.getMaxY()})
            for (const double z : {box.getMinZ(), box.getMaxZ()}) {
                const double height = toLocal(globalToLocal, {x, y, z}).z();
                if (std::abs(height) < tolerance) return true;
                const int side = height > 0 ? 1 : -1;
                if (firstSide != 0 && side != firstSide) return true;
                firstSide = side;
            }
    return false;
}

void RenderDrawGeom3DAlgo::createRenderPlaneIntersection(const vndatacarrier::RenderDrawGeom3D& carrier,
                                                         const Transform& globalToLocal,
                                                         std::vector<std::pair<vnvec::DVec2, vnvec::DVec2>>& segments,
                                                         std::vector<vnvec::DVec2>& points)
{
    const vndatacarrier::BoundingBox3D& b = carrier.getBoundingBox();
    // The tolerance follows the carrier's largest extent, so it scales with the model and does not
    // depend on where the model lies. The same value serves the box tests and the section itself.
    const double tol = 1e-4 * largestOf(std::array<float, 3>{b.getMaxX() - b.getMinX(), b.getMaxY() - b.getMinY(),
                                                              b.getMaxZ() - b.getMinZ()});
    // Nothing is cleared on this or any other path; segments and points keep what they held, and
    // new results go after it.
    if (!boundingBoxIntersectsWorkPlane(b, globalToLocal, tol)) return;
    for (int s = 0; s < carrier.getNumSheets(); ++s) {
        const vndatacarrier::Sheet3D& sheet = carrier.sheet(s);
        if (sheet.isValid() && boundingBoxIntersectsWorkPlane(sheet.getBoundingBox(), globalToLocal, tol))
            sheetSections(sheet, globalToLocal, tol, segments);
    }
    for (int c = 0; c < carrier.getNumCurves(); ++c) {
        const vndatacarrier::Curve3D& curve = carrier.curve(c);
        if (curve.isValid() && boundingBoxIntersectsWorkPlane(curve.getBoundingBox(), globalToLocal, tol))
            curveCrossings(curve, globalToLocal, tol, points);
    }
}

void RenderDrawGeom3DAlgo::createRenderPlane(const vndatacarrier::RenderDrawGeom3D& carrier,
                                             const Array<double, 2>& workPlane, bool coincident, bool intersection,
                                             bool projection, bool useLists, const std::vector<int>& points,
                                             const std::vector<int>& curves, vndatacarrier::RenderDrawProj2D& out)
{
    if (!coincident && !intersection && !projection)
        fail(__LINE__, "At least one of coincident, intersection, and projection must be true");
    const Transform map = workPlaneMap(workPlane);
    requireListed(carrier, useLists, points, curves);
    const vndatacarrier::BoundingBox3D& b = carrier.getBoundingBox();
    // Unlike in createRenderPlaneIntersection, this tolerance follows the largest absolute
    // coordinate: a box from 1000 to 1001 on each axis gives 0.1001 here and 0.0001 there.
    const double tol = 1e-4 * largestOf(std::array<float, 6>{std::abs(b.getMinX()), std::abs(b.getMaxX()),
                                                              std::abs(b.getMinY()), std::abs(b.getMaxY()),
                                                              std::abs(b.getMinZ()), std::abs(b.getMaxZ())});
    // The kind given to what lies in the plane comes from the first mode that is set: 1 for
    // coincident, else 2 for intersection, else 3 for projection.
    const int inPlaneKind = coincident ? 1 : (intersection ? 2 : 3);

    std::vector<std::pair<vnvec::DVec2, int>> planePoints;
    forEachChosen(useLists, points, carrier.getNumPoints(), [&](int i) {
        const vndatacarrier::Point3D& p = carrier.point(i);
        const vnvec::DVec3 local = toLocal(map, {p.x, p.y, p.z});
        // A point within the tolerance is kept in every mode. Others appear only under projection,
        // with kind 3, even if coincident is set too.
        if (std::abs(local.z()) <= tol)
            planePoints.emplace_back(inPlane(local), inPlaneKind);
        else if (projection)
            planePoints.emplace_back(inPlane(local), 3);
    });

    std::vector<PlaneCurve> planeCurves;
    planeCurves.reserve(useLists ? curves.size() : static_cast<std::size_t>(carrier.getNumCurves()));
    forEachChosen(useLists, curves, carrier.getNumCurves(), [&](int c) {
        const vndatacarrier::Curve3D& curve = carrier.curve(c);
        if (!curve.isValid()) return;
        PlaneCurve planeCurve{{}, inPlaneKind};
        // Every vertex must be within the tolerance for the curve to count as lying in the plane.
        // A valid curve without vertices stays flat and is kept, the case writeProjection allows
        // for when it forms the box.
        bool flat = true;
        for (const vndatacarrier::Vertex3D& v : curve.getVertexArray()) {
            const vnvec::DVec3 local = toLocal(map, renderdraw3d::positionOf(v));
            planeCurve.vertices.push_back(inPlane(local));
            flat = flat && std::abs(local.z()) <= tol;
        }
        if (projection && !flat) planeCurve.kind = 3;
        // A flat curve is kept in every mode, a curve that leaves the plane only under projection
        // and then with all its vertices dropped onto the plane.
        if (projection || flat) planeCurves.push_back(std::move(planeCurve));
    });

    std::vector<std::pair<vnvec::DVec2, vnvec::DVec2>> segments;
    std::vector<vnvec::DVec2> crossings;
    // The section covers all sheets and curves of the carrier; the lists restrict only the two
    // steps before it.
    if (intersection) createRenderPlaneIntersection(carrier, map, segments, crossings);
    writeProjection(out, planePoints, planeCurves, segments, crossings);
}

void RenderDrawGeom3DAlgo::calcProjectedBox(const vndatacarrier::RenderDrawGeom3D& carrier,
                                            const Array<double, 2>& workPlane, bool useLists,
                                            const std::vector<int>& points, const std::vector<int>& curves,
                                            std::vector<float>& box)
{
    const Transform map = workPlaneMap(workPlane);
    requireListed(carrier, useLists, points, curves);
    PlaneBox projected;
    forEachChosen(useLists, points, carrier.getNumPoints(), [&](int i) {
        const vndatacarrier::Point3D& p = carrier.point(i);
        projected.add(inPlane(toLocal(map, {p.x, p.y, p.z})));
    });
    // The test is on the carrier's table, not on the list: an empty curve list does not bring in
    // the carrier's box as long as the carrier has curves.
    if (carrier.getNumCurves() > 0) {
        forEachChosen(useLists, curves, carrier.getNumCurves(), [&](int c) {
            for (const vndatacarrier::Vertex3D& v : carrier.curve(c).getVertexArray())
                projected.add(inPlane(toLocal(map, renderdraw3d::positionOf(v))));
        });
    } else {
        // Without curves the eight corners of the carrier's box stand in for them. The projection
        // of a box lies within the rectangle of its projected corners, so this encloses everything
        // the box does.
        const vndatacarrier::BoundingBox3D& b = carrier.getBoundingBox();
        for (const double x : {b.getMinX(), b.getMaxX()})
            for (const double y : {b.getMinY(), b.getMaxY()})
                for (const double z : {b.getMinZ(), b.getMaxZ()}) projected.add(inPlane(toLocal(map, {x, y, z})));
    }
    // The four values are appended as least x', greatest x', least y', greatest y'; what box
    // already held stays in front of them.
    box.insert(box.end(), {static_cast<float>(projected.minX), static_cast<float>(projected.maxX),
                           static_cast<float>(projected.minY), static_cast<float>(projected.maxY)});
}

}  // namespace vngeom
