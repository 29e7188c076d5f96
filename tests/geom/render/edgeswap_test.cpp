#include "retriangulationtesting.h"

#include <random>

namespace {

using Corners = std::vector<std::array<int, 3>>;

// The square 0 (0, 0), 1 (1, 0), 2 (1, 1), 3 (0, 1) cut along (0, 2), with point 0 then moved
// to point 4 in both triangles; 5 (0.5, 2) lies beyond the edge (2, 3).
struct FoldedPair {
    explicit FoldedPair(const vnvec::DVec3& moved)
        : points(planarPoints({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, moved, {0.5, 2, 0}})),
          sourceOf{0, 1, 2, 3, 4, 5},
          tris{RenderTriUpdate(0, 1, 2, points), RenderTriUpdate(0, 2, 3, points)}
    {
    }
    void move()
    {
        for (RenderTriUpdate& t : tris) t.setVtx(0, 4, points);
    }
    void swap() { RenderFaceUpdate::swapTriEdg(mergeVertices, constrained, points, sourceOf, tris); }

    RetriPoints points;
    std::vector<int> sourceOf;
    std::vector<RenderTriUpdate> tris;
    std::set<int> mergeVertices{4};
    RenderTriUpdate::Constrained constrained{8, true};
};

TEST(SwapTriEdg, AFoldedPairIsFlippedToTheAveragedReferenceNormal)
{
    // Point 4 (1.2, -0.5) folds (4, 1, 2); the other diagonal (1, 3) mends both.
    FoldedPair pair(vnvec::DVec3(1.2, -0.5, 0));
    pair.move();
    ASSERT_EQ(pair.tris[0].flipped, (std::array<bool, 3>{true, false, false}));
    pair.swap();
    EXPECT_EQ(cornersOf(pair.tris), (Corners{{1, 2, 3}, {3, 4, 1}}));
    for (const RenderTriUpdate& t : pair.tris) {
        expectNear(t.normal, vnvec::DVec3(0, 0, 1), "normal");
        expectNear(t.refNormal, vnvec::DVec3(0, 0, 1), "reference normal");
        EXPECT_EQ(t.flipped, (std::array<bool, 3>{false, false, false}));
    }
}

TEST(SwapTriEdg, PairsThatMustNotFlipStay)
{
    struct Case {
        const char* what;
        bool flag;
        bool constrain;
        bool opposite;
        bool thirdOnDiagonal;
    };
    const std::vector<Case> cases = {
        {"no flagged corner", false, false, false, false},
        {"constrained diagonal", true, true, false, false},
        {"opposite reference normals", true, false, true, false},
        {"existing new diagonal", true, false, false, true},
    };
    for (const Case& c : cases) {
        FoldedPair pair(vnvec::DVec3(1.2, -0.5, 0));
        if (c.opposite) pair.tris[1] = RenderTriUpdate(0, 2, 3, vnvec::DVec3(0, 0, -1), pair.points);
        if (c.flag) pair.move();
        else
            for (RenderTriUpdate& t : pair.tris) t.setVtx(0, 4);
        if (c.constrain) pair.constrained.insert(2, 4, true);
        if (c.thirdOnDiagonal) pair.tris.emplace_back(1, 5, 3, pair.points);
        const Corners before = cornersOf(pair.tris);
        pair.swap();
        EXPECT_EQ(cornersOf(pair.tris), before) << c.what;
    }

    // A single flagged triangle: its edges lie on the border.
    FoldedPair single(vnvec::DVec3(1.2, -0.5, 0));
    single.tris.pop_back();
    single.move();
    single.swap();
    EXPECT_EQ(cornersOf(single.tris), (Corners{{4, 1, 2}}));
}

TEST(SwapTriEdg, AOneSidedFlipNearAMergeVertexIsNeverUndone)
{
    // Point 4 (1.5, 0.5): both diagonals leave one triangle folded. The relaxed pass flips once,
    // because the folded (3, 4, 1) touches merge vertices; its edges, the new diagonal (1, 3)
    // among them, become candidates, and the diagonal is not flipped back.
    FoldedPair pair(vnvec::DVec3(1.5, 0.5, 0));
    pair.mergeVertices = {1, 4};
    pair.move();
    pair.swap();
    EXPECT_EQ(cornersOf(pair.tris), (Corners{{1, 2, 3}, {3, 4, 1}}));
    EXPECT_LT(pair.tris[1].normal.z(), 0);

    // Without a merge vertex at the folded triangle the one-sided flip is refused.
    FoldedPair strict(vnvec::DVec3(1.5, 0.5, 0));
    strict.mergeVertices = {};
    strict.move();
    strict.swap();
    EXPECT_EQ(cornersOf(strict.tris), (Corners{{4, 1, 2}, {4, 2, 3}}));
}

// Where a face folds onto itself an edge has three triangles: it is never flipped, and no flip
// creates it or a segment to keep as its diagonal, which would give those a third triangle.
TEST(SwapTriEdg, EdgesOfThreeTrianglesAndSegmentsToKeepAreNeitherFlippedNorCreated)
{
    // The diagonal (2, 4) of the folded pair gets a third triangle.
    FoldedPair third(vnvec::DVec3(1.2, -0.5, 0));
    third.move();
    third.tris.emplace_back(2, 4, 5, third.points);
    Corners before = cornersOf(third.tris);
    third.swap();
    EXPECT_EQ(cornersOf(third.tris), before);

    // The flip's new diagonal (1, 3) is an edge of three triangles, or a segment to keep.
    for (const bool kept : {false, true}) {
        FoldedPair pair(vnvec::DVec3(1.2, -0.5, 0));
        pair.move();
        pair.tris.emplace_back(1, 5, 3, pair.points);
        if (kept) {
            pair.constrained.insert(1, 3, true);
        } else {
            pair.tris.emplace_back(3, 5, 1, pair.points);
            pair.tris.emplace_back(1, 3, 5, pair.points);
        }
        before = cornersOf(pair.tris);
        pair.swap();
        EXPECT_EQ(cornersOf(pair.tris), before) << kept;
    }
}

// A grid whose interior points are merged onto displaced points: the swaps never add folded
// triangles, keep the signed area and the mesh manifold, and leave constrained segments alone.
TEST(SwapTriEdg, AMergedGridKeepsItsAreaAndFoldsNoMore)
{
    RetriGrid grid(40);
    std::mt19937 random(3);
    std::uniform_real_distribution<double> shift(-0.9, 0.9);
    std::uniform_int_distribution<int> interior(1, grid.n - 1);
    std::set<int> mergeVertices;
    for (int m = 0; m < 150; ++m) {
        const int i = interior(random), j = interior(random);
        if (j == 20) continue;
        const int v = grid.at(i, j);
        const int w = static_cast<int>(grid.points.size());
        grid.points.emplace_back(grid.points[v].first + vnvec::DVec3(shift(random), shift(random), 0),
                                 vnvec::DVec3(0, 0, 1));
        grid.sourceOf.push_back(5000 + m);
        mergeVertices.insert(5000 + m);
        for (RenderTriUpdate& t : grid.tris)
            for (int k = 0; k < 3; ++k)
                if (t.vtx[k] == v) t.setVtx(k, w, grid.points);
    }
    RenderTriUpdate::Constrained constrained(64, true);
    for (int i = 0; i < grid.n; ++i) constrained.insert(grid.at(i, 20), grid.at(i + 1, 20), true);
    const auto folded = [&] {
        return std::count_if(grid.tris.begin(), grid.tris.end(),
                             [](const RenderTriUpdate& t) { return !(t.normal.z() > 0); });
    };
    const auto before = folded();
    ASSERT_GT(before, 0);
    const double area = signedArea(grid.points, grid.tris);
    const std::size_t count = grid.tris.size();
    RenderFaceUpdate::swapTriEdg(mergeVertices, constrained, grid.points, grid.sourceOf, grid.tris);
    EXPECT_EQ(grid.tris.size(), count);
    EXPECT_LT(folded(), before);
    EXPECT_NEAR(signedArea(grid.points, grid.tris), area, 1e-9);
    expectManifold(grid.tris, "merged grid");
    const auto use = edgeUse(grid.tris);
    for (int i = 0; i < grid.n; ++i) {
        const auto found = use.find(std::minmax(grid.at(i, 20), grid.at(i + 1, 20)));
        ASSERT_NE(found, use.end()) << i;
    }
}

}  // namespace
