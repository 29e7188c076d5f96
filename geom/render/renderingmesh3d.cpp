/*
 * Builds the rendering mesh of a 3D geometry from a draw carrier: one polyline per edge and one
 * triangle mesh per face, each in a slot with the number of its entity. Edges are filled first,
 * because a face is accepted only when its adjacent edges have their polylines. A face embedding
 * pairs a shared triangle mesh with its own transform, orientation and entity lists, so several
 * placements can use the same triangles. An entity that can't be meshed leaves its slot empty, and
 * isComplete finds such gaps afterwards.
 */
#include "tqgeom/renderingmesh3d.h"

#include "renderingmesh3dsupport.h"
#include "tqdatacarrier/renderdrawgeom3d.h"
#include "tqgeom/geom3.h"
#include "tqutil/prop.h"

#include <algorithm>
#include <cstddef>
#include <numeric>
#include <string>
#include <unordered_map>

namespace vngeom {

namespace {

using renderingmesh3d::assertionFailure;
using renderingmesh3d::inRange;
using renderingmesh3d::source;

// The two overloads bring int and size_t counts to one type, so expectCount never compares signed
// with unsigned.
std::size_t countOf(std::size_t n) { return n; }
std::size_t countOf(int n) { return static_cast<std::size_t>(n); }

template <typename A, typename B>
void expectCount(A actual, B expected, int line)
{
    // A negative expected count must be caught before the conversion, which would turn -1 into a
    // huge size.
    if (expected < 0 || countOf(actual) != countOf(expected)) assertionFailure(line);
}

// The list of entity i of a carrier table, as a vector (empty outside the table).
std::vector<int> adjacentsOf(const vndatacarrier::Adjacent& table, int i)
{
    const int n = table.getNumberOfAdjacents(i);
    const int* first = table.getAdjacents(i);
    // The pointer is read only for a positive count.
    return n > 0 ? std::vector<int>(first, first + n) : std::vector<int>{};
}

// A sheet vertex number to its first position in the sheet's numbering.
std::unordered_map<int, int> positionsOf(const std::vector<int>& numbers)
{
    std::unordered_map<int, int> positions;
    positions.reserve(numbers.size());
    // emplace leaves an existing key alone, so the first position wins: numbers {5, 8, 5} give 5
    // -> 0 and 8 -> 1.
    for (std::size_t i = 0; i < numbers.size(); ++i) positions.emplace(numbers[i], static_cast<int>(i));
    return positions;
}

// Messages count faces from 1, so index 0 reads as "Face 1 : ".
std::string faceText(int face) { return "Face " + std::to_string(face + 1) + " : "; }

[[noreturn]] void faceFailure(int line, int face, const std::string& what)
{
    throw vnbase::Exception(source, line, faceText(face) + what);
}

}  // namespace

RenderingMesh3DEdg::RenderingMesh3DEdg(const vndatacarrier::Curve3D& curve) : points(curve.getVertexArray()) {}

// Copies a polyline, optionally moved by t and optionally in reverse order; a null t leaves the
// positions as they are.
RenderingMesh3DEdg::RenderingMesh3DEdg(const RenderingMesh3DEdg& source, const Transform* t, bool reverse)
    : points(source.points.size())
{
    const std::size_t n = points.size();
    for (std::size_t i = 0; i < n; ++i) {
        vndatacarrier::Vertex3D p = source.points[i];
        if (t) {
            // The transform works in double precision and the result is rounded back to float.
            vnvec::DVec3 x(p.x, p.y, p.z);
            t->transformPoint(x);
            p = {static_cast<float>(x.x()), static_cast<float>(x.y()), static_cast<float>(x.z())};
        }
        // With n = 4 and reverse set, point 0 goes to position 3 and point 3 to position 0.
        points[reverse ? n - 1 - i : i] = p;
    }
}

// The edges follow the corner order, so entry k starts at corner k, the same k that
// findDirectedEdge returns.
std::array<std::pair<int, int>, 3> RenderingMesh3DFac::getTriangleEdges(int t) const
{
    if (!inRange(t, corners[0]) || !inRange(t, corners[1]) || !inRange(t, corners[2])) assertionFailure(__LINE__);
    const int a = corners[0][t], b = corners[1][t], c = corners[2][t];
    return {{{a, b}, {b, c}, {c, a}}};
}

// Linear search for the triangle that runs from e.first to e.second; the opposite direction does
// not match. Returns the triangle and the corner where the edge starts, or (-1, -1) when there is
// none.
std::pair<int, int> RenderingMesh3DFac::findDirectedEdge(const std::pair<int, int>& e) const
{
    // The shortest of the three corner lists bounds the search, so lists of unequal length are not
    // read past their end.
    const std::size_t n = std::min({corners[0].size(), corners[1].size(), corners[2].size()});
    for (std::size_t t = 0; t < n; ++t)
        for (int k = 0; k < 3; ++k)
            if (corners[k][t] == e.first && corners[(k + 1) % 3][t] == e.second) return {static_cast<int>(t), k};
    return {-1, -1};
}

EmbeddedFaceRenderingMesh::EmbeddedFaceRenderingMesh(const vndatacarrier::RenderDrawGeom3D& rdg, int face)
    : mesh(std::make_shared<RenderingMesh3DFac>()), transform(3)
{
    const vndatacarrier::Sheet3D& sheet = rdg.sheet(face);
    if (!inRange(face, rdg.sheetVertexIds())) assertionFailure(__LINE__);
    RenderingMesh3DFac& m = *mesh;
    m.vertices = sheet.getVertexArray();
    const std::vector<int>& triangles = sheet.getTriangleArray();
    const std::size_t n = triangles.size() / 3;
    for (std::size_t k = 0; k < 3; ++k) {
        m.corners[k].resize(n);
        // The carrier stores corners as consecutive triples, the mesh as three parallel lists:
        // corner 1 of triangle 2 comes from entry 3 * 2 + 1 = 7. An incomplete triple at the end
        // is left out by the division above.
        for (std::size_t t = 0; t < n; ++t) m.corners[k][t] = triangles[3 * t + k];
    }
    const std::vector<int>& numbers = rdg.sheetVertexIds()[face];
    // A position in numbers is used as an index into m.vertices, so the two lists must have the
    // same length.
    if (numbers.size() != m.vertices.size()) assertionFailure(__LINE__);
    const std::unordered_map<int, int> positions = positionsOf(numbers);
    const auto positionOf = [&positions](const std::vector<int>& ids, int entity) {
        // The range test comes first so that ids is not read outside its bounds; an entity out of
        // range and a number the sheet lacks both give -1.
        const auto found = inRange(entity, ids) ? positions.find(ids[entity]) : positions.end();
        return found == positions.end() ? -1 : found->second;
    };

    vertices = adjacentsOf(rdg.getSheetToPointAdjacent(), face);
    // vertexAtVertex[i] belongs to vertices[i], and edgePaths[i] below to edges[i]. Later updates
    // rely on these pairs having equal length and order.
    m.vertexAtVertex.resize(vertices.size());
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const int v = vertices[i];
        m.vertexAtVertex[i] = positionOf(rdg.pointVertexIds(), v);
        if (m.vertexAtVertex[i] < 0)
            faceFailure(__LINE__, face, "vertex " + std::to_string(v + 1) + " is not respected in render mesh");
    }

    const std::vector<int> curves = adjacentsOf(rdg.getSheetToCurveAdjacent(), face);
    m.edgePaths.resize(curves.size());
    for (std::size_t i = 0; i < curves.size(); ++i) {
        const int e = curves[i];
        edges.emplace_back(e, DirAlong);
        if (!inRange(e, rdg.curveVertexIds()))
            faceFailure(__LINE__, face, "edge " + std::to_string(e + 1) + " is not respected in render mesh");
        const std::vector<int>& curveNumbers = rdg.curveVertexIds()[e];
        std::vector<int>& path = m.edgePaths[i];
        path.assign(curveNumbers.size(), -1);
        for (std::size_t k = 0; k < path.size(); ++k) {
            // Each curve point must also be a sheet point, as the path holds indices into the
            // sheet's vertices. A single one missing rejects the whole face.
            const auto found = positions.find(curveNumbers[k]);
            if (found == positions.end())
                faceFailure(__LINE__, face, "edge " + std::to_string(e + 1) + " is not respected in render mesh");
            path[k] = found->second;
        }
    }
}

EmbeddedFaceRenderingMesh::EmbeddedFaceRenderingMesh(std::shared_ptr<RenderingMesh3DFac>&& mesh,
                                                     const std::vector<int>& vertices, const EdgeList& edges)
    : mesh(std::move(mesh)), vertices(vertices), edges(edges), transform(3)
{
}

// Shares the triangle mesh of other and takes its placement, while the vertex and edge lists come
// from the caller. Flipping negates the orientation and leaves the shared triangles alone.
EmbeddedFaceRenderingMesh::EmbeddedFaceRenderingMesh(const EmbeddedFaceRenderingMesh& other, const Transform* extra,
                                                     bool flip, const std::vector<int>& vertices,
                                                     const EdgeList& edges)
    : mesh(other.mesh), vertices(vertices), edges(edges), transform(other.transform),
      orientation(flip ? -other.orientation : other.orientation)
{
    if (extra) transform.leftMultiplication(*extra);
}

// The counts are indexed by dimension: points, curves, sheets. Each must agree with the carrier
// before slots are allocated.
RenderingMesh3D::RenderingMesh3D(const vndatacarrier::RenderDrawGeom3D& rdg, const int counts[3], bool edgesOnly)
    : edgesOnly(edgesOnly)
{
    expectCount(rdg.getNumPoints(), counts[0], __LINE__);
    expectCount(rdg.getNumCurves(), counts[1], __LINE__);
    expectCount(rdg.getNumSheets(), counts[2], __LINE__);
    std::vector<std::vector<int>> entities(3);
    // Lists every edge and every face, 0 to count - 1; the list for dimension 0 stays empty, as
    // nothing is built for vertices.
    for (int d : {1, 2}) {
        entities[d].resize(countOf(counts[d]));
        std::iota(entities[d].begin(), entities[d].end(), 0);
    }
    // initFaces checks the slot counts, so both lists need their final size before the call.
    edges.resize(countOf(counts[1]));
    faces.resize(countOf(counts[2]));
    initFaces(rdg, counts, edgesOnly, entities);
}

RenderingMesh3D::RenderingMesh3D(bool edgesOnly) : edgesOnly(edgesOnly) {}

void RenderingMesh3D::initFaces(const vndatacarrier::RenderDrawGeom3D& rdg, const int counts[3], bool edgesOnly,
                                const std::vector<std::vector<int>>& entities)
{
    expectCount(edges.size(), counts[1], __LINE__);
    expectCount(faces.size(), counts[2], __LINE__);
    // Without entity lists the slots stay as they are.
    if (entities.empty()) return;
    if (entities.size() != 3) assertionFailure(__LINE__);
    // initFace tests the edge slots, so the edges have to be there first.
    initEdges(rdg, entities[1]);
    if (edgesOnly) return;
    expectCount(rdg.curveVertexIds().size(), edges.size(), __LINE__);
    expectCount(rdg.sheetVertexIds().size(), faces.size(), __LINE__);
    for (int f : entities[2]) initFace(rdg, f);
}

void RenderingMesh3D::initEdges(const vndatacarrier::RenderDrawGeom3D& rdg, const std::vector<int>& list)
{
    const vndatacarrier::Adjacent& curvePoints = rdg.getCurveToPointAdjacent();
    for (int e : list) {
        if (!inRange(e, edges)) assertionFailure(__LINE__);
        const vndatacarrier::Curve3D& curve = rdg.curve(e);
        const int* points = curvePoints.getAdjacents(e);
        const int* signs = curvePoints.getSigns(e);
        const auto ends = renderingmesh3d::edgeEnds(curvePoints.getNumberOfAdjacents(e),
                                                    [points, signs](int i) { return std::pair(points[i], signs[i]); });
        // A curve that is invalid or has no usable ends leaves its slot empty, which later makes
        // initFace reject the faces next to it.
        if (curve.isValid() && ends) edges[e] = std::make_shared<RenderingMesh3DEdg>(curve);
    }
}

void RenderingMesh3D::initFace(const vndatacarrier::RenderDrawGeom3D& rdg, int face)
{
    if (!inRange(face, faces)) assertionFailure(__LINE__);
    if (!rdg.sheet(face).isValid()) return;
    // A failure in one face does not stop the others. The slot is assigned only after the
    // embedding is fully built, so a throw leaves it untouched.
    try {
        for (int a : adjacentsOf(rdg.getSheetToCurveAdjacent(), face))
            if (!inRange(a, edges) || !edges[a])
                faceFailure(__LINE__, face, "adjacent edge " + std::to_string(a + 1) + " is not in Rendering Mesh");
        faces[face] = std::make_shared<EmbeddedFaceRenderingMesh>(rdg, face);
    } catch (const vnbase::Exception&) {
        // The face keeps its slot.
    }
}

bool RenderingMesh3D::isComplete(const Geom3& geom) const
{
    if (edges.size() != countOf(geom.getNumEdg())) return false;
    if (!edgesOnly && faces.size() != countOf(geom.getNumFac())) return false;
    // An empty slot makes the mesh incomplete. all_of is true for an empty list, so a mesh without
    // any face slots passes the second test.
    return std::all_of(edges.begin(), edges.end(), [](const auto& edge) { return edge != nullptr; }) &&
           std::all_of(faces.begin(), faces.end(), [](const auto& face) { return face && face->mesh; });
}

// With both flags cleared, the next update copies an embedding or triangle mesh before writing to
// it, which protects other holders of the same object.
void RenderingMesh3D::resetOwnCopyFlags()
{
    for (const auto& face : faces) {
        if (!face) continue;
        face->ownCopy = false;
        if (face->mesh) face->mesh->ownCopy = false;
    }
}

std::vector<std::shared_ptr<RenderingMesh3D>> RenderingMesh3D::assemble(
    const Geom3Real& target, const std::vector<std::shared_ptr<const Geom3Real>>& parts, const GeomManager& manager,
    vnbase::Prop& prop)
{
    for (const char* key : {"inAssocIDs", "outAssocIDs", "thisAssocID", "transform"}) prop.check(key, false);
    const bool transformed = prop.got("transform");
    targetSources sources;
    partTargets targets;
    // Fills sources and targets, which appendPart reads, so the order of the two calls matters.
    createEntityMaps(target, parts, manager, prop, sources, targets);
    return appendPart(target, parts, sources, targets, transformed);
}

std::shared_ptr<vndatacarrier::RenderDrawGeom3D> renderdrawgeom3d_cast(
    const std::shared_ptr<vndatacarrier::RenderDrawGeom>& rdg)
{
    auto rdg3 = std::dynamic_pointer_cast<vndatacarrier::RenderDrawGeom3D>(rdg);
    // The cast also yields null for a null argument, so that throws as well.
    if (!rdg3) throw vnbase::Exception(source, __LINE__, "Internal_geometry_error", "RenderDrawGeom3D object expected");
    return rdg3;
}

}  // namespace vngeom
