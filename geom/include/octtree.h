#pragma once

#include "meshelem.h"
#include "tqgeom_export.h"
#include "vnvec.h"
#include "vnvec/smallset.h"
#include "vnvec/tqboolvectorsparse.h"

#include <vector>

// Spatial index over a fixed point set: triangles, segments and tagged points, entered by the
// indices of their points, sorted into cubic cells of the local frame that maps the data's box
// onto [-1, 1]^3. Queries that do not change the tree may run at once on several OpenMP
// threads, each with its own mark set; adding and removing items runs alone.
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
        // Empty for a leaf, else 8 cells; bit 0, 1, 2 of the child number set for +x, +y, +z.
        std::vector<SubOct> children;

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

    private:
        template <bool Again>
        void enterTriangle(const OctTree& tree, int slot);
        void splitIfFull(const OctTree& tree, int count);
    };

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

    static double trianglePointDistance2(const std::vector<vnvec::DVec3>& pts, const Triangle& t,
                                         const vnvec::DVec3& q, vnvec::DVec2& st);
    static double trianglePointDistance2(const vnvec::DVec3& p0, const vnvec::DVec3& p1, const vnvec::DVec3& p2,
                                         const vnvec::DVec3& q, vnvec::DVec2& st);
    // Squared distance of p0 + s e0 + t e1 (s, t >= 0, s + t <= 1) closest to q, d = p0 - q.
    static double trianglePointDistance2Aux(const vnvec::DVec3& d, const vnvec::DVec3& e0, const vnvec::DVec3& e1,
                                            vnvec::DVec2& st);
    // The squared distance from c to the segment is below r2.
    static bool sphereSegmentIntersect(const vnvec::DVec3& c, double r2, const LocalSegment& s);

    const std::vector<vnvec::DVec3>* origPoints = nullptr;
    bool sharedVertexTouch = true;
    double tol = 1e-8;
    std::vector<vnvec::DVec3> localPoints;
    std::vector<Triangle> triangles;
    std::vector<Segment> segments;
    std::vector<PointItem> pointItems;
    // One per thread, by OpenMP thread number.
    mutable std::vector<MarkSet> markSets;
    std::vector<int> freeSlots;
    double scale[3] = {1, 1, 1};
    double aspect = 1;
    double shift[3] = {0, 0, 0};
    SubOct root;

protected:
    // The calling thread's mark set, cleared and sized for n items; a thread without an entry
    // of its own gets spare, owned by the caller for the query.
    MarkSet& prepareMarks(int n, MarkSet& spare) const;

    bool holdsTriangle(const SubOct& cell, int slot) const { return holdsTriangle(cell, triangles[slot]); }
    bool holdsTriangle(const SubOct& cell, const Triangle& t) const;
    bool holdsPoint(const SubOct& cell, int number) const;
    LocalSegment localSegment(int p0, int p1) const { return {localPoints[p0], localPoints[p1]}; }
};
