#include "tqgeom/faceshapedata.h"

#include <gtest/gtest.h>

#include <memory>
#include <type_traits>
#include <vector>

namespace {

using vnvec::DVec3;

struct FsdPointCase {
    const char* name;
    std::shared_ptr<FaceShapeData> shape;
    std::vector<DVec3> points;
    double tol;
    bool accepted;
};

}  // namespace

TEST(FaceShapeData, CheckPointsComparesSquaredDistances)
{
    const auto cylinder = std::make_shared<CylinderData>(DVec3(0, 0, 0), 1.0, DVec3(0, 0, 1));
    const auto sphere = std::make_shared<SphereData>(DVec3(0, 0, 0), 2.0);
    const auto plane = std::make_shared<PlaneData>(DVec3(0, 0, 0), DVec3(0, 0, 1));
    const auto any = makePlainFaceShapeData();
    const std::vector<FsdPointCase> cases{
        {"cylinder, on the surface far up the axis", cylinder, {{1, 0, 5}}, 0.0, true},
        {"cylinder, |1.21 - 1| above 0.01", cylinder, {{1.1, 0, 0}}, 0.1, false},
        {"cylinder, |1.002001 - 1| within 0.01", cylinder, {{1.001, 0, 0}}, 0.1, true},
        {"cylinder, the first failing point decides", cylinder, {{0, 1, 3}, {0, 0, 0}, {1, 0, 0}}, 0.1, false},
        {"cylinder, a tilted axis", std::make_shared<CylinderData>(DVec3(1, 1, 0), 2.0, DVec3(0, 1, 0)),
         {{3, 7, 0}, {1, -4, 2}}, 0.0, true},
        {"sphere, on the surface", sphere, {{0, 2, 0}}, 0.0, true},
        {"sphere, inside", sphere, {{0, 1.9, 0}}, 0.1, false},
        {"sphere, empty list", sphere, {}, 0.0, true},
        {"cylinder, empty list", cylinder, {}, 0.0, true},
        {"plane, points off the plane", plane, {{0, 0, 7}, {5, 5, 5}}, 0.0, true},
        {"plain record", any, {{1, 2, 3}}, 0.0, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.shape->checkPoints(c.points, c.tol), c.accepted) << c.name;
}

TEST(FaceShapeData, ShapesAndFields)
{
    const std::shared_ptr<FaceShapeData> any = makePlainFaceShapeData();
    const std::shared_ptr<FaceShapeData> plane = std::make_shared<PlaneData>(DVec3(1, 2, 3), DVec3(0, 1, 0));
    const std::shared_ptr<FaceShapeData> cylinder = std::make_shared<CylinderData>(DVec3(4, 5, 6), 7.0, DVec3(1, 0, 0));
    const std::shared_ptr<FaceShapeData> sphere = std::make_shared<SphereData>(DVec3(8, 9, 10), 11.0);
    EXPECT_EQ(any->getShape(), 3);
    // Peers call getShape and checkPoints as the first two virtual operations.
    EXPECT_FALSE(std::has_virtual_destructor_v<FaceShapeData>);
    EXPECT_EQ(plane->getShape(), 0);
    EXPECT_EQ(cylinder->getShape(), 1);
    EXPECT_EQ(sphere->getShape(), 2);

    const auto& p = static_cast<const PlaneData&>(*plane);
    EXPECT_EQ(p.point, DVec3(1, 2, 3));
    EXPECT_EQ(p.normal, DVec3(0, 1, 0));
    const auto& c = static_cast<const CylinderData&>(*cylinder);
    EXPECT_EQ(c.axisPoint, DVec3(4, 5, 6));
    EXPECT_EQ(c.radius, 7.0);
    EXPECT_EQ(c.axis, DVec3(1, 0, 0));
    const auto& s = static_cast<const SphereData&>(*sphere);
    EXPECT_EQ(s.center, DVec3(8, 9, 10));
    EXPECT_EQ(s.radius, 11.0);
}
