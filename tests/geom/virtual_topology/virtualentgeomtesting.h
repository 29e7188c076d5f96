#pragma once

#include "virtualenttesting.h"

#include "geom.h"
#include "tqarray/array.h"
#include "tqtolvexgeom/parttables.h"
#include "tqtolvexgeom/tolvex2part.h"
#include "tqtolvexgeom/tolvex3part.h"
#include "tqtolvexgeom/tolvexcurves.h"

#include <array>
#include <cmath>

#include <memory>
#include <string>
#include <vector>

namespace virtualenttesting {

using EntList = VirtualEnt::EntList;
using Texts = std::vector<std::string>;

// The rectangle [0, 4] x [0, 2]: vertex k counter-clockwise from the origin, edge k from vertex
// k to k + 1 (mod 4); edges 0 and 2 have length 4, edges 1 and 3 length 2.
inline std::shared_ptr<Tolvex2Part> rectangle()
{
    return Tolvex2Part::fromTables(tqtolvexgeom::rectangleTables(0, 0, 4, 2));
}

// The square [0, 2]^2, numbered as the rectangle; every edge has length 2, edges 0 and 2 are
// parallel and run opposite ways.
inline std::shared_ptr<Tolvex2Part> square() { return Tolvex2Part::fromTables(tqtolvexgeom::rectangleTables(0, 0, 2, 2)); }

inline std::shared_ptr<Tolvex3Part> block()
{
    return Tolvex3Part::fromTables(tqtolvexgeom::blockTables({0, 0, 0}, {1, 1, 1}));
}

// Two unit squares side by side: domain 0 left, domain 1 right, edge 1 between them. Edges 0
// (0, 0) - (1, 0), 1 (1, 0) - (1, 1), 2 (1, 1) - (0, 1), 3 (0, 1) - (0, 0), 4 (1, 0) - (2, 0),
// 5 (2, 0) - (2, 1), 6 (2, 1) - (1, 1).
inline std::shared_ptr<Tolvex2Part> twoSquares()
{
    tqtolvexgeom::PartTables t;
    const std::vector<std::array<double, 2>> points = {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {1, 1}, {0, 1}};
    for (const auto& p : points)
        t.vertices.push_back({{p[0], p[1], 0.0}});
    const std::vector<std::array<int, 4>> edges = {{0, 1, 0, 1}, {1, 4, 2, 1}, {4, 5, 0, 1}, {5, 0, 0, 1},
                                                   {1, 2, 0, 2}, {2, 3, 0, 2}, {3, 4, 0, 2}};
    for (const auto& [a, b, up, down] : edges) {
        const vnvec::DVec2 pa(points[a][0], points[a][1]), pb(points[b][0], points[b][1]);
        t.edges.push_back(tqtolvexgeom::edge2(a, b, std::make_shared<TolvexLine2>(pa, pb), 0.0, 1.0, up, down));
    }
    t.numDomains = 2;
    return Tolvex2Part::fromTables(std::move(t));
}

// The rectangle of rectangle() with the edge 4 from vertex 1 to vertex 3 inside its domain.
inline tqtolvexgeom::PartTables rectangleWithDiagonal()
{
    tqtolvexgeom::PartTables t = tqtolvexgeom::rectangleTables(0, 0, 4, 2);
    t.edges.push_back(tqtolvexgeom::edge2(1, 3, std::make_shared<TolvexLine2>(vnvec::DVec2(4, 0), vnvec::DVec2(0, 2)),
                                          0, std::sqrt(20.0), 1, 1));
    return t;
}

inline Array<int, 2> edgVtxOf(const Geom& g)
{
    Array<int, 2> out;
    g.getEdgVtx(out);
    return out;
}

inline Texts textsOf(const EntList& ents)
{
    Texts out;
    for (const Ent& e : ents)
        out.push_back(e ? textOf(*e) : "null");
    return out;
}

}  // namespace virtualenttesting
