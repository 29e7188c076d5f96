/*
 * Tests how several samplings of one curve are unified, in two groups. The EdgeMeshMerge tests
 * pass curves given as vertex numbers to mergeEdgeMesh, which appends merge vertices and reports
 * which old vertices map to them and which segments gain points. MergeRun makes that call in its
 * constructor, so a test builds one and then reads its fields. The CommonEdgeMesh tests pass plain
 * point lists to getCommonEdgeMesh and check the common points together with the placement that
 * ties them to every curve. All points lie on the x axis, so expected positions are plain numbers.
 */
#include "retriangulationtesting.h"

#include <random>

namespace {

using SegmentSplits = RenderFaceUpdate::SegmentSplits;
using IntMap = std::map<int, int>;

// Points on the x axis.
std::vector<vnvec::DVec3> onXAxis(const std::vector<double>& xs)
{
    std::vector<vnvec::DVec3> out;
    for (double x : xs) out.emplace_back(x, 0, 0);
    return out;
}

std::vector<double> xsOf(const std::vector<vnvec::DVec3>& points)
{
    std::vector<double> out;
    for (const vnvec::DVec3& p : points) out.push_back(p.x());
    return out;
}

// The outputs of one mergeEdgeMesh call on curves whose points lie on the x axis.
struct MergeRun {
    // The curves hold indices into xs, and the first number of each merged pair is an index into
    // curves. The output members start empty, because they are default-initialized before the body
    // runs.
    MergeRun(const std::vector<double>& xs, const std::vector<std::vector<int>>& curves,
             const std::vector<std::pair<int, vngeom::Direction>>& merged)
        : sourceVertices(onXAxis(xs))
    {
        // The leading 0 selects curves[0] as the kept curve; the call fills the four containers
        // and may also extend sourceVertices.
        RenderFaceUpdate::mergeEdgeMesh(0, merged, curves, sourceVertices, vertexMerge, keptMerge, mergeVertices,
                                        splits);
    }

    // Input and output at once: the given points keep their indices and new vertices follow them,
    // so with 8 inputs the first new vertex is number 8.
    std::vector<vnvec::DVec3> sourceVertices;
    IntMap vertexMerge, keptMerge;
    std::set<int> mergeVertices;
    SegmentSplits splits;
};

// Converts the splits to plain ints and vectors that compare with literals. A key names a segment
// with its smaller vertex first; the sign is 1 if the curve walks it in that order and -1 if it
// walks from the larger to the smaller.
std::map<std::pair<int, int>, std::pair<int, std::vector<int>>> splitsOf(const SegmentSplits& splits)
{
    std::map<std::pair<int, int>, std::pair<int, std::vector<int>>> out;
    for (const auto& [key, value] : splits)
        out[key] = {static_cast<int>(value.first), std::vector<int>(value.second.begin(), value.second.end())};
    return out;
}

TEST(EdgeMeshMerge, IdenticalCurvesMapVerticesWithoutSplits)
{
    const MergeRun run({0, 1, 2, 3, 0, 1, 2, 3}, {{0, 1, 2, 3}, {4, 5, 6, 7}}, {{1, vngeom::DirAlong}});
    // Only the two interior positions get merge vertices; the curve ends 0, 3, 4 and 7 appear in
    // neither map.
    EXPECT_EQ(run.mergeVertices, (std::set<int>{8, 9}));
    EXPECT_EQ(xsOf(run.sourceVertices), (std::vector<double>{0, 1, 2, 3, 0, 1, 2, 3, 1, 2}));
    EXPECT_EQ(run.keptMerge, (IntMap{{1, 8}, {2, 9}}));
    EXPECT_EQ(run.vertexMerge, (IntMap{{5, 8}, {6, 9}}));
    EXPECT_TRUE(run.splits.empty());
}

TEST(EdgeMeshMerge, ExtraPointsOfAMergedCurveSplitTheKeptSegments)
{
    // The kept curve runs from source vertex 2 (x 0) to 0 (x 4): its segments descend.
    const MergeRun run({4, 2, 0, 0, 1, 2, 3, 4}, {{2, 1, 0}, {3, 4, 5, 6, 7}}, {{1, vngeom::DirAlong}});
    // Merge vertices 8 to 10 at x 1, 2, 3; copies 11 (x 1) and 12 (x 3) on the kept segments.
    EXPECT_EQ(xsOf(run.sourceVertices), (std::vector<double>{4, 2, 0, 0, 1, 2, 3, 4, 1, 2, 3, 1, 3}));
    EXPECT_EQ(run.mergeVertices, (std::set<int>{8, 9, 10}));
    // Kept vertex 1 sits at x 2 and goes straight to merge vertex 9. At x 1 and 3 the kept curve
    // has no vertex, so the copies 11 and 12 stand in and map to 8 and 10.
    EXPECT_EQ(run.keptMerge, (IntMap{{1, 9}, {11, 8}, {12, 10}}));
    EXPECT_EQ(run.vertexMerge, (IntMap{{4, 8}, {5, 9}, {6, 10}}));
    // The curve walks from 2 to 1 and then from 1 to 0, against the order of both keys, hence -1
    // twice. The lists name the copies, not the merge vertices.
    EXPECT_EQ(splitsOf(run.splits), (std::map<std::pair<int, int>, std::pair<int, std::vector<int>>>{
                                        {{1, 2}, {-1, {11}}}, {{0, 1}, {-1, {12}}}}));
}

TEST(EdgeMeshMerge, AReversedMergedCurveIsReadBackwards)
{
    // The merged curve 5 (x 4), 6 (x 2), 7 (x 0) runs against the kept one 0 .. 4 (x 0 .. 4).
    const MergeRun run({0, 1, 2, 3, 4, 4, 2, 0}, {{0, 1, 2, 3, 4}, {5, 6, 7}}, {{1, vngeom::DirAgainst}});
    EXPECT_EQ(run.mergeVertices, (std::set<int>{8, 9, 10}));
    EXPECT_EQ(run.keptMerge, (IntMap{{1, 8}, {2, 9}, {3, 10}}));
    // Read backwards the merged curve is 7, 6, 5 at x 0, 2, 4, so its interior vertex 6 meets kept
    // vertex 2 in merge vertex 9.
    EXPECT_EQ(run.vertexMerge, (IntMap{{6, 9}}));
    // A merged curve's segments list the merge vertices 8 and 10 themselves, unlike the kept
    // curve's segments, which list copies.
    EXPECT_EQ(splitsOf(run.splits), (std::map<std::pair<int, int>, std::pair<int, std::vector<int>>>{
                                        {{6, 7}, {-1, {8}}}, {{5, 6}, {-1, {10}}}}));
    // Eight given points plus three merge vertices: no copies are appended, since the kept curve
    // already has a vertex at every common point.
    EXPECT_EQ(run.sourceVertices.size(), 11u);
}

TEST(EdgeMeshMerge, SeveralPointsInOneSegmentAreListedInCurveOrder)
{
    // The kept segment 0 (x 0) - 1 (x 3) receives the points at x 1 and 2 of the merged curve.
    const MergeRun run({0, 3, 0, 1, 2, 3}, {{0, 1}, {2, 3, 4, 5}}, {{1, vngeom::DirAlong}});
    // Merge vertices 6 and 7 are appended first and their copies 8 and 9 after them, so the copies
    // map to lower numbers.
    EXPECT_EQ(run.keptMerge, (IntMap{{8, 6}, {9, 7}}));
    EXPECT_EQ(run.vertexMerge, (IntMap{{3, 6}, {4, 7}}));
    EXPECT_EQ(splitsOf(run.splits),
              (std::map<std::pair<int, int>, std::pair<int, std::vector<int>>>{{{0, 1}, {1, {8, 9}}}}));
}

TEST(EdgeMeshMerge, TwoPointCurvesAndNoMergedCurvesChangeNothing)
{
    // Curve ends are left to the caller: without interior points there is nothing to merge, in
    // either direction.
    const MergeRun ends({0, 1, 0, 1, 1, 0}, {{0, 1}, {2, 3}, {4, 5}}, {{1, vngeom::DirAlong}, {2, vngeom::DirAgainst}});
    EXPECT_EQ(ends.sourceVertices.size(), 6u);
    EXPECT_TRUE(ends.mergeVertices.empty() && ends.keptMerge.empty() && ends.vertexMerge.empty());
    EXPECT_TRUE(ends.splits.empty());
    const MergeRun none({0, 1, 2}, {{0, 1, 2}}, {});
    EXPECT_EQ(none.sourceVertices.size(), 3u);
    EXPECT_TRUE(none.mergeVertices.empty() && none.keptMerge.empty());
}

TEST(CommonEdgeMesh, NearParametersMeetInOnePoint)
{
    struct Case {
        double merged;
        std::vector<double> common;
    };
    // Reference x 0, 1, 2; shortest segment 0.95 over length 2: cells of about 0.095 in parameter.
    const std::vector<Case> cases = {
        {1.05, {0, 1, 2}},
        {0.97, {0, 1, 2}},
        {1.3, {0, 1, 1.3, 2}},
        {0.7, {0, 0.7, 1, 2}},
    };
    for (const Case& c : cases) {
        RenderFaceUpdate::Placement placement;
        std::vector<vnvec::DVec3> common;
        RenderFaceUpdate::getCommonEdgeMesh({onXAxis({0, 1, 2}), onXAxis({0, c.merged, 2})}, placement, common);
        // Stops here on a size mismatch, because the loop below indexes both lists with the same
        // i.
        ASSERT_EQ(common.size(), c.common.size()) << c.merged;
        // A joined point takes the position of the first curve, not a mean: 1.05 joined with 1
        // gives 1, not 1.025.
        for (std::size_t i = 0; i < common.size(); ++i) EXPECT_NEAR(common[i].x(), c.common[i], 1e-12) << c.merged;
        // placement[c][p] is a pair (a, b) for common point c on curve p: equal numbers mean it is
        // point a of that curve, (a, a + 1) that it falls inside that segment.
        EXPECT_EQ(placement.front(), (std::vector<std::pair<int, int>>{{0, 0}, {0, 0}}));
        EXPECT_EQ(placement.back(), (std::vector<std::pair<int, int>>{{2, 2}, {2, 2}}));
    }
}

TEST(CommonEdgeMesh, ARepeatedPointKeepsItsOwnCommonPoint)
{
    RenderFaceUpdate::Placement placement;
    std::vector<vnvec::DVec3> common;
    RenderFaceUpdate::getCommonEdgeMesh({onXAxis({0, 1, 1, 2}), onXAxis({0, 2})}, placement, common);
    EXPECT_EQ(xsOf(common), (std::vector<double>{0, 1, 1, 2}));
    // Both points at x 1 belong to the same curve and stay two common points; on the two-point
    // curve both fall inside the segment (0, 1).
    EXPECT_EQ(placement[1], (std::vector<std::pair<int, int>>{{1, 1}, {0, 1}}));
    EXPECT_EQ(placement[2], (std::vector<std::pair<int, int>>{{2, 2}, {0, 1}}));
}

TEST(CommonEdgeMesh, CurvesOfFewerThanTwoPointsAreRefused)
{
    RenderFaceUpdate::Placement placement;
    std::vector<vnvec::DVec3> common;
    // The inputs are no curve at all, a one-point curve, an empty second curve, and two curves
    // that have two points each but zero length.
    for (const auto& lines : {std::vector<std::vector<vnvec::DVec3>>{},
                              std::vector<std::vector<vnvec::DVec3>>{onXAxis({0})},
                              std::vector<std::vector<vnvec::DVec3>>{onXAxis({0, 1}), onXAxis({})},
                              std::vector<std::vector<vnvec::DVec3>>{onXAxis({1, 1}), onXAxis({1, 1})}})
        expectFailure(thrownBy([&] { RenderFaceUpdate::getCommonEdgeMesh(lines, placement, common); }),
                      "TOLVEX_assertion_failure", std::to_string(lines.size()));
    // The refusals leave the output untouched, even though one vector is reused for all four
    // calls.
    EXPECT_TRUE(common.empty());
}

// Random samplings of the segment [0, 10]: every point of every curve becomes or joins exactly
// one common point, the common points ascend, and each lies at its point or inside its segment.
TEST(CommonEdgeMesh, RandomSamplingsOfOneSegmentAgreeWithTheirPlacement)
{
    // The fixed seed repeats the same samplings on each run with a given standard library, so a
    // failing round can be reproduced.
    std::mt19937 random(11);
    for (int round = 0; round < 5; ++round) {
        std::vector<std::vector<vnvec::DVec3>> lines;
        for (int p = 0; p < 4; ++p) {
            std::uniform_int_distribution<int> count(2, 1500);
            std::uniform_real_distribution<double> at(0.001, 9.999);
            std::vector<double> xs = {0, 10};
            // Counts down to 2 because the ends 0 and 10 are already in the list; a draw of 2
            // leaves just the bare segment.
            for (int k = count(random); k > 2; --k) xs.push_back(at(random));
            std::sort(xs.begin(), xs.end());
            // Needs the sort before it. Repeated values must go, since a repeated point keeps its
            // own common point and would break the strict ascent checked below.
            xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
            lines.push_back(onXAxis(xs));
        }
        RenderFaceUpdate::Placement placement;
        std::vector<vnvec::DVec3> common;
        RenderFaceUpdate::getCommonEdgeMesh(lines, placement, common);
        ASSERT_EQ(placement.size(), common.size());
        for (std::size_t p = 0; p < lines.size(); ++p) {
            std::vector<int> hits(lines[p].size(), 0);
            std::pair<int, int> before{0, 0};
            for (std::size_t c = 0; c < common.size(); ++c) {
                const auto [a, b] = placement[c][p];
                ASSERT_TRUE(b == a || b == a + 1) << round << " " << p << " " << c;
                // Pairs compare first by a and then by b, so a walk along the curve reads (0, 0),
                // (0, 1), (1, 1), (1, 2) and must not step back.
                EXPECT_GE(std::pair(a, b), before);
                before = {a, b};
                if (a == b) {
                    ++hits[a];
                    // The loose 0.1 allows for joining, which can move a point to the position of
                    // a nearby point on another curve.
                    EXPECT_NEAR(common[c].x(), lines[p][a].x(), 1e-6 + 0.1) << round << " " << p << " " << c;
                } else {
                    EXPECT_GE(common[c].x(), lines[p][a].x() - 1e-9) << round << " " << p << " " << c;
                    EXPECT_LE(common[c].x(), lines[p][b].x() + 1e-9) << round << " " << p << " " << c;
                }
                if (c > 0) {
                    EXPECT_GT(common[c].x(), common[c - 1].x()) << round << " " << c;
                }
            }
            // A 0 here would be a lost curve point and a 2 a point placed twice.
            EXPECT_EQ(hits, std::vector<int>(lines[p].size(), 1)) << round << " " << p;
        }
    }
}

}  // namespace
