#include "geom3realtesting.h"
#include "geom3virtualtesting.h"
#include "storedrecord.h"

#include "../base/standinkernel.h"
#include "../narrow/narrowfixtures.h"
#include "blocktables.h"
#include "tqarray/sparse.h"
#include "tqdatacarrier/renderdraw2d.h"
#include "tqdatacarrier/rendergeom3d.h"
#include "tqgeom/geom3virtualrendercache.h"
#include "tqgeom/virtualtopo.h"
#include "tqtolvexgeom/tessellation.h"
#include "tqutil/exception.h"
#include "tqutil/prop.h"

#include "thrown.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using geom3virtualtesting::expectFailure;
using geom3virtualtesting::virtualOver;
using tqtolvexgeom::PartTables;
using vnvec::DVec3;

struct G3vzCounts {
    int vertices, edges, faces, domains;
    bool operator==(const G3vzCounts&) const = default;
};

std::ostream& operator<<(std::ostream& os, const G3vzCounts& c)
{
    return os << c.vertices << " vertices, " << c.edges << " edges, " << c.faces << " faces, " << c.domains
              << " domains";
}

G3vzCounts g3vzCounts(const Geom3Virtual& g) { return {g.getNumVtx(), g.getNumEdg(), g.getNumFac(), g.getNumDom()}; }

// The input and output counts of block d to d of the history's one map.
std::pair<int, int> g3vzHistorySize(const Geom3Virtual& g, int d)
{
    const Sparse& m = onlyParent(g).maps[static_cast<std::size_t>(d)][static_cast<std::size_t>(d)];
    return {static_cast<int>(m.getN()), static_cast<int>(m.getM())};
}

// Face collapse canonizes a copied real geometry through the kernel utilities.
class Geom3Virtualize : public StandInKernelTest {};

TEST_F(Geom3Virtualize, IgnoredVerticesGoUnlessForceKeptWhileEdgesAreIgnored)
{
    struct Case {
        std::vector<int> ignoredEdges;
        std::vector<int> ignoredVertices;
        std::vector<int> forceKept;
        int numVtx;
        std::vector<int> keptSlitEnds;
    };
    // The block with the slit edge 13 from vertex 9 to 10 inside its top face: ignoring the slit
    // takes its ends along.
    for (const Case& c : {Case{{13}, {}, {}, 9, {}}, Case{{13}, {}, {9}, 10, {9}}, Case{{13}, {}, {9, 10}, 11, {9, 10}},
                          Case{{13}, {9}, {9}, 10, {9}}}) {
        const auto block = Tolvex3Part::fromTables(geom3realtesting::blockWithClosedAndInnerEdgeTables());
        const auto g = virtualOver(block);
        g->setRenderCache(std::make_shared<vngeom::Geom3VirtualRenderCache>(*block));
        vnbase::Prop op, out;
        if (!c.ignoredEdges.empty())
            op.setVectorInt("ignoedg", c.ignoredEdges);
        if (!c.ignoredVertices.empty())
            op.setVectorInt("ignovtx", c.ignoredVertices);
        op.setVectorInt("forcekeepvtx", c.forceKept);
        g->virtualize(op, out);
        const std::string label = "edges " + std::to_string(c.ignoredEdges.size()) + ", vertices " +
                                  std::to_string(c.ignoredVertices.size()) + ", force-kept " +
                                  std::to_string(c.forceKept.size());
        EXPECT_EQ(g->getNumFac(), 6) << label;
        EXPECT_EQ(g->getNumVtx(), c.numVtx) << label;
        std::vector<int> kept;
        for (int r : {9, 10})
            if (g->virtualTopoConstRef().getVirtualEntIx(0, r) >= 0)
                kept.push_back(r);
        EXPECT_EQ(kept, c.keptSlitEnds) << label;
        EXPECT_EQ(g->getRenderCache(), nullptr) << label;
        EXPECT_TRUE(out.getPropNames().empty()) << label;
    }
}

TEST_F(Geom3Virtualize, ForceKeptVertexStaysOnlyWhenFacesAreComposed)
{
    // Vertex 10 joins the two straight edges of the path across the cut front face; a composite
    // of one face changes nothing but brings "forcekeepvtx" into effect.
    for (bool composeFaces : {false, true}) {
        const auto g = virtualOver(geom3virtualtesting::cutFrontBlockTables());
        vnbase::Prop op, out;
        op.setVectorInt("ignovtx", {10});
        op.setVectorInt("forcekeepvtx", {10});
        if (composeFaces)
            op.setVectorInt("compfac", {0});
        g->virtualize(op, out);
        EXPECT_EQ(g3vzCounts(*g), composeFaces ? (G3vzCounts{11, 16, 7, 1}) : (G3vzCounts{10, 15, 7, 1}))
            << "compfac " << composeFaces;
    }
}

TEST_F(Geom3Virtualize, CompositeFacesAndEdges)
{
    const auto g = virtualOver(tqtolvexgeom::blockTables({0, 0, 0}, {1, 1, 1}));
    vnbase::Prop op, out;
    op.setVectorInt("compfac", {0, 2});
    op.setInt("ignoadj", 0);
    g->virtualize(op, out);
    EXPECT_EQ(g3vzCounts(*g), (G3vzCounts{8, 11, 5, 1}));

    // The two edges left at vertex 1 between the composite and the right face join.
    vnbase::Prop op2, out2;
    op2.setVectorInt("ignovtx", {1});
    g->virtualize(op2, out2);
    EXPECT_EQ(g3vzCounts(*g), (G3vzCounts{7, 10, 5, 1}));
}

TEST_F(Geom3Virtualize, NoOperationKeyResetsTheHistoryOnly)
{
    const auto g = virtualOver(tqtolvexgeom::blockTables({0, 0, 0}, {1, 1, 1}));
    vnbase::Prop first, out;
    first.setVectorInt("compfac", {0, 2});
    g->virtualize(first, out);
    ASSERT_EQ(g3vzHistorySize(*g, 2), std::make_pair(6, 5));
    g->setRenderCache(std::make_shared<vngeom::Geom3VirtualRenderCache>(
        dynamic_cast<const Geom3Real&>(g->geomRealConstRef().geomReal())));

    vnbase::Prop none, noneOut;
    g->virtualize(none, noneOut);
    EXPECT_TRUE(noneOut.getPropNames().empty());
    EXPECT_EQ(g->getRenderCache(), nullptr);
    EXPECT_EQ(g3vzCounts(*g), (G3vzCounts{8, 11, 5, 1}));
    for (int d = 0; d <= 2; ++d) {
        Pairs identity;
        for (int i = 0; i < g->getNumEnt(d); ++i)
            identity.emplace_back(i, i);
        EXPECT_EQ(entries(onlyParent(*g), d), identity) << "dimension " << d;
    }
}

TEST_F(Geom3Virtualize, IgnoredFaceFeedsTheLaterIgnores)
{
    struct Case {
        int ignoreAdjacent;
        G3vzCounts after;
    };
    // The face between the stacked blocks: the two domains join, and with "ignoadj" its edges
    // and then their vertices go, leaving one plain block outline.
    for (const Case& c : {Case{0, {12, 20, 10, 1}}, Case{1, {8, 12, 6, 1}}}) {
        const auto g = virtualOver(blocktesting::stackedBlocks());
        vnbase::Prop op, out;
        op.setVectorInt("ignofac", {1});
        op.setInt("ignoadj", c.ignoreAdjacent);
        g->virtualize(op, out);
        EXPECT_EQ(g3vzCounts(*g), c.after) << "ignoadj " << c.ignoreAdjacent;
        EXPECT_TRUE(out.getPropNames().empty());
        EXPECT_EQ(g3vzHistorySize(*g, 2).first, 11);
    }
}

TEST_F(Geom3Virtualize, FaceCollapseWritesItsResults)
{
    struct Case {
        int ignoreMerged;
        int ignoreAdjacent;
        G3vzCounts after;
        bool collapsedListed;
    };
    // The chamfer sliver collapses onto one edge between top and front; with "ignomerged" that
    // edge is ignored and, "ignoadj" forced on, its ends too.
    for (const Case& c : {Case{0, 1, {8, 12, 6, 1}, true}, Case{1, 0, {6, 9, 5, 1}, false},
                          Case{1, 1, {6, 9, 5, 1}, false}}) {
        const auto g = virtualOver(geom3virtualtesting::chamferedBlockTables());
        vnbase::Prop op, out;
        op.setVectorInt("collfac", {5});
        op.setDouble("collfactovtxtol", 0.2);
        op.setInt("forcecollapse", 0);
        op.setInt("ignomerged", c.ignoreMerged);
        op.setInt("ignoadj", c.ignoreAdjacent);
        g->virtualize(op, out);
        const std::string label = "ignomerged " + std::to_string(c.ignoreMerged) + ", ignoadj " +
                                  std::to_string(c.ignoreAdjacent);
        EXPECT_EQ(g3vzCounts(*g), c.after) << label;
        EXPECT_DOUBLE_EQ(out.getDouble("collfactovtxtol"), 0.2) << label;
        EXPECT_EQ(out.got("collapsedfac"), c.collapsedListed) << label;
        if (c.collapsedListed) {
            EXPECT_EQ(out.getVectorInt("collapsedfac"), std::vector<int>{5}) << label;
        }
        EXPECT_EQ(g3vzHistorySize(*g, 2), std::make_pair(7, c.after.faces)) << label;
    }
}

// A face named more than once collapses once: object, history and results as for one naming.
TEST_F(Geom3Virtualize, FaceNamedTwiceCollapsesOnce)
{
    const auto collapse = [](const std::vector<int>& faces, vnbase::Prop& out) {
        const auto g = virtualOver(geom3virtualtesting::chamferedBlockTables());
        vnbase::Prop op;
        op.setVectorInt("collfac", faces);
        op.setDouble("collfactovtxtol", 0.2);
        op.setInt("forcecollapse", 1);
        g->virtualize(op, out);
        return g;
    };
    vnbase::Prop once, twice;
    const auto expected = collapse({5}, once);
    const auto g = collapse({5, 5, 5}, twice);
    EXPECT_EQ(g3vzCounts(*g), (G3vzCounts{8, 12, 6, 1}));
    EXPECT_EQ(payloadOf(*g), payloadOf(*expected));
    EXPECT_EQ(twice.getVectorInt("collapsedfac"), once.getVectorInt("collapsedfac"));
    for (int d = 0; d <= 2; ++d)
        EXPECT_EQ(g3vzHistorySize(*g, d), g3vzHistorySize(*expected, d)) << "dimension " << d;
}

// The entity of dimension d (edge or face) whose corners average to centre.
int g3vzEntityAt(const Geom3Virtual& g, int d, const DVec3& centre)
{
    const auto& corners = g.getDomAdj()->getAdjForDimPair(d, 0, vngeom::MergeVoidRegions);
    Array<double, 1> x;
    for (std::size_t e = 0; e < corners.size(); ++e) {
        DVec3 mean(0, 0, 0);
        for (const auto& [v, sign] : corners[e]) {
            g.getVtxCoord(x, v);
            mean += DVec3(x.data()[0], x.data()[1], x.data()[2]) / static_cast<double>(corners[e].size());
        }
        if ((mean - centre).norm() < 1e-9)
            return static_cast<int>(e);
    }
    ADD_FAILURE() << "no entity of dimension " << d << " at the centre";
    return 0;
}

// On the side y = 0 of a box of unit faces, ignoring the edges from (1, 0, 2) to (3, 0, 2) joins
// the faces above and below them and leaves (2, 0, 2) inside the edge from (2, 0, 1) to
// (2, 0, 3). Collapsing the joined face [1, 2] x [1, 3] (five corners, (1, 0, 2) among them)
// merges that edge with the one through (1, 0, 2), split where (2, 0, 2) lies. The merge of the
// face's end corners leaves that inner vertex out, so the split brings it back and the collapse
// succeeds with a valid topology.
TEST_F(Geom3Virtualize, FaceCollapseSplitsAnEdgeAtTheVertexInsideIt)
{
    const auto g = virtualOver(geom3virtualtesting::unitFacedBoxTables(DVec3(0, 0, 0), 4, 4, 4));
    vnbase::Prop ignore, ignored;
    ignore.setVectorInt("ignoedg", {g3vzEntityAt(*g, 1, DVec3(1.5, 0, 2)), g3vzEntityAt(*g, 1, DVec3(2.5, 0, 2))});
    g->virtualize(ignore, ignored);
    ASSERT_EQ(g3vzCounts(*g), (G3vzCounts{97, 189, 94, 1}));
    vnbase::Prop collapse, out;
    collapse.setVectorInt("collfac", {g3vzEntityAt(*g, 2, DVec3(1.4, 0, 2))});
    collapse.setInt("forcecollapse", 1);
    g->virtualize(collapse, out);
    EXPECT_EQ(g3vzCounts(*g), (G3vzCounts{95, 186, 93, 1}));
    EXPECT_NO_THROW(g->virtualTopoConstRef().checkConsistency(*g->geomRealConstRef().geomReal().getDomAdj()));
}

TEST_F(Geom3Virtualize, HistoryCarriesFaceAndEdgeCollapse)
{
    const auto g = virtualOver(geom3virtualtesting::chamferedBlockTables());
    vnbase::Prop op, out;
    op.setVectorInt("collfac", {5});
    op.setDouble("collfactovtxtol", 0.2);
    op.setInt("forcecollapse", 0);
    op.setVectorInt("colledg", {0});
    g->virtualize(op, out);
    // The chamfer's eight vertices and fifteen edges lead to the collapsed box's seven and eleven.
    EXPECT_EQ(g3vzCounts(*g), (G3vzCounts{7, 11, 6, 1}));
    EXPECT_EQ(g3vzHistorySize(*g, 0), std::make_pair(10, 7));
    EXPECT_EQ(g3vzHistorySize(*g, 1), std::make_pair(15, 11));
    EXPECT_EQ(g3vzHistorySize(*g, 2), std::make_pair(7, 6));
    EXPECT_EQ(out.getVectorInt("collapsedfac"), std::vector<int>{5});
}

TEST_F(Geom3Virtualize, EdgeCollapseAndVertexMerge)
{
    struct Case {
        const char* key;
        std::vector<int> value;
    };
    // Edge 0 of the block runs from vertex 0 to 1; either way both become one vertex.
    for (const Case& c : {Case{"colledg", {0}}, Case{"mergvtx", {0, 1}}, Case{"mergvtx", {1, 0}}}) {
        const auto g = virtualOver(tqtolvexgeom::blockTables({0, 0, 0}, {1, 1, 1}));
        vnbase::Prop op, out;
        op.setVectorInt(c.key, c.value);
        g->virtualize(op, out);
        EXPECT_EQ(g3vzCounts(*g), (G3vzCounts{7, 11, 6, 1})) << c.key;
        EXPECT_EQ(g3vzHistorySize(*g, 0), std::make_pair(8, 7)) << c.key;
        EXPECT_TRUE(out.getPropNames().empty()) << c.key;
    }
}

TEST_F(Geom3Virtualize, EdgeCollapseChecksEveryEdge)
{
    // Collapsing the slit in the top face leaves the closed circle in the bottom face, an edge
    // with both ends on one vertex.
    // The refusal comes after the collapse was applied; the object, its history and its render
    // cache are put back as they were.
    const auto block = Tolvex3Part::fromTables(geom3realtesting::blockWithClosedAndInnerEdgeTables());
    const auto g = virtualOver(block);
    vnbase::Prop none, ignored;
    g->virtualize(none, ignored);
    const auto cache = std::make_shared<vngeom::Geom3VirtualRenderCache>(*block);
    g->setRenderCache(cache);
    const std::vector<char> record = payloadOf(*g);
    const auto history = g->getAssocHistory();
    const G3vzCounts counts = g3vzCounts(*g);
    vnbase::Prop op, out;
    op.setVectorInt("colledg", {13});
    expectFailure(thrownBy([&] { g->virtualize(op, out); }), "The_operation_resulted_in_an_invalid_geometry");
    EXPECT_EQ(payloadOf(*g), record);
    EXPECT_EQ(g->getAssocHistory(), history);
    EXPECT_EQ(g->getRenderCache(), cache);
    EXPECT_EQ(g3vzCounts(*g), counts);
}

TEST_F(Geom3Virtualize, SlitLeftByAnIgnoredEdgeIsAccepted)
{
    // Ignoring edge 14 of the cut front face joins its two halves across it; edge 15 stays as a
    // slit with the joined face on both sides, each real half on one side.
    const auto g = virtualOver(geom3virtualtesting::cutFrontBlockTables());
    vnbase::Prop op, out;
    op.setVectorInt("ignoedg", {14});
    op.setInt("ignoadj", 0);
    g->virtualize(op, out);
    EXPECT_EQ(g->getNumFac(), 6);
    EXPECT_EQ(g->getNumEdg(), 15);
    EXPECT_FALSE(g->selfIntersectingFac());
}

// The square [0, 2]^2 in z = 0 with a flap in x = 1 standing on edge 5 from (1, 0, 0) to
// (1, 1, 0), and a triangle in y = 0 joining the square's edge 0 to the flap's edge 8. The
// square is one face holding edge 5 inside it (edges 0 .. 9), or, cut, two faces on either
// side of edges 5 and 10 (to (1, 2, 0); edges 0 .. 11, face 1 the half x >= 1). Faces in
// order: the square or its halves, the flap, the triangle; the exterior on both sides of each.
geom3virtualtesting::PartTables g3vzFlapTables(bool cut)
{
    using geom3virtualtesting::openPlaneFace;
    using vnvec::DVec3;
    geom3virtualtesting::PartTables t;
    t.sdim = 3;
    for (const DVec3& p : {DVec3(0, 0, 0), DVec3(2, 0, 0), DVec3(2, 2, 0), DVec3(0, 2, 0), DVec3(1, 0, 0),
                           DVec3(1, 1, 0), DVec3(1, 0, 1), DVec3(1, 1, 1), DVec3(1, 2, 0)})
        t.vertices.push_back({p});
    std::vector<std::pair<int, int>> ends{{0, 4}, {4, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 7}, {7, 6}, {6, 4}, {6, 0}};
    if (cut) {
        ends[3] = {8, 3};
        ends.insert(ends.end(), {{5, 8}, {2, 8}});
    }
    for (const auto& [a, b] : ends)
        t.edges.push_back(geom3virtualtesting::lineEdge(t, a, b));
    const DVec3 o(0, 0, 0), ex(1, 0, 0), ey(0, 1, 0), ez(0, 0, 1);
    if (cut) {
        t.faces.push_back(openPlaneFace(o, ex, ey, {{0, 1}, {5, 1}, {10, 1}, {3, 1}, {4, 1}}));
        t.faces.push_back(openPlaneFace(o, ex, ey, {{1, 1}, {2, 1}, {11, 1}, {10, -1}, {5, -1}}));
    } else {
        t.faces.push_back(openPlaneFace(o, ex, ey, {{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 2}}));
    }
    t.faces.push_back(openPlaneFace(DVec3(1, 0, 0), ey, ez, {{5, 1}, {6, 1}, {7, 1}, {8, 1}}));
    t.faces.push_back(openPlaneFace(o, ex, ez, {{0, 1}, {8, -1}, {9, 1}}));
    return t;
}

TEST_F(Geom3Virtualize, SlitTouchedThroughMoreThanTwoSidesIsRefused)
{
    // Ignoring the edges to the triangle (and between the halves) joins every face into one that
    // lies on both sides of edge 5: through the square on both sides and the flap, or through
    // the two halves and the flap.
    struct Case {
        const char* what;
        bool cut;
        std::vector<int> ignored;
    };
    for (const Case& c : {Case{"one face on both sides", false, {0, 8}}, Case{"three faces", true, {10, 0, 8}}}) {
        const auto g = virtualOver(g3vzFlapTables(c.cut));
        const int faces = g->getNumFac();
        vnbase::Prop op, out;
        op.setVectorInt("ignoedg", c.ignored);
        op.setInt("ignoadj", 0);
        expectFailure(thrownBy([&] { g->virtualize(op, out); }), "The_operation_resulted_in_an_invalid_geometry",
                      "Self-intersecting face generated.");
        EXPECT_EQ(g->getNumFac(), faces) << c.what << ": the composite is undone";
    }
    // Joining only the halves leaves the flap beside the slit: accepted.
    const auto g = virtualOver(g3vzFlapTables(true));
    vnbase::Prop op, out;
    op.setVectorInt("ignoedg", {10});
    op.setInt("ignoadj", 0);
    g->virtualize(op, out);
    EXPECT_EQ(g->getNumFac(), 3);
    EXPECT_FALSE(g->selfIntersectingFac());
}

// The narrow-region collapse of the faces at width 0.5 on the part's tessellation, the part
// being the render source.
vnbase::Prop g3vzNarrowOp(const std::shared_ptr<Tolvex3Part>& real, const std::vector<int>& faces, bool force)
{
    vnbase::Prop op;
    op.setVectorInt("collfacregions", faces);
    op.setDouble("collfacnarrowtol", 0.5);
    op.setInt("forcecollapse", force ? 1 : 0);
    op.set("render", std::shared_ptr<vndatacarrier::RenderDrawGeom>(tqtolvexgeom::tessellate(*real)));
    op.set("meshrender", std::shared_ptr<GeomMesh>(real));
    return op;
}

TEST_F(Geom3Virtualize, NarrowRegionCollapseWritesItsResults)
{
    struct Case {
        std::vector<double> levels;
        std::vector<int> collapsedFaces;
        G3vzCounts after;
    };
    // Face 1 is the strip [0, 10] x [4, 4.2] between wide faces; it collapses in one pass. The
    // sliver face 3 of the second stack collapses first, and both steps write their results.
    for (const Case& c : {Case{{0, 4, 4.2, 8}, {}, {6, 7, 2, 1}}, Case{{0, 4, 4.2, 8, 8.05, 12}, {3}, {8, 10, 3, 1}}}) {
        const auto real = Tolvex3Part::fromTables(narrowtest::stackTables(c.levels));
        const auto g = virtualOver(real);
        vnbase::Prop op = g3vzNarrowOp(real, {1}, false), out;
        if (!c.collapsedFaces.empty()) {
            op.setVectorInt("collfac", c.collapsedFaces);
            op.setDouble("collfactovtxtol", 0.2);
        }
        g->virtualize(op, out);
        const std::string label = std::to_string(c.levels.size()) + " levels";
        EXPECT_EQ(g3vzCounts(*g), c.after) << label;
        EXPECT_DOUBLE_EQ(out.getDouble("collfacnarrowtol"), 0.5) << label;
        EXPECT_EQ(out.getVectorInt("facprocessed"), std::vector<int>{1}) << label;
        EXPECT_EQ(out.getInt("narrowfound"), 1) << label;
        EXPECT_EQ(out.getInt("narrowcoll"), 1) << label;
        EXPECT_EQ(out.got("collapsedfac"), !c.collapsedFaces.empty()) << label;
        EXPECT_EQ(g3vzHistorySize(*g, 2), std::make_pair(static_cast<int>(c.levels.size()) - 1, c.after.faces))
            << label;
    }
}

TEST_F(Geom3Virtualize, NarrowRegionWidthTestSparesThinWallCapsUnlessForced)
{
    // The rim face 2 of the 10 x 4 x 0.1 plate is a strip capping the plate's thin wall.
    struct Case {
        bool force;
        int regions;
        G3vzCounts after;
    };
    for (const Case& c : {Case{false, 0, {8, 12, 6, 1}}, Case{true, 1, {6, 9, 5, 1}}}) {
        SCOPED_TRACE(c.force ? "with force" : "without force");
        const auto real = Tolvex3Part::fromTables(tqtolvexgeom::blockTables(DVec3(0, 0, 0), DVec3(10, 4, 0.1)));
        const auto g = virtualOver(real);
        vnbase::Prop op = g3vzNarrowOp(real, {2}, c.force), out;
        g->virtualize(op, out);
        EXPECT_EQ(g3vzCounts(*g), c.after);
        EXPECT_EQ(out.getInt("narrowfound"), c.regions);
        EXPECT_EQ(out.getInt("narrowcoll"), c.regions);
        EXPECT_EQ(out.getVectorInt("facprocessed"), c.force ? std::vector<int>{2} : std::vector<int>{});
    }
}

TEST_F(Geom3Virtualize, NarrowRegionRetryDropsTheRegionThatFailed)
{
    // Strips 1 and 3; an isolated vertex inside strip 3 keeps it from collapsing. Without force
    // strip 3 is dropped and strip 1 collapses in the retry; with force the failure is refused
    // for face 4 after the attempt was undone. The tessellation, which draws no isolated vertex,
    // is that of the stack without it: the vertex comes last, so the numbers agree.
    const std::vector<double> levels{0, 4, 4.2, 8, 8.2, 12};
    const auto drawn = Tolvex3Part::fromTables(narrowtest::stackTables(levels));
    for (const bool force : {false, true}) {
        SCOPED_TRACE(force ? "with force" : "without force");
        const auto real = Tolvex3Part::fromTables(narrowtest::stackTables(levels, {DVec3(5, 8.1, 0)}));
        const auto g = virtualOver(real);
        const G3vzCounts before = g3vzCounts(*g);
        vnbase::Prop op = g3vzNarrowOp(drawn, {1, 3}, force), out;
        if (force) {
            const vnbase::Exception e = thrownBy([&] { g->virtualize(op, out); });
            ASSERT_FALSE(e.empty());
            EXPECT_EQ(e.getMessage(0), "Failed_to_determine_narrow_face_region");
            ASSERT_EQ(e.nParams(0), 1);
            EXPECT_EQ(e.getParamSecond(0, 0), "4");
            EXPECT_EQ(g3vzCounts(*g), before);
            continue;
        }
        g->virtualize(op, out);
        EXPECT_EQ(out.getInt("narrowfound"), 2);
        EXPECT_EQ(out.getInt("narrowcoll"), 1);
        EXPECT_EQ(out.getVectorInt("facprocessed"), std::vector<int>{1});
        EXPECT_EQ(g3vzCounts(*g), (G3vzCounts{before.vertices - 2, before.edges - 3, 4, 1}));
        EXPECT_EQ(g3vzHistorySize(*g, 2), std::make_pair(5, 4));
    }
}

// A part whose render data is of a 2D kind.
class G3vzFlatRenderSource : public Tolvex3Part {
public:
    using Tolvex3Part::Tolvex3Part;
    std::shared_ptr<vndatacarrier::RenderDrawGeom> generateRenderDraw(const std::shared_ptr<GeomMesh>&,
                                                                      int) const override
    {
        return std::make_shared<vndatacarrier::RenderDraw2D>(7, 1);
    }
};

TEST_F(Geom3Virtualize, NarrowRegionPieceLeftByTheCutIsSearchedAgain)
{
    // The quadrilateral widens from 0.2 at x = 0 to 2 at x = 10: its narrow end is cut off and
    // collapsed, and the piece left over is searched on the render source's triangulation of the
    // changed object, where it holds no region. The processed faces are those of the first pass.
    const PartTables tables = narrowtest::tablesOf(
        narrowtest::polygonFace({{DVec3(0, 0, 0), DVec3(10, 0, 0), DVec3(10, 2, 0), DVec3(0, 0.2, 0)}}));
    const auto real = Tolvex3Part::fromTables(tables);
    const auto g = virtualOver(real);
    vnbase::Prop op = g3vzNarrowOp(real, {0}, false), out;
    g->virtualize(op, out);
    EXPECT_EQ(g3vzCounts(*g), (G3vzCounts{4, 4, 1, 1}));
    EXPECT_EQ(out.getInt("narrowfound"), 1);
    EXPECT_EQ(out.getInt("narrowcoll"), 1);
    EXPECT_EQ(out.getVectorInt("facprocessed"), std::vector<int>{0});

    // Sources that cannot render the changed object, or render it of another kind, fail the
    // second pass.
    struct Case {
        const char* what;
        std::shared_ptr<GeomMesh> source;
        const char* key;
        const char* detail;
    };
    const Case cases[] = {
        {"no kernel part", std::make_shared<Geom3Virtual>(), "Unsupported_operation_on_this_type_of_object", ""},
        {"2D render data", std::make_shared<G3vzFlatRenderSource>(tables), "Internal_geometry_error",
         "RenderDrawGeom3D object expected"},
    };
    for (const Case& c : cases) {
        const auto again = virtualOver(real);
        op.set("meshrender", c.source);
        const vnbase::Exception e = thrownBy([&] { again->virtualize(op, out); });
        ASSERT_FALSE(e.empty()) << c.what;
        EXPECT_EQ(e.getMessage(0), c.key) << c.what;
        EXPECT_EQ(e.getDetail(0), c.detail) << c.what;
    }
}

// A part that renders itself whatever geometry it is asked for.
class G3vzSelfRenderSource : public Tolvex3Part {
public:
    using Tolvex3Part::Tolvex3Part;
    std::shared_ptr<vndatacarrier::RenderDrawGeom> generateRenderDraw(const std::shared_ptr<GeomMesh>&,
                                                                      int) const override
    {
        return tqtolvexgeom::tessellate(*this);
    }
};

TEST_F(Geom3Virtualize, NarrowRegionFoundOnlyInALaterPassIsNotProcessed)
{
    // Both ends of the pentagon are 0.2 wide, but the render data at the call is that of a copy
    // whose right end is wide: the first pass cuts off and collapses the left end only, and the
    // second pass finds the right end on the render source's data of the changed object and
    // collapses it too. A source that draws the copy again finds nothing there. The processed
    // faces are those of the first pass either way.
    const auto pentagon = [](double rightEnd) {
        return narrowtest::tablesOf(narrowtest::polygonFace(
            {{DVec3(0, 0, 0), DVec3(10, 0, 0), DVec3(10, rightEnd, 0), DVec3(5, 2, 0), DVec3(0, 0.2, 0)}}));
    };
    const auto real = Tolvex3Part::fromTables(pentagon(0.2));
    const auto drawn = std::make_shared<G3vzSelfRenderSource>(pentagon(1.5));
    struct Case {
        const char* what;
        std::shared_ptr<GeomMesh> source;
        int regions;
    };
    for (const Case& c : {Case{"the changed object drawn", real, 2}, Case{"the copy drawn again", drawn, 1}}) {
        SCOPED_TRACE(c.what);
        const auto g = virtualOver(real);
        vnbase::Prop op = g3vzNarrowOp(drawn, {0}, false), out;
        op.set("meshrender", c.source);
        g->virtualize(op, out);
        EXPECT_EQ(out.getInt("narrowfound"), c.regions);
        EXPECT_EQ(out.getInt("narrowcoll"), c.regions);
        EXPECT_EQ(out.getVectorInt("facprocessed"), std::vector<int>{0});
        EXPECT_EQ(g3vzCounts(*g), (G3vzCounts{5, 5, 1, 1}));
    }
}

TEST_F(Geom3Virtualize, NarrowRegionEndingNearACornerCollapses)
{
    // A taper 0.2 wide at x = 0 and 2 wide at x = 10, narrower than 0.5 up to x = 1.67, with a
    // corner in its lower side just before or after that end. Every vertex lies inside the
    // plane's parameter box, as the cut's segments need.
    for (const double corner : {1.5, 1.8}) {
        SCOPED_TRACE(corner);
        const auto real = Tolvex3Part::fromTables(narrowtest::tablesOf(narrowtest::polygonFace(
            {{DVec3(0, 1, 0), DVec3(corner, 0.95, 0), DVec3(10, 1, 0), DVec3(10, 3, 0), DVec3(0, 1.2, 0)}})));
        const auto g = virtualOver(real);
        vnbase::Prop op = g3vzNarrowOp(real, {0}, false), out;
        g->virtualize(op, out);
        EXPECT_EQ(out.getInt("narrowfound"), 1);
        EXPECT_EQ(out.getInt("narrowcoll"), 1);
        EXPECT_EQ(g3vzCounts(*g), (G3vzCounts{5, 5, 1, 1}));
    }
}

TEST_F(Geom3Virtualize, RefusalsComeBeforeAnyChange)
{
    using Setter = std::function<void(vnbase::Prop&)>;
    const auto narrow = [](const std::shared_ptr<vndatacarrier::RenderDrawGeom>& render) {
        return [render](vnbase::Prop& op) {
            op.setVectorInt("collfacregions", {0});
            op.setInt("forcecollapse", 0);
            op.set("render", render);
            op.set("meshrender", std::shared_ptr<GeomMesh>());
        };
    };
    struct Case {
        const char* name;
        Setter set;
        const char* message;
        const char* detail;
    };
    const Case cases[] = {
        {"forcekeepvtx past the vertices", [](vnbase::Prop& op) { op.setVectorInt("forcekeepvtx", {8}); },
         "Vertex_index_is_not_valid", ""},
        {"forcekeepvtx negative", [](vnbase::Prop& op) { op.setVectorInt("forcekeepvtx", {-1}); },
         "Vertex_index_is_not_valid", ""},
        {"collfac past the faces",
         [](vnbase::Prop& op) {
             op.setVectorInt("collfac", {0, 6});
             op.setInt("forcecollapse", 0);
         },
         "Face_index_not_valid", ""},
        {"mergedgremove negative", [](vnbase::Prop& op) { op.setVectorInt("mergedgremove", {-1}); },
         "Edge_index_is_not_valid", ""},
        {"2D render", narrow(std::make_shared<vndatacarrier::RenderDraw2D>(7, 1)), "Internal_geometry_error",
         "RenderDrawGeom3D object expected"},
        {"no render source", narrow(std::make_shared<vndatacarrier::RenderGeom3D>()), "Internal_geometry_error",
         "GeomMesh object expected"},
    };
    for (const Case& c : cases) {
        const auto g = virtualOver(tqtolvexgeom::blockTables({0, 0, 0}, {1, 1, 1}));
        vnbase::Prop op, out;
        op.setVectorInt("ignoedg", {0});
        c.set(op);
        const vnbase::Exception e = thrownBy([&] { g->virtualize(op, out); });
        expectFailure(e, c.message, c.detail, std::string(c.name) == "2D render" ? "renderingmesh3d" : "geom3virtual");
        EXPECT_EQ(g3vzCounts(*g), (G3vzCounts{8, 12, 6, 1})) << c.name;
    }
}

}  // namespace
