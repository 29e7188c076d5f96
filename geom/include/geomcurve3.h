#pragma once

#include "geommfd.h"

// A curve in space: parameter dimension 1, space dimension 3.
class TQGEOM_API GeomCurve3 : public GeomMfd {
public:
    ~GeomCurve3() override = 0;

    int getParDim() const override;
    int getSDim() const override;
    // The coordinates of getSampleCoord.
    void getCoordForSpannedDim(Array<double, 2>& coord) const override;

    // The point x at t and, up to order (0 to 3), the derivatives dx, ddx, dddx; three doubles
    // each, outputs above the order may be null.
    virtual void evalDeriv(int order, double* x, double* dx, double* ddx, double* dddx, double t) const = 0;

    // Four samples in the inner 80 % of the parameter interval ([0, 1] when a bound is infinite):
    // coord 3 x 4, par 1 x 4. They continue the random sequence from the current seed, which stays
    // as it was, so repeated calls give the same samples.
    void getSampleCoord(Array<double, 2>& coord, Array<double, 2>& par) const;
};
