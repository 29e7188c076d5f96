/*
 * Writes 2D and 3D parts as text and binary records, reads them back and compares tables,
 * tolerances, attributes and bytes. The builders at the top make parts with unusual content, and
 * recordOf turns a part into bytes that later serve to compare its state. Further tests fix the
 * order of the items in a record and read the older version 0. The last one patches or cuts valid
 * records and checks that a failed read names its cause and leaves the receiving part as it was.
 */
#include "../../geom/base/serialtesting.h"
#include "tqgeom/geomassoc.h"
#include "tqgeom/geomattrib.h"
#include "tqgeom/geomserialfactory.h"
#include "tqtolvexgeom/tolvex2part.h"
#include "tqtolvexgeom/tolvex3part.h"
#include "tqtolvexgeom/tolvexcurves.h"
#include "tqtolvexgeom/tolvexserialfactory.h"
#include "tqutil/prop.h"
#include "tqutil/serialstream.h"

#include "onlyfactory.h"
#include "thrown.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using tqtolvexgeom::PartTables;
using vnvec::DVec2;
using vnvec::DVec3;

// The records read back need the kernel's attributes and the stand-in's manifolds and parts.
using PartRecord = OnlyFactoryTest<vngeom::GeomSerialFactory, tqtolvexgeom::TolvexSerialFactory>;

// A 2D part with its protected state in reach.
class Exposed2 : public Tolvex2Part {
public:
    using Tolvex2Part::Tolvex2Part;
    using Geom::voidsLabeled;
};

// serializeRaw starts at the version number with no class id in front, so binary offsets count
// from there and the reader must already hold a part of the right class. Empty options keep the
// attributes in the record.
std::vector<char> recordOf(const Geom& part)
{
    return bytesOf([&](OSerialStream& s) {
        vnbase::Prop none;
        part.serializeRaw(s, none);
    });
}

std::vector<char> attributesOf(const Geom& part)
{
    return bytesOf([&](OSerialStream& s) {
        vnbase::Prop none;
        part.serializeAttributes(s, none);
    });
}

// The rectangle [0, 4] x [0, 3] with its top edge running against its line and a vertex
// isolated in the domain.
PartTables rectangleWithPoint()
{
    PartTables t = tqtolvexgeom::rectangleTables(0, 0, 4, 3);
    // The edge goes from vertex 2 to vertex 3 while its line runs from (0, 3) to (4, 3), so the
    // parameter falls from 4 to 0. A record that sorted the two values would turn the edge round.
    t.edges[2] = tqtolvexgeom::edge2(2, 3, std::make_shared<TolvexLine2>(DVec2(0, 3), DVec2(4, 3)), 4, 0, 0, 1);
    t.vertices.push_back({{1, 1, 0}, 1});
    return t;
}

// The disk as a finite void: both arcs share one circle.
PartTables diskVoid()
{
    PartTables t = tqtolvexgeom::diskTables(DVec2(1, 2), 1.5);
    for (auto& e : t.edges)
        e.down = -1;
    // Finite voids are counted apart from domains and carry negative numbers, so the inside of the
    // disk is region -1 and no domain is left.
    t.numDomains = 0;
    t.numVoids = 1;
    return t;
}

// The CAD block [0, 2]^3 with vertex 8 inside the bottom face and edge 12 (vertices 9, 10)
// inside the domain.
PartTables cadBlockWithInner()
{
    PartTables t = tqtolvexgeom::blockTables(DVec3(0, 0, 0), DVec3(2, 2, 2));
    t.cad = true;
    // After the coordinates come region and face: vertex 8 has region 0 and lies in face 0, while
    // vertices 9 and 10 name domain 1 and leave the face at its default.
    t.vertices.push_back({{1, 1, 0}, 0, 0});
    t.vertices.push_back({{0.5, 1, 1}, 1});
    t.vertices.push_back({{1.5, 1, 1}, 1});
    PartTables::Edge e;
    e.start = 9;
    e.end = 10;
    e.curve3 = std::make_shared<TolvexLine3>(DVec3(0.5, 1, 1), DVec3(1.5, 1, 1));
    e.t1 = 1;
    e.region = 1;
    t.edges.push_back(e);
    // Turning the face round exchanges its sides, so up and down are swapped along with the sense.
    t.faces[3].sense = -1;
    std::swap(t.faces[3].up, t.faces[3].down);
    return t;
}

// The unit block with tolerances at vertex 2, a straight edge 8 and a bent edge 9 without curves.
PartTables blockWithoutSomeCurves()
{
    PartTables t = tqtolvexgeom::blockTables(DVec3(0, 0, 0), DVec3(1, 1, 1));
    t.vertices[2].relTol = 1e-3;
    t.vertices[2].absTol = 0.25;
    // Edge 8 has neither curve nor points and edge 9 has two points between its ends, so both an
    // empty and a filled polyline go through the record.
    t.edges[8].curve3 = nullptr;
    t.edges[9].curve3 = nullptr;
    t.edges[9].polyline = {{1.25, 0, 0.5}, {1, 0, 0.75}};
    return t;
}

// Changes the given part in place and returns the same pointer. The two tolerances differ, so
// exchanging them in the record would show. The association and the history give the attribute
// section at the end of the record some content.
std::shared_ptr<Geom> withState(std::shared_ptr<Geom> part, int type)
{
    part->init(type, 1e-7, 3e-5);
    auto map = std::make_shared<vngeom::GeomAssoc>(part->getSDim());
    map->setAssocMapFromLabels(0, {1, 0}, 2);
    std::shared_ptr<vnbase::Attribute> assoc = std::make_shared<vngeom::AssocAttrib>(map);
    part->addAttrib(assoc);
    part->setIdentityAssocHistory(true);
    return part;
}

// The reference points into the part and must not outlive it. A part of neither class makes the
// second cast throw std::bad_cast.
const PartTables& tablesOf(const Geom& part)
{
    if (const auto* flat = dynamic_cast<const Tolvex2Part*>(&part))
        return flat->getTables();
    return dynamic_cast<const Tolvex3Part&>(part).getTables();
}

template <typename M>
void expectSameManifold(const std::shared_ptr<M>& a, const std::shared_ptr<M>& b, const std::string& where)
{
    // A manifold missing on one side stops the helper before a null pointer is used; two missing
    // ones count as equal. Content is compared by checksum, because a part read back has manifold
    // objects of its own.
    ASSERT_EQ(a == nullptr, b == nullptr) << where;
    if (!a)
        return;
    EXPECT_EQ(a->getClassID(), b->getClassID()) << where;
    EXPECT_EQ(a->getCheckSum(), b->getCheckSum()) << where;
}

// Equal, or both NaN.
bool sameValue(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

void expectSameTables(const PartTables& a, const PartTables& b, const std::string& label)
{
    EXPECT_EQ(a.sdim, b.sdim) << label;
    EXPECT_EQ(a.numDomains, b.numDomains) << label;
    EXPECT_EQ(a.numVoids, b.numVoids) << label;
    EXPECT_EQ(a.cad, b.cad) << label;
    // ASSERT_EQ returns from this helper on different sizes, which keeps the loop from indexing
    // past the shorter table. The calling test still goes on.
    ASSERT_EQ(a.vertices.size(), b.vertices.size()) << label;
    for (std::size_t k = 0; k < a.vertices.size(); ++k) {
        const auto &u = a.vertices[k], &v = b.vertices[k];
        EXPECT_EQ(u.coord.x(), v.coord.x()) << label << " vertex " << k;
        EXPECT_EQ(u.coord.y(), v.coord.y()) << label << " vertex " << k;
        EXPECT_EQ(u.coord.z(), v.coord.z()) << label << " vertex " << k;
        EXPECT_EQ(u.region, v.region) << label << " vertex " << k;
        EXPECT_EQ(u.face, v.face) << label << " vertex " << k;
        // A vertex without tolerances holds NaN, which a plain == would report as different from
        // itself.
        EXPECT_TRUE(sameValue(u.relTol, v.relTol)) << label << " vertex " << k;
        EXPECT_TRUE(sameValue(u.absTol, v.absTol)) << label << " vertex " << k;
    }
    ASSERT_EQ(a.edges.size(), b.edges.size()) << label;
    for (std::size_t k = 0; k < a.edges.size(); ++k) {
        const auto &e = a.edges[k], &f = b.edges[k];
        const std::string where = label + " edge " + std::to_string(k);
        EXPECT_EQ(std::vector<int>({e.start, e.end, e.up, e.down, e.region}),
                  std::vector<int>({f.start, f.end, f.up, f.down, f.region}))
            << where;
        // Values are compared exactly, so the text form needs enough digits to give back the same
        // double.
        EXPECT_EQ(e.t0, f.t0) << where;
        EXPECT_EQ(e.t1, f.t1) << where;
        expectSameManifold(e.curve2, f.curve2, where);
        expectSameManifold(e.curve3, f.curve3, where);
        ASSERT_EQ(e.polyline.size(), f.polyline.size()) << where;
        for (std::size_t p = 0; p < e.polyline.size(); ++p)
            EXPECT_EQ((e.polyline[p] - f.polyline[p]).norm(), 0) << where;
    }
    ASSERT_EQ(a.faces.size(), b.faces.size()) << label;
    for (std::size_t k = 0; k < a.faces.size(); ++k) {
        const auto &f = a.faces[k], &g = b.faces[k];
        const std::string where = label + " face " + std::to_string(k);
        EXPECT_EQ(std::vector<int>({f.up, f.down, f.sense}), std::vector<int>({g.up, g.down, g.sense})) << where;
        EXPECT_EQ(std::vector<double>({f.umin, f.umax, f.vmin, f.vmax}),
                  std::vector<double>({g.umin, g.umax, g.vmin, g.vmax}))
            << where;
        EXPECT_EQ(f.edges, g.edges) << where;
        expectSameManifold(f.surface, g.surface, where);
    }
}

TEST_F(PartRecord, RoundTripsInBothEncodingsThroughTheFactory)
{
    const struct {
        const char* label;
        std::shared_ptr<Geom> part;
    } cases[] = {
        {"rectangle", withState(Tolvex2Part::fromTables(rectangleWithPoint()), -1)},
        {"disk void", withState(Tolvex2Part::fromTables(diskVoid()), 1)},
        {"empty 2D", withState(std::make_shared<Tolvex2Part>(), -1)},
        {"CAD block", withState(Tolvex3Part::fromTables(cadBlockWithInner()), -1)},
        {"block", withState(Tolvex3Part::fromTables(tqtolvexgeom::blockTables(DVec3(-1, 0, 1), DVec3(2, 3, 5))), 3)},
        {"block without some curves", withState(Tolvex3Part::fromTables(blockWithoutSomeCurves()), -1)},
    };
    for (const auto& c : cases) {
        // Streaming the object puts its class id ahead of the raw record, which is how the reader
        // below can ask the factory for the right class.
        const auto write = [&](OSerialStream& s) { s << *c.part; };
        std::istringstream text(textOf(write));
        ISerialTextStream fromText(text);
        const std::vector<char> bytes = bytesOf(write);
        ISerialBinaryMemoryStream fromBytes(bytes);
        for (ISerialStream* in : {static_cast<ISerialStream*>(&fromText), static_cast<ISerialStream*>(&fromBytes)}) {
            const std::string label = std::string(c.label) + (in == &fromText ? " text" : " binary");
            std::shared_ptr<vnbase::Serializable> object;
            *in >> object;
            const auto back = std::dynamic_pointer_cast<Geom>(object);
            ASSERT_NE(back, nullptr) << label;
            EXPECT_EQ(back->getClassID(), c.part->getClassID()) << label;
            EXPECT_EQ(back->getType(), c.part->getType()) << label;
            EXPECT_EQ(back->getGTol(), 1e-7) << label;
            EXPECT_EQ(back->getResTol(), 3e-5) << label;
            expectSameTables(tablesOf(*back), tablesOf(*c.part), label);
            EXPECT_EQ(attributesOf(*back), attributesOf(*c.part)) << label;
            EXPECT_NE(back->getGeomAssoc(), nullptr) << label;
            EXPECT_EQ(back->getNumConComp(), c.part->getNumConComp()) << label << ": adjacency of the new tables";
            // Writing the part again must give the same bytes, which also covers items not
            // compared above, such as voidsLabeled.
            EXPECT_EQ(recordOf(*back), recordOf(*c.part)) << label;
        }
    }
}

TEST_F(PartRecord, FactoryCreatesEmptyPartsOfBothDimensions)
{
    tqtolvexgeom::TolvexSerialFactory factory;
    vnboost::any none;
    // The first element spells out the pair type that the braces of the second rely on. The ids
    // differ from the C++ names: TolvexPart2 creates a Tolvex2Part.
    for (const auto& [id, sdim] : {std::pair<std::string, int>("TolvexPart2", 2), {"TolvexPart3", 3}}) {
        const auto part = std::dynamic_pointer_cast<Geom>(factory.create(id, none));
        ASSERT_NE(part, nullptr) << id;
        EXPECT_EQ(part->getClassID(), id);
        EXPECT_EQ(part->getSDim(), sdim);
        EXPECT_EQ(tablesOf(*part).sdim, sdim);
        EXPECT_EQ(part->getNumVtx(), 0);
        EXPECT_EQ(part->getNumDom(), 0);
    }
}

TEST_F(PartRecord, LayoutItemByItemAndTheAttributeOption)
{
    const auto line = std::make_shared<TolvexLine2>(DVec2(0, 0), DVec2(2, 0));
    PartTables tables;
    // The first vertex leaves its region at the default and the second sets 0; the layout below
    // expects 0 for both.
    tables.vertices = {{{0, 0, 0}}, {{2, 0, 0}, 0}};
    tables.edges = {tqtolvexgeom::edge2(0, 1, line, 0, 2, 0, -1)};
    tables.numVoids = 1;
    Exposed2 part(tables);
    part.init(1, 1e-6, 1e-5);
    part.voidsLabeled = false;
    part.setIdentityAssocHistory(false);
    const std::shared_ptr<vnbase::Attribute> history = part.getAttrib("AssocHistoryAttrib");

    const auto layout = [&](OSerialStream& s, int attributes) {
        // The type of the value sets its width in binary: 1u and 1 take four bytes, 1e-6 eight and
        // false one. Coordinates are therefore written as 0.0, since 0 would be an int. Comments
        // appear in the text form and add no bytes to the binary one.
        const auto item = [&s](auto value, const char* comment) {
            s << value;
            s.writeComment(comment);
        };
        item(1u, "version");
        item(1, "type");
        item(1e-6, "gtol");
        item(1e-5, "resTol");
        item(false, "voidsLabeled");
        item(2, "nof vertices");
        item(1, "nof edges");
        item(0, "nof domains");
        item(1, "nof finite voids");
        s.writeComment("Vertices");
        s << 0.0 << 0.0 << 0;
        s.writeComment("");
        s << 2.0 << 0.0 << 0;
        s.writeComment("");
        s.writeComment("Edges");
        // The order is start, end, curve, t0, t1, up, down, with the curve written as a whole
        // object, its class id first.
        s << 0 << 1 << *line << 0.0 << 2.0 << 0 << -1;
        s.writeComment("");
        s.writeComment("Attributes");
        item(attributes, "nof attributes");
        if (attributes == 1) {
            s << *history;
            s.writeComment("");
        }
    };
    vnbase::Prop all, off, compat;
    off.setString("assocattrib", "off");
    compat.setString("compat", "4.0");
    for (vnbase::Prop* options : {&all, &off, &compat}) {
        // Switching the association attributes off still leaves the heading and a count of 0 for
        // the reader to find; the compat option changes nothing here.
        const int attributes = options == &off ? 0 : 1;
        const auto record = [&](OSerialStream& s) { part.serializeRaw(s, *options); };
        const auto expected = [&](OSerialStream& s) { layout(s, attributes); };
        EXPECT_EQ(textOf(record), textOf(expected)) << attributes;
        EXPECT_EQ(bytesOf(record), bytesOf(expected)) << attributes;
    }
    // Both sides above go through the same stream code, so this literal pins the actual
    // characters: "1 # version" and the line break make 12.
    EXPECT_EQ(textOf([&](OSerialStream& s) { part.serializeRaw(s, all); }).substr(0, 12), "1 # version\n");

    const std::vector<char> bytes = recordOf(part);
    ISerialBinaryMemoryStream in(bytes);
    // Starts with four edges, so the single edge found afterwards shows that the old tables were
    // replaced.
    Exposed2 back(tqtolvexgeom::rectangleTables(0, 0, 1, 1));
    back.deserializeRaw(in);
    EXPECT_FALSE(back.voidsLabeled);
    EXPECT_EQ(back.getNumEdg(), 1);
    EXPECT_EQ(attributesOf(back), attributesOf(part)) << "the attributes read replace the object's";
}

TEST_F(PartRecord, Version0In3DHasNoVertexTolerancesAndACurvePerEdge)
{
    const auto line = std::make_shared<TolvexLine3>(DVec3(0, 0, 0), DVec3(2, 0, 0));
    std::istringstream text(textOf([&](OSerialStream& s) {
        s << 0u << -1 << 1e-6 << 1e-5 << true;
        // The counts are vertices, edges, faces, domains and finite voids; 2D records have no face
        // count.
        s << 2 << 1 << 0 << 0 << 0;
        // A vertex ends after region and face, with -1 for no face. No tolerances follow, so they
        // must come back as NaN.
        s << 0.0 << 0.0 << 0.0 << 0 << -1;
        s << 2.0 << 0.0 << 0.0 << 0 << -1;
        // No flag stands before the curve, while version 1 puts a bool there that is false when
        // the curve is missing. Expecting one here would shift everything after it; the t1 of 2.0
        // shows that the reader stays in step.
        s << 0 << 1 << *line << 0.0 << 2.0 << 0;
        s << false;
        s.writeComment("Attributes");
        s << 0;
    }));
    ISerialTextStream in(text);
    Tolvex3Part part;
    part.deserializeRaw(in);
    const PartTables& t = part.getTables();
    ASSERT_EQ(t.vertices.size(), 2u);
    EXPECT_TRUE(std::isnan(t.vertices[1].relTol));
    EXPECT_TRUE(std::isnan(t.vertices[1].absTol));
    ASSERT_EQ(t.edges.size(), 1u);
    expectSameManifold(t.edges[0].curve3, std::shared_ptr<TolvexCurve3>(line), "edge 0");
    EXPECT_EQ(t.edges[0].t1, 2.0);
}

// The part keeps its record after a failed read.
void expectRefusedAndUnchanged(Geom& part, const std::vector<char>& record, const char* key, const std::string& label)
{
    // Comparing whole records catches a reader that fills the part while parsing and then throws.
    // It also lets one target serve many cases in turn.
    const std::vector<char> before = recordOf(part);
    ISerialBinaryMemoryStream in(record);
    EXPECT_EQ(thrownBy([&] { part.deserializeRaw(in); }).getMessage(0), key) << label;
    EXPECT_EQ(recordOf(part), before) << label << ": unchanged";
}

template <typename T>
std::vector<char> patched(std::vector<char> bytes, std::size_t at, T value)
{
    // T decides how many bytes are overwritten, so the argument needs the type of the field: 2u
    // covers four bytes, a double NaN eight. The caller keeps at plus that size within the record;
    // the source vector is untouched because bytes is a copy.
    std::memcpy(bytes.data() + at, &value, sizeof value);
    return bytes;
}

TEST_F(PartRecord, NewerVersionsAndDamagedRecordsAreRefused)
{
    const auto segment = Tolvex2Part::fromTables(tqtolvexgeom::segmentTables(DVec2(0, 0), DVec2(2, 0)));
    // The header takes 4 + 4 + 8 + 8 + 1 = 25 bytes and four counts lead to 41; two vertices of 20
    // bytes each then put edge 0 at 81. Any change of layout moves the patches below.
    const std::vector<char> record = recordOf(*segment);
    const auto target = withState(Tolvex2Part::fromTables(rectangleWithPoint()), -1);
    // Binary offsets: version 0, type 4, gtol 8, resTol 16, voidsLabeled 24, vertex count 25,
    // edge count 29, domains 33, voids 37, vertex 0 at 41 (x, y, region), edge 0 at 81 (start,
    // end, then its curve: the class id's length at 89 and its characters at 93, one int each).
    const struct {
        // A count beyond the data ends as End_of_file_reached, a negative one as
        // Internal_geometry_error. Version 2^32 - 1 would be -1 as an int and pass for an old
        // version, so it needs an unsigned comparison.
        const char* label;
        std::vector<char> bytes;
        const char* key;
    } cases[] = {
        {"version 2", patched(record, 0, 2u), "Incompatible_native_file_version"},
        {"version 2^32 - 1", patched(record, 0, 0xffffffffu), "Incompatible_native_file_version"},
        {"2^30 vertices", patched(record, 25, 1 << 30), "End_of_file_reached"},
        {"2^31 - 1 edges", patched(record, 29, std::numeric_limits<int>::max()), "End_of_file_reached"},
        {"type 3 in 2D", patched(record, 4, 3), "Internal_geometry_error"},
        {"type -2", patched(record, 4, -2), "Internal_geometry_error"},
        {"negative vertex count", patched(record, 25, -1), "Internal_geometry_error"},
        {"negative edge count", patched(record, 29, -2), "Internal_geometry_error"},
        {"negative domain count", patched(record, 33, -1), "Internal_geometry_error"},
        {"vertex coordinate NaN", patched(record, 41, std::numeric_limits<double>::quiet_NaN()),
         "Internal_geometry_error"},
        {"vertex region 5", patched(record, 57, 5), "Internal_geometry_error"},
        {"edge end vertex 7", patched(record, 85, 7), "Internal_geometry_error"},
        {"unknown curve class", patched(record, 93, int('X')), "Internal_geometry_error"},
    };
    for (const auto& c : cases)
        expectRefusedAndUnchanged(*target, c.bytes, c.key, c.label);

    const std::vector<char> full = recordOf(*target);
    // The cuts run from the empty record to one that lacks its last byte, so they fall in the
    // header, the tables, the curves and the attributes.
    for (std::size_t n = 0; n < full.size(); ++n)
        expectRefusedAndUnchanged(*target, std::vector<char>(full.begin(), full.begin() + n), "End_of_file_reached",
                                  "truncated at " + std::to_string(n));

    // In 3D the face count follows the edge count; a face claims 2^30 (edge, code) pairs.
    const auto block = Tolvex3Part::fromTables(tqtolvexgeom::blockTables(DVec3(0, 0, 0), DVec3(1, 1, 1)));
    const auto target3 = withState(Tolvex3Part::fromTables(cadBlockWithInner()), -1);
    const std::vector<char> blockRecord = recordOf(*block);
    expectRefusedAndUnchanged(*target3, patched(blockRecord, 33, 1 << 29), "End_of_file_reached", "2^29 faces");
    // Face 0's pair count and pairs: (0, -1), (1, -1), (2, -1), (3, -1).
    const std::vector<char> pairs =
        bytesOf([](OSerialStream& s) { s << 4 << 0 << -1 << 1 << -1 << 2 << -1 << 3 << -1; });
    // The position is searched for because the vertices and curves ahead of it take up a varying
    // number of bytes. The assertion matters: with no match, patched would write past the end of
    // the record.
    const auto firstPairs = std::search(blockRecord.begin(), blockRecord.end(), pairs.begin(), pairs.end());
    ASSERT_NE(firstPairs, blockRecord.end());
    const auto pairCountAt = static_cast<std::size_t>(firstPairs - blockRecord.begin());
    expectRefusedAndUnchanged(*target3, patched(blockRecord, pairCountAt, 1 << 30), "End_of_file_reached",
                              "2^30 pairs");

    // Edge 9 without a curve claims 2^30 polyline points.
    const std::vector<char> bentRecord = recordOf(*Tolvex3Part::fromTables(blockWithoutSomeCurves()));
    const std::vector<char> bent = bytesOf([](OSerialStream& s) { s << false << 2 << 1.25; });
    const auto bentAt = std::search(bentRecord.begin(), bentRecord.end(), bent.begin(), bent.end());
    ASSERT_NE(bentAt, bentRecord.end());
    // The match begins at the flag for the missing curve, so the point count lies one bool further
    // on; 1.25 is the first x of the polyline.
    const std::size_t pointCountAt =
        static_cast<std::size_t>(bentAt - bentRecord.begin()) + bytesOf([](OSerialStream& s) { s << false; }).size();
    expectRefusedAndUnchanged(*target3, patched(bentRecord, pointCountAt, 1 << 30), "End_of_file_reached",
                              "2^30 polyline points");
    expectRefusedAndUnchanged(*target3, patched(bentRecord, pointCountAt, -1), "Internal_geometry_error",
                              "negative polyline point count");

    std::istringstream cut(textOf([&](OSerialStream& s) {
        vnbase::Prop none;
        target->serializeRaw(s, none);
    }).substr(0, 200));
    // The text reader reports an early end under a key of its own. The steps of
    // expectRefusedAndUnchanged are repeated here because that helper reads binary records.
    ISerialTextStream text(cut);
    const std::vector<char> before = recordOf(*target);
    EXPECT_EQ(thrownBy([&] { target->deserializeRaw(text); }).getMessage(0), "Error_reading_file");
    EXPECT_EQ(recordOf(*target), before);
}

}  // namespace
