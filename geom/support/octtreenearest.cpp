#include "octtreeflat.h"
#include "tqgeom/octtree.h"

#include <emmintrin.h>
#include <xmmintrin.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <limits>
#include <span>

namespace {

enum class Nearest { NONE, FOUND, UNSURE };

// The slots that a walk examined, the first CAPACITY of them: a slot beyond them is examined
// again, which changes nothing but the cost. An open table of twice the room, so that a probe
// finds a free entry soon.
class ExaminedSlots {
public:
    ExaminedSlots() { std::fill(std::begin(slots_), std::end(slots_), -1); }
    // Whether the slot is kept as examined; from now on it is, while there is room.
    bool testAndSet(int slot)
    {
        // Fibonacci hashing: slots at the strides of a regular mesh spread over the table.
        unsigned at = static_cast<std::uint32_t>(slot) * 0x9e3779b1u >> (32 - BITS);
        for (; slots_[at] >= 0; at = (at + 1) % SIZE)
            if (slots_[at] == slot) return true;
        if (count_ < CAPACITY) {
            slots_[at] = slot;
            ++count_;
        }
        return false;
    }

private:
    static constexpr int BITS = 7;
    static constexpr unsigned SIZE = 1u << BITS, CAPACITY = SIZE / 2;
    int slots_[SIZE];
    unsigned count_ = 0;
};

// A cell to read, and the least and the greatest param at which one of its triangles may meet the
// segment; without initializers, so that a list of them starts without writing its inline room.
struct PendingCell {
    const octtree_detail::FlatCell* cell;
    double enter, exit;
};

// The params at which a segment comes within a margin of a box, two axes at a time: x and y, then
// z in both lanes.
class BoxEntry {
public:
    BoxEntry(const OctTree::LocalSegment& s, double margin, double lowest, double highest)
        : margin_(_mm_set1_pd(margin)), lowest_(lowest), highest_(highest)
    {
        double inverse[3];
        bool along[3];
        for (int i = 0; i < 3; ++i) {
            inverse[i] = 1 / s.dir[i];
            // Parallel to the axis, or nearly so that the inverse is not finite.
            along[i] = !std::isfinite(inverse[i]);
            if (along[i]) inverse[i] = 1;
        }
        start_[0] = _mm_setr_pd(s.start[0], s.start[1]);
        start_[1] = _mm_set1_pd(s.start[2]);
        inverse_[0] = _mm_setr_pd(inverse[0], inverse[1]);
        inverse_[1] = _mm_set1_pd(inverse[2]);
        along_[0] = _mm_castsi128_pd(_mm_set_epi64x(-static_cast<long long>(along[1]), -static_cast<long long>(along[0])));
        along_[1] = _mm_castsi128_pd(_mm_set1_epi64x(-static_cast<long long>(along[2])));
        anyAlong_ = along[0] || along[1] || along[2];
    }
    struct Span {
        double enter, exit;
    };
    // The params of [lowest, highest] at which the segment comes within the margin of the box,
    // from enter to exit; both infinite when it comes there at none. An axis the segment runs
    // along limits no param; the segment comes near the box at none when its start lies beyond the
    // box there. The box lies in a record that holds 4 more bytes after it.
    Span span(const octtree_detail::TriangleBox& box) const
    {
        constexpr double inf = std::numeric_limits<double>::infinity();
        const __m128 lo4 = _mm_loadu_ps(box.lo), hi4 = _mm_loadu_ps(box.hi);
        if ((_mm_movemask_ps(_mm_cmpnle_ps(lo4, hi4)) & 7) != 0) return {inf, inf};
        const __m128d lo[2] = {_mm_cvtps_pd(lo4), _mm_cvtps_pd(_mm_shuffle_ps(lo4, lo4, _MM_SHUFFLE(2, 2, 2, 2)))};
        const __m128d hi[2] = {_mm_cvtps_pd(hi4), _mm_cvtps_pd(_mm_shuffle_ps(hi4, hi4, _MM_SHUFFLE(2, 2, 2, 2)))};
        __m128d enter = _mm_set1_pd(lowest_), exit = _mm_set1_pd(highest_);
        for (int half = 0; half < 2; ++half) {
            const __m128d below = _mm_sub_pd(_mm_sub_pd(lo[half], margin_), start_[half]);
            const __m128d above = _mm_sub_pd(_mm_add_pd(hi[half], margin_), start_[half]);
            __m128d a = _mm_mul_pd(below, inverse_[half]), b = _mm_mul_pd(above, inverse_[half]);
            if (anyAlong_) {
                const __m128d infinite = _mm_set1_pd(inf), zero = _mm_setzero_pd();
                a = blend(along_[half], blend(_mm_cmpgt_pd(below, zero), infinite, -infinite), a);
                b = blend(along_[half], blend(_mm_cmplt_pd(above, zero), -infinite, infinite), b);
            }
            enter = _mm_max_pd(enter, _mm_min_pd(a, b));
            exit = _mm_min_pd(exit, _mm_max_pd(a, b));
        }
        enter = _mm_max_sd(enter, _mm_unpackhi_pd(enter, enter));
        exit = _mm_min_sd(exit, _mm_unpackhi_pd(exit, exit));
        return _mm_comile_sd(enter, exit) ? Span{_mm_cvtsd_f64(enter), _mm_cvtsd_f64(exit)} : Span{inf, inf};
    }
    // The least param of the span.
    double operator()(const octtree_detail::TriangleBox& box) const { return span(box).enter; }

private:
    static __m128d blend(__m128d mask, __m128d a, __m128d b) { return _mm_or_pd(_mm_and_pd(mask, a), _mm_andnot_pd(mask, b)); }

    __m128d margin_;
    double lowest_, highest_;
    __m128d start_[2], inverse_[2], along_[2];
    bool anyAlong_ = false;
};

// The crossing of the smallest param among those the walk of the flat copy reports. The cells the
// walk enters are read nearest first, the leaves' triangles tested, and none whose triangles all
// lie beyond the nearest crossing found: every crossing lies within the segment's margin of its
// triangle's box, so at a param no less than where the segment enters the box of a cell's
// triangles, which no cell's children enter before it. UNSURE for a segment that is not finite
// and for two crossings at the smallest param, whose order is that of the whole walk.
Nearest nearestOnFlat(const OctTree& tree, const octtree_detail::FlatCells& flat, const OctTree::LocalSegment& s,
                      OctTree::SegmentTriangleInter& nearest)
{
    const octtree_detail::SegmentBox box(s);
    if (!box.finite()) return Nearest::UNSURE;
    // The params of contact, with room to spare for rounding.
    const double highest = 1 + tree.tol + 1e-6;
    const BoxEntry enterOf(s, box.margin(), -tree.tol - 1e-6, highest);
    double best = std::numeric_limits<double>::infinity();
    bool found = false, tie = false;
    // The slots of the crossings not beyond the nearest when found: a triangle examined again
    // meets the segment as before, which counts once.
    vnvec::SmallSet<int, 8> reported;
    const auto hit = [&](const OctTree::SegmentTriangleInter& h) {
        if (h.param > best || std::find(reported.begin(), reported.end(), h.tri) != reported.end()) return;
        reported.push_back(h.tri);
        if (h.param < best) {
            best = h.param;
            nearest = h;
            found = true;
            tie = false;
        } else {
            // Equal, or not a number, which the whole walk's order places.
            tie = true;
        }
    };
    // Each triangle once as far as examined keeps it, and only those it may meet before the
    // nearest crossing found (one that lies beyond it lies beyond every nearer one found later)
    // and at all: the segment passes near the boxes of far fewer triangles than its box meets.
    ExaminedSlots examined;
    const auto keep = [&](const octtree_detail::LeafEntry& entry) {
        return !examined.testAndSet(entry.slot) && !(enterOf(entry.box) > std::min(best, highest));
    };
    // The cells entered and not yet read, by falling enter.
    vnvec::SmallSet<PendingCell, 64> pending;
    const auto enter = [&](const octtree_detail::FlatCell& cell) {
        const BoxEntry::Span at = enterOf.span(cell.contents);
        if (!(at.enter <= highest) || at.enter > best) return;
        if (cell.children == 0)
            octtree_detail::fetchEntries(flat, cell);
        else
            octtree_detail::fetchChildren(flat, cell);
        const PendingCell entered{&cell, at.enter, at.exit};
        pending.push_back(entered);
        int k = pending.size() - 1;
        for (; k > 0 && pending[k - 1].enter < at.enter; --k) pending[k] = pending[k - 1];
        pending[k] = entered;
    };
    enter(flat.cells[0]);
    while (!pending.empty() && !(pending.back().enter > best)) {
        const PendingCell next = pending.back();
        pending.pop_back();
        // The triangles below the cell lie in its box, which the segment is near only in the span:
        // what lies apart from that part of it meets the segment nowhere.
        const octtree_detail::BoxReach part = box.partReach(next.enter, next.exit);
        const std::span<const octtree_detail::FlatCell> children = flat.childrenOf(*next.cell);
        if (children.empty()) {
            octtree_detail::crossLeaf(tree, flat, *next.cell, part, s, hit, keep);
            continue;
        }
        for (unsigned each = octtree_detail::reachedChildrenAlong(flat, part, s, children); each != 0; each &= each - 1)
            enter(children[std::countr_zero(each)]);
    }
    return tie ? Nearest::UNSURE : found ? Nearest::FOUND : Nearest::NONE;
}

}  // namespace

bool OctTree::nearestCrossing(const LocalSegment& s, const octtree_detail::FlatCells* copy,
                              SegmentTriangleInter& nearest) const
{
    // Prepared as by every query, though the walk of the copy marks none.
    MarkSet& marks = prepareMarks(triangles.size());
    if (copy != nullptr && copy->regular) {
        const Nearest found = nearestOnFlat(*this, *copy, s, nearest);
        if (found != Nearest::UNSURE) return found == Nearest::FOUND;
    }
    CrossingHits records;
    root.checkIntersection(*this, s, records, marks);
    if (records.empty()) return false;
    nearest = *std::min_element(records.begin(), records.end(),
                                [](const SegmentTriangleInter& a, const SegmentTriangleInter& b) { return a.param < b.param; });
    return true;
}
