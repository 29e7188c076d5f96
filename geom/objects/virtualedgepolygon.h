#pragma once

#include "tqgeom/edgepolygonslots.h"
#include "tqgeom/virtualentity.h"
#include "tqutil/exception.h"

#include <omp.h>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <stdexcept>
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

// The polygon of the edge in cache, the cache first given numEdges slots when the edge lies beyond
// it; a missing polygon is made by make(edge) and published. An edge outside the cache, or a
// missing polygon inside a parallel region without permission, is refused with
// "TOLVEX_assertion_failure" under source.
template <typename Make>
const std::shared_ptr<EdgePolygon>& cachedVirtualEdgePolygon(const EdgePolygonSlots& cache, int edge, int numEdges,
                                                              bool mayComputeInParallel, const char* source,
                                                              const Make& make)
{
    if (edge < 0)
        throw vnbase::Exception(source, __LINE__, "TOLVEX_assertion_failure");
    const auto slot = static_cast<std::size_t>(edge);
    if (slot >= cache.size())
        cache.reserve(static_cast<std::size_t>(std::max(numEdges, 0)));
    if (slot >= cache.size())
        throw vnbase::Exception(source, __LINE__, "TOLVEX_assertion_failure");
    if (const std::shared_ptr<EdgePolygon>* published = cache.find(slot))
        return *published;
    if (!mayComputeInParallel && omp_in_parallel())
        throw vnbase::Exception(source, __LINE__, "TOLVEX_assertion_failure");
    return cache.publish(slot, make(edge));
}

// The edge's polygon made by make(edge) and published unless cache holds one; an edge without a
// slot is refused with std::out_of_range.
template <typename Make>
void fillVirtualEdgePolygon(const EdgePolygonSlots& cache, int edge, const Make& make)
{
    const auto slot = static_cast<std::size_t>(edge);
    if (slot >= cache.size())
        throw std::out_of_range("virtual edge polygon slot");
    if (!cache.find(slot))
        cache.publish(slot, make(edge));
}
