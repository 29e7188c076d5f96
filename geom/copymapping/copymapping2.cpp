/*
 * Takes in the guidance and adjacency for a 2D copy mapping and refuses what does not fit the
 * geometries. setAdjacency fills srcAdj and dstAdj, which the checks read through cachedLists, so
 * it comes first. An edge pair or a list of vertex pairs then ends up in vertexPairs, whose order
 * the candidate search relies on; an edge pair also leaves two midpoints that filter candidates.
 * checkSourceTopology serves the case where the entities are edges and admits a source that is one
 * connected, unbranched run.
 */
#include "tqgeom/copymapping2.h"

#include "copymapping2detail.h"
#include "tqgeom/geommesh.h"
#include "tqutil/vnvec.h"

#include <algorithm>
#include <cstddef>
#include <map>
#include <memory>
#include <set>
#include <utility>

namespace vngeom {

namespace {

// The domain's edge-to-domain membership: whether the edge is on the list of domain d.
bool copymapping2DomainHasEdge(const DomAdj::AdjLists& domEdg, int domain, int edge)
{
    // Domain lists are shifted by one: domain 0 is read from list 1. A number without a list
    // throws instead of giving false.
    const DomAdj::AdjList& edges = copymapping2_detail::listAt2(domEdg, domain + 1);
    return std::any_of(edges.begin(), edges.end(), [edge](const auto& entry) { return entry.first == edge; });
}

bool copymapping2Marked(const std::vector<char>& marks, int v)
{
    // Negative numbers and numbers past the end count as unmarked, so callers can pass unchecked
    // vertex numbers and report one error for both cases.
    return v >= 0 && static_cast<std::size_t>(v) < marks.size() && marks[static_cast<std::size_t>(v)];
}

// The point at half the arc length of the edge's polygon; a polygon's failure propagates.
Array<double, 1> copymapping2Midpoint(const GeomMesh& g, int edge)
{
    const vnvec::DVec2 x = copymapping2_detail::pointAtFraction(*copymapping2_detail::checkedPolygon(g, edge), 0.5);
    Array<double, 1> out(2);
    out[0] = x.x();
    out[1] = x.y();
    return out;
}

}  // namespace

// The midpoint arrays get their size here but mean nothing until setEdgePair fills them and raises
// edgeMidpointsSet.
CopyMapping2::CopyMapping2(const GeomMesh& src, const GeomMesh& dst, bool sameGeomAllowed,
                           const std::vector<int>& srcEnts, const std::vector<int>& dstEnts,
                           const std::vector<std::vector<int>>& edgMap)
    : CopyMapping(src, dst, sameGeomAllowed, srcEnts, dstEnts, edgMap),
      srcEdgeMidpoint(static_cast<std::size_t>(sdim)), dstEdgeMidpoint(static_cast<std::size_t>(sdim))
{
}

CopyMapping2::~CopyMapping2() = default;

// Checks the first destination entity and all source entities as zero-based domain numbers. An
// empty destination list throws, while an empty source list passes.
void CopyMapping2::checkDomainNumbers() const
{
    // With 4 domains, 0 to 3 are inside, and both -1 and 4 are outside.
    const auto outside = [](int d, int count) { return d < 0 || count <= d; };
    if (dstEnts.empty() || outside(dstEnts[0], dstGeom.getNumEnt(2)))
        throw vnbase::Exception(copymapping2_detail::SOURCE2, __LINE__, "Internal_geometry_error");
    for (int s : srcEnts)
        if (outside(s, srcGeom.getNumEnt(sdim)))
            throw vnbase::Exception(copymapping2_detail::SOURCE2, __LINE__, "Internal_geometry_error");
}

// Turns an edge pair into vertex pairs. The direction "opposite" swaps the destination ends,
// "auto" keeps both possibilities, and any other text means same direction.
void CopyMapping2::setEdgePair(int srcEdge, int dstEdge, std::string direction)
{
    checkDomainNumbers();
    const DomAdj::AdjLists& srcDomEdg = cachedLists(srcAdj, sdim, 1);
    if (!copymapping2DomainHasEdge(cachedLists(dstAdj, sdim, 1), dstEnts[0], dstEdge))
        copymapping2_detail::fail2(__LINE__, "Failed_to_copy_mesh",
                                   "Destination edge does not belong to destination domain (edge map prop)");
    // One source domain that owns the edge is enough, unlike the destination side, where the first
    // domain must own it.
    if (std::none_of(srcEnts.begin(), srcEnts.end(),
                     [&](int s) { return copymapping2DomainHasEdge(srcDomEdg, s, srcEdge); }))
        copymapping2_detail::fail2(__LINE__, "Failed_to_copy_mesh",
                                   "Source edge does not belong to source domain (edg map prop)");

    // edgeEnds sorts the list by direction, so start and end are comparable between the two edges
    // whatever order their lists have.
    const auto s = copymapping2_detail::edgeEnds(copymapping2_detail::listAt2(cachedLists(srcAdj, 1, 0), srcEdge));
    const auto d = copymapping2_detail::edgeEnds(copymapping2_detail::listAt2(cachedLists(dstAdj, 1, 0), dstEdge));
    // Both midpoints before any field changes, so that a polygon's failure leaves the object as it was.
    Array<double, 1> srcMid = copymapping2Midpoint(srcGeom, srcEdge);
    Array<double, 1> dstMid = copymapping2Midpoint(dstGeom, dstEdge);

    vertexPairs.clear();
    if (direction == "opposite") {
        // For a source edge from 3 to 5 and a destination edge from 7 to 9 this gives (3,9),
        // (5,7); the other branch gives (3,7), (5,9).
        vertexPairs = {{s.start, d.end}, {s.end, d.start}};
    } else {
        vertexPairs = {{s.start, d.start}, {s.end, d.end}};
        if (direction == "auto") {
            // The order matters: even positions all aim at the destination start and odd ones at
            // its end. In the example the list becomes (3,7), (5,9), (5,7), (3,9), and the search
            // tries sources 3 and 5 for vertex 7, and 5 and 3 for vertex 9.
            vertexPairs.insert(vertexPairs.end(), {{s.end, d.start}, {s.start, d.end}});
            edgePairs = {{srcEdge, dstEdge}};
            autoDirection = true;
        }
    }
    srcEdgeMidpoint = std::move(srcMid);
    dstEdgeMidpoint = std::move(dstMid);
    edgeMidpointsSet = true;
}

// Pairs the two lists by position. All checks throw before vertexPairs is cleared, so refused
// input keeps the earlier pairs; two empty lists simply remove them.
void CopyMapping2::setVertexPairs(const std::vector<int>& srcVtx, const std::vector<int>& dstVtx)
{
    checkDomainNumbers();
    // Vertices qualify by ending an edge of the domain, so a vertex that lies isolated inside it
    // is refused.
    const std::vector<char> dstMarks = copymapping2_detail::domainVertexMarks(
        cachedLists(dstAdj, sdim, 1), cachedLists(dstAdj, 1, 0), {dstEnts[0]}, dstVtxCoord.dim(1));
    for (int v : dstVtx)
        if (!copymapping2Marked(dstMarks, v))
            copymapping2_detail::fail2(__LINE__, "Failed_to_copy_mesh",
                                       "Destination vertex does not belong to destination domain (edg map prop)");
    const std::vector<char> srcMarks = copymapping2_detail::domainVertexMarks(
        cachedLists(srcAdj, sdim, 1), cachedLists(srcAdj, 1, 0), srcEnts, srcVtxCoord.dim(1));
    for (int v : srcVtx)
        if (!copymapping2Marked(srcMarks, v))
            copymapping2_detail::fail2(__LINE__, "Failed_to_copy_mesh",
                                       "Source vertex does not belong to source domain (edg map prop)");
    if (srcVtx.size() != dstVtx.size())
        copymapping2_detail::fail2(__LINE__, "Failed_to_copy_mesh", "Source and destination vertex mapping failed.");

    vertexPairs.clear();
    for (std::size_t i = 0; i < srcVtx.size(); ++i)
        vertexPairs.emplace_back(srcVtx[i], dstVtx[i]);
}

// Here srcEnts holds edge numbers, not domain numbers. The bound on edge ends and the connectivity
// test together leave a single open path or a single loop; mapEdgeChain refuses loops of several
// edges later.
void CopyMapping2::checkSourceTopology(const std::shared_ptr<Dom2Adj>& srcDomAdj)
{
    if (dstEnts.size() != 1)
        copymapping2_detail::fail2(__LINE__, "Failed_to_copy_mesh", "Only one destination edge can be specified ");
    if (srcEnts.empty())
        copymapping2_detail::fail2(__LINE__, "Failed_to_copy_mesh", "The source edge must be specified ");
    if (std::count_if(edgMap.begin(), edgMap.end(), [](const auto& entry) { return !entry.empty(); }) > 1)
        copymapping2_detail::fail2(__LINE__, "Failed_to_copy_mesh", "Several specified edge pairs is not supported");

    // No vertex ends more than two source edges; a closed edge ends twice at its vertex.
    const DomAdj::AdjLists& edgVtx = cachedLists(srcAdj, 1, 0);
    std::vector<int> ends(static_cast<std::size_t>(srcGeom.getNumEnt(0)), 0);
    const auto count = [&](int v) {
        copymapping2_detail::require2(v >= 0 && static_cast<std::size_t>(v) < ends.size(), __LINE__,
                                      "Vertex outside the geometry");
        int& n = ends[static_cast<std::size_t>(v)];
        // The third end at a vertex fails. A closed edge at vertex 4 already brings its count to
        // 2, so another source edge touching vertex 4 is refused. An edge listed twice also counts
        // twice.
        if (n == 2)
            copymapping2_detail::fail2(__LINE__, "Failed_to_copy_mesh", "Incorrect topology of source domain");
        ++n;
    };
    for (int e : srcEnts) {
        const DomAdj::AdjList& list = copymapping2_detail::listAt2(edgVtx, e);
        for (const auto& [v, direction] : list)
            count(v);
        if (list.size() == 1)
            count(list[0].first);
    }

    copymapping2_detail::require2(srcDomAdj != nullptr, __LINE__, "No source adjacency");
    const std::set<int> edges(srcEnts.begin(), srcEnts.end());
    // The lower bound of 1 on the size keeps flags[0] valid even for small sdim; for sdim 2 the
    // vector has exactly one entry.
    std::vector<int> flags(static_cast<std::size_t>(std::max(sdim - 1, 1)), 0);
    flags[0] = 1;
    std::map<int, int> components;
    if (srcDomAdj->getAdjConComp(1, edges, flags, components) > 1)
        copymapping2_detail::fail2(__LINE__, "Failed_to_copy_mesh", "The source domains must be connected.");
}

void CopyMapping2::setAdjacency(const std::shared_ptr<Dom2Adj>& srcDomAdj, const std::shared_ptr<Dom2Adj>& dstDomAdj)
{
    // The first successful call wins; later calls return without looking at their arguments.
    if (adjSet)
        return;
    copymapping2_detail::require2(srcDomAdj != nullptr && dstDomAdj != nullptr, __LINE__, "No adjacency");
    // For sdim 2 this fills the six ordered pairs of different dimensions in both caches; the
    // diagonal entries stay untouched.
    for (const auto& [cache, adj] : {std::pair(&srcAdj, srcDomAdj.get()), std::pair(&dstAdj, dstDomAdj.get())})
        for (int d1 = 0; d1 <= sdim; ++d1)
            for (int d2 = 0; d2 <= sdim; ++d2)
                if (d1 != d2)
                    (*cache)[static_cast<std::size_t>(d1)][static_cast<std::size_t>(d2)] =
                        adj->getAdjForDimPair(d1, d2, MergeVoidRegions);
    // Set last, so that a lookup that throws leaves the flag down and a later call fills the
    // caches again.
    adjSet = true;
}

}  // namespace vngeom
