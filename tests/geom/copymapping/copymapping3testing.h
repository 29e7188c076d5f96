#pragma once

#include "tqgeom/copymapping3.h"
#include "tqgeom/dom3adj.h"
#include "tqgeom/geommesh.h"
#include "tqtolvexgeom/parttables.h"
#include "tqtolvexgeom/tolvex3part.h"
#include "tqtolvexgeom/tolvexcurves.h"
#include "tqtolvexgeom/tolvexsurfaces.h"
#include "vnvec/tqboolvector.h"

#include "thrown.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <memory>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

// The 3D copy mapping with its fields open.
class TestMapping3 : public vngeom::CopyMapping3 {
public:
    using CopyMapping3::CopyMapping3;

    using CopyMapping3::absTol;
    using CopyMapping3::adjSet;
    using CopyMapping3::candKeys;
    using CopyMapping3::candMatrices;
    using CopyMapping3::candTranslations;
    using CopyMapping3::compEdgMap;
    using CopyMapping3::dstAdj;
    using CopyMapping3::dstBndEdges;
    using CopyMapping3::dstBndVertices;
    using CopyMapping3::dstDomAdj;
    using CopyMapping3::dstEdgComps;
    using CopyMapping3::dstEdgeMidpoint;
    using CopyMapping3::dstPointList;
    using CopyMapping3::dstVtxCoord;
    using CopyMapping3::edgeMidpointsSet;
    using CopyMapping3::edgMap;
    using CopyMapping3::facMap;
    using CopyMapping3::faceInnerPoints;
    using CopyMapping3::innerPointsSet;
    using CopyMapping3::oppositeDirection;
    using CopyMapping3::pointListsReady;
    using CopyMapping3::reqDstEdge;
    using CopyMapping3::reqEdgeOrient;
    using CopyMapping3::reqSrcEdge;
    using CopyMapping3::srcAdj;
    using CopyMapping3::srcBndEdges;
    using CopyMapping3::srcBndVertices;
    using CopyMapping3::srcDomAdj;
    using CopyMapping3::srcEdgComps;
    using CopyMapping3::srcEdgeMidpoint;
    using CopyMapping3::srcPointList;
    using CopyMapping3::srcVtxCoord;
    using CopyMapping3::tgtMapSrc;
    using CopyMapping3::transfKey;
    using CopyMapping3::transfMatr;
    using CopyMapping3::translVect;
    using CopyMapping3::vertexPairs;
    using CopyMapping3::vertexPairsSet;
    using CopyMapping3::vtxMap;

    // setAdjacency with both geometries' own adjacency.
    void adjacencyOfGeometries() { setAdjacency(adjacencyOf(srcGeom), adjacencyOf(dstGeom)); }

    // checkFaceCompatibility with every component closed.
    void closedComponents(const std::vector<std::vector<std::vector<int>>>& src,
                          const std::vector<std::vector<std::vector<int>>>& dst)
    {
        checkFaceCompatibility(src, dst, allSet(src.size()), allSet(dst.size()));
    }

    static vnvec::TqBoolVector allSet(std::size_t n)
    {
        vnvec::TqBoolVector flags(static_cast<int>(n));
        flags.setAll();
        return flags;
    }

    static std::shared_ptr<vngeom::Dom3Adj> adjacencyOf(const GeomMesh& g)
    {
        return vngeom::dom3adj_cast(g.getDomAdj());
    }
};

// The block [lo, lo + size] (the stand-in's block numbering).
inline std::shared_ptr<Tolvex3Part> block3(const vnvec::DVec3& lo, const vnvec::DVec3& size = {1, 1, 1})
{
    return Tolvex3Part::fromTables(tqtolvexgeom::blockTables(lo, lo + size));
}

// The unit block at lo with its bottom front edge 0 split at its middle by vertex 8 and edge 12
// (from vertex 8 to vertex 1).
inline std::shared_ptr<Tolvex3Part> splitBlock(const vnvec::DVec3& lo)
{
    tqtolvexgeom::PartTables t = tqtolvexgeom::blockTables(lo, lo + vnvec::DVec3(1, 1, 1));
    const vnvec::DVec3 mid = lo + vnvec::DVec3(0.5, 0, 0);
    t.vertices.push_back({mid});
    t.edges[0] = tqtolvexgeom::edge3(0, 8, std::make_shared<TolvexLine3>(lo, mid), 0, 0.5);
    t.edges.push_back(
        tqtolvexgeom::edge3(8, 1, std::make_shared<TolvexLine3>(mid, lo + vnvec::DVec3(1, 0, 0)), 0, 0.5));
    for (auto& face : t.faces)
        for (std::size_t i = 0; i < face.edges.size(); ++i)
            if (face.edges[i].first == 0) {
                face.edges.push_back({12, face.edges[i].second});
                break;
            }
    return Tolvex3Part::fromTables(std::move(t));
}

// Two unit blocks stacked at (x, 0, 0): the lower one numbered as block3, its top face 1
// shared with domain 2 above. The upper block adds vertices 8 .. 11 (its top, counter-clockwise
// from (x, 0, 2)), edges 12 .. 15 (its top loop) and 16 .. 19 (its verticals from 4 + k), and
// faces 6 .. 10 (its top and its front, right, back and left sides): eleven faces.
inline std::shared_ptr<Tolvex3Part> stackedBlocks(double x = 0)
{
    tqtolvexgeom::PartTables lower = tqtolvexgeom::blockTables({x, 0, 0}, {x + 1, 1, 1});
    const tqtolvexgeom::PartTables upper = tqtolvexgeom::blockTables({x, 0, 1}, {x + 1, 1, 2});
    const auto edge = [](int e) { return e < 4 ? 4 + e : 8 + e; };
    for (std::size_t v = 4; v < 8; ++v)
        lower.vertices.push_back(upper.vertices[v]);
    for (std::size_t e = 4; e < upper.edges.size(); ++e) {
        auto copy = upper.edges[e];
        copy.start += 4;
        copy.end += 4;
        lower.edges.push_back(copy);
    }
    lower.faces[1].up = 2;
    for (std::size_t f = 1; f < upper.faces.size(); ++f) {
        auto copy = upper.faces[f];
        copy.down = 2;
        for (auto& [e, code] : copy.edges)
            e = edge(e);
        lower.faces.push_back(copy);
    }
    lower.numDomains = 2;
    return Tolvex3Part::fromTables(std::move(lower));
}

// A 3D part of free faces in the plane z = 0 (the exterior on both sides): vertices at the points,
// straight edges from start to end, each face bounded by its (edge, code) pairs.
inline std::shared_ptr<Tolvex3Part> planarFaces(const std::vector<vnvec::DVec3>& points,
                                                const std::vector<std::pair<int, int>>& edges,
                                                const std::vector<std::vector<std::pair<int, int>>>& faces)
{
    tqtolvexgeom::PartTables t;
    t.sdim = 3;
    for (const vnvec::DVec3& p : points)
        t.vertices.push_back({p});
    for (const auto& [a, b] : edges)
        t.edges.push_back(tqtolvexgeom::edge3(a, b, std::make_shared<TolvexLine3>(points[a], points[b]), 0,
                                              (points[b] - points[a]).norm()));
    for (const auto& bounds : faces) {
        tqtolvexgeom::PartTables::Face face;
        face.surface = std::make_shared<TolvexPlane>(vnvec::DVec3(-20, -20, 0), vnvec::DVec3(1, 0, 0),
                                                     vnvec::DVec3(0, 1, 0), 0.0, 40.0, 0.0, 40.0);
        face.umax = 40;
        face.vmax = 40;
        face.edges = bounds;
        t.faces.push_back(face);
    }
    return Tolvex3Part::fromTables(std::move(t));
}

// The free rectangle face [x, x + w] x [0, h] of edges k from vertex k to k + 1; vertices
// counter-clockwise from (x, 0), or clockwise from it.
inline std::shared_ptr<Tolvex3Part> rectangleFace(double x, double w, double h, bool clockwise = false)
{
    std::vector<vnvec::DVec3> corners = {{x, 0, 0}, {x + w, 0, 0}, {x + w, h, 0}, {x, h, 0}};
    if (clockwise)
        std::swap(corners[1], corners[3]);
    return planarFaces(corners, {{0, 1}, {1, 2}, {2, 3}, {3, 0}}, {{{0, 1}, {1, 1}, {2, 1}, {3, 1}}});
}

// The free disk of the radius about (x, 0, 0) in z = 0: with halves, vertex 0 at (x + r, 0, 0),
// vertex 1 at (x - r, 0, 0), edge 0 the upper half circle from 0 to 1 and edge 1 the lower one
// back; else one closed circle edge at vertex 0.
inline std::shared_ptr<Tolvex3Part> diskFace(double x, double radius, bool halves)
{
    tqtolvexgeom::PartTables t;
    t.sdim = 3;
    const vnvec::DVec3 centre(x, 0, 0);
    const auto circle = std::make_shared<TolvexArc3>(centre, vnvec::DVec3(1, 0, 0), vnvec::DVec3(0, 1, 0), radius,
                                                     0.0, 2 * std::numbers::pi);
    // The circle is parametrised by arc length.
    const double half = std::numbers::pi * radius;
    t.vertices.push_back({{x + radius, 0, 0}});
    tqtolvexgeom::PartTables::Face face;
    if (halves) {
        t.vertices.push_back({{x - radius, 0, 0}});
        t.edges = {tqtolvexgeom::edge3(0, 1, circle, 0, half), tqtolvexgeom::edge3(1, 0, circle, half, 2 * half)};
        face.edges = {{0, 1}, {1, 1}};
    } else {
        t.edges = {tqtolvexgeom::edge3(0, 0, circle, 0, 2 * half)};
        face.edges = {{0, 1}};
    }
    face.surface = std::make_shared<TolvexPlane>(centre - vnvec::DVec3(radius, radius, 0), vnvec::DVec3(1, 0, 0),
                                                 vnvec::DVec3(0, 1, 0), 0.0, 2 * radius, 0.0, 2 * radius);
    face.umax = 2 * radius;
    face.vmax = 2 * radius;
    t.faces.push_back(face);
    return Tolvex3Part::fromTables(std::move(t));
}

// The closed boundary component of edges 0 .. n - 1, edge k entered at vertex k, all along.
inline std::vector<std::vector<int>> loopComponent(int n)
{
    std::vector<std::vector<int>> lists(3);
    for (int k = 0; k < n; ++k) {
        lists[0].push_back(k);
        lists[1].push_back(1);
        lists[2].push_back(k);
    }
    return lists;
}

// A solid torus of radii 2 and 1 about z at the centre: one domain bounded by one face without
// edges or vertices.
inline std::shared_ptr<Tolvex3Part> solidTorus3(const vnvec::DVec3& centre)
{
    tqtolvexgeom::PartTables t;
    t.sdim = 3;
    tqtolvexgeom::PartTables::Face face;
    face.down = 1;
    face.surface = std::make_shared<TolvexTorus>(centre, vnvec::DVec3(0, 0, 1), vnvec::DVec3(1, 0, 0), 2.0, 1.0, 0.0,
                                                 2 * M_PI, 0.0, 2 * M_PI);
    face.umax = face.vmax = 2 * M_PI;
    t.faces.push_back(face);
    t.numDomains = 1;
    return Tolvex3Part::fromTables(std::move(t));
}

// A face copy of face 0 of src onto face 0 of dst with the boundary entities collected and,
// unless srcEdges is 0, both boundaries stored as one closed component each (edges 0 .. n - 1,
// edge k entered at vertex k).
struct LoopCopy {
    std::shared_ptr<Tolvex3Part> src, dst;
    std::unique_ptr<TestMapping3> m;

    LoopCopy(std::shared_ptr<Tolvex3Part> s, std::shared_ptr<Tolvex3Part> d, int srcEdges = 4, int dstEdges = 4,
             const std::vector<std::vector<int>>& edgMap = {})
        : src(std::move(s)), dst(std::move(d))
    {
        m = std::make_unique<TestMapping3>(*src, *dst, false, std::vector<int>{0}, std::vector<int>{0}, edgMap);
        m->adjacencyOfGeometries();
        m->collectBoundaryEntities();
        if (srcEdges > 0)
            m->closedComponents({loopComponent(srcEdges)}, {loopComponent(dstEdges)});
    }
};

// The unit square onto the square [5, 7] x [0, 2], counter-clockwise or clockwise.
inline LoopCopy squares(bool clockwise = false)
{
    return LoopCopy(rectangleFace(0, 1, 1), rectangleFace(5, 2, 2, clockwise));
}

using Matrix = std::vector<std::vector<double>>;

inline const Matrix twice = {{2, 0, 0}, {0, 2, 0}, {0, 0, 2}};

inline void expectTransformation(const TestMapping3& m, const Matrix& A, const std::vector<double>& t)
{
    ASSERT_EQ(m.transfMatr.size(), 3u);
    ASSERT_EQ(m.translVect.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        for (std::size_t j = 0; j < 3; ++j)
            EXPECT_NEAR(m.transfMatr[i][j], A[i][j], 1e-9) << i << j;
        EXPECT_NEAR(m.translVect[i], t[i], 1e-9) << i;
    }
}

// f fails with one level from the source "copymapping3" with the key and the detail.
template <typename F>
void expectFailure3(F&& f, const std::string& key, const std::string& detail = "")
{
    const vnbase::Exception e = thrownBy(f);
    ASSERT_EQ(e.getDepth(), 1);
    EXPECT_EQ(e.getMessage(0), key);
    EXPECT_EQ(e.getFile(0), "copymapping3");
    EXPECT_EQ(e.getDetail(0), detail);
}
