/*
 * Composes the virtual topology of a combined geometry from those of its inputs. composeCsg
 * renumbers a copy of each input through inputMaps, appends it, adds created domains and passes on
 * to repairAfterCsg, which adds created edges and vertices, splits entries where they now meet
 * others and removes deleted or overlapping ones. The entity types found early in the repair steer
 * the later splits, so the order of the steps matters. When grouping, pair classes can finally
 * move ignored entries into the physics zone. Entry lists keep three consecutive zones: physics,
 * mesh control, ignored.
 */
#include "tqgeom/virtualtopo.h"

#include "virtualtopocsgsupport.h"

#include "tqarray/array.h"
#include "tqgeom/geom.h"
#include "tqgeom/geomassoc.h"

#include <algorithm>
#include <cstddef>

namespace vngeom {

namespace {

// Per dimension, per result real entity, the (input, input real entity) pairs that became it.
VirtualTopo::SourceLists csgComposeSources(const GeomReal::MultiMapping& inputMaps, const std::vector<int>& counts)
{
    VirtualTopo::SourceLists out(counts.size());
    for (std::size_t d = 0; d < counts.size(); ++d)
        out[d].resize(static_cast<std::size_t>(counts[d]));
    for (std::size_t i = 0; i < inputMaps.size(); ++i)
        for (std::size_t d = 0; d < inputMaps[i].size() && d < counts.size(); ++d)
            for (std::size_t j = 0; j < inputMaps[i][d].size(); ++j)
                for (const auto& piece : inputMaps[i][d][j]) {
                    if (piece.first < 0 || piece.first >= counts[d])
                        virtualtopocsg::assertionFailure(__LINE__);
                    // If edge 3 of input 0 became result edges 5 and 8, both out[1][5] and
                    // out[1][8] receive (0, 3). An empty list marks an entity that no input
                    // supplied, and a longer one an overlap.
                    out[d][static_cast<std::size_t>(piece.first)].emplace_back(static_cast<int>(i),
                                                                              static_cast<int>(j));
                }
    return out;
}

// Mesh control entities stay in the set next to physics ones, so composites are split along both.
std::set<int> csgComposeKeptTypes(const std::map<int, EntityType>& types)
{
    std::set<int> out;
    for (const auto& [r, type] : types)
        if (type != EntityType::Ignored)
            out.insert(r);
    return out;
}

}  // namespace

std::shared_ptr<GeomAssoc> VirtualTopo::composeCsg(const std::vector<std::shared_ptr<VirtualTopo>>& inputs,
                                                   GeomRealCopyWrapper& geometry, bool group, bool imprint,
                                                   const vnbase::Prop& options, GeomReal::MultiMapping& inputMaps)
{
    modified = true;
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        // partitionMergedEdges later reads the inputs in their own numbering, so the renumbering
        // is applied to a copy.
        VirtualTopo copy(*inputs[i]);
        copy.applyPartitions(virtualtopocsg::at(inputMaps, static_cast<int>(i)));
        appendTopology(copy);
    }
    // numReal has to describe the combined geometry before the identity association and the source
    // lists are sized from it.
    setRealEntityCounts(geometry.get());
    std::shared_ptr<GeomAssoc> assoc;
    std::shared_ptr<DomAdj> adj;
    if (sdim == 3) {
        assoc = partitionMergedEdges(inputs, geometry, inputMaps);
        // Fetched after partitionMergedEdges, which may add real edges and vertices that an
        // earlier adjacency would lack.
        adj = geometry.get().geomReal().getDomAdj();
        checkCollapsedFaces(*adj, csgComposeSources(inputMaps, numReal));
    } else {
        adj = geometry.get().geomReal().getDomAdj();
        assoc = GeomAssoc::createIdentity(numReal, false);
    }
    // Without inputs this call also applies the first input map to the topology itself.
    addCreatedDomains(inputs.empty(), geometry, inputMaps);
    // A group without imprint ends here, with no pair classes read and no repair. The imprint flag
    // has no effect unless group is set.
    if (group && !imprint)
        return assoc;
    PairTables pairs;
    // The tables get their slots even when no group is formed, because repairAfterCsg reads slots
    // 0 and 1 in both cases and then finds them empty.
    pairs.classOf.resize(static_cast<std::size_t>(sdim));
    pairs.classes.resize(static_cast<std::size_t>(sdim));
    if (group)
        for (int d = 0; d < sdim; ++d) {
            const std::size_t slot = static_cast<std::size_t>(d);
            readPairClasses(d, numReal[slot], options, pairs.classOf[slot], pairs.classes[slot]);
            if (d < sdim - 1)
                imprintPairClasses(d, geometry, pairs.classOf, pairs.classes[slot]);
        }
    if (!inputs.empty())
        repairAfterCsg(*adj, geometry, group, inputMaps, pairs);
    return assoc;
}

// Each classification must follow the insertions it should see: edge types are read after created
// edges are added, and vertex types after created vertices. The vertices in turn are judged by the
// edge and face types.
void VirtualTopo::repairAfterCsg(const DomAdj& adj, GeomRealCopyWrapper& geometry, bool group,
                                 const GeomReal::MultiMapping& inputMaps, const PairTables& pairs)
{
    EntityTypes types;
    if (sdim == 3) {
        classifyRealEntities(2, {}, types.faces);
        if (!group)
            addCreatedEdges(adj, inputMaps);
    }
    classifyRealEntities(1, pairs.classes.at(1), types.edges);
    addCreatedVertices(adj, inputMaps, types.edges, types.faces);
    classifyRealEntities(0, pairs.classes.at(0), types.vertices);
    Array<int, 2> edgVtx;
    geometry.get().geomReal().getEdgVtx(edgVtx);
    splitEdgesAtVertices(types.vertices, edgVtx);
    // In 2D this splits the domains, in 3D the faces, along the edges that are not ignored.
    splitComposites(2, csgComposeKeptTypes(types.edges), adj);
    if (sdim == 3) {
        splitComposites(3, csgComposeKeptTypes(types.faces), adj);
        if (!group)
            promoteMeshControlEdges(adj, types.faces, types.edges);
    }
    restoreRemovedVertices(adj, edgVtx, types.edges, types.faces, inputMaps);
    splitIgnoredEdges(adj, edgVtx, types.faces, pairs.classOf.at(1), pairs.classes.at(1));
    if (sdim == 3) {
        splitIgnoredFaces(adj);
        std::map<int, int> groupMap;
        groupCollapsedVertices(edgVtx, groupMap);
        // An empty map means that no vertices were grouped by collapsing, so there are no joining
        // edges to collapse.
        if (!groupMap.empty())
            collapseJoiningEdges(edgVtx, groupMap);
    }
    std::vector<std::vector<int>> maps(static_cast<std::size_t>(sdim) + 1);
    removeDeletedEntities(maps);
    removeOverlappingEntities();
    // Promotion comes last because it decides by zone and index, which the removals before it can
    // change.
    if (group)
        promotePairClasses(geometry, edgVtx, pairs, types);
}

// Both topologies must have the same space dimension and already refer to the real entities of the
// same geometry, because entries and collapsed sets are taken over without renumbering. An entity
// collapsed in both is stored once.
void VirtualTopo::appendTopology(const VirtualTopo& other)
{
    if (other.sdim != sdim)
        virtualtopocsg::assertionFailure(__LINE__);
    for (int d = 0; d <= sdim; ++d) {
        const std::size_t slot = static_cast<std::size_t>(d);
        appendEntities(d, other.numPhysics.at(slot), other.getNumMeshEnt(d), other.fullEnts.at(slot));
    }
    for (int d = 1; d <= sdim; ++d)
        collapsed.at(static_cast<std::size_t>(d - 1))
            .insert(other.collapsed.at(static_cast<std::size_t>(d - 1)).begin(),
                    other.collapsed.at(static_cast<std::size_t>(d - 1)).end());
    modified = true;
}

// Merges zone by zone instead of appending at the end, since an entry's zone follows from its
// index alone. With own zones of 3, 1 and 2 entries and other zones of 2, 0 and 1, the result has
// 5 physics, 1 mesh control and 3 ignored entries. The other mesh end is an index, not the number
// of mesh control entries.
void VirtualTopo::appendEntities(int d, int otherPhysics, int otherMeshEnd, const EntList& other)
{
    const std::size_t slot = static_cast<std::size_t>(d);
    EntList& own = fullEnts.at(slot);
    const int physics = numPhysics.at(slot);
    const int meshEnd = getNumMeshEnt(d);
    const int size = static_cast<int>(own.size());
    const int otherSize = static_cast<int>(other.size());
    // The bounds must be ordered, or the ranges copied below would run backwards or past the end
    // of a list.
    if (physics < 0 || physics > meshEnd || otherPhysics < 0 || otherPhysics > otherMeshEnd ||
        otherMeshEnd > otherSize)
        virtualtopocsg::assertionFailure(__LINE__);
    EntList merged;
    merged.reserve(own.size() + other.size());
    const auto take = [&merged](const EntList& list, int from, int to) {
        merged.insert(merged.end(), list.begin() + from, list.begin() + to);
    };
    take(own, 0, physics);
    take(other, 0, otherPhysics);
    take(own, physics, meshEnd);
    take(other, otherPhysics, otherMeshEnd);
    take(own, meshEnd, size);
    take(other, otherMeshEnd, otherSize);
    own = std::move(merged);
    numPhysics[slot] = physics + otherPhysics;
    modified = true;
}

void VirtualTopo::promotePairClasses(GeomRealCopyWrapper& geometry, const Array<int, 2>& edgVtx,
                                     const PairTables& pairs, EntityTypes& types)
{
    const std::shared_ptr<DomAdj> adj = geometry.get().geomReal().getDomAdj();
    // In 3D edges are handled before vertices, so that edges promoted here already count as
    // physics when the vertices are judged. In 2D there are just vertices.
    for (int f = sdim - 2; f >= 0; --f) {
        const std::vector<std::vector<int>>& classes = pairs.classes.at(static_cast<std::size_t>(f));
        if (classes.empty())
            continue;
        const int physics = numPhysics.at(static_cast<std::size_t>(f));
        const int meshEnd = getNumMeshEnt(f);
        // pairClassNeedsPromotion looks up entries of dimension f and of the neighbours up to two
        // dimensions higher.
        for (int d = f; d <= std::min(f + 2, sdim - 1); ++d)
            rebuildRealToVirt(d, true, false);
        std::map<int, EntityType> promotedVertices;
        std::set<int> promotedEdges;
        for (const std::vector<int>& members : classes) {
            if (members.size() < 2 || !pairClassNeedsPromotion(f, members, *adj, pairs, types, physics, meshEnd))
                continue;
            for (int m : members) {
                const int v = getVirtualEntIx(f, m);
                if (v < meshEnd)
                    continue;
                promoteToPhysics(f, v);
                // Promotion moves an entry to another zone and shifts others, so the lookup is
                // renewed before the next member is found by index.
                rebuildRealToVirt(f, true, false);
                if (f == 0) {
                    promotedVertices[m] = EntityType::Physics;
                    types.vertices[m] = EntityType::Physics;
                } else {
                    promotedEdges.insert(m);
                    types.edges[m] = EntityType::Physics;
                }
            }
        }
        // New physics vertices must end the edges they lie on, and new physics edges must bound
        // the faces they cross.
        if (f == 0)
            splitEdgesAtVertices(promotedVertices, edgVtx);
        else
            splitComposites(2, promotedEdges, *geometry.get().geomReal().getDomAdj());
    }
}

bool VirtualTopo::pairClassNeedsPromotion(int f, const std::vector<int>& members, const DomAdj& adj,
                                          const PairTables& pairs, const EntityTypes& types, int physics,
                                          int meshEnd) const
{
    int physicsMembers = 0, ignoredMembers = 0;
    bool withoutPhysicsEdge = false;
    std::set<int> edgeSet, faceSet;
    for (int m : members) {
        const int v = getVirtualEntIx(f, m);
        if (v < 0)
            continue;
        physicsMembers += v < physics ? 1 : 0;
        ignoredMembers += v >= meshEnd ? 1 : 0;
        if (physicsMembers > 0)
            continue;
        if (f == 1 && sdim == 3)
            addClassEntries(2, virtualtopocsg::at(virtualtopocsg::adjacency(adj, 1, 2), m), types.faces, pairs,
                            faceSet);
        if (f != 0)
            continue;
        const DomAdj::AdjList& edges = virtualtopocsg::at(virtualtopocsg::adjacency(adj, 0, 1), m);
        if (addClassEntries(1, edges, types.edges, pairs, edgeSet) == 0)
            withoutPhysicsEdge = true;
        if (sdim == 3)
            addClassEntries(2, virtualtopocsg::at(virtualtopocsg::adjacency(adj, 0, 2), m), types.faces, pairs,
                            faceSet);
    }
    // Promotion is due when a class mixes physics and ignored members. It is also due when a
    // vertex class meets two different edge classes, when a vertex without physics edges leads to
    // two face classes, or when an edge class borders two face classes.
    return (physicsMembers > 0 && ignoredMembers > 0) || (f == 0 && edgeSet.size() >= 2) ||
           (withoutPhysicsEdge && faceSet.size() >= 2) || (f == 1 && faceSet.size() >= 2);
}

// Represents a class of paired neighbours by its smallest virtual index, so partners count once in
// out. Neighbours 4 and 9 of one class with entries 2 and 6 add only 2, yet the returned count is
// 2 because it counts physics neighbours, not classes.
int VirtualTopo::addClassEntries(int d, const DomAdj::AdjList& neighbours, const std::map<int, EntityType>& types,
                                 const PairTables& pairs, std::set<int>& out) const
{
    const std::vector<int>& classOf = pairs.classOf.at(static_cast<std::size_t>(d));
    const std::vector<std::vector<int>>& classes = pairs.classes.at(static_cast<std::size_t>(d));
    std::set<int> seen;
    int physicsNeighbours = 0;
    for (const auto& pair : neighbours) {
        const auto type = types.find(pair.first);
        if (type == types.end() || type->second != EntityType::Physics)
            continue;
        ++physicsNeighbours;
        const int c = virtualtopocsg::at(classOf, pair.first);
        if (!seen.insert(c).second)
            continue;
        int smallest = -1;
        for (int member : virtualtopocsg::at(classes, c)) {
            const int v = getVirtualEntIx(d, member);
            if (v < 0)
                virtualtopocsg::assertionFailure(__LINE__);
            smallest = smallest < 0 ? v : std::min(smallest, v);
        }
        out.insert(smallest);
    }
    return physicsNeighbours;
}

}  // namespace vngeom
