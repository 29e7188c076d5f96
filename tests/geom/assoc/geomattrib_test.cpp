#include "tqgeom/geomattrib.h"

#include "../../common/serial/serialtestutil.h"
#include "assoctesting.h"
#include "onlyfactory.h"
#include "thrown.h"
#include "tqutil/prop.h"
#include "tqutil/serialstream.h"
#include "tqutil/utilserialfactory.h"
#include "tqutil/vectorint.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using vngeom::AssocAttrib;
using vngeom::AssocHistoryAttrib;
using vngeom::ExtAssocAttrib;
using vngeom::GeomAssoc;

// The base library's factory reads the VectorInt fields back.
using GeomAttribTest = OnlyFactoryTest<vnutil::UtilSerialFactory>;

std::shared_ptr<GeomAssoc> sampleMap()
{
    auto m = std::make_shared<GeomAssoc>(1);
    m->setAssocMapFromLabels(0, {1, ~0}, 2);
    // The extra map has the shape of the domain map.
    m->setAssocMapFromLabels(1, {0, 1}, 2);
    m->extraDomainMap = Sparse::eye(2, 2);
    return m;
}

std::vector<int> mapRecord(const GeomAssoc& m)
{
    std::vector<int> ints;
    m.getSerialization(GeomAssoc::VERSION, ints);
    return ints;
}

// The text and binary forms of a record: header, then one VectorInt holding ints.
struct Forms {
    std::string text;
    std::vector<char> bytes;
};

Forms written(const vnbase::Attribute& a)
{
    vnbase::Prop options;
    Forms f;
    std::ostringstream text;
    OSerialTextStream textOut(text);
    a.serializeRaw(textOut, options);
    f.text = text.str();
    OSerialBinaryMemoryStream binaryOut(f.bytes);
    a.serializeRaw(binaryOut, options);
    return f;
}

Forms expected(int version, std::vector<int> ints)
{
    auto shared = std::make_shared<std::vector<int>>(std::move(ints));
    const vnutil::VectorInt field(shared);
    Forms f;
    std::ostringstream text;
    OSerialTextStream textOut(text);
    textOut << field;
    f.text = "0 " + std::to_string(version) + " # version\n1 # nof attribute fields\n" + text.str();
    std::vector<char> fieldBytes;
    OSerialBinaryMemoryStream binaryOut(fieldBytes);
    binaryOut << field;
    f.bytes = Layout().u(0).i(version).i(1).bytes();
    f.bytes.insert(f.bytes.end(), fieldBytes.begin(), fieldBytes.end());
    return f;
}

template <typename A>
std::shared_ptr<A> readBack(const std::vector<char>& bytes)
{
    ISerialBinaryMemoryStream in(bytes);
    auto a = std::make_shared<A>();
    a->deserializeRaw(in);
    return a;
}

template <typename T>
std::shared_ptr<T> held(const vnbase::Attribute& a)
{
    return vnboost::any_cast<std::shared_ptr<T>>(a.toAny());
}

TEST_F(GeomAttribTest, RecordsInBothEncodings)
{
    const auto map = sampleMap();
    const auto history = std::make_shared<AssocHistory>(std::vector<std::shared_ptr<GeomAssoc>>{nullptr, map});
    std::vector<int> historyInts;
    history->getSerialization(AssocHistory::VERSION, historyInts);

    const AssocAttrib assoc(map);
    const ExtAssocAttrib ext(map);
    const AssocHistoryAttrib hist(history);
    const AssocAttrib emptyAssoc;
    const AssocHistoryAttrib emptyHist;
    const struct {
        const char* label;
        const vnbase::Attribute& attribute;
        const char* id;
        int version;
        std::vector<int> ints;
    } cases[] = {
        {"map", assoc, "AssocAttrib", 3, mapRecord(*map)},
        {"extra map", ext, "ExtAssocAttrib", 3, mapRecord(*map)},
        {"history", hist, "AssocHistoryAttrib", 2, historyInts},
        {"empty map", emptyAssoc, "AssocAttrib", 3, {}},
        {"empty history", emptyHist, "AssocHistoryAttrib", 2, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.attribute.getClassID(), c.id) << c.label;
        EXPECT_EQ(c.attribute.getNofFields(), 1) << c.label;
        const Forms got = written(c.attribute);
        const Forms want = expected(c.version, c.ints);
        EXPECT_EQ(got.text, want.text) << c.label;
        EXPECT_EQ(got.bytes, want.bytes) << c.label;
    }

    const auto mapBack = held<GeomAssoc>(*readBack<AssocAttrib>(written(assoc).bytes));
    ASSERT_NE(mapBack, nullptr);
    EXPECT_NE(mapBack, map);
    EXPECT_EQ(mapRecord(*mapBack), mapRecord(*map));
    const auto historyBack = held<AssocHistory>(*readBack<AssocHistoryAttrib>(written(hist).bytes));
    ASSERT_NE(historyBack, nullptr);
    EXPECT_NE(historyBack, history);
    EXPECT_EQ(historyBack->getParentIndex(0), 1);
    EXPECT_EQ(mapRecord(*historyBack->getParentMap(0)), mapRecord(*map));
    EXPECT_EQ(held<GeomAssoc>(*readBack<AssocAttrib>(written(AssocAttrib()).bytes)), nullptr);
    EXPECT_EQ(held<AssocHistory>(*readBack<AssocHistoryAttrib>(written(AssocHistoryAttrib()).bytes)), nullptr);
}

TEST_F(GeomAttribTest, CopiedOnConstructionSharedThroughAny)
{
    const auto map = sampleMap();
    AssocAttrib a(map);
    map->setAssocMapFromLabels(0, {0, 1}, 2);
    EXPECT_EQ(show(held<GeomAssoc>(a)->maps[0][0]), "2x2 (0,1)=1 (1,0)=-1");
    a.fromAny(vnboost::any(map));
    EXPECT_EQ(held<GeomAssoc>(a), map);

    const auto history = std::make_shared<AssocHistory>(map);
    AssocHistoryAttrib h(history);
    EXPECT_NE(held<AssocHistory>(h)->getParentMap(0), map);
    h.fromAny(vnboost::any(history));
    EXPECT_EQ(held<AssocHistory>(h), history);

    EXPECT_THROW(a.fromAny(vnboost::any(history)), vnboost::bad_any_cast);
    EXPECT_THROW(h.fromAny(vnboost::any()), vnboost::bad_any_cast);
    EXPECT_EQ(held<GeomAssoc>(a), map);
    EXPECT_EQ(held<AssocHistory>(h), history);
}

TEST_F(GeomAttribTest, BadRecordsLeaveTheAttribute)
{
    const auto map = sampleMap();
    AssocAttrib a(map);
    const auto before = held<GeomAssoc>(a);
    std::vector<std::shared_ptr<vnbase::Serializable>> none;
    auto ints = std::make_shared<std::vector<int>>(std::vector<int>{2, 1});
    std::vector<std::shared_ptr<vnbase::Serializable>> badVersion{std::make_shared<vnutil::VectorInt>(ints)};
    std::vector<std::shared_ptr<vnbase::Serializable>> notInts{std::make_shared<AssocAttrib>()};
    const struct {
        const char* label;
        int format;
        std::vector<std::shared_ptr<vnbase::Serializable>>& fields;
        const char* source;
        const char* key;
    } cases[] = {
        {"leading number 1, fields not read", 1, none, "geomattrib", "Incompatible_native_file_version"},
        {"no field", 0, none, "geomattrib", "Internal_geometry_error"},
        {"field not a VectorInt", 0, notInts, "geomattrib", "Internal_geometry_error"},
        {"map record of a stored version below 3", 0, badVersion, "geomassoc", "TOLVEX_assertion_failure"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(key(thrownBy([&] { a.init(c.format, 3, c.fields); }), c.source), c.key) << c.label;
        EXPECT_EQ(held<GeomAssoc>(a), before) << c.label;
    }
    AssocHistoryAttrib h;
    EXPECT_EQ(key(thrownBy([&] { h.init(1, 2, none); }), "geomattrib"), "Incompatible_native_file_version");
}

}  // namespace
