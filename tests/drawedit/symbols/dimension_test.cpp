/*
 * Checks how the dimension symbols for distances, angles, radii and total edge length place their
 * arrows, leader lines and labels, and how dragging a part changes them. Layout goes from the
 * measured geometry and the stored placement values to the parts, through createParts or a record
 * applied to a manager. Dragging goes the other way: computeSymbolProperties turns a part number
 * and a pointer position into new placement values. The parts follow at the next layout.
 * Coordinates are compared within 1e-12.
 */
#include "mathconstants.h"
#include "stubsketches.h"
#include "symbolrecords.h"
#include "thrown.h"
#include "tqdrawedit/desymboldataangle.h"
#include "tqdrawedit/desymboldatadistance.h"
#include "tqdrawedit/desymboldataequaldistance.h"
#include "tqdrawedit/desymboldataequalradius.h"
#include "tqdrawedit/desymboldataradius.h"
#include "tqdrawedit/desymboldatatotaledgelength.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace {

using vnvec::DVec2;
using Selection = DrawEditManager::EntitySelection;

// As a displacement or an arc radius, NaN stands for "not placed yet": the layout then picks a
// value itself.
const double NaN = std::numeric_limits<double>::quiet_NaN();

void expectNear(const DVec2& actual, const DVec2& expected)
{
    EXPECT_NEAR(actual.x(), expected.x(), 1e-12);
    EXPECT_NEAR(actual.y(), expected.y(), 1e-12);
}

// Besides the message, the file and line strings carried by the exception must match exactly,
// which pins down the check that raised it.
void expectFailure(const std::function<void()>& f, const char* file, const char* line)
{
    const vnbase::Exception e = thrownBy(f);
    EXPECT_EQ(e.getMessage(0), "Internal_geometry_error");
    EXPECT_EQ(e.getFile(0), file);
    EXPECT_EQ(e.getLine(0), line);
}

DVec2 dimensionAtAngle(double a, double r = 1.0) { return {r * std::cos(a), r * std::sin(a)}; }

// Object 3 holds the points (0, 0) and (4, 0); object 7 the edges (-1, 0.4)-(1, 0.4) and
// (1, 1)-(1, 3), then a quarter arc.
std::vector<StubObjectSpec> measuredObjects()
{
    // Vertices 2 and 3 of object 3 serve as the second pair of the equal distance. The last edge
    // of object 7 is circular, about (0.5, 0.4) with radius 0.5.
    return {
        {3, {{0, 0}, {4, 0}, {0, 2}, {3, 2}}, {}},
        {7, {{-1, 0.4}, {1, 0.4}, {1, 1}, {1, 3}, {0, 0.4}}, {{0, 0, 1}, {0, 2, 3}, {1, 4, 1, {0.5, 0.4}, 0.5}}},
    };
}

// The leading number tells the kinds of selection apart: 0 for a vertex, 1 for an edge.
Selection vertex(int objectId, int index) { return {0, objectId, index, {}}; }
Selection edge(int objectId, int index) { return {1, objectId, index, {}}; }

std::shared_ptr<DESymbolDataDistance> alignedDistance(int id)
{
    // The direction is left unset, so the distance is measured along the line between its two
    // points.
    auto distance = std::make_shared<DESymbolDataDistance>(id);
    distance->pos = {DVec2(0, 0), DVec2(4, 0)};
    distance->aDispl = NaN;
    return distance;
}

// A manager whose stub shows the measured objects and the given symbols.
class DimensionLayout : public ::testing::Test {
protected:
    // Runs once, before the first test constructs its manager.
    static void SetUpTestSuite() { DrawEditManager::registerCGHLibrary("libtqcgh_stub.so"); }

    // Applies a record with a rising revision and returns the symbol as the manager holds it.
    // Tests read the layout through this reference, not through the pointer they passed in.
    DESymbolData& show(const std::shared_ptr<DESymbolData>& symbol, const std::vector<Selection>& selections)
    {
        manager.applyChanges(*readStubRecord(++revision, measuredObjects(), {{40, symbol, selections}}));
        return manager.getSymbolDataFromId(symbol->id);
    }

    DrawEditManager manager;
    int revision = 0;
};

}  // namespace

TEST_F(DimensionLayout, AlignedDistance)
{
    // The points are 4 apart and no displacement is set. The layout moves the arrow up by 0.4, so
    // the label, halfway along, lands at (2, 0.4).
    auto& distance = dynamic_cast<DESymbolDataDistance&>(show(alignedDistance(9), {vertex(3, 0), vertex(3, 1)}));
    ASSERT_EQ(distance.parts.size(), 3u);
    const DESymbolPartArrow& arrow = *distance.getArrow();
    expectNear(arrow.start, {0, 0.4});
    expectNear(arrow.end, {4, 0.4});
    EXPECT_EQ(arrow.halfLength, 2.0f);
    EXPECT_TRUE(arrow.aligned);
    EXPECT_TRUE(arrow.interior);
    const DESymbolPartLeaderLines& lines = *distance.getLeaderLines();
    expectNear(lines.startPoints[0], {0, 0});
    expectNear(lines.startPoints[1], {4, 0});
    expectNear(lines.endPoints[0], {0, 0.4});
    expectNear(lines.endPoints[1], {4, 0.4});
    expectNear(lines.directions[0], {0, 1});
    expectNear(lines.directions[1], {0, 1});
    expectNear(distance.getTextLabel()->position, {2, 0.4});
    EXPECT_TRUE(distance.getTextLabel()->labelFlag1);
    // The displacement chosen by the layout is not written back, and laying out does not count as
    // a modification.
    EXPECT_TRUE(std::isnan(distance.aDispl));
    EXPECT_FALSE(distance.modified);
}

TEST_F(DimensionLayout, DistanceAlongAGivenDirection)
{
    auto symbol = std::make_shared<DESymbolDataDistance>(9);
    symbol->pos = {DVec2(0, 0), DVec2(3, 4)};
    // Along (1, 0) the points (0, 0) and (3, 4) are 3 apart, giving a half length of 1.5. The
    // second leader line drops from (3, 4) to the arrow at (3, 1).
    symbol->dir = {1, 0};
    symbol->aDispl = 1;
    auto& distance = dynamic_cast<DESymbolDataDistance&>(show(symbol, {vertex(3, 0), vertex(3, 1)}));
    expectNear(distance.getArrow()->start, {0, 1});
    expectNear(distance.getArrow()->end, {3, 1});
    EXPECT_EQ(distance.getArrow()->halfLength, 1.5f);
    EXPECT_FALSE(distance.getArrow()->aligned);
    expectNear(distance.getLeaderLines()->startPoints[1], {3, 4});
    expectNear(distance.getLeaderLines()->endPoints[1], {3, 1});
}

TEST_F(DimensionLayout, DistanceFeetOnStraightEdges)
{
    struct FootCase {
        const char* name;
        std::vector<Selection> selections;
        DVec2 firstFoot;
    };
    // The arrow starts at (0, 0.4). Edge 0 contains that point, so the leader line begins right
    // there; edge 1 does not, so its nearer end (1, 1) is used. Circular edges, unknown edges or
    // objects and missing selections fall back to the measured point.
    const FootCase cases[] = {
        {"the arrow end on the edge", {edge(7, 0), vertex(3, 1)}, {0, 0.4}},
        {"the nearer end of the edge", {edge(7, 1), vertex(3, 1)}, {1, 1}},
        {"a circular edge", {edge(7, 2), vertex(3, 1)}, {0, 0}},
        {"an edge outside the list", {edge(7, 3), vertex(3, 1)}, {0, 0}},
        {"a missing object", {edge(8, 0), vertex(3, 1)}, {0, 0}},
        {"no selections", {}, {0, 0}},
    };
    for (const FootCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto& distance = dynamic_cast<DESymbolDataDistance&>(show(alignedDistance(9), c.selections));
        expectNear(distance.getLeaderLines()->startPoints[0], c.firstFoot);
        expectNear(distance.getLeaderLines()->startPoints[1], {4, 0});
    }
}

TEST_F(DimensionLayout, DistancePartsKeptAndCutToThree)
{
    EXPECT_EQ(DESymbolDataDistance(1).getArrow(), nullptr);
    auto symbol = std::make_shared<DESymbolDataDistance>(9);
    // Both points coincide, but a direction is given, so the arrow gets a tiny minimum length
    // along it: sqrt(4e-20) = 2e-10. That is well above the tolerance of 1e-12, so a zero length
    // would fail the check.
    symbol->pos = {DVec2(1, 1), DVec2(1, 1)};
    symbol->dir = {0, 2};
    auto& distance = dynamic_cast<DESymbolDataDistance&>(show(symbol, {}));
    const double minimum = std::sqrt(1e-20 * 4);
    expectNear(distance.getArrow()->end - distance.getArrow()->start, {0, minimum});
    const DESymbolPart* arrow = distance.parts[0].get();
    // Growing the list adds two null entries. The next layout must cut it back to three and reuse
    // the existing arrow, so that pointers to it stay valid.
    distance.parts.resize(5);
    distance.pos[1] = {1, 5};
    distance.createParts(manager);
    ASSERT_EQ(distance.parts.size(), 3u);
    EXPECT_EQ(distance.parts[0].get(), arrow);
    expectNear(distance.getArrow()->end, {1, 5});
}

TEST_F(DimensionLayout, CoincidentPointsWithoutDirectionAreMeasuredAlongX)
{
    // With neither a distance nor a direction there is nothing to normalise; measuring along x
    // keeps each coordinate finite and gives leader lines along (0, 1).
    for (const DVec2& p : {DVec2(0, 0), DVec2(2, 3)}) {
        auto symbol = std::make_shared<DESymbolDataDistance>(9);
        symbol->pos = {p, p};
        auto& distance = dynamic_cast<DESymbolDataDistance&>(show(symbol, {}));
        const DESymbolPartLeaderLines& lines = *distance.getLeaderLines();
        for (const DVec2& q : {distance.getArrow()->start, distance.getArrow()->end, distance.getTextLabel()->position,
                               lines.endPoints[0], lines.endPoints[1], lines.directions[0]})
            EXPECT_TRUE(std::isfinite(q.x()) && std::isfinite(q.y()));
        expectNear(lines.directions[0], {0, 1});
    }
}

// No manager or layout is needed here: a drag works from the stored points alone.
TEST(DistanceDrag, ArrowAndLabelFollowThePointer)
{
    struct DragCase {
        int part;
        DVec2 to;
        bool interior;
        double aDispl;
        double lPos;
    };
    // Dragging the arrow (part 0) sets the displacement and whether the pointer lies between the
    // points: x = 5 is past 4, so interior becomes false. Dragging the label (part 2) also sets
    // its position along the arrow, clamped to 0..1: -1 / 4 becomes 0 and 6 / 4 becomes 1.
    const DragCase cases[] = {
        {0, {2, 1}, true, 1, 0.5},
        {0, {5, -1}, false, -1, 0.5},
        {2, {-1, 2}, true, 2, 0},
        {2, {6, 0.5}, true, 0.5, 1},
    };
    for (const DragCase& c : cases) {
        SCOPED_TRACE(c.part);
        const std::shared_ptr<DESymbolDataDistance> distance = alignedDistance(9);
        distance->computeSymbolProperties(c.part, c.to.x(), c.to.y());
        EXPECT_EQ(distance->interior, c.interior);
        EXPECT_DOUBLE_EQ(distance->aDispl, c.aDispl);
        EXPECT_DOUBLE_EQ(distance->lPos, c.lPos);
        EXPECT_TRUE(distance->modified);
        distance->modified = false;
        // Repeating the same drag changes no value, so the symbol must not be marked as modified
        // again.
        distance->computeSymbolProperties(c.part, c.to.x(), c.to.y());
        EXPECT_FALSE(distance->modified);
    }
    const std::shared_ptr<DESymbolDataDistance> distance = alignedDistance(9);
    // The leader lines (part 1) cannot be dragged, and the failed call leaves the symbol as it
    // was.
    expectFailure([&] { distance->computeSymbolProperties(1, 0, 0); }, "desymboldatadistance", "74");
    EXPECT_TRUE(std::isnan(distance->aDispl));
    EXPECT_FALSE(distance->modified);
    DESymbolDataDistance coincident(2);
    // Without a measurable direction the drag is ignored and raises no error.
    coincident.computeSymbolProperties(0, 1, 1);
    EXPECT_FALSE(coincident.modified);
}

TEST_F(DimensionLayout, EqualDistanceLayoutAndDrags)
{
    auto symbol = std::make_shared<DESymbolDataEqualDistance>(12);
    symbol->start = {DVec2(0, 0), DVec2(0, 2)};
    symbol->end = {DVec2(4, 0), DVec2(3, 2)};
    // The first distance leaves its displacement to the layout, which gives 0.4. The second is
    // shifted by 0.5 from y = 2, and its label sits a quarter of the way along, at x = 0.25 * 3 =
    // 0.75.
    symbol->aDispl = {NaN, 0.5};
    symbol->lPos = {0.5, 0.25};
    symbol->label = "=";
    auto& equal = dynamic_cast<DESymbolDataEqualDistance&>(
        show(symbol, {vertex(3, 0), vertex(3, 1), vertex(3, 2), vertex(3, 3)}));
    ASSERT_EQ(equal.parts.size(), 6u);
    const std::vector<DESymbolPartArrow*> arrows = equal.getArrows();
    const std::vector<DESymbolPartTextLabel*> labels = equal.getTextLabels();
    ASSERT_EQ(arrows.size(), 2u);
    ASSERT_EQ(labels.size(), 2u);
    expectNear(arrows[0]->start, {0, 0.4});
    expectNear(arrows[0]->end, {4, 0.4});
    EXPECT_EQ(arrows[0]->halfLength, 2.0f);
    expectNear(arrows[1]->start, {0, 2.5});
    expectNear(arrows[1]->end, {3, 2.5});
    EXPECT_EQ(arrows[1]->halfLength, 1.5f);
    // Each distance owns three consecutive parts (arrow, leader lines, label), so the second arrow
    // is part 3.
    EXPECT_EQ(arrows[1]->id, 3);
    expectNear(labels[0]->position, {2, 0.4});
    expectNear(labels[1]->position, {0.75, 2.5});
    EXPECT_TRUE(labels[0]->text == labels[1]->text);
    EXPECT_FALSE(labels[1]->labelFlag1);
    for (const DESymbolPartLeaderLines* lines : equal.getLeaderLines())
        for (const DVec2& d : lines->directions) expectNear(d, {0, 1});

    equal.computeSymbolProperties(3, 1.5, 3);
    EXPECT_TRUE(equal.interior[1]);
    EXPECT_DOUBLE_EQ(equal.aDispl[1], 1);
    // Part 5 is the second label. Its position 4 / 3 is clamped to 1, and its displacement is 1 -
    // 2 = -1. The values of the first distance, NaN included, must stay untouched.
    equal.computeSymbolProperties(5, 4, 1);
    EXPECT_DOUBLE_EQ(equal.lPos[1], 1);
    EXPECT_DOUBLE_EQ(equal.aDispl[1], -1);
    EXPECT_TRUE(std::isnan(equal.aDispl[0]));
    EXPECT_EQ(equal.lPos[0], 0.5);
    EXPECT_FALSE(equal.interior[0]);
    EXPECT_TRUE(equal.modified);

    const std::string before = printed(equal);
    // Unlike in the single distance, dragging leader lines is silently ignored here; part numbers
    // outside the list do raise an error.
    equal.computeSymbolProperties(4, 9, 9);
    EXPECT_EQ(printed(equal), before);
    for (int part : {6, -1})
        expectFailure([&] { equal.computeSymbolProperties(part, 0, 0); }, "desymboldataequaldistance", "29");
    EXPECT_EQ(printed(equal), before);
}

TEST(TotalEdgeLength, ArrowFromTheLabelToThePoint)
{
    DrawEditManager manager;
    DESymbolDataTotalEdgeLength symbol(3);
    symbol.text = "12.5";
    symbol.pos = {1, 0};
    symbol.labelCrd = {3, 2};
    // One entry too many: the layout has to cut the list to an arrow and a label.
    symbol.parts.resize(3);
    symbol.createParts(manager);
    ASSERT_EQ(symbol.parts.size(), 2u);
    const DESymbolPartArrow* arrow = symbol.getArrow();
    expectNear(arrow->start, {3, 2});
    expectNear(arrow->end, {1, 0});
    EXPECT_EQ(arrow->halfLength, 0.0f);
    EXPECT_TRUE(arrow->interior);
    EXPECT_FALSE(arrow->aligned);
    EXPECT_TRUE(symbol.getTextLabel()->text == vnbase::UString("L12.5"));
    expectNear(symbol.getTextLabel()->position, {3, 2});
    // The prefix L remains when the text is empty, and the second layout moves the existing arrow
    // instead of making a new one.
    symbol.text.clear();
    symbol.labelCrd = {5, 5};
    symbol.createParts(manager);
    EXPECT_EQ(symbol.getArrow(), arrow);
    expectNear(arrow->start, {5, 5});
    EXPECT_TRUE(symbol.getTextLabel()->text == vnbase::UString("L"));
}

TEST(AngleSymbol, LayoutOfArcLeaderLinesAndLabel)
{
    DrawEditManager manager;
    DESymbolDataAngle angle(4);
    EXPECT_EQ(angle.getCircArrow(), nullptr);
    angle.aRad = NaN;
    angle.isect = {1, 1};
    // The lengths of the directions do not matter. The second angle, -3pi/4, is raised by a full
    // turn to 5pi/4 so that the arc does not end before it starts. The middle is then pi, which
    // puts the label at (1 - 3, 1).
    angle.dir = {dimensionAtAngle(3 * PI / 4, 2), dimensionAtAngle(-3 * PI / 4)};
    angle.segStart = {DVec2(0, 0), DVec2(0, 0)};
    angle.segEnd = {DVec2(10, 0), DVec2(0, 4)};
    angle.createParts(manager);
    const DESymbolPartCircArrow& arc = *angle.getCircArrow();
    EXPECT_DOUBLE_EQ(arc.radius, 3);
    EXPECT_DOUBLE_EQ(arc.startAngle, 3 * PI / 4);
    EXPECT_DOUBLE_EQ(arc.endAngle, 5 * PI / 4);
    EXPECT_TRUE(arc.interior);
    EXPECT_DOUBLE_EQ(arc.styleAngle, PI / 8);
    expectNear(angle.getTextLabel()->position, {-2, 1});
    expectNear(angle.getLeaderLines()->startPoints[0], {1, 1});
    expectNear(angle.getLeaderLines()->endPoints[1], DVec2(1, 1) + dimensionAtAngle(-3 * PI / 4, 3));

    // With segments of zero length the unset radius comes out as 1, where segments of lengths 10
    // and 4 gave 3. The arc part itself is reused.
    angle.segEnd = {DVec2(0, 0), DVec2(0, 0)};
    angle.createParts(manager);
    EXPECT_EQ(angle.getCircArrow(), &arc);
    EXPECT_DOUBLE_EQ(arc.radius, 1);
}

// Zeros of either sign give the same arc: equal directions sweep nothing, as the drag of the label finds.
TEST(AngleSymbol, SignedZeroDirections)
{
    DrawEditManager manager;
    // For a direction along -x, atan2 gives pi or -pi depending on the sign of the zero, which
    // could turn no sweep into a full turn. In the last pair the arc runs from -pi/2 to pi, so its
    // middle is pi/4.
    const struct {
        DVec2 first, second;
        double sweep, label;
    } cases[] = {
        {{-1, -0.0}, {-1, 0.0}, 0, PI},          {{-1, 0.0}, {-1, -0.0}, 0, PI},
        {{-1, -0.0}, {-1, -0.0}, 0, PI},         {{1, -0.0}, {1, 0.0}, 0, 0},
        {{-1, -0.0}, {0, -1}, PI / 2, -3 * PI / 4}, {{-1, 0.0}, {0, -1}, PI / 2, -3 * PI / 4},
        {{0, -1}, {-1, -0.0}, 3 * PI / 2, PI / 4},  {{0, -1}, {-1, 0.0}, 3 * PI / 2, PI / 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.first << " " << c.second);
        DESymbolDataAngle angle(4);
        angle.aRad = 1;
        angle.dir = {c.first, c.second};
        angle.createParts(manager);
        const DESymbolPartCircArrow& arc = *angle.getCircArrow();
        EXPECT_NEAR(arc.endAngle - arc.startAngle, c.sweep, 1e-15);
        expectNear(angle.getTextLabel()->position, dimensionAtAngle(c.label));
        // Dropping the label where it was drawn must give back its position, 0.5, or 0 if there is
        // no sweep. This ties the drag to the layout.
        angle.computeSymbolProperties(2, angle.getTextLabel()->position.x(), angle.getTextLabel()->position.y());
        EXPECT_NEAR(angle.lPos, c.sweep == 0 ? 0.0 : 0.5, 1e-12);
    }
}

TEST(AngleSymbol, LeaderLinesFromTheSegments)
{
    DrawEditManager manager;
    DESymbolDataAngle angle(4);
    angle.aRad = 2;
    angle.dir = {DVec2(1, 0), DVec2(0, 1)};
    angle.useSegment = {true, true};
    // The arc meets the first segment at (2, 0), so that leader line has no length. The second
    // segment starts at y = 3, beyond the radius of 2, so its line bridges the gap from (0, 3) to
    // (0, 2).
    angle.segStart = {DVec2(1, 0), DVec2(0, 3)};
    angle.segEnd = {DVec2(5, 0), DVec2(0, 6)};
    angle.createParts(manager);
    const DESymbolPartLeaderLines& lines = *angle.getLeaderLines();
    expectNear(lines.startPoints[0], {2, 0});
    expectNear(lines.endPoints[0], {2, 0});
    expectNear(lines.startPoints[1], {0, 3});
    expectNear(lines.endPoints[1], {0, 2});
}

TEST(AngleSymbol, Drags)
{
    DESymbolDataAngle angle(4);
    angle.dir = {DVec2(1, 0), DVec2(0, 1)};
    angle.interior = false;
    // The pointer is 2 away from the vertex, which becomes the radius, and lies within the
    // quarter, which makes the arrow interior. The drag to (-1, -1) falls outside it.
    angle.computeSymbolProperties(0, std::sqrt(2.0), std::sqrt(2.0));
    EXPECT_DOUBLE_EQ(angle.aRad, 2);
    EXPECT_TRUE(angle.interior);
    angle.computeSymbolProperties(0, -1, -1);
    EXPECT_FALSE(angle.interior);
    // This pointer is far past the end of the quarter, so the label position is clamped to 1.
    angle.computeSymbolProperties(2, -3, 0.5);
    EXPECT_EQ(angle.lPos, 1.0);
    EXPECT_TRUE(angle.modified);
    expectFailure([&] { angle.computeSymbolProperties(1, 0, 0); }, "desymboldataangle", "71");

    DESymbolDataAngle flat(5);
    // Parallel directions leave no sweep to divide by, so the label position becomes 0.
    flat.dir = {DVec2(1, 0), DVec2(2, 0)};
    flat.computeSymbolProperties(2, 0, 1);
    EXPECT_EQ(flat.lPos, 0.0);
}

TEST(AngleSymbol, ProjectedSecondEnd)
{
    DrawEditManager manager;
    DESymbolDataAngle angle(4);
    angle.aRad = 2;
    angle.lPos = 0.5;
    angle.projectSecondEnd = true;
    angle.dir = {DVec2(1, 0), DVec2(0, 1)};
    // Of the second segment's ends, (3, 1) is closer to the first line, so its leader line starts
    // there and drops onto that line at (3, 0).
    angle.segStart = {DVec2(0, 0), DVec2(3, 5)};
    angle.segEnd = {DVec2(0, 0), DVec2(3, 1)};
    angle.createParts(manager);
    EXPECT_FALSE(angle.getCircArrow()->interior);
    expectNear(angle.getLeaderLines()->startPoints[1], {3, 1});
    expectNear(angle.getLeaderLines()->endPoints[1], {3, 0});

    // In this form a label drag sets the label position to 0 and keeps the radius, wherever the
    // pointer is.
    angle.computeSymbolProperties(2, 5, 5);
    EXPECT_EQ(angle.lPos, 0.0);
    EXPECT_EQ(angle.aRad, 2.0);
    EXPECT_TRUE(angle.modified);
    angle.computeSymbolProperties(0, 0, 4);
    EXPECT_EQ(angle.aRad, 4.0);
    // The label position is reset before the part number is rejected, so even the failing call
    // changes it.
    angle.lPos = 0.3;
    expectFailure([&] { angle.computeSymbolProperties(1, 0, 0); }, "desymboldataangle", "71");
    EXPECT_EQ(angle.lPos, 0.0);
}

TEST(RadiusSymbol, LayoutOnTheArc)
{
    DrawEditManager manager;
    DESymbolDataRadius radius(6);
    EXPECT_EQ(radius.getArrow(), nullptr);
    // The arrow points to the middle of the half circle at pi/2, and the label sits halfway along
    // the radius.
    radius.arc = {{1, 1}, 2, 0, PI, true};
    radius.createParts(manager);
    expectNear(radius.getArrow()->start, {1, 1});
    expectNear(radius.getArrow()->end, {1, 3});
    EXPECT_TRUE(radius.getArrow()->radial);
    expectNear(radius.getTextLabel()->position, {1, 2});
    // The displacement is a fraction of the sweep counted from the middle: 0.5 + 0.25 = 0.75 of
    // pi, which is 3pi/4.
    radius.aDispl = 0.25;
    radius.createParts(manager);
    expectNear(radius.getArrow()->end, DVec2(1, 1) + dimensionAtAngle(3 * PI / 4, 2));
    EXPECT_TRUE(radius.getPrefixForWhenArrowIsOutside() == vnbase::UString("R"));
    EXPECT_TRUE(DESymbolDataEqualRadius(1).getPrefixForWhenArrowIsOutside() == vnbase::UString(""));
}

TEST(RadiusSymbol, Drags)
{
    struct DragCase {
        int part;
        DVec2 to;
        double lr;
        double aDispl;
    };
    const DVec2 c(1, 1);
    // An arrow drag changes the displacement alone: pi/4 is a quarter of the sweep, giving 0.25 -
    // 0.5 = -0.25, and a pointer before the start is clamped to -0.5. A label drag also sets the
    // position along the radius: 1 / 2 = 0.5, while 5 / 2 is clamped to 1.
    const DragCase cases[] = {
        {0, c + dimensionAtAngle(PI / 4), 0.5, -0.25},
        {0, c + dimensionAtAngle(-PI / 4), 0.5, -0.5},
        {1, c + dimensionAtAngle(PI / 2), 0.5, 0},
        {1, c + dimensionAtAngle(PI / 2, 5), 1, 0},
    };
    for (const DragCase& d : cases) {
        DESymbolDataRadius radius(6);
        radius.arc = {c, 2, 0, PI, true};
        radius.lr = 0.25;
        radius.computeSymbolProperties(d.part, d.to.x(), d.to.y());
        EXPECT_NEAR(radius.lr, d.part == 0 ? 0.25 : d.lr, 1e-12);
        EXPECT_NEAR(radius.aDispl, d.aDispl, 1e-12);
        EXPECT_TRUE(radius.modified);
    }
    DESymbolDataRadius still(6);
    // An arc without sweep has relative angle 0, hence a displacement of -0.5, and the arrow still
    // points to its one angle.
    still.arc = {c, 2, 1, 1, true};
    still.computeSymbolProperties(0, 5, 5);
    EXPECT_EQ(still.aDispl, -0.5);
    DrawEditManager manager;
    still.createParts(manager);
    expectNear(still.getArrow()->end, c + dimensionAtAngle(1, 2));
    expectFailure([&] { still.computeSymbolProperties(2, 0, 0); }, "desymboldataradius", "38");
}

TEST(RadiusSymbol, ArcStoredOutsideItsNormalFormIsDrawnWhereItIsDragged)
{
    DrawEditManager manager;
    DESymbolDataRadius radius(6);
    // This arc passes through angle 0. Averaging the stored angles would give pi and draw the
    // arrow to (-2, 0), away from the pointer; drag and layout both have to find (2, 0).
    radius.arc = {{0, 0}, 2, 3 * PI / 2, PI / 2, true};
    radius.computeSymbolProperties(0, 3, 0);
    EXPECT_NEAR(radius.aDispl, 0, 1e-12);
    radius.createParts(manager);
    expectNear(radius.getArrow()->end, {2, 0});
}

TEST(RadiusSymbol, EqualRadiusPerCircle)
{
    DrawEditManager manager;
    DESymbolDataEqualRadius equal(7);
    EXPECT_TRUE(equal.getArrows().empty());
    // The placement values have defaults before any circle is known, although there are no arrows
    // yet.
    EXPECT_EQ(equal.lr[0], 0.5);
    EXPECT_EQ(equal.aDispl[1], 0.0);
    equal.posData = {DESymbolDataUtil::CircleArc{{0, 0}, 1, 0, PI, true},
                     DESymbolDataUtil::CircleArc{{5, 0}, 2, 0, PI, true}};
    equal.createParts(manager);
    ASSERT_EQ(equal.getArrows().size(), 2u);
    expectNear(equal.getArrows()[1]->end, {5, 2});
    EXPECT_EQ(equal.getTextLabels()[1]->id, 3);
    EXPECT_TRUE(equal.getTextLabels()[1]->labelFlag2);
    // Each circle owns two parts, so part 3 is the second label. The pointer is (1, 1) from the
    // centre (5, 0): sqrt(2) / 2 of the radius, at pi/4, which is 0.25 - 0.5 = -0.25 from the
    // middle.
    equal.computeSymbolProperties(3, 5 + 1, 1);
    EXPECT_NEAR(equal.lr[1], std::sqrt(2.0) / 2, 1e-12);
    EXPECT_NEAR(equal.aDispl[1], -0.25, 1e-12);
    EXPECT_EQ(equal.lr[0], 0.5);
    EXPECT_EQ(equal.aDispl[0], 0.0);
    for (int part : {4, -1})
        expectFailure([&] { equal.computeSymbolProperties(part, 0, 0); }, "desymboldataequalradius", "23");
}
