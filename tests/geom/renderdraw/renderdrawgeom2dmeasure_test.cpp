/*
 * Checks the lengths, areas and boundary lengths that RenderDrawGeom2DAlgo sums over entity lists
 * of a two-square drawing. The first test changes its drawing as it goes, so its order matters:
 * plain figures, then a flipped triangle, then invalid entities. The second expects an assertion
 * for entity numbers outside the tables.
 */
#include "renderdraw2dtesting.h"
#include "tqgeom/renderdrawgeom2dalgo.h"

#include "thrown.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using vngeom::RenderDrawGeom2DAlgo;

TEST(RenderDraw2DMeasure, LengthsSignedAreasAndBoundaries)
{
    const auto rdg = twoSquares();
    EXPECT_NEAR(RenderDrawGeom2DAlgo::getMeasure(*rdg, 1, {0, 1, 7}), 2 + 2 * std::sqrt(0.18), 1e-6);
    EXPECT_NEAR(RenderDrawGeom2DAlgo::getMeasure(*rdg, 2, {0, 1}), 2, 1e-6);
    // The side that the two squares share drops out of both outlines: 4 + 4 - 2 = 6.
    EXPECT_NEAR(RenderDrawGeom2DAlgo::getBndMeasure(*rdg, 2, {0, 1}), 6, 1e-6);
    EXPECT_NEAR(RenderDrawGeom2DAlgo::getBndMeasure(*rdg, 2, {0}), 4, 1e-6);
    for (int dim : {0, 3}) EXPECT_EQ(RenderDrawGeom2DAlgo::getMeasure(*rdg, dim, {0, 1}), 0) << dim;
    EXPECT_EQ(RenderDrawGeom2DAlgo::getBndMeasure(*rdg, 1, {0}), 0);

    // A clockwise triangle counts negative.
    rdg->face(1).setTriangle(0, 0, 2, 1);
    EXPECT_NEAR(RenderDrawGeom2DAlgo::getMeasure(*rdg, 2, {1}), 0, 1e-6);
    rdg->curve(1).setValid(false);
    rdg->face(1).setValid(false);
    // Curve 0 and face 0 are still valid, yet one invalid entity in the list turns the whole sum
    // into 0.
    EXPECT_EQ(RenderDrawGeom2DAlgo::getMeasure(*rdg, 1, {0, 1}), 0);
    EXPECT_EQ(RenderDrawGeom2DAlgo::getMeasure(*rdg, 2, {0, 1}), 0);
    EXPECT_EQ(RenderDrawGeom2DAlgo::getBndMeasure(*rdg, 2, {0}), 0);
}

TEST(RenderDraw2DMeasure, NumbersOutsideTheTablesAreRefused)
{
    const auto rdg = twoSquares();
    struct Case {
        int dim;
        std::vector<int> entities;
        bool boundary;
    };
    // Curves 0 to 7 and faces 0 and 1 exist, so 8 and 2 are the first numbers past the end.
    for (const Case& c : std::vector<Case>{{1, {0, 8}, false}, {1, {-1}, false}, {2, {2}, false}, {2, {-1}, true},
                                           {2, {0, 2}, true}}) {
        const vnbase::Exception e = thrownBy([&] {
            if (c.boundary)
                RenderDrawGeom2DAlgo::getBndMeasure(*rdg, c.dim, c.entities);
            else
                RenderDrawGeom2DAlgo::getMeasure(*rdg, c.dim, c.entities);
        });
        EXPECT_TRUE(e.is("TOLVEX_assertion_failure")) << c.dim << " " << e.toString();
        EXPECT_EQ(e.getFile(0), "renderdrawgeom2dalgo");
    }
}

}  // namespace
