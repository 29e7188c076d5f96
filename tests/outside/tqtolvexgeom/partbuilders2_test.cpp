/*
 * Drives the creation calls of one TolvexGeomUtil, from Bezier curves and boundary arrays to
 * finished 2D parts, and splits such a part by dimension. Curves are built first and handed to
 * createPart2 in a vector, from which the curve array picks by zero-based index. Refused input has
 * to end in an exception whose first message is Internal_geometry_error. The tests share one call
 * log, so it is emptied before each of them and again before a full comparison.
 */
#include "tqtolvexgeom/tolvex2part.h"
#include "tqtolvexgeom/tolvexcurves.h"
#include "tqtolvexgeom/tolvexgeomutil.h"

#include "stubkit/recorder.h"
#include "thrown.h"
#include "tqgeom/geom2edg.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace {

class PartBuilders2Test : public ::testing::Test {
protected:
    void SetUp() override { tqstub::clear(); }

    // Degree 1 with weights 1 makes a straight segment that runs from parameter 0 to 1, matching
    // the edge ranges used below.
    std::shared_ptr<TolvexCurve2> segment(double x0, double y0, double x1, double y1)
    {
        const double x[] = {x0, x1}, y[] = {y0, y1}, w[] = {1, 1};
        return util.createBezierCurve2(1, x, y, w);
    }

    tqtolvexgeom::TolvexGeomUtil util;
};

TEST_F(PartBuilders2Test, BezierCurvesOfDegreeOneToThreeWithPositiveWeights)
{
    // Control points (1, 0), (1, 1), (0, 1) with middle weight cos 45° give an exact quarter
    // circle, so the midpoint has distance 1; with weight 1 it would be (0.75, 0.75), at about
    // 1.06. The fourth and fifth entries give the refused degree 4 call its five control points.
    const double x[] = {1, 1, 0, 0, 0}, y[] = {0, 1, 1, 0, 0}, w[] = {1, 0.7071067811865476, 1, 1, 1};
    const auto arc = util.createBezierCurve2(2, x, y, w);
    double p[2];
    arc->evalDeriv(0, p, nullptr, nullptr, nullptr, 0.5);
    EXPECT_NEAR(std::hypot(p[0], p[1]), 1.0, 1e-15);
    const double bad[] = {1, 0, 1};
    for (const auto& refuse : std::vector<std::function<void()>>{[&] { util.createBezierCurve2(0, x, y, w); },
                                                                 [&] { util.createBezierCurve2(4, x, y, w); },
                                                                 [&] { util.createBezierCurve2(2, x, y, bad); }})
        EXPECT_EQ(thrownBy(refuse).getMessage(0), "Internal_geometry_error");
    EXPECT_EQ(tqstub::calls().front(), "ITolvexGeomUtil::createBezierCurve2(2)");
}

TEST_F(PartBuilders2Test, PartsFromBoundaryRecordsAndTheirRefusals)
{
    const double x[] = {0, 1, 5}, y[] = {0, 0, 5};
    const int kinds[] = {-1, -1, 0}, start[] = {0}, end[] = {1}, curve[] = {0}, side[] = {0};
    const double t0[] = {0}, t1[] = {1};
    const std::vector<std::shared_ptr<TolvexCurve2>> curves{segment(0, 0, 1, 0)};
    const auto part = util.createPart2(1, true, x, y, 3, kinds, 3, start, end, 1, t0, t1, 1, curve, 1, side, side, 1,
                                       curves, 1e-8);
    EXPECT_EQ(part->getType(), 1);
    EXPECT_EQ(part->getGTol(), 1e-8);
    EXPECT_EQ(dynamic_cast<const Tolvex2Part&>(*part).getTables().edges.size(), 1u);
    // Index 3 is past the last vertex, 2, and past the single curve, 0. The other cases pass 2
    // kinds for 3 vertices, 0 curve indices for 1 edge, and 3 to createGeom2.
    const int outside[] = {3};
    for (const auto& refuse : std::vector<std::function<void()>>{
             [&] { util.createPart2(1, true, x, y, 3, kinds, 2, start, end, 1, t0, t1, 1, curve, 1, side, side, 1, curves, 1e-8); },
             [&] { util.createPart2(1, true, x, y, 3, kinds, 3, start, end, 1, t0, t1, 1, curve, 0, side, side, 1, curves, 1e-8); },
             [&] { util.createPart2(1, true, x, y, 3, kinds, 3, outside, end, 1, t0, t1, 1, curve, 1, side, side, 1, curves, 1e-8); },
             [&] { util.createPart2(1, true, x, y, 3, kinds, 3, start, end, 1, t0, t1, 1, outside, 1, side, side, 1, curves, 1e-8); },
             [&] { util.createGeom2(3); }})
        EXPECT_EQ(thrownBy(refuse).getMessage(0), "Internal_geometry_error");
}

TEST_F(PartBuilders2Test, SplitSortsDomainsFreeEdgesAndIsolatedVertices)
{
    // A triangle domain, a free edge and an isolated vertex.
    const double x[] = {0, 1, 0, 5, 6, 9}, y[] = {0, 0, 1, 5, 5, 9};
    const int kinds[] = {-1, -1, -1, -1, -1, 0};
    // Edges 0 to 2 run counter-clockwise, so domain 1 lies on their left. Edge 3 has 0 on both
    // sides and vertex 5 ends no edge, which sends them to the other two pieces.
    const int start[] = {0, 1, 2, 3}, end[] = {1, 2, 0, 4}, curve[] = {0, 1, 2, 3};
    const int left[] = {1, 1, 1, 0}, right[] = {0, 0, 0, 0};
    const double t0[] = {0, 0, 0, 0}, t1[] = {1, 1, 1, 1};
    const std::vector<std::shared_ptr<TolvexCurve2>> curves{segment(0, 0, 1, 0), segment(1, 0, 0, 1),
                                                            segment(0, 1, 0, 0), segment(5, 5, 6, 5)};
    const auto part = util.createPart2(-1, true, x, y, 6, kinds, 6, start, end, 4, t0, t1, 4, curve, 4, left, right,
                                       4, curves, 1e-10);
    std::vector<std::shared_ptr<Geom>> pieces{util.createGeom2(0), util.createGeom2(1), util.createGeom2(2)};
    tqstub::clear();
    geom2part_cast(part)->applyTolerance();
    geom2part_cast(part)->splitInto(pieces[2], pieces[1], pieces[0]);
    EXPECT_EQ(tqstub::calls(), (std::vector<std::string>{"Tolvex2Part::applyTolerance()", "Tolvex2Part::splitInto()"}));
    const auto counts = [](const std::shared_ptr<Geom>& g) {
        const auto& t = dynamic_cast<const Tolvex2Part&>(*g).getTables();
        return std::vector<int>{static_cast<int>(t.vertices.size()), static_cast<int>(t.edges.size()), t.numDomains};
    };
    EXPECT_EQ(counts(pieces[2]), (std::vector<int>{3, 3, 1}));
    EXPECT_EQ(counts(pieces[1]), (std::vector<int>{2, 1, 0}));
    EXPECT_EQ(counts(pieces[0]), (std::vector<int>{1, 0, 0}));
    // Vertices are renumbered in each piece: number 5 of the whole part is number 0 here,
    // recognised by its x of 9.
    EXPECT_EQ(dynamic_cast<const Tolvex2Part&>(*pieces[0]).getTables().vertices[0].coord[0], 9);
}

}  // namespace
