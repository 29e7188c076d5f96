#pragma once

#include "domadj.h"
#include "tqarray/array.h"
#include "tqdatacarrier/fwd.h"
#include "tqdatacarrier/rendervalues.h"
#include "tqgeom_export.h"
#include "transform.h"

#include <array>
#include <memory>
#include <utility>
#include <vector>

class Geom3;

namespace vngeom {

// The polyline of one geometry edge, in the edge's own direction.
class TQGEOM_API RenderingMesh3DEdg {
public:
    // The curve's vertices, in order.
    explicit RenderingMesh3DEdg(const vndatacarrier::Curve3D& curve);
    // The source's points, reversed when asked, each mapped by t when it is given.
    RenderingMesh3DEdg(const RenderingMesh3DEdg& source, const Transform* t, bool reverse);

    std::vector<vndatacarrier::Vertex3D> points;
};

// A face triangle mesh in its own frame, shared between embeddings.
class TQGEOM_API RenderingMesh3DFac {
public:
    RenderingMesh3DFac() = default;

    // The directed edges (c0, c1), (c1, c2), (c2, c0) of triangle t.
    std::array<std::pair<int, int>, 3> getTriangleEdges(int t) const;
    // (triangle, position) of the first directed edge equal to e, triangles ascending; (-1, -1)
    // when there is none.
    std::pair<int, int> findDirectedEdge(const std::pair<int, int>& e) const;

    std::vector<vndatacarrier::VertexN3D> vertices;
    // Corner k of every triangle, as vertex indices.
    std::array<std::vector<int>, 3> corners;
    // Per boundary geometry vertex of an embedding, the mesh vertex at it.
    std::vector<int> vertexAtVertex;
    // Per boundary edge of an embedding, the mesh vertices along it in the embedding's direction.
    std::vector<std::vector<int>> edgePaths;
    bool ownCopy = false;
};

// A face slot: a possibly shared mesh placed by a transformation, with the face's boundary
// vertices and edges and an orientation (-1 turns the face over).
class TQGEOM_API EmbeddedFaceRenderingMesh {
public:
    using EdgeList = std::vector<std::pair<int, Direction>>;

    // Sheet face of the carrier, with the boundary from its sheet-to-point and sheet-to-curve
    // lists; a vnbase::Exception when the sheet has no vertex numbered like a boundary point or
    // like a polyline point of a boundary edge.
    EmbeddedFaceRenderingMesh(const vndatacarrier::RenderDrawGeom3D& rdg, int face);
    // Takes over mesh; identity of dimension 3, orientation +1.
    EmbeddedFaceRenderingMesh(std::shared_ptr<RenderingMesh3DFac>&& mesh, const std::vector<int>& vertices,
                              const EdgeList& edges);
    // Shares other's mesh; extra, when given, acts after other's transformation; flip negates
    // the orientation.
    EmbeddedFaceRenderingMesh(const EmbeddedFaceRenderingMesh& other, const Transform* extra, bool flip,
                              const std::vector<int>& vertices, const EdgeList& edges);

    std::shared_ptr<RenderingMesh3DFac> mesh;
    std::vector<int> vertices;
    EdgeList edges;
    Transform transform;
    int orientation = 1;
    bool ownCopy = false;
};

// The display triangulation of one 3D geometry: one polyline per edge, one embedded triangle
// mesh per face; a null slot has no display data. Broken invariants raise
// "TOLVEX_assertion_failure".
class TQGEOM_API RenderingMesh3D {
public:
    // From the carrier that a geometry with the counts (vertices, edges, faces) generated; the
    // carrier's point, curve and sheet counts must be those.
    RenderingMesh3D(const vndatacarrier::RenderDrawGeom3D& rdg, const int counts[3], bool edgesOnly);
    // No slots.
    explicit RenderingMesh3D(bool edgesOnly);

    // Rebuilds the edges of list 1 and the faces of list 2 of entities (three lists or none)
    // from the carrier. An edge whose curve is invalid or lacks its two end points, and a face
    // whose sheet is invalid, has a boundary edge without polyline or does not match its
    // boundary, keep their slots.
    void initFaces(const vndatacarrier::RenderDrawGeom3D& rdg, const int counts[3], bool edgesOnly,
                   const std::vector<std::vector<int>>& entities);
    // Every slot of geom's edges and (unless edgesOnly) faces is there and set, with a mesh.
    bool isComplete(const Geom3& geom) const;
    void resetOwnCopyFlags();

    // Fills rdg anew from the kept mesh and geom's topology, with one vertex numbering for
    // points, curves and sheets. missing: empty, or four lists, list 1 the edges without
    // polyline, list 2 (unless edgesOnly) the faces without mesh.
    void getRenderDrawGeom(const Geom3& geom, vndatacarrier::RenderDrawGeom3D& rdg,
                           std::vector<std::vector<int>>& missing) const;

    bool edgesOnly;
    std::vector<std::shared_ptr<RenderingMesh3DEdg>> edges;
    std::vector<std::shared_ptr<EmbeddedFaceRenderingMesh>> faces;

private:
    void initEdges(const vndatacarrier::RenderDrawGeom3D& rdg, const std::vector<int>& list);
    void initFace(const vndatacarrier::RenderDrawGeom3D& rdg, int face);
    // Point vertex of geom gets its coordinates and the next vertex number.
    static void fillPoint(const Geom3& geom, int vertex, vndatacarrier::RenderDrawGeom3D& rdg, int& counter);
    // The edge's polyline; its ends take the numbers first and last.
    void fillCurve(vndatacarrier::RenderDrawGeom3D& rdg, int edge, int first, int last, int& counter) const;
    void fillSheet(vndatacarrier::RenderDrawGeom3D& rdg, const Array<int, 2>& upDown, int face, int& counter) const;
};

// rdg as a 3D carrier; "Internal_geometry_error" for a null pointer or another kind.
TQGEOM_API std::shared_ptr<vndatacarrier::RenderDrawGeom3D> renderdrawgeom3d_cast(
    const std::shared_ptr<vndatacarrier::RenderDrawGeom>& rdg);

}  // namespace vngeom
