/*
 * Counts and intersects adjacent entities, and measures the listed entities of an array copy to
 * bound its scale. Counts are vectors indexed by entity number, so the result of entityCounts
 * feeds countedEntities and sharedEntities directly. entityRecords takes the topology from
 * CopyMapping::collectEntityBoundaries and adds squared sizes, which recordScaleRange reduces to
 * two squared ratios. The sizes stay squared up to the result, so a caller that wants a plain
 * scale must take roots.
 */
#include "copymappingdetail.h"

#include "tqgeom/geommesh.h"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

namespace vngeom::copymapping_detail {

namespace {

// The ascending union of the records' vertices.
std::vector<int> recordVertexUnion(const std::vector<EntityRecord>& records)
{
    std::vector<int> out;
    for (const auto& r : records)
        out.insert(out.end(), r.vertices.begin(), r.vertices.end());
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

}  // namespace

std::vector<int> entityCounts(const DomAdj::AdjLists& lists, const std::vector<int>& ents, int off, int numEnt)
{
    // A negative numEnt gives an empty vector, so the first entity met in a list is then refused.
    // The offset shifts only the list position: with off 1, entity 0 reads lists[1].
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
    // An entity past the end of the shorter vector has no count on that side and cannot be shared:
    // {1, 0, 2} and {3, 1} give {0}.
    for (std::size_t e = 0; e < a.size() && e < b.size(); ++e)
        if (a[e] > 0 && b[e] > 0)
            out.push_back(static_cast<int>(e));
    return out;
}

std::vector<EntityRecord> entityRecords(const CopyMapping& mapping, const CopyMapping::AdjCache& adj,
                                        const std::vector<int>& ents, int dim, const GeomMesh& g,
                                        const Array<double, 2>& coords, MaxSquaredDistance maxSquaredDistance)
{
    CopyMapping::EntityBoundaries entities;
    CopyMapping::EntityBoundaryEdges boundaries;
    // A dim outside 1 to the space dimension leaves both fresh lists empty, and the result is then
    // empty too.
    mapping.collectEntityBoundaries(adj, ents, dim, entities, boundaries);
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
        // Without edges the minimum is infinity, so length2 becomes infinite and not the zero that
        // recordScaleRange refuses.
        const double length = CopyMapping::minEdgeLength(g, r.edges);
        r.length2 = length * length;
        records.push_back(std::move(r));
    }
    return records;
}

std::optional<std::pair<double, double>> recordScaleRange(const std::vector<EntityRecord>& src,
                                                          const std::vector<EntityRecord>& dst,
                                                          const Array<double, 2>& srcCoords,
                                                          const Array<double, 2>& dstCoords,
                                                          MaxSquaredDistance maxSquaredDistance)
{
    double srcDiameter2 = 0;
    double srcLength2 = std::numeric_limits<double>::infinity();
    for (const auto& r : src) {
        // These values become divisors below, so a single source record of zero size rejects the
        // whole range. Destination sizes are only numerators and may be zero.
        if (r.diameter2 == 0 || r.length2 == 0)
            return std::nullopt;
        srcDiameter2 = std::max(srcDiameter2, r.diameter2);
        srcLength2 = std::min(srcLength2, r.length2);
    }
    double dstDiameter2 = 0;
    double dstLength2 = std::numeric_limits<double>::infinity();
    for (const auto& r : dst) {
        dstDiameter2 = std::max(dstDiameter2, r.diameter2);
        dstLength2 = std::min(dstLength2, r.length2);
    }
    const double spread2 = maxSquaredDistance(srcCoords, recordVertexUnion(src));
    if (spread2 == 0)
        return std::nullopt;
    // With squared diameters 4 and 16, squared spreads 10 and 50 and shortest squared edges 1 and
    // 9, the ratios are min(5, 4) and 9, so the pair is (4, 9).
    const double minScale2 =
        std::min(maxSquaredDistance(dstCoords, recordVertexUnion(dst)) / spread2, dstDiameter2 / srcDiameter2);
    return std::pair(minScale2, dstLength2 / srcLength2);
}

}  // namespace vngeom::copymapping_detail
