#pragma once

#include "adjpairs.h"
#include "tqgeom/adjacencygraph.h"
#include "tqgeom/domadj.h"
#include "tqgeom/geom.h"
#include "tqutil/exception.h"

#include <memory>
#include <vector>

// The per-object adjacency caches of 1D, 2D and 3D geometry: a shared pointer read, published
// and reset inside one process-wide critical section, so that a reset never frees an adjacency
// that a reader is copying. The adjacency itself is built outside it.
namespace adjcache {

// A copy of the cached pointer, after a flush.
std::shared_ptr<vngeom::DomAdj> read(const std::shared_ptr<vngeom::DomAdj>& cache);
// Stores built unless the cache is set already; the cached adjacency (the first one published).
std::shared_ptr<vngeom::DomAdj> publish(std::shared_ptr<vngeom::DomAdj>& cache,
                                        const std::shared_ptr<vngeom::DomAdj>& built);
void reset(std::shared_ptr<vngeom::DomAdj>& cache);

// read, and a cached adjacency whose vertex or edge count no longer fits the owner raises
// "TOLVEX_assertion_failure" (source and line the caller's); empty when nothing is cached.
inline std::shared_ptr<vngeom::DomAdj> readChecked(const std::shared_ptr<vngeom::DomAdj>& cache, const Geom& owner,
                                                   const char* source, int line)
{
    std::shared_ptr<vngeom::DomAdj> cached = read(cache);
    if (cached && (cached->getNumEnt(0) != owner.getNumVtx() || cached->getNumEnt(1) != owner.getNumEdg()))
        throw vnbase::Exception(source, line, "TOLVEX_assertion_failure");
    return cached;
}

// readChecked, else the adjacency of build() published.
template <typename Build>
std::shared_ptr<vngeom::DomAdj> cachedOrBuilt(std::shared_ptr<vngeom::DomAdj>& cache, const Geom& owner,
                                              const char* source, int line, const Build& build)
{
    if (std::shared_ptr<vngeom::DomAdj> cached = readChecked(cache, owner, source, line))
        return cached;
    return publish(cache, build());
}

// Every pair (d1, d2) with d1 <= d2 <= top as two rows, by d1, then by d2.
std::vector<std::vector<int>> everyPair(int top);

// The cached adjacency when there is one (checked as readChecked does), whatever the pairs;
// else a new Adj of the pairs with the counts of the dimensions 0 .. top, not cached, whose
// graphs adjpairs::graphMaker makes from the tables of read().
template <typename Adj, typename Read>
std::shared_ptr<vngeom::DomAdj> partial(const std::shared_ptr<vngeom::DomAdj>& cache, const Geom& owner, int top,
                                        const std::vector<std::vector<int>>& pairs, const Read& read,
                                        const char* source, int line)
{
    if (std::shared_ptr<vngeom::DomAdj> cached = readChecked(cache, owner, source, line))
        return cached;
    std::vector<int> counts;
    for (int d = 0; d <= top; ++d)
        counts.push_back(owner.getNumEnt(d));
    return std::make_shared<Adj>(owner.getSDim(), counts, pairs, adjpairs::graphMaker(pairs, top, read, source, line),
                                 owner.getNumFiniteVoids());
}

}  // namespace adjcache
