#include "tqgeom/dxfreader.h"

#include "dxftesting.h"
#include "thrown.h"
#include "tqgeom/initializegeom.h"
#include "tqutil/prop.h"
#include "tqutil/runinfo.h"
#include "tqutil/runlog.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using dxftesting::entitiesFile;
using dxftesting::Pairs;
using dxftesting::text;
using vngeom::DxfReader;

class DxfReaderTest : public dxftesting::DxfTest {};

// A LINE with just a layer and its two ends, 12 lines of text. Tests splice it in where they need
// one entity that reads without failure; dropping its last pair already makes the read fail, as
// the case "LINE without 21" shows.
const Pairs dxfreaderLine{{"0", "LINE"}, {"8", "L"}, {"10", "0"}, {"20", "0"}, {"11", "1"}, {"21", "1"}};

TEST_F(DxfReaderTest, MinimalFileHoldsNothing)
{
    const auto r = read(text({{"0", "SECTION"}, {"2", "ENTITIES"}, {"0", "ENDSEC"}, {"0", "EOF"}}));
    EXPECT_TRUE(r->blocks.empty());
    EXPECT_TRUE(r->entities.empty());
    EXPECT_TRUE(r->layers.empty());
    EXPECT_EQ(r->getLayerCount(), 0);
    // The extremes start at opposite infinities, so the first finite Z replaces both, and minZ
    // above maxZ tells that no Z was read.
    EXPECT_TRUE(std::isinf(r->minZ) && r->minZ > 0);
    EXPECT_TRUE(std::isinf(r->maxZ) && r->maxZ < 0);
    EXPECT_TRUE(r->getGeoms().empty());
}

TEST_F(DxfReaderTest, SectionsBeforeAndAfterTheEntitiesAreSkipped)
{
    // The POINT under the lower-case marker has neither layer nor coordinates. Were that marker
    // taken for a section start, the read would fail there instead of going on to the real
    // ENTITIES section.
    Pairs header{{"0", "SECTION"}, {"2", "HEADER"}, {"9", "$ACADVER"}, {"1", "AC1009"}, {"0", "ENDSEC"},
                 // Not a section start: lower case.
                 {"0", "section"}, {"2", "ENTITIES"}, {"0", "POINT"}, {"0", "ENDSEC"}};
    Pairs entities{{"0", "SECTION"}, {"2", "ENTITIES"}};
    entities.insert(entities.end(), dxfreaderLine.begin(), dxfreaderLine.end());
    // An entity name in lower case is read.
    entities.insert(entities.end(), {{"0", "line"}, {"8", "M"}, {"10", "0"}, {"20", "0"}, {"11", "1"}, {"21", "1"}});
    entities.insert(entities.end(), {{"0", "ENDSEC"}});
    // Blocks count when they stand before the entities. This one follows them, so neither the
    // block B nor the layer X of its POINT may show up in the result.
    const Pairs blocksAfter{{"0", "SECTION"}, {"2", "BLOCKS"}, {"0", "BLOCK"}, {"2", "B"}, {"10", "0"}, {"20", "0"},
                            {"0", "POINT"}, {"8", "X"}, {"10", "0"}, {"20", "0"}, {"0", "ENDBLK"}, {"0", "ENDSEC"},
                            {"0", "SECTION"}, {"2", "OBJECTS"}, {"0", "ENDSEC"}, {"0", "EOF"}};
    Pairs all = header;
    all.insert(all.end(), entities.begin(), entities.end());
    all.insert(all.end(), blocksAfter.begin(), blocksAfter.end());
    const auto r = read(text(all));
    EXPECT_TRUE(r->blocks.empty());
    ASSERT_EQ(r->entities.size(), 2u);
    EXPECT_TRUE(std::dynamic_pointer_cast<vngeom::DxfLine>(r->entities[1]));
    EXPECT_EQ(r->layers, (std::vector<std::string>{"L", "M"}));
}

TEST_F(DxfReaderTest, LayersKeepBlanksLoseTabsAndFollowFirstAppearance)
{
    const auto point = [](const std::string& layer) {
        return Pairs{{"0", "POINT"}, {"8", layer}, {"10", "0"}, {"20", "0"}};
    };
    Pairs records;
    // Six points give five layers: the second "B" adds nothing, "A\tB" becomes "AB", and " A", "A"
    // and "a" stay three different names because neither blanks nor case are evened out.
    for (const char* layer : {"B", " A", "A\tB", "A", "B", "a"}) {
        const Pairs p = point(layer);
        records.insert(records.end(), p.begin(), p.end());
    }
    const auto r = read(entitiesFile(records));
    EXPECT_EQ(r->layers, (std::vector<std::string>{"B", " A", "AB", "A", "a"}));
    EXPECT_EQ(r->getLayerCount(), 5);
    // The tab is gone from the entity's own layer too, so an entity can still be matched with its
    // entry in the layer list.
    EXPECT_EQ(r->entities[2]->layer, "AB");

    vngeom::initializeGeom();
    vnbase::Prop out;
    r->getLayers(out);
    EXPECT_EQ(out.getVectorString("layers"), r->layers);
}

TEST_F(DxfReaderTest, NamesAreDecodedByTheReleaseAndCodePageOfTheHeader)
{
    // Puts the given pairs into a HEADER section and the layer name on a single POINT after it.
    // The header has to come first, since it decides how the bytes of the name are read.
    const auto file = [](const Pairs& header, const std::string& layer) {
        Pairs all{{"0", "SECTION"}, {"2", "HEADER"}};
        all.insert(all.end(), header.begin(), header.end());
        all.insert(all.end(), {{"0", "ENDSEC"}, {"0", "SECTION"}, {"2", "ENTITIES"}, {"0", "POINT"}, {"8", layer},
                               {"10", "0"}, {"20", "0"}, {"0", "ENDSEC"}, {"0", "EOF"}});
        return dxftesting::text(all, "\r\n");
    };
    struct Case {
        Pairs header;
        std::string layer, decoded;
    };
    const Pairs r2000{{"9", "$ACADVER"}, {"1", "AC1015"}};
    const Pairs r2007{{"9", "$ACADVER"}, {"1", "AC1021"}};
    const Pairs greek{{"9", "$ACADVER"}, {"1", "AC1015"}, {"9", "$DWGCODEPAGE"}, {"3", "ANSI_1253"}};
    // Without a header and under AC1015 a byte stands for the character of the same number, so
    // 0xE4 gives U+00E4 and 0x81 gives U+0081. The code page ANSI_1253 turns 0xE1 into U+03B1
    // instead, and AC1021 text is UTF-8 already. An escape needs four hex digits: \U+00fc is
    // replaced, the short \U+12 stays as text. The control characters 0x7F and 0x01 drop out. The
    // literal before "B" is split because the hex escape would otherwise swallow the B.
    for (const Case& c : {Case{{}, "W\xe4nde", "W\u00e4nde"}, Case{r2000, "\x81\xfc", "\u0081\u00fc"},
                          Case{greek, "\xe1", "\u03b1"}, Case{r2007, "W\u00e4nde", "W\u00e4nde"},
                          Case{r2000, "\\U+5C64 \\U+00fc\\U+12", "\u5c64 \u00fc\\U+12"},
                          Case{r2007, "A\x7f\x01" "B", "AB"}, Case{r2007, "plain", "plain"}}) {
        const auto r = read(file(c.header, c.layer));
        EXPECT_EQ(r->layers, std::vector<std::string>{c.decoded}) << c.layer;
    }
}

TEST_F(DxfReaderTest, EveryLineEndReadsTheSame)
{
    const Pairs pairs{{"0", "SECTION"}, {"2", "ENTITIES"}, {"0", "POINT"}, {"8", "L"}, {"10", "1.5"}, {"20", "-2"},
                      {"0", "ENDSEC"}, {"0", "EOF"}};
    for (const char* end : {"\n", "\r\n", "\r"}) {
        const auto r = read(text(pairs, end));
        const auto p = only<vngeom::DxfPoint>(*r);
        ASSERT_TRUE(p);
        EXPECT_EQ(p->x, 1.5);
        EXPECT_EQ(p->y, -2);
        EXPECT_EQ(p->layer, "L");
        // Eight pairs make 16 lines under each line end: "\r\n" counts once, not twice, and a lone
        // "\r" counts as well.
        EXPECT_EQ(r->lineNumber, 16);
    }
}

TEST_F(DxfReaderTest, UnsupportedEntitiesAreSkippedAndNamedOnce)
{
    // "TEXT" and "text" land under one upper-case name. The layers T and H belong to skipped
    // records and must not be registered, which leaves the LINE's L.
    Pairs records{{"0", "TEXT"}, {"8", "T"}, {"10", "0"}, {"20", "0"}, {"1", "hello"}, {"0", "text"}, {"1", "again"}};
    records.insert(records.end(), dxfreaderLine.begin(), dxfreaderLine.end());
    records.insert(records.end(), {{"0", "HATCH"}, {"8", "H"}});
    const auto r = read(entitiesFile(records));
    ASSERT_EQ(r->entities.size(), 1u);
    EXPECT_EQ(r->unsupportedEntities, (std::set<std::string>{"HATCH", "TEXT"}));
    EXPECT_EQ(r->layers, (std::vector<std::string>{"L"}));
}

// A BLOCKS section of the given pairs before an empty ENTITIES section.
std::string dxfreaderBlocksFile(const Pairs& blocks)
{
    Pairs all{{"0", "SECTION"}, {"2", "BLOCKS"}};
    all.insert(all.end(), blocks.begin(), blocks.end());
    all.insert(all.end(), {{"0", "ENDSEC"}, {"0", "SECTION"}, {"2", "ENTITIES"}, {"0", "ENDSEC"}, {"0", "EOF"}});
    return text(all);
}

TEST_F(DxfReaderTest, BlocksKeepTheirHeadersRecordsAndOrder)
{
    // A comment pair is accepted before the first BLOCK, where other pairs are refused (see "block
    // without BLOCK marker"). The 8 after ENDBLK belongs to no record and is passed over.
    Pairs blocks{{"999", "comment"},
                 // Only unsupported records: no base point needed.
                 {"0", "BLOCK"}, {"8", "0"}, {"2", "Empty one"}, {"0", "TEXT"}, {"1", "t"}, {"0", "ENDBLK"},
                 {"8", "0"},
                 {"0", "BLOCK"}, {"2", "B"}, {"70", "0"}, {"10", "1.5"}, {"20", "2.5"}, {"30", "9"}};
    blocks.insert(blocks.end(), dxfreaderLine.begin(), dxfreaderLine.end());
    // Its own 2, 10 and 20 do not reach the header.
    blocks.insert(blocks.end(), {{"0", "HATCH"}, {"2", "SOLID"}, {"10", "7"}, {"20", "7"}, {"0", "ENDBLK"},
                                 // Missing ENDBLK before ENDSEC.
                                 {"0", "BLOCK"}, {"2", "B"}});
    const auto r = read(dxfreaderBlocksFile(blocks));
    ASSERT_EQ(r->blocks.size(), 3u);
    EXPECT_EQ(r->blocks[0].name, "Empty one");
    EXPECT_TRUE(r->blocks[0].entities.empty());
    EXPECT_EQ(r->blocks[1].name, "B");
    EXPECT_EQ(r->blocks[1].x, 1.5);
    EXPECT_EQ(r->blocks[1].y, 2.5);
    EXPECT_EQ(r->blocks[1].entities.size(), 1u);
    // The last block has neither ENDBLK nor base point. ENDSEC closes it, and without entities it
    // needs no base point. It shares its name with the block before and is still kept as an entry
    // of its own.
    EXPECT_EQ(r->blocks[2].name, "B");
    EXPECT_EQ(r->layers, (std::vector<std::string>{"L"})) << "the header's layer is not registered";
    EXPECT_EQ(r->maxZ, -INFINITY) << "the base point's Z is not read";
}

TEST_F(DxfReaderTest, ZExtremesKeepTheirFirstLines)
{
    Pairs records;
    for (const char* z : {"3.0", "-1.0", "3.0"})
        records.insert(records.end(), {{"0", "POINT"}, {"8", "L"}, {"30", z}, {"10", "0"}, {"20", "0"}});
    const auto r = read(entitiesFile(records));
    EXPECT_EQ(r->maxZ, 3.0);
    EXPECT_EQ(r->maxZLine, 10);
    EXPECT_EQ(r->minZ, -1.0);
    EXPECT_EQ(r->minZLine, 20);
}

TEST_F(DxfReaderTest, TheEndOfTheFile)
{
    const std::string minimal = text({{"0", "SECTION"}, {"2", "ENTITIES"}, {"0", "ENDSEC"}, {"0", "EOF"}});
    // The final pair may lack its line end when it is (0, EOF).
    EXPECT_EQ(failureLine(minimal.substr(0, minimal.size() - 1)), -1) << "EOF without a line end";
    EXPECT_EQ(failureLine(text({{"0", "SECTION"}, {"2", "ENTITIES"}, {"0", "POINT"}, {"8", "L"}})), 9);
    // What follows EOF is not looked at: the trailing POINT has no layer and no line end, yet the
    // file reads.
    EXPECT_EQ(failureLine(text({{"0", "SECTION"}, {"2", "ENTITIES"}, {"0", "ENDSEC"}}) + "0\nEOF\n0\nPOINT"),
              -1);
    // Without its final line end, a pair other than (0, EOF) fails.
    const std::string open = text({{"0", "SECTION"}, {"2", "ENTITIES"}, {"0", "ENDSEC"}});
    // Three pairs make six lines; the sixth, ENDSEC, has lost its line end and is the line named.
    EXPECT_EQ(failureLine(open.substr(0, open.size() - 1)), 6);
    EXPECT_EQ(failureLine(text({{"0", "SECTION"}, {"2", "HEADER"}, {"0", "ENDSEC"}, {"0", "EOF"}})), 9);
    EXPECT_EQ(failureLine(""), 1);
}

TEST_F(DxfReaderTest, MissingFilesAreRefusedWithTheirPath)
{
    // An empty path and a missing file are refused alike, before any parsing: the key is not the
    // one of a parse failure and the detail is the bare path without a line number. Narrowing the
    // path character by character is enough for ASCII.
    for (const std::wstring& path : {std::wstring(), widePath(L"missing.dxf")}) {
        const vnbase::Exception e = thrownBy([&] { DxfReader r(path); });
        EXPECT_EQ(e.getMessage(0), "Cannot_open_file");
        EXPECT_EQ(e.getFile(0), "dxfreader");
        ASSERT_EQ(e.getDetails().size(), 1u);
        EXPECT_EQ(e.getDetail(0), std::string(path.begin(), path.end()));
    }
}

TEST_F(DxfReaderTest, WarningsAreKeptOnceUpToThirty)
{
    // An empty ENTITIES section gives a reader whose warning list is still empty, so the counts
    // below come from addWarning alone.
    const auto r = read(entitiesFile({}));
    vnutil::RunInfo run;
    vnutil::RunLog log(run, false, false);
    vngeom::DxfRunner runner;
    runner.info = &run;
    runner.log = &log;
    for (int i = 0; i < 10; ++i)
        r->addWarning("key" + std::to_string(i), runner);
    r->addWarning("key4", runner);
    EXPECT_EQ(r->warnings.size(), 10u) << "a repeat adds nothing";
    // Ten keys are present, so key10 to key29 fill the list to 30 and key30 comes one too late.
    for (int i = 10; i < 31; ++i)
        r->addWarning("key" + std::to_string(i), runner);
    ASSERT_EQ(r->warnings.size(), 30u);
    EXPECT_EQ(r->warnings[4], "key4");
    EXPECT_EQ(r->warnings[29], "key29");
    // The set must refuse the surplus key as well, or the set and the list would drift apart.
    EXPECT_EQ(r->warningSet.count("key30"), 0u);
    vnbase::Prop out;
    r->getWarnings(out);
    EXPECT_EQ(out.getVectorString("warnings"), r->warnings);
}

// Each snippet is the ENTITIES section's records, or with a leading BLOCKS marker the BLOCKS
// section's pairs; the line the failure names.
struct DxfreaderBrokenCase {
    const char* name;
    Pairs records;
    int line;
    // Stays false for cases on the ENTITIES section, so just the block cases name it.
    bool blocks = false;
};

TEST_F(DxfReaderTest, BrokenFilesNameTheirLine)
{
    const std::vector<DxfreaderBrokenCase> cases = {
        {"code without number", {{"abc", "POINT"}}, 5},
        {"code beyond int", {{"2147483648", "POINT"}}, 5},
        {"code below int", {{"-2147483649", "POINT"}}, 5},
        {"value not a number", {{"0", "POINT"}, {"8", "L"}, {"10", "abc"}, {"20", "0"}}, 10},
        {"exponent without digits", {{"0", "POINT"}, {"8", "L"}, {"10", "1e"}, {"20", "0"}}, 10},
        {"infinity is no number", {{"0", "POINT"}, {"8", "L"}, {"10", "inf"}, {"20", "0"}}, 10},
        {"Z not a number", {{"0", "POINT"}, {"8", "L"}, {"30", "-"}, {"10", "0"}, {"20", "0"}}, 10},
        {"POINT without layer", {{"0", "POINT"}, {"10", "1"}, {"20", "2"}}, 12},
        {"ARC without 51",
         {{"0", "ARC"}, {"8", "L"}, {"10", "0"}, {"20", "0"}, {"40", "1"}, {"50", "0"}},
         18},
        {"LINE without 21", {{"0", "LINE"}, {"8", "L"}, {"10", "0"}, {"20", "0"}, {"11", "1"}}, 16},
        {"LINE ending at once", {{"0", "LINE"}}, 8},
        {"SOLID without 23",
         {{"0", "SOLID"}, {"8", "L"}, {"10", "0"}, {"20", "0"}, {"11", "1"}, {"21", "0"}, {"12", "1"}, {"22", "1"},
          {"13", "1"}},
         24},
        {"SPLINE without 71", {{"0", "SPLINE"}, {"8", "L"}, {"10", "0"}, {"20", "0"}, {"40", "0"}, {"40", "1"}}, 18},
        {"extrusion not a number in an ARC",
         {{"0", "ARC"}, {"8", "L"}, {"10", "0"}, {"20", "0"}, {"40", "1"}, {"50", "0"}, {"51", "90"}, {"210", "x"}},
         20},
        {"INSERT of a blank name", {{"0", "INSERT"}, {"8", "L"}, {"2", "  "}, {"10", "0"}, {"20", "0"}}, 10},
        {"LWPOLYLINE of three 10 and two 20",
         {{"0", "LWPOLYLINE"}, {"8", "L"}, {"10", "0"}, {"20", "0"}, {"10", "1"}, {"20", "1"}, {"10", "2"}},
         20},
        {"LWPOLYLINE without vertices", {{"0", "LWPOLYLINE"}, {"8", "L"}, {"70", "1"}}, 12},
        {"VERTEX with two 10",
         {{"0", "POLYLINE"}, {"8", "L"}, {"0", "VERTEX"}, {"10", "0"}, {"10", "1"}, {"20", "0"}, {"0", "SEQEND"}},
         18},
        {"VERTEX with two 42",
         {{"0", "POLYLINE"}, {"8", "L"}, {"0", "VERTEX"}, {"10", "0"}, {"20", "0"}, {"42", "1"}, {"42", "1"},
          {"0", "SEQEND"}},
         20},
        {"POLYLINE without layer", {{"0", "POLYLINE"}, {"70", "0"}, {"0", "SEQEND"}}, 10},
        {"SPLINE of seven knots",
         {{"0", "SPLINE"}, {"8", "L"}, {"71", "3"}, {"10", "0"}, {"20", "0"}, {"10", "1"}, {"20", "0"}, {"10", "2"},
          {"20", "0"}, {"10", "3"}, {"20", "0"}, {"40", "0"}, {"40", "0"}, {"40", "0"}, {"40", "0"}, {"40", "1"},
          {"40", "1"}, {"40", "1"}},
         42},
        {"SPLINE of three weights",
         {{"0", "SPLINE"}, {"8", "L"}, {"71", "1"}, {"10", "0"}, {"20", "0"}, {"10", "1"}, {"20", "0"}, {"10", "2"},
          {"20", "0"}, {"10", "3"}, {"20", "0"}, {"40", "0"}, {"40", "0"}, {"40", "1"}, {"40", "2"}, {"40", "3"},
          {"40", "3"}, {"41", "1"}, {"41", "1"}, {"41", "1"}},
         46},
        {"SPLINE of the largest degree", {{"0", "SPLINE"}, {"8", "L"}, {"71", "2147483647"}, {"10", "0"}, {"20", "0"},
                                          {"40", "0"}},
         18},
        {"SPLINE degree beyond int", {{"0", "SPLINE"}, {"8", "L"}, {"71", "2147483648"}}, 10},
        {"block record without base point",
         {{"0", "BLOCK"}, {"2", "B"}, {"10", "0"}, {"0", "POINT"}, {"8", "L"}, {"10", "0"}, {"20", "0"},
          {"0", "ENDBLK"}},
         20, true},
        {"block base point not a number", {{"0", "BLOCK"}, {"2", "B"}, {"10", "x"}}, 10, true},
        {"block without BLOCK marker", {{"2", "B"}}, 6, true},
    };
    for (const DxfreaderBrokenCase& c : cases)
        EXPECT_EQ(failureLine(c.blocks ? dxfreaderBlocksFile(c.records) : entitiesFile(c.records)), c.line)
            << c.name;
}

TEST_F(DxfReaderTest, PolylineWithoutSeqendTakesInWhatFollows)
{
    // The closing marker is written in lower case, which does not end a polyline. The reader
    // therefore runs through the LINE, ENDSEC and EOF in search of SEQEND.
    Pairs records{{"0", "POLYLINE"}, {"8", "P"}, {"0", "VERTEX"}, {"10", "0"}, {"20", "0"}};
    records.insert(records.end(), dxfreaderLine.begin(), dxfreaderLine.end());
    records.insert(records.end(), {{"0", "VERTEX"}, {"8", "V"}, {"10", "1"}, {"20", "1"}, {"0", "seqend"}});
    const std::string file = entitiesFile(records);
    const int lines = static_cast<int>(std::count(file.begin(), file.end(), '\n'));
    EXPECT_EQ(failureLine(file), lines + 1) << "reads past the end";

    // With a real SEQEND the same records read as one polyline. The LINE in between gives no
    // entity and no vertex of its own, which is why x holds just the 0 and 1 of the two VERTEX
    // records.
    records.insert(records.end(), {{"0", "SEQEND"}, {"8", "P"}});
    const auto r = read(entitiesFile(records));
    const auto p = only<vngeom::DxfPolyLine>(*r);
    ASSERT_TRUE(p);
    // Neither the V of the second VERTEX nor the P of the SEQEND overrides it.
    EXPECT_EQ(p->layer, "L") << "the LINE's layer replaced the polyline's";
    EXPECT_EQ(p->x, (std::vector<double>{0, 1}));
    EXPECT_TRUE(r->unsupportedEntities.empty());
}

}  // namespace
