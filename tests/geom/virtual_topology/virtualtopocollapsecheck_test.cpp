/*
 * These tests exercise the decisions taken before a collapse, without changing a topology.
 * checkMeshControlForCollapse judges one edge against the flags of the others, and
 * checkCollapseResult judges what a whole set of flags would leave. With the report argument true
 * an invalid result is thrown as a message; with false it is answered by the return value and, for
 * checkCollapseResult, by the set of edges whose collapse has to be undone.
 */
#include "virtualtopocollapsetesting.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace virtualtopocollapsecheck_test {

using namespace virtualenttesting;
using vngeom::VirtualTopo;

// The name depends on both dimensions: d = 2 is a face in 3D but a domain in 2D, and d = 4 in 2D
// still gives the domain. For sdim 1 and 4 the result is an empty string.
TEST(VirtualTopoCollapseCheck, EntityTypeNames)
{
    struct Case {
        int sdim, d;
        bool lower;
        const char* name;
    };
    const std::vector<Case> cases = {
        {3, 0, false, "Vertex"}, {3, 1, false, "Edge"},  {3, 2, false, "Face"},   {2, 2, false, "Domain"},
        {3, 3, false, "Domain"}, {2, 4, false, "Domain"}, {1, 2, false, ""},      {4, 2, true, ""},
        {3, 2, true, "face"},    {2, 2, true, "domain"},  {2, 0, true, "vertex"}, {2, 1, true, "edge"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(vngeom::entityTypeName(c.sdim, c.d, c.lower), c.name) << c.sdim << " " << c.d;
}

// The disk's two arcs join the same vertices: one may collapse only with the other.
TEST(VirtualTopoCollapseCheck, EdgeMayCollapse)
{
    const auto disk = Tolvex2Part::fromTables(tqtolvexgeom::diskTables({0, 0}, 1));
    const VirtualTopo diskTopo = topoOf(*disk);
    const auto& adj = *disk->getDomAdj();
    // Collapsing arc 0 alone would join its two vertices and leave arc 1 closed on the merged one.
    EXPECT_FALSE(diskTopo.checkMeshControlForCollapse(0, {1, 0}, adj, adj, true));
    EXPECT_TRUE(diskTopo.checkMeshControlForCollapse(0, {1, 1}, adj, adj, true));

    const auto circle = closedCircle();
    // A closed edge has no second vertex to merge with, so it may not collapse even when flagged.
    EXPECT_FALSE(topoOf(*circle).checkMeshControlForCollapse(0, {1}, *circle->getDomAdj(), *circle->getDomAdj(), true));

    const auto rect = rectangle();
    EXPECT_TRUE(topoOf(*rect).checkMeshControlForCollapse(0, {1, 0, 0, 0}, *rect->getDomAdj(), *rect->getDomAdj(), true));

    // Edge 0 of the outline ends at a vertex the kept edge reaches in the mesh geometry.
    const auto phys = joinedOutline();
    const auto full = keptSeparatorMesh();
    const VirtualTopo outline = topoOf(*phys);
    // With the six physics edges flagged, no unflagged partner among them can be the reason; what
    // blocks edge 0 is the edge found in the mesh adjacency alone. The last argument decides
    // between a thrown refusal and a plain false.
    const std::vector<int> flags(6, 1);
    EXPECT_EQ(refusalOf([&] { outline.checkMeshControlForCollapse(0, flags, *phys->getDomAdj(), *full->getDomAdj(), true); }),
              std::string(meshControlKey) + "|Edge=1|");
    EXPECT_FALSE(outline.checkMeshControlForCollapse(0, flags, *phys->getDomAdj(), *full->getDomAdj(), false));
}

TEST(VirtualTopoCollapseCheck, DomainsKeepTwoEdgesOrCollapseCleanly)
{
    const auto tri = triangle();
    const auto inner = triangleWithInnerEdge();
    VirtualTopo meshTri = topoOf(*tri);
    // One map per dimension 0 to 2. Domain 0 stands for two mesh domains here, so collapsing it
    // would touch mesh control entities.
    meshTri.geomToMeshGeom.assign(3, {});
    meshTri.geomToMeshGeom[2][0] = {0, 1};
    const VirtualTopo plainTri = topoOf(*tri), innerTri = topoOf(*inner);
    // undoneIn and undoneOut hold the edges whose collapse is withdrawn, before and after the
    // call. result tells whether a domain collapses, not whether the flags are valid: the harmless
    // {0, 2, 0} gives false as well.
    struct Case {
        const VirtualTopo* topo;
        const Tolvex2Part* geom;
        std::vector<int> flags;
        std::set<int> undoneIn;
        std::string refusal;  // with report
        bool result;          // without report
        std::vector<int> entityFlags;
        std::set<int> undoneOut;
    };
    const std::string invalid = "The_operation_resulted_in_an_invalid_geometry|Domain=1|";
    // Flags {1, 1, 0} leave one edge, so edges 0 and 1 are to be undone. If edge 1 is undone
    // beforehand, edges 1 and 2 remain, which is enough, and the set stays {1}. In the triangle
    // with the inner edge the whole boundary would collapse while edge 3 is still inside.
    const std::vector<Case> cases = {
        {&plainTri, tri.get(), {1, 1, 0}, {}, invalid + "The domain boundary was degenerated.", false, {0}, {0, 1}},
        {&plainTri, tri.get(), {1, 1, 0}, {1}, "", false, {0}, {1}},
        {&plainTri, tri.get(), {1, 1, 1}, {}, "", true, {1}, {}},
        {&plainTri, tri.get(), {0, 2, 0}, {}, "", false, {0}, {}},
        {&innerTri, inner.get(), {1, 1, 1, 0}, {}, invalid + "A collapsed domain contains interior entities.", false, {0},
         {0, 1, 2}},
        {&meshTri, tri.get(), {1, 1, 1}, {}, std::string(meshControlKey) + "|Domain=1|", false, {0}, {}},
    };
    for (std::size_t k = 0; k < cases.size(); ++k) {
        const Case& c = cases[k];
        const auto& adj = *c.geom->getDomAdj();
        std::vector<int> entityFlags(1, 0);
        std::set<int> undone = c.undoneIn;
        const auto run = [&](bool report) {
            return c.topo->checkCollapseResult(c.flags, adj, adj, report, entityFlags, undone);
        };
        EXPECT_EQ(refusalOf([&] { run(true); }), c.refusal) << k;
        // The mesh control refusal is thrown in both modes, so this case has no results to
        // compare.
        if (c.topo == &meshTri) {
            EXPECT_EQ(refusalOf([&] { run(false); }), c.refusal) << k;
            continue;
        }
        // Both arguments are written by the check, so they are reset after the reporting run.
        entityFlags.assign(1, 0);
        undone = c.undoneIn;
        EXPECT_EQ(run(false), c.result) << k;
        EXPECT_EQ(entityFlags, c.entityFlags) << k;
        EXPECT_EQ(undone, c.undoneOut) << k;
    }
}

// Collapsing a-b and b-c of a free path closes its chord a-c; the rectangle's planned edge is
// another group and stays.
TEST(VirtualTopoCollapseCheck, EdgeBecomingClosedUndoesItsGroup)
{
    const auto part = rectangleWithFreeTriangle();
    const VirtualTopo topo = topoOf(*part);
    const auto& adj = *part->getDomAdj();
    // Edges 4 and 6 pull a, b and c together, which closes edge 5, reported as edge 6. Edge 0 lies
    // on the rectangle, so only 4 and 6 are expected in the undone set.
    const std::vector<int> flags = {1, 0, 0, 0, 1, 0, 1};
    std::vector<int> entityFlags(1, 0);
    std::set<int> undone;
    EXPECT_EQ(refusalOf([&] { topo.checkCollapseResult(flags, adj, adj, true, entityFlags, undone); }),
              "The_operation_resulted_in_an_invalid_geometry|Edge=6|Edge becomes closed.");
    EXPECT_FALSE(topo.checkCollapseResult(flags, adj, adj, false, entityFlags, undone));
    EXPECT_EQ(undone, (std::set<int>{4, 6}));

    // A closed edge elsewhere is no edge that becomes closed.
    const auto circle = rectangleWithCircle();
    std::set<int> none;
    // Report is on, so mistaking the circle for a newly closed edge would throw here.
    EXPECT_FALSE(topoOf(*circle).checkCollapseResult({1, 0, 0, 0, 0}, *circle->getDomAdj(), *circle->getDomAdj(), true,
                                                     entityFlags, none));
    EXPECT_TRUE(none.empty());
}

}  // namespace virtualtopocollapsecheck_test
