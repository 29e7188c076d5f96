#include "tqgeom/geommanager.h"

#include "geommanagerfailures.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <utility>

namespace {

// A new history of the maps, entry k mapping from parent k.
std::shared_ptr<AssocHistory> geommanagerNumberedHistory(const std::vector<std::shared_ptr<vngeom::GeomAssoc>>& maps)
{
    std::vector<AssocHistory::Entry> entries;
    entries.reserve(maps.size());
    for (std::size_t k = 0; k < maps.size(); ++k)
        entries.emplace_back(static_cast<int>(k), maps[k]);
    return std::make_shared<AssocHistory>(entries);
}

// The maps of the first n entries of the history.
std::vector<std::shared_ptr<vngeom::GeomAssoc>> geommanagerLeadingMaps(const AssocHistory& history, int n)
{
    std::vector<std::shared_ptr<vngeom::GeomAssoc>> maps;
    maps.reserve(static_cast<std::size_t>(n) + 1);
    for (int k = 0; k < n; ++k)
        maps.push_back(history.getParentMap(k));
    return maps;
}

}  // namespace

AssocOperation::~AssocOperation() = default;

void AssocOperation::putIn(GeomManager& manager, const std::vector<int>& id, const std::shared_ptr<AssocObject>& object)
{
    std::shared_ptr<AssocObject>& held = manager.objects.valueAt(manager.objects.insert(id).first);
    geommanager_detail::require(!held, __LINE__);
    held = object;
}

void AssocOperation::takeOut(GeomManager& manager, const std::vector<int>& id, const std::shared_ptr<AssocObject>& object)
{
    std::shared_ptr<AssocObject>* held = manager.objects.find(id);
    geommanager_detail::require(held && *held == object, __LINE__);
    held->reset();
}

AssocObject& AssocOperation::presentObject(GeomManager& manager, const std::vector<int>& id)
{
    return manager.getAssocObject(id);
}

void AssocOperation::appendParent(GeomManager& manager, const std::vector<int>& childId,
                                  const std::vector<int>& parentId, const std::shared_ptr<vngeom::GeomAssoc>& map)
{
    manager.appendParent(childId, parentId, map);
}

void AssocOperation::removeLastParent(GeomManager& manager, AssocObject& object) { manager.removeLastParent(object); }

AssocOpCreate::AssocOpCreate(const std::vector<int>& id, const std::shared_ptr<AssocObject>& object, int sign)
    : id(id), object(object), sign(sign)
{
}

void AssocOpCreate::redo(GeomManager& manager) const
{
    if (sign > 0)
        putIn(manager, id, object);
    else
        takeOut(manager, id, object);
}

void AssocOpCreate::undo(GeomManager& manager) const
{
    if (sign > 0)
        takeOut(manager, id, object);
    else
        putIn(manager, id, object);
}

AssocOpRefCount::AssocOpRefCount(const std::vector<int>& id, int delta) : id(id), delta(delta) {}

void AssocOpRefCount::redo(GeomManager& manager) const { presentObject(manager, id).refCount += delta; }

void AssocOpRefCount::undo(GeomManager& manager) const { presentObject(manager, id).refCount -= delta; }

AssocOpAddParent::AssocOpAddParent(const std::vector<int>& id, const std::vector<int>& parentId,
                                   const std::shared_ptr<vngeom::GeomAssoc>& map, int sign)
    : id(id), parentId(parentId), map(map), sign(sign)
{
}

void AssocOpAddParent::redo(GeomManager& manager) const
{
    if (sign > 0)
        appendParent(manager, id, parentId, map);
    else
        removeLastParent(manager, presentObject(manager, id));
}

void AssocOpAddParent::undo(GeomManager& manager) const
{
    if (sign > 0)
        removeLastParent(manager, presentObject(manager, id));
    else
        appendParent(manager, id, parentId, map);
}

AssocOpClearParents::AssocOpClearParents(const std::vector<int>& id, const std::vector<std::vector<int>>& savedParents,
                                         const std::shared_ptr<AssocHistory>& savedHistory)
    : id(id), savedParents(savedParents), savedHistory(savedHistory)
{
}

void AssocOpClearParents::redo(GeomManager& manager) const
{
    AssocObject& object = presentObject(manager, id);
    object.parents.clear();
    object.history = nullptr;
}

void AssocOpClearParents::undo(GeomManager& manager) const
{
    AssocObject& object = presentObject(manager, id);
    object.parents = savedParents;
    object.history = savedHistory;
}

void AssocVersion::redo(GeomManager& manager) const
{
    for (const auto& op : operations)
        op->redo(manager);
}

void AssocVersion::undo(GeomManager& manager) const
{
    for (auto op = operations.rbegin(); op != operations.rend(); ++op)
        (*op)->undo(manager);
}

void GeomManager::recordOperation(std::shared_ptr<AssocOperation> op)
{
    const auto current = versions.find(currentVersion);
    geommanager_detail::require(current != versions.end(), __LINE__);
    current->second.operations.push_back(std::move(op));
}

void GeomManager::appendParent(const std::vector<int>& childId, const std::vector<int>& parentId,
                               const std::shared_ptr<vngeom::GeomAssoc>& map)
{
    AssocObject& child = getAssocObject(childId);
    const int n = child.history ? child.history->getNParents() : 0;
    std::vector<std::shared_ptr<vngeom::GeomAssoc>> maps =
        child.history ? geommanagerLeadingMaps(*child.history, n) : std::vector<std::shared_ptr<vngeom::GeomAssoc>>{};
    maps.push_back(map);
    std::shared_ptr<AssocHistory> history = geommanagerNumberedHistory(maps);
    child.parents.push_back(parentId);
    child.history = std::move(history);
}

void GeomManager::removeLastParent(AssocObject& object)
{
    const int n = object.history ? object.history->getNParents() : 0;
    geommanager_detail::require(n >= 1, __LINE__);
    std::shared_ptr<AssocHistory> history =
        n < 2 ? nullptr : geommanagerNumberedHistory(geommanagerLeadingMaps(*object.history, n - 1));
    object.parents.resize(static_cast<std::size_t>(n - 1));
    object.history = std::move(history);
}

void GeomManager::addParent(const std::vector<int>& childId, const std::vector<int>& parentId,
                            const std::shared_ptr<vngeom::GeomAssoc>& map)
{
    if (isRecording())
        recordOperation(std::make_shared<AssocOpAddParent>(childId, parentId, map, 1));
    appendParent(childId, parentId, map);
}

void GeomManager::createNewVersion(int version)
{
    geommanager_detail::require(!versions.empty(), __LINE__);
    if (version <= currentVersion)
        geommanager_detail::fail(__LINE__, "Internal_geometry_error",
                                 "New GeomManager version " + std::to_string(version) +
                                     " should be greater than current version " + std::to_string(currentVersion));
    geommanager_detail::require(std::prev(versions.end())->first == currentVersion, __LINE__);
    versions.emplace(version, AssocVersion{});
    currentVersion = version;
    pruneVersions();
}

void GeomManager::setVersion(int version)
{
    if (version == currentVersion)
        return;
    auto entry = versions.find(currentVersion);
    if (entry == versions.end())
        geommanager_detail::fail(__LINE__, "Internal_geometry_error",
                                 "Unknown GeomManager version" + std::to_string(version));
    geommanager_detail::require(versions.count(version) == 1, __LINE__);
    while (entry->first < version) {
        ++entry;
        entry->second.redo(*this);
    }
    while (version < entry->first) {
        entry->second.undo(*this);
        --entry;
    }
    currentVersion = version;
    pruneVersions();
}

void GeomManager::releaseVersion(int version)
{
    const auto entry = versions.find(version);
    geommanager_detail::require(entry != versions.end(), __LINE__);
    entry->second.released = true;
    pruneVersions();
}

void GeomManager::pruneVersions()
{
    const auto kept = [this](const std::pair<const int, AssocVersion>& entry) {
        return !entry.second.released || entry.first == currentVersion;
    };
    versions.erase(versions.begin(), std::find_if(versions.begin(), versions.end(), kept));
    versions.erase(std::find_if(versions.rbegin(), versions.rend(), kept).base(), versions.end());
}
