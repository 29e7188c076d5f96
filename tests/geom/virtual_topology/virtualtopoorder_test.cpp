/*
 * Checks the two operations that reorder or shrink the full entity lists, and the index maps they
 * return, in which place i holds the new index of old entry i. Lists are filled by hand with
 * numPhysics marking where the physics entries end, and then compared as texts. Ignored entries
 * have no place in the maps.
 */
#include "virtualtopotesting.h"

#include "thrown.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace virtualenttesting;
using vngeom::VirtualTopo;

TEST(VirtualTopoOrder, SortByTheSmallestRealEntity)
{
    VirtualTopo topo(3);
    topo.fullEnts[1] = {real(5), comp({real(7), real(2)}, {along, along}), comp({real(9), coll(real(5))}, {along, along}),
                        real(0), std::make_shared<vngeom::MeshKeepEnt>(real(1)), igno(real(3))};
    topo.numPhysics[1] = 4;
    std::vector<int> map{42};
    topo.sortEntities(1, map);
    // Old entry 3, Real 0, comes first; the composite of 7 and 2 follows by its 2, then Real 5.
    // The mesh entry keeps place 4 although its real index 1 is smaller than 2, since sorting
    // stays within the physics entries.
    EXPECT_EQ(map, (std::vector<int>{2, 1, 3, 0, 4}));
    EXPECT_EQ(fullTexts(topo, 1), (std::vector<std::string>{"Real 0 ", "Comp 2 Real 7 1 Real 2 1 ", "Real 5 ",
                                                            "Comp 2 Real 9 1 Coll 1 Real 5 1 1 ", "Mesh 1 Real 1 1 ",
                                                            "Igno Real 3 "}));
    EXPECT_TRUE(topo.modified);

    // No physics entries: the identity over the mesh entries. An entry without real entity
    // sorts last.
    topo.numPhysics[1] = 0;
    topo.sortEntities(1, map);
    EXPECT_EQ(map, (std::vector<int>{0, 1, 2, 3, 4}));
    topo.fullEnts[2] = {comp({}, {}), real(4), real(1)};
    topo.numPhysics[2] = 3;
    topo.sortEntities(2, map);
    EXPECT_EQ(map, (std::vector<int>{2, 1, 0}));
}

TEST(VirtualTopoOrder, RemoveDeletedEntities)
{
    VirtualTopo topo(3);
    topo.fullEnts[1] = {real(0), real(-1), comp({}, {}), real(2), std::make_shared<vngeom::MeshKeepEnt>(real(3)),
                        igno(real(-1))};
    topo.numPhysics[1] = 4;
    topo.fullEnts[3] = {comp({real(-1), real(1)}, {along, along}), real(-1)};
    topo.numPhysics[3] = 2;
    std::vector<std::vector<int>> maps;
    topo.removeDeletedEntities(maps);
    ASSERT_EQ(maps.size(), 4u);
    // Real -1 marks a deleted entity and maps to -1, and the entries behind it move down one
    // place. The empty composite is no deleted entity and survives; the ignored entry goes too,
    // without a trace in the map.
    EXPECT_EQ(maps[1], (std::vector<int>{0, -1, 1, 2, 3}));
    EXPECT_EQ(fullTexts(topo, 1), (std::vector<std::string>{"Real 0 ", "Comp 0 ", "Real 2 ", "Mesh 1 Real 3 1 "}));
    EXPECT_EQ(topo.numPhysics[1], 3);
    EXPECT_EQ(maps[3], (std::vector<int>{0, -1}));
    EXPECT_EQ(fullTexts(topo, 3), (std::vector<std::string>{"Comp 2 Real -1 1 Real 1 1 "}));
    EXPECT_EQ(topo.numPhysics[3], 1);
    EXPECT_TRUE(maps[0].empty());

    topo.fullEnts[2] = {real(-1), comp({real(-1), real(1)}, {along, along})};
    topo.numPhysics[2] = 2;
    // A composite that lost one of its parts passed in dimension 3 but is refused here in
    // dimension 2. The seed 7 and the still present Real -1 show that nothing was changed before
    // the refusal.
    std::vector<int> map{7};
    const vnbase::Exception e = thrownBy([&] { topo.removeDeletedEntities(2, map); });
    EXPECT_EQ(e.getMessage(0), "Internal_geometry_error");
    EXPECT_EQ(e.getFile(0), "virtualtopo");
    EXPECT_EQ(fullTexts(topo, 2), (std::vector<std::string>{"Real -1 ", "Comp 2 Real -1 1 Real 1 1 "}));
    EXPECT_EQ(topo.numPhysics[2], 2);
    EXPECT_EQ(map, (std::vector<int>{7}));
}

}  // namespace
