/*
 * Checks the stored and printed forms of the symbol classes. Expected bytes are built value by
 * value with Bytes and compared with the raw record or with the tagged form, which puts the class
 * name first. The samples are then written, read into a default symbol and written again, which
 * shows fields that are lost or read in another order. Printed text serves as a second, readable
 * comparison of a symbol's state.
 */
#include "symbolrecords.h"
#include "symbolsamples.h"
#include "thrown.h"
#include "tqdrawedit/desymboldatacircle.h"
#include "tqdrawedit/desymboldatacoincident.h"
#include "tqdrawedit/desymboldataconcentric.h"
#include "tqdrawedit/desymboldataellipse.h"
#include "tqdrawedit/desymboldataparallel.h"
#include "tqdrawedit/desymboldataperpendicular.h"
#include "tqdrawedit/desymboldataposition.h"
#include "tqdrawedit/desymboldatarectangle.h"
#include "tqdrawedit/desymboldatasquare.h"
#include "tqdrawedit/desymboldatatangent.h"
#include "tqdrawedit/draweditmanager.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using vnvec::DVec2;
using M = DEEntityMarking;

}  // namespace

TEST(SymbolData, CommonRecordAndTaggedFormOfACoincident)
{
    DESymbolDataCoincident symbol(5);
    Bytes expected;
    // The class name goes first as a length and plain bytes. The common record follows: five ints,
    // starting with the id 5, and two flag bytes.
    expected.byteString("DESymbolDataCoincident").i(5).i(8).i(2).i(0).i(5).b(true).b(false);
    expected.d(0).d(0).d(0).d(0).i(1).d(0.5).d(0).d(0).d(0);
    EXPECT_EQ(taggedBytes(symbol), expected.data);
}

TEST(SymbolData, ParallelRecordAfterTheCommonOne)
{
    DESymbolDataParallel symbol(4);
    Bytes expected;
    // Without the name, since this is the raw record. The last values follow the print order:
    // basePos, displ, then edg -1, ePar 0.5 and eDispl 0.
    expected.i(4).i(8).i(2).i(0).i(8).b(true).b(false).d(0).d(0).d(0).d(0).i(-1).d(0.5).d(0);
    EXPECT_EQ(rawBytes(symbol), expected.data);
}

TEST(SymbolData, RectangleInterleavesItsSides)
{
    DESymbolDataRectangle symbol(1);
    symbol.aDispl = {1, 2};
    symbol.lPos = {3, 4};
    symbol.interior = {true, false};
    symbol.visible = {true, false};
    Bytes expected;
    expected.i(1).i(8).i(2).i(0).i(13).b(true).b(false);
    // Side by side, not field by field: aDispl 1, lPos 3 and interior true for the first side,
    // then 2, 4 and false for the second. The two visible flags come after both sides and are not
    // interleaved.
    expected.d(1).d(3).b(true).d(2).d(4).b(false).b(true).b(false);
    expected.d(0).d(0).d(0).d(0).d(0).d(0).i(0).i(0);
    EXPECT_EQ(rawBytes(symbol), expected.data);
}

TEST(SymbolData, EveryClassReadsBackWhatItWrote)
{
    for (const SymbolSample& c : symbolSamples()) {
        SCOPED_TRACE(c.className);
        const std::shared_ptr<DESymbolData> source = c.filled();
        EXPECT_EQ(source->getClassID(), c.className);
        const std::vector<char> bytes = taggedBytes(*source);
        // Begins with default values, so whatever matches the source afterwards was read from the
        // bytes.
        const std::shared_ptr<DESymbolData> target = c.create();
        readTagged(bytes, *target);
        EXPECT_EQ(taggedBytes(*target), bytes);
        EXPECT_EQ(printed(*target), printed(*source));
        EXPECT_EQ(target->id, 17);
        // The printed text shows neither marking nor modified, so these are checked on the object.
        // The values are those filledSymbol sets.
        EXPECT_EQ(target->marking, M::Selected | M::Undraggable);
        EXPECT_FALSE(target->valid);
        EXPECT_TRUE(target->modified);
        EXPECT_EQ(printed(*source->duplicate()), printed(*source));
    }
}

TEST(SymbolData, ReadingAnotherClassFailsAndChangesNothing)
{
    DESymbolDataParallel other(9);
    other.ePar = 0.1;
    DESymbolDataTangent tangent(3);
    // The two symbols differ in id and ePar, both of which are printed, so a read that took over
    // fields before checking the class name would show up in the text.
    tangent.ePar = 0.4;
    const std::string before = printed(tangent);
    const vnbase::Exception e = thrownBy([&] { readTagged(taggedBytes(other), tangent); });
    EXPECT_EQ(e.getMessage(0), "Incompatible_version");
    EXPECT_EQ(e.getFile(0), "desymboldata");
    EXPECT_EQ(e.getLine(0), "152");
    EXPECT_EQ(printed(tangent), before);
}

TEST(SymbolData, PrintTexts)
{
    // rfind with position 0 matches at the very start or not at all, so this is a prefix test and
    // the rest of the text stays open.
    EXPECT_EQ(printed(*DESymbolDataCoincident::create()).rfind("DESymbolDataCoincident id:-1 valid:1 ", 0), 0u);
    EXPECT_EQ(printed(DESymbolDataParallel(4)),
              "DESymbolDataParallel id:4 valid:1 basePos:[0 0] displ:[0 0] edg:-1 ePar:0.5 eDispl:0");
    EXPECT_EQ(printed(DESymbolDataCircle(2)),
              "DESymbolDataCircle id:2 valid:1 lr:0 aDispl:0 c:[0 0] r:0 sa:0 ea:0 ccw:1 txt:");
    DESymbolDataRectangle rectangle(1);
    rectangle.aDispl = {1, 2};
    rectangle.text = {"w", "h"};
    EXPECT_EQ(printed(rectangle), "DESymbolDataRectangle id:1 valid:1 aDispl:1 2 lPos:0 0 int:0 0 visible:0 0 "
                                  "pos:[0 0] axis:[0 0] [0 0] text:w h");
}

TEST(SymbolData, PerpendicularAndTangentDifferInTypeGlyphAndName)
{
    DrawEditManager manager;
    // Same id and otherwise default values, so that differences come from the class alone.
    DESymbolDataPerpendicular perpendicular(6);
    DESymbolDataTangent tangent(6);
    perpendicular.createParts(manager);
    tangent.createParts(manager);
    EXPECT_EQ(perpendicular.symbolType, DESymbolDataUtil::DESymbolType::Perpendicular);
    EXPECT_EQ(tangent.symbolType, DESymbolDataUtil::DESymbolType::Tangent);
    const auto glyphType = [](const DESymbolData& s) {
        // The cast is unchecked and relies on createParts having put a constraint glyph in the
        // first slot.
        return static_cast<const DESymbolPartConstraint&>(*s.parts[0]).constraintType;
    };
    EXPECT_EQ(glyphType(perpendicular), DESymbolPartConstraint::ConstraintType::Perpendicular);
    EXPECT_EQ(glyphType(tangent), DESymbolPartConstraint::ConstraintType::Tangent);
    const std::string p = printed(perpendicular);
    const std::string t = printed(tangent);
    // Cutting at " id:" drops the class name; what follows must be identical.
    EXPECT_EQ(p.substr(p.find(" id:")), t.substr(t.find(" id:")));
}
