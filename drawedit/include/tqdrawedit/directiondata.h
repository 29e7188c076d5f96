#pragma once

#include "tqutil/vnvec.h"

#include <cstdint>

class DEEdge;

// What a snapped position or constraint refers to.
enum class SnapSource : std::int32_t {
    StartPoint = 0,
    NewVertexDirection = 1,
    Vertex = 2,
    VertexX = 3,
    VertexY = 4,
    PointSnapper = 5,
    Edge = 6,
    Vertical = 7,
    Horizontal = 8,
    GridX = 9,
    GridY = 10,
};

// One direction at the point a drawing continues from.
struct DirectionData {
    // Unit length.
    vnvec::DVec2 direction;
    SnapSource source = SnapSource::Edge;
    int featureId = -1;
    int index = -1;
    const DEEdge* edge = nullptr;
};
