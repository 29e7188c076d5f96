#include "octtreenearestsegments.h"

#include "octtreewalk.h"

#include <algorithm>
#include <cmath>

using vnvec::DVec3;

namespace {

// The heaps' orders: the nearer on top.
struct FartherCell {
    template <class Cell>
    bool operator()(const Cell& a, const Cell& b) const
    {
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

// No item of the cell is nearer to the local point p, in the caller's units. When every local
// point lies in the root cube, the nearest point of an item lies in the cube of a leaf holding it:
// the cube's distance on each axis, less the slack again for the rounding of the local points,
// over that axis's scale. Otherwise every item entered into the cell meets its sphere, and local
// distances are at most maxScale times the caller's.
double cellBound(const OctTree& tree, const OctTree::SubOct& cell, const DVec3& p)
{
    if (!tree.pointsInCube)
        return std::max(0.0, (cell.center - p).norm() - std::sqrt(cell.r2) - 2 * octtree_detail::CUBE_SLACK) /
               tree.maxScale();
    const double h = cell.halfSize + 3 * octtree_detail::CUBE_SLACK;
    double d2 = 0;
    for (int axis = 0; axis < 3; ++axis) {
        const double d = (std::abs(p[axis] - cell.center[axis]) - h) / tree.scale[axis];
        if (d > 0) d2 += d * d;
    }
    return std::sqrt(d2);
}

}  // namespace

void OctTreeNearestSegments::start(std::span<const OctTree* const> trees, int point, double dist)
{
    trees_.assign(trees.begin(), trees.end());
    if (examined_.size() < trees_.size()) examined_.resize(trees_.size());
    if (++walk_ == 0) {
        for (auto& marks : examined_) std::fill(marks.begin(), marks.end(), 0);
        walk_ = 1;
    }
    point_ = point;
    dist_ = dist;
    cells_.clear();
    found_.clear();
    for (std::size_t t = 0; t < trees_.size(); ++t) {
        const OctTree& tree = *trees_[t];
        if (!tree.origPoints) continue;
        std::vector<std::uint32_t>& marks = examined_[t];
        if (marks.size() < tree.segments.size()) marks.resize(tree.segments.size(), 0);
        // The walk of a query always enters the root.
        cells_.push_back({0.0, static_cast<int>(t), &tree.root});
    }
    std::make_heap(cells_.begin(), cells_.end(), FartherCell{});
}

const OctTreeNearestSegments::Found* OctTreeNearestSegments::peek()
{
    while (!cells_.empty() && (found_.empty() || !(cells_.front().bound > std::sqrt(found_.front().distance2)))) {
        std::pop_heap(cells_.begin(), cells_.end(), FartherCell{});
        const Cell cell = cells_.back();
        cells_.pop_back();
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
        for (const OctTree::SubOct& child : at.cell->children)
            if (octtree_detail::mayHold(tree, child, p, rho)) push(at.tree, child);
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

void OctTreeNearestSegments::push(int tree, const OctTree::SubOct& cell)
{
    const OctTree& t = *trees_[static_cast<std::size_t>(tree)];
    const double bound = cellBound(t, cell, t.localPoints[static_cast<std::size_t>(point_)]);
    // Nothing of the cell lies within the distance.
    if (!(bound < dist_)) return;
    cells_.push_back({bound, tree, &cell});
    std::push_heap(cells_.begin(), cells_.end(), FartherCell{});
}
