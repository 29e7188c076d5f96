/*
 * Chooses the drawing style of a sketch or symbol part from its marking bits. Each of the two
 * tables is searched from the top and the first row whose bits are all set wins, so row order is
 * the priority order; a part that matches no row gets a default for its kind. The tables are built
 * once during static initialization and never change, so the returned references stay valid while
 * the program runs normally.
 */
#include "tqdrawedit/deentitymarkingstyle.h"

#include "tqdrawedit/deentity.h"
#include "tqdrawedit/desymboldata.h"
#include "tqutil/exception.h"

#include <array>
#include <initializer_list>
#include <vector>

namespace {

constexpr const char* DEENTITYMARKINGSTYLE_SOURCE = "deentitymarkingstyle";
constexpr int LINE_OBJECT_STYLE = 389;
constexpr int DEENTITYMARKINGSTYLE_LINE_UNKNOWN_TYPE = 397;

using M = DEEntityMarking;

DEEntityMarkingStyle styleWithSymbolColor(vnutil::Color symbolColor)
{
    DEEntityMarkingStyle style;
    style.symbolColor = symbolColor;
    return style;
}

// These defaults must stay above the two tables: objects in one file are initialized in order of
// definition, and building the tables copies sketchDefault.
const DEEntityMarkingStyle sketchDefault = styleWithSymbolColor({0, 162, 40, 255});
const DEEntityMarkingStyle dimensionDefault = styleWithSymbolColor({94, 162, 248, 255});
const DEEntityMarkingStyle constraintDefault = styleWithSymbolColor({0, 162, 40, 255});
const DEEntityMarkingStyle textLabelDefault = styleWithSymbolColor({29, 70, 110, 255});

// The mask lists the bits a marking must contain; further bits in the marking do not prevent a
// match.
struct StyleRow {
    DEEntityMarking mask;
    DEEntityMarkingStyle style;
};

DEEntityMarking maskOf(std::initializer_list<DEEntityMarking> bits)
{
    DEEntityMarking mask{};
    for (DEEntityMarking bit : bits) mask |= bit;
    return mask;
}

// A sketch row: the sketch default with its point and line colours, thin when the mask has
// Auxiliary.
StyleRow sketchRow(std::initializer_list<DEEntityMarking> bits, vnutil::Color pointColor, vnutil::Color lineColor,
                   int level)
{
    StyleRow row{maskOf(bits), sketchDefault};
    // Looks at the row's own mask and not at an entity's marking, which is why thin lines need a
    // separate Auxiliary row beside each plain one.
    if (hasAnyBit(row.mask, M::Auxiliary)) {
        row.style.lineWidth = 1.0f;
        row.style.lineMode = 2;
        row.style.lineFactor = 0.5f;
    }
    row.style.pointColor = pointColor;
    row.style.lineColor = lineColor;
    row.style.level = level;
    return row;
}

StyleRow sketchRow(std::initializer_list<DEEntityMarking> bits, vnutil::Color both, int level)
{
    return sketchRow(bits, both, both, level);
}

// Only the symbol colour differs from sketchDefault; point and line colours, line width and level
// stay as they are there.
StyleRow symbolRow(std::initializer_list<DEEntityMarking> bits, vnutil::Color symbolColor)
{
    StyleRow row{maskOf(bits), sketchDefault};
    row.style.symbolColor = symbolColor;
    return row;
}

// Within a group, the row with more bits has to come first. A marking of Selected and Auxiliary
// finds the thin blue row; were the plain Selected row above it, that one would match first and
// the thin line would be lost. Suppressed leads the table and so overrides every other state,
// while Hovered with ToggleHovered but without Selected falls through to the red Hovered rows.
std::vector<StyleRow> makeSketchTable()
{
    const vnutil::Color& red = vnutil::Color::RED;
    const vnutil::Color& blue = vnutil::Color::BLUE;
    const vnutil::Color darkGreen{0, 102, 0, 255};
    const vnutil::Color green{0, 178, 0, 255};
    const vnutil::Color pink{255, 153, 153, 255};
    const vnutil::Color darkRed{153, 0, 0, 255};
    const vnutil::Color selectedExtra{0, 153, 0, 255};
    const vnutil::Color plainRed{255, 0, 0, 255};
    const vnutil::Color highlightPoint{224, 173, 22, 255};
    const vnutil::Color highlightLine{255, 200, 58, 255};
    const vnutil::Color associated{57, 201, 187, 255};
    // Rows using this value stay at the default level, whereas the others set a level of their own
    // from 0 to 4.
    const int lineLevel = sketchDefault.level;
    return {
        sketchRow({M::Suppressed}, vnutil::Color::SUPPRESSED, lineLevel),
        sketchRow({M::Hovered, M::ToggleHovered, M::Selected, M::Auxiliary}, darkGreen, 4),
        sketchRow({M::Hovered, M::ToggleHovered, M::Selected}, darkGreen, 4),
        sketchRow({M::Hovered, M::Auxiliary}, red, 4),
        sketchRow({M::Hovered}, red, 4),
        sketchRow({M::SelectedSiblingHovered, M::ToggleHovered, M::Auxiliary}, green, 4),
        sketchRow({M::SelectedSiblingHovered, M::ToggleHovered}, green, 4),
        sketchRow({M::SelectedSiblingHovered, M::Auxiliary}, pink, 4),
        sketchRow({M::SelectedSiblingHovered}, pink, 4),
        sketchRow({M::SiblingHovered, M::ToggleHovered, M::Auxiliary}, pink, 4),
        sketchRow({M::SiblingHovered, M::ToggleHovered}, pink, 4),
        sketchRow({M::SiblingHovered, M::Auxiliary}, pink, 4),
        sketchRow({M::SiblingHovered}, pink, 4),
        sketchRow({M::AssociatedHovered, M::Auxiliary}, darkRed, 4),
        sketchRow({M::AssociatedHovered}, darkRed, 4),
        sketchRow({M::Extra3, M::Selected, M::Auxiliary}, selectedExtra, 3),
        sketchRow({M::Extra3, M::Selected}, selectedExtra, 3),
        sketchRow({M::Extra3, M::Auxiliary}, plainRed, 3),
        sketchRow({M::Extra3}, plainRed, 3),
        sketchRow({M::Selected, M::Auxiliary}, blue, 3),
        sketchRow({M::Selected}, blue, 3),
        sketchRow({M::Highlighted, M::Auxiliary}, highlightPoint, highlightLine, 2),
        sketchRow({M::Highlighted}, highlightPoint, highlightLine, 2),
        sketchRow({M::AssociatedSelected, M::Auxiliary}, associated, 3),
        sketchRow({M::AssociatedSelected}, associated, 3),
        sketchRow({M::Extra1, M::Auxiliary}, {255, 13, 189, 255}, {255, 27, 222, 255}, 0),
        sketchRow({M::Fixed, M::Auxiliary}, {95, 75, 55, 255}, {92, 84, 76, 255}, 0),
        sketchRow({M::Auxiliary}, {208, 159, 8, 255}, {184, 167, 151, 255}, 0),
        sketchRow({M::Extra1}, {167, 9, 173, 255}, {199, 24, 206, 255}, lineLevel),
        sketchRow({M::Fixed}, {20, 20, 20, 255}, {55, 55, 55, 255}, lineLevel),
        sketchRow({M::Extra2}, {100, 120, 100, 255}, {141, 168, 140, 255}, lineLevel),
    };
}

// Has no Auxiliary rows, as line thinning is left to sketch parts. The two green toggle rows both
// demand Selected too, so ToggleHovered with SelectedSiblingHovered alone ends at the pink row,
// unlike in the sketch table.
std::vector<StyleRow> makeSymbolTable()
{
    // Built by hand because this state recolours points and lines, which symbolRow cannot do. The
    // symbol colour remains that of sketchDefault, even for dimensions, because a matching row
    // bypasses symbolPartDefault.
    StyleRow associatedSelected{maskOf({M::AssociatedSelected}), sketchDefault};
    associatedSelected.style.pointColor = {57, 201, 187, 255};
    associatedSelected.style.lineColor = {57, 201, 187, 255};
    return {
        symbolRow({M::Suppressed}, vnutil::Color::SUPPRESSED),
        symbolRow({M::Hovered, M::Selected, M::ToggleHovered}, {0, 102, 0, 255}),
        symbolRow({M::Hovered}, vnutil::Color::RED),
        symbolRow({M::SelectedSiblingHovered, M::Selected, M::ToggleHovered}, {0, 178, 0, 255}),
        symbolRow({M::SelectedSiblingHovered}, {255, 153, 153, 255}),
        symbolRow({M::SiblingHovered}, {255, 153, 153, 255}),
        symbolRow({M::Selected}, vnutil::Color::BLUE),
        symbolRow({M::Highlighted}, {255, 200, 58, 255}),
        associatedSelected,
        symbolRow({M::Extra1}, {199, 24, 206, 255}),
        symbolRow({M::Fixed}, {35, 96, 0, 255}),
    };
}

const std::vector<StyleRow> sketchTable = makeSketchTable();
const std::vector<StyleRow> symbolTable = makeSymbolTable();

const DEEntityMarkingStyle* findRow(const std::vector<StyleRow>& table, DEEntityMarking marking)
{
    // The pointer refers into the table itself, so the table must outlive it and must not be
    // resized; both callers pass the constant tables above. Null means that no row matched.
    for (const StyleRow& row : table)
        if (hasAllBits(marking, row.mask)) return &row.style;
    return nullptr;
}

// Decides between the two symbol defaults only; types not listed here count as constraints.
bool isDimension(DESymbolDataUtil::DESymbolType symbolType)
{
    using T = DESymbolDataUtil::DESymbolType;
    switch (symbolType) {
    case T::Distance:
    case T::TotalEdgeLength:
    case T::Angle:
    case T::Radius:
    case T::EqualDistance:
    case T::EqualRadius:
        return true;
    default:
        return false;
    }
}

const DEEntityMarkingStyle& symbolPartDefault(const DEEntity& part)
{
    // Text labels are settled first, so a label gets its own colour even when it belongs to a
    // dimension.
    if (part.type == DEEntityType::TextLabelPart) return textLabelDefault;
    const auto* asPart = dynamic_cast<const DEPart*>(&part);
    // Either cast may give null, for an entity that is not a DEPart or whose parent is not a
    // symbol; both cases end at the constraint default.
    const auto* symbol = asPart ? dynamic_cast<const DESymbolData*>(asPart->getParent()) : nullptr;
    return symbol && isDimension(symbol->symbolType) ? dimensionDefault : constraintDefault;
}

}  // namespace

// Accepts parts only: whole objects and unknown types throw. An unmarked part of a Radius symbol,
// unless it is a text label, matches no row and gets the dimension default {94, 162, 248}; once
// Hovered is set it matches the red row instead.
const DEEntityMarkingStyle& getEntityGlobalMarkingStyle(const DEEntity& entity)
{
    if (isOfType(entity.type, DEObjectTypes))
        throw vnbase::Exception(DEENTITYMARKINGSTYLE_SOURCE, LINE_OBJECT_STYLE,
                                "Fetch the DEObject's marking style is not used and supported.");
    if (isOfType(entity.type, DESymbolPartTypes)) {
        const DEEntityMarkingStyle* row = findRow(symbolTable, entity.marking);
        return row ? *row : symbolPartDefault(entity);
    }
    // Sketch parts have a single default, so unlike symbol parts they need no look at the parent
    // when no row matches.
    if (isOfType(entity.type, DESketchPartTypes)) {
        const DEEntityMarkingStyle* row = findRow(sketchTable, entity.marking);
        return row ? *row : sketchDefault;
    }
    throw vnbase::Exception(DEENTITYMARKINGSTYLE_SOURCE, DEENTITYMARKINGSTYLE_LINE_UNKNOWN_TYPE, "Unknown entity type to get the marking style");
}
