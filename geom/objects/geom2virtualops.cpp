/*
 * Runs the virtual operations of a 2D virtual geometry and those that reach its real geometry. A
 * combined request goes through up to three steps: composite domains with ignored edges, then
 * collapsed edges, then composite edges with ignored vertices. A step can renumber entities, so
 * selections are remapped and adjacency is retaken before the next one. Operations that bring in
 * new edges finish by setting the arc-length flags, and those that move or flip geometry drop the
 * cached data that depends on it.
 */
#include "tqgeom/geom2virtual.h"

#include "virtualoprecord.h"

#include "tqarray/sparse.h"
#include "tqgeom/domadj.h"
#include "tqgeom/geom2real.h"
#include "tqgeom/geomassoc.h"
#include "tqgeom/virtualtopo.h"
#include "tqutil/exception.h"
#include "tqutil/prop.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <set>

// The virtual operations of a 2D virtual geometry and the operations that change its real
// geometry.
namespace {

// The pairs (1, 2), (0, 2) and (0, 1) of the partial adjacency the virtual steps read.
const std::vector<std::vector<int>>& virtualStepPairs()
{
    // Stored as two rows and read by column: the upper row holds the lower dimension of each pair,
    // the lower row the higher one.
    static const std::vector<std::vector<int>> pairs = {{1, 0, 0}, {2, 2, 1}};
    return pairs;
}

[[noreturn]] void refuseInvalidCollapse(int line)
{
    throw vnbase::Exception("geom2virtual", line, "The_operation_resulted_in_an_invalid_geometry");
}

// The first kept real edge of every closed edge of the object.
std::set<int> closedRealEdges(const Geom2Virtual& geom, const vngeom::VirtualTopo& topo)
{
    // Real indices identify the edges here because a collapse renumbers the virtual ones. An edge
    // with -1 at both ends has no vertices and does not count as closed.
    std::vector<vngeom::StartEnd> ends;
    geom.getEdgVtxVec(ends);
    std::set<int> closed;
    for (std::size_t e = 0; e < ends.size(); ++e)
        if (ends[e].first != -1 && ends[e].first == ends[e].second)
            closed.insert(topo.getRealEdgIx(static_cast<int>(e)));
    return closed;
}

// Every edge holds a real edge and runs between two different vertices, unless it was one of
// the closed edges before.
void checkCollapsedEdges(const Geom2Virtual& geom, const vngeom::VirtualTopo& topo, const std::set<int>& closedBefore)
{
    // Meant to run after the collapse, with a set taken before it. An edge from vertex 3 to vertex
    // 3 passes only if its first real edge is in that set; otherwise the collapse has pulled its
    // two ends together and is refused.
    std::vector<vngeom::StartEnd> ends;
    geom.getEdgVtxVec(ends);
    for (std::size_t e = 0; e < ends.size(); ++e) {
        if (topo.getNumKeptRealEnt(1, static_cast<int>(e), false) == 0)
            refuseInvalidCollapse(__LINE__);
        const auto [start, end] = ends[e];
        if (start == -1 || end == -1)
            refuseInvalidCollapse(__LINE__);
        if (start == end && closedBefore.count(topo.getRealEdgIx(static_cast<int>(e))) == 0)
            refuseInvalidCollapse(__LINE__);
    }
}

}  // namespace

void Geom2Virtual::virtualize(vnbase::Prop& in, vnbase::Prop& out) { virtualizeVirtual(in, out); }

void Geom2Virtual::virtualizeAux(vnbase::Prop& in, vnbase::Prop&, std::shared_ptr<vngeom::DomAdj>& adj)
{
    if (in.got("forcekeepvtx"))
        in.get<std::vector<int>>("forcekeepvtx");
    std::shared_ptr<vngeom::DomAdj> partialAdj = getDomAdjPartial(virtualStepPairs());
    vngeom::VirtualOpSelection sel;
    topo->parseOperation(in, *partialAdj, *adj, sel);
    setIdentityAssocHistory(false);
    // Reads the adjacency with the full mesh geometry switched off and leaves it switched on,
    // which is the state that the next step starts from.
    const auto retakeAdjacency = [this, &adj] {
        useFullMeshGeometry(false);
        adj = getDomAdjPartial(virtualStepPairs());
        useFullMeshGeometry(true);
    };
    bool earlierStep = false;
    if (sel.hasIgnoEdg || sel.hasCompDom) {
        std::vector<int> edgeMap;
        compositeEnt2D(sel.compDom, sel.ignoreAdjacent, *adj, sel.ignoVtx, sel.ignoEdg, edgeMap, sel.keepForMesh);
        useFullMeshGeometry(true);
        // The ignored-vertex selection went through compositeEnt2D, so the flag derived from it is
        // refreshed. The remaining edge selection is then translated to the new numbering, with
        // the edge count after the step.
        sel.updateHasIgnoVtx();
        sel.remapSelection(edgeMap, getNumEdg());
        // Only a following collapse needs both adjacencies at this point. Without one, the last
        // step retakes adj itself because earlierStep is set.
        if (sel.hasCollEdg) {
            retakeAdjacency();
            partialAdj = getDomAdjPartial(virtualStepPairs());
        }
        earlierStep = true;
    }
    if (sel.hasCollEdg) {
        std::vector<int> mergedVtx;
        // Has to be taken before collapseEdg, since afterwards an edge that was closed all along
        // looks the same as one closed by the collapse.
        const std::set<int> closedBefore = closedRealEdges(*this, *topo);
        collapseEdg(sel.keepVtx, sel.removeVtx, sel.collEdg, *adj, *partialAdj, mergedVtx);
        checkCollapsedEdges(*this, *topo, closedBefore);
        if (sel.ignoreMerged && !mergedVtx.empty()) {
            // The merged vertices carry numbers from after the collapse, so the selection is
            // brought to the new vertex count first. Added entries start at 0, meaning not
            // ignored.
            sel.ignoVtx.resize(static_cast<std::size_t>(getNumVtx()), 0);
            for (int v : mergedVtx)
                sel.ignoVtx[static_cast<std::size_t>(v)] = 1;
            sel.updateHasIgnoVtx();
        }
        earlierStep = true;
    }
    if (sel.hasIgnoVtx || sel.hasCompEdg) {
        // If no step ran before, the adjacency built by the caller still fits and is used
        // unchanged.
        if (earlierStep)
            retakeAdjacency();
        std::vector<int> edgeMap;
        compositeEdg(sel.compEdg, *adj, sel.ignoVtx, edgeMap, sel.keepForMesh);
        useFullMeshGeometry(true);
    }
}

// First lets the topology work out the groups of merged vertices and edges, then applies them and
// records how old entities map to new ones. If the topology reports nothing to do, the method
// returns with mergedVtx and the history untouched.
void Geom2Virtual::collapseEdg(int vtxA, int vtxB, std::vector<int>& edgeSel, vngeom::DomAdj& adj,
                               vngeom::DomAdj& partialAdj, std::vector<int>& mergedVtx)
{
    const std::shared_ptr<vngeom::DomAdj> realAdj = realGeom->getDomAdj();
    std::vector<int> domFlags(static_cast<std::size_t>(getNumDom()), 0);
    bool domainsCollapse = false;
    vngeom::VirtualTopo::Groups vertexGroups, edgeGroups;
    if (!topo->collapseEdg(vtxA, vtxB, *this, adj, partialAdj, *realAdj, edgeSel, domFlags, domainsCollapse,
                           vertexGroups, edgeGroups))
        return;
    // The old counts have to be read before topo->collapseEdges, which changes what these getters
    // return; the maps below need both old and new sizes.
    const int numVtx = getNumVtx(), numEdg = getNumEdg(), numDom = getNumDom();
    topo->collapseEdges(vertexGroups, edgeGroups, edgeSel, {}, domFlags);
    // The position of a group is the new vertex number. The groups {0}, {1, 3}, {2} therefore add
    // 1 to mergedVtx.
    for (std::size_t j = 0; j < vertexGroups.size(); ++j)
        if (vertexGroups[j].size() >= 2)
            mergedVtx.push_back(static_cast<int>(j));
    useFullMeshGeometry(true);

    auto assoc = std::make_shared<vngeom::GeomAssoc>(2);
    setFirstMemberMap(*assoc, 0, vertexGroups, static_cast<int>(vertexGroups.size()), numVtx);
    std::vector<int> old2new;
    // A copy is padded with 0, meaning kept, up to the old edge count, so that edgeSel itself is
    // not resized.
    std::vector<int> removedEdges(edgeSel);
    removedEdges.resize(static_cast<std::size_t>(numEdg), 0);
    determineOld2NewEnt(removedEdges, old2new);
    assoc->setAssocMap(1, old2new, getNumEdg());
    // Domain maps have one entry more than there are domains, for the exterior at index 0. An
    // unchanged domain count means that the map is the identity.
    if (getNumDom() == numDom) {
        assoc->maps[2][2].identity(static_cast<std::uint64_t>(getNumDom() + 1));
    } else {
        // The leading 0 keeps the exterior and shifts the domains by one: the flags {0, 1} become
        // {0, 0, 1}.
        domFlags.insert(domFlags.begin(), 0);
        determineOld2NewEnt(domFlags, old2new);
        assoc->setAssocMap(2, old2new, getNumDom() + 1);
    }
    virtualoprecord::storeComposedHistory(*this, assoc);
}

// Domain and vertex selections are all zero, so edgeSel alone drives the step. The resulting edge
// map is not handed to the caller.
void Geom2Virtual::compositeDom(std::vector<int>& edgeSel, bool ignoAdj, vngeom::DomAdj& adj, bool keepForMesh)
{
    const std::vector<int> domSel(static_cast<std::size_t>(getNumDom()), 0);
    std::vector<int> vtxSel(static_cast<std::size_t>(getNumVtx()), 0), edgeMap;
    compositeEnt2D(domSel, ignoAdj, adj, vtxSel, edgeSel, edgeMap, keepForMesh);
}

void Geom2Virtual::csgVirtual(std::vector<std::shared_ptr<Geom>>& inputs, bool assembly, vnbase::Prop& in,
                              vnbase::Prop& out, vnutil::RunInfo& run)
{
    GeomVirtual::csgVirtual(inputs, assembly, in, out, run);
    setupArcLengthParameters();
}

void Geom2Virtual::compAssemblyPartVirtual(std::shared_ptr<Geom>& asmGeom, int part,
                                           std::vector<std::shared_ptr<Geom>>& tools, vnbase::Prop& in,
                                           vnbase::Prop& out, vnutil::RunInfo& run)
{
    GeomVirtual::compAssemblyPartVirtual(asmGeom, part, tools, in, out, run);
    setupArcLengthParameters();
}

// The flags come last because the partition changes the set of edges that they are indexed by.
void Geom2Virtual::partitionEdges(const std::vector<int>& edges, vnbase::Prop& opts)
{
    partitionEdgesVirtual(edges, opts);
    setupArcLengthParameters();
}

// The transform works on a duplicate, which replaces the real geometry only once it has succeeded.
// Other objects sharing the old real geometry do not move, and an exception leaves this one on the
// old one. Polygons, boxes and adjacency are then dropped, as they were derived from the old
// geometry.
void Geom2Virtual::transform(const vngeom::Transform& t, vnbase::Prop& opts, vnbase::Prop& out)
{
    const std::shared_ptr<Geom2Real> moved = geom2real_cast(realGeom->duplicate());
    moved->transform(t, opts, out);
    realGeom = moved;
    clearEdgePolygons();
    resetBoxes();
    resetAdjCache();
}

// Ends with the full mesh geometry switched off, whatever the state was before the call.
void Geom2Virtual::orientBnd(vnbase::Prop& out)
{
    useFullMeshGeometry(true);
    orientBndAux(out);
    useFullMeshGeometry(false);
}

void Geom2Virtual::swapEdgOrient(int edge)
{
    if (realGeom)
        topo->swapEdgOrient(edge, geomRealRef());
    resetAdjCache();
    // The polygon follows the direction of the edge, so this one is dropped; the others remain
    // valid. A negative index would turn into a huge position in the cast and is skipped.
    if (edge >= 0)
        edgePolygons.reset(static_cast<std::size_t>(edge));
}

void Geom2Virtual::regenerateMfds() { realGeom->regenerateMfds(); }
