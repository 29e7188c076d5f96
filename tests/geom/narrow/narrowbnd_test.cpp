/*
 * Checks the three kinds of narrow boundary side on small planar faces: a vertex pair, a loop
 * interval and an edge list. Through their shared interface the tests show where the kinds part
 * ways: a cut turns a pair into an edge list, an interval side comes back as the same object, and
 * an edge list asserts on calls such as reverse that the pair answers. Update stamps run through
 * the tests, because an interval shared by two sides may be changed only once per pass. Each test
 * builds its own objects, so nothing carries over from one to the next.
 */
#include "narrowfixtures.h"

#include "tqgeom/domadj.h"

#include <set>

namespace {

using narrowtest::expectNarrowAssertion;
using narrowtest::expectNarrowFailure;
using narrowtest::intervalOf;
using narrowtest::loopOf;
using narrowtest::pointAt;
using narrowtest::vertexAt;
using narrowtest::virtualOver;
using vngeom::DirAgainst;
using vngeom::DirAlong;
using vngeom::EdgePoint;
using vngeom::NarrowBnd;
using vngeom::NarrowBndEdgeList;
using vngeom::NarrowBndLoopInterval;
using vngeom::NarrowBndPair;

// The rectangle's single loop has edges 0 to 3, and loop vertex k is where edge k begins. The loop
// is built from geom, so geom has to stay declared first.
struct BndRectangle {
    std::shared_ptr<Geom3Virtual> geom = virtualOver(narrowtest::rectangleFace());
    std::shared_ptr<vngeom::EdgeLoop> loop = loopOf(*geom, 0, 0, 0, 4);
};

// The left loop and the adjacency both come from geom, and members are initialised in declaration
// order, so geom must remain the first member.
struct BndHalves {
    std::shared_ptr<Geom3Virtual> geom = virtualOver(narrowtest::cutRectangle());
    std::shared_ptr<vngeom::EdgeLoop> left = narrowtest::cutLeftLoop(*geom);
    const vngeom::DomAdj::AdjLists& vertexEdges = geom->getDomAdj()->getAdjForDimPair(0, 1, vngeom::MergeVoidRegions);
};

TEST(NarrowBnd, KindsAndWhatEachKindAnswers)
{
    // The pair and the list both stand for the rectangle's edge 3, between loop vertices 3 and 0,
    // but the pair knows only the two vertices and the list only the edge. The interval side
    // covers edge 1.
    BndRectangle r;
    const auto a = vertexAt(r.loop, 0), b = vertexAt(r.loop, 3);
    const auto pair = std::make_shared<NarrowBndPair>(a, b);
    const auto side = std::make_shared<NarrowBndLoopInterval>(intervalOf(vertexAt(r.loop, 1), vertexAt(r.loop, 2)));
    const auto list = std::make_shared<NarrowBndEdgeList>(NarrowBnd::Edges{{3, DirAgainst}});
    EXPECT_EQ(pair->getType(), 0);
    EXPECT_EQ(side->getType(), 1);
    EXPECT_EQ(list->getType(), 2);

    const auto region = std::make_shared<vngeom::NarrowFaceRegionRegular>(intervalOf(a, vertexAt(r.loop, 1)),
                                                                          intervalOf(vertexAt(r.loop, 2), b, true));
    // A pair gives 0 whatever point it is asked about. Even edge 9 is accepted, although the loop
    // ends at edge 3, so the pair does not check the point against the loop.
    for (const EdgePoint& p : {EdgePoint(3, 0.5), EdgePoint(0, 0.0), EdgePoint(9, 1.0)})
        EXPECT_EQ(pair->locatePoint(p), 0);
    EXPECT_FALSE(pair->overlapsRegion(*region));
    EXPECT_TRUE(pair->getEdges().empty());
    EXPECT_EQ(side->locatePoint(EdgePoint(1, 0.5)), 3);
    EXPECT_EQ(side->getEdges(), (NarrowBnd::Edges{{1, DirAlong}}));
    EXPECT_TRUE(side->overlapsRegion(*region)) << "the right edge meets both interval ends";
    EXPECT_EQ(list->getEdges(), (NarrowBnd::Edges{{3, DirAgainst}}));

    pair->reverse();
    EXPECT_EQ(pair->getStart(), b);
    EXPECT_EQ(pair->getEnd(), a);
    pair->reverse();
    EXPECT_EQ(pair->getStart(), a);
    EXPECT_EQ(pair->getEnd(), b);

    // An interval side adds nothing here, since only pairs have vertices to join by a cut.
    NarrowBnd::VertexPairs pairs;
    side->collectVertexPairs(pairs);
    EXPECT_TRUE(pairs.empty());
    // An edge list stores no end points, so these calls have nothing to work on and stop with an
    // assertion that carries the name of the call.
    expectNarrowAssertion([&] { list->locatePoint(EdgePoint(3, 0.5)); }, "locatePoint");
    expectNarrowAssertion([&] { list->getStart(); }, "getStart");
    expectNarrowAssertion([&] { list->setEnd(a); }, "setEnd");
    expectNarrowAssertion([&] { list->overlapsRegion(*region); }, "overlapsRegion");
    expectNarrowAssertion([&] { list->collectVertexPairs(pairs); }, "collectVertexPairs");
    expectNarrowAssertion([&] { list->afterCut({}, {}); }, "afterCut");
    expectNarrowAssertion([&] { list->reverse(); }, "reverse");
}

TEST(NarrowBnd, PairSidesGiveTheirVerticesInOrder)
{
    BndRectangle r;
    // Both calls write into the same vector, which shows that pairs are appended and earlier
    // entries kept. The order within a pair matters too: {3, 1} is not turned into {1, 3}.
    NarrowBnd::VertexPairs pairs;
    NarrowBndPair(vertexAt(r.loop, 3), vertexAt(r.loop, 1)).collectVertexPairs(pairs);
    NarrowBndPair(vertexAt(r.loop, 2), vertexAt(r.loop, 0)).collectVertexPairs(pairs);
    EXPECT_EQ(pairs, (NarrowBnd::VertexPairs{{3, 1}, {2, 0}}));
    // The point at 1.0 on edge 0 is no vertex, so there is no vertex number to collect.
    expectNarrowAssertion([&] { NarrowBndPair(vertexAt(r.loop, 3), pointAt(r.loop, 0, 1.0)).collectVertexPairs(pairs); },
                    "an end inside an edge");
}

TEST(NarrowBnd, EdgeListsFollowSplitsOneToOneOrVanish)
{
    // Old edges 0 .. 4: 0 becomes 7, 1 becomes 8, 2 is dropped, 3 splits in two, 4 is reversed.
    const std::vector<NarrowBnd::Edges> pieces = {
        {{7, DirAlong}}, {{8, DirAlong}}, {}, {{9, DirAlong}, {10, DirAlong}}, {{11, DirAgainst}}};
    // Each edge is replaced by its one piece and keeps its own direction: edge 0 against becomes
    // edge 7 against, although the piece is stored as along. The null ends are fine because an
    // edge list ignores them.
    NarrowBndEdgeList mapped(NarrowBnd::Edges{{0, DirAgainst}, {1, DirAlong}});
    mapped.updateEnds(nullptr, nullptr, pieces);
    EXPECT_EQ(mapped.getEdges(), (NarrowBnd::Edges{{7, DirAgainst}, {8, DirAlong}}));
    EXPECT_EQ(mapped.getUpdateStamp(), 1);
    // A list may lose its edges only all together. Here both uses of edge 2 go, which leaves a
    // valid empty list.
    NarrowBndEdgeList dropped(NarrowBnd::Edges{{2, DirAlong}, {2, DirAgainst}});
    dropped.updateEnds(nullptr, nullptr, pieces);
    EXPECT_TRUE(dropped.getEdges().empty());

    // The refused lists in turn: a kept edge beside a dropped one in either order, an edge split
    // in two, a reversed piece, an edge number past the end of the table, and a list that is empty
    // before the update.
    for (const NarrowBnd::Edges& edges : std::vector<NarrowBnd::Edges>{{{0, DirAlong}, {2, DirAlong}},
                                                                       {{2, DirAlong}, {0, DirAlong}},
                                                                       {{3, DirAlong}},
                                                                       {{4, DirAlong}},
                                                                       {{5, DirAlong}},
                                                                       {}}) {
        NarrowBndEdgeList list(edges);
        expectNarrowAssertion([&] { list.updateEnds(nullptr, nullptr, pieces); }, std::to_string(edges.size()));
    }
}

TEST(NarrowBnd, LoopIntervalSharedByTwoSidesMovesOncePerPass)
{
    BndRectangle r;
    const auto interval = intervalOf(vertexAt(r.loop, 1), vertexAt(r.loop, 2));
    const auto first = std::make_shared<NarrowBndLoopInterval>(interval);
    const auto second = std::make_shared<NarrowBndLoopInterval>(interval);
    const auto start = vertexAt(r.loop, 0), end = vertexAt(r.loop, 3);
    first->updateEnds(start, end, {});
    EXPECT_EQ(interval->getStart(), start);
    EXPECT_EQ(interval->getEnd(), end);
    EXPECT_EQ(interval->getUpdateStamp(), 1);
    // The interval's stamp is already ahead of the second side's, so this call only advances the
    // side's own stamp. The ends passed here are loop vertices 1 and 2, yet the interval keeps 0
    // and 3.
    second->updateEnds(vertexAt(r.loop, 1), vertexAt(r.loop, 2), {});
    EXPECT_EQ(interval->getStart(), start) << "moved once in the pass";
    EXPECT_EQ(second->getUpdateStamp(), 1);
    EXPECT_EQ(interval->getUpdateStamp(), 1);

    // A pair owns no shared interval, so its ends are simply replaced and its stamp advanced.
    const auto pair = std::make_shared<NarrowBndPair>(start, end);
    pair->updateEnds(end, start, {});
    EXPECT_EQ(pair->getStart(), end);
    EXPECT_EQ(pair->getUpdateStamp(), 1);
}

TEST(NarrowBnd, CutTurnsAPairIntoTheCutEdgeJoiningItsVertices)
{
    BndHalves h;
    struct Case {
        // Positions in the left loop, not vertex numbers: positions 0, 1, 2, 3 are vertices 0, 1,
        // 4, 5.
        int from, to;
        std::set<int> cut;
        NarrowBnd::Edges expected;  // empty: cannot be determined
    };
    // Loop vertex 1 is vertex 1, where edge 6 starts; loop vertex 2 is vertex 4, where it ends.
    for (const Case& c : std::vector<Case>{{1, 2, {6}, {{6, DirAlong}}},
                                           {2, 1, {6}, {{6, DirAgainst}}},
                                           {2, 1, {0, 6}, {{6, DirAgainst}}},
                                           {2, 1, {}, {}},
                                           {3, 0, {6}, {}},
                                           {0, 3, {0, 4}, {}}}) {
        // The edge must be in the cut and join both vertices. From position 2 to 1 with cut {0,
        // 6}, edge 0 touches only vertex 1, so edge 6 is taken, against its direction. From 3 to
        // 0, edge 5 joins the vertices but is not in the cut. From 0 to 3 with {0, 4}, each edge
        // reaches just one of them.
        const auto pair = std::make_shared<NarrowBndPair>(vertexAt(h.left, c.from), vertexAt(h.left, c.to));
        const std::string what = std::to_string(c.from) + " " + std::to_string(c.to);
        if (c.expected.empty()) {
            expectNarrowFailure([&] { pair->afterCut(h.vertexEdges, c.cut); }, "Failed_to_determine_narrow_face_region",
                          what);
            // The stamp is 1 even when the call throws.
            EXPECT_EQ(pair->getUpdateStamp(), 1) << what;
            continue;
        }
        const std::shared_ptr<NarrowBnd> after = pair->afterCut(h.vertexEdges, c.cut);
        EXPECT_EQ(after->getType(), 2) << what;
        EXPECT_EQ(after->getEdges(), c.expected) << what;
        EXPECT_EQ(after->getUpdateStamp(), 1) << what;
    }
    expectNarrowAssertion([&] { NarrowBndPair(vertexAt(h.left, 1), pointAt(h.left, 4, 1.0)).afterCut(h.vertexEdges, {6}); },
                    "an end inside an edge");

    const auto interval = intervalOf(vertexAt(h.left, 3), vertexAt(h.left, 0));
    const auto side = std::make_shared<NarrowBndLoopInterval>(interval);
    // An interval side survives a cut as itself, but the call still stamps the interval and its
    // end point, so that the second side below finds them done.
    EXPECT_EQ(side->afterCut(h.vertexEdges, {6}), side);
    EXPECT_EQ(interval->getUpdateStamp(), 1);
    EXPECT_EQ(interval->getStart()->getUpdateStamp(), 1);
    const auto other = std::make_shared<NarrowBndLoopInterval>(interval);
    other->afterCut(h.vertexEdges, {6});
    EXPECT_EQ(interval->getUpdateStamp(), 1) << "touched once in the pass";
}

TEST(NarrowBnd, CopiesReferToTheCopiesOfTheirParts)
{
    BndRectangle r;
    const auto interval = intervalOf(vertexAt(r.loop, 1), vertexAt(r.loop, 2));
    const auto side = std::make_shared<NarrowBndLoopInterval>(interval);
    const auto pair = std::make_shared<NarrowBndPair>(interval->getStart(), interval->getEnd());
    const auto sideCopy = std::static_pointer_cast<NarrowBndLoopInterval>(side->getCopy());
    const auto pairCopy = std::static_pointer_cast<NarrowBndPair>(pair->getCopy());
    // Copies are memoised in the parts, so the side and the pair, copied separately, still end up
    // sharing one copied start point, just as the originals share theirs.
    EXPECT_EQ(sideCopy->getInterval(), interval->getCopy());
    EXPECT_EQ(pairCopy->getStart(), sideCopy->getStart());
    EXPECT_NE(pairCopy->getStart(), interval->getStart());
    // The pair's old end is the interval's end. Replacing it clears the memo there, and the next
    // copy of the pair is a new object. pairCopy keeps the first copy alive, so the two addresses
    // cannot coincide by reuse.
    pair->setEnd(interval->getStart());
    EXPECT_FALSE(interval->getEnd()->getCopyCache()) << "a change clears the memos it reaches";
    EXPECT_NE(pair->getCopy(), pairCopy);
}

}  // namespace
