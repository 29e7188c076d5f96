/*
 * Searches for a transformation that carries the source faces or domains onto a single destination
 * entity. mapDomain first compares counts and squared scales of both sides, then has
 * findCandidateTransformations fill candMatrices, and at last tries the candidates one by one. For
 * each it maps vertices, then edges, then, for domains, faces; the order matters because the face
 * step reads vtxMap and edgMap. An exception in one of these steps rejects just the candidate at
 * hand.
 */
#include "tqgeom/copymapping3.h"

#include "copymapping3detail.h"
#include "copymappingdetail.h"
#include "tqgeom/geommesh.h"
#include "tqmesh/TnVnCopyData.h"
#include "tqutil/exception.h"
#include "tqutil/simpleprogress.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace vngeom {

namespace {

// The edges that bound exactly one of the faces, ascending.
std::vector<int> copymapping3OuterEdges(const DomAdj::AdjLists& facEdg, const std::vector<int>& faces)
{
    std::vector<int> met;
    std::vector<int> inner;
    for (int f : faces)
        for (const auto& [e, direction] : copymapping3_detail::listAt3(facEdg, f)) {
            // An edge listed with direction 2 counts as inner at its first meeting, any other edge
            // at its second. Faces with edges {1, 4} and {4, 6} give met 1, 4, 4, 6 and inner 4,
            // so 1 and 6 come out.
            if (direction == 2 || std::find(met.begin(), met.end(), e) != met.end())
                inner.push_back(e);
            met.push_back(e);
        }
    std::sort(met.begin(), met.end());
    met.erase(std::unique(met.begin(), met.end()), met.end());
    std::vector<int> out;
    for (int e : met)
        if (std::find(inner.begin(), inner.end(), e) == inner.end())
            out.push_back(e);
    return out;
}

}  // namespace

void CopyMapping3::mapDomain(TnVnCopyData& copyData, bool wantCopyData, int copyDim,
                             std::shared_ptr<vnutil::SimpleProgress>& progress)
{
    using copymapping3_detail::fail3;
    const char* incompatible = "Source and destination are not compatible.";
    if (dstEnts.size() != 1)
        fail3(__LINE__, "Failed_to_copy_mesh", "Only one destination edge can be specified.");
    if (srcEnts.empty())
        fail3(__LINE__, "Failed_to_copy_mesh", "A source edge must be specified.");
    copymapping3_detail::require3(copyDim == 2 || copyDim == 3, __LINE__, "Copy dimension neither 2 nor 3");

    // Lists by domain hold domain d at index d + 1, while lists by face are not shifted.
    const int off = copyDim == 3 ? 1 : 0;
    const auto counts = [&](const AdjCache& adj, const std::vector<int>& ents, int toDim, const GeomMesh& g) {
        return copymapping_detail::entityCounts(cachedLists(adj, copyDim, toDim), ents, off, g.getNumEnt(toDim));
    };
    std::vector<int> sharedFaces;
    if (copyDim == 3 && sameGeom)
        sharedFaces = copymapping_detail::sharedEntities(counts(srcAdj, srcEnts, 2, srcGeom),
                                                         counts(dstAdj, dstEnts, 2, dstGeom));
    const std::vector<int> srcEdges = copymapping_detail::countedEntities(counts(srcAdj, srcEnts, 1, srcGeom));
    const std::vector<int> dstEdges = copymapping_detail::countedEntities(counts(dstAdj, dstEnts, 1, dstGeom));
    const std::vector<int> srcVtxCount = counts(srcAdj, srcEnts, 0, srcGeom);
    const std::vector<int> dstVtxCount = counts(dstAdj, dstEnts, 0, dstGeom);
    const std::vector<int> srcVertices = copymapping_detail::countedEntities(srcVtxCount);
    const std::vector<int> dstVertices = copymapping_detail::countedEntities(dstVtxCount);
    const std::vector<int> sharedVertices =
        sameGeom ? copymapping_detail::sharedEntities(srcVtxCount, dstVtxCount) : std::vector<int>{};
    // The source may have more edges and vertices than the destination but not fewer: 5 against 4
    // goes on, 3 against 4 could not cover the destination.
    if (srcEdges.size() < dstEdges.size() || srcVertices.size() < dstVertices.size())
        fail3(__LINE__, "Failed_to_copy_mesh", incompatible);

    const double tol = 10 * absTol;
    const auto [minScale2, maxScale2] =
        squaredScaleRange(srcVertices, dstVertices, srcEdges, dstEdges, &maxSquaredDistance);
    // Both bounds are squared scales. A maximum slightly below the minimum is tolerated: 0.96 /
    // 1.0 goes on, 0.90 / 1.0 ends here.
    if (maxScale2 / minScale2 < 0.95)
        fail3(__LINE__, "Failed_to_copy_mesh", incompatible);

    std::vector<vnvec::DVec3> srcGuides;
    std::vector<vnvec::DVec3> dstGuides;
    // Vertices on one line leave the rotation about that line open, so guide points are added on
    // both sides, by the same rule for each. With two or more vertex pairs, the first two pairs
    // give the line.
    if (verticesCollinear(absTol, dstVtxCoord, dstVertices)) {
        if (vertexPairsSet && vertexPairs.size() >= 2) {
            addAnchorLineGuidePoints(srcGeom, srcVtxCoord, srcAdj, srcVertices, srcEdges, vertexPairs[0].first,
                                     vertexPairs[1].first, srcGuides);
            addAnchorLineGuidePoints(dstGeom, dstVtxCoord, dstAdj, dstVertices, dstEdges, vertexPairs[0].second,
                                     vertexPairs[1].second, dstGuides);
        } else {
            addCollinearGuidePoints(srcGeom, srcVtxCoord, srcAdj, srcVertices, srcEdges, srcGuides);
            addCollinearGuidePoints(dstGeom, dstVtxCoord, dstAdj, dstVertices, dstEdges, dstGuides);
        }
    }
    findCandidateTransformations(srcVertices, dstVertices, !sharedFaces.empty(), sharedVertices, srcGuides,
                                 minScale2, maxScale2, tol, dstGuides, progress);
    if (candMatrices.empty())
        fail3(__LINE__, "Failed_to_copy_mesh", incompatible);
    // Fetches every polygon first, so that a stored polygon failure surfaces here.
    static_cast<void>(getEdgeTol(srcEdges, dstEdges));
    const std::vector<int> required =
        copyDim == 2 ? copymapping3OuterEdges(cachedLists(srcAdj, 2, 1), srcEnts) : std::vector<int>{};

    // The flags are not reset between candidates, so after the loop they tell how far the best one
    // got, and this selects the error that is raised.
    bool verticesMapped = false;
    bool edgesMapped = false;
    bool facesMapped = false;
    Array<double, 2> M;
    const std::size_t n = candMatrices.size();
    // Without wantCopyData the first complete candidate ends the loop; with it, all candidates are
    // tried and each complete one is stored.
    for (std::size_t i = 0; i < n && (wantCopyData || !facesMapped); ++i) {
        // This phase covers 0.5 to 0.75 of the task: candidate 10000 of 20000 reports 0.625.
        if (progress && i % 10000 == 0)
            progress->setTaskProgress(0.5 + 0.25 * static_cast<double>(i) / static_cast<double>(n));
        selectCandidate(i, M);
        try {
            mapVertices(M, srcVertices, dstVertices, tol);
            verticesMapped = true;
            mapCachedEdges(srcEdges, dstEdges, required);
            edgesMapped = true;
            if (copyDim == 3)
                mapFaces(srcEnts, dstEnts);
            facesMapped = true;
            if (wantCopyData) {
                appendWorkingCopy(copyData);
                copyData.facMaps.push_back(facMap);
            }
        } catch (const vnbase::Exception&) {
            // Only this candidate is rejected.
        }
    }
    if (!verticesMapped)
        fail3(__LINE__, "Failed_to_copy_mesh", incompatible);
    if (!edgesMapped || !facesMapped)
        fail3(__LINE__, "Transformation_does_not_map_source_onto_destination", incompatible);
    if (wantCopyData) {
        takeFirstWorkingCopy(copyData);
        // Later candidates of a domain copy overwrite facMap, so it is set back to the first
        // stored entry.
        facMap = copyData.facMaps[0];
    }
}

}  // namespace vngeom
