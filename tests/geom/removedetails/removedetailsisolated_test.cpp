#include "tqgeom/removedetailsoperation.h"

#include "collapsetesting.h"
#include "stepstesting.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

using stepstesting::DVec3;
using stepstesting::PartTables;
using stepstesting::StepRun;
using vngeom::RemoveDetailsIgnoreIsolEdg;
using vngeom::RemoveDetailsIgnoreIsolFac;
using vngeom::RemoveDetailsIgnoreIsolVtx;
using IsolatedSteps = removedetailstesting::RemoveDetailsTest;

// The square sheet [0, 4]^2 (edges 0 .. 3) with the diagonal 4 from vertex 0 to 2, held at both
// ends, and the edge 5 from vertex 1 to the free end 4 = (3, 1); with curved the face's surface
// is a cylinder.
PartTables isoSheet(bool curved = false)
{
    PartTables t = collapsetesting::sheetTables({{0, 0}, {4, 0}, {4, 4}, {0, 4}, {3, 1}},
                                                              {{{{0, 1, 2, 3}}, {{0, 2}, {1, 4}}}});
    if (curved) {
        PartTables::Face& face = t.faces[0];
        face.surface = std::make_shared<TolvexCylinder>(DVec3(2, 2, -100), DVec3(0, 1, 0), DVec3(0, 0, 1), 100, -0.1,
                                                        0.1, -10, 10, false);
        face.umin = -0.1;
        face.umax = 0.1;
        face.vmin = -10;
        face.vmax = 10;
    }
    return t;
}

TEST_F(IsolatedSteps, IgnoresEdgesInsideFacesThatWereNotIsolatedBefore)
{
    // The free edge goes whatever the face; the held one only inside a planar face.
    const struct {
        bool curved;
        std::set<int> initial;
        std::vector<int> ignored;
    } cases[] = {{false, {}, {5, 6}}, {true, {}, {6}}, {false, {5}, {5}}, {true, {5}, {}}};
    for (const auto& c : cases) {
        StepRun r(isoSheet(c.curved));
        r.process->initialIsolatedEdges = c.initial;
        EXPECT_EQ(r.run(RemoveDetailsIgnoreIsolEdg()), !c.ignored.empty()) << c.curved;
        if (c.ignored.empty())
            r.expectNoRecord();
        else
            r.expectRecord("IgnoreEdges", c.ignored);
    }
}

TEST_F(IsolatedSteps, IgnoresVerticesLeftWithoutEdges)
{
    // The free vertex 5 of the input stays; vertex 4 is left without an edge once edge 5 goes.
    PartTables t = isoSheet(true);
    t.vertices.push_back({DVec3(1, 3, 0)});
    t.vertices.back().face = 0;
    StepRun r(std::move(t));
    r.process->initialIsolatedVertices = {5};
    EXPECT_FALSE(r.run(RemoveDetailsIgnoreIsolVtx()));
    r.expectNoRecord();
    ASSERT_TRUE(r.run(RemoveDetailsIgnoreIsolEdg()));
    r.expectRecord("IgnoreEdges", {6});
    r.output = vnbase::Prop();
    EXPECT_TRUE(r.run(RemoveDetailsIgnoreIsolVtx()));
    r.expectRecord("IgnoreVertices", {5});
    EXPECT_EQ(r.process->initialIsolatedVertices, (std::set<int>{4}));
}

TEST_F(IsolatedSteps, NothingNewlyIsolated)
{
    // The cube has no isolated entity; the sheet's face, with one face-to-domain entry, was
    // isolated in the input.
    StepRun cube(tqtolvexgeom::blockTables(DVec3(0, 0, 0), DVec3(1, 1, 1)));
    StepRun sheet(collapsetesting::sheetTables({{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {{{{0, 1, 2, 3}}}}));
    sheet.process->initialIsolatedFaces = {0};
    for (StepRun* r : {&cube, &sheet}) {
        EXPECT_FALSE(r->run(RemoveDetailsIgnoreIsolEdg()));
        EXPECT_FALSE(r->run(RemoveDetailsIgnoreIsolVtx()));
        EXPECT_FALSE(r->run(RemoveDetailsIgnoreIsolFac()));
        r->expectNoRecord();
    }
    // Not isolated before, the face is ignored.
    sheet.process->initialIsolatedFaces.clear();
    EXPECT_TRUE(sheet.run(RemoveDetailsIgnoreIsolFac()));
    sheet.expectRecord("IgnoreFaces", {1});
    EXPECT_EQ(sheet.geom->getNumFac(), 0);
}

}  // namespace
