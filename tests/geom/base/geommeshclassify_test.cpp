/*
 * Checks how edges of a 2D part are grouped by the straight line they lie on, and that other
 * dimensions are refused. freeEdges builds the part from separate segments plus one arc, the tests
 * pass lists of edge numbers, and the result is read back from the Prop the call fills: a class
 * number per listed edge and one point and direction per class.
 */
#include "fakegeom.h"

#include "thrown.h"
#include "tqtolvexgeom/parttables.h"
#include "tqtolvexgeom/tolvex2part.h"
#include "tqtolvexgeom/tolvexcurves.h"
#include "tqutil/prop.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

namespace {

using tqtolvexgeom::PartTables;
using Rows = std::vector<std::vector<double>>;

// A 2D part of free edges: straight ones from a to b, then a quarter arc of the unit circle.
std::shared_ptr<Tolvex2Part> freeEdges(const std::vector<std::pair<vnvec::DVec2, vnvec::DVec2>>& lines)
{
    PartTables t;
    auto addEdge = [&t](const vnvec::DVec2& a, const vnvec::DVec2& b, std::shared_ptr<TolvexCurve2> curve,
                        double length) {
        // Read before the two pushes, so k and k + 1 are the new vertices. Edges never share a
        // vertex, even where their ends coincide.
        const int k = static_cast<int>(t.vertices.size());
        t.vertices.push_back({{a.x(), a.y(), 0.0}});
        t.vertices.push_back({{b.x(), b.y(), 0.0}});
        t.edges.push_back(tqtolvexgeom::edge2(k, k + 1, std::move(curve), 0.0, length, 0, 0));
    };
    for (const auto& [a, b] : lines)
        addEdge(a, b, std::make_shared<TolvexLine2>(a, b), (b - a).norm());
    // The arc is added last, so its edge number equals the number of lines: 5 in the first test.
    addEdge({1, 0}, {0, 1}, std::make_shared<TolvexArc2>(vnvec::DVec2(0, 0), 1.0, 0.0, std::numbers::pi / 2),
            std::numbers::pi / 2);
    return Tolvex2Part::fromTables(std::move(t));
}

TEST(ClassifyLinearEntities, EdgesByCommonLine)
{
    // 0 and 1 collinear, opposite; 2 parallel at a distance; 3 the arc; 4 founds its own class
    // (1.5e-4 off edge 0's line as seen from edge 0's start), 5 matches classes 0 and 2.
    const auto part = freeEdges({{{0, 0}, {1, 0}},
                                 {{3, 0}, {2, 0}},
                                 {{0, 1}, {1, 1}},
                                 {{100, 0.015}, {101, 0.015}},
                                 {{200, 0.015}, {201, 0.015}}});
    const std::vector<int> arc = {5};
    const struct {
        std::vector<int> entities;
        // One entry per listed edge, duplicates included, with -1 for the arc. The first edge of a
        // class supplies its point and direction, so {1, 0} reports (3, 0) and (-1, 0) where {0,
        // 1} reports (0, 0) and (1, 0).
        std::vector<int> partition;
        Rows points;
        Rows directions;
    } cases[] = {
        {{}, {}, {}, {}},
        {{0, 1}, {0, 0}, {{0, 0}}, {{1, 0}}},
        {{1, 0}, {0, 0}, {{3, 0}}, {{-1, 0}}},
        {{0, 2}, {0, 1}, {{0, 0}, {0, 1}}, {{1, 0}, {1, 0}}},
        {{5, 0, 5}, {-1, 0, -1}, {{0, 0}}, {{1, 0}}},
        {{0, 2, 3, 4}, {0, 1, 2, 2}, {{0, 0}, {0, 1}, {100, 0.015}}, {{1, 0}, {1, 0}, {1, 0}}},
    };
    for (const auto& c : cases) {
        vnbase::Prop out;
        // Seen from edge 0's start, edge 3 is off by 0.015 / 100 = 1.5e-4 and founds a class. Edge
        // 4 is off by only 0.015 / 200 = 7.5e-5, yet is expected in class 2, whose line it shares
        // exactly.
        part->classifyLinearEntities(1, c.entities, out);
        EXPECT_EQ(out.getInt("classifyplanar.numpartitions"), static_cast<int>(c.points.size()));
        EXPECT_EQ(out.getVectorInt("classifyplanar.partition"), c.partition);
        EXPECT_EQ(out.get<Rows>("classifyplanar.points"), c.points);
        EXPECT_EQ(out.get<Rows>("classifyplanar.directions"), c.directions);
    }
}

TEST(ClassifyLinearEntities, RefusesOtherDimensions)
{
    const auto part = freeEdges({{{0, 0}, {1, 0}}});
    FakeGeom point;
    point.sdim = 0;
    point.numEnt = {1};
    FakeGeom line;
    line.sdim = 1;
    line.numEnt = {2, 1};
    const struct {
        const GeomMesh* object;
        int edim;
    } cases[] = {{part.get(), 2}, {part.get(), 0}, {&point, 1}, {&line, 1}};
    for (const auto& c : cases) {
        vnbase::Prop out;
        const auto e = thrownBy([&] { c.object->classifyLinearEntities(c.edim, {0}, out); });
        EXPECT_EQ(e.getMessage(0), "Unsupported_operation_on_this_type_of_object") << c.edim;
        // The refusal has to come before any output is written.
        EXPECT_FALSE(out.got("classifyplanar.numpartitions"));
    }
}

}  // namespace
