#include "tqgeom/geommanager.h"

#include "ancestormapbranches.h"
#include "geommanagerfailures.h"

#include <cstddef>

namespace {

// An object whose parents collectAncestorMaps is walking: its list, whether this object adds
// its branch to each entry, the next parent and where the current parent's entries begin.
struct GeomManagerAncestorWalk {
    const std::vector<int>* id;
    AssocObject* object;
    std::vector<AncestorMap>* out;
    std::vector<bool> addsBranch;
    std::size_t nextParent = 0;
    std::size_t parentBegin = 0;
};

// Appends copies of the entries of from to out, which may be from itself.
void geommanagerAppendCopies(const std::vector<AncestorMap>& from, std::vector<AncestorMap>& out)
{
    const std::size_t n = from.size();
    out.reserve(out.size() + n);
    for (std::size_t k = 0; k < n; ++k)
        out.push_back(from[k]);
}

// Sorts the list and merges entries of one path into the first, the maps summed.
void geommanagerMergePaths(std::vector<AncestorMap>& list)
{
    geommanager_detail::sortAncestorMaps(list);
    std::size_t kept = 0;
    for (std::size_t k = 0; k < list.size(); ++k) {
        if (kept > 0 && geommanager_detail::samePath(list[kept - 1], list[k])) {
            auto sum = std::make_shared<vngeom::GeomAssoc>(-1);
            sum->sum(*list[kept - 1].map, *list[k].map);
            list[kept - 1].map = std::move(sum);
            continue;
        }
        if (kept != k)
            list[kept] = std::move(list[k]);
        ++kept;
    }
    list.resize(kept);
}

// The branch an object with positive keep info puts on the paths it is reached by.
BranchId geommanagerOwnBranch(const std::vector<int>& id, int keepInfo)
{
    geommanager_detail::require(!id.empty() && ((keepInfo & 4) == 0 || id.size() >= 3), __LINE__);
    return {(keepInfo & 2) != 0 ? -id[0] : id[0], (keepInfo & 4) != 0 ? id[2] : 0};
}

// The entries the walk's current parent brought, carried through the parent's map.
void geommanagerComposeParent(GeomManagerAncestorWalk& walk, bool withExtraDomains)
{
    AssocObject& object = *walk.object;
    const std::size_t p = walk.nextParent - 1;
    const std::vector<int>& own = *walk.id;
    const std::vector<int>& parentId = object.parents[p];
    const bool addsBranch = own.empty() || parentId.empty() || parentId.front() != own.front();
    const std::shared_ptr<vngeom::GeomAssoc>& parentMap = object.history->getParentMap(static_cast<int>(p));
    geommanager_detail::require(parentMap != nullptr, __LINE__);
    std::vector<AncestorMap>& list = *object.ancestorMaps;
    for (std::size_t k = walk.parentBegin; k < list.size(); ++k) {
        auto composed = std::make_shared<vngeom::GeomAssoc>(-1);
        composed->composeAssoc(*parentMap, *list[k].map, withExtraDomains);
        list[k].map = std::move(composed);
    }
    walk.addsBranch.resize(list.size(), addsBranch);
}

// The object's own branch on the flagged entries, the paths merged, and the list appended to
// the walk's destination.
void geommanagerFinishWalk(GeomManagerAncestorWalk& walk)
{
    AssocObject& object = *walk.object;
    std::vector<AncestorMap>& list = *object.ancestorMaps;
    if (object.keepInfo > 0) {
        const BranchId branch = geommanagerOwnBranch(*walk.id, object.keepInfo);
        for (std::size_t k = 0; k < list.size(); ++k)
            if (walk.addsBranch[k])
                list[k].branches.push_back(branch);
    }
    geommanagerMergePaths(list);
    geommanagerAppendCopies(list, *walk.out);
}

// Depth first up the parents from id, in parent order, releasing the ancestor maps of every
// object met; visit(object) tells whether to go on to its parents.
template <typename Visit>
void geommanagerWalkUp(const GeomManager& manager, const std::vector<int>& id, Visit visit)
{
    // The parents go on the stack last first.
    std::vector<const std::vector<int>*> walking{&id};
    while (!walking.empty()) {
        AssocObject& object = manager.getAssocObject(*walking.back());
        walking.pop_back();
        object.ancestorMaps = nullptr;
        if (!visit(object) || !object.history)
            continue;
        for (auto parent = object.parents.rbegin(); parent != object.parents.rend(); ++parent)
            walking.push_back(&*parent);
    }
}

}  // namespace

int GeomManager::prepareAncestorMarks(const std::vector<std::vector<int>>& toIds,
                                      const std::vector<std::vector<int>>& fromIds)
{
    advanceVisitStamp(3);
    for (const auto& id : toIds)
        markAncestors(id);
    int counter = 0;
    for (const auto& id : fromIds)
        markCommonAncestors(id, counter);
    advanceVisitStamp(1);
    return counter;
}

void GeomManager::markAncestors(const std::vector<int>& id)
{
    const int s = visitStamp;
    geommanagerWalkUp(*this, id, [s](AssocObject& object) {
        if (object.visitMark == s)
            return false;
        object.visitMark = s;
        return true;
    });
}

void GeomManager::markCommonAncestors(const std::vector<int>& id, int& counter)
{
    const int s = visitStamp;
    geommanagerWalkUp(*this, id, [s, &counter](AssocObject& object) {
        if (object.visitMark == s) {
            object.visitMark = s + 1;
            object.visitValue = counter++;
            return false;
        }
        if (object.visitMark == s + 1 || object.visitMark == s + 2)
            return false;
        object.visitMark = s + 2;
        return true;
    });
}

void GeomManager::collectAncestorMaps(const std::vector<int>& id, std::vector<AncestorMap>& out, bool withExtraDomains)
{
    // Depth first without recursion; an object's list exists from its first visit on, so a
    // visit while it is being built takes what it holds then.
    std::vector<GeomManagerAncestorWalk> walking;
    // Starts the object's list and pushes its walk when its parents are to be followed.
    const auto enter = [this, &walking](const std::vector<int>& objectId, std::vector<AncestorMap>& into) {
        AssocObject& object = getAssocObject(objectId);
        if (object.ancestorMaps) {
            geommanagerAppendCopies(*object.ancestorMaps, into);
            return;
        }
        object.ancestorMaps = std::make_shared<std::vector<AncestorMap>>();
        GeomManagerAncestorWalk walk{&objectId, &object, &into, {}};
        if (object.visitMark == visitStamp) {
            object.ancestorMaps->push_back(
                {object.visitValue, -1, {}, vngeom::GeomAssoc::createIdentity(object.nEntities, false)});
            walk.addsBranch.push_back(false);
        } else if (object.history && object.visitMark != visitStamp + 2) {
            walking.push_back(std::move(walk));
            return;
        }
        geommanagerFinishWalk(walk);
    };
    enter(id, out);
    while (!walking.empty()) {
        GeomManagerAncestorWalk& walk = walking.back();
        AssocObject& object = *walk.object;
        if (walk.nextParent > 0)
            geommanagerComposeParent(walk, withExtraDomains);
        if (walk.nextParent == object.parents.size()) {
            if (object.ancestorMaps->empty())
                object.visitMark = visitStamp + 2;
            geommanagerFinishWalk(walk);
            walking.pop_back();
            continue;
        }
        walk.parentBegin = object.ancestorMaps->size();
        // Entering may grow walking: walk is not used after it.
        enter(object.parents[walk.nextParent++], *object.ancestorMaps);
    }
}
