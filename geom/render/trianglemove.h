#pragma once

// Moving the triangles at one point of a face re-triangulation onto another, as the chain, loop
// and group collapses do.

#include "tqgeom/renderfaceupdate.h"
#include "vnvec/tqboolvector.h"

#include <vector>

namespace faceretri {

// Which triangles listed at a point move onto another, and which of their corners at the point.
struct TriangleMove {
    bool keptOnly;
    bool everyCorner;
};

// The kept triangles with every corner, as the chain and loop merges move them.
inline constexpr TriangleMove mergeMove{true, true};

// Moves triangles listed at v onto w: constraints carried from v onto w, corners at v set to w,
// listed at w; v's list is emptied.
void moveTrianglesOnto(int v, int w, TriangleMove how, const RenderTriUpdate::Points& points,
                       RenderTriUpdate::Constrained& constrained, RenderFaceUpdate::Incidence& incidence,
                       std::vector<RenderTriUpdate>& tris, const vnvec::TqBoolVector& keep);

}  // namespace faceretri
