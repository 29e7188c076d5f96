/*
 * Projects points whose face parameters are known in advance onto a plane face of a unit block and
 * onto a quarter cylinder, then compares the parameters, distances and coordinates that come back.
 * The projections cover single points, chains along an edge and graphs of neighbouring points,
 * where a placed point can serve as the start for the next. Output containers often go in with
 * stale content, which shows whether a call resizes, overwrites or keeps them. The last test
 * passes face indices just outside the valid range to the projection calls and checks the
 * exception.
 */
#include "geom3realtesting.h"

#include "tqgeom/geom3real.h"
#include "tqgeom/param2d.h"
#include "tqtolvexgeom/tolvex3part.h"
#include "tqutil/exception.h"
#include "tqutil/nanutil.h"

#include "thrown.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using vnvec::DVec2;
using vnvec::DVec3;
using Graph = std::vector<vnvec::SmallSet<int, 8>>;

constexpr int g3rpTop = 1;       // block face z = 1, parameters (x, y)
constexpr int g3rpCylinder = 0;  // quarter cylinder face, parameters (angle, height)

std::shared_ptr<Tolvex3Part> g3rpBlock()
{
    return Tolvex3Part::fromTables(tqtolvexgeom::blockTables({0, 0, 0}, {1, 1, 1}));
}

std::shared_ptr<Tolvex3Part> g3rpQuarterCylinder()
{
    return Tolvex3Part::fromTables(geom3realtesting::quarterCylinderTables());
}

// The radius is 1, so angle and height alone fix the point, and a correct projection has to return
// exactly these two parameters.
DVec3 g3rpOnCylinder(const DVec2& p) { return {std::cos(p[0]), std::sin(p[0]), p[1]}; }

// Points of a helix on the quarter cylinder and their parameters.
void g3rpHelix(int n, std::vector<DVec3>& pts, std::vector<DVec2>& par)
{
    pts.clear();
    par.clear();
    for (int i = 0; i < n; ++i) {
        // Sampling at interval midpoints keeps t strictly between 0 and 1, so no point falls on
        // the face boundary. With n = 4 the first t is 0.125, giving angle 0.2625 and height
        // 0.1625; angles stay below 1.4, within the quarter turn of about 1.571.
        const double t = (i + 0.5) / n;
        par.emplace_back(0.1 + 1.3 * t, 0.05 + 0.9 * t);
        pts.push_back(g3rpOnCylinder(par.back()));
    }
}

void g3rpExpectParams(const std::vector<DVec2>& actual, const std::vector<DVec2>& expected, const std::string& label)
{
    // A failed size assertion leaves only this helper, which is enough to stop the loop below from
    // reading past the shorter vector.
    ASSERT_EQ(actual.size(), expected.size()) << label;
    for (std::size_t i = 0; i < expected.size(); ++i)
        for (int c = 0; c < 2; ++c)
            EXPECT_NEAR(actual[i][c], expected[i][c], 1e-8) << label << " point " << i << " component " << c;
}

// The path 0 - 1 - ... - (n - 1) as symmetric neighbourhoods, offset by first.
void g3rpAddPath(Graph& graph, int first, int n)
{
    // Neighbours are stored as indices into the whole graph, not relative to the path. With first
    // = 5 and n = 3 the sets become 5: {6}, 6: {5, 7}, 7: {6}, so nothing links to point 4.
    for (int i = first; i < first + n; ++i) {
        if (i > first)
            graph[i].push_back(i - 1);
        if (i + 1 < first + n)
            graph[i].push_back(i + 1);
    }
}

TEST(Geom3RealProject, PointAboveAPlaneFaceWithAndWithoutStart)
{
    const auto block = g3rpBlock();
    vngeom::Param2d out;
    // The start parameters carry face -7, yet the result must name the face asked for. The point
    // lies at z = 1.5 over the plane z = 1, hence the distance 0.5.
    const double dist = block->pointProjectFac(g3rpTop, {0.5, 0.5, -7}, DVec3(0.3, 0.4, 1.5), out);
    EXPECT_NEAR(dist, 0.5, 1e-10);
    EXPECT_NEAR(out.u, 0.3, 1e-10);
    EXPECT_NEAR(out.v, 0.4, 1e-10);
    EXPECT_EQ(out.face, g3rpTop);

    DVec2 uv;
    // This overload gets no start, and the point lies below the face this time, so projection has
    // to work from either side.
    block->pointProjectFac(g3rpTop, DVec3(0.7, 0.2, 0.9), uv);
    EXPECT_NEAR(uv[0], 0.7, 1e-10);
    EXPECT_NEAR(uv[1], 0.2, 1e-10);
}

TEST(Geom3RealProject, EdgeToFaceParametersResizesAndSetsTheFace)
{
    const auto cylinder = g3rpQuarterCylinder();
    std::vector<DVec3> pts;
    std::vector<DVec2> par;
    g3rpHelix(4, pts, par);
    // Seven old entries on face 5 meet four points: the call must shrink the vector and replace
    // the face as well as the parameters.
    std::vector<vngeom::Param2d> out(7, vngeom::Param2d{9, 9, 5});
    cylinder->edgProjectFac(g3rpCylinder, pts, out);
    ASSERT_EQ(out.size(), pts.size());
    for (std::size_t i = 0; i < pts.size(); ++i) {
        EXPECT_NEAR(out[i].u, par[i][0], 1e-8) << i;
        EXPECT_NEAR(out[i].v, par[i][1], 1e-8) << i;
        EXPECT_EQ(out[i].face, g3rpCylinder) << i;
    }
    cylinder->edgProjectFac(g3rpCylinder, {}, out);
    EXPECT_TRUE(out.empty());
}

TEST(Geom3RealProject, EndConditionsChooseWhereTheChainStarts)
{
    const auto cylinder = g3rpQuarterCylinder();
    // NaN in both components says that the exact parameters of that end are not known.
    const DVec2 none(vnGetNaN(), vnGetNaN());
    // The helix has no real singularity, so the flags only steer where the chain starts and in
    // which direction it runs. Every row must therefore end with the same parameters in the
    // original point order. Odd, even and two-point chains are separate rows because the middle of
    // the chain falls differently in each.
    const struct {
        const char* label;
        int points;
        bool startSingular, endSingular;
        bool exactStart, exactEnd;
    } cases[] = {
        {"forwards from the exact first parameters", 6, false, false, true, false},
        {"forwards without start", 6, false, false, false, false},
        {"backwards from the exact last parameters", 6, true, false, false, true},
        {"both singular, odd count", 5, true, true, false, false},
        {"both singular, even count", 6, true, true, false, false},
        {"both singular, two points", 2, true, true, false, false},
    };
    for (const auto& c : cases) {
        std::vector<DVec3> pts;
        std::vector<DVec2> par;
        g3rpHelix(c.points, pts, par);
        std::vector<DVec2> out(1, DVec2(9, 9));
        cylinder->edgProjectFac(g3rpCylinder, pts, c.startSingular, c.endSingular, c.exactStart ? par.front() : none,
                                c.exactEnd ? par.back() : none, out);
        g3rpExpectParams(out, par, c.label);
    }
}

TEST(Geom3RealProject, BothEndsSingularWithOnePointLeavesTheOutputAlone)
{
    const auto cylinder = g3rpQuarterCylinder();
    std::vector<DVec3> pts;
    std::vector<DVec2> par;
    g3rpHelix(1, pts, par);
    // Two entries for one point: the result keeps both values and the size 2, even though exact
    // parameters are supplied for both ends.
    std::vector<DVec2> out{DVec2(7, 8), DVec2(9, 10)};
    cylinder->edgProjectFac(g3rpCylinder, pts, true, true, par.front(), par.front(), out);
    EXPECT_EQ(out, (std::vector<DVec2>{DVec2(7, 8), DVec2(9, 10)}));
}

TEST(Geom3RealProject, GraphAbovePlaneGrowsFromWhatIsPlaced)
{
    const auto block = g3rpBlock();
    // Points 0 .. 4 on one path, 5 .. 7 on another, all 0.25 above the top face.
    std::vector<DVec3> pts;
    for (int i = 0; i < 8; ++i)
        pts.emplace_back(0.1 * (i + 1), 0.05 * (i + 2), 1.25);
    Graph graph(pts.size());
    // Two unconnected paths mean that a placement in one can't spread to the other, so each
    // component needs its own start.
    g3rpAddPath(graph, 0, 5);
    g3rpAddPath(graph, 5, 3);

    const auto expectProjected = [&](const std::vector<vngeom::Param2d>& params, const std::vector<DVec3>& coords,
                                     std::size_t i, const char* label) {
        EXPECT_NEAR(params[i].u, pts[i].x(), 1e-10) << label << i;
        EXPECT_NEAR(params[i].v, pts[i].y(), 1e-10) << label << i;
        EXPECT_EQ(params[i].face, g3rpTop) << label << i;
        EXPECT_NEAR(coords[i].x(), pts[i].x(), 1e-10) << label << i;
        EXPECT_NEAR(coords[i].y(), pts[i].y(), 1e-10) << label << i;
        // The points start at z = 1.25, so a z of 1 proves that the coordinates returned are those
        // of the projected point and not the input.
        EXPECT_NEAR(coords[i].z(), 1.0, 1e-10) << label << i;
    };

    std::vector<vngeom::Param2d> params;
    std::vector<DVec3> coords;
    // Empty params count as nothing placed, and the call brings both vectors to the size of pts.
    block->graphProjectFac(g3rpTop, pts, graph, params, coords);
    ASSERT_EQ(params.size(), pts.size());
    ASSERT_EQ(coords.size(), pts.size());
    for (std::size_t i = 0; i < pts.size(); ++i)
        expectProjected(params, coords, i, "both components, nothing placed: ");

    // Point 2 placed with its own parameters, point 6 placed on another face.
    params.assign(pts.size(), vngeom::Param2d{});
    // Plain projection of point 2 would give (0.3, 0.2). The different values (0.31, 0.11) make it
    // visible that a placed point keeps its parameters, and its coordinates stay at the input
    // height 1.25.
    params[2] = {0.31, 0.11, g3rpTop};
    // Parameters on face 0 mean nothing on the top face, so point 6 counts as unplaced and is
    // projected to (0.7, 0.4). It gives its path no start either.
    params[6] = {5, 5, 0};
    coords.clear();
    block->graphProjectFac(g3rpTop, pts, graph, params, coords);
    EXPECT_EQ(params[2].u, 0.31);
    EXPECT_EQ(params[2].v, 0.11);
    EXPECT_EQ(coords[2], pts[2]);
    for (std::size_t i : {0, 1, 3, 4, 5, 6, 7})
        expectProjected(params, coords, i, "around a placed point: ");

    // All placed: nothing projected.
    std::vector<vngeom::Param2d> placed(pts.size(), vngeom::Param2d{-3, -4, g3rpTop});
    // The parameters (-3, -4) lie far from the points, so any projection would change them; the
    // coordinates are plain copies of the input.
    block->graphProjectFac(g3rpTop, pts, graph, placed, coords);
    for (std::size_t i = 0; i < pts.size(); ++i) {
        EXPECT_EQ(placed[i].u, -3) << i;
        EXPECT_EQ(placed[i].v, -4) << i;
        EXPECT_EQ(coords[i], pts[i]) << i;
    }
}

TEST(Geom3RealProject, GraphOfAGridOnACylinderMatchesItsParameters)
{
    const auto cylinder = g3rpQuarterCylinder();
    // The grid has 3600 points in one connected component, so parameters have to be carried over
    // many steps without the error growing beyond 1e-8.
    constexpr int side = 60;
    std::vector<DVec3> pts;
    std::vector<DVec2> par;
    Graph graph(side * side);
    for (int i = 0; i < side; ++i)
        for (int j = 0; j < side; ++j) {
            par.emplace_back(0.02 + 1.5 * i / side, 0.01 + 0.98 * j / side);
            // Scaling by 1.01 moves the point 0.01 off the surface but also stretches its height.
            // Subtracting 0.01 times the height undoes that part, so the offset is purely radial
            // and the nearest surface point keeps the parameters in par.
            pts.push_back(g3rpOnCylinder(par.back()) * 1.01 - DVec3(0, 0, 0.01 * par.back()[1]));
            // Points are numbered row by row, in the same order as they are pushed. The range
            // checks below leave border points with fewer neighbours: point 0 gets only 60 and 1.
            const int k = i * side + j;
            for (const auto& [di, dj] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}})
                if (i + di >= 0 && i + di < side && j + dj >= 0 && j + dj < side)
                    graph[k].push_back((i + di) * side + j + dj);
        }
    std::vector<vngeom::Param2d> params;
    std::vector<DVec3> coords;
    cylinder->graphProjectFac(g3rpCylinder, pts, graph, params, coords);
    for (std::size_t k = 0; k < pts.size(); ++k) {
        EXPECT_NEAR(params[k].u, par[k][0], 1e-8) << k;
        EXPECT_NEAR(params[k].v, par[k][1], 1e-8) << k;
        EXPECT_NEAR((coords[k] - g3rpOnCylinder(par[k])).norm(), 0.0, 1e-8) << k;
    }
}

TEST(Geom3RealProject, FacesWithoutRecordAreRefused)
{
    const auto block = g3rpBlock();
    const std::vector<DVec3> pts{DVec3(0.5, 0.5, 1), DVec3(0.6, 0.5, 1)};
    const Graph graph(pts.size());
    const DVec2 start(0.5, 0.5);
    // The two values lie directly below and directly above the valid range 0 to getNumFac() - 1.
    for (int f : {-1, block->getNumFac()}) {
        vngeom::Param2d p;
        DVec2 uv, param;
        double dist;
        std::vector<vngeom::Param2d> params;
        std::vector<DVec2> out;
        std::vector<DVec3> coords;
        // The lambdas refer to the locals of this loop pass and run before it ends. The call with
        // one point and both ends singular would leave its output alone on a valid face, so here
        // the face check has to come before that early exit.
        const std::function<void()> calls[] = {
            [&] { block->pointProjectFac(f, p, pts[0], p); },
            [&] { block->pointProjectFac(f, pts[0], uv); },
            [&] { block->chainProjectFac(1, f, pts.data(), 1e-9, start, &param, &dist); },
            [&] { block->edgProjectFac(f, pts, params); },
            [&] { block->edgProjectFac(f, pts, false, false, start, start, out); },
            [&] { block->edgProjectFac(f, {pts[0]}, true, true, start, start, out); },
            [&] { block->edgProjectFacAux(f, pts, start, true, out); },
            [&] { block->graphProjectFac(f, pts, graph, params, coords); },
        };
        for (std::size_t k = 0; k < std::size(calls); ++k) {
            // The exception is returned as a value, which lets the checks read its message, file
            // and parameters; the index must appear in it as text, such as "-1".
            const vnbase::Exception e = thrownBy(calls[k]);
            EXPECT_EQ(e.getMessage(0), "Face_index_not_valid") << f << " call " << k;
            EXPECT_EQ(e.getFile(0), "geom3real") << k;
            EXPECT_EQ(e.getParamFirst(0, 0), "Face") << k;
            EXPECT_EQ(e.getParamSecond(0, 0), std::to_string(f)) << k;
        }
    }
}

}  // namespace
