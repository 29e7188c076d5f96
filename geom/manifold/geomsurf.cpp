#include "geomsurf.h"

#include "samples.h"

GeomSurf::~GeomSurf() = default;

int GeomSurf::getParDim() const { return 2; }

int GeomSurf::getSDim() const { return 3; }

void GeomSurf::getCoordForSpannedDim(Array<double, 2>& coords) const
{
    Array<double, 2> params;
    getSampleCoord(coords, params);
}

void GeomSurf::getSampleCoord(Array<double, 2>& coords, Array<double, 2>& params) const
{
    params.resize(2, 4);
    coords.resize(3, 4);
    unsigned seed = geomGetRandSeed();
    vngeom::manifold_detail::drawParameters(*this, 0, seed, params);
    vngeom::manifold_detail::drawParameters(*this, 1, seed, params);
    vnvec::DVec3 x;
    for (int j = 0; j < 4; ++j) {
        evalDeriv(0, &x, nullptr, nullptr, nullptr, nullptr, nullptr, params(0, j), params(1, j));
        for (int i = 0; i < 3; ++i) coords(i, j) = x[i];
    }
}
