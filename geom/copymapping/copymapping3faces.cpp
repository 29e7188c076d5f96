/*
 * Fills facMap, which gives for each source face its destination face or -1, for the
 * transformation now selected. A destination domain without vertices is handled by projecting
 * inner points of the source faces. Otherwise matchFacesByEdges deduces the faces from the edge
 * map, and if that does not settle everything, mapFaces uses closestFace to choose among the
 * candidates by distance. The edge map, the vertex map and the transformation are read from the
 * object, so they must be set before mapFaces is called. A failure is an exception, which the
 * candidate loops of the callers take as a rejection.
 */
#include "tqgeom/copymapping3.h"

#include "copymapping3detail.h"
#include "tqgeom/geom3.h"
#include "tqgeom/geommesh.h"
#include "tqgeom/param2d.h"
#include "tqutil/concomp.h"
#include "tqutil/nanutil.h"

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace vngeom {

namespace {

using vnvec::DVec3;

// One entry per distinct face, sorted by face number, with its done flag.
struct Copymapping3FaceList {
    // Faces are appended freely at first. reduce must run before position, which needs ascending
    // order, and before done is used, which has one flag per position and not per face number.
    std::vector<int> faces;
    std::vector<char> done;

    void reduce()
    {
        std::sort(faces.begin(), faces.end());
        faces.erase(std::unique(faces.begin(), faces.end()), faces.end());
        done.assign(faces.size(), 0);
    }
    // The position of the face, -1 when it has no entry.
    int position(int face) const
    {
        const auto it = std::lower_bound(faces.begin(), faces.end(), face);
        return it != faces.end() && *it == face ? static_cast<int>(it - faces.begin()) : -1;
    }
};

// The readings of one topological pass.
struct Copymapping3FacePass {
    // The lists are held by reference and must stay alive as long as the pass.
    const DomAdj::AdjLists& srcFacEdg;
    const DomAdj::AdjLists& srcEdgFac;
    const DomAdj::AdjLists& dstEdgFac;
    // Per source edge the first destination edge whose chain names it, else -1.
    std::vector<int> dstEdgeOf;
};

// Inverts the edge map, whose chains hold a source edge at each even place. With edgMap[0] = {3,
// 1, 5, 1} and edgMap[1] = {5, 1}, source edges 3 and 5 both get 0, because the first destination
// edge wins. Numbers outside the range are skipped.
std::vector<int> copymapping3FirstDestinationEdges(const std::vector<std::vector<int>>& edgMap, int numSrcEdges)
{
    std::vector<int> out(static_cast<std::size_t>(std::max(numSrcEdges, 0)), -1);
    for (std::size_t t = 0; t < edgMap.size(); ++t)
        for (std::size_t i = 0; i < edgMap[t].size(); i += 2) {
            const int e = edgMap[t][i];
            if (e >= 0 && static_cast<std::size_t>(e) < out.size() && out[static_cast<std::size_t>(e)] < 0)
                out[static_cast<std::size_t>(e)] = static_cast<int>(t);
        }
    return out;
}

// Patches of the listed source faces: faces joined through edges the edge map does not name;
// a repeated face stands alone.
void copymapping3GroupSourceFaces(const Copymapping3FacePass& pass, const Copymapping3FaceList& srcFaces,
                                  const std::vector<char>& repeated, std::vector<int>& groupOf,
                                  std::vector<std::vector<int>>& groups)
{
    const auto isRepeated = [&](int f) { return repeated[static_cast<std::size_t>(f)] != 0; };
    const auto isMapped = [&](int e) {
        return e >= 0 && static_cast<std::size_t>(e) < pass.dstEdgeOf.size() &&
               pass.dstEdgeOf[static_cast<std::size_t>(e)] >= 0;
    };
    std::vector<std::pair<int, int>> links;
    for (std::size_t k = 0; k < srcFaces.faces.size(); ++k) {
        const int e = srcFaces.faces[k];
        if (isRepeated(e))
            continue;
        for (const auto& [edge, direction] : copymapping3_detail::listAt3(pass.srcFacEdg, e)) {
            // An edge with an image separates patches. An edge without one has no counterpart on
            // the destination, so the faces on its two sides have to go to the same destination
            // face.
            if (isMapped(edge))
                continue;
            for (const auto& [f2, side] : copymapping3_detail::listAt3(pass.srcEdgFac, edge))
                if (f2 < e && !isRepeated(f2))
                    if (const int pos = srcFaces.position(f2); pos >= 0)
                        links.emplace_back(static_cast<int>(k), pos);
        }
    }
    const int count = conComp(groupOf, static_cast<int>(srcFaces.faces.size()), links, true);
    // groupOf is indexed by position in srcFaces, whereas groups holds face numbers.
    groups.assign(static_cast<std::size_t>(count), {});
    for (std::size_t k = 0; k < srcFaces.faces.size(); ++k)
        groups[static_cast<std::size_t>(groupOf[k])].push_back(srcFaces.faces[k]);
}

// The destination face that touches the images of every mapped edge of the patch (returned,
// out gets it), -1 with out the several candidates, -2 (out untouched) for none.
int copymapping3FindFaceCandidates(const Copymapping3FacePass& pass, const Copymapping3FaceList& dstFaces,
                                   const std::vector<int>& patch, std::vector<int>& out)
{
    // Each mapped edge of the patch adds one to lists and one to each free destination face at its
    // image. If the images are edges 1, 2 and 3, a face touching all three reaches 3 and is kept,
    // while a face touching 1 and 2 stops at 2. Faces already done are not counted, so the result
    // can narrow from call to call.
    std::vector<int> counts(dstFaces.faces.size(), 0);
    int lists = 0;
    for (int s : patch)
        for (const auto& [e, direction] : copymapping3_detail::listAt3(pass.srcFacEdg, s)) {
            if (e < 0 || static_cast<std::size_t>(e) >= pass.dstEdgeOf.size())
                continue;
            const int t = pass.dstEdgeOf[static_cast<std::size_t>(e)];
            if (t < 0)
                continue;
            ++lists;
            for (const auto& [f, side] : copymapping3_detail::listAt3(pass.dstEdgFac, t))
                if (const int pos = dstFaces.position(f); pos >= 0 && !dstFaces.done[static_cast<std::size_t>(pos)])
                    ++counts[static_cast<std::size_t>(pos)];
        }
    std::vector<int> common;
    // Without the test on lists, a patch with no mapped edge would match all faces, since their
    // counts are 0 as well.
    for (std::size_t pos = 0; lists > 0 && pos < counts.size(); ++pos)
        if (counts[pos] == lists)
            common.push_back(dstFaces.faces[pos]);
    if (common.empty())
        return -2;
    out = common;
    return common.size() == 1 ? common[0] : -1;
}

}  // namespace

void CopyMapping3::mapFaces(const std::vector<int>& srcDoms, const std::vector<int>& dstDoms)
{
    if (!adjSet)
        copymapping3_detail::fail3(__LINE__, "Internal_mesh_error", "Adjacency matrix was not found.");
    copymapping3_detail::require3(!dstDoms.empty(), __LINE__, "No destination domain");
    // Domain d stands at index d + 1. Without vertices on the destination there is nothing for the
    // matching by edges to start from, so inner points are used; only the first destination domain
    // is looked at.
    if (copymapping3_detail::listAt3(cachedLists(dstAdj, 3, 0), dstDoms[0] + 1).empty()) {
        mapFacesByInnerPoints(srcDoms, dstDoms);
        return;
    }
    std::vector<std::vector<int>> candidates;
    std::vector<std::vector<int>> groups;
    if (matchFacesByEdges(srcDoms, dstDoms, candidates, groups))
        return;
    for (std::size_t j = 0; j < groups.size() && j < candidates.size(); ++j) {
        if (candidates[j].empty())
            continue;
        int d = -1;
        // The faces of a patch are asked in turn until one yields a destination, which then holds
        // for the whole patch.
        for (std::size_t i = 0; i < groups[j].size() && d == -1; ++i)
            d = closestFace(groups[j][i], candidates[j]);
        if (d == -1)
            copymapping3_detail::fail3(__LINE__, "Failed_to_copy_mesh", "Could not find a map on boundaries.");
        for (int s : groups[j])
            facMap[static_cast<std::size_t>(s)] = d;
    }
}

// Returns true only when all destination faces are taken and each source face is settled, apart
// from repeated ones. On false, facMap, candidates and groups keep what was found so far, and
// mapFaces continues from there.
bool CopyMapping3::matchFacesByEdges(const std::vector<int>& srcDoms, const std::vector<int>& dstDoms,
                                     std::vector<std::vector<int>>& candidates,
                                     std::vector<std::vector<int>>& groups)
{
    if (!adjSet)
        return false;
    const int numSrcFaces = srcGeom.getNumEnt(2);
    facMap.assign(static_cast<std::size_t>(std::max(numSrcFaces, 0)), -1);

    Copymapping3FaceList srcFaces;
    Copymapping3FaceList dstFaces;
    std::vector<char> embedded(facMap.size(), 0);
    for (int d : srcDoms)
        for (const auto& [f, direction] : copymapping3_detail::listAt3(cachedLists(srcAdj, 3, 2), d + 1)) {
            copymapping3_detail::require3(f >= 0 && f < numSrcFaces, __LINE__, "Face outside the geometry");
            srcFaces.faces.push_back(f);
            // Direction 2 marks a face that may remain without an image, which matters when no
            // candidate is found below.
            if (direction == 2)
                embedded[static_cast<std::size_t>(f)] = 1;
        }
    for (int d : dstDoms)
        for (const auto& [f, direction] : copymapping3_detail::listAt3(cachedLists(dstAdj, 3, 2), d + 1))
            dstFaces.faces.push_back(f);

    std::vector<char> seen(facMap.size(), 0);
    std::vector<char> repeated(facMap.size(), 0);
    int repeats = 0;
    // A face listed by two source domains lies between them and needs no destination face; it
    // keeps -1 here. The counting has to precede reduce, which removes the duplicates.
    for (int f : srcFaces.faces) {
        if (seen[static_cast<std::size_t>(f)]) {
            ++repeats;
            repeated[static_cast<std::size_t>(f)] = 1;
        }
        seen[static_cast<std::size_t>(f)] = 1;
    }
    srcFaces.reduce();
    dstFaces.reduce();

    const Copymapping3FacePass pass{cachedLists(srcAdj, 2, 1), cachedLists(srcAdj, 1, 2), cachedLists(dstAdj, 1, 2),
                                    copymapping3FirstDestinationEdges(edgMap, srcGeom.getNumEnt(1))};
    std::vector<int> groupOf;
    copymapping3GroupSourceFaces(pass, srcFaces, repeated, groupOf, groups);
    candidates.assign(groups.size(), {});

    // For the listed faces 3, 5, 3 there is one repeat and two distinct faces, which leaves one
    // face to settle.
    int remaining = static_cast<int>(srcFaces.faces.size()) - repeats;
    // Passes are repeated because a settled patch takes its destination face away from the others.
    // If patch A has candidates {4, 7} and patch B only {4}, A is undecided at first, B takes 4,
    // and in the next pass A is left with 7. A pass that settles no patch ends the search.
    while (remaining > 0) {
        bool progress = false;
        for (std::size_t k = 0; k < srcFaces.faces.size(); ++k) {
            const int f = srcFaces.faces[k];
            if (srcFaces.done[k] || repeated[static_cast<std::size_t>(f)])
                continue;
            const std::size_t g = static_cast<std::size_t>(groupOf[k]);
            std::vector<int> found;
            const int r = copymapping3FindFaceCandidates(pass, dstFaces, groups[g], found);
            // Overwritten in each pass, so the list reflects the destination faces that were free
            // at the last look.
            candidates[g] = found;
            if (r >= 0) {
                // All faces of the patch are settled together, and the loop above then skips them
                // through their done flags. position cannot give -1 here, since groups was built
                // from srcFaces.
                for (int s : groups[g]) {
                    facMap[static_cast<std::size_t>(s)] = r;
                    srcFaces.done[static_cast<std::size_t>(srcFaces.position(s))] = 1;
                    --remaining;
                }
                dstFaces.done[static_cast<std::size_t>(dstFaces.position(r))] = 1;
                progress = true;
            } else if (r == -2) {
                // An ordinary face without a candidate makes the matching fail. An embedded one is
                // counted as settled while its facMap entry stays -1.
                if (!embedded[static_cast<std::size_t>(f)])
                    return false;
                srcFaces.done[k] = 1;
                --remaining;
            }
        }
        if (!progress)
            return false;
    }
    const auto allDone = [](const Copymapping3FaceList& list, const std::vector<char>& excused) {
        for (std::size_t k = 0; k < list.faces.size(); ++k)
            if (!list.done[k] && (excused.empty() || !excused[static_cast<std::size_t>(list.faces[k])]))
                return false;
        return true;
    };
    // No destination face is excused, so one that received no source face makes the result false.
    // The excused flags are indexed by face number, the done flags by position.
    return allDone(dstFaces, {}) && allDone(srcFaces, repeated);
}

// Picks the candidate nearest to a point of the source face after moving that point with the
// current transformation. Returns -1 when no free candidate is left.
int CopyMapping3::closestFace(int srcFace, const std::vector<int>& cands)
{
    // A destination face that already has a source face is not offered again.
    std::vector<int> used;
    for (int d : facMap)
        if (d != -1)
            used.push_back(d);
    // vtxMap leads from destination to source vertices, so it is inverted to ask whether a source
    // vertex has an image.
    std::vector<int> srcToDst(static_cast<std::size_t>(std::max(srcGeom.getNumEnt(0), 0)), -1);
    for (std::size_t v = 0; v < vtxMap.size(); ++v) {
        const int s = vtxMap[v];
        if (s != -1) {
            copymapping3_detail::require3(s >= 0 && static_cast<std::size_t>(s) < srcToDst.size(), __LINE__,
                                          "Vertex outside the source geometry");
            srcToDst[static_cast<std::size_t>(s)] = static_cast<int>(v);
        }
    }
    // A vertex without an image is preferred as the probe. A mapped one falls on a destination
    // vertex, where several candidates can meet and all have a distance of about zero.
    int unmapped = -1;
    for (const auto& [v, direction] : copymapping3_detail::listAt3(cachedLists(srcAdj, 2, 0), srcFace))
        if (v >= 0 && static_cast<std::size_t>(v) < srcToDst.size() && srcToDst[static_cast<std::size_t>(v)] == -1) {
            unmapped = v;
            break;
        }
    DVec3 p;
    if (unmapped >= 0) {
        p = copymapping3_detail::vertexPoint(srcVtxCoord, unmapped);
    } else {
        // With all vertices mapped, the inner point of the face takes over as the probe, and it
        // must have been supplied.
        const bool isSet = srcFace >= 0 && static_cast<std::size_t>(srcFace) < faceInnerPoints.size() &&
                           faceInnerPoints[static_cast<std::size_t>(srcFace)].isSet;
        if (!isSet)
            copymapping3_detail::fail3(__LINE__, "Internal_mesh_error", "Face mapping error.");
        const Array<double, 1>& x = faceInnerPoints[static_cast<std::size_t>(srcFace)].point;
        p = {x[0], x[1], x[2]};
    }
    copymapping3_detail::Affine3 affine;
    copymapping3_detail::require3(copymapping3_detail::readAffine3(transfMatr, translVect, affine), __LINE__,
                                  "No transformation");
    const DVec3 q = affine.apply(p);

    const Geom3& dst = geom3_cast(dstGeom);
    double best = vnGetInf();
    int result = -1;
    for (int c : cands) {
        if (std::find(used.begin(), used.end(), c) != used.end())
            continue;
        Param2d at;
        // The NaN parameters and the -1 give the projection no starting guess. The strict
        // comparison keeps the earlier candidate on a tie and passes over a NaN distance.
        const double dist = dst.pointProjectFac(c, Param2d{vnGetNaN(), vnGetNaN(), -1}, q, at);
        if (dist < best) {
            best = dist;
            result = c;
        }
    }
    return result;
}

// Several source faces may land on one destination face, but each face of the first destination
// domain must be hit. The flags in srcOn fall back to 0 once a face is placed, so what is still
// set after the loop has no image.
void CopyMapping3::mapFacesByInnerPoints(const std::vector<int>& srcDoms, const std::vector<int>& dstDoms)
{
    const std::size_t nSrc = static_cast<std::size_t>(std::max(srcGeom.getNumEnt(2), 0));
    facMap.assign(nSrc, -1);
    if (!adjSet)
        copymapping3_detail::fail3(__LINE__, "Internal_mesh_error", "Adjacency matrix was not found.");
    if (!innerPointsSet)
        copymapping3_detail::fail3(__LINE__, "Internal_mesh_error",
                                   "Array with inner point coordinates for each face was not specified.");
    copymapping3_detail::require3(!dstDoms.empty(), __LINE__, "No destination domain");
    const std::size_t nDst = static_cast<std::size_t>(std::max(dstGeom.getNumEnt(2), 0));
    std::vector<char> srcOn(nSrc, 0), srcTwice(nSrc, 0), dstOn(nDst, 0), dstHit(nDst, 0);
    const auto mark = [](std::vector<char>& bits, int f) -> char& {
        copymapping3_detail::require3(f >= 0 && static_cast<std::size_t>(f) < bits.size(), __LINE__,
                                      "Face outside the geometry");
        return bits[static_cast<std::size_t>(f)];
    };
    for (int d : srcDoms)
        for (const auto& [f, direction] : copymapping3_detail::listAt3(cachedLists(srcAdj, 3, 2), d + 1)) {
            // The test must come before the flag is set. A face in two source domains sets srcOn
            // on the first visit and srcTwice on the second.
            if (mark(srcOn, f))
                mark(srcTwice, f) = 1;
            mark(srcOn, f) = 1;
        }
    for (const auto& [f, direction] : copymapping3_detail::listAt3(cachedLists(dstAdj, 3, 2), dstDoms[0] + 1))
        mark(dstOn, f) = 1;

    copymapping3_detail::Affine3 affine;
    copymapping3_detail::require3(copymapping3_detail::readAffine3(transfMatr, translVect, affine), __LINE__,
                                  "No transformation");
    const Geom3& dst = geom3_cast(dstGeom);
    const double tol = 10 * absTol;
    for (std::size_t j = 0; j < nSrc; ++j) {
        if (!srcOn[j])
            continue;
        if (j >= faceInnerPoints.size() || !faceInnerPoints[j].isSet)
            copymapping3_detail::fail3(__LINE__, "Internal_mesh_error", "Face mapping error.");
        const Array<double, 1>& x = faceInnerPoints[j].point;
        const DVec3 q = affine.apply({x[0], x[1], x[2]});
        for (std::size_t k = 0; k < nDst; ++k) {
            if (!dstOn[k])
                continue;
            Param2d at;
            // The first destination face within ten times absTol is taken, so the lowest face
            // number wins where several are close enough.
            if (dst.pointProjectFac(static_cast<int>(k), Param2d{vnGetNaN(), vnGetNaN(), -1}, q, at) <= tol) {
                facMap[j] = static_cast<int>(k);
                srcOn[j] = 0;
                dstHit[k] = 1;
                break;
            }
        }
    }
    for (std::size_t i = 0; i < nDst; ++i)
        if (dstOn[i] != dstHit[i])
            copymapping3_detail::fail3(__LINE__, "Internal_mesh_error", "Unmapped destination face was found.");
    for (std::size_t j = 0; j < nSrc; ++j)
        if (srcOn[j] && !srcTwice[j])
            copymapping3_detail::fail3(__LINE__, "Internal_mesh_error", "Unmapped boundary source face was found.");
}

}  // namespace vngeom
