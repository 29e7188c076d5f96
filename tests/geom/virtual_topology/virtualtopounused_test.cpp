#include "virtualtopotesting.h"

#include "virtualentgeomtesting.h"
#include "vnvec/tqboolvector.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace virtualtopounused_test {

using namespace virtualenttesting;
using vngeom::VirtualTopo;
using Ints = std::vector<int>;
using Used = std::vector<Ints>;

Used usedOf(const VirtualTopo& topo, const Geom& real)
{
    Used used{{7}};
    topo.getUsedRealEntities(*real.getDomAdj(), used);
    return used;
}

TEST(VirtualTopoUnused, UsedRealEntitiesDecidedFromTheTopDown)
{
    struct Case {
        const char* name;
        std::function<std::shared_ptr<Tolvex2Part>()> part;
        std::vector<Texts> lists;  // empty: the real entities themselves
        Ints numPhysics;
        Used used;
    };
    const std::vector<Case> cases = {
        {"unchanged",
         [] { return squaresInRow(3); },
         {},
         {},
         {{0, 1, 2, 3, 4, 5, 6, 7}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, {1, 2, 3}}},
        {"ignored edge inside a used composite domain",
         twoSquares,
         {{"Real 0 ", "Real 1 ", "Real 2 ", "Real 3 ", "Real 4 ", "Real 5 "},
          {"Real 0 ", "Real 2 ", "Real 3 ", "Real 4 ", "Real 5 ", "Real 6 ", "Igno Real 1 "},
          {"Comp 2 Real 0 1 Real 1 1 "}},
         {6, 6, 1},
         {{0, 1, 2, 3, 4, 5}, {0, 1, 2, 3, 4, 5, 6}, {1, 2}}},
        {"ignored domain",
         twoSquares,
         {{"Real 0 ", "Real 1 ", "Real 4 ", "Real 5 ", "Igno Real 2 ", "Igno Real 3 "},
          {"Real 0 ", "Real 1 ", "Real 2 ", "Real 3 ", "Igno Real 4 ", "Igno Real 5 ", "Igno Real 6 "},
          {"Real 0 ", "Igno Real 1 "}},
         {4, 4, 1},
         {{0, 1, 4, 5}, {0, 1, 2, 3}, {1}}},
        {"free ignored segment",
         rectangleWithSegment,
         {{"Real 0 ", "Real 1 ", "Real 2 ", "Real 3 ", "Igno Real 4 ", "Igno Real 5 "},
          {"Real 0 ", "Real 1 ", "Real 2 ", "Real 3 ", "Igno Real 4 "},
          {"Real 0 "}},
         {4, 4, 1},
         {{0, 1, 2, 3}, {0, 1, 2, 3}, {1}}},
        {"ignored vertex inside a used composite edge",
         rectangle,
         {{"Real 0 ", "Real 2 ", "Real 3 ", "Igno Real 1 "},
          {"Comp 2 Real 0 1 Real 1 1 ", "Real 2 ", "Real 3 "},
          {"Real 0 "}},
         {3, 3, 1},
         {{0, 1, 2, 3}, {0, 1, 2, 3}, {1}}},
    };
    for (const Case& c : cases) {
        const auto part = c.part();
        VirtualTopo topo = topoOf(*part);
        for (int d = 0; d < static_cast<int>(c.lists.size()); ++d)
            setEntityLists(topo, d, c.lists[d], c.numPhysics[d]);
        EXPECT_EQ(usedOf(topo, *part), c.used) << c.name;

        std::vector<vnvec::TqBoolVector> bits;
        topo.markUsedRealEntities(*part->getDomAdj(), bits);
        ASSERT_EQ(bits.size(), 3u);
        for (int d = 0; d < 3; ++d)
            EXPECT_EQ(bits[d].size(), part->getNumEnt(d)) << c.name;
    }
}

TEST(VirtualTopoUnused, RepeatedDomainsSimplified)
{
    VirtualTopo topo(2);
    topo.fullEnts[2] = {readWhole("Comp 2 Real 1 1 Real 1 1 "), readWhole("Comp 3 Real 2 1 Real 0 1 Real 2 -1 "),
                        readWhole("Real 3 "), readWhole("Comp 2 Real 4 1 Real 5 -1 ")};
    const EntList before = topo.fullEnts[2];
    topo.simplifyDomainEntities();
    EXPECT_EQ(fullTexts(topo, 2),
              (Texts{"Real 1 ", "Comp 2 Real 0 1 Real 2 1 ", "Real 3 ", "Comp 2 Real 4 1 Real 5 -1 "}));
    EXPECT_EQ(topo.fullEnts[2][2], before[2]);
    EXPECT_EQ(topo.fullEnts[2][3], before[3]);
}

TEST(VirtualTopoUnused, TrailingIgnoredEntriesPurged)
{
    const auto withSegment = rectangleWithSegment();
    VirtualTopo topo = topoOf(*withSegment);
    setEntityLists(topo, 1,
                   {"Real 0 ", "Real 1 ", "Igno Real 2 ", "Real 3 ", "Igno Real 4 ", "Igno - ", "Igno Real 2 "}, 4);
    topo.renumberRealEntities({{}, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}, {{0, 0}}});
    topo.purgeIgnoredEntities(1);
    EXPECT_EQ(fullTexts(topo, 1),
              (Texts{"Real 0 ", "Real 1 ", "Igno Real 2 ", "Real 3 ", "Igno - ", "Igno Real 2 "}));
    topo.purgeIgnoredEntities(2);
    EXPECT_EQ(fullTexts(topo, 2), (Texts{"Real 0 "}));

    // A vertex list whose only trailing entry lost part of its real entities.
    setEntityLists(topo, 0, {"Real 0 ", "Real -1 ", "Igno Comp 2 Real -1 1 Real 5 1 "}, 2);
    const Texts before = fullTexts(topo, 0);
    EXPECT_EQ(thrownKey([&] { topo.purgeIgnoredEntities(0); }), "Internal_geometry_error");
    EXPECT_EQ(fullTexts(topo, 0), before);
}

}  // namespace virtualtopounused_test
