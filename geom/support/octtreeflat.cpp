#include "octtreeflat.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace octtree_detail {

namespace {

// Whether the exact crossing test of the triangle can report contact only within a small margin
// of its corners' box: a coplanar contact lies within 2e-5 of it, any other within the rounding
// of the triangle's coordinates, which the shape and size bounds keep small.
bool boxDecides(const FlatTriangle& t)
{
    for (const vnvec::DVec3& c : t.corners)
        for (int i = 0; i < 3; ++i)
            if (!(std::abs(c[i]) < 1e3)) return false;
    const vnvec::DVec3 e0 = t.corners[1] - t.corners[0], e1 = t.corners[2] - t.corners[0];
    const double a = dot(e0, e0), b = dot(e0, e1), c = dot(e1, e1);
    if (!(a * c - b * b > 1e-3 * a * c)) return false;
    const vnvec::DVec3 n = vnvec::cross(e0, e1);
    return (n / n.norm() - t.normal).norm2() < 1e-18;
}

// Eight children at their first's and last's coordinates on each axis, of one squared radius.
bool placedAsSplit(const std::vector<OctTree::SubOct>& children)
{
    if (children.size() != 8) return false;
    const vnvec::DVec3& c0 = children[0].center;
    const vnvec::DVec3& c7 = children[7].center;
    for (int k = 0; k < 8; ++k) {
        if (!(children[k].r2 == children[0].r2)) return false;
        for (int i = 0; i < 3; ++i)
            if (!(children[k].center[i] == ((k >> i) & 1 ? c7[i] : c0[i]))) return false;
    }
    return true;
}

TriangleBox boxOf(const FlatTriangle& t)
{
    constexpr float inf = std::numeric_limits<float>::infinity();
    TriangleBox box{{-inf, -inf, -inf}, {inf, inf, inf}};
    if (!boxDecides(t)) return box;
    for (int i = 0; i < 3; ++i) {
        const auto [lo, hi] = std::minmax({t.corners[0][i], t.corners[1][i], t.corners[2][i]});
        box.lo[i] = std::nextafter(static_cast<float>(lo), -inf);
        box.hi[i] = std::nextafter(static_cast<float>(hi), inf);
    }
    return box;
}

// The box of both; lo above hi for a box that holds nothing.
TriangleBox unionOf(const TriangleBox& a, const TriangleBox& b)
{
    TriangleBox box;
    for (int i = 0; i < 3; ++i) {
        box.lo[i] = std::min(a.lo[i], b.lo[i]);
        box.hi[i] = std::max(a.hi[i], b.hi[i]);
    }
    return box;
}

// A copy is made once this many walks found none since the last was made: making it reads every
// cell and triangle once, about as much as that many walks read.
std::uint64_t missesBeforeFlatCopy(const OctTree& tree) { return 64 + tree.triangles.size() / 32; }

}  // namespace

SegmentBox::SegmentBox(const OctTree::LocalSegment& s)
{
    constexpr float inf = std::numeric_limits<float>::infinity();
    double size = 0;
    for (int i = 0; i < 3; ++i) {
        lo_[i] = std::min(s.start[i], s.end[i]);
        hi_[i] = std::max(s.start[i], s.end[i]);
        finite_ = finite_ && std::isfinite(s.start[i]) && std::isfinite(s.end[i]);
        size = std::max({size, std::abs(s.start[i]), std::abs(s.end[i])});
    }
    for (int i = 0; i < 3; ++i) start_[i] = s.start[i];
    // The cells' centres and squared radii are below 4 in size.
    startMargin_ = finite_ ? 1e-10 * (4 + size * size) : std::numeric_limits<double>::infinity();
    // Far more than a contact's tolerances, and than the rounding to float.
    margin_ = 1e-4 * (1 + size);
    float reachLo[4] = {-inf, -inf, -inf, -inf}, reachHi[4] = {inf, inf, inf, inf};
    for (int i = 0; finite_ && i < 3; ++i) {
        reachLo[i] = static_cast<float>(lo_[i] - margin_);
        reachHi[i] = static_cast<float>(hi_[i] + margin_);
    }
    reach_ = {_mm_loadu_ps(reachLo), _mm_loadu_ps(reachHi)};
    startPairs_[0] = _mm_setr_pd(s.start[0], s.start[1]);
    startPairs_[1] = _mm_set1_pd(s.start[2]);
    dirPairs_[0] = _mm_setr_pd(s.dir[0], s.dir[1]);
    dirPairs_[1] = _mm_set1_pd(s.dir[2]);
}

FlatTriangle::FlatTriangle(const OctTree& tree, int slot)
{
    const OctTree::Triangle& t = tree.triangles[static_cast<std::size_t>(slot)];
    for (int c = 0; c < 3; ++c) corners[c] = tree.localPoints[t.nodes[c]];
    normal = t.normal;
}

FlatCells::FlatCells(const OctTree& tree) : changes(tree.changes())
{
    triangles.resize(tree.triangles.size());
    inside.resize(tree.triangles.size());
    std::vector<TriangleBox> boxes(tree.triangles.size());
    for (std::size_t slot = 0; slot < triangles.size(); ++slot) {
        triangles[slot] = FlatTriangle(tree, static_cast<int>(slot));
        inside[slot] = (tree.triangles[slot].flags & OctTree::Triangle::INSIDE) != 0;
        boxes[slot] = boxOf(triangles[slot]);
    }
    std::vector<const OctTree::SubOct*> order{&tree.root};
    cells.emplace_back();
    for (std::size_t i = 0; i < order.size(); ++i) {
        const OctTree::SubOct& cell = *order[i];
        if (cell.isLeaf()) {
            cells[i].first = static_cast<int>(entries.size());
            for (int slot : cell.tris) entries.push_back({boxes[slot], slot});
            cells[i].last = static_cast<int>(entries.size());
            continue;
        }
        regular = regular && placedAsSplit(cell.children);
        cells[i].children = static_cast<int>(cells.size());
        for (const OctTree::SubOct& child : cell.children) order.push_back(&child);
        cells.resize(cells.size() + cell.children.size());
        const vnvec::DVec3& low = cell.children.front().center;
        const vnvec::DVec3& high = cell.children.back().center;
        siblings.push_back({{{low[0], high[0]}, {low[1], high[1]}, {low[2], high[2]}}, cell.children.front().r2});
    }
    boxCells();
}

void FlatCells::boxCells()
{
    constexpr float inf = std::numeric_limits<float>::infinity();
    // The children of a cell come after it.
    for (std::size_t i = cells.size(); i-- > 0;) {
        TriangleBox box{{inf, inf, inf}, {-inf, -inf, -inf}};
        for (const LeafEntry& entry : entriesOf(cells[i])) box = unionOf(box, entry.box);
        for (const FlatCell& child : childrenOf(cells[i])) box = unionOf(box, child.contents);
        cells[i].contents = box;
    }
}

FlatCopy& FlatCopy::operator=(const FlatCopy& other)
{
    if (this != &other) drop();
    return *this;
}

FlatCopy::~FlatCopy() { drop(); }

void FlatCopy::drop()
{
    delete cells_.exchange(nullptr);
    misses_ = 0;
}

const FlatCells* FlatCopy::get(const OctTree& tree) const
{
    const FlatCells* cells = cells_.load(std::memory_order_acquire);
    if (cells != nullptr && cells->changes == tree.changes()) return cells;
    if (misses_.fetch_add(1, std::memory_order_relaxed) + 1 < missesBeforeFlatCopy(tree)) return nullptr;
    const std::lock_guard<std::mutex> lock(making_);
    cells = cells_.load(std::memory_order_acquire);
    if (cells != nullptr && cells->changes == tree.changes()) return cells;
    // A stale copy is read by no walk: the tree changed while no query ran.
    const FlatCells* made = new FlatCells(tree);
    delete cells_.exchange(made, std::memory_order_acq_rel);
    misses_ = 0;
    return made;
}

}  // namespace octtree_detail
