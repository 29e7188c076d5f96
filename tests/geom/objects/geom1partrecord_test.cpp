/*
 * Checks how a one-dimensional part is written to a stream and read back, in text and in binary.
 * The expected output comes from writing the fields one by one to a second stream and comparing
 * the results in full. The compat option picks the layout: version 1 lacks the voidsLabeled flag
 * and writes void numbers as 0, version 2 keeps both. Records typed in by hand cover version 0 and
 * damaged input, where a refused read must leave the part with its former contents.
 */
#include "tqgeom/geom1part.h"

#include "../base/serialtesting.h"
#include "geom1testing.h"
#include "onlyfactory.h"
#include "thrown.h"
#include "tqgeom/geomserialfactory.h"
#include "tqgeom/initializegeom.h"
#include "tqutil/prop.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Part state out of reach of the interface.
class Geom1partrecordPart : public Geom1Part {
public:
    using Geom1Part::Geom1Part;
    using Geom1Part::voidsLabeled;
};

// The geometry factory registered alone, with the geometry option checks.
class Geom1Record : public OnlyFactoryTest<vngeom::GeomSerialFactory> {
protected:
    // gtest calls just this override, so the fixture's inherited setup has to be called from here.
    void SetUp() override
    {
        vngeom::initializeGeom();
        OnlyFactoryTest::SetUp();
    }
};

std::string textRecord(const Geom& g, const char* compat)
{
    vnbase::Prop opts;
    opts.initString("compat", compat);
    return textOf([&](OSerialStream& s) { g.serializeRaw(s, opts); });
}

std::vector<char> binaryRecord(const Geom& g, const char* compat)
{
    vnbase::Prop opts;
    opts.initString("compat", compat);
    return bytesOf([&](OSerialStream& s) { g.serializeRaw(s, opts); });
}

// The text comparisons include the comments, so their order counts even where they are empty. The
// binary records written by hand below leave them out and are read all the same.
void comment(OSerialStream& s, const char* text) { s.writeComment(text); }

// The vertex fields of the record: count, coordinates, then the pairs, with their comments.
void vertexFields(OSerialStream& s, const std::vector<double>& coords, const Sides& sides)
{
    comment(s, "");
    s << static_cast<int>(coords.size());
    comment(s, "number of vertices");
    comment(s, "Vertex coordinates");
    for (const double x : coords) {
        s << x;
        comment(s, "");
    }
    comment(s, "");
    comment(s, "Vertex up/down");
    for (const auto& [up, down] : sides) {
        s << up << down;
        comment(s, "");
    }
}

void noAttributes(OSerialStream& s)
{
    comment(s, "Attributes");
    s << 0;
    comment(s, "nof attributes");
}

TEST_F(Geom1Record, CurrentRecordFieldByField)
{
    const auto part = twoDomains();
    const auto fields = [](OSerialStream& s) {
        // The types of the literals select what is written: int, int, bool, double. A double in
        // place of an int would pick another overload and give another record.
        s << 2;
        comment(s, "version");
        s << 1;
        comment(s, "type");
        s << true;
        comment(s, "voidsLabeled");
        s << 1e-10;
        comment(s, "gtol");
        vertexFields(s, {0.0, 0.5, 1.0}, {{1, 0}, {2, 1}, {0, 2}});
        noAttributes(s);
    };
    EXPECT_EQ(textRecord(*part, "5.5"), textOf(fields));
    EXPECT_EQ(binaryRecord(*part, "5.5"), bytesOf(fields));
    vnbase::Prop unset;
    EXPECT_EQ(textOf([&](OSerialStream& s) { part->serializeRaw(s, unset); }), textOf(fields))
        << "the registered default";
}

TEST_F(Geom1Record, OlderRecordHasNoVoidsAndNoFlag)
{
    // This part holds two voids, so the zeros in the expected pairs are a real loss of the older
    // layout, not a property of the part.
    const auto voids = twoDomains(0);
    for (const char* compat : {"3.5a", "4.0", "4.0a"}) {
        EXPECT_EQ(textRecord(*voids, compat), textOf([](OSerialStream& s) {
                      s << 1;
                      comment(s, "version");
                      s << 0;
                      comment(s, "type");
                      s << 1e-10;
                      comment(s, "gtol");
                      vertexFields(s, {0.0, 0.5, 1.0}, {{0, 0}, {0, 0}, {0, 0}});
                      noAttributes(s);
                  }))
            << compat;
    }

    // Domain numbers survive the older layout, and the flag it lacks is read as false.
    std::istringstream text(textRecord(*twoDomains(), "4.0"));
    ISerialTextStream in(text);
    Geom1partrecordPart back;
    back.deserializeRaw(in);
    EXPECT_FALSE(back.voidsLabeled);
    EXPECT_EQ(sidesOf(back), (Sides{{1, 0}, {2, 1}, {0, 2}}));

    // "4.2a" already gets the newer layout, so the change lies between "4.0a" and "4.2a".
    const std::vector<char> current = binaryRecord(*voids, "4.2a");
    ISerialBinaryMemoryStream bytes(current);
    Geom1partrecordPart withVoids;
    withVoids.deserializeRaw(bytes);
    EXPECT_TRUE(withVoids.voidsLabeled);
    EXPECT_EQ(withVoids.getNumFiniteVoids(), 2);
    EXPECT_EQ(withVoids.getType(), 0);
}

TEST_F(Geom1Record, BinaryRoundTrip)
{
    // Stored order, not sorted, type -1, with a history attribute.
    const double coords[] = {2.0, 1.0};
    int up[] = {0, 1}, down[] = {1, 0};
    // The falling coordinates show that reading keeps the stored order; sorting would give 1, 2.
    Geom1Part part(-1, coords, 2, {up, down}, 2, 1e-6);
    part.setIdentityAssocHistory(false);
    for (const char* compat : {"5.5", "4.0"}) {
        const std::vector<char> bytes = binaryRecord(part, compat);
        ISerialBinaryMemoryStream in(bytes);
        Geom1Part back;
        back.deserializeRaw(in);
        EXPECT_EQ(back.getGTol(), 1e-6) << compat;
        EXPECT_EQ(coordsOf(back), (std::vector<double>{2.0, 1.0})) << compat;
        EXPECT_EQ(sidesOf(back), (Sides{{0, 1}, {1, 0}})) << compat;
        EXPECT_EQ(back.getType(), 1) << "derived from the entities";
        EXPECT_EQ(back.getResTol(), 1e-10);
        EXPECT_NE(back.getAssocHistory(), nullptr);
        EXPECT_NE(back.getVtx(0), part.getVtx(0));
    }

    // Through the generic serializer and the factory.
    std::vector<char> framed;
    OSerialBinaryMemoryStream out(framed);
    // The cast to the base selects the generic operator, whose output lets the reader create an
    // object of the right class. The raw record alone names no class, so its reader must already
    // have a part.
    out << static_cast<const vnbase::Serializable&>(part);
    ISerialBinaryMemoryStream in(framed);
    std::shared_ptr<vnbase::Serializable> object;
    in >> object;
    const auto read = std::dynamic_pointer_cast<Geom1Part>(object);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(sidesOf(*read), (Sides{{0, 1}, {1, 0}}));
}

TEST_F(Geom1Record, VersionsAndDamagedRecords)
{
    // In order: version 0, type 1, tolerance, count, two coordinates, two pairs. 77 stands behind
    // the record and must be the next value read, which shows that neither a flag nor an attribute
    // count was consumed.
    const std::vector<char> versionZero =
        bytesOf([](OSerialStream& s) { s << 0 << 1 << 1e-3 << 2 << 0.0 << 1.0 << 1 << 0 << 0 << 1 << 77; });
    ISerialBinaryMemoryStream old(versionZero);
    Geom1partrecordPart zero;
    zero.deserializeRaw(old);
    EXPECT_EQ(sidesOf(zero), (Sides{{1, 0}, {0, 1}}));
    EXPECT_EQ(zero.getGTol(), 1e-3);
    EXPECT_FALSE(zero.voidsLabeled);
    int next;
    old >> next;
    EXPECT_EQ(next, 77) << "a version-0 record ends after the pairs";

    const struct {
        const char* what;
        int version, count;
        const char* key;
    } refused[] = {
        {"newer", 3, 0, "Incompatible_native_file_version"},
        {"negative version", -1, 0, "Incompatible_native_file_version"},
        {"negative count", 2, -1, "Internal_geometry_error"},
        {"count beyond the data", 2, INT_MAX, END_OF_FILE_REACHED},
    };
    // In the last case INT_MAX coordinates are announced but one is present, so the read has to
    // fail with the end-of-file error. The tolerance 1e-3 stands before the count, yet it must not
    // reach the part.
    for (const auto& r : refused) {
        const std::vector<char> bytes =
            bytesOf([&](OSerialStream& s) { s << r.version << -1 << true << 1e-3 << r.count << 0.5; });
        ISerialBinaryMemoryStream in(bytes);
        Geom1Part part;
        const auto e = thrownBy([&] { part.deserializeRaw(in); });
        EXPECT_EQ(e.getMessage(0), r.key) << r.what;
        EXPECT_EQ(part.getNumVtx(), 0) << r.what;
        EXPECT_EQ(part.getGTol(), Geom1Part().getGTol()) << r.what;
    }

    // A domain number that no two vertices can bound.
    const std::vector<char> farDomain =
        bytesOf([](OSerialStream& s) { s << 2 << -1 << true << 1e-3 << 2 << 0.0 << 1.0 << INT_MAX << 0 << 0 << 1; });
    ISerialBinaryMemoryStream far(farDomain);
    Geom1Part unread;
    EXPECT_EQ(thrownBy([&] { unread.deserializeRaw(far); }).getMessage(0), "Internal_geometry_error");
    EXPECT_EQ(unread.getNumVtx(), 0);

    // Numbers that contradict the stored type.
    const std::vector<char> contradicting =
        bytesOf([](OSerialStream& s) { s << 2 << 0 << true << 1e-3 << 2 << 0.0 << 1.0 << 1 << 0 << 0 << 1; });
    ISerialBinaryMemoryStream in(contradicting);
    Geom1Part part;
    const auto e = thrownBy([&] { part.deserializeRaw(in); });
    EXPECT_EQ(e.getParamFirst(0, 0), "Point objects must not contain domains: Vertex");

    // A refused record leaves a part read before as it was: a type outside the part's kinds,
    // and a record that ends before its attributes.
    const std::vector<char> good =
        bytesOf([](OSerialStream& s) { s << 2 << 1 << true << 1e-3 << 2 << 0.0 << 1.0 << 1 << 0 << 0 << 1 << 0; });
    // Type, flag, tolerance, count and coordinate differ from the good record, so a field stored
    // too early would show below.
    const std::vector<char> badType =
        bytesOf([](OSerialStream& s) { s << 2 << 7 << false << 0.5 << 1 << 3.0 << 0 << 0 << 0; });
    const std::vector<char> noAttributes =
        bytesOf([](OSerialStream& s) { s << 2 << -1 << false << 0.5 << 1 << 3.0 << 0 << 0; });
    Geom1partrecordPart kept;
    ISerialBinaryMemoryStream goodIn(good);
    kept.deserializeRaw(goodIn);
    // The same part takes both bad records in turn, so the second read starts from a part that has
    // already refused one.
    for (const auto& [what, record] : {std::pair{"type", badType}, std::pair{"no attributes", noAttributes}}) {
        ISerialBinaryMemoryStream badIn(record);
        EXPECT_THROW(kept.deserializeRaw(badIn), vnbase::Exception) << what;
        EXPECT_EQ(sidesOf(kept), (Sides{{1, 0}, {0, 1}})) << what;
        EXPECT_EQ(kept.getType(), 1) << what;
        EXPECT_EQ(kept.getGTol(), 1e-3) << what;
        EXPECT_TRUE(kept.voidsLabeled) << what;
    }
}

}  // namespace
