/*
 * Finds the narrow regions of listed faces from a display triangulation and a width. The face
 * numbers are checked first; then the vertex arc lengths are computed once for the edges those
 * faces need, and that table is shared as const input by each per-face detection. Short lists run
 * in a plain loop, longer ones in a work-shared loop where each face writes a slot of its own.
 * Both ways return the non-null results in the order of the list.
 */
#include "tqgeom/geom3virtual.h"

#include "../base/parallelfailure.h"
#include "tqdatacarrier/renderdrawgeom3d.h"
#include "tqgeom/domadj.h"
#include "tqgeom/narrowfaceregion.h"
#include "tqgeom/narrowfaceregionsdetector.h"
#include "tqutil/attachthread.h"
#include "tqutil/exception.h"
#include "tqutil/parallel.h"
#include "tqutil/parallelexception.h"

#include <cstddef>
#include <memory>
#include <vector>

// The narrow face regions of a 3D virtual geometry on its display triangulation.
namespace {

using vnvec::DVec3;
using G3vnrRegions = std::vector<std::shared_ptr<vngeom::NarrowFaceRegions>>;

constexpr const char* g3vnrSource = "geom3virtual";
// Listed faces from which the detection runs in parallel.
constexpr std::size_t g3vnrParallelFaces = 20;
// The work size that asks vnbase::Parallel for all available threads.
constexpr unsigned long g3vnrParallelWork = 10000;

// Faces count from 0 here but from 1 in the message: on an object with 6 faces, 6 is refused and
// reported as 7. The sum is done in long long so that the largest int does not overflow.
void g3vnrCheckFaces(const std::vector<int>& faces, int numFaces)
{
    for (int f : faces)
        if (f < 0 || f >= numFaces)
            throw vnbase::Exception(g3vnrSource, __LINE__, "Face_index_not_valid", "Face", std::to_string(f + 1LL));
}

// Every edge when the list is as long as the object has faces; else the edges of the listed
// faces' boundaries, each once as first met, those with the face on both sides left out.
std::vector<int> g3vnrEdges(const Geom3Virtual& geom, const std::vector<int>& faces)
{
    const int numEdges = geom.getNumEdg();
    std::vector<int> edges;
    // Only the lengths are compared, so a list that repeats faces can also end up here; it then
    // gets every edge, which is more than it needs but leaves none out.
    if (faces.size() == static_cast<std::size_t>(geom.getNumFac())) {
        for (int e = 0; e < numEdges; ++e)
            edges.push_back(e);
        return edges;
    }
    const std::shared_ptr<vngeom::DomAdj> adj = geom.getDomAdj();
    const vngeom::DomAdj::AdjLists& faceEdges = adj->getAdjForDimPair(2, 1, vngeom::MergeVoidRegions);
    std::vector<bool> taken(static_cast<std::size_t>(numEdges), false);
    for (int f : faces)
        for (const auto& [e, relation] : faceEdges.at(static_cast<std::size_t>(f))) {
            // The range tests must stand before the lookup, since taken has just numEdges entries.
            if (relation == 2 || e < 0 || e >= numEdges || taken[static_cast<std::size_t>(e)])
                continue;
            taken[static_cast<std::size_t>(e)] = true;
            edges.push_back(e);
        }
    return edges;
}

// The detection state is a local, so calls on different threads share only their const arguments.
// A null result stands for a face that adds nothing to the list.
std::shared_ptr<vngeom::NarrowFaceRegions> g3vnrDetect(const Geom3Virtual& geom,
                                                        const vndatacarrier::RenderDrawGeom3D& render,
                                                        const std::vector<DVec3>& coordinates, int face,
                                                        const std::vector<std::vector<double>>& arcLengths,
                                                        double width)
{
    vngeom::NarrowFaceDetection detection;
    vngeom::initNarrowFaceDetection(detection, geom, render, coordinates, face, arcLengths, width);
    return vngeom::detectNarrowFaceRegions(detection);
}

}  // namespace

G3vnrRegions Geom3Virtual::determineNarrowFaceRegions(const std::vector<int>& faces,
                                                      const vndatacarrier::RenderDrawGeom3D& render,
                                                      const std::vector<DVec3>& coordinates, double width) const
{
    g3vnrCheckFaces(faces, getNumFac());
    std::vector<std::vector<double>> arcLengths;
    computeEdgVtxArcLen(render, g3vnrEdges(*this, faces), arcLengths);
    G3vnrRegions found;
    if (faces.size() < g3vnrParallelFaces) {
        for (int f : faces)
            if (auto regions = g3vnrDetect(*this, render, coordinates, f, arcLengths, width))
                found.push_back(std::move(regions));
        return found;
    }
    vnbase::Parallel parallel;
    const bool inParallel = parallel.isParallelizable(g3vnrParallelWork);
    parallel.setNumberThreads(g3vnrParallelWork);
    const int threads = parallel.getNumberThreads();
    // One slot per listed face, sized before the threads start: they write different elements
    // without a lock, and the order of the list survives whichever face finishes first.
    G3vnrRegions perFace(faces.size());
    vnbase::ParallelException failure;
#pragma omp parallel num_threads(threads) if (inParallel)
    // Each thread of the team makes this call, and the work-sharing loop inside divides the faces
    // among them. When the region is inactive, a single thread takes them all.
    determineNarrowFaceRegionsPar(faces, render, coordinates, width, arcLengths, perFace, failure);
    // An exception must not leave an OpenMP region, so failures are kept inside it and raised
    // here, after the threads have joined and before perFace is read.
    failure.throwException();
    for (auto& regions : perFace)
        if (regions)
            found.push_back(std::move(regions));
    return found;
}

void Geom3Virtual::determineNarrowFaceRegionsPar(const std::vector<int>& faces,
                                                 const vndatacarrier::RenderDrawGeom3D& render,
                                                 const std::vector<DVec3>& coordinates, double width,
                                                 const std::vector<std::vector<double>>& arcLengths,
                                                 G3vnrRegions& perFace, vnbase::ParallelException& failure) const
{
    const int count = static_cast<int>(faces.size());
    // A local of each thread's own call, hence not shared: after a failure that thread passes over
    // its further iterations while the others go on. An OpenMP loop may not be left with break,
    // which is why the skipping is done with continue.
    bool failed = false;
#pragma omp for schedule(dynamic, 1)
    for (int i = 0; i < count; ++i) {
        if (failed)
            continue;
        // Cleared only when the face's work comes through.
        failed = true;
        parallelfailure::runKeepingFailure(failure, g3vnrSource, __LINE__, [&] {
            perFace[static_cast<std::size_t>(i)] =
                g3vnrDetect(*this, render, coordinates, faces[static_cast<std::size_t>(i)], arcLengths, width);
            failed = false;
        });
    }
    // Reached by each thread of the team, after the barrier that ends the loop.
    vnutil::AttachThread::clear();
}
