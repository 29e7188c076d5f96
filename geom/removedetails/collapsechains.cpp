#include "collapsechains.h"

#include "collapsefailures.h"
#include "tqgeom/edgepolygon.h"
#include "tqgeom/geommesh.h"
#include "tqgeom/virtcollapsefactopo.h"

#include <algorithm>
#include <array>

namespace collapse_detail {

std::vector<double> chainEdgeLengths(const GeomMesh& geom, const vngeom::DomAdj::EdgeChain& chain)
{
    std::vector<double> out;
    out.reserve(chain.size());
    for (const auto& entry : chain) out.push_back(geom.getEdgePolygon(entry.first, false)->getArcLength());
    return out;
}

std::vector<double> normalisedPositions(const std::vector<double>& lengths, double& total)
{
    std::vector<double> out(1, 0.0);
    out.reserve(lengths.size() + 1);
    total = 0;
    for (double l : lengths) out.push_back(total += l);
    if (total > 0)
        for (double& p : out) p /= total;
    return out;
}

namespace {

// The points of the chain at the ascending fractions.
template <std::size_t N>
std::array<vnvec::DVec3, N> ccChainPoints(const GeomMesh& geom, const vngeom::DomAdj::EdgeChain& chain,
                                          const std::vector<double>& positions, const std::array<double, N>& fractions)
{
    require(positions.size() == chain.size() + 1 && !chain.empty(), __LINE__);
    std::array<vnvec::DVec3, N> out;
    std::size_t j = 1;
    for (std::size_t k = 0; k < N; ++k) {
        const double t = fractions[k];
        while (j + 1 < positions.size() && positions[j] < t) ++j;
        const double span = positions[j] - positions[j - 1];
        double s = span > 0 ? (t - positions[j - 1]) / span : 0.0;
        const auto& [edge, dir] = chain[j - 1];
        if (dir == vngeom::DirAgainst) s = 1 - s;
        const EdgePolygon& polygon = *geom.getEdgePolygon(edge, false);
        vngeom::evalEdgeChainPoint(polygon, out[k], s * polygon.getArcLength());
    }
    return out;
}

}  // namespace

double chainGap(const GeomMesh& geom, const vngeom::DomAdj::EdgeChain& a, const std::vector<double>& positionsA,
                const vngeom::DomAdj::EdgeChain& b, const std::vector<double>& positionsB)
{
    static constexpr std::array<double, 3> fractions = {0.2717, 0.4863, 0.7352};
    const auto pa = ccChainPoints(geom, a, positionsA, fractions);
    const auto pb = ccChainPoints(geom, b, positionsB, fractions);
    double gap = 0;
    for (std::size_t k = 0; k < fractions.size(); ++k) gap = std::max(gap, (pa[k] - pb[k]).norm());
    return gap;
}

double relativeWidth(double gap, double shortestEdge, double length)
{
    return std::min(std::min(gap, 0.32 * shortestEdge) / length, 0.25);
}

}  // namespace collapse_detail
