#pragma once

#include "geommfd.h"

// A surface in space: parameter dimension 2, space dimension 3.
class TQGEOM_API GeomSurf : public GeomMfd {
public:
    ~GeomSurf() override = 0;

    int getParDim() const override;
    int getSDim() const override;
    // The coordinates of getSampleCoord.
    void getCoordForSpannedDim(Array<double, 2>& coord) const override;

    // The point x at (u, v) and, up to order (0 to 2), the partial derivatives; outputs above
    // the order may be null.
    virtual void evalDeriv(int order, vnvec::DVec3* x, vnvec::DVec3* xu, vnvec::DVec3* xv, vnvec::DVec3* xuu,
                           vnvec::DVec3* xuv, vnvec::DVec3* xvv, double u, double v) const = 0;

    // Four samples in the inner 80 % of each parameter interval ([0, 1] when a bound is infinite),
    // the four u values drawn first: coords 3 x 4, params 2 x 4. They continue the random sequence
    // from the current seed, which stays as it was, so repeated calls give the same samples.
    void getSampleCoord(Array<double, 2>& coords, Array<double, 2>& params) const;
};
