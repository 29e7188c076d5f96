#pragma once

#include "exception.h"
#include "geom3virtual.h"
#include "tqtolvexgeom/parttables.h"
#include "tqtolvexgeom/tolvex3part.h"
#include "tqtolvexgeom/tolvexcurves.h"
#include "tqtolvexgeom/tolvexsurfaces.h"
#include "virtualentity.h"
#include "virtualtopo.h"
#include "vnvec.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// Virtual geometry over the stand-in's table parts, with topologies written as entity texts.
namespace geom3virtualtesting {

using tqtolvexgeom::PartTables;
using vnvec::DVec3;

// The top level of the failure: its key, its source file and, unless empty, its detail.
inline void expectFailure(const vnbase::Exception& e, const std::string& key, const std::string& detail = "",
                          const std::string& file = "geom3virtual")
{
    ASSERT_FALSE(e.empty());
    EXPECT_EQ(e.getMessage(0), key);
    EXPECT_EQ(e.getFile(0), file);
    if (!detail.empty()) {
        EXPECT_EQ(e.getDetail(0), detail);
    }
}

// initVirtual over the part of the tables.
inline std::shared_ptr<Geom3Virtual> virtualOver(const std::shared_ptr<Tolvex3Part>& real)
{
    auto v = std::make_shared<Geom3Virtual>();
    v->initVirtual(real);
    return v;
}

inline std::shared_ptr<Geom3Virtual> virtualOver(PartTables tables)
{
    return virtualOver(Tolvex3Part::fromTables(std::move(tables)));
}

// The full list of dimension d from entity texts, its first numPhysics entries (all by default)
// the current list.
inline void setEntities(vngeom::VirtualTopo& topo, int d, const std::vector<std::string>& texts, int numPhysics = -1)
{
    const std::size_t k = static_cast<std::size_t>(d);
    topo.fullEnts[k].clear();
    for (const std::string& text : texts) {
        std::size_t pos = 0;
        topo.fullEnts[k].push_back(vngeom::VirtualEnt::create(text, pos));
        EXPECT_EQ(pos, text.size()) << text;
    }
    topo.numPhysics[k] = numPhysics < 0 ? static_cast<int>(texts.size()) : numPhysics;
    topo.ents[k].assign(topo.fullEnts[k].begin(), topo.fullEnts[k].begin() + topo.numPhysics[k]);
    topo.rebuildRealToVirt(d, false, false);
}

// "Real 0 ", ..., "Real n-1 ".
inline std::vector<std::string> plainEntities(int n)
{
    std::vector<std::string> texts;
    for (int i = 0; i < n; ++i)
        texts.push_back("Real " + std::to_string(i) + " ");
    return texts;
}

// A plane face over [0, 1]^2 of origin o and axes u, v with the (edge, code) pairs.
inline PartTables::Face planeFace(const DVec3& o, const DVec3& u, const DVec3& v, std::vector<std::pair<int, int>> edges)
{
    PartTables::Face f;
    f.down = 1;
    f.surface = std::make_shared<TolvexPlane>(o, u, v, 0.0, 1.0, 0.0, 1.0);
    f.umax = 1;
    f.vmax = 1;
    f.edges = std::move(edges);
    return f;
}

// A plane face as planeFace with the exterior on both sides.
inline PartTables::Face openPlaneFace(const DVec3& o, const DVec3& u, const DVec3& v,
                                      std::vector<std::pair<int, int>> edges)
{
    PartTables::Face f = planeFace(o, u, v, std::move(edges));
    f.down = 0;
    return f;
}

// The straight edge between vertices a and b of t, parametrised by length.
inline PartTables::Edge lineEdge(const PartTables& t, int a, int b)
{
    const DVec3 &pa = t.vertices[static_cast<std::size_t>(a)].coord, &pb = t.vertices[static_cast<std::size_t>(b)].coord;
    return tqtolvexgeom::edge3(a, b, std::make_shared<TolvexLine3>(pa, pb), 0, (pb - pa).norm());
}

// The block [0, 2] x [0, 1] x [0, 1] as blockTables numbers it, its front face (y = 0) cut at
// x = 1 by the path of edges 14 (vertex 8 = (1, 0, 0) to 10 = (1, 0, 0.5)) and 15 (10 to
// 9 = (1, 0, 1)): the bottom front edge is 0 (0 to 8) and 12 (8 to 1), the top front edge 4
// (4 to 9) and 13 (9 to 5), the front face 2 (x <= 1) and 6 (x >= 1).
inline PartTables cutFrontBlockTables()
{
    PartTables t = tqtolvexgeom::blockTables(DVec3(0, 0, 0), DVec3(2, 1, 1));
    t.vertices.push_back({{1, 0, 0}});
    t.vertices.push_back({{1, 0, 1}});
    t.vertices.push_back({{1, 0, 0.5}});
    const auto line = [&t](int a, int b) {
        const DVec3 &pa = t.vertices[a].coord, &pb = t.vertices[b].coord;
        return tqtolvexgeom::edge3(a, b, std::make_shared<TolvexLine3>(pa, pb), 0, (pb - pa).norm());
    };
    t.edges[0] = line(0, 8);
    t.edges[4] = line(4, 9);
    t.edges.push_back(line(8, 1));
    t.edges.push_back(line(9, 5));
    t.edges.push_back(line(8, 10));
    t.edges.push_back(line(10, 9));
    const DVec3 ex(1, 0, 0), ez(0, 0, 1);
    t.faces[0].edges = {{0, -1}, {12, -1}, {1, -1}, {2, -1}, {3, -1}};
    t.faces[1].edges = {{4, 1}, {13, 1}, {5, 1}, {6, 1}, {7, 1}};
    t.faces[2] = planeFace(DVec3(0, 0, 0), ex, ez, {{0, 1}, {14, 1}, {15, 1}, {4, -1}, {8, -1}});
    t.faces.push_back(planeFace(DVec3(1, 0, 0), ex, ez, {{12, 1}, {9, 1}, {13, -1}, {15, -1}, {14, -1}}));
    return t;
}

// The cut block presented as the plain block: composite front face and composite top and
// bottom front edges, the path and its vertices ignored.
inline void presentAsBlock(vngeom::VirtualTopo& topo)
{
    std::vector<std::string> vertices = plainEntities(8);
    for (const char* ignored : {"Igno Real 8 ", "Igno Real 9 ", "Igno Real 10 "})
        vertices.push_back(ignored);
    setEntities(topo, 0, vertices, 8);
    std::vector<std::string> edges = plainEntities(12);
    edges[0] = "Comp 2 Real 0 1 Real 12 1 ";
    edges[4] = "Comp 2 Real 4 1 Real 13 1 ";
    edges.push_back("Igno Real 14 ");
    edges.push_back("Igno Real 15 ");
    setEntities(topo, 1, edges, 12);
    std::vector<std::string> faces = plainEntities(6);
    faces[2] = "Comp 2 Real 2 1 Real 6 1 ";
    setEntities(topo, 2, faces);
}

inline std::shared_ptr<Geom3Virtual> compositeBlock()
{
    auto v = virtualOver(cutFrontBlockTables());
    presentAsBlock(*v->virtualTopo());
    return v;
}

}  // namespace geom3virtualtesting
