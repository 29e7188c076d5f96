#include "octtreewalk.h"
#include "tqgeom/octtree.h"

#include "tqutil/nanutil.h"

#include <emmintrin.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <tuple>
#include <utility>

using vnvec::DVec2;
using vnvec::DVec3;
using octtree_detail::CUBE_SLACK;

namespace {

// A leaf splits when one of its lists reaches this length, its r2 exceeds the limit and a split
// shrinks r2 below the given fraction of it.
constexpr int OCTTREE_SPLIT_COUNT = 32;
constexpr double SPLIT_R2 = 1e-6;
constexpr double SPLIT_SHRINK = 0.75;

// The r2 of the children of a cell of r2.
double childR2(double r2, double tol) { return r2 / 4 + tol; }

// A cell of r2 may split. Where the tolerance dominates r2, the children's spheres nearly cover the
// cell's and hold its items again: splits end there, however large the tolerance.
bool maySplit(double r2, double tol) { return r2 > SPLIT_R2 && childR2(r2, tol) < SPLIT_SHRINK * r2; }

// The longer of the two edges, the first when they are equally long.
const DVec3& longer(const DVec3& e0, const DVec3& e1) { return e1.norm2() > e0.norm2() ? e1 : e0; }

// A vector perpendicular to the non-zero v.
DVec3 perpendicular(const DVec3& v)
{
    const double ax = std::abs(v[0]), ay = std::abs(v[1]), az = std::abs(v[2]);
    if (ax > ay && ax > az) return {v[1], -v[0], 0};
    if (ax <= ay && ay > az) return {-v[1], v[0], 0};
    return {0, -v[2], v[1]};
}

// The regions 2 and 6 beyond a corner: (s, t) of region 2, or (t, s) of region 6 with a, dd
// and e in the places of c, e and dd.
std::pair<double, double> cornerRegion(double c, double e, double b, double dd, double denom)
{
    if (c + e > b + dd) {
        const double n = c + e - b - dd;
        const double s = n >= denom ? 1 : n / denom;
        return {s, 1 - s};
    }
    return {0, c + e <= 0 ? 1 : e >= 0 ? 0 : -e / c};
}

// The squared distance of p0 + s e0 + t e1 (s, t >= 0, s + t <= 1) closest to q, d = p0 - q, by
// regions of the (s, t) plane.
inline double triangleDistance2(const octtree_detail::EdgeTerms& edges, const DVec3& d, DVec2& st)
{
    const double a = edges.a, b = edges.b, c = edges.c, denom = edges.denom;
    const double dd = dot(edges.e0, d), e = dot(edges.e1, d), f = dot(d, d);
    double det = edges.det;
    double s = b * e - c * dd;
    double t = b * dd - a * e;
    // Clamped to the edge s = 0 or the edge t = 0.
    const auto onEdgeS0 = [&] { return e >= 0 ? 0.0 : -e >= c ? 1.0 : -e / c; };
    const auto onEdgeT0 = [&] { return dd >= 0 ? 0.0 : -dd >= a ? 1.0 : -dd / a; };
    if (s + t <= det) {
        if (s < 0 && (t >= 0 || e <= 0)) {
            s = 0;
            t = onEdgeS0();
        } else if (t < 0) {
            t = 0;
            s = onEdgeT0();
        } else {
            if (det == 0) det = 1;
            s /= det;
            t /= det;
        }
    } else if (s < 0) {
        std::tie(s, t) = cornerRegion(c, e, b, dd, denom);
    } else if (t < 0) {
        std::tie(t, s) = cornerRegion(a, dd, b, e, denom);
    } else {
        const double n = c + e - b - dd;
        s = n <= 0 ? 0 : n >= denom ? 1 : n / denom;
        t = 1 - s;
    }
    st = DVec2(s, t);
    return s * (a * s + 2 * (b * t + dd)) + t * (c * t + 2 * e) + f;
}

bool lexLess(const DVec3& a, const DVec3& b)
{
    return std::make_tuple(a[0], a[1], a[2]) < std::make_tuple(b[0], b[1], b[2]);
}

// The local corners of an item sorted, so that items of one shape compare equal whatever the
// order of their corners.
template <std::size_t N>
std::array<DVec3, N> shapeOf(const OctTree& tree, const std::array<int, N>& points)
{
    std::array<DVec3, N> corners;
    for (std::size_t i = 0; i < N; ++i) corners[i] = tree.localPoints[points[i]];
    std::sort(corners.begin(), corners.end(), lexLess);
    return corners;
}

// The points of an item's corners.
const auto triangleCorners = [](const OctTree& tree, int slot) {
    const MeshTri& t = tree.triangles[slot].nodes;
    return std::array<int, 3>{t[0], t[1], t[2]};
};
const auto segmentCorners = [](const OctTree& tree, int number) {
    const OctTree::Segment& s = tree.segments[number];
    return std::array<int, 2>{s.p0, s.p1};
};
const auto pointCorners = [](const OctTree& tree, int number) {
    return std::array<int, 1>{tree.pointItems[number].point};
};

// A hash of a local point that equal points share: zeros of either sign hash alike.
std::uint64_t pointHash(const DVec3& p)
{
    const std::uint64_t h = std::bit_cast<std::uint64_t>(p[0] + 0.0) * 0x9e3779b97f4a7c15ULL +
                            std::bit_cast<std::uint64_t>(p[1] + 0.0) * 0xc2b2ae3d27d4eb4fULL +
                            std::bit_cast<std::uint64_t>(p[2] + 0.0) * 0x165667b19e3779f9ULL;
    return h ^ (h >> 29);
}

// A hash of an item's shape that items of one shape share: the sum over its corners, which no
// order of the corners changes, mixed so that its high bits depend on every corner.
template <std::size_t N>
std::uint64_t shapeHash(const OctTree& tree, const std::array<int, N>& points)
{
    std::uint64_t h = N;
    for (int point : points) h += pointHash(tree.localPoints[point]);
    return (h ^ (h >> 32)) * 0xd6e8feb86659fd93ULL;
}

// The number of different hashes among the shapes of the list's items: no more than the number of
// different shapes, and as many when no two shapes collide, so a cheap first look at a split.
template <class List, class Corners>
std::size_t distinctHashes(const OctTree& tree, const List& list, const Corners& corners)
{
    // Open addressing from the high bits in a table at most half full, whose free slots hold zero:
    // the hashes are made odd, which only lets more of them collide.
    const int bits = std::bit_width(2 * static_cast<std::size_t>(list.size()) - 1);
    const std::size_t mask = (std::size_t{1} << bits) - 1;
    std::array<std::uint64_t, 2 * OCTTREE_SPLIT_COUNT> local{};
    std::vector<std::uint64_t> wide(mask < local.size() ? 0 : mask + 1);
    std::uint64_t* table = wide.empty() ? local.data() : wide.data();
    std::size_t distinct = 0;
    for (int item : list) {
        const std::uint64_t h = shapeHash(tree, corners(tree, item)) | 1;
        for (std::size_t at = static_cast<std::size_t>(h >> (64 - bits));; at = (at + 1) & mask) {
            if (table[at] == h) break;
            if (table[at] == 0) {
                table[at] = h;
                ++distinct;
                break;
            }
        }
    }
    return distinct;
}

// The list's items have at least SPLIT_COUNT different shapes.
template <class List, class Corners>
[[gnu::noinline]] bool holdsSplitCountShapes(const OctTree& tree, const List& list, const Corners& corners)
{
    if (distinctHashes(tree, list, corners) >= OCTTREE_SPLIT_COUNT) return true;
    std::vector<decltype(shapeOf(tree, corners(tree, 0)))> shapes;
    shapes.reserve(list.size());
    for (int item : list) shapes.push_back(shapeOf(tree, corners(tree, item)));
    std::sort(shapes.begin(), shapes.end(), [](const auto& a, const auto& b) {
        return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), lexLess);
    });
    return std::unique(shapes.begin(), shapes.end()) - shapes.begin() >= OCTTREE_SPLIT_COUNT;
}

// The squared distance of the triangle from the cell's centre is below the cell's r2.
bool exactlyHolds(const OctTree::SubOct& cell, const octtree_detail::CornerBox& box)
{
    // A corner well inside the sphere decides it: the exact distance is no larger, up to rounding.
    const double margin = 1e-9 * (1 + cell.r2 + box.diag2);
    for (int c = 0; box.decides && c < 3; ++c)
        if ((*box.corners[c] - cell.center).norm2() < cell.r2 - margin) return true;
    DVec2 st;
    return triangleDistance2(box.edges, *box.corners[0] - cell.center, st) < cell.r2;
}

// The triangle of the box lies within the cell's sphere.
bool holds(const OctTree::SubOct& cell, const octtree_detail::CornerBox& box)
{
    double dist2 = 0;
    for (int i = 0; i < 3; ++i) dist2 += box.gap2(i, cell.center[i]);
    return (!box.decides || dist2 <= box.reachLimit(cell.r2)) && exactlyHolds(cell, box);
}

// Squared distances along each axis from the eight children's centres, which lie at the first's
// and the last's coordinates on each axis: the pair for axis i at [i], the first's in the low lane.
struct AxisGaps {
    __m128d axis[3];

    // A mask of the children whose sum of the three, taken in axis order as norm2 takes it, is
    // below bound (or equal to it as well when orEqual).
    unsigned below(double bound, bool orEqual) const { return octtree_detail::siblingsBelow(axis, bound, orEqual); }
};

// The squared distances of the box's first corner from the centres' coordinates.
AxisGaps cornerGaps(const octtree_detail::CornerBox& box, const DVec3& c0, const DVec3& c7)
{
    AxisGaps g;
    for (int i = 0; i < 3; ++i) {
        const __m128d d = _mm_sub_pd(box.first[i], _mm_set_pd(c7[i], c0[i]));
        g.axis[i] = _mm_mul_pd(d, d);
    }
    return g;
}

// The squared distances of the box from the centres' coordinates, as CornerBox::gap2 gives them.
AxisGaps boxGaps(const octtree_detail::CornerBox& box, const DVec3& c0, const DVec3& c7)
{
    AxisGaps g;
    for (int i = 0; i < 3; ++i) {
        const __m128d c = _mm_set_pd(c7[i], c0[i]);
        // The larger of the two differences, where one is positive: the one CornerBox::gap2 takes.
        const __m128d gap = _mm_max_pd(
            _mm_max_pd(_mm_sub_pd(box.lo[i], c), _mm_sub_pd(c, box.hi[i])), _mm_setzero_pd());
        g.axis[i] = _mm_mul_pd(gap, gap);
    }
    return g;
}

// A mask of the children (placed as a split places them, of one r2) that hold the triangle, as
// exactlyHolds decides for each child the corners' box comes within reach of: corner 0 is tested
// for all eight at once, the other corners and the exact distance only for the children in reach
// that it leaves open. A corner well inside a child's sphere leaves the box within reach of it.
unsigned heldChildren(const std::vector<OctTree::SubOct>& children, const octtree_detail::CornerBox& box)
{
    if (!box.decides) {
        unsigned held = 0;
        for (int k = 0; k < 8; ++k) held |= static_cast<unsigned>(exactlyHolds(children[k], box)) << k;
        return held;
    }
    const DVec3& c0 = children[0].center;
    const DVec3& c7 = children[7].center;
    const double r2 = children[0].r2;
    const double bound = r2 - 1e-9 * (1 + r2 + box.diag2);
    unsigned held = cornerGaps(box, c0, c7).below(bound, false);
    const unsigned reached = boxGaps(box, c0, c7).below(box.reachLimit(r2), true);
    const __m128d limit = _mm_set1_pd(bound);
    for (unsigned rest = reached & ~held; rest != 0; rest &= rest - 1) {
        const int k = std::countr_zero(rest);
        const DVec3& c = children[k].center;
        // The squared distances of the other two corners, in axis order as norm2 takes them.
        __m128d gap[3];
        for (int i = 0; i < 3; ++i) {
            const __m128d d = _mm_sub_pd(box.others[i], _mm_set1_pd(c[i]));
            gap[i] = _mm_mul_pd(d, d);
        }
        DVec2 st;
        const bool in = _mm_movemask_pd(_mm_cmplt_pd(_mm_add_pd(_mm_add_pd(gap[0], gap[1]), gap[2]), limit)) != 0 ||
                        triangleDistance2(box.edges, *box.corners[0] - c, st) < r2;
        held |= static_cast<unsigned>(in) << k;
    }
    return held;
}

// A mark set of the calling thread and the key of the tree whose query last prepared it.
struct ThreadMarks {
    std::uint64_t key = 0;
    OctTree::MarkSet marks;
};

ThreadMarks& callingThreadMarks()
{
    thread_local ThreadMarks marks;
    return marks;
}

std::uint64_t nextMarkKey()
{
    static std::atomic<std::uint64_t> last{0};
    return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

}  // namespace

void OctTree::Triangle::init(const OctTree& tree)
{
    const DVec3& p0 = tree.localPoints[nodes[0]];
    const DVec3 e0 = tree.localPoints[nodes[1]] - p0;
    const DVec3 e1 = tree.localPoints[nodes[2]] - p0;
    const DVec3 n = vnvec::cross(e0, e1);
    if (n.norm2() > 0) {
        normal = n / n.norm();
        return;
    }
    const DVec3& v = longer(e0, e1);
    if (v.norm2() <= 0) {
        normal = DVec3(1, 0, 0);
        return;
    }
    const DVec3 w = perpendicular(v);
    normal = w / w.norm();
}

OctTree::OctTree() : markKey(nextMarkKey()) {}

OctTree::OctTree(const std::vector<DVec3>& points, bool sharedVertexTouch_) : OctTree()
{
    double lo[3], hi[3];
    std::fill(lo, lo + 3, vnGetInf());
    std::fill(hi, hi + 3, -vnGetInf());
    for (const DVec3& p : points) {
        for (int i = 0; i < 3; ++i) {
            lo[i] = std::min(lo[i], p[i]);
            hi[i] = std::max(hi[i], p[i]);
        }
    }
    init(lo[0], hi[0], lo[1], hi[1], lo[2], hi[2], points);
    origPoints = &points;
    sharedVertexTouch = sharedVertexTouch_;
}

OctTree::OctTree(double xmin, double xmax, double ymin, double ymax, double zmin, double zmax, int nTriangles,
                 const std::vector<DVec3>& points, bool sharedVertexTouch_)
    : OctTree()
{
    init(xmin, xmax, ymin, ymax, zmin, zmax, points);
    // A negative count fails with the vector's length error.
    triangles.reserve(static_cast<std::size_t>(nTriangles));
    origPoints = &points;
    sharedVertexTouch = sharedVertexTouch_;
}

OctTree::~OctTree() = default;

void OctTree::init(double xmin, double xmax, double ymin, double ymax, double zmin, double zmax,
                   const std::vector<DVec3>& points)
{
    const double lo[3] = {xmin, ymin, zmin};
    const double hi[3] = {xmax, ymax, zmax};
    double extent[3], centre[3];
    for (int i = 0; i < 3; ++i) {
        extent[i] = hi[i] - lo[i];
        centre[i] = (lo[i] + hi[i]) / 2;
    }
    const double m = std::max({extent[0], extent[1], extent[2]}) / 50;
    for (int i = 0; i < 3; ++i) {
        if (!(m > 0)) {
            // No extent on any axis, or no points at all.
            if (!std::isfinite(centre[i])) centre[i] = 0;
            extent[i] = 1;
        } else if (extent[i] < m) {
            centre[i] += (m - extent[i]) / 2;
            extent[i] = m;
        }
        scale[i] = 2 / extent[i];
        shift[i] = -centre[i];
    }
    aspect = std::max({scale[0], scale[1], scale[2]}) / std::min({scale[0], scale[1], scale[2]});

    root.center = DVec3();
    root.r2 = 3 + tol;
    root.radius = std::sqrt(3.0);
    root.halfSize = 1;

    changed();
    localPoints.resize(points.size());
    std::transform(points.begin(), points.end(), localPoints.begin(), [this](const DVec3& p) { return toLocal(p); });
    root.refreshPointCopies(*this);
    pointsInCube = std::all_of(localPoints.begin(), localPoints.end(), [](const DVec3& p) {
        return std::abs(p[0]) <= 1 + CUBE_SLACK && std::abs(p[1]) <= 1 + CUBE_SLACK && std::abs(p[2]) <= 1 + CUBE_SLACK;
    });
}

DVec3 OctTree::toLocal(const DVec3& p) const
{
    return {(p[0] + shift[0]) * scale[0], (p[1] + shift[1]) * scale[1], (p[2] + shift[2]) * scale[2]};
}

int OctTree::addTriangle(const MeshTri& tri, int id, bool inside)
{
    int slot;
    if (freeSlots.empty()) {
        slot = static_cast<int>(triangles.size());
        triangles.emplace_back();
    } else {
        slot = freeSlots.back();
        freeSlots.pop_back();
    }
    Triangle& t = triangles[slot];
    t.nodes = tri;
    t.id = id;
    t.flags = inside ? Triangle::INSIDE : 0;
    t.init(*this);
    root.addTriangle(*this, slot);
    return slot;
}

void OctTree::removeTriangle(int slot)
{
    if (slot < 0 || static_cast<std::size_t>(slot) >= triangles.size() || triangles[slot].isRemoved()) return;
    freeSlots.push_back(slot);
    triangles[slot].flags |= Triangle::REMOVED;
    root.removeTriangle(*this, slot);
}

void OctTree::addSegment(int p0, int p1, int id)
{
    const int number = static_cast<int>(segments.size());
    segments.push_back({p0, p1, id});
    root.addSegment(*this, number, localSegment(p0, p1));
}

void OctTree::addPoint(int point, int tag)
{
    const int number = static_cast<int>(pointItems.size());
    pointItems.push_back({point, tag});
    root.addPoint(*this, number);
}

void OctTree::calculate(int& nCells, int& nEmptyLeaves) const
{
    nCells = 0;
    nEmptyLeaves = 0;
    root.calculate(nCells, nEmptyLeaves);
}

OctTree::MarkSet& OctTree::prepareMarks(std::size_t n) const
{
    ThreadMarks& own = callingThreadMarks();
    own.key = markKey;
    if (static_cast<std::size_t>(own.marks.size()) < n) own.marks.resize(static_cast<int>(n), false);
    own.marks.reset();
    return own.marks;
}

OctTree::MarkSet& OctTree::threadMarks(std::size_t n) const
{
    ThreadMarks& own = callingThreadMarks();
    if (own.key == markKey && static_cast<std::size_t>(own.marks.size()) >= n) return own.marks;
    return prepareMarks(n);
}

bool OctTree::holdsTriangle(const SubOct& cell, const Triangle& t) const
{
    return holds(cell, octtree_detail::CornerBox(*this, t));
}

bool OctTree::holdsPoint(const SubOct& cell, int number) const
{
    return (localPoints[pointItems[number].point] - cell.center).norm2() < cell.r2;
}

// Cells.

void OctTree::SubOct::addTriangle(const OctTree& tree, int slot)
{
    tree.changed();
    const octtree_detail::CornerBox box(tree, tree.triangles[slot]);
    if (holds(*this, box)) enterTriangle<false>(tree, slot, box);
}

void OctTree::SubOct::reAddTriangle(const OctTree& tree, int slot)
{
    tree.changed();
    const octtree_detail::CornerBox box(tree, tree.triangles[slot]);
    if (holds(*this, box)) enterTriangle<true>(tree, slot, box);
}

template <bool Again>
void OctTree::SubOct::enterTriangle(const OctTree& tree, int slot, const octtree_detail::CornerBox& box)
{
    if (!isLeaf()) {
        enterChildren<Again>(tree, slot, box);
        return;
    }
    if (!Again || std::find(tris.begin(), tris.end(), slot) == tris.end()) tris.push_back(slot);
    splitIfFull(tree, tris, triangleCorners);
}

template <bool Again>
void OctTree::SubOct::enterChildren(const OctTree& tree, int slot, const octtree_detail::CornerBox& box)
{
    for (unsigned held = heldChildren(children, box); held != 0; held &= held - 1)
        children[std::countr_zero(held)].enterTriangle<Again>(tree, slot, box);
}

void OctTree::SubOct::addSegment(const OctTree& tree, int number, const LocalSegment& seg)
{
    tree.changed();
    if (isLeaf()) {
        segs.push_back(number);
        splitIfFull(tree, segs, segmentCorners);
        return;
    }
    for (SubOct& child : children)
        if (sphereSegmentIntersect(child.center, child.r2, seg)) child.addSegment(tree, number, seg);
}

void OctTree::SubOct::addPoint(const OctTree& tree, int number)
{
    tree.changed();
    if (isLeaf()) {
        pts.push_back(number);
        copyPoint(tree, number);
        splitIfFull(tree, pts, pointCorners);
        return;
    }
    for (SubOct& child : children)
        if (tree.holdsPoint(child, number)) child.addPoint(tree, number);
}

template <class List, class Corners>
void OctTree::SubOct::splitIfFull(const OctTree& tree, const List& list, const Corners& corners)
{
    // Copies of one shape meet the same children at every depth, so no split separates them: a
    // leaf splits when it holds SPLIT_COUNT different shapes, looked at whenever its list reaches
    // a power of two.
    const int count = static_cast<int>(list.size());
    if (count < OCTTREE_SPLIT_COUNT || (count & (count - 1)) != 0 || !maySplit(r2, tree.tol)) return;
    if (holdsSplitCountShapes(tree, list, corners)) rehash(tree);
}

void OctTree::SubOct::rehash(const OctTree& tree)
{
    tree.changed();
    children.resize(8);
    for (int k = 0; k < 8; ++k) {
        SubOct& child = children[k];
        child.halfSize = halfSize / 2;
        child.radius = radius / 2;
        child.r2 = childR2(r2, tree.tol);
        for (int axis = 0; axis < 3; ++axis)
            child.center[axis] = center[axis] + ((k >> axis) & 1 ? child.halfSize : -child.halfSize);
    }
    for (int slot : tris) enterChildren<false>(tree, slot, octtree_detail::CornerBox(tree, tree.triangles[slot]));
    tris.clear();
    for (int number : segs) {
        const Segment& s = tree.segments[number];
        addSegment(tree, number, tree.localSegment(s.p0, s.p1));
    }
    segs.clear();
    for (int number : pts) addPoint(tree, number);
    pts.clear();
    ptCopies.clear();
}

bool OctTree::SubOct::removeTriangle(const OctTree& tree, int slot)
{
    tree.changed();
    if (isLeaf() && isEmpty()) return true;
    if (!tree.holdsTriangle(*this, slot)) return false;
    if (isLeaf()) {
        int* found = std::find(tris.begin(), tris.end(), slot);
        if (found == tris.end()) return false;
        *found = tris.back();
        tris.pop_back();
        return isEmpty();
    }
    bool allEmpty = true;
    for (SubOct& child : children) allEmpty = child.removeTriangle(tree, slot) && allEmpty;
    if (allEmpty) std::vector<SubOct>().swap(children);
    return allEmpty;
}

bool OctTree::SubOct::findTriIx(int slot, std::vector<SubOct*>& cells) const
{
    SubOct* self = const_cast<SubOct*>(this);
    if (std::find(tris.begin(), tris.end(), slot) != tris.end()) {
        cells.push_back(self);
        return true;
    }
    bool found = false;
    for (const SubOct& child : children) {
        if (child.findTriIx(slot, cells) && !found) {
            cells.push_back(self);
            found = true;
        }
    }
    return found;
}

void OctTree::SubOct::refreshPointCopies(const OctTree& tree)
{
    tree.changed();
    ptCopies.clear();
    for (int number : pts) copyPoint(tree, number);
    for (SubOct& child : children) child.refreshPointCopies(tree);
}

void OctTree::SubOct::copyPoint(const OctTree& tree, int number)
{
    const int point = tree.pointItems[number].point;
    const DVec3& local = tree.localPoints[point];
    for (int axis = 0; axis < 3; ++axis)
        if (!(std::abs(local[axis] - center[axis]) <= halfSize + CUBE_SLACK)) return;
    ptCopies.push_back({local, number, point});
}

void OctTree::SubOct::calculate(int& nCells, int& nEmptyLeaves) const
{
    ++nCells;
    if (isLeaf() && tris.empty()) ++nEmptyLeaves;
    for (const SubOct& child : children) child.calculate(nCells, nEmptyLeaves);
}

// Distance primitives.

double OctTree::trianglePointDistance2(const std::vector<DVec3>& pts, const Triangle& t, const DVec3& q, DVec2& st)
{
    return trianglePointDistance2(pts[t.nodes[0]], pts[t.nodes[1]], pts[t.nodes[2]], q, st);
}

double OctTree::trianglePointDistance2(const DVec3& p0, const DVec3& p1, const DVec3& p2, const DVec3& q, DVec2& st)
{
    return trianglePointDistance2Aux(p0 - q, p1 - p0, p2 - p0, st);
}

double OctTree::trianglePointDistance2Aux(const DVec3& d, const DVec3& e0, const DVec3& e1, DVec2& st)
{
    return triangleDistance2(octtree_detail::EdgeTerms(e0, e1), d, st);
}
