/*
 * Checks the parts a symbol is drawn with: their boxes, their texts, their flags and the way a
 * symbol creates and updates them. Parts are built either directly with an owning symbol or
 * through createParts, then measured with a TestPlaneScreenMap. Marking flags tie the tests
 * together, as they decide which parts count in a marked box and are passed down from symbol to
 * part. The later tests cover the life of the parts list: kept on update, left alone on failure
 * and shared by a duplicate.
 */
#include "drawedittestdoubles.h"
#include "thrown.h"
#include "tqdrawedit/deentitymarkingstyle.h"
#include "tqdrawedit/desymboldatacircle.h"
#include "tqdrawedit/desymboldatacoincident.h"
#include "tqdrawedit/desymboldataconcentric.h"
#include "tqdrawedit/desymboldataellipse.h"
#include "tqdrawedit/desymboldataparallel.h"
#include "tqdrawedit/desymboldataperpendicular.h"
#include "tqdrawedit/desymboldataposition.h"
#include "tqdrawedit/desymboldatarectangle.h"
#include "tqdrawedit/desymboldatasquare.h"
#include "tqdrawedit/desymboldatatangent.h"
#include "tqdrawedit/desymbolpartarrow.h"
#include "tqdrawedit/desymbolpartcircarrow.h"
#include "tqdrawedit/desymbolpartleaderlines.h"
#include "tqdrawedit/desymbolparttextlabel.h"
#include "tqdrawedit/draweditmanager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>

namespace {

using vnvec::DVec2;
using M = DEEntityMarking;
using Glyph = DESymbolPartConstraint::ConstraintType;

// The two x limits come first and then the two y limits, so a brace list is not a pair of corners.
struct Box {
    double minX, maxX, minY, maxY;
};

// The ASSERT leaves just this helper on an invalid box; the calling test records the failure and
// goes on.
void expectBox(const DEBoundingBox& box, Box expected)
{
    ASSERT_TRUE(box.isValid());
    EXPECT_NEAR(box.getMinX(), expected.minX, 1e-12);
    EXPECT_NEAR(box.getMaxX(), expected.maxX, 1e-12);
    EXPECT_NEAR(box.getMinY(), expected.minY, 1e-12);
    EXPECT_NEAR(box.getMaxY(), expected.maxY, 1e-12);
}

// A symbol holding an arrow, leader lines and a label, each at its own place.
struct ThreePartSymbol {
    // The parts refer to the symbol member of this very object, so a copy of the struct would hold
    // parts whose owner is still the first one. The null in slot 2 makes the code that walks over
    // parts prove that it skips gaps, and the ids match the slots.
    ThreePartSymbol()
    {
        symbol.parts = {
            std::make_shared<DESymbolPartArrow>(0, DVec2(0, 0), DVec2(1, 1), true, true, true, false, 0.5f, symbol),
            std::make_shared<DESymbolPartLeaderLines>(1, DESymbolPartLeaderLines::Points{DVec2(-5, 0), DVec2(-5, 1)},
                                                      DESymbolPartLeaderLines::Points{DVec2(-4, 0), DVec2(-4, 1)},
                                                      DESymbolPartLeaderLines::Points{}, true, symbol),
            nullptr,
            std::make_shared<DESymbolPartTextLabel>(3, "x", DVec2(7, 8), DVec2(), false, false, symbol),
        };
    }
    // Initialised before the constructor body runs, so it can already be passed to the parts as
    // their owner.
    DESymbolDataCoincident symbol{1};
};

std::vector<unsigned short> units(const vnbase::UString& text)
{
    std::vector<unsigned short> result;
    for (unsigned long i = 0; i < text.getCodeUnitCount(); ++i) result.push_back(text[i]);
    return result;
}

}  // namespace

TEST(SymbolParts, ArrowBoxSpansItsEndsWhateverItsInteriorFlag)
{
    DESymbolDataCoincident symbol(1);
    // The ends run from x 6 down to 5, so the box must sort them instead of taking start as
    // minimum.
    for (bool interior : {true, false}) {
        SCOPED_TRACE(interior);
        DESymbolPartArrow arrow(0, {6, 5}, {5, 7}, interior, false, true, false, 0.0f, symbol);
        expectBox(arrow.calcBoundingBox(TestPlaneScreenMap()), {5, 6, 5, 7});
    }
}

TEST(SymbolParts, CircularArrowBoxTakesTheAxisExtremesOnTheArc)
{
    DESymbolDataCoincident symbol(1);
    struct ArcCase {
        double start;
        double end;
        Box box;
    };
    // The centre (0, 0) belongs to the box, which is why the first row starts at y 0 although the
    // arc's lowest point is sin(0.1). A side reaches 1 or -1 only if the arc passes that axis: 0.1
    // to 3.0 crosses pi/2 but neither 0 nor pi, so y goes up to 1 while x stays between cos(3.0)
    // and cos(0.1). A start below zero, a sweep of more than one turn and an empty sweep are
    // covered too.
    const ArcCase cases[] = {
        {0.1, 3.0, {std::cos(3.0), std::cos(0.1), 0, 1}},
        {-3.0, 3.2, {-1, 1, -1, 1}},
        {1.0, 5.28, {-1, std::cos(1.0), -1, 1}},
        {0.0, 20.0, {-1, 1, -1, 1}},
        {0.5, 0.5, {0, std::cos(0.5), 0, std::sin(0.5)}},
    };
    for (const ArcCase& c : cases) {
        SCOPED_TRACE(c.start);
        DESymbolPartCircArrow arrow(0, c.start, c.end, 1.0, {0, 0}, true, true, true, 0.4, symbol);
        expectBox(arrow.calcBoundingBox(TestPlaneScreenMap()), c.box);
    }
}

TEST(SymbolParts, LeaderLinesAndLabelBoxes)
{
    DESymbolDataCoincident symbol(1);
    // The third point list lies a billion units out and must not widen the box. The first two span
    // x from -3 to 4 at y 2, and a box of zero height still counts as valid.
    DESymbolPartLeaderLines lines(1, {DVec2(0, 2), DVec2(4, 2)}, {DVec2(1, 2), DVec2(-3, 2)},
                                  {DVec2(1e9, 1e9), DVec2(-1e9, 1e9)}, true, symbol);
    expectBox(lines.calcBoundingBox(TestPlaneScreenMap()), {-3, 4, 2, 2});
    // Leader lines are unpickable from construction on, whereas a label starts with the default
    // marking.
    EXPECT_EQ(lines.marking, M::Default | M::Unpickable);
    DESymbolPartTextLabel label(3, "12.5", {7, -1}, {1, 0}, true, false, symbol);
    // The box is the label's position alone; the length of the text does not enter.
    expectBox(label.calcBoundingBox(TestPlaneScreenMap()), {7, 7, -1, -1});
    EXPECT_EQ(label.marking, M::Default);
    EXPECT_EQ(label.type, DEEntityType::TextLabelPart);
}

TEST(SymbolParts, GlyphBoxIsItsScreenOffsetInPlaneUnits)
{
    DESymbolDataCoincident symbol(1);
    DESymbolPartConstraint glyph(0, Glyph::Coincident, {1, 2}, {10, -20}, symbol);
    // The offset is divided by the map's scale: 1 + 10 / 4 = 3.5 and 2 - 20 / 4 = -3. The result
    // is a single point.
    expectBox(glyph.calcBoundingBox(TestPlaneScreenMap(4.0f)), {3.5, 3.5, -3, -3});
    // A scale that gives no usable offset has to yield an invalid box instead of infinite or NaN
    // limits. The smallest denormal is positive and finite, yet it is refused as well.
    for (float scale : {0.0f, -2.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                        std::numeric_limits<float>::denorm_min()}) {
        SCOPED_TRACE(scale);
        EXPECT_FALSE(glyph.calcBoundingBox(TestPlaneScreenMap(scale)).isValid());
    }
}

TEST(SymbolParts, LabelTextTurnsTheDegreeSuffixIntoTheSign)
{
    struct TextCase {
        const char* text;
        std::vector<unsigned short> units;
    };
    // Just the exact, lower-case "[deg]" becomes the single unit 0xB0; a missing bracket or
    // capitals leave the text as it is. The last row is one accented letter in UTF-8, whose two
    // bytes each turn into 0xFFFD, so text is taken byte by byte and not decoded.
    const TextCase cases[] = {
        {"90[deg]", {'9', '0', 0xB0}},
        {"[deg]", {0xB0}},
        {"deg]", {'d', 'e', 'g', ']'}},
        {"9[DEG]", {'9', '[', 'D', 'E', 'G', ']'}},
        {"\xC3\xA9", {0xFFFD, 0xFFFD}},
    };
    DESymbolDataCoincident symbol(1);
    DESymbolPartTextLabel label(0, "start[deg]", {}, {}, false, false, symbol);
    // The constructor converts the suffix too, not just updatePart.
    EXPECT_EQ(units(label.text).back(), 0xB0);
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.text);
        label.updatePart(c.text, {1, 1});
        EXPECT_EQ(units(label.text), c.units);
    }
}

TEST(SymbolData, MarkedBoxesSelectPartsByTheirFlags)
{
    ThreePartSymbol s;
    const TestPlaneScreenMap map;
    EXPECT_FALSE(s.symbol.getBoundingBox().isValid());
    // The first number asks for flags a part must have, the second for flags it must not have, and
    // 0 sets no condition. With 32 as the second, the leader lines drop out and the lower x moves
    // from -5 to 0. With 4 as the first, the selected label alone remains.
    expectBox(s.symbol.getMarkedBoundingBox(map, 0, 0), {-5, 7, 0, 8});
    expectBox(s.symbol.getMarkedBoundingBox(map, 0, 32), {0, 7, 0, 8});
    s.symbol.parts[3]->marking |= M::Selected;
    expectBox(s.symbol.getMarkedBoundingBox(map, 4, 0), {7, 7, 8, 8});
    // Asking for a marked box does not fill the symbol's own box; that stays invalid until
    // computeBoundingBox is called.
    EXPECT_FALSE(s.symbol.getBoundingBox().isValid());
    s.symbol.computeBoundingBox(map);
    expectBox(s.symbol.getBoundingBox(), {-5, 7, 0, 8});
}

TEST(SymbolData, SyncPickableOnlySetsBits)
{
    ThreePartSymbol s;
    s.symbol.syncPickable();
    EXPECT_EQ(s.symbol.parts[0]->marking, M::Default);
    // The leader lines were unpickable before the call, and a part that cannot be picked also
    // becomes undraggable, even though the symbol itself has neither flag.
    EXPECT_EQ(s.symbol.parts[1]->marking, M::Default | M::Unpickable | M::Undraggable);
    s.symbol.marking |= M::Unpickable;
    s.symbol.syncPickable();
    for (int i : {0, 1, 3}) EXPECT_EQ(s.symbol.parts[i]->marking, M::Default | M::Unpickable | M::Undraggable) << i;
    // Clearing the symbol does not clear the parts: flags passed down earlier stay until someone
    // resets them on the part.
    s.symbol.marking = M::Default;
    s.symbol.syncPickable();
    EXPECT_EQ(s.symbol.parts[0]->marking, M::Default | M::Unpickable | M::Undraggable);

    // The rule works one way: an undraggable symbol makes its parts undraggable but leaves them
    // pickable.
    ThreePartSymbol undraggable;
    undraggable.symbol.marking |= M::Undraggable;
    undraggable.symbol.syncPickable();
    EXPECT_EQ(undraggable.symbol.parts[0]->marking, M::Default | M::Undraggable);
}

TEST(SymbolData, OneGlyphConstraintsKeepTheirGlyph)
{
    struct GlyphCase {
        std::function<std::shared_ptr<DESymbolData>()> create;
        Glyph glyph;
    };
    const GlyphCase cases[] = {
        {DESymbolDataCoincident::create, Glyph::Coincident}, {DESymbolDataConcentric::create, Glyph::Concentric},
        {DESymbolDataParallel::create, Glyph::Parallel},     {DESymbolDataPerpendicular::create, Glyph::Perpendicular},
        {DESymbolDataPosition::create, Glyph::Position},     {DESymbolDataTangent::create, Glyph::Tangent},
    };
    DrawEditManager manager;
    for (const GlyphCase& c : cases) {
        const std::shared_ptr<DESymbolData> symbol = c.create();
        SCOPED_TRACE(symbol->getClassID());
        auto& constraint = static_cast<DESymbolDataSimpleConstraint&>(*symbol);
        // Three empty slots check that createParts both shrinks the list to one and fills a slot
        // that exists but is null.
        symbol->parts = {nullptr, nullptr, nullptr};
        symbol->createParts(manager);
        ASSERT_EQ(symbol->parts.size(), 1u);
        auto* glyph = dynamic_cast<DESymbolPartConstraint*>(symbol->parts[0].get());
        ASSERT_NE(glyph, nullptr);
        EXPECT_EQ(glyph->id, 0);
        EXPECT_EQ(glyph->type, DEEntityType::ConstraintPart);
        EXPECT_EQ(glyph->constraintType, c.glyph);
        EXPECT_EQ(glyph->getParent(), symbol.get());
        // Set between the two calls to show that the second one updates the glyph in place. A new
        // glyph would have another address and would lose the selection.
        glyph->marking |= M::Selected;
        constraint.basePos = {3, 4};
        constraint.displ = {-5, 6};
        symbol->createParts(manager);
        ASSERT_EQ(symbol->parts.size(), 1u);
        EXPECT_EQ(symbol->parts[0].get(), glyph);
        EXPECT_EQ(glyph->basePos, DVec2(3, 4));
        EXPECT_EQ(glyph->displ, DVec2(-5, 6));
        EXPECT_EQ(glyph->marking, M::Default | M::Selected);
    }
    DESymbolDataPosition position(2);
    // The accessor gives null before createParts has run, so callers have to allow for that.
    EXPECT_EQ(position.getPosition(), nullptr);
    position.createParts(manager);
    EXPECT_EQ(position.getPosition(), position.parts[0].get());
}

TEST(SymbolData, UnpickableConstraintHandsItsStateToANewGlyph)
{
    DrawEditManager manager;
    DESymbolDataTangent symbol(1);
    // Has to be set before createParts, which passes the state on to the glyph it makes.
    symbol.marking |= M::Unpickable;
    symbol.createParts(manager);
    EXPECT_EQ(symbol.parts[0]->marking, M::Default | M::Unpickable | M::Undraggable);
}

TEST(SymbolData, ShapeSymbolsHaveNoParts)
{
    struct ShapeCase {
        std::function<std::shared_ptr<DESymbolData>()> create;
        const char* file;
        const char* line;
    };
    const ShapeCase cases[] = {
        {DESymbolDataCircle::create, "desymboldatacircle", "29"},
        {DESymbolDataEllipse::create, "desymboldataellipse", "29"},
        {DESymbolDataRectangle::create, "desymboldatarectangle", "33"},
        {DESymbolDataSquare::create, "desymboldatasquare", "28"},
    };
    DrawEditManager manager;
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(c.file);
        const std::shared_ptr<DESymbolData> symbol = c.create();
        auto part = std::make_shared<DESymbolPartConstraint>(0, Glyph::Position, DVec2(), DVec2(), *symbol);
        // Filled beforehand so that a createParts that cleared or resized the list before throwing
        // would be noticed.
        symbol->parts = {part, nullptr};
        const vnbase::Exception e = thrownBy([&] { symbol->createParts(manager); });
        EXPECT_EQ(e.getMessage(0), "Internal_geometry_error");
        EXPECT_EQ(e.getFile(0), c.file);
        EXPECT_EQ(e.getLine(0), c.line);
        EXPECT_EQ(symbol->parts.size(), 2u);
        EXPECT_EQ(symbol->parts[0], part);
    }
}

TEST(SymbolData, DuplicateSharesThePartsAndTheirParent)
{
    DrawEditManager manager;
    DESymbolDataCoincident symbol(8);
    symbol.createParts(manager);
    symbol.computeBoundingBox(TestPlaneScreenMap());
    const std::shared_ptr<DESymbolData> copy = symbol.duplicate();
    EXPECT_EQ(copy->id, 8);
    EXPECT_EQ(copy->parts[0], symbol.parts[0]);
    // The copy takes over the pointers and not the parts, so their parent is still the original
    // symbol. A marking changed through one symbol's parts shows in the other, and the parent
    // pointer is good only while the original lives.
    EXPECT_EQ(copy->parts[0]->getParent(), &symbol);
    EXPECT_TRUE(copy->getBoundingBox().isValid());
}

TEST(SymbolData, PartStylesFollowTheOwningSymbol)
{
    DrawEditManager manager;
    DESymbolDataParallel parallel(2);
    parallel.createParts(manager);
    // The label is never added to the symbol's parts; naming the symbol as owner is enough for the
    // style lookup.
    DESymbolPartTextLabel label(1, "x", {}, {}, false, false, parallel);
    EXPECT_EQ(getEntityGlobalMarkingStyle(label).symbolColor, vnutil::Color(29, 70, 110, 255));
    DESymbolPart& glyph = *parallel.parts[0];
    EXPECT_EQ(getEntityGlobalMarkingStyle(glyph).symbolColor, vnutil::Color(0, 162, 40, 255));
    glyph.marking |= M::AssociatedSelected;
    EXPECT_EQ(getEntityGlobalMarkingStyle(glyph).symbolColor, vnutil::Color(0, 162, 40, 255));
}
