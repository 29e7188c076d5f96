/*
 * Builds triangle soups in memory, snaps their vertices with StlReader::snapVertices and checks
 * which corners became one point. A soup has three points of its own per triangle, as after
 * reading a file. StlsnapRun does one snap: it changes the reader in place and keeps the messages
 * and the properties written out, so tests that look only at the reader drop it at once. The cases
 * go from exact duplicates over near ones and tiny edges to a large noisy torus whose result is
 * pinned by counts and a hash.
 */
#include "tqgeom/stlreader.h"

#include "geommeshimporttesting.h"
#include "stltesting.h"
#include "thrown.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <optional>
#include <random>

namespace {

using geommeshimporttesting::geomimportOptions;
using geommeshimporttesting::GeomimportRun;
using stltesting::DVec3;
using Strings = std::vector<std::string>;

// A reader holding the triangle soup of the triangles over the points.
vngeom::StlReader stlsnapSoup(const std::vector<DVec3>& points, const std::vector<std::vector<int>>& triangles)
{
    vngeom::StlReader reader;
    for (const auto& t : triangles) {
        vngeom::StlReader::Tri tri{0, {}};
        for (int i = 0; i < 3; ++i) {
            // The index is taken before the point is appended, so corner i refers to exactly the
            // point added next. A point used by two triangles is stored twice.
            tri.corner[i] = static_cast<int>(reader.pts.size());
            reader.pts.push_back(points[static_cast<std::size_t>(t[static_cast<std::size_t>(i)])]);
        }
        reader.tris.push_back(tri);
    }
    // Each triangle above carries solid 0, which is the index of this one name.
    reader.solidNames = {"unnamed"};
    return reader;
}

// Snaps with the tolerances given; the run's messages and the output set.
struct StlsnapRun {
    vnbase::Prop out;
    Strings messages;

    // An empty optional leaves the default of the import options in place, which is not the same
    // as passing 0. If the snap throws, the exception leaves the constructor and no StlsnapRun
    // exists.
    StlsnapRun(vngeom::StlReader& reader, std::optional<double> abs, std::optional<double> rel)
    {
        vnbase::Prop prop = geomimportOptions();
        if (abs)
            prop.setDouble("stltolabs", *abs);
        if (rel)
            prop.setDouble("stltolrel", *rel);
        GeomimportRun run;
        reader.snapVertices(prop, out, *run.log);
        // The run ends with the constructor, so its messages are copied out here.
        messages = run.messages();
    }
};

const std::vector<DVec3> stlsnapSquare = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};

TEST(StlSnapTest, ExactMergeAndTheReportedCounts)
{
    vngeom::StlReader one = stlsnapSoup(stlsnapSquare, {{0, 1, 2}});
    // A single triangle has a message of its own; other counts follow the message key after a "#".
    EXPECT_EQ(StlsnapRun(one, {}, {}).messages,
              (Strings{"STL_file_contains_1_triangle", "Number_of_points_after_snapping_X#3"}));
    EXPECT_EQ(one.pts.size(), 3u);

    vngeom::StlReader cube =
        stlsnapSoup(geommeshimporttesting::geomimportCubePoints(3), geommeshimporttesting::geomimportCubeTriangles());
    EXPECT_EQ(StlsnapRun(cube, {}, {}).messages,
              (Strings{"STL_file_contains_X_triangles#12", "Number_of_points_after_snapping_X#8"}));
    ASSERT_EQ(cube.tris.size(), 12u);
    // Triangle 2 of the cube starts at point 4, the corner (0, 0, 1) times the side 3. Snapping
    // must keep the order of the triangles and of their corners.
    EXPECT_EQ(cube.pts[static_cast<std::size_t>(cube.tris[2].corner[0])], DVec3(0, 0, 3));

    // 0.0 and -0.0 differ in their bytes; without snap passes they stay two points.
    const std::vector<DVec3> signedZero = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {-0.0, 1, 0}};
    // The two triangles have 6 corners. Merging equal bytes joins the shared (1, 0, 0) and leaves
    // 5; at 1e-8 the snapping also joins (0, 1, 0) with (-0.0, 1, 0) and leaves 4.
    for (const auto& [rel, count] : {std::pair{1e-9, 5u}, std::pair{1e-8, 4u}}) {
        vngeom::StlReader reader = stlsnapSoup(signedZero, {{0, 1, 2}, {1, 3, 4}});
        StlsnapRun(reader, 0.0, rel);
        EXPECT_EQ(reader.pts.size(), count) << rel;
    }
}

TEST(StlSnapTest, NearbyCornersMergeIntoTheEarlierOne)
{
    const double s = 2;
    std::vector<DVec3> points = {{0, 0, 0}, {s, 0, 0}, {0, s, 0}, {s, s, 0}, {0, s - 1e-10 * s, 0}};
    vngeom::StlReader reader = stlsnapSoup(points, {{0, 1, 2}, {1, 3, 4}});
    // The scale is 2, so the tolerance is 2e-8, while the stray corner lies 2e-10 from (0, 2, 0).
    // The earlier point keeps its exact coordinates; no mean is formed.
    const StlsnapRun run(reader, 0.0, 1e-8);
    ASSERT_EQ(reader.pts.size(), 4u);
    EXPECT_EQ(reader.tris[1].corner[2], reader.tris[0].corner[2]);
    EXPECT_EQ(reader.pts[static_cast<std::size_t>(reader.tris[1].corner[2])], DVec3(0, s, 0));
    EXPECT_DOUBLE_EQ(run.out.getDouble("stltolabs"), 1e-8 * s);
    EXPECT_DOUBLE_EQ(run.out.getDouble("stltolrel"), 1e-8);
}

TEST(StlSnapTest, OutputTolerancesOfTheSettings)
{
    const double s = 4;
    const struct {
        std::optional<double> abs, rel;
        // A positive absolute tolerance wins over the relative one, and the other value is derived
        // from it by the scale 4: 1e-3 gives 1e-3 / 4 = 2.5e-4 although 0.5 was asked for. With an
        // absolute tolerance of 0 the relative one decides: 1e-8 * 4 = 4e-8. With neither given,
        // the result is that of an absolute 1e-8.
        double outAbs, outRel;
    } cases[] = {
        {0.0, 1e-8, 1e-8 * s, 1e-8},
        {{}, {}, 1e-8, 1e-8 / s},
        {1e-3, 0.5, 1e-3, 1e-3 / s},
    };
    for (const auto& c : cases) {
        vngeom::StlReader reader = stlsnapSoup({{0, 0, 0}, {s, 0, 0}, {0, 1, 0}}, {{0, 1, 2}});
        const StlsnapRun run(reader, c.abs, c.rel);
        EXPECT_DOUBLE_EQ(run.out.getDouble("stltolabs"), c.outAbs);
        EXPECT_DOUBLE_EQ(run.out.getDouble("stltolrel"), c.outRel);
    }
    vngeom::StlReader tooLarge = stlsnapSoup({{0, 0, 0}, {s, 0, 0}, {0, 1, 0}}, {{0, 1, 2}});
    // A tolerance of 8 exceeds the whole extent of 4 and is refused.
    EXPECT_EQ(thrownBy([&] { StlsnapRun(tooLarge, 2 * s, {}); }).getMessage(0), "Too_large_repair_tolerance");
    // Every coordinate 0: the scale counts as 1.
    vngeom::StlReader flat = stlsnapSoup({{0, 0, 0}}, {{0, 0, 0}});
    const StlsnapRun zero(flat, 0.0, 1e-8);
    EXPECT_EQ(zero.out.getDouble("stltolabs"), 1e-8);
}

TEST(StlSnapTest, ShortEdgesCollapseWithTheirTriangles)
{
    // A square about a tiny inner edge 4-5 that two triangles share.
    const std::vector<DVec3> points = {{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {0, 1, 0}, {1, 0.5, 0}, {1, 0.5 + 1e-10, 0}};
    const std::vector<std::vector<int>> tris = {{0, 1, 4}, {1, 2, 5}, {2, 3, 5}, {3, 0, 4}, {1, 5, 4}, {3, 4, 5}};
    // The tolerances are 2e-8 and 2e-9, both well above the edge length of 1e-10, so the edge must
    // go in either case.
    for (const double rel : {1e-8, 1e-9}) {
        vngeom::StlReader reader = stlsnapSoup(points, tris);
        StlsnapRun(reader, 0.0, rel);
        // The last two triangles contain the edge 4-5 and vanish with it, leaving 4 of 6. Unlike
        // the nearby corners above, the later point of the pair survives here.
        ASSERT_EQ(reader.tris.size(), 4u) << rel;
        EXPECT_EQ(reader.pts.size(), 5u);
        // Around the removed point 4 the triangles use point 5.
        EXPECT_EQ(reader.pts[static_cast<std::size_t>(reader.tris[0].corner[2])], DVec3(1, 0.5 + 1e-10, 0));
        EXPECT_EQ(reader.tris[0].corner[2], reader.tris[3].corner[2]);
    }
}

TEST(StlSnapTest, EmptyAndSecondSnapsAreRefused)
{
    vngeom::StlReader empty;
    const vnbase::Exception e = thrownBy([&] { StlsnapRun(empty, {}, {}); });
    EXPECT_EQ(e.getMessage(0), "Error_parsing_file");
    EXPECT_EQ(e.getDetails().front(), "STL file is empty.");

    vngeom::StlReader square = stlsnapSoup(stlsnapSquare, {{0, 1, 2}, {1, 3, 2}});
    // Six corners become 4 points. A reader can be snapped only once, so the same call is refused
    // the second time.
    StlsnapRun(square, {}, {});
    EXPECT_EQ(square.pts.size(), 4u);
    EXPECT_EQ(thrownBy([&] { StlsnapRun(square, {}, {}); }).getMessage(0), "Internal_geometry_error");
}

TEST(StlSnapTest, ShuffledGridClosesItsCracks)
{
    // A 40 x 40 grid of squares whose facets write each shared corner with its own rounding.
    const int n = 40;
    std::vector<DVec3> points;
    std::vector<std::vector<int>> tris;
    const auto corner = [&](int i, int j, int facet) {
        // The remainder is 0 to 4, so a corner moves by at most 4e-11 along an axis. That is far
        // below the tolerance, about 1e-8 * 40 = 4e-7, and the grid spacing of 1 is far above it.
        const double wobble = 1e-11 * ((facet * 7 + i * 3 + j) % 5);
        points.push_back(DVec3(i + wobble, j - wobble, 0));
        return static_cast<int>(points.size()) - 1;
    };
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            // Numbers the two facets of a square f and f + 1, unique over the grid, so that
            // neighbours round a shared corner differently.
            const int f = 2 * (i * n + j);
            tris.push_back({corner(i, j, f), corner(i + 1, j, f), corner(i + 1, j + 1, f)});
            tris.push_back({corner(i, j, f + 1), corner(i + 1, j + 1, f + 1), corner(i, j + 1, f + 1)});
        }
    vngeom::StlReader reader = stlsnapSoup(points, tris);
    StlsnapRun(reader, 0.0, 1e-8);
    EXPECT_EQ(reader.tris.size(), static_cast<std::size_t>(2 * n * n));
    // The 9600 corners must shrink to the 41 * 41 = 1681 points of the grid; one more would be a
    // crack left open.
    EXPECT_EQ(reader.pts.size(), static_cast<std::size_t>((n + 1) * (n + 1)));
}

// An FNV-1a hash of the triangles' corners: which corners became one point.
std::uint64_t stlsnapFingerprint(const vngeom::StlReader& reader)
{
    std::uint64_t h = 1469598103934665603ull;
    for (const auto& t : reader.tris)
        for (const int c : t.corner)
            for (int k = 0; k < 4; ++k) {
                // Takes the index byte by byte from the lowest, by shifts, so the hash does not
                // depend on the byte order of the machine. Index 300 enters as 44, 1, 0, 0. Since
                // indices are hashed in order, renumbered points or reordered triangles change the
                // result as well as different merges.
                h ^= static_cast<std::uint64_t>((static_cast<unsigned>(c) >> (8 * k)) & 0xffu);
                h *= 1099511628211ull;
            }
    return h;
}

TEST(StlSnapTest, ANoisyTorusOfATenthOfAMillionTrianglesKeepsItsMerges)
{
    // Each facet writes its corners with its own rounding; one corner in 40 strays beyond the
    // tolerance, so that cracks and open fans stay.
    const int nu = 250, nv = 200;
    // The fixed seed repeats the same engine numbers in each run. The standard leaves the
    // algorithm of the distributions open, so the pinned results below also depend on the standard
    // library.
    std::mt19937 rng(3);
    std::uniform_real_distribution<double> unit(-1, 1);
    std::uniform_int_distribution<int> stray(0, 39);
    std::vector<DVec3> points;
    std::vector<std::vector<int>> tris;
    const auto corner = [&](int i, int j) {
        // The remainders close the torus: i = 250 gives the same angle as i = 0, bit for bit.
        const double u = 2 * std::numbers::pi * (i % nu) / nu, v = 2 * std::numbers::pi * (j % nv) / nv;
        // The largest coordinate is about 3 and the tolerance so about 3e-8: offsets up to 3e-10
        // stay well inside it, offsets up to 3e-7 mostly do not.
        const double size = stray(rng) == 0 ? 3e-7 : 3e-10;
        // The offsets drawn in order, each in a statement of its own.
        const double dx = size * unit(rng);
        const double dy = size * unit(rng);
        const double dz = size * unit(rng);
        // If the offsets were drawn inside this call, their order would be open, since C++ does
        // not fix the order in which arguments are evaluated.
        points.push_back(DVec3((2 + std::cos(v)) * std::cos(u) + dx, (2 + std::cos(v)) * std::sin(u) + dy,
                               std::sin(v) + dz));
        return static_cast<int>(points.size()) - 1;
    };
    for (int i = 0; i < nu; ++i)
        for (int j = 0; j < nv; ++j) {
            // Braces evaluate their elements from left to right, so the random numbers are drawn
            // in a fixed order. Calls passed as plain function arguments would not guarantee that.
            tris.push_back({corner(i, j), corner(i + 1, j), corner(i + 1, j + 1)});
            tris.push_back({corner(i, j), corner(i + 1, j + 1), corner(i, j + 1)});
        }
    vngeom::StlReader reader = stlsnapSoup(points, tris);
    StlsnapRun(reader, 0.0, 1e-8);
    // Without strays the 300000 corners would close to 250 * 200 = 50000 points; the 7534 beyond
    // that are corners that found no partner. No triangle is lost, as the edges are far longer
    // than the tolerance.
    EXPECT_EQ(reader.pts.size(), 57534u);
    EXPECT_EQ(reader.tris.size(), 100000u);
    EXPECT_EQ(stlsnapFingerprint(reader), 6530659992066182379ull);
}

}  // namespace
