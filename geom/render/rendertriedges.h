#pragma once

// The edges of the triangles of a face re-triangulation, shared by its repair steps.

#include "renderfaceupdate.h"
#include "renderupdatefailure.h"

#include <utility>

namespace faceretri {

using TriEdge = std::pair<int, int>;
using Incidence = RenderFaceUpdate::Incidence;

inline TriEdge ascendingPair(int a, int b) { return a < b ? TriEdge(a, b) : TriEdge(b, a); }

// The ends of edge k of a triangle: corners k and k + 1.
inline TriEdge edgeOf(const RenderTriUpdate& t, int k) { return {t.vtx[k], t.vtx[(k + 1) % 3]}; }

inline bool isKeptSegment(const RenderTriUpdate::Constrained& constrained, int a, int b)
{
    const bool* kept = constrained.find(a, b);
    return kept != nullptr && *kept;
}

// The unit sum of two vectors; a zero sum is a broken invariant reported at line.
inline vnvec::DVec3 normalisedSum(const vnvec::DVec3& a, const vnvec::DVec3& b, int line)
{
    const vnvec::DVec3 sum = a + b;
    const double length = sum.norm();
    if (length == 0) renderUpdateAssertion(line);
    return sum / length;
}

}  // namespace faceretri
