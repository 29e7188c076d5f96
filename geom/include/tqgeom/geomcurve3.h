#pragma once

#include "tqgeom/geomcurveutil.h"
#include "tqgeom/geommfd.h"
#include "tqgeom/newtproject.h"
#include "vnvec/tqboolvector.h"

#include <memory>
#include <vector>

class TolvexCurve3;

// A circle found on sample points.
struct CircularEdgeData {
    vnvec::DVec3 center;
    double radius = 0;
};

// A curve in space: parameter dimension 1, space dimension 3; projection as for GeomCurve2.
class TQGEOM_API GeomCurve3 : public GeomMfd {
public:
    ~GeomCurve3() override = 0;

    int getParDim() const override;
    int getSDim() const override;
    // The coordinates of getSampleCoord.
    void getCoordForSpannedDim(Array<double, 2>& coord) const override;

    // The point x at t and, up to order (0 to 3), the derivatives dx, ddx, dddx; three doubles
    // each, outputs above the order may be null.
    virtual void evalDeriv(int order, double* x, double* dx, double* ddx, double* dddx, double t) const = 0;
    virtual void curveProjectImpl(ProjectionData<GeomCurve3>& data, double* params, double* dists) const;
    virtual std::shared_ptr<NewtCurve3Project> getPointProjectFunctor(const vnvec::DVec3& pt, double tol,
                                                                      bool extended) const;
    virtual std::shared_ptr<std::vector<GridPoint>> getGrid(bool extended) const;
    virtual void calculateGrid(std::vector<GridPoint>& grid, bool extended) const;
    virtual bool isClosed(double tol) const;

    void curveProjectMany(int n, const vnvec::DVec3* pts, double* params, double* dists, double tol, double farDist,
                          bool boundedOnly, bool extended) const;
    void curveChainProject(int n, const vnvec::DVec3* pts, double* params, double* dists, double startParam,
                           double tol, double farDist, int direction) const;
    void curveProjectAux(ProjectionData<GeomCurve3>& data, double* params, double* dists, int count,
                         const vnvec::TqBoolVector& mask) const;
    void sortGrid(const vnvec::DVec3& pt, const std::vector<GridPoint>& grid, std::vector<GridPoint>& out,
                  int maxCount) const;
    void newtStartGuess(int m, int guess, const ProjectionData<GeomCurve3>& data, int count, const double* params,
                        double& out) const;
    double curveEuclideanDistSquare(double t0, double t1) const;
    bool pointOverlap(int n, const vnvec::DVec3* pts, double linTol, double tol, int maxOff, double& maxDev) const;

    // Four samples as for GeomCurve2: coord 3 x 4, par 1 x 4.
    void getSampleCoord(Array<double, 2>& coord, Array<double, 2>& par) const;
    // The dimension (0 to 3) spanned by the samples.
    int getSpannedDimension(double tol) const;
    // The circle through the samples of a planar curve; empty when there is none.
    std::shared_ptr<CircularEdgeData> getCircularData(double tol) const;
    // The unnormalised normal of the plane through the points at t0, (t0 + t1) / 2 and t1 (the
    // middle one moved once when they are nearly collinear); false, n unchanged, when they stay so.
    bool getNormal(vnvec::DVec3& n, double t0, double t1, double tol) const;
    // The spline approximations of GeomCurve2 in space.
    std::shared_ptr<TolvexCurve3> calcArcLengthApproxCurve(double t0, double t1, int n, double relTol, double len,
                                                           double& absTol) const;
    std::shared_ptr<TolvexCurve3> approxArcLengthSplineCurve(double t0, double t1, int n, double tol,
                                                             bool flag) const;
    std::shared_ptr<GeomCurve3> approxSplineCurveKeep(double t0, double t1, int n, double tol) const;

    // The circle through at least three points: the mean of the centres of consecutive triples
    // when they agree within tol times the largest distance of a point from the origin; empty
    // otherwise.
    static std::shared_ptr<CircularEdgeData> isCircularPoints(const std::vector<vnvec::DVec3>& pts, double tol);
    // The circumcentre of three points in their plane.
    static void getCircleCenter(const vnvec::DVec3& p1, const vnvec::DVec3& p2, const vnvec::DVec3& p3,
                                vnvec::DVec3& center);
    // Centre and unit normal of the circle through exactly three points; false when the list does
    // not hold three (outputs unchanged), the points are collinear (outputs unchanged) or nearly
    // so (normal unnormalised).
    static bool getCircle(const std::vector<vnvec::DVec3>& pts, vnvec::DVec3& center, vnvec::DVec3& normal,
                          double tol);
};
