#pragma once

#include "virtualenttesting.h"

#include "tqarray/array.h"
#include "tqgeom/geom.h"
#include "tqtolvexgeom/parttables.h"
#include "tqtolvexgeom/tolvex2part.h"
#include "tqtolvexgeom/tolvex3part.h"
#include "tqtolvexgeom/tolvexcurves.h"

#include <array>
#include <cmath>

#include <memory>
#include <string>
#include <utility>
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

// A part of straight edges: each edge (start, end, up region, down region) between the points,
// parametrised by arc length.
inline std::shared_ptr<Tolvex2Part> linePart(const std::vector<std::array<double, 2>>& points,
                                             const std::vector<std::array<int, 4>>& edges, int numDomains)
{
    tqtolvexgeom::PartTables t;
    for (const auto& p : points)
        t.vertices.push_back({{p[0], p[1], 0.0}});
    for (const auto& [a, b, up, down] : edges) {
        const vnvec::DVec2 pa(points[a][0], points[a][1]), pb(points[b][0], points[b][1]);
        const double length = std::hypot(pb.x() - pa.x(), pb.y() - pa.y());
        t.edges.push_back(tqtolvexgeom::edge2(a, b, std::make_shared<TolvexLine2>(pa, pb), 0.0, length, up, down));
    }
    t.numDomains = numDomains;
    return Tolvex2Part::fromTables(std::move(t));
}

// Two unit squares side by side: domain 0 left, domain 1 right, edge 1 between them. Edges 0
// (0, 0) - (1, 0), 1 (1, 0) - (1, 1), 2 (1, 1) - (0, 1), 3 (0, 1) - (0, 0), 4 (1, 0) - (2, 0),
// 5 (2, 0) - (2, 1), 6 (2, 1) - (1, 1).
inline std::shared_ptr<Tolvex2Part> twoSquares()
{
    return linePart({{0, 0}, {1, 0}, {2, 0}, {2, 1}, {1, 1}, {0, 1}},
                    {{0, 1, 0, 1}, {1, 4, 2, 1}, {4, 5, 0, 1}, {5, 0, 0, 1}, {1, 2, 0, 2}, {2, 3, 0, 2}, {3, 4, 0, 2}},
                    2);
}

// The outline of twoSquares() as one domain, numbered as the virtual entities of the squares
// joined across edge 1: the same vertices, edges 0, 2, 3, 4, 5, 6 of twoSquares() as 0 .. 5.
inline std::shared_ptr<Tolvex2Part> joinedOutline()
{
    return linePart({{0, 0}, {1, 0}, {2, 0}, {2, 1}, {1, 1}, {0, 1}},
                    {{0, 1, 0, 1}, {4, 5, 0, 1}, {5, 0, 0, 1}, {1, 2, 0, 1}, {2, 3, 0, 1}, {3, 4, 0, 1}}, 1);
}

// n unit squares in a row, domain k over [k, k + 1] x [0, 1]. Vertices: 0 .. n along the bottom,
// n + 1 .. 2n + 1 along the top from x = n back to 0. Edges: 0 .. n - 1 the bottom, n the right
// side, n + 1 .. 2n the top, 2n + 1 the left side, 2n + 2 + k between domains k and k + 1 (from
// the bottom up, domain k on its down side).
inline std::shared_ptr<Tolvex2Part> squaresInRow(int n)
{
    std::vector<std::array<double, 2>> points;
    for (int k = 0; k <= n; ++k)
        points.push_back({double(k), 0});
    for (int k = n; k >= 0; --k)
        points.push_back({double(k), 1});
    std::vector<std::array<int, 4>> edges;
    for (int k = 0; k < n; ++k)
        edges.push_back({k, k + 1, 0, k + 1});
    edges.push_back({n, n + 1, 0, n});
    for (int j = 0; j < n; ++j)
        edges.push_back({n + 1 + j, n + 2 + j, 0, n - j});
    edges.push_back({2 * n + 1, 0, 0, 1});
    for (int k = 0; k + 1 < n; ++k)
        edges.push_back({k + 1, 2 * n - k, k + 2, k + 1});
    return linePart(points, edges, n);
}

// The rectangle of rectangle() and, outside it, the free segment edge 4 from vertex 4 at (5, 0)
// to vertex 5 at (6, 0).
inline std::shared_ptr<Tolvex2Part> rectangleWithSegment()
{
    return linePart({{0, 0}, {4, 0}, {4, 2}, {0, 2}, {5, 0}, {6, 0}},
                    {{0, 1, 0, 1}, {1, 2, 0, 1}, {2, 3, 0, 1}, {3, 0, 0, 1}, {4, 5, 0, 0}}, 1);
}

// Two unit squares apart, numbered as two rectangles one after the other: vertices and edges
// 0 .. 3 the square over [0, 1]^2 (domain 0), 4 .. 7 the one over [2, 3] x [0, 1] (domain 1).
inline std::shared_ptr<Tolvex2Part> twoSeparateSquares()
{
    return linePart({{0, 0}, {1, 0}, {1, 1}, {0, 1}, {2, 0}, {3, 0}, {3, 1}, {2, 1}},
                    {{0, 1, 0, 1}, {1, 2, 0, 1}, {2, 3, 0, 1}, {3, 0, 0, 1}, {4, 5, 0, 2}, {5, 6, 0, 2}, {6, 7, 0, 2},
                     {7, 4, 0, 2}},
                    2);
}

// The rectangle of rectangle() with the edge 4 from vertex 1 to vertex 3 inside its domain.
inline tqtolvexgeom::PartTables rectangleWithDiagonal()
{
    tqtolvexgeom::PartTables t = tqtolvexgeom::rectangleTables(0, 0, 4, 2);
    t.edges.push_back(tqtolvexgeom::edge2(1, 3, std::make_shared<TolvexLine2>(vnvec::DVec2(4, 0), vnvec::DVec2(0, 2)),
                                          0, std::sqrt(20.0), 1, 1));
    return t;
}

// The unit block with the fin face 6 hanging below its bottom front edge 0: vertices 8 (0, 0, -1)
// and 9 (1, 0, -1), edges 12 (vertex 0 to 8), 13 (8 to 9) and 14 (9 to 1); edge 0 borders the
// bottom, the front and the fin.
inline std::shared_ptr<Tolvex3Part> finBlock()
{
    tqtolvexgeom::PartTables t = tqtolvexgeom::blockTables({0, 0, 0}, {1, 1, 1});
    t.vertices.push_back({vnvec::DVec3(0, 0, -1)});
    t.vertices.push_back({vnvec::DVec3(1, 0, -1)});
    for (const auto& [a, b] : std::vector<std::pair<int, int>>{{0, 8}, {8, 9}, {9, 1}}) {
        tqtolvexgeom::PartTables::Edge e;
        e.start = a;
        e.end = b;
        t.edges.push_back(e);
    }
    tqtolvexgeom::PartTables::Face fin = t.faces[2];
    fin.up = fin.down = 0;
    fin.edges = {{0, -1}, {12, 1}, {13, 1}, {14, 1}};
    t.faces.push_back(fin);
    return Tolvex3Part::fromTables(std::move(t));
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
