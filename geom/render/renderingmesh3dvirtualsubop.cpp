/*
 * Carries an existing rendering mesh through changes of the topology, so that edge polylines and
 * face triangulations are renumbered, joined or locally repaired instead of being built anew. The
 * update methods receive maps and chains from old to new entities, fill fresh slot vectors or
 * replace single slots, and leave a slot null where no mesh is available. Polylines and meshes may
 * be shared with other holders, so the helpers copy an object before changing it unless its
 * ownCopy flag is set. Inconsistent input ends in an exception, which can leave an update partly
 * applied.
 */
#include "tqgeom/renderingmesh3d.h"

#include "renderingmesh3dsupport.h"
#include "tqgeom/mutableadjdata.h"
#include "tqgeom/renderfaceupdate.h"
#include "tqutil/directlevelmap.h"
#include "tqutil/exception.h"
#include "tqutil/hashutil.h"
#include "vnvec/tqboolvector.h"

#include <algorithm>
#include <cstddef>
#include <set>
#include <map>
#include <unordered_map>
#include <unordered_set>

namespace vngeom {

namespace rm3dsubop {

using renderingmesh3d::inRange;
using Chain = std::vector<std::pair<int, Direction>>;

inline constexpr const char* source = "renderingmesh3d_virtualsubop";

// Differs from the function of the same name in the support header only in the source name it
// reports, which tells the two places apart.
[[noreturn]] void assertionFailure(int line) { throw vnbase::Exception(source, line, "TOLVEX_assertion_failure"); }

// Bounds-checked read; the line is that of the caller, so a failure points to the place where the
// bad index was used.
template <typename T>
const T& at(const std::vector<T>& v, int i, int line)
{
    if (!inRange(i, v)) assertionFailure(line);
    return v[static_cast<std::size_t>(i)];
}

int newCount(const std::vector<int>& counts, int dim, int line)
{
    // The count later becomes a vector size through a cast to an unsigned type, where a negative
    // value would turn into a huge one.
    const int n = at(counts, dim, line);
    if (n < 0) assertionFailure(line);
    return n;
}

// New slot map[i] shares old slot i; every old slot needs an entry of the map, and a target
// must lie among the count new slots.
template <typename T>
void renumber(std::vector<std::shared_ptr<T>>& slots, const std::vector<int>& map, int count, int line)
{
    if (slots.size() > map.size()) assertionFailure(line);
    // New slots that no old slot maps to stay null. With map {0, -1, 1} and count 2, old slots 0
    // and 2 move to 0 and 1, and old slot 1 is dropped.
    std::vector<std::shared_ptr<T>> result(static_cast<std::size_t>(count));
    for (std::size_t i = 0; i < slots.size(); ++i) {
        const int m = map[i];
        if (m < 0) continue;
        if (m >= count) assertionFailure(line);
        result[static_cast<std::size_t>(m)] = slots[i];
    }
    slots.swap(result);
}

// Appends source read in direction d, its last read element left out unless keepLast.
template <typename T>
void appendRead(const std::vector<T>& source, Direction d, bool keepLast, std::vector<T>& out)
{
    // The empty case is taken apart first because size() - 1 would wrap around. Reading {a, b, c}
    // backwards without the last read element gives c, b, so the element left out is a.
    const std::size_t n = source.empty() || keepLast ? source.size() : source.size() - 1;
    for (std::size_t k = 0; k < n; ++k) out.push_back(d == DirAlong ? source[k] : source[source.size() - 1 - k]);
}

template <typename T>
void appendRead(const std::vector<T>& source, Direction d, std::vector<T>& out)
{
    appendRead(source, d, true, out);
}

// The lists joined along the chain, each joint element once; element(old) gives an old
// entity's list.
template <typename T, typename Element>
std::vector<T> joined(const Chain& chain, Element element)
{
    // Starts at one for the final element; each list adds its length less the joint. Lists of 4
    // and 3 elements give 1 + 3 + 2 = 6.
    std::size_t total = 1;
    for (const auto& link : chain)
        if (const auto& list = element(link.first); !list.empty()) total += list.size() - 1;
    std::vector<T> result;
    result.reserve(total);
    // Only the last link keeps its last read element; for the others the next link begins with
    // that same element.
    for (std::size_t t = 0; t < chain.size(); ++t)
        appendRead(element(chain[t].first), chain[t].second, t + 1 == chain.size(), result);
    return result;
}

// Copies the embedding on first change and puts the copy into the slot, so references taken from
// the slot earlier may name the old object afterwards. The slot must not be null. The triangle
// mesh has its own flag and needs ownTriangleMesh before it is changed.
EmbeddedFaceRenderingMesh& ownEmbedding(std::shared_ptr<EmbeddedFaceRenderingMesh>& slot)
{
    if (!slot->ownCopy) {
        slot = std::make_shared<EmbeddedFaceRenderingMesh>(*slot);
        slot->ownCopy = true;
    }
    return *slot;
}

// Returns the mesh to write to and leaves the argument alone, so the caller has to store the
// result; with the flag already set it is the same object and changes happen in place.
std::shared_ptr<RenderingMesh3DFac> ownTriangleMesh(const std::shared_ptr<RenderingMesh3DFac>& mesh)
{
    if (mesh->ownCopy) return mesh;
    auto copy = std::make_shared<RenderingMesh3DFac>(*mesh);
    copy->ownCopy = true;
    return copy;
}

// A new embedding of the old one's placement over mesh with the lists.
std::shared_ptr<EmbeddedFaceRenderingMesh> rebuiltEmbedding(const EmbeddedFaceRenderingMesh& old,
                                                            std::shared_ptr<RenderingMesh3DFac> mesh,
                                                            const std::vector<int>& vertices,
                                                            const EmbeddedFaceRenderingMesh::EdgeList& edges)
{
    auto result = std::make_shared<EmbeddedFaceRenderingMesh>(old, nullptr, false, vertices, edges);
    result->mesh = std::move(mesh);
    result->ownCopy = true;
    return result;
}

// A face slot with a triangle mesh whose lists run parallel to the embedding's.
const EmbeddedFaceRenderingMesh& checkedFace(const std::shared_ptr<EmbeddedFaceRenderingMesh>& slot, int line)
{
    const RenderingMesh3DFac* mesh = slot->mesh.get();
    // Later loops index vertexAtVertex by the position in vertices, and edgePaths by the position
    // in edges, without further checks.
    if (!mesh || mesh->vertexAtVertex.size() != slot->vertices.size() || mesh->edgePaths.size() != slot->edges.size())
        assertionFailure(line);
    return *slot;
}

// New edge n, which must be one old edge along it.
void expectRenumbering(const RenderingMesh3D::EntityChains& newEdges, int n, int line)
{
    // Renumbering leaves the stored path untouched, so an edge that is joined from several or read
    // backwards cannot be handled this way.
    const Chain& chain = at(newEdges, n, line);
    if (chain.size() != 1 || chain[0].second != DirAlong) assertionFailure(line);
}

// The new index of old entity i of one dimension of an entity map.
const RenderingMesh3D::SubOpEntity& entityOf(const std::vector<RenderingMesh3D::SubOpEntity>& map, int i, int line)
{
    const RenderingMesh3D::SubOpEntity& entity = at(map, i, line);
    if (entity.newIndices.empty()) assertionFailure(line);
    return entity;
}

int newIndexOf(const std::vector<RenderingMesh3D::SubOpEntity>& map, int i, int line)
{
    // The last of the new indices counts; a negative one means that the entity has no successor.
    return entityOf(map, i, line).newIndices.back();
}

std::shared_ptr<RenderingMesh3DEdg> joinedPolyline(const std::vector<std::shared_ptr<RenderingMesh3DEdg>>& edges,
                                                   const Chain& chain)
{
    // All links are checked before joining, as the lambda below indexes and dereferences
    // unchecked. One missing polyline leaves the whole composite edge without one.
    for (const auto& [old, d] : chain) {
        const auto& polyline = at(edges, old, __LINE__);
        if (!polyline) return nullptr;
        if (polyline->points.empty()) assertionFailure(__LINE__);
    }
    if (chain.empty()) return nullptr;
    return std::make_shared<RenderingMesh3DEdg>(joined<vndatacarrier::Vertex3D>(
        chain, [&edges](int old) -> const auto& { return edges[static_cast<std::size_t>(old)]->points; }));
}

// Edge slots after ignored vertices: renumbered edges shared, composite ones joined.
std::vector<std::shared_ptr<RenderingMesh3DEdg>> compositeEdgeSlots(
    const std::vector<std::shared_ptr<RenderingMesh3DEdg>>& edges, const RenderingMesh3D::EntityChains& newEdges)
{
    std::vector<std::shared_ptr<RenderingMesh3DEdg>> result(newEdges.size());
    for (std::size_t n = 0; n < newEdges.size(); ++n) {
        const Chain& chain = newEdges[n];
        // A single old edge passes its polyline on by shared pointer, without copying points. An
        // empty chain goes to joinedPolyline and gives a null slot.
        if (chain.size() == 1) {
            if (chain[0].second != DirAlong) assertionFailure(__LINE__);
            result[n] = at(edges, chain[0].first, __LINE__);
        } else {
            result[n] = joinedPolyline(edges, chain);
        }
    }
    return result;
}

// A face that keeps its triangulation: its own embedding with vertices and edges renumbered.
void renumberUnchangedFace(std::shared_ptr<EmbeddedFaceRenderingMesh>& slot,
                           const RenderingMesh3D::SubOpEntityMap& entityMap,
                           const RenderingMesh3D::EntityChains& newEdges)
{
    // The embedding must be owned first, since the loops below overwrite its numbers in place and
    // other holders still use the old numbering.
    EmbeddedFaceRenderingMesh& face = ownEmbedding(slot);
    for (int& v : face.vertices) {
        v = newIndexOf(entityMap[0], v, __LINE__);
        if (v < 0) assertionFailure(__LINE__);
    }
    for (auto& [e, d] : face.edges) {
        const RenderingMesh3D::SubOpEntity& entity = entityOf(entityMap[1], e, __LINE__);
        // A changed edge would need a new path, which this function does not build, so the entity
        // map must not mark such an edge on an unchanged face.
        if (entity.changed || entity.newIndices.back() < 0) assertionFailure(__LINE__);
        e = entity.newIndices.back();
        expectRenumbering(newEdges, e, __LINE__);
    }
}

// A face along ignored vertices or composite edges: ignored vertices leave its boundary (their
// points stay in the mesh), the paths of each composite edge are joined.
std::shared_ptr<EmbeddedFaceRenderingMesh> compositeEdgeFace(const EmbeddedFaceRenderingMesh& face,
                                                             const RenderingMesh3D::SubOpEntityMap& entityMap,
                                                             const RenderingMesh3D::EntityChains& newEdges)
{
    // The mesh may be the very object in face.mesh when it is already owned, so the new lists are
    // gathered in locals and moved in only after the old ones have been read.
    std::shared_ptr<RenderingMesh3DFac> mesh = ownTriangleMesh(face.mesh);
    std::vector<int> vertices, vertexAtVertex;
    for (std::size_t j = 0; j < face.vertices.size(); ++j) {
        const int v = newIndexOf(entityMap[0], face.vertices[j], __LINE__);
        // Vertex and point are skipped together, which keeps the two lists parallel.
        if (v < 0) continue;
        vertices.push_back(v);
        vertexAtVertex.push_back(mesh->vertexAtVertex[j]);
    }
    // Finds the path of an old edge by its number; an edge listed twice keeps its first position.
    std::unordered_map<int, std::size_t> positionOf;
    for (std::size_t k = 0; k < face.edges.size(); ++k) positionOf.emplace(face.edges[k].first, k);
    // A composite edge is met once for every old piece on the face but must be listed once. If old
    // edges 4 and 5 form new edge 2, edge 4 emits it and edge 5 is passed over.
    std::unordered_set<int> finished;
    EmbeddedFaceRenderingMesh::EdgeList edges;
    std::vector<std::vector<int>> paths;
    for (std::size_t k = 0; k < face.edges.size(); ++k) {
        const auto [e, d] = face.edges[k];
        const RenderingMesh3D::SubOpEntity& entity = entityOf(entityMap[1], e, __LINE__);
        const int n = entity.newIndices.back();
        if (!entity.changed) {
            expectRenumbering(newEdges, n, __LINE__);
            edges.emplace_back(n, d);
            paths.push_back(mesh->edgePaths[k]);
        } else if (finished.insert(n).second) {
            const Chain& chain = at(newEdges, n, __LINE__);
            // A composite edge must lie on this face with its full length; a missing piece would
            // leave a gap in the joined path.
            for (const auto& link : chain)
                if (!positionOf.contains(link.first)) assertionFailure(__LINE__);
            edges.emplace_back(n, DirAlong);
            paths.push_back(joined<int>(chain, [&](int old) -> const auto& {
                return mesh->edgePaths[positionOf.at(old)];
            }));
        }
    }
    mesh->vertexAtVertex = std::move(vertexAtVertex);
    mesh->edgePaths = std::move(paths);
    return rebuiltEmbedding(face, std::move(mesh), vertices, edges);
}

// A face of the composite face that keeps its triangulation: its edges renumbered, ignored
// edges dropped with their paths.
std::shared_ptr<EmbeddedFaceRenderingMesh> keptFace(std::shared_ptr<EmbeddedFaceRenderingMesh> slot,
                                                    const std::vector<int>& edgeMap)
{
    // The slot is passed by value, so taking ownership replaces only this local pointer and the
    // caller's slot keeps the object it had.
    if (!slot) return nullptr;
    EmbeddedFaceRenderingMesh& face = ownEmbedding(slot);
    checkedFace(slot, __LINE__);
    bool ignored = false;
    // Looks up every edge of the face, which also validates the indices for the unchecked accesses
    // below.
    for (const auto& link : face.edges) ignored = ignored || at(edgeMap, link.first, __LINE__) < 0;
    if (!ignored) {
        for (auto& link : face.edges) link.first = edgeMap[static_cast<std::size_t>(link.first)];
        return slot;
    }
    // The triangle mesh is copied only in this case: plain renumbering touches the embedding
    // alone, while dropping paths changes the mesh.
    face.mesh = ownTriangleMesh(face.mesh);
    EmbeddedFaceRenderingMesh::EdgeList edges;
    std::vector<std::vector<int>> paths;
    for (std::size_t k = 0; k < face.edges.size(); ++k) {
        const int n = edgeMap[static_cast<std::size_t>(face.edges[k].first)];
        if (n < 0) continue;
        edges.emplace_back(n, face.edges[k].second);
        paths.push_back(face.mesh->edgePaths[k]);
    }
    face.edges = std::move(edges);
    face.mesh->edgePaths = std::move(paths);
    return slot;
}

// The triangle meshes of several old faces joined in the frame of the geometry: points on one
// geometry vertex or at one position of a shared edge path become one point.
class CompositeFaceBuilder {
public:
    // Entry k of the chain gives the direction of face k, so both lists must have the same length
    // and order. The arguments are kept by reference and must outlive the builder.
    CompositeFaceBuilder(const std::vector<const EmbeddedFaceRenderingMesh*>& faces, const Chain& chain,
                         const std::vector<int>& edgeMap)
        : faces_(faces), chain_(chain), edgeMap_(edgeMap)
    {
    }

    std::shared_ptr<EmbeddedFaceRenderingMesh> build()
    {
        mergedOf_.resize(faces_.size());
        // The boundaries of all faces are merged before any triangle is added; otherwise a corner
        // on a shared edge could receive a separate number before the edge joins it. Points are
        // written last, when next_ holds the final count.
        for (std::size_t k = 0; k < faces_.size(); ++k) mergeBoundary(k);
        auto mesh = std::make_shared<RenderingMesh3DFac>();
        mesh->ownCopy = true;
        addTriangles(*mesh);
        addPoints(*mesh);
        std::vector<int> vertices;
        for (const auto& [v, merged] : vertexMap_) {
            mesh->vertexAtVertex.push_back(merged);
            vertices.push_back(v);
        }
        EmbeddedFaceRenderingMesh::EdgeList edges;
        for (auto& [e, path] : pathMap_) {
            const int n = edgeMap_[static_cast<std::size_t>(e)];
            // An ignored edge has done its work by stitching its two sides together and leaves
            // neither an edge nor a path in the result.
            if (n < 0) continue;
            mesh->edgePaths.push_back(std::move(path));
            // The stored paths were already read in the direction of their edges, so they are
            // listed as running along them.
            edges.emplace_back(n, DirAlong);
        }
        auto result = std::make_shared<EmbeddedFaceRenderingMesh>(std::move(mesh), vertices, edges);
        result->ownCopy = true;
        return result;
    }

private:
    // The merged point of mesh vertex u of face k, the next one when it has none yet.
    int mergedPoint(std::size_t k, int u)
    {
        // The reference writes the new number back, so later uses of the same mesh vertex get the
        // same merged point; -1 marks a vertex without one.
        int& merged = mergedOf_[k][static_cast<std::size_t>(u)];
        if (merged < 0) merged = next_++;
        return merged;
    }

    void mergeBoundary(std::size_t k)
    {
        const EmbeddedFaceRenderingMesh& face = *faces_[k];
        const RenderingMesh3DFac& mesh = *face.mesh;
        std::vector<int>& mergedOf = mergedOf_[k];
        mergedOf.assign(mesh.vertices.size(), -1);
        for (std::size_t j = 0; j < face.vertices.size(); ++j) {
            // Numbers given out earlier are below next_, so a value equal to next_ means that the
            // entry is new. With next_ = 5, a new geometry vertex 8 gets 5 and next_ becomes 6;
            // the next face at vertex 8 finds 5 again.
            const int merged = vertexMap_.emplace(face.vertices[j], next_).first->second;
            if (merged == next_) ++next_;
            at(mergedOf, mesh.vertexAtVertex[j], __LINE__);
            mergedOf[static_cast<std::size_t>(mesh.vertexAtVertex[j])] = merged;
        }
        for (std::size_t j = 0; j < face.edges.size(); ++j) {
            const auto [e, d] = face.edges[j];
            std::vector<int> read;
            // Reading in the face's direction brings the paths of both sides into the same order,
            // so that they can be compared position by position.
            appendRead(mesh.edgePaths[j], d, read);
            for (int u : read) at(mergedOf, u, __LINE__);
            // The first use of an edge stores its path in merged numbers and later uses adopt
            // them. An edge that one face lists twice is stitched to itself in the same way.
            const auto stored = pathMap_.find(e);
            if (stored == pathMap_.end()) {
                std::vector<int> path;
                path.reserve(read.size());
                for (int u : read) path.push_back(mergedPoint(k, u));
                pathMap_.emplace(e, std::move(path));
                continue;
            }
            // The two faces at a shared edge must have paths of one length.
            if (stored->second.size() != read.size()) assertionFailure(__LINE__);
            for (std::size_t t = 0; t < read.size(); ++t) {
                int& merged = mergedOf[static_cast<std::size_t>(read[t])];
                const int shared = stored->second[t];
                // The point may already be numbered through a geometry vertex or another edge; a
                // different number would mean that the boundaries do not fit together.
                if (merged >= 0 && merged != shared) assertionFailure(__LINE__);
                merged = shared;
            }
        }
    }

    // Whether the triangles of face k are turned over in the joined mesh.
    bool reversed(std::size_t k) const
    {
        const EmbeddedFaceRenderingMesh& face = *faces_[k];
        // A mirroring transform turns the winding over once more. With orientation 1, chain
        // direction -1 and a negative determinant, s is 1 and the corner order stays.
        const int s = face.transform.getDet() < 0 ? -chain_[k].second : chain_[k].second;
        return s * face.orientation == -1;
    }

    void addTriangles(RenderingMesh3DFac& mesh)
    {
        std::size_t total = 0;
        for (const auto* face : faces_) total += face->mesh->corners[0].size();
        for (auto& corner : mesh.corners) corner.reserve(total);
        for (std::size_t k = 0; k < faces_.size(); ++k) {
            const std::array<std::vector<int>, 3>& corners = faces_[k]->mesh->corners;
            const std::size_t n = corners[0].size();
            if (corners[1].size() != n || corners[2].size() != n) assertionFailure(__LINE__);
            // Exchanging the last two corners turns the triangle (a, b, c) into (a, c, b), which
            // reverses its winding and keeps a in first place.
            const std::array<int, 3> target = reversed(k) ? std::array{0, 2, 1} : std::array{0, 1, 2};
            for (std::size_t t = 0; t < n; ++t)
                for (std::size_t c = 0; c < 3; ++c) {
                    at(mergedOf_[k], corners[c][t], __LINE__);
                    // Interior points get their numbers here, on first use by a corner; boundary
                    // points already have theirs.
                    mesh.corners[static_cast<std::size_t>(target[c])].push_back(mergedPoint(k, corners[c][t]));
                }
        }
        if (mesh.corners[0].size() != total) assertionFailure(__LINE__);
    }

    void addPoints(RenderingMesh3DFac& mesh) const
    {
        mesh.vertices.resize(static_cast<std::size_t>(next_));
        for (std::size_t k = 0; k < faces_.size(); ++k) {
            const EmbeddedFaceRenderingMesh& face = *faces_[k];
            // Unlike the corner order, the sign of the normal does not depend on the determinant,
            // because the normal vector itself goes through the transform.
            const bool negate = face.orientation * chain_[k].second == -1;
            const std::vector<vndatacarrier::VertexN3D>& points = face.mesh->vertices;
            for (std::size_t i = 0; i < points.size(); ++i) {
                const int merged = mergedOf_[k][i];
                // A mesh vertex used by no corner, boundary vertex or path has no number by now
                // and is treated as an inconsistent mesh.
                if (merged < 0) assertionFailure(__LINE__);
                const vndatacarrier::VertexN3D& p = points[i];
                vnvec::DVec3 x(p.x, p.y, p.z), n(p.nx, p.ny, p.nz);
                face.transform.transformPoint(x);
                face.transform.transformVector(n);
                if (negate) n = -n;
                // A shared point is written once for every face that has it, so the position and
                // normal from the last of these faces in the chain remain.
                mesh.vertices[static_cast<std::size_t>(merged)] = {
                    static_cast<float>(x.x()),  static_cast<float>(x.y()),  static_cast<float>(x.z()),
                    static_cast<float>(n.x()), static_cast<float>(n.y()), static_cast<float>(n.z())};
            }
        }
    }

    const std::vector<const EmbeddedFaceRenderingMesh*>& faces_;
    const Chain& chain_;
    const std::vector<int>& edgeMap_;
    // Ordered maps make the order of vertices and edges in the result follow their numbers,
    // independent of the order of the faces.
    std::map<int, int> vertexMap_;
    std::map<int, std::vector<int>> pathMap_;
    // One list per face, indexed by the vertices of that face's mesh.
    std::vector<std::vector<int>> mergedOf_;
    int next_ = 0;
};

std::shared_ptr<EmbeddedFaceRenderingMesh> compositeFace(
    const std::vector<std::shared_ptr<EmbeddedFaceRenderingMesh>>& slots, const Chain& chain,
    const std::vector<int>& edgeMap)
{
    std::vector<const EmbeddedFaceRenderingMesh*> faces;
    for (const auto& link : chain) {
        const auto& slot = at(slots, link.first, __LINE__);
        // One face without a mesh leaves the composite face without one, rather than with a hole.
        if (!slot) return nullptr;
        faces.push_back(&checkedFace(slot, __LINE__));
    }
    // Validates the edge numbers in advance, since the builder reads edgeMap without a check.
    for (const auto* face : faces)
        for (const auto& link : face->edges) at(edgeMap, link.first, __LINE__);
    return CompositeFaceBuilder(faces, chain, edgeMap).build();
}

// The re-triangulation of one face of a collapse: its local points, triangles and segments,
// the collapse targets and the duplicates of the kept vertices' base points.
class FaceCollapse {
public:
    using Points = RenderTriUpdate::Points;
    // Kept vertex -> the collapsed edges of one face around it.
    using KeptEdges = std::map<int, vnvec::SmallSet<int, 1>>;
    using KeptPositions = std::unordered_map<int, std::pair<int, vndatacarrier::Vertex3D>>;

    // Keeps references to the face and the maps, so an object serves one run while these stay
    // unchanged. In vertexMap the number is the new vertex and the flag tells that the vertex was
    // merged away.
    FaceCollapse(const EmbeddedFaceRenderingMesh& face, const std::vector<std::pair<int, bool>>& vertexMap,
                 const std::vector<int>& edgeMap, const KeptPositions& keptPositions)
        : face_(face), mesh_(*face.mesh), vertexMap_(vertexMap), edgeMap_(edgeMap), keptPositions_(keptPositions),
          keptPoints_(static_cast<unsigned>(face.vertices.size()), true)
    {
    }

    std::shared_ptr<EmbeddedFaceRenderingMesh> run(const KeptEdges& keptEdges)
    {
        // Comes first because the following steps use corners, vertex points and path entries as
        // indices without checking them again.
        expectMeshPoints();
        collectSegments();
        for (const auto& p : mesh_.vertices)
            points_.emplace_back(vnvec::DVec3(p.x, p.y, p.z), vnvec::DVec3(p.nx, p.ny, p.nz));
        // The triangles are constructed from the points, so points_ has to be filled before this
        // loop. Local numbers equal mesh numbers at this stage; points added later go to the end
        // and do not disturb them.
        for (std::size_t t = 0; t < mesh_.corners[0].size(); ++t)
            tris_.emplace_back(mesh_.corners[0][t], mesh_.corners[1][t], mesh_.corners[2][t], points_);
        findCollapseTargets(keptEdges);
        repair();
        return compacted();
    }

private:
    // A negative result marks an edge that does not survive the collapse.
    int newEdge(int e) const { return at(edgeMap_, e, __LINE__); }

    // Every corner, boundary vertex and path entry names a point of the mesh.
    void expectMeshPoints() const
    {
        const auto expect = [this](const std::vector<int>& indices) {
            for (int i : indices) at(mesh_.vertices, i, __LINE__);
        };
        const std::size_t n = mesh_.corners[0].size();
        if (mesh_.corners[1].size() != n || mesh_.corners[2].size() != n) assertionFailure(__LINE__);
        for (const auto& corner : mesh_.corners) expect(corner);
        expect(mesh_.vertexAtVertex);
        for (const auto& path : mesh_.edgePaths) expect(path);
    }

    void collectSegments()
    {
        unsigned collapsedCount = 0, keptCount = 0;
        for (std::size_t j = 0; j < face_.edges.size(); ++j) {
            const std::size_t n = mesh_.edgePaths[j].size();
            // A path of n points has n - 1 segments; an empty path must count as none, since the
            // unsigned subtraction would wrap around.
            const unsigned segments = n > 0 ? static_cast<unsigned>(n - 1) : 0;
            (newEdge(face_.edges[j].first) < 0 ? collapsedCount : keptCount) += segments;
        }
        // The first loop only counts, so that both containers can be set up with the number of
        // segments before the second loop fills them.
        collapsed_ = RenderFaceUpdate::Collapsed(collapsedCount, true);
        constrained_ = RenderTriUpdate::Constrained(keptCount, true);
        for (std::size_t j = 0; j < face_.edges.size(); ++j) {
            const std::vector<int>& path = mesh_.edgePaths[j];
            // Segments of vanishing edges are the ones to collapse, while those of surviving edges
            // are constraints for the triangle repair.
            const bool collapsedEdge = newEdge(face_.edges[j].first) < 0;
            for (std::size_t t = 1; t < path.size(); ++t) {
                if (collapsedEdge)
                    collapsed_.insert(path[t - 1], path[t]);
                else
                    constrained_.insert(path[t - 1], path[t], true);
            }
        }
        for (std::size_t j = 0; j < face_.vertices.size(); ++j) {
            // Only the points of vertices that are not merged away are entered as kept; the lookup
            // also validates the vertex numbers for compacted.
            if (at(vertexMap_, face_.vertices[j], __LINE__).second) continue;
            int point = mesh_.vertexAtVertex[j];
            keptPoints_.insert(&point);
        }
    }

    // The duplicate of the kept vertex's base point, made on first use.
    int duplicateOfKept(int kept, const vndatacarrier::Vertex3D& position, int near)
    {
        // The base point is looked up once per kept vertex; later calls ignore position and near.
        auto base = baseOf_.find(kept);
        if (base == baseOf_.end()) {
            // If the kept vertex lies on this face, its own mesh point serves as the base, so that
            // no second point appears at that place.
            const auto onFace = std::find(face_.vertices.begin(), face_.vertices.end(), kept);
            int point = -1;
            if (onFace != face_.vertices.end()) {
                point = mesh_.vertexAtVertex[static_cast<std::size_t>(onFace - face_.vertices.begin())];
            } else {
                // The position is given in the frame of the geometry while the mesh points are
                // local to the face, hence the inverse transform. The normal is borrowed from the
                // point that is being pulled over.
                vnvec::DVec3 x(position.x, position.y, position.z);
                Transform inverse = face_.transform;
                inverse.invert().transformPoint(x);
                point = addPoint({x, points_[static_cast<std::size_t>(near)].second});
            }
            base = baseOf_.emplace(kept, point).first;
        }
        return duplicateOf(base->second);
    }

    // Targets name a duplicate instead of the base, which keeps moved points distinguishable from
    // the base point by index during the repair. The two maps are filled together so that
    // finalPoint can lead a duplicate back to its base.
    int duplicateOf(int base)
    {
        const auto found = duplicates_.find(base);
        if (found != duplicates_.end()) return found->second;
        const int duplicate = addPoint(points_[static_cast<std::size_t>(base)]);
        duplicates_.emplace(base, duplicate);
        baseOfDuplicate_.emplace(duplicate, base);
        return duplicate;
    }

    int addPoint(const std::pair<vnvec::DVec3, vnvec::DVec3>& point)
    {
        // The argument can be an element of points_ itself, as in duplicateOf; push_back copies it
        // correctly even when the vector reallocates.
        points_.push_back(point);
        return static_cast<int>(points_.size()) - 1;
    }

    void findCollapseTargets(const KeptEdges& keptEdges)
    {
        for (std::size_t j = 0; j < face_.vertices.size(); ++j) {
            const auto kept = keptPositions_.find(face_.vertices[j]);
            if (kept == keptPositions_.end()) continue;
            const int point = mesh_.vertexAtVertex[j];
            // The duplicate is created even if the point already has a target, because the
            // arguments are evaluated first; the loop below relies on it being there. An existing
            // target is not replaced.
            targets_.try_emplace(point, duplicateOfKept(kept->second.first, kept->second.second, point));
        }
        for (const auto& [kept, edges] : keptEdges) {
            const auto base = baseOf_.find(kept);
            // A collapsed edge around a kept vertex has a merged-away end on this face, so the
            // loop above must have made the base and its duplicate.
            if (base == baseOf_.end()) assertionFailure(__LINE__);
            const auto duplicate = duplicates_.find(base->second);
            if (duplicate == duplicates_.end()) assertionFailure(__LINE__);
            for (int e : edges) {
                const auto link = std::find_if(face_.edges.begin(), face_.edges.end(),
                                               [e](const auto& l) { return l.first == e; });
                if (link == face_.edges.end()) assertionFailure(__LINE__);
                // The whole path of a collapsed edge, inner points and ends alike, goes to one
                // duplicate. Points that already have a target keep it.
                for (int u : mesh_.edgePaths[static_cast<std::size_t>(link - face_.edges.begin())])
                    targets_.try_emplace(u, duplicate->second);
            }
        }
    }

    void repair()
    {
        DirectLevelMap<int> localOf(points_.size(), 1);
        std::vector<int> sourceOf(points_.size());
        for (std::size_t i = 0; i < points_.size(); ++i) {
            // Local and source numbers coincide here because the face is handled on its own; the
            // helpers expect both maps, so they are filled with the identity.
            localOf.insert(static_cast<int>(i), static_cast<int>(i));
            sourceOf[i] = static_cast<int>(i);
        }
        RenderFaceUpdate::bisectSpanningTriEdg(collapsed_, constrained_, points_, localOf, sourceOf, tris_);
        // Created only after the bisection, which works on tris_ as well, because the flags must
        // match the triangles by position.
        vnvec::TqBoolVector keep(static_cast<int>(tris_.size()));
        keep.setAll();
        RenderFaceUpdate::removedCollapsedComponents(keptPoints_, collapsed_, targets_, constrained_, points_, localOf,
                                                     sourceOf, tris_, keep);
        std::vector<RenderTriUpdate> kept;
        kept.reserve(tris_.size());
        for (std::size_t t = 0; t < tris_.size(); ++t)
            if (keep.test(static_cast<int>(t))) kept.push_back(tris_[t]);
        tris_.swap(kept);
        // Several points usually share one target; the set passes each target on once.
        std::set<int> targetPoints;
        for (const auto& [point, target] : targets_) targetPoints.insert(target);
        RenderFaceUpdate::swapTriEdg(targetPoints, constrained_, points_, sourceOf, tris_);
    }

    // The point that local point i ends as: its collapse target, a duplicate as its base.
    int finalPoint(int i) const
    {
        // If point 7 has target 20 and 20 is the duplicate of base 3, the result is 3. A point
        // without a target stays itself, unless it is a duplicate, which also leads to its base.
        const auto target = targets_.find(i);
        const int p = target == targets_.end() ? i : target->second;
        const auto base = baseOfDuplicate_.find(p);
        return base == baseOfDuplicate_.end() ? p : base->second;
    }

    std::shared_ptr<EmbeddedFaceRenderingMesh> compacted()
    {
        // From here on no triangle refers to a duplicate, so the duplicates fall out when the
        // points in use are renumbered.
        for (RenderTriUpdate& t : tris_)
            for (int c = 0; c < 3; ++c) t.setVtx(c, finalPoint(t.vtx[static_cast<std::size_t>(c)]));
        auto mesh = std::make_shared<RenderingMesh3DFac>();
        mesh->ownCopy = true;
        std::vector<int> vertices;
        std::unordered_set<int> listed;
        for (std::size_t j = 0; j < face_.vertices.size(); ++j) {
            const int p = finalPoint(mesh_.vertexAtVertex[j]);
            if (p < 0) assertionFailure(__LINE__);
            // A kept vertex and the vertices merged into it end at one point, which must appear
            // once in the boundary. The first of them supplies the new vertex number.
            if (!listed.insert(p).second) continue;
            vertices.push_back(vertexMap_[static_cast<std::size_t>(face_.vertices[j])].first);
            mesh->vertexAtVertex.push_back(p);
        }
        EmbeddedFaceRenderingMesh::EdgeList edges;
        for (std::size_t j = 0; j < face_.edges.size(); ++j) {
            const int n = newEdge(face_.edges[j].first);
            if (n < 0) continue;
            edges.emplace_back(n, face_.edges[j].second);
            std::vector<int> path;
            // Ends of a surviving edge may have been pulled onto a kept vertex, so its path has to
            // follow the same mapping as the corners to stay on the triangulation.
            for (int u : mesh_.edgePaths[j]) path.push_back(finalPoint(u));
            mesh->edgePaths.push_back(std::move(path));
        }
        renumberUsedPoints(*mesh);
        return rebuiltEmbedding(face_, std::move(mesh), vertices, edges);
    }

    void renumberUsedPoints(RenderingMesh3DFac& mesh) const
    {
        // Here -1 means unused and 0 means used until the numbering loop replaces the 0. If points
        // 0, 2 and 5 are in use they become 0, 1 and 2, in their old order.
        std::vector<int> newIndex(points_.size(), -1);
        const auto use = [&newIndex](int p) { newIndex[static_cast<std::size_t>(p)] = 0; };
        for (const RenderTriUpdate& t : tris_)
            for (int p : t.vtx) use(p);
        // Boundary points count as used even when no remaining triangle has them as a corner,
        // otherwise their entries would become -1 below.
        for (int p : mesh.vertexAtVertex) use(p);
        for (const auto& path : mesh.edgePaths)
            for (int p : path) use(p);
        int next = 0;
        for (std::size_t i = 0; i < points_.size(); ++i)
            if (newIndex[i] == 0) {
                newIndex[i] = next++;
                const auto& [x, n] = points_[i];
                mesh.vertices.push_back({static_cast<float>(x.x()), static_cast<float>(x.y()),
                                         static_cast<float>(x.z()), static_cast<float>(n.x()),
                                         static_cast<float>(n.y()), static_cast<float>(n.z())});
            }
        const auto renumbered = [&newIndex](int& p) { p = newIndex[static_cast<std::size_t>(p)]; };
        for (int& p : mesh.vertexAtVertex) renumbered(p);
        for (auto& path : mesh.edgePaths)
            for (int& p : path) renumbered(p);
        for (auto& corner : mesh.corners) corner.reserve(tris_.size());
        // The corners are written directly in the new numbering; tris_ itself keeps the old one.
        for (const RenderTriUpdate& t : tris_)
            for (std::size_t c = 0; c < 3; ++c) mesh.corners[c].push_back(newIndex[static_cast<std::size_t>(t.vtx[c])]);
    }

    const EmbeddedFaceRenderingMesh& face_;
    const RenderingMesh3DFac& mesh_;
    const std::vector<std::pair<int, bool>>& vertexMap_;
    const std::vector<int>& edgeMap_;
    const KeptPositions& keptPositions_;
    VnIntHashSet keptPoints_;
    // Empty until collectSegments replaces both containers with ones of the right size.
    RenderFaceUpdate::Collapsed collapsed_{0, true};
    RenderTriUpdate::Constrained constrained_{0, true};
    // The mesh's own points come first, with unchanged numbers, followed by points added during
    // the collapse.
    Points points_;
    std::vector<RenderTriUpdate> tris_;
    // Point to be moved -> the duplicate it is moved onto.
    std::map<int, int> targets_;
    // Kept vertex -> base point; base point -> duplicate and back.
    std::unordered_map<int, int> baseOf_;
    std::unordered_map<int, int> duplicates_;
    std::unordered_map<int, int> baseOfDuplicate_;
};

// The replay of collapsed edges: edge ends moved onto the kept vertices, and every face at a
// merged-away vertex or a collapsed edge re-triangulated with its points pulled onto the kept
// vertex.
class CollapseReplay {
public:
    using VertexMap = std::vector<std::pair<int, bool>>;

    CollapseReplay(const RenderingMesh3D::EntityChains& groups, const std::vector<int>& collapsedEdges,
                   const VertexMap& vertexMap, const std::vector<int>& edgeMap, const MutableAdjData& adj)
        : groups_(groups), collapsedEdges_(collapsedEdges), vertexMap_(vertexMap), edgeMap_(edgeMap), adj_(adj)
    {
    }

    void run(RenderingMesh3D& mesh, int edgeCount)
    {
        // Has to read the polylines before moveEdgeEnds replaces them, because edges are addressed
        // by their old numbers and collapsed ones disappear.
        findKeptPositions(mesh.edges);
        moveEdgeEnds(mesh.edges, edgeCount);
        if (mesh.edgesOnly) return;
        findTouchedFaces();
        for (std::size_t f = 0; f < mesh.faces.size(); ++f) {
            std::shared_ptr<EmbeddedFaceRenderingMesh>& slot = mesh.faces[f];
            if (!slot) continue;
            const auto touched = touched_.find(static_cast<int>(f));
            // A face away from the collapse keeps its triangulation and needs only new numbers;
            // the others get a new embedding.
            if (touched == touched_.end())
                renumberFace(slot);
            else
                slot = retriangulated(checkedFace(slot, __LINE__), touched->second);
        }
    }

private:
    using KeptEdges = FaceCollapse::KeptEdges;

    bool mergedAway(int v) const { return at(vertexMap_, v, __LINE__).second; }
    int newEdge(int e) const { return at(edgeMap_, e, __LINE__); }
    bool collapsed(int e) const { return at(collapsedEdges_, e, __LINE__) != 0; }

    void findKeptPositions(const std::vector<std::shared_ptr<RenderingMesh3DEdg>>& edges)
    {
        for (const Chain& group : groups_) {
            // The first member of a group is the kept vertex and the rest are merged into it, so a
            // group of one moves nothing.
            if (group.size() < 2) continue;
            const int kept = group[0].first;
            const auto& around = at(adj_.vertexEdges, kept, __LINE__);
            // Without an adjacent edge the kept vertex has no position to move onto.
            if (around.empty()) continue;
            const auto [e, sense] = around[0];
            const auto& polyline = at(edges, e, __LINE__);
            if (!polyline || polyline->points.empty()) assertionFailure(__LINE__);
            // One adjacent edge is enough to find the position: the front point when the edge
            // starts at the vertex, the back point otherwise. It is copied, as the polylines are
            // about to be replaced.
            const vndatacarrier::Vertex3D position = sense == 1 ? polyline->points.front() : polyline->points.back();
            for (std::size_t i = 1; i < group.size(); ++i) keptPositions_[group[i].first] = {kept, position};
        }
    }

    void moveEdgeEnds(std::vector<std::shared_ptr<RenderingMesh3DEdg>>& edges, int edgeCount) const
    {
        if (edges.size() > edgeMap_.size()) assertionFailure(__LINE__);
        std::vector<std::shared_ptr<RenderingMesh3DEdg>> result(static_cast<std::size_t>(edgeCount));
        for (std::size_t i = 0; i < edges.size(); ++i) {
            const int n = edgeMap_[i];
            if (n < 0) continue;
            if (n >= edgeCount || !edges[i] || edges[i]->points.empty()) assertionFailure(__LINE__);
            std::shared_ptr<RenderingMesh3DEdg> moved;
            for (const auto& [u, sense] : at(adj_.edgeVertices, static_cast<int>(i), __LINE__)) {
                const auto kept = keptPositions_.find(u);
                if (kept == keptPositions_.end()) continue;
                // The polyline is copied when the first end has to move, and a second moving end
                // reuses the copy. An edge with no merged-away end goes on sharing its old
                // polyline.
                if (!moved) moved = std::make_shared<RenderingMesh3DEdg>(*edges[i]);
                (sense == 1 ? moved->points.front() : moved->points.back()) = kept->second.second;
            }
            result[static_cast<std::size_t>(n)] = moved ? moved : edges[i];
        }
        edges.swap(result);
    }

    void findTouchedFaces()
    {
        for (const Chain& group : groups_) {
            if (group.size() < 2) continue;
            const int kept = group[0].first;
            std::map<int, vnvec::SmallSet<int, 1>> edgesOfFace;
            for (std::size_t i = 1; i < group.size(); ++i)
                for (const auto& [e, sense] : at(adj_.vertexEdges, group[i].first, __LINE__)) {
                    if (!collapsed(e)) continue;
                    for (const auto& [f, side] : at(adj_.edgeFaces, e, __LINE__)) {
                        vnvec::SmallSet<int, 1>& set = edgesOfFace[f];
                        // An edge between two merged-away vertices of the group is reached from
                        // both of them but is recorded once per face.
                        if (std::find(set.begin(), set.end(), e) == set.end()) set.push_back(e);
                    }
                }
            for (auto& [f, set] : edgesOfFace)
                if (!touched_[f].emplace(kept, std::move(set)).second) assertionFailure(__LINE__);
            // Must follow the loop above, whose emplace would fail on an entry made here. A face
            // that has a merged-away vertex but no collapsed edge gets an empty edge set and is
            // still re-triangulated.
            for (std::size_t i = 1; i < group.size(); ++i)
                for (const auto& [f, side] : at(adj_.vertexFaces, group[i].first, __LINE__))
                    touched_[f].try_emplace(kept);
        }
    }

    void renumberFace(std::shared_ptr<EmbeddedFaceRenderingMesh>& slot) const
    {
        EmbeddedFaceRenderingMesh& face = ownEmbedding(slot);
        for (int& v : face.vertices) {
            // A face with a merged-away vertex should have been found by findTouchedFaces;
            // renumbering alone would leave its points at the old position.
            if (mergedAway(v)) assertionFailure(__LINE__);
            v = vertexMap_[static_cast<std::size_t>(v)].first;
        }
        for (auto& link : face.edges) {
            link.first = newEdge(link.first);
            if (link.first < 0) assertionFailure(__LINE__);
        }
    }

    std::shared_ptr<EmbeddedFaceRenderingMesh> retriangulated(const EmbeddedFaceRenderingMesh& face,
                                                              const KeptEdges& keptEdges) const
    {
        // The old face is only read; the result is a new embedding that the caller puts into the
        // slot.
        return FaceCollapse(face, vertexMap_, edgeMap_, keptPositions_).run(keptEdges);
    }

    const RenderingMesh3D::EntityChains& groups_;
    // Used as flags per old edge, where a non-zero entry means collapsed.
    const std::vector<int>& collapsedEdges_;
    const VertexMap& vertexMap_;
    const std::vector<int>& edgeMap_;
    const MutableAdjData& adj_;
    // Merged-away vertex -> (kept vertex, its position).
    FaceCollapse::KeptPositions keptPositions_;
    // Face -> kept vertex -> collapsed edges of the face around it.
    std::unordered_map<int, KeptEdges> touched_;
};

}  // namespace rm3dsubop

// Inside the initializer the name in std::move means the parameter, which hides the member, so the
// caller's vector is moved in.
RenderingMesh3DEdg::RenderingMesh3DEdg(std::vector<vndatacarrier::Vertex3D>&& points) : points(std::move(points)) {}

void RenderingMesh3D::updateIgnoVtxCompEdg(const SubOpEntityMap& entityMap, const EntityChains& newEdges)
{
    auto newSlots = rm3dsubop::compositeEdgeSlots(edges, newEdges);
    // The edges are already in the new numbering when the faces are handled; the faces do not read
    // them and rely on newEdges alone.
    edges.swap(newSlots);
    if (edgesOnly) return;
    if (faces.size() > entityMap[2].size()) rm3dsubop::assertionFailure(__LINE__);
    for (std::size_t f = 0; f < faces.size(); ++f) {
        std::shared_ptr<EmbeddedFaceRenderingMesh>& slot = faces[f];
        if (!slot) continue;
        const EmbeddedFaceRenderingMesh& face = rm3dsubop::checkedFace(slot, __LINE__);
        // Faces keep their numbers in this step, so slots are replaced where they are. The flag
        // decides between rebuilding the boundary lists and mere renumbering.
        if (entityMap[2][f].changed)
            slot = rm3dsubop::compositeEdgeFace(face, entityMap, newEdges);
        else
            rm3dsubop::renumberUnchangedFace(slot, entityMap, newEdges);
    }
}

void RenderingMesh3D::updateIgnoEdgCompFac(const std::vector<int>& newCounts, const std::vector<int>& edgeMap,
                                           const EntityChains& newFaces)
{
    rm3dsubop::renumber(edges, edgeMap, rm3dsubop::newCount(newCounts, 1, __LINE__), __LINE__);
    const int faceCount = rm3dsubop::newCount(newCounts, 2, __LINE__);
    if (newFaces.size() > static_cast<std::size_t>(faceCount)) rm3dsubop::assertionFailure(__LINE__);
    // New faces beyond the end of newFaces, or with an empty chain, remain null slots.
    std::vector<std::shared_ptr<EmbeddedFaceRenderingMesh>> newSlots(static_cast<std::size_t>(faceCount));
    for (std::size_t n = 0; n < newFaces.size(); ++n) {
        const rm3dsubop::Chain& chain = newFaces[n];
        if (chain.size() == 1) {
            // A single face read backwards would need its triangles turned over, which keptFace
            // does not do.
            if (chain[0].second != DirAlong) rm3dsubop::assertionFailure(__LINE__);
            newSlots[n] = rm3dsubop::keptFace(rm3dsubop::at(faces, chain[0].first, __LINE__), edgeMap);
        } else if (chain.size() > 1) {
            newSlots[n] = rm3dsubop::compositeFace(faces, chain, edgeMap);
        }
    }
    // The old slots stay in place until here, since the chains address them by old numbers.
    faces.swap(newSlots);
}

void RenderingMesh3D::updateIgnoFacCompDom(const std::vector<int>& newCounts, const std::vector<int>& faceMap)
{
    // Faces with a negative entry disappear and the others are shared under their new numbers; the
    // edges are not affected.
    rm3dsubop::renumber(faces, faceMap, rm3dsubop::newCount(newCounts, 2, __LINE__), __LINE__);
}

void RenderingMesh3D::updateMergVtxCollEdg(const std::vector<int>& newCounts, const EntityChains& vertexGroups,
                                           const std::vector<int>& collapsedEdges,
                                           const std::vector<std::pair<int, bool>>& vertexMap,
                                           const std::vector<int>& edgeMap, const MutableAdjData& adj)
{
    // The replay object holds references to the arguments and lives only for this statement. Of
    // the counts only that of the edges is needed, because faces keep their numbers here.
    rm3dsubop::CollapseReplay(vertexGroups, collapsedEdges, vertexMap, edgeMap, adj)
        .run(*this, rm3dsubop::newCount(newCounts, 1, __LINE__));
}

void RenderingMesh3D::updateMergEdgCollFac(const std::vector<int>& newCounts, const EntityChains& mergedEdges,
                                           const std::vector<int>& faceMap)
{
    // Checked for all chains before a slot is touched, so the mesh is unchanged when the exception
    // is thrown. An empty chain is refused as well. With single edges only, what remains is the
    // renumbering of faces.
    for (const auto& chain : mergedEdges)
        if (chain.size() != 1)
            throw vnbase::Exception(rm3dsubop::source, __LINE__, "Internal_geometry_error",
                                    "merging edges not implemented yet in incremental update of rendering mesh");
    updateIgnoFacCompDom(newCounts, faceMap);
}

}  // namespace vngeom
