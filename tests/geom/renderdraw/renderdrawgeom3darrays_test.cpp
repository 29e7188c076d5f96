/*
 * Tests how a 3D render carrier is turned into flat arrays, both for the whole carrier and per
 * entity. Small carriers with hand-numbered vertices have their arrays written out in full, while
 * a large sphere is compared with a slow reference routine that follows the numbering tables
 * directly. The whole-carrier export yields three coordinate rows and nine index rows, and
 * renumbers the global vertices in use to 0, 1, 2 and so on in ascending order. Refused input is
 * checked too, including what the output arrays hold after the throw.
 */
#include "renderdrawtesting.h"
#include "tqgeom/renderdrawgeom3dalgo.h"

#include "thrown.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <limits>
#include <random>
#include <vector>

namespace {

using vngeom::RenderDrawGeom3DAlgo;
using Rows = std::vector<std::vector<int>>;
using FloatRows = std::vector<std::vector<float>>;

// Global vertices 0 (point), 1 (unused), 2 and 3 (a curve), 4 (a one-vertex curve), 5 to 7
// (a sheet of one triangle), 8 (an invalid curve's) and 9 (an invalid sheet's).
std::shared_ptr<vndatacarrier::RenderDraw3D> numberedCarrier()
{
    auto rdg = std::make_shared<vndatacarrier::RenderDraw3D>(3, 1);
    // The counts run solids, sheets, curves, points: no solids, two sheets, three curves and one
    // point.
    rdg->allocate(0, 2, 3, 1);
    rdg->point(0) = {0.5, 0, 0};
    rdg->pointVertexIds() = {0};
    rdg->curve(0).appendVertex(2, 0, 0);
    rdg->curve(0).appendVertex(3, 0, 0);
    rdg->curve(0).setValid(true);
    rdg->curve(1).appendVertex(4, 0, 0);
    rdg->curve(1).setValid(true);
    // This curve gets vertices and numbers but is never marked valid, so number 8 must not reach
    // the arrays.
    rdg->curve(2).appendVertex(8, 0, 0);
    rdg->curve(2).appendVertex(8, 1, 0);
    rdg->curveVertexIds() = {{2, 3}, {4}, {8, 8}};
    vndatacarrier::Sheet3D& sheet = rdg->sheet(0);
    sheet.allocate(3, 1);
    // The x coordinate equals the global number, 5 to 7, which lets the expected coordinate rows
    // be read as vertex numbers.
    for (int k = 0; k < 3; ++k) sheet.setVertex(k, 5.f + k, 0, 0, 0, 0, 1);
    // The corners start at local vertex 2, so an export that wrote the vertices in storage order
    // and ignored the triangle would be noticed.
    sheet.setTriangle(0, 2, 0, 1);
    sheet.setValid(true);
    vndatacarrier::Sheet3D& invalid = rdg->sheet(1);
    invalid.allocate(3, 2);
    for (int k = 0; k < 3; ++k) invalid.setVertex(k, 9, 0, 0, 0, 0, 1);
    rdg->sheetVertexIds() = {{5, 6, 7}, {9, 9, 9}};
    return rdg;
}

TEST(RenderDraw3DArrays, MLRenderDataNumbersEntitiesFromOneAndCompactsUsedVertices)
{
    const auto rdg = numberedCarrier();
    // These sizes are not the lengths of the exported rows. The triangle size is 1 + 2 = 3 because
    // the invalid sheet's two triangles count, while the export writes one triangle. The edge size
    // is 1, while the export writes two edges, one of them for the one-vertex curve.
    EXPECT_EQ(RenderDrawGeom3DAlgo::getMLRenderVtxSize(*rdg), 1);
    EXPECT_EQ(RenderDrawGeom3DAlgo::getMLRenderEdgSize(*rdg), 1);
    EXPECT_EQ(RenderDrawGeom3DAlgo::getMLRenderTriSize(*rdg), 3);
    // Both outputs start with the wrong number of rows and stale values; the call has to bring
    // them to 3 and 9 rows and replace the contents.
    FloatRows coordinates(7, {1.f});
    Rows indices(2, {4});
    RenderDrawGeom3DAlgo::getMLRenderData(*rdg, coordinates, indices);
    // Used: 0, 2, 3, 4, 5, 6, 7 become 0 .. 6.
    EXPECT_EQ(coordinates, (FloatRows{{0.5f, 2, 3, 4, 5, 6, 7}, {0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0}}));
    // Rows 0 and 1 are the point vertices and point numbers, 2 to 4 the edge starts, edge ends and
    // curve numbers, 5 to 7 the triangle corners, 8 the sheet numbers. The one-vertex curve
    // becomes an edge from its vertex to itself: global 4 is compact 3, so 3 ends both row 2 and
    // row 3. Triangle 2, 0, 1 names globals 7, 5, 6, which become 6, 4, 5.
    EXPECT_EQ(indices, (Rows{{0}, {1}, {1, 3}, {2, 3}, {1, 2}, {6}, {4}, {5}, {1}}));
}

TEST(RenderDraw3DArrays, MLRenderDataOfTheCubeUsesEveryCorner)
{
    const auto rdg = unitCube();
    FloatRows coordinates;
    Rows indices;
    RenderDrawGeom3DAlgo::getMLRenderData(*rdg, coordinates, indices);
    ASSERT_EQ(indices.size(), 9u);
    ASSERT_EQ(coordinates.size(), 3u);
    EXPECT_EQ(coordinates[0].size(), 8u);
    EXPECT_EQ(indices[0].size(), 8u);
    EXPECT_EQ(indices[2].size(), 12u);
    EXPECT_EQ(indices[5].size(), 12u);
    EXPECT_EQ(indices[8], (std::vector<int>{1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6}));
    for (int t = 0; t < 12; ++t) {
        // Each sheet has two triangles that follow one another, so the parity of t picks the
        // triangle within the sheet. For t = 5 the sheet number is 3, hence s = 2 and k = 1, and
        // the corners start at position 3.
        const int s = indices[8][t] - 1, k = t % 2;
        const std::vector<int>& corners = rdg->sheet(s).getTriangleArray();
        // The exported index can be compared with the global number directly, because compacting
        // leaves numbers unchanged when there are no gaps.
        for (int c = 0; c < 3; ++c) EXPECT_EQ(indices[5 + c][t], rdg->sheetVertexIds()[s][corners[3 * k + c]]);
    }

    // The arrays still hold the cube here, so this also shows that a carrier without entities
    // empties them but keeps the 9 and 3 rows.
    vndatacarrier::RenderDraw3D empty(3, 1);
    RenderDrawGeom3DAlgo::getMLRenderData(empty, coordinates, indices);
    EXPECT_EQ(indices, Rows(9));
    EXPECT_EQ(coordinates, FloatRows(3));
}

TEST(RenderDraw3DArrays, MLRenderDataRefusesANumberingOfTheWrongLength)
{
    // Each entry makes one table disagree with the carrier: a number too many for the points, a
    // curve without a row, a curve row longer than its vertices, a sheet row without a sheet, and
    // a sheet row shorter than its vertices.
    const std::vector<std::function<void(vndatacarrier::RenderDraw3D&)>> breaks = {
        [](auto& rdg) { rdg.pointVertexIds().push_back(0); },
        [](auto& rdg) { rdg.curveVertexIds().pop_back(); },
        [](auto& rdg) { rdg.curveVertexIds()[0].push_back(3); },
        [](auto& rdg) { rdg.sheetVertexIds().push_back({}); },
        [](auto& rdg) { rdg.sheetVertexIds()[0].pop_back(); },
    };
    for (std::size_t i = 0; i < breaks.size(); ++i) {
        // A new carrier for each round, since a change left over from the round before could cause
        // the throw by itself.
        auto rdg = numberedCarrier();
        breaks[i](*rdg);
        FloatRows coordinates{{1.f}};
        Rows indices;
        expectKey(thrownBy([&] { RenderDrawGeom3DAlgo::getMLRenderData(*rdg, coordinates, indices); }),
                  "TOLVEX_assertion_failure", "break " + std::to_string(i));
        EXPECT_EQ(coordinates, FloatRows{{1.f}}) << i;
    }
}

// Only the numbers a triangle names are used: a sheet vertex no triangle names is left out, even
// with the largest number or a negative one; a negative number a triangle names is refused.
TEST(RenderDraw3DArrays, MLRenderDataUsesTheSheetVerticesTheTrianglesName)
{
    auto rdg = std::make_shared<vndatacarrier::RenderDraw3D>(3, 1);
    rdg->allocate(0, 1, 0, 0);
    vndatacarrier::Sheet3D& sheet = rdg->sheet(0);
    sheet.allocate(5, 1);
    for (int k = 0; k < 5; ++k) sheet.setVertex(k, static_cast<float>(k), 0, 0, 0, 0, 1);
    // The corners are local vertices 3, 0 and 2, so the triangle names numbers 7, 4 and 2. Local
    // vertices 1 and 4, with numbers 10 and -1, are named by nothing.
    sheet.setTriangle(0, 3, 0, 2);
    sheet.setValid(true);
    rdg->sheetVertexIds() = {{4, 10, 2, 7, -1}};
    FloatRows coordinates;
    Rows indices;
    RenderDrawGeom3DAlgo::getMLRenderData(*rdg, coordinates, indices);
    // Used: 2, 4, 7 become 0 .. 2.
    EXPECT_EQ(coordinates, (FloatRows{{2, 0, 3}, {0, 0, 0}, {0, 0, 0}}));
    // Numbers 7, 4, 2 become 2, 1, 0, one in each corner row. The coordinates above follow the
    // compact order, so x reads 2, 0, 3: the local vertices that carry 2, 4 and 7.
    EXPECT_EQ(indices, (Rows{{}, {}, {}, {}, {}, {2}, {1}, {0}, {1}}));

    // Now the -1 also sits at local vertex 2, which is a corner of the triangle, and the same
    // value that was ignored before must be refused.
    rdg->sheetVertexIds() = {{4, 10, -1, 7, -1}};
    coordinates = {{1.f}};
    expectKey(thrownBy([&] { RenderDrawGeom3DAlgo::getMLRenderData(*rdg, coordinates, indices); }),
              "TOLVEX_assertion_failure", "named negative number");
    EXPECT_EQ(coordinates, FloatRows{{1.f}});
}

// A negative number that a point, a curve or a triangle names is refused, with numbers dense or
// far apart, and the outputs keep what they held.
TEST(RenderDraw3DArrays, MLRenderDataRefusingANegativeNumberLeavesTheOutputs)
{
    const std::vector<std::function<void(vndatacarrier::RenderDraw3D&)>> breaks = {
        [](auto& rdg) { rdg.pointVertexIds()[0] = -1; },
        [](auto& rdg) { rdg.curveVertexIds()[0][1] = -2; },
        [](auto& rdg) { rdg.sheetVertexIds()[0][2] = -3; },
    };
    for (const bool farApart : {false, true})
        for (std::size_t i = 0; i < breaks.size(); ++i) {
            auto rdg = numberedCarrier();
            // One huge number among small ones gives the far-apart case; the three refusals must
            // be the same for both kinds of numbering.
            if (farApart) rdg->sheetVertexIds()[0][1] = 1000000000;
            breaks[i](*rdg);
            FloatRows coordinates{{1.f}};
            Rows indices{{2, 3}, {4}};
            expectKey(thrownBy([&] { RenderDrawGeom3DAlgo::getMLRenderData(*rdg, coordinates, indices); }),
                      "TOLVEX_assertion_failure", "break " + std::to_string(i));
            EXPECT_EQ(coordinates, FloatRows{{1.f}}) << i << farApart;
            EXPECT_EQ(indices, (Rows{{2, 3}, {4}})) << i << farApart;
        }
}

// Numbers far beyond how many the carrier holds, up to the largest int, are compacted like
// close ones, without room for every number up to them.
TEST(RenderDraw3DArrays, MLRenderDataCompactsNumbersFarApart)
{
    auto rdg = numberedCarrier();
    rdg->pointVertexIds() = {std::numeric_limits<int>::max()};
    rdg->curveVertexIds()[1] = {1000000000};
    rdg->sheetVertexIds()[0] = {5, 6, 999999999};
    // The invalid sheet carries 2000000000, which would take a place between 1000000000 and the
    // largest int if invalid sheets were counted.
    rdg->sheetVertexIds()[1] = {2000000000, 9, 9};
    FloatRows coordinates;
    Rows indices;
    RenderDrawGeom3DAlgo::getMLRenderData(*rdg, coordinates, indices);
    // Used: 2, 3, 5, 6, 999999999, 1000000000, the largest int become 0 .. 6.
    EXPECT_EQ(coordinates, (FloatRows{{2, 3, 5, 6, 7, 4, 0.5f}, {0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0}}));
    // The point has the largest number and so moves to the last place, 6. Curve 1 becomes 5 at
    // both ends, and the triangle names 999999999, 5, 6, which become 4, 2, 3.
    EXPECT_EQ(indices, (Rows{{6}, {1}, {0, 5}, {1, 5}, {1, 2}, {4}, {2}, {3}, {1}}));
}

// The render arrays as the carrier's numbering gives them, one entity after the other: the
// coordinates from its table of all vertices, compacted to the numbers the arrays name.
void numberedRenderData(const vndatacarrier::RenderDraw3D& carrier, FloatRows& coordinates, Rows& indices)
{
    indices.assign(9, {});
    for (int i = 0; i < carrier.getNumPoints(); ++i) {
        indices[0].push_back(carrier.pointVertexIds()[i]);
        indices[1].push_back(i + 1);
    }
    for (int c = 0; c < carrier.getNumCurves(); ++c) {
        const std::vector<int>& g = carrier.curveVertexIds()[c];
        if (!carrier.curve(c).isValid()) continue;
        // A curve of n vertices gives n - 1 edges, each from vertex k - 1 to k. With a single
        // vertex the loop starts at 0 and writes one edge from that vertex to itself; with no
        // vertices it writes nothing.
        for (std::size_t k = g.size() == 1 ? 0 : 1; k < g.size(); ++k) {
            indices[2].push_back(g[k == 0 ? 0 : k - 1]);
            indices[3].push_back(g[k]);
            indices[4].push_back(c + 1);
        }
    }
    for (int s = 0; s < carrier.getNumSheets(); ++s) {
        if (!carrier.sheet(s).isValid()) continue;
        const std::vector<int>& corners = carrier.sheet(s).getTriangleArray();
        for (std::size_t k = 0; k + 2 < corners.size(); k += 3) {
            for (int c = 0; c < 3; ++c) indices[5 + c].push_back(carrier.sheetVertexIds()[s][corners[k + c]]);
            indices[8].push_back(s + 1);
        }
    }
    // This table is indexed by global number, so the routine suits only carriers whose numbers
    // stay close together.
    const std::vector<vnvec::DVec3> all = carrier.getAllVertices();
    std::vector<int> compact(all.size(), -1);
    // Only the rows with vertex numbers take part. Rows 1, 4 and 8 hold entity numbers counted
    // from one and must not be compacted.
    for (int a : {0, 2, 3, 5, 6, 7})
        for (int g : indices[a]) compact[g] = 0;
    coordinates.assign(3, {});
    // Walking the numbers upwards is what makes the compact order ascending. An entry still at -1
    // was named by no row and is skipped without using up a place.
    for (std::size_t g = 0, next = 0; g < all.size(); ++g) {
        if (compact[g] < 0) continue;
        compact[g] = static_cast<int>(next++);
        for (int k = 0; k < 3; ++k) coordinates[k].push_back(static_cast<float>(all[g][k]));
    }
    for (int a : {0, 2, 3, 5, 6, 7})
        for (int& g : indices[a]) g = compact[g];
}

// A sphere of about 10^5 triangles with its vertices numbered in order, or numbered at random
// with gaps and its triangles in random order with rotated corners; then a small sheet, two
// curves and two points that share numbers with it at other coordinates (the first of points,
// curves, sheets gives a number its coordinates), and an invalid sheet.
std::shared_ptr<vndatacarrier::RenderDraw3D> sharedNumbersCarrier(bool shuffled)
{
    const auto sphere = sphereCarrier(160, 1);
    const vndatacarrier::Sheet3D& source = sphere->sheet(0);
    const auto& vertices = source.getVertexArray();
    const int nVertices = static_cast<int>(vertices.size());
    std::vector<int> numbers(vertices.size());
    std::vector<std::array<int, 3>> triangles(source.getTriangleArray().size() / 3);
    for (std::size_t t = 0; t < triangles.size(); ++t)
        for (int c = 0; c < 3; ++c) triangles[t][c] = source.getTriangleArray()[3 * t + c];
    std::mt19937 random(7);
    // Shuffled numbering uses the odd numbers 1, 3, 5 and so on, so that each even number in
    // between is a gap the export has to close.
    for (int v = 0; v < nVertices; ++v) numbers[v] = shuffled ? 2 * v + 1 : v;
    if (shuffled) {
        std::shuffle(numbers.begin(), numbers.end(), random);
        std::shuffle(triangles.begin(), triangles.end(), random);
        // Rotating the corners changes which one comes first but keeps the triangle's orientation.
        for (auto& t : triangles) std::rotate(t.begin(), t.begin() + random() % 3, t.end());
    }
    auto rdg = std::make_shared<vndatacarrier::RenderDraw3D>(3, 1);
    rdg->allocate(0, 3, 2, 2);
    vndatacarrier::Sheet3D& sheet = rdg->sheet(0);
    sheet.allocate(nVertices, static_cast<int>(triangles.size()));
    for (int v = 0; v < nVertices; ++v)
        sheet.setVertex(v, vertices[v].x, vertices[v].y, vertices[v].z, vertices[v].nx, vertices[v].ny, vertices[v].nz);
    for (std::size_t t = 0; t < triangles.size(); ++t)
        sheet.setTriangle(static_cast<int>(t), triangles[t][0], triangles[t][1], triangles[t][2]);
    sheet.setValid(true);
    vndatacarrier::Sheet3D& invalid = rdg->sheet(1);
    invalid.allocate(3, 1);
    // The invalid sheet has a triangle that names its vertices, so the numbers beyond and beyond +
    // 1 stay out of the result only if validity is checked.
    invalid.setTriangle(0, 0, 1, 2);
    vndatacarrier::Sheet3D& small = rdg->sheet(2);
    small.allocate(3, 1);
    for (int k = 0; k < 3; ++k) small.setVertex(k, 5.f + k, 5, 5, 0, 0, 1);
    small.setTriangle(0, 0, 2, 1);
    small.setValid(true);
    // The largest sphere number is 2 * (nVertices - 1) + 1 when shuffled, so 3 * nVertices and up
    // cannot collide with one.
    const int beyond = 3 * nVertices;
    rdg->sheetVertexIds() = {numbers, {numbers[3], beyond, beyond + 1}, {numbers[7], numbers[8], beyond + 2}};
    rdg->curve(0).appendVertex(-1, -2, -3);
    rdg->curve(0).appendVertex(-4, -5, -6);
    rdg->curve(0).setValid(true);
    rdg->curve(1).appendVertex(9, 9, 9);
    rdg->curve(1).setValid(true);
    // numbers[8] is shared by the sphere, the small sheet and this curve, and takes the curve's
    // (-1, -2, -3). numbers[9] is also named by the first point, which comes before the curve, and
    // so takes (0.25, 0.5, 0.75).
    rdg->curveVertexIds() = {{numbers[8], numbers[9]}, {beyond + 3}};
    rdg->point(0) = {0.25, 0.5, 0.75};
    rdg->point(1) = {-0.25, 0.5, 0.75};
    rdg->pointVertexIds() = {numbers[9], beyond + 4};
    return rdg;
}

TEST(RenderDraw3DArrays, MLRenderDataOfLargeSheetsAgreesWithTheNumbering)
{
    for (const bool shuffled : {false, true}) {
        const auto rdg = sharedNumbersCarrier(shuffled);
        FloatRows coordinates, expectedCoordinates;
        Rows indices, expectedIndices;
        numberedRenderData(*rdg, expectedCoordinates, expectedIndices);
        // Keeps the comparison at a real size: if the sphere ever became coarser, the test would
        // stop here and not pass on a small mesh.
        ASSERT_GE(expectedIndices[5].size(), 100000u);
        RenderDrawGeom3DAlgo::getMLRenderData(*rdg, coordinates, indices);
        EXPECT_TRUE(coordinates == expectedCoordinates) << shuffled;
        EXPECT_TRUE(indices == expectedIndices) << shuffled;
        // Arrays handed in again are overwritten, whatever they held.
        indices[8].push_back(4);
        coordinates.emplace_back(2, 1.f);
        RenderDrawGeom3DAlgo::getMLRenderData(*rdg, coordinates, indices);
        EXPECT_TRUE(coordinates == expectedCoordinates) << shuffled;
        EXPECT_TRUE(indices == expectedIndices) << shuffled;
        // Spreading the numbers far apart, in the same order, changes none of the arrays.
        const auto spread = [](std::vector<int>& numbers) {
            // A positive factor keeps the order, so the expected arrays stay as they are and are
            // not worked out again. The product has to fit an int, which holds for numbers up to
            // 1073741; the largest here is 3 * nVertices + 4.
            for (int& number : numbers) number *= 2000;
        };
        spread(rdg->pointVertexIds());
        for (auto& numbers : rdg->curveVertexIds()) spread(numbers);
        for (auto& numbers : rdg->sheetVertexIds()) spread(numbers);
        RenderDrawGeom3DAlgo::getMLRenderData(*rdg, coordinates, indices);
        EXPECT_TRUE(coordinates == expectedCoordinates) << shuffled;
        EXPECT_TRUE(indices == expectedIndices) << shuffled;
    }
}

TEST(RenderDraw3DArrays, PerEntityEntriesFollowTheTables)
{
    const auto rdg = numberedCarrier();
    std::vector<int> points{0, 0};
    FloatRows vertices;
    RenderDrawGeom3DAlgo::getRenderVertices(*rdg, 0, points, vertices);
    EXPECT_EQ(vertices, (FloatRows{{0.5f, 0, 0}, {0.5f, 0, 0}}));

    std::vector<int> curves{0, 2, 1};
    vertices.clear();
    RenderDrawGeom3DAlgo::getRenderVertices(*rdg, 1, curves, vertices);
    // The list decides the order of the entries. Curve 2 is invalid and, since the output was
    // cleared before, its entry is empty.
    EXPECT_EQ(vertices, (FloatRows{{2, 0, 0, 3, 0, 0}, {}, {4, 0, 0}}));
    Rows elements;
    RenderDrawGeom3DAlgo::getRenderElements(*rdg, 1, curves, elements);
    // Elements are local vertex positions and not global numbers: curve 0 gives 0 and 1, although
    // its globals are 2 and 3. A curve with one vertex has no elements, unlike in the
    // whole-carrier arrays.
    EXPECT_EQ(elements, (Rows{{0, 1}, {}, {}}));
    EXPECT_EQ(curves, (std::vector<int>{0, 2, 1}));

    // An entity without render data keeps its entry.
    std::vector<int> sheets{1, 0};
    RenderDrawGeom3DAlgo::getRenderVertices(*rdg, 2, sheets, vertices);
    // The output was not cleared after the curve query. It shrinks from three entries to two, and
    // the first, which belongs to invalid sheet 1, still shows the coordinates of curve 0.
    EXPECT_EQ(vertices, (FloatRows{{2, 0, 0, 3, 0, 0}, {5, 0, 0, 6, 0, 0, 7, 0, 0}}));
    elements.clear();
    RenderDrawGeom3DAlgo::getRenderElements(*rdg, 2, sheets, elements);
    EXPECT_EQ(elements, (Rows{{}, {2, 0, 1}}));
    FloatRows normals;
    RenderDrawGeom3DAlgo::getRenderNormals(*rdg, sheets, normals);
    EXPECT_EQ(normals, (FloatRows{{}, {0, 0, 1, 0, 0, 1, 0, 0, 1}}));

    std::vector<int> beyond{0, 7};
    RenderDrawGeom3DAlgo::getRenderElements(*rdg, 0, beyond, elements);
    // For points the element entry is a single local 0 whatever the number: 7 is accepted here,
    // although the carrier has just one point.
    EXPECT_EQ(elements, (Rows{{0}, {0}}));
}

TEST(RenderDraw3DArrays, PerEntityListsOutsideTheTablesAreRefusedAfterSizingOut)
{
    const auto rdg = numberedCarrier();
    // Even an empty list is refused when the carrier has no entities of the dimension asked for,
    // which the three empty-list cases below rely on.
    vndatacarrier::RenderDraw3D empty(3, 1);
    struct Case {
        const char* what;
        const vndatacarrier::RenderDrawGeom3D* carrier;
        int operation;  // 0 vertices, 1 elements, 2 normals
        int dim;
        std::vector<int> entities;
        const char* key;
    };
    const std::vector<Case> cases = {
        {"point beyond", rdg.get(), 0, 0, {1}, "Invalid_function_argument"},
        {"curve beyond", rdg.get(), 0, 1, {0, 3}, "Invalid_function_argument"},
        {"negative curve", rdg.get(), 1, 1, {0, -1}, "Invalid_function_argument"},
        {"sheet beyond", rdg.get(), 1, 2, {2}, "Invalid_function_argument"},
        {"negative sheet", rdg.get(), 0, 2, {-1, 0}, "Invalid_function_argument"},
        {"normals beyond", rdg.get(), 2, 2, {0, 2}, "Invalid_function_argument"},
        {"negative normals", rdg.get(), 2, 2, {-3}, "Invalid_function_argument"},
        {"empty list, no points", &empty, 0, 0, {}, "Invalid_function_argument"},
        {"empty list, no curves", &empty, 1, 1, {}, "Invalid_function_argument"},
        {"empty list, no sheets", &empty, 2, 2, {}, "Invalid_function_argument"},
        {"solids, vertices", rdg.get(), 0, 3, {0, 0}, "Unsupported_dimension"},
        {"solids, elements", rdg.get(), 1, 3, {0, 0}, "Unsupported_dimension"},
    };
    for (const Case& c : cases) {
        // Five entries of 9 make both effects visible after a throw: the output has been resized
        // to the length of the list, and its first entry has not been written.
        FloatRows floats(5, {9.f});
        Rows ints(5, {9});
        std::vector<int> entities = c.entities;
        expectKey(thrownBy([&] {
                      if (c.operation == 0) RenderDrawGeom3DAlgo::getRenderVertices(*c.carrier, c.dim, entities, floats);
                      if (c.operation == 1) RenderDrawGeom3DAlgo::getRenderElements(*c.carrier, c.dim, entities, ints);
                      if (c.operation == 2) RenderDrawGeom3DAlgo::getRenderNormals(*c.carrier, entities, floats);
                  }),
                  c.key, c.what);
        const std::size_t n = c.entities.size();
        EXPECT_EQ(c.operation == 1 ? ints.size() : floats.size(), n) << c.what;
        // An empty list leaves no first entry to look at.
        if (n == 0) continue;
        if (c.operation == 1) {
            EXPECT_EQ(ints[0], std::vector<int>{9}) << c.what;
        } else {
            EXPECT_EQ(floats[0], std::vector<float>{9.f}) << c.what;
        }
    }
    // In contrast to the refused empty lists, this carrier does have curves, so an empty list is
    // accepted and just empties the output.
    std::vector<int> none;
    FloatRows out(2);
    RenderDrawGeom3DAlgo::getRenderVertices(*rdg, 1, none, out);
    EXPECT_TRUE(out.empty());
}

}  // namespace
