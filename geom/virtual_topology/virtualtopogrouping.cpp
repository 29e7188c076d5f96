/*
 * Partitions faces joined by edges flagged 1, and 3D domains joined by faces flagged 1, into
 * groups that can each become one entity. getCompositeComponents finds the connected components
 * and assigns them to output slots. For faces, a CompositeWalk then starts from the smallest
 * member of a component and spreads a consistent direction over its neighbours; domains are simply
 * taken along. Both group builders return false and leave their output as it was when no flag
 * equals 1.
 */
#include "tqgeom/virtualtopo.h"

#include "tqutil/concomp.h"
#include "tqutil/exception.h"

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace vngeom {

namespace {

// An index outside the vector, negative ones included, counts as not raised, so an empty or short
// flag vector is valid input.
bool raisedIn(const std::vector<int>& flags, int i)
{
    return i >= 0 && static_cast<std::size_t>(i) < flags.size() && flags[static_cast<std::size_t>(i)] != 0;
}

const DomAdj::AdjList& groupingList(const DomAdj::AdjLists& lists, int i)
{
    if (i < 0 || static_cast<std::size_t>(i) >= lists.size())
        throw vnbase::Exception("virtualtopo", __LINE__, "TOLVEX_assertion_failure");
    return lists[static_cast<std::size_t>(i)];
}

// Walks one component from its first member across the flagged edges, giving every member a
// direction consistent with its neighbours.
class CompositeWalk {
public:
    // The walker keeps references, so the topology, the adjacency and both flag vectors must
    // outlive it. direction_ has one entry per face, with 0 for a face not reached yet, and is not
    // reset between walk() calls.
    CompositeWalk(const VirtualTopo& topo, const DomAdj& adj, const std::vector<int>& meshKeepFlags,
                  const std::vector<int>& edgeFlags, bool perEntitySlots)
        : topo_(topo), edgUp_(adj.getAdjForDimPair(1, 2, IgnoreVoidRegions)),
          upEdg_(adj.getAdjForDimPair(2, 1, IgnoreVoidRegions)), meshKeepFlags_(meshKeepFlags),
          edgeFlags_(edgeFlags), perEntitySlots_(perEntitySlots), direction_(upEdg_.size(), 0)
    {
    }

    // Depth-first walk with an explicit stack. A face gets its direction before it is pushed, so
    // it enters the stack once, and the group lists faces in the order they are popped, beginning
    // with first.
    DomAdj::EdgeChain walk(int first)
    {
        DomAdj::EdgeChain group;
        std::vector<int> stack{first};
        direction_.at(static_cast<std::size_t>(first)) = DirAlong;
        while (!stack.empty()) {
            const int f = stack.back();
            stack.pop_back();
            const int dir = direction_[static_cast<std::size_t>(f)];
            group.emplace_back(f, static_cast<Direction>(dir));
            // raisedIn serves as the bounds check here; the flag must also be exactly 1, the value
            // getCompositeComponents looks for.
            for (const auto& [e, sign] : groupingList(upEdg_, f))
                if (raisedIn(edgeFlags_, e) && edgeFlags_[static_cast<std::size_t>(e)] == 1)
                    visitAcross(f, dir, groupingList(edgUp_, e), stack);
        }
        return group;
    }

private:
    // Tells whether a face may be part of a composite. With per-entity slots the flags alone
    // decide; otherwise a mesh-keep entry in fullEnts[2] is left out as well, and an index past
    // that list passes.
    bool joins(int x) const
    {
        if (raisedIn(meshKeepFlags_, x))
            return false;
        return perEntitySlots_ || static_cast<std::size_t>(x) >= topo_.fullEnts[2].size() ||
               !topo_.fullEnts[2][static_cast<std::size_t>(x)]->isMeshKeep();
    }

    void visitAcross(int f, int dir, const DomAdj::AdjList& sides, std::vector<int>& stack)
    {
        // Sides that may not join are removed before counting, so an edge between one joinable and
        // one excluded face is not crossed.
        DomAdj::AdjList listed;
        for (const auto& side : sides)
            if (joins(side.first))
                listed.push_back(side);
        if (listed.size() < 2)
            return;
        const int neighbour = listed[0].first == f ? listed[1].first : listed[0].first;
        // The orientation is looked up in the unfiltered sides. In 3D, two faces that both list
        // the edge with +1 have relative orientation -(1*1) = -1, so the neighbour gets the
        // opposite direction of f; with +1 and -1 it gets the same one. Outside 3D the direction
        // is passed on unchanged.
        const int nbDir = topo_.sdim == 3 ? dir * VirtualTopo::getRelativeOrientation(f, neighbour, sides) : dir;
        int& seen = direction_.at(static_cast<std::size_t>(neighbour));
        if (seen == 0) {
            seen = nbDir;
            stack.push_back(neighbour);
        } else if (seen != nbDir) {
            // A face reached again with the other direction means that no consistent orientation
            // exists, as on a Moebius band. Outside 3D the start direction is carried everywhere,
            // so a mismatch there can only be an internal error.
            if (topo_.sdim == 3)
                throw vnbase::Exception("virtualtopo", __LINE__, "Failed_to_create_composite_face", "Fac", f + 1,
                                        "Non-orientable composite");
            throw vnbase::Exception("virtualtopo", __LINE__, "Internal_geometry_error");
        }
    }

    const VirtualTopo& topo_;
    const DomAdj::AdjLists& edgUp_;
    const DomAdj::AdjLists& upEdg_;
    const std::vector<int>& meshKeepFlags_;
    const std::vector<int>& edgeFlags_;
    bool perEntitySlots_;
    std::vector<int> direction_;
};

}  // namespace

// Along when the two faces use the shared edge in opposite directions, against when they use it in
// the same one.
Direction VirtualTopo::getRelativeOrientation(int f1, int f2, const DomAdj::AdjList& edgeFaces)
{
    return static_cast<Direction>(-DomAdj::getDirection(edgeFaces, f1) * DomAdj::getDirection(edgeFaces, f2));
}

// Connects upper entities through lower ones flagged 1 and reports the components with their
// slots. When it returns false, slots and components are not written.
bool VirtualTopo::getCompositeComponents(const DomAdj::AdjLists& lowerToUpper, const DomAdj::AdjLists& upperToLower,
                                         const std::vector<int>& exclude, const std::vector<int>& lowerFlags,
                                         bool perEntitySlots, std::vector<int>& slots,
                                         std::vector<std::vector<int>>& components) const
{
    const std::size_t numLower = std::min(lowerToUpper.size(), lowerFlags.size());
    if (std::find(lowerFlags.begin(), lowerFlags.begin() + static_cast<std::ptrdiff_t>(numLower), 1) ==
        lowerFlags.begin() + static_cast<std::ptrdiff_t>(numLower))
        return false;
    const std::size_t numUpper = upperToLower.size();
    std::vector<int> from, to;
    for (std::size_t l = 0; l < numLower; ++l) {
        if (lowerFlags[l] != 1)
            continue;
        std::vector<int> upper;
        // Excluded entities take part in no connection, so they end up as components of their own.
        for (const auto& [u, sign] : lowerToUpper[l])
            if (!raisedIn(exclude, u))
                upper.push_back(u);
        if (upper.size() < 2)
            continue;
        if (static_cast<std::size_t>(upper[0]) >= numUpper || static_cast<std::size_t>(upper[1]) >= numUpper ||
            upper[0] < 0 || upper[1] < 0)
            throw vnbase::Exception("virtualtopo", __LINE__, "TOLVEX_assertion_failure");
        // Just the first two remaining entities are linked, and in both directions, so the
        // connection graph is symmetric.
        from.insert(from.end(), {upper[0], upper[1]});
        to.insert(to.end(), {upper[1], upper[0]});
    }
    std::vector<int> labels(numUpper, 0);
    concomp(labels, from, to);
    const int count = labels.empty() ? 0 : *std::max_element(labels.begin(), labels.end());
    components.assign(static_cast<std::size_t>(count), {});
    // Labels start at 1, hence the shift. Filling in ascending order makes element 0 the smallest
    // member of its component, which the slots below and the face walk use as its start.
    for (std::size_t u = 0; u < numUpper; ++u)
        components[static_cast<std::size_t>(labels[u] - 1)].push_back(static_cast<int>(u));
    // With per-entity slots a component sits at the index of its smallest member and the other
    // members' slots stay -1: components {0,2} and {1} give slots {0,1,-1}. Otherwise slots are
    // numbered by component, here {0,1}.
    if (perEntitySlots) {
        slots.assign(numUpper, -1);
        for (std::size_t c = 0; c < components.size(); ++c)
            slots[static_cast<std::size_t>(components[c][0])] = static_cast<int>(c);
    } else {
        slots.resize(components.size());
        for (std::size_t c = 0; c < slots.size(); ++c)
            slots[c] = static_cast<int>(c);
    }
    return true;
}

bool VirtualTopo::getCompositeEnt2DGroups(const DomAdj& adj, const std::vector<int>& meshKeepFlags,
                                          const std::vector<int>& edgeFlags, Groups& out, bool perEntitySlots) const
{
    std::vector<int> slots;
    std::vector<std::vector<int>> components;
    const DomAdj::AdjLists& edgUp = adj.getAdjForDimPair(1, 2, IgnoreVoidRegions);
    if (!getCompositeComponents(edgUp, adj.getAdjForDimPair(2, 1, IgnoreVoidRegions), meshKeepFlags, edgeFlags,
                                perEntitySlots, slots, components))
        return false;
    CompositeWalk walk(*this, adj, meshKeepFlags, edgeFlags, perEntitySlots);
    out.assign(slots.size(), {});
    for (std::size_t s = 0; s < slots.size(); ++s) {
        if (slots[s] == -1)
            continue;
        const int first = components[static_cast<std::size_t>(slots[s])][0];
        // An excluded face keeps its slot but gets an empty group, so the numbering of the other
        // slots does not shift.
        if (!raisedIn(meshKeepFlags, first))
            out[s] = walk.walk(first);
    }
    return true;
}

bool VirtualTopo::getCompositeDom3DGroups(const DomAdj& adj, const std::vector<int>& faceFlags, Groups& out,
                                          bool perEntitySlots) const
{
    std::vector<int> slots;
    std::vector<std::vector<int>> components;
    const DomAdj::AdjLists& facDom = adj.getAdjForDimPair(2, 3, IgnoreVoidRegions);
    if (!getCompositeComponents(facDom, adj.getAdjForDimPair(3, 2, IgnoreVoidRegions), {}, faceFlags, perEntitySlots,
                                slots, components))
        return false;
    out.assign(slots.size(), {});
    // A slot of -1 leaves an empty group. No exclusion list is passed for domains, so every
    // component is copied whole, in ascending order.
    for (std::size_t s = 0; s < slots.size(); ++s)
        if (slots[s] != -1)
            for (int domain : components[static_cast<std::size_t>(slots[s])])
                out[s].emplace_back(domain, DirAlong);
    return true;
}

}  // namespace vngeom
