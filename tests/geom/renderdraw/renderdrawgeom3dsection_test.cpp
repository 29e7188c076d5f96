#include "renderdrawtesting.h"
#include "tqdatacarrier/postdataobject.h"
#include "tqgeom/renderdrawgeom3dalgo.h"

#include "thrown.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using vngeom::RenderDrawGeom3DAlgo;
using Records = std::vector<std::vector<double>>;

void expectRecord(const std::vector<double>& record, double t, const vnvec::DVec3& n, const std::string& what)
{
    ASSERT_EQ(record.size(), 4u) << what;
    expectNear(record[0], t, what + " t");
    for (int k = 0; k < 3; ++k) expectNear(record[1 + k], n[k], what + " normal");
}

TEST(RenderDraw3DLine, ThroughTheCubeGivesSortedHitsWithUnitNormals)
{
    const auto cube = unitCube();
    Records records;
    std::vector<int> sheets;
    RenderDrawGeom3DAlgo::findLineIntersections(*cube, {2, 0.3, 0.6}, {3, 0.3, 0.6}, records, sheets);
    ASSERT_EQ(records.size(), 2u);
    expectRecord(records[0], -2, {-1, 0, 0}, "x-");
    expectRecord(records[1], -1, {1, 0, 0}, "x+");
    EXPECT_EQ(sheets, (std::vector<int>{0, 1}));

    Records four;
    RenderDrawGeom3DAlgo::findLineIntersections(*cube, {0.25, 0.3, 0.6}, {0.75, 0.3, 0.6}, four);
    ASSERT_EQ(four.size(), 2u);
    expectRecord(four[0], -0.5, {-1, 0, 0}, "behind");
    expectRecord(four[1], 1.5, {1, 0, 0}, "beyond");

    cube->sheet(1).setValid(false);
    RenderDrawGeom3DAlgo::findLineIntersections(*cube, {0.25, 0.3, 0.6}, {0.75, 0.3, 0.6}, four);
    ASSERT_EQ(four.size(), 1u);
    expectRecord(four[0], -0.5, {-1, 0, 0}, "without x+");
}

TEST(RenderDraw3DLine, ThroughASharedEdgeReportsEveryTouchingTriangle)
{
    const auto cube = unitCube();
    Records records;
    std::vector<int> sheets;
    // Along x through the diagonals of sheets x- and x+: both triangles of each.
    RenderDrawGeom3DAlgo::findLineIntersections(*cube, {-1, 0.5, 0.5}, {2, 0.5, 0.5}, records, sheets);
    ASSERT_EQ(records.size(), 4u);
    for (int k = 0; k < 4; ++k) expectNear(records[k][0], k < 2 ? 1.0 / 3 : 2.0 / 3);
    EXPECT_EQ(sheets, (std::vector<int>{0, 0, 1, 1}));
    RenderDrawGeom3DAlgo::findLineIntersections(*cube, {0.3, -1, -1}, {0.3, 1, 1}, records, sheets);
    // Through the cube's edges at (0.3, 0, 0) (sheets y-, z-) and (0.3, 1, 1) (sheets y+, z+).
    ASSERT_EQ(records.size(), 4u);
    expectNear(records[0][0], 0.5);
    expectNear(records[1][0], 0.5);
    expectNear(records[2][0], 1);
    expectNear(records[3][0], 1);
    EXPECT_EQ(sheets, (std::vector<int>{2, 4, 3, 5}));
}

TEST(RenderDraw3DLine, ShortPointsAreRefusedBeforeAnyOutput)
{
    const auto cube = unitCube();
    Records records{{7}};
    std::vector<int> sheets{7};
    expectKey(thrownBy([&] { RenderDrawGeom3DAlgo::findLineIntersections(*cube, {0, 0}, {1, 1, 1}, records); }),
              "Invalid_function_argument");
    expectKey(thrownBy([&] {
                  RenderDrawGeom3DAlgo::findLineIntersections(*cube, {0, 0, 0}, {1, 1}, records, sheets);
              }),
              "Invalid_function_argument");
    EXPECT_EQ(records, Records{{7}});
    EXPECT_EQ(sheets, std::vector<int>{7});
}

Array<double, 1> vec(std::initializer_list<double> values)
{
    Array<double, 1> a(static_cast<int>(values.size()));
    std::copy(values.begin(), values.end(), a.data());
    return a;
}

int segmentsOf(const vndatacarrier::PostDataObject& out, int block)
{
    const auto& vertices = out.getVertices(block);
    const auto& indices = out.getElementIndices(block);
    EXPECT_EQ(vertices.size(), 3u);
    EXPECT_EQ(indices.size(), 2u);
    EXPECT_TRUE(out.getData(block).empty());
    for (std::size_t k = 0; k < indices[0].size(); ++k) {
        EXPECT_EQ(indices[0][k], static_cast<int>(2 * k)) << block;
        EXPECT_EQ(indices[1][k], static_cast<int>(2 * k + 1)) << block;
    }
    EXPECT_EQ(vertices[0].size(), 2 * indices[0].size());
    return static_cast<int>(indices[0].size());
}

// The sheet blocks' segments end in the unit square's corners, each corner met by two of the
// four segments, all at z = 0.
void expectClosedSquare(const vndatacarrier::PostDataObject& out)
{
    std::map<std::pair<double, double>, int> ends;
    int segments = 0;
    for (int s = 0; s < 6; ++s) {
        const auto& v = out.getVertices(s);
        segments += static_cast<int>(out.getElementIndices(s)[0].size());
        for (std::size_t k = 0; k < v[0].size(); ++k) {
            ++ends[{v[0][k], v[1][k]}];
            expectNear(v[2][k], 0);
        }
    }
    EXPECT_EQ(segments, 4);
    EXPECT_EQ(ends, (std::map<std::pair<double, double>, int>{{{0, 0}, 2}, {{0, 1}, 2}, {{1, 0}, 2}, {{1, 1}, 2}}));
}

TEST(RenderDraw3DPlane, CubeSectionHasOneBlockPerSheetThenPerCurve)
{
    const auto cube = unitCube();
    vndatacarrier::PostDataObject out;
    RenderDrawGeom3DAlgo::findPlaneIntersections(*cube, vec({0, 0, 0.5}), vec({0, 0, 1}), out);
    ASSERT_EQ(out.getGroups(), 6 + 12);
    const std::vector<int> expected = {2, 2, 2, 2, 0, 0};
    for (int s = 0; s < 6; ++s) {
        EXPECT_EQ(segmentsOf(out, s), expected[s]) << "sheet " << s;
        for (double z : out.getVertices(s)[2]) expectNear(z, 0.5);
    }
    for (int c = 0; c < 12; ++c) EXPECT_EQ(segmentsOf(out, 6 + c), 0) << "curve " << c;
}

TEST(RenderDraw3DPlane, PlanesThroughCornersAndAlongEntities)
{
    const auto cube = unitCube();
    {
        // z = 0 holds sheet z- and four of the curves; the side sheets rise from it and give their
        // bottom edges, the top z = 1 meets only triangles below it and gives nothing.
        for (double z : {0.0, 1e-9, 1.0}) {
            vndatacarrier::PostDataObject out;
            RenderDrawGeom3DAlgo::findPlaneIntersections(*cube, vec({0, 0, z}), vec({0, 0, 1}), out);
            for (int s = 0; s < 6; ++s) EXPECT_EQ(segmentsOf(out, s), s < 4 && z < 1 ? 1 : 0) << z << " sheet " << s;
            int inPlane = 0;
            for (int c = 0; c < 12; ++c) inPlane += segmentsOf(out, 6 + c);
            EXPECT_EQ(inPlane, 4) << z;
            if (z < 1) expectClosedSquare(out);
        }
    }
    {
        // x + y = 1 runs through a corner of each triangle of sheet z+ between the other two.
        vndatacarrier::PostDataObject out;
        RenderDrawGeom3DAlgo::findPlaneIntersections(*cube, vec({1, 0, 0}), vec({1, 1, 0}), out);
        ASSERT_EQ(segmentsOf(out, 5), 2);
        const auto& v = out.getVertices(5);
        const std::vector<vnvec::DVec3> expected = {{1, 0, 1}, {0.5, 0.5, 1}, {0, 1, 1}, {0.5, 0.5, 1}};
        for (int k = 0; k < 4; ++k)
            for (int c = 0; c < 3; ++c) expectNear(v[c][k], expected[k][c], "vertex " + std::to_string(k));
    }
}

// A carrier of one valid sheet of one triangle with the corners given.
std::shared_ptr<vndatacarrier::RenderDraw3D> oneTriangle(const std::array<std::array<float, 3>, 3>& corners)
{
    auto rdg = std::make_shared<vndatacarrier::RenderDraw3D>(3, 1);
    rdg->allocate(0, 1, 0, 0);
    vndatacarrier::Sheet3D& sheet = rdg->sheet(0);
    sheet.allocate(3, 1);
    for (int k = 0; k < 3; ++k) sheet.setVertex(k, corners[k][0], corners[k][1], corners[k][2], 0, 0, 1);
    sheet.setTriangle(0, 0, 1, 2);
    sheet.setValid(true);
    return rdg;
}

TEST(RenderDraw3DPlane, TheToleranceIgnoresTheNormalsLength)
{
    // Range 2, so the tolerance is 2e-7; corner 0 lies 1.5e-7 off the plane z = 0.
    const auto rdg = oneTriangle({{{0, 0, 1.5e-7f}, {1, 0, 1}, {1, 0, -1}}});
    for (double length : {1.0, 2.0}) {
        vndatacarrier::PostDataObject out;
        RenderDrawGeom3DAlgo::findPlaneIntersections(*rdg, vec({0, 0, 0}), vec({0, 0, length}), out);
        ASSERT_EQ(segmentsOf(out, 0), 1) << length;
        const auto& v = out.getVertices(0);
        // On the plane the segment starts at corner 0; off it the crossings are near it and at x = 1.
        EXPECT_EQ(v[2][0] == static_cast<double>(1.5e-7f), length == 1.0) << length;
        expectNear(v[0][1], 1);
    }
}

TEST(RenderDraw3DPlane, TheToleranceIsTheVerticesOwnWhateverTheBox)
{
    // Range 2, so the tolerance is 2e-7: corners 0 and 1 lie on z = 0, corner 2 above, and the
    // triangle gives its edge; a box of range 0.5 would make every corner lie above.
    const auto rdg = oneTriangle({{{0, 0, 1.5e-7f}, {2, 0, 1.5e-7f}, {1, 0, 1}}});
    for (const vndatacarrier::BoundingBox3D& box :
         {vndatacarrier::BoundingBox3D(0, 0.5, 0, 0.5, 0, 0.5), vndatacarrier::BoundingBox3D(-5, 5, -5, 5, -5, 5)}) {
        rdg->sheet(0).setBoundingBox(box);
        vndatacarrier::PostDataObject out;
        RenderDrawGeom3DAlgo::findPlaneIntersections(*rdg, vec({0, 0, 0}), vec({0, 0, 1}), out);
        ASSERT_EQ(segmentsOf(out, 0), 1) << box.getMaxX();
        EXPECT_EQ(out.getVertices(0)[0], (std::vector<double>{0, 2})) << box.getMaxX();
    }
}

// The section of one sheet, corner by corner as the operation defines it: the segments' ends in order.
std::vector<vnvec::DVec3> referenceSection(const vndatacarrier::Sheet3D& sheet, const vnvec::DVec3& point,
                                           const vnvec::DVec3& normal)
{
    const auto& v = sheet.getVertexArray();
    const auto& tri = sheet.getTriangleArray();
    if (v.empty()) return {};
    double range = 0;
    for (int k = 0; k < 3; ++k) {
        const auto [lo, hi] = std::minmax_element(v.begin(), v.end(), [k](const auto& a, const auto& b) {
            return vertexAt(a)[k] < vertexAt(b)[k];
        });
        range = std::max(range, vertexAt(*hi)[k] - vertexAt(*lo)[k]);
    }
    const double tol = range > 0 ? 1e-7 * range : 1e-7;
    const double c = dot(point, normal);
    std::vector<vnvec::DVec3> ends;
    for (std::size_t t = 0; t + 2 < tri.size(); t += 3) {
        std::array<vnvec::DVec3, 3> p;
        std::array<double, 3> s{};
        std::array<int, 3> side{};
        int above = 0, on = 0;
        for (int k = 0; k < 3; ++k) {
            p[k] = vertexAt(v[tri[t + k]]);
            s[k] = dot(p[k], normal) - c;
            side[k] = s[k] > tol ? 1 : s[k] < -tol ? -1 : 0;
            above += side[k] == 1;
            on += side[k] == 0;
        }
        const auto crossing = [&](int i, int j) {
            const double w = s[i] / (s[i] - s[j]);
            return (1 - w) * p[i] + w * p[j];
        };
        if (on == 0 && (above == 1 || above == 2)) {
            for (auto [i, j] : {std::pair{0, 1}, std::pair{0, 2}, std::pair{1, 2}})
                if (side[i] == -side[j]) ends.push_back(crossing(i, j));
        } else if (on == 1 && above == 1) {
            const int k = static_cast<int>(std::find(side.begin(), side.end(), 0) - side.begin());
            ends.push_back(p[k]);
            ends.push_back(crossing((k + 1) % 3, (k + 2) % 3));
        } else if (on == 2 && above == 1) {
            for (int k = 0; k < 3; ++k)
                if (side[k] == 0) ends.push_back(p[k]);
        }
    }
    return ends;
}

TEST(RenderDraw3DPlane, LargeSheetsGiveTheSegmentsOfTheirTrianglesInOrder)
{
    // Wavy grids on whole-number heights, so that many corners lie on the planes: an odd and an
    // even number of vertices, one grid wholly above every plane, one sheet without vertices;
    // the boxes exact, wider than the vertices or not set.
    const std::vector<std::pair<int, float>> grids = {{61, 0}, {40, 0}, {30, 10}};
    const std::vector<vndatacarrier::BoundingBox3D> boxes = {{0, 15, 0, 15, -2, 2}, {-1, 10, 0, 10, -3, 3}, {}};
    auto rdg = std::make_shared<vndatacarrier::RenderDraw3D>(3, 1);
    rdg->allocate(0, static_cast<int>(grids.size()) + 1, 0, 0);
    for (std::size_t g = 0; g < grids.size(); ++g) {
        const auto [m, lift] = grids[g];
        vndatacarrier::Sheet3D& sheet = rdg->sheet(static_cast<int>(g));
        sheet.allocate(m * m, 2 * (m - 1) * (m - 1));
        for (int i = 0; i < m; ++i)
            for (int j = 0; j < m; ++j)
                sheet.setVertex(i * m + j, 0.25f * static_cast<float>(i), 0.25f * static_cast<float>(j),
                                lift + static_cast<float>((i * 7 + j * 3) % 5) - 2, 0, 0, 1);
        int t = 0;
        for (int i = 0; i + 1 < m; ++i)
            for (int j = 0; j + 1 < m; ++j) {
                sheet.setTriangle(t++, i * m + j, (i + 1) * m + j, i * m + j + 1);
                sheet.setTriangle(t++, i * m + j + 1, (i + 1) * m + j, (i + 1) * m + j + 1);
            }
        sheet.setValid(true);
        sheet.setBoundingBox(boxes[g]);
    }
    const std::vector<std::pair<vnvec::DVec3, vnvec::DVec3>> planes = {
        {{0, 0, 0}, {0, 0, 1}},  {{0, 0, 1.5}, {0, 0, 1}}, {{0, 0, -1}, {0, 0, 2}},
        {{2, 0, 0}, {1, 0, 0}},  {{1, 1, 0}, {1, -1, 4}},  {{3, 2, 0.3}, {0.3, -0.5, 2}},
    };
    const auto expectReferenceSections = [&](const std::string& when) {
        for (const auto& [point, normal] : planes) {
            vndatacarrier::PostDataObject out;
            RenderDrawGeom3DAlgo::findPlaneIntersections(*rdg, vec({point.x(), point.y(), point.z()}),
                                                         vec({normal.x(), normal.y(), normal.z()}), out);
            ASSERT_EQ(out.getGroups(), static_cast<int>(grids.size()) + 1);
            for (int s = 0; s <= static_cast<int>(grids.size()); ++s) {
                const std::vector<vnvec::DVec3> expected = referenceSection(rdg->sheet(s), point, normal);
                ASSERT_EQ(2 * segmentsOf(out, s), static_cast<int>(expected.size())) << when << " sheet " << s;
                const auto& v = out.getVertices(s);
                for (std::size_t k = 0; k < expected.size(); ++k)
                    for (int c = 0; c < 3; ++c)
                        ASSERT_EQ(v[c][k], expected[k][c]) << when << " sheet " << s << " vertex " << k;
            }
            EXPECT_GT(segmentsOf(out, 0), 50) << when;
            // The lifted grid lies above every plane across z until it is lowered.
            if (normal.x() == 0 && normal.y() == 0 && when == "as made") {
                EXPECT_EQ(segmentsOf(out, 2), 0);
            }
        }
    };
    expectReferenceSections("as made");
    // Changes after a section are seen by the next: a row of the lifted grid lowered onto the
    // planes, a triangle of the odd grid turned.
    vndatacarrier::Sheet3D& lifted = rdg->sheet(2);
    for (int j = 0; j < 30; ++j) lifted.setVertex(5 * 30 + j, 1.25f, 0.25f * static_cast<float>(j), (j % 3) - 1.0f, 0, 0, 1);
    rdg->sheet(0).setTriangle(100, 0, 61, 3000);
    expectReferenceSections("changed");
}

TEST(RenderDraw3DPlane, ALargeSphereInAnyTriangleOrderGivesTheSegmentsInOrder)
{
    // About 10^5 triangles as made in bands and shuffled; planes tilted, through the poles and
    // through a ring of vertices, and one clear of the sphere.
    const auto stored = sphereCarrier(160, 1);
    const auto shuffled = sphereCarrier(160, 1);
    shuffleSheet(shuffled->sheet(0), 7);
    const std::vector<std::pair<vnvec::DVec3, vnvec::DVec3>> planes = {
        {{0, 0, 0.1234}, {0.3, -0.2, 1}}, {{0, 0, 0}, {1, 0, 0}},      {{0.2, 0.1, 0}, {1, 1, 0.2}},
        {{0, 0, -0.9}, {-0.1, 0.7, 1}},   {{0, 0, 0}, {0, 0, 1}},      {{0, 0, 2}, {0, 0, 1}},
    };
    for (const auto& rdg : {stored, shuffled})
        for (const auto& [point, normal] : planes) {
            vndatacarrier::PostDataObject out;
            RenderDrawGeom3DAlgo::findPlaneIntersections(*rdg, vec({point.x(), point.y(), point.z()}),
                                                         vec({normal.x(), normal.y(), normal.z()}), out);
            const std::vector<vnvec::DVec3> expected = referenceSection(rdg->sheet(0), point, normal);
            ASSERT_EQ(2 * segmentsOf(out, 0), static_cast<int>(expected.size()));
            const auto& v = out.getVertices(0);
            for (std::size_t k = 0; k < expected.size(); ++k)
                for (int c = 0; c < 3; ++c) ASSERT_EQ(v[c][k], expected[k][c]) << "vertex " << k;
            if (point.z() < 2) {
                EXPECT_GE(segmentsOf(out, 0), 320);
            }
        }
}

TEST(RenderDraw3DPlane, ACornerThatIsNotANumberIsOnThePlane)
{
    // Forty triangles far above z = 0 but one whose first two corners are not numbers: those lie
    // on the plane, and their edge is the sheet's one segment.
    auto rdg = std::make_shared<vndatacarrier::RenderDraw3D>(3, 1);
    rdg->allocate(0, 1, 0, 0);
    vndatacarrier::Sheet3D& sheet = rdg->sheet(0);
    const int triangles = 40;
    sheet.allocate(3 * triangles, triangles);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (int t = 0; t < triangles; ++t) {
        const auto x = static_cast<float>(t);
        const bool odd = t == 37;
        sheet.setVertex(3 * t, odd ? nan : x, 0, 5, 0, 0, 1);
        sheet.setVertex(3 * t + 1, x + 1, odd ? nan : 0, 6, 0, 0, 1);
        sheet.setVertex(3 * t + 2, x, 1, 7, 0, 0, 1);
        sheet.setTriangle(t, 3 * t, 3 * t + 1, 3 * t + 2);
    }
    vndatacarrier::PostDataObject out;
    RenderDrawGeom3DAlgo::findPlaneIntersections(*rdg, vec({0, 0, 0}), vec({0, 0, 1}), out);
    ASSERT_EQ(segmentsOf(out, 0), 1);
    EXPECT_TRUE(std::isnan(out.getVertices(0)[0][0]));
    EXPECT_TRUE(std::isnan(out.getVertices(0)[1][1]));
}

TEST(RenderDraw3DPlane, ShortPointOrNormalIsRefused)
{
    const auto cube = unitCube();
    vndatacarrier::PostDataObject out;
    for (const auto& plane : {std::pair{vec({0, 0}), vec({0, 0, 1})}, std::pair{vec({0, 0, 0}), vec({1})}})
        expectKey(thrownBy([&] { RenderDrawGeom3DAlgo::findPlaneIntersections(*cube, plane.first, plane.second, out); }),
                  "Invalid_function_argument");
    EXPECT_EQ(out.getGroups(), 0);
}

}  // namespace
