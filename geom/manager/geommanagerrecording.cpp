/*
 * Adds and removes association objects while keeping their reference counts right. An object holds
 * one reference on each of its parents, so adding one raises or creates the parents, and releasing
 * the last reference gives those back up the graph. While recording is on, the changes to counts
 * and entries are passed to recordOperation before they are made. The import methods build
 * histories for new geometry and end in addAssocObject. A removed object leaves its ID behind with
 * a null entry, which lookups here treat as absent.
 */
#include "tqgeom/geommanager.h"

#include "geommanagerfailures.h"
#include "tqgeom/geom.h"
#include "tqgeom/icadgeomutil.h"

#include <cstddef>
#include <utility>

namespace {

// The entity counts of the geometry, which must be there.
std::vector<int> geommanagerEntityCounts(const std::shared_ptr<Geom>& geom)
{
    geommanager_detail::require(geom != nullptr, __LINE__);
    std::vector<int> counts;
    geom->getNEnt(counts);
    return counts;
}

// An object whose last reference went, with the next of its parents to give a reference back.
struct GeomManagerRelease {
    // A copy, because the ID handed in may belong to a parents list that goes away during the
    // release.
    std::vector<int> id;
    std::shared_ptr<AssocObject> object;
    std::size_t nextParent = 0;
};

}  // namespace

void GeomManager::addAssocObject(const std::vector<int>& id, const std::shared_ptr<AssocHistory>& history,
                                 const std::vector<std::vector<int>>& parentIds, int keepInfo,
                                 const std::vector<int>& nEntities)
{
    // The count of 1 is the caller's own reference.
    const auto object = std::make_shared<AssocObject>(1, history, parentIds, keepInfo, nEntities);
    std::shared_ptr<AssocObject>& held = objects.valueAt(objects.insert(id).first);
    // An ID already in use gains a reference and nothing else: the history, parents and counts
    // passed in are dropped, and the parents gain no reference.
    if (held) {
        if (isRecording())
            recordOperation(std::make_shared<AssocOpRefCount>(id, 1));
        ++held->refCount;
        return;
    }
    if (isRecording())
        recordOperation(std::make_shared<AssocOpCreate>(id, object, 1));
    held = object;
    // Parent references are taken only when the object is new, which matches removeRef giving them
    // back only when the object goes.
    for (std::size_t k = 0; k < object->parents.size(); ++k) {
        const std::vector<int>& parentId = object->parents[k];
        if (std::shared_ptr<AssocObject>* parent = objects.find(parentId); parent && *parent) {
            if (isRecording())
                recordOperation(std::make_shared<AssocOpRefCount>(parentId, 1));
            ++(*parent)->refCount;
            continue;
        }
        // A parent not yet held is created from what the map knows of its input side, so history
        // must not be null here. It becomes a root with no history, keepInfo 0 and the one
        // reference just taken.
        const std::shared_ptr<vngeom::GeomAssoc>& map = history->getParentMap(static_cast<int>(k));
        geommanager_detail::require(map != nullptr, __LINE__);
        std::vector<int> counts;
        map->getNumInputEnt(counts);
        const auto root = std::make_shared<AssocObject>(1, nullptr, std::vector<std::vector<int>>{}, 0, counts);
        if (isRecording())
            recordOperation(std::make_shared<AssocOpCreate>(parentId, root, 1));
        objects.valueAt(objects.insert(parentId).first) = root;
    }
}

// Gives back one reference; an unknown or removed ID is ignored. With child C at 1 and parent P at
// 2, P drops to 1 and then C is taken out. Had P been at 1, P would be taken out before C.
void GeomManager::removeRef(const std::vector<int>& id)
{
    // Walks the parents depth first without recursion: an object is taken out after the
    // references it held on its parents have gone back, in parent order.
    std::vector<GeomManagerRelease> released;
    const auto giveBack = [this, &released](const std::vector<int>& key) {
        std::shared_ptr<AssocObject>* held = objects.find(key);
        if (!held || !*held)
            return;
        AssocObject& object = **held;
        geommanager_detail::require(object.refCount >= 1, __LINE__);
        if (object.refCount > 1) {
            if (isRecording())
                recordOperation(std::make_shared<AssocOpRefCount>(key, -1));
            --object.refCount;
            return;
        }
        // While its release is pending the count reads 0, so a cycle fails the check above.
        object.refCount = 0;
        released.push_back({key, *held, 0});
    };
    // Objects still pending get their count of 1 back after a failure. References already given
    // back stay given back.
    const auto restoreCounts = [&released] {
        for (const auto& entry : released)
            entry.object->refCount = 1;
    };
    giveBack(id);
    try {
        while (!released.empty()) {
            GeomManagerRelease& top = released.back();
            // An object without a history is taken out without giving references back to its
            // parents.
            if (top.object->history && top.nextParent < top.object->parents.size()) {
                // giveBack may add to released and move its elements, so top is not used after the
                // call.
                const std::vector<int> parentId = top.object->parents[top.nextParent++];
                giveBack(parentId);
                continue;
            }
            GeomManagerRelease done = std::move(top);
            released.pop_back();
            // Back to 1 before recording, so the operation holds the object as it was with its
            // last reference, not with the pending 0.
            done.object->refCount = 1;
            if (isRecording())
                recordOperation(std::make_shared<AssocOpCreate>(done.id, done.object, -1));
            // Only the pointer is cleared; the ID keeps its place in objects, and addAssocObject
            // can fill it again.
            objects.find(done.id)->reset();
        }
    } catch (...) {
        restoreCounts();
        throw;
    }
}

void GeomManager::addRefs(const std::vector<int>& id, int n)
{
    // Returns before the lookup, so adding zero references is fine even for an ID that is not
    // held.
    if (n == 0)
        return;
    geommanager_detail::require(n > 0, __LINE__);
    std::shared_ptr<AssocObject>* held = objects.find(id);
    geommanager_detail::require(held != nullptr, __LINE__);
    geommanager_detail::require(*held != nullptr, __LINE__);
    if (isRecording())
        recordOperation(std::make_shared<AssocOpRefCount>(id, n));
    (*held)->refCount += n;
}

// Drops the last parent of the object unless its ID begins with the same number as the object's
// own. Each object is handled once per visitStamp, so the caller must advance the stamp before a
// new round.
void GeomManager::detachLastParent(const std::vector<int>& id)
{
    std::shared_ptr<AssocObject>* held = objects.find(id);
    geommanager_detail::require(held && *held, __LINE__);
    // Shares ownership, so the object outlives the removeRef calls below.
    const std::shared_ptr<AssocObject> object = *held;
    if (object->visitMark == visitStamp)
        return;
    object->visitMark = visitStamp;
    if (object->parents.empty() || id.empty())
        return;
    // Copied, because the ID is still needed for the recording after the parents list has been
    // changed.
    const std::vector<int> lastParent = object->parents.back();
    if (!lastParent.empty() && lastParent.front() == id.front())
        return;
    removeRef(lastParent);
    const int n = object->history ? object->history->getNParents() : 0;
    geommanager_detail::require(n >= 1, __LINE__);
    // Parents beyond those known to the history sit at the front and go as well. With 5 parents
    // and a history of 3, extra is 2 and parents 0 and 1 are released and erased.
    const std::size_t extra = object->parents.size() > static_cast<std::size_t>(n)
                                  ? object->parents.size() - static_cast<std::size_t>(n)
                                  : 0;
    for (std::size_t i = 0; i < extra; ++i)
        removeRef(object->parents[i]);
    object->parents.erase(object->parents.begin(), object->parents.begin() + static_cast<std::ptrdiff_t>(extra));
    // The map of the last parent has to be fetched before removeLastParent runs.
    if (isRecording())
        recordOperation(std::make_shared<AssocOpAddParent>(id, lastParent, object->history->getParentMap(n - 1), -1));
    removeLastParent(*object);
}

void GeomManager::addAssoc(const std::vector<std::shared_ptr<Geom>>& geoms, const std::vector<std::vector<int>>& ids,
                           const std::vector<std::vector<int>>& parentIds, int keepInfo)
{
    geommanager_detail::require(geoms.size() == ids.size(), __LINE__);
    geommanager_detail::requireEvery(geoms, __LINE__);
    for (std::size_t i = 0; i < ids.size(); ++i) {
        const std::vector<int> counts = geommanagerEntityCounts(geoms[i]);
        // A history is of use only with parents. If either is missing, the object is added as a
        // root.
        const std::shared_ptr<AssocHistory> history = parentIds.empty() ? nullptr : geoms[i]->getAssocHistory();
        if (history)
            addAssocObject(ids[i], history, parentIds, keepInfo, counts);
        else
            addAssocObject(ids[i], nullptr, {}, keepInfo, counts);
    }
}

// Links the new objects to the old ones by identity maps if the import looks like a repetition:
// equally many objects, old ones still held, and equal entity counts pair by pair. Shapes are not
// compared. One mismatch, such as 7 faces against 6, makes the whole import a set of roots.
void GeomManager::addImportAssoc(const std::vector<std::shared_ptr<Geom>>& geoms,
                                 const std::vector<std::vector<int>>& ids, const std::vector<std::vector<int>>& oldIds)
{
    geommanager_detail::require(geoms.size() == ids.size(), __LINE__);
    bool repetition = ids.size() == oldIds.size();
    for (std::size_t i = 0; repetition && i < ids.size(); ++i) {
        repetition = hasAssoc(oldIds[i]) && geoms[i];
        const std::vector<int>& oldCounts = repetition ? getAssocObject(oldIds[i]).nEntities : std::vector<int>{};
        for (std::size_t d = 0; repetition && d < oldCounts.size(); ++d)
            repetition = geoms[i]->getNumEnt(static_cast<int>(d)) == oldCounts[d];
    }
    if (!repetition)
        return addAssoc(geoms, ids, {}, 0);
    for (std::size_t i = 0; i < ids.size(); ++i) {
        // The counts equal those of the new geometry, as checked above, so they serve both the
        // identity map and the new object.
        const std::vector<int> counts = getAssocObject(oldIds[i]).nEntities;
        const auto history = std::make_shared<AssocHistory>(vngeom::GeomAssoc::createIdentity(counts, false));
        addAssocObject(ids[i], history, {oldIds[i]}, 0, counts);
    }
}

void GeomManager::addCADImportAssoc(const std::vector<std::shared_ptr<Geom>>& geoms,
                                    const std::vector<std::shared_ptr<Geom>>& oldGeoms,
                                    const std::vector<std::vector<int>>& ids,
                                    const std::vector<std::vector<int>>& oldIds)
{
    geommanager_detail::requireEvery(geoms, __LINE__);
    geommanager_detail::requireEvery(oldGeoms, __LINE__);
    std::vector<std::shared_ptr<AssocHistory>> histories;
    cadGeomUtil()->calcReimportAssoc(geoms, oldGeoms, ids, oldIds, histories);
    // No histories means that the CAD side offers no association, so the comparison by entity
    // counts decides.
    if (histories.empty())
        return addImportAssoc(geoms, ids, oldIds);
    geommanager_detail::require(histories.size() == geoms.size() && ids.size() == geoms.size(), __LINE__);
    // Each new object gets all old IDs as parents, so its history needs a map for any old object
    // that is not held.
    for (std::size_t i = 0; i < geoms.size(); ++i)
        addAssocObject(ids[i], histories[i], oldIds, 0, geommanagerEntityCounts(geoms[i]));
}
