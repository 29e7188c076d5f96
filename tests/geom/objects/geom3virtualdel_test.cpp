#include "../base/standinkernel.h"
#include "tqgeom/geom3virtual.h"

#include "blocktables.h"
#include "geom3parttesting.h"
#include "geom3virtualtesting.h"
#include "storedrecord.h"
#include "thrown.h"
#include "tqgeom/assochistory.h"
#include "tqgeom/geomassoc.h"
#include "tqutil/prop.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using geom3virtualtesting::expectFailure;
using geom3virtualtesting::virtualOver;
using tqtolvexgeom::PartTables;
using vnvec::DVec3;
using G3vdInts = std::vector<int>;

// The unit block (domain 1) with vertex 8 isolated inside it and the isolated edge 12 (vertices
// 9 and 10) inside it; free: the square face 6 at z = 5 outside (vertices 11 .. 14, edges
// 13 .. 16), the exterior on both of its sides.
PartTables g3vdFurnishedBlock(bool freeFace)
{
    PartTables t = tqtolvexgeom::blockTables(DVec3(0, 0, 0), DVec3(1, 1, 1));
    t.vertices.push_back({{0.5, 0.5, 0.5}, 1});
    geom3parttesting::addFreeEdge(t, DVec3(0.25, 0.25, 0.25), DVec3(0.75, 0.25, 0.25), 1);
    if (!freeFace)
        return t;
    PartTables square = tqtolvexgeom::blockTables(DVec3(0, 0, 5), DVec3(1, 1, 6));
    const int v0 = static_cast<int>(t.vertices.size()), e0 = static_cast<int>(t.edges.size());
    for (int v = 0; v < 4; ++v)
        t.vertices.push_back(square.vertices[static_cast<std::size_t>(v)]);
    for (int e = 0; e < 4; ++e) {
        PartTables::Edge edge = square.edges[static_cast<std::size_t>(e)];
        edge.start += v0;
        edge.end += v0;
        t.edges.push_back(edge);
    }
    PartTables::Face face = square.faces[0];
    face.up = face.down = 0;
    for (auto& [edge, code] : face.edges)
        edge += e0;
    t.faces.push_back(face);
    return t;
}

std::vector<int> g3vdCounts(const Geom3Virtual& g)
{
    std::vector<int> counts;
    g.getNEnt(counts);
    return counts;
}

// Coercion to solids solidifies through the kernel.
using Geom3VirtualDelete = StandInKernelTest;

TEST_F(Geom3VirtualDelete, SelectionsDeleteIgnoreOrWarn)
{
    const auto block = [] { return tqtolvexgeom::blockTables(DVec3(0, 0, 0), DVec3(1, 1, 1)); };
    const auto furnished = [] { return g3vdFurnishedBlock(false); };
    const auto stacked = [] { return blocktesting::stackedBlocks(); };
    const struct {
        const char* label;
        std::function<PartTables()> tables;
        std::function<void(vnbase::Prop&)> select;
        std::vector<int> counts;
        G3vdInts warningEdges;
    } cases[] = {
        // The solid behind a deleted boundary face goes; its other faces stay, and with them
        // the edges and vertices.
        {"boundary face", block, [](vnbase::Prop& p) { p.set("face", G3vdInts{0}); }, {8, 12, 5, 0}, {}},
        {"selected solid", block, [](vnbase::Prop& p) { p.set("subdomain", G3vdInts{1}); }, {0, 0, 0, 0}, {}},
        {"selected solid alone", block,
         [](vnbase::Prop& p) {
             p.set("subdomain", G3vdInts{1});
             p.set("deladjent", 0);
         },
         {8, 12, 6, 0}, {}},
        // The face between two solids is ignored: they become one domain.
        {"inner face", stacked, [](vnbase::Prop& p) { p.set("face", G3vdInts{1}); },
         {12, 20, 10, 1}, {}},
        {"every inner face", stacked, [](vnbase::Prop& p) { p.set("face", std::string("all")); },
         {12, 20, 10, 1}, {}},
        // An edge of two kept faces is ignored (the faces join), one of three is reported.
        {"edge of two faces", block, [](vnbase::Prop& p) { p.set("edge", G3vdInts{0}); }, {8, 11, 5, 1}, {}},
        {"edge of three faces", stacked, [](vnbase::Prop& p) { p.set("edge", G3vdInts{4}); },
         {12, 20, 11, 2}, {4}},
        // An isolated edge follows the domain deleted so far, an isolated vertex only the
        // selected one.
        {"furnished, boundary face", furnished, [](vnbase::Prop& p) { p.set("face", G3vdInts{0}); }, {9, 12, 5, 0}, {}},
        {"furnished, selected solid", furnished, [](vnbase::Prop& p) { p.set("subdomain", G3vdInts{1}); },
         {0, 0, 0, 0}, {}},
        {"nothing", furnished, [](vnbase::Prop&) {}, {11, 13, 6, 1}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const auto g = virtualOver(c.tables());
        vnbase::Prop in, out;
        c.select(in);
        g->del(in, out);
        EXPECT_EQ(g3vdCounts(*g), c.counts);
        EXPECT_EQ(out.getVectorInt("warningedges"), c.warningEdges);
        EXPECT_TRUE(out.getVectorInt("warningvertices").empty());
    }
}

TEST_F(Geom3VirtualDelete, RefusalsChangeNothing)
{
    // A list, or the text "all" where the list is empty.
    const struct {
        const char* key;
        G3vdInts list;
        const char* failure;
    } cases[] = {
        {"subdomain", {0}, "Domain_index_out_of_range"}, {"subdomain", {2}, "Domain_index_out_of_range"},
        {"face", {6}, "Face_index_not_valid"},           {"face", {-1}, "Face_index_not_valid"},
        {"edge", {12}, "Edge_index_not_valid"},          {"edge", {}, "Internal_geometry_error"},
        {"point", {8}, "Vertex_index_out_of_range"},     {"point", {}, "Internal_geometry_error"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.failure);
        const auto g = virtualOver(tqtolvexgeom::blockTables(DVec3(0, 0, 0), DVec3(1, 1, 1)));
        const std::vector<char> record = payloadOf(*g);
        vnbase::Prop in, out;
        if (c.list.empty())
            in.set(c.key, std::string("all"));
        else
            in.set(c.key, c.list);
        expectFailure(thrownBy([&] { g->del(in, out); }), c.failure);
        EXPECT_EQ(payloadOf(*g), record);
    }
    // The face past the count names it from 1.
    const auto g = virtualOver(tqtolvexgeom::blockTables(DVec3(0, 0, 0), DVec3(1, 1, 1)));
    vnbase::Prop in, out;
    in.set("face", G3vdInts{6});
    const vnbase::Exception e = thrownBy([&] { g->del(in, out); });
    ASSERT_EQ(e.nParams(0), 1);
    EXPECT_EQ(e.getParamFirst(0, 0), "Face");
    EXPECT_EQ(e.getParamSecond(0, 0), "7");
}

TEST_F(Geom3VirtualDelete, CoercionKeepsTheEntitiesOfItsDimension)
{
    // The kernel's solidification finds no closed free shell (the free face is open): the
    // entities stay as they are.
    const struct {
        int dim;
        std::vector<int> counts;
    } cases[] = {
        {0, {15, 0, 0, 0}}, {1, {14, 17, 0, 0}}, {2, {12, 16, 7, 0}}, {3, {11, 13, 6, 1}}, {-1, {11, 13, 6, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dim);
        const auto g = virtualOver(g3vdFurnishedBlock(true));
        vnbase::Prop in, out;
        g->coerce(c.dim, in, out);
        EXPECT_EQ(g3vdCounts(*g), c.counts);
        // The history leads from the object before, through the solidification for solids.
        std::vector<std::pair<int, int>> vertices;
        g->getAssocHistory()->getParentMap(0)->maps[0][0].getSignedEntries(vertices);
        EXPECT_EQ(vertices.size(), static_cast<std::size_t>(c.counts[0]));
        EXPECT_TRUE(out.getVectorInt("warningedges").empty());
        EXPECT_TRUE(out.getVectorInt("warningvertices").empty());
    }
    for (int dim : {4, -2}) {
        const auto g = virtualOver(g3vdFurnishedBlock(true));
        const std::vector<char> record = payloadOf(*g);
        vnbase::Prop in, out;
        expectFailure(thrownBy([&] { g->coerce(dim, in, out); }), "Internal_error_geometry_decomposition",
                      "Invalid from/to range in coercion");
        EXPECT_EQ(payloadOf(*g), record);
    }
}

}  // namespace
