#pragma once

#include "tqarray/array.h"
#include "tqgeom/adjacencygraph.h"
#include "tqgeom/geom.h"
#include "tqtolvexgeom/parttables.h"
#include "tqtolvexgeom/tolvexcurves.h"
#include "tqtolvexgeom/tolvexsurfaces.h"

#include "thrown.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <array>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using Entries = std::vector<std::array<int, 3>>;

// The tables after the change.
inline tqtolvexgeom::PartTables changed(tqtolvexgeom::PartTables t,
                                       const std::function<void(tqtolvexgeom::PartTables&)>& change)
{
    change(t);
    return t;
}

// One row of a table.
inline std::vector<int> tableRow(const Array<int, 2>& t, int r)
{
    std::vector<int> out;
    for (std::size_t c = 0; c < t.dim(1); ++c)
        out.push_back(t(r, c));
    return out;
}

// The entries of the part's graph of one dimension pair.
inline Entries graph(const Geom& g, int d1, int d2, bool ext = false)
{
    std::vector<std::shared_ptr<AdjacencyGraph<int>>> graphs;
    g.adj({{d1}, {d2}}, graphs, ext);
    return graphs.at(0)->entries;
}

// Start, end, up and down of every edge of a 2D part.
inline std::vector<std::vector<int>> edgeTables(const Geom& g)
{
    Array<int, 2> ev, ud;
    g.getEdgVtx(ev);
    g.getUpDownExt(ud);
    return {tableRow(ev, 0), tableRow(ev, 1), tableRow(ud, 0), tableRow(ud, 1)};
}

// checkType accepts exactly the listed codes of -2 .. sdim + 1 and refuses the others with
// "Internal_geometry_error" and the parameter refusal(code) names (the code its value when the
// name says the type is invalid), or the detail when the refusal carries no parameter.
inline void expectAcceptedTypes(const Geom& part, const std::vector<int>& accepted,
                                const std::function<std::string(int)>& refusal, const std::string& label)
{
    for (int t = -2; t <= part.getSDim() + 1; ++t) {
        if (std::find(accepted.begin(), accepted.end(), t) != accepted.end()) {
            EXPECT_NO_THROW(part.checkType(t)) << label << " type " << t;
            continue;
        }
        const vnbase::Exception e = thrownBy([&] { part.checkType(t); });
        EXPECT_EQ(e.getMessage(0), "Internal_geometry_error") << label << " type " << t;
        EXPECT_EQ(e.nParams(0) ? e.getParamFirst(0, 0) : e.getDetail(0), refusal(t)) << label << " type " << t;
        if (refusal(t).starts_with("Invalid geometry object type")) {
            EXPECT_EQ(e.getParamSecond(0, 0), std::to_string(t)) << label;
        }
    }
}

// n unit squares in a row, domains 1 .. n from left to right: bottom vertices 0 .. n, top
// vertices n + 1 .. 2n + 1; bottom edges, then top edges (both running +x), then the n + 1
// verticals running +y; the domain on the left of an edge is its down side.
inline tqtolvexgeom::PartTables row(int n)
{
    tqtolvexgeom::PartTables t;
    for (int level = 0; level < 2; ++level)
        for (int i = 0; i <= n; ++i)
            t.vertices.push_back({{double(i), double(level), 0.0}});
    const auto add = [&t](int a, int b, int up, int down) {
        const vnvec::DVec2 pa(t.vertices[a].coord.x(), t.vertices[a].coord.y());
        const vnvec::DVec2 pb(t.vertices[b].coord.x(), t.vertices[b].coord.y());
        t.edges.push_back(tqtolvexgeom::edge2(a, b, std::make_shared<TolvexLine2>(pa, pb), 0.0, 1.0, up, down));
    };
    for (int i = 0; i < n; ++i)
        add(i, i + 1, 0, i + 1);
    for (int i = 0; i < n; ++i)
        add(n + 1 + i, n + 2 + i, i + 1, 0);
    for (int j = 0; j <= n; ++j)
        add(j, n + 1 + j, j < n ? j + 1 : 0, j);
    t.numDomains = n;
    return t;
}

// The unit square in z = 0 as one face with the exterior on both sides: the bottom face of the
// unit block alone, its normal -z, its edges counter-clockwise seen from +z.
inline tqtolvexgeom::PartTables sheetTables()
{
    tqtolvexgeom::PartTables t = tqtolvexgeom::blockTables({0, 0, 0}, {1, 1, 1});
    t.vertices.resize(4);
    t.edges.resize(4);
    t.faces.resize(1);
    t.faces[0].down = 0;
    t.numDomains = 0;
    return t;
}

namespace parttest {

using Loop = std::vector<std::pair<double, double>>;

// One planar face in z = 0 (up side +z) bounded by the loops, the edges of each walking its
// points in order, then holding the slits: two-point loops, each an edge inside the face from
// the first point (shared with a loop when listed there) to the second.
inline tqtolvexgeom::PartTables planarFace(const std::vector<Loop>& loops, const std::vector<Loop>& slits = {})
{
    tqtolvexgeom::PartTables t;
    t.sdim = 3;
    tqtolvexgeom::PartTables::Face face;
    face.surface = std::make_shared<TolvexPlane>(vnvec::DVec3(0, 0, 0), vnvec::DVec3(1, 0, 0), vnvec::DVec3(0, 1, 0),
                                                 -10, 10, -10, 10);
    face.umin = face.vmin = -10;
    face.umax = face.vmax = 10;
    std::map<std::pair<double, double>, int> vertexAt;
    const auto edge = [&](const std::pair<double, double>& p, const std::pair<double, double>& q, int code) {
        int ends[2];
        for (int k = 0; k < 2; ++k) {
            const auto& [x, y] = k == 0 ? p : q;
            const auto [at, added] = vertexAt.emplace(std::pair(x, y), static_cast<int>(t.vertices.size()));
            if (added) t.vertices.push_back({vnvec::DVec3(x, y, 0)});
            ends[k] = at->second;
        }
        const vnvec::DVec3 &a = t.vertices[ends[0]].coord, &b = t.vertices[ends[1]].coord;
        face.edges.emplace_back(static_cast<int>(t.edges.size()), code);
        t.edges.push_back(tqtolvexgeom::edge3(ends[0], ends[1], std::make_shared<TolvexLine3>(a, b), 0, (b - a).norm()));
    };
    for (const Loop& loop : loops)
        for (std::size_t k = 0; k < loop.size(); ++k) edge(loop[k], loop[(k + 1) % loop.size()], 1);
    for (const Loop& slit : slits) edge(slit.at(0), slit.at(1), 2);
    t.faces.push_back(face);
    return t;
}

inline tqtolvexgeom::PartTables polygonFace(const Loop& points) { return planarFace({points}); }

}  // namespace parttest
