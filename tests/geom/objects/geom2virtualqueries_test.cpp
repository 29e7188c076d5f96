/*
 * Tests a planar geometry whose vertices and edges are mapped onto a real geometry by a topology
 * that can be changed. Each test builds the object over small line tables, where the topology is
 * still the identity. Most then join, drop or replace entities and compare the answers with values
 * worked out by hand. A join or a reversal has to be followed by a refresh of the shown geometry
 * and a new set of arc-length parameters before an edge is evaluated. Indices after a change are
 * virtual, so checks against the input go through getRealVtxIx or the part lists.
 */
#include "geom2virtualtesting.h"

#include "thrown.h"
#include "tqgeom/box.h"
#include "tqgeom/edgewrapper.h"
#include "tqgeom/initializegeom.h"
#include "tqgeom/virtualentity.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using IsolList = std::vector<std::pair<bool, int>>;

class Geom2VirtualQueries : public ::testing::Test {
protected:
    // Runs once before the first test of the suite; the tests share this set-up but build their
    // own geometry objects.
    static void SetUpTestSuite() { vngeom::initializeGeom(); }
};

template <typename T>
std::vector<T> valuesOf(const Array<T, 2>& a)
{
    // Copies the table in storage order. For a table of two rows this puts the two entries of edge
    // e at 2e and 2e + 1, so edge 2 is read at [4] and [5] below.
    return {a.data(), a.data() + a.numel()};
}

std::vector<double> edgParamOf(const Geom& g)
{
    Array<double, 2> out;
    g.getEdgParam(out);
    return valuesOf(out);
}

std::vector<int> edgVtxValues(const Geom& g)
{
    Array<int, 2> out;
    g.getEdgVtx(out);
    return valuesOf(out);
}

std::vector<int> upDownOf(const Geom& g)
{
    Array<int, 2> out;
    g.getUpDownExt(out);
    return valuesOf(out);
}

// The real edge flagged in flags dropped from the full and current lists.
void ignoreEdges(Geom2Virtual& geom, const std::vector<int>& flags)
{
    vngeom::VirtualTopo& topo = *geom.virtualTopo();
    std::vector<int> map;
    // The map from old to new edge numbers must exist before renumberEntities can apply it, and
    // the shown geometry is refreshed last so that it picks up the shortened lists.
    topo.makeEntityMap(1, flags, map, 0);
    topo.renumberEntities(1, map, false, false);
    geom.useFullMeshGeometry(false);
}

TEST_F(Geom2VirtualQueries, FreshObjectAnswersAsItsRealGeometry)
{
    // The square uses vertices 0 to 3, and vertex 4 at (5, 5) touches no edge. Edge 1 is given
    // from vertex 2 back to 1 with its sides exchanged, so the comparison also covers an edge that
    // runs against the others.
    const auto tables = lineTables({{0, 0}, {2, 0}, {2, 1}, {0, 1}, {5, 5}},
                                   {{0, 1, 0, 1}, {2, 1, 1, 0, true}, {2, 3, 0, 1}, {3, 0, 0, 1}}, 1);
    const auto v = geom2VirtualOver(tables);
    const Geom2& real = geom2_cast(v->geomRealConstRef().geomReal());
    EXPECT_EQ(edgParamOf(*v), edgParamOf(real));
    EXPECT_EQ(edgVtxValues(*v), edgVtxValues(real));
    EXPECT_EQ(upDownOf(*v), upDownOf(real));
    Array<double, 2> coords, realCoords;
    v->getVtxCoord(coords);
    real.getVtxCoord(realCoords);
    EXPECT_EQ(valuesOf(coords), valuesOf(realCoords));
    // A vertex on an edge reads (false, -1).
    IsolList isol;
    v->getVtxIsolDomExt(isol);
    // Vertex 4 lies outside the square and therefore reads domain 0, the exterior.
    EXPECT_EQ(isol, (IsolList{{false, -1}, {false, -1}, {false, -1}, {false, -1}, {true, 0}}));
    EXPECT_EQ(v->getNumFreeIsolEnt(0), real.getNumFreeIsolEnt(0));
    EXPECT_EQ(v->getNumFreeIsolEnt(1), real.getNumFreeIsolEnt(1));
    EXPECT_EQ(v->getNumFreeIsolEnt(2), 1);
    EXPECT_EQ(v->getBndMfdSense(1), real.getBndMfdSense(1));
    EXPECT_FALSE(v->isVirtual(1, 1));
    EXPECT_EQ(v->getCoordBox(GeomMesh::FirstBox)->getMaxCoord()[0], 5.0);
}

TEST_F(Geom2VirtualQueries, CompositeEdgeOfThreeEdges)
{
    const auto v = geom2VirtualOver(splitBottomRectangle());
    // Three of the six edges become one, which leaves 6 - 3 + 1 = 4. The joined edge takes number
    // 0 and the untouched real edge 3 becomes edge 1.
    joinEdges(*v, {1, 1, 1, 0, 0, 0}, false);
    ASSERT_EQ(v->getNumEdg(), 4);
    ASSERT_TRUE(v->isVirtual(1, 0));
    EXPECT_TRUE(v->useArcLengthParameters(0));
    EXPECT_FALSE(v->useArcLengthParameters(1));
    const std::vector<int> edgVtx = edgVtxValues(*v);
    // The joined edge starts where real edge 0 starts and ends where real edge 2 ends; the table
    // holds virtual vertex numbers, so they are translated first.
    EXPECT_EQ(v->getRealVtxIx(edgVtx[0]), 0);
    EXPECT_EQ(v->getRealVtxIx(edgVtx[1]), 3);
    const std::vector<double> params = edgParamOf(*v);
    EXPECT_EQ(params[0], 0.0);
    // The parameter is the arc length over the chain, here three unit edges, hence 0 to 3.
    EXPECT_NEAR(params[1], 3.0, 1e-12);
    Array<double, 2> alt;
    v->getAltEdgParam(alt);
    EXPECT_EQ(alt(1, 0), params[1]);

    vnvec::DVec2 x, xs;
    // Arc length 2.5 falls halfway along the third member. The first derivative by arc length is
    // the unit tangent (1, 0).
    v->edgeEval(0, 2.5, 1, &x, &xs, nullptr, nullptr);
    EXPECT_NEAR(x[0], 2.5, 1e-12);
    EXPECT_NEAR(x[1], 0.0, 1e-12);
    EXPECT_NEAR(xs[0], 1.0, 1e-12);
    EXPECT_NEAR(xs[1], 0.0, 1e-12);
    // The point sits 0.5 above the second member, so its foot is at x = 1.25, which is also the
    // arc length from the chain's start.
    const vnvec::DVec2 off(1.25, 0.5);
    double s = 0, dist = 0;
    v->edgeProject(0, 1, &off, &s, &dist);
    EXPECT_NEAR(s, 1.25, 1e-9);
    EXPECT_NEAR(dist, 0.5, 1e-9);
    v->edgeChainProject(0, 1, &off, 1.0, &s, &dist);
    EXPECT_NEAR(s, 1.25, 1e-9);
    EXPECT_FALSE(v->getEdgeWrapper(0)->isCurve());
    EXPECT_TRUE(v->getEdgeWrapper(1)->isCurve());

    std::shared_ptr<GeomCurve2> curve;
    double t0 = -1, t1 = -1;
    v->getEdgeCurve(1, curve, t0, t1);
    EXPECT_EQ(curve, v->getEdgMfd(1));
    EXPECT_EQ(t0, 0.0);
    EXPECT_EQ(t1, 1.0);

    // Edge 0 stands for three real edges and has no single curve or sense to return, so these
    // queries throw. Edge 1 maps to one real edge and still answers.
    for (const auto& call : std::vector<std::function<void()>>{[&] { v->getEdgMfd(0); },
                                                                [&] { v->getEdgCrvSense(0); },
                                                                [&] { v->getBndMfdSense(0); }}) {
        const vnbase::Exception e = thrownBy(call);
        ASSERT_FALSE(e.getMessages().empty());
        EXPECT_EQ(e.getMessage(0), "Unsupported_operation_on_virtual_edge");
        EXPECT_EQ(e.getFile(0), "geom2virtual");
    }
    EXPECT_NE(v->getEdgMfd(1), nullptr);
}

TEST_F(Geom2VirtualQueries, ReversedMembersAndReversedEdges)
{
    // Edge 1 runs from vertex 2 back to vertex 1.
    const auto tables = lineTables({{0, 0}, {1, 0}, {2, 0}, {2, 1}, {0, 1}},
                                   {{0, 1, 0, 1}, {2, 1, 1, 0}, {2, 3, 0, 1}, {3, 4, 0, 1}, {4, 0, 0, 1}}, 1);
    const auto joined = geom2VirtualOver(tables);
    joinEdges(*joined, {1, 1, 0, 0, 0}, false);
    const std::vector<int> edgVtx = edgVtxValues(*joined);
    // The chain runs 0, 1, 2 although its second member is stored as 2 to 1. That member is
    // traversed backwards, and its exchanged sides agree with those of edge 0 again.
    EXPECT_EQ(joined->getRealVtxIx(edgVtx[0]), 0);
    EXPECT_EQ(joined->getRealVtxIx(edgVtx[1]), 2);
    EXPECT_EQ(upDownOf(*joined)[0], 0);
    EXPECT_EQ(upDownOf(*joined)[1], 1);

    // Edge 2 alone, turned round.
    const auto reversed = geom2VirtualOver(tables);
    vngeom::VirtualTopo& topo = *reversed->virtualTopo();
    // A composite of one real edge taken against its direction is enough to reverse it. The entry
    // is written straight into the full list, so the mesh geometry must be reset before the
    // queries see it.
    topo.fullEnts[1][2] = std::make_shared<vngeom::CompositeEnt>(
        vngeom::VirtualEnt::EntList{std::make_shared<vngeom::RealEnt>(2)},
        std::vector<vngeom::Direction>{vngeom::DirAgainst});
    topo.resetMeshGeometry();
    reversed->setupArcLengthParameters();
    EXPECT_EQ(upDownOf(*reversed)[4], 1);
    EXPECT_EQ(upDownOf(*reversed)[5], 0);
    EXPECT_EQ(edgVtxValues(*reversed)[4], 3);
    EXPECT_EQ(edgVtxValues(*reversed)[5], 2);
    vnvec::DVec2 x;
    // Real edge 2 runs from (2, 0) up to (2, 1). Reversed, it starts at the top, so arc length
    // 0.25 gives y = 1 - 0.25 = 0.75.
    reversed->edgeEval(2, 0.25, 0, &x, nullptr, nullptr, nullptr);
    EXPECT_NEAR(x[0], 2.0, 1e-12);
    EXPECT_NEAR(x[1], 0.75, 1e-12);
}

TEST_F(Geom2VirtualQueries, VerticesLeftAloneBecomeIsolated)
{
    // Edge 4 inside the domain from vertex 4 to 5, edge 5 outside it from vertex 6 to 7, edge 6
    // inside from vertex 5 to 8.
    const auto tables =
        lineTables({{0, 0}, {4, 0}, {4, 4}, {0, 4}, {1, 1}, {2, 1}, {6, 0}, {7, 0}, {2, 2}},
                   {{0, 1, 0, 1}, {1, 2, 0, 1}, {2, 3, 0, 1}, {3, 0, 0, 1}, {4, 5, 1, 1}, {6, 7, 0, 0}, {5, 8, 1, 1}},
                   1);
    const auto v = geom2VirtualOver(tables);
    // Dropping edges 4 and 5 takes the last edge from vertices 4, 6 and 7. Vertex 5 keeps edge 6
    // and so does not become isolated.
    ignoreEdges(*v, {0, 0, 0, 0, 1, 1, 0});
    ASSERT_EQ(v->getNumEdg(), 5);
    IsolList isol;
    v->getVtxIsolDomExt(isol);
    ASSERT_EQ(isol.size(), 9u);
    EXPECT_EQ(isol[4], std::pair(true, 1));
    EXPECT_EQ(isol[5], std::pair(false, -1));
    EXPECT_EQ(isol[6], std::pair(true, 0));
    EXPECT_EQ(isol[7], std::pair(true, 0));
    EXPECT_EQ(isol[0], std::pair(false, -1));
    // Three vertices are isolated now, but vertex 4 lies inside domain 1 and is left out of this
    // count, which leaves 6 and 7.
    EXPECT_EQ(v->getNumFreeIsolEnt(0), 2);
    EXPECT_EQ(v->getNumFreeIsolEnt(1), 0);
}

TEST_F(Geom2VirtualQueries, PartListsAndCompactMaps)
{
    const auto v = geom2VirtualOver(splitBottomRectangle());
    joinEdges(*v, {1, 1, 0, 0, 0, 0}, false);
    std::vector<int> part, indices;
    v->getEntityPartID(2, part);
    v->getEntityIndicesInPart(2, indices);
    // The two entries for dimension 2 are the exterior and domain 1, so the lists are one longer
    // than the number of domains.
    EXPECT_EQ(part, (std::vector<int>{0, 0}));
    EXPECT_EQ(indices, (std::vector<int>{0, 1}));
    v->getEntityIndicesInPart(0, indices);
    // Real vertex 1 was swallowed by the joined edge. Virtual vertices 0 to 4 therefore stand for
    // real vertices 0, 2, 3, 4 and 5.
    EXPECT_EQ(indices, (std::vector<int>{0, 2, 3, 4, 5}));

    // A vertex without real vertex reads NaN and lies in no part.
    v->virtualTopo()->ents[0][1] = std::make_shared<vngeom::IgnoEnt>();
    vnvec::DVec2 xy;
    v->getVertexCoord(1, xy);
    // NaN compares unequal even to itself, so the coordinates are tested with isnan.
    EXPECT_TRUE(std::isnan(xy[0]) && std::isnan(xy[1]));
    Array<double, 2> coords;
    v->getVtxCoord(coords);
    EXPECT_TRUE(std::isnan(coords(0, 1)));
    v->getEntityIndicesInPart(0, indices);
    EXPECT_EQ(indices, (std::vector<int>{0, -1, 3, 4, 5}));

    std::vector<std::vector<int>> maps;
    std::vector<int> counts;
    v->getCompactMaps(maps, counts);
    // The vertex without a real one maps to -1 and those after it close the gap, which leaves
    // four. In the domain map the exterior keeps entry 0 but is not counted, so {0, 1} goes with a
    // count of 1.
    EXPECT_EQ(maps, (std::vector<std::vector<int>>{{0, -1, 1, 2, 3}, {0, 1, 2, 3, 4}, {0, 1}}));
    EXPECT_EQ(counts, (std::vector<int>{4, 5, 1}));
}

TEST_F(Geom2VirtualQueries, RefusedIndicesAndDimensions)
{
    const auto v = geom2VirtualOver(splitBottomRectangle());
    vnvec::DVec2 x, p(0, 0);
    double s = 0, dist = 0;
    struct Case {
        std::string name;
        std::function<void()> call;
        std::string key, param, value;
    };
    // The rectangle has edges 0 to 5, so 6 is the first index past the end. The offending index is
    // reported as passed in, under the name Edge for edgeChainProject and Index for the other edge
    // calls. Dimension 3 does not exist in a planar geometry and gives a message without
    // parameters.
    const std::vector<Case> cases{
        {"edgeEval", [&] { v->edgeEval(-1, 0, 0, &x, nullptr, nullptr, nullptr); }, "Edge_index_not_valid", "Index", "-1"},
        {"edgeProject", [&] { v->edgeProject(6, 1, &p, &s, &dist); }, "Edge_index_not_valid", "Index", "6"},
        {"edgeChainProject", [&] { v->edgeChainProject(6, 1, &p, 0, &s, &dist); }, "Edge_index_not_valid", "Edge", "6"},
        {"getEdgeWrapper", [&] { v->getEdgeWrapper(6); }, "Edge_index_not_valid", "Index", "6"},
        {"getRealEntIx", [&] { v->getRealEntIx(3, 0); }, "Internal geometry error.", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const vnbase::Exception e = thrownBy(c.call);
        ASSERT_FALSE(e.getMessages().empty());
        EXPECT_EQ(e.getMessage(0), c.key);
        EXPECT_EQ(e.getFile(0), "geom2virtual");
        if (c.param.empty())
            continue;
        EXPECT_EQ(e.getParamFirst(0, 0), c.param);
        EXPECT_EQ(e.getParamSecond(0, 0), c.value);
    }
}

}  // namespace
