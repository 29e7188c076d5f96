/*
 * Builds the polygons of virtual edges from their chains of kept real edges, and derives
 * straightness, mesh resolution and arc-length flags. Polygons are made on demand and stay cached
 * until they are cleared, so whatever changes the topology or the coordinates has to drop them.
 * The arc-length flags depend on the topology alone and have to be set again after it changes.
 */
#include "tqgeom/geom2virtual.h"

#include "tqarray/array.h"
#include "tqarray/numerics.h"
#include "tqgeom/domadj.h"
#include "tqgeom/edgepolygon.h"
#include "tqgeom/geom2real.h"
#include "tqgeom/geomcurve2.h"
#include "tqgeom/virtualtopo.h"
#include "tqutil/exception.h"
#include "virtualedgepolygon.h"


#include <algorithm>
#include <cmath>
#include <cstddef>

namespace {

constexpr const char* geom2virtualPolygonSource = "geom2virtual";

// The sample points of the curve as columns.
Array<double, 2> samplesOf(const GeomCurve2& curve)
{
    Array<double, 2> coords;
    curve.getCoordForSpannedDim(coords);
    return coords;
}

}  // namespace

// Uses the same builder as computeEdgePolygon, so a polygon does not depend on which of the two
// fills the cache.
const std::shared_ptr<EdgePolygon>& Geom2Virtual::getEdgePolygon(int edge, bool mayComputeInParallel) const
{
    return cachedVirtualEdgePolygon(edgePolygons, edge, getNumEdg(), mayComputeInParallel, geom2virtualPolygonSource,
                                    [this](int e) { return newEdgePolygon(e); });
}

void Geom2Virtual::computeEdgePolygons() const
{
    // The real polygons stand while the real geometry does: only the missing ones are built,
    // since other virtual geometries over the same real one may read them at the same time.
    realGeom->completeEdgePolygons();
    // The maximum with 0 keeps a negative count from becoming a huge unsigned size.
    edgePolygons.reserve(static_cast<std::size_t>(std::max(getNumEdg(), 0)));
    Geom::computeEdgePolygons();
}

void Geom2Virtual::computeEdgePolygon(int edge) const
{
    fillVirtualEdgePolygon(edgePolygons, edge, [this](int e) { return newEdgePolygon(e); });
}

std::shared_ptr<EdgePolygon> Geom2Virtual::newEdgePolygon(int edge) const
{
    const double scale = getGScale(FirstBox);
    // Both relative tolerances are multiplied by the size of the geometry to become lengths.
    return virtualEdgePolygon(*realGeom, keptRealEdges(edge), resTol * scale, gtol * scale, geom2virtualPolygonSource);
}

void Geom2Virtual::clearEdgePolygons() { edgePolygons.clear(); }

// An edge is linear if each real edge in its chain is and if all their sample points lie on one
// line. Dimensions other than 1 return true at once, and an edge without samples returns false.
bool Geom2Virtual::isEntityLinear(int dim, int ent) const
{
    if (dim != 1)
        return true;
    const auto chain = keptRealEdges(ent);
    std::vector<Array<double, 2>> samples;
    for (const auto& [r, dir] : chain) {
        if (!realGeom->isEntityLinear(1, r))
            return false;
        samples.push_back(samplesOf(*realGeom->getEdgMfd(r)));
    }
    if (samples.empty() || samples[0].dim(1) == 0)
        return false;
    const double ox = samples[0](0, 0), oy = samples[0](1, 0);
    std::vector<double> diffs;
    // A virtual edge also contributes its two end vertices, so an end that lies off the line of
    // the samples makes it not linear.
    if (isVirtual(1, ent)) {
        const auto& ends = getDomAdj()->getAdjForDimPair(1, 0, vngeom::MergeVoidRegions).at(static_cast<std::size_t>(ent));
        if (ends.size() != 2)
            throw vnbase::Exception(geom2virtualPolygonSource, __LINE__, "TOLVEX_assertion_failure");
        for (const auto& [v, sign] : ends) {
            vnvec::DVec2 xy;
            getVertexCoord(v, xy);
            diffs.insert(diffs.end(), {xy[0] - ox, xy[1] - oy});
        }
    }
    for (std::size_t k = 0; k < samples.size(); ++k)
        for (std::size_t j = k == 0 ? 1 : 0; j < samples[k].dim(1); ++j)
            diffs.insert(diffs.end(), {samples[k](0, j) - ox, samples[k](1, j) - oy});
    Array<double, 2> matrix(2, diffs.size() / 2);
    // The x, y pairs are written straight through, which relies on the array being stored column
    // by column.
    std::copy(diffs.begin(), diffs.end(), matrix.data());
    // Points (0,0), (1,1), (2,2) give the differences (1,1), (2,2) and rank 1, while (0,0), (1,1),
    // (2,0) give rank 2. If all points coincide the rank is 0 and the result is false.
    return vnarray::rank(matrix, gtol) == 1;
}

// The densest real edge sets the density for the whole chain. Lengths 1 and 3 with 10 and 6 points
// give densities 10 and 2, hence 10 * 4 = 40 points. An empty chain gives 0.
int Geom2Virtual::getEdgNumMeshResPoints(int edge) const
{
    const auto chain = keptRealEdges(edge);
    std::vector<double> lengths;
    double total = 0;
    for (const auto& [r, dir] : chain) {
        lengths.push_back(realGeom->getEdgePolygon(r, false)->getArcLength());
        total += lengths.back();
    }
    double density = 0;
    for (std::size_t j = 0; j < chain.size(); ++j) {
        // Counting each edge with at least 0.5 % of the total keeps a tiny one from dominating: in
        // a chain of length 10, an edge of 0.001 counts as 0.05. If the total is 0, the test below
        // avoids the division.
        const double length = std::max(lengths[j], 0.005 * total);
        if (length > 0)
            density = std::max(density, realGeom->getEdgNumMeshResPoints(chain[j].first) / length);
    }
    return static_cast<int>(std::floor(density * total + 0.5));
}

// Flags are set but not cleared, so an edge within the size that was flagged before stays flagged.
// With 6 mesh, 4 physics and 3 current edges, of which edge 1 is virtual, the edges 1, 4 and 5 are
// set.
void Geom2Virtual::setupArcLengthParameters()
{
    const int mesh = topo->getNumMeshEnt(1), physics = topo->getNumPhysicsEnt(1), current = topo->getNumEnt(1);
    arcLengthFlags.resize(static_cast<std::size_t>(std::max(mesh, 0)), 0);
    for (int e = 0; e < mesh; ++e)
        if (e >= physics || (e < current && topo->isVirtualEnt(1, e)))
            arcLengthFlags[static_cast<std::size_t>(e)] = 1;
}
