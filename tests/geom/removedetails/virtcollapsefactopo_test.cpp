/*
 * Describes how single faces of small box, disc, triangle and ring models collapse, and checks the
 * vertex merges that follow. A face goes through classification and, unless its sides are given,
 * side finding, and ends as one of two forms: the vertex form, where all its corners meet in one
 * point, or the edge form, where side A and side B come together along the end chains between
 * them. One shared helper holds the order rules of the edge form. The later tests build that form
 * by hand and call the closed-edge check and the chain helpers on their own. On a box, vertices 0
 * to 3 and edges 0 to 3 lie below, 4 to 7 above, and edges 8 and up are upright.
 */
#include "tqgeom/virtcollapsefactopo.h"

#include "collapsetesting.h"
#include "thrown.h"
#include "tqgeom/edgepolygon.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <set>
#include <string>
#include <vector>

namespace {

using collapsetesting::Collapsible;
using collapsetesting::DVec3;
using vngeom::DirAgainst;
using vngeom::DirAlong;
using vngeom::DomAdj;
using vngeom::FaceCollData;
using vngeom::VirtCollapseFacTopo;
using vngeom::VirtCollapseFacTopoEdg;
using vngeom::VirtCollapseFacTopoVtx;

// The description of the face's one record, its sides decided first unless given.
std::shared_ptr<VirtCollapseFacTopo> vcfDescribe(const Collapsible& c, int face, const std::set<int>& kept = {},
                                                 const std::set<int>& removed = {})
{
    FaceCollData::Records out;
    FaceCollData::classifyFaces({face}, kept, removed, {c.faceEdges(face)}, *c.geom, c.geom->virtualTopoConstRef(),
                                *c.adj, *c.fullAdj, false, true, out);
    EXPECT_EQ(out.size(), 1u);
    std::vector<int> vertices;
    if (!out[0]->sidesGiven) {
        EXPECT_TRUE(out[0]->determineSides(*c.geom, *c.adj, c.faceEdges(face), false, vertices, 1e-3));
    }
    return out[0]->createCollapseTopo(*c.geom, *c.adj, *c.fullAdj);
}

// Narrows a description to the edge form and checks that collapsesToVertex agrees with the dynamic
// type.
std::shared_ptr<VirtCollapseFacTopoEdg> vcfEdgeCollapse(const std::shared_ptr<VirtCollapseFacTopo>& d)
{
    auto edge = std::dynamic_pointer_cast<VirtCollapseFacTopoEdg>(d);
    EXPECT_NE(edge, nullptr);
    EXPECT_FALSE(d->collapsesToVertex());
    return edge;
}

// The built form's invariants: A from F to L, end 1 ending at F, end 2 at L, B starting where
// end 1 starts (or at F) unless closed.
void vcfExpectBuiltForm(const VirtCollapseFacTopoEdg& d, const std::string& name)
{
    // Fatal, because front() and back() below need at least one vertex. ASSERT leaves only this
    // helper, so the calling test goes on.
    ASSERT_FALSE(d.sideAVertices.empty() || d.sideBVertices.empty()) << name;
    const int f = d.sideAVertices.front(), l = d.sideAVertices.back();
    // This holds for closed sides too, since they repeat their first vertex at the end: a loop of
    // 4 edges lists 5 vertices.
    EXPECT_EQ(d.sideAVertices.size(), d.sideAEdges.size() + 1) << name;
    if (!d.end1Vertices.empty()) {
        EXPECT_EQ(d.end1Vertices.back(), f) << name;
    }
    if (!d.end2Vertices.empty()) {
        EXPECT_EQ(d.end2Vertices.back(), l) << name;
    }
    // A closed side B starts at its own cut vertex, which no end chain has to reach, so only an
    // open one is tied to side A's start.
    if (d.sideBVertices.front() != d.sideBVertices.back()) {
        EXPECT_EQ(d.sideBVertices.front(), d.end1Vertices.empty() ? f : d.end1Vertices.front()) << name;
    }
    // Side A is the cheaper side. On a tie in shape the edge index still separates the costs, and
    // equal costs are accepted.
    EXPECT_LE(d.sideACost, d.sideBCost) << name;
}

TEST(VirtCollapseFacTopoCreate, SquareFaceCollapsesToItsVertices)
{
    const Collapsible cube(collapsetesting::boxTables(DVec3(1, 1, 1)));
    const auto d = std::dynamic_pointer_cast<VirtCollapseFacTopoVtx>(vcfDescribe(cube, 1));
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->collapsesToVertex());
    EXPECT_EQ(d->face, 1);
    EXPECT_EQ(d->vertices, (std::vector<int>{4, 5, 6, 7}));
    EXPECT_EQ(d->collapsedEdges, (std::set<int>{4, 5, 6, 7}));
    ASSERT_EQ(d->vertexWeights.size(), 4u);

    // The containers start filled to show that collectMerges adds to them: the pair (9, 9) must
    // survive in front of the new pairs.
    std::vector<int> from = {9}, to = {9};
    // One weight lies below what the face offers and one far above it. The 0.0 at vertex 4 has to
    // stay and the 1e9 at vertex 5 has to give way, so a vertex ends with the smaller weight.
    std::map<int, double> weights = {{4, 0.0}, {5, 1e9}};
    VirtCollapseFacTopo::EdgeFaces2 edgeFaces = {{4, {}}};
    edgeFaces[4].push_back(3);
    d->collectMerges(from, to, weights, edgeFaces);
    // The first vertex is paired with each other one in both directions: 4 to 5 and 5 to 4, then
    // the same with 6 and 7. Three partners give six pairs.
    EXPECT_EQ(from, (std::vector<int>{9, 4, 5, 4, 6, 4, 7}));
    EXPECT_EQ(to, (std::vector<int>{9, 5, 4, 6, 4, 7, 4}));
    EXPECT_EQ(weights.at(4), 0.0);
    for (int i = 1; i < 4; ++i) EXPECT_EQ(weights.at(4 + i), d->vertexWeights[static_cast<std::size_t>(i)]);
    // Edge 4 already listed face 3, so face 1 is appended behind it, while edge 7 gets a fresh
    // entry with face 1 alone.
    EXPECT_EQ(edgeFaces.at(4).size(), 2);
    EXPECT_EQ(edgeFaces.at(4)[1], 1);
    EXPECT_EQ(edgeFaces.at(7).size(), 1);

    // A disc: its closed edge lists its one vertex once.
    const Collapsible disc(collapsetesting::segmentTables(2 * std::numbers::pi));
    const auto point = std::dynamic_pointer_cast<VirtCollapseFacTopoVtx>(vcfDescribe(disc, 0));
    ASSERT_NE(point, nullptr);
    EXPECT_EQ(point->vertices, (std::vector<int>{0}));
    EXPECT_EQ(point->collapsedEdges, (std::set<int>{0}));
}

TEST(VirtCollapseFacTopoCreate, StripSidesMergeWithTheCapsAsEndChains)
{
    const Collapsible plate(collapsetesting::boxTables(DVec3(10, 4, 0.1)));
    // Side face 2: long edges 0 (vertex 0 to 1) and 4 (4 to 5), caps 8 (0 to 4) and 9 (1 to 5).
    // Both sides score alike; the smaller edge index wins by 4/12 of the last unit.
    const auto d = vcfEdgeCollapse(vcfDescribe(plate, 2));
    vcfExpectBuiltForm(*d, "strip");
    EXPECT_EQ(d->sideAEdges, (DomAdj::EdgeChain{{0, DirAlong}}));
    EXPECT_EQ(d->sideAVertices, (std::vector<int>{0, 1}));
    EXPECT_EQ(d->sideBEdges, (DomAdj::EdgeChain{{4, DirAlong}}));
    // The box has 12 edges and the two sides start with edges 0 and 4, so the index term differs
    // by (4 - 0) / 12 of 1e-4.
    EXPECT_NEAR(d->sideBCost - d->sideACost, 4.0 / 12 * 1e-4, 1e-12);
    EXPECT_EQ(d->end1Vertices, (std::vector<int>{4, 0}));
    EXPECT_EQ(d->end2Vertices, (std::vector<int>{5, 1}));

    std::vector<int> from, to;
    std::map<int, double> weights = {{0, 0.0}};
    VirtCollapseFacTopo::EdgeFaces2 edgeFaces;
    d->collectMerges(from, to, weights, edgeFaces);
    // Each end chain joins a side B vertex to a side A vertex, again in both directions: 4 with 0,
    // then 5 with 1.
    EXPECT_EQ(from, (std::vector<int>{4, 0, 5, 1}));
    EXPECT_EQ(to, (std::vector<int>{0, 4, 1, 5}));
    // Vertices take the cost of the side they lie on. Vertex 0 would get side A's cost but came in
    // with the smaller 0.0 and keeps it.
    EXPECT_EQ(weights, (std::map<int, double>{{0, 0.0}, {1, d->sideACost}, {4, d->sideBCost}, {5, d->sideBCost}}));
    // Only the caps 8 and 9 collapse, so only they record face 2; the long edges 0 and 4 remain as
    // the sides and get no entry.
    ASSERT_EQ(edgeFaces.size(), 2u);
    EXPECT_EQ(edgeFaces.at(8)[0], 2);
    EXPECT_EQ(edgeFaces.at(9)[0], 2);

    // Given sides: the kept edges become side A at cost 0.
    const auto given = vcfEdgeCollapse(vcfDescribe(plate, 2, {4}, {0}));
    EXPECT_EQ(given->sideAEdges.front().first, 4);
    EXPECT_EQ(given->sideACost, 0.0);
    EXPECT_EQ(given->sideBCost, 1.0);
    vcfExpectBuiltForm(*given, "given");

    // A thin triangle: the sides share both ends, no end chains.
    const Collapsible sliver(collapsetesting::sheetTables({{0, 0}, {10, 0}, {5, 1.5}}, {{{{0, 1, 2}}}}));
    const auto s = vcfEdgeCollapse(vcfDescribe(sliver, 0));
    vcfExpectBuiltForm(*s, "sliver");
    EXPECT_TRUE(s->end1Edges.empty() && s->end2Edges.empty());
}

TEST(VirtCollapseFacTopoCreate, RingsBecomeClosedSidesFromTheirCutVertices)
{
    const std::vector<std::pair<double, double>> points = {{0, 0}, {4, 0}, {4, 4}, {0, 4},
                                                           {1, 1}, {1, 3}, {3, 3}, {3, 1}};
    const std::vector<std::vector<int>> loops = {{0, 1, 2, 3}, {4, 5, 6, 7}};
    // The slit is an edge from vertex 0 to vertex 4 that ties the loops together. Both variants
    // must be cut at the same two vertices.
    for (const bool slit : {false, true}) {
        const Collapsible ring(collapsetesting::sheetTables(
            points, {{loops, slit ? std::vector<std::pair<int, int>>{{0, 4}} : std::vector<std::pair<int, int>>{}}}));
        const auto d = vcfEdgeCollapse(vcfDescribe(ring, 0));
        vcfExpectBuiltForm(*d, slit ? "slit ring" : "ring");
        ASSERT_EQ(d->sideAVertices.size(), 5u);
        ASSERT_EQ(d->sideBVertices.size(), 5u);
        // Which loop becomes side A is a matter of cost, so the cut vertices are compared as a
        // set.
        const std::set<int> cuts = {d->sideAVertices.front(), d->sideBVertices.front()};
        EXPECT_EQ(cuts, (std::set<int>{0, 4}));
        EXPECT_EQ(d->sideAVertices.back(), d->sideAVertices.front());
        EXPECT_EQ(d->sideBVertices.back(), d->sideBVertices.front());
        EXPECT_TRUE(d->end1Edges.empty());
        // With a slit, its edge is the one end chain, and it is stored as end 2; without one
        // nothing links the loops.
        EXPECT_EQ(d->end2Edges.size(), slit ? 1u : 0u);
        // The two loops run in opposite senses of the face.
        const auto sense = [&](const std::pair<int, vngeom::Direction>& entry) {
            for (const auto& [e, code] : ring.adj->getAdjForDimPair(2, 1, vngeom::MergeVoidRegions)[0])
                if (e == entry.first) return entry.second * code;
            return 0;
        };
        EXPECT_EQ(sense(d->sideAEdges.front()), -sense(d->sideBEdges.front()));
    }
}

TEST(VirtCollapseFacTopoBuilt, EndChainsComeFromTheCollapsedEdges)
{
    const Collapsible plate(collapsetesting::boxTables(DVec3(10, 4, 0.1)));
    const DomAdj& adj = *plate.adj;
    // One end chain at L = 1: end 2 from 5, side B from F = 0 (given from 5).
    const VirtCollapseFacTopoEdg atLast(2, {{0, DirAlong}}, {0, 1}, {{4, DirAgainst}, {8, DirAgainst}}, {5, 4, 0}, 0.1,
                                        0.2, {9}, adj);
    EXPECT_TRUE(atLast.end1Edges.empty());
    EXPECT_EQ(atLast.end2Edges, (DomAdj::EdgeChain{{9, DirAgainst}}));
    EXPECT_EQ(atLast.end2Vertices, (std::vector<int>{5, 1}));
    // With no end 1, side B has to start at F = 0, so the given 5, 4, 0 is turned round. The edges
    // change order and direction with it: 4 against, 8 against becomes 8 along, 4 along.
    EXPECT_EQ(atLast.sideBVertices, (std::vector<int>{0, 4, 5}));
    EXPECT_EQ(atLast.sideBEdges, (DomAdj::EdgeChain{{8, DirAlong}, {4, DirAlong}}));
    vcfExpectBuiltForm(atLast, "one end chain");

    // Two end chains, side A from 5 to 4: edge 8 ends at L and becomes end 2.
    const VirtCollapseFacTopoEdg swapped(2, {{4, DirAgainst}}, {5, 4}, {{0, DirAlong}}, {0, 1}, 0.1, 0.2, {8, 9}, adj);
    EXPECT_EQ(swapped.end1Vertices, (std::vector<int>{1, 5}));
    EXPECT_EQ(swapped.end2Vertices, (std::vector<int>{0, 4}));
    // End 1 must end at F = 5, which makes it edge 9 from 1 to 5. Side B then has to start at 1,
    // so the given 0, 1 is reversed.
    EXPECT_EQ(swapped.sideBVertices, (std::vector<int>{1, 0}));
    vcfExpectBuiltForm(swapped, "two end chains");

    // Three collapsed edges are more than the two ends can take, and the exception carries their
    // number as its parameter.
    const vnbase::Exception e = thrownBy(
        [&] { VirtCollapseFacTopoEdg(2, {{0, DirAlong}}, {0, 1}, {{4, DirAlong}}, {4, 5}, 0.1, 0.2, {6, 8, 9}, adj); });
    EXPECT_EQ(e.getMessage(0), "Internal_geometry_error");
    EXPECT_EQ(e.getFile(0), "virtcollapsefactopo");
    EXPECT_EQ(e.getParamSecond(0, 0), "3");

    // Given its end chains, this constructor stores everything as passed: side B still starts at 5
    // and side A keeps the higher cost. The rules of vcfExpectBuiltForm therefore don't apply to
    // it.
    const VirtCollapseFacTopoEdg direct(5, {{0, DirAlong}}, {0, 1}, {{4, DirAgainst}}, {5, 4}, 0.3, 0.1, {}, {},
                                        {{9, DirAlong}}, {1, 5});
    EXPECT_EQ(direct.sideBVertices, (std::vector<int>{5, 4}));
    EXPECT_EQ(direct.sideACost, 0.3);
    EXPECT_EQ(direct.end2Vertices, (std::vector<int>{1, 5}));
}

TEST(VirtCollapseFacTopoChecks, EdgesClosedByTheMergesAreReported)
{
    const Collapsible cube(collapsetesting::boxTables(DVec3(1, 1, 1)));
    // Bottom edges 0, 1, 2 join vertices 0 .. 3, closing edge 3; edge 4 on top joins 4 and 5.
    VirtCollapseFacTopo::EdgeFaces4 edgeFaces;
    for (const auto& [edge, face] : std::vector<std::pair<int, int>>{{0, 2}, {1, 3}, {2, 4}, {4, 1}})
        edgeFaces[edge].push_back(face);
    std::set<int> failed = {7};
    VirtCollapseFacTopo::checkClosedEdges(edgeFaces, *cube.adj, false, failed);
    // Edges 0, 1 and 2 bring vertices 0 to 3 together, so edge 3 from 3 to 0 closes and the faces
    // behind those merges, 2, 3 and 4, fail. Face 1 is spared because its merge of 4 and 5 closes
    // no other edge, and the 7 already in the set stays.
    EXPECT_EQ(failed, (std::set<int>{2, 3, 4, 7}));
    const vnbase::Exception e =
        thrownBy([&] { VirtCollapseFacTopo::checkClosedEdges(edgeFaces, *cube.adj, true, failed); });
    EXPECT_EQ(e.getMessage(0), "Failed_to_collapse_face");
    EXPECT_EQ(e.getParamFirst(0, 0), "Edge");
    // The closed edge is 3; the message gives it as 4, one above its index.
    EXPECT_EQ(e.getParamSecond(0, 0), "4");
    EXPECT_EQ(e.getDetail(0), "Edge becomes closed.");

    // Without edge 2, vertex 3 stays apart from 0, 1 and 2, so edges 2 and 3 keep two different
    // ends. The strict call then passes without throwing.
    edgeFaces.erase(2);
    failed.clear();
    VirtCollapseFacTopo::checkClosedEdges(edgeFaces, *cube.adj, true, failed);
    EXPECT_TRUE(failed.empty());

    // An edge closed already does not become closed.
    const Collapsible disc(collapsetesting::segmentTables(2 * std::numbers::pi));
    VirtCollapseFacTopo::checkClosedEdges({}, *disc.adj, true, failed);
    EXPECT_TRUE(failed.empty());
}

TEST(VirtCollapseFacTopoChecks, ChainVerticesAndPoints)
{
    const Collapsible plate(collapsetesting::boxTables(DVec3(10, 4, 0.1)));
    std::vector<int> vertices = {7};
    // The old content is replaced, and every edge adds the vertex it leads to: 0 to 1, up to 5,
    // back to 4 and down to 0. An empty chain leaves no vertices.
    vngeom::getChainVertices(vertices, *plate.adj, {{0, DirAlong}, {9, DirAlong}, {4, DirAgainst}, {8, DirAgainst}});
    EXPECT_EQ(vertices, (std::vector<int>{0, 1, 5, 4, 0}));
    vngeom::getChainVertices(vertices, *plate.adj, {});
    EXPECT_TRUE(vertices.empty());

    DVec3 p;
    // The parameter is a length along the edge, not a fraction: 2.5 on the edge of length 10 gives
    // x = 2.5.
    vngeom::evalEdgeChainPoint(*plate.geom->getEdgePolygon(0, false), p, 2.5);
    EXPECT_NEAR((p - DVec3(2.5, 0, 0)).norm(), 0, 1e-12);
}

}  // namespace
