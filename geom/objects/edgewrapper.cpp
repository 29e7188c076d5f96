/*
 * Puts a polygon and a 2D curve behind the same two projection calls, each forwarded to the shared
 * object the wrapper holds.
 */
#include "tqgeom/edgewrapper.h"

#include "tqgeom/edgepolygon.h"
#include "tqgeom/geomcurve2.h"

#include <limits>

namespace {
constexpr double unlimited = std::numeric_limits<double>::infinity();
}

EdgeWrapper::~EdgeWrapper() = default;

EdgeWrapperPoly::EdgeWrapperPoly(const std::shared_ptr<EdgePolygon>& poly) : poly_(poly) {}

EdgeWrapperPoly::~EdgeWrapperPoly() = default;

void EdgeWrapperPoly::edgeProject(int n, const vnvec::DVec2* pts, double* par, double* dist, double tol) const
{
    poly_->edgeProject(n, pts, par, dist, tol);
}

// The start parameter is ignored for a polygon, so the result equals that of edgeProject for the
// same points.
void EdgeWrapperPoly::edgeChainProject(int n, const vnvec::DVec2* pts, double, double* par, double* dist,
                                       double tol) const
{
    edgeProject(n, pts, par, dist, tol);
}

EdgeWrapperCurve::EdgeWrapperCurve(const std::shared_ptr<GeomCurve2>& curve, int sense) : curve_(curve), sense_(sense)
{
}

EdgeWrapperCurve::~EdgeWrapperCurve() = default;

// The parameters are passed on as the curve returns them; sense_ is not applied here.
void EdgeWrapperCurve::edgeProject(int n, const vnvec::DVec2* pts, double* par, double* dist, double tol) const
{
    curve_->curveProjectMany(n, pts, par, dist, tol, unlimited, true, false);
}

void EdgeWrapperCurve::edgeChainProject(int n, const vnvec::DVec2* pts, double start, double* par, double* dist,
                                        double tol) const
{
    // The curve takes start after the two output arrays, unlike this method's own parameter order.
    curve_->curveChainProject(n, pts, par, dist, start, tol, unlimited, 0);
}
