#pragma once

#include "blocktables.h"
#include "tqtolvexgeom/parttables.h"
#include "tqtolvexgeom/tolvex3part.h"
#include "tqtolvexgeom/tolvexcurves.h"
#include "tqtolvexgeom/tolvexsurfaces.h"
#include "tqutil/vnvec.h"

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
using blocktesting::stackedBlocks;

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
