#include "narrowfixtures.h"

#include "tqgeom/domadj.h"

#include <cmath>
#include <numbers>
#include <set>

namespace {

using narrowtest::DVec3;
using narrowtest::intervalOf;
using narrowtest::loopOf;
using narrowtest::PlanarPart;
using narrowtest::vertexAt;
using narrowtest::virtualOver;
using tqtolvexgeom::PartTables;
using vngeom::NarrowFaceRegion;
using vngeom::NarrowFaceRegionRegular;
using vngeom::ThinWallQuery;

constexpr double thinwallTestPi = std::numbers::pi;

// Face 0 is the strip [0, 10] x [0, 0.2] in z = 0 (edges 0 .. 3 from the origin counter-clockwise,
// vertices 0 .. 3); face 1 is a wall of length 1 hanging from its front edge 0 and face 2 one from
// its back edge 2, each turned from the strip by its angle (pi / 2 straight down, negative up,
// 0 continuing the strip). All faces bound the domain on their down side.
PlanarPart stripWithWalls(double frontTurn, double backTurn, int stripUp = 0)
{
    const double w = 0.2;
    const DVec3 x(1, 0, 0), front(0, -std::cos(frontTurn), -std::sin(frontTurn)),
        back(0, std::cos(backTurn), -std::sin(backTurn));
    PlanarPart part;
    const DVec3 v0(0, 0, 0), v1(10, 0, 0), v2(10, w, 0), v3(0, w, 0);
    part.points = {v0, v1, v2, v3, v0 + front, v1 + front, v3 + back, v2 + back};
    part.edges = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {0, 4}, {1, 5}, {6, 7}, {3, 6}, {2, 7}};
    part.faces = {{{{0, 1}, {1, 1}, {2, 1}, {3, 1}}, v0, x, DVec3(0, 1, 0), 10, w, stripUp, 1},
                  {{{5, 1}, {4, 1}, {6, -1}, {0, -1}}, v0, front, x, 1, 10},
                  {{{2, -1}, {9, 1}, {7, -1}, {8, -1}}, v3, x, back, 10, 1}};
    return part;
}

// The strip between the front and the back edge of face 0.
std::shared_ptr<NarrowFaceRegionRegular> thinwallStrip(const std::shared_ptr<vngeom::EdgeLoop>& loop)
{
    return std::make_shared<NarrowFaceRegionRegular>(intervalOf(vertexAt(loop, 0), vertexAt(loop, 1)),
                                                     intervalOf(vertexAt(loop, 2), vertexAt(loop, 3), true));
}

TEST(NarrowThinWall, CapsNeedBothNeighboursToTurnFarEnoughInOppositeSenses)
{
    const double half = 0.5 * thinwallTestPi;
    struct Case {
        const char* name;
        double front, back;
        bool cap;
    };
    for (const Case& c : std::vector<Case>{{"rib", half, half, true},
                                           {"slot", -half, -half, true},
                                           {"leaning rib", 1.45, 1.5, true},
                                           {"step between parallel faces", half, -half, false},
                                           {"almost tangential", 0.2, 0.2, false},
                                           {"turns of a third and a half of pi", thinwallTestPi / 3, half, false},
                                           {"sum below 0.9 pi", 1.2, half, false},
                                           {"sum above 0.9 pi", 1.3, half, true}}) {
        const auto geom = virtualOver(stripWithWalls(c.front, c.back));
        const auto loop = loopOf(*geom, 0, 0, 0, 4);
        EXPECT_EQ(thinwallStrip(loop)->isThinWallCap(0, *geom, 0.2), c.cap) << c.name;
    }
}

TEST(NarrowThinWall, HandFilledQueriesAndExcludedNeighbours)
{
    const auto geom = virtualOver(stripWithWalls(0.5 * thinwallTestPi, 0.5 * thinwallTestPi));
    // Chain 0 is the front edge from vertex 0 to 1, chain 1 the back edge from vertex 3 to 2.
    ThinWallQuery q;
    EXPECT_EQ(q.face, -1);
    EXPECT_EQ(q.edgeSense[3], 0);
    EXPECT_EQ(q.param[2], -1.0);
    q.face = 0;
    q.vertex = {0, 1, 2, 3};
    q.edge = {0, 0, 2, 2};
    q.edgeSense = {1, 1, 1, 1};
    q.param = {0.0, 10.0, 0.0, 10.0};
    int passing = 0;
    for (const auto& [domain, sense] : geom->getDomAdj()->getAdjForDimPair(2, 3, vngeom::MergeVoidRegions)[0]) {
        q.domain = domain;
        q.sense = sense == 1 ? 1 : -1;
        if (!NarrowFaceRegion::measureWidth(*geom, q, {}, 0.2)) continue;
        ++passing;
        EXPECT_TRUE(NarrowFaceRegion::measureWidth(*geom, q, {7}, 0.2)) << "an unrelated face";
        for (int excluded : {1, 2})
            EXPECT_FALSE(NarrowFaceRegion::measureWidth(*geom, q, {excluded}, 0.2)) << excluded;
        ThinWallQuery inside = q;
        inside.vertex = {-1, -1, -1, -1};
        inside.param = {2.0, 8.0, 2.0, 8.0};
        EXPECT_TRUE(NarrowFaceRegion::measureWidth(*geom, inside, {}, 0.2)) << "corners inside the edges";
    }
    EXPECT_EQ(passing, 1) << "the cap of the wall's own domain only";
}

TEST(NarrowThinWall, FacesInsideOneDomainAndBrokenRegionsAreNoCaps)
{
    const auto inner = virtualOver(stripWithWalls(0.5 * thinwallTestPi, 0.5 * thinwallTestPi, 1));
    const auto& domains = inner->getDomAdj()->getAdjForDimPair(2, 3, vngeom::MergeVoidRegions)[0];
    ASSERT_EQ(domains.size(), 1);
    EXPECT_EQ(domains[0].second, 2);
    EXPECT_FALSE(thinwallStrip(loopOf(*inner, 0, 0, 0, 4))->isThinWallCap(0, *inner, 0.2));

    const auto geom = virtualOver(stripWithWalls(0.5 * thinwallTestPi, 0.5 * thinwallTestPi));
    const auto loop = loopOf(*geom, 0, 0, 0, 4);
    const auto reversed = thinwallStrip(loop);
    reversed->getInterval1()->reverse();
    narrowtest::expectNarrowAssertion([&] { reversed->isThinWallCap(0, *geom, 0.2); }, "interval 1 reversed");
    const auto empty = std::make_shared<NarrowFaceRegionRegular>(intervalOf(vertexAt(loop, 0), vertexAt(loop, 0)),
                                                                 intervalOf(vertexAt(loop, 2), vertexAt(loop, 3), true));
    EXPECT_FALSE(empty->isThinWallCap(0, *geom, 0.2)) << "no edges along interval 1";
}

// A rib whose top face 0 is pointed at vertex 0: its front edge 0 runs straight to (4, 0, 0),
// its back edge 2 comes back from the end edge to vertex 0 along a line from (4, spread, 0) or,
// when curved, along the quarter circle of radius 0.5 from (0.5, 0.5, 0) touching edge 0 at
// vertex 0. Vertical walls of depth 1 hang from both edges (the back one a cylinder when curved).
PartTables pointedRib(double spread, bool curved)
{
    PartTables t;
    t.sdim = 3;
    const DVec3 down(0, 0, -1), tip(0, 0, 0), a(4, 0, 0), b = curved ? DVec3(0.5, 0.5, 0) : DVec3(4, spread, 0);
    for (const DVec3& p : {tip, a, b, tip + down, a + down, b + down})
        t.vertices.push_back({p});
    const auto line = [&t](int from, int to) {
        const DVec3 &p = t.vertices[static_cast<std::size_t>(from)].coord, &q = t.vertices[static_cast<std::size_t>(to)].coord;
        return tqtolvexgeom::edge3(from, to, std::make_shared<TolvexLine3>(p, q), 0, (q - p).norm());
    };
    // The quarter circle about (0, 0.5, z): angle 0 at the tip side, running from b to the tip.
    const auto arc = [](int from, int to, double z) {
        const auto circle = std::make_shared<TolvexArc3>(DVec3(0, 0.5, z), DVec3(0, -1, 0), DVec3(1, 0, 0), 0.5, 0.0,
                                                         0.5 * thinwallTestPi);
        return tqtolvexgeom::edge3(from, to, circle, 0.25 * thinwallTestPi, 0.0);
    };
    t.edges = {line(0, 1), line(1, 2), curved ? arc(2, 0, 0) : line(2, 0), line(0, 3), line(1, 4), line(3, 4),
               line(2, 5), curved ? arc(5, 3, -1) : line(3, 5)};
    const auto face = [](std::shared_ptr<TolvexSurf> surface, double umin, double umax, double vmin, double vmax,
                         std::vector<std::pair<int, int>> edges, int sense) {
        PartTables::Face f;
        f.down = 1;
        f.sense = sense;
        f.surface = std::move(surface);
        f.umin = umin;
        f.umax = umax;
        f.vmin = vmin;
        f.vmax = vmax;
        f.edges = std::move(edges);
        return f;
    };
    const auto plane = [](const DVec3& origin, const DVec3& u, const DVec3& v, double lu, double lv) {
        return std::make_shared<TolvexPlane>(origin, u, v, 0.0, lu, 0.0, lv);
    };
    t.faces.push_back(face(plane(tip, DVec3(1, 0, 0), DVec3(0, 1, 0), 4, 4), 0, 4, 0, 4, {{0, 1}, {1, 1}, {2, 1}}, 1));
    t.faces.push_back(face(plane(tip, down, DVec3(1, 0, 0), 1, 4), 0, 1, 0, 4, {{3, 1}, {5, 1}, {4, -1}, {0, -1}}, 1));
    const std::vector<std::pair<int, int>> backEdges = {{2, -1}, {6, 1}, {7, curved ? 1 : -1}, {3, -1}};
    const double quarter = 0.5 * thinwallTestPi;
    if (curved)
        t.faces.push_back(face(std::make_shared<TolvexCylinder>(DVec3(0, 0.5, 0), DVec3(0, 0, 1), DVec3(0, -1, 0), 0.5,
                                                                0.0, quarter, -1.0, 0.0, false),
                               0, quarter, -1, 0, backEdges, -1));
    else
        t.faces.push_back(face(plane(tip, b / b.norm(), down, b.norm(), 1), 0, b.norm(), 0, 1, backEdges, 1));
    t.numDomains = 1;
    return t;
}

TEST(NarrowThinWall, PointedEndsTakeTheirNormalFromTangentsProbesOrTheFace)
{
    struct Case {
        const char* name;
        double spread;
        bool curved;
    };
    // Tangents 14 degrees apart; 1.4 degrees apart along straight edges (probes parallel too);
    // touching with the curved edge parting from the straight one (the probes apart).
    for (const Case& c : std::vector<Case>{{"tangents", 1.0, false}, {"face normal", 0.1, false}, {"probes", 0, true}}) {
        auto v = std::make_shared<Geom3Virtual>();
        v->initVirtual(Tolvex3Part::fromTables(pointedRib(c.spread, c.curved)));
        const auto loop = loopOf(*v, 0, 0, 0, 3);
        const auto region = std::make_shared<NarrowFaceRegionRegular>(
            intervalOf(vertexAt(loop, 0), vertexAt(loop, 1)), intervalOf(vertexAt(loop, 2), vertexAt(loop, 0), true));
        EXPECT_TRUE(region->isThinWallCap(0, *v, 4.0)) << c.name;
    }
}

}  // namespace
