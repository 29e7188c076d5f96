/*
 * Checks the octree's contact, proximity, shooting and inside queries against hand-worked tables,
 * loops over the stored items, and second runs of the same query. The scene types hold the points
 * beside a tree built on them and enter triangles, segments and point items by point number; the
 * tests then compare the reported slots, contact types, params and distances, often exactly and in
 * order. Random scenes start from fixed seeds. The later tests use a derived tree that shows
 * whether queries already read a flat copy of the cells: early queries walk the cells, later ones
 * the copy, and a change of triangles drops it. The last test runs queries from several threads
 * and from nested teams.
 */
#include "tqgeom/octtree.h"
#include "tqgeom/octtreenearestsegments.h"

#include <gtest/gtest.h>

#include <omp.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

namespace {

using vnvec::DVec3;

// Corners of a positively oriented tetrahedron in the cube [-1, 1]^3 (local frame = caller's).
const DVec3 A(-0.5, -0.5, -0.5), B(0.5, -0.5, -0.5), C(0, 0.5, -0.5), D(0, 0, 0.5);
// Its faces with normals pointing into it.
const MeshTri INWARD[4] = {MeshTri(0, 1, 2), MeshTri(3, 0, 2), MeshTri(3, 1, 0), MeshTri(3, 2, 1)};

// A tree over [-1, 1]^3 on its own copy of the points.
struct Scene {
    // Must stay declared before tree: members are initialised in declaration order, and the tree's
    // initialiser reads this vector after the constructor's argument has been moved into it.
    std::vector<DVec3> pts;
    OctTree tree;

    explicit Scene(std::vector<DVec3> points, bool sharedVertexTouch = true)
        : pts(std::move(points)), tree(-1, 1, -1, 1, -1, 1, 0, pts, sharedVertexTouch)
    {
    }
    // The tetrahedron's corners are points 0 to 3; with its inward faces entered.
    static std::vector<DVec3> withTetrahedron(std::vector<DVec3> more)
    {
        // The four corners go in front, so the first extra point becomes number 4, whatever else a
        // test adds. The triangles in INWARD rely on the numbers 0 to 3.
        more.insert(more.begin(), {A, B, C, D});
        return more;
    }
    void addTetrahedron()
    {
        // All four faces get the same second argument, 0, so a hit can tell them apart just by its
        // slot: 0 is the base and 1 to 3 are the faces that meet at the apex.
        for (const MeshTri& t : INWARD) tree.addTriangle(t, 0, false);
    }
};

// Stores the base triangle alone, queries with a triangle given by point numbers, and returns the
// contact type, or 0 when the query reports nothing. The query triangle itself is never stored.
// The checks are EXPECT because gtest's ASSERT macros need a function that returns void.
int contactWithBase(const std::vector<DVec3>& extra, const MeshTri& query, bool sharedVertexTouch)
{
    Scene scene(Scene::withTetrahedron(extra), sharedVertexTouch);
    scene.tree.addTriangle(MeshTri(0, 1, 2), 0, false);
    OctTree::TriangleHits hits;
    if (!scene.tree.checkIntersection(query, hits)) return 0;
    EXPECT_EQ(hits.size(), 1);
    EXPECT_EQ(hits[0].tri, 0);
    return hits[0].type;
}

// Each row builds its own scene, so the numbers 4, 5 and 6 refer to that row's extra points. The
// expected types are 1 for a real crossing or overlap, 2 for a shared corner, 3 for a shared edge,
// 4 for the same three corners and 0 for no contact.
TEST(OctTreeQueryTest, TriangleContactTypes)
{
    // Extra points from index 4 on; the stored triangle is the base (0, 1, 2) in z = -0.5.
    struct Case {
        const char* what;
        std::vector<DVec3> extra;
        MeshTri query;
        // Handed to the tree's constructor. The two rows of a merely shared corner use the same
        // points with both values and expect 2 either way; with false, a piercing opposite edge
        // still has to give 1.
        bool sharedVertexTouch;
        int type;
    };
    // Worked examples: the edge from (0, -0.2, -0.8) to (0, -0.2, -0.2) meets the base's plane at
    // y = -0.2, where the base spans x from -0.35 to 0.35, so it pierces. The disjoint coplanar
    // triangle starts at x = 0.45 for y = 0.2, where the base ends at 0.15; their bounding boxes
    // still overlap, so a box test alone would not separate them.
    const Case cases[] = {
        {"shared edge, folded away", {}, MeshTri(0, 1, 3), true, 3},
        {"the same triangle", {}, MeshTri(1, 2, 0), true, 4},
        {"coplanar neighbour on the same side", {{0.1, 0.3, -0.5}}, MeshTri(0, 1, 4), true, 1},
        {"coplanar neighbour on the other side", {{0, -0.9, -0.5}}, MeshTri(1, 0, 4), true, 3},
        {"one shared corner, touch flag", {{-0.9, -0.9, 0.3}, {-0.9, -0.5, 0.6}}, MeshTri(0, 4, 5), true, 2},
        {"one shared corner, touching only", {{-0.9, -0.9, 0.3}, {-0.9, -0.5, 0.6}}, MeshTri(0, 4, 5), false, 2},
        {"one shared corner, opposite edge pierces", {{0, -0.2, -0.8}, {0, -0.2, -0.2}}, MeshTri(0, 4, 5), false, 1},
        {"coplanar overlap", {{-0.2, -0.7, -0.5}, {0.2, -0.7, -0.5}, {0, 0, -0.5}}, MeshTri(4, 5, 6), true, 1},
        {"coplanar, contained", {{-0.1, -0.3, -0.5}, {0.1, -0.3, -0.5}, {0, -0.1, -0.5}}, MeshTri(4, 5, 6), true, 1},
        {"coplanar, containing", {{-0.9, -0.8, -0.5}, {0.9, -0.8, -0.5}, {0, 0.9, -0.5}}, MeshTri(4, 6, 5), true, 1},
        {"coplanar, disjoint", {{0.45, 0.2, -0.5}, {0.9, 0.2, -0.5}, {0.7, 0.6, -0.5}}, MeshTri(4, 5, 6), true, 0},
        {"crossing", {{0, -0.2, -0.8}, {0.1, -0.2, -0.2}, {-0.1, -0.1, -0.2}}, MeshTri(4, 5, 6), true, 1},
        {"above", {{0, -0.2, -0.4}, {0.1, -0.2, -0.2}, {-0.1, -0.1, -0.2}}, MeshTri(4, 5, 6), true, 0},
        {"beside the plane's cut", {{0.9, 0.9, -0.8}, {0.9, 0.9, -0.2}, {0.8, 0.7, -0.2}}, MeshTri(4, 5, 6), true, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(contactWithBase(c.extra, c.query, c.sharedVertexTouch), c.type) << c.what;
}

// Here the query triangle is given by coordinates instead of point numbers. The point count is
// checked at the end because such a query must leave no new points in the tree.
TEST(OctTreeQueryTest, TriangleQueryByCorners)
{
    Scene scene(Scene::withTetrahedron({}));
    scene.addTetrahedron();
    // The highest corner is at z = -0.7, which is 0.2 below the base, so nothing is met.
    const DVec3 corners[3] = {{0, -0.2, -0.8}, {0.1, -0.2, -0.7}, {-0.1, -0.1, -0.7}};
    OctTree::TriangleHits hits;
    EXPECT_FALSE(scene.tree.checkIntersection(corners, hits));
    // Two corners are now at z = -0.2, above the base but still within the side faces, so slot 0
    // is the one contact although all four faces are stored.
    const DVec3 piercing[3] = {{0, -0.2, -0.8}, {0.1, -0.2, -0.2}, {-0.1, -0.1, -0.2}};
    ASSERT_TRUE(scene.tree.checkIntersection(piercing, hits));
    ASSERT_EQ(hits.size(), 1);
    EXPECT_EQ(hits[0].tri, 0);
    EXPECT_EQ(hits[0].type, 1);
    EXPECT_EQ(scene.tree.getNumPoints(), 4);
}

// A segment's contact with the base has its own numbering: 1 inside the triangle, 2 at a corner, 3
// on an edge, 4 for a segment in the plane that crosses an edge. The param runs from 0 at a to 1
// at b.
TEST(OctTreeQueryTest, SegmentContactTypes)
{
    Scene scene(Scene::withTetrahedron({}));
    scene.tree.addTriangle(MeshTri(0, 1, 2), 0, false);
    struct Case {
        const char* what;
        DVec3 a, b;
        int type;  // 0: not reported
        double param;
    };
    // Params by hand: going from z = -0.8 to -0.2, the plane z = -0.5 comes after 0.3 of 0.6,
    // hence 0.5. In the plane, going from y = -0.3 to -0.9, the edge at y = -0.5 comes after 0.2
    // of 0.6, hence 1/3. A segment that stays in the plane inside the triangle crosses no edge and
    // is not reported.
    const Case cases[] = {
        {"through the inside", {0, -0.2, -0.8}, {0, -0.2, -0.2}, 1, 0.5},
        {"ends at a corner", {-0.5, -0.5, -0.5}, {-0.5, -0.5, 0}, 2, 0},
        {"through an edge's middle", {0, -0.5, -0.8}, {0, -0.5, -0.2}, 3, 0.5},
        {"ends on an edge", {0, -0.5, -0.5}, {0, -0.5, 0}, 3, 0},
        {"in the plane across an edge", {0, -0.3, -0.5}, {0, -0.9, -0.5}, 4, 1.0 / 3},
        {"in the plane inside", {-0.1, -0.3, -0.5}, {0.1, -0.3, -0.5}, 0, 0},
        {"short of the plane", {0, -0.2, -0.8}, {0, -0.2, -0.6}, 0, 0},
        {"beside the triangle", {0.8, 0.8, -0.8}, {0.8, 0.8, -0.2}, 0, 0},
    };
    for (const Case& c : cases) {
        OctTree::CrossingHits hits;
        EXPECT_EQ(scene.tree.checkIntersection(c.a, c.b, hits), c.type != 0) << c.what;
        if (c.type == 0) continue;
        ASSERT_EQ(hits.size(), 1) << c.what;
        EXPECT_EQ(hits[0].type, c.type) << c.what;
        EXPECT_NEAR(hits[0].param, c.param, 1e-12) << c.what;
        // A contact at an end may come out slightly beyond it, so the param is held to 0 and 1
        // widened by the tree's tolerance, not to the exact range.
        EXPECT_GE(hits[0].param, -scene.tree.tol);
        EXPECT_LE(hits[0].param, 1 + scene.tree.tol);
    }
}

// Triangles without area have no usable plane, so a crossing counts just where the segment really
// meets the line or point that the corners span.
TEST(OctTreeQueryTest, DegenerateTrianglesReportOnlyRealContact)
{
    // Triangle 0 has three corners on the x axis, the middle one listed first; triangle 1 all at one point.
    Scene scene({{0, 0, 0}, {-0.5, 0, 0}, {0.5, 0, 0}, {0.2, 0.3, 0.1}, {0.2, 0.3, 0.1}, {0.2, 0.3, 0.1}});
    scene.tree.addTriangle(MeshTri(0, 1, 2), 0, false);
    scene.tree.addTriangle(MeshTri(3, 4, 5), 1, false);
    struct Case {
        const char* what;
        DVec3 a, b;
        int tri, type;  // type 0: not reported
        double param;
    };
    // The first row passes (0.3, 0, 0) halfway, between the corners at x = 0 and x = 0.5, and
    // counts as an edge contact; at x = 0.7 the same move misses. The coincident triangle at (0.2,
    // 0.3, 0.1) gives 3 when a segment runs through it, 2 when one ends there, and nothing when
    // the segment passes 0.1 above it.
    const Case cases[] = {
        {"across the line between corners", {0.3, -0.2, -0.2}, {0.3, 0.2, 0.2}, 0, 3, 0.5},
        {"across the line beyond the outer corner", {0.7, -0.2, -0.2}, {0.7, 0.2, 0.2}, 0, 0, 0},
        {"across the plane beside the line", {0.3, 0.4, -0.2}, {0.3, 0.4, 0.2}, 0, 0, 0},
        {"far across the plane", {0.9, 0.9, -0.9}, {0.9, -0.9, 0.9}, 0, 0, 0},
        {"ending at the outer corner", {-0.5, 0, 0}, {-0.5, 0.3, 0.4}, 0, 2, 0},
        {"ending on the line", {0.1, 0, 0}, {0.1, 0.3, 0.4}, 0, 3, 0},
        {"through the point", {-0.2, 0.1, 0.1}, {0.6, 0.5, 0.1}, 1, 3, 0.5},
        {"ending at the point", {0.2, 0.3, 0.1}, {0.6, 0.6, 0.6}, 1, 2, 0},
        {"passing the point", {-0.2, 0.1, 0.2}, {0.6, 0.5, 0.2}, 1, 0, 0},
    };
    for (const Case& c : cases) {
        OctTree::CrossingHits hits;
        scene.tree.checkIntersection(c.a, c.b, hits);
        if (c.type == 0) {
            // A row of type 0 rules out the triangle it names and says nothing about the other
            // one, so the whole list is searched instead of being required to be empty.
            EXPECT_TRUE(std::none_of(hits.begin(), hits.end(), [&](const auto& h) { return h.tri == c.tri; })) << c.what;
            continue;
        }
        // Exactly one hit also shows that the other degenerate triangle stayed out of the answer.
        ASSERT_EQ(hits.size(), 1) << c.what;
        EXPECT_EQ(hits[0].tri, c.tri) << c.what;
        EXPECT_EQ(hits[0].type, c.type) << c.what;
        EXPECT_NEAR(hits[0].param, c.param, 1e-12) << c.what;
    }
}

// Given point numbers instead of coordinates, the query skips triangles that have either end as a
// corner; otherwise an edge of the mesh would always meet its own neighbours.
TEST(OctTreeQueryTest, SegmentQueryByPointsLeavesOutTheTrianglesAtItsEnds)
{
    Scene scene(Scene::withTetrahedron({{0, -0.1, -0.9}}));
    scene.addTetrahedron();
    OctTree::CrossingHits hits;
    // From the apex down through the base: the three faces at the apex are left out.
    ASSERT_TRUE(scene.tree.checkIntersection(3, 4, hits));
    // Point 4 lies below the base, so the segment from the apex really pierces it. Faces 1 to 3
    // all have corner 3 and are skipped.
    ASSERT_EQ(hits.size(), 1);
    EXPECT_EQ(hits[0].tri, 0);
    EXPECT_EQ(hits[0].type, 1);
    ASSERT_TRUE(scene.tree.checkIntersection(D, scene.pts[4], hits));
    // By coordinates the same segment also touches the three faces at the apex: 3 + 1 = 4. The
    // list held one hit before the call, so it was replaced, not appended to.
    EXPECT_EQ(hits.size(), 4);
    // Along an edge of the base, between two of its corners.
    EXPECT_FALSE(scene.tree.checkIntersection(0, 1, hits));
    // Each of the four faces has corner 0 or corner 1, so none is left to report.
    EXPECT_TRUE(hits.empty());
}

// The point is passed by number and the tetrahedron by its corners' coordinates, so no triangles
// have to be stored.
TEST(OctTreeQueryTest, PointInTetrahedron)
{
    // This is (0, -0.125, -0.25), strictly inside, and becomes point 4. Point 5 is beside the
    // tetrahedron, and point 6 lies 0.1 below its base.
    const DVec3 centroid = (A + B + C + D) / 4;
    Scene scene(Scene::withTetrahedron({centroid, {0.4, 0.4, 0}, {0, 0, -0.6}}));
    DVec3 corners[4] = {A, B, C, D};
    ASSERT_EQ(A[1], B[1]);
    EXPECT_TRUE(scene.tree.pointInTet(4, corners));
    EXPECT_FALSE(scene.tree.pointInTet(5, corners));
    EXPECT_FALSE(scene.tree.pointInTet(6, corners));
    // A corner of the tetrahedron counts as inside, so the border belongs to it.
    EXPECT_TRUE(scene.tree.pointInTet(0, corners));
    // D lies on the side to which the normal of A, B, C points. Swapping B and C turns the normal
    // around and with it the answer.
    EXPECT_TRUE(scene.tree.inHalfPlane(3, A, B, C));
    EXPECT_FALSE(scene.tree.inHalfPlane(3, A, C, B));
}

TEST(OctTreeQueryTest, TriangleAgainstSegments)
{
    Scene scene(Scene::withTetrahedron({{0, -0.2, -0.8}, {0, -0.2, -0.2}, {0.8, 0.8, 0.8}}));
    OctTree::SegmentHits hits;
    // A leftover entry, to show that the query empties the list even when the tree has no segments
    // at all.
    hits.push_back({7, 7});
    EXPECT_FALSE(scene.tree.checkIntersection(MeshTri(0, 1, 2), hits));
    EXPECT_TRUE(hits.empty());
    // Slots count up from 0 in the order of adding, while 100 to 102 are the callers' numbers.
    // Slot 0 runs above the base and is missed, slot 1 pierces it, and slot 2 starts at its corner
    // 0; the hits carry the slots.
    scene.tree.addSegment(6, 3, 100);
    scene.tree.addSegment(4, 5, 101);
    scene.tree.addSegment(0, 3, 102);
    ASSERT_TRUE(scene.tree.checkIntersection(MeshTri(0, 1, 2), hits));
    ASSERT_EQ(hits.size(), 2);
    EXPECT_EQ(hits[0].seg, 1);
    EXPECT_EQ(hits[0].type, 1);
    EXPECT_EQ(hits[1].seg, 2);
    EXPECT_EQ(hits[1].type, 2);
}

// Random triangles and segments in a cube, many enough to split the tree.
std::vector<DVec3> randomPoints(std::mt19937& random, int n, double half)
{
    std::uniform_real_distribution<double> coord(-half, half);
    std::vector<DVec3> pts;
    for (int i = 0; i < n; ++i) pts.emplace_back(coord(random), coord(random), coord(random));
    return pts;
}

// Compares the tree walk with a test of each segment against all 300 triangles. The tree has to be
// split for this to say anything about walking cells, hence the check that the root is no leaf.
TEST(OctTreeQueryTest, SegmentCrossingsMatchEveryPairTest)
{
    std::mt19937 random(11);
    std::vector<DVec3> pts;
    // Small triangles around random centres.
    std::uniform_real_distribution<double> offset(-0.15, 0.15);
    // Centres within 0.8 and offsets within 0.15 keep all corners within 0.95, inside the tree's
    // cube.
    for (const DVec3& c : randomPoints(random, 300, 0.8))
        for (int k = 0; k < 3; ++k) pts.push_back(c + DVec3(offset(random), offset(random), offset(random)));
    Scene scene(pts);
    for (int i = 0; i < 300; ++i) scene.tree.addTriangle(MeshTri(3 * i, 3 * i + 1, 3 * i + 2), i, false);
    ASSERT_FALSE(scene.tree.root.isLeaf());
    const std::vector<DVec3> ends = randomPoints(random, 200, 1);
    int crossings = 0;
    for (int k = 0; k + 1 < 200; k += 2) {
        OctTree::CrossingHits hits;
        scene.tree.checkIntersection(ends[k], ends[k + 1], hits);
        std::set<std::pair<int, int>> found, expected;
        // A triangle may lie in several leaves that one segment passes. The insertion fails on a
        // repeated pair, so this catches a triangle reported once per leaf.
        for (const auto& h : hits) EXPECT_TRUE(found.insert({h.tri, h.type}).second) << "reported twice";
        // The cube is [-1, 1]^3, where local and caller's coordinates are the same, so the ends
        // need no conversion here.
        const OctTree::LocalSegment seg(ends[k], ends[k + 1]);
        for (int slot = 0; slot < 300; ++slot) {
            double param;
            if (const int type = scene.tree.segmentTriangleIntersection(scene.tree.triangles[slot], seg, param))
                expected.insert({slot, type});
        }
        EXPECT_EQ(found, expected) << "segment " << k;
        crossings += static_cast<int>(expected.size());
    }
    // Two empty sets are equal too; this makes sure that the comparison met real crossings.
    EXPECT_GT(crossings, 20);
}

// All the distances are squared. Beyond a segment's end the nearest place is that end: (-1, 1, 0)
// is nearest to (0, 0, 0), which gives 1 + 1 = 2.
TEST(OctTreeQueryTest, SegmentDistances)
{
    using Seg = OctTree::LocalSegment;
    DVec3 closest;
    EXPECT_DOUBLE_EQ(OctTree::pointSegmentDistance2(DVec3(1, 1, 0), Seg({0, 0, 0}, {2, 0, 0}), closest), 1);
    EXPECT_EQ(closest, DVec3(1, 0, 0));
    EXPECT_DOUBLE_EQ(OctTree::pointSegmentDistance2(DVec3(-1, 1, 0), Seg({0, 0, 0}, {2, 0, 0}), closest), 2);
    EXPECT_EQ(closest, DVec3(0, 0, 0));
    EXPECT_DOUBLE_EQ(OctTree::pointSegmentDistance2(DVec3(3, 0, 1), Seg({0, 0, 0}, {2, 0, 0})), 2);
    // A segment of no length is treated as a point, where dividing by its squared length would
    // give no number: from (0, 0, 1) to (1, 1, 1) is 1 + 1 = 2.
    EXPECT_DOUBLE_EQ(OctTree::pointSegmentDistance2(DVec3(0, 0, 1), Seg({1, 1, 1}, {1, 1, 1})), 2);

    struct Case {
        Seg a, b;
        double d2;
    };
    // In the row with the ends nearest, (2, 0, 0) to (5, 2, 0) gives 9 + 4 = 13. Points take part
    // as segments of no length on either side, so both orders of the arguments are covered.
    const Case cases[] = {
        {{{0, 0, 0}, {2, 0, 0}}, {{1, -1, 0}, {1, 1, 0}}, 0},          // crossing
        {{{0, 0, 0}, {2, 0, 0}}, {{1, -1, 1}, {1, 1, 1}}, 1},          // skew
        {{{0, 0, 0}, {2, 0, 0}}, {{0, 1, 0}, {2, 1, 0}}, 1},           // parallel
        {{{0, 0, 0}, {2, 0, 0}}, {{3, 1, 0}, {4, 1, 0}}, 2},           // parallel, apart
        {{{0, 0, 0}, {2, 0, 0}}, {{5, 2, 0}, {6, 3, 0}}, 13},          // ends nearest
        {{{0, 0, 0}, {2, 0, 0}}, {{1, 3, 0}, {1, 3, 0}}, 9},           // a point beside the middle
        {{{0, 0, 0}, {2, 0, 0}}, {{-1, 1, 0}, {-1, 1, 0}}, 2},         // a point before the start
        {{{1, 3, 0}, {1, 3, 0}}, {{0, 0, 0}, {2, 0, 0}}, 9},           // the first a point
        {{{1, 1, 1}, {1, 1, 1}}, {{1, 1, 3}, {1, 1, 3}}, 4},           // two points
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(OctTree::segmentSegmentDistance2(c.a, c.b), c.d2) << c.b.start;
}

// Random items in a box that is not a cube, few enough to keep the tree one leaf.
struct ProximityScene {
    std::vector<DVec3> pts;
    OctTree tree;

    static std::vector<DVec3> points()
    {
        // The generator is local and has a fixed seed, so each scene of this type holds the same
        // points and the tests can name single ones.
        std::mt19937 random(5);
        std::uniform_real_distribution<double> x(0, 10), y(0, 1), z(-3, 0);
        std::vector<DVec3> pts;
        for (int i = 0; i < 90; ++i) pts.emplace_back(x(random), y(random), z(random));
        return pts;
    }
    ProximityScene() : pts(points()), tree(pts, true)
    {
        // Triangle i takes points 3i to 3i + 2, so every one of the 90 points is a corner of one
        // triangle. Segment i joins i and 89 - i, and point item i sits at point 2i; item numbers
        // and slots are therefore equal in this scene.
        for (int i = 0; i < 30; ++i) {
            tree.addTriangle(MeshTri(3 * i, 3 * i + 1, 3 * i + 2), i, false);
            tree.addSegment(i, 89 - i, i);
            tree.addPoint(2 * i, i);
        }
    }
};

// Compares the results without sorting them. That works because one leaf hands out its items in
// the order of adding, the same order in which the loops below collect theirs.
TEST(OctTreeQueryTest, ProximityQueriesMatchBruteForceInOneLeaf)
{
    const ProximityScene s;
    ASSERT_TRUE(s.tree.root.isLeaf());
    // The sides are about 10, 1 and 3, and the longest divided by the shortest is 10. Random
    // points do not quite reach the box's faces, hence the wide tolerance.
    EXPECT_NEAR(s.tree.aspect, 10, 1);
    // Receives a second result of the triangle distance, which is not looked at here.
    vnvec::DVec2 st;
    for (int point = 0; point < 90; point += 7) {
        // At 0.0 nothing may be found, since the comparison is strict. At 20.0 everything is,
        // because the box's diagonal is at most about sqrt(100 + 1 + 9) = 10.5.
        for (double dist : {0.0, 0.3, 1.0, 2.5, 20.0}) {
            OctTree::NearTriangles tris;
            s.tree.findTriangleNearPoint(point, dist, tris);
            std::vector<std::pair<int, double>> got, want;
            for (const auto& r : tris) got.push_back({r.tri, r.dist2});
            for (int slot = 0; slot < 30; ++slot) {
                const double d2 = OctTree::trianglePointDistance2(s.pts, s.tree.triangles[slot], s.pts[point], st);
                if (d2 < dist * dist) want.push_back({slot, d2});
            }
            // The squared distances are compared exactly, so the query and trianglePointDistance2
            // must agree to the last bit; a reordered but equivalent formula in one of them would
            // fail here.
            EXPECT_EQ(got, want) << "triangles near " << point << " within " << dist;

            OctTree::NearItems items;
            s.tree.findPointNearVertex(point, dist, items);
            std::vector<int> gotItems(items.begin(), items.end()), wantItems;
            for (int i = 0; i < 30; ++i)
                if ((s.pts[2 * i] - s.pts[point]).norm2() < dist * dist) wantItems.push_back(i);
            EXPECT_EQ(gotItems, wantItems) << "point items near " << point << " within " << dist;

            OctTree::NearItems segs;
            OctTree::NearSegments segPairs;
            s.tree.findSegmentNearVertex(point, dist, segs);
            s.tree.findSegmentNearVertex(point, dist, segPairs);
            std::vector<int> gotSegs(segs.begin(), segs.end()), wantSegs;
            std::vector<std::pair<int, double>> gotPairs(segPairs.begin(), segPairs.end()), wantPairs;
            // The limit passed to the query is also its answer when no segment is nearer, so the
            // search by hand starts from the same 2.0.
            double shortest = 2.0;
            for (int i = 0; i < 30; ++i) {
                const double d2 = OctTree::pointSegmentDistance2(s.pts[point], {s.pts[i], s.pts[89 - i]});
                if (d2 < dist * dist) {
                    wantSegs.push_back(i);
                    wantPairs.push_back({i, d2});
                }
                // Unlike the two list queries above, the shortest distance leaves out segments
                // that end at the point; they would make it 0.
                if (point != i && point != 89 - i) shortest = std::min(shortest, std::sqrt(d2));
            }
            EXPECT_EQ(gotSegs, wantSegs);
            EXPECT_EQ(gotPairs, wantPairs);
            EXPECT_DOUBLE_EQ(s.tree.findShortestSegmentDistanceVertex(point, 2.0), shortest) << point;
        }
    }
}

// Covers the limits of the proximity queries: distance 0, the point's own items, a tree set up by
// init alone, and a tree without items.
TEST(OctTreeQueryTest, ProximityEdgeCases)
{
    const ProximityScene s;
    // The query point's own item: found within any positive distance, not at distance 0.
    OctTree::NearItems items;
    s.tree.findPointNearVertex(4, 1e-9, items);
    ASSERT_EQ(items.size(), 1);
    // Item i sits at point 2i, so point 4 carries item 2.
    EXPECT_EQ(items[0], 2);
    s.tree.findPointNearVertex(4, 0, items);
    EXPECT_TRUE(items.empty());
    // Segments ending at the point never count, not even at distance 0.
    EXPECT_EQ(s.tree.findShortestSegmentDistanceVertex(0, 1e-12), 1e-12);
    OctTree::NearSegments near;
    // Segment 0 starts at point 0. This query does list it, at distance 0, while the shortest
    // distance just above ignored it and gave back its limit.
    s.tree.findSegmentNearVertex(0, 1e-6, near);
    ASSERT_EQ(near.size(), 1);
    EXPECT_EQ(near[0], std::make_pair(0, 0.0));

    // A tree without the caller's points finds nothing.
    OctTree bare;
    bare.init(0, 10, 0, 1, -3, 0, s.pts);
    bare.addPoint(4, 0);
    bare.addSegment(0, 1, 0);
    bare.findPointNearVertex(4, 1, items);
    EXPECT_TRUE(items.empty());
    // With nothing found the limit comes back unchanged, so a caller cannot tell from the number
    // alone whether a segment was found.
    EXPECT_EQ(bare.findShortestSegmentDistanceVertex(4, 3.0), 3.0);
    // Nor does a tree without items of the kind.
    const std::vector<DVec3> pts = {{0, 0, 0}, {1, 1, 1}};
    const OctTree empty(pts, true);
    OctTree::NearTriangles tris;
    empty.findTriangleNearPoint(0, 5, tris);
    EXPECT_TRUE(tris.empty());
    EXPECT_EQ(empty.findShortestSegmentDistanceVertex(0, 5), 5);
}

// Shoots rays from a place on a stored triangle and checks which triangles are met, from which
// side and in what order. The return value tells whether a ray could be shot, not whether it hit
// something.
TEST(OctTreeQueryTest, ShotsFromATriangle)
{
    // The tetrahedron, a degenerate triangle and three stacked squares' halves above it.
    Scene scene(Scene::withTetrahedron({{0, -0.5, -0.5}, {-0.9, -0.9, 0.6}, {0.9, -0.9, 0.6}, {0, 0.9, 0.6},
                                        {-0.9, -0.9, 0.8}, {0.9, -0.9, 0.8}, {0, 0.9, 0.8}}));
    scene.addTetrahedron();
    std::vector<OctTree::ShootHit> hits;
    // Up from the base, inward: out through one side face, whose inward normal faces the ray.
    ASSERT_TRUE(scene.tree.shoot(0, 0.25, 0.25, false, hits));
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_NE(hits[0].tri, 0);
    EXPECT_EQ(hits[0].type, OctTree::AGAINST_NORMAL);
    EXPECT_GT(hits[0].param, 0);
    // Down, out of the tetrahedron: nothing.
    EXPECT_TRUE(scene.tree.shoot(0, 0.25, 0.25, true, hits));
    EXPECT_TRUE(hits.empty());

    // Point 4 is the middle of the edge from 0 to 1, so this triangle has no area and no normal to
    // shoot along.
    const int flat = scene.tree.addTriangle(MeshTri(0, 1, 4), 0, false);
    // A marker entry: when no ray can be shot, the query returns false and must leave the caller's
    // list as it was, unlike a ray that misses, which empties it.
    hits.assign(1, OctTree::ShootHit{42, OctTree::ALONG_NORMAL, 0.5});
    EXPECT_FALSE(scene.tree.shoot(flat, 0.2, 0.2, false, hits));
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].tri, 42);

    // The upper plate first, the lower one (facing down) later: hits ordered along the ray.
    const int upper = scene.tree.addTriangle(MeshTri(8, 9, 10), 0, false);
    // The corner order 5, 7, 6 turns this plate's normal down, against the upward ray. The upper
    // plate's order 8, 9, 10 gives a normal that points up, along the ray.
    const int lower = scene.tree.addTriangle(MeshTri(5, 7, 6), 0, false);
    ASSERT_TRUE(scene.tree.shoot(0, 0.3, 0.3, false, hits));
    // Side face, plate at z = 0.6, plate at z = 0.8. The upper plate has the smaller slot, so
    // neither slots nor the order of adding could give this order; the params do.
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[1].tri, lower);
    EXPECT_EQ(hits[1].type, OctTree::AGAINST_NORMAL);
    EXPECT_EQ(hits[2].tri, upper);
    EXPECT_EQ(hits[2].type, OctTree::ALONG_NORMAL);
    EXPECT_LT(hits[0].param, hits[1].param);
    EXPECT_LT(hits[1].param, hits[2].param);
}

// No direction is passed when shooting from a bare point; repeating the call must pick the same
// one, as the equal param shows.
TEST(OctTreeQueryTest, ShotsFromAPointRepeat)
{
    Scene scene(Scene::withTetrahedron({}));
    scene.addTetrahedron();
    std::vector<OctTree::ShootHit> first, second;
    const DVec3 centroid = (A + B + C + D) / 4;
    ASSERT_TRUE(scene.tree.shoot(centroid, first));
    // Leaving a closed tetrahedron from inside crosses one face, and that face's inward normal is
    // against the ray.
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].type, OctTree::AGAINST_NORMAL);
    ASSERT_TRUE(scene.tree.shoot(centroid, second));
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0].tri, first[0].tri);
    EXPECT_EQ(second[0].param, first[0].param);
    // From outside the tetrahedron, below it: a ray either misses or passes through.
    ASSERT_TRUE(scene.tree.shoot(DVec3(0, -0.1, -0.9), first));
    // The direction is not known here, so both outcomes are allowed. One hit would mean that the
    // ray entered a closed surface and never left it.
    EXPECT_TRUE(first.empty() || first.size() == 2u);
}

// The side a point lies on follows from the normals of the triangles around it: inside is the side
// they point to. With no triangles, all is outside.
TEST(OctTreeQueryTest, InsideTest)
{
    const DVec3 centroid = (A + B + C + D) / 4;
    Scene none(Scene::withTetrahedron({}));
    EXPECT_FALSE(none.tree.isInside(centroid));

    Scene scene(Scene::withTetrahedron({}));
    scene.addTetrahedron();
    EXPECT_TRUE(scene.tree.isInside(centroid));
    EXPECT_TRUE(scene.tree.isInside(DVec3(0.1, -0.3, -0.4)));
    EXPECT_FALSE(scene.tree.isInside(DVec3(0, -0.1, -0.9)));
    EXPECT_FALSE(scene.tree.isInside(DVec3(0.8, 0.8, 0.8)));
    // This point lies in the base's plane but beside the base, which ends at x = 0.25 for y = 0.
    EXPECT_FALSE(scene.tree.isInside(DVec3(0.6, 0, -0.5)));

    // One wall at x = 0.5 with its normal away from the point: outside unless added as inside.
    const std::vector<DVec3> wall = {{0.5, -1, -1}, {0.5, 1, -1}, {0.5, 0, 1}, {0, 0, 0}};
    for (bool inside : {false, true}) {
        Scene plane(wall);
        plane.tree.addTriangle(MeshTri(0, 1, 2), 0, inside);
        // Makes sure of the setup: the wall's normal points to +x while the tested point is at x =
        // 0, behind it. Just the flag in addTriangle can then turn the answer to inside.
        ASSERT_GT(plane.tree.triangles[0].normal[0], 0);
        EXPECT_EQ(plane.tree.isInside(wall[3]), inside);
    }
}

// Random points in a box of the given sides, with short segments, small triangles and a point
// item at every point: a tree of many leaves.
struct ManyLeavesScene {
    std::vector<DVec3> pts;
    OctTree tree;

    static std::vector<DVec3> points(const DVec3& sides, std::mt19937& random)
    {
        std::uniform_real_distribution<double> unit(0, 1), near(-0.01, 0.01);
        std::vector<DVec3> pts;
        for (int i = 0; i < 3000; ++i) {
            DVec3 p;
            for (int axis = 0; axis < 3; ++axis) p[axis] = sides[axis] * unit(random);
            pts.push_back(p);
            // A close companion, in the box, for the short items.
            DVec3 q;
            // The companion is at most 1% of a side away along each axis. Clamping keeps it in the
            // box, so the box's sides still bound all the points.
            for (int axis = 0; axis < 3; ++axis) q[axis] = std::clamp(p[axis] + sides[axis] * near(random), 0.0, sides[axis]);
            pts.push_back(q);
        }
        return pts;
    }
    ManyLeavesScene(const DVec3& sides, std::mt19937& random) : pts(points(sides, random)), tree(pts, true)
    {
        // The 6000 points come in pairs, an even number and its companion after it. Two corners of
        // a triangle are such a pair and the third belongs to the next pair, so a triangle can
        // reach over many cells. This makes 1000 triangles, 3000 segments and 6000 point items.
        const int n = static_cast<int>(pts.size());
        for (int i = 0; i + 2 < n; i += 6) tree.addTriangle(MeshTri(i, i + 1, i + 3), i, false);
        // The caller's number is i but the slot is i / 2: the segment from point 4 to 5 has number
        // 4 and slot 2. The proximity queries report slots, so mixing the two up shows in this
        // scene.
        for (int i = 0; i < n; i += 2) tree.addSegment(i, i + 1, i);
        for (int i = 0; i < n; ++i) tree.addPoint(i, i);
    }
};

TEST(OctTreeQueryTest, ProximityQueriesMatchBruteForceInTreesOfManyLeaves)
{
    // Boxes of small, unit, medium and large sides, and two far from cubic; each searched by
    // cell cubes and, as for points outside the tree's cube, by cell spheres.
    const DVec3 boxes[] = {{0.01, 0.01, 0.01}, {1, 1, 1}, {2, 2, 2}, {1000, 1000, 1000}, {50, 2, 1}, {1, 1, 0.001}};
    std::mt19937 random(17);
    vnvec::DVec2 st;
    // Two rounds for each box: even k leaves pointsInCube set, and odd k clears it to force the
    // search by cell spheres. Each round draws new points from the same generator.
    for (int k = 0; k < 12; ++k) {
        const DVec3& sides = boxes[k / 2];
        ManyLeavesScene s(sides, random);
        ASSERT_TRUE(s.tree.pointsInCube);
        s.tree.pointsInCube = k % 2 == 0;
        int cells = 0, empty = 0;
        s.tree.calculate(cells, empty);
        // Guards against a scene that hardly splits, which would leave the walk over many cells
        // untested.
        EXPECT_GT(cells, 500) << sides;
        const double size = std::max({sides[0], sides[1], sides[2]});
        const int n = static_cast<int>(s.pts.size());
        const int triangles = static_cast<int>(s.tree.triangles.size());
        const int segments = static_cast<int>(s.tree.segments.size());
        for (int point = 0; point < n; point += 149) {
            // The brute-force squared distances from the point, measured once for both radii.
            std::vector<double> triD2(triangles), segD2(segments), ptD2(n);
            for (int slot = 0; slot < triangles; ++slot)
                triD2[slot] = OctTree::trianglePointDistance2(s.pts, s.tree.triangles[slot], s.pts[point], st);
            for (int i = 0; i < segments; ++i) {
                const OctTree::Segment& seg = s.tree.segments[i];
                segD2[i] = OctTree::pointSegmentDistance2(s.pts[point], {s.pts[seg.p0], s.pts[seg.p1]});
            }
            for (int i = 0; i < n; ++i) ptD2[i] = (s.pts[i] - s.pts[point]).norm2();
            // The radii follow the longest side, so the same two rounds make sense for a box of
            // 0.01 and for one of 1000.
            for (double dist : {0.01 * size, 0.04 * size}) {
                const double limit2 = dist * dist;
                std::vector<std::pair<int, double>> wantTris, wantSegs;
                std::vector<int> wantItems;
                double shortest = dist;
                for (int slot = 0; slot < triangles; ++slot)
                    if (triD2[slot] < limit2) wantTris.push_back({slot, triD2[slot]});
                for (int i = 0; i < segments; ++i) {
                    const OctTree::Segment& seg = s.tree.segments[i];
                    const double d2 = segD2[i];
                    if (d2 < limit2) wantSegs.push_back({i, d2});
                    // The limit shrinks as nearer segments turn up, and segments that end at the
                    // point are left out, as the query does.
                    if (seg.p0 != point && seg.p1 != point && d2 < shortest * shortest) shortest = std::sqrt(d2);
                }
                for (int i = 0; i < n; ++i)
                    if (ptD2[i] < limit2) wantItems.push_back(i);

                OctTree::NearTriangles tris;
                s.tree.findTriangleNearPoint(point, dist, tris);
                std::vector<std::pair<int, double>> gotTris;
                for (const auto& r : tris) gotTris.push_back({r.tri, r.dist2});
                // Leaves are visited in an order of their own, so the results are sorted before
                // comparing. The expected lists are already in slot order. An item that was
                // reported twice would remain as an extra entry and fail.
                std::sort(gotTris.begin(), gotTris.end());
                EXPECT_EQ(gotTris, wantTris) << sides << " point " << point << " within " << dist;

                OctTree::NearItems items, segs;
                s.tree.findPointNearVertex(point, dist, items);
                std::vector<int> gotItems(items.begin(), items.end());
                std::sort(gotItems.begin(), gotItems.end());
                EXPECT_EQ(gotItems, wantItems) << sides << " point " << point << " within " << dist;

                OctTree::NearSegments segPairs;
                s.tree.findSegmentNearVertex(point, dist, segPairs);
                s.tree.findSegmentNearVertex(point, dist, segs);
                std::vector<std::pair<int, double>> gotSegs(segPairs.begin(), segPairs.end());
                std::sort(gotSegs.begin(), gotSegs.end());
                EXPECT_EQ(gotSegs, wantSegs) << sides << " point " << point << " within " << dist;
                ASSERT_EQ(segs.size(), segPairs.size());
                // The two forms of the query must list the same segments in the same order, with
                // and without distances.
                for (int k = 0; k < segs.size(); ++k) EXPECT_EQ(segs[k], segPairs[k].first);

                EXPECT_EQ(s.tree.findShortestSegmentDistanceVertex(point, dist), shortest) << sides << " " << point;
            }
        }
    }
}

TEST(OctTreeQueryTest, NearestFirstWalksAndTheFoundOrderAgreeWithTheQuery)
{
    // The segments of a many-leaves scene split among three trees by number: a walk over them
    // hands out what the whole tree's query finds, nearest first, and orderAsFound puts the
    // query's segments back into its order. By cell cubes and by cell spheres.
    const DVec3 boxes[] = {{1, 1, 1}, {50, 2, 1}, {1, 1, 0.001}};
    std::mt19937 random(23);
    for (int k = 0; k < 6; ++k) {
        const DVec3& sides = boxes[k / 2];
        ManyLeavesScene s(sides, random);
        std::vector<std::unique_ptr<OctTree>> parts;
        for (int t = 0; t < 3; ++t) parts.push_back(std::make_unique<OctTree>(s.pts, true));
        for (int number = 0; number < static_cast<int>(s.tree.segments.size()); ++number) {
            const OctTree::Segment& seg = s.tree.segments[static_cast<std::size_t>(number)];
            // Segment number n goes to tree n % 3 and keeps n as the caller's number: segment 4
            // becomes slot 1 of the second tree but is still reported as 4. That makes the walk's
            // ids comparable with the whole tree's slots.
            parts[static_cast<std::size_t>(number % 3)]->addSegment(seg.p0, seg.p1, number);
        }
        const bool inCube = k % 2 == 0;
        s.tree.pointsInCube = inCube;
        // The parts must search in the same way as the whole tree, or a round would compare cubes
        // with spheres.
        for (auto& part : parts) part->pointsInCube = inCube;
        // The walk gets plain pointers, so parts has to keep the trees alive for as long as the
        // walk is used.
        OctTreeNearestSegments walk({parts[0].get(), parts[1].get(), parts[2].get()});
        const double size = std::max({sides[0], sides[1], sides[2]});
        for (int point = 0; point < static_cast<int>(s.pts.size()); point += 149) {
            for (double dist : {0.01 * size, 0.04 * size}) {
                OctTree::NearSegments found;
                s.tree.findSegmentNearVertex(point, dist, found);
                std::vector<std::pair<int, double>> want(found.begin(), found.end()), got;
                // The first argument is a set of bits that picks the trees: 7 = 1 + 2 + 4 takes
                // all three. Starting again for the next point reuses the same walk.
                walk.start(7, point, dist);
                for (const OctTreeNearestSegments::Found* next = walk.peek(); next; next = walk.peek()) {
                    // The entry is copied out before pop, and the pointer is fetched again
                    // afterwards instead of being kept. A null pointer ends the walk.
                    got.push_back({next->id, next->distance2});
                    walk.pop();
                }
                for (std::size_t i = 1; i < got.size(); ++i)
                    EXPECT_LE(got[i - 1].second, got[i].second) << sides << " point " << point;
                std::vector<int> numbers;
                for (const auto& [number, d2] : want) numbers.push_back(number);
                const std::vector<int> inOrder = numbers;
                // Reversing gives orderAsFound something to undo. It needs the same point and
                // distance as the query whose order it restores.
                std::reverse(numbers.begin(), numbers.end());
                s.tree.orderAsFound(point, dist, numbers);
                EXPECT_EQ(numbers, inOrder) << sides << " point " << point << " within " << dist;
                // The order found by the query was needed above, so the lists are sorted just now,
                // to compare contents regardless of order.
                std::sort(want.begin(), want.end());
                std::sort(got.begin(), got.end());
                EXPECT_EQ(got, want) << sides << " point " << point << " within " << dist;
            }
        }
    }
    // No trees, a tree without the caller's points and trees not asked for give nothing.
    OctTreeNearestSegments none;
    none.start(~0u, 0, 1);
    EXPECT_EQ(none.peek(), nullptr);
    const OctTree bare;
    OctTreeNearestSegments withBare({&bare});
    withBare.start(1, 0, 1);
    EXPECT_EQ(withBare.peek(), nullptr);
    std::mt19937 again(23);
    ManyLeavesScene s(DVec3(1, 1, 1), again);
    OctTreeNearestSegments asked({&s.tree});
    // 2 asks for the second tree, but the walk has one, so nothing is found although that tree
    // holds segments. With 1, point 0 at least finds its own segment.
    asked.start(2, 0, 1);
    EXPECT_EQ(asked.peek(), nullptr);
    asked.start(1, 0, 1);
    EXPECT_NE(asked.peek(), nullptr);
}

// A tree that tells whether its crossing walks read a flat copy of the cells.
struct CopyingTree : OctTree {
    using OctTree::OctTree;
    bool hasFlatCopy() const { return flat.get(*this) != nullptr; }
    // The marks that the calling thread's last query on the tree left.
    const MarkSet& lastMarks() const { return threadMarks(triangles.size()); }
    // isInside as every crossing of the whole segment query decides it: the nearest, the first
    // reported of equal ones. ties counts the segments whose nearest crossings were several.
    bool insideByEveryCrossing(const DVec3& p, int& ties) const
    {
        // Pairs of neighbouring entries tilt the segments off the axis; five pairs for six
        // directions make the 30 segments below.
        static constexpr double offsets[6] = {0.0255405, -0.03314602, -0.51357, 0.0022468, 0.1774126, 0.0255405};
        const DVec3 x = toLocal(p);
        for (int k = 0; k < 30; ++k) {
            const int m = k % 6, axis = m % 3;
            DVec3 end = x;
            // Just past the face of the local cube, so that the segment leaves the cube along this
            // axis. k = 0 to 5 go to +x, +y, +z, -x, -y, -z, and k = 6 starts over with the next
            // pair of offsets.
            end[axis] = m < 3 ? 1.001 : -1.001;
            end[axis == 0 ? 1 : 0] += offsets[k / 6];
            end[axis == 2 ? 1 : 2] += offsets[k / 6 + 1];
            CrossingHits records;
            root.checkIntersection(*this, LocalSegment(x, end), records, prepareMarks(triangles.size()));
            // A segment that reaches the cube's edge without meeting a triangle settles the answer
            // as outside, with no further segments.
            if (records.empty()) return false;
            const auto nearer = [](const SegmentTriangleInter& a, const SegmentTriangleInter& b) { return a.param < b.param; };
            // min_element keeps the first of equal params, so the order in which the walk reports
            // crossings decides ties.
            const SegmentTriangleInter nearest = *std::min_element(records.begin(), records.end(), nearer);
            ties += std::count_if(records.begin(), records.end(), [&](const auto& r) { return r.param == nearest.param; }) > 1;
            const Triangle& t = triangles[nearest.tri];
            if (t.flags & Triangle::INSIDE) return true;
            // The height of the point over the triangle, positive on the side to which the normal
            // points.
            const double h = dot(x - localPoints[t.nodes[0]], t.normal);
            // A hit on an edge or corner, or a point almost in the triangle's plane, gives no
            // reliable side, so the next segment is tried. If all 30 stay undecided, the point
            // counts as inside.
            if (nearest.type == 1 && std::abs(h) > 16 * tol) return h > 0;
        }
        return true;
    }
};

// Every probe inside or not as every crossing of the segment query decides, once the tree's walks
// read its flat copy; answers how many segments had several nearest crossings.
int expectInsideAsEveryCrossing(const CopyingTree& tree, const std::vector<DVec3>& probes)
{
    // Repeats the probes until the copy has been made. The upper bound ends the loop when that
    // never happens, and the check after it then fails. probes must not be empty, since its size
    // is the divisor.
    for (std::size_t k = 0; !tree.hasFlatCopy() && k < 100000; ++k) tree.isInside(probes[k % probes.size()]);
    EXPECT_TRUE(tree.hasFlatCopy());
    int ties = 0;
    for (const DVec3& p : probes) EXPECT_EQ(tree.isInside(p), tree.insideByEveryCrossing(p, ties)) << p;
    return ties;
}

using Crossing = std::tuple<int, int, double>;

// Turns hits into tuples, which compare by value. The order is kept, so two walks are equal just
// when they also report in the same order.
std::vector<Crossing> crossingsOf(const OctTree::CrossingHits& hits)
{
    std::vector<Crossing> out;
    for (const auto& h : hits) out.emplace_back(h.tri, h.type, h.param);
    return out;
}

// Small random triangles, collinear and coincident ones among them, and segments: random ones,
// ones in the planes of triangles across their edges (a little off the plane too), through and
// from corners, along edges, of no length.
struct CrossingScene {
    std::vector<DVec3> pts;
    CopyingTree tree;
    std::vector<std::pair<DVec3, DVec3>> segments;

    static std::vector<DVec3> points(std::mt19937& random)
    {
        std::uniform_real_distribution<double> offset(-0.06, 0.06);
        std::vector<DVec3> pts;
        for (const DVec3& c : randomPoints(random, 3000, 0.9))
            for (int k = 0; k < 3; ++k) pts.push_back(c + DVec3(offset(random), offset(random), offset(random)));
        for (int i = 0; i < 60; ++i) {
            const DVec3 p = pts[3 * i], q = pts[3 * i + 1];
            // Six points for two more triangles: p, the middle and q lie on one line, and p three
            // times is a single point. With 9000 points before them, 60 such groups give 3120
            // triangles, the last 120 without area.
            for (const DVec3& x : {p, (p + q) / 2, q, p, p, p}) pts.push_back(x);
        }
        return pts;
    }
    explicit CrossingScene(std::mt19937& random) : pts(points(random)), tree(-1, 1, -1, 1, -1, 1, 0, pts, true)
    {
        for (int i = 0; 3 * i + 2 < static_cast<int>(pts.size()); ++i)
            tree.addTriangle(MeshTri(3 * i, 3 * i + 1, 3 * i + 2), i, false);
        const std::vector<DVec3> ends = randomPoints(random, 400, 1);
        for (std::size_t k = 0; k + 1 < ends.size(); k += 2) segments.emplace_back(ends[k], ends[k + 1]);
        // Limited to the first 3000 triangles, which are the random ones, so the degenerate ones
        // are not picked for the special segments.
        std::uniform_int_distribution<int> pick(0, 2999);
        for (int k = 0; k < 150; ++k) {
            const int i = pick(random);
            const DVec3 &p0 = pts[3 * i], &p1 = pts[3 * i + 1], &p2 = pts[3 * i + 2];
            // Twice the way from the centroid to the middle of the edge p1 p2, so the segment
            // crosses that edge at its own middle, at param 0.5.
            const DVec3 centroid = (p0 + p1 + p2) / 3, across = centroid + 2 * ((p1 + p2) / 2 - centroid);
            // Exactly in the plane, then 5e-9 and 2e-6 along the normal, in turn: the steps from
            // lying in the plane to missing it.
            const DVec3 off = tree.triangles[i].normal * (k % 3 == 0 ? 0.0 : k % 3 == 1 ? 5e-9 : 2e-6);
            segments.emplace_back(centroid + off, across + off);
            segments.emplace_back(p0, ends[k]);
            // Mirrors the end at the corner, so that the corner is the middle of the segment. The
            // mirrored end can lie outside the tree's cube.
            segments.emplace_back(2 * p0 - ends[k], ends[k]);
            segments.emplace_back(p1, p2);
            segments.emplace_back(centroid, centroid);
        }
    }
    // The crossings of every segment, and whether its ends are inside.
    std::vector<std::vector<Crossing>> answers(const OctTree& t) const
    {
        // Two entries for each segment: the crossings of segment k are at 2k, and at 2k + 1 is one
        // tuple telling whether its start a is inside. Code that picks out crossings must step by
        // two.
        std::vector<std::vector<Crossing>> all;
        OctTree::CrossingHits hits;
        for (const auto& [a, b] : segments) {
            t.checkIntersection(a, b, hits);
            all.push_back(crossingsOf(hits));
            all.push_back({{t.isInside(a), 0, 0.0}});
        }
        return all;
    }
};

// The walk of a copy of the root, which reads the cells themselves, and every stored triangle
// tested, collinear and coincident ones too, against the tree's answers.
void expectCellAnswers(const CrossingScene& scene)
{
    const OctTree::SubOct cells = scene.tree.root;
    OctTree::MarkSet marks;
    // The walk on the cells gets marks of its own, so it leaves the calling thread's marks from
    // the query on the tree untouched; those are compared below.
    marks.resize(static_cast<int>(scene.tree.triangles.size()), false);
    for (const auto& [a, b] : scene.segments) {
        OctTree::CrossingHits hits, expected;
        scene.tree.checkIntersection(a, b, hits);
        // The set is shared by all segments here; marks left from the last one would make the walk
        // skip triangles it has not yet examined.
        marks.reset();
        // The walk on the root takes local coordinates, while the tree's own query takes the
        // caller's and converts them itself.
        const OctTree::LocalSegment seg(scene.tree.toLocal(a), scene.tree.toLocal(b));
        cells.checkIntersection(scene.tree, seg, expected, marks);
        ASSERT_EQ(crossingsOf(hits), crossingsOf(expected)) << a << " to " << b;
        // The flat walk left out only leaves of triangles that the segment does not meet.
        const OctTree::MarkSet& left = scene.tree.lastMarks();
        std::set<int> every, found;
        for (int slot = 0; slot < static_cast<int>(scene.tree.triangles.size()); ++slot) {
            double param;
            const OctTree::Triangle& t = scene.tree.triangles[slot];
            const bool met = !t.isRemoved() && scene.tree.segmentTriangleIntersection(t, seg, param);
            if (met) every.insert(slot);
            // The flat walk may examine fewer triangles than the cells' walk, but none that the
            // cells' walk did not examine.
            ASSERT_TRUE(marks.test(slot) || !left.test(slot)) << a << " to " << b << ", slot " << slot;
            // A triangle examined on the cells alone must be one the segment does not meet.
            // Leaving out any other would lose a crossing.
            ASSERT_TRUE(left.test(slot) || !marks.test(slot) || !met) << a << " to " << b << ", slot " << slot;
        }
        for (const auto& h : hits) found.insert(h.tri);
        // Compares with a test of all stored triangles, so an error common to both walks would
        // still show.
        EXPECT_EQ(found, every) << a << " to " << b;
    }
}

TEST(OctTreeQueryTest, CrossingWalksOnTheFlatCopyGiveTheAnswersOfTheCells)
{
    std::mt19937 random(5);
    CrossingScene scene(random);
    // The first walks read the cells, until enough of them make the copy worth its making.
    const auto first = scene.answers(scene.tree);
    // One round asks two queries for each of the 950 segments, enough for the copy to have been
    // made on the way. The second round then reads the copy from its first query on.
    ASSERT_TRUE(scene.tree.hasFlatCopy());
    EXPECT_EQ(scene.answers(scene.tree), first);
    expectCellAnswers(scene);
    // A copy of the tree makes its own.
    const OctTree copy = scene.tree;
    EXPECT_EQ(scene.answers(copy), first);

    // After triangles went and came, the copy is made anew.
    for (int slot = 0; slot < 3000; slot += 3) scene.tree.removeTriangle(slot);
    // The same corners in rotated order. Where i is a multiple of 21 this puts back a triangle
    // removed above; elsewhere it lies on top of one that is still there.
    for (int i = 0; i < 3000; i += 7) scene.tree.addTriangle(MeshTri(3 * i + 2, 3 * i, 3 * i + 1), -i, false);
    // Adding or removing a triangle drops the copy at once; a stale one would still report
    // triangles that are gone.
    EXPECT_FALSE(scene.tree.hasFlatCopy());
    const auto changed = scene.answers(scene.tree);
    EXPECT_NE(changed, first);
    ASSERT_TRUE(scene.tree.hasFlatCopy());
    expectCellAnswers(scene);

    // Made by one of several threads that query at once.
    scene.tree.changed();
    // Sized before the loop, so each thread writes to elements of its own and the vector never
    // grows while they run.
    std::vector<std::vector<Crossing>> parallel(scene.segments.size());
#pragma omp parallel for num_threads(4) schedule(dynamic, 3)
    for (std::size_t k = 0; k < scene.segments.size(); ++k) {
        OctTree::CrossingHits hits;
        scene.tree.checkIntersection(scene.segments[k].first, scene.segments[k].second, hits);
        parallel[k] = crossingsOf(hits);
    }
    // changed holds two entries per segment, and the crossings of segment k are at 2k.
    for (std::size_t k = 0; k < scene.segments.size(); ++k) EXPECT_EQ(parallel[k], changed[2 * k]) << k;
}

// A sphere of latitude bands of radius 0.9 in [-1, 1]^3, the normals pointing inward.
struct BandedSphere {
    std::vector<DVec3> pts;
    std::vector<MeshTri> tris;

    // Builds two poles and bands - 1 rings of 2 * bands points, and needs at least 2 bands for a
    // ring to exist. With 30 bands that is 1 + 29 * 60 + 1 = 1742 points and 2 * 60 + 28 * 60 * 2
    // = 3480 triangles.
    explicit BandedSphere(int bands)
    {
        const int around = 2 * bands;
        const double pi = std::acos(-1.0);
        pts.emplace_back(0, 0, 0.9);
        for (int i = 1; i < bands; ++i)
            for (int j = 0; j < around; ++j) {
                const double theta = pi * i / bands, phi = 2 * pi * j / around;
                pts.push_back(0.9 * DVec3(std::sin(theta) * std::cos(phi), std::sin(theta) * std::sin(phi), std::cos(theta)));
            }
        pts.emplace_back(0, 0, -0.9);
        const int south = static_cast<int>(pts.size()) - 1;
        // Point 0 is the north pole, so ring 1 starts at 1. The remainder closes a ring: with 60
        // points around, ring(2, 60) is ring(2, 0) = 61. Without it the last triangle would take
        // its corner from the next ring.
        const auto ring = [around](int i, int j) { return 1 + (i - 1) * around + j % around; };
        for (int j = 0; j < around; ++j) {
            tris.emplace_back(0, ring(1, j + 1), ring(1, j));
            tris.emplace_back(south, ring(bands - 1, j), ring(bands - 1, j + 1));
        }
        for (int i = 1; i + 1 < bands; ++i)
            for (int j = 0; j < around; ++j) {
                // Two triangles for each four-sided patch between neighbouring rings, wound so
                // that their normals point to the centre like those of the caps.
                tris.emplace_back(ring(i, j), ring(i, j + 1), ring(i + 1, j));
                tris.emplace_back(ring(i, j + 1), ring(i + 1, j + 1), ring(i + 1, j));
            }
    }
};

TEST(OctTreeQueryTest, InsideTestTakesTheNearestOfEveryCrossing)
{
    std::mt19937 random(23);
    // A closed sphere of some 6000 triangles, probed all over, near its surface and at its corners.
    const BandedSphere sphere(30);
    CopyingTree closed(-1, 1, -1, 1, -1, 1, 0, sphere.pts, true);
    for (const MeshTri& t : sphere.tris) closed.addTriangle(t, 0, false);
    std::vector<DVec3> probes = randomPoints(random, 1500, 1.2);
    for (const DVec3& p : probes)
        if (std::abs(p.norm() - 0.9) > 0.01) {
            EXPECT_EQ(closed.isInside(p), p.norm() < 0.9) << p;
        }
    std::uniform_real_distribution<double> shell(0.899, 0.901);
    // Scaled to a radius from 0.899 to 0.901, so the points fall on both sides of the facets and
    // very close to them, where one segment may not decide.
    for (const DVec3& p : randomPoints(random, 300, 1)) probes.push_back(p / p.norm() * shell(random));
    for (std::size_t i = 0; i < sphere.pts.size(); i += 11) probes.push_back(sphere.pts[i]);
    expectInsideAsEveryCrossing(closed, probes);

    // Walls on the axis planes, each of two overlapping triangles of opposite normals, one in three
    // of them added as inside: crossings at equal params, which the order of the whole walk decides.
    std::vector<DVec3> wallPoints;
    std::uniform_real_distribution<double> coord(-0.95, 0.95);
    for (int i = 0; i < 600; ++i) {
        const int axis = i % 3;
        const double level = coord(random);
        for (int corner = 0; corner < 6; ++corner) {
            DVec3 p(coord(random), coord(random), coord(random));
            // All six corners share this exact coordinate, so both triangles lie in one plane and
            // a segment that crosses both meets them at the same param.
            p[axis] = level;
            wallPoints.push_back(p);
        }
    }
    CopyingTree walls(-1, 1, -1, 1, -1, 1, 0, wallPoints, true);
    for (int i = 0; i < 600; ++i) {
        // i % 3 is also the axis, so the triangles added as inside are the first ones of the walls
        // across x.
        walls.addTriangle(MeshTri(6 * i, 6 * i + 1, 6 * i + 2), i, i % 3 == 0);
        walls.addTriangle(MeshTri(6 * i + 3, 6 * i + 5, 6 * i + 4), i, false);
    }
    // Makes sure that ties really occurred; without them the rule that the first reported crossing
    // wins would go untested.
    EXPECT_GT(expectInsideAsEveryCrossing(walls, randomPoints(random, 1000, 1)), 20);

    // Small random triangles, collinear and coincident ones among them.
    CrossingScene scattered(random);
    std::vector<DVec3> ends;
    for (const auto& [a, b] : scattered.segments) ends.insert(ends.end(), {a, b});
    expectInsideAsEveryCrossing(scattered.tree, ends);
}

// On each axis a large wall, some of them inside, just before a stack of 80 copies of another, all
// in leaves of small random triangles: a segment examines more triangles than a walk keeps as
// examined, and meets the wall, listed after the stack, again in leaves further on.
TEST(OctTreeQueryTest, InsideTestThroughStacksOfCopies)
{
    std::mt19937 random(31);
    std::uniform_real_distribution<double> offset(-0.05, 0.05);
    std::vector<DVec3> pts;
    for (const DVec3& c : randomPoints(random, 2000, 0.9))
        for (int k = 0; k < 3; ++k) pts.push_back(c + DVec3(offset(random), offset(random), offset(random)));
    // The number of the first wall point. Each axis adds six points from here on: three corners of
    // the wall, then three of the stack.
    const int walls = static_cast<int>(pts.size());
    for (int axis = 0; axis < 3; ++axis)
        for (const double level : {-0.2 + 0.1 * axis, -0.198 + 0.1 * axis})
            for (const auto& [u, v] : {std::pair(-0.8, -0.8), std::pair(0.8, -0.8), std::pair(0.0, 0.8)}) {
                DVec3 p;
                p[axis] = level;
                p[(axis + 1) % 3] = u;
                p[(axis + 2) % 3] = v;
                pts.push_back(p);
            }
    CopyingTree tree(-1, 1, -1, 1, -1, 1, 0, pts, true);
    for (int i = 0; 3 * i < walls; ++i) tree.addTriangle(MeshTri(3 * i, 3 * i + 1, 3 * i + 2), i, false);
    std::vector<DVec3> probes = randomPoints(random, 600, 1);
    for (int axis = 0; axis < 3; ++axis) {
        // For axis 1 the wall's corners start at walls + 6 and the stack's at walls + 9, matching
        // the order in which the points were entered.
        const int wall = walls + 6 * axis, stack = wall + 3;
        for (int copy = 0; copy < 80; ++copy) tree.addTriangle(MeshTri(stack, stack + 1, stack + 2), copy, false);
        // Added after its stack, so the wall has the larger slot although it is the nearer one
        // from in front. The three walls differ: plain, wound the other way, and added as inside.
        tree.addTriangle(axis == 1 ? MeshTri(wall, wall + 2, wall + 1) : MeshTri(wall, wall + 1, wall + 2), 0, axis == 2);
        // Just before the wall and between the wall and the stack.
        for (const double at : {-0.21, -0.199}) {
            DVec3 p(0.05, -0.05, 0.1);
            p[axis] = at + 0.1 * axis;
            probes.push_back(p);
        }
    }
    expectInsideAsEveryCrossing(tree, probes);
}

TEST(OctTreeQueryTest, QueriesFromFlatAndNestedRegionsGiveTheSerialResults)
{
    std::mt19937 random(3);
    std::vector<DVec3> pts = randomPoints(random, 600, 1);
    Scene scene(pts);
    for (int i = 0; i + 2 < 600; i += 3) scene.tree.addTriangle(MeshTri(i, i + 1, i + 2), i, false);
    for (int i = 0; i + 1 < 600; i += 5) scene.tree.addSegment(i, i + 1, i);
    for (int i = 0; i < 600; i += 2) scene.tree.addPoint(i, i);
    // Packs the answers of six queries into one vector, so that whole runs can be compared with a
    // single equality. It writes to local variables alone and can be run by several threads at
    // once.
    const auto query = [&](int point) {
        OctTree::CrossingHits crossings;
        scene.tree.checkIntersection(point, (point + 17) % 600, crossings);
        OctTree::NearItems near, items;
        scene.tree.findSegmentNearVertex(point, 0.3, near);
        scene.tree.findPointNearVertex(point, 0.2, items);
        std::vector<double> result;
        for (const auto& c : crossings) result.push_back(c.tri);
        // Segments become negative, starting at -1, and point items start at 1000, while triangle
        // slots stay within 0 to 199. An answer of one kind cannot pass for another, not even for
        // number 0.
        for (int n : near) result.push_back(-1 - n);
        for (int n : items) result.push_back(1000 + n);
        result.push_back(scene.tree.findShortestSegmentDistanceVertex(point, 0.5));
        result.push_back(scene.tree.isInside(pts[point]));
        return result;
    };
    // The reference run on one thread; the parallel runs below must match it exactly, including
    // the order of the items.
    std::vector<std::vector<double>> serial(600);
    for (int p = 0; p < 600; ++p) serial[p] = query(p);

    std::vector<std::vector<double>> flat(600);
#pragma omp parallel for num_threads(4) schedule(dynamic, 7)
    // Each thread fills just the elements of its own points, and the comparison waits until the
    // region has ended.
    for (int p = 0; p < 600; ++p) flat[p] = query(p);
    EXPECT_EQ(flat, serial);

    // Teams of 2 inside each thread of a team of 8: every inner thread is number 0 or 1 of its
    // team, whether the inner regions are active or not.
    const int levels = omp_get_max_active_levels();
    // With 1 the inner regions run on a single thread each; with 2 they are really parallel, up to
    // 16 threads at once. Working storage chosen by the thread number alone would then be shared
    // between teams and spoil the results.
    for (int activeLevels : {1, 2}) {
        omp_set_max_active_levels(activeLevels);
        std::vector<std::vector<double>> nested(600);
#pragma omp parallel for num_threads(8) schedule(dynamic, 1)
        // 24 chunks of 25 points cover all 600, so the inner loops never write the same element.
        for (int chunk = 0; chunk < 600; chunk += 25) {
#pragma omp parallel for num_threads(2) schedule(dynamic, 1)
            for (int p = chunk; p < chunk + 25; ++p) nested[p] = query(p);
        }
        EXPECT_EQ(nested, serial) << activeLevels << " active levels";
    }
    omp_set_max_active_levels(levels);
}

}  // namespace
