#pragma once

#include "../../outside/tqtolvexgeom/parttesting.h"
#include "tqgeom/adjacencygraph.h"
#include "tqarray/array.h"
#include "tqgeom/geom.h"
#include "tqtolvexgeom/parttables.h"
#include "tqtolvexgeom/tolvexcurves.h"
#include "tqutil/vnvec.h"

#include <array>
#include <cmath>
#include <memory>
#include <vector>

// One straight edge: from start to end vertex, with its regions; against reverses the line so
// that the edge runs against its curve.
struct Line {
    int start, end, up, down;
    bool against = false;
};

// A 2D part's tables of straight edges between the points.
inline tqtolvexgeom::PartTables lineTables(const std::vector<vnvec::DVec2>& points, const std::vector<Line>& lines,
                                           int numDomains)
{
    tqtolvexgeom::PartTables t;
    for (const auto& p : points)
        t.vertices.push_back({{p.x(), p.y(), 0.0}});
    for (const auto& l : lines) {
        const vnvec::DVec2 &a = points[l.start], &b = points[l.end];
        const double length = std::hypot(b.x() - a.x(), b.y() - a.y());
        t.edges.push_back(l.against
                              ? tqtolvexgeom::edge2(l.start, l.end, std::make_shared<TolvexLine2>(b, a), length, 0.0,
                                                    l.up, l.down)
                              : tqtolvexgeom::edge2(l.start, l.end, std::make_shared<TolvexLine2>(a, b), 0.0, length,
                                                    l.up, l.down));
    }
    t.numDomains = numDomains;
    return t;
}

// One edge on the curve over [t0, t1] with the exterior on both sides: from vertex 0 to vertex 1,
// or back to vertex 0 when closed.
inline tqtolvexgeom::PartTables curveTables(const std::shared_ptr<TolvexCurve2>& curve, double t0, double t1,
                                            bool closed = false)
{
    tqtolvexgeom::PartTables t;
    for (double s : closed ? std::vector<double>{t0} : std::vector<double>{t0, t1}) {
        double xy[2];
        curve->evalDeriv(0, xy, nullptr, nullptr, nullptr, s);
        t.vertices.push_back({{xy[0], xy[1], 0.0}});
    }
    t.edges = {tqtolvexgeom::edge2(0, closed ? 0 : 1, curve, t0, t1, 0, 0)};
    return t;
}

// The graph of one dimension pair, and whether it came sorted.
inline Entries graphOf(const Geom& g, int d1, int d2, bool raw = false, bool* sorted = nullptr)
{
    std::vector<std::shared_ptr<AdjacencyGraph<int>>> graphs;
    g.adj({{d1}, {d2}}, graphs, raw);
    if (sorted)
        *sorted = graphs.at(0)->sorted;
    return graphs.at(0)->entries;
}

inline Entries transposed(Entries e)
{
    for (auto& x : e)
        std::swap(x[0], x[1]);
    return e;
}

