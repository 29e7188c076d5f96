/*
 * Gives entries to the real entities that a combination of geometries created and settles their
 * conflicts with what the inputs had merged or collapsed. Merged edges that were cut unevenly are
 * handled first; this changes the geometry and rewrites the input maps, so the later steps must
 * work with the updated numbering. Real entities that appear in no input-map list count as
 * created. Created domains, edges and vertices are inserted in that order, with zones chosen from
 * the entities around them, and composite edges are then split at the kept vertices. Unsupported
 * combinations are refused with a message, broken invariants by an assertion failure.
 */
#include "tqgeom/virtualtopo.h"

#include "virtualtopocsgsupport.h"

#include "tqarray/array.h"
#include "tqgeom/domainmapping.h"
#include "tqgeom/edgepolygon.h"
#include "tqgeom/geom.h"
#include "tqgeom/geomassoc.h"
#include "tqutil/exception.h"
#include "vnvec/tqboolvector.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <numeric>

namespace vngeom {

namespace {

// Per result edge of the input-map lists of dimension 1 of one input.
const std::vector<DomAdj::EdgeChain>& csgEdgeMap(const GeomReal::MultiMapping& inputMaps, std::size_t k)
{
    if (k >= inputMaps.size() || inputMaps[k].size() < 2)
        virtualtopocsg::assertionFailure(__LINE__);
    return inputMaps[k][1];
}

// The cumulative relative positions of the cuts between the pieces of a cut edge.
std::vector<double> csgCutPositions(const DomAdj::EdgeChain& pieces, const GeomReal& geometry)
{
    std::vector<double> lengths;
    double total = 0;
    for (const auto& piece : pieces) {
        const std::shared_ptr<EdgePolygon>& polygon = geometry.geomReal().getEdgePolygon(piece.first, false);
        // A piece without a polygon counts with length 0, which is tolerated as long as some other
        // piece has a length.
        lengths.push_back(polygon ? polygon->getArcLength() : 0.0);
        total += lengths.back();
    }
    // Written as a negation so that a NaN total fails too; the division below needs a positive
    // total.
    if (!(total > 0))
        virtualtopocsg::assertionFailure(__LINE__);
    std::vector<double> out;
    double sum = 0;
    // The last piece is left out because its end is the end of the edge. Lengths 1, 1 and 2 give
    // the cuts 0.25 and 0.5.
    for (std::size_t i = 0; i + 1 < lengths.size(); ++i) {
        sum += lengths[i];
        out.push_back(sum / total);
    }
    return out;
}

// The reference member of a merged position: the first cut into several pieces.
struct CsgReference {
    int count = 0;
    Direction direction = DirAlong;
    // Points into the input map, so it must not be used after csgRewriteInputMaps has replaced the
    // lists.
    const DomAdj::EdgeChain* pieces = nullptr;
};

// Whether the members of a merged position were cut unevenly; refuses two different piece
// counts above one.
bool csgUnevenCut(const VirtualEnt::RealEntList& members, const std::vector<DomAdj::EdgeChain>& edgeMap,
                  CsgReference& ref)
{
    // Largest piece count so far: 0 before any surviving member, 1 while all seen are whole.
    // Counts 1, 3, 1 are uneven with the second member as reference, 3, 3 are even, and 2, 3 are
    // refused.
    int previous = 0;
    bool uneven = false;
    for (const auto& [edge, direction] : members) {
        const DomAdj::EdgeChain& pieces = virtualtopocsg::at(edgeMap, edge);
        const int n = static_cast<int>(pieces.size());
        // A member without pieces did not survive into the result and has no say in the
        // comparison.
        if (n == 0)
            continue;
        if (n == 1) {
            uneven = uneven || previous > 1;
            // Keeping the maximum lets a whole member stand between cut ones: for 3, 1, 2 the
            // value stays 3 and the 2 is still refused.
            previous = std::max(previous, 1);
            continue;
        }
        if (previous > 1 && previous != n)
            virtualtopocsg::refuse(__LINE__, "Unsupported partitioning of merged edge.");
        if (previous <= 1) {
            uneven = uneven || previous == 1;
            ref = {n, direction, &pieces};
        }
        previous = n;
    }
    return uneven;
}

// Measures the cuts from the other end of the edge. Positions 0.25 and 0.5 become 0.75 and 0.5,
// and sorting restores ascending order as 0.5 and 0.75.
std::vector<double> csgOpposite(const std::vector<double>& values)
{
    std::vector<double> out;
    for (double v : values)
        out.push_back(1.0 - v);
    std::sort(out.begin(), out.end());
    return out;
}

// The entries holding the recorded edges, each once at its first place, with the positions of
// all its recorded real edges.
std::vector<std::pair<int, std::map<int, std::vector<double>>>>
csgEntriesToCut(const VirtualTopo& topo, const std::map<int, std::vector<double>>& cuts)
{
    std::vector<std::pair<int, std::map<int, std::vector<double>>>> out;
    for (const auto& [edge, values] : cuts) {
        const int entry = topo.findEntIx(1, edge, true, false);
        if (entry < 0)
            virtualtopocsg::assertionFailure(__LINE__);
        // Real edges of one entry are gathered so that the entry is cut in a single call. The
        // linear search keeps the entries in the order of their first recorded edge.
        auto found = std::find_if(out.begin(), out.end(), [entry](const auto& e) { return e.first == entry; });
        if (found == out.end())
            found = out.insert(out.end(), {entry, {}});
        found->second.emplace(edge, values);
    }
    return out;
}

// Per old edge that was cut, its pieces in order; the old edge stays the first piece.
std::map<int, std::vector<int>> csgPiecesOfCutEdges(const std::vector<int>& edgeMap)
{
    // The map runs from new edge to old edge, with a negative value or the edge itself where
    // nothing was split off. The map {-1, 1, 1, 1} gives edge 1 the pieces 1, 2, 3 and leaves edge
    // 0 without a key.
    std::map<int, std::vector<int>> out;
    for (std::size_t e = 0; e < edgeMap.size(); ++e)
        if (edgeMap[e] >= 0 && static_cast<std::size_t>(edgeMap[e]) != e)
            out[edgeMap[e]].push_back(static_cast<int>(e));
    for (auto& [edge, pieces] : out)
        pieces.insert(pieces.begin(), edge);
    return out;
}

// Replaces a cut edge by its pieces wherever an input-map list mentions it. A list that runs the
// edge backwards must meet the last piece first: edge 1 against, with pieces 1, 4, 5, becomes 5,
// 4, 1, each against.
void csgRewriteInputMaps(GeomReal::MultiMapping& inputMaps, const std::map<int, std::vector<int>>& pieces)
{
    for (auto& input : inputMaps) {
        if (input.size() < 2)
            continue;
        for (DomAdj::EdgeChain& list : input[1]) {
            DomAdj::EdgeChain rewritten;
            for (const auto& [edge, direction] : list) {
                const auto found = pieces.find(edge);
                if (found == pieces.end()) {
                    rewritten.emplace_back(edge, direction);
                    continue;
                }
                if (direction == DirAlong)
                    for (int p : found->second)
                        rewritten.emplace_back(p, DirAlong);
                else
                    for (auto p = found->second.rbegin(); p != found->second.rend(); ++p)
                        rewritten.emplace_back(*p, DirAgainst);
            }
            list = std::move(rewritten);
        }
    }
}

// Per real edge its (start, end) from the edge-to-vertex adjacency, the vertex listed with +1
// first.
Array<int, 2> csgEdgeTable(const DomAdj& adj)
{
    const DomAdj::AdjLists& edgeVertices = virtualtopocsg::adjacency(adj, 1, 0);
    Array<int, 2> table(std::size_t{2}, edgeVertices.size());
    for (std::size_t e = 0; e < edgeVertices.size(); ++e) {
        const DomAdj::AdjList& ends = edgeVertices[e];
        // Exactly two listed ends are required, since both rows of the table must be filled.
        if (ends.size() != 2)
            virtualtopocsg::assertionFailure(__LINE__);
        const auto first = *ends.begin();
        const auto second = *std::next(ends.begin());
        // Only the first sign is looked at: if it is not along, the second vertex is taken as the
        // start.
        const bool firstStarts = first.second == DirAlong;
        table(0, e) = firstStarts ? first.first : second.first;
        table(1, e) = firstStarts ? second.first : first.first;
    }
    return table;
}

// The single source input of a result entity: none a broken invariant, several refused.
int csgSingleSource(const VirtualTopo::SourceLists& sources, int d, int r, const char* overlap)
{
    const auto& list = virtualtopocsg::at(virtualtopocsg::at(sources, d), r);
    if (list.empty())
        virtualtopocsg::assertionFailure(__LINE__);
    if (list.size() > 1)
        virtualtopocsg::refuse(__LINE__, overlap);
    // Returns the number of the input, not the entity's number within that input.
    return list[0].first;
}

// The boundary edges of one collapsed face sorted by how they relate to it.
struct CsgCollapsedFaceEdges {
    std::set<int> collapsedEdges;
    // Edges that have no entry yet or came from another input than the face itself.
    std::vector<int> foreign;
    // Virtual edges on the boundary that contain merged positions, each listed once however many
    // of their real edges the face touches.
    std::set<int> mergedEntries;
};

// Within one collapsed face: every vertex of the merged positions of its merged edges numbered
// by position, and the real edges of those positions.
struct CsgMergedPositions {
    std::map<int, int> group;
    std::set<int> edges;
};

// Numbers run on across the entries, so positions of different entries never share one. If the
// vertex lists are {2, 3}, {7} and {5, 6}, vertices 2 and 3 get 1, vertices 5 and 6 get 2, and 7
// gets none. A vertex that turns up again keeps its first number.
CsgMergedPositions csgMergedPositions(const VirtualTopo& topo, const std::set<int>& entries,
                                      const Array<int, 2>& edgVtx, const std::vector<int>& kept)
{
    CsgMergedPositions out;
    int next = 0;
    for (int v : entries) {
        VirtualEnt::RealEntSequence seq;
        topo.fullEnts[1][static_cast<std::size_t>(v)]->getRealEntSequence(seq);
        for (const auto& position : seq)
            for (const auto& member : position)
                out.edges.insert(member.first);
        for (const std::vector<int>& vertices : VirtualEnt::getSequenceVertices(seq, edgVtx, kept)) {
            if (vertices.size() == 1)
                continue;
            ++next;
            for (int u : vertices)
                out.group.try_emplace(u, next);
        }
    }
    return out;
}

// True for an edge whose two ends were merged into the same place. With vertices 2 and 3 in one
// position and 5 and 6 in another, an edge 2-3 qualifies but an edge 2-5 does not.
bool csgJoinsOnePosition(const std::map<int, int>& group, const Array<int, 2>& edgVtx, int edge)
{
    const auto a = group.find(edgVtx(0, static_cast<std::size_t>(edge)));
    const auto b = group.find(edgVtx(1, static_cast<std::size_t>(edge)));
    return a != group.end() && b != group.end() && a->second == b->second;
}

bool csgTouchesAny(const DomAdj::AdjList& list, const std::set<int>& a, const std::set<int>& b)
{
    return std::any_of(list.begin(), list.end(),
                       [&](const auto& pair) { return a.count(pair.first) || b.count(pair.first); });
}

// The groups of created edges with equal virtual face sets, in the order of their first edge.
std::vector<std::pair<std::set<int>, std::set<int>>>
csgGroupByFaceSets(const std::vector<std::pair<int, std::set<int>>>& edgeFaces)
{
    std::vector<std::pair<std::set<int>, std::set<int>>> groups;
    // The map finds the group of a face set, while the vector fixes the order. Edges 4 and 7 with
    // faces {1, 2} and edge 5 with {1} give two groups, {4, 7} and {5}.
    std::map<std::set<int>, std::size_t> slot;
    for (const auto& [edge, faces] : edgeFaces) {
        const auto [found, added] = slot.try_emplace(faces, groups.size());
        if (added)
            groups.push_back({faces, {}});
        groups[found->second].second.insert(edge);
    }
    return groups;
}

std::shared_ptr<VirtualEnt> csgRealEntity(int r) { return std::make_shared<RealEnt>(r); }

// The classified neighbours of a vertex in one dimension.
struct CsgVertexNeighbours {
    std::set<int> physics;
    std::map<int, std::set<int>> physicsSources;
    // Takes physics and mesh control neighbours alike, but not the collapsed faces that the
    // physics set also admits.
    std::set<int> mesh;
    std::map<int, std::set<int>> meshSources;
};

// Refuses a split of an entry of the zone at a vertex whose type the zone cannot carry.
void csgCheckEdgeSplit(const VirtualEnt& entry, EntityType zone, const std::map<int, EntityType>& types,
                       const std::vector<int>& splitVtx)
{
    // A mesh control vertex may not split a physics edge, and a physics vertex may split a mesh
    // control edge only if that edge is a mesh-keep entry. Ignored edges can be split at either
    // kind, and vertices without a recorded type are passed over.
    for (int v : splitVtx) {
        const auto type = types.find(v);
        if (type == types.end())
            continue;
        if (type->second == EntityType::MeshControl && zone == EntityType::Physics)
            virtualtopocsg::refuse(__LINE__, "Intersection of edge with mesh control entity.");
        if (type->second == EntityType::Physics && zone == EntityType::MeshControl && !entry.isMeshKeep())
            virtualtopocsg::refuse(__LINE__, "Partitioning of edge adjacent to mesh control vertex with vertex.");
    }
}

// Per real entity one created-domain number, -1 for a domain some input became.
std::vector<int> csgCreatedNumbers(const std::vector<std::set<int>>& sources, int& count)
{
    // Created domains are numbered without gaps from 0. Four domains of which the second and
    // fourth have no source give -1, 0, -1, 1 and a count of 2.
    std::vector<int> out(sources.size(), -1);
    count = 0;
    for (std::size_t r = 0; r < sources.size(); ++r)
        if (sources[r].empty())
            out[r] = count++;
    return out;
}

// One domain as itself, several as a composite of them, each along.
std::shared_ptr<VirtualEnt> csgCreatedDomainEntity(const std::vector<int>& domains)
{
    if (domains.size() == 1)
        return csgRealEntity(domains.front());
    VirtualEnt::EntList children;
    for (int r : domains)
        children.push_back(csgRealEntity(r));
    return std::make_shared<CompositeEnt>(children, std::vector<Direction>(children.size(), DirAlong));
}

bool csgAllIn(const std::set<int>& entities, const std::set<int>& set)
{
    // An empty set of entities passes as well, so a group of domains whose boundaries cancel out
    // completely is treated as collapsed.
    return std::all_of(entities.begin(), entities.end(), [&set](int x) { return set.count(x) > 0; });
}

// The boundary entities of real domain r (the merged lists count domains from 1).
std::set<int> csgBoundaryOf(const DomAdj::AdjLists& domainBoundary, int r)
{
    std::set<int> out;
    for (const auto& pair : virtualtopocsg::at(domainBoundary, r + 1))
        out.insert(pair.first);
    return out;
}

}  // namespace

// Starts with all entities marked and clears those that occur as a piece of some input entity.
// What stays marked came from no input. An input map without lists for this dimension clears
// nothing.
void VirtualTopo::markCreatedRealEntities(int d, const GeomReal::MultiMapping& inputMaps,
                                          vnvec::TqBoolVector& bits) const
{
    const int n = virtualtopocsg::at(numReal, d);
    bits.resize(n);
    bits.setAll();
    for (const auto& input : inputMaps) {
        if (static_cast<std::size_t>(d) >= input.size())
            continue;
        for (const DomAdj::EdgeChain& list : input[static_cast<std::size_t>(d)])
            for (const auto& piece : list) {
                if (piece.first < 0 || piece.first >= n)
                    virtualtopocsg::assertionFailure(__LINE__);
                bits.clear(piece.first);
            }
    }
}

// Restores matching pieces in merged edges whose members were cut into different numbers of
// pieces, by cutting the whole members at the relative positions of the reference member. The cuts
// of all inputs are collected before the geometry is touched, because collecting them reads the
// old numbering. The returned association leads from the real entities before the cuts to those
// after, and is the identity if nothing had to be cut.
std::shared_ptr<GeomAssoc> VirtualTopo::partitionMergedEdges(const std::vector<std::shared_ptr<VirtualTopo>>& inputs,
                                                             GeomRealCopyWrapper& geometry,
                                                             GeomReal::MultiMapping& inputMaps)
{
    std::map<int, std::vector<double>> cuts;
    for (std::size_t k = 0; k < inputs.size(); ++k) {
        const VirtualTopo& input = *inputs[k];
        const std::vector<DomAdj::EdgeChain>& edgeMap = csgEdgeMap(inputMaps, k);
        const EntList& entries = input.fullEnts.at(1);
        for (std::size_t i = 0; i < entries.size(); ++i) {
            VirtualEnt::RealEntSequence seq;
            entries[i]->getRealEntSequence(seq);
            for (const auto& members : seq) {
                CsgReference ref;
                // A position with a single member has nothing to be uneven with.
                if (members.size() == 1 || !csgUnevenCut(members, edgeMap, ref))
                    continue;
                const int index = static_cast<int>(i);
                if (index >= input.numPhysics.at(1) && index < input.getNumMeshEnt(1))
                    virtualtopocsg::refuse(__LINE__, "Partitioning of mesh control edge.");
                // An uneven position has met a member with several pieces, which set the
                // reference; anything else is a broken invariant.
                if (ref.count < 2 || !ref.pieces)
                    virtualtopocsg::assertionFailure(__LINE__);
                const std::vector<double> values = csgCutPositions(*ref.pieces, geometry.get());
                for (const auto& [edge, direction] : members) {
                    const DomAdj::EdgeChain& pieces = edgeMap[static_cast<std::size_t>(edge)];
                    // Members already cut have the same number of pieces as the reference, and
                    // members that vanished have nothing to cut.
                    if (pieces.size() != 1)
                        continue;
                    const int r = pieces[0].first;
                    if (collapsed.at(0).count(r))
                        virtualtopocsg::refuse(__LINE__, "Unsupported partitioning of collapsed edge.");
                    // The positions were measured along the reference member. If that was cut at
                    // 0.25, a member listed in the opposite direction is cut at 0.75. A result
                    // edge that is already recorded keeps its first positions.
                    cuts.try_emplace(r, direction == ref.direction ? values : csgOpposite(values));
                }
            }
        }
    }
    std::shared_ptr<GeomAssoc> assoc = GeomAssoc::createIdentity(numReal, false);
    if (cuts.empty())
        return assoc;

    // csgEntriesToCut looks entries up by real edge, which needs a current lookup.
    rebuildRealToVirt(1, true, false);
    // The old counts are saved here because setRealEntityCounts overwrites numReal once the edges
    // are cut.
    const int oldVertices = numReal.at(0);
    const int oldEdges = numReal.at(1);
    std::vector<int> vertexMap, edgeMap;
    for (const auto& [entry, params] : csgEntriesToCut(*this, cuts))
        partitionVertexEdge(entry, params, true, geometry, vertexMap, edgeMap);
    setRealEntityCounts(geometry.get());

    // Old vertices keep their numbers, so their association is 0, 1, 2 and so on; the vertices
    // added by the cuts come after them.
    std::vector<int> kept(static_cast<std::size_t>(oldVertices));
    std::iota(kept.begin(), kept.end(), 0);
    assoc->setAssocMap(0, kept, numReal[0]);
    std::vector<int> labels = edgeMap;
    // Edges without a recorded origin are labelled with themselves, so that the association
    // carries them over unchanged.
    for (std::size_t e = 0; e < labels.size(); ++e)
        if (labels[e] < 0)
            labels[e] = static_cast<int>(e);
    assoc->setAssocMapFromLabels(1, labels, oldEdges, numReal[1]);
    // Without this the new pieces would appear in no input list, and the later steps would take
    // them for created edges.
    csgRewriteInputMaps(inputMaps, csgPiecesOfCutEdges(edgeMap));
    return assoc;
}

// Accepts a collapsed face only if it comes from a single input and its boundary was not disturbed
// by another. Boundary edges of other origin are tolerated when they join vertices that a merge
// has already put in one place.
void VirtualTopo::checkCollapsedFaces(const DomAdj& adj, const SourceLists& sources)
{
    if (collapsed.size() < 2 || collapsed[1].empty())
        return;
    rebuildRealToVirt(1, true, false);
    const DomAdj::AdjLists& faceEdges = virtualtopocsg::adjacency(adj, 2, 1);
    const DomAdj::AdjLists& faceVertices = virtualtopocsg::adjacency(adj, 2, 0);
    const DomAdj::AdjLists& vertexEdges = virtualtopocsg::adjacency(adj, 0, 1);
    const Array<int, 2> edgVtx = csgEdgeTable(adj);
    std::vector<int> kept;
    getMergedVtxKeptVtx(true, kept);
    for (int f : collapsed[1]) {
        const int k = csgSingleSource(sources, 2, f, "Overlapping collapsed faces.");
        CsgCollapsedFaceEdges edges;
        for (const auto& [edge, orientation] : virtualtopocsg::at(faceEdges, f)) {
            if (collapsed[0].count(edge)) {
                edges.collapsedEdges.insert(edge);
                continue;
            }
            if (orientation == 2)
                continue;
            const int v = getVirtualEntIx(1, edge);
            // The entry is tested first on purpose: a created edge has neither entry nor source at
            // this stage, and csgSingleSource would end in an assertion failure on its empty list.
            if (v < 0 || csgSingleSource(sources, 1, edge, "Overlapping merged edges.") != k)
                edges.foreign.push_back(edge);
            if (v >= 0 && virtualtopocsg::at(fullEnts[1], v)->containsMerged())
                edges.mergedEntries.insert(v);
        }
        // Foreign edges are judged after the whole boundary has been walked, because any boundary
        // edge can contribute merged entries.
        const CsgMergedPositions positions = csgMergedPositions(*this, edges.mergedEntries, edgVtx, kept);
        for (int edge : edges.foreign)
            if (!csgJoinsOnePosition(positions.group, edgVtx, edge))
                virtualtopocsg::refuse(__LINE__, "Unsupported partitioning of collapsed face.");
        for (const auto& vertex : virtualtopocsg::at(faceVertices, f)) {
            const int u = vertex.first;
            // Vertices at a collapsed edge or at an edge of a merged position are exempt. Other
            // vertices must have one source, in the same input as the face.
            if (csgTouchesAny(virtualtopocsg::at(vertexEdges, u), edges.collapsedEdges, positions.edges))
                continue;
            const auto& list = virtualtopocsg::at(virtualtopocsg::at(sources, 0), u);
            if (list.size() != 1 || list[0].first != k)
                virtualtopocsg::refuse(__LINE__, "Unsupported intersection of collapsed face.");
        }
    }
}

// Created edges that lie between the same virtual faces play the same role, so each connected
// component of them becomes one chain. Mesh control faces and collapsed faces cannot take part and
// lead to a refusal.
void VirtualTopo::addCreatedEdges(const DomAdj& adj, const GeomReal::MultiMapping& inputMaps)
{
    vnvec::TqBoolVector created;
    markCreatedRealEntities(1, inputMaps, created);
    rebuildRealToVirt(2, true, true);
    const int physics = numPhysics.at(2);
    const int mesh = getNumMeshEnt(2);
    const DomAdj::AdjLists& edgeFaces = virtualtopocsg::adjacency(adj, 1, 2);
    std::vector<std::pair<int, std::set<int>>> faceSets;
    for (int e = 0; e < created.size(); ++e) {
        if (!created.test(e))
            continue;
        std::set<int> faces;
        for (const auto& pair : virtualtopocsg::at(edgeFaces, e)) {
            const int x = findEntIx(2, pair.first, true, true);
            if (x < 0)
                virtualtopocsg::refuse(__LINE__, "Unsupported intersection with collapsed face.");
            if (x >= physics && x < mesh)
                virtualtopocsg::refuse(__LINE__, "Intersection with mesh control face.");
            // Virtual indices are collected, so two real faces of one composite face count once.
            faces.insert(x);
        }
        faceSets.emplace_back(e, std::move(faces));
    }
    for (const auto& [faces, group] : csgGroupByFaceSets(faceSets)) {
        const auto physicsFaces = std::count_if(faces.begin(), faces.end(), [physics](int x) { return x < physics; });
        // An edge is physics only where it separates at least two physics faces. One that runs
        // inside a single composite face has just that face in its set and is ignored.
        const EntityType zone = physicsFaces >= 2 ? EntityType::Physics : EntityType::Ignored;
        std::map<int, int> component;
        // Components are numbered from 1, hence the shift by one below; a negative count is
        // treated as none.
        const int count = adj.getMfdConComp(1, group, component);
        std::vector<std::set<int>> components(static_cast<std::size_t>(std::max(count, 0)));
        for (const auto& [edge, c] : component)
            components.at(static_cast<std::size_t>(c - 1)).insert(edge);
        for (const std::set<int>& members : components)
            insertCreatedEdgeChain(adj, members, zone);
    }
}

// One edge is inserted as it is and an open chain as one composite. A closed chain is cut into two
// composites, and the vertices where they meet are inserted in the same zone.
void VirtualTopo::insertCreatedEdgeChain(const DomAdj& adj, const std::set<int>& members, EntityType zone)
{
    if (members.size() == 1) {
        insertEntity(1, csgRealEntity(*members.begin()), zone);
        return;
    }
    DomAdj::EdgeChain chain;
    std::vector<int> vertices;
    if (!adj.getConsecutiveEdges(members, chain, vertices)) {
        insertEntity(1, std::make_shared<CompositeEnt>(chain), zone);
        return;
    }
    // A closed chain of 5 edges is cut after 2: the composites hold edges 0-1 and 2-4, and
    // vertices 0 and 2 of the loop become their ends. There are at least two edges here, so
    // neither half is empty.
    const std::size_t half = chain.size() / 2;
    insertEntity(1, std::make_shared<CompositeEnt>(DomAdj::EdgeChain(chain.begin(), chain.begin() + half)), zone);
    insertEntity(1, std::make_shared<CompositeEnt>(DomAdj::EdgeChain(chain.begin() + half, chain.end())), zone);
    insertEntity(0, csgRealEntity(virtualtopocsg::at(vertices, 0)), zone);
    insertEntity(0, csgRealEntity(virtualtopocsg::at(vertices, static_cast<int>(half))), zone);
}

// Created domains are those without a source input. They are grouped across ignored boundaries,
// and each group that is not collapsed and does not belong to a void gets one physics entry, a
// composite if it has several domains.
void VirtualTopo::addCreatedDomains(bool own, GeomRealCopyWrapper& geometry, const GeomReal::MultiMapping& inputMaps)
{
    modified = true;
    const int top = sdim;
    if (own)
        applyPartitions(virtualtopocsg::at(inputMaps, 0));
    std::vector<std::set<int>> sources;
    collectSourceInputs(top, numReal.at(top), inputMaps, sources);
    int count = 0;
    const std::vector<int> createdNumber = csgCreatedNumbers(sources, count);
    if (count == 0)
        return;
    const Geom& real = geometry.get().geomReal();
    const std::shared_ptr<DomAdj> adj = real.getDomAdj();
    const DomAdj::AdjLists& domainBoundary = virtualtopocsg::adjacency(*adj, top, top - 1);
    // Slot d - 1 holds dimension d, so these two are the boundary entities and the domains
    // themselves.
    std::set<int>& collapsedBoundary = collapsed.at(static_cast<std::size_t>(top - 2));
    std::set<int>& collapsedDomains = collapsed.at(static_cast<std::size_t>(top - 1));
    // A domain enclosed by collapsed boundary entities alone is collapsed too.
    for (std::size_t r = 0; r < createdNumber.size(); ++r)
        if (createdNumber[r] >= 0 && csgAllIn(csgBoundaryOf(domainBoundary, static_cast<int>(r)), collapsedBoundary))
            collapsedDomains.insert(static_cast<int>(r));

    const std::vector<int> group = createdDomainGroups(real, createdNumber, count);
    std::map<int, std::vector<int>> members;
    // Group numbers below 1 do not denote a domain of the result, so their members get no entry.
    for (std::size_t r = 0; r < createdNumber.size(); ++r)
        if (createdNumber[r] >= 0 && group[static_cast<std::size_t>(createdNumber[r])] >= 1)
            members[group[static_cast<std::size_t>(createdNumber[r])]].push_back(static_cast<int>(r));
    for (const auto& [g, domains] : members) {
        std::set<int> boundary;
        for (int r : domains)
            for (int b : csgBoundaryOf(domainBoundary, r))
                if (!boundary.erase(b))
                    boundary.insert(b);
        if (csgAllIn(boundary, collapsedBoundary))
            collapsedDomains.insert(domains.begin(), domains.end());
    }
    std::set<int> handled;
    for (std::size_t r = 0; r < createdNumber.size(); ++r) {
        const int g = createdNumber[r] < 0 ? 0 : group[static_cast<std::size_t>(createdNumber[r])];
        // handled lets the first remaining domain of a group insert the entry for the whole group,
        // and g is 0 for domains that came from an input.
        if (g < 1 || collapsedDomains.count(static_cast<int>(r)) || !handled.insert(g).second)
            continue;
        insertEntity(top, csgCreatedDomainEntity(members[g]), EntityType::Physics);
    }
}

// Joins created domains that have an ignored boundary between them. Pairs of numbers on the two
// sides of each ignored boundary entity go to findDomainMapping, with created domain q written as
// q + 1 and values of 0 or below left as they are.
std::vector<int> VirtualTopo::createdDomainGroups(const Geom& real, const std::vector<int>& createdNumber,
                                                  int count) const
{
    const int top = sdim;
    Array<int, 2> upDown;
    real.getUpDown(upDown, true);
    std::vector<std::pair<int, int>> pairs;
    const EntList& boundaries = fullEnts.at(static_cast<std::size_t>(top - 1));
    // Turns an up or down value into a created-domain number. With createdNumber {-1, 0, 1}, value
    // 3 becomes 2, while value 1 is a domain from an input and clears keep, so the pair is
    // dropped.
    const auto side = [&createdNumber](int value, bool& keep) {
        if (value <= 0)
            return value;
        const int q = virtualtopocsg::at(createdNumber, value - 1);
        keep = keep && q >= 0;
        return q + 1;
    };
    // Starts behind the physics and mesh control zones, because boundaries in those zones keep
    // their domains apart.
    for (std::size_t i = static_cast<std::size_t>(getNumMeshEnt(top - 1)); i < boundaries.size(); ++i) {
        RealEntList pairsOfEntry;
        boundaries[i]->getRealEnt(false, pairsOfEntry);
        for (const auto& [b, orientation] : pairsOfEntry) {
            if (b < 0)
                continue;
            if (static_cast<std::size_t>(b) >= upDown.dim(1))
                virtualtopocsg::assertionFailure(__LINE__);
            bool keep = true;
            const int up = side(upDown(0, static_cast<std::size_t>(b)), keep);
            const int down = side(upDown(1, static_cast<std::size_t>(b)), keep);
            if (keep)
                pairs.emplace_back(up, down);
        }
    }
    const int voids = real.getNumFiniteVoids();
    std::vector<int> map;
    findDomainMapping(pairs, std::vector<bool>(static_cast<std::size_t>(count) + 1, false), voids, count, map);
    std::vector<int> out;
    // The mapping is read with an offset for the finite voids: with 2 voids, created domain 0 is
    // found at index 3.
    for (int q = 0; q < count; ++q)
        out.push_back(virtualtopocsg::at(map, voids + q + 1));
    return out;
}

// Gives each created vertex without an entry a zone, tried in the order physics, mesh control,
// ignored. The edge and face types must already be known and cover the created edges.
void VirtualTopo::addCreatedVertices(const DomAdj& adj, const GeomReal::MultiMapping& inputMaps,
                                     const std::map<int, EntityType>& edgeTypes,
                                     const std::map<int, EntityType>& faceTypes)
{
    modified = true;
    vnvec::TqBoolVector created;
    markCreatedRealEntities(0, inputMaps, created);
    rebuildRealToVirt(0, true, false);
    rebuildRealToVirt(1, true, false);
    std::vector<std::set<int>> edgeSources, faceSources;
    collectSourceInputs(1, numReal.at(1), inputMaps, edgeSources);
    const bool solid = sdim == 3;
    if (solid) {
        rebuildRealToVirt(2, true, true);
        collectSourceInputs(2, numReal.at(2), inputMaps, faceSources);
    }
    const DomAdj::AdjLists& vertexEdges = virtualtopocsg::adjacency(adj, 0, 1);
    for (int u = 0; u < adj.getNumEnt(0); ++u) {
        // A created vertex can have an entry already, for instance as the end of a closed chain
        // that insertCreatedEdgeChain split in two.
        if (u >= created.size() || !created.test(u) || getVirtualEntIx(0, u) >= 0)
            continue;
        CsgVertexNeighbours edges, faces;
        classifyVertexNeighbours(1, virtualtopocsg::at(vertexEdges, u), edgeTypes, edgeSources, edges.physics,
                                 edges.physicsSources, edges.mesh, edges.meshSources);
        if (solid)
            classifyVertexNeighbours(2, virtualtopocsg::at(virtualtopocsg::adjacency(adj, 0, 2), u), faceTypes, faceSources,
                                     faces.physics, faces.physicsSources, faces.mesh, faces.meshSources);
        // The first test considers physics neighbours, the second also mesh control ones. A vertex
        // needed by neither is still inserted, as ignored, because checkConsistency demands that
        // every real vertex is held by an entry.
        if (isVertexNeeded(u, edges.physics, faces.physics, edges.physicsSources, faces.physicsSources, adj, false))
            insertEntity(0, csgRealEntity(u), EntityType::Physics);
        else if (isVertexNeeded(u, edges.mesh, faces.mesh, edges.meshSources, faces.meshSources, adj, true))
            insertEntity(0, std::make_shared<MeshKeepEnt>(csgRealEntity(u)), EntityType::MeshControl);
        else
            insertEntity(0, csgRealEntity(u), EntityType::Ignored);
    }
}

// Sorts the neighbours by type, leaving out those that are ignored or have no type. A physics
// neighbour goes into both sets, so the mesh sets describe everything a mesh would have to
// respect.
void VirtualTopo::classifyVertexNeighbours(int d, const DomAdj::AdjList& neighbours,
                                           const std::map<int, EntityType>& types,
                                           const std::vector<std::set<int>>& sources, std::set<int>& physics,
                                           std::map<int, std::set<int>>& physicsSources, std::set<int>& mesh,
                                           std::map<int, std::set<int>>& meshSources) const
{
    physics.clear();
    physicsSources.clear();
    mesh.clear();
    meshSources.clear();
    for (const auto& pair : neighbours) {
        const int a = pair.first;
        const auto type = types.find(a);
        if (type == types.end() || type->second == EntityType::Ignored)
            continue;
        const std::set<int>& source = virtualtopocsg::at(sources, a);
        if (type->second == EntityType::Physics) {
            physics.insert(a);
            physicsSources[a] = source;
        }
        mesh.insert(a);
        meshSources[a] = source;
    }
    if (d != 2 || sdim != 3)
        return;
    for (const auto& pair : neighbours) {
        const int a = pair.first;
        // A collapsed face that no entry holds has no type of its own, so it is added here as a
        // physics neighbour.
        if (collapsed.at(1).count(a) && findEntIx(2, a, true, true) < 0) {
            physics.insert(a);
            physicsSources[a] = virtualtopocsg::at(sources, a);
        }
    }
}

// Decides whether a vertex must be kept, going from cheap to costly tests: more than two edges,
// two edges that cannot continue each other, an edge that bounds none of the given faces, and
// finally faces of different inputs that touch there. The last two apply in 3D only.
bool VirtualTopo::isVertexNeeded(int u, const std::set<int>& edges, const std::set<int>& faces,
                                 const std::map<int, std::set<int>>& edgeSources,
                                 const std::map<int, std::set<int>>& faceSources, const DomAdj& adj,
                                 bool meshMode) const
{
    if (edges.size() > 2)
        return true;
    // Filled by twoEdgesNeedVertex with edges that do not count as physics; the face test below
    // skips them.
    std::set<int> notPhysics;
    if (edges.size() == 2 && twoEdgesNeedVertex(edges, edgeSources, adj, meshMode, notPhysics))
        return true;
    if (sdim == 2 || faces.empty())
        return false;
    const DomAdj::AdjLists& edgeFaces = virtualtopocsg::adjacency(adj, 1, 2);
    for (int e : edges) {
        if (notPhysics.count(e))
            continue;
        const DomAdj::AdjList& atEdge = virtualtopocsg::at(edgeFaces, e);
        // An edge that bounds one of the faces is no reason to keep the vertex. An edge that meets
        // the faces just at this point is.
        if (std::any_of(atEdge.begin(), atEdge.end(), [&faces](const auto& p) { return faces.count(p.first) > 0; }))
            continue;
        // The vertex would be needed, but next to a collapsed face that combination is refused.
        const DomAdj::AdjList& atVertex = virtualtopocsg::at(virtualtopocsg::adjacency(adj, 0, 2), u);
        if (std::any_of(atVertex.begin(), atVertex.end(),
                        [this](const auto& p) { return collapsed.at(1).count(p.first) > 0; }))
            virtualtopocsg::refuse(__LINE__, "Unsupported intersection with collapsed face.");
        return true;
    }
    return faces.size() > 1 && facesOfInputsNeedVertex(edges, faces, faceSources, adj);
}

// Expects exactly two edges. They need a vertex between them if they belong to different physics
// entries, share no input, or have different virtual faces around them.
bool VirtualTopo::twoEdgesNeedVertex(const std::set<int>& edges, const std::map<int, std::set<int>>& edgeSources,
                                     const DomAdj& adj, bool meshMode, std::set<int>& notPhysics) const
{
    const int e1 = *edges.begin();
    const int e2 = *edges.rbegin();
    const int x1 = getVirtualEntIx(1, e1);
    const int x2 = getVirtualEntIx(1, e2);
    for (const auto& [e, x] : {std::pair{e1, x1}, std::pair{e2, x2}})
        if (!meshMode && x >= numPhysics.at(1))
            notPhysics.insert(e);
    if (notPhysics.empty() && x1 != x2)
        return true;
    const auto s1 = edgeSources.find(e1);
    const auto s2 = edgeSources.find(e2);
    // Edges from separate inputs are kept apart even when one entry holds both. An edge with no
    // source, being created, does not decide anything here.
    if (s1 != edgeSources.end() && s2 != edgeSources.end() && !s1->second.empty() && !s2->second.empty() &&
        std::none_of(s1->second.begin(), s1->second.end(), [&s2](int i) { return s2->second.count(i) > 0; }))
        return true;
    if (sdim == 2)
        return false;
    // Both sets are built before the comparison, because each call can still add its edge to
    // notPhysics and thereby rule out the result.
    const std::set<int> f1 = virtualFacesAtEdge(e1, adj, meshMode, notPhysics);
    const std::set<int> f2 = virtualFacesAtEdge(e2, adj, meshMode, notPhysics);
    return notPhysics.empty() && f1 != f2;
}

// Collects the virtual faces around an edge, leaving out ignored ones. Outside mesh mode, a face
// beyond the physics zone also marks the edge itself as not physics.
std::set<int> VirtualTopo::virtualFacesAtEdge(int e, const DomAdj& adj, bool meshMode, std::set<int>& notPhysics) const
{
    std::set<int> out;
    for (const auto& pair : virtualtopocsg::at(virtualtopocsg::adjacency(adj, 1, 2), e)) {
        const int w = getVirtualEntIx(2, pair.first);
        if (w < 0)
            virtualtopocsg::assertionFailure(__LINE__);
        if (virtualtopocsg::at(fullEnts.at(2), w)->isIgnored())
            continue;
        out.insert(w);
        if (!meshMode && w >= numPhysics.at(2))
            notPhysics.insert(e);
    }
    return out;
}

// Detects faces of different inputs that touch at the vertex without sharing one of its edges.
// Created faces have no source and are left out.
bool VirtualTopo::facesOfInputsNeedVertex(const std::set<int>& edges, const std::set<int>& faces,
                                          const std::map<int, std::set<int>>& faceSources, const DomAdj& adj) const
{
    std::map<int, std::vector<int>> facesOfInput;
    for (int f : faces) {
        const auto source = faceSources.find(f);
        if (source != faceSources.end())
            for (int input : source->second)
                facesOfInput[input].push_back(f);
    }
    // With one input there is no meeting of inputs to mark; with none the loop below does not run,
    // which also gives false.
    if (facesOfInput.size() == 1)
        return false;
    const DomAdj::AdjLists& faceEdges = virtualtopocsg::adjacency(adj, 2, 1);
    std::set<int> all, apart;
    for (const auto& [input, inputFaces] : facesOfInput) {
        for (int f : inputFaces) {
            const int w = getVirtualEntIx(2, f);
            if (w == -1)
                continue;
            all.insert(w);
            const DomAdj::AdjList& boundary = virtualtopocsg::at(faceEdges, f);
            if (std::none_of(boundary.begin(), boundary.end(),
                             [&edges](const auto& p) { return edges.count(p.first) > 0; }))
                apart.insert(w);
        }
        // Both sets grow from input to input. If input 0 brings virtual face 2 and input 1 face 5,
        // and neither is bounded by the edges, apart is {2} and then {2, 5}, so the vertex is
        // needed.
        if (apart.size() >= 2 || (apart.size() == 1 && all.size() >= 2))
            return true;
    }
    return false;
}

// Cuts composite edges at vertices on them that are not ignored and leaves the pieces in the zone
// of the original. Vertices whose kind does not suit that zone lead to a refusal in
// csgCheckEdgeSplit.
void VirtualTopo::splitEdgesAtVertices(const std::map<int, EntityType>& types, const Array<int, 2>& edgVtx)
{
    modified = true;
    std::set<int> vertices;
    for (const auto& [v, type] : types)
        if (type != EntityType::Ignored)
            vertices.insert(v);
    rebuildRealToVirt(0, true, false);
    std::vector<int> keptVtx;
    getMergedVtxKeptVtx(true, keptVtx);
    // The size is read again on each pass because inserted pieces lengthen the list during the
    // walk.
    for (std::size_t j = 0; j < fullEnts.at(1).size(); ++j) {
        const std::shared_ptr<VirtualEnt> entry = fullEnts[1][j];
        // An entry that is a plain real edge has no inner vertex to split at.
        if (!entry->isVirtual())
            continue;
        std::set<int> at;
        RealEntList realEdges;
        entry->getRealEnt(true, realEdges);
        for (const auto& pair : realEdges) {
            if (pair.first < 0)
                continue;
            for (int row = 0; row < 2; ++row) {
                if (static_cast<std::size_t>(pair.first) >= edgVtx.dim(1))
                    virtualtopocsg::assertionFailure(__LINE__);
                const int v = edgVtx(static_cast<std::size_t>(row), static_cast<std::size_t>(pair.first));
                if (vertices.count(v))
                    at.insert(v);
            }
        }
        if (at.empty())
            continue;
        EntList pieces;
        std::vector<int> splitVtx;
        entry->splitAtMappedVertices(at, edgVtx, keptVtx, pieces, splitVtx);
        // The zone is taken before any insertion, while the index and the zone bounds still fit
        // together.
        const EntityType zone = virtualtopocsg::zoneOf(static_cast<int>(j), numPhysics[1], getNumMeshEnt(1));
        csgCheckEdgeSplit(*entry, zone, types, splitVtx);
        if (pieces.empty())
            virtualtopocsg::assertionFailure(__LINE__);
        // The first piece takes over the slot of the entry and the others are inserted; an entry
        // that was not split just gets its one piece back.
        fullEnts[1][j] = pieces[0];
        for (std::size_t p = 1; p < pieces.size(); ++p)
            insertEntity(1, pieces[p], zone);
    }
}

}  // namespace vngeom
