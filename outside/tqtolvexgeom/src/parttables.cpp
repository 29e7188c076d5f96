#include "tqtolvexgeom/parttables.h"

#include "tqtolvexgeom/tolvexcurves.h"

#include <cmath>
#include <numbers>
#include <utility>

namespace tqtolvexgeom {

PartTables::Edge edge2(int start, int end, std::shared_ptr<TolvexCurve2> curve, double t0, double t1, int up, int down)
{
    PartTables::Edge e;
    e.start = start;
    e.end = end;
    e.curve2 = std::move(curve);
    e.t0 = t0;
    e.t1 = t1;
    e.up = up;
    e.down = down;
    return e;
}

PartTables rectangleTables(double xmin, double ymin, double xmax, double ymax)
{
    PartTables t;
    const vnvec::DVec2 corners[] = {{xmin, ymin}, {xmax, ymin}, {xmax, ymax}, {xmin, ymax}};
    for (const auto& c : corners)
        t.vertices.push_back({{c.x(), c.y(), 0.0}});
    for (int k = 0; k < 4; ++k) {
        const vnvec::DVec2& a = corners[k];
        const vnvec::DVec2& b = corners[(k + 1) % 4];
        t.edges.push_back(edge2(k, (k + 1) % 4, std::make_shared<TolvexLine2>(a, b), 0.0,
                                std::hypot(b.x() - a.x(), b.y() - a.y()), 0, 1));
    }
    t.numDomains = 1;
    return t;
}

PartTables diskTables(const vnvec::DVec2& centre, double radius)
{
    PartTables t;
    t.vertices = {{{centre.x() + radius, centre.y(), 0.0}}, {{centre.x() - radius, centre.y(), 0.0}}};
    const auto circle = std::make_shared<TolvexArc2>(centre, radius, 0.0, 2 * std::numbers::pi);
    const double half = std::numbers::pi * radius;
    t.edges = {edge2(0, 1, circle, 0.0, half, 0, 1), edge2(1, 0, circle, half, 2 * half, 0, 1)};
    t.numDomains = 1;
    return t;
}

PartTables segmentTables(const vnvec::DVec2& a, const vnvec::DVec2& b)
{
    PartTables t;
    t.vertices = {{{a.x(), a.y(), 0.0}}, {{b.x(), b.y(), 0.0}}};
    t.edges = {edge2(0, 1, std::make_shared<TolvexLine2>(a, b), 0.0, std::hypot(b.x() - a.x(), b.y() - a.y()), 0, 0)};
    return t;
}

}  // namespace tqtolvexgeom
