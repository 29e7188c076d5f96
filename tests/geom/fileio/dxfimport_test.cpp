/*
 * Turns parsed drawings into geometry objects and checks which objects, warnings and log messages
 * result. A test builds a file text from shared record lists, parses it into the fixture's reader
 * and calls convertToGeoms with options for layers, coercion and repair tolerance. A successful
 * call replaces the objects of the call before, which is why several conversions can share one
 * reader. Kernel failures and cancels are provoked through scripts and planned failures, so the
 * error paths can be checked without special drawings.
 */
#include "dxfstandin.h"

#include "tqtolvexgeom/csgscripts.h"
#include "tqutil/prop.h"
#include "tqutil/runinfo.h"
#include "tqutil/runlog.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using dxftesting::Pairs;
using dxftesting::vertices;

// The line lies on the X axis, so its two x values identify it in the results. The z applies to
// the first end only; any value but "0" therefore gives the drawing a Z range.
Pairs dxfimportLine(double x0, double x1, const std::string& layer, const std::string& z = "0")
{
    return {{"0", "LINE"}, {"8", layer}, {"10", std::to_string(x0)}, {"20", "0"}, {"30", z},
            {"11", std::to_string(x1)}, {"21", "0"}, {"31", "0"}};
}

// Keeps the order of the parts. That order matters, since layer numbers follow the first
// appearance of each layer.
Pairs dxfimportJoin(std::initializer_list<Pairs> parts)
{
    Pairs all;
    for (const Pairs& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

// Layers in order of appearance: C (two lines), A (one line), B (none of its own but a TEXT).
const Pairs dxfimportLayers = dxfimportJoin({dxfimportLine(0, 1, "C"), dxfimportLine(5, 6, "A"),
                                            dxfimportLine(2, 3, "C"), {{"0", "TEXT"}, {"8", "B"}},
                                            {{"0", "POINT"}, {"8", "B"}, {"10", "9"}, {"20", "9"}}});

// The run's messages, handed over once, as UTF-8.
std::vector<std::string> dxfimportRunMessages(vnutil::RunInfo& run)
{
    std::vector<vnbase::UString> messages;
    run.getMessages(messages);
    std::vector<std::string> out;
    for (const vnbase::UString& m : messages) {
        std::string text;
        m.getUtf8Str(text);
        // Copying through c_str stops at the first null character, so a terminator counted in the
        // text's length cannot upset the comparison.
        out.push_back(text.c_str());
    }
    return out;
}

// The closed unit square on layer S.
const Pairs dxfimportSquare{{"0", "LWPOLYLINE"}, {"8", "S"}, {"90", "4"}, {"70", "1"}, {"10", "0"}, {"20", "0"},
                            {"10", "1"}, {"20", "0"}, {"10", "1"}, {"20", "1"}, {"10", "0"}, {"20", "1"}};

std::vector<std::string> dxfimportMessages(const vnbase::Exception& e)
{
    const auto all = e.getMessages();
    return std::vector<std::string>(all.begin(), all.end());
}

class DxfImportTest : public dxftesting::DxfStandInTest {
protected:
    void SetUp() override
    {
        DxfStandInTest::SetUp();
        run.initRun(nullptr, nullptr, false, true);
    }
    void TearDown() override
    {
        // Scripts are set through free functions and not held by the fixture, so one left in place
        // would still act in the next test.
        tqtolvexgeom::clearScripts();
        DxfStandInTest::TearDown();
    }

    // The first x of every object's vertices.
    std::vector<double> firstX() const
    {
        // Needs at least one vertex in every object, as front on an empty list is undefined.
        std::vector<double> out;
        for (const auto& g : reader->getGeoms())
            out.push_back(vertices(g).front()[0]);
        return out;
    }
    // Runs an import that is expected to throw and hands back the exception. If nothing is thrown,
    // the test is marked as failed and a dummy is returned, so that callers can still ask for a
    // message.
    vnbase::Exception importFailure(vnbase::Prop& options)
    {
        try {
            reader->convertToGeoms(options, run);
        } catch (const vnbase::Exception& e) {
            // The copy has the base type, so a derived class such as CancelException is lost here.
            // A test that cares about the type uses EXPECT_THROW instead.
            return e;
        }
        ADD_FAILURE() << "imported";
        return vnbase::Exception("test", 0, "none");
    }

    std::unique_ptr<vngeom::DxfReader> reader;
    vnutil::RunInfo run;
};

TEST_F(DxfImportTest, LayersAreChosenByNameOrNumberAndProcessedInNameOrder)
{
    reader = read(dxftesting::entitiesFile(dxfimportLayers));
    vnbase::Prop off;
    off.setString("coercion", "off");
    reader->convertToGeoms(off, run);
    // Layers are taken in name order: A gives 5, B its point at 9, and C the lines at 0 and 2 in
    // file order. With coercion off, each record stays an object of its own. The TEXT on B adds
    // none.
    EXPECT_EQ(firstX(), (std::vector<double>{5, 9, 0, 2}));
    vnbase::Prop warnings;
    reader->getWarnings(warnings);
    EXPECT_TRUE(warnings.getVectorString("warnings").empty());

    struct Case {
        std::function<void(vnbase::Prop&)> layers;
        std::vector<double> xs;
    };
    // Asking for C before A does not change the name order. Numbers start at 1 and count layers by
    // appearance, so 2 is A, the second layer in the file, although B is second by name. Naming
    // layer 1 twice imports it once.
    const std::vector<Case> cases{
        {[](vnbase::Prop& p) { p.setVectorString("layers", {"C", "A"}); }, {5, 0, 2}},
        {[](vnbase::Prop& p) { p.setVectorInt("layers", {2}); }, {5}},
        {[](vnbase::Prop& p) { p.setVectorInt("layers", {1, 1}); }, {0, 2}},
    };
    for (const Case& c : cases) {
        vnbase::Prop options;
        options.setString("coercion", "off");
        c.layers(options);
        reader->convertToGeoms(options, run);
        EXPECT_EQ(firstX(), c.xs);
    }
    // The drawing has three layers, so 0 and 4 are just outside the range. Names are matched with
    // case, and one unknown name spoils the whole list even though A exists.
    for (const auto& bad : std::vector<std::function<void(vnbase::Prop&)>>{
             [](vnbase::Prop& p) { p.setVectorInt("layers", {0}); },
             [](vnbase::Prop& p) { p.setVectorInt("layers", {4}); },
             [](vnbase::Prop& p) { p.setVectorString("layers", {"A", "c"}); }}) {
        vnbase::Prop options;
        bad(options);
        EXPECT_EQ(importFailure(options).getMessage(0), "Invalid_layer_specification");
        // The previous call's objects stay.
        EXPECT_EQ(firstX(), (std::vector<double>{0, 2}));
    }
}

TEST_F(DxfImportTest, EmptyChoicesEmptyLayersAndTheZWarning)
{
    reader = read(dxftesting::entitiesFile(dxfimportLine(0, 1, "C", "0.00002")));
    vnbase::Prop none;
    none.setVectorString("layers", {});
    none.setDouble("repairtol", 1e-4);
    // An empty list selects no layer, unlike a missing one, which selects all. Having no objects
    // is no error here, because there is no warning either: the Z range of 2e-05 is below 1e-4.
    reader->convertToGeoms(none, run);
    EXPECT_TRUE(reader->getGeoms().empty());
    // The Z range 2e-05 warns above the tolerance only, with the layer imported.
    for (const auto& [tol, expected] : std::vector<std::pair<double, std::vector<std::string>>>{
             {1e-4, {}}, {1e-5, {"Non-zero_Z_coordinates_ignored"}}}) {
        vnbase::Prop options;
        options.setDouble("repairtol", tol);
        reader->convertToGeoms(options, run);
        EXPECT_EQ(reader->getGeoms().size(), 1u);
        EXPECT_EQ(reader->warnings, expected) << tol;
    }
    // Same empty choice, but without a tolerance the default of 1e-05 applies. The Z range now
    // exceeds it, and a warning together with no geometry makes the import fail.
    vnbase::Prop noneZ;
    noneZ.setVectorString("layers", {});
    const vnbase::Exception e = importFailure(noneZ);
    EXPECT_EQ(dxfimportMessages(e), (std::vector<std::string>{"Non-zero_Z_coordinates_ignored", "No_geometry_was_imported"}));
    // The warning has moved into the exception and is not left in the reader as well.
    EXPECT_TRUE(reader->warnings.empty());

    // A layer whose only record is an insert placing nothing on it.
    reader = read(dxftesting::entitiesFile(dxfimportJoin(
        {dxfimportLine(0, 1, "C"), {{"0", "INSERT"}, {"8", "E"}, {"2", "missing"}, {"10", "0"}, {"20", "0"}}})));
    vnbase::Prop off;
    off.setString("coercion", "off");
    reader->convertToGeoms(off, run);
    EXPECT_EQ(reader->getGeoms().size(), 1u);
}

TEST_F(DxfImportTest, CurveLayersUniteAndComposeAndFailuresBecomeLayerWarnings)
{
    reader = read(dxftesting::entitiesFile(dxfimportJoin({dxfimportSquare, dxfimportLine(5, 6, "T")})));
    // Empty options mean curve coercion with a repair tolerance of 1e-05, as the messages further
    // down show.
    vnbase::Prop curve;
    reader->convertToGeoms(curve, run);
    ASSERT_EQ(reader->getGeoms().size(), 2u);
    // S comes before T by name, so the square is object 0. Its closing segment makes it four edges
    // on four vertices.
    const auto& t = dxftesting::tables(reader->getGeoms()[0]);
    EXPECT_EQ(t.vertices.size(), 4u);
    EXPECT_EQ(t.edges.size(), 4u);
    const auto calls = tqstub::calls();
    for (const char* op : {"Tolvex2Part::applyTolerance()", "Tolvex2Part::splitInto()", "ITolvexGeomUtil::createGeom2(2)"})
        EXPECT_NE(std::find(calls.begin(), calls.end(), op), calls.end()) << op;

    // Layer S fails in the kernel; T still imports.
    tqstub::failOn("Tolvex2Part::splitInto", "vnbase");
    reader->convertToGeoms(curve, run);
    // The planned failure hits S, the first layer processed. One remaining object, starting at x =
    // 5, shows that the loop went on to T.
    ASSERT_EQ(reader->getGeoms().size(), 1u);
    EXPECT_EQ(vertices(reader->getGeoms()[0]).front()[0], 5);
    // The values for X and Y follow the message key, each after a '#': layer S and tolerance
    // 1e-05.
    EXPECT_EQ(reader->warnings,
              (std::vector<std::string>{"Failed_to_create_curve_object_of_layer_X_with_repair_tolerance_Y#S#1e-05"}));

    // Every layer fails: one further message per warning, the newest level first.
    tqtolvexgeom::scriptCsg([](std::vector<std::shared_ptr<Geom>>&, int, bool, vnbase::Prop&,
                               vnbase::Prop&) -> std::shared_ptr<Geom> {
        // The return type must be spelled out, since a body that only throws would be deduced as
        // void.
        throw vnbase::Exception("script", 1, "Unsupported_operation_on_this_type_of_object");
    });
    vnbase::Prop solid;
    solid.setString("coercion", "solid");
    solid.setDouble("repairtol", 0.25);
    // S is processed before T, so T's warning is the newer one and comes first. The general
    // message is the oldest and comes last.
    EXPECT_EQ(dxfimportMessages(importFailure(solid)),
              (std::vector<std::string>{"Failed_to_create_solid_of_layer_X_with_repair_tolerance_Y#T#0.25",
                                        "Failed_to_create_solid_of_layer_X_with_repair_tolerance_Y#S#0.25",
                                        "No_geometry_was_imported"}));

    // A cancel inside the union ends the import.
    tqtolvexgeom::scriptCsg([](std::vector<std::shared_ptr<Geom>>&, int, bool, vnbase::Prop&,
                               vnbase::Prop&) -> std::shared_ptr<Geom> {
        throw vnbase::CancelException("script", 1, "CSG_operation_cancelled");
    });
    // Unlike the script's ordinary exception, a cancel must not be turned into a layer warning, or
    // the import would go on with the next layer.
    EXPECT_THROW(reader->convertToGeoms(curve, run), vnbase::CancelException);
}

TEST_F(DxfImportTest, MessagesAndUnsupportedEntitiesGoToTheRunLogOnly)
{
    reader = read(dxftesting::entitiesFile(dxfimportJoin(
        {dxfimportLayers, {{"0", "INSERT"}, {"8", "E"}, {"2", "missing"}, {"10", "0"}, {"20", "0"}}})));
    vnbase::Prop off;
    off.setString("coercion", "off");
    reader->convertToGeoms(off, run);
    // The insert of a block the file lacks warns.
    EXPECT_EQ(dxfimportRunMessages(run),
              (std::vector<std::string>{"Warning: Ignored_unsupported_entity_X#TEXT",
                                        "Warning: No_inserted_entities_for_block_X#missing",
                                        "Successfully_imported_layer_'X'#A", "Successfully_imported_layer_'X'#B",
                                        "Successfully_imported_layer_'X'#C", "Layer_'X'_is_empty#E"}));
    // The missing block appears both in the log and in the warnings. The unsupported TEXT and the
    // empty layer E appear in the log alone.
    EXPECT_EQ(reader->warnings, (std::vector<std::string>{"No_inserted_entities_for_block_X#missing"}));

    // A formed layer's message follows the type of its object; a layer that forms nothing warns.
    reader = read(dxftesting::entitiesFile(dxfimportJoin({dxfimportSquare, {{"0", "POINT"}, {"8", "P"}, {"10", "3"}, {"20", "3"}}})));
    vnbase::Prop curve;
    reader->convertToGeoms(curve, run);
    EXPECT_EQ(dxfimportRunMessages(run),
              (std::vector<std::string>{
                  "Warning: No_geometry_created_when_knitting_curves_for_layer_X_with_repair_tolerance_Y#P#1e-05",
                  "Successfully_created_curve_object_of_layer_'X'#S"}));
}

TEST_F(DxfImportTest, ProgressRunsToHalfOverTheRecordsAndToOneOverTheLayers)
{
    reader = read(dxftesting::entitiesFile(dxfimportLayers));
    vnutil::RunLog log(run, true, false);
    // The runner covers progress 0 to 0.5, spread over the number of parsed records, with none
    // counted yet.
    vngeom::DxfRunner runner{&run, &log, 0.0, 0.5, static_cast<int>(reader->entities.size()), 0};
    vngeom::DxfLayerGeomsMap layers{{"A", {}}, {"B", {}}, {"C", {}}};
    reader->expandEntities(reader->entities, runner, layers);
    EXPECT_DOUBLE_EQ(log.getLastProgress(), 0.5);
    for (const int coercion : {2, 1}) {
        // Without this reset the second pass would start at the 1.0 left by the first, and the
        // check would pass even if formLayers reported nothing.
        log.setProgress(0.5);
        reader->coercion = coercion;
        reader->formLayers(layers, runner);
        EXPECT_DOUBLE_EQ(log.getLastProgress(), 1.0) << coercion;
    }
}

TEST_F(DxfImportTest, ACancelDuringTheEntityPhaseEndsTheImport)
{
    reader = read(dxftesting::entitiesFile(dxfimportLayers));
    // The request is already pending when the import starts, so no record needs to be slow for the
    // test to catch it.
    run.cancel();
    vnbase::Prop options;
    EXPECT_EQ(importFailure(options).getMessage(0), "<CANCEL>DXF_import_cancelled");
}

}  // namespace
