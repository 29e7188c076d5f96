/*
 * Collapses selected edges of a 3D virtual geometry in two passes over its topology object. The
 * first pass settles which edges and faces go and which vertices merge; the domains that vanish
 * with their faces are then worked out, and the second pass carries out the change. After that the
 * step is recorded twice: as sub-operations in the render cache, if there is one, and as an
 * old-to-new association composed into the history. Both records need entity counts from before
 * the change, so these are read between the passes.
 */
#include "tqgeom/geom3virtual.h"

#include "virtualoprecord.h"

#include "tqgeom/domadj.h"
#include "tqgeom/geom3real.h"
#include "tqgeom/geom3virtualrendercache.h"
#include "tqgeom/geomassoc.h"
#include "tqgeom/geomvirtualsubop.h"
#include "tqgeom/virtualtopo.h"

#include <cstddef>
#include <memory>
#include <vector>

// The edge collapse of a 3D virtual geometry.
namespace {

// Every group cut at its first member from vertexCount on: the trailing ignored vertices that
// the topology added are not replayed on a rendering mesh.
Geom3Virtual::EntGroups g3vceReplayedGroups(const Geom3Virtual::EntGroups& groups, int vertexCount)
{
    // With vertexCount 5, the members 2, 7, 3 become just 2: the cut drops everything behind the
    // first large number, even a small one. A group may end up empty but is still kept, so group
    // indices go on matching those of vertexGroups.
    Geom3Virtual::EntGroups cut;
    cut.reserve(groups.size());
    for (const auto& group : groups) {
        auto& kept = cut.emplace_back();
        for (const auto& member : group) {
            if (member.first >= vertexCount)
                break;
            kept.push_back(member);
        }
    }
    return cut;
}

// One group per edge, the edge alone along.
Geom3Virtual::EntGroups g3vceSingleEdges(int count)
{
    Geom3Virtual::EntGroups groups(static_cast<std::size_t>(count));
    for (int e = 0; e < count; ++e)
        groups[static_cast<std::size_t>(e)].emplace_back(e, vngeom::DirAlong);
    return groups;
}

}  // namespace

std::shared_ptr<vngeom::GeomAssoc> Geom3Virtual::collapseEdg(int keepVertex, int removeVertex,
                                                             const std::vector<int>& edgeFlags,
                                                             const vngeom::DomAdj& adjPhysics,
                                                             const vngeom::DomAdj& adjMesh,
                                                             std::vector<int>& mergedVertices)
{
    const std::shared_ptr<vngeom::DomAdj> realAdj = realGeom->getDomAdj();
    // The topology gets this copy to work on, so the caller's flags stay as they were; edges the
    // caller gave no flag count as not collapsing.
    std::vector<int> collapsed(edgeFlags);
    collapsed.resize(static_cast<std::size_t>(getNumEdg()), 0);
    std::vector<int> faceFlags(static_cast<std::size_t>(getNumFac()), 0);
    bool facesCollapse = false;
    EntGroups vertexGroups, edgeChains;
    if (!topo->collapseEdg(keepVertex, removeVertex, *this, adjPhysics, adjMesh, *realAdj, collapsed, faceFlags,
                           facesCollapse, vertexGroups, edgeChains))
        return nullptr;
    std::vector<int> domains;
    if (facesCollapse)
        determineCollDomFromFac(faceFlags, adjPhysics, adjMesh, domains);
    // The getNum functions ask the topology, so these old counts must be taken before
    // collapseEdges changes it.
    const int vertexCount = getNumVtx(), faceCount = getNumFac(), domainCount = getNumDom();
    topo->collapseEdges(vertexGroups, edgeChains, collapsed, faceFlags, domains);

    if (renderCache) {
        std::vector<int> counts;
        getNEntMesh(counts);
        // "Before" means before the face collapse: vertices and edges already have their new
        // counts, while faces and domains get the old ones back. The second sub-operation then
        // goes from there to the final counts, with each edge in a group of its own.
        std::vector<int> countsBefore = counts;
        countsBefore[2] = faceCount;
        countsBefore[3] = domainCount;
        renderCache->subOps.push_back(std::make_shared<vngeom::MergVtxCollEdg>(
            countsBefore, g3vceReplayedGroups(vertexGroups, vertexCount), edgeChains, collapsed));
        if (facesCollapse)
            renderCache->subOps.push_back(
                std::make_shared<vngeom::MergEdgCollFac>(counts, g3vceSingleEdges(counts[1]), faceFlags));
    }
    // A group of two or more is a vertex that took in others, reported by its new number. The
    // numbers are appended, so earlier content of mergedVertices stays.
    for (std::size_t j = 0; j < vertexGroups.size(); ++j)
        if (vertexGroups[j].size() >= 2)
            mergedVertices.push_back(static_cast<int>(j));

    std::shared_ptr<vngeom::GeomAssoc> assoc =
        setCollapseEdgAssoc(vertexCount, faceCount, domainCount, vertexGroups, collapsed, faceFlags, domains);
    virtualoprecord::storeComposedHistory(*this, assoc);
    return assoc;
}
