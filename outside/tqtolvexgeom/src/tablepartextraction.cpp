#include "tqtolvexgeom/tolvex2part.h"
#include "tqtolvexgeom/tolvex3part.h"

#include "tableedit.h"
#include "tablepartadjacency.h"

#include "exception.h"

#include <algorithm>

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

}  // namespace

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
    tqtolvexgeom::Renumbering r;
    for (int d = 0; d < 3; ++d) {
        r.entities.emplace_back(counts[d], -1);
        for (int k = 0, next = 0; k < counts[d]; ++k)
            if (flags[d].test(k))
                r.entities[d][k] = next++;
    }
    r.regions = domainMap;
    return extractedPart(*this, r);
}
