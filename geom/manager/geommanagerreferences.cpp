#include "tqgeom/geommanager.h"

#include "geommanagerfailures.h"

#include <cstddef>

namespace {

// One object whose ancestors keepsHistory is still walking, with its next parent.
struct GeomManagerKeepFrame {
    AssocObject* object;
    std::size_t nextParent;
};

}  // namespace

void GeomManager::addAssocRef(const std::vector<int>& id) { addRefs(id, 1); }

void GeomManager::addAssocRef(const std::vector<std::vector<int>>& ids)
{
    for (const auto& id : ids)
        addRefs(id, 1);
}

void GeomManager::addRemoveRefs(const std::vector<std::vector<int>>& ids, const std::vector<int>& signs)
{
    geommanager_detail::require(signs.size() <= ids.size(), __LINE__);
    for (std::size_t i = 0; i < signs.size(); ++i) {
        if (signs[i] == -1)
            removeRef(ids[i]);
        else if (signs[i] == 1)
            addRefs(ids[i], 1);
    }
}

void GeomManager::removeAssoc(const std::vector<int>& id) { removeRef(id); }

int GeomManager::getNAssocObjects() const
{
    int n = 0;
    for (auto it = objects.begin(); it != objects.end(); ++it)
        n += it->second != nullptr;
    return n;
}

void GeomManager::cleanupGraph()
{
    advanceVisitStamp(3);
    const int s = visitStamp;
    const auto count = [s](AssocObject& object) {
        if (object.visitMark != s) {
            object.visitMark = s;
            object.visitValue = object.refCount;
        }
    };
    for (auto it = objects.begin(); it != objects.end(); ++it) {
        AssocObject* object = it->second.get();
        if (!object)
            continue;
        count(*object);
        geommanager_detail::require(object->history || object->parents.empty(), __LINE__);
        if (!object->history)
            continue;
        for (const auto& parentId : object->parents) {
            AssocObject& parent = getAssocObject(parentId);
            count(parent);
            --parent.visitValue;
        }
    }
    advanceVisitStamp(1);
    const int t = visitStamp;
    int cut = 0;
    for (auto it = objects.begin(); it != objects.end(); ++it)
        if (it->second && !keepsHistory(*it->second, t))
            ++cut;
    if (cut == 0)
        return;
    for (auto it = objects.begin(); it != objects.end(); ++it) {
        // Held here: releasing its parents must not free the object being cut.
        const std::shared_ptr<AssocObject> object = it->second;
        if (!object || !object->history || object->visitValue != 0)
            continue;
        for (const auto& parentId : object->parents)
            removeRef(parentId);
        if (isRecording())
            recordOperation(std::make_shared<AssocOpClearParents>(it->first, object->parents, object->history));
        object->parents.clear();
        object->history = nullptr;
    }
}

bool GeomManager::keepsHistory(AssocObject& object, int t) const
{
    // Depth first over the parents without recursion, in the order a recursive walk takes.
    std::vector<GeomManagerKeepFrame> walking;
    // 1 or 0 when the object's answer is known at once, -1 once its parents are to be walked.
    const auto enter = [t, &walking](AssocObject& o) {
        if (o.visitMark == t)
            return o.visitValue != 0 ? 1 : 0;
        o.visitMark = t;
        geommanager_detail::require(o.visitValue >= 0, __LINE__);
        if (o.visitValue > 0)
            return 1;
        geommanager_detail::require(o.history || o.parents.empty(), __LINE__);
        if (!o.history)
            return 0;
        walking.push_back({&o, 0});
        return -1;
    };
    int answer = enter(object);
    while (!walking.empty()) {
        GeomManagerKeepFrame& top = walking.back();
        if (answer == 1) {
            top.object->visitValue = 1;
            walking.pop_back();
            continue;
        }
        if (top.nextParent == top.object->parents.size()) {
            walking.pop_back();
            answer = 0;
            continue;
        }
        answer = enter(getAssocObject(top.object->parents[top.nextParent++]));
    }
    return answer == 1;
}
