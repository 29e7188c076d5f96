/*
 * Converts a RenderingMesh3D into a RenderDrawGeom3D whose points, curves and sheets share one
 * vertex numbering. A single counter passes through fillPoint, fillCurve and fillSheet in that
 * order, since curves take their end numbers from points, and sheets take their boundary numbers
 * from points and curves. The vertex id tables of the output carry the numbers from one step to
 * the next. Bounding boxes follow the same direction, with those of the solids gathered last from
 * valid sheets and curves.
 */
#include "tqgeom/renderingmesh3d.h"

#include "renderingmesh3dsupport.h"
#include "tqdatacarrier/renderdrawgeom3d.h"
#include "tqgeom/geom3.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <unordered_map>

namespace vngeom {

namespace {

using renderingmesh3d::assertionFailure;
using vndatacarrier::BoundingBox3D;

using renderingmesh3d::BoxGrowth;

// Grows box by the boxes of the valid entities of the list; entity(i) gives entity i.
template <typename Entity>
void growByValid(const DomAdj::AdjList& list, Entity entity, BoxGrowth& box)
{
    // A list that is empty or has no valid entity leaves the box as it was. The sign plays no part
    // in an extent.
    for (const auto& [i, sign] : list)
        if (entity(i).isValid()) box.add(entity(i).getBoundingBox());
}

void growByValidCurves(const vndatacarrier::RenderDrawGeom3D& rdg, const DomAdj::AdjList& curves, BoxGrowth& box)
{
    // The spelled-out reference return type keeps the lambda from copying a whole curve on each
    // call.
    growByValid(curves, [&rdg](int i) -> const vndatacarrier::Curve3D& { return rdg.curve(i); }, box);
}

void growByValidSheets(const vndatacarrier::RenderDrawGeom3D& rdg, const DomAdj::AdjList& sheets, BoxGrowth& box)
{
    growByValid(sheets, [&rdg](int i) -> const vndatacarrier::Sheet3D& { return rdg.sheet(i); }, box);
}

const DomAdj::AdjList& listOf(const DomAdj::AdjLists& lists, int i)
{
    if (i < 0 || static_cast<std::size_t>(i) >= lists.size()) assertionFailure(__LINE__);
    return lists[i];
}

// The twelve tables, those of faces only when there are faces (the curve-point pair also
// only with edges), those of domains only when there are domains.
void setAdjacency(const DomAdj& adj, int ne, int nf, int nd, vndatacarrier::RenderDrawGeom3D& rdg)
{
    // Every table is read with MergeVoidRegions, as are the lists getRenderDrawGeom uses itself,
    // so region numbers agree between them.
    const auto lists = [&adj](int from, int to) -> const DomAdj::AdjLists& {
        return adj.getAdjForDimPair(from, to, MergeVoidRegions);
    };
    if (nf > 0) {
        if (ne > 0) {
            rdg.setCurveToPointAdjacent(lists(1, 0));
            rdg.setPointToCurveAdjacent(lists(0, 1));
        }
        rdg.setSheetToCurveAdjacent(lists(2, 1));
        rdg.setSheetToPointAdjacent(lists(2, 0));
        rdg.setPointToSheetAdjacent(lists(0, 2));
        rdg.setCurveToSheetAdjacent(lists(1, 2));
    }
    if (nd > 0) {
        rdg.setSolidToSheetAdjacent(lists(3, 2));
        rdg.setSolidToCurveAdjacent(lists(3, 1));
        rdg.setSolidToPointAdjacent(lists(3, 0));
        rdg.setPointToSolidAdjacent(lists(0, 3));
        rdg.setCurveToSolidAdjacent(lists(1, 3));
        rdg.setSheetToSolidAdjacent(lists(2, 3));
    }
}

// Mesh vertex to vertex number of the sheet's boundary: its vertices' point numbers, the inner
// points of its edge paths the numbers of their curves.
std::unordered_map<int, int> boundaryNumbers(const vndatacarrier::RenderDrawGeom3D& rdg,
                                             const EmbeddedFaceRenderingMesh& embedding,
                                             const std::vector<std::shared_ptr<RenderingMesh3DEdg>>& edgeSlots)
{
    const RenderingMesh3DFac& mesh = *embedding.mesh;
    // Both loops below walk two lists with one index, so the lengths must match.
    if (mesh.vertexAtVertex.size() != embedding.vertices.size() || mesh.edgePaths.size() != embedding.edges.size())
        assertionFailure(__LINE__);
    std::unordered_map<int, int> numbers;
    numbers.reserve(mesh.vertices.size());
    const std::vector<int>& pointNumbers = rdg.pointVertexIds();
    for (std::size_t i = 0; i < embedding.vertices.size(); ++i) {
        const int v = embedding.vertices[i];
        // A number of -1 marks a point that fillPoint has not numbered yet.
        if (v < 0 || static_cast<std::size_t>(v) >= pointNumbers.size() || pointNumbers[v] < 0) assertionFailure(__LINE__);
        // A failed emplace means that two vertices of the face claim the same mesh vertex, which
        // would leave its number ambiguous.
        if (!numbers.emplace(mesh.vertexAtVertex[i], pointNumbers[v]).second) assertionFailure(__LINE__);
    }
    for (std::size_t j = 0; j < embedding.edges.size(); ++j) {
        const auto [e, direction] = embedding.edges[j];
        // Zero would otherwise be treated like the forward direction below.
        if (direction == 0) assertionFailure(__LINE__);
        // fillCurve sets the valid flag last, so a valid curve has its numbers in place.
        if (e < 0 || static_cast<std::size_t>(e) >= edgeSlots.size() || !edgeSlots[e] || !rdg.curve(e).isValid())
            assertionFailure(__LINE__);
        const std::vector<int>& path = mesh.edgePaths[j];
        const std::vector<int>& curveNumbers = rdg.curveVertexIds()[e];
        const std::size_t m = path.size();
        // The path's ends must already be numbered through the face's vertices. The loop below
        // leaves them out, so they keep their point numbers and adjoining curves meet in the same
        // vertex.
        if (m == 0 || !numbers.contains(path[0])) assertionFailure(__LINE__);
        // Numbers are transferred position by position, so the path needs exactly as many points
        // as the polyline.
        if (curveNumbers.size() != m) assertionFailure(__LINE__);
        // With curve numbers {0, 10, 11, 1} and DirAgainst, m is 4: k = 1 reads index 2 and gets
        // 11, k = 2 reads index 1 and gets 10. Paths of one or two points have no inner points and
        // skip the loop.
        for (std::size_t k = 1; k + 1 < m; ++k)
            if (!numbers.emplace(path[k], curveNumbers[direction == DirAgainst ? m - 1 - k : k]).second)
                assertionFailure(__LINE__);
        if (!numbers.contains(path[m - 1])) assertionFailure(__LINE__);
    }
    return numbers;
}

}  // namespace

// The edge and face slots must match the entity counts of geom. On return missing is empty if
// nothing is missing; otherwise it holds four lists indexed by dimension, of which 1 and 2 can
// have entries.
void RenderingMesh3D::getRenderDrawGeom(const Geom3& geom, vndatacarrier::RenderDrawGeom3D& rdg,
                                        std::vector<std::vector<int>>& missing) const
{
    const int nv = geom.getNumEnt(0), ne = geom.getNumEnt(1), nf = geom.getNumEnt(2), nd = geom.getNumEnt(3);
    if (edges.size() != static_cast<std::size_t>(ne) || faces.size() != static_cast<std::size_t>(nf))
        assertionFailure(__LINE__);
    const std::shared_ptr<DomAdj> adj = geom.getDomAdj();
    Array<int, 2> upDown;
    geom.getUpDown(upDown, false);

    rdg.allocate(nd, nf, ne, nv);
    std::array<float, 6> box{};
    // Each axis fills a pair, minimum before maximum: axis 1 writes box[2] and box[3].
    for (int axis = 0; axis < 3; ++axis) {
        box[2 * axis] = static_cast<float>(geom.getMinCoord(axis, GeomMesh::SecondBox));
        box[2 * axis + 1] = static_cast<float>(geom.getMaxCoord(axis, GeomMesh::SecondBox));
    }
    rdg.setBoundingBox({box[0], box[1], box[2], box[3], box[4], box[5]});
    // The -1 entries and the empty lists mean "not numbered yet"; later steps test for them.
    rdg.pointVertexIds().assign(static_cast<std::size_t>(nv), -1);
    rdg.curveVertexIds().assign(static_cast<std::size_t>(ne), {});
    rdg.sheetVertexIds().assign(static_cast<std::size_t>(nf), {});
    setAdjacency(*adj, ne, nf, nd, rdg);

    missing.assign(4, {});
    int counter = 0;
    // The counter starts at 0 here, so point v gets number v and the inner points of curves start
    // at nv.
    for (int v = 0; v < nv; ++v) fillPoint(geom, v, rdg, counter);

    const DomAdj::AdjLists& edgeVertices = adj->getAdjForDimPair(1, 0, MergeVoidRegions);
    for (int e = 0; e < ne; ++e) {
        // The curve is not marked valid, so it adds nothing to the boxes below, and a face using
        // this edge would fail in boundaryNumbers.
        if (!edges[e]) {
            missing[1].push_back(e);
            continue;
        }
        const DomAdj::AdjList& ends = listOf(edgeVertices, e);
        const auto vertices = renderingmesh3d::edgeEnds(ends.size(), [&ends](int i) { return ends[i]; });
        // Both ends index pointVertexIds directly below, so they have to lie in 0 to nv - 1.
        if (!vertices || vertices->first < 0 || vertices->first >= nv || vertices->second < 0 || vertices->second >= nv)
            assertionFailure(__LINE__);
        const int first = rdg.pointVertexIds()[vertices->first], last = rdg.pointVertexIds()[vertices->second];
        if (first < 0 || last < 0) assertionFailure(__LINE__);
        fillCurve(rdg, e, first, last, counter);
    }

    const DomAdj::AdjLists& faceEdges = adj->getAdjForDimPair(2, 1, MergeVoidRegions);
    // Runs after all curves are filled, because fillSheet looks up the numbers of its boundary
    // curves.
    for (int f = 0; f < nf; ++f) {
        if (faces[f]) {
            fillSheet(rdg, upDown, f, counter);
            continue;
        }
        // In a mesh with edgesOnly an absent face is expected and not reported. In either case the
        // sheet gets a box from its valid curves, though it is not marked valid.
        if (!edgesOnly) missing[2].push_back(f);
        BoxGrowth curves;
        growByValidCurves(rdg, listOf(faceEdges, f), curves);
        rdg.sheet(f).setBoundingBox(curves.box());
    }
    if (std::all_of(missing.begin(), missing.end(), [](const auto& list) { return list.empty(); })) missing.clear();

    if (nd == 0) return;
    // Domain d is list d + 1 of the tables from dimension 3, list 0 the outside.
    const DomAdj::AdjLists& solidSheets = adj->getAdjForDimPair(3, 2, MergeVoidRegions);
    const DomAdj::AdjLists& solidCurves = adj->getAdjForDimPair(3, 1, MergeVoidRegions);
    for (int d = 0; d < nd; ++d) {
        BoxGrowth solid;
        // A sheet without a mesh is skipped here even though it has a box. The curves are added as
        // well, so such a solid still gets an extent from its valid curves.
        growByValidSheets(rdg, listOf(solidSheets, d + 1), solid);
        growByValidCurves(rdg, listOf(solidCurves, d + 1), solid);
        rdg.setSolidBoundingBox(d, solid.box());
    }
}

void RenderingMesh3D::fillPoint(const Geom3& geom, int vertex, vndatacarrier::RenderDrawGeom3D& rdg, int& counter)
{
    Array<double, 1> x;
    geom.getVtxCoord(x, vertex);
    rdg.point(vertex) = {x(0), x(1), x(2)};
    rdg.pointVertexIds()[vertex] = counter++;
}

// Copies the polyline and numbers its points, the ends with the given point numbers and the inner
// ones from the counter. Four points with first 0, last 1 and counter 8 give {0, 8, 9, 1} and
// leave the counter at 10.
void RenderingMesh3D::fillCurve(vndatacarrier::RenderDrawGeom3D& rdg, int edge, int first, int last,
                                int& counter) const
{
    std::vector<int>& numbers = rdg.curveVertexIds()[edge];
    // Numbering a curve twice would draw fresh numbers for its inner points and break the match
    // with sheets that use the old ones.
    if (!numbers.empty()) assertionFailure(__LINE__);
    const std::vector<vndatacarrier::Vertex3D>& points = edges[edge]->points;
    const std::size_t n = points.size();
    vndatacarrier::Curve3D& curve = rdg.curve(edge);
    curve.reserve(static_cast<int>(n));
    numbers.resize(n);
    BoxGrowth box;
    for (std::size_t i = 0; i < n; ++i) {
        const vndatacarrier::Vertex3D& p = points[i];
        curve.appendVertex(p.x, p.y, p.z);
        box.add(p.x, p.y, p.z);
        // The test for i == 0 comes first, so a polyline of a single point takes the number first.
        numbers[i] = i == 0 ? first : i == n - 1 ? last : counter++;
    }
    curve.setBoundingBox(box.box());
    curve.setValid(true);
}

// Fills the sheet of a face that has an embedding. The embedded mesh itself stays unchanged:
// transform and orientation are applied only to the output.
void RenderingMesh3D::fillSheet(vndatacarrier::RenderDrawGeom3D& rdg, const Array<int, 2>& upDown, int face,
                                int& counter) const
{
    const EmbeddedFaceRenderingMesh& embedding = *faces[face];
    if (!embedding.mesh) assertionFailure(__LINE__);
    const RenderingMesh3DFac& mesh = *embedding.mesh;
    const std::size_t nt = mesh.corners[0].size();
    // Triangle k is spread over three arrays, one per corner, so they need equal lengths.
    if (mesh.corners[1].size() != nt || mesh.corners[2].size() != nt) assertionFailure(__LINE__);
    vndatacarrier::Sheet3D& sheet = rdg.sheet(face);
    // The shift by one turns region 1 into solid 0 and region 0 into -1, in line with domain d
    // being list d + 1.
    sheet.setSolids(upDown(0, face) - 1, upDown(1, face) - 1);
    sheet.allocate(static_cast<int>(mesh.vertices.size()), static_cast<int>(nt));

    const Transform& t = embedding.transform;
    const double normalSign = embedding.orientation == -1 ? -1.0 : 1.0;
    BoxGrowth box;
    for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
        const vndatacarrier::VertexN3D& v = mesh.vertices[i];
        vnvec::DVec3 p(v.x, v.y, v.z), n(v.nx, v.ny, v.nz);
        t.transformPoint(p);
        t.transformVector(n);
        n *= normalSign;
        // The box is grown from the narrowed floats, so it encloses exactly the coordinates the
        // sheet stores.
        const float x = static_cast<float>(p.x()), y = static_cast<float>(p.y()), z = static_cast<float>(p.z());
        sheet.setVertex(static_cast<int>(i), x, y, z, static_cast<float>(n.x()), static_cast<float>(n.y()),
                        static_cast<float>(n.z()));
        box.add(x, y, z);
    }
    sheet.setBoundingBox(box.box());

    // A mirroring transform and a reversed orientation each turn the winding against the normals,
    // and together they cancel. With just one of them triangle (4, 5, 6) is written as (4, 6, 5);
    // with both it stays as it is.
    const bool flip = (t.getDet() < 0) != (embedding.orientation == -1);
    for (std::size_t k = 0; k < nt; ++k) {
        const int a = mesh.corners[0][k], b = mesh.corners[1][k], c = mesh.corners[2][k];
        sheet.setTriangle(static_cast<int>(k), a, flip ? c : b, flip ? b : c);
    }

    const std::unordered_map<int, int> numbers = boundaryNumbers(rdg, embedding, edges);
    std::vector<int>& ids = rdg.sheetVertexIds()[face];
    ids.resize(mesh.vertices.size());
    for (std::size_t i = 0; i < ids.size(); ++i) {
        const auto found = numbers.find(static_cast<int>(i));
        // Boundary vertices reuse the numbers of points and curves, which joins neighbouring
        // sheets along their common edges. Only vertices inside the face draw new ones: a mesh of
        // 5 vertices with 4 on the boundary advances the counter by 1.
        ids[i] = found != numbers.end() ? found->second : counter++;
    }
    // The face's whole mesh covers the face.
    sheet.setValid(true);
    sheet.setComplete(true);
}

}  // namespace vngeom
