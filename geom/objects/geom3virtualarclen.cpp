#include "tqgeom/geom3virtual.h"

#include "../base/parallelfailure.h"
#include "tqdatacarrier/renderdrawgeom3d.h"
#include "tqgeom/edgepolygon.h"
#include "tqutil/attachthread.h"
#include "tqutil/exception.h"
#include "tqutil/parallel.h"
#include "tqutil/parallelexception.h"

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace {

using vnvec::DVec3;

constexpr const char* g3valSource = "geom3virtual";
// Listed edges from which the arc lengths run in parallel, and the edges of one block.
constexpr std::size_t g3valParallelEdges = 50;
constexpr std::size_t g3valBlockEdges = 50;
// The work size that asks vnbase::Parallel for all available threads.
constexpr unsigned long g3valParallelWork = 10000;

void g3valRequire(bool condition, int line)
{
    if (!condition) throw vnbase::Exception(g3valSource, line, "TOLVEX_assertion_failure");
}

// The listed edges, each once in the order first met; every one must lie in the object and
// have a curve list in the carrier.
std::vector<int> g3valWorkList(const std::vector<int>& edges, int numEdges, std::size_t numCurves)
{
    std::vector<bool> taken(static_cast<std::size_t>(numEdges), false);
    std::vector<int> work;
    work.reserve(edges.size());
    for (int e : edges) {
        g3valRequire(e >= 0 && e < numEdges && static_cast<std::size_t>(e) < numCurves, __LINE__);
        if (taken[static_cast<std::size_t>(e)]) continue;
        taken[static_cast<std::size_t>(e)] = true;
        work.push_back(e);
    }
    return work;
}

// The entries of the listed edges at positions [begin, end).
void g3valRange(const Geom3Virtual& geom, const std::vector<int>& edges, std::size_t begin, std::size_t end,
                const std::vector<std::vector<int>>& lists, const std::vector<DVec3>& coordinates, double tolerance,
                std::vector<std::vector<double>>& table, std::vector<DVec3>& pointBuffer,
                std::vector<double>& distanceBuffer)
{
    for (std::size_t k = begin; k < end; ++k) {
        const auto e = static_cast<std::size_t>(edges[k]);
        Geom3Virtual::computeEdgVtxArcLen(*geom.getEdgePolygon(edges[k], false), lists[e], coordinates, tolerance,
                                          table[e], pointBuffer, distanceBuffer);
    }
}

}  // namespace

void Geom3Virtual::computeEdgVtxArcLen(const EdgePolygon& polygon, const std::vector<int>& vertexNumbers,
                                       const std::vector<DVec3>& coordinates, double tolerance,
                                       std::vector<double>& arcLengths, std::vector<DVec3>& pointBuffer,
                                       std::vector<double>& distanceBuffer)
{
    // A single vertex leaves no room for the polygon's length: like no vertex at all.
    const std::size_t n = vertexNumbers.size();
    if (n < 2) return;
    for (int v : vertexNumbers)
        g3valRequire(v >= 0 && static_cast<std::size_t>(v) < coordinates.size(), __LINE__);
    polygon.checkError();
    arcLengths.assign(n - 1, 0.0);
    arcLengths.back() = polygon.getArcLength();
    if (n == 2) return;
    pointBuffer.resize(n - 2);
    distanceBuffer.resize(n - 2);
    for (std::size_t k = 0; k + 2 < n; ++k)
        pointBuffer[k] = coordinates[static_cast<std::size_t>(vertexNumbers[k + 1])];
    const double start = (coordinates[static_cast<std::size_t>(vertexNumbers[0])] - pointBuffer[0]).norm();
    polygon.edgeChainProject(static_cast<int>(n - 2), pointBuffer.data(), start, arcLengths.data(),
                             distanceBuffer.data(), tolerance);
}

void Geom3Virtual::computeEdgVtxArcLen(const vndatacarrier::RenderDrawGeom3D& render, const std::vector<int>& edges,
                                       std::vector<std::vector<double>>& arcLen) const
{
    const int numEdges = getNumEdg();
    const std::vector<std::vector<int>>& lists = render.curveVertexIds();
    const std::vector<int> work = g3valWorkList(edges, numEdges, lists.size());
    computeEdgePolygons();
    const std::vector<DVec3> coordinates = render.getAllVertices();
    const double tolerance = getAbsTol();
    std::vector<std::vector<double>> computed(static_cast<std::size_t>(numEdges));
    if (work.size() < g3valParallelEdges) {
        std::vector<DVec3> pointBuffer;
        std::vector<double> distanceBuffer;
        g3valRange(*this, work, 0, work.size(), lists, coordinates, tolerance, computed, pointBuffer, distanceBuffer);
    } else {
        vnbase::Parallel parallel;
        const bool inParallel = parallel.isParallelizable(g3valParallelWork);
        parallel.setNumberThreads(g3valParallelWork);
        const int threads = parallel.getNumberThreads();
        vnbase::ParallelException failure;
#pragma omp parallel num_threads(threads) if (inParallel)
        computeEdgVtxArcLenPar(work, lists, coordinates, tolerance, computed, failure);
        failure.throwException();
    }
    arcLen.resize(static_cast<std::size_t>(numEdges));
    for (int e : work)
        arcLen[static_cast<std::size_t>(e)] = std::move(computed[static_cast<std::size_t>(e)]);
}

void Geom3Virtual::computeEdgVtxArcLenPar(const std::vector<int>& edges,
                                          const std::vector<std::vector<int>>& curveVertexLists,
                                          const std::vector<DVec3>& coordinates, double tolerance,
                                          std::vector<std::vector<double>>& arcLengths,
                                          vnbase::ParallelException& failure) const
{
    std::vector<DVec3> pointBuffer;
    std::vector<double> distanceBuffer;
    const int blocks = static_cast<int>((edges.size() + g3valBlockEdges - 1) / g3valBlockEdges);
#pragma omp for schedule(dynamic, 1)
    for (int block = 0; block < blocks; ++block)
        computeEdgVtxArcLenBlock(block, edges, curveVertexLists, coordinates, tolerance, arcLengths, pointBuffer,
                                 distanceBuffer, failure);
}

void Geom3Virtual::computeEdgVtxArcLenBlock(int block, const std::vector<int>& edges,
                                            const std::vector<std::vector<int>>& curveVertexLists,
                                            const std::vector<DVec3>& coordinates, double tolerance,
                                            std::vector<std::vector<double>>& arcLengths,
                                            std::vector<DVec3>& pointBuffer, std::vector<double>& distanceBuffer,
                                            vnbase::ParallelException& failure) const
{
    const std::size_t begin = static_cast<std::size_t>(block) * g3valBlockEdges;
    const std::size_t end = std::min(begin + g3valBlockEdges, edges.size());
    parallelfailure::runKeepingFailure(failure, g3valSource, __LINE__, [&] {
        g3valRange(*this, edges, begin, end, curveVertexLists, coordinates, tolerance, arcLengths, pointBuffer,
                   distanceBuffer);
    });
    vnutil::AttachThread::clear();
}
