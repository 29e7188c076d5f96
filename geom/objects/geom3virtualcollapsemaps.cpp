/*
 * Describes how entity numbers change in a virtual topology step, as one association with a map
 * for each dimension from vertices to domains. New counts are asked of the object itself and old
 * ones are passed in, so the association builders have to run after the topology has changed.
 * Domain maps carry one extra entry in front for the exterior, which keeps number 0. The functions
 * at the end turn groups into index arrays, where -1 means no image, and renumber stored entity
 * sets with them.
 */
#include "tqgeom/geom3virtual.h"

#include "virtualoprecord.h"

#include "tqgeom/geomassoc.h"
#include "tqutil/exception.h"

#include <cstddef>
#include <vector>

// The association maps of the collapse steps and the renumbering of carried entity sets.
namespace {

[[noreturn]] void g3vMapsBroken(int line)
{
    throw vnbase::Exception("geom3virtual", line, "TOLVEX_assertion_failure");
}

// Dimension d: the identity while the count stays oldCount, else old entity k to its number
// among the unflagged ones, the flagged without image.
void g3vRemovalMap(vngeom::GeomAssoc& assoc, int d, const std::vector<int>& flags, int oldCount, int newCount)
{
    // Equal counts mean that nothing was removed, and the flags are not read then. Otherwise flags
    // {0, 1, 0} take old 0 to 0 and old 2 to 1, while old 1 has no image.
    if (newCount == oldCount) {
        virtualoprecord::setIdentityBlock(assoc, d, newCount);
        return;
    }
    std::vector<int> oldToNew;
    Geom3Virtual::determineOld2NewEnt(flags, oldToNew);
    assoc.setAssocMap(d, oldToNew, newCount);
}

// The domain map of a collapse: removedDomains over the domains behind the exterior, which stays.
void g3vCollapseDomainMap(vngeom::GeomAssoc& assoc, const std::vector<int>& removedDomains, int oldDomainCount,
                          int newDomainCount)
{
    // Shifts the flags by one to make room for the exterior: two old domains with removedDomains
    // {0, 1} give {0, 0, 1}. Domains beyond the end of removedDomains count as kept, so an empty
    // vector means that none was removed.
    std::vector<int> flags(static_cast<std::size_t>(oldDomainCount) + 1, 0);
    for (std::size_t k = 0; k < removedDomains.size() && k < static_cast<std::size_t>(oldDomainCount); ++k)
        flags[k + 1] = removedDomains[k];
    g3vRemovalMap(assoc, 3, flags, oldDomainCount + 1, newDomainCount + 1);
}

}  // namespace

std::shared_ptr<vngeom::GeomAssoc> Geom3Virtual::setMergeVtxAssoc(int oldVertexCount, const EntGroups& vertexGroups)
{
    useFullMeshGeometry(true);
    auto assoc = std::make_shared<vngeom::GeomAssoc>(3);
    // Merging vertices leaves edges, faces and domains with their numbers, hence the identity for
    // the other three dimensions, plus one domain entry for the exterior.
    setFirstMemberMap(*assoc, 0, vertexGroups, getNumVtx(), oldVertexCount);
    virtualoprecord::setIdentityBlock(*assoc, 1, getNumEdg());
    virtualoprecord::setIdentityBlock(*assoc, 2, getNumFac());
    virtualoprecord::setIdentityBlock(*assoc, 3, getNumDom() + 1);
    return assoc;
}

std::shared_ptr<vngeom::GeomAssoc> Geom3Virtual::setCollapseEdgAssoc(int oldVertexCount, int oldFaceCount,
                                                                     int oldDomainCount, const EntGroups& vertexGroups,
                                                                     const std::vector<int>& removedEdges,
                                                                     const std::vector<int>& removedFaces,
                                                                     const std::vector<int>& removedDomains)
{
    useFullMeshGeometry(true);
    auto assoc = std::make_shared<vngeom::GeomAssoc>(3);
    setFirstMemberMap(*assoc, 0, vertexGroups, getNumVtx(), oldVertexCount);
    std::vector<int> oldToNew;
    // The edge flags are indexed by old edge number, so they must cover all old edges; collapseEdg
    // brings them to that size before the topology is changed.
    determineOld2NewEnt(removedEdges, oldToNew);
    assoc->setAssocMap(1, oldToNew, getNumEdg());
    g3vRemovalMap(*assoc, 2, removedFaces, oldFaceCount, getNumFac());
    g3vCollapseDomainMap(*assoc, removedDomains, oldDomainCount, getNumDom());
    return assoc;
}

std::shared_ptr<vngeom::GeomAssoc> Geom3Virtual::setCollapseFacAssoc(int vertexCount, int oldEdgeCount,
                                                                     int oldFaceCount, int oldDomainCount,
                                                                     const EntGroups& edgeGroups,
                                                                     const EntGroups& faceGroups,
                                                                     const std::vector<int>& removedDomains)
{
    useFullMeshGeometry(true);
    auto assoc = std::make_shared<vngeom::GeomAssoc>(3);
    virtualoprecord::setIdentityBlock(*assoc, 0, vertexCount);
    // The groups are read only if the count changed; a caller whose edges or faces all stay may
    // leave the matching groups unfilled.
    if (getNumEdg() == oldEdgeCount)
        virtualoprecord::setIdentityBlock(*assoc, 1, getNumEdg());
    else
        setFirstMemberMap(*assoc, 1, edgeGroups, getNumEdg(), oldEdgeCount);
    if (getNumFac() == oldFaceCount)
        virtualoprecord::setIdentityBlock(*assoc, 2, getNumFac());
    else
        virtualoprecord::setCompositeListsBlock(*assoc, 2, faceGroups, 0, oldFaceCount);
    g3vCollapseDomainMap(*assoc, removedDomains, oldDomainCount, getNumDom());
    return assoc;
}

std::shared_ptr<vngeom::GeomAssoc> Geom3Virtual::setPartitionEdgAssoc(int realVertexCount, int oldVertexCount,
                                                                      int oldEdgeCount,
                                                                      const std::vector<int>& edgeLabels)
{
    useFullMeshGeometry(true);
    const int n = getNumEnt(0);
    // A partition has to add at least one vertex; the offset n - oldVertexCount below relies on
    // it.
    if (n <= oldVertexCount)
        g3vMapsBroken(__LINE__);
    auto assoc = std::make_shared<vngeom::GeomAssoc>(3);
    std::vector<int> image(static_cast<std::size_t>(oldVertexCount));
    // New vertices are numbered right behind the real ones and push the old virtual ones up. With
    // 4 real, 6 old and 8 new vertices, 3 stays 3, 4 becomes 6 and 5 becomes 7, which leaves 4 and
    // 5 to the added vertices.
    for (int i = 0; i < oldVertexCount; ++i)
        image[static_cast<std::size_t>(i)] = i < realVertexCount ? i : i + (n - oldVertexCount);
    assoc->setAssocMap(0, image, n);
    assoc->setAssocMapFromLabels(1, edgeLabels, oldEdgeCount);
    virtualoprecord::setIdentityBlock(*assoc, 2, getNumFac());
    virtualoprecord::setIdentityBlock(*assoc, 3, getNumDom() + 1);
    return assoc;
}

void Geom3Virtual::determineOld2NewEnt(int oldCount, const EntGroups& groups, std::vector<int>& oldToNew)
{
    // Entities in no group keep -1. With oldCount 4 and groups {0, 2} and {3} the result is {0,
    // -1, 0, 1}. A member listed in several groups gets the index of the last one.
    oldToNew.assign(static_cast<std::size_t>(oldCount), -1);
    for (std::size_t i = 0; i < groups.size(); ++i)
        for (const auto& member : groups[i]) {
            if (member.first < 0 || member.first >= oldCount)
                g3vMapsBroken(__LINE__);
            oldToNew[static_cast<std::size_t>(member.first)] = static_cast<int>(i);
        }
}

void Geom3Virtual::updateEntSet(const std::vector<int>& oldToNew, bool allowRemoved, std::set<int>& entitySet)
{
    // Collected separately because the old set is being walked, and so that entitySet is unchanged
    // if a check throws. Entities merged into one image collapse to a single entry.
    std::set<int> renumbered;
    for (int e : entitySet) {
        if (e < 0 || static_cast<std::size_t>(e) >= oldToNew.size())
            g3vMapsBroken(__LINE__);
        const int image = oldToNew[static_cast<std::size_t>(e)];
        // The only negative value accepted is -1, and only if allowRemoved is set; the entity then
        // just drops out of the set.
        if (image < -1 || (image < 0 && !allowRemoved))
            g3vMapsBroken(__LINE__);
        if (image >= 0)
            renumbered.insert(image);
    }
    entitySet = std::move(renumbered);
}
