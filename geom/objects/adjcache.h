#pragma once

#include "domadj.h"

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

}  // namespace adjcache
