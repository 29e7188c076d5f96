#pragma once

#include "tqgeom/domadj.h"
#include "tqgeom/geomcurveutil.h"
#include "tqgeom/geommfd.h"
#include "tqgeom/newtproject.h"
#include "vnvec/tqboolvector.h"

#include <memory>
#include <vector>

struct CircularEdgeData;
class TolvexCurve2;

// A curve in the plane: parameter dimension 1, space dimension 2. Projection results are a
// parameter and a distance per point; a point not projected (outside the distance limit or
// masked out) gets the parameter NaN and the distance +inf.
class TQGEOM_API GeomCurve2 : public GeomMfd {
public:
    ~GeomCurve2() override = 0;

    int getParDim() const override;
    int getSDim() const override;
    // The coordinates of getSampleCoord.
    void getCoordForSpannedDim(Array<double, 2>& coord) const override;

    // The point x at t and, up to order (0 to 3), the derivatives dx, ddx, dddx; two doubles
    // each, outputs above the order may be null.
    virtual void evalDeriv(int order, double* x, double* dx, double* ddx, double* dddx, double t) const = 0;
    // Every point of data; "Internal_geometry_error" when one gets no result.
    virtual void curveProjectImpl(ProjectionData<GeomCurve2>& data, double* params, double* dists) const;
    virtual std::shared_ptr<NewtCurve2Project> getPointProjectFunctor(const vnvec::DVec2& pt, double tol,
                                                                      bool extended) const;
    // A new grid of calculateGrid; nothing is cached.
    virtual std::shared_ptr<std::vector<GridPoint>> getGrid(bool extended) const;
    // Appends getResPoints(0) samples over the parameter interval, both ends included, or with
    // extended max(3 getResPoints(0) - 2, 4) over the interval widened by its length on both sides.
    virtual void calculateGrid(std::vector<GridPoint>& grid, bool extended) const;
    // Never when unbounded, always when periodic, else the end points strictly within tol.
    virtual bool isClosed(double tol) const;

    // Independent points; with a finite farDist the points farther than it from the coordinate box
    // are not projected.
    void curveProjectMany(int n, const vnvec::DVec2* pts, double* params, double* dists, double tol, double farDist,
                          bool boundedOnly, bool extended) const;
    // A chain from startParam (from the grid when NaN); direction 1 (-1) never lets the parameter
    // go back (forward).
    void curveChainProject(int n, const vnvec::DVec2* pts, double* params, double* dists, double startParam,
                           double tol, double farDist, int direction) const;
    // The points of data whose flag is set (count of them).
    void curveProjectAux(ProjectionData<GeomCurve2>& data, double* params, double* dists, int count,
                         const vnvec::TqBoolVector& mask) const;
    // The at most maxCount grid samples of the domain nearest to pt, nearest first.
    void sortGrid(const vnvec::DVec2& pt, const std::vector<GridPoint>& grid, std::vector<GridPoint>& out,
                  int maxCount) const;
    // The start parameter of guess number guess of chain point m.
    void newtStartGuess(int m, int guess, const ProjectionData<GeomCurve2>& data, int count, const double* params,
                        double& out) const;
    double curveEuclideanDistSquare(double t0, double t1) const;
    // Whether all but at most maxOff points lie within tol of the curve (by projection, or by rank
    // on a straight curve); maxDev is the largest deviation of the points on it.
    bool pointOverlap(int n, const vnvec::DVec2* pts, double linTol, double tol, int maxOff, double& maxDev) const;

    // Four samples in the inner 80 % of the parameter interval ([0, 1] when a bound is infinite):
    // coord 2 x 4, par 1 x 4. They continue the random sequence from the current seed, which stays
    // as it was, so repeated calls give the same samples.
    void getSampleCoord(Array<double, 2>& coord, Array<double, 2>& par) const;
    // The dimension (0 to 2) spanned by the samples.
    int getSpannedDimension(double tol) const;
    // The circle through the samples of a planar curve, with dir +1 when it runs counter-clockwise
    // with increasing parameter and -1 otherwise; empty (dir unchanged) when there is none.
    std::shared_ptr<CircularEdgeData> getCircularData(vngeom::Direction& dir, double tol) const;

    // The kernel's arc-length approximation of the piece from t0 to t1 with the tolerance absTol
    // = relTol times len, len cut down to the greatest side of the piece's coordinate box when
    // that is positive; the result receives relTol.
    std::shared_ptr<TolvexCurve2> calcArcLengthApproxCurve(double t0, double t1, int n, double relTol, double len,
                                                           double& absTol) const;
    // ITolvexGeomUtil::approxArcLengthSplineCurve of the installed utilities on this curve.
    std::shared_ptr<TolvexCurve2> approxArcLengthSplineCurve(double t0, double t1, int n, double tol,
                                                             bool flag) const;
    // A C1 cubic B-spline of the kernel over [min(t0, t1), max(t0, t1)] that keeps the
    // parametrisation: it passes through adaptive samples (at most 2000, from an initial step of
    // the interval over n) with their first derivatives, its midpoint error below tol.
    std::shared_ptr<GeomCurve2> approxSplineCurveKeep(double t0, double t1, int n, double tol) const;
};
