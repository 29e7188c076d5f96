/*
 * Builds three-dimensional parts from plain tables of vertices, edges and faces and checks what
 * the parts answer. The helpers below make small shapes with known numbering; a test hands such
 * tables, often after altering a copy, to Tolvex3Part::fromTables and compares the result with
 * values worked out by hand or scanned from the tables. Checks cover counts, boxes, adjacency,
 * refusals, object types, copies and edits made in sequence. The last tests fold two faces along a
 * common edge and hold the part's normals and angles against a projection onto the surfaces.
 * Region 0 is the exterior, 1 the domain and -1 a void.
 */
#include "parttesting.h"
#include "tqgeom/adjacencygraph.h"
#include "tqgeom/box.h"
#include "tqgeom/domadj.h"
#include "tqgeom/edgepolygon.h"
#include "tqarray/array.h"
#include "tqtolvexgeom/tolvex2part.h"
#include "tqtolvexgeom/tolvex3part.h"
#include "tqtolvexgeom/tolvexcurves.h"
#include "tqtolvexgeom/tolvexsurfaces.h"

#include "blocktables.h"
#include "thrown.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

namespace {

using tqtolvexgeom::PartTables;
using vnvec::DVec3;

// Swaps the two entity indices of each entry and leaves its code alone. The entries are not sorted
// again, so an equality against the result also fixes the order in which the graph lists them.
Entries transposed(Entries entries)
{
    for (auto& e : entries)
        std::swap(e[0], e[1]);
    return entries;
}

// Makes a straight edge whose end parameter is the distance between its vertices, so the parameter
// measures arc length. Both vertices must already be in the tables, because their coordinates are
// read here; moving a vertex afterwards leaves the curve where it was.
PartTables::Edge edge3(const PartTables& t, int a, int b, int region = 0)
{
    PartTables::Edge e;
    e.start = a;
    e.end = b;
    e.curve3 = std::make_shared<TolvexLine3>(t.vertices[a].coord, t.vertices[b].coord);
    e.t1 = (t.vertices[b].coord - t.vertices[a].coord).norm();
    e.region = region;
    return e;
}

PartTables unitBlock() { return tqtolvexgeom::blockTables(DVec3(0, 0, 0), DVec3(1, 1, 1)); }

// The block [0, 4]^3 with the cavity [1, 2]^3, finite void 1: the cavity's faces have the
// domain up (their normals point away from the void).
PartTables blockWithVoid()
{
    // The outer block comes first and fills vertices 0 to 7, edges 0 to 11 and faces 0 to 5, so
    // the cavity's entities start at 8, 12 and 6.
    PartTables t = tqtolvexgeom::blockTables(DVec3(0, 0, 0), DVec3(4, 4, 4));
    const PartTables hole = tqtolvexgeom::blockTables(DVec3(1, 1, 1), DVec3(2, 2, 2));
    t.vertices.insert(t.vertices.end(), hole.vertices.begin(), hole.vertices.end());
    for (auto e : hole.edges) {
        // Shifts the cavity's vertex indices past the outer block's eight: an edge from 0 to 1
        // becomes one from 8 to 9.
        e.start += 8;
        e.end += 8;
        t.edges.push_back(e);
    }
    for (auto f : hole.faces) {
        // The binding is by reference, so the loop renumbers the edges inside the copied face; the
        // codes stay, since the edge directions have not changed.
        for (auto& [e, code] : f.edges)
            e += 12;
        // Region -1 is valid only together with numVoids = 1 below; without a void the same value
        // is refused as out of range.
        f.up = 1;
        f.down = -1;
        t.faces.push_back(f);
    }
    t.numVoids = 1;
    return t;
}

// The unit block with vertex 8 inside the top face and edge 12 (vertices 9 and 10) inside the
// domain.
PartTables blockWithInner()
{
    PartTables t = unitBlock();
    // The last number puts the vertex in face 1, the top at z = 1. Vertices 9 and 10 name no face
    // or region of their own; they reach the domain through edge 12.
    t.vertices.push_back({{0.5, 0.5, 1}, 0, 1});
    t.vertices.push_back({{0.25, 0.5, 0.5}});
    t.vertices.push_back({{0.75, 0.5, 0.5}});
    // Added after its vertices because edge3 reads their coordinates. The last argument places the
    // edge in region 1, the domain, in place of the exterior.
    t.edges.push_back(edge3(t, 9, 10, 1));
    return t;
}

// A single edge in the exterior with no faces. Its length is sqrt(1 + 4 + 4) = 3, so its parameter
// runs up to 3.
PartTables freeEdge()
{
    PartTables t;
    t.sdim = 3;
    t.vertices = {{{0, 0, 0}}, {{1, 2, 2}}};
    t.edges = {edge3(t, 0, 1)};
    return t;
}

// Runs one set of checks over shapes of differing dimension, then looks closer at the two blocks
// that hold something inside.
TEST(Tolvex3Part, FixturesAndTheirTables)
{
    PartTables point;
    point.sdim = 3;
    point.vertices = {{{1, 2, 3}}};
    const struct {
        const char* label;
        PartTables tables;
        // Numbers of vertices, edges, faces and domains. A void does not count as a domain: the
        // block with a void has 1 in the last place.
        std::vector<int> counts;
        std::vector<int> ups, downs;
        // Indexed by dimension 0 to 3. The inner vertex and the inner edge of the third case do
        // not count, since they belong to a face and to the domain.
        std::vector<int> freeIsol;
        std::array<double, 6> box;  // min, then max
    } cases[] = {
        {"block", tqtolvexgeom::blockTables(DVec3(-1, 0, 1), DVec3(2, 3, 5)), {8, 12, 6, 1}, {0, 0, 0, 0, 0, 0},
         {1, 1, 1, 1, 1, 1}, {0, 0, 0, 1}, {-1, 0, 1, 2, 3, 5}},
        {"block with a void", blockWithVoid(), {16, 24, 12, 1}, {0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1},
         {1, 1, 1, 1, 1, 1, -1, -1, -1, -1, -1, -1}, {0, 0, 0, 1}, {0, 0, 0, 4, 4, 4}},
        {"block with inner entities", blockWithInner(), {11, 13, 6, 1}, {0, 0, 0, 0, 0, 0}, {1, 1, 1, 1, 1, 1},
         {0, 0, 0, 1}, {0, 0, 0, 1, 1, 1}},
        {"free edge", freeEdge(), {2, 1, 0, 0}, {}, {}, {0, 1, 0, 0}, {0, 0, 0, 1, 2, 2}},
        {"sheet", sheetTables(), {4, 4, 1, 0}, {0}, {0}, {0, 0, 1, 0}, {0, 0, 0, 1, 1, 0}},
        {"point", point, {1, 0, 0, 0}, {}, {}, {1, 0, 0, 0}, {1, 2, 3, 1, 2, 3}},
    };
    for (const auto& c : cases) {
        const auto part = Tolvex3Part::fromTables(c.tables);
        std::vector<int> counts;
        part->getNEnt(counts);
        EXPECT_EQ(counts, c.counts) << c.label;
        EXPECT_EQ(part->getNumFac(), c.counts[2]) << c.label;
        Array<int, 2> ud;
        part->getUpDownExt(ud);
        EXPECT_EQ(tableRow(ud, 0), c.ups) << c.label;
        EXPECT_EQ(tableRow(ud, 1), c.downs) << c.label;
        for (int d = 0; d <= 3; ++d)
            EXPECT_EQ(part->getNumFreeIsolEnt(d), c.freeIsol[d]) << c.label << " dim " << d;
        // A part is solid as soon as it has a domain; the sheet and the free edge have none.
        EXPECT_EQ(part->isSolid(), c.counts[3] > 0) << c.label;
        const auto box = part->getCoordBox(GeomMesh::FirstBox);
        ASSERT_EQ(box->getDim(), 3) << c.label;
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(box->getMinCoord().data()[k], c.box[k], 1e-12) << c.label;
            EXPECT_NEAR(box->getMaxCoord().data()[k], c.box[3 + k], 1e-12) << c.label;
        }
        // One manifold for each edge and each face, and none for vertices: the block with a void
        // gives 24 + 12 = 36.
        EXPECT_EQ(part->getManifolds().size(), c.tables.edges.size() + c.tables.faces.size()) << c.label;
    }

    const auto inner = Tolvex3Part::fromTables(blockWithInner());
    std::vector<std::pair<bool, int>> isol;
    inner->getVtxIsolDomExt(isol);
    EXPECT_EQ(isol[8], std::pair(false, 0)) << "a vertex inside a face is not isolated in a region";
    EXPECT_EQ(isol[9], std::pair(false, 0));
    Array<double, 2> minCoord, maxCoord;
    // Asks for the box of domain 1 alone; the element at index 2 is the z value of its upper
    // corner.
    inner->getSubMinMaxCoord(1, minCoord, maxCoord, GeomMesh::FirstBox);
    EXPECT_NEAR(maxCoord.data()[2], 1, 1e-12);

    // The void: the cavity is not part of the domain's outer boundary box, but bounds it.
    const auto holed = Tolvex3Part::fromTables(blockWithVoid());
    Array<int, 2> plain;
    // Without the extension a void reads as the exterior, so the last cavity face answers 0 here
    // where the extended table above gave -1.
    holed->getUpDown(plain, false);
    EXPECT_EQ(tableRow(plain, 1).back(), 0);
    // A void can be asked for by its negative number, and its box is that of the cavity, from 1 to
    // 2.
    holed->getSubMinMaxCoord(-1, minCoord, maxCoord, GeomMesh::FirstBox);
    EXPECT_NEAR(minCoord.data()[0], 1, 1e-12);
    EXPECT_NEAR(maxCoord.data()[0], 2, 1e-12);
}

// An entry holds the index in the first dimension, the index in the second and a code. The test
// reads exact lists where they are short, and sizes or single entries elsewhere.
TEST(Tolvex3Part, AdjacencyGraphsOfTheBlock)
{
    const auto block = Tolvex3Part::fromTables(unitBlock());
    // The code tells the side: +1 for the region above a face, here the exterior 0, and -1 for the
    // region below it, the domain 1.
    EXPECT_EQ(graph(*block, 2, 3), (Entries{{0, 0, 1},  {1, 0, 1},  {2, 0, 1},  {3, 0, 1},  {4, 0, 1},  {5, 0, 1},
                                            {0, 1, -1}, {1, 1, -1}, {2, 1, -1}, {3, 1, -1}, {4, 1, -1}, {5, 1, -1}}));
    EXPECT_EQ(graph(*block, 3, 3), (Entries{{0, 1, 1}, {1, 0, 1}}));
    EXPECT_EQ(graph(*block, 3, 2), transposed(graph(*block, 2, 3)));
    EXPECT_EQ(graph(*block, 1, 0), transposed(graph(*block, 0, 1)));
    // Edge 0 (bottom front) runs along the front face's boundary and against the bottom's.
    const Entries edgeFace = graph(*block, 1, 2);
    // Counting to exactly 1 also catches an entry that is listed twice, which a plain search would
    // let pass.
    EXPECT_EQ(std::count(edgeFace.begin(), edgeFace.end(), std::array<int, 3>{0, 2, 1}), 1);
    EXPECT_EQ(std::count(edgeFace.begin(), edgeFace.end(), std::array<int, 3>{0, 0, -1}), 1);
    EXPECT_EQ(graph(*block, 0, 1).front(), (std::array<int, 3>{0, 0, 1}));
    EXPECT_EQ(graph(*block, 2, 2)[0], (std::array<int, 3>{0, 2, 1})) << "the bottom meets front, right, back, left";
    EXPECT_EQ(graph(*block, 0, 3)[1], (std::array<int, 3>{0, 1, 1}));

    // Every vertex on 3 edges and 3 faces, every edge on 2 faces with 4 neighbouring edges.
    const struct {
        // Neighbours count from both sides, so 12 edges with 4 neighbours each give 48. The
        // exterior counts as a region, which is why 8 vertices touching 2 regions give 16 for
        // dimensions 0 and 3.
        int d1, d2;
        std::size_t size;
    } sizes[] = {{0, 0, 24}, {0, 1, 24}, {0, 2, 24}, {0, 3, 16}, {1, 1, 48},
                 {1, 2, 24}, {1, 3, 24}, {2, 2, 24}, {2, 3, 12}, {3, 3, 2}};
    for (const auto& s : sizes)
        EXPECT_EQ(graph(*block, s.d1, s.d2).size(), s.size) << s.d1 << ", " << s.d2;
    EXPECT_EQ(block->getDomAdj()->getNumConComp(), 1);

    // Entities inside a face or a domain; an edge inside a face and a face passing an edge both ways.
    PartTables t = blockWithInner();
    // Code 2 marks an edge that lies inside the face and does not bound it.
    t.faces[1].edges.emplace_back(12, 2);
    t.vertices[9].coord = DVec3(0.25, 0.5, 1);
    t.vertices[10].coord = DVec3(0.75, 0.5, 1);
    // Rebuilt after the two vertices have moved to the top plane, because the earlier curve still
    // runs at z = 0.5. The region falls back to 0, as the edge now lies in a face.
    t.edges[12] = edge3(t, 9, 10);
    // Face 0 already holds edge 0 with code -1. With +1 added it passes the edge both ways, and
    // the graph is expected to give the single code 2 in place of the two signs.
    t.faces[0].edges.emplace_back(0, 1);
    const auto inner = Tolvex3Part::fromTables(blockWithInner());
    const auto onFaces = Tolvex3Part::fromTables(t);
    const auto contains = [](const Entries& entries, std::array<int, 3> entry) {
        return std::find(entries.begin(), entries.end(), entry) != entries.end();
    };
    EXPECT_TRUE(contains(graph(*inner, 0, 2), {8, 1, 1}));
    // A vertex inside the top face touches the exterior as well as the domain, whereas edge 12
    // inside the domain must not touch region 0.
    EXPECT_TRUE(contains(graph(*inner, 0, 3), {8, 0, 1}));
    EXPECT_TRUE(contains(graph(*inner, 0, 3), {9, 1, 1}));
    EXPECT_TRUE(contains(graph(*inner, 1, 3), {12, 1, 1}));
    EXPECT_FALSE(contains(graph(*inner, 1, 3), {12, 0, 1}));
    EXPECT_TRUE(contains(graph(*onFaces, 1, 2), {12, 1, 2}));
    EXPECT_TRUE(contains(graph(*onFaces, 1, 2), {0, 0, 2}));
    EXPECT_FALSE(contains(graph(*onFaces, 1, 2), {0, 0, -1}));
    EXPECT_TRUE(contains(graph(*onFaces, 1, 3), {12, 0, 1}));
    EXPECT_EQ(onFaces->getNumFreeIsolEnt(1), 0);

    // Voids: kept with ext, the exterior otherwise.
    const auto holed = Tolvex3Part::fromTables(blockWithVoid());
    // Face 6 is the first of the cavity. The same face is read twice, so the two calls differ only
    // in whether the void keeps its number -1 or becomes 0.
    EXPECT_TRUE(contains(graph(*holed, 2, 3, true), {6, -1, -1}));
    EXPECT_TRUE(contains(graph(*holed, 2, 3, false), {6, 0, -1}));
    EXPECT_TRUE(contains(graph(*holed, 3, 3, true), {-1, 1, 1}));
    EXPECT_EQ(holed->getNumConComp(), 1);

    // Built once and shared; the partial adjacency is then the complete one.
    std::vector<std::shared_ptr<vngeom::DomAdj>> seen(32);
#pragma omp parallel for num_threads(8)
    for (int i = 0; i < 32; ++i)
        seen[i] = holed->getDomAdj();
    for (const auto& s : seen)
        EXPECT_EQ(s, seen[0]);
    EXPECT_EQ(holed->getDomAdjPartial({{3}, {3}}), seen[0]);
    // The vector still holds the old adjacency, so its address cannot be reused and the inequality
    // below really shows that a new object was built.
    holed->resetAdjCache();
    EXPECT_NE(holed->getDomAdjPartial({{3}, {3}}), seen[0]);

    std::vector<std::shared_ptr<AdjacencyGraph<int>>> graphs(2);
    // An empty request must also empty the output, which starts with two elements, so that no
    // graph of an earlier call is left in it.
    block->adj({}, graphs, false);
    EXPECT_TRUE(graphs.empty());
    EXPECT_EQ(thrownBy([&] { block->adj({{0, 4}, {1, 1}}, graphs, false); }).getMessage(0),
              "Illegal_domain_type_in_adjacency_algorithm");
    EXPECT_EQ(graphs.size(), 1u) << "the graphs before the bad pair stay";
}

// Each case spoils one thing in a copy of a valid block. The detail must name the entity and the
// reason, so a refusal for some other cause fails the test.
TEST(Tolvex3Part, InconsistentTablesAreRefused)
{
    const PartTables base = unitBlock();
    const struct {
        const char* detail;
        PartTables tables;
    } cases[] = {
        {"tables: not 3D", changed(base, [](PartTables& t) { t.sdim = 2; })},
        {"vertex 3: face out of range", changed(base, [](PartTables& t) { t.vertices[3].face = 6; })},
        {"edge 4: polyline beside a curve", changed(base, [](PartTables& t) { t.edges[4].polyline = {{0, 0, 1}}; })},
        {"edge 5: polyline point not finite", changed(base, [](PartTables& t) {
             // The edge is remade without a curve first; otherwise the polyline would be refused
             // for standing beside a curve, before its points mattered.
             t.edges[5] = tqtolvexgeom::edge3(t.edges[5].start, t.edges[5].end, nullptr, 0, 0);
             t.edges[5].polyline = {{0, NAN, 1}};
         })},
        {"edge 7: region out of range", changed(base, [](PartTables& t) { t.edges[7].region = 2; })},
        {"edge 9: curve misses an end vertex", changed(base, [](PartTables& t) { t.edges[9].end = 6; })},
        {"face 2: region out of range", changed(base, [](PartTables& t) { t.faces[2].up = -1; })},
        {"face 3: no surface", changed(base, [](PartTables& t) { t.faces[3].surface = nullptr; })},
        {"face 1: sense not +1 or -1", changed(base, [](PartTables& t) { t.faces[1].sense = 0; })},
        {"face 0: parameter box outside the surface", changed(base, [](PartTables& t) { t.faces[0].umax = 2; })},
        {"face 0: parameter box outside the surface", changed(base, [](PartTables& t) { t.faces[0].vmin = 1; })},
        {"face 5: edge out of range", changed(base, [](PartTables& t) { t.faces[5].edges[1].first = 12; })},
        {"face 5: edge out of range", changed(base, [](PartTables& t) { t.faces[5].edges[1].first = -1; })},
        {"face 2: edge out of range", changed(base, [](PartTables& t) { t.faces[2].edges[0].first = 1 << 20; })},
        {"face 4: edge code not +1, -1 or 2", changed(base, [](PartTables& t) { t.faces[4].edges[0].second = 0; })},
    };
    for (const auto& c : cases) {
        const vnbase::Exception e = thrownBy([&] { Tolvex3Part::fromTables(c.tables); });
        EXPECT_EQ(e.getMessage(0), "Internal_geometry_error") << c.detail;
        EXPECT_EQ(e.getDetail(0), c.detail);
    }
}

// Tries the types -2 to 4 on parts of differing content. Type -1 takes any of these parts, 0 to 3
// demand points, curves, surfaces or solids, and the two outer values are no types at all.
TEST(Tolvex3Part, Types)
{
    PartTables point;
    point.sdim = 3;
    point.vertices = {{{1, 2, 3}}};
    PartTables blockAndPoint = unitBlock();
    // The extra vertex lies away from the block and belongs to nothing, so the part no longer
    // passes as a solid.
    blockAndPoint.vertices.push_back({{5, 5, 5}});
    PartTables empty;
    empty.sdim = 3;
    const std::string invalid = "Invalid geometry object type";
    const std::string pointFaces = "Point objects must not contain faces", curveFaces = "Curve objects must not contain faces";
    const std::string surfaceDomain = "Surface objects must not contain domains: Face";
    // The refusal of each type -2 .. 4, empty where it is accepted.
    const struct {
        const char* label;
        PartTables tables;
        std::vector<int> accepted;
        // Entry t + 2 belongs to type t. The texts also fix which complaint wins: a block tried as
        // a point is refused for its faces, although it has edges too.
        std::vector<std::string> refusals;
    } cases[] = {
        {"block", unitBlock(), {-1, 3}, {invalid, "", pointFaces, curveFaces, surfaceDomain, "", invalid}},
        {"sheet",
         sheetTables(),
         {-1, 2},
         {invalid, "", pointFaces, curveFaces, "", "Solid objects must not contain isolated faces: Face", invalid}},
        {"free edge",
         freeEdge(),
         {-1, 1},
         {invalid, "", "Point objects must not contain edges", "",
          "Surface objects must not contain isolated edges: Edge", "Solid objects must not contain isolated edges: Edge",
          invalid}},
        {"point",
         point,
         {-1, 0},
         {invalid, "", "", "Curve objects must not contain isolated vertices: Vertex",
          "Surface objects must not contain isolated vertices: Vertex",
          "Solid objects must not contain isolated vertices: Vertex", invalid}},
        {"block and point",
         blockAndPoint,
         {-1},
         {invalid, "", pointFaces, curveFaces, surfaceDomain, "Solid objects must not contain isolated vertices: Vertex",
          invalid}},
        {"nothing", empty, {-1, 0, 1, 2, 3}, {invalid, "", "", "", "", "", invalid}},
    };
    for (const auto& c : cases) {
        const auto part = Tolvex3Part::fromTables(c.tables);
        expectAcceptedTypes(*part, c.accepted, [&](int t) { return c.refusals.at(t + 2); }, c.label);
    }
}

// Reads geometry back entity by entity, then checks what copies keep.
TEST(Tolvex3Part, EntityDataCopiesAndCad)
{
    // The three sides differ, so an answer taken from the wrong axis shows up: edge 1 has length 3
    // and edge 10 has length 4.
    const PartTables tables = tqtolvexgeom::blockTables(DVec3(0, 0, 0), DVec3(2, 3, 4));
    const auto block = Tolvex3Part::fromTables(tables);
    EXPECT_EQ(block->getClassID(), "TolvexPart3");
    vnvec::SmallSet<std::pair<int, int>, 4> faces;
    block->getEdgAdjFac(0, faces);
    ASSERT_EQ(faces.size(), 2);
    EXPECT_EQ(faces[0], std::pair(0, -1));
    EXPECT_EQ(faces[1], std::pair(2, 1));
    // Compares pointers, not shapes: the part must hand out the very curve object that the tables
    // hold.
    EXPECT_EQ(block->getEdgeCurve(5), tables.edges[5].curve3);
    EXPECT_EQ(block->getFacMfd(4), tables.faces[4].surface);
    EXPECT_EQ(block->getBndMfdSense(3), 1);

    // Through the 3D base: the planes at their first vertex with outward normals, straight
    // edges at their start with their tangents, and the edge parameters (0, arc length).
    const struct {
        int edim, ent;
        DVec3 point, direction;
    } linear[] = {
        {2, 0, {0, 0, 0}, {0, 0, -1}}, {2, 1, {0, 0, 4}, {0, 0, 1}}, {2, 3, {2, 0, 0}, {1, 0, 0}},
        {2, 5, {0, 0, 0}, {-1, 0, 0}}, {1, 9, {2, 0, 0}, {0, 0, 1}}, {1, 2, {2, 3, 0}, {-1, 0, 0}},
    };
    for (const auto& c : linear) {
        ASSERT_TRUE(block->isEntityLinear(c.edim, c.ent));
        LinearEntityData data;
        block->getLinearEntityData(c.edim, c.ent, data);
        EXPECT_LT((data.point - c.point).norm(), 1e-12) << c.edim << " " << c.ent;
        EXPECT_LT((data.direction - c.direction).norm(), 1e-12) << c.edim << " " << c.ent;
    }
    Array<double, 2> params;
    block->getEdgParam(params);
    // One column for each of the 12 edges, with the start parameter in row 0 and the end parameter
    // in row 1.
    ASSERT_EQ(params.dim(1), 12u);
    EXPECT_EQ(params(0, 10), 0.0);
    EXPECT_NEAR(params(1, 10), 4, 1e-12);
    EXPECT_NEAR(params(1, 1), 3, 1e-12);
    PartTables curved = unitBlock();
    curved.faces[1].surface = std::make_shared<TolvexSphere>();
    // The parameter limits are narrowed along with the change of surface, since those of the plane
    // need not suit a sphere.
    curved.faces[1].umax = curved.faces[1].vmax = 0.5;
    EXPECT_FALSE(Tolvex3Part(curved).isEntityLinear(2, 1));

    const EdgePolygon& vertical = *block->getEdgePolygon(10, false);
    EXPECT_EQ(vertical.getSDim(), 3);
    EXPECT_NEAR(vertical.getArcLength(), 4, 1e-12);

    // Copies share the manifolds; the CAD flag goes only with duplicate.
    EXPECT_FALSE(block->hasCadRep());
    // A part without the CAD flag refuses the conversion, so the copies below start from a second
    // part with the flag set.
    EXPECT_EQ(thrownBy([&] { block->convertToTolvex(); }).getMessage(0),
              "Unsupported_operation_on_this_type_of_object");
    PartTables withCad = tables;
    withCad.cad = true;
    const auto cad = Tolvex3Part::fromTables(withCad);
    const auto copy = std::dynamic_pointer_cast<Tolvex3Part>(cad->duplicate());
    const auto converted = std::dynamic_pointer_cast<Tolvex3Part>(cad->convertToTolvex());
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(converted, nullptr);
    EXPECT_TRUE(copy->hasCadRep());
    EXPECT_FALSE(converted->hasCadRep());
    EXPECT_EQ(converted->getTables().faces[2].surface, tables.faces[2].surface);
    EXPECT_EQ(converted->getNumFac(), 6);
}

// Each edge's faces with their codes, scanned from the tables' face lists in face order.
std::vector<std::vector<std::pair<int, int>>> scannedEdgeFaces(const Tolvex3Part& part)
{
    std::vector<std::vector<std::pair<int, int>>> out(static_cast<std::size_t>(part.getNumEdg()));
    for (int f = 0; f < part.getNumFac(); ++f)
        for (const auto& [e, code] : part.getTables().faces[f].edges) out[e].push_back({f, code});
    return out;
}

// Compares in order, not as sets. The same set is passed for each edge without being cleared, so
// the query has to replace its contents and not append to them.
void expectEdgeFacesScanned(const Tolvex3Part& part, const std::string& what)
{
    const auto expected = scannedEdgeFaces(part);
    vnvec::SmallSet<std::pair<int, int>, 4> faces;
    for (int e = 0; e < part.getNumEdg(); ++e) {
        part.getEdgAdjFac(e, faces);
        const std::vector<std::pair<int, int>> got(faces.begin(), faces.end());
        EXPECT_EQ(got, expected[e]) << what << " edge " << e;
    }
}

// The edits follow one another on a single part, and the edge lists are checked after each stage.
// Lists built once and not updated would fail at the next check.
TEST(Tolvex3Part, EdgeFacesFollowSwapsAndSplits)
{
    const auto part = Tolvex3Part::fromTables(blocktesting::stackedBlocks(DVec3(1, 2, 1), {1, 0.5, 2}));
    expectEdgeFacesScanned(*part, "stacked");
    // Turning an edge changes its code in the faces around it, and turning a face changes the
    // codes of its own edges, so both lookups have to follow.
    part->swapEdgOrient(13);
    part->swapFacOrient(6);
    expectEdgeFacesScanned(*part, "swapped");
    std::vector<int> newVertices, newEdges;
    // Two cuts leave three pieces, and the faces that held edge 4 must then list the pieces.
    part->partitionEdgeFromParam(4, {0.3, 0.6}, false, newVertices, newEdges);
    ASSERT_EQ(newEdges.size(), 3u);
    expectEdgeFacesScanned(*part, "split");
    const auto copy = std::dynamic_pointer_cast<Tolvex3Part>(part->duplicate());
    ASSERT_TRUE(copy);
    expectEdgeFacesScanned(*copy, "copy");
    vnvec::SmallSet<std::pair<int, int>, 4> faces;
    // The number of edges is one past the last valid index, also after the split has raised it.
    EXPECT_TRUE(thrownBy([&] { part->getEdgAdjFac(part->getNumEdg(), faces); }).is("Internal_geometry_error"));
}

// The three cases separate the flag from the data: body id and link are answered only for a CAD
// part, and the link only if one was given.
TEST(Tolvex3Part, CadPartsAnswerTheirBodyIdAndLinkHistory)
{
    const auto link = std::make_shared<AssocHistory>(std::vector<int>{1, 0}, 3);
    struct Case {
        bool cad;
        std::shared_ptr<AssocHistory> link;
        bool answersBody, answersLink;
    };
    for (const Case& c : {Case{true, link, true, true}, Case{true, nullptr, true, false},
                          Case{false, link, false, false}}) {
        PartTables tables = unitBlock();
        tables.cad = c.cad;
        // Set in all three cases, so a refusal to give the body id comes from the flag and not
        // from a missing id.
        tables.bodyId = "b1";
        tables.cadLink = c.link;
        const auto part = Tolvex3Part::fromTables(tables);
        if (c.answersBody)
            EXPECT_EQ(part->getBodyID(), "b1");
        else
            EXPECT_EQ(thrownBy([&] { part->getBodyID(); }).getMessage(0),
                      "Unsupported_operation_on_this_type_of_object");
        if (!c.answersLink) {
            EXPECT_EQ(thrownBy([&] { part->calcCADLinkAssoc({}, false); }).getMessage(0),
                      "Unsupported_operation_on_this_type_of_object");
            continue;
        }
        const auto answer = part->calcCADLinkAssoc({part}, true);
        ASSERT_NE(answer, nullptr);
        // The caller gets an object of its own, with the same two parents in the order 1, 0, so
        // changing it cannot alter the history kept by the part.
        EXPECT_NE(answer, link) << "a copy";
        ASSERT_EQ(answer->getNParents(), 2);
        EXPECT_EQ(answer->getParentIndex(0), 1);
        EXPECT_EQ(answer->getParentIndex(1), 0);
    }
}

TEST(TolvexTablePart, PartsAreReal)
{
    const auto part = Tolvex2Part::fromTables(tqtolvexgeom::rectangleTables(0, 0, 1, 1));
    EXPECT_FALSE(part->isVirtualGeom());
}

}  // namespace

namespace {

// A point or vector of the local hinge frame, turned and moved off the axes.
DVec3 hingePlaced(const DVec3& local, bool point)
{
    const DVec3 x(1.0 / 3, 2.0 / 3, 2.0 / 3), y(2.0 / 3, 1.0 / 3, -2.0 / 3), z(-2.0 / 3, 2.0 / 3, -1.0 / 3);
    const DVec3 turned = x * local[0] + y * local[1] + z * local[2];
    return point ? turned + DVec3(0.3, -1.2, 2.5) : turned;
}

// Edge 0 from local (0, 0, 0) to (1, 0, 0) between face 0, the unit square towards local y in
// the local xy-plane, and face 1 on second, which holds the edge and reaches the far points
// (at local x 0 and 1); the faces run along and against edge 0.
PartTables hingeTables(const std::shared_ptr<TolvexSurf>& second, const DVec3& far0, const DVec3& far1)
{
    PartTables t;
    t.sdim = 3;
    for (const DVec3& p : {DVec3(0, 0, 0), DVec3(1, 0, 0), DVec3(1, 1, 0), DVec3(0, 1, 0)})
        t.vertices.push_back({hingePlaced(p, true)});
    // The far point at local x = 1 is vertex 4 and the one at x = 0 is vertex 5, so the edges can
    // run on from vertex 1 through 4 and 5 back to 0. Swapping these two lines would cross the
    // sides of face 1.
    t.vertices.push_back({hingePlaced(far1, true)});
    t.vertices.push_back({hingePlaced(far0, true)});
    for (const auto& [a, b] : std::vector<std::pair<int, int>>{{0, 1}, {1, 2}, {2, 3}, {3, 0}, {1, 4}, {4, 5}, {5, 0}})
        t.edges.push_back(edge3(t, a, b));
    // Takes the whole parameter range of the surface as the face's box, which keeps it inside the
    // limits that fromTables checks.
    const auto face = [](const std::shared_ptr<TolvexSurf>& surface, std::vector<std::pair<int, int>> edges) {
        PartTables::Face f;
        f.surface = surface;
        f.umin = surface->getParMin(0);
        f.umax = surface->getParMax(0);
        f.vmin = surface->getParMin(1);
        f.vmax = surface->getParMax(1);
        f.edges = std::move(edges);
        return f;
    };
    const auto flat = std::make_shared<TolvexPlane>(hingePlaced(DVec3(0, 0, 0), true), hingePlaced(DVec3(1, 0, 0), false),
                                                    hingePlaced(DVec3(0, 1, 0), false), 0, 1, 0, 1);
    t.faces = {face(flat, {{0, 1}, {1, 1}, {2, 1}, {3, 1}}), face(second, {{0, -1}, {4, 1}, {5, 1}, {6, 1}})};
    return t;
}

// The oriented unit normal of a face at the generic projection of x onto its surface.
DVec3 projectedNormal(const PartTables::Face& face, const DVec3& x, double tol)
{
    vnvec::DVec2 par;
    double dist = 0;
    face.surface->surfProjectOne(x, par, dist, tol, std::numeric_limits<double>::infinity(), true, false);
    DVec3 point, xu, xv;
    face.surface->evalDeriv(1, &point, &xu, &xv, nullptr, nullptr, nullptr, par[0], par[1]);
    const DVec3 normal = vnvec::cross(xu, xv);
    return normal * (face.sense / normal.norm());
}

}  // namespace

// Each angle is checked twice: exactly against the same calculation done through projection, and
// within a tolerance against the value known from the construction.
TEST(Tolvex3Part, FaceAnglesOfTiltedPlanesAndCurvedFacesMatchTheGenericProjection)
{
    const double r = 0.7;
    const DVec3 axis = hingePlaced(DVec3(1, 0, 0), false), towardsY = hingePlaced(DVec3(0, 1, 0), false);
    struct Case {
        const char* name;
        std::shared_ptr<TolvexSurf> second;
        DVec3 far0, far1;
        double angle;
    };
    std::vector<Case> cases;
    for (double a : {std::numbers::pi / 3, 2 * std::numbers::pi / 3, 0.1}) {
        // The fold direction lies at angle a from local y, so the normals (0, 0, 1) and (0, -sin
        // a, cos a) have the cosine cos a and meet at angle a. The factors 2.5 and 0.4 change
        // lengths but not these directions.
        const DVec3 fold(0, std::cos(a), std::sin(a));
        cases.push_back({"fold", std::make_shared<TolvexPlane>(hingePlaced(DVec3(0, 0, 0), true), axis * 2.5,
                                                               hingePlaced(fold, false) * 0.4, 0, 1, 0, 1),
                         fold, DVec3(1, 0, 0) + fold, a});
    }
    // Edge 0 is the cylinder's generator at angle 0.6, off its parameter origin, where its normal
    // is minus the radial direction local (0, cos 0.6, sin 0.6).
    const auto radial = [r](double phi) { return DVec3(0, r * std::cos(phi), r * std::sin(phi)); };
    // Shifting the axis by -radial(0.6) brings the generator at 0.6 onto edge 0. The normal (0,
    // -cos 0.6, -sin 0.6) has the cosine -sin 0.6 with local z, which gives the angle pi / 2 +
    // 0.6, about 2.171.
    const DVec3 arc = radial(1.1) - radial(0.6);
    cases.push_back({"cylinder",
                     std::make_shared<TolvexCylinder>(hingePlaced(-radial(0.6), true), axis, towardsY, r, 0.6, 1.1, 0,
                                                      1, true),
                     arc, DVec3(1, 0, 0) + arc, std::numbers::pi / 2 + 0.6});
    for (const Case& c : cases) {
        const PartTables t = hingeTables(c.second, c.far0, c.far1);
        const auto part = Tolvex3Part::fromTables(t);
        double expected = 0;
        const auto& edge = t.edges[0];
        // Takes the largest angle over the start, middle and end of the edge, starting from 0.
        for (double s : {edge.t0, 0.5 * (edge.t0 + edge.t1), edge.t1}) {
            DVec3 x;
            edge.curve3->evalDeriv(0, &x[0], nullptr, nullptr, nullptr, s);
            const double cosine = dot(projectedNormal(t.faces[0], x, part->getAbsTol()),
                                      projectedNormal(t.faces[1], x, part->getAbsTol()));
            // Rounding can push the cosine of unit normals just beyond 1, where acos gives NaN;
            // std::max would then drop that sample without notice.
            expected = std::max(expected, std::acos(std::clamp(cosine, -1.0, 1.0)));
        }
        const double angle = part->edgeMaxFaceAngleSingle(0, 0, 0, 1, false, vngeom::DirAlong, {});
        EXPECT_EQ(angle, expected) << c.name;
        EXPECT_NEAR(angle, c.angle, 1e-9) << c.name;
    }
}

// The normal of a face at its vertex, read without projection on a plane, is the one the
// projection gives, on a tilted plane beside a plane and beside a cylinder, in both orientations
// of the plane; a vertex outside the part is refused on either surface.
TEST(Tolvex3Part, FaceNormalsAtVerticesMatchTheProjection)
{
    const DVec3 axis = hingePlaced(DVec3(1, 0, 0), false), fold(0, 0.6, 0.8);
    const std::vector<std::shared_ptr<TolvexSurf>> seconds{
        std::make_shared<TolvexPlane>(hingePlaced(DVec3(0, 0, 0), true), axis * 2.5, hingePlaced(fold, false), 0, 1,
                                      0, 1),
        std::make_shared<TolvexCylinder>(hingePlaced(DVec3(0, -0.7, 0), true), axis,
                                         hingePlaced(DVec3(0, 1, 0), false), 0.7, 0.0, 0.5, 0, 1, true)};
    for (const auto& second : seconds) {
        // The far point must lie on the second surface. On the cylinder it is the point at angle
        // 0.5 measured from edge 0, about (0, -0.086, 0.336).
        const DVec3 arc = second->getClassID() == "TolvexPlane"
                              ? fold
                              : DVec3(0, 0.7 * std::cos(0.5) - 0.7, 0.7 * std::sin(0.5));
        const auto part = Tolvex3Part::fromTables(hingeTables(second, arc, DVec3(1, 0, 0) + arc));
        for (bool swapped : {false, true}) {
            // Turns face 0 only, the plane, before the second pass, so a normal that ignores the
            // orientation differs from the projected one there.
            if (swapped) part->swapFacOrient(0);
            const std::shared_ptr<vngeom::DomAdj> adj = part->getDomAdj();
            for (int f = 0; f < part->getNumFac(); ++f)
                for (const auto& [v, code] : adj->getAdjForDimPair(2, 0, vngeom::MergeVoidRegions).at(f)) {
                    DVec3 read, projected;
                    part->getFacNormalInVtx(f, v, read);
                    // The qualified name runs the Geom3Real version on the same part; a plain call
                    // would compare the method with itself.
                    part->Geom3Real::getFacNormalInVtx(f, v, projected);
                    EXPECT_EQ(read, projected) << second->getClassID() << " face " << f << " vertex " << v;
                }
        }
        DVec3 n;
        for (int f = 0; f < part->getNumFac(); ++f)
            EXPECT_EQ(thrownBy([&] { part->getFacNormalInVtx(f, part->getNumVtx(), n); }).getMessage(0),
                      "Internal_geometry_error");
    }
}
