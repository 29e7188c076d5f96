#include "tqdatacarrier/adjacent.h"
#include "tqdatacarrier/renderdraw3d.h"
#include "tqdatacarrier/rendergeom3d.h"

#include "thrown.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace {

using vndatacarrier::Adjacent;
using vndatacarrier::BoundingBox3D;
using vndatacarrier::RenderGeom3D;

Adjacent::Lists listsOf(const std::vector<std::vector<std::pair<int, int>>>& rows)
{
    Adjacent::Lists lists(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i)
        for (const auto& entry : rows[i]) lists[i].push_back(entry);
    return lists;
}

void expectEmptyBox(const BoundingBox3D& box)
{
    for (float lo : {box.getMinX(), box.getMinY(), box.getMinZ()}) EXPECT_EQ(lo, 3.4028235e38f);
    for (float hi : {box.getMaxX(), box.getMaxY(), box.getMaxZ()}) EXPECT_EQ(hi, -3.4028235e38f);
}

TEST(RenderDrawGeom3D, AllocateSizesTheEntitiesAndClearsEverythingElse)
{
    RenderGeom3D rdg;
    rdg.allocate(1, 2, 3, 4);
    rdg.setBoundingBox({0, 1, 0, 1, 0, 1});
    rdg.pointVertexIds().assign(4, 0);
    rdg.setSheetToCurveAdjacent(listsOf({{{0, 1}}, {{1, -1}, {2, 1}}}));
    rdg.curve(0).appendVertex(1, 2, 3);
    EXPECT_EQ(rdg.getSheetToCurveAdjacent().getNumberOfEntities(), 2);

    rdg.allocate(2, 1, 0, 3);
    EXPECT_EQ(rdg.getNumSolids(), 2);
    EXPECT_EQ(rdg.getNumSheets(), 1);
    EXPECT_EQ(rdg.getNumCurves(), 0);
    EXPECT_EQ(rdg.getNumPoints(), 3);
    expectEmptyBox(rdg.getBoundingBox());
    expectEmptyBox(rdg.getSolidBoundingBox(1));
    expectEmptyBox(BoundingBox3D());
    EXPECT_TRUE(rdg.pointVertexIds().empty());
    EXPECT_EQ(rdg.getSheetToCurveAdjacent().getNumberOfEntities(), 0);
    EXPECT_FALSE(rdg.sheet(0).isValid());
    EXPECT_EQ(rdg.sheet(0).getSolid(0), -1);
    EXPECT_EQ(rdg.sheet(0).getSolid(1), -1);
    EXPECT_TRUE(rdg.getAllVertices().empty());
}

TEST(RenderDrawGeom3D, RefusesIndicesOutsideAndNegativeCounts)
{
    RenderGeom3D rdg;
    rdg.allocate(1, 1, 1, 1);
    const std::vector<std::function<void()>> refused{
        [&] { rdg.point(1); },        [&] { rdg.curve(-1); },     [&] { rdg.sheet(1); },
        [&] { rdg.getSolidBoundingBox(1); }, [&] { rdg.allocate(-1, 0, 0, 0); },
        [&] { rdg.sheet(0).allocate(2, -1); }, [&] { rdg.sheet(0).setVertex(0, 0, 0, 0, 0, 0, 1); },
        [&] { rdg.sheet(0).getSolid(2); },
    };
    for (std::size_t i = 0; i < refused.size(); ++i)
        EXPECT_TRUE(thrownBy(refused[i]).is("TOLVEX_assertion_failure")) << "case " << i;
}

TEST(RenderDrawGeom3D, AdjacentTablesKeepEntitiesAndSignsPerEntity)
{
    RenderGeom3D rdg;
    rdg.allocate(0, 0, 2, 3);
    rdg.setCurveToPointAdjacent(listsOf({{{0, 1}, {1, -1}}, {{2, 2}}}));
    const Adjacent& table = rdg.getCurveToPointAdjacent();
    ASSERT_EQ(table.getNumberOfEntities(), 2);
    ASSERT_EQ(table.getNumberOfAdjacents(0), 2);
    EXPECT_EQ(table.getAdjacents(0)[1], 1);
    EXPECT_EQ(table.getSigns(0)[1], -1);
    ASSERT_EQ(table.getNumberOfAdjacents(1), 1);
    EXPECT_EQ(table.getAdjacents(1)[0], 2);
    EXPECT_EQ(table.getSigns(1)[0], 2);
    EXPECT_EQ(table.getNumberOfAdjacents(2), 0) << "outside the table";
    EXPECT_EQ(table.getAdjacents(-1), nullptr);
    EXPECT_EQ(rdg.getPointToCurveAdjacent().getNumberOfEntities(), 0) << "the reverse table is separate";
}

TEST(RenderDrawGeom3D, SheetsKeepTrianglesWithinTheirVertices)
{
    RenderGeom3D rdg;
    rdg.allocate(0, 1, 0, 0);
    vndatacarrier::Sheet3D& sheet = rdg.sheet(0);
    sheet.allocate(3, 1);
    sheet.setVertex(2, 1, 2, 3, 0, 0, 1);
    sheet.setTriangle(0, 2, 0, 1);
    sheet.setSolids(4, -1);
    sheet.setComplete(true);
    EXPECT_EQ(sheet.getNumVertices(), 3);
    EXPECT_EQ(sheet.getNumTriangles(), 1);
    EXPECT_EQ(sheet.getTriangleArray(), (std::vector<int>{2, 0, 1}));
    EXPECT_EQ(sheet.getVertexArray()[2].z, 3);
    EXPECT_EQ(sheet.getVertexArray()[2].nz, 1);
    EXPECT_EQ(sheet.getSolid(0), 4);
    EXPECT_TRUE(sheet.isComplete());
    EXPECT_TRUE(thrownBy([&] { sheet.setTriangle(0, 0, 1, 3); }).is("TOLVEX_assertion_failure"));
    EXPECT_TRUE(thrownBy([&] { sheet.setTriangle(1, 0, 1, 2); }).is("TOLVEX_assertion_failure"));
    // Triangles without vertices, or sizes below zero, leave the sheet as it was.
    const auto bounds = sheet.getTriangleRunBounds();
    for (const std::pair<int, int>& sizes : {std::pair{0, 1}, std::pair{0, 1 << 20}, std::pair{-1, 0}, std::pair{3, -1}}) {
        EXPECT_TRUE(thrownBy([&] { sheet.allocate(sizes.first, sizes.second); }).is("TOLVEX_assertion_failure"))
            << sizes.first << " " << sizes.second;
        EXPECT_EQ(sheet.getTriangleArray(), (std::vector<int>{2, 0, 1}));
        EXPECT_EQ(sheet.getNumVertices(), 3);
        EXPECT_EQ(sheet.getTriangleRunBounds(), bounds);
    }
    sheet.allocate(0, 0);
    EXPECT_EQ(sheet.getNumTriangles(), 0);
}

TEST(RenderDrawGeom3D, AllVerticesFollowTheNumberingWithPointsFirst)
{
    RenderGeom3D rdg;
    rdg.allocate(0, 1, 1, 2);
    rdg.point(0) = {0.1, 0, 0};
    rdg.point(1) = {1, 0, 0};
    rdg.curve(0).appendVertex(0.1f, 0, 0);
    rdg.curve(0).appendVertex(0.5f, 0, 0);
    rdg.curve(0).appendVertex(1, 0, 0);
    rdg.sheet(0).allocate(2, 0);
    rdg.sheet(0).setVertex(0, 0.5f, 0, 0, 0, 0, 1);
    rdg.sheet(0).setVertex(1, 0.5f, 1, 0, 0, 0, 1);
    rdg.pointVertexIds() = {0, 1};
    rdg.curveVertexIds() = {{0, 2, 1}};
    rdg.sheetVertexIds() = {{2, 4}};
    const std::vector<vnvec::DVec3> all = rdg.getAllVertices();
    ASSERT_EQ(all.size(), 5u) << "the largest number plus one";
    EXPECT_EQ(all[0].x(), 0.1) << "the point's double coordinates";
    EXPECT_EQ(all[2].x(), 0.5f);
    EXPECT_EQ(all[3].x(), 0) << "a number no entity carries";
    EXPECT_EQ(all[4].y(), 1);
}

TEST(RenderDrawGeom3D, DuplicateCopiesTheEntities)
{
    vndatacarrier::RenderDraw3D rdg(3, 7);
    rdg.allocate(1, 0, 1, 1);
    rdg.curve(0).appendVertex(1, 2, 3);
    rdg.curve(0).setValid(true);
    rdg.setSolidBoundingBox(0, {0, 1, 2, 3, 4, 5});
    rdg.setCurveToPointAdjacent(listsOf({{{0, 2}}}));
    const auto copy = std::dynamic_pointer_cast<vndatacarrier::RenderDrawGeom3D>(rdg.duplicate());
    ASSERT_TRUE(copy);
    EXPECT_TRUE(copy->curve(0).isValid());
    EXPECT_EQ(copy->curve(0).getVertexArray()[0].y, 2);
    EXPECT_EQ(copy->getSolidBoundingBox(0).getMaxZ(), 5);
    EXPECT_EQ(copy->getCurveToPointAdjacent().getSigns(0)[0], 2);
}

}  // namespace
