/*
 * Builds Tolvex3Part objects from small part tables, some altered first, and checks what the part
 * reports about its boundary: vertex coordinates, isolation, senses, edge polygons, linearity and
 * face angles. Expected values follow from the block dimensions and from the records that a test
 * changes before the part is made. Polygons and angles are remembered by the part, so those tests
 * compare object identity, call counters and entry counts as well as values, also with 16 threads
 * asking at once.
 */
#include "geom3realtesting.h"

#include "tqarray/array.h"
#include "tqgeom/domadj.h"
#include "tqgeom/edgepolygon.h"
#include "tqgeom/geom3edg.h"
#include "tqgeom/geom3real.h"
#include "tqtolvexgeom/tolvex3part.h"
#include "tqutil/prop.h"

#include "concurrently.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using geom3realtesting::PartTables;

std::shared_ptr<Tolvex3Part> g3bBlock(PartTables t = tqtolvexgeom::blockTables({0, 0, 0}, {2, 3, 4}))
{
    return Tolvex3Part::fromTables(std::move(t));
}

}  // namespace

TEST(Geom3RealBoundary, VerticesAndSensesFromTheRecords)
{
    PartTables t = tqtolvexgeom::blockTables({0, 0, 0}, {2, 3, 4});
    t.vertices.push_back({{1, 1, 1}, 1});
    // The curve stays the same while the last two arguments run from 2 down to 0, so the edge goes
    // against its curve and getEdgCrvSense(4) has to be -1; the unchanged edge 5 gives 1.
    t.edges[4] = geom3realtesting::edge3(5, 4, t.edges[4].curve3, 2, 0);
    t.faces[5].sense = -1;
    const auto block = g3bBlock(t);

    Array<double, 2> x;
    block->getVtxCoord(x);
    ASSERT_EQ(x.dim(0), 3u);
    ASSERT_EQ(x.dim(1), 9u);
    EXPECT_EQ(x(0, 6), 2);
    EXPECT_EQ(x(1, 6), 3);
    EXPECT_EQ(x(2, 6), 4);
    // The vertex appended at (1, 1, 1) follows the eight corners, so it has index 8.
    EXPECT_EQ(x(2, 8), 1);

    // Twenty stale entries go in, so the call has to shrink the vector to 9 and overwrite what was
    // there.
    std::vector<std::pair<bool, int>> isolation(20, {true, 7});
    block->getVtxIsolDomExt(isolation);
    ASSERT_EQ(isolation.size(), 9u);
    // No edge uses the appended vertex, so it is isolated and carries the 1 from its record.
    // Corner 0 is bounded by edges and goes back to (false, 0).
    EXPECT_EQ(isolation[8], std::pair(true, 1));
    EXPECT_EQ(isolation[0], std::pair(false, 0));

    EXPECT_EQ(block->getEdgCrvSense(4), -1);
    EXPECT_EQ(block->getEdgCrvSense(5), 1);
    EXPECT_EQ(block->getBndMfdSense(5), -1);
    EXPECT_EQ(block->getBndMfdSense(0), 1);

    // Orientation leaves no cached adjacency behind.
    const auto before = block->getDomAdj();
    vnbase::Prop opts;
    block->orientBnd(opts);
    EXPECT_NE(block->getDomAdj(), before);
}

TEST(Geom3RealBoundary, PolygonsKeptAndReplaced)
{
    const auto block = g3bBlock();
    const std::shared_ptr<EdgePolygon> kept = block->getEdgePolygon(9, false);
    ASSERT_NE(kept, nullptr);
    // Edge 9 runs along the third dimension of the 2 x 3 x 4 block, hence the length 4.
    EXPECT_DOUBLE_EQ(kept->getArcLength(), 4);
    EXPECT_EQ(block->getEdgePolygon(9, false), kept);
    // An explicit compute replaces the remembered polygon, whereas the getter returns the one it
    // has. The old polygon is still held by kept, so the new one can't reuse its address and the
    // comparison below is meaningful.
    block->computeEdgePolygon(9);
    const std::shared_ptr<EdgePolygon> rebuilt = block->getEdgePolygon(9, false);
    EXPECT_NE(rebuilt, kept);
    EXPECT_DOUBLE_EQ(rebuilt->getArcLength(), 4);

    block->computeEdgePolygons();
    for (int e = 0; e < 12; ++e)
        EXPECT_NE(block->getEdgePolygon(e, false), nullptr) << e;

    // Concurrent first callers of one edge publish one polygon.
    const auto fresh = g3bBlock();
    constexpr int n = 16;
    // Each thread writes only its own element, so the vector needs no lock.
    std::vector<const EdgePolygon*> seen(n);
    runConcurrently(n, [&](int k) { seen[k] = fresh->getEdgePolygon(3, false).get(); });
    for (const EdgePolygon* p : seen)
        EXPECT_EQ(p, seen[0]);
}

TEST(Geom3RealBoundary, LinearEntities)
{
    PartTables t = tqtolvexgeom::blockTables({0, 0, 0}, {1, 1, 1});
    // Without a curve, the linearity of edge 8 has to come from the faces that meet there.
    t.edges[8].curve3 = nullptr;
    const auto block = g3bBlock(t);
    EXPECT_TRUE(block->isEntityLinear(0, 3));
    EXPECT_TRUE(block->isEntityLinear(3, 0));
    EXPECT_TRUE(block->isEntityLinear(2, 4));
    EXPECT_TRUE(block->isEntityLinear(1, 2));
    // Between two planes.
    EXPECT_TRUE(block->isEntityLinear(1, 8));

    PartTables c = geom3realtesting::quarterCylinderTables();
    // The first argument is the dimension and the second the index: face 0 is the cylinder, and
    // edge 0 is curved too.
    EXPECT_FALSE(g3bBlock(c)->isEntityLinear(2, 0));
    EXPECT_FALSE(g3bBlock(c)->isEntityLinear(1, 0));
    c.edges[3].curve3 = nullptr;
    // Between the cylinder and the plane.
    EXPECT_FALSE(g3bBlock(c)->isEntityLinear(1, 3));
    // With the plane alone.
    c.faces[0].edges.pop_back();
    // One adjacent plane does not settle the shape of an edge, since a curve can bend within a
    // plane; two different planes would.
    EXPECT_FALSE(g3bBlock(c)->isEntityLinear(1, 3));
}

TEST(Geom3RealMemo, AnglesRememberedPerKey)
{
    const auto block = g3bBlock();
    std::vector<vnvec::SmallSet<std::pair<int, int>, 4>> edgFac;
    block->getEdgFac(edgFac);
    // Edge 0 between the bottom (0) and the front (2): a right angle.
    const double angle = block->edgeMaxFaceAngleSingleCached(0, 0, 0, 2, true, vngeom::DirAlong, edgFac);
    EXPECT_EQ(block->angleSingleCalls(), 1);
    // The uncached call computes each time and takes the counter from 1 to 2. The repeated cached
    // call after it is answered from the memo and leaves the counter at 2.
    EXPECT_DOUBLE_EQ(angle, block->edgeMaxFaceAngleSingle(0, 0, 0, 2, true, vngeom::DirAlong, edgFac));
    EXPECT_EQ(block->angleSingleCalls(), 2);
    EXPECT_EQ(block->edgeMaxFaceAngleSingleCached(0, 0, 0, 2, true, vngeom::DirAlong, edgFac), angle);
    EXPECT_EQ(block->angleSingleCalls(), 2);
    // The flag selects another entry.
    block->edgeMaxFaceAngleSingleCached(0, 0, 0, 2, false, vngeom::DirAlong, edgFac);
    EXPECT_EQ(block->angleSingleCalls(), 3);
    block->edgeMaxFaceAngleSingleCached(0, 0, 0, 2, false, vngeom::DirAlong, edgFac);
    EXPECT_EQ(block->angleSingleCalls(), 3);
    EXPECT_EQ(block->edgeAngleCache->getNInserted(), 2u);

    // Many threads asking one new key get one value.
    constexpr int n = 16;
    std::vector<double> values(n);
    runConcurrently(n, [&](int k) {
        values[k] = block->edgeMaxFaceAngleSingleCached(9, 2, 9, 3, true, vngeom::DirAlong, edgFac);
    });
    for (double v : values)
        EXPECT_EQ(v, values[0]);
    EXPECT_EQ(block->edgeAngleCache->getNInserted(), 3u);
    // Threads that miss at the same moment may each compute the angle, so the counter can go from
    // 3 up to 19, but a single entry is inserted and all callers receive its value.
    EXPECT_LE(block->angleSingleCalls(), 3 + n);
    // A copy starts with a memo of its own.
    const auto copy = std::dynamic_pointer_cast<Tolvex3Part>(block->duplicate());
    EXPECT_EQ(copy->edgeAngleCache->getNInserted(), 0u);
}
