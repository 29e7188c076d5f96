#pragma once

#include "domadj.h"
#include "exception.h"
#include "geom.h"

#include <memory>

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

}  // namespace adjcache
