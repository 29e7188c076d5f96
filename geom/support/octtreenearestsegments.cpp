/*
 * Yields the segments of several octrees near one point by rising distance, searching only as far
 * as the caller asks. Construction computes for the cells a box around the segments below them, in
 * the caller's coordinates, under numbers that the walk carries along. A search starts from the
 * root cells in one heap; peek opens the cell of least bound until none left could hold a nearer
 * segment than the best in the other heap, and pop drops that best one. The heaps, point and marks
 * are shared, so an object runs one search at a time: start, then peek before each pop.
 */
#include "tqgeom/octtreenearestsegments.h"

#include "octtreewalk.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

using vnvec::DVec3;

namespace {

// The heaps' orders: the nearer on top.
struct FartherCell {
    template <class Cell>
    bool operator()(const Cell& a, const Cell& b) const
    {
        // The standard heap functions put the greatest element in front, so the reversed
        // comparison brings the least bound there.
        return a.bound > b.bound;
    }
};
struct FartherFound {
    template <class Found>
    bool operator()(const Found& a, const Found& b) const
    {
        return a.distance2 > b.distance2;
    }
};

}  // namespace

// The trees are kept by pointer and their boxes computed only here, so they must outlive this
// object with cells and points unchanged.
OctTreeNearestSegments::OctTreeNearestSegments(std::vector<const OctTree*> trees)
    : trees_(std::move(trees)), cells_(trees_.size()), examined_(trees_.size())
{
    for (std::size_t t = 0; t < trees_.size(); ++t) {
        const OctTree& tree = *trees_[t];
        if (!tree.origPoints) continue;
        cells_[t].boxes.resize(1);
        cells_[t].firstChild.resize(1);
        boxOf(tree, tree.root, 0, cells_[t]);
        examined_[t].assign(tree.segments.size(), 0);
    }
}

OctTreeNearestSegments::Box OctTreeNearestSegments::boxOf(const OctTree& tree, const OctTree::SubOct& cell, int number,
                                                          Cells& cells)
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    Box box{DVec3(inf, inf, inf), DVec3(-inf, -inf, -inf)};
    const auto take = [&box](const DVec3& p) {
        for (int axis = 0; axis < 3; ++axis) {
            box.lo[axis] = std::min(box.lo[axis], p[axis]);
            box.hi[axis] = std::max(box.hi[axis], p[axis]);
        }
    };
    if (cell.isLeaf()) {
        const std::vector<DVec3>& pts = *tree.origPoints;
        for (const int s : cell.segs) {
            take(pts[static_cast<std::size_t>(tree.segments[static_cast<std::size_t>(s)].p0)]);
            take(pts[static_cast<std::size_t>(tree.segments[static_cast<std::size_t>(s)].p1)]);
        }
    } else {
        const int first = static_cast<int>(cells.boxes.size());
        cells.firstChild[static_cast<std::size_t>(number)] = first;
        // Room for all children before the recursion keeps siblings adjacent: a root with eight
        // children gives them 1 to 8, and the first of these to split starts at 9.
        cells.boxes.resize(cells.boxes.size() + cell.children.size());
        cells.firstChild.resize(cells.boxes.size());
        for (std::size_t k = 0; k < cell.children.size(); ++k) {
            const Box child = boxOf(tree, cell.children[k], first + static_cast<int>(k), cells);
            // An empty child has lo at +inf and hi at -inf; taking these in would stretch the box
            // to infinity.
            if (child.lo.x() <= child.hi.x()) {
                take(child.lo);
                take(child.hi);
            }
        }
    }
    cells.boxes[static_cast<std::size_t>(number)] = box;
    return box;
}

void OctTreeNearestSegments::start(std::uint32_t trees, int point, double dist)
{
    // A new walk number voids all old marks without clearing them. At 0, the value of an unmarked
    // segment, the count has wrapped and old marks could match again.
    if (++walk_ == 0) {
        for (auto& marks : examined_) std::fill(marks.begin(), marks.end(), 0);
        walk_ = 1;
    }
    point_ = point;
    dist_ = dist;
    open_.clear();
    found_.clear();
    for (std::size_t t = 0; t < trees_.size() && t < 32; ++t)
        // The walk of a query always enters the root.
        if ((trees >> t & 1) != 0 && trees_[t]->origPoints) push(static_cast<int>(t), trees_[t]->root, 0);
}

const OctTreeNearestSegments::Found* OctTreeNearestSegments::peek()
{
    // With a segment found at 3, a cell of bound 2.5 is still opened, and one of 3.2 ends the
    // loop.
    while (!open_.empty() && (found_.empty() || !(open_.front().bound > std::sqrt(found_.front().distance2)))) {
        std::pop_heap(open_.begin(), open_.end(), FartherCell{});
        // A copy, since open pushes onto open_ and may move its elements.
        const Cell cell = open_.back();
        open_.pop_back();
        open(cell);
    }
    return found_.empty() ? nullptr : &found_.front();
}

void OctTreeNearestSegments::pop()
{
    std::pop_heap(found_.begin(), found_.end(), FartherFound{});
    found_.pop_back();
}

void OctTreeNearestSegments::open(const Cell& at)
{
    const OctTree& tree = *trees_[static_cast<std::size_t>(at.tree)];
    const DVec3& p = tree.localPoints[static_cast<std::size_t>(point_)];
    const double rho = dist_ * tree.maxScale();
    if (!at.cell->isLeaf()) {
        const int first = cells_[static_cast<std::size_t>(at.tree)].firstChild[static_cast<std::size_t>(at.number)];
        for (std::size_t k = 0; k < at.cell->children.size(); ++k) {
            const OctTree::SubOct& child = at.cell->children[k];
            if (octtree_detail::mayHold(tree, child, p, rho)) push(at.tree, child, first + static_cast<int>(k));
        }
        return;
    }
    // The tests of findSegmentNearVertex: the local distance, then the distance on the caller's points.
    const double limit2 = dist_ * dist_;
    const double localLimit2 = (rho + octtree_detail::CUBE_SLACK) * (rho + octtree_detail::CUBE_SLACK);
    const std::vector<DVec3>& pts = *tree.origPoints;
    std::vector<std::uint32_t>& marks = examined_[static_cast<std::size_t>(at.tree)];
    for (const int number : at.cell->segs) {
        std::uint32_t& mark = marks[static_cast<std::size_t>(number)];
        if (mark == walk_) continue;
        // Marked before the tests, whose result is the same in every leaf that holds the segment.
        mark = walk_;
        const OctTree::Segment& s = tree.segments[static_cast<std::size_t>(number)];
        const OctTree::LocalSegment local(tree.localPoints[static_cast<std::size_t>(s.p0)],
                                          tree.localPoints[static_cast<std::size_t>(s.p1)]);
        if (!(OctTree::pointSegmentDistance2(p, local) < localLimit2)) continue;
        const double d2 = OctTree::pointSegmentDistance2(
            pts[static_cast<std::size_t>(point_)],
            {pts[static_cast<std::size_t>(s.p0)], pts[static_cast<std::size_t>(s.p1)]});
        if (!(d2 < limit2)) continue;
        found_.push_back({s.id, d2});
        std::push_heap(found_.begin(), found_.end(), FartherFound{});
    }
}

void OctTreeNearestSegments::push(int tree, const OctTree::SubOct& cell, int number)
{
    const Box& box = cells_[static_cast<std::size_t>(tree)].boxes[static_cast<std::size_t>(number)];
    // No segment below the cell.
    if (!(box.lo.x() <= box.hi.x())) return;
    const DVec3& p = (*trees_[static_cast<std::size_t>(tree)]->origPoints)[static_cast<std::size_t>(point_)];
    double d2 = 0;
    for (int axis = 0; axis < 3; ++axis) {
        // The gap is 0 between the faces: for a box from 2 to 5, p at 1 gives 1 and p at 3 gives
        // 0. Gaps of 3, 4 and 0 make a bound just under 5.
        const double gap = std::max({box.lo[axis] - p[axis], p[axis] - box.hi[axis], 0.0});
        d2 += gap * gap;
    }
    // Below every distance measured to a segment of the box, whatever their rounding.
    const double bound = std::sqrt(d2) * (1 - 1e-12);
    // Nothing of the cell lies within the distance.
    if (!(bound < dist_)) return;
    open_.push_back({bound, tree, number, &cell});
    std::push_heap(open_.begin(), open_.end(), FartherCell{});
}
