/*
 * Checks which style getEntityGlobalMarkingStyle returns for an entity, given its type, its
 * marking and, for symbol parts, the symbol that owns it. The small classes below supply entities
 * of the needed kinds with stubbed overrides. The tests set type and marking directly on an
 * entity, look the style up and compare its colours, widths and level with a table. A sketch part
 * is expected to follow one set of colours and a symbol part another, while objects and unknown
 * types must end in an exception.
 */
#include "sketchtestparts.h"
#include "thrown.h"
#include "tqdrawedit/deentitymarkingstyle.h"
#include "tqdrawedit/desymboldata.h"
#include "tqdrawedit/desymbolpart.h"

#include <gtest/gtest.h>

namespace {

using M = DEEntityMarking;
using vnutil::Color;

// An owner for symbol parts that carries nothing but its symbol type and the id 3. duplicate()
// yields null and createParts() leaves parts alone, so it suits style lookups but not code that
// copies or rebuilds a symbol.
class TestSymbol : public DESymbolData {
public:
    explicit TestSymbol(DESymbolDataUtil::DESymbolType type) : DESymbolData(type, 3) {}
    std::shared_ptr<DESymbolData> duplicate() const override { return nullptr; }
    void createParts(const DrawEditManager&) override {}
};

// The type is passed in, so one class can play arrow, label or glyph. The symbol is handed over by
// reference as the owner and has to stay alive while the part is used.
class TestSymbolPart : public DESymbolPart {
public:
    TestSymbolPart(DEEntityType type, const DESymbolData& symbol) : DESymbolPart(0, type, symbol) {}
    DEBoundingBox calcBoundingBox(const PlaneScreenMap&) const override { return {}; }
};

// A DEObject rather than a part of one, used for the lookup that must be refused. Its default box
// is a stub, as no test here reads it.
class TestPoint : public DEObject {
public:
    TestPoint() : DEObject(DEEntityType::PointObject, 1, M::Default) {}
    DEBoundingBox getBoundingBox() const override { return {}; }
};

// An entity that is neither part nor object: its type None leads the lookup to its last failure.
class TestNone : public DEEntity {
public:
    TestNone() : DEEntity(DEEntityType::None, 1, M::Default) {}
    RDEntity getRDEntity() const override { return {}; }
};

// One input and the style expected for it. symbolColor and pointSize have no column because the
// loop expects the same value of both for each row.
struct StyleCase {
    const char* name;
    DEEntityType type;
    DEEntityMarking marking;
    Color pointColor;
    Color lineColor;
    float lineWidth;
    int level;
};

// Joins flags with a bitwise or, so it is a union and not a sum: adding a flag that is already
// set, or M::None, changes nothing.
M operator+(M a, M b) { return a | b; }

const Color RED = Color::RED;
const Color BLUE = Color::BLUE;
const Color GREY{100, 100, 100, 255};
const Color LINE{141, 148, 140, 255};

}  // namespace

TEST(MarkingStyle, SketchRowsByMarking)
{
    // Several flags at once show which one wins. Hovered with Selected gives red at level 4, not
    // the blue at level 3 of Selected alone, and Suppressed with Hovered gives the suppressed
    // colour at level 1. Adding Auxiliary to a hovered or selected row keeps its colours and level
    // and thins the line from 2 to 1, whereas Auxiliary without them has its own colours and level
    // 0.
    const StyleCase cases[] = {
        {"default vertex", DEEntityType::VertexPart, M::Default, GREY, LINE, 2.0f, 1},
        {"hovered selected edge", DEEntityType::EdgePart, M::Hovered + M::Selected, RED, RED, 2.0f, 4},
        {"hovered selected auxiliary edge", DEEntityType::EdgePart, M::Hovered + M::Selected + M::Auxiliary, RED,
         RED, 1.0f, 4},
        {"toggle hovered selected", DEEntityType::EdgePart, M::Hovered + M::ToggleHovered + M::Selected,
         {0, 102, 0, 255}, {0, 102, 0, 255}, 2.0f, 4},
        {"selected auxiliary vertex", DEEntityType::VertexPart, M::Selected + M::Auxiliary, BLUE, BLUE, 1.0f, 3},
        {"selected vertex", DEEntityType::VertexPart, M::Selected, BLUE, BLUE, 2.0f, 3},
        {"suppressed wins", DEEntityType::EdgePart, M::Suppressed + M::Hovered, Color::SUPPRESSED,
         Color::SUPPRESSED, 2.0f, 1},
        {"sibling hovered", DEEntityType::VertexPart, M::SiblingHovered, {255, 153, 153, 255},
         {255, 153, 153, 255}, 2.0f, 4},
        {"associated hovered", DEEntityType::EdgePart, M::AssociatedHovered, {153, 0, 0, 255}, {153, 0, 0, 255},
         2.0f, 4},
        {"extra3 selected", DEEntityType::EdgePart, M::Extra3 + M::Selected, {0, 153, 0, 255}, {0, 153, 0, 255},
         2.0f, 3},
        {"highlighted", DEEntityType::EdgePart, M::Highlighted, {224, 173, 22, 255}, {255, 200, 58, 255}, 2.0f, 2},
        {"associated selected", DEEntityType::EdgePart, M::AssociatedSelected, {57, 201, 187, 255},
         {57, 201, 187, 255}, 2.0f, 3},
        {"fixed auxiliary", DEEntityType::VertexPart, M::Fixed + M::Auxiliary, {95, 75, 55, 255}, {92, 84, 76, 255},
         1.0f, 0},
        {"auxiliary", DEEntityType::EdgePart, M::Auxiliary + M::None, {208, 159, 8, 255}, {184, 167, 151, 255}, 1.0f,
         0},
        {"fixed", DEEntityType::VertexPart, M::Fixed, {20, 20, 20, 255}, {55, 55, 55, 255}, 2.0f, 1},
        {"extra2", DEEntityType::VertexPart, M::Extra2, {100, 120, 100, 255}, {141, 168, 140, 255}, 2.0f, 1},
    };
    TestRenderObject object;
    for (const StyleCase& c : cases) {
        SCOPED_TRACE(c.name);
        DEVertex part(&object, 0, c.marking);
        // Overwriting the field lets one DEVertex stand for edges too, so the lookup has to go by
        // the type field and not by the C++ class.
        part.type = c.type;
        const DEEntityMarkingStyle& style = getEntityGlobalMarkingStyle(part);
        EXPECT_EQ(style.pointColor, c.pointColor);
        EXPECT_EQ(style.lineColor, c.lineColor);
        EXPECT_EQ(style.lineWidth, c.lineWidth);
        EXPECT_EQ(style.level, c.level);
        EXPECT_EQ(style.symbolColor, Color(0, 162, 40, 255));
        EXPECT_EQ(style.pointSize, 6.0f);
    }
}

TEST(MarkingStyle, ThinRowsChangeModeAndFactor)
{
    TestRenderObject object;
    DEVertex vertex(&object, 0, M::Selected + M::Auxiliary);
    const DEEntityMarkingStyle& thin = getEntityGlobalMarkingStyle(vertex);
    EXPECT_EQ(thin.lineMode, 2);
    EXPECT_EQ(thin.lineFactor, 0.5f);
    // The same vertex is looked up again, so the style must come from the current marking and not
    // from the one given at construction: mode 2 and factor 0.5 become 0 and 1.
    vertex.marking = M::Selected;
    const DEEntityMarkingStyle& plain = getEntityGlobalMarkingStyle(vertex);
    EXPECT_EQ(plain.lineMode, 0);
    EXPECT_EQ(plain.lineFactor, 1.0f);
}

TEST(MarkingStyle, SymbolPartsUseTheSymbolTableAndTheirOwnersDefault)
{
    using T = DESymbolDataUtil::DESymbolType;
    TestSymbol distance(T::Distance);
    TestSymbol parallel(T::Parallel);
    struct SymbolCase {
        const char* name;
        DEEntityType type;
        const DESymbolData* symbol;
        DEEntityMarking marking;
        Color symbolColor;
    };
    // The unmarked rows give three different colours for a label, a distance arrow and a
    // constraint glyph. Once hovered or selected, the symbol colour is the red or blue that sketch
    // parts get for their lines.
    const SymbolCase cases[] = {
        {"text label default", DEEntityType::TextLabelPart, &parallel, M::Default, {29, 70, 110, 255}},
        {"distance arrow", DEEntityType::ArrowPart, &distance, M::Default, {94, 162, 248, 255}},
        {"parallel glyph", DEEntityType::ConstraintPart, &parallel, M::Default, {0, 162, 40, 255}},
        {"hovered", DEEntityType::ArrowPart, &distance, M::Hovered, RED},
        {"selected", DEEntityType::TextLabelPart, &distance, M::Selected, BLUE},
        {"toggle hovered selected", DEEntityType::ArrowPart, &distance, M::Hovered + M::Selected + M::ToggleHovered,
         {0, 102, 0, 255}},
        {"suppressed", DEEntityType::ConstraintPart, &parallel, M::Suppressed, Color::SUPPRESSED},
        {"associated selected", DEEntityType::ArrowPart, &distance, M::AssociatedSelected, {0, 162, 40, 255}},
        {"fixed", DEEntityType::ArrowPart, &distance, M::Fixed, {35, 96, 0, 255}},
    };
    for (const SymbolCase& c : cases) {
        SCOPED_TRACE(c.name);
        TestSymbolPart part(c.type, *c.symbol);
        part.marking = c.marking;
        EXPECT_EQ(getEntityGlobalMarkingStyle(part).symbolColor, c.symbolColor);
    }
    // AssociatedSelected reaches the line colour of a symbol part but not its symbol colour, which
    // the table above expects to be 0, 162, 40. Both are checked so that the two are not merged by
    // mistake.
    TestSymbolPart associated(DEEntityType::ArrowPart, distance);
    associated.marking = M::AssociatedSelected;
    EXPECT_EQ(getEntityGlobalMarkingStyle(associated).lineColor, Color(57, 201, 187, 255));
}

TEST(MarkingStyle, ObjectsAndUnknownKindsFail)
{
    // File and line are compared as text along with the message, so a change to the position the
    // library reports has to be repeated in these strings.
    const vnbase::Exception objectFailure = thrownBy([] { getEntityGlobalMarkingStyle(TestPoint()); });
    EXPECT_EQ(objectFailure.getMessage(0), "Fetch the DEObject's marking style is not used and supported.");
    EXPECT_EQ(objectFailure.getFile(0), "deentitymarkingstyle");
    EXPECT_EQ(objectFailure.getLine(0), "389");
    const vnbase::Exception unknown = thrownBy([] { getEntityGlobalMarkingStyle(TestNone()); });
    EXPECT_EQ(unknown.getMessage(0), "Unknown entity type to get the marking style");
    EXPECT_EQ(unknown.getFile(0), "deentitymarkingstyle");
    EXPECT_EQ(unknown.getLine(0), "397");
}
