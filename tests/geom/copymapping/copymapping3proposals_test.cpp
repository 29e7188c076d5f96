#include "tqgeom/copymapping3.h"

#include "copymapping3testing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace {

using EdgeMap = std::vector<std::vector<int>>;

// A face copy from the source faces of src onto the destination face of dst with the boundary
// entities collected and an empty edge map; sameAllowed lets one object count as one geometry.
struct ProposalCopy {
    std::shared_ptr<Tolvex3Part> src, dst;
    std::unique_ptr<TestMapping3> m;

    ProposalCopy(std::shared_ptr<Tolvex3Part> s, std::shared_ptr<Tolvex3Part> d, const std::vector<int>& srcFaces,
                 int dstFace, bool sameAllowed = true)
        : src(std::move(s)), dst(d ? std::move(d) : src)
    {
        m = std::make_unique<TestMapping3>(*src, *dst, sameAllowed, srcFaces, std::vector<int>{dstFace},
                                           EdgeMap(static_cast<std::size_t>(dst->getNumEnt(1))));
        m->adjacencyOfGeometries();
        m->collectBoundaryEntities();
    }
};

// Edge map entries by edge, the rest empty.
EdgeMap entries(std::size_t edges, const std::vector<std::pair<std::size_t, std::vector<int>>>& set)
{
    EdgeMap map(edges);
    for (const auto& [e, entry] : set)
        map[e] = entry;
    return map;
}

// A solid cylinder of radius 1 and height 1 about z: vertex 0 on the bottom circle (closed edge
// 0), vertex 1 on the top circle (closed edge 1), the straight edges 2 and 3 between them; faces
// bottom, top and the side bounded by edges 0, 2, 1, 3.
std::shared_ptr<Tolvex3Part> solidCylinder()
{
    tqtolvexgeom::PartTables t;
    t.sdim = 3;
    t.vertices = {{{1, 0, 0}}, {{1, 0, 1}}};
    for (double z : {0.0, 1.0}) {
        const auto circle = std::make_shared<TolvexArc3>(vnvec::DVec3(0, 0, z), vnvec::DVec3(1, 0, 0),
                                                         vnvec::DVec3(0, 1, 0), 1.0, 0.0, 2 * std::numbers::pi);
        const int v = z == 0 ? 0 : 1;
        t.edges.push_back(tqtolvexgeom::edge3(v, v, circle, 0, 2 * std::numbers::pi));
    }
    for (int k = 0; k < 2; ++k)
        t.edges.push_back(tqtolvexgeom::edge3(
            0, 1, std::make_shared<TolvexLine3>(vnvec::DVec3(1, 0, 0), vnvec::DVec3(1, 0, 1)), 0, 1));
    for (const std::vector<std::pair<int, int>>& bounds :
         std::vector<std::vector<std::pair<int, int>>>{{{0, -1}}, {{1, 1}}, {{0, 1}, {2, 1}, {1, -1}, {3, -1}}}) {
        tqtolvexgeom::PartTables::Face face;
        face.down = 1;
        face.surface = std::make_shared<TolvexPlane>(vnvec::DVec3(-1, -1, 0), vnvec::DVec3(1, 0, 0),
                                                     vnvec::DVec3(0, 1, 0), 0.0, 2.0, 0.0, 2.0);
        face.umax = face.vmax = 2;
        face.edges = bounds;
        t.faces.push_back(face);
    }
    t.numDomains = 1;
    return Tolvex3Part::fromTables(std::move(t));
}

TEST(CopyMapping3Proposals, DestinationWithoutVertices)
{
    EXPECT_TRUE(ProposalCopy(solidTorus3({0, 0, 0}), nullptr, {0}, 0).m->hasNoDstVertices());
    EXPECT_FALSE(ProposalCopy(block3({0, 0, 0}), nullptr, {1}, 0).m->hasNoDstVertices());
}

TEST(CopyMapping3Proposals, SharedEdgesOnlyFirstInOneGeometry)
{
    const auto block = block3({0, 0, 0});
    struct Case {
        std::string name;
        std::shared_ptr<Tolvex3Part> dst;
        std::vector<int> srcFaces;
        bool sameAllowed;
        int result;
        EdgeMap edgMap;
    };
    // Bottom face 0 has edges 0 .. 3; the front face 2 shares edge 0, the right face 3 edge 1.
    const std::vector<Case> cases = {
        {"one shared edge", nullptr, {2}, true, 1, entries(12, {{0, {0, 1}}})},
        {"two shared edges", nullptr, {2, 3}, true, 1, entries(12, {{0, {0, 1}}})},
        {"two geometries", block3({0, 0, 0}), {2}, true, 0, EdgeMap(12)},
        {"one object kept apart", nullptr, {2}, false, 0, EdgeMap(12)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProposalCopy copy(block, c.dst, c.srcFaces, 0, c.sameAllowed);
        EXPECT_EQ(copy.m->mapSharedEdges(), c.result);
        EXPECT_EQ(copy.m->edgMap, c.edgMap);
    }
}

TEST(CopyMapping3Proposals, CoincidentVerticesWithinTheRadius)
{
    const auto src = rectangleFace(0, 1, 1);
    const double absTol = ProposalCopy(src, rectangleFace(0, 1, 1), {0}, 0).m->absTol;
    ASSERT_GT(absTol, 0);
    struct Case {
        double factor;
        int result;
        std::vector<int> vtxMap;
    };
    // The last destination vertex moved along x by factor absTol; the radius is sqrt(3) absTol.
    for (const Case& c : std::vector<Case>{{0, 1, {0, 1, 2, 3}},
                                           {1.5, 1, {0, 1, 2, 3}},
                                           {1.8, 0, {-1, -1, -1, -1}}}) {
        SCOPED_TRACE(c.factor);
        const auto dst = planarFaces({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {c.factor * absTol, 1, 0}},
                                     {{0, 1}, {1, 2}, {2, 3}, {3, 0}}, {{{0, 1}, {1, 1}, {2, 1}, {3, 1}}});
        ProposalCopy copy(src, dst, {0}, 0);
        EXPECT_EQ(copy.m->mapCoincidentVertices(), c.result);
        EXPECT_EQ(copy.m->vtxMap, c.vtxMap);
    }
}

TEST(CopyMapping3Proposals, SharedVerticesDownTheSideEdges)
{
    const auto block = block3({0, 0, 0});
    struct Case {
        std::string name;
        std::shared_ptr<Tolvex3Part> dst;
        int srcFace, dstFace, result;
        std::vector<int> vtxMap;
    };
    const std::vector<Case> cases = {
        {"bottom onto top", nullptr, 0, 1, 1, {-1, -1, -1, -1, 0, 1, 2, 3}},
        {"top onto bottom", nullptr, 1, 0, 1, {4, 5, 6, 7, -1, -1, -1, -1}},
        // Vertex 0 of the front face reaches only bottom and front edges.
        {"top onto front", nullptr, 1, 2, 0, std::vector<int>(8, -1)},
        {"two geometries", block3({0, 0, 0}), 0, 1, 0, std::vector<int>(8, -1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProposalCopy copy(block, c.dst, {c.srcFace}, c.dstFace);
        EXPECT_EQ(copy.m->mapCoincidentVertices(), 0);
        EXPECT_EQ(copy.m->mapSharedVertices(), c.result);
        EXPECT_EQ(copy.m->vtxMap, c.vtxMap);
    }
}

TEST(CopyMapping3Proposals, RequiredEdgePairAtTheFirstMappedVertex)
{
    ProposalCopy copy(block3({0, 0, 0}), nullptr, {1}, 0);
    copy.m->deriveRequiredEdgePair();
    EXPECT_EQ(copy.m->reqSrcEdge, -1);

    copy.m->mapCoincidentVertices();
    ASSERT_EQ(copy.m->mapSharedVertices(), 1);
    copy.m->reqEdgeOrient = 1;
    copy.m->deriveRequiredEdgePair();
    // Vertex 0 is the first mapped one (onto 4): a bottom edge at 0 and a top edge at 4.
    const auto touches = [](int e, int v, const std::vector<int>& edges) {
        return std::find(edges.begin(), edges.end(), e) != edges.end() && (e % 4 == v % 4 || (e + 1) % 4 == v % 4);
    };
    EXPECT_TRUE(touches(copy.m->reqDstEdge, 0, {0, 1, 2, 3})) << copy.m->reqDstEdge;
    EXPECT_TRUE(touches(copy.m->reqSrcEdge, 4, {4, 5, 6, 7})) << copy.m->reqSrcEdge;
    EXPECT_EQ(copy.m->reqEdgeOrient, 0);
}

TEST(CopyMapping3Proposals, VertexMapAcrossTheSideFaces)
{
    struct Case {
        std::string name;
        std::shared_ptr<Tolvex3Part> g;
        int srcFace, dstFace, result;
        std::vector<int> vtxMap;
        EdgeMap edgMap;
    };
    const std::vector<Case> cases = {
        {"bottom onto top", block3({0, 0, 0}), 0, 1, 1, {-1, -1, -1, -1, 0, 1, 2, 3},
         entries(12, {{4, {0, 1}}, {5, {1, 1}}, {6, {2, 1}}, {7, {3, 1}}})},
        // The front face's bottom side is split into edges 0 and 12 by vertex 8.
        {"split bottom onto top", splitBlock({0, 0, 0}), 0, 1, 1, {-1, -1, -1, -1, 0, 1, 2, 3, -1},
         entries(13, {{4, {0, 1, 12, 1}}, {5, {1, 1}}, {6, {2, 1}}, {7, {3, 1}}})},
        // From bottom edge 0 the front face's far side is one top edge, but two sides lead back.
        {"top onto split bottom", splitBlock({0, 0, 0}), 1, 0, 0, std::vector<int>(9, -1), EdgeMap(13)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProposalCopy copy(c.g, nullptr, {c.srcFace}, c.dstFace);
        EXPECT_EQ(copy.m->proposeVertexMap(), c.result);
        EXPECT_EQ(copy.m->vtxMap, c.vtxMap);
        EXPECT_EQ(copy.m->edgMap, c.edgMap);
    }
}

TEST(CopyMapping3Proposals, VertexMapEndsAtAnEdgeOfOneVertex)
{
    // The top circle's ends are one vertex: the side face cannot lead to the bottom.
    ProposalCopy copy(solidCylinder(), nullptr, {0}, 1);
    copy.m->vtxMap[1] = 0;
    EXPECT_EQ(copy.m->proposeVertexMap(), 0);
    EXPECT_EQ(copy.m->vtxMap, (std::vector<int>{-1, -1}));
    EXPECT_EQ(copy.m->edgMap, EdgeMap(4));
}

TEST(CopyMapping3Proposals, VertexMapNeedsOneGeometry)
{
    ProposalCopy copy(block3({0, 0, 0}), block3({0, 0, 0}), {0}, 1);
    copy.m->vtxMap[4] = 2;
    EXPECT_EQ(copy.m->proposeVertexMap(), 0);
    EXPECT_EQ(copy.m->vtxMap, (std::vector<int>{-1, -1, -1, -1, 2, -1, -1, -1}));
    EXPECT_EQ(copy.m->edgMap, EdgeMap(12));
}

}  // namespace
