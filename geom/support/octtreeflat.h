#pragma once

#include "octtree.h"

#include <emmintrin.h>

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

namespace octtree_detail {

// One cell of the flat copy: its sphere, its eight children from index children on (none when 0,
// the root's index), and its triangles at [first, last) of the entries.
struct FlatCell {
    vnvec::DVec3 center;
    double r2 = 0;
    int children = 0;
    int first = 0, last = 0;
};

// A stored triangle's local corners and unit normal.
struct FlatTriangle {
    vnvec::DVec3 corners[3];
    vnvec::DVec3 normal;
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

// max(x, 0) without a branch.
inline double positivePart(double x) { return _mm_cvtsd_f64(_mm_max_sd(_mm_set_sd(x), _mm_setzero_pd())); }

// The box of a segment's local ends, which rules cells and triangles out before the exact tests.
class SegmentBox {
public:
    explicit SegmentBox(const OctTree::LocalSegment& s);
    // A mask of the eight children (centres at the first's and the last's coordinates on each
    // axis, one squared radius) that the segment may come within: the others lie beyond it by more
    // than the rounding of sphereSegmentIntersect.
    unsigned nearChildren(std::span<const FlatCell, 8> children) const
    {
        const vnvec::DVec3& c0 = children[0].center;
        const vnvec::DVec3& c7 = children[7].center;
        double gaps[3][2];
        for (int i = 0; i < 3; ++i) {
            gaps[i][0] = gap2(i, c0[i]);
            gaps[i][1] = gap2(i, c7[i]);
        }
        const double limit = children[0].r2 * (1 + 1e-9) + 1e-12;
        unsigned near = 0;
        for (int k = 0; k < 8; ++k)
            near |= static_cast<unsigned>(gaps[0][k & 1] + gaps[1][(k >> 1) & 1] + gaps[2][k >> 2] <= limit) << k;
        return finite_ ? near : 0xff;
    }
    // The corners' box lies apart from the segment's by more than a contact's tolerances.
    bool misses(const TriangleBox& t) const
    {
        bool apart = false;
        for (int i = 0; i < 3; ++i) apart |= (t.lo[i] > reachHi_[i]) | (t.hi[i] < reachLo_[i]);
        return apart;
    }

private:
    double gap2(int i, double c) const
    {
        const double gap = positivePart(lo_[i] - c) + positivePart(c - hi_[i]);
        return gap * gap;
    }

    double lo_[3], hi_[3];
    // The box widened by the tolerances and rounded outward; unbounded for a segment not finite.
    float reachLo_[3], reachHi_[3];
    bool finite_ = true;
};

// The cells of a tree in breadth-first order, the siblings side by side, with the leaves' lists
// and their triangles' boxes in one run each and the triangles' corners by slot: what the crossing
// walks read, in one block each instead of scattered. regular: the children of every cell lie at
// their first's and last's coordinates on each axis and share one squared radius, as splits place
// them.
struct FlatCells {
    explicit FlatCells(const OctTree& tree);

    std::span<const FlatCell> childrenOf(const FlatCell& cell) const
    {
        return cell.children == 0 ? std::span<const FlatCell>() : std::span<const FlatCell>(&cells[cell.children], 8);
    }
    std::span<const LeafEntry> entriesOf(const FlatCell& cell) const
    {
        return {entries.data() + cell.first, static_cast<std::size_t>(cell.last - cell.first)};
    }

    std::uint64_t changes;
    bool regular = true;
    std::vector<FlatCell> cells;
    std::vector<LeafEntry> entries;
    std::vector<FlatTriangle> triangles;
};

}  // namespace octtree_detail
