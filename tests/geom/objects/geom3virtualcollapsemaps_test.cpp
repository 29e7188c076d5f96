/*
 * Checks the association maps that link entities before a topology change to those after it, along
 * with the helpers that renumber entities. A map has one row per new entity and one column per old
 * one, and an entry of -1 means the orientation is reversed. The fixture is a single block whose
 * current counts serve as the state after the step, while the old counts are passed in as
 * arguments. Some tests therefore change the topology first, and others just claim larger old
 * counts. The last two tests need no geometry, since they call static functions on plain lists.
 */
#include "tqgeom/geom3virtual.h"

#include "geom3virtualtesting.h"
#include "tqarray/sparse.h"
#include "tqgeom/geomassoc.h"
#include "tqgeom/virtualtopo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

namespace {

using geom3virtualtesting::DVec3;
using geom3virtualtesting::expectFailure;
using geom3virtualtesting::virtualOver;
using G3cmInts = std::vector<int>;
using G3cmGroups = Geom3Virtual::EntGroups;
// (row, column, value) of a map's entries.
using G3cmEntries = std::vector<std::tuple<int, int, int>>;

constexpr vngeom::Direction g3cmAlong = vngeom::DirAlong;
constexpr vngeom::Direction g3cmAgainst = vngeom::DirAgainst;

// The block has 8 vertices, 12 edges, 6 faces and 1 domain; domain maps are one larger because
// index 0 is the exterior.
std::shared_ptr<Geom3Virtual> g3cmBlock()
{
    return virtualOver(tqtolvexgeom::blockTables(DVec3(0, 0, 0), DVec3(2, 1, 1)));
}

// One group per listed entity, that entity alone along.
G3cmGroups g3cmSingles(const G3cmInts& entities)
{
    // The position of a group is the new number of its entity, so leaving an entity out of the
    // list moves the later ones down by one.
    G3cmGroups groups;
    for (int e : entities)
        groups.push_back({{e, g3cmAlong}});
    return groups;
}

G3cmEntries g3cmEntries(const Sparse& map)
{
    std::vector<std::pair<int, int>> signedEntries;
    map.getSignedEntries(signedEntries);
    G3cmEntries entries;
    // The pairs come as column and encoded row. A negative row carries the reversed orientation
    // and must be decoded before use as an index, since -3 stands for index 2.
    for (const auto& [column, row] : signedEntries)
        entries.emplace_back(vngeom::GeomAssoc::decode(row), column, row < 0 ? -1 : 1);
    // Sorting makes the comparison independent of the order in which the sparse matrix delivers
    // its entries.
    std::sort(entries.begin(), entries.end());
    return entries;
}

G3cmEntries g3cmIdentity(int n)
{
    G3cmEntries entries;
    for (int i = 0; i < n; ++i)
        entries.emplace_back(i, i, 1);
    return entries;
}

// Rows, columns and entries of maps[d][d].
void g3cmExpectMap(const vngeom::GeomAssoc& assoc, int d, int rows, int columns, const G3cmEntries& entries)
{
    const Sparse& map = assoc.maps[static_cast<std::size_t>(d)][static_cast<std::size_t>(d)];
    EXPECT_EQ(map.getM(), static_cast<std::uint64_t>(rows)) << "dimension " << d;
    EXPECT_EQ(map.getN(), static_cast<std::uint64_t>(columns)) << "dimension " << d;
    EXPECT_EQ(g3cmEntries(map), entries) << "dimension " << d;
}

void g3cmExpectIdentity(const vngeom::GeomAssoc& assoc, int d, int n) { g3cmExpectMap(assoc, d, n, n, g3cmIdentity(n)); }

// Vertex 1 absorbs vertex 5 (the vertical edge 9 collapses): old vertex 5 has no image.
G3cmGroups g3cmVertexGroups()
{
    G3cmGroups groups = g3cmSingles({0, 1, 2, 3, 4, 6, 7});
    // Vertex 5 goes second because the first member is the one kept; with 5 missing from the
    // singles, old 6 becomes new 5 and old 7 becomes new 6.
    groups[1].push_back({5, g3cmAlong});
    return groups;
}

const G3cmEntries g3cmMergedVertexEntries = {{0, 0, 1}, {1, 1, 1}, {2, 2, 1}, {3, 3, 1},
                                             {4, 4, 1}, {5, 6, 1}, {6, 7, 1}};

TEST(Geom3VirtualCollapseMaps, MergedVerticesMapFromTheirKeptMember)
{
    const auto v = g3cmBlock();
    const G3cmGroups groups = g3cmVertexGroups();
    // The vertices are merged before the map is asked for, because only the old vertex count is
    // passed and the other sizes have to match the geometry as it is now.
    v->virtualTopo()->mergeVertices(groups);
    const auto assoc = v->setMergeVtxAssoc(8, groups);
    g3cmExpectMap(*assoc, 0, 7, 8, g3cmMergedVertexEntries);
    g3cmExpectIdentity(*assoc, 1, 12);
    g3cmExpectIdentity(*assoc, 2, 6);
    g3cmExpectIdentity(*assoc, 3, 2);
    EXPECT_EQ(assoc->extraDomainMap.getNnz(), 0u);
}

TEST(Geom3VirtualCollapseMaps, EdgeCollapseMapsVerticesEdgesFacesAndDomains)
{
    const auto v = g3cmBlock();
    const G3cmGroups vertexGroups = g3cmVertexGroups();
    G3cmInts edgeFlags(12, 0);
    edgeFlags[9] = 1;
    // Edge 9 is both flagged and absent from the edge groups; the two must agree. The domain flags
    // here have two entries, with the exterior included, unlike those of the association call
    // below.
    v->virtualTopo()->collapseEdges(vertexGroups, g3cmSingles({0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 11}), edgeFlags,
                                    G3cmInts(6, 0), G3cmInts(2, 0));
    v->useFullMeshGeometry(true);
    ASSERT_EQ(v->getNumEdg(), 11);
    G3cmEntries edges;
    for (int e = 0; e < 12; ++e)
        if (e != 9)
            edges.emplace_back(e < 9 ? e : e - 1, e, 1);

    // Nothing removed from faces and domains: their identities, the exterior included.
    const auto assoc = v->setCollapseEdgAssoc(8, 6, 1, vertexGroups, edgeFlags, G3cmInts(6, 0), {0});
    g3cmExpectMap(*assoc, 0, 7, 8, g3cmMergedVertexEntries);
    g3cmExpectMap(*assoc, 1, 11, 12, edges);
    g3cmExpectIdentity(*assoc, 2, 6);
    g3cmExpectIdentity(*assoc, 3, 2);

    // A vanished face and domain before the step: the survivors renumbered, the exterior kept.
    const auto removed =
        v->setCollapseEdgAssoc(8, 7, 2, vertexGroups, edgeFlags, {0, 0, 1, 0, 0, 0, 0}, {1, 0});
    g3cmExpectMap(*removed, 2, 6, 7, {{0, 0, 1}, {1, 1, 1}, {2, 3, 1}, {3, 4, 1}, {4, 5, 1}, {5, 6, 1}});
    // The domain flags leave out the exterior, so the set flag at position 0 removes domain 1, and
    // old domain 2 lands in row 1.
    g3cmExpectMap(*removed, 3, 2, 3, {{0, 0, 1}, {1, 2, 1}});
}

TEST(Geom3VirtualCollapseMaps, FaceCollapseMapsMergedEdgesAndEveryFaceMember)
{
    const auto v = g3cmBlock();
    // Old edge 12 merged into edge 3 against it; old face 6 joined to face 2 reversed.
    G3cmGroups edgeGroups = g3cmSingles({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11});
    edgeGroups[3].push_back({12, g3cmAgainst});
    G3cmGroups faceGroups = g3cmSingles({0, 1, 2, 3, 4, 5});
    faceGroups[2].push_back({6, g3cmAgainst});
    const auto assoc = v->setCollapseFacAssoc(8, 13, 7, 1, edgeGroups, faceGroups, {0});
    g3cmExpectIdentity(*assoc, 0, 8);
    // Column 12 stays empty although edge 12 is in group 3: for edges only the kept first member
    // is mapped, whereas for faces each member gets an entry, with its sign.
    g3cmExpectMap(*assoc, 1, 12, 13, g3cmIdentity(12));
    G3cmEntries faces = g3cmIdentity(6);
    faces.emplace_back(2, 6, -1);
    std::sort(faces.begin(), faces.end());
    g3cmExpectMap(*assoc, 2, 6, 7, faces);
    g3cmExpectIdentity(*assoc, 3, 2);

    // Unchanged counts keep the identities whatever the groups say.
    const auto same = v->setCollapseFacAssoc(8, 12, 6, 1, edgeGroups, faceGroups, {0});
    g3cmExpectIdentity(*same, 1, 12);
    g3cmExpectIdentity(*same, 2, 6);
}

TEST(Geom3VirtualCollapseMaps, PartitionShiftsOldVirtualVerticesBehindTheAddedOnes)
{
    // The block stands for the result: 8 vertices after one was added to the 7 before, of which
    // the first 6 are real.
    const auto v = g3cmBlock();
    // Each position is a new edge and its value the signed old edge. Old edge 2 is split into new
    // edge 2 and new edge 5, the latter reversed (-3), and old edge 5 moves to position 11.
    G3cmInts labels = {0, 1, 2, 3, 4, -3, 6, 7, 8, 9, 10, 5};
    const auto assoc = v->setPartitionEdgAssoc(6, 7, 11, labels);
    // Row 6 is the added vertex and has no old counterpart. The six real vertices keep their
    // numbers, and old virtual vertex 6 shifts by 8 - 7 = 1 to row 7.
    g3cmExpectMap(*assoc, 0, 8, 7, {{0, 0, 1}, {1, 1, 1}, {2, 2, 1}, {3, 3, 1}, {4, 4, 1}, {5, 5, 1}, {7, 6, 1}});
    G3cmEntries edges;
    for (int j = 0; j < 12; ++j)
        edges.emplace_back(j, vngeom::GeomAssoc::decode(labels[static_cast<std::size_t>(j)]), labels[j] < 0 ? -1 : 1);
    std::sort(edges.begin(), edges.end());
    g3cmExpectMap(*assoc, 1, 12, 11, edges);
    EXPECT_EQ(std::count(edges.begin(), edges.end(), std::make_tuple(5, 2, -1)), 1);
    g3cmExpectIdentity(*assoc, 2, 6);
    g3cmExpectIdentity(*assoc, 3, 2);

    try {
        // An old count of 8 equals the current one, so no vertex was added and the call must
        // throw.
        v->setPartitionEdgAssoc(6, 8, 12, G3cmInts(12, 0));
        ADD_FAILURE() << "a partition without an added vertex was accepted";
    } catch (const vnbase::Exception& e) {
        expectFailure(e, "TOLVEX_assertion_failure");
    }
}

TEST(Geom3VirtualCollapseMaps, OldToNewFromFlagsAndFromGroups)
{
    // The stale content and wrong size show that the output is replaced: removed entities get -1
    // and the others are numbered consecutively.
    G3cmInts fromFlags = {7, 7};
    Geom3Virtual::determineOld2NewEnt(G3cmInts{0, 1, 0, 0, 1}, fromFlags);
    EXPECT_EQ(fromFlags, (G3cmInts{0, -1, 1, 2, -1}));

    G3cmGroups merge = g3cmSingles({0, 1, 2, 3});
    merge[1].push_back({4, g3cmAlong});
    G3cmGroups overlapping = g3cmSingles({0, 1});
    // Entity 1 is now in groups 0 and 1; the later group wins, so it maps to 1, while entities 2
    // and 3 are in no group and get -1.
    overlapping[0].push_back({1, g3cmAgainst});
    const std::vector<std::tuple<int, G3cmGroups, G3cmInts>> cases = {
        {5, merge, {0, 1, 2, 3, 1}},
        {4, overlapping, {0, 1, -1, -1}},
        {3, {}, {-1, -1, -1}},
    };
    for (const auto& [count, groups, expected] : cases) {
        G3cmInts map = {9};
        Geom3Virtual::determineOld2NewEnt(count, groups, map);
        EXPECT_EQ(map, expected);
    }
}

TEST(Geom3VirtualCollapseMaps, UpdateEntSetRenumbersOrRefuses)
{
    // A value of -1 marks a removed entity, which may be dropped on request. The -2 at index 4 is
    // refused even then, as are members outside the table such as 5 and -1.
    const G3cmInts oldToNew = {0, -1, 1, -1, -2};
    struct Case {
        std::set<int> in;
        bool allowRemoved;
        std::set<int> out;
        bool refused;
    };
    const std::vector<Case> cases = {
        {{0, 2}, false, {0, 1}, false}, {{0, 2}, true, {0, 1}, false}, {{1, 2}, true, {1}, false},
        {{1, 2}, false, {}, true},      {{4}, true, {}, true},          {{5}, true, {}, true},
        {{-1}, true, {}, true},         {{}, false, {}, false},
    };
    for (const Case& c : cases) {
        std::set<int> set = c.in;
        try {
            Geom3Virtual::updateEntSet(oldToNew, c.allowRemoved, set);
            EXPECT_FALSE(c.refused);
            EXPECT_EQ(set, c.out);
        } catch (const vnbase::Exception& e) {
            EXPECT_TRUE(c.refused);
            expectFailure(e, "TOLVEX_assertion_failure");
            // A refusal must leave the caller's set as it was, even when a member such as 2 could
            // have been renumbered.
            EXPECT_EQ(set, c.in);
        }
    }
}

}  // namespace
