/*
 * Builds small parts from hand-written tables (rectangles, disks, segments, loose points) and
 * compares the answers of `Tolvex2Part` with values that can be worked out by hand. Most tests go
 * the same way: tables are passed to `fromTables`, the part is queried by dimension and index, and
 * refused calls go through `thrownBy`, which hands back the exception so its message, file and
 * parameters can be read. The first test covers which object types a part accepts, and the later
 * ones cover records, curves, projection, evaluation and the edge polygons a part keeps.
 */
#include "geom2testing.h"

#include "tqarray/array.h"
#include "tqgeom/edgepolygon.h"
#include "tqgeom/edgewrapper.h"
#include "tqgeom/geom2edg.h"
#include "tqgeom/geom2real.h"
#include "tqgeom/geomcurve3.h"
#include "tqtolvexgeom/tolvex2part.h"
#include "tqutil/prop.h"

#include "thrown.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace {

using tqtolvexgeom::PartTables;
using vnvec::DVec2;

// Copies one row out of a two-dimensional array so that it can be compared with a plain vector.
// Coordinates are stored with one row per component and one column per vertex, so row 0 of a
// coordinate array holds every x value.
std::vector<double> row(const Array<double, 2>& a, int r)
{
    std::vector<double> out;
    for (std::size_t c = 0; c < a.dim(1); ++c)
        out.push_back(a(r, c));
    return out;
}

// Runs a list of parts against the type asked of them. The same part appears several times, since
// what is valid for one type is refused for another.
TEST(Geom2TypeCheck, RowsOfTheTable)
{
    // Vertex 0 lies in no domain and vertex 1 lies in domain 1. Type 1 therefore stops at vertex
    // 0, which is isolated, and type 0 stops at vertex 1, which needs a domain.
    PartTables points;
    points.vertices = {{{0, 0, 0}}, {{1, 0, 0}, 1}};
    points.numDomains = 1;
    PartTables outside = points;
    outside.vertices[1].region = 0;
    outside.numDomains = 0;
    // Edge 0 has region 0 on both sides, while the four edges of the square border domain 1. Type
    // 2 is thus refused at index 0 and type 1 at index 1, which shows that the reported index is
    // that of the first offending edge, not always the first edge.
    PartTables freeFirst = lineTables({{0, 0}, {1, 0}, {1, 1}, {0, 1}, {3, 0}, {4, 0}},
                                      {{4, 5, 0, 0}, {0, 1, 0, 1}, {1, 2, 0, 1}, {2, 3, 0, 1}, {3, 0, 0, 1}}, 1);
    // The segment uses vertices 0 and 1, so the added point becomes index 2, the one named in the
    // error.
    PartTables segmentAndPoint = tqtolvexgeom::segmentTables(DVec2(0, 0), DVec2(1, 0));
    segmentAndPoint.vertices.push_back({{5, 5, 0}});
    PartTables freePoint = tqtolvexgeom::rectangleTables(0, 0, 1, 1);
    freePoint.vertices.push_back({{5, 5, 0}});
    // This point has region 1, so it lies inside the domain and type 2 accepts it. The free point
    // above has no domain and is refused at index 4, after the four corners.
    PartTables innerPoint = tqtolvexgeom::rectangleTables(0, 0, 1, 1);
    innerPoint.vertices.push_back({{0.5, 0.5, 0}, 1});

    // A row with only a detail expects an exception without parameters. A row with a name expects
    // exactly one parameter, whose value is the index as text; for an invalid type that value is
    // the type itself, such as -2.
    const struct {
        const char* label;
        PartTables tables;
        int type;
        std::string detail, name;  // none of both: accepted
        int index;
    } cases[] = {
        {"points", points, 1, "", "Curve objects must not contain isolated vertices: Vertex", 0},
        {"points", points, 0, "", "Point objects must not contain domains: Vertex", 1},
        {"points outside any domain", outside, 0, "", "", 0},
        {"rectangle", tqtolvexgeom::rectangleTables(0, 0, 1, 1), 0, "Point objects must not contain edges", "", 0},
        {"rectangle", tqtolvexgeom::rectangleTables(0, 0, 1, 1), 2, "", "", 0},
        {"free edge first", freeFirst, 1, "", "Curve objects must not contain domains: Edge", 1},
        {"free edge first", freeFirst, 2, "", "Solid objects must not contain isolated edges: Edge", 0},
        {"segment and point", segmentAndPoint, 1, "", "Curve objects must not contain isolated vertices: Vertex", 2},
        {"segment", tqtolvexgeom::segmentTables(DVec2(0, 0), DVec2(1, 0)), 1, "", "", 0},
        {"free point", freePoint, 2, "", "Solid objects must not contain isolated vertices: Vertex", 4},
        {"inner point", innerPoint, 2, "", "", 0},
        {"inner point", innerPoint, 5, "", "Invalid geometry object type", 5},
        {"inner point", innerPoint, -2, "", "Invalid geometry object type", -2},
        {"inner point", innerPoint, 3, "", "Invalid geometry object type", 3},
    };
    for (const auto& c : cases) {
        const auto part = Tolvex2Part::fromTables(c.tables);
        // Type -1 is accepted for every part in the list, even the mixed ones that both type 1 and
        // type 2 refuse.
        EXPECT_NO_THROW(part->checkType(-1)) << c.label;
        if (c.detail.empty() && c.name.empty()) {
            EXPECT_NO_THROW(part->checkType(c.type)) << c.label << " " << c.type;
            continue;
        }
        const vnbase::Exception e = thrownBy([&] { part->checkType(c.type); });
        EXPECT_EQ(e.getMessage(0), "Internal_geometry_error") << c.label << " " << c.type;
        EXPECT_EQ(e.getFile(0), "geom2");
        EXPECT_EQ(e.getDetail(0), c.detail) << c.label << " " << c.type;
        if (c.name.empty()) {
            EXPECT_EQ(e.nParams(0), 0) << c.label;
            continue;
        }
        // An assertion rather than an expectation, because the two lines after it read parameter 0
        // and need it to exist.
        ASSERT_EQ(e.nParams(0), 1) << c.label << " " << c.type;
        EXPECT_EQ(e.getParamFirst(0, 0), c.name) << c.label << " " << c.type;
        EXPECT_EQ(e.getParamSecond(0, 0), std::to_string(c.index)) << c.label << " " << c.type;
    }

    // A dimension outside the part's range gives a count of zero, not an exception, so callers may
    // ask without checking first.
    const auto square = Tolvex2Part::fromTables(tqtolvexgeom::rectangleTables(0, 0, 1, 1));
    EXPECT_EQ(square->getNumEnt(3), 0);
    EXPECT_EQ(square->getNumEnt(-1), 0);
    EXPECT_EQ(square->getNumEnt(1), 4);
}

TEST(Geom2Real, VertexAndEdgeQueriesThroughTheRecords)
{
    // The corners run from the origin to (2, 0), (2, 1) and (0, 1), so edge lengths alternate
    // between 2 and 1. Those lengths are the upper parameter ends below, as each line is
    // parametrised by its length.
    const auto rect = Tolvex2Part::fromTables(tqtolvexgeom::rectangleTables(0, 0, 2, 1));
    Array<double, 2> c, p;
    rect->getVtxCoord(c);
    EXPECT_EQ(row(c, 0), (std::vector<double>{0, 2, 2, 0}));
    EXPECT_EQ(row(c, 1), (std::vector<double>{0, 0, 1, 1}));
    rect->getEdgParam(p);
    EXPECT_EQ(row(p, 0), (std::vector<double>{0, 0, 0, 0}));
    EXPECT_EQ(row(p, 1), (std::vector<double>{2, 1, 2, 1}));
    rect->getAltEdgParam(p);
    EXPECT_EQ(row(p, 1), (std::vector<double>{2, 1, 2, 1}));
    DVec2 xy;
    rect->getVertexCoord(2, xy);
    EXPECT_EQ(xy, DVec2(2, 1));
    std::shared_ptr<GeomCurve2> curve;
    // Start values that no edge here has, so a call that leaves them unwritten fails the checks.
    double t0 = -1, t1 = -1;
    rect->getEdgeCurve(1, curve, t0, t1);
    // Pointer equality: the record, `getEdgeCurve` and `getEdgMfd` all give the same curve object,
    // not equal copies.
    EXPECT_EQ(curve, rect->getTables().edges[1].curve2);
    EXPECT_EQ(curve, rect->getEdgMfd(1));
    EXPECT_EQ(t0, 0);
    EXPECT_EQ(t1, 1);
    EXPECT_EQ(rect->getEdgNumMeshResPoints(0), curve->getMeshResPoints(0));
    EXPECT_EQ(rect->getVtx(4), nullptr);
    EXPECT_EQ(rect->getEdg(-1), nullptr);

    // The first argument is the dimension and the second the index: a vertex, the domain, then an
    // edge.
    EXPECT_TRUE(rect->isEntityLinear(0, 3));
    EXPECT_TRUE(rect->isEntityLinear(2, 0));
    EXPECT_TRUE(rect->isEntityLinear(1, 2));
    EXPECT_FALSE(rect->isEntityLinear(1, 4)) << "no record";
    const auto disk = Tolvex2Part::fromTables(tqtolvexgeom::diskTables(DVec2(1, 2), 2));
    EXPECT_FALSE(disk->isEntityLinear(1, 0));
    LinearEntityData line;
    // Edge 1 goes from (2, 0) up to (2, 1), which gives x = 2 for its point and a direction of (0,
    // 1).
    rect->getLinearEntityData(1, 1, line);
    EXPECT_NEAR(line.point.x(), 2, 1e-15);
    EXPECT_NEAR(line.direction.y(), 1, 1e-15);
    // The domain counts as linear above, yet it has no line data, so asking for it throws.
    EXPECT_EQ(thrownBy([&] { rect->getLinearEntityData(2, 0, line); }).getMessage(0), "Internal_geometry_error");
}

// The disk has two edges, the upper half over angles 0 to pi and the lower half over pi to 2 pi,
// and both must be recognised as parts of one circle.
TEST(Geom2Real, CircularEdges)
{
    const auto disk = Tolvex2Part::fromTables(tqtolvexgeom::diskTables(DVec2(1, 2), 2));
    EXPECT_EQ(disk->isEdgeCircular(), (std::vector<int>{1, 1}));
    vnbase::Prop out;
    disk->getCircularEdgeData(0, out);
    EXPECT_EQ(out.getPropNames(), (std::vector<std::string>{"center", "radius"}));
    const auto center = out.get<std::vector<double>>("center");
    ASSERT_EQ(center.size(), 2u);
    EXPECT_NEAR(center[0], 1, 1e-9);
    EXPECT_NEAR(center[1], 2, 1e-9);
    EXPECT_NEAR(out.get<double>("radius"), 2, 1e-9);

    const auto rect = Tolvex2Part::fromTables(tqtolvexgeom::rectangleTables(0, 0, 2, 1));
    EXPECT_EQ(rect->isEdgeCircular(), (std::vector<int>{0, 0, 0, 0}));
    // Filled by nobody if the call fails: the refusal for a straight edge has to come before any
    // property is written.
    vnbase::Prop untouched;
    const vnbase::Exception e = thrownBy([&] { rect->getCircularEdgeData(0, untouched); });
    EXPECT_EQ(e.getMessage(0), "Internal_geometry_error");
    EXPECT_TRUE(untouched.getPropNames().empty());

    // The upper half run against its curve, from angle pi back to 0.
    PartTables against = tqtolvexgeom::diskTables(DVec2(1, 2), 2);
    // Parameters, end vertices and sides must be swapped together. With only some of them changed,
    // the tables would no longer describe the same disk.
    std::swap(against.edges[0].t0, against.edges[0].t1);
    std::swap(against.edges[0].start, against.edges[0].end);
    std::swap(against.edges[0].up, against.edges[0].down);
    const auto reversed = Tolvex2Part::fromTables(against);
    // Each variable starts at the opposite of the expected direction, so the call must write it
    // for the test to pass.
    vngeom::Direction along = vngeom::DirAgainst, back = vngeom::DirAlong;
    ASSERT_NE(disk->getCircularData(0, along, 1e-3), nullptr);
    ASSERT_NE(reversed->getCircularData(0, back, 1e-3), nullptr);
    EXPECT_EQ(along, vngeom::DirAlong);
    EXPECT_EQ(back, vngeom::DirAgainst);
}

// Takes the part's own projection as the reference and requires the wrappers to match it. For the
// point (0, 3), the nearest place on the unit circle is (0, 1), at angle pi / 2 and distance 2.
TEST(Geom2Real, WrappersProjectOntoTheCurve)
{
    const auto disk = Tolvex2Part::fromTables(tqtolvexgeom::diskTables(DVec2(0, 0), 1));
    const std::vector<DVec2> pts{{2, 0}, {0, 3}, {-0.5, 0.01}, {0.1, -0.2}};
    const int n = static_cast<int>(pts.size());
    std::vector<double> exact(n), exactDist(n), par(n), dist(n);
    disk->edgeProject(0, n, pts.data(), exact.data(), exactDist.data());
    EXPECT_NEAR(exact[1], std::numbers::pi / 2, 1e-9);
    EXPECT_NEAR(exactDist[1], 2, 1e-9);

    // Whatever polygon is given, the wrapper is the curve's.
    const auto segment = Tolvex2Part::fromTables(tqtolvexgeom::segmentTables(DVec2(5, 5), DVec2(6, 5)));
    // The first choice is a null polygon and the second belongs to an unrelated segment near (5,
    // 5). If the wrapper used either, its results would fail or differ.
    for (const auto& given : {std::shared_ptr<EdgePolygon>(), segment->getEdgePolygon(0, false)}) {
        const auto wrapper = disk->getEdgeWrapper(0, given);
        EXPECT_TRUE(wrapper->isCurve());
        wrapper->edgeProject(n, pts.data(), par.data(), dist.data(), disk->getGTol());
        // Compared exactly, without a tolerance, so even a change in the last digits is caught.
        EXPECT_EQ(par, exact);
        EXPECT_EQ(dist, exactDist);
    }

    // The sense is kept, not used.
    const EdgeWrapperCurve plus(disk->getEdgMfd(0), 1), minus(disk->getEdgMfd(0), -1);
    std::vector<double> parPlus(n), distPlus(n);
    plus.edgeProject(n, pts.data(), parPlus.data(), distPlus.data(), 1e-10);
    minus.edgeProject(n, pts.data(), par.data(), dist.data(), 1e-10);
    EXPECT_EQ(par, parPlus);
    EXPECT_EQ(dist, distPlus);
    plus.edgeChainProject(n, pts.data(), 0.0, parPlus.data(), distPlus.data(), 1e-10);
    minus.edgeChainProject(n, pts.data(), 0.0, par.data(), dist.data(), 1e-10);
    EXPECT_EQ(par, parPlus);
    EXPECT_EQ(minus.getSense(), -1);

    // Over a polygon a chain is projected point by point, whatever the start.
    const EdgeWrapperPoly poly(disk->getEdgePolygon(1, false));
    EXPECT_FALSE(poly.isCurve());
    std::vector<double> plain(n), plainDist(n);
    poly.edgeProject(n, pts.data(), plain.data(), plainDist.data(), 1e-10);
    // NaN is the sharpest of these starts: it equals nothing, so it would fail the comparison if
    // it reached a result.
    for (const double start : {0.0, 1.5, 100.0, std::nan("")}) {
        poly.edgeChainProject(n, pts.data(), start, par.data(), dist.data(), 1e-10);
        EXPECT_EQ(par, plain) << start;
        EXPECT_EQ(dist, plainDist) << start;
    }
}

TEST(Geom2Real, EvaluationAndItsFailures)
{
    const auto disk = Tolvex2Part::fromTables(tqtolvexgeom::diskTables(DVec2(0, 0), 1));
    DVec2 x, dx, d2x;
    // At angle 1.5 pi the unit circle is at (0, -1), its first derivative is (1, 0) and its second
    // is (0, 1).
    disk->edgeEval(1, 1.5 * std::numbers::pi, 2, &x, &dx, &d2x, nullptr);
    EXPECT_NEAR(x.y(), -1, 1e-12);
    EXPECT_NEAR(dx.x(), 1, 1e-12);
    EXPECT_NEAR(d2x.y(), 1, 1e-12);

    // The valid indices are 0 and 1, so these are the first past the end and the first below zero.
    // The projections get null outputs, so the index must be refused before results are written.
    for (const int edge : {2, -1}) {
        const vnbase::Exception e = thrownBy([&] { disk->edgeEval(edge, 0, 0, &x, nullptr, nullptr, nullptr); });
        ASSERT_EQ(e.getDepth(), 1);
        EXPECT_EQ(e.getMessage(0), "Edge_index_not_valid");
        EXPECT_EQ(e.getParamFirst(0, 0), "Edge");
        EXPECT_EQ(e.getParamSecond(0, 0), std::to_string(edge));
        EXPECT_EQ(thrownBy([&] { disk->edgeProject(edge, 1, &x, nullptr, nullptr); }).getMessage(0),
                  "Edge_index_not_valid");
        EXPECT_EQ(thrownBy([&] { disk->edgeChainProject(edge, 1, &x, 0, nullptr, nullptr); }).getMessage(0),
                  "Edge_index_not_valid");
    }
    // A derivative order of 4 is refused further down. The exception then has two levels: entry 0
    // names the edge, and entry 1 holds the cause.
    const vnbase::Exception e = thrownBy([&] { disk->edgeEval(0, 0, 4, &x, &dx, &d2x, nullptr); });
    ASSERT_EQ(e.getDepth(), 2);
    EXPECT_EQ(e.getMessage(0), "Failed_evaluate_derivative_edge");
    EXPECT_EQ(e.getFile(0), "geom2real");
    EXPECT_EQ(e.getParamFirst(0, 0), "Edge");
    EXPECT_EQ(e.getParamSecond(0, 0), "0");
    EXPECT_EQ(e.getMessage(1), "Internal_geometry_error");

    // A chain along the circle from near its start.
    const std::vector<DVec2> chain{{1, 0.1}, {0.9, 0.5}, {0, 1.2}};
    std::vector<double> par(3), dist(3);
    disk->edgeChainProject(0, 3, chain.data(), 0.0, par.data(), dist.data());
    // The last point (0, 1.2) lies straight above the centre, hence angle pi / 2 and distance 0.2.
    EXPECT_NEAR(par[2], std::numbers::pi / 2, 1e-9);
    EXPECT_NEAR(dist[2], 0.2, 1e-9);
}

// Compares addresses to show that a polygon is made once and then kept, whichever call asks for it
// and whatever flag is passed.
TEST(Geom2Real, EdgePolygonsAreBuiltOnce)
{
    const auto disk = Tolvex2Part::fromTables(tqtolvexgeom::diskTables(DVec2(0, 0), 1));
    const std::shared_ptr<EdgePolygon>& slot = disk->getEdgePolygon(0, false);
    const EdgePolygon* first = slot.get();
    ASSERT_NE(first, nullptr);
    EXPECT_NEAR(first->getArcLength(), std::numbers::pi, 1e-12);
    EXPECT_EQ(disk->getEdgePolygon(0, true).get(), first);
    disk->computeEdgePolygon(0);
    disk->computeEdgePolygons();
    EXPECT_EQ(disk->getEdgePolygon(0, false).get(), first);
    // The two calls treat a missing edge differently: fetching a polygon for index 2 throws, while
    // computing it does nothing.
    EXPECT_EQ(thrownBy([&] { disk->getEdgePolygon(2, false); }).getMessage(0), "TOLVEX_assertion_failure");
    EXPECT_NO_THROW(disk->computeEdgePolygon(2)) << "an empty record is skipped";

    // Reversing an edge drops its polygon; the new one runs the other way.
    disk->swapEdgOrient(0);
    const auto reversed = disk->getEdgePolygon(0, false);
    ASSERT_NE(reversed, nullptr);
    DVec2 start;
    // Position 0 is the start of the polygon. Edge 0 used to start at (1, 0) and now starts at
    // (-1, 0).
    const double s = 0;
    reversed->edgeChainEval(1, &s, 0, &start, nullptr, nullptr, nullptr);
    EXPECT_NEAR(start.x(), -1, 1e-12);
    // Only edge 0 has been turned, so edge 1 still runs along its curve.
    EXPECT_EQ(disk->getBndMfdSense(0), -1);
    EXPECT_EQ(disk->getEdgCrvSense(1), 1);
}

}  // namespace
