/*
 * Keeps the entity lists of a VirtualTopo in step with real geometry whose entities are split or
 * renumbered. Each list in fullEnts has physics entities first, then mesh-control ones, then
 * ignored ones, and numPhysics and getNumMeshEnt give the borders that insertions rely on.
 * applyPartitions rewrites whole dimensions from maps of old entities to pieces. The two edge
 * partition methods let one edge entity do the split, file the resulting entities into the lists
 * and refresh numReal last.
 */
#include "tqgeom/virtualtopo.h"

#include "tqarray/array.h"
#include "tqgeom/geom.h"
#include "tqutil/exception.h"

#include <algorithm>
#include <cstddef>
#include <unordered_map>

namespace vngeom {

namespace {

constexpr const char* PARTITION_SOURCE = "virtualtopo";

[[noreturn]] void partitionAssertion(int line) { throw vnbase::Exception(PARTITION_SOURCE, line, "TOLVEX_assertion_failure"); }

// The largest accepted index is size - 1, so a caller that also allows the end position passes
// size + 1.
std::size_t listSlot(int index, std::size_t size)
{
    if (index < 0 || static_cast<std::size_t>(index) >= size)
        partitionAssertion(__LINE__);
    return static_cast<std::size_t>(index);
}

// A map the caller passed empty becomes n entries of -1.
void prefillMap(std::vector<int>& map, int n)
{
    // A map that already has entries is left as it is, so a caller can carry one through several
    // splits.
    if (map.empty())
        map.assign(static_cast<std::size_t>(n), -1);
}

// Refuses, before anything changes, a collapsed entity without map entry and a collapsed edge
// split in pieces.
void checkCollapsedPartition(int d, const std::set<int>& collapsedSet, const std::vector<DomAdj::EdgeChain>& map)
{
    // Also guards partitionedSet, which indexes the map with the same numbers unchecked. A
    // collapsed edge with one piece passes, one with two is refused; collapsed entities of higher
    // dimension may be split.
    for (int c : collapsedSet) {
        const std::size_t r = listSlot(c, map.size());
        if (d == 1 && map[r].size() >= 2)
            throw vnbase::Exception(PARTITION_SOURCE, __LINE__, "Unsupported_operation_on_virtual_geometry",
                                    "Partitioning of collapsed edge.");
    }
}

std::set<int> partitionedSet(const std::set<int>& old, const std::vector<DomAdj::EdgeChain>& map)
{
    std::set<int> out;
    // With old {1,3}, where 1 becomes piece 4 and 3 becomes pieces 5 and 6, the result is {4,5,6}.
    // Directions are dropped, and an entity without pieces leaves the set.
    for (int c : old)
        for (const auto& piece : map[static_cast<std::size_t>(c)])
            out.insert(piece.first);
    return out;
}

// The entity re-expressed in the pieces: a plain one reversed, or split above dimension 0,
// becomes a composite of its pieces; every other entity renumbers itself.
std::shared_ptr<VirtualEnt> repartitioned(int d, const std::shared_ptr<VirtualEnt>& ent,
                                          const std::vector<DomAdj::EdgeChain>& map)
{
    const int r = ent->isVirtual() ? -1 : ent->getRealIx();
    if (r >= 0 && static_cast<std::size_t>(r) < map.size()) {
        const DomAdj::EdgeChain& pieces = map[static_cast<std::size_t>(r)];
        // A single piece running against the old entity needs a composite, because the chain keeps
        // the direction beside the index. So {(7, DirAgainst)} gives a composite, while {(7,
        // DirAlong)} goes on to plain renumbering.
        const bool reversed = pieces.size() == 1 && pieces[0].second == DirAgainst;
        if (reversed || (pieces.size() >= 2 && d >= 1))
            return std::make_shared<CompositeEnt>(pieces);
    }
    // Changes the object in place and returns the same pointer, so everything that shares it sees
    // the new numbers.
    ent->renumberReal(map);
    return ent;
}

}  // namespace

// Inserting shifts the entries behind the position, so indices into those blocks that were taken
// earlier no longer hold.
void VirtualTopo::insertEntity(int d, const std::shared_ptr<VirtualEnt>& ent, EntityType type)
{
    const std::size_t dim = listSlot(d, fullEnts.size());
    EntList& list = fullEnts[dim];
    switch (type) {
    case EntityType::Physics: {
        // The end of the list is a valid place: with 4 physics entities in a list of 4, position 4
        // appends.
        const std::size_t at = listSlot(numPhysics[dim], list.size() + 1);
        list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), ent);
        ++numPhysics[dim];
        break;
    }
    case EntityType::MeshControl:
        // Goes behind the last mesh entity and ahead of the ignored ones; numPhysics stays as it
        // is.
        list.insert(list.begin() + getNumMeshEnt(d), ent);
        break;
    case EntityType::Ignored:
        list.push_back(ent->isIgnored() ? ent : std::make_shared<IgnoEnt>(ent));
        break;
    default:
        throw vnbase::Exception(PARTITION_SOURCE, __LINE__, "Internal_geometry_error");
    }
    modified = true;
}

// Finds the entry of fullEnts that stands for real entity r, or -1. The direct lookup comes first;
// only with searchIgnored are the entries behind ents scanned one by one, and withCollapsed
// matters for that scan alone.
int VirtualTopo::findEntIx(int d, int r, bool searchIgnored, bool withCollapsed) const
{
    const std::size_t dim = listSlot(d, fullEnts.size());
    if (const int found = getVirtualEntIx(d, r); found != -1)
        return found;
    if (!searchIgnored)
        return -1;
    const EntList& list = fullEnts[dim];
    RealEntList pairs;
    for (std::size_t i = ents[dim].size(); i < list.size(); ++i) {
        if (!list[i]->isIgnored())
            continue;
        // The buffer is reused, so it is emptied to keep the pairs of one entry from matching for
        // the next.
        pairs.clear();
        list[i]->getRealEnt(withCollapsed, pairs);
        if (std::any_of(pairs.begin(), pairs.end(), [r](const auto& pair) { return pair.first == r; }))
            return static_cast<int>(i);
    }
    return -1;
}

void VirtualTopo::applyPartitions(const std::vector<std::vector<DomAdj::EdgeChain>>& maps)
{
    // Fewer maps than dimensions are fine, and an empty map leaves its dimension alone.
    if (maps.size() > fullEnts.size())
        partitionAssertion(__LINE__);
    for (std::size_t d = 0; d < maps.size(); ++d)
        if (!maps[d].empty())
            applyPartitionsForDim(static_cast<int>(d), maps[d]);
}

void VirtualTopo::applyPartitionsForDim(int d, const std::vector<DomAdj::EdgeChain>& map)
{
    const std::size_t dim = listSlot(d, fullEnts.size());
    // collapsed has no set for vertices, so dimension d is found at d - 1. The check comes before
    // the first change to the lists.
    if (d >= 1)
        checkCollapsedPartition(d, collapsed.at(dim - 1), map);
    detachSavedCopies();
    EntList& list = fullEnts[dim];
    // The marks are cleared on the whole list before the first renumbering, so none left by an
    // earlier pass can affect this one.
    for (const auto& ent : list)
        ent->setRenumbered(false);
    // The old objects stay alive until the end, so no new one can take an old one's address.
    const EntList before = list;
    std::unordered_map<const VirtualEnt*, std::shared_ptr<VirtualEnt>> rewritten;
    rewritten.reserve(before.size());
    for (std::size_t i = 0; i < before.size(); ++i) {
        // An object that stands in several slots is rewritten once and all those slots get the
        // same result. A second renumbering would look up numbers that are already new: after 2
        // became 5, it would search for 5.
        const auto [slot, added] = rewritten.try_emplace(before[i].get());
        if (added)
            slot->second = repartitioned(d, before[i], map);
        list[i] = slot->second;
    }
    if (d >= 1)
        collapsed[dim - 1] = partitionedSet(collapsed[dim - 1], map);
}

// Inverts the input maps for dimension d: out[k] collects the inputs that have a piece in entity
// k. If inputs 0 and 2 both lead to entity 3, out[3] gains {0,2}. Sets already in out within the
// first n are kept and added to.
void collectSourceInputs(int d, int n, const GeomReal::MultiMapping& inputMaps, std::vector<std::set<int>>& out)
{
    if (d < 0 || n < 0)
        partitionAssertion(__LINE__);
    out.resize(static_cast<std::size_t>(n));
    for (std::size_t j = 0; j < inputMaps.size(); ++j) {
        if (static_cast<std::size_t>(d) >= inputMaps[j].size())
            continue;
        for (const DomAdj::EdgeChain& pieces : inputMaps[j][static_cast<std::size_t>(d)])
            for (const auto& piece : pieces)
                out[listSlot(piece.first, out.size())].insert(static_cast<int>(j));
    }
}

void VirtualTopo::partitionVertexEdge(int e, const std::map<int, std::vector<double>>& edgeParams, bool flag,
                                      GeomRealCopyWrapper& holder, std::vector<int>& vertexMap,
                                      std::vector<int>& edgeMap)
{
    const std::size_t slot = listSlot(e, fullEnts.at(1).size());
    modified = true;
    // The counts are taken before the split, so the prefilled maps have one entry for each old
    // entity.
    prefillMap(vertexMap, holder.get().geomReal().getNumVtx());
    prefillMap(edgeMap, holder.get().geomReal().getNumEdg());
    EntList vtxEnts;
    std::shared_ptr<VirtualEnt> replacement;
    fullEnts[1][slot]->partitionVertexEdge(edgeParams, flag ? 1 : 0, holder, vtxEnts, replacement, vertexMap, edgeMap);
    // The edge remains a single entry, so the vertices made inside it are filed as ignored.
    for (const auto& v : vtxEnts)
        insertEntity(0, v, EntityType::Ignored);
    fullEnts[1][slot] = replacement;
    takeRealCounts(holder.get());
}

void VirtualTopo::partitionEdgeFromParam(int e, const std::vector<double>& params, bool flag,
                                         GeomRealCopyWrapper& holder, std::vector<int>& vertexMap, double tolerance,
                                         std::vector<int>& edgeMap)
{
    const std::size_t slot = listSlot(e, fullEnts.at(1).size());
    modified = true;
    Array<int, 2> edgVtx;
    {
        const Geom& real = holder.get().geomReal();
        prefillMap(vertexMap, real.getNumVtx());
        prefillMap(edgeMap, real.getNumEdg());
        real.getEdgVtx(edgVtx);
    }
    bool atStart = flag, atEnd = flag;
    EntList vtxEnts, edgEnts;
    fullEnts[1][slot]->partitionEdgeFromParam(params, holder, edgVtx, atStart, atEnd, tolerance, vtxEnts, edgEnts,
                                              vertexMap, edgeMap);
    // numReal still holds the vertex count from before the split, which is how new vertices are
    // told from old ones; takeRealCounts must therefore stay at the end.
    placePartitionVertices(vtxEnts, numReal.at(0));
    // Three parameters cut an edge into 4 pieces; each flag still true after the call takes one
    // off, so both leave 2.
    const std::ptrdiff_t expected =
        static_cast<std::ptrdiff_t>(params.size()) + 1 - (atStart ? 1 : 0) - (atEnd ? 1 : 0);
    if (edgEnts.empty() || static_cast<std::ptrdiff_t>(edgEnts.size()) != expected)
        partitionAssertion(__LINE__);
    // The first piece takes over the old slot and the others go to the end of the physics block,
    // so the other physics edges keep their indices.
    fullEnts[1][slot] = edgEnts[0];
    for (std::size_t k = 1; k < edgEnts.size(); ++k)
        insertEntity(1, edgEnts[k], EntityType::Physics);
    takeRealCounts(holder.get());
}

void VirtualTopo::placePartitionVertices(const EntList& vtxEnts, int oldNumVtx)
{
    for (const auto& v : vtxEnts) {
        const int r = v->getRealIx();
        if (r >= oldNumVtx) {
            insertEntity(0, v, EntityType::Physics);
            continue;
        }
        const int i = findEntIx(0, r, true, false);
        int& physics = numPhysics[0];
        // Already within the physics block. The -1 for a vertex found nowhere also ends here, and
        // the list stays as it is.
        if (i < physics)
            continue;
        EntList& list = fullEnts[0];
        const auto at = list.begin() + static_cast<std::ptrdiff_t>(listSlot(i, list.size()));
        // Brings the entry to the border and keeps the order of those it passes: with physics = 2
        // and i = 4, [a b c d e] becomes [a b e c d].
        std::rotate(list.begin() + physics, at, at + 1);
        // An ignored entry comes back as the entity it hides: the vertex is a physics one now.
        std::shared_ptr<VirtualEnt>& moved = list[static_cast<std::size_t>(physics)];
        if (const auto* ignored = dynamic_cast<const IgnoEnt*>(moved.get()); ignored && ignored->hidden)
            moved = ignored->hidden;
        // physics refers to numPhysics[0], so this moves the border behind the entry just brought
        // in. The branch for new vertices leaves that to insertEntity.
        ++physics;
    }
}

// Splitting an edge adds only vertices and edges, so the counts of higher dimensions are left
// alone.
void VirtualTopo::takeRealCounts(const GeomReal& real)
{
    numReal.at(0) = real.geomReal().getNumVtx();
    numReal.at(1) = real.geomReal().getNumEdg();
}

}  // namespace vngeom
