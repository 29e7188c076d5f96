#include "../assoc/assoctesting.h"
#include "fakegeom.h"
#include "standinkernel.h"
#include "testassembly.h"

#include "thrown.h"
#include "tqgeom/assochistory.h"
#include "tqgeom/geom.h"
#include "tqgeom/geom2virtual.h"
#include "tqgeom/geom3virtual.h"
#include "tqgeom/geomassembly.h"
#include "tqgeom/geomassoc.h"
#include "tqgeom/geomreal.h"
#include "tqtolvexgeom/csgscripts.h"
#include "tqutil/exception.h"
#include "tqutil/prop.h"
#include "tqutil/runinfo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace {

using tqtolvexgeom::PartTables;
using vngeom::GeomAssoc;
using GeomassemblyopsObjects = std::vector<std::shared_ptr<Geom>>;
using GeomassemblyopsLists = std::vector<std::vector<int>>;
using GeomassemblyopsPoint = std::array<double, 3>;

template <class Assembly>
class AssemblyOps : public StandInKernelTest {};
class AssemblyOpsFailures : public StandInKernelTest {};
using Assemblies = ::testing::Types<Geom2Assembly, Geom3Assembly>;
TYPED_TEST_SUITE(AssemblyOps, Assemblies);

const PartTables& geomassemblyopsTablesOf(const Geom& g)
{
    if (const auto* part = dynamic_cast<const Tolvex2Part*>(&g))
        return part->getTables();
    return dynamic_cast<const Tolvex3Part&>(g).getTables();
}

// The coordinates of every vertex of the assembly, through its parts.
template <class Assembly>
std::vector<GeomassemblyopsPoint> vertexCoords(const Assembly& a)
{
    std::vector<GeomassemblyopsPoint> out;
    for (const auto& [i, k] : a.getAss2PartIxRef()[0]) {
        const auto& c = geomassemblyopsTablesOf(*a.getPartList().at(i)).vertices.at(k).coord;
        out.push_back({c.x(), c.y(), c.z()});
    }
    return out;
}

// The signed row labels of one column.
std::vector<int> column(const Sparse& m, int col)
{
    std::vector<std::pair<int, int>> entries;
    m.getSignedEntries(entries);
    std::vector<int> out;
    for (const auto& [c, l] : entries)
        if (c == col)
            out.push_back(l);
    return out;
}

std::string identity(int n)
{
    std::string out = std::to_string(n) + "x" + std::to_string(n);
    for (int k = 0; k < n; ++k)
        out += " (" + std::to_string(k) + "," + std::to_string(k) + ")=1";
    return out;
}

std::vector<int> range(int from, int n)
{
    std::vector<int> out;
    for (int k = 0; k < n; ++k)
        out.push_back(from + k);
    return out;
}

// A failure of the source with the key and detail.
void expectFailure(const vnbase::Exception& e, const std::string& source, const std::string& key,
                   const std::string& detail = "")
{
    ASSERT_EQ(e.getDepth(), 1);
    EXPECT_EQ(e.getFile(0), source);
    EXPECT_EQ(e.getMessage(0), key);
    EXPECT_EQ(e.getDetail(0), detail);
}

// Canonizing parts already in canonical order renumbers nothing: identity maps, at the domain
// dimension over the exterior and the three domains though part 0 has a finite void.
TYPED_TEST(AssemblyOps, CanonizingCanonicalPartsGivesIdentityMaps)
{
    constexpr int s = TypeParam::SDIM;
    GeomassemblyopsObjects parts{testassembly::part(testassembly::voidAndTwoDomains(s)),
                  testassembly::part(testassembly::unitBox(s))};
    for (const auto& part : parts) {
        vnbase::Prop none;
        part->canonize(none);
    }
    const auto a = assemblyOf<TypeParam>(parts);
    a->canonizeParts();
    const GeomAssoc& m = onlyParent(*a);
    for (int d = 0; d < s; ++d)
        EXPECT_EQ(show(m.maps[d][d]), identity(a->getNumEnt(d))) << "dimension " << d;
    EXPECT_EQ(show(m.maps[s][s]), identity(4));
}

// Canonizing renumbers the parts' vertices; the history sends every old assembly vertex to the
// new one at the same place, one to one, and the parts carry their canonizing histories.
TYPED_TEST(AssemblyOps, CanonizingMapsEveryOldEntityOntoItsNewNumber)
{
    constexpr int s = TypeParam::SDIM;
    const auto a = testassembly::twoParts<TypeParam>();
    const std::vector<GeomassemblyopsPoint> before = vertexCoords(*a);
    a->canonizeParts();
    const std::vector<GeomassemblyopsPoint> after = vertexCoords(*a);
    ASSERT_NE(before, after);

    const GeomAssoc& m = onlyParent(*a);
    const Sparse& vertices = m.maps[0][0];
    ASSERT_EQ(vertices.getNnz(), before.size());
    for (int c = 0; c < static_cast<int>(before.size()); ++c) {
        const std::vector<int> rows = column(vertices, c);
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(after.at(rows[0]), before[c]) << "vertex " << c;
    }
    for (int d = 1; d < s; ++d)
        EXPECT_EQ(m.maps[d][d].getNnz(), static_cast<std::uint64_t>(a->getNumEnt(d))) << "dimension " << d;
    EXPECT_EQ(m.maps[s][s].getM(), 4u);
    EXPECT_EQ(column(m.maps[s][s], 0), std::vector<int>{0});
    for (const auto& part : a->getPartList())
        EXPECT_EQ(part->getAssocHistory()->getNParents(), 1);
}

// A canonizing that changes an entity count breaks the renumbering and is refused before the
// maps are rebuilt.
TEST_F(AssemblyOpsFailures, CanonizingThatChangesACountIsRefused)
{
    const auto a = testassembly::twoParts<Geom2Assembly>();
    tqtolvexgeom::scriptSelfCsg([](Geom& g, vnbase::Prop&) {
        auto& part = dynamic_cast<Tolvex2Part&>(g);
        PartTables disk = tqtolvexgeom::diskTables(vnvec::DVec2(0, 0), 1);
        part.replaceTables(disk, GeomAssoc::createIdentity({2, 2, 1}, false));
    });
    const auto maps = a->getPart2AssIxRef();
    expectFailure(thrownBy([&] { a->canonizeParts(); }), "geomassembly", "TOLVEX_assertion_failure");
    EXPECT_EQ(a->getPart2AssIxRef(), maps);
}

// Extraction through the part of the entities, its lists turned into assembly numbers: part 0's
// domain numbers shifted past its finite void, part 1's entities behind part 0's.
TYPED_TEST(AssemblyOps, ExtractsEntitiesOfOnePartInAssemblyNumbers)
{
    constexpr int s = TypeParam::SDIM;
    const auto a = testassembly::twoParts<TypeParam>();
    const int nV0 = a->getPartList()[0]->getNumVtx(), nE0 = a->getPartList()[0]->getNumEdg();
    const int nV1 = a->getPartList()[1]->getNumVtx();
    const struct {
        int dim;
        std::vector<int> ents;
        int listDim;
        std::vector<int> list;
        std::vector<int> domains;
    } cases[] = {
        {s, {1, 2}, s, {0, 1, 2}, {0, 1, 2}},
        {s, {2}, s, {0, 2}, {0, 2}},
        {s, {3}, 0, range(nV0, nV1), {0, 3}},
        {1, {nE0 + 1}, 0, {nV0 + 1, nV0 + 2}, {0}},
        {1, {nE0 + 1}, 1, {nE0 + 1}, {0}},
    };
    for (const auto& c : cases) {
        GeomassemblyopsLists maps;
        const auto result = a->extractEntitiesAssembly(c.dim, c.ents, maps);
        ASSERT_TRUE(result);
        ASSERT_EQ(maps.size(), static_cast<std::size_t>(s + 1));
        EXPECT_EQ(maps[c.listDim], c.list) << "dimension " << c.dim << ", first " << c.ents[0];
        EXPECT_EQ(maps[s], c.domains) << "dimension " << c.dim << ", first " << c.ents[0];
    }
    GeomassemblyopsLists maps;
    expectFailure(thrownBy([&] { a->extractEntitiesAssembly(s, {1, 3}, maps); }), "geomassembly",
                  "Entities_belong_to_different_parts");
    expectFailure(thrownBy([&] { a->extractEntitiesAssembly(s, {}, maps); }), "geomassembly",
                  "Internal_geometry_error", "No entity given.");
    expectFailure(thrownBy([&] { a->extractEntitiesAssembly(s, {1, 4}, maps); }), "geomassembly",
                  "Invalid_entity_number");
}

// A stand-in part whose explicit extraction records what it was asked and answers set lists.
template <class Part>
class Explicit : public Part {
public:
    using Part::Part;
    mutable GeomassemblyopsLists asked;
    mutable int calls = 0;
    GeomassemblyopsLists entities, domains;

    std::shared_ptr<Geom> extractEntitiesExplicit(const GeomassemblyopsLists& ents, GeomassemblyopsLists& maps, GeomassemblyopsLists& domMaps) const override
    {
        asked = ents;
        ++calls;
        maps = entities;
        domMaps = domains;
        return this->duplicate();
    }
};

template <int S>
using ExplicitPart = Explicit<std::conditional_t<S == 2, Tolvex2Part, Tolvex3Part>>;

// The explicit form takes its part from the first entity of any dimension (here a boundary
// entity, the vertex list empty) and turns the part's lists into assembly numbers, domains past
// the part's finite voids.
TYPED_TEST(AssemblyOps, ExplicitExtractionTakesThePartOfTheFirstEntity)
{
    constexpr int s = TypeParam::SDIM;
    using Part = ExplicitPart<s>;
    const auto part0 = std::make_shared<Part>(testassembly::voidAndTwoDomains(s));
    const auto part1 = std::make_shared<Part>(testassembly::unitBox(s));
    const auto a = assemblyOf<TypeParam>({part0, part1});
    const int nV0 = part0->getNumVtx(), nE0 = part0->getNumEdg(), nB0 = part0->getNumEnt(s - 1);

    part1->entities = {{0, 3}};
    part1->domains = {{1}};
    GeomassemblyopsLists ents(s + 1), maps, domMaps;
    ents[s - 1] = {nB0 + 2};
    a->extractEntitiesExplicitAssembly(ents, maps, domMaps);
    GeomassemblyopsLists local(s + 1);
    local[s - 1] = {2};
    EXPECT_EQ(part1->asked, local);
    EXPECT_EQ(part0->calls, 0);
    GeomassemblyopsLists expected(s);
    expected[0] = {nV0, nV0 + 3};
    EXPECT_EQ(maps, expected);
    EXPECT_EQ(domMaps, (GeomassemblyopsLists{{3}}));

    part0->domains = {{0, 2}};
    ents = GeomassemblyopsLists(s + 1);
    ents[s] = {2};
    a->extractEntitiesExplicitAssembly(ents, maps, domMaps);
    EXPECT_EQ(part0->asked[s], std::vector<int>{2});
    EXPECT_EQ(domMaps, (GeomassemblyopsLists{{0, 2}}));

    expectFailure(thrownBy([&] { a->extractEntitiesExplicitAssembly({{0}, {nE0}}, maps, domMaps); }),
                  "geomassembly", "Entities_belong_to_different_parts");
    for (const GeomassemblyopsLists& none : {GeomassemblyopsLists{}, GeomassemblyopsLists(s + 1)})
        expectFailure(thrownBy([&] { a->extractEntitiesExplicitAssembly(none, maps, domMaps); }), "geomassembly",
                      "Internal_geometry_error", "No entity given.");
}

// The box [8, 9]^s, one domain, apart from both parts of the fixture.
PartTables farBox(int sdim)
{
    return sdim == 2 ? tqtolvexgeom::rectangleTables(8, 0, 9, 1)
                     : tqtolvexgeom::blockTables(vnvec::DVec3(8, 0, 0), vnvec::DVec3(9, 1, 1));
}

// The map of a union's input onto its place in the result: entity k of dimension d onto
// shift[d] + k, domains onto domainShift + j, the exterior onto the exterior; with reverseEdge0
// edge 0 reversed.
std::shared_ptr<GeomAssoc> placement(const Geom& in, const Geom& result, const std::vector<int>& shift,
                                     int domainShift, bool reverseEdge0)
{
    const int s = in.getSDim();
    std::vector<int> nIn, nOut;
    in.getNEnt(nIn);
    result.getNEnt(nOut);
    auto map = std::make_shared<GeomAssoc>(s);
    for (int d = 0; d <= s; ++d) {
        std::vector<unsigned long> rows, cols;
        std::vector<double> values;
        if (d == s) {
            rows.push_back(0);
            cols.push_back(0);
            values.push_back(1);
        }
        for (int k = 0; k < nIn[d]; ++k) {
            rows.push_back(d == s ? domainShift + k + 1 : shift[d] + k);
            cols.push_back(d == s ? k + 1 : k);
            values.push_back(d == 1 && k == 0 && reverseEdge0 ? -1 : 1);
        }
        const int t = d == s ? 1 : 0;
        map->setAssocMapFromTriplet(d, d, rows, cols, values, nOut[d] + t, nIn[d] + t);
    }
    return map;
}

// The kernel's union of part 0 with one object, scripted: the object's boundary appended as
// domain 3, part 0's edge 0 reversed; the objects it saw and the united part are kept.
template <int s>
void scriptPartUnion(GeomassemblyopsObjects& seen, std::shared_ptr<Geom>& united)
{
    tqtolvexgeom::scriptCsg([&seen, &united](GeomassemblyopsObjects& objects, int, bool, vnbase::Prop&, vnbase::Prop&) {
        seen = objects;
        PartTables t = testassembly::withInner(geomassemblyopsTablesOf(*objects[0]), geomassemblyopsTablesOf(*objects[1]), 3);
        for (auto& e : t.edges)
            if (s == 2 && e.down == 3)
                e.up = 0;
        for (auto& f : t.faces)
            if (f.down == 3)
                f.up = 0;
        t.numDomains = 3;
        united = testassembly::part(t);
        std::vector<int> shift(s, 0);
        const int nV0 = objects[0]->getNumVtx(), nE0 = objects[0]->getNumEdg();
        united->setAssocHistory(std::make_shared<AssocHistory>(std::vector<std::shared_ptr<GeomAssoc>>{
            placement(*objects[0], *united, shift, 0, true),
            placement(*objects[1], *united, {nV0, nE0, s == 3 ? objects[0]->getNumEnt(2) : 0}, 2, false)}));
        return united;
    });
}

// Part 0 united with one object: the new assembly maps part 0 through the union, part 1 onto its
// numbers behind the grown part, the exterior once; the object maps onto its place; the input
// assembly and the caller's list stay as they were.
TYPED_TEST(AssemblyOps, ComposingAPartMapsTheAssemblyThroughTheUnion)
{
    constexpr int s = TypeParam::SDIM;
    const auto a = testassembly::twoParts<TypeParam>();
    const auto oldMaps = a->getPart2AssIxRef();
    const auto oldPart0 = a->getPartList()[0];
    const auto object = testassembly::part(farBox(s));
    const int nV0 = oldPart0->getNumVtx(), nE0 = oldPart0->getNumEdg();
    const int nVo = object->getNumVtx(), nEo = object->getNumEdg(), nV1 = a->getPartList()[1]->getNumVtx();

    GeomassemblyopsObjects seen;
    std::shared_ptr<Geom> united;
    scriptPartUnion<s>(seen, united);
    GeomassemblyopsObjects objects{object};
    vnbase::Prop opts, out;
    vnutil::RunInfo run;
    std::shared_ptr<Geom> assembly = a;
    const auto result =
        std::dynamic_pointer_cast<TypeParam>(Geom::compAssemblyPart(assembly, 0, objects, opts, out, run));
    ASSERT_TRUE(result);

    ASSERT_EQ(seen.size(), 2u);
    EXPECT_NE(seen[0], oldPart0);
    EXPECT_EQ(seen[1], object);
    EXPECT_EQ(objects, GeomassemblyopsObjects{object});
    EXPECT_EQ(a->getPartList()[0], oldPart0);
    EXPECT_EQ(a->getPart2AssIxRef(), oldMaps);
    EXPECT_EQ(result->getPartList()[0], united);
    EXPECT_EQ(result->getNumVtx(), nV0 + nVo + nV1);

    const auto history = result->getAssocHistory();
    ASSERT_EQ(history->getNParents(), 2);
    const GeomAssoc& fromAssembly = *history->getParentMap(0);
    EXPECT_EQ(column(fromAssembly.maps[0][0], 1), std::vector<int>{1});
    EXPECT_EQ(column(fromAssembly.maps[0][0], nV0 + 1), std::vector<int>{nV0 + nVo + 1});
    EXPECT_EQ(fromAssembly.maps[0][0].getN(), static_cast<std::uint64_t>(nV0 + nV1));
    EXPECT_EQ(column(fromAssembly.maps[1][1], 0), std::vector<int>{~0});
    EXPECT_EQ(column(fromAssembly.maps[1][1], nE0), std::vector<int>{nE0 + nEo});
    EXPECT_EQ(show(fromAssembly.maps[s][s]), "5x4 (0,0)=1 (1,1)=1 (2,2)=1 (4,3)=1");
    const GeomAssoc& fromObject = *history->getParentMap(1);
    EXPECT_EQ(column(fromObject.maps[0][0], 0), std::vector<int>{nV0});
    EXPECT_EQ(show(fromObject.maps[s][s]), "5x2 (0,0)=1 (3,1)=1");
}

// A virtual assembly, or a virtual object among the inputs, sends the composition to the
// virtual geometry of the space dimension: its real geometry is the composed assembly.
TYPED_TEST(AssemblyOps, ComposingAPartWithVirtualGeometryGivesVirtualGeometry)
{
    constexpr int s = TypeParam::SDIM;
    using Virtual = std::conditional_t<s == 2, Geom2Virtual, Geom3Virtual>;
    const auto presented = [](const std::shared_ptr<Geom>& real) {
        auto v = std::make_shared<Virtual>();
        v->initVirtual(geomreal_cast(real));
        return std::shared_ptr<Geom>(v);
    };
    const std::shared_ptr<Geom> real = testassembly::twoParts<TypeParam>(), object = testassembly::part(farBox(s));
    const struct {
        const char* label;
        std::shared_ptr<Geom> assembly, object;
    } cases[] = {{"virtual assembly", presented(real), object}, {"virtual object", real, presented(object)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        GeomassemblyopsObjects seen;
        std::shared_ptr<Geom> united;
        scriptPartUnion<s>(seen, united);
        GeomassemblyopsObjects objects{c.object};
        vnbase::Prop opts, out;
        vnutil::RunInfo run;
        std::shared_ptr<Geom> assembly = c.assembly;
        const auto result = std::dynamic_pointer_cast<Virtual>(Geom::compAssemblyPart(assembly, 0, objects, opts, out, run));
        ASSERT_TRUE(result);
        const auto& composed = dynamic_cast<const TypeParam&>(result->geomRealConstRef().geomReal());
        EXPECT_EQ(composed.getPartList()[0], united);
        EXPECT_EQ(result->getNumDom(), 4);
        EXPECT_EQ(objects, GeomassemblyopsObjects{c.object});
    }
}

// An object of another space dimension, a part the assembly does not have and a non-assembly are
// refused; so is a virtual input of a space dimension without virtual geometry.
TEST_F(AssemblyOpsFailures, ComposingAPartRefusesOtherDimensionsNonAssembliesAndVirtualCurves)
{
    vnbase::Prop opts, out;
    vnutil::RunInfo run;
    std::shared_ptr<Geom> assembly = testassembly::twoParts<Geom2Assembly>();
    GeomassemblyopsObjects solid{testassembly::part(testassembly::unitBox(3))};
    expectFailure(thrownBy([&] { Geom::compAssemblyPart(assembly, 0, solid, opts, out, run); }), "geom",
                  "TOLVEX_assertion_failure");
    auto curve = std::make_shared<FakeGeom>();
    curve->sdim = 1;
    curve->virtualGeom = true;
    std::shared_ptr<Geom> virtualCurve = curve;
    GeomassemblyopsObjects none;
    expectFailure(thrownBy([&] { Geom::compAssemblyPart(virtualCurve, 0, none, opts, out, run); }), "geom",
                  "TOLVEX_assertion_failure");
    GeomassemblyopsObjects planar{testassembly::part(farBox(2))};
    expectFailure(thrownBy([&] { Geom::compAssemblyPart(assembly, 2, planar, opts, out, run); }), "geomassembly",
                  "Internal_geometry_error");
    std::shared_ptr<Geom> part = testassembly::part(testassembly::unitBox(2));
    expectFailure(thrownBy([&] { Geom::compAssemblyPart(part, 0, planar, opts, out, run); }), "geomassembly",
                  "Internal_geometry_error", "Assembly object expected.");
}

vnbase::Prop geomassemblyopsOptions(const std::vector<std::pair<std::string, std::vector<double>>>& values)
{
    vnbase::Prop opts;
    for (const auto& [name, list] : values)
        opts.setVectorDouble(name, list);
    return opts;
}

// Part 1's first edge split in its middle at a parameter or at a projected point: one vertex and
// one edge more, every old vertex onto the new one at its place, the split edge onto both
// pieces, part 0 onto itself and the domains, the exterior included, once each onto themselves.
TYPED_TEST(AssemblyOps, SplittingAnEdgeOfOnePartMapsTheOthersOntoThemselves)
{
    constexpr int s = TypeParam::SDIM;
    std::vector<double> midpoint{5.5, 0, 0};
    midpoint.resize(s);
    for (const auto& opts : {geomassemblyopsOptions({{"arclenparam", {0.5}}}), geomassemblyopsOptions({{"vtxcoordproj", midpoint}})}) {
        const auto a = testassembly::twoParts<TypeParam>();
        const int nE0 = a->getPartList()[0]->getNumEdg(), nV = a->getNumVtx(), nE = a->getNumEdg();
        const std::vector<GeomassemblyopsPoint> before = vertexCoords(*a);
        vnbase::Prop given = opts;
        a->partitionEdgesAssembly({nE0}, given);
        ASSERT_EQ(a->getNumVtx(), nV + 1);
        ASSERT_EQ(a->getNumEdg(), nE + 1);
        const std::vector<GeomassemblyopsPoint> after = vertexCoords(*a);

        const GeomAssoc& m = onlyParent(*a);
        for (int c = 0; c < nV; ++c) {
            const std::vector<int> rows = column(m.maps[0][0], c);
            ASSERT_EQ(rows.size(), 1u);
            EXPECT_EQ(after.at(rows[0]), before[c]) << "vertex " << c;
        }
        EXPECT_EQ(m.maps[0][0].getNnz(), static_cast<std::uint64_t>(nV));
        for (int c = 0; c < nE0; ++c)
            EXPECT_EQ(column(m.maps[1][1], c), std::vector<int>{c});
        EXPECT_EQ(column(m.maps[1][1], nE0).size(), 2u);
        EXPECT_EQ(m.maps[1][1].getNnz(), static_cast<std::uint64_t>(nE + 1));
        EXPECT_EQ(show(m.maps[s][s]), identity(4));
        EXPECT_NE(std::find(after.begin(), after.end(), GeomassemblyopsPoint{5.5, 0, 0}), after.end());
    }
}

// Three edges and two points are refused before any part changes; with "arclenparam" the
// points are not read and every edge is split.
TEST_F(AssemblyOpsFailures, SplittingEdgesRefusesAPointCountThatFitsNoCaseUnlessParametersAreGiven)
{
    const auto a = testassembly::twoParts<Geom3Assembly>();
    const int nE0 = a->getPartList()[0]->getNumEdg(), nV = a->getNumVtx();
    const std::vector<int> edges{nE0, nE0 + 1, nE0 + 2};
    vnbase::Prop twoPoints = geomassemblyopsOptions({{"vtxcoordproj", {5.5, 0, 0, 6, 0.5, 0}}});
    const vnbase::Exception e = thrownBy([&] { a->partitionEdgesAssembly(edges, twoPoints); });
    expectFailure(e, "geomassembly", "Invalid_property_value");
    EXPECT_EQ(e.getParamFirst(0, 0), "Property_name");
    EXPECT_EQ(e.getParamSecond(0, 0), "vtxcoordproj");
    EXPECT_EQ(a->getNumVtx(), nV);
    EXPECT_EQ(a->getPartList()[1]->getNumVtx(), 8);
    EXPECT_FALSE(a->getAssocHistory());

    vnbase::Prop both = geomassemblyopsOptions({{"vtxcoordproj", {5.5, 0, 0, 6, 0.5, 0}}, {"arclenparam", {0.5}}});
    a->partitionEdgesAssembly(edges, both);
    EXPECT_EQ(a->getNumVtx(), nV + 3);
    EXPECT_EQ(onlyParent(*a).maps[0][0].getNnz(), static_cast<std::uint64_t>(nV));
}

// One edge of part 1 split at two parameters: the new vertices and edges numbered behind all
// others of the assembly, the split edge first; no history.
TYPED_TEST(AssemblyOps, SplittingOneEdgeNumbersTheNewEntitiesBehindAllOthers)
{
    const auto a = testassembly::twoParts<TypeParam>();
    const int nE0 = a->getPartList()[0]->getNumEdg(), nV = a->getNumVtx(), nE = a->getNumEdg();
    std::vector<int> vtx, edg;
    a->partitionEdgeFromParamAssembly(nE0 + 1, {0.25, 0.5}, true, vtx, edg);
    const int nV1 = a->getPartList()[1]->getNumVtx() - 2, nE1 = a->getPartList()[1]->getNumEdg() - 2;
    EXPECT_EQ(vtx, (std::vector<int>{nV, nV + 1}));
    EXPECT_EQ(edg, (std::vector<int>{nE0 + 1, nE, nE + 1}));
    EXPECT_EQ(a->getNumVtx(), nV + 2);
    EXPECT_EQ(a->getAss2PartIxRef()[0].back(), std::make_pair(1, nV1 + 1));
    EXPECT_EQ(a->getAss2PartIxRef()[1].back(), std::make_pair(1, nE1 + 1));
    EXPECT_FALSE(a->getAssocHistory());
}

}  // namespace
