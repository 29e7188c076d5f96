/*
 * Checks which boundary edges collectEdgesToIgnore picks for a regular narrow region, given two
 * angle tolerances, a width, the edges already ignored and a cache of face shapes. Most tests use
 * IgnoreSheet, a strip between two neighbouring faces, and vary its end angles, fold, face order
 * or cached shapes. Two further tests build nested faces, where the strip runs between the outer
 * loop and a hole. A region's second interval is created along the loop and then reversed, so that
 * it runs the same way as the first one.
 */
#include "narrowfixtures.h"

#include "tqgeom/faceshapedata.h"

#include <cmath>
#include <map>
#include <set>

namespace {

using narrowtest::DVec3;
using narrowtest::intervalOf;
using narrowtest::PlanarPart;
using narrowtest::pointAt;
using narrowtest::virtualOver;
using vngeom::DirAlong;
using vngeom::EdgeLoop;
using vngeom::NarrowBnd;
using vngeom::NarrowBndLoopInterval;
using vngeom::NarrowFaceRegionRegular;

using IgnoreTestShapeCache = std::map<int, std::shared_ptr<FaceShapeData>>;

constexpr double ignoreTestAngleTol = 0.175;
// The limit for the angle between the faces at a side, probed by the folds of 0.05 and 0.3 in the
// last test.
constexpr double ignoreTestFaceAngleTol = 0.1;
constexpr double ignoreTestWidth = 1.0;

// Three faces in z = 0: the strip between the bottom edge 2 from (0, 0) to (10, 0) and a top
// made of edge 6 from (5, yM) to (0, 1) and edge 5 from (10, yR) to (5, yM), which rise towards
// the middle at the angles left and right; the face below shares edge 2 and is folded down by
// its angle, the face above shares edges 5 and 6. Faces in the order below, strip, above, or with
// the strip first.
struct IgnoreSheet {
    // The angles are in radians. With left = right = 0 the strip is the rectangle [0, 10] x [0, 1]
    // and the corner (5, 1) is just a vertex in a straight top.
    IgnoreSheet(double left, double right, bool stripFirst, double fold = 0)
    {
        // The top climbs over 5 units to the middle and falls over the next 5, so equal angles
        // bring the right end back to y = 1.
        const double yM = 1 + 5 * std::tan(left), yR = yM - 5 * std::tan(right);
        // The direction from the shared edge into the lower face: (0, -1, 0) when flat, turned out
        // of z = 0 by a fold. The lower corners and the lower plane both derive from it, so the
        // edges stay in their face's plane.
        const DVec3 down(0, -std::cos(fold), -std::sin(fold));
        PlanarPart part;
        part.points = {5 * down, DVec3(10, 0, 0) + 5 * down, DVec3(0, 0, 0),  DVec3(10, 0, 0), DVec3(0, 1, 0),
                       DVec3(5, yM, 0), DVec3(10, yR, 0), DVec3(0, 8, 0), DVec3(10, 8, 0)};
        part.edges = {{0, 1}, {1, 3}, {2, 3}, {2, 0}, {3, 6}, {6, 5}, {5, 4}, {4, 2}, {6, 8}, {8, 7}, {7, 4}};
        const DVec3 o(-1, -6, 0), x(1, 0, 0), y(0, 1, 0);
        // The plane's second axis is -down, which points back to the fold line; the origin lies 6
        // along down, so the extent of 6 ends exactly at edge 2.
        const PlanarPart::Face below{{{0, 1}, {1, 1}, {2, -1}, {3, 1}}, DVec3(-1, 0, 0) + 6 * down, x, -down, 12, 6};
        const PlanarPart::Face strip{{{2, 1}, {4, 1}, {5, 1}, {6, 1}, {7, 1}}, o, x, y, 12, 15};
        const PlanarPart::Face above{{{6, -1}, {5, -1}, {8, 1}, {9, 1}, {10, 1}}, o, x, y, 12, 15};
        // Only the strip and the lower face trade places; the upper face has index 2 in both
        // orders, which the tests rely on when they fill the cache. Keep stripFace and belowFace
        // in step with this order.
        part.faces = stripFirst ? std::vector{strip, below, above} : std::vector{below, strip, above};
        stripFace = stripFirst ? 0 : 1;
        belowFace = stripFirst ? 1 : 0;
        geom = virtualOver(part);
        const EdgeLoop::LoopEdges edges{{2, DirAlong}, {4, DirAlong}, {5, DirAlong}, {6, DirAlong}, {7, DirAlong}};
        // The loop is given a bare pointer, so the geometry has to stay alive as long as the loop
        // and its positions; the sheet holds both.
        loop = std::make_shared<EdgeLoop>(geom.get(), stripFace, 0, edges);
        // Edge 6 runs from the middle down to the left end, so a parameter 1 short of its length
        // lies 1 from that end. Edge 5 starts at the right end, so its parameter 1 lies 1 from
        // there. With flat sides the strip runs from x = 1 to x = 9.
        const double leftLength = 5 / std::cos(left);
        bottomStart = pointAt(loop, 2, 1.0);
        bottomEnd = pointAt(loop, 2, 9.0);
        topStart = pointAt(loop, 6, leftLength - 1.0);
        topEnd = pointAt(loop, 5, 1.0);
    }

    // The strip from the left end to the right one; loop-interval sides where asked, else cuts.
    std::shared_ptr<NarrowFaceRegionRegular> region(bool leftOnLoop = false, bool rightOnLoop = false) const
    {
        const auto i1 = intervalOf(bottomStart, bottomEnd);
        // Along the loop the right end of the top comes before the left end. The interval is
        // therefore built from topEnd to topStart and reversed to run left to right like the
        // bottom one.
        const auto i2 = intervalOf(topEnd, topStart, true);
        if (!leftOnLoop && !rightOnLoop) return std::make_shared<NarrowFaceRegionRegular>(i1, i2);
        using vngeom::NarrowBndPair;
        // The order of the arguments follows the loop: down the left end from the top to the
        // bottom, and in the line for the right side up from the bottom to the top. Swapping them
        // would describe the rest of the loop instead of the short end.
        const std::shared_ptr<NarrowBnd> left =
            leftOnLoop ? loopSide(topStart, bottomStart) : std::make_shared<NarrowBndPair>(bottomStart, topStart);
        const std::shared_ptr<NarrowBnd> right =
            rightOnLoop ? loopSide(bottomEnd, topEnd) : std::make_shared<NarrowBndPair>(bottomEnd, topEnd);
        return std::make_shared<NarrowFaceRegionRegular>(i1, i2, left, right);
    }

    // Makes an end side that follows the loop between the two positions, around the sheet's short
    // edge 7 or 4, in place of a straight cut.
    static std::shared_ptr<NarrowBnd> loopSide(const std::shared_ptr<vngeom::EdgeLoopPosition>& from,
                                               const std::shared_ptr<vngeom::EdgeLoopPosition>& to)
    {
        return std::make_shared<NarrowBndLoopInterval>(intervalOf(from, to));
    }

    // The ignored set is taken by value and returned with the additions, so a result holds the
    // given edges too. The cache is a reference, which lets a test fill it beforehand and inspect
    // it afterwards.
    std::set<int> collect(IgnoreTestShapeCache& cache, std::set<int> ignored = {}, bool leftOnLoop = false,
                          bool rightOnLoop = false) const
    {
        region(leftOnLoop, rightOnLoop)
            ->collectEdgesToIgnore(*geom, cache, ignored, ignoreTestAngleTol, ignoreTestFaceAngleTol, ignoreTestWidth);
        return ignored;
    }

    std::shared_ptr<Geom3Virtual> geom;
    std::shared_ptr<EdgeLoop> loop;
    int stripFace = 1;
    int belowFace = 0;
    std::shared_ptr<vngeom::EdgeLoopPosition> bottomStart, bottomEnd, topStart, topEnd;
};

// The expected results for the two sides of the strip. The top counts as a whole: edges 5 and 6
// are added together.
const std::set<int> ignoreTestBottom{2};
const std::set<int> ignoreTestTop{5, 6};

TEST(NarrowIgnoreEdges, StripsQualifyAtAParallelEndOutsideLoopSides)
{
    struct Case {
        const char* name;
        double left, right;
        bool leftOnLoop, rightOnLoop;
        std::set<int> added;
    };
    // The left angle acts at the start of the strip and the right one at its far end. One parallel
    // end is enough, as 0.176 with 0 shows, but only if that end is a cut: when the parallel end
    // is a loop side and the other is at 0.3, nothing is added. Two loop sides rule the strip out
    // even when its sides are parallel.
    for (const Case& c : std::vector<Case>{
             {"parallel", 0, 0, false, false, ignoreTestBottom},
             {"0.174 at both ends", 0.174, 0.174, false, false, ignoreTestBottom},
             {"0.176 at both ends", 0.176, 0.176, false, false, {}},
             {"0.176 at the start, the far end parallel", 0.176, 0, false, false, ignoreTestBottom},
             {"parallel start on a loop side, far end apart", 0, 0.3, true, false, {}},
             {"parallel start apart, far end on a loop side", 0.3, 0, false, true, {}},
             {"loop sides at both ends", 0, 0, true, true, {}},
         }) {
        const IgnoreSheet sheet(c.left, c.right, false);
        IgnoreTestShapeCache cache;
        EXPECT_EQ(sheet.collect(cache, {}, c.leftOnLoop, c.rightOnLoop), c.added) << c.name;
    }
}

TEST(NarrowIgnoreEdges, FacesAreAskedForTheirShapeOnce)
{
    const IgnoreSheet sheet(0, 0, false);
    IgnoreTestShapeCache cache;
    // Placed in the cache under the upper face before the call. The same pointer must still be
    // there afterwards, while the entries for faces 0 and 1 are filled in by the call.
    const std::shared_ptr<FaceShapeData> kept = std::make_shared<PlaneData>(DVec3(0, 0, 0), DVec3(0, 0, 1));
    cache[2] = kept;
    EXPECT_EQ(sheet.collect(cache), ignoreTestBottom);
    ASSERT_EQ(cache.size(), 3u);
    EXPECT_EQ(cache[2], kept);
    for (int f : {0, 1}) {
        ASSERT_TRUE(cache[f]);
        EXPECT_EQ(cache[f]->getShape(), FaceShapePlane) << f;
    }
}

TEST(NarrowIgnoreEdges, AStripBesideAChosenEdgeAddsNothing)
{
    const IgnoreSheet sheet(0, 0, false);
    // Any edge of either side blocks the strip, including just one of the two top edges: the set
    // comes back with the chosen edge alone.
    for (int chosen : {2, 5, 6}) {
        IgnoreTestShapeCache cache;
        EXPECT_EQ(sheet.collect(cache, {chosen}), std::set<int>{chosen}) << chosen;
    }
    // Edge 0 is the far edge of the lower face and no side of the strip, so it does not block the
    // choice and edge 2 joins it.
    IgnoreTestShapeCache cache;
    EXPECT_EQ(sheet.collect(cache, {0}), (std::set<int>{0, 2})) << "an edge elsewhere";
}

TEST(NarrowIgnoreEdges, SidesArePreferredByTheKindsOfTheirFaces)
{
    const auto plane = std::make_shared<PlaneData>(DVec3(0, 0, 0), DVec3(0, 0, 1));
    const auto cylinder = std::make_shared<CylinderData>(DVec3(0, 0, 0), 1.0, DVec3(0, 0, 1));
    const auto sphere = std::make_shared<SphereData>(DVec3(0, 0, 0), 1.0);
    const auto other = makePlainFaceShapeData();
    struct Case {
        const char* name;
        bool stripFirst;
        std::shared_ptr<FaceShapeData> below, strip, above;
        std::set<int> added;
    };
    // The kinds of a side's two faces are compared in the order of their face numbers, hence the
    // stripFirst flag. In the first case the bottom lies between plane 0 and cylinder 1 and the
    // top between cylinder 1 and plane 2; the same two kinds in the other order make the top win.
    // With the strip first, its own kind leads on both sides.
    for (const Case& c : std::vector<Case>{
             {"a plane listed before a cylinder is not smooth, after it is", false, plane, cylinder, plane,
              ignoreTestTop},
             {"a plane strip listed before a cylinder", true, plane, plane, cylinder, ignoreTestBottom},
             {"cylinder-cylinder before plane-cylinder", true, plane, cylinder, cylinder, ignoreTestTop},
             {"the more general shapes first", true, cylinder, sphere, other, ignoreTestTop},
             {"equal first kinds go on to the seams", true, sphere, cylinder, other, ignoreTestBottom},
             {"equal kinds on both sides go on to the seams", true, other, other, other, ignoreTestBottom},
         }) {
        const IgnoreSheet sheet(0, 0, c.stripFirst);
        // All three shapes are preset, so the kinds come from the table while the sheet itself
        // stays flat and parallel. Angles and positions are thus equal in all cases, apart from
        // the numbering of the faces.
        IgnoreTestShapeCache cache{{sheet.belowFace, c.below}, {sheet.stripFace, c.strip}, {2, c.above}};
        EXPECT_EQ(sheet.collect(cache), c.added) << c.name;
    }
}

// Three nested faces in z = 0: the frame 0 between [0, 10]^2 and [2, 8]^2, the ring 1 between
// [2, 8]^2 (edges 4 .. 7, counter-clockwise from (2, 2), top edge 6) and the hole [4, 6]^2 (edges
// 8 .. 11, clockwise from (4, 4), top edge 9), and the inner face 2 filling the hole. Every edge
// of a loop of the ring separates the same two faces: both seams are closed.
TEST(NarrowIgnoreEdges, ClosedSeamsOfEqualKindsFallBackToTheSmallerEdgeNumber)
{
    PlanarPart part;
    // Appends four points and four edges, so the calls below fix the numbering: 0 to 3, 4 to 7, 8
    // to 11. Swapping corners 1 and 3 turns the direction but keeps the first corner at (lo, lo),
    // which makes edge 9 the top of the hole.
    const auto square = [&part](double lo, double hi, bool clockwise) {
        const int first = static_cast<int>(part.points.size());
        std::vector<DVec3> corners{DVec3(lo, lo, 0), DVec3(hi, lo, 0), DVec3(hi, hi, 0), DVec3(lo, hi, 0)};
        if (clockwise) std::swap(corners[1], corners[3]);
        for (int k = 0; k < 4; ++k) {
            part.points.push_back(corners[static_cast<std::size_t>(k)]);
            part.edges.emplace_back(first + k, first + (k + 1) % 4);
        }
    };
    square(0, 10, false);
    square(2, 8, false);
    square(4, 6, true);
    const DVec3 o(0, 0, 0), x(1, 0, 0), y(0, 1, 0);
    part.faces = {{{{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, -1}, {7, -1}, {6, -1}, {5, -1}}, o, x, y, 10, 10},
                  {{{4, 1}, {5, 1}, {6, 1}, {7, 1}, {8, 1}, {9, 1}, {10, 1}, {11, 1}}, o, x, y, 10, 10},
                  {{{8, -1}, {11, -1}, {10, -1}, {9, -1}}, o, x, y, 10, 10}};
    const auto geom = virtualOver(part);
    const auto outer = narrowtest::loopOf(*geom, 1, 0, 4, 4);
    const auto hole = narrowtest::loopOf(*geom, 1, 1, 8, 4);
    // The hole's top runs to the right from (4, 6) and the ring's outer top to the left from (8,
    // 8). The parameters put both intervals between x = 4.5 and x = 5.5, and the outer one is
    // reversed to match.
    const auto holeTop = intervalOf(pointAt(hole, 9, 0.5), pointAt(hole, 9, 1.5));
    const auto outerTop = intervalOf(pointAt(outer, 6, 2.5), pointAt(outer, 6, 3.5), true);
    // Both orders of the two intervals must give edge 6, the smaller of 6 and 9, so the choice
    // does not hang on which side comes first. The other edges of the closed seam, 4, 5 and 7, are
    // not added.
    for (const bool holeFirst : {true, false}) {
        const auto region = holeFirst ? std::make_shared<NarrowFaceRegionRegular>(holeTop, outerTop)
                                      : std::make_shared<NarrowFaceRegionRegular>(outerTop, holeTop);
        IgnoreTestShapeCache cache;
        std::set<int> ignored;
        region->collectEdgesToIgnore(*geom, cache, ignored, ignoreTestAngleTol, ignoreTestFaceAngleTol,
                                     ignoreTestWidth);
        EXPECT_EQ(ignored, std::set<int>{6}) << holeFirst;
    }
}

// Face 0 is the square [0, 10]^2 (edges 0 .. 3 counter-clockwise from the origin, top edge 2)
// with the hole [2, 8] x [6, 9]; face 1 lies on its top edge, faces 2 (upper) and 3 (lower) fill
// the hole, split at y = 7.5. The hole's top edge 10 and its upper sides 9 and 11 separate faces
// 0 and 2: an open seam whose ends lie 2.5 from the top edge, whose own seam ends lie 2.24 from it.
TEST(NarrowIgnoreEdges, OpenSeamsNearerThanThreeWidthsKeepTheSeamTheOtherApproachesLess)
{
    PlanarPart part;
    part.points = {DVec3(0, 0, 0),  DVec3(10, 0, 0),  DVec3(10, 10, 0), DVec3(0, 10, 0),  DVec3(10, 15, 0),
                   DVec3(0, 15, 0), DVec3(2, 6, 0),   DVec3(8, 6, 0),   DVec3(8, 7.5, 0), DVec3(8, 9, 0),
                   DVec3(2, 9, 0),  DVec3(2, 7.5, 0)};
    part.edges = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {2, 4}, {4, 5}, {5, 3},
                  {6, 7}, {7, 8}, {8, 9}, {9, 10}, {10, 11}, {11, 6}, {11, 8}};
    const DVec3 o(0, 0, 0), x(1, 0, 0), y(0, 1, 0);
    part.faces = {{{{0, 1}, {1, 1}, {2, 1}, {3, 1}, {12, -1}, {11, -1}, {10, -1}, {9, -1}, {8, -1}, {7, -1}},
                   o, x, y, 10, 15},
                  {{{2, -1}, {4, 1}, {5, 1}, {6, 1}}, o, x, y, 10, 15},
                  {{{13, 1}, {9, 1}, {10, 1}, {11, 1}}, o, x, y, 10, 15},
                  {{{7, 1}, {8, 1}, {13, -1}, {12, 1}}, o, x, y, 10, 15}};
    const auto geom = virtualOver(part);
    const auto outer = std::make_shared<EdgeLoop>(
        geom.get(), 0, 0, EdgeLoop::LoopEdges{{0, DirAlong}, {1, DirAlong}, {2, DirAlong}, {3, DirAlong}});
    using vngeom::DirAgainst;
    // The hole's edges are numbered counter-clockwise, as the faces filling it use them, so face 0
    // runs through them in falling order and against their direction.
    const auto hole = std::make_shared<EdgeLoop>(geom.get(), 0, 1,
                                                 EdgeLoop::LoopEdges{{12, DirAgainst},
                                                                     {11, DirAgainst},
                                                                     {10, DirAgainst},
                                                                     {9, DirAgainst},
                                                                     {8, DirAgainst},
                                                                     {7, DirAgainst}});
    // Both from x = 3 to x = 7.
    const auto holeTop = intervalOf(pointAt(hole, 10, 5.0), pointAt(hole, 10, 1.0));
    const auto outerTop = intervalOf(pointAt(outer, 2, 3.0), pointAt(outer, 2, 7.0), true);
    struct Case {
        double width;
        bool holeFirst;
        std::set<int> added;
    };
    // At width 1.0 the limit of three widths is 3, above both 2.5 and 2.24. The top edge is
    // approached more closely, to 2.24, so edge 10 of the hole is chosen, in either order of the
    // intervals. At width 0.5 the limit is 1.5, neither distance counts and the choice falls on
    // edge 2. The hole's edges 9 and 11 stay out, being outside the strip.
    for (const Case& c : std::vector<Case>{{1.0, true, {10}}, {1.0, false, {10}}, {0.5, true, {2}}}) {
        const auto region = c.holeFirst ? std::make_shared<NarrowFaceRegionRegular>(holeTop, outerTop)
                                        : std::make_shared<NarrowFaceRegionRegular>(outerTop, holeTop);
        IgnoreTestShapeCache cache;
        std::set<int> ignored;
        region->collectEdgesToIgnore(*geom, cache, ignored, ignoreTestAngleTol, ignoreTestFaceAngleTol, c.width);
        EXPECT_EQ(ignored, c.added) << c.width << " " << c.holeFirst;
    }
}

TEST(NarrowIgnoreEdges, ASideFoldedBeyondTheFaceAngleIsNoSeam)
{
    // A fold of 0.05 is within the face tolerance of 0.1 and leaves the bottom as the choice, as
    // on the flat sheet. A fold of 0.3 exceeds it, and the top, whose faces are still coplanar, is
    // taken instead.
    for (const auto& [fold, added] : std::vector<std::pair<double, std::set<int>>>{{0.05, ignoreTestBottom},
                                                                                  {0.3, ignoreTestTop}}) {
        const IgnoreSheet sheet(0, 0, false, fold);
        IgnoreTestShapeCache cache;
        EXPECT_EQ(sheet.collect(cache), added) << fold;
    }
}

}  // namespace
