/*
 * Groups the batch faces within reach into components joined by edges, measures each component of
 * two or more faces as one face, and drops those that are too wide. The remaining faces keep their
 * order.
 */
#include "narrowruns.h"

#include "tqgeom/automaticvirtualprocess.h"
#include "tqgeom/domadj.h"
#include "tqgeom/geom3virtual.h"

#include <map>
#include <set>

namespace vngeom::removedetails_steps {

namespace {

// Whether the faces, taken as one face, are narrower than s.
bool narrowRun(const std::vector<int>& faces, RenderingMesh& measures, double s)
{
    double area = 0;
    for (int f : faces) {
        bool complete = false;
        area += measures.getFacArea(f, complete);
        // A missing area counts as narrow, because a run is dropped only when it is shown to be
        // wide enough.
        if (!complete) return true;
    }
    return equivalentWidth(area, measures.getBndMeasure(faces)) < s;
}

}  // namespace

std::vector<int> narrowRunsOnly(const std::vector<int>& faces, const std::vector<int>& reach,
                                const Geom3Virtual& geometry, RenderingMesh& measures, double s)
{
    const std::set<int> reachable(reach.begin(), reach.end());
    std::set<int> batched;
    for (int f : faces)
        if (reachable.contains(f)) batched.insert(f);
    // Joined through shared edges only.
    const std::vector<int> throughEdgesOnly;
    std::map<int, int> runOf;
    const int count = geometry.getDomAdj()->getAdjConComp(2, batched, throughEdgesOnly, runOf);
    std::vector<std::vector<int>> runs(static_cast<std::size_t>(count));
    // Components are numbered from 1, hence the shift to an index; at() throws if a number falls
    // outside the count.
    for (const auto& [f, run] : runOf) runs.at(static_cast<std::size_t>(run) - 1).push_back(f);
    std::set<int> dropped;
    for (const std::vector<int>& run : runs)
        if (run.size() > 1 && !narrowRun(run, measures, s)) dropped.insert(run.begin(), run.end());
    // With nothing dropped the batch goes back whole, including the faces outside reach.
    if (dropped.empty()) return faces;
    std::vector<int> batch;
    for (int f : faces)
        if (!dropped.contains(f)) batch.push_back(f);
    return batch;
}

}  // namespace vngeom::removedetails_steps
