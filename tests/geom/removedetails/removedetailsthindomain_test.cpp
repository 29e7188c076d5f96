#include "removedetailsoperation.h"

#include "stepstesting.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

namespace {

using stepstesting::DVec3;
using stepstesting::StepRun;
using vngeom::RemoveDetailsCollapseFacThinDom;
using vngeom::RemoveDetailsIgnoreFacThinDom;
using ThinDomainSteps = removedetailstesting::RemoveDetailsTest;

using FaceLists = std::vector<std::vector<int>>;

bool tdFind(StepRun& r, int domain, double s, FaceLists& rims, FaceLists& sides)
{
    r.withRender();
    return RemoveDetailsCollapseFacThinDom::findThinDomain(*r.geom, domain, *r.process->renderingMesh, rims, sides, s);
}

TEST_F(ThinDomainSteps, FindsThePlateAtSizesAboveItsThickness)
{
    for (double s : {0.2, 2.0}) {
        StepRun r(stepstesting::plateTables());
        FaceLists rims, sides;
        ASSERT_TRUE(tdFind(r, 0, s, rims, sides)) << s;
        // The short rim faces (area 0.4) first, the equal large sides by group index.
        EXPECT_EQ(rims, (FaceLists{{3}, {5}, {2}, {4}})) << s;
        EXPECT_EQ(sides, (FaceLists{{1}, {0}})) << s;
    }
}

TEST_F(ThinDomainSteps, RefusesDomainsThatAreNoPlate)
{
    // At 0.05 the rim faces are large and regroup with the sides into one; the cube's faces
    // always regroup so.
    const struct {
        stepstesting::PartTables tables;
        double s;
    } cases[] = {{stepstesting::plateTables(), 0.05},
                 {tqtolvexgeom::blockTables(DVec3(0, 0, 0), DVec3(1, 1, 1)), 0.5},
                 {tqtolvexgeom::blockTables(DVec3(0, 0, 0), DVec3(1, 1, 1)), 2.0}};
    for (const auto& c : cases) {
        StepRun r(c.tables);
        FaceLists rims, sides;
        EXPECT_FALSE(tdFind(r, 0, c.s, rims, sides)) << c.s;
    }
}

TEST_F(ThinDomainSteps, PlateInTheVoidIsThinButStays)
{
    StepRun r(stepstesting::plateTables());
    r.process->maxAbsSize = 2.0;
    r.withRender();
    r.process->thinDomainSideFaces = {7};
    EXPECT_FALSE(r.run(RemoveDetailsCollapseFacThinDom()));
    r.expectNoRecord();
    EXPECT_EQ(r.process->thinDomainRimFaces, (std::set<int>{2, 3, 4, 5}));
    EXPECT_TRUE(r.process->thinDomainSideFaces.empty());
    EXPECT_TRUE(r.process->anyDetailFound);
    EXPECT_FALSE(r.run(RemoveDetailsIgnoreFacThinDom()));
    r.expectNoRecord();
}

TEST_F(ThinDomainSteps, IgnoresAnInnerSideAndCollapsesTheRim)
{
    // Beside the outside only the inner side may go; between two blocks both may, and the side
    // with the lower smallest face number stays.
    const struct {
        stepstesting::PartTables tables;
        int domain;
        FaceLists sides;
        bool firstAllowed, secondAllowed;
        std::vector<int> rim;
        std::set<int> ignored;
    } cases[] = {{stepstesting::coveredPlateTables(), 0, {{1}, {0}}, true, false, {3, 4, 5, 6}, {1}},
                 {stepstesting::sandwichedPlateTables(), 1, {{6}, {1}}, true, true, {8, 9, 10, 11}, {6}}};
    for (const auto& c : cases) {
        StepRun r(c.tables);
        r.process->maxAbsSize = 2.0;
        r.select(3, {c.domain});
        FaceLists rims, sides;
        ASSERT_TRUE(tdFind(r, c.domain, 2.0, rims, sides)) << c.domain;
        EXPECT_EQ(sides, c.sides);
        bool first = false, second = false;
        EXPECT_TRUE(RemoveDetailsCollapseFacThinDom::checkThinDomainCollapse(
            *r.geom, r.geom->virtualTopoConstRef(), c.domain, rims, sides, first, second));
        EXPECT_EQ(first, c.firstAllowed);
        EXPECT_EQ(second, c.secondAllowed);
        EXPECT_TRUE(r.run(RemoveDetailsCollapseFacThinDom()));
        r.expectRecord("CollapseFaces", c.rim);
        EXPECT_EQ(r.process->thinDomainSideFaces, c.ignored);
        EXPECT_TRUE(r.process->anyDetailFound);
        // The side keeps its number through the rim's collapse.
        EXPECT_TRUE(r.run(RemoveDetailsIgnoreFacThinDom()));
        r.expectRecord("IgnoreFaces", {*c.ignored.begin() + 1});
        EXPECT_TRUE(r.process->thinDomainSideFaces.empty());
    }
}

TEST_F(ThinDomainSteps, IsolatedVertexInsideKeepsTheDomain)
{
    stepstesting::PartTables t = stepstesting::coveredPlateTables();
    t.vertices.push_back({DVec3(5, 2, 0.05)});
    t.vertices.back().region = 1;
    StepRun r(std::move(t));
    r.process->maxAbsSize = 2.0;
    r.withRender();
    EXPECT_FALSE(r.run(RemoveDetailsCollapseFacThinDom()));
    r.expectNoRecord();
    EXPECT_EQ(r.process->thinDomainRimFaces, (std::set<int>{2, 3, 4, 5}));
    EXPECT_TRUE(r.process->thinDomainSideFaces.empty());
    EXPECT_TRUE(r.process->anyDetailFound);
}

TEST_F(ThinDomainSteps, UnselectedDomainOnlyListsItsRim)
{
    StepRun r(stepstesting::coveredPlateTables());
    r.process->maxAbsSize = 2.0;
    r.withRender();
    r.select(3, {1});
    EXPECT_FALSE(r.run(RemoveDetailsCollapseFacThinDom()));
    r.expectNoRecord();
    EXPECT_EQ(r.process->thinDomainRimFaces, (std::set<int>{2, 3, 4, 5}));
    EXPECT_TRUE(r.process->thinDomainSideFaces.empty());
    EXPECT_FALSE(r.process->anyDetailFound);
}

}  // namespace
