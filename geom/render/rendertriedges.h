#pragma once

// The edges of the triangles of a face re-triangulation, shared by its repair steps.

#include "renderupdatefailure.h"
#include "tqgeom/renderfaceupdate.h"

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

// The normal of a point inserted into an edge of t: the unit sum of the normals at the edge's
// ends, or where they (nearly) cancel, as on an edge where the face folds back onto itself, t's
// own normal, its reference normal when t is degenerate; none of them is a broken invariant
// reported at line.
inline vnvec::DVec3 edgePointNormal(const vnvec::DVec3& a, const vnvec::DVec3& b, const RenderTriUpdate& t, int line)
{
    const vnvec::DVec3 sum = a + b;
    const double length = sum.norm();
    if (length > 1e-6) return sum / length;
    if (t.normal.norm2() > 0) return t.normal;
    const double reference = t.refNormal.norm();
    if (reference == 0) renderUpdateAssertion(line);
    return t.refNormal / reference;
}

}  // namespace faceretri
