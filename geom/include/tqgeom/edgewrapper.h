#pragma once

#include "tqgeom/tqgeom_export.h"
#include "tqutil/vnvec.h"

#include <memory>

class EdgePolygon;
class GeomCurve2;

// Point projection onto one 2D edge, over its exact curve or over its polygon; the wrapper keeps
// the curve or polygon alive.
class TQGEOM_API EdgeWrapper {
public:
    virtual ~EdgeWrapper() = 0;
    // One parameter and one distance per point.
    virtual void edgeProject(int n, const vnvec::DVec2* pts, double* par, double* dist, double tol) const = 0;
    // Points that follow each other along the edge, the first searched near start.
    virtual void edgeChainProject(int n, const vnvec::DVec2* pts, double start, double* par, double* dist,
                                  double tol) const = 0;
    // True over a curve, false over a polygon.
    virtual bool isCurve() const = 0;
};

// Over the polygon: arc-length parameters; a chain is projected point by point (start unused).
class TQGEOM_API EdgeWrapperPoly : public EdgeWrapper {
public:
    explicit EdgeWrapperPoly(const std::shared_ptr<EdgePolygon>& poly);
    ~EdgeWrapperPoly() override;

    void edgeProject(int n, const vnvec::DVec2* pts, double* par, double* dist, double tol) const override;
    void edgeChainProject(int n, const vnvec::DVec2* pts, double start, double* par, double* dist,
                          double tol) const override;
    bool isCurve() const override { return false; }

private:
    std::shared_ptr<EdgePolygon> poly_;
};

// Over the curve: the curve's parameters, no distance limit. The sense (+1 or -1) is the edge's
// curve sense, kept but not used by the projections.
class TQGEOM_API EdgeWrapperCurve : public EdgeWrapper {
public:
    EdgeWrapperCurve(const std::shared_ptr<GeomCurve2>& curve, int sense);
    ~EdgeWrapperCurve() override;

    void edgeProject(int n, const vnvec::DVec2* pts, double* par, double* dist, double tol) const override;
    void edgeChainProject(int n, const vnvec::DVec2* pts, double start, double* par, double* dist,
                          double tol) const override;
    bool isCurve() const override { return true; }
    int getSense() const { return sense_; }

private:
    std::shared_ptr<GeomCurve2> curve_;
    int sense_;
};
