#pragma once

#include <cstdint>

// The kind of a constraint or dimension symbol to create.
enum class DEConstraintType : std::int32_t {
    NoType = 0,
    Position = 400,
    Distance = 401,
    HorizontalDistance = 402,
    VerticalDistance = 403,
    DistanceOrAngle = 404,
    Angle = 405,
    Coincident = 407,
    Perpendicular = 408,
    Tangent = 409,
    EqualDistance = 410,
    TotalEdgeLength = 414,
    Concentric = 415,
    Parallel = 416,
    EqualRadius = 417,
    Radius = 418,
};
