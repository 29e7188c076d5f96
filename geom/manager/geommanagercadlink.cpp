/*
 * Records how geometry objects descend from earlier ones when a CAD link is updated, and reports
 * which old object each new one matches. The batch overload groups objects by name and offers each
 * group the old objects of the same name as candidates. Each member is then linked either by equal
 * body ID, with an identity map, or through the geometry's own calcCADLinkAssoc. Both ways end in
 * addAssocObject.
 */
#include "tqgeom/geommanager.h"

#include "geommanagerfailures.h"
#include "tqgeom/geom.h"
#include "tqgeom/geom3part.h"

#include <cstddef>

void GeomManager::addCADLinkAssoc(const Geom& geom, const std::vector<std::shared_ptr<Geom>>& candidates,
                                  const std::vector<int>& id, const std::vector<std::vector<int>>& candidateIds,
                                  std::vector<int>& parentIndices, bool option)
{
    std::vector<int> counts;
    geom.getNEnt(counts);
    const std::shared_ptr<AssocHistory> history = geom.calcCADLinkAssoc(candidates, option);
    // Appends positions within candidates, without clearing the list first; a null history adds
    // none.
    for (int k = 0; history && k < history->getNParents(); ++k)
        parentIndices.push_back(history->getParentIndex(k));
    addAssocObject(id, history, candidateIds, 0, counts);
}

void GeomManager::addCADLinkAssoc(const std::vector<std::shared_ptr<Geom>>& geoms,
                                  const std::vector<std::shared_ptr<Geom>>& oldGeoms,
                                  const std::vector<std::vector<int>>& ids, const std::vector<std::vector<int>>& oldIds,
                                  const std::vector<std::string>& names, const std::vector<std::string>& oldNames,
                                  const std::vector<unsigned char>& useBodyId, std::vector<int>& matches, bool option)
{
    const std::size_t n = ids.size();
    geommanager_detail::require(geoms.size() == n && names.size() == n && useBodyId.size() == n, __LINE__);
    geommanager_detail::require(oldIds.size() == oldGeoms.size() && oldNames.size() == oldGeoms.size(), __LINE__);
    geommanager_detail::requireEvery(geoms, __LINE__);
    geommanager_detail::requireEvery(oldGeoms, __LINE__);
    matches.resize(n);
    // Marks objects already handled with an earlier one of the same name, so the candidate lists
    // are built once per distinct name.
    std::vector<bool> done(n, false);
    for (std::size_t i = 0; i < n; ++i) {
        if (done[i])
            continue;
        std::vector<std::shared_ptr<Geom>> candidates;
        std::vector<std::vector<int>> candidateIds;
        std::vector<int> candidateIndices;
        for (std::size_t k = 0; k < oldNames.size(); ++k) {
            if (oldNames[k] != names[i])
                continue;
            candidates.push_back(oldGeoms[k]);
            candidateIds.push_back(oldIds[k]);
            // Remembers where each candidate sits in oldGeoms, since the linking calls answer with
            // positions in the shorter candidate list.
            candidateIndices.push_back(static_cast<int>(k));
        }
        // The fallback match: the sole candidate if there is exactly one, otherwise -1.
        const int only = candidateIndices.size() == 1 ? candidateIndices.front() : -1;
        for (std::size_t j = i; j < n; ++j) {
            if (names[j] != names[i])
                continue;
            done[j] = true;
            // Without candidates, an object flagged for body IDs takes the general path below
            // instead of failing with an unknown body ID.
            if (useBodyId[j] != 0 && !candidates.empty()) {
                matches[j] = candidateIndices[addBodyLinkAssoc(geoms[j], ids[j], candidates, candidateIds)];
                continue;
            }
            std::vector<int> linked;
            addCADLinkAssoc(*geoms[j], candidates, ids[j], candidateIds, linked, option);
            // Only a single linked parent counts as a match. With candidateIndices {1, 4}, linked
            // {1} gives 4, while linked {0, 1} is ambiguous and gives -1. With candidateIndices
            // {3}, an empty linked still gives 3.
            const bool one = linked.size() == 1 && linked.front() >= 0 &&
                             static_cast<std::size_t>(linked.front()) < candidateIndices.size();
            matches[j] = one ? candidateIndices[static_cast<std::size_t>(linked.front())] : only;
        }
    }
}

// Links geom to the first candidate with the same body ID and returns that candidate's position in
// candidates, not in the caller's full list. Finding none throws.
std::size_t GeomManager::addBodyLinkAssoc(const std::shared_ptr<Geom>& geom, const std::vector<int>& id,
                                          const std::vector<std::shared_ptr<Geom>>& candidates,
                                          const std::vector<std::vector<int>>& candidateIds)
{
    const std::string body = geom3part_cast(geom)->getBodyID();
    std::size_t l = 0;
    while (l < candidates.size() && geom3part_cast(candidates[l])->getBodyID() != body)
        ++l;
    if (l == candidates.size())
        throw vnbase::Exception(geommanager_detail::source, __LINE__, "Unknown body ID: " + body);
    std::vector<int> counts;
    geom->getNEnt(counts);
    // Equal body IDs are taken to mean unchanged entity numbering, so the map is the identity over
    // the new geometry's own counts.
    const auto history = std::make_shared<AssocHistory>(vngeom::GeomAssoc::createIdentity(counts, false));
    addAssocObject(id, history, {candidateIds[l]}, 0, counts);
    return l;
}
