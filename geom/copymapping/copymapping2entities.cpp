/*
 * Matches several source domains or edges with distinct destination entities under one common
 * transformation. Each side is reduced to records of vertices, edges and sizes, and sizes alone
 * rule out many pairs. The destination record with the fewest possible partners then serves as
 * anchor: candidates are derived from it and one partner, and a candidate counts if it also
 * carries the other source records onto free destinations. If no anchor pair succeeds, one last
 * search uses the vertices of all entities together.
 */
#include "tqgeom/copymapping2.h"

#include "copymapping2detail.h"
#include "copymappingdetail.h"
#include "tqgeom/geommesh.h"
#include "tqutil/exception.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

namespace vngeom {

// On success tgtMapSrc holds, for source record s, the index of its destination record, and the
// function returns from inside the search. Reaching the end means failure.
void CopyMapping2::mapEntities(int dim)
{
    using copymapping2_detail::fail2;
    const double tol = 10 * absTol;
    // Equal counts are demanded only within one geometry. Otherwise surplus destination records
    // may stay unmatched, while surplus source records fail in matchesAll.
    if (sameGeom && srcEnts.size() != dstEnts.size())
        fail2(__LINE__, "Failed_to_copy_mesh",
              "Number of source entities does not match number of destination entities.");

    const std::vector<copymapping_detail::EntityRecord> src =
        copymapping_detail::entityRecords(*this, srcAdj, srcEnts, dim, srcGeom, srcVtxCoord, &maxSquaredDistance);
    const std::vector<copymapping_detail::EntityRecord> dst =
        copymapping_detail::entityRecords(*this, dstAdj, dstEnts, dim, dstGeom, dstVtxCoord, &maxSquaredDistance);
    const auto range =
        copymapping_detail::recordScaleRange(src, dst, srcVtxCoord, dstVtxCoord, &maxSquaredDistance);
    if (!range)
        fail2(__LINE__, "Internal_mesh_error", "Scaling factor evaluation failed");
    const auto [diameterRatio, lengthRatio2] = *range;

    // Per destination record the source records that may be copied onto it.
    std::vector<std::vector<std::size_t>> partners(dst.size());
    // The common scale range decides who may pair. With both bounds at 4, a squared diameter of 9
    // can go onto 36, since 4 <= 4.01, but not onto 81, whose ratio is 9.
    for (std::size_t d = 0; d < dst.size(); ++d)
        for (std::size_t s = 0; s < src.size(); ++s)
            if (src[s].vertices.size() >= dst[d].vertices.size() && src[s].edges.size() >= dst[d].edges.size() &&
                dst[d].diameter2 / src[s].diameter2 <= lengthRatio2 + 0.01 &&
                dst[d].length2 / src[s].length2 >= diameterRatio - 0.01)
                partners[d].push_back(s);

    // Whether source record s maps onto destination record d under M; the maps are rebuilt.
    const auto maps = [&](const Array<double, 2>& M, std::size_t s, std::size_t d) {
        // A mismatch is reported by exception, and here it is an ordinary answer, so it becomes
        // false and the next pair is tried.
        try {
            mapVertices(M, src[s].vertices, dst[d].vertices, tol);
            mapCachedEdges(src[s].edges, dst[d].edges, src[s].boundary);
            return true;
        } catch (const vnbase::Exception&) {
            return false;
        }
    };
    // Whether the current transformation matches every source record with a distinct
    // destination record, the anchor pair (when given) first.
    const auto matchesAll = [&](const Array<double, 2>& M, bool anchored, std::size_t i, std::size_t b) {
        // The two free lists keep the matching one to one.
        std::vector<char> srcFree(src.size(), 1);
        std::vector<char> dstFree(dst.size(), 1);
        if (anchored) {
            // Testing the anchor pair first discards a wrong transformation before the other
            // records are tried.
            if (!maps(M, i, b))
                return false;
            tgtMapSrc.assign(src.size(), 0);
            tgtMapSrc[i] = static_cast<int>(b);
            srcFree[i] = dstFree[b] = 0;
        } else {
            tgtMapSrc.assign(src.size(), 0);
        }
        for (std::size_t s = 0; s < src.size(); ++s) {
            if (!srcFree[s])
                continue;
            // Takes the first free destination that fits and does not revisit that choice. dstFree
            // is tested first, which spares the costly mapping for destinations already taken.
            std::size_t d = 0;
            while (d < dst.size() && !(dstFree[d] && maps(M, s, d)))
                ++d;
            if (d == dst.size())
                return false;
            tgtMapSrc[s] = static_cast<int>(d);
            srcFree[s] = dstFree[d] = 0;
        }
        return true;
    };

    if (!dst.empty()) {
        // Fewest partners means fewest searches below; on a tie the first such record is used.
        const auto shortest = std::min_element(partners.begin(), partners.end(),
                                               [](const auto& a, const auto& b) { return a.size() < b.size(); });
        const std::size_t b = static_cast<std::size_t>(shortest - partners.begin());
        std::vector<int> allSrcVertices;
        std::vector<int> allDstVertices;
        Array<double, 2> M;
        // Runs one round past the partner list. With two partners, k = 0 and 1 are anchored and k
        // = 2 is the search over all vertices; with none, that search is the only round.
        for (std::size_t k = 0; k <= partners[b].size(); ++k) {
            const bool anchored = k < partners[b].size();
            const std::size_t i = anchored ? partners[b][k] : 0;
            if (!anchored) {
                collectAdjacentEntities(srcAdj, srcEnts, dim, allSrcVertices, 0);
                collectAdjacentEntities(dstAdj, dstEnts, dim, allDstVertices, 0);
            }
            try {
                findCandidateTransformations(anchored ? src[i].vertices : allSrcVertices,
                                             anchored ? dst[b].vertices : allDstVertices, false, {}, diameterRatio,
                                             lengthRatio2, tol);
            } catch (const vnbase::Exception&) {
                // The search can throw after it has already stored candidates, so they are cleared
                // to make this round count as empty.
                candMatrices.clear();
            }
            if (candMatrices.empty())
                continue;
            const std::size_t first = anchored ? b : 0;
            // Stands outside a try block on purpose of order: a polygon failure reaches the caller
            // here, whereas inside maps it would pass for a mismatch.
            static_cast<void>(getEdgeTol(src[i].edges, dst[first].edges));
            for (std::size_t c = 0; c < candMatrices.size(); ++c) {
                selectCandidate(c, M);
                if (matchesAll(M, anchored, i, b))
                    return;
            }
        }
    }
    // An empty destination list also ends here, since the whole search is skipped for it.
    fail2(__LINE__, "Failed_to_copy_mesh",
          (std::string("Source and destination ") + (dim == 2 ? "domains" : "edges") +
           " are not compatible. Split a single multiple copy operation into several operations.")
              .c_str());
}

}  // namespace vngeom
