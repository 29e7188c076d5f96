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

// The unit block (domain 1) with the block [0, 1]^2 x [1, 2] (domain 2) on its top face: the top
// face (1) has domain 2 up; the upper block's vertices 8 .. 11 and edges 12 .. 19 follow those of
// the lower one, its faces 6 .. 10 (top, front, right, back, left) have domain 2 down.
inline tqtolvexgeom::PartTables stackedBlocks()
{
    tqtolvexgeom::PartTables t = tqtolvexgeom::blockTables(vnvec::DVec3(0, 0, 0), vnvec::DVec3(1, 1, 1));
    const tqtolvexgeom::PartTables upper = tqtolvexgeom::blockTables(vnvec::DVec3(0, 0, 1), vnvec::DVec3(1, 1, 2));
    for (int v = 4; v < 8; ++v)
        t.vertices.push_back(upper.vertices[v]);
    // The upper block's vertex v is v + 4 here, its bottom edge k < 4 the lower top edge 4 + k.
    const auto edgeIndex = [](int e) { return e < 4 ? e + 4 : e + 8; };
    for (int e = 4; e < 12; ++e) {
        tqtolvexgeom::PartTables::Edge edge = upper.edges[e];
        edge.start += 4;
        edge.end += 4;
        t.edges.push_back(edge);
    }
    t.faces[1].up = 2;
    for (int f = 1; f < 6; ++f) {
        tqtolvexgeom::PartTables::Face face = upper.faces[f];
        for (auto& [e, code] : face.edges)
            e = edgeIndex(e);
        face.down = 2;
        t.faces.push_back(face);
    }
    t.numDomains = 2;
    return t;
}

}  // namespace blocktesting
