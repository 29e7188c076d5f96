/*
 * Checks the object that turns a property set and a geometry into a walk through remove-details
 * steps. The tests build it with createProcess, which settles the sizes, tolerances, kind flags,
 * selection and initially isolated entities, and then read its public members directly. Others
 * walk its three step lists, attach a triangulation whose face and domain measures are cached, or
 * send an entity map through its flags and sets. Refused input is recognised by the message key
 * and file name at level 0 of the exception. Most geometries come from a 10 by 4 by 0.1 plate,
 * which is where the expected numbers stem from.
 */
#include "tqgeom/automaticvirtualprocess.h"

#include "../objects/geom3realtesting.h"
#include "blocktables.h"
#include "collapsetesting.h"
#include "removedetailstesting.h"
#include "thrown.h"
#include "tqgeom/geomassoc.h"
#include "tqgeom/removedetailsoperation.h"
#include "tqgeom/renderdrawgeom3dalgo.h"

#include <gtest/gtest.h>

#include <memory>
#include <numbers>
#include <set>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

namespace {

using removedetailstesting::Process;
using removedetailstesting::ProcessPtr;
using removedetailstesting::RenderPtr;
using removedetailstesting::options;

class AutomaticVirtualProcessTest : public removedetailstesting::RemoveDetailsTest {};

// The depth is asserted first because level 0 can be read only when the exception holds at least
// one level. A failed ASSERT leaves just this helper, so the calling test carries on with its next
// line.
void avptExpectKey(const vnbase::Exception& e, const std::string& key, const std::string& file)
{
    ASSERT_GT(e.getDepth(), 0);
    EXPECT_EQ(e.getMessage(0), key);
    EXPECT_EQ(e.getFile(0), file);
}

// The plate as a real part and as a virtual geometry.
std::vector<std::shared_ptr<Geom>> avptPlates()
{
    // The virtual geometry is laid over a second plate of its own, so the two entries share no
    // part.
    const auto real = removedetailstesting::plate();
    return {real, geom3virtualtesting::virtualOver(removedetailstesting::plate())};
}

// The reference size is 10, the plate's longest side, and the two results stay tied by it: the
// absolute size is the relative one times 10. An absolute size of 2 gives 2 / 10 = 0.2, and a
// relative size of 0.05 alone gives 0.05 * 10 = 0.5.
TEST_F(AutomaticVirtualProcessTest, SizesFollowTheOptionsAndTheGeometry)
{
    struct Case {
        double maxRel, maxAbs, expectAbs, expectRel;
    };
    const Case cases[] = {
        {0.05, 2, 2, 0.2},      // the absolute size wins and sets the relative one
        {0, 0, 0.01, 0.001},    // both 0: 0.001 times the size 10
        {0.05, 0, 0.5, 0.05},   // the relative size alone
        {0.3, 0.5, 0.5, 0.05},  // a given absolute size overrides the relative one
    };
    for (const auto& geometry : avptPlates())
        for (const Case& c : cases) {
            vnbase::Prop opts = options("", c.maxRel, c.maxAbs);
            const ProcessPtr p = Process::createProcess(*geometry, nullptr, opts);
            EXPECT_DOUBLE_EQ(p->maxAbsSize, c.expectAbs) << c.maxRel << " " << c.maxAbs;
            EXPECT_DOUBLE_EQ(p->maxRelSize, c.expectRel) << c.maxRel << " " << c.maxAbs;
            // Both angle tolerances are expected unchanged in each row, since they do not depend
            // on the sizes.
            EXPECT_DOUBLE_EQ(p->contAngleTol, 0.2);
            EXPECT_DOUBLE_EQ(p->shortEdgAngleTol, std::numbers::pi / 3);
        }
}

// The limit is inclusive: a detail size equal to the geometry's size is already refused. 10 / 10 =
// 1 fails just as a relative size of 1 does, and 12 lies beyond it.
TEST_F(AutomaticVirtualProcessTest, TooLargeOrMissingSizesAreRefused)
{
    const auto geometry = removedetailstesting::plate();
    for (const auto& [maxRel, maxAbs] : {std::pair{0.05, 10.0}, std::pair{1.0, 0.0}, std::pair{0.05, 12.0}}) {
        vnbase::Prop opts = options("", maxRel, maxAbs);
        avptExpectKey(thrownBy([&] { Process::createProcess(*geometry, nullptr, opts); }),
                      "The_specified_maximum_detail_size_is_too_large", "automaticvirtualprocess");
    }
    // The angle tolerance has no fallback, so taking the property out of an otherwise complete set
    // must make createProcess throw.
    vnbase::Prop missing = options("");
    missing.remove("contangletol");
    vnbase::Prop empty;
    // The expected key is taken from the property class itself, by asking an empty set for the
    // same name. Whichever of the two calls throws first ends the lambda, so the test needs no
    // literal key.
    const vnbase::Exception expected = thrownBy([&] {
        empty.check("contangletol", true);
        empty.getDouble("contangletol");
    });
    const vnbase::Exception e = thrownBy([&] { Process::createProcess(*geometry, nullptr, missing); });
    ASSERT_GT(e.getDepth(), 0);
    EXPECT_EQ(e.getMessage(0), expected.getMessage(0));
}

// A single point has extent 0, which would leave nothing to scale by or divide by. With the size
// taken as 1, the default becomes 0.001 * 1 and an absolute 0.5 becomes the relative 0.5 / 1.
TEST_F(AutomaticVirtualProcessTest, ZeroExtentTakesSizeOne)
{
    tqtolvexgeom::PartTables point;
    point.sdim = 3;
    point.vertices.push_back({vnvec::DVec3(2, 3, 4)});
    const auto geometry = Tolvex3Part::fromTables(point);
    vnbase::Prop opts = options("", 0, 0);
    const ProcessPtr p = Process::createProcess(*geometry, nullptr, opts);
    EXPECT_DOUBLE_EQ(p->maxAbsSize, 0.001);
    vnbase::Prop half = options("", 0.05, 0.5);
    EXPECT_DOUBLE_EQ(Process::createProcess(*geometry, nullptr, half)->maxRelSize, 0.5);
    // The point belongs to no edge or face, so it counts as isolated from the start.
    EXPECT_EQ(p->initialIsolatedVertices, (std::set<int>{0}));
}

// The six kind flags move together here: of the three inputs, only "off" is expected to clear
// them.
TEST_F(AutomaticVirtualProcessTest, DetailKindsAbsentMeanOn)
{
    const auto geometry = removedetailstesting::plate();
    for (const std::string kinds : {"", "on", "off"}) {
        vnbase::Prop opts = options(kinds);
        const ProcessPtr p = Process::createProcess(*geometry, nullptr, opts);
        const bool on = kinds != "off";
        const bool flags[] = {p->shortEdges,   p->smallFaces,        p->sliverFaces,
                              p->contVertices, p->narrowFaceRegions, p->thinDomains};
        for (bool flag : flags) EXPECT_EQ(flag, on) << "kinds '" << kinds << "'";
    }
}

// The step classes of a list, by name without the common prefix, with their render levels.
std::vector<std::pair<std::string, int>> avptSteps(
    const std::vector<std::shared_ptr<vngeom::RemoveDetailsOperation>>& list)
{
    std::vector<std::pair<std::string, int>> out;
    for (const auto& step : list) {
        // typeid needs the step object itself to report its dynamic class; applied to the shared
        // pointer it would name the pointer type for each step.
        const vngeom::RemoveDetailsOperation& s = *step;
        std::string name = typeid(s).name();
        // The prefix "RemoveDetails" is 13 characters long, so this keeps what follows it in the
        // mangled name. A class inside a namespace is closed by an E there, which the loop below
        // strips: "IgnoreIsolEdgE" becomes "IgnoreIsolEdg". A class whose own name ended in a
        // capital E would lose that letter too.
        name = name.substr(name.find("RemoveDetails") + 13);
        while (!name.empty() && name.back() == 'E') name.pop_back();
        out.emplace_back(name, step->query());
    }
    return out;
}

// The order of the steps is part of the contract, so whole lists are compared, each name paired
// with the render level the step asks for.
TEST_F(AutomaticVirtualProcessTest, StepListsFollowTheDetailKinds)
{
    const auto geometry = removedetailstesting::plate();
    using Steps = std::vector<std::pair<std::string, int>>;
    // These two steps remain with all kinds off and close the first two lists when the kinds are
    // on.
    const Steps isolated = {{"IgnoreIsolEdg", -1}, {"IgnoreIsolVtx", -1}};
    vnbase::Prop off = options("off");
    const ProcessPtr none = Process::createProcess(*geometry, nullptr, off);
    for (const auto& list : none->operations) EXPECT_EQ(avptSteps(list), isolated);

    vnbase::Prop on = options("on");
    const ProcessPtr all = Process::createProcess(*geometry, nullptr, on);
    ASSERT_EQ(all->operations.size(), 3U);
    // Eleven steps, four of them at level 13; the walking test below relies on both counts.
    const Steps first = {{"IgnoreContVtx", -1},       {"CollapseFacThinDom", 13},       {"IgnoreFacThinDom", -1},
                         {"CollapseSmallSliverFac", 13}, {"IgnoreEdgSliverFac", 13},    {"IgnoreEdgFacRegions", 0},
                         {"CollapseFacRegions", 0},   {"IgnoreVtxShortEdg", -1},        {"CollapseShortEdg", 13},
                         {"IgnoreIsolEdg", -1},       {"IgnoreIsolVtx", -1}};
    // The last stage has thirteen steps. It differs from the first in three places: the two sliver
    // steps change order, IgnoreEdgAdjShortEdg comes in before the short edges collapse, and a
    // second IgnoreContVtx closes the list.
    const Steps last = {{"IgnoreContVtx", -1},       {"CollapseFacThinDom", 13}, {"IgnoreFacThinDom", -1},
                        {"IgnoreEdgSliverFac", 13},  {"CollapseSmallSliverFac", 13}, {"IgnoreEdgFacRegions", 0},
                        {"CollapseFacRegions", 0},   {"IgnoreVtxShortEdg", -1},  {"IgnoreEdgAdjShortEdg", -1},
                        {"CollapseShortEdg", 13},    {"IgnoreIsolEdg", -1},      {"IgnoreIsolVtx", -1},
                        {"IgnoreContVtx", -1}};
    EXPECT_EQ(avptSteps(all->operations[0]), first);
    EXPECT_EQ(avptSteps(all->operations[2]), last);
    // Comparing vectors of shared pointers compares addresses, so the first two stages must hold
    // the very same step objects. A step that kept state would therefore carry it from stage 0
    // into stage 1.
    EXPECT_EQ(all->operations[1], all->operations[0]);
    EXPECT_NE(all->operations[2][0], all->operations[0][0]);
    // The opening and the closing IgnoreContVtx of the last list are two objects, not one step
    // entered twice.
    EXPECT_NE(all->operations[2][0], all->operations[2][12]);

    // Small faces without slivers: the face step alone.
    vnbase::Prop small = options("off");
    // Switches a single kind back on after the rest were set to off. The list then has that kind's
    // step plus the two for isolated entities, which makes 3.
    small.initString("smallfaces", "on");
    const ProcessPtr smallOnly = Process::createProcess(*geometry, nullptr, small);
    for (const auto& list : smallOnly->operations) {
        ASSERT_EQ(list.size(), 3U);
        EXPECT_EQ(avptSteps(list)[0], (std::pair<std::string, int>{"CollapseSmallSliverFac", 13}));
    }
}

// Asking for the next render level only looks ahead, while getNextOperation moves on by one step.
// The detail scale belongs to the step handed out last.
TEST_F(AutomaticVirtualProcessTest, WalkingHandsOutEveryStepOnceWithItsScale)
{
    const auto geometry = removedetailstesting::plate();
    vnbase::Prop off = options("off");
    const ProcessPtr none = Process::createProcess(*geometry, nullptr, off);
    // Three lists of two steps give six turns: k / 2 picks the list and k % 2 the place in it, so
    // k = 3 is the second step of list 1.
    for (int k = 0; k < 6; ++k) {
        ASSERT_FALSE(none->finished()) << k;
        EXPECT_EQ(none->getNextRenderLevel(), -1);
        EXPECT_EQ(none->getNextOperation(), none->operations[static_cast<std::size_t>(k / 2)][k % 2]);
    }
    EXPECT_TRUE(none->finished());
    EXPECT_EQ(none->getNextRenderLevel(), -1);

    vnbase::Prop on = options("on");
    const ProcessPtr all = Process::createProcess(*geometry, nullptr, on);
    EXPECT_DOUBLE_EQ(all->getDetailScale(), 0.1);  // before any step: the first stage's
    std::vector<double> scales;
    int levels13 = 0;
    while (!all->finished()) {
        // The level has to be read before the step is taken, because afterwards it would describe
        // the following step. The scale is read after, when it belongs to the step just taken.
        levels13 += all->getNextRenderLevel() == 13 ? 1 : 0;
        all->getNextOperation();
        scales.push_back(all->getDetailScale());
    }
    // 11 + 11 + 13 steps. The shared list is walked twice, at scale 0.1 and at 0.3, so indices 0
    // to 10, 11 to 21 and 22 to 34 are the three stages.
    ASSERT_EQ(scales.size(), 35U);
    EXPECT_EQ(levels13, 4 + 4 + 4);
    EXPECT_DOUBLE_EQ(scales[0], 0.1);
    EXPECT_DOUBLE_EQ(scales[10], 0.1);  // the last step of list 0
    EXPECT_DOUBLE_EQ(scales[11], 0.3);  // the first of list 1
    EXPECT_DOUBLE_EQ(scales[21], 0.3);
    EXPECT_DOUBLE_EQ(scales[22], 1.0);
    EXPECT_DOUBLE_EQ(scales[34], 1.0);
}

// Without a geometry there are no steps, so the walk is over at once. The render level answers -1
// quietly in that state, but taking or peeking at a step is an internal error, so callers must ask
// finished() first.
TEST_F(AutomaticVirtualProcessTest, EmptyProcessIsFinished)
{
    const ProcessPtr p = Process::createProcess();
    EXPECT_TRUE(p->finished());
    EXPECT_EQ(p->getNextRenderLevel(), -1);
    EXPECT_EQ(p->maxRelSize, 0.0);
    EXPECT_EQ(p->maxAbsSize, 0.0);
    EXPECT_EQ(p->contAngleTol, 0.0);
    EXPECT_EQ(p->selDim, -1);
    EXPECT_TRUE(p->getRemovedDetailsInfo()->empty());
    avptExpectKey(thrownBy([&] { p->getNextOperation(); }), "Internal_error_remove_details",
                  "automaticvirtualprocess");
    avptExpectKey(thrownBy([&] { p->peekNextOperation(); }), "Internal_error_remove_details",
                  "automaticvirtualprocess");
}

// Entity numbers in the selection property count from 1, while the process numbers entities from
// 0: selection {1} in dimension 2 means face 0.
vnbase::Prop avptSelecting(int selDim, const std::vector<int>& selection)
{
    vnbase::Prop opts = options("off");
    opts.setInt("seldim", selDim);
    opts.setVectorInt("selection", selection);
    return opts;
}

// A selection spreads downwards to the bounding entities and not upwards. Face 0 brings its edges
// 0 to 3 and vertices 0 to 3, but the domain it bounds stays unselected.
TEST_F(AutomaticVirtualProcessTest, SelectionTakesTheBoundaryOfTheSelectedEntities)
{
    for (const auto& geometry : avptPlates()) {
        vnbase::Prop face = avptSelecting(2, {1});
        const ProcessPtr p = Process::createProcess(*geometry, nullptr, face);
        EXPECT_TRUE(p->selected(2, 0));
        for (int f = 1; f < 6; ++f) EXPECT_FALSE(p->selected(2, f)) << f;
        for (int e = 0; e < 12; ++e) EXPECT_EQ(p->selected(1, e), e < 4) << "edge " << e;
        for (int v = 0; v < 8; ++v) EXPECT_EQ(p->selected(0, v), v < 4) << "vertex " << v;
        EXPECT_FALSE(p->selected(3, 0));

        vnbase::Prop domain = avptSelecting(3, {1});
        const ProcessPtr whole = Process::createProcess(*geometry, nullptr, domain);
        // Vertices, edges, faces and domains of the plate; selecting its one domain must reach all
        // of them.
        const int counts[] = {8, 12, 6, 1};
        for (int d = 0; d < 4; ++d)
            for (int i = 0; i < counts[d]; ++i) EXPECT_TRUE(whole->selected(d, i)) << d << " " << i;

        vnbase::Prop none = options("off");
        const ProcessPtr all = Process::createProcess(*geometry, nullptr, none);
        // Without a selection no flags are stored at all, and empty flags mean that everything is
        // selected.
        EXPECT_TRUE(all->selFlags.empty());
        EXPECT_TRUE(all->selected(3, 0));
        EXPECT_TRUE(all->selected(1, 11));
    }
}

// Dimensions 4 and -2 lie outside the range; -1 is missing from the table because it is the value
// of a process without a selection. Selection numbers run from 1 to the count, so 0 and 7 fail for
// six faces, 9 for eight vertices and 2 for one domain.
TEST_F(AutomaticVirtualProcessTest, SelectionOutsideTheGeometryIsRefused)
{
    const auto geometry = removedetailstesting::plate();
    struct Case {
        int selDim;
        std::vector<int> selection;
        std::string property;
    };
    const Case cases[] = {
        {4, {1}, "seldim"}, {-2, {1}, "seldim"}, {2, {0}, "selection"}, {2, {7}, "selection"},
        {0, {9}, "selection"}, {3, {2}, "selection"},
    };
    for (const Case& c : cases) {
        vnbase::Prop opts = avptSelecting(c.selDim, c.selection);
        const vnbase::Exception e = thrownBy([&] { Process::createProcess(*geometry, nullptr, opts); });
        avptExpectKey(e, "Invalid_property_value", "automaticvirtualprocess");
        // Both bad inputs share one key, so only the parameter tells which property was wrong. The
        // count is asserted before the parameter is read.
        ASSERT_EQ(e.nParams(0), 1) << c.property;
        EXPECT_EQ(e.getParamFirst(0, 0), "Property_name");
        EXPECT_EQ(e.getParamSecond(0, 0), c.property);
    }
}

// In the sheets the loop edges are numbered 0 to 3 before any slit, so the slit is edge 4. The
// slit counts as isolated even though its ends touch the loop, and the sheet's face does so too
// because it bounds no domain.
TEST_F(AutomaticVirtualProcessTest, InitiallyIsolatedEntities)
{
    struct Case {
        std::string name;
        std::shared_ptr<Geom> geometry;
        std::set<int> vertices, edges, faces;
    };
    const Case cases[] = {
        {"cube", removedetailstesting::cube(), {}, {}, {}},
        // A hole loop in the bottom face (no isolated edge) and a free slit in the top face.
        {"block with inner edges", Tolvex3Part::fromTables(geom3realtesting::blockWithClosedAndInnerEdgeTables()),
         {}, {13}, {}},
        // A square sheet with a slit held at both ends, along its diagonal in the plane.
        {"sheet with a diagonal", geom3virtualtesting::virtualOver(collapsetesting::sheetTables(
                                      {{0, 0}, {4, 0}, {4, 4}, {0, 4}}, {{{{0, 1, 2, 3}}, {{0, 2}}}})),
         {}, {4}, {0}},
        // A square sheet with a point lying in it and a slit from corner 0 to the point 5 in it.
        {"sheet", geom3virtualtesting::virtualOver(collapsetesting::sheetTables(
                      {{0, 0}, {4, 0}, {4, 4}, {0, 4}, {1, 3}, {2, 2}}, {{{{0, 1, 2, 3}}, {{0, 5}}, {4}}})),
         {4}, {4}, {0}},
    };
    for (const Case& c : cases) {
        vnbase::Prop opts = options("off", 0.001);
        const ProcessPtr p = Process::createProcess(*c.geometry, nullptr, opts);
        EXPECT_EQ(p->initialIsolatedVertices, c.vertices) << c.name;
        EXPECT_EQ(p->initialIsolatedEdges, c.edges) << c.name;
        EXPECT_EQ(p->initialIsolatedFaces, c.faces) << c.name;
    }
}

// Each measure is taken from the triangulation at the first request and stored per face. Attaching
// another triangulation must drop the stored values, while a refused one must leave the current
// mesh as it was.
TEST_F(AutomaticVirtualProcessTest, RenderMeasuresAreCachedPerTriangulation)
{
    const auto part = removedetailstesting::plate();
    vnbase::Prop opts = options("off");
    const ProcessPtr p = Process::createProcess(*part, nullptr, opts);
    RenderPtr render = removedetailstesting::renderOf(*part);
    p->setRenderDrawGeom(render, 13);
    // Holding the pointer lets the later checks show that a refused call keeps the same object,
    // not an equal new one.
    const std::shared_ptr<vngeom::RenderingMesh> held = p->renderingMesh;
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->renderGeom, render);
    EXPECT_EQ(held->level, 13);
    avptExpectKey(thrownBy([&] { p->setRenderDrawGeom(render, 5); }), "Internal_error_remove_details",
                  "automaticvirtualprocess");
    EXPECT_EQ(p->renderingMesh, held);
    RenderPtr none;
    avptExpectKey(thrownBy([&] { p->setRenderDrawGeom(none, 13); }), "Internal_error_remove_details",
                  "automaticvirtualprocess");
    EXPECT_EQ(p->renderingMesh, held);

    vngeom::RenderingMesh& mesh = *p->renderingMesh;
    ASSERT_EQ(mesh.facArea.size(), 6U);
    bool complete = false;
    // The plate's numbers: area 10 * 4 = 40, perimeter 2 * (10 + 4) = 28, volume 40 * 0.1 = 4. The
    // boundary measure of faces 0 and 1 is 28 + 28 = 56.
    EXPECT_NEAR(mesh.getFacArea(0, complete), 40, 1e-9);
    EXPECT_TRUE(complete);
    EXPECT_NEAR(mesh.getFacPerimeter(0), 28, 1e-9);
    EXPECT_NEAR(mesh.getDomVolume(0, complete), 4, 1e-6);
    EXPECT_NEAR(mesh.getBndMeasure({0, 1}), 56, 1e-9);
    // The stored values answer from now on: marked ones stand for measured faces.
    mesh.facArea[0] = 7;
    mesh.facPerimeter[0] = 9;
    // Reset so that the check below proves the cached answer sets the flag as well as the value.
    complete = false;
    EXPECT_EQ(mesh.getFacArea(0, complete), 7);
    EXPECT_TRUE(complete);
    EXPECT_EQ(mesh.getFacPerimeter(0), 9);
    // Six faces make 5 the last valid index.
    avptExpectKey(thrownBy([&] { mesh.getFacArea(6, complete); }), "Internal_error_remove_details",
                  "automaticvirtualprocess");

    // A new triangulation measures anew; an incomplete face keeps its flag with the value.
    RenderPtr unit = removedetailstesting::renderOf(*removedetailstesting::cube());
    // The sheet has to be marked before its face is first measured, because the stored result
    // would no longer notice a later change.
    unit->sheet(1).setComplete(false);
    p->setRenderDrawGeom(unit, 0);
    EXPECT_NEAR(p->renderingMesh->getFacArea(0, complete), 1, 1e-9);
    EXPECT_TRUE(complete);
    // The first pass measures and the second reads the stored value. Setting the flag to true
    // before each call shows that both passes write it, so an area of 0 from an incomplete face
    // cannot be mistaken for a measured one.
    for (int pass = 0; pass < 2; ++pass) {
        complete = true;
        EXPECT_EQ(p->renderingMesh->getFacArea(1, complete), 0) << pass;
        EXPECT_FALSE(complete) << pass;
    }
    EXPECT_EQ(p->renderingMesh->level, 0);
    p->resetRenderDrawGeom();
    EXPECT_EQ(p->renderingMesh, nullptr);
}

// The kernel's tessellation as it comes: remove details measures its faces.
TEST_F(AutomaticVirtualProcessTest, TessellatedFacesMeasureAsTheyAre)
{
    const auto part = removedetailstesting::plate();
    vnbase::Prop opts = options("off");
    const ProcessPtr p = Process::createProcess(*part, nullptr, opts);
    RenderPtr render = tqtolvexgeom::tessellate(*part);
    p->setRenderDrawGeom(render, 13);
    bool complete = false;
    EXPECT_NEAR(p->renderingMesh->getFacArea(0, complete), 40, 1e-9);
    EXPECT_TRUE(complete);
}

// The tessellation lists the outside first in its solid tables: each domain still measures and
// contains only itself.
TEST_F(AutomaticVirtualProcessTest, DomainMeasuresOfStackedBlocks)
{
    // Three layers on a 10 by 4 base, with heights 0.1, 3 and 2 from the bottom up.
    const auto part = Tolvex3Part::fromTables(blocktesting::stackedBlocks({10, 4, 0.1}, {3, 2}));
    vnbase::Prop opts = options("off");
    const ProcessPtr p = Process::createProcess(*part, nullptr, opts);
    RenderPtr render = removedetailstesting::renderOf(*part);
    p->setRenderDrawGeom(render, 13);
    // Base area 40 times the heights 0.1, 3 and 2.
    const double volumes[] = {4, 120, 80};
    // Half way up each layer: 0.1 / 2, then 0.1 + 3 / 2, then 3.1 + 2 / 2. Each point must lie in
    // its own domain and in neither of the others.
    const double midHeights[] = {0.05, 1.6, 4.1};
    for (int d = 0; d < 3; ++d) {
        bool complete = false;
        EXPECT_NEAR(p->renderingMesh->getDomVolume(d, complete), volumes[d], 1e-4) << d;
        EXPECT_TRUE(complete);
        for (int inside = 0; inside < 3; ++inside)
            EXPECT_EQ(vngeom::RenderDrawGeom3DAlgo::pointInSolid(*render, {5, 2, midHeights[inside]}, d), inside == d)
                << d << " " << inside;
    }
    bool complete = false;
    // Domains 0 and 2 do not touch, and their measures simply add up: 4 + 80.
    EXPECT_NEAR(vngeom::RenderDrawGeom3DAlgo::getMeasure(*render, 3, {0, 2}, complete), 84, 1e-4);
}

// Only the three values that the step lists use pass, and they come back unchanged; the
// neighbouring numbers are refused instead of being rounded to a valid level.
TEST_F(AutomaticVirtualProcessTest, RenderLevels)
{
    for (int level : {-1, 0, 13}) EXPECT_EQ(Process::toRenderLevel(level), level);
    for (int level : {-2, 1, 12, 14})
        avptExpectKey(thrownBy([&] { Process::toRenderLevel(level); }), "Internal_error_remove_details",
                      "automaticvirtualprocess");
}

// Arguments are area and perimeter, the result is the shorter side of the rectangle having both:
// 40 and 28 give sides 4 and 10, hence 4. No rectangle has area 1 and perimeter 2, and then a
// quarter of the perimeter is returned, 0.5.
TEST_F(AutomaticVirtualProcessTest, EquivalentWidth)
{
    EXPECT_DOUBLE_EQ(vngeom::equivalentWidth(2, 6), 1);
    EXPECT_DOUBLE_EQ(vngeom::equivalentWidth(1, 2), 0.5);
    EXPECT_DOUBLE_EQ(vngeom::equivalentWidth(40, 28), 4);
    EXPECT_DOUBLE_EQ(vngeom::equivalentWidth(4, 8), 2);
}

// A map of every dimension: pairs[d] holds (input, signed output label) with the exterior at
// the top dimension.
std::shared_ptr<vngeom::GeomAssoc> avptMap(std::vector<std::vector<std::pair<int, int>>> pairs, std::vector<int> nIn,
                                           std::vector<int> nOut)
{
    // The map is built from pointers to the lists. They point into the parameter, which was taken
    // by value and so outlives the constructor call.
    std::vector<std::vector<std::pair<int, int>>*> lists;
    for (auto& list : pairs) lists.push_back(&list);
    return std::make_shared<vngeom::GeomAssoc>(lists, nIn, nOut);
}

// Each flag pair holds the value before the last update and the current one; selected() reads the
// second. An output starts as selected and stays so only if all its inputs were, which is why a
// new vertex is selected and a face merged from a selected and an unselected one is not.
TEST_F(AutomaticVirtualProcessTest, UpdateCarriesFlagsAndSetsThroughTheMap)
{
    const ProcessPtr p = Process::createProcess();
    p->selDim = 3;
    p->selFlags = {{{false, true}, {false, false}, {false, true}},
                   {{false, false}, {false, true}},
                   {{false, true}, {false, false}, {false, false}},
                   {{false, true}, {false, false}}};
    p->initialIsolatedVertices = {0, 1};
    p->initialIsolatedEdges = {1};
    p->initialIsolatedFaces = {0, 2};
    p->thinDomainRimFaces = {1};
    // Vertices: 2 -> 0 reversed, 0 -> 1, 1 dropped, output 2 new. Edges: 1 -> 0, 0 -> 1. Faces:
    // 0 and 1 -> 0, 2 -> 1. Domains swapped.
    const auto assoc = avptMap({{{2, ~0}, {0, 1}}, {{1, 0}, {0, 1}}, {{0, 0}, {1, 0}, {2, 1}},
                                {{0, 0}, {1, 2}, {2, 1}}},
                               {3, 2, 3, 3}, {3, 2, 2, 3});
    // Face 0 comes from faces 0 (selected) and 1 (not), giving false. The flag list keeps its
    // three entries although two faces remain, and the spare third holds the default true.
    p->updateEntities(*assoc);
    const std::vector<std::vector<std::pair<bool, bool>>> expected = {
        {{true, true}, {false, true}, {true, true}},
        {{false, true}, {true, false}},
        {{true, false}, {false, false}, {false, true}},
        {{true, false}, {false, true}}};
    EXPECT_EQ(p->selFlags, expected);
    // Vertex 0 moves to 1 and vertex 1 has no image, so it drops out of the set.
    EXPECT_EQ(p->initialIsolatedVertices, (std::set<int>{1}));
    EXPECT_EQ(p->initialIsolatedEdges, (std::set<int>{0}));
    EXPECT_EQ(p->initialIsolatedFaces, (std::set<int>{0, 1}));
    // For the sets one marked input is enough: old face 1 was in the rim set, so the merged face 0
    // is.
    EXPECT_EQ(p->thinDomainRimFaces, (std::set<int>{0}));
    EXPECT_TRUE(p->thinDomainSideFaces.empty());
    EXPECT_TRUE(p->selected(0, 2));
    EXPECT_FALSE(p->selected(1, 1));
    EXPECT_TRUE(p->selected(3, 1));
    // A map with the counts of three dimensions is refused, the flags kept.
    const auto planar = avptMap({{{0, 0}}, {{0, 0}}, {{0, 0}}}, {1, 1, 1}, {1, 1, 1});
    avptExpectKey(thrownBy([&] { p->updateEntities(*planar); }), "TOLVEX_assertion_failure",
                  "automaticvirtualprocess");
    EXPECT_EQ(p->selFlags, expected);

    // The 1-based form skips input 0 and shifts the output; a reversed output is refused there.
    std::set<int> ents = {1, 3};
    // Entity 1 goes to 3 - 1 = 2 and entity 3 to 1 - 1 = 0.
    Process::assocUpdateEntities({{0, 5}, {1, 3}, {3, 1}}, true, ents);
    EXPECT_EQ(ents, (std::set<int>{0, 2}));
    avptExpectKey(thrownBy([&] { Process::assocUpdateEntities({{1, ~2}}, true, ents); }), "TOLVEX_assertion_failure",
                  "automaticvirtualprocess");
    std::vector<std::pair<bool, bool>> flags = {{true, false}};
    // Output 1 has no place in a list of a single flag.
    avptExpectKey(thrownBy([&] { Process::assocUpdateEntities({{0, 1}}, false, flags); }),
                  "TOLVEX_assertion_failure", "automaticvirtualprocess");
}

// Counters at zero produce no row, and the others appear in a fixed order.
TEST_F(AutomaticVirtualProcessTest, SummaryRowsForNonZeroCounters)
{
    const ProcessPtr p = Process::createProcess();
    p->nCollapsedFac = 2;
    EXPECT_EQ(*p->getRemovedDetailsInfo(), (std::vector<std::vector<std::string>>{{"Collapsed_faces", "2"}}));
    int* counters[] = {&p->nIgnoredVtx,   &p->nIgnoredEdg,          &p->nIgnoredFac,  &p->nCollapsedEdg,
                       &p->nCollapsedFac, &p->nCollapsedFacRegions, &p->nCollapsedDom};
    // Seven different values, 10 to 16, so that a row showing the wrong counter is noticed.
    for (int k = 0; k < 7; ++k) *counters[k] = 10 + k;
    const std::vector<std::vector<std::string>> all = {
        {"Ignored_vertices", "10"}, {"Ignored_edges", "11"},          {"Ignored_faces", "12"},
        {"Collapsed_edges", "13"},  {"Collapsed_face_regions", "15"}, {"Collapsed_domains", "16"}};
    std::vector<std::vector<std::string>> rows = *p->getRemovedDetailsInfo();
    ASSERT_EQ(rows.size(), 7U);
    // Collapsed_faces is row 4 and is compared on its own; once it is erased the other six must
    // match in order.
    EXPECT_EQ(rows[4], (std::vector<std::string>{"Collapsed_faces", "14"}));
    rows.erase(rows.begin() + 4);
    EXPECT_EQ(rows, all);
}

}  // namespace
