#include "fakegeom.h"

#include "thrown.h"
#include "tqtolvexgeom/parttables.h"
#include "tqtolvexgeom/tolvex2part.h"
#include "tqtolvexgeom/tolvex3part.h"
#include "tqtolvexgeom/tolvexcurves.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using tqtolvexgeom::PartTables;

// n unit squares side by side from (x0, 0): domain k + 1 is [x0 + k, x0 + k + 1] x [0, 1].
PartTables stripTables(double x0, int n)
{
    PartTables t;
    for (int k = 0; k <= n; ++k)
        t.vertices.push_back({{x0 + k, 0.0, 0.0}});
    for (int k = 0; k <= n; ++k)
        t.vertices.push_back({{x0 + k, 1.0, 0.0}});
    const auto line = [&t](int a, int b, int up, int down) {
        const vnvec::DVec2 pa(t.vertices[a].coord.x(), t.vertices[a].coord.y());
        const vnvec::DVec2 pb(t.vertices[b].coord.x(), t.vertices[b].coord.y());
        t.edges.push_back(tqtolvexgeom::edge2(a, b, std::make_shared<TolvexLine2>(pa, pb), 0.0, (pb - pa).norm(), up, down));
    };
    for (int k = 0; k < n; ++k) {
        line(k, k + 1, 0, k + 1);
        line(n + 1 + k, n + 2 + k, k + 1, 0);
    }
    for (int k = 0; k <= n; ++k)
        line(k, n + 1 + k, k, k < n ? k + 1 : 0);
    t.numDomains = n;
    return t;
}

PartTables pointTables(double x, double y)
{
    PartTables t;
    t.vertices = {{{x, y, 0.0}}};
    return t;
}

TEST(GeomBoxes, SizeQueriesOfTableParts)
{
    const auto rectangle = Tolvex2Part::fromTables(tqtolvexgeom::rectangleTables(-1.5, 0.25, 3, 2));
    double bounds[4];
    for (bool second : {false, true}) {
        rectangle->getBounds(bounds, second);
        EXPECT_EQ(std::vector<double>(bounds, bounds + 4), (std::vector<double>{-1.5, 3, 0.25, 2})) << second;
    }
    EXPECT_EQ(rectangle->getMinCoord(1, GeomMesh::SecondBox), 0.25);
    EXPECT_EQ(rectangle->getMaxCoord(0, GeomMesh::FirstBox), 3.0);
    EXPECT_EQ(rectangle->getMaxDist(GeomMesh::FirstBox), 4.5);
    EXPECT_EQ(rectangle->getMaxCoord(2, GeomMesh::FirstBox), 0.0) << "an axis the box lacks";

    const auto block = Tolvex3Part::fromTables(tqtolvexgeom::blockTables({0, -1, 2}, {1, 3, 2.5}));
    double bounds3[6];
    block->getBounds(bounds3, false);
    EXPECT_EQ(std::vector<double>(bounds3, bounds3 + 6), (std::vector<double>{0, 1, -1, 3, 2, 2.5}));
    EXPECT_EQ(block->getMaxDist(GeomMesh::SecondBox), 4.0);

    // A box of scale 0, a single point, an empty box.
    const auto origin = Tolvex2Part::fromTables(pointTables(0, 0));
    EXPECT_EQ(origin->getTrueGScale(GeomMesh::FirstBox), 0.0);
    EXPECT_EQ(origin->getGScale(GeomMesh::FirstBox), 1.0);
    EXPECT_EQ(Tolvex2Part::fromTables(pointTables(2, 3))->getMaxDist(GeomMesh::FirstBox), 1.0);
    const auto empty = Tolvex2Part::fromTables(PartTables{});
    double zeros[4] = {7, 7, 7, 7};
    empty->getBounds(zeros, true);
    EXPECT_EQ(std::vector<double>(zeros, zeros + 4), std::vector<double>(4, 0.0));
    for (int axis = 0; axis < 2; ++axis) {
        EXPECT_EQ(empty->getMinCoord(axis, GeomMesh::FirstBox), 0.0);
        EXPECT_EQ(empty->getMaxCoord(axis, GeomMesh::SecondBox), 0.0);
    }
    EXPECT_EQ(empty->getMaxDist(GeomMesh::FirstBox), 1.0);
}

TEST(GeomBoxes, DomainBoxOverSeveralObjectsScaledAboutItsCentre)
{
    const std::shared_ptr<Geom> wide = Tolvex2Part::fromTables(tqtolvexgeom::rectangleTables(0, 0, 10, 2));
    const std::shared_ptr<Geom> strip = Tolvex2Part::fromTables(stripTables(12, 3));
    Array<double, 2> box;
    Geom::getDomBoundingBox({wide}, {{1}}, box, 1.1);
    ASSERT_EQ(box.dim(0), 2u);
    ASSERT_EQ(box.dim(1), 2u);
    EXPECT_DOUBLE_EQ(box(0, 0), -0.5);
    EXPECT_DOUBLE_EQ(box(0, 1), 11.0);
    EXPECT_NEAR(box(1, 0), -0.1, 1e-15);
    EXPECT_DOUBLE_EQ(box(1, 1), 2.2);

    const struct {
        std::vector<int> stripDoms;
        double upperX;
    } cases[] = {{{2, 3}, 15}, {{2}, 14}, {{3, 1}, 15}};
    for (const auto& c : cases) {
        Geom::getDomBoundingBox({wide, strip}, {{1}, c.stripDoms}, box, 1.0);
        EXPECT_EQ(box(0, 0), 0.0) << c.upperX;
        EXPECT_EQ(box(0, 1), c.upperX);
        EXPECT_EQ(box(1, 0), 0.0);
        EXPECT_EQ(box(1, 1), 2.0);
    }
    Geom::getDomBoundingBox({wide, strip}, {{}, {2}}, box, 1.0);
    EXPECT_EQ(std::vector<double>(box.data(), box.data() + 4), (std::vector<double>{13, 0, 1, 1}));
}

TEST(GeomBoxes, DomainBoxRefusesASelectionWithoutDomains)
{
    const std::shared_ptr<Geom> strip = Tolvex2Part::fromTables(stripTables(0, 2));
    const struct {
        const char* label;
        std::vector<std::shared_ptr<Geom>> geoms;
        std::vector<std::vector<int>> doms;
    } cases[] = {
        {"no objects", {}, {}},
        {"no domains", {strip, strip}, {{}, {}}},
        {"no list", {strip}, {}},
        {"a domain without coordinates", {strip}, {{5}}},
    };
    for (const auto& c : cases) {
        Array<double, 2> box(1, 1);
        box(0, 0) = 7;
        const vnbase::Exception e = thrownBy([&] { Geom::getDomBoundingBox(c.geoms, c.doms, box, 1.1); });
        EXPECT_EQ(e.getMessage(0), "Internal_geometry_error") << c.label;
        EXPECT_EQ(e.getFile(0), "geom") << c.label;
        EXPECT_EQ(e.getDetail(0), "No domain selected.") << c.label;
        ASSERT_EQ(box.numel(), 1u) << c.label;
        EXPECT_EQ(box(0, 0), 7.0) << c.label;
    }
}

// The mesh geometry of a part is the part itself.
TEST(GeomBoxes, VertexCoordinatesOfTheMeshGeometry)
{
    const auto rectangle = Tolvex2Part::fromTables(tqtolvexgeom::rectangleTables(0, 0, 2, 1));
    Array<double, 2> coords, expected;
    rectangle->getVtxCoordMesh(coords);
    rectangle->getVtxCoord(expected);
    ASSERT_EQ(coords.dim(1), 4u);
    EXPECT_EQ(std::vector<double>(coords.data(), coords.data() + 8),
              std::vector<double>(expected.data(), expected.data() + 8));
}

}  // namespace
