/*
 * Records associativity between an object and one parent from explicit entity pairs, either
 * computed from the coordinates of two interval geometries or handed in by the caller. Pairs are
 * held per dimension as (parent, new), turned into a map by checkedPairMap and stored with
 * addAssocObject. In the highest dimension number 0 is the exterior of an interval, so the map
 * counts one entity more there than the recorded object does.
 */
#include "tqgeom/geommanager.h"

#include "checkedpairmap.h"
#include "geommanagerfailures.h"
#include "tqarray/array.h"
#include "tqgeom/geom.h"
#include "tqutil/coordhashmap.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace {

using geommanager_detail::EntityPairs;

// Axis 0 of the geometry's vertex coordinates.
std::vector<double> geommanagerAxisCoords(const Geom& geom)
{
    Array<double, 2> coords;
    geom.getVtxCoord(coords);
    std::vector<double> out(coords.dim(1));
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = coords(0, i);
    return out;
}

// (parent vertex, new vertex) for each new vertex within the hash map's tolerance of a parent
// vertex.
EntityPairs geommanagerCoincidentVertices(const std::vector<double>& p, const std::vector<double>& q, double scale)
{
    CoordHashMap parents(1, scale, static_cast<unsigned int>(q.size()), true, 1e-9, 0.001);
    for (std::size_t k = 0; k < q.size(); ++k)
        parents.insert(&q[k], static_cast<int>(k), true);
    EntityPairs out;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const auto [found, absent] = parents.insert(&p[i], -1, false);
        if (!absent && found)
            out.emplace_back(*found, static_cast<int>(i));
    }
    return out;
}

// (parent interval, new interval) for every overlap longer than tol of ascending vertex lists,
// interval k running from vertex k - 1 to k, with the exterior pair (0, 0) first.
EntityPairs geommanagerOverlappingIntervals(const std::vector<double>& p, const std::vector<double>& q, double tol)
{
    // j only moves forward, which relies on both lists ascending. Once past the vertices up to p[k
    // - 1], it numbers the parent interval that holds the start of new interval k. For q = {0, 2}
    // and p = {0, 1, 2} the pairs are (0, 0), (1, 1), (1, 2).
    EntityPairs out{{0, 0}};
    const std::size_t nq = q.size();
    std::size_t j = 0;
    for (std::size_t k = 1; k < p.size(); ++k) {
        while (j < nq && q[j] <= p[k - 1] + tol)
            ++j;
        // This new interval starts at or past the last parent vertex, and so do all later ones.
        if (j == nq)
            break;
        if (j > 0)
            out.emplace_back(static_cast<int>(j), static_cast<int>(k));
        for (; j + 1 < nq && p[k] - tol > q[j]; ++j)
            out.emplace_back(static_cast<int>(j + 1), static_cast<int>(k));
    }
    return out;
}

}  // namespace

void GeomManager::addIntervalAssoc(const Geom& geom, const Geom& parentGeom, const std::vector<int>& id,
                                   const std::vector<int>& parentId)
{
    const std::vector<double> p = geommanagerAxisCoords(geom), q = geommanagerAxisCoords(parentGeom);
    std::vector<EntityPairs> pairs(2);
    // With equal vertex counts the coordinates are not compared and everything maps index to
    // index. One loop serves both dimensions because n vertices bound n - 1 intervals, which with
    // the exterior again makes n numbers.
    if (p.size() == q.size()) {
        for (std::size_t i = 0; i < p.size(); ++i)
            for (EntityPairs& list : pairs)
                list.emplace_back(static_cast<int>(i), static_cast<int>(i));
    } else {
        // The tolerances follow the largest absolute parent coordinate, so an overlap must exceed
        // 2e-8 when that coordinate is 2.
        double scale = 0;
        for (double x : q)
            scale = std::max(scale, std::abs(x));
        pairs[0] = geommanagerCoincidentVertices(p, q, scale);
        pairs[1] = geommanagerOverlappingIntervals(p, q, scale * 1e-8);
    }
    const std::vector<int> in{parentGeom.getNumEnt(0), parentGeom.getNumEnt(1) + 1};
    const std::vector<int> out{geom.getNumEnt(0), geom.getNumEnt(1) + 1};
    const auto map = geommanager_detail::checkedPairMap(std::move(pairs), in, out);
    addAssocObject(id, std::make_shared<AssocHistory>(map), {parentId}, 0, {out[0], out[1] - 1});
}

void GeomManager::addExplicitAssoc(const Geom& geom, const std::vector<std::vector<int>>& entityPairs,
                                   const std::vector<int>& id, const std::vector<int>& parentId)
{
    std::vector<int> counts;
    geom.getNEnt(counts);
    // A copy, since the increment below must not reach the counts stored in the parent object.
    std::vector<int> parentCounts = getAssocObject(parentId).nEntities;
    const std::size_t top = entityPairs.size() - 1;
    geommanager_detail::require(!entityPairs.empty() && top < counts.size() && top < parentCounts.size(), __LINE__);
    std::vector<EntityPairs> pairs(entityPairs.size());
    // Each dimension is a flat list of parent and new numbers in turn: {4, 7, 5, 8} gives (4, 7)
    // and (5, 8). A last number without a partner is left out.
    for (std::size_t d = 0; d <= top; ++d)
        for (std::size_t k = 0; k + 1 < entityPairs[d].size(); k += 2)
            pairs[d].emplace_back(entityPairs[d][k], entityPairs[d][k + 1]);
    ++counts[top];
    ++parentCounts[top];
    const auto map = geommanager_detail::checkedPairMap(std::move(pairs), parentCounts, counts);
    // The exterior counts for the map only and is taken off again before the object is recorded.
    --counts[top];
    addAssocObject(id, std::make_shared<AssocHistory>(map), {parentId}, 0, counts);
}
