/*
 * Maps one or more source domains together onto a single destination domain. mapDomain first
 * discards incompatible shapes by cheap comparisons of loops, counts and scale, then has
 * findCandidateTransformations propose similarities and tries them in sorted order on the vertices
 * and edges. A candidate that fails is dropped through its exception, and the call fails if none
 * gets through. Without wantCopyData the first complete candidate ends the search; with it the
 * remaining ones are tried and collected too.
 */
#include "tqgeom/copymapping2.h"

#include "copymapping2detail.h"
#include "copymappingdetail.h"
#include "tqgeom/domadj.h"
#include "tqgeom/geommesh.h"
#include "tqmesh/TnVnCopyData.h"
#include "tqutil/exception.h"

#include <algorithm>
#include <cstddef>
#include <map>
#include <set>
#include <vector>

namespace vngeom {

namespace {

// The edges counted once whose edge-to-domain list has more than one entry.
std::vector<int> copymapping2DomainBoundary(const std::vector<int>& counts, const DomAdj::AdjLists& edgDom)
{
    // An edge that two of the chosen domains both count is interior to their union and drops out,
    // so several source domains compare with the destination by their common outline.
    std::vector<int> out;
    for (std::size_t e = 0; e < counts.size(); ++e)
        if (counts[e] == 1 && copymapping2_detail::listAt2(edgDom, static_cast<int>(e)).size() > 1)
            out.push_back(static_cast<int>(e));
    return out;
}

// Counts loops as connected components of the boundary edges. The component numbers themselves are
// not needed and are dropped.
int copymapping2DomainLoops(const GeomMesh& g, const std::vector<int>& boundary)
{
    std::map<int, int> components;
    return g.getDomAdj()->getAdjConComp(1, std::set<int>(boundary.begin(), boundary.end()), std::vector<int>{},
                                        components);
}

}  // namespace

// Returns the largest squared distance between two of the vertices, found by comparing all pairs.
// Points (0,0) and (3,4) give 25. An empty list or a single vertex gives 0.
double CopyMapping2::maxSquaredDistance(const Array<double, 2>& coords, const std::vector<int>& vertices)
{
    double best = 0;
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const double* p = copymapping2_detail::vertexXY(coords, vertices[i]);
        for (std::size_t j = i + 1; j < vertices.size(); ++j) {
            const double* q = copymapping2_detail::vertexXY(coords, vertices[j]);
            const double dx = q[0] - p[0];
            const double dy = q[1] - p[1];
            best = std::max(best, dx * dx + dy * dy);
        }
    }
    return best;
}

// On success the working maps describe the accepted candidate; on failure an exception tells
// whether the vertices or just the edges could not be matched.
void CopyMapping2::mapDomain(TnVnCopyData& copyData, bool wantCopyData)
{
    using copymapping2_detail::fail2;
    const char* incompatible = "Source and destination domains are not compatible.";
    if (dstEnts.size() != 1)
        fail2(__LINE__, "Failed_to_copy_mesh", "Only one destination edge can be specified.");
    if (srcEnts.empty())
        fail2(__LINE__, "Failed_to_copy_mesh", "A source edge must be specified.");

    const std::vector<int> srcEdgCount =
        copymapping_detail::entityCounts(cachedLists(srcAdj, 2, 1), srcEnts, 1, srcGeom.getNumEnt(1));
    const std::vector<int> dstEdgCount =
        copymapping_detail::entityCounts(cachedLists(dstAdj, 2, 1), dstEnts, 1, dstGeom.getNumEnt(1));
    const std::vector<int> srcEdges = copymapping_detail::countedEntities(srcEdgCount);
    const std::vector<int> dstEdges = copymapping_detail::countedEntities(dstEdgCount);
    const std::vector<int> srcBoundary = copymapping2DomainBoundary(srcEdgCount, cachedLists(srcAdj, 1, 2));
    const std::vector<int> dstBoundary = copymapping2DomainBoundary(dstEdgCount, cachedLists(dstAdj, 1, 2));
    // A ring has two boundary loops and a disc has one, and no similarity turns one into the
    // other, so this needs no search.
    if (copymapping2DomainLoops(dstGeom, dstBoundary) != copymapping2DomainLoops(srcGeom, srcBoundary))
        fail2(__LINE__, "Failed_to_copy_mesh",
              "Source and destination domains have different number of boundary loops.");

    const std::vector<int> srcVtxCount =
        copymapping_detail::entityCounts(cachedLists(srcAdj, 2, 0), srcEnts, 1, srcGeom.getNumEnt(0));
    const std::vector<int> dstVtxCount =
        copymapping_detail::entityCounts(cachedLists(dstAdj, 2, 0), dstEnts, 1, dstGeom.getNumEnt(0));
    const std::vector<int> srcVertices = copymapping_detail::countedEntities(srcVtxCount);
    const std::vector<int> dstVertices = copymapping_detail::countedEntities(dstVtxCount);
    std::vector<int> sharedEdges;
    std::vector<int> sharedVertices;
    // Entity numbers on the two sides name the same things only within one geometry, so shared
    // entities are looked up just in that case.
    if (sameGeom) {
        sharedEdges = copymapping_detail::sharedEntities(srcEdgCount, dstEdgCount);
        sharedVertices = copymapping_detail::sharedEntities(dstVtxCount, srcVtxCount);
        // The source may have more edges and vertices than the destination, for instance those
        // between joined source domains, but not fewer.
        if (srcEdges.size() < dstEdges.size() || srcVertices.size() < dstVertices.size())
            fail2(__LINE__, "Failed_to_copy_mesh", incompatible);
    }
    // A similarity needs two anchor points; below that the call goes on only if an edge pair has
    // supplied midpoints.
    if (dstVertices.size() < 2 && !edgeMidpointsSet)
        fail2(__LINE__, "Failed_to_copy_mesh",
              showMappingHint ? "You need to specify an edge mapping."
                              : "Not enough information available to compute an entity mapping.");
    const double tol = 10 * absTol;

    // A similarity of scale k multiplies both the squared spread and the squared shortest edge by k^2.
    const auto [diameterRatio, lengthRatio2] =
        squaredScaleRange(srcVertices, dstVertices, srcEdges, dstEdges, &maxSquaredDistance);
    // The two ratios serve as lower and upper bound of the squared scale. For a copy at twice the
    // size both are 4 and 4 > 4.01 is false; a spread ratio of 9 against a length ratio of 4
    // leaves no possible scale.
    if (diameterRatio > lengthRatio2 + 0.01)
        fail2(__LINE__, "Failed_to_copy_mesh", incompatible);

    // Results are added per candidate below, so entries from an earlier call must go first.
    if (wantCopyData) {
        copyData.transfMatrices.clear();
        copyData.translVectors.clear();
        copyData.vtxMaps.clear();
        copyData.edgMaps.clear();
    }
    // A shared edge turns on the extra check of mirrored candidates, which tests whether the
    // shared vertices map onto themselves.
    findCandidateTransformations(srcVertices, dstVertices, !sharedEdges.empty(), sharedVertices, diameterRatio,
                                 lengthRatio2, tol);
    if (candMatrices.empty())
        fail2(__LINE__, "Failed_to_copy_mesh", incompatible);
    // Fetches every polygon first, so that a stored polygon failure surfaces here.
    static_cast<void>(getEdgeTol(srcEdges, dstEdges));

    // Two flags keep the two failures apart: verticesMapped rises as soon as some candidate places
    // the vertices, completed only once the edges follow as well.
    bool verticesMapped = false;
    bool completed = false;
    Array<double, 2> M;
    for (std::size_t i = 0; i < candMatrices.size() && (wantCopyData || !completed); ++i) {
        selectCandidate(i, M);
        try {
            mapVertices(M, srcVertices, dstVertices, tol);
            // Set between the two calls, so an exception from the edge mapping does not hide that
            // the vertices did fit.
            verticesMapped = true;
            mapCachedEdges(srcEdges, dstEdges, srcBoundary);
            completed = true;
            if (wantCopyData) {
                appendWorkingCopy(copyData);
            }
        } catch (const vnbase::Exception&) {
            // Only this candidate is rejected.
        }
    }
    if (!verticesMapped)
        fail2(__LINE__, "Transformation_does_not_map_source_onto_destination", incompatible);
    if (!completed)
        fail2(__LINE__, "Failed_to_deduce_edge_mapping", incompatible);
    // With all candidates tried, the working maps come from the last attempt, which may have
    // failed, so the first stored result is taken back.
    if (wantCopyData) {
        takeFirstWorkingCopy(copyData);
    }
}

}  // namespace vngeom
