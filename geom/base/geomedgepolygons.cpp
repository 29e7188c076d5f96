#include "tqgeom/geom.h"

#include "parallelfailure.h"
#include "tqutil/attachthread.h"
#include "tqutil/exception.h"
#include "tqutil/parallel.h"
#include "tqutil/parallelexception.h"

#include <algorithm>
#include <functional>

namespace {

constexpr int chunkSize = 50;
// The work size that asks vnbase::Parallel for all available threads.
constexpr unsigned long parallelWork = 10000;

// build(edge) for the edges [begin, end) that may be built in parallel; the first failure ends
// the chunk and is kept in failure, converted to the system's error.
void buildChunk(const Geom& g, int begin, int end, const std::function<void(int)>& build,
                vnbase::ParallelException& failure)
{
    parallelfailure::runKeepingFailure(failure, "geom", __LINE__, [&] {
        for (int edge = begin; edge < end; ++edge)
            if (!g.isEdgePolygonSerial(edge))
                build(edge);
    });
}

}  // namespace

void Geom::computeEdgePolygons() const
{
    buildEdgePolygons([this](int edge) { computeEdgePolygon(edge); });
}

void Geom::buildEdgePolygons(const std::function<void(int)>& build) const
{
    const int n = getNumEdg();
    if (n < chunkSize) {
        for (int edge = 0; edge < n; ++edge)
            build(edge);
        return;
    }

    vnbase::Parallel parallel;
    parallel.setNumberThreads(parallelWork);
    const int threads = parallel.getNumberThreads();
    const bool inParallel = parallel.isParallelizable(parallelWork);
    const int chunks = (n + chunkSize - 1) / chunkSize;
    vnbase::ParallelException failure;
#pragma omp parallel for num_threads(threads) schedule(dynamic, 1) if (inParallel)
    for (int chunk = 0; chunk < chunks; ++chunk) {
        buildChunk(*this, chunk * chunkSize, std::min(n, (chunk + 1) * chunkSize), build, failure);
        vnutil::AttachThread::clear();
    }
    failure.throwException();

    for (int edge = 0; edge < n; ++edge)
        if (isEdgePolygonSerial(edge))
            build(edge);
}
