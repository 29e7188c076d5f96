/*
 * Builds the rendering meshes of a geometry composed of parts by taking over what the parts have
 * cached. appendPart creates a result mesh per used cache slot, then appendEdges fills in
 * polylines and appendFaces fills in face embeddings. Edges must come first, because
 * mapFaceNumbering accepts a face only if its target edges already have polylines in the same
 * slot. The sources lead from a target entity to a part's entity, the targets from a part's
 * numbering back to the target's. An entity that cannot be taken over stays null, whereas an
 * inconsistent index map goes to assertionFailure.
 */
#include "tqgeom/renderingmesh3d.h"

#include "renderingmesh3dsupport.h"
#include "tqgeom/domadj.h"
#include "tqgeom/geom3real.h"

#include <algorithm>
#include <cstddef>

namespace vngeom {

namespace {

using renderingmesh3d::assertionFailure;
using renderingmesh3d::decodedEntity;
using renderingmesh3d::inRange;
using renderingmesh3d::singleSource;

// One past the highest filled slot of a cache.
std::size_t filledSlotCount(const std::vector<std::shared_ptr<RenderingMesh3D>>& cache)
{
    // For a cache {A, null, B, null} the reverse search stops at B and the distance to rend is 3.
    // An empty or all-null cache gives 0.
    const auto last = std::find_if(cache.rbegin(), cache.rend(), [](const auto& mesh) { return mesh != nullptr; });
    return static_cast<std::size_t>(cache.rend() - last);
}

// The part's mesh of slot i, or null.
const RenderingMesh3D* cachedMeshOf(const Geom3Real& part, std::size_t i)
{
    // The slot count is the maximum over the parts, so a part's own cache may be shorter than i.
    return i < part.renderingMeshes.size() ? part.renderingMeshes[i].get() : nullptr;
}

// Clamped before the cast, since a negative count would turn into a huge size.
std::size_t entityCount(int n) { return static_cast<std::size_t>(std::max(n, 0)); }

// The part index of a pair, within the parts.
int partIndexOf(const std::pair<int, int>& source, std::size_t parts, int line)
{
    // The sign is tested first, because a negative index cast to size_t would no longer show as
    // negative.
    if (source.first < 0 || static_cast<std::size_t>(source.first) >= parts) assertionFailure(line);
    return source.first;
}

}  // namespace

// Returns an empty vector if no part has a mesh, or if a transform is requested but is absent or
// not conformal. A slot in the result is null where no part has a mesh.
std::vector<std::shared_ptr<RenderingMesh3D>> RenderingMesh3D::appendPart(
    const Geom3Real& target, const std::vector<std::shared_ptr<const Geom3Real>>& parts, const targetSources& sources,
    const partTargets& targets, bool transformed)
{
    std::size_t slots = 0;
    for (const auto& part : parts) {
        if (!part) assertionFailure(__LINE__);
        slots = std::max(slots, filledSlotCount(part->renderingMeshes));
    }
    if (slots == 0) return {};
    const Transform* transform = nullptr;
    if (transformed) {
        transform = target.transformFromParent.get();
        // Normals are later moved with transformVector, which keeps them perpendicular to the
        // surface only under a conformal map.
        if (!transform || !transform->isConformal()) return {};
    }
    MeshSlots result(slots);
    for (const auto& part : parts)
        for (std::size_t i = 0; i < slots; ++i)
            if (const RenderingMesh3D* mesh = cachedMeshOf(*part, i); mesh && !result[i]) {
                // The first part with a mesh in slot i decides edgesOnly; later parts only
                // contribute entities.
                result[i] = std::make_shared<RenderingMesh3D>(mesh->edgesOnly);
                result[i]->edges.resize(entityCount(target.getNumEdg()));
                result[i]->faces.resize(entityCount(target.getNumFac()));
            }
    appendEdges(target, parts, sources, transform, result);
    appendFaces(parts, sources, targets, transform, result);
    return result;
}

void RenderingMesh3D::appendEdges(const Geom3Real& target, const std::vector<std::shared_ptr<const Geom3Real>>& parts,
                                  const targetSources& sources, const Transform* transform, MeshSlots& result)
{
    const std::shared_ptr<DomAdj> adj = target.getDomAdj();
    const DomAdj::AdjLists& edgeFaces = adj->getAdjForDimPair(1, 2, MergeVoidRegions);
    // False for a face without an entry in the sources as well as for one merged from several.
    const auto singleFaceSource = [&sources](int face) {
        const auto found = sources[2].find(face);
        return found != sources[2].end() && found->second.size() == 1;
    };
    const std::size_t numEdg = entityCount(target.getNumEdg());
    for (const auto& [t, list] : sources[1]) {
        const std::pair<int, int>& source = singleSource(list, __LINE__);
        const int j = partIndexOf(source, parts.size(), __LINE__);
        // t indexes both the adjacency lists and the result's edges, which were sized by the same
        // edge count, so both bounds are checked.
        if (!inRange(t, edgeFaces) || static_cast<std::size_t>(t) >= numEdg) assertionFailure(__LINE__);
        const DomAdj::AdjList& faces = edgeFaces[t];
        // One adjacent face without a single source is enough to leave the edge null in every
        // slot. An edge without adjacent faces passes, since all_of is true for an empty list.
        if (!std::all_of(faces.begin(), faces.end(), [&](const auto& face) { return singleFaceSource(face.first); }))
            continue;
        const auto [e, reversed] = decodedEntity(source.second);
        for (std::size_t i = 0; i < result.size(); ++i) {
            const RenderingMesh3D* mesh = cachedMeshOf(*parts[j], i);
            // A mesh found here also guarantees that result[i] exists, because appendPart created
            // it for that reason.
            if (!mesh || !inRange(e, mesh->edges) || !mesh->edges[e]) continue;
            const std::shared_ptr<RenderingMesh3DEdg>& polyline = mesh->edges[e];
            // Without a reversal or transform the target shares the part's polyline object, so
            // changing its points in place would change both geometries.
            result[i]->edges[t] = reversed || transform
                                      ? std::make_shared<RenderingMesh3DEdg>(*polyline, transform, reversed)
                                      : polyline;
        }
    }
}

void RenderingMesh3D::appendFaces(const std::vector<std::shared_ptr<const Geom3Real>>& parts,
                                  const targetSources& sources, const partTargets& targets,
                                  const Transform* transform, MeshSlots& result)
{
    // Scratch buffers reused for all faces; mapFaceNumbering clears them on entry, so a failed
    // attempt leaves nothing behind for the next face.
    std::vector<int> vertices;
    EmbeddedFaceRenderingMesh::EdgeList edges;
    for (const auto& [t, list] : sources[2]) {
        const std::pair<int, int>& source = singleSource(list, __LINE__);
        const int j = partIndexOf(source, parts.size(), __LINE__);
        const auto [f, reversed] = decodedEntity(source.second);
        for (std::size_t i = 0; i < result.size(); ++i) {
            const RenderingMesh3D* mesh = cachedMeshOf(*parts[j], i);
            if (!mesh || !inRange(f, mesh->faces) || !mesh->faces[f]) continue;
            if (!inRange(t, result[i]->faces)) assertionFailure(__LINE__);
            // On false the face stays null in this slot, while other slots may still receive it.
            if (mapFaceNumbering(*mesh, targets, source, *result[i], vertices, edges))
                result[i]->faces[t] =
                    std::make_shared<EmbeddedFaceRenderingMesh>(*mesh->faces[f], transform, reversed, vertices, edges);
        }
    }
}

// Translates the vertex and edge numbers of the part's face into target numbers. When it returns
// false the output lists may be partly filled and must not be used.
bool RenderingMesh3D::mapFaceNumbering(const RenderingMesh3D& part, const partTargets& targets,
                                       const std::pair<int, int>& source, const RenderingMesh3D& target,
                                       std::vector<int>& vertices, EmbeddedFaceRenderingMesh::EdgeList& edges)
{
    vertices.clear();
    edges.clear();
    const int f = decodedEntity(source.second).first;
    if (!inRange(f, part.faces) || !part.faces[f]) assertionFailure(__LINE__);
    const EmbeddedFaceRenderingMesh& embedding = *part.faces[f];
    // The lists run in parallel: vertices[i] belongs to vertexAtVertex[i] and edges[j] to
    // edgePaths[j]. The loops below append in the same order to keep that pairing.
    if (!embedding.mesh || embedding.vertices.size() != embedding.mesh->vertexAtVertex.size() ||
        embedding.edges.size() != embedding.mesh->edgePaths.size())
        assertionFailure(__LINE__);
    const int j = source.first;
    if (!inRange(j, targets[0]) || !inRange(j, targets[1])) assertionFailure(__LINE__);
    const std::unordered_map<int, int>& vertexMap = targets[0][j];
    const std::unordered_map<int, int>& edgeMap = targets[1][j];
    for (int v : embedding.vertices) {
        const auto found = vertexMap.find(v);
        if (found == vertexMap.end()) return false;
        // A vertex has no orientation.
        vertices.push_back(decodedEntity(found->second).first);
    }
    for (const auto& [e, d] : embedding.edges) {
        const auto found = edgeMap.find(e);
        if (found == edgeMap.end()) return false;
        const auto [u, reversed] = decodedEntity(found->second);
        // A sheet takes the numbers of its boundary points from its curves, so a face is of no use
        // without the polylines of all its edges.
        if (!inRange(u, target.edges) || !target.edges[u]) return false;
        // If part edge 4 is target edge 7 reversed, the entry {4, d} becomes {7, -d}.
        edges.emplace_back(u, reversed ? static_cast<Direction>(-d) : d);
    }
    return true;
}

}  // namespace vngeom
