#include "tqgeom/copymapping3.h"

#include "copymapping3testing.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace {

using Chain = std::vector<std::pair<int, int>>;
using vnvec::DVec3;

// The bottom face 0 of the unit block mapped onto the bottom face of a block at (5, 0, 0) of
// edge length size, by x -> size x + (5, 0, 0).
struct FaceCopy {
    std::shared_ptr<Tolvex3Part> src = block3({0, 0, 0});
    std::shared_ptr<Tolvex3Part> dst;
    std::unique_ptr<TestMapping3> m;

    explicit FaceCopy(double size = 1) : dst(block3({5, 0, 0}, {size, size, size}))
    {
        m = std::make_unique<TestMapping3>(*src, *dst, false, std::vector<int>{0}, std::vector<int>{0},
                                           std::vector<std::vector<int>>{});
        m->adjacencyOfGeometries();
        m->collectBoundaryEntities();
        m->transfMatr = {{size, 0, 0}, {0, size, 0}, {0, 0, size}};
        m->translVect = {5, 0, 0};
        m->mapByTransformation();
    }
};

TEST(CopyMapping3Verification, FaceOntoTranslatedAndScaledFace)
{
    for (double size : {1.0, 2.0}) {
        FaceCopy c(size);
        EXPECT_EQ(c.m->vtxMap, (std::vector<int>{0, 1, 2, 3, -1, -1, -1, -1}));
        EXPECT_EQ(c.m->edgMap[1], (std::vector<int>{1, 1}));
        EXPECT_TRUE(c.m->verifyMapping()) << size;
    }
    // A transformation that misses the destination's vertices.
    FaceCopy c;
    c.m->translVect = {5, 0, 0.1};
    EXPECT_FALSE(c.m->checkVertexImage(0, 0));
    EXPECT_FALSE(c.m->checkEdgeImage(0));
    EXPECT_FALSE(c.m->verifyMapping());
}

TEST(CopyMapping3Verification, EdgeMapEntriesThatFail)
{
    {
        FaceCopy c;
        c.m->edgMap[2].clear();
        EXPECT_FALSE(c.m->verifyMapping());
    }
    {
        // Edges 1 and 2 both carried by the chain 0, 1, 2 with middle edge 1.
        FaceCopy c;
        c.m->edgMap[1] = {0, 1, 1, 1, 2, 1};
        c.m->edgMap[2] = {0, 1, 1, 1, 2, 1};
        EXPECT_FALSE(c.m->verifyMapping());
    }
    {
        // Edges 0 and 2 do not touch: the walk ends after edge 0.
        FaceCopy c;
        c.m->edgMap[0] = {0, 1, 2, 1};
        Chain chain;
        c.m->sourceChainOfEdge(0, chain);
        EXPECT_EQ(chain, (Chain{{0, 1}}));
        EXPECT_FALSE(c.m->checkEdgeImage(0));
    }
    {
        FaceCopy c;
        c.m->vtxMap[3] = -1;
        EXPECT_FALSE(c.m->verifyMapping());
    }
}

TEST(CopyMapping3Verification, ChainFromTheNearestSourceVertex)
{
    // Destination edge 3 runs 3 -> 0, carried by source edge 3 (3 -> 0); with vertex 3 unmapped
    // the walk still starts at the source vertex 3.
    FaceCopy c;
    c.m->vtxMap[3] = -1;
    Chain chain;
    c.m->sourceChainOfEdge(3, chain);
    EXPECT_EQ(chain, (Chain{{3, 1}}));
    c.m->vtxMap[3] = 0;
    chain.clear();
    c.m->sourceChainOfEdge(3, chain);
    EXPECT_EQ(chain, (Chain{{3, -1}}));
}

TEST(CopyMapping3Verification, TransformationDeducedWhenMissing)
{
    // After reset, the maps filled again: the transformation comes from three mapped corners.
    FaceCopy c(2);
    const std::vector<int> vtxMap = c.m->vtxMap;
    const std::vector<std::vector<int>> edgMap = c.m->edgMap;
    c.m->reset();
    c.m->vtxMap = vtxMap;
    c.m->edgMap = edgMap;
    EXPECT_TRUE(c.m->verifyMapping());
    EXPECT_EQ(c.m->transfMatr, (std::vector<std::vector<double>>{{2, 0, 0}, {0, 2, 0}, {0, 0, 2}}));
    EXPECT_EQ(c.m->translVect, (std::vector<double>{5, 0, 0}));
}

}  // namespace
