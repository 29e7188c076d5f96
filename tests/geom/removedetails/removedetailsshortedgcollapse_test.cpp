#include "tqgeom/removedetailsoperation.h"

#include "shortedgetesting.h"
#include "stepstesting.h"
#include "thrown.h"

#include <gtest/gtest.h>

#include <numbers>
#include <utility>
#include <vector>

namespace {

using shortedgetesting::PartTables;
using shortedgetesting::PlanarFace;
using stepstesting::DVec3;
using stepstesting::StepRun;
using vngeom::RemoveDetailsCollapseShortEdg;
using ShortEdgeCollapseStep = removedetailstesting::RemoveDetailsTest;

// The run at detail size d (scale 1) with the part's tessellation held, or the face measures
// of the sheets the stand-in does not triangulate.
StepRun secRun(PartTables tables, double d, const std::vector<std::pair<double, double>>& measures = {})
{
    StepRun r(std::move(tables));
    r.process->maxAbsSize = d;
    r.process->contAngleTol = 0.2;
    shortedgetesting::holdTriangulation(r, measures);
    return r;
}

std::vector<int> secFound(StepRun& r)
{
    std::vector<int> edges{-1};
    RemoveDetailsCollapseShortEdg::findEdgesToCollapse(*r.geom, *r.process, r.process->maxAbsSize,
                                                       std::numbers::pi / 3, edges);
    edges.erase(edges.begin());
    return edges;
}

// A 10 x 0.1 strip with 0.1 ends (edges 1 and 3), or with a notch in its bottom side.
PartTables secStrip(bool notch)
{
    if (!notch) return shortedgetesting::planarSheet({{0, 0}, {10, 0}, {10, 0.1}, {0, 0.1}}, {{{{0, 1, 2, 3}}}});
    return shortedgetesting::planarSheet({{0, 0}, {5, 0}, {5.05, 0.02}, {5.1, 0}, {10, 0}, {10, 0.1}, {0, 0.1}},
                                         {{{{0, 1, 2, 3, 4, 5, 6}}}});
}

// A 10 x 10 sheet (edges 0 .. 3) with square holes of sides 0.1 (edges 4 .. 7) and 0.2 (edges
// 8 .. 11), and inside it an isolated point or a 2-long slit.
PartTables secHoles(bool point, bool slit)
{
    PlanarFace face{{{0, 1, 2, 3}, {4, 5, 6, 7}, {8, 9, 10, 11}}};
    if (slit) face.inner = {{12, 13}};
    PartTables t = shortedgetesting::planarSheet({{0, 0},
                                                  {10, 0},
                                                  {10, 10},
                                                  {0, 10},
                                                  {2, 2},
                                                  {2.1, 2},
                                                  {2.1, 2.1},
                                                  {2, 2.1},
                                                  {6, 6},
                                                  {6.2, 6},
                                                  {6.2, 6.2},
                                                  {6, 6.2},
                                                  {3, 8},
                                                  {5, 8}},
                                                 {face});
    if (!slit) t.vertices.resize(12);
    if (point) t.vertices.push_back({shortedgetesting::DVec3(8, 2, 0), 0, 0});
    return t;
}

TEST_F(ShortEdgeCollapseStep, QueriesTheFinestTriangulation) { EXPECT_EQ(RemoveDetailsCollapseShortEdg().query(), 13); }

TEST_F(ShortEdgeCollapseStep, FindsTheEdgesThatCannotBeAbsorbed)
{
    // The plate's 0.1 edges at 2 and the strip's ends are the short ends of narrow rectangles;
    // a notch gives the strip more pieces, and its own edges continue smoothly. Of two holes
    // only the shorter collapses, neither beside an isolated point or slit. Short edges in a
    // smooth row (the strip's top side from (6, 0.1) to (4.8, 0.1)) continue each other, and
    // the 0.1 ends at 0.1 are not short.
    const struct {
        const char* name;
        PartTables tables;
        double d;
        std::vector<std::pair<double, double>> measures;
        std::vector<int> edges;
        bool found;
    } cases[] = {
        {"plate", stepstesting::plateTables(), 2, {}, {}, true},
        {"strip", secStrip(false), 2, {}, {}, true},
        {"notched strip", secStrip(true), 2, {{1, 20.2}}, {4, 6}, true},
        {"holes", secHoles(false, false), 1, {{99.95, 41.2}}, {4, 5, 6, 7}, true},
        {"holes with a point", secHoles(true, false), 1, {{99.95, 41.2}}, {}, true},
        {"holes with a slit", secHoles(false, true), 1, {{99.95, 41.2}}, {}, true},
        {"smooth row",
         shortedgetesting::planarSheet({{0, 0}, {10, 0}, {10, 0.1}, {6, 0.1}, {5.6, 0.1}, {5.2, 0.1}, {4.8, 0.1}, {0, 0.1}},
                                       {{{{0, 1, 2, 3, 4, 5, 6, 7}}}}),
         1, {{1, 20.2}}, {}, true},
        {"ends of the detail size", secStrip(false), 0.1, {}, {}, false},
    };
    for (const auto& c : cases) {
        StepRun r = secRun(c.tables, c.d, c.measures);
        EXPECT_EQ(secFound(r), c.edges) << c.name;
        EXPECT_EQ(r.process->anyDetailFound, c.found) << c.name;
    }
}

TEST_F(ShortEdgeCollapseStep, CollapsesWhatRemainsInOneRecord)
{
    StepRun r = secRun(secHoles(false, false), 1, {{99.95, 41.2}});
    ASSERT_TRUE(r.run(RemoveDetailsCollapseShortEdg()));
    // The smaller hole collapses into one vertex.
    r.expectRecord("CollapseEdges", {5, 6, 7, 8});
    EXPECT_EQ(r.process->nCollapsedEdg, 4);
    EXPECT_EQ(r.geom->getNumEdg(), 8);
    EXPECT_EQ(r.geom->getNumVtx(), 9);
    EXPECT_EQ(r.output.getVectorString("VirtOpProperties"), std::vector<std::string>{"ignoremerged"});

    StepRun none = secRun(secStrip(false), 2);
    EXPECT_FALSE(none.run(RemoveDetailsCollapseShortEdg()));
    none.expectNoRecord();
}

TEST_F(ShortEdgeCollapseStep, KeepsEveryDomainThatIsNoDetail)
{
    // At 1.6 every edge of the 8-box of unit faces is short, and so are those of the 0.5-cube,
    // a detail: the box keeps its edges, the cube collapses.
    const PartTables box = stepstesting::unitFacedBoxTables(DVec3(0, 0, 0), 8, 8, 8);
    const PartTables cube = tqtolvexgeom::blockTables(DVec3(20, 0, 0), DVec3(20.5, 0.5, 0.5));
    const stepstesting::CollapseCase cases[] = {
        {"box", box, {}, {386, 768, 384, 1}},
        {"cube", cube, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, {1, 0, 0, 0}},
        {"box and cube", stepstesting::joinedTables(box, cube),
         {769, 770, 771, 772, 773, 774, 775, 776, 777, 778, 779, 780}, {387, 768, 384, 1}},
    };
    for (const auto& c : cases) {
        StepRun r = secRun(c.tables, 1.6);
        stepstesting::expectCollapse(r, RemoveDetailsCollapseShortEdg(), "CollapseEdges", c);
    }
}

TEST_F(ShortEdgeCollapseStep, NeedsTheTriangulation)
{
    StepRun r(secStrip(false));
    r.process->maxAbsSize = 2;
    const vnbase::Exception e = thrownBy([&] { secFound(r); });
    geom3virtualtesting::expectFailure(e, "Internal_error_remove_details", "", "removedetailsoperation");
}

}  // namespace
