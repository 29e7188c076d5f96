/*
 * Builds small virtual topologies by hand, runs steps that combine the topologies of several
 * operands, and compares the outcome with entity lists written as text. The lists sit in fullEnts
 * by entity dimension, physics entries first, then mesh-control and ignored ones, with numPhysics
 * marking the end of the first zone. Collapsed entities are kept in collapsed, whose index is one
 * below the dimension, so collapsed[0] holds edges. The early tests run single steps; the last one
 * takes composeCsg from input topologies and real-entity maps to the finished lists.
 */
#include "virtualentgeomtesting.h"
#include "virtualtopocsgtesting.h"
#include "virtualtopotesting.h"

#include "thrown.h"
#include "tqarray/array.h"
#include "tqgeom/geomassoc.h"
#include "tqgeom/geomreal.h"
#include "tqutil/prop.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace virtualenttesting;
using vngeom::VirtualTopo;
using Chain = vngeom::DomAdj::EdgeChain;
using Ints = std::vector<int>;

TEST(VirtualTopoCsgCompose, OverlappingEntriesDroppedOrRefused)
{
    struct Case {
        const char* label;
        EntList edges;
        int physics;
        std::set<int> collapsedEdges;
        const char* detail;  // null: accepted
        Texts after;
        // An entry dropped from the physics zone must lower this count too, or the zone would
        // reach into the entries behind it. Dropping the second copy of edge 0 takes it from 3 to
        // 2.
        int physicsAfter;
    };
    // An entry wholly contained in another is dropped whichever of the two comes first. In the
    // partial overlap both composites hold edge 1 and an edge of their own, so neither can stand
    // for the other and the step refuses.
    const std::vector<Case> cases = {
        {"two copies", {real(0), real(1), real(0)}, 3, {}, nullptr, {"Real 0 ", "Real 1 "}, 2},
        // {0, 1} and {1} hash alike under h * 31 + r; the partial overlap is still found.
        {"single edge inside a later composite", {comp({real(0), real(1)}, {along, along}), real(1)}, 2, {}, nullptr,
         {"Comp 2 Real 0 1 Real 1 1 "}, 1},
        {"single edge before a composite", {real(1), comp({real(0), real(1)}, {along, along})}, 2, {}, nullptr,
         {"Comp 2 Real 0 1 Real 1 1 "}, 1},
        {"all collapsed", {coll(real(0)), real(1)}, 2, {0}, nullptr, {"Real 1 "}, 1},
        {"mesh control copy", {real(0), real(1), std::make_shared<vngeom::MeshKeepEnt>(real(0))}, 2, {},
         "Overlapping entities contain mesh control entities.", {}, 0},
        {"merged and composite", {merE({real(0), real(1)}, {1, 1}), comp({real(0), real(1)}, {along, along})}, 2, {},
         "Unsupported overlap of merged entities.", {}, 0},
        {"different collapsed parts",
         {comp({real(0), real(1), coll(real(2))}, {along, along, along}),
          comp({real(0), real(1), coll(real(3))}, {along, along, along})},
         2, {2, 3}, "Overlapping entities contain collapsed or merged entities.", {}, 0},
        {"partial overlap", {comp({real(0), real(1)}, {along, along}), comp({real(1), real(2)}, {along, along})}, 2, {},
         "Overlapping merged (removed) entities.", {}, 0},
    };
    for (const Case& c : cases) {
        VirtualTopo topo(2);
        topo.fullEnts[1] = c.edges;
        topo.numPhysics[1] = c.physics;
        topo.collapsed[0] = c.collapsedEdges;
        const auto run = [&] { topo.removeOverlappingEntities(); };
        if (!runsUnlessRefused(run, c.detail, c.label))
            continue;
        EXPECT_EQ(fullTexts(topo, 1), c.after) << c.label;
        EXPECT_EQ(topo.numPhysics[1], c.physicsAfter) << c.label;
    }
}

TEST(VirtualTopoCsgCompose, CutChildrenOfMergedEdgeMergedAndJoinedCollapsed)
{
    // Edges 0 (vertex 0 to 8) and 12 (8 to 1) against 2 (2 to 9) and 13 (9 to 3) reversed, and
    // edge 14 from 8 to 9 between the cut points.
    Array<int, 2> edgVtx(std::size_t{2}, std::size_t{15});
    // The merged edge's children run 0-8-1 and, with 13 and 2 reversed, 3-9-2, so vertices 8 and 9
    // are corresponding cut points. Edges missing from this table get the ends 4 and 5, clear of
    // the vertices under test.
    const std::map<int, std::pair<int, int>> ends = {{0, {0, 8}}, {12, {8, 1}}, {2, {2, 9}}, {13, {9, 3}},
                                                     {14, {8, 9}}, {1, {1, 2}}, {3, {3, 0}}};
    for (int e = 0; e < 15; ++e) {
        const auto found = ends.find(e);
        const auto [a, b] = found == ends.end() ? std::pair{4, 5} : found->second;
        edgVtx(0, static_cast<std::size_t>(e)) = a;
        edgVtx(1, static_cast<std::size_t>(e)) = b;
    }
    VirtualTopo topo(3);
    topo.numReal = {10, 15, 0, 0};
    topo.fullEnts[0] = {merV({real(0), real(3)}), merV({real(1), real(2)}), igno(real(8)), igno(real(9))};
    topo.numPhysics[0] = 2;
    topo.fullEnts[1] = {merE({comp({real(0), real(12)}, {along, along}), comp({real(13), real(2)}, {against, against})},
                             {1, 1}),
                        real(14)};
    topo.numPhysics[1] = 2;
    topo.collapsed[0] = {1, 3};
    topo.rebuildRealToVirt(0, true, false);
    std::map<int, int> groups;
    topo.groupCollapsedVertices(edgVtx, groups);
    // Groups are numbered along the merged edge: start vertices 0 and 3 get 0, the cut points get
    // 1, end vertices 1 and 2 get 2. Edge 14 has both ends in group 1, which is why the next step
    // collapses it.
    EXPECT_EQ(groups, (std::map<int, int>{{0, 0}, {3, 0}, {8, 1}, {9, 1}, {1, 2}, {2, 2}}));
    EXPECT_EQ(textOf(*topo.fullEnts[0][2]), "Igno MerV 2 Real 8 1 Real 9 1 ");
    topo.collapseJoiningEdges(edgVtx, groups);
    EXPECT_EQ(topo.collapsed[0], (std::set<int>{1, 3, 14}));
    EXPECT_EQ(textOf(*topo.fullEnts[1][1]), "Coll 1 Real 14 1 ");
}

TEST(VirtualTopoCsgCompose, FullListsAppendedZoneByZone)
{
    VirtualTopo topo(2);
    setEntityLists(topo, 1, {"Real 0 ", "Mesh 1 Real 1 1 ", "Igno Real 2 "}, 1);
    topo.collapsed[0] = {1, 4};
    VirtualTopo other(2);
    setEntityLists(other, 1, {"Real 3 ", "Real 4 ", "Mesh 1 Real 5 1 ", "Igno Real 6 "}, 2);
    other.collapsed[0] = {4, 5};
    topo.appendTopology(other);
    // Plain concatenation would put physics edge 3 behind ignored edge 2. Merging by zone gives
    // physics 0, 3, 4, then mesh control 1, 5, then ignored 2, 6.
    EXPECT_EQ(fullTexts(topo, 1), (Texts{"Real 0 ", "Real 3 ", "Real 4 ", "Mesh 1 Real 1 1 ", "Mesh 1 Real 5 1 ",
                                         "Igno Real 2 ", "Igno Real 6 "}));
    EXPECT_EQ(topo.numPhysics[1], 3);
    EXPECT_EQ(topo.collapsed[0], (std::set<int>{1, 4, 5}));
    EXPECT_TRUE(topo.modified);
    // The entries are shared with the other topology, not cloned, so changing one in place would
    // show in both.
    EXPECT_EQ(topo.fullEnts[1][1], other.fullEnts[1][0]);

    VirtualTopo ignored(2);
    setEntityLists(ignored, 1, {"Igno Real 7 ", "Igno Real 8 "}, 0);
    // With zero for both counts the two entries land in the ignored zone, so physics stays at 3
    // and physics plus mesh control at 5.
    topo.appendEntities(1, 0, 0, ignored.fullEnts[1]);
    EXPECT_EQ(fullTexts(topo, 1).back(), "Igno Real 8 ");
    EXPECT_EQ(topo.numPhysics[1], 3);
    EXPECT_EQ(topo.getNumMeshEnt(1), 5);
    EXPECT_EQ(refusal(thrownBy([&] { topo.appendTopology(VirtualTopo(3)); })), "TOLVEX_assertion_failure |  | virtualtopo_csg");
}

TEST(VirtualTopoCsgCompose, PairClassesFromTheOperationsPairs)
{
    vnbase::Prop options;
    // Read position by position, the second and fourth lists name the pairs 3 with 7 and 7 with 2.
    // Pairs chain, so 2, 3 and 7 form one class and ten entities leave eight.
    options.set("pairs1", std::vector<std::vector<int>>{{0, 1, 2}, {3, 7}, {0, 0}, {7, 2}});
    options.set("pairs0", std::vector<std::vector<int>>{{0}, {}, {}, {}});
    std::vector<int> classOf = {9};
    std::vector<std::vector<int>> classes;
    EXPECT_EQ(VirtualTopo::readPairClasses(1, 10, options, classOf, classes), 8);
    // Classes are numbered by their lowest member: 3 and 7 share number 2 with entity 2, so entity
    // 4 gets 3. The stale 9 is gone.
    EXPECT_EQ(classOf, (Ints{0, 1, 2, 2, 3, 4, 5, 2, 6, 7}));
    EXPECT_EQ(classes[2], (Ints{2, 3, 7}));
    EXPECT_EQ(VirtualTopo::readPairClasses(0, 3, options, classOf, classes), 3);
    EXPECT_EQ(classes, (std::vector<std::vector<int>>{{0}, {1}, {2}}));
    options.set("pairs2", std::vector<std::vector<int>>{{0, 1}, {3}, {0}, {10}});
    EXPECT_EQ(thrownBy([&] { VirtualTopo::readPairClasses(2, 10, options, classOf, classes); }).getMessage(0),
              "Internal_geometry_error");
}

// The two unit squares of twoSquares() as the union of the left square and the right one.
GeomReal::MultiMapping twoSquaresUnion()
{
    const auto plain = [](const Ints& image) {
        std::vector<Chain> out;
        for (int r : image)
            out.push_back({{r, along}});
        return out;
    };
    std::vector<std::vector<Chain>> left = {plain({0, 1, 4, 5}), plain({0, 1, 2, 3}), plain({0})};
    std::vector<std::vector<Chain>> right = {plain({1, 2, 3, 4}), plain({4, 5, 6, 1}), plain({1})};
    // The right square's edge 3 lies on the shared edge 1 but runs the opposite way.
    right[1][3] = {{1, against}};
    return {left, right};
}

TEST(VirtualTopoCsgCompose, UnionCarriesBothInputs)
{
    const auto squares = twoSquares();
    const auto left = Tolvex2Part::fromTables(tqtolvexgeom::rectangleTables(0, 0, 1, 1));
    const auto right = Tolvex2Part::fromTables(tqtolvexgeom::rectangleTables(1, 0, 2, 1));
    const std::vector<std::shared_ptr<VirtualTopo>> inputs = {std::make_shared<VirtualTopo>(topoOf(*left)),
                                                              std::make_shared<VirtualTopo>(topoOf(*right))};
    GeomReal::MultiMapping maps = twoSquaresUnion();
    VirtualTopo topo(2);
    GeomRealCopyWrapper holder(*squares);
    const auto assoc = topo.composeCsg(inputs, holder, false, false, vnbase::Prop(), maps);
    // Vertices 1 and 4 are already present from the left square, so the right one adds 2 and 3 at
    // the end: 4 + 4 - 2 = 6. Edges come to 4 + 4 - 1 = 7.
    EXPECT_EQ(fullTexts(topo, 0), (Texts{"Real 0 ", "Real 1 ", "Real 4 ", "Real 5 ", "Real 2 ", "Real 3 "}));
    EXPECT_EQ(fullTexts(topo, 1), (Texts{"Real 0 ", "Real 1 ", "Real 2 ", "Real 3 ", "Real 4 ", "Real 5 ", "Real 6 "}));
    EXPECT_EQ(fullTexts(topo, 2), (Texts{"Real 0 ", "Real 1 "}));
    EXPECT_EQ(topo.numPhysics, (Ints{6, 7, 2}));
    EXPECT_EQ(topo.numReal, (Ints{6, 7, 2}));
    EXPECT_TRUE(topo.modified);
    EXPECT_EQ(assoc->maps[1][1].getNnz(), 7u);
    EXPECT_EQ(holder.getCopy(), nullptr);

    // A grouping without imprint stops after the created domains: no pairs are read.
    VirtualTopo grouped(2);
    GeomReal::MultiMapping groupMaps = twoSquaresUnion();
    grouped.composeCsg(inputs, holder, true, false, vnbase::Prop(), groupMaps);
    // The shared edge is still listed twice, 4 + 4, because overlaps are not removed on this path.
    EXPECT_EQ(grouped.fullEnts[1].size(), 8u);

    // A solidify: the object's own topology partitioned by its single map.
    const auto part = rectangle();
    GeomRealCopyWrapper own(*part);
    VirtualTopo solid = topoOf(*part);
    // Edge 0 maps onto itself reversed, and that sign must reach the edge list as a one-part
    // composite with -1.
    std::vector<std::vector<Chain>> reversed = {{{{0, along}}, {{1, along}}, {{2, along}}, {{3, along}}},
                                                {{{0, against}}, {{1, along}}, {{2, along}}, {{3, along}}},
                                                {{{0, along}}}};
    GeomReal::MultiMapping single = {reversed};
    const auto identity = solid.composeCsg({}, own, false, false, vnbase::Prop(), single);
    EXPECT_EQ(fullTexts(solid, 1)[0], "Comp 1 Real 0 -1 ");
    EXPECT_EQ(identity->maps[0][0].getNnz(), 4u);
}

}  // namespace
