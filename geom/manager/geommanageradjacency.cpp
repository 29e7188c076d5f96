/*
 * Stores adjacency snapshots on association records and hands out entity counts, snapshots and
 * parent maps for an id. A snapshot is kept from the first call that supplies one; later calls
 * leave it alone. The parent map queries tolerate an unknown id, while the other accessors go
 * through getAssocObject and throw.
 */
#include "tqgeom/geommanager.h"

#include "geommanagerfailures.h"
#include "tqgeom/geom.h"
#include "tqgeom/geomvirtual.h"

void GeomManager::setAdjInfo(const std::vector<int>& id, Geom& geom)
{
    AssocObject& object = getAssocObject(id);
    if (object.adjInfo)
        return;
    if (!geom.isVirtualGeom()) {
        object.adjInfo = std::make_shared<AssocAdjInfo>(geom);
        return;
    }
    // The snapshot takes the mesh-control entities too; the physics entities show again after it.
    GeomVirtual& virt = geomvirtual_cast(geom);
    virt.useFullMeshGeometry(true);
    try {
        object.adjInfo = std::make_shared<AssocAdjInfo>(geom);
    } catch (...) {
        // The switch to the full mesh geometry changes the caller's object, so it must be undone
        // on the failure path too before the exception goes on.
        virt.useFullMeshGeometry(false);
        throw;
    }
    virt.useFullMeshGeometry(false);
}

void GeomManager::setAdjInfo(const std::vector<int>& id, const std::shared_ptr<AssocAdjInfo>& info)
{
    AssocObject& object = getAssocObject(id);
    if (!object.adjInfo)
        object.adjInfo = info;
}

const std::vector<int>& GeomManager::getNEntities(const std::vector<int>& id) const
{
    return getAssocObject(id).nEntities;
}

std::shared_ptr<AssocAdjInfo> GeomManager::getAdjInfo(const std::vector<int>& id) const
{
    return getAssocObject(id).adjInfo;
}

void GeomManager::getParentMaps(const std::vector<int>& id, int dim, std::vector<std::vector<int>>& parentIds,
                                std::vector<Sparse>& maps) const
{
    getParentMaps(id, dim, dim, parentIds, maps);
}

void GeomManager::getParentMaps(const std::vector<int>& id, int row, int col,
                                std::vector<std::vector<int>>& parentIds, std::vector<Sparse>& maps) const
{
    parentIds.clear();
    // An unknown id gives an empty parentIds and leaves maps as the caller passed it.
    if (!hasAssoc(id))
        return;
    const AssocObject& object = getAssocObject(id);
    parentIds = object.parents;
    // A negative dimension asks for the parent ids alone; maps then keeps its former content.
    if (row < 0 || col < 0)
        return;
    // A record may name parents without a history.
    geommanager_detail::require(object.history || object.parents.empty(), __LINE__);
    // From here maps runs parallel to parentIds: entry i belongs to parent i.
    maps.clear();
    maps.reserve(object.parents.size());
    // Each parent's map from its entities of dimension row to the object's of dimension col.
    for (std::size_t i = 0; i < object.parents.size(); ++i)
        maps.push_back(object.history->getParentMap(static_cast<int>(i))->getAssocMap(col, row, false));
}
