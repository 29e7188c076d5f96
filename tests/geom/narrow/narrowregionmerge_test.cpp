/*
 * Builds small planar faces with straight edges and runs NarrowFaceRegionRegular::mergeRegions and
 * snapEnds on strips laid over them. A test makes a new region a and a kept region b, passes both
 * through merged(), and checks three outputs together: the result, the status and b itself, which
 * the call may replace. Strip ends are given and checked as x positions, while identity checks on
 * pointers show which intervals and points are reused. The fixtures are built afresh in each test
 * or loop pass, so no state carries over.
 */
#include "narrowfixtures.h"

#include <string>

namespace {

using narrowtest::DVec3;
using narrowtest::intervalOf;
using narrowtest::loopOf;
using narrowtest::pointAt;
using narrowtest::polygonFace;
using narrowtest::vertexAt;
using narrowtest::virtualOver;
using vngeom::NarrowFaceRegion;
using vngeom::NarrowFaceRegionRegular;

using LoopPtr = std::shared_ptr<vngeom::EdgeLoop>;
using RegionPtr = std::shared_ptr<NarrowFaceRegion>;

// [0, 20] x [0, 10] with the hole [5, 15] x [4, 6]: strips between the bottom (edge 0, x from 0)
// and the hole's bottom (edge 7, running from x = 15 to x = 5).
struct MergePlate {
    std::shared_ptr<Geom3Virtual> geom = virtualOver(polygonFace(
        {{DVec3(0, 0, 0), DVec3(20, 0, 0), DVec3(20, 10, 0), DVec3(0, 10, 0)},
         {DVec3(5, 4, 0), DVec3(5, 6, 0), DVec3(15, 6, 0), DVec3(15, 4, 0)}}));
    LoopPtr outer = loopOf(*geom, 0, 0, 0, 4);
    // The hole's edges are numbered on from the outer ones: 4 is its left side, 5 the top, 6 the
    // right and 7 the bottom.
    LoopPtr hole = loopOf(*geom, 0, 1, 4, 4);

    // The strip over [x0, x1] of the bottom and [h0, h1] of the hole's bottom.
    RegionPtr strip(double x0, double x1, double h0, double h1) const
    {
        // Edge 7 has x = 15 - parameter, so h0 = 6 and h1 = 14 become parameters 9 and 1. They are
        // passed in growing order, and the final true turns the interval round, so that it starts
        // at h0 and runs the same way as the bottom one.
        return std::make_shared<NarrowFaceRegionRegular>(
            intervalOf(pointAt(outer, 0, x0), pointAt(outer, 0, x1)),
            intervalOf(pointAt(hole, 7, 15 - h1), pointAt(hole, 7, 15 - h0), true));
    }
    // A region with both intervals on the hole: pieces of its left and right sides.
    RegionPtr holeOnly() const
    {
        return std::make_shared<NarrowFaceRegionRegular>(
            intervalOf(pointAt(hole, 4, 0.5), pointAt(hole, 4, 1.5)),
            intervalOf(pointAt(hole, 6, 0.5), pointAt(hole, 6, 1.5), true));
    }
};

// Compares by position instead of edge parameter, because facing edges run in opposite directions
// and their parameters would not match.
double startX(const vngeom::EdgeLoopInterval& iv) { return vngeom::evalPosition(*iv.getStart()).x(); }
double endX(const vngeom::EdgeLoopInterval& iv) { return vngeom::evalPosition(*iv.getEnd()).x(); }

struct MergeOutcome {
    RegionPtr result;
    // Neither of the values the tests expect (0 and 1), so a call that leaves the status unset is
    // noticed.
    int status = -1;
};

// b is a non-const reference because mergeRegions may put another region in it; a caller that
// needs the old one must copy the pointer first.
MergeOutcome merged(const RegionPtr& a, RegionPtr& b)
{
    MergeOutcome out;
    NarrowFaceRegionRegular::mergeRegions(out.result, a, b, out.status, 1.0);
    return out;
}

TEST(NarrowRegionMerge, RegionsWithoutACommonLoopDoNotInteract)
{
    MergePlate p;
    // a has one interval on the outer loop and one on the hole, whereas b has both on the hole, so
    // their loops do not pair up. Expected are no result, status 0 and the same b.
    const RegionPtr a = p.strip(6, 14, 6, 14);
    RegionPtr b = p.holeOnly();
    const RegionPtr kept = b;
    const MergeOutcome m = merged(a, b);
    EXPECT_EQ(m.status, 0);
    EXPECT_EQ(m.result, nullptr);
    EXPECT_EQ(b, kept);
    EXPECT_EQ(startX(*a->getInterval1()), 6);
}

TEST(NarrowRegionMerge, CoveringAndCoveredStripsAcrossTwoLoops)
{
    MergePlate p;
    {
        SCOPED_TRACE("the new strip's hole side covers the kept one's");
        const RegionPtr a = p.strip(6, 14, 5.5, 14.5);
        RegionPtr b = p.strip(4, 16, 6, 14);
        const RegionPtr kept = b;
        const MergeOutcome m = merged(a, b);
        EXPECT_EQ(m.status, 0);
        ASSERT_NE(m.result, nullptr);
        // The wider interval is taken on each side: the bottom [4, 16] from the kept strip and the
        // hole side [5.5, 14.5] from a. Both are the same objects, not copies.
        EXPECT_EQ(m.result->getInterval1(), kept->getInterval1());
        EXPECT_EQ(m.result->getInterval2(), a->getInterval2());
    }
    for (bool reversed : {false, true}) {
        SCOPED_TRACE(reversed ? "the new strip stored the other way" : "the new strip within the kept one");
        const RegionPtr a = p.strip(6, 14, 7, 13);
        if (reversed) a->reverse();
        RegionPtr b = p.strip(4, 16, 6, 14);
        // Holding the old region also keeps its address in use, so the later check that b differs
        // cannot be upset by a new region allocated in the same place.
        const RegionPtr kept = b;
        const MergeOutcome m = merged(a, b);
        // Here a adds nothing on either side. That is reported as status 1 without a result, and b
        // becomes a new object with the old extents.
        EXPECT_EQ(m.status, 1);
        EXPECT_EQ(m.result, nullptr);
        EXPECT_NE(b, kept);
        EXPECT_EQ(startX(*b->getInterval1()), 4);
        EXPECT_EQ(endX(*b->getInterval1()), 16);
        EXPECT_EQ(startX(*b->getInterval2()), 6);
        EXPECT_EQ(endX(*b->getInterval2()), 14);
        // The const on a protects only the pointer. After the call its interval 1 must lie on the
        // outer loop, even if the region was reversed beforehand.
        EXPECT_EQ(a->getInterval1()->getLoop()->getLoopIndex(), 0);
    }
}

// The rectangle [0, 20] x [0, 1]: bottom edge 0 (x from 0), top edge 2 (x from 20).
struct MergeStrip {
    std::shared_ptr<Geom3Virtual> geom =
        virtualOver(polygonFace({{DVec3(0, 0, 0), DVec3(20, 0, 0), DVec3(20, 1, 0), DVec3(0, 1, 0)}}));
    LoopPtr loop = loopOf(*geom, 0, 0, 0, 4);

    // The strip over [x0, x1] of the bottom and [t0, t1] of the top.
    RegionPtr strip(double x0, double x1, double t0, double t1) const
    {
        // The top edge has x = 20 - parameter, so t0 = 10 and t1 = 15 become parameters 10 and 5,
        // again turned round to run with growing x.
        return std::make_shared<NarrowFaceRegionRegular>(
            intervalOf(pointAt(loop, 0, x0), pointAt(loop, 0, x1)),
            intervalOf(pointAt(loop, 2, 20 - t1), pointAt(loop, 2, 20 - t0), true));
    }
};

TEST(NarrowRegionMerge, StripsTouchingAtAPairSideAreJoined)
{
    MergeStrip s;
    const RegionPtr a = s.strip(10, 15, 10, 15);
    RegionPtr b = s.strip(2, 10, 2, 10);
    const MergeOutcome m = merged(a, b);
    EXPECT_EQ(m.status, 0);
    ASSERT_NE(m.result, nullptr);
    EXPECT_EQ(m.result->getType(), 0);
    EXPECT_EQ(startX(*m.result->getInterval1()), 2);
    EXPECT_EQ(endX(*m.result->getInterval1()), 15);
    EXPECT_EQ(startX(*m.result->getInterval2()), 2);
    EXPECT_EQ(endX(*m.result->getInterval2()), 15);
    // The joined region must stay closed: its boundaries have to use the very point objects at
    // which the outer ends of the intervals lie.
    EXPECT_EQ(m.result->getBnd1()->getStart(), m.result->getInterval1()->getStart());
    EXPECT_EQ(m.result->getBnd2()->getEnd(), m.result->getInterval2()->getEnd());
}

TEST(NarrowRegionMerge, SnapEndsJoinsEndsCloserThanThreeWidths)
{
    // With width 1.0 the limit is 3, and it is exclusive: a gap of 2.9 (tops ending at 8.55 and
    // 11.45) closes at x = 10, while exactly 3.0 (8.5 and 11.5) stays open.
    for (const auto& [gap, snapped] : {std::pair{2.9, true}, std::pair{3.0, false}}) {
        SCOPED_TRACE(gap);
        MergeStrip s;
        // The bottoms meet at x = 10; the tops end gap apart around it.
        const RegionPtr a = s.strip(10, 15, 10 + gap / 2, 15);
        const RegionPtr b = s.strip(2, 10, 2, 10 - gap / 2);
        NarrowFaceRegionRegular::snapEnds(*a, *b, 1.0);
        // Read only after snapEnds, since snapping gives both intervals one shared point object.
        const auto& aStart = a->getInterval2()->getStart();
        const auto& bEnd = b->getInterval2()->getEnd();
        EXPECT_EQ(aStart == bEnd, snapped);
        EXPECT_NEAR(startX(*a->getInterval2()), snapped ? 10 : 10 + gap / 2, 1e-12);
        EXPECT_NEAR(endX(*b->getInterval2()), snapped ? 10 : 10 - gap / 2, 1e-12);
        // Boundary 1 ends where interval 2 starts, so it must follow when that point is replaced,
        // and still match when nothing was snapped.
        EXPECT_EQ(a->getBnd1()->getEnd(), aStart);
    }
}

TEST(NarrowRegionMerge, KeptRegionCoveringItsWholeLoopIsRefused)
{
    MergeStrip s;
    const auto along = [&s](double x0, double x1) {
        return intervalOf(pointAt(s.loop, 0, x0), pointAt(s.loop, 0, x1));
    };
    const auto side = [&along](double x0, double x1) {
        return std::make_shared<vngeom::NarrowBndLoopInterval>(along(x0, x1));
    };
    // Both intervals and the side boundaries lie on the bottom edge of the one loop; only the
    // second boundary differs between the two regions.
    const auto region = [&](const std::shared_ptr<vngeom::NarrowBnd>& second) -> RegionPtr {
        const auto i1 = along(4, 6), i2 = along(1, 3);
        i2->reverse();
        return std::make_shared<NarrowFaceRegionRegular>(i1, i2, side(1, 4), second);
    };
    // Boundary 2 of a needs the end points of its own intervals, so the region is first built with
    // null there and filled in before the merge.
    const RegionPtr a = region(nullptr);
    const auto a2 = std::make_shared<vngeom::NarrowBndPair>(a->getInterval1()->getEnd(), a->getInterval2()->getEnd());
    a->getBnd2() = a2;
    RegionPtr b = region(side(6, 8));
    narrowtest::expectNarrowAssertion([&] { merged(a, b); }, "whole loop kept");
}

}  // namespace
