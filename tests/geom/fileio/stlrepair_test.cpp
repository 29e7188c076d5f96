#include "tqgeom/stlreader.h"

#include "thrown.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using vngeom::StlReader;
using vnvec::DVec3;
using Tris = std::vector<StlReader::Tri>;

std::vector<std::vector<int>> stlrepairCorners(const Tris& tris)
{
    std::vector<std::vector<int>> out;
    for (const auto& t : tris)
        out.push_back({t.solid, t.corner[0], t.corner[1], t.corner[2]});
    return out;
}

// A, B, C, M: M lies on A-B, 1e-14 off it.
const std::vector<DVec3> stlrepairNeedle = {{0, 0, 0}, {2, 0, 0}, {1, 1, 0}, {1, 1e-14, 0}};

TEST(StlRepairTest, NeedlesAreRemovedWithoutOpeningTheSurface)
{
    const struct {
        std::vector<DVec3> points;
        Tris tris;
        double x;
        std::vector<std::vector<int>> expected;
    } cases[] = {
        // The needle A, B, M beside the neighbour A, B, C of solid 5: a fan about M.
        {stlrepairNeedle, {{5, {0, 1, 2}}, {0, {1, 0, 3}}}, 1e-6, {{5, 2, 0, 3}, {5, 2, 3, 1}}},
        {stlrepairNeedle, {{5, {0, 1, 2}}, {0, {1, 0, 3}}}, 1e-12, {{5, 2, 0, 3}, {5, 2, 3, 1}}},
        {stlrepairNeedle, {{5, {0, 1, 2}}, {0, {1, 0, 3}}}, 0, {{5, 0, 1, 2}, {0, 1, 0, 3}}},
        {stlrepairNeedle, {{5, {0, 1, 2}}, {0, {1, 0, 3}}}, 1e-15, {{5, 0, 1, 2}, {0, 1, 0, 3}}},
        // Two needles sharing the edge M1-B over the edge A-B of the neighbour.
        {{{0, 0, 0}, {3, 0, 0}, {1.5, 1, 0}, {1, 0, 0}, {2, 0, 0}},
         {{1, {0, 1, 2}}, {0, {0, 3, 1}}, {0, {3, 4, 1}}},
         1e-9,
         {{1, 2, 0, 3}, {1, 2, 3, 4}, {1, 2, 4, 1}}},
        // A needle on an open boundary goes alone.
        {{{0, 0, 0}, {2, 0, 0}, {1, 0, 0}, {5, 5, 0}, {6, 5, 0}, {5, 6, 0}},
         {{0, {0, 1, 2}}, {0, {3, 4, 5}}},
         1e-9,
         {{0, 3, 4, 5}}},
        // Nothing degenerate: unchanged.
        {stlrepairNeedle, {{0, {0, 1, 2}}, {0, {1, 0, 2}}}, 1e-9, {{0, 0, 1, 2}, {0, 1, 0, 2}}},
    };
    for (const auto& c : cases) {
        std::vector<DVec3> points = c.points;
        Tris tris = c.tris;
        StlReader::removeDegeneratedTriangles(points, tris, c.x);
        EXPECT_EQ(stlrepairCorners(tris), c.expected) << c.x;
        EXPECT_EQ(points.size(), c.points.size());
    }
}

TEST(StlRepairTest, ColumnFormMatchesTheRecordForm)
{
    std::vector<std::vector<double>> coordinates = {{0, 2, 1, 1}, {0, 0, 1, 1e-14}, {0, 0, 0, 0}};
    std::vector<std::vector<int>> triangles = {{0, 1}, {1, 0}, {2, 3}};
    StlReader::removeDegeneratedTriangles(coordinates, triangles, 1e-9);
    EXPECT_EQ(triangles, (std::vector<std::vector<int>>{{2, 2}, {0, 3}, {3, 1}}));
    EXPECT_EQ(coordinates[1], (std::vector<double>{0, 0, 1, 1e-14}));

    std::vector<std::vector<double>> noPoints;
    StlReader::removeDegeneratedTriangles(noPoints, triangles, 1e-9);
    EXPECT_TRUE(noPoints.empty());
    std::vector<std::vector<int>> noTriangles;
    StlReader::removeDegeneratedTriangles(coordinates, noTriangles, 1e-9);
    EXPECT_TRUE(noTriangles.empty());
    std::vector<std::vector<int>> outside = {{0}, {1}, {7}};
    EXPECT_EQ(thrownBy([&] { StlReader::removeDegeneratedTriangles(coordinates, outside, 1e-9); }).getMessage(0),
              "Internal_error");
}

TEST(StlRepairTest, InconsistentGroupsAreReported)
{
    // Three points within e of each other: no axis to order them along.
    std::vector<DVec3> points = {{0, 0, 0}, {1e-13, 0, 0}, {0, 1e-13, 0}};
    Tris tris = {{0, {0, 1, 2}}};
    const vnbase::Exception e = thrownBy([&] { StlReader::removeDegeneratedTriangles(points, tris, 1e-12); });
    EXPECT_EQ(e.getMessage(0), "Internal_error");
    EXPECT_EQ(e.getDetails().front(), "Max coordinate not found");
}

TEST(StlRepairTest, StripOfManyNeedlesAgainstBruteForce)
{
    // A row of n needles along y = 0 under one long triangle: each needle's points split it.
    const int n = 2000;
    std::vector<DVec3> points = {{0, 0, 0}, {static_cast<double>(n), 0, 0}, {n / 2.0, 1, 0}};
    Tris tris = {{3, {0, 1, 2}}};
    int previous = 0;
    for (int i = 1; i < n; ++i) {
        points.push_back(DVec3(i, 0, 0));
        tris.push_back({0, {previous, static_cast<int>(points.size()) - 1, 1}});
        previous = static_cast<int>(points.size()) - 1;
    }
    StlReader::removeDegeneratedTriangles(points, tris, 1e-9);
    ASSERT_EQ(tris.size(), static_cast<std::size_t>(n));
    double area = 0;
    for (const auto& t : tris) {
        EXPECT_EQ(t.solid, 3);
        EXPECT_EQ(t.corner[0], 2);
        const DVec3 a = points[static_cast<std::size_t>(t.corner[1])], b = points[static_cast<std::size_t>(t.corner[2])];
        EXPECT_LT(a[0], b[0]);
        area += 0.5 * (b[0] - a[0]);
    }
    EXPECT_DOUBLE_EQ(area, n / 2.0);
}

}  // namespace
