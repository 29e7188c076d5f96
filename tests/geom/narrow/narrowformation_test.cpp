/*
 * Drives region formation from narrow point pairs on small planar faces and checks the regions
 * that come out. A typical case builds a polygon face, wraps it in a Detected with a width, hands
 * chosen pairs to formedFrom, and reads the type, the two intervals and the two end sides of the
 * regions. Edge numbers in the pairs follow the order of the polygon's corners, loop after loop,
 * so reordering corners invalidates the pairs. Formation works on the pair list in the context and
 * may empty it, so tests that need the pairs afterwards copy or print them first. The last test
 * compares detection on four threads with the same detection done in turn.
 */
#include "narrowdisplay.h"

#include "tqgeom/edgeloop.h"
#include "tqgeom/edgepolygon.h"
#include "tqtolvexgeom/tessellation.h"

#include <cmath>
#include <sstream>
#include <string>
#include <thread>

namespace {

using narrowtest::Detected;
using narrowtest::DVec3;
using narrowtest::PlanarPart;
using narrowtest::polygonFace;
using vngeom::EdgePoint;
using vngeom::NarrowFaceRegion;
using vngeom::NarrowFaceRegions;
using vngeom::NarrowPointPair;

// Used for the corner angles of round loops and for the start and sweep of arcs, so polygon
// corners and arc ends are computed from the same value.
constexpr double formationPi = 3.141592653589793;

// The regions grown from the given pairs in place of the detected ones.
std::shared_ptr<NarrowFaceRegions> formedFrom(Detected& d, const std::vector<NarrowPointPair>& pairs)
{
    // Overwrites whatever detection found, so that a test decides where the growth starts. The
    // loops and the width in the context stay as detected, and results such as annulusLoopPairs
    // can be read from the same context afterwards.
    d.context.finder.pairs = pairs;
    return vngeom::detectNarrowFaceRegions(d.context);
}

// The third value is the squared distance and is taken as given, not computed from the points: a
// gap of 0.4 has to be passed as 0.16. Callers keep it consistent with the two edge points.
NarrowPointPair across(EdgePoint a, EdgePoint b, double d2, NarrowPointPair::Type type = NarrowPointPair::EdgeEdge)
{
    return {a, b, d2, type};
}

// The length of a side that runs along its loop.
double sideLength(const vngeom::NarrowBnd& side)
{
    // The cast is unchecked, so the side must be known to be a loop interval. The callers assert
    // getType() == 1 first; a side of type 0 is a cut across the strip and has no interval to
    // measure.
    return static_cast<const vngeom::NarrowBndLoopInterval&>(side).getInterval()->getLength();
}

// A closed polygon of n corners on the circle about (cx, cy), counter-clockwise unless reversed.
std::vector<DVec3> roundLoop(double cx, double cy, double r, int n, bool reversed = false)
{
    // Corner 0 lies at angle 0 in both directions and edge k runs from corner k to corner k + 1.
    // With n = 24 an edge spans 15 degrees; in a reversed loop the last edge runs from 15 degrees
    // back to 0, opposite the first edge of a forward loop.
    std::vector<DVec3> points;
    for (int k = 0; k < n; ++k) {
        const double a = 2 * formationPi * (reversed ? -k : k) / n;
        points.emplace_back(cx + r * std::cos(a), cy + r * std::sin(a), 0);
    }
    return points;
}

TEST(NarrowRegionFormation, TessellatedStripIsOneRegionFromItsCornerPairs)
{
    const PlanarPart part = polygonFace({{DVec3(0, 0, 0), DVec3(10, 0, 0), DVec3(10, 1, 0), DVec3(0, 1, 0)}});
    // The same part feeds both the virtual geometry and the tessellation, so edge and face numbers
    // agree between the display and the geometry that detection reads.
    const auto real = Tolvex3Part::fromTables(narrowtest::tablesOf(part));
    auto geom = std::make_shared<Geom3Virtual>();
    geom->initVirtual(real);
    const auto display = tqtolvexgeom::tessellate(*real);
    const std::vector<DVec3> coords = display->getAllVertices();
    // One list per edge of the rectangle, indexed by edge number, holding a single value: the arc
    // length of that edge's polygon.
    std::vector<std::vector<double>> arcLengths;
    for (int e = 0; e < 4; ++e)
        arcLengths.push_back({geom->getEdgePolygon(e, false)->getArcLength()});
    vngeom::NarrowFaceDetection context;
    vngeom::initNarrowFaceDetection(context, *geom, *display, coords, 0, arcLengths, 1.5);
    // Of the corner distances only the two short ends, of length 1, are below the width 1.5; the
    // long sides measure 10 and the diagonals more. Hence two pairs, both between vertices.
    ASSERT_EQ(context.finder.pairs.size(), 2u);
    for (const NarrowPointPair& p : context.finder.pairs)
        EXPECT_EQ(p.type, NarrowPointPair::VertexVertex);
    const auto regions = vngeom::detectNarrowFaceRegions(context);
    ASSERT_NE(regions, nullptr);
    ASSERT_EQ(regions->regions.size(), 1u);
    // Type 0 is the strip with two sides. The ring test below expects type 1 and the pinched
    // corners type 2.
    EXPECT_EQ(regions->regions[0]->getType(), 0);
    // From one short side to the other.
    EXPECT_NEAR(regions->regions[0]->getInterval1()->getLength(), 10, 1e-9);
    EXPECT_NEAR(regions->regions[0]->getInterval2()->getLength(), 10, 1e-9);
}

TEST(NarrowRegionFormation, FaceWithoutLoopsYieldsNothingAndKeepsItsPairs)
{
    Detected d(narrowtest::threeLobes(), 1.0);
    ASSERT_FALSE(d.pairs().empty());
    // A copy taken before the call, because formation can take pairs out of the context. When it
    // gives up for lack of loops the list must be unchanged.
    const auto pairs = d.pairs();
    EXPECT_EQ(vngeom::detectNarrowFaceRegions(d.context), nullptr);
    EXPECT_EQ(d.pairs(), pairs);
}

TEST(NarrowRegionFormation, HoleShorterThanTwoWidthsIsOneRegionOfItsHalves)
{
    // The hole is a square of side 0.4 with edges 4 to 7, following the outer edges 0 to 3. Its
    // perimeter of 1.6 is below two widths, 2.0.
    Detected d(polygonFace({{DVec3(0, 0, 0), DVec3(20, 0, 0), DVec3(20, 10, 0), DVec3(0, 10, 0)},
                            {DVec3(9.8, 4.8, 0), DVec3(9.8, 5.2, 0), DVec3(10.2, 5.2, 0), DVec3(10.2, 4.8, 0)}}),
               1.0);
    // Edge 4 climbs the hole's left side and edge 6 descends its right side, so both points lie at
    // y = 5, at x = 9.8 and x = 10.2. The distance is 0.4, squared 0.16.
    const auto regions = formedFrom(d, {across(EdgePoint(4, 0.2), EdgePoint(6, 0.2), 0.16)});
    ASSERT_NE(regions, nullptr);
    ASSERT_EQ(regions->regions.size(), 1u);
    NarrowFaceRegion& r = *regions->regions[0];
    EXPECT_EQ(r.getType(), 0);
    // The intervals shrink to the two seed points and the sides carry the whole boundary: half of
    // 1.6 is 0.8 on either side.
    EXPECT_TRUE(r.getInterval1()->isSinglePoint());
    EXPECT_TRUE(r.getInterval2()->isSinglePoint());
    for (const auto* side : {r.getBnd1().get(), r.getBnd2().get()}) {
        ASSERT_EQ(side->getType(), 1);
        EXPECT_NEAR(sideLength(*side), 0.8, 1e-12);
    }
    // The seed is used up, so a later pass over the same context would find nothing left to grow.
    EXPECT_TRUE(d.pairs().empty());
}

TEST(NarrowRegionFormation, PairAtOneLoopParameterYieldsNothing)
{
    Detected d(polygonFace({{DVec3(0, 0, 0), DVec3(10, 0, 0), DVec3(10, 1, 0), DVec3(0, 1, 0)}}), 1.5);
    // Both ends are the same point (5, 0) with distance 0, so there is no second boundary to walk
    // along.
    EXPECT_EQ(formedFrom(d, {across(EdgePoint(0, 5), EdgePoint(0, 5), 0)}), nullptr);
}

TEST(NarrowRegionFormation, StripEndsInATipSideAlongItsLoop)
{
    {
        SCOPED_TRACE("a wedge tapering to its corner (20, 0)");
        const PlanarPart wedge = polygonFace({{DVec3(0, 0, 0), DVec3(20, 0, 0), DVec3(0, 1, 0)}});
        Detected d(wedge, 1.0);
        const double hypotenuse = std::sqrt(401.0);
        // The bottom point is (10, 0). Edge 1 runs from (20, 0) to (0, 1) with length sqrt(401),
        // so its midpoint is (10, 0.5) and the squared distance is 0.25.
        const auto regions = formedFrom(d, {across(EdgePoint(0, 10), EdgePoint(1, hypotenuse / 2), 0.25)});
        ASSERT_NE(regions, nullptr);
        ASSERT_EQ(regions->regions.size(), 1u);
        NarrowFaceRegion& r = *regions->regions[0];
        const vngeom::NarrowBnd& tip = *r.getBnd2();
        ASSERT_EQ(tip.getType(), 1);
        // Both ends of the side sit at loop vertex 1, the corner (20, 0): the walk reaches the tip
        // itself and does not stop at a cut before it.
        EXPECT_EQ(tip.getStart()->getVertex(), 1);
        EXPECT_EQ(tip.getEnd()->getVertex(), 1);
    }
    {
        SCOPED_TRACE("a strip of height 0.8 rounded at its right end");
        std::vector<DVec3> loop{DVec3(0, 0, 0)};
        // Ten corners from (10, 0) to (10, 0.8) in steps of 20 degrees give the chords 1 to 9. The
        // top therefore becomes edge 10, running leftwards from (10, 0.8), and its parameter 5
        // lies above parameter 5 of edge 0.
        for (int k = 0; k <= 9; ++k) {
            const double a = formationPi * (-0.5 + k / 9.0);
            loop.emplace_back(10 + 0.4 * std::cos(a), 0.4 + 0.4 * std::sin(a), 0);
        }
        loop.emplace_back(0, 0.8, 0);
        Detected d(polygonFace({loop}), 1.0);
        const auto regions = formedFrom(d, {across(EdgePoint(0, 5), EdgePoint(10, 5), 0.64)});
        ASSERT_NE(regions, nullptr);
        ASSERT_EQ(regions->regions.size(), 1u);
        NarrowFaceRegion& r = *regions->regions[0];
        // The walk stops on the arc where the crossing runs nearly along it.
        const vngeom::NarrowBnd& end = *r.getBnd2();
        ASSERT_EQ(end.getType(), 1);
        // The half circle of radius 0.4 is about 1.26 long, so a side under 1.5 stays around the
        // rounded end. The x bound of 10.3 places both of its ends well out on the arc, whose apex
        // is at 10.4.
        EXPECT_LT(sideLength(end), 1.5);
        for (const auto& p : {end.getStart(), end.getEnd()})
            EXPECT_GT(vngeom::evalPosition(*p).x(), 10.3);
    }
    {
        SCOPED_TRACE("a slot of height 0.08 whose round right end is shorter than a step");
        const double r = 0.04;
        PlanarPart slot = polygonFace({{DVec3(0, 0, 0), DVec3(10, 0, 0), DVec3(10, 2 * r, 0), DVec3(0, 2 * r, 0)}});
        // Replaces the straight right edge by a half circle of radius 0.04 about (10, 0.04), from
        // angle -pi/2 through pi. It starts and ends at the corners of the polygon, which keeps
        // the loop closed, and its end parameter is its length, pi * r.
        slot.curved[1] = {std::make_shared<TolvexArc3>(DVec3(10, r, 0), DVec3(1, 0, 0), DVec3(0, 1, 0), r,
                                                       -formationPi / 2, formationPi),
                          formationPi * r};
        Detected d(slot, 1.0);
        // Edge 2 runs leftwards from x = 10, so its parameter 4.99 is x = 5.01, straight above the
        // bottom point. The gap is 2r, squared 4 * r * r = 0.0064.
        const auto regions = formedFrom(d, {across(EdgePoint(0, 5.01), EdgePoint(2, 4.99), 4 * r * r)});
        ASSERT_NE(regions, nullptr);
        ASSERT_EQ(regions->regions.size(), 1u);
        NarrowFaceRegion& region = *regions->regions[0];
        // The walking points jump past each other over the end: a side of no length halfway
        // between them, at the end's apex; the left end closes along its short edge.
        const vngeom::NarrowBnd& end = *region.getBnd2();
        ASSERT_EQ(end.getType(), 1);
        EXPECT_EQ(sideLength(end), 0);
        EXPECT_LT((vngeom::evalPosition(*end.getStart()) - DVec3(10 + r, r, 0)).norm(), 1e-9);
        ASSERT_EQ(region.getBnd1()->getType(), 1);
        EXPECT_NEAR(sideLength(*region.getBnd1()), 2 * r, 1e-12);
        // The whole bottom plus half of the round end: 10 + 0.0628. The other half belongs to the
        // second interval.
        EXPECT_NEAR(region.getInterval1()->getLength(), 10 + formationPi * r / 2, 1e-9);
    }
}

TEST(NarrowRegionFormation, RingBetweenTwoRoundLoops)
{
    // The outer loop gets edges 0 to 23 and the hole, run clockwise, edges 24 to 47. The gap
    // between radius 4.5 and radius 3.8 is about 0.7, below the width of 1.
    const auto outer = roundLoop(10, 5, 4.5, 24), hole = roundLoop(10, 5, 3.8, 24, true);
    // The pair across the ring at about 7.5 degrees: the outer loop's first edge and the hole's last.
    const auto ringPairs = [](const Detected& d) {
        // Parameter 0.5 is close to the middle of both edges, which are about 1.17 and 0.99 long.
        // The points are not exactly opposite, so the squared distance is computed from the
        // evaluated points.
        const EdgePoint a(0, 0.5), b(47, 0.5);
        const DVec3 pa = d.context.loops[0]->evalPoint(a), pb = d.context.loops[1]->evalPoint(b);
        return std::vector<NarrowPointPair>{across(a, b, (pb - pa).norm2())};
    };
    {
        SCOPED_TRACE("two loops");
        Detected d(polygonFace({outer, hole}), 1.0);
        const auto regions = formedFrom(d, ringPairs(d));
        ASSERT_NE(regions, nullptr);
        ASSERT_EQ(regions->regions.size(), 1u);
        EXPECT_EQ(regions->regions[0]->getType(), 1);
        // The set holds the two loop indices of the ring, the smaller first.
        EXPECT_EQ(d.context.annulusLoopPairs, (std::set<std::pair<int, int>>{{0, 1}}));
    }
    {
        SCOPED_TRACE("three loops");
        // A small hole in the ring's top.
        const std::vector<DVec3> small{DVec3(9.95, 9.1, 0), DVec3(9.95, 9.2, 0), DVec3(10.05, 9.2, 0),
                                       DVec3(10.05, 9.1, 0)};
        Detected d(polygonFace({outer, hole, small}), 1.0);
        auto pairs = ringPairs(d);
        // A second seed on the far side of the ring: outer edge 12 and hole edge 35 both span 180
        // to 195 degrees. Its gap of 0.7 is passed squared, as 0.49.
        pairs.push_back(across(EdgePoint(12, 0.5), EdgePoint(35, 0.5), 0.49));
        // With a third loop inside the ring no region comes out, yet the loops 0 and 1 are still
        // recorded as a ring and both seeds are used up.
        EXPECT_EQ(formedFrom(d, pairs), nullptr);
        EXPECT_EQ(d.context.annulusLoopPairs, (std::set<std::pair<int, int>>{{0, 1}}));
        EXPECT_TRUE(d.pairs().empty());
    }
}

TEST(NarrowRegionFormation, CornersThatNearlyTouchArePinched)
{
    // Two notches whose tips (5, 4.8) and (5, 5.2) face each other.
    Detected d(polygonFace({{DVec3(0, 0, 0), DVec3(4, 0, 0), DVec3(5, 4.8, 0), DVec3(6, 0, 0), DVec3(10, 0, 0),
                             DVec3(10, 10, 0), DVec3(6, 10, 0), DVec3(5, 5.2, 0), DVec3(4, 10, 0), DVec3(0, 10, 0)}}),
               1.0);
    // Uses the detected pairs, not chosen ones: the tips are 0.4 apart, within the width of 1,
    // while the notches open quickly on both sides of them.
    const auto regions = vngeom::detectNarrowFaceRegions(d.context);
    ASSERT_NE(regions, nullptr);
    ASSERT_EQ(regions->regions.size(), 1u);
    NarrowFaceRegion& r = *regions->regions[0];
    EXPECT_EQ(r.getType(), 2);
    // The intervals start at the loop vertices of the tips, numbers 2 and 7 in the corner list
    // above.
    EXPECT_EQ(r.getInterval1()->getStart()->getVertex(), 2);
    EXPECT_EQ(r.getInterval2()->getStart()->getVertex(), 7);
}

TEST(NarrowRegionFormation, StripShorterThanHalfItsSeedDistanceIsDiscarded)
{
    // The ends of two slots from the bottom and the top, length apart along x, 0.4 apart in y.
    for (const auto& [length, regions] : {std::pair{0.15, 0u}, std::pair{0.5, 1u}}) {
        SCOPED_TRACE(length);
        const double l = 5 - length / 2, r = 5 + length / 2;
        Detected d(polygonFace({{DVec3(0, 0, 0), DVec3(l, 0, 0), DVec3(l, 4.8, 0), DVec3(r, 4.8, 0), DVec3(r, 0, 0),
                                 DVec3(10, 0, 0), DVec3(10, 10, 0), DVec3(r, 10, 0), DVec3(r, 5.2, 0),
                                 DVec3(l, 5.2, 0), DVec3(l, 10, 0), DVec3(0, 10, 0)}}),
                   1.0);
        // Edge 2 runs to the right along y = 4.8 and edge 8 to the left along y = 5.2, so half the
        // length puts both points at x = 5.
        const auto found = formedFrom(d, {across(EdgePoint(2, length / 2), EdgePoint(8, length / 2), 0.16)});
        EXPECT_EQ(found ? found->regions.size() : 0u, regions);
        if (found) {
            // Both ends are cuts: past the facing edges the boundary turns away up or down and
            // there is no run of the loop to close the strip.
            EXPECT_EQ(found->regions[0]->getBnd1()->getType(), 0);
            EXPECT_EQ(found->regions[0]->getBnd2()->getType(), 0);
        }
    }
}

TEST(NarrowRegionFormation, StripGrownAlongOneBoundaryOnlyIsDiscarded)
{
    // A sliver: the bottom from (9.6, 1), the end x = 10, the top to its corner (9.8, 1.85), then
    // a flank up to the left and back down. From the corner the walk along the top is blocked
    // by the corner itself and the walk towards the flank fails at once, so only the bottom
    // point moves; a seed short of the corner moves both.
    const DVec3 corner(9.8, 1.85, 0), flank(9.8 - 0.2 * std::cos(0.87266), 1.85 + 0.2 * std::sin(0.87266), 0);
    const PlanarPart sliver = polygonFace({{DVec3(9.6, 1, 0), DVec3(10, 1, 0), DVec3(10, 1.85, 0), corner, flank}});
    for (const auto& [beforeCorner, regions] : {std::pair{0.0, 0u}, std::pair{0.05, 1u}}) {
        SCOPED_TRACE(beforeCorner);
        Detected d(sliver, 1.0);
        // Both seeds are vertical with a gap of 0.85, squared 0.7225. Edge 3 at parameter 0 is the
        // corner (9.8, 1.85), above parameter 0.2 of the bottom. With beforeCorner = 0.05 the
        // points move to x = 9.85: edge 2 runs leftwards from x = 10, so its parameter there is
        // 0.15.
        const NarrowPointPair seed =
            beforeCorner == 0 ? NarrowPointPair{EdgePoint(3, 0), EdgePoint(0, 0.2), 0.7225, NarrowPointPair::VertexEdge}
                              : across(EdgePoint(2, 0.2 - beforeCorner), EdgePoint(0, 0.2 + beforeCorner), 0.7225);
        const auto found = formedFrom(d, {seed});
        ASSERT_EQ(found ? found->regions.size() : 0u, regions);
        if (found) {
            EXPECT_EQ(found->regions[0]->getBnd1()->getType(), 1);
            EXPECT_EQ(found->regions[0]->getBnd2()->getType(), 1);
        }
    }
}

// A strip 0.98 wide whose sides bulge out smoothly at x = 4 and x = 6, each by 0.011 over a
// chord of 0.11: just there the strip is wider than 1, over a stretch of about 0.03, shorter
// than a walk's step of 0.1.
PlanarPart bulgingStrip()
{
    // The radius follows from the height of the bulge: an arc turning by bend on either side of
    // its middle rises by radius * (1 - cos(bend)). That gives a radius of about 0.139 and a half
    // chord of about 0.054. At the middle the strip measures 0.98 + 2 * 0.011 = 1.002.
    const double bend = 0.4, radius = 0.011 / (1 - std::cos(bend)), half = radius * std::sin(bend);
    const double low = 1, high = 1.98;
    PlanarPart part = polygonFace({{DVec3(0, low, 0), DVec3(4 - half, low, 0), DVec3(4 + half, low, 0),
                                    DVec3(6 - half, low, 0), DVec3(6 + half, low, 0), DVec3(10, low, 0),
                                    DVec3(10, high, 0), DVec3(6 + half, high, 0), DVec3(6 - half, high, 0),
                                    DVec3(4 + half, high, 0), DVec3(4 - half, high, 0), DVec3(0, high, 0)}});
    // The centre sits inside the strip so that the arc meets the straight stretches at the chord's
    // ends. The start angle makes the arc run the way its edge does: left to right at the bottom,
    // right to left at the top, as the loop is counter-clockwise.
    const auto bulge = [&](double x, bool up) {
        const double y = up ? high - radius * std::cos(bend) : low + radius * std::cos(bend);
        const double start = (up ? formationPi : -formationPi) / 2 - bend;
        return PlanarPart::Curved{
            std::make_shared<TolvexArc3>(DVec3(x, y, 0), DVec3(1, 0, 0), DVec3(0, 1, 0), radius, start, 2 * bend),
            2 * bend * radius};
    };
    // The keys are the edges spanning the chords: 1 and 3 at the bottom at x = 4 and 6, 7 and 9 at
    // the top at x = 6 and 4.
    part.curved = {{1, bulge(4, false)}, {3, bulge(6, false)}, {7, bulge(6, true)}, {9, bulge(4, true)}};
    return part;
}

// The pair across the strip at x on its straight stretches, bottom point first.
NarrowPointPair acrossStripAt(const PlanarPart& part, double x)
{
    // x has to lie strictly inside a straight edge on both sides. On a bulge or at a corner no
    // edge matches and the entry keeps its default value.
    EdgePoint onSide[2];
    for (std::size_t e = 0; e < part.edges.size(); ++e) {
        const DVec3 &a = part.points[static_cast<std::size_t>(part.edges[e].first)],
                    &b = part.points[static_cast<std::size_t>(part.edges[e].second)];
        if (!part.curved.contains(static_cast<int>(e)) && a.y() == b.y() && std::min(a.x(), b.x()) < x &&
            x < std::max(a.x(), b.x()))
            onSide[a.y() > 1 ? 1 : 0] = EdgePoint(static_cast<int>(e), std::abs(x - a.x()));
    }
    return across(onSide[0], onSide[1], 0.98 * 0.98);
}

TEST(NarrowRegionFormation, RegionCoveringTwoFoundRegionsTakesTheirPlace)
{
    const PlanarPart strip = bulgingStrip();
    // Walks from x = 2 and x = 8 step onto a bulge and stop before it; one from x = 5.05 steps
    // over both and reaches the two ends.
    Detected first(strip, 1.0);
    const auto two = formedFrom(first, {acrossStripAt(strip, 2), acrossStripAt(strip, 8)});
    ASSERT_NE(two, nullptr);
    ASSERT_EQ(two->regions.size(), 2u);
    EXPECT_NEAR(vngeom::evalPosition(*two->regions[0]->getInterval1()->getEnd()).x(), 4, 0.05);
    EXPECT_NEAR(vngeom::evalPosition(*two->regions[1]->getInterval1()->getStart()).x(), 6, 0.05);
    // A fresh Detected, since the first one's context has already been through a formation.
    Detected second(strip, 1.0);
    const auto one =
        formedFrom(second, {acrossStripAt(strip, 2), acrossStripAt(strip, 8), acrossStripAt(strip, 5.05)});
    ASSERT_NE(one, nullptr);
    ASSERT_EQ(one->regions.size(), 1u);
    NarrowFaceRegion& whole = *one->regions[0];
    EXPECT_EQ(whole.getBnd1()->getType(), 1);
    EXPECT_EQ(whole.getBnd2()->getType(), 1);
    // The single region spans the full strip from x = 0 to x = 10, so the two partial ones found
    // from the earlier seeds must be gone.
    EXPECT_NEAR(vngeom::evalPosition(*whole.getInterval1()->getStart()).x(), 0, 1e-9);
    EXPECT_NEAR(vngeom::evalPosition(*whole.getInterval1()->getEnd()).x(), 10, 1e-9);
}

TEST(NarrowRegionFormation, ShortStripIntoACornerIsRemovedAtTheEnd)
{
    Detected d(polygonFace({{DVec3(0, 0, 0), DVec3(10, 0, 0), DVec3(10, 10, 0), DVec3(0, 10, 0)}}), 1.0);
    // The points (9.5, 0) and (10, 0.5) cut off the corner (10, 0), with squared distance 0.25 +
    // 0.25. The sides meet at a right angle, so only a short piece beside the corner is narrow.
    EXPECT_EQ(formedFrom(d, {across(EdgePoint(0, 9.5), EdgePoint(1, 0.5), 0.5)}), nullptr);
}

// Narrow strips of many heights, one face each, detected with their display points.
PlanarPart manyStrips(int n)
{
    PlanarPart part;
    for (int f = 0; f < n; ++f) {
        // The heights grow by 0.05 from 0.3, so with 24 strips and a width of 1.0 the faces from f
        // = 15 on are wider than the limit. The spacing of 3 keeps even the tallest, 1.45, clear
        // of the next one.
        const double y = 3.0 * f, h = 0.3 + 0.05 * f;
        const int first = static_cast<int>(part.points.size());
        for (const DVec3& p : {DVec3(0, y, 0), DVec3(10, y, 0), DVec3(10, y + h, 0), DVec3(0, y + h, 0)})
            part.points.push_back(p);
        PlanarPart::Face face{{}, DVec3(0, 0, 0), DVec3(1, 0, 0), DVec3(0, 1, 0), 20, 3.0 * n};
        for (int i = 0; i < 4; ++i) {
            face.edges.emplace_back(static_cast<int>(part.edges.size()), 1);
            part.edges.emplace_back(first + i, first + (i + 1) % 4);
        }
        part.faces.push_back(face);
    }
    return part;
}

// The pairs and regions of a detection, as text.
std::string describe(const vngeom::NarrowFaceDetection& context, const std::shared_ptr<NarrowFaceRegions>& regions)
{
    std::ostringstream out;
    // The texts are compared for equality, so differences beyond 12 significant digits do not
    // count.
    out.precision(12);
    for (const NarrowPointPair& p : context.finder.pairs)
        out << p.type << ' ' << p.first.edge << ' ' << p.first.param << ' ' << p.second.edge << ' ' << p.second.param
            << ' ' << p.squaredDistance << ';';
    if (regions)
        for (const auto& r : regions->regions)
            out << '[' << r->getType() << ' ' << r->getInterval1()->getStart()->getLoopParameter() << ' '
                << r->getInterval2()->getStart()->getLoopParameter() << ']';
    return out.str();
}

TEST(NarrowRegionFormation, FacesDetectedInParallelMatchThoseDetectedInTurn)
{
    const int n = 24;
    const PlanarPart part = manyStrips(n);
    const auto geom = narrowtest::virtualOver(part);
    // Even edges are the long horizontal sides, since a face's four edges start at a multiple of
    // 4. They get stations; the short vertical ends get none.
    const auto display = narrowtest::displayOf(part, [](int e) {
        return e % 2 == 0 ? narrowtest::evenStations(20) : std::vector<double>{};
    });
    const auto detectFace = [&](int face) {
        vngeom::NarrowFaceDetection context;
        vngeom::initNarrowFaceDetection(context, *geom, *display->display, display->coords, face,
                                        display->arcLengths, 1.0);
        // Written out before the regions are formed, because formation takes pairs from the
        // context. The second describe then shows the pairs left over together with the regions.
        const std::string pairs = describe(context, nullptr);
        return pairs + '|' + describe(context, vngeom::detectNarrowFaceRegions(context));
    };
    // inParallel has its full size from the start: the threads write to separate elements and the
    // vector must not reallocate meanwhile.
    std::vector<std::string> inTurn, inParallel(n);
    for (int f = 0; f < n; ++f)
        inTurn.push_back(detectFace(f));
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            for (int f = t; f < n; f += 4)
                inParallel[static_cast<std::size_t>(f)] = detectFace(f);
        });
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(inParallel, inTurn);
    // Guards against a hollow match: if no regions were formed at all, both lists would still
    // agree. Face 0, only 0.3 high, has to yield one.
    EXPECT_NE(inTurn[0].find('['), std::string::npos);
}

}  // namespace
