/*
 * Recomputes the geometry checksum step by step and compares it with calculateCheckSum, then
 * checks what changes it and what getSizeInMemory derives from entity counts. The fold starts from
 * a value made of the dimension and the CAD state, takes in vertex coordinates, then manifolds,
 * then the sorted adjacency entries; the order is part of the result. A stub subclass and fake
 * geometries isolate the start value, the point object and the size formulas.
 */
#include "../base/fakegeom.h"

#include "tqgeom/geommfd.h"
#include "tqtolvexgeom/parttables.h"
#include "tqtolvexgeom/tolvex2part.h"
#include "tqutil/filehash.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

using tqtolvexgeom::rectangleTables;
using tqtolvexgeom::segmentTables;

// A stand-in part that claims a CAD representation.
class CadTolvex2Part : public Tolvex2Part {
public:
    using Tolvex2Part::Tolvex2Part;
    bool hasCadRep() const override { return true; }
};

TEST(GeomChecksum, RectangleEqualsTheFoldComputedByHand)
{
    const auto part = Tolvex2Part::fromTables(rectangleTables(-1.5, 0.25, 3, 2));
    // Twice the dimension, plus 1 for a part without a CAD representation: 5 here, 4 with one.
    std::uint64_t h = 2 * 2 + 1;
    Array<double, 2> coords;
    part->getVtxCoord(coords);
    for (int v = 0; v < 4; ++v) {
        const double xy[2] = {coords(0, v), coords(1, v)};
        h = vnutil::processHash(h, reinterpret_cast<const char*>(xy), sizeof xy);
    }
    for (const auto& curve : part->getManifolds())
        h = curve->getCheckSum() + 23 * h;
    std::vector<std::shared_ptr<AdjacencyGraph<int>>> graphs;
    part->adj({{0, 0, 0, 1, 1}, {0, 1, 2, 1, 2}}, graphs, true);
    ASSERT_EQ(graphs.size(), 5u);
    for (const auto& graph : graphs)
        for (const auto& [a, b, v] : graph->getSortedEntries())
            h = 31 * h + static_cast<std::uint64_t>(static_cast<std::int64_t>(a * 100000)) +
                static_cast<std::uint64_t>(static_cast<std::int64_t>(b * 10)) +
                static_cast<std::uint64_t>(static_cast<std::int64_t>(v));
    EXPECT_EQ(part->calculateCheckSum(), h);
    EXPECT_EQ(part->duplicate()->calculateCheckSum(), h);
}

TEST(GeomChecksum, StartValueTellsTheCadRepresentation)
{
    // Empty tables leave nothing to fold in, so the start value comes out unchanged.
    EXPECT_EQ(Tolvex2Part(tqtolvexgeom::PartTables{}).calculateCheckSum(), 5u);
    EXPECT_EQ(CadTolvex2Part(tqtolvexgeom::PartTables{}).calculateCheckSum(), 4u);
    // With CAD a 2D object adds no manifold steps.
    const auto plain = Tolvex2Part::fromTables(rectangleTables(0, 0, 1, 1));
    const CadTolvex2Part cad(rectangleTables(0, 0, 1, 1));
    std::uint64_t h = 4;
    Array<double, 2> coords;
    plain->getVtxCoord(coords);
    for (int v = 0; v < 4; ++v) {
        const double xy[2] = {coords(0, v), coords(1, v)};
        h = vnutil::processHash(h, reinterpret_cast<const char*>(xy), sizeof xy);
    }
    EXPECT_EQ(cad.calculateCheckSum(), cad.checksumTopology(h));
}

TEST(GeomChecksum, MovingAVertexChangesTheGeometryChecksumOnly)
{
    const auto before = Tolvex2Part::fromTables(segmentTables({0, 0}, {1, 0}));
    const auto after = Tolvex2Part::fromTables(segmentTables({0, 0}, {1, 0.5}));
    EXPECT_NE(before->calculateCheckSum(), after->calculateCheckSum());
    EXPECT_EQ(before->calcAdjChecksum(), after->calcAdjChecksum());
    EXPECT_NE(before->calcAdjChecksum(), Tolvex2Part::fromTables(rectangleTables(0, 0, 1, 1))->calcAdjChecksum());
}

TEST(GeomChecksum, PointObject)
{
    FakeGeom point;
    point.sdim = 0;
    point.numEnt = {1};
    // Dimension 0 starts at 2 * 0 + 1 = 1, and a point has no adjacency to add, so 77 also passes
    // through unchanged.
    EXPECT_EQ(point.calculateCheckSum(), 1u);
    EXPECT_EQ(point.checksumTopology(77), 77u);
    EXPECT_EQ(point.calcAdjChecksum(), 1);
}

TEST(GeomSizeInMemory, FromTheEntityCounts)
{
    // 4 vertices at 128 and 4 edges at 512 give the 512 + 2048, next to 1024 for the one domain.
    // The segment has no domain: 2 * 128 + 512.
    EXPECT_EQ(Tolvex2Part::fromTables(rectangleTables(0, 0, 1, 1))->getSizeInMemory(), 1024u + 16u * (512 + 2048));
    EXPECT_EQ(Tolvex2Part::fromTables(segmentTables({0, 0}, {1, 0}))->getSizeInMemory(), 16u * (256 + 512));

    Fake3Part block;
    block.numEnt = {8, 12, 6, 1};
    // The qualified call runs Geom's own formula, even if the fake overrides the method.
    EXPECT_EQ(block.Geom::getSizeInMemory(), 1024u + 24u * (128 * 8 + 512 * 12 + 1024 * 6));

    const struct {
        int sdim;
        std::vector<int> numEnt;
        std::uint64_t bytes;
    } cases[] = {
        {0, {3}, 1024 * 3},
        {1, {3, 2}, 1024 * 2 + 8192 * 3},
        // Counts whose products pass 2^31 do not wrap.
        {2, {0, 5000000, 3000000}, 1024ull * 3000000 + 16ull * 512 * 5000000},
    };
    for (const auto& c : cases) {
        FakeGeom g;
        g.sdim = c.sdim;
        g.numEnt = c.numEnt;
        EXPECT_EQ(g.getSizeInMemory(), c.bytes) << c.sdim;
    }
}

}  // namespace
