#pragma once

#include "tqgeom/geom3virtual.h"
#include "tqgeom/virtualentity.h"
#include "tqgeom/virtualtopo.h"
#include "tqtolvexgeom/parttables.h"
#include "tqtolvexgeom/tolvex3part.h"
#include "tqtolvexgeom/tolvexcurves.h"
#include "tqtolvexgeom/tolvexsurfaces.h"
#include "tqutil/exception.h"
#include "tqutil/prop.h"
#include "tqutil/vnvec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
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

// Virtual blocks over the block [lo, hi] whose face numbers differ from the real block's:
// faces 0 and 3 composed, and edge 1 ignored so that its two faces (0 and 3) become one.
inline std::vector<std::shared_ptr<Geom3Virtual>> renumberedBlocks(const DVec3& lo, const DVec3& hi)
{
    std::vector<std::shared_ptr<Geom3Virtual>> out;
    for (const char* key : {"compfac", "ignoedg"}) {
        auto v = virtualOver(tqtolvexgeom::blockTables(lo, hi));
        vnbase::Prop op, result;
        op.setVectorInt(key, std::string(key) == "compfac" ? std::vector<int>{0, 3} : std::vector<int>{1});
        op.setInt("ignoadj", 0);
        v->virtualize(op, result);
        EXPECT_EQ(v->getNumFac(), 5) << key;
        out.push_back(v);
    }
    return out;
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

// Plane faces over the points, one per loop of point numbers, sharing their edges; edges are
// numbered as first met, each running from the earlier point of its first loop. closed: a
// polyhedron around domain 1, every loop turned to run counter-clockwise seen from outside;
// otherwise a sheet with the exterior on both sides, the loops as given.
inline PartTables planeFacesTables(const std::vector<DVec3>& points, std::vector<std::vector<int>> loops, bool closed)
{
    PartTables t;
    t.sdim = 3;
    t.numDomains = closed ? 1 : 0;
    DVec3 centre(0, 0, 0);
    for (const DVec3& p : points) {
        t.vertices.push_back({p});
        centre += p / static_cast<double>(points.size());
    }
    std::map<std::pair<int, int>, int> edgeOf;
    for (std::vector<int>& loop : loops) {
        DVec3 normal(0, 0, 0), mid(0, 0, 0);
        for (std::size_t k = 0; k < loop.size(); ++k) {
            normal += cross(points[loop[k]], points[loop[(k + 1) % loop.size()]]);
            mid += points[loop[k]] / static_cast<double>(loop.size());
        }
        if (closed && dot(normal, mid - centre) < 0) {
            std::reverse(loop.begin(), loop.end());
            normal = -normal;
        }
        const DVec3 o = points[loop[0]], u = (points[loop[1]] - o) / (points[loop[1]] - o).norm();
        const DVec3 v = cross(normal, u) / normal.norm();
        PartTables::Face face = planeFace(o, u, v, {});
        face.down = closed ? 1 : 0;
        face.umin = face.vmin = 1e300;
        face.umax = face.vmax = -1e300;
        for (std::size_t k = 0; k < loop.size(); ++k) {
            const DVec3 d = points[loop[k]] - o;
            face.umin = std::min(face.umin, dot(d, u));
            face.umax = std::max(face.umax, dot(d, u));
            face.vmin = std::min(face.vmin, dot(d, v));
            face.vmax = std::max(face.vmax, dot(d, v));
            const int a = loop[k], b = loop[(k + 1) % loop.size()];
            const auto [at, added] = edgeOf.emplace(std::make_pair(std::min(a, b), std::max(a, b)), t.edges.size());
            if (added)
                t.edges.push_back(lineEdge(t, a, b));
            face.edges.emplace_back(at->second, t.edges[at->second].start == a ? 1 : -1);
        }
        face.surface = std::make_shared<TolvexPlane>(o, u, v, face.umin, face.umax, face.vmin, face.vmax);
        t.faces.push_back(face);
    }
    return t;
}

// The box [o, o + (a, b, c)] (domain 1) with every side split into unit square plane faces.
inline PartTables unitFacedBoxTables(const DVec3& o, int a, int b, int c)
{
    const std::array<int, 3> n{a, b, c};
    std::vector<DVec3> points;
    std::map<std::array<int, 3>, int> pointOf;
    const auto point = [&](std::array<int, 3> p) {
        const auto [at, added] = pointOf.emplace(p, static_cast<int>(points.size()));
        if (added)
            points.push_back(o + DVec3(p[0], p[1], p[2]));
        return at->second;
    };
    std::vector<std::vector<int>> loops;
    for (int axis = 0; axis < 3; ++axis) {
        const int u = (axis + 1) % 3, v = (axis + 2) % 3;
        for (int level : {0, n[axis]})
            for (int i = 0; i < n[u]; ++i)
                for (int j = 0; j < n[v]; ++j) {
                    std::vector<int> loop;
                    for (const auto& [du, dv] : {std::pair{0, 0}, {1, 0}, {1, 1}, {0, 1}}) {
                        std::array<int, 3> p{};
                        p[axis] = level;
                        p[u] = i + du;
                        p[v] = j + dv;
                        loop.push_back(point(p));
                    }
                    loops.push_back(std::move(loop));
                }
    }
    return planeFacesTables(points, std::move(loops), true);
}

// The block [0, 10] x [0, 4] x [0, 4] with its top front edge chamfered 0.05 deep: faces 0, 1
// the ends x = 0 and 10, 2 bottom, 3 back, 4 top, 5 the sliver chamfer, 6 front; points 0 .. 4
// (bottom front, bottom back, top back, chamfer on top, chamfer on front) at x = 0, 5 .. 9 at
// x = 10.
inline PartTables chamferedBlockTables()
{
    const double yz[5][2] = {{0, 0}, {4, 0}, {4, 4}, {0.05, 4}, {0, 3.95}};
    std::vector<DVec3> points;
    for (double x : {0.0, 10.0})
        for (const auto& p : yz)
            points.emplace_back(x, p[0], p[1]);
    return planeFacesTables(points,
                         {{0, 1, 2, 3, 4}, {5, 6, 7, 8, 9}, {0, 1, 6, 5}, {1, 2, 7, 6}, {2, 3, 8, 7}, {3, 4, 9, 8}, {4, 0, 5, 9}},
                         true);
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
