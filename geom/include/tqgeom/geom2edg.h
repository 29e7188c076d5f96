#pragma once

#include "tqgeom/tqgeom_export.h"
#include "tqutil/vnvec.h"

#include <memory>

class EdgePolygon;
class GeomCurve2;

// The edge record of real 2D geometry, implemented by the geometry kernel. The edge runs over
// [getStartParam, getEndParam] of its curve, along it (sense +1) or against it (-1).
class TQGEOM_API Geom2Edg {
public:
    virtual ~Geom2Edg() = 0;
    virtual int getStartVtxIndex() const = 0;
    virtual int getEndVtxIndex() const = 0;
    // The regions on the up and on the down side.
    virtual int getUpDom() const = 0;
    virtual int getDownDom() const = 0;
    virtual const std::shared_ptr<GeomCurve2>& getCurve() const = 0;
    virtual double getStartParam() const = 0;
    virtual double getEndParam() const = 0;
    // The alternative parameter interval.
    virtual double getAltStartParam() const = 0;
    virtual double getAltEndParam() const = 0;
    virtual int getSense() const = 0;
    // The curve, owned by the record.
    virtual const GeomCurve2* getRawCurve() const = 0;
    // The relative geometric tolerance.
    virtual double getRelTol() const = 0;
    // The cached polygon; empty until computePolygon built it.
    virtual std::shared_ptr<EdgePolygon>& getPolygon() const = 0;
    // The region of an edge lying isolated in one, else 0.
    virtual int getIsolDom() const = 0;
    // Builds and keeps the polygon (resolution tolerance resTol, geometric scale scale).
    virtual void computePolygon(bool flag, double resTol, double scale) const = 0;
    // The number of resolution points a mesher should use.
    virtual int getNumMeshResPoints() const = 0;
    // The point and the derivatives up to order nDeriv at t; outputs above the order may be null.
    virtual void eval(double t, int nDeriv, vnvec::DVec2* x, vnvec::DVec2* dx, vnvec::DVec2* d2x,
                      vnvec::DVec2* d3x) const = 0;
    // Parameters and distances of n independent points.
    virtual void project(int n, const vnvec::DVec2* pts, double* par, double* dist, double tol) const = 0;
    // Parameters and distances of n points following each other, the first searched near start.
    virtual void chainProject(int n, const vnvec::DVec2* pts, double start, double* par, double* dist,
                              double tol) const = 0;
    // Reverses the edge: ends, sides and parameter interval swapped.
    virtual void swapOrient() = 0;
};
