/*
 * Runs the mesh import driver on small point and triangle arrays and checks the connectivity
 * tables, log messages, progress values and exceptions that come out. The fixture replaces the
 * global kernel utility with a recording subclass, so a test can inspect what createGeoms passed
 * on and still get a geometry back from the base class. createMeshData is tested on its direct
 * path and, with creategeom set, on the analysis path; createGeoms adds the kernel call. One
 * import object serves a whole test, so tables left by one call are still there when the next
 * starts, and some tests rely on that.
 */
#include "geommeshimporttesting.h"

#include "thrown.h"
#include "tqgeom/geom3.h"
#include "tqgeom/itolvexgeomutil.h"
#include "tqtolvexgeom/tolvex3part.h"
#include "tqtolvexgeom/tolvexgeomutil.h"
#include "tqutil/exception.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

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

// The arguments of the last mesh call, with the level's progress seen during it.
struct DriverCall {
    std::vector<double> x, y, z;
    Rows vtxPt, edgElem, triElem, triUpDown;
    std::vector<int> vtxTag, edgEnt, edgTag, triFac, faces;
    std::vector<std::vector<double>> edgParam, triParam;
    // Starts at a value no test expects, so the 0 checked later can only come from a recorded call
    // with an empty record list.
    std::size_t records = 99;
    int flag = 0;
    int calls = 0;
};

// The stand-in's kernel utilities recording the mesh call; during it, duringCall runs with
// the progress sink.
class DriverRecordingUtil : public tqtolvexgeom::TolvexGeomUtil {
public:
    std::shared_ptr<Geom3> createGeomFromMesh(
        const std::vector<double>& x, const std::vector<double>& y, const std::vector<double>& z, const Rows& vtxPt,
        const std::vector<int>& vtxTag, const Rows& edgElem, const std::vector<std::vector<double>>& edgParam,
        const std::vector<int>& edgEnt, const std::vector<int>& edgTag, const Rows& triElem,
        const std::vector<std::vector<double>>& triParam, const std::vector<int>& triFac, const Rows& triUpDown,
        std::vector<MeshRecord>& records, const std::vector<int>& faces, int flag,
        vnutil::SimpleProgress& progress) const override
    {
        // The braces fill DriverCall in the order its members are declared, which differs from the
        // parameter order, so moving a member there means moving its value here. The temporary is
        // complete before the assignment, so call.calls + 1 still reads the old count.
        call = {x,      y,       z,      vtxPt, edgElem, triElem, triUpDown, vtxTag,         edgEnt,
                edgTag, triFac,  faces,  edgParam, triParam, records.size(), flag, call.calls + 1};
        // Runs before the geometry is built, so the hook sees the progress as the driver left it
        // on entry. Calling an empty std::function would throw, hence the test.
        if (duringCall)
            duringCall(progress);
        return TolvexGeomUtil::createGeomFromMesh(x, y, z, vtxPt, vtxTag, edgElem, edgParam, edgEnt, edgTag, triElem,
                                                  triParam, triFac, triUpDown, records, faces, flag, progress);
    }

    // Mutable because the overridden method is const yet has to record.
    mutable DriverCall call;
    std::function<void(vnutil::SimpleProgress&)> duringCall;
};

// Installs a fresh recorder for each test and puts the previous utility back afterwards. The
// pointer is global, so without the restore a later test in the same program would run against
// this recorder.
class GeomMeshImportDriverTest : public testing::Test {
protected:
    void SetUp() override
    {
        saved_ = ITolvexGeomUtil::theTolvexGeomUtil;
        util = std::make_shared<DriverRecordingUtil>();
        ITolvexGeomUtil::theTolvexGeomUtil = util;
    }
    void TearDown() override { ITolvexGeomUtil::theTolvexGeomUtil = saved_; }

    // Gives n points in the plane z = 0 that differ in x, with y = i * i modulo 7 to keep them off
    // a common line: point 3 is (3, 2, 0), as 9 % 7 = 2.
    static Array<double, 2> points(std::size_t n)
    {
        std::vector<DVec3> p;
        for (std::size_t i = 0; i < n; ++i)
            p.push_back(DVec3(static_cast<double>(i), static_cast<double>(i * i % 7), 0));
        return geomimportPointArray(p);
    }
    static Array<double, 2> cube() { return geomimportPointArray(geomimportCubePoints(1)); }
    static Array<int, 2> cubeTriangles() { return geomimportElements(geomimportCubeTriangles()); }
    // Turns each column, that is each triangle, into a row, so a 3 by 2 array becomes two rows of
    // three indices that compare directly with the case tables.
    static Rows columns(const Array<int, 2>& a)
    {
        Rows out(a.dims()[1]);
        for (std::size_t j = 0; j < out.size(); ++j)
            for (std::size_t k = 0; k < a.dims()[0]; ++k)
                out[j].push_back(a(k, j));
        return out;
    }

    std::shared_ptr<DriverRecordingUtil> util;
    GeomMeshImportProbe import;

private:
    std::shared_ptr<ITolvexGeomUtil> saved_;
};

TEST_F(GeomMeshImportDriverTest, DuplicatedTrianglesAreDroppedWithTheirLabels)
{
    // A duplicate has the same three points in any order: {3, 1, 2} is a rotation and {2, 1, 3} a
    // reversal of {1, 2, 3}. The first occurrence stays with its label. Sharing only two points,
    // as in the last case, does not count.
    const struct {
        Rows tri;
        std::vector<int> labels;
        Rows keptTri;
        std::vector<int> keptLabels;
        Strings messages;
    } cases[] = {
        {{{1, 2, 3}, {4, 5, 6}, {3, 1, 2}}, {7, 8, 9}, {{1, 2, 3}, {4, 5, 6}}, {7, 8},
         {"Warning: There are 1 duplicated triangles."}},
        {{{1, 2, 3}, {2, 1, 3}, {3, 2, 1}}, {}, {{1, 2, 3}}, {}, {"Warning: There are 2 duplicated triangles."}},
        {{{1, 2, 3}, {1, 2, 4}}, {5, 6}, {{1, 2, 3}, {1, 2, 4}}, {5, 6}, {}},
    };
    for (const auto& c : cases) {
        GeomimportRun run;
        vnbase::Prop prop = geomimportOptions();
        Array<int, 2> tri = geomimportElements(c.tri);
        std::vector<int> labels = c.labels;
        import.createMeshData(points(7), tri, labels, prop, run.run, *run.log, 1.0);
        // The driver shortens the caller's own array and label list, so both are input and output.
        EXPECT_EQ(columns(tri), c.keptTri);
        EXPECT_EQ(labels, c.keptLabels);
        EXPECT_EQ(run.messages(), c.messages);
    }
}

TEST_F(GeomMeshImportDriverTest, DirectPathCopiesTheValidTriangles)
{
    GeomimportRun run;
    vnbase::Prop prop = geomimportOptions();
    // The first triangle uses point 4 twice and is left out together with its label 5. Index 9 is
    // still within the ten points, so the repeated point is the only reason.
    Array<int, 2> tri = geomimportElements({{4, 4, 9}, {1, 2, 3}});
    std::vector<int> labels{5, 6};
    import.parameterized = true;
    import.edgEnt = {3};
    import.createMeshData(points(10), tri, labels, prop, run.run, *run.log, 1.0);
    // The table has one row per corner, not per triangle, so the one remaining triangle 1 2 3
    // gives three rows of one entry.
    EXPECT_EQ(import.triElem, (Rows{{1}, {2}, {3}}));
    EXPECT_EQ(import.triFac, (std::vector<int>{6}));
    EXPECT_EQ(import.vtxPt, Rows(1));
    EXPECT_EQ(import.triUpDown, Rows(1));
    EXPECT_EQ(import.quadElem, Rows(1));
    // The 3 stored before the call is gone, whereas the parameterized flag set beside it survives.
    EXPECT_TRUE(import.edgEnt.empty());
    EXPECT_TRUE(import.quadFac.empty());
    EXPECT_TRUE(import.parameterized);
    EXPECT_EQ(run.messages(), Strings{});

    std::vector<int> none;
    import.createMeshData(points(10), tri, none, prop, run.run, *run.log, 1.0);
    // Without labels the table ends up empty; the 6 from the call above does not linger.
    EXPECT_TRUE(import.triFac.empty());
}

TEST_F(GeomMeshImportDriverTest, TrianglesOutsideThePointsOrLabelsAreRefused)
{
    // With ten points the valid indices are 0 to 9, so 10 and -1 fail at either end. The last case
    // has valid indices but only one label for two triangles.
    const struct {
        Rows tri;
        std::vector<int> labels;
    } cases[] = {{{{0, 1, 10}}, {}}, {{{0, -1, 2}}, {}}, {{{0, 1, 2}, {1, 2, 3}}, {4}}};
    for (const auto& c : cases) {
        GeomimportRun run;
        vnbase::Prop prop = geomimportOptions();
        Array<int, 2> tri = geomimportElements(c.tri);
        std::vector<int> labels = c.labels;
        import.triFac = {7};
        EXPECT_EQ(thrownBy([&] { import.createMeshData(points(10), tri, labels, prop, run.run, *run.log, 1.0); })
                      .getMessage(0),
                  "Mesh_to_import_is_invalid");
        // The 7 stored before the call is still there, so a refused mesh does not disturb the face
        // table.
        EXPECT_EQ(import.triFac, (std::vector<int>{7}));
    }
}

TEST_F(GeomMeshImportDriverTest, CreateGeomTakesTheAnalysisWithTheDriversDomains)
{
    GeomimportRun run;
    vnbase::Prop prop = geomimportOptions({}, {{"creategeom", 1}});
    Array<int, 2> tri = cubeTriangles();
    std::vector<int> labels;
    import.createMeshData(cube(), tri, labels, prop, run.run, *run.log, 1.0);
    EXPECT_EQ(import.vtxPt[0].size(), 8u);
    EXPECT_EQ(import.triUpDown, (Rows{std::vector<int>(12, 0), std::vector<int>(12, 1)}));
    EXPECT_EQ(run.messages(), Strings{"Partitioned_boundary_mesh_into_X_faces#6"});
}

TEST_F(GeomMeshImportDriverTest, CreateGeomsHandsTheTablesToTheKernel)
{
    for (const bool active : {true, false}) {
        GeomimportRun run(active);
        vnbase::Prop prop = geomimportOptions({}, {{"creategeom", 1}});
        std::vector<double> seen;
        // The driver stands at 0.2 when it calls the kernel and hands over the rest of the range,
        // so a task progress of 0.5 shows as 0.2 + 0.5 * 0.8 = 0.6. An inactive run stays at 0
        // throughout.
        util->duringCall = [&](vnutil::SimpleProgress& sink) {
            seen.push_back(run.log->getLastProgress());
            sink.setTaskProgress(0.5);
            seen.push_back(run.log->getLastProgress());
        };
        std::vector<std::shared_ptr<Geom3>> geoms;
        import.createGeoms(cube(), cubeTriangles(), prop, run.run, *run.log, 0.0, 1.0, geoms);
        // Refers to the recorder's latest call, which the second createGeoms below overwrites, so
        // the comparisons have to come first.
        const DriverCall& c = util->call;
        EXPECT_EQ(c.x, (std::vector<double>{0, 1, 0, 1, 0, 1, 0, 1}));
        EXPECT_EQ(c.z, (std::vector<double>{0, 0, 0, 0, 1, 1, 1, 1}));
        EXPECT_EQ(c.vtxPt, import.vtxPt);
        EXPECT_EQ(c.vtxTag, std::vector<int>(8, -1));
        EXPECT_EQ(c.edgElem, import.edgElem);
        EXPECT_EQ(c.edgParam, import.edgParam);
        EXPECT_EQ(c.edgEnt, import.edgEnt);
        EXPECT_EQ(c.edgTag, std::vector<int>(12, -1));
        EXPECT_EQ(c.triElem, import.triElem);
        EXPECT_EQ(c.triParam, import.triParam);
        EXPECT_EQ(c.triFac, import.triFac);
        EXPECT_EQ(c.triUpDown, import.triUpDown);
        EXPECT_EQ(c.records, 0u);
        EXPECT_EQ(c.faces, (std::vector<int>{0, 1, 2, 3, 4}));
        EXPECT_EQ(c.flag, 1);
        ASSERT_EQ(seen.size(), 2u);
        EXPECT_DOUBLE_EQ(seen[0], active ? 0.2 : 0.0);
        EXPECT_DOUBLE_EQ(seen[1], active ? 0.6 : 0.0);
        EXPECT_DOUBLE_EQ(run.log->getLastProgress(), active ? 1.0 : 0.0);
        ASSERT_EQ(geoms.size(), 1u);
        EXPECT_EQ(geoms[0]->getNumVtx(), 8);
        EXPECT_EQ(geoms[0]->getNumEdg(), 12);
        EXPECT_EQ(geoms[0]->getNumEnt(2), 6);
        // The hook holds references to this pass's run and seen, so it is dropped before they go
        // out of scope.
        util->duringCall = nullptr;
        import.createGeoms(cube(), cubeTriangles(), prop, run.run, *run.log, 0.0, 1.0, geoms);
        // A further call appends a new geometry and keeps the one already in the list.
        EXPECT_EQ(geoms.size(), 2u);
        EXPECT_NE(geoms[0], geoms[1]);
    }
}

TEST_F(GeomMeshImportDriverTest, KernelFailuresAppendNothing)
{
    GeomimportRun run;
    vnbase::Prop prop = geomimportOptions({}, {{"creategeom", 1}});
    std::vector<std::shared_ptr<Geom3>> geoms;
    // With no utility installed the analysis still runs, as the progress of 0.2 below shows, and
    // the failure comes at the kernel step.
    ITolvexGeomUtil::theTolvexGeomUtil = nullptr;
    EXPECT_EQ(thrownBy([&] { import.createGeoms(cube(), cubeTriangles(), prop, run.run, *run.log, 0, 1, geoms); })
                  .getMessage(0),
              "Internal_geometry_error");
    EXPECT_TRUE(geoms.empty());
    EXPECT_DOUBLE_EQ(run.log->getLastProgress(), 0.2);
    ITolvexGeomUtil::theTolvexGeomUtil = util;
    // A bent square: its two triangles are not coplanar.
    const Array<double, 2> bent = geomimportPointArray({{0, 0, 0}, {1, 0, 0}, {1, 1, 0.1}, {0, 1, 0}});
    // The normals run along (0, -0.1, 1) and (-0.1, 0, 1), about 8 degrees apart.
    EXPECT_EQ(thrownBy([&] {
                  import.createGeoms(bent, geomimportElements({{0, 1, 2}, {0, 2, 3}}), prop, run.run, *run.log, 0, 1,
                                     geoms);
              }).getMessage(0),
              "Unsupported_operation_on_this_type_of_object");
    EXPECT_TRUE(geoms.empty());
}

TEST_F(GeomMeshImportDriverTest, SimpleProgressMapsTaskProgressIntoTheRange)
{
    GeomimportRun run;
    // The sink maps 0 to 1 onto 0.2 to 0.6: 0.25 gives 0.2 + 0.25 * 0.4 = 0.3, and a further 0.25
    // gives 0.4.
    vngeom::GeomImportSimpleProgress sink(run.run, *run.log, 0.2, 0.6);
    sink.setTaskProgress(0.25);
    EXPECT_DOUBLE_EQ(run.log->getLastProgress(), 0.3);
    EXPECT_DOUBLE_EQ(sink.getTaskProgress(), 0.25);
    sink.increaseTaskProgress(0.25);
    EXPECT_DOUBLE_EQ(sink.getTaskProgress(), 0.5);
    EXPECT_DOUBLE_EQ(run.log->getLastProgress(), 0.4);
    // A range of no width cannot be mapped back by division, so its task progress reads 0.
    vngeom::GeomImportSimpleProgress empty(run.run, *run.log, 0.4, 0.4);
    EXPECT_EQ(empty.getTaskProgress(), 0.0);

    GeomimportRun inactive(false);
    vngeom::GeomImportSimpleProgress idle(inactive.run, *inactive.log, 0.2, 0.6);
    idle.setTaskProgress(0.5);
    // Mapping the logged 0 back through 0.2 to 0.6 would give -0.5; an inactive run must read 0
    // instead.
    EXPECT_EQ(idle.getTaskProgress(), 0.0);
    EXPECT_EQ(inactive.log->getLastProgress(), 0.0);
}

TEST_F(GeomMeshImportDriverTest, EnrichmentRunsTheAnalysisOnItsOwnRun)
{
    const Array<double, 2> points = cube();
    const Array<int, 2> tri = cubeTriangles();
    // All twelve triangles share one label, yet six faces come out below, so a common label does
    // not hold the cube's sides together.
    const std::vector<int> labels(12, 0);
    vnbase::Prop prop = geomimportOptions();
    vnvec::TqBoolVector keepFace;
    std::map<int, int> parents;
    const Mesh3Enrich enriched(points, tri, labels, {}, {}, Array<double, 2>(2, 12), Array<int, 2>(4, 0), {}, {}, {},
                               Array<double, 2>(2, 0), keepFace, parents, prop);
    GeomimportRun run;
    vnvec::TqBoolVector keep2;
    std::map<int, int> parents2;
    import.analyze(points, tri, labels, {}, {}, Array<double, 2>(2, 12), Array<int, 2>(4, 0), {}, {}, {},
                   Array<double, 2>(2, 0), keep2, parents2, prop, run.run, *run.log, 0, 1);
    EXPECT_EQ(enriched.vtxPt, import.vtxPt);
    EXPECT_EQ(enriched.edgElem, import.edgElem);
    EXPECT_EQ(enriched.triFac, import.triFac);
    EXPECT_EQ(enriched.triParam, import.triParam);
    EXPECT_EQ(keepFace.size(), 6);
    EXPECT_TRUE(parents.empty());
    // A default object has no rows at all, unlike the direct path above, which leaves one empty
    // row.
    EXPECT_EQ(Mesh3Enrich().vtxPt, Rows{});

    // Three points on a line give the only triangle zero area, and the exception leaves the
    // constructor itself.
    const Array<double, 2> line = geomimportPointArray({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
    EXPECT_EQ(thrownBy([&] {
                  Mesh3Enrich failing(line, geomimportElements({{0, 1, 2}}), {}, {}, {}, Array<double, 2>(2, 1),
                                      Array<int, 2>(4, 0), {}, {}, {}, Array<double, 2>(2, 0), keepFace, {}, prop);
              }).getMessage(0),
              "All_triangles_in_surface_mesh_are_singular");
}

}  // namespace
