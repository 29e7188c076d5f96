/*
 * Turns a part's tables into drawable geometry: a polyline for each edge and a triangle mesh for
 * each face, gathered in one mesh from which the returned object is filled. Edges are added first
 * and then faces, both in table order, so a position in a mesh list is also the edge or face
 * index. Straight edges, arcs and planar faces are handled, and another curve or surface kind ends
 * the whole call with an exception. A face passes from boundary walks to vertex loops, then
 * through plane projection and loop orientation to triangulation.
 */
#include "tqtolvexgeom/tessellation.h"

#include "polygontriangulation.h"
#include "tablefacegeometry.h"

#include "tqdatacarrier/curve3d.h"
#include "tqgeom/renderingmesh3d.h"
#include "tqtolvexgeom/tolvex3part.h"
#include "tqtolvexgeom/tolvexcurves.h"
#include "tqtolvexgeom/tolvexsurfaces.h"
#include "tqutil/exception.h"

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
// A full circle gets 4 * 19 = 76 chords, each spanning about 4.7 degrees whatever the radius.
constexpr int segmentsPerQuarterTurn = 19;

// The caller passes its own __LINE__, so the exception names the place that refused.
[[noreturn]] void tessellationRefused(int line)
{
    throw vnbase::Exception(tessellationSource, line, "Unsupported_operation_on_this_type_of_object");
}

// The arc's points from start to end, the ends at the vertices.
std::vector<DVec3> arcPoints(const PartTables::Edge& edge, const DVec3& start, const DVec3& end)
{
    double x[3], dx[3], ddx[3];
    edge.curve3->evalDeriv(2, x, dx, ddx, nullptr, edge.t0);
    // On a circle run at constant rate w with radius r, the first derivative has length r*w and
    // the second r*w*w, so their quotient is w. It is measured at t0 alone and taken to hold for
    // the whole arc.
    const double speed = std::hypot(dx[0], dx[1], dx[2]);
    const double turnRate = speed > 0 ? std::hypot(ddx[0], ddx[1], ddx[2]) / speed : 0;
    const double quarterTurns = std::abs(edge.t1 - edge.t0) * turnRate / (std::numbers::pi / 2);
    // The 1e-9 keeps rounding noise from adding a chord: a half circle computed as 38.0000000001
    // still gives 38. A zero speed or an empty parameter range gives one chord, straight from
    // start to end.
    const int segments = std::max(1, static_cast<int>(std::ceil(segmentsPerQuarterTurn * quarterTurns - 1e-9)));
    // The ends are copied from the vertices, not evaluated, so polylines that meet at a vertex
    // share its exact coordinates.
    std::vector<DVec3> points{start};
    for (int i = 1; i < segments; ++i) {
        // The signed range also serves an edge whose t1 lies below t0; the points still run from
        // start to end.
        edge.curve3->evalDeriv(0, x, nullptr, nullptr, nullptr, edge.t0 + (edge.t1 - edge.t0) * i / segments);
        points.emplace_back(x[0], x[1], x[2]);
    }
    points.push_back(end);
    return points;
}

std::shared_ptr<vngeom::RenderingMesh3DEdg> edgePolyline(const PartTables& tables, const PartTables::Edge& edge)
{
    // at() throws if the edge names a vertex outside the table.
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

// The face's boundary loops as vertex lists, each in the order its edge list walks it, the
// first from the start of the first listed edge. An edge inside the face is walked there and
// back.
std::vector<std::vector<int>> boundaryLoops(const PartTables& tables, const PartTables::Face& face)
{
    std::vector<std::vector<int>> loops;
    for (const std::vector<LoopStep>& walk : straightBoundaryWalks(tables, face)) {
        // Only the start of each step is stored, so a loop doesn't repeat its first vertex at the
        // end; the closing side is implied.
        std::vector<int>& loop = loops.emplace_back();
        for (const LoopStep& s : walk) loop.push_back(s.from);
    }
    // Later steps use loops.front(), so a face without a boundary has to stop here.
    if (loops.empty()) tessellationRefused(__LINE__);
    return loops;
}

// The loops' vertices numbered by first appearance; the loops are rewritten to these numbers.
// Returns the vertex of each number.
std::vector<int> numberLoopVertices(std::vector<std::vector<int>>& loops)
{
    // For example, loops {7, 3, 9} and {3, 5} become {0, 1, 2} and {1, 3}, and the result is {7,
    // 3, 9, 5}.
    std::unordered_map<int, int> number;
    std::vector<int> vertexOf;
    for (std::vector<int>& loop : loops)
        for (int& v : loop) {
            // emplace leaves an existing entry alone and returns it, so a repeated vertex keeps
            // its first number.
            const auto [found, added] = number.emplace(v, static_cast<int>(vertexOf.size()));
            if (added) vertexOf.push_back(v);
            v = found->second;
        }
    return vertexOf;
}

// The vertices' coordinates in the face's plane, in a frame turning counter-clockwise about the
// normal, by position.
std::vector<vnvec::DVec2> planeCoordinates(const PartTables& tables, const DVec3& normal, const std::vector<int>& vertices)
{
    // The axis must not be parallel to the normal, or the cross product would vanish. For a unit
    // normal with |x| below 0.5 the x axis is at least 60 degrees off; otherwise |y| is at most
    // 0.87 and the y axis is at least 30 degrees off.
    const DVec3 axis = std::abs(normal.x()) < 0.5 ? DVec3(1, 0, 0) : DVec3(0, 1, 0);
    DVec3 u = cross(normal, axis);
    u /= u.norm();
    // Taking normal x u in this order makes u x v point along the normal. With normal (0, 0, 1), u
    // is (0, 1, 0) and v is (-1, 0, 0).
    const DVec3 v = cross(normal, u);
    std::vector<vnvec::DVec2> points;
    points.reserve(vertices.size());
    for (const int vertex : vertices) {
        const DVec3& p = tables.vertices[vertex].coord;
        points.emplace_back(dot(p, u), dot(p, v));
    }
    return points;
}

// The numbered loops, the largest first and counter-clockwise
// about the normal, the others clockwise. The first loop of the face keeps its first vertex.
std::vector<std::vector<int>> orientedLoops(const std::vector<vnvec::DVec2>& points,
                                            std::vector<std::vector<int>> loops)
{
    std::vector<double> areas;
    for (const std::vector<int>& loop : loops) areas.push_back(loopDoubleArea(points, loop));
    const auto largest = std::max_element(areas.begin(), areas.end(),
                                          [](double a, double b) { return std::abs(a) < std::abs(b); });
    // Loops and areas are swapped alike, so areas[k] still belongs to loops[k] in the loop below.
    std::swap(loops.front(), loops[static_cast<std::size_t>(largest - areas.begin())]);
    std::swap(areas.front(), *largest);
    // Reverses a first loop with negative area and later loops whose area is not negative. Areas
    // {-8, 2} reverse both. The reversal skips the first element, so {0, 1, 2, 3} becomes {0, 3,
    // 2, 1}.
    for (std::size_t k = 0; k < loops.size(); ++k)
        if ((areas[k] < 0) == (k == 0)) std::reverse(loops[k].begin() + 1, loops[k].end());
    return loops;
}

std::shared_ptr<vngeom::EmbeddedFaceRenderingMesh> faceMesh(const PartTables& tables, const vngeom::DomAdj& adj,
                                                            int f)
{
    const PartTables::Face& face = tables.faces[f];
    if (!dynamic_cast<const TolvexPlane*>(face.surface.get())) tessellationRefused(__LINE__);
    std::vector<std::vector<int>> loops = boundaryLoops(tables, face);
    const DVec3 normal = upSideNormal(face);

    // The area computation looks points up by position, so the loops need compact numbers before
    // they can be oriented.
    std::vector<int> vertexOf = numberLoopVertices(loops);
    loops = orientedLoops(planeCoordinates(tables, normal, vertexOf), std::move(loops));
    for (std::vector<int>& loop : loops)
        for (int& v : loop) v = vertexOf[static_cast<std::size_t>(v)];
    // Orientation may have changed the order of first appearance, so the part's vertex numbers
    // were restored above and are numbered afresh here.
    vertexOf = numberLoopVertices(loops);

    auto mesh = std::make_shared<vngeom::RenderingMesh3DFac>();
    triangulatePolygon(planeCoordinates(tables, normal, vertexOf), loops, mesh->corners);
    // Maps a part vertex to its place in this mesh. Mesh vertices are appended in the order of
    // vertexOf, the same order as the points given to the triangulation.
    std::unordered_map<int, int> position;
    for (const int v : vertexOf) {
        position.emplace(v, static_cast<int>(mesh->vertices.size()));
        const DVec3& p = tables.vertices[v].coord;
        mesh->vertices.push_back({static_cast<float>(p.x()), static_cast<float>(p.y()), static_cast<float>(p.z()),
                                  static_cast<float>(normal.x()), static_cast<float>(normal.y()),
                                  static_cast<float>(normal.z())});
    }
    // Fails for a vertex that is adjacent to the face but on none of its loops, since such a
    // vertex has no mesh position.
    const auto positionOf = [&position](int v) {
        const auto found = position.find(v);
        if (found == position.end()) tessellationRefused(__LINE__);
        return found->second;
    };

    // This list and vertexAtVertex grow together: entry i of one belongs to entry i of the other.
    std::vector<int> vertices;
    for (const auto& [v, sign] : adj.getAdjForDimPair(2, 0, vngeom::MergeVoidRegions)[f]) {
        vertices.push_back(v);
        mesh->vertexAtVertex.push_back(positionOf(v));
    }
    vngeom::EmbeddedFaceRenderingMesh::EdgeList edges;
    for (const auto& [e, sign] : adj.getAdjForDimPair(2, 1, vngeom::MergeVoidRegions)[f]) {
        edges.emplace_back(e, vngeom::DirAlong);
        // Start comes before end, in keeping with the DirAlong given for the same edge.
        mesh->edgePaths.push_back({positionOf(tables.edges[e].start), positionOf(tables.edges[e].end)});
    }
    return std::make_shared<vngeom::EmbeddedFaceRenderingMesh>(std::move(mesh), vertices, edges);
}

}  // namespace

std::shared_ptr<vndatacarrier::RenderGeom3D> tessellate(const Tolvex3Part& part)
{
    const PartTables& tables = part.getTables();
    // One adjacency object serves all faces, and this pointer keeps it alive through the loop.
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
