/*
 * Splits edges at given arc length parameters and stores how old entities map to new ones. The
 * options are checked first, then the full mesh geometry is shown, each edge is split in the
 * topology, the result is canonized, and both associations are composed into one history. A holder
 * passed through all steps carries a copy of the real geometry if one gets made. That copy becomes
 * the geometry's own real geometry, and its presence decides whether the real side is canonized
 * too.
 */
#include "tqgeom/geomvirtual.h"

#include "tqgeom/assochistory.h"
#include "tqgeom/edgepolygon.h"
#include "tqgeom/geom.h"
#include "tqgeom/geomassoc.h"
#include "tqgeom/geomreal.h"
#include "tqgeom/virtualtopo.h"
#include "tqutil/exception.h"
#include "tqutil/prop.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <map>
#include <memory>
#include <numeric>

namespace {

constexpr const char* partitionSource = "geomvirtual";
constexpr const char* partitionMeshControlKey =
    "Failed_to_update_mesh_control_entities_Move_the_operation_above_the_operations_defining_mesh_control_entities";

[[noreturn]] void refusePartition(int line) { throw vnbase::Exception(partitionSource, line, "Internal_geometry_error"); }

// Every position a number in [0, 1].
void checkPartitionPositions(const std::vector<double>& positions)
{
    // The negated range test also refuses NaN, for which both comparisons are false.
    for (double p : positions)
        if (!(p >= 0 && p <= 1))
            refusePartition(__LINE__);
}

// Refuses a negative edge or one with mesh control, in the given order.
void checkPartitionEdges(const vngeom::VirtualTopo& topo, const std::vector<int>& edges)
{
    for (int e : edges) {
        if (e < 0)
            refusePartition(__LINE__);
        // The message shows the edge number counted from 1, hence e + 1.
        if (topo.hasMeshControl(1, e))
            throw vnbase::Exception(partitionSource, __LINE__, partitionMeshControlKey, "Edge", e + 1);
    }
}

// With projected positions and several edges edge i gets position i, else every edge gets all
// positions in ascending order.
std::vector<std::vector<double>> partitionLists(std::vector<double> positions, std::size_t edgeCount, bool projected)
{
    // Projected, edges {3, 7} with positions {0.6, 0.2} give {{0.6}, {0.2}}, so the order must be
    // kept and the sizes must match. Not projected, both edges get {0.2, 0.6}.
    if (projected && edgeCount > 1) {
        if (positions.size() != edgeCount)
            refusePartition(__LINE__);
        std::vector<std::vector<double>> lists;
        for (double p : positions)
            lists.push_back({p});
        return lists;
    }
    // Ascending order is required later, where partitionEdgeFromParam measures the gap between
    // neighbouring positions.
    std::sort(positions.begin(), positions.end());
    return std::vector<std::vector<double>>(edgeCount, positions);
}

// Per dimension 0 .. sdim the identity list over the real entities.
std::vector<std::vector<int>> identityOrigins(const Geom& real, int sdim)
{
    std::vector<std::vector<int>> origins(static_cast<std::size_t>(sdim) + 1);
    for (int d = 0; d <= sdim; ++d) {
        origins[d].resize(static_cast<std::size_t>(real.getNumEnt(d)));
        std::iota(origins[d].begin(), origins[d].end(), 0);
    }
    return origins;
}

// Per dimension and virtual entity the real indices of its kept real entities.
std::vector<std::vector<std::set<int>>> keptRealSets(const vngeom::VirtualTopo& topo, int sdim)
{
    std::vector<std::vector<std::set<int>>> sets(static_cast<std::size_t>(sdim) + 1);
    for (int d = 0; d <= sdim; ++d) {
        sets[d].resize(static_cast<std::size_t>(topo.getNumEnt(d)));
        for (int t = 0; t < topo.getNumEnt(d); ++t) {
            // Only the index of each real entity goes into the set; the second half of the pair is
            // dropped.
            vngeom::VirtualTopo::RealEntList reals;
            topo.getKeptRealEnt(d, t, reals, false);
            for (const auto& real : reals)
                sets[d][static_cast<std::size_t>(t)].insert(real.first);
        }
    }
    return sets;
}

}  // namespace

void GeomVirtual::partitionEdgesVirtual(const std::vector<int>& edges, vnbase::Prop& opts)
{
    opts.check("arclenparam", false);
    if (!opts.got("arclenparam"))
        refusePartition(__LINE__);
    opts.check("vtxcoordproj", false);
    const bool projected = opts.got("vtxcoordproj");
    const std::shared_ptr<vngeom::VirtualTopo> topo = virtualTopo();
    checkPartitionEdges(*topo, edges);
    const std::vector<double> positions = opts.getVectorDouble("arclenparam");
    checkPartitionPositions(positions);
    const std::vector<std::vector<double>> lists = partitionLists(positions, edges.size(), projected);

    useFullMeshGeometry(true);
    const std::shared_ptr<GeomReal> real = geomRealPtr();
    GeomRealCopyWrapper holder(*real);
    const std::shared_ptr<vngeom::GeomAssoc> partitionAssoc = partitionEdgesFromParam(edges, lists, false, holder);
    // Canonizing works on the real geometry in place, so it is requested only when the split left
    // a copy in the holder.
    const std::shared_ptr<vngeom::GeomAssoc> canonizeAssoc = canonizeVirtual(holder.getCopy() != nullptr);
    auto composed = std::make_shared<vngeom::GeomAssoc>(virtualTopo()->sdim);
    // The partition map leads from the old entities to the split ones and the canonization map
    // from there to the sorted ones; composed, they lead from old to final numbering.
    composed->composeAssoc(*canonizeAssoc, *partitionAssoc);
    geomVirtual().setAssocHistory(std::make_shared<AssocHistory>(composed));
    useFullMeshGeometry(false);
}

// Splits the edges one after the other and returns the association from the entities before the
// first split to those after the last. The origin lists start as identities over the real entities
// and are handed to each split for vertices and edges.
std::shared_ptr<vngeom::GeomAssoc>
GeomVirtual::partitionEdgesFromParam(const std::vector<int>& edges, const std::vector<std::vector<double>>& positions,
                                     bool endVertices, GeomRealCopyWrapper& holder)
{
    if (positions.size() != edges.size())
        refusePartition(__LINE__);
    const int sdim = geomVirtual().getSDim();
    std::vector<std::vector<int>> origins = identityOrigins(geomRealConstRef().geomReal(), sdim);
    std::vector<int> oldCounts;
    for (int d = 0; d <= sdim; ++d)
        oldCounts.push_back(virtualTopoConstRef().getNumEnt(d));
    const std::shared_ptr<vngeom::VirtualTopo> topo = virtualTopo();
    // Taken by value, like the counts above, because the loop changes the topology and the
    // association needs the state from before it.
    const std::vector<std::map<int, int>> oldRealToVirt = topo->realToVirt;
    for (std::size_t j = 0; j < edges.size(); ++j)
        partitionEdgeFromParam(edges[j], positions[j], endVertices, holder, origins[0], origins[1],
                               std::numeric_limits<double>::quiet_NaN());
    useFullMeshGeometry(true);
    return createAssoc(keptRealSets(*virtualTopo(), sdim), origins, oldRealToVirt, oldCounts);
}

void GeomVirtual::partitionEdgeFromParam(int edge, const std::vector<double>& positions, bool endVertices,
                                         GeomRealCopyWrapper& holder, std::vector<int>& vertexOrigins,
                                         std::vector<int>& edgeOrigins, double tol)
{
    const Geom& geom = geomVirtual();
    if (edge < 0 || edge >= geom.getNumEnt(1))
        refusePartition(__LINE__);
    checkPartitionPositions(positions);
    const std::shared_ptr<EdgePolygon>& polygon = geom.getEdgePolygon(edge, false);
    polygon->checkError();
    const double length = polygon->getArcLength();
    // NaN stands for "no tolerance given" and is replaced by the geometry's relative tolerance
    // scaled to the length of this edge.
    if (std::isnan(tol))
        tol = length * geom.getResTol();
    // Neighbours must lie at least half the tolerance apart in arc length. With length 2 and tol
    // 0.01, positions 0.5 and 0.502 are 0.004 apart, less than 0.005, and are refused.
    for (std::size_t k = 1; k < positions.size(); ++k)
        if (tol / 2 > (positions[k] - positions[k - 1]) * length)
            throw vnbase::Exception(partitionSource, __LINE__, "Partitioning_vertices_coincide");
    const std::shared_ptr<vngeom::VirtualTopo> topo = virtualTopo();
    topo->partitionEdgeFromParam(edge, positions, endVertices, holder, vertexOrigins, tol, edgeOrigins);
    // Installing the copy at once lets the next edge of the same partition work on the real
    // geometry that already holds this split.
    if (holder.getCopy())
        setGeomReal(holder.getCopy());
}
