#include "tqgeom/removedetailsoperation.h"

#include "shortedgetesting.h"
#include "stepstesting.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace {

using shortedgetesting::DVec3;
using shortedgetesting::PartTables;
using shortedgetesting::PlanarFace;
using stepstesting::StepRun;
using vngeom::RemoveDetailsIgnoreEdgSliverFac;
using SliverFaceStep = removedetailstesting::RemoveDetailsTest;
using Points = std::vector<std::pair<double, double>>;

// The run at detail size 1 (scale 1, angle 0.2) with the part's tessellation held, or the face
// measures given for faces the stand-in does not triangulate.
StepRun sfRun(PartTables tables, const std::vector<std::pair<double, double>>& measures = {})
{
    StepRun r(std::move(tables));
    r.process->maxAbsSize = 1;
    r.process->contAngleTol = 0.2;
    shortedgetesting::holdTriangulation(r, measures);
    return r;
}

// A face (1) from (0, 0) to (length, 0) and from (0, width) to (top, width) between a face below
// (0) and, unless left out, one above (2): points 0 .. 3 its corners counter-clockwise, 4, 5 the
// lower face's, 6, 7 the upper face's.
PartTables sfBetween(double length, double width, double top, bool above = true)
{
    const Points points{{0, 0}, {length, 0}, {top, width}, {0, width}, {0, -5}, {length, -5}, {top, width + 5}, {0, width + 5}};
    std::vector<PlanarFace> faces{{{{4, 5, 1, 0}}}, {{{0, 1, 2, 3}}}};
    if (above) faces.push_back({{{3, 2, 6, 7}}});
    return shortedgetesting::planarSheet(points, faces);
}

// sfBetween with the upper face turned up into the plane y = width: the sliver meets it at a
// right angle.
PartTables sfBetweenWall(double length, double width, double top)
{
    PartTables t = sfBetween(length, width, top);
    for (int v : {6, 7}) {
        DVec3& p = t.vertices[static_cast<std::size_t>(v)].coord;
        p = DVec3(p.x(), width, 5);
    }
    for (auto& edge : t.edges) edge = shortedgetesting::straightEdge(t, edge.start, edge.end);
    t.faces[2].surface = std::make_shared<TolvexPlane>(DVec3(-50, width, -50), DVec3(100, 0, 0), DVec3(0, 0, 100), 0.0,
                                                       1.0, 0.0, 1.0);
    return t;
}

TEST_F(SliverFaceStep, QueriesTheFinestTriangulation) { EXPECT_EQ(RemoveDetailsIgnoreEdgSliverFac().query(), 13); }

TEST_F(SliverFaceStep, SliversHaveTheSquaredSizeAndLessThanItsWidth)
{
    const struct {
        double length, width;
        bool sliver;
    } cases[] = {{4, 0.25, true}, {3.75, 0.25, false}, {4, 1, false}};
    for (const auto& c : cases) {
        StepRun r = sfRun(sfBetween(c.length, c.width, c.length));
        EXPECT_EQ(r.run(RemoveDetailsIgnoreEdgSliverFac()), c.sliver) << c.length << " x " << c.width;
        EXPECT_EQ(r.process->anyDetailFound, c.sliver);
    }
}

TEST_F(SliverFaceStep, IgnoresALongSide)
{
    // The 0.25 wide sliver's upper side (4.2) is the longer; without the face above it or
    // against a wall its lower side (4) goes instead.
    const struct {
        const char* name;
        PartTables tables;
        std::pair<int, int> ignored;
    } cases[] = {
        {"flat", sfBetween(4, 0.25, 4.2), {3, 2}},
        {"open above", sfBetween(4, 0.25, 4.2, false), {0, 1}},
        {"wall above", sfBetweenWall(4, 0.25, 4.2), {0, 1}},
    };
    for (const auto& c : cases) {
        StepRun r = sfRun(c.tables);
        ASSERT_TRUE(r.run(RemoveDetailsIgnoreEdgSliverFac())) << c.name;
        r.expectRecord("IgnoreEdges", {shortedgetesting::edgeBetween(c.tables, c.ignored.first, c.ignored.second) + 1});
    }
}

TEST_F(SliverFaceStep, MeshControlOnTheLongerSide)
{
    // The upper side is split at (2, 0.25) and made one edge again by ignoring that vertex;
    // kept for the mesh, it carries mesh control and the lower side goes.
    const Points points{{0, 0}, {4, 0}, {4.2, 0.25}, {0, 0.25}, {0, -5}, {4, -5}, {4.2, 5.25}, {0, 5.25}, {2, 0.25}};
    for (const bool keepForMesh : {false, true}) {
        StepRun r = sfRun(shortedgetesting::planarSheet(points, {{{{4, 5, 1, 0}}}, {{{0, 1, 2, 8, 3}}}, {{{3, 8, 2, 6, 7}}}}),
                          {{20, 18}, {1.025, 8.77}, {21, 18.4}});
        shortedgetesting::ignoreVertex(*r.geom, 8, keepForMesh);
        const int ignored = keepForMesh ? shortedgetesting::virtualEdgeBetween(*r.geom, 0, 1)
                                        : shortedgetesting::virtualEdgeBetween(*r.geom, 3, 2);
        ASSERT_GE(ignored, 0);
        ASSERT_TRUE(r.run(RemoveDetailsIgnoreEdgSliverFac()));
        r.expectRecord("IgnoreEdges", {ignored + 1});
    }
}

TEST_F(SliverFaceStep, AThinTriangleFallsBackToNothing)
{
    // The triangle (0, 0), (4, 0), (2, 0.6) under a face meeting both its slanted sides: its
    // base is its longest side, the others longer than half of it; with a face below, the base
    // goes.
    const Points points{{0, 0}, {4, 0}, {2, 0.6}, {4, 5}, {0, 5}, {0, -5}, {4, -5}};
    const PlanarFace triangle{{{0, 1, 2}}}, above{{{0, 2, 1, 3, 4}}}, below{{{5, 6, 1, 0}}};
    const std::pair<double, double> triangleMeasures{1.2, 8.1761}, large{18.8, 19};
    StepRun open = sfRun(shortedgetesting::planarSheet(points, {triangle, above}), {triangleMeasures, large});
    EXPECT_FALSE(open.run(RemoveDetailsIgnoreEdgSliverFac()));
    EXPECT_TRUE(open.process->anyDetailFound);
    open.expectNoRecord();

    const PartTables closed = shortedgetesting::planarSheet(points, {triangle, above, below});
    StepRun r = sfRun(closed, {triangleMeasures, large, {20, 18}});
    ASSERT_TRUE(r.run(RemoveDetailsIgnoreEdgSliverFac()));
    r.expectRecord("IgnoreEdges", {shortedgetesting::edgeBetween(closed, 0, 1) + 1});
}

TEST_F(SliverFaceStep, TwoSliversSharingAnEdge)
{
    // The thinner (0.2) sliver's longest side is the shared edge (4.2), and so is the wider
    // one's (0.3, its upper side 4): the shared edge goes once.
    const Points points{{0, 0}, {4, 0}, {4.2, 0.2}, {0, 0.2}, {4, 0.5}, {0, 0.5}, {0, -5}, {4, -5}, {4, 5.5}, {0, 5.5}};
    const PartTables t = shortedgetesting::planarSheet(
        points, {{{{6, 7, 1, 0}}}, {{{0, 1, 2, 3}}}, {{{3, 2, 4, 5}}}, {{{5, 4, 8, 9}}}});
    StepRun r = sfRun(t);
    ASSERT_TRUE(r.run(RemoveDetailsIgnoreEdgSliverFac()));
    r.expectRecord("IgnoreEdges", {shortedgetesting::edgeBetween(t, 3, 2) + 1});
}

TEST_F(SliverFaceStep, AnAnnulusIsASliverOnlyWhenCutOpen)
{
    // The 0.1 wide annulus between squares of sides 10 and 9.8 has two loops; a chain of inner
    // edges from corner to corner makes it a ring of three sides, all on the sheet's boundary.
    const Points points{{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0.1, 0.1}, {9.9, 0.1}, {9.9, 9.9}, {0.1, 9.9}};
    PlanarFace annulus{{{0, 1, 2, 3}, {4, 7, 6, 5}}};
    const std::pair<double, double> measures{3.96, 79.2};
    StepRun plain = sfRun(shortedgetesting::planarSheet(points, {annulus}), {measures});
    EXPECT_FALSE(plain.run(RemoveDetailsIgnoreEdgSliverFac()));
    EXPECT_FALSE(plain.process->anyDetailFound);

    annulus.inner = {{0, 4}};
    StepRun ring = sfRun(shortedgetesting::planarSheet(points, {annulus}), {measures});
    EXPECT_FALSE(ring.run(RemoveDetailsIgnoreEdgSliverFac()));
    EXPECT_TRUE(ring.process->anyDetailFound);
    ring.expectNoRecord();
}

}  // namespace
