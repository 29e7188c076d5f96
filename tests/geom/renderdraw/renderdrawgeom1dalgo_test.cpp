/*
 * Checks the one-dimensional algorithms on a carrier with few curves: lengths, picking by interval
 * or ball, and the flat arrays for rendering. Every test builds its own carrier, whose curves
 * include one listed backwards, one with a single vertex and one marked invalid. Besides the
 * results, the tests fix what an output argument holds after a call, including after one that
 * throws, so the order of checks and writes matters.
 */
#include "tqdatacarrier/renderdraw1d.h"
#include "tqgeom/renderdrawgeom1dalgo.h"

#include "thrown.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <tuple>
#include <algorithm>
#include <vector>

namespace {

using vngeom::RenderDrawGeom1DAlgo;
using Rows = std::vector<std::vector<int>>;
using FloatRows = std::vector<std::vector<float>>;

// Points at x = 0, 1, 3; curve 0 from point 0 over 0.5 to point 1; curve 1 polyline 3 to 1
// with its end point (1) listed first; curve 2 a single vertex at 2; curve 3 not valid.
std::shared_ptr<vndatacarrier::RenderDraw1D> lineCarrier()
{
    auto rdg = std::make_shared<vndatacarrier::RenderDraw1D>(10, 1);
    rdg->allocate(4, 3);
    rdg->point(0) = 0;
    rdg->point(1) = 1;
    rdg->point(2) = 3;
    const std::vector<std::vector<float>> polylines = {{0, 0.5f, 1}, {3, 1}, {2}, {5, 6}};
    vndatacarrier::Adjacent::Lists ends(4);
    for (int c = 0; c < 4; ++c) {
        vndatacarrier::Curve1D& curve = rdg->curve(c);
        for (float x : polylines[c]) curve.appendVertex(x);
        // Curve 1 runs from 3 down to 1, so its first and last vertices cannot be used directly as
        // lower and upper bound.
        const auto [lo, hi] = std::minmax_element(polylines[c].begin(), polylines[c].end());
        curve.setBoundingBox({*lo, *hi});
        // Curve 3 has vertices, a box and end points, so only this flag sets it apart from a
        // usable curve.
        curve.setValid(c != 3);
    }
    // Sign 1 marks the start point and -1 the end point, whatever their place in the list. Curve 1
    // thus starts at point 2 although point 1 is listed first. Curve 2 gets no end points.
    for (const auto& [c, point, sign] : {std::tuple{0, 0, 1}, std::tuple{0, 1, -1}, std::tuple{1, 1, -1},
                                         std::tuple{1, 2, 1}, std::tuple{3, 1, 1}, std::tuple{3, 2, -1}})
        ends[c].push_back({point, sign});
    rdg->setCurveToPointAdjacent(ends);
    return rdg;
}

TEST(RenderDraw1D, MeasuresFromTheIntervals)
{
    const auto rdg = lineCarrier();
    // Curve 0 adds 1 and curve 1 adds 2.
    EXPECT_FLOAT_EQ(RenderDrawGeom1DAlgo::getMeasure(*rdg, 1, {0, 1}), 3);
    // One invalid curve makes the whole sum 0; the length 1 of curve 0 is not returned on its own.
    EXPECT_EQ(RenderDrawGeom1DAlgo::getMeasure(*rdg, 1, {0, 3}), 0);
    EXPECT_EQ(RenderDrawGeom1DAlgo::getMeasure(*rdg, 0, {0, 1}), 0);
    EXPECT_EQ(RenderDrawGeom1DAlgo::getBndMeasure(*rdg, 1, {0, 1}), 0);
    // Valid curve numbers are 0 to 3, so these are the nearest values outside on either side.
    for (int bad : {4, -1})
        EXPECT_TRUE(thrownBy([&] { RenderDrawGeom1DAlgo::getMeasure(*rdg, 1, {0, bad}); }).is("TOLVEX_assertion_failure"));
}

TEST(RenderDraw1D, PickingTouchesClosedIntervals)
{
    const auto rdg = lineCarrier();
    // Curve 0 is listed twice to show that hits follow the order of the list and that repeats are
    // kept.
    const std::vector<int> all{0, 1, 2, 3, 0};
    struct Case {
        const char* what;
        std::vector<double> interval;
        std::vector<int> touching;
    };
    // Intervals are closed: [1, 2] meets curve 0 at its upper end, x = 1. Curve 2 is not reported
    // there or in [1.5, 2.5], although its only vertex is at 2. A gap of 1e-6 before x = 0 is
    // already a miss.
    for (const Case& c : std::vector<Case>{{"ending at xmin", {1, 2}, {0, 1, 0}},
                                           {"around the single vertex", {1.5, 2.5}, {1}},
                                           {"beyond everything", {7, 8}, {}},
                                           {"before everything", {-2, -1e-6}, {}}}) {
        // The 9 must survive, since hits are appended to what the caller already has.
        std::vector<int> result{9};
        RenderDrawGeom1DAlgo::findEntitiesInBox(*rdg, c.interval, 1, false, all, result);
        std::vector<int> expected{9};
        expected.insert(expected.end(), c.touching.begin(), c.touching.end());
        EXPECT_EQ(result, expected) << c.what;
        EXPECT_EQ(RenderDrawGeom1DAlgo::isInBox(*rdg, c.interval, 1, false, all), !c.touching.empty()) << c.what;
    }
    std::vector<int> result;
    RenderDrawGeom1DAlgo::findEntitiesInBall(*rdg, {2.5}, 0.5, 1, false, all, result);
    EXPECT_EQ(result, (std::vector<int>{1}));
    // The ball about -0.5 with radius 0.5 just reaches curve 0 at x = 0; with radius 0.4 it ends
    // at -0.1.
    EXPECT_TRUE(RenderDrawGeom1DAlgo::isInBall(*rdg, {-0.5}, 0.5, 1, false, all));
    EXPECT_FALSE(RenderDrawGeom1DAlgo::isInBall(*rdg, {-0.5}, 0.4, 1, false, all));
}

TEST(RenderDraw1D, PickingRefusals)
{
    const auto rdg = lineCarrier();
    const std::vector<int> none;
    struct Case {
        const char* what;
        std::function<void(std::vector<int>&)> call;
        const char* key;
        // The content expected in the result after the exception, which starts out as {5}.
        std::vector<int> kept;
    };
    // The first two cases pass an empty list, so their refusal cannot depend on looking at an
    // entity. In the last one curve 0 is appended before curve 4 is refused, which leaves {5, 0}:
    // hits found before the failure stay in the output.
    for (const Case& c : std::vector<Case>{
             {"contained", [&](auto&) { RenderDrawGeom1DAlgo::isInBox(*rdg, {0, 1}, 1, true, none); },
              "Invalid entity dimension", {5}},
             {"dim 2", [&](auto& r) { RenderDrawGeom1DAlgo::findEntitiesInBall(*rdg, {0}, 1, 2, false, none, r); },
              "Invalid entity dimension", {5}},
             {"short interval", [&](auto& r) { RenderDrawGeom1DAlgo::findEntitiesInBox(*rdg, {0}, 1, false, {0}, r); },
              "Invalid_function_argument", {5}},
             {"no centre", [&](auto&) { RenderDrawGeom1DAlgo::isInBall(*rdg, {}, 1, 1, false, {0}); },
              "Invalid_function_argument", {5}},
             {"curve beyond",
              [&](auto& r) { RenderDrawGeom1DAlgo::findEntitiesInBox(*rdg, {0, 9}, 1, false, {0, 4}, r); },
              "TOLVEX_assertion_failure", {5, 0}},
         }) {
        std::vector<int> result{5};
        const vnbase::Exception e = thrownBy([&] { c.call(result); });
        EXPECT_TRUE(e.is(c.key)) << c.what << ": " << e.toString();
        EXPECT_EQ(e.getFile(0), "renderdrawgeom1dalgo") << c.what;
        EXPECT_EQ(result, c.kept) << c.what;
    }
}

TEST(RenderDraw1D, FlatArrays)
{
    const auto rdg = lineCarrier();
    EXPECT_EQ(RenderDrawGeom1DAlgo::getMLRenderVtxSize(*rdg), 3);
    // Curve 0 gives two segments and curve 1 gives one; the single-vertex and the invalid curve
    // give none.
    EXPECT_EQ(RenderDrawGeom1DAlgo::getMLRenderEdgSize(*rdg), 3);
    EXPECT_EQ(RenderDrawGeom1DAlgo::getMLRenderTriSize(*rdg), 0);
    // The old contents must be replaced, not extended.
    FloatRows coordinates{{7}, {7}};
    Rows indices;
    RenderDrawGeom1DAlgo::getMLRenderData(*rdg, coordinates, indices);
    // The three points come first, then the inner vertex 0.5 of curve 0 as index 3.
    EXPECT_EQ(coordinates, (FloatRows{{0, 1, 3, 0.5f}}));
    // The rows are point indices, point numbers from 1, segment starts, segment ends and curve
    // numbers from 1. Curve 0 runs 0, 3, 1 and curve 1 runs 2, 1, following the signs.
    EXPECT_EQ(indices, (Rows{{0, 1, 2}, {1, 2, 3}, {0, 3, 2}, {3, 1, 1}, {1, 1, 2}}));

    std::vector<int> points{2, 0};
    FloatRows vertices;
    RenderDrawGeom1DAlgo::getRenderVertices(*rdg, 0, points, vertices);
    EXPECT_EQ(vertices, (FloatRows{{3}, {0}}));
    Rows elements;
    // Point 9 does not exist, yet for dimension 0 each entry simply gets the element {0}.
    std::vector<int> beyond{0, 9};
    RenderDrawGeom1DAlgo::getRenderElements(*rdg, 0, beyond, elements);
    EXPECT_EQ(elements, (Rows{{0}, {0}}));

    // The size tells how far a call got. Entity 9 is refused before the output is touched, so five
    // rows remain; with valid numbers the output is resized to two rows before the dimension is
    // refused.
    FloatRows out(5);
    EXPECT_TRUE(thrownBy([&] { RenderDrawGeom1DAlgo::getRenderVertices(*rdg, 1, beyond, out); })
                    .is("Invalid_function_argument"));
    EXPECT_EQ(out.size(), 5u);
    EXPECT_TRUE(thrownBy([&] { RenderDrawGeom1DAlgo::getRenderVertices(*rdg, 1, points, out); })
                    .is("Unsupported_dimension"));
    EXPECT_EQ(out.size(), 2u);
    EXPECT_TRUE(thrownBy([&] { RenderDrawGeom1DAlgo::getRenderElements(*rdg, 1, points, elements); })
                    .is("Unsupported_dimension"));
}

}  // namespace
