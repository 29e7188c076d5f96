#pragma once

#include "tqdrawedit/freederenderobject.h"
#include "tqutil/vnvec.h"

#include <memory>

// The render layout shared by rectangles and squares: corners 0 to 3 counter-clockwise from
// the lower left of the shape's own frame (axes u and w), the centre as auxiliary vertex 4, and
// the sides 0 (1 to 0), 1 (2 to 1), 2 (3 to 2), 3 (0 to 3).
namespace rectanglelayout {

inline constexpr int CENTER_VERTEX = 4;

// Side i, then corner i, for every i; then the centre.
inline std::unique_ptr<FreeDERenderObject> create(FreeDrawEditFeature& feature, int objectId)
{
    auto object = std::make_unique<FreeDERenderObject>(feature, objectId, true);
    for (int i = 0; i < 4; ++i) {
        FreeDERenderObject::createDrawEdge(*object, i, false, true, true);
        FreeDERenderObject::createDrawVertex(*object, i, false, true, true);
    }
    FreeDERenderObject::createDrawVertex(*object, CENTER_VERTEX, true, true, true);
    return object;
}

// Binds the sides to the corners; the sides follow vertices a drag placed.
inline void bindSides(FreeDERenderObject& object)
{
    object.setDataForStraightEdge(3, 0, 3);
    object.setDataForStraightEdge(2, 3, 2);
    object.setDataForStraightEdge(1, 2, 1);
    object.setDataForStraightEdge(0, 1, 0);
}

// halfU and halfW are half the extents along the axes.
inline void place(FreeDERenderObject& object, const vnvec::DVec2& center, const vnvec::DVec2& halfU,
                  const vnvec::DVec2& halfW)
{
    object.setVertexData(0, center - halfU - halfW);
    object.setVertexData(3, center - halfU + halfW);
    object.setVertexData(2, center + halfU + halfW);
    object.setVertexData(1, center + halfU - halfW);
    object.setVertexData(CENTER_VERTEX, center);
    bindSides(object);
}

// Per corner: the opposite corner, its neighbour along u and its neighbour along w.
struct CornerAnchors {
    int opposite;
    int alongU;
    int alongW;
};
inline constexpr CornerAnchors CORNERS[4] = {{2, 3, 1}, {3, 2, 0}, {0, 1, 3}, {1, 0, 2}};

// Per side: the opposite side's vertices f, g, the side's own h (next to f) and e (next to g),
// and whether it moves along u.
struct SideVertices {
    int f;
    int g;
    int h;
    int e;
    bool alongU;
};
inline constexpr SideVertices SIDES[4] = {{2, 3, 1, 0, false}, {3, 0, 2, 1, true}, {0, 1, 3, 2, false},
                                          {1, 2, 0, 3, true}};

}  // namespace rectanglelayout
