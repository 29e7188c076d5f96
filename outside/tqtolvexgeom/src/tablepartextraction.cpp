#include "tqtolvexgeom/tolvextablepart.h"

#include "tablepartadjacency.h"

#include "exception.h"
#include "tqtolvexgeom/tolvex2part.h"
#include "tqtolvexgeom/tolvex3part.h"

#include <algorithm>
#include <type_traits>

using tqtolvexgeom::PartTables;

namespace {

constexpr const char* SOURCE = "tolvextablepart";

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

// Old index to new index of one dimension, -1 for an entity not kept.
std::vector<int> newIndices(const std::vector<int>& kept, std::size_t count)
{
    std::vector<int> index(count, -1);
    for (std::size_t k = 0; k < kept.size(); ++k)
        index[kept[k]] = static_cast<int>(k);
    return index;
}

// The tables of the kept entities; regions other than the kept domains become the exterior.
PartTables extractedTables(const PartTables& t, const std::vector<std::vector<int>>& kept)
{
    const bool domains = kept.size() > static_cast<std::size_t>(t.sdim) && !kept[t.sdim].empty();
    const std::vector<int> noDomains;
    const std::vector<int>& keptDomains = domains ? kept[t.sdim] : noDomains;
    const auto region = [&keptDomains](int r) {
        const auto at = std::lower_bound(keptDomains.begin(), keptDomains.end(), r);
        return r >= 1 && at != keptDomains.end() && *at == r ? static_cast<int>(at - keptDomains.begin()) + 1 : 0;
    };
    const std::vector<int> vertex = newIndices(kept[0], t.vertices.size());
    const std::vector<int> edge = newIndices(kept[1], t.edges.size());
    const std::vector<int> face = newIndices(t.sdim == 3 ? kept[2] : noDomains, t.faces.size());

    PartTables out;
    out.sdim = t.sdim;
    out.cad = t.cad;
    out.numDomains = static_cast<int>(keptDomains.size());
    for (int v : kept[0]) {
        PartTables::Vertex copy = t.vertices[v];
        copy.face = copy.face >= 0 ? face[copy.face] : -1;
        copy.region = region(copy.region);
        out.vertices.push_back(copy);
    }
    for (int e : kept[1]) {
        PartTables::Edge copy = t.edges[e];
        copy.start = vertex[copy.start];
        copy.end = vertex[copy.end];
        copy.up = region(copy.up);
        copy.down = region(copy.down);
        copy.region = region(copy.region);
        out.edges.push_back(copy);
    }
    for (std::size_t k = 0; t.sdim == 3 && k < kept[2].size(); ++k) {
        PartTables::Face copy = t.faces[kept[2][k]];
        copy.up = region(copy.up);
        copy.down = region(copy.down);
        for (auto& [e, code] : copy.edges)
            e = edge[e];
        out.faces.push_back(copy);
    }
    return out;
}

}  // namespace

template <class Base>
std::shared_ptr<Geom> TolvexTablePart<Base>::extractEntities(int dim, const std::vector<int>& ents,
                                                             std::vector<std::vector<int>>& labels) const
{
    using Part = std::conditional_t<SDIM == 2, Tolvex2Part, Tolvex3Part>;
    if (dim < 0 || dim > SDIM)
        throw vnbase::Exception(SOURCE, __LINE__, "Unsupported_operation_on_this_type_of_object");
    const int first = dim == SDIM ? 1 : 0;
    for (int e : ents)
        if (e < first || e >= getNumEnt(dim) + first)
            throw vnbase::Exception(SOURCE, __LINE__, "Invalid_entity_number");

    std::vector<std::vector<int>> kept = keptEntities(tables_, dim, ents);
    std::shared_ptr<Part> part = checked<Part>(extractedTables(tables_, kept));
    part->init(-1, this->getGTol(), this->getResTol());
    part->updateType();
    kept[SDIM].insert(kept[SDIM].begin(), 0);
    labels = std::move(kept);
    return part;
}

template std::shared_ptr<Geom> TolvexTablePart<Geom2Part>::extractEntities(int, const std::vector<int>&,
                                                                           std::vector<std::vector<int>>&) const;
template std::shared_ptr<Geom> TolvexTablePart<Geom3Part>::extractEntities(int, const std::vector<int>&,
                                                                           std::vector<std::vector<int>>&) const;
