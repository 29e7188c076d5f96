/*
 * Builds small wire parts, maps each onto itself and compares the guide points the mapping derives
 * for vertices on one line with points worked out by hand. A wire goes from vertex and edge lists
 * through part tables into a part, and the mapping made from it supplies the coordinates and
 * adjacency handed back to the guide point methods. Other tests feed bare coordinate arrays to the
 * collinearity, distance and common vertex helpers. Output vectors start with a dummy entry, which
 * shows whether a call replaces or extends them.
 */
#include "tqgeom/copymapping3.h"

#include "copymapping3testing.h"
#include "tqtolvexgeom/tolvexcurves.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using vnvec::DVec3;

// The points as the columns of a coordinate array.
Array<double, 2> guideCoords(const std::vector<DVec3>& points)
{
    Array<double, 2> c(3, points.size());
    for (std::size_t j = 0; j < points.size(); ++j)
        for (int i = 0; i < 3; ++i)
            c(static_cast<std::size_t>(i), j) = points[j][i];
    return c;
}

// A wire part of the vertices and straight edges (start, end), plus the listed full circles
// about the z axis through the given vertices.
std::shared_ptr<Tolvex3Part> guideWire(const std::vector<DVec3>& vertices,
                                       const std::vector<std::pair<int, int>>& lines,
                                       const std::vector<int>& circleVertices = {})
{
    tqtolvexgeom::PartTables t;
    t.sdim = 3;
    for (const DVec3& v : vertices)
        t.vertices.push_back({v});
    for (const auto& [a, b] : lines) {
        const DVec3 pa = vertices[static_cast<std::size_t>(a)], pb = vertices[static_cast<std::size_t>(b)];
        // The parameter runs from 0 to the edge's length, so an edge from (0, 0, 0) to (0, 0, 3)
        // has the range 0 to 3.
        t.edges.push_back(tqtolvexgeom::edge3(a, b, std::make_shared<TolvexLine3>(pa, pb), 0, (pb - pa).norm()));
    }
    for (int v : circleVertices) {
        const DVec3 p = vertices[static_cast<std::size_t>(v)];
        // The arc starts in the x direction from the axis, so a listed vertex must have y = 0 and
        // x > 0 for the closed edge to begin and end at it. Vertex (1, 0, 4) gives radius 1 about
        // (0, 0, 4).
        const double r = std::hypot(p.x(), p.y());
        t.edges.push_back(tqtolvexgeom::edge3(
            v, v, std::make_shared<TolvexArc3>(DVec3(0, 0, p.z()), DVec3(1, 0, 0), DVec3(0, 1, 0), r, 0.0, 2 * M_PI),
            0, 2 * M_PI * r));
    }
    return Tolvex3Part::fromTables(std::move(t));
}

// The mapping of the part onto itself, with its caches.
std::unique_ptr<TestMapping3> guideMapping(const GeomMesh& g)
{
    auto m = std::make_unique<TestMapping3>(g, g, false, std::vector<int>{}, std::vector<int>{},
                                            std::vector<std::vector<int>>{});
    // The tests pass dstAdj on to the guide point methods, so the adjacency has to be set before
    // the mapping is handed out.
    m->adjacencyOfGeometries();
    return m;
}

void expectGuidePoints(const std::vector<DVec3>& got, const std::vector<DVec3>& want, double tol)
{
    // A wrong count leaves only this helper, before the loop could index past the shorter list;
    // the calling test goes on.
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i)
        EXPECT_LT((got[i] - want[i]).norm(), tol) << i << ": " << got[i];
}

TEST(CopyMapping3Guides, Collinearity)
{
    const auto block = block3({0, 0, 0});
    TestMapping3 m(*block, *block, false, {0}, {0}, {});
    // In the last case the line climbs 100 in y per unit of x, so x = 0.0205 predicts y = 2.05
    // against the given 2. Measured along y instead, x would be off by just 0.0005, below the
    // tolerance of 0.001.
    const struct {
        std::vector<DVec3> points;
        bool collinear;
    } cases[] = {
        {{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {1, 1, 0}}, false},
        {{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, true},
        // Only the last vertex is far from the first.
        {{{0, 0, 0}, {0, 0, 0}, {5, 5, 5}}, true},
        {{}, false},
        {{{3, 4, 5}}, true},
        {{{3, 4, 5}, {9, 1, 2}}, true},
        {{{0, 0, 0}, {1, 1, 1}, {3, 3, 3}, {-2, -2, -2}}, true},
        // Measured along x, the first significant axis: the offset at the same x is 0.05 while
        // the distance from the line and the offset along y, the largest axis, stay below tol.
        {{{0, 0, 0}, {0.01, 1, 0}, {0.0205, 2, 0}}, false},
    };
    for (const auto& c : cases) {
        std::vector<int> vertices;
        for (std::size_t v = 0; v < c.points.size(); ++v)
            vertices.push_back(static_cast<int>(v));
        EXPECT_EQ(m.verticesCollinear(0.001, guideCoords(c.points), vertices), c.collinear) << c.points.size();
    }
    // The first far vertex differs by no more than tol on every axis.
    const Array<double, 2> near = guideCoords({{0, 0, 0}, {8e-4, 8e-4, 8e-4}, {5, 5, 5}});
    // The second point is about 0.00139 from the first, beyond the tolerance, yet 0.0008 on each
    // axis, so no axis is significant enough to measure along.
    expectFailure3([&] { m.verticesCollinear(0.001, near, {0, 1, 2}); }, "Internal_mesh_error");
}

TEST(CopyMapping3Guides, DistancesAndCommonVertices)
{
    const Array<double, 2> c = guideCoords({{0, 0, 0}, {1, 2, 2}, {0.5, 0, 0}});
    // The farthest pair is (0, 0, 0) and (1, 2, 2): 1 + 4 + 4 = 9, with no root taken.
    EXPECT_DOUBLE_EQ(vngeom::CopyMapping3::maxSquaredDistance(c, {0, 1, 2}), 9);
    EXPECT_DOUBLE_EQ(vngeom::CopyMapping3::maxSquaredDistance(c, {1}), 0);
    EXPECT_DOUBLE_EQ(vngeom::CopyMapping3::maxSquaredDistance(c, {}), 0);

    // The old content must vanish. The result follows the order of the second list and keeps its
    // duplicates, hence 5 twice and then 3.
    std::vector<int> out = {9, 9};
    vngeom::CopyMapping3::commonVertices({3, 5}, {5, 7, 5, 3}, out);
    EXPECT_EQ(out, (std::vector<int>{5, 5, 3}));
    vngeom::CopyMapping3::commonVertices({}, {5, 7}, out);
    EXPECT_TRUE(out.empty());
}

TEST(CopyMapping3Guides, StraightEdgeAlongZ)
{
    const auto wire = guideWire({{0, 0, 0}, {0, 0, 3}}, {{0, 1}});
    const auto m = guideMapping(*wire);
    std::vector<DVec3> out = {{7, 7, 7}};
    // With only a straight edge to go by, the point is the midpoint (0, 0, 1.5) moved along y by
    // half the length, 1.5.
    m->addCollinearGuidePoints(*wire, m->dstVtxCoord, m->dstAdj, {0, 1}, {0}, out);
    expectGuidePoints(out, {{0, 1.5, 1.5}}, 1e-12);
}

TEST(CopyMapping3Guides, WireCylinder)
{
    const auto wire = guideWire({{1, 0, 0}, {1, 0, 4}}, {{0, 1}}, {0, 1});
    const auto m = guideMapping(*wire);
    const double approx = 1e-2;
    std::vector<DVec3> out = {{7, 7, 7}};
    // The circles' far points are (-1, 0, 0) and (-1, 0, 4); the guide point lies on that side at
    // half height.
    m->addCollinearGuidePoints(*wire, m->dstVtxCoord, m->dstAdj, {0, 1}, {0, 1, 2}, out);
    expectGuidePoints(out, {{-1, 0, 2}}, approx);
    // The vector still holds the previous result, so a single expected point also proves that the
    // call replaces it. Without the circles the midpoint (1, 0, 2) moves along y by 2.
    m->addCollinearGuidePoints(*wire, m->dstVtxCoord, m->dstAdj, {0, 1}, {0}, out);
    expectGuidePoints(out, {{1, 2, 2}}, 1e-12);

    out = {{7, 7, 7}};
    m->addAnchorLineGuidePoints(*wire, m->dstVtxCoord, m->dstAdj, {0, 1}, {0, 1, 2}, 0, 1, out);
    expectGuidePoints(out, {{-1, 0, 2}}, approx);

    out = {{7, 7, 7}};
    // This method appends, so the dummy stays in front. The bottom circle alone still gives a
    // point at z = 2, level with the middle of the line.
    m->addLineGuidePoints(*wire, m->dstAdj, {1, 0, 0}, {1, 0, 4}, 2, {0, 1}, {1}, out);
    expectGuidePoints(out, {{7, 7, 7}, {-1, 0, 2}}, approx);
}

TEST(CopyMapping3Guides, AnchorLineOfOneVertexFails)
{
    const auto wire = guideWire({{1, 0, 0}, {1, 0, 4}}, {{0, 1}}, {0, 1});
    const auto m = guideMapping(*wire);
    std::vector<DVec3> out;
    // Both anchor positions are 1, so the distance between them is zero. The lambda holds the
    // mapping by reference, and its second run therefore sees the changed hint setting.
    const auto anchor = [&] { m->addAnchorLineGuidePoints(*wire, m->dstVtxCoord, m->dstAdj, {0, 1}, {0}, 1, 1, out); };
    expectFailure3(anchor, "Failed_to_deduce_transformation",
                   "Distance between mapping points is less than a tolerance. Modify the mapping.");
    m->setShowMappingHint(false);
    expectFailure3(anchor, "Failed_to_deduce_transformation",
                   "Distance between mapping points is less than a tolerance.");
}

}  // namespace
