/*
 * Gives surfaces, which map two parameters to a point in space, their shared behaviour on top of
 * evalDeriv and the parameter queries. Projection, grid sorting and overlap tests go to the
 * curve_detail templates with the surface itself as argument, while the Newton functor and its
 * start guesses are made here. Closedness, grids, samples and singular sides are worked out from
 * evaluated points. The singularity queries all end in singularEdgeAux, which builds a SideTester
 * for one call and lets its points share the cached side results.
 */
#include "tqgeom/geomsurf.h"

#include "curveprojection.h"
#include "samples.h"
#include "tqgeom/newtproject.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace cd = vngeom::curve_detail;

namespace {

constexpr const char* GEOMSURF_SOURCE = "geomsurf";

// Order 0 asks for the position alone, so the five derivative outputs are null.
vnvec::DVec3 geomsurfPointAt(const GeomSurf& s, double u, double v)
{
    vnvec::DVec3 x;
    s.evalDeriv(0, &x, nullptr, nullptr, nullptr, nullptr, nullptr, u, v);
    return x;
}

}  // namespace

GeomSurf::~GeomSurf() = default;

int GeomSurf::getParDim() const { return 2; }

int GeomSurf::getSDim() const { return 3; }

void GeomSurf::getCoordForSpannedDim(Array<double, 2>& coords) const
{
    Array<double, 2> params;
    getSampleCoord(coords, params);
}

void GeomSurf::surfProjectImpl(ProjectionData<GeomSurf>& data, vnvec::DVec2* params, double* dists) const
{
    cd::projectImpl(*this, data, params, dists, GEOMSURF_SOURCE, __LINE__);
}

std::shared_ptr<NLSQFunctor> GeomSurf::getPointProjectFunctor(const vnvec::DVec3& pt, double tol, bool) const
{
    return std::make_shared<NewtSurfProject>(*this, pt, tol);
}

std::shared_ptr<std::vector<GridPoint>> GeomSurf::getGrid(bool extended) const
{
    auto grid = std::make_shared<std::vector<GridPoint>>();
    calculateGrid(*grid, extended);
    return grid;
}

// Appends to grid without clearing it, v running fastest: starting from an empty grid with 3 u and
// 4 v values, a = 1 and b = 2 land at index 1 * 4 + 2 = 6.
void GeomSurf::calculateGrid(std::vector<GridPoint>& grid, bool extended) const
{
    const cd::GridAxis uAxis(*this, 0, extended);
    const cd::GridAxis vAxis(*this, 1, extended);
    for (int a = 0; a < uAxis.n; ++a)
        for (int b = 0; b < vAxis.n; ++b) {
            GridPoint p;
            p.param = vnvec::DVec2(uAxis.at(a), vAxis.at(b));
            const vnvec::DVec3 x = geomsurfPointAt(*this, p.param[0], p.param[1]);
            for (int i = 0; i < 3; ++i) p.coord[i] = x[i];
            grid.push_back(p);
        }
}

// Unbounded directions are ruled out first because the end points below need both bounds; a
// periodic direction is closed without any evaluation. Otherwise the two ends are compared at a
// single value of the other parameter, its middle, or 0 when it is unbounded.
bool GeomSurf::isClosed(int dir, double tol) const
{
    if (dir < 0 || dir >= 2) throw vnbase::Exception(GEOMSURF_SOURCE, __LINE__, "Internal_geometry_error");
    if (isUnbounded(dir)) return false;
    if (isPeriodic(dir)) return true;
    const int other = 1 - dir;
    const double mid = isUnbounded(other) ? 0.0 : (getParMin(other) + getParMax(other)) * 0.5;
    vnvec::DVec2 a, b;
    a[dir] = getParMin(dir);
    b[dir] = getParMax(dir);
    a[other] = b[other] = mid;
    // The distance is already squared, hence tol * tol; the comparison is strict, so with tol 0
    // even coinciding ends do not count as closed.
    return surfEuclideanDistSquare(a, b) < tol * tol;
}

void GeomSurf::surfProjectMany(int n, const vnvec::DVec3* pts, vnvec::DVec2* params, double* dists, double tol,
                               double farDist, bool boundedOnly, bool extended) const
{
    cd::projectMany(*this, n, pts, params, dists, tol, farDist, boundedOnly, extended);
}

void GeomSurf::surfChainProject(int n, const vnvec::DVec3* pts, vnvec::DVec2* params, double* dists,
                                const vnvec::DVec2& startParam, double tol, double farDist, int direction) const
{
    cd::chainProject(*this, n, pts, params, dists, startParam, tol, farDist, direction);
}

void GeomSurf::surfProjectAux(ProjectionData<GeomSurf>& data, vnvec::DVec2* params, double* dists, int count,
                              const vnvec::TqBoolVector& mask) const
{
    cd::projectFlagged(*this, data, params, dists, count, mask);
}

// In a chain, later guesses spread around the previous point's parameters: w grows with the square
// of guess and theta turns by 1.456 radians each time. As lo is the previous value minus w, the
// start is previous + w * cos(theta) in u and previous + w * sin(theta) in v, unless the clamp to
// parMin moved lo. Guess 0 has w = 0 and starts at the previous parameters themselves.
void GeomSurf::newtStartGuess(int m, int guess, const ProjectionData<GeomSurf>& data, int count,
                              const vnvec::DVec2* params, double& u, double& v) const
{
    double range = std::max({data.parMax[0] - data.parMin[0], data.parMax[1] - data.parMin[1], 0.0});
    // An infinite range would make w, and with it the start parameters, infinite.
    if (std::isinf(range)) range = 1;
    vnvec::DVec2 lo = data.parMin;
    double w = 0;
    if (data.chain && m > 0) {
        // With range 10, count 5 and guess 5 this is 0.2 * 10 * 25 / 25 = 2. The cast makes count
        // * count a floating-point product, so it cannot overflow int.
        if (guess > 0) w = 0.2 * range * guess * guess / (static_cast<double>(count) * count);
        for (int d = 0; d < 2; ++d) lo[d] = std::max(params[m - 1][d] - w, lo[d]);
    }
    const double theta = 1.456 * guess + 0.4591;
    u = lo[0] + (std::cos(theta) + 1) * w;
    v = lo[1] + (std::sin(theta) + 1) * w;
}

void GeomSurf::sortGrid(const vnvec::DVec3& pt, const std::vector<GridPoint>& grid, std::vector<GridPoint>& out,
                        int maxCount) const
{
    cd::sortGrid<3>(*this, pt, grid, out, maxCount);
}

bool GeomSurf::pointOverlap(int n, const vnvec::DVec3* pts, double linTol, double tol, int maxOff,
                            double& maxDev) const
{
    return cd::pointOverlap<3>(*this, n, pts, linTol, tol, maxOff, maxDev);
}

double GeomSurf::surfEuclideanDistSquare(const vnvec::DVec2& a, const vnvec::DVec2& b) const
{
    return (geomsurfPointAt(*this, a[0], a[1]) - geomsurfPointAt(*this, b[0], b[1])).norm2();
}

bool GeomSurf::isSingular(const vnvec::DVec2& par, double tol) const
{
    std::vector<vngeom::SingularVertexType> types;
    singularEdge({par}, tol, types);
    // singularEdge sizes types to the single point passed in, so entry 0 exists.
    return types[0] != vngeom::SingularNone;
}

void GeomSurf::singularEdge(const std::vector<vnvec::DVec2>& par, double tol,
                            std::vector<vngeom::SingularVertexType>& types) const
{
    // One parameter tolerance derived from tol serves both directions here; the overload below
    // scales it per direction instead.
    const double parTol = 0.01 * getParTol(tol);
    singularEdgeAux(static_cast<int>(par.size()), par.data(), tol, parTol, parTol, types);
}

// relParTol is relative to the spread of the given points, not to the surface's range: u values
// from 2 to 6 with relParTol 0.01 give a u tolerance of 0.04.
void GeomSurf::singularEdge(const std::vector<vnvec::DVec2>& par, double tol, double relParTol,
                            std::vector<vngeom::SingularVertexType>& types) const
{
    double extent[2];
    for (int d = 0; d < 2; ++d) {
        double lo = std::numeric_limits<double>::infinity();
        double hi = -lo;
        for (const vnvec::DVec2& p : par) lo = std::min(lo, p[d]), hi = std::max(hi, p[d]);
        extent[d] = hi - lo;
        // A single point has extent 0 and an empty list minus infinity; both fall back to 1, which
        // makes relParTol absolute.
        if (!(extent[d] != 0 && std::isfinite(extent[d]))) extent[d] = 1;
    }
    singularEdgeAux(static_cast<int>(par.size()), par.data(), tol, extent[0] * relParTol, extent[1] * relParTol,
                    types);
}

namespace {

// The parameter rectangle of the singularity tests and the cached answers of its four sides,
// indexed by SingularVertexType.
class SideTester {
public:
    SideTester(const GeomSurf& surf, double tol) : surf_(surf), tol2_(tol * tol)
    {
        // A periodic direction is taken as 0 to its period whatever getParMin returns, so the
        // points tested must be given in that range.
        for (int d = 0; d < 2; ++d) {
            lo_[d] = surf.isPeriodic(d) ? 0.0 : surf.getParMin(d);
            hi_[d] = surf.isPeriodic(d) ? surf.getPeriod(d) : surf.getParMax(d);
        }
    }
    double lo(int d) const { return lo_[d]; }
    double hi(int d) const { return hi_[d]; }

    // Both ends of the side lie strictly within tol of its middle.
    bool singular(vngeom::SingularVertexType side)
    {
        // Each side is evaluated at most once per tester, and only when a point lies near it. The
        // side indexes arrays of four, so SingularNone must be filtered out by the caller.
        if (!tested_[side]) {
            tested_[side] = true;
            singular_[side] = collapsed(side);
        }
        return singular_[side];
    }

private:
    bool collapsed(vngeom::SingularVertexType side) const
    {
        const double uMid = (lo_[0] + hi_[0]) * 0.5;
        const double vMid = (lo_[1] + hi_[1]) * 0.5;
        std::array<vnvec::DVec2, 3> at;
        // Entry 1 is the middle of the side and entries 0 and 2 its ends; the default case is the
        // UMax side.
        switch (side) {
        case vngeom::SingularVMin: at = {{{hi_[0], lo_[1]}, {uMid, lo_[1]}, {lo_[0], lo_[1]}}}; break;
        case vngeom::SingularVMax: at = {{{lo_[0], hi_[1]}, {uMid, hi_[1]}, {hi_[0], hi_[1]}}}; break;
        case vngeom::SingularUMin: at = {{{lo_[0], lo_[1]}, {lo_[0], vMid}, {lo_[0], hi_[1]}}}; break;
        default: at = {{{hi_[0], hi_[1]}, {hi_[0], vMid}, {hi_[0], lo_[1]}}}; break;
        }
        const vnvec::DVec3 middle = geomsurfPointAt(surf_, at[1][0], at[1][1]);
        return (geomsurfPointAt(surf_, at[0][0], at[0][1]) - middle).norm2() < tol2_ &&
               (geomsurfPointAt(surf_, at[2][0], at[2][1]) - middle).norm2() < tol2_;
    }

    const GeomSurf& surf_;
    double tol2_;
    double lo_[2];
    double hi_[2];
    bool tested_[4] = {};
    bool singular_[4] = {};
};

}  // namespace

void GeomSurf::singularEdgeAux(int count, const vnvec::DVec2* par, double tol, double parTolU, double parTolV,
                               std::vector<vngeom::SingularVertexType>& types) const
{
    using vngeom::SingularNone;
    // The max keeps a negative count from turning into a huge size. Old content is overwritten,
    // and on a domain that is not a box every entry stays SingularNone.
    types.assign(std::max(count, 0), SingularNone);
    if (!isParBoxDomain()) return;
    SideTester sides(*this, tol);
    const bool uBounded = !isUnbounded(0);
    const bool vBounded = !isUnbounded(1);
    for (int k = 0; k < count; ++k) {
        const double u = par[k][0];
        const double v = par[k][1];
        vngeom::SingularVertexType vSide = SingularNone;
        vngeom::SingularVertexType uSide = SingularNone;
        // A side of constant v runs along u, so its middle and ends exist only when u is bounded;
        // the test for the u sides depends on v in the same way.
        if (uBounded) {
            // With v from 0 to 1 and parTolV 0.01, v = 0.005 is near VMin, 0.995 near VMax and 0.5
            // near neither. With parTolV 0 a point exactly on the boundary matches no side.
            if (v < sides.lo(1) + parTolV)
                vSide = vngeom::SingularVMin;
            else if (v > sides.hi(1) - parTolV)
                vSide = vngeom::SingularVMax;
        }
        if (vBounded) {
            if (u > sides.hi(0) - parTolU)
                uSide = vngeom::SingularUMax;
            else if (u < sides.lo(0) + parTolU)
                uSide = vngeom::SingularUMin;
        }
        // Near a corner a collapsed v side wins, and the u side is evaluated only when the v side
        // gave no answer.
        if (vSide != SingularNone && sides.singular(vSide)) types[k] = vSide;
        if (uSide != SingularNone && types[k] == SingularNone && sides.singular(uSide)) types[k] = uSide;
    }
}

void GeomSurf::getSampleCoord(Array<double, 2>& coords, Array<double, 2>& params) const
{
    // The sizes must be set first, since drawParameters fills as many columns as params has. Both
    // calls share one local seed, u before v, so swapping them changes the samples.
    params.resize(2, 4);
    coords.resize(3, 4);
    unsigned seed = geomGetRandSeed();
    vngeom::manifold_detail::drawParameters(*this, 0, seed, params);
    vngeom::manifold_detail::drawParameters(*this, 1, seed, params);
    for (int j = 0; j < 4; ++j) {
        const vnvec::DVec3 x = geomsurfPointAt(*this, params(0, j), params(1, j));
        for (int i = 0; i < 3; ++i) coords(i, j) = x[i];
    }
}
