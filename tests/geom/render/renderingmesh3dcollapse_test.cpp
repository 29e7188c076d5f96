/*
 * Exercises updateMergVtxCollEdg, which renumbers a rendering mesh and mends its geometry after a
 * short edge collapses and its end vertices merge. One fixture holds the topology before the
 * collapse together with the maps to the new numbering, and builds both the mesh and the matching
 * adjacency from the same tables. The tests run the update on a copy that shares objects with the
 * old mesh, then use pointer comparisons to tell what was replaced from what is still shared.
 * Further tests cover a mesh marked as edges only and input whose parts contradict each other.
 */
#include "subopmeshtesting.h"

#include "tqgeom/mutableadjdata.h"

#include <cmath>
#include <functional>

namespace {

using vngeom::DirAlong;
using vngeom::RenderingMesh3D;
using Points3 = std::vector<std::array<float, 3>>;

// A pentagon, face 0, over 0 (0, 0), 1 (1, 0), 4 (1, 0.1), 2 (1, 1), 3 (0, 1) whose short edge 1
// (from 1 to 4) collapses, vertex 4 merging into 1; face 1 the square 1, 5 (2, 0), 6 (2, 1), 2
// beside it, also bounded by edges 1 and 2; face 2 the triangle 6, 7 (1.5, 2), 2 away from the
// collapse; face 3 the triangle 4, 8 (2, -1), 9 (0, -1), placed 5 above its own frame.
struct CollapseScene {
    Points3 at = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},  {1, 0.1f, 0},
                  {2, 0, 0}, {2, 1, 0}, {1.5, 2, 0}, {2, -1, 0}, {0, -1, 0}};
    // The position in this list is the old edge number, and the first vertex of a pair is the
    // edge's start. Edge 2 therefore runs from 4 to 2, and the paths in the faces follow the same
    // direction.
    std::vector<std::pair<int, int>> ends = {{0, 1}, {1, 4}, {4, 2}, {2, 3}, {3, 0}, {1, 5}, {5, 6},
                                             {6, 2}, {6, 7}, {7, 2}, {4, 8}, {8, 9}, {9, 4}};
    // Each face lists its points, its triangles as point indices, pairs of vertex and point index,
    // and pairs of edge and point path. In the square, vertex 4 is point 4 on the left side, so
    // edge 1 has path 0, 4 and edge 2 has path 4, 3.
    std::vector<FaceLayout> faces = {
        {{{0, 0, 0}, {1, 0, 0}, {1, 0.1f, 0}, {1, 1, 0}, {0, 1, 0}},
         {{0, 1, 2}, {0, 2, 3}, {0, 3, 4}},
         {{0, 0}, {1, 1}, {4, 2}, {2, 3}, {3, 4}},
         {{0, {0, 1}}, {1, {1, 2}}, {2, {2, 3}}, {3, {3, 4}}, {4, {4, 0}}}},
        {{{1, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}, {1, 0.1f, 0}},
         {{0, 1, 4}, {1, 2, 4}, {2, 3, 4}},
         {{1, 0}, {5, 1}, {6, 2}, {2, 3}, {4, 4}},
         {{5, {0, 1}}, {6, {1, 2}}, {7, {2, 3}}, {2, {4, 3}}, {1, {0, 4}}}},
        {{{2, 1, 0}, {1.5, 2, 0}, {1, 1, 0}}, {{0, 1, 2}}, {{6, 0}, {7, 1}, {2, 2}},
         {{8, {0, 1}}, {9, {1, 2}}, {7, {0, 2}}}},
        {{{1, 0.1f, -5}, {2, -1, -5}, {0, -1, -5}}, {{0, 1, 2}}, {{4, 0}, {8, 1}, {9, 2}},
         {{10, {0, 1}}, {11, {1, 2}}, {12, {2, 0}}}}};
    // One group per new vertex, holding the old vertices it comes from. Group 1 joins 1 and 4,
    // with the kept vertex first; from group 4 on, the old number is one higher than the group's.
    RenderingMesh3D::EntityChains groups = {{{0, DirAlong}}, {{1, DirAlong}, {4, DirAlong}}, {{2, DirAlong}},
                                            {{3, DirAlong}}, {{5, DirAlong}},  {{6, DirAlong}},
                                            {{7, DirAlong}}, {{8, DirAlong}},  {{9, DirAlong}}};
    std::vector<int> collapsed = {0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    // Indexed by old vertex: the new number, and a flag that is true just for vertex 4, which
    // merges away. This must agree with the groups, so old vertex 5 maps to 4 and group 4 holds 5.
    std::vector<std::pair<int, bool>> vertexMap = {{0, false}, {1, false}, {2, false}, {3, false}, {1, true},
                                                   {4, false}, {5, false}, {6, false}, {7, false}, {8, false}};
    // Indexed by old edge. The collapsed edge 1 has no successor and gets -1, and later edges move
    // down by one.
    std::vector<int> edgeMap = {0, -1, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    // New numbers of vertices, edges and faces: 10 and 13 each lose one, while the 4 faces remain.
    std::vector<int> counts = {9, 12, 4};

    // The adjacency of the topology before the collapse, lists in entity order.
    vngeom::MutableAdjData adjacency() const
    {
        vngeom::MutableAdjData adj;
        adj.numEnt = {10, 13, 4};
        adj.vertexEdges.resize(10);
        adj.vertexFaces.resize(10);
        adj.edgeVertices.resize(13);
        adj.edgeFaces.resize(13);
        // The sign tells which end of the edge a vertex is: 1 for the start, -1 for the end. Edge
        // 1 is thus entered with 1 at vertex 1 and with -1 at vertex 4.
        for (int e = 0; e < 13; ++e) {
            const auto [a, b] = ends[e];
            adj.edgeVertices[e].push_back({a, 1});
            adj.edgeVertices[e].push_back({b, -1});
            adj.vertexEdges[a].push_back({e, 1});
            adj.vertexEdges[b].push_back({e, -1});
        }
        for (int f = 0; f < 4; ++f) {
            for (const auto& [v, point] : faces[f].vertices) adj.vertexFaces[v].push_back({f, 1});
            for (const auto& [e, path] : faces[f].edges) adj.edgeFaces[e].push_back({f, 1});
        }
        return adj;
    }

    RenderingMesh3D mesh(bool edgesOnly) const
    {
        RenderingMesh3D m(edgesOnly);
        for (const auto& [a, b] : ends) m.edges.push_back(polylineOf({at[a], at[b]}));
        for (const FaceLayout& layout : faces) m.faces.push_back(faceOf(layout));
        // The points of face 3 are stored at z = -5, so this shift brings them to z = 0, where the
        // edge polylines lie.
        m.faces[3]->transform.addTranslation(vnvec::DVec3(0, 0, 5));
        return m;
    }

    void run(RenderingMesh3D& m, const vngeom::MutableAdjData& adj) const
    {
        m.updateMergVtxCollEdg(counts, groups, collapsed, vertexMap, edgeMap, adj);
    }
};

// Gives the coordinates as stored in the face mesh, without the face's transform, which is why
// face 3 is compared at z = -5.
std::array<float, 3> positionOf(const vngeom::RenderingMesh3DFac& m, int i)
{
    const auto& p = m.vertices[static_cast<std::size_t>(i)];
    return {p.x, p.y, p.z};
}

// Every boundary vertex sits at the position given for its new vertex.
void expectVerticesAt(const vngeom::EmbeddedFaceRenderingMesh& face, const std::map<int, std::array<float, 3>>& at,
                      const std::string& what)
{
    // The two lists are read in parallel below, so a difference in length has to end the helper
    // first.
    ASSERT_EQ(face.vertices.size(), face.mesh->vertexAtVertex.size()) << what;
    for (std::size_t j = 0; j < face.vertices.size(); ++j)
        EXPECT_EQ(positionOf(*face.mesh, face.mesh->vertexAtVertex[j]), at.at(face.vertices[j])) << what << " " << j;
}

// Triangles of three distinct points of the mesh, turning as the face (counter-clockwise seen
// from +z when ccw) and covering area.
void expectValidTriangles(const vngeom::RenderingMesh3DFac& m, bool ccw, double area, const std::string& what)
{
    double sum = 0;
    for (std::size_t t = 0; t < m.corners[0].size(); ++t) {
        const int a = m.corners[0][t], b = m.corners[1][t], c = m.corners[2][t];
        // A triangle that kept both merged corners would name one point twice, so repeated indices
        // are ruled out before the area is computed.
        ASSERT_TRUE(a != b && b != c && c != a) << what << " triangle " << t;
        for (int k : {a, b, c}) ASSERT_TRUE(k >= 0 && k < static_cast<int>(m.vertices.size())) << what;
        const auto pa = positionOf(m, a), pb = positionOf(m, b), pc = positionOf(m, c);
        // Half the z component of the cross product, positive for a counter-clockwise triangle.
        // For a clockwise face the sign is flipped, so a correctly turned triangle comes out
        // positive either way.
        const double signedArea =
            0.5 * ((pb[0] - pa[0]) * (pc[1] - pa[1]) - (pb[1] - pa[1]) * (pc[0] - pa[0])) * (ccw ? 1 : -1);
        EXPECT_GT(signedArea, 0) << what << " triangle " << t;
        sum += signedArea;
    }
    // As each triangle has to count positively, a gap or an overlap would show up in the sum. The
    // pentagon, for example, becomes a unit square of two triangles that must add up to 1.
    EXPECT_NEAR(sum, area, 1e-6) << what;
}

TEST(RenderingMesh3DSubOpCollapse, MovesEdgeEndsAndRetriangulatesTheFacesAtTheCollapse)
{
    const CollapseScene scene;
    const RenderingMesh3D old = scene.mesh(false);
    // Taken before the update, to show at the end that working on the sharing copy left the old
    // mesh as it was.
    const std::string before = contentOf(old);
    RenderingMesh3D mesh = sharedCopy(old);
    scene.run(mesh, scene.adjacency());

    ASSERT_EQ(mesh.edges.size(), 12u);
    // New numbers of the old edges 2, 10 and 12, the surviving ones that ended at vertex 4. That
    // end moves from (1, 0.1) to (1, 0).
    const std::map<int, Points3> moved = {{1, {{1, 0, 0}, {1, 1, 0}}}, {9, {{1, 0, 0}, {2, -1, 0}}},
                                          {11, {{0, -1, 0}, {1, 0, 0}}}};
    for (int n = 0; n < 12; ++n) {
        // Inverse of edgeMap: new edge 0 was 0, and new edge 1 was 2, because old edge 1 is gone.
        const int old_e = n == 0 ? 0 : n + 1;
        if (moved.contains(n)) {
            // A moved edge needs an object of its own, since changing the shared polyline would
            // alter the old mesh too.
            EXPECT_NE(mesh.edges[n], old.edges[old_e]) << n;
            EXPECT_EQ(pointsOf(*mesh.edges[n]), moved.at(n)) << n;
        } else {
            EXPECT_EQ(mesh.edges[n], old.edges[old_e]) << n;
        }
    }

    ASSERT_EQ(mesh.faces.size(), 4u);
    const std::map<int, std::array<float, 3>> at = {{0, {0, 0, 0}}, {1, {1, 0, 0}}, {2, {1, 1, 0}}, {3, {0, 1, 0}},
                                                    {4, {2, 0, 0}}, {5, {2, 1, 0}}, {6, {1.5, 2, 0}}};
    const vngeom::EmbeddedFaceRenderingMesh& pentagon = *mesh.faces[0];
    EXPECT_TRUE(pentagon.ownCopy && pentagon.mesh->ownCopy);
    EXPECT_EQ(pentagon.vertices, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(pentagon.edges, (vngeom::EmbeddedFaceRenderingMesh::EdgeList{
                                  {0, DirAlong}, {1, DirAlong}, {2, DirAlong}, {3, DirAlong}}));
    EXPECT_EQ(pentagon.mesh->corners[0].size(), 2u);
    EXPECT_EQ(pentagon.mesh->vertices.size(), 4u);
    expectVerticesAt(pentagon, at, "pentagon");
    expectValidTriangles(*pentagon.mesh, true, 1, "pentagon");
    for (const auto& path : pentagon.mesh->edgePaths) EXPECT_EQ(path.size(), 2u);

    const vngeom::EmbeddedFaceRenderingMesh& square = *mesh.faces[1];
    // Old vertices 1, 5, 6, 2 under their new numbers. Vertex 4 leaves no second entry for 1, and
    // the collapsed edge drops out of the edge list.
    EXPECT_EQ(square.vertices, (std::vector<int>{1, 4, 5, 2}));
    EXPECT_EQ(square.edges, (vngeom::EmbeddedFaceRenderingMesh::EdgeList{
                                {4, DirAlong}, {5, DirAlong}, {6, DirAlong}, {1, DirAlong}}));
    EXPECT_EQ(square.mesh->corners[0].size(), 2u);
    expectVerticesAt(square, at, "square");
    expectValidTriangles(*square.mesh, true, 1, "square");

    const vngeom::EmbeddedFaceRenderingMesh& away = *mesh.faces[2];
    // The face object is replaced because its vertex and edge numbers change, but its points and
    // triangles do not, so the inner mesh stays shared.
    EXPECT_NE(mesh.faces[2], old.faces[2]);
    EXPECT_EQ(away.mesh, old.faces[2]->mesh);
    EXPECT_EQ(away.vertices, (std::vector<int>{5, 6, 2}));
    EXPECT_EQ(away.edges,
              (vngeom::EmbeddedFaceRenderingMesh::EdgeList{{7, DirAlong}, {8, DirAlong}, {6, DirAlong}}));

    // The kept vertex is not on face 3: it gets a new point at the kept position in its frame.
    const vngeom::EmbeddedFaceRenderingMesh& below = *mesh.faces[3];
    EXPECT_EQ(below.vertices, (std::vector<int>{1, 7, 8}));
    EXPECT_EQ(below.transform.getMatrix()(2, 3), 5.0);
    // The kept vertex lies at (1, 0, 0) in the model, which is (1, 0, -5) in this face's frame
    // once the shift of 5 is taken off.
    expectVerticesAt(below, {{1, {1, 0, -5}}, {7, {2, -1, -5}}, {8, {0, -1, -5}}}, "below");
    EXPECT_EQ(below.mesh->vertices.size(), 3u);
    EXPECT_EQ(below.mesh->corners[0].size(), 1u);
    // The corners 1, 7, 8 run clockwise seen from +z, hence false. The triangle has base 2 and
    // height 1, giving area 1.
    expectValidTriangles(*below.mesh, false, 1, "below");

    mesh.resetOwnCopyFlags();
    EXPECT_EQ(contentOf(old), before);
}

TEST(RenderingMesh3DSubOpCollapse, EdgesOnlyChangesOnlyTheEdgeSlots)
{
    const CollapseScene scene;
    const RenderingMesh3D old = scene.mesh(true);
    RenderingMesh3D mesh = sharedCopy(old);
    scene.run(mesh, scene.adjacency());
    // The scene fills in faces even for an edges-only mesh, so equal pointers here show that the
    // update left them alone.
    EXPECT_EQ(mesh.faces, old.faces);
    ASSERT_EQ(mesh.edges.size(), 12u);
    EXPECT_EQ(pointsOf(*mesh.edges[1]), (Points3{{1, 0, 0}, {1, 1, 0}}));
}

TEST(RenderingMesh3DSubOpCollapse, BrokenDataIsRefused)
{
    struct Case {
        const char* what;
        std::function<void(RenderingMesh3D&, vngeom::MutableAdjData&)> change;
    };
    // Some cases damage the mesh, others make the adjacency contradict it. Vertex 4 lists faces 0,
    // 1 and 3, so dropping the last entry hides face 3, which still uses that vertex. Face 2 is
    // entered at edge 1 although its vertices are 6, 7 and 2.
    const std::vector<Case> cases = {
        {"kept vertex's first edge without polyline", [](RenderingMesh3D& m, auto&) { m.edges[0] = nullptr; }},
        {"surviving edge without polyline", [](RenderingMesh3D& m, auto&) { m.edges[3] = nullptr; }},
        {"untouched face with a merged-away vertex",
         [](auto&, vngeom::MutableAdjData& adj) { adj.vertexFaces[4].pop_back(); }},
        {"collapsed edge at a face without the merged vertex",
         [](auto&, vngeom::MutableAdjData& adj) { adj.edgeFaces[1].push_back({2, 1}); }},
        {"untouched face with a collapsed edge",
         [](RenderingMesh3D& m, vngeom::MutableAdjData&) {
             // The path is added along with the edge so that the two lists stay the same length
             // and the collapsed edge is the only thing wrong.
             m.faces[2]->edges.push_back({1, DirAlong});
             m.faces[2]->mesh->edgePaths.push_back({0, 2});
         }},
        {"corner outside the face mesh", [](RenderingMesh3D& m, auto&) { m.faces[0]->mesh->corners[2][0] = 9; }}};
    // The changes reach into the objects the mesh points to, so each case builds its own mesh and
    // adjacency, and no damage carries over to the next.
    for (const Case& c : cases) {
        const CollapseScene scene;
        RenderingMesh3D mesh = scene.mesh(false);
        vngeom::MutableAdjData adj = scene.adjacency();
        c.change(mesh, adj);
        expectSubOpAssertion(thrownBy([&] { scene.run(mesh, adj); }), c.what);
    }
}

}  // namespace
