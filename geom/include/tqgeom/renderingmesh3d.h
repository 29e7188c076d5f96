#pragma once

#include "tqarray/array.h"
#include "tqdatacarrier/fwd.h"
#include "tqdatacarrier/rendervalues.h"
#include "tqgeom/domadj.h"
#include "tqgeom/tqgeom_export.h"
#include "tqgeom/transform.h"

#include "vnvec/smallset.h"

#include <array>
#include <cstddef>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

class Geom3;
class Geom3Real;
class GeomManager;
namespace vnbase {
class Prop;
}

namespace vngeom {

struct MutableAdjData;

// The polyline of one geometry edge, in the edge's own direction.
class TQGEOM_API RenderingMesh3DEdg {
public:
    // Construction: renderingmesh3d.cpp (from points: renderingmesh3dvirtualsubop.cpp).
    // The curve's vertices, in order.
    explicit RenderingMesh3DEdg(const vndatacarrier::Curve3D& curve);
    explicit RenderingMesh3DEdg(std::vector<vndatacarrier::Vertex3D>&& points);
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
    // Construction and faces: renderingmesh3d.cpp.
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

    // Render data: renderingmesh3demission.cpp.
    // Fills rdg anew from the kept mesh and geom's topology, with one vertex numbering for
    // points, curves and sheets. missing: empty, or four lists, list 1 the edges without
    // polyline, list 2 (unless edgesOnly) the faces without mesh.
    void getRenderDrawGeom(const Geom3& geom, vndatacarrier::RenderDrawGeom3D& rdg,
                           std::vector<std::vector<int>>& missing) const;

    // Per dimension (vertices, edges, faces): target entity to the (part, signed source) pairs
    // mapped onto it, a source -1-s standing for source s taken in reverse.
    using targetSources = std::array<std::unordered_map<int, vnvec::SmallSet<std::pair<int, int>, 1>>, 3>;
    // Per dimension and part: source entity to signed target entity (-1-t when reversed).
    using partTargets = std::array<std::vector<std::unordered_map<int, int>>, 3>;

    // Entity maps: renderingmesh3dentitymaps.cpp.
    // Records that source entity source of part part maps onto target entity target of
    // dimension dim, a negative target (-1-t) meaning target t reached in reverse; the pair is
    // stored normalised as (-1-source, t) then.
    static void addSource(targetSources& sources, int dim, int part, int source, int target);
    // The inverse of sources for the parts: per dimension one map per part. An edge or face
    // source mapped onto two targets breaks an invariant; a repeated vertex keeps its first
    // target.
    static partTargets partTargetsOf(const targetSources& sources, std::size_t parts);

    // Assembly: renderingmesh3d.cpp.
    // The meshes of target assembled from the parts' cached meshes through its parent maps in
    // manager: "inAssocIDs", "outAssocIDs", "thisAssocID" and "transform" are checked without
    // defaults, a given "transform" asks for target's parent transformation (appendPart).
    static std::vector<std::shared_ptr<RenderingMesh3D>> assemble(
        const Geom3Real& target, const std::vector<std::shared_ptr<const Geom3Real>>& parts,
        const GeomManager& manager, vnbase::Prop& prop);
    // Entity maps: renderingmesh3dentitymaps.cpp.
    // The maps of target's entities from the parts whose "inAssocIDs" name parents of
    // "thisAssocID" in manager (a parent named twice by one object once), kept where the part's
    // entity bounds the same entities as the target's; empty for an ID the manager does not
    // know. "inAssocIDs" must hold one ID per part.
    static void createEntityMaps(const Geom3Real& target, const std::vector<std::shared_ptr<const Geom3Real>>& parts,
                                 const GeomManager& manager, vnbase::Prop& prop, targetSources& sources,
                                 partTargets& targets);

    // Appending parts: renderingmesh3dappend.cpp.
    // The meshes of target, one per render slot that a part has filled, from the parts' cached
    // meshes: each edge and face with one source takes its part's polyline or face mesh, shared,
    // or copied reversed and (with transformed) moved by target's parent transformation. An
    // edge stays empty unless every face at it has one source; a face stays empty when its
    // boundary does not map onto edges that already have polylines. Empty without cached meshes,
    // or with transformed when target has no angle-preserving parent transformation.
    static std::vector<std::shared_ptr<RenderingMesh3D>> appendPart(
        const Geom3Real& target, const std::vector<std::shared_ptr<const Geom3Real>>& parts,
        const targetSources& sources, const partTargets& targets, bool transformed);

    // Incremental updates replaying one elementary sub-operation of virtual geometry on a copy
    // whose slot counts are those before it. Shared polylines and face meshes are never changed:
    // a changed polyline is replaced, a face embedding or triangle mesh is copied first unless
    // its ownCopy flag is set, and objects the update makes get the flag. Broken invariants of
    // the data raise "TOLVEX_assertion_failure"; an update that fails may leave the mesh partly
    // updated. Counts are (vertices, edges, faces[, domains]); a map entry -1 drops the entity.
    using EntityChains = std::vector<std::vector<std::pair<int, Direction>>>;
    // Per old entity of one dimension: whether its entities are rebuilt, and its new index as
    // the last element.
    struct SubOpEntity {
        bool changed = false;
        vnvec::SmallSet<int, 1> newIndices;
    };
    using SubOpEntityMap = std::array<std::vector<SubOpEntity>, 3>;
    // Updates after virtual operations: renderingmesh3dvirtualsubop.cpp.
    // Ignored vertices joining edges: newEdges lists per new edge its old edges along it.
    void updateIgnoVtxCompEdg(const SubOpEntityMap& entityMap, const EntityChains& newEdges);
    // Ignored edges joining faces: newFaces lists per new face its old faces with orientation.
    void updateIgnoEdgCompFac(const std::vector<int>& newCounts, const std::vector<int>& edgeMap,
                              const EntityChains& newFaces);
    // Collapsed edges merging their end vertices: vertexGroups lists per new vertex its old
    // vertices, the kept one first; collapsedEdges flags the old edges that collapse (non-zero);
    // vertexMap gives per old vertex (new vertex, merged away), edgeMap per old edge its new
    // edge; adj describes the topology before the change. Edge ends at merged-away vertices move
    // onto the kept vertex; faces at them or at collapsed edges are re-triangulated.
    void updateMergVtxCollEdg(const std::vector<int>& newCounts, const EntityChains& vertexGroups,
                              const std::vector<int>& collapsedEdges,
                              const std::vector<std::pair<int, bool>>& vertexMap, const std::vector<int>& edgeMap,
                              const MutableAdjData& adj);
    // Ignored faces joining domains: the face slots renumbered.
    void updateIgnoFacCompDom(const std::vector<int>& newCounts, const std::vector<int>& faceMap);
    // Collapsed faces merging edges: only one old edge per new edge is supported, else
    // "Internal_geometry_error" with nothing changed; the face slots renumbered.
    void updateMergEdgCollFac(const std::vector<int>& newCounts, const EntityChains& mergedEdges,
                              const std::vector<int>& faceMap);

    bool edgesOnly;
    std::vector<std::shared_ptr<RenderingMesh3DEdg>> edges;
    std::vector<std::shared_ptr<EmbeddedFaceRenderingMesh>> faces;

private:
    using MeshSlots = std::vector<std::shared_ptr<RenderingMesh3D>>;
    class EntityMapChecker;

    // Entity maps: renderingmesh3dentitymaps.cpp.
    // Drops the edge entries whose ends, then the face entries whose vertices and edges, do
    // not come from the one source entity's; with a CAD representation on either side an edge
    // whose ends match crosswise is kept with its orientation flipped.
    static void filterEntityMaps(const Geom3Real& target, const std::vector<std::shared_ptr<const Geom3Real>>& parts,
                                 targetSources& sources);

    // Edges and faces: renderingmesh3d.cpp.
    void initEdges(const vndatacarrier::RenderDrawGeom3D& rdg, const std::vector<int>& list);
    void initFace(const vndatacarrier::RenderDrawGeom3D& rdg, int face);
    // Render data: renderingmesh3demission.cpp.
    // Point vertex of geom gets its coordinates and the next vertex number.
    static void fillPoint(const Geom3& geom, int vertex, vndatacarrier::RenderDrawGeom3D& rdg, int& counter);
    // The edge's polyline; its ends take the numbers first and last.
    void fillCurve(vndatacarrier::RenderDrawGeom3D& rdg, int edge, int first, int last, int& counter) const;
    void fillSheet(vndatacarrier::RenderDrawGeom3D& rdg, const Array<int, 2>& upDown, int face, int& counter) const;
    // Appending: renderingmesh3dappend.cpp.
    // The polylines and face meshes that appendPart carries over into result's slots.
    static void appendEdges(const Geom3Real& target, const std::vector<std::shared_ptr<const Geom3Real>>& parts,
                            const targetSources& sources, const Transform* transform, MeshSlots& result);
    static void appendFaces(const std::vector<std::shared_ptr<const Geom3Real>>& parts, const targetSources& sources,
                            const partTargets& targets, const Transform* transform, MeshSlots& result);
    // The target numbering of part mesh face source.second (decoded) of part source.first: its
    // boundary vertices and its edges (directions turned where the edge map reverses); false
    // when an entity is unmapped or an edge has no polyline in target.
    static bool mapFaceNumbering(const RenderingMesh3D& part, const partTargets& targets,
                                 const std::pair<int, int>& source, const RenderingMesh3D& target,
                                 std::vector<int>& vertices, EmbeddedFaceRenderingMesh::EdgeList& edges);
};

// rdg as a 3D carrier; "Internal_geometry_error" for a null pointer or another kind.
TQGEOM_API std::shared_ptr<vndatacarrier::RenderDrawGeom3D> renderdrawgeom3d_cast(
    const std::shared_ptr<vndatacarrier::RenderDrawGeom>& rdg);

}  // namespace vngeom
