/*
 * Checks what a real 3D geometry reports about its faces, edges and vertices: checksums, singular
 * faces, boxes, projections, tolerances and memory size, and also the casts to Geom3Real. The
 * parts come from small tables, often with one entry changed, so that expected values can be read
 * from the tables or recomputed in the test. Checksums are compared in unsigned 64-bit arithmetic,
 * where overflow wraps instead of being undefined.
 */
#include "geom3realtesting.h"

#include "tqarray/array.h"
#include "tqgeom/assochistory.h"
#include "tqgeom/box.h"
#include "tqgeom/domadj.h"
#include "tqgeom/geom3edg.h"
#include "tqgeom/geom3fac.h"
#include "tqgeom/geom3real.h"
#include "tqgeom/geom3vtx.h"
#include "tqgeom/geomcurve3.h"
#include "tqgeom/geomsurf.h"
#include "tqgeom/geomutil.h"
#include "tqgeom/param2d.h"
#include "tqtolvexgeom/tolvex2part.h"
#include "tqtolvexgeom/tolvex3part.h"
#include "tqutil/exception.h"

#include "concurrently.h"
#include "thrown.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <numeric>
#include <vector>

namespace {

using geom3realtesting::PartTables;
using geom3realtesting::quarter;
using vnvec::DVec3;

PartTables g3rBlockTables() { return tqtolvexgeom::blockTables({0, 0, 0}, {1, 1, 1}); }

// Takes the tables by value, so a test can go on changing its own copy or compare with it. The
// copies share their surfaces and curves, which is why tests can compare pointers with the tables.
std::shared_ptr<Tolvex3Part> g3rPart(PartTables t) { return Tolvex3Part::fromTables(std::move(t)); }

// Wraps modulo 2^64 for large n, as the checksum does.
std::uint64_t g3rPow23(int n)
{
    std::uint64_t p = 1;
    for (int k = 0; k < n; ++k)
        p *= 23;
    return p;
}

// The tables with the vertices and edges renumbered: new number of old vertex v is vmap[v], of
// old edge e is emap[e].
PartTables g3rRenumbered(const PartTables& t, const std::vector<int>& vmap, const std::vector<int>& emap)
{
    // Both maps must be permutations covering all vertices and edges, or some entries would be
    // overwritten and others left in their old place. The loops read from t and write to r, so no
    // source is lost on the way.
    PartTables r = t;
    for (std::size_t v = 0; v < vmap.size(); ++v)
        r.vertices[vmap[v]] = t.vertices[v];
    for (std::size_t e = 0; e < emap.size(); ++e) {
        auto edge = t.edges[e];
        edge.start = vmap[edge.start];
        edge.end = vmap[edge.end];
        r.edges[emap[e]] = edge;
    }
    // Faces name edges only, so the vertex map is not needed here. The sign beside each edge stays
    // valid because start and end were renumbered but not swapped.
    for (auto& face : r.faces)
        for (auto& entry : face.edges)
            entry.first = emap[entry.first];
    return r;
}

}  // namespace

TEST(Geom3RealChecksum, SenseAndNumberingOfTheFace)
{
    const auto block = g3rPart(g3rBlockTables());
    PartTables flipped = g3rBlockTables();
    flipped.faces[2].sense = -1;
    const std::uint64_t plus = static_cast<std::uint64_t>(block->calculateFaceChecksum(2));
    const std::uint64_t minus = static_cast<std::uint64_t>(g3rPart(flipped)->calculateFaceChecksum(2));
    // The sense enters as 1982, or as 673 when it is -1, right after the surface. Multiplying by
    // 23 then happens once for the edge count, once for the vertex count and once for each of the
    // four vertices, which scales the difference by 23^6. The difference -1309 wraps when
    // converted, just as the subtraction on the left does.
    EXPECT_EQ(minus - plus, g3rPow23(4 + 2) * static_cast<std::uint64_t>(673 - 1982));

    const std::vector<int> vmap{5, 2, 7, 0, 1, 6, 3, 4};
    std::vector<int> emap(12);
    // Filled from the back, so old edge e becomes edge 11 - e. The checksum must survive this and
    // the vertex permutation, so it cannot depend on the numbering.
    std::iota(emap.rbegin(), emap.rend(), 0);
    const auto renumbered = g3rPart(g3rRenumbered(g3rBlockTables(), vmap, emap));
    for (int f = 0; f < 6; ++f)
        EXPECT_EQ(renumbered->calculateFaceChecksum(f), block->calculateFaceChecksum(f)) << f;
    // Different faces differ.
    EXPECT_NE(block->calculateFaceChecksum(0), block->calculateFaceChecksum(1));
}

TEST(Geom3RealChecksum, VerticesWithinTheToleranceInXAreOrderedByY)
{
    // A triangle in z = 0 whose first two vertices differ in x by less than the tolerance.
    const auto probe = g3rPart(g3rBlockTables());
    // A quarter of the tolerance makes x = 0 and x = dx count as equal, and y decides: vertex 1
    // with y = 0 comes before vertex 0 with y = 1. An exact comparison of x would put vertex 0
    // first.
    const double dx = 0.25 * probe->getAbsTol();
    PartTables t;
    t.sdim = 3;
    t.vertices = {{{0, 1, 0}}, {{dx, 0, 0}}, {{1, 0.5, 0}}};
    const auto line = [&](int a, int b) {
        const DVec3 pa = t.vertices[a].coord, pb = t.vertices[b].coord;
        return geom3realtesting::edge3(a, b, std::make_shared<TolvexLine3>(pa, pb), 0, (pb - pa).norm());
    };
    t.edges = {line(0, 1), line(1, 2), line(2, 0)};
    t.faces = {geom3realtesting::face3(
        std::make_shared<TolvexPlane>(DVec3(0, 0, 0), DVec3(1, 0, 0), DVec3(0, 1, 0), 0.0, 1.0, 0.0, 1.0), 1.0, 1.0,
        {{0, 1}, {1, 1}, {2, 1}})};
    const auto part = g3rPart(t);
    // dx was derived from the block's tolerance, so this makes sure that it is also small enough
    // for the triangle's own.
    ASSERT_GT(part->getAbsTol(), 2 * dx);

    // Rebuilds the checksum step by step. Edges are simply added, so their order has no effect,
    // while each vertex multiplies the sum by 23 first, so the order 1, 0, 2 matters.
    std::uint64_t c = part->getFac(0)->getRawSurface()->getCheckSum() + 1982;
    c = 23 * c + 3;
    for (int e = 0; e < 3; ++e)
        c += part->getEdg(e)->calculateChecksum();
    c = 23 * c + 3;
    for (int v : {1, 0, 2})
        c = 23 * c + static_cast<std::uint64_t>(part->getVtx(v)->calculateChecksum());
    EXPECT_EQ(part->calculateFaceChecksum(0), static_cast<std::int64_t>(c));
}

TEST(Geom3RealChecksum, ClosedSphereWithoutVertices)
{
    PartTables t;
    t.sdim = 3;
    t.faces = {geom3realtesting::face3(std::make_shared<TolvexSphere>(), 2 * std::numbers::pi, quarter, {})};
    t.faces[0].vmin = -quarter;
    t.faces[0].down = 1;
    t.numDomains = 1;
    const auto sphere = g3rPart(t);
    const std::uint64_t s = sphere->getFac(0)->getRawSurface()->getCheckSum();
    // With no edges and no vertices both counts are 0, but each still multiplies by 23.
    EXPECT_EQ(static_cast<std::uint64_t>(sphere->calculateFaceChecksum(0)), 23 * (23 * (s + 1982) + 0));
    // The face runs from -quarter to quarter in v, yet it does not count as singular, unlike the
    // octant in the next test.
    EXPECT_FALSE(sphere->isSingularFac(0));
}

TEST(Geom3RealSingular, SphereOctantPoleAndCylinder)
{
    const auto octant = g3rPart(geom3realtesting::sphereOctantTables());
    const auto cylinder = g3rPart(geom3realtesting::quarterCylinderTables());
    EXPECT_TRUE(octant->isSingularFac(0));
    EXPECT_FALSE(cylinder->isSingularFac(0));

    const vngeom::Param2d pole{0.3, quarter, 0}, regular{0.3, 0.4, 0};
    EXPECT_EQ(octant->singularParamFac(pole), vngeom::SingularVMax);
    EXPECT_EQ(octant->singularParamFac(regular), vngeom::SingularNone);
    EXPECT_TRUE(octant->isSingularFac(pole));
    EXPECT_FALSE(octant->isSingularFac(regular));

    // Starts with the wrong size and all bits set. The call must resize to one flag per face, and
    // the second call must also clear the flag the octant left behind.
    vnvec::TqBoolVector flags(7);
    flags.setAll();
    octant->getSingularFaces(flags);
    ASSERT_EQ(flags.size(), 1);
    EXPECT_TRUE(flags.test(0));
    cylinder->getSingularFaces(flags);
    ASSERT_EQ(flags.size(), 2);
    EXPECT_EQ(flags.count(), 0);
}

TEST(Geom3RealQueries, BoxesSurfacesAndMaps)
{
    PartTables t = g3rBlockTables();
    // A lower bound of its own for u on this face makes a mixed-up row, column or face visible. In
    // the box, row 0 holds the lower and row 1 the upper bounds, column 0 is u and column 1 is v.
    t.faces[1].umin = 0.25;
    const auto block = g3rPart(t);

    Array<double, 2> box;
    block->getFacParBox(box, 1);
    ASSERT_EQ(box.dim(0), 2u);
    ASSERT_EQ(box.dim(1), 2u);
    EXPECT_EQ(box(0, 0), 0.25);
    EXPECT_EQ(box(1, 0), t.faces[1].umax);
    EXPECT_EQ(box(0, 1), t.faces[1].vmin);
    EXPECT_EQ(box(1, 1), t.faces[1].vmax);
    for (int f : {-1, 6}) {
        const vnbase::Exception e = thrownBy([&] { block->getFacParBox(box, f); });
        EXPECT_EQ(e.getMessage(0), "Face_index_not_valid");
        EXPECT_EQ(e.getFile(0), "geom3real");
        EXPECT_EQ(e.getParamFirst(0, 0), "Face");
        EXPECT_EQ(e.getParamSecond(0, 0), std::to_string(f));
    }

    // The bottom face's box holds its corners.
    const auto faceBox = block->getFacBox(0);
    // The corners of the bottom face are vertices 0 to 3, one per column; a point inside the box
    // has distance 0.
    Array<double, 2> corners;
    block->getVtxCoord(corners);
    for (int v = 0; v < 4; ++v)
        EXPECT_LE(faceBox->getDistanceTo(DVec3(corners(0, v), corners(1, v), corners(2, v))), 1e-12) << v;
    EXPECT_EQ(block->getFaceSurface(4), t.faces[4].surface);
    EXPECT_EQ(block->getFacMfd(4), t.faces[4].surface);
    EXPECT_EQ(block->getEdgeCurve(7), t.edges[7].curve3);

    // Three empty entries go in and exactly one surface must come out, so the vector is replaced,
    // not appended to.
    std::vector<std::shared_ptr<GeomSurf>> surfaces(3);
    block->getSurfacesForFace(2, surfaces);
    ASSERT_EQ(surfaces.size(), 1u);
    EXPECT_EQ(surfaces[0], t.faces[2].surface);

    // Old content is dropped and the given list {{42}} does not show in the result: each dimension
    // maps to itself. The single entry for dimension 3 shows that the exterior is not counted.
    std::vector<std::vector<int>> virt{{9, 9}};
    block->getRealToVirtualMap({{42}}, virt);
    ASSERT_EQ(virt.size(), 4u);
    const int counts[] = {8, 12, 6, 1};
    for (int d = 0; d < 4; ++d) {
        std::vector<int> expected(counts[d]);
        std::iota(expected.begin(), expected.end(), 0);
        EXPECT_EQ(virt[d], expected) << d;
    }

    Array<double, 1> x;
    block->getVtxCoord(x, 6);
    ASSERT_EQ(x.numel(), 3u);
    EXPECT_EQ(x(0), 1);
    EXPECT_EQ(x(2), 1);
    EXPECT_EQ(block->getEdgNumMeshResPoints(3), block->getEdg(3)->getNumMeshResPoints());
}

TEST(Geom3RealQueries, EdgeProjectionAndShapes)
{
    const auto block = g3rPart(g3rBlockTables());
    // Both outputs start with wrong sizes and must end with one entry per point. Edge 0 runs along
    // x from the origin, so (0.3, 0.2, 0) projects to 0.3 at distance 0.2, and (0.6, 0, -0.5) to
    // 0.6 at distance 0.5.
    std::vector<double> par{7}, dist{7, 7};
    block->edgeProject(0, {DVec3(0.3, 0.2, 0), DVec3(0.6, 0, -0.5)}, par, dist);
    ASSERT_EQ(par.size(), 2u);
    EXPECT_NEAR(par[0], 0.3, 1e-9);
    EXPECT_NEAR(dist[0], 0.2, 1e-9);
    EXPECT_NEAR(par[1], 0.6, 1e-9);
    EXPECT_NEAR(dist[1], 0.5, 1e-9);
    block->edgeProject(0, {}, par, dist);
    EXPECT_TRUE(par.empty());
    EXPECT_TRUE(dist.empty());
    for (int e : {-1, 12}) {
        // The index is checked even though there are no points to project.
        const vnbase::Exception failure = thrownBy([&] { block->edgeProject(e, {}, par, dist); });
        EXPECT_EQ(failure.getMessage(0), "Edge_index_not_valid");
        EXPECT_EQ(failure.getFile(0), "geom3real");
        EXPECT_EQ(failure.getParamFirst(0, 0), "Edge");
        EXPECT_EQ(failure.getParamSecond(0, 0), std::to_string(e));
    }

    // Without a curve the polygon's arc length.
    PartTables bent = g3rBlockTables();
    bent.edges[8].curve3 = nullptr;
    // The edge goes from (0, 0, 0) over this point to (0, 0, 1). The bend lies at the end of the
    // first segment, whose length is sqrt(0.25 + 0.25), and that is the parameter expected below.
    bent.edges[8].polyline = {{0.5, 0, 0.5}};
    const auto bentPart = g3rPart(bent);
    bentPart->edgeProject(8, {DVec3(0.5, 0, 0.5)}, par, dist);
    EXPECT_NEAR(par[0], std::sqrt(0.5), 1e-9);
    EXPECT_NEAR(dist[0], 0, 1e-9);

    // Edge 0 an arc, edge 1 a line; a bent edge without a curve answers through its polygon.
    const auto cylinder = g3rPart(geom3realtesting::quarterCylinderTables());
    EXPECT_EQ(cylinder->isEdgeCircular(), (std::vector<int>{1, 0, 1, 0}));
    EXPECT_EQ(cylinder->getEdgeSpannedDimension(), (std::vector<int>{2, 1, 2, 1}));
    // Two segments in different directions span a plane, but without a curve the edge does not
    // count as circular.
    EXPECT_EQ(bentPart->getEdgeSpannedDimension()[8], 2);
    EXPECT_EQ(bentPart->isEdgeCircular()[8], 0);
}

TEST(Geom3RealQueries, BentEdgeWithoutCurveSpansItsPlaneWhateverTheSeed)
{
    PartTables bent = g3rBlockTables();
    bent.edges[8].curve3 = nullptr;
    bent.edges[8].polyline = {{0.5, 0, 0.5}};
    const auto part = g3rPart(bent);
    // The seed is shared by the process, so it is put back after the loop and other tests do not
    // depend on this one. A failed EXPECT does not leave the loop, so the restoring line is still
    // reached.
    const unsigned saved = geomGetRandSeed();
    for (unsigned seed = 1; seed <= 64; ++seed) {
        geomSRand(seed);
        EXPECT_EQ(part->getEdgeSpannedDimension()[8], 2) << seed;
    }
    geomSRand(saved);
}

TEST(Geom3RealQueries, VertexTolerances)
{
    PartTables t = g3rBlockTables();
    t.vertices[3].relTol = 1e-3;
    t.vertices[3].absTol = 0.5;
    const auto plain = g3rPart(t);
    // Without the cad flag the factor 4 scales a relative tolerance: the vertex's own 1e-3, or the
    // part's getGTol() where the vertex has none. The absolute 0.5 is ignored.
    EXPECT_DOUBLE_EQ(plain->getVtxAbsTol(0, 4), 4 * plain->getGTol());
    EXPECT_DOUBLE_EQ(plain->getVtxAbsTol(3, 4), 4e-3);
    t.cad = true;
    const auto cad = g3rPart(t);
    // With the cad flag the absolute tolerance counts and the factor is not applied. Vertex 0 has
    // none of its own and gets the part's.
    EXPECT_EQ(cad->getVtxAbsTol(3, 4), 0.5);
    EXPECT_EQ(cad->getVtxAbsTol(0, 4), cad->getAbsTol());
}

TEST(Geom3RealQueries, SizeInMemoryOnceForConcurrentFirstCallers)
{
    PartTables t = geom3realtesting::quarterCylinderTables();
    t.edges[1].curve3 = nullptr;
    const auto part = g3rPart(t);
    // The qualified call gives the base share alone. Surfaces and curves are added by hand,
    // leaving out edge 1, which has no curve.
    std::uint64_t expected = part->Geom::getSizeInMemory();
    for (int f = 0; f < 2; ++f)
        expected += static_cast<std::uint64_t>(part->getFacMfd(f)->getSizeInMemory());
    for (int e : {0, 2, 3})
        expected += static_cast<std::uint64_t>(part->getEdgeCurve(e)->getSizeInMemory());

    constexpr int n = 16;
    std::vector<std::uint64_t> sizes(n);
    // These must be the first calls of getSizeInMemory on this part, or the threads would no
    // longer compete for the first computation. If every caller added its share to the stored
    // total, the sizes would come out too large. Each thread writes its own slot, so the vector
    // needs no lock.
    runConcurrently(n, [&](int k) { sizes[k] = part->getSizeInMemory(); });
    for (std::uint64_t s : sizes)
        EXPECT_EQ(s, expected);
    EXPECT_EQ(part->sizeInMemory.load(), expected);
}

TEST(Geom3RealCasts, FourFormsAndTheConversion)
{
    const std::shared_ptr<Geom> block = g3rPart(g3rBlockTables());
    const std::shared_ptr<Geom> square = Tolvex2Part::fromTables(tqtolvexgeom::rectangleTables(0, 0, 1, 1));
    // The static_cast selects the overload for const references. Comparing addresses shows that
    // every form returns the same object and not a copy.
    const Geom3Real* real = &geom3real_cast(static_cast<const Geom&>(*block));
    EXPECT_EQ(&geom3real_cast(*block), real);
    EXPECT_EQ(geom3real_cast(block).get(), real);
    EXPECT_EQ(geom3real_cast(std::dynamic_pointer_cast<Geom3>(block)).get(), real);
    const std::shared_ptr<GeomReal> mixin = std::dynamic_pointer_cast<GeomReal>(block);
    EXPECT_EQ(geom3real_cast(mixin).get(), real);

    const auto expectRefused = [](const std::function<void()>& call) {
        const vnbase::Exception e = thrownBy(call);
        EXPECT_EQ(e.getMessage(0), "Internal_geometry_error");
        EXPECT_EQ(e.getDetail(0), "Geom3Real object expected");
        EXPECT_EQ(e.getFile(0), "geom3real");
    };
    // A 2D part is refused in each form, and empty pointers get the same error instead of an empty
    // result, so a caller need not test what the cast returns.
    expectRefused([&] { geom3real_cast(static_cast<const Geom&>(*square)); });
    expectRefused([&] { geom3real_cast(*square); });
    expectRefused([&] { geom3real_cast(square); });
    expectRefused([&] { geom3real_cast(std::dynamic_pointer_cast<GeomReal>(square)); });
    expectRefused([&] { geom3real_cast(std::shared_ptr<Geom3>()); });
    expectRefused([&] { geom3real_cast(std::shared_ptr<GeomReal>()); });

    // The qualified name runs Geom3Real's own conversion, whatever the part's class may override.
    // The result is a new object whose history has one parent.
    const auto copy = geom3real_cast(block)->Geom3Real::convertToTolvex();
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, block);
    EXPECT_EQ(copy->getNumEdg(), 12);
    const auto history = copy->getAssocHistory();
    ASSERT_NE(history, nullptr);
    EXPECT_EQ(history->getNParents(), 1);

    std::vector<std::shared_ptr<Geom3>> bodies;
    // These two operations are refused for this part with a message of their own, not with the
    // cast error above.
    EXPECT_EQ(thrownBy([&] { real->makeManifoldBodies(bodies); }).getMessage(0),
              "Unsupported_operation_on_this_type_of_object");
    std::shared_ptr<vndatacarrier::RenderDrawGeom3D> render;
    std::vector<std::vector<int>> lists;
    EXPECT_EQ(thrownBy([&] { real->generateRenderDrawGeom(render, false, lists, 0); }).getMessage(0),
              "Unsupported_operation_on_this_type_of_object");
}
