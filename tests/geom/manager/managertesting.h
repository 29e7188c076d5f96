#pragma once

#include "../base/standinkernel.h"

#include "geommanager.h"
#include "tqtolvexgeom/parttables.h"
#include "tqtolvexgeom/tolvex2part.h"

#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

// The graph's private editing routines, for the tests.
class GeomManagerProbe {
public:
    static void advanceVisitStamp(GeomManager& m, int n) { m.advanceVisitStamp(n); }
    static void removeRef(GeomManager& m, const std::vector<int>& id) { m.removeRef(id); }
    static void addRefs(GeomManager& m, const std::vector<int>& id, int n) { m.addRefs(id, n); }
    static void detachLastParent(GeomManager& m, const std::vector<int>& id) { m.detachLastParent(id); }
    static void addParent(GeomManager& m, const std::vector<int>& child, const std::vector<int>& parent,
                          const std::shared_ptr<vngeom::GeomAssoc>& map)
    {
        m.addParent(child, parent, map);
    }
};

namespace managertesting {

using Ids = std::vector<std::vector<int>>;

// The key of a one-level failure raised by the graph.
template <typename F>
std::string failure(F f)
{
    try {
        f();
    } catch (const vnbase::Exception& e) {
        if (e.getDepth() != 1 || e.getFile(0) != "geommanager")
            return "not one geommanager level: " + e.toString();
        return e.getMessage(0);
    }
    return "no failure";
}

// A history whose entries map from the given positions of an operation's inputs.
inline std::shared_ptr<AssocHistory> historyFrom(const std::vector<int>& parentIndices)
{
    return std::make_shared<AssocHistory>(parentIndices, 2);
}

// A history of identity maps of the counts, entry k mapping from input parentIndices[k].
inline std::shared_ptr<AssocHistory> identityHistory(const std::vector<int>& parentIndices,
                                                     const std::vector<int>& counts)
{
    std::vector<AssocHistory::Entry> entries;
    for (int p : parentIndices)
        entries.emplace_back(p, vngeom::GeomAssoc::createIdentity(counts, false));
    return std::make_shared<AssocHistory>(entries);
}

inline std::string idText(const std::vector<int>& id)
{
    std::string text = "[";
    for (std::size_t i = 0; i < id.size(); ++i)
        text += (i ? " " : "") + std::to_string(id[i]);
    return text + "]";
}

// "create [id] +1", "ref [id] -1", "parent [id] [parent] +1" or "clear [id]".
inline std::string describe(const AssocOperation& op)
{
    const auto sign = [](int s) { return std::string(s > 0 ? " +" : " ") + std::to_string(s); };
    if (const auto* c = dynamic_cast<const AssocOpCreate*>(&op))
        return "create " + idText(c->id) + sign(c->sign);
    if (const auto* r = dynamic_cast<const AssocOpRefCount*>(&op))
        return "ref " + idText(r->id) + sign(r->delta);
    if (const auto* p = dynamic_cast<const AssocOpAddParent*>(&op))
        return "parent " + idText(p->id) + " " + idText(p->parentId) + sign(p->sign);
    if (const auto* k = dynamic_cast<const AssocOpClearParents*>(&op))
        return "clear " + idText(k->id);
    return "unknown";
}

// The operations recorded in the version, described in order.
inline std::vector<std::string> recorded(const GeomManager& manager, int version)
{
    std::vector<std::string> out;
    for (const auto& op : manager.getVersions().at(version).operations)
        out.push_back(describe(*op));
    return out;
}

inline std::vector<int> versionNumbers(const GeomManager& manager)
{
    std::vector<int> out;
    for (const auto& entry : manager.getVersions())
        out.push_back(entry.first);
    return out;
}

// What the graph keeps of one present object.
struct Node {
    int refCount;
    Ids parents;
    std::vector<int> nEntities;
    int keepInfo;
    const AssocHistory* history;
    friend bool operator==(const Node&, const Node&) = default;
};

// The present objects by ID.
inline std::map<std::vector<int>, Node> present(const GeomManager& manager)
{
    std::map<std::vector<int>, Node> out;
    for (auto it = manager.getObjects().begin(); it != manager.getObjects().end(); ++it) {
        const auto& [id, object] = *it;
        if (object)
            out[id] = {object->refCount, object->parents, object->nEntities, object->keepInfo, object->history.get()};
    }
    return out;
}

// A stand-in unit square part: 4 vertices, 4 edges, one domain; history as given (null: none).
inline std::shared_ptr<Geom> square(const std::shared_ptr<AssocHistory>& history)
{
    std::shared_ptr<Geom> part = Tolvex2Part::fromTables(tqtolvexgeom::rectangleTables(0, 0, 1, 1));
    part->setAssocHistory(history);
    return part;
}

inline std::vector<int> countsOf(const Geom& geom)
{
    std::vector<int> counts;
    geom.getNEnt(counts);
    return counts;
}

}  // namespace managertesting
