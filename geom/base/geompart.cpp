/*
 * Splits edges of a geometry part at arc length parameters or at points and records how the new
 * entities descend from the old ones. A parents array follows the origin of the edges during the
 * splits and is then turned into an association map. Canonizing the geometry afterwards yields a
 * map of its own, so the two are composed and the stored history leads from the state before the
 * split to the final numbering. The old vertex and edge counts must be read before the first
 * split.
 */
#include "tqgeom/geompart.h"

#include "edgesplit.h"

#include "basefailures.h"
#include "tqgeom/assochistory.h"
#include "tqgeom/geom.h"
#include "tqgeom/geomassoc.h"
#include "tqutil/exception.h"
#include "tqutil/prop.h"

#include <algorithm>
#include <cstddef>
#include <numeric>

using namespace base_detail;

namespace {

// The points of "vtxcoordproj" for each listed edge: all of them for a single edge, else one
// shared point or one point per edge; nothing for no edge.
std::vector<std::vector<double>> pointsPerEdge(const std::vector<double>& coords, std::size_t nEdges, int sdim,
                                               const char* source)
{
    const std::size_t nPoints = coords.size() / static_cast<std::size_t>(sdim);
    // A single edge takes the whole coordinate array, however many points it holds.
    if (nEdges == 1)
        return {coords};
    if (nEdges > 1 && nPoints != 1 && nPoints != nEdges)
        throw vnbase::Exception(source, __LINE__, "Invalid_property_value",
                                vnbase::Exception::Params{{"Property_name", "vtxcoordproj"},
                                                          {"Valid_value", "One point, one point per edge, or any "
                                                                          "number of points for a single edge."}});
    std::vector<std::vector<double>> points;
    for (std::size_t i = 0; i < nEdges; ++i) {
        // A shared point always starts at offset 0. Otherwise, with sdim 2, edge 2 reads the
        // coordinates at offsets 4 and 5.
        const auto first = coords.begin() + static_cast<std::ptrdiff_t>((nPoints == 1 ? 0 : i) * sdim);
        points.emplace_back(first, first + sdim);
    }
    return points;
}

}  // namespace

namespace edgesplit {

void splitListedEdges(const std::vector<int>& edges, vnbase::Prop& opts, int sdim, const char* source,
                      const Split& split)
{
    opts.check("arclenparam", false);
    // Parameters take precedence over points, and the same parameter list is applied to every
    // listed edge.
    if (opts.got("arclenparam")) {
        const std::vector<double> params = opts.getVectorDouble("arclenparam");
        for (int edge : edges)
            split(edge, params, true);
        return;
    }
    const auto points = pointsPerEdge(opts.getVectorDouble("vtxcoordproj"), edges.size(), sdim, source);
    for (std::size_t i = 0; i < points.size(); ++i)
        split(edges[i], points[i], false);
}

// Splits one edge and enters it as the parent of each edge reported as new. Example: with parents
// {0, 1, 2, 3}, splitting edge 1 into a new edge 4 gives {0, 1, 2, 3, 1}.
void splitEdge(GeomPart& part, int edge, const std::vector<double>& values, bool byParam, std::vector<int>& parents)
{
    std::vector<int> newVertices, newEdges;
    if (byParam)
        part.partitionEdgeFromParamPart(edge, values, true, newVertices, newEdges);
    else
        part.partitionEdgeFromCoordPart(edge, values, true, newVertices, newEdges);
    for (int q : newEdges) {
        // Numbers skipped by the growth stay at -1, which splitMap reads as having no parent.
        if (q >= static_cast<int>(parents.size()))
            parents.resize(q + 1, -1);
        parents.at(q) = edge;
    }
}

// Builds the map from the old entities to the split ones, where nV and nE are the counts before
// the split. It starts as the identity and replaces only dimensions 0 and 1.
std::shared_ptr<vngeom::GeomAssoc> splitMap(const Geom& g, int nV, int nE, std::vector<int> parents)
{
    std::vector<int> counts;
    g.getNEnt(counts);
    auto map = vngeom::GeomAssoc::createIdentity(counts, false);
    // Old vertices map to their own numbers, so vertices added by the split are nobody's image.
    std::vector<int> vertices(nV);
    std::iota(vertices.begin(), vertices.end(), 0);
    map->setAssocMap(0, vertices, counts[0]);
    parents.resize(std::max<std::size_t>(parents.size(), counts[1]), -1);
    std::vector<unsigned long> rows, cols;
    for (std::size_t e = 0; e < parents.size(); ++e)
        if (parents[e] >= 0) {
            // Rows are edges after the split and columns are their parents, so several rows may
            // share a column. Parents must lie below nE, the number of columns.
            rows.push_back(e);
            cols.push_back(static_cast<unsigned long>(parents[e]));
        }
    map->setAssocMapFromTriplet(1, 1, rows, cols, std::vector<double>(rows.size(), 1.0),
                                static_cast<int>(parents.size()), nE);
    return map;
}

std::shared_ptr<vngeom::GeomAssoc> canonizedAfter(Geom& g, const vngeom::GeomAssoc& split, const char* source)
{
    vnbase::Prop none;
    g.canonize(none);
    const auto history = g.getAssocHistory();
    if (!history)
        throw vnbase::Exception(source, __LINE__, "TOLVEX_assertion_failure");
    // The history describes only the renumbering by canonize, so it is composed with the split map
    // to reach back to the old entities.
    auto composed = std::make_shared<vngeom::GeomAssoc>(g.getSDim());
    composed->composeAssoc(*history->getParentMap(0), split);
    return composed;
}

}  // namespace edgesplit

GeomPart::~GeomPart() = default;

void GeomPart::partitionEdgesPart(const std::vector<int>& edges, vnbase::Prop& opts)
{
    Geom& g = geomPart();
    const int sdim = g.getSDim();
    if (sdim != 2 && sdim != 3)
        throw vnbase::Exception(GEOMPART_SOURCE, __LINE__, "Internal_geometry_error");
    const int nV = g.getNumVtx(), nE = g.getNumEdg();
    // Each edge starts as its own parent, which leaves edges that are not split mapped to
    // themselves.
    std::vector<int> parents(nE);
    std::iota(parents.begin(), parents.end(), 0);
    edgesplit::splitListedEdges(edges, opts, sdim, GEOMPART_SOURCE,
                                [&](int edge, const std::vector<double>& values, bool byParam) {
                                    edgesplit::splitEdge(*this, edge, values, byParam, parents);
                                });
    const auto partition = edgesplit::splitMap(g, nV, nE, parents);
    g.setAssocHistory(std::make_shared<AssocHistory>(edgesplit::canonizedAfter(g, *partition, GEOMPART_SOURCE)));
}

std::shared_ptr<Geom> geom_cast(std::shared_ptr<GeomPart>& part)
{
    if (!part)
        return nullptr;
    // The aliasing constructor shares ownership with part while pointing at its Geom, so the part
    // stays alive as long as the result does.
    return std::shared_ptr<Geom>(part, &part->geomPart());
}
