#include "retriangulationtesting.h"

#include "vnvec/tqboolvector.h"

namespace {

using Corners = std::vector<std::array<int, 3>>;

// A face whose point k has source vertex 10 + k, all local at level 2, every triangle kept.
struct ComponentFace {
    ComponentFace(const std::vector<vnvec::DVec3>& positions, const Corners& corners)
        : points(planarPoints(positions)), localOf(positions.size() + 10, 2)
    {
        for (std::size_t k = 0; k < points.size(); ++k) {
            sourceOf.push_back(10 + static_cast<int>(k));
            localOf.insert(10 + static_cast<int>(k), static_cast<int>(k));
        }
        for (const auto& c : corners) tris.emplace_back(c[0], c[1], c[2], points);
        keep.resize(static_cast<int>(tris.size()));
        keep.setAll();
    }
    void collapse(const std::vector<std::pair<int, int>>& segments)
    {
        for (const auto& [a, b] : segments) collapsed.insert(a, b);
    }
    // Merges the local points into the local point target.
    void mergeInto(const std::vector<int>& locals, int target)
    {
        for (int v : locals) vertexMerge[10 + v] = 10 + target;
    }
    void run()
    {
        const std::size_t pointsBefore = points.size(), trisBefore = tris.size();
        std::vector<int> localsBefore;
        const int keys = static_cast<int>(localOf.size());
        for (int v = 0; v < keys; ++v) localsBefore.push_back(localOf.contains(v) ? localOf.lookup(v) : -1);
        RenderFaceUpdate::removedCollapsedComponents(keptVertices, collapsed, vertexMerge, constrained, points,
                                                     localOf, sourceOf, tris, keep);
        // Nothing is removed, localOf stays, kept triangles have three corners.
        EXPECT_GE(points.size(), pointsBefore);
        EXPECT_GE(tris.size(), trisBefore);
        EXPECT_EQ(keep.size(), static_cast<int>(tris.size()));
        for (int v = 0; v < keys; ++v)
            EXPECT_EQ(localOf.contains(v) ? localOf.lookup(v) : -1, localsBefore[static_cast<std::size_t>(v)]);
        for (std::size_t t = 0; t < tris.size(); ++t) {
            const auto& c = tris[t].vtx;
            if (keep.test(static_cast<int>(t))) {
                EXPECT_TRUE(c[0] != c[1] && c[1] != c[2] && c[2] != c[0]) << t;
            }
        }
    }
    std::vector<bool> kept() const
    {
        std::vector<bool> out;
        for (int k = 0; k < keep.size(); ++k) out.push_back(keep.test(k));
        return out;
    }
    Corners keptCorners() const
    {
        Corners out;
        for (std::size_t t = 0; t < tris.size(); ++t)
            if (keep.test(static_cast<int>(t))) out.push_back(tris[t].vtx);
        return out;
    }

    RetriPoints points;
    DirectLevelMap<int> localOf;
    std::vector<int> sourceOf;
    std::vector<RenderTriUpdate> tris;
    vnvec::TqBoolVector keep;
    VnIntHashSet keptVertices{16, true};
    RenderFaceUpdate::Collapsed collapsed{8, true};
    RenderTriUpdate::Constrained constrained{8, true};
    std::map<int, int> vertexMerge;
};

TEST(RemovedCollapsedComponents, LonePointsMoveAndForeignPairsAreIgnored)
{
    // 0 (0, 0), 1 (1, 0), 2 (0.5, 1), 3 (1.5, 1); 4 (0.6, 0.1) is the merge point of 1.
    ComponentFace face({{0, 0, 0}, {1, 0, 0}, {0.5, 1, 0}, {1.5, 1, 0}, {0.6, 0.1, 0}}, {{0, 1, 2}, {1, 3, 2}});
    face.keep.clear(1);
    face.mergeInto({1}, 4);
    // Pairs with an end that is not a local point of the face.
    face.vertexMerge[10 + 2] = 50;
    face.vertexMerge[60] = 10 + 3;
    face.constrained.insert(0, 1, true);
    face.constrained.insert(3, 2, true);
    face.run();
    // Both triangles at 1 moved, the dropped one too; none dropped.
    EXPECT_EQ(cornersOf(face.tris), (Corners{{0, 4, 2}, {4, 3, 2}}));
    EXPECT_EQ(face.kept(), (std::vector<bool>{true, false}));
    // The segment at the moved point follows it; the one away from it stays.
    EXPECT_TRUE(*face.constrained.find(0, 4));
    EXPECT_FALSE(*face.constrained.find(0, 1));
    EXPECT_TRUE(*face.constrained.find(3, 2));
    EXPECT_EQ(face.points.size(), 5u);
}

TEST(RemovedCollapsedComponents, AChainAlongTheBorderDropsItsTriangles)
{
    // The border edge 0 - 1 collapses into 5 (0.5, 0).
    ComponentFace face({{0, 0, 0}, {1, 0, 0}, {0.5, 1, 0}, {1.5, 1, 0}, {-0.5, 1, 0}, {0.5, 0, 0}},
                       {{0, 1, 2}, {1, 3, 2}, {0, 2, 4}});
    face.collapse({{0, 1}});
    face.mergeInto({0, 1}, 5);
    face.run();
    EXPECT_EQ(face.kept(), (std::vector<bool>{false, true, true}));
    EXPECT_EQ(face.keptCorners(), (Corners{{5, 3, 2}, {5, 2, 4}}));
}

TEST(RemovedCollapsedComponents, AChainInsideTheFaceCollapsesBothSides)
{
    // The chain 0 - 1 between 2 above and 3 below, 4 and 5 beyond its tips, collapsing into 6.
    ComponentFace face({{0, 0, 0}, {1, 0, 0}, {0.5, 1, 0}, {0.5, -1, 0}, {-1, 0, 0}, {2, 0, 0}, {0.5, 0, 0}},
                       {{0, 1, 2}, {1, 0, 3}, {4, 0, 2}, {4, 3, 0}, {1, 5, 2}, {5, 1, 3}});
    face.collapse({{0, 1}});
    face.mergeInto({0, 1}, 6);
    face.run();
    EXPECT_EQ(face.kept(), (std::vector<bool>{false, false, true, true, true, true}));
    EXPECT_EQ(face.keptCorners(), (Corners{{4, 6, 2}, {4, 3, 6}, {6, 5, 2}, {5, 6, 3}}));
    for (std::size_t t = 2; t < face.tris.size(); ++t) EXPECT_EQ(face.tris[t].normal, vnvec::DVec3(0, 0, 1)) << t;
}

// The square 0 (-1, -1), 1 (1, -1), 2 (1, 1), 3 (-1, 1).
std::vector<vnvec::DVec3> loopSquare(std::vector<vnvec::DVec3> more)
{
    std::vector<vnvec::DVec3> out = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
    out.insert(out.end(), more.begin(), more.end());
    return out;
}

TEST(RemovedCollapsedComponents, AClosedLoopDropsTheRegionItEncloses)
{
    // Inside the loop 0 - 1 - 2 - 3: the square 4 .. 7 and its centre 8; 9 is the merge point.
    ComponentFace face(loopSquare({{-0.5, -0.5, 0}, {0.5, -0.5, 0}, {0.5, 0.5, 0}, {-0.5, 0.5, 0}, {0, 0, 0},
                                   {0, 0, 0}}),
                       {{0, 1, 5}, {0, 5, 4}, {1, 2, 6}, {1, 6, 5}, {2, 3, 7}, {2, 7, 6}, {3, 0, 4}, {3, 4, 7},
                        {4, 5, 8}, {5, 6, 8}, {6, 7, 8}, {7, 4, 8}});
    face.collapse({{0, 1}, {1, 2}, {2, 3}, {3, 0}});
    face.mergeInto({0, 1, 2, 3}, 9);
    face.run();
    EXPECT_EQ(face.kept(), std::vector<bool>(12, false));
}

TEST(RemovedCollapsedComponents, ALoopAroundAHoleKeepsTheSideThatReachesTheBorder)
{
    // Around the hole 0 - 1 - 2 - 3: the border square 4 .. 7; 8 is the merge point.
    ComponentFace face(loopSquare({{-2, -2, 0}, {2, -2, 0}, {2, 2, 0}, {-2, 2, 0}, {0, 0, 0}}),
                       {{0, 4, 5}, {0, 5, 1}, {1, 5, 6}, {1, 6, 2}, {2, 6, 7}, {2, 7, 3}, {3, 7, 4}, {3, 4, 0}});
    face.collapse({{0, 1}, {1, 2}, {2, 3}, {3, 0}});
    face.mergeInto({0, 1, 2, 3}, 8);
    face.run();
    EXPECT_EQ(face.kept(), (std::vector<bool>{true, false, true, false, true, false, true, false}));
    EXPECT_EQ(face.keptCorners(), (Corners{{8, 4, 5}, {8, 5, 6}, {8, 6, 7}, {8, 7, 4}}));
}

TEST(RemovedCollapsedComponents, TwoLoopsThroughOnePointOneAfterTheOther)
{
    // The loops 0 - 1 - 2 and 0 - 3 - 4 share 0, where four segments meet; (1, 5, 2) lies along
    // the first loop and (2, 5, 7) only touches it. 6 is the merge point.
    ComponentFace face({{0, 0, 0}, {1, 0, 0}, {0.5, 1, 0}, {-0.5, -1, 0}, {0.5, -1, 0}, {1.5, 1, 0}, {0, 0, 0},
                        {1, 2, 0}},
                       {{0, 1, 2}, {0, 3, 4}, {1, 5, 2}, {2, 5, 7}});
    face.collapse({{0, 1}, {1, 2}, {2, 0}, {0, 3}, {3, 4}, {4, 0}});
    face.mergeInto({0, 1, 2, 3, 4}, 6);
    face.run();
    EXPECT_EQ(face.kept(), (std::vector<bool>{false, false, false, true}));
    EXPECT_EQ(face.keptCorners(), (Corners{{6, 5, 7}}));
}

// Points of one group that no collapsed segment joins, as where a face folds over an ignored
// edge onto its neighbour: a triangle with two corners in the group degenerates, and two
// triangles on opposite sides of a fold end on the same three points, both dropped. Triangles
// of other groups' points stay.
TEST(RemovedCollapsedComponents, TrianglesThatCoverNothingAfterTheMovesAreDropped)
{
    // 0 (0, 0), 1 (1, 0), 2 (0, 1), 3 (1, 1), 4 (2, 2) the merge point, 5 (2, 0), 6 (-1, 0).
    const std::vector<vnvec::DVec3> positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0},
                                                 {2, 2, 0}, {2, 0, 0}, {-1, 0, 0}};
    struct Case {
        const char* what;
        Corners corners;
        std::vector<int> merged;
        std::vector<bool> kept;
    };
    for (const Case& c : std::vector<Case>{
             {"fold", {{0, 1, 2}, {2, 1, 3}, {1, 5, 3}, {6, 1, 0}}, {0, 3}, {false, false, true, true}},
             {"two corners", {{0, 1, 2}, {1, 3, 2}, {2, 3, 5}, {6, 0, 2}}, {1, 2}, {false, false, true, true}},
         }) {
        ComponentFace face(positions, c.corners);
        face.mergeInto(c.merged, 4);
        face.run();
        EXPECT_EQ(face.kept(), c.kept) << c.what;
    }
}

// A fold that one group's moves leave is dropped before the next group is reduced: its
// triangles would otherwise stand between that group's chain and its neighbours and make the
// chain's stretch take a kept point with it.
TEST(RemovedCollapsedComponents, AFoldLeftByOneGroupIsGoneBeforeTheNextIsReduced)
{
    // Squares 0 2 4 5 and 2 6 7 4, 8 (0.5, 2) above the edge 4 - 5; 4 is kept. 0 - 5 collapses
    // into 1 and 7 goes there too, folding (0, 2, 4) onto (2, 7, 4); then 2 - 6 collapses into 3.
    ComponentFace face({{0, 0, 0}, {0.5, 0.5, 0}, {1, 0, 0}, {1.5, 0, 0}, {1, 1, 0}, {0, 1, 0}, {2, 0, 0},
                        {2, 1, 0}, {0.5, 2, 0}},
                       {{0, 2, 4}, {0, 4, 5}, {2, 6, 7}, {2, 7, 4}, {5, 4, 8}});
    face.collapse({{0, 5}, {2, 6}});
    face.mergeInto({0, 5, 7}, 1);
    face.mergeInto({2, 6}, 3);
    int kept = 10 + 4;
    face.keptVertices.insert(&kept);
    for (const auto& [a, b] : std::vector<std::pair<int, int>>{{0, 2}, {2, 6}, {6, 7}, {7, 4}, {4, 8}, {8, 5}, {5, 0}})
        face.constrained.insert(a, b, true);
    face.run();
    EXPECT_EQ(face.keptCorners(), (Corners{{1, 4, 8}}));
}

// Where one group's moves pinch the face, two triangles hold the spoke from the next group's
// chain to its neighbour in the same direction: the chain takes the one at its own stretch,
// not a triangle beyond the pinch with a kept point.
TEST(RemovedCollapsedComponents, AChainBesideAPinchTakesTheTriangleAtItsStretch)
{
    // 0 - 2 collapses into 1 and 7 goes there too, pinching the face at 1; then 3 - 6 collapses
    // into 4. 5 is kept.
    ComponentFace face({{0, 0, 0}, {0, 1, 0}, {2, 0, 0}, {4, 0, 0}, {5, 0, 0}, {1, 3, 0}, {6, 0, 0}, {5, 3, 0},
                        {2, 1, 0}},
                       {{8, 2, 3}, {0, 8, 5}, {3, 6, 7}, {3, 7, 5}, {0, 2, 8}, {8, 3, 5}});
    face.collapse({{0, 2}, {3, 6}});
    face.mergeInto({0, 2, 7}, 1);
    face.mergeInto({3, 6}, 4);
    int kept = 10 + 5;
    face.keptVertices.insert(&kept);
    for (const auto& [a, b] : std::vector<std::pair<int, int>>{{0, 2}, {2, 3}, {3, 6}, {6, 7}, {7, 5}, {5, 0}})
        face.constrained.insert(a, b, true);
    face.run();
    EXPECT_EQ(face.keptCorners(), (Corners{{8, 1, 4}, {1, 8, 5}, {4, 1, 5}, {8, 4, 5}}));
}

TEST(RemovedCollapsedComponents, AGroupThatCannotBeReducedIsAFailure)
{
    // The ring 0 - 1 - 2 has triangles on both sides: every point has four segments.
    ComponentFace face({{0, 0, 0}, {1, 0, 0}, {0.5, 1, 0}, {0.5, -1, 0}, {1.5, 1, 0}, {-0.5, 1, 0}, {0.5, 0.3, 0}},
                       {{0, 1, 2}, {1, 0, 3}, {2, 1, 4}, {0, 2, 5}});
    face.collapse({{0, 1}, {1, 2}, {2, 0}});
    face.mergeInto({0, 1, 2}, 6);
    expectFailure(thrownBy([&] {
                      RenderFaceUpdate::removedCollapsedComponents(face.keptVertices, face.collapsed, face.vertexMerge,
                                                                   face.constrained, face.points, face.localOf,
                                                                   face.sourceOf, face.tris, face.keep);
                  }),
                  "TOLVEX_assertion_failure", "unreducible");
}

// The bottom row of a grid collapses into one new point: exactly the triangles on the row's
// segments go, and no kept triangle keeps a row point.
TEST(RemovedCollapsedComponents, AGridBorderCollapsesIntoOnePoint)
{
    const RetriGrid grid(30);
    std::vector<vnvec::DVec3> positions;
    for (const auto& point : grid.points) positions.push_back(point.first);
    positions.emplace_back(15, 0, 0);
    Corners corners;
    for (const RenderTriUpdate& t : grid.tris) corners.push_back(t.vtx);
    ComponentFace face(positions, corners);
    const int merged = static_cast<int>(positions.size()) - 1;
    std::vector<int> row;
    for (int i = 0; i <= grid.n; ++i) row.push_back(grid.at(i, 0));
    for (int i = 0; i < grid.n; ++i) face.collapsed.insert(row[i], row[i + 1]);
    face.mergeInto(row, merged);
    face.run();
    EXPECT_EQ(face.tris.size(), grid.tris.size());
    for (std::size_t t = 0; t < face.tris.size(); ++t) {
        const bool onRow = t % 2 == 0 && t / 2 < static_cast<std::size_t>(grid.n);
        EXPECT_EQ(face.keep.test(static_cast<int>(t)), !onRow) << t;
        if (!face.keep.test(static_cast<int>(t))) continue;
        for (int v : face.tris[t].vtx) EXPECT_TRUE(v == merged || v > grid.n) << t;
    }
}

}  // namespace
