/*
 * Tests the 2D and 1D geometry carriers and the 2D projection carrier: allocate sets the entity
 * counts, the accessors then give writable entities, and indices outside those counts are refused.
 * Entities must be allocated before they are filled. A later allocate starts over, dropping
 * vertices, domains, the bounding box and the adjacency.
 */
#include "tqdatacarrier/renderdrawproj2d.h"
#include "tqdatacarrier/rendergeom1d.h"
#include "tqdatacarrier/rendergeom2d.h"

#include "thrown.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using vndatacarrier::BoundingBox2D;

TEST(RenderDrawGeom2D, AllocateSizesTheEntitiesAndClearsTheRest)
{
    vndatacarrier::RenderGeom2D rdg(4);
    EXPECT_EQ(rdg.getSDim(), 2);
    EXPECT_EQ(rdg.getClassID(), "RenderGeom2D");
    // The counts are faces, curves and points, in that order.
    rdg.allocate(1, 2, 3);
    rdg.setBoundingBox({0.0, 1.0, 0.0, 1.0});
    rdg.curve(1).appendVertex(1, 2);
    rdg.curve(1).setDomains(3, 4);
    rdg.face(0).allocate(3, 1);
    rdg.face(0).setTriangle(0, 2, 1, 0);
    vndatacarrier::Adjacent::Lists lists(1);
    // The pair is an entity index and its orientation, so the orientation read back for face 0 is
    // -1.
    lists[0].push_back({1, -1});
    rdg.setFaceToCurveAdjacent(lists);
    EXPECT_EQ(rdg.getFaceToCurveAdjacent().getAdjacentOrientations(0)[0], -1);
    EXPECT_EQ(rdg.curve(1).getDomain(1), 4);
    EXPECT_EQ(rdg.face(0).getTriangleArray(), (std::vector<int>{2, 1, 0}));
    const auto copy = rdg.duplicate();
    EXPECT_EQ(copy->getClassID(), "RenderGeom2D");

    rdg.allocate(0, 1, 0);
    EXPECT_EQ(rdg.getNumFaces(), 0);
    EXPECT_EQ(rdg.getNumCurves(), 1);
    EXPECT_EQ(rdg.curve(0).getNumVertices(), 0);
    // A curve without assigned domains answers -1 on either side; the 3 and 4 set earlier belonged
    // to the previous allocation.
    EXPECT_EQ(rdg.curve(0).getDomain(0), -1);
    // The minimum of an empty box is the largest float, so the first point merged in would lower
    // it.
    EXPECT_EQ(rdg.getBoundingBox().getMinX(), 3.4028235e38f);
    EXPECT_EQ(rdg.getFaceToCurveAdjacent().getNumberOfEntities(), 0);
}

TEST(RenderDrawGeom2D, RefusesIndicesOutside)
{
    vndatacarrier::RenderGeom2D rdg(1);
    rdg.allocate(1, 1, 1);
    // Two vertices and one triangle: corner 2 in the setTriangle call below is outside even though
    // triangle 0 exists.
    rdg.face(0).allocate(2, 1);
    vndatacarrier::RenderGeom1D line(1);
    line.allocate(1, 1);
    vndatacarrier::RenderDrawProj2D proj(2);
    proj.allocate(1, 2);
    // The calls are wrapped so that each one runs inside thrownBy, and a failure prints its
    // position in this list. Each uses the first index past the end or a negative value; a curve
    // has domains 0 and 1, so getDomain(2) is refused too.
    const std::vector<std::function<void()>> calls = {
        [&] { rdg.point(1); },
        [&] { rdg.curve(-1); },
        [&] { rdg.face(1); },
        [&] { rdg.curve(0).getDomain(2); },
        [&] { rdg.face(0).setTriangle(0, 0, 1, 2); },
        [&] { rdg.face(0).setVertex(2, 0, 0); },
        [&] { rdg.allocate(-1, 0, 0); },
        [&] { line.point(1); },
        [&] { line.curve(1); },
        [&] { proj.curveKind(1); },
        [&] { proj.pointKind(2); },
    };
    for (std::size_t i = 0; i < calls.size(); ++i)
        EXPECT_TRUE(thrownBy(calls[i]).is("TOLVEX_assertion_failure")) << i;
}

TEST(RenderDrawGeom1D, KeepsCurvesPointsAndEnds)
{
    vndatacarrier::RenderGeom1D line(2);
    EXPECT_EQ(line.getSDim(), 1);
    // Here the counts are curves, then points.
    line.allocate(1, 2);
    line.point(1) = 2.5f;
    line.curve(0).appendVertex(0.5f);
    line.curve(0).setBoundingBox({0.5, 0.5});
    EXPECT_EQ(line.point(1), 2.5f);
    EXPECT_EQ(line.curve(0).getVertexArray(), std::vector<float>{0.5f});
    EXPECT_EQ(line.curve(0).getBoundingBox().getMaxX(), 0.5f);

    vndatacarrier::RenderDrawProj2D proj;
    // Two curves and one point; kinds that are not assigned stay 0, as pointKind(0) shows below.
    proj.allocate(2, 1);
    proj.curveKind(1) = 3;
    proj.xCoords() = {1, 2};
    EXPECT_EQ(proj.getSDim(), 2);
    EXPECT_EQ(proj.curveKind(1), 3);
    EXPECT_EQ(proj.pointKind(0), 0);
    EXPECT_EQ(proj.duplicate()->getClassID(), "RenderDrawProj2D");
}

}  // namespace
