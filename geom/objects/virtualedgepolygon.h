#pragma once

#include "tqgeom/virtualentity.h"
#include "tqutil/exception.h"

#include <omp.h>

#include <cstddef>
#include <memory>
#include <vector>

class EdgePolygon;
class GeomMesh;

// The polygon of a virtual edge from the (real edge, direction) chain of its kept real edges on
// real: the real polygon itself for one edge run along; else a chain over the first curve of each
// real polygon with the chain's directions and the tolerances resTol and absTol, or the first
// failed real polygon as it is. An empty chain gives a polygon without curves; a real edge -1
// (or a real polygon without curves) is refused with "TOLVEX_assertion_failure" under source.
std::shared_ptr<EdgePolygon> virtualEdgePolygon(const GeomMesh& real, const vngeom::VirtualEnt::RealEntList& chain,
                                                double resTol, double absTol, const char* source);

// The polygon of the edge in cache, the cache first sized to numEdges when the edge lies beyond
// it; compute(edge) fills a missing slot. An edge outside the cache, or a missing polygon inside
// a parallel region without permission, is refused with "TOLVEX_assertion_failure" under source.
template <typename Compute>
const std::shared_ptr<EdgePolygon>& cachedVirtualEdgePolygon(std::vector<std::shared_ptr<EdgePolygon>>& cache,
                                                              int edge, int numEdges, bool mayComputeInParallel,
                                                              const char* source, const Compute& compute)
{
    if (edge < 0)
        throw vnbase::Exception(source, __LINE__, "TOLVEX_assertion_failure");
    const auto slot = static_cast<std::size_t>(edge);
    if (slot >= cache.size())
        cache.resize(static_cast<std::size_t>(numEdges));
    if (slot >= cache.size())
        throw vnbase::Exception(source, __LINE__, "TOLVEX_assertion_failure");
    if (!cache[slot]) {
        if (!mayComputeInParallel && omp_in_parallel())
            throw vnbase::Exception(source, __LINE__, "TOLVEX_assertion_failure");
        compute(edge);
    }
    return cache[slot];
}
