#include "geommesh.h"

#include "tqarray/array.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

namespace {

constexpr double inf = std::numeric_limits<double>::infinity();

// n points of the circle of radius r about (cx, cy) at height z = k for the k-th point.
Array<double, 2> circlePoints(int rows, int n, double cx, double cy, double r, double dz)
{
    Array<double, 2> p(rows, n);
    for (int j = 0; j < n; ++j) {
        const double a = 2 * std::numbers::pi * j / n;
        p(0, j) = cx + r * std::cos(a);
        p(1, j) = cy + r * std::sin(a);
        if (rows == 3)
            p(2, j) = dz * j;
    }
    return p;
}

void sumOf(const Array<double, 2>& p, double* sum)
{
    for (std::size_t i = 0; i < p.dim(0); ++i) {
        sum[i] = 0;
        for (std::size_t j = 0; j < p.dim(1); ++j)
            sum[i] += p(i, j);
    }
}

TEST(FitCurvatureStep, SettlesOnTheCircleAndKeepsTheAxis)
{
    // 2D circle, from a shifted centre.
    const Array<double, 2> circle = circlePoints(2, 16, 1.0, -2.0, 3.0, 0);
    double sum[3];
    sumOf(circle, sum);
    Array<double, 1> x(4);
    x(0) = 1.5, x(1) = -1.0, x(2) = 1.0, x(3) = inf;
    for (int step = 0; step < 200 && x(3) > 1e-12; ++step)
        ASSERT_TRUE(GeomMesh::fitCurvatureStep(2, circle, sum, false, x));
    EXPECT_NEAR(x(0), 1.0, 1e-9);
    EXPECT_NEAR(x(1), -2.0, 1e-9);
    EXPECT_NEAR(x(2), 3.0, 1e-9);

    // A cylinder about the z axis: the heights do not count, the angles stay.
    const Array<double, 2> cylinder = circlePoints(3, 12, 0.0, 0.0, 2.0, 0.5);
    sumOf(cylinder, sum);
    Array<double, 1> y(7);
    y(0) = 0.2, y(1) = 0.1, y(2) = 0.0, y(3) = 0.0, y(4) = 0.3, y(5) = 1.0, y(6) = inf;
    for (int step = 0; step < 200 && y(6) > 1e-12; ++step)
        ASSERT_TRUE(GeomMesh::fitCurvatureStep(3, cylinder, sum, true, y));
    EXPECT_NEAR(std::hypot(y(0), y(1)), 0.0, 1e-9);
    EXPECT_NEAR(y(5), 2.0, 1e-9);
    EXPECT_EQ(y(3), 0.0);
    EXPECT_EQ(y(4), 0.3);
}

TEST(FitCurvatureStep, RefusesASampleOnTheCentre)
{
    Array<double, 2> p = circlePoints(2, 4, 0.0, 0.0, 1.0, 0);
    p(0, 2) = 0.5, p(1, 2) = 0.5;
    double sum[3];
    sumOf(p, sum);
    Array<double, 1> x(4);
    x(0) = 0.5, x(1) = 0.5, x(2) = 1.0, x(3) = inf;
    EXPECT_FALSE(GeomMesh::fitCurvatureStep(2, p, sum, false, x));
    EXPECT_EQ(x(0), 0.5);
    EXPECT_EQ(x(2), 1.0);
    EXPECT_EQ(x(3), inf);

    Array<double, 2> none(2, 0);
    EXPECT_FALSE(GeomMesh::fitCurvatureStep(2, none, sum, false, x)) << "no samples";
}

}  // namespace
