/*
 * Checks how getParts copies chosen parts out of an assembly or a virtual geometry and reports
 * where each entity went. The helpers build the geometries, run the extraction with a list or a
 * keyword, and collect the copies together with two lists per dimension, one with the copy an
 * entity landed in and one with its number there. The tests compare these lists for a 1D assembly,
 * for virtual assemblies and for a virtual object over a single part.
 */
#include "../base/testassembly.h"
#include "tqutil/exception.h"
#include "tqgeom/geomreal.h"
#include "tqgeom/geom1assembly.h"
#include "tqgeom/geom1part.h"
#include "tqgeom/geom2virtual.h"
#include "tqgeom/geom3virtual.h"
#include "tqgeom/initializegeom.h"
#include "tqutil/prop.h"
#include "thrown.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using GetpartsLists = std::vector<std::vector<int>>;

// Initializes the geometry library once, before the first test of the suite, and not again for
// each test.
class GeomGetParts : public ::testing::Test {
protected:
    static void SetUpTestSuite() { vngeom::initializeGeom(); }
};

// Wraps a real geometry in a virtual one of the given class. The new object is empty until
// initVirtual has run.
template <class Virtual>
std::shared_ptr<Virtual> getpartsVirtualOver(const std::shared_ptr<Geom>& real)
{
    auto v = std::make_shared<Virtual>();
    v->initVirtual(geomreal_cast(real));
    return v;
}

// Two parts: the unit square or cube at the origin and the one at x = 5.
template <class Assembly>
std::shared_ptr<Geom> getpartsTwoBoxes()
{
    // The dimension comes from the assembly class, so one helper serves squares and cubes. The box
    // at the origin is part 0 and the one at x = 5 is part 1, which is the number the tests
    // select.
    constexpr int sdim = Assembly::SDIM;
    const auto origin = sdim == 2 ? tqtolvexgeom::rectangleTables(0, 0, 1, 1)
                                  : tqtolvexgeom::blockTables(vnvec::DVec3(0, 0, 0), vnvec::DVec3(1, 1, 1));
    return assemblyOf<Assembly>({testassembly::part(origin), testassembly::part(testassembly::unitBox(sdim))});
}

// The copies and both result lists of getParts with "part" set to the list, or to the string
// when the list is empty.
struct GetpartsResult {
    std::vector<std::shared_ptr<Geom>> parts;
    // Both are indexed by dimension and then by entity. The first holds the position of the copy
    // in parts, the second the entity's number inside that copy, and -1 means that the entity was
    // not extracted.
    GetpartsLists toPart, toIndex;
};

GetpartsResult getpartsRun(const Geom& g, const std::vector<int>& list, const std::string& text = "")
{
    vnbase::Prop opts, out;
    if (text.empty())
        opts.setVectorInt("part", list);
    else
        opts.initString("part", text);
    GetpartsResult r;
    g.getParts(opts, out, r.parts);
    // The two lists come back through the output properties, while the copies come back through
    // the argument.
    r.toPart = out.getVector2Int("entToGeomPart");
    r.toIndex = out.getVector2Int("entToIndexInPart");
    return r;
}

TEST_F(GeomGetParts, OneDimensionalAssemblyGivesThePartAndItsNumbers)
{
    const double first[] = {0, 1}, second[] = {2, 3, 4};
    auto a = std::make_shared<Geom1Assembly>();
    std::vector<std::shared_ptr<Geom1Part>> lines{std::make_shared<Geom1Part>(1, first, 2, 1e-10),
                                                  std::make_shared<Geom1Part>(1, second, 3, 1e-10)};
    a->initFromParts(-1, false, 1e-6, lines);
    // Selects the second line, the one with three vertices. The numbers in "part" start at 0.
    const GetpartsResult r = getpartsRun(*a, {1});
    ASSERT_EQ(r.parts.size(), 1u);
    EXPECT_EQ(r.parts[0]->getNumVtx(), 3);
    // Vertices 0 and 1 belong to the first line and get -1. Vertices 2 to 4 are in copy 0, because
    // the value is the place in the result and not the part number 1.
    EXPECT_EQ(r.toPart[0], (std::vector<int>{-1, -1, 0, 0, 0}));
    EXPECT_EQ(r.toIndex[0], (std::vector<int>{-1, -1, 0, 1, 2}));
    // The first line has one edge and the second has two, so edge 0 is left out.
    EXPECT_EQ(r.toPart[1], (std::vector<int>{-1, 0, 0}));
}

// Every entity of a virtual assembly lands in its part's copy; the copies are virtual too.
TEST_F(GeomGetParts, VirtualAssembliesGiveVirtualCopies)
{
    const std::shared_ptr<Geom> solids = getpartsVirtualOver<Geom3Virtual>(getpartsTwoBoxes<Geom3Assembly>());
    const GetpartsResult all = getpartsRun(*solids, {}, "all");
    ASSERT_EQ(all.parts.size(), 2u);
    for (const auto& copy : all.parts) {
        EXPECT_TRUE(copy->isVirtualGeom());
        EXPECT_EQ(copy->getSDim(), 3);
        EXPECT_EQ(copy->getNumEnt(2), 6);
    }
    // Domains are left to the exact comparison below; here it is enough that no vertex, edge or
    // face got -1.
    for (int d = 0; d < 3; ++d)
        for (std::size_t l = 0; l < all.toPart[d].size(); ++l) {
            EXPECT_GE(all.toPart[d][l], 0) << d << " " << l;
            EXPECT_GE(all.toIndex[d][l], 0) << d << " " << l;
        }
    EXPECT_EQ(all.toPart[3], (std::vector<int>{0, 1}));
    // Domains are numbered from 1 within a copy, unlike the other entities, so both cubes report
    // 1. The lists hold no entry for domain 0.
    EXPECT_EQ(all.toIndex[3], (std::vector<int>{1, 1}));

    const std::shared_ptr<Geom> squares = getpartsVirtualOver<Geom2Virtual>(getpartsTwoBoxes<Geom2Assembly>());
    const GetpartsResult second = getpartsRun(*squares, {1});
    ASSERT_EQ(second.parts.size(), 1u);
    EXPECT_TRUE(second.parts[0]->isVirtualGeom());
    EXPECT_EQ(second.parts[0]->getNumEdg(), 4);
    // Edges 0 to 3 are those of the square at the origin, and 4 to 7 those of the selected one.
    EXPECT_EQ(second.toPart[1], (std::vector<int>{-1, -1, -1, -1, 0, 0, 0, 0}));
    EXPECT_EQ(second.toPart[2], (std::vector<int>{-1, 0}));
}

// A virtual object over a single real part is one part: "all" copies it whole, every entity at
// copy 0 under its own number; "none" asks nothing of the class; a part it does not have fails
// in the extraction with its own error and writes no result.
TEST_F(GeomGetParts, VirtualSinglePartIsItsOnlyPart)
{
    const auto square = getpartsVirtualOver<Geom2Virtual>(testassembly::part(testassembly::unitBox(2)));
    const auto cube = getpartsVirtualOver<Geom3Virtual>(testassembly::part(testassembly::unitBox(3)));
    // The two objects have different pointer types, so both are converted to the base type to fit
    // in one list.
    for (const std::shared_ptr<Geom>& g : {std::shared_ptr<Geom>(square), std::shared_ptr<Geom>(cube)}) {
        const int s = g->getSDim();
        SCOPED_TRACE(s);
        const GetpartsResult all = getpartsRun(*g, {}, "all");
        ASSERT_EQ(all.parts.size(), 1u);
        // Even when everything is taken the result must be a copy, not the object itself.
        EXPECT_NE(all.parts[0].get(), g.get());
        EXPECT_TRUE(all.parts[0]->isVirtualGeom());
        for (int d = 0; d <= s; ++d) {
            const int n = g->getNumEnt(d);
            EXPECT_EQ(all.parts[0]->getNumEnt(d), n) << d;
            std::vector<int> own(static_cast<std::size_t>(n));
            for (int l = 0; l < n; ++l)
                own[l] = d == s ? l + 1 : l;
            EXPECT_EQ(all.toPart[d], std::vector<int>(own.size(), 0)) << d;
            EXPECT_EQ(all.toIndex[d], own) << d;
        }
    }

    // With nothing selected the lists still have their full length, filled with -1, so a caller
    // can index them without a check.
    const GetpartsResult none = getpartsRun(*square, {}, "none");
    EXPECT_TRUE(none.parts.empty());
    for (const auto& list : none.toPart)
        EXPECT_EQ(list, std::vector<int>(list.size(), -1));
    EXPECT_EQ(none.toIndex[1], std::vector<int>(4, -1));

    // The one part has number 0, so 1 does not exist. The call is written out instead of using
    // getpartsRun because the output has to be inspected after the throw.
    vnbase::Prop opts, out;
    opts.setVectorInt("part", {1});
    std::vector<std::shared_ptr<Geom>> parts;
    EXPECT_EQ(thrownBy([&] { square->getParts(opts, out, parts); }).getMessage(0), "Internal_geometry_error");
    EXPECT_TRUE(out.getPropNames().empty());
}

}  // namespace
