#include "tqgeom/removedetailsoperation.h"

#include "stepstesting.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>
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

// A 0.1 thick plate 4 wide, bent up by 10 degrees about the line x = 5 and cut off at its far
// end: faces bottom 0 and 1, top 2 and 3, front (y = 0) 4 and 5, back 6 and 7, the ends 8 and 9.
stepstesting::PartTables tdBentPlateTables()
{
    const double h = 5 * std::tan(10 * std::numbers::pi / 180);
    // In x and z: the bottom corners, then the top ones.
    const std::pair<double, double> profile[] = {{0, 0}, {5, 0}, {10, h}, {0, 0.1}, {5, 0.1}, {9.9, h + 0.1}};
    stepstesting::PartTables t;
    t.sdim = 3;
    for (double y : {0.0, 4.0})
        for (const auto& [x, z] : profile) t.vertices.push_back({DVec3(x, y, z)});
    const auto back = [](int k) { return k + 6; };
    std::vector<std::pair<int, int>> ends;
    for (int j : {0, 6})
        for (const auto& [a, b] : {std::pair{0, 1}, {1, 2}, {3, 4}, {4, 5}, {0, 3}, {1, 4}, {2, 5}})
            ends.emplace_back(a + j, b + j);
    for (int k = 0; k < 6; ++k) ends.emplace_back(k, back(k));
    for (const auto& [a, b] : ends) t.edges.push_back(geom3virtualtesting::lineEdge(t, a, b));
    // Each face from its corners counter-clockwise about the outward normal; the plane spans
    // twice the first and last sides from the first corner.
    const auto quad = [&t, &ends](std::array<int, 4> corners) {
        std::vector<std::pair<int, int>> edges;
        for (std::size_t i = 0; i < 4; ++i) {
            const int a = corners[i], b = corners[(i + 1) % 4];
            for (std::size_t e = 0; e < ends.size(); ++e)
                if (ends[e] == std::pair{a, b} || ends[e] == std::pair{b, a})
                    edges.emplace_back(static_cast<int>(e), ends[e].first == a ? 1 : -1);
        }
        const auto at = [&t](int v) { return t.vertices[static_cast<std::size_t>(v)].coord; };
        const DVec3 o = at(corners[0]);
        t.faces.push_back(
            geom3virtualtesting::planeFace(o, 2 * (at(corners[1]) - o), 2 * (at(corners[3]) - o), edges));
    };
    quad({0, back(0), back(1), 1});
    quad({1, back(1), back(2), 2});
    quad({3, 4, back(4), back(3)});
    quad({4, 5, back(5), back(4)});
    quad({0, 1, 4, 3});
    quad({1, 2, 5, 4});
    quad({back(0), back(3), back(4), back(1)});
    quad({back(1), back(4), back(5), back(2)});
    quad({0, 3, back(3), back(0)});
    quad({2, back(2), back(5), 5});
    t.numDomains = 1;
    return t;
}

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

TEST_F(ThinDomainSteps, DetailDomainsAreThinnerThanTheSize)
{
    // Volume over the mean area of the two largest face groups: the unit cube 1, the plate 0.1,
    // the bent plate about 0.2 (its largest groups are halves of its sides), the 8-box of unit
    // faces 8; in the sandwich the plate (domain 1) is thin, the blocks are not.
    const struct {
        const char* name;
        stepstesting::PartTables tables;
        int domain;
        double s;
        bool detail;
    } cases[] = {
        {"cube above", tqtolvexgeom::blockTables(DVec3(0, 0, 0), DVec3(1, 1, 1)), 0, 1.1, true},
        {"cube below", tqtolvexgeom::blockTables(DVec3(0, 0, 0), DVec3(1, 1, 1)), 0, 0.9, false},
        {"plate above", stepstesting::plateTables(), 0, 0.11, true},
        {"plate below", stepstesting::plateTables(), 0, 0.09, false},
        {"bent plate", tdBentPlateTables(), 0, 0.25, true},
        {"box of unit faces", stepstesting::unitFacedBoxTables(DVec3(0, 0, 0), 8, 8, 8), 0, 1.6, false},
        {"sandwiched plate", stepstesting::sandwichedPlateTables(), 1, 0.5, true},
        {"sandwiching block", stepstesting::sandwichedPlateTables(), 0, 0.5, false},
    };
    for (const auto& c : cases) {
        StepRun r(c.tables);
        r.withRender();
        EXPECT_EQ(RemoveDetailsCollapseFacThinDom::isDetailDomain(*r.geom, c.domain, *r.process->renderingMesh, c.s),
                  c.detail)
            << c.name;
    }
}

TEST_F(ThinDomainSteps, RegroupsTheSplitSidesOfABentPlate)
{
    // The four side faces are large groups at the first angle; at the wide one the bottoms and
    // the tops make the two sides, the larger bottoms first.
    StepRun r(tdBentPlateTables());
    FaceLists rims, sides;
    ASSERT_TRUE(tdFind(r, 0, 2.0, rims, sides));
    EXPECT_EQ(sides, (FaceLists{{0, 1}, {2, 3}}));
    EXPECT_EQ(rims, (FaceLists{{8}, {9}, {4, 5}, {6, 7}}));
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
