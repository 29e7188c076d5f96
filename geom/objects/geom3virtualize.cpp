#include "tqgeom/geom3virtual.h"

#include "virtualoprecord.h"

#include "tqgeom/assochistory.h"
#include "tqgeom/domadj.h"
#include "tqgeom/geom3real.h"
#include "tqgeom/renderingmesh3d.h"
#include "tqgeom/virtualtopo.h"
#include "tqutil/exception.h"
#include "tqutil/prop.h"

#include <cstddef>
#include <memory>
#include <set>
#include <vector>

// The driver of 3D virtual operations: parse once, then the steps in their fixed order.

namespace {

constexpr const char* g3vzSource = "geom3virtual";
constexpr const char* g3vzInvalidKey = "The_operation_resulted_in_an_invalid_geometry";

// One call: the selection, the vertices kept from ignoring, the caller's adjacency and whether
// it lags behind the topology.
struct G3vzRun {
    Geom3Virtual& g;
    std::shared_ptr<vngeom::DomAdj>& adjacency;
    vngeom::VirtualOpSelection sel;
    std::vector<int> forceKept;
    bool stale = false;

    // The caller's adjacency becomes that of the physics geometry after the change.
    void refresh()
    {
        g.useFullMeshGeometry(false);
        adjacency = g.getDomAdj();
        g.useFullMeshGeometry(true);
        stale = false;
    }
    void refreshIfStale()
    {
        if (stale)
            refresh();
    }
};

// The "forcekeepvtx" vertices, each inside the numVtx vertices of the selection.
std::vector<int> g3vzForceKept(const vnbase::Prop& in, std::size_t numVtx)
{
    if (!in.got("forcekeepvtx"))
        return {};
    std::vector<int> kept = in.getVectorInt("forcekeepvtx");
    for (int v : kept)
        if (v < 0 || static_cast<std::size_t>(v) >= numVtx)
            throw vnbase::Exception(g3vzSource, __LINE__, "Vertex_index_is_not_valid", "Vertex", std::to_string(v + 1LL));
    return kept;
}

// The face-collapse lists, which the parser takes as given, inside the object's faces and edges.
void g3vzCheckCollapseLists(const vngeom::VirtualOpSelection& sel, int numFac, int numEdg)
{
    for (const std::vector<int>* faces : {&sel.collFac, &sel.collFacRegions})
        for (int f : *faces)
            if (f < 0 || f >= numFac)
                throw vnbase::Exception(g3vzSource, __LINE__, "Face_index_not_valid", "Face", std::to_string(f + 1LL));
    for (const std::vector<int>* edges : {&sel.mergEdgKeep, &sel.mergEdgRemove})
        for (int e : *edges)
            if (e < 0 || e >= numEdg)
                throw vnbase::Exception(g3vzSource, __LINE__, "Edge_index_is_not_valid", "Edge", std::to_string(e + 1LL));
}

// The inputs of the narrow-region collapse: the force switch, "render" narrowed to a 3D carrier
// and the render source under "meshrender", which must be there.
struct G3vzNarrowInput {
    bool force = false;
    std::shared_ptr<vndatacarrier::RenderDrawGeom3D> render;
    std::shared_ptr<GeomMesh> renderSource;
};

G3vzNarrowInput g3vzNarrowInput(const vnbase::Prop& in)
{
    G3vzNarrowInput input;
    input.force = in.getInt("forcecollapse") != 0;
    input.render = vngeom::renderdrawgeom3d_cast(in.get<std::shared_ptr<vndatacarrier::RenderDrawGeom>>("render"));
    input.renderSource = in.get<std::shared_ptr<GeomMesh>>("meshrender");
    if (!input.renderSource)
        throw vnbase::Exception(g3vzSource, __LINE__, "Internal_geometry_error", "GeomMesh object expected");
    return input;
}

// flags becomes count zeros with 1 at every listed entity.
void g3vzFlagOnly(std::vector<int>& flags, int count, const std::vector<int>& listed)
{
    flags.assign(static_cast<std::size_t>(count), 0);
    for (int i : listed)
        flags[static_cast<std::size_t>(i)] = 1;
}

// Composite domains and ignored faces; the ignores they make adjacent feed the later steps and
// the composite-face selection follows the new face numbers.
void g3vzCompositeDomains(G3vzRun& run)
{
    vngeom::VirtualOpSelection& sel = run.sel;
    std::vector<int> faceMap;
    run.g.compositeDom3D(sel.compDom, sel.ignoreAdjacent, *run.adjacency, sel.ignoVtx, sel.ignoEdg, sel.ignoFac,
                         faceMap, sel.keepForMesh);
    sel.updateHasIgnoEdg();
    sel.updateHasIgnoVtx();
    sel.remapFaceSelection(faceMap, run.g.getNumFac());
    run.stale = true;
}

// Face collapse; with "ignomerged" the entities it merged become the only ones to ignore, with
// their neighbours, instead of the collapsed faces being reported.
void g3vzCollapseFaces(G3vzRun& run, const vnbase::Prop& in, vnbase::Prop& out)
{
    vngeom::VirtualOpSelection& sel = run.sel;
    const bool force = in.getInt("forcecollapse") != 0;
    double tolerance = sel.collFacToVtxTol;
    std::vector<int> mergedVertices, mergedEdges, collapsedFaces;
    run.g.collapseFac(sel.mergEdgKeep, sel.mergEdgRemove, sel.collFac, force, tolerance, mergedVertices, mergedEdges,
                      collapsedFaces);
    out.set<double>("collfactovtxtol", tolerance);
    if (!sel.ignoreMerged) {
        out.setVectorInt("collapsedfac", collapsedFaces);
    } else {
        sel.ignoreAdjacent = true;
        if (!mergedEdges.empty()) {
            g3vzFlagOnly(sel.ignoEdg, run.g.getNumEdg(), mergedEdges);
            sel.hasIgnoEdg = true;
        }
        if (!mergedVertices.empty()) {
            g3vzFlagOnly(sel.ignoVtx, run.g.getNumVtx(), mergedVertices);
            sel.hasIgnoVtx = true;
        }
    }
    run.stale = true;
}

// Narrow-region collapse; the history it makes from the object at its call is composed after
// the one the earlier steps left.
void g3vzCollapseNarrowRegions(G3vzRun& run, const G3vzNarrowInput& input, vnbase::Prop& out)
{
    vngeom::VirtualOpSelection& sel = run.sel;
    double width = sel.collFacNarrowTol;
    int found = 0, collapsed = 0;
    std::vector<int> processed;
    const std::shared_ptr<AssocHistory> earlier = run.g.getAssocHistory();
    run.g.collapseFacNarrowRegions(sel.collFacRegions, *input.render, input.force, input.renderSource, width, found,
                                   collapsed, processed);
    if (const std::shared_ptr<AssocHistory> own = run.g.getAssocHistory(); own != earlier) {
        run.g.setAssocHistory(earlier);
        virtualoprecord::storeComposedHistory(run.g, own->getParentMap(0));
    }
    out.set<double>("collfacnarrowtol", width);
    out.setVectorInt("facprocessed", processed);
    out.setInt("narrowfound", found);
    out.setInt("narrowcoll", collapsed);
    run.stale = true;
}

// Composite faces and ignored edges; the vertices that this marks for ignoring go back unless
// force-kept, and the edge selections follow the new edge numbers. A force-kept vertex outside
// a vertex selection that an earlier collapse renumbered is passed over.
void g3vzCompositeFaces(G3vzRun& run)
{
    vngeom::VirtualOpSelection& sel = run.sel;
    run.refreshIfStale();
    std::vector<int> edgMap;
    run.g.compositeEnt2D(sel.compFac, sel.ignoreAdjacent, *run.adjacency, sel.ignoVtx, sel.ignoEdg, edgMap,
                         sel.keepForMesh);
    run.refresh();
    if (run.g.selfIntersectingFac())
        throw vnbase::Exception(g3vzSource, __LINE__, g3vzInvalidKey, "Self-intersecting face generated.");
    for (int v : run.forceKept)
        if (static_cast<std::size_t>(v) < sel.ignoVtx.size())
            sel.ignoVtx[static_cast<std::size_t>(v)] = 0;
    sel.updateHasIgnoVtx();
    sel.remapSelection(edgMap, run.g.getNumEdg());
}

// Every edge keeps a real edge and runs between two different vertices.
void g3vzCheckEdges(const Geom3Virtual& g)
{
    const vngeom::VirtualTopo& topo = g.virtualTopoConstRef();
    for (int e = 0; e < g.getNumEdg(); ++e)
        if (topo.getNumKeptRealEnt(1, e, false) == 0)
            throw vnbase::Exception(g3vzSource, __LINE__, g3vzInvalidKey);
    std::vector<vngeom::StartEnd> ends;
    g.getEdgVtxVec(ends);
    for (const auto& [start, end] : ends)
        if (start < 0 || end < 0 || start == end)
            throw vnbase::Exception(g3vzSource, __LINE__, g3vzInvalidKey);
}

// Edge collapse and vertex merge; with "ignomerged" the merged vertices become the only ones
// to ignore.
void g3vzCollapseEdges(G3vzRun& run)
{
    vngeom::VirtualOpSelection& sel = run.sel;
    run.refreshIfStale();
    const std::shared_ptr<vngeom::DomAdj> meshAdj = run.g.getDomAdj();
    std::vector<int> mergedVertices;
    run.g.collapseEdg(sel.keepVtx, sel.removeVtx, sel.collEdg, *run.adjacency, *meshAdj, mergedVertices);
    g3vzCheckEdges(run.g);
    if (sel.ignoreMerged && !mergedVertices.empty()) {
        g3vzFlagOnly(sel.ignoVtx, run.g.getNumVtx(), mergedVertices);
        sel.updateHasIgnoVtx();
    }
    run.stale = true;
}

// Composite edges and ignored vertices.
void g3vzCompositeEdges(G3vzRun& run)
{
    run.refreshIfStale();
    std::vector<int> edgMap;
    run.g.compositeEdg(run.sel.compEdg, *run.adjacency, run.sel.ignoVtx, edgMap, run.sel.keepForMesh);
}

}  // namespace

void Geom3Virtual::virtualizeAux(vnbase::Prop& in, vnbase::Prop& out, std::shared_ptr<vngeom::DomAdj>& adjacency)
{
    G3vzRun run{*this, adjacency, {}, {}, false};
    vngeom::VirtualOpSelection& sel = run.sel;
    topo->parseOperation(in, *getDomAdj(), *adjacency, sel);
    run.forceKept = g3vzForceKept(in, sel.ignoVtx.size());
    g3vzCheckCollapseLists(sel, getNumFac(), getNumEdg());
    const G3vzNarrowInput narrowInput = sel.hasCollFacRegions ? g3vzNarrowInput(in) : G3vzNarrowInput{};
    setIdentityAssocHistory(false);
    renderCache.reset();
    if (sel.hasIgnoFac || sel.hasCompDom)
        g3vzCompositeDomains(run);
    if (sel.hasCollFac)
        g3vzCollapseFaces(run, in, out);
    if (sel.hasCollFacRegions)
        g3vzCollapseNarrowRegions(run, narrowInput, out);
    if (sel.hasIgnoEdg || sel.hasCompFac)
        g3vzCompositeFaces(run);
    if (sel.hasCollEdg)
        g3vzCollapseEdges(run);
    if (sel.hasIgnoVtx || sel.hasCompEdg)
        g3vzCompositeEdges(run);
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
