#pragma once

// How the symbols lay out their parts: each slot's part is updated in place when it holds a part
// of the right class and created otherwise, so that parts keep their identity and marking.

#include "tqdrawedit/desymboldata.h"
#include "tqdrawedit/desymbolpartarrow.h"
#include "tqdrawedit/desymbolpartcircarrow.h"
#include "tqdrawedit/desymbolpartconstraint.h"
#include "tqdrawedit/desymbolpartleaderlines.h"
#include "tqdrawedit/desymbolparttextlabel.h"

#include <cstddef>
#include <initializer_list>
#include <string>
#include <vector>

// The part in slot when it is a P; null for an empty or missing slot.
template <typename P>
P* symbolPartAt(const DESymbolData& symbol, std::size_t slot)
{
    return slot < symbol.parts.size() ? dynamic_cast<P*>(symbol.parts[slot].get()) : nullptr;
}

// The P parts of the slots, in slot order, leaving out the others.
template <typename P>
std::vector<P*> symbolPartsAt(const DESymbolData& symbol, std::initializer_list<std::size_t> slots)
{
    std::vector<P*> result;
    for (std::size_t slot : slots)
        if (P* part = symbolPartAt<P>(symbol, slot)) result.push_back(part);
    return result;
}

// A new arrow is enabled; aligned and radial are taken only at creation.
void placeArrow(DESymbolData& symbol, int slot, const vnvec::DVec2& start, const vnvec::DVec2& end, bool interior,
                float halfLength, bool aligned, bool radial);
// A new circular arrow gets the style flags true, true and the style angle pi/8.
void placeCircArrow(DESymbolData& symbol, int slot, double startAngle, double endAngle, double radius,
                    const vnvec::DVec2& center, bool interior);
// A new part gets the line flag true.
void placeLeaderLines(DESymbolData& symbol, int slot, const DESymbolPartLeaderLines::Points& startPoints,
                      const DESymbolPartLeaderLines::Points& endPoints,
                      const DESymbolPartLeaderLines::Points& directions);
// A new label gets a zero label vector; the flags are taken only at creation.
void placeTextLabel(DESymbolData& symbol, int slot, const std::string& text, const vnvec::DVec2& position,
                    bool labelFlag1, bool labelFlag2);
void placeGlyph(DESymbolData& symbol, int slot, DESymbolPartConstraint::ConstraintType glyphType,
                const vnvec::DVec2& basePos, const vnvec::DVec2& displ);
