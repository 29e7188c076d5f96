/*
 * Checks point geometry in three stages: what construction and the query interface answer, what is
 * refused by operations, type checks and casts, and how the record is written and read. The record
 * tests call serializeRaw and deserializeRaw directly and use Geom0Point to reach the attribute
 * list and the void flag. Expected records are composed field by field on the same stream classes,
 * so a change of field order or width shows as a mismatch. Objects that are read into start with
 * values unlike those in the record, which makes a field that was not restored visible.
 */
#include "tqgeom/geom0.h"

#include "fakegeom.h"
#include "onlyfactory.h"
#include "serialtesting.h"
#include "thrown.h"
#include "tqgeom/geomattrib.h"
#include "tqgeom/geomserialfactory.h"
#include "tqutil/prop.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Point geometry with its protected state in reach.
class Geom0Point : public Geom0 {
public:
    using Geom0::Geom0;
    using Geom0::attributes;
    using Geom0::voidsLabeled;
};

using Geom0Record = OnlyFactoryTest<vngeom::GeomSerialFactory>;

// The two attributes have different classes, so a test that reads them back can tell their order
// by class id.
std::vector<std::shared_ptr<vnbase::Attribute>> twoAttributes()
{
    auto map = std::make_shared<vngeom::GeomAssoc>(0);
    map->setAssocMapFromLabels(0, {0}, 1);
    return {std::make_shared<vngeom::AssocAttrib>(map),
            std::make_shared<vngeom::AssocHistoryAttrib>(std::make_shared<AssocHistory>(1, 0))};
}

TEST(Geom0, ConstructorsAndCounts)
{
    // Type and point count are independent: typed has a type but no point. The second argument is
    // reduced to at most one point, so pointed asks for 5 and reports 1.
    const Geom0 fresh, typed(0), pointed(0, 5, 0.0), tolerant(-1, 0, 1e-3);
    EXPECT_EQ(fresh.getType(), -1);
    EXPECT_EQ(typed.getType(), 0);
    EXPECT_EQ(typed.getGTol(), 1e-10);
    EXPECT_EQ(pointed.getGTol(), 1e-10) << "a gtol of 0 becomes the default";
    EXPECT_EQ(tolerant.getGTol(), 1e-3);
    for (const Geom0* empty : {&fresh, &typed, &tolerant}) {
        EXPECT_EQ(empty->getNumVtx(), 0);
        EXPECT_EQ(empty->getNumDom(), 0);
        EXPECT_EQ(empty->getNumConComp(), 0);
        EXPECT_EQ(empty->getNumEnt(0), 0);
    }
    EXPECT_EQ(pointed.getNumVtx(), 1);
    EXPECT_EQ(pointed.getNumDom(), 1);
    EXPECT_EQ(pointed.getNumConComp(), 1);
}

TEST(Geom0, AnswersOfThePointInterface)
{
    const Geom0 p(0, 1, 0.0);
    EXPECT_EQ(p.getSDim(), 0);
    EXPECT_EQ(p.getClassID(), "Geom0");
    // In dimension 0 the one point is vertex and domain at once, so the entity count of dimension
    // 0 is 1 and higher dimensions have nothing.
    EXPECT_EQ(p.getNumEnt(0), 1);
    EXPECT_EQ(p.getNumEnt(1), 0);
    EXPECT_EQ(p.getNumEdg(), 0);
    EXPECT_EQ(p.getNumFiniteVoids(), 0);
    EXPECT_EQ(p.getNumParts(), 1);
    EXPECT_TRUE(p.isSolid());
    EXPECT_TRUE(p.isEntityLinear(1, 0));
    EXPECT_FALSE(p.isVirtualGeom() || p.isVirtual(0, 0) || p.isAssembly());
    EXPECT_EQ(p.getEdgCrvSense(0), 1);
    EXPECT_EQ(p.getBndMfdSense(0), 1);
    EXPECT_EQ(p.makeBox(GeomMesh::SecondBox)->getDim(), 0);

    // Starting from 3 by 3 shows that the call reshapes the array: no coordinate rows, and one
    // column for the one point.
    Array<double, 2> coords(3, 3);
    p.getVtxCoord(coords);
    EXPECT_EQ(coords.dim(0), 0u);
    EXPECT_EQ(coords.dim(1), 1u);
    Array<int, 2> upDown(1, 1), edgVtx(2, 1);
    // The marker tells an untouched array from a rewritten one. getUpDownExt, in contrast, does
    // reshape its 1 by 1 argument to 2 by 0.
    edgVtx.data()[0] = 7;
    p.getUpDownExt(upDown);
    EXPECT_EQ(upDown.dim(0), 2u);
    EXPECT_EQ(upDown.dim(1), 0u);
    p.getEdgVtx(edgVtx);
    EXPECT_EQ(edgVtx.numel(), 2u);
    EXPECT_EQ(edgVtx.data()[0], 7) << "left untouched";
    std::vector<std::pair<bool, int>> isol{{true, 3}};
    p.getVtxIsolDomExt(isol);
    EXPECT_EQ(isol.size(), 1u);
}

TEST(Geom0, RefusedOperationsAndTypeChecks)
{
    Geom0 p(0, 1, 0.0);
    LinearEntityData data;
    const std::function<void()> refused[] = {
        [&] { p.getLinearEntityData(0, 0, data); },
        [&] { p.getEdgePolygon(0, false); },
        [&] { p.computeEdgePolygons(); },
        [&] { p.getDomAdj(); },
        [&] { p.getDomAdjPartial({}); },
        [&] { p.computeEdgePolygon(0); },
    };
    for (const auto& call : refused) {
        const auto e = thrownBy(call);
        EXPECT_EQ(e.getMessage(0), "Unsupported_operation_on_this_type_of_object");
        EXPECT_EQ(e.nParams(0), 0);
    }

    // Both calls must return quietly, since an exception here would end the test. For type 1 the
    // rejected value travels as text in the first parameter pair.
    p.checkType(-1);
    p.checkType(0);
    const auto e = thrownBy([&] { p.checkType(1); });
    EXPECT_EQ(e.getFile(0), "geom0");
    EXPECT_EQ(e.getMessage(0), "Internal_geometry_error");
    ASSERT_EQ(e.nParams(0), 1);
    EXPECT_EQ(e.getParamFirst(0, 0), "Invalid geometry object type:");
    EXPECT_EQ(e.getParamSecond(0, 0), "1");
}

TEST(Geom0, CastsAcceptPointGeometryOnly)
{
    const std::shared_ptr<Geom> point = std::make_shared<Geom0>(0, 1, 0.0);
    EXPECT_EQ(geom0_cast(point), point);
    EXPECT_EQ(&geom0_cast(*point), point.get());

    const std::shared_ptr<Geom> part = std::make_shared<Fake2Part>();
    // This object reports space dimension 0 without being a Geom0, so a cast that looked at the
    // dimension alone would let it through.
    FakeGeom noPointClass;
    noPointClass.sdim = 0;
    const std::function<void()> refused[] = {
        [&] { geom0_cast(part); },
        [&] { geom0_cast(*part); },
        [&] { geom0_cast(std::shared_ptr<Geom>()); },
        [&] { geom0_cast(noPointClass); },
    };
    for (const auto& cast : refused) {
        const auto e = thrownBy(cast);
        EXPECT_EQ(e.getMessage(0), "Internal_geometry_error");
        EXPECT_EQ(e.getDetail(0), "Geom0 object expected");
    }
}

TEST_F(Geom0Record, VersionOneInBothEncodingsAndBack)
{
    Geom0Point p(0, 1, 1e-6);
    p.attributes = twoAttributes();
    const vnbase::Attribute &a = *p.attributes[0], &b = *p.attributes[1];
    // Even with this option set, the record is expected to hold both attributes: the count is 2,
    // and a and b follow.
    vnbase::Prop off;
    off.setString("assocattrib", "off");
    const auto record = [&](OSerialStream& s) { p.serializeRaw(s, off); };

    // Field order of the record: version, type, tolerance, point count. The attribute count and
    // the attributes come after these.
    const auto fields = [&](OSerialStream& s) { s << 1u << 0 << 1e-6 << 1; };
    // Only the text form carries the heading and the remark around the attribute count; the binary
    // form below has the bare 2 in that place.
    EXPECT_EQ(textOf(record), textOf(fields) + "# Attributes\n2 # nof attributes\n" +
                                  textOf([&](OSerialStream& s) { s << a << b; }));
    const std::vector<char> bytes = bytesOf(record);
    EXPECT_EQ(bytes, bytesOf([&](OSerialStream& s) {
                  fields(s);
                  s << 2 << a << b;
              }));

    std::istringstream text(textOf(record));
    ISerialTextStream fromText(text);
    ISerialBinaryMemoryStream fromBytes(bytes);
    // Both readers go through the same checks. The casts give the braced list one element type,
    // without which the loop would not compile.
    for (ISerialStream* in : {static_cast<ISerialStream*>(&fromText), static_cast<ISerialStream*>(&fromBytes)}) {
        Geom0Point back(-1, 0, 0.5);
        // The flag is not among the record's fields, so reading has to set it to true by itself.
        back.voidsLabeled = false;
        back.deserializeRaw(*in);
        EXPECT_EQ(back.getType(), 0);
        EXPECT_EQ(back.getGTol(), 1e-6);
        EXPECT_EQ(back.getNumVtx(), 1);
        EXPECT_TRUE(back.voidsLabeled);
        EXPECT_EQ(back.getResTol(), Geom0().getResTol());
        ASSERT_EQ(back.attributes.size(), 2u);
        EXPECT_EQ(back.attributes[0]->getClassID(), "AssocAttrib");
        EXPECT_EQ(back.attributes[1]->getClassID(), "AssocHistoryAttrib");
    }
}

TEST_F(Geom0Record, OlderNewerAndDamagedRecords)
{
    // Version 0 has no attribute list. The 77 stands where version 1 would have its attribute
    // count, so a reader that went on too far would consume it.
    const std::vector<char> versionZero = bytesOf([](OSerialStream& s) { s << 0u << -1 << 1e-3 << 1 << 77; });
    ISerialBinaryMemoryStream in(versionZero);
    Geom0Point old;
    old.deserializeRaw(in);
    EXPECT_EQ(old.getGTol(), 1e-3);
    EXPECT_EQ(old.getNumConComp(), 1);
    EXPECT_TRUE(old.attributes.empty());
    int next;
    in >> next;
    EXPECT_EQ(next, 77) << "a version-0 record ends after the point count";

    // The first two rows are newer than version 1. Taken as a signed int, 0xffffffff would be -1
    // and slip past a "greater than 1" test. The last two rows have point counts outside 0 to 1,
    // which reading refuses although the constructor reduces a 5 to 1.
    const struct {
        unsigned int version;
        int points;
        const char* key;
    } refused[] = {
        {2, 1, "Incompatible_native_file_version"},
        {0xffffffffu, 1, "Incompatible_native_file_version"},
        {1, 5, "Internal_geometry_error"},
        {0, -1, "Internal_geometry_error"},
    };
    for (const auto& r : refused) {
        const std::vector<char> bytes = bytesOf([&](OSerialStream& s) { s << r.version << 0 << 1e-3 << r.points; });
        ISerialBinaryMemoryStream damaged(bytes);
        Geom0Point p(-1, 0, 0.5);
        const auto e = thrownBy([&] { p.deserializeRaw(damaged); });
        EXPECT_EQ(e.getFile(0), "geom0");
        EXPECT_EQ(e.getMessage(0), r.key) << r.version << " " << r.points;
        EXPECT_EQ(p.getNumConComp(), 0) << "the point count is never stored out of range";
        // Selects the two version rows. Their record holds type 0, so a type still at -1 shows
        // that the version was judged before any field was stored.
        if (r.points == 1) {
            EXPECT_EQ(p.getType(), -1) << "a newer record changes no field";
        }
    }

    // Only -1 and 0 are types of a point object: the save would refuse any other.
    const std::vector<char> solidType = bytesOf([](OSerialStream& s) { s << 1u << 5 << 1e-3 << 1; });
    ISerialBinaryMemoryStream typed(solidType);
    Geom0Point p;
    const auto e = thrownBy([&] { p.deserializeRaw(typed); });
    EXPECT_EQ(e.getFile(0), "geom0");
    EXPECT_EQ(e.getMessage(0), "Internal_geometry_error");
}

TEST_F(Geom0Record, DuplicateCopiesPointAndAttributes)
{
    Geom0Point p(0, 1, 1e-6);
    p.attributes = twoAttributes();
    // duplicate hands back a base pointer, so the cast also checks that the copy is again a Geom0.
    const auto dup = std::dynamic_pointer_cast<Geom0>(p.duplicate());
    ASSERT_NE(dup, nullptr);
    EXPECT_EQ(dup->getNumVtx(), 1);
    EXPECT_EQ(dup->getGTol(), 1e-6);
    ASSERT_NE(dup->getGeomAssoc(), nullptr);
    EXPECT_NE(dup->getAttrib("AssocAttrib"), p.attributes[0]) << "attributes are re-created";
}

}  // namespace
