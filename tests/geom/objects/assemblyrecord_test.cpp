#include "../base/serialtesting.h"
#include "../base/testassembly.h"
#include "onlyfactory.h"
#include "thrown.h"
#include "tqgeom/geom0.h"
#include "tqgeom/geom1assembly.h"
#include "tqgeom/geom2assembly.h"
#include "tqgeom/geom3assembly.h"
#include "tqgeom/geomserialfactory.h"
#include "tqgeom/initializegeom.h"
#include "tqtolvexgeom/tolvexserialfactory.h"
#include "tqutil/prop.h"
#include "tqutil/serialstream.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Records read back need the kernel's objects and the stand-in's parts; writing them, the
// geometry option checks.
class AssemblyRecord : public OnlyFactoryTest<vngeom::GeomSerialFactory, tqtolvexgeom::TolvexSerialFactory> {
protected:
    void SetUp() override
    {
        vngeom::initializeGeom();
        OnlyFactoryTest::SetUp();
    }
};

// The assemblies with the voids-labeled flag in reach.
template <class A>
class AssemblyrecordExposed : public A {
public:
    using A::A;
    using Geom::voidsLabeled;
};

std::shared_ptr<Geom1Part> assemblyrecordPart1(int type, const std::vector<double>& coords)
{
    return std::make_shared<Geom1Part>(type, coords.data(), static_cast<int>(coords.size()), 1e-10);
}

// Parts [0, 1] and [2, 3, 4].
std::shared_ptr<AssemblyrecordExposed<Geom1Assembly>> assemblyrecordOneD()
{
    auto a = std::make_shared<AssemblyrecordExposed<Geom1Assembly>>();
    std::vector<std::shared_ptr<Geom1Part>> parts{assemblyrecordPart1(1, {0, 1}), assemblyrecordPart1(1, {2, 3, 4})};
    a->initFromParts(-1, true, 1e-6, parts);
    return a;
}

std::string assemblyrecordText(const Geom& g, vnbase::Prop& opts)
{
    return textOf([&](OSerialStream& s) { g.serializeRaw(s, opts); });
}

std::string assemblyrecordText(const Geom& g)
{
    vnbase::Prop none;
    return assemblyrecordText(g, none);
}

// Reads the text record into a new A.
template <class A>
std::shared_ptr<AssemblyrecordExposed<A>> assemblyrecordRead(const std::string& record)
{
    std::istringstream text(record);
    ISerialTextStream in(text);
    auto a = std::make_shared<AssemblyrecordExposed<A>>();
    a->deserializeRaw(in);
    return a;
}

// A part with two finite voids and one domain: the block [0, 4]^3 around the blocks [1, 2]^3
// and [2.5, 3.5]^3.
tqtolvexgeom::PartTables assemblyrecordTwoVoids()
{
    const auto block = [](double lo, double hi) {
        return tqtolvexgeom::blockTables(vnvec::DVec3(lo, lo, lo), vnvec::DVec3(hi, hi, hi));
    };
    auto t = testassembly::withInner(testassembly::withInner(block(0, 4), block(1, 2), -1), block(2.5, 3.5), -2);
    t.numVoids = 2;
    t.numDomains = 1;
    return t;
}

// The text of a list of the map section.
std::string assemblyrecordList(const std::vector<int>& list)
{
    return textOf([&](OSerialStream& s) {
        s << static_cast<int>(list.size());
        s.writeComment("number of entities");
        for (int a : list)
            s << a;
        s.writeComment("");
    });
}

// The 1D record field by field, comment by comment.
TEST_F(AssemblyRecord, OneDimensionalLayout)
{
    const auto a = assemblyrecordOneD();
    a->init(-1, 1e-6, 1e-9);
    a->setIdentityAssocHistory(false);
    vnbase::Prop opts;
    const auto expected = [&](OSerialStream& s) {
        const auto item = [&s](auto value, const char* comment) {
            s << value;
            s.writeComment(comment);
        };
        item(1, "version");
        item(-1, "type");
        item(true, "voidsLabeled");
        item(1e-6, "gtol");
        item(1e-9, "resTol");
        s.writeComment("");
        item(2, "number of geoms");
        s.writeComment("Geoms");
        for (int p = 0; p < 2; ++p) {
            a->getPart(p)->serialize(s, opts);
            s.writeComment("");
        }
        s.writeComment("Map from part to assembly indices");
        for (const std::vector<int>& list : {std::vector<int>{0, 1}, {2, 3, 4}, {0, 1}, {0, 2, 3}}) {
            item(static_cast<int>(list.size()), "number of entities");
            for (int v : list)
                s << v;
            s.writeComment("");
        }
        s.writeComment("");
        a->serializeAttributes(s, opts);
    };
    EXPECT_EQ(assemblyrecordText(*a, opts), textOf(expected));

    vnbase::Prop older;
    older.setString("compat", "4.0");
    const std::string compat = assemblyrecordText(*a, older);
    EXPECT_EQ(compat.substr(0, 12), "0 # version\n");
    EXPECT_EQ(compat.find("voidsLabeled"), std::string::npos);
    const auto back = assemblyrecordRead<Geom1Assembly>(compat);
    EXPECT_FALSE(back->voidsLabeled);
    EXPECT_EQ(back->getPart2AssIxRef(), a->getPart2AssIxRef());
}

// Which release names write which 2D layout; both read back.
TEST_F(AssemblyRecord, ReleaseNamesChooseTheLayout)
{
    const auto a = assemblyOf<Geom2Assembly>(
        {testassembly::part(testassembly::unitBox(2)), testassembly::part(testassembly::unitBox(2))});
    const struct {
        const char* compat;
        const char* start;
        bool flag;
    } cases[] = {
        {nullptr, "2 # version\n", true}, {"3.5a", "1 # version\n", false}, {"4.0", "1 # version\n", false},
        {"4.0a", "1 # version\n", false}, {"4.2a", "2 # version\n", true}, {"4.3b", "2 # version\n", true},
        {"5.0", "2 # version\n", true},   {"5.1", "2 # version\n", true},   {"5.5", "2 # version\n", true},
    };
    for (const auto& c : cases) {
        vnbase::Prop opts;
        if (c.compat)
            opts.setString("compat", c.compat);
        const std::string text = assemblyrecordText(*a, opts);
        const std::string label = c.compat ? c.compat : "default";
        EXPECT_EQ(text.substr(0, 12), c.start) << label;
        EXPECT_EQ(text.find("voidsLabeled") < text.find("gtol"), c.flag) << label;
        const auto back = assemblyrecordRead<Geom2Assembly>(text);
        EXPECT_EQ(back->getPart2AssIxRef(), a->getPart2AssIxRef()) << label;
    }
}

// The top list of a part with two voids: with its voids in the current layout, without them in
// the older one.
TEST_F(AssemblyRecord, TopListsWithAndWithoutVoids)
{
    const auto a = assemblyOf<Geom3Assembly>({testassembly::part(assemblyrecordTwoVoids())});
    ASSERT_EQ(a->getPart2AssIxRef()[3][0], (std::vector<int>{-2, -1, 0, 1}));
    EXPECT_NE(assemblyrecordText(*a).find(assemblyrecordList({-2, -1, 0, 1})), std::string::npos);
    vnbase::Prop older;
    older.setString("compat", "4.0");
    const std::string compat = assemblyrecordText(*a, older);
    EXPECT_NE(compat.find(assemblyrecordList({0, 1})), std::string::npos);
    EXPECT_EQ(compat.find(assemblyrecordList({-2, -1, 0, 1})), std::string::npos);
    // The part still reports its voids, which the list read lacks: refused, not misnumbered.
    EXPECT_EQ(thrownBy([&] { assemblyrecordRead<Geom3Assembly>(compat); }).getMessage(0), "Internal_geometry_error");
    EXPECT_EQ(assemblyrecordRead<Geom3Assembly>(assemblyrecordText(*a))->getPart2AssIxRef(), a->getPart2AssIxRef());
}

// Round trips in both encodings keep maps, counts, tolerances and the flag; the generic reader
// makes each class from its class id.
TEST_F(AssemblyRecord, RoundTripsAndTheGenericReader)
{
    const auto one = assemblyrecordOneD();
    const auto two = testassembly::twoParts<Geom2Assembly>();
    const auto three = testassembly::twoParts<Geom3Assembly>();
    two->init(-1, 1e-5, 1e-8);
    for (const std::shared_ptr<Geom>& g : std::vector<std::shared_ptr<Geom>>{one, two, three}) {
        vnbase::Prop opts;
        const auto write = [&](OSerialStream& s) { g->serialize(s, opts); };
        std::istringstream text(textOf(write));
        ISerialTextStream fromText(text);
        const std::vector<char> bytes = bytesOf(write);
        ISerialBinaryMemoryStream fromBytes(bytes);
        for (ISerialStream* in : {static_cast<ISerialStream*>(&fromText), static_cast<ISerialStream*>(&fromBytes)}) {
            const std::string label = g->getClassID() + (in == &fromText ? " text" : " binary");
            const auto back = geom_cast(vnbase::Serializable::deserializePolymorphic(*in));
            ASSERT_EQ(back->getClassID(), g->getClassID()) << label;
            EXPECT_EQ(back->getGTol(), g->getGTol()) << label;
            EXPECT_EQ(back->getResTol(), g->getResTol()) << label;
            EXPECT_EQ(back->getNumFiniteVoids(), g->getNumFiniteVoids()) << label;
            EXPECT_EQ(back->calculateCheckSum(), g->calculateCheckSum()) << label;
            for (int d = 0; d <= g->getSDim(); ++d) {
                EXPECT_EQ(back->getNumEnt(d), g->getNumEnt(d)) << label;
                std::vector<int> ids, backIds;
                g->getEntityIndicesInPart(d, ids);
                back->getEntityIndicesInPart(d, backIds);
                EXPECT_EQ(backIds, ids) << label;
            }
            EXPECT_NO_THROW(back->checkValidityImpl(1e-6)) << label;
        }
    }
    const auto backTwo = assemblyrecordRead<Geom2Assembly>(assemblyrecordText(*two));
    EXPECT_EQ(backTwo->getPart2AssIxRef(), two->getPart2AssIxRef());
    EXPECT_EQ(backTwo->getAss2PartIxRef(), two->getAss2PartIxRef());
    EXPECT_EQ(backTwo->getNFiniteVoidsPartRef(), two->getNFiniteVoidsPartRef());
    EXPECT_FALSE(backTwo->voidsLabeled);
}

TEST_F(AssemblyRecord, EmptyAssembliesRoundTrip)
{
    for (const std::shared_ptr<Geom>& g : std::vector<std::shared_ptr<Geom>>{
             std::make_shared<Geom1Assembly>(), std::make_shared<Geom2Assembly>(), std::make_shared<Geom3Assembly>()}) {
        vnbase::Prop opts;
        const auto write = [&](OSerialStream& s) { g->serialize(s, opts); };
        const std::string text = textOf(write);
        std::istringstream textIn(text);
        ISerialTextStream fromText(textIn);
        const std::vector<char> bytes = bytesOf(write);
        ISerialBinaryMemoryStream fromBytes(bytes);
        for (ISerialStream* in : {static_cast<ISerialStream*>(&fromText), static_cast<ISerialStream*>(&fromBytes)}) {
            const std::string label = g->getClassID() + (in == &fromText ? " text" : " binary");
            const auto back = geom_cast(vnbase::Serializable::deserializePolymorphic(*in));
            EXPECT_EQ(back->getNumDom(), 0) << label;
            for (int d = 0; d <= g->getSDim(); ++d)
                EXPECT_EQ(back->getNumEnt(d), g->getNumEnt(d)) << label;
            EXPECT_EQ(back->getNumConComp(), g->getNumConComp()) << label;
            EXPECT_EQ(textOf([&](OSerialStream& s) { back->serialize(s, opts); }), text) << label;
        }
    }
}

// The factory rows: empty assemblies, or copies sharing the parts.
TEST_F(AssemblyRecord, FactoryRows)
{
    vnboost::any none;
    for (const char* id : {"Geom1Assembly", "Geom2Assembly", "Geom3Assembly"}) {
        const auto made = geom_cast(vngeom::GeomSerialFactory::createStatic(id, none));
        EXPECT_EQ(made->getClassID(), id);
        EXPECT_EQ(made->getNumParts(), 0) << id;
    }
    const std::shared_ptr<Geom2Assembly> two = testassembly::twoParts<Geom2Assembly>();
    vnboost::any arg = two;
    const auto copy = std::dynamic_pointer_cast<Geom2Assembly>(vngeom::GeomSerialFactory::createStatic("Geom2Assembly", arg));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->getPartList()[1], two->getPartList()[1]);
    EXPECT_EQ(copy->getAss2PartIxRef(), two->getAss2PartIxRef());
    const std::shared_ptr<Geom1Assembly> one = assemblyrecordOneD();
    arg = one;
    const auto copy1 = std::dynamic_pointer_cast<Geom1Assembly>(vngeom::GeomSerialFactory::createStatic("Geom1Assembly", arg));
    ASSERT_TRUE(copy1);
    EXPECT_EQ(copy1->getPart(0), one->getPart(0));
    const std::shared_ptr<Geom3Assembly> three = testassembly::twoParts<Geom3Assembly>();
    arg = three;
    const auto copy3 = std::dynamic_pointer_cast<Geom3Assembly>(vngeom::GeomSerialFactory::createStatic("Geom3Assembly", arg));
    ASSERT_TRUE(copy3);
    EXPECT_EQ(copy3->getPartList()[0], three->getPartList()[0]);
}

// Version 0 of the 2D record has no flag and no maps: the maps come from the parts.
TEST_F(AssemblyRecord, TwoDimensionalVersionZeroGetsItsMapsFromTheParts)
{
    const auto a = testassembly::twoParts<Geom2Assembly>();
    vnbase::Prop opts;
    const std::string record = textOf([&](OSerialStream& s) {
        s << 0 << a->getType() << a->getGTol() << a->getResTol();
        s.writeComment("");
        s << 2;
        for (int p = 0; p < 2; ++p)
            a->getPartList()[static_cast<std::size_t>(p)]->serialize(s, opts);
        a->serializeAttributes(s, opts);
    });
    const auto back = assemblyrecordRead<Geom2Assembly>(record);
    EXPECT_FALSE(back->voidsLabeled);
    EXPECT_EQ(back->getPart2AssIxRef(), a->getPart2AssIxRef());
    EXPECT_EQ(back->getAss2PartIxRef(), a->getAss2PartIxRef());
    EXPECT_EQ(back->getNumFiniteVoids(), 1);
}

// Version 0 of the 3D record: CAD parts get maps rebuilt and the flag, others keep the lists.
TEST_F(AssemblyRecord, ThreeDimensionalVersionZeroRebuildsMapsOfCadParts)
{
    for (bool cad : {true, false}) {
        auto block = testassembly::unitBox(3);
        block.cad = cad;
        std::vector<std::shared_ptr<Geom3Part>> parts{geom3part_cast(testassembly::part(testassembly::unitBox(3))),
                                                     geom3part_cast(testassembly::part(block))};
        // The second part's entities numbered first.
        std::vector<std::vector<std::vector<int>>> maps(2);
        const int counts[] = {8, 12, 6};
        for (int p = 0; p < 2; ++p) {
            for (int d = 0; d < 3; ++d) {
                std::vector<int> list(static_cast<std::size_t>(counts[d]));
                for (int k = 0; k < counts[d]; ++k)
                    list[static_cast<std::size_t>(k)] = k + (p == 0 ? counts[d] : 0);
                maps[p].push_back(list);
            }
            maps[p].push_back({0, 1 + p});
        }
        const Geom3Assembly written(-1, parts, maps);
        vnbase::Prop older;
        older.setString("compat", "4.0");
        const auto back = assemblyrecordRead<Geom3Assembly>(assemblyrecordText(written, older));
        EXPECT_EQ(back->voidsLabeled, cad);
        EXPECT_EQ(back->getPart2AssIxRef()[0][1].front(), cad ? 8 : 0) << cad;
        EXPECT_EQ(back->getPart2AssIxRef()[3], written.getPart2AssIxRef()[3]) << cad;
    }
}

// Refused records: versions, a nested object of another class, bad counts and broken maps.
TEST_F(AssemblyRecord, RefusedRecords)
{
    const auto version = [](int v) { return textOf([v](OSerialStream& s) { s << v << 1; }); };
    const struct {
        std::function<void(const std::string&)> read;
        int tooNew;
    } classes[] = {
        {[](const std::string& r) { assemblyrecordRead<Geom1Assembly>(r); }, 2},
        {[](const std::string& r) { assemblyrecordRead<Geom2Assembly>(r); }, 3},
        {[](const std::string& r) { assemblyrecordRead<Geom3Assembly>(r); }, 2},
    };
    for (const auto& c : classes)
        for (int v : {c.tooNew, -1})
            EXPECT_EQ(thrownBy([&] { c.read(version(v)); }).getMessage(0), "Incompatible_native_file_version") << v;

    vnbase::Prop opts;
    const std::string wrongPart = textOf([&](OSerialStream& s) {
        s << 1 << -1 << false << 1e-6 << 1e-10 << 1;
        Geom0().serialize(s, opts);
    });
    const vnbase::Exception nested = thrownBy([&] { assemblyrecordRead<Geom1Assembly>(wrongPart); });
    EXPECT_EQ(nested.getMessage(0), "Internal_geometry_error");
    EXPECT_EQ(nested.getDetail(0), "Geom1Part object expected");

    const std::string good = assemblyrecordText(*assemblyrecordOneD());
    const auto replaced = [&good](const std::string& from, const std::string& to) {
        std::string text = good;
        const std::size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return text.replace(at, from.size(), to);
    };
    auto shortList = assemblyrecordOneD();
    shortList->getPart2AssIxRef()[0][1].pop_back();
    auto sharedNumber = assemblyrecordOneD();
    sharedNumber->getPart2AssIxRef()[0][1] = {2, 2, 4};
    const std::string broken[] = {
        replaced("2 # number of geoms", "-2 # number of geoms"),
        replaced("3 # number of entities", "-3 # number of entities"),
        assemblyrecordText(*shortList),
        assemblyrecordText(*sharedNumber),
    };
    for (const std::string& record : broken)
        EXPECT_EQ(thrownBy([&] { assemblyrecordRead<Geom1Assembly>(record); }).getMessage(0), "Internal_geometry_error")
            << record;
    for (const char* type : {"2 # type", "-2 # type"})
        EXPECT_EQ(thrownBy([&] { assemblyrecordRead<Geom1Assembly>(replaced("-1 # type", type)); }).getMessage(0),
                  "Error_parsing_file")
            << type;

    // Parts that are assemblies of assemblies, without end: refused before the stack runs out.
    std::string withoutEnd = "1 -1 1 0 0 1 ";
    for (int k = 0; k < 20000; ++k)
        withoutEnd += "13 Geom1Assembly 1 -1 1 0 0 1 ";
    withoutEnd += "5 Geom1 2 -1 1 0 0 0 ";
    EXPECT_EQ(thrownBy([&] { assemblyrecordRead<Geom1Assembly>(withoutEnd); }).getMessage(0), "Error_reading_file");
}

}  // namespace
