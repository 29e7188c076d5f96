/*
 * Supplies the general behaviour of a curve in space, forwarding projection, grids, sampling and
 * spline fits to shared templates with dimension 3. It also holds the circle geometry on plain
 * points: a circumcentre formula, a test whether a run of points shares one circle, and a fit
 * through three points that yields centre and normal. The planar curve class and the edge polygon
 * reuse the point test. Failure is reported by null or false, not by an exception, in these circle
 * routines.
 */
#include "tqgeom/geomcurve3.h"

#include "curveprojection.h"
#include "samples.h"
#include "splineapprox.h"
#include "tqgeom/tolvexcurve3.h"

#include <algorithm>

namespace cd = vngeom::curve_detail;

GeomCurve3::~GeomCurve3() = default;

int GeomCurve3::getParDim() const { return 1; }

int GeomCurve3::getSDim() const { return 3; }

void GeomCurve3::getCoordForSpannedDim(Array<double, 2>& coord) const
{
    Array<double, 2> par;
    getSampleCoord(coord, par);
}

void GeomCurve3::curveProjectImpl(ProjectionData<GeomCurve3>& data, double* params, double* dists) const
{
    cd::curveProjectImpl(*this, data, params, dists);
}

std::shared_ptr<NewtCurve3Project> GeomCurve3::getPointProjectFunctor(const vnvec::DVec3& pt, double tol, bool) const
{
    return std::make_shared<NewtCurve3Project>(*this, pt, tol);
}

std::shared_ptr<std::vector<GridPoint>> GeomCurve3::getGrid(bool extended) const
{
    auto grid = std::make_shared<std::vector<GridPoint>>();
    calculateGrid(*grid, extended);
    return grid;
}

void GeomCurve3::calculateGrid(std::vector<GridPoint>& grid, bool extended) const
{
    cd::calculateGrid<3>(*this, grid, extended);
}

bool GeomCurve3::isClosed(double tol) const { return cd::isClosed<3>(*this, tol); }

void GeomCurve3::curveProjectMany(int n, const vnvec::DVec3* pts, double* params, double* dists, double tol,
                                  double farDist, bool boundedOnly, bool extended) const
{
    cd::projectMany(*this, n, pts, params, dists, tol, farDist, boundedOnly, extended);
}

void GeomCurve3::curveChainProject(int n, const vnvec::DVec3* pts, double* params, double* dists, double startParam,
                                   double tol, double farDist, int direction) const
{
    cd::chainProject(*this, n, pts, params, dists, startParam, tol, farDist, direction);
}

void GeomCurve3::curveProjectAux(ProjectionData<GeomCurve3>& data, double* params, double* dists, int count,
                                 const vnvec::TqBoolVector& mask) const
{
    cd::projectFlagged(*this, data, params, dists, count, mask);
}

void GeomCurve3::sortGrid(const vnvec::DVec3& pt, const std::vector<GridPoint>& grid, std::vector<GridPoint>& out,
                          int maxCount) const
{
    cd::sortGrid<3>(*this, pt, grid, out, maxCount);
}

void GeomCurve3::newtStartGuess(int m, int guess, const ProjectionData<GeomCurve3>& data, int count,
                                const double* params, double& out) const
{
    cd::newtStartGuess(m, guess, data, count, params, out);
}

double GeomCurve3::curveEuclideanDistSquare(double t0, double t1) const
{
    return cd::curveEuclideanDistSquare<3>(*this, t0, t1);
}

bool GeomCurve3::pointOverlap(int n, const vnvec::DVec3* pts, double linTol, double tol, int maxOff,
                              double& maxDev) const
{
    return cd::pointOverlap<3>(*this, n, pts, linTol, tol, maxOff, maxDev);
}

void GeomCurve3::getSampleCoord(Array<double, 2>& coord, Array<double, 2>& par) const
{
    vngeom::manifold_detail::curveSamples<3>(*this, coord, par);
}

int GeomCurve3::getSpannedDimension(double tol) const
{
    Array<double, 2> coord;
    getCoordForSpannedDim(coord);
    return getSpannedDimensionFromPoints(coord, tol);
}

std::shared_ptr<CircularEdgeData> GeomCurve3::getCircularData(double tol) const
{
    // A span of 2 rules out both straight and non-planar samples. The circle test needs this,
    // since it compares centres without checking that the points lie in one plane.
    if (getSpannedDimension(tol) != 2) return {};
    Array<double, 2> coord, par;
    getSampleCoord(coord, par);
    std::vector<vnvec::DVec3> pts;
    for (int j = 0; j < 4; ++j) pts.emplace_back(coord(0, j), coord(1, j), coord(2, j));
    return isCircularPoints(pts, tol);
}

namespace {

vnvec::DVec3 geomcurve3PointAt(const GeomCurve3& c, double t)
{
    vnvec::DVec3 p;
    // Order 0 asks for the position alone, so the derivative outputs can be null.
    c.evalDeriv(0, &p[0], nullptr, nullptr, nullptr, t);
    return p;
}

// The points p0, pm, p1 are nearly collinear at tol.
bool nearlyCollinear(const vnvec::DVec3& u, const vnvec::DVec3& w, const vnvec::DVec3& n, double tol)
{
    // The squared length of n is the product of the squared lengths of u and w times the squared
    // sine of their angle. Comparing squares avoids roots and division: with tol 0.01, a sine of
    // 0.005 counts as collinear.
    return tol * tol * u.norm2() * w.norm2() > n.norm2();
}

}  // namespace

// Takes the normal of the plane through the start, an inner point and the end of the range. It is
// not scaled to unit length, and n keeps its old value when false is returned.
bool GeomCurve3::getNormal(vnvec::DVec3& n, double t0, double t1, double tol) const
{
    const double tm = (t0 + t1) / 2;
    const vnvec::DVec3 p0 = geomcurve3PointAt(*this, t0);
    const vnvec::DVec3 w = geomcurve3PointAt(*this, t1) - p0;
    vnvec::DVec3 u = geomcurve3PointAt(*this, tm) - p0;
    vnvec::DVec3 cr = cross(u, w);
    if (nearlyCollinear(u, w, cr, tol)) {
        // The midpoint may lie on the chord though the curve bends, as in a symmetric S. The
        // second probe sits just under a quarter of the way: for the range 0 to 2 it is at 0.49.
        u = geomcurve3PointAt(*this, 0.51 * t0 + 0.49 * tm) - p0;
        cr = cross(u, w);
        if (nearlyCollinear(u, w, cr, tol)) return false;
    }
    n = cr;
    return true;
}

// Weights each point by the squared side lengths a, b, c, where a lies opposite p1, and divides by
// the sum of the weights. For (0,0), (2,0), (0,2): a = 8, b = c = 4, the weights are 0, 32, 32 and
// the divisor is 64, which gives the centre (1,1). For collinear points the divisor vanishes.
void GeomCurve3::getCircleCenter(const vnvec::DVec3& p1, const vnvec::DVec3& p2, const vnvec::DVec3& p3,
                                 vnvec::DVec3& center)
{
    const double a = (p2 - p3).norm2();
    const double b = (p1 - p3).norm2();
    const double c = (p1 - p2).norm2();
    const double w1 = a * (b + c - a);
    const double w2 = b * (c + a - b);
    const double w3 = c * (a + b - c);
    center = (p1 * w1 + p2 * w2 + p3 * w3) / (2 * (a * b + b * c + c * a) - (a * a + b * b + c * c));
}

std::shared_ptr<CircularEdgeData> GeomCurve3::isCircularPoints(const std::vector<vnvec::DVec3>& pts, double tol)
{
    const std::size_t k = pts.size();
    if (k < 3) return {};
    // One centre for each run of three consecutive points: five points give three centres and two
    // comparisons.
    std::vector<vnvec::DVec3> centres(k - 2);
    for (std::size_t i = 0; i + 2 < k; ++i) getCircleCenter(pts[i], pts[i + 1], pts[i + 2], centres[i]);
    // The tolerance scales with the largest distance of a point from the origin, not with the
    // radius. With points up to 100 away and tol 1e-6, neighbouring centres may differ by 1e-4.
    double scale2 = 0;
    for (const vnvec::DVec3& p : pts) scale2 = std::max(scale2, p.norm2());
    for (std::size_t i = 0; i + 3 < k; ++i)
        if (!((centres[i] - centres[i + 1]).norm2() <= scale2 * tol * tol)) return {};
    vnvec::DVec3 centre(0, 0, 0);
    for (const vnvec::DVec3& c : centres) centre += c;
    centre /= static_cast<double>(centres.size());
    // The radius is the mean distance to the averaged centre, which spreads small deviations over
    // all points.
    double radius = 0;
    for (const vnvec::DVec3& p : pts) radius += (p - centre).norm();
    auto circle = std::make_shared<CircularEdgeData>();
    circle->center = centre;
    circle->radius = radius / static_cast<double>(k);
    return circle;
}

// Expects exactly three points and gives a normal of unit length on success.
bool GeomCurve3::getCircle(const std::vector<vnvec::DVec3>& pts, vnvec::DVec3& center, vnvec::DVec3& normal,
                           double tol)
{
    if (pts.size() != 3) return false;
    vnvec::DVec3 c;
    getCircleCenter(pts[0], pts[1], pts[2], c);
    // Collinear points have no centre.
    if (!std::isfinite(c.x()) || !std::isfinite(c.y()) || !std::isfinite(c.z())) return false;
    center = c;
    const vnvec::DVec3 r = pts[0] - c;
    const double d = r.norm2();
    // A chord through the centre runs along the radius r and gives no usable cross product. If
    // pts[2] lies opposite pts[0], the chord to pts[1] is tried instead.
    for (const vnvec::DVec3& q : {pts[2], pts[1]}) {
        const vnvec::DVec3 e = q - pts[0];
        const vnvec::DVec3 n = cross(r, e);
        // Here tol bounds the squared sine between radius and chord, so 1e-6 corresponds to a sine
        // of 1e-3.
        if (!(e.norm2() * tol * d > n.norm2())) {
            normal = n / n.norm();
            return true;
        }
        normal = n;
    }
    // By now center and normal have been written, so callers must go by the return value.
    return false;
}

std::shared_ptr<TolvexCurve3> GeomCurve3::calcArcLengthApproxCurve(double t0, double t1, int n, double relTol,
                                                                double len, double& absTol) const
{
    return vngeom::spline_detail::calcArcLengthApproxCurve(*this, t0, t1, n, relTol, len, absTol, "geomcurve3");
}

std::shared_ptr<TolvexCurve3> GeomCurve3::approxArcLengthSplineCurve(double t0, double t1, int n, double tol,
                                                                  bool flag) const
{
    return tolvexGeomUtil()->approxArcLengthSplineCurve(*this, t0, t1, n, tol, flag);
}

std::shared_ptr<GeomCurve3> GeomCurve3::approxSplineCurveKeep(double t0, double t1, int n, double tol) const
{
    return vngeom::spline_detail::approxSplineCurveKeep<3>(*this, t0, t1, n, tol, "geomcurve3", 458);
}
