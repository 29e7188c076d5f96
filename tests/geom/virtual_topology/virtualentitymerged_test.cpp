/*
 * Cuts merged edges into pieces and checks that the children's pieces are paired again in step.
 * Cuts fall at existing joint vertices, at relative positions, or at parameters given per real
 * edge; the last two work on real geometry held by a GeomRealCopyWrapper, where new vertices and
 * edges take the next free indices. A child running against the kept one is matched from its far
 * end. Children whose pieces do not match lead to an exception.
 */
#include "virtualentgeomtesting.h"

#include "thrown.h"
#include "tqarray/array.h"
#include "tqgeom/geomreal.h"
#include "tqtolvexgeom/parttables.h"
#include "tqtolvexgeom/tolvex2part.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace virtualenttesting;
double xOf(GeomRealCopyWrapper& geom, int vertex)
{
    Array<double, 2> coords;
    geom.get().geomReal().getVtxCoord(coords);
    return coords(0, vertex);
}

void expectUnexpectedPartition(const vnbase::Exception& e)
{
    // A failed ASSERT leaves only this helper, not the calling test; it keeps the reads of entry 0
    // from running on an exception of another depth.
    ASSERT_EQ(e.getDepth(), 1);
    EXPECT_EQ(e.getMessage(0), "Internal_geometry_error");
    EXPECT_EQ(e.getDetail(0), "Unexpected partitioning of merged edge.");
    EXPECT_EQ(e.getFile(0), "virtualentity");
}

TEST(VirtualEntMergedSplit, SplitAtJointVertices)
{
    // A chain of edges 0 and 1 against a chain of edges 2 and 3 (meeting at vertices 1 and 3).
    const Array<int, 2> edgVtx = edgVtxOf(*square());
    // Single edges have no inner joint, so nothing is cut, yet the output receives a new entity
    // with the same text and not plain itself.
    const auto plain = merE({real(0), real(2)}, {1, -1});
    EntList out;
    std::vector<int> splitVtx{9};
    plain->splitAtVertices({1, 3}, edgVtx, out, splitVtx);
    EXPECT_EQ(textsOf(out), (Texts{textOf(*plain)}));
    EXPECT_NE(out[0], plain);

    const auto chains =
        merE({comp({real(0), real(1)}, {along, along}), comp({real(2), real(3)}, {along, along})}, {1, -1});
    out.clear();
    chains->splitAtVertices({1, 3}, edgVtx, out, splitVtx);
    // Seen along the kept chain, the reversed one runs 3, 2, so edge 3 is paired with 0 and edge 2
    // with 1.
    EXPECT_EQ(textsOf(out), (Texts{"MerE 2 Real 0 1 Real 3 -1 ", "MerE 2 Real 1 1 Real 2 -1 "}));
    EXPECT_EQ(splitVtx, (std::vector<int>{9}));

    // Only the absorbed chain would split at vertex 3: refused, unless the joint is mapped from
    // the kept chain's vertex 1.
    const auto keptWhole = merE({comp({real(0), real(1)}, {along, along}), comp({real(2), real(3)}, {along, along})},
                                {1, -1});
    out.clear();
    expectUnexpectedPartition(thrownBy([&] { keptWhole->splitAtVertices({3}, edgVtx, out, splitVtx); }));
    std::set<int> vtx{1};
    out.clear();
    // The set is both input and output: vertices 1 and 3 sit at the same joint, so 3 is added to
    // it and both chains split there.
    keptWhole->splitAtMappedVertices(vtx, edgVtx, std::vector<int>(4, -1), out, splitVtx);
    EXPECT_EQ(vtx, (std::set<int>{1, 3}));
    EXPECT_EQ(out.size(), 2u);

    out.clear();
    // Kept edge 0 stays whole while the chain of 2 and 3 falls into two pieces. In the call after
    // this one the first two children agree on two pieces and the third gives one.
    expectUnexpectedPartition(thrownBy([&] {
        merE({real(0), comp({real(2), real(3)}, {along, along})}, {1, -1})->splitAtVertices({3}, edgVtx, out, splitVtx);
    }));
    out.clear();
    expectUnexpectedPartition(thrownBy([&] {
        merE({comp({real(0), real(1)}, {along, along}), comp({real(2), real(3)}, {along, along}),
              comp({real(1)}, {along})},
             {1, -1, 1})
            ->splitAtVertices({1, 3}, edgVtx, out, splitVtx);
    }));

    // A kept child that gives no piece at all.
    out.clear();
    const vnbase::Exception e = thrownBy([&] {
        merE({comp({}, {}), real(2)}, {1, 1})->splitAtVertices({1}, edgVtx, out, splitVtx);
    });
    EXPECT_EQ(e.getMessage(0), "TOLVEX_assertion_failure");
}

TEST(VirtualEntMergedSplit, PartitionAtRelativePositions)
{
    const auto part = square();
    GeomRealCopyWrapper geom(*part);
    bool atStart = true, atEnd = true;
    EntList vtxEnts, edgEnts;
    std::vector<int> vtxMap, edgMap;
    merE({real(0), real(2)}, {1, -1})
        ->partitionEdgeFromParam({0.25}, geom, edgVtxOf(*part), atStart, atEnd, 1e-6, vtxEnts, edgEnts, vtxMap,
                                 edgMap);
    // Edge 0 gets vertex 4 at x = 0.5 and piece 4 beyond it; edge 2 is cut at 0.75 of its own
    // length, also at x = 0.5, into its piece 2 (x from 2 to 0.5) and piece 5.
    EXPECT_EQ(textsOf(vtxEnts), (Texts{"MerV 2 Real 4 1 Real 5 1 "}));
    // Edge 0 is cut first and gets piece 4, then edge 2 gets piece 5. From the kept edge's start
    // the reversed child begins with its last piece, so 5 goes with 0 and 2 with 4.
    EXPECT_EQ(textsOf(edgEnts), (Texts{"MerE 2 Real 0 1 Real 5 -1 ", "MerE 2 Real 4 1 Real 2 -1 "}));
    EXPECT_NEAR(xOf(geom, 4), 0.5, 1e-9);
    EXPECT_NEAR(xOf(geom, 5), 0.5, 1e-9);
    EXPECT_FALSE(atStart || atEnd);

    // At the merged edge's start the reversed child snaps onto its end vertex.
    const auto fresh = square();
    GeomRealCopyWrapper untouched(*fresh);
    atStart = true;
    atEnd = false;
    merE({real(0), real(2)}, {1, -1})
        ->partitionEdgeFromParam({0.0}, untouched, edgVtxOf(*fresh), atStart, atEnd, 1e-6, vtxEnts, edgEnts, vtxMap,
                                 edgMap);
    EXPECT_TRUE(atStart);
    EXPECT_FALSE(atEnd);
    // The lists still held the previous call's entities, so the call replaces their contents.
    // Position 0 becomes 1 on the reversed child, which pairs vertices 0 and 3; nothing is cut,
    // and the wrapper therefore makes no copy.
    EXPECT_EQ(textsOf(vtxEnts), (Texts{"MerV 2 Real 0 1 Real 3 1 "}));
    EXPECT_EQ(textsOf(edgEnts), (Texts{"MerE 2 Real 0 1 Real 2 -1 "}));
    EXPECT_EQ(untouched.getCopy(), nullptr);

    // A short kept child snaps where a longer absorbed one cannot.
    const auto uneven = rectangle();
    GeomRealCopyWrapper unevenGeom(*uneven);
    atStart = true;
    atEnd = true;
    // With a tolerance of 0.5, the cut snaps to an existing vertex on edge 1 but needs a new one
    // on edge 0. The children then disagree about the piece count, which ends in an assertion.
    const vnbase::Exception e = thrownBy([&] {
        merE({real(1), real(0)}, {1, 1})
            ->partitionEdgeFromParam({0.2}, unevenGeom, edgVtxOf(*uneven), atStart, atEnd, 0.5, vtxEnts, edgEnts,
                                     vtxMap, edgMap);
    });
    ASSERT_EQ(e.getDepth(), 1);
    EXPECT_EQ(e.getMessage(0), "TOLVEX_assertion_failure");
    EXPECT_EQ(e.getFile(0), "virtualentity");
}

TEST(VirtualEntMergedSplit, PartitionAtParametersOfDependentChildren)
{
    struct Case {
        std::map<int, std::vector<double>> params;
        Texts vtxEnts;
        std::vector<double> x;  // of each merged vertex's two children
    };
    // Only edge 0 has parameters, and edge 2 takes the mirrored ones: 0.25 and 0.5 become 0.75 and
    // 0.5. Edge 2 is cut in its own order, giving vertex 6 at 0.5 and 7 at 0.75, hence the pairs 4
    // with 7 and 5 with 6.
    const std::vector<Case> cases = {
        {{{0, {0.25}}}, {"MerV 2 Real 4 1 Real 5 1 "}, {0.5}},
        {{{0, {0.25, 0.5}}}, {"MerV 2 Real 4 1 Real 7 1 ", "MerV 2 Real 5 1 Real 6 1 "}, {0.5, 1.0}},
    };
    for (const Case& c : cases) {
        const auto part = square();
        GeomRealCopyWrapper geom(*part);
        EntList vtxEnts;
        Ent replacement;
        std::vector<int> vtxMap(4, -1), edgMap(4, -1);
        merE({real(0), real(2)}, {1, -1})->partitionVertexEdge(c.params, 0, geom, vtxEnts, replacement, vtxMap, edgMap);
        EXPECT_EQ(textsOf(vtxEnts), c.vtxEnts);
        for (std::size_t j = 0; j < vtxEnts.size(); ++j) {
            List children;
            vtxEnts[j]->getRealEnt(false, children);
            for (const auto& [v, o] : children)
                EXPECT_NEAR(xOf(geom, v), c.x[j], 1e-9) << c.vtxEnts[0] << " vertex " << v;
        }
        ASSERT_NE(replacement, nullptr);
        EXPECT_TRUE(replacement->isMerged());
        EXPECT_EQ(std::dynamic_pointer_cast<vngeom::MergedEdg>(replacement)->directions, (std::vector<int>{1, -1}));
    }

    const auto part = square();
    GeomRealCopyWrapper geom(*part);
    EntList vtxEnts;
    Ent replacement;
    std::vector<int> vtxMap, edgMap;
    // A parameter on one edge of a two-edge kept chain cannot be carried over to the single
    // absorbed edge in this mode.
    expectUnexpectedPartition(thrownBy([&] {
        merE({comp({real(0), real(1)}, {along, along}), real(2)}, {1, -1})
            ->partitionVertexEdge({{0, {0.5}}}, 0, geom, vtxEnts, replacement, vtxMap, edgMap);
    }));
}

TEST(VirtualEntMergedSplit, PartitionAtParametersOfIndependentChildren)
{
    const auto part = square();
    GeomRealCopyWrapper geom(*part);
    EntList vtxEnts;
    Ent replacement;
    std::vector<int> vtxMap, edgMap;
    // With 1 as the second argument each child is cut by its own entry. The new vertices stay
    // separate, although 0.25 of edge 0 and 0.75 of edge 2 both lie at x = 0.5.
    merE({real(0), real(2)}, {1, -1})
        ->partitionVertexEdge({{0, {0.25}}, {2, {0.75}}}, 1, geom, vtxEnts, replacement, vtxMap, edgMap);
    EXPECT_EQ(textsOf(vtxEnts), (Texts{"Real 4 ", "Real 5 "}));
    // Each child becomes a composite of its pieces in the child's own running order; the reversal
    // is held once, as the -1 on the second composite.
    EXPECT_EQ(textOf(*replacement), "MerE 2 Comp 2 Real 0 1 Real 4 1 1 Comp 2 Real 2 1 Real 5 1 -1 ");
}

}  // namespace
