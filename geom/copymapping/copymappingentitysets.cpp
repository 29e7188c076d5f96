#include "copymappingdetail.h"

#include "geommesh.h"

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace vngeom::copymapping_detail {

std::vector<int> entityCounts(const DomAdj::AdjLists& lists, const std::vector<int>& ents, int off, int numEnt)
{
    std::vector<int> counts(static_cast<std::size_t>(std::max(numEnt, 0)), 0);
    for (int e : ents) {
        const int at = e + off;
        require(at >= 0 && static_cast<std::size_t>(at) < lists.size(), __LINE__, "Entity outside the adjacency cache");
        for (const auto& [x, direction] : lists[static_cast<std::size_t>(at)]) {
            require(x >= 0 && static_cast<std::size_t>(x) < counts.size(), __LINE__, "Entity outside the geometry");
            ++counts[static_cast<std::size_t>(x)];
        }
    }
    return counts;
}

std::vector<int> countedEntities(const std::vector<int>& counts)
{
    std::vector<int> out;
    for (std::size_t e = 0; e < counts.size(); ++e)
        if (counts[e] > 0)
            out.push_back(static_cast<int>(e));
    return out;
}

std::vector<int> sharedEntities(const std::vector<int>& a, const std::vector<int>& b)
{
    std::vector<int> out;
    for (std::size_t e = 0; e < a.size() && e < b.size(); ++e)
        if (a[e] > 0 && b[e] > 0)
            out.push_back(static_cast<int>(e));
    return out;
}

std::vector<EntityRecord> entityRecords(const CopyMapping::EntityBoundaries& entities,
                                        const CopyMapping::EntityBoundaryEdges& boundaries, const GeomMesh& g,
                                        const Array<double, 2>& coords,
                                        double (*maxSquaredDistance)(const Array<double, 2>&, const std::vector<int>&))
{
    std::vector<EntityRecord> records;
    records.reserve(entities.size());
    for (std::size_t k = 0; k < entities.size(); ++k) {
        EntityRecord r;
        r.entity = entities[k].first;
        r.vertices = entities[k].second.first;
        r.edges = entities[k].second.second;
        if (k < boundaries.size())
            r.boundary = boundaries[k].second;
        r.diameter2 = maxSquaredDistance(coords, r.vertices);
        const double length = CopyMapping::minEdgeLength(g, r.edges);
        r.length2 = length * length;
        records.push_back(std::move(r));
    }
    return records;
}

std::vector<int> recordVertexUnion(const std::vector<EntityRecord>& records)
{
    std::vector<int> out;
    for (const auto& r : records)
        out.insert(out.end(), r.vertices.begin(), r.vertices.end());
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

}  // namespace vngeom::copymapping_detail
