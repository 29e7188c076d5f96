#include "tqgeom/geom3virtual.h"

#include "removedetailstesting.h"
#include "tqgeom/renderingmesh3d.h"
#include "stepstesting.h"
#include "tqutil/runinfo.h"
#include "thrown.h"
#include "tqtolvexgeom/initializetolvexgeom.h"
#include "unitfacedblocks.h"
#include "virtualopcases.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <numeric>
#include <string>
#include <utility>
#include <vector>

namespace {

using removedetailstesting::Process;
using removedetailstesting::ProcessPtr;
using removedetailstesting::RenderPtr;
using stepstesting::PartTables;

class Geom3VirtualAutomatic : public removedetailstesting::RemoveDetailsTest {
protected:
    // A run started without Java, its cancel state cleared.
    Geom3VirtualAutomatic() { restart(); }
    // No cancel outlives the test.
    void TearDown() override { restart(); }
    void restart() { run.initRun(nullptr, nullptr, false, false); }

    vnutil::RunInfo run;
};

// A step of a fixed level that appends its name to the trace when it runs; one that applies
// writes a record (without changing the geometry) and may cancel the run first.
class G3atStep : public vngeom::RemoveDetailsOperation {
public:
    G3atStep(std::string name, int level, bool applies, std::string& trace, vnutil::RunInfo* cancels = nullptr)
        : name(std::move(name)), level(level), applies(applies), trace(trace), cancels(cancels)
    {
    }
    int query() const override { return level; }
    bool run(Process&, Geom3Virtual&, vnbase::Prop& output) override
    {
        trace += name;
        if (!applies)
            return false;
        if (cancels != nullptr)
            cancels->cancel();
        setOutput(output, "IgnoreEdges", {{"input", {0}}}, {}, false);
        return true;
    }

    std::string name;
    int level;
    bool applies;
    std::string& trace;
    vnutil::RunInfo* cancels;
};

struct G3atCall {
    bool applied;
    int next;
    bool recorded;
};

G3atCall g3atCall(Geom3Virtual& g, const ProcessPtr& process, vnutil::RunInfo& run)
{
    vnbase::Prop in, out;
    in.set("virtopprocess", process);
    const bool applied = g.automaticVirtualProcessing(in, out, run);
    return {applied, out.getInt("VirtOpContinue"), out.got("VirtOpName")};
}

void g3atExpect(const G3atCall& call, bool applied, int next, bool recorded, const std::string& what)
{
    EXPECT_EQ(call.applied, applied) << what;
    EXPECT_EQ(call.next, next) << what;
    EXPECT_EQ(call.recorded, recorded) << what;
}

TEST_F(Geom3VirtualAutomatic, CubeWithoutDetailKindsFinishesInOneCall)
{
    const auto g = geom3virtualtesting::virtualOver(removedetailstesting::cube());
    vnbase::Prop opts = removedetailstesting::options("off");
    const ProcessPtr p = Process::createProcess(*g, nullptr, opts);
    g3atExpect(g3atCall(*g, p, run), false, 0, false, "first call");
    EXPECT_TRUE(p->finished());
    g3atExpect(g3atCall(*g, p, run), false, 0, false, "later call");
    run.cancel();
    g3atExpect(g3atCall(*g, p, run), false, 0, false, "finished and cancelled");
}

TEST_F(Geom3VirtualAutomatic, CancelledRunStopsBeforeAnyStep)
{
    const auto g = geom3virtualtesting::virtualOver(removedetailstesting::cube());
    vnbase::Prop opts = removedetailstesting::options("off");
    const ProcessPtr p = Process::createProcess(*g, nullptr, opts);
    run.cancel();
    g3atExpect(g3atCall(*g, p, run), false, -1, false, "cancelled");
    EXPECT_EQ(p->stage, 0);
    EXPECT_EQ(p->opIndex, 0);
}

TEST_F(Geom3VirtualAutomatic, ProcessFromTheInput)
{
    const ProcessPtr p = Process::createProcess();
    vnbase::Prop in;
    in.set("virtopprocess", p);
    EXPECT_EQ(Process::getProcess(in), p);
    vnbase::Prop none;
    const ProcessPtr fresh = Process::getProcess(none);
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->finished());

    // Without a process the call finishes at once.
    const auto g = geom3virtualtesting::virtualOver(removedetailstesting::cube());
    vnbase::Prop out;
    EXPECT_FALSE(g->automaticVirtualProcessing(none, out, run));
    EXPECT_EQ(out.getInt("VirtOpContinue"), 0);

    vnbase::Prop other;
    other.set("virtopprocess", 5);
    EXPECT_EQ(thrownBy([&] { g->automaticVirtualProcessing(other, out, run); }).getMessage(0),
              "Internal_error_property_processing");
    vnbase::Prop null;
    null.set("virtopprocess", ProcessPtr());
    EXPECT_EQ(thrownBy([&] { g->automaticVirtualProcessing(null, out, run); }).getMessage(0),
              "Internal_error_remove_details");

    const auto real = removedetailstesting::cube();
    EXPECT_EQ(thrownBy([&] { real->automaticVirtualProcessing(in, out, run); }).getMessage(0),
              "Unsupported_operation_on_this_type_of_object");
}

TEST_F(Geom3VirtualAutomatic, CallsStopAtAppliedOperationsAndNewLevels)
{
    const auto g = geom3virtualtesting::virtualOver(removedetailstesting::cube());
    std::string trace;
    const auto step = [&trace](const char* name, int level, bool applies = false,
                               vnutil::RunInfo* cancels = nullptr) -> std::shared_ptr<vngeom::RemoveDetailsOperation> {
        return std::make_shared<G3atStep>(name, level, applies, trace, cancels);
    };
    const ProcessPtr p = Process::createProcess();
    p->operations = {{step("a", -1), step("b", -1), step("c", 13)},
                     {step("d", -1), step("e", -1, true)},
                     {step("f", -1, true, &run), step("g", -1)}};
    p->stage = 0;
    RenderPtr render = removedetailstesting::renderOf(*removedetailstesting::cube());

    g3atExpect(g3atCall(*g, p, run), false, 1, false, "a and b, then level 13");
    EXPECT_EQ(trace, "ab");
    EXPECT_EQ(p->getNextRenderLevel(), 13);
    p->setRenderDrawGeom(render, 13);
    g3atExpect(g3atCall(*g, p, run), false, 1, false, "c, then level -1");
    g3atExpect(g3atCall(*g, p, run), false, 1, false, "d alone while 13 is held");
    EXPECT_EQ(trace, "abcd");
    ASSERT_NE(p->renderingMesh, nullptr);
    g3atExpect(g3atCall(*g, p, run), true, 1, true, "e applies");
    EXPECT_EQ(p->renderingMesh, nullptr);
    g3atExpect(g3atCall(*g, p, run), false, -1, true, "f applies, then the cancel");
    restart();
    g3atExpect(g3atCall(*g, p, run), false, 0, false, "g finds nothing and finishes");
    EXPECT_EQ(trace, "abcdefg");
    EXPECT_TRUE(p->finished());

    // Finishing with a triangulation held asks once more.
    const ProcessPtr q = Process::createProcess();
    q->operations = {{step("x", 13)}, {step("y", 13)}, {step("z", 13)}};
    q->stage = 0;
    q->setRenderDrawGeom(render, 13);
    g3atExpect(g3atCall(*g, q, run), false, 1, false, "x, y and z with 13 held");
    EXPECT_TRUE(q->finished());
    g3atExpect(g3atCall(*g, q, run), false, 0, false, "then finished");
    EXPECT_EQ(trace, "abcdefgxyz");
}

TEST_F(Geom3VirtualAutomatic, RunOverThePlateAsTheJavaSideDrivesIt)
{
    const auto part = removedetailstesting::plate();
    const auto g = geom3virtualtesting::virtualOver(part);
    // Every kind but the narrow regions, whose detection is refused today.
    vnbase::Prop opts = removedetailstesting::options("");
    opts.initString("narrowfaceregions", "off");
    const ProcessPtr p = Process::createProcess(*g, nullptr, opts);
    std::vector<int> handedIn;
    int calls = 0;
    G3atCall call{false, 1, false};
    while (call.next == 1 && calls < 100) {
        const int level = p->getNextRenderLevel();
        if (level != -1) {
            RenderPtr render = removedetailstesting::renderOf(*part);
            p->setRenderDrawGeom(render, level);
            handedIn.push_back(level);
        }
        call = g3atCall(*g, p, run);
        EXPECT_FALSE(call.applied) << calls;
        ++calls;
    }
    EXPECT_EQ(call.next, 0);
    EXPECT_TRUE(p->finished());
    // From the second stage on the plate is a thin domain, but both its sides lie outside.
    EXPECT_TRUE(p->anyDetailFound);
    EXPECT_TRUE(p->getRemovedDetailsInfo()->empty());
    // No step applies an operation, so the one triangulation handed in stays held for the rest
    // of the run.
    EXPECT_EQ(handedIn, (std::vector<int>{13}));
    EXPECT_EQ(calls, 19);
}

// A finely faceted body that is no detail: the run over the 8-box of 384 unit faces at the
// relative size 0.2 (detail size 1.6 in the last stage, where every face is small and every
// edge short) keeps the whole box, the triangulation of each level rendered from the geometry
// as it is then.
TEST_F(Geom3VirtualAutomatic, RunKeepsAFinelyFacetedBox)
{
    const auto part = Tolvex3Part::fromTables(stepstesting::unitFacedBoxTables(vnvec::DVec3(0, 0, 0), 8, 8, 8));
    const auto g = geom3virtualtesting::virtualOver(part);
    vnbase::Prop opts = removedetailstesting::options("", 0.2);
    opts.initString("narrowfaceregions", "off");
    const ProcessPtr p = Process::createProcess(*g, nullptr, opts);
    EXPECT_EQ(removedetailstesting::runAsTheJavaSide(g, *part, p, run).second, 0);
    EXPECT_TRUE(p->anyDetailFound);
    EXPECT_EQ((std::vector<int>{g->getNumVtx(), g->getNumEdg(), g->getNumFac(), g->getNumDom()}),
              (std::vector<int>{386, 768, 384, 1}));
    EXPECT_TRUE(p->getRemovedDetailsInfo()->empty());
}

// The run as in the test above over cubes of unit faces from 384 to 9 600 faces, each beside a
// 0.5-cube and a 10 x 4 x 0.1 plate: the cube keeps every face, the 0.5-cube goes, the plate
// becomes a sheet; the records, entities numbered from 1, are those the run wrote before its
// searches took their cost from the entities they are asked about.
TEST_F(Geom3VirtualAutomatic, RunOverFinelyFacetedCubesWithDetailsAtEverySize)
{
    struct Case {
        int side;
        std::vector<std::string> records;
    };
    const auto expected = [](int side, const char* small, const char* large, bool ignoresEdge) {
        const int f = 6 * side * side, e = 12 * side * side;
        const auto faces = [f](const char* perimeter) {
            return std::string("CollapseFaces error 0 ignoremerged=off maxfaceperimeter=") + perimeter + " input: " +
                   std::to_string(f + 1) + " " + std::to_string(f + 2) + " " + std::to_string(f + 3) + " " +
                   std::to_string(f + 4) + " " + std::to_string(f + 5) + " " + std::to_string(f + 6);
        };
        std::vector<std::string> records{faces(small), "IgnoreVertices error 0 input: " + std::to_string(f + 3),
                                         faces(large)};
        if (ignoresEdge) records.push_back("IgnoreEdges error 0 ignorevtx=off input: " + std::to_string(e + 1));
        records.push_back("IgnoreVertices error 0 input: " + std::to_string(f + 3) + " " + std::to_string(f + 4));
        return Case{side, records};
    };
    for (const Case& c : {expected(8, "0.76", "7.6", true), expected(40, "1.4", "4.2", true)}) {
        SCOPED_TRACE(c.side);
        PartTables tables = blocktesting::unitFacedBlockTables(c.side, c.side, c.side);
        tables = stepstesting::joinedTables(tables, tqtolvexgeom::blockTables(vnvec::DVec3(c.side + 10, 0, 0),
                                                                              vnvec::DVec3(c.side + 10.5, 0.5, 0.5)));
        tables = stepstesting::joinedTables(
            tables, tqtolvexgeom::blockTables(vnvec::DVec3(c.side + 20, 0, 0), vnvec::DVec3(c.side + 30, 4, 0.1)));
        const auto part = Tolvex3Part::fromTables(tables);
        const auto g = geom3virtualtesting::virtualOver(part);
        vnbase::Prop opts = removedetailstesting::options("", 0.2);
        opts.initString("narrowfaceregions", "off");
        const ProcessPtr p = Process::createProcess(*g, nullptr, opts);
        std::vector<std::string> records;
        EXPECT_EQ(removedetailstesting::runAsTheJavaSide(g, *part, p, run, 100, &records).second, 0);
        EXPECT_EQ(records, c.records);
        EXPECT_EQ((std::vector<int>{g->getNumVtx(), g->getNumEdg(), g->getNumFac(), g->getNumDom()}),
                  (std::vector<int>{6 * c.side * c.side + 2, 12 * c.side * c.side, 6 * c.side * c.side, 1}));
        const std::vector<std::vector<std::string>> info{{"Ignored_vertices", "3"},
                                                         {"Ignored_edges", "1"},
                                                         {"Collapsed_faces", "12"},
                                                         {"Collapsed_domains", "2"}};
        EXPECT_EQ(*p->getRemovedDetailsInfo(), info);
    }
}

// The virtual geometry stored in the native text file of the test data.
std::shared_ptr<Geom3Virtual> g3atRead(const std::string& name)
{
    initializeTolvexGeom();
    return geom3virtual_cast(virtualopcases::loadCase(name));
}

// With every kind on, the narrow-region step at the detail size 3 of the last stage finds every
// unit face of a 12 x 8 x 4 block narrow: the run over the stored block, and over the block
// with a 2 x 2 x 1 corner notch, keeps the one domain and its volume, finding details it
// cannot remove.
TEST_F(Geom3VirtualAutomatic, RunKeepsTheDomainAndVolumeOfFinelyFacetedBlocks)
{
    struct Case {
        const char* name;
        std::shared_ptr<Geom3Virtual> geometry;
        double volume;
    };
    const Case cases[] = {
        {"stored block", g3atRead("box1284.tvxtxt"), 384},
        {"notched block",
         geom3virtualtesting::virtualOver(blocktesting::unitFacedBlockTables(12, 8, 4, {2, 2, 1})), 380},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::shared_ptr<Geom3Virtual>& g = c.geometry;
        const std::shared_ptr<GeomMesh> source = std::dynamic_pointer_cast<GeomMesh>(g->geomRealPtr());
        ASSERT_NE(source, nullptr);
        vnbase::Prop opts = removedetailstesting::options("", 0.2);
        const ProcessPtr p = Process::createProcess(*g, source, opts);
        EXPECT_EQ(removedetailstesting::runAsTheJavaSide(g, *source, p, run).second, 0);
        EXPECT_TRUE(p->anyDetailFound);
        ASSERT_EQ(g->getNumDom(), 1);
        EXPECT_NEAR(removedetailstesting::domainVolume(g, *source, 0), c.volume, 1e-9 * c.volume);
    }
}

// The stored 12 x 8 x 0.5 plates, each with faces narrower than the detail size side by side:
// with every kind on and the absolute detail size, a run collapses no neighbouring faces that
// together span the plate's thickness, so the plate keeps its volume within 1 % and every point
// in the middle of its thickness; one narrow face alone collapses as before, and below the
// details' size nothing is applied. The same holds with the narrow-region steps alone, the
// small and sliver face step off.
TEST_F(Geom3VirtualAutomatic, RunKeepsTheThicknessOfPlatesWithNarrowFacesSideBySide)
{
    struct Case {
        const char* name;
        double size;
        bool narrowRegionsOnly;
        double volume;
        std::vector<std::string> records;
        // Whether the records are the exact list above; else only the volume and points count.
        bool exactRecords;
    };
    // The collapse of the chamfer's strip alone, face 6 (7 counted from 1).
    const auto strip = [](const std::string& size) {
        return "CollapseFaces error 0 ignoremerged=off maxfaceperimeter=" + size + " input: 7";
    };
    const Case cases[] = {
        {"platenose.tvxtxt", 0.3, false, 48.15, {}, false},
        {"platenose.tvxtxt", 0.2, false, 48.15, {}, true},
        {"platenose.tvxtxt", 0.3, true, 48.15, {}, false},
        {"platechamfer.tvxtxt", 0.45, false, 47.46, {}, false},
        {"platechamfer.tvxtxt", 0.45, true, 47.46, {}, false},
        {"platechamfer.tvxtxt", 0.25, false, 47.1, {strip("0.25")}, true},
        {"platechamfer.tvxtxt", 0.3, false, 47.1, {strip("0.3")}, true},
        {"platechamfer.tvxtxt", 0.4, false, 47.1, {strip("0.4")}, true},
        {"platechamfer.tvxtxt", 0.3, true, 47.1, {"CollapseFaceRegions error 0 maxwidth=0.3 input: 7"}, true},
        {"platehole.tvxtxt", 0.45, false, 47.955, {}, false},
        {"platehole.tvxtxt", 0.25, false, 47.955, {}, true},
        // The hole filled through the four strips beside it, each alone in its run.
        {"platehole.tvxtxt", 0.45, true, 48, {"CollapseFaceRegions error 0 maxwidth=0.45 input: 5 6 10 11"}, true},
    };
    const std::vector<std::vector<double>> probes{
        {6, 4, 0.25}, {0.5, 7.5, 0.25}, {11.5, 7.5, 0.25}, {11.5, 0.5, 0.25}, {6, 0.5, 0.25}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(c.size) +
                     (c.narrowRegionsOnly ? ", narrow regions only" : ""));
        const std::shared_ptr<Geom3Virtual> g = g3atRead(c.name);
        const std::shared_ptr<GeomMesh> source = std::dynamic_pointer_cast<GeomMesh>(g->geomRealPtr());
        ASSERT_NE(source, nullptr);
        vnbase::Prop opts = removedetailstesting::options("on", 0, c.size);
        if (c.narrowRegionsOnly)
            for (const char* kind : {"smallfaces", "sliverfaces"}) opts.initString(kind, "off");
        const ProcessPtr p = Process::createProcess(*g, source, opts);
        std::vector<std::string> records;
        EXPECT_EQ(removedetailstesting::runAsTheJavaSide(g, *source, p, run, 100, &records).second, 0);
        if (c.exactRecords) {
            EXPECT_EQ(records, c.records);
        }
        EXPECT_EQ(virtualopcases::inconsistency(*g), "");
        const RenderPtr render = vngeom::renderdrawgeom3d_cast(source->generateRenderDraw(g, 13));
        std::vector<int> solids(static_cast<std::size_t>(g->getNumDom()));
        std::iota(solids.begin(), solids.end(), 0);
        bool complete = false;
        EXPECT_NEAR(vngeom::RenderDrawGeom3DAlgo::getMeasure(*render, 3, solids, complete), c.volume,
                    (c.exactRecords ? 1e-6 : 0.01) * c.volume);
        for (const std::vector<double>& probe : probes)
            EXPECT_TRUE(std::any_of(solids.begin(), solids.end(), [&](int solid) {
                return vngeom::RenderDrawGeom3DAlgo::pointInSolid(*render, probe, solid);
            })) << probe[0] << ", " << probe[1];
    }
}

}  // namespace
