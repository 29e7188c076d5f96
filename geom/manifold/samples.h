#pragma once

#include "tqgeom/geommfd.h"
#include "tqgeom/geomutil.h"

#include <cmath>

namespace vngeom::manifold_detail {

// Row dir of par: one parameter per column in the inner 80 % of direction dir ([0, 1] when a
// bound is infinite), drawn from seed.
inline void drawParameters(const GeomMfd& mfd, int dir, unsigned& seed, Array<double, 2>& par)
{
    double lo = mfd.getParMin(dir);
    const double hi = mfd.getParMax(dir);
    double range = hi - lo;
    if (std::isinf(lo) || std::isinf(hi)) {
        lo = 0;
        range = 1;
    }
    for (std::size_t j = 0; j < par.dim(1); ++j) par(dir, j) = (geomRandFrom(seed) * 0.8 + 0.1) * range + lo;
}

// The four samples of a curve of space dimension D, from a copy of the shared seed.
template <int D, typename Curve>
void curveSamples(const Curve& curve, Array<double, 2>& coord, Array<double, 2>& par)
{
    coord.resize(D, 4);
    par.resize(1, 4);
    unsigned seed = geomGetRandSeed();
    drawParameters(curve, 0, seed, par);
    double x[D];
    for (int j = 0; j < 4; ++j) {
        curve.evalDeriv(0, x, nullptr, nullptr, nullptr, par(0, j));
        for (int i = 0; i < D; ++i) coord(i, j) = x[i];
    }
}

}  // namespace vngeom::manifold_detail
