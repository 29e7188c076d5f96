#pragma once

#include "blocktables.h"
#include "tqtolvexgeom/parttables.h"
#include "tqtolvexgeom/tolvex3part.h"
#include "tqtolvexgeom/tolvexcurves.h"
#include "tqtolvexgeom/tolvexsurfaces.h"
#include "vnvec.h"

#include <atomic>
#include <memory>
#include <numbers>
#include <utility>

// Tables and a counting part for the tests of the 3D part base.
namespace geom3parttesting {

using tqtolvexgeom::PartTables;
using vnvec::DVec3;

// A straight edge between two vertices of the tables, isolated in region when on no face.
inline PartTables::Edge lineEdge(const PartTables& t, int a, int b, int region = 0)
{
    const DVec3& from = t.vertices[a].coord;
    const DVec3& to = t.vertices[b].coord;
    PartTables::Edge e = tqtolvexgeom::edge3(a, b, std::make_shared<TolvexLine3>(from, to), 0, (to - from).norm());
    e.region = region;
    return e;
}

// Appends an edge on two new vertices; its index.
inline int addFreeEdge(PartTables& t, const DVec3& a, const DVec3& b, int region)
{
    const int first = static_cast<int>(t.vertices.size());
    t.vertices.push_back({a});
    t.vertices.push_back({b});
    t.edges.push_back(lineEdge(t, first, first + 1, region));
    return static_cast<int>(t.edges.size()) - 1;
}

using blocktesting::appendBlock;

// The unit block (domain 1) with the block [0, 1]^2 x [1, 2] (domain 2) on its top face: the top
// face (1) has domain 2 up; the upper block's vertices 8 .. 11 and edges 12 .. 19 follow those of
// the lower one, its faces 6 .. 10 (top, front, right, back, left) have domain 2 down.
inline PartTables stackedBlocks()
{
    PartTables t = tqtolvexgeom::blockTables(DVec3(0, 0, 0), DVec3(1, 1, 1));
    const PartTables upper = tqtolvexgeom::blockTables(DVec3(0, 0, 1), DVec3(1, 1, 2));
    for (int v = 4; v < 8; ++v)
        t.vertices.push_back(upper.vertices[v]);
    // The upper block's vertex v is v + 4 here, its bottom edge k < 4 the lower top edge 4 + k.
    const auto edgeIndex = [](int e) { return e < 4 ? e + 4 : e + 8; };
    for (int e = 4; e < 12; ++e) {
        PartTables::Edge edge = upper.edges[e];
        edge.start += 4;
        edge.end += 4;
        t.edges.push_back(edge);
    }
    t.faces[1].up = 2;
    for (int f = 1; f < 6; ++f) {
        PartTables::Face face = upper.faces[f];
        for (auto& [e, code] : face.edges)
            e = edgeIndex(e);
        face.down = 2;
        t.faces.push_back(face);
    }
    t.numDomains = 2;
    return t;
}

// The unit square in z = 0 as one face with the exterior on both sides, and vertex 4 inside it.
inline PartTables squareWithVertex()
{
    PartTables t = tqtolvexgeom::blockTables(DVec3(0, 0, 0), DVec3(1, 1, 1));
    t.vertices.resize(4);
    t.edges.resize(4);
    t.faces.resize(1);
    t.faces[0].down = 0;
    t.numDomains = 0;
    t.vertices.push_back({{0.5, 0.5, 0}, 0, 0});
    return t;
}

// The solid torus of radii 2 and 1 around z: one face, no edges or vertices.
inline PartTables solidTorus()
{
    PartTables t;
    t.sdim = 3;
    PartTables::Face f;
    constexpr double turn = 2 * std::numbers::pi;
    f.surface = std::make_shared<TolvexTorus>(DVec3(0, 0, 0), DVec3(0, 0, 1), DVec3(1, 0, 0), 2.0, 1.0, 0.0, turn,
                                              0.0, turn);
    f.umax = f.vmax = turn;
    f.down = 1;
    t.faces = {f};
    t.numDomains = 1;
    return t;
}

// A table part that counts its prepareEntityRecords calls.
class CountingPart : public Tolvex3Part {
public:
    using Tolvex3Part::Tolvex3Part;
    void prepareEntityRecords() const override { ++prepared; }
    mutable std::atomic<int> prepared{0};
};

}  // namespace geom3parttesting
