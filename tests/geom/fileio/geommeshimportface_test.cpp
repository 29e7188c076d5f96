#include "geommeshimport.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

namespace {

using vngeom::GeomMeshImport;
using vnvec::DVec3;
using Tri = GeomMeshImport::Triangle;

// The base has no state of its own the operations read.
class GeomMeshImportProbe : public GeomMeshImport {};

// Records of the triangles over the points, each linked to the triangles sharing its edges.
std::vector<Tri> geomimportRecords(const std::vector<DVec3>& points, const std::vector<std::array<int, 3>>& triangles)
{
    std::vector<Tri> out;
    for (std::size_t e = 0; e < triangles.size(); ++e) {
        Tri t{};
        for (int k = 0; k < 3; ++k) {
            const DVec3& p = points[static_cast<std::size_t>(triangles[e][k])];
            t.x[k] = p[0];
            t.y[k] = p[1];
            t.z[k] = p[2];
            t.ptIx[k] = triangles[e][k];
            t.neighIx[k] = -1;
            t.edgIx[k] = static_cast<int>(3 * e) + k;
        }
        const auto corner = [&](int k) { return points[static_cast<std::size_t>(triangles[e][k])]; };
        const DVec3 c = cross(corner(1) - corner(0), corner(2) - corner(0));
        const double length = c.norm();
        for (int k = 0; k < 3; ++k)
            t.normal[k] = length == 0 ? c[k] : c[k] / length;
        t.area = length / 2;
        t.singular = length == 0;
        t.triQuadIx = -1;
        t.facIx = -1;
        t.elemIx = static_cast<int>(e);
        out.push_back(t);
    }
    std::map<std::pair<int, int>, std::vector<std::pair<int, int>>> edges;
    for (std::size_t i = 0; i < out.size(); ++i)
        for (int k = 0; k < 3; ++k) {
            const int a = out[i].ptIx[k], b = out[i].ptIx[(k + 1) % 3];
            edges[{std::min(a, b), std::max(a, b)}].push_back({static_cast<int>(i), k});
        }
    for (const auto& [edge, sides] : edges)
        if (sides.size() == 2) {
            out[static_cast<std::size_t>(sides[0].first)].neighIx[sides[0].second] = sides[1].first;
            out[static_cast<std::size_t>(sides[1].first)].neighIx[sides[1].second] = sides[0].first;
        }
    return out;
}

// A strip of n triangles in z = 0 along x, alternately up and down, consistently oriented.
std::vector<Tri> geomimportStrip(int n)
{
    std::vector<DVec3> points;
    for (int i = 0; i <= n / 2 + 1; ++i) {
        points.push_back(DVec3(i, 0, 0));
        points.push_back(DVec3(i, 1, 0));
    }
    std::vector<std::array<int, 3>> triangles;
    for (int i = 0; i < n; ++i) {
        const int c = i / 2;
        if (i % 2 == 0)
            triangles.push_back({2 * c, 2 * c + 2, 2 * c + 1});
        else
            triangles.push_back({2 * c + 1, 2 * c + 2, 2 * c + 3});
    }
    return geomimportRecords(points, triangles);
}

// Every linked pair of the same face runs its shared edge both ways.
void expectConsistent(const GeomMeshImport& m, const std::vector<Tri>& tris)
{
    for (std::size_t i = 0; i < tris.size(); ++i)
        for (int k = 0; k < 3; ++k) {
            const int c = tris[i].neighIx[k];
            if (c >= 0 && tris[static_cast<std::size_t>(c)].facIx == tris[i].facIx) {
                EXPECT_TRUE(m.checkNeighOrientation(static_cast<int>(i), k, c, tris)) << i << " " << c;
            }
        }
}

TEST(GeomMeshImportRecords, SwapExchangesTheListedSlots)
{
    GeomMeshImportProbe m;
    Tri t{};
    for (int k = 0; k < 3; ++k) {
        t.x[k] = k;
        t.y[k] = 10 + k;
        t.z[k] = 20 + k;
        t.u[k] = 30 + k;
        t.v[k] = 40 + k;
        t.normal[k] = 50 + k;
        t.ptIx[k] = 60 + k;
        t.edgIx[k] = 70 + k;
        t.neighIx[k] = 80 + k;
    }
    t.upDown[0] = 1;
    t.upDown[1] = 2;
    t.area = 3;
    t.facIx = 4;
    t.triQuadIx = 5;
    std::vector<Tri> tris{t};
    m.swapOrientation(0, tris);
    const Tri& s = tris[0];
    for (const auto& [got, from] : std::vector<std::pair<const double*, const double*>>{
             {s.x, t.x}, {s.y, t.y}, {s.z, t.z}, {s.u, t.u}, {s.v, t.v}})
        EXPECT_EQ(std::vector<double>(got, got + 3), (std::vector<double>{from[1], from[0], from[2]}));
    EXPECT_EQ(std::vector<double>(s.normal, s.normal + 3), (std::vector<double>{-50, -51, -52}));
    EXPECT_EQ(std::vector<int>(s.ptIx, s.ptIx + 3), (std::vector<int>{61, 60, 62}));
    EXPECT_EQ(std::vector<int>(s.edgIx, s.edgIx + 3), (std::vector<int>{70, 72, 71}));
    EXPECT_EQ(std::vector<int>(s.neighIx, s.neighIx + 3), (std::vector<int>{80, 82, 81}));
    EXPECT_EQ(s.upDown[0], 2);
    EXPECT_EQ(s.upDown[1], 1);
    EXPECT_EQ(s.area, 3);
    EXPECT_EQ(s.facIx, 4);
    EXPECT_EQ(s.triQuadIx, 5);
}

TEST(GeomMeshImportRecords, NeighbourOrientation)
{
    GeomMeshImportProbe m;
    std::vector<Tri> tris = geomimportStrip(2);
    ASSERT_EQ(tris[0].neighIx[1], 1);
    EXPECT_TRUE(m.checkNeighOrientation(0, 1, 1, tris));
    m.swapOrientation(1, tris);
    EXPECT_FALSE(m.checkNeighOrientation(0, 1, 1, tris));
    std::vector<Tri> apart = geomimportStrip(2);
    for (Tri& t : apart)
        for (int& n : t.neighIx)
            n = -1;
    EXPECT_TRUE(m.checkNeighOrientation(0, 1, 1, apart));
}

TEST(GeomMeshImportRecords, OrientFaceFollowsTheLargestRecord)
{
    GeomMeshImportProbe m;
    std::vector<Tri> tris = geomimportStrip(8);
    for (Tri& t : tris)
        t.facIx = 0;
    // A second face of two records, its larger one reversed.
    tris[6].facIx = tris[7].facIx = 1;
    tris[7].x[2] += 0.5;
    tris[7].area += 0.25;
    const Tri first = tris[0];
    for (int i : {1, 3, 5, 7})
        m.swapOrientation(i, tris);
    const std::vector<Tri> before = tris;
    m.orientFace(tris);
    expectConsistent(m, tris);
    EXPECT_EQ(std::vector<int>(tris[0].ptIx, tris[0].ptIx + 3), std::vector<int>(first.ptIx, first.ptIx + 3));
    EXPECT_EQ(std::vector<int>(tris[7].ptIx, tris[7].ptIx + 3),
              std::vector<int>(before[7].ptIx, before[7].ptIx + 3))
        << "the start of face 1 keeps its orientation";
}

TEST(GeomMeshImportFaces, GrowingTakesAndTurnsTheReachableRecords)
{
    GeomMeshImportProbe m;
    std::vector<Tri> tris = geomimportStrip(6);
    for (int i : {2, 3})
        m.swapOrientation(i, tris);
    const Tri seed = tris[0];
    double area = 0;
    std::vector<int> face;
    m.determineFace(tris, 0, 7, 0.9, 0.9, 0.01, 0.1, false, false, false, area, face);
    ASSERT_EQ(face.size(), 6u);
    EXPECT_EQ(face[0], 0);
    EXPECT_DOUBLE_EQ(area, 3.0);
    for (const Tri& t : tris)
        EXPECT_EQ(t.facIx, 7);
    expectConsistent(m, tris);
    EXPECT_EQ(std::vector<int>(tris[0].ptIx, tris[0].ptIx + 3), std::vector<int>(seed.ptIx, seed.ptIx + 3));
    EXPECT_FALSE(tris[0].visited) << "the seed's flag is not touched";
    EXPECT_TRUE(tris[5].visited);
}

TEST(GeomMeshImportFaces, GrowingTestsAndItsExceptions)
{
    // Triangle 1 folded up by 90 degrees along the shared edge of triangle 0.
    const std::vector<DVec3> points{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0.5, 0.5, 1}, {0, 0, 0}};
    struct Case {
        const char* name;
        bool quad, degenerate, planar;
        double curv1;
        bool taken;
    };
    const Case cases[] = {
        {"a fold is refused", false, false, false, 0, false},
        {"a quadrilateral's other half at any angle", true, false, false, 0, true},
        {"a zero-area record", false, true, false, 0, true},
    };
    GeomMeshImportProbe m;
    for (const Case& c : cases) {
        std::vector<Tri> tris = geomimportRecords(points, {{0, 1, 2}, {2, 1, c.degenerate ? 4 : 3}});
        if (c.degenerate) {
            // Slot 2 at corner 0's place makes it a sliver of no area.
            tris[1].x[2] = 0.5;
            tris[1].y[2] = 0.5;
            tris[1].z[2] = 0;
            for (double& n : tris[1].normal)
                n = 0;
            tris[1].area = 0;
            tris[1].singular = true;
        }
        if (c.quad) {
            tris[0].triQuadIx = 1;
            tris[1].triQuadIx = 0;
        }
        double area = 0;
        std::vector<int> face;
        m.determineFace(tris, 0, 0, 0.9, 0.9, 0.01, 0.1, c.planar, false, false, area, face);
        EXPECT_EQ(face.size(), c.taken ? 2u : 1u) << c.name;
        EXPECT_EQ(tris[1].facIx, c.taken ? 0 : -1) << c.name;
    }

    // In the planar pass a flat neighbour of large second curvature stays out.
    for (bool planar : {false, true}) {
        std::vector<Tri> tris = geomimportStrip(2);
        tris[1].curv[1] = 0.6;
        double area = 0;
        std::vector<int> face;
        m.determineFace(tris, 0, 0, 0.9, 0.9, 0.01, 0.1, planar, false, false, area, face);
        EXPECT_EQ(face.size(), planar ? 1u : 2u) << planar;
    }
}

TEST(GeomMeshImportFaces, PlaneParameters)
{
    GeomMeshImportProbe m;
    std::vector<Tri> square =
        geomimportRecords({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}}, {{0, 1, 2}, {0, 2, 3}});
    m.parameterizeFace(square, DVec3(0, 0, 0), DVec3(0, 0, 1));
    for (const Tri& t : square)
        for (int k = 0; k < 3; ++k) {
            EXPECT_DOUBLE_EQ(t.u[k], t.y[k] / 2);
            EXPECT_DOUBLE_EQ(t.v[k], -t.x[k] / 2);
        }

    DVec3 origin(9, 9, 9), normal(9, 9, 9);
    ASSERT_TRUE(m.parameterizableFace(0, square, origin, normal));
    EXPECT_EQ(normal, DVec3(0, 0, 1)) << "equal smallest products take the seed's plane";
    EXPECT_EQ(origin, DVec3(0, 0, 0));

    // Normals +z (the seed), +x and -z: the average +x lies 90 degrees from the seed, the last
    // record 180 degrees from the seed.
    std::vector<Tri> folded =
        geomimportRecords({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {{0, 1, 2}, {0, 2, 3}, {0, 2, 1}});
    origin = normal = DVec3(9, 9, 9);
    EXPECT_FALSE(m.parameterizableFace(0, folded, origin, normal));
    EXPECT_EQ(normal, DVec3(9, 9, 9));

    // Slots of no extent in the plane cannot be scaled.
    std::vector<Tri> point = geomimportRecords({{1, 1, 0}, {1, 1, 0}, {1, 1, 0}}, {{0, 1, 2}});
    point[0].normal[2] = 1;
    EXPECT_FALSE(m.parameterizableFace(0, point, origin, normal));
}

}  // namespace
