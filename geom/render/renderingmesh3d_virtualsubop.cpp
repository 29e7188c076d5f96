/*
 * Updates an existing rendering mesh after entities of the geometry were ignored, joined or
 * collapsed, without triangulating again. Slots whose content stays valid are only moved to their
 * new numbers, polylines and edge paths of joined edges are chained, and the triangles of joined
 * faces are merged into one mesh by CompositeFaceBuilder. Embeddings and triangle meshes may be
 * shared, so the ownCopy flags decide whether an object is copied before it is written to.
 * Negative new indices mark entities that drop out, and broken assumptions about the maps end in
 * an assertion exception.
 */
#include "renderingmesh3d.h"

#include "exception.h"
#include "renderingmesh3dsupport.h"

#include <cstddef>
#include <map>
#include <unordered_map>
#include <unordered_set>

namespace vngeom {

namespace rm3dsubop {

using renderingmesh3d::inRange;
using Chain = std::vector<std::pair<int, Direction>>;

inline constexpr const char* source = "renderingmesh3d_virtualsubop";

[[noreturn]] void assertionFailure(int line) { throw vnbase::Exception(source, line, "TOLVEX_assertion_failure"); }

// Checked element access. The caller passes its own line so that the exception names the place of
// use, and several callers drop the result because they need just the check. The reference lives
// as long as v.
template <typename T>
const T& at(const std::vector<T>& v, int i, int line)
{
    if (!inRange(i, v)) assertionFailure(line);
    return v[static_cast<std::size_t>(i)];
}

int newCount(const std::vector<int>& counts, int dim, int line)
{
    const int n = at(counts, dim, line);
    // Callers convert the count to an unsigned size, so a negative one must stop here.
    if (n < 0) assertionFailure(line);
    return n;
}

// New slot map[i] shares old slot i; every old slot needs an entry of the map, and a target
// must lie among the count new slots.
template <typename T>
void renumber(std::vector<std::shared_ptr<T>>& slots, const std::vector<int>& map, int count, int line)
{
    // The map may be longer than the slots, but each slot needs an entry.
    if (slots.size() > map.size()) assertionFailure(line);
    std::vector<std::shared_ptr<T>> result(static_cast<std::size_t>(count));
    for (std::size_t i = 0; i < slots.size(); ++i) {
        const int m = map[i];
        // A negative entry drops the slot. With map {1, -1, 0} and count 2, old slot 2 goes to 0,
        // old slot 0 to 1, and old slot 1 disappears. New slots without a source stay null.
        if (m < 0) continue;
        if (m >= count) assertionFailure(line);
        result[static_cast<std::size_t>(m)] = slots[i];
    }
    // Swapped in at the end, so a failed check above leaves the slots unchanged.
    slots.swap(result);
}

// Appends source read in direction d, its last read element left out unless keepLast.
template <typename T>
void appendRead(const std::vector<T>& source, Direction d, bool keepLast, std::vector<T>& out)
{
    // The test for empty avoids 0 - 1 in unsigned arithmetic. For {a, b, c} without the last
    // element, DirAlong appends a, b and the opposite direction c, b.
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
    // Each list adds its size less the joint it shares, plus one for the final end: lists of 3 and
    // 4 elements give 1 + 2 + 3 = 6.
    std::size_t total = 1;
    for (const auto& link : chain)
        if (const auto& list = element(link.first); !list.empty()) total += list.size() - 1;
    std::vector<T> result;
    result.reserve(total);
    // Every list but the last leaves out its final element, because the next one starts with it.
    // The lists must therefore meet end to end in chain direction, which is not tested here.
    for (std::size_t t = 0; t < chain.size(); ++t)
        appendRead(element(chain[t].first), chain[t].second, t + 1 == chain.size(), result);
    return result;
}

// Copy on write for a face slot: an embedding not yet owned is replaced by a copy, so other
// holders of the old one see no change. The copy still points to the same triangle mesh, which
// needs ownTriangleMesh before its own lists are written.
EmbeddedFaceRenderingMesh& ownEmbedding(std::shared_ptr<EmbeddedFaceRenderingMesh>& slot)
{
    if (!slot->ownCopy) {
        slot = std::make_shared<EmbeddedFaceRenderingMesh>(*slot);
        slot->ownCopy = true;
    }
    return *slot;
}

// Returns the mesh itself when it is already owned, otherwise a copy. The caller has to store the
// result, as the argument is not replaced.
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
    // A null transform and no flip carry over the old transform and orientation unchanged. The
    // constructor also shares the old mesh, which the next line replaces.
    auto result = std::make_shared<EmbeddedFaceRenderingMesh>(old, nullptr, false, vertices, edges);
    result->mesh = std::move(mesh);
    result->ownCopy = true;
    return result;
}

// A face slot with a triangle mesh whose lists run parallel to the embedding's.
const EmbeddedFaceRenderingMesh& checkedFace(const std::shared_ptr<EmbeddedFaceRenderingMesh>& slot, int line)
{
    // The slot is dereferenced without a test, so callers must rule out a null slot beforehand.
    const RenderingMesh3DFac* mesh = slot->mesh.get();
    if (!mesh || mesh->vertexAtVertex.size() != slot->vertices.size() || mesh->edgePaths.size() != slot->edges.size())
        assertionFailure(line);
    return *slot;
}

// New edge n, which must be one old edge along it.
void expectRenumbering(const RenderingMesh3D::EntityChains& newEdges, int n, int line)
{
    const Chain& chain = at(newEdges, n, line);
    if (chain.size() != 1 || chain[0].second != DirAlong) assertionFailure(line);
}

// The new index of old entity i of one dimension of an entity map.
const RenderingMesh3D::SubOpEntity& entityOf(const std::vector<RenderingMesh3D::SubOpEntity>& map, int i, int line)
{
    const RenderingMesh3D::SubOpEntity& entity = at(map, i, line);
    // Callers read the last new index, and back() on an empty list would be undefined.
    if (entity.newIndices.empty()) assertionFailure(line);
    return entity;
}

// The last entry counts as the new index; a negative value means the entity is gone, and each
// caller decides whether that is allowed.
int newIndexOf(const std::vector<RenderingMesh3D::SubOpEntity>& map, int i, int line)
{
    return entityOf(map, i, line).newIndices.back();
}

std::shared_ptr<RenderingMesh3DEdg> joinedPolyline(const std::vector<std::shared_ptr<RenderingMesh3DEdg>>& edges,
                                                   const Chain& chain)
{
    // This pass checks the index and the points of each link first, which lets the lambda below
    // index edges directly. One missing polyline leaves the composite edge without one.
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
        if (chain.size() == 1) {
            // The polyline is shared, not copied, so it can't be reversed here; a single link
            // against the edge is refused.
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
    // Only numbers in the embedding change, so the triangle mesh can stay shared.
    EmbeddedFaceRenderingMesh& face = ownEmbedding(slot);
    for (int& v : face.vertices) {
        v = newIndexOf(entityMap[0], v, __LINE__);
        // An unchanged face can't lose a vertex, so a dropped one contradicts the map.
        if (v < 0) assertionFailure(__LINE__);
    }
    for (auto& [e, d] : face.edges) {
        const RenderingMesh3D::SubOpEntity& entity = entityOf(entityMap[1], e, __LINE__);
        // An edge that was joined or dropped would need new paths, which this route does not
        // build.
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
    // The lists of this mesh are replaced below, so it must be an owned copy. If it was owned
    // already, it is the same object as face.mesh.
    std::shared_ptr<RenderingMesh3DFac> mesh = ownTriangleMesh(face.mesh);
    std::vector<int> vertices, vertexAtVertex;
    for (std::size_t j = 0; j < face.vertices.size(); ++j) {
        const int v = newIndexOf(entityMap[0], face.vertices[j], __LINE__);
        // Skipping here keeps vertices and vertexAtVertex parallel, since both get an entry or
        // neither does.
        if (v < 0) continue;
        vertices.push_back(v);
        vertexAtVertex.push_back(mesh->vertexAtVertex[j]);
    }
    // Old edge to its place in the face's edge list, which is also the index of its path. An edge
    // listed twice keeps its first place.
    std::unordered_map<int, std::size_t> positionOf;
    for (std::size_t k = 0; k < face.edges.size(); ++k) positionOf.emplace(face.edges[k].first, k);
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
            // Several old edges lead to the same composite edge n. The first one met builds the
            // path for the whole chain, and insert returns false for the others, which add
            // nothing.
            paths.push_back(mesh->edgePaths[k]);
        } else if (finished.insert(n).second) {
            const Chain& chain = at(newEdges, n, __LINE__);
            for (const auto& link : chain)
                if (!positionOf.contains(link.first)) assertionFailure(__LINE__);
            edges.emplace_back(n, DirAlong);
            // With links 4 and 7, both along the chain, paths {0, 3} and {3, 5, 6} join to {0, 3,
            // 5, 6}, the joint point 3 entered once.
            paths.push_back(joined<int>(chain, [&](int old) -> const auto& {
                return mesh->edgePaths[positionOf.at(old)];
            }));
        }
    }
    // The loops above still read the old lists, so they are replaced only now.
    mesh->vertexAtVertex = std::move(vertexAtVertex);
    mesh->edgePaths = std::move(paths);
    return rebuiltEmbedding(face, std::move(mesh), vertices, edges);
}

// A face of the composite face that keeps its triangulation: its edges renumbered, ignored
// edges dropped with their paths.
std::shared_ptr<EmbeddedFaceRenderingMesh> keptFace(std::shared_ptr<EmbeddedFaceRenderingMesh> slot,
                                                    const std::vector<int>& edgeMap)
{
    // The slot is passed by value: when ownEmbedding makes a copy, it replaces this local pointer
    // and the caller's slot keeps the old embedding.
    if (!slot) return nullptr;
    EmbeddedFaceRenderingMesh& face = ownEmbedding(slot);
    checkedFace(slot, __LINE__);
    bool ignored = false;
    for (const auto& link : face.edges) ignored = ignored || at(edgeMap, link.first, __LINE__) < 0;
    // Without an ignored edge the loop has tested every index, so the map can be read directly.
    // Just the numbers change, and the triangle mesh stays shared.
    if (!ignored) {
        for (auto& link : face.edges) link.first = edgeMap[static_cast<std::size_t>(link.first)];
        return slot;
    }
    // Dropping paths writes to the mesh, so from here an owned one is needed.
    face.mesh = ownTriangleMesh(face.mesh);
    EmbeddedFaceRenderingMesh::EdgeList edges;
    std::vector<std::vector<int>> paths;
    for (std::size_t k = 0; k < face.edges.size(); ++k) {
        const int n = edgeMap[static_cast<std::size_t>(face.edges[k].first)];
        // The edge and its path are left out together, which keeps the lists parallel. The points
        // of the path remain in the mesh as ordinary points.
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
    // Keeps references to all three arguments, so they must outlive the call to build. Entry k of
    // faces belongs to link k of chain.
    CompositeFaceBuilder(const std::vector<const EmbeddedFaceRenderingMesh*>& faces, const Chain& chain,
                         const std::vector<int>& edgeMap)
        : faces_(faces), chain_(chain), edgeMap_(edgeMap)
    {
    }

    std::shared_ptr<EmbeddedFaceRenderingMesh> build()
    {
        mergedOf_.resize(faces_.size());
        // Boundaries are merged before any triangle is read: addTriangles gives a new number to
        // each point that has none, so a shared boundary point met there first would be doubled.
        for (std::size_t k = 0; k < faces_.size(); ++k) mergeBoundary(k);
        auto mesh = std::make_shared<RenderingMesh3DFac>();
        mesh->ownCopy = true;
        addTriangles(*mesh);
        // Needs the final point count in next_, so it follows the triangles.
        addPoints(*mesh);
        std::vector<int> vertices;
        // The map is ordered, so vertices come out by ascending number, with vertexAtVertex in the
        // same order.
        for (const auto& [v, merged] : vertexMap_) {
            mesh->vertexAtVertex.push_back(merged);
            vertices.push_back(v);
        }
        EmbeddedFaceRenderingMesh::EdgeList edges;
        // The paths are moved out of pathMap_, so a builder can be used for one build only.
        for (auto& [e, path] : pathMap_) {
            const int n = edgeMap_[static_cast<std::size_t>(e)];
            // An ignored edge loses its path, yet its merged points stay and now lie inside the
            // composite face.
            if (n < 0) continue;
            mesh->edgePaths.push_back(std::move(path));
            edges.emplace_back(n, DirAlong);
        }
        // The embedding gets no placement from the old faces, because addPoints has already
        // applied their transforms to the points.
        auto result = std::make_shared<EmbeddedFaceRenderingMesh>(std::move(mesh), vertices, edges);
        result->ownCopy = true;
        return result;
    }

private:
    // The merged point of mesh vertex u of face k, the next one when it has none yet.
    int mergedPoint(std::size_t k, int u)
    {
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
            // A vertex new to the map is stored under next_, and then the counter moves on; a
            // known one returns a smaller number and the counter stays. With next_ = 3, a new
            // vertex gets 3 and next_ becomes 4, while a vertex stored as 0 returns 0.
            const int merged = vertexMap_.emplace(face.vertices[j], next_).first->second;
            if (merged == next_) ++next_;
            at(mergedOf, mesh.vertexAtVertex[j], __LINE__);
            mergedOf[static_cast<std::size_t>(mesh.vertexAtVertex[j])] = merged;
        }
        for (std::size_t j = 0; j < face.edges.size(); ++j) {
            const auto [e, d] = face.edges[j];
            std::vector<int> read;
            // Reading in the direction of the edge brings the paths of two neighbouring faces into
            // the same order, so equal positions mean the same point.
            appendRead(mesh.edgePaths[j], d, read);
            for (int u : read) at(mergedOf, u, __LINE__);
            const auto stored = pathMap_.find(e);
            if (stored == pathMap_.end()) {
                std::vector<int> path;
                path.reserve(read.size());
                // The first face at an edge sets the numbers. Path points on geometry vertices
                // already got theirs in the loop above, so only the remaining ones take new
                // numbers.
                for (int u : read) path.push_back(mergedPoint(k, u));
                pathMap_.emplace(e, std::move(path));
                continue;
            }
            // The two faces at a shared edge must have paths of one length.
            if (stored->second.size() != read.size()) assertionFailure(__LINE__);
            // A later face takes over the stored numbers. If the stored path is {0, 5, 1} and this
            // face reads {2, 7, 4} with 2 and 4 already merged as 0 and 1, mesh vertex 7 becomes
            // point 5.
            for (std::size_t t = 0; t < read.size(); ++t) {
                int& merged = mergedOf[static_cast<std::size_t>(read[t])];
                const int shared = stored->second[t];
                // A point that already has a different number would have to be two merged points
                // at once, so the faces don't fit together.
                if (merged >= 0 && merged != shared) assertionFailure(__LINE__);
                merged = shared;
            }
        }
    }

    // Whether the triangles of face k are turned over in the joined mesh.
    bool reversed(std::size_t k) const
    {
        const EmbeddedFaceRenderingMesh& face = *faces_[k];
        // Three signs decide: the direction in the chain, the face orientation and a mirroring
        // transform. Two negative ones cancel out; a mirrored face with the other two positive
        // gives -1 and is turned over.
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
            // Exchanging corners 1 and 2 turns (a, b, c) into (a, c, b), which reverses the
            // winding and keeps the first corner.
            const std::array<int, 3> target = reversed(k) ? std::array{0, 2, 1} : std::array{0, 1, 2};
            for (std::size_t t = 0; t < n; ++t)
                for (std::size_t c = 0; c < 3; ++c) {
                    at(mergedOf_[k], corners[c][t], __LINE__);
                    // Interior points have no number yet and get one here on first use; boundary
                    // points return the shared one.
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
            // The determinant is left out here, unlike in reversed(). Mirroring x turns the
            // winding of a triangle in the xy plane, but its normal (0, 0, 1) passes through the
            // transform unchanged, so only the corners need the extra exchange.
            const bool negate = face.orientation * chain_[k].second == -1;
            const std::vector<vndatacarrier::VertexN3D>& points = face.mesh->vertices;
            for (std::size_t i = 0; i < points.size(); ++i) {
                const int merged = mergedOf_[k][i];
                // A mesh vertex on no boundary path, geometry vertex or triangle has no merged
                // number and ends here.
                if (merged < 0) assertionFailure(__LINE__);
                const vndatacarrier::VertexN3D& p = points[i];
                vnvec::DVec3 x(p.x, p.y, p.z), n(p.nx, p.ny, p.nz);
                face.transform.transformPoint(x);
                face.transform.transformVector(n);
                if (negate) n = -n;
                // A shared point is written once per face that has it, so the position and normal
                // of the last such face in the chain remain.
                mesh.vertices[static_cast<std::size_t>(merged)] = {
                    static_cast<float>(x.x()),  static_cast<float>(x.y()),  static_cast<float>(x.z()),
                    static_cast<float>(n.x()), static_cast<float>(n.y()), static_cast<float>(n.z())};
            }
        }
    }

    const std::vector<const EmbeddedFaceRenderingMesh*>& faces_;
    const Chain& chain_;
    const std::vector<int>& edgeMap_;
    std::map<int, int> vertexMap_;
    // Old edge number to its path in merged points, running along the edge.
    std::map<int, std::vector<int>> pathMap_;
    // Merged point by face and mesh vertex, -1 while there is none.
    std::vector<std::vector<int>> mergedOf_;
    // The next free merged point and, once the triangles are added, the total count.
    int next_ = 0;
};

std::shared_ptr<EmbeddedFaceRenderingMesh> compositeFace(const std::vector<std::shared_ptr<EmbeddedFaceRenderingMesh>>& slots,
                                                         const Chain& chain, const std::vector<int>& edgeMap)
{
    std::vector<const EmbeddedFaceRenderingMesh*> faces;
    for (const auto& link : chain) {
        const auto& slot = at(slots, link.first, __LINE__);
        // One face without a mesh leaves the whole composite face without one.
        if (!slot) return nullptr;
        faces.push_back(&checkedFace(slot, __LINE__));
    }
    // The builder reads edgeMap directly, so each edge index is tested before it starts.
    for (const auto* face : faces)
        for (const auto& link : face->edges) at(edgeMap, link.first, __LINE__);
    return CompositeFaceBuilder(faces, chain, edgeMap).build();
}

}  // namespace rm3dsubop

RenderingMesh3DEdg::RenderingMesh3DEdg(std::vector<vndatacarrier::Vertex3D>&& points) : points(std::move(points)) {}

void RenderingMesh3D::updateIgnoVtxCompEdg(const SubOpEntityMap& entityMap, const EntityChains& newEdges)
{
    // The new list is built from the old slots and swapped in when complete, so a failure leaves
    // the edges unchanged.
    auto newSlots = rm3dsubop::compositeEdgeSlots(edges, newEdges);
    edges.swap(newSlots);
    if (edgesOnly) return;
    if (faces.size() > entityMap[2].size()) rm3dsubop::assertionFailure(__LINE__);
    for (std::size_t f = 0; f < faces.size(); ++f) {
        std::shared_ptr<EmbeddedFaceRenderingMesh>& slot = faces[f];
        if (!slot) continue;
        const EmbeddedFaceRenderingMesh& face = rm3dsubop::checkedFace(slot, __LINE__);
        // Faces keep their numbers in this update. The reference face points into the slot, which
        // is safe to overwrite because the new embedding is finished before the assignment.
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
    // newFaces may be shorter than the new face count; slots beyond it, like those with an empty
    // chain, stay null.
    if (newFaces.size() > static_cast<std::size_t>(faceCount)) rm3dsubop::assertionFailure(__LINE__);
    std::vector<std::shared_ptr<EmbeddedFaceRenderingMesh>> newSlots(static_cast<std::size_t>(faceCount));
    for (std::size_t n = 0; n < newFaces.size(); ++n) {
        const rm3dsubop::Chain& chain = newFaces[n];
        if (chain.size() == 1) {
            if (chain[0].second != DirAlong) rm3dsubop::assertionFailure(__LINE__);
            // A single old face keeps its triangles and can't be turned over here, hence the
            // direction test above.
            newSlots[n] = rm3dsubop::keptFace(rm3dsubop::at(faces, chain[0].first, __LINE__), edgeMap);
        } else if (chain.size() > 1) {
            newSlots[n] = rm3dsubop::compositeFace(faces, chain, edgeMap);
        }
    }
    // Composite faces read the old slots throughout the loop, so the exchange has to wait until
    // the end.
    faces.swap(newSlots);
}

void RenderingMesh3D::updateIgnoFacCompDom(const std::vector<int>& newCounts, const std::vector<int>& faceMap)
{
    // The embeddings themselves are untouched: slots move to their new numbers, and faces with a
    // negative entry drop out.
    rm3dsubop::renumber(faces, faceMap, rm3dsubop::newCount(newCounts, 2, __LINE__), __LINE__);
}

void RenderingMesh3D::updateMergEdgCollFac(const std::vector<int>& newCounts, const EntityChains& mergedEdges,
                                           const std::vector<int>& faceMap)
{
    // A chain that is not exactly one edge is refused before any slot changes. After that just the
    // faces are renumbered, and the edge slots stay as they are.
    for (const auto& chain : mergedEdges)
        if (chain.size() != 1)
            throw vnbase::Exception(rm3dsubop::source, __LINE__, "Internal_geometry_error",
                                    "merging edges not implemented yet in incremental update of rendering mesh");
    updateIgnoFacCompDom(newCounts, faceMap);
}

}  // namespace vngeom
