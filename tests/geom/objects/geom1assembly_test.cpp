/*
 * Checks how an assembly of one-dimensional parts merges the numbers of its parts' vertices and
 * domains into one range and translates answers back. Helpers build parts from coordinates and
 * join them, and the tests compare tables, lookups, extraction, checksums, copies and a
 * translation with values worked by hand. Vertices and domains are numbered part after part, voids
 * take negative numbers, and the parts share the exterior 0.
 */
#include "tqgeom/geom1assembly.h"

#include "geom1testing.h"
#include "thrown.h"
#include "tqgeom/box.h"
#include "tqgeom/transform.h"
#include "tqutil/prop.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace {

using Geom1assemblyInts = std::vector<int>;
using Geom1assemblyLists = std::vector<std::vector<int>>;

Geom1assemblyInts geom1assemblyFlat(const Array<int, 2>& a) { return {a.data(), a.data() + a.numel()}; }

std::shared_ptr<Geom1Part> geom1assemblyPart(int type, const std::vector<double>& coords)
{
    // The part sorts the coordinates and numbers the gaps between neighbours itself: as domains
    // for type 1, as voids for type 0.
    return std::make_shared<Geom1Part>(type, coords.data(), static_cast<int>(coords.size()), 1e-10);
}

std::shared_ptr<Geom1Assembly> geom1assemblyOf(std::vector<std::shared_ptr<Geom1Part>> parts)
{
    // The assembly gets tolerance 1e-6 while its parts were built with 1e-10, so a later getGTol
    // of 1e-6 shows the assembly's own value.
    auto a = std::make_shared<Geom1Assembly>();
    a->initFromParts(-1, false, 1e-6, parts);
    return a;
}

// Parts [0, 1] and [2, 3, 4]: domain 1, then domains 2 and 3.
std::shared_ptr<Geom1Assembly> geom1assemblyTwoParts()
{
    return geom1assemblyOf({geom1assemblyPart(1, {0, 1}), geom1assemblyPart(1, {2, 3, 4})});
}

// The part after part numbering, the tables in assembly numbers and the per-entity answers.
TEST(Geom1Assembly, NumbersPartAfterPartAndAnswersInAssemblyNumbers)
{
    const auto a = geom1assemblyTwoParts();
    EXPECT_EQ(a->getNumParts(), 2);
    EXPECT_EQ(a->getNumVtx(), 5);
    EXPECT_EQ(a->getNumDom(), 3);
    EXPECT_EQ(a->getNumFiniteVoids(), 0);
    EXPECT_EQ(a->getGTol(), 1e-6);
    EXPECT_TRUE(a->isAssembly());

    Array<int, 2> table;
    // Part 1's own pairs are (1, 0), (2, 1), (0, 2). Part 0 has one domain, so 1 is added to the
    // positive numbers and 0 stays: (2, 0), (3, 2), (0, 3).
    a->getUpDownExt(table);
    EXPECT_EQ(geom1assemblyFlat(table), (Geom1assemblyInts{1, 0, 0, 1, 2, 0, 3, 2, 0, 3}));
    EXPECT_EQ(coordsOf(*a), (std::vector<double>{0, 1, 2, 3, 4}));
    a->getEdgVtx(table);
    EXPECT_EQ(geom1assemblyFlat(table), (Geom1assemblyInts{0, 1, 2, 3, 3, 4}));
    EXPECT_EQ(a->getVtx(2), a->getPart(1)->getVtx(0));

    Geom1assemblyInts out;
    a->getEntityPartID(0, out);
    EXPECT_EQ(out, (Geom1assemblyInts{0, 0, 1, 1, 1}));
    // The domain list starts at the exterior 0. Both parts border it, but it has one slot, and
    // that holds part 1.
    a->getEntityPartID(1, out);
    EXPECT_EQ(out, (Geom1assemblyInts{1, 0, 1, 1}));
    a->getEntityIndicesInPart(1, out);
    EXPECT_EQ(out, (Geom1assemblyInts{0, 1, 1, 2}));

    Array<double, 2> lo, hi;
    // Assembly domain 3 is domain 2 of part 1, between coordinates 3 and 4.
    a->getSubMinMaxCoord(3, lo, hi, GeomMesh::FirstBox);
    EXPECT_EQ(lo.data()[0], 3);
    EXPECT_EQ(hi.data()[0], 4);
    EXPECT_NO_THROW(a->checkValidityImpl(1e-6));
}

// The voids of a point part come first, numbered from -nFiniteVoids.
TEST(Geom1Assembly, VoidsOfAPointPartNumberedFromMinusTheVoidCount)
{
    const auto a = geom1assemblyOf({geom1assemblyPart(1, {0, 1}), geom1assemblyPart(0, {5, 6, 7})});
    EXPECT_EQ(a->getNumFiniteVoids(), 2);
    EXPECT_EQ(a->getNFiniteVoidsPartRef(), (Geom1assemblyInts{0, 2}));
    EXPECT_EQ(a->getPart2AssIxRef()[1], (Geom1assemblyLists{{0, 1}, {-2, -1, 0}}));
    // The position is the assembly number plus the void count 2: position 0 stands for void -2,
    // position 2 for the exterior, and domain 1 sits at position 3 and leads to part 0, domain 1.
    EXPECT_EQ(a->getAss2PartIxRef()[1], (std::vector<std::pair<int, int>>{{1, -2}, {1, -1}, {1, 0}, {0, 1}}));
    // The part's voids -1 and -2 sit at list positions 1 and 0: they keep their numbers here.
    Array<int, 2> table, partTable;
    a->getUpDownExt(table);
    a->getPart(1)->getUpDownExt(partTable);
    const Geom1assemblyInts mapped = geom1assemblyFlat(table);
    EXPECT_EQ(Geom1assemblyInts(mapped.begin() + 4, mapped.end()), geom1assemblyFlat(partTable));
    EXPECT_EQ(Geom1assemblyInts(mapped.begin(), mapped.begin() + 4), (Geom1assemblyInts{1, 0, 0, 1}));
}

// extractPart: a copy and the part numbers of the assembly entities; a bad index refused.
TEST(Geom1Assembly, ExtractPartAndRefusals)
{
    const auto a = geom1assemblyTwoParts();
    Geom1assemblyLists maps{{7, 7, 7, 7, 7, 7, 7}};
    const auto copy = a->extractPart(1, maps);
    // -1 marks entities outside the part. Vertices are listed from 0 but domains from 1, so the
    // second list has entries for domains 1, 2 and 3 and none for the exterior.
    EXPECT_EQ(maps, (Geom1assemblyLists{{-1, -1, 0, 1, 2}, {-1, 1, 2}}));
    EXPECT_NE(copy.get(), a->getPart(1).get());
    EXPECT_EQ(copy->getNumVtx(), 3);
    for (int bad : {-1, 2})
        EXPECT_EQ(thrownBy([&] { a->extractPart(bad, maps); }).getMessage(0), "Internal_geometry_error") << bad;

    EXPECT_EQ(thrownBy([&] { a->fromMesh1({}, {}, {}, {}, 1e-6); }).getMessage(0),
              "Unsupported_operation_on_assembly_object");
    const vnbase::Exception cast = thrownBy([] { geom1assembly_cast(geom1assemblyPart(1, {0, 1})); });
    EXPECT_EQ(cast.getMessage(0), "Internal_geometry_error");
    EXPECT_EQ(cast.getDetail(0), "Geom1Assembly object expected");
    EXPECT_EQ(thrownBy([] { geom1assembly_cast(nullptr); }).getDetail(0), "Geom1Assembly object expected");
    EXPECT_EQ(geom1assembly_cast(a), a);
}

// Combined answers, deep copies and a translation; the explicit-map form has no voids.
TEST(Geom1Assembly, CombinesItsParts)
{
    const Geom1Assembly empty;
    EXPECT_TRUE(empty.isSolid());
    EXPECT_EQ(empty.getNumFreeIsolEnt(0), 0);
    EXPECT_EQ(empty.calculateCheckSum(), 114345u);
    EXPECT_EQ(empty.makeBox(GeomMesh::FirstBox)->getDim(), 0);
    EXPECT_EQ(empty.getNumDom(), 0);

    const auto a = geom1assemblyTwoParts();
    const std::uint64_t c0 = a->getPart(0)->calculateCheckSum(), c1 = a->getPart(1)->calculateCheckSum();
    // The empty assembly's value is the start, and each part's checksum c is folded in as 31 * h +
    // c, so the order of the parts matters.
    EXPECT_EQ(a->calculateCheckSum(), (std::uint64_t{114345} * 31 + c0) * 31 + c1);
    EXPECT_TRUE(a->isSolid());
    const auto copy = geom1assembly_cast(a->duplicate());
    EXPECT_NE(copy->getPart(1).get(), a->getPart(1).get());
    EXPECT_EQ(copy->getPart(1)->calculateCheckSum(), c1);
    EXPECT_EQ(copy->getPart2AssIxRef(), a->getPart2AssIxRef());
    EXPECT_EQ(copy->getAss2PartIxRef(), a->getAss2PartIxRef());
    EXPECT_EQ(copy->getGTol(), a->getGTol());

    Array<double, 2> linear(1, 1), shift(1, 1);
    linear(0, 0) = 1;
    shift(0, 0) = 10;
    vnbase::Prop opts, out;
    a->transform(vngeom::Transform(linear, shift, false), opts, out);
    EXPECT_EQ(coordsOf(*a), (std::vector<double>{10, 11, 12, 13, 14}));
    EXPECT_EQ(a->getCoordBox(GeomMesh::FirstBox)->getMaxCoord().data()[0], 14);

    std::vector<std::shared_ptr<Geom1Part>> parts{geom1assemblyPart(0, {5, 6, 7})};
    // The vertex list comes first, then the domain list. The point part has voids -1 and -2, but
    // the list given here holds just the exterior, and the void count follows the list.
    Geom1assemblyLists maps0{{0, 1, 2}, {0}};
    std::vector<Geom1assemblyLists> maps{maps0};
    const Geom1Assembly explicitMaps(-1, parts, maps);
    EXPECT_EQ(explicitMaps.getNumFiniteVoids(), 0);
    EXPECT_EQ(explicitMaps.getNumVtx(), 3);
}

}  // namespace
