/*
 * Checks how the boundary loop of one face is divided into two opposite sides and the edges that
 * collapse between them. The strip recogniser matchStripSides is fed bare lengths and angles,
 * while determineSides runs on faces of small parts and must give two sides, no sides with every
 * edge collapsed, or no decision. fcsDetermine runs it on a fresh record and copies the outcome,
 * which fcsExpectSides compares with the expected edge sets. Edges and faces are numbered from 0
 * here, but the error parameter counts from 1.
 */
#include "tqgeom/virtcollapsefactopo.h"

#include "collapsetesting.h"
#include "thrown.h"
#include "tqgeom/edgepolygon.h"

#include <gtest/gtest.h>

#include <memory>
#include <numbers>
#include <set>
#include <string>
#include <vector>

namespace {

using collapsetesting::Collapsible;
using collapsetesting::DVec3;
using vngeom::FaceCollDataOneEdgeComp;

constexpr double fcsTestPi = std::numbers::pi;

// One straight polygon per length.
std::vector<std::shared_ptr<EdgePolygon>> fcsLinePolygons(const std::vector<double>& lengths)
{
    // Every line starts at the origin, so the polygons do not join into a loop; the corners reach
    // matchStripSides only through the separate angles.
    std::vector<std::shared_ptr<EdgePolygon>> out;
    for (double l : lengths)
        out.push_back(std::make_shared<EdgePolygon>(
            std::shared_ptr<GeomCurve3>(std::make_shared<TolvexLine3>(DVec3(0, 0, 0), DVec3(l, 0, 0))), 1e-6, 1e-9));
    return out;
}

TEST(FaceCollSidesStrip, StripsHaveMatchingSidesTurningInOppositeSenses)
{
    // In degrees, r is 90 and bend 135. The accepted bent strip pairs 135 on one side with 225 on
    // the other, and its six angles add up to the 720 of a flat hexagon.
    const double r = fcsTestPi / 2, bend = 3 * fcsTestPi / 4;
    struct Case {
        std::string name;
        std::vector<double> lengths;  // one edge per piece
        // Angle k lies between piece k and the next one, the last wrapping round to piece 0: in
        // "cap and cusp" the 0 at index 1 is where the sides 1 and 2 meet.
        std::vector<double> angles;
        bool strip;
        // Expected label of each piece of a strip: 0 for a cap, 1 or 2 for the side it belongs to.
        // It is empty for a refusal, which must leave the incoming labels alone.
        std::vector<int> comp;
    };
    for (const Case& c : std::vector<Case>{
             {"thin rectangle", {10, 1, 10, 1}, {r, r, r, r}, true, {2, 0, 1, 0}},
             {"square", {1, 1, 1, 1}, {r, r, r, r}, false, {}},
             {"long sides differing by more than half", {10, 0.5, 4, 0.5}, {r, r, r, r}, false, {}},
             {"bent strip turning one way on both sides", {0.5, 5, 5, 0.5, 5, 5}, {r, bend, r, r, bend, r}, false, {}},
             {"bent strip", {0.5, 5, 5, 0.5, 5, 5}, {r, bend, r, r, 2 * fcsTestPi - bend, r}, true, {0, 1, 1, 0, 2, 2}},
             {"cap and cusp", {0.5, 5, 5}, {r, 0, r}, true, {0, 1, 2}},
             {"lens of two cusps", {5, 5}, {0, 0}, true, {2, 1}},
             {"a third sharp corner", {5, 5, 5}, {0, 0.1, 0.2}, false, {}}}) {
        const int n = static_cast<int>(c.lengths.size());
        vngeom::DomAdj::EdgeChain chain;
        std::vector<int> comp;
        for (int k = 0; k < n; ++k) {
            chain.emplace_back(k, vngeom::DirAlong);
            // Each piece starts as its own component, numbered from 1, so a 0 afterwards can only
            // come from the call.
            comp.push_back(k + 1);
        }
        // The call writes its labels into comp, so a copy is needed to show that a refusal changes
        // nothing.
        const std::vector<int> before = comp;
        int nCC = n;
        EXPECT_EQ(vngeom::matchStripSides(chain, fcsLinePolygons(c.lengths), c.angles, nCC, comp), c.strip) << c.name;
        EXPECT_EQ(nCC, c.strip ? 2 : n) << c.name;
        EXPECT_EQ(comp, c.strip ? c.comp : before) << c.name;
    }
}

struct FcsSides {
    bool decided;
    std::set<int> side1, side2, collapsed;
};

// The record is new for each call because determineSides raises an assertion on one that already
// has its sides. The loop must also give as many vertices as edges, even when the sides stay
// undecided.
FcsSides fcsDetermine(const Collapsible& c, int face, double tol, bool force = false)
{
    FaceCollDataOneEdgeComp record(face);
    std::vector<int> vertices;
    const bool decided = record.determineSides(*c.geom, *c.adj, c.faceEdges(face), force, vertices, tol);
    EXPECT_EQ(vertices.size(), c.faceEdges(face).size());
    return {decided, record.side1, record.side2, record.collapsedEdges};
}

// Which side comes out as side 1 is left open, so both assignments pass; the collapsed edges must
// match exactly.
void fcsExpectSides(const FcsSides& s, const std::set<int>& a, const std::set<int>& b, const std::set<int>& collapsed,
                    const std::string& name)
{
    EXPECT_TRUE(s.decided) << name;
    EXPECT_TRUE((s.side1 == a && s.side2 == b) || (s.side1 == b && s.side2 == a)) << name;
    EXPECT_EQ(s.collapsed, collapsed) << name;
}

TEST(FaceCollSidesOneLoop, BlockFacesSplitIntoStripsOrCollapseToAVertex)
{
    const Collapsible plate(collapsetesting::boxTables(DVec3(10, 4, 0.1)));
    // Front face 10 x 0.1: a strip through the strip recogniser.
    fcsExpectSides(fcsDetermine(plate, 2, 1e-3), {0}, {4}, {8, 9}, "side face");
    // Bottom face 10 x 4: four pieces, the two longest the sides.
    fcsExpectSides(fcsDetermine(plate, 0, 1e-3), {0}, {2}, {1, 3}, "big face");
    // Its perimeter 28 is within the tolerance.
    fcsExpectSides(fcsDetermine(plate, 0, 28), {}, {}, {0, 1, 2, 3}, "within the tolerance");
    const Collapsible cube(collapsetesting::boxTables(DVec3(1, 1, 1)));
    // The perimeter of 4 is far above the tolerance, yet with four equal edges no pair is longest
    // and all of them collapse.
    fcsExpectSides(fcsDetermine(cube, 1, 1e-3), {}, {}, {4, 5, 6, 7}, "square");

    FaceCollDataOneEdgeComp decided(2);
    std::vector<int> vertices;
    ASSERT_TRUE(decided.determineSides(*plate.geom, *plate.adj, plate.faceEdges(2), false, vertices, 1e-3));
    const auto ends = decided.getSide1EndVertices(*plate.adj);
    // Either long edge may have become side 1: edge 0 ends at vertices 0 and 1, edge 4 at 4 and 5.
    EXPECT_EQ(decided.side1 == std::set<int>{0} ? std::make_pair(0, 1) : std::make_pair(4, 5), ends);

    // These are the very sides found above, but handing them in beforehand makes the call fail.
    FaceCollDataOneEdgeComp given(2, {0}, {4}, {8, 9});
    const vnbase::Exception e =
        thrownBy([&] { given.determineSides(*plate.geom, *plate.adj, plate.faceEdges(2), false, vertices, 1e-3); });
    EXPECT_EQ(e.getMessage(0), "TOLVEX_assertion_failure");
    EXPECT_EQ(e.getFile(0), "virtcollapsefactopo");
}

TEST(FaceCollSidesOneLoop, UndecidableFacesGiveFalseOrFailWithForce)
{
    // An L of six pieces, no strip.
    const Collapsible ell(collapsetesting::sheetTables({{0, 0}, {4, 0}, {4, 1}, {1, 1}, {1, 4}, {0, 4}},
                                                       {{{{0, 1, 2, 3, 4, 5}}}}));
    const FcsSides s = fcsDetermine(ell, 0, 1e-3);
    EXPECT_FALSE(s.decided);
    EXPECT_TRUE(s.side1.empty() && s.side2.empty() && s.collapsed.empty());
    // Force does not always mean an error: the L raises one, while the equilateral triangle below
    // falls back to a vertex.
    const vnbase::Exception e = thrownBy([&] { fcsDetermine(ell, 0, 1e-3, true); });
    EXPECT_EQ(e.getMessage(0),
              "Failed_to_determine_how_to_collapse_this_face_Use_the_Merge_Edges_or_Collapse_Edges_operation_instead");
    EXPECT_EQ(e.getFile(0), "virtcollapsefactopo");
    ASSERT_EQ(e.nParams(0), 1);
    EXPECT_EQ(e.getParamFirst(0, 0), "Face");
    EXPECT_EQ(e.getParamSecond(0, 0), "1");

    // An equilateral triangle fails both three-piece rules: false, a vertex with force.
    const Collapsible triangle(
        collapsetesting::sheetTables({{0, 0}, {2, 0}, {1, std::sqrt(3.0)}}, {{{{0, 1, 2}}}}));
    EXPECT_FALSE(fcsDetermine(triangle, 0, 1e-3).decided);
    fcsExpectSides(fcsDetermine(triangle, 0, 1e-3, true), {}, {}, {0, 1, 2}, "forced triangle");
    // A thin triangle: the longest side against the two others.
    const Collapsible sliver(collapsetesting::sheetTables({{0, 0}, {10, 0}, {5, 1.5}}, {{{{0, 1, 2}}}}));
    // Edge 0 is 10 long and the others about 5.22 each, 10.44 together, so the two sides nearly
    // match and no edge is left to collapse.
    fcsExpectSides(fcsDetermine(sliver, 0, 1e-3), {0}, {1, 2}, {}, "sliver");
}

TEST(FaceCollSidesOneLoop, SmoothPiecesSplitIntoSidesUnlessOneIsMuchLonger)
{
    // Two pieces: the arc against the chord, lengths ratio 5.2 (300 degrees), 2.4 (240), 1.6 (180).
    struct Case {
        // Angle spanned by the arc. Arc over chord is a / (2 sin(a / 2)) with a in radians, so 240
        // degrees gives 4.19 / 1.73 = 2.4.
        double degrees;
        bool sides;
    };
    for (const Case& c : std::vector<Case>{{300, false}, {240, true}, {180, true}}) {
        const Collapsible segment(collapsetesting::segmentTables(c.degrees * fcsTestPi / 180));
        const FcsSides s = fcsDetermine(segment, 0, 1e-3);
        if (c.sides)
            fcsExpectSides(s, {0}, {1}, {}, std::to_string(c.degrees));
        else
            fcsExpectSides(s, {}, {}, {0, 1}, std::to_string(c.degrees));
    }
    // A full circle leaves a single edge, which cannot be shared between two sides, so it
    // collapses.
    const Collapsible disc(collapsetesting::segmentTables(2 * fcsTestPi));
    fcsExpectSides(fcsDetermine(disc, 0, 1e-3), {}, {}, {0}, "disc");
}

}  // namespace
