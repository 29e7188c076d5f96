/*
 * Checks the topology queries of the geometry base class on a fake object whose tables are filled
 * in by hand. The tests cover tables with and without the numbers of finite voids, entity counts,
 * sparse adjacency matrices and the number of connected components. Output arguments often start
 * with unrelated content, to show that a call replaces it.
 */
#include "fakegeom.h"

#include "../assoc/assoctesting.h"
#include "../topology/topobuilder.h"
#include "thrown.h"
#include "tqutil/prop.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace {

// The values are listed column by column and must number rows * cols: table(2, 3, {1, 0, -1, 1, 2,
// -2}) has the columns (1, 0), (-1, 1) and (2, -2).
Array<int, 2> table(int rows, int cols, const std::vector<int>& columnMajor)
{
    Array<int, 2> t(rows, cols);
    for (int c = 0; c < cols; ++c)
        for (int r = 0; r < rows; ++r)
            t(r, c) = columnMajor[c * rows + r];
    return t;
}

std::vector<int> values(const Array<int, 2>& t) { return std::vector<int>(t.data(), t.data() + t.numel()); }

TEST(GeomTopology, PlainTablesWithoutFiniteVoids)
{
    FakeGeom g;
    g.sdim = 2;
    g.upDown = table(2, 3, {1, 0, -1, 1, 2, -2});
    Array<int, 2> upDown;
    g.getUpDown(upDown, true);
    EXPECT_EQ(values(upDown), (std::vector<int>{1, 0, -1, 1, 2, -2}));
    // Without finite voids the negative numbers become 0, here -1 and -2; the others stay.
    g.getUpDown(upDown, false);
    EXPECT_EQ(values(upDown), (std::vector<int>{1, 0, 0, 1, 2, 0}));

    using Entries = std::vector<std::pair<bool, int>>;
    g.vtxIsolDom = {{true, -1}, {false, -2}, {true, 2}, {false, 0}};
    Entries isolDom;
    g.getVtxIsolDom(isolDom, true);
    EXPECT_EQ(isolDom, g.vtxIsolDom);
    // An entry changes only if its flag is true and its number negative: {true, -1} becomes {true,
    // 0}, while {false, -2} stays.
    g.getVtxIsolDom(isolDom, false);
    EXPECT_EQ(isolDom, (Entries{{true, 0}, {false, -2}, {true, 2}, {false, 0}}));

    // Three stale entries, which a table without columns must clear.
    std::vector<vngeom::StartEnd> ends(3);
    g.edgVtx = Array<int, 2>(2, 0);
    g.getEdgVtxVec(ends);
    EXPECT_TRUE(ends.empty());
    g.edgVtx = table(2, 4, {0, 1, 1, 2, 2, 3, 3, 0});
    g.getEdgVtxVec(ends);
    EXPECT_EQ(ends, (std::vector<vngeom::StartEnd>{{0, 1}, {1, 2}, {2, 3}, {3, 0}}));
}

TEST(GeomTopology, EntityCounts)
{
    FakeGeom g;
    g.numEnt = {8, 12, 6, 1};
    for (const auto& count : {&Geom::getNEnt, &Geom::getNEntMesh, &Geom::getNEntPhysics}) {
        // Seven entries of -1 go in and four counts must come out, so the call has to resize the
        // vector and not just fill it.
        std::vector<int> n(7, -1);
        (g.*count)(n);
        EXPECT_EQ(n, g.numEnt);
    }
    FakeGeom point;
    point.sdim = 0;
    point.numEnt = {1};
    std::vector<int> n;
    point.getNEnt(n);
    EXPECT_EQ(n, std::vector<int>{1});
}

TEST(GeomTopology, SparseAdjacencyThroughTheOutputSet)
{
    FakeGeom g;
    g.sdim = 2;
    g.numEnt = {10, 10, 3};
    // Domain k is row k + 1 after the outside row 0.
    g.graphs[{2, 1}] = {{3, 9, -1}, {1, 0, 1}, {0, 0, -1}, {2, 4, 2}};
    g.graphs[{1, 0}] = {{0, 1, 1}};
    vnbase::Prop out;
    // An earlier value of another type under the same name must be replaced by the matrices.
    out.setString("adj", "earlier");
    g.adjSparse({{2, 1}, {1, 0}}, out);
    const auto matrices = out.get<std::shared_ptr<std::vector<Sparse>>>("adj");
    ASSERT_EQ(matrices->size(), 2u);
    // Three domains and the outside make 4 rows, against 10 edges as columns. The edge to vertex
    // matrix below has no such extra row. The triplets were given unsorted and come out in order.
    EXPECT_EQ(show((*matrices)[0]), "4x10 (0,0)=-1 (1,0)=1 (2,4)=2 (3,9)=-1");
    EXPECT_EQ(show((*matrices)[1]), "10x10 (0,1)=1");

    g.adjSparse({{}, {}}, out);
    EXPECT_TRUE(out.get<std::shared_ptr<std::vector<Sparse>>>("adj")->empty());

    vnbase::Prop untouched;
    // The lists pair up as (2, 1), (1, 0) and (0, 2). The fake has no graph for the last pair and
    // throws, and out must not hold the two matrices that could be built.
    EXPECT_EQ(thrownBy([&] { g.adjSparse({{2, 1, 0}, {1, 0, 2}}, untouched); }).getFile(0), "fakegeom");
    EXPECT_FALSE(untouched.got("adj"));
}

TEST(GeomTopology, ConnectedComponentsOfTheAdjacency)
{
    using Edges = std::vector<std::pair<int, int>>;
    using Sides = std::vector<std::vector<std::pair<int, int>>>;
    const struct {
        const char* label;
        int vertices;
        Edges edges;
        Sides sides;
        int components;
    } cases[] = {
        {"two disjoint rectangles", 8, joined(ring(0, 4), ring(4, 4)),
         [] {
             // Edges 0 to 3 bound domain 1 and edges 4 to 7 domain 2, with the outside 0 on the
             // other side. Both domains touch the outside, yet they count as two components, so
             // contact through region 0 does not connect. In the next case edge 1 has domains 1
             // and 2 on its sides and joins them.
             Sides s(4, {{1, 1}, {0, -1}});
             s.insert(s.end(), 4, {{2, 1}, {0, -1}});
             return s;
         }(),
         2},
        {"two rectangles sharing an edge", 6, {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {1, 4}, {4, 5}, {5, 2}},
         {{{1, 1}, {0, -1}}, {{1, 1}, {2, 1}}, {{1, 1}, {0, -1}}, {{1, 1}, {0, -1}}, {{2, 1}, {0, -1}},
          {{2, 1}, {0, -1}}, {{2, 1}, {0, -1}}},
         1},
    };
    for (const auto& c : cases) {
        TopoBuilder b;
        b.edges = c.edges;
        b.numEnt = {c.vertices, static_cast<int>(c.edges.size()), 2};
        b.setRegions(c.sides);
        FakeGeom g;
        g.sdim = 2;
        g.domAdj = b.build<vngeom::Dom2Adj>();
        EXPECT_EQ(g.getNumConComp(), c.components) << c.label;
    }
}

}  // namespace
