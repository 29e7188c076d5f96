#pragma once

#include "tqgeom/octtree.h"

#include <emmintrin.h>
#include <xmmintrin.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <span>
#include <utility>

// The shared skeleton of the octree's queries.
namespace octtree_detail {

// The mask of the eight siblings k whose sum terms[0][k & 1] + terms[1][(k >> 1) & 1] + terms[2][k >> 2],
// taken in that order, is below limit (or equal to it as well when orEqual); terms[i] holds an
// axis's two lanes.
inline unsigned siblingsBelow(const __m128d (&terms)[3], double limit, bool orEqual)
{
    const __m128d bound = _mm_set1_pd(limit);
    __m128i in[4];
    for (int j = 0; j < 4; ++j) {
        const __m128d y = (j & 1) != 0 ? _mm_unpackhi_pd(terms[1], terms[1]) : _mm_unpacklo_pd(terms[1], terms[1]);
        const __m128d z = (j & 2) != 0 ? _mm_unpackhi_pd(terms[2], terms[2]) : _mm_unpacklo_pd(terms[2], terms[2]);
        const __m128d sum = _mm_add_pd(_mm_add_pd(terms[0], y), z);
        in[j] = _mm_castpd_si128(orEqual ? _mm_cmple_pd(sum, bound) : _mm_cmplt_pd(sum, bound));
    }
    // Each sibling's all-ones or zero lane packed to one 32-bit lane, siblings 0 to 3 and 4 to 7.
    const unsigned low = static_cast<unsigned>(_mm_movemask_ps(_mm_castsi128_ps(_mm_packs_epi32(in[0], in[1]))));
    const unsigned high = static_cast<unsigned>(_mm_movemask_ps(_mm_castsi128_ps(_mm_packs_epi32(in[2], in[3]))));
    return low | high << 4;
}

// How far the cubes of the cells are taken to reach beyond their faces: more than the rounding of
// the local points, and little enough that a point in a widened cube of half size h lies within
// sqrt(3 h^2 + tol) of its centre, in the cell's sphere.
constexpr double CUBE_SLACK = 1e-9;

// Squared distance from p to the cube of cell, widened by the slack.
inline double cubeDistance2(const OctTree::SubOct& cell, const vnvec::DVec3& p)
{
    const double h = cell.halfSize + CUBE_SLACK;
    double d2 = 0;
    for (int axis = 0; axis < 3; ++axis) {
        const double d = std::abs(p[axis] - cell.center[axis]) - h;
        if (d > 0) d2 += d * d;
    }
    return d2;
}

// Whether child may hold an item within rho of the local point p. When every local point lies in
// the root cube, an item within rho has a point within rho in the cube of a leaf, whose sphere
// holds that item, and in the cubes of the leaf's ancestors: the cube within rho suffices.
// Otherwise the sphere (of squared radius r2) within rho: |centre - p| < sqrt(r2) + rho.
inline bool mayHold(const OctTree& tree, const OctTree::SubOct& child, const vnvec::DVec3& p, double rho)
{
    if (tree.pointsInCube) return cubeDistance2(child, p) < rho * rho;
    const double reach = std::sqrt(child.r2) + rho;
    return (child.center - p).norm2() < reach * reach;
}

// The terms of the squared distance to p0 + s e0 + t e1 (s, t >= 0, s + t <= 1) that the point
// measured from does not change.
struct EdgeTerms {
    vnvec::DVec3 e0, e1;
    double a, b, c, det, denom;

    EdgeTerms(const vnvec::DVec3& edge0, const vnvec::DVec3& edge1)
        : e0(edge0), e1(edge1), a(dot(e0, e0)), b(dot(e0, e1)), c(dot(e1, e1)), det(a * c - b * b), denom(a - 2 * b + c)
    {
    }
};

// The box of a triangle's local corners, no farther from a point than the triangle, and the terms
// of the triangle's exact distance.
struct CornerBox {
    // Per axis, in both lanes: the lower and the upper bound and the first corner's coordinate;
    // the other two corners' coordinates, the second's in the low lane.
    __m128d lo[3], hi[3], first[3], others[3];
    double diag2;
    // The corners are finite and span a triangle of no small angle, whose exact distance is a
    // true distance up to rounding: the box and the corners decide nothing otherwise.
    bool decides;
    // The corners, which live as long as the box.
    const vnvec::DVec3* corners[3];
    EdgeTerms edges;

    CornerBox(const OctTree& tree, const OctTree::Triangle& t)
        : CornerBox(tree.localPoints[t.nodes[0]], tree.localPoints[t.nodes[1]], tree.localPoints[t.nodes[2]])
    {
    }
    CornerBox(const vnvec::DVec3& p0, const vnvec::DVec3& p1, const vnvec::DVec3& p2)
        : corners{&p0, &p1, &p2}, edges(p1 - p0, p2 - p0)
    {
        // x and y two lanes at a time, z in one; of equal coordinates the bounds keep the first
        // corner's, as std::min and std::max of the three do.
        const __m128d xy[3] = {_mm_set_pd(p0[1], p0[0]), _mm_set_pd(p1[1], p1[0]), _mm_set_pd(p2[1], p2[0])};
        const __m128d z[3] = {_mm_set_sd(p0[2]), _mm_set_sd(p1[2]), _mm_set_sd(p2[2])};
        const __m128d loXY = _mm_min_pd(xy[2], _mm_min_pd(xy[1], xy[0])), hiXY = _mm_max_pd(xy[2], _mm_max_pd(xy[1], xy[0]));
        const __m128d loZ = _mm_min_sd(z[2], _mm_min_sd(z[1], z[0])), hiZ = _mm_max_sd(z[2], _mm_max_sd(z[1], z[0]));
        lo[0] = _mm_unpacklo_pd(loXY, loXY);
        lo[1] = _mm_unpackhi_pd(loXY, loXY);
        lo[2] = _mm_unpacklo_pd(loZ, loZ);
        hi[0] = _mm_unpacklo_pd(hiXY, hiXY);
        hi[1] = _mm_unpackhi_pd(hiXY, hiXY);
        hi[2] = _mm_unpacklo_pd(hiZ, hiZ);
        first[0] = _mm_unpacklo_pd(xy[0], xy[0]);
        first[1] = _mm_unpackhi_pd(xy[0], xy[0]);
        first[2] = _mm_unpacklo_pd(z[0], z[0]);
        others[0] = _mm_unpacklo_pd(xy[1], xy[2]);
        others[1] = _mm_unpackhi_pd(xy[1], xy[2]);
        others[2] = _mm_unpacklo_pd(z[1], z[2]);
        const __m128d spanXY = _mm_sub_pd(hiXY, loXY), spanZ = _mm_sub_sd(hiZ, loZ);
        const __m128d squareXY = _mm_mul_pd(spanXY, spanXY);
        diag2 = _mm_cvtsd_f64(squareXY) + _mm_cvtsd_f64(_mm_unpackhi_pd(squareXY, squareXY)) +
                _mm_cvtsd_f64(_mm_mul_sd(spanZ, spanZ));
        // x - x is zero exactly when x is finite; z's upper lanes are zero.
        const auto zeroWhenFinite = [](const __m128d(&v)[3]) {
            return _mm_add_pd(_mm_add_pd(_mm_sub_pd(v[0], v[0]), _mm_sub_pd(v[1], v[1])), _mm_sub_pd(v[2], v[2]));
        };
        const __m128d zero = _mm_setzero_pd();
        const bool finite = _mm_movemask_pd(_mm_cmpeq_pd(zeroWhenFinite(xy), zero)) == 3 &&
                            _mm_movemask_pd(_mm_cmpeq_pd(zeroWhenFinite(z), zero)) == 3;
        decides = finite && edges.det > 1e-3 * edges.a * edges.c;
    }
    // The squared distance of c from the box along axis i.
    double gap2(int i, double c) const
    {
        const double low = _mm_cvtsd_f64(lo[i]), high = _mm_cvtsd_f64(hi[i]);
        const double gap = c < low ? low - c : c > high ? c - high : 0;
        return gap * gap;
    }
    // Beyond this squared distance from a centre the box lies beyond r2 by more than the rounding
    // of an exact triangle distance: the triangle then lies beyond it too.
    double reachLimit(double r2) const { return (r2 + 1e-9 * (1 + r2 + diag2)) * (1 + 2e-9); }
};

// Depth first from cell: an inner cell descends into the children, 0 to 7, that reach(child)
// admits; each leaf reached is handed to fetch, then in that order to leaf. children(c) gives the
// cells under c, none for a leaf; near(below) a mask of the cells of children(c) that reach may
// admit, a cheap test taken for all of them first. The cells are expanded a level at a time, each
// in place by the children it enters, which keeps the order and lets the reads of a level overlap.
template <class Cell, class Children, class Near, class Reach, class Fetch, class Leaf>
void walkCells(const Cell& cell, const Children& children, const Near& near, const Reach& reach, const Fetch& fetch,
               const Leaf& leaf)
{
    using Cells = vnvec::SmallSet<const Cell*, 64>;
    Cells first, second;
    Cells* cells = &first;
    Cells* next = &second;
    cells->push_back(&cell);
    for (bool inner = !children(cell).empty(); inner;) {
        inner = false;
        next->clear();
        for (const Cell* c : *cells) {
            const auto below = children(*c);
            if (below.empty()) {
                next->push_back(c);
                continue;
            }
            for (unsigned candidates = near(below); candidates != 0; candidates &= candidates - 1) {
                const Cell& child = below[std::countr_zero(candidates)];
                if (!reach(child)) continue;
                next->push_back(&child);
                inner = inner || !children(child).empty();
            }
        }
        std::swap(cells, next);
    }
    for (const Cell* c : *cells) fetch(*c);
    for (const Cell* c : *cells) leaf(*c);
}

template <class Reach, class Fetch, class Leaf>
void walk(const OctTree::SubOct& cell, const Reach& reach, const Fetch& fetch, const Leaf& leaf)
{
    walkCells(
        cell, [](const OctTree::SubOct& c) { return std::span<const OctTree::SubOct>(c.children); },
        [](std::span<const OctTree::SubOct> below) { return (1u << below.size()) - 1; }, reach, fetch, leaf);
}

// As walk, fetching the leaves' triangle lists.
template <class Reach, class Leaf>
void walk(const OctTree::SubOct& cell, const Reach& reach, const Leaf& leaf)
{
    walk(cell, reach, [](const OctTree::SubOct& c) { __builtin_prefetch(c.tris.data()); }, leaf);
}

// Hands each item of list not yet marked to visit, in list order, and marks it.
template <class List, class Visit>
void scan(const List& list, OctTree::MarkSet& marks, const Visit& visit)
{
    for (int item : list)
        if (!marks.testAndSet(item)) visit(item);
}

}  // namespace octtree_detail
