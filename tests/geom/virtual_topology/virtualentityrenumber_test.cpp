/*
 * Applies tables of old to new indices to trees of virtual entities and compares the trees, mostly
 * as text, with the expected outcome. A table is either a plain map or a list whose entries name
 * the pieces an old entity became, with their orientation. Trees change in place and may share
 * entities, so a renumbered flag limits an entity to one change per pass, and setRenumbered(false)
 * on every holder opens the next pass. Turned and split entities also alter the node that holds
 * them.
 */
#include "virtualenttesting.h"

#include "thrown.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using namespace virtualenttesting;
using ListMap = std::vector<List>;

TEST(VirtualEntRenumber, SharedRealEntityRenumbersOncePerPass)
{
    const auto shared = std::make_shared<vngeom::RealEnt>(3);
    const auto first = comp({shared}, {along});
    const auto second = merE({shared, real(5)}, {1, 1});
    const std::map<int, int> oldToNew{{3, 5}, {5, 9}};
    for (int pass = 0; pass < 2; ++pass) {
        // Both holders are reset before either is renumbered. Resetting second after first had run
        // would clear the flag of the shared entity, which would then go from 3 to 5 to 9 within
        // one pass instead of two.
        first->setRenumbered(false);
        second->setRenumbered(false);
        first->renumberReal(oldToNew);
        second->renumberReal(oldToNew);
    }
    EXPECT_EQ(shared->realIx, 9);
    // This child went from 5 to 9 in the first pass; 9 has no entry in the map, so the second pass
    // set it to -1.
    EXPECT_EQ(second->children[1]->getRealIx(), -1);

    vngeom::RealEnt missing(7);
    missing.renumberReal(std::map<int, int>{{3, 4}});
    EXPECT_EQ(missing.realIx, -1);
    EXPECT_TRUE(missing.renumbered);

    const Ent tree = igno(coll(merV({real(1), real(2)})));
    tree->renumberReal(std::map<int, int>{{1, 11}, {2, 12}});
    // In the text a kind is followed by its child count, and each child by its direction; Igno
    // writes neither. The last 1 is therefore the direction of the merged vertex inside the
    // collapsed node.
    EXPECT_EQ(textOf(*tree), "Igno Coll 1 MerV 2 Real 11 1 Real 12 1 1 ");
}

TEST(VirtualEntRenumber, RealEntityByList)
{
    // Entry i holds what old entity i became: nothing for 0, a turned 4 for 1, two pieces for 2. A
    // real entity on its own stores no orientation, so 1 simply becomes 4 below, and the turn is
    // left to its holder.
    const ListMap oldToNew = {{}, {{4, against}}, {{5, along}, {6, along}}};
    struct Case {
        int before;
        int after;
    };
    for (const Case& c : std::vector<Case>{{0, -1}, {1, 4}, {-1, -1}}) {
        vngeom::RealEnt ent(c.before);
        ent.renumberReal(oldToNew);
        EXPECT_EQ(ent.realIx, c.after) << c.before;
        EXPECT_TRUE(ent.renumbered);
        // The flag makes this second call do nothing. Without it, index 4 would be looked up in a
        // list of three entries and refused.
        ent.renumberReal(oldToNew);
        EXPECT_EQ(ent.realIx, c.after) << "renumbered twice in one pass";
    }

    // One real entity cannot stand for two pieces, so the call throws. The flag is already set by
    // then, while the index stays 2.
    vngeom::RealEnt split(2);
    const vnbase::Exception e = thrownBy([&] { split.renumberReal(oldToNew); });
    EXPECT_EQ(e.getMessage(0), "Internal_geometry_error");
    EXPECT_EQ(e.getFile(0), "virtualentity");
    EXPECT_TRUE(split.renumbered);
    EXPECT_EQ(split.realIx, 2);
}

TEST(VirtualEntRenumber, HoldersFollowTurnedAndSplitRealEntities)
{
    // The new indices, 8 to 14, all lie beyond these six entries, so an entry applied twice would
    // fail the range check instead of passing unnoticed.
    const ListMap oldToNew = {{{10, along}},
                              {{11, against}},
                              {{12, along}, {13, against}},
                              {},
                              {{14, along}},
                              {{8, along}, {9, against}}};
    struct Case {
        Ent ent;
        std::string after;
    };
    // An ignored node has no direction to negate, so a turned child is wrapped in a composite that
    // carries the -1. Where the parent stores directions no wrapper is needed: real 1 with -1 in a
    // merged edge becomes 11 with 1.
    const std::vector<Case> cases = {
        {igno(real(5)), "Igno Comp 2 Real 8 1 Real 9 -1 "},
        {igno(real(1)), "Igno Comp 1 Real 11 -1 "},
        {igno(real(0)), "Igno Real 10 "},
        {igno(real(3)), "Igno Real -1 "},
        {igno(real(-1)), "Igno Real -1 "},
        {std::make_shared<vngeom::IgnoEnt>(), "Igno - "},
        {igno(comp({real(1)}, {along})), "Igno Comp 1 Real 11 -1 "},
        // Composite: a split child becomes a nested composite with its old direction, a turned
        // child keeps its place with its direction negated.
        {comp({real(2), real(1), real(0)}, {against, along, along}),
         "Comp 3 Comp 2 Real 12 1 Real 13 -1 -1 Real 11 -1 Real 10 1 "},
        {comp({real(-1), real(3)}, {along, against}), "Comp 2 Real -1 1 Real -1 -1 "},
        {comp({}, {}), "Comp 0 "},
        // Merged edge: the same, with the kept child's direction treated alike.
        {merE({real(4), real(1)}, {1, -1}), "MerE 2 Real 14 1 Real 11 1 "},
        {merE({real(4), real(2)}, {1, -1}), "MerE 2 Real 14 1 Comp 2 Real 12 1 Real 13 -1 -1 "},
        {merE({real(1), real(-1)}, {1, 1}), "MerE 2 Real 11 -1 Real -1 1 "},
        // Collapsed: the hidden real entity becomes a composite when turned or split.
        {coll(real(1)), "Coll 1 Comp 1 Real 11 -1 1 "},
        {coll(real(2)), "Coll 1 Comp 2 Real 12 1 Real 13 -1 1 "},
        {coll(real(3)), "Coll 1 Real -1 1 "},
        {coll(real(0)), "Coll 1 Real 10 1 "},
        {coll(real(-1)), "Coll 1 Real -1 1 "},
        {coll(comp({real(2)}, {along})), "Coll 1 Comp 1 Comp 2 Real 12 1 Real 13 -1 1 1 "},
        {merV({real(0), real(4)}), "MerV 2 Real 10 1 Real 14 1 "},
    };
    for (const Case& c : cases) {
        const std::string before = textOf(*c.ent);
        c.ent->renumberReal(oldToNew);
        EXPECT_EQ(textOf(*c.ent), c.after) << before;
    }

    // A collapsed real entity renumbered earlier in the pass is left alone.
    const auto shared = std::make_shared<vngeom::RealEnt>(1);
    shared->renumberReal(ListMap{{}, {{0, along}}});
    const Ent collapsed = coll(shared);
    collapsed->renumberReal(oldToNew);
    // Applying the entry of index 0 as well would have given 10.
    EXPECT_EQ(textOf(*collapsed), "Coll 1 Real 0 1 ");

    // A merged vertex has no way to hold a split child, unlike the edge holders above, so the
    // error of the real entity comes through.
    const vnbase::Exception e = thrownBy([&] { merV({real(0), real(2)})->renumberReal(oldToNew); });
    EXPECT_EQ(e.getMessage(0), "Internal_geometry_error");
}

// An entity shared by two holders follows its entry once in every holder, whichever holder
// renumbers it first, pass after pass: the same text as an unshared copy renumbered alike.
TEST(VirtualEntRenumber, SharedChildFollowsItsEntryOnceInEveryHolder)
{
    using Wrap = Ent (*)(const Ent&);
    // The holders place the shared entity differently: reversed in second place, as the kept
    // child, and alone without a direction. Conversion to a plain function pointer requires
    // lambdas that capture nothing and return exactly Ent.
    const std::vector<Wrap> holders = {
        [](const Ent& e) -> Ent { return comp({real(2), e}, {along, against}); },
        [](const Ent& e) -> Ent { return merE({e, real(2)}, {1, -1}); },
        [](const Ent& e) -> Ent { return igno(e); },
    };
    // Real 0 itself, or an entity around it that changes in place.
    const std::vector<Wrap> sharedAround = {
        [](const Ent& e) { return e; },
        [](const Ent& e) -> Ent { return comp({e, real(1)}, {against, along}); },
        [](const Ent& e) -> Ent { return merE({real(1), e}, {1, 1}); },
        [](const Ent& e) -> Ent { return igno(e); },
        [](const Ent& e) -> Ent { return coll(e); },
    };
    // Real 0 turned onto an index whose entry keeps its direction; moved onto an index whose
    // entry splits; split into pieces whose indices have entries of their own.
    const std::vector<ListMap> maps = {
        {{{1, against}}, {{0, along}}, {{2, along}}},
        {{{1, along}}, {{2, along}, {0, along}}, {{2, along}}},
        {{{2, along}, {1, against}}, {{0, along}}, {{1, along}}},
    };
    // The maps lead only to indices 0 to 2, for which each has an entry, so the second pass stays
    // in range. Together the loops cover 3 * 5 * 3 * 3 = 135 combinations.
    for (const ListMap& oldToNew : maps)
        for (const Wrap around : sharedAround)
            for (const Wrap firstHolder : holders)
                for (const Wrap secondHolder : holders) {
                    const Ent shared = around(real(0));
                    const Ent first = firstHolder(shared);
                    const Ent second = secondHolder(shared);
                    for (int pass = 0; pass < 2; ++pass) {
                        const std::string before = textOf(*first) + "then " + textOf(*second);
                        // Reading the text back gives a copy that shares nothing with the other
                        // holder. It has to be taken before the shared trees change, since it is
                        // the reference for this pass.
                        const Ent firstAlone = readWhole(textOf(*first));
                        const Ent secondAlone = readWhole(textOf(*second));
                        firstAlone->renumberReal(oldToNew);
                        secondAlone->renumberReal(oldToNew);
                        first->setRenumbered(false);
                        second->setRenumbered(false);
                        first->renumberReal(oldToNew);
                        second->renumberReal(oldToNew);
                        EXPECT_EQ(textOf(*first), textOf(*firstAlone)) << before;
                        EXPECT_EQ(textOf(*second), textOf(*secondAlone)) << before;
                    }
                }
}

// Two composites sharing a real child and a composite child: real 0 becomes 1 turned, real 1
// splits; the pieces' indices have entries that must not be applied to them.
TEST(VirtualEntRenumber, CompositesSharingChildrenRenumberThemOnce)
{
    // Real 0 becomes 1 turned, and both composites must negate their own direction for it: along
    // to -1 in first, against to 1 in second, although the entity itself changes only during the
    // first call. Applying entries 3 and 4 to the new pieces would turn them into 0 and 2.
    const ListMap oldToNew = {{{1, against}}, {{3, along}, {4, against}}, {{2, along}}, {{0, along}}, {{2, along}}};
    const Ent shared = real(0);
    const Ent nested = comp({real(1), real(2)}, {along, against});
    const Ent first = comp({shared, nested}, {along, along});
    const Ent second = comp({nested, shared}, {against, against});
    first->renumberReal(oldToNew);
    second->renumberReal(oldToNew);
    const std::string nestedAfter = "Comp 2 Comp 2 Real 3 1 Real 4 -1 1 Real 2 -1 ";
    EXPECT_EQ(textOf(*first), "Comp 2 Real 1 -1 " + nestedAfter + "1 ");
    EXPECT_EQ(textOf(*second), "Comp 2 " + nestedAfter + "-1 Real 1 1 ");
}

TEST(VirtualEntRenumber, IndicesBeyondTheListAreRefusedUnchanged)
{
    // With two entries, 2 is the first index too large. Negative indices are refused as well,
    // apart from the -1 of a removed entity, which earlier cases accept.
    const ListMap oldToNew = {{{4, against}}, {{5, along}}};
    const std::vector<Ent> ents = {
        real(2),
        real(-3),
        igno(real(2)),
        coll(real(2)),
        comp({real(0), real(2)}, {along, along}),
        merE({real(0), real(2)}, {1, 1}),
    };
    for (const Ent& ent : ents) {
        const std::string before = textOf(*ent);
        const vnbase::Exception e = thrownBy([&] { ent->renumberReal(oldToNew); });
        EXPECT_EQ(e.getMessage(0), "TOLVEX_assertion_failure") << before;
        EXPECT_EQ(e.getFile(0), "virtualentity") << before;
        // In the last two trees real 0 comes first and has a valid entry, yet it is unchanged too,
        // so the failure leaves no half-renumbered tree behind.
        EXPECT_EQ(textOf(*ent), before);
    }
    vngeom::RealEnt beyond(2);
    thrownBy([&] { beyond.renumberReal(oldToNew); });
    // Unlike a refused split, a range failure happens before the flag is set.
    EXPECT_FALSE(beyond.renumbered);
}

TEST(VirtualEntRenumber, ClonesStartNotRenumberedAndAreIndependent)
{
    vngeom::RealEnt original(3);
    // Had the clone copied this flag, its renumbering below would be skipped and its index would
    // stay 3.
    original.renumbered = true;
    const auto copy = std::dynamic_pointer_cast<vngeom::RealEnt>(original.clone());
    EXPECT_FALSE(copy->renumbered);
    copy->renumberReal(std::map<int, int>{{3, 4}});
    EXPECT_EQ(copy->realIx, 4);
    EXPECT_EQ(original.realIx, 3);

    const std::vector<Ent> trees = {
        coll(real(3)),
        igno(comp({real(3), merV({real(3)})}, {along, against})),
        merE({real(3), std::make_shared<vngeom::MeshKeepEnt>(real(3))}, {1, -1}),
    };
    for (const Ent& tree : trees) {
        const std::string before = textOf(*tree);
        const Ent clone = tree->clone();
        EXPECT_EQ(textOf(*clone), before);
        clone->setRenumbered(false);
        clone->renumberReal(std::map<int, int>{{3, 8}});
        // Renumbering the clone must not reach the source tree, which holds only if the nested
        // children are cloned too and not shared.
        EXPECT_EQ(textOf(*tree), before);
        EXPECT_NE(textOf(*clone), before);
    }
}

}  // namespace
