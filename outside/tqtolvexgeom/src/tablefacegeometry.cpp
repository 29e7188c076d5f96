/*
 * Turns a face's edge list into closed walks of straight steps, reading the part tables and
 * keeping no state. straightBoundaryWalks asks isStraightEdge about the listed edges and chains
 * their directed steps; straightBoundaryLoop accepts that result only when it is one simple loop.
 * Both report failure as an empty vector.
 */
#include "tablefacegeometry.h"

#include "tqgeom/ibsplinecurve.h"
#include "tqgeom/istraight.h"

#include <cstddef>
#include <utility>

namespace tqtolvexgeom {

bool isStraightEdge(const PartTables::Edge& edge)
{
    if (!edge.curve3)
        return edge.polyline.empty();
    const auto* spline = dynamic_cast<const IBSplineCurve*>(edge.curve3.get());
    return dynamic_cast<const IStraight*>(edge.curve3.get()) ||
           (spline && spline->getDegree() == 1 && spline->getNumCtrlPoints() == 2);
}

vnvec::DVec3 upSideNormal(const PartTables::Face& face)
{
    vnvec::DVec3 x, xu, xv;
    face.surface->evalDeriv(1, &x, &xu, &xv, nullptr, nullptr, nullptr, face.umin, face.vmin);
    vnvec::DVec3 n = cross(xu, xv);
    // xu and xv need not have unit length, so the division makes n a unit vector; sense supplies
    // the sign.
    n *= face.sense / n.norm();
    return n;
}

std::vector<std::vector<LoopStep>> straightBoundaryWalks(const PartTables& t, const PartTables::Face& face)
{
    std::vector<LoopStep> steps;
    for (const auto& [e, code] : face.edges) {
        const PartTables::Edge& edge = t.edges.at(static_cast<std::size_t>(e));
        if ((code != 1 && code != -1 && code != 2) || !isStraightEdge(edge))
            return {};
        // Code 2 passes both tests: an edge from vertex 1 to 2 gives the steps 1 to 2 and 2 to 1.
        if (code != -1)
            steps.push_back({e, code, edge.start, edge.end});
        if (code != 1)
            steps.push_back({e, code, edge.end, edge.start});
    }
    std::vector<std::vector<LoopStep>> walks;
    std::vector<char> used(steps.size(), 0);
    for (std::size_t first = 0; first < steps.size(); ++first) {
        if (used[first])
            continue;
        std::vector<LoopStep>& walk = walks.emplace_back();
        for (std::size_t at = first;;) {
            used[at] = 1;
            walk.push_back(steps[at]);
            if (steps[at].to == walk.front().from)
                break;
            // The search restarts at the lowest index, so where several unused steps leave a
            // vertex the earliest listed one is taken.
            at = 0;
            while (at < steps.size() && (used[at] || steps[at].from != walk.back().to))
                ++at;
            // A dead end also discards the walks closed before it.
            if (at == steps.size())
                return {};
        }
    }
    return walks;
}

std::vector<LoopStep> straightBoundaryLoop(const PartTables& t, const PartTables::Face& face)
{
    std::vector<std::vector<LoopStep>> walks = straightBoundaryWalks(t, face);
    if (walks.size() != 1 || walks.front().size() < 3)
        return {};
    for (const LoopStep& s : walks.front())
        if (s.code == 2)
            return {};
    return std::move(walks.front());
}

}  // namespace tqtolvexgeom
