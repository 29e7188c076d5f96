/*
 * Checks how a 3D carrier is drawn onto a work plane: createRenderPlane sorts points and curves
 * into kind 1 (lying in the plane), kind 2 (section) and kind 3 (projected), while
 * calcProjectedBox gives their 2D extent. Planes come from planeThrough or planeAtHeight, and
 * kindsOf tallies a result so that a whole case compares as two arrays. createRenderPlane replaces
 * what its output held, so one output serves several calls, whereas calcProjectedBox appends and
 * its vector is cleared between checks. Refused calls must leave both outputs as they were.
 */
#include "renderdrawtesting.h"
#include "tqgeom/renderdrawgeom3dalgo.h"

#include "thrown.h"
#include "tqdatacarrier/renderdrawproj2d.h"
#include "tqgeom/transform.h"
#include "tqutil/nanutil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using vngeom::RenderDrawGeom3DAlgo;

// The work plane through p0 with axes towards p1 and p2, as its three columns.
Array<double, 2> planeThrough(const vnvec::DVec3& p0, const vnvec::DVec3& p1, const vnvec::DVec3& p2)
{
    // Rows are coordinates and columns are points, so w(2, 1) is the z of p1.
    Array<double, 2> w(3, 3);
    for (int r = 0; r < 3; ++r) {
        w(r, 0) = p0[r];
        w(r, 1) = p1[r];
        w(r, 2) = p2[r];
    }
    return w;
}

// All three points carry z because the columns are positions, not directions: with z = 0.5, a
// second point of {1, 0, 0} would tilt the plane.
Array<double, 2> planeAtHeight(double z) { return planeThrough({0, 0, z}, {1, 0, z}, {0, 1, z}); }

// How many points and curves of each kind (1 to 3) the projection holds.
struct Kinds {
    // Indexed by the kind itself, so slot 0 stays zero and expected rows start with 0. The braces
    // matter, as kindsOf increments from these values.
    std::array<int, 4> points{}, curves{};
};

Kinds kindsOf(const vndatacarrier::RenderDrawProj2D& out)
{
    Kinds k;
    for (int i = 0; i < out.getNumPoints(); ++i) ++k.points[out.pointKind(i)];
    for (int i = 0; i < out.getNumCurves(); ++i) ++k.curves[out.curveKind(i)];
    return k;
}

// Expected values run min x, max x, min y, max y. The comparison is exact, with no tolerance, so
// it suits coordinates that floats hold exactly.
void expectBox2D(const vndatacarrier::BoundingBox2D& b, const std::array<float, 4>& e, const std::string& what)
{
    EXPECT_EQ(b.getMinX(), e[0]) << what;
    EXPECT_EQ(b.getMaxX(), e[1]) << what;
    EXPECT_EQ(b.getMinY(), e[2]) << what;
    EXPECT_EQ(b.getMaxY(), e[3]) << what;
}

TEST(RenderDraw3DWorkPlane, TheCubeInAndAcrossTwoPlanes)
{
    const auto cube = unitCube();
    struct Case {
        std::string what;
        double height;
        bool coincident, intersection, projection;
        std::array<int, 4> points, curves;
    };
    // At height 0, section alone gives 8 curves: the 4 edges in the plane plus one bottom segment
    // from each of the 4 side sheets. Adding coincident moves those edges to kind 1 and leaves 4
    // segments; adding projection gives the other 12 - 4 = 8 edges kind 3. At height 0.5 each side
    // sheet gives 2 segments, one per triangle, and the 4 upright edges give the section points.
    const std::vector<Case> cases = {
        {"bottom, coincident", 0, true, false, false, {0, 4, 0, 0}, {0, 4, 0, 0}},
        {"bottom, coincident and section", 0, true, true, false, {0, 4, 0, 0}, {0, 4, 4, 0}},
        {"bottom, section only", 0, false, true, false, {0, 0, 4, 0}, {0, 0, 8, 0}},
        {"bottom, section and projection", 0, false, true, true, {0, 0, 4, 4}, {0, 0, 8, 8}},
        {"bottom, all", 0, true, true, true, {0, 4, 0, 4}, {0, 4, 4, 8}},
        {"middle, coincident", 0.5, true, false, false, {0, 0, 0, 0}, {0, 0, 0, 0}},
        {"middle, section", 0.5, false, true, false, {0, 0, 4, 0}, {0, 0, 8, 0}},
        {"middle, projection", 0.5, false, false, true, {0, 0, 0, 8}, {0, 0, 0, 12}},
    };
    for (const Case& c : cases) {
        vndatacarrier::RenderDrawProj2D out;
        RenderDrawGeom3DAlgo::createRenderPlane(*cube, planeAtHeight(c.height), c.coincident, c.intersection,
                                                c.projection, false, {}, {}, out);
        const Kinds k = kindsOf(out);
        EXPECT_EQ(k.points, c.points) << c.what;
        EXPECT_EQ(k.curves, c.curves) << c.what;
        // Double coordinates accompany the carrier's own points, not points where a curve crosses
        // the plane. In-plane points reported as kind 2 therefore need the extra 4: section with
        // projection at height 0 gives 0 + 4 + 4 = 8, while section at 0.5 gives 0.
        const int stepPoints = c.points[1] + c.points[3] + (c.intersection && !c.coincident && c.height == 0 ? 4 : 0);
        EXPECT_EQ(static_cast<int>(out.xCoords().size()), stepPoints) << c.what;
        EXPECT_EQ(out.xCoords().size(), out.yCoords().size()) << c.what;
        const bool anything = out.getNumPoints() + out.getNumCurves() > 0;
        // With nothing written the box is all zeros, as in the middle coincident case.
        expectBox2D(out.getBoundingBox(), anything ? std::array<float, 4>{0, 1, 0, 1} : std::array<float, 4>{}, c.what);
        for (int i = 0; i < out.getNumCurves(); ++i) {
            const vndatacarrier::Curve2D& curve = out.curve(i);
            EXPECT_TRUE(curve.isValid()) << c.what;
            // Each curve's own box has to enclose its vertices, apart from the box of the whole
            // projection.
            for (const vndatacarrier::Vertex2D& v : curve.getVertexArray()) {
                EXPECT_TRUE(v.x >= curve.getBoundingBox().getMinX() && v.x <= curve.getBoundingBox().getMaxX());
                EXPECT_TRUE(v.y >= curve.getBoundingBox().getMinY() && v.y <= curve.getBoundingBox().getMaxY());
            }
        }
    }
}

TEST(RenderDraw3DWorkPlane, SectionSegmentsAndPointsLieInThePlane)
{
    // The plane x = 0.25 seen from +x: local x' along y, y' along z.
    const auto cube = unitCube();
    vndatacarrier::RenderDrawProj2D out;
    RenderDrawGeom3DAlgo::createRenderPlane(*cube, planeThrough({0.25, 0, 0}, {0.25, 1, 0}, {0.25, 0, 1}), false,
                                            true, false, false, {}, {}, out);
    // One point for each of the four edges along x, which the plane crosses at the corners of the
    // unit square.
    ASSERT_EQ(out.getNumPoints(), 4);
    for (int i = 0; i < 4; ++i) {
        const vndatacarrier::Point2D& p = out.point(i);
        EXPECT_TRUE((p.x == 0 || p.x == 1) && (p.y == 0 || p.y == 1)) << p.x << " " << p.y;
    }
    EXPECT_TRUE(out.xCoords().empty()) << "section points have no double coordinates";
    // Two triangles cut in each of the four sheets y-, y+, z- and z+.
    ASSERT_EQ(out.getNumCurves(), 8);
    for (int i = 0; i < 8; ++i) {
        const auto& v = out.curve(i).getVertexArray();
        ASSERT_EQ(v.size(), 2u);
        for (const auto& p : v) EXPECT_TRUE(p.x == 0 || p.x == 1 || p.y == 0 || p.y == 1) << "on the square's rim";
    }
}

TEST(RenderDraw3DWorkPlane, ToleranceAndListedEntities)
{
    // Carrier box up to 1: tolerance 1e-4.
    auto carrier = std::make_shared<vndatacarrier::RenderDraw3D>(3, 1);
    carrier->allocate(0, 0, 1, 2);
    carrier->setBoundingBox({0, 1, 0, 1, 0, 1});
    carrier->point(0) = {0.5, 0.5, 1e-4};
    // Just past the tolerance, while point 0 sits exactly on it and still counts as in the plane.
    carrier->point(1) = {0.25, 0.75, 1.0001e-4};
    vndatacarrier::Curve3D& curve = carrier->curve(0);
    curve.appendVertex(0, 0, 0);
    // This end is 0.5 off the plane, and a curve is coincident only if all its vertices are within
    // the tolerance.
    curve.appendVertex(1, 0, 0.5);
    curve.setBoundingBox({0, 1, 0, 0, 0, 0.5});
    curve.setValid(true);
    vndatacarrier::RenderDrawProj2D out;
    RenderDrawGeom3DAlgo::createRenderPlane(*carrier, planeAtHeight(0), true, false, false, false, {}, {}, out);
    EXPECT_EQ(kindsOf(out).points, (std::array<int, 4>{0, 1, 0, 0})) << "at exactly the tolerance";
    EXPECT_EQ(out.getNumCurves(), 0) << "one vertex off the plane";
    ASSERT_EQ(out.xCoords().size(), 1u);
    EXPECT_EQ(out.xCoords()[0], 0.5);
    EXPECT_EQ(out.yCoords()[0], 0.5);
    // What coincident leaves out is now projected: point 1 and the curve become kind 3, while
    // point 0 stays kind 1 and is not reported twice.
    RenderDrawGeom3DAlgo::createRenderPlane(*carrier, planeAtHeight(0), true, false, true, false, {}, {}, out);
    EXPECT_EQ(kindsOf(out).points, (std::array<int, 4>{0, 1, 0, 1}));
    EXPECT_EQ(kindsOf(out).curves, (std::array<int, 4>{0, 0, 0, 1}));
    // The fourth flag limits the output to the listed indices. The empty curve list then means no
    // curves, although this curve touches the plane.
    RenderDrawGeom3DAlgo::createRenderPlane(*carrier, planeAtHeight(0), false, true, true, true, {1}, {}, out);
    EXPECT_EQ(kindsOf(out).points, (std::array<int, 4>{0, 0, 0, 1})) << "listed only";
    EXPECT_EQ(out.getNumCurves(), 0);
    RenderDrawGeom3DAlgo::createRenderPlane(*carrier, planeAtHeight(0), false, true, true, true, {0}, {}, out);
    EXPECT_EQ(kindsOf(out).points, (std::array<int, 4>{0, 0, 1, 0})) << "in the plane with section and projection";
    RenderDrawGeom3DAlgo::createRenderPlane(*carrier, planeAtHeight(5), true, false, false, false, {}, {}, out);
    EXPECT_EQ(out.getNumPoints() + out.getNumCurves(), 0);
    expectBox2D(out.getBoundingBox(), {0, 0, 0, 0}, "nothing written");
}

TEST(RenderDraw3DWorkPlane, RefusalsLeaveTheOutputsUntouched)
{
    const auto cube = unitCube();
    vndatacarrier::RenderDrawProj2D out;
    // One curve, one point and the 7 in the box act as markers that any write before a refusal
    // would disturb.
    out.allocate(1, 1);
    std::vector<float> box{7};
    const auto unchanged = [&](const std::string& what) {
        EXPECT_EQ(out.getNumCurves(), 1) << what;
        EXPECT_EQ(out.getNumPoints(), 1) << what;
        EXPECT_EQ(box, std::vector<float>{7}) << what;
    };
    expectKey(thrownBy([&] {
                  RenderDrawGeom3DAlgo::createRenderPlane(*cube, planeAtHeight(0), false, false, false, false, {}, {},
                                                          out);
              }),
              "At least one of coincident, intersection, and projection must be true");
    unchanged("no kind");
    // The three points lie on one line, so the two axes are parallel and define no plane.
    const Array<double, 2> singular = planeThrough({0, 0, 0}, {1, 1, 1}, {2, 2, 2});
    EXPECT_TRUE(thrownBy([&] {
                    RenderDrawGeom3DAlgo::createRenderPlane(*cube, singular, true, false, false, false, {}, {}, out);
                }).is("Work_plane_is_singular"));
    EXPECT_TRUE(thrownBy([&] { RenderDrawGeom3DAlgo::calcProjectedBox(*cube, singular, false, {}, {}, box); })
                    .is("Work_plane_is_singular"));
    unchanged("singular");
    const Array<double, 2> wide(3, 4);
    expectKey(thrownBy([&] {
                  RenderDrawGeom3DAlgo::createRenderPlane(*cube, wide, true, false, false, false, {}, {}, out);
              }),
              "Invalid_function_argument", "not 3 x 3");
    expectKey(thrownBy([&] { RenderDrawGeom3DAlgo::calcProjectedBox(*cube, wide, false, {}, {}, box); }),
              "Invalid_function_argument", "not 3 x 3");
    // The cube has 8 points and 12 curves, so 8 and 12 are each one past the last index, and -1 is
    // below the first.
    for (const auto& [points, curves] : std::vector<std::pair<std::vector<int>, std::vector<int>>>{
             {{8}, {}}, {{-1}, {}}, {{}, {12}}}) {
        // Lambdas cannot capture structured bindings before C++20, so the calls below use plain
        // copies.
        const std::vector<int> p = points, c = curves;
        expectKey(thrownBy([&] {
                      RenderDrawGeom3DAlgo::createRenderPlane(*cube, planeAtHeight(0), true, false, false, true, p, c,
                                                              out);
                  }),
                  "Invalid_function_argument", "listed");
        expectKey(thrownBy([&] { RenderDrawGeom3DAlgo::calcProjectedBox(*cube, planeAtHeight(0), true, p, c, box); }),
                  "Invalid_function_argument", "listed");
    }
    unchanged("refused lists");
}

TEST(RenderDraw3DWorkPlane, ProjectedBoxAppends)
{
    const auto cube = unitCube();
    const float inf = static_cast<float>(vnGetInf());
    std::vector<float> box{7};
    RenderDrawGeom3DAlgo::calcProjectedBox(*cube, planeAtHeight(0), true, {}, {}, box);
    // Listing nothing appends an inverted box, min at +inf and max at -inf, which any later point
    // would replace. The leading 7 shows that earlier content is kept.
    EXPECT_EQ(box, (std::vector<float>{7, inf, -inf, inf, -inf}));
    box.clear();
    RenderDrawGeom3DAlgo::calcProjectedBox(*cube, planeThrough({0, 0, 0}, {0, 1, 0}, {0, 0, 1}), true, {7}, {}, box);
    const vndatacarrier::Point3D& seventh = cube->point(7);
    const auto y = static_cast<float>(seventh.y), z = static_cast<float>(seventh.z);
    // Local x' runs along y and y' along z, and a single point makes each min equal its max.
    EXPECT_EQ(box, (std::vector<float>{y, y, z, z})) << "point 7 only";
    box.clear();
    // Distance from the plane does not matter here: from height 3 the cube still projects to the
    // unit square.
    RenderDrawGeom3DAlgo::calcProjectedBox(*cube, planeAtHeight(3), false, {}, {}, box);
    EXPECT_EQ(box, (std::vector<float>{0, 1, 0, 1}));

    auto bare = std::make_shared<vndatacarrier::RenderDraw3D>(3, 1);
    bare->allocate(0, 0, 0, 0);
    bare->setBoundingBox({-1, 2, 0, 3, 0, 1});
    box.clear();
    // The listed flag is set with empty lists as in the first call, yet a carrier without curves
    // falls back on its own box, giving -1 to 2 by 0 to 3.
    RenderDrawGeom3DAlgo::calcProjectedBox(*bare, planeAtHeight(0), true, {}, {}, box);
    EXPECT_EQ(box, (std::vector<float>{-1, 2, 0, 3})) << "the box corners without curves";
}

TEST(RenderDraw3DWorkPlane, BoxAgainstThePlane)
{
    // Under the identity the plane is z = 0, so only the z range of each box decides.
    vngeom::Transform identity(3);
    EXPECT_FALSE(RenderDrawGeom3DAlgo::boundingBoxIntersectsWorkPlane({0, 1, 0, 1, 0.5, 1}, identity, 1e-4));
    EXPECT_TRUE(RenderDrawGeom3DAlgo::boundingBoxIntersectsWorkPlane({0, 1, 0, 1, -0.5, 1}, identity, 1e-4));
    // Wholly above the plane, but its lowest z of 0.5e-4 is within the tolerance of 1e-4. The next
    // box stops at -2e-4, beyond it.
    EXPECT_TRUE(RenderDrawGeom3DAlgo::boundingBoxIntersectsWorkPlane({0, 1, 0, 1, 0.5e-4, 1}, identity, 1e-4));
    EXPECT_FALSE(RenderDrawGeom3DAlgo::boundingBoxIntersectsWorkPlane({0, 1, 0, 1, -1, -2e-4}, identity, 1e-4));
}

}  // namespace
