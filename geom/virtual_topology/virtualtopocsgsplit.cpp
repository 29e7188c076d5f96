/*
 * Assigns real entities to the physics, mesh control or ignored zone, and uses these types to
 * promote removed edges and vertices that are needed and to split composite entries where their
 * surroundings differ. The type maps filled by classifyRealEntities are the input of the promoting
 * and splitting methods, and promoteMeshControlEdges also updates the edge types for later
 * readers. Splits of whole entries go through replaceByPieces, which reuses the slot of the old
 * entry and inserts the other pieces in the same zone. Lookups from real to virtual entities
 * depend on the map being rebuilt first.
 */
#include "tqgeom/virtualtopo.h"

#include "virtualtopocsgsupport.h"

#include "tqarray/array.h"

#include <algorithm>
#include <cstddef>
#include <tuple>

namespace vngeom {

namespace {

// The vertex at which edge b starts in its direction, as the kept vertex of its merged vertex.
int csgSplitJointVertex(const Array<int, 2>& edgVtx, const std::vector<int>& kept, int b, Direction direction)
{
    if (b < 0 || static_cast<std::size_t>(b) >= edgVtx.dim(1))
        virtualtopocsg::assertionFailure(__LINE__);
    // Row 0 is used along the edge and row 1 against it. Example: column b holds (4, 9) and the
    // direction is not DirAlong, so w = 9; with kept[9] = 2 the result is 2, and with kept[9] = -1
    // it stays 9.
    const int w = edgVtx(direction == DirAlong ? 0 : 1, static_cast<std::size_t>(b));
    const int k = w >= 0 && static_cast<std::size_t>(w) < kept.size() ? kept[static_cast<std::size_t>(w)] : -1;
    return k != -1 ? k : w;
}

}  // namespace

void VirtualTopo::classifyRealEntities(int d, const std::vector<std::vector<int>>& classes,
                                       std::map<int, EntityType>& types) const
{
    const EntList& list = fullEnts.at(static_cast<std::size_t>(d));
    const int physics = numPhysics.at(static_cast<std::size_t>(d));
    const int mesh = getNumMeshEnt(d);
    // The zone follows from the position of the entry in the list. try_emplace lets the first
    // entry holding a real entity decide, and also leaves types already in the map as they were.
    for (std::size_t k = 0; k < list.size(); ++k) {
        const EntityType zone = virtualtopocsg::zoneOf(static_cast<int>(k), physics, mesh);
        for (int r : virtualtopocsg::realIndices(*list[k], true, true))
            types.try_emplace(r, zone);
    }
    // This runs before the checks below, so they also cover entities that enter types through
    // their class.
    if (sdim == 3)
        for (const std::vector<int>& members : classes)
            classifyPairClass(members, types);
    if (d == 0) {
        std::vector<int> kept;
        getMergedVtxKeptVtx(true, kept);
        // A vertex merged into another one is refused; the vertex that represents the merge has
        // kept[v] == v and passes.
        for (const auto& [v, type] : types)
            if (v < static_cast<int>(kept.size()) && kept[static_cast<std::size_t>(v)] != -1 &&
                kept[static_cast<std::size_t>(v)] != v)
                virtualtopocsg::refuse(__LINE__, "Intersection with merged (removed) vertex.");
    }
    if (d == 1) {
        std::map<int, std::tuple<int, int, Direction>> pairs;
        getMergedRealEntityPairs(pairs);
        for (const auto& [e, type] : types)
            if (pairs.count(e))
                virtualtopocsg::refuse(__LINE__, "Intersection with merged (removed) edge.");
    }
}

void VirtualTopo::classifyPairClass(const std::vector<int>& members, std::map<int, EntityType>& types)
{
    // The strongest zone found among the members wins, physics before mesh control before ignored,
    // and is given to the whole class, including members that had no type. Example: 3 is mesh
    // control, 7 is physics and 9 is unknown, so 3, 7 and 9 become physics. If no member is known,
    // the class becomes ignored.
    int physics = 0, mesh = 0;
    for (int m : members) {
        const auto found = types.find(m);
        if (found == types.end())
            continue;
        physics += found->second == EntityType::Physics ? 1 : 0;
        mesh += found->second == EntityType::MeshControl ? 1 : 0;
    }
    const EntityType zone = physics > 0 ? EntityType::Physics : mesh > 0 ? EntityType::MeshControl : EntityType::Ignored;
    for (int m : members)
        types[m] = zone;
}

void VirtualTopo::splitComposites(int d, const std::set<int>& separating, const DomAdj& adj)
{
    const std::size_t dim = static_cast<std::size_t>(d);
    // Counted before the loop, so that inserted pieces do not extend it.
    const std::size_t n = fullEnts.at(dim).size();
    for (std::size_t k = 0; k < n && k < fullEnts[dim].size(); ++k)
        if (fullEnts[dim][k]->isVirtual()) {
            EntList pieces;
            fullEnts[dim][k]->splitConnected(d, separating, adj, pieces);
            // The zone is computed from the current counts before the entry is replaced, so the
            // pieces inherit the zone of the entry they came from.
            replaceByPieces(d, static_cast<int>(k), pieces,
                            virtualtopocsg::zoneOf(static_cast<int>(k), numPhysics[dim], getNumMeshEnt(d)));
        }
}

void VirtualTopo::replaceByPieces(int d, int k, const EntList& pieces, EntityType zone)
{
    // An empty result would lose the entry, and pieces[0] would not exist. A single piece just
    // replaces the entry and leaves the list length as it is.
    if (pieces.empty())
        virtualtopocsg::assertionFailure(__LINE__);
    fullEnts.at(static_cast<std::size_t>(d)).at(static_cast<std::size_t>(k)) = pieces[0];
    for (std::size_t p = 1; p < pieces.size(); ++p)
        insertEntity(d, pieces[p], zone);
}

void VirtualTopo::promoteMeshControlEdges(const DomAdj& adj, const std::map<int, EntityType>& faceTypes,
                                          std::map<int, EntityType>& edgeTypes)
{
    const DomAdj::AdjLists& edgeFaces = virtualtopocsg::adjacency(adj, 1, 2);
    std::set<int> promoted;
    // Starts behind the physics edges and runs to the end of the list, so ignored edges are
    // examined along with mesh control ones.
    for (std::size_t k = static_cast<std::size_t>(numPhysics.at(1)); k < fullEnts[1].size(); ++k) {
        const std::vector<int> reals = virtualtopocsg::realIndices(*fullEnts[1][k], true, false);
        // The first real edge stands for the whole entry: its faces decide, and on success the
        // real edges listed in reals become physics together.
        if (reals.empty() || !bordersPhysicsFaces(virtualtopocsg::at(edgeFaces, reals.front()), faceTypes))
            continue;
        promoteToPhysics(1, static_cast<int>(k));
        for (int e : reals) {
            promoted.insert(e);
            edgeTypes[e] = EntityType::Physics;
        }
    }
    if (promoted.empty())
        return;
    // The faces are split along the edges that were physics before as well as the new ones,
    // because a new edge may separate a face only together with older ones.
    for (const auto& [e, type] : edgeTypes)
        if (type == EntityType::Physics)
            promoted.insert(e);
    splitComposites(2, promoted, adj);
}

bool VirtualTopo::bordersPhysicsFaces(const DomAdj::AdjList& faces, const std::map<int, EntityType>& faceTypes)
{
    // Counts adjacency records of physics faces; orientation 2 is noted for mesh control faces
    // too, as they are not skipped. Two physics faces with orientations 0 and 1 give false, the
    // same two with one orientation of 2 give true, and three physics faces give true whatever
    // their orientations.
    int physics = 0;
    bool isolated = false;
    for (const auto& [f, orientation] : faces) {
        const auto type = faceTypes.find(f);
        if (type == faceTypes.end() || type->second == EntityType::Ignored)
            continue;
        physics += type->second == EntityType::Physics ? 1 : 0;
        isolated = isolated || orientation == 2;
    }
    return physics > 2 || (physics == 2 && isolated);
}

void VirtualTopo::restoreRemovedVertices(const DomAdj& adj, const Array<int, 2>& edgVtx,
                                         const std::map<int, EntityType>& edgeTypes,
                                         const std::map<int, EntityType>& faceTypes,
                                         const GeomReal::MultiMapping& inputMaps)
{
    std::vector<std::set<int>> edgeSources, faceSources;
    collectSourceInputs(1, numReal.at(1), inputMaps, edgeSources);
    const bool solid = sdim == 3;
    if (solid)
        collectSourceInputs(2, numReal.at(2), inputMaps, faceSources);
    // Done before the loop, which goes on to classify the edges and faces around each vertex.
    rebuildRealToVirt(1, true, true);
    rebuildRealToVirt(2, true, true);
    const DomAdj::AdjLists& vertexEdges = virtualtopocsg::adjacency(adj, 0, 1);
    std::map<int, EntityType> restored;
    // The bound is fixed here, and the edges are split after the loop, when the needed vertices
    // have been collected.
    const std::size_t end = fullEnts.at(0).size();
    for (std::size_t k = static_cast<std::size_t>(numPhysics.at(0)); k < end; ++k) {
        VirtualEnt::RealEntList reals;
        fullEnts[0][k]->getRealEnt(false, reals);
        for (const auto& [u, orientation] : reals) {
            if (u < 0)
                continue;
            // Fresh sets for each vertex, so neighbours of one vertex cannot count for the next.
            // Outside 3D the face sets stay empty.
            std::set<int> edges, faces, edgeMesh, faceMesh;
            std::map<int, std::set<int>> edgeSrc, faceSrc, edgeMeshSrc, faceMeshSrc;
            classifyVertexNeighbours(1, virtualtopocsg::at(vertexEdges, u), edgeTypes, edgeSources, edges, edgeSrc,
                                     edgeMesh, edgeMeshSrc);
            if (solid)
                classifyVertexNeighbours(2, virtualtopocsg::at(virtualtopocsg::adjacency(adj, 0, 2), u), faceTypes,
                                         faceSources, faces, faceSrc, faceMesh, faceMeshSrc);
            if (!isVertexNeeded(u, edges, faces, edgeSrc, faceSrc, adj, false))
                continue;
            // Promotion works on the whole entry, which is represented by its first real vertex.
            // If a later member of a merged vertex is the one needed, the input is refused.
            if (u != reals.front().first)
                virtualtopocsg::refuse(__LINE__, "Overlap with merged (removed) vertex.");
            promoteToPhysics(0, static_cast<int>(k));
            restored[u] = EntityType::Physics;
        }
    }
    if (!restored.empty())
        splitEdgesAtVertices(restored, edgVtx);
}

void VirtualTopo::splitIgnoredEdges(const DomAdj& adj, const Array<int, 2>& edgVtx,
                                    const std::map<int, EntityType>& faceTypes, const std::vector<int>& classOf,
                                    const std::vector<std::vector<int>>& classes)
{
    // neighbourhoodChanges compares entry indices of faces in 3D and of the top dimension, so both
    // lookups are prepared before the entries are walked.
    if (sdim == 3)
        rebuildRealToVirt(2, true, true);
    rebuildRealToVirt(sdim, true, false);
    std::vector<int> kept;
    getMergedVtxKeptVtx(true, kept);
    // Fixed before the loop, so the pieces added below do not lengthen it.
    const std::size_t end = fullEnts.at(1).size();
    for (std::size_t k = static_cast<std::size_t>(getNumMeshEnt(1)); k < end; ++k) {
        VirtualEnt::RealEntList chain;
        fullEnts[1][k]->getKeptRealEnt(false, chain);
        std::set<int> split;
        // Compares neighbours along the chain. For edges 4, 7, 9 with a change just between 7 and
        // 9, split holds the vertex at which 9 starts, taken in the direction in which the chain
        // runs through it.
        for (std::size_t i = 1; i < chain.size(); ++i) {
            const int a = chain[i - 1].first, b = chain[i].first;
            if (a < 0 || b < 0)
                continue;
            if (neighbourhoodChanges(a, b, adj, faceTypes, classOf, classes))
                split.insert(csgSplitJointVertex(edgVtx, kept, b, chain[i].second));
        }
        if (split.empty())
            continue;
        EntList pieces;
        std::vector<int> splitVtx;
        fullEnts[1][k]->splitAtMappedVertices(split, edgVtx, kept, pieces, splitVtx);
        replaceByPieces(1, static_cast<int>(k), pieces, EntityType::Ignored);
    }
}

bool VirtualTopo::neighbourhoodChanges(int a, int b, const DomAdj& adj, const std::map<int, EntityType>& faceTypes,
                                       const std::vector<int>& classOf,
                                       const std::vector<std::vector<int>>& classes) const
{
    if (sdim == 3) {
        std::set<int> fa = typedFaceEntries(a, adj, faceTypes, true);
        std::set<int> fb = typedFaceEntries(b, adj, faceTypes, false);
        if (fa != fb)
            return true;
        // With equal faces of their own, the edges can still differ through the partners in their
        // classes. Example: a and b both border face entry 1, and a partner of a borders entry 3,
        // so {1, 3} against {1} is a change. classOf must have an element for both edges here.
        if (!classes.empty()) {
            for (const auto& [edge, faces] : {std::pair<int, std::set<int>*>{a, &fa}, {b, &fb}})
                for (int m : virtualtopocsg::at(classes, virtualtopocsg::at(classOf, edge)))
                    if (m != edge) {
                        const std::set<int> more = typedFaceEntries(m, adj, faceTypes, false);
                        faces->insert(more.begin(), more.end());
                    }
            if (fa != fb)
                return true;
        }
    }
    // Reached in 3D when the faces agree, and directly in other dimensions: the entries of the top
    // dimension around both edges must match as well.
    return topEntriesAt(1, a, adj) != topEntriesAt(1, b, adj);
}

std::set<int> VirtualTopo::typedFaceEntries(int e, const DomAdj& adj, const std::map<int, EntityType>& faceTypes,
                                            bool searchIgnored) const
{
    std::set<int> out;
    for (const auto& pair : virtualtopocsg::at(virtualtopocsg::adjacency(adj, 1, 2), e)) {
        const auto type = faceTypes.find(pair.first);
        // Faces without a type and ignored faces are left out, so they cannot cause a split.
        if (type == faceTypes.end() || type->second == EntityType::Ignored)
            continue;
        out.insert(searchIgnored ? findEntIx(2, pair.first, true, false) : getVirtualEntIx(2, pair.first));
    }
    return out;
}

std::set<int> VirtualTopo::topEntriesAt(int d, int x, const DomAdj& adj) const
{
    std::set<int> out;
    // The adjacency to the top dimension counts from one: 3 refers to real entity 2, and 0 has no
    // entity and is skipped.
    for (const auto& pair : virtualtopocsg::at(virtualtopocsg::adjacency(adj, d, sdim), x))
        if (pair.first - 1 >= 0)
            out.insert(getVirtualEntIx(sdim, pair.first - 1));
    return out;
}

void VirtualTopo::splitIgnoredFaces(const DomAdj& adj)
{
    // topEntriesAt looks up entries of the top dimension, so their map has to be current before
    // faces are compared.
    rebuildRealToVirt(sdim, true, false);
    std::map<int, std::tuple<int, int, Direction>> merged;
    getMergedRealEntityPairs(merged);
    const DomAdj::AdjLists& faceEdges = virtualtopocsg::adjacency(adj, 2, 1);
    const std::size_t end = fullEnts.at(2).size();
    for (std::size_t k = static_cast<std::size_t>(getNumMeshEnt(2)); k < end; ++k) {
        // Collects up to two faces of the entry for each boundary edge. Edges that were merged are
        // filed under the edge taken from their pair, so faces on both sides of a merge meet under
        // one key.
        std::map<int, std::vector<int>> facesOfEdge;
        for (int f : virtualtopocsg::realIndices(*fullEnts[2][k], true, false))
            for (const auto& [edge, orientation] : virtualtopocsg::at(faceEdges, f)) {
                if (orientation == 2)
                    continue;
                const auto found = merged.find(edge);
                std::vector<int>& faces = facesOfEdge[found == merged.end() ? edge : std::get<1>(found->second)];
                // A further face overwrites the second, so the first and the last one met are
                // compared: faces 3, 6, 8 leave 3 and 8.
                if (faces.size() < 2)
                    faces.push_back(f);
                else
                    faces[1] = f;
            }
        std::set<int> separating;
        // An edge with a single face lies on the rim of the entry and cannot separate anything.
        // Example: faces 3 and 8 share edge 5 and have top entries {1} and {1, 2}, so 5 separates
        // them. Without such an edge the entry stays whole.
        for (const auto& [edge, faces] : facesOfEdge)
            if (faces.size() == 2 && topEntriesAt(2, faces[0], adj) != topEntriesAt(2, faces[1], adj))
                separating.insert(edge);
        if (separating.empty())
            continue;
        EntList pieces;
        fullEnts[2][k]->splitConnected(2, separating, adj, pieces);
        replaceByPieces(2, static_cast<int>(k), pieces, EntityType::Ignored);
    }
}

}  // namespace vngeom
