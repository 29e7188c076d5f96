/*
 * Covers the state that the 3D copy mapping holds before any matching: the identity result, the
 * user's guidance by edge, vertex and face point, the collected boundary entities and the
 * adjacency. The tests call a setter on one block or two stacked blocks and read the fields it
 * changes. Flags such as vertexPairsSet are stored apart from the data they describe, so both are
 * checked. Membership checks need the adjacency, which mapping3() therefore sets right after
 * construction.
 */
#include "tqgeom/copymapping3.h"

#include "copymapping3testing.h"
#include "tqutil/prop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using Pairs = std::vector<std::pair<int, int>>;
using Rows = std::vector<std::vector<double>>;
using vnvec::DVec3;

// Entity numbers may stand for domains or faces: the dim argument of the later call decides which,
// so one mapping serves both.
std::unique_ptr<TestMapping3> mapping3(const GeomMesh& src, const GeomMesh& dst, const std::vector<int>& srcEnts,
                                       const std::vector<int>& dstEnts)
{
    auto m = std::make_unique<TestMapping3>(src, dst, false, srcEnts, dstEnts, std::vector<std::vector<int>>{});
    m->adjacencyOfGeometries();
    return m;
}

// Reads three entries unconditionally, so it must not be given an empty array such as the midpoint
// of a mapping without an edge pair.
DVec3 arrayPoint3(const Array<double, 1>& p) { return {p[0], p[1], p[2]}; }

TEST(CopyMapping3Object, FaceMapOfElevenFacesAfterIdentity)
{
    const auto src = stackedBlocks();
    const auto dst = block3({5, 0, 0});
    TestMapping3 m(*src, *dst, false, {0, 1}, {0}, {});
    EXPECT_FALSE(m.adjSet || m.vertexPairsSet || m.edgeMidpointsSet || m.oppositeDirection || m.innerPointsSet);
    m.setIdentity();
    vnbase::Prop out;
    m.getFacMap(out);
    // The eleven entries fit the source, whose two blocks share one of their 6 + 6 faces; the
    // eight vertex entries below fit the single destination block. An entry of -1 means not
    // mapped, since the identity sets a transformation but pairs no entities.
    EXPECT_EQ(out.getVectorInt("facmap"), std::vector<int>(11, -1));
    EXPECT_EQ(out.getVector2Double("transfMatr"), (Rows{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}));
    EXPECT_EQ(out.getVectorDouble("translVect"), std::vector<double>(3, 0.0));
    EXPECT_EQ(out.getVectorInt("vtxmap"), std::vector<int>(8, -1));
}

TEST(CopyMapping3Object, OneGeometryFormHasNoFaceMap)
{
    const auto g = block3({0, 0, 0});
    TestMapping3 m(*g);
    EXPECT_TRUE(m.facMap.empty());
    EXPECT_EQ(m.srcEdgeMidpoint.numel(), 0u);
}

TEST(CopyMapping3Guidance, EdgePairAnchorsByDirection)
{
    // Source edge 0 runs 0 -> 1, destination edge 1 runs 1 -> 2 (block at x = 10).
    struct Case {
        std::string direction;
        Pairs pairs;
        bool opposite;
    };
    const std::vector<Case> cases = {
        {"same", {{0, 1}, {1, 2}}, false},
        {"opposite", {{1, 1}, {0, 2}}, true},
        {"auto", {{0, 1}, {1, 2}, {1, 1}, {0, 2}}, false},
        {"Same", {{0, 1}, {1, 2}}, false},
    };
    const auto src = block3({0, 0, 0});
    const auto dst = block3({10, 0, 0}, {2, 2, 2});
    for (int dim : {3, 2})
        for (const Case& c : cases) {
            SCOPED_TRACE(c.direction + " dim " + std::to_string(dim));
            // Built anew for each case, because the flags and pairs of one call would carry over
            // into the next.
            auto m = mapping3(*src, *dst, {0}, {0});
            m->setEdgePair(0, 1, c.direction, dim, false);
            // Pairs are ordered by the destination edge's ends: for "opposite" its start 1 takes
            // the source's end 1. With "auto" both readings are kept, the same direction first,
            // and the opposite flag stays off.
            EXPECT_EQ(m->vertexPairs, c.pairs);
            EXPECT_EQ(m->oppositeDirection, c.opposite);
            EXPECT_TRUE(m->vertexPairsSet && m->edgeMidpointsSet);
            EXPECT_EQ(arrayPoint3(m->srcEdgeMidpoint), DVec3(0.5, 0, 0));
            // The destination block has side 2 from x = 10, so its edge 1 runs from (12, 0, 0) to
            // (12, 2, 0). The midpoints do not depend on the direction.
            EXPECT_EQ(arrayPoint3(m->dstEdgeMidpoint), DVec3(12, 1, 0));
        }
}

TEST(CopyMapping3Guidance, EdgeOnSecondDestinationDomainAccepted)
{
    const auto src = block3({0, 0, 0});
    const auto dst = stackedBlocks(5);
    auto m = mapping3(*src, *dst, {0}, {0, 1});
    // Edge 12 is not on destination domain 0, as the refusals below show, but lying on one of the
    // listed domains is enough.
    m->setEdgePair(0, 12, "same", 3, false);
    EXPECT_EQ(m->vertexPairs, (Pairs{{0, 8}, {1, 9}}));
}

TEST(CopyMapping3Guidance, RefusalsChangeNothing)
{
    const auto src = stackedBlocks();
    const auto dst = stackedBlocks(5);
    const std::string internal = "Internal_error_accessing_mesh_fields";
    struct Case {
        std::string name;
        std::vector<int> srcEnts, dstEnts;
        int srcEdge, dstEdge, dim;
        std::string key, detail;
    };
    const std::vector<Case> cases = {
        {"dim 1", {0}, {0}, 0, 0, 1, internal, ""},
        {"destination domain out of range", {0}, {2}, 0, 0, 3, internal, ""},
        {"source face out of range", {11}, {0}, 0, 0, 2, internal, ""},
        {"destination edge off", {0}, {0}, 0, 12, 3, "Failed_to_copy_mesh",
         "Destination edge does not belong to destination domain (edge map prop)"},
        {"destination before source", {0}, {0}, 12, 12, 3, "Failed_to_copy_mesh",
         "Destination edge does not belong to destination domain (edge map prop)"},
        {"source edge off", {0}, {0}, 12, 0, 3, "Failed_to_copy_mesh",
         "Source edge does not belong to source domain (edg map prop)"},
        {"face word", {0}, {0}, 0, 5, 2, "Failed_to_copy_mesh",
         "Destination edge does not belong to destination face (edge map prop)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto m = mapping3(*src, *dst, c.srcEnts, c.dstEnts);
        // Asks for "opposite" so that a flag set before the checks were finished would show up
        // below. Where both edges are off, the destination's message is expected, which pins the
        // order of the checks.
        expectFailure3([&] { m->setEdgePair(c.srcEdge, c.dstEdge, "opposite", c.dim, false); }, c.key, c.detail);
        EXPECT_TRUE(m->vertexPairs.empty());
        EXPECT_FALSE(m->vertexPairsSet || m->edgeMidpointsSet || m->oppositeDirection);
    }
    // Unchecked, an edge off the entities is taken.
    auto m = mapping3(*src, *dst, {0}, {0});
    // The last argument switches the membership check off; the same edges 12 and 12 are refused in
    // the table above with it on.
    m->setEdgePair(12, 12, "same", 3, true);
    EXPECT_EQ(m->vertexPairs, (Pairs{{8, 8}, {9, 9}}));
}

TEST(CopyMapping3Guidance, VertexPairs)
{
    const auto src = stackedBlocks();
    const auto dst = stackedBlocks(5);
    auto m = mapping3(*src, *dst, {0}, {1});
    m->setVertexPairs({}, {}, 3);
    // An empty list still counts as given: the flag is on although there are no pairs.
    EXPECT_TRUE(m->vertexPairsSet && m->vertexPairs.empty());

    m->setEdgePair(4, 5, "opposite", 3, false);
    m->setVertexPairs({3}, {10}, 3);
    // The vertex pairs replace the two anchors that came from the edge pair instead of joining
    // them, while the edge's midpoints and direction stay in force.
    EXPECT_EQ(m->vertexPairs, (Pairs{{3, 10}}));
    EXPECT_TRUE(m->edgeMidpointsSet && m->oppositeDirection);

    struct Case {
        std::string name;
        std::vector<int> srcVtx, dstVtx;
        int dim;
        std::string detail;
    };
    const std::vector<Case> cases = {
        {"lengths", {0, 1}, {4}, 3, "Source and destination vertex mapping failed."},
        {"destination off", {9}, {0}, 3, "Destination vertex does not belong to destination domain (point map prop)"},
        {"source off", {9}, {4}, 3, "Source vertex does not belong to source domain (point map prop)"},
        {"face word", {0}, {0}, 2, "Destination vertex does not belong to destination face (point map prop)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // In the "destination off" case source vertex 9 is off its domain too, so the expected
        // text shows that the destination is checked first.
        expectFailure3([&] { m->setVertexPairs(c.srcVtx, c.dstVtx, c.dim); }, "Failed_to_copy_mesh", c.detail);
        // The earlier pair survives each refusal, so nothing is stored before all checks have
        // passed.
        EXPECT_EQ(m->vertexPairs, (Pairs{{3, 10}}));
    }
    expectFailure3([&] { m->setVertexPairs({0}, {4}, 4); }, "Internal_error_accessing_mesh_fields");
}

TEST(CopyMapping3Guidance, BoundaryEntitiesOfFaces)
{
    const auto src = stackedBlocks();
    const auto dst = stackedBlocks(5);
    // Bottom (edges 0 .. 3) and front (0, 4, 8, 9) share edge 0; only destination face 4 counts.
    auto m = mapping3(*src, *dst, {2, 0}, {4, 6});
    m->collectBoundaryEntities();
    // The faces' edges are strung together without removing duplicates, so edge 0 is listed twice.
    // Vertices follow the same rule: two faces of four give 8 entries, with vertex 0 in there
    // twice.
    EXPECT_EQ(m->srcBndEdges, (std::vector<int>{0, 1, 2, 3, 0, 4, 8, 9}));
    EXPECT_EQ(m->srcBndVertices.size(), 8u);
    EXPECT_EQ(std::count(m->srcBndVertices.begin(), m->srcBndVertices.end(), 0), 2);
    EXPECT_EQ(m->dstBndEdges, (std::vector<int>{2, 6, 10, 11}));
    EXPECT_EQ(m->dstBndVertices.size(), 4u);
}

TEST(CopyMapping3Guidance, FirstAdjacencyWins)
{
    const auto src = block3({0, 0, 0});
    const auto dst = stackedBlocks(5);
    auto m = mapping3(*src, *dst, {0}, {0});
    const auto other = stackedBlocks();
    // mapping3() has already set an adjacency, so this call has no effect: the source keeps the
    // block's 6 faces and does not take over the 11 of the stacked blocks.
    m->setAdjacency(TestMapping3::adjacencyOf(*other), TestMapping3::adjacencyOf(*other));
    EXPECT_EQ(m->srcAdj[2][1].size(), 6u);
    EXPECT_EQ(m->srcDomAdj, TestMapping3::adjacencyOf(*src));
}

TEST(CopyMapping3Guidance, FaceInnerPoints)
{
    const auto src = block3({0, 0, 0});
    auto m = mapping3(*src, *src, {0}, {0});
    const Rows points = {{0.5, 0.5, 0, 9}, {1, 2, 3}, {4, 5, 6}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
    // Three flags against the block's six faces: the lengths are checked before anything is
    // stored.
    expectFailure3([&] { m->setFaceInnerPoints(points, {1, 0, -1}); }, "Internal_error_accessing_mesh_fields",
                   "Face inner points need an entry per source face");
    EXPECT_FALSE(m->innerPointsSet);
    m->setFaceInnerPoints(points, {1, 0, -1, 0, 0, 0});
    ASSERT_EQ(m->faceInnerPoints.size(), 6u);
    EXPECT_TRUE(m->innerPointsSet && m->faceInnerPoints[0].isSet);
    // Only the flag 1 marks a point as set; 0 and -1 both leave the face without one, whatever
    // coordinates its row holds.
    EXPECT_FALSE(m->faceInnerPoints[1].isSet || m->faceInnerPoints[2].isSet);
    EXPECT_EQ(arrayPoint3(m->faceInnerPoints[0].point), DVec3(0.5, 0.5, 0));
    // The first row has four numbers, and the trailing 9 is dropped.
    EXPECT_EQ(m->faceInnerPoints[0].point.numel(), 3u);
}

}  // namespace
