/*
 * Derives the mesh geometry from the full entity lists by joining the mesh control entities,
 * numbered after the physics ones, into their neighbours, and records in maps what was joined. A
 * build first copies the full lists into the current ones, then works downwards: faces into
 * domains, edges into faces, vertices into edges. That order matters because the face flags are
 * input to the edge step and the edge flags to the vertex step. Queries about being outdated or
 * full compare the current lists with the full ones.
 */
#include "tqgeom/virtualtopo.h"

#include "tqgeom/geom.h"
#include "tqgeom/geom3.h"
#include "tqgeom/geomvirtual.h"
#include "tqutil/concomp.h"
#include "tqutil/exception.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace vngeom {

namespace {

constexpr const char* meshGeomSource = "virtualtopo";

std::size_t dimSlot(int d) { return static_cast<std::size_t>(d); }

// The pairs of the full-mesh adjacency that the build reads, as "from" and "to" dimensions; in
// 3D also edges to domains, which the edge filter reads.
std::vector<std::vector<int>> meshGeometryPairs(int sdim)
{
    if (sdim == 3)
        return {{0, 1, 2, 2, 2, 3, 1}, {1, 0, 0, 1, 3, 2, 3}};
    return {{0, 1, 2, 2}, {1, 0, 0, 1}};
}

// Groups cut, or padded with empty groups, to count slots.
void trimGroups(VirtualTopo::Groups& groups, int count) { groups.resize(static_cast<std::size_t>(count)); }

// Clears in flags every entity that joined flags away.
void unflagJoined(const std::vector<int>& joined, std::vector<int>& flags)
{
    for (std::size_t i = 0; i < joined.size() && i < flags.size(); ++i)
        if (joined[i] == 1)
            flags[i] = 0;
}

// The current entities of dimension d become the groups (cut or padded to the physics count
// with trim) and the lower entities flagged in joined become placeholders; joined is cleared from
// flags.
void joinAcrossLower(VirtualTopo& topo, int d, const std::vector<int>& joined, VirtualTopo::Groups& groups, bool trim,
                     std::vector<int>& flags)
{
    if (trim)
        trimGroups(groups, topo.numPhysics[dimSlot(d)]);
    std::vector<int> lowerMap;
    topo.makeEntityMap(d - 1, joined, lowerMap, 2);
    topo.renumberEntities(d - 1, lowerMap, true, trim);
    topo.groupEntities(d, groups, true);
    unflagJoined(joined, flags);
}

// For every group of two or more members its members, sorted when sorted is set.
void recordGroups(const VirtualTopo::Groups& groups, bool sorted, std::map<int, std::vector<int>>& out)
{
    for (std::size_t g = 0; g < groups.size(); ++g) {
        // The key is the group's index, so {{3}, {4, 7}} yields only 1 -> {4, 7}; an entity
        // without an entry was not joined. Members are appended, so out must start empty.
        if (groups[g].size() < 2)
            continue;
        std::vector<int>& members = out[static_cast<int>(g)];
        for (const auto& member : groups[g])
            members.push_back(member.first);
        if (sorted)
            std::sort(members.begin(), members.end());
    }
}

void copyMapOf(const std::vector<std::map<int, std::vector<int>>>& maps, int d, std::map<int, std::vector<int>>& out)
{
    // Having no maps is a normal state and gives an empty result whatever d is; d is checked only
    // once there are maps.
    if (maps.empty()) {
        out.clear();
        return;
    }
    if (d < 0 || dimSlot(d) >= maps.size())
        throw vnbase::Exception(meshGeomSource, __LINE__, "Unsupported_dimension");
    out = maps[dimSlot(d)];
}

}  // namespace

void VirtualTopo::copyFullToCurrent()
{
    ents.resize(fullEnts.size());
    for (std::size_t d = 0; d < fullEnts.size(); ++d) {
        ents[d].clear();
        for (const auto& ent : fullEnts[d]) {
            // The copy relies on ignored entities forming the tail of each full list, after the
            // physics and mesh control ones. An ignored entity further forward would cut off all
            // that follow it.
            if (ent->isIgnored())
                break;
            ents[d].push_back(ent);
        }
    }
}

void VirtualTopo::resetMeshGeometry()
{
    copyFullToCurrent();
    // The lookup from real to virtual entities describes the lists that were just replaced, so it
    // has to be rebuilt after the copy.
    for (int d = 0; d <= sdim; ++d)
        rebuildRealToVirt(d, false, false);
}

void VirtualTopo::updateMeshGeometry(GeomVirtual& geom)
{
    // Empty selections spare no entity from joining, which also makes the build record its maps.
    // The max keeps a negative sdim from becoming a huge unsigned size.
    buildMeshGeometry(std::vector<std::vector<int>>(static_cast<std::size_t>(std::max(sdim, 0))), true, geom);
}

// An entity listed in sel stays unjoined; indices out of range are ignored, and a dimension beyond
// the size of sel has no selection. A build with any selection leaves geomToMeshGeom and
// fullMeshMap alone, since they describe the build that joins everything.
void VirtualTopo::buildMeshGeometry(const std::vector<std::vector<int>>& sel, bool trimToPhysics, GeomVirtual& geom)
{
    resetMeshGeometry();
    if (sdim < 0)
        return;
    bool hasMeshControl = false;
    for (int d = 0; d <= sdim; ++d)
        hasMeshControl = hasMeshControl || getNumEnt(d) != numPhysics[dimSlot(d)];
    // With the current counts equal to the physics counts there is nothing to join, and the lists
    // just reset are already the result.
    if (!hasMeshControl)
        return;
    // Fetched after the reset and before the first join, so its indices are those of the full mesh
    // numbering, which the flags below share.
    const std::shared_ptr<DomAdj> adj = geom.geomVirtual().getDomAdjPartial(meshGeometryPairs(sdim));

    // Per dimension below sdim: the mesh-keep entities to join, less the selected ones.
    std::vector<std::vector<int>> flags(dimSlot(sdim));
    bool selective = false;
    for (int d = 0; d < sdim; ++d) {
        std::vector<int>& flag = flags[dimSlot(d)];
        flag.assign(static_cast<std::size_t>(getNumEnt(d)), 0);
        // Physics entities are never flagged: with 4 physics edges out of 6, only entries 4 and 5
        // can become 1.
        for (std::size_t i = static_cast<std::size_t>(numPhysics[dimSlot(d)]); i < flag.size(); ++i)
            flag[i] = ents[dimSlot(d)][i]->isMeshKeep() ? 1 : 0;
        if (dimSlot(d) >= sel.size())
            continue;
        selective = selective || !sel[dimSlot(d)].empty();
        for (int i : sel[dimSlot(d)])
            if (i >= 0 && static_cast<std::size_t>(i) < flag.size())
                flag[static_cast<std::size_t>(i)] = 0;
    }

    // Faces into domains (3D).
    std::vector<int> faceFlags;
    Groups domainGroups;
    if (sdim == 3) {
        // Kept apart from flags[2] because joinAcrossLower reads one as the joined set while it
        // clears the same entries in the other.
        faceFlags = flags[2];
        filterIgnorableFaces(*adj, faceFlags, false, false);
        // On a false result the lists stay as they are and the groups are emptied, so that the
        // recording at the end finds no joined domains.
        if (getCompositeDom3DGroups(*adj, faceFlags, domainGroups, true))
            joinAcrossLower(*this, 3, faceFlags, domainGroups, trimToPhysics, flags[2]);
        else
            domainGroups.clear();
    }

    // Edges into faces (2D: domains).
    std::vector<int> edgeFlags = flags[1];
    // In 2D faceFlags is still empty here, as there was no face step.
    filterIgnorableEdges(*adj, *adj, faceFlags, edgeFlags, false, false);
    Groups faceGroups;
    if (getCompositeEnt2DGroups(*adj, faceFlags, edgeFlags, faceGroups, true))
        joinAcrossLower(*this, 2, edgeFlags, faceGroups, trimToPhysics, flags[1]);
    else
        faceGroups.clear();

    // Vertices into edges.
    Groups chains;
    // Uses the edge flags as the face step left them, so the chains cannot be built earlier.
    getEdgeChains(flags[0], edgeFlags, {}, adj->getAdjForDimPair(0, 1, IgnoreVoidRegions),
                  adj->getAdjForDimPair(1, 0, IgnoreVoidRegions), chains, true);
    if (trimToPhysics)
        trimGroups(chains, numPhysics[1]);
    std::vector<int> vertexMap;
    makeEntityMap(0, flags[0], vertexMap, 2);
    renumberEntities(0, vertexMap, true, trimToPhysics);
    groupEntities(1, chains, true);

    if (!selective) {
        // Replaces the maps of an earlier build, which also gives recordGroups the empty maps it
        // needs.
        geomToMeshGeom.assign(dimSlot(sdim) + 1, {});
        recordGroups(chains, true, geomToMeshGeom[1]);
        recordGroups(faceGroups, false, geomToMeshGeom[2]);
        if (sdim == 3)
            recordGroups(domainGroups, false, geomToMeshGeom[3]);
        // Has to follow the recording above, because buildFullMeshMap may copy its result from
        // geomToMeshGeom.
        for (int d = 0; d <= sdim; ++d)
            buildFullMeshMap(d, *adj);
    }
    // The joins changed the current lists, so the lookup made by the reset no longer fits them.
    for (int d = 0; d <= sdim; ++d)
        rebuildRealToVirt(d, false, false);
}

bool VirtualTopo::isMeshGeometryOutdated()
{
    // Asking clears the flag: after one change the first call returns true, and the next one
    // decides from the lists alone.
    if (modified) {
        modified = false;
        return true;
    }
    return !meshGeometryIsFull();
}

bool VirtualTopo::meshGeometryIsFull() const
{
    for (int d = 0; dimSlot(d) < fullEnts.size(); ++d) {
        // Testing the last entry of the mesh range is enough, since mesh control entities come
        // after the physics ones: if the last is not one, there are none.
        const int last = getNumMeshEnt(d) - 1;
        if (last >= 0 && fullEnts[dimSlot(d)][static_cast<std::size_t>(last)]->isMeshKeep())
            return false;
    }
    return !meshGeometryDiffers();
}

bool VirtualTopo::meshGeometryDiffers() const
{
    // Only counts are compared. Joining 10 full mesh edges into 8 shows up as a difference, while
    // equal counts in each dimension are taken to mean that nothing was joined.
    for (int d = 0; d <= sdim; ++d)
        if (getNumEnt(d) != getNumMeshEnt(d))
            return true;
    return false;
}

void VirtualTopo::getGeomToMeshGeom(int d, std::map<int, std::vector<int>>& out) const
{
    copyMapOf(geomToMeshGeom, d, out);
}

void VirtualTopo::getMapToFullMesh(int d, std::map<int, std::vector<int>>& out) const
{
    copyMapOf(fullMeshMap, d, out);
}

void VirtualTopo::setRealEntityCounts(const GeomReal& real)
{
    for (std::size_t d = 0; d < numReal.size(); ++d)
        numReal[d] = real.geomReal().getNumEnt(static_cast<int>(d));
}

// Finds for the current entities of dimension d the full mesh entities they consist of. When the
// joins of that dimension left mesh control entities over, membership is worked out again: each
// joined lower entity links the two upper ones beside it, and the connected components are the
// current entities.
void VirtualTopo::buildFullMeshMap(int d, const DomAdj& fullAdj)
{
    if (d == 0 || !meshGeometryDiffers())
        return;
    if (fullMeshMap.empty())
        fullMeshMap.resize(dimSlot(sdim) + 1);
    std::map<int, std::vector<int>>& map = fullMeshMap.at(dimSlot(d));
    map.clear();
    // The groups recorded during the build already are the answer here. They hold only groups of
    // two or more, whereas the component path below also gives single entities an entry.
    if (getNumEnt(d) == numPhysics[dimSlot(d)]) {
        if (dimSlot(d) < geomToMeshGeom.size())
            map = geomToMeshGeom[dimSlot(d)];
        return;
    }
    const EntList& lower = ents[dimSlot(d - 1)];
    const EntList& upperFull = fullEnts[dimSlot(d)];
    const DomAdj::AdjLists& lowerToUpper = fullAdj.getAdjForDimPair(d - 1, d, IgnoreVoidRegions);
    std::vector<std::pair<int, int>> links;
    for (std::size_t j = 0; j < lower.size(); ++j) {
        // An ignored entry is the placeholder of a joined lower entity. Using j in the full
        // adjacency relies on placeholders holding the position that the entity had before the
        // join.
        if (!lower[j]->isIgnored() || j >= lowerToUpper.size())
            continue;
        std::vector<int> upper;
        for (const auto& [u, sign] : lowerToUpper[j]) {
            if (u < 0 || static_cast<std::size_t>(u) >= upperFull.size() || upperFull[static_cast<std::size_t>(u)]->isMeshKeep())
                continue;
            // A joined entity can connect two upper entities at most, so a third is an error; with
            // one or none there is nothing to link.
            if (upper.size() == 2)
                throw vnbase::Exception(meshGeomSource, __LINE__, "Internal_geometry_error");
            upper.push_back(u);
        }
        if (upper.size() == 2)
            links.emplace_back(upper[0], upper[1]);
    }
    const int numMesh = getNumMeshEnt(d);
    std::vector<int> component;
    // Five faces with links (1, 2) and (2, 4) form {0}, {1, 2, 4} and {3}, so the current count
    // must be 3. A mismatch means that lists and adjacency no longer belong together.
    if (conComp(component, numMesh, links, true) != getNumEnt(d))
        throw vnbase::Exception(meshGeomSource, __LINE__, "Internal_geometry_error");
    // The component number serves as the index of the current entity, and its members come out in
    // ascending order.
    for (int u = 0; u < numMesh; ++u)
        map[component[static_cast<std::size_t>(u)]].push_back(u);
}

void VirtualTopo::convertLegacyFaces(GeomVirtual& geom)
{
    if (version < 5 && sdim == 3) {
        // The positions are thrown away: the call only tests whether each edge has a sequence of
        // real entities. It runs before anything is changed, so a refusal leaves the lists as they
        // were.
        for (const auto& edge : fullEnts[1]) {
            VirtualEnt::RealEntSequence positions;
            try {
                edge->getRealEntSequence(positions);
            } catch (const vnbase::Exception&) {
                throw vnbase::Exception(meshGeomSource, __LINE__, "Unsupported_virtual_geometry");
            }
        }
    }
    updateMeshGeometry(geom);
    if (version != 0 || sdim != 3)
        return;
    // A real face or domain without a virtual entity counts as collapsed. The sets are stored one
    // slot lower than their dimension: collapsed[0] holds edges, collapsed[1] faces and
    // collapsed[2] domains.
    for (int d = 2; d <= 3; ++d)
        for (int r = 0; r < numReal[dimSlot(d)]; ++r)
            if (getVirtualEntIx(d, r) == -1)
                collapsed[dimSlot(d - 1)].insert(r);
    // Collapsed edges come from the edges themselves, not from the lookup, and the edges bordering
    // a collapsed face are added below. That needs collapsed[1], hence the position after the
    // loop.
    collapsed[0].clear();
    for (const auto& edge : fullEnts[1])
        edge->collectCollapsed(collapsed[0]);
    std::vector<vnvec::SmallSet<std::pair<int, int>, 4>> edgeFaces;
    geom3_cast(geom.geomRealConstRef().geomReal()).getEdgFac(edgeFaces);
    for (std::size_t e = 0; e < edgeFaces.size(); ++e)
        for (const auto& [face, sign] : edgeFaces[e])
            if (collapsed[1].count(face) != 0)
                collapsed[0].insert(static_cast<int>(e));
}

}  // namespace vngeom
