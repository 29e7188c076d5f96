/*
 * Checks how the 2D and 3D adjacency classes find edges and vertices that lie inside a face or
 * domain without bounding it. Each test fills a TopoBuilder with edges and incidence triples,
 * builds an adjacency from it and compares the answers with sets worked out by hand. In the
 * triples, 1 and -1 mark a bounding entity and 2 one lying inside. Regions are numbered from 1 for
 * domain 0, with 0 for the outside, whereas faces in the 3D cases count from 0. The last test
 * covers the checked casts between the adjacency types.
 */
#include "topobuilder.h"

#include "thrown.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace {

using vngeom::IsolEdgAttached;
using vngeom::IsolEdgFree;
using vngeom::IsolEdgMixed;
using Types = std::map<int, vngeom::IsolEdgType>;

// Domain 0 bounded counter-clockwise by edges 0-3 on vertices 0-3; further edges lie inside it.
std::shared_ptr<vngeom::Dom2Adj> squareWith(const std::vector<std::pair<int, int>>& inside, int nVertices,
                                            const std::vector<std::pair<int, int>>& looseVertices = {})
{
    TopoBuilder b;
    b.edges = joined(ring(0, 4), inside);
    b.numEnt = {nVertices, static_cast<int>(b.edges.size()), 1};
    // Each boundary edge has region 1 (domain 0) on one side and region 0 (the outside) on the
    // other, with opposite signs.
    std::vector<std::vector<std::pair<int, int>>> sides(4, std::vector<std::pair<int, int>>{{1, 1}, {0, -1}});
    // The resize keeps the four boundary entries and gives each further edge the single entry {1,
    // 2}, inside region 1.
    sides.resize(b.edges.size(), std::vector<std::pair<int, int>>{{1, 2}});
    // The edges must be filled in before this call, which reads their end vertices to build the
    // region-to-vertex graph.
    b.setRegions(sides, looseVertices);
    return b.build<vngeom::Dom2Adj>();
}

TEST(IsolatedTest, IsolatedEdgeClassesInAFace)
{
    // The expected classes match stripping edges with a dangling end until none is left: what goes
    // is free, what stays is attached. In the last case edge 6 ends at vertex 5, which no other
    // edge touches, so it is free, while edges 4 and 5 still link boundary vertices 0 and 2. A
    // closed loop has no dangling end and stays attached without touching the boundary.
    const struct {
        const char* name;
        std::vector<std::pair<int, int>> inside;
        int nVertices;
        Types types;
    } cases[] = {
        {"both ends free", {{4, 5}}, 6, {{4, IsolEdgFree}}},
        {"joining two boundary vertices", {{0, 2}}, 4, {{4, IsolEdgAttached}}},
        {"chain from the boundary to a free end", {{0, 4}, {4, 5}}, 6, {{4, IsolEdgFree}, {5, IsolEdgFree}}},
        {"tree through a branch point", {{0, 4}, {4, 5}, {6, 4}}, 7,
         {{4, IsolEdgFree}, {5, IsolEdgFree}, {6, IsolEdgFree}}},
        {"closed loop apart from the boundary", {{4, 5}, {5, 6}, {6, 4}}, 7,
         {{4, IsolEdgAttached}, {5, IsolEdgAttached}, {6, IsolEdgAttached}}},
        {"path between boundary points with a hanging branch", {{0, 4}, {4, 2}, {4, 5}}, 6,
         {{4, IsolEdgAttached}, {5, IsolEdgAttached}, {6, IsolEdgFree}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto adj = squareWith(c.inside, c.nVertices);
        // No edge has number 99, so this entry must survive: the call for one region adds to the
        // map and does not clear it.
        Types types{{99, IsolEdgMixed}};
        adj->determineIsolEdgTypeFac(1, types);
        Types expected = c.types;
        expected[99] = IsolEdgMixed;
        EXPECT_EQ(types, expected);
        EXPECT_TRUE(adj->checkIsolEdgInEnt2(1));
        EXPECT_FALSE(adj->checkIsolEdgInEnt2(0));
    }
}

TEST(IsolatedTest, IsolatedEntitiesOfA2DRegion)
{
    auto plain = squareWith({}, 4);
    EXPECT_FALSE(plain->checkIsolEdgInEnt2(1));
    EXPECT_FALSE(plain->checkIsolVtxInEnt2(1));
    // Vertex 4 belongs to no edge and enters region 1 through the loose vertex list alone.
    EXPECT_TRUE(squareWith({}, 5, {{4, 1}})->checkIsolVtxInEnt2(1));

    auto adj = squareWith({{4, 5}}, 6);
    // The starting 7 and the repeated call show that edges are appended, with neither clearing nor
    // removal of duplicates.
    std::vector<int> out{7};
    adj->getIsolEdgSub(1, out);
    adj->getIsolEdgSub(1, out);
    EXPECT_EQ(out, (std::vector<int>{7, 4, 4}));
    adj->getIsolEdgSub(0, out);
    EXPECT_EQ(out.size(), 3u);
}

TEST(IsolatedTest, ClassesOverAllFacesOfA3DAdjacency)
{
    // Face 0: square 0-3 with edge 4 hanging free, edge 5 across and edge 6 apart; edge 4 bounds
    // face 1, edge 5 hangs free in face 2.
    TopoBuilder b;
    b.sdim = 3;
    b.edges = joined(ring(0, 4), {{0, 4}, {1, 3}, {5, 6}});
    b.numEnt = {7, 7, 3, 1};
    b.graphs[{2, 1}] = {{0, 0, 1}, {0, 1, 1}, {0, 2, 1}, {0, 3, 1}, {0, 4, 2}, {0, 5, 2},
                        {0, 6, 2}, {1, 4, 1}, {2, 5, 2}};
    // Unlike the call for one region, this one starts afresh, so entry 99 must be gone. An edge
    // becomes mixed when its faces disagree: edge 5 is attached in face 0, where it joins vertices
    // 1 and 3, but free in face 2.
    Types types{{99, IsolEdgFree}};
    b.build<vngeom::Dom3Adj>()->determineIsolEdgType(types);
    EXPECT_EQ(types, (Types{{4, IsolEdgMixed}, {5, IsolEdgMixed}, {6, IsolEdgFree}}));
}

TEST(IsolatedTest, IgnoringAnEdgeWithASecondSharedEdge)
{
    auto twoFaces = [](std::vector<std::pair<int, int>> edges, const TopoBuilder::Triples& faceEdges, int nVertices) {
        TopoBuilder b;
        b.sdim = 3;
        b.edges = std::move(edges);
        b.numEnt = {nVertices, static_cast<int>(b.edges.size()), 2, 1};
        b.graphs[{2, 1}] = faceEdges;
        return b.build<vngeom::Dom3Adj>();
    };
    // Edge 2 runs between two points of the merged boundary 1, 3, 4, 5.
    auto a = twoFaces({{0, 1}, {1, 2}, {2, 3}, {3, 0}, {1, 2}, {3, 0}},
                      {{0, 0, 1}, {0, 1, 1}, {0, 2, 1}, {0, 3, 1}, {1, 0, -1}, {1, 4, -1}, {1, 2, -1}, {1, 5, -1}}, 4);
    // Without edge 0 the two faces become one, with edge 2 on both of its sides. Its ends,
    // vertices 2 and 3, both lie on the remaining boundary, so it is held at each end.
    EXPECT_TRUE(a->checkIsolEdgAfterIgnoEdg(0));
    // Edge 2 hangs from the merged boundary 1, 3 into the corner left by edge 0.
    auto l = twoFaces({{0, 1}, {1, 2}, {2, 0}, {1, 2}}, {{0, 0, 1}, {0, 1, 1}, {0, 2, 1}, {1, 0, -1}, {1, 3, -1}, {1, 2, -1}},
                      3);
    // Once edge 0 is gone, no other edge meets edge 2 at vertex 0, so that end is free and the
    // answer is false.
    EXPECT_FALSE(l->checkIsolEdgAfterIgnoEdg(0));
    // Edge 3 lies inside face 0 and bounds face 1.
    auto m = twoFaces({{0, 1}, {1, 2}, {2, 0}, {2, 3}}, {{0, 0, 1}, {0, 1, 1}, {0, 2, 1}, {0, 3, 2}, {1, 0, -1}, {1, 3, 1}},
                      4);
    EXPECT_TRUE(m->checkIsolEdgAfterIgnoEdg(0));

    // Neither edge bounds two faces: edge 1 belongs to face 0 alone, and edge 3 bounds face 1 but
    // lies inside face 0. Such edges are refused by an assertion.
    for (int edge : {1, 3}) {
        const auto e = thrownBy([&] { m->checkIsolEdgAfterIgnoEdg(edge); });
        EXPECT_EQ(e.getMessage(0), "TOLVEX_assertion_failure");
        EXPECT_EQ(e.getFile(0), "dom3adj");
    }
}

// Face 0: square 0-3, vertex 4 inside it; vertex 5 and edge 4 (6-7) lie in domain 0 alone.
std::shared_ptr<vngeom::Dom3Adj> blockWithLooseEntities()
{
    TopoBuilder b;
    b.sdim = 3;
    b.edges = joined(ring(0, 4), {{6, 7}});
    b.numEnt = {8, 5, 1, 1};
    b.graphs[{2, 1}] = {{0, 0, 1}, {0, 1, 1}, {0, 2, 1}, {0, 3, 1}};
    b.graphs[{0, 2}] = {{0, 0, 1}, {1, 0, 1}, {2, 0, 1}, {3, 0, 1}, {4, 0, 2}};
    TopoBuilder::Triples domainVertices, domainEdges;
    // The domain lists take in the entities of face 0 as well, so vertex 5 and edge 4 stand out
    // only by having no face.
    for (int v = 0; v < 8; ++v) domainVertices.push_back({1, v, 1});
    for (int e = 0; e < 5; ++e) domainEdges.push_back({1, e, 1});
    b.graphs[{3, 0}] = domainVertices;
    b.graphs[{3, 1}] = domainEdges;
    return b.build<vngeom::Dom3Adj>();
}

TEST(IsolatedTest, IsolatedVerticesAndEdgesOfA3DAdjacency)
{
    auto adj = blockWithLooseEntities();
    // The table is grown to one row per vertex and the 9 already in row 0 is kept; face 0 is added
    // in row 4.
    std::vector<std::vector<int>> out{{9}};
    adj->getIsolVtxFac(out);
    EXPECT_EQ(out, (std::vector<std::vector<int>>{{9}, {}, {}, {}, {0}, {}, {}, {}}));
    const auto& cached = adj->getIsolVtxFac();
    EXPECT_EQ(cached, (std::vector<std::vector<int>>{{}, {}, {}, {}, {0}, {}, {}, {}}));
    // A second call must return the same object, not a table built again.
    EXPECT_EQ(&adj->getIsolVtxFac(), &cached);

    EXPECT_TRUE(adj->checkIsolVtxInDom3(1));
    EXPECT_TRUE(adj->checkIsolEdgInDom3(1));
    EXPECT_FALSE(adj->checkIsolVtxInDom3(0));
    EXPECT_FALSE(adj->checkIsolEdgInDom3(0));
    EXPECT_TRUE(adj->checkIsolVtxInEnt2(0));

    TopoBuilder empty;
    empty.sdim = 3;
    empty.numEnt = {0, 0, 0, 1};
    empty.graphs[{0, 2}] = {};
    empty.graphs[{2, 1}] = {};
    EXPECT_TRUE(empty.build<vngeom::Dom3Adj>()->getIsolVtxFac().empty());
}

TEST(IsolatedTest, CastsTestTheSpaceDimension)
{
    TopoBuilder b;
    b.numEnt = {0, 0, 0};
    std::shared_ptr<vngeom::DomAdj> planar = b.build<vngeom::Dom2Adj>();
    b.sdim = 1;
    b.numEnt = {0, 0};
    // This object has the class Dom2Adj but space dimension 1, and the cast below must refuse it:
    // the dimension decides, not the class.
    std::shared_ptr<vngeom::DomAdj> linear = b.build<vngeom::Dom2Adj>();
    b.sdim = 3;
    b.numEnt = {0, 0, 0, 0};
    std::shared_ptr<vngeom::DomAdj> solid = b.build<vngeom::Dom3Adj>();

    EXPECT_EQ(vngeom::dom2adj_cast(planar).get(), planar.get());
    // The pointer returned by the cast was a temporary, so the count is back to one; asDom3 below
    // is kept and raises its count to two.
    EXPECT_EQ(planar.use_count(), 1);
    const auto asDom3 = vngeom::dom3adj_cast(solid);
    EXPECT_EQ(asDom3.get(), solid.get());
    EXPECT_EQ(solid.use_count(), 2);
    EXPECT_EQ(&vngeom::dom3adj_cast(*solid), solid.get());

    const struct {
        std::function<void()> cast;
        const char* detail;
        const char* file;
    } failures[] = {
        {[&] { vngeom::dom2adj_cast(linear); }, "Dom2Adj object expected", "dom2adj"},
        {[&] { vngeom::dom2adj_cast(solid); }, "Dom2Adj object expected", "dom2adj"},
        {[&] { vngeom::dom2adj_cast(nullptr); }, "Dom2Adj object expected", "dom2adj"},
        {[&] { vngeom::dom3adj_cast(planar); }, "Dom3Adj object expected", "dom3adj"},
        {[&] { vngeom::dom3adj_cast(*planar); }, "Dom3Adj object expected", "dom3adj"},
        {[&] { vngeom::dom3adj_cast(std::shared_ptr<vngeom::DomAdj>()); }, "Dom3Adj object expected", "dom3adj"},
    };
    for (const auto& f : failures) {
        const auto e = thrownBy(f.cast);
        EXPECT_EQ(e.getMessage(0), "Internal_geometry_error");
        EXPECT_EQ(e.getDetail(0), f.detail);
        EXPECT_EQ(e.getFile(0), f.file);
    }
}

}  // namespace
