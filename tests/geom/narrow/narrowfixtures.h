#pragma once

#include "thrown.h"
#include "tqgeom/edgeloop.h"
#include "tqgeom/geom3virtual.h"
#include "tqgeom/narrowfaceregion.h"
#include "tqtolvexgeom/parttables.h"
#include "tqtolvexgeom/tolvex3part.h"
#include "tqtolvexgeom/tolvexcurves.h"
#include "tqtolvexgeom/tolvexsurfaces.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// Planar faces of table-built parts presented through virtual geometry, for the narrow-region
// tests.
namespace narrowtest {

using tqtolvexgeom::PartTables;
using vnvec::DVec3;

// Edges between the given vertex pairs, straight unless listed among the curved ones, and planar
// faces of (edge, code) lists; every face lies in the plane through origin spanned by u and v
// (u x v its normal) with the given regions on its up and down side.
struct PlanarPart {
    std::vector<DVec3> points;
    std::vector<std::pair<int, int>> edges;
    struct Face {
        std::vector<std::pair<int, int>> edges;
        DVec3 origin, u, v;
        double uLength = 1, vLength = 1;
        int up = 0, down = 1;
    };
    std::vector<Face> faces;
    int numDomains = 1;
    // An edge that follows a curve from parameter 0 to the given end instead of its line.
    struct Curved {
        std::shared_ptr<TolvexCurve3> curve;
        double end = 1;
    };
    std::map<int, Curved> curved;
};

inline PartTables tablesOf(const PlanarPart& part)
{
    PartTables t;
    t.sdim = 3;
    for (const DVec3& p : part.points)
        t.vertices.push_back({p});
    for (std::size_t e = 0; e < part.edges.size(); ++e) {
        const auto [a, b] = part.edges[e];
        const DVec3 &pa = part.points[static_cast<std::size_t>(a)], &pb = part.points[static_cast<std::size_t>(b)];
        const auto curved = part.curved.find(static_cast<int>(e));
        t.edges.push_back(curved == part.curved.end()
                              ? tqtolvexgeom::edge3(a, b, std::make_shared<TolvexLine3>(pa, pb), 0, (pb - pa).norm())
                              : tqtolvexgeom::edge3(a, b, curved->second.curve, 0, curved->second.end));
    }
    for (const PlanarPart::Face& f : part.faces) {
        PartTables::Face face;
        face.up = f.up;
        face.down = f.down;
        face.surface = std::make_shared<TolvexPlane>(f.origin, f.u, f.v, 0.0, f.uLength, 0.0, f.vLength);
        face.umax = f.uLength;
        face.vmax = f.vLength;
        face.edges = f.edges;
        t.faces.push_back(face);
    }
    t.numDomains = part.numDomains;
    return t;
}

// Rectangles [0, 10] x [y_k, y_k+1] stacked in z = 0, face k between levels k and k + 1. Level k
// has the vertices 2k (left) and 2k + 1 (right) and the edge k between them; face k is closed by
// the edge n + 1 + 2k on the right (upwards) and n + 2 + 2k on the left (downwards), n + 1 being
// the number of levels. The isolated vertices follow, each inside the face holding it.
inline PartTables stackTables(const std::vector<double>& levels, const std::vector<DVec3>& isolated = {})
{
    const int n = static_cast<int>(levels.size()) - 1;
    PlanarPart part;
    for (double y : levels) {
        part.points.emplace_back(0, y, 0);
        part.points.emplace_back(10, y, 0);
    }
    for (int k = 0; k <= n; ++k)
        part.edges.emplace_back(2 * k, 2 * k + 1);
    for (int k = 0; k < n; ++k) {
        part.edges.emplace_back(2 * k + 1, 2 * k + 3);
        part.edges.emplace_back(2 * k + 2, 2 * k);
        part.faces.push_back({{{k, 1}, {n + 1 + 2 * k, 1}, {k + 1, -1}, {n + 2 + 2 * k, 1}}, DVec3(0, 0, 0),
                              DVec3(1, 0, 0), DVec3(0, 1, 0), 10, levels.back()});
    }
    PartTables t = tablesOf(part);
    for (const DVec3& p : isolated) {
        PartTables::Vertex v;
        v.coord = p;
        for (int k = 0; k < n; ++k)
            if (levels[static_cast<std::size_t>(k)] < p[1] && p[1] < levels[static_cast<std::size_t>(k) + 1])
                v.face = k;
        t.vertices.push_back(v);
    }
    return t;
}

inline std::shared_ptr<Geom3Virtual> virtualOver(const PlanarPart& part)
{
    auto v = std::make_shared<Geom3Virtual>();
    v->initVirtual(Tolvex3Part::fromTables(tablesOf(part)));
    return v;
}

// One face in z = 0 inside [0, 20] x [0, 10] bounded by closed polygons (the outer one
// counter-clockwise, holes clockwise); loop l's edge i runs from its point i to point i + 1, the
// edges and points numbered loop after loop.
inline PlanarPart polygonFace(const std::vector<std::vector<DVec3>>& loops, int up = 0, int down = 1)
{
    PlanarPart part;
    PlanarPart::Face face{{}, DVec3(0, 0, 0), DVec3(1, 0, 0), DVec3(0, 1, 0), 20, 10, up, down};
    for (const auto& loop : loops) {
        const int first = static_cast<int>(part.points.size()), n = static_cast<int>(loop.size());
        for (int i = 0; i < n; ++i) {
            part.points.push_back(loop[static_cast<std::size_t>(i)]);
            face.edges.emplace_back(static_cast<int>(part.edges.size()), 1);
            part.edges.emplace_back(first + i, first + (i + 1) % n);
        }
    }
    part.faces.push_back(face);
    return part;
}

// The rectangle [0, 4] x [0, 1]: edges 0 bottom, 1 right, 2 top, 3 left; vertex k at loop vertex k.
inline PlanarPart rectangleFace()
{
    return polygonFace({{DVec3(0, 0, 0), DVec3(4, 0, 0), DVec3(4, 1, 0), DVec3(0, 1, 0)}});
}

// The rectangle [0, 4] x [0, 1] cut by edge 6 from vertex 1 = (2, 0) to vertex 4 = (2, 1) into
// the left face 0 (edges 0, 6, 4, 5) and the right face 1 (edges 1, 2, 3 and 6 against it).
inline PlanarPart cutRectangle()
{
    PlanarPart part;
    part.points = {DVec3(0, 0, 0), DVec3(2, 0, 0), DVec3(4, 0, 0), DVec3(4, 1, 0), DVec3(2, 1, 0), DVec3(0, 1, 0)};
    part.edges = {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 0}, {1, 4}};
    const DVec3 o(0, 0, 0), x(1, 0, 0), y(0, 1, 0);
    part.faces = {{{{0, 1}, {6, 1}, {4, 1}, {5, 1}}, o, x, y, 4, 1}, {{{1, 1}, {2, 1}, {3, 1}, {6, -1}}, o, x, y, 4, 1}};
    return part;
}

// The loop of the left face of cutRectangle: loop vertices 0 .. 3 at vertices 0, 1, 4, 5.
inline std::shared_ptr<vngeom::EdgeLoop> cutLeftLoop(Geom3Virtual& geom)
{
    using vngeom::DirAlong;
    return std::make_shared<vngeom::EdgeLoop>(
        &geom, 0, 0, vngeom::EdgeLoop::LoopEdges{{0, DirAlong}, {6, DirAlong}, {4, DirAlong}, {5, DirAlong}});
}

// A face's loop of consecutive edges first .. first + n - 1, all along.
inline std::shared_ptr<vngeom::EdgeLoop> loopOf(Geom3Virtual& geom, int face, int loopIndex, int first, int n)
{
    vngeom::EdgeLoop::LoopEdges edges;
    for (int i = 0; i < n; ++i)
        edges.emplace_back(first + i, vngeom::DirAlong);
    return std::make_shared<vngeom::EdgeLoop>(&geom, face, loopIndex, edges);
}

inline std::shared_ptr<vngeom::EdgeLoopPosition> vertexAt(const std::shared_ptr<vngeom::EdgeLoop>& loop, int k)
{
    return std::make_shared<vngeom::EdgeLoopPositionVtx>(loop, k);
}

inline std::shared_ptr<vngeom::EdgeLoopPosition> pointAt(const std::shared_ptr<vngeom::EdgeLoop>& loop, int edge,
                                                         double t)
{
    return std::make_shared<vngeom::EdgeLoopPositionEdg>(loop, vngeom::EdgePoint(edge, t));
}

// The interval from a to b; reversed when asked, as a region's second interval.
inline std::shared_ptr<vngeom::EdgeLoopInterval> intervalOf(const std::shared_ptr<vngeom::EdgeLoopPosition>& a,
                                                            const std::shared_ptr<vngeom::EdgeLoopPosition>& b,
                                                            bool reversed = false)
{
    auto iv = std::make_shared<vngeom::EdgeLoopInterval>(a, b);
    if (reversed) iv->reverse();
    return iv;
}

inline void expectNarrowFailure(const std::function<void()>& call, const std::string& key, const std::string& what)
{
    const vnbase::Exception e = thrownBy(call);
    ASSERT_FALSE(e.getMessages().empty()) << what;
    EXPECT_EQ(e.getMessage(0), key) << what;
    EXPECT_EQ(e.getFile(0), "narrowfaceregion") << what;
}

inline void expectNarrowAssertion(const std::function<void()>& call, const std::string& what)
{
    expectNarrowFailure(call, "TOLVEX_assertion_failure", what);
}

}  // namespace narrowtest
