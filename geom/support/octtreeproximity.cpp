#include "octtreeflat.h"
#include "octtreewalk.h"
#include "tqgeom/octtree.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <vector>

using vnvec::DVec2;
using vnvec::DVec3;
using octtree_detail::CUBE_SLACK;
using octtree_detail::mayHold;

namespace {

// The leaves that may hold an item within rho of the local point p, handed to fetch and then to
// leaf in depth-first order.
template <class Fetch, class Leaf>
void walkNear(const OctTree& tree, const OctTree::SubOct& cell, const DVec3& p, double rho, const Fetch& fetch,
              const Leaf& leaf)
{
    octtree_detail::walk(cell, [&](const OctTree::SubOct& child) { return mayHold(tree, child, p, rho); }, fetch, leaf);
}

// Hands each item of the leaves near the point that lies within the search radius in local
// units (local gives the squared local distance of the item at an index of the leaf's list from
// the point) to visit, once, with the squared search distance dist^2 in the caller's units. An
// item closer than dist is closer than the radius in local units, up to rounding, so every item
// that visit reports passes. The local distance does not depend on the leaf: an item is marked
// and measured in the first leaf that holds it, and skipped in the others.
template <class Items, class Local, class Visit>
void scanNear(const OctTree& tree, const OctTree::SubOct& cell, int point, OctTree::MarkSet& marks, double dist,
              const Items& items, const Local& local, const Visit& visit)
{
    const double limit2 = dist * dist, rho = dist * tree.maxScale();
    const double localLimit2 = (rho + CUBE_SLACK) * (rho + CUBE_SLACK);
    const DVec3& p = tree.localPoints[point];
    const auto fetch = [&](const OctTree::SubOct& leaf) { __builtin_prefetch(items(leaf).data()); };
    walkNear(tree, cell, p, rho, fetch, [&](const OctTree::SubOct& leaf) {
        const auto& list = items(leaf);
        const int size = static_cast<int>(list.size());
        // The local distances of a batch of unmarked items first, so that their memory reads overlap.
        constexpr int BATCH = 32;
        int index[BATCH];
        double d2[BATCH];
        for (int next = 0; next < size;) {
            int n = 0;
            for (; next < size && n < BATCH; ++next)
                if (!marks.testAndSet(list[next])) index[n++] = next;
            for (int k = 0; k < n; ++k) d2[k] = local(leaf, index[k], p);
            for (int k = 0; k < n; ++k)
                if (d2[k] < localLimit2) visit(list[index[k]], limit2);
        }
    });
}

// Visits every stored segment near the point with its squared distance on the caller's points.
template <class Report>
void segmentsNear(const OctTree& tree, const OctTree::SubOct& cell, int point, OctTree::MarkSet& marks, double dist,
                  const Report& report)
{
    const std::vector<DVec3>& pts = *tree.origPoints;
    scanNear(
        tree, cell, point, marks, dist, [](const OctTree::SubOct& leaf) -> const auto& { return leaf.segs; },
        [&](const OctTree::SubOct& leaf, int index, const DVec3& p) {
            const OctTree::Segment& s = tree.segments[leaf.segs[index]];
            return OctTree::pointSegmentDistance2(p, {tree.localPoints[s.p0], tree.localPoints[s.p1]});
        },
        [&](int number, double limit2) {
            const OctTree::Segment& s = tree.segments[number];
            const double d2 = OctTree::pointSegmentDistance2(pts[point], {pts[s.p0], pts[s.p1]});
            if (d2 < limit2) report(number, d2);
        });
}

// Where a proximity query's walk comes upon a segment: the child numbers down to the first leaf
// it reaches that holds the segment, then the segment's place in that leaf's list.
struct FoundAt {
    vnvec::SmallSet<int, 32> path;
    int place = 0;

    bool operator<(const FoundAt& other) const
    {
        if (std::lexicographical_compare(path.begin(), path.end(), other.path.begin(), other.path.end())) return true;
        return std::equal(path.begin(), path.end(), other.path.begin(), other.path.end()) && place < other.place;
    }
};

// Descends, in the walk's order, only into the cells that the walk reaches within rho of p and,
// when along, that the segment was entered into; true once at names a leaf holding the segment.
bool firstLeafHolding(const OctTree& tree, const OctTree::SubOct& cell, int number, const OctTree::LocalSegment* along,
                      const DVec3& p, double rho, FoundAt& at)
{
    if (cell.isLeaf()) {
        const auto found = std::find(cell.segs.begin(), cell.segs.end(), number);
        if (found == cell.segs.end()) return false;
        at.place = static_cast<int>(found - cell.segs.begin());
        return true;
    }
    for (int k = 0; k < static_cast<int>(cell.children.size()); ++k) {
        const OctTree::SubOct& child = cell.children[static_cast<std::size_t>(k)];
        if (!mayHold(tree, child, p, rho)) continue;
        if (along && !OctTree::sphereSegmentIntersect(child.center, child.r2, *along)) continue;
        at.path.push_back(k);
        if (firstLeafHolding(tree, child, number, along, p, rho, at)) return true;
        at.path.pop_back();
    }
    return false;
}

// Minimal-standard generator, x <- 48271 x mod (2^31 - 1).
class MinStd {
public:
    std::int64_t next()
    {
        x_ = x_ * 48271 % 2147483647;
        return x_;
    }
    // In [0, 1): two outputs over (2^31 - 2)^2.
    double uniform()
    {
        constexpr double R = 2147483646.0;
        const double g1 = static_cast<double>(next()), g2 = static_cast<double>(next());
        const double c = ((g1 - 1) + (g2 - 1) * R) / (R * R);
        return c >= 1 ? std::nextafter(1.0, 0.0) : c;
    }

private:
    std::int64_t x_ = 1;
};

}  // namespace

// Traversals.

void OctTree::SubOct::findTriangleNearPoint(const OctTree& tree, int point, MarkSet& marks, NearTriangles& out,
                                            double dist) const
{
    const std::vector<DVec3>& pts = *tree.origPoints;
    scanNear(
        tree, *this, point, marks, dist, [](const SubOct& leaf) -> const auto& { return leaf.tris; },
        [&](const SubOct& leaf, int index, const DVec3& p) {
            DVec2 st;
            return trianglePointDistance2(tree.localPoints, tree.triangles[leaf.tris[index]], p, st);
        },
        [&](int slot, double limit2) {
            DVec2 st;
            const double d2 = trianglePointDistance2(pts, tree.triangles[slot], pts[point], st);
            if (d2 < limit2) out.push_back({slot, d2});
        });
}

// When every local point lies in the root cube, an item within the radius lies in the cube of a
// leaf that the walk reaches, and that leaf holds it: the copies of the items in the leaves' cubes
// are scanned. Otherwise every item of the leaves.
void OctTree::SubOct::findPointNearVertex(const OctTree& tree, int point, MarkSet& marks, NearItems& out,
                                          double dist) const
{
    const std::vector<DVec3>& pts = *tree.origPoints;
    const auto report = [&](int number, int itemPoint, double limit2) {
        if ((pts[itemPoint] - pts[point]).norm2() < limit2) out.push_back(number);
    };
    if (!tree.pointsInCube) {
        scanNear(
            tree, *this, point, marks, dist, [](const SubOct& leaf) -> const auto& { return leaf.pts; },
            [&](const SubOct& leaf, int index, const DVec3& p) {
                return (tree.localPoints[tree.pointItems[leaf.pts[index]].point] - p).norm2();
            },
            [&](int number, double limit2) { report(number, tree.pointItems[number].point, limit2); });
        return;
    }
    const double limit2 = dist * dist, rho = dist * tree.maxScale();
    const double localLimit2 = (rho + CUBE_SLACK) * (rho + CUBE_SLACK);
    const DVec3& p = tree.localPoints[point];
    const auto fetch = [](const SubOct& leaf) { __builtin_prefetch(leaf.ptCopies.data()); };
    walkNear(tree, *this, p, rho, fetch, [&](const SubOct& leaf) {
        for (const PointCopy& copy : leaf.ptCopies) {
            if (!((copy.local - p).norm2() < localLimit2) || marks.test(copy.number)) continue;
            marks.set(copy.number);
            report(copy.number, copy.point, limit2);
        }
    });
}

void OctTree::SubOct::findSegmentNearVertex(const OctTree& tree, int point, MarkSet& marks, NearItems& out,
                                            double dist) const
{
    segmentsNear(tree, *this, point, marks, dist, [&](int number, double) { out.push_back(number); });
}

void OctTree::SubOct::findSegmentNearVertex(const OctTree& tree, int point, MarkSet& marks, NearSegments& out,
                                            double dist) const
{
    segmentsNear(tree, *this, point, marks, dist, [&](int number, double d2) { out.push_back({number, d2}); });
}

double OctTree::SubOct::findShortestSegmentDistanceVertex(const OctTree& tree, int point, MarkSet& marks,
                                                          double best) const
{
    const std::vector<DVec3>& pts = *tree.origPoints;
    if (isLeaf()) {
        double b2 = best * best;
        bool closer = false;
        for (int number : segs) {
            const Segment& s = tree.segments[number];
            if (marks.test(number) || s.p0 == point || s.p1 == point) continue;
            marks.set(number);
            const double d2 = pointSegmentDistance2(pts[point], {pts[s.p0], pts[s.p1]});
            if (d2 < b2) {
                b2 = d2;
                closer = true;
            }
        }
        return closer ? std::sqrt(b2) : best;
    }
    // The cells of walkNear, the radius shrunk with every closer segment.
    const DVec3& p = tree.localPoints[point];
    const double scale = tree.maxScale();
    for (const SubOct& child : children) {
        if (mayHold(tree, child, p, scale * best))
            best = std::min(best, child.findShortestSegmentDistanceVertex(tree, point, marks, best));
    }
    return best;
}

// Proximity queries.

template <class Out>
void OctTree::proximityQuery(std::size_t n, int point, double dist, Out& out,
                             void (SubOct::*find)(const OctTree&, int, MarkSet&, Out&, double) const) const
{
    out.clear();
    if (origPoints) (root.*find)(*this, point, prepareMarks(n), out, dist);
}

void OctTree::findTriangleNearPoint(int point, double dist, NearTriangles& out) const
{
    proximityQuery(triangles.size(), point, dist, out, &SubOct::findTriangleNearPoint);
}

void OctTree::findPointNearVertex(int point, double dist, NearItems& out) const
{
    proximityQuery(pointItems.size(), point, dist, out, &SubOct::findPointNearVertex);
}

void OctTree::findSegmentNearVertex(int point, double dist, NearItems& out) const
{
    proximityQuery(segments.size(), point, dist, out, &SubOct::findSegmentNearVertex);
}

void OctTree::findSegmentNearVertex(int point, double dist, NearSegments& out) const
{
    proximityQuery(segments.size(), point, dist, out, &SubOct::findSegmentNearVertex);
}

void OctTree::orderAsFound(int point, double dist, std::span<int> numbers) const
{
    if (numbers.size() < 2) return;
    const DVec3& p = localPoints[static_cast<std::size_t>(point)];
    const double rho = dist * maxScale();
    std::vector<std::pair<FoundAt, int>> keyed(numbers.size());
    for (std::size_t k = 0; k < numbers.size(); ++k) {
        const Segment& s = segments[static_cast<std::size_t>(numbers[k])];
        const LocalSegment along = localSegment(s.p0, s.p1);
        FoundAt& at = keyed[k].first;
        keyed[k].second = numbers[k];
        // The cells the segment was entered into lead to its leaves unless the frame changed since.
        if (!firstLeafHolding(*this, root, numbers[k], &along, p, rho, at)) {
            at = FoundAt{};
            // Not reached at all: after every segment that is.
            if (!firstLeafHolding(*this, root, numbers[k], nullptr, p, rho, at)) {
                at = FoundAt{};
                at.path.push_back(std::numeric_limits<int>::max());
            }
        }
    }
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t k = 0; k < numbers.size(); ++k) numbers[k] = keyed[k].second;
}

double OctTree::findShortestSegmentDistanceVertex(int point, double maxDist) const
{
    if (!origPoints) return maxDist;
    return root.findShortestSegmentDistanceVertex(*this, point, prepareMarks(segments.size()), maxDist);
}

// Distances.

double OctTree::pointSegmentDistance2(const DVec3& p, const LocalSegment& s)
{
    DVec3 closest;
    return pointSegmentDistance2(p, s, closest);
}

double OctTree::pointSegmentDistance2(const DVec3& p, const LocalSegment& s, DVec3& closest)
{
    const double u = dot(p - s.start, s.dir) / s.len2;
    if (u >= 0 && u <= 1)
        closest = s.start + u * s.dir;
    else if (u < 0)
        closest = s.start;
    else
        closest = s.end;
    return (closest - p).norm2();
}

// Closest points with each parameter held as numerator and denominator.
double OctTree::segmentSegmentDistance2(const LocalSegment& a, const LocalSegment& b)
{
    if (b.len2 == 0) return pointSegmentDistance2(b.start, a);
    if (a.len2 == 0) return pointSegmentDistance2(a.start, b);
    const DVec3& u = a.dir;
    const DVec3& v = b.dir;
    const DVec3 w = a.start - b.start;
    const double aa = a.len2, ab = dot(u, v), bb = b.len2, aw = dot(u, w), bw = dot(v, w);
    const double den = aa * bb - ab * ab;
    double sN, sD, tN, tD;
    if (den < 1e-6) {
        sN = 0, sD = 1, tN = bw, tD = bb;
    } else {
        sN = ab * bw - bb * aw, sD = den;
        if (sN < 0) {
            sN = 0, tN = bw, tD = bb;
        } else if (sN > sD) {
            sN = sD, tN = bw + ab, tD = bb;
        } else {
            tN = aa * bw - ab * aw, tD = den;
        }
    }
    // s clamped for t fixed at an end, x the numerator over aa.
    const auto clampS = [&](double x) {
        if (x < 0)
            sN = 0;
        else if (x > aa)
            sN = sD;
        else
            sN = x, sD = aa;
    };
    if (tN < 0) {
        tN = 0;
        clampS(-aw);
    } else if (tN > tD) {
        tN = tD;
        clampS(ab - aw);
    }
    const double sc = sN / sD, tc = tN / tD;
    return (w + sc * u - tc * v).norm2();
}

// Rays.

OctTree::LocalSegment OctTree::ray(const DVec3& x, const DVec3& d)
{
    const DVec3 e = x + 3 * d;
    double f = 1;
    for (int axis = 0; axis < 3; ++axis) {
        if (e[axis] > 1.001)
            f = std::min(f, (1.001 - x[axis]) / (e[axis] - x[axis]));
        else if (e[axis] < -1.001)
            f = std::min(f, (x[axis] + 1.001) / (x[axis] - e[axis]));
    }
    return {x, x + f * 3 * d};
}

bool OctTree::toHits(CrossingHits& records, const DVec3& d, std::vector<ShootHit>& hits) const
{
    std::stable_sort(records.begin(), records.end(),
                     [](const SegmentTriangleInter& a, const SegmentTriangleInter& b) { return a.param < b.param; });
    hits.clear();
    bool ok = true;
    for (const SegmentTriangleInter& r : records) {
        HitType type = UNDETERMINED;
        if (r.type == 1) {
            const MeshTri& t = triangles[r.tri].nodes;
            const DVec3& p0 = localPoints[t[0]];
            const DVec3 m = vnvec::cross(localPoints[t[1]] - p0, localPoints[t[2]] - p0);
            if (m.norm2() > 1e-20) {
                const double md = dot(m, d) / m.norm();
                type = md > 1e-10 ? ALONG_NORMAL : md < -1e-10 ? AGAINST_NORMAL : UNDETERMINED;
            }
        }
        ok = ok && type != UNDETERMINED;
        hits.push_back({r.tri, type, r.param});
    }
    return ok;
}

bool OctTree::shoot(int slot, double s, double t, bool flip, std::vector<ShootHit>& hits) const
{
    const MeshTri& nodes = triangles[slot].nodes;
    const DVec3& p0 = localPoints[nodes[0]];
    const DVec3 e0 = localPoints[nodes[1]] - p0, e1 = localPoints[nodes[2]] - p0;
    const DVec3 n = vnvec::cross(e0, e1);
    if (n.norm2() <= 1e-20) return false;
    const DVec3 d = (flip ? -n : n) / n.norm();
    CrossingHits records, others;
    root.checkIntersection(*this, ray(p0 + s * e0 + t * e1, d), records,
                           prepareMarks(triangles.size()));
    bool clean = true;
    for (const SegmentTriangleInter& r : records) {
        if (r.tri == slot) continue;
        clean = clean && r.type == 1;
        others.push_back(r);
    }
    return toHits(others, d, hits) && clean;
}

bool OctTree::shoot(const DVec3& p, std::vector<ShootHit>& hits) const
{
    const DVec3 x = toLocal(p);
    MinStd random;
    CrossingHits records;
    DVec3 d;
    bool ok = false;
    for (int attempt = 0; attempt < 30 && !ok; ++attempt) {
        for (int axis = 0; axis < 3; ++axis) d[axis] = 2 * random.uniform() - 1;
        if (std::abs(d[2]) < 1e-5) d[2] += 0.1;
        d /= d.norm();
        records.clear();
        root.checkIntersection(*this, ray(x, d), records, prepareMarks(triangles.size()));
        ok = std::all_of(records.begin(), records.end(), [](const SegmentTriangleInter& r) { return r.type == 1; });
    }
    return toHits(records, d, hits) && ok;
}

bool OctTree::isInside(const DVec3& p) const
{
    static constexpr double offsets[5] = {0.0255405, -0.03314602, -0.51357, 0.0022468, 0.1774126};
    const DVec3 x = toLocal(p);
    const octtree_detail::FlatCells* copy = flat.get(*this);
    std::optional<octtree_detail::FlatTriangle> record;
    for (int k = 0; k < 30; ++k) {
        const int m = k % 6, l = k / 6;
        // The second offset of the last cycle wraps to the first entry.
        const double o1 = offsets[l], o2 = offsets[(l + 1) % 5];
        const int axis = m % 3;
        DVec3 end;
        end[axis] = m < 3 ? 1.001 : -1.001;
        // The two other axes in ascending order take the offsets.
        const int first = axis == 0 ? 1 : 0, second = axis == 2 ? 1 : 2;
        end[first] = x[first] + o1;
        end[second] = x[second] + o2;
        SegmentTriangleInter nearest;
        if (!nearestCrossing(LocalSegment(x, end), copy, nearest)) return false;
        // The copy holds the same, and its test has just read the triangle's record.
        if (copy != nullptr ? copy->inside[nearest.tri] : (triangles[nearest.tri].flags & Triangle::INSIDE) != 0)
            return true;
        if (nearest.type == 1) {
            const octtree_detail::FlatTriangle& t =
                copy != nullptr ? copy->triangles[nearest.tri] : record.emplace(*this, nearest.tri);
            const double h = dot(x - t.corners[0], t.normal);
            if (h > 16 * tol) return true;
            if (h < -16 * tol) return false;
        }
    }
    return true;
}
