/*
 * Checks the work planes derived from faces and edges. A plane is a 3 by 3 array whose columns are
 * points, not vectors: the origin, a point on the first axis and a third point that fixes the
 * remaining direction, so an axis is a column minus column 0. The expected points are worked out
 * for blocks with unequal sides, a quarter cylinder, a face without vertices and a sphere patch
 * ending at a pole. Alongside the values, the tests pin down which error key a wrong index, corner
 * name or kind of entity leads to.
 */
#include "geom3realtesting.h"

#include "tqarray/array.h"
#include "tqgeom/geom3real.h"
#include "tqgeom/geomutil.h"
#include "tqtolvexgeom/tolvex3part.h"
#include "tqutil/exception.h"

#include "thrown.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace {

using geom3realtesting::PartTables;
using geom3realtesting::quarter;
using vnvec::DVec3;

constexpr double wpTol = 1e-12;

std::shared_ptr<Tolvex3Part> wpPart(PartTables t) { return Tolvex3Part::fromTables(std::move(t)); }

// Sides of 1, 2 and 3 away from the origin, so mixed-up axes or a forgotten offset change the
// result.
std::shared_ptr<Tolvex3Part> wpBlock() { return wpPart(tqtolvexgeom::blockTables({1, 1, 1}, {2, 3, 4})); }

DVec3 wpColumn(const Array<double, 2>& plane, int k) { return {plane(0, k), plane(1, k), plane(2, k)}; }

void wpExpectPlane(const Array<double, 2>& plane, const DVec3& o, const DVec3& x, const DVec3& t,
                   const std::string& what)
{
    // The size is settled before any column is read, since some callers start from an array of
    // another size.
    ASSERT_EQ(plane.dim(0), 3u) << what;
    ASSERT_EQ(plane.dim(1), 3u) << what;
    const DVec3 want[3] = {o, x, t};
    for (int k = 0; k < 3; ++k)
        EXPECT_LT((wpColumn(plane, k) - want[k]).norm(), wpTol)
            << what << ", column " << k << ": " << wpColumn(plane, k) << " instead of " << want[k];
}

// Also demands that the message carries no parameters; the offending index is not part of it.
void wpExpectRefusal(const std::function<void()>& call, const char* key, const std::string& what)
{
    const vnbase::Exception e = thrownBy(call);
    EXPECT_EQ(e.getMessage(0), key) << what;
    EXPECT_EQ(e.getFile(0), "geom3real") << what;
    EXPECT_EQ(e.nParams(0), 0) << what;
}

// The lower half of the octant of the unit sphere with x, y >= 0: vertices (1, 0, 0), (0, 1, 0)
// and the south pole, the lowest corner of the face's parameter box.
PartTables wpSouthOctantTables()
{
    PartTables t;
    t.sdim = 3;
    t.vertices = {{{1, 0, 0}}, {{0, 1, 0}}, {{0, 0, -1}}};
    const DVec3 o(0, 0, 0), x(1, 0, 0), y(0, 1, 0), z(0, 0, 1);
    const auto arc = [&](const DVec3& from, const DVec3& to) {
        return std::make_shared<TolvexArc3>(o, from, to, 1.0, 0.0, quarter);
    };
    // The loop x, y, south pole, x runs clockwise seen from outside the sphere, which is why all
    // three edges enter the face with -1.
    const auto equator = arc(x, y), down = arc(y, -z), up = arc(-z, x);
    t.edges = {tqtolvexgeom::edge3(0, 1, equator, 0, quarter), tqtolvexgeom::edge3(1, 2, down, 0, quarter),
               tqtolvexgeom::edge3(2, 0, up, 0, quarter)};
    auto face = geom3realtesting::face3(std::make_shared<TolvexSphere>(o, z, x, 1.0, 0.0, quarter, -quarter, 0.0),
                                        quarter, 0.0, {{0, -1}, {1, -1}, {2, -1}});
    // face3 sets the upper limits only. The latitude runs from -pi/2 to 0 here, so the lower limit
    // has to be set by hand.
    face.vmin = -quarter;
    t.faces = {face};
    return t;
}

}  // namespace

// The axes have unit length whatever the size of the face: v spans 3, yet the step is 1. With v
// first, the second axis is -u and not u, so the plane is turned by a quarter and keeps its
// normal: x cross z and z cross -x are both -y.
TEST(Geom3RealWorkPlane, FaceParallelPlaneOfABlockFace)
{
    const auto block = wpBlock();
    // Face 2 lies at y = 1 with u along x (length 1) and v along z (length 3).
    struct Case {
        const char* corner;
        bool axisFlag;
        DVec3 o, x, t;
    };
    const std::vector<Case> cases{
        {"facecenter", true, {1.5, 1, 2.5}, {2.5, 1, 2.5}, {1.5, 1, 3.5}},
        {"facecenter", false, {1.5, 1, 2.5}, {1.5, 1, 3.5}, {0.5, 1, 2.5}},
        {"boxcorner", true, {1, 1, 1}, {2, 1, 1}, {1, 1, 2}},
        {"boxcorner", false, {1, 1, 1}, {1, 1, 2}, {0, 1, 1}},
    };
    for (const auto& c : cases)
        wpExpectPlane(block->faceParallelWorkPlane(2, c.corner, c.axisFlag), c.o, c.x, c.t,
                      std::string(c.corner) + (c.axisFlag ? " u first" : " v first"));
}

TEST(Geom3RealWorkPlane, FaceParallelPlaneRefusals)
{
    const auto block = wpBlock();
    for (int f : {-1, block->getNumFac()})
        wpExpectRefusal([&] { block->faceParallelWorkPlane(f, "facecenter", true); }, "Face_index_not_valid",
                        "face " + std::to_string(f));
    // The face is valid and planar, so only the unknown corner name can cause this refusal.
    wpExpectRefusal([&] { block->faceParallelWorkPlane(2, "center", true); }, "Internal_geometry_error", "corner");
    const auto cylinder = wpPart(geom3realtesting::quarterCylinderTables());
    wpExpectRefusal([&] { cylinder->faceParallelWorkPlane(0, "facecenter", true); },
                    "You_must_specify_a_planar_face", "cylinder");
}

TEST(Geom3RealWorkPlane, BoxCornerWithoutVerticesAndAtAPole)
{
    PartTables loose;
    loose.sdim = 3;
    auto face = geom3realtesting::face3(
        std::make_shared<TolvexPlane>(DVec3(5, 6, 7), DVec3(1, 0, 0), DVec3(0, 1, 0), -1.0, 1.0, -1.0, 1.0), 1.0, 1.0,
        {});
    // The box is [-1, 1] x [-1, 1], with its lowest corner at (4, 5, 7). The origin expected below
    // is (5, 6, 7), the point at parameters (0, 0): without vertices the corner is not used.
    face.umin = -1.0;
    face.vmin = -1.0;
    loose.faces = {face};
    // Deliberately of the wrong size; the call has to bring it to 3 by 3.
    Array<double, 2> plane(2, 2);
    // Faces are counted from 1 in this list: the part has a single face, index 0, and it is named
    // by 1.
    wpPart(loose)->getFaceWorkPlane({1}, "boxcorner", true, plane);
    wpExpectPlane(plane, {5, 6, 7}, {6, 6, 7}, {5, 7, 7}, "face without vertices");

    // At the pole the u derivative vanishes and is taken a parameter tolerance up in latitude.
    wpPart(wpSouthOctantTables())->getFaceWorkPlane({1}, "boxcorner", true, plane);
    // Just above the pole at longitude 0 the u derivative points along y but is tiny, so the
    // expected (0, 1, 0) is its normalised direction. The v derivative at the pole gives (1, 0,
    // 0).
    wpExpectPlane(plane, {0, 0, -1}, {0, 1, -1}, {1, 0, -1}, "pole");
}

TEST(Geom3RealWorkPlane, PlanarEdgePlaneAtBothEnds)
{
    const auto part = wpPart(geom3realtesting::quarterCylinderTables());
    // Edge 0 runs along its arc from (1, 0, 0) to (0, 1, 0), edge 2 against its arc from
    // (0, 1, 1) to (1, 0, 1).
    struct Case {
        int edge;
        bool atStart;
        DVec3 o, tangent;
    };
    // Tangents follow the edge and not its curve. At (0, 1, 1) the arc itself heads for (-1, 0,
    // 0), and edge 2, running against it, for (1, 0, 0).
    const std::vector<Case> cases{
        {0, true, {1, 0, 0}, {0, 1, 0}},
        {0, false, {0, 1, 0}, {-1, 0, 0}},
        {2, true, {0, 1, 1}, {1, 0, 0}},
        {2, false, {1, 0, 1}, {0, -1, 0}},
    };
    for (const auto& c : cases) {
        const std::string what = "edge " + std::to_string(c.edge) + (c.atStart ? " at start" : " at end");
        const Array<double, 2> plane = part->planarEdgeWorkPlane(c.edge, c.atStart);
        EXPECT_LT((wpColumn(plane, 0) - c.o).norm(), wpTol) << what;
        EXPECT_LT((wpColumn(plane, 1) - (c.o + c.tangent)).norm(), wpTol) << what;
        // Only the length, the right angle to the tangent and the position in the plane of the arc
        // are fixed; either side of the edge is accepted.
        const DVec3 side = wpColumn(plane, 2) - c.o;
        EXPECT_NEAR(side.norm(), 1.0, wpTol) << what;
        EXPECT_NEAR(dot(side, c.tangent), 0.0, wpTol) << what;
        EXPECT_NEAR(side.z(), 0.0, wpTol) << what;
    }
    // A straight edge lies in infinitely many planes, so it determines none.
    wpExpectRefusal([&] { part->planarEdgeWorkPlane(1, true); }, "You_must_specify_a_planar_curved_edge",
                    "straight edge");
    for (int e : {-1, part->getNumEdg()})
        wpExpectRefusal([&] { part->planarEdgeWorkPlane(e, true); }, "Edge_index_not_valid",
                        "edge " + std::to_string(e));
}

TEST(Geom3RealWorkPlane, CircularEdgePlane)
{
    const auto part = wpPart(geom3realtesting::quarterCylinderTables());
    for (bool atStart : {true, false}) {
        Array<double, 2> plane;
        ASSERT_TRUE(part->getWorkPlaneFromCircularEdge(0, plane, atStart));
        const DVec3 end = atStart ? DVec3(1, 0, 0) : DVec3(0, 1, 0);
        // The origin is the centre of the circle, (0, 0, 0), and not the end of the edge. The
        // chosen end appears as the point on the first axis.
        EXPECT_LT(wpColumn(plane, 0).norm(), wpTol);
        EXPECT_LT((wpColumn(plane, 1) - end).norm(), wpTol);
        // The third point lies one unit off the circle's plane, on its axis; the sign is left
        // open.
        EXPECT_NEAR(std::abs(plane(2, 2)), 1.0, wpTol);
        EXPECT_NEAR(std::hypot(plane(0, 2), plane(1, 2)), 0.0, wpTol);

        // The form that returns the plane must agree exactly with the one that fills an argument.
        // They differ on failure: this one throws, the other returns false.
        const Array<double, 2> same = part->circularEdgeWorkPlane(0, atStart);
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(wpColumn(same, k), wpColumn(plane, k)) << k;
    }
    // On false the argument must keep both its size and its content.
    Array<double, 2> untouched(2, 2);
    untouched(1, 1) = 7;
    EXPECT_FALSE(part->getWorkPlaneFromCircularEdge(1, untouched, true));
    ASSERT_EQ(untouched.dim(0), 2u);
    EXPECT_EQ(untouched(1, 1), 7);
    EXPECT_EQ(thrownBy([&] { part->circularEdgeWorkPlane(1, true); }).getMessage(0),
              "You_must_specify_a_circular_edge");
}

TEST(Geom3RealWorkPlane, EdgeFacePlaneTurnsAboutTheEdge)
{
    const auto block = wpPart(tqtolvexgeom::blockTables({0, 0, 0}, {1, 2, 3}));
    const double right = std::numbers::pi / 2;
    // Face 2 lies at y = 0 with the outward normal -y; edge 0 runs from (0, 0, 0) to (1, 0, 0)
    // along the face's boundary, edge 8 from (0, 0, 0) up to (0, 0, 3) against it.
    struct Case {
        int edge;
        double angle;
        bool flag;
        DVec3 o, x, t;
    };
    // The third point starts out in the face and turns about the edge by the angle, at a distance
    // equal to the edge's length, 1 for edge 0 and 3 for edge 8. For edge 0 a right angle takes +z
    // to x cross z = -y. Without the flag the origin moves to the other end and the axis is
    // reversed, so the same angle takes +z to +y instead.
    const std::vector<Case> cases{
        {0, 0.0, true, {0, 0, 0}, {1, 0, 0}, {0, 0, 1}},
        {0, right, true, {0, 0, 0}, {1, 0, 0}, {0, -1, 0}},
        {0, 0.0, false, {1, 0, 0}, {0, 0, 0}, {1, 0, 1}},
        {0, right, false, {1, 0, 0}, {0, 0, 0}, {1, 1, 0}},
        {8, 0.0, true, {0, 0, 0}, {0, 0, 3}, {3, 0, 0}},
        {8, right, true, {0, 0, 0}, {0, 0, 3}, {0, 3, 0}},
        {8, 0.0, false, {0, 0, 3}, {0, 0, 0}, {3, 0, 3}},
    };
    for (const auto& c : cases)
        wpExpectPlane(block->edgeFaceWorkPlane(c.edge, 2, c.angle, c.flag), c.o, c.x, c.t,
                      "edge " + std::to_string(c.edge) + ", angle " + std::to_string(c.angle) +
                          (c.flag ? ", flag" : ", no flag"));

    // The random draws between two equal calls must not influence the result, which is compared
    // exactly and not within a tolerance.
    const Array<double, 2> first = block->edgeFaceWorkPlane(8, 2, 0.3, true);
    geomRand();
    geomRand();
    const Array<double, 2> second = block->edgeFaceWorkPlane(8, 2, 0.3, true);
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(wpColumn(first, k), wpColumn(second, k)) << k;
}

TEST(Geom3RealWorkPlane, EdgeFacePlaneRefusals)
{
    const auto block = wpPart(tqtolvexgeom::blockTables({0, 0, 0}, {1, 2, 3}));
    wpExpectRefusal([&] { block->edgeFaceWorkPlane(0, 1, 0.0, true); }, "Face_not_adjacent_to_edge", "top face");
    for (int e : {-1, block->getNumEdg()})
        wpExpectRefusal([&] { block->edgeFaceWorkPlane(e, 2, 0.0, true); }, "Edge_index_not_valid",
                        "edge " + std::to_string(e));
    // An invalid face is not adjacent to the edge either, so this key shows that the index is
    // checked before the adjacency.
    for (int f : {-1, block->getNumFac()})
        wpExpectRefusal([&] { block->edgeFaceWorkPlane(0, f, 0.0, true); }, "Face_index_not_valid",
                        "face " + std::to_string(f));
    const auto cylinder = wpPart(geom3realtesting::quarterCylinderTables());
    // Edge 0 does bound face 0, which leaves its being an arc as the only ground for refusal.
    wpExpectRefusal([&] { cylinder->edgeFaceWorkPlane(0, 0, 0.0, true); }, "Edge_not_straight", "arc edge");
}
