/*
 * Records a loft together with a helper object, the frame, which is a grid spanned by the vertices
 * of two profiles. The profiles are recorded first, then the frame, optionally mapped from an
 * earlier frame, and last the loft with the frame added to its parents. For the earlier frame,
 * computeLoftColRowMap matches the vertices and edges of each profile with its predecessor, and
 * geommanagerFrameMap multiplies the two matches into grid entries. Position 0 of a frame id list
 * is the frame, positions 1 and 2 are the profiles.
 */
#include "tqgeom/geommanager.h"

#include "geommanagerfailures.h"
#include "tqgeom/geom.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace {

// The triplets of one block of a frame map, all entries 1.0.
struct GeomManagerFrameBlock {
    // Entry k of the block is (rows[k], cols[k]), so both lists grow together.
    std::vector<unsigned long> rows, cols;

    void add(int row, int col)
    {
        rows.push_back(static_cast<unsigned long>(row));
        cols.push_back(static_cast<unsigned long>(col));
    }
    // "TOLVEX_assertion_failure" for an entry outside m x n.
    Sparse build(int m, int n) const
    {
        // A negative index became a huge unsigned number in add, so the upper bound catches it
        // too.
        for (std::size_t k = 0; k < rows.size(); ++k)
            geommanager_detail::require(m >= 0 && n >= 0 && rows[k] < static_cast<unsigned long>(m) &&
                                            cols[k] < static_cast<unsigned long>(n),
                                        __LINE__);
        Sparse s;
        s.vectorTripletToSparse(rows, cols, std::vector<double>(rows.size(), 1.0), static_cast<unsigned long>(m),
                                static_cast<unsigned long>(n));
        return s;
    }
};

// The vertex correspondence of one profile pair: map, per-vertex edge lists, counts.
struct GeomManagerProfileMatch {
    // map holds the old vertex of each new vertex or -1, and lists the old edges matched to each
    // new edge.
    std::vector<int> map;
    std::vector<std::vector<int>> lists;
    int nNew = 0, nOld = 0;
};

// "TOLVEX_assertion_failure" for an object without a vertex count.
int geommanagerVertexCount(const AssocObject& object)
{
    geommanager_detail::require(!object.nEntities.empty() && object.nEntities.front() >= 0, __LINE__);
    return object.nEntities.front();
}

// Set values v become m - 1 - v.
void geommanagerMirrorSet(std::vector<int>& map, int m)
{
    // Mirroring twice gives the old values back, which computeLoftColRowMap relies on. For m = 5 a
    // 1 becomes 3 and then 1 again; unset entries stay negative.
    for (int& v : map)
        if (v >= 0)
            v = m - 1 - v;
}

// More falls than rises between consecutive set entries.
bool geommanagerRunsBackwards(const std::vector<int>& map)
{
    // A closed profile that starts elsewhere has one fall where it wraps: {2, 3, 0, 1} counts two
    // rises and one fall and still runs forwards. A tie also counts as forwards.
    int rises = 0, falls = 0, previous = -1;
    for (int v : map) {
        if (v < 0)
            continue;
        if (previous >= 0 && v > previous)
            ++rises;
        if (previous >= 0 && v < previous)
            ++falls;
        previous = v;
    }
    return falls > rises;
}

// Makes the set entries strictly increase from the first one: entries not above the last kept
// value are dropped, the last entry reaches m - 1 when there is room, and the positions of a
// gap take the next old vertices one by one.
void geommanagerFillIncreasing(std::vector<int>& map, std::size_t first, int m)
{
    // The entry at first must be set. For m = 5, {0, -1, -1, 3} becomes {0, 1, 2, 3}, while {0,
    // -1, -1} first gets 4 at its end and becomes {0, 1, 4}. When a gap has more positions than
    // free old vertices, the rest stays -1.
    const std::size_t n = map.size();
    for (std::size_t cur = first; cur < n;) {
        const int z = map[cur];
        std::size_t i = cur + 1;
        for (; i < n && map[i] <= z; ++i)
            map[i] = -1;
        if (i == n) {
            if (cur + 1 >= n || z >= m - 1)
                return;
            i = n - 1;
            map[i] = m - 1;
        }
        const int o = map[i];
        if (cur + 1 < i && z + 1 < o) {
            const int steps = std::min(o - z - 1, static_cast<int>(i - cur - 1));
            for (int t = 0; t < steps; ++t)
                map[cur + 1 + static_cast<std::size_t>(t)] = z + 1 + t;
        }
        cur = i;
    }
}

// The correspondence of new profile p (frame list position p + 1) with the earlier one, whose
// new count must be the profile's vertex count.
GeomManagerProfileMatch geommanagerMatchProfile(GeomManager& manager, const std::vector<std::vector<int>>& frameIds,
                                                const std::vector<std::vector<int>>& refFrameIds, std::size_t p,
                                                int nVertices)
{
    GeomManagerProfileMatch match;
    manager.computeLoftColRowMap(frameIds[p + 1], refFrameIds[p + 1], match.map, match.lists, match.nNew, match.nOld);
    // The frame loops index map and lists by the profile's vertex count, so a different size would
    // read past their ends.
    geommanager_detail::require(match.nNew == nVertices, __LINE__);
    return match;
}

// The map from the earlier frame to the new one: vertex pairs from vertex pairs, the two kinds
// of edge pairs (vertex with edge, edge with vertex) and the face pairs from the matched
// vertices and edges of both profiles, the exterior to the exterior.
std::shared_ptr<vngeom::GeomAssoc> geommanagerFrameMap(GeomManager& manager, int na, int nb,
                                                       const std::vector<std::vector<int>>& frameIds,
                                                       const std::vector<std::vector<int>>& refFrameIds)
{
    // Grid numbers run through the second profile first: new vertex (i, j) is i * nb + j. With nb
    // = 4 and mb = 5, new (2, 1) matched to old (1, 3) gives row 9 and column 8. Rows are new
    // entities and columns old ones.
    const GeomManagerProfileMatch col = geommanagerMatchProfile(manager, frameIds, refFrameIds, 0, na);
    const GeomManagerProfileMatch row = geommanagerMatchProfile(manager, frameIds, refFrameIds, 1, nb);
    const int mb = row.nOld, nv = na * nb, nw = col.nOld * row.nOld;
    GeomManagerFrameBlock vertices, edges, faces;
    for (int i = 0; i < na; ++i) {
        const int ci = col.map[static_cast<std::size_t>(i)];
        if (ci < 0)
            continue;
        for (int j = 0; j < nb; ++j) {
            if (const int rj = row.map[static_cast<std::size_t>(j)]; rj >= 0)
                vertices.add(i * nb + j, ci * mb + rj);
            for (int e : row.lists[static_cast<std::size_t>(j)])
                edges.add(i * nb + j, ci * mb + e);
        }
    }
    // Edges of this second kind are numbered behind the first nv, and behind the first nw on the
    // old side.
    for (int j = 0; j < na; ++j)
        for (int e : col.lists[static_cast<std::size_t>(j)])
            for (int l = 0; l < nb; ++l)
                if (const int rl = row.map[static_cast<std::size_t>(l)]; rl >= 0)
                    edges.add(nv + j * nb + l, nw + e * mb + rl);
    for (int j = 0; j < na; ++j)
        for (int e : col.lists[static_cast<std::size_t>(j)])
            for (int k = 0; k < nb; ++k)
                for (int f : row.lists[static_cast<std::size_t>(k)])
                    faces.add(j * nb + k, e * mb + f);
    auto map = std::make_shared<vngeom::GeomAssoc>(3);
    map->maps[0][0] = vertices.build(nv, nw);
    map->maps[1][1] = edges.build(2 * nv, 2 * nw);
    map->maps[2][2] = faces.build(nv, nw);
    map->maps[3][3].identity(1);
    return map;
}

}  // namespace

// Matches the vertices and edges of a new profile with those of an old one. Vertices come from the
// recorded correspondence where one exists; gaps are then filled in order, and each new edge is
// assigned the old edge at or before its start vertex. map and lists are expected to arrive empty,
// since existing entries would survive.
void GeomManager::computeLoftColRowMap(const std::vector<int>& newId, const std::vector<int>& oldId,
                                       std::vector<int>& map, std::vector<std::vector<int>>& lists, int& nNew,
                                       int& nOld)
{
    RawEntityMaps raw;
    getRawEntityMap2({newId}, {oldId}, raw, false);
    if (!raw.empty() && !raw.front().empty()) {
        const Sparse& vertices = raw.front().front().second->maps[0][0];
        nNew = static_cast<int>(vertices.getM());
        nOld = static_cast<int>(vertices.getN());
        map.resize(static_cast<std::size_t>(nNew), -1);
        lists.resize(static_cast<std::size_t>(nNew));
        std::vector<std::pair<int, int>> entries;
        vertices.getEntries(entries);
        // If a new vertex has several old ones, the last entry wins.
        for (const auto& [row, col] : entries)
            map[static_cast<std::size_t>(row)] = col;
    } else {
        // Without a correspondence all entries start unset, and the steps below match by number: 4
        // new and 4 old vertices end as {0, 1, 2, 3}.
        nNew = geommanagerVertexCount(getAssocObject(newId));
        nOld = geommanagerVertexCount(getAssocObject(oldId));
        map.assign(static_cast<std::size_t>(nNew), -1);
        lists.resize(static_cast<std::size_t>(nNew));
    }
    const std::size_t n = map.size();
    if (n == 0)
        return;
    const int m = nOld;
    const bool reversed = geommanagerRunsBackwards(map);
    // The filling step handles rising values only, so a backwards match is mirrored for it and
    // mirrored back afterwards.
    if (reversed)
        geommanagerMirrorSet(map, m);
    const auto firstSet = std::find_if(map.begin(), map.end(), [](int v) { return v >= 0; });
    std::size_t first = static_cast<std::size_t>(firstSet - map.begin());
    // The start is pinned to 0 when nothing is set or old vertices are left over before the first
    // match. If the first match is already 0, the positions before it stay unset and get no edge.
    if (first > 0 && (first == n || map[first] > 0)) {
        map[0] = 0;
        first = 0;
    }
    geommanagerFillIncreasing(map, first, m);
    if (reversed)
        geommanagerMirrorSet(map, m);
    int edge = -1;
    for (std::size_t k = first; k < n; ++k) {
        // Edge v follows vertex v, so on a reversed profile the edge after old vertex v is v - 1,
        // wrapping to m - 1 at 0. With m = 5, vertex 3 gives edge 2 and vertex 0 gives edge 4. An
        // unset vertex repeats the previous edge, as when an old edge has been split.
        if (map[k] >= 0)
            edge = !reversed ? map[k] : map[k] > 0 ? map[k] - 1 : m - 1;
        lists[k].push_back(edge);
    }
}

void GeomManager::addLoftAssoc(const Geom& geom, const std::vector<int>& id, std::vector<std::vector<int>>& parentIds,
                               const std::vector<std::shared_ptr<Geom>>& profiles,
                               const std::vector<std::vector<int>>& frameIds,
                               const std::vector<std::vector<int>>& refFrameIds)
{
    geommanager_detail::require(profiles.size() >= 2 && frameIds.size() >= 3, __LINE__);
    geommanager_detail::require(refFrameIds.empty() || refFrameIds.size() >= 3, __LINE__);
    int nVertices[2];
    for (std::size_t p = 0; p < 2; ++p) {
        geommanager_detail::require(profiles[p] != nullptr, __LINE__);
        const std::shared_ptr<AssocHistory> history = profiles[p]->getAssocHistory();
        geommanager_detail::require(history && history->getNParents() >= 1, __LINE__);
        std::vector<int> counts;
        history->getParentMap(0)->getNumOutputEnt(counts);
        geommanager_detail::require(!counts.empty(), __LINE__);
        // The profiles are recorded before the frame map is built, because that looks them up by
        // these ids. They receive parentIds as passed in, without the frame.
        addAssocObject(frameIds[p + 1], history, parentIds, 0, counts);
        nVertices[p] = counts[0];
    }
    const int na = nVertices[0], nb = nVertices[1], nv = na * nb;
    std::shared_ptr<AssocHistory> frameHistory;
    // Without an earlier frame the new one is recorded with no history and no parents.
    if (!refFrameIds.empty())
        frameHistory = std::make_shared<AssocHistory>(geommanagerFrameMap(*this, na, nb, frameIds, refFrameIds));
    std::vector<std::vector<int>> frameParents;
    if (frameHistory)
        frameParents.push_back(refFrameIds[0]);
    // A grid closed both ways has nv vertices, two edges per vertex and nv faces, but no domain: 4
    // by 3 profile vertices give {12, 24, 12, 0}.
    addAssocObject(frameIds[0], frameHistory, frameParents, 0, {nv, 2 * nv, nv, 0});
    // The caller's list is changed here, and the frame becomes the last parent of the loft.
    parentIds.push_back(frameIds[0]);
    std::vector<int> counts;
    geom.getNEnt(counts);
    addAssocObject(id, geom.getAssocHistory(), parentIds, 0, counts);
}
