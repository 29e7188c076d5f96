/*
 * Builds small trees of virtual entities and checks what they report about the real entities at
 * their leaves: order and orientation, counts, kept ones, the index standing for a tree, and which
 * are collapsed or merged. A query starts at the root, so its answer depends on how the nested
 * kinds pass it down. Later tests arrange the leaves as a Sequence, a list of positions along a
 * chain whose entries run in parallel, and derive joint vertices from it.
 */
#include "virtualenttesting.h"

#include "thrown.h"
#include "tqarray/array.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using namespace virtualenttesting;

TEST(VirtualEntListing, CompositeTurnsAndReversesAReversedChild)
{
    const auto inner = comp({real(5), real(6)}, {along, along});
    // The outer composite walks its reversed child backwards and flips what it finds: inner gives
    // 5, 6 along, which come out as 6, 5 against after the leading 4.
    const auto outer = comp({real(4), inner}, {along, against});
    EXPECT_EQ(outer->getNumRealEnt(false), 3);
    EXPECT_EQ(realEnt(*outer, false), (List{{4, along}, {6, against}, {5, against}}));
    EXPECT_EQ(keptRealEnt(*outer, false), (List{{4, along}, {6, against}, {5, against}}));
    EXPECT_EQ(outer->getRealDirection(5), against);
    // An index that occurs nowhere in the tree also answers along, so this result alone does not
    // prove membership.
    EXPECT_EQ(outer->getRealDirection(9), along);
}

TEST(VirtualEntListing, CollapsedEntitiesCountOnlyWhenAskedFor)
{
    const Ent collapsed = coll(comp({real(3), real(4)}, {along, against}));
    // The flag asks for collapsed entities to be included; without it they count as absent. The
    // direction query has no such flag and still finds 4 below the collapsed node.
    EXPECT_EQ(collapsed->getNumRealEnt(false), 0);
    EXPECT_EQ(collapsed->getNumKeptRealEnt(false), 0);
    EXPECT_EQ(collapsed->getNumRealEnt(true), 2);
    EXPECT_EQ(collapsed->getNumKeptRealEnt(true), 2);
    EXPECT_EQ(realEnt(*collapsed, true), (List{{3, along}, {4, against}}));
    EXPECT_EQ(keptRealEnt(*collapsed, true), (List{{3, along}, {4, against}}));
    EXPECT_EQ(collapsed->getRealDirection(4), against);
    EXPECT_EQ(collapsed->getRealDirection(8), along);

    // The list starts with two entries to show that a call with nothing to report neither clears
    // it nor adds to it.
    List untouched{{11, against}, {12, along}};
    collapsed->getRealEnt(false, untouched);
    collapsed->getKeptRealEnt(false, untouched);
    EXPECT_EQ(untouched, (List{{11, against}, {12, along}}));

    const auto chain = comp({real(1), coll(real(2)), real(3)}, {along, along, against});
    EXPECT_EQ(realEnt(*chain, false), (List{{1, along}, {3, against}}));
    EXPECT_EQ(realEnt(*chain, true), (List{{1, along}, {2, along}, {3, against}}));
}

TEST(VirtualEntListing, MergedEntitiesCountEveryChildAndKeepTheFirst)
{
    // Counting covers both children, whereas the kept list holds just the first, which also
    // supplies the real index. Merged vertices are built without directions, so both are listed
    // along.
    const auto vertex = merV({real(3), real(7)});
    EXPECT_EQ(vertex->getNumRealEnt(false), 2);
    EXPECT_EQ(vertex->getNumKeptRealEnt(false), 1);
    EXPECT_EQ(realEnt(*vertex, false), (List{{3, along}, {7, along}}));
    EXPECT_EQ(keptRealEnt(*vertex, false), (List{{3, along}}));
    EXPECT_EQ(vertex->getRealIx(), 3);
    EXPECT_EQ(vertex->getRealDirection(7), along);

    const auto edge = merE({real(3), real(7)}, {1, -1});
    EXPECT_EQ(edge->getNumRealEnt(true), 2);
    EXPECT_EQ(edge->getNumKeptRealEnt(true), 1);
    EXPECT_EQ(realEnt(*edge, false), (List{{3, along}, {7, against}}));
    EXPECT_EQ(keptRealEnt(*edge, false), (List{{3, along}}));
    EXPECT_EQ(edge->getRealIx(), 3);
    EXPECT_EQ(edge->getRealDirection(7), against);
    EXPECT_EQ(edge->getRealDirection(3), along);
    EXPECT_EQ(edge->getRealDirection(9), along);

    // A merged edge only turns a reversed child's pairs; their order stays.
    const auto parallel = merE({comp({real(1), real(2)}, {along, along}), comp({real(5), real(6)}, {along, along})},
                               {1, -1});
    EXPECT_EQ(realEnt(*parallel, false), (List{{1, along}, {2, along}, {5, against}, {6, against}}));
}

TEST(VirtualEntListing, KeptRealIndexOfMergedVertices)
{
    const auto vertex = merV({real(3), real(7)});
    // The -5 is a marker that makes a write to the output visible. Vertex 7 is absorbed into 3 and
    // maps to it; 9 is unknown, and the false return leaves the marker in place.
    int kept = -5;
    EXPECT_TRUE(vertex->getKeptRealIx(7, kept));
    EXPECT_EQ(kept, 3);
    kept = -5;
    EXPECT_FALSE(vertex->getKeptRealIx(9, kept));
    EXPECT_EQ(kept, -5);

    const std::vector<Ent> holders = {igno(vertex), std::make_shared<vngeom::MeshKeepEnt>(vertex)};
    for (const Ent& holder : holders) {
        kept = -5;
        EXPECT_TRUE(holder->getKeptRealIx(7, kept));
        EXPECT_EQ(kept, 3);
    }
    // These answer false even where the merged vertex sits directly beneath them, as in the
    // composite and the collapsed node. Unlike the two holders above, they do not pass the lookup
    // on.
    const std::vector<Ent> others = {real(7), comp({vertex}, {along}), coll(vertex),
                                     merE({real(7), real(3)}, {1, 1})};
    for (const Ent& other : others) {
        kept = -5;
        EXPECT_FALSE(other->getKeptRealIx(7, kept)) << textOf(*other);
        EXPECT_EQ(kept, -5);
    }
}

TEST(VirtualEntListing, RealIndexByKind)
{
    struct Case {
        Ent ent;
        int realIx;
    };
    // A composite skips collapsed children and answers with the next usable one, here 5, or -1
    // when none is left. A collapsed node asked directly still gives its child's index, 6, while
    // an ignored one gives -1 with or without a child.
    const std::vector<Case> cases = {
        {real(4), 4},
        {igno(real(7)), -1},
        {std::make_shared<vngeom::IgnoEnt>(), -1},
        {comp({coll(real(2)), real(5)}, {along, against}), 5},
        {comp({coll(real(2)), coll(real(3))}, {along, along}), -1},
        {comp({}, {}), -1},
        {coll(real(6)), 6},
        {std::make_shared<vngeom::MeshKeepEnt>(real(8)), 8},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.ent->getRealIx(), c.realIx) << textOf(*c.ent);

    const Ent ignored = igno(comp({real(1), real(7)}, {along, against}));
    EXPECT_EQ(ignored->getRealDirection(7), against);
    EXPECT_EQ(ignored->getRealDirection(3), along);
    EXPECT_EQ(std::make_shared<vngeom::IgnoEnt>()->getNumRealEnt(true), 0);
}

TEST(VirtualEntListing, Sequences)
{
    Sequence seq;
    // The result is true when a collapsed entity was left out, here 2, and false in the cases
    // without one. The positions close up, so 3 directly follows 1.
    EXPECT_TRUE(comp({real(1), coll(real(2)), real(3)}, {along, along, along})->getRealEntSequence(seq));
    EXPECT_EQ(seq, (Sequence{{{1, along}}, {{3, along}}}));

    seq.clear();
    EXPECT_FALSE(comp({real(1), comp({real(2), real(3)}, {along, along})}, {along, against})->getRealEntSequence(seq));
    EXPECT_EQ(seq, (Sequence{{{1, along}}, {{3, against}}, {{2, against}}}));

    seq.clear();
    EXPECT_FALSE(merE({real(3), real(7)}, {1, -1})->getRealEntSequence(seq));
    EXPECT_EQ(seq, (Sequence{{{3, along}, {7, against}}}));

    // A reversed parallel chain is reversed before its positions are paired.
    seq.clear();
    const auto chains = merE({comp({real(1), real(2)}, {along, along}), comp({real(5), real(6)}, {along, along})},
                             {1, -1});
    EXPECT_FALSE(chains->getRealEntSequence(seq));
    EXPECT_EQ(seq, (Sequence{{{1, along}, {6, against}}, {{2, along}, {5, against}}}));

    seq.clear();
    // Collapsed 4 is dropped before the children are paired, which leaves one position in the
    // chain to match the single position of 5.
    EXPECT_TRUE(merE({comp({real(1), coll(real(4))}, {along, along}), real(5)}, {1, 1})->getRealEntSequence(seq));

    seq.clear();
    const vnbase::Exception e = thrownBy([&] {
        // The children have one and two positions, so they cannot be paired and the call throws.
        // The output is not rolled back: the kept child's position is already in it.
        merE({real(3), comp({real(4), real(5)}, {along, along})}, {1, 1})->getRealEntSequence(seq);
    });
    EXPECT_EQ(e.getMessage(0), "Internal_geometry_error");
    EXPECT_EQ(e.getFile(0), "virtualentity");
    EXPECT_EQ(seq, (Sequence{{{3, along}}}));

    seq.clear();
    EXPECT_FALSE(igno(real(2))->getRealEntSequence(seq));
    EXPECT_EQ(seq, (Sequence{{{2, along}}}));
}

TEST(VirtualEntListing, SequenceVertices)
{
    // Edge e runs from vertex startOf[e] to endOf[e].
    const std::vector<int> startOf = {0, 1, 5, 6}, endOf = {1, 2, 6, 7};
    Array<int, 2> edgVtx(2, 4);
    for (int e = 0; e < 4; ++e) {
        edgVtx(0, e) = startOf[e];
        edgVtx(1, e) = endOf[e];
    }
    using Joints = std::vector<std::vector<int>>;
    const std::vector<int> none(8, -1);
    std::vector<int> kept0 = none;
    // Vertex 0 is replaced by 4 and vertex 6 by 3. Only the first replacement shows in the joints
    // below, because 6 occurs there in a parallel entry, and such entries are not mapped.
    kept0[0] = 4;
    kept0[6] = 3;

    struct Case {
        Sequence seq;
        std::vector<int> keptVtx;
        Joints joints;
    };
    // A sequence of n positions has n + 1 joints, so an empty one still yields a single joint
    // without vertices. Edge 3 taken against runs from 7 to 6, which puts 7 at the middle joint of
    // the last case.
    const std::vector<Case> cases = {
        {{{{0, along}}}, none, {{0}, {1}}},
        {{{{0, against}}}, none, {{1}, {0}}},
        {{{{0, along}}}, kept0, {{4}, {1}}},
        {{{{0, against}}}, kept0, {{1}, {4}}},
        {{}, none, {{}}},
        // The start of each position overwrites the end of the one before; the parallel entries
        // keep their own vertices; a missing edge (-1) leaves what its neighbour wrote.
        {{{{0, along}, {2, along}}, {{1, along}, {-1, along}}, {{-1, along}}}, kept0, {{4, 5}, {1, 6}, {2, -1}, {-1}}},
        {{{{0, along}}, {{1, along}, {3, against}}}, none, {{0}, {1, 7}, {2, 6}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VirtualEnt::getSequenceVertices(c.seq, edgVtx, c.keptVtx), c.joints);

    const vnbase::Exception e = thrownBy([&] { VirtualEnt::getSequenceVertices({{{4, along}}}, edgVtx, none); });
    EXPECT_EQ(e.getMessage(0), "TOLVEX_assertion_failure");
}

TEST(VirtualEntListing, ReverseSequence)
{
    Sequence seq{{{1, along}}, {{2, against}, {3, along}}, {{4, along}}};
    VirtualEnt::reverseSequence(seq);
    // Positions swap ends and orientations flip, but the entries within a position stay in order,
    // so the entry of a kept child remains first.
    EXPECT_EQ(seq, (Sequence{{{4, against}}, {{2, along}, {3, against}}, {{1, against}}}));
    Sequence empty;
    VirtualEnt::reverseSequence(empty);
    EXPECT_TRUE(empty.empty());
}

TEST(VirtualEntListing, CollectedCollapsedAndMergedEntities)
{
    struct Case {
        Ent ent;
        std::set<int> collapsed;
        std::set<int> merged;
    };
    // The merged set includes the kept child as well as the absorbed one. An index can be in both
    // sets: collapsing one child of a merged edge puts 7 in both, and collapsing the whole edge
    // does so for 3 and 7.
    const std::vector<Case> cases = {
        {real(3), {}, {}},
        {comp({real(1), coll(real(2))}, {along, along}), {2}, {}},
        {coll(comp({real(3), real(4)}, {along, along})), {3, 4}, {}},
        {merE({real(3), real(7)}, {1, -1}), {}, {3, 7}},
        {merE({real(3), coll(real(7))}, {1, 1}), {7}, {3, 7}},
        {merV({real(3), real(7)}), {}, {3, 7}},
        {igno(merV({real(3), real(7)})), {}, {3, 7}},
        {coll(merE({real(3), real(7)}, {1, 1})), {3, 7}, {3, 7}},
        {std::make_shared<vngeom::IgnoEnt>(), {}, {}},
    };
    for (const Case& c : cases) {
        std::set<int> collapsed{100}, merged{100};
        c.ent->collectCollapsed(collapsed);
        c.ent->collectMerged(merged);
        collapsed.erase(100);
        merged.erase(100);
        EXPECT_EQ(collapsed, c.collapsed) << textOf(*c.ent);
        EXPECT_EQ(merged, c.merged) << textOf(*c.ent);
        EXPECT_EQ(c.ent->containsCollapsed(), !c.collapsed.empty()) << textOf(*c.ent);
        EXPECT_EQ(c.ent->containsMerged(), !c.merged.empty()) << textOf(*c.ent);
    }
}

}  // namespace
