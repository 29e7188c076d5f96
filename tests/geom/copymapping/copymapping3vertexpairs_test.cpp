/*
 * Checks how a transformation and the vertex and edge maps are deduced from a few known vertex
 * pairs on boundary loops. A walk along a source and a destination component extends the pairs and
 * collects edge midpoints, the point pairs then give a similarity, and that similarity gives the
 * maps. The tests take these steps one by one and then through deduceFromVertexPairs, which
 * reports failure by an exception, and deduceTransformation, which returns a code. In edgMap the
 * entry of a destination edge is a flat list of source edge and orientation pairs.
 */
#include "tqgeom/copymapping3.h"

#include "copymapping3testing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using vnvec::DVec3;
using Points = std::vector<DVec3>;
using EdgeMap = std::vector<std::vector<int>>;

// Compares point by point in order, since the tests also pin down the sequence in which a walk
// meets the midpoints. The sizes are asserted first, as the loop indexes both lists with one
// counter.
void expectPoints(const Points& got, const Points& want)
{
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t k = 0; k < got.size(); ++k)
        EXPECT_NEAR((got[k] - want[k]).norm(), 0, 1e-9) << k;
}

TEST(CopyMapping3VertexPairs, WalkAlongBothSquares)
{
    LoopCopy c = squares();
    const auto& sc = c.m->srcEdgComps[0];
    const auto& dc = c.m->dstEdgComps[0];
    const Points dstMid = {{6, 0, 0}, {7, 1, 0}, {6, 2, 0}, {5, 1, 0}};
    // The vertex lists are input and output: each holds the start vertex and the walk adds to it,
    // ending with the start again once the loop closes. The point lists are output alone, so the
    // (9, 9, 9) put there beforehand must be gone afterwards.
    std::vector<int> s = {0}, d = {0};
    Points srcPts = {{9, 9, 9}}, dstPts = {{9, 9, 9}};
    ASSERT_TRUE(c.m->pairVerticesAlongComponents(sc, dc, 1, s, d, 2, 1e-3, srcPts, dstPts));
    EXPECT_EQ(s, (std::vector<int>{0, 1, 2, 3, 0}));
    EXPECT_EQ(d, (std::vector<int>{0, 1, 2, 3, 0}));
    expectPoints(srcPts, {{0.5, 0, 0}, {1, 0.5, 0}, {0.5, 1, 0}, {0, 0.5, 0}});
    expectPoints(dstPts, dstMid);

    // The start vertices are set anew because the first walk left five entries in each list. With
    // direction -1 the source runs 0, 3, 2, 1 while the destination still runs forward, so dstMid
    // holds for both walks.
    s = {0};
    d = {0};
    ASSERT_TRUE(c.m->pairVerticesAlongComponents(sc, dc, -1, s, d, 2, 1e-3, srcPts, dstPts));
    EXPECT_EQ(s, (std::vector<int>{0, 3, 2, 1, 0}));
    EXPECT_EQ(d, (std::vector<int>{0, 1, 2, 3, 0}));
    expectPoints(srcPts, {{0, 0.5, 0}, {0.5, 1, 0}, {1, 0.5, 0}, {0.5, 0, 0}});
    expectPoints(dstPts, dstMid);
}

TEST(CopyMapping3VertexPairs, WalksThatFail)
{
    LoopCopy c = squares();
    // A chain over vertices 0, 1, 2 has two edges; the -1 and 0 in the last place stand for the
    // missing edge after vertex 2 and keep the three lists equally long.
    const TestMapping3::EdgComp open{{0, 1, -1}, {1, 1, 0}, {0, 1, 2}, false};
    struct Case {
        const char* name;
        TestMapping3::EdgComp sc;
        int dstVertex;
        double scale;
    };
    // A source edge has length 1 and a destination edge length 2, so scale 2 lets the corners
    // meet, while scale 4 asks for a length of 4 and runs past the next corner. Vertex 7 is not
    // among the loop's vertices 0 .. 3.
    for (const Case& k : {Case{"open source chain", open, 0, 2}, Case{"overshooting scale", c.m->srcEdgComps[0], 0, 4},
                          Case{"destination vertex on no component", c.m->srcEdgComps[0], 7, 2}}) {
        SCOPED_TRACE(k.name);
        std::vector<int> s = {0}, d = {k.dstVertex};
        Points srcPts, dstPts;
        EXPECT_FALSE(c.m->pairVerticesAlongComponents(k.sc, c.m->dstEdgComps[0], 1, s, d, k.scale, 1e-3, srcPts,
                                                      dstPts));
    }
}

TEST(CopyMapping3VertexPairs, OnePairOnSquaresOfBothNumberings)
{
    // Counter-clockwise the forward walk gives 2 I (trace 6) against the half turn about the
    // diagonal (trace -2); clockwise the backward walk does.
    struct Case {
        bool clockwise;
        std::vector<int> vtxMap;
        EdgeMap edgMap;
    };
    // In the clockwise case destination vertex 1 comes from source vertex 3, so destination edge
    // 0, between vertices 0 and 1, is carried by source edge 3 against its direction: entry {3,
    // -1}.
    for (const Case& k : {Case{false, {0, 1, 2, 3}, {{0, 1}, {1, 1}, {2, 1}, {3, 1}}},
                          Case{true, {0, 3, 2, 1}, {{3, -1}, {2, -1}, {1, -1}, {0, -1}}}}) {
        SCOPED_TRACE(k.clockwise);
        LoopCopy c = squares(k.clockwise);
        c.m->deduceFromVertexPairs({0}, {0});
        expectTransformation(*c.m, twice, {5, 0, 0});
        EXPECT_EQ(c.m->vtxMap, k.vtxMap);
        EXPECT_EQ(c.m->edgMap, k.edgMap);
    }
}

TEST(CopyMapping3VertexPairs, TwoPairsOnCollinearVerticesUseTheMidpoints)
{
    LoopCopy c(diskFace(0, 1, true), diskFace(5, 2, true), 2, 2);
    // Two vertices give two points, which leave a rotation about their line open. The matrix can
    // be settled only with further points off that line.
    c.m->deduceFromVertexPairs({0, 1}, {0, 1});
    expectTransformation(*c.m, twice, {5, 0, 0});
    EXPECT_EQ(c.m->vtxMap, (std::vector<int>{0, 1}));
    EXPECT_EQ(c.m->edgMap, (EdgeMap{{0, 1}, {1, 1}}));
}

TEST(CopyMapping3VertexPairs, DriverRefusals)
{
    // Bottom faces of two blocks, their loops 0 .. 3 as the components; vertices 4 .. 7 lie off them.
    LoopCopy c(block3({0, 0, 0}), block3({5, 0, 0}, {2, 2, 2}));
    struct Case {
        std::vector<int> s, d;
        std::string detail;
    };
    // The first three cases differ in list length and are refused for that. In the fourth neither
    // vertex lies on a component and the message names the destination, so that side is looked up
    // first.
    for (const Case& k : {Case{{0, 1}, {0, 1, 2}, "Wrong number of source and destination vertices specified."},
                          Case{{0, 1, 2}, {0, 1}, "Wrong number of source and destination vertices specified."},
                          Case{{0}, {}, "Wrong number of source and destination vertices specified."},
                          Case{{5}, {6}, "Vertex not found on destination edge component."},
                          Case{{5}, {0}, "Vertex not found on source edge component."}}) {
        SCOPED_TRACE(k.detail);
        expectFailure3([&] { c.m->deduceFromVertexPairs(k.s, k.d); }, "Failed_to_deduce_transformation", k.detail);
    }
    // No walk fits: two adjacent destination corners onto a source diagonal.
    LoopCopy d = squares();
    // The destination corners are 2 apart and the source diagonal is sqrt(2) long, a scale of
    // about 1.41. A source edge would then become 1.41 long, but the destination edges measure 2.
    expectFailure3([&] { d.m->deduceFromVertexPairs({0, 2}, {0, 1}); }, "Failed_to_deduce_transformation", "");
}

TEST(CopyMapping3VertexPairs, PointPairsByStage)
{
    struct Case {
        bool rectangle;
        std::vector<int> s, d;
        Points srcPts, dstPts;
        std::string message;
    };
    // Each case gets one stage further. The repeated destination vertex 1 leaves two distinct
    // points. Next, the distances from the first point are 1 and sqrt(2) in the source but 2 and 2
    // in the destination, which no similarity joins. In the last case the extra point pair
    // completes a doubling, but the rectangles are not doubled in both directions, so their
    // vertices do not match.
    for (const Case& k :
         {Case{false, {0, 1}, {0, 1}, {}, {}, "Too few linearly independent points found."},
          Case{false, {0, 1, 2}, {0, 1, 1}, {}, {}, "Too few linearly independent points found."},
          Case{false, {0, 1, 2}, {0, 1, 3}, {}, {}, "Failed to determine transformation from point map."},
          Case{true, {0, 1}, {0, 1}, {{0, 1, 0}}, {{5, 2, 0}}, "Failed to find vertex map."}}) {
        SCOPED_TRACE(k.message);
        LoopCopy c = k.rectangle ? LoopCopy(rectangleFace(0, 1, 1), rectangleFace(5, 2, 1)) : squares();
        // Marker values: a refused attempt has to leave both maps as it found them, even when a
        // transformation was already computed. The message is overwritten in either outcome, with
        // an empty text on success.
        c.m->vtxMap = {3, 3, 3, 3};
        c.m->edgMap = {{1, 1}, {}, {}, {}};
        std::string message = "stale";
        EXPECT_FALSE(c.m->deduceFromPointPairs(k.s, k.d, k.srcPts, k.dstPts, message));
        EXPECT_EQ(message, k.message);
        EXPECT_EQ(c.m->vtxMap, (std::vector<int>{3, 3, 3, 3}));
        EXPECT_EQ(c.m->edgMap, (EdgeMap{{1, 1}, {}, {}, {}}));
    }
    LoopCopy c = squares();
    std::string message = "stale";
    EXPECT_TRUE(c.m->deduceFromPointPairs({0, 1, 2}, {0, 1, 2}, {}, {}, message));
    EXPECT_EQ(message, "");
    expectTransformation(*c.m, twice, {5, 0, 0});
    EXPECT_EQ(c.m->vtxMap, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(c.m->edgMap, (EdgeMap{{0, 1}, {1, 1}, {2, 1}, {3, 1}}));
}

TEST(CopyMapping3VertexPairs, MappedComponentsAndTheirVertices)
{
    // Source components of the block: the bottom loop and the chain 0 -> 4 -> 5 (edges 8, 4).
    LoopCopy c(block3({0, 0, 0}), block3({5, 0, 0}));
    c.m->srcEdgComps.push_back({{8, 4, -1}, {1, 1, 0}, {0, 4, 5}, false});
    struct Case {
        std::vector<int> mappedSources;
        std::vector<int> edges;
    };
    // Source vertex 0 lies on both components but counts for the chain alone, hence edges 4 and 8.
    // Vertex 3 adds the loop, and vertex 6 is on neither. The edges come out sorted, although the
    // chain lists 8 first.
    for (const Case& k : {Case{{0}, {4, 8}}, Case{{1, 2}, {0, 1, 2, 3}}, Case{{0, 3}, {0, 1, 2, 3, 4, 8}},
                          Case{{6}, {}}}) {
        // The object is shared by all cases, so the pairs of the previous one must be wiped.
        std::fill(c.m->vtxMap.begin(), c.m->vtxMap.end(), -1);
        for (std::size_t i = 0; i < k.mappedSources.size(); ++i)
            c.m->vtxMap[i] = k.mappedSources[i];
        std::vector<int> out = {99};
        c.m->collectMappedComponentEdges(out);
        EXPECT_EQ(out, k.edges);
    }
    EXPECT_EQ(c.m->findComponentOfVertex(c.m->srcEdgComps, 5), 1);
    EXPECT_EQ(c.m->findComponentOfVertex(c.m->srcEdgComps, 2), 0);
    EXPECT_EQ(c.m->findComponentOfVertex(c.m->srcEdgComps, 6), -1);
}

TEST(CopyMapping3VertexPairs, RequiredEdgePair)
{
    LoopCopy c = squares();
    EXPECT_TRUE(c.m->matchesRequiredEdgePair());
    struct Case {
        int orient;
        std::vector<int> entry;
        bool matches;
    };
    // Source edge 1 has to occur in the entry of destination edge 0, and orientation 0 accepts
    // either direction. In {1, -1, 1, 1} the first occurrence decides, so the later match does not
    // help. In {2, 1} the 1 is an orientation, not an edge.
    for (const Case& k : {Case{1, {1, -1}, false}, Case{1, {1, 1}, true}, Case{-1, {2, 1, 1, -1}, true},
                          Case{0, {1, -1}, true}, Case{1, {1, -1, 1, 1}, false}, Case{0, {2, 1}, false}}) {
        c.m->reqSrcEdge = 1;
        c.m->reqDstEdge = 0;
        c.m->reqEdgeOrient = k.orient;
        c.m->edgMap = {k.entry, {}, {}, {}};
        EXPECT_EQ(c.m->matchesRequiredEdgePair(), k.matches) << k.orient;
    }
}

TEST(CopyMapping3VertexPairs, TransformationFromTheVertexMap)
{
    {
        LoopCopy c = squares();
        c.m->vtxMap = {0, 1, 2, -1};
        // Three mapped corners settle the transformation directly, and vertex 3 stays unmapped.
        EXPECT_EQ(c.m->deduceTransformation(), 1);
        expectTransformation(*c.m, twice, {5, 0, 0});
        EXPECT_EQ(c.m->vtxMap, (std::vector<int>{0, 1, 2, -1}));
    }
    {
        LoopCopy c = squares();
        c.m->vtxMap = {0, -1, 2, -1};
        // Two mapped corners are not enough for that, so the loops are walked, and this way fills
        // both maps as well.
        EXPECT_EQ(c.m->deduceTransformation(), 2);
        expectTransformation(*c.m, twice, {5, 0, 0});
        EXPECT_EQ(c.m->vtxMap, (std::vector<int>{0, 1, 2, 3}));
        EXPECT_EQ(c.m->edgMap, (EdgeMap{{0, 1}, {1, 1}, {2, 1}, {3, 1}}));
    }
    {
        LoopCopy c = squares();
        c.m->vtxMap = {0, 2, -1, -1};
        // These are the pairs that made deduceFromVertexPairs throw above; here the failure comes
        // back as 0.
        EXPECT_EQ(c.m->deduceTransformation(), 0);
    }
}

}  // namespace
