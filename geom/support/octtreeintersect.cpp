/*
 * Finds which stored triangles or segments of an octree a query triangle or segment touches, and
 * in what way. A query brings its input into local coordinates and starts at the root; the
 * traversal enters the cells the query may reach and gives each leaf's entries to the exact pair
 * tests, which return 0 for no contact or a type code that goes into the hits. Marks, indexed by
 * triangle slot or segment number, keep an entry listed in several leaves from being tested again.
 * Segment queries from the root read the tree's flat copy once one is available.
 */
#include "octtreeflat.h"
#include "octtreewalk.h"
#include "tqgeom/octtree.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <span>

using vnvec::DVec2;
using vnvec::DVec3;
using octtree_detail::scan;
using octtree_detail::walk;

namespace {

// The 2D view of a plane with the normal n: the axis of n's largest component is dropped.
class Projection {
public:
    // Dropping the largest component keeps a triangle of that plane from collapsing to a line in
    // 2D. For n = (0.5, -0.8, 0.3) the y axis goes and points become (x, z); on a tie with z, z is
    // dropped.
    explicit Projection(const DVec3& n)
    {
        const double ax = std::abs(n[0]), ay = std::abs(n[1]), az = std::abs(n[2]);
        if (ax > ay && ax > az)
            setAxes(1, 2);
        else if (ay >= ax && ay > az)
            setAxes(0, 2);
        else
            setAxes(0, 1);
    }
    DVec2 operator()(const DVec3& p) const { return {p[u_], p[v_]}; }

private:
    void setAxes(int u, int v)
    {
        u_ = u;
        v_ = v;
    }
    int u_ = 0, v_ = 1;
};

// The crossing of a to b with c to d, at lambda along a to b; coincident starts meet at 0,
// (nearly) parallel segments never.
bool segment2DCrossing(const DVec2& a, const DVec2& b, const DVec2& c, const DVec2& d, double& lambda)
{
    // The limit is on a squared distance, so starts within 1e-8 of each other coincide. This comes
    // before the parallel test, so that collinear segments with a common start still meet.
    if ((a - c).norm2() < 1e-16) {
        lambda = 0;
        return true;
    }
    const DVec2 r = b - a, q = d - c;
    const double rq = vnvec::cross(r, q);
    // The product grows with both lengths as well as with the sine of the angle, so very short
    // segments also end here. It keeps the divisions below away from zero; collinear segments that
    // merely overlap count as not crossing.
    if (std::abs(rq) <= 1e-7) return false;
    const DVec2 ca = c - a;
    // For a = (0,0), b = (2,0), c = (1,-1), d = (1,1): rq = 4, and both lambda and mu come to 2 /
    // 4 = 0.5, the middle of each segment.
    lambda = vnvec::cross(ca, q) / rq;
    const double mu = vnvec::cross(ca, r) / rq;
    return lambda >= 0 && lambda <= 1 && mu >= 0 && mu <= 1;
}

// -1, 0 or +1: below, within or above tau.
int side(double d, double tau) { return d > tau ? 1 : d < -tau ? -1 : 0; }

bool allOneSide(const int (&c)[3]) { return c[0] != 0 && c[0] == c[1] && c[1] == c[2]; }

// The interval on axis L that triangle x cuts out of the other plane; d the signed distances
// of its corners from that plane, c their sides.
void planeInterval(const DVec3* x, const double* d, const int* c, int axis, double& lo, double& hi)
{
    // p is the corner whose two edges reach the other plane, o1 and o2 their far ends. Sides (1,
    // -1, -1) give p = 0, and sides (1, 0, -1) also p = 0, with corner 1 itself as one end. Three
    // zeros must not come here, as the differences of d would vanish; the caller settles coplanar
    // triangles first.
    int p, o1, o2;
    if (c[1] == c[2]) {
        p = 0, o1 = 1, o2 = 2;
    } else if (c[1] == c[0]) {
        p = 2, o1 = 1, o2 = 0;
    } else if (c[1] == 0) {
        p = 0, o1 = 1, o2 = 2;
    } else {
        p = 1, o1 = 0, o2 = 2;
    }
    // Linear interpolation to distance zero: with d[p] = 2 and d[o] = -1 the end lies 2/3 of the
    // way from p to o.
    const auto end = [&](int o) { return x[p][axis] + (x[o][axis] - x[p][axis]) * d[p] / (d[p] - d[o]); };
    const double e1 = end(o1), e2 = end(o2);
    lo = std::min(e1, e2);
    hi = std::max(e1, e2);
}

// The records of the leaf's triangles are fetched ahead of the tests, for all leaves of a walk
// first, then the corners of each leaf's triangles.
void fetchTriangles(const OctTree& tree, const OctTree::SubOct& leaf)
{
    for (int slot : leaf.tris) __builtin_prefetch(&tree.triangles[slot]);
}

// Reads the triangle records to find their nodes, so it pays off only after fetchTriangles has had
// time to bring those records in.
void fetchCorners(const OctTree& tree, const OctTree::SubOct& leaf)
{
    for (int slot : leaf.tris)
        for (int c = 0; c < 3; ++c) __builtin_prefetch(&tree.localPoints[tree.triangles[slot].nodes[c]]);
}

// checkIntersection of a segment from the root, on the tree's flat copy.
void crossFlat(const OctTree& tree, const octtree_detail::FlatCells& flat, const OctTree::LocalSegment& query,
               OctTree::CrossingHits& hits, OctTree::MarkSet& marks)
{
    // The box must be that of the same query that the exact tests use, since it decides which
    // cells and triangles they never see.
    const octtree_detail::SegmentBox box(query);
    octtree_detail::walkFlat(
        flat, box, query, [&](const octtree_detail::FlatCell& leaf) { octtree_detail::fetchEntries(flat, leaf); },
        [&](const octtree_detail::FlatCell& leaf) {
            // Each triangle once: those the segment may meet are marked.
            octtree_detail::crossLeaf(
                tree, flat, leaf, box, query, [&](const OctTree::SegmentTriangleInter& hit) { hits.push_back(hit); },
                [&](const octtree_detail::LeafEntry& entry) { return !marks.testAndSet(entry.slot); });
        });
}

}  // namespace

// Tells only whether the segments cross; the tolerances and the rule for parallel segments are
// those of segment2DCrossing.
bool OctTree::segment2DIntersect(const DVec2& a, const DVec2& b, const DVec2& c, const DVec2& d)
{
    double lambda;
    return segment2DCrossing(a, b, c, d, lambda);
}

int OctTree::segmentTriangleIntersection(const Triangle& t, const LocalSegment& s, double& param) const
{
    const DVec3 corners[3] = {localPoints[t.nodes[0]], localPoints[t.nodes[1]], localPoints[t.nodes[2]]};
    return segmentTriangleIntersection(corners, t.normal, s, param);
}

// Returns 0 for no contact, 1 for a point inside the triangle, 2 for an end of the segment at a
// corner, 3 for other contacts on the border and 4 for a segment in the triangle's plane. param is
// the position along s, 0 at its start and 1 at its end; it may be overwritten even when the
// result is 0.
int OctTree::segmentTriangleIntersection(const DVec3 (&p)[3], const DVec3& n, const LocalSegment& s,
                                         double& param) const
{
    const DVec3& p0 = p[0];
    const DVec3& p1 = p[1];
    const DVec3& p2 = p[2];
    const double w = dot(s.dir, n);
    const double h = dot(s.start - p0, n);
    // w is the change in height over the triangle's plane along s.dir and h the height of the
    // start. A segment this flat would make h / w meaningless, so it is either off the plane or
    // handled in 2D. There only crossings with the three edges count, and param is that of the
    // first edge found in corner order, not the smallest.
    if (std::abs(w) < 1e-5) {
        if (std::abs(h) > 1e-8) return 0;
        const Projection flat(n);
        const DVec2 a = flat(s.start), b = flat(s.end);
        const DVec2 corners[3] = {flat(p0), flat(p1), flat(p2)};
        for (int i = 0; i < 3; ++i) {
            double lambda;
            if (segment2DCrossing(a, b, corners[i], corners[(i + 1) % 3], lambda)) {
                param = lambda;
                return 4;
            }
        }
        return 0;
    }
    // A start at height 2 and an end at height -2 give w = -4 and param = 0.5.
    param = -h / w;
    if (param < -tol || param > 1 + tol) return 0;
    const DVec3 x = s.start + param * s.dir - p0;
    const DVec3 e0 = p1 - p0, e1 = p2 - p0;
    const double g00 = dot(e0, e0), g01 = dot(e0, e1), g11 = dot(e1, e1);
    // By the Cauchy-Schwarz inequality den is never positive apart from rounding, and it is zero
    // for collinear corners. The limit is relative to the edge lengths, so it judges shape, not
    // size; written as a negation, it also sends NaN to degenerateContact.
    const double den = g01 * g01 - g00 * g11;
    if (!(-den > 1e-14 * g00 * g11)) return degenerateContact(p, s, param);
    const double e0x = dot(e0, x), e1x = dot(e1, x);
    // Solves x = u * e0 + v * e1 from its dot products with both edges. With unit edges along x
    // and y and x = (0.25, 0.5, 0), den = -1, u = 0.25 and v = 0.5; u + v = 0.75 leaves the point
    // inside.
    const double u = (g01 * e1x - g11 * e0x) / den;
    const double v = (g01 * e0x - g00 * e1x) / den;
    if (u < -tol || u > 1 + tol || v < -tol || u + v > 1 + tol) return 0;
    // Comes before the look at param, so an end of the segment that touches the triangle's
    // interior is also type 1.
    if (u > tol && u < 1 - tol && v > tol && u + v < 1 - tol) return 1;
    if (param >= tol && param <= 1 - tol) return 3;
    // The corners in (u, v) are (0, 0) for p0, (1, 0) for p1 and (0, 1) for p2. This matters only
    // at an end of the segment; a corner touched by its middle has already returned 3.
    const bool atCorner = (u < tol && (v < tol || v > 1 - tol)) || (u > 1 - tol && v < tol);
    return atCorner ? 2 : 3;
}

// Contact with a triangle whose corners lie nearly on one line, where u and v cannot be solved
// for. The triangle is taken as its longest side, which covers the other two; param must already
// lie within the segment up to tol.
int OctTree::degenerateContact(const DVec3 (&p)[3], const LocalSegment& s, double param) const
{
    const DVec3 x = s.start + param * s.dir;
    // far is the corner farther from p[0], and from is the other end of the longest side. Corners
    // at 1, 0 and 3 on a line give far = 2, and as 3 to 0 is longer than 3 to 1, from = 1.
    const int far = (p[1] - p[0]).norm2() >= (p[2] - p[0]).norm2() ? 1 : 2;
    const int from = (p[3 - far] - p[far]).norm2() > (p[far] - p[0]).norm2() ? 3 - far : 0;
    if (pointSegmentDistance2(x, LocalSegment(p[from], p[far])) > tol * tol) return 0;
    if (param >= tol && param <= 1 - tol) return 3;
    const auto at = [&](const DVec3& c) { return (x - c).norm2() <= tol * tol; };
    return at(p[0]) || at(p[1]) || at(p[2]) ? 2 : 3;
}

// Both directions are needed: when two edges of one triangle pierce the inside of the other, no
// edge of the other touches the first.
bool OctTree::triangleIntersectionCareful(const Triangle& a, const Triangle& b) const
{
    static constexpr int edges[3][2] = {{0, 1}, {0, 2}, {1, 2}};
    const auto edgeMeets = [this](const Triangle& from, const Triangle& other) {
        double param;
        for (const auto& e : edges)
            if (segmentTriangleIntersection(other, localSegment(from.nodes[e[0]], from.nodes[e[1]]), param) != 0)
                return true;
        return false;
    };
    return edgeMeets(a, b) || edgeMeets(b, a);
}

// Returns 0 for no contact, 1 for an intersection, 2 for triangles that meet at a shared corner
// only, 3 for neighbours along a shared edge and 4 for the same three nodes. These codes differ
// from those of segmentTriangleIntersection. Sharing is judged by node number, not by position.
int OctTree::triangleIntersection(const Triangle& a, const Triangle& b) const
{
    int shared[3], k = 0;
    for (int i = 0; i < 3; ++i)
        if (b.nodes.has(a.nodes[i])) shared[k++] = a.nodes[i];
    double param;
    if (k == 3) return 4;
    if (k == 2) {
        const double c = dot(a.normal, b.normal);
        // Triangles in different planes can meet only along their shared edge. In one plane they
        // overlap if their third corners lie on the same side of that edge.
        if (c * c < 1 - tol) return 3;
        const Projection flat(a.normal);
        const DVec2 s0 = flat(localPoints[shared[0]]), s1 = flat(localPoints[shared[1]]);
        const auto third = [&](const MeshTri& t) {
            for (int i = 0; i < 3; ++i)
                if (t[i] != shared[0] && t[i] != shared[1]) return flat(localPoints[t[i]]);
            return s0;
        };
        return third(a.nodes).inHalfPlane(s0, s1) == third(b.nodes).inHalfPlane(s0, s1) ? 1 : 3;
    }
    if (k == 1) {
        // With this flag set a shared corner settles the result, and no further contact is looked
        // for.
        if (sharedVertexTouch) return 2;
        const int v = shared[0];
        // Only the edges opposite the shared corner are tested, since the other edges start at
        // that corner and would report contact every time. If the triangles meet beyond it, their
        // common line leaves one of them through its opposite edge.
        const LocalSegment oppositeB = v == b.nodes[0]   ? localSegment(b.nodes[1], b.nodes[2])
                                       : v == b.nodes[1] ? localSegment(b.nodes[0], b.nodes[2])
                                                         : localSegment(b.nodes[1], b.nodes[0]);
        if (segmentTriangleIntersection(a, oppositeB, param) != 0) return 1;
        const LocalSegment oppositeA = v == a.nodes[0]   ? localSegment(a.nodes[1], a.nodes[2])
                                       : v == a.nodes[1] ? localSegment(a.nodes[2], a.nodes[0])
                                                         : localSegment(a.nodes[0], a.nodes[1]);
        return segmentTriangleIntersection(b, oppositeA, param) != 0 ? 1 : 2;
    }

    // No shared corner: the sides of each triangle's corners relative to the other's plane.
    DVec3 pa[3], pb[3];
    double da[3], db[3];
    for (int i = 0; i < 3; ++i) {
        pa[i] = localPoints[a.nodes[i]];
        pb[i] = localPoints[b.nodes[i]];
    }
    for (int i = 0; i < 3; ++i) {
        db[i] = dot(pb[i] - pa[0], a.normal);
        da[i] = dot(pa[i] - pb[0], b.normal);
    }
    // The first pass uses a fixed tolerance. If it finds a corner on a plane, the second
    // classifies again with a thousandth of the mean distance of the corners off the planes, which
    // fits the triangles' size: five such distances summing to 1.5 give tau = 0.0003.
    double tau = 1e-6;
    int ca[3], cb[3];
    bool onPlane = false;
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < 3; ++i) {
            ca[i] = side(da[i], tau);
            cb[i] = side(db[i], tau);
        }
        if (allOneSide(cb) || allOneSide(ca)) return 0;
        onPlane = std::count(ca, ca + 3, 0) + std::count(cb, cb + 3, 0) > 0;
        if (!onPlane || pass == 1) break;
        double sum = 0;
        int off = 0;
        for (int i = 0; i < 3; ++i) {
            if (ca[i] != 0) sum += std::abs(da[i]), ++off;
            if (cb[i] != 0) sum += std::abs(db[i]), ++off;
        }
        // All six corners are on the planes, so there is no mean to take and tau stays as it is.
        if (off == 0) break;
        tau = 0.001 * sum / off;
    }

    const DVec3 cross = vnvec::cross(a.normal, b.normal);
    // The squared sine of the angle between the planes is below 0.01, or a corner touches a plane:
    // the line of the two planes is then unreliable, so the triangles are first compared in 2D.
    // Projections that do not overlap prove the triangles apart.
    if (onPlane || cross.norm2() < 0.01) {
        const bool coplanar = std::count(ca, ca + 3, 0) == 3 || std::count(cb, cb + 3, 0) == 3;
        const double c = dot(a.normal, b.normal);
        // Below about 26 degrees between the planes both projections tell nearly the same, so the
        // first one is enough.
        const bool nearlyParallel = !coplanar && c * c > 0.81;
        for (int projection = 0; projection < 2; ++projection) {
            const Projection flat(projection == 0 ? a.normal : b.normal);
            const DVec2 qa[3] = {flat(pa[0]), flat(pa[1]), flat(pa[2])};
            const DVec2 qb[3] = {flat(pb[0]), flat(pb[1]), flat(pb[2])};
            bool overlap = false;
            // Eight of the nine edge pairs suffice: two outlines that properly cross do so at
            // least twice, and two straight edges cross only once, so the last pair is never the
            // only one.
            for (int i = 0; i < 3 && !overlap; ++i)
                for (int j = 0; j < 3 && !overlap; ++j)
                    if (i != 2 || j != 2) overlap = segment2DIntersect(qa[i], qa[(i + 1) % 3], qb[j], qb[(j + 1) % 3]);
            if (!overlap) {
                // With no edges crossing, one triangle holds the other or they are apart, so one
                // corner decides. The sign of w gives the turning sense, and swapping two corners
                // hands inTriangle the same sense either way; a projection too thin to have one is
                // passed over.
                const double w = vnvec::cross(qa[1] - qa[0], qa[2] - qa[0]);
                if (w > tau)
                    overlap = qb[0].inTriangle(qa[0], qa[1], qa[2]);
                else if (w < -tau)
                    overlap = qb[0].inTriangle(qa[0], qa[2], qa[1]);
            }
            if (!overlap) {
                const double w = vnvec::cross(qb[1] - qb[0], qb[2] - qb[0]);
                if (w > tau)
                    overlap = qa[0].inTriangle(qb[0], qb[1], qb[2]);
                else if (w < -tau)
                    overlap = qa[0].inTriangle(qb[0], qb[2], qb[1]);
            }
            if (!overlap) return 0;
            if (coplanar) return 1;
            if (nearlyParallel) break;
        }
    }

    // The intervals both triangles cut out of the line of the two planes.
    const double ax = std::abs(cross[0]), ay = std::abs(cross[1]), az = std::abs(cross[2]);
    // The axis along which the common line runs most, so that the intervals on it do not shrink to
    // nothing.
    const int axis = ax > ay && ax > az ? 0 : ax <= ay && ay > az ? 1 : 2;
    double loA, hiA, loB, hiB;
    planeInterval(pa, da, ca, axis, loA, hiA);
    planeInterval(pb, db, cb, axis, loB, hiB);
    // Each lo is at most its hi, so this asks whether the closed intervals overlap: [0, 1] and [1,
    // 2] go on, [0, 1] and [2, 3] return 0. Passing is not yet a contact; the edge tests confirm
    // it.
    if (!(loB <= hiA || hiB <= hiA) || !(loB >= loA || hiB >= loA)) return 0;
    return triangleIntersectionCareful(a, b) ? 1 : 0;
}

// Whether the point lies on the side that the normal of a, b, c points to, or on the plane. The
// normal is not scaled to unit length, so the distance that tol allows shrinks as the triangle
// grows.
bool OctTree::inHalfPlane(int point, const DVec3& a, const DVec3& b, const DVec3& c) const
{
    const DVec3 n = vnvec::cross(b - a, c - a);
    return dot(n, a) - tol < dot(n, localPoints[point]);
}

// The corners must be ordered so that the normal of the first three points to the fourth, as in
// the origin, x, y, z; all four faces then face inward. In the opposite order inner points are
// refused.
bool OctTree::pointInTet(int point, DVec3* corners) const
{
    const DVec3& p = localPoints[point];
    for (int axis = 0; axis < 3; ++axis) {
        const auto [lo, hi] = std::minmax({corners[0][axis], corners[1][axis], corners[2][axis], corners[3][axis]});
        if (p[axis] < lo || p[axis] > hi) return false;
    }
    const DVec3* c = corners;
    return inHalfPlane(point, c[0], c[1], c[2]) && inHalfPlane(point, c[0], c[3], c[1]) &&
           inHalfPlane(point, c[1], c[3], c[2]) && inHalfPlane(point, c[2], c[3], c[0]);
}

// Traversals.

void OctTree::SubOct::checkIntersection(const OctTree& tree, const Triangle& query, TriangleHits& hits,
                                        MarkSet& marks) const
{
    walk(
        *this, [&](const SubOct& child) { return tree.holdsTriangle(child, query); },
        [&](const SubOct& leaf) { fetchTriangles(tree, leaf); },
        [&](const SubOct& leaf) {
            fetchCorners(tree, leaf);
            scan(leaf.tris, marks, [&](int slot) {
                if (const int type = tree.triangleIntersection(query, tree.triangles[slot])) hits.push_back({slot, type});
            });
        });
}

// Here the marks stand for segment numbers, so they must be sized by the segments and not by the
// triangles.
void OctTree::SubOct::checkIntersection(const OctTree& tree, const Triangle& query, SegmentHits& hits,
                                        MarkSet& marks) const
{
    walk(
        *this, [&](const SubOct& child) { return tree.holdsTriangle(child, query); },
        [](const SubOct& leaf) { __builtin_prefetch(leaf.segs.data()); },
        [&](const SubOct& leaf) {
            scan(leaf.segs, marks, [&](int number) {
                const Segment& s = tree.segments[number];
                double param;
                if (const int type = tree.segmentTriangleIntersection(query, tree.localSegment(s.p0, s.p1), param))
                    hits.push_back({number, type});
            });
        });
}

void OctTree::SubOct::checkIntersection(const OctTree& tree, const LocalSegment& query, CrossingHits& hits,
                                        MarkSet& marks) const
{
    // The flat copy begins at the root, so a walk from any other cell uses the linked cells. get
    // returns null until enough queries have asked for a copy: with 3200 triangles the 164th call
    // in a row without one builds it.
    const octtree_detail::FlatCells* flat = this == &tree.root ? tree.flat.get(tree) : nullptr;
    if (flat != nullptr && flat->regular) {
        crossFlat(tree, *flat, query, hits, marks);
        return;
    }
    walk(
        *this, [&](const SubOct& child) { return sphereSegmentIntersect(child.center, child.r2, query); },
        [&](const SubOct& leaf) { fetchTriangles(tree, leaf); },
        [&](const SubOct& leaf) {
            fetchCorners(tree, leaf);
            scan(leaf.tris, marks, [&](int slot) {
                double param = 0;
                if (const int type = tree.segmentTriangleIntersection(tree.triangles[slot], query, param))
                    hits.push_back({slot, type, param});
            });
        });
}

// Queries.

OctTree::Triangle OctTree::queryTriangle(const MeshTri& tri) const
{
    Triangle query;
    query.nodes = tri;
    query.init(*this);
    return query;
}

// Triangles that share nodes with tri are reported too; the type tells neighbours from
// intersections.
bool OctTree::checkIntersection(const MeshTri& tri, TriangleHits& hits) const
{
    hits.clear();
    root.checkIntersection(*this, queryTriangle(tri), hits, prepareMarks(triangles.size()));
    return !hits.empty();
}

// Lends the corners to localPoints for the length of the query, so no other query may run on the
// tree meanwhile. Their numbers are new, so no stored triangle shares a node with them, even where
// positions coincide.
bool OctTree::checkIntersection(const DVec3* corners, TriangleHits& hits)
{
    const std::size_t n = localPoints.size();
    // Set up before the first push_back, so that localPoints returns to its old length on every
    // way out, an exception included.
    struct CutBack {
        std::vector<DVec3>& points;
        std::size_t n;
        ~CutBack() { points.resize(n); }
    } cutBack{localPoints, n};
    for (int i = 0; i < 3; ++i) localPoints.push_back(toLocal(corners[i]));
    const int first = static_cast<int>(n);
    return std::as_const(*this).checkIntersection(MeshTri(first, first + 1, first + 2), hits);
}

bool OctTree::checkIntersection(const MeshTri& tri, SegmentHits& hits) const
{
    hits.clear();
    if (segments.empty()) return false;
    root.checkIntersection(*this, queryTriangle(tri), hits, prepareMarks(segments.size()));
    return !hits.empty();
}

// Triangles that use p0 or p1 as a node touch the segment there anyway, so their hits are dropped,
// along with any other contact they have with it.
bool OctTree::checkIntersection(int p0, int p1, CrossingHits& hits) const
{
    hits.clear();
    CrossingHits all;
    LocalSegment seg = localSegment(p0, p1);
    root.checkIntersection(*this, seg, all, prepareMarks(triangles.size()));
    for (const SegmentTriangleInter& hit : all) {
        const MeshTri& nodes = triangles[hit.tri].nodes;
        if (!nodes.has(p0) && !nodes.has(p1)) hits.push_back(hit);
    }
    return !hits.empty();
}

// The ends are plain positions with no node numbers, so triangles that touch them are reported as
// well.
bool OctTree::checkIntersection(const DVec3& a, const DVec3& b, CrossingHits& hits) const
{
    hits.clear();
    const LocalSegment seg(toLocal(a), toLocal(b));
    root.checkIntersection(*this, seg, hits, prepareMarks(triangles.size()));
    return !hits.empty();
}

bool OctTree::checkIntersectionAux(LocalSegment& seg, CrossingHits& hits) const
{
    // The cell and triangle tests read the direction, so it must be set before the walk. hits is
    // not cleared: new hits are added to those it holds, and the result is true if it held some
    // before.
    seg.setDirection();
    root.checkIntersection(*this, seg, hits, threadMarks(triangles.size()));
    return !hits.empty();
}
