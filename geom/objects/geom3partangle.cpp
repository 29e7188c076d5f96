/*
 * Computes the largest angle between two faces along an edge for a batch of triples, each of one
 * edge and two faces. Lengths and indices are checked before any angle is computed. Short batches
 * run in a plain loop, while longer ones are shared among threads, with failures held back until
 * the loop has finished. Result i belongs to triple i in both cases.
 */
#include "tqgeom/geom3part.h"

#include "../base/parallelfailure.h"
#include "tqutil/attachthread.h"
#include "tqutil/exception.h"
#include "tqutil/parallel.h"
#include "tqutil/parallelexception.h"

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

namespace {

constexpr const char* geom3partAngleSource = "geom3part";
// From this many triples on the angles are computed in parallel.
constexpr std::size_t geom3partParallelTriples = 16;
// The work size that asks vnbase::Parallel for all available threads.
constexpr unsigned long geom3partAngleWork = 10000;

using EdgeFaces = std::vector<vnvec::SmallSet<std::pair<int, int>, 4>>;

// Every triple names an edge and two faces of the part.
void geom3partCheckTriples(const std::vector<int>& edg, const std::vector<int>& fac1, const std::vector<int>& fac2,
                           int numEdg, int numFac)
{
    for (std::size_t i = 0; i < edg.size(); ++i) {
        // Indices count from 0 but messages count from 1, so index 7 is reported as 8. Adding 1LL
        // keeps the largest int from overflowing.
        if (edg[i] < 0 || edg[i] >= numEdg)
            throw vnbase::Exception(geom3partAngleSource, __LINE__, "Edge_index_not_valid", "Edge", std::to_string(edg[i] + 1LL));
        for (const int f : {fac1[i], fac2[i]})
            if (f < 0 || f >= numFac)
                throw vnbase::Exception(geom3partAngleSource, __LINE__, "Face_index_not_valid", "Face", std::to_string(f + 1LL));
    }
}

}  // namespace

void Geom3Part::edgeMaxFaceAngle(const std::vector<int>& edg, const std::vector<int>& fac1,
                                 const std::vector<int>& fac2, std::vector<double>& angle, bool flag) const
{
    if (fac1.size() != edg.size() || fac2.size() != edg.size())
        throw vnbase::Exception(geom3partAngleSource, __LINE__, "Input_vectors_must_have_the_same_length");
    const std::size_t n = edg.size();
    angle.resize(n);
    // The pointer must stay in scope, because edgFac refers into the adjacency it holds and all
    // threads read it.
    const std::shared_ptr<vngeom::DomAdj> adjacency = getDomAdj();
    const EdgeFaces& edgFac = adjacency->getAdjForDimPair(1, 2, vngeom::MergeVoidRegions);
    geom3partCheckTriples(edg, fac1, fac2, getNumEdg(), getNumFac());
    const auto single = [&](std::size_t i) {
        return edgeMaxFaceAngleSingleCached(edg[i], fac1[i], edg[i], fac2[i], flag, vngeom::DirAlong, edgFac);
    };
    // A batch of 15 runs here and one of 16 goes on to the parallel part. An exception in this
    // loop leaves at once, with the later angles not computed.
    if (n < geom3partParallelTriples) {
        for (std::size_t i = 0; i < n; ++i)
            angle[i] = single(i);
        return;
    }
    vnbase::Parallel parallel;
    const bool inParallel = parallel.isParallelizable(geom3partAngleWork);
    const int threads = inParallel ? parallel.setNumberThreads(geom3partAngleWork) : 1;
    vnbase::ParallelException failure;
    const long count = static_cast<long>(n);
#pragma omp parallel for num_threads(threads) schedule(static) if (inParallel)
    for (long i = 0; i < count; ++i) {
        const auto k = static_cast<std::size_t>(i);
        double value = 0.0;
        // An exception must not leave an OpenMP loop, so it is kept in failure and the iteration
        // goes on with the value 0.
        parallelfailure::runKeepingFailure(failure, geom3partAngleSource, __LINE__, [&] { value = single(k); });
        vnutil::AttachThread::clear();
        // Each iteration writes only its own element, and the vector already has its full size, so
        // no lock is needed.
        angle[k] = value;
    }
    // Throws on the calling thread, after all iterations have ended, if one of them failed.
    failure.throwException();
}
