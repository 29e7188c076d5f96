#include "removedetailsoperation.h"

#include "collapsetesting.h"
#include "stepstesting.h"
#include "thrown.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

using stepstesting::DVec3;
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

TEST_F(SmallSliverStep, NeedsAnOption)
{
    StepRun r = ssRun(ssSheet(), 2, false, false);
    const vnbase::Exception e = thrownBy([&] { r.run(RemoveDetailsCollapseSmallSliverFac()); });
    EXPECT_TRUE(e.is("TOLVEX_assertion_failure"));
    EXPECT_EQ(e.getFile(0), "removedetailsoperation");
}

}  // namespace
