/*
 * Checks how per-edge polylines and per-face triangle meshes are built from the tessellation of
 * one block, and which slots stay empty when the carrier's data do not fit together. A BlockRender
 * supplies the carrier and its entity counts; a test either uses that carrier or damages a copy,
 * builds a RenderingMesh3D and names the edge and face slots expected to be null. Sheets and
 * curves are matched through shared vertex numbers, so the helpers change points and number lists
 * together. The remaining tests cover copying, embedding, edge lookup and the cast to a 3D
 * carrier.
 */
#include "rendertesting.h"

#include "tqdatacarrier/renderdraw1d.h"

#include <functional>
#include <set>

namespace {

using vngeom::EmbeddedFaceRenderingMesh;
using vngeom::RenderingMesh3D;
using vngeom::RenderingMesh3DEdg;
using vngeom::RenderingMesh3DFac;

// The faces of the block bounded by edge 0.
const std::set<int> facesOfEdge0{0, 2};

// Curve 0 of the carrier gets an inner point numbered 100 at its middle.
void addInnerPointToCurve0(vndatacarrier::RenderGeom3D& rdg)
{
    // Both end points are read from the old curve, which is replaced further down.
    const std::vector<vndatacarrier::Vertex3D> old = rdg.curve(0).getVertexArray();
    vndatacarrier::Curve3D curve;
    curve.appendVertex(old[0].x, old[0].y, old[0].z);
    curve.appendVertex((old[0].x + old[1].x) / 2, (old[0].y + old[1].y) / 2, (old[0].z + old[1].z) / 2);
    curve.appendVertex(old[1].x, old[1].y, old[1].z);
    // An edge whose curve is invalid stays empty, so the replacement has to be marked valid to be
    // used.
    curve.setValid(true);
    rdg.curve(0) = curve;
    std::vector<int>& numbers = rdg.curveVertexIds()[0];
    // The number list runs parallel to the polyline: three points need three numbers, with 100
    // between the two old ends.
    numbers = {numbers[0], 100, numbers[1]};
}

// Sheet f gets extra vertices (at the origin) numbered as given; its triangles stay.
void addSheetVertices(vndatacarrier::RenderGeom3D& rdg, int f, const std::vector<int>& numbers)
{
    vndatacarrier::Sheet3D& sheet = rdg.sheet(f);
    // Vertices and triangles are copied out first, because allocate sets the sheet up anew for the
    // larger count and the old entries are then written back.
    const std::vector<vndatacarrier::VertexN3D> vertices = sheet.getVertexArray();
    const std::vector<int> triangles = sheet.getTriangleArray();
    // The triangle array is flat with three vertex indices per triangle, so its length divided by
    // 3 is the number of triangles.
    sheet.allocate(static_cast<int>(vertices.size() + numbers.size()), static_cast<int>(triangles.size() / 3));
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const auto& v = vertices[i];
        sheet.setVertex(static_cast<int>(i), v.x, v.y, v.z, v.nx, v.ny, v.nz);
    }
    for (std::size_t t = 0; t < triangles.size() / 3; ++t)
        sheet.setTriangle(static_cast<int>(t), triangles[3 * t], triangles[3 * t + 1], triangles[3 * t + 2]);
    // The new numbers go to the end, so that entry i still belongs to sheet vertex i. A block
    // sheet has the vertices 0 .. 3, so the first added one gets index 4.
    rdg.sheetVertexIds()[f].insert(rdg.sheetVertexIds()[f].end(), numbers.begin(), numbers.end());
}

TEST(RenderingMesh3D, TakesEveryEntityOfTheBlockFromItsTessellation)
{
    const BlockRender block;
    const RenderingMesh3D mesh(*block.carrier, block.counts, false);
    EXPECT_FALSE(mesh.edgesOnly);
    ASSERT_EQ(mesh.edges.size(), 12u);
    ASSERT_EQ(mesh.faces.size(), 6u);
    // The two sets name the edge and face slots that must be empty, none here.
    expectSlots(mesh, {}, {}, "complete");
    EXPECT_TRUE(mesh.isComplete(*block.part));
    const std::vector<int>& pointNumbers = block.carrier->pointVertexIds();
    for (int f = 0; f < 6; ++f) {
        const EmbeddedFaceRenderingMesh& face = *mesh.faces[f];
        const RenderingMesh3DFac& m = *face.mesh;
        EXPECT_EQ(m.vertices.size(), 4u);
        // The corners are kept in three lists, one per corner position, so the length of one list
        // is the number of triangles: two for a square.
        EXPECT_EQ(m.corners[0].size(), 2u);
        EXPECT_EQ(face.orientation, 1);
        EXPECT_TRUE(face.transform.getDim() == 3 && face.transform.getDet() == 1.0);
        EXPECT_FALSE(face.ownCopy || m.ownCopy);
        ASSERT_EQ(face.vertices.size(), m.vertexAtVertex.size());
        ASSERT_EQ(face.edges.size(), m.edgePaths.size());
        // The face's vertices are the block's point indices in the carrier's adjacency order, four
        // for each square.
        EXPECT_EQ(face.vertices, std::vector<int>(block.carrier->getSheetToPointAdjacent().getAdjacents(f),
                                                  block.carrier->getSheetToPointAdjacent().getAdjacents(f) + 4));
        for (std::size_t i = 0; i < face.vertices.size(); ++i)
            EXPECT_EQ(block.carrier->sheetVertexIds()[f][m.vertexAtVertex[i]], pointNumbers[face.vertices[i]]);
        // An edge path holds sheet vertex indices along the edge. Sheet and curve indices differ,
        // so the two are compared through the vertex numbers that both carry.
        for (std::size_t j = 0; j < face.edges.size(); ++j) {
            const auto [e, direction] = face.edges[j];
            EXPECT_EQ(direction, vngeom::DirAlong);
            const std::vector<int>& path = m.edgePaths[j];
            ASSERT_EQ(path.size(), 2u);
            for (int k : {0, 1})
                EXPECT_EQ(block.carrier->sheetVertexIds()[f][path[k]], block.carrier->curveVertexIds()[e][k]);
        }
    }
    const auto& points = mesh.edges[5]->points;
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points[1].x, block.carrier->curve(5).getVertexArray()[1].x);
}

TEST(RenderingMesh3D, RefusesACarrierOfOtherCounts)
{
    const BlockRender block;
    for (int k = 0; k < 3; ++k) {
        int counts[3] = {8, 12, 6};
        // One count at a time is raised above what the carrier holds, so the checks for points,
        // curves and sheets are each met alone.
        counts[k] += 1;
        expectAssertion(thrownBy([&] { RenderingMesh3D(*block.carrier, counts, false); }), "count " + std::to_string(k));
    }
}

TEST(RenderingMesh3D, LeavesEdgesWithoutUsableCurveAndTheirFacesEmpty)
{
    const BlockRender block;
    const std::vector<std::pair<std::string, std::function<void(vndatacarrier::RenderGeom3D&)>>> cases{
        {"invalid curve", [](auto& rdg) { rdg.curve(0).setValid(false); }},
        {"one end", [](auto& rdg) {
             // The adjacency is copied into lists, changed and set again as a whole. An edge needs
             // exactly two end points, so one end and three ends are both refused.
             auto lists = listsOf(rdg.getCurveToPointAdjacent());
             lists[0].pop_back();
             rdg.setCurveToPointAdjacent(lists);
         }},
        {"three ends", [](auto& rdg) {
             auto lists = listsOf(rdg.getCurveToPointAdjacent());
             lists[0].push_back({5, -1});
             rdg.setCurveToPointAdjacent(lists);
         }},
    };
    for (const auto& [what, damage] : cases) {
        const auto rdg = block.copy();
        damage(*rdg);
        const RenderingMesh3D mesh(*rdg, block.counts, false);
        // Edge 0 stays null and takes the two faces it bounds with it; the other eleven edges and
        // four faces are still built.
        expectSlots(mesh, {0}, facesOfEdge0, what);
        EXPECT_FALSE(mesh.isComplete(*block.part)) << what;
    }
}

TEST(RenderingMesh3D, SkipsSheetsThatMissABoundaryNumber)
{
    const BlockRender block;
    {
        const auto rdg = block.copy();
        // Each sheet has its own number list, so the corner goes missing in sheet 3 alone, and the
        // neighbours find their boundary points as before.
        rdg->sheetVertexIds()[3][1] = 1000;
        expectSlots(RenderingMesh3D(*rdg, block.counts, false), {}, {3}, "boundary point");
    }
    const auto rdg = block.copy();
    addInnerPointToCurve0(*rdg);
    // Curve 0 now runs over three numbers. Sheet 2 knows 100 and can follow it, while sheet 0
    // cannot, so face 0 stays empty although edge 0 itself is built.
    addSheetVertices(*rdg, 2, {100});
    const RenderingMesh3D mesh(*rdg, block.counts, false);
    expectSlots(mesh, {}, {0}, "polyline point: only the sheet with the inner point keeps its face");
    const RenderingMesh3DFac& front = *mesh.faces[2]->mesh;
    const auto& edges = mesh.faces[2]->edges;
    const std::size_t j = std::find(edges.begin(), edges.end(), std::pair(0, vngeom::DirAlong)) - edges.begin();
    // If the edge were not found, j would equal the size and the accesses below would run past the
    // end, so the test stops here.
    ASSERT_LT(j, edges.size());
    ASSERT_EQ(front.edgePaths[j].size(), 3u);
    EXPECT_EQ(front.edgePaths[j][1], 4) << "the added vertex";
    EXPECT_EQ(mesh.edges[0]->points.size(), 3u);

    // Rebuilding from a carrier without that vertex keeps the old face.
    RenderingMesh3D rebuilt = mesh;
    // Copying a RenderingMesh3D copies the pointers, so comparing pointers afterwards tells
    // whether a slot was replaced.
    const auto old = rebuilt.faces[2];
    const auto other = block.copy();
    addInnerPointToCurve0(*other);
    // The three lists name vertices, edges and faces to rebuild. Face 2 is asked for, but its
    // sheet in this carrier lacks number 100; the failed attempt must leave the slot as it was
    // rather than clear it.
    rebuilt.initFaces(*other, block.counts, false, {{}, {}, {2}});
    EXPECT_EQ(rebuilt.faces[2], old);
}

TEST(RenderingMesh3D, EdgesOnlyBuildsNoFaces)
{
    const BlockRender block;
    const RenderingMesh3D mesh(*block.carrier, block.counts, true);
    EXPECT_TRUE(mesh.edgesOnly);
    // The face slots exist, six of them, but hold null, and the mesh does not count as complete.
    expectSlots(mesh, {}, {0, 1, 2, 3, 4, 5}, "edges only");
    EXPECT_FALSE(mesh.isComplete(*block.part));
}

TEST(RenderingMesh3D, InitFacesRebuildsOnlyTheListedEntities)
{
    const BlockRender block;
    RenderingMesh3D mesh(*block.carrier, block.counts, false);
    const RenderingMesh3D before = mesh;
    mesh.initFaces(*block.carrier, block.counts, false, {});
    EXPECT_EQ(mesh.edges, before.edges);
    EXPECT_EQ(mesh.faces, before.faces);

    // Vertex 0 is listed too, yet no edge or face meeting it is rebuilt: the lists are taken
    // literally and not extended to neighbours.
    mesh.initFaces(*block.carrier, block.counts, false, {{0}, {3}, {1}});
    for (int e = 0; e < 12; ++e) EXPECT_EQ(mesh.edges[e] != before.edges[e], e == 3) << "edge " << e;
    for (int f = 0; f < 6; ++f) EXPECT_EQ(mesh.faces[f] != before.faces[f], f == 1) << "face " << f;

    // Eleven edges do not match the twelve slots already there. The second failure comes from the
    // other side, with five face slots against a count of six.
    const int wrong[3] = {8, 11, 6};
    expectAssertion(thrownBy([&] { mesh.initFaces(*block.carrier, wrong, false, {}); }), "edge slots");
    mesh.faces.pop_back();
    expectAssertion(thrownBy([&] { mesh.initFaces(*block.carrier, block.counts, false, {}); }), "face slots");
}

TEST(RenderingMesh3D, ResetOwnCopyFlagsClearsEmbeddingsAndMeshes)
{
    const BlockRender block;
    RenderingMesh3D mesh(*block.carrier, block.counts, false);
    // The flag exists on the embedding and on the mesh it points to, and both must be cleared. The
    // null slot set below must be passed over without being read.
    mesh.faces[4]->ownCopy = true;
    mesh.faces[4]->mesh->ownCopy = true;
    mesh.faces[0] = nullptr;
    mesh.resetOwnCopyFlags();
    EXPECT_FALSE(mesh.faces[4]->ownCopy);
    EXPECT_FALSE(mesh.faces[4]->mesh->ownCopy);
}

TEST(RenderingMesh3DEdg, CopiesReversedAndTransformed)
{
    vndatacarrier::Curve3D curve;
    // The points (0, 0, 0), (1, 2, 0) and (3, 6, 0) are unevenly spaced, so the reversed order 3,
    // 1, 0 cannot be mistaken for the original.
    for (float x : {0.0f, 1.0f, 3.0f}) curve.appendVertex(x, 2 * x, 0);
    const RenderingMesh3DEdg edge(curve);
    vngeom::Transform shift(3);
    shift.addTranslation(vnvec::DVec3(0, 0, 5));
    struct Case {
        const vngeom::Transform* t;
        bool reverse;
        std::vector<float> xs;
        float z;
    };
    for (const Case& c : {Case{nullptr, false, {0, 1, 3}, 0}, Case{nullptr, true, {3, 1, 0}, 0},
                          Case{&shift, true, {3, 1, 0}, 5}}) {
        const RenderingMesh3DEdg copy(edge, c.t, c.reverse);
        ASSERT_EQ(copy.points.size(), 3u);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(copy.points[i].x, c.xs[i]);
            EXPECT_EQ(copy.points[i].y, 2 * c.xs[i]);
            EXPECT_EQ(copy.points[i].z, c.z);
        }
    }
}

TEST(EmbeddedFaceRenderingMesh, SharesTheMeshAndComposesTransformations)
{
    auto mesh = std::make_shared<RenderingMesh3DFac>();
    // The plain pointer is kept because the shared one is moved away in the next statements.
    RenderingMesh3DFac* raw = mesh.get();
    const EmbeddedFaceRenderingMesh::EdgeList edges{{2, vngeom::DirAlong}, {5, vngeom::DirAgainst}};
    EmbeddedFaceRenderingMesh base(std::move(mesh), {1, 4}, edges);
    EXPECT_EQ(base.mesh.get(), raw);
    EXPECT_EQ(base.vertices, (std::vector<int>{1, 4}));
    EXPECT_EQ(base.edges, edges);
    EXPECT_EQ(base.orientation, 1);
    EXPECT_EQ(base.transform.getDim(), 3);
    EXPECT_FALSE(base.ownCopy);

    base.transform.addScale(2.0);
    base.ownCopy = true;
    vngeom::Transform shift(3);
    shift.addTranslation(vnvec::DVec3(1, 0, 0));
    // The reversal turns the orientation from 1 to -1, while vertices and edges are taken from the
    // arguments and the own-copy flag of the source is not carried over.
    const EmbeddedFaceRenderingMesh moved(base, &shift, true, {7}, {{3, vngeom::DirAlong}});
    EXPECT_EQ(moved.mesh.get(), raw);
    EXPECT_EQ(moved.vertices, std::vector<int>{7});
    EXPECT_EQ(moved.orientation, -1);
    EXPECT_FALSE(moved.ownCopy);
    vnvec::DVec3 p(1, 1, 1);
    moved.transform.transformPoint(p);
    // (1, 1, 1) is scaled to (2, 2, 2) and shifted to x = 3. The opposite order would give x = 4.
    EXPECT_EQ(p.x(), 3) << "scaled first, then shifted";
    EXPECT_EQ(p.y(), 2);
    EXPECT_EQ(base.transform.getDet(), 8) << "the source keeps its transformation";

    // Without a further transformation the composed one stays, with determinant 2 * 2 * 2 = 8, and
    // a second reversal brings the orientation back to 1.
    const EmbeddedFaceRenderingMesh again(moved, nullptr, true, {}, {});
    EXPECT_EQ(again.orientation, 1);
    EXPECT_EQ(again.transform.getDet(), 8);
    const EmbeddedFaceRenderingMesh copy = moved;
    EXPECT_EQ(copy.orientation, -1);
}

TEST(RenderingMesh3DFac, FindsDirectedTriangleEdges)
{
    RenderingMesh3DFac mesh;
    EXPECT_EQ(mesh.findDirectedEdge({0, 1}), std::pair(-1, -1)) << "no triangle";
    // Read by columns, the lists give triangle 0 as (0, 1, 2) and triangle 1 as (2, 1, 3). The two
    // share the edge 1 .. 2 in opposite directions.
    mesh.corners = {{{0, 2}, {1, 1}, {2, 3}}};
    const std::array<std::pair<int, int>, 3> first{{{0, 1}, {1, 2}, {2, 0}}};
    EXPECT_EQ(mesh.getTriangleEdges(0), first);
    const std::array<std::pair<int, int>, 3> second{{{2, 1}, {1, 3}, {3, 2}}};
    EXPECT_EQ(mesh.getTriangleEdges(1), second);
    // A hit is (triangle, position of the edge in it). Direction counts: 1-2 is edge 1 of triangle
    // 0 and 2-1 is edge 0 of triangle 1, while 1-0 and 2-3 occur only as 0-1 and 3-2 and are not
    // found.
    const std::vector<std::pair<std::pair<int, int>, std::pair<int, int>>> cases{
        {{0, 1}, {0, 0}}, {{1, 2}, {0, 1}}, {{2, 1}, {1, 0}}, {{3, 2}, {1, 2}}, {{1, 0}, {-1, -1}}, {{2, 3}, {-1, -1}},
    };
    for (const auto& [edge, found] : cases)
        EXPECT_EQ(mesh.findDirectedEdge(edge), found) << edge.first << "-" << edge.second;
    expectAssertion(thrownBy([&] { mesh.getTriangleEdges(2); }), "triangle outside");
}

TEST(RenderDrawGeom3DCast, NarrowsOnly3DCarriers)
{
    std::shared_ptr<vndatacarrier::RenderDrawGeom> rdg = std::make_shared<vndatacarrier::RenderGeom3D>();
    EXPECT_EQ(vngeom::renderdrawgeom3d_cast(rdg).get(), rdg.get());
    // A null pointer and a carrier of another dimension fail with the same exception, so a caller
    // need not test for null separately.
    for (const std::shared_ptr<vndatacarrier::RenderDrawGeom>& other :
         {std::shared_ptr<vndatacarrier::RenderDrawGeom>(),
          std::shared_ptr<vndatacarrier::RenderDrawGeom>(std::make_shared<vndatacarrier::RenderDraw1D>(10, 1))}) {
        const vnbase::Exception e = thrownBy([&] { vngeom::renderdrawgeom3d_cast(other); });
        EXPECT_TRUE(e.is("Internal_geometry_error"));
        ASSERT_EQ(e.getDepth(), 1);
        EXPECT_EQ(e.getDetail(0), "RenderDrawGeom3D object expected");
    }
}

}  // namespace
