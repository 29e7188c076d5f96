#include "managertesting.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

using managertesting::addSquare;
using managertesting::failure;
using managertesting::Ids;
using managertesting::partialSquareMap;
using managertesting::squareIdentity;
using managertesting::squareMap;
using Lists = std::vector<std::vector<int>>;

class GeomManagerMapping : public StandInKernelTest {
protected:
    // [1] a root; [2] made from it by a vertex rotation, [3] from [2] by a vertex reflection.
    void addChain()
    {
        addSquare(manager, {1}, {});
        addSquare(manager, {2}, {{{1}, squareMap({1, 2, 3, 0}, {0, 1, 2, 3})}});
        addSquare(manager, {3}, {{{2}, squareMap({3, 2, 1, 0}, {0, 1, 2, 3})}});
    }
    Lists mapEntities(const Ids& fromIds, const Lists& fromEntities, int dim, const Ids& toIds)
    {
        Lists entities;
        manager.mapEntities(fromIds, fromEntities, dim, {}, toIds, entities);
        return entities;
    }
    std::vector<Lists> mapObjectsToEntities(const Ids& fromIds, int sdim, const Ids& toIds)
    {
        std::vector<Lists> entities;
        manager.mapObjectsToEntities(fromIds, sdim, {}, toIds, entities);
        return entities;
    }
    std::vector<int> mapObjects(const Ids& fromIds, const Ids& toIds, bool allEntities)
    {
        std::vector<int> mapped;
        manager.mapObjects(fromIds, {}, toIds, mapped, allEntities);
        return mapped;
    }
    std::vector<int> matches(const Ids& fromIds, const Ids& toIds, const std::vector<int>& hints)
    {
        std::vector<int> out;
        manager.mapIndividualObjects(fromIds, toIds, hints, out);
        return out;
    }

    GeomManager manager;
};

TEST_F(GeomManagerMapping, EntitiesFollowTheChain)
{
    addChain();
    // Vertex k of [3] is vertex (4 - k) % 4 of [1].
    EXPECT_EQ(mapEntities({{1}}, {{0, 1}}, 0, {{3}}), (Lists{{0, 3}}));
    EXPECT_EQ(mapEntities({{2}}, {{3, 1, 3}}, 0, {{3}}), (Lists{{0, 2}}));
    EXPECT_EQ(mapEntities({{3}}, {{3}}, 0, {{1}}), (Lists{{1}})) << "up the chain";
    EXPECT_EQ(mapEntities({{1}}, {{0, 1}}, 2, {{3}}), (Lists{{1}})) << "the exterior is looked up, never reported";
    EXPECT_EQ(mapEntities({{1}}, {{0}}, 2, {{3}}), (Lists{{}}));
    EXPECT_EQ(mapEntities({{1}, {2}}, {{}, {}}, 1, {{3}, {2}}), (Lists{{}, {}}));
    EXPECT_EQ(mapEntities({{1}}, {{0}}, 0, {{3}, {9}}), (Lists{{}, {}})) << "an absent to ID";
}

TEST_F(GeomManagerMapping, ALongChainIsWalkedWithoutRecursion)
{
    constexpr int length = 20000;
    addSquare(manager, {0}, {});
    const auto rotated = managertesting::square(
        std::make_shared<AssocHistory>(squareMap({1, 2, 3, 0}, {0, 1, 2, 3})));
    for (int k = 1; k <= length; ++k)
        manager.addAssoc({rotated}, {{k}}, {{k - 1}}, 0);
    // length is a multiple of 4: the rotations come round to the identity.
    EXPECT_EQ(mapEntities({{0}}, {{1}}, 0, {{length}}), (Lists{{1}}));
    EXPECT_EQ(mapObjects({{0}}, {{length}}, false), std::vector<int>{0});
}

TEST_F(GeomManagerMapping, EntityArgumentsOutsideTheMapsAreRefused)
{
    addChain();
    struct Case {
        const char* label;
        Lists fromEntities;
        int dim;
    };
    const Case cases[] = {
        {"vertex beyond the count", {{4}}, 0},
        {"negative entity", {{-1}}, 1},
        {"domain beyond the exterior and the count", {{2}}, 2},
        {"dimension above the space", {{0}}, 3},
        {"negative dimension", {{0}}, -1},
        {"no entity list for the from object", {}, 0},
    };
    for (const Case& c : cases) {
        Lists entities;
        EXPECT_EQ(failure([&] { manager.mapEntities({{1}}, c.fromEntities, c.dim, {}, {{3}}, entities); }),
                  "TOLVEX_assertion_failure")
            << c.label;
    }
}

TEST_F(GeomManagerMapping, ObjectsToEntitiesListEveryReachedEntity)
{
    addChain();
    addSquare(manager, {5}, {});
    EXPECT_EQ(mapObjectsToEntities({{1}}, 2, {{3}, {5}}),
              (std::vector<Lists>{{{0, 1, 2, 3}, {0, 1, 2, 3}, {1}}, {{}, {}, {}}}));
    EXPECT_EQ(mapObjectsToEntities({{1}}, 1, {{3}}), (std::vector<Lists>{{{0, 1, 2, 3}, {0, 1, 2, 3}}}))
        << "below the space dimension entity 0 is a real one";
    // No map holds a dimension above 3: a larger top is refused before anything is sized by it.
    for (int sdim : {-1, 3, 4, std::numeric_limits<int>::max(), std::numeric_limits<int>::min()}) {
        std::vector<Lists> entities;
        EXPECT_EQ(failure([&] { manager.mapObjectsToEntities({{1}}, sdim, {}, {{3}}, entities); }),
                  "TOLVEX_assertion_failure")
            << sdim;
    }
}

TEST_F(GeomManagerMapping, ObjectsCountByDerivationOrByTheirReachedEntities)
{
    const std::vector<int> all{0, 1, 2, 3}, none(4, -1), firstVertex{0, -1, -1, -1}, exteriorOnly{0, -1};
    const auto withoutDomain = partialSquareMap({all, all, exteriorOnly});
    const auto threeEdges = partialSquareMap({all, {0, 1, 2, -1}, exteriorOnly});
    const auto vertexOnly = partialSquareMap({firstVertex, none, exteriorOnly});
    addSquare(manager, {1}, {});
    addSquare(manager, {5}, {});
    addSquare(manager, {2}, {{{1}, squareIdentity()}});
    addSquare(manager, {6}, {{{1}, squareIdentity()}, {{5}, squareIdentity()}});
    addSquare(manager, {7}, {{{1}, withoutDomain}, {{5}, squareIdentity()}});
    addSquare(manager, {8}, {{{1}, threeEdges}, {{5}, squareIdentity()}});
    addSquare(manager, {10}, {{{1}, vertexOnly}});
    addSquare(manager, {11}, {{{1}, vertexOnly}, {{5}, squareIdentity()}});
    const Ids to{{2}, {5}, {6}, {7}, {8}, {10}, {11}};
    // [2] and [10] come from [1] alone; [5] has no pair; [6] has its domain reached, [7] every
    // edge; [8] misses an edge, [11] has only a vertex.
    EXPECT_EQ(mapObjects({{1}}, to, false), (std::vector<int>{0, 2, 3, 5}));
    EXPECT_EQ(mapObjects({{1}}, to, true), (std::vector<int>{0, 2}));

    EXPECT_EQ(mapObjects({{9}}, to, true), std::vector<int>{});
    std::vector<int> mapped;
    EXPECT_EQ(failure([&] { manager.mapObjects({{9}}, {}, to, mapped, false); }), "TOLVEX_assertion_failure");
}

TEST_F(GeomManagerMapping, IndividualObjectsFollowThePassOrder)
{
    const auto withoutDomain = partialSquareMap({{0, 1, 2, 3}, {0, 1, 2, 3}, {0, -1}});
    const std::vector<int> f1{7}, f2{8};
    addSquare(manager, f1, {});
    addSquare(manager, f2, {});
    addSquare(manager, {9}, {{f1, squareIdentity()}, {f2, squareIdentity()}});
    addSquare(manager, {8, 1}, {{f1, squareIdentity()}, {f2, squareIdentity()}});
    addSquare(manager, {20}, {{f1, squareIdentity()}, {f2, withoutDomain}});
    addSquare(manager, {21}, {{f1, withoutDomain}, {f2, withoutDomain}});
    struct Case {
        const char* label;
        std::vector<int> to;
        int hint;
        std::vector<int> matches;
    };
    const Case cases[] = {
        {"the first from object takes it", {9}, -1, {0, -1}},
        {"a hint wins over the list order", {9}, 1, {-1, 0}},
        {"the same operation wins over any", {8, 1}, -1, {-1, 0}},
        {"a hint empty at the top dimension waits", {20}, 1, {0, -1}},
        {"and is taken one dimension lower", {21}, 1, {-1, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(matches({f1, f2}, {c.to}, {c.hint}), c.matches) << c.label;
    EXPECT_EQ(matches({f1, f2}, {{9}, {8, 1}}, {-1, -1}), (std::vector<int>{0, 1}))
        << "the same-operation pass goes over every to object before the any pass";

    for (const std::vector<int>& hints : {std::vector<int>{}, std::vector<int>{2}}) {
        std::vector<int> out;
        EXPECT_EQ(failure([&] { manager.mapIndividualObjects({f1, f2}, {{9}}, hints, out); }),
                  "TOLVEX_assertion_failure")
            << hints.size();
    }
}

}  // namespace
