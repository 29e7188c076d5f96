#include "geom3virtual.h"

#include "exception.h"
#include "geom3real.h"
#include "tqarray/array.h"

#include <array>
#include <cstddef>

namespace {

using vnvec::DVec3;

constexpr const char* g3veSource = "geom3virtual";

void g3veCheckFace(const Geom3Virtual& g, int fac, int line)
{
    if (fac < 0 || fac >= g.getNumFac())
        throw vnbase::Exception(g3veSource, line, "Face_index_not_valid", "Index", fac);
}

// The six derivative vectors of the evaluation read past order 2.
void g3veCheckOrder(int order, int line)
{
    if (order < 0 || order > 2)
        throw vnbase::Exception(g3veSource, line, "Internal_geometry_error", "Derivative order", order);
}

// The real face of every entry; a composite face is refused.
Array<int, 1> g3veRealFaces(const Geom3Virtual& g, const Array<int, 1>& fac)
{
    Array<int, 1> real(fac.dim(0));
    for (std::size_t i = 0; i < fac.dim(0); ++i)
        real(i) = g.getRealFacIx(fac(i));
    return real;
}

}  // namespace

void Geom3Virtual::faceEval(int fac, double u, double v, int nDeriv, DVec3* x, DVec3* xu, DVec3* xv, DVec3* xuu,
                            DVec3* xuv, DVec3* xvv) const
{
    g3veCheckOrder(nDeriv, __LINE__);
    g3veCheckFace(*this, fac, __LINE__);
    realGeom->faceEval(getRealFacIx(fac), u, v, nDeriv, x, xu, xv, xuu, xuv, xvv);
}

void Geom3Virtual::faceDeriv(const Array<int, 1>& fac, const Array<double, 2>& par, int nDeriv,
                             Array<double, 3>& out) const
{
    if (fac.dim(0) != par.dim(1))
        throw vnbase::Exception(g3veSource, __LINE__, "Number_of_faces_and_parameter_values_disagree");
    if (par.dim(0) != 2)
        throw vnbase::Exception(g3veSource, __LINE__, "There_must_be_two_rows_in_parameter_data");
    g3veCheckOrder(nDeriv, __LINE__);
    const std::size_t n = fac.dim(0);
    const auto slices = static_cast<std::size_t>((nDeriv + 1) * (nDeriv + 2) / 2);
    out.resize(std::size_t{3}, n, slices);
    for (std::size_t j = 0; j < n; ++j) {
        std::array<DVec3, 6> d{};
        faceEval(fac(j), par(0, j), par(1, j), nDeriv, &d[0], &d[1], &d[2], &d[3], &d[4], &d[5]);
        for (std::size_t k = 0; k < slices; ++k)
            for (int c = 0; c < 3; ++c)
                out(c, j, k) = d[k][c];
    }
}

void Geom3Virtual::evalCoordFac(const vngeom::Param2d& p, DVec3& x) const { realGeom->evalCoordFac(p, x); }

void Geom3Virtual::evalNormal(const Array<int, 1>& fac, const Array<double, 2>& par, Array<double, 2>& n) const
{
    realGeom->evalNormal(g3veRealFaces(*this, fac), par, n);
}

void Geom3Virtual::faceFF2(const Array<int, 1>& fac, const Array<double, 2>& par, Array<double, 3>& ff2,
                           Array<double, 2>& out) const
{
    realGeom->faceFF2(g3veRealFaces(*this, fac), par, ff2, out);
}

void Geom3Virtual::faceNormal(int, const vngeom::Param2d& p, DVec3& n, bool flag) const
{
    realGeom->faceNormal(p.face, p, n, flag);
    if (getRealFacDirection(p.face) == vngeom::DirAgainst)
        n = -n;
}

void Geom3Virtual::faceNormal(int fac, const std::vector<vngeom::Param2d>& ps, std::vector<DVec3>& ns) const
{
    ns.resize(ps.size());
    for (std::size_t i = 0; i < ps.size(); ++i)
        faceNormal(fac, ps[i], ns[i], true);
}
