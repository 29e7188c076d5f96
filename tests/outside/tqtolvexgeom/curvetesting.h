#pragma once

#include "tqgeom/geomcurve2.h"
#include "tqgeom/geomcurve3.h"
#include "tqutil/vnvec.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

// Position and first to third derivatives, three coordinates each (z = 0 in 2D).
using Jet = std::array<std::array<double, 3>, 4>;

// The jet of a curve of either dimension.
inline Jet evaluate(const GeomMfd& m, double t)
{
    Jet j{};
    double out[4][3] = {};
    if (const auto* c2 = dynamic_cast<const GeomCurve2*>(&m))
        c2->evalDeriv(3, out[0], out[1], out[2], out[3], t);
    else
        dynamic_cast<const GeomCurve3&>(m).evalDeriv(3, out[0], out[1], out[2], out[3], t);
    for (int k = 0; k < 4; ++k)
        for (int i = 0; i < 3; ++i) j[k][i] = out[k][i];
    return j;
}

inline vnvec::DVec3 pointOf(const Jet& j, int order = 0) { return {j[order][0], j[order][1], j[order][2]}; }

// The point at t of the B-spline of degree p by de Boor's algorithm (zero for p < 0).
inline vnvec::DVec3 deBoor(int p, const std::vector<double>& knots, const std::vector<vnvec::DVec3>& ctrl, double t)
{
    if (p < 0) return {0, 0, 0};
    const int n = static_cast<int>(ctrl.size());
    int k = p;
    while (k < n - 1 && knots[k + 1] <= t) ++k;
    std::vector<vnvec::DVec3> d(ctrl.begin() + (k - p), ctrl.begin() + (k + 1));
    for (int r = 1; r <= p; ++r)
        for (int j = p; j >= r; --j) {
            const double alpha = (t - knots[j + k - p]) / (knots[j + 1 + k - r] - knots[j + k - p]);
            d[j] = d[j - 1] * (1 - alpha) + d[j] * alpha;
        }
    return d[p];
}

// The jet of a polynomial B-spline from de Boor's algorithm on the derivative splines.
inline Jet deBoorJet(int p, std::vector<double> knots, std::vector<vnvec::DVec3> ctrl, double t)
{
    Jet j{};
    for (int order = 0; order < 4; ++order, --p) {
        const vnvec::DVec3 x = deBoor(p, knots, ctrl, t);
        for (int i = 0; i < 3; ++i) j[order][i] = x[i];
        if (p <= 0) break;
        std::vector<vnvec::DVec3> derived;
        for (std::size_t i = 0; i + 1 < ctrl.size(); ++i) {
            const double span = knots[i + p + 1] - knots[i + 1];
            derived.push_back(span > 0 ? (ctrl[i + 1] - ctrl[i]) * (p / span) : vnvec::DVec3(0, 0, 0));
        }
        ctrl = derived;
        knots = std::vector<double>(knots.begin() + 1, knots.end() - 1);
    }
    return j;
}

inline void expectSameJet(const Jet& got, const Jet& expected, const std::string& what, double tol = 1e-12)
{
    for (int k = 0; k < 4; ++k)
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(got[k][i], expected[k][i], tol) << what << " order " << k << " coord " << i;
}

// The point of a curve at t.
template <typename Point>
Point pointAt(const GeomMfd& curve, double t)
{
    const Jet j = evaluate(curve, t);
    Point p;
    for (int i = 0; i < Point::size(); ++i) p[i] = j[0][i];
    return p;
}

// The largest distance of the points of a at count + 1 equal parameter steps from the curve b,
// each projected from the nearest of 400 samples of b.
template <typename Curve, typename Point>
double largestDistance(const Curve& a, const Curve& b, int count)
{
    auto at = [](const Curve& c, int k, int n) { return c.getParMin(0) + (c.getParMax(0) - c.getParMin(0)) * k / n; };
    double largest = 0;
    for (int k = 0; k <= count; ++k) {
        const Point p = pointAt<Point>(a, at(a, k, count));
        double start = b.getParMin(0), nearest = INFINITY;
        for (int j = 0; j <= 400; ++j)
            if (const double d = (pointAt<Point>(b, at(b, j, 400)) - p).norm(); d < nearest) nearest = d, start = at(b, j, 400);
        double param, dist;
        b.curveChainProject(1, &p, &param, &dist, start, 1e-12, INFINITY, 0);
        largest = std::max(largest, dist);
    }
    return largest;
}
