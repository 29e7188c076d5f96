#pragma once

#include "tqtolvexgeom/parttables.h"
#include "tqtolvexgeom/tolvexcurves.h"
#include "tqtolvexgeom/tolvexsurfaces.h"
#include "tqutil/vnvec.h"

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace blocktesting {

// The unit cells of [0, a] x [0, b] x [0, c] in the domains domainOf gives them (from 1, 0 for
// none), every side of a domain split into unit square plane faces, the cell's domain down and
// the one beside it (or the exterior) up; a face between two domains comes once, from the
// cell of the lower domain. Faces come by cell (x slowest, z fastest), then by axis and side;
// vertices and edges are numbered as first met.
template <typename DomainOf>
tqtolvexgeom::PartTables unitFacedDomainsTables(int a, int b, int c, const DomainOf& domainOf)
{
    using vnvec::DVec3;
    const std::array<int, 3> n{a, b, c};
    const auto domain = [&](const std::array<int, 3>& cell) {
        for (int k = 0; k < 3; ++k)
            if (cell[k] < 0 || cell[k] >= n[k]) return 0;
        return domainOf(cell);
    };
    tqtolvexgeom::PartTables t;
    t.sdim = 3;
    std::map<std::array<int, 3>, int> vertexAt;
    std::map<std::pair<int, int>, int> edgeOf;
    const auto vertex = [&](const std::array<int, 3>& p) {
        const auto [at, added] = vertexAt.emplace(p, static_cast<int>(t.vertices.size()));
        if (added) t.vertices.push_back({DVec3(p[0], p[1], p[2])});
        return at->second;
    };
    // The (edge, code) pair of the boundary running from vertex p to vertex q.
    const auto along = [&](int p, int q) {
        const auto [at, added] = edgeOf.emplace(std::pair{std::min(p, q), std::max(p, q)}, static_cast<int>(t.edges.size()));
        if (added) {
            const DVec3 &from = t.vertices[static_cast<std::size_t>(p)].coord, &to = t.vertices[static_cast<std::size_t>(q)].coord;
            t.edges.push_back(tqtolvexgeom::edge3(p, q, std::make_shared<TolvexLine3>(from, to), 0, 1));
        }
        return std::pair{at->second, t.edges[static_cast<std::size_t>(at->second)].start == p ? 1 : -1};
    };
    for (int i = 0; i < a; ++i)
        for (int j = 0; j < b; ++j)
            for (int k = 0; k < c; ++k)
                for (int axis = 0; axis < 3; ++axis)
                    for (int side : {0, 1}) {
                        const std::array<int, 3> cell{i, j, k};
                        std::array<int, 3> beside = cell;
                        beside[axis] += side == 0 ? -1 : 1;
                        const int down = domain(cell), up = domain(beside);
                        if (down == 0 || up == down || (up != 0 && up < down)) continue;
                        t.numDomains = std::max(t.numDomains, std::max(down, up));
                        // The square's axes, their cross product pointing out of the cell.
                        int u = (axis + 1) % 3, v = (axis + 2) % 3;
                        if (side == 0) std::swap(u, v);
                        std::array<int, 3> corner = cell;
                        corner[axis] += side;
                        std::array<int, 4> loop{};
                        for (int m = 0; m < 4; ++m) {
                            std::array<int, 3> p = corner;
                            p[u] += m == 1 || m == 2;
                            p[v] += m >= 2;
                            loop[m] = vertex(p);
                        }
                        tqtolvexgeom::PartTables::Face face;
                        face.down = down;
                        face.up = up;
                        DVec3 du(0, 0, 0), dv(0, 0, 0);
                        du[u] = 1;
                        dv[v] = 1;
                        face.surface = std::make_shared<TolvexPlane>(t.vertices[static_cast<std::size_t>(loop[0])].coord, du,
                                                                     dv, 0.0, 1.0, 0.0, 1.0);
                        face.umax = face.vmax = 1;
                        for (int m = 0; m < 4; ++m) face.edges.push_back(along(loop[m], loop[(m + 1) % 4]));
                        t.faces.push_back(std::move(face));
                    }
    return t;
}

// The block [0, a] x [0, b] x [0, c] (domain 1) without the corner cells of [a - notch[0], a] x
// [b - notch[1], b] x [c - notch[2], c], numbered as unitFacedDomainsTables numbers it.
inline tqtolvexgeom::PartTables unitFacedBlockTables(int a, int b, int c, std::array<int, 3> notch = {0, 0, 0})
{
    const std::array<int, 3> n{a, b, c};
    return unitFacedDomainsTables(a, b, c, [&](const std::array<int, 3>& cell) {
        bool inNotch = true;
        for (int k = 0; k < 3; ++k)
            inNotch = inNotch && cell[k] >= n[k] - notch[k];
        return inNotch ? 0 : 1;
    });
}

}  // namespace blocktesting
