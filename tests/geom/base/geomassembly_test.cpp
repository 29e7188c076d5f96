#include "testassembly.h"

#include "fakegeom.h"
#include "tqgeom/geomassembly.h"
#include "tqgeom/geomutil.h"
#include "tqgeom/initializegeom.h"
#include "tqgeom/transform.h"
#include "tqutil/exception.h"
#include "tqutil/prop.h"

#include "thrown.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

namespace {

using Pairs = std::vector<std::pair<int, int>>;
using Ints = std::vector<int>;
using GeomassemblyLists = std::vector<Ints>;

// One level, "Internal_geometry_error", under the source and with the detail (empty: none).
void expectInternalError(const std::function<void()>& f, const std::string& source, const std::string& detail,
                         const std::string& label)
{
    const vnbase::Exception e = thrownBy(f);
    ASSERT_EQ(e.getDepth(), 1) << label;
    EXPECT_EQ(e.getMessage(0), "Internal_geometry_error") << label;
    EXPECT_EQ(e.getFile(0), source) << label;
    EXPECT_EQ(e.getDetail(0), detail) << label;
}

template <class Assembly>
class TwoParts : public ::testing::Test {};
using Assemblies = ::testing::Types<Geom2Assembly, Geom3Assembly>;
TYPED_TEST_SUITE(TwoParts, Assemblies);

// Two parts, one with a finite void and two domains and one with a domain: below the domain
// dimension part 0's entities first, then part 1's; at the domain dimension the void first, the
// shared exterior naming the last part, the domains part after part. The per-entity queries
// start at the exterior and leave the void out; the extraction mappings list domains from 1.
TYPED_TEST(TwoParts, NumberVoidsExteriorAndDomainsPartAfterPart)
{
    const auto a = testassembly::twoParts<TypeParam>();
    constexpr int s = TypeParam::SDIM;
    std::vector<std::vector<int>> counts;
    a->getNEntPart(counts);
    const GeomassemblyLists expectedCounts = s == 2 ? GeomassemblyLists{{12, 12, 2}, {4, 4, 1}} : GeomassemblyLists{{24, 36, 18, 2}, {8, 12, 6, 1}};
    EXPECT_EQ(counts, expectedCounts);
    EXPECT_EQ(a->getNumFiniteVoids(), 1);
    EXPECT_EQ(a->getNumDom(), 3);
    EXPECT_EQ(a->getNFiniteVoidsPartRef(), (Ints{1, 0}));
    EXPECT_EQ(a->getPart2AssIxRef()[s], (GeomassemblyLists{{-1, 0, 1, 2}, {0, 3}}));
    EXPECT_EQ(a->getAss2PartIxRef()[s], (Pairs{{0, -1}, {1, 0}, {0, 1}, {0, 2}, {1, 1}}));

    Ints out;
    a->getEntityPartID(s, out);
    EXPECT_EQ(out, (Ints{1, 0, 0, 1}));
    a->getEntityIndicesInPart(s, out);
    EXPECT_EQ(out, (Ints{0, 1, 2, 1}));
    for (int d = 0; d < s; ++d) {
        const int n0 = counts[0][d], n1 = counts[1][d];
        EXPECT_EQ(a->getNumEnt(d), n0 + n1) << d;
        a->getEntityPartID(d, out);
        Ints expected(n0, 0);
        expected.resize(n0 + n1, 1);
        EXPECT_EQ(out, expected) << d;
        a->getEntityIndicesInPart(d, out);
        EXPECT_EQ(out[n0 - 1], n0 - 1) << d;
        EXPECT_EQ(out[n0], 0) << d;
        EXPECT_EQ(a->getPart2AssIxRef()[d][1].front(), n0) << d;
        EXPECT_EQ(a->getAss2PartIxRef()[d][n0 + n1 - 1], std::make_pair(1, n1 - 1)) << d;
    }

    GeomassemblyLists maps;
    a->extractAss2PartIxMapping(0, maps);
    ASSERT_EQ(maps.size(), static_cast<std::size_t>(s + 1));
    EXPECT_EQ(maps[s], (Ints{1, 2, -1}));
    EXPECT_EQ(maps[0][counts[0][0] - 1], counts[0][0] - 1);
    EXPECT_EQ(maps[0][counts[0][0]], -1);
    maps.clear();
    a->extractAss2PartIxMapping(1, maps);
    EXPECT_EQ(maps[s], (Ints{-1, -1, 1}));
    EXPECT_EQ(maps[1].front(), -1);
    EXPECT_EQ(maps[1].back(), counts[1][1] - 1);
}

// Without finite voids the exterior's entry stands first; rebuilding one lower dimension alone
// clears the void count until the domains are rebuilt.
TYPED_TEST(TwoParts, ExteriorFirstWithoutVoidsAndVoidCountFromTheDomainsOnly)
{
    constexpr int s = TypeParam::SDIM;
    const auto plain = assemblyOf<TypeParam>(
        {testassembly::part(testassembly::unitBox(s)), testassembly::part(testassembly::unitBox(s))});
    EXPECT_EQ(plain->getAss2PartIxRef()[s], (Pairs{{1, 0}, {0, 1}, {1, 1}}));
    EXPECT_EQ(plain->getPart2AssIxRef()[s], (GeomassemblyLists{{0, 1}, {0, 2}}));
    Ints out;
    plain->getEntityPartID(s, out);
    EXPECT_EQ(out, (Ints{1, 0, 1}));

    const auto a = testassembly::twoParts<TypeParam>();
    a->updateAssemIndexMaps(1);
    EXPECT_EQ(a->getNumFiniteVoids(), 0);
    EXPECT_EQ(a->getNFiniteVoidsPartRef(), (Ints{1, 0}));
    a->updateAssemIndexMaps(s);
    EXPECT_EQ(a->getNumFiniteVoids(), 1);
}

// A part that grew from 5 to 7 edges in an assembly of 9 edges: its new edges and vertices
// are appended behind all others, the earlier numbers kept.
TEST(AssemblyIndexMaps, AppendAPartsNewEntitiesBehindAllOthers)
{
    auto grown = Tolvex2Part::fromTables(tqtolvexgeom::rectangleTables(0, 0, 4, 2));
    Ints vtx, edg;
    grown->partitionEdgeFromParam(1, {0.5}, true, vtx, edg);
    const auto a = assemblyOf<Geom2Assembly>({grown, Tolvex2Part::fromTables(tqtolvexgeom::rectangleTables(5, 0, 6, 1))});
    ASSERT_EQ(a->getNumEdg(), 9);
    grown->partitionEdgeFromParam(0, {0.25, 0.5}, true, vtx, edg);
    ASSERT_EQ(grown->getNumEdg(), 7);

    a->updateAssemIndexMapsAux(1, 0, 5);
    EXPECT_EQ(a->getNumEdg(), 11);
    EXPECT_EQ(a->getPart2AssIxRef()[1][0], (Ints{0, 1, 2, 3, 4, 9, 10}));
    EXPECT_EQ(a->getPart2AssIxRef()[1][1], (Ints{5, 6, 7, 8}));
    EXPECT_EQ(Pairs(a->getAss2PartIxRef()[1].end() - 3, a->getAss2PartIxRef()[1].end()), (Pairs{{1, 3}, {0, 5}, {0, 6}}));
    a->updateAssemIndexMapsAux(0, 0, 5);
    EXPECT_EQ(a->getPart2AssIxRef()[0][0], (Ints{0, 1, 2, 3, 4, 9, 10}));
    Ints out;
    a->getEntityIndicesInPart(0, out);
    EXPECT_EQ(out, (Ints{0, 1, 2, 3, 4, 0, 1, 2, 3, 5, 6}));

    // The domains cannot be appended to.
    const auto before = a->getAss2PartIxRef();
    expectInternalError([&] { a->updateAssemIndexMapsAux(2, 0, 0); }, "geomassembly", "", "domains");
    EXPECT_EQ(a->getAss2PartIxRef(), before);
    EXPECT_EQ(a->getPart2AssIxRef()[2], (GeomassemblyLists{{0, 1}, {0, 2}}));
}

// extractPart: a new copy of the part with its extraction mapping; an index outside the part
// list is refused under the assembly's source.
TYPED_TEST(TwoParts, ExtractPartCopiesOnePart)
{
    constexpr int s = TypeParam::SDIM;
    const auto a = testassembly::twoParts<TypeParam>();
    GeomassemblyLists maps;
    const auto copy = a->extractPart(1, maps);
    ASSERT_TRUE(copy);
    EXPECT_NE(copy.get(), a->getPartList()[1].get());
    EXPECT_EQ(copy->getNumEdg(), a->getPartList()[1]->getNumEdg());
    EXPECT_EQ(maps[s], (Ints{-1, -1, 1}));
    const std::string source = s == 2 ? "geom2assembly" : "geom3assembly";
    for (int i : {-1, 2})
        expectInternalError([&] { a->extractPart(i, maps); }, source, "", "part " + std::to_string(i));
}

// Part 0 with one void and two domains, part 1 with two voids and one domain: the voids part
// after part from -3, the domains from 1, the exterior naming the last part.
TYPED_TEST(TwoParts, VoidsOfSeveralPartsCountFromTheMostNegative)
{
    constexpr int s = TypeParam::SDIM;
    auto twoVoids = testassembly::voidAndTwoDomains(s);
    twoVoids.numVoids = 2;
    twoVoids.numDomains = 1;
    for (auto& e : twoVoids.edges)
        if (e.down == 2)
            e.down = -2;
    for (auto& f : twoVoids.faces)
        if (f.down == 2)
            f.down = -2;
    const auto a = assemblyOf<TypeParam>(
        {testassembly::part(testassembly::voidAndTwoDomains(s)), testassembly::part(twoVoids)});
    EXPECT_EQ(a->getNumFiniteVoids(), 3);
    EXPECT_EQ(a->getNumDom(), 3);
    EXPECT_EQ(a->getNFiniteVoidsPartRef(), (Ints{1, 2}));
    EXPECT_EQ(a->getPart2AssIxRef()[s], (GeomassemblyLists{{-3, 0, 1, 2}, {-2, -1, 0, 3}}));
    EXPECT_EQ(a->getAss2PartIxRef()[s], (Pairs{{0, -1}, {1, -2}, {1, -1}, {1, 0}, {0, 1}, {0, 2}, {1, 1}}));
    Ints out;
    a->getEntityPartID(s, out);
    EXPECT_EQ(out, (Ints{1, 0, 0, 1}));
    a->checkValidityImpl(0);
}

// The records and boxes of assembly entities come from the owning part under its own numbers;
// a map broken through the accessors fails the validity check; a part of another dimension is
// refused by setPart.
TYPED_TEST(TwoParts, EntitiesAnswerThroughTheirPart)
{
    constexpr int s = TypeParam::SDIM;
    const auto a = testassembly::twoParts<TypeParam>();
    const int n0 = a->getPartList()[0]->getNumVtx();
    EXPECT_EQ(a->getVtx(n0 + 1), a->getPartList()[1]->getVtx(1));
    EXPECT_EQ(a->getEdg(n0 - 1), a->getPartList()[0]->getEdg(n0 - 1));
    Array<double, 2> lo, hi, partLo, partHi;
    a->getSubMinMaxCoord(3, lo, hi, GeomMesh::FirstBox);
    a->getPartList()[1]->getSubMinMaxCoord(1, partLo, partHi, GeomMesh::FirstBox);
    ASSERT_EQ(lo.numel(), partLo.numel());
    for (std::size_t i = 0; i < lo.numel(); ++i)
        EXPECT_EQ(lo.data()[i], partLo.data()[i]) << i;
    EXPECT_GE(lo.numel(), 1u);

    a->getAss2PartIxRef()[0][0] = {0, 1};
    const vnbase::Exception e = thrownBy([&] { a->checkValidityImpl(0); });
    EXPECT_EQ(e.getMessage(0), "The_checked_geometry_is_invalid");
    EXPECT_EQ(e.getFile(0), s == 2 ? "geom2assembly" : "geom3assembly");

    const std::shared_ptr<Geom> other = testassembly::part(testassembly::unitBox(5 - s));
    const vnbase::Exception wrong = thrownBy([&] { a->setPart(0, other); });
    EXPECT_EQ(wrong.getDetail(0), s == 2 ? "Geom2Part object expected" : "Geom3Part object expected");
    const auto same = testassembly::part(testassembly::unitBox(s));
    a->setPart(0, same);
    EXPECT_EQ(a->getPart(0).get(), dynamic_cast<GeomPart*>(same.get()));
}

// Explicit maps: the lists as given, no voids whatever the parts report, the largest
// tolerances; maps of another shape are refused.
TYPED_TEST(TwoParts, ExplicitMapsGiveNoVoidsAndTheLargestTolerances)
{
    constexpr int s = TypeParam::SDIM;
    using Part = typename TypeParam::Parts::value_type::element_type;
    typename TypeParam::Parts list;
    const auto source = testassembly::twoParts<TypeParam>();
    for (const auto& p : source->getPartList())
        list.push_back(std::dynamic_pointer_cast<Part>(p->duplicate()));
    list[0]->init(list[0]->getType(), 1e-3, 1e-9);
    list[1]->init(list[1]->getType(), 1e-5, 2e-3);
    typename TypeParam::PartMaps maps(2, GeomassemblyLists(s + 1));
    int next[4] = {0, 0, 0, 1};
    for (std::size_t p = 0; p < 2; ++p) {
        std::vector<int> n;
        list[p]->getNEnt(n);
        for (int d = 0; d < s; ++d)
            for (int k = 0; k < n[d]; ++k)
                maps[p][d].push_back(next[d]++);
        maps[p][s].push_back(0);
        for (int k = 0; k < list[p]->getNumDom(); ++k)
            maps[p][s].push_back(next[3]++);
    }
    const TypeParam a(-1, list, maps);
    EXPECT_EQ(a.getNumFiniteVoids(), 0);
    EXPECT_EQ(a.getNFiniteVoidsPartRef(), (Ints{0, 0}));
    EXPECT_EQ(a.getPart2AssIxRef()[s][0], (Ints{0, 1, 2}));
    EXPECT_EQ(a.getAss2PartIxRef()[s], (Pairs{{1, 0}, {0, 1}, {0, 2}, {1, 1}}));
    EXPECT_EQ(a.getNumDom(), 3);
    EXPECT_EQ(a.getGTol(), 1e-3);
    EXPECT_EQ(a.getResTol(), 2e-3);
    EXPECT_EQ(a.getNumVtx(), next[0]);

    maps.pop_back();
    const vnbase::Exception e = thrownBy([&] { TypeParam broken(-1, list, maps); });
    EXPECT_EQ(e.getMessage(0), "Internal_geometry_error");
}

// Without parts: solid, no free isolated entities, an empty box and the checksum 114345. With
// parts: the parts' checksums combined, a duplicate of distinct parts with equal checksums and
// maps, and a translation that moves every part and the box.
TYPED_TEST(TwoParts, PartsCombineIntoChecksumBoxAndTransformation)
{
    constexpr int s = TypeParam::SDIM;
    const auto empty = assemblyOf<TypeParam>({});
    EXPECT_TRUE(empty->isSolid());
    for (int d = 0; d <= s; ++d)
        EXPECT_EQ(empty->getNumFreeIsolEnt(d), 0) << d;
    EXPECT_EQ(empty->makeBox(GeomMesh::FirstBox)->getDim(), 0);
    EXPECT_EQ(empty->calculateCheckSum(), 114345u);

    const auto a = testassembly::twoParts<TypeParam>();
    const std::uint64_t c0 = a->getPartList()[0]->calculateCheckSum(), c1 = a->getPartList()[1]->calculateCheckSum();
    EXPECT_EQ(a->calculateCheckSum(), (std::uint64_t{114345} * 31 + c0) * 31 + c1);
    EXPECT_EQ(a->isSolid(), a->getPartList()[0]->isSolid() && a->getPartList()[1]->isSolid());
    const auto copy = std::dynamic_pointer_cast<TypeParam>(a->duplicate());
    ASSERT_TRUE(copy);
    for (std::size_t p = 0; p < 2; ++p) {
        EXPECT_NE(copy->getPartList()[p].get(), a->getPartList()[p].get()) << p;
        EXPECT_EQ(copy->getPartList()[p]->calculateCheckSum(), a->getPartList()[p]->calculateCheckSum()) << p;
    }
    EXPECT_EQ(copy->getAss2PartIxRef(), a->getAss2PartIxRef());
    EXPECT_EQ(copy->getPart2AssIxRef(), a->getPart2AssIxRef());

    EXPECT_EQ(a->getCoordBox(GeomMesh::FirstBox)->getMaxCoord().data()[0], 6);
    Array<double, 2> linear(s, s), shift(s, 1);
    for (int i = 0; i < s; ++i) {
        for (int j = 0; j < s; ++j)
            linear(i, j) = i == j ? 1 : 0;
        shift(i, 0) = i == 0 ? 10 : 0;
    }
    vnbase::Prop opts, out;
    a->transform(vngeom::Transform(linear, shift, false), opts, out);
    EXPECT_EQ(a->getCoordBox(GeomMesh::FirstBox)->getMinCoord().data()[0], 10);
    EXPECT_EQ(a->getCoordBox(GeomMesh::FirstBox)->getMaxCoord().data()[0], 16);
    EXPECT_EQ(a->getPartList()[1]->getCoordBox(GeomMesh::FirstBox)->getMinCoord().data()[0], 15);
    EXPECT_EQ(a->getAss2PartIxRef(), copy->getAss2PartIxRef()) << "the maps stay";
}

// One reused map list for two different parts: every entity of the other part is -1, whatever
// the list held before.
TYPED_TEST(TwoParts, ExtractPartIntoAReusedListMarksTheOtherPart)
{
    constexpr int s = TypeParam::SDIM;
    const auto a = testassembly::twoParts<TypeParam>();
    GeomassemblyLists maps;
    a->extractPart(0, maps);
    a->extractPart(1, maps);
    Ints part;
    for (int d = 0; d <= s; ++d) {
        a->getEntityPartID(d, part);
        if (d == s)
            part.erase(part.begin());  // the lists start at domain 1
        ASSERT_EQ(maps[d].size(), part.size()) << d;
        for (std::size_t j = 0; j < part.size(); ++j)
            EXPECT_EQ(maps[d][j] == -1, part[j] == 0) << d << " " << j;
    }
}

// The map check: the built maps pass; a pair naming no part, a position outside its part's list,
// another entity, or a slot shorter than the entity count fails; an assembly without parts
// passes with its lone exterior entry.
TYPED_TEST(TwoParts, MapCheckFindsBrokenMaps)
{
    constexpr int s = TypeParam::SDIM;
    // The counts of counted, the maps of g.
    const auto check = [](const Geom& counted, const TypeParam& g) {
        return vngeom::checkAss2partIx(counted, g.getNFiniteVoidsPartRef(), g.getNumFiniteVoids(),
                                       g.getPart2AssIxRef(), g.getAss2PartIxRef());
    };
    const auto a = testassembly::twoParts<TypeParam>();
    EXPECT_TRUE(check(*a, *a));

    const std::vector<std::pair<std::string, std::function<void(TypeParam&)>>> breaks = {
        {"no such part", [](TypeParam& g) { g.getAss2PartIxRef()[0][1] = {2, 0}; }},
        {"negative part", [](TypeParam& g) { g.getAss2PartIxRef()[1][0] = {-1, 0}; }},
        {"beyond the list", [](TypeParam& g) { g.getAss2PartIxRef()[0][0] = {0, 500}; }},
        {"another entity", [](TypeParam& g) { g.getAss2PartIxRef()[0][0] = {0, 1}; }},
        {"domain part unknown", [](TypeParam& g) { g.getAss2PartIxRef()[s][2] = {5, 1}; }},
        {"void beyond the list", [](TypeParam& g) { g.getAss2PartIxRef()[s][0] = {0, -2}; }},
        {"domain swapped", [](TypeParam& g) { g.getPart2AssIxRef()[s][0][2] = 2; }},
        {"slot short", [](TypeParam& g) { g.getAss2PartIxRef()[1].pop_back(); }},
        {"domain slot short", [](TypeParam& g) { g.getAss2PartIxRef()[s].pop_back(); }},
        {"no dimension", [](TypeParam& g) { g.getPart2AssIxRef().pop_back(); }},
    };
    for (const auto& [label, breakIt] : breaks) {
        const auto broken = std::dynamic_pointer_cast<TypeParam>(a->duplicate());
        ASSERT_TRUE(broken) << label;
        breakIt(*broken);
        EXPECT_FALSE(check(*a, *broken)) << label;
    }

    const auto empty = assemblyOf<TypeParam>({});
    EXPECT_EQ(empty->getNumDom(), 0);
    EXPECT_EQ(empty->getAss2PartIxRef()[s], (Pairs{{0, 0}}));
    EXPECT_TRUE(check(*empty, *empty));
}

// The checked casts: assemblies come back as their mixin, sharing ownership; objects that are
// no assembly are refused with the detail, assemblies of another dimension without it, and an
// object that calls itself an assembly without being of an assembly class by the class's cast.
TEST(AssemblyCasts, AcceptAssembliesAndRefuseOthers)
{
    const auto a2 = testassembly::twoParts<Geom2Assembly>();
    const auto a3 = testassembly::twoParts<Geom3Assembly>();
    std::shared_ptr<Geom> g2 = a2, g3 = a3;
    const GeomAssembly* mixin2 = a2.get();
    const GeomAssembly* mixin3 = a3.get();
    EXPECT_EQ(geomassembly_cast(g2).get(), mixin2);
    EXPECT_EQ(geomassembly_cast(g3).get(), mixin3);
    EXPECT_EQ(geomassembly_cast(std::shared_ptr<Geom2>(a2)).get(), mixin2);
    EXPECT_EQ(geomassembly_cast(std::shared_ptr<Geom2Assembly>(a2)).get(), mixin2);
    EXPECT_EQ(geomassembly_cast(std::shared_ptr<Geom3Assembly>(a3)).get(), mixin3);
    EXPECT_EQ(geomassembly_cast(std::shared_ptr<Geom3Assembly>()), nullptr);
    EXPECT_EQ(&geomassembly_cast(*g2), mixin2);
    EXPECT_EQ(&geomassembly_cast(static_cast<const Geom&>(*g3)), mixin3);
    EXPECT_EQ(&geomassembly_cast(static_cast<Geom3Assembly&>(*a3)), mixin3);
    const long ownersBefore = g2.use_count();
    const std::shared_ptr<GeomAssembly> shared = geomassembly_cast(g2);
    EXPECT_EQ(shared.use_count(), ownersBefore + 1);

    std::shared_ptr<Geom> part2 = a2->getPartList()[0], part3 = a3->getPartList()[0], none;
    auto curves = std::make_shared<FakeGeom>();
    curves->sdim = 1;
    curves->assembly = true;
    std::shared_ptr<Geom> assembly1 = curves;
    std::shared_ptr<Geom> pretender = std::make_shared<Fake2Assembly>();
    const std::string notAssembly = "Assembly object expected.";
    const struct {
        const char* label;
        std::function<void()> cast;
        const char* source;
        std::string detail;
    } refused[] = {
        {"2D part, shared", [&] { geomassembly_cast(part2); }, "geomassembly", notAssembly},
        {"2D part, Geom2", [&] { geomassembly_cast(std::dynamic_pointer_cast<Geom2>(part2)); }, "geomassembly",
         notAssembly},
        {"2D part, reference", [&] { geomassembly_cast(*part2); }, "geomassembly", notAssembly},
        {"3D part, constant", [&] { geomassembly_cast(static_cast<const Geom&>(*part3)); }, "geomassembly",
         notAssembly},
        {"empty", [&] { geomassembly_cast(none); }, "geomassembly", notAssembly},
        {"1D assembly, shared", [&] { geomassembly_cast(assembly1); }, "geomassembly", ""},
        {"1D assembly, reference", [&] { geomassembly_cast(*assembly1); }, "geomassembly", ""},
        {"other 2D class, shared", [&] { geomassembly_cast(pretender); }, "geom2assembly",
         "Geom2Assembly object expected"},
        {"other 2D class, reference", [&] { geomassembly_cast(*pretender); }, "geomassembly", notAssembly},
    };
    for (const auto& c : refused)
        expectInternalError(c.cast, c.source, c.detail, c.label);
}

class GetParts : public ::testing::Test {
protected:
    static void SetUpTestSuite() { vngeom::initializeGeom(); }

    // getParts on the object with "part" set to the value (none: absent).
    template <typename Value>
    static std::vector<std::shared_ptr<Geom>> run(const Geom& g, const Value& value, vnbase::Prop& opts,
                                                  vnbase::Prop& out)
    {
        if constexpr (std::is_same_v<Value, std::string>)
            opts.initString("part", value);
        else if constexpr (std::is_same_v<Value, Ints>)
            opts.setVectorInt("part", value);
        std::vector<std::shared_ptr<Geom>> parts;
        g.getParts(opts, out, parts);
        return parts;
    }
};

// Every listed part is copied in list order; each entity names the copy it went to and its
// number there, -1 outside the listed parts; domain lists start at domain 1; a part listed twice
// counts at its later position.
TEST_F(GetParts, CopyTheListedPartsAndMapEveryEntity)
{
    const auto a = testassembly::twoParts<Geom3Assembly>();
    const auto allOf = [](int n, int value) { return Ints(n, value); };
    const auto joined = [](Ints x, const Ints& y) {
        x.insert(x.end(), y.begin(), y.end());
        return x;
    };
    const Ints n0{24, 36, 18}, n1{8, 12, 6};
    const auto iota = [](int n) {
        Ints x(n);
        for (int k = 0; k < n; ++k)
            x[k] = k;
        return x;
    };
    const struct {
        const char* label;
        std::function<std::vector<std::shared_ptr<Geom>>(vnbase::Prop&, vnbase::Prop&)> call;
        std::vector<int> copied;  // the assembly part behind every copy
        Ints part0, part1;        // the copy position of each part's entities, -1 none
        Ints domPart, domIndex;
    } cases[] = {
        {"all", [&](auto& o, auto& r) { return run(*a, std::string("all"), o, r); }, {0, 1}, {0}, {1}, {0, 0, 1},
         {1, 2, 1}},
        {"absent", [&](auto& o, auto& r) { return run(*a, 0, o, r); }, {0, 1}, {0}, {1}, {0, 0, 1}, {1, 2, 1}},
        {"{1}", [&](auto& o, auto& r) { return run(*a, Ints{1}, o, r); }, {1}, {-1}, {0}, {-1, -1, 0}, {-1, -1, 1}},
        {"none", [&](auto& o, auto& r) { return run(*a, std::string("none"), o, r); }, {}, {-1}, {-1}, {-1, -1, -1},
         {-1, -1, -1}},
        {"{1, 0, 1}", [&](auto& o, auto& r) { return run(*a, Ints{1, 0, 1}, o, r); }, {1, 0, 1}, {1}, {2}, {1, 1, 2},
         {1, 2, 1}},
    };
    for (const auto& c : cases) {
        vnbase::Prop opts, out;
        out.setInt("kept", 7);
        const auto parts = c.call(opts, out);
        ASSERT_EQ(parts.size(), c.copied.size()) << c.label;
        for (std::size_t j = 0; j < parts.size(); ++j) {
            ASSERT_TRUE(parts[j]) << c.label;
            EXPECT_NE(parts[j].get(), a->getPartList()[c.copied[j]].get()) << c.label;
            EXPECT_EQ(parts[j]->getNumDom(), a->getPartList()[c.copied[j]]->getNumDom()) << c.label;
        }
        const auto toPart = out.getVector2Int("entToGeomPart");
        const auto toIndex = out.getVector2Int("entToIndexInPart");
        ASSERT_EQ(toPart.size(), 4u) << c.label;
        ASSERT_EQ(toIndex.size(), 4u) << c.label;
        for (int d = 0; d < 3; ++d) {
            EXPECT_EQ(toPart[d], joined(allOf(n0[d], c.part0[0]), allOf(n1[d], c.part1[0]))) << c.label << " " << d;
            const Ints index0 = c.part0[0] < 0 ? allOf(n0[d], -1) : iota(n0[d]);
            const Ints index1 = c.part1[0] < 0 ? allOf(n1[d], -1) : iota(n1[d]);
            EXPECT_EQ(toIndex[d], joined(index0, index1)) << c.label << " " << d;
        }
        EXPECT_EQ(toPart[3], c.domPart) << c.label;
        EXPECT_EQ(toIndex[3], c.domIndex) << c.label;
        EXPECT_EQ(out.getInt("kept"), 7) << c.label;
        if (std::string(c.label) == "absent") {
            EXPECT_EQ(opts.getString("part"), "all");
        }
    }
}

// A single part has no parts to copy: the standard bad cast, the list already resized, the
// results not written. So have a 1D object that is no 1D assembly and a virtual object of no
// virtual geometry class; an empty list asks nothing of the class.
TEST_F(GetParts, RefuseObjectsWithoutPartsOfTheirOwn)
{
    const auto single = testassembly::part(testassembly::unitBox(2));
    auto curves = std::make_shared<FakeGeom>();
    curves->sdim = 1;
    curves->numEnt = {2, 1};
    const FakeVirtual2 presented;
    for (const Geom* g : {static_cast<const Geom*>(single.get()), static_cast<const Geom*>(curves.get()),
                          static_cast<const Geom*>(&presented)}) {
        vnbase::Prop opts, out;
        opts.setVectorInt("part", {0, 0});
        std::vector<std::shared_ptr<Geom>> parts;
        EXPECT_THROW(g->getParts(opts, out, parts), std::bad_cast);
        EXPECT_EQ(parts.size(), 2u);
        EXPECT_TRUE(out.getPropNames().empty());

        vnbase::Prop none, result;
        none.initString("part", "none");
        g->getParts(none, result, parts);
        EXPECT_TRUE(parts.empty());
        EXPECT_EQ(result.getVector2Int("entToGeomPart").size(), static_cast<std::size_t>(g->getSDim() + 1));
    }
}

}  // namespace
