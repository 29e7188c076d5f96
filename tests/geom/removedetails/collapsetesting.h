#pragma once

#include "../objects/geom3virtualtesting.h"
#include "tqgeom/domadj.h"
#include "tqgeom/geom3virtual.h"
#include "tqtolvexgeom/parttables.h"

#include <cmath>
#include <memory>
#include <numbers>
#include <set>
#include <utility>
#include <vector>

// Virtual geometries over table parts with their two adjacencies, for face-collapse analysis.
namespace collapsetesting {

using tqtolvexgeom::PartTables;
using vnvec::DVec3;

struct Collapsible {
    explicit Collapsible(PartTables tables) : geom(geom3virtualtesting::virtualOver(std::move(tables))) { refresh(); }

    // Both adjacencies anew, after the topology changed.
    void refresh()
    {
        geom->useFullMeshGeometry(true);
        fullAdj = geom->getDomAdj();
        geom->useFullMeshGeometry(false);
        adj = geom->getDomAdj();
    }
    // The edges of the face's boundary list.
    std::set<int> faceEdges(int face) const
    {
        std::set<int> out;
        for (const auto& entry : adj->getAdjForDimPair(2, 1, vngeom::MergeVoidRegions)[face]) out.insert(entry.first);
        return out;
    }

    std::shared_ptr<Geom3Virtual> geom;
    std::shared_ptr<vngeom::DomAdj> adj;
    std::shared_ptr<vngeom::DomAdj> fullAdj;
};

// The block [0, size] as blockTables numbers it.
inline PartTables boxTables(const DVec3& size) { return tqtolvexgeom::blockTables(DVec3(0, 0, 0), size); }

// A face of a sheet in z = 0: closed loops of point numbers (edge k of a loop from its point k
// to k + 1), slits (straight edges inside the face, code 2) and the points lying isolated in it.
struct SheetFace {
    std::vector<std::vector<int>> loops;
    std::vector<std::pair<int, int>> slits = {};
    std::vector<int> isolated = {};
};

// Plane faces in z = 0 over the points, edges numbered in the order of the faces, their loops
// and then their slits.
inline PartTables sheetTables(const std::vector<std::pair<double, double>>& points, const std::vector<SheetFace>& faces)
{
    PartTables t;
    t.sdim = 3;
    for (const auto& [x, y] : points) t.vertices.push_back({DVec3(x, y, 0)});
    const auto line = [&t](int a, int b, int code, PartTables::Face& face) {
        const DVec3 &pa = t.vertices[a].coord, &pb = t.vertices[b].coord;
        face.edges.emplace_back(static_cast<int>(t.edges.size()), code);
        t.edges.push_back(tqtolvexgeom::edge3(a, b, std::make_shared<TolvexLine3>(pa, pb), 0, (pb - pa).norm()));
    };
    for (const SheetFace& f : faces) {
        PartTables::Face face =
            geom3virtualtesting::planeFace(DVec3(-50, -50, 0), DVec3(100, 0, 0), DVec3(0, 100, 0), {});
        face.down = 0;
        for (const auto& loop : f.loops)
            for (std::size_t k = 0; k < loop.size(); ++k) line(loop[k], loop[(k + 1) % loop.size()], 1, face);
        for (const auto& [a, b] : f.slits) line(a, b, 2, face);
        for (int v : f.isolated) t.vertices[static_cast<std::size_t>(v)].face = static_cast<int>(t.faces.size());
        t.faces.push_back(face);
    }
    return t;
}

// The circular segment of the unit circle over the arc of sweep (radians) from angle -sweep/2
// counter-clockwise, closed by its chord; a full sweep is the disc bounded by one closed edge.
inline PartTables segmentTables(double sweep)
{
    PartTables t;
    t.sdim = 3;
    const double a0 = -sweep / 2;
    const bool full = sweep >= 2 * std::numbers::pi;
    t.vertices.push_back({DVec3(std::cos(a0), std::sin(a0), 0)});
    if (!full) t.vertices.push_back({DVec3(std::cos(-a0), std::sin(-a0), 0)});
    const int end = full ? 0 : 1;
    PartTables::Face face = geom3virtualtesting::planeFace(DVec3(-2, -2, 0), DVec3(4, 0, 0), DVec3(0, 4, 0), {{0, 1}});
    face.down = 0;
    t.edges.push_back(tqtolvexgeom::edge3(
        0, end, std::make_shared<TolvexArc3>(DVec3(0, 0, 0), DVec3(1, 0, 0), DVec3(0, 1, 0), 1.0, a0, sweep), 0, sweep));
    if (!full) {
        const DVec3 &p = t.vertices[1].coord, &q = t.vertices[0].coord;
        t.edges.push_back(tqtolvexgeom::edge3(1, 0, std::make_shared<TolvexLine3>(p, q), 0, (q - p).norm()));
        face.edges.emplace_back(1, 1);
    }
    t.faces.push_back(face);
    return t;
}

}  // namespace collapsetesting
