/*
 * Checks the maps VirtualTopo derives from merged and collapsed entities. Most tests share a
 * hexagonal part whose edge k runs from vertex k to the next, so expected vertices can be worked
 * out from edge numbers. setEntityLists replaces the lists of one dimension from their text form,
 * or the set of collapsed edges is filled by hand, before a query is made. The map and set queries
 * add to what the caller passes in and keep existing keys, whereas the partner queries replace
 * their output.
 */
#include "virtualentgeomtesting.h"
#include "virtualtopotesting.h"

#include "thrown.h"
#include "tqtolvexgeom/parttables.h"
#include "tqtolvexgeom/tolvex2part.h"
#include "tqtolvexgeom/tolvexcurves.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <numbers>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

using namespace virtualenttesting;
using vngeom::Direction;
using vngeom::VirtualTopo;
using EdgeMap = std::map<int, std::pair<int, Direction>>;
using IntMap = std::map<int, int>;
using Partners = std::vector<std::pair<int, Direction>>;

// A hexagon: vertex k at angle k * 60 degrees, edge k from vertex k to k + 1 (mod 6).
std::shared_ptr<Tolvex2Part> ring()
{
    tqtolvexgeom::PartTables t;
    std::vector<vnvec::DVec2> points;
    for (int k = 0; k < 6; ++k) {
        const double a = k * std::numbers::pi / 3;
        points.emplace_back(std::cos(a), std::sin(a));
        t.vertices.push_back({{points.back().x(), points.back().y(), 0.0}});
    }
    for (int k = 0; k < 6; ++k) {
        const vnvec::DVec2& a = points[k];
        // The modulo closes the ring: edge 5 ends at vertex 0.
        const vnvec::DVec2& b = points[(k + 1) % 6];
        t.edges.push_back(tqtolvexgeom::edge2(k, (k + 1) % 6, std::make_shared<TolvexLine2>(a, b), 0.0,
                                              std::hypot(b.x() - a.x(), b.y() - a.y()), 0, 1));
    }
    t.numDomains = 1;
    return Tolvex2Part::fromTables(std::move(t));
}

const Texts plainEdges = {"Real 0 ", "Real 1 ", "Real 2 ", "Real 3 ", "Real 4 ", "Real 5 "};
// Entity text does not name a dimension, so the same six strings serve for vertices and edges.
// This copy has to stay below plainEdges, as the two are initialized in order of definition.
const Texts plainVertices = plainEdges;

// The first child of a merged entity is the kept one, whatever its number: with 4 listed first,
// vertices 0 and 2 map to 4. For edges the end vertices follow from the direction. Edge 0 runs 0
// to 1 and edge 3 runs 3 to 4, so merging them against each other sends 3 to 1 and 4 to 0, and
// merging them along sends 3 to 0 and 4 to 1.
TEST(VirtualTopoMaps, MergedEdgesAndVerticesMapToTheirKeptOnes)
{
    struct Case {
        std::string name;
        Texts vertices;
        Texts edges;
        // Contents of the two maps before the call. Keys found there win: vertex 3 stays at 5 and
        // edge 3 stays at edge 2. Vertex 4 had no key and gets 2, the start of that edge 2, not
        // vertex 0 of edge 0.
        IntMap vertexMapBefore;
        EdgeMap edgeMapBefore;
        IntMap vertexMap;
        EdgeMap edgeMap;
    };
    const std::vector<Case> cases = {
        {"opposite children", plainVertices,
         {"MerE 2 Real 0 1 Real 3 -1 ", "Real 1 ", "Real 2 ", "Real 4 ", "Real 5 "}, {}, {}, {{3, 1}, {4, 0}},
         {{3, {0, against}}}},
        {"children along", plainVertices, {"MerE 2 Real 0 1 Real 3 1 ", "Real 1 ", "Real 2 ", "Real 4 ", "Real 5 "},
         {}, {}, {{3, 0}, {4, 1}}, {{3, {0, along}}}},
        {"merged vertex", {"MerV 3 Real 0 1 Real 2 1 Real 4 1 ", "Real 1 ", "Real 3 ", "Real 5 "}, plainEdges, {}, {},
         {{2, 0}, {4, 0}}, {}},
        {"kept vertex largest", {"MerV 3 Real 4 1 Real 0 1 Real 2 1 ", "Real 1 ", "Real 3 ", "Real 5 "}, plainEdges,
         {}, {}, {{0, 4}, {2, 4}}, {}},
        {"existing keys", plainVertices, {"MerE 2 Real 0 1 Real 3 -1 ", "Real 1 ", "Real 2 ", "Real 4 ", "Real 5 "},
         {{3, 5}}, {{3, {2, along}}}, {{3, 5}, {4, 2}}, {{3, {2, along}}}},
        {"nothing merged", plainVertices, plainEdges, {}, {}, {}, {}},
    };
    const auto part = ring();
    for (const Case& c : cases) {
        VirtualTopo topo = topoOf(*part);
        setEntityLists(topo, 0, c.vertices, static_cast<int>(c.vertices.size()));
        setEntityLists(topo, 1, c.edges, static_cast<int>(c.edges.size()));
        IntMap vertexMap = c.vertexMapBefore;
        EdgeMap edgeMap = c.edgeMapBefore;
        topo.getMergedEntityMaps(*part->getDomAdj(), vertexMap, edgeMap);
        EXPECT_EQ(vertexMap, c.vertexMap) << c.name;
        EXPECT_EQ(edgeMap, c.edgeMap) << c.name;
    }
}

// Adjoining collapsed edges form a chain, and each edge of the chain maps to one vertex. Edges 1
// and 2 cover vertices 1, 2 and 3. If one of these is the target of a merge, it is taken, as 3 is
// for 0 to 3; otherwise a chain vertex that was merged away supplies its target, as 4 for 3 to 4.
// When both occur the target on the chain wins. A chain that touches neither adds nothing.
TEST(VirtualTopoMaps, CollapsedEdgesMapToTheVertexOfTheirChain)
{
    struct Case {
        std::string name;
        std::set<int> collapsed;
        IntMap vertexMap;
        // Output before the call, keyed by edge and not by vertex; an edge already present keeps
        // its value.
        IntMap before;
        IntMap out;
    };
    const std::vector<Case> cases = {
        {"representative at the far end", {1, 2}, {{0, 3}}, {}, {{1, 3}, {2, 3}}},
        {"next to a merged-away vertex", {1, 2}, {{3, 4}}, {}, {{1, 4}, {2, 4}}},
        {"representative before merged-away vertex", {1, 2}, {{1, 5}, {0, 3}}, {}, {{1, 3}, {2, 3}}},
        {"touching neither", {1, 2}, {{5, 0}}, {}, {}},
        {"two chains", {0, 3, 4}, {{0, 5}}, {}, {{0, 5}, {3, 5}, {4, 5}}},
        {"existing key", {1, 2}, {{0, 3}}, {{1, 9}}, {{1, 9}, {2, 3}}},
        {"nothing collapsed", {}, {{0, 3}}, {}, {}},
    };
    const auto part = ring();
    for (const Case& c : cases) {
        VirtualTopo topo = topoOf(*part);
        topo.collapsed[0] = c.collapsed;
        IntMap out = c.before;
        topo.getCollapsedEdgeVertices(*part->getDomAdj(), c.vertexMap, out);
        EXPECT_EQ(out, c.out) << c.name;
    }

    // A closed edge has one vertex.
    tqtolvexgeom::PartTables t;
    t.vertices.push_back({{1.0, 0.0, 0.0}});
    // The full circle starts and ends at vertex 0, so the two distinct end vertices that a chain
    // edge needs do not exist and the call must assert.
    t.edges.push_back(tqtolvexgeom::edge2(0, 0, std::make_shared<TolvexArc2>(vnvec::DVec2(0, 0), 1.0, 0.0, 2 * std::numbers::pi),
                                          0.0, 2 * std::numbers::pi, 0, 1));
    t.numDomains = 1;
    const auto loop = Tolvex2Part::fromTables(std::move(t));
    VirtualTopo topo = topoOf(*loop);
    topo.collapsed[0] = {0};
    IntMap out;
    const vnbase::Exception e = thrownBy([&] { topo.getCollapsedEdgeVertices(*loop->getDomAdj(), {{0, 0}}, out); });
    EXPECT_EQ(e.getMessage(0), "TOLVEX_assertion_failure");
    EXPECT_EQ(e.getFile(0), "virtualtopo");
}

TEST(VirtualTopoMaps, MergedRealEntityPairsOfCurrentAndTrailingIgnoredEntries)
{
    const auto part = ring();
    VirtualTopo topo = topoOf(*part);
    // The first two entries are current and the others trail. Real edge 3 is found in entry 0 with
    // kept edge 0. Edge 1 is paired through the ignored entry with kept edge 4, and its entry
    // index is -1 although it also stands alone as entry 1. The mesh-keep entry yields no pair for
    // edges 2 and 5.
    setEntityLists(topo, 1,
                 {"MerE 2 Real 0 1 Real 3 -1 ", "Real 1 ", "Mesh 1 MerE 2 Real 2 1 Real 5 1 1 ",
                  "Igno MerE 2 Real 4 1 Real 1 -1 "},
                 2);
    std::map<int, std::tuple<int, int, Direction>> pairs = {{6, {7, 7, along}}};
    topo.getMergedRealEntityPairs(pairs);
    EXPECT_EQ(pairs, (std::map<int, std::tuple<int, int, Direction>>{
                         {1, {-1, 4, against}}, {3, {0, 0, against}}, {6, {7, 7, along}}}));

    VirtualTopo plain = topoOf(*part);
    std::map<int, std::tuple<int, int, Direction>> none;
    plain.getMergedRealEntityPairs(none);
    EXPECT_TRUE(none.empty());
}

TEST(VirtualTopoMaps, EndVerticesOfMergedEdgeMembers)
{
    const auto part = ring();
    const Array<int, 2> edgVtx = edgVtxOf(*part);
    VirtualTopo topo = topoOf(*part);
    setEntityLists(topo, 1, {"MerE 2 Real 0 1 Real 3 -1 ", "Comp 2 Real 1 1 Real 2 1 ", "Igno MerE 2 Real 4 1 Real 5 1 "},
                 2);
    std::set<int> out;
    topo.getMergedEdgeVertices(edgVtx, out);
    // Edges 0 and 3 give vertices 0, 1, 3 and 4, and the ignored merge of edges 4 and 5 adds 5.
    // Vertex 2 is missing because the composite of edges 1 and 2 is not merged.
    EXPECT_EQ(out, (std::set<int>{0, 1, 3, 4, 5}));

    std::set<int> one = {9};
    // Works on a single entry of the full list. The composite at 1 adds nothing; the ignored merge
    // at 2 adds the ends of edges 4 and 5 to the 9 already there.
    topo.addMergedEdgeVertices(1, edgVtx, one);
    EXPECT_EQ(one, (std::set<int>{9}));
    topo.addMergedEdgeVertices(2, edgVtx, one);
    EXPECT_EQ(one, (std::set<int>{0, 4, 5, 9}));

    std::set<int> none;
    topoOf(*part).getMergedEdgeVertices(edgVtx, none);
    EXPECT_TRUE(none.empty());
}

TEST(VirtualTopoMaps, PartnersAtTheMergedPositionOfAnEdge)
{
    const auto part = ring();
    VirtualTopo topo = topoOf(*part);
    // The second entry merges two composites in opposite directions. The first is passed as 1 then
    // 2 and the other backwards as 5 then 4, so edge 1 lies on 5 and edge 2 on 4.
    setEntityLists(topo, 1,
                 {"MerE 2 Real 0 1 Real 3 -1 ", "MerE 2 Comp 2 Real 1 1 Real 2 1 1 Comp 2 Real 4 1 Real 5 1 -1 ",
                  "Igno MerE 2 Real 6 1 Real 7 1 "},
                 2);
    struct Case {
        int e;
        Partners out;
    };
    const std::vector<Case> cases = {
        {0, {{0, along}, {3, against}}},
        {3, {{0, against}, {3, along}}},
        {2, {{2, along}, {4, against}}},
        {5, {{1, against}, {5, along}}},
    };
    for (const Case& c : cases) {
        Partners out = {{9, along}};
        topo.getMergedEdgePartners(c.e, out);
        EXPECT_EQ(out, c.out) << c.e;
    }

    VirtualTopo plain = topoOf(*part);
    setEntityLists(plain, 1, {"MerE 2 Real 0 1 Real 3 -1 ", "Real 1 ", "Igno MerE 2 Real 4 1 Real 5 1 "}, 2);
    // Edge 1 is current but not merged, edge 2 is in no entry, and edge 4 occurs only in an
    // ignored one; none of them has a merged position.
    for (int e : {1, 2, 4}) {
        Partners out;
        const vnbase::Exception failure = thrownBy([&] { plain.getMergedEdgePartners(e, out); });
        EXPECT_EQ(failure.getMessage(0), "TOLVEX_assertion_failure") << e;
        EXPECT_EQ(failure.getFile(0), "virtualtopo") << e;
    }

    // The members at any position: an unmerged edge alone, edges without current entry refused.
    Partners members = {{9, along}};
    plain.getEdgePositionMembers(1, members);
    EXPECT_EQ(members, (Partners{{1, along}}));
    plain.getEdgePositionMembers(3, members);
    EXPECT_EQ(members, (Partners{{0, against}, {3, along}}));
    for (int e : {2, 4})
        EXPECT_EQ(thrownBy([&] { plain.getEdgePositionMembers(e, members); }).getMessage(0),
                  "TOLVEX_assertion_failure")
            << e;
}

}  // namespace
