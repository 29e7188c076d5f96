/*
 * Cuts a virtual topology down to a selection, to what a deletion leaves or to one part of an
 * assembly, keeping its entries consistent with the real geometry beneath them. Selections are bit
 * vectors per dimension; on the full lists they are first widened by ignored entities, judged from
 * the highest dimension down by how they lie among the selected real ones. The remaining entries
 * keep their order, the collapsed sets are rebuilt from them, and merged vertices are trimmed last
 * because that step adds to those sets. Further methods find which real entities are still used or
 * held.
 */
#include "tqgeom/virtualtopo.h"

#include "tqutil/exception.h"
#include "vnvec/tqboolvector.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <set>
#include <vector>

namespace vngeom {

namespace {

using RealSets = std::vector<std::set<int>>;

// The state of an ignored entity while the dimensions above it are walked.
enum IgnoredState : int { Touching = 0, Between = 1, Inside = 2, Undecided = 3 };

// The helpers below pass their own line, so the exception points at the check that failed, not at
// the method that called the helper.
[[noreturn]] void extractFail(int line, const char* key) { throw vnbase::Exception("virtualtopo", line, key); }

// The dimension must not be negative: the cast would wrap it to a huge index.
std::size_t dimIx(int d) { return static_cast<std::size_t>(d); }

// List i of an adjacency; "Internal_geometry_error" when the adjacency has none.
const DomAdj::AdjList& adjListAt(const DomAdj::AdjLists& lists, int i)
{
    if (i < 0 || static_cast<std::size_t>(i) >= lists.size())
        extractFail(__LINE__, "Internal_geometry_error");
    return lists[static_cast<std::size_t>(i)];
}

// Flag k of bits, which must exist ("Internal_geometry_error").
bool testChecked(const vnvec::TqBoolVector& bits, int k)
{
    if (k < 0 || k >= bits.size())
        extractFail(__LINE__, "Internal_geometry_error");
    return bits.test(k);
}

void setChecked(vnvec::TqBoolVector& bits, int k)
{
    if (k < 0 || k >= bits.size())
        extractFail(__LINE__, "Internal_geometry_error");
    bits.set(k);
}

// Appends the set flags in ascending order, each plus offset.
void appendSetFlags(const vnvec::TqBoolVector& bits, int offset, std::vector<int>& out)
{
    // With offset 1, set flags 0 and 2 give 1 and 3, which is how domains are numbered when 0
    // stands for the exterior.
    for (int k = 0; k < bits.size(); ++k)
        if (bits.test(k))
            out.push_back(k + offset);
}

// Selection bit vectors no longer than the lists they index, for at most the topology's
// dimensions; "TOLVEX_assertion_failure" otherwise.
void checkSelectionFits(const std::vector<vnvec::TqBoolVector>& sel, const std::vector<VirtualEnt::EntList>& lists)
{
    // A selection may cover fewer dimensions than the topology or have shorter vectors; what it
    // leaves out counts as not selected.
    if (sel.size() > lists.size())
        extractFail(__LINE__, "TOLVEX_assertion_failure");
    for (std::size_t d = 0; d < sel.size(); ++d)
        if (static_cast<std::size_t>(sel[d].size()) > lists[d].size())
            extractFail(__LINE__, "TOLVEX_assertion_failure");
}

// The real entities of the selected entries of every dimension, collapsed ones left out.
RealSets selectedRealEntities(const std::vector<vnvec::TqBoolVector>& sel,
                              const std::vector<VirtualEnt::EntList>& lists)
{
    RealSets out(sel.size());
    VirtualEnt::RealEntList reals;
    for (std::size_t d = 0; d < sel.size(); ++d)
        for (int j = 0; j < sel[d].size(); ++j) {
            if (!sel[d].test(j))
                continue;
            reals.clear();
            lists[d][static_cast<std::size_t>(j)]->getRealEnt(false, reals);
            for (const auto& pair : reals)
                if (pair.first >= 0)
                    out[d].insert(pair.first);
        }
    return out;
}

// The full-list position of real entity x; "Internal_geometry_error" when it has none.
int entryOfReal(const std::vector<int>& toVirtual, int x)
{
    // A negative value in toVirtual marks a real entity without an entry, so it fails here just
    // like an index out of range.
    if (x < 0 || static_cast<std::size_t>(x) >= toVirtual.size() || toVirtual[static_cast<std::size_t>(x)] < 0)
        extractFail(__LINE__, "Internal_geometry_error");
    return toVirtual[static_cast<std::size_t>(x)];
}

// The unselected, uncollapsed real entities below the selection's top dimension that lie next
// to a selected real entity and have an ignored entry.
RealSets ignoredCandidates(const VirtualTopo& topo, const DomAdj& realAdj, const RealSets& selected,
                           const std::vector<std::vector<int>>& toVirtual)
{
    // The top dimension must be at least 1, since out is sized by it; addAdjacentIgnoredEntities
    // returns early for anything lower.
    const int top = static_cast<int>(selected.size()) - 1;
    RealSets out(dimIx(top));
    // Every pair of dimensions is walked, not just neighbouring ones, so a vertex next to a
    // selected domain is found even when no selected edge reaches it. The sets remove the repeats
    // this produces.
    for (int n = top; n >= 1; --n)
        for (int t = n - 1; t >= 0; --t) {
            const DomAdj::AdjLists& lists = realAdj.getAdjForDimPair(n, t, IgnoreVoidRegions);
            for (int r : selected[dimIx(n)])
                for (const auto& pair : adjListAt(lists, r)) {
                    const int x = pair.first;
                    // The collapsed sets start at edges, so dimension t is at index t - 1 and
                    // vertices have none. This test must come before entryOfReal, which throws for
                    // a real entity that has no entry.
                    if ((t > 0 && topo.collapsed[dimIx(t - 1)].count(x)) || selected[dimIx(t)].count(x))
                        continue;
                    const int pos = entryOfReal(toVirtual[dimIx(t)], x);
                    if (topo.fullEnts[dimIx(t)][static_cast<std::size_t>(pos)]->isIgnored())
                        out[dimIx(t)].insert(x);
                }
        }
    return out;
}

// The rules per dimension above; each returns false to end the walk.
// Domains around the entity.
bool domainState(const DomAdj::AdjList& up, const std::set<int>& above, bool belowNextToTop, int& state)
{
    // With one adjacent domain, the entity is Inside unless an earlier dimension already made it
    // Between. An entity directly below the top dimension also needs sign 2, meaning that it lies
    // within the domain instead of bounding it; otherwise it is Touching and the walk ends.
    if (up.size() == 1) {
        if (state != Between && (belowNextToTop || up[0].second == 2)) {
            state = Inside;
            return true;
        }
        state = Touching;
        return false;
    }
    // With several domains, one unselected domain is enough for Touching; only when all of them
    // are selected does the entity lie Between.
    for (const auto& pair : up)
        if (!above.count(pair.first)) {
            state = Touching;
            return false;
        }
    state = Between;
    return true;
}

// The entities of the next dimension that the entity bounds or lies inside (sign 2).
bool boundedState(const DomAdj::AdjList& up, const std::set<int>& above, int& state)
{
    // Bounding a selected entity gives Between at once. Lying inside one gives Inside, and lying
    // inside a second raises that to Between: two selected pairs with sign 2 take the state from
    // Undecided to Inside to Between. Between is not lowered again here; only an unselected
    // neighbour replaces it, by Touching.
    for (const auto& pair : up) {
        if (!above.count(pair.first)) {
            state = Touching;
            return false;
        }
        if (pair.second == 2 && state != Between)
            state = state == Inside ? Between : Inside;
        else
            state = Between;
    }
    return true;
}

// The entities of a dimension further up: the first two decide.
bool higherState(const DomAdj::AdjList& up, const std::set<int>& above, int& state)
{
    // Two selected entities already prove Between, so longer lists are not read further. A single
    // selected one only settles a state that is still Undecided and leaves an earlier result
    // alone.
    const int examined = std::min(up.size(), 2);
    for (int k = 0; k < examined; ++k)
        if (!above.count(up[k].first)) {
            state = Touching;
            return false;
        }
    if (examined == 2)
        state = Between;
    else if (state == Undecided)
        state = Inside;
    return true;
}

// How ignored real entity x of dimension t lies among the selected real entities above it.
int ignoredState(const DomAdj& realAdj, const RealSets& selected, int sdim, int t, int x)
{
    const int top = static_cast<int>(selected.size()) - 1;
    // Undecided survives only if every list above is empty, and takesIgnored then rejects the
    // entity in both modes.
    int state = Undecided;
    for (int i = t + 1; i <= top; ++i) {
        const DomAdj::AdjList& up = adjListAt(realAdj.getAdjForDimPair(t, i, IgnoreVoidRegions), x);
        if (up.empty())
            continue;
        const std::set<int>& above = selected[dimIx(i)];
        // The domain rule comes first, so it also applies when the domains are the next dimension
        // up. In 3D with top 3, a face (t = 2) gets belowNextToTop false and must have sign 2 to
        // be Inside, while an edge (t = 1) gets true and needs no such sign.
        const bool goOn = i == sdim       ? domainState(up, above, t < top - 1, state)
                          : i == t + 1    ? boundedState(up, above, state)
                                          : higherState(up, above, state);
        if (!goOn)
            break;
    }
    return state;
}

// Whether an ignored entity in that state goes with the selection: extraction (mode 0) takes
// what touches it or lies between selected entities, deletion what lies among deleted ones.
bool takesIgnored(int state, int mode)
{
    return mode == 0 ? state == Touching || state == Between : state == Between || state == Inside;
}

// Counts the real entities of every dimension from an assembly map: the pairs of part (at the
// domain dimension after the finite voids and the exterior) into out, assembly entity to part
// entity, both 0-based; returns one more than the largest part entity, 0 for none.
int partRenumbering(const std::vector<std::pair<int, int>>& pairs, int part, bool domains, int numFiniteVoids,
                    std::map<int, int>& out)
{
    // At the domain dimension the list starts with the finite voids and the exterior, which are
    // skipped, and part domains count from 1, hence the shift. With numFiniteVoids = 1, first is
    // 2, so a pair (part, 2) at position 3 maps assembly domain 1 to part domain 1 and makes the
    // count at least 2.
    const int first = domains ? numFiniteVoids + 1 : 0;
    const int shift = domains ? 1 : 0;
    int count = 0;
    for (std::size_t k = static_cast<std::size_t>(first); k < pairs.size(); ++k) {
        if (pairs[k].first != part)
            continue;
        const int ix = pairs[k].second - shift;
        out[static_cast<int>(k) - first] = ix;
        count = std::max(count, ix + 1);
    }
    return count;
}

// Marks every real entity of a trailing ignored entry (from first on) that has some of them
// marked, until no entry is left with only some: a collapsed real entity used through its set,
// or shared with another entry, keeps the whole entry.
void keepIgnoredWhole(const VirtualEnt::EntList& list, std::size_t first, vnvec::TqBoolVector& bits)
{
    VirtualEnt::RealEntList reals;
    // Completing one entry can leave an earlier one partly marked, hence the repeated passes. With
    // entries {1, 2} and {2, 3} and only 3 marked, the first pass adds 2, the second adds 1 and
    // the third changes nothing. The loop ends because flags are only ever set, never cleared.
    for (bool changed = true; changed;) {
        changed = false;
        for (std::size_t k = first; k < list.size(); ++k) {
            list[k]->getRealEnt(true, reals);
            const auto marked = std::count_if(reals.begin(), reals.end(),
                                              [&bits](const auto& pair) { return testChecked(bits, pair.first); });
            // Entries without a marked real entity stay unmarked; complete ones need no work and
            // must not set changed, or the loop would not end.
            if (marked == 0 || static_cast<std::size_t>(marked) == reals.size())
                continue;
            for (const auto& pair : reals)
                setChecked(bits, pair.first);
            changed = true;
        }
    }
}

// Whether a real entity of the list touches a used entity of the dimension above.
bool touchesUsed(const VirtualEnt::RealEntList& reals, const DomAdj::AdjLists& up, const vnvec::TqBoolVector& usedAbove)
{
    for (const auto& pair : reals)
        for (const auto& adjacent : adjListAt(up, pair.first))
            if (testChecked(usedAbove, adjacent.first))
                return true;
    return false;
}

// The real entities of dimension d that bound a used real entity of a remaining ignored entry
// of dimension d + 1, one flag per real entity.
std::vector<char> boundingUsedIgnored(const VirtualTopo& topo, const DomAdj& realAdj, int d)
{
    // The marks are computed afresh on each call, so entries that keepBoundsOfIgnored has just put
    // back in the dimension above count here too.
    std::vector<vnvec::TqBoolVector> used;
    topo.markUsedRealEntities(realAdj, used);
    const vnvec::TqBoolVector& usedAbove = used[dimIx(d + 1)];
    const DomAdj::AdjLists& down = realAdj.getAdjForDimPair(d + 1, d, IgnoreVoidRegions);
    std::vector<char> needed(static_cast<std::size_t>(topo.numReal[dimIx(d)]), 0);
    VirtualEnt::RealEntList reals;
    for (const auto& ent : topo.fullEnts[dimIx(d + 1)]) {
        if (!ent->isIgnored())
            continue;
        ent->getRealEnt(false, reals);
        for (const auto& pair : reals)
            if (pair.first >= 0 && testChecked(usedAbove, pair.first))
                for (const auto& bound : adjListAt(down, pair.first))
                    needed.at(static_cast<std::size_t>(bound.first)) = 1;
    }
    return needed;
}

// Whether a real entity of the entry is flagged.
bool holdsFlagged(const VirtualEnt& ent, const std::vector<char>& flags)
{
    VirtualEnt::RealEntList reals;
    ent.getRealEnt(false, reals);
    return std::any_of(reals.begin(), reals.end(), [&flags](const auto& pair) {
        return pair.first >= 0 && static_cast<std::size_t>(pair.first) < flags.size() &&
               flags[static_cast<std::size_t>(pair.first)] != 0;
    });
}

}  // namespace

// Marks the selected entries and everything of lower dimension adjacent to them, then copies the
// marked entries. The indices in sel refer to the full lists with fullMesh and to ents otherwise,
// and adj must be numbered the same way. Repeated indices do no harm, and the order of sel is
// lost: labels come out ascending.
std::shared_ptr<VirtualTopo> VirtualTopo::extractEntities(int dim, const std::vector<int>& sel, bool fullMesh,
                                                          const std::shared_ptr<DomAdj>& adj,
                                                          const std::shared_ptr<DomAdj>& realAdj,
                                                          std::vector<std::vector<int>>& labels) const
{
    if (dim < 0 || dim > sdim)
        extractFail(__LINE__, "Unsupported_dimension");
    const std::vector<EntList>& source = fullMesh ? fullEnts : ents;
    std::vector<vnvec::TqBoolVector> bits(dimIx(dim + 1));
    for (int d = 0; d <= dim; ++d)
        bits[dimIx(d)].resize(static_cast<int>(source[dimIx(d)].size()));
    vnvec::TqBoolVector& chosen = bits[dimIx(dim)];
    for (int s : sel) {
        if (s < 0 || s >= chosen.size())
            extractFail(__LINE__, "Invalid_entity_number");
        chosen.set(s);
    }
    labels.assign(dimIx(sdim + 1), {});
    // The domain labels begin with 0 for the exterior, whatever dimension is extracted. Extracting
    // domains 0 and 2 gives {0, 1, 3}; extracting faces in 3D leaves just {0} there.
    labels[dimIx(sdim)].push_back(0);
    appendSetFlags(chosen, dim == sdim ? 1 : 0, labels[dimIx(dim)]);
    for (int d = dim - 1; d >= 0; --d) {
        const DomAdj::AdjLists& lists = adj->getAdjForDimPair(dim, d, IgnoreVoidRegions);
        for (int s = 0; s < chosen.size(); ++s)
            if (chosen.test(s))
                for (const auto& pair : adjListAt(lists, s))
                    setChecked(bits[dimIx(d)], pair.first);
        appendSetFlags(bits[dimIx(d)], 0, labels[dimIx(d)]);
    }
    // The labels are filled before this call, which may set more bits for ignored entities, so
    // those added entities are copied but get no label.
    return copySelectedEntities(bits, fullMesh, realAdj);
}

// Clones the flagged entries into a new topology in their old order. With fullMesh, sel is widened
// in place, so the caller sees the added flags, and realAdj is needed for that; without fullMesh
// it may be null, and merged vertices are then left as cloned.
std::shared_ptr<VirtualTopo> VirtualTopo::copySelectedEntities(std::vector<vnvec::TqBoolVector>& sel, bool fullMesh,
                                                               const std::shared_ptr<DomAdj>& realAdj) const
{
    const std::vector<EntList>& source = fullMesh ? fullEnts : ents;
    checkSelectionFits(sel, source);
    if (fullMesh)
        addAdjacentIgnoredEntities(sel, realAdj, 0);
    auto topo = std::make_shared<VirtualTopo>(sdim);
    for (std::size_t d = 0; d < sel.size(); ++d)
        for (int j = 0; j < sel[d].size(); ++j) {
            if (!sel[d].test(j))
                continue;
            topo->fullEnts[d].push_back(source[d][static_cast<std::size_t>(j)]->clone());
            // Because the order is kept, the physics entries still form the front of each new list
            // and a count is enough to mark where they end. Without fullMesh, all copied entries
            // count as physics.
            if (!fullMesh || j < numPhysics[d])
                ++topo->numPhysics[d];
        }
    topo->rebuildCollapsedSets();
    // Runs after rebuildCollapsedSets, which clears the sets that this call adds to, and takes the
    // collapsed sets of this topology as the earlier state.
    if (realAdj)
        topo->keepMergedVerticesJoined(collapsed, *realAdj);
    return topo;
}

// Widens sel in place: mode 0 follows the extraction rule of takesIgnored, any other mode the
// deletion rule. The top dimension itself gains nothing, and a selection of vertices alone is left
// as it is.
void VirtualTopo::addAdjacentIgnoredEntities(std::vector<vnvec::TqBoolVector>& sel,
                                             const std::shared_ptr<DomAdj>& realAdj, int mode) const
{
    checkSelectionFits(sel, fullEnts);
    RealSets selected = selectedRealEntities(sel, fullEnts);
    const int top = static_cast<int>(sel.size()) - 1;
    if (top <= 0)
        return;
    std::vector<std::vector<int>> toVirtual(dimIx(top));
    for (int t = 0; t < top; ++t)
        toVirtual[dimIx(t)] = getRealToVirtualIndices(t, true);
    const RealSets candidates = ignoredCandidates(*this, *realAdj, selected, toVirtual);
    // Goes from high to low because each accepted entity joins selected and so influences the
    // state of the entities below it: an ignored face taken now counts as selected when its edges
    // are judged. The candidates are fixed beforehand, so acceptance adds no new ones.
    for (int t = top - 1; t >= 0; --t)
        for (int x : candidates[dimIx(t)])
            if (takesIgnored(ignoredState(*realAdj, selected, sdim, t, x), mode)) {
                selected[dimIx(t)].insert(x);
                setChecked(sel[dimIx(t)], toVirtual[dimIx(t)][static_cast<std::size_t>(x)]);
            }
}

// Removes the flagged entries in place and fills labels with the old numbers of the remaining mesh
// entries. The del vectors are resized and widened with ignored entities, so they change for the
// caller; realAdj must not be null.
void VirtualTopo::deleteEntities(std::vector<vnvec::TqBoolVector>& del, const std::shared_ptr<DomAdj>& /*adjFull*/,
                                 const std::shared_ptr<DomAdj>& realAdj, std::vector<std::vector<int>>& labels)
{
    checkSelectionFits(del, fullEnts);
    modified = true;
    // Full length is needed so that the widening can flag ignored entries at the end of the lists;
    // setChecked throws beyond a vector's size.
    for (std::size_t d = 0; d < del.size(); ++d)
        del[d].resize(static_cast<int>(fullEnts[d].size()));
    addAdjacentIgnoredEntities(del, realAdj, 1);
    labels.assign(dimIx(sdim + 1), {});
    std::vector<EntList> dropped(del.size());
    for (std::size_t d = 0; d < del.size(); ++d) {
        const bool top = static_cast<int>(d) == sdim;
        // Both limits are read before the loop because numPhysics[d] shrinks during it, while ix
        // keeps counting in the old numbering.
        const int meshEnts = getNumMeshEnt(static_cast<int>(d));
        const int physics = numPhysics[d];
        if (top)
            labels[d].push_back(0);
        EntList& list = fullEnts[d];
        std::size_t kept = 0;
        for (std::size_t m = 0; m < list.size(); ++m) {
            const int ix = static_cast<int>(m);
            if (del[d].test(ix)) {
                numPhysics[d] -= ix < physics ? 1 : 0;
                // Only dimensions whose next one up lies below the domains are remembered, in 3D
                // vertices and edges, in 2D vertices, as possible bounds of ignored entries that
                // stay.
                if (static_cast<int>(d) + 1 < sdim)
                    dropped[d].push_back(std::move(list[m]));
                continue;
            }
            // Ignored entries past the mesh ones stay without a label. Removing entries 1 and 3 of
            // five mesh edges moves 0, 2 and 4 to the front and gives labels {0, 2, 4}; for
            // domains the labels would be {0, 1, 3, 5}.
            if (ix < meshEnts)
                labels[d].push_back(top ? ix + 1 : ix);
            if (kept != m)
                list[kept] = std::move(list[m]);
            ++kept;
        }
        list.resize(kept);
    }
    // Bounds are put back before the sets are rebuilt, so the collapsed entities of restored
    // entries are collected too. The old sets are copied first because the rebuild clears them,
    // and keepMergedVerticesJoined needs them.
    keepBoundsOfIgnored(dropped, *realAdj);
    const std::vector<std::set<int>> collapsedBefore = collapsed;
    rebuildCollapsedSets();
    keepMergedVerticesJoined(collapsedBefore, *realAdj);
}

// Restores removed entries that a remaining, used ignored entity is still bounded by. They return
// as ignored entries at the end of the list, so the numbering of the entries before them, and thus
// the labels, stays valid.
void VirtualTopo::keepBoundsOfIgnored(std::vector<EntList>& dropped, const DomAdj& realAdj)
{
    // From high to low, as a restored edge can in turn require its removed vertices.
    for (int d = static_cast<int>(dropped.size()) - 1; d >= 0; --d) {
        if (dropped[dimIx(d)].empty())
            continue;
        const std::vector<char> needed = boundingUsedIgnored(*this, realAdj, d);
        for (auto& ent : dropped[dimIx(d)])
            if (holdsFlagged(*ent, needed))
                fullEnts[dimIx(d)].push_back(ent->isIgnored() ? ent : std::make_shared<IgnoEnt>(ent));
    }
}

// Works on a copy: renumbers its real entities from assembly to part numbers, then lets
// removeDeletedEntities drop entries and fill labels.
std::shared_ptr<VirtualTopo> VirtualTopo::extractPart(int part, int numFiniteVoids,
                                                      const GeomAssembly::Ass2PartIx& assemblyMap,
                                                      std::vector<std::vector<int>>& labels) const
{
    // The domain map must hold at least numFiniteVoids + 1 pairs, for the finite voids and the
    // exterior that partRenumbering skips.
    if (assemblyMap.size() <= dimIx(sdim) || numFiniteVoids < 0 ||
        assemblyMap[dimIx(sdim)].size() <= static_cast<std::size_t>(numFiniteVoids))
        extractFail(__LINE__, "Internal_geometry_error");
    auto topo = std::make_shared<VirtualTopo>(*this);
    std::vector<std::map<int, int>> maps(dimIx(sdim + 1));
    for (int d = 0; d <= sdim; ++d)
        topo->numReal[dimIx(d)] =
            partRenumbering(assemblyMap[dimIx(d)], part, d == sdim, numFiniteVoids, maps[dimIx(d)]);
    topo->renumberRealEntities(maps);
    topo->removeDeletedEntities(labels);
    // Domain labels are shifted to count from 1, but -1 is a marker and stays: {-1, 0, 2} becomes
    // {-1, 1, 3}.
    for (int& label : labels[dimIx(sdim)])
        label += label == -1 ? 0 : 1;
    for (auto& map : topo->geomToMeshGeom)
        map.clear();
    topo->fullMeshMap.clear();
    return topo;
}

// Covers edges in 2D, edges and faces in 3D and nothing in 1D. Whatever was in a set without being
// held by an entry is lost, which is why callers pass the earlier sets to
// keepMergedVerticesJoined.
void VirtualTopo::rebuildCollapsedSets()
{
    for (int d = 1; d <= 2 && d < sdim; ++d) {
        std::set<int>& set = collapsed[dimIx(d - 1)];
        set.clear();
        for (const auto& ent : fullEnts[dimIx(d)])
            ent->collectCollapsed(set);
    }
}

// Trims each merged vertex to the members still needed by remaining edges, then puts back the
// collapsed entities that join the members left. Must follow rebuildCollapsedSets.
void VirtualTopo::keepMergedVerticesJoined(const std::vector<std::set<int>>& collapsedBefore, const DomAdj& realAdj)
{
    const DomAdj::AdjLists& edgeEnds = realAdj.getAdjForDimPair(1, 0, MergeVoidRegions);
    // The real vertices that the real edges of a remaining edge entry end at.
    std::vector<char> needed(static_cast<std::size_t>(realAdj.getNumEnt(0)), 0);
    RealEntList reals;
    for (const auto& ent : fullEnts[dimIx(1)]) {
        reals.clear();
        ent->getRealEnt(true, reals);
        for (const auto& pair : reals)
            for (const auto& end : adjListAt(edgeEnds, pair.first))
                needed.at(static_cast<std::size_t>(end.first)) = 1;
    }
    // The real vertices of the remaining merged vertices.
    std::vector<char> inMerged(needed.size(), 0);
    for (auto& vertex : fullEnts[dimIx(0)]) {
        const auto merged = std::dynamic_pointer_cast<MergedVtx>(vertex);
        if (!merged)
            continue;
        EntList members;
        for (const auto& member : merged->children) {
            reals.clear();
            member->getRealEnt(true, reals);
            // The first member stays even when no edge needs it, so a merged vertex never becomes
            // empty. Of members A, B and C with only C needed, A and C remain; with none needed, A
            // alone replaces the merged vertex.
            if (members.empty() || (!reals.empty() && needed.at(static_cast<std::size_t>(reals.front().first))))
                members.push_back(member);
        }
        if (members.size() != merged->children.size())
            vertex = members.size() == 1 ? members.front() : std::make_shared<MergedVtx>(members);
        // A vertex down to one member joins nothing any more, so its real vertices must not keep
        // an edge or face collapsed.
        if (members.size() < 2)
            continue;
        reals.clear();
        vertex->getRealEnt(true, reals);
        for (const auto& pair : reals)
            inMerged.at(static_cast<std::size_t>(pair.first)) = 1;
    }
    // The collapsed real edges (3D: and faces) that no remaining entry holds stay collapsed
    // where every real vertex of theirs is in a remaining merged vertex: they join its members.
    for (int d = 1; d <= 2 && d < sdim; ++d) {
        const DomAdj::AdjLists& corners = realAdj.getAdjForDimPair(d, 0, MergeVoidRegions);
        for (int r : collapsedBefore[dimIx(d - 1)]) {
            const DomAdj::AdjList& list = adjListAt(corners, r);
            // An entity without corners is not put back. A collapsed edge with corners 4 and 7
            // returns only if both are flagged.
            bool merged = list.size() > 0;
            for (const auto& corner : list)
                merged = merged && inMerged.at(static_cast<std::size_t>(corner.first)) != 0;
            if (merged)
                collapsed[dimIx(d - 1)].insert(r);
        }
    }
}

// Fills one flag per real entity and dimension, including collapsed ones. Other entries count as
// used outright, ignored ones only when they touch something used one dimension up.
void VirtualTopo::markUsedRealEntities(const DomAdj& realAdj, std::vector<vnvec::TqBoolVector>& used) const
{
    used.assign(dimIx(sdim + 1), {});
    RealEntList reals;
    // The domains must come first, since each lower dimension reads the flags of the one above.
    // Ignored domains have nothing above them and are therefore never used by themselves.
    for (int d = sdim; d >= 0; --d) {
        vnvec::TqBoolVector& bits = used[dimIx(d)];
        bits.resize(numReal[dimIx(d)]);
        const DomAdj::AdjLists* up = d < sdim ? &realAdj.getAdjForDimPair(d, d + 1, IgnoreVoidRegions) : nullptr;
        for (const auto& ent : fullEnts[dimIx(d)]) {
            ent->getRealEnt(true, reals);
            if (ent->isIgnored() && !(up && touchesUsed(reals, *up, used[dimIx(d + 1)])))
                continue;
            for (const auto& pair : reals)
                setChecked(bits, pair.first);
        }
        // The collapsed real entities that only the collapsed sets hold join merged vertices.
        if (d >= 1 && d < sdim)
            for (int r : collapsed[dimIx(d - 1)])
                setChecked(bits, r);
        // Runs once all other marks of this dimension are set, because each of them can leave an
        // ignored entry partly marked, and before the next lower dimension reads the flags.
        if (d < sdim)
            keepIgnoredWhole(fullEnts[dimIx(d)], static_cast<std::size_t>(getNumMeshEnt(d)), bits);
    }
}

void VirtualTopo::getUsedRealEntities(const DomAdj& realAdj, std::vector<std::vector<int>>& used) const
{
    std::vector<vnvec::TqBoolVector> bits;
    markUsedRealEntities(realAdj, bits);
    used.assign(dimIx(sdim + 1), {});
    for (int d = 0; d <= sdim; ++d)
        appendSetFlags(bits[dimIx(d)], d == sdim ? 1 : 0, used[dimIx(d)]);
}

// Replaces domain entries that list a real domain more than once: {3, 3} becomes the real domain
// 3, and {5, 2, 5} a composite of 2 and 5 in ascending order. Entries without repeats stay the
// same object.
void VirtualTopo::simplifyDomainEntities()
{
    RealEntList reals;
    for (auto& ent : fullEnts[dimIx(sdim)]) {
        ent->getRealEnt(true, reals);
        std::set<int> distinct;
        for (const auto& pair : reals)
            distinct.insert(pair.first);
        if (distinct.size() == reals.size())
            continue;
        if (distinct.size() == 1) {
            ent = std::make_shared<RealEnt>(*distinct.begin());
            continue;
        }
        RealEntList children;
        for (int r : distinct)
            children.emplace_back(r, DirAlong);
        ent = std::make_shared<CompositeEnt>(children);
    }
}

// Drops the trailing ignored entries that keepsRealEntities rejects; the mesh entries before them
// keep their positions.
void VirtualTopo::purgeIgnoredEntities(int d)
{
    EntList& list = fullEnts[dimIx(d)];
    const std::size_t first = static_cast<std::size_t>(getNumMeshEnt(d));
    // All decisions are made before any entry moves, since moving leaves empty pointers behind in
    // the list.
    std::vector<char> keep(list.size() - first);
    for (std::size_t k = 0; k < keep.size(); ++k)
        keep[k] = keepsRealEntities(*list[first + k], false) ? 1 : 0;
    std::size_t kept = first;
    for (std::size_t k = 0; k < keep.size(); ++k) {
        if (!keep[k])
            continue;
        if (kept != first + k)
            list[kept] = std::move(list[first + k]);
        ++kept;
    }
    list.resize(kept);
}

// Gives each real entity below count that nothing holds its own ignored entry. With count 4 and
// entities 0 and 2 held, entries for 1 and 3 are appended, in that order, and existing positions
// do not change.
void VirtualTopo::holdUnheldRealEntities(int d, int count)
{
    const std::vector<char> held = heldRealEntities(d, count);
    for (std::size_t r = 0; r < held.size(); ++r)
        if (held[r] == 0)
            fullEnts[dimIx(d)].push_back(std::make_shared<IgnoEnt>(std::make_shared<RealEnt>(static_cast<int>(r))));
}

// A negative count gives an empty result, and real indices outside the range are skipped without
// an error.
std::vector<char> VirtualTopo::heldRealEntities(int d, int count) const
{
    std::vector<char> held(static_cast<std::size_t>(std::max(count, 0)), 0);
    const auto hold = [&held](int r) {
        if (r >= 0 && static_cast<std::size_t>(r) < held.size())
            held[static_cast<std::size_t>(r)] = 1;
    };
    RealEntList reals;
    for (const auto& ent : fullEnts[dimIx(d)]) {
        ent->getRealEnt(true, reals);
        for (const auto& pair : reals)
            hold(pair.first);
    }
    // Entities that only a collapsed set holds count as held too; otherwise holdUnheldRealEntities
    // would give them an ignored entry as well.
    if (d >= 1 && d < sdim)
        for (int r : collapsed[dimIx(d - 1)])
            hold(r);
    return held;
}

}  // namespace vngeom
