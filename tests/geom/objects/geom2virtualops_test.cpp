/*
 * Runs virtual operations (ignoring, collapsing, composing, transforming, reversing) on outlines
 * of straight edges, a disk and a circular hole, and compares the result with expected counts and
 * maps. The helpers work either through virtualize, which reads its steps from a Prop, or through
 * collapseEdg directly, with the full mesh mode switched on around it. A recorded history maps old
 * entities to new ones; after a refused operation the object must equal what was noted before it.
 * Polygons and adjacency are read before a change too, so that a stale cached one would show.
 */
#include "geom2virtualtesting.h"
#include "storedrecord.h"

#include "tqgeom/assochistory.h"
#include "tqgeom/domadj.h"
#include "tqgeom/edgepolygon.h"
#include "tqgeom/geom2real.h"
#include "tqgeom/geomassoc.h"
#include "tqgeom/initializegeom.h"
#include "tqutil/prop.h"
#include "tqarray/sparse.h"
#include "tqgeom/transform.h"
#include "thrown.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <numbers>
#include <set>
#include <string>
#include <vector>

namespace geom2virtualops_test {

using Ints = std::vector<int>;
using SignedPairs = std::vector<std::pair<int, int>>;

// The square [0, 2]^2 (domain 1, edges 0 .. 3 from vertex k to k + 1) with the roof triangle
// (domain 2) over its top edge 2 to the apex vertex 4 at (1, 3): edges 4 from vertex 2 to 4 and
// 5 from vertex 4 to 3.
tqtolvexgeom::PartTables squareWithRoof()
{
    // An edge row gives start, end, up side and down side. Edge 2 runs from vertex 2 to 3 with the
    // roof (2) on its up side and the square (1) on its down side, the one edge here that
    // separates two domains.
    return lineTables({{0, 0}, {2, 0}, {2, 2}, {0, 2}, {1, 3}},
                      {{0, 1, 0, 1}, {1, 2, 0, 1}, {2, 3, 2, 1}, {3, 0, 0, 1}, {2, 4, 0, 2}, {4, 3, 0, 2}}, 2);
}

// Two unit squares sharing their first edge from (1, 0) to (1, 1): domain 1 on the left.
tqtolvexgeom::PartTables twoSquaresSharingEdge()
{
    return lineTables({{1, 0}, {1, 1}, {0, 1}, {0, 0}, {2, 0}, {2, 1}},
                      {{0, 1, 2, 1}, {1, 2, 0, 1}, {2, 3, 0, 1}, {3, 0, 0, 1}, {0, 4, 0, 2}, {4, 5, 0, 2},
                       {5, 1, 0, 2}},
                      2);
}

// The rectangle [0, 4] x [0, 2] with its bottom edge 0 running from vertex 1 back to vertex 0,
// the domain on its up side.
tqtolvexgeom::PartTables rectangleWithReversedBottom()
{
    return lineTables({{0, 0}, {4, 0}, {4, 2}, {0, 2}}, {{1, 0, 1, 0}, {1, 2, 0, 1}, {2, 3, 0, 1}, {3, 0, 0, 1}}, 1);
}

std::vector<Ints> edgeEnds(const Geom& g)
{
    Array<int, 2> ev;
    g.getEdgVtx(ev);
    std::vector<Ints> out;
    for (std::size_t e = 0; e < ev.dim(1); ++e)
        out.push_back({ev(0, e), ev(1, e)});
    return out;
}

Ints countsOf(const Geom& g) { return {g.getNumVtx(), g.getNumEdg(), g.getNumDom()}; }

// Walks fullEnts and not the current counts, so ignored entities appear too, with a text such as
// "Igno Real 2 ".
std::vector<std::string> topoTexts(const Geom2Virtual& g, int d)
{
    std::vector<std::string> out;
    for (int i = 0; i < static_cast<int>(g.virtualTopoConstRef().fullEnts[d].size()); ++i)
        out.push_back(g.virtualTopoConstRef().getEntityText(d, i));
    return out;
}

// Call it only after an operation that recorded a history. The reference leads into that history,
// which g still holds when the local pointer is gone, so read it before the next operation on g
// can replace it.
const vngeom::GeomAssoc& onlyMap(const Geom& g)
{
    const auto history = g.getAssocHistory();
    EXPECT_TRUE(history);
    EXPECT_EQ(history->getNParents(), 1);
    return *history->getParentMap(0);
}

// Pairs are (old index, new index): old vertex 3 that is now vertex 2 gives {3, 2}.
SignedPairs entriesOf(const vngeom::GeomAssoc& map, int d)
{
    SignedPairs out;
    map.maps[d][d].getSignedEntries(out);
    return out;
}

// Here the order is the other way round, new count first and then old, so four vertices that
// became three give {3, 4}.
std::array<std::uint64_t, 2> sizeOf(const vngeom::GeomAssoc& map, int d)
{
    return {map.maps[d][d].getM(), map.maps[d][d].getN()};
}

// Collapses the flagged edges (or merges b into a) as one virtual operation does.
Ints collapse(Geom2Virtual& g, int a, int b, Ints flags)
{
    // The mode goes on before the adjacency is fetched, so that flags and adjacency both number
    // the full mesh edges.
    g.useFullMeshGeometry(true);
    const auto adj = g.getDomAdj();
    Ints merged;
    g.collapseEdg(a, b, flags, *adj, *adj, merged);
    g.useFullMeshGeometry(false);
    return merged;
}

// One virtual operation: index-list keys, then flag keys.
void virtualizeWith(Geom2Virtual& g, const std::vector<std::pair<std::string, Ints>>& keys,
                    const std::vector<std::pair<std::string, int>>& flags = {})
{
    vnbase::Prop in, out;
    for (const auto& [key, value] : keys)
        in.setVectorInt(key, value);
    for (const auto& [key, value] : flags)
        in.setInt(key, value);
    g.virtualize(in, out);
}

class Geom2VirtualOps : public ::testing::Test {
protected:
    static void SetUpTestSuite() { vngeom::initializeGeom(); }
};

TEST_F(Geom2VirtualOps, Old2NewFromRemovalFlags)
{
    // A nonzero flag removes, 2 and -1 included. Kept entities close up: {0, 1, 0, 0, 1} keeps 0,
    // 2 and 3, which become 0, 1 and 2, while the removed ones get -1.
    const std::vector<std::pair<Ints, Ints>> cases = {
        {{0, 1, 0, 0, 1}, {0, -1, 1, 2, -1}},
        {{}, {}},
        {{0, 0, 0}, {0, 1, 2}},
        {{2, 0, -1, 0}, {-1, 0, -1, 1}},
    };
    for (const auto& [flags, expected] : cases) {
        // Wrong in length and content at the start, so a map that is only partly rewritten would
        // fail.
        Ints map = {7, 7, 7, 7, 7, 7, 7};
        Geom2Virtual::determineOld2NewEnt(flags, map);
        EXPECT_EQ(map, expected);
    }
}

// The right side of the rectangle collapses onto vertex 1, the first of two equal corners.
TEST_F(Geom2VirtualOps, CollapseRecordsItsMaps)
{
    const auto g = geom2VirtualOver(tqtolvexgeom::rectangleTables(0, 0, 4, 2));
    EXPECT_EQ(collapse(*g, -1, -1, {0, 1, 0, 0}), (Ints{1}));
    EXPECT_EQ(countsOf(*g), (Ints{3, 3, 1}));
    // Old edge 2 ran from vertex 2 to 3; with 2 merged into 1 and 3 renumbered to 2, it is now
    // edge 1 from 1 to 2.
    EXPECT_EQ(edgeEnds(*g), (std::vector<Ints>{{0, 1}, {1, 2}, {2, 0}}));
    vnvec::DVec2 xy;
    g->getVertexCoord(1, xy);
    EXPECT_EQ(xy, vnvec::DVec2(4, 0));
    const vngeom::GeomAssoc& map = onlyMap(*g);
    EXPECT_EQ(sizeOf(map, 0), (std::array<std::uint64_t, 2>{3, 4}));
    // Old vertex 2 has no entry, although it was merged into vertex 1.
    EXPECT_EQ(entriesOf(map, 0), (SignedPairs{{0, 0}, {1, 1}, {3, 2}}));
    EXPECT_EQ(sizeOf(map, 1), (std::array<std::uint64_t, 2>{3, 4}));
    EXPECT_EQ(entriesOf(map, 1), (SignedPairs{{0, 0}, {2, 1}, {3, 2}}));
    // Domain sizes include the exterior as 0, so one domain gives 2.
    EXPECT_EQ(sizeOf(map, 2), (std::array<std::uint64_t, 2>{2, 2}));
    EXPECT_EQ(entriesOf(map, 2), (SignedPairs{{0, 0}, {1, 1}}));

    // The roof's three edges collapse: its domain goes, the exterior and the square stay.
    const auto roof = geom2VirtualOver(squareWithRoof());
    collapse(*roof, -1, -1, {0, 0, 1, 0, 1, 1});
    EXPECT_EQ(countsOf(*roof), (Ints{3, 3, 1}));
    const vngeom::GeomAssoc& roofMap = onlyMap(*roof);
    EXPECT_EQ(sizeOf(roofMap, 2), (std::array<std::uint64_t, 2>{2, 3}));
    EXPECT_EQ(entriesOf(roofMap, 2), (SignedPairs{{0, 0}, {1, 1}}));

    // Nothing is left to collapse: the disk's arc keeps its partner.
    const auto disk = geom2VirtualOver(tqtolvexgeom::diskTables({0, 0}, 1));
    EXPECT_TRUE(collapse(*disk, -1, -1, {1, 0}).empty());
    EXPECT_EQ(countsOf(*disk), (Ints{2, 2, 1}));
    // A collapse that changed nothing records no history, unlike a virtualize call without steps.
    EXPECT_FALSE(disk->getAssocHistory());
}

TEST_F(Geom2VirtualOps, VirtualizeRunsTheStepsInOrder)
{
    const auto ignored = geom2VirtualOver(splitBottomRectangle());
    virtualizeWith(*ignored, {{"ignovtx", {1}}});
    EXPECT_EQ(countsOf(*ignored), (Ints{5, 5, 1}));

    // The composite across edge 0 renumbers edge 4 to 3 before the collapse reaches it.
    const auto squares = geom2VirtualOver(twoSquaresSharingEdge());
    virtualizeWith(*squares, {{"ignoedg", {0}}, {"colledg", {4}}}, {{"ignoadj", 0}});
    EXPECT_EQ(countsOf(*squares), (Ints{5, 5, 1}));
    EXPECT_EQ(squares->virtualTopoConstRef().collapsed[0], (std::set<int>{4}));

    // A boundary edge cannot be ignored: the edges keep their numbers for the collapse.
    const auto boundary = geom2VirtualOver(tqtolvexgeom::rectangleTables(0, 0, 4, 2));
    // The request for edge 0 is passed over without an exception, and only the collapse of edge 1
    // counts.
    virtualizeWith(*boundary, {{"ignoedg", {0}}, {"colledg", {1}}});
    EXPECT_EQ(countsOf(*boundary), (Ints{3, 3, 1}));

    const auto merged = geom2VirtualOver(tqtolvexgeom::rectangleTables(0, 0, 4, 2));
    // The collapse alone gives 3 vertices and 3 edges, as for plain below; ignomerged also ignores
    // the merged vertex, which joins its two edges and leaves 2 and 2.
    virtualizeWith(*merged, {{"colledg", {1}}}, {{"ignomerged", 1}});
    EXPECT_EQ(countsOf(*merged), (Ints{2, 2, 1}));

    const auto plain = geom2VirtualOver(tqtolvexgeom::rectangleTables(0, 0, 4, 2));
    virtualizeWith(*plain, {{"colledg", {1}}});
    EXPECT_EQ(countsOf(*plain), (Ints{3, 3, 1}));
    EXPECT_EQ(plain->getNumEdg(), 3);
    // Without a step to run, virtualize still replaces the history of the collapse, here by the
    // identity.
    virtualizeWith(*plain, {});
    const vngeom::GeomAssoc& identity = onlyMap(*plain);
    EXPECT_EQ(entriesOf(identity, 0), (SignedPairs{{0, 0}, {1, 1}, {2, 2}}));
    EXPECT_EQ(entriesOf(identity, 1), (SignedPairs{{0, 0}, {1, 1}, {2, 2}}));

    const std::vector<std::string> before = topoTexts(*plain, 1);
    const vnbase::Exception e = thrownBy([&] { virtualizeWith(*plain, {{"colledg", {9}}}); });
    EXPECT_EQ(e.getMessage(0), "Edge_index_is_not_valid");
    EXPECT_EQ(topoTexts(*plain, 1), before);
    EXPECT_EQ(countsOf(*plain), (Ints{3, 3, 1}));
}

// The shared edge is ignored before the collapse of five outline edges, which would close the
// sixth, is refused: the object, its history and its record are as before the call.
TEST_F(Geom2VirtualOps, RefusedOperationLeavesTheObjectAsItWas)
{
    const auto g = geom2VirtualOver(twoSquaresSharingEdge());
    // An operation without steps gives the object a history, so the comparison below is not one of
    // two nulls.
    virtualizeWith(*g, {});
    const std::vector<char> record = payloadOf(*g);
    const auto history = g->getAssocHistory();
    const std::vector<std::string> vertices = topoTexts(*g, 0), edges = topoTexts(*g, 1);
    const vnbase::Exception e = thrownBy([&] { virtualizeWith(*g, {{"ignoedg", {0}}, {"colledg", {1, 2, 3, 4, 5}}}); });
    ASSERT_GT(e.getDepth(), 0);
    EXPECT_EQ(e.getMessage(0), "The_operation_resulted_in_an_invalid_geometry");
    EXPECT_EQ(payloadOf(*g), record);
    EXPECT_EQ(g->getAssocHistory(), history);
    EXPECT_EQ(topoTexts(*g, 0), vertices);
    EXPECT_EQ(topoTexts(*g, 1), edges);
    EXPECT_EQ(countsOf(*g), (Ints{6, 7, 2}));
    // The first step of the refused call succeeds alone, so it was the collapse that was refused.
    virtualizeWith(*g, {{"ignoedg", {0}}}, {{"ignoadj", 0}});
    EXPECT_EQ(countsOf(*g), (Ints{6, 6, 1})) << "the object stays usable";
}

// Vertex 2 is ignored inside the composite of the bottom's real edges 1 and 2; collapsing edge
// 0 next to it merges vertices 0 and 1 only.
TEST_F(Geom2VirtualOps, CollapseBesideACompositeKeepsItsIgnoredVertex)
{
    const auto g = geom2VirtualOver(splitBottomRectangle());
    // Real edges 1 and 2 become one edge, which takes 6 vertices and 6 edges to 5 and 5. The
    // collapse of edge 0 then takes one more of each.
    virtualizeWith(*g, {{"ignovtx", {2}}});
    virtualizeWith(*g, {{"colledg", {0}}});
    EXPECT_EQ(countsOf(*g), (Ints{4, 4, 1}));
    const std::vector<std::string> vertices = topoTexts(*g, 0);
    EXPECT_EQ(std::count(vertices.begin(), vertices.end(), "Igno Real 2 "), 1);
    // The text of the ignored vertex contains "Real 2 " as well, so it is let through; in another
    // text it would mean that vertex 2 was merged into a corner.
    for (const std::string& text : vertices)
        EXPECT_TRUE(text == "Igno Real 2 " || text.find("Real 2 ") == std::string::npos) << text;
}

// A circle that was closed before the collapse is no edge that became closed.
TEST_F(Geom2VirtualOps, CollapseBesideAClosedCircle)
{
    tqtolvexgeom::PartTables t = tqtolvexgeom::rectangleTables(0, 0, 4, 2);
    const auto circle = std::make_shared<TolvexArc2>(vnvec::DVec2(2, 1), 0.5, 0.0, 2 * std::numbers::pi);
    t.vertices.push_back({{2.5, 1.0, 0.0}});
    // Start and end are both vertex 4, at centre plus radius (2.5, 1), so the edge is closed from
    // the outset. With it there are 5 vertices and 5 edges, and one collapse leaves 4 and 4.
    t.edges.push_back(tqtolvexgeom::edge2(4, 4, circle, 0.0, std::numbers::pi, 1, 0));
    const auto holed = geom2VirtualOver(t);
    virtualizeWith(*holed, {{"colledg", {1}}});
    EXPECT_EQ(countsOf(*holed), (Ints{4, 4, 1}));
}

TEST_F(Geom2VirtualOps, TransformReplacesTheRealGeometry)
{
    const auto g = geom2VirtualOver(splitBottomRectangle());
    joinEdges(*g, {1, 1, 0, 0, 0, 0}, false);
    const std::vector<std::string> texts = topoTexts(*g, 1);
    const auto oldReal = g->geomRealPtr();
    // Asking for the length also makes the polygon exist before the move; the last check would
    // read x = 0 from it if it were not renewed.
    ASSERT_EQ(g->getEdgePolygon(0, false)->getArcLength(), 2);
    Array<double, 2> linear(2, 2), shift(2, 1);
    linear(0, 0) = linear(1, 1) = 1;
    linear(0, 1) = linear(1, 0) = 0;
    shift(0, 0) = 10;
    shift(1, 0) = 0;
    vnbase::Prop opts, out;
    g->transform(vngeom::Transform(linear, shift, false), opts, out);
    EXPECT_NE(g->geomRealPtr(), oldReal);
    EXPECT_EQ(topoTexts(*g, 1), texts);
    vnvec::DVec2 xy, oldXy;
    g->getVertexCoord(0, xy);
    EXPECT_EQ(xy, vnvec::DVec2(10, 0));
    geom2real_cast(oldReal->geomReal()).getVertexCoord(0, oldXy);
    EXPECT_EQ(oldXy, vnvec::DVec2(0, 0));
    vnvec::DVec3 x;
    const double s = 0;
    g->getEdgePolygon(0, false)->edgeChainEval(1, &s, 0, &x, nullptr, nullptr, nullptr);
    EXPECT_EQ(x.x(), 10);
}

TEST_F(Geom2VirtualOps, ReversalRefreshesPolygonAndAdjacency)
{
    // Returns the start of edge 0 from two sources, the adjacency (the vertex with sign 1) and the
    // polygon (x at parameter 0), so that one refreshed without the other is noticed.
    const auto starts = [](const Geom2Virtual& g) {
        const auto& edgVtx = g.getDomAdj()->getAdjForDimPair(1, 0, vngeom::MergeVoidRegions);
        vnvec::DVec3 x;
        const double s = 0;
        g.getEdgePolygon(0, false)->edgeChainEval(1, &s, 0, &x, nullptr, nullptr, nullptr);
        int start = -1;
        for (const auto& [v, sign] : edgVtx[0])
            if (sign == 1)
                start = v;
        return std::pair{start, x.x()};
    };
    const auto swapped = geom2VirtualOver(rectangleWithReversedBottom());
    // This first reading also makes polygon and adjacency exist before the swap.
    EXPECT_EQ(starts(*swapped), (std::pair{1, 4.0}));
    swapped->swapEdgOrient(0);
    EXPECT_EQ(starts(*swapped), (std::pair{0, 0.0}));
    EXPECT_EQ(edgeEnds(*swapped)[0], (Ints{0, 1}));

    const auto oriented = geom2VirtualOver(rectangleWithReversedBottom());
    EXPECT_EQ(starts(*oriented), (std::pair{1, 4.0}));
    vnbase::Prop out;
    oriented->orientBnd(out);
    // Only edge 0 had its domain on the up side, so it alone is flagged as swapped.
    EXPECT_EQ(out.get<Ints>("edgswap"), (Ints{1, 0, 0, 0}));
    EXPECT_EQ(starts(*oriented), (std::pair{0, 0.0}));
}

TEST_F(Geom2VirtualOps, CompositeDomainAcrossTheDiagonal)
{
    tqtolvexgeom::PartTables t = lineTables({{0, 0}, {4, 0}, {4, 2}, {0, 2}},
                                            {{0, 1, 0, 1}, {1, 2, 0, 2}, {2, 3, 0, 2}, {3, 0, 0, 1}, {1, 3, 2, 1}}, 2);
    const auto g = geom2VirtualOver(t);
    g->useFullMeshGeometry(true);
    // Edge 4 is the diagonal between domains 1 and 2; flagging it fuses them, and the outline of
    // four edges stays.
    Ints edges = {0, 0, 0, 0, 1};
    g->compositeDom(edges, false, *g->getDomAdj(), false);
    g->useFullMeshGeometry(false);
    EXPECT_EQ(countsOf(*g), (Ints{4, 4, 1}));
}

}  // namespace geom2virtualops_test
