/*
 * Answers, for every entity of object A, which entity of object B it corresponds to, as one list
 * per dimension. If either id is empty, entities are matched by index; otherwise the lists come
 * from the raw map between the two records, or say "no match" throughout when there is none.
 * Domains share their list with the exterior and the finite voids, which is why void counts are
 * carried along. The NoDomain variant stops below the space dimension and needs no geometry.
 */
#include "tqgeom/geommanager.h"

#include "geommanagerfailures.h"
#include "tqgeom/geom.h"

#include <algorithm>
#include <cstddef>

namespace {

// What calcEntityMaps knows of object A.
struct GeomManagerSideA {
    // Indexed by dimension from 0 to sdim, so the last entry is the number of domains.
    std::vector<int> counts;
    int sdim = 0;
    int nVoids = 0;
    std::shared_ptr<AssocAdjInfo> adj;
};

// D lists of counts[d] entries of value below the space dimension, then, at it, voids +
// counts[D] + 1 entries of domainValue.
std::vector<std::vector<int>> geommanagerFilledLists(const GeomManagerSideA& a, int value, int domainValue, bool domains)
{
    std::vector<std::vector<int>> maps;
    for (int d = 0; d < a.sdim; ++d)
        maps.emplace_back(static_cast<std::size_t>(std::max(a.counts[static_cast<std::size_t>(d)], 0)), value);
    // Domain k sits in slot nVoids + k, with the exterior as 0 and voids negative. Two voids and
    // three domains make 6 slots: voids in 0 and 1, the exterior in 2, domains 1 to 3 in 3 to 5.
    if (domains)
        maps.emplace_back(static_cast<std::size_t>(std::max(a.nVoids + a.counts[static_cast<std::size_t>(a.sdim)] + 1, 0)),
                          domainValue);
    return maps;
}

// Entities matched by index: every entity both have, the exterior and the finite voids both have.
std::vector<std::vector<int>> geommanagerIdentityLists(const GeomManagerSideA& a, const std::shared_ptr<Geom>& geomB,
                                                       int nVoidsB)
{
    // Domains cannot use -1 for "no match", as that is a finite void's number. The value one below
    // B's lowest void is used: with one void in B it is -2.
    std::vector<std::vector<int>> maps = geommanagerFilledLists(a, -1, -(nVoidsB + 1), true);
    const auto countB = [&geomB](int d) { return geomB ? geomB->getNumEnt(d) : 0; };
    for (int d = 0; d < a.sdim; ++d) {
        std::vector<int>& list = maps[static_cast<std::size_t>(d)];
        const int shared = std::min(static_cast<int>(list.size()), countB(d));
        for (int e = 0; e < shared; ++e)
            list[static_cast<std::size_t>(e)] = e;
    }
    std::vector<int>& domains = maps.back();
    const int sharedDomains = std::min(a.counts[static_cast<std::size_t>(a.sdim)], countB(a.sdim));
    // With two voids in A, one in B and three shared domains, k runs from -1 to 3 and fills slots
    // 1 to 5; slot 0, A's second void, keeps the "no match" value. Without geomB only the exterior
    // is matched.
    for (int k = -std::min(a.nVoids, nVoidsB); k <= sharedDomains; ++k)
        domains[static_cast<std::size_t>(a.nVoids + k)] = k;
    return maps;
}

}  // namespace

void GeomManager::calcEntityMaps(const std::vector<int>& idA, const std::vector<int>& idB,
                                 const std::shared_ptr<Geom>& geomA, const std::shared_ptr<Geom>& geomB,
                                 std::vector<std::vector<int>>& maps)
{
    GeomManagerSideA a;
    if (!idA.empty()) {
        const AssocObject& object = getAssocObject(idA);
        a.adj = object.adjInfo;
        a.counts = object.nEntities;
        a.sdim = static_cast<int>(a.counts.size()) - 1;
        // The recorded snapshot takes precedence over geomA for the void count; with neither, the
        // count is 0.
        a.nVoids = a.adj ? a.adj->nFiniteVoids : geomA ? geomA->getNumFiniteVoids() : 0;
    } else {
        geommanager_detail::require(geomA != nullptr, __LINE__);
        a.sdim = geomA->getSDim();
        for (int d = 0; d <= a.sdim; ++d)
            a.counts.push_back(geomA->getNumEnt(d));
        a.nVoids = geomA->getNumFiniteVoids();
    }
    // The order matters: a record without entity counts has sdim -1 and fails before back() is
    // called on an empty vector.
    geommanager_detail::require(a.sdim >= 0 && a.nVoids >= 0 && a.counts.back() >= 0, __LINE__);
    const int nVoidsB = geomB ? geomB->getNumFiniteVoids() : 0;
    if (idA.empty() || idB.empty()) {
        maps = geommanagerIdentityLists(a, geomB, nVoidsB);
        return;
    }
    RawEntityMaps raw;
    getRawEntityMap2({idA}, {idB}, raw, false);
    if (raw.front().empty()) {
        maps = geommanagerFilledLists(a, -1, -(nVoidsB + 1), true);
        // Even with no map between the objects, A's exterior still corresponds to B's exterior.
        maps.back()[static_cast<std::size_t>(a.nVoids)] = 0;
        return;
    }
    // Snapshots missing from the records are built from the geometries for this call only and are
    // not stored back.
    if (!a.adj && geomA)
        a.adj = std::make_shared<AssocAdjInfo>(*geomA);
    std::shared_ptr<AssocAdjInfo> adjB = getAssocObject(idB).adjInfo;
    if (!adjB && geomB)
        adjB = std::make_shared<AssocAdjInfo>(*geomB);
    raw.front().front().second->getEntityMaps(a.sdim, a.counts, a.nVoids, geomA, a.adj, geomB, adjB, maps);
}

// Requires a record for idA, but an unknown idB is allowed and gives lists filled with -1.
void GeomManager::calcEntityMapsNoDomain(const std::vector<int>& idA, const std::vector<int>& idB,
                                         std::vector<std::vector<int>>& maps)
{
    const AssocObject& object = getAssocObject(idA);
    GeomManagerSideA a;
    a.counts = object.nEntities;
    a.sdim = static_cast<int>(a.counts.size()) - 1;
    geommanager_detail::require(a.sdim >= 0, __LINE__);
    // Starts with one empty list so that front() is valid when idB has no record and the query is
    // skipped.
    RawEntityMaps raw(1);
    if (hasAssoc(idB))
        getRawEntityMap2({idA}, {idB}, raw, false);
    if (raw.front().empty()) {
        maps = geommanagerFilledLists(a, -1, 0, false);
        return;
    }
    // Passing sdim - 1 as the top dimension, with no voids and no geometries, leaves the domain
    // level out; adjacency comes from the records alone and may be null.
    raw.front().front().second->getEntityMaps(a.sdim - 1, a.counts, 0, nullptr, object.adjInfo, nullptr,
                                               getAssocObject(idB).adjInfo, maps);
}
