/*
 * Checks how virtual entities are cut up: composites by position along their length, by parameters
 * on their real edges, at joint vertices and into connected groups, and what the wrapping kinds do
 * with such a request. Most tests build a small entity tree, run one call and compare the written
 * text of the pieces, so the literals show kind, order and direction. Pointer comparisons cover
 * what text cannot, namely whether a piece is a copy. Cuts of real edges go through a
 * GeomRealCopyWrapper, and new vertices and edges are numbered from 4, after the square's own.
 */
#include "virtualentgeomtesting.h"

#include "thrown.h"
#include "tqarray/array.h"
#include "tqgeom/geomreal.h"
#include "tqtolvexgeom/parttables.h"
#include "tqtolvexgeom/tolvex2part.h"
#include "tqtolvexgeom/tolvexcurves.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace virtualenttesting;
struct RelativeCase {
    std::string name;
    Ent ent;
    std::vector<double> params;
    // Goes in as permission to snap a position to the start; the call overwrites it with whether
    // that happened, which atStartAfter expects.
    bool atStart;
    double tol;
    Texts vtxEnts;
    Texts edgEnts;
    bool atStartAfter;
};

// The square's sides are 2 long, so a composite of two measures 4. Position 0.5 is the joint, real
// vertex 1, and needs no new vertex; 0.25 is the middle of edge 0, which keeps its first half
// while new edge 4 takes the second. Collapsed children count no length, so 0.25 still lands there
// with one in front.
TEST(VirtualEntSplit, CompositePartitionAtRelativePositions)
{
    // In the reversed case the walk runs from vertex 1 over 0 to 3. Position 0.125 cuts edge 0,
    // which keeps the part at its own start, vertex 0. The stretch next to vertex 1 becomes edge
    // 4, so edge 4 is the first piece and edge 0 opens the second.
    const std::vector<RelativeCase> cases = {
        {"joint", comp({real(0), real(1)}, {along, along}), {0.5}, false, 1e-6, {"Real 1 "}, {"Real 0 ", "Real 1 "},
         false},
        {"first child", comp({real(0), real(1)}, {along, along}), {0.25}, false, 1e-6, {"Real 4 "},
         {"Real 0 ", "Comp 2 Real 4 1 Real 1 1 "}, false},
        {"start snapped", comp({real(0), real(1)}, {along, along}), {0.001}, true, 0.01, {"Real 0 "},
         {"Comp 2 Real 0 1 Real 1 1 "}, true},
        {"start not allowed", comp({real(0), real(1)}, {along, along}), {0.001}, false, 0.01, {"Real 4 "},
         {"Real 0 ", "Comp 2 Real 4 1 Real 1 1 "}, false},
        {"collapsed first", comp({coll(real(3)), real(0), real(1)}, {along, along, along}), {0.25}, false, 1e-6,
         {"Real 4 "}, {"Comp 2 Coll 1 Real 3 1 1 Real 0 1 ", "Comp 2 Real 4 1 Real 1 1 "}, false},
        {"collapsed last", comp({real(0), real(1), coll(real(2))}, {along, along, along}), {0.75}, true, 1e-6,
         {"Real 4 "}, {"Comp 2 Real 0 1 Real 1 1 ", "Comp 2 Real 4 1 Coll 1 Real 2 1 1 "}, false},
        {"reversed", comp({real(0), real(3)}, {against, against}), {0.125}, false, 1e-6, {"Real 4 "},
         {"Comp 1 Real 4 -1 ", "Comp 2 Real 0 -1 Real 3 -1 "}, false},
        {"three positions", comp({real(0), real(1)}, {along, along}), {0.0, 0.5, 0.75}, true, 1e-6,
         {"Real 0 ", "Real 1 ", "Real 4 "}, {"Real 0 ", "Real 1 ", "Real 4 "}, true},
    };
    for (const RelativeCase& c : cases) {
        const auto part = square();
        GeomRealCopyWrapper geom(*part);
        bool atStart = c.atStart, atEnd = true;
        EntList vtxEnts, edgEnts;
        std::vector<int> vtxMap(4, -1), edgMap(4, -1);
        c.ent->partitionEdgeFromParam(c.params, geom, edgVtxOf(*part), atStart, atEnd, c.tol, vtxEnts, edgEnts,
                                      vtxMap, edgMap);
        EXPECT_EQ(textsOf(vtxEnts), c.vtxEnts) << c.name;
        EXPECT_EQ(textsOf(edgEnts), c.edgEnts) << c.name;
        EXPECT_EQ(atStart, c.atStartAfter) << c.name;
        EXPECT_FALSE(atEnd) << c.name;
        // A cut may change the wrapper's copy, not the part it was made from.
        EXPECT_EQ(part->getNumVtx(), 4) << c.name;
    }
}

// The calls share one wrapper and the same output variables, so order matters: getCopy is null
// only until the reversed case makes the first real cut.
TEST(VirtualEntSplit, CompositePartitionDetails)
{
    // Equal children at 0.5 with both flags clear: nothing is split, the first piece is the
    // first child's copy and the second the child itself.
    const auto part = square();
    GeomRealCopyWrapper geom(*part);
    const auto joint = comp({real(0), real(1)}, {along, along});
    bool atStart = false, atEnd = false;
    EntList vtxEnts, edgEnts;
    std::vector<int> vtxMap, edgMap;
    joint->partitionEdgeFromParam({0.5}, geom, edgVtxOf(*part), atStart, atEnd, 1e-6, vtxEnts, edgEnts, vtxMap,
                                  edgMap);
    ASSERT_EQ(edgEnts.size(), 2u);
    EXPECT_NE(edgEnts[0], joint->children[0]);
    EXPECT_EQ(edgEnts[1], joint->children[1]);
    EXPECT_EQ(geom.getCopy(), nullptr);
    EXPECT_FALSE(atStart || atEnd);

    // A reversed child's new vertex lies where the composite's position is: 0.5 along from
    // vertex 1 towards vertex 0.
    const auto reversed = comp({real(0), real(3)}, {against, against});
    reversed->partitionEdgeFromParam({0.125}, geom, edgVtxOf(*part), atStart, atEnd, 1e-6, vtxEnts, edgEnts, vtxMap,
                                     edgMap);
    Array<double, 2> coords;
    geom.get().geomReal().getVtxCoord(coords);
    EXPECT_NEAR(coords(0, 4), 1.5, 1e-9);
    EXPECT_NEAR(coords(1, 4), 0.0, 1e-9);
    // Both maps came in empty. vtxMap gains a single -1 for the new vertex, while edgMap is filled
    // out to index 4: edge 0 and its cut-off part, edge 4, both name 0, and the uncut edges
    // between them hold -1.
    EXPECT_EQ(vtxMap, (std::vector<int>{-1}));
    EXPECT_EQ(edgMap, (std::vector<int>{0, -1, -1, -1, 0}));

    // Children of no length at all are refused before anything is split or listed.
    const auto collapsed = comp({coll(real(0)), coll(real(1))}, {along, along});
    EntList untouched{real(7)};
    const vnbase::Exception e = thrownBy([&] {
        collapsed->partitionEdgeFromParam({0.5}, geom, edgVtxOf(*part), atStart, atEnd, 1e-6, untouched, edgEnts,
                                          vtxMap, edgMap);
    });
    EXPECT_EQ(e.getMessage(0), "TOLVEX_assertion_failure");
    EXPECT_EQ(e.getFile(0), "virtualentity");
    EXPECT_EQ(textsOf(untouched), (Texts{"Real 7 "}));
}

TEST(VirtualEntSplit, CompositePartitionAtParametersPerRealEdge)
{
    const auto part = square();
    GeomRealCopyWrapper geom(*part);
    const auto composite = comp({real(0), coll(real(1)), real(2)}, {along, along, against});
    EntList vtxEnts;
    Ent replacement;
    std::vector<int> vtxMap(4, -1), edgMap(4, -1);
    // Parameters belong to the real edge named with them. Edge 1 is collapsed, so its request cuts
    // nothing. Edge 2 is walked backwards: its new vertices come out as 6 before 5, and its three
    // parts go into an inner composite that carries the child's direction -1.
    composite->partitionVertexEdge({{0, {0.5}}, {2, {0.25, 0.5}}, {1, {0.5}}}, 1, geom, vtxEnts, replacement, vtxMap,
                                   edgMap);
    EXPECT_EQ(textsOf(vtxEnts), (Texts{"Real 4 ", "Real 6 ", "Real 5 "}));
    EXPECT_EQ(textOf(*replacement),
              "Comp 3 Comp 2 Real 0 1 Real 4 1 1 Coll 1 Real 1 1 1 Comp 3 Real 2 1 Real 5 1 Real 6 1 -1 ");
    EXPECT_EQ(std::dynamic_pointer_cast<vngeom::CompositeEnt>(replacement)->children[1], composite->children[1]);
    EXPECT_EQ(edgMap, (std::vector<int>{0, -1, 2, -1, 0, 2, 2}));
    EXPECT_EQ(textOf(*composite), "Comp 3 Real 0 1 Coll 1 Real 1 1 1 Real 2 -1 ");
}

struct JointCase {
    std::string name;
    std::shared_ptr<vngeom::CompositeEnt> ent;
    std::set<int> vtx;
    Texts out;
    std::vector<int> splitVtx;
    std::vector<bool> sameAsChild;  // out[j] is the composite's child j itself
};

// A vertex cuts only where two children meet. Edges 0, 1, 2 pass vertices 0, 1, 2, 3, so {2, 0, 3}
// cuts at 2 alone. Nested composites are opened, so inner joints count too. A collapsed edge cut
// off at an end is dropped, though its vertex is still reported after the 9 already in the list.
TEST(VirtualEntSplit, CompositeSplitAtJointVertices)
{
    const Array<int, 2> edgVtx = edgVtxOf(*square());
    // With every child on its own and running along, the pieces are the child objects themselves.
    // In the one-joint case the lone child is a copy, and a reversed child gets a one-child
    // composite to hold its direction.
    const std::vector<JointCase> cases = {
        {"both joints", comp({real(0), real(1), real(2)}, {along, along, along}), {1, 2},
         {"Real 0 ", "Real 1 ", "Real 2 "}, {9, 1, 2}, {true, true, true}},
        {"one joint", comp({real(0), real(1), real(2)}, {along, along, along}), {2, 0, 3},
         {"Comp 2 Real 0 1 Real 1 1 ", "Real 2 "}, {9, 2}, {false, false}},
        {"no joint", comp({real(0), real(1)}, {along, along}), {0, 2}, {"Comp 2 Real 0 1 Real 1 1 "}, {9}, {false}},
        {"one child", comp({real(1)}, {along}), {1, 2}, {"Real 1 "}, {9}, {true}},
        {"reversed", comp({real(0), real(3)}, {against, against}), {0}, {"Comp 1 Real 0 -1 ", "Comp 1 Real 3 -1 "},
         {9, 0}, {false, false}},
        {"nested", comp({comp({real(0), real(1)}, {along, along}), real(2)}, {along, along}), {1},
         {"Real 0 ", "Comp 2 Real 1 1 Real 2 1 "}, {9, 1}, {false, false}},
        {"collapsed ends dropped", comp({coll(real(0)), real(1), real(2), coll(real(3))}, {along, along, along, along}),
         {1, 3}, {"Comp 2 Real 1 1 Real 2 1 "}, {9, 1, 3}, {false}},
    };
    for (const JointCase& c : cases) {
        EntList out;
        std::vector<int> splitVtx{9};
        c.ent->splitAtVertices(c.vtx, edgVtx, out, splitVtx);
        EXPECT_EQ(textsOf(out), c.out) << c.name;
        EXPECT_EQ(splitVtx, c.splitVtx) << c.name;
        for (std::size_t j = 0; j < out.size() && j < c.sameAsChild.size(); ++j)
            EXPECT_EQ(out[j] == c.ent->children[j], c.sameAsChild[j]) << c.name << " piece " << j;
        if (c.name == "no joint") {
            EXPECT_NE(out[0], c.ent);
        }
    }

    EntList out;
    std::vector<int> splitVtx;
    // Cutting at both 1 and 2 would isolate the collapsed edge in the middle. Unlike one at an
    // end, it is refused instead of dropped.
    const vnbase::Exception e = thrownBy([&] {
        comp({real(0), coll(real(1)), real(2)}, {along, along, along})->splitAtVertices({1, 2}, edgVtx, out, splitVtx);
    });
    EXPECT_EQ(e.getMessage(0), "Internal_geometry_error");
    EXPECT_EQ(e.getFile(0), "virtualentity");
}

// With an empty set the two domains stay one piece, though as a new object; with 1 in the set they
// fall apart. A lone child running along is returned as itself, one running against is wrapped to
// keep its -1.
TEST(VirtualEntSplit, CompositeSplitIntoConnectedParts)
{
    const auto adj = twoSquares()->getDomAdj();
    const auto domains = comp({real(0), real(1)}, {along, against});
    EntList out;
    domains->splitConnected(2, {}, *adj, out);
    EXPECT_EQ(textsOf(out), (Texts{"Comp 2 Real 0 1 Real 1 -1 "}));
    EXPECT_NE(out[0], domains);

    out.clear();
    domains->splitConnected(2, {1}, *adj, out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0], domains->children[0]);
    EXPECT_EQ(textOf(*out[1]), "Comp 1 Real 1 -1 ");

    // Faces of a 2D part are its domains too; a nested composite takes part element by element.
    out.clear();
    comp({comp({real(1)}, {along}), real(0)}, {along, along})->splitConnected(2, {1}, *adj, out);
    EXPECT_EQ(textsOf(out), (Texts{"Real 1 ", "Real 0 "}));
}

// The call changes the composite it is made on and returns that same object. Real 0 is wrapped
// directly, real 2 inside the merged edge; child 3, already collapsed, and the directions stay as
// they were.
TEST(VirtualEntSplit, CompositeCollapsesChildrenInPlace)
{
    const auto composite = comp({real(0), merE({real(1), real(2)}, {1, -1}), coll(real(3))}, {along, along, against});
    EXPECT_EQ(composite->collapseRealEnt({2, 0}), composite);
    EXPECT_EQ(textOf(*composite), "Comp 3 Coll 1 Real 0 1 1 MerE 2 Real 1 1 Coll 1 Real 2 1 -1 1 Real 3 -1 ");
}

TEST(VirtualEntSplit, PassingOnKinds)
{
    const Array<int, 2> edgVtx = edgVtxOf(*square());
    const std::set<int> joints{1};
    EntList out;
    std::vector<int> splitVtx;
    igno(comp({real(0), real(1)}, {along, along}))->splitAtVertices(joints, edgVtx, out, splitVtx);
    EXPECT_EQ(textsOf(out), (Texts{"Igno Real 0 ", "Igno Real 1 "}));

    out.clear();
    std::make_shared<vngeom::MeshKeepEnt>(comp({real(0), real(1)}, {along, along}))
        ->splitAtVertices(joints, edgVtx, out, splitVtx);
    EXPECT_EQ(textsOf(out), (Texts{"Mesh 1 Real 0 1 ", "Mesh 1 Real 1 1 "}));
    // splitVtx is not cleared between the two calls, so each adds its own 1.
    EXPECT_EQ(splitVtx, (std::vector<int>{1, 1}));

    const auto meshReal = std::make_shared<vngeom::MeshKeepEnt>(real(2));
    const auto adj = square()->getDomAdj();
    for (int split = 0; split < 2; ++split) {
        out.clear();
        if (split == 0)
            meshReal->splitAtVertices(joints, edgVtx, out, splitVtx);
        else
            meshReal->splitConnected(2, {}, *adj, out);
        ASSERT_EQ(out.size(), 1u);
        EXPECT_NE(out[0], meshReal);
        EXPECT_EQ(textOf(*out[0]), "Mesh 1 Real 2 1 ");
    }

    out.clear();
    const vnbase::Exception e = thrownBy([&] {
        coll(comp({real(0), real(1)}, {along, along}))->splitAtVertices(joints, edgVtx, out, splitVtx);
    });
    EXPECT_EQ(e.getMessage(0), "Unsupported_operation_on_virtual_geometry");
    EXPECT_EQ(e.getDetail(0), "Partitioning of collapsed edge.");
    EXPECT_EQ(e.getFile(0), "virtualentity");

    out.clear();
    // Vertex 2 is the far end of the walk over edges 0 and 1, so nothing has to be cut and no
    // exception comes. The piece is the hidden composite without the Coll around it.
    coll(comp({real(0), real(1)}, {along, along}))->splitAtVertices({2}, edgVtx, out, splitVtx);
    EXPECT_EQ(textsOf(out), (Texts{"Comp 2 Real 0 1 Real 1 1 "}));
}

}  // namespace
