/*
 * Checks the iterative fit of a circle or cylinder to sample points, first one step at a time and
 * then through getCurvatureProperties on whole edges. circlePoints and sumOf prepare the samples
 * and their row sums, and the tests repeat fitCurvatureStep on one state array until its last
 * entry is small. CentredOnASample spoils the start guess, so that the failure of a step can be
 * followed up to the exception the caller sees.
 */
#include "tqgeom/geommesh.h"

#include "mathconstants.h"
#include "thrown.h"
#include "tqarray/array.h"
#include "tqtolvexgeom/parttables.h"
#include "tqtolvexgeom/tolvex2part.h"
#include "tqutil/prop.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

namespace {

// n points of the circle of radius r about (cx, cy) at height z = k for the k-th point.
Array<double, 2> circlePoints(int rows, int n, double cx, double cy, double r, double dz)
{
    Array<double, 2> p(rows, n);
    for (int j = 0; j < n; ++j) {
        // Dividing by n, not n - 1, keeps the last point off the first: n = 4 gives 0, 90, 180 and
        // 270 degrees.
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
    // Sums each coordinate over all points. The samples stay fixed during a fit, so one call
    // serves all its steps, but it has to be repeated whenever a point changes.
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
    // In 2D the state is centre x, centre y, radius and the measure the loop stops on. Starting
    // that at INF makes the loop run at least once.
    x(0) = 1.5, x(1) = -1.0, x(2) = 1.0, x(3) = INF;
    // The limit of 200 steps ends a fit that does not settle; the checks on centre and radius then
    // decide.
    for (int step = 0; step < 200 && x(3) > 1e-12; ++step)
        ASSERT_TRUE(GeomMesh::fitCurvatureStep(2, circle, sum, false, x));
    EXPECT_NEAR(x(0), 1.0, 1e-9);
    EXPECT_NEAR(x(1), -2.0, 1e-9);
    EXPECT_NEAR(x(2), 3.0, 1e-9);

    // A cylinder about the z axis: the heights do not count, the angles stay.
    const Array<double, 2> cylinder = circlePoints(3, 12, 0.0, 0.0, 2.0, 0.5);
    sumOf(cylinder, sum);
    Array<double, 1> y(7);
    // In 3D the state holds the centre in 0 to 2, two axis angles in 3 and 4, the radius in 5 and
    // the measure in 6. The position along the axis, y(2), is not checked.
    y(0) = 0.2, y(1) = 0.1, y(2) = 0.0, y(3) = 0.0, y(4) = 0.3, y(5) = 1.0, y(6) = INF;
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
    // Moves the third sample, (-1, 0), onto the start centre (0.5, 0.5). Its distance to the
    // centre is then zero and it has no direction from there; the step has to report false and
    // leave the state as it was.
    p(0, 2) = 0.5, p(1, 2) = 0.5;
    double sum[3];
    sumOf(p, sum);
    Array<double, 1> x(4);
    x(0) = 0.5, x(1) = 0.5, x(2) = 1.0, x(3) = INF;
    EXPECT_FALSE(GeomMesh::fitCurvatureStep(2, p, sum, false, x));
    EXPECT_EQ(x(0), 0.5);
    EXPECT_EQ(x(2), 1.0);
    EXPECT_EQ(x(3), INF);

    Array<double, 2> none(2, 0);
    EXPECT_FALSE(GeomMesh::fitCurvatureStep(2, none, sum, false, x)) << "no samples";
}

// A disk whose start guess puts the centre on the first sample.
class CentredOnASample : public Tolvex2Part {
public:
    using Tolvex2Part::Tolvex2Part;
    void getCurvaturePropertiesStartGuess(int dim, int entity, double tol, bool withAxis, Array<double, 2>& points,
                                          Array<double, 1>& guess) const override
    {
        // The base call comes first because it fills both the samples and the guess; the centre is
        // then overwritten with the first sample.
        Tolvex2Part::getCurvaturePropertiesStartGuess(dim, entity, tol, withAxis, points, guess);
        guess(0) = points(0, 0);
        guess(1) = points(1, 0);
    }
};

TEST(CurvatureProperties, OfTheEdgesOfTableParts)
{
    const auto disk = Tolvex2Part::fromTables(tqtolvexgeom::diskTables({1, -2}, 3));
    vnbase::Prop out;
    disk->getCurvatureProperties(1, 1, false, out);
    EXPECT_NEAR(out.getDouble("curvProp.radius"), 3.0, 1e-9);
    const std::vector<double> centre = out.getVectorDouble("curvProp.center");
    ASSERT_EQ(centre.size(), 2u);
    EXPECT_NEAR(centre[0], 1.0, 1e-9);
    EXPECT_NEAR(centre[1], -2.0, 1e-9);
    EXPECT_TRUE(out.getVectorDouble("curvProp.axis").empty());

    const auto segment = Tolvex2Part::fromTables(tqtolvexgeom::segmentTables({0, 0}, {2, 1}));
    vnbase::Prop straight;
    segment->getCurvatureProperties(1, 0, false, straight);
    // A straight edge is a valid result, not an error: infinite radius with an empty centre and
    // axis.
    EXPECT_EQ(straight.getDouble("curvProp.radius"), INF);
    EXPECT_TRUE(straight.getVectorDouble("curvProp.center").empty());
    EXPECT_TRUE(straight.getVectorDouble("curvProp.axis").empty());
}

TEST(CurvatureProperties, RefusalsWriteNothing)
{
    const auto disk = Tolvex2Part::fromTables(tqtolvexgeom::diskTables({0, 0}, 1));
    const CentredOnASample degenerate(tqtolvexgeom::diskTables({0, 0}, 1));
    // All refusals share this one Prop, so the loop at the end covers every one of them.
    vnbase::Prop out;
    const vnbase::Exception cylinder = thrownBy([&] { disk->getCurvatureProperties(1, 0, true, out); });
    EXPECT_EQ(cylinder.getMessage(0), "Internal_geometry_error");
    EXPECT_EQ(cylinder.getDetail(0), "Cannot compute cylindrical curvature properties in 2D.");
    // The numbers just outside the range on both sides: edge 1 is accepted and 2 is already too
    // large.
    for (int ent : {-1, 2})
        EXPECT_EQ(thrownBy([&] { disk->getCurvatureProperties(1, ent, false, out); }).getMessage(0),
                  "Invalid_entity_number")
            << ent;
    const vnbase::Exception fit = thrownBy([&] { degenerate.getCurvatureProperties(1, 1, false, out); });
    EXPECT_EQ(fit.getMessage(0), "Failed_evaluate_principal_curvatures");
    EXPECT_EQ(fit.getParamFirst(0, 0), "Edge");
    // The message counts edges from one, so edge 1 is reported as 2.
    EXPECT_EQ(fit.getParamSecond(0, 0), "2");
    for (const char* key : {"curvProp.radius", "curvProp.center", "curvProp.axis"})
        EXPECT_FALSE(out.got(key)) << key;
}

}  // namespace
