/*
 * Checks a one-dimensional part: vertices that each hold a coordinate and the numbers of the
 * regions on their up and down side, positive for a domain, 0 for the exterior, negative for a
 * finite void. Building from coordinates sorts them, merges close ones and numbers the regions,
 * while explicit sides or ready records keep the order given. The tests build parts by these
 * routes, read them back as coordinates and side pairs, and go on to copying, solidity, boxes,
 * mirroring and validity.
 */
#include "tqgeom/geom1part.h"

#include "geom1testing.h"
#include "onlyfactory.h"
#include "thrown.h"
#include "tqgeom/box.h"
#include "tqgeom/geomserialfactory.h"
#include "tqutil/prop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

// Part state out of reach of the interface.
class Geom1partPart : public Geom1Part {
public:
    using Geom1Part::Geom1Part;
    using Geom1Part::voidsLabeled;
};

std::vector<int> flat(const Array<int, 2>& a) { return {a.data(), a.data() + a.numel()}; }

TEST(Geom1Part, CreationFromCoordinates)
{
    // Type 1 is a solid, -1 a general object and 0 a point object. With n sorted vertices, vertex
    // i gets domain i + 1 above and i below, and the last one gets 0 above. A point object numbers
    // the same gaps as voids, from -(n - 1) up to -1.
    const struct {
        const char* what;
        int type;
        std::vector<double> in;
        std::vector<double> coords;
        Sides sides;
    } cases[] = {
        {"solid", 1, {0.0, 1.0, 0.5}, {0.0, 0.5, 1.0}, {{1, 0}, {2, 1}, {0, 2}}},
        {"general", -1, {0.0, 1.0, 0.5}, {0.0, 0.5, 1.0}, {{1, 0}, {2, 1}, {0, 2}}},
        {"point object", 0, {0.0, 1.0, 0.5}, {0.0, 0.5, 1.0}, {{-2, 0}, {-1, -2}, {0, -1}}},
        {"merged in the unit cell", 1, {0.0, 1e-12, 1.0}, {0.0, 1.0}, {{1, 0}, {0, 1}}},
        {"merged in a cell grown with the scale", 1, {0.0, 1000.0, 1000.0 + 1e-8}, {0.0, 1000.0}, {{1, 0}, {0, 1}}},
        {"kept apart above the cell", 1, {0.0, 1e-9, 1.0}, {0.0, 1e-9, 1.0}, {{1, 0}, {2, 1}, {0, 2}}},
        {"single general vertex", -1, {3.0}, {3.0}, {{0, 0}}},
        {"single point", 0, {3.0}, {3.0}, {{0, 0}}},
        {"nothing", 1, {}, {}, {}},
    };
    // The tolerance of 1e-10 grows with large coordinates: scaled by 1000 it is 1e-7, so a gap of
    // 1e-8 closes there. Around 1 a gap of 1e-9 stays open and one of 1e-12 closes.
    for (const auto& c : cases) {
        const Geom1partPart part(c.type, c.in.data(), static_cast<int>(c.in.size()), 1e-10);
        EXPECT_EQ(coordsOf(part), c.coords) << c.what;
        EXPECT_EQ(sidesOf(part), c.sides) << c.what;
        EXPECT_EQ(part.getType(), c.type) << c.what;
        EXPECT_EQ(part.getGTol(), 1e-10) << c.what;
        EXPECT_TRUE(part.voidsLabeled) << c.what;
    }

    // The temporary vector dies at the end of this statement, so the queries below hold only if
    // the constructor copied the coordinates.
    const Geom1partPart voids(0, std::vector<double>{0.0, 1.0, 0.5}.data(), 3, 1e-10);
    EXPECT_EQ(voids.getNumDom(), 0);
    EXPECT_EQ(voids.getNumFiniteVoids(), 2);
    Array<int, 2> table;
    voids.getVtxInt(table, false);
    EXPECT_EQ(flat(table), std::vector<int>(6, 0));
    voids.getVtxInt(table, true);
    EXPECT_EQ(flat(table), (std::vector<int>{-2, 0, -1, -2, 0, -1}));
    Array<double, 2> x;
    voids.getVtxDbl(x);
    EXPECT_EQ(x.dim(0), 1u);
    EXPECT_EQ(x.dim(1), 3u);

    const Geom1Part empty(1, nullptr, 0, 1e-10);
    EXPECT_EQ(empty.getNumVtx(), 0);
    EXPECT_EQ(empty.makeBox(GeomMesh::FirstBox)->getDim(), 0);
}

TEST(Geom1Part, ZeroToleranceSortsWithoutMerging)
{
    const std::vector<double> in{1.0, 0.0, 1.0, 0.5};
    const Geom1Part part(1, in.data(), 4, 0.0);
    // Both vertices at 1.0 survive, and the gap of length zero between them still counts as domain
    // 3.
    EXPECT_EQ(coordsOf(part), (std::vector<double>{0.0, 0.5, 1.0, 1.0}));
    EXPECT_EQ(part.getNumDom(), 3);
    EXPECT_EQ(part.getGTol(), 0.0);
    EXPECT_EQ(sidesOf(part), (Sides{{1, 0}, {2, 1}, {3, 2}, {0, 3}}));
}

// Against a plain sort of thousands of shuffled coordinates with repeats: in increasing
// order, every repeat kept without tolerance and merged with one.
TEST(Geom1Part, ShuffledCoordinatesComeOutSorted)
{
    // The fixed seed makes the run repeatable. 6000 draws from 2000 values must repeat some, and
    // multiples of 0.25 are exact in binary, so the comparisons can ask for equality.
    std::mt19937 random(7);
    std::vector<double> in;
    for (int i = 0; i < 6000; ++i)
        in.push_back(static_cast<double>(random() % 2000) * 0.25 - 10.0);
    std::vector<double> sorted = in;
    std::sort(sorted.begin(), sorted.end());
    const Geom1Part all(-1, in.data(), static_cast<int>(in.size()), 0.0);
    EXPECT_EQ(coordsOf(all), sorted);
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    const Geom1Part merged(-1, in.data(), static_cast<int>(in.size()), 1e-10);
    EXPECT_EQ(coordsOf(merged), sorted);
    const Sides sides = sidesOf(merged);
    for (std::size_t j = 0; j < sides.size(); ++j)
        EXPECT_EQ(sides[j], std::make_pair(j + 1 < sides.size() ? static_cast<int>(j) + 1 : 0, static_cast<int>(j)));
}

TEST(Geom1Part, RefusedCreation)
{
    const double one = 2.0;
    // A single vertex has the exterior on both sides, which makes it isolated. The general type
    // accepts that in the creation test above, a solid does not.
    const auto solid = thrownBy([&] { Geom1Part(1, &one, 1, 1e-10); });
    EXPECT_EQ(solid.getMessage(0), "Internal_geometry_error");
    ASSERT_EQ(solid.nParams(0), 1);
    EXPECT_EQ(solid.getParamFirst(0, 0), "Solid objects must not contain isolated vertices: Vertex");
    EXPECT_EQ(solid.getParamSecond(0, 0), "0");

    const double coords[] = {0.0, 1.0, 2.0};
    int up[] = {1, 2, 0}, down[] = {0, 1, 2};
    const std::vector<int*> upDown{up, down};
    Geom1Part part;
    // In turn: an up list shorter than the coordinates, a missing down list, then through the
    // pointer form three coordinates with two pairs and two coordinates with three.
    const std::function<void()> refused[] = {
        [&] { part.init(1, {0.0, 1.0, 2.0}, {{1, 2}, {0, 1, 2}}); },
        [&] { part.init(1, {0.0, 1.0, 2.0}, {{1, 2, 0}}); },
        [&] { Geom1Part(1, coords, 3, upDown, 2, 1e-10); },
        [&] { Geom1Part(1, coords, 2, upDown, 3, 1e-10); },
    };
    for (const auto& call : refused) {
        const auto e = thrownBy(call);
        EXPECT_EQ(e.getMessage(0), "Input_parameters_has_incompatible_sizes");
        EXPECT_EQ(e.getFile(0), "geom1part");
    }
    // Number -3 implies three voids, more than two vertices can bound, so it is refused before
    // anything is stored.
    const auto beyond = thrownBy([&] { part.init(-1, {0.0, 1.0}, {{1, 0}, {0, -3}}); });
    EXPECT_EQ(beyond.getMessage(0), "Internal_geometry_error") << "more voids than two vertices bound";
    EXPECT_EQ(part.getNumVtx(), 0) << "unchanged";

    // The given order stands: no sorting, no merging.
    const double reversed[] = {2.0, 1.0, 1.0};
    int reversedUp[] = {0, 1, 2}, reversedDown[] = {1, 2, 0};
    // The coordinates fall and two of them coincide, yet they stay as given: here the tolerance is
    // only stored.
    const Geom1Part given(1, reversed, 3, {reversedUp, reversedDown}, 3, 1e-3);
    EXPECT_EQ(coordsOf(given), (std::vector<double>{2.0, 1.0, 1.0}));
    EXPECT_EQ(sidesOf(given), (Sides{{0, 1}, {1, 2}, {2, 0}}));
    EXPECT_EQ(given.getGTol(), 1e-3);
}

TEST(Geom1Part, FromMeshAndFromEntities)
{
    Geom1Part part;
    // The index list picks mesh points 2 and 0, so the vertices are 30 and 10 in that order and 20
    // is left out. The side table holds the up numbers first, then the down numbers: vertex 0 gets
    // (0, 1).
    part.fromMesh1({{10.0, 20.0, 30.0}, {0.0, 0.0, 0.0}}, {{2, 0}}, {}, {{0, 1}, {1, 0}}, 1e-4);
    EXPECT_EQ(coordsOf(part), (std::vector<double>{30.0, 10.0}));
    EXPECT_EQ(sidesOf(part), (Sides{{0, 1}, {1, 0}}));
    EXPECT_EQ(part.getType(), 1) << "derived from the entities";
    EXPECT_EQ(part.getGTol(), 1e-4);
    EXPECT_EQ(part.getCoordBox(GeomMesh::FirstBox)->getMaxCoord().data()[0], 30.0);

    // Index 1 lies past the single mesh point.
    const auto e = thrownBy([&] { part.fromMesh1({{10.0}}, {{1}}, {}, {{0}, {0}}, 1e-4); });
    EXPECT_EQ(e.getMessage(0), "Input_parameters_has_incompatible_sizes");
    EXPECT_EQ(part.getNumVtx(), 2) << "unchanged";

    std::vector<std::shared_ptr<Geom1Vtx>> records{std::make_shared<Geom1Vtx>(0.0, 1, 0),
                                                   std::make_shared<Geom1Vtx>(1.0, 0, 1)};
    Geom1partPart shared;
    // The records are taken over by pointer, and type 0 is kept although they border domain 1.
    shared.initFromEntities(0, false, 1e-6, records);
    EXPECT_EQ(shared.getType(), 0) << "stored unchecked";
    EXPECT_FALSE(shared.voidsLabeled);
    EXPECT_EQ(shared.getGTol(), 1e-6);
    EXPECT_EQ(shared.getVtx(1), records[1]);
}

// The duplicate re-creates the attributes through the registered factory.
using Geom1PartCopies = OnlyFactoryTest<vngeom::GeomSerialFactory>;

TEST_F(Geom1PartCopies, DuplicateMakesNewRecordsTheCopySharesThem)
{
    const auto part = twoDomains();
    part->getVtx(1)->label = 5;
    part->setIdentityAssocHistory(false);
    const auto dup = std::dynamic_pointer_cast<Geom1Part>(part->duplicate());
    ASSERT_NE(dup, nullptr);
    EXPECT_EQ(sidesOf(*dup), sidesOf(*part));
    EXPECT_EQ(coordsOf(*dup), coordsOf(*part));
    EXPECT_EQ(dup->getType(), 1);
    EXPECT_NE(dup->getAssocHistory(), nullptr);
    EXPECT_EQ(dup->getVtx(1)->label, 0);
    EXPECT_NE(dup->getVtx(1), part->getVtx(1));

    // The copy constructor shares the vertex records, so a change made to a record through one
    // part shows in the other. Independent records need duplicate().
    const Geom1Part copy(*part);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(copy.getVtx(i), part->getVtx(i));
    EXPECT_EQ(copy.getClassID(), "Geom1");
    EXPECT_FALSE(copy.isAssembly());
    EXPECT_EQ(copy.getNumParts(), 1);
}

TEST(Geom1Part, SolidityAndIsolatedCounts)
{
    // A vertex with no domain on either side counts as isolated, even between two voids: the point
    // object answers 3. The general type comes out solid with domains and no isolated vertex.
    const struct {
        const char* what;
        std::shared_ptr<Geom1Part> part;
        bool solid;
        int isolated;
    } cases[] = {
        {"solid", twoDomains(1), true, 0},
        {"point object", twoDomains(0), false, 3},
        {"general with domains", twoDomains(-1), true, 0},
        {"general with an isolated vertex", partOf(-1, {0.0, 1.0, 2.0}, {{1, 0}, {0, 1}, {0, 0}}), false, 1},
        {"general without domains", partOf(-1, {0.0}, {{0, 0}}), false, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.part->isSolid(), c.solid) << c.what;
        EXPECT_EQ(c.part->getNumFreeIsolEnt(0), c.isolated) << c.what;
        EXPECT_EQ(c.part->getNumFreeIsolEnt(1), c.part->getNumDom()) << c.what;
        EXPECT_EQ(c.part->getNumFreeIsolEnt(2), 0) << c.what;
    }
}

TEST(Geom1Part, DomainBoxes)
{
    const auto part = twoDomains();
    Array<double, 2> lo, hi;
    part->getSubMinMaxCoord(2, lo, hi, GeomMesh::FirstBox);
    ASSERT_EQ(lo.numel(), 1u);
    EXPECT_EQ(lo.data()[0], 0.5);
    EXPECT_EQ(hi.data()[0], 1.0);
    // Valid numbers here are 1 and 2. A refused one leaves the result of the earlier call in
    // place.
    for (const int dom : {3, -1}) {
        const auto e = thrownBy([&] { part->getSubMinMaxCoord(dom, lo, hi, GeomMesh::SecondBox); });
        EXPECT_EQ(e.getMessage(0), "Invalid_domain_number");
        EXPECT_EQ(lo.data()[0], 0.5) << "unchanged";
    }
    const auto box = part->getCoordBox(GeomMesh::SecondBox);
    EXPECT_EQ(box->getMinCoord().data()[0], 0.0);
    EXPECT_EQ(box->getMaxCoord().data()[0], 1.0);
}

TEST(Geom1Part, MirrorSwapsSidesTranslationDoesNot)
{
    const auto part = twoDomains();
    // Asking for the box first makes a stale one visible: after the mirror, a kept box would still
    // answer 0 as its minimum instead of -1.
    part->getCoordBox(GeomMesh::FirstBox);
    vnbase::Prop opts, out;
    Array<double, 2> origin(1, 1), normal(1, 1);
    normal.data()[0] = 1.0;
    // x goes to -x while the vertices keep their order. The region that lay above a vertex now
    // lies below it, so (1, 0) becomes (0, 1).
    part->mirror(origin, normal, opts, out);
    EXPECT_EQ(coordsOf(*part), (std::vector<double>{0.0, -0.5, -1.0}));
    EXPECT_EQ(sidesOf(*part), (Sides{{0, 1}, {1, 2}, {2, 0}}));
    EXPECT_EQ(part->getCoordBox(GeomMesh::FirstBox)->getMinCoord().data()[0], -1.0);

    Array<double, 2> shift(1, 1);
    shift.data()[0] = 3.0;
    part->move(shift, opts, out);
    EXPECT_EQ(coordsOf(*part), (std::vector<double>{3.0, 2.5, 2.0}));
    EXPECT_EQ(sidesOf(*part), (Sides{{0, 1}, {1, 2}, {2, 0}}));
    EXPECT_EQ(part->getCoordBox(GeomMesh::FirstBox)->getMaxCoord().data()[0], 3.0);
}

TEST(Geom1Part, ValidityCheck)
{
    twoDomains()->checkValidityImpl(0.0);
    for (const int type : {-1, 1}) {
        std::vector<std::shared_ptr<Geom1Vtx>> records{std::make_shared<Geom1Vtx>(0.0, 1, 0), nullptr,
                                                       std::make_shared<Geom1Vtx>(1.0, 0, 1)};
        Geom1Part part;
        // The null record is stored without complaint and surfaces in the check. The message
        // counts vertices from 1, so index 1 appears as Vertex 2.
        part.initFromEntities(type, true, 1e-10, records);
        const auto e = thrownBy([&] { part.checkValidityImpl(0.0); });
        EXPECT_EQ(e.getMessage(0), "The_checked_geometry_is_invalid") << type;
        EXPECT_EQ(e.getFile(0), "geom1part");
        ASSERT_EQ(e.nParams(0), 1) << type;
        EXPECT_EQ(e.getParamFirst(0, 0), "Vertex 2");
        EXPECT_EQ(e.getParamSecond(0, 0), "Missing representation");
    }
    std::vector<std::shared_ptr<Geom1Vtx>> records{std::make_shared<Geom1Vtx>(0.0, 1, 0),
                                                   std::make_shared<Geom1Vtx>(1.0, 0, 1)};
    Geom1Part pointWithDomain;
    pointWithDomain.initFromEntities(0, true, 1e-10, records);
    const auto e = thrownBy([&] { pointWithDomain.checkValidityImpl(0.0); });
    EXPECT_EQ(e.getParamFirst(0, 0), "Point objects must not contain domains: Vertex");
}

}  // namespace
