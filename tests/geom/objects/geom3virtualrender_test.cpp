#include "geom3virtualtesting.h"

#include "geom3virtualrendercache.h"
#include "renderingmesh3d.h"
#include "tqdatacarrier/rendergeom2d.h"
#include "tqdatacarrier/rendergeom3d.h"
#include "tqtolvexgeom/tessellation.h"

#include "thrown.h"

namespace {

using geom3virtualtesting::virtualOver;

std::shared_ptr<Tolvex3Part> renderedBlock()
{
    auto block = Tolvex3Part::fromTables(tqtolvexgeom::blockTables({0, 0, 0}, {1, 1, 1}));
    block->updateRenderingMeshCache(1, false, *tqtolvexgeom::tessellate(*block), {});
    return block;
}

TEST(Geom3VirtualRenderData, WithoutACacheThereIsNoRenderDataAndOtherCarriersAreRefused)
{
    const auto v = virtualOver(renderedBlock());
    vndatacarrier::RenderGeom3D carrier;
    EXPECT_FALSE(v->getRenderDrawGeomFromRenderingMeshCache(&carrier, 1, false));
    EXPECT_EQ(carrier.getNumPoints(), 0);
    vndatacarrier::RenderGeom2D flat;
    for (vndatacarrier::RenderDrawGeom* wrong : {static_cast<vndatacarrier::RenderDrawGeom*>(&flat),
                                                 static_cast<vndatacarrier::RenderDrawGeom*>(nullptr)}) {
        const vnbase::Exception e = thrownBy([&] { v->getRenderDrawGeomFromRenderingMeshCache(wrong, 1, false); });
        EXPECT_TRUE(e.is("Internal_geometry_error")) << e.toString();
        ASSERT_GT(e.getDepth(), 0);
        EXPECT_EQ(e.getDetail(0), "RenderDrawGeom3D object expected");
    }
    v->setVirtRenderCache(1, false, carrier);
    EXPECT_FALSE(v->getRenderCache());
}

TEST(Geom3VirtualRenderData, TheCachedMeshFillsTheCarrier)
{
    const auto block = renderedBlock();
    const auto v = virtualOver(block);
    v->setRenderCache(std::make_shared<vngeom::Geom3VirtualRenderCache>(*block));
    vndatacarrier::RenderGeom3D carrier;
    ASSERT_TRUE(v->getRenderDrawGeomFromRenderingMeshCache(&carrier, 1, false));
    EXPECT_EQ(carrier.getNumPoints(), 8);
    EXPECT_EQ(carrier.getNumCurves(), 12);
    EXPECT_EQ(carrier.getNumSheets(), 6);
    vndatacarrier::RenderGeom3D edgesOnly;
    EXPECT_FALSE(v->getRenderDrawGeomFromRenderingMeshCache(&edgesOnly, 1, true));
}

}  // namespace
