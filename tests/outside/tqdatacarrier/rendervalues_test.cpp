#include "tqdatacarrier/rendervalues.h"
#include "tqdatacarrier/rendervalues2d.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace {

using vndatacarrier::BoundingBox3D;

TEST(BoundingBox3D, DoublesAreRoundedToFloat)
{
    const BoundingBox3D box(0.1, 1.0, -2.5, 3.0, 1e-40, 7.0);
    EXPECT_EQ(box.getMinX(), 0.1f);
    EXPECT_EQ(box.getMaxY(), 3.0f);
    EXPECT_EQ(box.getMinZ(), static_cast<float>(1e-40));
}

TEST(BoundingBox3D, IntersectsAsClosedBoxes)
{
    const float inf = std::numeric_limits<float>::infinity();
    const BoundingBox3D unit(0, 1, 0, 1, 0, 1);
    struct Case {
        const char* what;
        BoundingBox3D other;
        bool meets;
    };
    const std::vector<Case> cases = {
        {"inside", {0.2, 0.3, 0.2, 0.3, 0.2, 0.3}, true},
        {"shared face", {1, 2, 0, 1, 0, 1}, true},
        {"shared edge", {1, 2, 1, 2, 0, 1}, true},
        {"shared corner", {1, 2, 1, 2, 1, 2}, true},
        {"apart in z", {0, 1, 0, 1, 1.001, 2}, false},
        {"apart in x below", {-2, -0.001, 0, 1, 0, 1}, false},
        {"inverted in y", {0, 1, 0.6, 0.4, 0, 1}, false},
        {"empty", {}, false},
        {"infinite", {-inf, inf, -inf, inf, -inf, inf}, true},
        {"infinite beyond", {2, inf, -inf, inf, -inf, inf}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(unit.intersects(c.other), c.meets) << c.what;
        EXPECT_EQ(c.other.intersects(unit), c.meets) << c.what;
    }
    EXPECT_FALSE(BoundingBox3D().intersects(BoundingBox3D()));
}

TEST(BoundingBox2D, OneAndTwoDimensionalBoxesIntersectAsClosedBoxes)
{
    const vndatacarrier::BoundingBox2D unit(0, 1, 0, 1);
    EXPECT_TRUE(unit.intersects({1, 2, 1, 2}));
    EXPECT_FALSE(unit.intersects({1.001, 2, 0, 1}));
    EXPECT_FALSE(unit.intersects({0, 1, 0.6, 0.4}));
    EXPECT_FALSE(unit.intersects({}));
    EXPECT_EQ(vndatacarrier::BoundingBox2D().getMaxY(), -3.4028235e38f);
    const vndatacarrier::BoundingBox1D interval(0.0, 1.0);
    EXPECT_TRUE(interval.intersects({1.0, 1.0}));
    EXPECT_TRUE(interval.intersects({-1e300, 1e300}));
    EXPECT_FALSE(interval.intersects({1.5, 2.0}));
    EXPECT_FALSE(interval.intersects({}));
}

}  // namespace
