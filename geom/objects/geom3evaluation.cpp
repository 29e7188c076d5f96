/*
 * Evaluates edges through their polygons, with arc length as the parameter, and faces through
 * their derivatives. The edge methods check the index, fetch the edge's polygon and leave
 * evaluation or projection to it. Two further routines deal with places where a single evaluation
 * is not enough: one measures the turn between two edges meeting at a vertex, the other finds a
 * face normal at a point by approaching it from two sides and extrapolating.
 */
#include "tqgeom/geom3.h"

#include "limitextrapolation.h"
#include "tqarray/array.h"
#include "tqgeom/edgepolygon.h"
#include "tqgeom/geom3virtual.h"
#include "tqgeom/geominfo.h"
#include "tqgeom/geomreal.h"
#include "tqutil/exception.h"

#include <array>

namespace {

void geom3evalCheckEdge(const Geom3& g, int edg, int line)
{
    if (edg < 0 || edg >= g.getNumEdg())
        throw vnbase::Exception("geom3", line, "Edge_index_not_valid", "Edge", edg);
}

constexpr int singularPairs = 5;

[[noreturn]] void geom3evalAssertion(int line) { throw vnbase::Exception("geom3", line, "TOLVEX_assertion_failure"); }

// The direction leaving the vertex along the edge: forward at the start (code +1), backward at
// the end (code -1).
vnvec::DVec3 geom3evalLeaving(const EdgePolygon& polygon, int code)
{
    const double s = code == 1 ? 0.0 : polygon.getArcLength();
    vnvec::DVec3 x, dx;
    evalEdgeChainPointTangent(polygon, s, &x, &dx);
    return code == 1 ? dx : -dx;
}

}  // namespace

void evalEdgeChainPointTangent(const EdgePolygon& polygon, double s, vnvec::DVec3* x, vnvec::DVec3* dx)
{
    polygon.edgeChainEval(1, &s, 1, x, dx, nullptr, nullptr);
}

void Geom3::faceDerivFromEval(const Array<int, 1>& fac, const Array<double, 2>& par, int nDeriv,
                              Array<double, 3>& out) const
{
    const std::size_t n = fac.dim(0);
    // Counts the value and its partial derivatives up to order nDeriv: 1, 3 or 6 slices for orders
    // 0, 1 and 2. The local array holds six vectors, so nDeriv must not exceed 2.
    const auto slices = static_cast<std::size_t>((nDeriv + 1) * (nDeriv + 2) / 2);
    out.resize(std::size_t{3}, n, slices);
    for (std::size_t j = 0; j < n; ++j) {
        std::array<vnvec::DVec3, 6> d{};
        faceEval(fac(j), par(0, j), par(1, j), nDeriv, &d[0], &d[1], &d[2], &d[3], &d[4], &d[5]);
        for (std::size_t k = 0; k < slices; ++k)
            for (int c = 0; c < 3; ++c)
                out(c, j, k) = d[k][c];
    }
}

void Geom3::edgeEvalArcLenPar(int edg, double s, int nDeriv, vnvec::DVec3* x, vnvec::DVec3* d1, vnvec::DVec3* d2,
                              vnvec::DVec3* d3) const
{
    geom3evalCheckEdge(*this, edg, __LINE__);
    getEdgePolygon(edg, false)->edgeChainEval(1, &s, nDeriv, x, d1, d2, d3);
}

void Geom3::edgeChainProject(int edg, int n, const vnvec::DVec3* pts, double s0, double* par, double* dist) const
{
    geom3evalCheckEdge(*this, edg, __LINE__);
    getEdgePolygon(edg, false)->edgeChainProject(n, pts, s0, par, dist, getAbsTol());
}

// Row 0 holds the start and row 1 the end of each edge's parameter range, which runs from 0 to the
// polygon's arc length.
void Geom3::getEdgParam(Array<double, 2>& par) const
{
    const int n = getNumEdg();
    par.resize(2, n);
    for (int e = 0; e < n; ++e) {
        par(0, e) = 0;
        par(1, e) = getEdgePolygon(e, false)->getArcLength();
    }
}

// Returns the cosine of the turn between two edges: 1 where one continues the other smoothly, 0 at
// a right angle and -1 where it folds back. The order of the edges does not matter, since
// exchanging them negates both directions.
double Geom3::getEdgTangentDeviationAtVtx(const vnvec::SmallSet<std::pair<int, int>, 4>& edges,
                                         const std::vector<std::shared_ptr<EdgePolygon>>& polys)
{
    if (edges.size() != 2)
        geom3evalAssertion(__LINE__);
    // Polygons are looked up by edge index, so polys must hold one for each of the two edges.
    // Codes other than 1 and -1 give no direction along the edge and are refused.
    for (const auto& [edge, code] : edges)
        if ((code != 1 && code != -1) || edge < 0 || edge >= static_cast<int>(polys.size()) || !polys[edge])
            geom3evalAssertion(__LINE__);
    const vnvec::DVec3 arriving = -geom3evalLeaving(*polys[edges[0].first], edges[0].second);
    const vnvec::DVec3 leaving = geom3evalLeaving(*polys[edges[1].first], edges[1].second);
    return dot(arriving / arriving.norm(), leaving / leaving.norm());
}

// The normal is never evaluated at p itself. Each step takes one point towards a and one towards
// b, averages their normals, and the averages lead to the value at p.
void Geom3::faceNormalSingular(const vngeom::Param2d& p, const vnvec::DVec2& a, const vnvec::DVec2& b,
                               vnvec::DVec3& n) const
{
    // Pairs at 1/2, 1/8, 1/64, 1/1024 and 1/32768 of the way from p to a and to b.
    const vnvec::DVec2 P(p.u, p.v);
    constexpr std::array<double, singularPairs> distance{1.0 / 2, 1.0 / 8, 1.0 / 64, 1.0 / 1024, 1.0 / 32768};
    Array<int, 1> faces(2 * singularPairs);
    Array<double, 2> par(2, 2 * singularPairs);
    for (int k = 0; k < singularPairs; ++k) {
        const vnvec::DVec2 A = P + distance[k] * (a - P), B = P + distance[k] * (b - P);
        // Columns 2k and 2k + 1 form pair k, the first on the side of a and the second on the side
        // of b; the averaging below relies on this layout.
        faces(2 * k) = faces(2 * k + 1) = p.face;
        par(0, 2 * k) = A.x();
        par(1, 2 * k) = A.y();
        par(0, 2 * k + 1) = B.x();
        par(1, 2 * k + 1) = B.y();
    }
    Array<double, 3> deriv;
    int sense = 0;
    if (isVirtualGeom()) {
        const Geom3Virtual& virt = geom3virtual_cast(*this);
        const Geom3& real = geom3_cast(virt.geomRealConstRef().geomReal());
        real.faceDeriv(faces, par, 1, deriv);
        // The derivatives come from the real face, so its sense is combined with the virtual
        // face's direction: sense 1 with direction -1 gives -1.
        sense = real.getBndMfdSense(p.face) * virt.getRealFacDirection(p.face);
    } else {
        faceDeriv(faces, par, 1, deriv);
        sense = getBndMfdSense(p.face);
    }
    std::vector<vnvec::DVec3> normals;
    evalFaceNormal(deriv, std::vector<int>(2 * singularPairs, sense), normals);

    std::array<vnvec::DVec3, singularPairs> mean;
    std::array<double, singularPairs> spread{};
    for (int k = 0; k < singularPairs; ++k) {
        const vnvec::DVec3 sum = normals[2 * k] + normals[2 * k + 1];
        mean[k] = sum / sum.norm();
        spread[k] = (normals[2 * k] - normals[2 * k + 1]).norm2();
    }
    int accepted = 1;
    // Closer pairs are accepted while their two normals keep drawing together, within a small
    // rounding allowance, and the mean does not turn by 90 degrees or more. The first pair that
    // fails ends the search, even if later ones would pass.
    while (accepted < singularPairs && spread[accepted] < spread[accepted - 1] + 2.220446049250313e-14 &&
           dot(mean[accepted - 1], mean[accepted]) > 0)
        ++accepted;
    n = mean[accepted - 1];
    // Extrapolation needs three means; with fewer, the closest accepted one is the answer. The
    // weights depend on distances relative to the closest pair: with all five accepted, the ratios
    // are 32 and 512.
    if (accepted >= 3) {
        const double last = distance[accepted - 1];
        const LimitWeights w = limitWeights(distance[accepted - 2] / last, distance[accepted - 3] / last);
        n = w.last * mean[accepted - 1] + w.middle * mean[accepted - 2] + w.earliest * mean[accepted - 3];
        n /= n.norm();
    }
}
