/*
 * Checks the two ways to render data for a virtual geometry: filling a carrier from a cached
 * rendering mesh, and having a kernel part tessellate the geometry it is handed. The first needs a
 * render cache attached to the virtual geometry itself and a mesh stored under the same settings
 * as the request. The second must number points, curves and sheets by the virtual entities, so
 * joined faces come out as one sheet.
 */
#include "geom3virtualtesting.h"

#include "../base/standinkernel.h"
#include "tqgeom/geom3virtualrendercache.h"
#include "tqgeom/renderingmesh3d.h"
#include "tqdatacarrier/rendergeom2d.h"
#include "tqdatacarrier/rendergeom3d.h"
#include "tqutil/prop.h"
#include "tqtolvexgeom/tessellation.h"

#include "thrown.h"

namespace {

using geom3virtualtesting::virtualOver;

// A unit block that already carries its tessellation, stored under the settings 1 and false.
// Requests have to use the same pair to find it.
std::shared_ptr<Tolvex3Part> renderedBlock()
{
    auto block = Tolvex3Part::fromTables(tqtolvexgeom::blockTables({0, 0, 0}, {1, 1, 1}));
    block->updateRenderingMeshCache(1, false, *tqtolvexgeom::tessellate(*block), {});
    return block;
}

TEST(Geom3VirtualRenderData, WithoutACacheThereIsNoRenderDataAndOtherCarriersAreRefused)
{
    // The real block has a mesh, but the virtual geometry has no render cache of its own, so the
    // answer is false and the carrier stays empty.
    const auto v = virtualOver(renderedBlock());
    vndatacarrier::RenderGeom3D carrier;
    EXPECT_FALSE(v->getRenderDrawGeomFromRenderingMeshCache(&carrier, 1, false));
    EXPECT_EQ(carrier.getNumPoints(), 0);
    vndatacarrier::RenderGeom2D flat;
    // A carrier of the wrong dimension or a null one is an error even without a cache, where a
    // proper carrier just gets false.
    for (vndatacarrier::RenderDrawGeom* wrong : {static_cast<vndatacarrier::RenderDrawGeom*>(&flat),
                                                 static_cast<vndatacarrier::RenderDrawGeom*>(nullptr)}) {
        const vnbase::Exception e = thrownBy([&] { v->getRenderDrawGeomFromRenderingMeshCache(wrong, 1, false); });
        EXPECT_TRUE(e.is("Internal_geometry_error")) << e.toString();
        ASSERT_GT(e.getDepth(), 0);
        EXPECT_EQ(e.getDetail(0), "RenderDrawGeom3D object expected");
    }
    // Storing render data without a cache is accepted and does not create one.
    v->setVirtRenderCache(1, false, carrier);
    EXPECT_FALSE(v->getRenderCache());
}

TEST(Geom3VirtualRenderData, TheCachedMeshFillsTheCarrier)
{
    const auto block = renderedBlock();
    const auto v = virtualOver(block);
    // Built from the same block the virtual geometry stands on, so its 8 points, 12 curves and 6
    // sheets match the virtual entities one to one.
    v->setRenderCache(std::make_shared<vngeom::Geom3VirtualRenderCache>(*block));
    vndatacarrier::RenderGeom3D carrier;
    ASSERT_TRUE(v->getRenderDrawGeomFromRenderingMeshCache(&carrier, 1, false));
    EXPECT_EQ(carrier.getNumPoints(), 8);
    EXPECT_EQ(carrier.getNumCurves(), 12);
    EXPECT_EQ(carrier.getNumSheets(), 6);
    // No mesh was stored under true, and the one stored under false is not used in its place.
    vndatacarrier::RenderGeom3D edgesOnly;
    EXPECT_FALSE(v->getRenderDrawGeomFromRenderingMeshCache(&edgesOnly, 1, true));
}

// The driver's option keys are registered by initializeGeom, which this fixture runs.
using Geom3VirtualRenderSource = StandInKernelTest;

TEST_F(Geom3VirtualRenderSource, AKernelPartRendersTheGeometryItIsGiven)
{
    // The source is another part: what it renders is its argument.
    const std::shared_ptr<GeomMesh> source = Tolvex3Part::fromTables(tqtolvexgeom::blockTables({5, 5, 5}, {7, 7, 7}));
    // Lies apart from the source block, which spans 5 to 7, so equal vertices prove that the
    // argument was rendered and not the source.
    const auto block = Tolvex3Part::fromTables(tqtolvexgeom::blockTables({0, 0, 0}, {1, 1, 1}));
    const auto real = vngeom::renderdrawgeom3d_cast(source->generateRenderDraw(block, 0));
    EXPECT_EQ(real->getAllVertices(), tqtolvexgeom::tessellate(*block)->getAllVertices());
    EXPECT_EQ(real->getNumSheets(), 6);

    // Over a virtual geometry the virtual render update numbers the carrier like it: ignoring
    // an edge joins its two faces into one sheet of their four triangles.
    const auto v = virtualOver(block);
    vnbase::Prop op, out;
    // Ignoring one edge takes 12 curves to 11 and joins two faces, 6 sheets to 5; all 8 corners
    // remain.
    op.setVectorInt("ignoedg", {0});
    v->virtualize(op, out);
    const auto rendered = vngeom::renderdrawgeom3d_cast(source->generateRenderDraw(v, 0));
    ASSERT_EQ(rendered->getNumSheets(), 5);
    EXPECT_EQ(rendered->getNumCurves(), 11);
    EXPECT_EQ(rendered->getNumPoints(), 8);
    std::vector<int> triangles;
    for (int f = 0; f < 5; ++f) {
        EXPECT_TRUE(rendered->sheet(f).isValid()) << f;
        triangles.push_back(rendered->sheet(f).getNumTriangles());
    }
    // Sorted because the position of the joined face does not matter. Four plain faces with 2
    // triangles and one with 4 make 12, as many as on the six faces before.
    std::sort(triangles.begin(), triangles.end());
    EXPECT_EQ(triangles, (std::vector<int>{2, 2, 2, 2, 4}));

    // Neither an empty pointer nor a virtual geometry without a real part has anything to render;
    // both must throw and not return an empty carrier.
    for (const std::shared_ptr<GeomMesh>& other :
         {std::shared_ptr<GeomMesh>(), std::shared_ptr<GeomMesh>(std::make_shared<Geom3Virtual>())})
        EXPECT_TRUE(thrownBy([&] { source->generateRenderDraw(other, 0); })
                        .is("Unsupported_operation_on_this_type_of_object"));
}

}  // namespace
