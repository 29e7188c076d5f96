/*
 * Checks what the remove-details operations leave behind when they succeed, fail or have nothing
 * to do. Each operation writes its name, error flag, properties and one-based selections into a
 * vnbase::Prop, which RdotRecord reads back for comparison. RdotStep gives the tests an object to
 * call the operations on, while the Process passed in carries the counters, index sets and
 * rendering mesh that the calls share. A mesh has to be set on the process before face regions are
 * collapsed or measures are requested.
 */
#include "tqgeom/removedetailsoperation.h"

#include "collapsetesting.h"
#include "removedetailstesting.h"
#include "thrown.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using removedetailstesting::Process;
using removedetailstesting::ProcessPtr;
using removedetailstesting::RenderPtr;
using Strings = std::vector<std::string>;
using Lists = std::vector<std::vector<int>>;

class RemoveDetailsRecords : public removedetailstesting::RemoveDetailsTest {};

// A step of the level that finds nothing, for the emitters and the measure access.
class RdotStep : public vngeom::RemoveDetailsOperation {
public:
    explicit RdotStep(int level) : level(level) {}
    // getRenderMeasures depends on this value: -1 makes it fail even when the process holds a
    // mesh, while 0 and 13 get as far as needing one.
    int query() const override { return level; }
    bool run(Process&, Geom3Virtual&, vnbase::Prop&) override { return false; }

    int level;
};

void rdotExpectKey(const vnbase::Exception& e, const std::string& key)
{
    // A fatal assertion returns from this helper only, so entry 0 is not read from an exception
    // without entries, and the calling test carries on.
    ASSERT_GT(e.getDepth(), 0);
    EXPECT_EQ(e.getMessage(0), key);
    EXPECT_EQ(e.getFile(0), "removedetailsoperation");
}

// The record in out: name, hasError, properties, values, selections and their entities.
struct RdotRecord {
    explicit RdotRecord(const vnbase::Prop& out)
        : next(out.getInt("VirtOpContinue")), name(out.getString("VirtOpName")), hasError(out.getInt("hasError")),
          properties(out.getVectorString("VirtOpProperties")), values(out.getVectorString("VirtOpValues")),
          selections(out.getVectorString("VirtOpSelections")), entities(out.getVector2Int("VirtOpSelectionEntities"))
    {
    }
    int next;
    std::string name;
    int hasError;
    Strings properties, values, selections;
    // One list per selection, in the order of selections; an empty selection keeps its place as an
    // empty list.
    Lists entities;
};

// A process over the virtual geometry, all detail kinds off.
ProcessPtr rdotProcess(const Geom3Virtual& g)
{
    vnbase::Prop opts = removedetailstesting::options("off");
    return Process::createProcess(g, nullptr, opts);
}

TEST_F(RemoveDetailsRecords, ProcessRecordOfTheExample)
{
    Process::Properties properties;
    Process::set(properties, "ignoremerged", false);
    Process::set(properties, "maxfaceperimeter", 0.001);
    ProcessPtr process = Process::createProcess();
    vnbase::Prop out;
    // Entities go in zero-based and are recorded one-based, so {0, 4} reads back as {1, 5}. The
    // properties keep the order of the set calls, and false becomes "off".
    Process::setOutput(process, out, "CollapseFaces", {{"input", {0, 4}}}, properties, false);
    const RdotRecord r(out);
    EXPECT_EQ(r.next, 1);
    EXPECT_EQ(r.name, "CollapseFaces");
    EXPECT_EQ(r.hasError, 0);
    EXPECT_EQ(r.properties, (Strings{"ignoremerged", "maxfaceperimeter"}));
    EXPECT_EQ(r.values, (Strings{"off", "0.001"}));
    EXPECT_EQ(r.selections, Strings{"input"});
    EXPECT_EQ(r.entities, (Lists{{1, 5}}));
    EXPECT_EQ(out.get<ProcessPtr>("VirtOpProcess"), process);

    vnbase::Prop step;
    // This form takes no process, so the record has no VirtOpProcess entry. The empty selection
    // "a" still gets its own list, which keeps {3} lined up with "b".
    vngeom::RemoveDetailsOperation::setOutput(step, "IgnoreVertices", {{"a", {}}, {"b", {2}}}, {}, true);
    const RdotRecord s(step);
    EXPECT_EQ(s.hasError, 1);
    EXPECT_TRUE(s.properties.empty());
    EXPECT_EQ(s.selections, (Strings{"a", "b"}));
    EXPECT_EQ(s.entities, (Lists{{}, {3}}));
    EXPECT_FALSE(step.got("VirtOpProcess"));
}

TEST_F(RemoveDetailsRecords, PropertyTexts)
{
    Process::Properties properties;
    Process::set(properties, "a", true);
    Process::set(properties, "b", std::string("text"));
    // Setting a name again appends an entry instead of replacing the earlier one, so "c" appears
    // five times. Numbers keep six significant digits: 123456789.0 becomes 1.23457e+08, and 0.1 +
    // 0.2 loses its rounding error and becomes 0.3.
    for (double value : {0.001, 1e-05, 2.5, 123456789.0, 0.1 + 0.2}) Process::set(properties, "c", value);
    const Process::Properties expected = {{"a", "on"},     {"b", "text"},        {"c", "0.001"}, {"c", "1e-05"},
                                          {"c", "2.5"},    {"c", "1.23457e+08"}, {"c", "0.3"}};
    EXPECT_EQ(properties, expected);
}

TEST_F(RemoveDetailsRecords, FailedOperationsAreRecordedWithoutCounting)
{
    const auto g = geom3virtualtesting::virtualOver(removedetailstesting::cube());
    // All five cases share this process and geometry, so the checks after the loop notice a change
    // left by any one of them.
    const ProcessPtr p = rdotProcess(*g);
    RdotStep step(13);
    RenderPtr render = removedetailstesting::renderOf(*removedetailstesting::cube());
    // collapseFaceRegions throws without a mesh, and its case would then end in an exception
    // instead of a failure record.
    p->setRenderDrawGeom(render, 13);
    struct Case {
        std::string name;
        // The two face collapses return their own result, which is true even for a failed
        // collapse, since a record was written. The other lambdas discard whatever the call gives
        // and return true through the comma operator.
        std::function<bool(vnbase::Prop&)> emit;
        Strings properties, values;
    };
    // Index 0 exists in the cube but 99 does not. One bad index fails the whole operation, yet the
    // record still lists both entities, as {1, 100}.
    const Case cases[] = {
        {"IgnoreVertices", [&](vnbase::Prop& out) { return step.ignoreVertices({0, 99}, *p, *g, out), true; }, {}, {}},
        {"IgnoreEdges", [&](vnbase::Prop& out) { return step.ignoreEdges({0, 99}, *p, *g, out), true; },
         {"ignorevtx"}, {"off"}},
        {"CollapseEdges", [&](vnbase::Prop& out) { return step.collapseEdges({0, 99}, *p, *g, out), true; },
         {"ignoremerged"}, {"off"}},
        {"CollapseFaces", [&](vnbase::Prop& out) { return step.collapseFaces({0, 99}, *p, *g, out, 1e-5); },
         {"ignoremerged", "maxfaceperimeter"}, {"off", "1e-05"}},
        {"CollapseFaceRegions",
         [&](vnbase::Prop& out) { return step.collapseFaceRegions({0, 99}, *p, *g, out, 0.001); },
         {"maxwidth"}, {"0.001"}},
    };
    for (const Case& c : cases) {
        vnbase::Prop out;
        EXPECT_TRUE(c.emit(out)) << c.name;
        const RdotRecord r(out);
        EXPECT_EQ(r.next, 1) << c.name;
        EXPECT_EQ(r.name, c.name);
        EXPECT_EQ(r.hasError, 1) << c.name;
        EXPECT_EQ(r.properties, c.properties) << c.name;
        EXPECT_EQ(r.values, c.values) << c.name;
        EXPECT_EQ(r.selections, Strings{"input"}) << c.name;
        EXPECT_EQ(r.entities, (Lists{{1, 100}})) << c.name;
    }
    EXPECT_TRUE(p->getRemovedDetailsInfo()->empty());
    EXPECT_FALSE(p->anyDetailFound);
    EXPECT_EQ(g->getNumVtx(), 8);
    EXPECT_EQ(g->getNumEdg(), 12);
}

TEST_F(RemoveDetailsRecords, CollapsesOfNothingRecordNothing)
{
    const auto g = geom3virtualtesting::virtualOver(removedetailstesting::cube());
    const ProcessPtr p = rdotProcess(*g);
    RdotStep step(0);
    vnbase::Prop out;
    // Face 0 is valid, so the missing mesh alone causes this exception.
    rdotExpectKey(thrownBy([&] { step.collapseFaceRegions({0}, *p, *g, out, 0.1); }), "Internal_error_remove_details");
    RenderPtr render = removedetailstesting::renderOf(*removedetailstesting::cube());
    p->setRenderDrawGeom(render, 0);
    // With a mesh set, an empty list is no error: the call returns false and writes no record,
    // unlike a failed collapse.
    EXPECT_FALSE(step.collapseFaces({}, *p, *g, out, 0.1));
    EXPECT_FALSE(step.collapseFaceRegions({}, *p, *g, out, 0.1));
    EXPECT_FALSE(out.got("VirtOpName"));
}

TEST_F(RemoveDetailsRecords, IgnoringFacesThatFailsIsAnAssertion)
{
    const auto g = geom3virtualtesting::virtualOver(removedetailstesting::cube());
    const ProcessPtr p = rdotProcess(*g);
    RdotStep step(-1);
    vnbase::Prop out;
    // An index out of range throws here, where the other operations record hasError 1. Neither the
    // record nor the counter has been touched by then.
    rdotExpectKey(thrownBy([&] { step.ignoreFaces({99}, *p, *g, out); }), "TOLVEX_assertion_failure");
    EXPECT_FALSE(out.got("VirtOpName"));
    EXPECT_EQ(p->nIgnoredFac, 0);
}

TEST_F(RemoveDetailsRecords, AppliedIgnoresCountAndRenumber)
{
    using Emit = std::function<void(RdotStep&, Process&, Geom3Virtual&, vnbase::Prop&)>;
    struct Case {
        std::string name;
        // The shared pointer lets the operation modify the geometry although the case table is
        // const.
        std::shared_ptr<Geom3Virtual> g;
        Emit emit;
        Strings properties, values;
        Lists entities;
        std::set<int> Process::*kept;
        // Indices above the removed entity move down by one. Merging face 2 into face 0 turns {0,
        // 2, 5} into {0, 4}: 2 disappears and 5 becomes 4. Ignoring vertex 1 turns {3} into {2}.
        std::set<int> before, after;
        int Process::*counter;
        int (Geom3Virtual::*count)() const;
        int countAfter;
    };
    const Case cases[] = {
        // Edge 0 of the plate merges the bottom face 0 with the side face 2.
        {"IgnoreEdges", geom3virtualtesting::virtualOver(removedetailstesting::plate()),
         [](RdotStep& s, Process& p, Geom3Virtual& g, vnbase::Prop& out) { s.ignoreEdges({0}, p, g, out); },
         {"ignorevtx"}, {"off"}, {{1}}, &Process::thinDomainRimFaces, {0, 2, 5}, {0, 4}, &Process::nIgnoredEdg,
         &Geom3Virtual::getNumFac, 5},
        // Vertex 1 in the middle of the bottom side of a square sheet.
        {"IgnoreVertices",
         geom3virtualtesting::virtualOver(
             collapsetesting::sheetTables({{0, 0}, {1, 0}, {2, 0}, {2, 2}, {0, 2}}, {{{{0, 1, 2, 3, 4}}}})),
         [](RdotStep& s, Process& p, Geom3Virtual& g, vnbase::Prop& out) { s.ignoreVertices({1}, p, g, out); }, {}, {},
         {{2}}, &Process::initialIsolatedVertices, {3}, {2}, &Process::nIgnoredVtx,
         &Geom3Virtual::getNumVtx, 4},
    };
    for (const Case& c : cases) {
        // A new process starts its counters afresh for each case. Its index set must be filled
        // before emit, because the operation renumbers it during the call.
        const ProcessPtr p = rdotProcess(*c.g);
        (*p).*c.kept = c.before;
        vnbase::Prop out;
        RdotStep step(-1);
        c.emit(step, *p, *c.g, out);
        const RdotRecord r(out);
        EXPECT_EQ(r.name, c.name);
        EXPECT_EQ(r.hasError, 0) << c.name;
        EXPECT_EQ(r.properties, c.properties) << c.name;
        EXPECT_EQ(r.values, c.values) << c.name;
        EXPECT_EQ(r.entities, c.entities) << c.name;
        EXPECT_EQ((*p).*c.kept, c.after) << c.name;
        EXPECT_EQ((*p).*c.counter, 1) << c.name;
        // The outer parentheses are required, since a call binds tighter than the .* operator.
        EXPECT_EQ(((*c.g).*c.count)(), c.countAfter) << c.name;
    }
}

TEST_F(RemoveDetailsRecords, RenderMeasuresNeedALevelAndACache)
{
    const ProcessPtr p = Process::createProcess();
    // The process has no mesh yet either, so this key shows that the level is tested before the
    // mesh.
    rdotExpectKey(thrownBy([&] { RdotStep(-1).getRenderMeasures(*p); }), "TOLVEX_assertion_failure");
    rdotExpectKey(thrownBy([&] { RdotStep(13).getRenderMeasures(*p); }), "Internal_error_remove_details");
    RenderPtr render = removedetailstesting::renderOf(*removedetailstesting::cube());
    p->setRenderDrawGeom(render, 13);
    // Comparing addresses shows that the process's own mesh is returned, not a copy. A mesh set
    // with level 13 also serves a step of level 0.
    EXPECT_EQ(&RdotStep(0).getRenderMeasures(*p), p->renderingMesh.get());
    rdotExpectKey(thrownBy([&] { RdotStep(-1).getRenderMeasures(*p); }), "TOLVEX_assertion_failure");
}

}  // namespace
