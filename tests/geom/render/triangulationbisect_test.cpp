/*
 * Checks the two edge bisections of RenderFaceUpdate on small hand-traced meshes and on long
 * generated ones. A test fills the point, triangle and segment lists of a BisectFace, runs one
 * bisection, which changes those lists in place, and reads them back. In the expected lists a
 * split triangle keeps its place with the half at the edge's start, and the half at its end is
 * appended. The exact corner lists therefore depend on the order of the add calls.
 */
#include "retriangulationtesting.h"

namespace {

using Corners = std::vector<std::array<int, 3>>;

// The lists that both bisections work on, points with their own indices as source vertices.
struct BisectFace {
    // Takes its own copy of the points, so normals must be altered before construction, and
    // appended midpoints do not reach the caller's list.
    explicit BisectFace(const RetriPoints& p) : points(p)
    {
        for (std::size_t k = 0; k < points.size(); ++k) sourceOf.push_back(static_cast<int>(k));
    }
    // The points must be in place first, since the triangle is built from them. Each call extends
    // tris and triFace together, which keeps them parallel.
    void add(int a, int b, int c, int face = 0)
    {
        tris.emplace_back(a, b, c, points);
        triFace.push_back(face);
    }
    void nonManifold()
    {
        RenderFaceUpdate::bisectNonMfdTriEdg(collapsed, constrained, points, localOf, sourceOf, tris, triFace);
    }
    // Does not receive triFace, so the face given to add has no effect here and triFace is not
    // extended with the new halves.
    void spanning() { RenderFaceUpdate::bisectSpanningTriEdg(collapsed, constrained, points, localOf, sourceOf, tris); }

    RetriPoints points;
    std::vector<int> sourceOf;
    std::vector<RenderTriUpdate> tris;
    std::vector<int> triFace;
    RenderTriUpdate::Constrained constrained{8, true};
    RenderFaceUpdate::Collapsed collapsed{8, true};
    DirectLevelMap<int> localOf{16, 0};
};

// The edge 0 (0, 0, 0) - 1 (1, 0, 0) with the third corners 2 (0.5, 1, 0), 3 (0.5, -1, 0),
// 4 (0.5, 0, 1); 5 (2, 0, 0).
RetriPoints spinePoints()
{
    return planarPoints({{0, 0, 0}, {1, 0, 0}, {0.5, 1, 0}, {0.5, -1, 0}, {0.5, 0, 1}, {2, 0, 0}});
}

TEST(BisectNonMfdTriEdg, ThreeTrianglesOnAnEdgeSplitOnlyTheFaceThatMeetsItTwice)
{
    BisectFace face(spinePoints());
    face.add(0, 1, 2, 7);
    face.add(1, 0, 3, 8);
    face.add(0, 1, 4, 7);
    face.nonManifold();
    EXPECT_EQ(face.points.size(), 7u);
    expectNear(face.points[6].first, vnvec::DVec3(0.5, 0, 0), "midpoint");
    expectNear(face.points[6].second, vnvec::DVec3(0, 0, 1), "normal");
    // A midpoint has no source vertex, which is marked by -1.
    EXPECT_EQ(face.sourceOf.back(), -1);
    // Face 7 has triangles 0 and 2 on the edge, so both take midpoint 6 and their second halves
    // follow at 3 and 4. Face 8 keeps the whole edge 0 - 1, which now has one triangle, while 0 -
    // 6 and 6 - 1 have two each.
    EXPECT_EQ(cornersOf(face.tris), (Corners{{0, 6, 2}, {1, 0, 3}, {0, 6, 4}, {6, 1, 2}, {6, 1, 4}}));
    EXPECT_EQ(face.triFace, (std::vector<int>{7, 8, 7, 7, 7}));
    // The halves keep the whole's normals.
    EXPECT_EQ(face.tris[3].normal, face.tris[0].normal);
    EXPECT_EQ(face.tris[3].refNormal, face.tris[0].refNormal);
}

TEST(BisectNonMfdTriEdg, TwoTrianglesAndSegmentsToKeepOrCollapseAreLeftAlone)
{
    struct Case {
        const char* what;
        int constrain;  // 0 none, 1 kept segment, 2 replaced segment, 3 collapsed segment
        bool third;
        bool splits;
    };
    const std::vector<Case> cases = {
        {"two triangles", 0, false, false},
        {"kept segment", 1, true, false},
        {"collapsed segment", 3, true, false},
        {"replaced segment", 2, true, true},
    };
    for (const Case& c : cases) {
        BisectFace face(spinePoints());
        // The stored value is true for a kept segment and false for a replaced one; only the kept
        // one prevents the split. The pair is given as (1, 0) although the first triangle runs
        // from 0 to 1.
        if (c.constrain == 1 || c.constrain == 2) face.constrained.insert(1, 0, c.constrain == 1);
        if (c.constrain == 3) face.collapsed.insert(1, 0);
        face.add(0, 1, 2, 7);
        face.add(1, 0, 3, 8);
        if (c.third) face.add(0, 1, 4, 7);
        face.nonManifold();
        // Splitting two of three triangles gives 3 + 2 = 5.
        EXPECT_EQ(face.tris.size(), c.third ? (c.splits ? 5u : 3u) : 2u) << c.what;
        EXPECT_EQ(face.points.size(), c.splits ? 7u : 6u) << c.what;
        EXPECT_EQ(face.triFace.size(), face.tris.size()) << c.what;
    }
}

TEST(BisectNonMfdTriEdg, FailuresOfAFaceThreeTimesOnAnEdgeAndOfUnevenCounts)
{
    BisectFace thrice(spinePoints());
    for (int third : {2, 3, 4}) thrice.add(0, 1, third, 7);
    expectFailure(thrownBy([&] { thrice.nonManifold(); }), "Internal_geometry_error", "one face thrice");

    // Faces A, A, B: face B's midpoint splits one triangle only.
    BisectFace uneven(spinePoints());
    // The faces come as 7, 7, 8 here but as 7, 8, 7 in the first test, where the split succeeds,
    // so the order of these calls matters.
    uneven.add(0, 1, 2, 7);
    uneven.add(0, 1, 3, 7);
    uneven.add(0, 1, 4, 8);
    expectFailure(thrownBy([&] { uneven.nonManifold(); }), "TOLVEX_assertion_failure", "uneven");
}

// A strip of face 1 on both sides of a spine with fins of face 2 on it: every strip triangle
// at the spine is split once, the fins keep their edges, and the mesh becomes manifold.
TEST(BisectNonMfdTriEdg, ALongSpineWithFinsBecomesManifold)
{
    constexpr int n = 1000;
    std::vector<vnvec::DVec3> positions;
    for (int i = 0; i <= n; ++i) {
        positions.emplace_back(i, 0, 0);   // spine 3i
        positions.emplace_back(i, 1, 0);   // above 3i + 1
        positions.emplace_back(i, -1, 0);  // below 3i + 2
    }
    BisectFace face(planarPoints(positions));
    // For i = 0 the three loops add (0, 3, 1), (3, 0, 2) and (3, 0, 5), so the triangles at each
    // spine edge come in the face order 1, 2, 1. The fins lie in the strip's plane and overlap its
    // lower half, which does no harm because only connectivity and summed area are checked.
    for (int i = 0; i < n; ++i) face.add(3 * i, 3 * i + 3, 3 * i + 1, 1);
    for (int i = 0; i < n; ++i) face.add(3 * i + 3, 3 * i, 3 * i + 2, 2);
    for (int i = 0; i < n; ++i) face.add(3 * i + 3, 3 * i, 3 * i + 5, 1);
    const double area = signedArea(face.points, face.tris);
    face.nonManifold();
    // Of the 3n triangles the 2n of the strip are split: 4n + n = 5n, with one new point per spine
    // edge.
    EXPECT_EQ(face.tris.size(), 5u * n);
    EXPECT_EQ(face.points.size(), positions.size() + n);
    EXPECT_NEAR(signedArea(face.points, face.tris), area, 1e-6);
    std::vector<RenderTriUpdate> strip;
    for (std::size_t t = 0; t < face.tris.size(); ++t)
        if (face.triFace[t] == 1) strip.push_back(face.tris[t]);
    EXPECT_EQ(strip.size(), 4u * n);
    expectManifold(strip, "strip");
    for (const auto& [edge, count] : edgeUse(face.tris)) EXPECT_LE(count, 2) << edge.first << "-" << edge.second;
}

// Points 0 .. 3 on a collapsing chain along the x axis, 4 and 5 above it.
RetriPoints chainPoints()
{
    return planarPoints({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {1, 1, 0}, {2, 1, 0}});
}

TEST(BisectSpanningTriEdg, EdgesAcrossOneCollapsedChainAreSplit)
{
    // Points 0 and 2 are joined through 1 by collapsed segments, but 0 - 2 is no segment itself,
    // so it spans the chain. Its midpoint coincides with point 1 and is still a new point, 6.
    BisectFace once(chainPoints());
    once.collapsed.insert(0, 1);
    once.collapsed.insert(2, 1);
    once.add(0, 2, 4);
    once.spanning();
    EXPECT_EQ(cornersOf(once.tris), (Corners{{0, 6, 4}, {6, 2, 4}}));
    expectNear(once.points[6].first, vnvec::DVec3(1, 0, 0), "midpoint");
    EXPECT_EQ(once.sourceOf.back(), -1);

    // Edges (0, 2) and (3, 0) both span the chain 0 - 1 - 2 - 3; (2, 3) is a segment.
    BisectFace twice(chainPoints());
    twice.collapsed.insert(0, 1);
    twice.collapsed.insert(1, 2);
    twice.constrained.insert(2, 3, true);
    twice.collapsed.insert(2, 3);
    twice.add(0, 2, 3);
    twice.spanning();
    EXPECT_EQ(twice.points.size(), 8u);
    expectNear(twice.points[6].first, vnvec::DVec3(1, 0, 0), "first midpoint");
    expectNear(twice.points[7].first, vnvec::DVec3(1.5, 0, 0), "second midpoint");
    // Splitting 0 - 2 at 6 gives (0, 6, 3) and (6, 2, 3). Splitting 3 - 0 of the first at 7 then
    // leaves (7, 6, 3) in its place and appends (0, 6, 7). Edge 6 - 3 stays, although it lies
    // along the chain.
    EXPECT_EQ(cornersOf(twice.tris), (Corners{{7, 6, 3}, {6, 2, 3}, {0, 6, 7}}));
}

TEST(BisectSpanningTriEdg, EdgesBetweenComponentsOrToAConstrainedEndStay)
{
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> collapsed;
        std::vector<std::pair<int, int>> constrained;
        std::array<int, 3> tri;
    };
    // In turn: 1 and 2 lie on different collapsed chains; 5 is reached from 0 only over a
    // constrained segment; 0 - 2 spans a chain but is a segment itself; and constrained segments
    // alone form no collapsed chain.
    const std::vector<Case> cases = {
        {"two components", {{0, 1}, {2, 3}}, {}, {1, 2, 4}},
        {"constrained end", {{0, 1}}, {{1, 5}}, {0, 5, 4}},
        {"constrained edge", {{0, 1}, {1, 2}}, {{0, 2}}, {0, 2, 4}},
        {"no collapsed segment", {}, {{0, 1}, {1, 2}}, {0, 2, 4}},
    };
    for (const Case& c : cases) {
        BisectFace face(chainPoints());
        for (const auto& [a, b] : c.collapsed) face.collapsed.insert(a, b);
        for (const auto& [a, b] : c.constrained) face.constrained.insert(a, b, true);
        face.add(c.tri[0], c.tri[1], c.tri[2]);
        face.spanning();
        EXPECT_EQ(face.tris.size(), 1u) << c.what;
        EXPECT_EQ(face.points.size(), 6u) << c.what;
    }
    BisectFace empty(chainPoints());
    empty.collapsed.insert(0, 2);
    empty.spanning();
    EXPECT_TRUE(empty.tris.empty());
}

// A long collapsing chain under a row of triangles that each span two of its segments: every
// spanning edge is split once and the triangles keep their area.
TEST(BisectSpanningTriEdg, ALongChainUnderSpanningTriangles)
{
    constexpr int n = 1500;
    std::vector<vnvec::DVec3> positions;
    for (int i = 0; i <= 2 * n; ++i) positions.emplace_back(i, 0, 0);
    for (int i = 0; i < n; ++i) positions.emplace_back(2 * i + 1, 1, 0);
    BisectFace face(planarPoints(positions));
    for (int i = 0; i < 2 * n; ++i) face.collapsed.insert(i, i + 1);
    // Index of the first point above the chain, after the chain's points 0 .. 2n.
    const int top = 2 * n + 1;
    for (int i = 0; i < n; ++i) face.add(2 * i, 2 * i + 2, top + i);
    for (int i = 0; i + 1 < n; ++i) face.add(top + i, 2 * i + 2, top + i + 1);
    const double area = signedArea(face.points, face.tris);
    face.spanning();
    // There are n triangles standing on the chain and n - 1 hanging between them; only the
    // standing ones are split, so 2n + n - 1 = 3n - 1.
    EXPECT_EQ(face.tris.size(), 3u * n - 1);
    EXPECT_EQ(face.points.size(), positions.size() + n);
    EXPECT_NEAR(signedArea(face.points, face.tris), area, 1e-6);
    expectManifold(face.tris, "chain");
    for (const RenderTriUpdate& t : face.tris)
        for (int k = 0; k < 3; ++k) {
            const int a = t.vtx[k], b = t.vtx[(k + 1) % 3];
            // Midpoints have indices above 2n, so only an edge between two original chain points
            // fails here.
            EXPECT_FALSE(a <= 2 * n && b <= 2 * n) << "edge " << a << "-" << b << " still spans";
        }
}

// Where the normals at an edge's ends cancel, as where a face folds back over the edge, its
// midpoint takes the normal of the triangle it was made for.
TEST(BisectTriEdg, CancellingEndNormalsGiveTheMidpointTheTriangleNormal)
{
    RetriPoints opposed = spinePoints();
    // The end normals (0, 0, 1) and (0, 0, -1) now sum to zero and give no direction.
    opposed[1].second = vnvec::DVec3(0, 0, -1);
    BisectFace nonManifold(opposed);
    nonManifold.add(0, 1, 2, 7);
    nonManifold.add(1, 0, 3, 8);
    nonManifold.add(0, 1, 4, 7);
    nonManifold.nonManifold();
    ASSERT_EQ(nonManifold.points.size(), 7u);
    // This is the normal of the third triangle (0, 1, 4): (1, 0, 0) x (0.5, 0, 1) = (0, -1, 0).
    // The first triangle would have given (0, 0, 1).
    expectNear(nonManifold.points[6].second, vnvec::DVec3(0, -1, 0), "non-manifold midpoint");

    RetriPoints turned = chainPoints();
    turned[2].second = vnvec::DVec3(0, 0, -1);
    BisectFace spanning(turned);
    spanning.collapsed.insert(0, 1);
    spanning.collapsed.insert(2, 1);
    spanning.add(0, 2, 4);
    spanning.spanning();
    ASSERT_EQ(spanning.points.size(), 7u);
    expectNear(spanning.points[6].second, vnvec::DVec3(0, 0, 1), "spanning midpoint");
}

}  // namespace
