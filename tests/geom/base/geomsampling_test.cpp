/*
 * Checks two services of geometry objects: sampling an edge at evenly spaced interior points, and
 * turning such samples into a start guess for a curvature fit. Small parts are built from tables
 * (segment, disk, block, polyline) so that the expected points, tangents and guesses can be worked
 * out by hand. Results come back through output arrays that a test reuses from call to call, one
 * column per sample. Refusals are caught with thrownBy and told apart by message key and by the
 * file name the exception carries.
 */
#include "fakegeom.h"

#include "mathconstants.h"
#include "thrown.h"
#include "tqtolvexgeom/parttables.h"
#include "tqtolvexgeom/tolvex2part.h"
#include "tqtolvexgeom/tolvex3part.h"
#include "tqtolvexgeom/tolvexcurves.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <numbers>
#include <vector>

namespace {

using tqtolvexgeom::PartTables;
using vnvec::DVec2;

// One edge along the polyline, the exterior on both sides.
PartTables polylineTables(const std::vector<DVec2>& points)
{
    // The first and last points become vertices 0 and 1, with z = 0; inner points exist only in
    // the curve. The list must not be empty, since front() and back() are read unchecked. The edge
    // covers the whole parameter range of the curve, 0 to getParMax(0).
    PartTables t;
    t.vertices = {{{points.front().x(), points.front().y(), 0.0}}, {{points.back().x(), points.back().y(), 0.0}}};
    const auto curve = std::make_shared<TolvexPolyline2>(points);
    t.edges = {tqtolvexgeom::edge2(0, 1, curve, 0.0, curve->getParMax(0), 0, 0)};
    return t;
}

void expectColumn(const Array<double, 2>& a, int j, const std::vector<double>& expected, const char* label)
{
    // A wrong row count returns from this helper before a(k, j) could read outside the array; the
    // calling test still goes on.
    ASSERT_EQ(a.dim(0), expected.size()) << label;
    for (std::size_t k = 0; k < expected.size(); ++k)
        EXPECT_NEAR(a(k, j), expected[k], 1e-12) << label << " column " << j << " row " << k;
}

TEST(GeomSampling, EdgesSampledEvenlyByArcLengthWithoutTheEnds)
{
    Array<double, 2> points, tangents;
    // A segment of length 4 along (0.6, 0.8).
    const auto segment = Tolvex2Part::fromTables(tqtolvexgeom::segmentTables({1, 1}, {3.4, 4.2}));
    // The segment spans (2.4, 3.2), so its length is 4. Three samples without the ends cut it into
    // four pieces of length 1, giving (1.6, 1.8), (2.2, 2.6) and (2.8, 3.4).
    segment->sampleBoundaryEntity(1, 0, 3, points, tangents);
    ASSERT_EQ(points.dim(1), 3u);
    for (int i = 0; i < 3; ++i) {
        expectColumn(points, i, {1 + 0.6 * (i + 1), 1 + 0.8 * (i + 1)}, "segment point");
        expectColumn(tangents, i, {0.6, 0.8}, "segment tangent");
    }

    // Edge 0 of the disk of radius 4 / pi: an arc of length 4.
    const double r = 4 / std::numbers::pi;
    // An arc of length 4 at radius 4 / pi turns through 4 / r = pi. The samples at lengths 1, 2
    // and 3 therefore lie at the angles pi/4, pi/2 and 3 pi/4.
    const auto disk = Tolvex2Part::fromTables(tqtolvexgeom::diskTables({0, 0}, r));
    disk->sampleBoundaryEntity(1, 0, 3, points, tangents);
    for (int i = 0; i < 3; ++i) {
        const double phi = (i + 1) / r;
        expectColumn(points, i, {r * std::cos(phi), r * std::sin(phi)}, "arc point");
        expectColumn(tangents, i, {-std::sin(phi), std::cos(phi)}, "arc tangent");
    }

    // The vertical edge 8 of a block of height 4.
    const auto block = Tolvex3Part::fromTables(tqtolvexgeom::blockTables({0, 0, 0}, {1, 1, 4}));
    block->sampleBoundaryEntity(1, 8, 3, points, tangents);
    for (int i = 0; i < 3; ++i) {
        expectColumn(points, i, {0, 0, i + 1.0}, "block point");
        expectColumn(tangents, i, {0, 0, 1}, "block tangent");
    }

    // Asking for no samples is valid: the array keeps its two coordinate rows and has zero
    // columns.
    segment->sampleBoundaryEntity(1, 0, 0, points, tangents);
    EXPECT_EQ(points.dim(0), 2u);
    EXPECT_EQ(points.dim(1), 0u);
}

TEST(GeomSampling, OnlyEdgesOfTwoAndThreeDimensionalObjects)
{
    const auto segment = Tolvex2Part::fromTables(tqtolvexgeom::segmentTables({0, 0}, {1, 0}));
    const auto block = Tolvex3Part::fromTables(tqtolvexgeom::blockTables({0, 0, 0}, {1, 1, 1}));
    FakeGeom line;
    line.sdim = 1;
    line.numEnt = {2, 1};
    Array<double, 2> points, tangents;
    // 3D objects sample faces too (their own refusals for the other dimensions).
    const struct {
        // The lambdas hold references to the objects and arrays above, which therefore have to
        // outlive the loop that calls them.
        std::function<void()> call;
        // The expected file name shows which implementation refused, as the message key is the
        // same for the whole table.
        const char* file;
    } refused[] = {
        {[&] { segment->sampleBoundaryEntity(0, 0, 3, points, tangents); }, "geom"},
        {[&] { segment->sampleBoundaryEntity(2, 0, 3, points, tangents); }, "geom"},
        {[&] { block->sampleBoundaryEntity(0, 0, 3, points, tangents); }, "geom3"},
        {[&] { block->sampleBoundaryEntity(3, 0, 3, points, tangents); }, "geom3"},
        {[&] { line.sampleBoundaryEntity(1, 0, 3, points, tangents); }, "geom"},
    };
    for (const auto& r : refused) {
        const vnbase::Exception e = thrownBy(r.call);
        ASSERT_FALSE(e.empty());
        EXPECT_EQ(e.getMessage(0), "Unsupported_operation_on_this_type_of_object");
        EXPECT_EQ(e.getFile(0), r.file);
    }
    // The dimension is accepted here, but the segment has just edge 0. An unknown edge and a
    // negative count thus fail with keys that differ from the dimension refusal.
    EXPECT_EQ(thrownBy([&] { segment->sampleBoundaryEntity(1, 1, 3, points, tangents); }).getMessage(0),
              "TOLVEX_assertion_failure") << "no record of that edge";
    EXPECT_EQ(thrownBy([&] { segment->sampleBoundaryEntity(1, 0, -1, points, tangents); }).getMessage(0),
              "Internal_geometry_error");
}

TEST(GeomSampling, StartGuessOfAnArcIsItsCentreAndRadius)
{
    const auto disk = Tolvex2Part::fromTables(tqtolvexgeom::diskTables({1, -2}, 3));
    Array<double, 2> points;
    Array<double, 1> guess;
    for (int edge : {0, 1}) {
        // Without the axis a 2D guess has four entries: centre x and y, radius, and INF in the
        // last place. The guess is drawn from 16 samples, which come back in points.
        disk->getCurvaturePropertiesStartGuess(1, edge, 1e-6, false, points, guess);
        ASSERT_EQ(guess.dim(0), 4u);
        EXPECT_NEAR(guess(0), 1.0, 1e-9) << edge;
        EXPECT_NEAR(guess(1), -2.0, 1e-9) << edge;
        EXPECT_NEAR(guess(2), 3.0, 1e-9) << edge;
        EXPECT_EQ(guess(3), INF) << edge;
        ASSERT_EQ(points.dim(0), 2u);
        ASSERT_EQ(points.dim(1), 16u);
    }
    // The arc turns counter-clockwise: the axis is +z, polar angle and azimuth 0.
    disk->getCurvaturePropertiesStartGuess(1, 0, 1e-6, true, points, guess);
    // Asking for the axis puts two angles between the centre and the radius, so the radius moves
    // from index 2 to index 4.
    ASSERT_EQ(guess.dim(0), 6u);
    EXPECT_EQ(guess(2), 0.0);
    EXPECT_EQ(guess(3), 0.0);
    EXPECT_NEAR(guess(4), 3.0, 1e-9);
    EXPECT_EQ(guess(5), INF);
}

TEST(GeomSampling, StartGuessOfAStraightEdgeIsItsFirstSample)
{
    Array<double, 2> points;
    Array<double, 1> guess;
    const auto segment = Tolvex2Part::fromTables(tqtolvexgeom::segmentTables({0, 1}, {17, 1}));
    // Sixteen samples cut the length 17 into 17 pieces of length 1, so the first sample is (1, 1).
    // For a straight edge INF stands in the radius place, followed by the deviation from the line.
    segment->getCurvaturePropertiesStartGuess(1, 0, 1e-9, false, points, guess);
    ASSERT_EQ(guess.dim(0), 4u);
    EXPECT_NEAR(guess(0), 1.0, 1e-12);
    EXPECT_NEAR(guess(1), 1.0, 1e-12);
    EXPECT_EQ(guess(2), INF);
    EXPECT_NEAR(guess(3), 0.0, 1e-9);

    // In 3D with the axis: both angles 0.
    const auto block = Tolvex3Part::fromTables(tqtolvexgeom::blockTables({0, 0, 0}, {1, 1, 17}));
    block->getCurvaturePropertiesStartGuess(1, 9, 1e-9, true, points, guess);
    // Three coordinates, two angles, INF and the deviation make seven entries. Edge 9 rises from
    // (1, 0, 0), so its first sample is (1, 0, 1).
    ASSERT_EQ(guess.dim(0), 7u);
    const std::vector<double> expected{1, 0, 1, 0, 0};
    for (int k = 0; k < 5; ++k)
        EXPECT_NEAR(guess(k), expected[k], 1e-12) << k;
    EXPECT_EQ(guess(5), INF);
    EXPECT_NEAR(guess(6), 0.0, 1e-9);

    // Tangents all along x, but the second half of the samples lies 0.1 off the line.
    const auto step = Tolvex2Part::fromTables(polylineTables({{0, 0}, {8, 0}, {8, 0.1}, {16, 0.1}}));
    const vnbase::Exception e = thrownBy([&] { step->getCurvaturePropertiesStartGuess(1, 0, 0.5, false, points, guess); });
    EXPECT_EQ(e.getMessage(0), "Internal_geometry_error");
    EXPECT_EQ(e.getDetail(0), "Sample points are not co-planar, although normals are parallel.");
    step->getCurvaturePropertiesStartGuess(1, 0, 1.0, false, points, guess);
    EXPECT_EQ(guess(2), INF);
    EXPECT_NEAR(guess(3), 0.8, 1e-9);
}

}  // namespace
