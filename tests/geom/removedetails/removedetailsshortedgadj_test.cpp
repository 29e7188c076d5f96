#include "tqgeom/removedetailsoperation.h"

#include "shortedgetesting.h"
#include "stepstesting.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace {

using shortedgetesting::PartTables;
using shortedgetesting::PlanarFace;
using stepstesting::StepRun;
using vngeom::RemoveDetailsIgnoreEdgAdjShortEdg;
using ShortEdgeNeighbourStep = removedetailstesting::RemoveDetailsTest;

// The points of the sheets over [0, 10] x [-5, 5] around the short edge from S to E on the
// line y = 0 (E at x = ex): A and R the line's ends, the bottom row (BL, BS, BE, BR) and the top
// row (TL, TS, TE, TR) at their x, a point 0.8 below S, one 0.2 below A, one inside the
// bottom half below S and one halfway down from S.
enum SanPoint { A, S, E, R, BL, BS, BE, BR, TL, TS, TE, TR, SBelow, ABelow, Inside, SMiddle };

std::vector<std::pair<double, double>> sanPoints(double ex)
{
    return {{0, 0},  {4, 0}, {ex, 0}, {10, 0},  {0, -5},   {4, -5},  {ex, -5},   {10, -5},
            {0, 5}, {4, 5},  {ex, 5}, {10, 5}, {4, -0.8}, {0, -0.2}, {4, -2}, {4, -2.5}};
}

struct SanCase {
    const char* name;
    std::vector<PlanarFace> faces;
    // The ignored edges by their points.
    std::vector<std::pair<int, int>> ignored;
    double ex = 4.5;
};

TEST_F(ShortEdgeNeighbourStep, QueriesNoTriangulation) { EXPECT_EQ(RemoveDetailsIgnoreEdgAdjShortEdg().query(), -1); }

TEST_F(ShortEdgeNeighbourStep, IgnoresTheCheaperEndsEdges)
{
    // The short edge S E (0.5 at size 1) continues A S at S and E R at E where those exist; the
    // other edges at its ends are flat edges between planar faces (cost 1), a free edge inside a
    // face (cost 0), or make the end invalid. Only an end with a continuation is chosen, the
    // start on equal sums. The other short edges of the sheets are not selected.
    const std::vector<SanCase> cases = {
        {"start",
         {{{{A, S, E, TE, TL}}}, {{{E, BE, BR, TR, TE}}}, {{{A, BL, BS, S}}}, {{{S, BS, BE, E}}}},
         {{S, BS}}},
        {"equal sums",
         {{{{A, S, E, TE, TL}}}, {{{E, R, TR, TE}}}, {{{A, BL, BS, S}}}, {{{S, BS, BR, R, E}}}},
         {{S, BS}}},
        {"cheaper end",
         {{{{A, S, TS, TL}}}, {{{S, E, TE, TS}}}, {{{E, R, TR, TE}}}, {{{A, BL, BS, S}}}, {{{S, BS, BR, R, E}}}},
         {{E, TE}}},
        {"free inner edge",
         {{{{A, S, E, TE, TL}}}, {{{E, BE, BR, TR, TE}}}, {{{A, BL, BE, E, S}}, {{S, Inside}}}},
         {{S, Inside}}},
        {"attached inner edge",
         {{{{A, S, E, TE, TL}}}, {{{E, BE, BR, TR, TE}}}, {{{A, BL, BS, BE, E, S}}, {{S, BS}}}},
         {}},
        {"plain boundary edge", {{{{A, S, E, TE, TL}}}, {{{E, BE, BR, TR, TE}}}, {{{S, BS, BE, E}}}}, {}},
        {"shorter neighbour",
         {{{{A, S, E, TE, TL}}}, {{{E, BE, BR, TR, TE}}}, {{{A, BL, BS, SBelow, S}}}, {{{S, SBelow, BS, BE, E}}}},
         {}},
        {"two continuations",
         {{{{A, S, E, TE, TL}}}, {{{E, BE, BR, TR, TE}}}, {{{A, ABelow, S}}}, {{{ABelow, BL, BE, E, S}}}},
         {}},
        {"ignorable end", {{{{A, S, E, R, TR, TL}}}, {{{A, BL, BS, S}}}, {{{S, BS, BR, R, E}}}}, {}},
    };
    for (const SanCase& c : cases) {
        const PartTables tables = shortedgetesting::planarSheet(sanPoints(c.ex), c.faces);
        std::vector<int> oneBased;
        for (const auto& [a, b] : c.ignored) oneBased.push_back(shortedgetesting::edgeBetween(tables, a, b) + 1);
        StepRun r(tables);
        r.process->maxAbsSize = 1;
        r.process->contAngleTol = 0.2;
        r.select(1, {shortedgetesting::edgeBetween(tables, S, E)});
        EXPECT_EQ(r.run(RemoveDetailsIgnoreEdgAdjShortEdg()), !oneBased.empty()) << c.name;
        EXPECT_TRUE(r.process->anyDetailFound) << c.name;
        if (oneBased.empty())
            r.expectNoRecord();
        else
            r.expectRecord("IgnoreEdges", oneBased);
    }
}

TEST_F(ShortEdgeNeighbourStep, MeshControlInvalidatesAnEnd)
{
    // The edge from S down to the bottom is split at SMiddle, whose ignoring makes it one edge
    // again; kept for the mesh, that edge carries mesh control and the start end is invalid.
    for (const bool keepForMesh : {false, true}) {
        StepRun r(shortedgetesting::planarSheet(sanPoints(4.5), {{{{A, S, E, TE, TL}}},
                                                                 {{{E, BE, BR, TR, TE}}},
                                                                 {{{A, BL, BS, SMiddle, S}}},
                                                                 {{{S, SMiddle, BS, BE, E}}}}));
        r.process->maxAbsSize = 1;
        r.process->contAngleTol = 0.2;
        shortedgetesting::ignoreVertex(*r.geom, SMiddle, keepForMesh);
        const int shortEdge = shortedgetesting::virtualEdgeBetween(*r.geom, S, E);
        const int down = shortedgetesting::virtualEdgeBetween(*r.geom, S, BS);
        ASSERT_GE(shortEdge, 0);
        ASSERT_GE(down, 0);
        r.select(1, {shortEdge});
        EXPECT_EQ(r.run(RemoveDetailsIgnoreEdgAdjShortEdg()), !keepForMesh);
        if (!keepForMesh) r.expectRecord("IgnoreEdges", {down + 1});
    }
}

TEST_F(ShortEdgeNeighbourStep, APlanarAndACurvedFaceInvalidateAnEnd)
{
    // The first case with the face on the right of the edge from S down on a cylinder of radius
    // 10 touching z = 0 along x = 4.25, its normal up there: the faces meet at a flat angle.
    PartTables t = shortedgetesting::planarSheet(
        sanPoints(4.5), {{{{A, S, E, TE, TL}}}, {{{E, BE, BR, TR, TE}}}, {{{A, BL, BS, S}}}, {{{S, BS, BE, E}}}});
    PartTables::Face& curved = t.faces[3];
    curved.surface = std::make_shared<TolvexCylinder>(shortedgetesting::DVec3(4.25, -5, -10), shortedgetesting::DVec3(0, 1, 0),
                                                      shortedgetesting::DVec3(0, 0, 1), 10.0, -0.3, 0.3, 0.0, 5.0, false);
    curved.umin = -0.3;
    curved.umax = 0.3;
    curved.vmin = 0;
    curved.vmax = 5;
    StepRun r(t);
    r.process->maxAbsSize = 1;
    r.process->contAngleTol = 0.2;
    r.select(1, {shortedgetesting::edgeBetween(t, S, E)});
    ASSERT_FALSE(r.geom->isEntityLinear(2, 3));
    EXPECT_FALSE(r.run(RemoveDetailsIgnoreEdgAdjShortEdg()));
}

TEST_F(ShortEdgeNeighbourStep, PassesOverAClosedShortEdge)
{
    StepRun r(shortedgetesting::circleHoleSheet());
    r.process->maxAbsSize = 1;
    EXPECT_FALSE(r.run(RemoveDetailsIgnoreEdgAdjShortEdg()));
    EXPECT_TRUE(r.process->anyDetailFound);
}

TEST_F(ShortEdgeNeighbourStep, AnEdgeOfTheDetailSizeIsNotShort)
{
    StepRun r(shortedgetesting::planarSheet(
        sanPoints(5), {{{{A, S, E, TE, TL}}}, {{{E, BE, BR, TR, TE}}}, {{{A, BL, BS, S}}}, {{{S, BS, BE, E}}}}));
    r.process->maxAbsSize = 1;
    r.process->contAngleTol = 0.2;
    EXPECT_FALSE(r.run(RemoveDetailsIgnoreEdgAdjShortEdg()));
    EXPECT_FALSE(r.process->anyDetailFound);
}

}  // namespace
