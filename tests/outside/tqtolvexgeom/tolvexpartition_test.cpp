/*
 * Splits edges and planar faces of table-based 2D and 3D parts and compares the resulting tables
 * with values worked out by hand. The first group splits an edge directly on the part, by relative
 * position or by coordinates, and reads back vertices, edge rows and adjacency. The second group
 * sends line segments as tools through Geom::partitionEntities and checks entity counts, the
 * history map from old to new entities and the tessellation. Both groups catch refused input with
 * thrownBy and compare its messages; for edge splits the tables must also be unchanged afterwards.
 */
#include "parttesting.h"
#include "tqgeom/domadj.h"
#include "tqgeom/edgepolygon.h"
#include "tqtolvexgeom/tolvex2part.h"
#include "tqtolvexgeom/tolvex3part.h"
#include "tqtolvexgeom/initializetolvexgeom.h"
#include "tqtolvexgeom/tessellation.h"
#include "tqtolvexgeom/tolvexcurves.h"
#include "tqtolvexgeom/tolvexsurfaces.h"

#include "thrown.h"
#include "tqgeom/assochistory.h"
#include "tqgeom/geom3.h"
#include "tqgeom/geomassoc.h"
#include "tqgeom/itolvexgeomutil.h"
#include "tqutil/prop.h"
#include "tqutil/runinfo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <memory>
#include <numbers>
#include <string>
#include <tuple>
#include <vector>

namespace {

using tqtolvexgeom::PartTables;
using vnvec::DVec2;
using vnvec::DVec3;

using EdgeRow = std::tuple<int, int, double, double, int, int>;

// Start, end, parameter interval (to 1e-9) and regions of every edge.
std::vector<EdgeRow> edgeRows(const PartTables& t)
{
    // Rounding to nine decimals lets the tests compare whole rows with ==, although a split
    // parameter is a computed value that may miss 0.25 by a few last bits.
    const auto rounded = [](double x) { return std::round(x * 1e9) / 1e9; };
    std::vector<EdgeRow> rows;
    // Rows keep the order of the table, so the index of a row is the number of its edge.
    for (const auto& e : t.edges)
        rows.emplace_back(e.start, e.end, rounded(e.t0), rounded(e.t1), e.up, e.down);
    return rows;
}

// Vertices are looked up with at(), so a vertex that the split failed to add ends the test with an
// exception instead of a read past the end.
void expectPoint(const PartTables& t, int v, const DVec3& p)
{
    EXPECT_NEAR((t.vertices.at(v).coord - p).norm(), 0, 1e-9) << "vertex " << v;
}

// The right side of the rectangle [0, 2] x [0, 1], edge 1 from vertex 1 (2, 0) to vertex 2 (2, 1),
// split at two positions: the edge keeps the first piece, the new edges and vertices follow in
// order, the other edges stay, and polygon and adjacency answer for the new tables.
TEST(TablePartSplit, SplitsAnEdgeInPlaceAtPositions)
{
    auto part = Tolvex2Part::fromTables(tqtolvexgeom::rectangleTables(0, 0, 2, 1));
    // The rows are a copy by value, so they still describe the unsplit rectangle after the part
    // has changed in place.
    const auto before = edgeRows(part->getTables());
    // Polygon and adjacency are queried once before the split, so that the same queries further
    // down would expose an answer kept from the old tables.
    EXPECT_DOUBLE_EQ(part->getEdgePolygon(1, false)->getArcLength(), 1.0);
    EXPECT_EQ(part->getDomAdj()->getNumEnt(1), 4);

    // The 9s show that the output lists are replaced: neither expected list below contains a 9.
    std::vector<int> newVertices{9}, newEdges{9};
    part->partitionEdgeFromParam(1, {0.25, 0.5}, true, newVertices, newEdges);
    EXPECT_EQ(newVertices, (std::vector<int>{4, 5}));
    // The edge list starts with the split edge itself, because it lives on as the first piece; the
    // vertex list holds just the new vertices.
    EXPECT_EQ(newEdges, (std::vector<int>{1, 4, 5}));

    const PartTables& t = part->getTables();
    ASSERT_EQ(part->getNumVtx(), 6);
    expectPoint(t, 4, {2, 0.25, 0});
    expectPoint(t, 5, {2, 0.5, 0});
    const auto after = edgeRows(t);
    // Four edges plus one per position gives 6. This has to be an ASSERT, since rows 4 and 5 are
    // indexed below.
    ASSERT_EQ(after.size(), 6u);
    for (int e : {0, 2, 3})
        EXPECT_EQ(after[e], before[e]) << "edge " << e;
    // The three intervals join end to end, 0 to 0.25 to 0.5 to 1, and the last piece ends at the
    // old end vertex 2. The regions 0 and 1 are the same on all three pieces.
    EXPECT_EQ(after[1], EdgeRow(1, 4, 0.0, 0.25, 0, 1));
    EXPECT_EQ(after[4], EdgeRow(4, 5, 0.25, 0.5, 0, 1));
    EXPECT_EQ(after[5], EdgeRow(5, 2, 0.5, 1.0, 0, 1));
    // Edge 4 refers to the same curve as edge 1; their parameter intervals tell the two apart.
    EXPECT_EQ(t.edges[4].curve2, t.edges[1].curve2);
    EXPECT_NO_THROW(part->checkValidityImpl(1e-9));

    EXPECT_DOUBLE_EQ(part->getEdgePolygon(1, false)->getArcLength(), 0.25);
    EXPECT_DOUBLE_EQ(part->getEdgePolygon(5, false)->getArcLength(), 0.5);
    EXPECT_EQ(part->getDomAdj()->getNumEnt(0), 6);
    const auto& ends = part->getDomAdj()->getAdjForDimPair(1, 0, vngeom::MergeVoidRegions);
    // Entry 4 belongs to edge 4, which runs from vertex 4 to vertex 5: the start vertex carries
    // the code 1 and the end vertex -1.
    EXPECT_EQ(std::vector(ends.at(4).begin(), ends.at(4).end()), (std::vector<std::pair<int, int>>{{4, 1}, {5, -1}}));
}

// Positions are relative arc length along the edge, also on an arc and against a curve.
TEST(TablePartSplit, PositionsFollowArcLengthAlongTheEdge)
{
    // With centre (1, 1) and radius 2, the point halfway along edge 0 of the disk is its top, (1,
    // 3).
    const double r = 2;
    const struct {
        const char* name;
        PartTables tables;
        double position;
        DVec3 point;
    } cases[] = {
        {"arc", tqtolvexgeom::diskTables({1, 1}, r), 0.5, {1, 1 + r, 0}},
        {"against its line", changed(tqtolvexgeom::segmentTables({0, 0}, {4, 0}),
                                     [](PartTables& t) {
                                         // The line starts at x = -4 and its parameter is the
                                         // distance from there, so the edge begins at 8 (x = 4)
                                         // and runs down to 4 (x = 0). A quarter of its length 4
                                         // is 1, which gives parameter 7 and the point (3, 0).
                                         // Measuring along the curve instead of the edge would
                                         // give (1, 0).
                                         t.edges[0] = tqtolvexgeom::edge2(
                                             1, 0, std::make_shared<TolvexLine2>(DVec2(-4, 0), DVec2(4, 0)), 8.0,
                                             4.0, 0, 0);
                                     }),
         0.25,
         {3, 0, 0}},
    };
    for (const auto& c : cases) {
        auto part = Tolvex2Part::fromTables(c.tables);
        std::vector<int> v, e;
        part->partitionEdgeFromParam(0, {c.position}, false, v, e);
        expectPoint(part->getTables(), v.at(0), c.point);
        EXPECT_NO_THROW(part->checkValidityImpl(1e-9)) << c.name;
    }
}

// Points split at their foot points, sorted along the edge.
TEST(TablePartSplit, SplitsAtFootPointsOfCoordinates)
{
    auto part = Tolvex2Part::fromTables(tqtolvexgeom::rectangleTables(0, 0, 2, 1));
    std::vector<int> v, e;
    // The list holds x, y pairs: (2.3, 0.75) and (1.9, 0.25) lie on either side of the edge x = 2,
    // and their foot points have y = 0.75 and y = 0.25. Sorting along the edge swaps them, so
    // vertex 4 is the one at 0.25 although its point was given last.
    part->partitionEdgeFromCoord(1, {2.3, 0.75, 1.9, 0.25}, true, v, e);
    EXPECT_EQ(v, (std::vector<int>{4, 5}));
    expectPoint(part->getTables(), 4, {2, 0.25, 0});
    expectPoint(part->getTables(), 5, {2, 0.75, 0});
    EXPECT_EQ(edgeRows(part->getTables())[1], EdgeRow(1, 4, 0.0, 0.25, 0, 1));
}

// In 3D the pieces keep the edge's faces with its codes.
TEST(TablePartSplit, PiecesKeepTheFacesOfA3DEdge)
{
    auto part = Tolvex3Part::fromTables(tqtolvexgeom::blockTables({0, 0, 0}, {1, 1, 2}));
    vnvec::SmallSet<std::pair<int, int>, 4> faces, pieceFaces;
    // The faces of edge 8 are read before the split, as edge 8 itself is one of the pieces
    // compared afterwards.
    part->getEdgAdjFac(8, faces);
    std::vector<int> v, e;
    part->partitionEdgeFromParam(8, {0.5}, true, v, e);
    // A block has 8 vertices and 12 edges, numbered from 0, so the new vertex is 8 and the new
    // edge is 12.
    EXPECT_EQ(e, (std::vector<int>{8, 12}));
    expectPoint(part->getTables(), 8, {0, 0, 1});
    part->getEdgAdjFac(12, pieceFaces);
    // Comparing the pairs as vectors covers the face numbers, their codes and their order.
    EXPECT_EQ(std::vector(pieceFaces.begin(), pieceFaces.end()), std::vector(faces.begin(), faces.end()));
    part->getEdgAdjFac(8, pieceFaces);
    EXPECT_EQ(std::vector(pieceFaces.begin(), pieceFaces.end()), std::vector(faces.begin(), faces.end()));
    EXPECT_EQ(part->getDomAdj()->getNumEnt(1), 13);
    EXPECT_NO_THROW(part->checkValidityImpl(1e-9));
}

// Positions at or beyond an end, within the tolerance of an end or of each other, out of order
// or not numbers, partial points and unknown edges are refused before the part changes.
TEST(TablePartSplit, RefusesBadPositionsBeforeChanging)
{
    // Every ordered comparison with NaN is false, so a test such as "x <= 0 or x >= 1" would let
    // it through; it needs a case of its own.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        const char* name;
        int edge;
        std::vector<double> values;
        // True hands the values to partitionEdgeFromCoord as x, y pairs, false to
        // partitionEdgeFromParam as relative positions. The point (2.5, -1) lies below the edge
        // from (2, 0) to (2, 1), so its nearest point there is vertex 1; three numbers make one
        // and a half points.
        bool coords;
    } cases[] = {
        {"at the start", 1, {0.0}, false},
        {"at the end", 1, {1.0}, false},
        {"beyond", 1, {1.5}, false},
        {"near the start", 1, {1e-13}, false},
        {"near the end", 1, {1 - 1e-13}, false},
        {"twice", 1, {0.5, 0.5}, false},
        {"decreasing", 1, {0.6, 0.4}, false},
        {"not a number", 1, {nan}, false},
        {"foot point at a vertex", 1, {2.5, -1.0}, true},
        {"partial point", 1, {2.0, 0.5, 2.0}, true},
        {"no such edge", 4, {0.5}, false},
    };
    for (const auto& c : cases) {
        // Each case gets a fresh part, so one that changed its part could not disturb the next.
        auto part = Tolvex2Part::fromTables(tqtolvexgeom::rectangleTables(0, 0, 2, 1));
        const auto before = edgeRows(part->getTables());
        std::vector<int> v, e;
        const vnbase::Exception x = thrownBy([&] {
            if (c.coords)
                part->partitionEdgeFromCoord(c.edge, c.values, true, v, e);
            else
                part->partitionEdgeFromParam(c.edge, c.values, true, v, e);
        });
        EXPECT_EQ(x.getMessage(0), "Internal_geometry_error") << c.name;
        EXPECT_EQ(edgeRows(part->getTables()), before) << c.name;
        EXPECT_EQ(part->getNumVtx(), 4) << c.name;
    }
}

// A quarter of the unit cylinder about the z axis, 1 high, bounded by two arcs and two lines.
PartTables cylinderPatch()
{
    const double quarter = std::numbers::pi / 2;
    PartTables t;
    t.sdim = 3;
    // The vertices have to be filled before the edges, because the lambda line reads its end
    // points from them.
    t.vertices = {{DVec3(1, 0, 0)}, {DVec3(0, 1, 0)}, {DVec3(0, 1, 1)}, {DVec3(1, 0, 1)}};
    const auto arc = [&](double z) {
        return std::make_shared<TolvexArc3>(DVec3(0, 0, z), DVec3(1, 0, 0), DVec3(0, 1, 0), 1.0, 0.0, quarter);
    };
    const auto line = [&](int a, int b) {
        return std::make_shared<TolvexLine3>(t.vertices[a].coord, t.vertices[b].coord);
    };
    // Both arcs run from the x axis to the y axis, by angle from 0 to a quarter turn. The lines
    // have length 1 and hence the interval from 0 to 1.
    t.edges = {tqtolvexgeom::edge3(0, 1, arc(0), 0, quarter), tqtolvexgeom::edge3(1, 2, line(1, 2), 0, 1),
               tqtolvexgeom::edge3(3, 2, arc(1), 0, quarter), tqtolvexgeom::edge3(3, 0, line(3, 0), 0, 1)};
    PartTables::Face face;
    face.surface = std::make_shared<TolvexCylinder>(DVec3(0, 0, 0), DVec3(0, 0, 1), DVec3(1, 0, 0), 1.0, 0.0,
                                                    quarter, 0.0, 1.0, false);
    face.umax = quarter;
    face.vmax = 1;
    // The loop runs 0, 1, 2, 3 and back to 0. Edge 2 is stored from vertex 3 to vertex 2, against
    // the loop, and therefore has the code -1.
    face.edges = {{0, 1}, {1, 1}, {2, -1}, {3, 1}};
    t.faces.push_back(face);
    return t;
}

// The decoded images of every input entity of the map's block d.
std::map<int, std::set<int>> imagesOf(const vngeom::GeomAssoc& map, int d)
{
    std::vector<std::pair<int, int>> pairs;
    map.maps[d][d].getSignedEntries(pairs);
    // An entity without an image gets no key, so at() on the result throws for it. The sets drop
    // repeated images and make the order of the map's entries irrelevant.
    std::map<int, std::set<int>> images;
    for (const auto& [in, label] : pairs)
        images[in].insert(vngeom::GeomAssoc::decode(label));
    return images;
}

// Fixture for face cuts: segment and vertexPairCuts make the tools, and cut runs them through the
// kernel on one face. An exception from the kernel passes through cut to the test.
class TableFaceCut : public ::testing::Test {
protected:
    void SetUp() override { initializeTolvexGeom(); }

    // The straight segment tool from a to b.
    static std::shared_ptr<Geom> segment(const DVec3& a, const DVec3& b)
    {
        // One row per control point: x, y, z and the weight. Degree 1 with both weights 1 makes
        // the curve the plain straight segment from a to b.
        Array<double, 2> ctrl(2, 4);
        for (int i = 0; i < 3; ++i) {
            ctrl(0, i) = a[i];
            ctrl(1, i) = b[i];
        }
        ctrl(0, 3) = ctrl(1, 3) = 1.0;
        return tolvexGeomUtil()->createBezierCurve(1, ctrl);
    }

    // The face of the part partitioned by the tools.
    static std::shared_ptr<Tolvex3Part> cut(std::shared_ptr<Geom> part, int face,
                                            const std::vector<std::shared_ptr<Geom>>& tools)
    {
        vnbase::Prop opts, out;
        opts.setInt("toolsassoc", 0);
        opts.setInt("checkignore", 0);
        vnutil::RunInfo run;
        std::vector<int> failed;
        auto result = std::dynamic_pointer_cast<Tolvex3Part>(
            Geom::partitionEntities(part, 2, {face}, {tools}, false, failed, opts, out, run));
        // A result that is no Tolvex3Part becomes null in the cast. ASSERT cannot be used in a
        // function that returns a value, so the failure is only recorded here and callers must
        // check the pointer before using it.
        EXPECT_TRUE(result);
        return result;
    }

    // The partitioning segments of the face between the vertex pairs.
    static std::vector<std::shared_ptr<Geom>> vertexPairCuts(const Geom3& part, int face,
                                                             const std::set<std::pair<int, int>>& pairs)
    {
        Array<double, 2> coords;
        part.getVtxCoord(coords);
        return part.createPartitioningObjectsFromVtxPairs(face, coords, pairs);
    }
};

// Face of the rectangle [0, 2] x [0, 1]: the pieces' edge counts and areas, the old face onto
// both pieces and a split edge onto both halves; the pieces tessellate.
TEST_F(TableFaceCut, SplitsARectangleBetweenBoundaryPoints)
{
    const struct {
        const char* name;
        DVec3 a, b;
        // Vertices, edges and faces after the cut. Across the middle, two edges are split: 4 + 2 =
        // 6 vertices, 4 + 2 + 1 = 7 edges with the cut itself, and 2 faces.
        std::vector<int> counts;
        // Number of edges of each piece, as a multiset because the order of the pieces does not
        // matter. The cut counts in both pieces: corner to an edge gives 5 boundary edges + 2 = 7
        // = 3 + 4.
        std::multiset<std::size_t> sides;
        std::map<int, std::set<int>> splitEdges;
    } cases[] = {
        {"corner to corner", {0, 0, 0}, {2, 1, 0}, {4, 5, 2}, {3, 3}, {}},
        {"across the middle", {1, 0, 0}, {1, 1, 0}, {6, 7, 2}, {4, 4}, {{0, {0, 4}}, {2, {2, 5}}}},
        {"corner to an edge", {0, 0, 0}, {2, 0.5, 0}, {5, 6, 2}, {3, 4}, {{1, {1, 4}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto part = Tolvex3Part::fromTables(parttest::polygonFace({{0, 0}, {2, 0}, {2, 1}, {0, 1}}));
        const auto result = cut(part, 0, {segment(c.a, c.b)});
        ASSERT_TRUE(result);
        const PartTables& t = result->getTables();
        EXPECT_EQ((std::vector<int>{result->getNumVtx(), result->getNumEdg(), result->getNumFac()}), c.counts);
        std::multiset<std::size_t> sides;
        for (const auto& face : t.faces)
            sides.insert(face.edges.size());
        EXPECT_EQ(sides, c.sides);
        const vngeom::GeomAssoc& map = *result->getAssocHistory()->getParentMap(0);
        EXPECT_EQ(imagesOf(map, 2), (std::map<int, std::set<int>>{{0, {0, 1}}}));
        for (const auto& [edge, pieces] : c.splitEdges)
            EXPECT_EQ(imagesOf(map, 1).at(edge), pieces) << "edge " << edge;
        vnvec::SmallSet<std::pair<int, int>, 4> faces;
        // The cut edge is expected last in the table, behind the halves of the split edges.
        result->getEdgAdjFac(result->getNumEdg() - 1, faces);
        EXPECT_EQ(faces.size(), 2) << "the cut edge between both pieces";
        EXPECT_NO_THROW(result->checkValidityImpl(1e-9));
        const auto render = tqtolvexgeom::tessellate(*result);
        int triangles = 0;
        for (int f = 0; f < render->getNumSheets(); ++f)
            triangles += render->sheet(f).getNumTriangles();
        // A fan over n sides has n - 2 triangles. The sides of both pieces add up to the edge
        // count + 1, so the total is edges + 1 - 4 = edges - 3; across the middle that is 7 - 3 =
        // 4.
        EXPECT_EQ(triangles, c.counts[1] - 3) << "a fan per piece";
    }
}

// The top face of a block cut along its diagonal by the segment between two of its vertices,
// then the front face across the middle: the block stays one closed domain whose faces the
// pieces' neighbours share, and it tessellates after each cut.
TEST_F(TableFaceCut, CutsBlockFacesOneAfterTheOther)
{
    const auto block = Tolvex3Part::fromTables(tqtolvexgeom::blockTables({0, 0, 0}, {1, 1, 2}));
    const auto diagonal = cut(block, 1, vertexPairCuts(*block, 1, {{4, 6}}));
    ASSERT_TRUE(diagonal);
    // Both ends of the diagonal are existing vertices, so the 8 vertices stay and the cut adds one
    // edge to 12 and one face to 6.
    EXPECT_EQ((std::vector<int>{diagonal->getNumVtx(), diagonal->getNumEdg(), diagonal->getNumFac()}),
              (std::vector<int>{8, 13, 7}));
    EXPECT_EQ(tqtolvexgeom::tessellate(*diagonal)->getNumSheets(), 7);

    const auto front = cut(diagonal, 2, {segment({0.5, 0, 0}, {0.5, 0, 2})});
    ASSERT_TRUE(front);
    // The cut at x = 0.5 ends inside the bottom and top edges of the front face. It adds 2
    // vertices, 2 halves and the cut edge (13 + 3 = 16) and one face, while the domain count stays
    // 1.
    EXPECT_EQ((std::vector<int>{front->getNumVtx(), front->getNumEdg(), front->getNumFac(), front->getNumDom()}),
              (std::vector<int>{10, 16, 8, 1}));
    EXPECT_TRUE(front->isSolid());
    EXPECT_NO_THROW(front->checkValidityImpl(1e-9));
    EXPECT_EQ(tqtolvexgeom::tessellate(*front)->getNumSheets(), 8) << "also the faces beside the split edges";
    // The new pieces must take over the regions of the face they came from: 0 on the up side and
    // the block, 1, on the down side.
    for (const auto& face : front->getTables().faces) {
        EXPECT_EQ(face.up, 0);
        EXPECT_EQ(face.down, 1);
    }
    for (int e = 0; e < front->getNumEdg(); ++e) {
        vnvec::SmallSet<std::pair<int, int>, 4> faces;
        front->getEdgAdjFac(e, faces);
        EXPECT_EQ(faces.size(), 2) << "edge " << e << " between two faces";
    }
    // The map is read from the second cut, so its input is the part with the diagonal, whose faces
    // are 0 to 6 and edges 0 to 12. The new halves therefore get the next numbers, face 7 and edge
    // 13.
    const vngeom::GeomAssoc& map = *front->getAssocHistory()->getParentMap(0);
    EXPECT_EQ(imagesOf(map, 2).at(2), (std::set<int>{2, 7}));
    EXPECT_EQ(imagesOf(map, 1).at(0), (std::set<int>{0, 13}));
}

// Cuts the stand-in cannot make, refused by the kernel under the face's partition.
TEST_F(TableFaceCut, RefusesWhatIsNoStraightCutAcrossAPlanarConvexFace)
{
    const PartTables rectangle = parttest::polygonFace({{0, 0}, {2, 0}, {2, 1}, {0, 1}});
    const struct {
        const char* name;
        PartTables face;
        // Ends of the tool. In the non-convex case the segment runs inside the L shape to its
        // re-entrant corner (1, 1), so the shape of the face is the reason for the refusal. In the
        // last case both ends lie on the top edge y = 1, between its vertices.
        DVec3 a, b;
    } cases[] = {
        {"curved face", cylinderPatch(), {1, 0, 0}, {0, 1, 1}},
        {"non-convex face", parttest::polygonFace({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}), {0, 0, 0}, {1, 1, 0}},
        {"start inside the face", rectangle, {0.5, 0.5, 0}, {2, 0.5, 0}},
        {"leaving the plane", rectangle, {0, 0, 0}, {2, 1, 0.5}},
        {"along an edge", rectangle, {0, 0, 0}, {2, 0, 0}},
        {"inside an edge", rectangle, {0.5, 1, 0}, {1.5, 1, 0}},
    };
    for (const auto& c : cases) {
        const vnbase::Exception e =
            thrownBy([&] { cut(Tolvex3Part::fromTables(c.face), 0, {segment(c.a, c.b)}); });
        // Message 0 is the outermost one and the last is where the error arose, so the test does
        // not depend on how many levels lie between.
        const int kernel = static_cast<int>(e.getMessages().size()) - 1;
        EXPECT_EQ(e.getMessage(0), "Failed_to_partition_face") << c.name;
        EXPECT_EQ(e.getMessage(kernel), "Unsupported_operation_on_this_type_of_object") << c.name;
        EXPECT_EQ(e.getFile(kernel), "tableimprint") << c.name;
    }
}

}  // namespace
