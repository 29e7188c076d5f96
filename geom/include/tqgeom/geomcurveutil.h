#pragma once

#include "tqgeom/geomutil.h"
#include "tqgeom/newtproject.h"
#include "tqutil/exception.h"
#include "tqutil/nlsqfunctor.h"
#include "tqutil/vnvec.h"

#include <cmath>
#include <limits>
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <vector>

class GeomCurve2;
class GeomCurve3;
class GeomSurf;

// One sample of a projection grid: coordinates (zero beyond the space dimension) and
// parameters (v = 0 for curves).
struct GridPoint {
    double coord[3] = {0, 0, 0};
    vnvec::DVec2 param;
};

// The point type X and parameter type P of the projection onto a manifold T.
template <typename T>
struct ProjectionTypes;
template <>
struct ProjectionTypes<GeomCurve2> {
    using Point = vnvec::DVec2;
    using Param = double;
};
template <>
struct ProjectionTypes<GeomCurve3> {
    using Point = vnvec::DVec3;
    using Param = double;
};
template <>
struct ProjectionTypes<GeomSurf> {
    using Point = vnvec::DVec3;
    using Param = vnvec::DVec2;
};

// The request of one projection call.
template <typename T>
struct ProjectionData {
    using Point = typename ProjectionTypes<T>::Point;
    using Param = typename ProjectionTypes<T>::Param;

    const Point* points = nullptr;
    int numPoints = 0;
    // Read in start mode 1 only; a chain reads only the first.
    const Param* startParams = nullptr;
    // Functor tolerance, acceptance distance and widening of the domain test.
    double tol = 0;
    // 0: start from the normal grid; 1: from startParams; 2: from the extended grid.
    int startMode = 0;
    // From the second point on, start parameters are predicted from earlier results.
    bool chain = false;
    bool singleGuess = false;
    // A stalled iteration farther than twice this gives up; +inf never.
    double farDist = std::numeric_limits<double>::infinity();
    // False: an unbounded iteration runs before the bounded one.
    bool boundedOnly = false;
    Param parMin{};
    Param parMax{};
    // +1: parameters increase along a chain; -1: decrease; 0: no order.
    int direction = 0;
};

namespace vngeom::curve_detail {

// Component d of a curve parameter (d = 0) or of a surface parameter pair.
inline double parComponent(double p, int) { return p; }
inline double parComponent(const vnvec::DVec2& p, int d) { return p[d]; }
inline void setParComponent(double& p, int, double value) { p = value; }
inline void setParComponent(vnvec::DVec2& p, int d, double value) { p[d] = value; }
// The number of parameters in Param.
template <typename Param>
inline constexpr int PAR_DIM = std::is_same_v<Param, double> ? 1 : 2;

// functor->iterate(lo, hi, residualScale, maxIter, x, resNorm), with the operations of a
// functor of exactly the class Functor called directly.
template <typename Functor>
void iterateFunctor(Functor& functor, const NLSQFunctor::Vec& lo, const NLSQFunctor::Vec& hi, double residualScale,
                    int maxIter, NLSQFunctor::Vec& x, double& resNorm)
{
    if constexpr (!std::is_same_v<Functor, NLSQFunctor>) {
        if (typeid(functor) == typeid(Functor)) {
            DirectCalls<Functor> direct{functor};
            functor.iterateAs(direct, lo, hi, residualScale, maxIter, x, resNorm);
            return;
        }
    }
    functor.iterate(lo, hi, residualScale, maxIter, x, resNorm);
}

// The functor of the point pt: the first one made, later ones retargeted; a surface functor of
// another kind than NewtSurfProject is made afresh for each point.
template <typename Mfd, typename Functor, typename Point>
void targetFunctor(const Mfd& mfd, std::shared_ptr<Functor>& functor, const Point& pt, double tol, bool extended)
{
    if constexpr (std::is_same_v<Functor, NLSQFunctor>) {
        if (auto* reusable = dynamic_cast<NewtSurfProject*>(functor.get()))
            reusable->point = pt;
        else
            functor = mfd.getPointProjectFunctor(pt, tol, extended);
    } else if (functor) {
        functor->point = pt;
    } else {
        functor = mfd.getPointProjectFunctor(pt, tol, extended);
    }
}

// The projection of every point of data onto a curve or a surface: from each start parameter a
// Newton iteration (first unbounded unless boundedOnly, then within the request bounds) until
// one ends within tol (and, on a curve chain, keeps its direction), else the closest result.
// params and dists receive one value per point. "Internal_geometry_error" from source and line
// when a point gets no result.
template <typename Mfd>
void projectImpl(const Mfd& mfd, ProjectionData<Mfd>& data, typename ProjectionData<Mfd>::Param* params,
                 double* dists, const char* source, int line)
{
    using Vec = NLSQFunctor::Vec;
    using Param = typename ProjectionData<Mfd>::Param;
    constexpr int P = PAR_DIM<Param>;
    constexpr bool SURF = P == 2;
    constexpr double INF = std::numeric_limits<double>::infinity();
    if (data.numPoints == 0) return;
    Vec freeLo(P), freeHi(P), lo(P), hi(P);
    for (int d = 0; d < P; ++d) {
        freeLo[d] = -INF;
        freeHi[d] = INF;
        lo[d] = parComponent(data.parMin, d);
        hi[d] = parComponent(data.parMax, d);
    }
    const bool fromGrid = data.startMode != 1;
    std::shared_ptr<std::vector<GridPoint>> grid;
    if (fromGrid) grid = mfd.getGrid(data.startMode == 2);
    const int predictedGuesses = SURF ? mfd.getResPoints(0) + mfd.getResPoints(1) : mfd.getResPoints(0);
    int count = data.singleGuess      ? 1
                : data.startMode == 0 ? mfd.getMaxNumberOfStartGuesses(false)
                : data.startMode == 2 ? mfd.getMaxNumberOfStartGuesses(true)
                                      : predictedGuesses;
    std::vector<GridPoint> candidates;
    decltype(mfd.getPointProjectFunctor(data.points[0], data.tol, false)) functor;
    auto toParam = [](const Vec& x) {
        Param p{};
        for (int d = 0; d < P; ++d) setParComponent(p, d, x[d]);
        return p;
    };
    for (int m = 0; m < data.numPoints; ++m) {
        const bool firstOfRun = m == 0 || !data.chain;
        if (fromGrid && firstOfRun) mfd.sortGrid(data.points[m], *grid, candidates, count);
        targetFunctor(mfd, functor, data.points[m], data.tol, data.startMode == 2);
        if (count < 1) throw vnbase::Exception(source, line, "Internal_geometry_error");
        // A curve chain keeps running the way it ran; a surface chain may turn.
        auto keepsDirection = [&](const Vec& x) {
            if constexpr (SURF) return true;
            else return !data.chain || m < 2 || (x[0] - params[m - 1]) * (params[m - 1] - params[m - 2]) > 0;
        };
        double best = INF;
        Vec result(P);
        bool found = false;
        bool accepted = false;
        for (int g = 0; g < count && !accepted; ++g) {
            Vec x(P);
            if (fromGrid && firstOfRun) {
                if (g >= static_cast<int>(candidates.size())) break;
                for (int d = 0; d < P; ++d) x[d] = candidates[g].param[d];
            } else if (!fromGrid && firstOfRun && g == 0) {
                for (int d = 0; d < P; ++d) x[d] = parComponent(data.startParams[m], d);
            } else if constexpr (SURF) {
                mfd.newtStartGuess(m, g, data, count, params, x[0], x[1]);
            } else {
                mfd.newtStartGuess(m, g, data, count, params, x[0]);
            }
            if (!mfd.isParBoxDomain() && !mfd.singlePointInside(vnvec::DVec2(x[0], SURF ? x[P - 1] : 0), data.tol))
                continue;
            if (!data.boundedOnly) {
                Vec x1 = x;
                double r1 = -1;
                try {
                    iterateFunctor(*functor, freeLo, freeHi, data.farDist, 10, x1, r1);
                } catch (const vnbase::Exception&) {
                    r1 = INF;
                }
                if (r1 < best) {
                    best = r1;
                    result = x1;
                    found = true;
                    if (r1 < data.tol && keepsDirection(result)) {
                        accepted = true;
                        break;
                    }
                }
            }
            Vec x2 = x;
            double r2 = -1;
            iterateFunctor(*functor, lo, hi, data.farDist, 10, x2, r2);
            if (r2 < best) {
                best = r2;
                result = x2;
                found = true;
                accepted = r2 < data.tol && keepsDirection(result);
            }
        }
        if (!found) throw vnbase::Exception(source, line, "Internal_geometry_error");
        if (m == 0 && data.chain && fromGrid) count = predictedGuesses;
        params[m] = toParam(result);
        dists[m] = best;
        for (int d = 0; d < P; ++d) {
            if (data.direction == 1) lo[d] = result[d];
            if (data.direction == -1) hi[d] = result[d];
        }
    }
    for (int d = 0; d < P; ++d) {
        if (!mfd.isPeriodic(d) || !std::isfinite(mfd.getParMin(d))) continue;
        const double p = mfd.getPeriod(d);
        const double s = (mfd.getParMin(d) + mfd.getParMax(d) - p) / 2;
        for (int m = 0; m < data.numPoints; ++m)
            setParComponent(params[m], d, vngeom::getInPeriod(parComponent(params[m], d), p, s));
    }
}

// The projection onto a curve, as projectImpl.
template <typename Curve>
void curveProjectImpl(const Curve& curve, ProjectionData<Curve>& data, double* params, double* dists)
{
    projectImpl(curve, data, params, dists, "geomcurveutil", 184);
}

}  // namespace vngeom::curve_detail
