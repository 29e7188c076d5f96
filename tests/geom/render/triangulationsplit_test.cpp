#include "retriangulationtesting.h"

#include <random>

namespace {

using Corners = std::vector<std::array<int, 3>>;
using SegmentSplits = RenderFaceUpdate::SegmentSplits;

vnvec::SmallSet<int, 2> insertedOf(const std::vector<int>& vertices)
{
    vnvec::SmallSet<int, 2> out;
    for (int v : vertices) out.push_back(v);
    return out;
}

// The working lists of one face: local points with source vertices 10, 11, ...; source
// vertices 0 .. 9 are free for insertion, at x = vertex / 10 on the x axis.
struct SplitFace {
    explicit SplitFace(const std::vector<vnvec::DVec3>& positions) : points(planarPoints(positions))
    {
        for (int v = 0; v < 10; ++v) sourceVertices.emplace_back(v / 10.0, 0, 0);
        for (std::size_t k = 0; k < positions.size(); ++k) {
            sourceVertices.push_back(positions[k]);
            sourceOf.push_back(10 + static_cast<int>(k));
            localOf.insert(10 + static_cast<int>(k), static_cast<int>(k));
        }
    }
    void add(int a, int b, int c) { tris.emplace_back(a, b, c, points); }
    void partition(const SegmentSplits& splits)
    {
        RenderFaceUpdate::partitionMergedTriEdg(splits, sourceVertices, points, localOf, sourceOf, tris, constrained);
    }
    bool kept(int a, int b) const
    {
        const bool* value = constrained.find(a, b);
        return value != nullptr && *value;
    }

    std::vector<vnvec::DVec3> sourceVertices;
    RetriPoints points;
    DirectLevelMap<int> localOf{40, 3};
    std::vector<int> sourceOf;
    std::vector<RenderTriUpdate> tris;
    RenderTriUpdate::Constrained constrained{8, true};
};

// Local 0 (0, 0), 1 (1, 0), 2 (0.5, 1), 3 (0.5, -1).
SplitFace splitFace() { return SplitFace({{0, 0, 0}, {1, 0, 0}, {0.5, 1, 0}, {0.5, -1, 0}}); }

TEST(PartitionMergedTriEdg, ARefinedSegmentBecomesAFanOfConstrainedSegments)
{
    struct Case {
        std::vector<int> inserted;
        Corners expected;
    };
    // The segment 10 - 11 refined by source vertices at x 0.5, or 0.2, 0.5, 0.8 (locals 4 ...).
    const std::vector<Case> cases = {
        {{5}, {{0, 4, 2}, {4, 1, 2}}},
        {{2, 5, 8}, {{0, 4, 2}, {4, 5, 2}, {5, 6, 2}, {6, 1, 2}}},
    };
    for (const Case& c : cases) {
        SplitFace face = splitFace();
        face.add(0, 1, 2);
        face.constrained.insert(0, 1, true);
        face.partition({{{10, 11}, {vngeom::DirAlong, insertedOf(c.inserted)}}});
        EXPECT_EQ(cornersOf(face.tris), c.expected);
        EXPECT_FALSE(face.kept(0, 1));
        ASSERT_TRUE(face.constrained.contains(0, 1));
        // The inserted points are locals 4, 5, ... in curve order.
        std::vector<int> chain = {0};
        for (int v : c.inserted) {
            const int local = 3 + static_cast<int>(chain.size());
            EXPECT_EQ(face.sourceOf[local], v);
            EXPECT_TRUE(face.localOf.contains(v));
            EXPECT_EQ(face.localOf.lookup(v), local);
            expectNear(face.points[local].first, vnvec::DVec3(v / 10.0, 0, 0), "position");
            expectNear(face.points[local].second, vnvec::DVec3(0, 0, 1), "normal");
            chain.push_back(local);
        }
        chain.push_back(1);
        for (std::size_t k = 1; k < chain.size(); ++k) EXPECT_TRUE(face.kept(chain[k - 1], chain[k]));
        for (const RenderTriUpdate& t : face.tris) EXPECT_EQ(t.normal, vnvec::DVec3(0, 0, 1));
    }
}

// Where the normals at the refined segment's ends cancel, an inserted point takes the normal of
// the triangle being split.
TEST(PartitionMergedTriEdg, CancellingEndNormalsGiveAnInsertedPointTheTriangleNormal)
{
    SplitFace face = splitFace();
    face.points[1].second = vnvec::DVec3(0, 0, -1);
    face.add(0, 1, 2);
    face.partition({{{10, 11}, {vngeom::DirAlong, insertedOf({5})}}});
    ASSERT_EQ(face.points.size(), 5u);
    expectNear(face.points[4].second, vnvec::DVec3(0, 0, 1), "inserted point");
}

TEST(PartitionMergedTriEdg, BothSidesShareThePointsAndAReversedEdgeTakesThemBackwards)
{
    SplitFace face = splitFace();
    face.add(0, 1, 2);
    face.add(1, 0, 3);
    face.partition({{{10, 11}, {vngeom::DirAlong, insertedOf({3, 6})}}});
    // Locals 4 (x 0.3) and 5 (x 0.6), made once; the second triangle runs from 11 to 10.
    EXPECT_EQ(face.points.size(), 6u);
    EXPECT_EQ(cornersOf(face.tris), (Corners{{0, 4, 2}, {1, 5, 3}, {4, 5, 2}, {5, 1, 2}, {5, 4, 3}, {4, 0, 3}}));
    expectManifold(face.tris, "two sides");
    EXPECT_NEAR(signedArea(face.points, face.tris), 1.0, 1e-12);

    // A curve running from 11 to 10 lists its points from x 0.6 down.
    SplitFace against = splitFace();
    against.add(0, 1, 2);
    against.partition({{{10, 11}, {vngeom::DirAgainst, insertedOf({6, 3})}}});
    EXPECT_EQ(cornersOf(against.tris), (Corners{{0, 5, 2}, {5, 4, 2}, {4, 1, 2}}));
    expectNear(against.points[5].first, vnvec::DVec3(0.3, 0, 0), "first point along the edge");
}

TEST(PartitionMergedTriEdg, TwoRefinedEdgesTakeTwoPassesAndAFacePointIsReused)
{
    SplitFace face = splitFace();
    face.sourceVertices[7] = vnvec::DVec3(0.75, 0.5, 0);
    face.add(0, 1, 2);
    face.partition({{{10, 11}, {vngeom::DirAlong, insertedOf({5})}}, {{11, 12}, {vngeom::DirAlong, insertedOf({7})}}});
    // Pass 1 splits (0, 1, 2) at 10 - 11 (local 4); pass 2 the appended (4, 1, 2) at 11 - 12 (local 5).
    EXPECT_EQ(cornersOf(face.tris), (Corners{{0, 4, 2}, {4, 1, 5}, {4, 5, 2}}));
    EXPECT_EQ(face.points.size(), 6u);
    for (const RenderTriUpdate& t : face.tris) EXPECT_EQ(t.flipped, (std::array<bool, 3>{false, false, false}));

    // Source vertex 13, local 3 of the face, is inserted without a new point.
    SplitFace own = splitFace();
    own.add(0, 1, 2);
    own.partition({{{10, 11}, {vngeom::DirAlong, insertedOf({13})}}});
    EXPECT_EQ(cornersOf(own.tris), (Corners{{0, 3, 2}, {3, 1, 2}}));
    EXPECT_EQ(own.points.size(), 4u);
}

TEST(PartitionMergedTriEdg, EmptySplitsAndUntouchedTrianglesAndAReplacedSegment)
{
    SplitFace face = splitFace();
    face.add(0, 1, 2);
    face.partition({});
    EXPECT_EQ(cornersOf(face.tris), (Corners{{0, 1, 2}}));
    face.partition({{{11, 13}, {vngeom::DirAlong, insertedOf({5})}}});
    EXPECT_EQ(cornersOf(face.tris), (Corners{{0, 1, 2}}));
    // An entry without inserted points refines nothing.
    face.partition({{{10, 11}, {vngeom::DirAlong, insertedOf({})}}});
    EXPECT_EQ(cornersOf(face.tris), (Corners{{0, 1, 2}}));
    EXPECT_EQ(face.points.size(), 4u);

    // A new fan segment that was replaced before (marked false) is a failure.
    face.localOf.insert(5, 3);
    face.constrained.insert(0, 3, false);
    expectFailure(thrownBy([&] { face.partition({{{10, 11}, {vngeom::DirAlong, insertedOf({5})}}}); }),
                  "TOLVEX_assertion_failure", "replaced segment");
}

// A grid whose row and column lines are refined by random points: the fans cover the same
// area, stay manifold and keep their normals, and each refined line is a chain of constrained
// segments.
TEST(PartitionMergedTriEdg, RefinedGridLinesKeepTheAreaAndStayManifold)
{
    RetriGrid grid(30);
    std::vector<vnvec::DVec3> sourceVertices(100 + grid.points.size());
    for (std::size_t k = 0; k < grid.points.size(); ++k) sourceVertices[100 + k] = grid.points[k].first;
    DirectLevelMap<int> localOf(5000, 0);
    for (std::size_t k = 0; k < grid.points.size(); ++k) localOf.insert(grid.sourceOf[k], static_cast<int>(k));
    SegmentSplits splits;
    std::mt19937 random(5);
    std::uniform_int_distribution<int> count(1, 4);
    int refined = 0;
    for (int line : {0, 7, 30}) {
        for (int i = 0; i < grid.n; ++i) {
            // Horizontal segment (i, line) - (i + 1, line) and vertical (line, i) - (line, i + 1).
            for (const auto& [a, b] : {std::pair(grid.at(i, line), grid.at(i + 1, line)),
                                       std::pair(grid.at(line, i), grid.at(line, i + 1))}) {
                vnvec::SmallSet<int, 2> inserted;
                const int n = count(random);
                for (int k = 1; k <= n; ++k) {
                    inserted.push_back(static_cast<int>(sourceVertices.size()));
                    sourceVertices.push_back(grid.points[a].first +
                                             (grid.points[b].first - grid.points[a].first) * (k / (n + 1.0)));
                }
                splits[{100 + a, 100 + b}] = {vngeom::DirAlong, inserted};
                refined += n;
            }
        }
    }
    RenderTriUpdate::Constrained constrained(64, true);
    const std::size_t before = grid.tris.size();
    RenderFaceUpdate::partitionMergedTriEdg(splits, sourceVertices, grid.points, localOf, grid.sourceOf, grid.tris,
                                            constrained);
    EXPECT_NEAR(signedArea(grid.points, grid.tris), 900.0, 1e-9);
    EXPECT_EQ(grid.points.size(), 31u * 31u + static_cast<std::size_t>(refined));
    expectManifold(grid.tris, "refined grid");
    EXPECT_GT(grid.tris.size(), before + static_cast<std::size_t>(refined));
    for (const RenderTriUpdate& t : grid.tris) EXPECT_EQ(t.normal, vnvec::DVec3(0, 0, 1));
    std::size_t keptSegments = 0;
    for (const auto& [a, b] : constrained) {
        EXPECT_TRUE(*constrained.find(a, b));
        ++keptSegments;
    }
    // Every refined segment of n points became n + 1 constrained segments.
    EXPECT_EQ(keptSegments, static_cast<std::size_t>(refined) + splits.size());
    // Each constrained segment has triangles on both sides inside, one on the border.
    const auto use = edgeUse(grid.tris);
    for (const auto& [a, b] : constrained) EXPECT_GE(use.at(std::minmax(a, b)), 1);
}

}  // namespace
