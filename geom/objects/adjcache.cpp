/*
 * Guards a shared adjacency pointer with one named critical section, used for copying, first
 * publication and reset.
 */
#include "adjcache.h"

namespace adjcache {

std::shared_ptr<vngeom::DomAdj> read(const std::shared_ptr<vngeom::DomAdj>& cache)
{
    std::shared_ptr<vngeom::DomAdj> copy;
#pragma omp flush
#pragma omp critical(tqgeom_adjcache)
    copy = cache;
    return copy;
}

std::shared_ptr<vngeom::DomAdj> publish(std::shared_ptr<vngeom::DomAdj>& cache,
                                        const std::shared_ptr<vngeom::DomAdj>& built)
{
    std::shared_ptr<vngeom::DomAdj> published;
#pragma omp critical(tqgeom_adjcache)
    {
        // When two threads have both built one, the later finds the cache set and returns the
        // earlier one's.
        if (!cache)
            cache = built;
        published = cache;
    }
    return published;
}

std::vector<std::vector<int>> everyPair(int top)
{
    std::vector<std::vector<int>> pairs(2);
    for (int d1 = 0; d1 <= top; ++d1)
        for (int d2 = d1; d2 <= top; ++d2) {
            // For top = 1 the rows become 0 0 1 and 0 1 1.
            pairs[0].push_back(d1);
            pairs[1].push_back(d2);
        }
    return pairs;
}

void reset(std::shared_ptr<vngeom::DomAdj>& cache)
{
    // Declared outside the section, so a last reference is released only after the lock is left.
    std::shared_ptr<vngeom::DomAdj> dropped;
#pragma omp critical(tqgeom_adjcache)
    dropped.swap(cache);
}

}  // namespace adjcache
