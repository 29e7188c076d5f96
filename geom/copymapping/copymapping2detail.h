#pragma once

#include "tqarray/array.h"
#include "tqgeom/domadj.h"
#include "tqgeom/edgepolygon.h"
#include "tqgeom/geommesh.h"
#include "tqutil/exception.h"
#include "tqutil/vnvec.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

// The failures of the 2D copy mapping, all under the source name "copymapping2", and the
// adjacency readings its sources share.
namespace vngeom::copymapping2_detail {

inline constexpr const char* SOURCE2 = "copymapping2";

[[noreturn]] inline void fail2(int line, const char* key, const char* detail)
{
    throw vnbase::Exception(SOURCE2, line, key, std::string(detail));
}

// "Internal_error_accessing_mesh_fields" unless the precondition holds.
inline void require2(bool holds, int line, const char* detail)
{
    if (!holds)
        fail2(line, "Internal_error_accessing_mesh_fields", detail);
}

// List i of the lists, refused when there is none.
inline const DomAdj::AdjList& listAt2(const DomAdj::AdjLists& lists, int i)
{
    require2(i >= 0 && static_cast<std::size_t>(i) < lists.size(), __LINE__, "Entity outside the adjacency cache");
    return lists[static_cast<std::size_t>(i)];
}

// One mark per vertex that ends an edge of one of the domains (lists at domain + 1).
inline std::vector<char> domainVertexMarks(const DomAdj::AdjLists& domEdg, const DomAdj::AdjLists& edgVtx,
                                           const std::vector<int>& domains, std::size_t numVtx)
{
    std::vector<char> marks(numVtx, 0);
    for (int d : domains)
        for (const auto& [edge, direction] : listAt2(domEdg, d + 1))
            for (const auto& [v, side] : listAt2(edgVtx, edge))
                if (v >= 0 && static_cast<std::size_t>(v) < numVtx)
                    marks[static_cast<std::size_t>(v)] = 1;
    return marks;
}

// The edge's polygon, its build failure thrown.
inline std::shared_ptr<EdgePolygon> checkedPolygon(const GeomMesh& g, int edge)
{
    require2(edge >= 0 && edge < g.getNumEnt(1), __LINE__, "Edge number outside the geometry");
    std::shared_ptr<EdgePolygon> polygon = g.getEdgePolygon(edge, false);
    require2(polygon != nullptr, __LINE__, "Edge without polygon");
    polygon->checkError();
    return polygon;
}

// The point of the polygon at the given fraction of its arc length.
inline vnvec::DVec2 pointAtFraction(const EdgePolygon& polygon, double fraction)
{
    const double s = fraction * polygon.getArcLength();
    vnvec::DVec2 x;
    polygon.edgeChainEval(1, &s, 0, &x, nullptr, nullptr, nullptr);
    return x;
}

// The start (listed with +1) and end vertex of an edge's vertex list; a closed edge lists its
// one vertex once.
struct EdgeEnds {
    int start;
    int end;
};

inline EdgeEnds edgeEnds(const DomAdj::AdjList& ends)
{
    require2(!ends.empty(), __LINE__, "Edge without vertices");
    if (ends.size() == 1)
        return {ends[0].first, ends[0].first};
    return ends[0].second == 1 ? EdgeEnds{ends[0].first, ends[1].first} : EdgeEnds{ends[1].first, ends[0].first};
}

// The vertex of the edge's list other than u: the first entry's, or the second's when the first
// is u (u itself for a closed edge).
inline int otherVertex(const DomAdj::AdjList& ends, int u)
{
    require2(!ends.empty(), __LINE__, "Edge without vertices");
    return ends[0].first != u || ends.size() == 1 ? ends[0].first : ends[1].first;
}

// The x and y of vertex v, column v of the coordinates.
inline const double* vertexXY(const Array<double, 2>& coords, int v)
{
    require2(v >= 0 && static_cast<std::size_t>(v) < coords.dim(1) && coords.dim(0) >= 2, __LINE__,
             "Vertex outside the coordinates");
    return &coords(0, v);
}

// A with A (p1 - p0) = q1 - q0 and t = q0 - A p0, 2 by 2 and 2 entries: a rotation with
// uniform scale, or with mirror a reflection with scale (det A < 0). False, with A and t
// untouched, when p0 and p1 coincide.
inline bool similarity2(const double* p0, const double* p1, const double* q0, const double* q1, bool mirror,
                        std::vector<std::vector<double>>& A, std::vector<double>& t)
{
    const double vx = p1[0] - p0[0];
    const double vy = p1[1] - p0[1];
    const double wx = q1[0] - q0[0];
    const double wy = q1[1] - q0[1];
    const double s = vx * vx + vy * vy;
    if (s == 0)
        return false;
    if (mirror) {
        const double c = (vx * wx - vy * wy) / s;
        const double d = (vx * wy + vy * wx) / s;
        A = {{c, d}, {d, -c}};
    } else {
        const double a = (vx * wx + vy * wy) / s;
        const double b = (vx * wy - vy * wx) / s;
        A = {{a, -b}, {b, a}};
    }
    t = {q0[0] - A[0][0] * p0[0] - A[0][1] * p0[1], q0[1] - A[1][0] * p0[0] - A[1][1] * p0[1]};
    return true;
}

}  // namespace vngeom::copymapping2_detail
