#pragma once

#include "tqgeom/geomcurveutil.h"
#include "tqgeom/geommfd.h"
#include "tqutil/nlsqfunctor.h"
#include "vnvec/tqboolvector.h"

#include <memory>
#include <vector>

namespace vngeom {

// The side of the parameter rectangle [uLo, uHi] x [vLo, vHi] on which a parameter point lies
// when that side is collapsed to a point, counter-clockwise from the lower v side.
enum SingularVertexType {
    SingularNone = -1,
    SingularVMin = 0,
    SingularUMax = 1,
    SingularVMax = 2,
    SingularUMin = 3,
};

}  // namespace vngeom

// A surface in space: parameter dimension 2, space dimension 3.
//
// Projection as for the curves (GeomCurve3): independent points start from the grid, chain
// points from guesses around the previous result; points outside the distance limit get the
// parameters (NaN, NaN) and the distance +inf. "Internal_geometry_error" (source "geomsurf")
// when no start guess of a point gives a result.
class TQGEOM_API GeomSurf : public GeomMfd {
public:
    ~GeomSurf() override = 0;

    int getParDim() const override;
    int getSDim() const override;
    // The coordinates of getSampleCoord.
    void getCoordForSpannedDim(Array<double, 2>& coord) const override;

    // The point x at (u, v) and, up to order (0 to 2), the partial derivatives; outputs above
    // the order may be null.
    virtual void evalDeriv(int order, vnvec::DVec3* x, vnvec::DVec3* xu, vnvec::DVec3* xv, vnvec::DVec3* xuu,
                           vnvec::DVec3* xuv, vnvec::DVec3* xvv, double u, double v) const = 0;
    virtual void surfProjectImpl(ProjectionData<GeomSurf>& data, vnvec::DVec2* params, double* dists) const;
    // A NewtSurfProject of pt; the projection retargets a NewtSurfProject for further points and
    // asks again for a functor of another kind.
    virtual std::shared_ptr<NLSQFunctor> getPointProjectFunctor(const vnvec::DVec3& pt, double tol,
                                                                bool extended) const;
    virtual std::shared_ptr<std::vector<GridPoint>> getGrid(bool extended) const;
    // Appends getResPoints(0) x getResPoints(1) samples, v varying fastest; extended: over three
    // times the box with max(3 n - 2, 4) samples per direction.
    virtual void calculateGrid(std::vector<GridPoint>& grid, bool extended) const;
    // The boundary curves at both ends of direction dir (0 or 1) coincide within tol: compared
    // at the middle of the other direction; a periodic direction is closed, an unbounded one
    // not. "Internal_geometry_error" for any other dir.
    virtual bool isClosed(int dir, double tol) const;

    void surfProjectMany(int n, const vnvec::DVec3* pts, vnvec::DVec2* params, double* dists, double tol,
                         double farDist, bool boundedOnly, bool extended) const;
    // surfProjectMany of the one point p.
    void surfProjectOne(const vnvec::DVec3& p, vnvec::DVec2& param, double& dist, double tol, double farDist,
                        bool boundedOnly, bool extended) const
    {
        surfProjectMany(1, &p, &param, &dist, tol, farDist, boundedOnly, extended);
    }
    // farDist +inf and direction 0 for the callers; a NaN u in startParam starts from the grid.
    void surfChainProject(int n, const vnvec::DVec3* pts, vnvec::DVec2* params, double* dists,
                          const vnvec::DVec2& startParam, double tol, double farDist, int direction) const;
    // Projects the points whose mask bit is set (count of them).
    void surfProjectAux(ProjectionData<GeomSurf>& data, vnvec::DVec2* params, double* dists, int count,
                        const vnvec::TqBoolVector& mask) const;
    // The start (u, v) of guess number guess of chain point m: on circles growing with the guess
    // around the previous result, shifted up where they would cross a lower bound; outside a
    // chain the lower corner of the request box.
    void newtStartGuess(int m, int guess, const ProjectionData<GeomSurf>& data, int count, const vnvec::DVec2* params,
                        double& u, double& v) const;
    void sortGrid(const vnvec::DVec3& pt, const std::vector<GridPoint>& grid, std::vector<GridPoint>& out,
                  int maxCount) const;
    bool pointOverlap(int n, const vnvec::DVec3* pts, double linTol, double tol, int maxOff, double& maxDev) const;
    double surfEuclideanDistSquare(const vnvec::DVec2& a, const vnvec::DVec2& b) const;

    // The parameter point lies on a collapsed side (singularEdge with tol).
    bool isSingular(const vnvec::DVec2& par, double tol) const;
    // The sides of each point with parameter tolerances 0.01 getParTol(tol).
    void singularEdge(const std::vector<vnvec::DVec2>& par, double tol,
                      std::vector<vngeom::SingularVertexType>& types) const;
    // The same with parameter tolerances relParTol times the extent of the points per direction
    // (1 where it is 0 or infinite).
    void singularEdge(const std::vector<vnvec::DVec2>& par, double tol, double relParTol,
                      std::vector<vngeom::SingularVertexType>& types) const;
    // A point within the parameter tolerance of a side gets that side when both of its ends lie
    // strictly within tol of its middle; the v side first. Nothing is singular unless the
    // parameter box is the domain, nor on the sides of an unbounded direction.
    void singularEdgeAux(int count, const vnvec::DVec2* par, double tol, double parTolU, double parTolV,
                         std::vector<vngeom::SingularVertexType>& types) const;

    // Four samples in the inner 80 % of each parameter interval ([0, 1] when a bound is infinite),
    // the four u values drawn first: coords 3 x 4, params 2 x 4. They continue the random sequence
    // from the current seed, which stays as it was, so repeated calls give the same samples.
    void getSampleCoord(Array<double, 2>& coords, Array<double, 2>& params) const;
};
