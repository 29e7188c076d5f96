#include "tqgeom/removedetailsoperation.h"

#include "stepstesting.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using stepstesting::DVec3;
using stepstesting::PartTables;
using stepstesting::StepRun;
using ContVtxStep = removedetailstesting::RemoveDetailsTest;
using vngeom::RemoveDetailsIgnoreContVtx;

// The unit cube with its bottom front edge split at vertex 8 = (0.5, 0, lift), straight for lift
// 0: edge 0 runs from vertex 0 to 8, edge 12 from 8 to vertex 1.
PartTables splitEdgeCubeTables(double lift = 0)
{
    PartTables t = tqtolvexgeom::blockTables(DVec3(0, 0, 0), DVec3(1, 1, 1));
    t.vertices.push_back({DVec3(0.5, 0, lift)});
    t.edges[0] = geom3virtualtesting::lineEdge(t, 0, 8);
    t.edges.push_back(geom3virtualtesting::lineEdge(t, 8, 1));
    t.faces[0].edges = {{0, -1}, {12, -1}, {1, -1}, {2, -1}, {3, -1}};
    t.faces[2].edges = {{0, 1}, {12, 1}, {9, 1}, {4, -1}, {8, -1}};
    return t;
}

TEST_F(ContVtxStep, IgnoresTheSplitVertexWhereTheStageAllowsItsKink)
{
    // A lift of 0.05 turns the edge by 2 atan(0.1) = 0.199 rad: within 0.5 times the stage's
    // scale only at the last stage.
    const struct {
        double lift;
        int stage;
        bool ignored;
    } cases[] = {{0, 0, true}, {0, 1, true}, {0, 2, true}, {0.05, 1, false}, {0.05, 2, true}};
    for (const auto& c : cases) {
        StepRun r(splitEdgeCubeTables(c.lift));
        r.process->contAngleTol = 0.5;
        r.atStage(c.stage);
        EXPECT_EQ(r.run(RemoveDetailsIgnoreContVtx()), c.ignored) << c.lift << " " << c.stage;
        EXPECT_EQ(r.process->anyDetailFound, c.ignored);
        EXPECT_EQ(r.geom->getNumVtx(), c.ignored ? 8 : 9);
        if (!c.ignored) {
            r.expectNoRecord();
            continue;
        }
        r.expectRecord("IgnoreVertices", {9});
        EXPECT_EQ(r.process->nIgnoredVtx, 1);
    }
}

TEST_F(ContVtxStep, KeepsCornersAndVerticesOfUnselectedEdges)
{
    // The cube's corners join three edges; at the split vertex edge 12 is left out of the
    // selection, so the vertex stays.
    StepRun cube(tqtolvexgeom::blockTables(DVec3(0, 0, 0), DVec3(1, 1, 1)));
    cube.process->contAngleTol = 3.0;
    StepRun unselected(splitEdgeCubeTables());
    unselected.process->contAngleTol = 0.1;
    std::vector<int> edges;
    for (int e = 0; e < 12; ++e) edges.push_back(e);
    unselected.select(1, edges);
    for (StepRun* r : {&cube, &unselected}) {
        EXPECT_FALSE(r->run(RemoveDetailsIgnoreContVtx()));
        r->expectNoRecord();
        EXPECT_FALSE(r->process->anyDetailFound);
    }
    EXPECT_EQ(unselected.geom->getNumVtx(), 9);
}

}  // namespace
