/*
 * Answers shape questions about a chain of edge curves and can merge a 2D chain into one cubic
 * spline. The circle and dimension tests gather sample points and pass them to the point-based
 * tests in GeomCurve3 and GeomMfd. The normal is found by evaluating the chain at chosen arc
 * lengths. The merge vets the curves one by one through joinableSpline, which throws on a curve it
 * can't join, so no partial result is returned.
 */
#include "tqgeom/edgepolygon.h"

#include "tqgeom/geomutil.h"
#include "tqgeom/ibsplinecurve.h"
#include "tqgeom/itolvexgeomutil.h"

#include <algorithm>

namespace {

constexpr const char* EDGEPOLYGONSHAPE_SOURCE = "edgepolygon";

[[noreturn]] void edgepolygonshapeAssertionFailure(int line) { throw vnbase::Exception(EDGEPOLYGONSHAPE_SOURCE, line, "TOLVEX_assertion_failure"); }

// The checks of a chain curve that joins the single spline, in their order.
const IBSplineCurve& joinableSpline(const std::shared_ptr<GeomCurve2>& curve)
{
    const auto* spline = dynamic_cast<const IBSplineCurve*>(curve.get());
    if (!spline) edgepolygonshapeAssertionFailure(__LINE__);
    if (spline->isRational()) edgepolygonshapeAssertionFailure(__LINE__);
    if (spline->getDegree() != 3) edgepolygonshapeAssertionFailure(__LINE__);
    const std::vector<double>& knots = spline->getKnots();
    const std::size_t m = knots.size();
    if (m < 8) edgepolygonshapeAssertionFailure(__LINE__);
    // A cubic spline has four more knots than control points, and the smallest one has 4 points
    // and 8 knots.
    if (m != static_cast<std::size_t>(spline->getNumCtrlPoints()) + 4) edgepolygonshapeAssertionFailure(__LINE__);
    // Four equal knots at each end make the curve start and end exactly on its outer control
    // points. The merge relies on this when it joins end points, and on the zero start when it
    // shifts knots by an offset.
    if (!std::all_of(knots.begin(), knots.begin() + 4, [](double k) { return k == 0; })) edgepolygonshapeAssertionFailure(__LINE__);
    if (!std::all_of(knots.end() - 4, knots.end(), [&](double k) { return k == knots.back(); })) edgepolygonshapeAssertionFailure(__LINE__);
    return *spline;
}

}  // namespace

bool EdgePolygon::isCircular() const
{
    std::vector<vnvec::DVec3> points;
    getSamplePoints(points);
    return GeomCurve3::isCircularPoints(points, vngeom::getCircularEdgeRelTol()) != nullptr;
}

int EdgePolygon::getSpannedDimension(double tol) const
{
    std::vector<vnvec::DVec3> points;
    getSamplePoints(points);
    // One column per point. The array is scratch, because the rank test shifts it in place.
    Array<double, 2> coords(3, points.size());
    for (std::size_t j = 0; j < points.size(); ++j)
        for (int i = 0; i < 3; ++i) coords(i, j) = points[j][i];
    return GeomMfd::getSpannedDimensionFromPoints(coords, tol);
}

// The result is a raw cross product, not a unit vector, and normal is left untouched when false is
// returned.
bool EdgePolygon::getNormal(vnvec::DVec3& normal, double tol) const
{
    checkError();
    if (sdim_ != 3) return false;
    const double length = getArcLength();
    const double s[3] = {0.0, length / 2, length};
    vnvec::DVec3 p[3];
    edgeChainEval(3, s, 0, p, nullptr, nullptr, nullptr);
    const vnvec::DVec3 w = p[2] - p[0];
    // Whether the sine of the angle between u and w is below tol.
    auto collinear = [&](const vnvec::DVec3& u, const vnvec::DVec3& n) {
        return tol * tol * u.norm2() * w.norm2() > n.norm2();
    };
    const vnvec::DVec3 u = p[1] - p[0];
    const vnvec::DVec3 n = cross(u, w);
    if (!collinear(u, n)) {
        normal = n;
        return true;
    }
    // An S-shaped chain can cross its own chord at the middle, so a second probe is taken off
    // centre: for length 10 it sits at 2.45 instead of 5.
    const double retry = 0.49 * (length / 2);
    vnvec::DVec3 q;
    edgeChainEval(1, &retry, 0, &q, nullptr, nullptr, nullptr);
    const vnvec::DVec3 u2 = q - p[0];
    const vnvec::DVec3 n2 = cross(u2, w);
    if (collinear(u2, n2)) return false;
    normal = n2;
    return true;
}

std::shared_ptr<GeomCurve2> EdgePolygon::getSingleSplineApprox2() const
{
    requireSDim(2, __LINE__);
    checkError();
    const int n = getNEdgPol();
    // A lone curve is returned as it is, shared and without the spline checks, so it need not be
    // cubic.
    if (n == 1) return curves2_[0];
    if (n == 0) edgepolygonshapeAssertionFailure(__LINE__);
    std::vector<double> knots, ctrl;
    double offset = 0;
    vnvec::DVec2 kept;
    for (int i = 0; i < n; ++i) {
        const IBSplineCurve& spline = joinableSpline(curves2_[i]);
        const std::vector<double>& k = spline.getKnots();
        const std::size_t last = k.size() - 1;
        // Each inner joint keeps three equal knots. Two curves with knots 0,0,0,0,1,1,1,1 give
        // 0,0,0,0,1,1,1,2,2,2,2: 11 knots for 7 control points.
        for (std::size_t j = i == 0 ? 0 : 4; j <= (i + 1 == n ? last : last - 1); ++j) knots.push_back(offset + k[j]);
        offset = knots.back();
        auto point = [&](int j) { return vnvec::DVec2(spline.getCtrlPointCoord(j, 0), spline.getCtrlPointCoord(j, 1)); };
        if (i > 0) {
            // Neighbouring curves share one control point at the joint, the midpoint of the two
            // ends, so a small gap closes evenly.
            const vnvec::DVec2 joint = (kept + point(0)) / 2;
            ctrl.insert(ctrl.end(), {joint.x(), joint.y()});
        }
        const int count = spline.getNumCtrlPoints();
        for (int j = i == 0 ? 0 : 1; j < count - 1; ++j) ctrl.insert(ctrl.end(), {point(j).x(), point(j).y()});
        // The last point is held back, since the next curve may still average it; the final one is
        // added after the loop.
        kept = point(count - 1);
    }
    ctrl.insert(ctrl.end(), {kept.x(), kept.y()});
    if (knots.size() != ctrl.size() / 2 + 4) edgepolygonshapeAssertionFailure(__LINE__);
    return tolvexGeomUtil()->createBSplineCurve2(3, static_cast<int>(knots.size()), knots.data(), ctrl.data(), false);
}
