/*
 * Joins selected edges, two-dimensional entities or domains into composites by ignoring what lies
 * between them. Each of the three composite methods flags lower entities whose two neighbours are
 * both selected, filters those flags, and groups the upper entities across what is left. The
 * physics adjacency yields the groups that set the new numPhysics; the groups for the entity lists
 * start from the full adjacency, or with keepForMesh from regroupByPhysics, and the ignored lower
 * entities are then marked for the mesh. Lower entities are renumbered before upper ones are
 * grouped.
 */
#include "tqgeom/virtualtopo.h"

#include "tqgeom/geom3.h"
#include "tqutil/exception.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace vngeom {

namespace {

// The face angle below which an edge between two remaining faces is ignored with them.
constexpr double FLAT_EDGE_ANGLE = 0.08;

// Non-zero counts as selected here, whereas exactlyOne wants 1. flagBetweenSelected uses this one
// to pick where to look and the other to decide.
bool selectedAt(const std::vector<int>& flags, int i)
{
    return i >= 0 && static_cast<std::size_t>(i) < flags.size() && flags[static_cast<std::size_t>(i)] != 0;
}

bool exactlyOne(const std::vector<int>& flags, int i)
{
    return i >= 0 && static_cast<std::size_t>(i) < flags.size() && flags[static_cast<std::size_t>(i)] == 1;
}

// Turns an index out of range into an assertion exception, where operator[] would read past the
// list.
const DomAdj::AdjList& compositeList(const DomAdj::AdjLists& lists, int i)
{
    if (i < 0 || static_cast<std::size_t>(i) >= lists.size())
        throw vnbase::Exception("virtualtopo", __LINE__, "TOLVEX_assertion_failure");
    return lists[static_cast<std::size_t>(i)];
}

// Raises the flag of every lower entity of a selected upper one that lies between exactly two
// upper entities, both selected 1.
void flagBetweenSelected(const std::vector<int>& sel, const DomAdj::AdjLists& upperToLower,
                         const DomAdj::AdjLists& lowerToUpper, std::vector<int>& lowerFlags)
{
    for (std::size_t u = 0; u < upperToLower.size(); ++u) {
        if (!selectedAt(sel, static_cast<int>(u)))
            continue;
        for (const auto& [l, sign] : upperToLower[u]) {
            // A flag the caller set beforehand is kept as it is.
            if (l < 0 || static_cast<std::size_t>(l) >= lowerFlags.size() ||
                lowerFlags[static_cast<std::size_t>(l)] != 0)
                continue;
            const DomAdj::AdjList& sides = compositeList(lowerToUpper, l);
            // With sel {1, 1, 0} the entity between 0 and 1 is flagged; the one between 1 and 2 is
            // not, nor is one with a single neighbour or with three.
            if (sides.size() == 2 && exactlyOne(sel, sides[0].first) && exactlyOne(sel, sides[1].first))
                lowerFlags[static_cast<std::size_t>(l)] = 1;
        }
    }
}

// Per chain member its chain; -1 for an edge in none.
void chainMap(const VirtualTopo::Groups& chains, std::size_t numEdges, std::vector<int>& map)
{
    // Chains {0, 2} and {1} over four edges give {0, 1, 0, -1}; an edge in two chains would keep
    // the later one.
    map.assign(numEdges, -1);
    for (std::size_t m = 0; m < chains.size(); ++m)
        for (const auto& [e, dir] : chains[m])
            if (e >= 0 && static_cast<std::size_t>(e) < numEdges)
                map[static_cast<std::size_t>(e)] = static_cast<int>(m);
}

}  // namespace

// Joins selected edges across the vertices between them. vtxFlags may come in with flags set; they
// go through the same isIgnorableVtx test as the ones raised here. The maps are made even when no
// vertex ends up ignored, and numPhysics[1] ends as the number of physics chains.
void VirtualTopo::compositeEdg(const DomAdj& full, const DomAdj& phys, const std::vector<int>& edgeSel,
                               std::vector<int>& vtxFlags, std::vector<int>& edgeMap, std::vector<int>& vtxMap,
                               Groups& chains, bool keepForMesh)
{
    modified = true;
    const DomAdj::AdjLists& physEdgVtx = phys.getAdjForDimPair(1, 0, MergeVoidRegions);
    const DomAdj::AdjLists& physVtxEdg = phys.getAdjForDimPair(0, 1, MergeVoidRegions);
    for (std::size_t e = 0; e < physEdgVtx.size(); ++e) {
        if (!selectedAt(edgeSel, static_cast<int>(e)))
            continue;
        for (const auto& [v, sign] : physEdgVtx[e]) {
            if (v < 0 || static_cast<std::size_t>(v) >= vtxFlags.size() || vtxFlags[static_cast<std::size_t>(v)] != 0)
                continue;
            const DomAdj::AdjList& edges = compositeList(physVtxEdg, v);
            if (edges.size() == 2 && exactlyOne(edgeSel, edges[0].first) && exactlyOne(edgeSel, edges[1].first))
                vtxFlags[static_cast<std::size_t>(v)] = 1;
        }
    }
    for (std::size_t v = 0; v < std::min(physVtxEdg.size(), vtxFlags.size()); ++v)
        if (vtxFlags[v] != 0 && !isIgnorableVtx(static_cast<int>(v), keepForMesh, full, phys))
            vtxFlags[v] = 0;

    Groups physChains;
    getEdgeChains(vtxFlags, std::vector<int>(physEdgVtx.size(), 0), {}, physVtxEdg, physEdgVtx, physChains, false);
    const DomAdj::AdjLists& fullEdgVtx = full.getAdjForDimPair(1, 0, MergeVoidRegions);
    if (keepForMesh) {
        makeEntityMap(0, vtxFlags, vtxMap, 1);
        regroupByPhysics(1, physChains, chains, true);
        // vtxFlags is in the old numbering, so the vertices have to be marked before
        // renumberEntities.
        markMeshKeep(0, vtxFlags);
        renumberEntities(0, vtxMap, false, false);
        groupEntities(1, chains, false);
    } else {
        std::vector<int> meshControl(fullEdgVtx.size(), 0);
        const std::size_t known = std::min(meshControl.size(), fullEnts[1].size());
        // Starts at numPhysics[1], which still has its old value here because the method sets it
        // last.
        for (std::size_t e = static_cast<std::size_t>(numPhysics[1]); e < known; ++e)
            meshControl[e] = fullEnts[1][e]->isMeshKeep() ? 1 : 0;
        getEdgeChains(vtxFlags, meshControl, {}, full.getAdjForDimPair(0, 1, MergeVoidRegions), fullEdgVtx, chains,
                      false);
        makeEntityMap(0, vtxFlags, vtxMap, 0);
        regroupByPhysics(1, physChains, chains, false);
        // Without an ignored vertex there is nothing to join, and the vertex and edge lists are
        // not renumbered or grouped.
        if (std::any_of(vtxFlags.begin(), vtxFlags.end(), [](int f) { return f != 0; })) {
            renumberEntities(0, vtxMap, false, false);
            groupEntities(1, chains, false);
        }
    }
    chainMap(chains, fullEdgVtx.size(), edgeMap);
    numPhysics[1] = static_cast<int>(physChains.size());
}

// The flagged vertices are only reported: applyComposite is called for dimension 2 and renumbers
// edges, so acting on vtxFlags is left to the caller.
bool VirtualTopo::compositeEnt2D(const std::vector<int>& sel, bool ignoreAdjacent,
                                 const std::vector<std::shared_ptr<EdgePolygon>>& polygons, const DomAdj& full,
                                 const DomAdj& phys, std::vector<int>& vtxFlags, std::vector<int>& edgeFlags,
                                 std::vector<int>& edgeMap, Groups& groups, bool keepForMesh)
{
    modified = true;
    std::vector<int> meshKeep(static_cast<std::size_t>(getNumMeshEnt(2)), 0);
    if (keepForMesh)
        for (std::size_t i = static_cast<std::size_t>(numPhysics[2]); i < meshKeep.size(); ++i)
            meshKeep[i] = fullEnts[2][i]->isMeshKeep() ? 1 : 0;
    flagBetweenSelected(sel, phys.getAdjForDimPair(2, 1, IgnoreVoidRegions),
                        phys.getAdjForDimPair(1, 2, IgnoreVoidRegions), edgeFlags);
    filterIgnorableEdges(full, phys, meshKeep, edgeFlags, keepForMesh, !keepForMesh);
    // Needs the final edgeFlags, since the vertices looked at are the ends of ignored edges.
    if (ignoreAdjacent)
        flagAdjacentVertices(polygons, full, phys, edgeFlags, vtxFlags, keepForMesh);

    Groups physGroups;
    const bool joined = getCompositeEnt2DGroups(phys, {}, edgeFlags, physGroups, false);
    if (!keepForMesh)
        getCompositeEnt2DGroups(full, meshKeep, edgeFlags, groups, false);
    return applyComposite(2, joined, physGroups, edgeFlags, edgeMap, groups, keepForMesh);
}

// Shared last step of compositeEnt2D and compositeDom3D, with d the dimension being joined.
// lowerMap is made before the test of joined, so the caller has it when false is returned; the
// entities are then not renumbered or grouped.
bool VirtualTopo::applyComposite(int d, bool joined, const Groups& physGroups, const std::vector<int>& lowerFlags,
                                 std::vector<int>& lowerMap, Groups& groups, bool keepForMesh)
{
    makeEntityMap(d - 1, lowerFlags, lowerMap, keepForMesh ? 1 : 0);
    if (!joined)
        return false;
    regroupByPhysics(d, physGroups, groups, keepForMesh);
    // Marking uses the old lower numbering, so it comes before the renumbering.
    if (keepForMesh)
        markMeshKeep(d - 1, lowerFlags);
    renumberEntities(d - 1, lowerMap, false, false);
    groupEntities(d, groups, false);
    // One physics entity per group: five faces in three groups leave 3.
    numPhysics[static_cast<std::size_t>(d)] = static_cast<int>(physGroups.size());
    return true;
}

void VirtualTopo::flagAdjacentVertices(const std::vector<std::shared_ptr<EdgePolygon>>& polygons, const DomAdj& full,
                                       const DomAdj& phys, const std::vector<int>& edgeFlags,
                                       std::vector<int>& vtxFlags, bool keepForMesh) const
{
    const DomAdj::AdjLists& physEdgVtx = phys.getAdjForDimPair(1, 0, MergeVoidRegions);
    const DomAdj::AdjLists& physVtxEdg = phys.getAdjForDimPair(0, 1, MergeVoidRegions);
    const DomAdj::AdjLists& fullVtxEdg = full.getAdjForDimPair(0, 1, MergeVoidRegions);
    const int numPhysEdges = static_cast<int>(physEdgVtx.size());
    for (int e = 0; e < numPhysEdges; ++e) {
        if (!exactlyOne(edgeFlags, e))
            continue;
        // A vertex between two ignored edges is tested once per edge, and a flag once raised is
        // not lowered here.
        for (const auto& [v, sign] : physEdgVtx[static_cast<std::size_t>(e)])
            if (v >= 0 && static_cast<std::size_t>(v) < vtxFlags.size() &&
                isIgnorableAdjacentVtx(polygons, v, edgeFlags, compositeList(fullVtxEdg, v),
                                       compositeList(physVtxEdg, v).size(), numPhysEdges, keepForMesh))
                vtxFlags[static_cast<std::size_t>(v)] = 1;
    }
}

bool VirtualTopo::compositeDom3D(const std::vector<int>& domSel, bool ignoreAdjacent, const Geom3& geom,
                                 const DomAdj& full, const DomAdj& phys, std::vector<int>& vtxFlags,
                                 std::vector<int>& edgeFlags, std::vector<int>& faceFlags, std::vector<int>& faceMap,
                                 Groups& groups, bool keepForMesh)
{
    modified = true;
    // With an empty domSel the faces are the ones the caller has flagged in faceFlags.
    if (!domSel.empty())
        flagBetweenSelected(domSel, phys.getAdjForDimPair(3, 2, IgnoreVoidRegions),
                            phys.getAdjForDimPair(2, 3, IgnoreVoidRegions), faceFlags);
    filterIgnorableFaces(full, faceFlags, keepForMesh, !keepForMesh);
    // Edges and vertices are judged by which faces are gone, so faceFlags has to be final by now.
    if (ignoreAdjacent)
        flagAroundIgnoredFaces(geom, full, phys, faceFlags, edgeFlags, vtxFlags, keepForMesh);

    Groups physGroups;
    const bool joined = getCompositeDom3DGroups(phys, faceFlags, physGroups, false);
    if (!keepForMesh)
        getCompositeDom3DGroups(full, faceFlags, groups, false);
    return applyComposite(3, joined, physGroups, faceFlags, faceMap, groups, keepForMesh);
}

// Several mesh faces can stand for one face, and the one bordering e is wanted. If face 2 maps to
// {5, 6} and e borders 6 but not 5, the result is 6; without a mapping or a match the face itself
// is returned.
int VirtualTopo::meshFaceAtEdge(int face, int e, const DomAdj& full) const
{
    if (geomToMeshGeom.empty())
        return face;
    const auto found = geomToMeshGeom[2].find(face);
    if (found == geomToMeshGeom[2].end())
        return face;
    const DomAdj::AdjList& faces = compositeList(full.getAdjForDimPair(1, 2, MergeVoidRegions), e);
    for (int mesh : found->second)
        if (std::any_of(faces.begin(), faces.end(), [mesh](const auto& p) { return p.first == mesh; }))
            return mesh;
    return face;
}

// An edge can go when ignoring the flagged faces leaves no face at it, a single one listed with
// sign 2, or two that meet almost flat. A single face listed with another sign, or three and more,
// keep it.
bool VirtualTopo::edgeBecomesPurposeless(int e, const Geom3& geom, const DomAdj& full, const DomAdj& phys,
                                         const std::vector<int>& faceFlags, bool keepForMesh) const
{
    const DomAdj::AdjList& fullFaces = compositeList(full.getAdjForDimPair(1, 2, MergeVoidRegions), e);
    // Without keepForMesh, a neighbouring face that is kept for the mesh still needs the edge,
    // whatever the angle.
    if (!keepForMesh && std::any_of(fullFaces.begin(), fullFaces.end(), [this](const auto& p) {
            return p.first >= 0 && static_cast<std::size_t>(p.first) < ents[2].size() &&
                   ents[2][static_cast<std::size_t>(p.first)]->isMeshKeep();
        }))
        return false;
    const DomAdj::AdjList& faces =
        keepForMesh ? compositeList(phys.getAdjForDimPair(1, 2, MergeVoidRegions), e) : fullFaces;
    DomAdj::AdjList remaining;
    for (const auto& p : faces)
        if (!selectedAt(faceFlags, p.first))
            remaining.push_back(p);
    if (remaining.empty() || (remaining.size() == 1 && remaining[0].second == 2))
        return true;
    if (remaining.size() != 2)
        return false;
    int a = remaining[0].first, b = remaining[1].first;
    // Faces from the physics adjacency are swapped for mesh faces at e before the geometry is
    // asked.
    if (keepForMesh) {
        a = meshFaceAtEdge(a, e, full);
        b = meshFaceAtEdge(b, e, full);
    }
    std::vector<double> angles;
    geom.edgeMaxFaceAngle({e}, {a}, {b}, angles, true);
    // An angle of 0.05 or -0.05 lets the edge go, 0.1 keeps it, and so does an empty result.
    return !angles.empty() && std::abs(angles[0]) < FLAT_EDGE_ANGLE;
}

void VirtualTopo::flagAroundIgnoredFaces(const Geom3& geom, const DomAdj& full, const DomAdj& phys,
                                         const std::vector<int>& faceFlags, std::vector<int>& edgeFlags,
                                         std::vector<int>& vtxFlags, bool keepForMesh) const
{
    const DomAdj::AdjLists& physFacEdg = phys.getAdjForDimPair(2, 1, MergeVoidRegions);
    const DomAdj::AdjLists& physFacVtx = phys.getAdjForDimPair(2, 0, MergeVoidRegions);
    const DomAdj::AdjLists& vtxEdg = (keepForMesh ? phys : full).getAdjForDimPair(0, 1, MergeVoidRegions);
    for (std::size_t f = 0; f < physFacEdg.size(); ++f) {
        if (!exactlyOne(faceFlags, static_cast<int>(f)))
            continue;
        for (const auto& [e, sign] : physFacEdg[f])
            if (e >= 0 && static_cast<std::size_t>(e) < edgeFlags.size() &&
                edgeBecomesPurposeless(e, geom, full, phys, faceFlags, keepForMesh))
                edgeFlags[static_cast<std::size_t>(e)] = 1;
        // Only vertices without edges in the chosen adjacency are taken here, so a corner where
        // edges meet stays unflagged.
        for (const auto& [v, sign] : compositeList(physFacVtx, static_cast<int>(f)))
            if (v >= 0 && static_cast<std::size_t>(v) < vtxFlags.size() && compositeList(vtxEdg, v).empty())
                vtxFlags[static_cast<std::size_t>(v)] = 1;
    }
}

}  // namespace vngeom
