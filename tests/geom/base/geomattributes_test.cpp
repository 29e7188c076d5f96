#include "fakegeom.h"

#include "../assoc/assoctesting.h"
#include "onlyfactory.h"
#include "serialtesting.h"
#include "thrown.h"
#include "tqgeom/assochistory.h"
#include "tqgeom/geomattrib.h"
#include "tqgeom/geomserialfactory.h"
#include "tqutil/prop.h"
#include "tqutil/vectorint.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using GeomAttributes = OnlyFactoryTest<vngeom::GeomSerialFactory>;
using AttributePtr = std::shared_ptr<vnbase::Attribute>;

// An attribute class under another class id, so that a lookup finds a value of the wrong type.
template <typename A>
class Renamed : public A {
public:
    explicit Renamed(std::string id) : id_(std::move(id)) {}
    std::string getClassID() const override { return id_; }

private:
    std::string id_;
};

// A 1D map whose vertex map takes 3 input vertices to 2 output vertices.
std::shared_ptr<vngeom::GeomAssoc> vertexMap(double sign)
{
    auto map = std::make_shared<vngeom::GeomAssoc>(1);
    map->setAssocMapFromTriplet(0, 0, {0, 1}, {2, 0}, {sign, 1.0}, 2, 3);
    return map;
}

AttributePtr assocAttrib(const std::shared_ptr<vngeom::GeomAssoc>& map)
{
    return std::make_shared<vngeom::AssocAttrib>(map);
}

AttributePtr historyAttrib()
{
    return std::make_shared<vngeom::AssocHistoryAttrib>(std::make_shared<AssocHistory>(1, 1));
}

FakeGeom lineGeom()
{
    FakeGeom g;
    g.sdim = 1;
    g.numEnt = {0, 0};
    return g;
}

TEST(GeomAttributesList, LookupTakesTheFirstAndRemovalTakesAll)
{
    FakeGeom g = lineGeom();
    const AttributePtr first = assocAttrib(vertexMap(1.0)), history = historyAttrib(),
                       second = assocAttrib(vertexMap(-1.0));
    AttributePtr ext = std::make_shared<vngeom::ExtAssocAttrib>(vertexMap(1.0));
    g.attributes = {first, history, second};
    g.addAttrib(ext);

    EXPECT_EQ(g.getAttrib("AssocAttrib"), first);
    EXPECT_EQ(g.getAttrib("Nothing"), nullptr);
    EXPECT_EQ(g.getGeomAssoc(), vnboost::any_cast<std::shared_ptr<vngeom::GeomAssoc>>(first->toAny()));

    g.rmAttrib("AssocAttrib");
    EXPECT_EQ(g.attributes, (std::vector<AttributePtr>{history, ext}));
    EXPECT_EQ(g.getGeomAssoc(), nullptr) << "the extended map has a class id of its own";
}

TEST(GeomAttributesList, WrongValueTypesAreBadAnyCasts)
{
    FakeGeom g = lineGeom();
    g.attributes = {std::make_shared<Renamed<vngeom::AssocAttrib>>("AssocHistoryAttrib"),
                    std::make_shared<Renamed<vngeom::AssocHistoryAttrib>>("AssocAttrib")};
    EXPECT_THROW(g.getAssocHistory(), vnboost::bad_any_cast);
    EXPECT_THROW(g.getGeomAssoc(), vnboost::bad_any_cast);
    EXPECT_EQ(g.attributes.size(), 2u);
}

TEST(GeomAttributesList, SetAssocHistorySharesAnExistingAttributeAndCopiesANewOne)
{
    const auto change = [](AssocHistory& h) { h.fromTriplet(0, 0, 0, {0}, {0}, {1.0}, 1, 1); };
    const auto vertexEntries = [](const Geom& g) {
        return g.getAssocHistory()->getParentMap(0)->maps[0][0].getNnz();
    };

    FakeGeom without = lineGeom();
    const AttributePtr other = assocAttrib(vertexMap(1.0));
    without.attributes = {other};
    without.setAssocHistory(nullptr);
    EXPECT_EQ(without.attributes, std::vector<AttributePtr>{other});

    auto h = std::make_shared<AssocHistory>(1, 1);
    without.setAssocHistory(h);
    ASSERT_EQ(without.attributes.size(), 2u);
    EXPECT_NE(without.getAssocHistory(), h);
    change(*h);
    EXPECT_EQ(vertexEntries(without), 0u) << "a new attribute keeps its own copy";

    FakeGeom with = lineGeom();
    with.attributes = {historyAttrib(), other};
    h = std::make_shared<AssocHistory>(1, 1);
    with.setAssocHistory(h);
    EXPECT_EQ(with.getAssocHistory(), h);
    change(*h);
    EXPECT_EQ(vertexEntries(with), 1u) << "an existing attribute shares h";

    with.setAssocHistory(nullptr);
    EXPECT_EQ(with.attributes, std::vector<AttributePtr>{other});
    EXPECT_EQ(with.getAssocHistory(), nullptr);
}

TEST(GeomAttributesList, IdentityHistoryOfATwoDimensionalPart)
{
    for (const bool negate : {false, true}) {
        Fake2Part part;
        part.numEnt = {4, 4, 1};
        part.setIdentityAssocHistory(negate);
        const auto history = part.getAssocHistory();
        ASSERT_NE(history, nullptr);
        ASSERT_EQ(history->getNParents(), 1);
        EXPECT_EQ(history->getParentIndex(0), 0);
        const auto& maps = history->getParentMap(0)->maps;
        const std::string identity = "4x4 (0,0)=1 (1,1)=1 (2,2)=1 (3,3)=1";
        EXPECT_EQ(show(maps[0][0]), identity) << negate;
        EXPECT_EQ(show(maps[1][1]), negate ? "4x4 (0,0)=-1 (1,1)=-1 (2,2)=-1 (3,3)=-1" : identity) << negate;
        EXPECT_EQ(show(maps[2][2]), "2x2 (0,0)=1 (1,1)=1") << "the exterior is included";
    }
}

TEST_F(GeomAttributes, RecordInBothEncodings)
{
    FakeGeom g = lineGeom();
    g.attributes = {assocAttrib(vertexMap(1.0)), historyAttrib()};
    const vnbase::Attribute &a = *g.attributes[0], &b = *g.attributes[1];

    vnbase::Prop all;
    all.setString("assocattrib", "on");
    const auto record = [&](vnbase::Prop& opts) { return [&](OSerialStream& s) { g.serializeAttributes(s, opts); }; };
    const std::string attributeText = textOf([&](OSerialStream& s) { s << a; }) + "\n" +
                                      textOf([&](OSerialStream& s) { s << b; }) + "\n";
    EXPECT_EQ(textOf(record(all)), "# Attributes\n2 # nof attributes\n" + attributeText);
    EXPECT_EQ(bytesOf(record(all)), bytesOf([&](OSerialStream& s) { s << 2 << a << b; }));

    vnbase::Prop off;
    off.setString("assocattrib", "off");
    EXPECT_EQ(textOf(record(off)), "# Attributes\n0 # nof attributes\n");
    EXPECT_EQ(bytesOf(record(off)), bytesOf([](OSerialStream& s) { s << 0; }));

    vnbase::Prop none;
    EXPECT_EQ(textOf(record(none)), textOf(record(all)));

    // A value of another type is the property set's type error, not a failed cast.
    vnbase::Prop number;
    number.setInt("assocattrib", 1);
    EXPECT_EQ(thrownBy([&] { textOf(record(number)); }).getMessage(0), "Internal_error_property_processing");
}

TEST_F(GeomAttributes, ReadingAppendsAndDropsAnAssocAttribWithoutMap)
{
    FakeGeom source = lineGeom();
    source.attributes = {std::make_shared<vngeom::AssocAttrib>(), historyAttrib(), assocAttrib(vertexMap(-1.0))};
    vnbase::Prop opts;
    const std::string text = textOf([&](OSerialStream& s) { source.serializeAttributes(s, opts); });
    const std::vector<char> bytes = bytesOf([&](OSerialStream& s) { source.serializeAttributes(s, opts); });

    std::istringstream textIn(text);
    ISerialTextStream fromText(textIn);
    ISerialBinaryMemoryStream fromBytes(bytes);
    for (ISerialStream* in : {static_cast<ISerialStream*>(&fromText), static_cast<ISerialStream*>(&fromBytes)}) {
        FakeGeom g = lineGeom();
        const AttributePtr front = historyAttrib();
        g.attributes = {front};
        g.deserializeAttributes(*in);
        ASSERT_EQ(g.attributes.size(), 3u);
        EXPECT_EQ(g.attributes[0], front);
        EXPECT_EQ(g.attributes[1]->getClassID(), "AssocHistoryAttrib");
        g.rmAttrib("AssocHistoryAttrib");
        EXPECT_EQ(show(g.getGeomAssoc()->maps[0][0]), "2x3 (0,2)=-1 (1,0)=1");
    }
}

TEST_F(GeomAttributes, DamagedRecordsAreRefused)
{
    const std::vector<char> negative = bytesOf([](OSerialStream& s) { s << -1; });
    const std::vector<char> notAnAttribute = bytesOf([](OSerialStream& s) { s << 1 << vnutil::VectorInt(); });
    const std::vector<char> beyondTheData = bytesOf([](OSerialStream& s) { s << 1000000000; });
    for (const auto* bytes : {&negative, &notAnAttribute}) {
        ISerialBinaryMemoryStream in(*bytes);
        FakeGeom g = lineGeom();
        const auto e = thrownBy([&] { g.deserializeAttributes(in); });
        EXPECT_EQ(e.getFile(0), "geom");
        EXPECT_EQ(e.getMessage(0), "Internal_geometry_error");
        EXPECT_TRUE(g.attributes.empty());
    }
    ISerialBinaryMemoryStream in(beyondTheData);
    FakeGeom g = lineGeom();
    EXPECT_EQ(thrownBy([&] { g.deserializeAttributes(in); }).getMessage(0), "End_of_file_reached");

    // Objects whose attribute lists hold objects with attribute lists, without end: refused
    // before the stack runs out.
    const std::vector<char> nested = bytesOf([](OSerialStream& s) {
        s << 1;
        for (int k = 0; k < 20000; ++k)
            s << std::string("Geom1") << 2 << -1 << true << 0.0 << 0 << 1;
        s << std::string("Geom1") << 2 << -1 << true << 0.0 << 0 << 0;
    });
    ISerialBinaryMemoryStream deep(nested);
    FakeGeom holder = lineGeom();
    EXPECT_EQ(thrownBy([&] { holder.deserializeAttributes(deep); }).getMessage(0), "Error_reading_file");
}

TEST(GeomAttributesList, HistoryFromObjectsTransposesTheirOwnMaps)
{
    std::vector<FakeGeom> objects(3, lineGeom());
    objects[0].attributes = {assocAttrib(vertexMap(1.0))};
    objects[1].attributes = {historyAttrib()};
    objects[2].attributes = {assocAttrib(vertexMap(-1.0))};
    std::vector<std::shared_ptr<Geom>> geoms;
    for (const FakeGeom& g : objects)
        geoms.push_back(std::make_shared<FakeGeom>(g));
    geoms.push_back(nullptr);

    const AssocHistory history(geoms);
    ASSERT_EQ(history.getNParents(), 2);
    EXPECT_EQ(history.getParentIndex(0), 0);
    EXPECT_EQ(history.getParentIndex(1), 2);
    EXPECT_EQ(show(history.getParentMap(0)->maps[0][0]), "3x2 (0,1)=1 (2,0)=1");
    EXPECT_EQ(show(history.getParentMap(1)->maps[0][0]), "3x2 (0,1)=1 (2,0)=-1");
    EXPECT_NE(history.getParentMap(0), geoms[0]->getGeomAssoc());
    EXPECT_EQ(show(geoms[0]->getGeomAssoc()->maps[0][0]), "2x3 (0,2)=1 (1,0)=1") << "the object's own map stays";
}

}  // namespace
