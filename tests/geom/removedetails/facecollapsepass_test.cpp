/*
 * Exercises collapsing faces of a virtual geometry to an edge or a vertex, at two levels.
 * fcpCollapse runs the complete operation, including repeated passes and the history, while
 * fcpDescribe and fcpRunPass split it, so a test can alter the collapse descriptions before a
 * single pass uses them. Results are checked by entity counts, by the reported vertices, edges and
 * faces, and by following the history from a duplicate taken beforehand. That duplicate is
 * necessary because the collapse changes the geometry in place.
 */
#include "tqgeom/geom3virtual.h"

#include "../base/standinkernel.h"
#include "collapsetesting.h"
#include "thrown.h"
#include "tqgeom/assochistory.h"
#include "tqgeom/box.h"
#include "tqgeom/edgepolygon.h"
#include "tqgeom/geomassoc.h"
#include "tqgeom/virtcollapsefactopo.h"
#include "tqgeom/virtualtopo.h"
#include "vnvec/tqboolvector.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

using collapsetesting::Collapsible;
using collapsetesting::DVec3;
using tqtolvexgeom::PartTables;
using vngeom::DirAgainst;
using vngeom::DirAlong;
using vngeom::DomAdj;
using Descriptions = std::vector<std::shared_ptr<vngeom::VirtCollapseFacTopo>>;

// A sheet in z = 0.
PartTables fcpSheet(const std::vector<std::pair<double, double>>& xy, const std::vector<std::vector<int>>& loops)
{
    // Lifts the points to z = 0; faces are numbered in the order of the loops.
    std::vector<DVec3> points;
    for (const auto& [x, y] : xy)
        points.emplace_back(x, y, 0);
    return geom3virtualtesting::planeFacesTables(points, loops, false);
}

// The edge of the tables between points a and b.
int fcpEdgeBetween(const PartTables& t, int a, int b)
{
    // Sorting both ends makes the direction of the edge irrelevant. If two edges join the same
    // points, the lower number is returned, and -1 if none does.
    for (std::size_t e = 0; e < t.edges.size(); ++e)
        if (std::minmax(t.edges[e].start, t.edges[e].end) == std::minmax(a, b))
            return static_cast<int>(e);
    return -1;
}

// The cube [0, 4]^3 with its corner (4, 4, 4) cut off 0.05 deep: face 6 the small triangle of
// points 6 (on top and back), 8 (top and right) and 9 (right and back).
PartTables fcpCornerBlock()
{
    // Seven loops over ten points, with the loop's position as the face number. The cut moves each
    // of the points 6, 8 and 9 by 0.05 along one edge of the cube, so the three faces meeting
    // there become pentagons.
    const std::vector<DVec3> points = {{0, 0, 0}, {4, 0, 0}, {4, 4, 0},    {0, 4, 0},    {0, 0, 4},
                                       {4, 0, 4}, {3.95, 4, 4}, {0, 4, 4}, {4, 3.95, 4}, {4, 4, 3.95}};
    return geom3virtualtesting::planeFacesTables(points,
                         {{0, 1, 2, 3}, {4, 5, 8, 6, 7}, {0, 1, 5, 4}, {1, 2, 9, 8, 5}, {2, 3, 7, 6, 9}, {3, 0, 4, 7}, {6, 8, 9}},
                         true);
}

// Compared as a whole, so a failing test prints all three counts through the stream operator
// below.
struct FcpCounts {
    int vertices, edges, faces;
    bool operator==(const FcpCounts&) const = default;
};

FcpCounts fcpCounts(const Geom3Virtual& g) { return {g.getNumVtx(), g.getNumEdg(), g.getNumFac()}; }

std::ostream& operator<<(std::ostream& os, const FcpCounts& c)
{
    return os << c.vertices << " vertices, " << c.edges << " edges, " << c.faces << " faces";
}

// The point of the edge's polygon at its middle.
DVec3 fcpEdgeMiddle(const Geom& g, int e)
{
    // Measured along the polygon by arc length, so on a bent edge this is a point of the edge and
    // not the midpoint between its ends.
    const EdgePolygon& polygon = *g.getEdgePolygon(e, false);
    DVec3 p;
    vngeom::evalEdgeChainPoint(polygon, p, polygon.getArcLength() / 2);
    return p;
}

double fcpDistanceToEdge(const Geom& g, int e, const DVec3& p)
{
    // Projects a single point. The position s along the edge is a required output that is not used
    // here.
    double s = 0, dist = 0;
    g.getEdgePolygon(e, false)->edgeProject(1, &p, &s, &dist, 1e-9);
    return dist;
}

// The history composed over the whole call carries every entity of before that has an image to
// one at the same place (vertex coordinates, edges running through each other's middle, face
// boxes holding the old box), and every entity of after comes from one of before.
void fcpExpectHistoryCarries(const Geom3Virtual& before, Geom3Virtual& after)
{
    // The map and the counts are read with the full mesh geometry on, the state in which
    // fcpCollapse leaves the geometry.
    after.useFullMeshGeometry(true);
    const std::shared_ptr<AssocHistory> history = after.getAssocHistory();
    ASSERT_NE(history, nullptr);
    const vngeom::GeomAssoc& map = *history->getParentMap(0);
    const int countsBefore[] = {before.getNumVtx(), before.getNumEdg(), before.getNumFac()};
    const int countsAfter[] = {after.getNumVtx(), after.getNumEdg(), after.getNumFac()};
    for (int d = 0; d <= 2; ++d) {
        const Sparse& m = map.maps[d][d];
        // Inputs are the columns and outputs the rows of each map, and they must match the entity
        // counts before and after. Otherwise the indices used below could lie outside the
        // geometry.
        ASSERT_EQ(static_cast<int>(m.getN()), countsBefore[d]) << "dimension " << d;
        ASSERT_EQ(static_cast<int>(m.getM()), countsAfter[d]) << "dimension " << d;
        std::vector<std::pair<int, int>> entries;
        m.getSignedEntries(entries);
        std::set<int> reached;
        for (const auto& [in, signedOut] : entries) {
            // An entry's sign carries the orientation; decoding leaves the plain number of the
            // output.
            const int out = vngeom::GeomAssoc::decode(signedOut);
            reached.insert(out);
            if (d == 0) {
                Array<double, 1> a, b;
                before.getVtxCoord(a, in);
                after.getVtxCoord(b, out);
                EXPECT_NEAR((DVec3(a[0], a[1], a[2]) - DVec3(b[0], b[1], b[2])).norm(), 0, 1e-9) << "vertex " << in;
            } else if (d == 1) {
                // One direction is enough, because an edge may be merged into a longer one. The
                // middle of the long edge can lie off the short piece, while the middle of the
                // piece still lies on the long edge.
                const bool through = fcpDistanceToEdge(before, in, fcpEdgeMiddle(after, out)) < 1e-6 ||
                                     fcpDistanceToEdge(after, out, fcpEdgeMiddle(before, in)) < 1e-6;
                EXPECT_TRUE(through) << "edge " << in << " to " << out;
            } else {
                // A neighbour may grow over the collapsed face but must not shrink, so the old box
                // has to fit into the new one up to rounding.
                const std::shared_ptr<vngeom::Box> inner = before.getFacBox(in), outer = after.getFacBox(out);
                for (int axis = 0; axis < 3; ++axis) {
                    EXPECT_GE(inner->getMinCoord()[axis], outer->getMinCoord()[axis] - 1e-9) << "face " << in;
                    EXPECT_LE(inner->getMaxCoord()[axis], outer->getMaxCoord()[axis] + 1e-9) << "face " << in;
                }
            }
        }
        // The set counts each output once however many inputs merge into it; as many members as
        // entities means that none appeared without a source.
        EXPECT_EQ(static_cast<int>(reached.size()), countsAfter[d]) << "dimension " << d;
    }
}

struct FcpResult {
    std::vector<int> vertices, edges, faces;
    double tol;
};

FcpResult fcpCollapse(Geom3Virtual& g, const std::vector<int>& faces, double tol = 0.2, bool force = false,
                      const std::vector<int>& keep = {}, const std::vector<int>& remove = {})
{
    // The tolerance is handed over as a member of the result, so the caller gets back whatever
    // value it has after the call.
    FcpResult r{{}, {}, {}, tol};
    g.useFullMeshGeometry(true);
    // Here the edges to keep and to remove come before the faces, unlike in this helper's own
    // parameters, where the faces come first.
    g.collapseFac(keep, remove, faces, force, r.tol, r.vertices, r.edges, r.faces);
    g.useFullMeshGeometry(true);
    return r;
}

// Canonizing a copied real geometry runs the kernel utilities.
class FaceCollapse : public StandInKernelTest {};

// The four ends of the chamfer become two vertices. Its two short edges vanish and its two long
// ones merge, which takes 3 from 15 edges, and one face goes.
TEST_F(FaceCollapse, SliverCollapsesOntoOneEdgeBetweenItsNeighbours)
{
    const Collapsible block(geom3virtualtesting::chamferedBlockTables());
    // Has to be taken before the collapse; a later copy would only compare the result with itself.
    const auto before = std::dynamic_pointer_cast<Geom3Virtual>(block.geom->duplicate());
    ASSERT_EQ(fcpCounts(*block.geom), (FcpCounts{10, 15, 7}));
    const FcpResult r = fcpCollapse(*block.geom, {5});
    EXPECT_EQ(r.faces, (std::vector<int>{5}));
    // The chamfer's ends shrink to two vertices, its long sides become one edge.
    EXPECT_EQ(fcpCounts(*block.geom), (FcpCounts{8, 12, 6}));
    EXPECT_EQ(r.vertices.size(), 2u);
    EXPECT_EQ(r.edges.size(), 1u);
    fcpExpectHistoryCarries(*before, *block.geom);
}

// Three vertices become one and the three edges between them vanish with the face: 10 - 2, 15 - 3
// and 7 - 1. No edge is left over from the triangle, so the edge result stays empty.
TEST_F(FaceCollapse, SmallCornerTriangleCollapsesToOneVertex)
{
    const Collapsible block(fcpCornerBlock());
    const auto before = std::dynamic_pointer_cast<Geom3Virtual>(block.geom->duplicate());
    ASSERT_EQ(fcpCounts(*block.geom), (FcpCounts{10, 15, 7}));
    // Without force the description builder leaves the triangle undecided.
    EXPECT_TRUE(fcpCollapse(*block.geom, {6}).faces.empty());
    // The same geometry is used again, which works because the attempt without force collapsed
    // nothing.
    const FcpResult r = fcpCollapse(*block.geom, {6}, 0.2, true);
    EXPECT_EQ(r.faces, (std::vector<int>{6}));
    EXPECT_EQ(fcpCounts(*block.geom), (FcpCounts{8, 12, 6}));
    EXPECT_EQ(r.vertices.size(), 1u);
    EXPECT_TRUE(r.edges.empty());
    fcpExpectHistoryCarries(*before, *block.geom);
}


// Builds the descriptions without applying them. Faces that would have to wait for a later pass
// land in a second list, which must be empty here because the helper hands back only the first
// one.
Descriptions fcpDescribe(Collapsible& c, const std::vector<int>& faces, bool force)
{
    Descriptions out;
    std::vector<int> later;
    double tol = 0.2;
    vngeom::VirtCollapseFacTopo::createForFaces(faces, force, *c.geom, *c.geom->virtualTopo(), *c.adj, *c.fullAdj,
                                                tol, out, later);
    EXPECT_TRUE(later.empty());
    return out;
}

// The bits follow the positions in the description list and tell which descriptions were carried
// out.
struct FcpPass {
    bool changed = false;
    std::set<int> vertices;
    std::set<int> edges;
    vnvec::TqBoolVector bits;
    std::shared_ptr<vngeom::GeomAssoc> assoc;
};

// Runs one pass and no repetition. The adjacencies are those stored in the wrapper, so they must
// still describe the geometry: call refresh() after a change before using it again.
FcpPass fcpRunPass(Collapsible& c, Descriptions& descriptions, bool force)
{
    FcpPass pass;
    c.geom->useFullMeshGeometry(true);
    GeomRealCopyWrapper holder(c.geom->geomRealRef());
    pass.changed = c.geom->collapseFacImpl(descriptions, force, holder, *c.adj, *c.fullAdj, pass.vertices, pass.edges,
                                           pass.bits, pass.assoc);
    c.geom->useFullMeshGeometry(true);
    return pass;
}

// The vertex and edge outputs start with stale entries to show that the call clears them, while
// the list of collapsed faces keeps what the caller put in. A history is written even so, with
// equal counts on both sides; the fourth count is the domain.
TEST_F(FaceCollapse, NothingToCollapseOnlyCanonizes)
{
    const Collapsible block(geom3virtualtesting::chamferedBlockTables());
    std::vector<int> collapsed = {9};
    FcpResult r{{3}, {4}, {}, 0};
    block.geom->collapseFac({}, {}, {}, false, r.tol, r.vertices, r.edges, collapsed);
    EXPECT_TRUE(r.vertices.empty() && r.edges.empty());
    EXPECT_EQ(collapsed, (std::vector<int>{9}));
    EXPECT_EQ(fcpCounts(*block.geom), (FcpCounts{10, 15, 7}));
    const std::shared_ptr<AssocHistory> history = block.geom->getAssocHistory();
    ASSERT_NE(history, nullptr);
    std::vector<int> in, out;
    history->getParentMap(0)->getNumInputEnt(in);
    history->getParentMap(0)->getNumOutputEnt(out);
    EXPECT_EQ(in, (std::vector<int>{10, 15, 7, 1}));
    EXPECT_EQ(out, in);
}

// No face is named. The two long sides of the chamfer are given as the edge to keep and the edge
// to remove, and merging them makes the face between them collapse, with the same counts as when
// face 5 is requested.
TEST_F(FaceCollapse, MergedEdgesSelectTheSliverInOnePass)
{
    const PartTables tables = geom3virtualtesting::chamferedBlockTables();
    const Collapsible block(tables);
    const auto before = std::dynamic_pointer_cast<Geom3Virtual>(block.geom->duplicate());
    const FcpResult r = fcpCollapse(*block.geom, {}, 0.2, false, {fcpEdgeBetween(tables, 3, 8)},
                                    {fcpEdgeBetween(tables, 4, 9)});
    EXPECT_EQ(r.faces, (std::vector<int>{5}));
    EXPECT_EQ(fcpCounts(*block.geom), (FcpCounts{8, 12, 6}));
    EXPECT_EQ(r.edges.size(), 1u);
    fcpExpectHistoryCarries(*before, *block.geom);
}

TEST_F(FaceCollapse, InvalidDescriptionIsLeftOutWithoutForce)
{
    const PartTables tables = geom3virtualtesting::chamferedBlockTables();
    for (const bool force : {false, true}) {
        // Each round needs a block of its own, since a pass works in place and the descriptions
        // are built from this geometry's numbering.
        Collapsible block(tables);
        // Collapsing three edges of the bottom to one vertex degenerates it and closes its fourth.
        Descriptions descriptions = fcpDescribe(block, {5}, false);
        // Inserted in front, so bit 0 belongs to the invalid description and bit 1 to the chamfer.
        // Shrinking the chain 0-1-6-5 to a point would leave the edge between 5 and 0 with one
        // vertex at both ends.
        descriptions.insert(descriptions.begin(),
                            std::make_shared<vngeom::VirtCollapseFacTopoVtx>(
                                2, std::vector<int>{0, 1, 5, 6},
                                std::set<int>{fcpEdgeBetween(tables, 0, 1), fcpEdgeBetween(tables, 1, 6),
                                              fcpEdgeBetween(tables, 5, 6)},
                                *block.geom, *block.fullAdj));
        // With force the invalid description makes the whole pass fail; without it the description
        // is dropped and the valid one is still applied.
        if (force) {
            geom3virtualtesting::expectFailure(thrownBy([&] { fcpRunPass(block, descriptions, true); }),
                                               "The_operation_resulted_in_an_invalid_geometry", "", "virtualtopo");
            continue;
        }
        const FcpPass pass = fcpRunPass(block, descriptions, false);
        EXPECT_TRUE(pass.changed);
        EXPECT_FALSE(pass.bits.test(0));
        EXPECT_TRUE(pass.bits.test(1));
        EXPECT_EQ(fcpCounts(*block.geom), (FcpCounts{8, 12, 6}));
    }
}

// Both faces go in one pass, so they are reported under their own numbers 0 and 1. In the first
// case the points at x = 0 and x = 10 leave 2 vertices and 1 edge; in the second x = 6 stays as a
// third vertex and splits the result into 2 edges.
TEST_F(FaceCollapse, StripsSideBySideCollapseTogether)
{
    const struct {
        std::vector<std::pair<double, double>> points;
        std::vector<std::vector<int>> loops;
        FcpCounts after;
        std::string name;
    } cases[] = {
        // Two strips onto the same edge: one group, three long edges merge.
        {{{0, 0}, {10, 0}, {10, 0.1}, {0, 0.1}, {10, 0.2}, {0, 0.2}}, {{0, 1, 2, 3}, {3, 2, 4, 5}}, {2, 1, 0}, "same edge"},
        // The upper strip ends at x = 6: two groups of one set, the lower side split there.
        {{{0, 0}, {10, 0}, {10, 0.1}, {6, 0.1}, {0, 0.1}, {6, 0.2}, {0, 0.2}},
         {{0, 1, 2, 3, 4}, {4, 3, 5, 6}},
         {3, 2, 0},
         "different ends"},
    };
    for (const auto& c : cases) {
        Collapsible sheet(fcpSheet(c.points, c.loops));
        const auto before = std::dynamic_pointer_cast<Geom3Virtual>(sheet.geom->duplicate());
        const FcpResult r = fcpCollapse(*sheet.geom, {0, 1});
        EXPECT_EQ(r.faces, (std::vector<int>{0, 1})) << c.name;
        EXPECT_EQ(fcpCounts(*sheet.geom), c.after) << c.name;
        // Nothing but the collapsed strips was there, so the reported edges and vertices must
        // account for all that remain.
        EXPECT_EQ(static_cast<int>(r.edges.size()), c.after.edges) << c.name;
        EXPECT_EQ(static_cast<int>(r.vertices.size()), c.after.vertices) << c.name;
        fcpExpectHistoryCarries(*before, *sheet.geom);
    }
}

TEST_F(FaceCollapse, ListModeRetriesSetAsideFacesWithTheirNewNumbers)
{
    // The vertical strip's foot is a side of the horizontal strip: it waits for the next pass,
    // where it is face 0.
    Collapsible sheet(fcpSheet({{0, 0}, {10, 0}, {10, 0.1}, {0.1, 0.1}, {0, 0.1}, {0.1, 10}, {0, 10}},
                               {{0, 1, 2, 3, 4}, {4, 3, 5, 6}}));
    const auto before = std::dynamic_pointer_cast<Geom3Virtual>(sheet.geom->duplicate());
    // The reported numbers are those valid in the pass that collapsed the face, so the list can
    // hold the same number twice. Matching old faces to new ones has to go through the history.
    const FcpResult r = fcpCollapse(*sheet.geom, {0, 1});
    EXPECT_EQ(r.faces, (std::vector<int>{0, 0}));
    EXPECT_EQ(sheet.geom->getNumFac(), 0);
    fcpExpectHistoryCarries(*before, *sheet.geom);
}

// Costs are overwritten between describing and running the pass, which makes the choice
// independent of how they are normally computed. Weights 1, 0.5, 0.5 for vertices 6, 8, 9 tie
// between 8 and 9, so the point of 8, (4, 3.95, 4), remains.
TEST_F(FaceCollapse, CheapestKeptAndTiesGoToTheLowerIndex)
{
    // The corner triangle's vertices 6, 8, 9 with given costs: the kept vertex's point remains.
    const struct {
        std::vector<double> costs;
        DVec3 kept;
    } vertexCases[] = {
        {{0.5, 0.5, 0.5}, {3.95, 4, 4}},
        {{1, 0.5, 0.5}, {4, 3.95, 4}},
        {{1, 1, 0.5}, {4, 4, 3.95}},
    };
    for (const auto& c : vertexCases) {
        Collapsible block(fcpCornerBlock());
        Descriptions descriptions = fcpDescribe(block, {6}, true);
        auto& triangle = dynamic_cast<vngeom::VirtCollapseFacTopoVtx&>(*descriptions.at(0));
        // The weights are matched to the vertices by position, so the order is asserted before
        // they are replaced.
        ASSERT_EQ(triangle.vertices, (std::vector<int>{6, 8, 9}));
        triangle.vertexWeights = c.costs;
        const FcpPass pass = fcpRunPass(block, descriptions, true);
        ASSERT_EQ(pass.vertices.size(), 1u);
        Array<double, 1> x;
        block.geom->getVtxCoord(x, *pass.vertices.begin());
        EXPECT_NEAR((DVec3(x[0], x[1], x[2]) - c.kept).norm(), 0, 1e-12);
    }

    // The sliver's long sides with given costs: the kept real edge.
    const PartTables tables = geom3virtualtesting::chamferedBlockTables();
    const int top = fcpEdgeBetween(tables, 3, 8), front = fcpEdgeBetween(tables, 4, 9);
    // The row with equal costs expects the top edge, which is right only while it has the lower
    // number.
    ASSERT_LT(top, front);
    for (const auto& [costTop, costFront, kept] :
         std::vector<std::tuple<double, double, int>>{{1, 1, top}, {2, 1, front}, {1, 2, top}}) {
        Collapsible block(tables);
        Descriptions descriptions = fcpDescribe(block, {5}, false);
        auto& sliver = dynamic_cast<vngeom::VirtCollapseFacTopoEdg&>(*descriptions.at(0));
        // Either long edge can be side A, so the costs are assigned by looking at which edge it
        // holds.
        const bool topIsA = sliver.sideAEdges.front().first == top;
        sliver.sideACost = topIsA ? costTop : costFront;
        sliver.sideBCost = topIsA ? costFront : costTop;
        const FcpPass pass = fcpRunPass(block, descriptions, false);
        ASSERT_EQ(pass.edges.size(), 1u);
        vngeom::VirtualEnt::RealEntList reals;
        // Asks which real edge carries the merged virtual edge. Its number can be compared with
        // the table's edge number, which shows the side that was kept.
        block.geom->virtualTopo()->getKeptRealEnt(1, *pass.edges.begin(), reals, false);
        ASSERT_EQ(reals.size(), 1u);
        EXPECT_EQ(reals[0].first, kept) << costTop << " " << costFront;
    }
}


TEST_F(FaceCollapse, MatchedSideVerticesMayNotCloseAnEdge)
{
    // The strip's side vertices at x = 5 meet at one station; the neighbour's edge between them
    // runs around the strip's end and would become closed.
    PartTables t = fcpSheet({{0, 0}, {5, 0}, {10, 0}, {10, 0.1}, {5, 0.1}, {0, 0.1}}, {{0, 1, 2, 3, 4, 5}, {1, 2, 3, 4}});
    const int around = fcpEdgeBetween(t, 1, 4);
    // The straight edge is turned into a detour: its curve is dropped and a polyline leads it from
    // y = 1 out to x = 12 and back at y = -1, past the strip's end at x = 10.
    PartTables::Edge& edge = t.edges[static_cast<std::size_t>(around)];
    edge.curve3.reset();
    edge.polyline = {{5, 1, 0}, {12, 1, 0}, {12, -1, 0}, {5, -1, 0}};
    // The points are written from vertex 4 at y = 0.1 towards vertex 1 at y = 0, so they are
    // turned round if the edge starts at 1.
    if (edge.start == 1)
        std::reverse(edge.polyline.begin(), edge.polyline.end());
    PartTables::Face& neighbour = t.faces[1];
    // The neighbour's parameter range must cover the detour. The new plane has its origin at zero
    // and unit axes, so parameters equal x and y, and -20 to 20 includes x = 12.
    neighbour.umin = neighbour.vmin = -20;
    neighbour.umax = neighbour.vmax = 20;
    neighbour.surface = std::make_shared<TolvexPlane>(DVec3(0, 0, 0), DVec3(1, 0, 0), DVec3(0, 1, 0), -20, 20, -20, 20);
    Collapsible sheet(t);
    // Vertices 1 and 4 lie opposite each other at x = 5 on the two long sides. Collapsing the
    // strip would make them one vertex and give the detour edge the same start and end, so the
    // call has to fail.
    const vnbase::Exception e = thrownBy([&] { fcpCollapse(*sheet.geom, {0}); });
    geom3virtualtesting::expectFailure(e, "Failed_to_collapse_face", "Edge becomes closed.");
    ASSERT_EQ(e.nParams(0), 1);
    EXPECT_EQ(e.getParamFirst(0, 0), "Edge");
    // The message counts edges from 1, the tables from 0.
    EXPECT_EQ(e.getParamSecond(0, 0), std::to_string(around + 1));
}

}  // namespace
