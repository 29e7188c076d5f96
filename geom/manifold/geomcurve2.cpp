/*
 * Supplies the general behaviour of a curve in the plane. Projection, grids, closedness, overlap
 * and sampling are forwarded to templates that also serve space curves, here with dimension 2.
 * Spline approximations go to shared helpers in the same way. The circle test has logic of its
 * own: it lifts samples into space, reuses the 3D point test and then works out the turning
 * direction.
 */
#include "tqgeom/geomcurve2.h"

#include "curveprojection.h"
#include "samples.h"
#include "splineapprox.h"
#include "tqgeom/geomcurve3.h"
#include "tqgeom/tolvexcurve2.h"

#include <algorithm>
#include <utility>

namespace cd = vngeom::curve_detail;

GeomCurve2::~GeomCurve2() = default;

// One parameter and two coordinates are what the base class reads to choose its sampling layout
// and its 2D normal formula.
int GeomCurve2::getParDim() const { return 1; }

int GeomCurve2::getSDim() const { return 2; }

void GeomCurve2::getCoordForSpannedDim(Array<double, 2>& coord) const
{
    // The parameters of the samples are required by the call and then dropped.
    Array<double, 2> par;
    getSampleCoord(coord, par);
}

void GeomCurve2::curveProjectImpl(ProjectionData<GeomCurve2>& data, double* params, double* dists) const
{
    cd::curveProjectImpl(*this, data, params, dists);
}

std::shared_ptr<NewtCurve2Project> GeomCurve2::getPointProjectFunctor(const vnvec::DVec2& pt, double tol, bool) const
{
    return std::make_shared<NewtCurve2Project>(*this, pt, tol);
}

std::shared_ptr<std::vector<GridPoint>> GeomCurve2::getGrid(bool extended) const
{
    // A new grid is built on each call and owned by the caller; nothing is cached here.
    auto grid = std::make_shared<std::vector<GridPoint>>();
    calculateGrid(*grid, extended);
    return grid;
}

void GeomCurve2::calculateGrid(std::vector<GridPoint>& grid, bool extended) const
{
    cd::calculateGrid<2>(*this, grid, extended);
}

bool GeomCurve2::isClosed(double tol) const { return cd::isClosed<2>(*this, tol); }

void GeomCurve2::curveProjectMany(int n, const vnvec::DVec2* pts, double* params, double* dists, double tol,
                                  double farDist, bool boundedOnly, bool extended) const
{
    cd::projectMany(*this, n, pts, params, dists, tol, farDist, boundedOnly, extended);
}

void GeomCurve2::curveChainProject(int n, const vnvec::DVec2* pts, double* params, double* dists, double startParam,
                                   double tol, double farDist, int direction) const
{
    cd::chainProject(*this, n, pts, params, dists, startParam, tol, farDist, direction);
}

void GeomCurve2::curveProjectAux(ProjectionData<GeomCurve2>& data, double* params, double* dists, int count,
                                 const vnvec::TqBoolVector& mask) const
{
    cd::projectFlagged(*this, data, params, dists, count, mask);
}

void GeomCurve2::sortGrid(const vnvec::DVec2& pt, const std::vector<GridPoint>& grid, std::vector<GridPoint>& out,
                          int maxCount) const
{
    cd::sortGrid<2>(*this, pt, grid, out, maxCount);
}

void GeomCurve2::newtStartGuess(int m, int guess, const ProjectionData<GeomCurve2>& data, int count,
                                const double* params, double& out) const
{
    cd::newtStartGuess(m, guess, data, count, params, out);
}

double GeomCurve2::curveEuclideanDistSquare(double t0, double t1) const
{
    return cd::curveEuclideanDistSquare<2>(*this, t0, t1);
}

bool GeomCurve2::pointOverlap(int n, const vnvec::DVec2* pts, double linTol, double tol, int maxOff,
                              double& maxDev) const
{
    return cd::pointOverlap<2>(*this, n, pts, linTol, tol, maxOff, maxDev);
}

void GeomCurve2::getSampleCoord(Array<double, 2>& coord, Array<double, 2>& par) const
{
    vngeom::manifold_detail::curveSamples<2>(*this, coord, par);
}

int GeomCurve2::getSpannedDimension(double tol) const
{
    // A local array is needed because the rank test overwrites the coordinates it is given.
    Array<double, 2> coord;
    getCoordForSpannedDim(coord);
    return getSpannedDimensionFromPoints(coord, tol);
}

// Returns null when the samples do not span a plane or do not share a circle, and dir is then left
// unchanged. The same tol serves both tests.
std::shared_ptr<CircularEdgeData> GeomCurve2::getCircularData(vngeom::Direction& dir, double tol) const
{
    if (getSpannedDimension(tol) != 2) return {};
    Array<double, 2> coord, par;
    getSampleCoord(coord, par);
    std::vector<vnvec::DVec3> pts;
    // Three points off a line always lie on some circle, so the fourth is what makes the test
    // meaningful. The zero third coordinate lets the 3D routine be reused.
    for (int j = 0; j < 4; ++j) pts.emplace_back(coord(0, j), coord(1, j), 0.0);
    std::shared_ptr<CircularEdgeData> circle = GeomCurve3::isCircularPoints(pts, tol);
    if (!circle) return circle;
    // Sorting by parameter puts the points in the order the curve runs through them, whatever
    // order the sampler used. The index is carried along to find the point again.
    std::vector<std::pair<double, int>> order;
    for (int j = 0; j < 4; ++j) order.emplace_back(par(0, j), j);
    std::sort(order.begin(), order.end());
    const vnvec::DVec3& b = pts[order[1].second];
    // Both vectors start at the second point: u leads back to the first and w on to the third.
    vnvec::DVec3 u = pts[order[0].second] - b;
    vnvec::DVec3 w = pts[order[2].second] - b;
    u /= u.norm();
    w /= w.norm();
    // A positive cross product of w and u means a counterclockwise turn. For (1,0), (0,1), (-1,0),
    // u points along (1,-1) and w along (-1,-1); before scaling the value is 1 + 1 = 2, so the
    // result is DirAlong. Scaling to unit length does not change the sign.
    dir = w.x() * u.y() - w.y() * u.x() > 0 ? vngeom::DirAlong : vngeom::DirAgainst;
    return circle;
}

std::shared_ptr<TolvexCurve2> GeomCurve2::calcArcLengthApproxCurve(double t0, double t1, int n, double relTol,
                                                                double len, double& absTol) const
{
    return vngeom::spline_detail::calcArcLengthApproxCurve(*this, t0, t1, n, relTol, len, absTol, "geomcurve2");
}

std::shared_ptr<TolvexCurve2> GeomCurve2::approxArcLengthSplineCurve(double t0, double t1, int n, double tol,
                                                                  bool flag) const
{
    // This fit is done by the geometry utility object, not by the spline_detail helpers used by
    // its two neighbours.
    return tolvexGeomUtil()->approxArcLengthSplineCurve(*this, t0, t1, n, tol, flag);
}

std::shared_ptr<GeomCurve2> GeomCurve2::approxSplineCurveKeep(double t0, double t1, int n, double tol) const
{
    return vngeom::spline_detail::approxSplineCurveKeep<2>(*this, t0, t1, n, tol, "geomcurve2", 450);
}
