/*
 * Checks affine maps applied in place to table-built parts in two and three dimensions. After a
 * map the vertices, curves, planes and parameter ranges must agree again, which checkValidityImpl
 * confirms, while the numbering stays. A mirror also exchanges the up and down domains, and
 * results computed before the map must not be handed out after it. A map of the wrong dimension
 * has to fail without changing the part.
 */
#include "parttesting.h"
#include "tqgeom/box.h"
#include "tqgeom/edgepolygon.h"
#include "tqutil/prop.h"
#include "tqarray/array.h"
#include "tqtolvexgeom/mappedmanifolds.h"
#include "tqtolvexgeom/tolvex2part.h"
#include "tqtolvexgeom/tolvex3part.h"
#include "tqgeom/transform.h"

#include "thrown.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

namespace {

using tqtolvexgeom::PartTables;
using vnvec::DVec2;
using vnvec::DVec3;

// Flattens the coordinates vertex by vertex, so a plane part gives x and y of vertex 0, then x and
// y of vertex 1, and so on.
std::vector<double> coords(const Geom& g)
{
    Array<double, 2> c;
    g.getVtxCoord(c);
    return std::vector<double>(c.data(), c.data() + c.numel());
}

void expectValuesNear(const std::vector<double>& actual, const std::vector<double>& expected)
{
    // A fatal assertion leaves this helper, which keeps the loop from reading past the shorter
    // list; the calling test itself goes on.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t k = 0; k < actual.size(); ++k)
        EXPECT_NEAR(actual[k], expected[k], 1e-12) << "at " << k;
}

void apply(Geom& g, const vngeom::Transform& t)
{
    vnbase::Prop opts, out;
    g.transform(t, opts, out);
}

TEST(TolvexTablePartPlacement, MirrorKeepsNumberingAndSwapsSides2D)
{
    const auto part = Tolvex2Part::fromTables(tqtolvexgeom::rectangleTables(0, 0, 2, 1));
    // Holding this pointer keeps the old curve alive, so a new curve cannot turn up at the same
    // address and spoil the comparison below.
    const auto oldCurve = part->getTables().edges[1].curve2;
    // Caches filled before the change must not survive it.
    part->getCoordBox(GeomMesh::FirstBox);
    part->getEdgePolygon(1, false);
    const auto adjBefore = part->getDomAdj();

    vngeom::Transform mirror(2);
    // The vector is the mirror's normal, so x changes sign: vertex 1 goes from (2, 0) to (-2, 0).
    mirror.addMirror(DVec2(1, 0));
    apply(*part, mirror);

    expectValuesNear(coords(*part), {0, 0, -2, 0, -2, 1, 0, 1});
    // Start and end vertices stay, but mirroring turns the counter-clockwise loop clockwise. The
    // domain is now to the right of the edges, which is their up side.
    EXPECT_EQ(edgeTables(*part), (std::vector<std::vector<int>>{{0, 1, 2, 3}, {1, 2, 3, 0}, {1, 1, 1, 1}, {0, 0, 0, 0}}));
    EXPECT_NE(part->getTables().edges[1].curve2, oldCurve);
    EXPECT_NO_THROW(part->checkValidityImpl(1e-10));
    const auto box = part->getCoordBox(GeomMesh::FirstBox);
    EXPECT_DOUBLE_EQ(box->getMinCoord().data()[0], -2);
    EXPECT_DOUBLE_EQ(box->getMaxCoord().data()[0], 0);
    vnvec::DVec3 start;
    const double s0 = 0;
    // Evaluated at parameter 0, the polygon of edge 1 must begin at the moved vertex 1, not at its
    // old place (2, 0).
    part->getEdgePolygon(1, false)->edgeChainEval(1, &s0, 0, &start, nullptr, nullptr, nullptr);
    EXPECT_NEAR(start.x(), -2, 1e-12);
    EXPECT_NE(part->getDomAdj(), adjBefore);
    EXPECT_EQ(graph(*part, 1, 2, true), (Entries{{0, 1, 1}, {1, 1, 1}, {2, 1, 1}, {3, 1, 1}, {0, 0, -1}, {1, 0, -1},
                                                 {2, 0, -1}, {3, 0, -1}}));

    // A map that keeps orientation keeps the sides.
    vngeom::Transform move(2);
    move.addTranslation(DVec2(5, 0));
    apply(*part, move);
    EXPECT_EQ(part->getTables().edges[0].up, 1);
    // The move starts from the mirrored coordinates, so vertex 1 goes from x = -2 to 3.
    expectValuesNear(coords(*part), {5, 0, 3, 0, 3, 1, 5, 1});
}

TEST(TolvexTablePartPlacement, ParametersFollowTheCopies)
{
    // A scaled disk: one shared circle, its arc-length parameters scaled with it.
    const auto disk = Tolvex2Part::fromTables(tqtolvexgeom::diskTables(DVec2(0, 0), 1));
    vngeom::Transform twice(2);
    twice.addScale(2.0);
    apply(*disk, twice);
    const auto& edges = disk->getTables().edges;
    // The shared circle is copied once, so both edges still point to one curve.
    EXPECT_EQ(edges[0].curve2, edges[1].curve2);
    EXPECT_NEAR(edges[0].t1, 2 * std::numbers::pi, 1e-12);
    // The second half of the unit circle ends at 2 pi; with radius 2 the arc length there is 4 pi.
    EXPECT_NEAR(edges[1].t1, 4 * std::numbers::pi, 1e-12);
    EXPECT_NO_THROW(disk->checkValidityImpl(1e-10));
    expectValuesNear(coords(*disk), {2, 0, -2, 0});

    // A polyline stretched unevenly, with an edge ending at a joint: the copy's parameters do
    // not follow, so the edges keep theirs on a mapped wrapper.
    PartTables bent;
    bent.vertices = {{{0, 0, 0}}, {{1, 0, 0}}, {{1, 1, 0}}};
    const auto polyline =
        std::make_shared<TolvexPolyline2>(std::vector<DVec2>{DVec2(0, 0), DVec2(1, 0), DVec2(1, 1)});
    bent.edges = {tqtolvexgeom::edge2(0, 1, polyline, 0, 1, 0, 0), tqtolvexgeom::edge2(1, 2, polyline, 1, 2, 0, 0)};
    const auto part = Tolvex2Part::fromTables(bent);
    vngeom::Transform stretch(2);
    Array<double, 2> factors(2, 1);
    // The factors stretch the first leg from length 1 to 2 and leave the second at 1, so no single
    // factor can convert the parameters.
    factors(0, 0) = 2;
    factors(1, 0) = 1;
    stretch.addScale(factors);
    apply(*part, stretch);
    const auto& stretched = part->getTables().edges;
    EXPECT_NE(std::dynamic_pointer_cast<TolvexMappedCurve2>(stretched[0].curve2), nullptr);
    EXPECT_EQ(stretched[0].curve2, stretched[1].curve2);
    // The joint keeps parameter 1, although the first leg is now 2 long.
    EXPECT_EQ(stretched[1].t0, 1);
    EXPECT_NO_THROW(part->checkValidityImpl(1e-10));
    expectValuesNear(coords(*part), {0, 0, 2, 0, 2, 1});

    // A scaled block: the plane parameter boxes scale with the planes.
    const auto block = Tolvex3Part::fromTables(tqtolvexgeom::blockTables(DVec3(0, 0, 0), DVec3(1, 2, 3)));
    vngeom::Transform three(3);
    three.addScale(3.0);
    apply(*block, three);
    const auto& face = block->getTables().faces[2];
    // Face 2 spans x and z of the 1 by 2 by 3 block, so its box grows from 1 by 3 to 3 by 9.
    EXPECT_NEAR(face.umax, 3, 1e-12);
    EXPECT_NEAR(face.vmax, 9, 1e-12);
    LinearEntityData data;
    block->getLinearEntityData(2, 1, data);
    // Face 1 is the top, moved from z = 3 to z = 9.
    EXPECT_NEAR(data.point.z(), 9, 1e-12);
    EXPECT_NO_THROW(block->checkValidityImpl(1e-10));
}

TEST(TolvexTablePartPlacement, MirrorSwapsFaceSides3D)
{
    const auto block = Tolvex3Part::fromTables(tqtolvexgeom::blockTables(DVec3(0, 0, 0), DVec3(1, 1, 1)));
    vngeom::Transform mirror(3);
    mirror.addMirror(DVec3(0, 0, 1));
    apply(*block, mirror);
    for (const auto& face : block->getTables().faces) {
        EXPECT_EQ(face.up, 1);
        EXPECT_EQ(face.down, 0);
    }
    // The bottom face z = 0 now tops the block (z from -1 to 0): its normal points into the
    // domain, now its up side.
    LinearEntityData data;
    block->getLinearEntityData(2, 0, data);
    EXPECT_NEAR(data.direction.z(), -1, 1e-12);
    // Vertices 0 to 3 lie in the mirror plane and stay put; 4 to 7 go from z = 1 to z = -1 under
    // their old numbers.
    expectValuesNear(coords(*block), {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0, 0, 0, -1, 1, 0, -1, 1, 1, -1, 0, 1, -1});
    EXPECT_NO_THROW(block->checkValidityImpl(1e-10));
}

TEST(TolvexTablePartPlacement, MapOfAnotherDimensionChangesNothing)
{
    const auto part = Tolvex2Part::fromTables(tqtolvexgeom::rectangleTables(0, 0, 1, 1));
    const auto curve = part->getTables().edges[0].curve2;
    // The map is an identity in three dimensions, so the refusal comes from the dimension and not
    // from the values.
    const vnbase::Exception e = thrownBy([&] { apply(*part, vngeom::Transform(3)); });
    EXPECT_EQ(e.getMessage(0), "TOLVEX_assertion_failure");
    // The curve pointer and the coordinates are both compared, which would reveal a map abandoned
    // halfway.
    EXPECT_EQ(part->getTables().edges[0].curve2, curve);
    expectValuesNear(coords(*part), {0, 0, 1, 0, 1, 1, 0, 1});
}

}  // namespace
