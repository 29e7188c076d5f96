#pragma once

#include "tqgeom/box.h"
#include "tqgeom/transform.h"
#include "tqutil/exception.h"

#include <algorithm>
#include <cmath>
#include <memory>

// The bodies that the native curve and surface bases share.
namespace vngeom::manifold_detail {

// The box of the points of sampled parameters, each evaluated by eval(t, x) into D coordinates.
template <int D>
class BoxOfPoints {
public:
    BoxOfPoints() : lo_(D, 1), hi_(D, 1)
    {
        lo_.fill(INFINITY);
        hi_.fill(-INFINITY);
    }
    void add(const double* x)
    {
        for (int i = 0; i < D; ++i) {
            lo_[i] = std::min(lo_[i], x[i]);
            hi_[i] = std::max(hi_[i], x[i]);
        }
    }
    std::shared_ptr<Box> box() const { return std::make_shared<Box>(lo_, hi_); }

private:
    Array<double, 2> lo_;
    Array<double, 2> hi_;
};

// The box of n + 1 samples of a curve over parBox, n = max(11, mesh points / 2) - 1, or over
// one period from 0 when the period fits in parBox.
template <int D, typename Curve>
std::shared_ptr<Box> curveEvaluatedBox(const Curve& curve, const Box& parBox, const char* source, int line)
{
    if (parBox.getDim() == 0) return std::make_shared<Box>();
    if (parBox.getDim() != 1)
        throw vnbase::Exception(source, line, "Internal_geometry_error", "Parameter box of a curve must be 1D");
    const int n = std::max(11, curve.getMeshResPoints(0) / 2) - 1;
    const double lo = parBox.getMinCoord()[0];
    const double hi = parBox.getMaxCoord()[0];
    const double period = curve.getPeriod(0);
    const bool onePeriod = std::isfinite(period) && period <= hi - lo;
    const double t0 = onePeriod ? 0.0 : lo;
    const double last = onePeriod ? period : hi;
    const double step = (last - t0) / n;
    BoxOfPoints<D> points;
    double x[D];
    for (int k = 0; k <= n; ++k) {
        curve.evalDeriv(0, x, nullptr, nullptr, nullptr, k == n ? last : t0 + k * step);
        points.add(x);
    }
    return points.box();
}

// The uniform scaling by 1 / s of a manifold of space dimension d, applied in place.
template <typename Mfd>
void scaleManifold(Mfd& mfd, double s)
{
    Transform t(mfd.getSDim());
    t.addScale(1 / s);
    mfd.transform(t);
}

}  // namespace vngeom::manifold_detail
