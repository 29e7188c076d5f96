#include "tablefacegeometry.h"

#include "ibsplinecurve.h"
#include "istraight.h"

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
    n *= face.sense / n.norm();
    return n;
}

std::vector<LoopStep> straightBoundaryLoop(const PartTables& t, const PartTables::Face& face)
{
    std::vector<LoopStep> steps;
    for (const auto& [e, code] : face.edges) {
        const PartTables::Edge& edge = t.edges.at(static_cast<std::size_t>(e));
        if ((code != 1 && code != -1) || !isStraightEdge(edge))
            return {};
        steps.push_back(code == 1 ? LoopStep{e, code, edge.start, edge.end} : LoopStep{e, code, edge.end, edge.start});
    }
    if (steps.size() < 3)
        return {};
    std::vector<LoopStep> loop{steps[0]};
    std::vector<char> used(steps.size(), 0);
    used[0] = 1;
    while (loop.size() < steps.size()) {
        std::size_t next = 0;
        while (next < steps.size() && (used[next] || steps[next].from != loop.back().to))
            ++next;
        if (next == steps.size())
            return {};
        used[next] = 1;
        loop.push_back(steps[next]);
    }
    if (loop.back().to != loop.front().from)
        return {};
    return loop;
}

}  // namespace tqtolvexgeom
