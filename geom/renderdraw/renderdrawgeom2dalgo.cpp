// The 2D measures and the segment, point and face tests that the picking shares.
#include "tqgeom/renderdrawgeom2dalgo.h"

#include "renderdraw2dsupport.h"
#include "tqdatacarrier/renderdrawgeom2d.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <set>

namespace vngeom {

namespace {

using renderdraw2d::fail2D;

// Segment lengths with differences and root in float, summed in double.
double curve2DLength(const vndatacarrier::Curve2D& curve)
{
    const std::vector<vndatacarrier::Vertex2D>& v = curve.getVertexArray();
    double sum = 0;
    // Starting at 1 pairs each vertex with the one before it, and gives length 0 for a curve with
    // fewer than two vertices.
    for (std::size_t k = 1; k < v.size(); ++k) {
        const float dx = v[k].x - v[k - 1].x;
        const float dy = v[k].y - v[k - 1].y;
        sum += std::sqrt(dx * dx + dy * dy);
    }
    return sum;
}

// The signed area, differences in float and products in double.
double faceArea(const vndatacarrier::Face2D& face)
{
    const std::vector<vndatacarrier::Vertex2D>& v = face.getVertexArray();
    const std::vector<int>& t = face.getTriangleArray();
    double sum = 0;
    for (std::size_t k = 0; k + 2 < t.size(); k += 3) {
        const vndatacarrier::Vertex2D& a = v[t[k]];
        const double x1 = static_cast<float>(v[t[k + 1]].x - a.x), y1 = static_cast<float>(v[t[k + 1]].y - a.y);
        const double x2 = static_cast<float>(v[t[k + 2]].x - a.x), y2 = static_cast<float>(v[t[k + 2]].y - a.y);
        // Adds twice the triangle's signed area. Corners (0,0), (2,0), (0,2) give 2 * 2 - 0 * 0 =
        // 4, halved to 2 at the end; the same corners in clockwise order give -2.
        sum += x1 * y2 - y1 * x2;
    }
    return 0.5 * sum;
}

// The sum of measure over the listed entities; 0 at the first one that is not valid.
template <typename Entity, typename Measure>
double listed2DSum(const std::vector<int>& entities, int count, Entity&& entity, Measure&& measure)
{
    double sum = 0;
    for (int e : entities) {
        if (e < 0 || e >= count) fail2D(__LINE__, "TOLVEX_assertion_failure");
        const auto& item = entity(e);
        if (!item.isValid()) return 0;
        sum += measure(item);
    }
    return sum;
}

}  // namespace

// The box lists x0, x1, y0, y1 in that order and must hold at least four values, as they are read
// without a size check.
bool segmentTouchesBox(const std::vector<double>& box, const vnvec::DVec2& p, const vnvec::DVec2& q)
{
    return renderdraw2d::segmentTouchesBounds(box[0], box[1], box[2], box[3], p, q);
}

double squaredDistanceToSegment(const vnvec::DVec2& c, const vnvec::DVec2& p, const vnvec::DVec2& q)
{
    const vnvec::DVec2 d = q - p;
    const double length2 = d.norm2();
    // t is the place of the closest point along the segment, clamped to its ends. For p (0,0), q
    // (4,0) and c (5,1) it is 20 / 16 = 1.25, clamped to 1, so the squared distance is 1 + 1 = 2.
    // A segment of zero length would divide by zero, so it takes t = 0 and measures to p.
    const double t = length2 > 0 ? std::clamp(dot(c - p, d) / length2, 0.0, 1.0) : 0.0;
    return (p + t * d - c).norm2();
}

bool faceContainsPoint(const vndatacarrier::Face2D& face, double x, double y)
{
    const std::vector<vndatacarrier::Vertex2D>& v = face.getVertexArray();
    const std::vector<int>& t = face.getTriangleArray();
    for (std::size_t k = 0; k + 2 < t.size(); k += 3) {
        const vndatacarrier::Vertex2D& p0 = v[t[k]];
        const vndatacarrier::Vertex2D& p1 = v[t[k + 1]];
        const vndatacarrier::Vertex2D& p2 = v[t[k + 2]];
        // This box test is exact, so the tolerance further down cannot let in a point outside the
        // triangle's box.
        if (x < std::min({p0.x, p1.x, p2.x}) || x > std::max({p0.x, p1.x, p2.x}) ||
            y < std::min({p0.y, p1.y, p2.y}) || y > std::max({p0.y, p1.y, p2.y}))
            continue;
        const double x0 = p0.x, y0 = p0.y;
        // area is twice the signed area, and s, u and area - s - u are the weights of p1, p2 and
        // p0 scaled by it. For corners (0,0), (4,0), (0,4), area is 16: the point (1,1) gives 4, 4
        // and 8 and is inside, while (3,3) gives 12, 12 and -8 and is not.
        const double area = (p1.x - x0) * (p2.y - y0) - (p2.x - x0) * (p1.y - y0);
        const double s = (p2.y - y0) * (x - x0) - (p2.x - x0) * (y - y0);
        const double u = (p1.x - x0) * (y - y0) - (p1.y - y0) * (x - x0);
        // Scaled with area because the weights are. With area 16 the bound is -1.6e-7, so a point
        // on an edge still counts when rounding takes its weight just below zero.
        const double tol = -1e-8 * area;
        if (!(s < tol) && !(u < tol) && !(area - s - u < tol)) return true;
    }
    return false;
}

double RenderDrawGeom2DAlgo::getMeasure(const vndatacarrier::RenderDrawGeom2D& carrier, int dim,
                                        const std::vector<int>& entities)
{
    if (dim == 1)
        return listed2DSum(
            entities, carrier.getNumCurves(), [&](int c) -> const auto& { return carrier.curve(c); }, curve2DLength);
    if (dim == 2)
        return listed2DSum(
            entities, carrier.getNumFaces(), [&](int f) -> const auto& { return carrier.face(f); }, faceArea);
    // Other dimensions measure 0, and their list is not checked.
    return 0;
}

// Measures the outline of the listed faces taken together, so curves shared by two of them drop
// out.
double RenderDrawGeom2DAlgo::getBndMeasure(const vndatacarrier::RenderDrawGeom2D& carrier, int dim,
                                           const std::vector<int>& entities)
{
    if (dim != 2) return 0;
    std::set<int> boundary;
    const vndatacarrier::Adjacent& faceCurves = carrier.getFaceToCurveAdjacent();
    for (int f : entities) {
        if (f < 0 || f >= carrier.getNumFaces()) fail2D(__LINE__, "TOLVEX_assertion_failure");
        const int* curves = faceCurves.getAdjacents(f);
        for (int k = 0; k < faceCurves.getNumberOfAdjacents(f); ++k) {
            const vndatacarrier::Curve2D& curve = carrier.curve(curves[k]);
            // The curve has the same domain on both sides, so it does not separate that domain
            // from anything.
            if (curve.getDomain(0) == curve.getDomain(1)) continue;
            // Toggles the curve: a second meeting removes it again. Faces with curves {1, 2, 3}
            // and {3, 4, 5} leave {1, 2, 4, 5}. A face listed twice cancels its own curves in the
            // same way.
            if (!boundary.erase(curves[k])) boundary.insert(curves[k]);
        }
    }
    double sum = 0;
    for (int c : boundary) {
        const vndatacarrier::Curve2D& curve = carrier.curve(c);
        // Validity matters just for curves that remain in the outline; one such curve without
        // valid data makes the result 0.
        if (!curve.isValid()) return 0;
        sum += curve2DLength(curve);
    }
    return sum;
}

}  // namespace vngeom
