/*
 * Turns adjacency graphs between entities of two dimensions into one list per entity, built on
 * first request and then cached. A graph entry holds two entity numbers and a sign; regions count
 * from 1, while 0 and negative numbers are void regions. A request is reduced to a cache slot, its
 * graph is read directly or with the columns swapped, and the finished lists are published for
 * reading without a lock. Graphs are either passed in or made by a callback when first needed.
 */
#include "tqgeom/domadj.h"

#include "domadjfailures.h"

#include "tqutil/exception.h"

#include <algorithm>
#include <string>

namespace vngeom {

using namespace domadj_detail;

namespace {

std::string pairText(int d1, int d2)
{
    std::string text = "(";
    text += std::to_string(d1);
    text += ", ";
    text += std::to_string(d2);
    text += ')';
    return text;
}

}  // namespace

const std::vector<DomAdj::Graph::Entry>& DomAdj::sortedEntries(Graph& graph)
{
    const std::vector<Graph::Entry>* entries = nullptr;
#pragma omp critical(tqgeom_domadj_graph)
    // Only this call is serialised. The entries are read later without a lock, so they must not
    // change from then on.
    entries = &graph.getSortedEntries();
    return *entries;
}

DomAdj::DomAdj(int sdim, const std::vector<int>& numEnt, const std::vector<std::vector<int>>& dimPairs,
               const std::vector<GraphPtr>& graphs, int numVoids)
    : DomAdj(sdim, numEnt, dimPairs, graphs, nullptr, numVoids)
{
}

// Starts with one null graph per dimension pair, which graphAt fills on demand.
DomAdj::DomAdj(int sdim, const std::vector<int>& numEnt, const std::vector<std::vector<int>>& dimPairs,
               GraphMaker makeGraph, int numVoids)
    : DomAdj(sdim, numEnt, dimPairs, std::vector<GraphPtr>(dimPairs.empty() ? 0 : dimPairs[0].size()),
             std::move(makeGraph), numVoids)
{
}

DomAdj::DomAdj(int sdim, const std::vector<int>& numEnt, const std::vector<std::vector<int>>& dimPairs,
               std::vector<GraphPtr> graphs, GraphMaker makeGraph, int numVoids)
    : sdim_(sdim), numEnt_(numEnt), numVoids_(numVoids), makeGraph_(std::move(makeGraph)), graphs_(std::move(graphs))
{
    const int n = static_cast<int>(graphs_.size());
    graphMade_ = std::make_unique<std::atomic<bool>[]>(n);
    // One place per ordered pair, -1 where there is no graph. For sdim 3 the pair (2, 1) sits at 4
    // * 2 + 1 = 9. If a pair occurs twice, the later graph is the one found.
    graphIndex_.assign(static_cast<std::size_t>(std::max(sdim_ + 1, 0) * std::max(sdim_ + 1, 0)), -1);
    graphPairs_.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const int d1 = dimPairs[0][i], d2 = dimPairs[1][i];
        graphPairs_.emplace_back(d1, d2);
        if (d1 >= 0 && d1 <= sdim_ && d2 >= 0 && d2 <= sdim_)
            graphIndex_[static_cast<std::size_t>((sdim_ + 1) * d1 + d2)] = i;
        // Graphs passed in count as made from the start, so graphAt never calls the null callback
        // for them.
        graphMade_[i].store(!makeGraph_, std::memory_order_relaxed);
    }
    const int slots = 3 * (sdim_ + 1) * (sdim_ + 1);
    listCache_.resize(slots);
    published_ = std::make_unique<std::atomic<const AdjLists*>[]>(slots);
    for (int i = 0; i < slots; ++i) published_[i].store(nullptr, std::memory_order_relaxed);
}

DomAdj::~DomAdj() = default;

const DomAdj::AdjLists& DomAdj::getAdjForDimPair(int d1, int d2, VoidRegionHandling handling) const
{
    if (d1 < 0 || d1 > sdim_ || d2 < 0 || d2 > sdim_)
        internalError(__LINE__, "Dimension pair " + pairText(d1, d2) + " out of range");
    if (handling < IgnoreVoidRegions || handling > SeparateVoidRegions)
        internalError(__LINE__, "Unknown void region handling");
    // The handling matters only when one side is the region dimension, and without numbered voids
    // the merged case uses the separate lists. Folding these cases keeps the same lists from being
    // built for several slots.
    if ((d1 < sdim_ && d2 < sdim_) || (numVoids_ == 0 && handling == MergeVoidRegions))
        handling = SeparateVoidRegions;
    // Each pair has three slots: for sdim 3 those of (2, 3) start at (4 * 2 + 3) * 3 = 33.
    const int slot = ((sdim_ + 1) * d1 + d2) * 3 + handling;
    if (const AdjLists* lists = published_[slot].load(std::memory_order_acquire)) return *lists;
    return publish(slot, buildLists(d1, d2, handling));
}

int DomAdj::graphIndexOf(int d1, int d2) const
{
    if (d1 < 0 || d1 > sdim_ || d2 < 0 || d2 > sdim_) return -1;
    return graphIndex_[static_cast<std::size_t>((sdim_ + 1) * d1 + d2)];
}

// A graph stored for the opposite pair serves as well; reversed tells the caller to swap the first
// two columns of each entry.
DomAdj::GraphView DomAdj::graphFor(int d1, int d2) const
{
    bool reversed = false;
    int found = graphIndexOf(d1, d2);
    if (found < 0) {
        found = graphIndexOf(d2, d1);
        reversed = true;
    }
    if (found < 0) internalError(__LINE__, "No adjacency graph for dimension pair " + pairText(d1, d2));
    return {&sortedEntries(*graphAt(found)), reversed};
}

const DomAdj::GraphPtr& DomAdj::graphAt(int k) const
{
    if (graphMade_[k].load(std::memory_order_acquire)) return graphs_[k];
    // The callback runs outside the critical section, so two threads may both make this graph. The
    // first one stored stays and the other is dropped.
    GraphPtr made = makeGraph_(graphPairs_[k].first, graphPairs_[k].second);
#pragma omp critical(tqgeom_domadj_cache)
    if (!graphMade_[k].load(std::memory_order_relaxed)) {
        graphs_[k] = std::move(made);
        graphMade_[k].store(true, std::memory_order_release);
    }
    return graphs_[k];
}

const DomAdj::AdjList& DomAdj::listAt(const AdjLists& lists, int i)
{
    if (i < 0 || i >= static_cast<int>(lists.size())) internalError(__LINE__, "No adjacency list " + std::to_string(i));
    return lists[i];
}

void DomAdj::checkEntity(int d, int x) const
{
    if (x < 0 || x >= numEnt_[d])
        internalError(__LINE__, "No entity " + std::to_string(x) + " of dimension " + std::to_string(d));
}

int DomAdj::listCount(int d1, VoidRegionHandling handling) const
{
    if (d1 < sdim_) return numEnt_[d1];
    // With 5 regions and 2 voids there are 5 lists when voids are ignored, 6 when merged and 8
    // when separate.
    switch (handling) {
    case IgnoreVoidRegions: return numEnt_[sdim_];
    case MergeVoidRegions: return numEnt_[sdim_] + 1;
    case SeparateVoidRegions: break;
    }
    return numEnt_[sdim_] + numVoids_ + 1;
}

std::shared_ptr<DomAdj::AdjLists> DomAdj::buildLists(int d1, int d2, VoidRegionHandling handling) const
{
    const GraphView graph = graphFor(d1, d2);
    const std::vector<Graph::Entry>& entries = *graph.entries;
    const bool reversed = graph.reversed;

    const int nLists = listCount(d1, handling);
    const bool fromRegion = d1 == sdim_;
    const bool toRegion = d2 == sdim_;
    constexpr int skip = -1;
    constexpr int toVoidAccumulator = -2;
    // The list of an entry is from + shift; below firstList it is skipped, goes to the void
    // accumulator or is out of range (nLists).
    int shift = 0, firstList = 0, below = nLists;
    if (fromRegion && handling == IgnoreVoidRegions) {
        shift = -1;
        below = skip;
    } else if (fromRegion && handling == MergeVoidRegions) {
        firstList = 1;
        below = toVoidAccumulator;
    } else if (fromRegion) {
        // With 2 voids, region -2 goes to list 0, region 0 to list 2 and region 5 to list 7.
        shift = numVoids_;
    }
    // Separate handling shifts only the list index; region numbers inside the lists keep the
    // numbering of the graph, voids included.
    const int minTo = toRegion ? -numVoids_ : 0;
    const int maxTo = toRegion ? numEnt_[sdim_] : numEnt_[d2] - 1;
    const Graph::Entry* in = entries.data();
    const auto listOf = [&](const Graph::Entry& e) {
        const int list = (reversed ? e[1] : e[0]) + shift;
        return list < firstList ? below : list;
    };
    // The first pass checks each entry and counts per list, so the second can index without checks
    // and without regrowing the lists. Void entries dropped or merged later make a count an upper
    // bound.
    std::vector<int> counts(nLists, 0);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const Graph::Entry& e = in[i];
        const int list = listOf(e);
        const int to = reversed ? e[0] : e[1];
        if (list >= nLists || to < minTo || to > maxTo)
            internalError(__LINE__, "Adjacency graph entry out of range for " + pairText(d1, d2));
        if (list >= 0) ++counts[list];
    }

    auto lists = std::make_shared<AdjLists>(nLists);
    for (int i = 0; i < nLists; ++i) (*lists)[i].reserve(counts[i]);

    // Merged void region: per adjacent entity the sign, 2 for a boundary entity met twice.
    const bool mergeVoids = fromRegion && handling == MergeVoidRegions;
    std::vector<int> voidSigns(mergeVoids ? numEnt_[d2] + (toRegion ? 1 : 0) : 0, 0);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const Graph::Entry& e = in[i];
        int to = reversed ? e[0] : e[1];
        const int sign = e[2];
        const int list = listOf(e);
        if (list == skip) continue;
        if (list == toVoidAccumulator) {
            // Void regions met as neighbours share index 0. If a face borders the void twice, the
            // first entry stores its sign and the second turns it into 2; for other dimensions the
            // last sign stays.
            int& voidSign = voidSigns[std::max(to, 0)];
            voidSign = d2 == sdim_ - 1 && voidSign != 0 ? 2 : sign;
            continue;
        }
        AdjList& target = (*lists)[list];
        if (toRegion && handling == IgnoreVoidRegions) {
            // Void neighbours are dropped and region 1 becomes entity 0, the same shift that the
            // list index gets for this handling.
            if (to <= 0) continue;
            to -= 1;
        } else if (toRegion && handling == MergeVoidRegions && to <= 0) {
            // The sort puts void regions first: a non-empty list ends with the void entry.
            if (target.empty())
                target.push_back({0, sign});
            else if (d1 == sdim_ - 1)
                target.back().second = 2;
            continue;
        }
        target.push_back({to, sign});
    }
    // Nothing was written to list 0 in the loop above when voids are merged, so this fills it in
    // ascending entity order. A value left at 0 adds no entry.
    for (int j = 0; j < static_cast<int>(voidSigns.size()); ++j)
        if (voidSigns[j] != 0) (*lists)[0].push_back({j, voidSigns[j]});
    return lists;
}

// The first lists stored for a slot win and later ones are dropped, so a reference once handed out
// stays valid while the object lives.
const DomAdj::AdjLists& DomAdj::publish(int slot, std::shared_ptr<AdjLists> lists) const
{
    const AdjLists* result = nullptr;
#pragma omp critical(tqgeom_domadj_cache)
    {
        result = published_[slot].load(std::memory_order_relaxed);
        if (!result) {
            listCache_[slot] = std::move(lists);
            result = listCache_[slot].get();
            published_[slot].store(result, std::memory_order_release);
        }
    }
    return *result;
}

// Finds graphs only in their stored direction, without swapping the pair. out is replaced after
// the last lookup, so a failed lookup leaves it as it was.
void DomAdj::getAdjGraphs(const std::vector<std::vector<int>>& dimPairs, std::vector<GraphPtr>& out) const
{
    const std::size_t n = dimPairs.empty() ? 0 : dimPairs[0].size();
    if (n > 0 && (dimPairs.size() < 2 || dimPairs[1].size() < n))
        internalError(__LINE__, "Dimension pairs need two rows of equal length");
    std::vector<GraphPtr> graphs(n);
    for (std::size_t i = 0; i < n; ++i) {
        const int found = graphIndexOf(dimPairs[0][i], dimPairs[1][i]);
        if (found < 0)
            internalError(__LINE__, "No adjacency graph for dimension pair " + pairText(dimPairs[0][i], dimPairs[1][i]));
        graphs[i] = graphAt(found);
    }
    out = std::move(graphs);
}

// Hashes the counts first and then the lists in a fixed order; changing that order or a multiplier
// changes the checksums. With sdim 2 and 4 vertices the value goes from 2 to 2 * 1019 + 4 = 2042,
// and unsigned arithmetic wraps on overflow.
std::uint32_t DomAdj::calcAdjChecksum()
{
    std::uint32_t h = static_cast<std::uint32_t>(sdim_);
    for (int d = 0; d <= sdim_; ++d) h = h * 1019u + static_cast<std::uint32_t>(numEnt_[d]);
    h = h * 1019u + static_cast<std::uint32_t>(numVoids_);
    if (sdim_ > 1) h = addChecksumForDimPair(static_cast<int>(h), 1, 0);
    if (sdim_ == 3) h = addChecksumForDimPair(static_cast<int>(h), 1, 2);
    return addChecksumForDimPair(static_cast<int>(h), sdim_ - 1, sdim_);
}

// The order of the entries and the list index i both count. Signs do not enter, and an empty list
// adds nothing.
std::uint32_t DomAdj::addChecksumForDimPair(int hash, int d1, int d2)
{
    std::uint32_t h = static_cast<std::uint32_t>(hash);
    const AdjLists& lists = getAdjForDimPair(d1, d2, MergeVoidRegions);
    for (std::size_t i = 0; i < lists.size(); ++i)
        for (const auto& [x, sign] : lists[i])
            h = h * 10678067u + static_cast<std::uint32_t>(x) + 10357u * static_cast<std::uint32_t>(i);
    return h;
}

// Appends renumbered lists to out, which must already have its lists and be a different object
// from the input. A negative map value drops a list or an entity: with entityMap {-1, 0, 1}, a
// list of entities 0 and 2 becomes just entity 1. All maps are checked before the first append, so
// a failed check leaves out unchanged.
void DomAdj::compactify(const AdjLists& lists, const std::vector<int>& listMap, const std::vector<int>& entityMap,
                        AdjLists& out)
{
    if (listMap.size() < lists.size()) internalError(__LINE__, "List map shorter than the lists");
    const int nMapped = static_cast<int>(lists.size());
    for (int i = 0; i < nMapped; ++i) {
        if (listMap[i] < 0) continue;
        if (listMap[i] >= static_cast<int>(out.size())) internalError(__LINE__, "List map names a missing list");
        for (const auto& entry : lists[i])
            if (entry.first < 0 || entry.first >= static_cast<int>(entityMap.size()))
                internalError(__LINE__, "Entity map misses an entity of the lists");
    }
    for (int i = 0; i < nMapped; ++i) {
        if (listMap[i] < 0) continue;
        AdjList& target = out[listMap[i]];
        if (target.capacity() < lists[i].size()) target.reserve(std::max(2 * target.capacity(), lists[i].size()));
        for (const auto& [x, sign] : lists[i])
            if (entityMap[x] >= 0) target.push_back({entityMap[x], sign});
    }
}

}  // namespace vngeom
