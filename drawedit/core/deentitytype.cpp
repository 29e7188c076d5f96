/*
 * Maps entity types and event types to fixed names, with nullptr for values outside the tables. An
 * entity type is a single bit whose position is the table index; an event type is the index
 * itself.
 */
#include "tqdrawedit/deentitytype.h"

#include <bit>
#include <cstdint>
#include <iterator>

namespace {

// The order follows the bit positions, so a new type belongs at the place of its bit.
constexpr const char* ENTITY_TYPE_NAMES[] = {
    "None",          "PointObject",       "CurveObject",     "CgSymbolObject", "VertexPart",   "EdgePart",
    "ArrowPart",     "CircularArrowPart", "LeaderLinesPart", "TextLabelPart",  "PositionPart", "ConstraintPart",
};

constexpr const char* EVENT_TYPE_NAMES[] = {
    "Hovered", "Selected", "Pressed", "Moved", "Released", "DoubleClicked", "RightClicked", "KeyPressed",
    "KeyModifierMask",
};

}  // namespace

const char* getEntityTypeName(DEEntityType type)
{
    const auto bits = static_cast<std::uint32_t>(type);
    // Rejects zero and combined masks: 4 has its bit at position 2 and gives "CurveObject", while
    // 6 gives nullptr.
    if (!std::has_single_bit(bits)) return nullptr;
    const int index = std::countr_zero(bits);
    return index < static_cast<int>(std::size(ENTITY_TYPE_NAMES)) ? ENTITY_TYPE_NAMES[index] : nullptr;
}

const char* getEntityEventTypeName(DEEntityEventType type)
{
    const auto index = static_cast<std::uint32_t>(type);
    return index < std::size(EVENT_TYPE_NAMES) ? EVENT_TYPE_NAMES[index] : nullptr;
}
