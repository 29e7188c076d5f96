/*
 * Checks how a part's faces are recognised as planes, cylinders or spheres, which direction is
 * reported with them, which points sample a face's boundary, and when an edge yields circle data.
 * Tables for small parts are built here or taken from geom3realtesting, turned into a Tolvex3Part
 * by shapePart and then queried by face or edge index. A query for one kind gives a null pointer
 * when the face is of another kind, while FaceShapeAny takes whatever is found. Orientation shows
 * up in the normal for planes but in the direction for cylinders.
 */
#include "geom3realtesting.h"

#include "tqgeom/domadj.h"
#include "tqgeom/faceshapedata.h"
#include "tqgeom/geom3edg.h"
#include "tqgeom/geom3real.h"
#include "tqgeom/geomcurve3.h"
#include "tqgeom/geomutil.h"
#include "tqtolvexgeom/sweptsurfaces.h"
#include "tqtolvexgeom/tolvex3part.h"
#include "tqutil/exception.h"

#include "thrown.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using geom3realtesting::PartTables;
using geom3realtesting::quarter;
using vnvec::DVec3;

constexpr double shapeTol = 1e-9;

struct ShapeAnswer {
    std::shared_ptr<FaceShapeData> shape;
    vngeom::Direction dir;
};

// The direction starts as DirAgainst, so a DirAlong in the answer was written by the call, even
// where no shape comes back.
ShapeAnswer shapeOf(const Geom3& g, int f, FaceShape kind)
{
    vngeom::Direction dir = vngeom::DirAgainst;
    auto shape = g.getFaceShapeData(f, dir, kind);
    return {shape, dir};
}

std::shared_ptr<Tolvex3Part> shapePart(PartTables t) { return Tolvex3Part::fromTables(std::move(t)); }

// The quarter cylinder with its surface parametrised (height, angle).
PartTables shapeHeightFirstTables()
{
    // Swapping the parameters reverses the cross product of the u and v derivatives. At angle 0
    // the order (angle, height) gives (0, 1, 0) x (0, 0, 1) = (1, 0, 0), pointing outwards, while
    // the order (height, angle) gives (-1, 0, 0). The box limits must be swapped together with the
    // surface.
    PartTables t = geom3realtesting::quarterCylinderTables();
    t.faces[0].surface = std::make_shared<TolvexCylinder>(DVec3(0, 0, 0), DVec3(0, 0, 1), DVec3(1, 0, 0), 1.0, 0.0,
                                                          quarter, 0.0, 1.0, true);
    t.faces[0].umax = 1.0;
    t.faces[0].vmax = quarter;
    return t;
}

// One face of four straight edges without curves through the corners of the parameter box
// [0, umax] x [0, vmax] of the surface.
PartTables shapePatchTables(std::shared_ptr<TolvexSurf> surface, double umax, double vmax)
{
    PartTables t;
    t.sdim = 3;
    const double corners[4][2] = {{0, 0}, {umax, 0}, {umax, vmax}, {0, vmax}};
    for (const auto& c : corners) {
        DVec3 x;
        // Order 0 asks for the position alone, so the derivative pointers can be null.
        surface->evalDeriv(0, &x, nullptr, nullptr, nullptr, nullptr, nullptr, c[0], c[1]);
        t.vertices.push_back({x});
    }
    // The modulo closes the loop: edge 3 runs from corner 3 back to corner 0.
    for (int k = 0; k < 4; ++k)
        t.edges.push_back(tqtolvexgeom::edge3(k, (k + 1) % 4, nullptr, 0, 0));
    // The surface is moved away here, so the corners have to be evaluated before this point.
    t.faces = {geom3realtesting::face3(std::move(surface), umax, vmax, {{0, 1}, {1, 1}, {2, 1}, {3, 1}})};
    return t;
}

// An extrusion along z of a quarter of the ellipse of semi-axes 2 and 1.
PartTables shapeEllipticTables()
{
    // Edge 0 of the patch, from (0, 0) to (umax, 0), follows the ellipse. The edge test at the end
    // relies on that.
    auto ellipse = std::make_shared<TolvexEllipse3>(DVec3(0, 0, 0), DVec3(1, 0, 0), DVec3(0, 1, 0), 2.0, 1.0, 0.0,
                                                    quarter);
    return shapePatchTables(std::make_shared<TolvexExtrusionSurf>(ellipse, DVec3(0, 0, 1), 0.0, 1.0), quarter, 1.0);
}

// Curved in both parameter directions like a sphere, yet no single centre is equally far from all
// its points.
PartTables shapeTorusTables()
{
    return shapePatchTables(std::make_shared<TolvexTorus>(DVec3(0, 0, 0), DVec3(0, 0, 1), DVec3(1, 0, 0), 2.0, 1.0,
                                                          0.0, quarter, 0.0, quarter),
                            quarter, quarter);
}

void expectNear(const DVec3& got, const DVec3& want, const char* what)
{
    EXPECT_LT((got - want).norm(), shapeTol) << what << ": " << got << " instead of " << want;
}

}  // namespace

// Turning the sense of the top face turns the reported normal from +z to -z, while the direction
// stays DirAlong in both cases. The plane point is the middle of the face, (0.5, 0.5, 1), and not
// one of its corners.
TEST(Geom3RealShape, PlaneThroughTheMiddleWithTheOrientedNormal)
{
    PartTables flipped = tqtolvexgeom::blockTables({0, 0, 0}, {1, 1, 1});
    flipped.faces[1].sense = -1;
    const auto block = shapePart(tqtolvexgeom::blockTables({0, 0, 0}, {1, 1, 1}));
    const auto reversed = shapePart(flipped);
    for (FaceShape kind : {FaceShapePlane, FaceShapeAny}) {
        for (const auto& [part, normal] : {std::pair{block, DVec3(0, 0, 1)}, std::pair{reversed, DVec3(0, 0, -1)}}) {
            const ShapeAnswer a = shapeOf(*part, 1, kind);
            ASSERT_TRUE(a.shape) << kind;
            ASSERT_EQ(a.shape->getShape(), FaceShapePlane);
            // The cast is valid only because the ASSERT above has settled the kind; the same holds
            // for the casts to CylinderData and SphereData.
            const auto& plane = static_cast<const PlaneData&>(*a.shape);
            expectNear(plane.point, DVec3(0.5, 0.5, 1), "plane point");
            expectNear(plane.normal, normal, "plane normal");
            EXPECT_EQ(a.dir, vngeom::DirAlong);
        }
    }
    for (FaceShape kind : {FaceShapeCylinder, FaceShapeSphere}) {
        const ShapeAnswer a = shapeOf(*block, 1, kind);
        EXPECT_FALSE(a.shape) << kind;
        EXPECT_EQ(a.dir, vngeom::DirAlong);
    }
}

// DirAgainst arises in two independent ways: from the sense -1 of the face, and from a surface
// whose own normal points to the axis because height comes before angle.
TEST(Geom3RealShape, CylindersInBothParametrisations)
{
    PartTables flipped = geom3realtesting::quarterCylinderTables();
    flipped.faces[0].sense = -1;
    struct Case {
        const char* name;
        PartTables tables;
        vngeom::Direction dir;
    };
    const std::vector<Case> cases{
        {"(angle, height)", geom3realtesting::quarterCylinderTables(), vngeom::DirAlong},
        {"(angle, height) reversed", flipped, vngeom::DirAgainst},
        {"(height, angle)", shapeHeightFirstTables(), vngeom::DirAgainst},
    };
    for (const auto& c : cases) {
        const auto part = shapePart(c.tables);
        for (FaceShape kind : {FaceShapeCylinder, FaceShapeAny}) {
            const ShapeAnswer a = shapeOf(*part, 0, kind);
            ASSERT_TRUE(a.shape) << c.name;
            ASSERT_EQ(a.shape->getShape(), FaceShapeCylinder) << c.name;
            const auto& cylinder = static_cast<const CylinderData&>(*a.shape);
            EXPECT_NEAR(cylinder.radius, 1.0, shapeTol) << c.name;
            // The axis point lies at the middle of the height range 0 .. 1, hence z = 0.5.
            expectNear(cylinder.axisPoint, DVec3(0, 0, 0.5), c.name);
            // Either sign of the axis is accepted, since both describe the same cylinder.
            EXPECT_NEAR(std::abs(cylinder.axis.z()), 1.0, shapeTol) << c.name;
            EXPECT_EQ(a.dir, c.dir) << c.name;
        }
        EXPECT_FALSE(shapeOf(*part, 0, FaceShapePlane).shape) << c.name;
        EXPECT_FALSE(shapeOf(*part, 0, FaceShapeSphere).shape) << c.name;
        EXPECT_TRUE(part->isCylindrical(0)) << c.name;
        EXPECT_FALSE(part->isSpherical(0)) << c.name;
        EXPECT_FALSE(part->isCylindrical(1)) << c.name;
        EXPECT_FALSE(part->isSpherical(1)) << c.name;
    }
}

TEST(Geom3RealShape, SphereThroughItsMeridians)
{
    // Radius 2 instead of the default 1, so an answer that ignored the radius would not pass.
    const auto octant = shapePart(geom3realtesting::sphereOctantTables(2.0));
    for (FaceShape kind : {FaceShapeSphere, FaceShapeAny}) {
        const ShapeAnswer a = shapeOf(*octant, 0, kind);
        ASSERT_TRUE(a.shape);
        ASSERT_EQ(a.shape->getShape(), FaceShapeSphere);
        const auto& sphere = static_cast<const SphereData&>(*a.shape);
        expectNear(sphere.center, DVec3(0, 0, 0), "centre");
        EXPECT_NEAR(sphere.radius, 2.0, shapeTol);
        EXPECT_EQ(a.dir, vngeom::DirAlong);
    }
    EXPECT_FALSE(shapeOf(*octant, 0, FaceShapeCylinder).shape);
    EXPECT_FALSE(shapeOf(*octant, 0, FaceShapePlane).shape);
    EXPECT_TRUE(octant->isSpherical(0));
    EXPECT_FALSE(octant->isCylindrical(0));
}

// A query for a definite kind gives null here, but FaceShapeAny still gives an object, whose own
// kind is then FaceShapeAny. A caller using FaceShapeAny must therefore look at getShape() before
// casting.
TEST(Geom3RealShape, CurvedFacesOfNoRecognisedKind)
{
    struct Case {
        const char* name;
        PartTables tables;
    };
    const std::vector<Case> cases{{"elliptic extrusion", shapeEllipticTables()}, {"torus", shapeTorusTables()}};
    for (const auto& c : cases) {
        const auto part = shapePart(c.tables);
        for (FaceShape kind : {FaceShapePlane, FaceShapeCylinder, FaceShapeSphere}) {
            const ShapeAnswer a = shapeOf(*part, 0, kind);
            EXPECT_FALSE(a.shape) << c.name << ", kind " << kind;
            EXPECT_EQ(a.dir, vngeom::DirAlong) << c.name;
        }
        const ShapeAnswer any = shapeOf(*part, 0, FaceShapeAny);
        ASSERT_TRUE(any.shape) << c.name;
        EXPECT_EQ(any.shape->getShape(), FaceShapeAny) << c.name;
        EXPECT_EQ(any.dir, vngeom::DirAlong) << c.name;
    }
}

TEST(Geom3RealShape, BoundaryPointsAreVerticesThenEdgeMidpoints)
{
    const auto part = shapePart(geom3realtesting::quarterCylinderTables());
    // The old point has to vanish: the call replaces the content of the vector, as the size of 3
    // below confirms.
    std::vector<DVec3> pts{DVec3(9, 9, 9)};
    part->getFacBndPoints(1, pts);
    // Face 1 is bounded by edge 3 alone, from (1, 0, 1) down to (1, 0, 0).
    const auto& vertices = part->getDomAdj()->getAdjForDimPair(2, 0, vngeom::MergeVoidRegions)[1];
    // The expected vertices are looked up through the adjacency, so the test follows its order
    // instead of fixing one. Only the midpoint has a fixed place, after both vertices.
    ASSERT_EQ(vertices.size(), 2);
    ASSERT_EQ(pts.size(), 3u);
    for (int k = 0; k < 2; ++k)
        expectNear(pts[k], vertices[k].first == 0 ? DVec3(1, 0, 0) : DVec3(1, 0, 1), "vertex");
    // Without this the loop above would also accept the same vertex twice.
    EXPECT_NE(vertices[0].first, vertices[1].first);
    expectNear(pts[2], DVec3(1, 0, 0.5), "edge midpoint");
}

TEST(Geom3RealShape, FaceOutsideTheObjectIsRefused)
{
    const auto part = shapePart(geom3realtesting::quarterCylinderTables());
    // The nearest invalid index on either side of the valid range.
    for (int f : {-1, part->getNumFac()}) {
        vngeom::Direction dir = vngeom::DirAgainst;
        const vnbase::Exception e = thrownBy([&] { part->getFaceShapeData(f, dir, FaceShapeAny); });
        EXPECT_EQ(e.getMessage(0), "Face_index_not_valid");
        EXPECT_EQ(e.getFile(0), "geom3real");
        ASSERT_EQ(e.nParams(0), 1);
        EXPECT_EQ(e.getParamFirst(0, 0), "Face");
        EXPECT_EQ(e.getParamSecond(0, 0), std::to_string(f));
        // The direction is already reset when the exception leaves, so a caller that catches it
        // finds DirAlong and not its own earlier value.
        EXPECT_EQ(dir, vngeom::DirAlong);
        EXPECT_EQ(thrownBy([&] { part->isCylindrical(f); }).getMessage(0), "Face_index_not_valid");
    }
}

TEST(Geom3RealShape, CircularDataOfEdges)
{
    const double tol = vngeom::getCircularEdgeRelTol();
    const auto part = shapePart(geom3realtesting::quarterCylinderTables());
    // Edge 2 runs against its arc, which must not matter for centre and radius. Edge 1 is a line
    // and has no circle data.
    const auto arc = part->getCircularData(2, tol);
    ASSERT_TRUE(arc);
    expectNear(arc->center, DVec3(0, 0, 1), "arc centre");
    EXPECT_NEAR(arc->radius, 1.0, 1e-9);
    EXPECT_FALSE(part->getCircularData(1, tol));

    const auto patch = shapePart(shapeEllipticTables());
    // This edge has no curve of its own, so its circle data must agree with that of the
    // approximating curve.
    ASSERT_FALSE(patch->getEdg(0)->getCurve());
    const auto approx = patch->getEdg(0)->getApproxCurve(1e-6, patch->getGScale(GeomMesh::FirstBox));
    ASSERT_TRUE(approx);
    EXPECT_EQ(patch->getCircularData(0, tol) != nullptr, approx->getCircularData(tol) != nullptr);
    // The radius of curvature of this ellipse grows from 1/2 at the end of the long axis to 4 at
    // the end of the short one, far from any circle.
    EXPECT_FALSE(patch->getCircularData(0, tol));
}
