/*
 * Checks how a coarse GeomAssoc, in which an output entity may have several input candidates or
 * none, is reduced to at most one input entity each. getEntityMaps gives the choice as index lists
 * per dimension, with -1 for no choice, and getRefinedMapping gives it as a map with entries of 1.
 * The choice draws on the candidates, on the adjacency of both parts or their snapshots, and on
 * coordinates while both parts are there. Small parts and hand-made snapshots isolate one rule per
 * test. The last test orders the output edges that come from one input edge into chains.
 */
#include "tqgeom/geomassoc.h"

#include "assoctesting.h"
#include "tqgeom/assocadjinfo.h"
#include "tqgeom/domadj.h"
#include "tqtolvexgeom/parttables.h"
#include "tqtolvexgeom/tolvex2part.h"
#include "tqtolvexgeom/tolvex3part.h"
#include "tqtolvexgeom/tolvexcurves.h"

#include "thrown.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using tqtolvexgeom::PartTables;
using vngeom::DirAgainst;
using vngeom::DirAlong;
using vngeom::GeomAssoc;

// (output entity, input entity, value)
struct Entry {
    unsigned long out;
    unsigned long in;
    double value;
};

// Fills the diagonal matrix of dimension d only. For the top dimension nOut and nIn must include
// the exterior, so two domains need 3.
void setMap(GeomAssoc& m, int d, const std::vector<Entry>& entries, int nOut, int nIn)
{
    std::vector<unsigned long> rows, cols;
    std::vector<double> values;
    for (const Entry& e : entries) {
        rows.push_back(e.out);
        cols.push_back(e.in);
        values.push_back(e.value);
    }
    m.setAssocMapFromTriplet(d, d, rows, cols, values, nOut, nIn);
}

std::vector<Entry> identity(int n, double value = 1)
{
    std::vector<Entry> out;
    for (int k = 0; k < n; ++k)
        out.push_back({static_cast<unsigned long>(k), static_cast<unsigned long>(k), value});
    return out;
}

// A 2D part of straight edges (start, end, up, down).
std::shared_ptr<Tolvex2Part> polygonPart(const std::vector<vnvec::DVec2>& points,
                                         const std::vector<std::array<int, 4>>& edges, int numDomains)
{
    PartTables t;
    for (const auto& p : points)
        t.vertices.push_back({{p.x(), p.y(), 0.0}});
    for (const auto& [s, e, up, down] : edges) {
        const vnvec::DVec2 a = points[s], b = points[e];
        // The parameter of the line runs from 0 to the length of the segment.
        t.edges.push_back(tqtolvexgeom::edge2(s, e, std::make_shared<TolvexLine2>(a, b), 0.0,
                                              std::hypot(b.x() - a.x(), b.y() - a.y()), up, down));
    }
    t.numDomains = numDomains;
    return Tolvex2Part::fromTables(t);
}

// Two unit squares side by side, edge 6 between them: domain left on the left, the other on
// the right.
std::shared_ptr<Tolvex2Part> twoSquares(int left = 1)
{
    // The two domains are numbered 1 and 2, so 3 - left is the other one. In the table, down is
    // the domain on the left-hand side when going from start to end: edge 6 goes up from (1,0) to
    // (1,1) and has the left square down.
    const int right = 3 - left;
    return polygonPart({{0, 0}, {1, 0}, {2, 0}, {2, 1}, {1, 1}, {0, 1}},
                       {{0, 1, 0, left},
                        {1, 2, 0, right},
                        {2, 3, 0, right},
                        {3, 4, 0, right},
                        {4, 5, 0, left},
                        {5, 0, 0, left},
                        {1, 4, right, left}},
                       2);
}

// The unit square with isolated vertices inside domain 1.
std::shared_ptr<Tolvex2Part> squareWithPoints(const std::vector<vnvec::DVec2>& points)
{
    // The rectangle brings four corners, so the first added point is vertex 4.
    PartTables t = tqtolvexgeom::rectangleTables(0, 0, 1, 1);
    for (const auto& p : points)
        t.vertices.push_back({{p.x(), p.y(), 0.0}, 1});
    return Tolvex2Part::fromTables(t);
}

// A 2D snapshot of edges (start, end, up, down).
std::shared_ptr<AssocAdjInfo> snapshot2D(int nVtx, const std::vector<std::array<int, 4>>& edges, int nDom)
{
    Array<int, 2> ends(2, edges.size());
    for (std::size_t e = 0; e < edges.size(); ++e)
        ends(0, e) = edges[e][0], ends(1, e) = edges[e][1];
    // The snapshot is built from vertex numbers and edge ends alone, so the domain count and the
    // sides must be set by hand. It has no part behind it and no coordinates to compare.
    auto adj = std::make_shared<AssocAdjInfo>(nVtx, ends);
    adj->nEnt[2] = nDom;
    for (std::size_t e = 0; e < edges.size(); ++e)
        adj->upDownExt(0, e) = edges[e][2], adj->upDownExt(1, e) = edges[e][3];
    return adj;
}

std::vector<std::vector<int>> entityMaps(const GeomAssoc& coarse, const std::shared_ptr<AssocAdjInfo>& out,
                                         const std::shared_ptr<AssocAdjInfo>& in)
{
    std::vector<std::vector<int>> maps;
    // Only the two snapshots are passed; the pointer before each of them stays null. The dimension
    // is one less than the length of nEnt.
    coarse.getEntityMaps(static_cast<int>(out->nEnt.size()) - 1, out->nEnt, out->nFiniteVoids, nullptr, out, nullptr,
                         in, maps);
    return maps;
}

TEST(RefinedMapping, AnUnambiguousMapComesBackWithPlusOnes)
{
    const auto out = twoSquares(), in = twoSquares();
    GeomAssoc coarse(2);
    // The -1 entries show that the direction is not carried into the refined map, which has 1
    // throughout.
    setMap(coarse, 0, {{0, 0, 1}, {1, 1, -1}, {2, 2, 1}, {3, 3, 1}, {4, 4, -1}, {5, 5, 1}}, 6, 6);
    setMap(coarse, 1, {{0, 0, -1}, {1, 1, 1}, {2, 2, 1}, {3, 3, -1}, {4, 4, 1}, {5, 5, 1}, {6, 6, -1}}, 7, 7);
    // Output domain 2 comes from the outside only.
    setMap(coarse, 2, {{0, 0, 1}, {1, 1, 1}, {2, 0, 1}}, 3, 3);
    const auto refined = coarse.getRefinedMapping(out, in, nullptr);
    ASSERT_EQ(refined->maps.size(), 3u);
    EXPECT_EQ(show(refined->maps[0][0]), "6x6 (0,0)=1 (1,1)=1 (2,2)=1 (3,3)=1 (4,4)=1 (5,5)=1");
    EXPECT_EQ(show(refined->maps[1][1]), "7x7 (0,0)=1 (1,1)=1 (2,2)=1 (3,3)=1 (4,4)=1 (5,5)=1 (6,6)=1");
    EXPECT_EQ(show(refined->maps[2][2]), "3x3 (0,0)=1 (1,1)=1");
    EXPECT_EQ(show(refined->maps[1][0]), "0x0");
    EXPECT_EQ(refined->extraDomainMap.getNnz(), 0u);
}

TEST(RefinedMapping, WithoutSnapshotsOnlyTheFirstStepsRun)
{
    GeomAssoc coarse(3);
    std::vector<Entry> vertices = identity(8), edges = identity(12), faces = identity(6);
    // Output vertex 0 gets the candidates 2 and 5 and takes the first, although output vertex 2
    // has input vertex 2 as well. Face 0 takes 3 before 4 in the same way, whatever the sign.
    // Without snapshots nothing settles such a double use.
    vertices[0] = {0, 2, 1};
    vertices.push_back({0, 5, 1});
    edges.push_back({0, 1, 1});
    faces[0] = {0, 3, -1};
    faces.push_back({0, 4, 1});
    setMap(coarse, 0, vertices, 8, 8);
    setMap(coarse, 1, edges, 12, 12);
    setMap(coarse, 2, faces, 6, 6);
    // Row 1 has column 0 as its first candidate. That is the exterior, so the domain stays at -1
    // although column 1 is a candidate too.
    setMap(coarse, 3, {{0, 0, 1}, {1, 0, 1}, {1, 1, 1}}, 2, 2);
    std::vector<std::vector<int>> maps;
    coarse.getEntityMaps(3, {8, 12, 6, 1}, 0, nullptr, nullptr, nullptr, nullptr, maps);
    ASSERT_EQ(maps.size(), 4u);
    EXPECT_EQ(maps[0], (std::vector<int>{2, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(maps[1][0], -1) << "a 3D edge with several candidates";
    EXPECT_EQ(maps[1][1], 1);
    EXPECT_EQ(maps[2], (std::vector<int>{3, 1, 2, 3, 4, 5}));
    EXPECT_EQ(maps[3], (std::vector<int>{0, -1})) << "the first candidate of domain 1 is the outside";
}

TEST(RefinedMapping, VerticesByTheVotesOfTheirEdges)
{
    // Output edges 0 -> 1 and 2 -> 1, input edges 0 -> 1 and 2 -> 3; output vertex 1 has no
    // candidate.
    const auto out = snapshot2D(3, {{0, 1, 0, 0}, {2, 1, 0, 0}}, 0);
    const auto in = snapshot2D(4, {{0, 1, 0, 0}, {2, 3, 0, 0}}, 0);
    const struct {
        const char* what;
        std::vector<Entry> edges;
        std::vector<int> vertices;
    } cases[] = {
        {"equal largest votes", {{0, 0, 1}, {1, 1, 1}}, {0, -1, 2}},
        {"one edge votes", {{0, 0, 1}}, {0, 1, 2}},
        {"the voted input vertex is taken", {{0, 0, -1}}, {0, -1, 2}},
    };
    // In the first case output edge 0 votes for input vertex 1 and output edge 1 for input vertex
    // 3, one vote each, so vertex 1 stays open. In the last case edge 0 is reversed, so its end
    // falls on the start of input edge 0; that is input vertex 0, which output vertex 0 already
    // has.
    for (const auto& c : cases) {
        GeomAssoc coarse(2);
        setMap(coarse, 0, {{0, 0, 1}, {2, 2, 1}}, 3, 4);
        setMap(coarse, 1, c.edges, 2, 2);
        setMap(coarse, 2, {{0, 0, 1}}, 1, 1);
        EXPECT_EQ(entityMaps(coarse, out, in)[0], c.vertices) << c.what;
    }
}

TEST(RefinedMapping, BoundaryEntitiesBySidesAndEndVertices)
{
    // Output edge 0 -> 1 with the outside up and domain 1 down; input edges 2 -> 3 and 0 -> 1.
    const auto out = snapshot2D(2, {{0, 1, 0, 1}}, 1);
    // A candidate must have the same sides as the output edge, the outside up and domain 1 down.
    // Ends that agree with the vertex map then add to its score.
    const struct {
        const char* what;
        std::array<int, 4> sides;  // up and down of input edges 0 and 1
        double secondValue;
        int edge;
    } cases[] = {
        {"matching ends: 100 + 5 + 5 against 100", {0, 1, 0, 1}, 1, 1},
        {"a reversed candidate compares its ends swapped", {0, 1, 0, 1}, -1, 0},
        {"no candidate with the side pattern", {1, 1, 0, 0}, 1, -1},
    };
    // With the value 1, input edge 1 has both ends right and wins by 110 to 100. With -1 its ends
    // are compared the other way round and neither agrees, so both candidates have 100 and the
    // first one, edge 0, is kept.
    for (const auto& c : cases) {
        const auto in = snapshot2D(4, {{2, 3, c.sides[0], c.sides[1]}, {0, 1, c.sides[2], c.sides[3]}}, 1);
        GeomAssoc coarse(2);
        setMap(coarse, 0, {{0, 0, 1}, {1, 1, 1}}, 2, 4);
        setMap(coarse, 1, {{0, 0, 1}, {0, 1, c.secondValue}}, 1, 2);
        setMap(coarse, 2, {{0, 0, 1}, {1, 1, 1}}, 2, 2);
        const auto maps = entityMaps(coarse, out, in);
        EXPECT_EQ(maps[1], std::vector<int>{c.edge}) << c.what;
        EXPECT_EQ(maps[2], (std::vector<int>{0, 1})) << c.what;
    }
}

TEST(RefinedMapping, EdgesAlongChainsThroughVerticesOfTwoEdges)
{
    // Output path 0 - 1 - 2 whose second edge and last vertex have no candidate.
    const auto out = snapshot2D(3, {{0, 1, 0, 0}, {1, 2, 0, 0}}, 0);
    // Output vertex 1 joins exactly two edges, so the known edge 0 can be followed through it to
    // edge 1. In the first case input vertex 1 also joins two edges and the walk goes on to input
    // edge 1. In the second the input path ends there, and output edge 1 gets input edge 0 like
    // its neighbour.
    const struct {
        const char* what;
        std::shared_ptr<AssocAdjInfo> in;
        std::vector<int> edges;
    } cases[] = {
        {"the input path continues", snapshot2D(3, {{0, 1, 0, 0}, {1, 2, 0, 0}}, 0), {0, 1}},
        {"the neighbour's input edge is shared", snapshot2D(3, {{0, 1, 0, 0}}, 0), {0, 0}},
    };
    for (const auto& c : cases) {
        GeomAssoc coarse(2);
        setMap(coarse, 0, {{0, 0, 1}, {1, 1, 1}}, 3, 3);
        // The column count follows the input of the case, 2 edges or 1; a fixed count would not
        // agree with both snapshots.
        setMap(coarse, 1, {{0, 0, 1}}, 2, c.in->nEnt[1]);
        setMap(coarse, 2, {{0, 0, 1}}, 1, 1);
        EXPECT_EQ(entityMaps(coarse, out, c.in)[1], c.edges) << c.what;
    }
}

TEST(RefinedMapping, EdgeFillsTakeTheReversedEdgeAndKeepBothTaken)
{
    // Two output edges 0 -> 1 without candidates; input edges 0 -> 1 and 1 -> 0. The first
    // output edge takes the input edge 1 -> 0; the second gets the other one along the chain.
    const auto out = snapshot2D(2, {{0, 1, 0, 0}, {0, 1, 0, 0}}, 0);
    const auto in = snapshot2D(2, {{0, 1, 0, 0}, {1, 0, 0, 0}}, 0);
    GeomAssoc coarse(2);
    setMap(coarse, 0, identity(2), 2, 2);
    // No entries, but still a 2x2 matrix: the counts agree and both output edges start without a
    // candidate.
    setMap(coarse, 1, {}, 2, 2);
    setMap(coarse, 2, {{0, 0, 1}}, 1, 1);
    EXPECT_EQ(entityMaps(coarse, out, in)[1], (std::vector<int>{1, 0}));
}

TEST(RefinedMapping, The3DEdgeFillMayGiveAChosenInputEdgeAgain)
{
    // Output vertices 1 and 2 map onto input vertices 0 and 1, so output edge 1 (1 -> 2) has the
    // ends of input edge 0, which output edge 0 already has.
    const auto block = tqtolvexgeom::blockTables({0, 0, 0}, {1, 1, 1});
    // The part is a temporary that the test does not keep; it works from the snapshot alone.
    const auto out = std::make_shared<AssocAdjInfo>(*Tolvex3Part::fromTables(block));
    const auto in = std::make_shared<AssocAdjInfo>(*Tolvex3Part::fromTables(block));
    GeomAssoc coarse(3);
    std::vector<Entry> vertices = identity(8), edges = identity(12);
    vertices[1] = {1, 0, 1};
    vertices[2] = {2, 1, 1};
    // Removing the second entry leaves output edge 1 without a candidate, so that it has to be
    // filled from its end vertices.
    edges.erase(edges.begin() + 1);
    setMap(coarse, 0, vertices, 8, 8);
    setMap(coarse, 1, edges, 12, 12);
    setMap(coarse, 2, identity(6), 6, 6);
    setMap(coarse, 3, identity(2), 2, 2);
    const auto maps = entityMaps(coarse, out, in);
    EXPECT_EQ(maps[1][0], 0);
    EXPECT_EQ(maps[1][1], 0);
}

TEST(RefinedMapping, DomainsByTheVotesOfTheirBoundary)
{
    // The input numbers the domains the other way round; output domain 1 has no candidate.
    const auto out = twoSquares(), in = twoSquares(2);
    const auto coarse = GeomAssoc::createIdentity({6, 7, 2}, false);
    // This replaces the identity for the domains: output domain 2 comes from input domain 1, and
    // row 1 is empty. Edges 0, 4, 5 and 6 bound output domain 1, and the same input edges have
    // domain 2 on that side, so their votes give (1,2).
    setMap(*coarse, 2, {{0, 0, 1}, {2, 1, 1}}, 3, 3);
    const auto refined = coarse->getRefinedMapping(out, in, nullptr);
    EXPECT_EQ(show(refined->maps[2][2]), "3x3 (0,0)=1 (1,2)=1 (2,1)=1");
}

TEST(RefinedMapping, CoordinatesVoteOnlyWhileBothObjectsLive)
{
    const auto out = squareWithPoints({{0.5, 0.5}});
    const auto in = squareWithPoints({{0.25, 0.25}, {0.5, 0.5}});
    const auto coarse = std::make_shared<GeomAssoc>(2);
    // Output vertex 4 at (0.5, 0.5) has the input vertices 4 and 5 as candidates, and only 5 lies
    // at the same place. It is on no edge, so edges cannot decide for it.
    setMap(*coarse, 0, {{0, 0, 1}, {1, 1, 1}, {2, 2, 1}, {3, 3, 1}, {4, 4, 1}, {4, 5, 1}}, 5, 6);
    setMap(*coarse, 1, identity(4), 4, 4);
    setMap(*coarse, 2, identity(2), 2, 2);

    const auto alive = coarse->getRefinedMapping(out, in, nullptr);
    EXPECT_EQ(show(alive->maps[0][0]), "5x6 (0,0)=1 (1,1)=1 (2,2)=1 (3,3)=1 (4,5)=1");
    // Here the input is given as a snapshot without its part, so the coordinates are not compared.
    // Vertex 4 then gets no entry at all rather than the first candidate; the other dimensions
    // come out the same.
    const auto released = coarse->getRefinedMapping(out, nullptr, std::make_shared<AssocAdjInfo>(*in));
    EXPECT_EQ(show(released->maps[0][0]), "5x6 (0,0)=1 (1,1)=1 (2,2)=1 (3,3)=1");
    EXPECT_EQ(show(released->maps[1][1]), show(alive->maps[1][1]));
    EXPECT_EQ(show(released->maps[2][2]), show(alive->maps[2][2]));
}

TEST(RefinedMapping, FacesBySharedEdgesAndEdgesByEndVertices)
{
    // The output block is the input block upside down: vertex k is input vertex k + 4 mod 8.
    const auto block = tqtolvexgeom::blockTables({0, 0, 0}, {1, 1, 1});
    const auto out = Tolvex3Part::fromTables(block), in = Tolvex3Part::fromTables(block);
    GeomAssoc coarse(3);
    std::vector<Entry> vertices, edges;
    for (unsigned long k = 0; k < 8; ++k)
        vertices.push_back({k, (k + 4) % 8, 1});
    for (unsigned long k = 0; k < 4; ++k) {
        // Bottom edge k and top edge k + 4 change places. The upright edges k + 8 stay but run the
        // other way, since their two end vertices are exchanged.
        edges.push_back({k, k + 4, 1});
        edges.push_back({k + 4, k, 1});
        edges.push_back({k + 8, k + 8, -1});
    }
    // A second, wrong candidate for output edge 0. Its ends 0 and 1 map to input vertices 4 and 5,
    // which are the ends of input edge 4, so 4 is chosen over 5.
    edges.push_back({0, 5, 1});
    setMap(coarse, 0, vertices, 8, 8);
    setMap(coarse, 1, edges, 12, 12);
    std::vector<Entry> faces = identity(6);
    // Faces 0 and 1 get each other as a further candidate. The edges they share with the
    // candidates decide for the exchanged pair, so face 0 takes 1 although 0 is a candidate too.
    faces.push_back({0, 1, 1});
    faces.push_back({1, 0, 1});
    setMap(coarse, 2, faces, 6, 6);
    setMap(coarse, 3, identity(2), 2, 2);
    const auto refined = coarse.getRefinedMapping(out, in, nullptr);
    EXPECT_EQ(show(refined->maps[1][1]), "12x12 (0,4)=1 (1,5)=1 (2,6)=1 (3,7)=1 (4,0)=1 (5,1)=1 (6,2)=1 (7,3)=1 "
                                         "(8,8)=1 (9,9)=1 (10,10)=1 (11,11)=1");
    EXPECT_EQ(show(refined->maps[2][2]), "6x6 (0,1)=1 (1,0)=1 (2,2)=1 (3,3)=1 (4,4)=1 (5,5)=1");
}

TEST(RefinedMapping, Failures)
{
    const auto square = Tolvex2Part::fromTables(tqtolvexgeom::rectangleTables(0, 0, 1, 1));
    const auto fitting = GeomAssoc::createIdentity({4, 4, 1}, false);
    // With neither an input part nor an input snapshot the call fails on an assertion. Counts that
    // do not fit the part, 6, 7 and 2 against 4, 4 and 1, give a geometry error instead.
    EXPECT_EQ(key(thrownBy([&] { fitting->getRefinedMapping(square, nullptr, nullptr); })),
              "TOLVEX_assertion_failure");
    const auto other = GeomAssoc::createIdentity({6, 7, 2}, false);
    EXPECT_EQ(key(thrownBy([&] { other->getRefinedMapping(square, square, nullptr); })), "Internal_geometry_error");

    std::vector<std::vector<int>> maps;
    // Dimension 2 is asked for with counts for dimensions 0 and 1 only. The failure comes at the
    // missing count, after maps has been sized and its first list filled, so a caller can see
    // partial results.
    EXPECT_EQ(key(thrownBy([&] { fitting->getEntityMaps(2, {4, 4}, 0, nullptr, nullptr, nullptr, nullptr, maps); })),
              "Internal_geometry_error");
    ASSERT_EQ(maps.size(), 3u);
    EXPECT_EQ(maps[0], (std::vector<int>{0, 1, 2, 3})) << "the dimensions done before the failure";
}

TEST(EdgeChains, OutputEdgesOfEveryInputEdgeInOrder)
{
    const auto in = Tolvex2Part::fromTables(tqtolvexgeom::rectangleTables(0, 0, 1, 1));
    // The square with its bottom edge split in three.
    const auto out = polygonPart({{0, 0}, {1.0 / 3, 0}, {2.0 / 3, 0}, {1, 0}, {1, 1}, {0, 1}},
                                 {{0, 1, 0, 1}, {1, 2, 0, 1}, {2, 3, 0, 1}, {3, 4, 0, 1}, {4, 5, 0, 1}, {5, 0, 0, 1}}, 1);
    using Chain = vngeom::DomAdj::EdgeChain;
    // A chain follows the direction of the input edge. With -1 the three pieces run against it, so
    // the last piece, output edge 2, comes first and each is marked DirAgainst.
    const struct {
        double value;
        Chain chain;
    } cases[] = {
        {1, {{0, DirAlong}, {1, DirAlong}, {2, DirAlong}}},
        {-1, {{2, DirAgainst}, {1, DirAgainst}, {0, DirAgainst}}},
    };
    for (const auto& c : cases) {
        GeomAssoc coarse(2);
        // Output edge 5 has no entry, so input edge 3 gets an empty chain but still has its place
        // in the result.
        setMap(coarse, 1, {{0, 0, c.value}, {1, 0, c.value}, {2, 0, c.value}, {3, 1, 1}, {4, 2, -1}}, 6, 4);
        const auto chains = coarse.getEdgInToOutPartMerg(*in->getDomAdj(), *out->getDomAdj());
        ASSERT_EQ(chains.size(), 4u);
        EXPECT_EQ(chains[0], c.chain);
        EXPECT_EQ(chains[1], (Chain{{3, DirAlong}}));
        EXPECT_EQ(chains[2], (Chain{{4, DirAgainst}}));
        EXPECT_TRUE(chains[3].empty());
    }

    // All six output edges come from input edge 0 and close into a ring, which has no first edge
    // to start a chain from.
    GeomAssoc loop(2);
    setMap(loop, 1, {{0, 0, 1}, {1, 0, 1}, {2, 0, 1}, {3, 0, 1}, {4, 0, 1}, {5, 0, 1}}, 6, 4);
    EXPECT_EQ(key(thrownBy([&] { loop.getEdgInToOutPartMerg(*in->getDomAdj(), *out->getDomAdj()); })),
              "TOLVEX_assertion_failure");
}

}  // namespace
