/*
 * Parses small DXF texts and checks the records that come out, before any geometry is made from
 * them. Each test lists pairs of group code and value, turns them into a file text, parses it with
 * read and casts the entities to their record types. Besides the records, the tests check what the
 * reader gathers across them: layer names, the Z range, blocks and the names of unsupported
 * entities. Numbers are compared exactly, because the records keep values as parsed, without
 * normalising or scaling them.
 */
#include "tqgeom/dxfreader.h"

#include "dxftesting.h"

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using dxftesting::entitiesFile;
using dxftesting::Pairs;
using vngeom::DxfReader;

class DxfEntitiesTest : public dxftesting::DxfTest {};

TEST_F(DxfEntitiesTest, PointAndTheRecordAfterIt)
{
    // The CIRCLE follows the POINT directly, so the test also shows that the 0 code ending one
    // record is still there to start the next.
    const auto r = read(entitiesFile({{"0", "POINT"}, {"8", "L1"}, {"10", "1.5"}, {"20", "-2"}, {"0", "CIRCLE"},
                                      {"8", "L2"}, {"10", "0"}, {"20", "0"}, {"40", "1"}}));
    ASSERT_EQ(r->entities.size(), 2u);
    const auto p = std::dynamic_pointer_cast<vngeom::DxfPoint>(r->entities[0]);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->x, 1.5);
    EXPECT_EQ(p->y, -2);
    EXPECT_EQ(p->layer, "L1");
    EXPECT_EQ(p->reader, r.get());
    // No 210, 220 or 230 was given, so the extrusion falls back to the positive Z axis.
    EXPECT_EQ(p->extrusion, (std::array<double, 3>{0, 0, 1}));
    EXPECT_FALSE(p->progressCounted);
    EXPECT_TRUE(std::dynamic_pointer_cast<vngeom::DxfCircle>(r->entities[1]));
}

TEST_F(DxfEntitiesTest, NumbersAreReadAsFarAsTheyGo)
{
    // A number is read from its longest valid start: the leading blank of " 3.0" is skipped,
    // "+.5e1x" gives 0.5 * 10 = 5 and "2.5mm" gives 2.5. The texts under 39 and 5 are no numbers
    // at all and must not make the record fail.
    const auto r = read(entitiesFile({{"0", "CIRCLE"}, {"8", "A"}, {"10", "1"}, {"10", " 3.0"}, {"20", "+.5e1x"},
                                      {"40", "2.5mm"}, {"8", "B"}, {"210", "0"}, {"220", "-0"}, {"230", "-1"},
                                      {"39", "thick"}, {"5", "handle"}}));
    const auto c = only<vngeom::DxfCircle>(*r);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->cx, 3.0) << "the last 10 counts";
    EXPECT_EQ(c->cy, 5.0);
    EXPECT_EQ(c->radius, 2.5);
    EXPECT_EQ(c->layer, "B");
    // The circle ends up on B, yet A stays in the list: a layer name is noted when its 8 is read,
    // not when the record is complete.
    EXPECT_EQ(r->layers, (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(c->extrusion, (std::array<double, 3>{0, 0, -1}));
}

TEST_F(DxfEntitiesTest, ValuesBeyondAHundredDecadesAreRefusedOnTheirLine)
{
    // The value of each case is on line 16, after the section, record, layer, centre and radius.
    const auto circle = [](const std::string& code, const std::string& value) {
        Pairs p{{"0", "CIRCLE"}, {"8", "A"}, {"10", "0"}, {"20", "0"}, {"40", "1"}, {code, value}};
        return entitiesFile(p);
    };
    // The limit applies to the magnitude, so -1e101 is refused too, and it holds for Z and
    // extrusion codes as well as for the centre and radius. "1.5e100x" shows that trailing text is
    // dropped before the value is judged.
    for (const auto& [code, value] : std::vector<std::pair<std::string, std::string>>{
             {"40", "1e308"}, {"40", "-1e101"}, {"10", "1.5e100x"}, {"20", "2e200"}, {"30", "1e150"}, {"230", "1e300"}})
        EXPECT_EQ(failureLine(circle(code, value)), 16) << code << " " << value;
    // The limit itself is still accepted; only values beyond 1e100 fail.
    const auto r = read(circle("40", "1e100"));
    EXPECT_EQ(only<vngeom::DxfCircle>(*r)->radius, 1e100);
    EXPECT_EQ(failureLine(entitiesFile({{"0", "ARC"}, {"8", "A"}, {"10", "0"}, {"20", "0"}, {"40", "1"},
                                        {"50", "1e120"}, {"51", "0"}})),
              16);
}

TEST_F(DxfEntitiesTest, ArcAndEllipseKeepTheirRawValues)
{
    const auto r = read(entitiesFile({{"0", "ARC"}, {"8", "L"}, {"10", "1"}, {"20", "2"}, {"30", "5"}, {"40", "3"},
                                      {"50", "370"}, {"51", "-10"}, {"0", "ELLIPSE"}, {"8", "L"}, {"10", "1"},
                                      {"20", "2"}, {"30", "0"}, {"11", "4"}, {"21", "0"}, {"31", "0"}, {"40", "0.5"},
                                      {"41", "0"}, {"42", "6.283185307179586"}}));
    ASSERT_EQ(r->entities.size(), 2u);
    const auto a = std::dynamic_pointer_cast<vngeom::DxfArc>(r->entities[0]);
    const auto e = std::dynamic_pointer_cast<vngeom::DxfEllipse>(r->entities[1]);
    ASSERT_TRUE(a && e);
    // Angles stay in degrees as written: 370 is not wrapped to 10, and -10 is not raised to 350.
    EXPECT_EQ(std::vector<double>({a->cx, a->cy, a->radius, a->startAngle, a->endAngle}),
              (std::vector<double>{1, 2, 3, 370, -10}));
    EXPECT_EQ(std::vector<double>({e->cx, e->cy, e->majorX, e->majorY, e->ratio, e->startParam, e->endParam}),
              (std::vector<double>{1, 2, 4, 0, 0.5, 0, 6.283185307179586}));
    EXPECT_EQ(r->minZ, 0);
    // The 5 comes from the arc's code 30. The Z range is kept by the reader for all records
    // together, not per record.
    EXPECT_EQ(r->maxZ, 5);
}

TEST_F(DxfEntitiesTest, InsertNamesItsBlockWholeWithDefaults)
{
    const Pairs blocks{{"0", "SECTION"}, {"2", "BLOCKS"}, {"0", "BLOCK"}, {"2", "My Block"}, {"10", "0"},
                       {"20", "0"}, {"0", "ENDBLK"}, {"0", "ENDSEC"}};
    // The second insert is spelled in lower case, and its block name has a blank on either side.
    // The type must be recognised all the same, while the name must keep its blanks, as it is
    // compared whole with block names.
    const Pairs entities{{"0", "SECTION"}, {"2", "ENTITIES"}, {"0", "INSERT"}, {"8", "I"}, {"2", "My Block"},
                         {"10", "4"}, {"20", "5"}, {"30", "7"}, {"0", "insert"}, {"8", "I"}, {"2", " B "},
                         {"10", "0"}, {"20", "0"}, {"41", "2"}, {"42", "3"}, {"43", "9"}, {"44", "1.5"},
                         {"45", "2.5"}, {"50", "30"}, {"70", "2.7"}, {"71", "-1"}, {"0", "ENDSEC"}, {"0", "EOF"}};
    Pairs all = blocks;
    all.insert(all.end(), entities.begin(), entities.end());
    const auto r = read(dxftesting::text(all));
    ASSERT_EQ(r->entities.size(), 2u);
    const auto a = std::dynamic_pointer_cast<vngeom::DxfInsert>(r->entities[0]);
    const auto b = std::dynamic_pointer_cast<vngeom::DxfInsert>(r->entities[1]);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->blockName, r->blocks[0].name);
    // Codes the first insert leaves out take neutral values: scale 1, rotation 0 and spacing 0,
    // with one column and one row.
    EXPECT_EQ(std::vector<double>({a->x, a->y, a->xScale, a->yScale, a->rotation, a->columnSpacing, a->rowSpacing}),
              (std::vector<double>{4, 5, 1, 1, 0, 0, 0}));
    EXPECT_EQ(a->columns, 1);
    EXPECT_EQ(a->rows, 1);
    EXPECT_EQ(r->maxZ, 7) << "the insertion point's Z is tracked";
    EXPECT_EQ(b->blockName, " B ");
    EXPECT_EQ(std::vector<double>({b->xScale, b->yScale, b->rotation, b->columnSpacing, b->rowSpacing}),
              (std::vector<double>{2, 3, 30, 1.5, 2.5}));
    // The count "2.7" is cut to 2, not rounded to 3, and the row count of -1 is passed on without
    // being raised to 1.
    EXPECT_EQ(b->columns, 2);
    EXPECT_EQ(b->rows, -1);
}

TEST_F(DxfEntitiesTest, LineAndSolidTakeTheirCornersInAnyOrder)
{
    // The second digit of a code picks the corner and the first digit the axis, so 21 before 10 is
    // no problem. Code 10 occurs twice in the line, and the later 1 replaces the 9.
    const auto r = read(entitiesFile({{"0", "LINE"}, {"21", "4"}, {"11", "3"}, {"30", "2.5"}, {"39", "1"},
                                      {"8", "L"}, {"20", "2"}, {"10", "9"}, {"10", "1"}, {"0", "SOLID"}, {"8", "S"},
                                      {"10", "0"}, {"20", "0"}, {"11", "1"}, {"21", "0"}, {"12", "1"}, {"22", "1"},
                                      {"13", "1"}, {"23", "1"}, {"33", "-4"}}));
    ASSERT_EQ(r->entities.size(), 2u);
    const auto line = std::dynamic_pointer_cast<vngeom::DxfLine>(r->entities[0]);
    const auto solid = std::dynamic_pointer_cast<vngeom::DxfSolid>(r->entities[1]);
    ASSERT_TRUE(line && solid);
    EXPECT_EQ(line->x, (std::array<double, 2>{1, 3}));
    EXPECT_EQ(line->y, (std::array<double, 2>{2, 4}));
    EXPECT_EQ(solid->x, (std::array<double, 4>{0, 1, 1, 1}));
    EXPECT_EQ(solid->y, (std::array<double, 4>{0, 0, 1, 1}));
    EXPECT_EQ(r->maxZ, 2.5);
    // The -4 is the Z of the solid's fourth corner, code 33, so the range covers each corner and
    // not just the first.
    EXPECT_EQ(r->minZ, -4);
}

TEST_F(DxfEntitiesTest, LightweightPolylineBulgesBelongToTheVertexReadLast)
{
    const Pairs three{{"10", "0"}, {"20", "0"}, {"10", "1"}, {"20", "0"}, {"10", "1"}, {"20", "1"}};
    // Builds the three-vertex polyline with a 42 inserted before pair number "at". The loop runs
    // one step past the last pair so that 6 puts the bulge at the very end.
    const auto with = [&](std::size_t at, const char* flags) {
        Pairs p{{"0", "LWPOLYLINE"}, {"8", "L"}, {"70", flags}};
        for (std::size_t i = 0; i <= three.size(); ++i) {
            if (i == at)
                p.push_back({"42", "0.5"});
            if (i < three.size())
                p.push_back(three[i]);
        }
        return p;
    };
    struct Case {
        std::size_t at;
        std::vector<double> bulge;
    };
    // A 42 belongs to the latest vertex, so at 4, after two vertices, it gives {0, 0.5, 0}. At 0
    // no vertex has been read yet, and the value goes to the first one, just as at 2. The flags
    // 129 are 128 + 1, so the closed bit must be tested with a mask.
    for (const Case& c : {Case{0, {0.5, 0, 0}}, Case{2, {0.5, 0, 0}}, Case{4, {0, 0.5, 0}}, Case{6, {0, 0, 0.5}}}) {
        const auto r = read(entitiesFile(with(c.at, "129")));
        const auto p = only<vngeom::DxfLWPolyLine>(*r);
        ASSERT_TRUE(p);
        EXPECT_EQ(p->bulge, c.bulge) << "42 at " << c.at;
        EXPECT_EQ(p->x, (std::vector<double>{0, 1, 1}));
        EXPECT_EQ(p->y, (std::vector<double>{0, 0, 1}));
        EXPECT_EQ(p->flags & 1, 1);
    }
    // Two bulges on the last vertex make the list longer.
    Pairs twice = with(6, "0");
    twice.push_back({"42", "0.25"});
    const auto p = only<vngeom::DxfLWPolyLine>(*read(entitiesFile(twice)));
    ASSERT_TRUE(p);
    // The bulge list can thus be longer than x and y, so code walking the vertices must take its
    // count from x, not from bulge.
    EXPECT_EQ(p->bulge, (std::vector<double>{0, 0, 0.5, 0.25}));
}

TEST_F(DxfEntitiesTest, PolylineVerticesAndTheirFrame)
{
    const auto polyline = [](const char* flags) {
        return Pairs{{"0", "POLYLINE"}, {"8", "P"}, {"66", "1"}, {"10", "0"}, {"20", "0"}, {"70", flags},
                     {"0", "VERTEX"}, {"8", "V"}, {"10", "1"}, {"20", "2"}, {"42", "0.5"}, {"70", "16"},
                     {"210", "x"}, {"0", "VERTEX"}, {"10", "3"}, {"20", "4"}, {"70", "8"}, {"0", "SEQEND"},
                     {"8", "P"}};
    };
    struct Case {
        const char* flags;
        std::vector<double> x, bulge;
    };
    // The first vertex has flag 16, a control point of the spline frame, and the second flag 8, a
    // fitted point. When the polyline has bit 4 set, the frame point is dropped and only x = 3
    // remains; 5 is 4 + 1 and acts the same. Without that bit both vertices stay.
    for (const Case& c : {Case{"4", {3}, {0}}, Case{"0", {1, 3}, {0.5, 0}}, Case{"5", {3}, {0}}}) {
        const auto r = read(entitiesFile(polyline(c.flags)));
        const auto p = only<vngeom::DxfPolyLine>(*r);
        ASSERT_TRUE(p);
        EXPECT_EQ(p->x, c.x) << c.flags;
        EXPECT_EQ(p->bulge, c.bulge) << c.flags;
        EXPECT_EQ(p->layer, "P");
        EXPECT_EQ(r->layers, (std::vector<std::string>{"P"})) << "a vertex's layer is ignored";
        EXPECT_TRUE(r->unsupportedEntities.empty()) << "the polyline takes its SEQEND";
    }
    // A face record is no point; an insert's attributes end in a SEQEND that is no entity.
    const auto faces = read(entitiesFile({{"0", "POLYLINE"}, {"8", "P"}, {"0", "VERTEX"}, {"10", "1"}, {"20", "2"},
                                          {"70", "192"}, {"0", "VERTEX"}, {"10", "0"}, {"20", "0"}, {"70", "128"},
                                          {"71", "1"}, {"0", "SEQEND"}, {"0", "INSERT"}, {"8", "P"}, {"2", "B"},
                                          {"10", "0"}, {"20", "0"}, {"66", "1"}, {"0", "ATTRIB"}, {"8", "P"},
                                          {"0", "SEQEND"}, {"8", "P"}}));
    ASSERT_EQ(faces->entities.size(), 2u);
    // 192 is 128 + 64, a mesh position, and is kept. 128 without 64 marks a face record, whose 10
    // and 20 are no position, so it adds no vertex.
    EXPECT_EQ(std::dynamic_pointer_cast<vngeom::DxfPolyLine>(faces->entities[0])->x, (std::vector<double>{1}));
    EXPECT_EQ(faces->unsupportedEntities, (std::set<std::string>{"ATTRIB"}));
    // Only the record is kept here; the reader is a temporary. The checks below therefore use the
    // record's own vectors and never its reader pointer.
    const auto empty = only<vngeom::DxfPolyLine>(
        *read(entitiesFile({{"0", "POLYLINE"}, {"8", "P"}, {"0", "SEQEND"}})));
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->x.empty() && empty->y.empty() && empty->bulge.empty());
}

TEST_F(DxfEntitiesTest, SplineWithoutWeightsGetsOnes)
{
    // The counts under 71 to 73 fit together: 4 control points + degree 3 + 1 = 8 knots. The 42 is
    // a tolerance here, not a bulge as in polylines.
    Pairs s{{"0", "SPLINE"}, {"8", "S"}, {"70", "8"}, {"71", "3"}, {"72", "8"}, {"73", "4"}, {"42", "1e-10"}};
    for (const char* k : {"0", "0", "0", "0", "1", "1", "1", "1"})
        s.push_back({"40", k});
    for (int i = 0; i < 4; ++i)
        s.insert(s.end(), {{"10", std::to_string(i)}, {"20", std::to_string(i * i)}, {"30", "0"}});
    // A fit point follows the control points. It must not end up in x and y, which are expected to
    // hold four values each.
    s.insert(s.end(), {{"11", "9"}, {"21", "9"}});
    const auto p = only<vngeom::DxfSpline>(*read(entitiesFile(s)));
    ASSERT_TRUE(p);
    EXPECT_EQ(p->degree, 3);
    EXPECT_EQ(p->x, (std::vector<double>{0, 1, 2, 3}));
    EXPECT_EQ(p->y, (std::vector<double>{0, 1, 4, 9}));
    EXPECT_EQ(p->knots, (std::vector<double>{0, 0, 0, 0, 1, 1, 1, 1}));
    // No 41 occurs, so the weights are filled with 1.0, one per control point.
    EXPECT_EQ(p->weights, (std::vector<double>(4, 1.0)));
}

TEST_F(DxfEntitiesTest, HostileSizesAreBoundedByTheFile)
{
    // The name is 1048576 characters long and must come back uncut.
    const std::string huge(1 << 20, 'n');
    constexpr int vertices = 1000000;
    std::string content = dxftesting::text({{"0", "SECTION"}, {"2", "ENTITIES"}, {"0", "POINT"}, {"8", huge},
                                            {"10", "0"}, {"20", "0"}, {"0", "LWPOLYLINE"}, {"8", "L"}});
    const std::string vertex = dxftesting::text({{"10", "1"}, {"20", "2"}});
    content.reserve(content.size() + vertices * vertex.size() + 32);
    for (int i = 0; i < vertices; ++i)
        content += vertex;
    content += dxftesting::text({{"0", "ENDSEC"}, {"0", "EOF"}});
    const auto r = read(content);
    EXPECT_EQ(r->layers[0], huge);
    // Using at makes a missing polyline throw instead of reading past the end of the list.
    const auto p = std::dynamic_pointer_cast<vngeom::DxfLWPolyLine>(r->entities.at(1));
    ASSERT_TRUE(p);
    EXPECT_EQ(p->x.size(), static_cast<std::size_t>(vertices));
    // No vertex has a 42, yet there is one bulge for each, so the two lists can be walked side by
    // side.
    EXPECT_EQ(p->bulge.size(), static_cast<std::size_t>(vertices));
}

}  // namespace
