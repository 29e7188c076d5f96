/*
 * Checks four in-place updates of a RenderingMesh3D that follow the ignoring or merging of
 * vertices, edges and faces. Two small scenes lay out faces and edges by hand and supply the maps
 * and chains between old and new entities. A typical test builds a mesh, takes a sharedCopy whose
 * slots point at the same objects, updates the copy and compares the two: equal pointers show what
 * is still shared, different ones what had to be copied. Comparing contentOf before and after
 * shows that the original was not written to through the shared pointers. Maps, chains or layouts
 * that contradict each other must raise an assertion.
 */
#include "subopmeshtesting.h"

#include <algorithm>
#include <functional>
#include <set>

namespace {

using vngeom::DirAgainst;
using vngeom::DirAlong;
using vngeom::RenderingMesh3D;
using Chains = RenderingMesh3D::EntityChains;

// A 2 x 1 rectangle, face 0, with boundary vertices 0 (0, 0), 1 (1, 0), 2 (2, 0), 5 (2, 1),
// 4 (1, 1), 3 (0, 1), edge 1 running from 2 to 1; and the triangle 5, 6 (1.5, 2), 4, face 1.
struct StripScene {
    // Indexed by vertex number. The upper row is 3, 4, 5 from left to right, so the numbers do not
    // go round the rectangle.
    std::vector<std::array<float, 3>> at = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 1, 0},
                                            {1, 1, 0}, {2, 1, 0}, {1.5, 2, 0}};
    // Start and end vertex of each edge. Edge 3, from 5 to 4, bounds both faces.
    std::vector<std::pair<int, int>> ends = {{0, 1}, {2, 1}, {2, 5}, {5, 4}, {4, 3}, {3, 0}, {5, 6}, {6, 4}};
    // Points, triangles, pairs of vertex and mesh vertex, then pairs of edge and path. Paths are
    // given in mesh vertices, which do go round the rectangle: vertex 5 sits at mesh vertex 3, and
    // edge 1, running from vertex 2 to vertex 1, has the path 2, 1.
    FaceLayout rectangle = {{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}, {0, 1, 0}},
                          {{0, 1, 4}, {0, 4, 5}, {1, 2, 3}, {1, 3, 4}},
                          {{0, 0}, {1, 1}, {2, 2}, {5, 3}, {4, 4}, {3, 5}},
                          {{0, {0, 1}}, {1, {2, 1}}, {2, {2, 3}}, {3, {3, 4}}, {4, {4, 5}}, {5, {5, 0}}}};
    // Mesh vertices 0, 1, 2 stand for vertices 5, 6, 4, so the shared edge 3 has the path 0, 2
    // here and 3, 4 in the rectangle.
    FaceLayout triangle = {{{2, 1, 0}, {1.5, 2, 0}, {1, 1, 0}},
                         {{0, 1, 2}},
                         {{5, 0}, {6, 1}, {4, 2}},
                         {{6, {0, 1}}, {7, {1, 2}}, {3, {0, 2}}}};
    // Vertex 1 ignored: edges 0 and 1 (reversed) become edge 0, the others move down by one.
    Chains newEdges = {{{0, DirAlong}, {1, DirAgainst}}, {{2, DirAlong}}, {{3, DirAlong}}, {{4, DirAlong}},
                       {{5, DirAlong}}, {{6, DirAlong}}, {{7, DirAlong}}};

    // Gives each old entity a changed flag and its new index, by dimension. Vertex 1 maps to -1
    // because it disappears, and edges 0 and 1 both map to new edge 0; besides these three only
    // the rectangle is flagged as changed.
    RenderingMesh3D::SubOpEntityMap entityMap() const
    {
        RenderingMesh3D::SubOpEntityMap map;
        for (int v : {0, -1, 1, 2, 3, 4, 5}) map[0].push_back({v < 0, {}}), map[0].back().newIndices.push_back(v);
        for (int e : {0, 0, 1, 2, 3, 4, 5, 6}) map[1].push_back({e == 0, {}}), map[1].back().newIndices.push_back(e);
        for (bool changed : {true, false}) map[2].push_back({changed, {}}), map[2].back().newIndices.push_back(0);
        return map;
    }

    RenderingMesh3D mesh(bool edgesOnly) const
    {
        RenderingMesh3D m(edgesOnly);
        // Edge 1 is stored from (2, 0, 0) to (1, 0, 0), so it has to be read backwards when it
        // follows edge 0 in the composite edge.
        for (const auto& [a, b] : ends) m.edges.push_back(polylineOf({at[a], at[b]}));
        m.faces = {faceOf(rectangle), faceOf(triangle)};
        return m;
    }
};

// Two unit squares side by side: face 0 over vertices 0 (0, 0), 1 (1, 0), 4 (1, 1), 3 (0, 1), face 1
// over 1, 2 (2, 0), 5 (2, 1), 4; the shared edge 5 from 1 to 4 has a middle point (1, 0.5).
struct SquaresScene {
    // The path of edge 5 goes from vertex 1 to vertex 4 in both faces: 1, 2, 3 here and 0, 4, 3 on
    // the right. Entries at the same position are therefore the same point; the middle is mesh
    // vertex 2 here and 4 there.
    FaceLayout left = {{{0, 0, 0}, {1, 0, 0}, {1, 0.5, 0}, {1, 1, 0}, {0, 1, 0}},
                     {{0, 1, 2}, {0, 2, 3}, {0, 3, 4}},
                     {{0, 0}, {1, 1}, {4, 3}, {3, 4}},
                     {{0, {0, 1}}, {5, {1, 2, 3}}, {2, {4, 3}}, {4, {0, 4}}}};
    FaceLayout right = {{{1, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}, {1, 0.5, 0}},
                      {{0, 1, 4}, {1, 2, 4}, {2, 3, 4}},
                      {{1, 0}, {2, 1}, {5, 2}, {4, 3}},
                      {{1, {0, 1}}, {6, {1, 2}}, {3, {3, 2}}, {5, {0, 4, 3}}}};
    // Edge 5 ignored.
    std::vector<int> edgeMap = {0, 1, 2, 3, 4, -1, 5};
    std::vector<int> counts = {6, 6, 1};

    RenderingMesh3D mesh() const
    {
        RenderingMesh3D m(false);
        // Each polyline is one point whose z is the edge number, enough to tell the edges apart
        // after renumbering.
        for (int e = 0; e < 7; ++e) m.edges.push_back(polylineOf({{0, 0, static_cast<float>(e)}}));
        m.faces = {faceOf(left), faceOf(right)};
        return m;
    }
};

// Half the cross product of two sides, positive for a triangle that runs counterclockwise in the
// xy plane. For (0, 0), (1, 0), (1, 0.5) it is 0.5 * (1 * 0.5 - 0 * 1) = 0.25, and -0.25 with two
// corners exchanged.
double signedAreaXY(const vngeom::RenderingMesh3DFac& m, std::size_t t)
{
    const auto& a = m.vertices[m.corners[0][t]];
    const auto& b = m.vertices[m.corners[1][t]];
    const auto& c = m.vertices[m.corners[2][t]];
    return 0.5 * ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x));
}

// Counts instead of searching, so that a point left twice in a joined mesh shows up as 2. The
// exact comparison suits coordinates such as 0.5 and 1, which a float holds exactly.
int pointsAt(const vngeom::RenderingMesh3DFac& m, float x, float y)
{
    int n = 0;
    for (const auto& p : m.vertices) n += p.x == x && p.y == y;
    return n;
}

// Both updates only move face pointers here: entry f of the map is the new slot of old face f, and
// -1 drops the face.
TEST(RenderingMesh3DSubOpFaces, RenumbersFaceSlotsDroppingUnmappedOnes)
{
    const SquaresScene scene;
    const RenderingMesh3D old = scene.mesh();
    const std::string before = contentOf(old);
    RenderingMesh3D mesh = sharedCopy(old);
    // The counts ask for 3 faces. Old face 0 goes to slot 2 and old face 1 is dropped, so slots 0
    // and 1 have no source and are null.
    mesh.updateIgnoFacCompDom({6, 7, 3, 1}, {2, -1});
    ASSERT_EQ(mesh.faces.size(), 3u);
    EXPECT_EQ(mesh.faces[2], old.faces[0]);
    EXPECT_EQ(mesh.faces[0], nullptr);
    EXPECT_EQ(mesh.faces[1], nullptr);
    EXPECT_EQ(mesh.edges, old.edges);

    RenderingMesh3D merged = sharedCopy(old);
    // Chains of a single edge merge nothing, so this call is accepted and moves old face 1 to slot
    // 0.
    merged.updateMergEdgCollFac({6, 7, 1}, {{{0, DirAlong}}, {{1, DirAlong}}}, {-1, 0});
    ASSERT_EQ(merged.faces.size(), 1u);
    EXPECT_EQ(merged.faces[0], old.faces[1]);
    EXPECT_EQ(merged.edges, old.edges);
    EXPECT_EQ(contentOf(old), before);

    // In turn: new index 1 where there is only one face, a map shorter than the two old faces,
    // counts without an entry for faces, and a negative face count.
    const std::vector<std::pair<std::vector<int>, std::vector<int>>> bad = {
        {{6, 7, 1}, {1, 0}}, {{6, 7, 2}, {0}}, {{6, 7}, {0, 1}}, {{6, 7, -1}, {0, 1}}};
    for (const auto& c : bad) {
        RenderingMesh3D copy = sharedCopy(old);
        expectSubOpAssertion(thrownBy([&] { copy.updateIgnoFacCompDom(c.first, c.second); }), "bad face map");
    }
}

// The second chain joins edges 1 and 2, which this update does not support. It has to throw before
// it touches a slot, so faces and edges are compared by pointer afterwards.
TEST(RenderingMesh3DSubOpFaces, MergingTwoEdgesIsRefusedWithNothingChanged)
{
    const SquaresScene scene;
    const RenderingMesh3D old = scene.mesh();
    RenderingMesh3D mesh = sharedCopy(old);
    const vnbase::Exception e = thrownBy(
        [&] { mesh.updateMergEdgCollFac({6, 6, 1}, {{{0, DirAlong}}, {{1, DirAlong}, {2, DirAgainst}}}, {0, -1}); });
    EXPECT_TRUE(e.is("Internal_geometry_error")) << e.toString();
    // The entry at index 0 is read next, so there must be at least one.
    ASSERT_GT(e.getDepth(), 0);
    EXPECT_EQ(e.getDetail(0), "merging edges not implemented yet in incremental update of rendering mesh");
    EXPECT_EQ(e.getFile(0), "renderingmesh3d_virtualsubop");
    EXPECT_EQ(mesh.faces, old.faces);
    EXPECT_EQ(mesh.edges, old.edges);
}

TEST(RenderingMesh3DSubOpCompositeEdges, JoinsPolylinesAndPathsAndRenumbersTheOtherFace)
{
    const StripScene scene;
    const RenderingMesh3D old = scene.mesh(false);
    const std::string before = contentOf(old);
    RenderingMesh3D mesh = sharedCopy(old);
    mesh.updateIgnoVtxCompEdg(scene.entityMap(), scene.newEdges);

    ASSERT_EQ(mesh.edges.size(), 7u);
    ASSERT_NE(mesh.edges[0], nullptr);
    // Edge 0 gives (0, 0, 0), (1, 0, 0) and edge 1 read backwards gives (1, 0, 0), (2, 0, 0). The
    // joint is kept once, which leaves three points.
    EXPECT_EQ(pointsOf(*mesh.edges[0]), (std::vector<std::array<float, 3>>{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}));
    // The other polylines do not change, so the slots hold the very same objects, one place
    // further down.
    for (int e = 1; e < 7; ++e) EXPECT_EQ(mesh.edges[e], old.edges[e + 1]) << e;

    const auto& rectangle = *mesh.faces[0];
    EXPECT_TRUE(rectangle.ownCopy && rectangle.mesh->ownCopy);
    EXPECT_NE(rectangle.mesh, old.faces[0]->mesh);
    // The old order 0, 1, 2, 5, 4, 3 without vertex 1 is 0, 2, 5, 4, 3, which the vertex map turns
    // into 0, 1, 4, 3, 2. The entry for mesh vertex 1 leaves vertexAtVertex along with it, so the
    // two lists stay parallel.
    EXPECT_EQ(rectangle.vertices, (std::vector<int>{0, 1, 4, 3, 2}));
    EXPECT_EQ(rectangle.mesh->vertexAtVertex, (std::vector<int>{0, 2, 3, 4, 5}));
    EXPECT_EQ(rectangle.edges, (vngeom::EmbeddedFaceRenderingMesh::EdgeList{
                                   {0, DirAlong}, {1, DirAlong}, {2, DirAlong}, {3, DirAlong}, {4, DirAlong}}));
    // The path 0, 1 and the reversed path 1, 2 join to 0, 1, 2. Mesh vertex 1 thus turns from a
    // boundary vertex into an inner point of a path.
    EXPECT_EQ(rectangle.mesh->edgePaths, (std::vector<std::vector<int>>{{0, 1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 0}}));
    // The ignored vertex's point stays in the triangles.
    EXPECT_EQ(rectangle.mesh->vertices.size(), 6u);
    EXPECT_EQ(rectangle.mesh->corners, old.faces[0]->mesh->corners);

    const auto& triangle = *mesh.faces[1];
    // Vertex and edge numbers live in the embedding, so the triangle needs a new one. Its mesh
    // refers only to its own vertices and can stay shared.
    EXPECT_NE(mesh.faces[1], old.faces[1]);
    EXPECT_TRUE(triangle.ownCopy);
    EXPECT_EQ(triangle.mesh, old.faces[1]->mesh);
    EXPECT_EQ(triangle.vertices, (std::vector<int>{4, 5, 3}));
    EXPECT_EQ(triangle.edges,
              (vngeom::EmbeddedFaceRenderingMesh::EdgeList{{5, DirAlong}, {6, DirAlong}, {2, DirAlong}}));

    // Called before old is compared, so the comparison covers this call as well as the update.
    mesh.resetOwnCopyFlags();
    EXPECT_EQ(contentOf(old), before);
}

TEST(RenderingMesh3DSubOpCompositeEdges, EdgesOnlyAndMissingPolylines)
{
    const StripScene scene;
    const RenderingMesh3D old = scene.mesh(true);
    RenderingMesh3D mesh = sharedCopy(old);
    mesh.updateIgnoVtxCompEdg(scene.entityMap(), scene.newEdges);
    // The scene fills the face slots even for an edges-only mesh; the update joins the polylines
    // and leaves those faces alone.
    EXPECT_EQ(mesh.faces, old.faces);
    ASSERT_NE(mesh.edges[0], nullptr);
    EXPECT_EQ(mesh.edges[0]->points.size(), 3u);

    RenderingMesh3D holed = scene.mesh(false);
    // With one part missing the composite polyline cannot be joined, so new edge 0 is null. Old
    // edge 2, now edge 1, is not affected.
    holed.edges[1] = nullptr;
    holed.updateIgnoVtxCompEdg(scene.entityMap(), scene.newEdges);
    EXPECT_EQ(holed.edges[0], nullptr);
    EXPECT_NE(holed.edges[1], nullptr);
}

TEST(RenderingMesh3DSubOpCompositeEdges, BrokenDataIsRefused)
{
    struct Case {
        const char* what;
        std::function<void(StripScene&, RenderingMesh3D::SubOpEntityMap&)> change;
    };
    const std::vector<Case> cases = {
        {"one-edge new edge reversed", [](StripScene& s, auto&) { s.newEdges[1][0].second = DirAgainst; }},
        {"unchanged face loses a vertex", [](StripScene&, auto& map) { map[2][0].changed = false; }},
        {"composite edge missing from the face",
         [](StripScene& s, auto&) {
             // The rectangle keeps edge 0 but loses edge 1, so it holds only half of new edge 0.
             s.rectangle.edges.erase(s.rectangle.edges.begin() + 1);
         }},
        {"unchanged face with a composed edge", [](StripScene&, auto& map) { map[1][3].changed = true; }},
        {"unchanged face edge dropped", [](StripScene&, auto& map) { map[1][6].newIndices.back() = -1; }},
        {"renumbered edge of a changed face composed", [](StripScene& s, auto&) {
             // New edge 1 now consists of old edges 2 and 7, while the map still marks edge 2 as
             // unchanged.
             s.newEdges[1].push_back({7, DirAlong});
         }}};
    for (const Case& c : cases) {
        StripScene scene;
        // The map is taken before the change and the mesh built after it, so a case can alter the
        // map directly or alter the layout and have that reach the mesh.
        RenderingMesh3D::SubOpEntityMap map = scene.entityMap();
        c.change(scene, map);
        RenderingMesh3D mesh = scene.mesh(false);
        expectSubOpAssertion(thrownBy([&] { mesh.updateIgnoVtxCompEdg(map, scene.newEdges); }), c.what);
    }
}

// Joins the squares with the right one as it is, mirrored or turned over. The joined face carries
// neither mirror nor reversed orientation, so what the right face had must be worked into the
// order of its triangles and its normals.
TEST(RenderingMesh3DSubOpCompositeFaces, JoinsTwoFacesAcrossTheIgnoredEdge)
{
    struct Case {
        const char* what;
        bool mirrored;
        int orientation;
        // How many triangles of the result have negative signed area; 3 is the right square's
        // share of the six.
        int reversedTriangles;
        float rightNormal;
    };
    const std::vector<Case> cases = {{"direct", false, 1, 0, 1}, {"mirrored", true, 1, 3, -1},
                                     {"turned over", false, -1, 3, -1}};
    for (const Case& c : cases) {
        const SquaresScene scene;
        const RenderingMesh3D old = scene.mesh();
        // A mirror in the plane z = 0 leaves the points of the flat square in place and reverses
        // only its normal and sense. old is const, but the faces its slots point to are not.
        if (c.mirrored) old.faces[1]->transform.addMirror(vnvec::DVec3(0, 0, 1));
        old.faces[1]->orientation = c.orientation;
        // Taken after the right face has been changed, so it describes the input of the update.
        const std::string before = contentOf(old);
        RenderingMesh3D mesh = sharedCopy(old);
        mesh.updateIgnoEdgCompFac(scene.counts, scene.edgeMap, {{{0, DirAlong}, {1, DirAlong}}});

        ASSERT_EQ(mesh.edges.size(), 6u) << c.what;
        EXPECT_EQ(mesh.edges[5], old.edges[6]) << c.what;
        ASSERT_EQ(mesh.faces.size(), 1u) << c.what;
        const auto& face = *mesh.faces[0];
        const auto& m = *face.mesh;
        EXPECT_TRUE(face.ownCopy && m.ownCopy) << c.what;
        EXPECT_EQ(face.orientation, 1) << c.what;
        EXPECT_EQ(face.transform.getDet(), 1.0) << c.what;
        ASSERT_EQ(m.corners[0].size(), 6u) << c.what;
        // 5 + 5 vertices less 3, because the three points of the shared path are kept once.
        EXPECT_EQ(m.vertices.size(), 7u) << c.what;
        EXPECT_EQ(pointsAt(m, 1, 0.5), 1) << c.what;
        int reversed = 0;
        for (std::size_t t = 0; t < 6; ++t) reversed += signedAreaXY(m, t) < 0;
        EXPECT_EQ(reversed, c.reversedTriangles) << c.what;
        // Points at x = 1 come from both squares, whose normals differ in two of the cases, so
        // only the far side at x = 2 is checked.
        for (const auto& p : m.vertices) {
            if (p.x == 2) {
                EXPECT_EQ(p.nz, c.rightNormal) << c.what;
            }
        }

        // Compared as sets, since the order of the vertices is left open. The loop below then
        // checks through vertexAtVertex that each one sits at its own position.
        EXPECT_EQ(std::set<int>(face.vertices.begin(), face.vertices.end()), (std::set<int>{0, 1, 2, 3, 4, 5}));
        ASSERT_EQ(face.vertices.size(), m.vertexAtVertex.size()) << c.what;
        const std::vector<std::array<float, 2>> vertexAt = {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}};
        for (std::size_t j = 0; j < face.vertices.size(); ++j) {
            const auto& p = m.vertices[m.vertexAtVertex[j]];
            EXPECT_EQ((std::array<float, 2>{p.x, p.y}), vertexAt[face.vertices[j]]) << c.what;
        }
        std::set<int> edges;
        for (const auto& [e, d] : face.edges) {
            edges.insert(e);
            EXPECT_EQ(d, DirAlong) << c.what;
        }
        // New edge 5 is old edge 6. Old edge 5 was the only one with three path entries, so the
        // path lengths of 2 below confirm that it is gone.
        EXPECT_EQ(edges, (std::set<int>{0, 1, 2, 3, 4, 5})) << c.what;
        ASSERT_EQ(m.edgePaths.size(), 6u);
        for (const auto& path : m.edgePaths) EXPECT_EQ(path.size(), 2u) << c.what;
        EXPECT_EQ(contentOf(old), before) << c.what;
    }
}

// Ignoring edge 6 joins no faces. Face 0 does not use it, so only its embedding is new; face 1
// does, so its mesh must be copied before a path is taken out of it.
TEST(RenderingMesh3DSubOpCompositeFaces, KeptFacesShareTheirMeshUnlessTheyLoseAnEdge)
{
    const SquaresScene scene;
    const RenderingMesh3D old = scene.mesh();
    const std::string before = contentOf(old);
    RenderingMesh3D mesh = sharedCopy(old);
    // Edge 6 ignored, each face kept.
    mesh.updateIgnoEdgCompFac({6, 6, 3}, {0, 1, 2, 3, 4, 5, -1}, {{{0, DirAlong}}, {{1, DirAlong}}, {}});
    ASSERT_EQ(mesh.faces.size(), 3u);
    // An empty chain names no old face, so its slot is null.
    EXPECT_EQ(mesh.faces[2], nullptr);
    EXPECT_EQ(mesh.faces[0]->mesh, old.faces[0]->mesh);
    EXPECT_NE(mesh.faces[0], old.faces[0]);
    EXPECT_EQ(mesh.faces[1]->edges,
              (vngeom::EmbeddedFaceRenderingMesh::EdgeList{{1, DirAlong}, {3, DirAlong}, {5, DirAlong}}));
    // Only the path 1, 2 of edge 6 is gone. The others keep their mesh indices because no point is
    // removed, and the boundary vertices stay for the same reason.
    EXPECT_EQ(mesh.faces[1]->mesh->edgePaths, (std::vector<std::vector<int>>{{0, 1}, {3, 2}, {0, 4, 3}}));
    EXPECT_EQ(mesh.faces[1]->mesh->vertexAtVertex, old.faces[1]->mesh->vertexAtVertex);
    EXPECT_EQ(contentOf(old), before);

    RenderingMesh3D holed = scene.mesh();
    holed.faces[1] = nullptr;
    holed.updateIgnoEdgCompFac(scene.counts, scene.edgeMap, {{{0, DirAlong}, {1, DirAlong}}});
    // One of the two parts is missing, so the result is null and not half a face.
    EXPECT_EQ(holed.faces[0], nullptr);
}

TEST(RenderingMesh3DSubOpCompositeFaces, BrokenDataIsRefused)
{
    struct Case {
        const char* what;
        std::function<void(SquaresScene&)> change;
        Chains newFaces;
    };
    const Chains joined = {{{0, DirAlong}, {1, DirAlong}}};
    // edges[3] of the right square is the shared edge 5. The path 0, 3 has two entries against
    // three on the left; 0, 4, 4 has the right length but ends at the middle point, where the left
    // path ends at (1, 1). The last case names old face 2, while the scene has only 0 and 1.
    const std::vector<Case> cases = {
        {"kept face reversed", [](SquaresScene&) {}, {{{0, DirAgainst}}}},
        // The shared edge's paths differ in length: read position by position they would overrun.
        {"unequal shared paths", [](SquaresScene& s) { s.right.edges[3].second = {0, 3}; }, joined},
        {"shared path disagrees on a point", [](SquaresScene& s) { s.right.edges[3].second = {0, 4, 4}; }, joined},
        {"unknown old face", [](SquaresScene&) {}, {{{0, DirAlong}, {2, DirAlong}}}}};
    for (const Case& c : cases) {
        SquaresScene scene;
        c.change(scene);
        RenderingMesh3D mesh = scene.mesh();
        expectSubOpAssertion(thrownBy([&] { mesh.updateIgnoEdgCompFac(scene.counts, scene.edgeMap, c.newFaces); }),
                             c.what);
    }
}

// An n x n grid over the unit square at x0: corner vertices (x0, 0), (x0 + 1, 0), (x0 + 1, 1),
// (x0, 1) and edges bottom, right, top, left, each running towards larger x or y.
FaceLayout gridFace(int n, float x0, const std::array<int, 4>& vertices, const std::array<int, 4>& edges)
{
    FaceLayout grid;
    // Rows hold n + 1 points, so with n = 40 index(0, 1) is 41.
    const auto index = [n](int i, int j) { return j * (n + 1) + i; };
    // At i = n the grid at x0 = 0 gives x = 0 + 1, and at i = 0 the one at x0 = 1 gives 1 + 0. The
    // shared column therefore has exactly the same floats in both faces.
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i)
            grid.points.push_back({x0 + static_cast<float>(i) / n, static_cast<float>(j) / n, 0});
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            // Both triangles of a cell run counterclockwise and share the diagonal from (i, j) to
            // (i + 1, j + 1).
            grid.triangles.push_back({index(i, j), index(i + 1, j), index(i + 1, j + 1)});
            grid.triangles.push_back({index(i, j), index(i + 1, j + 1), index(i, j + 1)});
        }
    grid.vertices = {{vertices[0], index(0, 0)}, {vertices[1], index(n, 0)}, {vertices[2], index(n, n)},
                     {vertices[3], index(0, n)}};
    // Because t grows from 0 to n on each side, the right side of one grid and the left side of
    // its neighbour list the same points in the same order, as the paths of a shared edge must.
    const std::array<std::function<int(int)>, 4> along = {[&](int t) { return index(t, 0); },
                                                          [&](int t) { return index(n, t); },
                                                          [&](int t) { return index(t, n); },
                                                          [&](int t) { return index(0, t); }};
    for (std::size_t k = 0; k < 4; ++k) {
        std::vector<int> path;
        for (int t = 0; t <= n; ++t) path.push_back(along[k](t));
        grid.edges.emplace_back(edges[k], path);
    }
    return grid;
}

// Every triangle as its corners' sorted positions, sorted.
std::vector<std::array<std::array<float, 2>, 3>> trianglePositions(
    const std::vector<const vngeom::RenderingMesh3DFac*>& meshes)
{
    // Positions in place of indices make meshes comparable whatever their vertex numbering.
    // Sorting the corners also drops the sense of a triangle, so a reversed one is not noticed
    // here.
    std::vector<std::array<std::array<float, 2>, 3>> out;
    for (const auto* m : meshes)
        for (std::size_t t = 0; t < m->corners[0].size(); ++t) {
            std::array<std::array<float, 2>, 3> triangle;
            for (std::size_t c = 0; c < 3; ++c) {
                const auto& p = m->vertices[static_cast<std::size_t>(m->corners[c][t])];
                triangle[c] = {p.x, p.y};
            }
            std::sort(triangle.begin(), triangle.end());
            out.push_back(triangle);
        }
    std::sort(out.begin(), out.end());
    return out;
}

// With n = 40 each square has 41 * 41 = 1681 points and 2 * 40 * 40 = 3200 triangles.
TEST(RenderingMesh3DSubOpCompositeFaces, FineGridsJoinIntoTheSameTrianglesWithTheSharedPathOnce)
{
    const int n = 40;
    RenderingMesh3D old(false);
    for (int e = 0; e < 7; ++e) old.edges.push_back(polylineOf({{0, 0, static_cast<float>(e)}}));
    old.faces = {faceOf(gridFace(n, 0, {0, 1, 4, 3}, {0, 5, 2, 4})),
                 faceOf(gridFace(n, 1, {1, 2, 5, 4}, {1, 6, 3, 5}))};
    RenderingMesh3D mesh = sharedCopy(old);
    mesh.updateIgnoEdgCompFac({6, 6, 1}, {0, 1, 2, 3, 4, -1, 5}, {{{0, DirAlong}, {1, DirAlong}}});

    const auto& m = *mesh.faces[0]->mesh;
    // 2 * 1681 - 41 = 3321, as the 41 points of the shared column are kept once.
    EXPECT_EQ(m.vertices.size(), static_cast<std::size_t>(2 * (n + 1) * (n + 1) - (n + 1)));
    EXPECT_EQ(trianglePositions({&m}), trianglePositions({old.faces[0]->mesh.get(), old.faces[1]->mesh.get()}));
    std::set<std::array<float, 2>> distinct;
    for (const auto& p : m.vertices) distinct.insert({p.x, p.y});
    // As many distinct positions as vertices means that no point was left in the mesh twice.
    EXPECT_EQ(distinct.size(), m.vertices.size());
    EXPECT_EQ(mesh.faces[0]->vertices.size(), 6u);
    ASSERT_EQ(m.edgePaths.size(), 6u);
    for (const auto& path : m.edgePaths) EXPECT_EQ(path.size(), static_cast<std::size_t>(n + 1));
}

}  // namespace
