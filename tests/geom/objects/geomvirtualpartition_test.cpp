/*
 * Splits edges of a virtual rectangle at given positions and checks the new topology, the vertex
 * coordinates and the association map. The fake object rebuilds its lists and polygons at each
 * switch between full mesh and physics geometry, because partitioning makes such switches and then
 * works on what they leave. Checks of geometry go through the coordinates of the real vertices, so
 * they don't depend on how new vertices are numbered. Further tests cover refused input, which
 * must leave the object, its real geometry and its history as they were, and the lower-level calls
 * that work through a holder of a real geometry copy.
 */
#include "../base/fakegeom.h"

#include "tqgeom/assochistory.h"
#include "tqgeom/edgepolygon.h"
#include "tqgeom/geom2.h"
#include "tqgeom/geomassoc.h"
#include "tqutil/prop.h"
#include "../base/standinkernel.h"
#include "thrown.h"
#include "tqarray/array.h"
#include "tqtolvexgeom/parttables.h"
#include "tqtolvexgeom/tolvex2part.h"
#include "tqgeom/virtualentity.h"
#include "tqgeom/virtualtopo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// A fake 2D virtual object over a stand-in rectangle whose mesh geometry switch rebuilds the
// current lists from the full ones (every mesh entry, or the physics entries) and whose edge
// polygons are those of the real edge under each edge.
class PartitionedVirtual2 : public FakeVirtual2 {
public:
    PartitionedVirtual2()
    {
        // The lists are taken after initVirtual has set up the topology, and the object starts
        // with the physics entries alone.
        initVirtual(Tolvex2Part::fromTables(tqtolvexgeom::rectangleTables(0, 0, 2, 1)));
        takeLists(false);
    }
    void useFullMeshGeometry(bool full) override
    {
        // The base call comes first and records the switch in calls, which the tests compare.
        FakeVirtualFilling::useFullMeshGeometry(full);
        takeLists(full);
    }

    // The coordinates of the real vertex of every vertex.
    std::vector<vnvec::DVec2> vertexPoints() const
    {
        std::vector<vnvec::DVec2> points(static_cast<std::size_t>(topo->getNumEnt(0)));
        for (std::size_t v = 0; v < points.size(); ++v)
            geom2_cast(real->geomReal()).getVertexCoord(topo->getRealVtxIx(static_cast<int>(v)), points[v]);
        return points;
    }

private:
    // Physics entries stand at the front of each full list, so either view is a prefix of it and n
    // alone decides which one is shown.
    void takeLists(bool full)
    {
        for (int d = 0; d <= 2; ++d) {
            const int n = full ? topo->getNumMeshEnt(d) : topo->numPhysics[d];
            topo->ents[d].assign(topo->fullEnts[d].begin(), topo->fullEnts[d].begin() + n);
            // The lookup from real to virtual entities depends on the list just replaced, so it is
            // rebuilt for each dimension.
            topo->rebuildRealToVirt(d, false, false);
            numEnt[d] = n;
        }
        // Polygons come last, since they need the edge list and numEnt[1] of the new view.
        polygons.clear();
        for (int e = 0; e < numEnt[1]; ++e)
            polygons.push_back(real->geomReal().getEdgePolygon(topo->getRealEdgIx(e), false));
    }
};

// The outputs of every input of block d of the map, signs dropped.
std::map<int, std::vector<int>> outputsOf(const vngeom::GeomAssoc& map, int d)
{
    // An old entity without an image gets no key, so the size of the result counts the old
    // entities that still have one. A split edge has one key with several outputs.
    std::map<int, std::vector<int>> out;
    for (const auto& [in, image] : entries(map, d))
        out[in].push_back(vngeom::GeomAssoc::decode(image));
    return out;
}

// The projected form differs by the presence of "vtxcoordproj"; its four numbers are the same for
// any positions, and the tests derive their expectations from the positions alone.
vnbase::Prop positionsProp(const std::vector<double>& positions, bool projected)
{
    vnbase::Prop opts;
    opts.setVectorDouble("arclenparam", positions);
    if (projected)
        opts.setVectorDouble("vtxcoordproj", {0.0, 0.0, 1.0, 1.0});
    return opts;
}

// Compares the sum of the coordinate differences with the bound. A coordinate that is not a number
// makes the result false.
bool near(const vnvec::DVec2& a, const vnvec::DVec2& b) { return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) < 1e-12; }

class GeomVirtualPartitionTest : public StandInKernelTest {};

TEST_F(GeomVirtualPartitionTest, OneEdgeSplitInTheMiddle)
{
    PartitionedVirtual2 v;
    // Holding the old real geometry lets the test see both that the object has moved to another
    // one and that the old one still has four edges.
    const std::shared_ptr<GeomReal> original = v.real;
    const std::vector<vnvec::DVec2> oldPoints = v.vertexPoints();
    Array<int, 2> edgVtx;
    original->geomReal().getEdgVtx(edgVtx);
    // The sides of the rectangle are straight, so position 0.5 is the mean of the two end points.
    const vnvec::DVec2 middle = (oldPoints[edgVtx(0, 0)] + oldPoints[edgVtx(1, 0)]) / 2.0;

    vnbase::Prop opts = positionsProp({0.5}, false);
    v.partitionEdgesVirtual({0}, opts);
    EXPECT_EQ(v.calls, (std::vector<std::string>{"useFullMeshGeometry(1)", "useFullMeshGeometry(1)",
                                                 "useFullMeshGeometry(1)", "useFullMeshGeometry(0)"}));
    EXPECT_NE(v.real, original);
    EXPECT_EQ(original->geomReal().getNumEdg(), 4);
    // One cut adds one vertex and one edge to the four of each.
    EXPECT_EQ(v.topo->getNumEnt(0), 5);
    EXPECT_EQ(v.topo->getNumEnt(1), 5);

    const vngeom::GeomAssoc& map = onlyParent(v);
    const std::vector<vnvec::DVec2> newPoints = v.vertexPoints();
    const auto vertexImages = outputsOf(map, 0);
    ASSERT_EQ(vertexImages.size(), 4u);
    // Marks the new vertices that are images of old ones. With four images among five vertices,
    // the one left over has to lie at the middle of the edge.
    std::vector<bool> reached(newPoints.size(), false);
    for (const auto& [oldVtx, images] : vertexImages) {
        ASSERT_EQ(images.size(), 1u) << oldVtx;
        EXPECT_TRUE(near(newPoints[images[0]], oldPoints[oldVtx])) << oldVtx;
        reached[images[0]] = true;
    }
    for (std::size_t k = 0; k < newPoints.size(); ++k) {
        if (!reached[k]) {
            EXPECT_TRUE(near(newPoints[k], middle)) << k;
        }
    }
    const auto edgeImages = outputsOf(map, 1);
    ASSERT_EQ(edgeImages.size(), 4u);
    // Edge 0 maps to its two halves, and the other edges keep one image each.
    EXPECT_EQ(edgeImages.at(0).size(), 2u);
    for (int e = 1; e < 4; ++e)
        EXPECT_EQ(edgeImages.at(e).size(), 1u) << e;
    EXPECT_EQ(outputsOf(map, 2), (std::map<int, std::vector<int>>{{0, {0}}, {1, {1}}}));
}

TEST_F(GeomVirtualPartitionTest, PositionListsPerEdge)
{
    struct Case {
        const char* name;
        std::vector<int> edges;
        std::vector<double> positions;
        bool projected;
        int vertices;
    };
    // Four vertices plus the cuts. Two edges at two positions each give 4 + 4 = 8, while projected
    // positions on two edges are dealt out one per edge, giving 4 + 2 = 6. A single edge takes
    // both positions in either form.
    const std::vector<Case> cases = {
        {"unsorted positions are sorted", {0}, {0.7, 0.3}, false, 6},
        {"projected on one edge takes all", {0}, {0.3, 0.7}, true, 6},
        {"projected positions one per edge", {0, 2}, {0.2, 0.8}, true, 6},
        {"every edge at every position", {0, 2}, {0.25, 0.75}, false, 8},
    };
    for (const Case& c : cases) {
        PartitionedVirtual2 v;
        vnbase::Prop opts = positionsProp(c.positions, c.projected);
        v.partitionEdgesVirtual(c.edges, opts);
        EXPECT_EQ(v.topo->getNumEnt(0), c.vertices) << c.name;
        // The outline is a closed loop, in which vertices and edges are equal in number, so one
        // expected count serves both.
        EXPECT_EQ(v.topo->getNumEnt(1), c.vertices) << c.name;
        const auto edgeImages = outputsOf(onlyParent(v), 1);
        // An edge with k cuts falls into k + 1 pieces: 2 for projected positions on two edges, 3
        // in the other cases.
        const std::size_t pieces = 1 + (c.projected && c.edges.size() > 1 ? 1 : c.positions.size());
        for (int e : c.edges)
            EXPECT_EQ(edgeImages.at(e).size(), pieces) << c.name << " edge " << e;
    }
}

TEST_F(GeomVirtualPartitionTest, ProjectedPositionsLieAtTheirOwnEdge)
{
    PartitionedVirtual2 v;
    Array<int, 2> edgVtx;
    v.real->geomReal().getEdgVtx(edgVtx);
    const std::vector<vnvec::DVec2> oldPoints = v.vertexPoints();
    // The point at fraction t between the end vertices of edge e. Position 0.2 belongs to edge 0
    // and 0.8 to edge 2, so exchanging them would put the vertices elsewhere.
    const auto along = [&](int e, double t) {
        return oldPoints[edgVtx(0, e)] + (oldPoints[edgVtx(1, e)] - oldPoints[edgVtx(0, e)]) * t;
    };
    vnbase::Prop opts = positionsProp({0.2, 0.8}, true);
    v.partitionEdgesVirtual({0, 2}, opts);
    const std::vector<vnvec::DVec2> newPoints = v.vertexPoints();
    for (const vnvec::DVec2& expected : {along(0, 0.2), along(2, 0.8)}) {
        bool found = false;
        for (const vnvec::DVec2& p : newPoints)
            found = found || near(p, expected);
        EXPECT_TRUE(found) << expected[0] << " " << expected[1];
    }
}

TEST_F(GeomVirtualPartitionTest, RefusalsLeaveTheGeometryAsItWas)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        std::vector<int> edges;
        std::function<vnbase::Prop()> opts;
        std::string key;
        int edgeParam;
    };
    // Several cases put a good value before the bad one, such as {0, -1}, so a refusal must not
    // leave edge 0 split. The value that is not a number fails every ordered comparison, so a test
    // for below 0 or above 1 alone would let it pass. Edge 4 lies just past the rectangle's four
    // edges and is reported as 5, counted from 1.
    const std::vector<Case> cases = {
        {"coinciding positions", {0}, [] { return positionsProp({0.5, 0.5}, false); },
         "Partitioning_vertices_coincide", 0},
        {"projected count differs", {0, 2}, [] { return positionsProp({0.2, 0.5, 0.8}, true); },
         "Internal_geometry_error", 0},
        {"no positions", {0}, [] { return vnbase::Prop(); }, "Internal_geometry_error", 0},
        {"edge with mesh control", {1, 4}, [] { return positionsProp({0.5}, false); },
         "Failed_to_update_mesh_control_entities_Move_the_operation_above_the_operations_defining_mesh_control_entities",
         5},
        {"negative edge", {0, -1}, [] { return positionsProp({0.5}, false); }, "Internal_geometry_error", 0},
        {"position not a number", {0}, [nan] { return positionsProp({0.5, nan}, false); }, "Internal_geometry_error",
         0},
        {"position below 0", {0}, [] { return positionsProp({-0.1}, false); }, "Internal_geometry_error", 0},
        {"position above 1", {0}, [] { return positionsProp({1.5}, false); }, "Internal_geometry_error", 0},
    };
    for (const Case& c : cases) {
        PartitionedVirtual2 v;
        const std::shared_ptr<GeomReal> original = v.real;
        const std::vector<std::string> before = {v.topo->getEntityText(0, 0), v.topo->getEntityText(1, 0)};
        vnbase::Prop opts = c.opts();
        const vnbase::Exception e = thrownBy([&] { v.partitionEdgesVirtual(c.edges, opts); });
        EXPECT_EQ(e.getMessage(0), c.key) << c.name;
        EXPECT_EQ(e.getFile(0), "geomvirtual") << c.name;
        // An edgeParam of 0 means that the case expects no particular parameter.
        if (c.edgeParam > 0) {
            ASSERT_EQ(e.nParams(0), 1) << c.name;
            EXPECT_EQ(e.getParamFirst(0, 0), "Edge") << c.name;
            EXPECT_EQ(e.getParamSecond(0, 0), std::to_string(c.edgeParam)) << c.name;
        }
        EXPECT_EQ(v.real, original) << c.name;
        EXPECT_EQ(original->geomReal().getNumEdg(), 4) << c.name;
        EXPECT_EQ(v.topo->getNumEnt(1), 4) << c.name;
        EXPECT_EQ((std::vector<std::string>{v.topo->getEntityText(0, 0), v.topo->getEntityText(1, 0)}), before)
            << c.name;
        EXPECT_EQ(v.getAssocHistory(), nullptr) << c.name;
    }
}

TEST_F(GeomVirtualPartitionTest, SingleEdgeRefusesAnEdgeOutsideTheVirtualEdges)
{
    PartitionedVirtual2 v;
    GeomRealCopyWrapper holder(*v.real);
    std::vector<int> vertexOrigins, edgeOrigins;
    // The rectangle's edges are 0 to 3, so these are the nearest numbers on either side.
    for (int edge : {-1, 4}) {
        const vnbase::Exception e = thrownBy(
            [&] { v.partitionEdgeFromParam(edge, {0.5}, false, holder, vertexOrigins, edgeOrigins, 1e-6); });
        EXPECT_EQ(e.getMessage(0), "Internal_geometry_error") << edge;
    }
    // The holder has no copy yet, so the edge number was refused before the real geometry was
    // copied.
    EXPECT_EQ(holder.getCopy(), nullptr);
}

TEST_F(GeomVirtualPartitionTest, EndVerticesAreReusedWithinTheTolerance)
{
    PartitionedVirtual2 v;
    GeomRealCopyWrapper holder(*v.real);
    // The outer positions lie 1e-9 from the ends and fall on the existing end vertices. Only 0.5
    // adds a vertex, so edge 0 gets two pieces rather than four.
    const auto map = v.partitionEdgesFromParam({0}, {{1e-9, 0.5, 1 - 1e-9}}, true, holder);
    EXPECT_EQ(v.topo->getNumEnt(0), 5);
    EXPECT_EQ(v.topo->getNumEnt(1), 5);
    EXPECT_EQ(outputsOf(*map, 1).at(0).size(), 2u);
    EXPECT_EQ(v.real, holder.getCopy());
}

}  // namespace
