#include "tqgeom/geommanager.h"

#include "checkedpairmap.h"
#include "geommanagerfailures.h"

#include <cstddef>
#include <cstdint>
#include <limits>

namespace {

using geommanager_detail::EntityPairs;
using GeomManagerMaps = std::vector<std::shared_ptr<vngeom::GeomAssoc>>;

// A sketch map from vertex and edge pairs; the counts are (vertices, edges, domains + exterior).
std::shared_ptr<vngeom::GeomAssoc> geommanagerSketchMap(EntityPairs vertices, EntityPairs edges,
                                                        const std::vector<int>& nIn, const std::vector<int>& nOut)
{
    return geommanager_detail::checkedPairMap({std::move(vertices), std::move(edges), {}}, nIn, nOut);
}

// The counts of a sketch object: vertices, edges, domains.
std::vector<int> geommanagerSketchCounts(const AssocObject& object)
{
    geommanager_detail::require(object.nEntities.size() == 3, __LINE__);
    return object.nEntities;
}

// A composite's member numbers its chain's a + 1 vertices and a edges, then its v extra vertices and
// x extra edges: those must be the vertices and edges the member object has.
void geommanagerRequireMemberCounts(const AssocObject& member, int a, int v, int x)
{
    const std::vector<int> counts = geommanagerSketchCounts(member);
    const std::int64_t vertices = std::int64_t{a} + v + 1, edges = std::int64_t{a} + x;
    geommanager_detail::require(counts[0] == vertices && counts[1] == edges, __LINE__);
}

std::vector<std::vector<int>> geommanagerWithFirst(const std::vector<int>& first,
                                                   const std::vector<std::vector<int>>& rest)
{
    std::vector<std::vector<int>> out{first};
    out.insert(out.end(), rest.begin(), rest.end());
    return out;
}

}  // namespace

void GeomManager::addSketchPointObjects(const std::vector<std::vector<int>>& pointIds)
{
    for (const auto& pointId : pointIds)
        addAssocObject(pointId, nullptr, {}, 0, {1, 0, 0});
}

void GeomManager::releaseSketchPointObjects(const std::vector<std::vector<int>>& pointIds)
{
    for (const auto& pointId : pointIds)
        removeRef(pointId);
}

void GeomManager::addSketchAuxPointAssoc(const std::vector<int>& newId, const std::vector<int>& baseId,
                                         const std::vector<std::vector<int>>& pointIds)
{
    addSketchPointObjects(pointIds);
    const std::vector<int> b = geommanagerSketchCounts(getAssocObject(baseId));
    const int n = static_cast<int>(pointIds.size());
    const std::vector<int> counts{b[0] + n, b[1], 0};
    GeomManagerMaps maps{vngeom::GeomAssoc::createGenIdentity(b, counts)};
    for (int k = 0; k < n; ++k)
        maps.push_back(geommanagerSketchMap({{0, b[0] + k}}, {}, {1, 0, 1}, {b[0] + n, b[1], 1}));
    addAssocObject(newId, std::make_shared<AssocHistory>(maps), geommanagerWithFirst(baseId, pointIds), 0, counts);
    releaseSketchPointObjects(pointIds);
}

void GeomManager::addSketchAuxEntAssoc(const std::vector<int>& newId, const std::vector<int>& baseId, int nVertices,
                                       int nEdges)
{
    const std::vector<int> b = geommanagerSketchCounts(getAssocObject(baseId));
    constexpr std::int64_t most = std::numeric_limits<int>::max();
    geommanager_detail::require(nVertices >= 0 && nEdges >= 0 && std::int64_t{b[0]} + nVertices <= most &&
                                    std::int64_t{b[1]} + nEdges <= most,
                                __LINE__);
    const std::vector<int> counts{b[0] + nVertices, b[1] + nEdges, 0};
    const auto history = std::make_shared<AssocHistory>(vngeom::GeomAssoc::createGenIdentity(b, counts));
    addAssocObject(newId, history, {baseId}, 0, counts);
}

void GeomManager::addSketchCircleSectorAssoc(const std::vector<int>& newId, const std::vector<int>& baseId,
                                             const std::vector<int>& previousId)
{
    const std::vector<int> b = geommanagerSketchCounts(getAssocObject(baseId));
    const int l = b[1] - 2;
    geommanager_detail::require(l >= 0, __LINE__);
    EntityPairs edges;
    for (int k = 0; k < l; ++k)
        edges.emplace_back(k, 0);
    edges.insert(edges.end(), {{l, 1}, {l + 1, 2}});
    GeomManagerMaps maps{geommanagerSketchMap({{0, 0}, {l, 1}, {l + 1, 2}}, std::move(edges), {b[0], b[1], b[2] + 1},
                                              {3, 3, 1})};
    std::vector<std::vector<int>> parents{baseId};
    if (!previousId.empty()) {
        const EntityPairs same{{0, 0}, {1, 1}, {2, 2}};
        maps.push_back(geommanagerSketchMap(same, same, {3, 3, 1}, {3, 3, 1}));
        parents.push_back(previousId);
    }
    addAssocObject(newId, std::make_shared<AssocHistory>(maps), parents, 0, {3, 3, 0});
}

void GeomManager::addSketchPolygonAssoc(const std::vector<int>& newId, const std::vector<std::vector<int>>& segmentIds,
                                        int nVertices)
{
    const int n = static_cast<int>(segmentIds.size());
    geommanager_detail::require(nVertices >= 0 && (n == 0 || nVertices >= n), __LINE__);
    GeomManagerMaps maps;
    for (int i = 0; i < n; ++i)
        maps.push_back(
            geommanagerSketchMap({{0, i}, {1, (i + 1) % nVertices}}, {{0, i}}, {2, 1, 1}, {nVertices, n, 1}));
    addAssocObject(newId, std::make_shared<AssocHistory>(maps), segmentIds, 0, {nVertices, n, 0});
}

void GeomManager::addSketchIpolCurveAssoc(const std::vector<int>& newId, const std::vector<int>& baseId,
                                          const std::vector<std::vector<int>>& pointIds, int nBaseEdges,
                                          int nEndVertices)
{
    addSketchPointObjects(pointIds);
    const std::vector<int> b = geommanagerSketchCounts(getAssocObject(baseId));
    const int f = static_cast<int>(pointIds.size()), a = nBaseEdges, e = nEndVertices;
    geommanager_detail::require(a <= b[1] && e >= 0 && e <= 2, __LINE__);
    const std::vector<int> out{f + e, 1, 1};
    EntityPairs vertices{{0, 0}};
    if (e == 2)
        vertices.emplace_back(a == 1 ? 1 : 0, 1);
    EntityPairs edges;
    for (int k = 0; k < a; ++k)
        edges.emplace_back(k, 0);
    GeomManagerMaps maps{geommanagerSketchMap(std::move(vertices), std::move(edges), {b[0], b[1], b[2] + 1}, out)};
    for (int k = 0; k < f; ++k)
        maps.push_back(geommanagerSketchMap({{0, e + k}}, {}, {1, 0, 1}, out));
    addAssocObject(newId, std::make_shared<AssocHistory>(maps), geommanagerWithFirst(baseId, pointIds), 0,
                   {f + e, 1, 0});
    releaseSketchPointObjects(pointIds);
}

void GeomManager::addSketchCompositeCurveAssoc(const std::vector<int>& newId,
                                               const std::vector<std::vector<int>>& memberIds,
                                               const std::vector<int>& nChainEdges,
                                               const std::vector<int>& nExtraVertices,
                                               const std::vector<int>& nExtraEdges, bool closed)
{
    const std::size_t n = memberIds.size();
    geommanager_detail::require(nChainEdges.size() >= n && nExtraVertices.size() >= n && nExtraEdges.size() >= n,
                                __LINE__);
    std::int64_t chainSum = 0, extraVertexSum = 0, extraEdgeSum = 0;
    for (std::size_t j = 0; j < n; ++j) {
        geommanager_detail::require(nChainEdges[j] >= 0 && nExtraVertices[j] >= 0 && nExtraEdges[j] >= 0, __LINE__);
        geommanagerRequireMemberCounts(getAssocObject(memberIds[j]), nChainEdges[j], nExtraVertices[j],
                                       nExtraEdges[j]);
        chainSum += nChainEdges[j];
        extraVertexSum += nExtraVertices[j];
        extraEdgeSum += nExtraEdges[j];
    }
    // The vertex and edge counts of the curve, and so those of each member, fit an int.
    constexpr std::int64_t most = std::numeric_limits<int>::max();
    geommanager_detail::require(chainSum + extraVertexSum + 1 <= most && chainSum + extraEdgeSum <= most, __LINE__);
    const int chainEdges = static_cast<int>(chainSum);
    const int h = closed ? chainEdges : chainEdges + 1;
    geommanager_detail::require(h > 0, __LINE__);
    const std::vector<int> out{h + static_cast<int>(extraVertexSum), chainEdges + static_cast<int>(extraEdgeSum), 1};
    GeomManagerMaps maps;
    int o = 0, p = h, q = chainEdges;
    for (std::size_t j = 0; j < n; ++j) {
        const int a = nChainEdges[j], v = nExtraVertices[j], x = nExtraEdges[j];
        EntityPairs vertices, edges;
        for (int k = 0; k <= a; ++k)
            vertices.emplace_back(k, (o + k) % h);
        for (int m = 0; m < v; ++m)
            vertices.emplace_back(a + 1 + m, p + m);
        for (int k = 0; k < a; ++k)
            edges.emplace_back(k, o + k);
        for (int m = 0; m < x; ++m)
            edges.emplace_back(a + m, q + m);
        maps.push_back(geommanagerSketchMap(std::move(vertices), std::move(edges), {a + v + 1, a + x, 1}, out));
        o += a;
        p += v;
        q += x;
    }
    addAssocObject(newId, std::make_shared<AssocHistory>(maps), memberIds, 0, {out[0], out[1], 0});
}
