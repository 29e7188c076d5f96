#include "octtree.h"
#include "octtreeflat.h"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <span>

namespace {

enum class Nearest { NONE, FOUND, UNSURE };

// A leaf to read, and the least param at which one of its triangles may meet the segment.
struct PendingLeaf {
    int cell = 0;
    double enter = 0;
};

// The params at which a segment comes within a margin of a box.
class BoxEntry {
public:
    BoxEntry(const OctTree::LocalSegment& s, double margin, double lowest, double highest)
        : s_(s), margin_(margin), lowest_(lowest), highest_(highest)
    {
        for (int i = 0; i < 3; ++i) inverse_[i] = 1 / s.dir[i];
    }
    // The least param of [lowest, highest] at which the segment comes within the margin of the
    // box, or infinity when it comes there at none.
    double operator()(const octtree_detail::TriangleBox& box) const
    {
        constexpr double inf = std::numeric_limits<double>::infinity();
        double enter = lowest_, exit = highest_;
        for (int i = 0; i < 3; ++i) {
            if (!(box.lo[i] <= box.hi[i])) return inf;
            const double lo = box.lo[i] - margin_, hi = box.hi[i] + margin_;
            if (s_.dir[i] == 0) {
                if (s_.start[i] < lo || s_.start[i] > hi) return inf;
                continue;
            }
            const double a = (lo - s_.start[i]) * inverse_[i], b = (hi - s_.start[i]) * inverse_[i];
            enter = std::max(enter, std::min(a, b));
            exit = std::min(exit, std::max(a, b));
        }
        return enter <= exit ? enter : inf;
    }

private:
    const OctTree::LocalSegment& s_;
    double margin_, lowest_, highest_;
    double inverse_[3];
};

// The crossing of the smallest param among those the walk of the flat copy reports. Of the leaves
// it reaches, those whose triangles the segment may meet within its params are read nearest first,
// and none whose triangles all lie beyond the nearest crossing found: every crossing lies within
// the segment's margin of its triangle's box, so at a param no less than where the segment enters
// the box of a cell's triangles. UNSURE for a segment that is not finite and for two crossings at
// the smallest param, whose order is that of the whole walk.
Nearest nearestOnFlat(const OctTree& tree, const octtree_detail::FlatCells& flat, const OctTree::LocalSegment& s,
                      OctTree::MarkSet& marks, OctTree::SegmentTriangleInter& nearest)
{
    const octtree_detail::SegmentBox box(s);
    if (!box.finite()) return Nearest::UNSURE;
    // The params of contact, with room to spare for rounding.
    const double highest = 1 + tree.tol + 1e-6;
    const BoxEntry enterOf(s, box.margin(), -tree.tol - 1e-6, highest);
    // The leaves by falling enter.
    vnvec::SmallSet<PendingLeaf, 64> leaves;
    const auto fetch = [&](const octtree_detail::FlatCell& leaf) {
        const double enter = enterOf(leaf.contents);
        if (!(enter <= highest)) return;
        octtree_detail::fetchEntries(flat, leaf);
        const PendingLeaf pending{static_cast<int>(&leaf - flat.cells.data()), enter};
        leaves.push_back(pending);
        std::size_t k = leaves.size() - 1;
        for (; k > 0 && leaves[k - 1].enter < enter; --k) leaves[k] = leaves[k - 1];
        leaves[k] = pending;
    };
    octtree_detail::walkFlat(flat, box, s, fetch, [](const octtree_detail::FlatCell&) {});
    double best = std::numeric_limits<double>::infinity();
    bool found = false, tie = false;
    const auto hit = [&](const OctTree::SegmentTriangleInter& h) {
        if (h.param < best) {
            best = h.param;
            nearest = h;
            found = true;
            tie = false;
        } else if (!(h.param > best)) {
            // Equal, or not a number, which the whole walk's order places.
            tie = true;
        }
    };
    // Each triangle once: those it may meet before the nearest crossing found are marked.
    const auto keep = [&](const octtree_detail::LeafEntry& entry) {
        return !(enterOf(entry.box) > best) && !marks.testAndSet(entry.slot);
    };
    for (std::size_t k = leaves.size(); k-- > 0 && !(leaves[k].enter > best);)
        octtree_detail::crossLeaf(tree, flat, flat.cells[leaves[k].cell], box, s, hit, keep);
    return tie ? Nearest::UNSURE : found ? Nearest::FOUND : Nearest::NONE;
}

}  // namespace

bool OctTree::nearestCrossing(const LocalSegment& s, SegmentTriangleInter& nearest) const
{
    const octtree_detail::FlatCells* copy = flat.get(*this);
    if (copy != nullptr && copy->regular) {
        const Nearest found = nearestOnFlat(*this, *copy, s, prepareMarks(triangles.size()), nearest);
        if (found != Nearest::UNSURE) return found == Nearest::FOUND;
    }
    CrossingHits records;
    root.checkIntersection(*this, s, records, prepareMarks(triangles.size()));
    if (records.empty()) return false;
    nearest = *std::min_element(records.begin(), records.end(),
                                [](const SegmentTriangleInter& a, const SegmentTriangleInter& b) { return a.param < b.param; });
    return true;
}
