#include "tqgeom/removedetailsoperation.h"

#include "../narrow/narrowfixtures.h"
#include "tqgeom/geom3virtual.h"
#include "tqgeom/narrowfaceregion.h"
#include "tqgeom/renderingmesh3d.h"
#include "stepstesting.h"
#include "tqdatacarrier/renderdrawgeom3d.h"
#include "thrown.h"
#include "tqgeom/virtualtopo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using stepstesting::DVec3;
using stepstesting::PartTables;
using stepstesting::StepRun;
using vngeom::RemoveDetailsCollapseFacRegions;
using vngeom::RemoveDetailsIgnoreEdgFacRegions;
using NarrowRegionSteps = removedetailstesting::RemoveDetailsTest;

StepRun nrCube()
{
    StepRun r(tqtolvexgeom::blockTables(DVec3(0, 0, 0), DVec3(1, 1, 1)));
    r.process->narrowFaceRegions = true;
    r.process->maxAbsSize = 1.5;
    return r;
}

void nrExpectAssertion(const vnbase::Exception& e)
{
    EXPECT_TRUE(e.is("TOLVEX_assertion_failure"));
    EXPECT_EQ(e.getFile(0), "removedetailsoperation");
}

TEST_F(NarrowRegionSteps, NeedTheOption)
{
    StepRun r = nrCube();
    r.process->narrowFaceRegions = false;
    r.withRender(0);
    nrExpectAssertion(thrownBy([&] { r.run(RemoveDetailsIgnoreEdgFacRegions()); }));
    nrExpectAssertion(thrownBy([&] { r.run(RemoveDetailsCollapseFacRegions()); }));
}

TEST_F(NarrowRegionSteps, NoFaceToSearchReadsNoTriangulation)
{
    // No triangulation is held: a selection of edges leaves no face; the faces of the composite
    // face kept for meshing touch mesh control.
    StepRun edges = nrCube();
    edges.select(1, {0});
    StepRun meshControl = nrCube();
    vnbase::Prop in, out;
    in.setVectorInt("compfac", {0, 2});
    in.setInt("keepformesh", 1);
    meshControl.geom->virtualize(in, out);
    meshControl.select(2, {0});
    for (StepRun* r : {&edges, &meshControl}) {
        EXPECT_FALSE(r->run(RemoveDetailsIgnoreEdgFacRegions()));
        r->expectNoRecord();
    }
    EXPECT_TRUE(RemoveDetailsIgnoreEdgFacRegions::findEdgesToIgnore(*meshControl.geom, *meshControl.process, {0}, 1)
                    .empty());
    EXPECT_FALSE(edges.run(RemoveDetailsCollapseFacRegions()));
    edges.expectNoRecord();
}

TEST_F(NarrowRegionSteps, SearchesTheSelectedFacesOnTheTriangulation)
{
    // The cube's faces hold no region narrower than the width: nothing to ignore.
    StepRun r = nrCube();
    r.withRender(0);
    EXPECT_FALSE(r.run(RemoveDetailsIgnoreEdgFacRegions()));
    r.expectNoRecord();
}

TEST_F(NarrowRegionSteps, CollapsesTheSelectedFacesAtTheStageWidth)
{
    // Without a render source the operation driver refuses the region collapse: the record tells
    // so, with every face and the width 0.3 x 1.5.
    StepRun r = nrCube();
    r.atStage(1);
    r.withRender(0);
    EXPECT_TRUE(r.run(RemoveDetailsCollapseFacRegions()));
    r.expectRecord("CollapseFaceRegions", {1, 2, 3, 4, 5, 6}, 1);
    EXPECT_EQ(r.output.getVectorString("VirtOpProperties"), std::vector<std::string>{"maxwidth"});
    EXPECT_EQ(r.output.getVectorString("VirtOpValues"), std::vector<std::string>{"0.45"});
}

TEST_F(NarrowRegionSteps, WithTheirPartAsRenderSourceTheRegionsAreSearched)
{
    // The cube holds no region narrower than 0.45: no record although every face was listed.
    // The strip [0, 10] x [4, 4.2] between two wide faces collapses: its face is recorded.
    struct Case {
        const char* what;
        PartTables tables;
        std::vector<int> recorded;
    };
    const Case cases[] = {
        {"cube", tqtolvexgeom::blockTables(DVec3(0, 0, 0), DVec3(1, 1, 1)), {}},
        {"strip", narrowtest::stackTables({0, 4, 4.2, 8}), {2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StepRun r(c.tables);
        r.process->narrowFaceRegions = true;
        r.process->maxAbsSize = 1.5;
        r.process->meshRender = r.real;
        r.atStage(1);
        r.withRender(0);
        const bool found = !c.recorded.empty();
        EXPECT_EQ(r.run(RemoveDetailsCollapseFacRegions()), found);
        if (found)
            r.expectRecord("CollapseFaceRegions", c.recorded);
        else
            r.expectNoRecord();
        EXPECT_EQ(r.process->anyDetailFound, found);
        EXPECT_EQ(r.process->nCollapsedFacRegions, found ? 1 : 0);
        EXPECT_EQ(r.geom->getNumFac(), found ? 2 : 6);
    }
}

TEST_F(NarrowRegionSteps, KeepsEveryDomainThatIsNoDetail)
{
    // At the width 3 every unit face of the 12 x 8 x 4 block, with or without a corner notch, is
    // a narrow region, and so is every face of the unit cube, a detail: the blocks keep all their
    // faces, the cube collapses, also beside the block.
    const PartTables block = stepstesting::unitFacedBoxTables(DVec3(0, 0, 0), 12, 8, 4);
    const PartTables notched = blocktesting::unitFacedBlockTables(12, 8, 4, {2, 2, 1});
    const PartTables cube = stepstesting::unitFacedBoxTables(DVec3(20, 0, 0), 1, 1, 1);
    const stepstesting::CollapseCase cases[] = {
        {"block", block, {}, {354, 704, 352, 1}},
        {"notched block", notched, {}, {354, 704, 352, 1}},
        {"cube", cube, {1, 2, 3, 4, 5, 6}, {1, 0, 0, 0}},
        {"notched block and cube", stepstesting::joinedTables(notched, cube), {353, 354, 355, 356, 357, 358},
         {355, 704, 352, 1}},
    };
    for (const auto& c : cases) {
        StepRun r(c.tables);
        r.process->narrowFaceRegions = true;
        r.process->maxAbsSize = 3;
        r.process->meshRender = r.real;
        r.withRender(0);
        stepstesting::expectCollapse(r, RemoveDetailsCollapseFacRegions(), "CollapseFaceRegions", c);
    }
}

// The faces whose regions the process's triangulation shows at the stage's width.
std::vector<int> nrFacesWithRegions(const StepRun& r)
{
    std::vector<int> all;
    for (int f = 0; f < r.geom->getNumFac(); ++f)
        all.push_back(f);
    const vndatacarrier::RenderDrawGeom3D& render = *r.process->renderingMesh->renderGeom;
    std::vector<int> faces;
    for (const auto& set : r.geom->determineNarrowFaceRegions(all, render, render.getAllVertices(),
                                                              r.process->getDetailScale() * r.process->maxAbsSize))
        if (!set->regions.empty()) faces.push_back(set->face);
    return faces;
}

TEST_F(NarrowRegionSteps, RegionsNamingNoEdgeIgnoreNothing)
{
    // The plate's rim faces are strips, but their long edges are sharp: no edge to ignore.
    StepRun r(stepstesting::plateTables());
    r.process->narrowFaceRegions = true;
    r.process->contAngleTol = 0.1;
    r.withRender(0);
    EXPECT_EQ(nrFacesWithRegions(r), (std::vector<int>{2, 3, 4, 5}));
    EXPECT_FALSE(r.run(RemoveDetailsIgnoreEdgFacRegions()));
    r.expectNoRecord();
}

// A sheet of plane faces in z = 0, edges numbered as first met: face 0 a block (edge 2 on top),
// faces 1 and 2 two strips widening from 0.05 at x = 0 to 0.4 at x = 10, stacked on edge 4;
// face 3 a third strip of that shape on edge 2; faces 4 and 5 blocks under strip 1 (on edge 6)
// and over strip 2.
StepRun nrWideningStrips()
{
    const std::vector<DVec3> points{{0, 0, 0},     {10, 0, 0},  {10, 1, 0},    {0, 1, 0},   {0, 1.05, 0},
                                    {10, 1.4, 0},  {10, 2.5, 0}, {0, 2.5, 0},   {0, 2.55, 0}, {10, 2.9, 0},
                                    {0, 2.6, 0},   {10, 3.3, 0}, {10, 4.5, 0}, {0, 4.5, 0}};
    StepRun r(geom3virtualtesting::planeFacesTables(
        points, {{0, 1, 2, 3}, {9, 8, 7, 6}, {8, 9, 11, 10}, {3, 2, 5, 4}, {4, 5, 6, 7}, {10, 11, 12, 13}}, false));
    r.process->narrowFaceRegions = true;
    r.process->contAngleTol = 0.1;
    r.process->maxAbsSize = 0.2;
    r.withRender(0);
    return r;
}

TEST_F(NarrowRegionSteps, IgnoresTheEdgesOfSeveralFacesOnceInAscendingOrder)
{
    // Each strip's region ends inside it with both sides running on almost parallel, and both
    // sides are flat seams: a strip gives up its smaller edge. Strips 1 and 2 both name edge 4.
    StepRun r = nrWideningStrips();
    EXPECT_EQ(nrFacesWithRegions(r), (std::vector<int>{1, 2, 3}));
    struct Case {
        std::vector<int> faces, edges;
    };
    for (const Case& c : {Case{{1}, {4}}, Case{{2}, {4}}, Case{{3}, {2}}, Case{{1, 2, 3}, {2, 4}}, Case{{3, 2, 1}, {2, 4}}})
        EXPECT_EQ(RemoveDetailsIgnoreEdgFacRegions::findEdgesToIgnore(*r.geom, *r.process, c.faces, 0.2), c.edges)
            << testing::PrintToString(c.faces);
    EXPECT_TRUE(r.run(RemoveDetailsIgnoreEdgFacRegions()));
    r.expectRecord("IgnoreEdges", {3, 5});
}

}  // namespace
