/*
 * Feeds DXF records to vngeom::DxfReader and compares the geometry objects, warnings, counters and
 * exceptions that come out with expected ones. The fixture keeps the latest reader in reader_,
 * expands its records into a map keyed by layer name and flattens that map, so indices into a
 * result follow the layer order first and the order of creation within a layer second. Free
 * functions build records as (group code, value) pairs; longer drawings come from Python scripts
 * that also print the points to compare with. Tests that need one layer's list, another layer
 * selection or a coercion setting call expandEntities themselves on reader_.
 */
#include "dxfstandin.h"

#include "stubkit/recorder.h"
#include "tqtolvexgeom/tolvexcurves.h"
#include "tqutil/prop.h"
#include "tqutil/runinfo.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <thread>

namespace {

using dxftesting::edgePoint;
using dxftesting::Pairs;
using dxftesting::tables;
using dxftesting::vertices;
using vnvec::DVec2;

// Converts every layer of files read through the kernel stand-in.
class DxfConvertTest : public dxftesting::DxfStandInTest {
protected:
    // The objects of every layer of the records, in layer order.
    std::vector<std::shared_ptr<Geom>> convert(const std::string& file)
    {
        // The reader goes into the member before the expansion starts, so a test can still look at
        // its counters after the expansion has thrown.
        reader_ = read(file);
        return convertAll();
    }
    // Expands reader_ as it stands, so convert, peerPoints or a direct assignment has to set it
    // first. The separate step lets a test inspect the freshly read file before anything is
    // converted.
    std::vector<std::shared_ptr<Geom>> convertAll()
    {
        // A layer is selected by being a key of this map. Indexing with the name creates an empty
        // list, which selects each layer the reader found; records on layers without a key are
        // left out, as the insert tests below rely on.
        vngeom::DxfLayerGeomsMap layers;
        for (const std::string& name : reader_->layerSet)
            layers[name];
        // Hooks run_ into the expansion; this is the path by which run_.cancel() reaches a
        // conversion under way.
        vngeom::DxfRunner runner;
        runner.info = &run_;
        reader_->expandEntities(reader_->entities, runner, layers);
        std::vector<std::shared_ptr<Geom>> all;
        for (const auto& entry : layers)
            all.insert(all.end(), entry.second.begin(), entry.second.end());
        return all;
    }
    std::vector<std::shared_ptr<Geom>> convertRecords(const Pairs& records)
    {
        return convert(dxftesting::entitiesFile(records));
    }

    // Runs a script of an independent DXF library that writes peer.dxf and prints "kind x y"
    // lines, reads the file and returns the points by kind.
    std::map<std::string, std::vector<DVec2>> peerPoints(const char* script)
    {
        // The script gets the path of peer.dxf as its first argument, and its standard output
        // becomes points.txt. The single quotes keep a path with spaces in one piece for the
        // shell.
        write("write.py", script);
        const std::string command = "/usr/bin/python3 '" + file("write.py").string() + "' '" +
                                    file("peer.dxf").string() + "' > '" + file("points.txt").string() + "'";
        // An EXPECT, since the ASSERT macros return without a value and so cannot stand in a
        // function that returns the map.
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        std::map<std::string, std::vector<DVec2>> points;
        std::ifstream in(file("points.txt"));
        std::string kind;
        double x = 0, y = 0;
        // Stops at the end of the output or at the first line that is not a word and two numbers.
        // Points of one kind keep the order in which they were printed, even when several objects
        // print under that kind, so callers pick them by position.
        while (in >> kind >> x >> y)
            points[kind].emplace_back(x, y);
        // The drawing is only read here; the caller converts it with convertAll or expandEntities.
        reader_ = std::make_unique<vngeom::DxfReader>(widePath(L"peer.dxf"));
        return points;
    }

    // Reader of the latest file, null until the first one is read. Each conversion of records
    // replaces it, so warnings and counters must be looked at before the next call.
    std::unique_ptr<vngeom::DxfReader> reader_;
    // Shared by the conversions of one test; after a cancel, the cancel test initialises it again
    // before the next use.
    vnutil::RunInfo run_;
};

// The size check guards the indexing in the loop. Its ASSERT leaves this function alone, so the
// calling test goes on after a mismatch.
void expectNear(const std::vector<DVec2>& actual, const std::vector<DVec2>& expected, const std::string& what)
{
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (std::size_t i = 0; i < actual.size(); ++i) {
        EXPECT_NEAR(actual[i][0], expected[i][0], 1e-12) << what << " vertex " << i;
        EXPECT_NEAR(actual[i][1], expected[i][1], 1e-12) << what << " vertex " << i;
    }
}

// A circle arc about (3, 4) with radius 1 on layer A, its angles in degrees. The further pairs go
// to the end of the same record, which is how tests add an extrusion.
Pairs arc(const std::string& start, const std::string& end, const Pairs& more = {})
{
    Pairs p{{"0", "ARC"}, {"8", "A"}, {"10", "3"}, {"20", "4"}, {"40", "1"}, {"50", start}, {"51", end}};
    p.insert(p.end(), more.begin(), more.end());
    return p;
}

// std::to_string writes six decimals, so differences below 1e-6 would be lost: 1.00001 is written
// as 1.000010 and keeps its offset.
Pairs line(double x0, double y0, double x1, double y1, const std::string& layer = "L")
{
    return {{"0", "LINE"}, {"8", layer}, {"10", std::to_string(x0)}, {"20", std::to_string(y0)},
            {"11", std::to_string(x1)}, {"21", std::to_string(y1)}};
}

// The list holds copies of its parts, so a sequence may be extended by itself, as in five =
// concat({five, insert("B")}).
Pairs concat(std::initializer_list<Pairs> parts)
{
    Pairs all;
    for (const Pairs& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

TEST_F(DxfConvertTest, ArcsSplitIntoQuarterPiecesAndFullCirclesEncloseADomain)
{
    // kind is the expected getType value, 2 for the closed circles and 1 for the open arcs of this
    // test. edges counts pieces of at most 90 degrees: a sweep of 270 gives three, one of 20 gives
    // one.
    struct Case {
        std::string start, end;
        int kind;
        std::size_t edges;
    };
    // Equal angles mean a full turn and not an empty arc. From 350 to 10 the sweep passes through
    // 0 and measures 20 degrees, although the end value is the smaller one.
    for (const Case& c : {Case{"30", "30", 2, 4}, Case{"0", "360", 2, 4}, Case{"350", "10", 1, 1},
                          Case{"0", "180", 1, 2}, Case{"0", "270", 1, 3}}) {
        const auto geoms = convertRecords(arc(c.start, c.end));
        ASSERT_EQ(geoms.size(), 1u) << c.start << " " << c.end;
        EXPECT_EQ(geoms[0]->getType(), c.kind) << c.start << " " << c.end;
        EXPECT_EQ(tables(geoms[0]).edges.size(), c.edges) << c.start << " " << c.end;
        // Every piece lies on the circle.
        for (std::size_t e = 0; e < c.edges; ++e)
            EXPECT_NEAR((edgePoint(geoms[0], static_cast<int>(e), 0.3) - DVec2(3, 4)).norm(), 1.0, 1e-12);
    }
    const auto full = convertRecords(arc("30", "30"));
    EXPECT_EQ(tables(full[0]).numDomains, 1);
    EXPECT_EQ(tables(full[0]).edges[0].up, 1);
    const auto across = convertRecords(arc("350", "10"));
    // -pi/18 is 350 degrees less a full turn. The start lies below the centre's height and the end
    // above it, which shows that the arc runs counterclockwise through 0 and not back over 340
    // degrees.
    expectNear(vertices(across[0]),
               {DVec2(3 + std::cos(-M_PI / 18), 4 + std::sin(-M_PI / 18)), DVec2(3 + std::cos(M_PI / 18), 4 + std::sin(M_PI / 18))},
               "350 to 10");
}

TEST_F(DxfConvertTest, ExtrusionMirrorsDownwardRecordsAndRefusesTiltedOnes)
{
    // Codes 210, 220 and 230 hold the extrusion direction. With (0, 0, -1) the record's x axis
    // points along the world's -x, so the arc's ends (4, 4) and (3, 5) land on (-4, 4) and (-3,
    // 5).
    const Pairs down{{"210", "0"}, {"220", "0"}, {"230", "-1"}};
    const auto mirrored = convertRecords(arc("0", "90", down));
    expectNear(vertices(mirrored[0]), {DVec2(-4, 4), DVec2(-3, 5)}, "mirrored arc");
    // The circle starts at its angle 0, so the vertex with index 1 is the quarter point (3, 5),
    // mirrored to (-3, 5).
    const auto circle = convertRecords({{"0", "CIRCLE"}, {"8", "A"}, {"10", "3"}, {"20", "4"}, {"40", "1"},
                                        {"210", "0"}, {"220", "0"}, {"230", "-1"}});
    EXPECT_NEAR(vertices(circle[0])[1][0], -3, 1e-12);
    EXPECT_NEAR(vertices(circle[0])[1][1], 5, 1e-12);
    // An ellipse gives its centre and major axis in world coordinates, so they are not mirrored;
    // the downward direction turns the minor axis from (0, 1) to (0, -1). Parameter pi/2 then lies
    // at (0, -1) and parameter 0 at (2, 0). Codes 210 and 220 are left out here and count as zero.
    const auto ellipse = convertRecords({{"0", "ELLIPSE"}, {"8", "A"}, {"10", "0"}, {"20", "0"}, {"11", "2"},
                                         {"21", "0"}, {"40", "0.5"}, {"41", "0"}, {"42", "1.5707963267948966"},
                                         {"230", "-1"}});
    // The range negated: from -pi/2 to 0, built as read.
    expectNear(vertices(ellipse[0]), {DVec2(0, -1), DVec2(2, 0)}, "downward ellipse");
    // 0.6 and 0.8 make a vector of length 1, so it is the tilt that gets the record refused and
    // not the length.
    const Pairs tilted{{"210", "0"}, {"220", "0.6"}, {"230", "0.8"}};
    // FAIL reports and returns without throwing, so the handler below sees just what the
    // conversion throws.
    try {
        convertRecords(arc("0", "90", tilted));
        FAIL() << "tilted arc converted";
    } catch (const vnbase::Exception& e) {
        EXPECT_EQ(e.getMessage(0), "Only_dxf_files_describing_2d_geometries_can_be_imported");
    }
    // A zero extrusion is no direction.
    try {
        convertRecords(arc("0", "90", {{"210", "0"}, {"220", "0"}, {"230", "0"}}));
        FAIL() << "arc without extrusion direction converted";
    } catch (const vnbase::Exception& e) {
        EXPECT_EQ(e.getMessage(0), "Only_dxf_files_describing_2d_geometries_can_be_imported");
    }
    // The ends of a LINE are world coordinates, so an extrusion does not move them, and the line
    // converts with the same tilt that stops an arc.
    Pairs tiltedLine = line(0, 0, 1, 0);
    tiltedLine.insert(tiltedLine.end(), tilted.begin(), tilted.end());
    EXPECT_EQ(convertRecords(tiltedLine).size(), 1u);
}

TEST_F(DxfConvertTest, EllipsesFullAndPartial)
{
    // Centre (1, 1), major axis (0, 2) and ratio 0.5, which makes the minor axis (-1, 0). The
    // parameter runs in radians from 0 to t1, so pi/2 lies at (0, 1) and pi at (1, -1).
    const auto ellipse = [&](const std::string& t1) {
        return convertRecords({{"0", "ELLIPSE"}, {"8", "A"}, {"10", "1"}, {"20", "1"}, {"11", "0"}, {"21", "2"},
                               {"40", "0.5"}, {"41", "0"}, {"42", t1}});
    };
    const auto full = ellipse("6.283185307179586");
    EXPECT_EQ(full[0]->getType(), 2);
    // Major axis along y: rotated by 90 degrees about the centre.
    expectNear(vertices(full[0]), {DVec2(1, 3), DVec2(0, 1), DVec2(1, -1), DVec2(2, 1)}, "full ellipse");
    // Half a turn is cut into two quarters. The vertex between them is not compared, just the two
    // outer ends.
    const auto half = ellipse("3.141592653589793");
    EXPECT_EQ(half[0]->getType(), 1);
    EXPECT_EQ(tables(half[0]).edges.size(), 2u);
    expectNear({vertices(half[0]).front(), vertices(half[0]).back()}, {DVec2(1, 3), DVec2(1, -1)}, "half ellipse");
}

TEST_F(DxfConvertTest, DegenerateLinesGiveNothing)
{
    EXPECT_TRUE(convertRecords(line(1, 2, 1, 2)).empty());
    // The same gap of 0.00001 vanishes near 1000000 and survives near 1, so what counts as
    // degenerate depends on the size of the coordinates and not on the length alone.
    EXPECT_TRUE(convertRecords(line(1000000, 0, 1000000.00001, 0)).empty());
    EXPECT_EQ(convertRecords(line(1, 0, 1.00001, 0)).size(), 1u);
}

TEST_F(DxfConvertTest, BulgesTurnToTheirSideAndPolylinesComposeOnlyWhenOff)
{
    // A bulge is the tangent of a quarter of the arc's angle, so 1 and -1 are half circles.
    // Between (0, 0) and (2, 0) the centre is (1, 0) and the radius 1; a positive bulge turns
    // counterclockwise and passes (1, -1), a negative one passes (1, 1).
    for (const auto& [bulge, through] : {std::pair("1", DVec2(1, -1)), std::pair("-1", DVec2(1, 1))}) {
        // Code 42 belongs to the vertex before it and bends the segment that leaves this vertex.
        // The half circle arrives as two quarter pieces, hence three vertices with the turning
        // point in the middle.
        const auto geoms = convertRecords({{"0", "LWPOLYLINE"}, {"8", "A"}, {"90", "2"}, {"70", "0"}, {"10", "0"},
                                           {"20", "0"}, {"42", bulge}, {"10", "2"}, {"20", "0"}});
        ASSERT_EQ(geoms.size(), 1u);
        const auto v = vertices(geoms[0]);
        ASSERT_EQ(v.size(), 3u) << bulge;
        expectNear({v[1]}, {through}, std::string("bulge ") + bulge);
    }
    // Flag 70 with value 1 closes the polyline: the fourth side from (0, 1) to (0, 0) comes from
    // the flag, as the first vertex is not repeated. By default each side is an object of its own.
    const Pairs square{{"0", "LWPOLYLINE"}, {"8", "A"}, {"90", "4"}, {"70", "1"}, {"10", "0"}, {"20", "0"},
                       {"10", "1"}, {"20", "0"}, {"10", "1"}, {"20", "1"}, {"10", "0"}, {"20", "1"}};
    EXPECT_EQ(convertRecords(square).size(), 4u);
    // Expands the reader left by the line above a second time. With this setting the four sides
    // arrive as one object whose edges share their corners, so it has four vertices and not eight.
    reader_->coercion = 2;
    vngeom::DxfLayerGeomsMap layers{{"A", {}}};
    vngeom::DxfRunner runner;
    reader_->expandEntities(reader_->entities, runner, layers);
    ASSERT_EQ(layers["A"].size(), 1u);
    EXPECT_EQ(tables(layers["A"][0]).edges.size(), 4u);
    EXPECT_EQ(tables(layers["A"][0]).vertices.size(), 4u);
}

TEST_F(DxfConvertTest, SolidOutlineRunsAroundTheCorners)
{
    // A SOLID lists its corners in zigzag order: the third is (0, 1) and the fourth (1, 1). The
    // outline therefore has to visit them as first, second, fourth, third; taken as listed, two of
    // the sides would cross.
    const auto geoms = convertRecords({{"0", "SOLID"}, {"8", "A"}, {"10", "0"}, {"20", "0"}, {"11", "1"}, {"21", "0"},
                                       {"12", "0"}, {"22", "1"}, {"13", "1"}, {"23", "1"}});
    ASSERT_EQ(geoms.size(), 4u);
    const std::vector<DVec2> corners{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    // The remainder leads the last side from (0, 1) back to (0, 0).
    for (std::size_t k = 0; k < 4; ++k)
        expectNear(vertices(geoms[k]), {corners[k], corners[(k + 1) % 4]}, "side " + std::to_string(k));
}

// A cubic spline, as code 71 is fixed to 3, so a clamped knot list needs four more entries than
// there are points: 8 knots for 4 points, 11 for 7. Without weights the curve is polynomial.
Pairs spline(const std::vector<DVec2>& points, const std::vector<std::string>& knots,
             const std::vector<std::string>& weights = {})
{
    Pairs p{{"0", "SPLINE"}, {"8", "A"}, {"71", "3"}};
    for (const auto& k : knots)
        p.push_back({"40", k});
    for (const auto& w : weights)
        p.push_back({"41", w});
    for (const auto& c : points) {
        p.push_back({"10", std::to_string(c[0])});
        p.push_back({"20", std::to_string(c[1])});
    }
    return p;
}

TEST_F(DxfConvertTest, SplinesSplitIntoBezierSegmentsAndRepairCollapsedOnes)
{
    // Fourfold knots at both ends and none between make one span, whose Bezier control points are
    // the spline's own points. The cases below can thus state their segment directly.
    const std::vector<std::string> single{"0", "0", "0", "0", "1", "1", "1", "1"};
    EXPECT_EQ(convertRecords(spline({{0, 0}, {1, 1}, {2, 1}, {3, 0}}, single)).size(), 1u);
    // The knots 0, 1, 2, 3 and 4 bound four spans of non-zero length, and each becomes an object
    // of its own.
    EXPECT_EQ(convertRecords(spline({{0, 0}, {1, 1}, {2, 1}, {3, 0}, {4, 2}, {5, 0}, {6, 1}},
                                    {"0", "0", "0", "0", "1", "2", "3", "4", "4", "4", "4"}))
                  .size(),
              4u);
    // Collapsed segments lie on the line from a to b, some running out and back. The expected end
    // is the farthest point reached. For a, b, b, a the share of b is 3t(1-t), at most 3/4 at t =
    // 1/2, so the end is (4, 3.5). For a, a, b, a it is 3t^2(1-t), at most 4/9 at t = 2/3.
    const DVec2 a(1, 2), b(5, 4);
    struct Case {
        std::vector<DVec2> points;
        DVec2 end;
    };
    for (const Case& c : {Case{{a, a, b, b}, b}, Case{{a, b, b, a}, a * 0.25 + b * 0.75},
                          Case{{a, a, b, a}, a * (5.0 / 9) + b * (4.0 / 9)}}) {
        const auto geoms = convertRecords(spline(c.points, single));
        ASSERT_EQ(geoms.size(), 1u);
        ASSERT_EQ(tables(geoms[0]).edges.size(), 1u);
        expectNear(vertices(geoms[0]), {a, c.end}, "repaired segment");
        // A straight segment now.
        expectNear({edgePoint(geoms[0], 0, 0.5)}, {(a + c.end) * 0.5}, "repaired midpoint");
    }
    // Four equal points have no extent, so there is nothing to repair and no object is made.
    EXPECT_TRUE(convertRecords(spline({a, a, a, a}, single)).empty());
}

TEST_F(DxfConvertTest, RationalSplinesLieOnTheirCircle)
{
    // A quadratic with the points (1, 0), (1, 1), (0, 1) and the middle weight cos 45 degrees is
    // exactly a quarter of the unit circle.
    Pairs quarter{{"0", "SPLINE"}, {"8", "A"}, {"71", "2"}};
    for (const char* k : {"0", "0", "0", "1", "1", "1"})
        quarter.push_back({"40", k});
    for (const char* w : {"1", "0.7071067811865476", "1"})
        quarter.push_back({"41", w});
    // The parity of the pairs so far chooses between x and y. Three header pairs, six knots and
    // three weights make 12, so the first coordinate gets code 10 and the next one 20. Adding a
    // single pair above would swap the two.
    for (const char* c : {"1", "0", "1", "1", "0", "1"})
        quarter.push_back({quarter.size() % 2 ? "20" : "10", c});
    const auto geoms = convertRecords(quarter);
    ASSERT_EQ(geoms.size(), 1u);
    // This fails if the weights are dropped: with equal weights the middle of the curve would be
    // (0.75, 0.75), about 1.06 from the origin.
    for (const double t : {0.1, 0.25, 0.5, 0.8})
        EXPECT_NEAR(edgePoint(geoms[0], 0, t).norm(), 1.0, 1e-12) << t;
}

// A kernel that builds a quartic Bezier curve given as the degree elevation of a cubic as that
// cubic, so that the approximation of curves of degree 4 can run.
class DxfconvertQuarticKernel : public tqtolvexgeom::TolvexGeomUtil {
public:
    // Passes other degrees on unchanged. For degree 4 it ignores w and does not read the middle
    // point, so it fits only curves with equal weights that really are elevated cubics.
    std::shared_ptr<TolvexCurve2> createBezierCurve2(int degree, const double* x, const double* y,
                                                     const double* w) const override
    {
        if (degree != 4)
            return TolvexGeomUtil::createBezierCurve2(degree, x, y, w);
        // Undoes the elevation. The quartic's second point is Q1 = P0/4 + 3/4 P1, so P1 = (4 Q1 -
        // Q0)/3, and likewise from the other end. In the test below Q1 = (0.75, 2.25) and Q0 = (0,
        // 0) give back P1 = (1, 3).
        const double cx[] = {x[0], (4 * x[1] - x[0]) / 3, (4 * x[3] - x[4]) / 3, x[4]};
        const double cy[] = {y[0], (4 * y[1] - y[0]) / 3, (4 * y[3] - y[4]) / 3, y[4]};
        const double cw[] = {1, 1, 1, 1};
        return TolvexGeomUtil::createBezierCurve2(3, cx, cy, cw);
    }
};

// The cubic in Bernstein form for s from 0 to 1; p must hold four points.
DVec2 dxfconvertCubic(const std::vector<DVec2>& p, double s)
{
    const double r = 1 - s;
    return p[0] * (r * r * r) + p[1] * (3 * r * r * s) + p[2] * (3 * r * s * s) + p[3] * (s * s * s);
}

// The distance of x from the cubic Bezier curve of p: the nearest of dense samples, refined by a
// ternary search over the neighbouring intervals.
double dxfconvertDistanceToCubic(const std::vector<DVec2>& p, const DVec2& x)
{
    const int n = 2000;
    int best = 0;
    for (int k = 1; k <= n; ++k)
        if ((dxfconvertCubic(p, double(k) / n) - x).norm() < (dxfconvertCubic(p, double(best) / n) - x).norm())
            best = k;
    // The nearest point lies within one sample step on either side of the best sample. The
    // clamping keeps the range on the curve when the best sample is its first or last point.
    double lo = std::max(0.0, (best - 1.0) / n), hi = std::min(1.0, (best + 1.0) / n);
    // Each step keeps two thirds of the range, so a hundred steps shrink it to the limit of double
    // precision. The search needs a single minimum in the range, which the dense sampling before
    // it provides.
    for (int step = 0; step < 100; ++step) {
        const double a = lo + (hi - lo) / 3, b = hi - (hi - lo) / 3;
        if ((dxfconvertCubic(p, a) - x).norm() < (dxfconvertCubic(p, b) - x).norm())
            hi = b;
        else
            lo = a;
    }
    return (dxfconvertCubic(p, (lo + hi) / 2) - x).norm();
}

TEST_F(DxfConvertTest, SplinesOfDegreeFourAreApproximatedOnTheirCurve)
{
    // The cubic P elevated to degree 4: Q_i = (i / 4) P_(i-1) + (1 - i / 4) P_i.
    const std::vector<DVec2> p{{0, 0}, {1, 3}, {3, 3}, {4, 0}};
    // Gives (0, 0), (0.75, 2.25), (2, 3), (3.25, 2.25) and (4, 0). These have few decimals, so
    // std::to_string writes them without rounding.
    std::vector<DVec2> q{p[0]};
    for (int i = 1; i < 4; ++i)
        q.push_back(p[i - 1] * (i / 4.0) + p[i] * (1 - i / 4.0));
    q.push_back(p[3]);
    // Five points of degree 4 need ten knots; five zeros and five ones make a single span.
    Pairs quartic{{"0", "SPLINE"}, {"8", "A"}, {"71", "4"}};
    for (const char* k : {"0", "0", "0", "0", "0", "1", "1", "1", "1", "1"})
        quartic.push_back({"40", k});
    for (const DVec2& c : q) {
        quartic.push_back({"10", std::to_string(c[0])});
        quartic.push_back({"20", std::to_string(c[1])});
    }
    // The stand-in's own builder stops at degree 3.
    try {
        convertRecords(quartic);
        FAIL() << "converted";
    } catch (const vnbase::Exception& e) {
        EXPECT_EQ(e.getMessage(0), "Internal_geometry_error");
    }

    // Replaces the global geometry kernel, so it has to come after the failing conversion above
    // and before the next one.
    ITolvexGeomUtil::theTolvexGeomUtil = std::make_shared<DxfconvertQuarticKernel>();
    const auto geoms = convertRecords(quartic);
    ASSERT_EQ(geoms.size(), 1u);
    expectNear(vertices(geoms[0]), {p[0], p[3]}, "quartic");
    const auto& edge = tables(geoms[0]).edges.at(0);
    // The edge must not hold a plain Bezier curve: that would mean the kernel's cubic was passed
    // through and no approximation took place.
    EXPECT_EQ(dynamic_cast<const TolvexBezier2*>(edge.curve2.get()), nullptr);
    // Within ten times the approximation's tolerance, 1e-6 of the box's largest side 4.
    for (int k = 0; k <= 20; ++k) {
        // Derivative order 0 asks for the point alone, hence the null pointers for the
        // derivatives. The 21 parameters are spread evenly over the edge's own range from t0 to
        // t1, ends included.
        double x[2];
        edge.curve2->evalDeriv(0, x, nullptr, nullptr, nullptr, edge.t0 + (edge.t1 - edge.t0) * k / 20);
        EXPECT_LT(dxfconvertDistanceToCubic(p, DVec2(x[0], x[1])), 4e-5) << k;
    }
}

// Puts the BLOCKS section before ENTITIES, so the block definitions precede the inserts that use
// them.
std::string blocksFile(const Pairs& blocks, const Pairs& entities)
{
    Pairs all{{"0", "SECTION"}, {"2", "BLOCKS"}};
    all.insert(all.end(), blocks.begin(), blocks.end());
    all.insert(all.end(), {{"0", "ENDSEC"}, {"0", "SECTION"}, {"2", "ENTITIES"}});
    all.insert(all.end(), entities.begin(), entities.end());
    all.insert(all.end(), {{"0", "ENDSEC"}, {"0", "EOF"}});
    return dxftesting::text(all);
}

// x is the x coordinate of the base point, the point of the block that an insert puts at its own
// position; y is fixed to 0.
Pairs block(const std::string& name, const Pairs& records, const std::string& x = "0")
{
    Pairs p{{"0", "BLOCK"}, {"8", "0"}, {"2", name}, {"10", x}, {"20", "0"}};
    p.insert(p.end(), records.begin(), records.end());
    p.push_back({"0", "ENDBLK"});
    return p;
}

// Inserts at (10, 20). The further pairs carry scale, rotation and array counts; layer is that of
// the insert itself and is independent of the layers of the block's records.
Pairs insert(const std::string& name, const Pairs& more = {}, const std::string& layer = "L")
{
    Pairs p{{"0", "INSERT"}, {"8", layer}, {"2", name}, {"10", "10"}, {"20", "20"}};
    p.insert(p.end(), more.begin(), more.end());
    return p;
}

TEST_F(DxfConvertTest, InsertsPlaceArraysOfTheirBlockAlongTheTurnedAxes)
{
    // Three columns 100 apart and two rows 1000 apart, turned by 90 degrees, with x scale 2. The
    // scale acts on the block's content but not on the spacing: the second column starts at y =
    // 120 and not at 220. The rows run fastest in the resulting order.
    const Pairs grid{{"70", "3"}, {"71", "2"}, {"44", "100"}, {"45", "1000"}, {"50", "90"}, {"41", "2"}};
    const auto geoms = convert(blocksFile(block("B", line(1, 0, 2, 0), "1"), insert("B", grid)));
    ASSERT_EQ(geoms.size(), 6u);
    std::vector<DVec2> starts;
    for (const auto& g : geoms)
        starts.push_back(vertices(g)[0]);
    // (1, 0) - base (1, 0) stays at the origin; (2, 0) scaled by 2 and turned onto (0, 2); the
    // column offsets (100, 0) turn onto (0, 100), the row offsets (0, 1000) onto (-1000, 0).
    expectNear(starts, {{10, 20}, {-990, 20}, {10, 120}, {-990, 120}, {10, 220}, {-990, 220}}, "array starts");
    // The line's length of 1 is doubled and turned upwards, so the first copy ends at (10, 20) +
    // (0, 2).
    expectNear({vertices(geoms[0])[1]}, {DVec2(10, 22)}, "turned end");
}

TEST_F(DxfConvertTest, InsertWarningsCountingAndRecursionGuard)
{
    // The insert's own layer not selected.
    reader_ = read(blocksFile(block("B", line(0, 0, 1, 0)), concat({insert("B", {}, "Q"), line(5, 5, 6, 6)})));
    // The block's line is on the selected layer L, but its insert is on Q. The insert's layer
    // decides first, so nothing of the block is drawn and just the loose line remains.
    vngeom::DxfLayerGeomsMap layers{{"L", {}}};
    vngeom::DxfRunner runner;
    reader_->expandEntities(reader_->entities, runner, layers);
    EXPECT_EQ(reader_->warnings, (std::vector<std::string>{"No_insert_of_block_Layer_X_not_included_in_import#Q"}));
    EXPECT_EQ(layers["L"].size(), 1u);

    // Five inserts of one block record: six records counted.
    Pairs five;
    for (int i = 0; i < 5; ++i)
        five = concat({five, insert("B")});
    const auto placed = convert(blocksFile(block("B", line(0, 0, 1, 0)), five));
    EXPECT_EQ(placed.size(), 5u);
    // The five inserts count as one each and the block's line as one, although it is drawn five
    // times.
    EXPECT_EQ(reader_->nConverted, 6);

    // Records on unselected layers only; a block inserting itself; two blocks inserting each other.
    struct Case {
        Pairs blocks;
        std::vector<std::string> warnings;
        std::size_t objects;
    };
    // The loose line gives one object in each case. In the second, the block's line is drawn once
    // and the inner insert of B draws nothing and warns. In the third, B reaches C, whose insert
    // of B is stopped with a warning; that leaves C empty, so C warns next. The inner warning
    // comes first.
    for (const Case& c :
         {Case{block("B", line(0, 0, 1, 0, "Z")), {"No_inserted_entities_for_block_X#B"}, 1},
          Case{block("B", concat({line(0, 0, 1, 0), insert("B")})), {"No_inserted_entities_for_block_X#B"}, 2},
          Case{concat({block("B", concat({line(0, 0, 1, 0), insert("C")})), block("C", insert("B"))}),
               {"No_inserted_entities_for_block_X#B", "No_inserted_entities_for_block_X#C"},
               2}}) {
        reader_ = read(blocksFile(c.blocks, concat({insert("B"), line(5, 5, 6, 6)})));
        vngeom::DxfLayerGeomsMap only{{"L", {}}};
        vngeom::DxfRunner r;
        reader_->expandEntities(reader_->entities, r, only);
        EXPECT_EQ(reader_->warnings, c.warnings);
        EXPECT_EQ(only["L"].size(), c.objects);
    }
}

TEST_F(DxfConvertTest, CancelStopsAtTheNextRecordAndInsideAHugeArray)
{
    run_.initRun(nullptr, nullptr, false, true);
    // The cancel is set before the conversion begins, so this half does not depend on timing.
    run_.cancel();
    try {
        convertRecords(concat({line(0, 0, 1, 0), line(0, 0, 2, 0)}));
        FAIL() << "not cancelled";
    } catch (const vnbase::CancelException& e) {
        EXPECT_EQ(e.getMessage(0), "<CANCEL>DXF_import_cancelled");
        // The first of the two records is already counted when the cancel is noticed; the second
        // is not reached.
        EXPECT_EQ(reader_->nConverted, 1);
    }
    // A billion copies: the cancel arrives once the block's line exists.
    run_.initRun(nullptr, nullptr, false, true);
    // Waits until the recorder holds two calls, so that the cancel falls into the copying of the
    // array and not before it. The thread ends only once those calls have been recorded.
    std::thread canceller([&] {
        while (tqstub::calls().size() < 2) {
            std::this_thread::yield();
        }
        run_.cancel();
    });
    // 100000 columns by 10000 rows. convert goes straight to expandEntities, and the refusal of
    // huge expansions tested below is the business of convertToGeoms, so here nothing but the
    // cancel ends the copying.
    EXPECT_THROW(convert(blocksFile(block("B", line(0, 0, 1, 0)), insert("B", {{"70", "100000"}, {"71", "10000"}}))),
                 vnbase::CancelException);
    // EXPECT_THROW lets the test go on in either outcome, so the join is reached; destroying a
    // thread that has not been joined would end the program.
    canceller.join();
}

TEST_F(DxfConvertTest, ExpansionsBeyondAMillionCopiesAndSelfInsertingBlocksAreRefusedBeforeAnyWork)
{
    // Forty blocks, each inserting the one below twice: 2^40 lines.
    Pairs nested = block("B0", line(0, 0, 1, 0));
    for (int k = 1; k < 40; ++k) {
        const std::string below = "B" + std::to_string(k - 1);
        nested = concat({nested, block("B" + std::to_string(k), concat({insert(below), insert(below)}))});
    }
    struct Case {
        // label appears in failure messages only; block is the name expected as the exception's
        // detail.
        std::string label, file, block;
    };
    // Of the two summed arrays each makes 600000 copies and stays below a million, so the refusal
    // shows that copies add up across inserts. The last two cases are refused for their recursion,
    // where expandEntities alone just warns.
    const Case cases[] = {
        {"array", blocksFile(block("B", line(0, 0, 1, 0)), insert("B", {{"70", "100000"}, {"71", "100000"}})), "B"},
        // Named by the first block past the limit: B20 makes 2^20 lines.
        {"nested", blocksFile(nested, insert("B39")), "B20"},
        {"arrays in sum", blocksFile(block("B", line(0, 0, 1, 0)), concat({insert("B", {{"70", "1000"}, {"71", "600"}}),
                                                                          insert("B", {{"70", "1000"}, {"71", "600"}})})),
         "B"},
        {"itself", blocksFile(block("B", concat({line(0, 0, 1, 0), insert("B")})), insert("B")), "B"},
        {"through another",
         blocksFile(concat({block("B", concat({line(0, 0, 1, 0), insert("C")})), block("C", insert("B"))}), insert("B")),
         "B"},
    };
    for (const Case& c : cases) {
        reader_ = read(c.file);
        // Cleared after the reading, so the check for an empty recorder below covers this case's
        // conversion and nothing left over from earlier cases.
        tqstub::clear();
        vnbase::Prop options;
        try {
            // ADD_FAILURE after this call records the failure without leaving the test, so the
            // remaining cases still run.
            reader_->convertToGeoms(options, run_);
            ADD_FAILURE() << c.label << " converted";
        } catch (const vnbase::Exception& e) {
            EXPECT_EQ(e.getMessage(0), "Error_parsing_file") << c.label;
            EXPECT_EQ(e.getDetail(0), c.block) << c.label;
        }
        // Refused before the first curve was built.
        EXPECT_TRUE(tqstub::calls().empty()) << c.label;
        EXPECT_EQ(reader_->nConverted, 0) << c.label;
    }
    // Copies on a layer that is not chosen are not counted.
    reader_ = read(blocksFile(block("B", line(0, 0, 1, 0, "Z")), concat({insert("B", {{"70", "100000"}, {"71", "100000"}}),
                                                                       line(5, 5, 6, 6)})));
    vnbase::Prop only;
    // The insert is on L, but the line of its block is on Z. None of the 10^10 copies would be
    // drawn, so the limit is not reached and the loose line is the one object.
    only.setVectorString("layers", {"L"});
    reader_->convertToGeoms(only, run_);
    EXPECT_EQ(reader_->getGeoms().size(), 1u);
}

TEST_F(DxfConvertTest, InsertOfUnknownBlockAndInsertConvertCall)
{
    EXPECT_TRUE(convertRecords(insert("nothing")).empty());
    EXPECT_EQ(reader_->warnings, (std::vector<std::string>{"No_inserted_entities_for_block_X#nothing"}));
    std::vector<std::shared_ptr<Geom>> out;
    vngeom::DxfRunner runner;
    try {
        // The record is the INSERT read two lines above. Inserts are resolved by expandEntities;
        // asking such a record to convert itself is an internal error.
        reader_->entities[0]->convert(runner, out);
        FAIL();
    } catch (const vnbase::Exception& e) {
        EXPECT_EQ(e.getMessage(0), "Internal_geometry_error");
    }
}

// Writes a drawing with an independent DXF library to argv[1] and prints, per object in
// creation order, the points where that library places its ends ("kind x y" lines).
constexpr const char* dxfconvertPeerScript = R"(import sys, math
import ezdxf
path = sys.argv[1]
doc = ezdxf.new("R2000")
door = doc.blocks.new(name="Door", base_point=(0.5, 0.25))
door.add_line((0, 0), (1, 0.125), dxfattribs={"layer": "Doors"})
msp = doc.modelspace()
out = []
def pt(name, p):
    out.append("%s %.17g %.17g" % (name, p[0], p[1]))
l = msp.add_line((0, 0), (10, 0.5), dxfattribs={"layer": "Lines"})
pt("line", l.dxf.start); pt("line", l.dxf.end)
a = msp.add_arc((3, 4), 2, 30, 120, dxfattribs={"layer": "Arcs"})
pt("arc", a.start_point); pt("arc", a.end_point)
c = msp.add_circle((1.5, 2.5), 0.75, dxfattribs={"layer": "Circles"})
for v in c.vertices([0, 90, 180, 270]): pt("circle", v)
e = msp.add_ellipse((1, 1), major_axis=(3, 1), ratio=0.5, start_param=0.25, end_param=2.5, dxfattribs={"layer": "Ellipses"})
pt("ellipse", e.start_point); pt("ellipse", e.end_point)
p = msp.add_lwpolyline([(0, 0, 0.5), (4, 0, 0), (4, 3, 0)], format="xyb", close=False, dxfattribs={"layer": "Polylines"})
for seg in p.virtual_entities():
    pt(seg.dxftype().lower(), seg.start_point if seg.dxftype() == "ARC" else seg.dxf.start)
    pt(seg.dxftype().lower(), seg.end_point if seg.dxftype() == "ARC" else seg.dxf.end)
s = msp.add_open_spline([(0, 0), (1, 2), (3, 2), (4, 0)], degree=3, dxfattribs={"layer": "Splines"})
ct = s.construction_tool()
pt("spline", ct.point(0.0)); pt("spline", ct.point(ct.max_t * 0.5)); pt("spline", ct.point(ct.max_t))
i = msp.add_blockref("Door", (5, 6), dxfattribs={"layer": "Doors", "xscale": 2, "yscale": 3, "rotation": 45})
for v in i.virtual_entities():
    pt("insert", v.dxf.start); pt("insert", v.dxf.end)
doc.saveas(path)
print("\n".join(out))
)";

TEST_F(DxfConvertTest, DrawingsOfAnIndependentLibraryImportWhereItPlacesThem)
{
    auto expected = peerPoints(dxfconvertPeerScript);
    const auto geoms = convertAll();
    // Layers in name order: Arcs, Circles, Doors, Ellipses, Lines, Polylines, Splines.
    ASSERT_EQ(geoms.size(), 8u);
    const double tol = 1e-9 * 10;
    // Arcs of more than 90 degrees have inner vertices where their pieces meet; the script does
    // not print those, so just the outer ends are compared.
    const auto ends = [&](const std::shared_ptr<Geom>& g) {
        const auto v = vertices(g);
        return std::vector<DVec2>{v.front(), v.back()};
    };
    const auto near = [&](const std::vector<DVec2>& actual, const std::vector<DVec2>& wanted, const std::string& what) {
        ASSERT_EQ(actual.size(), wanted.size()) << what;
        for (std::size_t i = 0; i < actual.size(); ++i)
            EXPECT_LT((actual[i] - wanted[i]).norm(), tol) << what << " " << i;
    };
    near(ends(geoms[0]), {expected["arc"][0], expected["arc"][1]}, "arc");
    near(vertices(geoms[1]), expected["circle"], "circle");
    near(ends(geoms[2]), expected["insert"], "insert");
    near(ends(geoms[3]), expected["ellipse"], "ellipse");
    near(ends(geoms[4]), {expected["line"][0], expected["line"][1]}, "line");
    // The script prints the polyline's segments under the same kinds as the separate objects. The
    // arc's points 0 and 1 are those of the ARC, 2 and 3 those of the bulged segment; the line's
    // points are shared out the same way.
    near(ends(geoms[5]), {expected["arc"][2], expected["arc"][3]}, "bulge");
    near(ends(geoms[6]), {expected["line"][2], expected["line"][3]}, "polyline line");
    // The spline is one span, so parameter 0.5 of its edge corresponds to the middle of the
    // script's parameter range.
    near({ends(geoms[7])[0], edgePoint(geoms[7], 0, 0.5), ends(geoms[7])[1]}, expected["spline"], "spline");
}

// Writes to argv[1] what an independent DXF library places in world coordinates: a downward arc
// with the polyline contours that close it, closed splines plain and rational, a spline by fit
// points, a polyface mesh beside a line and a mirrored insert inside a turned one. Prints
// "kind x y" lines: the world ends of the contour pieces and of the nested line and, per closed
// spline, three points of each of its four domain spans.
constexpr const char* dxfconvertCorpusScript = R"(import sys
import ezdxf
path = sys.argv[1]
doc = ezdxf.new("R2000")
msp = doc.modelspace()
out = []
def pt(name, p):
    out.append("%s %.17g %.17g" % (name, p[0], p[1]))
down = {"extrusion": (0, 0, -1)}
a = msp.add_arc((0, 0), 1, 0, 90, dxfattribs=dict(down, layer="Down"))
pt("arc", a.start_point); pt("arc", a.end_point)
lw = msp.add_lwpolyline([(0, 1), (0, 0), (1, 0)], dxfattribs=dict(down, layer="Down"))
for v in lw.vertices_in_wcs(): pt("lwpolyline", v)
p2 = msp.add_polyline2d([(2, 1), (2, 0), (3, 0)], dxfattribs=dict(down, layer="Down2"))
for v in p2.ocs().points_to_wcs(p2.points()): pt("polyline", v)
P = [(0, 0, 0), (2, 0, 0), (2, 2, 0), (0, 2, 0)]
for name, layer, w in (("closed", "Closed", None), ("rational", "Rational", [1, 2, 1, 2])):
    s = msp.add_spline(dxfattribs={"layer": layer})
    if w: s.set_closed_rational(P, w, degree=3)
    else: s.set_closed(P, degree=3)
    ct = s.construction_tool()
    for k in range(4):
        for t in (0.0, 0.3, 0.7):
            pt(name, ct.point(3 + k + t))
msp.add_spline([(0, 0), (1, 1), (2, 0)], dxfattribs={"layer": "Fit"})
mesh = msp.add_polyface(dxfattribs={"layer": "Mesh"})
mesh.append_face([(0, 0, 0), (1, 0, 0), (1, 1, 0), (0, 1, 0)])
msp.add_line((0, 0), (5, 5), dxfattribs={"layer": "Mesh"})
inner = doc.blocks.new(name="Inner", base_point=(1, 0))
inner.add_line((1, 0), (3, 1), dxfattribs={"layer": "Nest"})
outer = doc.blocks.new(name="Outer", base_point=(0, 0.5))
outer.add_blockref("Inner", (2, 2), dxfattribs={"layer": "Nest", "xscale": -1, "rotation": 30})
msp.add_blockref("Outer", (5, 6), dxfattribs={"layer": "Nest", "xscale": 2, "yscale": 2, "rotation": 90})
from ezdxf import disassemble
for e in disassemble.recursive_decompose(msp.query("INSERT")):
    pt("nest", e.dxf.start); pt("nest", e.dxf.end)
doc.saveas(path)
print("\n".join(out))
)";

TEST_F(DxfConvertTest, DownwardContoursClosedSplinesAndSkippedRecordsAsAnIndependentLibrarySeesThem)
{
    auto expected = peerPoints(dxfconvertCorpusScript);
    // Checked before convertAll, as the skipped records are already listed when the file has been
    // read. The line on the mesh's layer is kept all the same.
    EXPECT_EQ(reader_->unsupportedEntities, (std::set<std::string>{"POLYLINE (mesh)", "SPLINE (fit points)"}));
    const auto geoms = convertAll();
    // Layers in name order: Closed (4 spans), Down (arc, 2 lines), Down2 (2 lines), Mesh (the line),
    // Nest (the nested line), Rational (4).
    ASSERT_EQ(geoms.size(), 15u);
    const auto near = [](DVec2 actual, DVec2 wanted, const std::string& what) {
        EXPECT_LT((actual - wanted).norm(), 1e-8) << what << " at (" << wanted[0] << ", " << wanted[1] << ")";
    };
    // first is the index of the first span in the flattened list: Closed fills 0 to 3, and 4 + 3 +
    // 2 + 1 + 1 = 11 objects precede Rational.
    for (const auto& [name, first] : {std::pair<std::string, int>("closed", 0), std::pair<std::string, int>("rational", 11)})
        for (int k = 0; k < 4; ++k) {
            const auto& g = geoms[static_cast<std::size_t>(first + k)];
            // Must be the same fractions as in the script, which prints three points per span;
            // point i of span k is therefore entry 3k + i.
            const double ts[] = {0.0, 0.3, 0.7};
            for (int i = 0; i < 3; ++i)
                near(edgePoint(g, 0, ts[i]), expected[name][static_cast<std::size_t>(3 * k + i)], name);
            // Each span ends where the next begins: the curve is closed.
            near(edgePoint(g, 0, 1.0), expected[name][static_cast<std::size_t>(3 * ((k + 1) % 4))], name + " end");
        }
    const auto ends = [](const std::shared_ptr<Geom>& g) {
        const auto v = vertices(g);
        return std::pair(v.front(), v.back());
    };
    near(ends(geoms[4]).first, expected["arc"][0], "arc");
    near(ends(geoms[4]).second, expected["arc"][1], "arc");
    // Segment i runs from printed vertex i to vertex i + 1. The objects 5 and 6 come from the
    // LWPOLYLINE, 7 and 8 from the older POLYLINE record.
    for (int i = 0; i < 2; ++i) {
        near(ends(geoms[static_cast<std::size_t>(5 + i)]).first, expected["lwpolyline"][static_cast<std::size_t>(i)], "lwpolyline");
        near(ends(geoms[static_cast<std::size_t>(5 + i)]).second, expected["lwpolyline"][static_cast<std::size_t>(i + 1)],
             "lwpolyline");
        near(ends(geoms[static_cast<std::size_t>(7 + i)]).first, expected["polyline"][static_cast<std::size_t>(i)], "polyline");
    }
    // The contour closes: the polyline runs from the arc's end back to its start.
    near(expected["lwpolyline"].front(), expected["arc"][1], "contour");
    near(expected["lwpolyline"].back(), expected["arc"][0], "contour");
    near(ends(geoms[9]).second, DVec2(5, 5), "the line beside the mesh");
    near(ends(geoms[10]).first, expected["nest"][0], "nested insert");
    near(ends(geoms[10]).second, expected["nest"][1], "nested insert");

    // The same file with CR LF line ends gives the same objects.
    std::ifstream in(file("peer.dxf"), std::ios::binary);
    std::string crlf;
    for (std::string line; std::getline(in, line);)
        crlf += line + "\r\n";
    reader_ = read(crlf);
    const auto again = convertAll();
    ASSERT_EQ(again.size(), geoms.size());
    // Exact equality and no tolerance, since the same digits are parsed and take the same path.
    for (std::size_t g = 0; g < geoms.size(); ++g)
        EXPECT_EQ(vertices(again[g]), vertices(geoms[g])) << g;
}

}  // namespace

namespace {

// Writes to argv[1] arrays of a block inserted turned, turned and mirrored by a downward
// extrusion, and unturned; inserts of a block the file lacks; arcs and ellipses whose extrusions
// along z are not of unit length. Prints "kind x y" lines: the world ends of every copy of the
// arrays' line and of the curves, as the independent library places them.
constexpr const char* dxfconvertArraysScript = R"(import sys
import ezdxf
path = sys.argv[1]
doc = ezdxf.new("R2000")
out = []
def pt(name, p):
    out.append("%s %.17g %.17g" % (name, p[0], p[1]))
cell = doc.blocks.new(name="Cell", base_point=(0.5, 0))
cell.add_line((0.5, 0), (1.5, 0.25), dxfattribs={"layer": "Cells"})
msp = doc.modelspace()
for name, attribs in (("turned", {"rotation": 30}), ("down", {"rotation": 30, "xscale": 2, "extrusion": (0, 0, -1)}),
                      ("flat", {})):
    i = msp.add_blockref("Cell", (5, 5), dxfattribs=dict(attribs, layer="Cells"))
    i.grid(size=(2, 3), spacing=(3, 2))
    for copy in i.multi_insert():
        for e in copy.virtual_entities():
            pt(name, e.dxf.start); pt(name, e.dxf.end)
msp.add_blockref("Missing", (1, 1), dxfattribs={"layer": "Cells"})
for layer, extrusion in (("Up2", (0, 0, 2)), ("Down05", (0, 0, -0.5))):
    a = msp.add_arc((3, 4), 2, 30, 120, dxfattribs={"layer": layer, "extrusion": extrusion})
    pt(layer, a.start_point); pt(layer, a.end_point)
    e = msp.add_ellipse((1, 1), major_axis=(3, 1), ratio=0.5, start_param=0.25, end_param=2.5,
                        dxfattribs={"layer": layer, "extrusion": extrusion})
    pt(layer, e.start_point); pt(layer, e.end_point)
doc.saveas(path)
print("\n".join(out))
)";

}  // namespace

TEST_F(DxfConvertTest, ArraysTurnWithTheirInsertAndExtrusionsOfAnyLengthAlongZAreDirections)
{
    auto expected = peerPoints(dxfconvertArraysScript);
    const auto near = [](DVec2 actual, DVec2 wanted, const std::string& what) {
        EXPECT_LT((actual - wanted).norm(), 1e-9) << what << " at (" << wanted[0] << ", " << wanted[1] << ")";
    };
    // Keeps the map rather than the flat list of convertAll, since the checks below go layer by
    // layer.
    vngeom::DxfLayerGeomsMap layers;
    for (const std::string& name : reader_->layerSet)
        layers[name];
    vngeom::DxfRunner runner;
    reader_->expandEntities(reader_->entities, runner, layers);
    EXPECT_EQ(reader_->warnings, (std::vector<std::string>{"No_inserted_entities_for_block_X#Missing"}));

    // The three inserts' copies on the block's layer, in insert order; each copy is somewhere
    // the peer puts one (its order runs along the rows).
    const auto& copies = layers["Cells"];
    // Three inserts with two rows and three columns each; insert a owns the copies 6a to 6a + 5.
    ASSERT_EQ(copies.size(), 18u);
    const std::string arrays[] = {"turned", "down", "flat"};
    for (std::size_t a = 0; a < 3; ++a) {
        const auto& ends = expected[arrays[a]];
        ASSERT_EQ(ends.size(), 12u) << arrays[a];
        // Marks the script's copies and not the imported ones. Six imported copies have to cover
        // six different places, so a copy drawn twice in one place would leave another place
        // unmarked.
        std::vector<bool> matched(6, false);
        for (std::size_t c = 0; c < 6; ++c) {
            const auto v = vertices(copies[6 * a + c]);
            for (std::size_t k = 0; k < 6; ++k)
                if ((v.front() - ends[2 * k]).norm() < 1e-9 && (v.back() - ends[2 * k + 1]).norm() < 1e-9)
                    matched[k] = true;
        }
        EXPECT_EQ(std::count(matched.begin(), matched.end(), true), 6) << arrays[a];
    }

    // Layers Down05 and Up2: the arc, then the ellipse, each as the unit extrusion places it; a
    // downward ellipse runs over the negated range, from the peer's end to its start.
    for (const std::string layer : {"Up2", "Down05"}) {
        const auto& curves = layers[layer];
        ASSERT_EQ(curves.size(), 2u) << layer;
        for (std::size_t c = 0; c < 2; ++c) {
            const auto v = vertices(curves[c]);
            const bool reversed = layer == "Down05" && c == 1;
            // Per layer the script prints two points for the arc and then two for the ellipse, so
            // curve c owns entries 2c and 2c + 1.
            near(reversed ? v.back() : v.front(), expected[layer][2 * c], layer);
            near(reversed ? v.front() : v.back(), expected[layer][2 * c + 1], layer);
        }
    }
}

TEST_F(DxfConvertTest, PaperSpaceRecordsAreLeftOutOfTheModel)
{
    // A model LINE, and a paper-space LINE, CIRCLE (at z 5) and INSERT, in each release; the
    // block the inserts draw holds a LINE flagged for paper space, which the model's INSERT
    // draws where the peer draws it (printed as "drawn x y" for its two ends).
    write("paper.py", R"(import sys
import ezdxf
release, path = sys.argv[1], sys.argv[2]
doc = ezdxf.new(release)
title = doc.blocks.new(name="Title", base_point=(1, 1))
title.add_line((1, 1), (2, 3), dxfattribs={"layer": "Title"}).dxf.paperspace = 1
line = doc.modelspace().add_line((1, 2), (3, 5), dxfattribs={"layer": "Walls"})
stamp = doc.modelspace().add_blockref("Title", (10, 20), dxfattribs={"layer": "Walls"})
paper = doc.layout()
paper.add_line((0, 0), (297, 210), dxfattribs={"layer": "Walls"})
paper.add_circle((10, 10, 5), 4, dxfattribs={"layer": "Frame"})
paper.add_blockref("Title", (100, 100), dxfattribs={"layer": "Frame"})
doc.saveas(path)
for drawn in stamp.virtual_entities():
    for end in (drawn.dxf.start, drawn.dxf.end):
        print("drawn", end.x, end.y)
)");
    // Both releases write the same drawing, and the expected results do not depend on the release.
    for (const std::string release : {"R12", "R2000"}) {
        SCOPED_TRACE(release);
        const std::string command = "/usr/bin/python3 '" + file("paper.py").string() + "' " + release + " '" +
                                    file("paper.dxf").string() + "' > '" + file("drawn.txt").string() + "'";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        std::vector<DVec2> drawn;
        std::ifstream in(file("drawn.txt"));
        std::string word;
        double x = 0, y = 0;
        // The leading word is read only to be skipped; the points stay in the order start, end.
        while (in >> word >> x >> y)
            drawn.emplace_back(x, y);
        reader_ = std::make_unique<vngeom::DxfReader>(widePath(L"paper.dxf"));
        // Frame is missing because its records are all in paper space, while Title counts through
        // the line inside the block.
        EXPECT_EQ(reader_->layers, (std::vector<std::string>{"Title", "Walls"}));
        EXPECT_EQ(reader_->unsupportedEntities,
                  (std::set<std::string>{"CIRCLE (paper space)", "INSERT (paper space)", "LINE (paper space)"}));
        // The circle at z 5 would raise this value if paper-space records took part in it.
        EXPECT_LE(reader_->maxZ, 0.0);
        const auto geoms = convertAll();
        ASSERT_EQ(geoms.size(), 2u);
        // The paper-space flag leaves out records of the drawing itself but not those inside a
        // block. The line from (1, 1) to (2, 3) with base (1, 1), inserted at (10, 20), runs from
        // (10, 20) to (11, 22).
        expectNear(vertices(geoms[0]), drawn, "the block's paper-space line where the model's insert draws it");
        expectNear(vertices(geoms[1]), {DVec2(1, 2), DVec2(3, 5)}, "model line");
    }
}
