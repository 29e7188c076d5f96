#include "tqgeom/geom3virtual.h"

#include "geom3virtualtesting.h"
#include "tqgeom/domadj.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

using geom3virtualtesting::DVec3;
using geom3virtualtesting::expectFailure;
using geom3virtualtesting::PartTables;
using geom3virtualtesting::virtualOver;
using G3cgInts = std::vector<int>;
using G3cgGroups = Geom3Virtual::EntGroups;
using G3cgLists = vngeom::DomAdj::AdjLists;

constexpr vngeom::Direction g3cgAlong = vngeom::DirAlong;
constexpr vngeom::Direction g3cgAgainst = vngeom::DirAgainst;

PartTables g3cgBlockTables() { return tqtolvexgeom::blockTables(DVec3(0, 0, 0), DVec3(3, 3, 3)); }

// The block's edge-to-face and face-to-edge lists.
struct G3cgBlockLists {
    G3cgLists edgeFaces, faceEdges;
};

G3cgBlockLists g3cgBlockLists()
{
    const auto adj = virtualOver(g3cgBlockTables())->getDomAdj();
    return {adj->getAdjForDimPair(1, 2, vngeom::MergeVoidRegions),
            adj->getAdjForDimPair(2, 1, vngeom::MergeVoidRegions)};
}

// Turns the sides of face f along edge e in both lists.
void g3cgTurnSide(G3cgBlockLists& lists, int f, int e)
{
    for (auto& entry : lists.edgeFaces[static_cast<std::size_t>(e)])
        if (entry.first == f)
            entry.second = -entry.second;
    for (auto& entry : lists.faceEdges[static_cast<std::size_t>(f)])
        if (entry.first == e)
            entry.second = -entry.second;
}

G3cgInts g3cgFlags(int n, const G3cgInts& set)
{
    G3cgInts flags(static_cast<std::size_t>(n), 0);
    for (int k : set)
        flags[static_cast<std::size_t>(k)] = 1;
    return flags;
}

G3cgGroups g3cgComposites(const G3cgBlockLists& lists, const G3cgInts& removedEdges, const G3cgInts& collapsingFaces)
{
    G3cgGroups groups = {{{9, g3cgAlong}}};
    Geom3Virtual::determineCompositeFac(g3cgFlags(12, removedEdges), g3cgFlags(6, collapsingFaces), lists.edgeFaces,
                                        lists.faceEdges, groups);
    return groups;
}

// The block's front face 2 is the thin face between the bottom 0 and the top 1; its top edge 4
// is removed, so the top takes it.
TEST(Geom3VirtualCompositeFaces, ThinFaceJoinsTheFaceBeyondItsRemovedEdge)
{
    G3cgBlockLists lists = g3cgBlockLists();
    const G3cgGroups lone = {{{0, g3cgAlong}}, {{1, g3cgAlong}}, {{2, g3cgAlong}},
                             {{3, g3cgAlong}}, {{4, g3cgAlong}}, {{5, g3cgAlong}}};
    EXPECT_EQ(g3cgComposites(lists, {}, {}), lone);

    const G3cgGroups consistent = {{{0, g3cgAlong}},
                                   {{1, g3cgAlong}, {2, g3cgAlong}},
                                   {{3, g3cgAlong}},
                                   {{4, g3cgAlong}},
                                   {{5, g3cgAlong}}};
    EXPECT_EQ(g3cgComposites(lists, {4}, {2}), consistent);

    // Breadth first on across edge 9 into the collapsing right face 3.
    const G3cgGroups chain = {{{0, g3cgAlong}}, {{1, g3cgAlong}, {2, g3cgAlong}, {3, g3cgAlong}}, {{4, g3cgAlong}},
                              {{5, g3cgAlong}}};
    EXPECT_EQ(g3cgComposites(lists, {4, 9}, {2, 3}), chain);

    // The thin face on the same side of edge 4 as the top: it joins reversed.
    g3cgTurnSide(lists, 2, 4);
    G3cgGroups reversed = consistent;
    reversed[1][1].second = g3cgAgainst;
    EXPECT_EQ(g3cgComposites(lists, {4}, {2}), reversed);
}

TEST(Geom3VirtualCompositeFaces, CollapsingFaceReachedBothWaysIsRefused)
{
    // Remaining face 0 meets collapsing face 1 along edges 0 and 1, once on the opposite and once
    // on the same side.
    G3cgLists faceEdges(2), edgeFaces(2);
    for (const auto& [e, side0, side1] : {std::tuple{0, 1, -1}, std::tuple{1, 1, 1}}) {
        faceEdges[0].push_back({e, side0});
        faceEdges[1].push_back({e, side1});
        edgeFaces[static_cast<std::size_t>(e)].push_back({0, side0});
        edgeFaces[static_cast<std::size_t>(e)].push_back({1, side1});
    }
    G3cgGroups groups;
    try {
        Geom3Virtual::determineCompositeFac({1, 1}, {0, 1}, edgeFaces, faceEdges, groups);
        ADD_FAILURE() << "a face joined in both directions was accepted";
    } catch (const vnbase::Exception& e) {
        expectFailure(e, "TOLVEX_assertion_failure");
    }
}

// The block with, inside its domain, the free edge 12 from vertex 8 to 9 (withEdge) or the
// isolated vertex 8.
PartTables g3cgBlockWithInterior(bool withEdge)
{
    PartTables t = g3cgBlockTables();
    t.vertices.push_back({{1, 1, 1}, 1});
    if (withEdge) {
        t.vertices.push_back({{2, 2, 2}, 1});
        PartTables::Edge e = geom3virtualtesting::lineEdge(t, 8, 9);
        e.region = 1;
        t.edges.push_back(e);
    }
    return t;
}

// "" or "key|Domain|detail" of the refusal; domains as it is left.
std::string g3cgCollapsedDomains(const PartTables& tables, const G3cgInts& collapsingFaces, G3cgInts& domains)
{
    const auto v = virtualOver(tables);
    try {
        v->determineCollDomFromFac(g3cgFlags(6, collapsingFaces), *v->getDomAdj(), *v->getDomAdjMeshGeom(), domains);
    } catch (const vnbase::Exception& e) {
        return e.getMessage(0) + "|" + e.getParamSecond(0, 0) + "|" + e.getDetail(0);
    }
    return "";
}

TEST(Geom3VirtualCollapsedDomains, DomainCollapsesWithAllItsFaces)
{
    const std::string interior =
        "The_operation_resulted_in_an_invalid_geometry|1|A collapsed domain contains interior entities.";
    const G3cgInts all = {0, 1, 2, 3, 4, 5};
    struct Case {
        PartTables tables;
        G3cgInts faces;
        G3cgInts domainsIn;
        std::string refusal;
        G3cgInts domainsOut;
    };
    const std::vector<Case> cases = {
        {g3cgBlockTables(), all, {}, "", {1}},
        {g3cgBlockTables(), {0, 1, 2}, {}, "", {0}},
        {g3cgBlockTables(), {}, {1}, "", {1}},
        {g3cgBlockWithInterior(true), all, {}, interior, {0}},
        {g3cgBlockWithInterior(false), all, {}, interior, {0}},
        {g3cgBlockWithInterior(true), {0, 1, 2, 3, 4}, {}, "", {0}},
    };
    for (std::size_t k = 0; k < cases.size(); ++k) {
        G3cgInts domains = cases[k].domainsIn;
        EXPECT_EQ(g3cgCollapsedDomains(cases[k].tables, cases[k].faces, domains), cases[k].refusal) << "case " << k;
        EXPECT_EQ(domains, cases[k].domainsOut) << "case " << k;
    }
}

}  // namespace
