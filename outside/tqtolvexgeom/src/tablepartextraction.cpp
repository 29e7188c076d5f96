#include "tqtolvexgeom/tolvex2part.h"
#include "tqtolvexgeom/tolvex3part.h"

#include "tableedit.h"
#include "tablepartadjacency.h"

#include "tqgeom/domainmapping.h"
#include "tqutil/exception.h"
#include "vnvec/tqboolvector.h"

#include <algorithm>
#include <cstddef>
#include <utility>

using tqtolvexgeom::PartTables;

namespace {

constexpr const char* TABLEPARTEXTRACTION_SOURCE = "tolvextablepart";

// Per dimension the old indices of the entities kept, increasing: the listed ones of dim and,
// below it, every entity of their adjacency.
std::vector<std::vector<int>> keptEntities(const PartTables& t, int dim, std::vector<int> listed)
{
    std::sort(listed.begin(), listed.end());
    listed.erase(std::unique(listed.begin(), listed.end()), listed.end());
    std::vector<std::vector<int>> kept(static_cast<std::size_t>(t.sdim) + 1);
    kept[dim] = listed;
    std::vector<std::vector<int>> pairs(2);
    for (int d = 0; d < dim; ++d) {
        pairs[0].push_back(d);
        pairs[1].push_back(dim);
    }
    std::vector<std::shared_ptr<AdjacencyGraph<int>>> graphs;
    tqtolvexgeom::tableAdjacency(t, pairs, true, graphs);
    for (int d = 0; d < dim; ++d) {
        for (const auto& [low, high, value] : graphs[d]->entries)
            if (std::binary_search(listed.begin(), listed.end(), high))
                kept[d].push_back(low);
        std::sort(kept[d].begin(), kept[d].end());
        kept[d].erase(std::unique(kept[d].begin(), kept[d].end()), kept[d].end());
    }
    return kept;
}

// The kept entities in increasing old order; regions other than the kept domains become the
// exterior.
tqtolvexgeom::Renumbering extraction(const PartTables& t, const std::vector<std::vector<int>>& kept)
{
    const std::vector<int> counts = tqtolvexgeom::entityCounts(t);
    tqtolvexgeom::Renumbering r;
    for (int d = 0; d < t.sdim; ++d) {
        r.entities.emplace_back(counts[d], -1);
        for (std::size_t k = 0; k < kept[d].size(); ++k)
            r.entities[d][kept[d][k]] = static_cast<int>(k);
    }
    r.regions.assign(t.numVoids + t.numDomains + 1, 0);
    const std::vector<int>& domains = kept[t.sdim];
    for (std::size_t k = 0; k < domains.size(); ++k)
        r.regions[t.numVoids + domains[k]] = static_cast<int>(k) + 1;
    return r;
}

// The part of class Part on the renumbered tables of from, with its tolerances and the type its
// entities allow.
template <class Part>
std::shared_ptr<Part> extractedPart(const Part& from, const tqtolvexgeom::Renumbering& r)
{
    std::shared_ptr<Part> part = Part::fromTables(tqtolvexgeom::renumbered(from.getTables(), r));
    part->init(-1, from.getGTol(), from.getResTol());
    part->updateType();
    return part;
}

// The flagged vertices, edges (and faces) in increasing old order, every old region r becoming
// region domainMap[numVoids + r].
tqtolvexgeom::Renumbering flaggedEntities(const PartTables& t, const std::vector<vnvec::TqBoolVector>& flags,
                                          const std::vector<int>& domainMap)
{
    const std::vector<int> counts = tqtolvexgeom::entityCounts(t);
    tqtolvexgeom::Renumbering r;
    for (int d = 0; d < t.sdim; ++d) {
        r.entities.emplace_back(counts[d], -1);
        for (int k = 0, next = 0; k < counts[d]; ++k)
            if (flags[d].test(k))
                r.entities[d][k] = next++;
    }
    r.regions = domainMap;
    return r;
}

std::vector<int> setFlags(const vnvec::TqBoolVector& flags)
{
    std::vector<int> out;
    for (int k = 0; k < flags.size(); ++k)
        if (flags.test(k))
            out.push_back(k);
    return out;
}

// The flags of a 2D explicit extraction (domains with bit 0 for the exterior, never set): the
// listed entities, the edges with a listed domain on exactly one side and the ends of every
// flagged edge.
std::vector<vnvec::TqBoolVector> explicitFlags2(const PartTables& t, const std::vector<std::vector<int>>& ents)
{
    if (ents.size() > 3)
        throw vnbase::Exception(TABLEPARTEXTRACTION_SOURCE, __LINE__, "Unsupported_operation_on_this_type_of_object");
    const std::vector<int> counts = tqtolvexgeom::entityCounts(t);
    std::vector<vnvec::TqBoolVector> flags{vnvec::TqBoolVector(counts[0]), vnvec::TqBoolVector(counts[1]),
                                           vnvec::TqBoolVector(counts[2] + 1)};
    for (std::size_t d = 0; d < ents.size(); ++d) {
        const int first = d == 2 ? 1 : 0;
        for (int x : ents[d]) {
            if (x < first || x >= counts[d] + first)
                throw vnbase::Exception(TABLEPARTEXTRACTION_SOURCE, __LINE__, "Invalid_entity_number");
            flags[d].set(x);
        }
    }
    const auto listed = [&flags](int region) { return region > 0 && flags[2].test(region); };
    for (std::size_t e = 0; e < t.edges.size(); ++e)
        if (listed(t.edges[e].up) != listed(t.edges[e].down))
            flags[1].set(static_cast<int>(e));
    for (std::size_t e = 0; e < t.edges.size(); ++e)
        if (flags[1].test(static_cast<int>(e))) {
            flags[0].set(t.edges[e].start);
            flags[0].set(t.edges[e].end);
        }
    return flags;
}

// The new region numbers of the regions when the unflagged edges go and the unflagged domains
// are removed, and per new domain (from 1, group 0 the exterior) the old domains it joins.
std::vector<int> explicitDomainMap2(const PartTables& t, const vnvec::TqBoolVector& edgeFlags,
                                    const vnvec::TqBoolVector& domainFlags, std::vector<std::vector<int>>& groups)
{
    std::vector<std::pair<int, int>> pairs;
    for (std::size_t e = 0; e < t.edges.size(); ++e)
        if (!edgeFlags.test(static_cast<int>(e)))
            pairs.emplace_back(t.edges[e].up, t.edges[e].down);
    std::vector<bool> removed(static_cast<std::size_t>(t.numDomains) + 1);
    for (int d = 0; d <= t.numDomains; ++d)
        removed[static_cast<std::size_t>(d)] = !domainFlags.test(d);
    std::vector<int> domainMap(static_cast<std::size_t>(t.numVoids + t.numDomains) + 1, 0);
    vngeom::findDomainMapping(pairs, removed, t.numVoids, t.numDomains, domainMap);
    groups.assign(1, {0});
    for (int d = 1; d <= t.numDomains; ++d) {
        const int e = domainMap[static_cast<std::size_t>(t.numVoids + d)];
        if (e <= 0)
            continue;
        if (static_cast<int>(groups.size()) <= e)
            groups.resize(static_cast<std::size_t>(e) + 1);
        groups[static_cast<std::size_t>(e)].push_back(d);
    }
    return domainMap;
}

}  // namespace

std::shared_ptr<Geom> Tolvex2Part::extractEntitiesExplicit(const std::vector<std::vector<int>>& ents,
                                                           std::vector<std::vector<int>>& maps,
                                                           std::vector<std::vector<int>>& domMaps) const
{
    const PartTables& t = getTables();
    const std::vector<vnvec::TqBoolVector> flags = explicitFlags2(t, ents);
    std::vector<std::vector<int>> groups;
    const std::vector<int> domainMap = explicitDomainMap2(t, flags[1], flags[2], groups);
    std::shared_ptr<Tolvex2Part> part = extractedPart(*this, flaggedEntities(t, flags, domainMap));
    maps = {setFlags(flags[0]), setFlags(flags[1])};
    domMaps = std::move(groups);
    return part;
}

std::shared_ptr<Geom> Tolvex2Part::extractEntities(int dim, const std::vector<int>& ents,
                                                   std::vector<std::vector<int>>& labels) const
{
    if (dim < 0 || dim > SDIM)
        throw vnbase::Exception(TABLEPARTEXTRACTION_SOURCE, __LINE__, "Unsupported_operation_on_this_type_of_object");
    const int first = dim == SDIM ? 1 : 0;
    for (int e : ents)
        if (e < first || e >= getNumEnt(dim) + first)
            throw vnbase::Exception(TABLEPARTEXTRACTION_SOURCE, __LINE__, "Invalid_entity_number");

    std::vector<std::vector<int>> kept = keptEntities(getTables(), dim, ents);
    std::shared_ptr<Tolvex2Part> part = extractedPart(*this, extraction(getTables(), kept));
    kept[SDIM].insert(kept[SDIM].begin(), 0);
    labels = std::move(kept);
    return part;
}

std::shared_ptr<Geom> Tolvex3Part::buildExtractedPart(const std::vector<vnvec::TqBoolVector>& flags, bool,
                                                      const std::vector<int>& domainMap) const
{
    const PartTables& t = getTables();
    const std::vector<int> counts = tqtolvexgeom::entityCounts(t);
    bool fits = flags.size() == 4 && flags[3].size() == counts[3] + 1 &&
                domainMap.size() == static_cast<std::size_t>(t.numVoids + t.numDomains) + 1;
    for (int d = 0; fits && d < 3; ++d)
        fits = flags[d].size() == counts[d];
    if (!fits)
        throw vnbase::Exception(TABLEPARTEXTRACTION_SOURCE, __LINE__, "Internal_geometry_error",
                                "buildExtractedPart: flags or domain map of other sizes than the part's");
    return extractedPart(*this, flaggedEntities(t, flags, domainMap));
}
