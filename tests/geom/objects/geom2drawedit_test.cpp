/*
 * Checks the export of 2D geometry to draw-edit records, in which an edge has type 0 if straight,
 * 1 if a circular arc and 2 if a spline. Each test builds an object, calls generateDrawEditRep and
 * compares the edge records, in part also the vertex table. Start and end vertex and the parameter
 * interval are filled for all types. Line and arc records keep degree -1.
 */
#include "geom2testing.h"

#include "tqgeom/geom2.h"
#include "tqtolvexgeom/tolvex2part.h"
#include "tqtolvexgeom/tolvexgeomutil.h"
#include "tqutil/freedraweditgenericrep.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace {

using tqtolvexgeom::PartTables;
using vnvec::DVec2;
using DrawEditRecord = vnutil::FreeDrawEditGenericRep::EdgeData;

constexpr double drawEditPi = std::numbers::pi;

// The part is destroyed before the rep is read, so the rep has to own all its data.
vnutil::FreeDrawEditGenericRep drawEditRepOf(const PartTables& tables)
{
    vnutil::FreeDrawEditGenericRep rep;
    Tolvex2Part::fromTables(tables)->generateDrawEditRep(rep);
    return rep;
}

// Flattens points to x0, y0, x1, y1 and so on, so that they compare as plain numbers.
std::vector<double> pointList(const std::vector<DVec2>& points)
{
    std::vector<double> out;
    for (const auto& p : points) {
        out.push_back(p.x());
        out.push_back(p.y());
    }
    return out;
}

void expectNear(const std::vector<double>& actual, const std::vector<double>& expected, const std::string& label)
{
    // Ends this helper when the sizes differ, which keeps the index below in range. The calling
    // test still runs on.
    ASSERT_EQ(actual.size(), expected.size()) << label;
    for (std::size_t k = 0; k < expected.size(); ++k)
        EXPECT_NEAR(actual[k], expected[k], 1e-9) << label << " at " << k;
}

TEST(Geom2DrawEditRep, StraightEdgesWithTheVertexTable)
{
    // Edge 2 runs from vertex 3 to 2 with its sides exchanged, against the direction of the
    // others. The record has to keep that direction instead of following the loop.
    const auto rep = drawEditRepOf(
        lineTables({{0, 0}, {2, 0}, {2, 1}, {0, 1}}, {{0, 1, 0, 1}, {1, 2, 0, 1}, {3, 2, 1, 0}, {3, 0, 0, 1}}, 1));
    EXPECT_EQ(rep.numVertices, 4);
    EXPECT_EQ(pointList(rep.vertices), (std::vector<double>{0, 0, 2, 0, 2, 1, 0, 1}));
    ASSERT_EQ(rep.numEdges, 4);
    ASSERT_EQ(rep.edges.size(), 4u);
    const int ends[4][2] = {{0, 1}, {1, 2}, {3, 2}, {3, 0}};
    for (int e = 0; e < 4; ++e) {
        const auto& r = rep.edges[e];
        EXPECT_EQ(r.type, 0) << e;
        EXPECT_EQ(r.startVertex, ends[e][0]) << e;
        EXPECT_EQ(r.endVertex, ends[e][1]) << e;
        EXPECT_EQ(r.startParam, 0.0) << e;
        // The interval is 0 to 1 whatever the length; edge 0 is 2 long and edge 1 is 1 long.
        EXPECT_EQ(r.endParam, 1.0) << e;
        EXPECT_EQ(r.degree, -1) << e;
        EXPECT_TRUE(r.knots.empty() && r.weights.empty() && r.controlPoints.empty()) << e;
    }
}

TEST(Geom2DrawEditRep, CircularArcsWithCentreRadiusDirectionAndInterval)
{
    const DVec2 c(1, 2);
    const double r = 3;
    const struct {
        const char* label;
        PartTables tables;
        // Arcs are measured by length, not angle: each half of the disk of radius 3 is 3 pi long,
        // so the second interval runs from 3 pi to 6 pi. The clockwise quarter has a negative
        // sweep but still a rising interval, 0 to 1.5 pi.
        std::vector<std::vector<double>> intervals;
        std::vector<std::vector<int>> ends;
        bool counterClockwise;
    } cases[] = {
        {"disk", tqtolvexgeom::diskTables(c, r), {{0, drawEditPi * r}, {drawEditPi * r, 2 * drawEditPi * r}},
         {{0, 1}, {1, 0}}, true},
        {"full circle on one vertex",
         curveTables(std::make_shared<TolvexArc2>(c, r, 0.5, 2 * drawEditPi), 0, 2 * drawEditPi * r, true),
         {{0, 2 * drawEditPi * r}}, {{0, 0}}, true},
        {"clockwise arc", curveTables(std::make_shared<TolvexArc2>(c, r, 0, -drawEditPi / 2), 0, drawEditPi * r / 2),
         {{0, drawEditPi * r / 2}}, {{0, 1}}, false},
    };
    for (const auto& k : cases) {
        const auto rep = drawEditRepOf(k.tables);
        // Guards the indexing of the records below.
        ASSERT_EQ(rep.edges.size(), k.intervals.size()) << k.label;
        for (std::size_t e = 0; e < k.intervals.size(); ++e) {
            const auto& rec = rep.edges[e];
            const std::string at = std::string(k.label) + " edge " + std::to_string(e);
            EXPECT_EQ(rec.type, 1) << at;
            expectNear({rec.center.x(), rec.center.y(), rec.radius}, {c.x(), c.y(), r}, at);
            // The direction is only in this flag, since the interval does not show it.
            EXPECT_EQ(rec.orientation, k.counterClockwise) << at;
            expectNear({rec.startParam, rec.endParam}, k.intervals[e], at);
            EXPECT_EQ(rec.degree, -1) << at;
            EXPECT_EQ(std::vector<int>({rec.startVertex, rec.endVertex}), k.ends[e]) << at;
        }
    }
}

TEST(Geom2DrawEditRep, SplineEdges)
{
    const std::vector<DVec2> quadratic{{0, 0}, {1, 2}, {3, 0}};
    const std::vector<double> bezierKnots{0, 0, 0, 1, 1, 1};
    const struct {
        const char* label;
        std::shared_ptr<TolvexCurve2> curve;
        int type, degree;
        // Empty lists and degree -1 are expected for the two-point Bezier, which is exported as a
        // line.
        std::vector<double> knots, controlPoints, weights;
    } cases[] = {
        {"two-point Bezier", std::make_shared<TolvexBezier2>(std::vector<DVec2>{{0, 0}, {1, 1}}, std::vector<double>{}),
         0, -1, {}, {}, {}},
        {"polynomial quadratic B-spline",
         std::make_shared<TolvexBSpline2>(2, bezierKnots, quadratic, std::vector<double>{}), 2, 2, bezierKnots,
         pointList(quadratic), {1, 1, 1}},
        {"rational quadratic Bezier", std::make_shared<TolvexBezier2>(quadratic, std::vector<double>{1, 2, 0.5}), 2, 2,
         bezierKnots, pointList(quadratic), {1, 2, 0.5}},
    };
    for (const auto& k : cases) {
        const auto rep = drawEditRepOf(curveTables(k.curve, 0, 1));
        ASSERT_EQ(rep.edges.size(), 1u) << k.label;
        const auto& rec = rep.edges[0];
        EXPECT_EQ(rec.type, k.type) << k.label;
        EXPECT_EQ(rec.degree, k.degree) << k.label;
        // Compared without tolerance: knots, points and weights have to come through unchanged.
        EXPECT_EQ(rec.knots, k.knots) << k.label;
        EXPECT_EQ(pointList(rec.controlPoints), k.controlPoints) << k.label;
        EXPECT_EQ(rec.weights, k.weights) << k.label;
        EXPECT_EQ(std::vector<double>({rec.startParam, rec.endParam}), (std::vector<double>{0, 1})) << k.label;
    }
}

TEST(Geom2DrawEditRep, NearlyCircularEllipseIsASpline)
{
    // The half axes differ by 1e-6. isEdgeCircular still accepts that, while the export does not,
    // so a circular answer there does not imply a record of type 1.
    const auto ellipse =
        tqtolvexgeom::TolvexGeomUtil().createEllipse(2, "analyticmfd", 0, 0, 1, 1 + 1e-6, 2 * drawEditPi);
    EXPECT_EQ(ellipse->isEdgeCircular(), (std::vector<int>{1, 1}));
    vnutil::FreeDrawEditGenericRep rep;
    ellipse->generateDrawEditRep(rep);
    ASSERT_EQ(rep.numEdges, 2);
    for (const auto& rec : rep.edges) {
        EXPECT_EQ(rec.type, 2);
        EXPECT_EQ(rec.degree, 2);
        EXPECT_EQ(rec.weights.size(), rec.controlPoints.size());
        // A B-spline has as many knots as control points plus degree plus 1, here 2 + 1 = 3 more.
        EXPECT_EQ(rec.knots.size(), rec.controlPoints.size() + 3);
    }
    // The second half carries on where the first ends, so the intervals join at pi.
    expectNear({rep.edges[0].startParam, rep.edges[0].endParam, rep.edges[1].startParam, rep.edges[1].endParam},
               {0, drawEditPi, drawEditPi, 2 * drawEditPi}, "ellipse intervals");
}

// The rep is reused on purpose: four line records are followed by two arcs. Counts and vector
// sizes are both checked, since a leftover record could show in one and not the other, and the
// types must change from 0 to 1.
TEST(Geom2DrawEditRep, ASecondCallWithASmallerObjectKeepsOnlyItsEdges)
{
    vnutil::FreeDrawEditGenericRep rep;
    Tolvex2Part::fromTables(tqtolvexgeom::rectangleTables(0, 0, 1, 1))->generateDrawEditRep(rep);
    ASSERT_EQ(rep.edges.size(), 4u);
    Tolvex2Part::fromTables(tqtolvexgeom::diskTables(DVec2(0, 0), 1))->generateDrawEditRep(rep);
    EXPECT_EQ(rep.numVertices, 2);
    EXPECT_EQ(rep.vertices.size(), 2u);
    EXPECT_EQ(rep.numEdges, 2);
    ASSERT_EQ(rep.edges.size(), 2u);
    EXPECT_EQ(rep.edges[0].type, 1);
    EXPECT_EQ(rep.edges[1].type, 1);
}

}  // namespace
