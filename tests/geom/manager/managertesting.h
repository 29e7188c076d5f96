#pragma once

#include "../base/standinkernel.h"

#include "tqgeom/geommanager.h"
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

// A map between squares: output vertex k from vertices[k], output edge k from edges[k]
// (signed labels), the domain and the exterior kept.
inline std::shared_ptr<vngeom::GeomAssoc> squareMap(const std::vector<int>& vertices, const std::vector<int>& edges)
{
    auto map = vngeom::GeomAssoc::createIdentity({4, 4, 1}, false);
    map->setAssocMapFromLabels(0, vertices, 4);
    map->setAssocMapFromLabels(1, edges, 4);
    return map;
}

inline std::shared_ptr<vngeom::GeomAssoc> squareIdentity() { return squareMap({0, 1, 2, 3}, {0, 1, 2, 3}); }

// A map between squares whose input entities of dimension d listed in images[d] reach the output
// entity given there (input k to output images[d][k], negative: none); the exterior reaches
// the exterior, the domain only where images[2] says.
inline std::shared_ptr<vngeom::GeomAssoc> partialSquareMap(const std::vector<std::vector<int>>& images)
{
    auto map = std::make_shared<vngeom::GeomAssoc>(2);
    const std::vector<int> outputs{4, 4, 2};
    for (int d = 0; d <= 2; ++d)
        map->setAssocMap(d, images[static_cast<std::size_t>(d)], outputs[static_cast<std::size_t>(d)]);
    return map;
}

using ParentMaps = std::vector<std::pair<std::vector<int>, std::shared_ptr<vngeom::GeomAssoc>>>;

// A square object id made from the parents, each by its map; a root without parents.
inline void addSquare(GeomManager& manager, const std::vector<int>& id, const ParentMaps& parents, int keepInfo = 0)
{
    Ids parentIds;
    std::vector<AssocHistory::Entry> entries;
    for (std::size_t k = 0; k < parents.size(); ++k) {
        parentIds.push_back(parents[k].first);
        entries.emplace_back(static_cast<int>(k), parents[k].second);
    }
    const auto history = parents.empty() ? nullptr : std::make_shared<AssocHistory>(entries);
    manager.addAssoc({square(history)}, {id}, parentIds, keepInfo);
}

// (row, column, value) of every stored entry.
using Cells = std::vector<std::tuple<int, int, double>>;
inline Cells cellsOf(const Sparse& m)
{
    std::vector<std::pair<int, int>> at;
    m.getEntries(at);
    std::vector<double> values(at.size());
    if (!at.empty())
        m.getReal(values.data());
    Cells out;
    for (std::size_t k = 0; k < at.size(); ++k)
        out.emplace_back(at[k].first, at[k].second, values[k]);
    return out;
}

}  // namespace managertesting
