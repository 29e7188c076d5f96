#pragma once

#include "tqtolvexgeom/parttables.h"
#include "tqutil/vnvec.h"

#include <array>
#include <vector>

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

// The block [0, size] (domain 1) with blocks of the same base and the given heights stacked on
// it (domains 2, 3, ...): each top face has the next domain up; each upper block's four top
// vertices, then its four top and four vertical edges, then its faces (top, front, right, back,
// left, with its domain down) follow those of the block below.
inline tqtolvexgeom::PartTables stackedBlocks(const vnvec::DVec3& size, const std::vector<double>& heights)
{
    tqtolvexgeom::PartTables t = tqtolvexgeom::blockTables(vnvec::DVec3(0, 0, 0), size);
    std::array<int, 4> topVertices{4, 5, 6, 7}, topEdges{4, 5, 6, 7};
    int topFace = 1, domain = 1;
    double z = size.z();
    for (double h : heights) {
        const tqtolvexgeom::PartTables block =
            tqtolvexgeom::blockTables(vnvec::DVec3(0, 0, z), vnvec::DVec3(size.x(), size.y(), z + h));
        const int firstVertex = static_cast<int>(t.vertices.size()), firstEdge = static_cast<int>(t.edges.size());
        for (int v = 4; v < 8; ++v) t.vertices.push_back(block.vertices[v]);
        // The block's bottom vertices and edges are the top ones below.
        const auto vertexIndex = [&](int v) { return v < 4 ? topVertices[v] : firstVertex + v - 4; };
        const auto edgeIndex = [&](int e) { return e < 4 ? topEdges[e] : firstEdge + e - 4; };
        for (int e = 4; e < 12; ++e) {
            tqtolvexgeom::PartTables::Edge edge = block.edges[e];
            edge.start = vertexIndex(edge.start);
            edge.end = vertexIndex(edge.end);
            t.edges.push_back(edge);
        }
        ++domain;
        t.faces[static_cast<std::size_t>(topFace)].up = domain;
        topFace = static_cast<int>(t.faces.size());
        for (int f = 1; f < 6; ++f) {
            tqtolvexgeom::PartTables::Face face = block.faces[f];
            for (auto& [e, code] : face.edges) e = edgeIndex(e);
            face.down = domain;
            t.faces.push_back(face);
        }
        for (int k = 0; k < 4; ++k) {
            topVertices[k] = firstVertex + k;
            topEdges[k] = firstEdge + k;
        }
        z += h;
    }
    t.numDomains = domain;
    return t;
}

// The unit block (domain 1) with the block [0, 1]^2 x [1, 2] (domain 2) on its top face 1: the
// upper block's vertices 8 .. 11 and edges 12 .. 19 follow those of the lower one, its faces
// 6 .. 10 (top, front, right, back, left) have domain 2 down.
inline tqtolvexgeom::PartTables stackedBlocks() { return stackedBlocks(vnvec::DVec3(1, 1, 1), {1}); }

}  // namespace blocktesting
