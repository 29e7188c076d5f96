/*
 * Fills a symbol's slots, one function for each class of part. symbolPartAt decides: a part of the
 * right class gets the new geometry, while an empty slot or a part of another class is replaced by
 * a new part whose id is the slot number. The caller sizes symbol.parts beforehand, because the
 * creating branch indexes it without a check.
 */
#include "symbolpartplacement.h"

#include <memory>

namespace {

// In radians, 22.5 degrees.
constexpr double STYLE_ANGLE = 0.39269908169872414;

}  // namespace

void placeArrow(DESymbolData& symbol, int slot, const vnvec::DVec2& start, const vnvec::DVec2& end, bool interior,
                float halfLength, bool aligned, bool radial)
{
    // The update passes no enabled flag, so an arrow disabled since its creation stays disabled.
    if (auto* arrow = symbolPartAt<DESymbolPartArrow>(symbol, slot))
        arrow->updatePart(start, end, interior, halfLength);
    else
        symbol.parts[slot] =
            std::make_shared<DESymbolPartArrow>(slot, start, end, interior, aligned, true, radial, halfLength, symbol);
}

void placeCircArrow(DESymbolData& symbol, int slot, double startAngle, double endAngle, double radius,
                    const vnvec::DVec2& center, bool interior)
{
    // Angles, radius, centre and interior are renewed; the style given at creation stays.
    if (auto* arrow = symbolPartAt<DESymbolPartCircArrow>(symbol, slot))
        arrow->updatePart(startAngle, endAngle, radius, center, interior);
    else
        symbol.parts[slot] = std::make_shared<DESymbolPartCircArrow>(slot, startAngle, endAngle, radius, center,
                                                                     interior, true, true, STYLE_ANGLE, symbol);
}

void placeLeaderLines(DESymbolData& symbol, int slot, const DESymbolPartLeaderLines::Points& startPoints,
                      const DESymbolPartLeaderLines::Points& endPoints,
                      const DESymbolPartLeaderLines::Points& directions)
{
    // The three lists are handed over together so that they keep describing the same lines.
    if (auto* lines = symbolPartAt<DESymbolPartLeaderLines>(symbol, slot))
        lines->updatePart(startPoints, endPoints, directions);
    else
        symbol.parts[slot] =
            std::make_shared<DESymbolPartLeaderLines>(slot, startPoints, endPoints, directions, true, symbol);
}

void placeTextLabel(DESymbolData& symbol, int slot, const std::string& text, const vnvec::DVec2& position,
                    bool labelFlag1, bool labelFlag2)
{
    // The text goes in raw on both branches; the part itself converts a closing [deg].
    if (auto* label = symbolPartAt<DESymbolPartTextLabel>(symbol, slot))
        label->updatePart(text, position);
    else
        symbol.parts[slot] = std::make_shared<DESymbolPartTextLabel>(slot, text, position, vnvec::DVec2(0.0, 0.0),
                                                                     labelFlag1, labelFlag2, symbol);
}

void placeGlyph(DESymbolData& symbol, int slot, DESymbolPartConstraint::ConstraintType glyphType,
                const vnvec::DVec2& basePos, const vnvec::DVec2& displ)
{
    // glyphType is not passed on here: a glyph already in the slot keeps its type, and showing
    // another one needs the slot emptied first.
    if (auto* glyph = symbolPartAt<DESymbolPartConstraint>(symbol, slot))
        glyph->updatePart(basePos, displ);
    else
        symbol.parts[slot] = std::make_shared<DESymbolPartConstraint>(slot, glyphType, basePos, displ, symbol);
}
