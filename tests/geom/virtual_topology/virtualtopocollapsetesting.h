#pragma once

#include "virtualentgeomtesting.h"
#include "virtualtopotesting.h"

#include "tqgeom/geom2virtual.h"
#include "tqtolvexgeom/parttables.h"
#include "tqtolvexgeom/tolvexcurves.h"
#include "tqutil/exception.h"

#include <cstddef>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace virtualenttesting {

constexpr const char* meshControlKey =
    "Failed_to_update_mesh_control_entities_Move_the_operation_above_the_operations_defining_mesh_control_entities";

// "key|name=value,...|detail" of what f throws, "" when it throws nothing.
template <typename F>
std::string refusalOf(F&& f)
{
    try {
        f();
    } catch (const vnbase::Exception& e) {
        std::string text = e.getMessage(0) + "|";
        for (int j = 0; j < e.nParams(0); ++j)
            text += (j ? "," : "") + e.getParamFirst(0, j) + "=" + e.getParamSecond(0, j);
        return text + "|" + e.getDetail(0);
    }
    return "";
}

// The triangle (0, 0), (1, 0), (0, 1) counter-clockwise, edge k from vertex k to k + 1.
inline std::shared_ptr<Tolvex2Part> triangle()
{
    return linePart({{0, 0}, {1, 0}, {0, 1}}, {{0, 1, 0, 1}, {1, 2, 0, 1}, {2, 0, 0, 1}}, 1);
}

// The triangle with edge 3 from vertex 0 to vertex 3 at (0.2, 0.2) dangling inside.
inline std::shared_ptr<Tolvex2Part> triangleWithInnerEdge()
{
    return linePart({{0, 0}, {1, 0}, {0, 1}, {0.2, 0.2}}, {{0, 1, 0, 1}, {1, 2, 0, 1}, {2, 0, 0, 1}, {0, 3, 1, 1}}, 1);
}

// The rectangle of rectangle() and apart from it the free edges 4 a-b, 5 a-c and 6 b-c between
// a = 4 at (5, 0), b = 5 at (6, 1) and c = 6 at (7, 0).
inline std::shared_ptr<Tolvex2Part> rectangleWithFreeTriangle()
{
    return linePart({{0, 0}, {4, 0}, {4, 2}, {0, 2}, {5, 0}, {6, 1}, {7, 0}},
                    {{0, 1, 0, 1}, {1, 2, 0, 1}, {2, 3, 0, 1}, {3, 0, 0, 1}, {4, 5, 0, 0}, {4, 6, 0, 0}, {5, 6, 0, 0}}, 1);
}

// The unit circle round (cx, 0) as one free closed edge from vertex 0 at angle 0.
inline tqtolvexgeom::PartTables freeCircleTables(double cx, int vertex)
{
    tqtolvexgeom::PartTables t;
    t.vertices = {{{cx + 1, 0.0, 0.0}}};
    const auto circle = std::make_shared<TolvexArc2>(vnvec::DVec2(cx, 0), 1.0, 0.0, 2 * std::numbers::pi);
    t.edges = {tqtolvexgeom::edge2(vertex, vertex, circle, 0.0, 2 * std::numbers::pi, 0, 0)};
    return t;
}

inline std::shared_ptr<Tolvex2Part> closedCircle() { return Tolvex2Part::fromTables(freeCircleTables(0, 0)); }

// The rectangle of rectangle() and the free closed circle edge 4 at vertex 4 round (10, 0).
inline std::shared_ptr<Tolvex2Part> rectangleWithCircle()
{
    tqtolvexgeom::PartTables t = tqtolvexgeom::rectangleTables(0, 0, 4, 2);
    const tqtolvexgeom::PartTables circle = freeCircleTables(10, 4);
    t.vertices.push_back(circle.vertices[0]);
    t.edges.push_back(circle.edges[0]);
    return Tolvex2Part::fromTables(std::move(t));
}

// The mesh geometry of joinedOutline() with the separating edge of twoSquares() kept: the
// physics edges first, the kept edge 6 from vertex 1 to vertex 4 last.
inline std::shared_ptr<Tolvex2Part> keptSeparatorMesh()
{
    return linePart({{0, 0}, {1, 0}, {2, 0}, {2, 1}, {1, 1}, {0, 1}},
                    {{0, 1, 0, 1}, {4, 5, 0, 1}, {5, 0, 0, 1}, {1, 2, 0, 2}, {2, 3, 0, 2}, {3, 4, 0, 2}, {1, 4, 2, 1}},
                    2);
}

// The square [0, 2]^2 with its bottom split at vertex 1: vertices 0 (0, 0), 1 (1, 0), 2 (2, 0),
// 3 (2, 2), 4 (0, 2) round the domain, edges 0 .. 4 from vertex k to k + 1 (mod 5), and edge 5
// dangling inside from vertex 2 to vertex 5 at (1, 1). Vertex 0 is a corner, 1 straight, 2 a
// branch of three edges.
inline std::shared_ptr<Tolvex2Part> danglingEdgePolygon()
{
    return linePart({{0, 0}, {1, 0}, {2, 0}, {2, 2}, {0, 2}, {1, 1}},
                    {{0, 1, 0, 1}, {1, 2, 0, 1}, {2, 3, 0, 1}, {3, 4, 0, 1}, {4, 0, 0, 1}, {2, 5, 1, 1}}, 1);
}

inline std::shared_ptr<Geom2Virtual> virtualOver(const std::shared_ptr<Tolvex2Part>& part)
{
    auto geom = std::make_shared<Geom2Virtual>();
    geom->initVirtual(part);
    return geom;
}

// Group lists as index lists, directions dropped.
inline std::vector<std::vector<int>> membersOf(const vngeom::VirtualTopo::Groups& groups)
{
    std::vector<std::vector<int>> out;
    for (const auto& g : groups) {
        out.emplace_back();
        for (const auto& m : g)
            out.back().push_back(m.first);
    }
    return out;
}

}  // namespace virtualenttesting
