/*
 * Finds which entities of one group of recorded objects correspond to entities of another group
 * through the ancestors both groups reach. Both id lists are expanded into ancestor maps tagged
 * with the position of their id, sorted by path and walked together so that runs with the same
 * path meet. The combined runs are summed into one list per target id, in which the other side is
 * named by its position in fromIds. A vnbase::Exception on the way ends in empty lists and does
 * not reach the caller.
 */
#include "tqgeom/geommanager.h"

#include "ancestormapbranches.h"
#include "ancestormapcombine.h"
#include "geommanagerfailures.h"

#include <algorithm>
#include <cstddef>

namespace {

// Combines a run of equal paths: pair by pair unless both sides hold at least three objects.
void geommanagerCombineRun(const std::vector<AncestorMap>& toList, std::size_t toFirst, std::size_t toLast,
                           const std::vector<AncestorMap>& fromList, std::size_t fromFirst, std::size_t fromLast,
                           geommanager_detail::PairMaps& result, bool withExtraDomains)
{
    // Both runs are first reduced to sums per index, so the choice below depends on the number of
    // sums and not on the run lengths.
    geommanager_detail::IndexedMaps toSums, fromSums;
    geommanager_detail::sumRunByIndex(toList, static_cast<int>(toFirst), static_cast<int>(toLast), toSums);
    geommanager_detail::sumRunByIndex(fromList, static_cast<int>(fromFirst), static_cast<int>(fromLast), fromSums);
    if (toSums.size() >= 3 && fromSums.size() >= 3) {
        // A vnbase::Exception from the batched form is no failure of the run: control falls
        // through to the pairwise form, which works on the same sums.
        try {
            geommanager_detail::combineBatched(toSums, fromSums, result, withExtraDomains);
            return;
        } catch (const vnbase::Exception&) {
        }
    }
    geommanager_detail::combinePairwise(toSums, fromSums, result, withExtraDomains);
}

// Pairs the runs of equal paths of the two sorted lists.
void geommanagerPairRuns(const std::vector<AncestorMap>& toList, const std::vector<AncestorMap>& fromList,
                         geommanager_detail::PairMaps& result, bool withExtraDomains)
{
    // Both cursors only move forward, so the lists must be ordered by precedes with equal paths
    // adjacent. With from paths A A C and to paths A B C C, from [0, 2) meets to [0, 1), then B is
    // skipped and from [2, 3) meets to [2, 4).
    std::size_t to = 0;
    for (std::size_t from = 0; from < fromList.size();) {
        const AncestorMap& path = fromList[from];
        std::size_t fromLast = from + 1;
        while (fromLast < fromList.size() && geommanager_detail::samePath(fromList[fromLast], path))
            ++fromLast;
        while (to < toList.size() && geommanager_detail::precedes(toList[to], path))
            ++to;
        std::size_t toLast = to;
        while (toLast < toList.size() && geommanager_detail::samePath(toList[toLast], path))
            ++toLast;
        if (toLast > to)
            geommanagerCombineRun(toList, to, toLast, fromList, from, fromLast, result, withExtraDomains);
        from = fromLast;
        to = toLast;
    }
}

}  // namespace

void GeomManager::getRawEntityMap(const std::vector<std::vector<int>>& toIds,
                                  const std::vector<std::vector<int>>& fromIds,
                                  const std::vector<std::vector<int>>& blockedIds, RawEntityMaps& maps,
                                  bool withExtraDomains, bool exactBranches)
{
    // Sized ahead of the early returns and the try block, so callers can index maps by target
    // position even when nothing corresponds or a step throws.
    maps.resize(toIds.size());
    const auto emptyId = [](const std::vector<int>& id) { return id.empty(); };
    if (std::any_of(toIds.begin(), toIds.end(), emptyId) || std::any_of(fromIds.begin(), fromIds.end(), emptyId))
        return;
    try {
        if (prepareAncestorMarks(toIds, fromIds) == 0)
            return;
        for (const auto& id : blockedIds) {
            AssocObject& object = getAssocObject(id);
            if (object.visitMark != visitStamp)
                object.visitMark = visitStamp + 2;
        }
        const auto collect = [this, withExtraDomains](const std::vector<std::vector<int>>& ids,
                                                      std::vector<AncestorMap>& list) {
            for (std::size_t j = 0; j < ids.size(); ++j) {
                // The collector appends, so begin marks where the maps of ids[j] start and only
                // those receive j as their index.
                const std::size_t begin = list.size();
                collectAncestorMaps(ids[j], list, withExtraDomains);
                for (std::size_t k = begin; k < list.size(); ++k)
                    list[k].index = static_cast<int>(j);
            }
        };
        std::vector<AncestorMap> fromList, toList;
        collect(fromIds, fromList);
        collect(toIds, toList);
        prepareAncestorMarks(toIds, fromIds);
        geommanager_detail::sortAncestorMaps(fromList);
        geommanager_detail::sortAncestorMaps(toList);
        geommanager_detail::reconcileBranches(fromList, toList, exactBranches);
        geommanager_detail::PairMaps result(toIds.size());
        geommanagerPairRuns(toList, fromList, result, withExtraDomains);
        result.sumInto(maps);
    } catch (const vnbase::Exception&) {
        for (auto& list : maps)
            list.clear();
    }
}

void GeomManager::getRawEntityMap2(const std::vector<std::vector<int>>& toIds,
                                   const std::vector<std::vector<int>>& fromIds, RawEntityMaps& maps,
                                   bool withExtraDomains)
{
    getRawEntityMap(toIds, fromIds, {}, maps, withExtraDomains, false);
}
