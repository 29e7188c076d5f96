/*
 * Checks how the entries of vertices paired across two parts of an assembly affect each other in a
 * VirtualTopo. The fixture turns pair tables into classes of coincident vertices; the tests then
 * write entity lists as text, run imprintPairClasses or promotePairClasses, and compare lists and
 * physics counts. Order within a list carries meaning: the first numPhysics entries are physics,
 * mesh-control entries follow, and ignored ones come last.
 */
#include "../base/testassembly.h"
#include "virtualentgeomtesting.h"
#include "virtualtopocsgtesting.h"
#include "virtualtopotesting.h"

#include "tqarray/array.h"
#include "tqgeom/geom2assembly.h"
#include "tqutil/prop.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace virtualenttesting;
using vngeom::VirtualTopo;

// The unit squares [0, 1] x [0, 1] (vertices 0 .. 3, edges 0 .. 3) and [1, 2] x [0, 1]
// (vertices 4 .. 7, edges 4 .. 7, edge 7 from vertex 7 to 4) grouped into an assembly, and the
// vertex pairs (1, 4) and (2, 7) of the shared corners.
struct PairedSquares {
    std::shared_ptr<Geom2Assembly> assembly = assemblyOf<Geom2Assembly>(
        {testassembly::part(tqtolvexgeom::rectangleTables(0, 0, 1, 1)),
         testassembly::part(tqtolvexgeom::rectangleTables(1, 0, 2, 1))});
    VirtualTopo::PairTables pairs;

    PairedSquares()
    {
        vnbase::Prop options;
        // The table is read by column, with the partners in rows 1 and 3: column 0 pairs vertex 1
        // with 4, column 1 pairs 2 with 7.
        options.set("pairs0", std::vector<std::vector<int>>{{0, 2}, {1, 2}, {0, 0}, {4, 7}});
        // Rows 1 and 3 are empty, so no two edges are paired.
        options.set("pairs1", std::vector<std::vector<int>>{{0}, {}, {}, {}});
        pairs.classOf.resize(2);
        pairs.classes.resize(2);
        for (int d = 0; d < 2; ++d)
            VirtualTopo::readPairClasses(d, 8, options, pairs.classOf[d], pairs.classes[d]);
    }
};

TEST(VirtualTopoCsgPairs, ImprintedVerticesShapedLikeTheirPartners)
{
    PairedSquares squares;
    // Unpaired vertices form classes of one, and classes are ordered by their smallest member. The
    // cases below rest on this grouping, so a mismatch ends the test.
    ASSERT_EQ(squares.pairs.classes[0], (std::vector<std::vector<int>>{{0}, {1, 4}, {2, 7}, {3}, {5}, {6}}));
    struct Case {
        const char* label;
        Texts vertices;
        int physics;
        const char* detail;  // null: accepted
        Texts after;
    };
    const std::vector<Case> cases = {
        {"physics and ignored partners",
         {"Real 0 ", "Real 1 ", "Real 3 ", "Real 5 ", "Real 6 ", "Igno Real 2 "},
         5,
         nullptr,
         {"Real 0 ", "Real 1 ", "Real 3 ", "Real 5 ", "Real 6 ", "Real 4 ", "Igno Real 2 ", "Igno Real 7 "}},
        {"class without entries skipped",
         {"Real 0 ", "Real 1 ", "Real 3 ", "Real 4 ", "Real 5 ", "Real 6 "},
         6,
         nullptr,
         {"Real 0 ", "Real 1 ", "Real 3 ", "Real 4 ", "Real 5 ", "Real 6 "}},
        {"mesh-control partner", {"Real 0 ", "Real 3 ", "Real 5 ", "Real 6 ", "Mesh 1 Real 1 1 "}, 4,
         "Imprint with mesh control entity.", {}},
    };
    for (const Case& c : cases) {
        VirtualTopo topo = topoOf(*squares.assembly);
        setEntityLists(topo, 0, c.vertices, c.physics);
        GeomRealCopyWrapper holder(*squares.assembly);
        const auto run = [&] { topo.imprintPairClasses(0, holder, squares.pairs.classOf, squares.pairs.classes[0]); };
        if (!runsUnlessRefused(run, c.detail, c.label))
            continue;
        EXPECT_EQ(fullTexts(topo, 0), c.after) << c.label;
        // The first case gains two entries but only one physics one: vertex 4 follows its physics
        // partner 1 and raises the count from 5 to 6, while vertex 7 follows ignored vertex 2 to
        // the end of the list.
        EXPECT_EQ(topo.numPhysics[0], c.physics + (c.after.size() > c.vertices.size() ? 1 : 0)) << c.label;
    }
}

TEST(VirtualTopoCsgPairs, IgnoredPartnerOfPhysicsVertexPromoted)
{
    PairedSquares squares;
    VirtualTopo topo = topoOf(*squares.assembly);
    setEntityLists(topo, 0, {"Real 0 ", "Real 1 ", "Real 2 ", "Real 3 ", "Real 5 ", "Real 6 ", "Real 7 ", "Igno Real 4 "},
                   7);
    // Edges 7 and 4 meet in vertex 4, so this composite is only possible while that vertex is
    // ignored.
    setEntityLists(topo, 1,
                   {"Real 0 ", "Real 1 ", "Real 2 ", "Real 3 ", "Comp 2 Real 7 1 Real 4 1 ", "Real 5 ", "Real 6 "}, 7);
    VirtualTopo::EntityTypes types;
    topo.classifyRealEntities(1, {}, types.edges);
    topo.classifyRealEntities(0, {}, types.vertices);
    GeomRealCopyWrapper holder(*squares.assembly);
    Array<int, 2> edgVtx;
    squares.assembly->getEdgVtx(edgVtx);
    topo.promotePairClasses(holder, edgVtx, squares.pairs, types);
    EXPECT_EQ(fullTexts(topo, 0),
              (Texts{"Real 0 ", "Real 1 ", "Real 2 ", "Real 3 ", "Real 5 ", "Real 6 ", "Real 7 ", "Real 4 "}));
    EXPECT_EQ(topo.numPhysics[0], 8);
    // With vertex 4 promoted the composite breaks up: edge 7 keeps its slot 4 and edge 4 is
    // appended, making eight entries.
    EXPECT_EQ(fullTexts(topo, 1),
              (Texts{"Real 0 ", "Real 1 ", "Real 2 ", "Real 3 ", "Real 7 ", "Real 5 ", "Real 6 ", "Real 4 "}));
    // The type map passed in is updated too; classification had given vertex 4 the type Ignored.
    EXPECT_EQ(types.vertices.at(4), vngeom::EntityType::Physics);
}

}  // namespace
