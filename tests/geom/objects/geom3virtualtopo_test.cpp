/*
 * Checks what a Geom3Virtual answers about vertices, edges, faces and parts, against the real
 * geometry below it or against values worked out by hand. Most tests build a part from tables,
 * rewrite entity lists on the live topology with setEntities and then query, so answers have to
 * follow the new lists. A virtual number is a place in such a list and need not equal the real
 * number. The current entities are the leading part of the full list, which is why ignored ones
 * are mostly appended at the end.
 */
#include "tqgeom/geom3virtual.h"

#include "blocktables.h"
#include "geom3virtualtesting.h"
#include "thrown.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

using geom3virtualtesting::compositeBlock;
using geom3virtualtesting::DVec3;
using geom3virtualtesting::PartTables;
using geom3virtualtesting::plainEntities;
using geom3virtualtesting::planeFace;
using geom3virtualtesting::setEntities;
using geom3virtualtesting::virtualOver;
using Isolation = std::vector<std::pair<bool, int>>;
using FaceLists = std::vector<std::vector<int>>;

// The cast to a reference throws std::bad_cast if the geometry below is not a Geom3Real, so no
// null check is needed.
const Geom3Real& g3vRealOf(const Geom3Virtual& v) { return dynamic_cast<const Geom3Real&>(v.geomRealConstRef().geomReal()); }

// The block [0, 3]^3 (domain 1) holding the square face 6 at z = 1.5 over [1, 2]^2 (vertices 8 ..
// 11, edges 12 .. 15, domain 1 on both sides), the free edge 16 from vertex 12 to 13, the
// isolated vertex 14, and vertex 15 inside the bottom face.
PartTables blockWithInnerEntities()
{
    PartTables t = tqtolvexgeom::blockTables(DVec3(0, 0, 0), DVec3(3, 3, 3));
    for (const DVec3& p : {DVec3(1, 1, 1.5), DVec3(2, 1, 1.5), DVec3(2, 2, 1.5), DVec3(1, 2, 1.5)})
        t.vertices.push_back({p});
    const auto line = [&t](int a, int b, int region) {
        // These references point into t.vertices and would dangle after a push_back, so they are
        // used only within this call.
        const DVec3 &pa = t.vertices[a].coord, &pb = t.vertices[b].coord;
        PartTables::Edge e = tqtolvexgeom::edge3(a, b, std::make_shared<TolvexLine3>(pa, pb), 0, (pb - pa).norm());
        e.region = region;
        return e;
    };
    // The last step wraps round: k = 3 joins vertex 11 back to 8 and closes the loop of the inner
    // face.
    for (int k = 0; k < 4; ++k)
        t.edges.push_back(line(8 + k, 8 + (k + 1) % 4, 0));
    PartTables::Face inner =
        planeFace(DVec3(1, 1, 1.5), DVec3(1, 0, 0), DVec3(0, 1, 0), {{12, 1}, {13, 1}, {14, 1}, {15, 1}});
    // planeFace has already set down to 1, so this puts domain 1 on both sides.
    inner.up = 1;
    t.faces.push_back(inner);
    // Numbers follow the order of the pushes. Vertices 12 and 13 must be in place before edge 16
    // is made, because line reads their coordinates.
    t.vertices.push_back({{0.5, 0.5, 0.5}, 1});
    t.vertices.push_back({{0.5, 0.5, 2.5}, 1});
    t.edges.push_back(line(12, 13, 1));
    t.vertices.push_back({{2.5, 2.5, 2.5}, 1});
    t.vertices.push_back({{1.5, 1.5, 0}, 0, 0});
    return t;
}

struct Answers {
    Array<int, 2> edgVtx;
    Isolation vertices, edges;
    FaceLists vertexFaces;
};

// Takes the base class, so the same four queries can be put to the virtual geometry and to the
// real one below it.
Answers answersOf(const Geom3& g)
{
    Answers a;
    g.getEdgVtx(a.edgVtx);
    g.getVtxIsolDomExt(a.vertices);
    g.getEdgIsolDomExt(a.edges);
    g.getIsolVtxFac(a.vertexFaces);
    return a;
}

// Row 0 of the array holds the start vertices and row 1 the end vertices, one column per edge.
std::vector<std::pair<int, int>> edgeEnds(const Array<int, 2>& edgVtx)
{
    std::vector<std::pair<int, int>> ends;
    for (std::size_t e = 0; e < edgVtx.dim(1); ++e)
        ends.emplace_back(edgVtx(0, e), edgVtx(1, e));
    return ends;
}

TEST(Geom3VirtualTopology, FreshGeometryAnswersFromTheRealOne)
{
    const auto v = virtualOver(blockWithInnerEntities());
    const Answers real = answersOf(g3vRealOf(*v)), virt = answersOf(*v);
    EXPECT_EQ(edgeEnds(virt.edgVtx), edgeEnds(real.edgVtx));
    EXPECT_EQ(virt.vertexFaces, real.vertexFaces);
    // The pair {false, -1} means not isolated. Vertices 12 and 13 keep it because they bound edge
    // 16, and vertex 15 because it lies in a face; that one shows up in the face lists instead.
    Isolation vertices(16, {false, -1}), edges(17, {false, -1});
    vertices[14] = {true, 1};
    edges[16] = {true, 1};
    EXPECT_EQ(virt.vertices, vertices);
    EXPECT_EQ(virt.edges, edges);
    EXPECT_EQ(real.vertices[14], (std::pair{true, 1}));
    EXPECT_EQ(real.edges[16], (std::pair{true, 1}));
    FaceLists faces(16);
    faces[15] = {0};
    EXPECT_EQ(virt.vertexFaces, faces);
}

TEST(Geom3VirtualTopology, IgnoredInnerEntitiesFloatInTheDomain)
{
    // A vertex floats in domain 1 only when both the inner face and its edges are gone; either of
    // them still holds it. The edge pair is compared only where the edges are kept, so {false, 0}
    // in the first two rows is never read.
    const struct {
        const char* name;
        bool keepFace, keepEdges;
        std::pair<bool, int> vertex, edge;
    } cases[] = {
        {"face and edges ignored", false, false, {true, 1}, {false, 0}},
        {"face kept, edges ignored", true, false, {false, -1}, {false, 0}},
        {"face ignored, edges kept", false, true, {false, -1}, {true, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto v = virtualOver(blockWithInnerEntities());
        vngeom::VirtualTopo& topo = *v->virtualTopo();
        std::vector<std::string> edges = plainEntities(17);
        if (!c.keepEdges) {
            // The ignored edges move behind the current ones. That leaves 0 .. 11 and the free
            // edge, so real edge 16 becomes virtual edge 12 and the current count is 13.
            edges.erase(edges.begin() + 12, edges.begin() + 16);
            for (int e = 12; e < 16; ++e)
                edges.push_back("Igno Real " + std::to_string(e) + " ");
        }
        setEntities(topo, 1, edges, c.keepEdges ? 17 : 13);
        std::vector<std::string> faces = plainEntities(6);
        faces.push_back(c.keepFace ? "Real 6 " : "Igno Real 6 ");
        setEntities(topo, 2, faces, c.keepFace ? 7 : 6);
        Isolation vertices, edgeIsolation;
        v->getVtxIsolDomExt(vertices);
        v->getEdgIsolDomExt(edgeIsolation);
        for (int k = 8; k < 12; ++k)
            EXPECT_EQ(vertices[static_cast<std::size_t>(k)], c.vertex) << k;
        EXPECT_EQ(vertices[0], (std::pair{false, -1}));
        if (c.keepEdges) {
            for (int e = 12; e < 16; ++e)
                EXPECT_EQ(edgeIsolation[static_cast<std::size_t>(e)], c.edge) << e;
        }
    }
}

TEST(Geom3VirtualTopology, CompositeEdgesReportTheirChainEnds)
{
    const auto v = compositeBlock();
    Array<int, 2> plain, virt;
    // The plain block of the same size serves as the reference: edge 0 is made of 0 to 8 and 8 to
    // 1, so it must report 0 and 1 like the uncut edge.
    Tolvex3Part::fromTables(tqtolvexgeom::blockTables(DVec3(0, 0, 0), DVec3(2, 1, 1)))->getEdgVtx(plain);
    v->getEdgVtx(virt);
    EXPECT_EQ(edgeEnds(virt), edgeEnds(plain));

    vngeom::VirtualTopo& topo = *v->virtualTopo();
    // Real vertex 8 becomes a current vertex here, so that it has a virtual number to be reported
    // as an edge end.
    std::vector<std::string> vertices = plainEntities(9);
    setEntities(topo, 0, vertices);
    std::vector<std::string> edges = plainEntities(12);
    // Piece 12 runs from 8 to 1 and is now taken backwards, so the chain ends at 8. The pieces no
    // longer meet head to tail, yet the ends are still the start of the first and the end of the
    // last.
    edges[0] = "Comp 2 Real 0 1 Real 12 -1 ";
    setEntities(topo, 1, edges);
    v->getEdgVtx(virt);
    EXPECT_EQ(virt(0, 0), 0);
    EXPECT_EQ(virt(1, 0), 8);

    // A piece with real number -1 has no ends to report, so the query must throw.
    edges[0] = "Comp 2 Real -1 1 Real 12 1 ";
    setEntities(topo, 1, edges);
    const vnbase::Exception e = thrownBy([&] { v->getEdgVtx(virt); });
    EXPECT_EQ(e.getMessage(0), "Internal_geometry_error");
    EXPECT_EQ(e.getFile(0), "geom3virtual");
}

TEST(Geom3VirtualTopology, VertexIsolatedInCompositeFace)
{
    // Real vertex 10 (the middle of the cut path) kept as virtual vertex 8.
    const struct {
        const char* name;
        const char* edge14;
        const char* edge15;
        FaceLists::value_type faces;
    } cases[] = {
        {"path ignored", "Igno Real 14 ", "Igno Real 15 ", {2}},
        {"an edge of it kept", "Real 14 ", "Igno Real 15 ", {}},
        {"joined by a collapsed edge to a vertex on kept edges", "Igno Real 14 ", "Igno Coll 1 Real 15 1 ", {}},
    };
    // With the path ignored, vertex 8 lies loose in composite face 2. A kept edge 14 bounds it, so
    // its list is empty. In the last case collapsed edge 15 ties it to real vertex 9, where the
    // pieces of composite edge 4 meet, and so it counts as lying on that edge.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto v = compositeBlock();
        vngeom::VirtualTopo& topo = *v->virtualTopo();
        std::vector<std::string> vertices = plainEntities(8);
        vertices.push_back("Real 10 ");
        for (const char* ignored : {"Igno Real 8 ", "Igno Real 9 "})
            vertices.push_back(ignored);
        setEntities(topo, 0, vertices, 9);
        std::vector<std::string> edges = plainEntities(12);
        edges[0] = "Comp 2 Real 0 1 Real 12 1 ";
        edges[4] = "Comp 2 Real 4 1 Real 13 1 ";
        // Tests the start of the text only, since "Igno Real 14 " contains "Real" as well.
        const bool kept14 = std::string(c.edge14).rfind("Real", 0) == 0;
        if (kept14)
            edges.push_back(c.edge14);
        // Counted before any ignored edge is appended: 13 if edge 14 is kept, 12 if not.
        const int physics = static_cast<int>(edges.size());
        if (!kept14)
            edges.push_back(c.edge14);
        edges.push_back(c.edge15);
        setEntities(topo, 1, edges, physics);
        // A collapsed edge is entered in the topology's own record as well as in its entity text.
        if (std::string(c.edge15).find("Coll") != std::string::npos)
            topo.collapsed[0].insert(15);
        FaceLists faces;
        v->getIsolVtxFac(faces);
        ASSERT_EQ(faces.size(), 9u);
        EXPECT_EQ(faces[8], c.faces);
        for (int k = 0; k < 8; ++k)
            EXPECT_TRUE(faces[static_cast<std::size_t>(k)].empty()) << k;
    }
}

TEST(Geom3VirtualTopology, VertexParametersOnFaces)
{
    const auto v = compositeBlock();
    std::vector<std::string> vertices = plainEntities(8);
    vertices[1] = "MerV 2 Real 1 1 Real 8 1 ";
    setEntities(*v->virtualTopo(), 0, vertices);
    // The merged vertex sits at real vertex 1, (2, 0, 0), not at vertex 8 with x = 1. The bottom
    // face has x as its second parameter, giving (0, 2). The top face does not contain the point,
    // and (2, 0) is the spot straight above it.
    const struct {
        int face;
        vnvec::DVec2 expected;
    } merged[] = {{0, {0, 2}}, {1, {2, 0}}};
    for (const auto& c : merged) {
        vnvec::DVec2 uv;
        v->getVtxParFac(c.face, 1, uv);
        EXPECT_NEAR(uv[0], c.expected[0], 1e-9) << c.face;
        EXPECT_NEAR(uv[1], c.expected[1], 1e-9) << c.face;
    }
    // Vertex 3 and face 0 each stand for one real entity, so the values must match the real ones
    // exactly, without a tolerance.
    vnvec::DVec2 uv, real;
    v->getVtxParFac(0, 3, uv);
    g3vRealOf(*v).getVtxParFac(0, 3, real);
    EXPECT_EQ(uv[0], real[0]);
    EXPECT_EQ(uv[1], real[1]);
    // Face 2 is composed of two real faces and is expected to refuse parameters.
    EXPECT_EQ(thrownBy([&] { v->getVtxParFac(2, 0, uv); }).getMessage(0), "Unsupported_operation_on_virtual_face");
}

TEST(Geom3VirtualTopology, VertexCoordinatesAndTolerances)
{
    const auto v = compositeBlock();
    std::vector<std::string> vertices = plainEntities(8);
    // The entry names no real vertex but keeps its place, so vertices 6 and 7 do not shift.
    vertices[5] = "Igno - ";
    setEntities(*v->virtualTopo(), 0, vertices);
    Array<double, 1> x;
    v->getVtxCoord(x, 6);
    EXPECT_EQ((std::vector<double>{x(0), x(1), x(2)}), (std::vector<double>{2, 1, 1}));
    EXPECT_EQ(v->getVtxAbsTol(6, 2.0), g3vRealOf(*v).getVtxAbsTol(6, 2.0));
    // Three kinds of bad index: an ignored entry, one past the eight entries, and a negative one.
    // Each query must refuse them all.
    for (const int vertex : {5, 8, -1}) {
        SCOPED_TRACE(vertex);
        vnvec::DVec2 uv;
        for (const auto& call : {std::function<void()>([&] { v->getVtxCoord(x, vertex); }),
                                 std::function<void()>([&] { v->getVtxAbsTol(vertex, 1.0); }),
                                 std::function<void()>([&] { v->getVtxParFac(0, vertex, uv); })}) {
            const vnbase::Exception e = thrownBy(call);
            EXPECT_EQ(e.getMessage(0), "Vertex_index_is_not_valid");
            ASSERT_EQ(e.nParams(0), 1);
            EXPECT_EQ(e.getParamFirst(0, 0), "Point");
            // The message counts from 1, so index 5 is reported as 6 and -1 as 0.
            EXPECT_EQ(e.getParamSecond(0, 0), std::to_string(vertex + 1));
        }
    }
}

TEST(Geom3VirtualTopology, EdgeQueriesAndIndexTranslation)
{
    const auto v = compositeBlock();
    const Geom3Real& real = g3vRealOf(*v);
    // Composite edge 0 consists of two straight pieces of length 1, real edges 0 and 12, and its
    // count is twice that of one piece.
    EXPECT_EQ(v->getEdgNumMeshResPoints(0), 2 * real.getEdgNumMeshResPoints(0));
    EXPECT_EQ(v->getEdgNumMeshResPoints(1), real.getEdgNumMeshResPoints(1));
    EXPECT_EQ(v->getEdgCrvSense(1), real.getEdgCrvSense(1));
    EXPECT_EQ(thrownBy([&] { v->getEdgCrvSense(0); }).getMessage(0), "Unsupported_operation_on_virtual_edge");
    // Edge 12 is past the twelve current edges, which is a different failure from edge 0, a valid
    // but composite one.
    EXPECT_EQ(thrownBy([&] { v->getEdgCrvSense(12); }).getMessage(0), "Edge_index_not_valid");
    EXPECT_EQ(thrownBy([&] { v->getRealEdgIx(4); }).getMessage(0), "Unsupported_operation_on_virtual_edge");
    EXPECT_EQ(thrownBy([&] { v->getRealFacIx(2); }).getMessage(0), "Unsupported_operation_on_virtual_face");
    EXPECT_EQ(v->getRealEdgIx(5), 5);
    // Unlike getRealEdgIx and getRealFacIx, this query accepts composites and answers with the
    // first piece: 4 of the pieces 4 and 13, 2 of the faces 2 and 6. Vertex 9, ignored here, gives
    // -1, while a dimension of 4 throws.
    EXPECT_EQ(v->getRealEntIx(1, 4), 4);
    EXPECT_EQ(v->getRealEntIx(2, 2), 2);
    EXPECT_EQ(v->getRealEntIx(0, 9), -1);
    EXPECT_EQ(thrownBy([&] { v->getRealEntIx(4, 0); }).getMessage(0), "Internal geometry error.");
}

TEST(Geom3VirtualTopology, PartNumbersThroughRepresentativeEntities)
{
    const auto v = virtualOver(blocktesting::stackedBlocks());
    std::vector<int> ids, real;
    v->getEntityPartID(3, ids);
    g3vRealOf(*v).getEntityPartID(3, real);
    ASSERT_EQ(ids.size(), 3u);
    EXPECT_EQ(ids, real);

    std::vector<std::string> vertices = plainEntities(12);
    vertices[2] = "Igno - ";
    // The merged vertex answers with its first member, so place 3 still expects 3 and not 7.
    vertices[3] = "MerV 2 Real 3 1 Real 7 1 ";
    setEntities(*v->virtualTopo(), 0, vertices);
    v->getEntityIndicesInPart(0, ids);
    std::vector<int> expected(12);
    for (int k = 0; k < 12; ++k)
        expected[static_cast<std::size_t>(k)] = k;
    // The ignored entry has no real vertex to stand for it, so its place is filled with -1 instead
    // of being left out.
    expected[2] = -1;
    EXPECT_EQ(ids, expected);
}

}  // namespace
