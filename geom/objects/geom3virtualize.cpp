#include "geom3virtual.h"

#include "domadj.h"
#include "exception.h"
#include "geom3real.h"
#include "prop.h"
#include "virtualtopo.h"

#include <cstddef>
#include <memory>
#include <set>
#include <vector>

// The driver of 3D virtual operations: parse once, then the steps in their fixed order.

namespace {

constexpr const char* g3vzSource = "geom3virtual";

// The selection asks for a step that is not offered yet: composite domains and ignored faces,
// face and narrow-region collapses, edge collapses and vertex merges.
bool g3vzNeedsMissingStep(const vngeom::VirtualOpSelection& sel)
{
    return sel.hasIgnoFac || sel.hasCompDom || sel.hasCollFac || sel.hasCollFacRegions || sel.hasCollEdg;
}

// The "forcekeepvtx" vertices, each inside the numVtx vertices of the selection.
std::vector<int> g3vzForceKept(const vnbase::Prop& in, std::size_t numVtx)
{
    if (!in.got("forcekeepvtx"))
        return {};
    std::vector<int> kept = in.getVectorInt("forcekeepvtx");
    for (int v : kept)
        if (v < 0 || static_cast<std::size_t>(v) >= numVtx)
            throw vnbase::Exception(g3vzSource, __LINE__, "Vertex_index_is_not_valid", "Vertex", v + 1);
    return kept;
}

// The caller's adjacency becomes that of the physics geometry after the change.
void g3vzRefresh(Geom3Virtual& g, std::shared_ptr<vngeom::DomAdj>& adjacency)
{
    g.useFullMeshGeometry(false);
    adjacency = g.getDomAdj();
    g.useFullMeshGeometry(true);
}

// Composite faces and ignored edges; the vertices that this marks for ignoring go back unless
// force-kept, and the edge selections follow the new edge numbers.
void g3vzCompositeFaces(Geom3Virtual& g, vngeom::VirtualOpSelection& sel, const std::vector<int>& forceKept,
                        std::shared_ptr<vngeom::DomAdj>& adjacency)
{
    std::vector<int> edgMap;
    g.compositeEnt2D(sel.compFac, sel.ignoreAdjacent, *adjacency, sel.ignoVtx, sel.ignoEdg, edgMap, sel.keepForMesh);
    g3vzRefresh(g, adjacency);
    if (g.selfIntersectingFac())
        throw vnbase::Exception(g3vzSource, __LINE__, "The_operation_resulted_in_an_invalid_geometry",
                                "Self-intersecting face generated.");
    for (int v : forceKept)
        sel.ignoVtx[static_cast<std::size_t>(v)] = 0;
    sel.updateHasIgnoVtx();
    sel.remapSelection(edgMap, g.getNumEdg());
}

}  // namespace

void Geom3Virtual::virtualizeAux(vnbase::Prop& in, vnbase::Prop&, std::shared_ptr<vngeom::DomAdj>& adjacency)
{
    vngeom::VirtualOpSelection sel;
    topo->parseOperation(in, *getDomAdj(), *adjacency, sel);
    if (g3vzNeedsMissingStep(sel))
        throw vnbase::Exception(g3vzSource, __LINE__, "Unsupported_operation_on_this_type_of_object");
    const std::vector<int> forceKept = g3vzForceKept(in, sel.ignoVtx.size());
    setIdentityAssocHistory(false);
    renderCache.reset();
    if (sel.hasIgnoEdg || sel.hasCompFac)
        g3vzCompositeFaces(*this, sel, forceKept, adjacency);
    if (sel.hasIgnoVtx || sel.hasCompEdg) {
        std::vector<int> edgMap;
        compositeEdg(sel.compEdg, *adjacency, sel.ignoVtx, edgMap, sel.keepForMesh);
    }
}

bool Geom3Virtual::selfIntersectingFac() const
{
    const std::shared_ptr<vngeom::DomAdj> adj = getDomAdj();
    const std::shared_ptr<vngeom::DomAdj> realAdj = realGeom->getDomAdj();
    const auto& edgFac = adj->getAdjForDimPair(1, 2, vngeom::MergeVoidRegions);
    const auto& realEdgFac = realAdj->getAdjForDimPair(1, 2, vngeom::MergeVoidRegions);
    for (int e = 0; e < getNumEdg() && static_cast<std::size_t>(e) < edgFac.size(); ++e) {
        const auto& faces = edgFac[static_cast<std::size_t>(e)];
        if (faces.size() != 1 || faces[0].second != 2)
            continue;
        vngeom::VirtualEnt::RealEntList reals;
        topo->getRealEnt(2, faces[0].first, reals, false);
        std::set<int> own;
        for (const auto& [r, dir] : reals)
            own.insert(r);
        reals.clear();
        topo->getKeptRealEnt(1, e, reals, false);
        for (const auto& [r, dir] : reals) {
            if (r < 0)
                continue;
            int touching = 0;
            bool bothSides = false;
            for (const auto& [f, code] : realEdgFac.at(static_cast<std::size_t>(r)))
                if (own.count(f)) {
                    ++touching;
                    bothSides = bothSides || code == 2;
                }
            if (touching > 2 || (touching == 2 && bothSides))
                return true;
        }
    }
    return false;
}
