/*
 * Dumps the association graph to standard error, nodes first and then parent edges, and reports
 * cycles. visitValue serves two purposes in turn: printAssocGraph stores each object's number in
 * it to print edges as numbers, then resets it to 0 so that checkCycles can use it as a visited
 * flag. checkCycles relies on that reset, as it does not expand an object whose value is not 0.
 */
#include "tqgeom/geommanager.h"

#include "geommanagerfailures.h"

#include <algorithm>
#include <cstddef>
#include <iostream>
#include <ostream>

namespace {

// "[", the ints separated by " ", "]".
std::ostream& geommanagerPrintId(std::ostream& out, const std::vector<int>& id)
{
    out << "[";
    for (std::size_t i = 0; i < id.size(); ++i)
        out << (i ? " " : "") << id[i];
    return out << "]";
}

// One node on the path of the cycle walk, with its next parent.
struct GeomManagerCycleFrame {
    // Points at an ID in the caller's list or in a parents list; neither may change during the
    // walk.
    const std::vector<int>* id;
    const AssocObject* object;
    std::size_t nextParent;
};

}  // namespace

void GeomManager::printAssocGraph() const
{
    std::vector<std::vector<int>> ids;
    int deleted = 0;
    for (auto it = objects.begin(); it != objects.end(); ++it) {
        // An entry with a null object is what removeRef leaves behind, so it is counted but gets
        // no number.
        if (it->second)
            ids.push_back(it->first);
        else
            ++deleted;
    }
    // Sorting makes the numbering independent of the container's iteration order.
    std::sort(ids.begin(), ids.end());
    for (std::size_t i = 0; i < ids.size(); ++i)
        getAssocObject(ids[i]).visitValue = static_cast<int>(i);

    std::ostream& out = std::cerr;
    out << "=============== Associativity graph nodes ===================" << std::endl;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        const AssocObject& object = getAssocObject(ids[i]);
        geommanagerPrintId(out << i << ": ", ids[i]) << " count = " << object.refCount;
        int nParents = 0;
        if (object.history) {
            object.history->sizeToStream(out << " ");
            nParents = object.history->getNParents();
        }
        // Without a history the expected number is 0, so parents held without one are reported as
        // well.
        if (static_cast<std::size_t>(nParents) != object.parents.size())
            out << " Error: Number of parents = " << object.parents.size();
        out << std::endl;
    }
    out << "Number of deleted entries = " << deleted << std::endl;
    out << "=============== Associativity graph edges ===================" << std::endl;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        out << i << ": ";
        for (const auto& parentId : getAssocObject(ids[i]).parents) {
            // A removed parent has no number to print, so its ID is shown instead.
            if (hasAssoc(parentId))
                out << getAssocObject(parentId).visitValue << " ";
            else
                geommanagerPrintId(out << "(Missing parent ", parentId) << ") ";
        }
        out << std::endl;
    }
    out << "=============================================================" << std::endl;

    // Reset once for all starts, not between them: an object expanded from one start is not
    // expanded again from the next.
    for (const auto& id : ids)
        getAssocObject(id).visitValue = 0;
    for (const auto& id : ids)
        checkCycles(id);
}

void GeomManager::checkCycles(const std::vector<int>& id) const
{
    // Depth first over the parents without recursion; the frames are the path from id.
    std::vector<GeomManagerCycleFrame> path;
    const auto visit = [this, &path](const std::vector<int>& at) {
        AssocObject& object = getAssocObject(at);
        if (object.visitValue == 0) {
            object.visitValue = 1;
            path.push_back({&at, &object, 0});
            return;
        }
        const auto onPath = [&at](const GeomManagerCycleFrame& frame) { return *frame.id == at; };
        // Visited but not on the path means a second route to a shared ancestor, which is no
        // cycle.
        if (std::none_of(path.begin(), path.end(), onPath))
            return;
        // The path is printed from its start, including what leads into the cycle. For 1 -> 2 -> 3
        // -> 2 the line reads "Cycle detected: [[1] [2] [3]] [2]".
        std::ostream& out = std::cerr;
        out << "Cycle detected: [";
        for (std::size_t i = 0; i < path.size(); ++i)
            geommanagerPrintId(out << (i ? " " : ""), *path[i].id);
        geommanagerPrintId(out << "] ", at) << std::endl;
    };
    visit(id);
    while (!path.empty()) {
        // visit may push a frame and move the others, so top must not be used after that call.
        GeomManagerCycleFrame& top = path.back();
        if (top.nextParent == top.object->parents.size())
            path.pop_back();
        else
            visit(top.object->parents[top.nextParent++]);
    }
}
