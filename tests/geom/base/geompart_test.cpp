#include "../assoc/assoctesting.h"
#include "fakegeom.h"
#include "standinkernel.h"

#include "tqgeom/assochistory.h"
#include "tqgeom/geomassoc.h"
#include "tqgeom/geompart.h"
#include "tqtolvexgeom/parttables.h"
#include "tqtolvexgeom/tolvex2part.h"
#include "tqtolvexgeom/tolvex3part.h"
#include "tqutil/prop.h"

#include "thrown.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using tqtolvexgeom::PartTables;
using vngeom::GeomAssoc;

// A stand-in part whose canonization keeps the tables and records as its history the map that
// renumbers the edges backwards, reversed; counts its calls and the options it gets.
template <class Part>
class Canonizing : public Part {
public:
    explicit Canonizing(PartTables tables) : Part(std::move(tables)) {}

    int canonized = 0;
    std::size_t canonizeOptions = 0;

    void canonize(vnbase::Prop& opts) override
    {
        ++canonized;
        canonizeOptions = opts.getPropNames().size();
        std::vector<int> counts;
        this->getNEnt(counts);
        auto map = GeomAssoc::createIdentity(counts, false);
        std::vector<int> labels(counts[1]);
        for (int k = 0; k < counts[1]; ++k)
            labels[k] = ~(counts[1] - 1 - k);
        map->setAssocMapFromLabels(1, labels, counts[1]);
        this->setAssocHistory(std::make_shared<AssocHistory>(map));
    }
};

using Part2 = Canonizing<Tolvex2Part>;

// The rectangle [0, 4] x [0, 2]: edge 0 the bottom running +x, edge 2 the top running -x.
std::shared_ptr<Part2> geompartRectangle() { return std::make_shared<Part2>(tqtolvexgeom::rectangleTables(0, 0, 4, 2)); }

vnbase::Prop geompartOptions(const std::vector<std::pair<std::string, std::vector<double>>>& values)
{
    vnbase::Prop opts;
    for (const auto& [name, list] : values)
        opts.setVectorDouble(name, list);
    return opts;
}

void expectVertex(const Geom& g, int v, double x, double y)
{
    const auto& coord = dynamic_cast<const Tolvex2Part&>(g).getTables().vertices.at(v).coord;
    EXPECT_NEAR(coord.x(), x, 1e-12) << "vertex " << v;
    EXPECT_NEAR(coord.y(), y, 1e-12) << "vertex " << v;
}

// Both listed edges are split at every parameter through the 2D slot; the history maps the
// existing vertices onto themselves, gives the new ones no input and every new edge its edge,
// followed by the canonization map.
TEST(PartitionEdges, SplitsEveryListedEdgeAtTheParameters)
{
    auto part = geompartRectangle();
    auto opts = geompartOptions({{"arclenparam", {0.25, 0.5}}});
    static_cast<Geom2&>(*part).partitionEdges({0, 2}, opts);
    EXPECT_EQ(part->getNumVtx(), 8);
    EXPECT_EQ(part->getNumEdg(), 8);
    expectVertex(*part, 4, 1, 0);
    expectVertex(*part, 5, 2, 0);
    expectVertex(*part, 6, 3, 2);
    expectVertex(*part, 7, 2, 2);
    EXPECT_EQ(part->canonized, 1);
    EXPECT_EQ(part->canonizeOptions, 0u);

    // Before canonization edges 4, 5 came from 0 and 6, 7 from 2; canonization numbers edge k
    // as 7 - k, reversed.
    const GeomAssoc& map = onlyParent(*part);
    EXPECT_EQ(show(map.maps[0][0]), "8x4 (0,0)=1 (1,1)=1 (2,2)=1 (3,3)=1");
    EXPECT_EQ(show(map.maps[1][1]), "8x4 (0,2)=-1 (1,2)=-1 (2,0)=-1 (3,0)=-1 (4,3)=-1 (5,2)=-1 (6,1)=-1 (7,0)=-1");
    EXPECT_EQ(show(map.maps[2][2]), "2x2 (0,0)=1 (1,1)=1");
}

// Points: one edge at all of them, several edges at one shared point or edge i at point i;
// with parameters given as well only the parameters count.
TEST(PartitionEdges, SplitsAtProjectedPoints)
{
    const struct {
        const char* name;
        std::vector<int> edges;
        vnbase::Prop opts;
        std::vector<std::pair<double, double>> newVertices;
    } cases[] = {
        {"one edge, three points", {0}, geompartOptions({{"vtxcoordproj", {3, 0.1, 1, -0.1, 2, 0}}}), {{1, 0}, {2, 0}, {3, 0}}},
        {"two edges, one point", {0, 2}, geompartOptions({{"vtxcoordproj", {1, 1}}}), {{1, 0}, {1, 2}}},
        {"two edges, a point each", {2, 0}, geompartOptions({{"vtxcoordproj", {1, 2, 3, 0}}}), {{1, 2}, {3, 0}}},
        {"parameters first", {0}, geompartOptions({{"arclenparam", {0.5}}, {"vtxcoordproj", {1, 0, 3, 0}}}), {{2, 0}}},
    };
    for (auto c : cases) {
        auto part = geompartRectangle();
        part->partitionEdgesPart(c.edges, c.opts);
        const int n = static_cast<int>(c.newVertices.size());
        ASSERT_EQ(part->getNumVtx(), 4 + n) << c.name;
        EXPECT_EQ(part->getNumEdg(), 4 + n) << c.name;
        for (int k = 0; k < n; ++k)
            expectVertex(*part, 4 + k, c.newVertices[k].first, c.newVertices[k].second);
        EXPECT_EQ(part->canonized, 1) << c.name;
    }
}

// No edge: nothing split, yet canonized and given the history of the canonization alone.
TEST(PartitionEdges, EmptyEdgeListOnlyCanonizes)
{
    auto part = geompartRectangle();
    auto opts = geompartOptions({{"arclenparam", {0.5}}});
    part->partitionEdgesPart({}, opts);
    EXPECT_EQ(part->getNumEdg(), 4);
    EXPECT_EQ(part->canonized, 1);
    EXPECT_EQ(show(onlyParent(*part).maps[1][1]), "4x4 (0,3)=-1 (1,2)=-1 (2,1)=-1 (3,0)=-1");
}

// A number of points that fits no case, and no option at all, are refused before the part
// changes.
TEST(PartitionEdges, RefusesBeforeChanging)
{
    auto part = geompartRectangle();
    auto twoPoints = geompartOptions({{"vtxcoordproj", {1, 0, 3, 0}}});
    const vnbase::Exception mismatch = thrownBy([&] { part->partitionEdgesPart({0, 1, 2}, twoPoints); });
    EXPECT_EQ(mismatch.getMessage(0), "Invalid_property_value");
    EXPECT_EQ(mismatch.getFile(0), "geompart");
    EXPECT_EQ(mismatch.getParamFirst(0, 0), "Property_name");
    EXPECT_EQ(mismatch.getParamSecond(0, 0), "vtxcoordproj");
    EXPECT_EQ(mismatch.getParamFirst(0, 1), "Valid_value");
    EXPECT_EQ(mismatch.getParamSecond(0, 1), "One point, one point per edge, or any number of points for a single edge.");

    vnbase::Prop none;
    const vnbase::Exception missing = thrownBy([&] { part->partitionEdgesPart({0}, none); });
    EXPECT_EQ(missing.getMessage(0), "Property_not_given");
    EXPECT_EQ(missing.getParamFirst(0, 0), "Property");
    EXPECT_EQ(missing.getParamSecond(0, 0), "vtxcoordproj");

    EXPECT_EQ(part->getNumVtx(), 4);
    EXPECT_EQ(part->getNumEdg(), 4);
    EXPECT_EQ(part->canonized, 0);
    EXPECT_FALSE(part->getAssocHistory());
}

// The 3D slot forwards as well.
TEST(PartitionEdges, SplitsAn3DPartThroughItsSlot)
{
    auto part = std::make_shared<Canonizing<Tolvex3Part>>(tqtolvexgeom::blockTables({0, 0, 0}, {1, 1, 1}));
    auto opts = geompartOptions({{"arclenparam", {0.5}}});
    static_cast<Geom3&>(*part).partitionEdges({8}, opts);
    EXPECT_EQ(part->getNumVtx(), 9);
    EXPECT_EQ(part->getNumEdg(), 13);
    EXPECT_EQ(show(onlyParent(*part).maps[0][0]), "9x8 (0,0)=1 (1,1)=1 (2,2)=1 (3,3)=1 (4,4)=1 (5,5)=1 (6,6)=1 (7,7)=1");
    EXPECT_EQ(onlyParent(*part).maps[1][1].getNnz(), 13u);
}

// Part casts go by space dimension and share ownership; the upcasts of empty pointers are empty.
TEST(GeomPartCast, CastsByDimensionAndSharesOwnership)
{
    std::shared_ptr<Geom> part2 = std::make_shared<Fake2Part>();
    std::shared_ptr<Geom> part3 = std::make_shared<Fake3Part>();
    for (auto& g : {part2, part3}) {
        std::shared_ptr<Geom> held = g;
        std::shared_ptr<GeomPart> part = geompart_cast(held);
        EXPECT_EQ(&part->geomPart(), g.get());
        EXPECT_EQ(geom_cast(part), g);
        EXPECT_EQ(g.use_count(), 4);
    }

    std::shared_ptr<Geom> assembly2 = std::make_shared<Fake2Assembly>();
    std::shared_ptr<Geom> virtual3 = std::make_shared<FakeVirtual3>();
    const vnbase::Exception not2 = thrownBy([&] { geompart_cast(assembly2); });
    EXPECT_EQ(not2.getMessage(0), "Internal_geometry_error");
    EXPECT_EQ(not2.getDetails().at(0), "Geom2Part object expected");
    EXPECT_EQ(thrownBy([&] { geompart_cast(virtual3); }).getDetails().at(0), "Geom3Part object expected");

    std::shared_ptr<Geom2Part> none2;
    std::shared_ptr<Geom3Part> none3;
    std::shared_ptr<GeomPart> nonePart;
    EXPECT_FALSE(geompart_cast(none2));
    EXPECT_FALSE(geompart_cast(none3));
    EXPECT_FALSE(geom_cast(nonePart));
    auto typed2 = std::make_shared<Fake2Part>();
    std::shared_ptr<Geom2Part> shared2 = typed2;
    EXPECT_EQ(geompart_cast(shared2).get(), geompart_cast(*typed2));
    Fake3Part plain3;
    EXPECT_EQ(&geompart_cast(plain3)->geomPart(), &plain3);
}

}  // namespace
