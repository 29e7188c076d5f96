#pragma once

#include "tqgeom/box.h"
#include "tqgeom/itolvexgeomutil.h"
#include "tqutil/exception.h"
#include "tqutil/vnvec.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <type_traits>
#include <vector>

// The spline approximations that GeomCurve2 and GeomCurve3 share; D is the space dimension.
namespace vngeom::spline_detail {

template <int D>
using Vec = std::conditional_t<D == 2, vnvec::DVec2, vnvec::DVec3>;

// The most samples of approxSplineCurveKeep.
inline constexpr std::size_t MAX_KEEP_SAMPLES = 2000;

// The kernel's arc-length piece with the tolerance relTol times len, len cut down to the
// greatest side of the piece's coordinate box when that is positive; absTol gets the tolerance.
template <typename Curve>
auto calcArcLengthApproxCurve(const Curve& curve, double t0, double t1, int n, double relTol, double len,
                              double& absTol, const char* source)
{
    const std::shared_ptr<Box> box = curve.getCoordBoxForParBox(Box(std::min(t0, t1), std::max(t0, t1)));
    const double size = box ? box->getMaxLength() : 0.0;
    if (size > 0) len = std::min(len, size);
    absTol = len * relTol;
    auto result = curve.approxArcLengthSplineCurve(t0, t1, n, absTol, false);
    if (!result) throw vnbase::Exception(source, __LINE__, "Internal_geometry_error", "No arc-length curve from the kernel");
    result->setApproxRelTol(relTol);
    return result;
}

template <int D, typename Curve>
void evalSample(const Curve& curve, double t, Vec<D>& p, Vec<D>& d)
{
    double x[D], dx[D];
    curve.evalDeriv(1, x, dx, nullptr, nullptr, t);
    for (int i = 0; i < D; ++i) p[i] = x[i], d[i] = dx[i];
}

// Positions and first derivatives sampled upwards over [min(t0, t1), max(t0, t1)] with the
// step adapted to the midpoint error of the cubic Hermite interpolant of neighbouring samples,
// turned into a C1 cubic B-spline through every sample with its derivative and built by the
// kernel. More than MAX_KEEP_SAMPLES - 1 steps fail with "Internal_error_geometry_decomposition"
// at source and line. n < 1 counts as 1.
template <int D, typename Curve>
auto approxSplineCurveKeep(const Curve& curve, double t0, double t1, int n, double tol, const char* source, int line)
{
    n = std::max(n, 1);
    const double a = std::min(t0, t1), b = std::max(t0, t1);
    const double dir = a < b ? 1 : -1;
    const double minStep = 1e-5 * std::fabs(b - a);
    const double maxStep = std::fabs(b - a) / n;
    double step = maxStep;
    std::vector<double> params;
    std::vector<Vec<D>> points, ders;
    const std::size_t reserved = std::min<std::size_t>(static_cast<std::size_t>(n) + 1, MAX_KEEP_SAMPLES);
    params.reserve(reserved), points.reserve(reserved), ders.reserve(reserved);

    double cur = a;
    Vec<D> p0, d0, p1, d1, pm, dm;
    evalSample<D>(curve, a, p0, d0);
    params.push_back(a), points.push_back(p0), ders.push_back(d0);
    for (bool atEnd = false; !atEnd;) {
        if (params.size() >= MAX_KEEP_SAMPLES)
            throw vnbase::Exception(source, line, "Internal_error_geometry_decomposition");
        double t = cur + dir * step;
        if ((t - b) * dir > 0) t = b, step = std::fabs(b - cur);
        evalSample<D>(curve, t, p1, d1);
        double err2 = 0;
        for (int halvings = 0;; ++halvings) {
            const double tm = (cur + t) / 2;
            evalSample<D>(curve, tm, pm, dm);
            const Vec<D> e = (p0 + p1) / 2 - pm + (d0 - d1) * (dir * step / 8);
            err2 = e.norm2();
            if (step < minStep || err2 < tol * tol) break;
            step /= 2, t = tm, p1 = pm, d1 = dm;
            if (halvings + 1 == 10) break;
        }
        if (std::fabs(b - t) < minStep) {
            t = b;
            evalSample<D>(curve, b, p1, d1);
            atEnd = true;
        }
        params.push_back(t), points.push_back(p1), ders.push_back(d1);
        if (!atEnd) {
            if (err2 < (0.0625 * tol) * (0.0625 * tol)) step = std::min(2 * step, maxStep);
            cur = t, p0 = p1, d0 = d1;
        }
    }

    // Knots t_0 four times, every inner sample twice, t_{m-1} four times; per interval the two
    // inner control points of its cubic Hermite segment.
    const std::size_t m = params.size();
    std::vector<double> knots(4, params.front());
    for (std::size_t i = 1; i + 1 < m; ++i) knots.insert(knots.end(), 2, params[i]);
    knots.insert(knots.end(), 4, params.back());
    std::vector<double> ctrl;
    ctrl.reserve(2 * m * D);
    auto add = [&](const Vec<D>& q) {
        for (int i = 0; i < D; ++i) ctrl.push_back(q[i]);
    };
    add(points.front());
    for (std::size_t i = 0; i + 1 < m; ++i) {
        const double h = params[i + 1] - params[i];
        add(points[i] + ders[i] * (h / 3));
        add(points[i + 1] - ders[i + 1] * (h / 3));
    }
    add(points.back());
    const std::shared_ptr<ITolvexGeomUtil> util = tolvexGeomUtil();
    const int k = static_cast<int>(knots.size());
    if constexpr (D == 2)
        return util->createBSplineCurve2(3, k, knots.data(), ctrl.data(), false);
    else
        return util->createBSplineCurve3(3, k, knots.data(), ctrl.data(), false);
}

}  // namespace vngeom::spline_detail
