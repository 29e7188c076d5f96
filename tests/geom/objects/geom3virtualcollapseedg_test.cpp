#include "tqgeom/geom3virtual.h"

#include "tqgeom/assochistory.h"
#include "tqgeom/geom3real.h"
#include "tqgeom/geom3virtualrendercache.h"
#include "geom3virtualtesting.h"
#include "tqgeom/geomassoc.h"
#include "tqgeom/initializegeom.h"
#include "tqgeom/geomvirtualsubop.h"
#include "tqarray/sparse.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <typeinfo>
#include <utility>
#include <vector>

namespace {

using geom3virtualtesting::DVec3;
using geom3virtualtesting::lineEdge;
using geom3virtualtesting::PartTables;
using geom3virtualtesting::planeFace;
using geom3virtualtesting::virtualOver;
using G3ceInts = std::vector<int>;
using G3cePairs = std::vector<std::pair<int, int>>;

// The unit block with its corner vertex 6 cut off by the small triangle face 6: vertex 6 becomes
// A = (1, 0.9, 1) on top edge 5, vertex 8 is B = (0.9, 1, 1) on top edge 6 and vertex 9 is
// C = (1, 1, 0.9) on vertical edge 10; the triangle's edges are 12 (A to B), 13 (B to C) and
// 14 (C to A).
PartTables g3ceChamferedBlock()
{
    PartTables t = tqtolvexgeom::blockTables(DVec3(0, 0, 0), DVec3(1, 1, 1));
    t.vertices[6].coord = DVec3(1, 0.9, 1);
    t.vertices.push_back({{0.9, 1, 1}});
    t.vertices.push_back({{1, 1, 0.9}});
    t.edges[5] = lineEdge(t, 5, 6);
    t.edges[6] = lineEdge(t, 8, 7);
    t.edges[10] = lineEdge(t, 2, 9);
    t.edges.push_back(lineEdge(t, 6, 8));
    t.edges.push_back(lineEdge(t, 8, 9));
    t.edges.push_back(lineEdge(t, 9, 6));
    t.faces[1].edges = {{4, 1}, {5, 1}, {12, 1}, {6, 1}, {7, 1}};
    t.faces[3].edges = {{1, 1}, {10, 1}, {14, 1}, {5, -1}, {9, -1}};
    t.faces[4].edges = {{2, 1}, {11, 1}, {6, -1}, {13, 1}, {10, -1}};
    const DVec3 a(1, 0.9, 1), b(0.9, 1, 1), c(1, 1, 0.9);
    t.faces.push_back(planeFace(a, c - a, b - a, {{12, -1}, {14, -1}, {13, -1}}));
    return t;
}

// The block [0, 3] x [0, 1] x [0, 1] with its bottom front edge in three: edge 0 from vertex 0
// to 8 = (1, 0, 0), edge 12 from 8 to 9 = (2, 0, 0), edge 13 from 9 to vertex 1.
PartTables g3ceSplitEdgeBlock()
{
    PartTables t = tqtolvexgeom::blockTables(DVec3(0, 0, 0), DVec3(3, 1, 1));
    t.vertices.push_back({{1, 0, 0}});
    t.vertices.push_back({{2, 0, 0}});
    t.edges[0] = lineEdge(t, 0, 8);
    t.edges.push_back(lineEdge(t, 8, 9));
    t.edges.push_back(lineEdge(t, 9, 1));
    t.faces[0].edges.insert(t.faces[0].edges.begin() + 1, {{12, -1}, {13, -1}});
    t.faces[2].edges.insert(t.faces[2].edges.begin() + 1, {{12, 1}, {13, 1}});
    return t;
}

std::shared_ptr<Geom3Virtual> g3cePresented(const PartTables& tables, bool withCache)
{
    const auto v = virtualOver(tables);
    if (withCache)
        v->setRenderCache(std::make_shared<vngeom::Geom3VirtualRenderCache>(
            dynamic_cast<const Geom3Real&>(v->geomRealConstRef().geomReal())));
    v->setIdentityAssocHistory(false);
    v->useFullMeshGeometry(true);
    return v;
}

G3ceInts g3ceFlags(int n, const G3ceInts& set)
{
    G3ceInts flags(static_cast<std::size_t>(n), 0);
    for (int k : set)
        flags[static_cast<std::size_t>(k)] = 1;
    return flags;
}

std::shared_ptr<vngeom::GeomAssoc> g3ceCollapse(Geom3Virtual& v, const G3ceInts& edges, G3ceInts& merged)
{
    return v.collapseEdg(-1, -1, g3ceFlags(v.getNumEdg(), edges), *v.getDomAdj(), *v.getDomAdjMeshGeom(), merged);
}

// The histories are attributes, whose kind the geometry's initialisation registers.
class Geom3VirtualCollapseEdges : public ::testing::Test {
protected:
    static void SetUpTestSuite() { vngeom::initializeGeom(); }
};

// (column, signed row) of maps[d][d], sorted.
G3cePairs g3ceEntries(const vngeom::GeomAssoc& assoc, int d)
{
    G3cePairs entries;
    assoc.maps[static_cast<std::size_t>(d)][static_cast<std::size_t>(d)].getSignedEntries(entries);
    std::sort(entries.begin(), entries.end());
    return entries;
}

TEST_F(Geom3VirtualCollapseEdges, NoFlaggedEdgeChangesNothing)
{
    const auto v = g3cePresented(g3ceChamferedBlock(), true);
    const auto history = v->getAssocHistory();
    G3ceInts merged;
    EXPECT_EQ(g3ceCollapse(*v, {}, merged), nullptr);
    EXPECT_TRUE(merged.empty());
    EXPECT_EQ(v->getNumVtx(), 10);
    EXPECT_EQ(v->getAssocHistory(), history);
    EXPECT_TRUE(v->getRenderCache()->subOps.empty());
}

TEST_F(Geom3VirtualCollapseEdges, ChainOfThreeEdgesMergesFourVertices)
{
    const auto v = g3cePresented(g3ceSplitEdgeBlock(), false);
    G3ceInts merged;
    const auto assoc = g3ceCollapse(*v, {0, 12, 13}, merged);
    ASSERT_TRUE(assoc);
    EXPECT_EQ(v->getNumVtx(), 7);
    EXPECT_EQ(v->getNumEdg(), 11);
    EXPECT_EQ(v->getNumFac(), 6);
    ASSERT_EQ(merged.size(), 1u);
    // Vertices 0, 1, 8 and 9 all map onto the merged vertex, through its kept member.
    const Sparse& vertices = assoc->maps[0][0];
    EXPECT_EQ(vertices.getM(), 7u);
    EXPECT_EQ(vertices.getN(), 10u);
    EXPECT_EQ(vertices.getNnz(), 7u);
    EXPECT_EQ(v->getAssocHistory()->getParentMap(0)->maps[1][1].getN(), 14u);
}

// Collapsing the triangle's three edges makes it vanish: two records; one edge only merges two
// vertices: one record.
TEST_F(Geom3VirtualCollapseEdges, RenderCacheGetsTheMergeAndTheVanishedFace)
{
    struct Case {
        G3ceInts edges;
        std::vector<const std::type_info*> records;
        int faces;
    };
    const std::vector<Case> cases = {
        {{12, 13, 14}, {&typeid(vngeom::MergVtxCollEdg), &typeid(vngeom::MergEdgCollFac)}, 6},
        {{12}, {&typeid(vngeom::MergVtxCollEdg)}, 7},
    };
    for (const Case& c : cases) {
        const auto v = g3cePresented(g3ceChamferedBlock(), true);
        G3ceInts merged;
        ASSERT_TRUE(g3ceCollapse(*v, c.edges, merged));
        EXPECT_EQ(merged.size(), 1u);
        EXPECT_EQ(v->getNumFac(), c.faces);
        const auto& subOps = v->getRenderCache()->subOps;
        ASSERT_EQ(subOps.size(), c.records.size());
        for (std::size_t k = 0; k < subOps.size(); ++k) {
            const vngeom::GeomVirtualSubOp& recorded = *subOps[k];
            EXPECT_EQ(typeid(recorded), *c.records[k]);
        }
        // The merge is recorded with the face and domain counts before the change.
        const auto merge = std::dynamic_pointer_cast<vngeom::MergVtxCollEdg>(subOps[0]);
        EXPECT_EQ(merge->nEntMesh, (G3ceInts{v->getNumVtx(), v->getNumEdg(), 7, 1}));
    }
    const auto plain = g3cePresented(g3ceChamferedBlock(), false);
    G3ceInts merged;
    EXPECT_TRUE(g3ceCollapse(*plain, {12, 13, 14}, merged));
    EXPECT_EQ(plain->getRenderCache(), nullptr);
}

// A composite face, then the collapse: the history maps from the entities before both steps.
TEST_F(Geom3VirtualCollapseEdges, HistoryComposesAfterTheEarlierStep)
{
    const auto v = g3cePresented(g3ceChamferedBlock(), false);
    G3ceInts vertices(10, 0), edges = g3ceFlags(15, {4}), edgeMap;
    v->compositeEnt2D(g3ceFlags(7, {1, 2}), false, *v->getDomAdj(), vertices, edges, edgeMap, false);
    ASSERT_EQ(v->getNumFac(), 6);
    G3ceInts merged;
    const auto step = g3ceCollapse(*v, {11, 12, 13}, merged);
    ASSERT_TRUE(step);
    EXPECT_EQ(v->getNumFac(), 5);

    const auto history = v->getAssocHistory();
    ASSERT_EQ(history->getNParents(), 1);
    const vngeom::GeomAssoc& total = *history->getParentMap(0);
    EXPECT_EQ(total.maps[2][2].getN(), 7u);
    EXPECT_EQ(total.maps[2][2].getM(), 5u);
    EXPECT_EQ(total.maps[1][1].getN(), 15u);
    // Top and front face join into one, the triangle has no image.
    const G3cePairs faces = g3ceEntries(total, 2);
    const auto rowOf = [&faces](int column) {
        for (const auto& [c, r] : faces)
            if (c == column)
                return r;
        return -100;
    };
    EXPECT_EQ(rowOf(1), rowOf(2));
    EXPECT_EQ(rowOf(6), -100);
    EXPECT_EQ(faces.size(), 6u);
    EXPECT_EQ(step->maps[2][2].getN(), 6u);
}

}  // namespace
