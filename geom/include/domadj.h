#pragma once

#include "adjacencygraph.h"
#include "tqgeom_export.h"
#include "vnvec/smallset.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace vngeom {

// How void regions appear in the lists of the top dimension.
enum VoidRegionHandling {
    IgnoreVoidRegions = 0,    // left out; domain k is list or entry k
    MergeVoidRegions = 1,     // one void region 0; domain k is k + 1
    SeparateVoidRegions = 2,  // finite void j is -j, the exterior 0, domain k is k + 1
};

// The topological adjacency of one geometry: entity counts per dimension 0 .. sdim, finite
// voids and signed adjacency graphs per pair of dimensions, from which the per-entity lists
// are derived on demand and cached. In the graphs domain k is region k + 1, the exterior void
// 0 and finite void j is -j. Lists are published once, process-wide locks guard the lazy
// sorting of the graphs and the publication; readers take no lock.
class TQGEOM_API DomAdj {
public:
    using AdjList = vnvec::SmallSet<std::pair<int, int>, 4>;
    using AdjLists = std::vector<AdjList>;
    using Graph = AdjacencyGraph<int>;
    using GraphPtr = std::shared_ptr<Graph>;

    DomAdj(const DomAdj&) = delete;
    DomAdj& operator=(const DomAdj&) = delete;
    virtual ~DomAdj() = 0;

    // The lists from dimension d1 to d2, one per entity (or region) of d1; valid as long as the
    // adjacency lives. Requests with both dimensions below sdim, and merged requests without
    // finite voids, are served by the separate lists.
    virtual const AdjLists& getAdjForDimPair(int d1, int d2, VoidRegionHandling handling) const;

    // out[i] = the graph stored for (dimPairs[0][i], dimPairs[1][i]), shared.
    void getAdjGraphs(const std::vector<std::vector<int>>& dimPairs, std::vector<GraphPtr>& out) const;

    // 32-bit topology checksum (sdim 1 to 3).
    std::uint32_t calcAdjChecksum();
    std::uint32_t addChecksumForDimPair(int hash, int d1, int d2);

    // Renumbers lists after entities were removed: list i goes to out[listMap[i]], entry x
    // becomes entityMap[x]; negative map values drop the list or entry.
    static void compactify(const AdjLists& lists, const std::vector<int>& listMap, const std::vector<int>& entityMap,
                           AdjLists& out);

    int getSDim() const { return sdim_; }
    const std::vector<int>& getNumEnt() const { return numEnt_; }
    int getNumEnt(int d) const { return numEnt_[d]; }
    int getNumVoids() const { return numVoids_; }

protected:
    // dimPairs[0][i] and dimPairs[1][i] are the dimensions of graphs[i]. Checks nothing.
    DomAdj(int sdim, const std::vector<int>& numEnt, const std::vector<std::vector<int>>& dimPairs,
           const std::vector<GraphPtr>& graphs, int numVoids);

private:
    int listCount(int d1, VoidRegionHandling handling) const;
    std::shared_ptr<AdjLists> buildLists(int d1, int d2, VoidRegionHandling handling) const;
    const AdjLists& publish(int slot, std::shared_ptr<AdjLists> lists) const;

    int sdim_;
    std::vector<int> numEnt_;
    int numVoids_;
    std::vector<GraphPtr> graphs_;
    std::map<std::pair<int, int>, int> graphIndex_;
    // Slot ((sdim + 1) * d1 + d2) * 3 + handling; the owner is written once under the cache
    // lock, the pointer published with release and read with acquire.
    mutable std::vector<std::shared_ptr<AdjLists>> listCache_;
    mutable std::unique_ptr<std::atomic<const AdjLists*>[]> published_;
};

}  // namespace vngeom
