/*
 * Runs the mesh analysis on small hand-made meshes and checks how it partitions them into faces,
 * curves and vertices. AnalyzeCase holds the input rows, the options, the run with its log and the
 * probe whose tables receive the result; a test fills in the input, calls analyze() and compares
 * the tables and messages. Element tables are stored by corner, with one column per element,
 * whereas the input rows hold one element each. keepFace and newFaceParent go in with the call and
 * come back updated. Some tests call the probe directly to pass parameters, curvature sizes or a
 * progress range that the helper fixes.
 */
#include "geommeshimporttesting.h"

#include "thrown.h"
#include "tqutil/exception.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <set>

namespace {

using geommeshimporttesting::DVec3;
using geommeshimporttesting::geomimportCubePoints;
using geommeshimporttesting::geomimportCubeTriangles;
using geommeshimporttesting::geomimportElements;
using geommeshimporttesting::geomimportOptions;
using geommeshimporttesting::geomimportPointArray;
using geommeshimporttesting::GeomimportRun;
using geommeshimporttesting::GeomMeshImportProbe;
using Rows = std::vector<std::vector<int>>;
using Strings = std::vector<std::string>;

// The analysis of a mesh of triangles and quadrilaterals with the options given.
struct AnalyzeCase {
    // The flag is handed to the run; an inactive run leaves out the face partition warning checked
    // further down.
    explicit AnalyzeCase(bool active = true) : run(active) {}

    std::vector<DVec3> points;
    Rows tri;
    Rows quad;
    std::vector<int> triLabel;
    std::vector<int> quadLabel;
    vnbase::Prop prop = geomimportOptions();
    vnvec::TqBoolVector keepFace;
    std::map<int, int> newFaceParent;
    GeomMeshImportProbe result;
    GeomimportRun run;

    void analyze()
    {
        // The quadrilaterals need an explicit corner count of 4. Curvature arrays are 2 by the
        // number of elements, since a mismatch is refused, and progress spans 0 to 1.
        const Array<int, 2> t = geomimportElements(tri), q = geomimportElements(quad, 4);
        result.analyze(geomimportPointArray(points), t, triLabel, {}, {},
                       Array<double, 2>(2, static_cast<int>(tri.size())), q, quadLabel, {}, {},
                       Array<double, 2>(2, static_cast<int>(quad.size())), keepFace, newFaceParent, prop, run.run,
                       *run.log, 0.0, 1.0);
    }
    vnbase::Exception failure()
    {
        // For cases that must fail: the analysis runs inside thrownBy and its exception is
        // returned for inspection.
        return thrownBy([this] { analyze(); });
    }
    std::vector<std::string> warnings()
    {
        // Keeps the warnings only, in log order, and cuts off the nine characters of "Warning: ".
        std::vector<std::string> out;
        for (const std::string& m : run.messages())
            if (m.rfind("Warning: ", 0) == 0)
                out.push_back(m.substr(9));
        return out;
    }
};

// The flat unit square of two triangles, (1, 1) the diagonal's far corner.
const std::vector<DVec3> analyzeSquare = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
const Rows analyzeSquareTris = {{0, 1, 2}, {0, 2, 3}};

// A flat fan of n triangles about the origin with its rim on the unit circle.
void analyzeFan(AnalyzeCase& c, int n)
{
    c.points = {{0, 0, 0}};
    for (int i = 0; i < n; ++i) {
        const double a = 2 * std::numbers::pi * i / n;
        c.points.push_back({std::cos(a), std::sin(a), 0});
        // The modulo closes the rim: with n = 4 the last triangle is 0, 4, 1. Points run
        // counterclockwise, so all triangles are oriented alike.
        c.tri.push_back({0, 1 + i, 1 + (i + 1) % n});
    }
}

TEST(GeomMeshImportAnalyzeTest, ClosedCubeBecomesSixPlanarFaces)
{
    AnalyzeCase c;
    c.points = geomimportCubePoints(2);
    c.tri = geomimportCubeTriangles();
    c.analyze();
    const GeomMeshImportProbe& r = c.result;
    EXPECT_EQ(r.vtxPt, (Rows{{0, 1, 2, 3, 4, 5, 6, 7}}));
    ASSERT_EQ(r.edgEnt.size(), 12u);
    std::set<int> curves(r.edgEnt.begin(), r.edgEnt.end());
    EXPECT_EQ(curves.size(), 12u);
    EXPECT_EQ(r.edgParam[0], std::vector<double>(12, 0.0));
    // Curve parameters follow length here: each cube side is a single edge of length 2, so it runs
    // from 0 to 2.
    EXPECT_EQ(r.edgParam[1], std::vector<double>(12, 2.0));
    std::map<int, int> perFace;
    for (const int f : r.triFac)
        ++perFace[f];
    EXPECT_EQ(perFace, (std::map<int, int>{{0, 2}, {1, 2}, {2, 2}, {3, 2}, {4, 2}, {5, 2}}));
    // The two triangles of each cube side share a face.
    for (std::size_t t = 0; t < 12; t += 2)
        EXPECT_EQ(r.triFac[t], r.triFac[t + 1]) << t;
    EXPECT_EQ(r.triUpDown, (Rows{std::vector<int>(12, 0), std::vector<int>(12, 0)}));
    EXPECT_TRUE(r.parameterized);
    ASSERT_EQ(r.triParam.size(), 6u);
    for (std::size_t t = 0; t < 12; ++t) {
        const auto uv = [&](int row) { return r.triParam[static_cast<std::size_t>(row)][t]; };
        // Rows 0 to 5 hold u and v of the three corners in turn. The expression is twice the
        // signed area in the parameter plane, so a positive value means that the triangle is
        // neither flipped nor collapsed there.
        EXPECT_GT((uv(2) - uv(0)) * (uv(5) - uv(1)) - (uv(4) - uv(0)) * (uv(3) - uv(1)), 0) << t;
    }
    EXPECT_EQ(r.quadElem, (Rows(4)));
    EXPECT_EQ(c.run.messages(), Strings{"Partitioned_boundary_mesh_into_X_faces#6"});
    EXPECT_EQ(c.keepFace.size(), 6);
    // Without labels the whole mesh starts as face 0. The five faces split off name it as their
    // parent, and face 0 itself has no entry.
    EXPECT_EQ(c.newFaceParent, (std::map<int, int>{{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}}));
}

TEST(GeomMeshImportAnalyzeTest, FlatSquareHasFourCornerVerticesAndCurves)
{
    AnalyzeCase c;
    c.points = analyzeSquare;
    c.tri = analyzeSquareTris;
    // Switches parameterisation off; triParam then keeps its six rows, but they are empty.
    c.prop.setInt("faceparam", 0);
    c.analyze();
    const GeomMeshImportProbe& r = c.result;
    EXPECT_EQ(r.vtxPt, (Rows{{0, 1, 2, 3}}));
    EXPECT_EQ(r.edgEnt, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(r.edgParam[1], std::vector<double>(4, 1.0));
    EXPECT_EQ(r.triFac, (std::vector<int>{0, 0}));
    // Read by column, this gives back the triangles 0, 1, 2 and 0, 2, 3.
    EXPECT_EQ(r.triElem, (Rows{{0, 0}, {1, 2}, {2, 3}}));
    EXPECT_FALSE(r.parameterized);
    EXPECT_EQ(r.triParam, (std::vector<std::vector<double>>(6)));
    EXPECT_EQ(c.run.messages(), Strings{"Partitioned_boundary_mesh_into_1_face"});
}

TEST(GeomMeshImportAnalyzeTest, SmoothRimIsOneClosedCurveWithoutVertex)
{
    AnalyzeCase c;
    analyzeFan(c, 24);
    c.analyze();
    const GeomMeshImportProbe& r = c.result;
    // The rim turns by only 15 degrees at each point, too little for a corner, so the single
    // vertex row is empty.
    EXPECT_EQ(r.vtxPt, (Rows{{}}));
    ASSERT_EQ(r.edgEnt, std::vector<int>(24, 0));
    // The curve is closed: its last edge ends where its first one starts, and the loop below
    // checks that the edges between follow head to tail.
    EXPECT_EQ(r.edgElem[0].front(), r.edgElem[1].back());
    for (std::size_t e = 0; e + 1 < 24; ++e)
        EXPECT_EQ(r.edgElem[1][e], r.edgElem[0][e + 1]);
    // The parameter adds up chord lengths, not arc: 24 chords of 2 sin(pi/24) give about 6.265,
    // slightly less than 2 pi.
    EXPECT_NEAR(r.edgParam[1].back(), 24 * 2 * std::sin(std::numbers::pi / 24), 1e-12);
}

TEST(GeomMeshImportAnalyzeTest, NeighbourAngleSetsTheCornerThreshold)
{
    // Square turns by 90 degrees, the octagon by 45.
    const struct {
        int rim;
        double neighAngle;
        // A rim without corners still forms one closed curve, hence 0 vertices go with 1 curve;
        // otherwise each corner starts a curve and the counts agree.
        std::size_t vertices;
        std::size_t curves;
    } cases[] = {
        {4, 0.35, 4, 4}, {4, 1.1, 0, 1}, {8, 0.35, 0, 1}, {8, 0.2, 8, 8}, {8, 1.1, 0, 1},
    };
    // The turn is not compared with neighangle as it stands: the octagon turns by about 0.785
    // radians, yet counts as smooth at 0.35 and has corners only at 0.2.
    for (const auto& k : cases) {
        AnalyzeCase c;
        analyzeFan(c, k.rim);
        c.prop.setDouble("neighangle", k.neighAngle);
        c.analyze();
        EXPECT_EQ(c.result.vtxPt[0].size(), k.vertices) << k.rim << ' ' << k.neighAngle;
        const std::set<int> curves(c.result.edgEnt.begin(), c.result.edgEnt.end());
        EXPECT_EQ(curves.size(), k.curves) << k.rim << ' ' << k.neighAngle;
    }
}

TEST(GeomMeshImportAnalyzeTest, SingularTrianglesAreSkippedOrReported)
{
    // Two kinds are told apart. A triangle that repeats a point, such as 2, 2, 5, is dropped with
    // an "Ignoring" warning; one with three distinct points but no area is only reported.
    const struct {
        Rows extra;
        Strings warnings;
    } cases[] = {
        {{{2, 2, 5}, {1, 4, 1}}, {"Ignoring 2 singular triangles."}},
        {{{2, 2, 5}}, {"Ignoring 1 singular triangle."}},
        // 0, 1 and 4 lie on one line.
        {{{0, 1, 4}}, {"There are 1 singular triangles."}},
        {{}, {}},
    };
    for (const auto& k : cases) {
        AnalyzeCase c;
        c.points = analyzeSquare;
        c.points.push_back({2, 0, 0});
        c.points.push_back({5, 5, 5});
        c.tri = analyzeSquareTris;
        c.tri.insert(c.tri.end(), k.extra.begin(), k.extra.end());
        // A zero-area record has no normal to parameterise its face by.
        c.prop.setInt("faceparam", 0);
        c.analyze();
        EXPECT_EQ(c.warnings(), k.warnings);
    }
    // With no triangle of nonzero area left the analysis throws, after both warnings have been
    // logged.
    AnalyzeCase line;
    line.points = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
    line.tri = {{0, 1, 2}};
    EXPECT_EQ(line.failure().getMessage(0), "All_triangles_in_surface_mesh_are_singular");
    EXPECT_EQ(line.warnings(), (Strings{"There are 1 singular triangles.", "All triangles are singular."}));
}

TEST(GeomMeshImportAnalyzeTest, InvalidMeshesAreRefusedWithTablesUnchanged)
{
    const auto prepare = [](AnalyzeCase& c) {
        c.points = analyzeSquare;
        c.points.push_back({1, 1, 1});
        // Marker values that no analysis of this mesh would give; finding them again after the
        // exception shows that the result tables were not touched.
        c.result.vtxPt = {{42}};
        c.result.triFac = {7};
    };
    AnalyzeCase diagonal;
    prepare(diagonal);
    // The quadrilateral's diagonal 1-2 is also a triangle's edge.
    diagonal.quad = {{0, 1, 2, 3}};
    diagonal.tri = {{1, 2, 4}};
    const vnbase::Exception e = diagonal.failure();
    EXPECT_EQ(e.getMessage(0), "Mesh_to_import_is_invalid");
    EXPECT_EQ(e.getDetails().front(), "Quad element coincides with two triangle elements. The mesh to import must be "
                                      "conforming.\nFor example, it is not allowed to have hexahedra connected to "
                                      "tetrahedra.");
    EXPECT_EQ(diagonal.result.vtxPt, (Rows{{42}}));
    EXPECT_EQ(diagonal.result.triFac, (std::vector<int>{7}));

    // Each entry breaks one input rule. The prepared mesh has points 0 to 4, so 5, -1 and 9 are
    // bad indices; then come a quadrilateral that repeats corner 1, labels 0 and 1 with an empty
    // keepFace, and a negative label although keepFace has entries.
    const std::vector<std::function<void(AnalyzeCase&)>> broken = {
        [](AnalyzeCase& c) { c.tri = {{0, 1, 5}}; },
        [](AnalyzeCase& c) { c.tri = {{0, -1, 2}}; },
        [](AnalyzeCase& c) { c.quad = {{0, 1, 9, 3}}; },
        [](AnalyzeCase& c) { c.quad = {{0, 1, 2, 1}}; },
        [](AnalyzeCase& c) {
            c.tri = analyzeSquareTris;
            c.triLabel = {0, 1};
        },
        [](AnalyzeCase& c) {
            c.tri = analyzeSquareTris;
            c.triLabel = {0, -1};
            c.keepFace = vnvec::TqBoolVector(2);
        },
    };
    for (std::size_t i = 0; i < broken.size(); ++i) {
        AnalyzeCase c;
        prepare(c);
        broken[i](c);
        EXPECT_EQ(c.failure().getMessage(0), "Mesh_to_import_is_invalid") << i;
        EXPECT_EQ(c.result.vtxPt, (Rows{{42}})) << i;
    }
    AnalyzeCase curvature;
    prepare(curvature);
    const Array<int, 2> tri = geomimportElements(analyzeSquareTris);
    const auto wrongCurvature = [&] {
        // Two triangles come with a curvature array for one, so the sizes disagree.
        curvature.result.analyze(geomimportPointArray(curvature.points), tri, {}, {}, {}, Array<double, 2>(2, 1),
                                 Array<int, 2>(4, 0), {}, {}, {}, Array<double, 2>(2, 0), curvature.keepFace,
                                 curvature.newFaceParent, curvature.prop, curvature.run.run, *curvature.run.log, 0, 1);
    };
    EXPECT_EQ(thrownBy(wrongCurvature).getMessage(0), "Mesh_to_import_is_invalid");
}

TEST(GeomMeshImportAnalyzeTest, QuadrilateralsAreRebuiltFromTheirHalves)
{
    AnalyzeCase c;
    c.points = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 1, 0}, {1, 1, 0}, {2, 1, 0}};
    // Boundaries 0, 1, 4, 3 and 1, 2, 5, 4.
    c.quad = {{0, 1, 3, 4}, {1, 2, 4, 5}};
    c.analyze();
    const GeomMeshImportProbe& r = c.result;
    // No triangles were given, so the three corner rows stay empty even though the quadrilaterals
    // are analysed as halves.
    EXPECT_EQ(r.triElem, Rows(3));
    EXPECT_EQ(r.quadElem, (Rows{{0, 1}, {1, 2}, {3, 4}, {4, 5}}));
    EXPECT_EQ(r.quadFac, (std::vector<int>{0, 0}));
    EXPECT_EQ(r.quadUpDown, (Rows{{0, 0}, {0, 0}}));
    // Eight rows hold u and v for four corners, with one column for each of the two
    // quadrilaterals.
    ASSERT_EQ(r.quadParam.size(), 8u);
    EXPECT_EQ(r.quadParam[0].size(), 2u);
    // Points 1 and 4 lie in the middle of straight sides, so only the four outer corners become
    // vertices.
    EXPECT_EQ(r.vtxPt, (Rows{{0, 2, 3, 5}}));
}

TEST(GeomMeshImportAnalyzeTest, KeptLabelIsSplitIntoItsPatches)
{
    const std::vector<DVec3> twoSquares = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                                           {5, 0, 0}, {6, 0, 0}, {6, 1, 0}, {5, 1, 0}};
    const Rows tris = {{0, 1, 2}, {0, 2, 3}, {4, 5, 6}, {4, 6, 7}};
    for (const bool active : {true, false}) {
        AnalyzeCase c(active);
        c.points = twoSquares;
        c.tri = tris;
        c.triLabel = {2, 2, 2, 2};
        c.keepFace = vnvec::TqBoolVector(3);
        // Marks label 2 as a face to keep, although its triangles form two squares that do not
        // touch.
        c.keepFace.set(2);
        c.analyze();
        // The first patch keeps label 2. The second gets 3, the first number past the three
        // entries of keepFace, which then grows to 4 with the new face marked as kept too.
        EXPECT_EQ(c.result.triFac, (std::vector<int>{2, 2, 3, 3}));
        EXPECT_EQ(c.newFaceParent, (std::map<int, int>{{3, 2}}));
        ASSERT_EQ(c.keepFace.size(), 4);
        EXPECT_TRUE(c.keepFace.test(3));
        EXPECT_EQ(c.warnings(), active ? Strings{"Face 3 is not a valid face and will be further partitioned."}
                                       : Strings{});
    }
    AnalyzeCase shell;
    shell.points = twoSquares;
    shell.tri = tris;
    // Label 7 lies outside keepFace, which has entries 0 to 2. With allowshellpartition set this
    // is accepted, and the squares are numbered afresh from 0, so keepFace shrinks to 2 entries.
    shell.triLabel = {7, 7, 7, 7};
    shell.keepFace = vnvec::TqBoolVector(3);
    shell.keepFace.set(2);
    shell.prop.setInt("allowshellpartition", 1);
    shell.analyze();
    EXPECT_EQ(shell.result.triFac, (std::vector<int>{1, 1, 0, 0}));
    EXPECT_EQ(shell.newFaceParent, (std::map<int, int>{{1, 0}}));
    EXPECT_EQ(shell.keepFace.size(), 2);
}

TEST(GeomMeshImportAnalyzeTest, GivenParametersAreKept)
{
    AnalyzeCase c;
    c.points = analyzeSquare;
    const Array<int, 2> tri = geomimportElements(analyzeSquareTris);
    // Rows are u and v per corner: the first column reads (0, 0), (1, 0), (1, 1), the triangle's
    // own plane coordinates.
    const std::vector<std::vector<double>> params = {{0, 0}, {0, 0}, {1, 1}, {0, 1}, {1, 0}, {1, 1}};
    c.result.analyze(geomimportPointArray(c.points), tri, {0, 0}, params, {{3, 3}, {4, 4}}, Array<double, 2>(2, 2),
                     Array<int, 2>(4, 0), {}, std::vector<std::vector<double>>(8), {{}, {}}, Array<double, 2>(2, 0),
                     c.keepFace, c.newFaceParent, c.prop, c.run.run, *c.run.log, 0, 1);
    EXPECT_TRUE(c.result.parameterized);
    EXPECT_EQ(c.result.triParam, params);
    // The values 3 and 4 differ from the zeros computed for the cube, so they can only come from
    // the input.
    EXPECT_EQ(c.result.triUpDown, (Rows{{3, 3}, {4, 4}}));
}

TEST(GeomMeshImportAnalyzeTest, ProgressRunsThroughTheRange)
{
    AnalyzeCase c;
    c.points = analyzeSquare;
    c.tri = analyzeSquareTris;
    const Array<int, 2> tri = geomimportElements(c.tri);
    c.result.analyze(geomimportPointArray(c.points), tri, {}, {}, {}, Array<double, 2>(2, 2), Array<int, 2>(4, 0), {},
                     {}, {}, Array<double, 2>(2, 0), c.keepFace, c.newFaceParent, c.prop, c.run.run, *c.run.log, 0.2,
                     0.4);
    // The last two arguments bound the progress; the log must finish at the upper one, 0.4, not at
    // 1.
    EXPECT_DOUBLE_EQ(c.run.log->getLastProgress(), 0.4);
}

}  // namespace
