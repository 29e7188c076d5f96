/*
 * Checks planar parts built from entity tables: their counts, boxes, adjacency, entity data and
 * edge polygons, and the errors for tables that do not fit together. Most parts come from fixtures
 * such as rectangleTables, changed where a case needs it, and pass through
 * Tolvex2Part::fromTables; the last test instead fills a part from the planar face of a 3D one.
 * Regions share one numbering throughout: 0 is the exterior, positive numbers are domains and
 * negative ones finite voids. Adjacency and edge polygons are kept by the part after the first
 * request, so two tests also ask for them from several threads.
 */
#include "../../geom/assoc/assoctesting.h"
#include "parttesting.h"
#include "tqgeom/adjacencygraph.h"
#include "tqgeom/assochistory.h"
#include "tqgeom/box.h"
#include "tqgeom/domadj.h"
#include "tqgeom/edgepolygon.h"
#include "tqgeom/ibsplinecurve.h"
#include "tqutil/prop.h"
#include "tqarray/array.h"
#include "tqtolvexgeom/arclengthapprox.h"
#include "tqtolvexgeom/tolvexcurves.h"
#include "tqtolvexgeom/tolvex2part.h"
#include "tqtolvexgeom/tolvex3part.h"
#include "tqtolvexgeom/tolvexsurfaces.h"

#include "thrown.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace {

using tqtolvexgeom::PartTables;
using vnvec::DVec2;

// A rectangle with a hole: the inner square's edges bound finite void 1 (-1) and the domain;
// vertex 8 lies isolated in the domain, vertex 9 in the void (a free isolated vertex).
PartTables rectangleWithVoid()
{
    PartTables t = tqtolvexgeom::rectangleTables(0, 0, 4, 4);
    // The hole's edges run counter-clockwise like the outer ones, so their down sides face
    // inwards. That is why down names the void and up the domain around it.
    const PartTables hole = tqtolvexgeom::rectangleTables(1, 1, 2, 2);
    for (const auto& v : hole.vertices)
        t.vertices.push_back(v);
    for (auto e : hole.edges) {
        // The hole's vertices were appended after the four outer ones, so its edges must count
        // from 4: edge 0-1 becomes 4-5.
        e.start += 4;
        e.end += 4;
        e.up = 1;
        e.down = -1;
        t.edges.push_back(e);
    }
    // The number after the coordinates is the region the isolated vertex lies in: 1 for the
    // domain, -1 for the void.
    t.vertices.push_back({{3, 3, 0}, 1});
    t.vertices.push_back({{1.5, 1.5, 0}, -1});
    // Must cover the -1 used above, as a region beyond the declared counts is refused.
    t.numVoids = 1;
    return t;
}

TEST(Tolvex2Part, FixturesAndTheirTables)
{
    const struct {
        const char* label;
        PartTables tables;
        // Numbers of vertices, edges and domains. Voids are not counted: the rectangle with a void
        // still has 1 domain.
        std::vector<int> counts;
        std::vector<int> starts, ends, ups, downs;
        bool solid;
        std::array<double, 4> box;  // xmin, ymin, xmax, ymax
    } cases[] = {
        {"rectangle", tqtolvexgeom::rectangleTables(-1, 0, 3, 2), {4, 4, 1}, {0, 1, 2, 3}, {1, 2, 3, 0}, {0, 0, 0, 0},
         {1, 1, 1, 1}, true, {-1, 0, 3, 2}},
        {"disk", tqtolvexgeom::diskTables(DVec2(1, 1), 2), {2, 2, 1}, {0, 1}, {1, 0}, {0, 0}, {1, 1}, true,
         {-1, -1, 3, 3}},
        {"segment", tqtolvexgeom::segmentTables(DVec2(0, 0), DVec2(3, 4)), {2, 1, 0}, {0}, {1}, {0}, {0}, false,
         {0, 0, 3, 4}},
        {"rectangle with a void", rectangleWithVoid(), {10, 8, 1}, {0, 1, 2, 3, 4, 5, 6, 7}, {1, 2, 3, 0, 5, 6, 7, 4},
         {0, 0, 0, 0, 1, 1, 1, 1}, {1, 1, 1, 1, -1, -1, -1, -1}, false, {0, 0, 4, 4}},
    };
    for (const auto& c : cases) {
        const auto part = Tolvex2Part::fromTables(c.tables);
        std::vector<int> counts;
        part->getNEnt(counts);
        EXPECT_EQ(counts, c.counts) << c.label;
        Array<int, 2> ev, ud;
        part->getEdgVtx(ev);
        // This variant keeps voids as negative numbers, as the last case shows with -1 on the down
        // sides of its hole.
        part->getUpDownExt(ud);
        EXPECT_EQ(tableRow(ev, 0), c.starts) << c.label;
        EXPECT_EQ(tableRow(ev, 1), c.ends) << c.label;
        EXPECT_EQ(tableRow(ud, 0), c.ups) << c.label;
        EXPECT_EQ(tableRow(ud, 1), c.downs) << c.label;
        EXPECT_EQ(part->isSolid(), c.solid) << c.label;
        const auto box = part->getCoordBox(GeomMesh::FirstBox);
        ASSERT_EQ(box->getDim(), 2) << c.label;
        for (int k = 0; k < 2; ++k) {
            // The minima come first in the expected box and the maxima two places later, hence the
            // index 2 + k.
            EXPECT_NEAR(box->getMinCoord().data()[k], c.box[k], 1e-12) << c.label;
            EXPECT_NEAR(box->getMaxCoord().data()[k], c.box[2 + k], 1e-12) << c.label;
        }
        EXPECT_EQ(part->getManifolds().size(), c.tables.edges.size()) << c.label;
    }

    // The void: negative up/down entries, a vertex isolated inside the domain and one inside the
    // void.
    const auto holed = Tolvex2Part::fromTables(rectangleWithVoid());
    Array<int, 2> upDown;
    // With false, finite voids are folded into the exterior, so the -1 of the hole's edges reads
    // 0; with true they keep their own number. The vertex and adjacency queries below take the
    // same switch.
    holed->getUpDown(upDown, false);
    EXPECT_EQ(tableRow(upDown, 1), (std::vector<int>{1, 1, 1, 1, 0, 0, 0, 0}));
    holed->getUpDown(upDown, true);
    EXPECT_EQ(tableRow(upDown, 1), (std::vector<int>{1, 1, 1, 1, -1, -1, -1, -1}));
    std::vector<std::pair<bool, int>> isol;
    holed->getVtxIsolDom(isol, true);
    // The flag tells whether the vertex is isolated, the number the region it lies in. A vertex on
    // an edge, such as 0, gives false and 0, so the number means something only when the flag is
    // true.
    EXPECT_EQ(isol[8], std::pair(true, 1));
    EXPECT_EQ(isol[9], std::pair(true, -1));
    EXPECT_EQ(isol[0], std::pair(false, 0));
    holed->getVtxIsolDom(isol, false);
    EXPECT_EQ(isol[8], std::pair(true, 1));
    EXPECT_EQ(isol[9], std::pair(true, 0));
    EXPECT_EQ(graph(*holed, 0, 2, false).back(), (std::array<int, 3>{9, 0, 1}));
    EXPECT_EQ(graph(*holed, 0, 2, true).back(), (std::array<int, 3>{9, -1, 1}));
}

// The square of the 2D adjacency: edges k from vertex k to k + 1, exterior up, domain 1 down.
TEST(Tolvex2Part, AdjacencyGraphsOfTheSquare)
{
    const auto square = Tolvex2Part::fromTables(tqtolvexgeom::rectangleTables(0, 0, 1, 1));
    // An entry holds the index in the first dimension, the index in the second and a value. Here 1
    // marks the edge's start and -1 its end: edge 3 runs from vertex 3 to 0, which gives {3, 3, 1}
    // and {0, 3, -1}.
    EXPECT_EQ(graph(*square, 0, 1),
              (Entries{{0, 0, 1}, {1, 1, 1}, {2, 2, 1}, {3, 3, 1}, {0, 3, -1}, {1, 0, -1}, {2, 1, -1}, {3, 2, -1}}));
    EXPECT_EQ(graph(*square, 1, 0),
              (Entries{{0, 0, 1}, {1, 1, 1}, {2, 2, 1}, {3, 3, 1}, {3, 0, -1}, {0, 1, -1}, {1, 2, -1}, {2, 3, -1}}));
    // For edges and regions the value is 1 on the up side and -1 on the down side. Region 0, the
    // exterior, takes part like a domain.
    EXPECT_EQ(graph(*square, 1, 2),
              (Entries{{0, 0, 1}, {1, 0, 1}, {2, 0, 1}, {3, 0, 1}, {0, 1, -1}, {1, 1, -1}, {2, 1, -1}, {3, 1, -1}}));
    // Between entities of the same dimension the value is 1 without a sign, and each pair appears
    // in both directions. Edges are neighbours when they share a vertex, so edge 0 has 1 and 3 but
    // not 2.
    EXPECT_EQ(graph(*square, 2, 2), (Entries{{0, 1, 1}, {1, 0, 1}}));
    EXPECT_EQ(graph(*square, 1, 1), (Entries{{0, 1, 1}, {0, 3, 1}, {1, 0, 1}, {1, 2, 1}, {2, 1, 1}, {2, 3, 1},
                                            {3, 0, 1}, {3, 2, 1}}));
    EXPECT_EQ(graph(*square, 0, 0), (Entries{{0, 1, 1}, {0, 3, 1}, {1, 0, 1}, {1, 2, 1}, {2, 1, 1}, {2, 3, 1},
                                            {3, 0, 1}, {3, 2, 1}}));

    // A closed edge (its curve a whole circle) and an edge with the exterior on both sides.
    PartTables loop;
    loop.vertices = {{{1, 0, 0}}};
    loop.edges = {tqtolvexgeom::edge2(0, 0, std::make_shared<TolvexArc2>(DVec2(0, 0), 1.0, 0.0, 2 * std::numbers::pi),
                                      0.0, 2 * std::numbers::pi, 0, 0)};
    const auto closed = Tolvex2Part::fromTables(loop);
    // Both roles fall on the same pair here, and the value is 2, not 1 - 1 = 0, so the relation is
    // not lost. The vertex still does not become its own neighbour.
    EXPECT_EQ(graph(*closed, 0, 1), (Entries{{0, 0, 2}}));
    EXPECT_TRUE(graph(*closed, 0, 0).empty());
    EXPECT_EQ(graph(*closed, 1, 2), (Entries{{0, 0, 2}}));

    // The adjacency is built once and shared; resetting gives a new one.
    const auto first = square->getDomAdj();
    // Sized before the loop, so that each thread writes only its own element and the vector never
    // reallocates.
    std::vector<std::shared_ptr<vngeom::DomAdj>> seen(64);
#pragma omp parallel for num_threads(8)
    for (int i = 0; i < 64; ++i)
        seen[i] = square->getDomAdj();
    for (const auto& s : seen)
        EXPECT_EQ(s, first);
    EXPECT_EQ(first->getNumConComp(), 1);
    square->resetAdjCache();
    // The pointer in first keeps the old object alive, so the new one cannot take its address and
    // make this comparison fail by chance.
    EXPECT_NE(square->getDomAdj(), first);

    std::vector<std::shared_ptr<AdjacencyGraph<int>>> graphs;
    // Dimension 3 does not exist in a 2D part, whose entities have dimensions 0 to 2.
    EXPECT_EQ(thrownBy([&] { square->adj({{0, 3}, {1, 1}}, graphs, false); }).getMessage(0),
              "Illegal_domain_type_in_adjacency_algorithm");
}

TEST(Tolvex2Part, InconsistentTablesAreRefused)
{
    // Vertices and edges are numbered 0 to 3, and the only domain is 1. Edge 0 is 2 long, so a
    // parameter of 5 lies beyond its curve. Four edges with two sides each can name eight regions,
    // while one domain with eight voids makes nine. The huge counts must meet the same refusal, so
    // arithmetic on them must not overflow.
    const PartTables base = tqtolvexgeom::rectangleTables(0, 0, 2, 1);
    const struct {
        const char* detail;
        PartTables tables;
    } cases[] = {
        {"edge 2: vertex out of range", changed(base, [](PartTables& t) { t.edges[2].end = 4; })},
        {"edge 0: vertex out of range", changed(base, [](PartTables& t) { t.edges[0].start = -1; })},
        {"edge 1: no curve", changed(base, [](PartTables& t) { t.edges[1].curve2 = nullptr; })},
        {"edge 3: region out of range", changed(base, [](PartTables& t) { t.edges[3].down = 2; })},
        {"edge 3: region out of range", changed(base, [](PartTables& t) { t.edges[3].up = -1; })},
        {"edge 0: parameter outside the curve", changed(base, [](PartTables& t) { t.edges[0].t1 = 5; })},
        {"edge 1: curve misses an end vertex", changed(base, [](PartTables& t) { t.edges[1].end = 0; })},
        {"edge 0: curve misses an end vertex", changed(base, [](PartTables& t) { std::swap(t.edges[0].t0, t.edges[0].t1); })},
        {"vertex 1: region out of range", changed(base, [](PartTables& t) { t.vertices[1].region = 3; })},
        {"domains: negative count", changed(base, [](PartTables& t) { t.numVoids = -1; })},
        // The four edges name at most eight regions.
        {"domains: more domains and voids than the entities name", changed(base, [](PartTables& t) { t.numVoids = 8; })},
        {"domains: more domains and voids than the entities name",
         changed(base, [](PartTables& t) { t.numVoids = 1 << 30; })},
        {"domains: more domains and voids than the entities name",
         changed(base, [](PartTables& t) { t.numDomains = INT_MAX; })},
        {"tables: not 2D", changed(base, [](PartTables& t) { t.sdim = 3; })},
        {"vertex 0: region out of range", changed(base, [](PartTables& t) { t.vertices[0].face = 0; })},
    };
    for (const auto& c : cases) {
        // The first message is the same for each case; only the detail tells which entity failed
        // and why. An exact comparison there also shows that the intended check fired and not
        // another one.
        const vnbase::Exception e = thrownBy([&] { Tolvex2Part::fromTables(c.tables); });
        EXPECT_EQ(e.getMessage(0), "Internal_geometry_error") << c.detail;
        EXPECT_EQ(e.getDetail(0), c.detail);
    }
}

TEST(Tolvex2Part, TypesAndFreeIsolatedEntities)
{
    PartTables withPoint = tqtolvexgeom::rectangleTables(0, 0, 1, 1);
    // The point (5, 5) lies outside the square, so its region is the exterior. This makes it a
    // free isolated vertex, and the part is then neither a pure solid nor a point object.
    withPoint.vertices.push_back({{5, 5, 0}, 0});
    const std::string edges = "Point objects must not contain edges";
    const std::string domainEdge = "Curve objects must not contain domains: Edge";
    const struct {
        const char* label;
        PartTables tables;
        // Indexed by dimension: vertices, edges, domains. The edges of a solid bound its domain
        // and are not free, so the square gives 0, 0, 1, whereas the lone segment gives 0, 1, 0.
        std::vector<int> freeIsol;
        // Codes 0, 1 and 2 stand for point, curve and solid objects. Code -1 is accepted by each
        // of the cases, even the mixed one, and the empty part accepts all four codes.
        std::vector<int> accepted;
        std::map<int, std::string> refusals;  // of the codes 0 .. 2
    } cases[] = {
        {"solid", tqtolvexgeom::rectangleTables(0, 0, 1, 1), {0, 0, 1}, {-1, 2}, {{0, edges}, {1, domainEdge}}},
        {"curve", tqtolvexgeom::segmentTables(DVec2(0, 0), DVec2(1, 0)), {0, 1, 0}, {-1, 1},
         {{0, edges}, {2, "Solid objects must not contain isolated edges: Edge"}}},
        {"solid with a free point", withPoint, {1, 0, 1}, {-1},
         {{0, edges}, {1, domainEdge}, {2, "Solid objects must not contain isolated vertices: Vertex"}}},
        {"nothing", PartTables{}, {0, 0, 0}, {-1, 0, 1, 2}, {}},
    };
    for (const auto& c : cases) {
        const auto part = Tolvex2Part::fromTables(c.tables);
        for (int d = 0; d < 3; ++d)
            EXPECT_EQ(part->getNumFreeIsolEnt(d), c.freeIsol[d]) << c.label << " dim " << d;
        // Codes without an entry of their own are expected to fail with the general message, so
        // the table lists only refusals that depend on the part's content.
        const auto refusal = [&c](int t) -> std::string {
            return c.refusals.contains(t) ? c.refusals.at(t) : "Invalid geometry object type";
        };
        expectAcceptedTypes(*part, c.accepted, refusal, c.label);
    }
}

TEST(Tolvex2Part, EntityDataAndCopies)
{
    PartTables t = tqtolvexgeom::rectangleTables(0, 0, 2, 1);
    // The left edge run against its curve: from (0, 0) up to (0, 1).
    t.edges[3] = tqtolvexgeom::edge2(0, 3, t.edges[3].curve2, 1.0, 0.0, 1, 0);
    const auto part = Tolvex2Part::fromTables(t);
    EXPECT_EQ(part->getEdgCrvSense(3), -1);
    EXPECT_EQ(part->getEdgCrvSense(0), 1);
    // The data follows the edge and not its curve: it starts at vertex 0 and points to +y,
    // although the curve points to -y.
    LinearEntityData line;
    part->getLinearEntityData(1, 3, line);
    EXPECT_NEAR(line.point.x(), 0, 1e-15);
    EXPECT_NEAR(line.point.y(), 0, 1e-15);
    EXPECT_NEAR(line.direction.y(), 1, 1e-15);

    const auto disk = Tolvex2Part::fromTables(tqtolvexgeom::diskTables(DVec2(0, 0), 1));
    EXPECT_FALSE(disk->isEntityLinear(1, 0));
    EXPECT_TRUE(part->isEntityLinear(1, 0));
    Array<double, 2> minCoord, maxCoord;
    disk->getSubMinMaxCoord(1, minCoord, maxCoord, GeomMesh::FirstBox);
    EXPECT_NEAR(minCoord.data()[1], -1, 1e-12);
    EXPECT_NEAR(maxCoord.data()[0], 1, 1e-12);

    const auto copy = std::dynamic_pointer_cast<Tolvex2Part>(part->duplicate());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getClassID(), "TolvexPart2");
    // Compares pointers, so a copy that cloned its curves would fail here even if they had the
    // same shape.
    EXPECT_EQ(copy->getTables().edges[1].curve2, t.edges[1].curve2) << "curves are shared";
    EXPECT_NO_THROW(copy->checkValidityImpl(1e-10));

    PartTables off = tqtolvexgeom::rectangleTables(0, 0, 2, 1);
    // Vertex 2 is lifted 0.001 off the ends of its edges, between the two tolerances used: 1e-6
    // must refuse it and 1e-2 accept it. The constructor is called directly because it leaves this
    // gap to checkValidityImpl.
    off.vertices[2].coord = vnvec::DVec3(2, 1.001, 0);
    EXPECT_EQ(thrownBy([&] { Tolvex2Part(off).checkValidityImpl(1e-6); }).getMessage(0),
              "The_checked_geometry_is_invalid");
    EXPECT_NO_THROW(Tolvex2Part(off).checkValidityImpl(1e-2));
}

TEST(Tolvex2Part, GeomQueriesOnParts)
{
    // Three squares side by side, sharing two edges: 8 vertices, 10 edges and 3 domains, as the
    // counts further down confirm.
    const auto three = Tolvex2Part::fromTables(row(3));
    vnbase::Prop out;
    // The first list holds the row dimensions and the second the column dimensions, paired by
    // position, with one matrix for each pair.
    three->adjSparse({{2}, {1}}, out);
    const auto matrices = out.get<std::shared_ptr<std::vector<Sparse>>>("adj");
    ASSERT_EQ(matrices->size(), 1u);
    Entries entries = graph(*three, 2, 1);
    // The expected text lists the entries by row and then by column, an order graph need not
    // return.
    std::sort(entries.begin(), entries.end());
    // Four rows for the exterior and three domains, ten columns for the edges. Each edge has two
    // different sides, which gives the 20 nonzeros checked below.
    std::string expected = "4x10";
    for (const auto& [r, c, v] : entries)
        expected += " (" + std::to_string(r) + "," + std::to_string(c) + ")=" + std::to_string(v);
    EXPECT_EQ(show(matrices->front()), expected);
    EXPECT_EQ(matrices->front().getNnz(), 20u) << "both sides of every edge, the outside in row 0";

    vnbase::Prop untouched;
    EXPECT_EQ(thrownBy([&] { three->adjSparse({{2, 0}, {1, 3}}, untouched); }).getMessage(0),
              "Illegal_domain_type_in_adjacency_algorithm");
    // The first pair of dimensions is valid and only the second fails, so this shows that no
    // partial result is stored.
    EXPECT_FALSE(untouched.got("adj"));

    PartTables apart = tqtolvexgeom::rectangleTables(0, 0, 1, 1);
    for (auto e : tqtolvexgeom::rectangleTables(3, 0, 4, 1).edges) {
        // The second rectangle gets its own vertices 4 to 7 and domain 2. Nothing but the exterior
        // touches both rectangles, and that does not connect them: they count as two components,
        // while squares with a common edge count as one.
        e.start += 4;
        e.end += 4;
        e.down = 2;
        apart.edges.push_back(e);
    }
    for (const auto& v : tqtolvexgeom::rectangleTables(3, 0, 4, 1).vertices)
        apart.vertices.push_back(v);
    apart.numDomains = 2;
    EXPECT_EQ(Tolvex2Part::fromTables(apart)->getNumConComp(), 2);
    EXPECT_EQ(Tolvex2Part::fromTables(row(2))->getNumConComp(), 1);

    vnbase::Prop none;
    three->adjSparse({{}, {}}, none);
    // Empty lists still set the property, with an empty vector, so a caller can read it without
    // asking first.
    EXPECT_TRUE(none.get<std::shared_ptr<std::vector<Sparse>>>("adj")->empty());

    std::vector<vngeom::StartEnd> ends;
    Tolvex2Part::fromTables(tqtolvexgeom::rectangleTables(0, 0, 1, 1))->getEdgVtxVec(ends);
    EXPECT_EQ(ends, (std::vector<vngeom::StartEnd>{{0, 1}, {1, 2}, {2, 3}, {3, 0}}));
    PartTables points;
    points.vertices = {{{0, 0, 0}}, {{1, 0, 0}}};
    // The vector still holds the four edges of the square, so an empty result shows that the call
    // clears what it is given.
    Tolvex2Part::fromTables(points)->getEdgVtxVec(ends);
    EXPECT_TRUE(ends.empty());
    std::vector<int> counts, mesh, physics;
    three->getNEnt(counts);
    three->getNEntMesh(mesh);
    three->getNEntPhysics(physics);
    EXPECT_EQ(counts, (std::vector<int>{8, 10, 3}));
    EXPECT_EQ(mesh, counts);
    EXPECT_EQ(physics, counts);
    std::shared_ptr<const Geom> holder;
    // The part is its own mesh geometry. The reference points to the part itself, so the holder
    // has nothing to keep alive and stays null; the reference is then valid only as long as the
    // part.
    EXPECT_EQ(&three->getMeshGeometry({}, holder), three.get());
    EXPECT_EQ(holder, nullptr);
    // Starts with an entry so that the check below proves the call empties the map and does not
    // merely leave it alone.
    std::map<int, std::vector<int>> toMesh{{1, {2}}};
    three->getGeomToMeshGeom(1, toMesh);
    EXPECT_TRUE(toMesh.empty());
}

// Three open edges with the exterior on both sides: a line from (0, 0) to (3, 4), a half circle
// of radius 2 about the origin from (-2, 0) to (2, 0) run against its curve, and a quadratic
// Bezier curve from (3, 4) to (7, 3).
PartTables lineArcSpline()
{
    PartTables t;
    t.vertices = {{{0, 0, 0}}, {{3, 4, 0}}, {{-2, 0, 0}}, {{2, 0, 0}}, {{7, 3, 0}}};
    // Line and arc are measured in arc length: the line from 0 to 5, as 3, 4, 5 is a right
    // triangle, and the arc from 2 * pi down to 0, which starts it at (-2, 0). The Bezier curve
    // runs from 0 to 1, which is not its length. Vertex 1 ends the line and starts the curve.
    t.edges = {
        tqtolvexgeom::edge2(0, 1, std::make_shared<TolvexLine2>(DVec2(0, 0), DVec2(3, 4)), 0, 5, 0, 0),
        tqtolvexgeom::edge2(2, 3, std::make_shared<TolvexArc2>(DVec2(0, 0), 2.0, 0.0, std::numbers::pi),
                            2 * std::numbers::pi, 0, 0, 0),
        tqtolvexgeom::edge2(
            1, 4,
            std::make_shared<TolvexBezier2>(std::vector<DVec2>{{3, 4}, {5, 6}, {7, 3}}, std::vector<double>{}), 0,
            1, 0, 0),
    };
    return t;
}

DVec2 tolvex2partPointAt(const EdgePolygon& polygon, double s)
{
    // Evaluates a single arc length s, measured from the edge's start, and passes null for the
    // outputs it does not want.
    DVec2 x;
    polygon.edgeChainEval(1, &s, 0, &x, nullptr, nullptr, nullptr);
    return x;
}

TEST(Tolvex2Part, EdgePolygonsByArcLength)
{
    const auto part = Tolvex2Part::fromTables(lineArcSpline());
    // Only the spline's length needs this tolerance, since its polygon approximates the curve by
    // arc length; the line and the arc are held to 1e-12.
    const double tol = part->getResTol() * part->getGScale(GeomMesh::FirstBox);
    const double pi = std::numbers::pi;
    const struct {
        const char* label;
        double length;
        // On the arc, s = pi / 2 at radius 2 is a turn of pi / 4 back from pi, hence the angle
        // 0.75 * pi. The spline is compared only at its start here, because its points by arc
        // length have no simple formula.
        double s;
        DVec2 at;
        bool exact;
    } cases[] = {
        {"line", 5, 2.5, {1.5, 2}, true},
        {"arc against its curve", 2 * pi, pi / 2, {2 * std::cos(0.75 * pi), 2 * std::sin(0.75 * pi)}, true},
        {"spline", tqtolvexgeom::curveLength<2>(*part->getTables().edges[2].curve2, 0, 1, 1e-12), 0, {3, 4}, false},
    };
    for (int e = 0; e < 3; ++e) {
        const auto& c = cases[e];
        const EdgePolygon& polygon = *part->getEdgePolygon(e, false);
        ASSERT_EQ(polygon.getNEdgPol(), 1) << c.label;
        EXPECT_NEAR(polygon.getArcLength(), c.length, c.exact ? 1e-12 : tol) << c.label;
        EXPECT_LT((tolvex2partPointAt(polygon, c.s) - c.at).norm(), 1e-12) << c.label;
        const auto& end = part->getTables().vertices[part->getTables().edges[e].end].coord;
        EXPECT_LT((tolvex2partPointAt(polygon, polygon.getArcLength()) - DVec2(end.x(), end.y())).norm(), 1e-12) << c.label;
        // Exact pieces keep a curve of another type, so the cast gives null for them; only the
        // Bezier curve is replaced by a spline.
        EXPECT_EQ(dynamic_cast<const IBSplineCurve*>(polygon.getCurves2()[0].get()) == nullptr, c.exact) << c.label;
    }

    // Many threads asking at once for the same and for different edges get one polygon per edge.
    const auto fresh = Tolvex2Part::fromTables(lineArcSpline());
    // With 96 requests over 3 edges, each edge is asked for 32 times. The raw pointers are only
    // compared, while the part keeps the polygons alive.
    std::vector<const EdgePolygon*> seen(96);
#pragma omp parallel for num_threads(8)
    for (int i = 0; i < 96; ++i)
        seen[i] = fresh->getEdgePolygon(i % 3, false).get();
    for (int i = 0; i < 96; ++i)
        EXPECT_EQ(seen[i], fresh->getEdgePolygon(i % 3, false).get()) << i;
    const EdgePolygon* kept = fresh->getEdgePolygon(2, false).get();
    fresh->computeEdgePolygon(2);
    EXPECT_EQ(fresh->getEdgePolygon(2, false).get(), kept) << "a built polygon is kept";

    // Without a resolution tolerance the spline cannot be built: its polygon keeps the failure,
    // the exact pieces do not need the tolerance.
    const auto coarse = Tolvex2Part::fromTables(lineArcSpline());
    // Type and geometric tolerance stay as they were and only the resolution tolerance becomes 0.
    // This must happen before the first request, because a polygon once built is kept.
    coarse->init(coarse->getType(), coarse->getGTol(), 0);
    const vnbase::Exception e = thrownBy([&] { coarse->getEdgePolygon(2, false)->checkError(); });
    // The outer message says which step failed and the second one keeps the cause.
    EXPECT_EQ(e.getMessage(0), "Failed_to_generate_edge_polygon");
    EXPECT_EQ(e.getMessage(1), "Internal_geometry_error");
    EXPECT_NO_THROW(coarse->getEdgePolygon(0, false)->checkError());
    // The edges are numbered 0 to 2, so this index is refused at once and no polygon is made for
    // it.
    EXPECT_EQ(thrownBy([&] { coarse->getEdgePolygon(3, false); }).getMessage(0), "TOLVEX_assertion_failure");
}

TEST(Tolvex2Part, PlanarFacesOfAPartInItsWorkPlane)
{
    const auto square = Tolvex3Part::fromTables(sheetTables());
    // Sets tolerances that differ from each other, so the check of 1e-4 below shows that the new
    // part takes over the resolution tolerance of its source.
    square->init(-1, 1e-7, 1e-4);
    Tolvex2Part part;
    part.setAssocHistory(std::make_shared<AssocHistory>(3, 2));
    vnbase::Prop opts;
    part.createFromPlanarFaces(*square, opts);
    // The rows are start, end, up and down, with one column for each edge.
    EXPECT_EQ(edgeTables(part), (std::vector<std::vector<int>>{{0, 1, 2, 3}, {1, 2, 3, 0}, {0, 0, 0, 0}, {1, 1, 1, 1}}))
        << "the face passes its edges counter-clockwise seen from +z: domain 1 on their down sides";
    EXPECT_EQ(part.getTables().vertices[2].coord, vnvec::DVec3(1, 1, 0));
    EXPECT_EQ(part.getType(), 2);
    EXPECT_EQ(part.getResTol(), 1e-4);
    EXPECT_EQ(part.getAssocHistory()->getNParents(), 3) << "the history as the builder found it";

    // Seen from below (normal -z) the same face lies on the up sides.
    auto plane = std::make_shared<Array<double, 2>>(3, 3);
    // The columns are the points (0, 0, 0), (1, 0, 0) and (0, -1, 0). The plane's x axis is then
    // +x, its y axis -y and its normal their cross product, -z. Corner (1, 1) therefore gets the
    // coordinates (1, -1), and the face's loop turns clockwise, which moves the domain to the up
    // sides.
    plane->fill(0.0);
    (*plane)(0, 1) = 1;
    (*plane)(1, 2) = -1;
    opts.setArray2DDouble("wrkpln", plane);
    part.createFromPlanarFaces(*square, opts);
    EXPECT_EQ(edgeTables(part)[2], (std::vector<int>{1, 1, 1, 1}));
    EXPECT_EQ(part.getTables().vertices[2].coord, vnvec::DVec3(1, -1, 0));

    const struct {
        const char* label;
        std::function<void(PartTables&)> change;
    } refused[] = {
        {"a curved face", [](PartTables& t) { t.faces[0].surface = std::make_shared<TolvexSphere>(); }},
        {"an edge on a polyline", [](PartTables& t) {
             t.edges[0].curve3 = nullptr;
             t.edges[0].polyline = {{0.5, 0, 0}};
         }},
    };
    for (const auto& c : refused) {
        // Each source builds without error as a 3D part; the refusal belongs to
        // createFromPlanarFaces alone.
        const auto source = Tolvex3Part::fromTables(changed(sheetTables(), c.change));
        EXPECT_EQ(thrownBy([&] { part.createFromPlanarFaces(*source, opts); }).getMessage(0),
                  "Unsupported_operation_on_this_type_of_object")
            << c.label;
        // The part still has the four edges of the last successful call, so a refused source must
        // not leave it empty or half filled.
        EXPECT_EQ(part.getNumEdg(), 4) << c.label;
    }
}

}  // namespace
