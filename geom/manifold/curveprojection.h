#pragma once

#include "box.h"
#include "geomcurveutil.h"
#include "nanutil.h"
#include "tqarray/numerics.h"
#include "vnvec/tqboolvector.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

// The projection and closedness bodies that the 2D and 3D curves share; D is the space dimension.
namespace vngeom::curve_detail {

inline constexpr double INF = std::numeric_limits<double>::infinity();

template <int D, typename Curve>
void calculateGrid(const Curve& curve, std::vector<GridPoint>& grid, bool extended)
{
    const int h = curve.getResPoints(0);
    double lo = curve.getParMin(0);
    double hi = curve.getParMax(0);
    int n = h;
    if (extended) {
        const double wideLo = 2 * lo - hi;
        const double wideHi = 2 * hi - lo;
        lo = wideLo;
        hi = wideHi;
        n = std::max(3 * h - 2, 4);
    }
    for (int i = 0; i < n; ++i) {
        // A single sample lies on the upper bound.
        const double u = n == 1 ? hi : lo + static_cast<double>(i) / (n - 1) * (hi - lo);
        GridPoint p;
        curve.evalDeriv(0, p.coord, nullptr, nullptr, nullptr, u);
        p.param = vnvec::DVec2(u, 0);
        grid.push_back(p);
    }
}

// The at most maxCount samples of the domain nearest to pt, nearest first, ties by index.
template <int D, typename Curve, typename Point>
void sortGrid(const Curve& curve, const Point& pt, const std::vector<GridPoint>& grid, std::vector<GridPoint>& out,
              int maxCount)
{
    std::vector<std::pair<double, std::size_t>> order(grid.size());
    const bool allInside = curve.isParBoxDomain();
    for (std::size_t j = 0; j < grid.size(); ++j) {
        double d = INF;
        if (allInside || curve.singlePointInside(grid[j].param, 1e-10)) {
            d = 0;
            for (int i = 0; i < D; ++i) d += (grid[j].coord[i] - pt[i]) * (grid[j].coord[i] - pt[i]);
            // A sample that is not a number sorts last.
            if (vnIsNaN(d)) d = INF;
        }
        order[j] = {d, j};
    }
    const std::size_t e = std::min(grid.size(), static_cast<std::size_t>(std::max(maxCount, 0)));
    std::partial_sort(order.begin(), order.begin() + e, order.end());
    out.resize(e);
    for (std::size_t k = 0; k < e; ++k) out[k] = grid[order[k].second];
}

template <typename Data>
void newtStartGuess(int m, int guess, const Data& data, int count, const double* params, double& out)
{
    double range = std::max(data.parMax - data.parMin, 0.0);
    if (std::isinf(range)) range = 1;
    double lo = data.parMin;
    double hi = data.parMax;
    if (data.chain && m > 0) {
        const double w = guess <= 0 ? 0.0 : 0.2 * range * guess * guess / (static_cast<double>(count) * count);
        const double pred = m > 1 ? 2 * params[m - 1] - params[m - 2] : params[m - 1];
        const double lower = data.direction == 1 ? params[m - 1] : data.parMin;
        const double upper = data.direction == -1 ? params[m - 1] : data.parMax;
        lo = std::max(pred - w, lower);
        hi = std::min(pred + w, upper);
    }
    out = lo + (hi - lo) * 0.4673;
}

// Projects the flagged points of data (count of them) and gives the others NaN and +inf.
template <typename Curve, typename Data>
void projectFlagged(const Curve& curve, Data& data, double* params, double* dists, int count,
                    const vnvec::TqBoolVector& flags)
{
    using Point = typename Data::Point;
    std::vector<Point> chosen;
    chosen.reserve(count);
    for (int i = 0; i < data.numPoints; ++i)
        if (flags.test(i)) chosen.push_back(data.points[i]);
    std::vector<double> chosenParams(chosen.size());
    std::vector<double> chosenDists(chosen.size());
    const Point* points = data.points;
    const int numPoints = data.numPoints;
    data.points = chosen.data();
    data.numPoints = static_cast<int>(chosen.size());
    try {
        curve.curveProjectImpl(data, chosenParams.data(), chosenDists.data());
    } catch (...) {
        data.points = points;
        data.numPoints = numPoints;
        throw;
    }
    data.points = points;
    data.numPoints = numPoints;
    for (int i = 0, k = 0; i < numPoints; ++i) {
        if (flags.test(i)) {
            params[i] = chosenParams[k];
            dists[i] = chosenDists[k++];
        } else {
            params[i] = vnGetNaN();
            dists[i] = INF;
        }
    }
}

// The request of n points over the whole parameter interval.
template <typename Curve, typename Point>
ProjectionData<Curve> request(const Curve& curve, int n, const Point* pts, double tol, double farDist)
{
    ProjectionData<Curve> data;
    data.points = pts;
    data.numPoints = n;
    data.tol = tol;
    data.farDist = farDist;
    data.parMin = curve.getParMin(0);
    data.parMax = curve.getParMax(0);
    return data;
}

template <typename Curve, typename Point>
void curveProjectMany(const Curve& curve, int n, const Point* pts, double* params, double* dists, double tol,
                      double farDist, bool boundedOnly, bool extended)
{
    ProjectionData<Curve> data = request(curve, n, pts, tol, farDist);
    data.startMode = extended ? 2 : 0;
    data.boundedOnly = boundedOnly;
    std::shared_ptr<vngeom::Box> box;
    if (!std::isinf(farDist)) box = curve.getFullCoordBox();
    if (!box) {
        curve.curveProjectImpl(data, params, dists);
        return;
    }
    box->extend(farDist);
    vnvec::TqBoolVector inside;
    const int count = box->contains(n, pts, inside);
    if (count == n)
        curve.curveProjectImpl(data, params, dists);
    else
        projectFlagged(curve, data, params, dists, count, inside);
}

template <typename Curve, typename Point>
void curveChainProject(const Curve& curve, int n, const Point* pts, double* params, double* dists, double startParam,
                       double tol, double farDist, int direction)
{
    ProjectionData<Curve> data = request(curve, n, pts, tol, farDist);
    data.startParams = &startParam;
    data.startMode = vnIsNaN(startParam) ? 0 : 1;
    data.chain = true;
    data.boundedOnly = true;
    data.direction = direction;
    curve.curveProjectImpl(data, params, dists);
}

template <int D, typename Curve, typename Point>
bool pointOverlap(const Curve& curve, int n, const Point* pts, double linTol, double tol, int maxOff, double& maxDev)
{
    maxDev = 0;
    int off = 0;
    if (curve.isLinearlyParametrized() || !curve.isLinear(linTol)) {
        for (int i = 0; i < n; ++i) {
            double t, d;
            curve.curveProjectMany(1, &pts[i], &t, &d, tol / 10.0, INF, false, true);
            if (d < tol) {
                maxDev = std::max(maxDev, d);
            } else if (++off > maxOff) {
                return false;
            }
        }
    } else {
        const double lo = curve.getParMin(0);
        const double hi = curve.getParMax(0);
        const double t = std::isinf(lo) || std::isinf(hi) ? 0.0 : (lo + hi) * 0.5;
        double p[D], dp[D];
        curve.evalDeriv(1, p, dp, nullptr, nullptr, t);
        Array<double, 2> a(D, 2);
        for (int i = 0; i < D; ++i) a(i, 0) = dp[i];
        for (int k = 0; k < n && off <= maxOff; ++k) {
            for (int i = 0; i < D; ++i) a(i, 1) = pts[k][i] - p[i];
            double s = 0;
            if (vnarray::rank(a, tol, s) <= 1)
                maxDev = std::max(maxDev, s);
            else
                ++off;
        }
    }
    return tol > maxDev && off <= maxOff;
}

template <int D, typename Curve>
double curveEuclideanDistSquare(const Curve& curve, double t0, double t1)
{
    double a[D], b[D];
    curve.evalDeriv(0, a, nullptr, nullptr, nullptr, t0);
    curve.evalDeriv(0, b, nullptr, nullptr, nullptr, t1);
    double d = 0;
    for (int i = 0; i < D; ++i) d += (a[i] - b[i]) * (a[i] - b[i]);
    return d;
}

template <int D, typename Curve>
bool isClosed(const Curve& curve, double tol)
{
    if (curve.isUnbounded(0)) return false;
    if (curve.isPeriodic(0)) return true;
    return curveEuclideanDistSquare<D>(curve, curve.getParMin(0), curve.getParMax(0)) < tol * tol;
}

}  // namespace vngeom::curve_detail
