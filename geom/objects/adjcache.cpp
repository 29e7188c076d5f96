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
        if (!cache)
            cache = built;
        published = cache;
    }
    return published;
}

void reset(std::shared_ptr<vngeom::DomAdj>& cache)
{
    std::shared_ptr<vngeom::DomAdj> dropped;
#pragma omp critical(tqgeom_adjcache)
    dropped.swap(cache);
}

}  // namespace adjcache
