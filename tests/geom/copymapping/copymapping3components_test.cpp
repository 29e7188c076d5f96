#include "tqgeom/copymapping3.h"

#include "copymapping3testing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using vnvec::DVec3;
using EdgeMap = std::vector<std::vector<int>>;

// The unit square onto the unit square at (5, 0, 0) guided by the edge map.
LoopCopy unitSquares(const EdgeMap& edgMap)
{
    return LoopCopy(rectangleFace(0, 1, 1), rectangleFace(5, 1, 1), 4, 4, edgMap);
}

TEST(CopyMapping3Components, VertexPositions)
{
    LoopCopy c = unitSquares({});
    c.m->srcEdgComps.push_back({{8, 4, -1}, {1, 1, 0}, {0, 4, 5}, false});
    int comp = 0, position = 0;
    c.m->findVertexInComponents(c.m->srcEdgComps, 4, comp, position);
    EXPECT_EQ(std::pair(comp, position), std::pair(1, 1));
    c.m->findVertexInComponents(c.m->srcEdgComps, 2, comp, position);
    EXPECT_EQ(std::pair(comp, position), std::pair(0, 2));
    // The end vertex of the open chain lies on it, but no edge starts there.
    EXPECT_EQ(c.m->findComponentOfVertex(c.m->srcEdgComps, 5), 1);
    c.m->findVertexInComponents(c.m->srcEdgComps, 5, comp, position);
    EXPECT_EQ(std::pair(comp, position), std::pair(-1, -1));
}

TEST(CopyMapping3Components, NothingToStartFrom)
{
    LoopCopy empty = unitSquares(EdgeMap(4));
    EXPECT_EQ(empty.m->deduceFromEdgeComponents(1), 0);
    LoopCopy unoriented = unitSquares({{0, 0}, {}, {}, {}});
    EXPECT_EQ(unoriented.m->deduceFromEdgeComponents(0), 0);
    EXPECT_EQ(unoriented.m->reqDstEdge, -1);
    EXPECT_EQ(unoriented.m->edgMap, (EdgeMap{{0, 0}, {}, {}, {}}));
}

TEST(CopyMapping3Components, OrientationChosenByTheCaller)
{
    // +1 starts the source chain at edge 0's start (the translation), -1 at its end (the flip
    // x -> 6 - x, a half turn about the y axis).
    struct Case {
        int orientation;
        Matrix A;
        std::vector<double> t;
        std::vector<int> vtxMap;
    };
    for (const Case& k : {Case{1, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {5, 0, 0}, {0, 1, 2, 3}},
                          Case{-1, {{-1, 0, 0}, {0, 1, 0}, {0, 0, -1}}, {6, 0, 0}, {1, 0, 3, 2}}}) {
        SCOPED_TRACE(k.orientation);
        LoopCopy c = unitSquares({{0, 0}, {}, {}, {}});
        EXPECT_EQ(c.m->deduceFromEdgeComponents(k.orientation), 1);
        EXPECT_EQ(std::vector<int>({c.m->reqSrcEdge, c.m->reqDstEdge, c.m->reqEdgeOrient}),
                  std::vector<int>({0, 0, k.orientation}));
        expectTransformation(*c.m, k.A, k.t);
        EXPECT_EQ(c.m->vtxMap, k.vtxMap);
        EXPECT_EQ(c.m->edgMap[0], (std::vector<int>{0, k.orientation}));
    }
}

TEST(CopyMapping3Components, DestinationEdgeOverTwoSourceEdges)
{
    // The source square's bottom is split at (0.5, 0, 0): edges 0 and 1, then 2, 3, 4 around.
    const auto split = planarFaces({{0, 0, 0}, {0.5, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}},
                                   {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 0}},
                                   {{{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}}});
    LoopCopy c(split, rectangleFace(5, 1, 1), 5, 4, {{0, 1, 1, 1}, {}, {}, {}});
    EXPECT_EQ(c.m->deduceFromEdgeComponents(0), 1);
    EXPECT_EQ(c.m->edgMap, (EdgeMap{{0, 1, 1, 1}, {2, 1}, {3, 1}, {4, 1}}));
    EXPECT_EQ(c.m->vtxMap, (std::vector<int>{0, 2, 3, 4}));
    expectTransformation(*c.m, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {5, 0, 0});
}

TEST(CopyMapping3Components, LengthRatioOffRestoresTheUsersMap)
{
    // The square onto a 2 by 1 rectangle: the second edge has half the ratio of the first.
    LoopCopy c(rectangleFace(0, 1, 1), rectangleFace(5, 2, 1), 4, 4, {{0, 1}, {}, {}, {}});
    EXPECT_EQ(c.m->deduceFromEdgeComponents(0), 0);
    EXPECT_EQ(c.m->edgMap, (EdgeMap{{0, 1}, {}, {}, {}}));
    EXPECT_EQ(c.m->vtxMap, (std::vector<int>{-1, -1, -1, -1}));
    EXPECT_TRUE(c.m->transfMatr.empty());
    EXPECT_EQ(std::vector<int>({c.m->reqSrcEdge, c.m->reqDstEdge, c.m->reqEdgeOrient}), std::vector<int>({0, 0, 1}));
}

TEST(CopyMapping3Components, Refusals)
{
    {
        LoopCopy c = unitSquares({{0, 1, 1, 1, 2, 1, 3, 1}, {}, {}, {}});
        expectFailure3([&] { c.m->deduceFromEdgeComponents(0); }, "Failed_to_deduce_transformation",
                       "Periodic source edges are not supported.");
    }
    {
        // A wire lasso: edge 0 from z = vertex 0, edge 4 from z to the triangle 1, 2, 3 of edges
        // 1 .. 3, which the walk from z would circle for ever.
        const auto lasso = planarFaces({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {1.5, 1, 0}, {-1, 0, 0}},
                                       {{0, 4}, {1, 2}, {2, 3}, {3, 1}, {0, 1}}, {});
        LoopCopy c(lasso, rectangleFace(5, 1, 1), 0, 4, {{0, 1, 1, 1, 2, 1, 3, 1, 4, 1}, {}, {}, {}});
        expectFailure3([&] { c.m->deduceFromEdgeComponents(0); }, "Failed_to_deduce_transformation",
                       "Periodic source edges are not supported.");
    }
    {
        // The source loop onto the open chain of three destination edges.
        LoopCopy c = unitSquares({{0, 1}, {}, {}, {}});
        c.m->dstEdgComps = {{{0, 1, 2, -1}, {1, 1, 1, 0}, {0, 1, 2, 3}, false}};
        expectFailure3([&] { c.m->deduceFromEdgeComponents(0); }, "Failed_to_deduce_transformation",
                       "Cannot map a closed edge component to an open component.");
    }
}

TEST(CopyMapping3Components, EdgeMapWalkedFromTheVertexMap)
{
    // Component order: forwards; the opposite order: backwards with orientations -1. Both go
    // behind the entry already present.
    struct Case {
        std::vector<int> vtxMap;
        EdgeMap edgMap;
    };
    for (const Case& k : {Case{{0, 1, 2, 3}, {{7, 1, 0, 1}, {1, 1}, {2, 1}, {3, 1}}},
                          Case{{0, 3, 2, 1}, {{7, 1, 3, -1}, {2, -1}, {1, -1}, {0, -1}}}}) {
        LoopCopy c = squares();
        c.m->vtxMap = k.vtxMap;
        c.m->edgMap = {{7, 1}, {}, {}, {}};
        EXPECT_EQ(c.m->deduceAndMapEdges(1), 1);
        EXPECT_EQ(c.m->edgMap, k.edgMap);
        EXPECT_TRUE(c.m->transfMatr.empty());
    }
    LoopCopy c = squares();
    c.m->vtxMap = {-1, 1, 2, 3};
    EXPECT_EQ(c.m->deduceAndMapEdges(1), 0);
    c.m->dstEdgComps.clear();
    EXPECT_EQ(c.m->deduceAndMapEdges(1), 1);
}

TEST(CopyMapping3Components, EdgeMapFromTheDeducedTransformation)
{
    LoopCopy c = squares();
    c.m->vtxMap = {0, 1, 2, 3};
    EXPECT_EQ(c.m->deduceAndMapEdges(-1), 1);
    expectTransformation(*c.m, twice, {5, 0, 0});
    EXPECT_EQ(c.m->edgMap, (EdgeMap{{0, 1}, {1, 1}, {2, 1}, {3, 1}}));
}

}  // namespace
