/*
 * Finds connected components, either over entities of all dimensions together or within a set of
 * entities of one dimension. Each method gathers pairs of connected entities from the graphs or
 * cached lists of DomAdj and passes them to conComp. The whole-domain methods share one helper
 * that numbers all dimensions consecutively. The set-based methods differ only in which pairs they
 * accept, and share a final step that numbers the components from 1.
 */
#include "tqgeom/domadj.h"

#include "domadjfailures.h"

#include "tqutil/concomp.h"
#include "tqutil/exception.h"

#include <algorithm>
#include <string>

namespace vngeom {

using namespace domadj_detail;

int DomAdj::getNumConComp() const
{
    std::vector<std::vector<int>> sel;
    std::vector<int> offsets, comp;
    return getEntityConCompIDAux(sel, offsets, comp);
}

int DomAdj::getEntityConCompIDAux(std::vector<std::vector<int>>& sel, std::vector<int>& offsets,
                                  std::vector<int>& comp) const
{
    if (!sel.empty() && static_cast<int>(sel.size()) != sdim_ + 1)
        assertionFailure(__LINE__, "Selection needs one row per dimension");
    const bool selected = !sel.empty();
    // All dimensions share one numbering. With 4 vertices, 4 edges and 1 region the offsets are 0,
    // 4 and 8, so region 1 touching edge 2 gives the pair (8, 6).
    offsets.assign(sdim_ + 1, 0);
    int total = 0;
    for (int d = 0; d <= sdim_; ++d) {
        offsets[d] = total;
        if (!selected) {
            total += numEnt_[d];
            continue;
        }
        if (static_cast<int>(sel[d].size()) != numEnt_[d])
            assertionFailure(__LINE__, "Selection row length differs from the entity count");
        int local = 0;
        // The caller's flags are overwritten: a 1 becomes the one-based position among the
        // selected entities of its row, anything else 0. {1, 0, 1, 2} turns into {1, 0, 2, 0}, and
        // callers look up comp through these numbers.
        for (int& flag : sel[d]) flag = flag == 1 ? ++local : 0;
        total += local;
    }

    std::vector<std::pair<int, int>> connections;
    for (int d = 1; d <= sdim_; ++d) {
        for (int lower = 0; lower < d; ++lower) {
            const GraphView view = graphFor(d, lower);
            for (const Graph::Entry& e : *view.entries) {
                int a = view.reversed ? e[1] : e[0];
                const int b = view.reversed ? e[0] : e[1];
                if (d == sdim_) {
                    // Void regions connect nothing, so parts that have only the void in common
                    // stay separate components.
                    if (a <= 0) continue;
                    a -= 1;
                }
                checkEntity(d, a);
                checkEntity(lower, b);
                if (!selected) {
                    connections.emplace_back(offsets[d] + a, offsets[lower] + b);
                } else if (sel[d][a] != 0 && sel[lower][b] != 0) {
                    connections.emplace_back(offsets[d] + sel[d][a] - 1, offsets[lower] + sel[lower][b] - 1);
                }
            }
        }
    }
    return conComp(comp, total, connections, true);
}

int DomAdj::getEntityConCompID(std::vector<std::vector<int>>& out) const
{
    std::vector<std::vector<int>> sel;
    std::vector<int> offsets, comp;
    const int n = getEntityConCompIDAux(sel, offsets, comp);
    out.resize(sdim_ + 1);
    for (int d = 0; d <= sdim_; ++d) {
        // The region row has an extra first place for the void, so region 1 sits at index 1 and a
        // newly made row holds 0 before it.
        const int shift = d == sdim_ ? 1 : 0;
        out[d].resize(numEnt_[d] + shift, 0);
        for (int k = 0; k < numEnt_[d]; ++k) out[d][k + shift] = comp[offsets[d] + k];
    }
    return n;
}

int DomAdj::getEntityConCompID(std::vector<std::vector<int>>& sel, std::vector<std::vector<int>>& out) const
{
    // getEntityConCompIDAux takes an empty selection to mean all entities, so it has to be
    // rejected here.
    if (static_cast<int>(sel.size()) != sdim_ + 1) assertionFailure(__LINE__, "Selection needs one row per dimension");
    std::vector<int> offsets, comp;
    const int n = getEntityConCompIDAux(sel, offsets, comp);
    out.resize(sdim_ + 1);
    for (int d = 0; d <= sdim_; ++d) {
        const int shift = d == sdim_ ? 1 : 0;
        // Unselected entities show the -1 given to new places. Values already in a row are not
        // reset, so out should come in empty.
        out[d].resize(numEnt_[d] + shift, -1);
        for (int k = 0; k < numEnt_[d]; ++k)
            if (sel[d][k] != 0) out[d][k + shift] = comp[offsets[d] + sel[d][k] - 1];
    }
    out[sdim_][0] = 0;
    return n;
}

int DomAdj::getAdjConComp(int dim, const std::set<int>& ents, const std::vector<int>& viaDims,
                          std::map<int, int>& out) const
{
    // Merged region lists keep the void at index 0, so region e of the set is found at e + 1.
    // Subtracting off again turns the void into -1, which the test y >= 0 drops.
    const int off = dim == sdim_ ? 1 : 0;
    std::vector<std::pair<int, int>> connections;
    const AdjLists& same = getAdjForDimPair(dim, dim, MergeVoidRegions);
    for (int e : ents)
        for (const auto& entry : listAt(same, e + off))
            if (const int y = entry.first - off; y >= 0 && contains(ents, y)) connections.emplace_back(e, y);

    // Links members that share an entity of a chosen lower dimension. The loop starts at dim - 2,
    // so viaDims has no effect for dim - 1.
    for (int k = dim - 2; k >= 0; --k) {
        if (k >= static_cast<int>(viaDims.size()) || viaDims[k] != 1) continue;
        const AdjLists& up = getAdjForDimPair(dim, k, MergeVoidRegions);
        const AdjLists& down = getAdjForDimPair(k, dim, MergeVoidRegions);
        for (int e : ents)
            for (const auto& lower : listAt(up, e + off))
                for (const auto& entry : listAt(down, lower.first))
                    if (const int y = entry.first - off; y >= 0 && y != e && contains(ents, y))
                        connections.emplace_back(e, y);
    }
    return getAdjConCompResult(dim, ents, connections, out);
}

int DomAdj::getAdjConComp(int dim, const std::set<int>& ents, const std::vector<std::vector<int>>& lowerSel,
                          std::map<int, int>& out) const
{
    const int off = dim == sdim_ ? 1 : 0;
    std::vector<std::pair<int, int>> connections;
    for (int k = dim - 1; k >= 0; --k) {
        const AdjLists& lists = getAdjForDimPair(k, dim, MergeVoidRegions);
        if (k >= static_cast<int>(lowerSel.size()) || lowerSel[k].size() < lists.size())
            assertionFailure(__LINE__, "Lower selection needs a row per lower dimension");
        for (std::size_t i = 0; i < lists.size(); ++i) {
            if (lowerSel[k][i] == 0 || lists[i].size() < 2) continue;
            const AdjList& list = lists[i];
            // Every two members in the list are linked, so four of them give six connections.
            for (int j = 0; j < list.size(); ++j)
                for (int j2 = j + 1; j2 < list.size(); ++j2) {
                    const int a = list[j].first - off;
                    const int b = list[j2].first - off;
                    if (a >= 0 && b >= 0 && contains(ents, a) && contains(ents, b)) connections.emplace_back(a, b);
                }
        }
    }
    return getAdjConCompResult(dim, ents, connections, out);
}

int DomAdj::getAdjConCompResult(int dim, const std::set<int>& ents, std::vector<std::pair<int, int>>& pairs,
                                std::map<int, int>& out) const
{
    if (dim < 0 || dim > sdim_) internalError(__LINE__, "Dimension out of range");
    const int n = numEnt_[dim];
    const int m = static_cast<int>(ents.size());
    // An empty set returns with out untouched. Otherwise only the entries of the members are
    // written and older ones stay.
    if (m == 0) return 0;
    if (*ents.begin() < 0 || *ents.rbegin() >= n) assertionFailure(__LINE__, "Entity set names a missing entity");

    std::vector<int> labels;
    const std::vector<int> members(ents.begin(), ents.end());
    auto localOf = [&](int e) {
        const auto it = std::lower_bound(members.begin(), members.end(), e);
        if (it == members.end() || *it != e) assertionFailure(__LINE__, "Connection names an entity outside the set");
        return static_cast<int>(it - members.begin());
    };
    // A set smaller than one percent of the entities gets its own compact numbering, which keeps
    // the label table small. With n = 1000, 9 members qualify and 10 do not; 100LL keeps the
    // product from overflowing int.
    const bool compact = 100LL * m < n;
    if (compact) {
        std::vector<std::pair<int, int>> local;
        local.reserve(pairs.size());
        for (const auto& [a, b] : pairs) local.emplace_back(localOf(a), localOf(b));
        conComp(labels, m, local, true);
    } else {
        for (const auto& [a, b] : pairs)
            if (a < 0 || a >= n || b < 0 || b >= n) assertionFailure(__LINE__, "Connection names a missing entity");
        conComp(labels, n, pairs, true);
    }

    // Components are numbered from 1 in the order of their smallest member: members 3, 5, 8 with
    // labels 7, 2, 7 get 1, 2, 1. Labels of entities outside the set are never looked up.
    std::map<int, int> numbers;
    for (int i = 0; i < m; ++i) {
        const int label = labels[compact ? i : members[i]];
        const auto [it, added] = numbers.try_emplace(label, static_cast<int>(numbers.size()) + 1);
        out[members[i]] = it->second;
    }
    return static_cast<int>(numbers.size());
}

// Links two members only across an entity of dim - 1 that lists exactly two members of the set. An
// edge with faces 2 and 5 connects them; if face 9 is also in the set and on that edge, the edge
// connects none of the three.
int DomAdj::getMfdConComp(int dim, const std::set<int>& ents, std::map<int, int>& out) const
{
    out.clear();
    if (ents.empty()) return 0;
    const int off = dim == sdim_ ? 1 : 0;
    const AdjLists& lists = getAdjForDimPair(dim - 1, dim, MergeVoidRegions);
    if (*ents.begin() < 0 || *ents.rbegin() >= numEnt_[dim])
        assertionFailure(__LINE__, "Entity set names a missing entity");
    // Only the entities of dim - 1 on the members can bound two of them, taken in ascending order.
    const AdjLists& bounds = getAdjForDimPair(dim, dim - 1, MergeVoidRegions);
    std::vector<int> lower;
    for (int e : ents)
        for (const auto& entry : listAt(bounds, e + off)) lower.push_back(entry.first);
    std::sort(lower.begin(), lower.end());
    // An entity between two members is gathered once from each; without this step the same
    // connection would be added twice.
    lower.erase(std::unique(lower.begin(), lower.end()), lower.end());
    std::vector<std::pair<int, int>> connections;
    for (int b : lower) {
        int collected[2] = {0, 0};
        int count = 0;
        for (const auto& entry : listAt(lists, b)) {
            const int x = entry.first - off;
            if (x < 0 || !contains(ents, x)) continue;
            if (count < 2) collected[count] = x;
            // Counting continues past two, so that three or more members are told apart from a
            // pair.
            ++count;
        }
        if (count == 2) connections.emplace_back(collected[0], collected[1]);
    }
    return getAdjConCompResult(dim, ents, connections, out);
}

}  // namespace vngeom
