#include "tqdatacarrier/sheet3d.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

namespace {

using vndatacarrier::Sheet3D;
using vndatacarrier::TriangleRunBounds;

constexpr float inf = std::numeric_limits<float>::infinity();

// A sheet of the triangles given, on vertices at (i mod 7, i mod 11, i mod 13) for i below count.
Sheet3D sheetOf(int count, const std::vector<std::array<int, 3>>& triangles)
{
    Sheet3D sheet;
    sheet.allocate(count, static_cast<int>(triangles.size()));
    for (int i = 0; i < count; ++i)
        sheet.setVertex(i, static_cast<float>(i % 7), static_cast<float>(i % 11), static_cast<float>(i % 13), 0, 0, 1);
    for (std::size_t t = 0; t < triangles.size(); ++t)
        sheet.setTriangle(static_cast<int>(t), triangles[t][0], triangles[t][1], triangles[t][2]);
    return sheet;
}

// The box of the corners of the triangles at the places first to last of the bounds' order.
std::array<float, 6> boxOf(const Sheet3D& sheet, const TriangleRunBounds& bounds, std::size_t first, std::size_t last)
{
    std::array<float, 6> box{inf, inf, inf, -inf, -inf, -inf};
    const auto& v = sheet.getVertexArray();
    const auto& tri = sheet.getTriangleArray();
    for (std::size_t place = first; place < last; ++place)
        for (std::size_t c = 0; c < 3; ++c) {
            const auto& corner = v[tri[3 * bounds.triangleAt(place) + c]];
            const std::array<float, 3> p{corner.x, corner.y, corner.z};
            for (int k = 0; k < 3; ++k) {
                box[k] = std::min(box[k], p[k]);
                box[3 + k] = std::max(box[3 + k], p[k]);
            }
        }
    return box;
}

// The order holds every triangle once, and the boxes are those of the runs and groups over it.
void expectBoxes(const Sheet3D& sheet)
{
    const auto bounds = sheet.getTriangleRunBounds();
    const std::size_t count = sheet.getVertexArray().empty() ? 0 : static_cast<std::size_t>(sheet.getNumTriangles());
    ASSERT_EQ(bounds->triangleCount(), count);
    std::vector<std::size_t> order(count);
    for (std::size_t place = 0; place < count; ++place) order[place] = bounds->triangleAt(place);
    std::sort(order.begin(), order.end());
    for (std::size_t t = 0; t < count; ++t) ASSERT_EQ(order[t], t);
    const std::size_t per = TriangleRunBounds::trianglesPerRun;
    ASSERT_EQ(bounds->runBoxes.size(), (count + per - 1) / per);
    for (std::size_t r = 0; r < bounds->runBoxes.size(); ++r)
        EXPECT_EQ(bounds->runBoxes[r], boxOf(sheet, *bounds, r * per, std::min(count, (r + 1) * per))) << "run " << r;
    const std::size_t perGroup = per * TriangleRunBounds::runsPerGroup;
    ASSERT_EQ(bounds->groupBoxes.size(), (count + perGroup - 1) / perGroup);
    for (std::size_t g = 0; g < bounds->groupBoxes.size(); ++g)
        EXPECT_EQ(bounds->groupBoxes[g], boxOf(sheet, *bounds, g * perGroup, std::min(count, (g + 1) * perGroup)))
            << "group " << g;
    const std::size_t perBlock = perGroup * TriangleRunBounds::groupsPerBlock;
    ASSERT_EQ(bounds->blockBoxes.size(), (count + perBlock - 1) / perBlock);
    for (std::size_t b = 0; b < bounds->blockBoxes.size(); ++b)
        EXPECT_EQ(bounds->blockBoxes[b], boxOf(sheet, *bounds, b * perBlock, std::min(count, (b + 1) * perBlock)))
            << "block " << b;
}

std::vector<std::array<int, 3>> scattered(int triangles, int vertices)
{
    std::vector<std::array<int, 3>> out;
    for (int t = 0; t < triangles; ++t) out.push_back({(5 * t) % vertices, (5 * t + 17) % vertices, (3 * t + 1) % vertices});
    return out;
}

TEST(TriangleRunBounds, RunsOfTrianglesAndTheRangeOfEveryVertex)
{
    // 70 triangles: two full runs and a short one; vertex 99 is named by no triangle.
    Sheet3D sheet = sheetOf(100, scattered(70, 99));
    sheet.setVertex(99, -4, 20, 0.5f, 0, 0, 1);
    expectBoxes(sheet);
    const auto bounds = sheet.getTriangleRunBounds();
    EXPECT_EQ(bounds->vertexMin, (std::array<float, 3>{-4, 0, 0}));
    EXPECT_EQ(bounds->vertexMax, (std::array<float, 3>{6, 20, 12}));
    // Asked again without a change: the same bounds.
    EXPECT_EQ(sheet.getTriangleRunBounds(), bounds);

    const Sheet3D none;
    EXPECT_TRUE(none.getTriangleRunBounds()->runBoxes.empty());
    EXPECT_TRUE(none.getTriangleRunBounds()->groupBoxes.empty());
    EXPECT_EQ(none.getTriangleRunBounds()->vertexMax, (std::array<float, 3>{0, 0, 0}));
    // Triangles without vertices name none: no runs.
    const TriangleRunBounds unfilled({}, std::vector<int>(15, 0));
    EXPECT_TRUE(unfilled.runBoxes.empty());
    EXPECT_EQ(unfilled.triangleCount(), 0u);
}

TEST(TriangleRunBounds, CornersThatAreNotFiniteOpenTheirRun)
{
    Sheet3D sheet = sheetOf(100, scattered(70, 100));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    sheet.setVertex(1, nan, 0, 0, 0, 0, 1);
    sheet.setVertex(3, 1, inf, 1, 0, 0, 1);
    const auto bounds = sheet.getTriangleRunBounds();
    // A run is open exactly when one of its triangles names vertex 1 or 3.
    const std::array<float, 6> open{-inf, -inf, -inf, inf, inf, inf};
    const auto& tri = sheet.getTriangleArray();
    std::size_t opened = 0;
    for (std::size_t r = 0; r < bounds->runBoxes.size(); ++r) {
        bool named = false;
        for (std::size_t place = 32 * r; place < std::min<std::size_t>(70, 32 * (r + 1)); ++place)
            for (std::size_t c = 0; c < 3; ++c) {
                const int corner = tri[3 * bounds->triangleAt(place) + c];
                named = named || corner == 1 || corner == 3;
            }
        EXPECT_EQ(bounds->runBoxes[r] == open, named) << "run " << r;
        opened += named;
        if (!named) {
            EXPECT_EQ(bounds->runBoxes[r], boxOf(sheet, *bounds, 32 * r, std::min<std::size_t>(70, 32 * (r + 1))));
            EXPECT_TRUE(std::isfinite(bounds->runBoxes[r][0]));
        }
    }
    EXPECT_GT(opened, 0u);
    EXPECT_EQ(bounds->groupBoxes, (std::vector<std::array<float, 6>>{open}));
    // The vertex range passes over a later coordinate that is not a number, keeps a first one.
    EXPECT_EQ(bounds->vertexMin, (std::array<float, 3>{0, 0, 0}));
    EXPECT_EQ(bounds->vertexMax, (std::array<float, 3>{6, inf, 12}));
    sheet.setVertex(0, nan, 0, 0, 0, 0, 1);
    const auto later = sheet.getTriangleRunBounds();
    EXPECT_TRUE(std::isnan(later->vertexMin[0]) && std::isnan(later->vertexMax[0]));
    EXPECT_EQ(later->triangleCount(), 70u);
}

TEST(TriangleRunBounds, RunsFollowSpaceNotTheStoredOrder)
{
    // A row of 64 unit squares' triangles stored in a scattered order: the runs of the spatial
    // order cover 16 squares each, and the order takes under 4 bytes a triangle with the boxes.
    const int squares = 64;
    std::vector<int> place(squares);
    for (int i = 0; i < squares; ++i) place[i] = (37 * i) % squares;
    Sheet3D sheet;
    sheet.allocate(2 * (squares + 1), 2 * squares);
    for (int i = 0; i <= squares; ++i) {
        sheet.setVertex(2 * i, static_cast<float>(i), 0, 0, 0, 0, 1);
        sheet.setVertex(2 * i + 1, static_cast<float>(i), 1, 0, 0, 0, 1);
    }
    for (int i = 0; i < squares; ++i) {
        sheet.setTriangle(2 * place[i], 2 * i, 2 * i + 2, 2 * i + 1);
        sheet.setTriangle(2 * place[i] + 1, 2 * i + 1, 2 * i + 2, 2 * i + 3);
    }
    expectBoxes(sheet);
    const auto bounds = sheet.getTriangleRunBounds();
    ASSERT_EQ(bounds->runBoxes.size(), 4u);
    for (std::size_t r = 0; r < 4; ++r) EXPECT_EQ(bounds->runBoxes[r][3] - bounds->runBoxes[r][0], 16) << r;
    EXPECT_LT(bounds->heapBytes(), 4 * 2 * squares);
}

TEST(TriangleRunBounds, EveryChangeIsSeenAndCopiesGoTheirOwnWay)
{
    Sheet3D sheet = sheetOf(100, scattered(70, 100));
    const auto first = sheet.getTriangleRunBounds();
    const Sheet3D copy = sheet;
    EXPECT_EQ(copy.getTriangleRunBounds(), first);

    sheet.setVertex(3, -50, 0, 0, 0, 0, 1);
    EXPECT_EQ(sheet.getTriangleRunBounds()->vertexMin[0], -50);
    expectBoxes(sheet);
    sheet.setTriangle(69, 3, 3, 3);
    expectBoxes(sheet);
    const auto changed = sheet.getTriangleRunBounds();
    std::size_t place = 0;
    while (changed->triangleAt(place) != 69) ++place;
    EXPECT_EQ(changed->runBoxes[place / TriangleRunBounds::trianglesPerRun][0], -50);
    sheet.allocate(4, 1);
    expectBoxes(sheet);
    EXPECT_EQ(sheet.getTriangleRunBounds()->vertexMin, (std::array<float, 3>{0, 0, 0}));
    // The copy keeps the bounds of what it copied.
    EXPECT_EQ(copy.getTriangleRunBounds(), first);
    expectBoxes(copy);
}

// A sheet moved from, by construction or assignment, is empty and has no runs; the sheet moved
// to keeps the bounds it took.
TEST(TriangleRunBounds, ASheetMovedFromHasNone)
{
    for (const bool assigned : {false, true}) {
        Sheet3D from = sheetOf(100, scattered(70, 100));
        from.setValid(true);
        from.setSolids(2, 3);
        const auto bounds = from.getTriangleRunBounds();
        std::optional<Sheet3D> to;
        if (assigned) {
            to = sheetOf(3, {{0, 1, 2}});
            *to = std::move(from);
        } else {
            to.emplace(std::move(from));
        }
        EXPECT_EQ(to->getTriangleRunBounds(), bounds) << assigned;
        EXPECT_EQ(to->getNumTriangles(), 70) << assigned;
        EXPECT_EQ(to->getSolid(1), 3) << assigned;
        expectBoxes(*to);

        EXPECT_EQ(from.getNumVertices(), 0) << assigned;
        EXPECT_EQ(from.getNumTriangles(), 0) << assigned;
        EXPECT_FALSE(from.isValid()) << assigned;
        EXPECT_EQ(from.getSolid(0), -1) << assigned;
        const auto none = from.getTriangleRunBounds();
        EXPECT_NE(none, bounds) << assigned;
        EXPECT_EQ(none->triangleCount(), 0u) << assigned;
        EXPECT_TRUE(none->runBoxes.empty() && none->groupBoxes.empty() && none->blockBoxes.empty()) << assigned;
        // Filled again, it has the bounds of what it holds.
        from = sheetOf(4, {{0, 1, 2}, {1, 2, 3}});
        expectBoxes(from);
    }
}

TEST(TriangleRunBounds, ThreadsAskingAtOnceShareOneMaking)
{
    const Sheet3D sheet = sheetOf(3000, scattered(40000, 3000));
    std::vector<std::shared_ptr<const TriangleRunBounds>> got(6);
    std::vector<std::thread> threads;
    for (std::size_t k = 0; k < got.size(); ++k) threads.emplace_back([&, k] { got[k] = sheet.getTriangleRunBounds(); });
    for (std::thread& t : threads) t.join();
    for (const auto& bounds : got) EXPECT_EQ(bounds, got[0]);
    expectBoxes(sheet);
}

}  // namespace
