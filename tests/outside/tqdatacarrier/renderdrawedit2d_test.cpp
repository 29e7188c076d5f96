/*
 * Tests the editable 2D sketch carrier through its record and index checks, then the 3D wireframe
 * extraction and the 1D interval carrier. The sketch tests share one fixture, built by sketch(),
 * whose two vertices and two edges set the index limits used later. Reading is all or nothing: a
 * shortened record leaves the target carrier untouched.
 */
#include "tqdatacarrier/renderdraw1d.h"
#include "tqdatacarrier/renderdraw3d.h"
#include "tqdatacarrier/renderdrawedit2d.h"

#include "storedrecord.h"
#include "thrown.h"
#include "tqutil/serialstream.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using vndatacarrier::RenderDrawEdit2D;

// Builds a carrier with a straight edge and a curved one. A vertex is given as its modified flag,
// x and y; a control point as x, y and weight.
RenderDrawEdit2D sketch()
{
    RenderDrawEdit2D carrier(6);
    carrier.label = "sketch";
    carrier.setVertices({{false, 0, 0}, {true, 1, 0.5}});
    // Each edge has one control point more than its degree: two for degree 1 and three for degree
    // 2. The second edge also has both its modified and deleted flags set.
    carrier.setEdges({RenderDrawEdit2D::Edge(1, {{0, 0, 1}, {1, 0.5, 1}}),
                      RenderDrawEdit2D::Edge(2, {{0, 0, 1}, {0.5, 2, 0.25}, {1, 0.5, 1}}, true, true)});
    return carrier;
}

TEST(RenderDrawEdit2D, KeepsEdgesAndVerticesThroughItsRecord)
{
    const RenderDrawEdit2D original = sketch();
    std::vector<char> bytes = payloadOf(original);
    RenderDrawEdit2D copy;
    ISerialBinaryMemoryStream in(bytes);
    copy.deserialize(in);
    EXPECT_EQ(copy.getClassID(), "RenderDrawEdit2D");
    EXPECT_EQ(copy.id, 6);
    EXPECT_EQ(copy.label, "sketch");
    ASSERT_EQ(copy.getNumVtx(), 2);
    EXPECT_TRUE(copy.getVertex(1).modified);
    EXPECT_EQ(copy.getVertex(1).y, 0.5);
    ASSERT_EQ(copy.getNumEdg(), 2);
    const RenderDrawEdit2D::Edge& arc = copy.getEdge(1);
    EXPECT_EQ(arc.getDegree(), 2);
    ASSERT_EQ(arc.getNumCtrlPoints(), 3);
    EXPECT_EQ(arc.getCtrlYCoord(1), 2);
    EXPECT_EQ(arc.getCtrlWeight(1), 0.25);
    EXPECT_TRUE(arc.isModified() && arc.isDeleted());
    // Equal bytes on rewriting also cover the fields not checked one by one above.
    EXPECT_EQ(payloadOf(copy), bytes);

    // A record cut short leaves the carrier as it was.
    bytes.resize(bytes.size() - 4);
    RenderDrawEdit2D kept(3);
    ISerialBinaryMemoryStream cut(bytes);
    EXPECT_ANY_THROW(kept.deserialize(cut));
    EXPECT_EQ(kept.id, 3);
    EXPECT_EQ(kept.getNumEdg(), 0);
}

TEST(RenderDrawEdit2D, RefusesIndicesOutsideItsLists)
{
    const RenderDrawEdit2D carrier = sketch();
    // Both lists hold two entries, so -1 and 2 are the first indices outside.
    for (int i : {-1, 2}) {
        EXPECT_TRUE(thrownBy([&] { carrier.getEdge(i); }).is("TOLVEX_assertion_failure")) << i;
        EXPECT_TRUE(thrownBy([&] { carrier.getVertex(i); }).is("TOLVEX_assertion_failure")) << i;
    }
    // Edge 0 has control points 0 and 1 only.
    EXPECT_TRUE(thrownBy([&] { carrier.getEdge(0).getCtrlXCoord(2); }).is("TOLVEX_assertion_failure"));
}

TEST(RenderDrawGeom3D, WireframeKeepsPointsAndCurvesAndUnmeshedEntitiesAreListed)
{
    vndatacarrier::RenderDraw3D source(4, 9, "part");
    // The source gets three sheets and two curves. Only sheet 1 and curve 0 are marked valid
    // below, so sheets 0 and 2 and curve 1 count as unmeshed.
    source.allocate(1, 3, 2, 1);
    source.sheet(1).setValid(true);
    source.curve(0).setValid(true);
    source.curve(0).appendVertex(1, 2, 3);
    source.point(0) = {4, 5, 6};
    // The list starts with a leftover value to show that the getters replace its contents and do
    // not append.
    std::vector<int> list{7};
    source.getUnmeshedFaces(list);
    EXPECT_EQ(list, (std::vector<int>{0, 2}));
    source.getUnmeshedEdges(list);
    EXPECT_EQ(list, (std::vector<int>{1}));

    vndatacarrier::RenderDraw3D target(3, 1);
    // The target already holds entities, which the wireframe must replace: afterwards it has the
    // source's curves and points but no sheets or solids.
    target.allocate(2, 2, 0, 0);
    source.getWireframe(target);
    EXPECT_EQ(target.type, 4);
    EXPECT_EQ(target.label, "part");
    EXPECT_EQ(target.getNumSheets(), 0);
    EXPECT_EQ(target.getNumSolids(), 0);
    ASSERT_EQ(target.getNumCurves(), 2);
    EXPECT_EQ(target.curve(0).getVertexArray().size(), 1u);
    EXPECT_EQ(target.point(0).z, 6);
    EXPECT_EQ(source.getNumSheets(), 3);
}

TEST(RenderDraw1D, HoldsItsIntervalAndSnapCoordinates)
{
    vndatacarrier::RenderDraw1D carrier(10, 1);
    carrier.setBoundingBox({-1.0, 2.5});
    EXPECT_EQ(carrier.getBoundingBox().getMaxX(), 2.5f);
    std::vector<double> coords{0.5, 1.5};
    carrier.setSnapCoord(coords);
    EXPECT_EQ(carrier.getSnapCoord(), (std::vector<double>{0.5, 1.5}));
    carrier.allocate(0, 0);
    // Allocating resets the interval to an empty one, marked by a minimum greater than its
    // maximum.
    EXPECT_GT(carrier.getBoundingBox().getMinX(), carrier.getBoundingBox().getMaxX());
}

}  // namespace
