/*
 * Replays virtual topology sub-operations on small hand-written adjacency records and compares the
 * lists that come out. A record of a triangle or a cut square is built from edge ends and face
 * sides, an operation is made from its new counts, maps and index lists, and updateRenderingMesh
 * then rewrites the record in place together with a mesh that has one slot per edge and face.
 * Because of that, each replay starts from a new record. Operations that don't fit the record have
 * to throw, which is checked by message key and source name.
 */
#include "tqgeom/geomvirtualsubop.h"

#include "subopmeshtesting.h"
#include "thrown.h"
#include "tqgeom/domadj.h"
#include "tqgeom/mutableadjdata.h"
#include "tqgeom/renderingmesh3d.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using vngeom::DirAgainst;
using vngeom::DirAlong;
using SubOpLists = vngeom::GeomVirtualSubOp::IndexList;
using PlainLists = std::vector<std::vector<std::pair<int, int>>>;
using Ends = std::vector<std::array<int, 2>>;

// The record of vertices 0 .. nVtx - 1, the edges (start, end) and the faces per edge with
// their sides; a vertex takes the faces of its edges.
vngeom::MutableAdjData recordOf(int nVtx, int nFac, const Ends& edges, const PlainLists& edgeFaces)
{
    // The arguments edges and edgeFaces are read in parallel by edge number, so both need the same
    // length, and edge ends have to lie below nVtx.
    vngeom::MutableAdjData adj;
    // The counts are ordered vertices, edges, faces, the order in which the tests read numEnt.
    adj.numEnt = {nVtx, static_cast<int>(edges.size()), nFac};
    adj.vertexEdges.resize(static_cast<std::size_t>(nVtx));
    adj.vertexFaces.resize(static_cast<std::size_t>(nVtx));
    adj.edgeVertices.resize(edges.size());
    adj.edgeFaces.resize(edges.size());
    for (std::size_t e = 0; e < edges.size(); ++e) {
        const int ix = static_cast<int>(e);
        // An edge lists its start with 1 and its end with -1, and the lists of the two vertices
        // mirror this: edge 0 from 0 to 1 gives {0, 1} to vertex 0 and {0, -1} to vertex 1.
        adj.edgeVertices[e].push_back({edges[e][0], 1});
        adj.edgeVertices[e].push_back({edges[e][1], -1});
        adj.vertexEdges[static_cast<std::size_t>(edges[e][0])].push_back({ix, 1});
        adj.vertexEdges[static_cast<std::size_t>(edges[e][1])].push_back({ix, -1});
        for (const std::pair<int, int>& faceSide : edgeFaces[e]) {
            const int face = faceSide.first;
            adj.edgeFaces[e].push_back(faceSide);
            for (int v : edges[e]) {
                auto& faces = adj.vertexFaces[static_cast<std::size_t>(v)];
                // A vertex meets the same face through several edges but lists it once, with sign
                // 1 whatever the side of the edge. Vertex 0 of the cut square meets face 0 through
                // edges 0 and 4 and still holds one entry for it.
                if (std::none_of(faces.begin(), faces.end(), [face](const auto& p) { return p.first == face; }))
                    faces.push_back({face, 1});
            }
        }
    }
    // Sorting makes the face order at a vertex independent of the order in which its edges were
    // given.
    for (auto& faces : adj.vertexFaces)
        std::sort(faces.begin(), faces.end());
    return adj;
}

PlainLists plain(const vngeom::MutableAdjData::Lists& lists)
{
    // The record's own list type becomes plain vectors that can be compared with literals. The
    // order is kept, so the tests also fix the order of the entries.
    PlainLists out;
    for (const auto& list : lists)
        out.emplace_back(list.begin(), list.end());
    return out;
}

// A rendering mesh whose slots, one per edge and face of the record, are all empty.
vngeom::RenderingMesh3D emptySlotsFor(const vngeom::MutableAdjData& adj)
{
    // The slots have to match the record before the operation runs, so the sizes come from the
    // record's old counts.
    vngeom::RenderingMesh3D mesh(false);
    mesh.edges.resize(static_cast<std::size_t>(adj.numEnt[1]));
    mesh.faces.resize(static_cast<std::size_t>(adj.numEnt[2]));
    return mesh;
}

// For tests that look at the record alone: the mesh is local and dropped, while adj is left in its
// new state.
void replay(vngeom::GeomVirtualSubOp& op, vngeom::MutableAdjData& adj)
{
    vngeom::RenderingMesh3D mesh = emptySlotsFor(adj);
    op.updateRenderingMesh(mesh, adj);
}

// The same with a straight polyline for every edge of the record, its vertices at points.
void replayWithPolylines(vngeom::GeomVirtualSubOp& op, vngeom::MutableAdjData& adj,
                         const std::vector<std::array<float, 3>>& points)
{
    // Here points is indexed by old vertex number, so it needs an entry for each vertex that ends
    // an edge.
    vngeom::RenderingMesh3D mesh = emptySlotsFor(adj);
    for (std::size_t e = 0; e < mesh.edges.size(); ++e) {
        // The entries are the start and then the end, as recordOf wrote them, so each polyline
        // runs in the direction of its edge.
        const auto& ends = adj.edgeVertices[e];
        mesh.edges[e] = polylineOf({points[static_cast<std::size_t>(ends[0].first)],
                                    points[static_cast<std::size_t>(ends[1].first)]});
    }
    op.updateRenderingMesh(mesh, adj);
    // The operation has updated numEnt by now, so this demands that the mesh's edge slots followed
    // the record to the new count.
    EXPECT_EQ(mesh.edges.size(), static_cast<std::size_t>(adj.numEnt[1]));
}

// The positions of vertices 0 to 3 of the cut square, in that order; the diagonal from 0 to 2 then
// runs from (0, 0, 0) to (1, 1, 0).
const std::vector<std::array<float, 3>> squareCorners{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};

void expectRefused(const std::function<void()>& f, const std::string& key, const std::string& label)
{
    // Besides the key, the source name recorded in the exception is compared, so an error raised
    // by some other module doesn't pass as the expected refusal.
    const vnbase::Exception e = thrownBy(f);
    EXPECT_EQ(e.getMessage(0), key) << label;
    EXPECT_EQ(e.getFile(0), "geomvirtualsubop") << label;
}

// A triangle 0 -> 1 -> 2 -> 0 with face 0 on the +1 side of its edges and face 1 on the other;
// with secondReversed the edge 1 runs from 2 to 1 and sees the faces the other way round.
vngeom::MutableAdjData triangle(bool secondReversed)
{
    // Turning edge 1 round swaps its ends and the sign of both its face sides, so the two records
    // describe the same triangle.
    if (secondReversed)
        return recordOf(3, 2, {{0, 1}, {2, 1}, {2, 0}}, {{{0, 1}, {1, -1}}, {{0, -1}, {1, 1}}, {{0, 1}, {1, -1}}});
    return recordOf(3, 2, {{0, 1}, {1, 2}, {2, 0}}, {{{0, 1}, {1, -1}}, {{0, 1}, {1, -1}}, {{0, 1}, {1, -1}}});
}

TEST(GeomVirtualSubOp, CompositeEdgeJoinsTwoEdgesOfATriangle)
{
    for (bool reversed : {false, true}) {
        vngeom::MutableAdjData adj = triangle(reversed);
        // The first three numbers are the new vertex, edge and face counts. In the vertex map -1
        // removes old vertex 1, and old vertex 2 becomes 1. New edge 0 chains old edges 0 and 1,
        // the second one taken against its direction when it is stored reversed; new edge 1 is old
        // edge 2.
        vngeom::IgnoVtxCompEdg op({2, 2, 2, 1}, {0, -1, 1},
                                  SubOpLists{{{0, DirAlong}, {1, reversed ? DirAgainst : DirAlong}}, {{2, DirAlong}}});
        // The mesh is held here instead of calling replay, so that its edge slots can be seen to
        // shrink from 3 to 2.
        vngeom::RenderingMesh3D mesh = emptySlotsFor(adj);
        op.updateRenderingMesh(mesh, adj);
        EXPECT_EQ(adj.numEnt, (std::array<int, 3>{2, 2, 2})) << reversed;
        // The chain 0 to 1 to 2 leaves edge 0 running from vertex 0 to new vertex 1, and old edge
        // 2 closes the triangle from 1 to 0. The outcome must not depend on how edge 1 was stored.
        EXPECT_EQ(plain(adj.edgeVertices), (PlainLists{{{0, 1}, {1, -1}}, {{1, 1}, {0, -1}}})) << reversed;
        EXPECT_EQ(plain(adj.vertexEdges), (PlainLists{{{0, 1}, {1, -1}}, {{0, -1}, {1, 1}}})) << reversed;
        EXPECT_EQ(plain(adj.vertexFaces), (PlainLists{{{0, 1}, {1, 1}}, {{0, 1}, {1, 1}}})) << reversed;
        // In the reversed record edge 1 sees face 0 at -1, and taking it against its direction
        // turns this to 1. It then agrees with edge 0, so the joined edge has one entry per face.
        EXPECT_EQ(plain(adj.edgeFaces), (PlainLists{{{0, 1}, {1, -1}}, {{0, 1}, {1, -1}}})) << reversed;
        EXPECT_EQ(mesh.edges.size(), 2u);
    }

    // The same face on the joined edge from both sides.
    vngeom::MutableAdjData adj = recordOf(3, 1, {{0, 1}, {2, 1}, {2, 0}}, {{{0, 1}}, {{0, 1}}, {{0, 1}}});
    // Edge 0 has the face at side 1. Edge 1 also has it at 1 but is taken against its direction,
    // which turns this to -1, so the parts contradict each other and the join has to be refused.
    vngeom::IgnoVtxCompEdg op({2, 2, 1, 1}, {0, -1, 1}, SubOpLists{{{0, DirAlong}, {1, DirAgainst}}, {{2, DirAlong}}});
    expectRefused([&] { replay(op, adj); }, "TOLVEX_assertion_failure", "a face on both sides");
}

// A square 0 1 2 3 cut by the diagonal edge 4 from 0 to 2 into face 0 (edges 0, 1) and face 1
// (edges 2, 3), both on the +1 side of the boundary; face 1 sees the diagonal from diagonalSide.
vngeom::MutableAdjData cutSquare(int diagonalSide)
{
    // Face 0 goes 0, 1, 2 and back against the diagonal, hence its side -1 there. Face 1 goes 0,
    // 2, 3 and so sees the diagonal from side 1; with -1 instead, both faces lie on the same side.
    return recordOf(4, 2, {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {0, 2}},
                    {{{0, 1}}, {{0, 1}}, {{1, 1}}, {{1, 1}}, {{0, -1}, {1, diagonalSide}}});
}

TEST(GeomVirtualSubOp, CompositeFaceJoinsTheFacesAcrossAnEdge)
{
    vngeom::MutableAdjData adj = cutSquare(1);
    // The edge map drops the diagonal with -1 and keeps edges 0 to 3, and the one face list joins
    // old faces 0 and 1 into new face 0.
    vngeom::IgnoEdgCompFac ignored({4, 4, 1, 1}, {0, 1, 2, 3, -1}, SubOpLists{{{0, DirAlong}, {1, DirAlong}}});
    replay(ignored, adj);
    EXPECT_EQ(adj.numEnt, (std::array<int, 3>{4, 4, 1}));
    // Vertices 0 and 2 lose their entry for the diagonal; the other entries keep their order and
    // sign.
    EXPECT_EQ(plain(adj.vertexEdges), (PlainLists{{{0, 1}, {3, -1}}, {{0, -1}, {1, 1}}, {{1, -1}, {2, 1}}, {{2, -1}, {3, 1}}}));
    // Vertices 0 and 2 touched both old faces. After the join these are the same face, which has
    // to appear once.
    EXPECT_EQ(plain(adj.vertexFaces), PlainLists(4, {{0, 1}}));
    EXPECT_EQ(plain(adj.edgeFaces), PlainLists(4, {{0, 1}}));
    EXPECT_EQ(plain(adj.edgeVertices), (PlainLists{{{0, 1}, {1, -1}}, {{1, 1}, {2, -1}}, {{2, 1}, {3, -1}}, {{3, 1}, {0, -1}}}));

    vngeom::MutableAdjData kept = cutSquare(1);
    // The same join, but edge 4 stays in the edge map, so the diagonal ends up inside the new
    // face.
    vngeom::IgnoEdgCompFac keeping({4, 5, 1, 1}, {0, 1, 2, 3, 4}, SubOpLists{{{0, DirAlong}, {1, DirAlong}}});
    replay(keeping, kept);
    // The two entries with sides -1 and 1 now name the same face and merge into one entry with
    // side 2, the mark for a face on both sides.
    EXPECT_EQ(plain(kept.edgeFaces)[4], (std::vector<std::pair<int, int>>{{0, 2}})) << "the same face on both sides";

    // Both faces lie at side -1 of the diagonal, so the joined face would be there twice from one
    // side, and side 2 can't express that.
    vngeom::MutableAdjData oneSide = cutSquare(-1);
    expectRefused([&] { replay(keeping, oneSide); }, "TOLVEX_assertion_failure", "one face twice from one side");

    // Face 1 also holds the slit edge 5 from vertex 2 to vertex 4 on both its sides; joined
    // reversed, its other edges turn to side -1 and the slit keeps side 2.
    vngeom::MutableAdjData slit = recordOf(5, 2, {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {0, 2}, {2, 4}},
                                           {{{0, 1}}, {{0, 1}}, {{1, 1}}, {{1, 1}}, {{0, -1}, {1, 1}}, {{1, 2}}});
    // The diagonal leaves, so the slit moves from edge 5 to edge 4 and becomes the last list of
    // the result. Edges 2 and 3 belong to the face joined in reverse.
    vngeom::IgnoEdgCompFac reversed({5, 5, 1, 1}, {0, 1, 2, 3, -1, 4}, SubOpLists{{{0, DirAlong}, {1, DirAgainst}}});
    replay(reversed, slit);
    EXPECT_EQ(plain(slit.edgeFaces), (PlainLists{{{0, 1}}, {{0, 1}}, {{0, -1}}, {{0, -1}}, {{0, 2}}}));
}

TEST(GeomVirtualSubOp, IgnoredFaceLeavesEveryList)
{
    vngeom::MutableAdjData adj = cutSquare(1);
    // The face map removes old face 0 and renumbers old face 1 to 0; the vertex and edge counts
    // stay as they were.
    vngeom::IgnoFacCompDom op({4, 5, 1, 1}, {-1, 0}, SubOpLists{{{0, DirAlong}, {1, DirAlong}}});
    replay(op, adj);
    EXPECT_EQ(adj.numEnt, (std::array<int, 3>{4, 5, 1}));
    // Edges 0 and 1 bordered the removed face alone and keep empty lists. The diagonal loses the
    // entry at -1 and keeps that of old face 1, now numbered 0.
    EXPECT_EQ(plain(adj.edgeFaces), (PlainLists{{}, {}, {{0, 1}}, {{0, 1}}, {{0, 1}}}));
    // Vertex 1 touched no other face, so its list is empty but still present.
    EXPECT_EQ(plain(adj.vertexFaces), (PlainLists{{{0, 1}}, {}, {{0, 1}}, {{0, 1}}}));

    vngeom::MutableAdjData miscounted = cutSquare(1);
    // This operation keeps the vertices, so a count of 3 against the record's 4 shows that it
    // belongs to another topology.
    vngeom::IgnoFacCompDom wrong({3, 5, 1, 1}, {-1, 0}, {});
    expectRefused([&] { replay(wrong, miscounted); }, "TOLVEX_assertion_failure", "a wrong vertex count");
}

TEST(GeomVirtualSubOp, EdgeCollapseMergesItsVertices)
{
    vngeom::MutableAdjData adj = cutSquare(1);
    // Vertices 0 and 1 merge into new vertex 0, while 2 and 3 become 1 and 2. The last list flags
    // old edge 0 as collapsed; it shares the first edge list with old edge 1, which survives as
    // new edge 0.
    vngeom::MergVtxCollEdg op({3, 4, 2, 1}, SubOpLists{{{0, DirAlong}, {1, DirAlong}}, {{2, DirAlong}}, {{3, DirAlong}}},
                              SubOpLists{{{0, DirAlong}, {1, DirAlong}}, {{2, DirAlong}}, {{3, DirAlong}}, {{4, DirAlong}}},
                              {1, 0, 0, 0, 0});
    replayWithPolylines(op, adj, squareCorners);
    EXPECT_EQ(adj.numEnt, (std::array<int, 3>{3, 4, 2}));
    // Old vertex 0 held edges 0, 3 and 4, which without the collapsed edge become {2, -1} and {3,
    // 1}. Old vertex 1 then adds its remaining edge 1 as {0, 1}, so the lists are appended in the
    // order of the group.
    EXPECT_EQ(plain(adj.vertexEdges), (PlainLists{{{2, -1}, {3, 1}, {0, 1}}, {{0, -1}, {1, 1}, {3, -1}}, {{1, -1}, {2, 1}}}))
        << "the kept vertex joins both lists without the collapsed edge";
    // Old edge 1 started at old vertex 1 and now starts at the merged vertex 0; old edge 3 ends
    // there as well.
    EXPECT_EQ(plain(adj.edgeVertices), (PlainLists{{{0, 1}, {1, -1}}, {{1, 1}, {2, -1}}, {{2, 1}, {0, -1}}, {{0, 1}, {1, -1}}}));
    EXPECT_EQ(plain(adj.vertexFaces), (PlainLists{{{0, 1}, {1, 1}}, {{0, 1}, {1, 1}}, {{1, 1}}}));
    EXPECT_EQ(plain(adj.edgeFaces)[3], (std::vector<std::pair<int, int>>{{0, -1}, {1, 1}}));

    // The cases differ from the accepted operation in the first edge list alone: one leaves it
    // without a surviving edge, the other takes the surviving edge backwards.
    const struct {
        const char* label;
        SubOpLists edgLists;
    } refused[] = {
        {"a new edge of collapsed edges only", {{{0, DirAlong}}, {{2, DirAlong}}, {{3, DirAlong}}, {{4, DirAlong}}}},
        {"a reversed kept edge", {{{1, DirAgainst}}, {{2, DirAlong}}, {{3, DirAlong}}, {{4, DirAlong}}}},
    };
    for (const auto& c : refused) {
        vngeom::MutableAdjData record = cutSquare(1);
        vngeom::MergVtxCollEdg bad({3, 4, 2, 1}, SubOpLists{{{0, DirAlong}, {1, DirAlong}}, {{2, DirAlong}}, {{3, DirAlong}}},
                                   c.edgLists, {1, 0, 0, 0, 0});
        expectRefused([&] { replayWithPolylines(bad, record, squareCorners); }, "TOLVEX_assertion_failure", c.label);
    }
}

TEST(GeomVirtualSubOp, FaceCollapseReplaysOnlySingleEdges)
{
    // Each new edge is one old edge in its own direction, so no edges are merged and the replay is
    // possible.
    const SubOpLists single{{{0, DirAlong}}, {{1, DirAlong}}, {{2, DirAlong}}, {{3, DirAlong}}, {{4, DirAlong}}};
    vngeom::MutableAdjData adj = cutSquare(1);
    vngeom::MergEdgCollFac op({4, 5, 1, 1}, single, {1, 0});
    replay(op, adj);
    EXPECT_EQ(adj.numEnt, (std::array<int, 3>{4, 5, 1}));
    // Face 0 is flagged as collapsed and leaves the lists, with the same result as ignoring it:
    // edges 0 and 1 are empty and old face 1 is numbered 0.
    EXPECT_EQ(plain(adj.edgeFaces), (PlainLists{{}, {}, {{0, 1}}, {{0, 1}}, {{0, 1}}}));

    vngeom::MutableAdjData record = cutSquare(1);
    // The first list joins old edges 0 and 4 into one, which is more than the replay can do.
    vngeom::MergEdgCollFac merging({4, 4, 1, 1}, SubOpLists{{{0, DirAlong}, {4, DirAlong}}, {{1, DirAlong}}, {{2, DirAlong}}, {{3, DirAlong}}},
                                   {1, 0});
    // This refusal has a key and a detail text of its own, so the exception is examined here and
    // not through expectRefused.
    const vnbase::Exception e = thrownBy([&] { replay(merging, record); });
    EXPECT_EQ(e.getMessage(0), "Internal_geometry_error");
    EXPECT_EQ(e.getDetail(0), "merging edges not implemented yet in incremental update of rendering mesh");
}

// Sub-operations of another topology name entities outside the record.
TEST(GeomVirtualSubOp, OldEntitiesOutsideTheRecordAreRefused)
{
    // The last group names old vertex 7, while the cut square has the vertices 0 to 3.
    const SubOpLists groups{{{0, DirAlong}}, {{1, DirAlong}}, {{2, DirAlong}}, {{3, DirAlong}}, {{7, DirAlong}}};
    const SubOpLists edges{{{0, DirAlong}}, {{1, DirAlong}}, {{2, DirAlong}}, {{3, DirAlong}}, {{4, DirAlong}}};
    // The operations are held through their base class so that one loop can replay all kinds. The
    // entries are to be read against the cut square's 4 vertices, 5 edges and 2 faces: each has a
    // map or flag list of the wrong length, or an index beyond these counts.
    const struct {
        const char* label;
        std::shared_ptr<vngeom::GeomVirtualSubOp> op;
    } cases[] = {
        {"a vertex map longer than the vertices",
         std::make_shared<vngeom::IgnoVtxCompEdg>(std::vector<int>{5, 5, 2, 1}, std::vector<int>{0, 1, 2, 3, 4}, edges)},
        {"a composite edge of an edge outside",
         std::make_shared<vngeom::IgnoVtxCompEdg>(std::vector<int>{4, 1, 2, 1}, std::vector<int>{0, 1, 2, 3},
                                                  SubOpLists{{{9, DirAlong}}})},
        {"an edge map shorter than the edges",
         std::make_shared<vngeom::IgnoEdgCompFac>(std::vector<int>{4, 5, 1, 1}, std::vector<int>{0, 1, 2},
                                                  SubOpLists{{{0, DirAlong}, {1, DirAlong}}})},
        {"a composite face of a face outside",
         std::make_shared<vngeom::IgnoEdgCompFac>(std::vector<int>{4, 5, 1, 1}, std::vector<int>{0, 1, 2, 3, 4},
                                                  SubOpLists{{{0, DirAlong}, {5, DirAlong}}})},
        {"a face map shorter than the faces",
         std::make_shared<vngeom::IgnoFacCompDom>(std::vector<int>{4, 5, 1, 1}, std::vector<int>{0}, SubOpLists{})},
        {"a merged vertex outside", std::make_shared<vngeom::MergVtxCollEdg>(std::vector<int>{5, 5, 2, 1}, groups, edges,
                                                                             std::vector<int>{0, 0, 0, 0, 0})},
        {"collapse flags shorter than the edges",
         std::make_shared<vngeom::MergVtxCollEdg>(std::vector<int>{4, 5, 2, 1}, SubOpLists{}, edges, std::vector<int>{0})},
        {"collapse flags shorter than the faces",
         std::make_shared<vngeom::MergEdgCollFac>(std::vector<int>{4, 5, 1, 1}, edges, std::vector<int>{0})},
    };
    for (const auto& c : cases) {
        vngeom::MutableAdjData adj = cutSquare(1);
        // All of these have to end in the same assertion, raised before a wrong index or length
        // can be used on the record's lists.
        expectRefused([&] { replay(*c.op, adj); }, "TOLVEX_assertion_failure", c.label);
    }
}

}  // namespace
