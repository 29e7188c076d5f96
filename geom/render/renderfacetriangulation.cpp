#include "tqgeom/renderfaceupdate.h"

#include "renderupdatefailure.h"
#include "tqdatacarrier/renderdrawgeom3d.h"
#include "tqdatacarrier/sheet3d.h"
#include "tqgeom/virtualtopo.h"
#include "vnvec/tqboolvector.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace {

using FaceList = std::vector<std::pair<int, vngeom::Direction>>;
using FaceLocals = std::vector<std::vector<int>>;

template <typename T>
bool indexesInto(int i, const std::vector<T>& v)
{
    return i >= 0 && static_cast<std::size_t>(i) < v.size();
}

bool listsFace(const FaceList& faces, int f)
{
    return std::any_of(faces.begin(), faces.end(), [f](const auto& entry) { return entry.first == f; });
}

// Adds source vertex s as a local point unless it is one at the current level: its local index
// and whether it was added.
std::pair<int, bool> addLocalPoint(int s, const vnvec::DVec3& normal, const std::vector<vnvec::DVec3>& sourceVertices,
                                   RenderTriUpdate::Points& points, DirectLevelMap<int>& localOf,
                                   std::vector<int>& sourceOf)
{
    if (!indexesInto(s, sourceVertices) || static_cast<std::size_t>(s) >= localOf.size())
        renderUpdateAssertion(__LINE__);
    if (localOf.contains(s)) return {localOf.lookup(s), false};
    const int local = static_cast<int>(points.size());
    localOf.insert(s, local);
    sourceOf.push_back(s);
    points.emplace_back(sourceVertices[static_cast<std::size_t>(s)], normal);
    return {local, true};
}

// The local index of a curve point, which must be one of the face's.
int localCurvePoint(int s, const DirectLevelMap<int>& localOf)
{
    if (s < 0 || static_cast<std::size_t>(s) >= localOf.size() || !localOf.contains(s))
        renderUpdateFailure(__LINE__, "Internal_geometry_error");
    return localOf.lookup(s);
}

vnvec::DVec3 sheetNormalOf(const vndatacarrier::VertexN3D& v, vngeom::Direction d)
{
    const vnvec::DVec3 n(v.nx, v.ny, v.nz);
    return d == vngeom::DirAgainst ? -n : n;
}

// The number of (face, side) entries of the edge whose face belongs to the virtual face and is
// used.
std::ptrdiff_t usedSidesOf(const vnvec::SmallSet<std::pair<int, int>, 4>& edgeFaces, const FaceList& faces,
                           const vnvec::TqBoolVector& usedFaces)
{
    return std::count_if(edgeFaces.begin(), edgeFaces.end(), [&](const std::pair<int, int>& fs) {
        return listsFace(faces, fs.first) && fs.first < usedFaces.size() && usedFaces.test(fs.first);
    });
}

std::size_t segmentCount(const std::set<int>& faceEdges, const std::vector<std::vector<int>>& curveVertexIds)
{
    std::size_t n = 0;
    for (int e : faceEdges) {
        if (!indexesInto(e, curveVertexIds)) renderUpdateAssertion(__LINE__);
        const std::size_t points = curveVertexIds[static_cast<std::size_t>(e)].size();
        if (points > 0) n += points - 1;
    }
    return n;
}

void keepFlagged(std::vector<RenderTriUpdate>& tris, const vnvec::TqBoolVector& keep)
{
    std::size_t kept = 0;
    for (std::size_t t = 0; t < tris.size(); ++t)
        if (keep.test(static_cast<int>(t))) tris[kept++] = tris[t];
    tris.erase(tris.begin() + static_cast<std::ptrdiff_t>(kept), tris.end());
}

}  // namespace

void RenderFaceUpdate::updateTriangulation(const VnIntHashSet& keptVertices,
                                           const std::vector<vnvec::DVec3>& sourceVertices, Points& points,
                                           DirectLevelMap<int>& localOf, std::vector<int>& sourceOf, Tris& tris,
                                           std::vector<int>& triFace, const SegmentSplits& splits) const
{
    // Local points, the first normal met staying; a merge target joins with its source.
    FaceLocals faceLocals;
    faceLocals.reserve(faces.size());
    for (const auto& [f, d] : faces) {
        if (f < 0 || f >= src.getNumSheets() || !indexesInto(f, sheetVertexIds)) renderUpdateAssertion(__LINE__);
        const std::vector<vndatacarrier::VertexN3D>& vertices = src.sheet(f).getVertexArray();
        const std::vector<int>& ids = sheetVertexIds[static_cast<std::size_t>(f)];
        if (ids.size() != vertices.size()) renderUpdateAssertion(__LINE__);
        std::vector<int>& locals = faceLocals.emplace_back(vertices.size(), -1);
        for (std::size_t i = 0; i < vertices.size(); ++i) {
            const vnvec::DVec3 normal = sheetNormalOf(vertices[i], d);
            const auto [local, added] = addLocalPoint(ids[i], normal, sourceVertices, points, localOf, sourceOf);
            locals[i] = local;
            if (!added) continue;
            const auto merge = vertexMerge.find(ids[i]);
            if (merge != vertexMerge.end()) addLocalPoint(merge->second, normal, sourceVertices, points, localOf, sourceOf);
        }
    }

    // Collapsed and kept segments of the face's edges; segments of ignored edges inside the face
    // become interior. An ignored edge with the face on one side only, as where a collapse glued
    // it to another edge of the face, borders the joined sheets: its segments stay edges, kept
    // after the others, so that one repeating a kept segment is no failure.
    Constrained constrained(static_cast<unsigned>(segmentCount(faceEdges, curveVertexIds)), true);
    Collapsed collapsed(1, true);
    std::vector<std::pair<int, int>> borders;
    for (int e : faceEdges) {
        const std::vector<int>& ids = curveVertexIds[static_cast<std::size_t>(e)];
        if (!indexesInto(e, edgeFaces)) renderUpdateAssertion(__LINE__);
        const std::ptrdiff_t sides = usedSidesOf(edgeFaces[static_cast<std::size_t>(e)], faces, usedFaces);
        if (ids.empty() || sides == 0) continue;
        const bool collapsing = collapsedEdges.contains(e);
        const bool ignored = topo.isIgnored(1, e);
        for (std::size_t k = 0; k + 1 < ids.size(); ++k) {
            const int la = localCurvePoint(ids[k], localOf), lb = localCurvePoint(ids[k + 1], localOf);
            if (collapsing) collapsed.insert(la, lb);
            if (ignored && sides == 1)
                borders.emplace_back(la, lb);
            else if (!ignored && !constrained.insert(la, lb, true).second)
                renderUpdateAssertion(__LINE__);
        }
    }
    for (const auto& [a, b] : borders) *constrained.insert(a, b, true).first = true;

    // Triangles of the sheets, those with a repeated sheet corner dropped.
    std::size_t triangles = 0;
    for (const auto& entry : faces) triangles += static_cast<std::size_t>(src.sheet(entry.first).getNumTriangles());
    triFace.reserve(triangles);
    for (std::size_t j = 0; j < faces.size(); ++j) {
        const auto [f, d] = faces[j];
        const std::vector<int>& corners = src.sheet(f).getTriangleArray();
        const std::vector<int>& locals = faceLocals[j];
        for (std::size_t t = 0; t + 2 < corners.size(); t += 3) {
            const int c0 = corners[t], c1 = corners[t + 1], c2 = corners[t + 2];
            if (c0 == c1 || c1 == c2 || c2 == c0) continue;
            if (!indexesInto(c0, locals) || !indexesInto(c1, locals) || !indexesInto(c2, locals))
                renderUpdateAssertion(__LINE__);
            int l0 = locals[static_cast<std::size_t>(c0)], l1 = locals[static_cast<std::size_t>(c1)];
            const int l2 = locals[static_cast<std::size_t>(c2)];
            if (d == vngeom::DirAgainst) std::swap(l0, l1);
            tris.emplace_back(l0, l1, l2, points);
            triFace.push_back(f);
        }
    }

    bisectNonMfdTriEdg(collapsed, constrained, points, localOf, sourceOf, tris, triFace);
    triFace.clear();
    bisectSpanningTriEdg(collapsed, constrained, points, localOf, sourceOf, tris);
    partitionMergedTriEdg(splits, sourceVertices, points, localOf, sourceOf, tris, constrained);

    vnvec::TqBoolVector keep(static_cast<int>(tris.size()));
    keep.setAll();
    removedCollapsedComponents(keptVertices, collapsed, vertexMerge, constrained, points, localOf, sourceOf, tris,
                               keep);
    // Triangles split during the removal carry their own flags.
    if (static_cast<std::size_t>(keep.size()) != tris.size()) renderUpdateAssertion(__LINE__);
    keepFlagged(tris, keep);

    if (!vertexMerge.empty()) swapTriEdg(mergeVertices, constrained, points, sourceOf, tris);
}
