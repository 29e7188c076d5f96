/*
 * Checks the input of a face copy and brings the boundary components into their stored form.
 * checkSourceTopology rejects a wrong number of entities, an edge map that leaves the boundaries,
 * an edge bounded too often and source faces that are not connected. checkFaceCompatibility
 * compares the components of both sides, converts them and stores them in srcEdgComps and
 * dstEdgComps, with completeOpenComponent adding the end vertex to open ones. Failures leave as
 * exceptions.
 */
#include "tqgeom/copymapping3.h"

#include "copymapping3detail.h"
#include "tqgeom/geommesh.h"

#include <algorithm>
#include <cstddef>
#include <map>
#include <set>
#include <utility>

namespace vngeom {

namespace {

[[noreturn]] void copymapping3FaceCheckFails(int line, const char* detail)
{
    copymapping3_detail::fail3(line, "Failed_to_deduce_transformation", detail);
}

// "Incorrect specification of targetedg" / "Incorrect specification of sourceedg" for the first
// entry off the boundaries, then "Several specified edge pairs is not supported" for more than one
// non-empty entry.
void copymapping3CheckEdgeMap(const std::vector<std::vector<int>>& edgMap, const std::vector<int>& dstBndEdges,
                              const std::vector<int>& srcBndEdges)
{
    int entries = 0;
    for (std::size_t d = 0; d < edgMap.size(); ++d) {
        // The index is the destination edge and the entry is a chain with a source edge at each
        // even place. An entry {7, 1, 9, 1} at index 4 checks destination edge 4 and source edges
        // 7 and 9, and it counts as one entry although it names two source edges.
        const std::vector<int>& entry = edgMap[d];
        if (entry.empty())
            continue;
        if (!copymapping3_detail::listed(dstBndEdges, static_cast<int>(d)))
            copymapping3FaceCheckFails(__LINE__, "Incorrect specification of targetedg");
        for (std::size_t k = 0; k < entry.size(); k += 2)
            if (!copymapping3_detail::listed(srcBndEdges, entry[k]))
                copymapping3FaceCheckFails(__LINE__, "Incorrect specification of sourceedg");
        ++entries;
    }
    if (entries > 1)
        copymapping3FaceCheckFails(__LINE__, "Several specified edge pairs is not supported");
}

// The stored form of one handed-over component: three lists of one length, the directions
// other than +1 and -1 as 0.
CopyMapping3::EdgComp copymapping3Component(const std::vector<std::vector<int>>& lists, bool closed)
{
    copymapping3_detail::require3(lists.size() == 3 && lists[1].size() == lists[0].size() &&
                                      lists[2].size() == lists[0].size(),
                                  __LINE__, "A boundary component needs three lists of one length");
    CopyMapping3::EdgComp comp;
    comp.edges = lists[0];
    comp.edgeOrients.reserve(lists[1].size());
    for (int direction : lists[1])
        comp.edgeOrients.push_back(direction == 1 || direction == -1 ? direction : 0);
    comp.vertices = lists[2];
    comp.closed = closed;
    return comp;
}

}  // namespace

void CopyMapping3::checkSourceTopology()
{
    // The set removes repeated faces, so a face given twice does not affect the connectivity test.
    const std::set<int> faces(srcEnts.begin(), srcEnts.end());
    if (dstEnts.size() != 1)
        copymapping3FaceCheckFails(__LINE__, "Only one destination domain can be specified.");
    if (srcEnts.empty())
        copymapping3FaceCheckFails(__LINE__, "The source domain must be specified.");
    copymapping3CheckEdgeMap(edgMap, dstBndEdges, srcBndEdges);

    std::vector<int> bounded(static_cast<std::size_t>(srcGeom.getNumEnt(1)), 0);
    for (int e : srcBndEdges) {
        copymapping3_detail::require3(e >= 0 && static_cast<std::size_t>(e) < bounded.size(), __LINE__,
                                      "Edge number outside the geometry");
        int& count = bounded[static_cast<std::size_t>(e)];
        // An edge may appear at most twice in srcBndEdges: {4, 4} passes, and the third 4 in {4,
        // 4, 4} fails.
        if (count == 2)
            copymapping3FaceCheckFails(__LINE__, "Incorrect topology of source domain");
        ++count;
    }

    copymapping3_detail::require3(srcDomAdj != nullptr, __LINE__, "No adjacency");
    const int faceCount = srcGeom.getNumEnt(2);
    copymapping3_detail::require3(std::all_of(faces.begin(), faces.end(),
                                              [faceCount](int f) { return f >= 0 && f < faceCount; }),
                                  __LINE__, "Face number outside the geometry");
    // Faces are joined through shared edges only, not through shared vertices.
    std::vector<int> viaDims(static_cast<std::size_t>(sdim - 1), 0);
    // The index is the dimension through which faces may be joined, so sdim must be at least 3 for
    // entry 1 to exist. Two faces that meet in one vertex only are two components and fail below.
    viaDims[1] = 1;
    std::map<int, int> components;
    if (srcDomAdj->getAdjConComp(2, faces, viaDims, components) > 1)
        copymapping3FaceCheckFails(__LINE__, "The source domains must be connected.");
}

void CopyMapping3::checkFaceCompatibility(const std::vector<std::vector<std::vector<int>>>& srcComps,
                                          const std::vector<std::vector<std::vector<int>>>& dstComps,
                                          const vnvec::TqBoolVector& srcClosed, const vnvec::TqBoolVector& dstClosed)
{
    // The source may have surplus components, but the number of closed ones must agree: three with
    // one closed against two with one closed passes.
    if (srcComps.size() < dstComps.size() || srcClosed.count() != dstClosed.count())
        copymapping3FaceCheckFails(__LINE__, "Source and destination are not compatible.");
    const auto stored = [this](const std::vector<std::vector<std::vector<int>>>& comps,
                               const vnvec::TqBoolVector& closed, const AdjCache& adj) {
        // The flag vector may be longer than the list of components but not shorter, as each
        // component reads the flag at its own index.
        copymapping3_detail::require3(comps.size() <= static_cast<std::size_t>(closed.size()), __LINE__,
                                      "A boundary component needs its closed flag");
        std::vector<EdgComp> out;
        out.reserve(comps.size());
        for (std::size_t i = 0; i < comps.size(); ++i) {
            out.push_back(copymapping3Component(comps[i], closed.test(static_cast<int>(i))));
            completeOpenComponent(adj, out.back());
        }
        return out;
    };
    // Both sides are built before either member is assigned, so an exception during the conversion
    // leaves srcEdgComps and dstEdgComps as they were.
    std::vector<EdgComp> src = stored(srcComps, srcClosed, srcAdj);
    std::vector<EdgComp> dst = stored(dstComps, dstClosed, dstAdj);
    srcEdgComps = std::move(src);
    dstEdgComps = std::move(dst);
}

void CopyMapping3::completeOpenComponent(const AdjCache& adj, EdgComp& comp) const
{
    // A closed component needs no extra end vertex and keeps its three lists unchanged.
    if (comp.closed)
        return;
    copymapping3_detail::require3(!comp.edges.empty() && !comp.vertices.empty(), __LINE__,
                                  "An open boundary component needs an edge");
    const DomAdj::AdjList& ends = copymapping3_detail::listAt3(cachedLists(adj, 1, 0), comp.edges.back());
    copymapping3_detail::require3(!ends.empty(), __LINE__, "Edge without vertices");
    const int p = ends[0].first;
    const int q = ends.size() > 1 ? ends[1].first : p;
    // The last stored vertex is one end of the last edge, so the other end is appended. For edges
    // {5, 8}, vertices {1, 2} and edge 8 between 2 and 3, the vertices become {1, 2, 3}. An edge
    // with one vertex gives p = q and repeats it.
    comp.vertices.push_back(p == comp.vertices.back() ? q : p);
    comp.edgeOrients.push_back(0);
    // The placeholder -1 keeps the three lists equally long. It must come after the lookup above,
    // which reads the last real edge, and whoever walks the edges must expect it.
    comp.edges.push_back(-1);
}

}  // namespace vngeom
