#include "tqgeom/removedetailsoperation.h"

#include "collapsetesting.h"
#include "stepstesting.h"
#include "thrown.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

using stepstesting::DVec3;
using stepstesting::PartTables;
using stepstesting::StepRun;
using vngeom::RemoveDetailsCollapseSmallSliverFac;
using SmallSliverStep = removedetailstesting::RemoveDetailsTest;

// A 10 x 0.1 sheet in the void (area 1, width 0.1), or the plate, held at the detail size s.
StepRun ssRun(stepstesting::PartTables tables, double s, bool small, bool sliver)
{
    StepRun r(std::move(tables));
    r.process->maxAbsSize = s;
    r.process->smallFaces = small;
    r.process->sliverFaces = sliver;
    r.withRender();
    return r;
}

stepstesting::PartTables ssSheet()
{
    return collapsetesting::sheetTables({{0, 0}, {10, 0}, {10, 0.1}, {0, 0.1}}, {{{{0, 1, 2, 3}}}});
}

TEST_F(SmallSliverStep, CollapsesTheCandidatesOfTheOptionsOn)
{
    // At 2 the sheet is small, at 0.5 a sliver.
    const struct {
        double s;
        bool small, sliver, collapsed;
    } cases[] = {{2, true, false, true}, {2, false, true, false}, {0.5, false, true, true}, {0.5, true, false, false}};
    for (const auto& c : cases) {
        StepRun r = ssRun(ssSheet(), c.s, c.small, c.sliver);
        EXPECT_EQ(r.run(RemoveDetailsCollapseSmallSliverFac()), c.collapsed) << c.s << c.small;
        EXPECT_EQ(r.process->anyDetailFound, c.collapsed);
        if (c.collapsed)
            r.expectRecord("CollapseFaces", {1});
        else
            r.expectNoRecord();
    }
}

TEST_F(SmallSliverStep, LeavesRimFacesThinWallCapsAndLargeFaces)
{
    // The plate's rim faces are small at 2: listed as thin-domain rim they are skipped as
    // found details; else each is a strip capping the plate's thin wall, left to the narrow
    // regions. The cube has no face below 0.1.
    StepRun rim = ssRun(stepstesting::plateTables(), 2, true, true);
    rim.process->thinDomainRimFaces = {2, 3, 4, 5};
    StepRun caps = ssRun(stepstesting::plateTables(), 2, true, true);
    StepRun cube = ssRun(tqtolvexgeom::blockTables(DVec3(0, 0, 0), DVec3(1, 1, 1)), 0.1, true, true);
    for (StepRun* r : {&rim, &caps, &cube}) {
        EXPECT_FALSE(r->run(RemoveDetailsCollapseSmallSliverFac()));
        r->expectNoRecord();
    }
    EXPECT_TRUE(rim.process->anyDetailFound);
    EXPECT_FALSE(caps.process->anyDetailFound);
    EXPECT_FALSE(cube.process->anyDetailFound);
    for (int f = 2; f < 6; ++f)
        EXPECT_TRUE(RemoveDetailsCollapseSmallSliverFac::continuesNarrowStrip(2, *caps.geom, f, {2, 3, 4, 5})) << f;
    // No cap when the wall's sides are described too, nor for a square face.
    EXPECT_FALSE(RemoveDetailsCollapseSmallSliverFac::continuesNarrowStrip(2, *caps.geom, 2, {0, 1, 2}));
    EXPECT_FALSE(RemoveDetailsCollapseSmallSliverFac::continuesNarrowStrip(0.1, *cube.geom, 2, {2}));
}

TEST_F(SmallSliverStep, KeepsEveryDomainThatIsNoDetail)
{
    // At 1.6 every unit face of the 8-box is small, and so are the cut corners of the 10-cube and
    // the faces of the 0.5-cube, a detail. The box keeps all its faces; the 0.5-cube and the cut
    // corners go (the sides of the cube cut at every corner have all their vertices on the
    // triangles, so that collapse is tried on a copy first).
    const PartTables box = stepstesting::unitFacedBoxTables(DVec3(0, 0, 0), 8, 8, 8);
    const PartTables oneCut = stepstesting::cutCornersCubeTables(10, 0.5, 1);
    const PartTables smallCube = tqtolvexgeom::blockTables(DVec3(20, 0, 0), DVec3(20.5, 0.5, 0.5));
    const stepstesting::CollapseCase cases[] = {
        {"box", box, {}, {386, 768, 384, 1}},
        {"one corner cut", oneCut, {7}, {8, 12, 6, 1}},
        {"all corners cut",
         stepstesting::cutCornersCubeTables(10, 0.5, 8),
         {7, 8, 9, 10, 11, 12, 13, 14},
         {8, 12, 6, 1}},
        // The small cube leaves its vertex to the step of isolated vertices.
        {"box, small cube and one corner cut",
         stepstesting::joinedTables(stepstesting::joinedTables(box, smallCube), oneCut),
         {385, 386, 387, 388, 389, 390, 397},
         {386 + 1 + 8, 768 + 12, 384 + 6, 2}},
    };
    for (const auto& c : cases) {
        StepRun r = ssRun(c.tables, 1.6, true, true);
        stepstesting::expectCollapse(r, RemoveDetailsCollapseSmallSliverFac(), "CollapseFaces", c);
    }
}

TEST_F(SmallSliverStep, NeedsAnOption)
{
    StepRun r = ssRun(ssSheet(), 2, false, false);
    const vnbase::Exception e = thrownBy([&] { r.run(RemoveDetailsCollapseSmallSliverFac()); });
    EXPECT_TRUE(e.is("TOLVEX_assertion_failure"));
    EXPECT_EQ(e.getFile(0), "removedetailsoperation");
}

}  // namespace
