/*
 * Checks two queries on a carrier of triangulated sheets: which listed sheet lies nearest to a
 * point, and whether a point lies in a solid. Expected answers come from hand-worked cases on
 * cubes, from brute force over triangles, from the known radius of a sphere, and from
 * plainPointInSolid, a slow reference that repeats the choice of ray step by step. The local
 * helpers split, turn and sample quads, so the same cube can be asked as a few large sheets or as
 * many small ones. Random points come from generators with fixed seeds, and on closed solids a
 * point on the boundary counts as inside.
 */
#include "renderdrawtesting.h"
#include "tqgeom/renderdrawgeom3dalgo.h"
#include "tqutil/nanutil.h"

#include "thrown.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <vector>

namespace {

using vngeom::RenderDrawGeom3DAlgo;

TEST(RenderDraw3DClosest, FindsTheNearestSheetKeepingTheFirstOfEqualOnes)
{
    const auto cube = unitCube();
    std::vector<double> closest;
    // With no sheets to search the result is -1, and closest still gets three entries, NaN each,
    // so a caller can index it but must test the return value first.
    EXPECT_EQ(RenderDrawGeom3DAlgo::findClosestPoint(*cube, {0.5, 0.5, 2}, {}, closest), -1);
    ASSERT_EQ(closest.size(), 3u);
    for (double c : closest) EXPECT_TRUE(vnIsNaN(c));

    struct Case {
        std::vector<double> point;
        std::vector<int> sheets;
        int found;
        std::vector<double> closest;
    };
    // Ties go to list order, not to the lowest number: the cube's centre is 0.5 from sheets 3, 1
    // and 5 alike, and 3 wins because it is listed first. The point (2, 2, 2) is nearest to the
    // corner (1, 1, 1), which three faces share, and sheet 1 is the first of these in its list.
    const std::vector<Case> cases = {
        {{0.5, 0.5, 2}, {0, 1, 2, 3, 4, 5}, 5, {0.5, 0.5, 1}},
        {{0.5, 0.5, 2}, {5, 1}, 5, {0.5, 0.5, 1}},
        {{-1, 0.25, 0.5}, {5, 0}, 0, {0, 0.25, 0.5}},
        {{0.5, 0.5, 0.5}, {3, 1, 5}, 3, {0.5, 1, 0.5}},
        {{2, 2, 2}, {0, 1, 2, 3, 4, 5}, 1, {1, 1, 1}},
    };
    for (const Case& c : cases) {
        closest.clear();
        EXPECT_EQ(RenderDrawGeom3DAlgo::findClosestPoint(*cube, c.point, c.sheets, closest), c.found);
        ASSERT_EQ(closest.size(), 3u);
        for (int k = 0; k < 3; ++k) expectNear(closest[k], c.closest[k], "found " + std::to_string(c.found));
    }
    // An invalid sheet is passed over, so a list holding nothing else gives -1, the same as an
    // empty list.
    cube->sheet(5).setValid(false);
    EXPECT_EQ(RenderDrawGeom3DAlgo::findClosestPoint(*cube, {0.5, 0.5, 2}, {5}, closest), -1);
}

TEST(RenderDraw3DClosest, RefusesSheetsOutsideTheTableAfterTheEarlierOnes)
{
    const auto cube = unitCube();
    // The cube has sheets 0 to 5, so 6 is one past the end and -1 just before the start.
    for (int bad : {6, -1}) {
        std::vector<double> closest;
        expectKey(thrownBy([&] { RenderDrawGeom3DAlgo::findClosestPoint(*cube, {0.5, 0.5, 2}, {5, bad}, closest); }),
                  "Invalid_face_number", std::to_string(bad));
        // Sheet numbers are checked as the list is walked, not up front. Sheet 5 has been searched
        // by the time the bad number throws, so closest already holds its point with z = 1.
        ASSERT_EQ(closest.size(), 3u);
        expectNear(closest[2], 1);
    }
    std::vector<double> closest;
    // A point of two coordinates is refused under another key than a bad sheet number, even though
    // the sheet listed is a good one.
    expectKey(thrownBy([&] { RenderDrawGeom3DAlgo::findClosestPoint(*cube, {0.5, 0.5}, {5}, closest); }),
              "Invalid_function_argument");
}

TEST(RenderDraw3DClosest, AThresholdStopsAtTheFirstCandidateWithinIt)
{
    const auto sphere = sphereCarrier(20, 1);
    const std::vector<double> point{0.1, 0.2, -0.3};
    std::vector<double> closest(3), early(3);
    // The best value is read as well as written: a candidate counts only if it beats the value
    // passed in, so a fresh search has to start from infinity.
    double best = vnGetInf(), bestEarly = vnGetInf();
    // No distance can be as small as -1, so this search never stops early and finds the true
    // nearest point.
    EXPECT_TRUE(vngeom::sheetClosestPoint(sphere->sheet(0), point, closest, best, -1));
    // The point is about 0.37 from the centre of a sphere of radius 1, so nothing on the sheet is
    // further than about 1.37 away. The first candidate is therefore already within 10 and ends
    // the search, leaving a worse result than the full one.
    EXPECT_TRUE(vngeom::sheetClosestPoint(sphere->sheet(0), point, early, bestEarly, 10));
    EXPECT_GT(bestEarly, best);
    // Nothing nearer than the best found: no improvement.
    EXPECT_FALSE(vngeom::sheetClosestPoint(sphere->sheet(0), point, closest, best, -1));
}

TEST(RenderDraw3DClosest, AgreesWithTheTriangleRegionsOnASphere)
{
    const auto sphere = sphereCarrier(40, 1);
    const vndatacarrier::Sheet3D& sheet = sphere->sheet(0);
    const auto& v = sheet.getVertexArray();
    const auto& t = sheet.getTriangleArray();
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> coordinate(-1.5, 1.5);
    for (int i = 0; i < 300; ++i) {
        const vnvec::DVec3 p(coordinate(rng), coordinate(rng), coordinate(rng));
        // The reference visits every triangle and keeps the smallest value. Distances are compared
        // rather than points, since two different points of the sheet can be equally near.
        double brute = vnGetInf();
        for (std::size_t k = 0; k < t.size(); k += 3) {
            const auto at = [&](int c) { return vnvec::DVec3(v[t[k + c]].x, v[t[k + c]].y, v[t[k + c]].z); };
            brute = std::min(brute, (closestOnTriangle(p, at(0), at(1), at(2)) - p).norm2());
        }
        std::vector<double> closest;
        // An assertion rather than an expectation, because the lines below index closest and use
        // its values as a found point.
        ASSERT_EQ(RenderDrawGeom3DAlgo::findClosestPoint(*sphere, {p.x(), p.y(), p.z()}, {0}, closest), 0);
        const double found = (vnvec::DVec3(closest[0], closest[1], closest[2]) - p).norm2();
        EXPECT_NEAR(found, brute, 1e-9) << i;
    }
}

TEST(RenderDraw3DPointInSolid, CubeInsideOnAndOutside)
{
    const auto cube = unitCube();
    struct Case {
        std::vector<double> point;
        bool inside;
    };
    // Points exactly on a face, such as (0.5, 0.5, 1), count as inside, while 0.001 above that
    // face is already outside.
    for (const Case& c : std::vector<Case>{{{0.5, 0.5, 0.5}, true},
                                           {{0.2, 0.7, 0.9}, true},
                                           {{0.999, 0.001, 0.5}, true},
                                           {{0.5, 0.5, 1}, true},
                                           {{0, 0.25, 0.75}, true},
                                           {{2, 0.5, 0.5}, false},
                                           {{0.5, 0.5, -3}, false},
                                           {{0.5, 0.5, 1.001}, false},
                                           {{-0.5, -0.5, -0.5}, false}})
        EXPECT_EQ(RenderDrawGeom3DAlgo::pointInSolid(*cube, c.point, 0), c.inside)
            << c.point[0] << " " << c.point[1] << " " << c.point[2];

    // Without valid sheets there is no boundary left to meet, and the answer is false rather than
    // an error.
    for (int s = 0; s < 6; ++s) cube->sheet(s).setValid(false);
    EXPECT_FALSE(RenderDrawGeom3DAlgo::pointInSolid(*cube, {0.5, 0.5, 0.5}, 0));
    // Solids are numbered from 0 here, so with one solid both 1 and -1 are out of range. They are
    // refused even though the cube has no valid sheet left.
    for (int bad : {1, -1})
        expectKey(thrownBy([&] { RenderDrawGeom3DAlgo::pointInSolid(*cube, {0.5, 0.5, 0.5}, bad); }),
                  "TOLVEX_assertion_failure", std::to_string(bad));
}

// The faces split into n x n quad sheets each.
std::vector<Quad> splitQuads(const std::vector<Quad>& faces, int n)
{
    std::vector<Quad> quads;
    for (const Quad& face : faces) {
        const auto& c = face.corners;
        // Steps along the two sides that leave corner 0 and never reads corner 2, so the faces
        // must be parallelograms. With n = 2, at(1, 0) is the midpoint of corners 0 and 1. The
        // cast is needed because i / n in integers would give 0 for every i below n.
        const auto at = [&](int i, int j) {
            const double u = static_cast<double>(i) / n, v = static_cast<double>(j) / n;
            return c[0] + u * (c[1] - c[0]) + v * (c[3] - c[0]);
        };
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) {
                Quad q = face;
                // The corners run in the same sense as those of the face, so every small quad
                // keeps its winding and thereby the side its triangles face.
                q.corners = {at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1)};
                quads.push_back(q);
            }
    }
    return quads;
}

// The unit cube bounding solid 0 with each face split into n x n quad sheets.
std::shared_ptr<vndatacarrier::RenderDraw3D> gridCube(int n)
{
    return quadCarrier(splitQuads(boxQuads({0, 0, 0}, {1, 1, 1}, 0), n), 1);
}

// The point-in-solid test done plainly: every edge of every bounding sheet reaching the level
// projected, every segment tested in every pass, every hit of the line listed.
bool plainPointInSolid(const vndatacarrier::RenderDraw3D& carrier, const vnvec::DVec3& p, int solid)
{
    const vndatacarrier::Adjacent& solidSheets = carrier.getSolidToSheetAdjacent();
    // The adjacency tables number solids from 1, hence solid + 1 here and in the comparison
    // further down, whereas sheets are used with their own numbers from 0.
    const int* first = solidSheets.getAdjacents(solid + 1);
    const std::vector<int> bounding(first, first + solidSheets.getNumberOfAdjacents(solid + 1));
    std::vector<double> closest;
    // The returned sheet number is not looked at, so the solid must have at least one valid
    // bounding sheet. Otherwise closest holds NaN.
    RenderDrawGeom3DAlgo::findClosestPoint(carrier, {p.x(), p.y(), p.z()}, bounding, closest);
    const double distance = (p - vnvec::DVec3(closest[0], closest[1], closest[2])).norm();
    // The tolerance follows the largest coordinate but never falls below that for 1: at (0.5, 0.5,
    // 8) it is 4 * 8 epsilon, within the unit cube 4 epsilon.
    const double size = std::max({1.0, std::abs(p.x()), std::abs(p.y()), std::abs(p.z())});
    if (distance <= 4 * std::numeric_limits<double>::epsilon() * size) return true;

    // The cube around p with this half edge has its corners at 0.95 of the distance, so no
    // bounding sheet reaches into it. With distance 1, half is about 0.548 and a corner is 0.95
    // away. A ray from p through the cube's top face can therefore meet the boundary only above
    // level.
    const double half = distance / 1.7320508075688772 * 0.95;
    const double level = p.z() + half;
    // Gives the place of edge end a on the plane z = level as seen from p, relative to p. An end
    // at or above the plane is drawn towards p by half / h: with half 0.5, an end 1 above p and 2
    // aside lands at 1. Here h is about half or more, so the division is sound.
    const auto mapped = [&](const vndatacarrier::VertexN3D& a, const vndatacarrier::VertexN3D& f) {
        if (a.z >= level) {
            const double h = a.z - p.z();
            return vnvec::DVec2(static_cast<float>((a.x - p.x()) * half / h),
                                static_cast<float>((a.y - p.y()) * half / h));
        }
        // This end lies below the plane, so it is replaced by the point where the edge crosses it.
        // The other end f must be at or above level, which makes dz positive; the loop below
        // ensures this by leaving out edges with both ends below.
        const float dx = f.x - a.x, dy = f.y - a.y, dz = f.z - a.z;
        const double s = (level - a.z) / dz;
        return vnvec::DVec2(static_cast<float>(a.x + dx * s - p.x()), static_cast<float>(a.y + dy * s - p.y()));
    };
    std::vector<std::pair<vnvec::DVec2, vnvec::DVec2>> segments;
    for (const int s : bounding) {
        const vndatacarrier::Sheet3D& sheet = carrier.sheet(s);
        // A sheet that stays below the plane cannot meet a ray through the top face. The negated
        // comparison also drops a sheet whose upper bound is NaN.
        if (!sheet.isValid() || !(static_cast<double>(sheet.getBoundingBox().getMaxZ()) >= level)) continue;
        const auto& v = sheet.getVertexArray();
        const auto& t = sheet.getTriangleArray();
        for (std::size_t k = 0; k < t.size(); k += 3)
            for (int c = 0; c < 3; ++c) {
                // An edge shared by two triangles is entered once for each, so it weighs double in
                // the counts that choose the quadrant.
                const auto& a = v[t[k + c]];
                const auto& b = v[t[k + (c + 1) % 3]];
                if (a.z < level && b.z < level) continue;
                segments.emplace_back(mapped(a, b), mapped(b, a));
            }
    }
    // The range holds min x, max x, min y and max y relative to p, and starts as the whole top
    // face of the empty cube.
    std::vector<double> r{-half, half, -half, half};
    for (int pass = 0; pass < 30; ++pass) {
        // The offset keeps a thin strip around both midlines out of all four quadrants. For a
        // range from -0.5 to 0.5 it is 1e-4, so the right quadrants run from 1e-4 to 0.5. The
        // range stays square, so the width in x serves for y too.
        const double m = (r[0] + r[1]) / 2, t = (r[2] + r[3]) / 2, o = (r[1] - r[0]) * 1e-4;
        // The order is part of the result, because equal counts are settled by position: upper
        // right, upper left, lower left, lower right.
        const std::vector<std::vector<double>> quadrants{{m + o, r[1], t + o, r[3]}, {r[0], m - o, t + o, r[3]},
                                                         {r[0], m - o, r[2], t - o}, {m + o, r[1], r[2], t - o}};
        std::array<std::vector<std::pair<vnvec::DVec2, vnvec::DVec2>>, 4> touching;
        for (const auto& [a, b] : segments)
            for (int k = 0; k < 4; ++k)
                if (vngeom::segmentTouchesBox(quadrants[k], a, b)) touching[k].emplace_back(a, b);
        int best = 0;
        for (int k = 1; k < 4; ++k)
            if (touching[k].size() < touching[best].size()) best = k;
        r = quadrants[best];
        // No edge touches the chosen quadrant, so a ray through its middle stays clear of edges.
        // The range must already be narrowed at this point, since the ray is taken from it.
        if (touching[best].empty()) break;
        // Later quadrants lie within this one, so edges that miss it need not be looked at again.
        segments = touching[best];
    }
    // The ray goes from p through the middle of the final range on the top face, so it always
    // points upwards.
    const vnvec::DVec3 d((r[0] + r[1]) / 2, (r[2] + r[3]) / 2, half);
    const vnvec::DVec3 q = p + d;
    std::vector<std::vector<double>> records;
    std::vector<int> sheets;
    RenderDrawGeom3DAlgo::findLineIntersections(carrier, {p.x(), p.y(), p.z()}, {q.x(), q.y(), q.z()}, records, sheets);
    const vndatacarrier::Adjacent& sheetSolids = carrier.getSheetToSolidAdjacent();
    // The first usable hit decides, which relies on the records being listed in order along the
    // line.
    for (std::size_t i = 0; i < records.size(); ++i) {
        // The first entry is the position along the line from p, so values of 0 or less are at p
        // or behind it.
        if (!(records[i][0] > 0)) continue;
        bool pos = false, neg = false;
        for (int k = 0; k < sheetSolids.getNumberOfAdjacents(sheets[i]); ++k)
            if (sheetSolids.getAdjacents(sheets[i])[k] == solid + 1) {
                pos = pos || sheetSolids.getAdjacentOrientations(sheets[i])[k] == 1;
                neg = neg || sheetSolids.getAdjacentOrientations(sheets[i])[k] == -1;
            }
        // Neither flag is set when the sheet does not bound this solid, and both are set when the
        // solid lies on both sides of it. Crossing such a sheet does not change whether the ray is
        // in the solid, so the next hit is tried.
        if (pos == neg) continue;
        const double facing = records[i][1] * d.x() + records[i][2] * d.y() + records[i][3] * d.z();
        // With orientation 1 the sheet's normal points into the solid. A ray running against it is
        // on its way out, so p was inside; with orientation -1 the signs are swapped.
        return pos ? facing < 0 : facing > 0;
    }
    return false;
}

// Without a top face the answer inside the box depends on the ray: through the opening it meets
// nothing, else a wall. A tessellated sphere has few bounding sheets of many triangles.
TEST(RenderDraw3DPointInSolid, ChoosesTheRayOfThePlainSearch)
{
    std::vector<Quad> faces = boxQuads({0, 0, 0}, {1, 1, 1}, 0);
    faces.pop_back();
    const auto openBox = quadCarrier(splitQuads(faces, 6), 1);
    const auto sphere = sphereCarrier(30, 1);
    std::mt19937 rng(3);
    std::uniform_real_distribution<double> coordinate(-0.3, 1.3);
    int inside = 0;
    for (int i = 0; i < 600; ++i) {
        const vnvec::DVec3 p(coordinate(rng), coordinate(rng), coordinate(rng));
        // Even turns ask the open box of 5 * 36 = 180 small sheets, odd turns the sphere with its
        // single sheet.
        const vndatacarrier::RenderDraw3D& carrier = i % 2 ? *sphere : *openBox;
        const bool expected = plainPointInSolid(carrier, p, 0);
        inside += expected;
        EXPECT_EQ(RenderDrawGeom3DAlgo::pointInSolid(carrier, {p.x(), p.y(), p.z()}, 0), expected)
            << i << ": " << p.x() << " " << p.y() << " " << p.z();
    }
    // Both answers occur on both carriers.
    EXPECT_GT(inside, 100);
    EXPECT_LT(inside, 500);
}

// A sphere of about 10^5 triangles with every fifth one left out: a ray from inside leaves
// through a hole or meets the sheet, so that the answer shows the ray chosen. As made and
// shuffled, points inside at every depth and outside.
TEST(RenderDraw3DPointInSolid, ChoosesTheRayOfThePlainSearchOnAPerforatedSphere)
{
    const auto perforated = [](unsigned shuffle) {
        auto sphere = sphereCarrier(160, 1);
        vndatacarrier::Sheet3D& sheet = sphere->sheet(0);
        // Vertices and triangles are copied, not referenced, because the same sheet is allocated
        // anew and refilled from them.
        const std::vector<vndatacarrier::VertexN3D> v = sheet.getVertexArray();
        const std::vector<int> tri = sheet.getTriangleArray();
        // Triangles 0, 5, 10 and so on are dropped, which is the count divided by 5 and rounded
        // up. Of 12 triangles, (12 + 4) / 5 = 3 go and 9 stay. This must match the loop below,
        // which fills exactly the allocated places.
        const int kept = static_cast<int>(tri.size() / 3 - (tri.size() / 3 + 4) / 5);
        sheet.allocate(static_cast<int>(v.size()), kept);
        for (std::size_t i = 0; i < v.size(); ++i)
            sheet.setVertex(static_cast<int>(i), v[i].x, v[i].y, v[i].z, v[i].nx, v[i].ny, v[i].nz);
        int t = 0;
        for (std::size_t k = 0; k < tri.size(); k += 3)
            if (k / 3 % 5 != 0) sheet.setTriangle(t++, tri[k], tri[k + 1], tri[k + 2]);
        if (shuffle != 0) shuffleSheet(sheet, shuffle);
        return sphere;
    };
    std::mt19937 rng(17);
    std::uniform_real_distribution<double> unit(-1, 1);
    int inside = 0;
    int asked = 0;
    for (const unsigned shuffle : {0u, 7u}) {
        const auto sphere = perforated(shuffle);
        for (const double radius : {0.2, 0.5, 0.8, 0.95, 0.99, 1.02, 1.3}) {
            for (int i = 0; i < 3; ++i) {
                vnvec::DVec3 p(unit(rng), unit(rng), unit(rng));
                // Scales the random vector to the wanted distance from the centre and keeps its
                // direction.
                p *= radius / p.norm();
                const bool expected = plainPointInSolid(*sphere, p, 0);
                inside += expected;
                ++asked;
                EXPECT_EQ(RenderDrawGeom3DAlgo::pointInSolid(*sphere, {p.x(), p.y(), p.z()}, 0), expected)
                    << shuffle << ": " << p.x() << " " << p.y() << " " << p.z();
            }
        }
    }
    // There are 2 * 7 * 3 = 42 questions, so at least 11 and at most 41 of the answers must be
    // inside. This guards against a run in which both searches agree merely by giving one constant
    // answer.
    EXPECT_GT(inside, asked / 4);
    EXPECT_LT(inside, asked);
}

TEST(RenderDraw3DPointInSolid, PointsOnTheBoundaryAreInside)
{
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> coordinate(0, 1);
    for (int n : {1, 20}) {
        const auto cube = gridCube(n);
        for (int i = 0; i < 6000; ++i) {
            // A point on face i % 6: one coordinate fixed at 0 or 1.
            std::vector<double> p{coordinate(rng), coordinate(rng), coordinate(rng)};
            // The axis changes with every point and the side after every three, so i = 4 puts the
            // point on y = 1. The 6000 points give 1000 to each face.
            p[i % 3] = (i / 3) % 2;
            EXPECT_TRUE(RenderDrawGeom3DAlgo::pointInSolid(*cube, p, 0)) << n << ": " << p[0] << " " << p[1] << " " << p[2];
        }
    }
}

// The quads turned about the centre c by a about z, then by b about x.
std::vector<Quad> turned(std::vector<Quad> quads, const vnvec::DVec3& c, double a, double b)
{
    const auto turn = [&](const vnvec::DVec3& p) {
        const vnvec::DVec3 d = p - c;
        const double x = d.x() * std::cos(a) - d.y() * std::sin(a), y = d.x() * std::sin(a) + d.y() * std::cos(a);
        // The second turn works on the y that the first has already changed, so the order matters:
        // with two quarter turns the offset (1, 0, 0) goes to (0, 1, 0) and then to (0, 0, 1).
        return c + vnvec::DVec3(x, y * std::cos(b) - d.z() * std::sin(b), y * std::sin(b) + d.z() * std::cos(b));
    };
    for (Quad& q : quads)
        for (vnvec::DVec3& corner : q.corners) corner = turn(corner);
    return quads;
}

// Points on triangle a b c: inside it, on a side and at a side's midpoint by i % 3.
vnvec::DVec3 pointOnTriangle(int i, const vnvec::DVec3& a, const vnvec::DVec3& b, const vnvec::DVec3& c, double u,
                             double w)
{
    // A pair beyond the side b c is mirrored back into the triangle: (0.9, 0.6) becomes (0.1,
    // 0.4). The midpoint case uses neither number.
    if (u + w > 1) u = 1 - u, w = 1 - w;
    return i % 3 == 0 ? a + u * (b - a) + w * (c - a) : i % 3 == 1 ? a + u * (c - a) : (b + c) / 2;
}

// Points made in double from the float corners of the triangles of a turned cube lie on its
// boundary within the rounding of the closest-point search. The sides of a triangle near a
// coordinate plane, whose corners are finer there than its sides, round in float: the
// distance found reaches 1e-10 while the coordinates' own rounding is 1e-16.
TEST(RenderDraw3DPointInSolid, PointsOfTheCornersOfATurnedSolidAreOnItsBoundary)
{
    const vnvec::DVec3 centre(0.5, 0.5, 0.5);
    const auto cube = quadCarrier(turned(splitQuads(boxQuads({0, 0, 0}, {1, 1, 1}, 0), 90), centre, 0.7, 0.3), 1);
    // The 6 faces give 6 * 90 * 90 = 48600 sheets of two triangles each.
    ASSERT_EQ(cube->getNumSheets() * 2, 97200);
    std::vector<int> nearPlanes;
    for (int s = 0; s < cube->getNumSheets(); ++s) {
        const vndatacarrier::BoundingBox3D& box = cube->sheet(s).getBoundingBox();
        if (std::min({std::abs(box.getMinX()), std::abs(box.getMinY()), std::abs(box.getMinZ())}) < 0.02f)
            nearPlanes.push_back(s);
    }
    std::mt19937 rng(17);
    // The upper limit needs a list that is not empty, since 0 - 1 would wrap round to a huge
    // index.
    std::uniform_int_distribution<std::size_t> sheetOf(0, nearPlanes.size() - 1);
    std::uniform_real_distribution<double> unit(0, 1);
    for (int i = 0; i < 150; ++i) {
        const vndatacarrier::Sheet3D& sheet = cube->sheet(nearPlanes[sheetOf(rng)]);
        const auto& v = sheet.getVertexArray();
        const auto& t = sheet.getTriangleArray();
        // Takes the first or second triangle of the quad by turns. Together with the three kinds
        // of point chosen by i % 3, all six combinations occur.
        const std::size_t k = 3 * static_cast<std::size_t>(i % 2);
        const vnvec::DVec3 p = pointOnTriangle(i, vertexAt(v[t[k]]), vertexAt(v[t[k + 1]]), vertexAt(v[t[k + 2]]),
                                               unit(rng), unit(rng));
        EXPECT_TRUE(RenderDrawGeom3DAlgo::pointInSolid(*cube, {p.x(), p.y(), p.z()}, 0))
            << i << ": " << p.x() << " " << p.y() << " " << p.z();
    }
}

// The bound grows with the triangles: on turned cubes of few large triangles, also far from
// the origin, points 1e-4 off a face keep their side while points on it are inside.
TEST(RenderDraw3DPointInSolid, PointsOffTheFacesOfTurnedSolidsKeepTheirSide)
{
    std::mt19937 rng(19);
    std::uniform_real_distribution<double> unit(0, 1);
    for (const double size : {1.0, 10.0}) {
        // For size 10 the cube spans (10, -10, 30) to (20, 0, 40) before it is turned about its
        // own centre.
        const vnvec::DVec3 lo(size, -size, 3 * size), hi = lo + vnvec::DVec3(size, size, size);
        const auto cube = quadCarrier(turned(splitQuads(boxQuads(lo, hi, 0), 2), (lo + hi) / 2, 0.7, 0.3), 1);
        for (int i = 0; i < 120; ++i) {
            const vndatacarrier::Sheet3D& sheet = cube->sheet(i % cube->getNumSheets());
            const auto& v = sheet.getVertexArray();
            const auto& t = sheet.getTriangleArray();
            // The 24 sheets are gone through once with their first triangle, then once with their
            // second, and so on for five rounds.
            const std::size_t k = 3 * static_cast<std::size_t>(i / cube->getNumSheets() % 2);
            const vnvec::DVec3 a = vertexAt(v[t[k]]), b = vertexAt(v[t[k + 1]]), c = vertexAt(v[t[k + 2]]);
            const vnvec::DVec3 p = pointOnTriangle(i, a, b, c, unit(rng), unit(rng));
            // Scaled to length 1, so that the offsets below are true distances. The triangles are
            // wound so that it points out of the solid, hence 1e-4 along it is outside and -1e-4
            // inside.
            const vnvec::DVec3 n = cross(b - a, c - a) / cross(b - a, c - a).norm();
            const std::string where = std::to_string(size) + " " + std::to_string(i);
            for (const auto& [offset, inside] : {std::pair{0.0, true}, {1e-4, false}, {-1e-4, true}}) {
                const vnvec::DVec3 q = p + offset * n;
                EXPECT_EQ(RenderDrawGeom3DAlgo::pointInSolid(*cube, {q.x(), q.y(), q.z()}, 0), inside)
                    << where << " offset " << offset;
            }
        }
    }
}

TEST(RenderDraw3DPointInSolid, EachSolidHoldsOnlyItsOwnPoints)
{
    const auto cubes = twoCubes();
    EXPECT_TRUE(RenderDrawGeom3DAlgo::pointInSolid(*cubes, {0.5, 0.5, 0.5}, 0));
    EXPECT_FALSE(RenderDrawGeom3DAlgo::pointInSolid(*cubes, {0.5, 0.5, 0.5}, 1));
    EXPECT_TRUE(RenderDrawGeom3DAlgo::pointInSolid(*cubes, {1.5, 0.5, 0.5}, 1));
    EXPECT_FALSE(RenderDrawGeom3DAlgo::pointInSolid(*cubes, {1.5, 0.5, 0.5}, 0));

    // A second cube above the first: the rays from below and between meet the other solid first.
    std::vector<Quad> quads = boxQuads({0, 0, 0}, {1, 1, 1}, 0);
    const std::vector<Quad> upper = boxQuads({0, 0, 2}, {1, 1, 3}, 1);
    quads.insert(quads.end(), upper.begin(), upper.end());
    const auto stacked = quadCarrier(quads, 2);
    // Upwards from the gap there is only the upper cube, whose sheets do not bound solid 0 and so
    // must not count for it. Asked about solid 1, the same sheets are met from outside.
    EXPECT_FALSE(RenderDrawGeom3DAlgo::pointInSolid(*stacked, {0.5, 0.5, 1.5}, 0));
    EXPECT_FALSE(RenderDrawGeom3DAlgo::pointInSolid(*stacked, {0.5, 0.5, 1.5}, 1));
    EXPECT_FALSE(RenderDrawGeom3DAlgo::pointInSolid(*stacked, {0.5, 0.5, -1}, 1));
    EXPECT_TRUE(RenderDrawGeom3DAlgo::pointInSolid(*stacked, {0.5, 0.5, 2.5}, 1));
}

TEST(RenderDraw3DPointInSolid, AgreesWithTheRadiusOnATessellatedSphere)
{
    const auto sphere = sphereCarrier(60, 1);
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> coordinate(-1.2, 1.2);
    int tested = 0;
    while (tested < 300) {
        const vnvec::DVec3 p(coordinate(rng), coordinate(rng), coordinate(rng));
        // The flat triangles only approximate the sphere, so close to radius 1 the norm and the
        // tessellation may disagree. Skipped points are not counted, so 300 are still compared.
        if (std::abs(p.norm() - 1) < 0.01) continue;
        ++tested;
        EXPECT_EQ(RenderDrawGeom3DAlgo::pointInSolid(*sphere, {p.x(), p.y(), p.z()}, 0), p.norm() < 1)
            << p.x() << " " << p.y() << " " << p.z();
    }
}

}  // namespace
