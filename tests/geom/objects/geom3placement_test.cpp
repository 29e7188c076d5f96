/*
 * Checks two placement queries of a 3D part: the work plane of a circular edge, and the
 * transformation that carries one point triple onto a similar one. The first runs on a HookedPart
 * with its circular edges listed by the test, the second on a part made from tables. The
 * transformation is judged by its effect, with g3pApply for the images of the points and g3pDet
 * for scale and orientation.
 */
#include "geom3realtesting.h"

#include "tqarray/array.h"
#include "tqtolvexgeom/tolvex3part.h"
#include "tqutil/exception.h"

#include "thrown.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using geom3realtesting::HookedPart;
using vnvec::DVec3;

TEST(Geom3Placement, CircularEdgeWorkPlane)
{
    HookedPart octant(geom3realtesting::sphereOctantTables());
    octant.circularEdges = {1};
    const Array<double, 2> plane = octant.circularEdgeWorkPlane(1, true);
    ASSERT_EQ(plane.dim(0), 3u);
    ASSERT_EQ(plane.dim(1), 3u);
    for (int i = 0; i < 3; ++i)
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(plane(i, k), k + 1);
    // Edge 0 is a valid index that circularEdges does not list, so it gets a message of its own,
    // unlike the two indices just outside the range below.
    EXPECT_EQ(thrownBy([&] { octant.circularEdgeWorkPlane(0, false); }).getMessage(0),
              "You_must_specify_a_circular_edge");
    for (int e : {-1, octant.getNumEdg()}) {
        const vnbase::Exception failure = thrownBy([&] { octant.circularEdgeWorkPlane(e, false); });
        EXPECT_EQ(failure.getMessage(0), "Edge_index_not_valid");
        EXPECT_EQ(failure.nParams(0), 0);
    }
}

// Row i of the homogeneous 4 x 4 matrix applied to x.
DVec3 g3pApply(const Array<double, 2>& t, const double (&x)[3])
{
    // No division by a fourth coordinate is needed, since the last row is 0, 0, 0, 1, as the test
    // checks.
    DVec3 y;
    for (int i = 0; i < 3; ++i)
        y[i] = t(i, 0) * x[0] + t(i, 1) * x[1] + t(i, 2) * x[2] + t(i, 3);
    return y;
}

// Determinant of the upper left 3 x 3 block: its size is the cube of the scale, its sign is
// negative for a mirrored map.
double g3pDet(const Array<double, 2>& t)
{
    return t(0, 0) * (t(1, 1) * t(2, 2) - t(1, 2) * t(2, 1)) - t(0, 1) * (t(1, 0) * t(2, 2) - t(1, 2) * t(2, 0)) +
           t(0, 2) * (t(1, 0) * t(2, 1) - t(1, 1) * t(2, 0));
}

TEST(Geom3Placement, TransformationBetweenPointTriples)
{
    const auto octant = Tolvex3Part::fromTables(geom3realtesting::sphereOctantTables());
    // The unit triangle turned a quarter about z, doubled and moved to (1, 2, 3).
    const double p[3][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    const double q[3][3] = {{1, 2, 3}, {1, 4, 3}, {-1, 2, 3}};
    // Three points fix the map only within their plane, so both variants hit the same images and
    // differ in the direction of the normal. Doubling gives 2^3 = 8, or -8 when mirrored.
    for (bool mirror : {false, true}) {
        Array<double, 2> t;
        ASSERT_TRUE(octant->getTransformation(p, q, t, mirror));
        ASSERT_EQ(t.dim(0), 4u);
        ASSERT_EQ(t.dim(1), 4u);
        for (int k = 0; k < 3; ++k) {
            const DVec3 image = g3pApply(t, p[k]);
            for (int c = 0; c < 3; ++c)
                EXPECT_NEAR(image[c], q[k][c], 1e-12) << "mirror " << mirror << " point " << k;
        }
        EXPECT_NEAR(g3pDet(t), mirror ? -8 : 8, 1e-12);
        for (int j = 0; j < 4; ++j)
            EXPECT_EQ(t(3, j), j == 3 ? 1.0 : 0.0);
    }

    // A triangle of other angles: false, the output untouched.
    const double skew[3][3] = {{1, 2, 3}, {1, 4, 3}, {-3, 3, 3}};
    // The sides of skew at its first point have the dot product 2, where those of p have 0, so no
    // similarity exists.
    Array<double, 2> t(1, 1);
    t(0, 0) = 7;
    EXPECT_FALSE(octant->getTransformation(p, skew, t, false));
    ASSERT_EQ(t.dim(0), 1u);
    EXPECT_EQ(t(0, 0), 7);
}

}  // namespace
