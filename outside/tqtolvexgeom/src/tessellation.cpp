#include "tqtolvexgeom/tessellation.h"

#include "tablefacegeometry.h"

#include "exception.h"
#include "renderingmesh3d.h"
#include "tqdatacarrier/curve3d.h"
#include "tqtolvexgeom/tolvex3part.h"
#include "tqtolvexgeom/tolvexcurves.h"
#include "tqtolvexgeom/tolvexsurfaces.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <unordered_map>
#include <utility>
#include <vector>

namespace tqtolvexgeom {

namespace {

using vnvec::DVec3;

constexpr const char* tessellationSource = "tessellation";
constexpr int segmentsPerQuarterTurn = 19;

[[noreturn]] void tessellationRefused(int line)
{
    throw vnbase::Exception(tessellationSource, line, "Unsupported_operation_on_this_type_of_object");
}

// The arc's points from start to end, the ends at the vertices.
std::vector<DVec3> arcPoints(const PartTables::Edge& edge, const DVec3& start, const DVec3& end)
{
    double x[3], dx[3], ddx[3];
    edge.curve3->evalDeriv(2, x, dx, ddx, nullptr, edge.t0);
    const double speed = std::hypot(dx[0], dx[1], dx[2]);
    const double turnRate = speed > 0 ? std::hypot(ddx[0], ddx[1], ddx[2]) / speed : 0;
    const double quarterTurns = std::abs(edge.t1 - edge.t0) * turnRate / (std::numbers::pi / 2);
    const int segments = std::max(1, static_cast<int>(std::ceil(segmentsPerQuarterTurn * quarterTurns - 1e-9)));
    std::vector<DVec3> points{start};
    for (int i = 1; i < segments; ++i) {
        edge.curve3->evalDeriv(0, x, nullptr, nullptr, nullptr, edge.t0 + (edge.t1 - edge.t0) * i / segments);
        points.emplace_back(x[0], x[1], x[2]);
    }
    points.push_back(end);
    return points;
}

std::shared_ptr<vngeom::RenderingMesh3DEdg> edgePolyline(const PartTables& tables, const PartTables::Edge& edge)
{
    const DVec3& start = tables.vertices.at(edge.start).coord;
    const DVec3& end = tables.vertices.at(edge.end).coord;
    std::vector<DVec3> points;
    if (isStraightEdge(edge))
        points = {start, end};
    else if (dynamic_cast<const TolvexArc3*>(edge.curve3.get()))
        points = arcPoints(edge, start, end);
    else
        tessellationRefused(__LINE__);
    vndatacarrier::Curve3D curve;
    curve.reserve(static_cast<int>(points.size()));
    for (const DVec3& p : points)
        curve.appendVertex(static_cast<float>(p.x()), static_cast<float>(p.y()), static_cast<float>(p.z()));
    return std::make_shared<vngeom::RenderingMesh3DEdg>(curve);
}

// The vertices of the face's single boundary loop, in the order its edge list walks it from
// the start of its first edge.
std::vector<int> boundaryLoop(const PartTables& tables, const PartTables::Face& face)
{
    std::vector<std::pair<int, int>> steps;
    for (const auto& [e, code] : face.edges) {
        if ((code != 1 && code != -1) || !isStraightEdge(tables.edges.at(e))) tessellationRefused(__LINE__);
        const PartTables::Edge& edge = tables.edges[e];
        steps.push_back(code == 1 ? std::pair(edge.start, edge.end) : std::pair(edge.end, edge.start));
    }
    if (steps.size() < 3) tessellationRefused(__LINE__);
    std::vector<int> loop{steps[0].first};
    std::vector<char> used(steps.size(), 0);
    int at = steps[0].first;
    for (std::size_t walked = 0; walked < steps.size(); ++walked) {
        std::size_t next = 0;
        while (next < steps.size() && (used[next] || steps[next].first != at)) ++next;
        if (next == steps.size()) tessellationRefused(__LINE__);
        used[next] = 1;
        at = steps[next].second;
        loop.push_back(at);
    }
    if (loop.back() != loop.front()) tessellationRefused(__LINE__);
    loop.pop_back();
    return loop;
}

// The loop counter-clockwise about the normal, keeping its first vertex; refused unless every
// corner turns that way.
void orientConvex(const PartTables& tables, const DVec3& normal, std::vector<int>& loop)
{
    const auto at = [&](std::size_t i) -> const DVec3& { return tables.vertices.at(loop[i % loop.size()]).coord; };
    DVec3 area(0, 0, 0);
    for (std::size_t i = 0; i < loop.size(); ++i) area += cross(at(i), at(i + 1));
    if (dot(area, normal) < 0) std::reverse(loop.begin() + 1, loop.end());
    const double scale = area.norm();
    for (std::size_t i = 0; i < loop.size(); ++i)
        if (dot(cross(at(i + 1) - at(i), at(i + 2) - at(i + 1)), normal) <= 1e-12 * scale) tessellationRefused(__LINE__);
}

std::shared_ptr<vngeom::EmbeddedFaceRenderingMesh> faceMesh(const PartTables& tables, const vngeom::DomAdj& adj,
                                                            int f)
{
    const PartTables::Face& face = tables.faces[f];
    if (!dynamic_cast<const TolvexPlane*>(face.surface.get())) tessellationRefused(__LINE__);
    std::vector<int> loop = boundaryLoop(tables, face);
    const DVec3 normal = upSideNormal(face);
    orientConvex(tables, normal, loop);

    auto mesh = std::make_shared<vngeom::RenderingMesh3DFac>();
    std::unordered_map<int, int> position;
    for (int v : loop) {
        const DVec3& p = tables.vertices[v].coord;
        position.emplace(v, static_cast<int>(mesh->vertices.size()));
        mesh->vertices.push_back({static_cast<float>(p.x()), static_cast<float>(p.y()), static_cast<float>(p.z()),
                                  static_cast<float>(normal.x()), static_cast<float>(normal.y()),
                                  static_cast<float>(normal.z())});
    }
    for (int k = 1; k + 1 < static_cast<int>(loop.size()); ++k)
        for (int c : {0, 1, 2}) mesh->corners[c].push_back(c == 0 ? 0 : k + c - 1);
    const auto positionOf = [&position](int v) {
        const auto found = position.find(v);
        if (found == position.end()) tessellationRefused(__LINE__);
        return found->second;
    };

    std::vector<int> vertices;
    for (const auto& [v, sign] : adj.getAdjForDimPair(2, 0, vngeom::MergeVoidRegions)[f]) {
        vertices.push_back(v);
        mesh->vertexAtVertex.push_back(positionOf(v));
    }
    vngeom::EmbeddedFaceRenderingMesh::EdgeList edges;
    for (const auto& [e, sign] : adj.getAdjForDimPair(2, 1, vngeom::MergeVoidRegions)[f]) {
        edges.emplace_back(e, vngeom::DirAlong);
        mesh->edgePaths.push_back({positionOf(tables.edges[e].start), positionOf(tables.edges[e].end)});
    }
    return std::make_shared<vngeom::EmbeddedFaceRenderingMesh>(std::move(mesh), vertices, edges);
}

}  // namespace

std::shared_ptr<vndatacarrier::RenderGeom3D> tessellate(const Tolvex3Part& part)
{
    const PartTables& tables = part.getTables();
    const std::shared_ptr<vngeom::DomAdj> adj = part.getDomAdj();
    vngeom::RenderingMesh3D mesh(false);
    for (const PartTables::Edge& edge : tables.edges) mesh.edges.push_back(edgePolyline(tables, edge));
    for (int f = 0; f < static_cast<int>(tables.faces.size()); ++f) mesh.faces.push_back(faceMesh(tables, *adj, f));
    auto rdg = std::make_shared<vndatacarrier::RenderGeom3D>();
    std::vector<std::vector<int>> missing;
    mesh.getRenderDrawGeom(part, *rdg, missing);
    return rdg;
}

}  // namespace tqtolvexgeom
