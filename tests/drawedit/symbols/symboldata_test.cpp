#include "desymboldatacircle.h"
#include "desymboldatacoincident.h"
#include "desymboldataconcentric.h"
#include "desymboldataellipse.h"
#include "desymboldataparallel.h"
#include "desymboldataperpendicular.h"
#include "desymboldataposition.h"
#include "desymboldatarectangle.h"
#include "desymboldatasquare.h"
#include "desymboldatatangent.h"
#include "draweditmanager.h"
#include "symbolrecords.h"
#include "thrown.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using vnvec::DVec2;
using M = DEEntityMarking;

struct FilledSymbol {
    const char* className;
    std::function<std::shared_ptr<DESymbolData>()> create;
    std::function<std::shared_ptr<DESymbolData>()> filled;
};

template <typename S>
std::shared_ptr<DESymbolData> filledAs(const std::function<void(S&)>& fill)
{
    auto symbol = std::make_shared<S>(17);
    symbol->marking = M::Selected | M::Undraggable;
    symbol->reserved = 3;
    symbol->valid = false;
    symbol->modified = true;
    fill(*symbol);
    return symbol;
}

template <typename S>
void fillGlyph(S& s)
{
    s.basePos = {1.5, -2.5};
    s.displ = {12, -7};
}

const FilledSymbol FILLED[] = {
    {"DESymbolDataCoincident", DESymbolDataCoincident::create, [] {
         return filledAs<DESymbolDataCoincident>([](auto& s) {
             fillGlyph(s);
             s.ent = 4;
             s.ePar = 0.25;
             s.eDispl = -1;
             s.vDispl = {3, 4};
         });
     }},
    {"DESymbolDataConcentric", DESymbolDataConcentric::create, [] {
         return filledAs<DESymbolDataConcentric>([](auto& s) {
             fillGlyph(s);
             s.edg = 2;
             s.vtx = 7;
             s.ePar = 0.75;
             s.eDispl = 2;
             s.vDispl = {-1, 5};
         });
     }},
    {"DESymbolDataParallel", DESymbolDataParallel::create, [] {
         return filledAs<DESymbolDataParallel>([](auto& s) {
             fillGlyph(s);
             s.edg = 9;
             s.ePar = 0.1;
             s.eDispl = 8;
         });
     }},
    {"DESymbolDataPerpendicular", DESymbolDataPerpendicular::create, [] {
         return filledAs<DESymbolDataPerpendicular>([](auto& s) {
             fillGlyph(s);
             s.ent = 0;
             s.ePar = 0.6;
             s.eDispl = -3;
         });
     }},
    {"DESymbolDataPosition", DESymbolDataPosition::create,
     [] {
         return filledAs<DESymbolDataPosition>([](auto& s) {
             fillGlyph(s);
             s.vDispl = {6, -6};
         });
     }},
    {"DESymbolDataTangent", DESymbolDataTangent::create, [] {
         return filledAs<DESymbolDataTangent>([](auto& s) {
             fillGlyph(s);
             s.ent = 2;
             s.ePar = 0.9;
             s.eDispl = 4;
         });
     }},
    {"DESymbolDataSquare", DESymbolDataSquare::create, [] {
         return filledAs<DESymbolDataSquare>([](auto& s) {
             s.aDispl = 0.3;
             s.lPos = 0.7;
             s.interior = true;
             s.text = "a=4";
             s.pos = {1, 2};
             s.xAxis = {0, 1};
         });
     }},
    {"DESymbolDataRectangle", DESymbolDataRectangle::create, [] {
         return filledAs<DESymbolDataRectangle>([](auto& s) {
             s.visible = {true, false};
             s.aDispl = {0.1, 0.2};
             s.lPos = {0.3, 0.4};
             s.interior = {false, true};
             s.text = {"w", "h"};
             s.pos = {5, 6};
             s.axis = {DVec2(1, 0), DVec2(0, 2)};
         });
     }},
    {"DESymbolDataCircle", DESymbolDataCircle::create, [] {
         return filledAs<DESymbolDataCircle>([](auto& s) {
             s.lr = 1.25;
             s.aDispl = -0.5;
             s.text = "R3";
             s.arc = {{1, 2}, 3, 0.5, 4.0, false};
         });
     }},
    {"DESymbolDataEllipse", DESymbolDataEllipse::create, [] {
         return filledAs<DESymbolDataEllipse>([](auto& s) {
             s.visible = {false, true};
             s.text = {"a", "b"};
             s.pos = {-1, -2};
             s.axis = {DVec2(3, 0), DVec2(0, 1)};
         });
     }},
};

}  // namespace

TEST(SymbolData, CommonRecordAndTaggedFormOfACoincident)
{
    DESymbolDataCoincident symbol(5);
    Bytes expected;
    expected.byteString("DESymbolDataCoincident").i(5).i(8).i(2).i(0).i(5).b(true).b(false);
    expected.d(0).d(0).d(0).d(0).i(1).d(0.5).d(0).d(0).d(0);
    EXPECT_EQ(taggedBytes(symbol), expected.data);
}

TEST(SymbolData, ParallelRecordAfterTheCommonOne)
{
    DESymbolDataParallel symbol(4);
    Bytes expected;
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
    expected.d(1).d(3).b(true).d(2).d(4).b(false).b(true).b(false);
    expected.d(0).d(0).d(0).d(0).d(0).d(0).i(0).i(0);
    EXPECT_EQ(rawBytes(symbol), expected.data);
}

TEST(SymbolData, EveryClassReadsBackWhatItWrote)
{
    for (const FilledSymbol& c : FILLED) {
        SCOPED_TRACE(c.className);
        const std::shared_ptr<DESymbolData> source = c.filled();
        EXPECT_EQ(source->getClassID(), c.className);
        const std::vector<char> bytes = taggedBytes(*source);
        const std::shared_ptr<DESymbolData> target = c.create();
        readTagged(bytes, *target);
        EXPECT_EQ(taggedBytes(*target), bytes);
        EXPECT_EQ(printed(*target), printed(*source));
        EXPECT_EQ(target->id, 17);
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
    EXPECT_EQ(printed(*DESymbolDataCoincident::create()).rfind("DESymbolDataCoincident id:-1 valid:1 ", 0), 0u);
    EXPECT_EQ(printed(DESymbolDataParallel(4)),
              "DESymbolDataParallel id:4 valid:1 basePos:[0 0] displ:[0 0] edg:-1 ePar:0.5 eDispl:0");
    EXPECT_EQ(printed(DESymbolDataCircle(2)), "DESymbolDataCircle id:2 valid:1 lr:0 aDispl:0 c:[0 0] r:0 sa:0 ea:0 ccw:1 txt:");
    DESymbolDataRectangle rectangle(1);
    rectangle.aDispl = {1, 2};
    rectangle.text = {"w", "h"};
    EXPECT_EQ(printed(rectangle), "DESymbolDataRectangle id:1 valid:1 aDispl:1 2 lPos:0 0 int:0 0 visible:0 0 "
                                  "pos:[0 0] axis:[0 0] [0 0] text:w h");
}

TEST(SymbolData, PerpendicularAndTangentDifferInTypeGlyphAndName)
{
    DrawEditManager manager;
    DESymbolDataPerpendicular perpendicular(6);
    DESymbolDataTangent tangent(6);
    perpendicular.createParts(manager);
    tangent.createParts(manager);
    EXPECT_EQ(perpendicular.symbolType, DESymbolDataUtil::DESymbolType::Perpendicular);
    EXPECT_EQ(tangent.symbolType, DESymbolDataUtil::DESymbolType::Tangent);
    const auto glyphType = [](const DESymbolData& s) {
        return static_cast<const DESymbolPartConstraint&>(*s.parts[0]).constraintType;
    };
    EXPECT_EQ(glyphType(perpendicular), DESymbolPartConstraint::ConstraintType::Perpendicular);
    EXPECT_EQ(glyphType(tangent), DESymbolPartConstraint::ConstraintType::Tangent);
    const std::string p = printed(perpendicular);
    const std::string t = printed(tangent);
    EXPECT_EQ(p.substr(p.find(" id:")), t.substr(t.find(" id:")));
}
