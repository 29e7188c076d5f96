#include "geomcurve2.h"

#include "samples.h"

GeomCurve2::~GeomCurve2() = default;

int GeomCurve2::getParDim() const { return 1; }

int GeomCurve2::getSDim() const { return 2; }

void GeomCurve2::getCoordForSpannedDim(Array<double, 2>& coord) const
{
    Array<double, 2> par;
    getSampleCoord(coord, par);
}

void GeomCurve2::getSampleCoord(Array<double, 2>& coord, Array<double, 2>& par) const
{
    vngeom::manifold_detail::curveSamples<2>(*this, coord, par);
}
