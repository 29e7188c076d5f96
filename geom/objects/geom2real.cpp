#include "tqgeom/geom2real.h"

#include "checkedcasts.h"
#include "tqarray/array.h"
#include "tqgeom/edgewrapper.h"
#include "tqgeom/geom2edg.h"
#include "tqgeom/geom2vtx.h"
#include "tqgeom/geomcurve2.h"

#include <limits>

namespace {

constexpr const char* geom2realSource = "geom2real";
constexpr const char* geom2realExpected = "Geom2Real object expected";
// The coordinate or parameter of an empty record.
constexpr double missing = std::numeric_limits<double>::quiet_NaN();

[[noreturn]] void assertionFailure(int line) { throw vnbase::Exception(geom2realSource, line, "TOLVEX_assertion_failure"); }

}  // namespace

Geom2Vtx::~Geom2Vtx() = default;

Geom2Edg::~Geom2Edg() = default;

Geom2Real::Geom2Real() = default;

Geom2Real::Geom2Real(int type) : Geom2(type, 1e-10) {}

Geom2Real::Geom2Real(int type, double gtol) : Geom2(type, gtol) {}

Geom2Real::~Geom2Real() = default;

std::shared_ptr<Geom2Edg> Geom2Real::checkedEdg(int edg) const
{
    if (edg < 0 || edg >= getNumEdg())
        throw vnbase::Exception(geom2realSource, __LINE__, "Edge_index_not_valid", "Edge", edg);
    return requiredEdg(edg);
}

std::shared_ptr<Geom2Edg> Geom2Real::requiredEdg(int edg) const
{
    auto record = getEdg(edg);
    if (!record)
        assertionFailure(__LINE__);
    return record;
}

bool Geom2Real::isEntityLinear(int dim, int idx) const
{
    if (dim != 1)
        return true;
    const auto record = getEdg(idx);
    return record && record->getCurve()->isLinear(gtol);
}

const std::shared_ptr<EdgePolygon>& Geom2Real::getEdgePolygon(int edg, bool flag) const
{
    const auto record = requiredEdg(edg);
    if (!record->getPolygon())
        record->computePolygon(flag, getResTol(), getGScale(FirstBox));
    return record->getPolygon();
}

void Geom2Real::computeEdgePolygons() const
{
    getGScale(FirstBox);
    Geom::computeEdgePolygons();
}

void Geom2Real::completeEdgePolygons() const
{
    buildEdgePolygons([this](int edg) {
        if (getEdg(edg))
            getEdgePolygon(edg, false);
    });
}

void Geom2Real::computeEdgePolygon(int edg) const
{
    if (const auto record = getEdg(edg))
        record->computePolygon(true, getResTol(), getGScale(FirstBox));
}

void Geom2Real::getVtxCoord(Array<double, 2>& c) const
{
    const int n = getNumVtx();
    c.resize(2, static_cast<std::size_t>(std::max(n, 0)));
    for (int v = 0; v < n; ++v) {
        const auto record = getVtx(v);
        for (int i = 0; i < 2; ++i)
            c(i, v) = record ? record->getCoord(i) : missing;
    }
}

void Geom2Real::getEdgParam(Array<double, 2>& p) const
{
    const int n = getNumEdg();
    p.resize(2, static_cast<std::size_t>(std::max(n, 0)));
    for (int e = 0; e < n; ++e) {
        const auto record = getEdg(e);
        p(0, e) = record ? record->getStartParam() : missing;
        p(1, e) = record ? record->getEndParam() : missing;
    }
}

void Geom2Real::getAltEdgParam(Array<double, 2>& par) const
{
    const int n = getNumEdg();
    par.resize(2, static_cast<std::size_t>(std::max(n, 0)));
    for (int e = 0; e < n; ++e) {
        const auto record = getEdg(e);
        if (!record)
            throw vnbase::Exception(geom2realSource, __LINE__, "Internal_geometry_error");
        par(0, e) = record->getAltStartParam();
        par(1, e) = record->getAltEndParam();
    }
}

int Geom2Real::getEdgCrvSense(int edg) const { return getBndMfdSense(edg); }

int Geom2Real::getBndMfdSense(int edg) const { return requiredEdg(edg)->getSense(); }

void Geom2Real::orientBnd(vnbase::Prop& out)
{
    orientBndAux(out);
    resetAdjCache();
}

void Geom2Real::getVertexCoord(int vtx, vnvec::DVec2& xy) const
{
    const auto record = getVtx(vtx);
    if (!record)
        assertionFailure(__LINE__);
    xy = vnvec::DVec2(record->getCoord(0), record->getCoord(1));
}

std::shared_ptr<GeomCurve2> Geom2Real::getEdgMfd(int edg) const { return requiredEdg(edg)->getCurve(); }

void Geom2Real::getEdgeCurve(int edg, std::shared_ptr<GeomCurve2>& curve, double& t0, double& t1) const
{
    const auto record = requiredEdg(edg);
    curve = record->getCurve();
    t0 = record->getStartParam();
    t1 = record->getEndParam();
}

std::shared_ptr<EdgeWrapper> Geom2Real::getEdgeWrapper(int edg) const
{
    return std::make_shared<EdgeWrapperCurve>(getEdgMfd(edg), getEdgCrvSense(edg));
}

std::shared_ptr<EdgeWrapper> Geom2Real::getEdgeWrapper(int edg, const std::shared_ptr<EdgePolygon>&) const
{
    return getEdgeWrapper(edg);
}

int Geom2Real::getEdgNumMeshResPoints(int edg) const { return requiredEdg(edg)->getNumMeshResPoints(); }

std::shared_ptr<CircularEdgeData> Geom2Real::getCircularData(int edg, vngeom::Direction& dir, double relTol) const
{
    auto circle = getEdgMfd(edg)->getCircularData(dir, relTol);
    if (getEdgCrvSense(edg) == -1)
        dir = dir == vngeom::DirAlong ? vngeom::DirAgainst : vngeom::DirAlong;
    return circle;
}

void Geom2Real::edgeEval(int edg, double t, int nDeriv, vnvec::DVec2* x, vnvec::DVec2* dx, vnvec::DVec2* d2x,
                         vnvec::DVec2* d3x) const
{
    const auto record = checkedEdg(edg);
    try {
        record->eval(t, nDeriv, x, dx, d2x, d3x);
    } catch (vnbase::Exception& failure) {
        failure.add(geom2realSource, __LINE__, "Failed_evaluate_derivative_edge", "Edge", edg);
        throw;
    }
}

void Geom2Real::edgeProject(int edg, int n, const vnvec::DVec2* pts, double* par, double* dist) const
{
    checkedEdg(edg)->project(n, pts, par, dist, gtol);
}

void Geom2Real::edgeChainProject(int edg, int n, const vnvec::DVec2* pts, double start, double* par,
                                 double* dist) const
{
    checkedEdg(edg)->chainProject(n, pts, start, par, dist, gtol);
}

void Geom2Real::swapEdgOrient(int edg) { requiredEdg(edg)->swapOrient(); }

void Geom2Real::partitionEdgeFromParamReal(int edge, const std::vector<double>& params, bool flag,
                                           std::vector<int>& newVertices, std::vector<int>& newEdges)
{
    partitionEdgeFromParam(edge, params, flag, newVertices, newEdges);
}

const Geom2Real& geom2real_cast(const Geom& geom)
{
    return checkedcasts::realCast<const Geom2Real>(geom, 2, geom2realSource, __LINE__, geom2realExpected);
}

Geom2Real& geom2real_cast(Geom& geom)
{
    return checkedcasts::realCast<Geom2Real>(geom, 2, geom2realSource, __LINE__, geom2realExpected);
}

std::shared_ptr<Geom2Real> geom2real_cast(const std::shared_ptr<Geom>& geom)
{
    return checkedcasts::realCast<Geom2Real>(geom, 2, geom2realSource, __LINE__, geom2realExpected);
}

std::shared_ptr<const Geom2Real> geom2real_const_ptr_cast(const std::shared_ptr<const Geom>& geom)
{
    return checkedcasts::realCast<const Geom2Real>(geom, 2, geom2realSource, __LINE__, geom2realExpected);
}

std::shared_ptr<Geom2Real> geom2real_cast(const std::shared_ptr<Geom2>& geom)
{
    return checkedcasts::nonVirtualCast<Geom2Real>(geom, geom2realSource, __LINE__, geom2realExpected);
}

std::shared_ptr<Geom2Real> geom2real_cast(const std::shared_ptr<GeomReal>& geom)
{
    return checkedcasts::mixinCast<Geom2Real>(geom, 2, geom2realSource, __LINE__, geom2realExpected);
}
