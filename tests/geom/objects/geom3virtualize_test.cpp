#include "geom3realtesting.h"
#include "geom3virtualtesting.h"

#include "exception.h"
#include "geom3virtualrendercache.h"
#include "initializegeom.h"
#include "prop.h"
#include "virtualtopo.h"

#include "thrown.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class Geom3Virtualize : public testing::Test {
protected:
    static void SetUpTestSuite() { vngeom::initializeGeom(); }
};

TEST_F(Geom3Virtualize, IgnoredEdgeTakesItsVerticesUnlessForceKept)
{
    struct Case {
        std::vector<int> forceKept;
        int numVtx;
        std::vector<int> keptSlitEnds;
    };
    for (const Case& c : {Case{{}, 9, {}}, Case{{9}, 10, {9}}, Case{{9, 10}, 11, {9, 10}}}) {
        // The block with the slit edge 13 from vertex 9 to 10 inside its top face.
        const auto block = Tolvex3Part::fromTables(geom3realtesting::blockWithClosedAndInnerEdgeTables());
        const auto g = geom3virtualtesting::virtualOver(block);
        g->setRenderCache(std::make_shared<vngeom::Geom3VirtualRenderCache>(*block));
        vnbase::Prop op, out;
        op.setVectorInt("ignoedg", {13});
        if (!c.forceKept.empty())
            op.setVectorInt("forcekeepvtx", c.forceKept);
        g->virtualize(op, out);
        const std::string label = "force-kept " + std::to_string(c.forceKept.size());
        EXPECT_EQ(g->getNumEdg(), 13) << label;
        EXPECT_EQ(g->getNumFac(), 6) << label;
        EXPECT_EQ(g->getNumVtx(), c.numVtx) << label;
        std::vector<int> kept;
        for (int r : {9, 10})
            if (g->virtualTopoConstRef().getVirtualEntIx(0, r) >= 0)
                kept.push_back(r);
        EXPECT_EQ(kept, c.keptSlitEnds) << label;
        EXPECT_EQ(g->getRenderCache(), nullptr) << label;
    }
}

TEST_F(Geom3Virtualize, CompositeFacesAndEdges)
{
    const auto g = geom3virtualtesting::virtualOver(tqtolvexgeom::blockTables({0, 0, 0}, {1, 1, 1}));
    vnbase::Prop op, out;
    op.setVectorInt("compfac", {0, 2});
    op.setInt("ignoadj", 0);
    g->virtualize(op, out);
    EXPECT_EQ(g->getNumFac(), 5);
    EXPECT_EQ(g->getNumEdg(), 11);
    EXPECT_EQ(g->getNumVtx(), 8);

    // The two edges left at vertex 1 between the composite and the right face join.
    vnbase::Prop op2, out2;
    op2.setVectorInt("ignovtx", {1});
    g->virtualize(op2, out2);
    EXPECT_EQ(g->getNumVtx(), 7);
    EXPECT_EQ(g->getNumEdg(), 10);
}

TEST_F(Geom3Virtualize, RefusalsComeBeforeAnyChange)
{
    struct Case {
        const char* key;
        std::vector<int> value;
        const char* message;
    };
    for (const Case& c : {Case{"colledg", {0}, "Unsupported_operation_on_this_type_of_object"},
                          Case{"ignofac", {0}, "Unsupported_operation_on_this_type_of_object"},
                          Case{"forcekeepvtx", {8}, "Vertex_index_is_not_valid"},
                          Case{"forcekeepvtx", {-1}, "Vertex_index_is_not_valid"}}) {
        const auto g = geom3virtualtesting::virtualOver(tqtolvexgeom::blockTables({0, 0, 0}, {1, 1, 1}));
        vnbase::Prop op, out;
        op.setVectorInt("ignoedg", {0});
        op.setVectorInt(c.key, c.value);
        const vnbase::Exception e = thrownBy([&] { g->virtualize(op, out); });
        EXPECT_EQ(e.getMessage(0), c.message) << c.key;
        EXPECT_EQ(e.getFile(0), "geom3virtual") << c.key;
        EXPECT_EQ(g->getNumEdg(), 12) << c.key;
        EXPECT_EQ(g->getNumFac(), 6) << c.key;
    }
}

}  // namespace
