#pragma once

#include "tqgeom/meshelem.h"
#include "tqgeom/tqgeom_export.h"
#include "tqutil/vnvec.h"
#include "vnvec/smallset.h"
#include "vnvec/tqboolvectorsparse.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <span>
#include <utility>
#include <vector>

class OctTree;

namespace octtree_detail {
struct CornerBox;
struct FlatCells;

// Holds the flat copy of a tree's cells that the crossing walks read. A copy of the holder, or
// one assigned to, holds none.
class TQGEOM_API FlatCopy {
public:
    FlatCopy() = default;
    FlatCopy(const FlatCopy&) {}
    FlatCopy& operator=(const FlatCopy&);
    ~FlatCopy();

    // The copy made at the tree's current change count, else null. A call that finds none makes
    // one once enough calls have found none since the last one was made, so that making it costs
    // no more than the walks it speeds up; safe on any number of threads at once.
    const FlatCells* get(const OctTree& tree) const;

private:
    void drop();

    mutable std::atomic<const FlatCells*> cells_{nullptr};
    mutable std::atomic<std::uint64_t> misses_{0};
    mutable std::mutex making_;
};
}  // namespace octtree_detail

// Spatial index over a fixed point set: triangles, segments and tagged points, entered by the
// indices of their points, sorted into cubic cells of the local frame that maps the data's box
// onto [-1, 1]^3. Queries that do not change the tree may run at once on any threads (OpenMP
// teams nested or not), each thread marking examined items in a mark set of its own; adding and
// removing items runs alone. The crossing walks from the root read a flat copy of the cells and the
// triangles' corners, made lazily after the tree changed through its member functions; after
// writing the public fields directly, call changed().
class TQGEOM_API OctTree {
public:
    using MarkSet = vnvec::TqBoolVectorSparse<2048>;

    struct Triangle {
        MeshTri nodes;
        int id = 0;
        // REMOVED and INSIDE bits.
        int flags = 0;
        // Unit normal in local coordinates.
        vnvec::DVec3 normal;

        static constexpr int REMOVED = 1;
        static constexpr int INSIDE = 2;

        bool isRemoved() const { return (flags & REMOVED) != 0; }
        // The normal from the local corners; a unit vector perpendicular to the longer edge from
        // corner 0 when they are collinear, (1, 0, 0) when they coincide.
        void init(const OctTree& tree);
    };

    struct LocalSegment {
        vnvec::DVec3 start, end, dir;
        double len2 = 0;

        LocalSegment() = default;
        LocalSegment(const vnvec::DVec3& a, const vnvec::DVec3& b) : start(a), end(b) { setDirection(); }
        // dir and len2 from start and end.
        void setDirection()
        {
            dir = end - start;
            len2 = dir.norm2();
        }
    };

    struct Segment {
        int p0 = 0, p1 = 0, id = 0;
    };

    struct PointItem {
        int point = 0, tag = 0;
    };

    // Contact types: see triangleIntersection and segmentTriangleIntersection.
    struct TriangleTriangleInter {
        int tri = 0, type = 0;
    };
    struct TriangleSegmentInter {
        int seg = 0, type = 0;
    };
    struct SegmentTriangleInter {
        int tri = 0, type = 0;
        // Along the segment, 0 at its start and 1 at its end.
        double param = 0;
    };
    struct TrianglePointDistance {
        int tri = 0;
        double dist2 = 0;
    };

    // Orientation of a ray's hit relative to the hit triangle's normal.
    enum HitType { AGAINST_NORMAL = 0, ALONG_NORMAL = 1, UNDETERMINED = 2 };
    struct ShootHit {
        int tri = 0;
        HitType type = UNDETERMINED;
        double param = 0;
    };

    using TriangleHits = vnvec::SmallSet<TriangleTriangleInter, 16>;
    using SegmentHits = vnvec::SmallSet<TriangleSegmentInter, 8>;
    using CrossingHits = vnvec::SmallSet<SegmentTriangleInter, 8>;
    using NearTriangles = vnvec::SmallSet<TrianglePointDistance, 48>;
    using NearItems = vnvec::SmallSet<int, 10>;
    using NearSegments = vnvec::SmallSet<std::pair<int, double>, 10>;

    // A point item of a leaf whose cube holds it: its local point, number and point index.
    struct PointCopy {
        vnvec::DVec3 local;
        int number = 0, point = 0;
    };

    // One cell; only leaves hold items, one item may lie in several leaves.
    struct TQGEOM_API SubOct {
        vnvec::DVec3 center;
        // Squared radius of the circumscribed sphere plus tolerance.
        double r2 = 0;
        double radius = 0;
        double halfSize = 0;
        vnvec::SmallSet<int, 32> tris;
        std::vector<int> segs;
        std::vector<int> pts;
        // The items of pts whose local points lie in the cube of the leaf, widened by the cubes'
        // slack, in the same order; the local points as they were when entered.
        std::vector<PointCopy> ptCopies;
        // Empty for a leaf, else 8 cells; bit 0, 1, 2 of the child number set for +x, +y, +z.
        std::vector<SubOct> children;

        // Building and maintenance: octtree.cpp.
        bool isLeaf() const { return children.empty(); }
        bool isEmpty() const { return tris.empty() && segs.empty() && pts.empty(); }
        void addTriangle(const OctTree& tree, int slot);
        void addSegment(const OctTree& tree, int number, const LocalSegment& seg);
        void addPoint(const OctTree& tree, int number);
        // True when the cell holds nothing afterwards; an emptied subtree becomes one leaf.
        bool removeTriangle(const OctTree& tree, int slot);
        // Splits a leaf into eight children.
        void rehash(const OctTree& tree);
        // As addTriangle, without entering the slot twice into a leaf.
        void reAddTriangle(const OctTree& tree, int slot);
        // Appends every leaf holding the slot and every ancestor of one, each ancestor after
        // its first holding subtree.
        bool findTriIx(int slot, std::vector<SubOct*>& cells) const;
        void calculate(int& nCells, int& nEmptyLeaves) const;
        // ptCopies anew from the tree's local points, in this cell and below.
        void refreshPointCopies(const OctTree& tree);

        // Intersection traversals of the queries: octtreeintersect.cpp. Each examines an item once
        // per mark set.
        void checkIntersection(const OctTree& tree, const Triangle& query, TriangleHits& hits, MarkSet& marks) const;
        void checkIntersection(const OctTree& tree, const Triangle& query, SegmentHits& hits, MarkSet& marks) const;
        void checkIntersection(const OctTree& tree, const LocalSegment& query, CrossingHits& hits,
                               MarkSet& marks) const;

        // Proximity traversals of the queries: octtreeproximity.cpp. Each examines an item once per
        // mark set. rho is the search radius in local units; dist, best and the distances found are
        // in the caller's units.
        void findTriangleNearPoint(const OctTree& tree, int point, MarkSet& marks, NearTriangles& out,
                                   double dist) const;
        void findPointNearVertex(const OctTree& tree, int point, MarkSet& marks, NearItems& out, double dist) const;
        void findSegmentNearVertex(const OctTree& tree, int point, MarkSet& marks, NearItems& out, double dist) const;
        void findSegmentNearVertex(const OctTree& tree, int point, MarkSet& marks, NearSegments& out,
                                   double dist) const;
        // The shortest distance below best to a segment that does not end at the point, else best.
        double findShortestSegmentDistanceVertex(const OctTree& tree, int point, MarkSet& marks, double best) const;

    private:
        // Building and maintenance: octtree.cpp.
        // Appends the point item to ptCopies when the leaf's cube holds it.
        void copyPoint(const OctTree& tree, int number);
        // Enters the slot into this cell, which holds it, or into the children that hold it.
        template <bool Again>
        void enterTriangle(const OctTree& tree, int slot, const octtree_detail::CornerBox& box);
        template <bool Again>
        void enterChildren(const OctTree& tree, int slot, const octtree_detail::CornerBox& box);
        // Splits a leaf whose list (of items whose corner points corners gives) holds enough
        // items of different shapes.
        template <class List, class Corners>
        void splitIfFull(const OctTree& tree, const List& list, const Corners& corners);
    };

    // Construction, items, cells, mark sets and triangle distances: octtree.cpp.
    // Not usable before init.
    OctTree();
    // The frame of the points' box.
    OctTree(const std::vector<vnvec::DVec3>& points, bool sharedVertexTouch);
    // The frame of the given box, with room for nTriangles triangles.
    OctTree(double xmin, double xmax, double ymin, double ymax, double zmin, double zmax, int nTriangles,
            const std::vector<vnvec::DVec3>& points, bool sharedVertexTouch);
    virtual ~OctTree();
    // Sets the local frame of the box and the local points; stored items are kept. A box of no
    // extent (or none at all) gets extent 1 on every axis around its centre.
    void init(double xmin, double xmax, double ymin, double ymax, double zmin, double zmax,
              const std::vector<vnvec::DVec3>& points);
    // The slot of the triangle; freed slots are reused last in, first out.
    int addTriangle(const MeshTri& tri, int id, bool inside);
    // A slot that is free or outside the table changes nothing.
    void removeTriangle(int slot);
    void addSegment(int p0, int p1, int id);
    void addPoint(int point, int tag);
    void calculate(int& nCells, int& nEmptyLeaves) const;
    int getNumPoints() const { return static_cast<int>(localPoints.size()); }
    // The local point of a point in the caller's coordinates.
    vnvec::DVec3 toLocal(const vnvec::DVec3& p) const;
    // The largest axis scale: no two points lie farther apart locally than this times their distance.
    double maxScale() const { return std::max({scale[0], scale[1], scale[2]}); }
    static double trianglePointDistance2(const std::vector<vnvec::DVec3>& pts, const Triangle& t,
                                         const vnvec::DVec3& q, vnvec::DVec2& st);
    static double trianglePointDistance2(const vnvec::DVec3& p0, const vnvec::DVec3& p1, const vnvec::DVec3& p2,
                                         const vnvec::DVec3& q, vnvec::DVec2& st);
    // Squared distance of p0 + s e0 + t e1 (s, t >= 0, s + t <= 1) closest to q, d = p0 - q.
    static double trianglePointDistance2Aux(const vnvec::DVec3& d, const vnvec::DVec3& e0, const vnvec::DVec3& e1,
                                            vnvec::DVec2& st);
    // Counts a change of the cells, items or points: the flat copy is made anew when needed.
    void changed() const { ++changes_; }
    std::uint64_t changes() const { return changes_; }

    // Intersection queries: octtreeintersect.cpp.
    // Each checkIntersection clears its result set and answers whether it found anything.
    // Stored triangles that meet the triangle of the points tri.
    bool checkIntersection(const MeshTri& tri, TriangleHits& hits) const;
    // Stored triangles that meet the triangle of three corners in the caller's coordinates; enters
    // them as temporary points, so it must run alone.
    bool checkIntersection(const vnvec::DVec3* corners, TriangleHits& hits);
    // Stored segments that meet the triangle of the points tri.
    bool checkIntersection(const MeshTri& tri, SegmentHits& hits) const;
    // Stored triangles crossed by the segment from point p0 to point p1, without those with a
    // corner at p0 or p1.
    bool checkIntersection(int p0, int p1, CrossingHits& hits) const;
    // Stored triangles crossed by the segment from a to b in the caller's coordinates.
    bool checkIntersection(const vnvec::DVec3& a, const vnvec::DVec3& b, CrossingHits& hits) const;
    // Sets the direction of seg and appends the stored triangles it crosses; neither clears hits
    // nor prepares the calling thread's mark set.
    bool checkIntersectionAux(LocalSegment& seg, CrossingHits& hits) const;
    // 0 no contact, 1 intersecting or overlapping, 2 touching at their one shared corner, 3 sharing
    // one edge without folding over, 4 the same corners.
    int triangleIntersection(const Triangle& a, const Triangle& b) const;
    // An edge of either triangle meets the other.
    bool triangleIntersectionCareful(const Triangle& a, const Triangle& b) const;
    static bool segment2DIntersect(const vnvec::DVec2& a, const vnvec::DVec2& b, const vnvec::DVec2& c,
                                   const vnvec::DVec2& d);
    // 0 no contact, 1 crossing the inside, 2 an end at a corner, 3 any other contact, 4 in the
    // triangle's plane across an edge. param: where the segment crosses the plane, or in the
    // plane its first crossing with an edge.
    int segmentTriangleIntersection(const Triangle& t, const LocalSegment& s, double& param) const;
    // As above for the triangle of the local corners p with the unit normal n.
    int segmentTriangleIntersection(const vnvec::DVec3 (&p)[3], const vnvec::DVec3& n, const LocalSegment& s,
                                    double& param) const;
    // segmentTriangleIntersection for corners on one line or at one point, which have no inside:
    // the segment crossing the corners' plane at param touches them there or not at all.
    int degenerateContact(const vnvec::DVec3 (&p)[3], const LocalSegment& s, double param) const;
    // The local point lies in the tetrahedron of the local corners.
    bool pointInTet(int point, vnvec::DVec3* corners) const;
    // The local point lies on the side of the plane a, b, c that (b - a) x (c - a) points to.
    bool inHalfPlane(int point, const vnvec::DVec3& a, const vnvec::DVec3& b, const vnvec::DVec3& c) const;

    // Proximity queries, rays and inside tests: octtreeproximity.cpp.
    // The proximity queries measure on the caller's points; a tree without them finds nothing.
    // Items closer than dist (strict) to the point.
    void findTriangleNearPoint(int point, double dist, NearTriangles& out) const;
    void findPointNearVertex(int point, double dist, NearItems& out) const;
    void findSegmentNearVertex(int point, double dist, NearItems& out) const;
    void findSegmentNearVertex(int point, double dist, NearSegments& out) const;
    // Sorts segment numbers, each found by findSegmentNearVertex(point, dist, out), into the order
    // in which it reports them.
    void orderAsFound(int point, double dist, std::span<int> numbers) const;
    // The distance to the closest segment without an end at the point, or maxDist if none is closer.
    double findShortestSegmentDistanceVertex(int point, double maxDist) const;
    // A ray from the point at (s, t) of a stored triangle along its normal (reversed by flip),
    // hits ordered along it; false for a degenerate triangle (hits untouched) or an unclear hit.
    bool shoot(int slot, double s, double t, bool flip, std::vector<ShootHit>& hits) const;
    // A ray from p in pseudo-random directions, the same at every call, until every hit is clean.
    bool shoot(const vnvec::DVec3& p, std::vector<ShootHit>& hits) const;
    // p lies on the side of the nearest crossed triangle that its normal points to, or that
    // triangle was added as inside.
    bool isInside(const vnvec::DVec3& p) const;
    static double pointSegmentDistance2(const vnvec::DVec3& p, const LocalSegment& s);
    static double pointSegmentDistance2(const vnvec::DVec3& p, const LocalSegment& s, vnvec::DVec3& closest);
    // A segment of length zero measures as its point.
    static double segmentSegmentDistance2(const LocalSegment& a, const LocalSegment& b);
    // The squared distance from c to the segment is below r2.
    static bool sphereSegmentIntersect(const vnvec::DVec3& c, double r2, const LocalSegment& s)
    {
        const double u = -dot(s.start - c, s.dir) / s.len2;
        const vnvec::DVec3 closest = u >= 0 && u <= 1 ? s.start + u * s.dir : u < 0 ? s.start : s.end;
        return (closest - c).norm2() < r2;
    }

    const std::vector<vnvec::DVec3>* origPoints = nullptr;
    bool sharedVertexTouch = true;
    double tol = 1e-8;
    std::vector<vnvec::DVec3> localPoints;
    std::vector<Triangle> triangles;
    std::vector<Segment> segments;
    std::vector<PointItem> pointItems;
    std::vector<int> freeSlots;
    double scale[3] = {1, 1, 1};
    double aspect = 1;
    double shift[3] = {0, 0, 0};
    SubOct root;
    // Every local point lies in the root cube, up to rounding: the proximity queries then read
    // only the cells whose cubes come within the search radius.
    bool pointsInCube = true;

protected:
    // Construction, items, cells, mark sets and triangle distances: octtree.cpp.
    // The calling thread's mark set, cleared and sized for n items of this tree. It lives as long
    // as the thread and serves one query at a time.
    MarkSet& prepareMarks(std::size_t n) const;
    // The calling thread's mark set as this tree's last query on the thread left it, else prepared.
    MarkSet& threadMarks(std::size_t n) const;
    bool holdsTriangle(const SubOct& cell, int slot) const { return holdsTriangle(cell, triangles[slot]); }
    bool holdsTriangle(const SubOct& cell, const Triangle& t) const;
    bool holdsPoint(const SubOct& cell, int number) const;

    // Intersection queries: octtreeintersect.cpp.
    LocalSegment localSegment(int p0, int p1) const { return {localPoints[p0], localPoints[p1]}; }
    // The query triangle of the points tri.
    Triangle queryTriangle(const MeshTri& tri) const;

    // Proximity queries, rays and inside tests: octtreeproximity.cpp.
    // out cleared, then (root.*find)(tree, point, marks, out, dist) with the calling thread's mark
    // set prepared for n items, unless the caller's points are missing.
    template <class Out>
    void proximityQuery(std::size_t n, int point, double dist, Out& out,
                        void (SubOct::*find)(const OctTree&, int, MarkSet&, Out&, double) const) const;
    // The ray from the local point x along the unit d, cut slightly beyond the local cube.
    static LocalSegment ray(const vnvec::DVec3& x, const vnvec::DVec3& d);
    // The hits of the records, ordered along the ray d; false when one is unclear.
    bool toHits(CrossingHits& records, const vnvec::DVec3& d, std::vector<ShootHit>& hits) const;

    // The nearest crossing: octtreenearest.cpp.
    // Of the crossings that the segment query of s reports, the one of the smallest param, the first
    // reported of equal ones; false when it reports none. copy: what flat.get gave for the query.
    bool nearestCrossing(const LocalSegment& s, const octtree_detail::FlatCells* copy,
                         SegmentTriangleInter& nearest) const;

    // Tells the mark sets of different trees apart; a copy shares its original's.
    std::uint64_t markKey;
    mutable std::uint64_t changes_ = 0;
    octtree_detail::FlatCopy flat;
};
