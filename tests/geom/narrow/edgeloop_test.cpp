/*
 * Tests the closed loop of edges around a face, together with the positions and intervals that
 * live on it. Most tests use the front face of a unit block with one side cut in two, which gives
 * five loop edges of known length, a total length of 4 and one smooth vertex among corners. A loop
 * parameter s measures the length from loop vertex 0, while an EdgePoint holds an edge number and
 * that edge's own parameter, which runs backwards in s where the loop takes the edge against its
 * direction. Splitting renumbers the loop, and intervals must then be updated from the returned
 * map.
 */
#include "tqgeom/edgeloop.h"

#include "thrown.h"
#include "tqgeom/edgepolygon.h"
#include "tqgeom/geom3virtual.h"
#include "tqtolvexgeom/parttables.h"
#include "tqtolvexgeom/tolvex3part.h"
#include "tqtolvexgeom/tolvexcurves.h"
#include "tqtolvexgeom/tolvexsurfaces.h"
#include "tqutil/coordhashmap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using tqtolvexgeom::PartTables;
using vngeom::DirAgainst;
using vngeom::DirAlong;
using vngeom::EdgeLoop;
using vngeom::EdgePoint;
using vnvec::DVec3;

std::shared_ptr<Geom3Virtual> edgeloopVirtualOver(PartTables tables)
{
    auto v = std::make_shared<Geom3Virtual>();
    v->initVirtual(Tolvex3Part::fromTables(std::move(tables)));
    return v;
}

// Both vertices must already be in the table, since their coordinates are read from it. The edge
// is given the parameter range 0 to its length, so edge parameters are lengths.
PartTables::Edge edgeloopLine(const PartTables& t, int a, int b)
{
    const DVec3 &pa = t.vertices[a].coord, &pb = t.vertices[b].coord;
    return tqtolvexgeom::edge3(a, b, std::make_shared<TolvexLine3>(pa, pb), 0, (pb - pa).norm());
}

// The unit block with its front face (2, y = 0) cut by vertex 8 = (1, 0, 0.5) into the right
// edges 12 (vertex 1 to 8) and 13 (8 to 5), which continue each other.
PartTables cutRightSideBlock()
{
    PartTables t = tqtolvexgeom::blockTables(DVec3(0, 0, 0), DVec3(1, 1, 1));
    // The block brings vertices 0 to 7 and edges 0 to 11, so the new entries become vertex 8 and
    // edges 12 and 13. The vertex has to come first because edgeloopLine reads it.
    t.vertices.push_back({{1, 0, 0.5}});
    t.edges.push_back(edgeloopLine(t, 1, 8));
    t.edges.push_back(edgeloopLine(t, 8, 5));
    // The two faces that meet at the cut side are rewritten together: this one runs 12 then 13
    // along, its neighbour 13 then 12 against. Edge 9 stays in the table, but neither list uses
    // it.
    t.faces[2].edges = {{0, 1}, {12, 1}, {13, 1}, {4, -1}, {8, -1}};
    t.faces[3].edges = {{1, 1}, {10, 1}, {5, -1}, {13, -1}, {12, -1}};
    return t;
}

// The unit block with edge 12 from vertex 0 into its bottom face (0) to vertex 8.
PartTables blockWithInsideEdge()
{
    PartTables t = tqtolvexgeom::blockTables(DVec3(0, 0, 0), DVec3(1, 1, 1));
    t.vertices.push_back({{0.5, 0.5, 0}});
    t.edges.push_back(edgeloopLine(t, 0, 8));
    t.faces[0].edges.push_back({12, 2});
    return t;
}

// Loop of face 2: vertices 0, 1, 8, 5, 4; lengths 1, 0.5, 0.5, 1, 1.
const EdgeLoop::LoopEdges frontLoop = {{0, DirAlong}, {12, DirAlong}, {13, DirAlong}, {4, DirAgainst}, {8, DirAgainst}};

// The loop is built from a raw pointer to geom. Members are initialised in the order declared and
// destroyed in reverse, so geom has to stay first to exist before the loop and outlive it.
struct FrontFace {
    std::shared_ptr<Geom3Virtual> geom = edgeloopVirtualOver(cutRightSideBlock());
    std::shared_ptr<EdgeLoop> loop = std::make_shared<EdgeLoop>(geom.get(), 2, 0, frontLoop);
};

void expectAssertion(const std::function<void()>& call, const std::string& what)
{
    const vnbase::Exception e = thrownBy(call);
    // Stops this helper before getMessage(0) is asked for an entry that does not exist. The checks
    // below also pin the origin, so an assertion raised in other code does not pass for the
    // expected one.
    ASSERT_FALSE(e.getMessages().empty()) << what;
    EXPECT_EQ(e.getMessage(0), "TOLVEX_assertion_failure") << what;
    EXPECT_EQ(e.getFile(0), "edgeloop") << what;
}

// Entry i of the cumulative lengths is the value of s at the end of loop edge i, and entry i of
// the loop vertices is the vertex where that edge starts. Edges 12 and 13 carry the same chain
// number 2 because they continue each other straight through vertex 8.
TEST(EdgeLoopBuild, LoopOfACutRectangleHoldsLengthsVerticesAndChains)
{
    FrontFace f;
    const EdgeLoop& loop = *f.loop;
    EXPECT_EQ(loop.getLoopIndex(), 0);
    EXPECT_EQ(loop.getFace(), 2);
    EXPECT_EQ(loop.getCumLength(), (std::vector<double>{1, 1.5, 2, 3, 4}));
    EXPECT_EQ(loop.getLoopVertices(), (std::vector<int>{0, 1, 8, 5, 4}));
    EXPECT_EQ(loop.getTangentChain(), (std::vector<int>{1, 2, 2, 3, 4}));
    EXPECT_EQ(loop.getChainBreakVertex(), 0);
    EXPECT_GT(loop.getGScale(), 0);
    EXPECT_DOUBLE_EQ(loop.getLoopTol(), std::min(0.05, 1e-6 * loop.getGScale()));
    EXPECT_EQ(loop.getEdgeToLoopIndex(), (std::map<int, int>{{0, 0}, {12, 1}, {13, 2}, {4, 3}, {8, 4}}));
    EXPECT_EQ(loop.getPolygons()[1], f.geom->getEdgePolygon(12, false));
    // Loop vertex 2 is vertex 8, the cut in the middle of a straight side; the other four are
    // corners of the rectangle.
    EXPECT_TRUE(loop.isTangentContinuousAt(2));
    for (int v : {0, 1, 3, 4})
        EXPECT_FALSE(loop.isTangentContinuousAt(v)) << v;
    EXPECT_EQ(loop.findLoopVertex(5), 3);
    // Edge 4 runs from vertex 4 to vertex 5, while the loop takes it from 5 to 4. The direction
    // names the way of travel and the answer is where that travel starts: against the edge at
    // vertex 5 (loop vertex 3), along it at vertex 4 (loop vertex 4).
    EXPECT_EQ(loop.getLoopVertexAtEdge(4, DirAgainst), 3);
    EXPECT_EQ(loop.getLoopVertexAtEdge(4, DirAlong), 4);
    EXPECT_EQ(loop.getEdgeDirection(4), DirAgainst);
    EXPECT_DOUBLE_EQ(loop.getEdgeLength(12), 0.5);
    EXPECT_EQ(loop.findLoopEdgeOfEdge(9), -1);
}

TEST(EdgeLoopBuild, EdgeInsideTheFaceOccursTwiceOutsideEveryChainAndTheMap)
{
    const auto geom = edgeloopVirtualOver(blockWithInsideEdge());
    // The loop walks into the face along edge 12 and back out, so vertex 0 appears twice in the
    // vertex list and the edge has two loop indices.
    const EdgeLoop::LoopEdges edges = {{0, DirAgainst}, {12, DirAlong}, {12, DirAgainst},
                                       {3, DirAgainst}, {2, DirAgainst}, {1, DirAgainst}};
    const auto loop = std::make_shared<EdgeLoop>(geom.get(), 0, 0, edges);
    EXPECT_EQ(loop->getTangentChain()[1], -1);
    EXPECT_EQ(loop->getTangentChain()[2], -1);
    EXPECT_EQ(loop->findLoopEdgeOfEdge(12), -1);
    EXPECT_EQ(loop->getEdgeToLoopIndex().size(), 4u);
    EXPECT_EQ(loop->getLoopVertices(), (std::vector<int>{1, 0, 8, 0, 3, 2}));
    // A point on edge 12 belongs to two values of s, one for each pass, so the conversion is
    // refused and no pass is picked. The evaluation needs the same lookup and fails the same way.
    expectAssertion([&] { loop->getLoopParameter(EdgePoint(12, 0.1)); }, "parameter on an inside edge");
    expectAssertion([&] { loop->evalPoint(EdgePoint(12, 0.1)); }, "point on an inside edge");
}

// Edge 4 starts at s = 2 and is run backwards, so its parameter 0.25 gives s = 2 + (1 - 0.25) =
// 2.75. On edge 8, which ends the loop, a point within the tolerance of s = 4 becomes exactly 0,
// while one twice as far keeps its value. Near an inner vertex nothing is snapped.
TEST(EdgeLoopParameters, PointsNearTheClosingPointWrapToZero)
{
    FrontFace f;
    const EdgeLoop& loop = *f.loop;
    const double tol = loop.getLoopTol();
    struct Case {
        EdgePoint p;
        double s;
    };
    for (const Case& c : std::vector<Case>{{{0, 0.25}, 0.25},
                                           {{12, 0.5 - 0.5 * tol}, 1.5 - 0.5 * tol},
                                           {{4, 0.25}, 2.75},
                                           {{8, 0.0}, 0.0},
                                           {{8, 0.5 * tol}, 0.0},
                                           {{8, 2 * tol}, 4 - 2 * tol},
                                           {{8, 0.5}, 3.5}})
        EXPECT_DOUBLE_EQ(loop.getLoopParameter(c.p), c.s) << c.p.edge << " " << c.p.param;
    EXPECT_EQ(loop.findLoopEdge(0), 0);
    // The full length 4 is the same place as 0 and gives loop edge 0. At an inner vertex the edge
    // that starts there wins, so s = 1 gives loop edge 1.
    EXPECT_EQ(loop.findLoopEdge(4), 0);
    EXPECT_EQ(loop.findLoopEdge(1), 1);
    EXPECT_EQ(loop.findLoopEdge(2.5), 3);
    // The way forward passes the closing point: 4 - 3.6 + 0.4 = 0.8. Equal parameters give 0, not
    // a full turn.
    EXPECT_NEAR(loop.getForwardDistance(3.6, 0.4), 0.8, 1e-12);
    EXPECT_DOUBLE_EQ(loop.getForwardDistance(1.0, 1.0), 0.0);
    EXPECT_DOUBLE_EQ(loop.getLoopDistance(EdgePoint(4, 0.5), EdgePoint(0, 0.5)), 2.0);
    // s = 2.25 is 0.25 into loop edge 3, which is edge 4 taken backwards, hence the edge parameter
    // 1 - 0.25 = 0.75.
    const EdgePoint p = loop.getEdgePointAt(2.25);
    EXPECT_EQ(p.edge, 4);
    EXPECT_DOUBLE_EQ(p.param, 0.75);
    // Here the first argument is a loop index, not an edge number: loop edge 4 is edge 8, covering
    // s = 3 to 4, and 3.5 is its middle.
    EXPECT_DOUBLE_EQ(loop.getEdgeParameter(4, 3.5), 0.5);
    const DVec3 x = loop.evalPoint(EdgePoint(4, 0.25));
    EXPECT_NEAR((x - DVec3(0.25, 0, 1)).norm(), 0, 1e-12);
    // Tangents point the way the loop travels. Edge 4 itself runs towards +x, but the loop takes
    // it backwards, so the result is -x.
    const DVec3 t = loop.evalTangent(EdgePoint(4, 0.25));
    EXPECT_NEAR((t - DVec3(-1, 0, 0)).norm(), 0, 1e-12);
    const auto [before, after] = loop.evalVertexTangents(0);
    EXPECT_NEAR((before - DVec3(0, 0, -1)).norm(), 0, 1e-12);
    EXPECT_NEAR((after - DVec3(1, 0, 0)).norm(), 0, 1e-12);
}

TEST(EdgeLoopParameters, EdgesBetweenWrapAndRotate)
{
    FrontFace f;
    // From loop vertex 3 to 1 the walk crosses the closing point and collects loop edges 3, 4 and
    // 0. Equal vertices give an empty list, not the whole loop.
    EXPECT_EQ(f.loop->getEdgesBetween(3, 1), (EdgeLoop::LoopEdges{{4, DirAgainst}, {8, DirAgainst}, {0, DirAlong}}));
    EXPECT_EQ(f.loop->getEdgesBetween(1, 3), (EdgeLoop::LoopEdges{{12, DirAlong}, {13, DirAlong}}));
    EXPECT_TRUE(f.loop->getEdgesBetween(2, 2).empty());
    EXPECT_EQ(vngeom::getRotatedEdges(frontLoop, 3),
              (EdgeLoop::LoopEdges{{4, DirAgainst}, {8, DirAgainst}, {0, DirAlong}, {12, DirAlong}, {13, DirAlong}}));
}

// A vertex claims points closer than the tolerance. With 0.4 on an edge of length 0.5 the two
// zones overlap: parameter 0.2 is 0.2 deep in the zone of vertex 1 and 0.1 deep in that of vertex
// 2, and the smaller depth decides for vertex 2. In the middle both are 0.15 deep and the end
// vertex is taken.
TEST(EdgeLoopGeometry, NearVertexPrefersTheShallowerZoneAndTiesToTheEnd)
{
    FrontFace f;
    const EdgeLoop& loop = *f.loop;
    struct Case {
        EdgePoint p;
        double tol;
        int vertex;
    };
    // Edge 12 runs from loop vertex 1 to 2 (0.5 long), edge 4 against the loop from 4 to 3.
    for (const Case& c : std::vector<Case>{{{12, 0.1}, 0.2, 1},
                                           {{12, 0.45}, 0.2, 2},
                                           {{12, 0.25}, 0.2, -1},
                                           {{12, 0.2}, 0.4, 2},
                                           {{12, 0.25}, 0.4, 2},
                                           {{12, 0.3}, 0.4, 1},
                                           {{4, 0.1}, 0.2, 4},
                                           {{4, 0.95}, 0.2, 3}})
        EXPECT_EQ(loop.findNearVertex(c.p, c.tol), c.vertex) << c.p.edge << " " << c.p.param << " " << c.tol;
}

// The distance is signed in loop direction and serves as input and output: it comes back as the
// length really moved. From the middle of edge 12 a move of 1 uses 0.25 there and 0.5 on edge 13,
// then stops at the corner with 0.75. Standing on a break, or asking for 0, moves nothing and
// returns false.
TEST(EdgeLoopMoving, MovesFollowTheChainAndStopAtItsBreaks)
{
    FrontFace f;
    const EdgeLoop& loop = *f.loop;
    struct Case {
        EdgePoint from;
        double dist;
        EdgePoint to;
        double moved;
        bool result;
    };
    for (const Case& c : std::vector<Case>{{{12, 0.25}, 0.5, {13, 0.25}, 0.5, true},
                                           {{13, 0.25}, -0.5, {12, 0.25}, -0.5, true},
                                           {{12, 0.25}, 1.0, {13, 0.5}, 0.75, true},
                                           {{12, 0.25}, -1.0, {12, 0.0}, -0.25, true},
                                           {{4, 0.5}, 0.25, {4, 0.25}, 0.25, true},
                                           {{4, 0.5}, 1.0, {4, 0.0}, 0.5, true},
                                           {{0, 1.0}, 0.5, {0, 1.0}, 0.0, false},
                                           {{0, 0.5}, 0.0, {0, 0.5}, 0.0, false}}) {
        EdgePoint p = c.from;
        double dist = c.dist;
        EXPECT_EQ(loop.moveAlongChain(dist, p), c.result) << c.from.edge << " " << c.from.param << " " << c.dist;
        EXPECT_EQ(p.edge, c.to.edge) << c.from.edge << " " << c.from.param << " " << c.dist;
        EXPECT_DOUBLE_EQ(p.param, c.to.param) << c.from.edge << " " << c.from.param << " " << c.dist;
        EXPECT_DOUBLE_EQ(dist, c.moved) << c.from.edge << " " << c.from.param << " " << c.dist;
    }
    // Asks whether the loop continues smoothly when leaving p in direction dir. The direction
    // matters at edge ends: parameter 0 of edge 4 is loop vertex 4, so going back (-1) leads into
    // the edge, while going on (1) turns a corner.
    struct Through {
        EdgePoint p;
        int dir;
        bool continuous;
    };
    for (const Through& c : std::vector<Through>{{{12, 0.25}, -1, true},
                                                 {{12, 0.5}, 1, true},
                                                 {{12, 0.5}, -1, true},
                                                 {{12, 0.0}, -1, false},
                                                 {{13, 0.5}, 1, false},
                                                 {{4, 0.0}, -1, true},
                                                 {{4, 0.0}, 1, false}})
        EXPECT_EQ(loop.isTangentContinuousThrough(c.p, c.dir), c.continuous) << c.p.edge << " " << c.p.param;
}

TEST(EdgeLoopSplit, UnsplitEdgesKeepTheLoopButStepItsStampAndEmptyItsMemo)
{
    FrontFace f;
    // getCopy also stores the copy inside the loop. The local pointer keeps it alive after
    // splitEdges has emptied that store, so it can serve as the state before the split.
    const auto copy = f.loop->getCopy();
    ASSERT_TRUE(f.loop->getCopyCache());
    // Indexed by edge number, so it needs a slot for each of the edges 0 to 13, although just the
    // five edges of the loop are filled in.
    std::vector<EdgeLoop::LoopEdges> pieces(14);
    for (const auto& [edge, dir] : frontLoop)
        pieces[static_cast<std::size_t>(edge)] = {{edge, DirAlong}};
    // The result maps old loop vertices to new ones. With each edge replaced by itself it is the
    // identity, yet the stamp still advances.
    EXPECT_EQ(f.loop->splitEdges(f.geom.get(), pieces), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(f.loop->getUpdateStamp(), 1);
    EXPECT_FALSE(f.loop->getCopyCache());
    const auto& before = dynamic_cast<const EdgeLoop&>(*copy);
    EXPECT_EQ(f.loop->getEdges(), before.getEdges());
    EXPECT_EQ(f.loop->getCumLength(), before.getCumLength());
    EXPECT_EQ(f.loop->getLoopVertices(), before.getLoopVertices());
    EXPECT_EQ(f.loop->getTangentChain(), before.getTangentChain());
    EXPECT_EQ(f.loop->getEdgeToLoopIndex(), before.getEdgeToLoopIndex());
    EXPECT_EQ(f.loop->getChainBreakVertex(), 0);
    EXPECT_EQ(f.loop->getLoopTol(), before.getLoopTol());
}

TEST(EdgeLoopSplit, SplitPiecesRenumberEdgesAndVertices)
{
    FrontFace f;
    // Edge 4 listed as two pieces (itself twice) stands in for a split into two.
    std::vector<EdgeLoop::LoopEdges> pieces(14);
    for (const auto& [edge, dir] : frontLoop)
        pieces[static_cast<std::size_t>(edge)] = {{edge, DirAlong}};
    pieces[4] = {{4, DirAlong}, {4, DirAlong}};
    const std::vector<int> map = f.loop->splitEdges(f.geom.get(), pieces);
    // Loop edge 3 became two, so loop vertices 0 to 3 keep their numbers and the old 4 moves to 5.
    EXPECT_EQ(map, (std::vector<int>{0, 1, 2, 3, 5}));
    EXPECT_EQ(f.loop->getNumEdges(), 6);
    // Both pieces of edge 4 stay in chain 3, and a lookup by edge number finds the first of them.
    // Listing the edge twice also counts its length twice, so the total grows from 4 to 5.
    EXPECT_EQ(f.loop->getTangentChain(), (std::vector<int>{1, 2, 2, 3, 3, 4}));
    EXPECT_EQ(f.loop->findLoopEdgeOfEdge(4), 3);
    EXPECT_EQ(f.loop->getCumLength().back(), 5.0);
}

TEST(EdgeLoopCopy, CopyIsMemberwiseWithItsOwnLinkAndTheStamp)
{
    FrontFace f;
    // Raises the stamp to 1 first, so that a copy which restarted at 0 would be noticed.
    f.loop->stepUpdateStamp();
    const auto copy = std::dynamic_pointer_cast<EdgeLoop>(f.loop->makeCopy());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->getUpdateStamp(), 1);
    EXPECT_FALSE(copy->getCopyCache());
    // The copy must be registered with its own shared owner: a weak link taken over from the
    // source would lead back to the source loop. Polygons and geometry are shared with the source,
    // not duplicated.
    EXPECT_EQ(copy->shared_from_this(), copy);
    EXPECT_EQ(copy->getPolygons()[0], f.loop->getPolygons()[0]);
    EXPECT_EQ(copy->getGeom(), f.geom.get());
    // Repeated calls return the one stored copy until clearCopy drops it, whereas makeCopy above
    // was used to build a separate object.
    EXPECT_EQ(f.loop->getCopy(), f.loop->getCopy());
    f.loop->clearCopy();
    EXPECT_FALSE(f.loop->getCopyCache());
}

TEST(EdgeLoopFailures, BrokenPreconditionsAreRefusedBeforeAnythingChanges)
{
    FrontFace f;
    const EdgeLoop& loop = *f.loop;
    // Calls are stored with a name and run later in one loop, so a failure tells which
    // precondition was not enforced. They capture by reference and must not outlive f. The limits
    // differ: findLoopEdge accepts s = 4 as the closing point, while getEdgeParameter and
    // getForwardDistance need s below 4.
    const std::vector<std::pair<std::string, std::function<void()>>> calls = {
        {"edge off the loop", [&] { loop.getLoopParameter(EdgePoint(9, 0.1)); }},
        {"direction off the loop", [&] { loop.getEdgeDirection(9); }},
        {"vertex at an edge off the loop", [&] { loop.getLoopVertexAtEdge(9, DirAlong); }},
        {"near vertex off the loop", [&] { loop.findNearVertex(EdgePoint(9, 0.1), 0.1); }},
        {"tangent off the loop", [&] { loop.evalTangent(EdgePoint(9, 0.1)); }},
        {"loop edge -1", [&] { loop.getLoopParameterAt(EdgePoint(0, 0.1), -1); }},
        {"vertex not on the loop", [&] { loop.findLoopVertex(2); }},
        {"parameter below 0", [&] { loop.findLoopEdge(-0.1); }},
        {"parameter beyond L", [&] { loop.findLoopEdge(4.1); }},
        {"edge parameter at L", [&] { loop.getEdgeParameter(0, 4.0); }},
        {"forward distance from L", [&] { loop.getForwardDistance(4.0, 1.0); }},
        {"forward distance to -0.1", [&] { loop.getForwardDistance(1.0, -0.1); }},
        {"near vertex below the edge", [&] { loop.findNearVertex(EdgePoint(0, -0.1), 0.1); }},
        {"near vertex beyond the end zone", [&] { loop.findNearVertex(EdgePoint(0, 1.2), 0.1); }},
        {"travel direction 0", [&] { loop.isTangentContinuousThrough(EdgePoint(0, 0.5), 0); }},
    };
    for (const auto& [what, call] : calls)
        expectAssertion(call, what);
    // A move by the whole length 4 or more is refused in both directions. Point and distance are
    // compared afterwards, since both are passed by reference and must not be half updated.
    for (double dist : {4.0, -4.0, 5.0}) {
        EdgePoint p(0, 0.5);
        double d = dist;
        expectAssertion([&] { loop.moveAlongChain(d, p); }, "move by " + std::to_string(dist));
        EXPECT_EQ(p.edge, 0);
        EXPECT_EQ(p.param, 0.5);
        EXPECT_EQ(d, dist);
    }
    // Five entries do not reach edge numbers 8, 12 and 13 of this loop. The unchanged stamp and
    // edge list show that the check comes before any change.
    std::vector<EdgeLoop::LoopEdges> tooFew(5);
    expectAssertion([&] { f.loop->splitEdges(f.geom.get(), tooFew); }, "pieces without every edge");
    EXPECT_EQ(f.loop->getUpdateStamp(), 0);
    EXPECT_EQ(f.loop->getEdges(), frontLoop);
}

// Positions and intervals on the front loop: loop vertices 0 .. 4 at s = 0, 1, 1.5, 2, 3 (L = 4),
// all corners except loop vertex 2.
std::shared_ptr<vngeom::EdgeLoopPosition> edgeloopAt(EdgeLoop& loop, double s)
{
    // The loop must be owned by a shared_ptr, because the position keeps a link to it. Values of s
    // at a loop vertex give vertex positions, others give edge positions.
    return vngeom::makePosition(loop, loop.getEdgePointAt(s));
}

// The interval from s0 to s1, reversed for orientation -1.
std::shared_ptr<vngeom::EdgeLoopInterval> edgeloopInterval(EdgeLoop& loop, double s0, double s1, int orientation)
{
    // An s0 greater than s1 is valid and makes an interval that runs over the closing point.
    auto interval = std::make_shared<vngeom::EdgeLoopInterval>(edgeloopAt(loop, s0), edgeloopAt(loop, s1));
    if (orientation == -1) interval->reverse();
    return interval;
}

TEST(EdgeLoopPositions, EdgeAndVertexPositionsSnapCompareAndChoose)
{
    FrontFace f;
    EdgeLoop& loop = *f.loop;
    const auto vertex1 = std::make_shared<vngeom::EdgeLoopPositionVtx>(f.loop, 1);
    const auto atVertex1 = std::make_shared<vngeom::EdgeLoopPositionEdg>(f.loop, EdgePoint(12, 0.0));
    // Both objects mean the point s = 1, but a vertex position and an edge position do not compare
    // equal, in either order. Two edge positions are compared with a tolerance, so a difference of
    // 1e-15 does not separate them.
    EXPECT_FALSE(vertex1->isEqual(*atVertex1));
    EXPECT_FALSE(atVertex1->isEqual(*vertex1));
    EXPECT_TRUE(vngeom::EdgeLoopPositionEdg(f.loop, EdgePoint(0, 0.5)).isEqual(
        vngeom::EdgeLoopPositionEdg(f.loop, EdgePoint(0, 0.5 + 1e-15))));
    // A vertex position lies on two edges at once, so it reports edge -1 and parameter -1 instead
    // of choosing one.
    EXPECT_EQ(vngeom::getEdgePoint(*vertex1).edge, -1);
    EXPECT_EQ(vngeom::getEdgePoint(*vertex1).param, -1.0);
    EXPECT_NEAR((vngeom::evalPosition(*vertex1) - DVec3(1, 0, 0)).norm(), 0, 1e-12);
    EXPECT_EQ(vngeom::EdgeLoopPositionVtx(f.loop, 3).getVertex(), 5);
    EXPECT_EQ(vngeom::EdgeLoopPositionVtx(f.loop, 3).getLoopParameter(), 2.0);

    // Half a tolerance from the start of edge 12 is close enough to become loop vertex 1; the
    // middle of an edge stays an edge position with vertex index -1.
    EXPECT_EQ(vngeom::makePosition(loop, EdgePoint(12, 0.5 * loop.getLoopTol()))->getLoopVertexIndex(), 1);
    EXPECT_EQ(vngeom::makePosition(loop, EdgePoint(0, 0.5))->getLoopVertexIndex(), -1);

    const auto inside = edgeloopAt(loop, 0.5), smooth = edgeloopAt(loop, 1.5), corner3 = edgeloopAt(loop, 2.0);
    // A vertex beats an edge position whatever the argument order, and a corner beats the smooth
    // vertex. The chosen object itself is returned, not an equal new one.
    EXPECT_EQ(vngeom::choosePosition(loop, atVertex1, vertex1), vertex1);
    EXPECT_EQ(vngeom::choosePosition(loop, vertex1, atVertex1), vertex1);
    EXPECT_EQ(vngeom::choosePosition(loop, vertex1, inside), vertex1);
    EXPECT_EQ(vngeom::choosePosition(loop, inside, vertex1), vertex1);
    EXPECT_EQ(vngeom::choosePosition(loop, smooth, corner3), corner3);
    // Two corners rank the same, so a new position is made halfway: s = 1 and s = 2 give 1.5,
    // which is again loop vertex 2.
    const auto mid = vngeom::choosePosition(loop, vertex1, corner3);
    EXPECT_NE(mid, vertex1);
    EXPECT_NE(mid, corner3);
    EXPECT_EQ(mid->getLoopVertexIndex(), 2);
    const auto midEdge = vngeom::choosePosition(loop, edgeloopAt(loop, 0.2), edgeloopAt(loop, 0.8));
    EXPECT_EQ(midEdge->getLoopVertexIndex(), -1);
    EXPECT_DOUBLE_EQ(midEdge->getLoopParameter(), 0.5);
}

TEST(EdgeLoopIntervals, LocateLengthEdgesPiecesChainsAndTangents)
{
    FrontFace f;
    EdgeLoop& loop = *f.loop;
    const double tol = loop.getLoopTol();
    const auto backwards = edgeloopInterval(loop, 1.0, 2.0, -1);
    EXPECT_EQ(backwards->getStart()->getLoopVertexIndex(), 3);
    EXPECT_DOUBLE_EQ(backwards->getLength(), 1.0);
    // The codes follow the interval's own direction: 3 is inside, 1 at its start, 2 at its end, 0
    // outside. This interval is reversed and starts at s = 2, so a value just below 2 gives 1 and
    // one just above 1 gives 2.
    for (const auto& [s, where] : std::vector<std::pair<double, int>>{
             {1.25, 3}, {1 + 0.5 * tol, 2}, {2 - 0.5 * tol, 1}, {3.0, 0}, {0.5, 0}})
        EXPECT_EQ(backwards->locate(s), where) << s;
    // A point on an edge that is not part of the loop is simply outside; unlike the loop's own
    // lookups this does not throw.
    EXPECT_EQ(backwards->locatePoint(EdgePoint(9, 0.5)), 0);
    EXPECT_EQ(backwards->getEdges(), (EdgeLoop::LoopEdges{{13, DirAgainst}, {12, DirAgainst}}));

    // Built from one position, the interval covers the whole loop. Reversing changes its direction
    // but keeps the start, and all four chains are counted.
    vngeom::EdgeLoopInterval whole(edgeloopAt(loop, 1.0));
    whole.reverse();
    EXPECT_EQ(whole.getStart()->getLoopVertexIndex(), 1);
    EXPECT_EQ(whole.getOrientation(), -1);
    EXPECT_EQ(whole.locate(3.0), 3);
    EXPECT_EQ(whole.countTangentChains(), 4);

    const auto back = std::make_shared<EdgeLoop>(f.geom.get(), 4, 0, EdgeLoop::LoopEdges{{2, DirAlong}, {11, DirAlong},
                                                                                          {6, DirAgainst}, {10, DirAgainst}});
    EXPECT_EQ(vngeom::makeVertexInterval(*back, 3, 1)->getEdges(), (EdgeLoop::LoopEdges{{10, DirAgainst}, {2, DirAlong}}));
    EXPECT_TRUE(vngeom::makeVertexInterval(*back, 2, 2)->getEdges().empty());

    const auto sameEdge = edgeloopInterval(loop, 0.2, 0.8, 1);
    EXPECT_EQ(sameEdge->getEdgePieces().size(), 1);
    EXPECT_EQ(sameEdge->getEdgePieces()[0], (std::pair<int, vngeom::Direction>(0, DirAlong)));
    // Edges that are only partly covered are listed too: 0.5 to 2.5 touches half of edge 0 and
    // half of edge 4. The reversed interval lists them in the opposite order with each direction
    // flipped, which turns edge 4 to along.
    const auto across = edgeloopInterval(loop, 0.5, 2.5, 1)->getEdgePieces();
    EXPECT_EQ(EdgeLoop::LoopEdges(across.begin(), across.end()),
              (EdgeLoop::LoopEdges{{0, DirAlong}, {12, DirAlong}, {13, DirAlong}, {4, DirAgainst}}));
    const auto acrossBack = edgeloopInterval(loop, 0.5, 2.5, -1)->getEdgePieces();
    EXPECT_EQ(EdgeLoop::LoopEdges(acrossBack.begin(), acrossBack.end()),
              (EdgeLoop::LoopEdges{{4, DirAlong}, {13, DirAgainst}, {12, DirAgainst}, {0, DirAgainst}}));

    // From s = 1 to 2 there are two edges but one chain. Starting at 0 adds the chain of edge 0,
    // and an interval of length zero has none.
    EXPECT_EQ(edgeloopInterval(loop, 1.0, 2.0, 1)->countTangentChains(), 1);
    EXPECT_EQ(edgeloopInterval(loop, 0.0, 2.0, 1)->countTangentChains(), 2);
    EXPECT_EQ(edgeloopInterval(loop, 1.0, 1.0, 1)->countTangentChains(), 0);

    const auto toEdge = edgeloopInterval(loop, 1.0, 1.75, 1);
    // The first tangent points into the interval, here up edge 12, and the second away from it,
    // here back along edge 0. At the other end, inside edge 13, the two are exactly opposite
    // because the edge is straight.
    const auto [into, outOf] = toEdge->getStartTangents();
    EXPECT_NEAR((into - DVec3(0, 0, 1)).norm(), 0, 1e-12);
    EXPECT_NEAR((outOf - DVec3(-1, 0, 0)).norm(), 0, 1e-12);
    const auto [backInto, beyond] = toEdge->getEndTangents();
    EXPECT_NEAR((backInto - DVec3(0, 0, -1)).norm(), 0, 1e-12);
    EXPECT_NEAR((beyond - DVec3(0, 0, 1)).norm(), 0, 1e-12);

    // Spans the edges lying between the two given ones, so it runs from the end of edge 0 to the
    // start of edge 4 in loop direction. With both points on edge 0 nothing lies between, and the
    // interval comes back without a start.
    const auto edgeInterval = vngeom::makeEdgeInterval(loop, EdgePoint(0, 0.5), EdgePoint(4, 1.0));
    EXPECT_EQ(edgeInterval->getStart()->getLoopVertexIndex(), 1);
    EXPECT_EQ(edgeInterval->getEnd()->getLoopVertexIndex(), 3);
    EXPECT_FALSE(vngeom::makeEdgeInterval(loop, EdgePoint(0, 0.1), EdgePoint(0, 0.9))->getStart());
}

// The results are 0 for no contact, 1 for the same range in either direction, 2 for a partial
// overlap or a touch, 3 when this interval lies within the other and 4 for the reverse. With
// result 2 the ends may be moved and joined, so that both intervals then hold the same position
// object.
TEST(EdgeLoopIntervals, ResolveOverlapClassifiesAndJoinsEnds)
{
    struct Case {
        std::string name;
        double a0, a1;
        int aOrientation;
        double b0, b1;
        int bOrientation;
        int result;
        bool joins;  // the ends that meet are common position objects
    };
    for (const Case& c : std::vector<Case>{{"identical", 0.5, 2.5, 1, 0.5, 2.5, 1, 1, true},
                                           {"reversed", 0.5, 2.5, 1, 0.5, 2.5, -1, 1, true},
                                           {"disjoint", 0.2, 0.8, 1, 2.2, 2.8, 1, 0, false},
                                           {"this within", 1.2, 1.4, 1, 0.5, 2.5, 1, 3, false},
                                           {"other within", 0.5, 2.5, 1, 1.2, 1.4, 1, 4, false},
                                           {"overlapping", 0.5, 1.7, 1, 1.2, 2.5, 1, 2, true},
                                           {"overlapping against", 0.5, 1.7, 1, 1.2, 2.5, -1, 2, true},
                                           {"touching", 0.5, 1.5, 1, 1.5, 2.5, 1, 2, true},
                                           {"overlapping at both ends", 2.0, 1.0, 1, 0.5, 2.5, 1, 2, true},
                                           {"start inside", 1.2, 2.5, 1, 0.5, 1.7, 1, 2, true},
                                           {"starting at the other's end", 1.7, 2.5, 1, 0.5, 1.7, 1, 2, true},
                                           {"other a single point at the start", 1.5, 2.5, 1, 1.5, 1.5, 1, 2, false}}) {
        // resolveOverlap may change both intervals, so each case gets its own loop and fresh
        // intervals.
        FrontFace f;
        auto a = edgeloopInterval(*f.loop, c.a0, c.a1, c.aOrientation);
        auto b = edgeloopInterval(*f.loop, c.b0, c.b1, c.bOrientation);
        EXPECT_EQ(a->resolveOverlap(*b), c.result) << c.name;
        bool shared = false;
        for (const auto& x : {a->getStart(), a->getEnd()})
            for (const auto& y : {b->getStart(), b->getEnd()}) {
                if (c.joins && x->isEqual(*y)) {
                    // Compares pointers, not places: ends that are equal after the call must be
                    // one object, so that a later change of one interval's end is not missed by
                    // the other.
                    EXPECT_EQ(x, y) << c.name;
                }
                shared = shared || x == y;
            }
        EXPECT_EQ(shared, c.joins) << c.name;
    }
    FrontFace f;
    const auto other = std::make_shared<EdgeLoop>(f.geom.get(), 4, 1, EdgeLoop::LoopEdges{{2, DirAlong}, {11, DirAlong},
                                                                                           {6, DirAgainst}, {10, DirAgainst}});
    vngeom::EdgeLoopInterval whole(edgeloopAt(*f.loop, 1.0));
    EXPECT_EQ(edgeloopInterval(*f.loop, 0.5, 1.5, 1)->resolveOverlap(*edgeloopInterval(*other, 0.5, 1.5, 1)), 0);
    // A whole loop contains any other interval on it, hence 4 one way and 3 the other. The line
    // before shows that equal values of s on different loops do not overlap.
    EXPECT_EQ(whole.resolveOverlap(*edgeloopInterval(*f.loop, 0.5, 1.5, 1)), 4);
    EXPECT_EQ(edgeloopInterval(*f.loop, 0.5, 1.5, 1)->resolveOverlap(whole), 3);
}

TEST(EdgeLoopIntervals, UpdatesAfterASplitAndCopiesKeepSharing)
{
    FrontFace f;
    // One object is used for both ends, to check that an update replaces it by one new object and
    // not by two equal ones.
    const auto same = std::make_shared<vngeom::EdgeLoopPositionVtx>(f.loop, 4);
    vngeom::EdgeLoopInterval single(same, same);
    vngeom::EdgeLoopInterval span(std::make_shared<vngeom::EdgeLoopPositionVtx>(f.loop, 1),
                                  std::make_shared<vngeom::EdgeLoopPositionVtx>(f.loop, 4));
    const auto inside = std::make_shared<vngeom::EdgeLoopPositionEdg>(f.loop, EdgePoint(4, 0.5));
    vngeom::EdgeLoopInterval toInside(std::make_shared<vngeom::EdgeLoopPositionVtx>(f.loop, 0), inside);
    std::vector<EdgeLoop::LoopEdges> pieces(14);
    for (const auto& [edge, dir] : frontLoop)
        pieces[static_cast<std::size_t>(edge)] = {{edge, DirAlong}};
    pieces[4] = {{4, DirAlong}, {4, DirAlong}};
    vngeom::EdgeLoopPosition::SplitPoints splitPoints(14);
    // Split points are held per edge number, as the pieces are. Just edge 4 gets one, at its
    // middle, which is where the position inside sits.
    splitPoints[4] = std::make_shared<CoordHashMap>(1, 1.0, 8, true, 1e-6, 0.1);
    double t = 0.5;
    splitPoints[4]->insert(&t, 0, true);
    // The loop has to be split first, as the intervals need its vertex map. Old loop vertex 4
    // becomes 5, while 1 is in front of the split and keeps its number.
    const std::vector<int> map = f.loop->splitEdges(f.geom.get(), pieces);
    single.updateAfterSplit(map, pieces, splitPoints);
    EXPECT_EQ(single.getStart(), single.getEnd());
    EXPECT_EQ(single.getStart()->getLoopVertexIndex(), 5);
    span.updateAfterSplit(map, pieces, splitPoints);
    EXPECT_EQ(span.getStart()->getLoopVertexIndex(), 1);
    EXPECT_EQ(span.getEnd()->getLoopVertexIndex(), 5);
    toInside.updateAfterSplit(map, pieces, splitPoints);
    // The edge position fell on the split point and is replaced by a vertex position carrying the
    // loop's new stamp. The old object is left as it was, since others may still hold it.
    EXPECT_NE(toInside.getEnd(), inside);
    EXPECT_EQ(toInside.getEnd()->getLoopVertexIndex(), 3);
    EXPECT_EQ(toInside.getEnd()->getUpdateStamp(), 1);
    EXPECT_EQ(inside->getPoint().param, 0.5);

    // Fills the loop's stored copy, to which the copied intervals attach. The two intervals share
    // the position q, and their copies must share one new position in the same way.
    f.loop->getCopy();
    const auto p = edgeloopAt(*f.loop, 0.5), q = edgeloopAt(*f.loop, 1.0), r = edgeloopAt(*f.loop, 2.5);
    vngeom::EdgeLoopInterval first(p, q), second(q, r);
    const auto firstCopy = std::static_pointer_cast<vngeom::EdgeLoopInterval>(first.getCopy());
    const auto secondCopy = std::static_pointer_cast<vngeom::EdgeLoopInterval>(second.getCopy());
    EXPECT_EQ(firstCopy->getEnd(), secondCopy->getStart());
    EXPECT_NE(firstCopy->getEnd(), q);
    EXPECT_EQ(firstCopy->getLoop(), f.loop->getCopyCache());
    EXPECT_EQ(firstCopy->getOrientation(), 1);
}

TEST(EdgeLoopIntervals, BrokenPreconditionsAreRefused)
{
    FrontFace f;
    EdgeLoop& loop = *f.loop;
    const auto other = std::make_shared<EdgeLoop>(f.geom.get(), 4, 1, EdgeLoop::LoopEdges{{2, DirAlong}, {11, DirAlong},
                                                                                           {6, DirAgainst}, {10, DirAgainst}});
    // Same geometry and edges as loop, but a separate object: a position on it is refused as the
    // start of an interval on the original, since it is the loop object that has to match.
    const auto copy = std::static_pointer_cast<EdgeLoop>(f.loop->makeCopy());
    const auto inside = edgeloopAt(loop, 0.5);
    // Has a slot for each edge but no split points in any of them, so a position on edge 0 cannot
    // be carried over.
    vngeom::EdgeLoopPosition::SplitPoints noSplits(14);
    const std::vector<std::pair<std::string, std::function<void()>>> calls = {
        {"interval across loops", [&] { vngeom::EdgeLoopInterval{inside, edgeloopAt(*other, 1.0)}; }},
        {"choice across loops", [&] { vngeom::choosePosition(loop, inside, edgeloopAt(*other, 1.0)); }},
        {"start on a copied loop", [&] { edgeloopInterval(loop, 0.5, 1.5, 1)->setStart(edgeloopAt(*copy, 1.0)); }},
        {"empty start", [&] { edgeloopInterval(loop, 0.5, 1.5, 1)->setStart(nullptr); }},
        {"end of a whole loop", [&] { vngeom::EdgeLoopInterval(inside).setEnd(inside); }},
        {"edges from an edge point", [&] { edgeloopInterval(loop, 0.5, 1.0, 1)->getEdges(); }},
        {"tangents of a point", [&] { edgeloopInterval(loop, 0.5, 0.5, 1)->getStartTangents(); }},
        {"tangents of a whole loop", [&] { vngeom::EdgeLoopInterval(inside).getEndTangents(); }},
        {"adjacency across orientations",
         [&] { edgeloopInterval(loop, 0.5, 1.0, 1)->compareAdjacent(*edgeloopInterval(loop, 1.0, 1.5, -1)); }},
        {"touch from an edge point", [&] { edgeloopInterval(loop, 0.5, 1.0, 1)->touch(); }},
        {"split without split points", [&] { inside->updateAfterSplit({}, {}, noSplits); }},
        {"edge interval off the loop", [&] { vngeom::makeEdgeInterval(loop, EdgePoint(9, 0.5), EdgePoint(0, 0.5)); }},
    };
    for (const auto& [what, call] : calls)
        expectAssertion(call, what);
    // Held by a unique_ptr, the loop has no shared owner to link to, and the standard library's
    // own exception comes out. That is why this case is checked apart from the assertions above.
    auto unowned = std::make_unique<EdgeLoop>(f.geom.get(), 2, 0, frontLoop);
    EXPECT_THROW(vngeom::makePosition(*unowned, EdgePoint(0, 0.5)), std::bad_weak_ptr);
    // The accepted counterpart of the refused call: both intervals have the same orientation and
    // the first ends at s = 1, where the second starts.
    EXPECT_EQ(edgeloopInterval(loop, 0.5, 1.0, 1)->compareAdjacent(*edgeloopInterval(loop, 1.0, 1.5, 1)), 1);
}

}  // namespace
