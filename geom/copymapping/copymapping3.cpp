/*
 * Gathers what a 3D copy mapping from a source to a destination geometry starts from: the
 * adjacency lists, the hints on matching edges, vertices and faces, and the boundary of the chosen
 * faces. setAdjacency fills the two caches that the edge, vertex and boundary methods read, so it
 * has to run before them. An edge hint becomes vertex pairs plus two midpoints, a vertex hint
 * becomes vertex pairs alone. Both write vertexPairs, so a later call replaces the pairs of an
 * earlier one.
 */
#include "tqgeom/copymapping3.h"

#include "copymapping3detail.h"
#include "copymappingdetail.h"
#include "tqgeom/geommesh.h"
#include "tqutil/prop.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace vngeom {

namespace {

void copymapping3RequireSpace3(int sdim)
{
    copymapping3_detail::require3(sdim == 3, __LINE__, "The 3D copy mapping needs a 3D geometry");
}

// Whether entity is the first member of a pair in the list of one of the entities (at e + off).
bool copymapping3OnEntities(const DomAdj::AdjLists& lists, const std::vector<int>& ents, int off, int entity)
{
    // Callers pass an off of 1 for domains and 0 for faces, so domain 2 is looked up in list 3 but
    // face 2 in list 2. An empty ents gives false, and an index past the lists throws from
    // listAt3.
    return std::any_of(ents.begin(), ents.end(), [&](int e) {
        const DomAdj::AdjList& list = copymapping3_detail::listAt3(lists, e + off);
        return std::any_of(list.begin(), list.end(), [entity](const auto& pair) { return pair.first == entity; });
    });
}

// The point at half the arc length of the edge's polygon; a polygon's failure propagates.
Array<double, 1> copymapping3Midpoint(const GeomMesh& g, int edge)
{
    const vnvec::DVec3 x = copymapping_detail::edgePoint(g, edge, copymapping_detail::arcLength(g, edge) / 2);
    Array<double, 1> out(3);
    for (int i = 0; i < 3; ++i)
        out[static_cast<std::size_t>(i)] = x[i];
    return out;
}

// The direction of each pair is dropped and repeats are kept, so an edge shared by two faces lands
// in out twice once both lists are appended.
void copymapping3AppendFirsts(const DomAdj::AdjList& list, std::vector<int>& out)
{
    for (const auto& [entity, direction] : list)
        out.push_back(entity);
}

}  // namespace

CopyMapping3::CopyMapping3(const GeomMesh& src, const GeomMesh& dst, bool sameGeomAllowed,
                           const std::vector<int>& srcEnts, const std::vector<int>& dstEnts,
                           const std::vector<std::vector<int>>& edgMap)
    : CopyMapping(src, dst, sameGeomAllowed, srcEnts, dstEnts, edgMap), srcFrameMat(3, 3), dstFrameMat(3, 3),
      frameAdjMat(3, 3), frameInvMat(3, 3), srcEdgeMidpoint(3), dstEdgeMidpoint(3)
{
    copymapping3RequireSpace3(sdim);
    // One slot per source face, with -1 as the starting value. The constructor for a single
    // geometry does not do this fill.
    facMap.assign(static_cast<std::size_t>(src.getNumEnt(2)), -1);
}

CopyMapping3::CopyMapping3(const GeomMesh& g)
    : CopyMapping(g), srcFrameMat(3, 3), dstFrameMat(3, 3), frameAdjMat(3, 3), frameInvMat(3, 3)
{
    copymapping3RequireSpace3(sdim);
}

CopyMapping3::~CopyMapping3() = default;

// Serves as a range check as much as a word lookup: it throws unless dim is 2 or 3 and the
// entities on both sides exist in their geometry. Callers run it before they turn those numbers
// into list indices.
const char* CopyMapping3::checkedEntityWord(int dim) const
{
    if (dim != 3 && dim != 2)
        throw vnbase::Exception(copymapping3_detail::SOURCE3, __LINE__, "Internal_error_accessing_mesh_fields");
    const auto inRange = [dim](const std::vector<int>& ents, const GeomMesh& g) {
        const int count = g.getNumEnt(dim);
        return std::all_of(ents.begin(), ents.end(), [count](int e) { return e >= 0 && e < count; });
    };
    if (!inRange(dstEnts, dstGeom) || !inRange(srcEnts, srcGeom))
        throw vnbase::Exception(copymapping3_detail::SOURCE3, __LINE__, "Internal_error_accessing_mesh_fields");
    return dim == 3 ? "domain" : "face";
}

void CopyMapping3::setEdgePair(int srcEdge, int dstEdge, const std::string& direction, int dim, bool skipChecks)
{
    // With skipChecks set, dim plays no part, and the two edges only need a list in the
    // edge-to-vertex caches.
    if (!skipChecks) {
        const std::string word = checkedEntityWord(dim);
        const int off = dim == sdim ? 1 : 0;
        if (!copymapping3OnEntities(cachedLists(dstAdj, dim, 1), dstEnts, off, dstEdge))
            copymapping3_detail::fail3(__LINE__, "Failed_to_copy_mesh",
                                       "Destination edge does not belong to destination " + word + " (edge map prop)");
        if (!copymapping3OnEntities(cachedLists(srcAdj, dim, 1), srcEnts, off, srcEdge))
            copymapping3_detail::fail3(__LINE__, "Failed_to_copy_mesh",
                                       "Source edge does not belong to source " + word + " (edg map prop)");
    }
    const auto [sStart, sEnd] = copymapping3_detail::edgeEnds(copymapping3_detail::listAt3(cachedLists(srcAdj, 1, 0), srcEdge));
    const auto [dStart, dEnd] = copymapping3_detail::edgeEnds(copymapping3_detail::listAt3(cachedLists(dstAdj, 1, 0), dstEdge));
    // Both midpoints before any field changes, so that a polygon's failure leaves the object as it was.
    Array<double, 1> srcMid = copymapping3Midpoint(srcGeom, srcEdge);
    Array<double, 1> dstMid = copymapping3Midpoint(dstGeom, dstEdge);

    // For a source edge from 5 to 7 and a destination edge from 2 to 4, "opposite" pairs 7 with 2
    // and 5 with 4. Any other string pairs 5 with 2 and 7 with 4, and "auto" then adds the two
    // opposite pairs so that both directions stay candidates.
    if (direction == "opposite") {
        oppositeDirection = true;
        vertexPairs = {{sEnd, dStart}, {sStart, dEnd}};
    } else {
        vertexPairs = {{sStart, dStart}, {sEnd, dEnd}};
        if (direction == "auto")
            vertexPairs.insert(vertexPairs.end(), {{sEnd, dStart}, {sStart, dEnd}});
    }
    srcEdgeMidpoint = std::move(srcMid);
    dstEdgeMidpoint = std::move(dstMid);
    vertexPairsSet = true;
    edgeMidpointsSet = true;
}

void CopyMapping3::setVertexPairs(const std::vector<int>& srcVtx, const std::vector<int>& dstVtx, int dim)
{
    const std::string word = checkedEntityWord(dim);
    const int off = dim == sdim ? 1 : 0;
    for (int v : dstVtx)
        if (!copymapping3OnEntities(cachedLists(dstAdj, dim, 0), dstEnts, off, v))
            copymapping3_detail::fail3(__LINE__, "Failed_to_copy_mesh",
                                       "Destination vertex does not belong to destination " + word +
                                           " (point map prop)");
    for (int v : srcVtx)
        if (!copymapping3OnEntities(cachedLists(srcAdj, dim, 0), srcEnts, off, v))
            copymapping3_detail::fail3(__LINE__, "Failed_to_copy_mesh",
                                       "Source vertex does not belong to source " + word + " (point map prop)");
    // Pairs are formed by position, so the lengths must agree. The checks all come before clear(),
    // so a refusal leaves the former pairs in place. Two empty lists pass and set the flag with no
    // pairs.
    if (srcVtx.size() != dstVtx.size())
        copymapping3_detail::fail3(__LINE__, "Failed_to_copy_mesh", "Source and destination vertex mapping failed.");

    vertexPairs.clear();
    for (std::size_t i = 0; i < srcVtx.size(); ++i)
        vertexPairs.emplace_back(srcVtx[i], dstVtx[i]);
    vertexPairsSet = true;
}

void CopyMapping3::setFaceInnerPoints(const std::vector<std::vector<double>>& points, const std::vector<int>& isSet)
{
    const auto faces = static_cast<std::size_t>(srcGeom.getNumEnt(2));
    copymapping3_detail::require3(points.size() >= faces && isSet.size() >= faces, __LINE__,
                                  "Face inner points need an entry per source face");
    copymapping3_detail::require3(
        std::all_of(points.begin(), points.begin() + static_cast<std::ptrdiff_t>(faces),
                    [](const std::vector<double>& p) { return p.size() >= 3; }),
        __LINE__, "A face inner point needs three coordinates");
    innerPointsSet = true;
    for (std::size_t i = 0; i < faces; ++i) {
        FaceInnerPoint record;
        // Only the value 1 marks a point as set. The coordinates are copied either way, so a
        // reader has to look at isSet first.
        record.isSet = isSet[i] == 1;
        record.point.resize(3);
        std::copy_n(points[i].begin(), 3, record.point.data());
        faceInnerPoints.push_back(std::move(record));
    }
}

void CopyMapping3::setAdjacency(const std::shared_ptr<Dom3Adj>& src, const std::shared_ptr<Dom3Adj>& dst)
{
    // The first successful call wins; later ones return at once and keep the adjacency already
    // held.
    if (adjSet)
        return;
    copymapping3_detail::require3(src != nullptr && dst != nullptr, __LINE__, "No adjacency");
    // Each geometry gets the 12 ordered pairs of different dimensions from 0 to 3, for example
    // [2][1] for the edges of a face. adjSet is raised only after both caches are full, so a throw
    // in between still lets a later call fill them.
    for (const auto& [cache, adj] : {std::pair(&srcAdj, src.get()), std::pair(&dstAdj, dst.get())})
        for (int d1 = 0; d1 <= sdim; ++d1)
            for (int d2 = 0; d2 <= sdim; ++d2)
                if (d1 != d2)
                    (*cache)[static_cast<std::size_t>(d1)][static_cast<std::size_t>(d2)] =
                        adj->getAdjForDimPair(d1, d2, MergeVoidRegions);
    srcDomAdj = src;
    dstDomAdj = dst;
    adjSet = true;
}

void CopyMapping3::collectBoundaryEntities()
{
    const DomAdj::AdjLists& srcFacEdg = cachedLists(srcAdj, 2, 1);
    const DomAdj::AdjLists& srcFacVtx = cachedLists(srcAdj, 2, 0);
    // Walking the face numbers instead of srcEnts gives ascending order and takes a face once even
    // if srcEnts names it twice.
    for (int f = 0; f < srcGeom.getNumEnt(2); ++f)
        if (std::find(srcEnts.begin(), srcEnts.end(), f) != srcEnts.end()) {
            copymapping3AppendFirsts(copymapping3_detail::listAt3(srcFacEdg, f), srcBndEdges);
            copymapping3AppendFirsts(copymapping3_detail::listAt3(srcFacVtx, f), srcBndVertices);
        }
    // Only the first destination entity contributes. An empty list or a number out of range leaves
    // the destination boundary lists as they are, with the source part already appended.
    if (dstEnts.empty() || dstEnts[0] < 0 || dstEnts[0] >= dstGeom.getNumEnt(2))
        return;
    copymapping3AppendFirsts(copymapping3_detail::listAt3(cachedLists(dstAdj, 2, 1), dstEnts[0]), dstBndEdges);
    copymapping3AppendFirsts(copymapping3_detail::listAt3(cachedLists(dstAdj, 2, 0), dstEnts[0]), dstBndVertices);
}

// Gives the three rows of three and the three shifts that readAffine3 accepts, so that x maps to
// itself.
void CopyMapping3::setIdentity()
{
    transfMatr.assign(3, std::vector<double>(3, 0.0));
    for (std::size_t i = 0; i < 3; ++i)
        transfMatr[i][i] = 1.0;
    translVect.assign(3, 0.0);
}

void CopyMapping3::getFacMap(vnbase::Prop& out)
{
    getMapping(out);
    out.setVectorInt("facmap", facMap);
}

}  // namespace vngeom
