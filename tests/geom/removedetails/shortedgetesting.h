#pragma once

#include "../objects/geom3virtualtesting.h"
#include "stepstesting.h"
#include "tqdatacarrier/rendergeom3d.h"
#include "tqutil/prop.h"
#include "tqtolvexgeom/parttables.h"

#include <algorithm>
#include <map>
#include <numbers>
#include <memory>
#include <utility>
#include <vector>

// Table parts for the short-edge and sliver steps: straight edges split in place, and plane
// faces in z = 0 that share the edges between them.
namespace shortedgetesting {

using tqtolvexgeom::PartTables;
using vnvec::DVec3;

inline PartTables::Edge straightEdge(const PartTables& t, int a, int b)
{
    return geom3virtualtesting::lineEdge(t, a, b);
}

// Splits the straight edge at increasing fractions of its length: the new vertices and the
// pieces after the first are appended in order along it, every face keeps its pieces with the
// edge's code.
inline void splitEdge(PartTables& t, int edge, const std::vector<double>& fractions)
{
    const PartTables::Edge old = t.edges[static_cast<std::size_t>(edge)];
    const DVec3 a = t.vertices[static_cast<std::size_t>(old.start)].coord;
    const DVec3 b = t.vertices[static_cast<std::size_t>(old.end)].coord;
    std::vector<int> chain{old.start};
    for (double f : fractions) {
        chain.push_back(static_cast<int>(t.vertices.size()));
        t.vertices.push_back({a + f * (b - a)});
    }
    chain.push_back(old.end);
    std::vector<int> pieces{edge};
    t.edges[static_cast<std::size_t>(edge)] = straightEdge(t, chain[0], chain[1]);
    for (std::size_t k = 1; k + 1 < chain.size(); ++k) {
        pieces.push_back(static_cast<int>(t.edges.size()));
        t.edges.push_back(straightEdge(t, chain[k], chain[k + 1]));
    }
    for (PartTables::Face& face : t.faces) {
        std::vector<std::pair<int, int>> edges;
        for (const auto& [e, code] : face.edges) {
            if (e != edge) {
                edges.emplace_back(e, code);
                continue;
            }
            for (int piece : pieces) edges.emplace_back(piece, code);
        }
        face.edges = std::move(edges);
    }
}

// The unit cube with its top front edge (4, from vertex 4 to 5) split at the fractions.
inline PartTables splitCube(const std::vector<double>& fractions)
{
    PartTables t = tqtolvexgeom::blockTables(DVec3(0, 0, 0), DVec3(1, 1, 1));
    splitEdge(t, 4, fractions);
    return t;
}

// Plane faces in z = 0 in the void, each a list of closed loops of point numbers, with one
// straight edge per pair of consecutive points: edges numbered in the order they are first met,
// each running as first met. Faces may add inner edges (pairs of points, code 2).
struct PlanarFace {
    std::vector<std::vector<int>> loops;
    std::vector<std::pair<int, int>> inner = {};
};

inline PartTables planarSheet(const std::vector<std::pair<double, double>>& points,
                              const std::vector<PlanarFace>& faces)
{
    PartTables t;
    t.sdim = 3;
    for (const auto& [x, y] : points) t.vertices.push_back({DVec3(x, y, 0)});
    std::map<std::pair<int, int>, int> edgeOf;
    // The edge between the points with the code of running from a to b along it.
    const auto edge = [&](int a, int b) {
        const auto [found, added] = edgeOf.try_emplace({std::min(a, b), std::max(a, b)}, static_cast<int>(t.edges.size()));
        if (added) t.edges.push_back(straightEdge(t, a, b));
        return std::pair<int, int>(found->second, t.edges[static_cast<std::size_t>(found->second)].start == a ? 1 : -1);
    };
    for (const PlanarFace& f : faces) {
        PartTables::Face face =
            geom3virtualtesting::openPlaneFace(DVec3(-50, -50, 0), DVec3(100, 0, 0), DVec3(0, 100, 0), {});
        for (const auto& loop : f.loops)
            for (std::size_t k = 0; k < loop.size(); ++k) face.edges.push_back(edge(loop[k], loop[(k + 1) % loop.size()]));
        for (const auto& [a, b] : f.inner) face.edges.emplace_back(edge(a, b).first, 2);
        t.faces.push_back(face);
    }
    return t;
}

// A display triangulation of level 13 whose face measures are the (area, perimeter) pairs,
// for faces the stand-in does not triangulate.
inline void holdMeasures(stepstesting::StepRun& r, const std::vector<std::pair<double, double>>& measures)
{
    auto render = std::make_shared<vndatacarrier::RenderGeom3D>();
    render->allocate(0, static_cast<int>(measures.size()), 0, 0);
    removedetailstesting::RenderPtr held = render;
    r.process->setRenderDrawGeom(held, 13);
    vngeom::RenderingMesh& mesh = *r.process->renderingMesh;
    for (std::size_t f = 0; f < measures.size(); ++f) {
        mesh.facArea[f] = measures[f].first;
        mesh.facPerimeter[f] = measures[f].second;
        mesh.facAreaComplete[f / 32] |= 1U << (f % 32);
    }
}

// The part's tessellation held for level 13, or without one the face measures.
inline void holdTriangulation(stepstesting::StepRun& r, const std::vector<std::pair<double, double>>& measures)
{
    if (measures.empty())
        r.withRender();
    else
        holdMeasures(r, measures);
}

// The edge between two vertices, -1 for none.
inline int edgeBetween(const PartTables& t, int a, int b)
{
    for (std::size_t e = 0; e < t.edges.size(); ++e)
        if ((t.edges[e].start == a && t.edges[e].end == b) || (t.edges[e].start == b && t.edges[e].end == a))
            return static_cast<int>(e);
    return -1;
}

// A 10 x 10 sheet with a hole of one closed edge (4), a circle of radius 0.1 around (5, 5)
// through vertex 4.
inline PartTables circleHoleSheet()
{
    PartTables t = planarSheet({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {{{{0, 1, 2, 3}}}});
    t.vertices.push_back({DVec3(5.1, 5, 0)});
    const double length = 0.2 * std::numbers::pi;
    t.edges.push_back(tqtolvexgeom::edge3(
        4, 4, std::make_shared<TolvexArc3>(DVec3(5, 5, 0), DVec3(1, 0, 0), DVec3(0, 1, 0), 0.1, 0.0, 2 * std::numbers::pi),
        0, length));
    t.faces[0].edges.emplace_back(4, 1);
    return t;
}

// The edge of the virtual geometry between two vertices, -1 for none.
inline int virtualEdgeBetween(const Geom3Virtual& g, int a, int b)
{
    const vngeom::DomAdj::AdjLists& ends = g.getDomAdj()->getAdjForDimPair(1, 0, vngeom::MergeVoidRegions);
    for (std::size_t e = 0; e < ends.size(); ++e)
        if (ends[e].size() == 2 && std::minmax(ends[e][0].first, ends[e][1].first) == std::minmax(a, b))
            return static_cast<int>(e);
    return -1;
}

// Ignores the vertex of the virtual geometry, with keepForMesh as mesh control.
inline void ignoreVertex(Geom3Virtual& g, int v, bool keepForMesh)
{
    vnbase::Prop in, out;
    in.setVectorInt("ignovtx", {v});
    in.setInt("keepformesh", keepForMesh ? 1 : 0);
    g.virtualize(in, out);
}

}  // namespace shortedgetesting
