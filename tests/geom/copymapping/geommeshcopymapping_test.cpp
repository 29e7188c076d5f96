/*
 * Checks 2-D copy mappings for domains and edges, given by a matrix or found from the geometry,
 * along with the progress reports and the refusals. Requests are built as Props and run on the
 * destination part with the source part as an argument; transformation and maps are read from the
 * out Prop. An edge map has one row per destination edge, made of pairs of source edge and
 * orientation, 1 along and -1 against. Vertices without a counterpart are -1 in the vertex map,
 * and edges without one have an empty row.
 */
#include "tqgeom/geommesh.h"

#include "copymapping2testing.h"
#include "copymappingtesting.h"
#include "tqmesh/TnVnCopyData.h"
#include "tqutil/prop.h"
#include "tqutil/simpleprogress.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace {

using Rows = std::vector<std::vector<double>>;
using IntRows = std::vector<std::vector<int>>;

// Every value the sink was set to.
class RecordingProgress : public vnutil::SimpleProgress {
public:
    // Appends instead of overwriting, so a test can compare the whole sequence of reports and its
    // order.
    void setTaskProgress(double progress) override { values.push_back(progress); }
    // Returns the latest report, or 0 before the first one, when back() on the empty vector would
    // be undefined.
    double getTaskProgress() override { return values.empty() ? 0.0 : values.back(); }
    std::vector<double> values;
};

// One quarter-circle edge of radius 1 from the angle start, counter-clockwise.
std::shared_ptr<Tolvex2Part> quarterArc(double cx, double cy, double start)
{
    // The two vertices have to lie on the ends of the arc the edge carries. With centre (5, 0) and
    // start 0 they are (6, 0) and (5, 1).
    tqtolvexgeom::PartTables t;
    for (double a : {start, start + std::numbers::pi / 2})
        t.vertices.push_back({{cx + std::cos(a), cy + std::sin(a), 0.0}});
    // The edge runs over the parameters 0 to pi/2 whatever the start angle, because the start is
    // already part of the arc.
    const auto arc = std::make_shared<TolvexArc2>(vnvec::DVec2(cx, cy), 1.0, start, std::numbers::pi / 2);
    t.edges.push_back(tqtolvexgeom::edge2(0, 1, arc, 0.0, std::numbers::pi / 2, 0, 0));
    return Tolvex2Part::fromTables(std::move(t));
}

class GeomMeshCopyMapping : public ::testing::Test {
protected:
    // Runs once, before the first test of this suite.
    static void SetUpTestSuite() { registerCopyMappingChecks(); }

    static vnbase::Prop request(const std::vector<int>& source, const std::vector<int>& target, int dim)
    {
        vnbase::Prop in;
        in.setVectorInt("source", source);
        in.setVectorInt("target", target);
        in.setInt("copydimension", dim);
        return in;
    }

    // The progress sink is optional and null by default. Collecting is off and the record is
    // dropped, so results are read from out alone.
    static void run(const GeomMesh& src, const GeomMesh& dst, vnbase::Prop& in, vnbase::Prop& out,
                    std::shared_ptr<vnutil::SimpleProgress> progress = nullptr)
    {
        TnVnCopyData data;
        dst.getCopyMapping2d(src, in, out, progress, data, false);
    }
};

TEST_F(GeomMeshCopyMapping, MatrixPathWritesTheGivenTransformation)
{
    const auto src = rectangle(0, 0, 1, 1);
    const auto dst = rectangle(5, 0, 6, 1);
    struct Case {
        int dim;
        std::vector<int> vtxmap;
        IntRows edgmap;
    };
    // The matrix is the same in both cases; only the dimension changes which entities are mapped.
    // For the domain, all four vertices and edges are. For edge 0 alone, only its ends 0 and 1 and
    // row 0 are filled.
    for (const Case& c : std::vector<Case>{{2, {0, 1, 2, 3}, {{0, 1}, {1, 1}, {2, 1}, {3, 1}}},
                                           {1, {0, 1, -1, -1}, {{0, 1}, {}, {}, {}}}}) {
        SCOPED_TRACE(c.dim);
        vnbase::Prop in = request({0}, {0}, c.dim);
        in.setArray2DDouble("matrixhom", std::make_shared<Array<double, 2>>(matrix({{1, 0, 5}, {0, 1, 0}, {0, 0, 1}})));
        vnbase::Prop out;
        run(*src, *dst, in, out);
        // Compared exactly: the values are split off the given matrix, not fitted.
        EXPECT_EQ(out.getVector2Double("transfMatr"), (Rows{{1, 0}, {0, 1}}));
        EXPECT_EQ(out.getVectorDouble("translVect"), (std::vector<double>{5, 0}));
        EXPECT_EQ(out.getVectorInt("vtxmap"), c.vtxmap);
        EXPECT_EQ(out.getVector2Int("edgmap"), c.edgmap);
    }
}

TEST_F(GeomMeshCopyMapping, DomainPathWithProgress)
{
    const auto src = rectangle(0, 0, 1, 1);
    const auto dst = rectangle(5, 5, 6, 6);
    vnbase::Prop in = request({0}, {0}, 2);
    vnbase::Prop out;
    const auto sink = std::make_shared<RecordingProgress>();
    run(*src, *dst, in, out, sink);
    EXPECT_EQ(out.getVector2Double("transfMatr"), (Rows{{1, 0}, {0, 1}}));
    EXPECT_EQ(out.getVectorDouble("translVect"), (std::vector<double>{5, 5}));
    EXPECT_EQ(out.getVectorInt("vtxmap"), (std::vector<int>{0, 1, 2, 3}));
    // The pairing of targets with sources belongs to the array copy, so a plain domain copy must
    // leave the key out.
    EXPECT_FALSE(out.got("tgtmapsrc"));
    // Pins the number of reports as well as their values. The sizes are asserted first because the
    // loop indexes both lists.
    const std::vector<double> steps = {0.02, 0.09, 0.38, 0.85};
    ASSERT_EQ(sink->values.size(), steps.size());
    for (std::size_t k = 0; k < steps.size(); ++k)
        EXPECT_NEAR(sink->values[k], steps[k], 1e-12);
}

TEST_F(GeomMeshCopyMapping, Geom2FormsForward)
{
    // The part holds two unit squares 5 apart, and the separate square coincides with the first of
    // them. All four overloads therefore have to give the same shift (5, 0), whether the source
    // comes from the part itself or from the other one.
    const auto part =
        polygons({{0, 0}, {1, 0}, {1, 1}, {0, 1}, {5, 0}, {6, 0}, {6, 1}, {5, 1}}, {{0, 1, 2, 3}, {4, 5, 6, 7}});
    const auto square = rectangle(0, 0, 1, 1);
    std::shared_ptr<vnutil::SimpleProgress> none;
    TnVnCopyData data;
    const std::vector<std::function<void(vnbase::Prop&, vnbase::Prop&)>> forms = {
        [&](vnbase::Prop& in, vnbase::Prop& out) { part->getCopyMapping(in, out); },
        [&](vnbase::Prop& in, vnbase::Prop& out) { part->getCopyMapping(in, out, none, data, true); },
        [&](vnbase::Prop& in, vnbase::Prop& out) {
            in.setVectorInt("source", {0});
            part->getCopyMapping(*square, in, out, none);
        },
        [&](vnbase::Prop& in, vnbase::Prop& out) {
            in.setVectorInt("source", {0});
            part->getCopyMapping(*square, in, out, none, data, false);
        },
    };
    for (const auto& form : forms) {
        vnbase::Prop in = request({0}, {1}, 2);
        vnbase::Prop out;
        form(in, out);
        const std::vector<double> t = out.getVectorDouble("translVect");
        EXPECT_NEAR(t.at(0), 5, 1e-9);
        EXPECT_NEAR(t.at(1), 0, 1e-9);
    }
    // The collecting form filled the record: the eight symmetric copies of a square.
    EXPECT_EQ(data.transfMatrices.size(), 8u);
}

TEST_F(GeomMeshCopyMapping, ArrayCopyOnlyWhenValidated)
{
    // Apex x = 1 over a base of length 4 makes the triangles lopsided, so no turned or mirrored
    // copy fits.
    const auto src = polygons({{0, 0}, {4, 0}, {1, 2}, {10, 0}, {14, 0}, {11, 2}}, {{0, 1, 2}, {3, 4, 5}});
    const auto dst = polygons({{0, 20}, {4, 20}, {1, 22}, {10, 20}, {14, 20}, {11, 22}}, {{0, 1, 2}, {3, 4, 5}});
    // The targets are listed in reverse on purpose, to show whether the pairing follows the list
    // or the domain numbers.
    vnbase::Prop in = request({0, 1}, {1, 0}, 2);
    // Given but not validated: the domain copy runs as without it.
    in.initString("copymethod", "arraycopy");
    vnbase::Prop out;
    const vnbase::Exception e = thrownBy([&] { run(*src, *dst, in, out); });
    ASSERT_EQ(e.getDepth(), 1);
    EXPECT_EQ(e.getDetail(0), "Only one destination edge can be specified.");

    // Validates the key in the same request, and this alone turns the failure above into an array
    // copy.
    in.check("copymethod", false);
    run(*src, *dst, in, out);
    // The entries follow the order of the target list: its first target, domain 1, is the source
    // domain 1 moved up by 20, and its second is domain 0.
    EXPECT_EQ(out.getVectorInt("tgtmapsrc"), (std::vector<int>{1, 0}));
    const std::vector<double> t = out.getVectorDouble("translVect");
    EXPECT_NEAR(t.at(0), 0, 1e-9);
    EXPECT_NEAR(t.at(1), 20, 1e-9);
}

TEST_F(GeomMeshCopyMapping, EdgePathOrientations)
{
    // Chain 2, 0, 3 along y = 0 with edge 1 apart; the destination one edge along y = 10.
    const auto src = segments({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {0, 5}, {1, 5}}, {{1, 2}, {4, 5}, {0, 1}, {2, 3}});
    // The destination edge is 3 long, the length of the chain, so a single row has to name three
    // source edges in their order along it.
    const auto dst = segments({{0, 10}, {3, 10}}, {{0, 1}});
    struct Case {
        std::string direction;
        std::vector<int> entry;
        Rows A;
        std::vector<double> t;
    };
    // For "opposite" the chain is read from its far end, edge 3 first, each edge with -1. The
    // transformation is a half turn: (3, 0) goes to (0, 10) and (0, 0) to (3, 10).
    for (const Case& c : std::vector<Case>{{"same", {2, 1, 0, 1, 3, 1}, {{1, 0}, {0, 1}}, {0, 10}},
                                           {"opposite", {3, -1, 0, -1, 2, -1}, {{-1, 0}, {0, -1}}, {3, 10}}}) {
        SCOPED_TRACE(c.direction);
        vnbase::Prop in = request({2, 0, 3}, {0}, 1);
        in.setString("direction", c.direction);
        vnbase::Prop out;
        run(*src, *dst, in, out);
        EXPECT_EQ(out.getVector2Int("edgmap"), (IntRows{c.entry}));
        expectRowsNear(out.getVector2Double("transfMatr"), c.A);
        const std::vector<double> t = out.getVectorDouble("translVect");
        ASSERT_EQ(t.size(), 2u);
        EXPECT_NEAR(t[0], c.t[0], 1e-9);
        EXPECT_NEAR(t[1], c.t[1], 1e-9);
    }
}

TEST_F(GeomMeshCopyMapping, AutoKeepsTheOrientationThatFits)
{
    const auto src = quarterArc(0, 0, 0);
    // The arc moved, and turned half round: either way the answer carries the arc onto its copy.
    struct Case {
        std::shared_ptr<Tolvex2Part> dst;
        Rows A;
    };
    // The end points alone would fit in both directions. Rotating the arc end for end puts its
    // bulge on the wrong side of the chord, so the orientation has to be 1 in both cases. For the
    // turned arc, (1, 0) goes to (4, 0) and (0, 1) to (5, -1).
    for (const Case& c : std::vector<Case>{{quarterArc(5, 0, 0), {{1, 0}, {0, 1}}},
                                           {quarterArc(5, 0, std::numbers::pi), {{-1, 0}, {0, -1}}}}) {
        vnbase::Prop in = request({0}, {0}, 1);
        in.setString("direction", "auto");
        vnbase::Prop out;
        run(*src, *c.dst, in, out);
        expectRowsNear(out.getVector2Double("transfMatr"), c.A);
        const std::vector<double> t = out.getVectorDouble("translVect");
        EXPECT_NEAR(t.at(0), 5, 1e-9);
        EXPECT_NEAR(t.at(1), 0, 1e-9);
        EXPECT_EQ(out.getVector2Int("edgmap"), (IntRows{{0, 1}}));
    }
}

TEST_F(GeomMeshCopyMapping, Refusals)
{
    const auto square = rectangle(0, 0, 1, 1);
    // Three vertices, one edge.
    const auto segment = segments({{0, 0}, {1, 0}, {5, 5}}, {{0, 1}});
    struct Case {
        std::string name;
        // Not owning: square and segment outlive the list of cases.
        const GeomMesh* src;
        std::function<void(vnbase::Prop&)> set;
        std::string key, detail;
    };
    const auto ints = [](const char* key, std::vector<int> v) {
        // Key and values are captured by copy, because the edit is called after this function has
        // returned.
        return [key, v](vnbase::Prop& in) { in.setVectorInt(key, v); };
    };
    const std::string copyFailed = "Failed_to_copy_mesh";
    const std::string mappingFailed = "Failed_to_determine_entity_mapping";
    // In the two vertex cases, index 2 is a vertex of the part but not an end of its only edge,
    // and it is refused. A lone source edge and a lone target edge fail differently: the first
    // breaks the one to one rule, the second reports a missing property.
    const std::vector<Case> cases = {
        {"no source", square.get(), ints("source", {}), "You_must_specify_the_source", ""},
        {"no target", square.get(), ints("target", {}), "You_must_specify_the_destination", ""},
        {"source beyond", square.get(), ints("source", {1}), copyFailed, "Invalid source entity."},
        {"negative target", square.get(), ints("target", {-1}), copyFailed, "Invalid target entity."},
        {"vertex beyond the source edges", segment.get(),
         [](vnbase::Prop& in) {
             in.setInt("copydimension", 0);
             in.setVectorInt("source", {2});
         },
         copyFailed, "Invalid source entity."},
        {"vertex beyond the target edges", segment.get(),
         [](vnbase::Prop& in) {
             in.setInt("copydimension", 0);
             in.setVectorInt("target", {2});
         },
         copyFailed, "Invalid target entity."},
        {"source edge alone", square.get(), ints("sourceedg", {0}), mappingFailed,
         "Only one to one edge map is supported"},
        {"two source edges", square.get(),
         [](vnbase::Prop& in) {
             in.setVectorInt("sourceedg", {0, 1});
             in.setVectorInt("targetedg", {0});
         },
         mappingFailed, "Only one to one edge map is supported"},
        {"target edge alone", square.get(), ints("targetedg", {0}), "Property_not_given", ""},
        {"vertex pairs", square.get(), ints("sourcevtx", {0}), mappingFailed, "Incorrect point map."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vnbase::Prop in = request({0}, {0}, 2);
        c.set(in);
        vnbase::Prop out;
        // The part serves as both source and destination, so the only fault is the one set by the
        // case.
        const vnbase::Exception e = thrownBy([&] { run(*c.src, *c.src, in, out); });
        ASSERT_EQ(e.getDepth(), 1);
        EXPECT_EQ(e.getMessage(0), c.key);
        EXPECT_EQ(e.getFile(0), "geommesh");
        EXPECT_EQ(e.getDetail(0), c.detail);
    }

    // A null matrix and one of the wrong size have to give the same error. The key is present in
    // both cases, so the request must not fall back on the search.
    for (const auto& matrixhom :
         {std::shared_ptr<Array<double, 2>>(), std::make_shared<Array<double, 2>>(identity(1))}) {
        vnbase::Prop in = request({0}, {0}, 2);
        in.setArray2DDouble("matrixhom", matrixhom);
        vnbase::Prop out;
        const vnbase::Exception e = thrownBy([&] { run(*square, *square, in, out); });
        ASSERT_EQ(e.getDepth(), 1);
        EXPECT_EQ(e.getMessage(0), "Invalid_property_value");
        EXPECT_EQ(e.getFile(0), "geommesh");
        ASSERT_EQ(e.nParams(0), 2);
        EXPECT_EQ(e.getParamSecond(0, 0), "matrixhom");
        EXPECT_EQ(e.getParamSecond(0, 1), "3 by 3 real array");
        // The refusal has to come before any result is written.
        EXPECT_TRUE(out.getPropNames().empty());
    }
}

}  // namespace
