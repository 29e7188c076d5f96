#include "tqtolvexgeom/tessellation.h"
#include "tqtolvexgeom/parttables.h"
#include "tqtolvexgeom/tolvex3part.h"
#include "tqtolvexgeom/tolvexcurves.h"
#include "tqtolvexgeom/tolvexsurfaces.h"

#include "thrown.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace {

using tqtolvexgeom::PartTables;
using vnvec::DVec3;

std::vector<int> sorted(std::vector<int> v)
{
    std::sort(v.begin(), v.end());
    return v;
}

DVec3 at(const vndatacarrier::VertexN3D& v) { return DVec3(v.x, v.y, v.z); }

// One planar face in z = 0 (up side +z) over the points, its edges walking them in order.
PartTables polygonFace(const std::vector<std::pair<double, double>>& points)
{
    PartTables t;
    t.sdim = 3;
    for (const auto& [x, y] : points) t.vertices.push_back({DVec3(x, y, 0)});
    PartTables::Face face;
    face.surface = std::make_shared<TolvexPlane>(DVec3(0, 0, 0), DVec3(1, 0, 0), DVec3(0, 1, 0), -10, 10, -10, 10);
    face.umin = face.vmin = -10;
    face.umax = face.vmax = 10;
    const int n = static_cast<int>(points.size());
    for (int k = 0; k < n; ++k) {
        const int a = k, b = (k + 1) % n;
        t.edges.push_back(tqtolvexgeom::edge3(a, b, std::make_shared<TolvexLine3>(t.vertices[a].coord, t.vertices[b].coord),
                                              0, (t.vertices[b].coord - t.vertices[a].coord).norm()));
        face.edges.emplace_back(k, 1);
    }
    t.faces.push_back(face);
    return t;
}

TEST(Tessellation, WritesTheUnitBlockExactly)
{
    const auto part = Tolvex3Part::fromTables(tqtolvexgeom::blockTables(DVec3(0, 0, 0), DVec3(1, 1, 1)));
    const auto rdg = tqtolvexgeom::tessellate(*part);
    ASSERT_EQ(rdg->getNumPoints(), 8);
    ASSERT_EQ(rdg->getNumCurves(), 12);
    ASSERT_EQ(rdg->getNumSheets(), 6);
    ASSERT_EQ(rdg->getNumSolids(), 1);
    EXPECT_EQ(rdg->pointVertexIds(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    for (int e = 0; e < 12; ++e) {
        EXPECT_TRUE(rdg->curve(e).isValid());
        EXPECT_EQ(rdg->curve(e).getVertexArray().size(), 2u);
    }
    const std::vector<DVec3> outward{{0, 0, -1}, {0, 0, 1}, {0, -1, 0}, {1, 0, 0}, {0, 1, 0}, {-1, 0, 0}};
    for (int f = 0; f < 6; ++f) {
        const vndatacarrier::Sheet3D& sheet = rdg->sheet(f);
        EXPECT_TRUE(sheet.isValid());
        ASSERT_EQ(sheet.getNumVertices(), 4);
        ASSERT_EQ(sheet.getNumTriangles(), 2);
        EXPECT_EQ(sheet.getSolid(0), -1) << "the outside up";
        EXPECT_EQ(sheet.getSolid(1), 0) << "domain 1 down";
        const auto& points = rdg->getSheetToPointAdjacent();
        EXPECT_EQ(sorted(rdg->sheetVertexIds()[f]),
                  sorted(std::vector<int>(points.getAdjacents(f), points.getAdjacents(f) + points.getNumberOfAdjacents(f))));
        const auto& v = sheet.getVertexArray();
        const std::vector<int>& tri = sheet.getTriangleArray();
        for (int t = 0; t < 2; ++t) {
            const DVec3 normal = cross(at(v[tri[3 * t + 1]]) - at(v[tri[3 * t]]), at(v[tri[3 * t + 2]]) - at(v[tri[3 * t]]));
            EXPECT_GT(dot(normal, outward[f]), 0) << "face " << f << " triangle " << t << " counter-clockwise";
            EXPECT_EQ(tri[3 * t], 0) << "a fan from the first vertex";
        }
        for (const auto& vertex : v) EXPECT_EQ(DVec3(vertex.nx, vertex.ny, vertex.nz), outward[f]);
    }
    const std::vector<DVec3> all = rdg->getAllVertices();
    ASSERT_EQ(all.size(), 8u);
    EXPECT_EQ(all[6], DVec3(1, 1, 1));
    const auto& box = rdg->getSolidBoundingBox(0);
    EXPECT_EQ(std::vector<float>({box.getMinX(), box.getMaxY(), box.getMaxZ()}), std::vector<float>({0, 1, 1}));
    EXPECT_EQ(rdg->getBoundingBox().getMaxX(), 1);
}

TEST(Tessellation, SamplesArcsTwentyPointsPerQuarterTurn)
{
    struct Case {
        double sweep;
        std::size_t points;
    };
    const double radius = 2;
    for (const Case& c : {Case{std::numbers::pi / 2, 20}, Case{std::numbers::pi, 39}, Case{2 * std::numbers::pi, 77},
                          Case{0.1, 3}}) {
        PartTables t;
        t.sdim = 3;
        const bool closed = c.sweep > 6;
        t.vertices.push_back({DVec3(radius, 0, 0)});
        if (!closed) t.vertices.push_back({DVec3(radius * std::cos(c.sweep), radius * std::sin(c.sweep), 0)});
        const auto arc = std::make_shared<TolvexArc3>(DVec3(0, 0, 0), DVec3(1, 0, 0), DVec3(0, 1, 0), radius, 0.0, c.sweep);
        t.edges.push_back(tqtolvexgeom::edge3(0, closed ? 0 : 1, arc, 0, radius * c.sweep));
        const auto rdg = tqtolvexgeom::tessellate(*Tolvex3Part::fromTables(t));
        const auto& points = rdg->curve(0).getVertexArray();
        ASSERT_EQ(points.size(), c.points) << "sweep " << c.sweep;
        for (const auto& p : points) EXPECT_NEAR(std::hypot(p.x, p.y), radius, 1e-5);
        EXPECT_EQ(points.front().x, static_cast<float>(radius));
        EXPECT_EQ(rdg->curveVertexIds()[0].front(), 0);
        EXPECT_EQ(rdg->curveVertexIds()[0].back(), closed ? 0 : 1);
    }
}

TEST(Tessellation, FansConvexPlanarFacesAndRefusesOthers)
{
    struct Case {
        std::string what;
        std::vector<std::pair<double, double>> points;
        int triangles;
    };
    const std::vector<Case> cases{
        {"square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 2},
        {"clockwise square", {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, 2},
        {"hexagon", {{0, 0}, {2, 0}, {3, 1}, {2, 2}, {0, 2}, {-1, 1}}, 4},
        {"L shape", {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}, -1},
        {"straight corner", {{0, 0}, {1, 0}, {2, 0}, {2, 1}}, -1},
    };
    for (const Case& c : cases) {
        const auto part = Tolvex3Part::fromTables(polygonFace(c.points));
        if (c.triangles < 0) {
            EXPECT_TRUE(thrownBy([&] { tqtolvexgeom::tessellate(*part); })
                            .is("Unsupported_operation_on_this_type_of_object"))
                << c.what;
            continue;
        }
        const auto rdg = tqtolvexgeom::tessellate(*part);
        const vndatacarrier::Sheet3D& sheet = rdg->sheet(0);
        ASSERT_EQ(sheet.getNumTriangles(), c.triangles) << c.what;
        const auto& v = sheet.getVertexArray();
        EXPECT_EQ(at(v[0]), DVec3(0, 0, 0)) << c.what << ": the start of the first edge first";
        const std::vector<int>& tri = sheet.getTriangleArray();
        for (int t = 0; t < c.triangles; ++t)
            EXPECT_GT(cross(at(v[tri[3 * t + 1]]) - at(v[tri[3 * t]]), at(v[tri[3 * t + 2]]) - at(v[tri[3 * t]])).z(), 0)
                << c.what;
    }

    // A half disk: its boundary has an arc.
    PartTables halfDisk = polygonFace({{1, 0}, {-1, 0}});
    halfDisk.edges[0].curve3 =
        std::make_shared<TolvexArc3>(DVec3(0, 0, 0), DVec3(1, 0, 0), DVec3(0, 1, 0), 1.0, 0.0, std::numbers::pi);
    halfDisk.edges[0].t1 = std::numbers::pi;
    const auto part = Tolvex3Part::fromTables(halfDisk);
    EXPECT_TRUE(thrownBy([&] { tqtolvexgeom::tessellate(*part); }).is("Unsupported_operation_on_this_type_of_object"));
}

}  // namespace
