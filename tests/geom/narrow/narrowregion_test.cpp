/*
 * Tests narrow face regions on small planar faces: strips between two boundary intervals, rings
 * between two loops, and pinches between two points. The fixtures build a face and its edge loops,
 * and the tests lay intervals on the loops in pairs, the first along the loop and the second
 * reversed, so that both run the same way along the strip. Sides join the starts and the ends of
 * the two intervals, either as a pair of positions, as a stretch of the loop or as a list of
 * edges. Many checks compare pointers, because regions, intervals and sides work on shared
 * positions, and a change through one of them has to show in the others.
 */
#include "narrowfixtures.h"

#include "tqgeom/domadj.h"
#include "tqutil/coordhashmap.h"

#include <cmath>
#include <set>

namespace {

using narrowtest::DVec3;
using narrowtest::expectNarrowAssertion;
using narrowtest::intervalOf;
using narrowtest::loopOf;
using narrowtest::pointAt;
using narrowtest::polygonFace;
using narrowtest::vertexAt;
using narrowtest::virtualOver;
using vngeom::DirAgainst;
using vngeom::DirAlong;
using vngeom::EdgePoint;
using vngeom::NarrowBnd;
using vngeom::NarrowBndEdgeList;
using vngeom::NarrowBndLoopInterval;
using vngeom::NarrowBndPair;
using vngeom::NarrowFaceRegion;
using vngeom::NarrowFaceRegionAnnulus;
using vngeom::NarrowFaceRegionEdge;
using vngeom::NarrowFaceRegionRegular;
using vngeom::NarrowPointPair;

using LoopPtr = std::shared_ptr<vngeom::EdgeLoop>;

// The bottom and top edges are 4 long and the short sides 1, which gives the lengths expected
// below: going round three edges from vertex 0 to vertex 3 covers 4 + 1 + 4 = 9. Edge k starts at
// loop vertex k.
struct RegionRectangle {
    std::shared_ptr<Geom3Virtual> geom = virtualOver(narrowtest::rectangleFace());
    LoopPtr loop = loopOf(*geom, 0, 0, 0, 4);

    // The strip from the bottom to the top between loop vertices 0 and 1 (and 3 and 2).
    std::shared_ptr<NarrowFaceRegionRegular> strip(const std::shared_ptr<NarrowBnd>& bnd1 = nullptr,
                                                   const std::shared_ptr<NarrowBnd>& bnd2 = nullptr) const
    {
        // Both intervals are given in loop order, but the reversed one swaps its ends: i2 covers
        // the top from vertex 2 to vertex 3, yet its getStart() is vertex 3 and its getEnd()
        // vertex 2. The starts 0 and 3 therefore face each other, as do the ends 1 and 2.
        const auto i1 = intervalOf(vertexAt(loop, 0), vertexAt(loop, 1));
        const auto i2 = intervalOf(vertexAt(loop, 2), vertexAt(loop, 3), true);
        // Without bnd1 the region makes its own two pair sides from the interval ends, and bnd2 is
        // ignored; a caller who wants one special side has to pass both.
        if (!bnd1) return std::make_shared<NarrowFaceRegionRegular>(i1, i2);
        return std::make_shared<NarrowFaceRegionRegular>(i1, i2, bnd1, bnd2);
    }
    // A side along the loop, in loop order: side(3, 0) is the left edge and closes the strip at
    // its start, side(1, 2) is the right edge and closes it at its end.
    std::shared_ptr<NarrowBnd> side(int from, int to) const
    {
        return std::make_shared<NarrowBndLoopInterval>(intervalOf(vertexAt(loop, from), vertexAt(loop, to)));
    }
};

// [0, 20] x [0, 10] with the hole [5, 15] x [4, 6]: outer loop 0 (edges 0 bottom, 1, 2 top, 3),
// hole loop 1 (edges 4 .. 7 from (5, 4) clockwise, vertex 4 + k at its loop vertex k).
struct RegionPlate {
    std::shared_ptr<Geom3Virtual> geom = virtualOver(polygonFace(
        {{DVec3(0, 0, 0), DVec3(20, 0, 0), DVec3(20, 10, 0), DVec3(0, 10, 0)},
         {DVec3(5, 4, 0), DVec3(5, 6, 0), DVec3(15, 6, 0), DVec3(15, 4, 0)}}));
    // The arguments after the geometry are face, loop, first edge and edge count, so the hole's
    // edges start at 4.
    LoopPtr outer = loopOf(*geom, 0, 0, 0, 4);
    LoopPtr hole = loopOf(*geom, 0, 1, 4, 4);
};

TEST(NarrowRegularRegion, SidesShareTheIntervalEndsAndCopiesKeepSharing)
{
    // The strip makes its own sides here. Side 1 has to hold the very position objects of the two
    // interval starts, and side 2 those of the two ends, so these checks compare pointers rather
    // than coordinates.
    RegionRectangle r;
    const auto region = r.strip();
    const auto& i1 = region->getInterval1();
    const auto& i2 = region->getInterval2();
    EXPECT_EQ(region->getType(), 0);
    EXPECT_EQ(region->getBnd1()->getType(), 0);
    EXPECT_EQ(region->getBnd1()->getStart(), i1->getStart());
    EXPECT_EQ(region->getBnd1()->getEnd(), i2->getStart());
    EXPECT_EQ(region->getBnd2()->getStart(), i1->getEnd());
    EXPECT_EQ(region->getBnd2()->getEnd(), i2->getEnd());
    // Moving one interval end replaces a position object, so the side that held the old one has to
    // take over the new one. The start of interval 2 is the end of side 1, and the end of interval
    // 1 is the start of side 2.
    const auto p = pointAt(r.loop, 3, 0.5), q = pointAt(r.loop, 0, 3.0);
    region->moveInterval2Start(p);
    region->moveInterval1End(q);
    EXPECT_EQ(i2->getStart(), p);
    EXPECT_EQ(region->getBnd1()->getEnd(), p);
    EXPECT_EQ(region->getBnd2()->getStart(), q);

    // Two neighbouring strips use one interval object. If each copy made its own, a later move in
    // one copied strip would not reach the other, so both copies have to refer to a single new
    // interval, with its reversed orientation kept.
    const auto shared = intervalOf(vertexAt(r.loop, 2), vertexAt(r.loop, 3), true);
    const auto a = std::make_shared<NarrowFaceRegionRegular>(intervalOf(vertexAt(r.loop, 0), vertexAt(r.loop, 1)), shared);
    const auto b = std::make_shared<NarrowFaceRegionRegular>(intervalOf(vertexAt(r.loop, 1), vertexAt(r.loop, 2)), shared);
    const auto ca = std::static_pointer_cast<NarrowFaceRegionRegular>(a->getCopy());
    const auto cb = std::static_pointer_cast<NarrowFaceRegionRegular>(b->getCopy());
    EXPECT_EQ(ca->getInterval2(), cb->getInterval2()) << "one copy of the shared interval";
    EXPECT_NE(ca->getInterval2(), shared);
    EXPECT_EQ(ca->getInterval2()->getOrientation(), -1);
    EXPECT_EQ(ca->getBnd1()->getStart(), ca->getInterval1()->getStart());
    EXPECT_EQ(ca->getBnd1()->getEnd(), cb->getBnd1()->getEnd()) << "the copied sides share the copied positions";
    EXPECT_EQ(ca->getUpdateStamp(), 0);
    // After syncBnds on the original, a further getCopy has to give a new object and not the copy
    // handed out before.
    a->syncBnds();
    EXPECT_NE(a->getCopy(), ca);
}

TEST(NarrowRegularRegion, PointPairsBelongByTheirIntervalsOrAPointInsideALoopSide)
{
    RegionPlate plate;
    // From the hole's top (5, 6) -> (15, 6) to the outer top (0, 10) -> (20, 10).
    const auto across = std::make_shared<NarrowFaceRegionRegular>(
        intervalOf(vertexAt(plate.hole, 1), vertexAt(plate.hole, 2)),
        intervalOf(vertexAt(plate.outer, 2), vertexAt(plate.outer, 3), true));
    const auto pair = [](EdgePoint a, EdgePoint b) { return NarrowPointPair(a, b, 1.0, NarrowPointPair::EdgeEdge); };
    // Edge 5 starts at (5, 6), so parameter 5 is (10, 6); edge 2 runs back from (20, 10), so
    // parameter 10 is (10, 10), straight above. One point lies in each interval. In the next pair
    // both points lie in interval 1, which is not enough.
    EXPECT_TRUE(across->containsPointPair(pair(EdgePoint(5, 5.0), EdgePoint(2, 10.0))));
    EXPECT_FALSE(across->containsPointPair(pair(EdgePoint(5, 5.0), EdgePoint(5, 7.0)))) << "both on the hole";
    EXPECT_FALSE(across->containsPointPair(pair(EdgePoint(5, 5.0), EdgePoint(0, 10.0)))) << "outside interval 2";
    // Edge 0 at 10 is (10, 0), on the outer loop but off interval 2. touchesBothLoops looks at the
    // loops alone, so it accepts the pair that containsPointPair has just refused.
    EXPECT_TRUE(across->touchesBothLoops(pair(EdgePoint(5, 5.0), EdgePoint(0, 10.0))));

    RegionRectangle r;
    // bnd1 runs along the left edge (3, from (0, 1) down) from a quarter of it to vertex 0.
    const auto side = std::make_shared<NarrowBndLoopInterval>(intervalOf(pointAt(r.loop, 3, 0.25), vertexAt(r.loop, 0)));
    const auto strip = r.strip(side, std::make_shared<NarrowBndPair>(vertexAt(r.loop, 1), vertexAt(r.loop, 2)));
    // The side covers parameters 0.25 to 1 of edge 3. A point at 0.5 is strictly inside and
    // counts, while 0.25 is the side's own end and does not. Interval ends do count: in the last
    // pair the points are loop vertices 0 and 3, since edge 2 ends at parameter 4.
    EXPECT_TRUE(strip->containsPointPair(pair(EdgePoint(0, 2.0), EdgePoint(3, 0.5)))) << "code 3 of the side";
    EXPECT_FALSE(strip->containsPointPair(pair(EdgePoint(0, 2.0), EdgePoint(3, 0.25)))) << "code 1 of the side";
    EXPECT_TRUE(strip->containsPointPair(pair(EdgePoint(0, 0.0), EdgePoint(2, 4.0)))) << "interval ends";
}

TEST(NarrowRegularRegion, CoveredIntervalsLoopPairsAndMarks)
{
    RegionRectangle r;
    // A covered interval is the stretch of loop that the region takes up with its intervals and a
    // loop side. With pair sides at both ends the two intervals are not joined along the loop, so
    // there is none.
    EXPECT_FALSE(r.strip()->getCoveredInterval());
    // With loop sides at both ends the region takes up the whole loop, which is expressed by an
    // interval with a start and a null end. Code that reads getEnd() has to allow for this.
    const auto closed = r.strip(r.side(3, 0), r.side(1, 2));
    const auto whole = closed->getCoveredInterval();
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->getStart(), closed->getInterval1()->getStart());
    EXPECT_FALSE(whole->getEnd());
    // Only the right end is closed, so the covered stretch runs over the bottom, right and top
    // edges, from vertex 0 to vertex 3: 4 + 1 + 4 = 9.
    const auto second = r.strip(std::make_shared<NarrowBndPair>(vertexAt(r.loop, 0), vertexAt(r.loop, 3)), r.side(1, 2));
    const auto u = second->getCoveredInterval();
    EXPECT_EQ(u->getStart(), second->getInterval1()->getStart());
    EXPECT_EQ(u->getEnd(), second->getInterval2()->getStart());
    EXPECT_DOUBLE_EQ(u->getLength(), 9.0);
    // The mirrored case, closed at the left: the stretch goes in loop order from vertex 2 over the
    // top, left and bottom edges to vertex 1, so it starts at the end of interval 2 and stops at
    // the end of interval 1.
    const auto first = r.strip(r.side(3, 0), std::make_shared<NarrowBndPair>(vertexAt(r.loop, 1), vertexAt(r.loop, 2)));
    const auto v = first->getCoveredInterval();
    EXPECT_EQ(v->getStart(), first->getInterval2()->getEnd());
    EXPECT_EQ(v->getEnd(), first->getInterval1()->getEnd());
    EXPECT_EQ(closed->getLoopPair(), std::pair(0, 0));

    RegionPlate plate;
    const auto across = std::make_shared<NarrowFaceRegionRegular>(
        intervalOf(vertexAt(plate.hole, 1), vertexAt(plate.hole, 2)),
        intervalOf(vertexAt(plate.outer, 2), vertexAt(plate.outer, 3), true));
    // Interval 1 lies on loop 1 and interval 2 on loop 0, yet the pair comes out with the smaller
    // index first, so it does not tell which interval is on which loop.
    EXPECT_EQ(across->getLoopPair(), std::pair(0, 1));
    EXPECT_FALSE(across->getCoveredInterval());

    const auto single = [&r](int k, bool reversed) { return intervalOf(vertexAt(r.loop, k), vertexAt(r.loop, k), reversed); };
    const auto sides = [](int edge) { return std::make_shared<NarrowBndEdgeList>(NarrowBnd::Edges{{edge, DirAlong}}); };
    // The marks are indexed by edge. The side edges 1 and 3 are marked when both intervals have
    // shrunk to a single vertex; in the second region interval 1 still runs from vertex 0 to
    // vertex 1, and nothing is marked.
    std::vector<int> marks(4, 0);
    NarrowFaceRegionRegular(single(1, false), single(2, true), sides(1), sides(3)).markBndEdges(marks);
    EXPECT_EQ(marks, (std::vector<int>{0, 1, 0, 1}));
    std::vector<int> untouched(4, 0);
    NarrowFaceRegionRegular(intervalOf(vertexAt(r.loop, 0), vertexAt(r.loop, 1)), single(2, true), sides(1), sides(3))
        .markBndEdges(untouched);
    EXPECT_EQ(untouched, (std::vector<int>(4, 0)));
}

// The rectangle already divided by edge 6. Loop vertices 1 and 2 of the left half are the ends of
// that cut, vertices 1 and 4 of the geometry.
struct RegionHalves {
    std::shared_ptr<Geom3Virtual> geom = virtualOver(narrowtest::cutRectangle());
    LoopPtr left = narrowtest::cutLeftLoop(*geom);
};

TEST(NarrowRegions, CutsAndSplitsUpdateIntervalsAndSides)
{
    RegionHalves h;
    const auto loopSide = std::make_shared<NarrowBndLoopInterval>(intervalOf(vertexAt(h.left, 3), vertexAt(h.left, 0)));
    const auto i1 = intervalOf(vertexAt(h.left, 0), vertexAt(h.left, 1));
    const auto i2 = intervalOf(vertexAt(h.left, 2), vertexAt(h.left, 3), true);
    const auto strip = std::make_shared<NarrowFaceRegionRegular>(
        i1, i2, loopSide, std::make_shared<NarrowBndPair>(i1->getEnd(), i2->getEnd()));
    // Only the pair side asks for a cut, between the vertices at its two ends; the side that lies
    // on the loop adds no pair.
    NarrowBnd::VertexPairs pairs;
    strip->collectVertexPairs(pairs);
    EXPECT_EQ(pairs, (NarrowBnd::VertexPairs{{1, 4}}));
    // Once edge 6 joins the pair's vertices, the pair side is replaced by an edge list (type 2),
    // while the loop side stays the same object. The stamps of the region and of its interval
    // step, which lets holders of older data notice the change.
    strip->afterCut(*h.geom->getDomAdj(), {6});
    EXPECT_EQ(strip->getBnd1(), loopSide);
    EXPECT_EQ(strip->getBnd2()->getType(), 2);
    EXPECT_EQ(strip->getBnd2()->getEdges(), (NarrowBnd::Edges{{6, DirAlong}}));
    EXPECT_EQ(strip->getUpdateStamp(), 1);
    EXPECT_EQ(i1->getUpdateStamp(), 1);

    // This side runs from loop vertex 2 to loop vertex 1, against edge 6, so the direction in the
    // edge list has to be turned as well.
    const auto pinch = std::make_shared<NarrowFaceRegionEdge>(
        intervalOf(vertexAt(h.left, 2), vertexAt(h.left, 2)), intervalOf(vertexAt(h.left, 1), vertexAt(h.left, 1), true),
        std::make_shared<NarrowBndPair>(vertexAt(h.left, 2), vertexAt(h.left, 1)));
    pinch->afterCut(*h.geom->getDomAdj(), {6});
    EXPECT_EQ(pinch->getBnd1()->getEdges(), (NarrowBnd::Edges{{6, DirAgainst}}));
    std::vector<int> marks(7, 0);
    pinch->markBndEdges(marks);
    EXPECT_EQ(marks, (std::vector<int>{0, 0, 0, 0, 0, 0, 1}));
    // Loop vertices 0 and 2 are diagonal corners. The single new edge, 6, joins vertices 1 and 2,
    // so no cut edge fits this side and the call has to fail rather than leave the pair in place.
    const auto failing = std::make_shared<NarrowFaceRegionEdge>(
        intervalOf(vertexAt(h.left, 0), vertexAt(h.left, 0)), intervalOf(vertexAt(h.left, 2), vertexAt(h.left, 2), true),
        std::make_shared<NarrowBndPair>(vertexAt(h.left, 0), vertexAt(h.left, 2)));
    narrowtest::expectNarrowFailure([&] { failing->afterCut(*h.geom->getDomAdj(), {6}); },
                                    "Failed_to_determine_narrow_face_region", "no cut edge");

    // Edge 0 splits at its midpoint into two pieces (named alike): the strip's start inside it
    // becomes the new loop vertex 1, shared by interval 1 and the first side.
    RegionRectangle r;
    const auto start = pointAt(r.loop, 0, 2.0);
    const auto split = std::make_shared<NarrowFaceRegionRegular>(intervalOf(start, vertexAt(r.loop, 1)),
                                                                 intervalOf(vertexAt(r.loop, 2), vertexAt(r.loop, 3), true));
    // One list of pieces per old edge, in order along it. Only edge 0 has more than one piece, so
    // it is the only one given split points; the entries of the other edges stay null.
    std::vector<NarrowBnd::Edges> pieces = {{{0, DirAlong}, {0, DirAlong}}, {{1, DirAlong}}, {{2, DirAlong}}, {{3, DirAlong}}};
    NarrowFaceRegion::SplitPoints splitPoints(4);
    splitPoints[0] = std::make_shared<CoordHashMap>(1, 1.0, 8, true, 1e-6, 0.1);
    const double t = 2.0;
    splitPoints[0]->insert(&t, 0, true);
    // The loop has to be split first, because updateAfterSplit needs the vertex map this returns.
    // Its outer list is indexed by loop, here with one entry for loop 0; the empty list at the end
    // of the test therefore raises the assertion.
    const std::vector<int> map = r.loop->splitEdges(r.geom.get(), pieces);
    split->updateAfterSplit({map}, pieces, splitPoints);
    EXPECT_EQ(split->getInterval1()->getStart()->getLoopVertexIndex(), 1);
    EXPECT_EQ(split->getBnd1()->getStart(), split->getInterval1()->getStart());
    EXPECT_EQ(split->getBnd2()->getEnd(), split->getInterval2()->getEnd());
    // The end of interval 2 was loop vertex 2. The new vertex 1 inside edge 0 comes before it, so
    // its index moves up to 3 although the point itself stays where it was.
    EXPECT_EQ(split->getInterval2()->getEnd()->getLoopVertexIndex(), 3);
    EXPECT_EQ(split->getBnd1()->getUpdateStamp(), 1);
    expectNarrowAssertion([&] { split->updateAfterSplit({}, pieces, splitPoints); }, "no vertex map for the loop");
}

TEST(NarrowRegionKinds, StripToAHoleBecomesARingBelowThreeWidths)
{
    struct Case {
        bool closedOnHole;
        double gap;
        int type;
    };
    // The limit is strict: with width 1 a gap of 2.9 turns the strip into a ring, and a gap of
    // exactly 3.0 leaves it alone. Both are tried with the gap on either interval.
    for (const Case& c : std::vector<Case>{{true, 2.9, 1}, {true, 3.0, 0}, {false, 2.9, 1}, {false, 3.0, 0}}) {
        RegionPlate plate;
        // The interval on the outer bottom leaves [5, 5 + gap] uncovered.
        const auto onHole = intervalOf(vertexAt(plate.hole, 0), vertexAt(plate.hole, 0), !c.closedOnHole);
        // In loop order this interval runs from 5 + gap right round the outer loop to 5. Its
        // reversed flag is opposite to that of the hole's interval, so that whichever interval is
        // passed first to the region runs along its loop.
        const auto onOuter =
            intervalOf(pointAt(plate.outer, 0, 5 + c.gap), pointAt(plate.outer, 0, 5.0), c.closedOnHole);
        const auto region = c.closedOnHole ? std::make_shared<NarrowFaceRegionRegular>(onHole, onOuter)
                                           : std::make_shared<NarrowFaceRegionRegular>(onOuter, onHole);
        const std::shared_ptr<NarrowFaceRegion> result = region->normalize(1.0);
        const std::string what = std::to_string(c.closedOnHole) + " " + std::to_string(c.gap);
        EXPECT_EQ(result->getType(), c.type) << what;
        if (c.type == 0) {
            EXPECT_EQ(result, region) << what;
            continue;
        }
        // The ring takes over interval 1 and side 1 as they are and marks both intervals as closed
        // by a null end. It needs one side only, joining the two starts.
        EXPECT_EQ(result->getInterval1(), region->getInterval1()) << what;
        EXPECT_EQ(result->getBnd1(), region->getBnd1()) << what;
        EXPECT_FALSE(result->getInterval1()->getEnd()) << what;
        EXPECT_FALSE(result->getInterval2()->getEnd()) << what;
        EXPECT_EQ(result->getBnd1()->getStart(), result->getInterval1()->getStart()) << what;
        EXPECT_EQ(result->getBnd1()->getEnd(), result->getInterval2()->getStart()) << what;
        // The interval that had the gap now starts in the middle of it: for a gap of 2.9 at 5 +
        // 1.45 = 6.45. Side 1 has to follow this moved start, which the two checks before this one
        // confirm.
        const auto& open = c.closedOnHole ? result->getInterval2() : result->getInterval1();
        EXPECT_NEAR(vngeom::getEdgePoint(*open->getStart()).param, 5 + 0.5 * c.gap, 1e-12) << what;
        EXPECT_FALSE(result->isShort());
        EXPECT_EQ(result->normalize(1.0), result);
    }
    RegionRectangle r;
    // Even a very large width makes no ring here, because both intervals lie on the same loop.
    const auto strip = r.strip();
    EXPECT_EQ(strip->normalize(100.0), strip) << "one loop";
}

TEST(NarrowRegionKinds, AppendingClosesARingOrExtendsTheStrip)
{
    // The second strip starts at hole vertex 2 and outer vertex 2, where the first one stops, and
    // comes back to vertices 0 and 0, where the first one began. Its far side matches the first
    // side of the first strip unless its ends are exchanged, and this match decides between a ring
    // and a longer strip.
    for (const bool exchanged : {false, true}) {
        RegionPlate plate;
        const auto h = [&plate](int k) { return vertexAt(plate.hole, k); };
        const auto o = [&plate](int k) { return vertexAt(plate.outer, k); };
        const auto first = std::make_shared<NarrowFaceRegionRegular>(intervalOf(h(0), h(2)), intervalOf(o(2), o(0), true));
        const auto i1 = intervalOf(h(2), h(0)), i2 = intervalOf(o(0), o(2), true);
        const auto far = exchanged ? std::make_shared<NarrowBndPair>(i2->getEnd(), i1->getEnd())
                                   : std::make_shared<NarrowBndPair>(i1->getEnd(), i2->getEnd());
        const auto second = std::make_shared<NarrowFaceRegionRegular>(
            i1, i2, std::make_shared<NarrowBndPair>(i1->getStart(), i2->getStart()), far);
        const std::shared_ptr<NarrowFaceRegion> result = first->append(*second);
        // Appending changes the first strip itself in both cases: it takes over the far side, and
        // its intervals either close, with a null end, or are extended to the ends of the appended
        // ones.
        EXPECT_EQ(first->getInterval1()->getEnd() == nullptr, !exchanged);
        EXPECT_EQ(first->getBnd2(), far);
        if (exchanged) {
            EXPECT_EQ(result, first);
            EXPECT_EQ(first->getInterval1()->getEnd(), i1->getEnd());
            EXPECT_EQ(first->getInterval2()->getEnd(), i2->getEnd());
            continue;
        }
        EXPECT_EQ(result->getType(), 1);
        EXPECT_EQ(result->getInterval1(), first->getInterval1());
        EXPECT_FALSE(result->getInterval2()->getEnd());
        EXPECT_EQ(result->getBnd1(), first->getBnd1());
        expectNarrowAssertion([&] { result->append(*second); }, "a ring is closed");
        const auto pair = [](EdgePoint a, EdgePoint b) { return NarrowPointPair(a, b, 1.0, NarrowPointPair::EdgeEdge); };
        // A ring covers both loops completely, so a pair belongs to it when its points lie on
        // different loops, in either order; their positions along the loops do not matter.
        EXPECT_FALSE(result->containsPointPair(pair(EdgePoint(0, 1.0), EdgePoint(2, 1.0)))) << "both outer";
        EXPECT_TRUE(result->containsPointPair(pair(EdgePoint(0, 1.0), EdgePoint(7, 1.0))));
        EXPECT_TRUE(result->containsPointPair(pair(EdgePoint(5, 1.0), EdgePoint(2, 1.0))));
        NarrowBnd::VertexPairs pairs;
        result->collectVertexPairs(pairs);
        EXPECT_TRUE(pairs.empty());

        // These are copies of the pointers, since reverse swaps the intervals within the ring and
        // the test has to know which was which. The side is reversed in place, so its end becomes
        // the position that was its start.
        const auto side = result->getBnd1();
        const auto onHole = result->getInterval1(), onOuter = result->getInterval2();
        result->afterCut(*plate.geom->getDomAdj(), {});
        EXPECT_EQ(result->getBnd1(), side) << "a ring keeps its side through a cut";
        EXPECT_EQ(result->getUpdateStamp(), 1);
        EXPECT_EQ(side->getUpdateStamp(), 1);
        const auto sideStart = side->getStart();
        result->reverse();
        EXPECT_EQ(result->getInterval1(), onOuter);
        EXPECT_EQ(result->getInterval1()->getOrientation(), 1);
        EXPECT_EQ(result->getInterval2(), onHole);
        EXPECT_EQ(side->getEnd(), sideStart);
    }
}

TEST(NarrowRegionKinds, PinchesReverseTheirSideAndAreAbsorbedByAFollowingStrip)
{
    // A pinch is a region whose intervals are both single points. It has one side, which serves as
    // side 1 and side 2 alike.
    RegionRectangle r;
    const auto p = vertexAt(r.loop, 1), q = vertexAt(r.loop, 2);
    const auto i1 = intervalOf(p, p), i2 = intervalOf(q, q, true);
    const auto pinch = std::make_shared<NarrowFaceRegionEdge>(i1, i2, std::make_shared<NarrowBndPair>(p, q));
    EXPECT_EQ(pinch->getType(), 2);
    EXPECT_EQ(pinch->getBnd1(), pinch->getBnd2());
    // Unlike a strip, a pinch keeps its intervals and their orientations when reversed and turns
    // its side only. The later syncBnds derives the side from the intervals again, which undoes
    // the turn.
    pinch->reverse();
    EXPECT_EQ(pinch->getBnd1()->getStart(), q);
    EXPECT_EQ(pinch->getBnd1()->getEnd(), p);
    EXPECT_EQ(pinch->getInterval1(), i1);
    EXPECT_EQ(i1->getOrientation(), 1);
    EXPECT_EQ(i2->getOrientation(), -1);
    EXPECT_FALSE(pinch->isThinWallCap(0, *r.geom, 1.0));
    bool ok = true;
    EXPECT_FALSE(pinch->collapse(*r.geom, *r.geom->getDomAdj(), *r.geom->getDomAdj(), {0}, ok));
    pinch->syncBnds();
    EXPECT_EQ(pinch->getBnd1()->getStart(), p);
    const auto pair = [](EdgePoint a, EdgePoint b) { return NarrowPointPair(a, b, 1.0, NarrowPointPair::VertexVertex); };
    // Edge 0 at 4 is loop vertex 1 and edge 1 at 1 is loop vertex 2, the two points of the pinch.
    // The middle of edge 3 is neither, so the second pair is refused.
    EXPECT_TRUE(pinch->containsPointPair(pair(EdgePoint(0, 4.0), EdgePoint(1, 1.0))));
    EXPECT_FALSE(pinch->containsPointPair(pair(EdgePoint(0, 4.0), EdgePoint(3, 0.5))));

    const auto strip = r.strip();
    // The stamp is stepped so that the 1 expected below shows it was carried over from the strip.
    // The absorbed region is a new object, but it shares the strip's intervals and sides.
    strip->stepUpdateStamp();
    const std::shared_ptr<NarrowFaceRegion> absorbed = pinch->append(*strip);
    EXPECT_NE(absorbed, strip);
    EXPECT_EQ(absorbed->getType(), 0);
    EXPECT_EQ(absorbed->getInterval1(), strip->getInterval1());
    EXPECT_EQ(absorbed->getInterval2(), strip->getInterval2());
    EXPECT_EQ(absorbed->getBnd1(), strip->getBnd1());
    EXPECT_EQ(absorbed->getBnd2(), strip->getBnd2());
    EXPECT_EQ(absorbed->getUpdateStamp(), 1);
    const auto other = std::make_shared<NarrowFaceRegionEdge>(i2, i1, std::make_shared<NarrowBndPair>(q, p));
    EXPECT_EQ(pinch->append(*other), pinch);
}

TEST(NarrowRegionKinds, ShortStripsCompareTheirCoveredLoopWithTheCut)
{
    // The legs of the triangle run 4.5 each from (1, 0) over the apex back to (0, 0): two chains
    // of 9 beside a cut of 1.
    const auto triangleGeom =
        virtualOver(polygonFace({{DVec3(0, 0, 0), DVec3(1, 0, 0), DVec3(0.5, std::sqrt(20.0), 0)}}));
    const LoopPtr triangle = loopOf(*triangleGeom, 0, 0, 0, 3);
    // Side 2 is a loop interval that starts and ends at the apex, so it closes the strip there
    // without any length. The covered stretch then runs from vertex 1 over the apex to vertex 0,
    // with the corner at the apex separating its two chains.
    const auto legs = std::make_shared<NarrowFaceRegionRegular>(
        intervalOf(vertexAt(triangle, 1), vertexAt(triangle, 2)), intervalOf(vertexAt(triangle, 2), vertexAt(triangle, 0), true),
        std::make_shared<NarrowBndPair>(vertexAt(triangle, 1), vertexAt(triangle, 0)),
        std::make_shared<NarrowBndLoopInterval>(intervalOf(vertexAt(triangle, 2), vertexAt(triangle, 2))));
    EXPECT_EQ(legs->getCoveredInterval()->countTangentChains(), 2);
    EXPECT_NEAR(legs->getCoveredInterval()->getLength(), 9.0, 1e-12);
    EXPECT_TRUE(legs->isShort());

    // Bottom, right and top of the rectangle: three chains of 9 beside the left cut of 1.
    RegionRectangle r;
    const auto u = r.strip(std::make_shared<NarrowBndPair>(vertexAt(r.loop, 0), vertexAt(r.loop, 3)), r.side(1, 2));
    EXPECT_EQ(u->getCoveredInterval()->countTangentChains(), 3);
    // The covered length of 9 and the cut of 1 are the same as for the triangle, but there are
    // three tangent chains instead of two, so length against cut does not settle the question
    // alone.
    EXPECT_FALSE(u->isShort());
    EXPECT_FALSE(r.strip()->isShort()) << "two cuts";
    EXPECT_FALSE(r.strip(r.side(3, 0), r.side(1, 2))->isShort()) << "closed at both ends";

    const auto other = r.strip(r.side(3, 0), std::make_shared<NarrowBndPair>(vertexAt(r.loop, 1), vertexAt(r.loop, 2)));
    // The loop side of u is the right edge, from vertex 1 to vertex 2, and the intervals of the
    // other strip end at just these vertices. The pinch below sits at the same two vertices and is
    // still refused because of its kind.
    EXPECT_TRUE(u->isAdjacentTo(*other)) << "its loop side meets the other's intervals";
    EXPECT_FALSE(r.strip()->isAdjacentTo(*other)) << "pair sides";
    const auto pinch = std::make_shared<NarrowFaceRegionEdge>(intervalOf(vertexAt(r.loop, 1), vertexAt(r.loop, 1)),
                                                              intervalOf(vertexAt(r.loop, 2), vertexAt(r.loop, 2), true),
                                                              std::make_shared<NarrowBndPair>(vertexAt(r.loop, 1), vertexAt(r.loop, 2)));
    EXPECT_FALSE(u->isAdjacentTo(*pinch)) << "not regular";
}

TEST(NarrowRegionKinds, RegularReversalSwapsIntervalsAndSides)
{
    RegionRectangle r;
    const auto region = r.strip(r.side(3, 0), std::make_shared<NarrowBndPair>(vertexAt(r.loop, 1), vertexAt(r.loop, 2)));
    // Copies of the pointers, taken before the reversal swaps the members they came from.
    const auto i1 = region->getInterval1(), i2 = region->getInterval2();
    const auto b1 = region->getBnd1(), b2 = region->getBnd2();
    region->reverse();
    EXPECT_EQ(region->getInterval1(), i2);
    EXPECT_EQ(region->getInterval2(), i1);
    EXPECT_EQ(region->getInterval1()->getOrientation(), 1);
    EXPECT_EQ(region->getInterval2()->getOrientation(), -1);
    EXPECT_EQ(region->getBnd1(), b2);
    EXPECT_EQ(region->getBnd2(), b1);
    // The sides were built from positions of their own, so the ends are compared by isEqual and
    // not by pointer. Interval 1 is now the top and starts at vertex 2, interval 2 is the bottom
    // and starts at vertex 1, so the former side 2 also has to be turned to run from 2 to 1.
    EXPECT_TRUE(region->getBnd1()->getStart()->isEqual(*region->getInterval1()->getStart()));
    EXPECT_TRUE(region->getBnd1()->getEnd()->isEqual(*region->getInterval2()->getStart()));
}

}  // namespace
