#pragma once

#include "octtreewalk.h"
#include "tqgeom/octtree.h"
#include "tqutil/largetable.h"

#include <emmintrin.h>
#include <xmmintrin.h>

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <vector>

namespace octtree_detail {

// The spheres of eight siblings as a split places them: the centres at the first or the second
// coordinate of axes[i] on each axis i (the second for the children with bit i of their number
// set), one squared radius.
struct FlatSiblings {
    double axes[3][2];
    double r2 = 0;

    vnvec::DVec3 center(std::size_t k) const { return {axes[0][k & 1], axes[1][(k >> 1) & 1], axes[2][k >> 2]}; }
};

// The mask of the siblings of candidates whose spheres the segment meets: sphereSegmentIntersect
// of each, with the same roundings, two siblings (of one y and z) at a time.
inline unsigned metSiblings(const FlatSiblings& siblings, const OctTree::LocalSegment& s, unsigned candidates)
{
    const auto blend = [](__m128d mask, __m128d a, __m128d b) {
        return _mm_or_pd(_mm_and_pd(mask, a), _mm_andnot_pd(mask, b));
    };
    const __m128d zero = _mm_setzero_pd(), one = _mm_set1_pd(1.0);
    const __m128d cx = _mm_loadu_pd(siblings.axes[0]), len2 = _mm_set1_pd(s.len2), r2 = _mm_set1_pd(siblings.r2);
    const __m128d dotX = _mm_add_pd(zero, _mm_mul_pd(_mm_sub_pd(_mm_set1_pd(s.start[0]), cx), _mm_set1_pd(s.dir[0])));
    unsigned met = 0;
    for (int pair = 0; pair < 4; ++pair) {
        if ((candidates >> (2 * pair) & 3u) == 0) continue;
        const double cy = siblings.axes[1][pair & 1], cz = siblings.axes[2][pair >> 1];
        const __m128d centre[3] = {cx, _mm_set1_pd(cy), _mm_set1_pd(cz)};
        const double wy = s.start[1] - cy, wz = s.start[2] - cz;
        const __m128d dotW = _mm_add_pd(_mm_add_pd(dotX, _mm_set1_pd(wy * s.dir[1])), _mm_set1_pd(wz * s.dir[2]));
        const __m128d u = _mm_div_pd(_mm_xor_pd(dotW, _mm_set1_pd(-0.0)), len2);
        const __m128d within = _mm_and_pd(_mm_cmpge_pd(u, zero), _mm_cmple_pd(u, one));
        const __m128d before = _mm_cmplt_pd(u, zero);
        // Mostly both closest points lie inside the segment.
        const bool along2 = _mm_movemask_pd(within) == 3;
        __m128d dist2 = zero;
        for (int i = 0; i < 3; ++i) {
            const __m128d start = _mm_set1_pd(s.start[i]);
            const __m128d along = _mm_add_pd(start, _mm_mul_pd(u, _mm_set1_pd(s.dir[i])));
            const __m128d closest = along2 ? along : blend(within, along, blend(before, start, _mm_set1_pd(s.end[i])));
            const __m128d gap = _mm_sub_pd(closest, centre[i]);
            dist2 = _mm_add_pd(dist2, _mm_mul_pd(gap, gap));
        }
        met |= static_cast<unsigned>(_mm_movemask_pd(_mm_cmplt_pd(dist2, r2))) << (2 * pair);
    }
    return met & candidates;
}

// A stored triangle's local corners and unit normal.
struct FlatTriangle {
    vnvec::DVec3 corners[3];
    vnvec::DVec3 normal;

    FlatTriangle() = default;
    // The triangle of the tree's slot.
    FlatTriangle(const OctTree& tree, int slot);
};

// The box of a stored triangle's corners, rounded outward; unbounded unless the corners are finite
// and of moderate size, span a triangle of no small angle and the normal is theirs, so that a
// segment meets the triangle only where its box comes within a crossing's tolerances.
struct TriangleBox {
    float lo[3], hi[3];
};

// A slot of a leaf's list beside its triangle's box, so that a walk reads a leaf's boxes in one run.
struct LeafEntry {
    TriangleBox box;
    int slot = 0;
};
static_assert(offsetof(LeafEntry, slot) == sizeof(TriangleBox) && offsetof(TriangleBox, hi) == 3 * sizeof(float));

// One cell of the flat copy: the box of the triangles' boxes in its subtree (lo above hi when it
// holds none), its eight children from index children on (none when 0, the root's index) and its
// triangles at [first, last) of the entries.
struct FlatCell {
    TriangleBox contents;
    int children = 0;
    int first = 0, last = 0;
};
static_assert(offsetof(FlatCell, children) == sizeof(TriangleBox));

// A box of float bounds in the first three lanes, unbounded in the fourth, and the boxes that lie
// apart from it.
struct BoxReach {
    __m128 lo, hi;

    // The box, in a record that holds 4 more bytes after it, lies apart: a low corner above hi or
    // a high corner below lo on some axis. The four lanes from box.lo hold box.hi[0] last and those
    // from box.hi the next 4 bytes, which the unbounded fourth lanes rule out.
    bool misses(const TriangleBox& box) const
    {
        const __m128 above = _mm_cmpgt_ps(_mm_loadu_ps(box.lo), hi);
        const __m128 below = _mm_cmplt_ps(_mm_loadu_ps(box.hi), lo);
        return _mm_movemask_ps(_mm_or_ps(above, below)) != 0;
    }
};

// The box of a segment's local ends, which rules cells and triangles out before the exact tests.
class SegmentBox {
public:
    explicit SegmentBox(const OctTree::LocalSegment& s);
    // A mask of the eight siblings that the segment may come within: the others lie beyond it by
    // more than the rounding of sphereSegmentIntersect.
    unsigned nearChildren(const FlatSiblings& siblings) const
    {
        const __m128d zero = _mm_setzero_pd();
        __m128d gaps[3];
        for (int i = 0; i < 3; ++i) {
            const __m128d c = _mm_loadu_pd(siblings.axes[i]);
            const __m128d gap = _mm_add_pd(_mm_max_pd(_mm_sub_pd(_mm_set1_pd(lo_[i]), c), zero),
                                           _mm_max_pd(_mm_sub_pd(c, _mm_set1_pd(hi_[i])), zero));
            gaps[i] = _mm_mul_pd(gap, gap);
        }
        return finite_ ? siblingsBelow(gaps, siblings.r2 * (1 + 1e-9) + 1e-12, true) : 0xff;
    }
    // A mask of the eight siblings whose spheres hold the segment's start by more than the rounding
    // of sphereSegmentIntersect, which then finds them met.
    unsigned holdingStart(const FlatSiblings& siblings) const
    {
        __m128d squares[3];
        for (int i = 0; i < 3; ++i) {
            const __m128d gap = _mm_sub_pd(_mm_set1_pd(start_[i]), _mm_loadu_pd(siblings.axes[i]));
            squares[i] = _mm_mul_pd(gap, gap);
        }
        return siblingsBelow(squares, siblings.r2 - startMargin_, false);
    }
    // The box, in a record that holds 4 more bytes after it, lies apart from the segment's by more
    // than a contact's tolerances.
    bool misses(const TriangleBox& box) const { return reach_.misses(box); }
    // The reach of the part of the segment, if finite, from param from to param to: the box of its
    // ends widened by the margin.
    BoxReach partReach(double from, double to) const;
    bool finite() const { return finite_; }
    // How far beyond a triangle's box a contact of the segment with the triangle can lie, with
    // room to spare for the rounding of any parameter along the segment.
    double margin() const { return margin_; }

private:
    double lo_[3], hi_[3];
    double start_[3];
    // Far more than the rounding of a squared distance to the segment; infinite for a segment not finite.
    double startMargin_ = 0;
    double margin_ = 0;
    // The box widened by the margin and rounded outward; unbounded for a segment not finite.
    BoxReach reach_;
    // The segment's start and direction, x and y in one pair and z in the other.
    __m128d startPairs_[2], dirPairs_[2];
    bool finite_ = true;
};

inline BoxReach SegmentBox::partReach(double from, double to) const
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    const __m128d margin = _mm_set1_pd(margin_);
    __m128 lo[2], hi[2];
    for (int half = 0; half < 2; ++half) {
        const __m128d a = _mm_add_pd(startPairs_[half], _mm_mul_pd(_mm_set1_pd(from), dirPairs_[half]));
        const __m128d b = _mm_add_pd(startPairs_[half], _mm_mul_pd(_mm_set1_pd(to), dirPairs_[half]));
        __m128d low = _mm_sub_pd(_mm_min_pd(a, b), margin), high = _mm_add_pd(_mm_max_pd(a, b), margin);
        // The fourth lanes unbounded.
        if (half == 1) {
            low = _mm_unpacklo_pd(low, _mm_set1_pd(-inf));
            high = _mm_unpacklo_pd(high, _mm_set1_pd(inf));
        }
        lo[half] = _mm_cvtpd_ps(low);
        hi[half] = _mm_cvtpd_ps(high);
    }
    return {_mm_movelh_ps(lo[0], lo[1]), _mm_movelh_ps(hi[0], hi[1])};
}

// The cells of a tree in breadth-first order, the siblings side by side with their spheres apart,
// the leaves' lists and their triangles' boxes in one run each and the triangles' corners by slot:
// what the crossing walks read, in one block each instead of scattered. regular: the children of
// every cell lie as splits place them, which the spheres of the siblings then give; the walks read
// the copy of a regular tree only.
struct FlatCells {
    // Read at random, in huge pages where the kernel grants them.
    template <class T>
    using Table = std::vector<T, largetable::Allocator<T>>;

    explicit FlatCells(const OctTree& tree);

    std::span<const FlatCell> childrenOf(const FlatCell& cell) const
    {
        return cell.children == 0 ? std::span<const FlatCell>() : std::span<const FlatCell>(&cells[cell.children], 8);
    }
    // The spheres of the cell's siblings and itself, for any cell but the root.
    const FlatSiblings& siblingsOf(const FlatCell& cell) const { return siblings[(indexOf(cell) - 1) / 8]; }
    // The cell's sphere centre, for any cell but the root.
    vnvec::DVec3 centerOf(const FlatCell& cell) const { return siblingsOf(cell).center((indexOf(cell) - 1) % 8); }
    std::span<const LeafEntry> entriesOf(const FlatCell& cell) const
    {
        return {entries.data() + cell.first, static_cast<std::size_t>(cell.last - cell.first)};
    }

    std::uint64_t changes;
    bool regular = true;
    Table<FlatCell> cells;
    // The spheres of cells 1 + 8 g to 8 + 8 g at g.
    Table<FlatSiblings> siblings;
    Table<LeafEntry> entries;
    Table<FlatTriangle> triangles;
    // Whether the triangle of a slot was added as inside, apart so that a triangle's record
    // fills two cache lines.
    std::vector<bool> inside;

private:
    // The cells' contents from the leaves' entries.
    void boxCells();

    std::size_t indexOf(const FlatCell& cell) const { return static_cast<std::size_t>(&cell - cells.data()); }
};

// The mask of the siblings of candidates whose spheres the segment meets, as
// sphereSegmentIntersect decides for each.
inline unsigned metChildren(const FlatSiblings& siblings, const SegmentBox& box, const OctTree::LocalSegment& s,
                            unsigned candidates = 0xff)
{
    const unsigned near = box.nearChildren(siblings) & candidates, holding = near & box.holdingStart(siblings);
    return holding | metSiblings(siblings, s, near & ~holding);
}

// Fetches ahead every cache line of the leaf's entries.
inline void fetchEntries(const FlatCells& flat, const FlatCell& leaf)
{
    const std::span<const LeafEntry> entries = flat.entriesOf(leaf);
    const char* const first = reinterpret_cast<const char*>(entries.data());
    const std::size_t bytes = entries.size_bytes();
    for (std::size_t offset = 0; offset < bytes; offset += 64) __builtin_prefetch(first + offset);
    if (bytes != 0) __builtin_prefetch(first + bytes - 1);
}

// The mask of the children whose triangles the segment of the box (a SegmentBox or BoxReach) may meet.
template <class Box>
unsigned holdingNear(const Box& box, std::span<const FlatCell> children)
{
    unsigned holding = 0;
    for (std::size_t k = 0; k < 8; ++k) holding |= static_cast<unsigned>(!box.misses(children[k].contents)) << k;
    return holding;
}

// The mask of the children that the walk of the segment of the box s enters: those whose spheres
// the segment meets and whose triangles it may meet.
inline unsigned reachedChildren(const FlatCells& flat, const SegmentBox& box, const OctTree::LocalSegment& s,
                                std::span<const FlatCell> children)
{
    const unsigned holding = holdingNear(box, children);
    return holding == 0 ? 0 : metChildren(flat.siblingsOf(children[0]), box, s, holding);
}

// As reachedChildren, with one sphereSegmentIntersect for each child that holdingNear admits: for a
// segment long beside the cells, few children remain, and the masks of metChildren cost more than
// they save. box: the reach of the part of s that may meet the children's triangles.
inline unsigned reachedChildrenAlong(const FlatCells& flat, const BoxReach& box, const OctTree::LocalSegment& s,
                                     std::span<const FlatCell> children)
{
    const unsigned holding = holdingNear(box, children);
    if (holding == 0) return 0;
    const FlatSiblings& siblings = flat.siblingsOf(children[0]);
    unsigned met = 0;
    for (unsigned each = holding; each != 0; each &= each - 1) {
        const int k = std::countr_zero(each);
        met |= static_cast<unsigned>(OctTree::sphereSegmentIntersect(siblings.center(k), siblings.r2, s)) << k;
    }
    return met;
}

// Fetches ahead what a walk reads of an inner cell: its children and their spheres.
inline void fetchChildren(const FlatCells& flat, const FlatCell& cell)
{
    const auto below = static_cast<std::size_t>(cell.children);
    const char* const cells = reinterpret_cast<const char*>(&flat.cells[below]);
    for (std::size_t offset = 0; offset < 8 * sizeof(FlatCell); offset += 64) __builtin_prefetch(cells + offset);
    __builtin_prefetch(&flat.siblings[(below - 1) / 8]);
}

// The walk of the segment of the box s from the root of the flat copy, as walkCells runs it: into
// the children that reachedChildren admits. Those reached are fetched ahead: their children and
// the spheres that the next level reads.
template <class Fetch, class Leaf>
void walkFlat(const FlatCells& flat, const SegmentBox& box, const OctTree::LocalSegment& s, const Fetch& fetch,
              const Leaf& leaf)
{
    const auto reached = [&](std::span<const FlatCell> children) {
        const unsigned met = reachedChildren(flat, box, s, children);
        for (unsigned each = met; each != 0; each &= each - 1)
            if (const FlatCell& child = children[std::countr_zero(each)]; child.children != 0) fetchChildren(flat, child);
        return met;
    };
    walkCells(
        flat.cells[0], [&](const FlatCell& c) { return flat.childrenOf(c); }, reached,
        [](const FlatCell&) { return true; }, fetch, leaf);
}

// Tests the leaf's triangles, in list order, against the segment s, leaving out those whose boxes
// box misses (the SegmentBox of s, or the BoxReach of the part that may meet them) and those that
// keep refuses; hands each contact to hit as a SegmentTriangleInter. keep may refuse only
// triangles whose contacts do not matter.
template <class Box, class Hit, class Keep>
void crossLeaf(const OctTree& tree, const FlatCells& flat, const FlatCell& leaf, const Box& box,
               const OctTree::LocalSegment& s, const Hit& hit, const Keep& keep)
{
    // Boxed without a branch, in batches.
    constexpr int BATCH = 32;
    int fresh[BATCH];
    const std::span<const LeafEntry> entries = flat.entriesOf(leaf);
    for (std::size_t from = 0; from < entries.size(); from += BATCH) {
        const std::size_t to = std::min(entries.size(), from + BATCH);
        int n = 0;
        for (std::size_t k = from; k < to; ++k) {
            const LeafEntry& entry = entries[k];
            fresh[n] = entry.slot;
            n += static_cast<int>(!box.misses(entry.box) && keep(entry));
        }
        for (int k = 0; k < n; ++k) {
            const char* const first = reinterpret_cast<const char*>(&flat.triangles[fresh[k]]);
            __builtin_prefetch(first);
            __builtin_prefetch(first + sizeof(FlatTriangle) - 1);
        }
        for (int k = 0; k < n; ++k) {
            const FlatTriangle& t = flat.triangles[fresh[k]];
            double param = 0;
            if (const int type = tree.segmentTriangleIntersection(t.corners, t.normal, s, param))
                hit(OctTree::SegmentTriangleInter{fresh[k], type, param});
        }
    }
}

}  // namespace octtree_detail
