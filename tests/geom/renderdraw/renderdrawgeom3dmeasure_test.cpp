/*
 * Checks lengths, areas, volumes and boundary measures against values worked out by hand on unit
 * cubes, and against a direct sum over triangles on a sphere. Each test builds its own carrier,
 * and several then change its adjacency, validity flags or bounding box before asking again. The
 * measure helper also checks the completeness flag that getMeasure reports, while getBndMeasure is
 * called directly because it takes no such flag. Numbers past the tables must raise an exception.
 */
#include "renderdrawtesting.h"
#include "tqgeom/renderdrawgeom3dalgo.h"

#include "thrown.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace {

using vngeom::RenderDrawGeom3DAlgo;

std::vector<int> upTo(int n)
{
    std::vector<int> v(static_cast<std::size_t>(n));
    std::iota(v.begin(), v.end(), 0);
    return v;
}

double measure(const vndatacarrier::RenderDrawGeom3D& rdg, int dim, const std::vector<int>& entities,
               bool expectComplete = true)
{
    // Starts at the opposite of what is expected, so the check fails if getMeasure leaves the flag
    // unwritten.
    bool complete = !expectComplete;
    const double m = RenderDrawGeom3DAlgo::getMeasure(rdg, dim, entities, complete);
    EXPECT_EQ(complete, expectComplete) << "dim " << dim;
    return m;
}

TEST(RenderDraw3DMeasure, CubeLengthsAreasAndVolume)
{
    const auto cube = unitCube();
    expectNear(measure(*cube, 1, upTo(12)), 12);
    expectNear(measure(*cube, 2, upTo(6)), 6);
    // Sheet 3 listed twice counts twice.
    expectNear(measure(*cube, 2, {3, 3}), 2);
    expectNear(RenderDrawGeom3DAlgo::getBndMeasure(*cube, 2, {4}), 4);
    // Sheets 0 and 1 lie opposite each other and share no curve, so their perimeters add up to 4 +
    // 4. Over all six sheets each curve is met twice and the total cancels to 0.
    expectNear(RenderDrawGeom3DAlgo::getBndMeasure(*cube, 2, {0, 1}), 8);
    expectNear(RenderDrawGeom3DAlgo::getBndMeasure(*cube, 2, upTo(6)), 0);
    expectNear(RenderDrawGeom3DAlgo::getBndMeasure(*cube, 3, {0}), 6);
    for (const vndatacarrier::BoundingBox3D& box :
         {vndatacarrier::BoundingBox3D(0, 1, 0, 1, 0, 1), vndatacarrier::BoundingBox3D(0, 0.2, 0, 0.4, 0, 0.2),
          vndatacarrier::BoundingBox3D(5, 7, -9, -3, 2, 40)}) {
        // A closed set of sheets encloses the same volume from any apex, inside the cube or far
        // from it.
        cube->setBoundingBox(box);
        expectNear(measure(*cube, 3, {0}), 1, "apex " + std::to_string(box.getMaxX()));
    }
    // Unlike a repeated sheet, a repeated solid gives 0 and not 2.
    EXPECT_EQ(measure(*cube, 3, {0, 0}), 0);
    for (int dim : {0, 1, 2, 3, 4}) EXPECT_EQ(measure(*cube, dim, {}), 0) << dim;
    EXPECT_EQ(measure(*cube, 0, {0, 99}), 0);
    EXPECT_EQ(RenderDrawGeom3DAlgo::getBndMeasure(*cube, 1, {0}), 0);
}

TEST(RenderDraw3DMeasure, AnOpenSheetSetDependsOnTheApex)
{
    const auto cube = unitCube();
    // Only sheets 0 to 4 bound the solid. The absent one at z = 1 would have added (1 - apex z) /
    // 3, so moving the box along z changes the sum.
    cube->setSolidToSheetAdjacent(adjacency({{}, {{0, -1}, {1, -1}, {2, -1}, {3, -1}, {4, -1}}}));
    cube->setBoundingBox({0, 1, 0, 1, 0, 1});
    const double centred = measure(*cube, 3, {0});
    cube->setBoundingBox({0, 1, 0, 1, 2, 4});
    EXPECT_GT(std::abs(measure(*cube, 3, {0}) - centred), 0.1);
}

TEST(RenderDraw3DMeasure, TwoCubesSharingASheet)
{
    const auto cubes = twoCubes();
    expectNear(measure(*cubes, 3, {0, 1}), 2);
    expectNear(measure(*cubes, 3, {1}), 1);
    expectNear(measure(*cubes, 3, {0}), 1);
    // The shared sheet drops out: 6 + 6 - 2 = 10.
    expectNear(RenderDrawGeom3DAlgo::getBndMeasure(*cubes, 3, {0, 1}), 10);
    expectNear(RenderDrawGeom3DAlgo::getBndMeasure(*cubes, 3, {1}), 6);
}

TEST(RenderDraw3DMeasure, MissingRenderDataGivesZero)
{
    const auto cube = unitCube();
    cube->sheet(2).setComplete(false);
    EXPECT_EQ(measure(*cube, 2, {0, 2}, false), 0);
    EXPECT_EQ(measure(*cube, 3, {0}, false), 0);
    // An incomplete sheet is merely left out, 6 - 1 = 5, whereas the invalid sheet below turns the
    // whole result into 0.
    expectNear(RenderDrawGeom3DAlgo::getBndMeasure(*cube, 3, {0}), 5);
    cube->sheet(3).setValid(false);
    EXPECT_EQ(RenderDrawGeom3DAlgo::getBndMeasure(*cube, 3, {0}), 0);

    const auto other = unitCube();
    const int* curves = other->getSheetToCurveAdjacent().getAdjacents(0);
    other->curve(curves[1]).setValid(false);
    EXPECT_EQ(measure(*other, 1, {curves[0], curves[1]}, false), 0);
    EXPECT_EQ(RenderDrawGeom3DAlgo::getBndMeasure(*other, 2, {0}), 0);
    expectNear(RenderDrawGeom3DAlgo::getBndMeasure(*other, 2, {4}), 4);
}

TEST(RenderDraw3DMeasure, SeamsAndInteriorCurvesLeaveTheBoundary)
{
    const auto cube = unitCube();
    // This points into the table that is about to be replaced, so it must not be read after the
    // new one is set.
    const int* curves = cube->getSheetToCurveAdjacent().getAdjacents(0);
    // Sheet 0 bounded by its first two curves, the third met twice, the fourth lying inside.
    cube->setSheetToCurveAdjacent(
        adjacency({{{curves[0], 1}, {curves[1], 1}, {curves[2], 1}, {curves[2], -1}, {curves[3], 2}}}));
    expectNear(RenderDrawGeom3DAlgo::getBndMeasure(*cube, 2, {0}), 2);
}

TEST(RenderDraw3DMeasure, NumbersOutsideTheTablesAreRefused)
{
    const auto cube = unitCube();
    struct Case {
        int dim;
        std::vector<int> entities;
        bool boundary;
    };
    // The cube has 12 curves, 6 sheets and 1 solid, so 12, 6 and 1 are the first numbers past each
    // table.
    for (const Case& c : std::vector<Case>{{1, {0, 12}, false},
                                           {1, {-1}, false},
                                           {2, {6}, false},
                                           {2, {0, -1}, false},
                                           {3, {1}, false},
                                           {3, {-1}, false},
                                           {2, {6}, true},
                                           {2, {-2}, true},
                                           {3, {0, 1}, true},
                                           {3, {-1}, true}}) {
        bool complete = true;
        expectKey(thrownBy([&] {
                      if (c.boundary)
                          RenderDrawGeom3DAlgo::getBndMeasure(*cube, c.dim, c.entities);
                      else
                          RenderDrawGeom3DAlgo::getMeasure(*cube, c.dim, c.entities, complete);
                  }),
                  "TOLVEX_assertion_failure", "dim " + std::to_string(c.dim) + (c.boundary ? " boundary" : ""));
    }
}

TEST(RenderDraw3DMeasure, SphereVolumeAndAreaMatchASumAboutTheOrigin)
{
    const auto sphere = sphereCarrier(100, 2.0);
    // A box that does not fit the sphere moves the apex off the origin, which must not change the
    // volume.
    sphere->setBoundingBox({1, 3, -2, 0, 0.5, 9});
    const vndatacarrier::Sheet3D& sheet = sphere->sheet(0);
    const auto& v = sheet.getVertexArray();
    const auto& t = sheet.getTriangleArray();
    double volume = 0, area = 0;
    for (std::size_t k = 0; k < t.size(); k += 3) {
        const vnvec::DVec3 a(v[t[k]].x, v[t[k]].y, v[t[k]].z), b(v[t[k + 1]].x, v[t[k + 1]].y, v[t[k + 1]].z),
            c(v[t[k + 2]].x, v[t[k + 2]].y, v[t[k + 2]].z);
        volume += dot(a, cross(b, c)) / 6;
        area += cross(b - a, c - a).norm() / 2;
    }
    // 3 * (40000 - 400) = 118800 indices, or 39600 triangles.
    EXPECT_EQ(t.size(), 3u * 4 * 100 * 100 - 3u * 2 * 2 * 100);
    expectNear(measure(*sphere, 3, {0}), volume);
    expectNear(measure(*sphere, 2, {0}), area);
}

}  // namespace
