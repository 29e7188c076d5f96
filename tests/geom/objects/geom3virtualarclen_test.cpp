/*
 * Checks how Geom3Virtual finds, for each edge, the arc lengths at which the vertices of its
 * render polyline lie. ArcLenComb joins a plane face of 51 edges with a matching render carrier
 * and the expected distances. Its geometry is an ArcLenProbe, which notes the thread asking for
 * each edge polygon and can throw on a chosen edge. Tests that look at threads call watch first,
 * run the computation and then read asker. The last test uses the same probe to see which edges a
 * choice of faces brings in.
 */
#include "geom3virtualtesting.h"

#include "tqgeom/edgepolygon.h"
#include "tqdatacarrier/rendergeom3d.h"
#include "tqtolvexgeom/tessellation.h"
#include "thrown.h"

#include <algorithm>
#include <new>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using geom3virtualtesting::DVec3;
using geom3virtualtesting::expectFailure;
using geom3virtualtesting::PartTables;

// The rectangle [0, 12] x [0, 1] as one plane face: its bottom split into 48 edges of 0.25
// (edge i from vertex i to i + 1), then the right edge 48, the top edge 49 and the left edge 50.
PartTables arclenComb()
{
    // Vertices 0 to 48 lie along the bottom, 49 is (12, 1) and 50 is (0, 1). That gives 51
    // vertices and 51 edges, just enough for one full block of 50 edges and a second block with a
    // single edge.
    PartTables t;
    t.sdim = 3;
    for (int i = 0; i <= 48; ++i)
        t.vertices.push_back({DVec3(0.25 * i, 0, 0)});
    t.vertices.push_back({DVec3(12, 1, 0)});
    t.vertices.push_back({DVec3(0, 1, 0)});
    PartTables::Face face;
    face.down = 1;
    face.surface = std::make_shared<TolvexPlane>(DVec3(0, 0, 0), DVec3(1, 0, 0), DVec3(0, 1, 0), 0.0, 12.0, 0.0, 1.0);
    face.umax = 12;
    face.vmax = 1;
    for (int e = 0; e <= 50; ++e) {
        // The modulo closes the loop: edge 50 runs from vertex 50 back to vertex 0.
        const int a = e, b = (e + 1) % 51;
        const DVec3 &p = t.vertices[static_cast<std::size_t>(a)].coord, &q = t.vertices[static_cast<std::size_t>(b)].coord;
        // The parameter range equals the length of the edge, so parameter and arc length agree: 0
        // to 0.25 on the bottom edges, 0 to 12 on edge 49.
        t.edges.push_back(tqtolvexgeom::edge3(a, b, std::make_shared<TolvexLine3>(p, q), 0, (q - p).norm()));
        face.edges.emplace_back(e, 1);
    }
    t.faces.push_back(face);
    t.numDomains = 1;
    return t;
}

// Records the thread asking for each edge polygon and fails on one edge when told.
class ArcLenProbe : public Geom3Virtual {
public:
    enum class Failure { None, OutOfMemory };

    const std::shared_ptr<EdgePolygon>& getEdgePolygon(int edge, bool mayComputeInParallel) const override
    {
        // Before the first watch the record is empty and the request is simply not noted. Each
        // edge has its own slot, so threads working on different edges never write to the same
        // element.
        if (static_cast<std::size_t>(edge) < askedBy.size()) askedBy[static_cast<std::size_t>(edge)] = std::this_thread::get_id();
        // The thread is noted before the throw, so the failing edge still counts as asked for,
        // while edges after it in the same block keep an empty id.
        if (edge == failEdge && failure == Failure::OutOfMemory) throw std::bad_alloc();
        return Geom3Virtual::getEdgePolygon(edge, mayComputeInParallel);
    }

    // Forgets the askers; fails on edge from now on.
    void watch(int edge = -1, Failure kind = Failure::None)
    {
        // Needs the geometry to be initialised, since the record is sized by its number of edges.
        // A default thread id equals that of no running thread and so means "not asked".
        askedBy.assign(static_cast<std::size_t>(getNumEdg()), std::thread::id());
        failEdge = edge;
        failure = kind;
    }
    // Has no range check: watch must have run first, and the edge must exist.
    std::thread::id asker(int edge) const { return askedBy[static_cast<std::size_t>(edge)]; }

private:
    // Mutable because getEdgePolygon is const but has to write its record.
    mutable std::vector<std::thread::id> askedBy;
    int failEdge = -1;
    Failure failure = Failure::None;
};

struct ArcLenComb {
    std::shared_ptr<ArcLenProbe> geom;
    vndatacarrier::RenderGeom3D render;
    // Per edge the expected entry: the polyline's vertices at a quarter of the edge and its end.
    std::vector<std::vector<double>> expected;

    ArcLenComb() : geom(std::make_shared<ArcLenProbe>())
    {
        geom->initVirtual(Tolvex3Part::fromTables(arclenComb()));
        const PartTables t = arclenComb();
        const int numVertices = static_cast<int>(t.vertices.size()), numEdges = static_cast<int>(t.edges.size());
        // The carrier gets 102 points: the 51 vertices come first, then one extra point per edge,
        // so the extra point of edge e has number 51 + e.
        render.allocate(0, 0, numEdges, numVertices + numEdges);
        for (int v = 0; v < numVertices; ++v)
            setPoint(v, t.vertices[static_cast<std::size_t>(v)].coord);
        for (int e = 0; e < numEdges; ++e) {
            const int a = t.edges[static_cast<std::size_t>(e)].start, b = t.edges[static_cast<std::size_t>(e)].end;
            const DVec3 &p = t.vertices[static_cast<std::size_t>(a)].coord, &q = t.vertices[static_cast<std::size_t>(b)].coord;
            setPoint(numVertices + e, p + 0.25 * (q - p));
            render.curveVertexIds().push_back({a, numVertices + e, b});
            // The start vertex gets no value, so a polyline of three vertices gives two. For edge
            // 49, of length 12, they are 3 and 12.
            expected.push_back({0.25 * (q - p).norm(), (q - p).norm()});
        }
        render.pointVertexIds().resize(static_cast<std::size_t>(numVertices + numEdges));
        // Every point stands for itself, so the numbers in the curve lists can be used directly as
        // point numbers.
        for (int k = 0; k < numVertices + numEdges; ++k)
            render.pointVertexIds()[static_cast<std::size_t>(k)] = k;
    }
    void setPoint(int k, const DVec3& x) { render.point(k) = {x.x(), x.y(), x.z()}; }
};

std::vector<int> arclenFirst(int n)
{
    std::vector<int> edges(static_cast<std::size_t>(n));
    for (int e = 0; e < n; ++e)
        edges[static_cast<std::size_t>(e)] = e;
    return edges;
}

void expectArcLengths(const std::vector<double>& actual, const std::vector<double>& expected, const std::string& what)
{
    // Leaves the helper when the sizes differ, because the loop would otherwise index past the end
    // of expected.
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (std::size_t k = 0; k < actual.size(); ++k)
        EXPECT_NEAR(actual[k], expected[k], 1e-12) << what << " value " << k;
}

TEST(Geom3VirtualArcLength, OneEdgeFromItsPolylineVertices)
{
    ArcLenComb c;
    // The right edge 48 from (12, 0) to (12, 1).
    const EdgePolygon& right = *c.geom->getEdgePolygon(48, false);
    const std::vector<DVec3> coordinates = {DVec3(12, 0, 0), DVec3(12, 0.25, 0), DVec3(12, 0.5, 0), DVec3(12, 1, 0)};
    struct Case {
        const char* name;
        std::vector<int> numbers;
        std::vector<double> before, after;
    };
    // An entry gets one value fewer than there are vertices. Interior vertices are projected onto
    // the polygon, and the last value is the total length. With fewer than two vertices the entry
    // is left alone, which is why 7.0 survives; otherwise old content is replaced, even when it
    // was longer.
    for (const Case& k : std::vector<Case>{{"no vertex", {}, {7.0}, {7.0}},
                                           {"one vertex", {0}, {7.0}, {7.0}},
                                           {"two vertices: the total length", {0, 3}, {}, {1.0}},
                                           {"a longer entry before", {0, 3}, {9, 9, 9}, {1.0}},
                                           {"interior vertices projected", {0, 1, 2, 3}, {}, {0.25, 0.5, 1.0}},
                                           {"an interior vertex at the start", {0, 0, 3}, {9, 9}, {0.0, 1.0}}}) {
        std::vector<double> entry = k.before;
        std::vector<DVec3> points;
        std::vector<double> distances;
        Geom3Virtual::computeEdgVtxArcLen(right, k.numbers, coordinates, 1e-10, entry, points, distances);
        expectArcLengths(entry, k.after, k.name);
    }
    std::vector<double> entry{7.0};
    std::vector<DVec3> points;
    std::vector<double> distances;
    // There are four coordinates, so 4 is just past the end and -1 is below the start. Both lists
    // also contain valid numbers, yet the entry must stay as it was.
    for (const std::vector<int>& numbers : {std::vector<int>{0, 4}, std::vector<int>{-1, 1, 3}}) {
        expectFailure(thrownBy([&] {
                          Geom3Virtual::computeEdgVtxArcLen(right, numbers, coordinates, 1e-10, entry, points, distances);
                      }),
                      "TOLVEX_assertion_failure");
        EXPECT_EQ(entry, std::vector<double>{7.0}) << "unchanged";
    }
}

TEST(Geom3VirtualArcLength, ListedEdgesOnTheCallingThreadOrInBlocksOfFifty)
{
    ArcLenComb c;
    const std::thread::id caller = std::this_thread::get_id();
    // 49 is the largest list handled on the calling thread, 50 fills exactly one block, and 51
    // adds a second block that holds only edge 50.
    for (const int n : {49, 50, 51}) {
        c.geom->watch();
        // The table already has one entry per edge, so the -1 of edges not listed must survive the
        // call.
        std::vector<std::vector<double>> table(51, std::vector<double>{-1.0});
        c.geom->computeEdgVtxArcLen(c.render, arclenFirst(n), table);
        const std::string what = std::to_string(n) + " edges";
        for (int e = 0; e < 51; ++e)
            expectArcLengths(table[static_cast<std::size_t>(e)],
                             e < n ? c.expected[static_cast<std::size_t>(e)] : std::vector<double>{-1.0},
                             what + ", edge " + std::to_string(e));
        const std::thread::id first = c.geom->asker(0);
        // From 50 edges on, the block may run on any thread, so the caller's id is required only
        // for the shorter list.
        EXPECT_TRUE(n >= 50 || first == caller) << what;
        // All edges of the first block must share one thread. The upper bound of 50 leaves out
        // edge 50, which belongs to the next block.
        for (int e = 1; e < std::min(n, 50); ++e)
            EXPECT_EQ(c.geom->asker(e), first) << what << ": one thread for the first block, edge " << e;
        EXPECT_EQ(c.geom->asker(50) != std::thread::id(), n == 51) << what;
    }
}

TEST(Geom3VirtualArcLength, FailuresLeaveTheTableAsItWas)
{
    ArcLenComb c;
    const std::vector<std::vector<double>> before(51, std::vector<double>{-1.0});
    // Below 50 edges the failure leaves at once, unchanged; from 50 on it is converted after the
    // loop, the blocks after the failing one still done.
    c.geom->watch(0, ArcLenProbe::Failure::OutOfMemory);
    std::vector<std::vector<double>> table = before;
    // On the calling thread the bad_alloc arrives unconverted, and edge 1 is never asked for
    // because the loop ends at edge 0.
    EXPECT_THROW(c.geom->computeEdgVtxArcLen(c.render, arclenFirst(49), table), std::bad_alloc);
    EXPECT_EQ(c.geom->asker(1), std::thread::id());
    for (const int n : {50, 51}) {
        c.geom->watch(0, ArcLenProbe::Failure::OutOfMemory);
        expectFailure(thrownBy([&] { c.geom->computeEdgVtxArcLen(c.render, arclenFirst(n), table); }),
                      "Out_of_memory_geometry_processing");
        // With 51 edges the second block did ask for edge 50, yet even that entry must still be
        // -1: one failing block keeps the results of the others out of the table.
        EXPECT_EQ(table, before) << n;
        EXPECT_EQ(c.geom->asker(1), std::thread::id()) << n << ": the failing block stops";
        EXPECT_EQ(c.geom->asker(50) != std::thread::id(), n == 51) << n;
    }

    // Turns the failure off again; otherwise edge 0 in the first case below could throw for the
    // wrong reason.
    c.geom->watch();
    ArcLenComb bad;
    bad.render.curveVertexIds()[3] = {3, -5};
    ArcLenComb fewCurves;
    // Leaves curves 0 to 9, so edge 10 exists in the geometry but has no polyline.
    fewCurves.render.curveVertexIds().resize(10);
    struct Case {
        const char* name;
        const vndatacarrier::RenderGeom3D& render;
        std::vector<int> edges;
    };
    // Three of the lists begin with a valid edge, so an unchanged table shows that no result is
    // written before the bad edge is noticed.
    for (const Case& k : std::vector<Case>{{"an edge outside the object", c.render, {0, 51}},
                                           {"a negative edge", c.render, {-1}},
                                           {"an edge without a curve", fewCurves.render, {2, 10}},
                                           {"a vertex outside the carrier", bad.render, {2, 3}}}) {
        expectFailure(thrownBy([&] { c.geom->computeEdgVtxArcLen(k.render, k.edges, table); }),
                      "TOLVEX_assertion_failure");
        EXPECT_EQ(table, before) << k.name;
    }
}

TEST(Geom3VirtualArcLength, RepeatsShortListsAndTheTableSize)
{
    ArcLenComb c;
    c.render.curveVertexIds()[0] = {0, 1};
    c.render.curveVertexIds()[1] = {};
    c.render.curveVertexIds()[2] = {2};
    // Point 100 is the extra point of edge 49, at distance 3. Vertex 50 appears twice: as an
    // interior vertex it projects to the end, 12, and as the last vertex it gives the total
    // length, also 12.
    c.render.curveVertexIds()[49] = {49, 100, 50, 50};
    std::vector<std::vector<double>> table(3, std::vector<double>{-1.0});
    c.geom->watch();
    // The list is unordered and names edges 0 and 1 twice. The table starts with 3 entries and
    // must grow to 51.
    c.geom->computeEdgVtxArcLen(c.render, {1, 0, 2, 0, 49, 1}, table);
    ASSERT_EQ(table.size(), 51u) << "one entry per edge";
    expectArcLengths(table[0], {0.25}, "two vertices");
    EXPECT_TRUE(table[1].empty()) << "no vertex";
    // Unlike the single-edge function, which leaves the entry untouched, the table version empties
    // the entry of a listed edge with fewer than two vertices; the old -1 must be gone.
    EXPECT_TRUE(table[2].empty()) << "one vertex";
    expectArcLengths(table[49], {3.0, 12.0, 12.0}, "the top, its last interior vertex at its end");
    EXPECT_TRUE(table[3].empty()) << "an edge not listed gets a new empty entry";

    // Every edge listed twice: each taken once, in two blocks.
    std::vector<int> twice = arclenFirst(51);
    twice.insert(twice.end(), twice.begin(), twice.end());
    // Starts without any entries, so the call itself has to bring the table to one entry per edge.
    std::vector<std::vector<double>> all;
    c.geom->computeEdgVtxArcLen(c.render, twice, all);
    ASSERT_EQ(all.size(), 51u);
    expectArcLengths(all[3], c.expected[3], "edge 3");
    expectArcLengths(all[50], c.expected[50], "edge 50");
}

TEST(Geom3VirtualArcLength, AProperSubsetLeavesOutEdgesInsideItsFaces)
{
    // Two unit squares side by side: face 0 holds edge 4 from its corner (0, 0) to its centre,
    // face 1 lies against it along edge 1. Only a list as long as the face count takes edge 4.
    PartTables t;
    t.sdim = 3;
    for (const DVec3& p : {DVec3(0, 0, 0), DVec3(1, 0, 0), DVec3(1, 1, 0), DVec3(0, 1, 0), DVec3(2, 0, 0), DVec3(2, 1, 0),
                           DVec3(0.5, 0.5, 0)})
        t.vertices.push_back({p});
    // Writing out the first pair fixes the element type of the list, so the others can be given as
    // bare braces. Vertex 6 is the centre of the first square, and edge 4 is the only edge that
    // reaches it.
    for (const auto& [a, b] : {std::pair(0, 1), {1, 2}, {2, 3}, {3, 0}, {0, 6}, {1, 4}, {4, 5}, {5, 2}})
        t.edges.push_back(geom3virtualtesting::lineEdge(t, a, b));
    // The first four edges close the square. Edge 4 carries 2 in place of 1 or -1; it ends at the
    // centre and is no part of the outer loop.
    t.faces.push_back(geom3virtualtesting::openPlaneFace(DVec3(0, 0, 0), DVec3(1, 0, 0), DVec3(0, 1, 0),
                                                          {{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 2}}));
    // Edge 1 is used against its own direction, from vertex 2 to vertex 1, which closes the loop
    // 1, 4, 5, 2.
    t.faces.push_back(geom3virtualtesting::openPlaneFace(DVec3(1, 0, 0), DVec3(1, 0, 0), DVec3(0, 1, 0),
                                                          {{5, 1}, {6, 1}, {7, 1}, {1, -1}}));
    const auto part = Tolvex3Part::fromTables(t);
    const auto geom = std::make_shared<ArcLenProbe>();
    geom->initVirtual(part);
    const auto render = tqtolvexgeom::tessellate(*part);
    struct Case {
        std::vector<int> faces;
        std::vector<int> edges;
    };
    // The list {0, 0} names only face 0 but has as many entries as there are faces, so all eight
    // edges are taken, including 5, 6 and 7 of face 1. The shared edge 1 belongs to either single
    // face.
    for (const Case& c : {Case{{0}, {0, 1, 2, 3}}, Case{{1}, {1, 5, 6, 7}}, Case{{0, 0}, {0, 1, 2, 3, 4, 5, 6, 7}}}) {
        geom->watch();
        geom->determineNarrowFaceRegions(c.faces, *render, render->getAllVertices(), 0.1);
        // Collects the edges whose polygon was requested, in rising order, so the result can be
        // compared directly with the expected list.
        std::vector<int> asked;
        for (int e = 0; e < 8; ++e)
            if (geom->asker(e) != std::thread::id()) asked.push_back(e);
        EXPECT_EQ(asked, c.edges) << testing::PrintToString(c.faces);
    }
}

}  // namespace
