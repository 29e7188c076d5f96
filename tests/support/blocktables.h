#pragma once

#include "tqtolvexgeom/parttables.h"
#include "vnvec.h"

namespace blocktesting {

// Appends the block [lo, hi] of blockTables, its entities numbered after those of t, its faces
// with up and down as the regions on their sides.
inline void appendBlock(tqtolvexgeom::PartTables& t, const vnvec::DVec3& lo, const vnvec::DVec3& hi, int up, int down)
{
    const tqtolvexgeom::PartTables block = tqtolvexgeom::blockTables(lo, hi);
    const int vertices = static_cast<int>(t.vertices.size()), edges = static_cast<int>(t.edges.size());
    t.vertices.insert(t.vertices.end(), block.vertices.begin(), block.vertices.end());
    for (auto edge : block.edges) {
        edge.start += vertices;
        edge.end += vertices;
        t.edges.push_back(edge);
    }
    for (auto face : block.faces) {
        for (auto& [edge, code] : face.edges)
            edge += edges;
        face.up = up;
        face.down = down;
        t.faces.push_back(face);
    }
}

}  // namespace blocktesting
