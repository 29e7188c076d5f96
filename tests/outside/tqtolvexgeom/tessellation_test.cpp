/*
 * Turns small parts described by entity tables into points, curves and sheets and checks what
 * comes out. Data takes one path in each test: a PartTables value goes to Tolvex3Part::fromTables,
 * the part to tqtolvexgeom::tessellate, and the checks read the result by entity index. Convex
 * faces are compared with a known fan, while non-convex faces and faces with holes or slits go to
 * expectCovers, which accepts whatever triangulation covers the region once. Faces that cannot be
 * covered must still build as parts and fail only in tessellate.
 */
#include "tqtolvexgeom/tessellation.h"
#include "parttesting.h"
#include "tqtolvexgeom/parttables.h"
#include "tqtolvexgeom/tolvex3part.h"
#include "tqtolvexgeom/tolvexcurves.h"
#include "tqtolvexgeom/tolvexsurfaces.h"

#include "thrown.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <map>
#include <memory>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

namespace {

using tqtolvexgeom::PartTables;
using vnvec::DVec3;

// Taking the vector by value leaves the caller's ids in their order, so lists that agree only as
// sets can be compared.
std::vector<int> sorted(std::vector<int> v)
{
    std::sort(v.begin(), v.end());
    return v;
}

// Widens the coordinates to doubles, so that the differences and cross products below are not
// rounded to float again.
DVec3 at(const vndatacarrier::VertexN3D& v) { return DVec3(v.x, v.y, v.z); }

using parttest::Loop;
using parttest::planarFace;
using parttest::polygonFace;

TEST(Tessellation, WritesTheUnitBlockExactly)
{
    const auto part = Tolvex3Part::fromTables(tqtolvexgeom::blockTables(DVec3(0, 0, 0), DVec3(1, 1, 1)));
    const auto rdg = tqtolvexgeom::tessellate(*part);
    ASSERT_EQ(rdg->getNumPoints(), 8);
    ASSERT_EQ(rdg->getNumCurves(), 12);
    ASSERT_EQ(rdg->getNumSheets(), 6);
    ASSERT_EQ(rdg->getNumSolids(), 1);
    EXPECT_EQ(rdg->pointVertexIds(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    // A straight edge needs no samples between its ends: two points are the whole curve.
    for (int e = 0; e < 12; ++e) {
        EXPECT_TRUE(rdg->curve(e).isValid());
        EXPECT_EQ(rdg->curve(e).getVertexArray().size(), 2u);
    }
    // The outward normals in face order: bottom, top, then the sides facing -y, +x, +y and -x. The
    // table depends on the order in which blockTables lists its faces.
    const std::vector<DVec3> outward{{0, 0, -1}, {0, 0, 1}, {0, -1, 0}, {1, 0, 0}, {0, 1, 0}, {-1, 0, 0}};
    for (int f = 0; f < 6; ++f) {
        const vndatacarrier::Sheet3D& sheet = rdg->sheet(f);
        EXPECT_TRUE(sheet.isValid());
        ASSERT_EQ(sheet.getNumVertices(), 4);
        ASSERT_EQ(sheet.getNumTriangles(), 2);
        // Side 0 of a sheet is the one its normals point into, side 1 the one behind it.
        EXPECT_EQ(sheet.getSolid(0), -1) << "the outside up";
        EXPECT_EQ(sheet.getSolid(1), 0) << "domain 1 down";
        const auto& points = rdg->getSheetToPointAdjacent();
        // Both sources must name the same vertices, but the test fixes no order between them,
        // hence the sorting.
        EXPECT_EQ(sorted(rdg->sheetVertexIds()[f]),
                  sorted(std::vector<int>(points.getAdjacents(f), points.getAdjacents(f) + points.getNumberOfAdjacents(f))));
        const auto& v = sheet.getVertexArray();
        const std::vector<int>& tri = sheet.getTriangleArray();
        for (int t = 0; t < 2; ++t) {
            // The cross product of the two sides leaving the first corner points outward just when
            // the corners run counter-clockwise seen from outside.
            const DVec3 normal = cross(at(v[tri[3 * t + 1]]) - at(v[tri[3 * t]]), at(v[tri[3 * t + 2]]) - at(v[tri[3 * t]]));
            EXPECT_GT(dot(normal, outward[f]), 0) << "face " << f << " triangle " << t << " counter-clockwise";
            EXPECT_EQ(tri[3 * t], 0) << "a fan from the first vertex";
        }
        for (const auto& vertex : v) EXPECT_EQ(DVec3(vertex.nx, vertex.ny, vertex.nz), outward[f]);
    }
    const std::vector<DVec3> all = rdg->getAllVertices();
    ASSERT_EQ(all.size(), 8u);
    EXPECT_EQ(all[6], DVec3(1, 1, 1));
    const auto& box = rdg->getSolidBoundingBox(0);
    EXPECT_EQ(std::vector<float>({box.getMinX(), box.getMaxY(), box.getMaxZ()}), std::vector<float>({0, 1, 1}));
    EXPECT_EQ(rdg->getBoundingBox().getMaxX(), 1);
}

TEST(Tessellation, SamplesArcsTwentyPointsPerQuarterTurn)
{
    struct Case {
        double sweep;
        std::size_t points;
    };
    const double radius = 2;
    // A quarter turn of 20 points has 19 steps, and neighbouring quarters share a point: a half
    // turn gives 2 * 19 + 1 = 39 points, a full one 4 * 19 + 1 = 77. The sweep 0.1 would fill
    // about 1.2 such steps and gets 2, hence 3 points.
    for (const Case& c : {Case{std::numbers::pi / 2, 20}, Case{std::numbers::pi, 39}, Case{2 * std::numbers::pi, 77},
                          Case{0.1, 3}}) {
        PartTables t;
        t.sdim = 3;
        // Only the full turn, about 6.28, exceeds 6. Its edge starts and ends at vertex 0, so it
        // gets no second vertex.
        const bool closed = c.sweep > 6;
        t.vertices.push_back({DVec3(radius, 0, 0)});
        if (!closed) t.vertices.push_back({DVec3(radius * std::cos(c.sweep), radius * std::sin(c.sweep), 0)});
        const auto arc = std::make_shared<TolvexArc3>(DVec3(0, 0, 0), DVec3(1, 0, 0), DVec3(0, 1, 0), radius, 0.0, c.sweep);
        // The range of the edge is measured in arc length, not in angle: at radius 2 the half turn
        // runs from 0 to about 6.28.
        t.edges.push_back(tqtolvexgeom::edge3(0, closed ? 0 : 1, arc, 0, radius * c.sweep));
        const auto rdg = tqtolvexgeom::tessellate(*Tolvex3Part::fromTables(t));
        const auto& points = rdg->curve(0).getVertexArray();
        ASSERT_EQ(points.size(), c.points) << "sweep " << c.sweep;
        // The samples hold floats, so the radius is met only to 1e-5, and the first x is compared
        // after the same narrowing.
        for (const auto& p : points) EXPECT_NEAR(std::hypot(p.x, p.y), radius, 1e-5);
        EXPECT_EQ(points.front().x, static_cast<float>(radius));
        EXPECT_EQ(rdg->curveVertexIds()[0].front(), 0);
        EXPECT_EQ(rdg->curveVertexIds()[0].back(), closed ? 0 : 1);
    }
}

TEST(Tessellation, FansConvexPlanarFaces)
{
    struct Case {
        std::string what;
        Loop points;
    };
    // The circle is shifted by -1 in x to put corner 0 at (0, 0), where the other cases start too;
    // the check of the first vertex relies on it.
    Loop manyCorners;
    for (int k = 0; k < 1000; ++k) {
        const double a = 2 * std::numbers::pi * k / 1000;
        manyCorners.emplace_back(std::cos(a) - 1, std::sin(a));
    }
    const std::vector<Case> cases{
        {"square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}},
        {"clockwise square", {{0, 0}, {0, 1}, {1, 1}, {1, 0}}},
        {"hexagon", {{0, 0}, {2, 0}, {3, 1}, {2, 2}, {0, 2}, {-1, 1}}},
        {"1000 corners", manyCorners},
    };
    for (const Case& c : cases) {
        const auto rdg = tqtolvexgeom::tessellate(*Tolvex3Part::fromTables(polygonFace(c.points)));
        const vndatacarrier::Sheet3D& sheet = rdg->sheet(0);
        // A fan over n corners has n - 2 triangles: 2 for a square, 998 for the 1000 corners.
        const int triangles = static_cast<int>(c.points.size()) - 2;
        ASSERT_EQ(sheet.getNumTriangles(), triangles) << c.what;
        const auto& v = sheet.getVertexArray();
        EXPECT_EQ(at(v[0]), DVec3(0, 0, 0)) << c.what << ": the start of the first edge first";
        const std::vector<int>& tri = sheet.getTriangleArray();
        for (int t = 0; t < triangles; ++t) {
            EXPECT_EQ(std::vector<int>(tri.begin() + 3 * t, tri.begin() + 3 * t + 3), (std::vector<int>{0, t + 1, t + 2}))
                << c.what << ": the fan from the first vertex";
            // The clockwise square must pass as well, so the turning of the given loop does not
            // decide that of the triangles.
            EXPECT_GT(cross(at(v[tri[3 * t + 1]]) - at(v[tri[3 * t]]), at(v[tri[3 * t + 2]]) - at(v[tri[3 * t]])).z(), 0)
                << c.what;
        }
    }
}

// Twice the signed area of the loop.
double doubleArea(const Loop& loop)
{
    // The sum is positive for a counter-clockwise loop: the unit square gives 0 + 1 + 1 + 0 = 2. A
    // loop of two points gives 0, which is how slits drop out of the area.
    double area = 0;
    for (std::size_t k = 0; k < loop.size(); ++k) {
        const auto& [x0, y0] = loop[k];
        const auto& [x1, y1] = loop[(k + 1) % loop.size()];
        area += x0 * y1 - x1 * y0;
    }
    return area;
}

// Checks that the sheet's triangles cover the region the loops bound exactly once: each turns
// counter-clockwise, their area sums to the region's, each boundary edge (the largest loop
// counter-clockwise, the others clockwise, a slit both ways) is the side of one triangle and
// each inner side is shared by one triangle running the other way.
void expectCovers(const vndatacarrier::Sheet3D& sheet, std::vector<Loop> loops, const std::string& what)
{
    // Corners are found by exact float coordinates, which works because vertexOf narrows the
    // doubles of the loop just as the sheet's were. A corner that the sheet lacks makes map::at
    // throw and ends the test.
    std::map<std::pair<float, float>, int> vertexAt;
    const auto& v = sheet.getVertexArray();
    for (std::size_t k = 0; k < v.size(); ++k) vertexAt.emplace(std::pair(v[k].x, v[k].y), static_cast<int>(k));
    const auto vertexOf = [&vertexAt](const std::pair<double, double>& p) {
        return vertexAt.at({static_cast<float>(p.first), static_cast<float>(p.second)});
    };
    double region = 0;
    // A balance for each directed side: the boundary loops add 1 and the triangles take 1 away. A
    // boundary side used once ends at 0, an inner side at -1 in both directions.
    std::map<std::pair<int, int>, int> uses;
    const auto outer = std::max_element(loops.begin(), loops.end(), [](const Loop& a, const Loop& b) {
        return std::abs(doubleArea(a)) < std::abs(doubleArea(b));
    });
    for (Loop& loop : loops) {
        // Turns the loop round if its direction does not fit its role. The address tells the
        // largest loop from the others and stays valid, since the points are reversed in place. A
        // slit has area 0 and is not the largest, so it stays as given.
        if ((doubleArea(loop) > 0) != (&loop == &*outer)) std::reverse(loop.begin(), loop.end());
        region += doubleArea(loop) / 2;
        // The step back to the first point closes the loop. For a slit of two points a and b it
        // yields both a-b and b-a, the two ways the triangles on its sides must run.
        for (std::size_t k = 0; k < loop.size(); ++k) ++uses[{vertexOf(loop[k]), vertexOf(loop[(k + 1) % loop.size()])}];
    }
    double covered = 0;
    const std::vector<int>& tri = sheet.getTriangleArray();
    for (std::size_t t = 0; 3 * t < tri.size(); ++t) {
        const DVec3 a = at(v[tri[3 * t]]), b = at(v[tri[3 * t + 1]]), c = at(v[tri[3 * t + 2]]);
        const double area = cross(b - a, c - a).z() / 2;
        EXPECT_GT(area, 0) << what << " triangle " << t;
        covered += area;
        for (int k = 0; k < 3; ++k) --uses[{tri[3 * t + k], tri[3 * t + (k + 1) % 3]}];
    }
    EXPECT_NEAR(covered, region, 1e-6 * std::abs(region)) << what << ": the sheet holds floats";
    for (const auto& [edge, count] : uses) {
        // What is left must be an inner side, -1 here and -1 reversed. A count of 1 is a boundary
        // side without a triangle, and -2 a side two triangles use in the same direction. The
        // lookup uses find because operator[] could add entries to the map during the loop over
        // it.
        if (count == 0) continue;
        const auto reverse = uses.find({edge.second, edge.first});
        EXPECT_TRUE(count == -1 && reverse != uses.end() && reverse->second == -1)
            << what << ": side " << edge.first << "-" << edge.second << " left over " << count;
    }
}

// A comb of the given number of teeth, each 1 wide and 10 high with gaps of 1.
Loop comb(int teeth)
{
    // Goes along the base, then back over the teeth from right to left. For two teeth: (0, 0), (3,
    // 0), (3, 10), (2, 10), (2, 1), (1, 1), (1, 10), (0, 10), so 4 points per tooth. The last
    // tooth, k = 0, has no gap to its left.
    Loop loop{{0, 0}, {2.0 * teeth - 1, 0}};
    for (int k = teeth - 1; k >= 0; --k) {
        loop.emplace_back(2.0 * k + 1, 10);
        loop.emplace_back(2.0 * k, 10);
        if (k > 0) {
            loop.emplace_back(2.0 * k, 1);
            loop.emplace_back(2.0 * k - 1, 1);
        }
    }
    return loop;
}

// A star-shaped loop of n points about the origin, its radius wavering between 0.5 and 1.5.
Loop star(int n)
{
    Loop loop;
    for (int k = 0; k < n; ++k) {
        // The angle grows with k while the radius stays positive, so the loop meets each direction
        // from the origin once and cannot cross itself, however much the radius jumps.
        const double a = 2 * std::numbers::pi * k / n, r = 1 + 0.5 * std::sin(k * 7.3) * std::cos(k * 0.37);
        loop.emplace_back(r * std::cos(a), r * std::sin(a));
    }
    return loop;
}

TEST(Tessellation, ClipsEarsOfNonConvexFacesAndBridgesHoles)
{
    struct Case {
        std::string what;
        std::vector<Loop> loops;
        std::vector<Loop> slits = {};
    };
    const Loop square{{0, 0}, {4, 0}, {4, 4}, {0, 4}};
    const std::vector<Case> cases{
        {"L shape", {{{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}}},
        {"clockwise U shape", {{{0, 0}, {0, 3}, {1, 3}, {1, 1}, {2, 1}, {2, 3}, {3, 3}, {3, 0}}}},
        {"straight corners", {{{0, 0}, {1, 0}, {2, 0}, {2, 1}, {1, 1}, {0, 1}}}},
        {"notch at the first vertex", {{{1, 1}, {2, 0}, {2, 2}, {0, 2}, {0, 0}}}},
        {"comb of 500 teeth", {comb(500)}},
        {"star of 2000 points", {star(2000)}},
        {"hole", {square, {{1, 1}, {1, 3}, {3, 3}, {3, 1}}}},
        {"counter-clockwise hole listed first", {{{1, 1}, {3, 1}, {3, 3}, {1, 3}}, square}},
        {"hole behind a hole", {square, {{0.5, 1}, {0.5, 3}, {1.5, 3}, {1.5, 1}}, {{2.5, 1.5}, {2.5, 2.5}, {3, 2}}}},
        {"holes in a U shape",
         {{{0, 0}, {9, 0}, {9, 9}, {6, 9}, {6, 3}, {3, 3}, {3, 9}, {0, 9}}, {{1, 4}, {1, 5}, {2, 5}, {2, 4}},
          {{7, 4}, {7, 5}, {8, 5}, {8, 4}}}},
        {"hole touching the boundary", {square, {{0, 0}, {1, 2}, {2, 1}}}},
        {"slit from a corner", {square}, {{{4, 4}, {2, 2}}}},
        {"slit from a straight corner", {{{0, 0}, {2, 0}, {4, 0}, {4, 4}, {0, 4}}}, {{{2, 0}, {2, 3}}}},
        {"slit inside", {square}, {{{1, 2}, {3, 2}}}},
        {"bent slit inside a hole's corner", {square, {{1, 1}, {1, 2}, {2, 2}, {2, 1}}},
         {{{2, 2}, {3, 3}}, {{3, 3}, {3, 1}}}},
    };
    for (const Case& c : cases) {
        const PartTables tables = planarFace(c.loops, c.slits);
        const auto rdg = tqtolvexgeom::tessellate(*Tolvex3Part::fromTables(tables));
        const vndatacarrier::Sheet3D& sheet = rdg->sheet(0);
        // Bridging a hole must add no vertices and drop none: the sheet has just as many as the
        // tables, even where a hole touches the boundary or a slit ends at a corner.
        ASSERT_EQ(static_cast<std::size_t>(sheet.getNumVertices()), tables.vertices.size()) << c.what;
        for (const auto& vertex : sheet.getVertexArray()) EXPECT_EQ(DVec3(vertex.nx, vertex.ny, vertex.nz), DVec3(0, 0, 1));
        std::vector<Loop> boundary = c.loops;
        // Slits join the loops as boundaries that triangles may not cross. They add no area: the
        // square with the hole still has 16 - 4 = 12 to cover.
        boundary.insert(boundary.end(), c.slits.begin(), c.slits.end());
        expectCovers(sheet, boundary, c.what);
    }
}

TEST(Tessellation, RefusesFacesItCannotCover)
{
    const Loop square{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    // Area alone cannot find the crossings: the two lobes of the first loop cancel to 0, but the
    // second loop keeps a signed area of 1.5 and must be refused all the same.
    const std::vector<std::pair<std::string, PartTables>> cases{
        {"crossing loop", polygonFace({{0, 0}, {2, 2}, {2, 0}, {0, 2}})},
        {"loop crossing itself off centre", polygonFace({{0, 0}, {3, 0}, {3, 2}, {1, -1}, {0, 2}})},
        {"hole outside", planarFace({square, {{2, 0}, {2, 1}, {3, 1}, {3, 0}}})},
        {"hole crossing the boundary", planarFace({square, {{0.5, 0.5}, {0.5, 2}, {2, 2}, {2, 0.5}}})},
        {"overlapping holes",
         planarFace({{{0, 0}, {9, 0}, {9, 9}, {0, 9}}, {{1, 1}, {1, 5}, {5, 5}, {5, 1}}, {{3, 3}, {3, 7}, {7, 7}, {7, 3}}})},
        {"two edges", polygonFace({{0, 0}, {1, 0}})},
        {"slit leaving the face", planarFace({square}, {{{0.5, 0.5}, {2, 0.5}}})},
        {"slit outside", planarFace({square}, {{{2, 0}, {3, 0}}})},
        {"slit across a hole", planarFace({{{0, 0}, {9, 0}, {9, 9}, {0, 9}}, {{3, 3}, {3, 6}, {6, 6}, {6, 3}}},
                                          {{{1, 4}, {8, 4}}})},
    };
    for (const auto& [what, tables] : cases) {
        // The part is built outside thrownBy, so an error in fromTables would not count as the
        // expected refusal.
        const auto part = Tolvex3Part::fromTables(tables);
        EXPECT_TRUE(thrownBy([&] { tqtolvexgeom::tessellate(*part); }).is("Unsupported_operation_on_this_type_of_object"))
            << what;
    }

    // A half disk: its boundary has an arc.
    PartTables halfDisk = polygonFace({{1, 0}, {-1, 0}});
    // Edge 0 runs from (1, 0) to (-1, 0), where the arc from angle 0 to pi begins and ends. With
    // radius 1 arc length and angle agree, so the range ends at pi.
    halfDisk.edges[0].curve3 =
        std::make_shared<TolvexArc3>(DVec3(0, 0, 0), DVec3(1, 0, 0), DVec3(0, 1, 0), 1.0, 0.0, std::numbers::pi);
    halfDisk.edges[0].t1 = std::numbers::pi;
    const auto part = Tolvex3Part::fromTables(halfDisk);
    EXPECT_TRUE(thrownBy([&] { tqtolvexgeom::tessellate(*part); }).is("Unsupported_operation_on_this_type_of_object"));
}

}  // namespace
