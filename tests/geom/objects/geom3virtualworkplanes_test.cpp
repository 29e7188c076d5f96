/*
 * Checks the end vertices and work planes that a virtual 3D geometry reports when its edges and
 * faces are composite, reversed, ignored or plain. A virtual geometry is laid over real part
 * tables, and entity strings then say which real entities its own ones stand for. A work plane
 * comes back as a 3 x 3 array whose columns are three points, so the expectations compare columns.
 * For plain entities the real part underneath gives the expected planes.
 */
#include "tqgeom/geom3virtual.h"

#include "geom3virtualtesting.h"
#include "thrown.h"
#include "tqgeom/edgepolygon.h"
#include "tqgeom/geom3vtx.h"

#include <gtest/gtest.h>

#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace {

using geom3virtualtesting::compositeBlock;
using geom3virtualtesting::DVec3;
using geom3virtualtesting::expectFailure;
using geom3virtualtesting::PartTables;
using geom3virtualtesting::plainEntities;
using geom3virtualtesting::setEntities;
using geom3virtualtesting::virtualOver;

DVec3 g3vwColumn(const Array<double, 2>& plane, int j) { return {plane(0, j), plane(1, j), plane(2, j)}; }

// The sizes are asserted before the loop because it indexes three rows and columns. A failed
// assert returns from this helper alone, so the calling test runs on.
void g3vwExpectPlane(const Array<double, 2>& plane, const std::vector<DVec3>& columns)
{
    ASSERT_EQ(plane.dim(0), 3u);
    ASSERT_EQ(plane.dim(1), 3u);
    for (int j = 0; j < 3; ++j)
        EXPECT_NEAR((g3vwColumn(plane, j) - columns[static_cast<std::size_t>(j)]).norm(), 0, 1e-9) << j;
}

// The half circle of radius 1 about the origin in the xy-plane from (1, 0, 0) over (0, 1, 0) to
// (-1, 0, 0) as two quarter arcs, presented as one composite edge with the middle vertex ignored;
// and the straight segment from (0, 0, 1) to (0, 0, 3) as edge 1.
std::shared_ptr<Geom3Virtual> g3vwHalfCircle()
{
    PartTables t;
    t.sdim = 3;
    t.vertices = {{{1, 0, 0}}, {{0, 1, 0}}, {{-1, 0, 0}}, {{0, 0, 1}}, {{0, 0, 3}}};
    const DVec3 o(0, 0, 0), x(1, 0, 0), y(0, 1, 0);
    const double quarter = std::numbers::pi / 2;
    const auto first = std::make_shared<TolvexArc3>(o, x, y, 1.0, 0.0, quarter);
    // Starts at the angle pi/2 and sweeps another pi/2, so it begins at (0, 1, 0), where the first
    // arc stops.
    const auto second = std::make_shared<TolvexArc3>(o, x, y, 1.0, quarter, quarter);
    t.edges = {tqtolvexgeom::edge3(0, 1, first, 0, first->getParMax(0)),
               tqtolvexgeom::edge3(1, 2, second, 0, second->getParMax(0)),
               tqtolvexgeom::edge3(3, 4, std::make_shared<TolvexLine3>(DVec3(0, 0, 1), DVec3(0, 0, 3)), 0, 2)};
    const auto v = virtualOver(t);
    // Virtual vertices 0 to 3 stand for real 0, 2, 3 and 4; the ignored real vertex 1 comes after
    // the 4 that remain.
    setEntities(*v->virtualTopo(), 0, {"Real 0 ", "Real 2 ", "Real 3 ", "Real 4 ", "Igno Real 1 "}, 4);
    setEntities(*v->virtualTopo(), 1, {"Comp 2 Real 0 1 Real 1 1 ", "Real 2 "});
    return v;
}

TEST(Geom3VirtualWorkPlanes, CompositeArcEdge)
{
    const auto v = g3vwHalfCircle();
    // Both arcs lie on one circle, so their composite still counts as circular and spans a plane
    // (2); the segment spans a line (1).
    EXPECT_EQ(v->isEdgeCircular(), (std::vector<int>{1, 0}));
    EXPECT_EQ(v->getEdgeSpannedDimension(), (std::vector<int>{2, 1}));
    ASSERT_NE(v->getRealVtx1(0), nullptr);
    ASSERT_NE(v->getRealVtx2(0), nullptr);
    EXPECT_EQ(v->getRealVtx1(0)->getPoint().x(), 1.0);
    EXPECT_EQ(v->getRealVtx2(0)->getPoint().x(), -1.0);

    Array<double, 2> plane;
    // The flag picks the edge end that column 1 holds: (1, 0, 0) for true, (-1, 0, 0) for false.
    // Centre and column 2 stay the same.
    ASSERT_TRUE(v->getWorkPlaneFromCircularEdge(0, plane, true));
    g3vwExpectPlane(plane, {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}});
    ASSERT_TRUE(v->getWorkPlaneFromCircularEdge(0, plane, false));
    g3vwExpectPlane(plane, {{0, 0, 0}, {-1, 0, 0}, {0, 0, 1}});

    // At the end column 1 lies one unit further along the direction of travel.
    const Array<double, 2> end = v->planarEdgeWorkPlane(0, false);
    EXPECT_NEAR((g3vwColumn(end, 0) - DVec3(-1, 0, 0)).norm(), 0, 1e-12);
    EXPECT_NEAR((g3vwColumn(end, 1) - DVec3(-1, -1, 0)).norm(), 0, 1e-9);
    const DVec3 side = g3vwColumn(end, 2) - g3vwColumn(end, 0);
    EXPECT_NEAR(side.norm(), 1, 1e-12);
    EXPECT_NEAR(std::abs(side.x()), 1, 1e-9);
    const Array<double, 2> start = v->planarEdgeWorkPlane(0, true);
    EXPECT_NEAR((g3vwColumn(start, 1) - DVec3(1, 1, 0)).norm(), 0, 1e-9);
}

TEST(Geom3VirtualWorkPlanes, StraightEdgeHasNoPlaneOrCircle)
{
    const auto v = g3vwHalfCircle();
    expectFailure(thrownBy([&] { v->planarEdgeWorkPlane(1, true); }), "You_must_specify_a_planar_curved_edge");
    // An odd size and a marker value show that a false return leaves the caller's array as it was.
    Array<double, 2> plane(2, 1);
    plane(0, 0) = 7;
    EXPECT_FALSE(v->getWorkPlaneFromCircularEdge(1, plane, true));
    ASSERT_EQ(plane.dim(0), 2u);
    EXPECT_EQ(plane(0, 0), 7);
}

TEST(Geom3VirtualWorkPlanes, RealEndVerticesFollowTheEdgeDirection)
{
    const auto v = virtualOver(tqtolvexgeom::blockTables({0, 0, 0}, {1, 1, 1}));
    std::vector<std::string> edges = plainEntities(12);
    // Real edge 3 runs from vertex 3 to vertex 0.
    edges[3] = "Comp 1 Real 3 -1 ";
    edges[5] = "Igno - ";
    setEntities(*v->virtualTopo(), 1, edges);
    const Geom3Real& real = dynamic_cast<const Geom3Real&>(v->geomRealConstRef().geomReal());
    // Direction -1 swaps the ends: real edge 3 starts at vertex 3, so the virtual one starts at
    // vertex 0. Plain edge 2 keeps its order.
    EXPECT_EQ(v->getRealVtx1(3), real.getVtx(0));
    EXPECT_EQ(v->getRealVtx2(3), real.getVtx(3));
    EXPECT_EQ(v->getRealVtx1(2), real.getVtx(2));
    EXPECT_EQ(v->getRealVtx2(2), real.getVtx(3));
    EXPECT_EQ(v->getRealVtx1(5), nullptr);
    EXPECT_EQ(v->getRealVtx2(5), nullptr);
}

TEST(Geom3VirtualWorkPlanes, FaceAndEdgeFacePlanesOfPlainEntities)
{
    const auto v = compositeBlock();
    const Geom3Real& real = dynamic_cast<const Geom3Real&>(v->geomRealConstRef().geomReal());
    const Array<double, 2> face = v->faceParallelWorkPlane(0, "facecenter", true);
    const Array<double, 2> realFace = real.faceParallelWorkPlane(0, "facecenter", true);
    g3vwExpectPlane(face, {g3vwColumn(realFace, 0), g3vwColumn(realFace, 1), g3vwColumn(realFace, 2)});
    const Array<double, 2> edgeFace = v->edgeFaceWorkPlane(1, 0, 0.5, true);
    const Array<double, 2> realEdgeFace = real.edgeFaceWorkPlane(1, 0, 0.5, true);
    g3vwExpectPlane(edgeFace, {g3vwColumn(realEdgeFace, 0), g3vwColumn(realEdgeFace, 1), g3vwColumn(realEdgeFace, 2)});

    expectFailure(thrownBy([&] { v->faceParallelWorkPlane(2, "facecenter", true); }),
                      "Unsupported_operation_on_virtual_face");
    // Edge 0 and face 2 are both refused, and the edge's message shows that the edge is tested
    // first. Plain edge 1 gets past that test, so the face's message appears.
    expectFailure(thrownBy([&] { v->edgeFaceWorkPlane(0, 2, 0.0, true); }), "Unsupported_operation_on_virtual_edge");
    expectFailure(thrownBy([&] { v->edgeFaceWorkPlane(1, 2, 0.0, true); }), "Unsupported_operation_on_virtual_face");
}

}  // namespace
