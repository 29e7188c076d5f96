/*
 * Checks the steps that shrink a chain of collapsed segments within one face's triangulation:
 * finding the triangle beside an edge, deciding whether an edge may be split, splitting it, and
 * merging the chain's points. ChainFace holds the state these steps share, and points, incidence,
 * triangles and keep bits have to stay in step as it changes. Dropped triangles only lose their
 * keep bit, so triangle indices remain valid throughout. The merge tests then run the whole
 * operation on small planar faces, with and without points that must survive.
 */
#include "retriangulationtesting.h"

#include "vnvec/tqboolvector.h"

namespace {

using Corners = std::vector<std::array<int, 3>>;
using Incidence = RenderFaceUpdate::Incidence;

// Lists for each point the triangles that use it, in rising order because the triangles are
// visited in order. Every corner must be below n; a point without triangles gets an empty list.
Incidence incidenceOf(std::size_t n, const std::vector<RenderTriUpdate>& tris)
{
    Incidence incidence(n);
    for (std::size_t t = 0; t < tris.size(); ++t)
        for (int v : tris[t].vtx) incidence[static_cast<std::size_t>(v)].push_back(static_cast<int>(t));
    return incidence;
}

std::vector<bool> bitsOf(const vnvec::TqBoolVector& bits)
{
    std::vector<bool> out;
    for (int k = 0; k < bits.size(); ++k) out.push_back(bits.test(k));
    return out;
}

// A face for the chain operations: points with source vertex = index, every triangle kept.
struct ChainFace {
    // The order matters: triangles are built from the points, incidence from the triangles, and
    // keep needs the final triangle count before its bits are set.
    ChainFace(const std::vector<vnvec::DVec3>& positions, const Corners& corners) : points(planarPoints(positions))
    {
        for (std::size_t k = 0; k < points.size(); ++k) sourceOf.push_back(static_cast<int>(k));
        for (const auto& c : corners) tris.emplace_back(c[0], c[1], c[2], points);
        incidence = incidenceOf(points.size(), tris);
        keep.resize(static_cast<int>(tris.size()));
        keep.setAll();
    }
    // The set holds source vertices, not point indices. Here the two are equal, so a point index
    // can be passed directly.
    void keepVertex(int v) { keptVertices.insert(&v); }
    void merge(const RenderFaceUpdate::Chain& chain, bool doubleSided, bool reversed)
    {
        RenderFaceUpdate::mergePointsAndRemoveTris(keptVertices, collapsed, chain, doubleSided, reversed, constrained,
                                                   points, sourceOf, incidence, tris, keep);
    }
    // A segment that is absent and one stored as false both count as not kept, so a test need not
    // know which of the two a move leaves behind.
    bool kept(int a, int b) const
    {
        const bool* value = constrained.find(a, b);
        return value != nullptr && *value;
    }

    RetriPoints points;
    std::vector<int> sourceOf;
    std::vector<RenderTriUpdate> tris;
    Incidence incidence;
    vnvec::TqBoolVector keep;
    VnIntHashSet keptVertices{16, true};
    RenderFaceUpdate::Collapsed collapsed{8, true};
    RenderTriUpdate::Constrained constrained{8, true};
};

// The edge 0 (0, 0) - 1 (1, 0) on the border under 2 (0.5, 1), with 3 (1.5, 1) and 4 (-0.5, 1)
// beside: triangles (0, 1, 2), (1, 3, 2), (0, 2, 4).
ChainFace borderEdge()
{
    ChainFace face({{0, 0, 0}, {1, 0, 0}, {0.5, 1, 0}, {1.5, 1, 0}, {-0.5, 1, 0}}, {{0, 1, 2}, {1, 3, 2}, {0, 2, 4}});
    // Only marks the segment for collapse; points and triangles change when merge runs.
    face.collapsed.insert(0, 1);
    return face;
}

TEST(ChainAdjacency, LeftTrianglesAndNextCorners)
{
    const ChainFace face = borderEdge();
    // The triangle returned is the one whose corners run from the first point to the second.
    // Triangle 0 has 1 before 2, and triangle 1, (1, 3, 2), has 2 before 1, so swapping the
    // arguments crosses the edge.
    EXPECT_EQ(RenderFaceUpdate::getAdjTri(1, 2, face.incidence, face.tris), 0);
    EXPECT_EQ(RenderFaceUpdate::getAdjTri(2, 1, face.incidence, face.tris), 1);
    // A border edge has no triangle on its outer side.
    EXPECT_EQ(RenderFaceUpdate::getAdjTri(0, 1, face.incidence, face.tris), 0);
    EXPECT_EQ(RenderFaceUpdate::getAdjTri(1, 0, face.incidence, face.tris), -1);
    // Triangle 2 holds (2, 0), not (0, 2): the left triangle of (0, 2) is triangle 2 only as (2, 0)'s.
    EXPECT_EQ(RenderFaceUpdate::getAdjTri(0, 2, face.incidence, face.tris), 2);
    EXPECT_EQ(RenderFaceUpdate::getAdjTri(2, 0, face.incidence, face.tris), 0);
    EXPECT_EQ(RenderFaceUpdate::getAdjTri(3, 4, face.incidence, face.tris), -1);
    // Any rotation of the corners matches, but the turn has to agree. The two calls below name the
    // right points of triangles 1 and 0 in reverse and are refused.
    EXPECT_TRUE(RenderFaceUpdate::isTriangle(1, 2, 0, face.incidence, face.tris));
    EXPECT_FALSE(RenderFaceUpdate::isTriangle(1, 2, 3, face.incidence, face.tris));
    EXPECT_FALSE(RenderFaceUpdate::isTriangle(1, 0, 2, face.incidence, face.tris));
    const RenderTriUpdate& t = face.tris[1];
    EXPECT_EQ(t.nextVtx(1), 3);
    EXPECT_EQ(t.nextVtx(3), 2);
    EXPECT_EQ(t.nextVtx(2), 1);
    // Point 4 is no corner of (1, 3, 2), and the answer is then the first corner, not an error
    // value. Callers have to pass a corner to get a meaningful result.
    EXPECT_EQ(t.nextVtx(4), 1);
}

TEST(ChainAdjacency, WhichEdgesMayBeSplit)
{
    ChainFace face = borderEdge();
    std::pair<int, int> sides;
    EXPECT_TRUE(RenderFaceUpdate::checkEdgPartition(1, 2, face.constrained, face.collapsed, face.tris, face.incidence,
                                                    face.keep, sides));
    // The first entry is the triangle that runs 1 to 2, the second the one that runs 2 to 1.
    EXPECT_EQ(sides, std::pair(0, 1));
    // A border edge, a collapsed segment, a segment to keep and a dropped side.
    EXPECT_FALSE(RenderFaceUpdate::checkEdgPartition(3, 2, face.constrained, face.collapsed, face.tris,
                                                     face.incidence, face.keep, sides));
    EXPECT_EQ(sides, std::pair(1, -1));
    EXPECT_FALSE(RenderFaceUpdate::checkEdgPartition(0, 1, face.constrained, face.collapsed, face.tris,
                                                     face.incidence, face.keep, sides));
    // A collapsed segment is refused before its sides are looked up; otherwise triangle 0 would
    // show here as the first one.
    EXPECT_EQ(sides, std::pair(-1, -1));
    // Stored as (2, 0) and asked for as (0, 2): the direction of a constrained segment does not
    // matter.
    face.constrained.insert(2, 0, true);
    EXPECT_FALSE(RenderFaceUpdate::checkEdgPartition(0, 2, face.constrained, face.collapsed, face.tris,
                                                     face.incidence, face.keep, sides));
    // Each side is dropped in turn, since one dropped triangle on either side is enough to refuse
    // the split.
    face.keep.clear(1);
    EXPECT_FALSE(RenderFaceUpdate::checkEdgPartition(1, 2, face.constrained, face.collapsed, face.tris,
                                                     face.incidence, face.keep, sides));
    face.keep.set(1);
    face.keep.clear(0);
    EXPECT_FALSE(RenderFaceUpdate::checkEdgPartition(1, 2, face.constrained, face.collapsed, face.tris,
                                                     face.incidence, face.keep, sides));
}

TEST(ChainAdjacency, SplittingAnEdgeSplitsBothTrianglesOnIt)
{
    // (0, 1, 2) and (1, 0, 3) on the edge (0, 1); the second is dropped and on side 1.
    ChainFace face({{0, 0, 0}, {2, 0, 0}, {1, 1, 0}, {1, -1, 0}}, {{0, 1, 2}, {1, 0, 3}});
    // Gives one end a different normal, so that the new point shows a plain average: (1, 0, 0) and
    // (0, 0, 1) give (0.5, 0, 0.5), not scaled back to unit length.
    face.points[1].second = vnvec::DVec3(1, 0, 0);
    face.keep.clear(1);
    std::map<int, int> sideOf = {{1, 1}};
    RenderFaceUpdate::bisectTriEdg({0, 1}, face.points, face.sourceOf, face.incidence, face.tris, face.keep, sideOf);
    ASSERT_EQ(face.points.size(), 5u);
    expectNear(face.points[4].first, vnvec::DVec3(1, 0, 0), "midpoint");
    expectNear(face.points[4].second, vnvec::DVec3(0.5, 0, 0.5), "averaged normal");
    EXPECT_EQ(face.sourceOf.back(), -1);
    // One half replaces each triangle in place and the other is appended, both with the parent's
    // turn: (0, 1, 2) becomes (0, 4, 2) and (4, 1, 2). The appended halves 2 and 3 take over the
    // keep bits of 0 and 1, and triangle 3 also the side of 1.
    EXPECT_EQ(cornersOf(face.tris), (Corners{{0, 4, 2}, {1, 4, 3}, {4, 1, 2}, {4, 0, 3}}));
    EXPECT_EQ(bitsOf(face.keep), (std::vector<bool>{true, false, true, false}));
    EXPECT_EQ(sideOf, (std::map<int, int>{{1, 1}, {3, 1}}));
    ASSERT_EQ(face.incidence.size(), 5u);
    // Incidence is updated in place during the split, so it is compared with a list built anew.
    // The lists are sorted first because their order may differ.
    const Incidence fresh = incidenceOf(5, face.tris);
    for (int v = 0; v < 5; ++v) {
        std::vector<int> listed(face.incidence[v].begin(), face.incidence[v].end());
        std::sort(listed.begin(), listed.end());
        EXPECT_EQ(listed, std::vector<int>(fresh[v].begin(), fresh[v].end())) << v;
    }
    // The first pair's corner changes follow the points: (0, 4, 2) keeps its side.
    EXPECT_EQ(face.tris[0].flipped, (std::array<bool, 3>{false, false, false}));
}

TEST(MergePointsAndRemoveTris, ATwoPointChainOnTheBorder)
{
    // The flag picks the end that survives: normally 0 moves to 1, reversed 1 moves to 0. Triangle
    // 0 lies on the segment and is dropped either way, with its old corners left in place.
    for (bool reversed : {false, true}) {
        ChainFace face = borderEdge();
        face.constrained.insert(2, 4, true);
        face.constrained.insert(4, 0, true);
        face.merge({0, 1}, false, reversed);
        EXPECT_EQ(bitsOf(face.keep), (std::vector<bool>{false, true, true})) << reversed;
        if (reversed) {
            EXPECT_EQ(cornersOf(face.tris), (Corners{{0, 1, 2}, {0, 3, 2}, {0, 2, 4}}));
            EXPECT_TRUE(face.kept(4, 0));
        } else {
            EXPECT_EQ(cornersOf(face.tris), (Corners{{0, 1, 2}, {1, 3, 2}, {1, 2, 4}}));
            // The segment at the moved point follows it; the one away from it stays, still an
            // edge of the moved triangle.
            EXPECT_TRUE(face.kept(4, 1));
            EXPECT_FALSE(face.kept(4, 0));
            EXPECT_TRUE(face.kept(2, 4));
        }
        EXPECT_EQ(face.points.size(), 5u);
    }
}

TEST(MergePointsAndRemoveTris, AKeptVertexMakesTheCollapseSplitASpokeFirst)
{
    // The chain 0 - 1 on the border; 3 is kept and lies between it and 2.
    ChainFace face({{0, 0, 0}, {2, 0, 0}, {1, 1, 0}, {1, 0.3, 0}, {0, 2, 0}, {2, 2, 0}},
                   {{0, 1, 3}, {1, 2, 3}, {0, 3, 2}, {0, 2, 4}, {2, 1, 5}});
    face.collapsed.insert(0, 1);
    face.keepVertex(3);
    // Moving 0 straight to 1 would turn (0, 3, 2) into (1, 3, 2), the reverse of (1, 2, 3), and
    // leave 3 in a fold.
    face.merge({0, 1}, false, false);
    // The spoke (0, 2) was split at 6; only (0, 1, 3) collapsed.
    ASSERT_EQ(face.points.size(), 7u);
    EXPECT_EQ(face.sourceOf[6], -1);
    EXPECT_EQ(face.tris.size(), 7u);
    EXPECT_EQ(bitsOf(face.keep), (std::vector<bool>{false, true, true, true, true, true, true}));
    // The split at 6 cuts (0, 3, 2) into (6, 3, 2) and (0, 3, 6), and (0, 2, 4) into (0, 6, 4) and
    // (6, 2, 4). Moving 0 to 1 then gives (1, 3, 6) and (1, 6, 4).
    EXPECT_EQ(cornersOf(face.tris), (Corners{{0, 1, 3}, {1, 2, 3}, {6, 3, 2}, {1, 6, 4}, {2, 1, 5}, {6, 2, 4},
                                             {1, 3, 6}}));
}

TEST(MergePointsAndRemoveTris, AStretchThatCannotKeepItsKeptVertexIsShortened)
{
    // The chain 0 - 1 - 2 on the border; 4 is kept and lies off the chain under the apex 3.
    ChainFace face({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {1, 2, 0}, {1.5, 0.5, 0}},
                   {{0, 1, 3}, {1, 4, 3}, {1, 2, 4}, {4, 2, 3}});
    face.collapsed.insert(0, 1);
    face.collapsed.insert(1, 2);
    face.keepVertex(4);
    // Taken in one piece up to the apex 3, the chain would enclose all four triangles and point 4
    // with them.
    face.merge({0, 1, 2}, false, false);
    // 0 - 1 collapses alone, then 1 - 2 without the apex: 4 stays a corner.
    EXPECT_EQ(bitsOf(face.keep), (std::vector<bool>{false, true, false, true}));
    // The first step drops (0, 1, 3). The second moves 1 to 2, which drops (1, 2, 4) and turns (1,
    // 4, 3) into (2, 4, 3).
    EXPECT_EQ(cornersOf(face.tris), (Corners{{0, 1, 3}, {2, 4, 3}, {1, 2, 4}, {4, 2, 3}}));
    EXPECT_EQ(face.points.size(), 5u);
}

TEST(MergePointsAndRemoveTris, NoAcceptableStretchIsAFailure)
{
    // 0, 1, 2 on the border with (0, 1, 2) beneath the spanning segment (0, 2), which must stay.
    ChainFace face({{0, 0, 0}, {1, -0.5, 0}, {2, 0, 0}, {1, 1, 0}}, {{0, 1, 2}, {0, 2, 3}});
    face.collapsed.insert(0, 1);
    face.collapsed.insert(1, 2);
    // Both chain segments lie on the triangle (0, 1, 2), and shrinking the chain to one point
    // would bring the ends of this kept segment together.
    face.constrained.insert(0, 2, true);
    expectFailure(thrownBy([&] { face.merge({0, 1, 2}, false, false); }), "TOLVEX_assertion_failure", "no stretch");
}

}  // namespace
