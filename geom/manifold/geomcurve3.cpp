#include "geomcurve3.h"

#include "samples.h"

GeomCurve3::~GeomCurve3() = default;

int GeomCurve3::getParDim() const { return 1; }

int GeomCurve3::getSDim() const { return 3; }

void GeomCurve3::getCoordForSpannedDim(Array<double, 2>& coord) const
{
    Array<double, 2> par;
    getSampleCoord(coord, par);
}

void GeomCurve3::getSampleCoord(Array<double, 2>& coord, Array<double, 2>& par) const
{
    vngeom::manifold_detail::curveSamples<3>(*this, coord, par);
}
