#pragma once

#include "tqdrawedit/bitflags.h"
#include "tqdrawedit/tqdrawedit_export.h"

#include <cstdint>

// The kind of a draw-edit entity: exactly one bit per entity.
enum class DEEntityType : std::int32_t {
    None = 1,
    PointObject = 2,
    CurveObject = 4,
    CgSymbolObject = 8,
    VertexPart = 16,
    EdgePart = 32,
    ArrowPart = 64,
    CircularArrowPart = 128,
    LeaderLinesPart = 256,
    TextLabelPart = 512,
    PositionPart = 1024,
    ConstraintPart = 2048,
};

template <>
struct DEBitFlags<DEEntityType> : std::true_type {};

// Type groups, tested against an entity's type with a bitwise AND.
inline constexpr DEEntityType DEObjectTypes = static_cast<DEEntityType>(14);
inline constexpr DEEntityType DERenderObjectTypes = static_cast<DEEntityType>(6);
inline constexpr DEEntityType DESymbolObjectTypes = static_cast<DEEntityType>(8);
inline constexpr DEEntityType DEPartTypes = static_cast<DEEntityType>(4080);
inline constexpr DEEntityType DEAllPartTypes = DEPartTypes;
inline constexpr DEEntityType DESymbolPartTypes = static_cast<DEEntityType>(4032);
inline constexpr DEEntityType DESketchPartTypes = static_cast<DEEntityType>(48);
inline constexpr DEEntityType DEVertexPartTypes = static_cast<DEEntityType>(16);
inline constexpr DEEntityType DEEdgePartTypes = static_cast<DEEntityType>(32);
inline constexpr DEEntityType DEGeometryTypes = static_cast<DEEntityType>(54);
inline constexpr DEEntityType DESketchEntityTypes = DEGeometryTypes;

// The type lies in the group.
constexpr bool isOfType(DEEntityType type, DEEntityType group) { return hasAnyBit(type, group); }

// The name of a single type ("None", "PointObject", ...); null for any other value.
TQDRAWEDIT_API const char* getEntityTypeName(DEEntityType type);

// The kind of an entity event.
enum class DEEntityEventType : std::int32_t {
    Hovered = 0,
    Selected = 1,
    Pressed = 2,
    Moved = 3,
    Released = 4,
    DoubleClicked = 5,
    RightClicked = 6,
    KeyPressed = 7,
    KeyModifierMask = 8,
};

// The name of an event type ("Hovered", ...); null for a value outside them.
TQDRAWEDIT_API const char* getEntityEventTypeName(DEEntityEventType type);
