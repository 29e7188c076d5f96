/*
 * Covers the text form of virtual entities in both directions: VirtualEnt::create reads one entity
 * from a position in a string and moves that position past it, and writeText produces the same
 * tokens again. Valid texts are checked by round trip and by the fields they yield. Texts that
 * cannot be read must raise Error_parsing_file from virtualentity. Each token ends in a blank, the
 * last one included, and children are written in full before their direction.
 */
#include "virtualenttesting.h"

#include "thrown.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace virtualenttesting;

// The examples include the edge cases of the grammar: a real index of -1, an ignored entity with
// nothing hidden, written as a dash, and a composite of zero children.
TEST(VirtualEntText, ExamplesReadAndWriteBackTokenByToken)
{
    const std::vector<std::string> texts = {
        tokens({"Real", "12"}),
        tokens({"Real", "-1"}),
        tokens({"Igno", "-"}),
        tokens({"Igno", "Real", "3"}),
        tokens({"Comp", "2", "Real", "4", "1", "Real", "7", "-1"}),
        tokens({"Mesh", "1", "Real", "3", "1"}),
        tokens({"Coll", "1", "Comp", "2", "Real", "5", "1", "Real", "6", "1", "1"}),
        tokens({"MerV", "2", "Real", "3", "1", "Real", "7", "1"}),
        tokens({"MerE", "2", "Real", "3", "1", "Real", "7", "-1"}),
        tokens({"Comp", "0"}),
    };
    for (const std::string& text : texts)
        EXPECT_EQ(textOf(*readWhole(text)), text);
}

TEST(VirtualEntText, ReadEntitiesHaveTheirKindsAndFields)
{
    EXPECT_EQ(std::dynamic_pointer_cast<vngeom::RealEnt>(readWhole("Real 12 "))->realIx, 12);
    EXPECT_EQ(std::dynamic_pointer_cast<vngeom::RealEnt>(readWhole("Real -1 "))->realIx, -1);
    EXPECT_EQ(std::dynamic_pointer_cast<vngeom::IgnoEnt>(readWhole("Igno - "))->hidden, nullptr);
    const auto ignored = std::dynamic_pointer_cast<vngeom::IgnoEnt>(readWhole("Igno Real 3 "));
    EXPECT_EQ(ignored->hidden->getRealIx(), 3);

    const auto composite = std::dynamic_pointer_cast<vngeom::CompositeEnt>(readWhole("Comp 2 Real 4 1 Real 7 -1 "));
    ASSERT_EQ(composite->children.size(), 2u);
    EXPECT_EQ(composite->children[0]->getRealIx(), 4);
    EXPECT_EQ(composite->children[1]->getRealIx(), 7);
    EXPECT_EQ(composite->directions, (std::vector<vngeom::Direction>{along, against}));
    EXPECT_FALSE(composite->isMeshKeep());
    EXPECT_TRUE(readWhole("Mesh 1 Real 3 1 ")->isMeshKeep());

    const auto collapsed = std::dynamic_pointer_cast<vngeom::CollapsedEnt>(readWhole("Coll 1 Real 5 1 "));
    EXPECT_EQ(collapsed->hidden->getRealIx(), 5);

    const auto vertex = std::dynamic_pointer_cast<vngeom::MergedVtx>(readWhole("MerV 2 Real 3 1 Real 7 1 "));
    ASSERT_EQ(vertex->children.size(), 2u);
    // A merged vertex answers with the real index of its first child, here 3 of 3 and 7.
    EXPECT_EQ(vertex->getRealIx(), 3);
    EXPECT_EQ(vertex->children[1]->getRealIx(), 7);
    const auto edge = std::dynamic_pointer_cast<vngeom::MergedEdg>(readWhole("MerE 2 Real 3 1 Real 7 -1 "));
    EXPECT_EQ(edge->directions, (std::vector<int>{1, -1}));
}

TEST(VirtualEntText, BuiltEntitiesWriteTheGrammar)
{
    EXPECT_EQ(textOf(*comp({real(4), real(7)}, {along, against})), "Comp 2 Real 4 1 Real 7 -1 ");
    EXPECT_EQ(textOf(vngeom::MeshKeepEnt(real(3))), "Mesh 1 Real 3 1 ");
    EXPECT_EQ(textOf(*coll(real(5))), "Coll 1 Real 5 1 ");
    EXPECT_EQ(textOf(vngeom::IgnoEnt()), "Igno - ");
    EXPECT_EQ(textOf(*merV({real(3), real(7)})), "MerV 2 Real 3 1 Real 7 1 ");
    EXPECT_EQ(textOf(*merE({real(3), real(7)}, {1, -1})), "MerE 2 Real 3 1 Real 7 -1 ");
}

// The outer composite's first child is itself a composite, so two directions follow each other:
// the -1 of Real 2, then the -1 of the inner composite. Two calls on one position read the two
// entities in turn. The inner child is queried by itself, so the outer -1 does not affect its
// list, and containsCollapsed finds the Coll even below an Igno.
TEST(VirtualEntText, NestedAndConsecutiveEntitiesReadInOrder)
{
    const std::string nested = "Comp 2 Comp 2 Real 1 1 Real 2 -1 -1 Igno Coll 1 Real 3 1 1 ";
    const std::string text = nested + "MerV 1 Real 9 1 ";
    std::size_t pos = 0;
    const auto first = std::dynamic_pointer_cast<vngeom::CompositeEnt>(VirtualEnt::create(text, pos));
    EXPECT_EQ(pos, nested.size());
    const auto second = VirtualEnt::create(text, pos);
    EXPECT_EQ(pos, text.size());

    ASSERT_EQ(first->children.size(), 2u);
    EXPECT_EQ(first->directions, (std::vector<vngeom::Direction>{against, along}));
    EXPECT_EQ(realEnt(*first->children[0], true), (List{{1, along}, {2, against}}));
    EXPECT_TRUE(first->children[1]->isIgnored());
    EXPECT_TRUE(first->containsCollapsed());
    EXPECT_EQ(textOf(*first), nested);
    EXPECT_EQ(second->getRealIx(), 9);
}

// Only the token 1 means along. Anything else tried here reads as against, which a composite holds
// as a Direction and a merged edge as -1.
TEST(VirtualEntText, DirectionsOtherThanOneReadAsAgainst)
{
    for (const char* d : {"0", "2", "5", "-1"}) {
        const auto composite =
            std::dynamic_pointer_cast<vngeom::CompositeEnt>(readWhole(tokens({"Comp", "1", "Real", "4", d})));
        EXPECT_EQ(composite->directions[0], against) << d;
        const auto edge =
            std::dynamic_pointer_cast<vngeom::MergedEdg>(readWhole(tokens({"MerE", "1", "Real", "4", d})));
        EXPECT_EQ(edge->directions[0], -1) << d;
    }
}

// The count after Coll and the token after its child are passed over, so 9 reads like 1 and is
// written back as 1. In a merged vertex even an x is accepted after a child. Mesh differs: a count
// of 2 is refused in the damaged texts below.
TEST(VirtualEntText, FixedFieldsAreSkippedUnread)
{
    for (const std::string& text : {std::string("Coll 1 Real 5 1 "), std::string("Coll 9 Real 5 9 ")}) {
        const auto collapsed = std::dynamic_pointer_cast<vngeom::CollapsedEnt>(readWhole(text));
        EXPECT_EQ(collapsed->hidden->getRealIx(), 5) << text;
        EXPECT_EQ(textOf(*collapsed), "Coll 1 Real 5 1 ");
    }
    EXPECT_EQ(textOf(*readWhole("MerV 2 Real 1 7 Real 4 x ")), "MerV 2 Real 1 1 Real 4 1 ");
}

TEST(VirtualEntText, UnknownTagsAreRefusedWithTheirText)
{
    struct Case {
        std::string text;
        std::size_t pos;
        std::string detail;
    };
    const std::vector<Case> cases = {
        {"Xxxx 1 ", 0, "Expected a virtual entity, found <Xxxx>"},
        {"", 0, "Expected a virtual entity, found <>"},
        {"Merg 2 Real 3 1 Real 7 1 ", 0, "Expected a virtual entity, found <Merg>"},
        {"Real 1 ", 7, "Expected a virtual entity, found <>"},
        {"Real 1 Re", 7, "Expected a virtual entity, found <Re>"},
    };
    for (const Case& c : cases) {
        std::size_t pos = c.pos;
        const vnbase::Exception e = thrownBy([&] { VirtualEnt::create(c.text, pos); });
        ASSERT_EQ(e.getDepth(), 1) << c.text;
        EXPECT_EQ(e.getMessage(0), "Error_parsing_file") << c.text;
        EXPECT_EQ(e.getFile(0), "virtualentity") << c.text;
        EXPECT_EQ(e.getDetail(0), c.detail) << c.text;
    }
    // A position equal to the text's length, 7 here, finds an empty tag and gives a parsing error;
    // one further raises std::out_of_range instead.
    std::size_t beyond = 8;
    EXPECT_THROW(VirtualEnt::create("Real 1 ", beyond), std::out_of_range);
}

// The list mixes counts that are negative, far larger than the text could back or too big for a
// 32-bit int with texts that break off. "Real 12" fails just for its missing final blank, since
// the number could go on.
TEST(VirtualEntText, DamagedTextsAreRefusedBeforeAnythingIsSized)
{
    // A hundred thousand nested entities must end in a parsing error too, rather than in a
    // recursion that exhausts the stack.
    std::string deep;
    for (int k = 0; k < 100000; ++k)
        deep += "Igno ";
    deep += "- ";
    const std::vector<std::string> damaged = {
        "Comp -1 ",
        "Comp 2000000000 Real 1 1 ",
        "MerV -3 Real 1 1 ",
        "MerE 99999999999 Real 1 1 ",
        "Mesh 2 Real 1 1 ",
        "Real 12",
        "Real",
        "Comp 1 Real 4 1",
        "Coll 1 Real 5",
        deep,
    };
    for (const std::string& text : damaged) {
        std::size_t pos = 0;
        const vnbase::Exception e = thrownBy([&] { VirtualEnt::create(text, pos); });
        // Printing 40 characters keeps a failure on the deep text, half a million characters long,
        // readable.
        EXPECT_EQ(e.getMessage(0), "Error_parsing_file") << text.substr(0, 40);
        EXPECT_EQ(e.getFile(0), "virtualentity") << text.substr(0, 40);
    }
}

// Counterpart to the refused deep text: a limit on nesting has to leave room for 200 levels. Each
// level turns the direction once, and 200 turns cancel out, so real 8 is listed as along.
TEST(VirtualEntText, TwoHundredNestedLevelsStillRead)
{
    std::string text;
    for (int k = 0; k < 200; ++k)
        text += "Comp 1 ";
    text += "Real 8 ";
    for (int k = 0; k < 200; ++k)
        text += "-1 ";
    const Ent ent = readWhole(text);
    EXPECT_EQ(textOf(*ent), text);
    EXPECT_EQ(realEnt(*ent, false), (List{{8, along}}));
}

}  // namespace
