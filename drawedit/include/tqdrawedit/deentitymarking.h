/*
 * Gives each entity mark its own bit, so one DEEntityMarking value can hold several marks at once.
 */
#pragma once

#include "tqdrawedit/bitflags.h"

#include <cstdint>

// The marking bits of an entity.
enum class DEEntityMarking : std::int32_t {
    // A bit of its own, not zero, so a value of 0 is not None.
    None = 0x1,
    Default = 0x2,
    Selected = 0x4,
    Suppressed = 0x8,
    Highlighted = 0x10,
    Unpickable = 0x20,
    Undraggable = 0x40,
    Auxiliary = 0x80,
    Hovered = 0x100,
    Fixed = 0x200,
    Extra1 = 0x400,
    Extra2 = 0x800,
    AssociatedHovered = 0x1000,
    SiblingHovered = 0x2000,
    SelectedSiblingHovered = 0x4000,
    AssociatedSelected = 0x8000,
    ToggleHovered = 0x10000,
    // The next free bit, 0x40000, lies outside DEEntityMarkingAllBits until that is widened.
    Extra3 = 0x20000,
};

template <>
struct DEBitFlags<DEEntityMarking> : std::true_type {};

// Every bit of the markings above.
inline constexpr std::int32_t DEEntityMarkingAllBits = 0x3FFFF;
