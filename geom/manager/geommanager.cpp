/*
 * Creates, copies and looks up the association records that tie a geometry object's id to its
 * parents and to the maps leading to them. A record pairs its history with a parents list in the
 * same order, and other code indexes both with one position. Copying a manager copies each record,
 * while the parent maps themselves stay shared between the copies. Lookups distinguish an id that
 * is absent from one stored with a null record, and the accessors that need a record throw on
 * both.
 */
#include "tqgeom/geommanager.h"

#include "geommanagerfailures.h"

namespace {

constexpr unsigned int geommanagerInitialKeys = 1000;

// A new history holding the very maps of source.
std::shared_ptr<AssocHistory> geommanagerSharedMaps(const AssocHistory& source)
{
    std::vector<AssocHistory::Entry> entries;
    entries.reserve(static_cast<std::size_t>(source.getNParents()));
    for (int k = 0; k < source.getNParents(); ++k)
        entries.emplace_back(source.getParentIndex(k), source.getParentMap(k));
    return std::make_shared<AssocHistory>(entries);
}

}  // namespace

// Translates the history's parent indices into ids, so that parents[i] belongs to the history's
// map i. With parentIds {A, B, C} and history indices {2, 0}, parents becomes {C, A}; B is left
// out because no map refers to it. An empty parentIds leaves parents empty even when a history is
// given.
AssocObject::AssocObject(int refCount, const std::shared_ptr<AssocHistory>& history,
                         const std::vector<std::vector<int>>& parentIds, int keepInfo,
                         const std::vector<int>& nEntities)
    : refCount(refCount), history(history), keepInfo(keepInfo), nEntities(nEntities)
{
    if (parentIds.empty())
        return;
    if (!history)
        geommanager_detail::assertionFailure(__LINE__);
    parents.reserve(static_cast<std::size_t>(history->getNParents()));
    for (int i = 0; i < history->getNParents(); ++i) {
        const int at = history->getParentIndex(i);
        // The history's indices must address parentIds; one outside it would name a parent that
        // has no id.
        if (at < 0 || static_cast<std::size_t>(at) >= parentIds.size())
            geommanager_detail::assertionFailure(__LINE__);
        parents.push_back(parentIds[static_cast<std::size_t>(at)]);
    }
}

// The adjacency snapshot is duplicated, whereas the history is rebuilt around the same map
// objects. The collected ancestorMaps are not carried over, so the copy starts without them.
AssocObject::AssocObject(const AssocObject& other)
    : refCount(other.refCount),
      history(other.history ? geommanagerSharedMaps(*other.history) : nullptr),
      parents(other.parents),
      keepInfo(other.keepInfo),
      nEntities(other.nEntities),
      adjInfo(other.adjInfo ? std::make_shared<AssocAdjInfo>(*other.adjInfo) : nullptr),
      visitMark(other.visitMark),
      visitValue(other.visitValue)
{
}

GeomManager::GeomManager() : objects(geommanagerInitialKeys) { versions[0] = AssocVersion{}; }

// The visit stamp is copied along with the records' visit marks, because the marks have meaning
// only relative to it.
GeomManager::GeomManager(const GeomManager& other) : objects(other.objects.getNInserted()), visitStamp(other.visitStamp)
{
    versions[0] = AssocVersion{};
    for (auto it = other.objects.begin(); it != other.objects.end(); ++it) {
        const auto& [id, object] = *it;
        // Ids stored with a null record are not taken into the copy.
        if (!object)
            continue;
        if (!objects.insert(id, std::make_shared<AssocObject>(*object)).second)
            geommanager_detail::assertionFailure(__LINE__);
    }
}

GeomManager::~GeomManager() = default;

std::string GeomManager::getClassID() const { return "GeomManager"; }

bool GeomManager::hasAssoc(const std::vector<int>& id) const
{
    const std::shared_ptr<AssocObject>* object = objects.find(id);
    return object && *object;
}

const std::vector<std::vector<int>>& GeomManager::getParents(const std::vector<int>& id) const
{
    const std::shared_ptr<AssocObject>* object = objects.find(id);
    if (!object || !*object)
        geommanager_detail::assertionFailure(__LINE__);
    return (*object)->parents;
}

AssocObject& GeomManager::getAssocObject(const std::vector<int>& id) const
{
    const std::shared_ptr<AssocObject>* object = objects.find(id);
    // Two separate tests, so that the line number in the failure tells a missing id from a null
    // record.
    if (!object)
        geommanager_detail::assertionFailure(__LINE__);
    if (!*object)
        geommanager_detail::assertionFailure(__LINE__);
    return **object;
}
