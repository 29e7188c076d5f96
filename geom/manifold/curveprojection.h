/*
 * Shared templates for projecting points onto curves and surfaces and for testing whether points
 * lie on them or a curve closes. A projection is described by a request over the whole parameter
 * box, adjusted by the caller for a free or a chained run, and handed to the manifold's own
 * implementation through an overload. With a finite distance limit, points outside the enlarged
 * bounding box are filtered out first. The grid and start-guess helpers supply starting parameters
 * for an iteration.
 */
#pragma once

#include "tqarray/numerics.h"
#include "tqgeom/box.h"
#include "tqgeom/geomcurve2.h"
#include "tqgeom/geomcurve3.h"
#include "tqgeom/geomcurveutil.h"
#include "tqgeom/geomsurf.h"
#include "tqutil/nanutil.h"
#include "vnvec/smallset.h"
#include "vnvec/tqboolvector.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>
#include <utility>
#include <vector>

// The projection and closedness bodies that the curves and surfaces share; D is the space
// dimension.
namespace vngeom::curve_detail {

// Serves both as the distance of a point or sample that is ruled out and as a distance limit that
// switches the box filter off.
inline constexpr double INF = std::numeric_limits<double>::infinity();

// The samples of one direction of a projection grid: n_d values over the parameter range or,
// extended, over three times it; a single sample lies on the upper bound.
struct GridAxis {
    double lo;
    double hi;
    int n;

    GridAxis(const GeomMfd& mfd, int dir, bool extended)
        : lo(mfd.getParMin(dir)), hi(mfd.getParMax(dir)), n(mfd.getResPoints(dir))
    {
        // With lo 0, hi 1 and n 2 the extended axis runs from -1 to 2 with 4 samples: -1, 0, 1, 2.
        // The count 3n - 2 keeps the spacing, so the samples of the plain axis are among the
        // extended ones.
        if (!extended) return;
        // Both new bounds need both old ones, hence the two temporaries before either is
        // overwritten.
        const double wideLo = 2 * lo - hi;
        const double wideHi = 2 * hi - lo;
        lo = wideLo;
        hi = wideHi;
        n = std::max(3 * n - 2, 4);
    }
    // The case n == 1 also avoids dividing zero by zero.
    double at(int i) const { return n == 1 ? hi : lo + static_cast<double>(i) / (n - 1) * (hi - lo); }
};

template <int D, typename Curve>
void calculateGrid(const Curve& curve, std::vector<GridPoint>& grid, bool extended)
{
    // Samples are appended, so a grid that must hold this curve alone has to come in empty. The
    // second parameter component is 0 for a curve.
    const GridAxis axis(curve, 0, extended);
    for (int i = 0; i < axis.n; ++i) {
        const double u = axis.at(i);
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
    // The default grids have 2 and 4 samples: no allocation per point for them.
    vnvec::SmallSet<std::pair<double, std::size_t>, 8> order;
    order.reserve(static_cast<int>(grid.size()));
    const bool allInside = curve.isParBoxDomain();
    for (std::size_t j = 0; j < grid.size(); ++j) {
        // A sample outside the domain keeps the infinite distance and so sorts behind every sample
        // with a finite one.
        double d = INF;
        if (allInside || curve.singlePointInside(grid[j].param, 1e-10)) {
            d = 0;
            for (int i = 0; i < D; ++i) d += (grid[j].coord[i] - pt[i]) * (grid[j].coord[i] - pt[i]);
            // A sample that is not a number sorts last.
            if (vnIsNaN(d)) d = INF;
        }
        // Squared distances order the samples just as distances do; the index as second member
        // settles ties.
        order.push_back({d, j});
    }
    // A negative maxCount counts as zero and leaves out empty.
    const std::size_t e = std::min(grid.size(), static_cast<std::size_t>(std::max(maxCount, 0)));
    std::partial_sort(order.begin(), order.begin() + e, order.end());
    out.resize(e);
    for (std::size_t k = 0; k < e; ++k) out[k] = grid[order[k].second];
}

template <typename Data>
void newtStartGuess(int m, int guess, const Data& data, int count, const double* params, double& out)
{
    // The range sets the width of the search window only; an infinite one is replaced by 1 to keep
    // that width finite.
    double range = std::max(data.parMax - data.parMin, 0.0);
    if (std::isinf(range)) range = 1;
    double lo = data.parMin;
    double hi = data.parMax;
    // From the second point of a chain on, the guess is sought around a prediction extrapolated
    // from the last two parameters, in a window growing with the square of the attempt. With range
    // 10, count 10, previous parameters 2 and 3 and guess 5, the prediction is 4, w is 0.5, the
    // window is [3.5, 4.5] and the result 3.9673.
    if (data.chain && m > 0) {
        const double w = guess <= 0 ? 0.0 : 0.2 * range * guess * guess / (static_cast<double>(count) * count);
        const double pred = m > 1 ? 2 * params[m - 1] - params[m - 2] : params[m - 1];
        // A known direction forbids stepping back behind the previous parameter. In the same
        // example guess 10 gives w = 2; direction 1 cuts the window [2, 6] to [3, 6].
        const double lower = data.direction == 1 ? params[m - 1] : data.parMin;
        const double upper = data.direction == -1 ? params[m - 1] : data.parMax;
        lo = std::max(pred - w, lower);
        hi = std::min(pred + w, upper);
    }
    out = lo + (hi - lo) * 0.4673;
}

// These overloads give the templates below one name for curves and surfaces, whose implementations
// are differently named members.
inline void runProjection(const GeomCurve2& c, ProjectionData<GeomCurve2>& data, double* params, double* dists)
{
    c.curveProjectImpl(data, params, dists);
}
inline void runProjection(const GeomCurve3& c, ProjectionData<GeomCurve3>& data, double* params, double* dists)
{
    c.curveProjectImpl(data, params, dists);
}
inline void runProjection(const GeomSurf& s, ProjectionData<GeomSurf>& data, vnvec::DVec2* params, double* dists)
{
    s.surfProjectImpl(data, params, dists);
}

// Projects the flagged points of data (count of them) and gives the others NaN parameters and
// the distance +inf.
template <typename Mfd, typename Data>
void projectFlagged(const Mfd& mfd, Data& data, typename Data::Param* params, double* dists, int count,
                    const vnvec::TqBoolVector& flags)
{
    using Point = typename Data::Point;
    using Param = typename Data::Param;
    // The implementation takes a contiguous array, so the flagged points are packed and their
    // results spread out again afterwards. Flags 1, 0, 1 pack points 0 and 2, and result 1 goes
    // back to index 2.
    std::vector<Point> chosen;
    chosen.reserve(count);
    for (int i = 0; i < data.numPoints; ++i)
        if (flags.test(i)) chosen.push_back(data.points[i]);
    std::vector<Param> chosenParams(chosen.size());
    std::vector<double> chosenDists(chosen.size());
    const Point* points = data.points;
    const int numPoints = data.numPoints;
    data.points = chosen.data();
    data.numPoints = static_cast<int>(chosen.size());
    try {
        runProjection(mfd, data, chosenParams.data(), chosenDists.data());
    } catch (...) {
        // The packed array dies with this call, so data must get the caller's array back on
        // failure as well.
        data.points = points;
        data.numPoints = numPoints;
        throw;
    }
    data.points = points;
    data.numPoints = numPoints;
    Param none{};
    for (int d = 0; d < PAR_DIM<Param>; ++d) setParComponent(none, d, vnGetNaN());
    for (int i = 0, k = 0; i < numPoints; ++i) {
        if (flags.test(i)) {
            params[i] = chosenParams[k];
            dists[i] = chosenDists[k++];
        } else {
            params[i] = none;
            dists[i] = INF;
        }
    }
}

// The request of n points over the whole parameter box.
template <typename Mfd, typename Point>
ProjectionData<Mfd> request(const Mfd& mfd, int n, const Point* pts, double tol, double farDist)
{
    ProjectionData<Mfd> data;
    // The request refers to the caller's array, which must outlive every use of it.
    data.points = pts;
    data.numPoints = n;
    data.tol = tol;
    data.farDist = farDist;
    for (int d = 0; d < mfd.getParDim(); ++d) {
        setParComponent(data.parMin, d, mfd.getParMin(d));
        setParComponent(data.parMax, d, mfd.getParMax(d));
    }
    return data;
}

template <typename Mfd, typename Point, typename Param>
void projectMany(const Mfd& mfd, int n, const Point* pts, Param* params, double* dists, double tol, double farDist,
                 bool boundedOnly, bool extended)
{
    ProjectionData<Mfd> data = request(mfd, n, pts, tol, farDist);
    data.startMode = extended ? 2 : 0;
    data.boundedOnly = boundedOnly;
    std::shared_ptr<vngeom::Box> box;
    // An infinite limit rules nothing out, so the box is not even asked for; without a box all
    // points are projected.
    if (!std::isinf(farDist)) box = mfd.getFullCoordBox();
    if (!box) {
        runProjection(mfd, data, params, dists);
        return;
    }
    // Grown as a copy: the manifold may keep the box it answered.
    vngeom::Box grown = *box;
    grown.extend(farDist);
    vnvec::TqBoolVector inside;
    const int count = grown.contains(n, pts, inside);
    // If no point is ruled out, the packing and copying are skipped.
    if (count == n)
        runProjection(mfd, data, params, dists);
    else
        projectFlagged(mfd, data, params, dists, count, inside);
}

template <typename Mfd, typename Point, typename Param>
void chainProject(const Mfd& mfd, int n, const Point* pts, Param* params, double* dists, const Param& startParam,
                  double tol, double farDist, int direction)
{
    ProjectionData<Mfd> data = request(mfd, n, pts, tol, farDist);
    data.startParams = &startParam;
    // A NaN first component says that the caller has no start parameter.
    data.startMode = vnIsNaN(parComponent(startParam, 0)) ? 0 : 1;
    data.chain = true;
    data.boundedOnly = true;
    data.direction = direction;
    runProjection(mfd, data, params, dists);
}

// The point and the first derivatives at the parameters c.
template <int D>
void evalTangents(const GeomCurve2& c, const double* par, double* p, double (*tangents)[D])
{
    c.evalDeriv(1, p, tangents[0], nullptr, nullptr, par[0]);
}
template <int D>
void evalTangents(const GeomCurve3& c, const double* par, double* p, double (*tangents)[D])
{
    c.evalDeriv(1, p, tangents[0], nullptr, nullptr, par[0]);
}
template <int D>
void evalTangents(const GeomSurf& s, const double* par, double* p, double (*tangents)[D])
{
    // Evaluated into 3D vectors first, then copied into the plain arrays that the curve overloads
    // fill directly.
    vnvec::DVec3 x, xu, xv;
    s.evalDeriv(1, &x, &xu, &xv, nullptr, nullptr, nullptr, par[0], par[1]);
    for (int i = 0; i < D; ++i) p[i] = x[i], tangents[0][i] = xu[i], tangents[1][i] = xv[i];
}

// Whether the points lie on the manifold of D coordinates: by rank against the tangent space
// at the parameter midpoint for a flat manifold that is not linearly parametrized, otherwise by
// projection.
template <int D, typename Mfd, typename Point>
bool pointOverlap(const Mfd& mfd, int n, const Point* pts, double linTol, double tol, int maxOff, double& maxDev)
{
    using Param = typename ProjectionData<Mfd>::Param;
    constexpr int P = PAR_DIM<Param>;
    maxDev = 0;
    int off = 0;
    if (mfd.isLinearlyParametrized() || !mfd.isLinear(linTol)) {
        for (int i = 0; i < n; ++i) {
            Param t{};
            double d;
            // Projects to a tenth of the tolerance that the distance is judged by, and over the
            // extended range.
            projectMany(mfd, 1, &pts[i], &t, &d, tol / 10.0, INF, false, true);
            // A NaN distance fails this test and counts as off.
            if (d < tol) {
                maxDev = std::max(maxDev, d);
            } else if (++off > maxOff) {
                return false;
            }
        }
    } else {
        double c[P];
        for (int d = 0; d < P; ++d) {
            const double lo = mfd.getParMin(d);
            const double hi = mfd.getParMax(d);
            // An unbounded direction has no midpoint; 0 stands in.
            c[d] = std::isinf(lo) || std::isinf(hi) ? 0.0 : (lo + hi) * 0.5;
        }
        double p[D], tangents[P][D];
        evalTangents<D>(mfd, c, p, tangents);
        // The first P columns hold the tangents and the last one the offset of the point from p.
        // If the rank does not exceed P, the offset adds no direction beyond the tangent space.
        Array<double, 2> a(D, P + 1);
        for (int d = 0; d < P; ++d)
            for (int i = 0; i < D; ++i) a(i, d) = tangents[d][i];
        for (int k = 0; k < n && off <= maxOff; ++k) {
            for (int i = 0; i < D; ++i) a(i, P) = pts[k][i] - p[i];
            double s = 0;
            if (vnarray::rank(a, tol, s) <= P)
                maxDev = std::max(maxDev, s);
            else
                ++off;
        }
    }
    // Both comparisons with tol are strict: a tolerance of 0 accepts nothing, not even an exact
    // match.
    return tol > maxDev && off <= maxOff;
}

template <int D, typename Curve>
double curveEuclideanDistSquare(const Curve& curve, double t0, double t1)
{
    // Left squared, so a caller compares it with a squared tolerance and no root is needed.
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
    // The ends are evaluated last, once it is known that the range is bounded.
    if (curve.isUnbounded(0)) return false;
    if (curve.isPeriodic(0)) return true;
    return curveEuclideanDistSquare<D>(curve, curve.getParMin(0), curve.getParMax(0)) < tol * tol;
}

}  // namespace vngeom::curve_detail
