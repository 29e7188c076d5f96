/*
 * Tests getRawEntityMap, which finds for pairs of recorded objects how their vertices, edges and
 * domains correspond through common ancestors. Small graphs of squares are built with addSquare,
 * parents first, and each query returns one list per to object, holding from positions with their
 * maps. The tests cover chains, blocked objects, repeated IDs and branches that differ in their
 * last ID number. The later ones compare two ways of combining: pair by pair, and in batches once
 * both sides have at least three objects, where the exterior domain is left out. The visit stamp
 * is checked as well, since it moves by a fixed amount per query.
 */
#include "managertesting.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using managertesting::addSquare;
using managertesting::Cells;
using managertesting::cellsOf;
using managertesting::Ids;
using managertesting::partialSquareMap;
using managertesting::squareIdentity;
using managertesting::squareMap;

// Vertex or edge pairs of a square mapped onto itself, in the order in which entries() lists them.
const Pairs identityPairs{{0, 0}, {1, 1}, {2, 2}, {3, 3}};

class GeomManagerEntityMap : public StandInKernelTest {
protected:
    // One query with the fifth argument false; blocked IDs and exact branches are off unless a
    // test asks for them.
    GeomManager::RawEntityMaps raw(const Ids& toIds, const Ids& fromIds, const Ids& blockedIds = {},
                                   bool exactBranches = false)
    {
        GeomManager::RawEntityMaps maps;
        manager.getRawEntityMap(toIds, fromIds, blockedIds, maps, false, exactBranches);
        return maps;
    }
    // The from positions paired with each to object.
    std::vector<std::vector<int>> pairing(const Ids& toIds, const Ids& fromIds, bool exactBranches = false)
    {
        // Drops the maps and keeps the structure: an object without pairs still has its empty
        // list, so list i belongs to to object i.
        std::vector<std::vector<int>> out;
        for (const auto& list : raw(toIds, fromIds, {}, exactBranches)) {
            out.emplace_back();
            for (const auto& pair : list)
                out.back().push_back(pair.first);
        }
        return out;
    }
    // The one map of a single pair, which must be there.
    std::shared_ptr<vngeom::GeomAssoc> only(const std::vector<int>& to, const std::vector<int>& from,
                                            bool exactBranches = false)
    {
        const auto maps = raw({to}, {from}, {}, exactBranches);
        // EXPECT is used because the ASSERT macros work just in functions returning void. An empty
        // list therefore gives null, which callers check before use where they go on with the map.
        EXPECT_EQ(maps.size(), 1u);
        EXPECT_EQ(maps.front().size(), 1u);
        return maps.front().empty() ? nullptr : maps.front().front().second;
    }

    GeomManager manager;
};

TEST_F(GeomManagerEntityMap, AnObjectMapsToItselfAndDownItsChain)
{
    addSquare(manager, {1}, {});
    // ~3 stands for edge 3 reversed. The complement is used because a minus sign could not mark
    // edge 0.
    addSquare(manager, {2}, {{{1}, squareMap({1, 2, 3, 0}, {~3, 0, 1, 2})}});
    addSquare(manager, {3}, {{{2}, squareMap({3, 2, 1, 0}, {0, 1, 2, 3})}});

    const int stamp = manager.getVisitStamp();
    const auto self = only({1}, {1});
    // The stamp moves by 8 for a query that yields a map, against 4 or less for those without
    // pairs further down.
    EXPECT_EQ(manager.getVisitStamp(), stamp + 8);
    ASSERT_TRUE(self);
    EXPECT_EQ(entries(*self, 0), identityPairs);
    EXPECT_EQ(entries(*self, 1), identityPairs);

    // Vertex k of [3] comes from vertex 3 - k of [2], which comes from vertex (4 - k) % 4 of [1];
    // edge 0 of [2] was edge 3 of [1] reversed.
    const auto chain = only({3}, {1});
    ASSERT_TRUE(chain);
    EXPECT_EQ(entries(*chain, 0), (Pairs{{0, 0}, {1, 3}, {2, 2}, {3, 1}}));
    // The vertex map is its own inverse, so the edges show the direction of a pair: from entity
    // first, to entity second. Edge 3 of [1] became edge 0 of [2] reversed, which is edge 0 of
    // [3], hence {3, ~0}.
    EXPECT_EQ(entries(*chain, 1), (Pairs{{0, 1}, {1, 2}, {2, 3}, {3, ~0}}));
    // Domain 0 is the exterior, and a query for a single pair keeps it.
    EXPECT_EQ(cellsOf(chain->maps[2][2]), (Cells{{0, 0, 1.0}, {1, 1, 1.0}}));
    EXPECT_EQ(entries(*only({1}, {3}), 0), (Pairs{{0, 0}, {1, 3}, {2, 2}, {3, 1}})) << "the involution back";
}

TEST_F(GeomManagerEntityMap, QueriesWithoutPairsGiveEmptyListsQuietly)
{
    addSquare(manager, {1}, {});
    addSquare(manager, {2}, {});
    struct Case {
        const char* label;
        Ids toIds;
        Ids fromIds;
        int stampStep;
    };
    // The steps show how far a query gets. Two unrelated roots cost 4, and an absent ID leaving
    // one side without objects costs 3. An empty ID on either side ends the query with the stamp
    // unmoved, even next to absent IDs.
    const Case cases[] = {
        {"two roots", {{1}}, {{2}}, 4},
        {"absent from ID", {{1}, {1}}, {{9}}, 3},
        {"absent to ID", {{9}}, {{1}}, 3},
        {"empty ID among absent ones", {{9}, {}}, {{8}}, 0},
        {"empty from ID", {{1}}, {{1}, {}}, 0},
    };
    for (const Case& c : cases) {
        const int stamp = manager.getVisitStamp();
        GeomManager::RawEntityMaps maps;
        // The fifth argument is true here, unlike in raw(), and still nothing may be thrown.
        ASSERT_NO_THROW(manager.getRawEntityMap(c.toIds, c.fromIds, {}, maps, true, false)) << c.label;
        // The result has one empty list per to ID, also for absent and repeated ones: {{9}, {}}
        // gives two lists.
        EXPECT_EQ(maps, GeomManager::RawEntityMaps(c.toIds.size())) << c.label;
        EXPECT_EQ(manager.getVisitStamp(), stamp + c.stampStep) << c.label;
    }
}

TEST_F(GeomManagerEntityMap, BlockedObjectsCutTheirPathsUnlessTheyAreTheAncestor)
{
    addSquare(manager, {1}, {});
    addSquare(manager, {2}, {{{1}, squareIdentity()}});
    addSquare(manager, {3}, {{{2}, squareIdentity()}});
    // [2] is the one link between [3] and [1], so blocking it leaves no path. As the from object
    // itself it is where the path ends, and blocking does not cut that.
    EXPECT_EQ(raw({{3}}, {{1}}, {{2}}), GeomManager::RawEntityMaps(1));
    const auto through = raw({{3}}, {{2}}, {{2}});
    ASSERT_EQ(through.front().size(), 1u);
    EXPECT_EQ(entries(*through.front().front().second, 0), identityPairs);
    // An absent blocked ID is not ignored: the path from [3] over [2] to [1] is open, and still
    // the query comes back empty.
    EXPECT_EQ(raw({{3}}, {{1}}, {{7}}), GeomManager::RawEntityMaps(1)) << "an absent blocked ID";
}

TEST_F(GeomManagerEntityMap, EveryPositionOfAFromObjectGetsItsPair)
{
    addSquare(manager, {1}, {});
    addSquare(manager, {2}, {{{1}, squareIdentity()}});
    addSquare(manager, {3}, {{{1}, squareIdentity()}});
    // [1] stands at positions 0 and 2 and must get a pair at both. With [3] alone as to object,
    // [2] pairs with it through [1]. Once [2] is also a to object, [3] loses position 1, so the
    // pairs of one object depend on the rest of the query.
    const Ids from{{1}, {2}, {1}};
    EXPECT_EQ(pairing({{3}}, from), (std::vector<std::vector<int>>{{0, 1, 2}}));
    // [2] as a to object is its own common ancestor, which the paths from [1] do not reach.
    EXPECT_EQ(pairing({{2}, {3}}, from), (std::vector<std::vector<int>>{{1}, {0, 2}}));
}

TEST_F(GeomManagerEntityMap, PathsThroughOneOrdinalBranchesAgreeExactlyOnlyWhenAsked)
{
    const std::vector<int> a{1}, p{2, 0, 1}, q{2, 0, 2}, t{3}, f1{4}, f2{5};
    addSquare(manager, a, {});
    addSquare(manager, p, {{a, squareIdentity()}}, 1);
    addSquare(manager, q, {{a, squareIdentity()}}, 1);
    const auto swap = squareMap({1, 0, 2, 3}, {0, 1, 2, 3});
    // t reaches the root twice: through p with vertices 0 and 1 swapped, and directly by the
    // identity. f1 comes through q, whose ID differs from p in the last number, and f2 comes
    // directly from the root.
    addSquare(manager, t, {{p, swap}, {a, squareIdentity()}});
    addSquare(manager, f1, {{q, squareIdentity()}});
    addSquare(manager, f2, {{a, squareIdentity()}});

    // The union of the swap and the identity: vertices 0 and 1 each meet both, while 2 and 3 agree
    // in the two paths.
    const Pairs both{{0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 2}, {3, 3}};
    const Pairs swapped{{0, 1}, {1, 0}, {2, 2}, {3, 3}};
    struct Case {
        bool exact;
        Pairs fromF1;
        Pairs fromF2;
    };
    // With exact branches the path through p is combined with the one through q, which gives f1
    // the swap, and the direct paths with each other, which gives f2 the identity. Otherwise both
    // paths of t count for f1 and f2 alike.
    for (const Case& c : {Case{true, swapped, identityPairs}, Case{false, both, both}}) {
        const auto maps = raw({t}, {f1, f2}, {}, c.exact);
        ASSERT_EQ(maps.front().size(), 2u) << c.exact;
        for (const auto& [j, map] : maps.front())
            EXPECT_EQ(entries(*map, 0), j == 0 ? c.fromF1 : c.fromF2) << c.exact << " " << j;
    }
    // The same pair t and f2 gave the identity above, when f1 was in the query too.
    EXPECT_EQ(entries(*only(t, f2, true), 0), both) << "without F1 no from path carries the feature";
}

TEST_F(GeomManagerEntityMap, StrictBranchesPairByMatchedOrdinals)
{
    const std::vector<int> a{1};
    addSquare(manager, a, {});
    for (int ordinal : {1, 3, 2, 0})
        addSquare(manager, {2, 0, ordinal}, {{a, squareIdentity()}}, 7);
    // Neither last number of the to side, 2 or 0, occurs on the from side, which has 1 and 3.
    // Without exact branches both match 1, at position 0, and 3 stays without a pair; with them
    // nothing pairs.
    const Ids from{{2, 0, 1}, {2, 0, 3}}, to{{2, 0, 2}, {2, 0, 0}};
    EXPECT_EQ(pairing(to, from), (std::vector<std::vector<int>>{{0}, {0}}));
    EXPECT_EQ(pairing(to, from, true), (std::vector<std::vector<int>>{{}, {}}));
}

// Maps of random vertex and edge permutations from one root, some objects made of two parents.
class GeomManagerBatchedMaps : public GeomManagerEntityMap {
protected:
    std::shared_ptr<vngeom::GeomAssoc> randomMap()
    {
        std::vector<int> vertices{0, 1, 2, 3}, edges{0, 1, 2, 3};
        std::shuffle(vertices.begin(), vertices.end(), random);
        std::shuffle(edges.begin(), edges.end(), random);
        // About half of the maps reverse an edge, so that signs are carried through the
        // combination as well.
        if (random() % 2)
            edges[0] = ~edges[0];
        return squareMap(vertices, edges);
    }
    // n children of the root [1], IDs from first on, some also made from an earlier one of
    // them, so that no common ancestor depends on the other side.
    Ids addChildren(int first, int n)
    {
        Ids ids;
        for (int k = 0; k < n; ++k) {
            managertesting::ParentMaps parents{{{1}, randomMap()}};
            // The emptiness check has to come first: the first child has no sibling to choose, and
            // the remainder by a size of 0 would be undefined.
            if (!ids.empty() && random() % 3 == 0)
                parents.emplace_back(ids[random() % ids.size()], randomMap());
            // The new ID joins the list after the parents are chosen, so no object can become its
            // own parent.
            ids.push_back({first + k});
            addSquare(manager, ids.back(), parents);
        }
        return ids;
    }

    // The fixed seed repeats the run, but std::shuffle may permute differently in another standard
    // library. The tests therefore compare two computations and expect no particular permutation.
    std::mt19937 random{17};
};

TEST_F(GeomManagerBatchedMaps, BatchedRunsGiveThePairwiseMapsWithoutTheExterior)
{
    addSquare(manager, {1}, {});
    // 24 and 17 objects are both above the limit of three, so raw() combines them in batches,
    // while only() asks for one pair and takes the pairwise way.
    const Ids from = addChildren(100, 24);
    const Ids to = addChildren(200, 17);
    const auto maps = raw(to, from);
    ASSERT_EQ(maps.size(), to.size());
    for (std::size_t i = 0; i < to.size(); ++i) {
        // Marks the from positions that occur; since the objects share the root [1], none may be
        // left out at the end.
        std::vector<bool> seen(from.size(), false);
        for (const auto& [j, map] : maps[i]) {
            const auto single = only(to[i], from[static_cast<std::size_t>(j)]);
            ASSERT_TRUE(single);
            for (int d = 0; d < 2; ++d)
                EXPECT_EQ(cellsOf(map->maps[d][d]), cellsOf(single->maps[d][d])) << i << " " << j << " " << d;
            Cells domains = cellsOf(single->maps[2][2]);
            // The pairwise map still holds the exterior, so cells in row or column 0 are removed
            // before the comparison with the batched map.
            std::erase_if(domains, [](const auto& cell) { return std::get<0>(cell) == 0 || std::get<1>(cell) == 0; });
            EXPECT_EQ(cellsOf(map->maps[2][2]), domains) << i << " " << j;
            seen[static_cast<std::size_t>(j)] = true;
        }
        EXPECT_EQ(std::count(seen.begin(), seen.end(), true), static_cast<long>(from.size())) << i;
    }
}

TEST_F(GeomManagerEntityMap, RunsOfFewerThanThreeObjectsAreCombinedPairByPair)
{
    struct Case {
        int nTo;
        int nFrom;
        bool exteriorKept;
    };
    // The smaller side decides, not the number of pairs: 2 by 5 makes ten pairs and stays
    // pairwise, 3 by 3 makes nine and is batched.
    for (const Case& c : {Case{2, 5, true}, Case{5, 2, true}, Case{3, 3, false}}) {
        // A new manager per case, because the IDs from 10 and from 20 are used again.
        GeomManager fresh;
        addSquare(fresh, {1}, {});
        Ids to, from;
        for (int k = 0; k < c.nTo; ++k)
            addSquare(fresh, to.emplace_back(std::vector<int>{10 + k}), {{{1}, squareIdentity()}});
        for (int k = 0; k < c.nFrom; ++k)
            addSquare(fresh, from.emplace_back(std::vector<int>{20 + k}), {{{1}, squareIdentity()}});
        GeomManager::RawEntityMaps maps;
        fresh.getRawEntityMap(to, from, {}, maps, false, false);
        for (const auto& list : maps) {
            ASSERT_EQ(list.size(), static_cast<std::size_t>(c.nFrom));
            for (const auto& pair : list)
                EXPECT_EQ(cellsOf(pair.second->maps[2][2]).front() == Cells::value_type(0, 0, 1.0), c.exteriorKept)
                    << c.nTo << " x " << c.nFrom;
        }
    }
}

TEST_F(GeomManagerEntityMap, ABatchedRunKeepsOnlyThePairsThatShareAncestorEntities)
{
    addSquare(manager, {1}, {});
    // -1 marks an entity without a counterpart. The maps all keep the exterior, which alone must
    // not be enough to make a pair.
    const std::vector<int> none(4, -1), exteriorOnly{0, -1};
    const auto vertexOnly = [&](int k) {
        std::vector<int> vertices = none;
        vertices[static_cast<std::size_t>(k)] = 0;
        return partialSquareMap({vertices, none, exteriorOnly});
    };
    const auto edgeOnly = [&](int k) {
        std::vector<int> edges = none;
        edges[static_cast<std::size_t>(k)] = 0;
        return partialSquareMap({none, edges, exteriorOnly});
    };
    // Each map fills one position: vertex 0, vertex 1 and edge 1 on the to side, vertex 3, vertex
    // 0 and edge 0 on the from side. Just [10] and [21] fill the same one, so the first list holds
    // position 1 and the others are empty.
    const std::vector<std::shared_ptr<vngeom::GeomAssoc>> toMaps{vertexOnly(0), vertexOnly(1), edgeOnly(1)};
    const std::vector<std::shared_ptr<vngeom::GeomAssoc>> fromMaps{vertexOnly(3), vertexOnly(0), edgeOnly(0)};
    for (int k = 0; k < 3; ++k) {
        addSquare(manager, {10 + k}, {{{1}, toMaps[static_cast<std::size_t>(k)]}});
        addSquare(manager, {20 + k}, {{{1}, fromMaps[static_cast<std::size_t>(k)]}});
    }
    const auto maps = raw({{10}, {11}, {12}}, {{20}, {21}, {22}});
    EXPECT_EQ(pairing({{10}, {11}, {12}}, {{20}, {21}, {22}}), (std::vector<std::vector<int>>{{1}, {}, {}}));
    ASSERT_EQ(maps.front().size(), 1u);
    EXPECT_EQ(entries(*maps.front().front().second, 0), (Pairs{{0, 0}}));
    // The batch drops the exterior and the maps name no other domain, so the domain block of the
    // kept pair has no entries.
    EXPECT_TRUE(maps.front().front().second->maps[2][2].getNnz() == 0);
}

}  // namespace
