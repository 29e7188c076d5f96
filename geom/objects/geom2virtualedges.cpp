/*
 * Answers edge queries of a 2D virtual geometry in one of two ways: an edge flagged for arc length
 * is handled on its polygon, with parameters from 0 to the polygon length, and another edge is
 * passed on to its real edge. Ranges, evaluation, projection and wrappers branch on the same flag,
 * so a parameter obtained from one of them is valid in the others only as long as the flags stay
 * unchanged. Index checks come before the branch where the edge is evaluated, projected on or
 * wrapped. The curve and sense lookups test for a virtual edge instead.
 */
#include "tqgeom/geom2virtual.h"

#include "tqarray/array.h"
#include "tqgeom/box.h"
#include "tqgeom/edgepolygon.h"
#include "tqgeom/edgewrapper.h"
#include "tqgeom/geom2edg.h"
#include "tqgeom/geom2real.h"
#include "tqgeom/geomcurve2.h"
#include "tqgeom/virtualtopo.h"
#include "tqutil/exception.h"
#include "tqutil/nanutil.h"

namespace {

constexpr const char* geom2virtualEdgeSource = "geom2virtual";

// The record of real edge r, which the caller needs: "TOLVEX_assertion_failure" without one.
std::shared_ptr<Geom2Edg> realEdgeRecord(const Geom2Real& real, int r)
{
    // A negative index means that there is no real edge, so it is never used for the lookup; it
    // ends in the same exception as a missing record.
    auto record = r < 0 ? nullptr : real.getEdg(r);
    if (!record)
        throw vnbase::Exception(geom2virtualEdgeSource, __LINE__, "TOLVEX_assertion_failure");
    return record;
}

// Per edge (0, polygon length) for an arc-length edge, else its real edge's column of real
// (NaN for an edge without real edge).
void fillEdgeParams(const Geom2Virtual& geom, const Array<double, 2>& real, Array<double, 2>& out)
{
    const int n = geom.getNumEdg();
    out.resize(2, static_cast<std::size_t>(n));
    for (int e = 0; e < n; ++e) {
        if (geom.useArcLengthParameters(e)) {
            out(0, e) = 0;
            out(1, e) = geom.getEdgePolygon(e, false)->getArcLength();
            continue;
        }
        const int r = geom.getRealEdgIx(e);
        // The bound on the columns matters as much as the sign: real edge 7 in an array of 6
        // columns yields NaN for both ends. An arc-length edge of length 2.5 gets (0, 2.5).
        const bool known = r >= 0 && static_cast<std::size_t>(r) < real.dim(1);
        out(0, e) = known ? real(0, r) : vnGetNaN();
        out(1, e) = known ? real(1, r) : vnGetNaN();
    }
}

}  // namespace

void Geom2Virtual::checkEdgeIndex(int edge, const char* name) const
{
    if (edge < 0 || edge >= getNumEdg())
        throw vnbase::Exception(geom2virtualEdgeSource, __LINE__, "Edge_index_not_valid", name, edge);
}

// Turns the relative tolerance into a length: with gtol = 1e-6 and a scale of 100 the result is
// 1e-4.
double Geom2Virtual::projectionTol() const { return gtol * getGScale(FirstBox); }

// An index outside the flags gives false, so while the flags are still empty every edge uses the
// parameters of its real edge.
bool Geom2Virtual::useArcLengthParameters(int edge) const
{
    return edge >= 0 && static_cast<std::size_t>(edge) < arcLengthFlags.size() &&
           arcLengthFlags[static_cast<std::size_t>(edge)] != 0;
}

void Geom2Virtual::getEdgParam(Array<double, 2>& out) const
{
    Array<double, 2> real;
    realGeom->getEdgParam(real);
    fillEdgeParams(*this, real, out);
}

// Differs from getEdgParam only in the real columns; an arc-length edge has the same range in
// both.
void Geom2Virtual::getAltEdgParam(Array<double, 2>& par) const
{
    Array<double, 2> real;
    realGeom->getAltEdgParam(real);
    fillEdgeParams(*this, real, par);
}

// The index check stands outside the try block, so a bad index is reported without the extra
// context. A failure in the evaluation gains an entry with the edge number counted from 1 and is
// rethrown as the same exception.
void Geom2Virtual::edgeEval(int edge, double s, int nDeriv, vnvec::DVec2* x, vnvec::DVec2* xs, vnvec::DVec2* xss,
                            vnvec::DVec2* xsss) const
{
    checkEdgeIndex(edge, "Index");
    try {
        if (useArcLengthParameters(edge))
            getEdgePolygon(edge, false)->edgeChainEval(1, &s, nDeriv, x, xs, xss, xsss);
        else
            realEdgeRecord(*realGeom, getRealEdgIx(edge))->eval(s, nDeriv, x, xs, xss, xsss);
    } catch (vnbase::Exception& failure) {
        failure.add(geom2virtualEdgeSource, __LINE__, "Failed_evaluate_derivative_edge", "Edge", edge + 1);
        throw;
    }
}

void Geom2Virtual::edgeProject(int edge, int n, const vnvec::DVec2* pts, double* s, double* dist) const
{
    checkEdgeIndex(edge, "Index");
    if (useArcLengthParameters(edge))
        getEdgePolygon(edge, false)->edgeProject(n, pts, s, dist, projectionTol());
    else
        realEdgeRecord(*realGeom, getRealEdgIx(edge))->project(n, pts, s, dist, projectionTol());
}

// The start value s0 is handed on without conversion, so it has to be in the edge's own parameter:
// arc length for a flagged edge, the real edge's parameter otherwise.
void Geom2Virtual::edgeChainProject(int edge, int n, const vnvec::DVec2* pts, double s0, double* s,
                                    double* dist) const
{
    checkEdgeIndex(edge, "Edge");
    if (useArcLengthParameters(edge))
        getEdgePolygon(edge, false)->edgeChainProject(n, pts, s0, s, dist, projectionTol());
    else
        realEdgeRecord(*realGeom, getRealEdgIx(edge))->chainProject(n, pts, s0, s, dist, projectionTol());
}

std::shared_ptr<EdgeWrapper> Geom2Virtual::getEdgeWrapper(int edge) const
{
    checkEdgeIndex(edge, "Index");
    if (useArcLengthParameters(edge))
        return std::make_shared<EdgeWrapperPoly>(getEdgePolygon(edge, false));
    return realGeom->getEdgeWrapper(getRealEdgIx(edge));
}

// The given polygon is wrapped as it is, without a comparison with the cached one, and it is not
// used at all for an edge without the arc-length flag.
std::shared_ptr<EdgeWrapper> Geom2Virtual::getEdgeWrapper(int edge, const std::shared_ptr<EdgePolygon>& poly) const
{
    checkEdgeIndex(edge, "Index");
    if (useArcLengthParameters(edge))
        return std::make_shared<EdgeWrapperPoly>(poly);
    return realGeom->getEdgeWrapper(getRealEdgIx(edge));
}

// Tests isVirtual and not the arc-length flag, so a flagged edge that is not virtual still yields
// the curve of its real edge.
std::shared_ptr<GeomCurve2> Geom2Virtual::getEdgMfd(int edge) const
{
    if (isVirtual(1, edge))
        throw vnbase::Exception(geom2virtualEdgeSource, __LINE__, "Unsupported_operation_on_virtual_edge");
    return realGeom->getEdgMfd(getRealEdgIx(edge));
}

int Geom2Virtual::getEdgCrvSense(int edge) const
{
    if (isVirtual(1, edge))
        throw vnbase::Exception(geom2virtualEdgeSource, __LINE__, "Unsupported_operation_on_virtual_edge");
    return realGeom->getEdgCrvSense(getRealEdgIx(edge));
}

int Geom2Virtual::getBndMfdSense(int edge) const { return getEdgCrvSense(edge); }

void Geom2Virtual::getEdgeCurve(int edge, std::shared_ptr<GeomCurve2>& curve, double& t0, double& t1) const
{
    if (!useArcLengthParameters(edge)) {
        realGeom->getEdgeCurve(getRealEdgIx(edge), curve, t0, t1);
        return;
    }
    curve = getEdgePolygon(edge, false)->getSingleSplineApprox2();
    t0 = 0;
    // The upper end is read from the spline's own parameter box and not from the polygon length,
    // so that the range fits the curve that is returned.
    t1 = curve->getParBox()->getMaxCoord()[0];
}

std::shared_ptr<CircularEdgeData> Geom2Virtual::getCircularData(int edge, vngeom::Direction& dir, double relTol) const
{
    return getCircularDataVirtual(edge, dir, relTol);
}
