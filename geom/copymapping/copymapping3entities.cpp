/*
 * Pairs several source entities with equally many destination entities under one common
 * transformation. mapEntities filters which source may go with which destination, and starts from
 * the destination with the fewest possible partners. Each such partner yields candidate
 * transformations, and a candidate is accepted when the remaining entities can be placed under it
 * too. If no single pair leads to a result, the candidates are computed once more from all
 * entities together. The pairing is left in tgtMapSrc, by positions in the entity lists and not by
 * entity numbers.
 */
#include "tqgeom/copymapping3.h"

#include "copymapping3detail.h"
#include "copymappingdetail.h"
#include "tqgeom/geommesh.h"
#include "tqutil/exception.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace vngeom {

namespace {

// Per listed entity how many distinct anchor vertices (first or second members of the pairs)
// lie on it; domain positions are shifted by one when shift is set.
std::vector<int> copymapping3AnchorCounts(const DomAdj::AdjLists& vtxEnt, const std::vector<int>& ents,
                                          const std::vector<int>& anchors, bool shift)
{
    std::vector<int> met;
    std::vector<int> onEntities;
    for (int v : anchors) {
        // A vertex named in several pairs is counted once. With anchors 3, 3, 5, vertex 3 on
        // entities 1 and 2 and vertex 5 on entity 2, onEntities becomes 1, 2, 2, and the listed
        // entities 1, 2, 7 get the counts 1, 2, 0.
        if (std::find(met.begin(), met.end(), v) != met.end())
            continue;
        met.push_back(v);
        for (const auto& [e, direction] : copymapping3_detail::listAt3(vtxEnt, v))
            if (const int entity = shift ? e - 1 : e; entity >= 0)
                onEntities.push_back(entity);
    }
    std::vector<int> out;
    out.reserve(ents.size());
    for (int e : ents)
        out.push_back(static_cast<int>(std::count(onEntities.begin(), onEntities.end(), e)));
    return out;
}

}  // namespace

void CopyMapping3::mapEntities(int copyDim, std::shared_ptr<vnutil::SimpleProgress>& progress)
{
    using copymapping3_detail::fail3;
    const double tol = 10 * absTol;
    if (srcEnts.size() != dstEnts.size())
        fail3(__LINE__, "Failed_to_copy_mesh",
              "Number of source entities does not match number of destination entities.");

    std::vector<int> allDstVertices;
    collectAdjacentEntities(dstAdj, dstEnts, copyDim, allDstVertices, 0);
    const bool collinear = verticesCollinear(tol, dstVtxCoord, allDstVertices);
    const std::vector<copymapping_detail::EntityRecord> src = copymapping_detail::entityRecords(
        *this, srcAdj, srcEnts, copyDim, srcGeom, srcVtxCoord, &maxSquaredDistance);
    const std::vector<copymapping_detail::EntityRecord> dst = copymapping_detail::entityRecords(
        *this, dstAdj, dstEnts, copyDim, dstGeom, dstVtxCoord, &maxSquaredDistance);

    // The counts stay zero when no vertex pairs are set, so that they compare equal and filter
    // nothing.
    std::vector<int> srcAnchorCount(src.size(), 0);
    std::vector<int> dstAnchorCount(dst.size(), 0);
    if (vertexPairsSet && copyDim >= 1 && copyDim <= sdim) {
        std::vector<int> srcAnchors;
        std::vector<int> dstAnchors;
        for (const auto& [s, d] : vertexPairs) {
            srcAnchors.push_back(s);
            dstAnchors.push_back(d);
        }
        // Entities of the top dimension are listed one higher than their number; entry 0 becomes
        // -1 and is dropped.
        const bool shift = copyDim == sdim;
        srcAnchorCount = copymapping3AnchorCounts(cachedLists(srcAdj, 0, copyDim), srcEnts, srcAnchors, shift);
        dstAnchorCount = copymapping3AnchorCounts(cachedLists(dstAdj, 0, copyDim), dstEnts, dstAnchors, shift);
    }

    // One destination without vertices turns off the size comparison for all, and both scale
    // bounds stay 0.
    const bool measured =
        std::none_of(dst.begin(), dst.end(), [](const auto& r) { return r.vertices.empty(); });
    double minScale2 = 0;
    double maxScale2 = 0;
    if (measured) {
        const auto range =
            copymapping_detail::recordScaleRange(src, dst, srcVtxCoord, dstVtxCoord, &maxSquaredDistance);
        if (!range)
            fail3(__LINE__, "Internal_mesh_error", "Scaling factor evaluation failed");
        std::tie(minScale2, maxScale2) = *range;
    }

    // Per destination position the source positions that may pair with it.
    std::vector<std::vector<std::size_t>> partners(dst.size());
    for (std::size_t j = 0; j < dst.size(); ++j)
        for (std::size_t i = 0; i < src.size(); ++i)
            if (srcAnchorCount[i] == dstAnchorCount[j] && src[i].vertices.size() >= dst[j].vertices.size() &&
                src[i].edges.size() >= dst[j].edges.size() &&
                (!measured || (dst[j].diameter2 / src[i].diameter2 <= maxScale2 + 0.01 &&
                               dst[j].length2 / src[i].length2 >= minScale2 - 0.01)))
                partners[j].push_back(i);
    // The shortest partner list means the fewest candidate searches. For list sizes 3, 1, 2 b
    // becomes 1; on a tie the earlier destination stays.
    std::size_t b = 0;
    for (std::size_t j = 1; j < partners.size(); ++j)
        if (partners[j].size() < partners[b].size())
            b = j;

    // Maps source position s onto destination position d under M; the maps are rebuilt.
    const auto mapPair = [&](const Array<double, 2>& M, std::size_t s, std::size_t d) {
        mapVertices(M, src[s].vertices, dst[d].vertices, tol);
        mapCachedEdges(src[s].edges, dst[d].edges, src[s].boundary);
        if (copyDim == sdim)
            mapFaces({src[s].entity}, {dst[d].entity});
    };
    // Places every free source position on the first free destination position that maps.
    const auto placeRest = [&](const Array<double, 2>& M, std::vector<char>& srcFree, std::vector<char>& dstFree) {
        for (std::size_t s = 0; s < src.size(); ++s) {
            if (!srcFree[s])
                continue;
            // The choice is greedy: once s is placed, its destination is not given up again for a
            // later source. Clearing srcFree[s] also ends this loop.
            for (std::size_t d = 0; d < dst.size() && srcFree[s]; ++d) {
                if (!dstFree[d])
                    continue;
                try {
                    mapPair(M, s, d);
                    srcFree[s] = dstFree[d] = 0;
                    tgtMapSrc[s] = static_cast<int>(d);
                } catch (const vnbase::Exception&) {
                    // This destination does not take s.
                }
            }
            if (srcFree[s])
                fail3(__LINE__, "Internal_mesh_error", "Transformation cannot be used for all given entities");
        }
    };
    const auto guidePoints = [&](const std::vector<int>& S, const std::vector<int>& D, const std::vector<int>& Es,
                                 const std::vector<int>& Ed, std::vector<vnvec::DVec3>& srcGuides,
                                 std::vector<vnvec::DVec3>& dstGuides) {
        // The test was made once on the vertices of all destinations, so it has the same outcome
        // for each attempt.
        if (!collinear)
            return;
        if (vertexPairsSet && vertexPairs.size() >= 2) {
            addAnchorLineGuidePoints(srcGeom, srcVtxCoord, srcAdj, S, Es, vertexPairs[0].first, vertexPairs[1].first,
                                     srcGuides);
            addAnchorLineGuidePoints(dstGeom, dstVtxCoord, dstAdj, D, Ed, vertexPairs[0].second,
                                     vertexPairs[1].second, dstGuides);
        } else {
            addCollinearGuidePoints(srcGeom, srcVtxCoord, srcAdj, S, Es, srcGuides);
            addCollinearGuidePoints(dstGeom, dstVtxCoord, dstAdj, D, Ed, dstGuides);
        }
    };

    // Three partners give four attempts: k = 0, 1, 2 use one pair each, and k = 3 uses all
    // entities together. The guard on dst keeps partners[b] from being read when partners is
    // empty.
    const std::size_t attempts = dst.empty() ? 1 : partners[b].size() + 1;
    Array<double, 2> M;
    for (std::size_t k = 0; k < attempts; ++k) {
        const bool pair = !dst.empty() && k < partners[b].size();
        const std::size_t i = pair ? partners[b][k] : 0;
        std::vector<int> S, D, Es, Ed;
        if (pair) {
            S = src[i].vertices;
            D = dst[b].vertices;
            Es = src[i].edges;
            Ed = dst[b].edges;
        } else {
            collectAdjacentEntities(srcAdj, srcEnts, copyDim, S, 0);
            D = allDstVertices;
            // At dimension 1 the entities are themselves the edges, so there is nothing to
            // collect.
            if (copyDim <= 1) {
                Es = srcEnts;
                Ed = dstEnts;
            } else {
                collectAdjacentEntities(srcAdj, srcEnts, copyDim, Es, 1);
                collectAdjacentEntities(dstAdj, dstEnts, copyDim, Ed, 1);
            }
        }
        std::vector<int> shared;
        if (sameGeom)
            commonVertices(S, D, shared);
        try {
            std::vector<vnvec::DVec3> srcGuides;
            std::vector<vnvec::DVec3> dstGuides;
            guidePoints(S, D, Es, Ed, srcGuides, dstGuides);
            findCandidateTransformations(S, D, !shared.empty(), shared, srcGuides, minScale2, maxScale2, tol,
                                         dstGuides, progress);
        } catch (const vnbase::Exception&) {
            // candMatrices is a member and may still hold results of an earlier attempt. Clearing
            // it makes a failed search count as one without candidates.
            candMatrices.clear();
        }
        if (candMatrices.empty() || src.empty() || dst.empty())
            continue;
        const std::size_t firstDst = pair ? b : 0;
        // This stands outside the try blocks: a failure while fetching polygons ends the method
        // instead of being taken for a candidate that does not fit.
        static_cast<void>(getEdgeTol(src[i].edges, dst[firstDst].edges));
        for (std::size_t c = 0; c < candMatrices.size(); ++c) {
            selectCandidate(c, M);
            // Each candidate starts with all positions free and a fresh tgtMapSrc, since the one
            // before may have failed after placing some entities.
            std::vector<char> srcFree(src.size(), 1);
            std::vector<char> dstFree(dst.size(), 1);
            try {
                tgtMapSrc.assign(src.size(), 0);
                // The pair that produced the candidate is mapped first and then fixed, so
                // placeRest deals with the others only. In the attempt with all entities nothing
                // is fixed beforehand.
                if (pair) {
                    mapPair(M, i, b);
                    tgtMapSrc[i] = static_cast<int>(b);
                    srcFree[i] = dstFree[b] = 0;
                }
                placeRest(M, srcFree, dstFree);
                // The object keeps the state of this candidate. mapPair rebuilds the maps for each
                // pair, so the full pairing is found in tgtMapSrc.
                return;
            } catch (const vnbase::Exception&) {
                // The next candidate is tried.
            }
        }
    }
    const char* word = copyDim == 3 ? "domains" : copyDim == 2 ? "faces" : "edges";
    fail3(__LINE__, "Failed_to_copy_mesh",
          std::string("Source and destination ") + word +
              " are not compatible. Split a single multiple copy operation into several operations.");
}

}  // namespace vngeom
