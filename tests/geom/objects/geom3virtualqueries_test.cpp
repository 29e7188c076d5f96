/*
 * Checks the read-only queries of a virtual geometry: surfaces, singular parameters, orientation,
 * vertex normals, real-to-virtual maps and isolated entities. The tests lay a virtual topology
 * over a real block or sphere octant, often by writing entity texts straight into it, and compare
 * the answers with the real part or with known normals. Two numberings meet throughout: queries by
 * index take virtual entities, while surface parameters and the numbers inside entity texts refer
 * to real ones.
 */
#include "tqgeom/geom3virtual.h"

#include "geom3realtesting.h"
#include "geom3virtualtesting.h"
#include "thrown.h"
#include "tqgeom/param2d.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using geom3virtualtesting::compositeBlock;
using geom3virtualtesting::cutFrontBlockTables;
using geom3virtualtesting::DVec3;
using geom3virtualtesting::expectFailure;
using geom3virtualtesting::PartTables;
using geom3virtualtesting::plainEntities;
using geom3virtualtesting::setEntities;
using geom3virtualtesting::virtualOver;

// The reference cast throws std::bad_cast if the real geometry is not a Geom3Real. The result
// belongs to v's real geometry, so v must outlive its use.
const Geom3Real& g3vqReal(const Geom3Virtual& v) { return dynamic_cast<const Geom3Real&>(v.geomRealConstRef().geomReal()); }

TEST(Geom3VirtualQueries, SurfacesOfPlainAndCompositeFaces)
{
    const auto v = compositeBlock();
    const Geom3Real& real = g3vqReal(*v);
    EXPECT_EQ(v->getFacMfd(3), real.getFacMfd(3));
    expectFailure(thrownBy([&] { v->getFacMfd(2); }), "Unsupported_operation_on_virtual_face");
    expectFailure(thrownBy([&] { v->isSingularFac(2); }), "Unsupported_operation_on_virtual_face");
    expectFailure(thrownBy([&] { v->getBndMfdSense(2); }), "Unsupported_operation_on_virtual_face");
    // Five empty slots on entry and two surfaces on return show that the call replaces the
    // vector's content; the reuse for face 3 then shrinks it from two to one.
    std::vector<std::shared_ptr<GeomSurf>> surfaces(5);
    v->getSurfacesForFace(2, surfaces);
    EXPECT_EQ(surfaces, (std::vector<std::shared_ptr<GeomSurf>>{real.getFacMfd(2), real.getFacMfd(6)}));
    v->getSurfacesForFace(3, surfaces);
    EXPECT_EQ(surfaces, (std::vector<std::shared_ptr<GeomSurf>>{real.getFacMfd(3)}));

    // Parameters name real faces, also one inside the composite.
    EXPECT_FALSE(v->isSingularFac(vngeom::Param2d{0.5, 0.5, 6}));
    // The third member of the parameter is the real face. Number 6 exists only there, since the
    // virtual faces end at 5.
    EXPECT_EQ(v->singularParamFac(vngeom::Param2d{0.5, 0.5, 6}), vngeom::SingularNone);
    const auto octant = virtualOver(geom3realtesting::sphereOctantTables());
    // Both points share the first parameter; only the second, at its upper limit for the pole,
    // makes the difference.
    const vngeom::Param2d pole{0.3, geom3realtesting::quarter, 0}, regular{0.3, 0.4, 0};
    EXPECT_TRUE(octant->isSingularFac(0));
    EXPECT_TRUE(octant->isSingularFac(pole));
    EXPECT_FALSE(octant->isSingularFac(regular));
    EXPECT_EQ(octant->singularParamFac(pole), vngeom::SingularVMax);
    EXPECT_EQ(octant->singularParamFac(regular), vngeom::SingularNone);
}

TEST(Geom3VirtualQueries, SenseAndSidesFollowTheFaceOrientation)
{
    auto real = Tolvex3Part::fromTables(cutFrontBlockTables());
    // Swapped before the virtual geometry is laid over the part, so real face 3 alone runs the
    // other way and face 1 serves as the unswapped control.
    real->swapFacOrient(3);
    const auto v = virtualOver(real);
    geom3virtualtesting::presentAsBlock(*v->virtualTopo());
    EXPECT_EQ(v->getBndMfdSense(3), -1);
    EXPECT_EQ(v->getBndMfdSense(1), 1);

    // The exterior is 0 (up), the domain 1 (down); reversed against the first real face swapped.
    const auto sides = [](const Geom3Virtual& g, int f) {
        // One column per virtual face, row 0 for up and row 1 for down.
        Array<int, 2> upDown;
        g.getUpDownExt(upDown);
        EXPECT_EQ(upDown.dim(1), static_cast<std::size_t>(g.getNumFac()));
        return std::vector<int>{upDown(0, f), upDown(1, f)};
    };
    EXPECT_EQ(sides(*v, 1), (std::vector<int>{0, 1}));
    EXPECT_EQ(sides(*v, 3), (std::vector<int>{1, 0}));
    std::vector<std::string> faces = plainEntities(6);
    // Two real faces follow the count, each with its sense. The -1 on real face 2, the first,
    // turns the usual {0, 1} into {1, 0}.
    faces[2] = "Comp 2 Real 2 -1 Real 6 -1 ";
    setEntities(*v->virtualTopo(), 2, faces);
    EXPECT_EQ(sides(*v, 2), (std::vector<int>{1, 0}));

    // The normal of a real face that runs against its composite face is negated.
    DVec3 n;
    // The real front face has the normal (0, -1, 0); the sense -1 set above makes it (0, 1, 0).
    v->getFacNormalInVtx(2, 1, n);
    EXPECT_NEAR((n - DVec3(0, 1, 0)).norm(), 0, 1e-12);
}

TEST(Geom3VirtualQueries, NormalAtAMergedVertexUsesItsFirstRealVertexOnTheFace)
{
    const auto v = virtualOver(tqtolvexgeom::blockTables({0, 0, 0}, {1, 1, 1}));
    std::vector<std::string> vertices = plainEntities(8);
    // Real vertex 6 comes first but is not on the bottom face 0, so real vertex 3 supplies the
    // normal there; on the top face 1 it is 6. The separate entry of real vertex 6 is erased next,
    // so that it is not listed twice.
    vertices[3] = "MerV 2 Real 6 1 Real 3 1 ";
    vertices.erase(vertices.begin() + 6);
    setEntities(*v->virtualTopo(), 0, vertices);
    DVec3 n;
    v->getFacNormalInVtx(0, 3, n);
    EXPECT_NEAR((n - DVec3(0, 0, -1)).norm(), 0, 1e-12);
    v->getFacNormalInVtx(1, 3, n);
    EXPECT_NEAR((n - DVec3(0, 0, 1)).norm(), 0, 1e-12);
    // Vertex 4 is a vertex of the block but not of face 0: no real vertex qualifies, which is an
    // error and not a zero normal.
    expectFailure(thrownBy([&] { v->getFacNormalInVtx(0, 4, n); }), "Internal_geometry_error");

    // A real vertex of -1 meets no face: passed over, and alone refused.
    vertices[3] = "MerV 2 Real -1 1 Real 3 1 ";
    vertices[4] = "Real -1 ";
    setEntities(*v->virtualTopo(), 0, vertices);
    v->getFacNormalInVtx(0, 3, n);
    EXPECT_NEAR((n - DVec3(0, 0, -1)).norm(), 0, 1e-12);
    expectFailure(thrownBy([&] { v->getFacNormalInVtx(0, 4, n); }), "Internal_geometry_error");
}

TEST(Geom3VirtualQueries, RealToVirtualMapsAndMeshMaps)
{
    const auto v = compositeBlock();
    // Six stale entries on entry must come back as exactly four, one for each dimension 0 to 3.
    std::vector<std::vector<int>> maps(6, std::vector<int>{7});
    v->getRealToVirtualMap({}, maps);
    ASSERT_EQ(maps.size(), 4u);
    const Geom3Real& real = g3vqReal(*v);
    for (int d = 0; d <= 3; ++d)
        EXPECT_EQ(maps[static_cast<std::size_t>(d)].size(), static_cast<std::size_t>(real.getNumEnt(d))) << d;
    // Eleven real vertices stand against eight virtual ones; 8, 9 and 10 have no virtual
    // counterpart and map to -1.
    EXPECT_EQ(maps[0], (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, -1, -1, -1}));
    EXPECT_EQ(maps[1][12], 0);
    EXPECT_EQ(maps[1][13], 4);
    EXPECT_EQ(maps[1][14], -1);
    EXPECT_EQ(maps[1][15], -1);
    // Real faces 2 and 6 both map to virtual face 2, their composite.
    EXPECT_EQ(maps[2], (std::vector<int>{0, 1, 2, 3, 4, 5, 2}));
    EXPECT_EQ(maps[3], (std::vector<int>{0}));

    for (int d = 0; d <= 3; ++d) {
        // The stale key 9 must vanish, because the expected map starts empty.
        std::map<int, std::vector<int>> got{{9, {9}}}, expected;
        v->getGeomToMeshGeom(d, got);
        v->virtualTopoConstRef().getGeomToMeshGeom(d, expected);
        EXPECT_EQ(got, expected) << d;
    }
}

TEST(Geom3VirtualQueries, FreeIsolatedEntities)
{
    PartTables t = tqtolvexgeom::blockTables({0, 0, 0}, {1, 1, 1});
    // The second value is the domain the vertex lies in. Real vertices 8 and 10 lie in the
    // exterior 0 and are counted, 9 lies in domain 1 and is not, hence the 2 expected for
    // dimension 0.
    t.vertices.push_back({{5, 5, 5}, 0});
    t.vertices.push_back({{0.5, 0.5, 0.5}, 1});
    t.vertices.push_back({{7, 5, 5}, 0});
    const auto v = virtualOver(t);
    const Geom3Real& real = g3vqReal(*v);
    const std::vector<int> expected{2, 0, 0, 1};
    for (int d = 0; d <= 3; ++d) {
        EXPECT_EQ(v->getNumFreeIsolEnt(d), expected[static_cast<std::size_t>(d)]) << d;
        EXPECT_EQ(real.getNumFreeIsolEnt(d), expected[static_cast<std::size_t>(d)]) << d;
    }
    EXPECT_EQ(v->getNumFreeIsolEnt(4), v->getNumDom());

    // A vertex merged away from the outside leaves one isolated vertex.
    std::vector<std::string> vertices = plainEntities(10);
    // Joins the two exterior vertices. Ten entries remain for eleven real vertices, and real
    // vertex 9 keeps its own.
    vertices[8] = "MerV 2 Real 8 1 Real 10 1 ";
    setEntities(*v->virtualTopo(), 0, vertices);
    // The topology was edited in place, so adjacency built for the earlier counts has to be
    // dropped before counting again.
    v->resetAdjCache();
    EXPECT_EQ(v->getNumFreeIsolEnt(0), 1);
}

}  // namespace
