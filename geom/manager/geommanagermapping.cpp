/*
 * Works out which entities or objects of one set of geometry states are reached from another, by
 * scanning association maps. The map queries first let getRawEntityMap fill raw, which holds for
 * to object i a list of from positions with their maps. They then read diagonal blocks, where
 * columns are from entities and rows are to entities. In the block of the space dimension row 0 is
 * the exterior and is left out of the results. mapObjects also uses markDerivedObjects, which
 * walks the parent graph through the shared visitStamp, visitMark and visitValue.
 */
#include "tqgeom/geommanager.h"

#include "geommanagerfailures.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace {

// The size is made signed before the subtraction, so a map without blocks gives -1 and
// geommanagerDiagonal then refuses whatever d it gets.
int geommanagerSpaceDim(const vngeom::GeomAssoc& map) { return static_cast<int>(map.maps.size()) - 1; }

// The block (d, d) of the map; d must lie in 0 .. its space dimension.
const Sparse& geommanagerDiagonal(const vngeom::GeomAssoc& map, int d)
{
    geommanager_detail::require(d >= 0 && d <= geommanagerSpaceDim(map), __LINE__);
    return map.maps[static_cast<std::size_t>(d)][static_cast<std::size_t>(d)];
}

// Calls visit(row) for every stored entry of column c of m, or of every column when c < 0.
template <typename Visit>
void geommanagerForEachRow(const Sparse& m, int c, Visit visit)
{
    // Entries of column c sit at start[c] .. start[c + 1] - 1 of rows. With start = {0, 2, 2, 3},
    // column 0 visits two entries, column 1 none, and c = -1 all three. A c beyond the last column
    // is not caught here, so callers check it first.
    const std::uint64_t* start = m.colStartData();
    const std::uint64_t* rows = m.rowIndexData();
    const std::uint64_t first = c < 0 ? start[0] : start[c];
    const std::uint64_t last = c < 0 ? start[m.getN()] : start[c + 1];
    for (std::uint64_t k = first; k < last; ++k)
        visit(static_cast<int>(rows[k]));
}

void geommanagerSortUnique(std::vector<int>& list)
{
    // std::unique drops equal neighbours only, so the sort has to come first.
    std::sort(list.begin(), list.end());
    list.erase(std::unique(list.begin(), list.end()), list.end());
}

// The highest dimension in which the to object of the pair's map has entities, or -1.
int geommanagerTopDimension(const vngeom::GeomAssoc& map)
{
    std::vector<int> counts;
    // One count per dimension, without the exterior: {8, 12, 6, 0} gives 2. A list of zeros gives
    // -1, which callers take as nothing to reach.
    map.getNumOutputEnt(counts);
    int top = static_cast<int>(counts.size()) - 1;
    while (top >= 0 && counts[static_cast<std::size_t>(top)] == 0)
        --top;
    return top;
}

using GeomManagerPairs = std::vector<std::pair<int, std::shared_ptr<vngeom::GeomAssoc>>>;

// Whether the rows of block (d, d) of the pairs' maps, which have rowCount rows, reach every
// row from first on (all) or some of them (!all).
bool geommanagerRowsReached(const GeomManagerPairs& pairs, int d, std::size_t rowCount, std::size_t first, bool all)
{
    // Hits are gathered over all pairs, so several from objects may cover the to object together.
    std::vector<bool> hit(rowCount, false);
    for (const auto& [j, map] : pairs) {
        const Sparse& m = geommanagerDiagonal(*map, d);
        // The maps of one list lead to the same to object, so their blocks must agree on the
        // number of rows; hit is sized from that number.
        geommanager_detail::require(m.getM() == rowCount, __LINE__);
        geommanagerForEachRow(m, -1, [&hit](int r) { hit[static_cast<std::size_t>(r)] = true; });
    }
    for (std::size_t k = first; k < rowCount; ++k) {
        if (all && !hit[k])
            return false;
        if (!all && hit[k])
            return true;
    }
    // No gap was found (all) or no hit (!all). An empty range therefore gives true for all and
    // false for !all.
    return all;
}

// Whether the to object of the pairs counts as mapped by its reached entities.
bool geommanagerReachesObject(const GeomManagerPairs& pairs, bool allEntities)
{
    std::vector<int> counts;
    // The first map can speak for the others because they share the to object. The list must not
    // be empty; mapObjects skips empty ones before calling.
    pairs.front().second->getNumOutputEnt(counts);
    const int sdim = static_cast<int>(counts.size()) - 1;
    const int top = geommanagerTopDimension(*pairs.front().second);
    if (top < 0)
        return false;
    // The exterior adds a leading row to the top block, and the counts leave it out. Counts {8,
    // 12, 6, 2} give top 3, first 1 and 3 rows, of which rows 1 and 2 are tested. Counts {4, 4, 1,
    // 0} give top 2, first 0 and a single row 0, a real entity.
    const std::size_t first = top == sdim ? 1 : 0;
    const std::size_t rows = static_cast<std::size_t>(counts[static_cast<std::size_t>(top)]) + first;
    if (allEntities)
        return geommanagerRowsReached(pairs, top, rows, first, true);
    if (geommanagerRowsReached(pairs, top, rows, first, false))
        return true;
    // No domain reached: every boundary entity must be; a space of dimension 0 has none.
    return top == sdim && sdim > 0 &&
           geommanagerRowsReached(pairs, sdim - 1, static_cast<std::size_t>(counts[static_cast<std::size_t>(sdim - 1)]), 0,
                                  true);
}

// The pair of the list whose from position is j, or null.
const std::shared_ptr<vngeom::GeomAssoc>* geommanagerPairOf(const GeomManagerPairs& pairs, int j)
{
    // The result points into pairs, so it is valid only while that list is left unchanged.
    const auto it = std::find_if(pairs.begin(), pairs.end(), [j](const auto& pair) { return pair.first == j; });
    return it == pairs.end() ? nullptr : &it->second;
}

// An object whose parents derivesOnlyFromMarked is walking, with its next parent.
struct GeomManagerDerivedWalk {
    AssocObject* object;
    // Equals the number of parents once they have all turned out to be derived.
    std::size_t nextParent;
};

// The kinds of match from most to least wanted: the pair hinted by the caller, a pair whose IDs
// begin with the same number, then whatever pair remains.
enum class GeomManagerMatchPass { hint, sameOperation, any };

}  // namespace

// Follows chosen from entities: the columns listed in fromEntities[j] of block (dim, dim). The
// distinct rows they hold are appended to entities[i] in rising order; what the caller had there
// stays in front and is not merged with them.
void GeomManager::mapEntities(const std::vector<std::vector<int>>& fromIds,
                              const std::vector<std::vector<int>>& fromEntities, int dim,
                              const std::vector<std::vector<int>>& blockedIds,
                              const std::vector<std::vector<int>>& toIds, std::vector<std::vector<int>>& entities)
{
    RawEntityMaps raw;
    getRawEntityMap(toIds, fromIds, blockedIds, raw, true, false);
    entities.resize(toIds.size());
    for (std::size_t i = 0; i < raw.size(); ++i) {
        std::vector<int> reached;
        for (const auto& [j, map] : raw[i]) {
            const Sparse& m = geommanagerDiagonal(*map, dim);
            // Row 0 is dropped in the top block only. In a lower block it is the first real
            // entity.
            const bool exterior = dim == geommanagerSpaceDim(*map);
            geommanager_detail::require(static_cast<std::size_t>(j) < fromEntities.size(), __LINE__);
            for (int e : fromEntities[static_cast<std::size_t>(j)]) {
                // e is used directly as a column index into the raw arrays, so it is checked
                // against the column count first.
                geommanager_detail::require(e >= 0 && static_cast<std::uint64_t>(e) < m.getN(), __LINE__);
                geommanagerForEachRow(m, e, [&reached, exterior](int r) {
                    if (r != 0 || !exterior)
                        reached.push_back(r);
                });
            }
        }
        geommanagerSortUnique(reached);
        entities[i].insert(entities[i].end(), reached.begin(), reached.end());
    }
}

// Takes the rows of whole blocks instead of chosen columns, for dimensions 0 .. sdim. Values
// already in entities[i][d] are sorted in with the new ones. sdim must not exceed the space
// dimension of a map that is found, or geommanagerDiagonal fails.
void GeomManager::mapObjectsToEntities(const std::vector<std::vector<int>>& fromIds, int sdim,
                                       const std::vector<std::vector<int>>& blockedIds,
                                       const std::vector<std::vector<int>>& toIds,
                                       std::vector<std::vector<std::vector<int>>>& entities)
{
    // No map holds a dimension above 3.
    geommanager_detail::require(sdim >= 0 && sdim <= 3, __LINE__);
    RawEntityMaps raw;
    getRawEntityMap(toIds, fromIds, blockedIds, raw, true, false);
    entities.resize(toIds.size());
    for (std::size_t i = 0; i < raw.size(); ++i) {
        std::vector<std::vector<int>>& lists = entities[i];
        lists.resize(static_cast<std::size_t>(sdim) + 1);
        for (const auto& [j, map] : raw[i]) {
            for (int d = 0; d <= sdim; ++d) {
                // This compares with the map's own space dimension, not with sdim. For a map of
                // dimension 3 and sdim = 2, row 0 of block 2 is a real entity and must stay.
                const bool exterior = d == geommanagerSpaceDim(*map);
                geommanagerForEachRow(geommanagerDiagonal(*map, d), -1,
                                      [&list = lists[static_cast<std::size_t>(d)], exterior](int r) {
                                          if (r != 0 || !exterior)
                                              list.push_back(r);
                                      });
            }
        }
        for (std::vector<int>& list : lists)
            geommanagerSortUnique(list);
    }
}

// Appends the positions of the mapped to objects to mapped in rising order, without clearing it.
// Unless allEntities is set, an object that descends only from the from objects counts as mapped
// without a look at its entities.
void GeomManager::mapObjects(const std::vector<std::vector<int>>& fromIds,
                             const std::vector<std::vector<int>>& blockedIds,
                             const std::vector<std::vector<int>>& toIds, std::vector<int>& mapped, bool allEntities)
{
    RawEntityMaps raw;
    getRawEntityMap(toIds, fromIds, blockedIds, raw, false, false);
    std::vector<bool> derived(toIds.size(), false);
    if (!allEntities)
        markDerivedObjects(toIds, fromIds, derived);
    for (std::size_t c = 0; c < raw.size(); ++c) {
        // Without a map the object is not mapped, even if it is derived. The test also protects
        // geommanagerReachesObject, which reads the first pair.
        if (raw[c].empty())
            continue;
        if (derived[c] || geommanagerReachesObject(raw[c], allEntities))
            mapped.push_back(static_cast<int>(c));
    }
}

// Pairs objects one to one and greedily; a match once made is not revised. The nesting of the
// loops sets the priority: exact before inexact maps, then the top dimension before the one below,
// then the kind of match, then the order of the to objects. Moving a loop changes which pairs win.
void GeomManager::mapIndividualObjects(const std::vector<std::vector<int>>& fromIds,
                                       const std::vector<std::vector<int>>& toIds, const std::vector<int>& hints,
                                       std::vector<int>& matches)
{
    // There is one hint per to object, a from position or a negative number for none. The upper
    // bound matters because a hint indexes matches.
    geommanager_detail::require(hints.size() >= toIds.size(), __LINE__);
    for (std::size_t i = 0; i < toIds.size(); ++i)
        geommanager_detail::require(hints[i] < static_cast<int>(fromIds.size()), __LINE__);
    // Indexed by from position and holding a to position, the reverse of hints; -1 means still
    // free.
    matches.assign(fromIds.size(), -1);
    std::vector<bool> taken(toIds.size(), false);
    // Matches to object i with from object j when j is free and their map reaches dimension level.
    const auto tryMatch = [&matches, &taken](std::size_t i, int j, const vngeom::GeomAssoc& map, int level) {
        if (matches[static_cast<std::size_t>(j)] != -1 || map.isPracticallyEmpty(level))
            return false;
        matches[static_cast<std::size_t>(j)] = static_cast<int>(i);
        taken[i] = true;
        return true;
    };
    for (const bool exact : {true, false}) {
        RawEntityMaps raw;
        getRawEntityMap(toIds, fromIds, {}, raw, false, exact);
        for (const int offset : {0, -1}) {
            for (const auto pass : {GeomManagerMatchPass::hint, GeomManagerMatchPass::sameOperation,
                                    GeomManagerMatchPass::any}) {
                for (std::size_t i = 0; i < raw.size(); ++i) {
                    if (taken[i] || raw[i].empty())
                        continue;
                    // A to object with top dimension 3 is tried at level 3 and, if still
                    // unmatched, at level 2. One that has points only starts at 0 and drops out at
                    // -1.
                    const int level = geommanagerTopDimension(*raw[i].front().second) + offset;
                    if (level < 0)
                        continue;
                    if (pass == GeomManagerMatchPass::hint) {
                        const int h = hints[i];
                        const std::shared_ptr<vngeom::GeomAssoc>* map = h >= 0 ? geommanagerPairOf(raw[i], h) : nullptr;
                        if (map)
                            tryMatch(i, h, **map, level);
                        continue;
                    }
                    for (const auto& [j, map] : raw[i]) {
                        // Both IDs must be non-empty, as their first numbers are read here in the
                        // last pass too.
                        const bool sameOperation = fromIds[static_cast<std::size_t>(j)].front() == toIds[i].front();
                        if ((pass == GeomManagerMatchPass::any || sameOperation) && tryMatch(i, j, *map, level))
                            break;
                    }
                }
            }
        }
    }
}

void GeomManager::markDerivedObjects(const std::vector<std::vector<int>>& toIds,
                                     const std::vector<std::vector<int>>& fromIds, std::vector<bool>& derived)
{
    // A fresh stamp makes the marks of earlier walks stale without having to clear the graph.
    advanceVisitStamp(3);
    for (const auto& id : fromIds) {
        AssocObject& object = getAssocObject(id);
        object.visitMark = visitStamp;
        // From objects count as derived from the outset, so a walk stops at them and does not look
        // at their own parents.
        object.visitValue = 1;
    }
    // Answers stay in visitValue under this stamp, so later to objects reuse the ancestors already
    // settled.
    for (std::size_t i = 0; i < toIds.size(); ++i)
        derived[i] = derivesOnlyFromMarked(getAssocObject(toIds[i]));
}

// True when each way up the parents ends at a marked object; an unmarked object without parents
// makes it false. With a marked parent F and an unmarked root R, the object is entered (-1), F
// answers 1, R answers 0, and the object is given up with 0.
bool GeomManager::derivesOnlyFromMarked(AssocObject& object)
{
    // Depth first without recursion; an object being walked counts as not derived meanwhile.
    const int s = visitStamp;
    std::vector<GeomManagerDerivedWalk> walking;
    // 1 or 0 when the object's answer is known at once, -1 once its parents are to be walked.
    const auto enter = [s, &walking](AssocObject& o) {
        if (o.visitMark == s)
            return o.visitValue != 0 ? 1 : 0;
        o.visitMark = s;
        o.visitValue = 0;
        if (o.parents.empty())
            return 0;
        walking.push_back({&o, 0});
        return -1;
    };
    int answer = enter(object);
    while (!walking.empty()) {
        // Fetched anew in each round, because enter may grow walking and move its elements.
        GeomManagerDerivedWalk& top = walking.back();
        // One parent that is not derived settles the matter for all objects being walked, since
        // each of them descends from it. The answer stays 0 until the stack is empty, and their
        // visitValue stays 0.
        if (answer == 0) {
            walking.pop_back();
            continue;
        }
        if (top.nextParent == top.object->parents.size()) {
            top.object->visitValue = 1;
            walking.pop_back();
            answer = 1;
            continue;
        }
        // nextParent moves on before enter runs, as top may dangle afterwards. An answer of 1
        // leads to the next parent, -1 to the newly pushed object.
        answer = enter(getAssocObject(top.object->parents[top.nextParent++]));
    }
    return answer == 1;
}
