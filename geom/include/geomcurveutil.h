#pragma once

#include "exception.h"
#include "geomutil.h"
#include "nlsqfunctor.h"
#include "vnvec.h"

#include <cmath>
#include <limits>
#include <memory>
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

// The projection of every point of data onto a curve: from each start parameter a Newton
// iteration (first unbounded unless boundedOnly, then within the request bounds) until one ends
// within tol (and, in a chain, keeps its direction), else the closest result. params and dists
// receive one value per point. "Internal_geometry_error" when a point gets no result.
template <typename Curve>
void curveProjectImpl(const Curve& curve, ProjectionData<Curve>& data, double* params, double* dists)
{
    using Vec = NLSQFunctor::Vec;
    constexpr double INF = std::numeric_limits<double>::infinity();
    if (data.numPoints == 0) return;
    Vec freeLo(1), freeHi(1), lo(1), hi(1);
    freeLo[0] = -INF;
    freeHi[0] = INF;
    lo[0] = data.parMin;
    hi[0] = data.parMax;
    const bool fromGrid = data.startMode != 1;
    std::shared_ptr<std::vector<GridPoint>> grid;
    if (fromGrid) grid = curve.getGrid(data.startMode == 2);
    int count = data.singleGuess      ? 1
                : data.startMode == 0 ? curve.getMaxNumberOfStartGuesses(false)
                : data.startMode == 2 ? curve.getMaxNumberOfStartGuesses(true)
                                      : curve.getResPoints(0);
    std::vector<GridPoint> candidates;
    decltype(curve.getPointProjectFunctor(data.points[0], data.tol, false)) functor;
    for (int m = 0; m < data.numPoints; ++m) {
        const bool firstOfRun = m == 0 || !data.chain;
        if (fromGrid && firstOfRun) curve.sortGrid(data.points[m], *grid, candidates, count);
        if (!functor)
            functor = curve.getPointProjectFunctor(data.points[m], data.tol, data.startMode == 2);
        else
            functor->point = data.points[m];
        if (count < 1) throw vnbase::Exception("geomcurveutil", 184, "Internal_geometry_error");
        // The chain keeps running the way it ran.
        auto keepsDirection = [&](double t) {
            return !data.chain || m < 2 || (t - params[m - 1]) * (params[m - 1] - params[m - 2]) > 0;
        };
        double best = INF;
        double result = 0;
        bool found = false;
        bool accepted = false;
        for (int g = 0; g < count && !accepted; ++g) {
            double x;
            if (fromGrid && firstOfRun) {
                if (g >= static_cast<int>(candidates.size())) break;
                x = candidates[g].param[0];
            } else if (!fromGrid && firstOfRun && g == 0) {
                x = data.startParams[m];
            } else {
                curve.newtStartGuess(m, g, data, count, params, x);
            }
            if (!curve.isParBoxDomain() && !curve.singlePointInside(vnvec::DVec2(x, 0), data.tol)) continue;
            if (!data.boundedOnly) {
                Vec x1(1);
                x1[0] = x;
                double r1 = -1;
                try {
                    functor->iterate(freeLo, freeHi, data.farDist, 10, x1, r1);
                } catch (const vnbase::Exception&) {
                    r1 = INF;
                }
                if (r1 < best) {
                    best = r1;
                    result = x1[0];
                    found = true;
                    if (r1 < data.tol && keepsDirection(result)) {
                        accepted = true;
                        break;
                    }
                }
            }
            Vec x2(1);
            x2[0] = x;
            double r2 = -1;
            functor->iterate(lo, hi, data.farDist, 10, x2, r2);
            if (r2 < best) {
                best = r2;
                result = x2[0];
                found = true;
                accepted = r2 < data.tol && keepsDirection(result);
            }
        }
        if (!found) throw vnbase::Exception("geomcurveutil", 184, "Internal_geometry_error");
        if (m == 0 && data.chain && fromGrid) count = curve.getResPoints(0);
        params[m] = result;
        dists[m] = best;
        if (data.direction == 1) lo[0] = result;
        if (data.direction == -1) hi[0] = result;
    }
    if (curve.isPeriodic(0) && std::isfinite(curve.getParMin(0))) {
        const double p = curve.getPeriod(0);
        const double s = (curve.getParMin(0) + curve.getParMax(0) - p) / 2;
        for (int m = 0; m < data.numPoints; ++m) params[m] = vngeom::getInPeriod(params[m], p, s);
    }
}

}  // namespace vngeom::curve_detail
