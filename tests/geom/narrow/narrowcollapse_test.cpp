/*
 * Checks how a narrow face region is turned into a collapse operation that merges its two long
 * chains. Strips are built on the left half of a cut rectangle and rings on a rectangle with a
 * hole; both are passed to collapse with two adjacencies, a face set and an ok flag. The outcomes
 * are kept apart: an operation, nothing with ok left true, nothing with ok cleared, a named
 * failure, or an assertion. In a resulting operation chain A is the cheaper one, and both chains
 * and the two ends must agree in direction. Blocked cases are made by passing the adjacency of a
 * slightly altered part along with an unaltered region.
 */
#include "narrowfixtures.h"

#include "tqgeom/domadj.h"
#include "tqgeom/virtcollapsefactopo.h"

#include <set>

namespace {

using narrowtest::cutLeftLoop;
using narrowtest::cutRectangle;
using narrowtest::DVec3;
using narrowtest::expectNarrowAssertion;
using narrowtest::expectNarrowFailure;
using narrowtest::intervalOf;
using narrowtest::loopOf;
using narrowtest::PlanarPart;
using narrowtest::polygonFace;
using narrowtest::vertexAt;
using narrowtest::virtualOver;
using vngeom::DirAgainst;
using vngeom::DirAlong;
using vngeom::DomAdj;
using vngeom::NarrowBnd;
using vngeom::NarrowBndEdgeList;
using vngeom::NarrowBndPair;
using vngeom::NarrowFaceRegion;
using vngeom::NarrowFaceRegionAnnulus;
using vngeom::NarrowFaceRegionRegular;
using vngeom::VirtCollapseFacTopoEdg;

// The part with one more vertex lying isolated inside face 0.
std::shared_ptr<Geom3Virtual> collapseTestWithIsolatedVertex(const PlanarPart& part, const DVec3& where)
{
    // The vertex goes to the end of the table, so the numbers of the part's own vertices, edges
    // and faces stay as they were. That is why this geometry's adjacency can be used with a region
    // built on the plain part.
    tqtolvexgeom::PartTables t = narrowtest::tablesOf(part);
    tqtolvexgeom::PartTables::Vertex v;
    v.coord = where;
    v.face = 0;
    t.vertices.push_back(v);
    auto geom = std::make_shared<Geom3Virtual>();
    geom->initVirtual(Tolvex3Part::fromTables(t));
    return geom;
}

// The cut rectangle with an edge from vertex 0 to a new vertex inside face 0, free at that end.
std::shared_ptr<Geom3Virtual> collapseTestWithDanglingEdge()
{
    tqtolvexgeom::PartTables t = narrowtest::tablesOf(cutRectangle());
    const DVec3 from = t.vertices[0].coord, to(1, 0.5, 0);
    tqtolvexgeom::PartTables::Vertex v;
    v.coord = to;
    t.vertices.push_back(v);
    // The far end is the vertex pushed just above, addressed as the last index, so the vertex has
    // to be added before the edge.
    t.edges.push_back(tqtolvexgeom::edge3(0, static_cast<int>(t.vertices.size()) - 1,
                                          std::make_shared<TolvexLine3>(from, to), 0, (to - from).norm()));
    // Face 0 refers to the edge by its last index, so this must follow the push. No other edge
    // uses the new vertex, which is what leaves that end free.
    t.faces[0].edges.emplace_back(static_cast<int>(t.edges.size()) - 1, 2);
    auto geom = std::make_shared<Geom3Virtual>();
    geom->initVirtual(Tolvex3Part::fromTables(t));
    return geom;
}

// Both mesh control tests compare this text in full, so a change of the message's wording has to
// be made here as well.
const char* const collapseTestMeshControlDetail =
    "Adjacent to mesh control entities. Move the operation above the operations defining mesh control entities.";

// The left face 0 of the cut rectangle as a strip between its bottom edge 0 (vertices 0 to 1) and
// its top edge 4 (vertices 4 to 5), closed on the left by edge 5 and on the right by the cut edge
// 6; the face set of the cut is {0, 1}.
struct CollapseStrip {
    // loop and adj are built from geom, so geom must stay declared before them.
    std::shared_ptr<Geom3Virtual> geom = virtualOver(cutRectangle());
    std::shared_ptr<vngeom::EdgeLoop> loop = cutLeftLoop(*geom);
    std::shared_ptr<DomAdj> adj = geom->getDomAdj();
    std::set<int> faceSet{0, 1};

    // interval1 along the bottom (or with topFirst along the top), the sides as edge lists or cuts.
    std::shared_ptr<NarrowFaceRegionRegular> region(bool topFirst, bool leftCut = false, bool rightCut = false) const
    {
        // Positions in the left loop, where 0, 1, 2, 3 are vertices 0, 1, 4, 5. With the bottom
        // first, interval1 runs from vertex 0 to 1 and the reversed interval2 from 5 to 4, so both
        // cross the strip the same way and start at the same side.
        const int a = topFirst ? 2 : 0, b = topFirst ? 3 : 1, c = topFirst ? 0 : 2, d = topFirst ? 1 : 3;
        const auto i1 = intervalOf(vertexAt(loop, a), vertexAt(loop, b));
        const auto i2 = intervalOf(vertexAt(loop, c), vertexAt(loop, d), true);
        // The sides run from interval1's end to interval2's.
        const NarrowBnd::Edges leftEdges{{5, topFirst ? DirAlong : DirAgainst}};
        // Edge 6 runs from vertex 1 up to 4. With the bottom first the side leads from 1 to 4,
        // along it; with the top first it leads from 4 to 1, against it. Edge 5 on the left runs
        // downwards, from 5 to 0, so its directions are the other way round.
        const NarrowBnd::Edges rightEdges{{6, topFirst ? DirAgainst : DirAlong}};
        // A cut side knows only the two points it joins, while an uncut one carries the edges that
        // already lie there.
        const auto side = [](bool cut, const auto& p, const auto& q, const NarrowBnd::Edges& edges) {
            return cut ? std::shared_ptr<NarrowBnd>(std::make_shared<NarrowBndPair>(p, q))
                       : std::shared_ptr<NarrowBnd>(std::make_shared<NarrowBndEdgeList>(edges));
        };
        // The first side joins the starts of the intervals. Those lie on the left when the bottom
        // comes first and on the right when the top does, so the left and right settings swap
        // places with topFirst.
        const bool firstLeft = !topFirst;
        const auto bnd1 =
            side(firstLeft ? leftCut : rightCut, i1->getStart(), i2->getStart(), firstLeft ? leftEdges : rightEdges);
        const auto bnd2 =
            side(firstLeft ? rightCut : leftCut, i1->getEnd(), i2->getEnd(), firstLeft ? rightEdges : leftEdges);
        return std::make_shared<NarrowFaceRegionRegular>(i1, i2, bnd1, bnd2);
    }

    // The same adjacency serves for both arguments, so no mesh control conflict can show up
    // through this helper. The cast gives null when collapse returns nothing, but also when it
    // returns another type of operation.
    std::shared_ptr<VirtCollapseFacTopoEdg> collapse(NarrowFaceRegion& r, bool& ok) const
    {
        return std::dynamic_pointer_cast<VirtCollapseFacTopoEdg>(r.collapse(*geom, *adj, *adj, faceSet, ok));
    }
};

TEST(NarrowCollapse, StripsCollapseOntoTheirCheaperChainWithTheSidesAsEnds)
{
    using Chain = DomAdj::EdgeChain;
    using Vertices = std::vector<int>;
    // Expected values of the operation: a and b are the edges of chains A and B, va and vb their
    // vertices, end1 and end2 the edges that close the strip where chain A begins and ends, and w1
    // and w2 the vertices of those ends.
    struct Case {
        const char* name;
        bool topFirst, leftCut, rightCut;
        Chain a, b;
        Vertices va, vb;
        Chain end1, end2;
        Vertices w1, w2;
    };
    for (const Case& c : std::vector<Case>{
             {"second chain cheaper: sides as stored", true, false, false, {{0, DirAgainst}}, {{4, DirAlong}}, {1, 0},
              {4, 5}, {{6, DirAgainst}}, {{5, DirAlong}}, {4, 1}, {5, 0}},
             {"first chain cheaper: sides reversed", false, false, false, {{0, DirAlong}}, {{4, DirAgainst}}, {0, 1},
              {5, 4}, {{5, DirAlong}}, {{6, DirAgainst}}, {5, 0}, {4, 1}},
             {"a cut where chain A begins", true, false, true, {{0, DirAgainst}}, {{4, DirAlong}}, {1, 0}, {4, 5},
              {}, {{5, DirAlong}}, {1}, {5, 0}},
             {"a cut where chain A ends", false, false, true, {{0, DirAlong}}, {{4, DirAgainst}}, {0, 1}, {5, 4},
              {{5, DirAlong}}, {}, {5, 0}, {1}},
         }) {
        // The bottom edge 0 is chain A in every row. Ends run from chain B to chain A, while
        // stored sides run from interval1 to interval2. With the top first these agree, and side 6
        // against, from 4 to 1, is kept. With the bottom first the stored side 5 against, from 0
        // to 5, must be turned into 5 along, from 5 to 0.
        CollapseStrip s;
        bool ok = true;
        const auto d = s.collapse(*s.region(c.topFirst, c.leftCut, c.rightCut), ok);
        ASSERT_TRUE(d) << c.name;
        EXPECT_TRUE(ok) << c.name;
        EXPECT_EQ(d->face, 0) << c.name;
        EXPECT_EQ(d->sideAEdges, c.a) << c.name;
        EXPECT_EQ(d->sideBEdges, c.b) << c.name;
        EXPECT_EQ(d->sideAVertices, c.va) << c.name;
        EXPECT_EQ(d->sideBVertices, c.vb) << c.name;
        EXPECT_LT(d->sideACost, d->sideBCost) << c.name;
        // An end that is a cut has no edges and lists a single vertex, the one on chain A: vertex
        // 1 for the right side.
        EXPECT_EQ(d->end1Edges, c.end1) << c.name;
        EXPECT_EQ(d->end2Edges, c.end2) << c.name;
        EXPECT_EQ(d->end1Vertices, c.w1) << c.name;
        EXPECT_EQ(d->end2Vertices, c.w2) << c.name;
    }
}

TEST(NarrowCollapse, StripsThatCannotCollapseGiveNothingOrAreRefused)
{
    CollapseStrip s;
    // The second interval starts and ends at loop vertex 2, so it has no edge to form a chain.
    // This counts as nothing to do, not as an obstacle, and ok stays true.
    const auto single = std::make_shared<NarrowFaceRegionRegular>(intervalOf(vertexAt(s.loop, 0), vertexAt(s.loop, 1)),
                                                                  intervalOf(vertexAt(s.loop, 2), vertexAt(s.loop, 2)));
    bool ok = true;
    EXPECT_FALSE(s.collapse(*single, ok)) << "a single-point interval";
    EXPECT_TRUE(ok);

    const auto region = s.region(false);
    const auto isolated = collapseTestWithIsolatedVertex(cutRectangle(), DVec3(1, 0.5, 0));
    // The loop below takes plain pointers, so these shared pointers keep the adjacencies alive.
    const std::shared_ptr<DomAdj> isolatedAdj = isolated->getDomAdj();
    const std::shared_ptr<DomAdj> danglingAdj = collapseTestWithDanglingEdge()->getDomAdj();
    for (const DomAdj* adj : {isolatedAdj.get(), danglingAdj.get()}) {
        // collapse clears ok when it is blocked, so it must be set again for each round or the
        // second check would prove nothing.
        ok = true;
        EXPECT_FALSE(region->collapse(*s.geom, *adj, *adj, s.faceSet, ok)) << "an isolated vertex or free edge";
        EXPECT_FALSE(ok);
    }

    for (const bool topFirst : {false, true}) {
        const vnbase::Exception e = thrownBy([&] {
            bool unchanged = true;
            // The isolated vertex is only in the second adjacency here. The first one shows no
            // obstacle, so the call throws the mesh control failure instead of returning nothing.
            s.region(topFirst)->collapse(*s.geom, *s.adj, *isolatedAdj, s.faceSet, unchanged);
        });
        ASSERT_FALSE(e.getMessages().empty());
        EXPECT_EQ(e.getMessage(0), "Failed_to_determine_narrow_face_region") << "mesh control";
        EXPECT_EQ(e.getDetail(0), collapseTestMeshControlDetail);
    }
    // Along the cut edge 6, which faces 0 (along) and 1 (against) share.
    const auto alongCut =
        std::make_shared<NarrowFaceRegionRegular>(intervalOf(vertexAt(s.loop, 1), vertexAt(s.loop, 2)),
                                                  intervalOf(vertexAt(s.loop, 3), vertexAt(s.loop, 0), true));
    expectNarrowAssertion([&] { s.collapse(*alongCut, ok); }, "two faces of the set beside the first edge");
    // Now just face 1 can match. It does lie beside edge 6, but uses it against the direction of
    // interval1, which is an assertion. The last region starts with edge 0, which face 1 does not
    // touch, and that is reported as a named failure.
    s.faceSet = {1};
    expectNarrowAssertion([&] { s.collapse(*alongCut, ok); }, "the face beside the first edge against it");
    expectNarrowFailure([&] { s.collapse(*region, ok); }, "Failed_to_determine_narrow_face_region",
                        "no face of the set beside the first edge");
}

// [0, 20] x [0, 10] with the hole [5, 15] x [4, 6]: outer loop 0 (edges 0 .. 3, vertex k at loop
// vertex k), hole loop 1 (edges 4 .. 7, vertex 4 + k at loop vertex k).
struct CollapseRing {
    // The hole's corners are listed clockwise and the outer ones counterclockwise, so the two
    // loops run in opposite senses.
    PlanarPart part = polygonFace({{DVec3(0, 0, 0), DVec3(20, 0, 0), DVec3(20, 10, 0), DVec3(0, 10, 0)},
                                   {DVec3(5, 4, 0), DVec3(5, 6, 0), DVec3(15, 6, 0), DVec3(15, 4, 0)}});
    std::shared_ptr<Geom3Virtual> geom = virtualOver(part);
    std::shared_ptr<DomAdj> adj = geom->getDomAdj();
    std::shared_ptr<vngeom::EdgeLoop> outer = loopOf(*geom, 0, 0, 0, 4);
    std::shared_ptr<vngeom::EdgeLoop> hole = loopOf(*geom, 0, 1, 4, 4);

    // The whole outer loop from its vertex 1 and the hole from its vertex 2, stored reversed.
    std::shared_ptr<NarrowFaceRegionAnnulus> region() const
    {
        // An interval made from a single vertex covers the whole loop, beginning and ending there.
        const auto i1 = std::make_shared<vngeom::EdgeLoopInterval>(vertexAt(outer, 1));
        const auto i2 = std::make_shared<vngeom::EdgeLoopInterval>(vertexAt(hole, 2));
        // Reversing the hole makes it run round in the same sense as the outer loop, so the two
        // chains can be matched from their starts.
        i2->reverse();
        // The side has to be built after the reversal, so that it takes the start of the interval
        // as the region will use it. It joins vertex 1 to vertex 6.
        const auto side = std::make_shared<NarrowBndPair>(i1->getStart(), i2->getStart());
        return std::make_shared<NarrowFaceRegionAnnulus>(i1, i2, side);
    }
};

TEST(NarrowCollapse, RingsCollapseOntoClosedChainsFromTheirStarts)
{
    CollapseRing r;
    bool ok = true;
    const auto d =
        std::dynamic_pointer_cast<VirtCollapseFacTopoEdg>(r.region()->collapse(*r.geom, *r.adj, *r.adj, {0}, ok));
    ASSERT_TRUE(d);
    EXPECT_TRUE(ok);
    EXPECT_EQ(d->face, 0);
    const DomAdj::EdgeChain outerChain{{1, DirAlong}, {2, DirAlong}, {3, DirAlong}, {0, DirAlong}};
    // Going backwards from vertex 6, edge 5 leads to 5, edge 4 to 4, edge 7 to 7 and edge 6 back
    // to 6. Each closed chain therefore lists its first vertex again at the end: five vertices for
    // four edges.
    const DomAdj::EdgeChain holeChain{{5, DirAgainst}, {4, DirAgainst}, {7, DirAgainst}, {6, DirAgainst}};
    const std::vector<int> outerVertices{1, 2, 3, 0, 1}, holeVertices{6, 5, 4, 7, 6};
    // The test leaves open which loop is the cheaper one. If chain A is neither of the two,
    // outerIsA is false and the comparison with holeChain fails.
    const bool outerIsA = d->sideAEdges == outerChain;
    EXPECT_EQ(d->sideAEdges, outerIsA ? outerChain : holeChain);
    EXPECT_EQ(d->sideBEdges, outerIsA ? holeChain : outerChain);
    EXPECT_EQ(d->sideAVertices, outerIsA ? outerVertices : holeVertices);
    EXPECT_EQ(d->sideBVertices, outerIsA ? holeVertices : outerVertices);
    EXPECT_LT(d->sideACost, d->sideBCost);
    // The side is a pair of vertices without edges, so neither end has an edge to report.
    EXPECT_TRUE(d->end1Edges.empty());
    EXPECT_TRUE(d->end2Edges.empty());
}

TEST(NarrowCollapse, RingsThatCannotCollapseGiveNothingOrAreRefused)
{
    CollapseRing r;
    // The point (2, 2) lies between the outer loop and the hole, inside the face to be collapsed.
    const auto isolated = collapseTestWithIsolatedVertex(r.part, DVec3(2, 2, 0));
    const std::shared_ptr<DomAdj> isolatedAdj = isolated->getDomAdj();
    bool ok = true;
    EXPECT_FALSE(r.region()->collapse(*r.geom, *isolatedAdj, *isolatedAdj, {0}, ok));
    EXPECT_FALSE(ok);
    ok = true;
    // With the isolated vertex only in the second adjacency the call throws, and ok keeps the
    // value it had before.
    const vnbase::Exception e = thrownBy([&] { r.region()->collapse(*r.geom, *r.adj, *isolatedAdj, {0}, ok); });
    ASSERT_FALSE(e.getMessages().empty());
    EXPECT_EQ(e.getMessage(0), "Failed_to_determine_narrow_face_region");
    EXPECT_EQ(e.getDetail(0), collapseTestMeshControlDetail);
    EXPECT_TRUE(ok);
    // A ring accepts just one face in the set, whereas the strips above collapse with the set {0,
    // 1}.
    expectNarrowAssertion([&] { r.region()->collapse(*r.geom, *r.adj, *r.adj, {0, 1}, ok); }, "two faces");
}

}  // namespace
