/*
 * Relabels triangle corners from one point to another, first transferring the kept segments at the
 * old point, since these are found through the triangle's still unchanged corners.
 */
#include "trianglemove.h"

#include "rendertriedges.h"

#include <cstddef>

namespace {

using faceretri::edgeOf;

// Assigns through the returned entry so that a segment already present but switched off becomes
// kept again.
void setConstrained(RenderTriUpdate::Constrained& constrained, int a, int b)
{
    *constrained.insert(a, b, true).first = true;
}

// The segments to keep of t at v are kept as the same edges at w; those away from v stay, as t
// keeps them as edges.
void carryConstraints(const RenderTriUpdate& t, int v, int w, RenderTriUpdate::Constrained& constrained)
{
    for (int k = 0; k < 3; ++k) {
        const auto [a, b] = edgeOf(t, k);
        if (a != v && b != v) continue;
        bool* kept = constrained.find(a, b);
        // A neighbour sharing this edge may have carried it already, leaving false here.
        if (kept == nullptr || !*kept) continue;
        *kept = false;
        setConstrained(constrained, a == v ? b : a, w);
    }
}

}  // namespace

void faceretri::moveTrianglesOnto(int v, int w, TriangleMove how, const RenderTriUpdate::Points& points,
                                  RenderTriUpdate::Constrained& constrained, RenderFaceUpdate::Incidence& incidence,
                                  std::vector<RenderTriUpdate>& tris, const vnvec::TqBoolVector& keep)
{
    // v and w must differ, because the loop appends to w's list while walking v's.
    for (int t : incidence[static_cast<std::size_t>(v)]) {
        if (how.keptOnly && !keep.test(t)) continue;
        RenderTriUpdate& tri = tris[static_cast<std::size_t>(t)];
        carryConstraints(tri, v, w, constrained);
        incidence[static_cast<std::size_t>(w)].push_back(t);
        for (int corner = 0; corner < 3; ++corner) {
            if (tri.vtx[static_cast<std::size_t>(corner)] != v) continue;
            tri.setVtx(corner, w, points);
            if (!how.everyCorner) break;
        }
    }
    // Also drops triangles skipped by keptOnly, though their corners still name v.
    incidence[static_cast<std::size_t>(v)].clear();
}
