#include "tqutil/coordhashmap.h"

#include "thrown.h"
#include "tqutil/exception.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using Point = std::vector<double>;
using Cell = std::vector<int>;

// The value stored with the tuple found for point, or -1 when none is found.
int found(CoordHashMap& map, const Point& point)
{
    const auto [value, added] = map.insert(point.data(), -5, false);
    EXPECT_EQ(value == nullptr, added);
    return value == nullptr ? -1 : *value;
}

// Inserts a point at the centre of cell (cell size 1), which never looks into neighbours.
void store(CoordHashMap& map, const Cell& cell, int value)
{
    const Point centre(cell.begin(), cell.end());
    const auto [stored, added] = map.insert(centre.data(), value, true);
    ASSERT_TRUE(added);
    ASSERT_EQ(*stored, value);
}

std::string coordhashmapText(const Cell& cell)
{
    std::string out;
    for (int c : cell)
        out += std::to_string(c) + " ";
    return out;
}

}  // namespace

TEST(CoordHashMap, OneAxisCellsAndMargins)
{
    // Cell size 1, margin 0.1: a point looks into the neighbouring cell when its offset from
    // the cell centre is beyond +-0.4. The map holds 0.0 with value 0 before each row.
    struct Case {
        double x;
        double margin;
        int expected;  // value found, -1 when the point gets its own
    };
    const std::vector<Case> cases = {
        {0.45, 0.1, 0},  {0.55, 0.1, 0}, {-0.55, 0.1, 0}, {1.3, 0.1, -1}, {1.45, 0.1, -1},
        {0.5, 0.1, 0},   {0.5, 0.0, -1}, {0.9, 0.5, 0},   {1.0, 0.5, -1}, {-0.6, 0.1, -1},
        {-0.5, 0.1, 0},  {-1.5, 0.5, -1},
    };
    for (const Case& c : cases) {
        CoordHashMap map(1, 1.0, 10, true, 1.0, c.margin);
        const double origin = 0.0;
        map.insert(&origin, 0, true);
        const auto [value, added] = map.insert(&c.x, 7, true);
        ASSERT_NE(value, nullptr);
        if (c.expected < 0) {
            EXPECT_TRUE(added) << c.x << " margin " << c.margin;
            EXPECT_EQ(*value, 7);
        } else {
            EXPECT_FALSE(added) << c.x << " margin " << c.margin;
            EXPECT_EQ(*value, c.expected);
        }
    }
}

TEST(CoordHashMap, CellSizeFromLengthScale)
{
    // Cells of 2 * 0.25 = 0.5; margin 0.05 looks across only within 0.025 of a boundary. Each
    // step expects the value found, or its own when it gets a cell.
    CoordHashMap map(2, 2.0, 4, true, 0.25, 0.05);
    const std::vector<std::pair<Point, int>> steps = {
        {{0.0, 0.0}, 0}, {{0.2, 0.1}, 0},  {{0.3, 0.0}, 2},  {{0.24, 0.0}, 0},
        {{0.26, 0.0}, 2}, {{0.3, 0.26}, 2}, {{0.3, 0.3}, 6}, {{0.3, 0.76}, 6},
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const auto [value, added] = map.insert(steps[i].first.data(), static_cast<int>(i), true);
        EXPECT_EQ(*value, steps[i].second) << i;
        EXPECT_EQ(added, steps[i].second == static_cast<int>(i)) << i;
    }
}

TEST(CoordHashMap, ZeroLengthScaleMergesEverything)
{
    CoordHashMap map(3, 0.0, 4, true, 1e-6, 0.05);
    const std::vector<Point> points = {{1, 2, 3}, {-1e9, 0, 5}, {0.5, 0.5, 0.5}, {7, 7, 7}};
    EXPECT_TRUE(map.insert(points[0].data(), 0, true).second);
    for (std::size_t i = 1; i < points.size(); ++i) {
        const auto [value, added] = map.insert(points[i].data(), static_cast<int>(i), true);
        EXPECT_FALSE(added);
        EXPECT_EQ(*value, 0);
    }
}

TEST(CoordHashMap, NeighbourCellsVisitedInOrder)
{
    // For a point near some cell boundaries of its own cell, the neighbouring cells looked
    // into, in the order they are looked into (cell size 1, margin 0.1, own cell 5 -3 2 7).
    struct Case {
        unsigned dimension;
        Point offsets;
        std::vector<Cell> order;  // relative to the own cell
    };
    const std::vector<Case> cases = {
        {1, {-0.45}, {{-1}}},
        {2, {0.45, 0.45}, {{1, 0}, {1, 1}, {0, 1}}},
        {2, {-0.45, 0.45}, {{-1, 0}, {0, 1}, {-1, 1}}},
        {2, {0.0, -0.45}, {{0, -1}}},
        {3, {0.45, 0.0, 0.0}, {{1, 0, 0}}},
        {3, {0.45, 0.45, 0.0}, {{1, 0, 0}, {1, 1, 0}, {0, 1, 0}}},
        {3, {0.45, -0.45, 0.0}, {{1, 0, 0}, {0, -1, 0}, {1, -1, 0}}},
        {3,
         {0.45, 0.45, 0.45},
         {{1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 1, 1}, {1, 1, 1}, {1, 0, 1}, {0, 0, 1}}},
        {3,
         {-0.45, -0.45, -0.45},
         {{-1, 0, 0}, {-1, -1, 0}, {0, -1, 0}, {-1, 0, -1}, {0, 0, -1}, {0, -1, -1}, {-1, -1, -1}}},
        {3, {-0.45, 0.0, 0.45}, {{-1, 0, 0}, {-1, 0, 1}, {0, 0, 1}}},
        {3, {0.45, 0.0, -0.45}, {{1, 0, 0}, {0, 0, -1}, {1, 0, -1}}},
        {3, {0.0, 0.45, 0.0}, {{0, 1, 0}}},
        {3, {0.0, -0.45, 0.45}, {{0, -1, 0}, {0, -1, 1}, {0, 0, 1}}},
        {3, {0.0, 0.0, -0.45}, {{0, 0, -1}}},
        {3, {0.3, -0.3, 0.3}, {}},
        // Beyond three axes the axis-2 layer of the square is not visited; the fourth axis
        // never looks across.
        {4, {0.45, 0.45, 0.45, 0.45}, {{1, 0, 0, 0}, {1, 1, 0, 0}, {0, 1, 0, 0}}},
        {4, {0.0, 0.0, 0.45, -0.45}, {{0, 0, 1, 0}}},
    };
    const Cell own = {5, -3, 2, 7};
    for (const Case& c : cases) {
        const unsigned dim = c.dimension;
        Point point(dim);
        for (unsigned i = 0; i < dim; ++i)
            point[i] = own[i] + c.offsets[i];
        const auto absolute = [&](const Cell& relative) {
            Cell cell(dim);
            for (unsigned i = 0; i < dim; ++i)
                cell[i] = own[i] + relative[i];
            return cell;
        };
        // Each listed cell wins over every cell listed after it.
        for (std::size_t first = 0; first < c.order.size(); ++first) {
            CoordHashMap map(dim, 1.0, 64, true, 1.0, 0.1);
            for (std::size_t k = c.order.size(); k-- > first;)
                store(map, absolute(c.order[k]), static_cast<int>(k));
            EXPECT_EQ(found(map, point), static_cast<int>(first)) << dim << "D, from " << coordhashmapText(c.order[first]);
        }
        // No other cell of the neighbourhood is looked into.
        CoordHashMap others(dim, 1.0, 64, true, 1.0, 0.1);
        const unsigned searched = std::min(dim, 3u);
        int nCells = 1;
        for (unsigned i = 0; i < searched; ++i)
            nCells *= 3;
        for (int code = 0; code < nCells; ++code) {
            Cell relative(dim, 0);
            for (unsigned i = 0, rest = code; i < searched; ++i, rest /= 3)
                relative[i] = static_cast<int>(rest % 3) - 1;
            if (relative != Cell(dim, 0) && std::find(c.order.begin(), c.order.end(), relative) == c.order.end())
                store(others, absolute(relative), 100 + code);
        }
        EXPECT_EQ(found(others, point), -1) << dim << "D, " << c.order.size() << " cells";
    }
}

TEST(CoordHashMap, LookupLeavesTheMapUnchanged)
{
    CoordHashMap map(2, 1.0, 1, false, 1.0, 0.1);
    const Point p = {3.0, 4.0};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(map.insert(p.data(), 1, false), std::make_pair(static_cast<int*>(nullptr), true));
    const auto [stored, added] = map.insert(p.data(), 1, true);
    EXPECT_TRUE(added);
    *stored = 42;
    EXPECT_EQ(found(map, {3.1, 3.9}), 42);
}

TEST(CoordHashMap, ValuesSurviveGrowth)
{
    // Points on a grid of spacing 3 cells never merge; each finds its own value back, from its
    // own cell and from within the margin of a neighbour.
    CoordHashMap map(3, 1e4, 1, true, 1e-4, 0.1);
    std::vector<Point> points;
    for (int x = 0; x < 15; ++x)
        for (int y = 0; y < 15; ++y)
            for (int z = -5; z < 5; ++z)
                points.push_back({3.0 * x, 3.0 * y - 20, 3.0 * z});
    for (std::size_t i = 0; i < points.size(); ++i) {
        const auto [value, added] = map.insert(points[i].data(), static_cast<int>(i), true);
        ASSERT_TRUE(added) << i;
        ASSERT_EQ(*value, static_cast<int>(i));
    }
    for (std::size_t i = 0; i < points.size(); ++i) {
        Point near = points[i];
        EXPECT_EQ(found(map, near), static_cast<int>(i));
        near[0] += 0.55;
        near[2] -= 0.45;
        EXPECT_EQ(found(map, near), static_cast<int>(i));
    }
}

TEST(CoordHashMap, ManyAxesUseAllocatedScratch)
{
    for (const unsigned dim : {128u, 129u, 300u}) {
        CoordHashMap map(dim, 1.0, 4, true, 1.0, 0.1);
        std::vector<Point> points;
        for (int i = 0; i < 20; ++i) {
            Point p(dim, 0.0);
            p[i % dim] = 2.0 * i + 1;
            p[dim - 1] = -i;
            points.push_back(p);
            EXPECT_TRUE(map.insert(p.data(), i, true).second) << dim;
        }
        for (int i = 0; i < 20; ++i) {
            Point p = points[i];
            p[0] -= 0.45;
            EXPECT_EQ(found(map, p), i) << dim;
        }
    }
}

TEST(CoordHashMap, NonFiniteAndOutOfRangeCoordinatesAreRefused)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // (length scale, point): scale 1 unless 0; the second axis is the bad one.
    const std::vector<std::pair<double, Point>> cases = {
        {1, {0, nan}},   {1, {0, inf}},   {1, {0, -inf}}, {0, {0, nan}},
        {0, {0, inf}},   {1, {0, 3e9}},   {1, {0, -2147483648.0}},
    };
    for (const auto& badCase : cases) {
        const double lengthScale = badCase.first;
        const Point& point = badCase.second;
        CoordHashMap map(2, lengthScale, 4, false, 1.0, 0.1);
        ASSERT_TRUE(map.insert(Point{0.0, 0.0}.data(), 7, true).second);
        for (const bool doInsert : {false, true}) {
            const vnbase::Exception e = thrownBy([&] { map.insert(point.data(), 1, doInsert); });
            EXPECT_TRUE(e.is("Internal_numerical_error")) << point[1] << " scale " << lengthScale;
        }
        EXPECT_EQ(found(map, {0.0, 0.0}), 7);
        EXPECT_EQ(found(map, {5.0, 0.0}), lengthScale == 0 ? 7 : -1);
    }
    // The largest cell number is still a cell.
    CoordHashMap map(1, 1.0, 4, false, 1.0, 0.1);
    EXPECT_TRUE(map.insert(Point{2147483647.0}.data(), 3, true).second);
}
