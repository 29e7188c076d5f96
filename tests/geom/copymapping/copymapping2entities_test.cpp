/*
 * Drives the whole-entity matching of the 2D copy mapping on small polygon parts whose right
 * answer is known in advance. Each test builds a source and a destination part, wraps them with
 * mapping(), which also hands over the adjacency, and then calls mapEntities with 2 for domains, 1
 * for edges or 0 for vertices. Results are read from the mapping's own fields: the transformation,
 * the entity positions in tgtMapSrc and the vertex and edge maps. Refused calls are checked by
 * message key and detail text.
 */
#include "tqgeom/copymapping2.h"

#include "copymapping2testing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <numbers>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

// Three unit squares in a row (domains 1 to 3), shifted by dx.
std::shared_ptr<Tolvex2Part> threeSquares(double dx)
{
    std::vector<XY> points;
    Loops loops;
    for (int k = 0; k < 3; ++k) {
        // The pitch of 2 leaves a gap of 1 between unit squares, so neighbours share no vertex or
        // edge.
        const double x = dx + 2 * k;
        // Must be read before the insert below: it is then the number of the square's first
        // corner, 0, 4 and 8 in turn.
        const int v = static_cast<int>(points.size());
        points.insert(points.end(), {{x, 0}, {x + 1, 0}, {x + 1, 1}, {x, 1}});
        loops.push_back({v, v + 1, v + 2, v + 3});
    }
    return polygons(points, loops);
}

// Two copies of the scalene triangle (0,0), (4,0), (1,2), the second 10 to the right, shifted by (dx, dy).
std::shared_ptr<Tolvex2Part> twoTriangles(double dx, double dy)
{
    return polygons({{dx, dy}, {dx + 4, dy}, {dx + 1, dy + 2}, {dx + 10, dy}, {dx + 14, dy}, {dx + 11, dy + 2}},
                    {{0, 1, 2}, {3, 4, 5}});
}

std::unique_ptr<TestMapping2> mapping(const Tolvex2Part& src, const Tolvex2Part& dst, const std::vector<int>& srcEnts,
                                      const std::vector<int>& dstEnts)
{
    auto m = std::make_unique<TestMapping2>(src, dst, true, srcEnts, dstEnts, std::vector<std::vector<int>>{});
    m->adjacencyOfGeometries();
    return m;
}

TEST(CopyMapping2Entities, Refusals)
{
    const auto a = threeSquares(0);
    const auto b = threeSquares(20);
    // Three sources against two destinations inside one and the same part. The same counts between
    // two different parts, next, give the other message.
    expectFailure2([&] { mapping(*a, *a, {0, 1, 2}, {0, 1})->mapEntities(2); }, "Failed_to_copy_mesh",
                   "Number of source entities does not match number of destination entities.");
    const std::string split = " are not compatible. Split a single multiple copy operation into several operations.";
    expectFailure2([&] { mapping(*a, *b, {0, 1, 2}, {0, 1})->mapEntities(2); }, "Failed_to_copy_mesh",
                   "Source and destination domains" + split);
    // Edges of the first square onto edges of the second.
    expectFailure2([&] { mapping(*a, *b, {0, 1, 2}, {0, 1})->mapEntities(1); }, "Failed_to_copy_mesh",
                   "Source and destination edges" + split);
    // The source side has one vertex here, and the closed edge below starts and ends at one, so
    // neither offers two distinct vertices to measure a scale from.
    expectFailure2([&] { mapping(*a, *b, {0}, {0})->mapEntities(0); }, "Internal_mesh_error",
                   "Scaling factor evaluation failed");

    tqtolvexgeom::PartTables t;
    // Lies on the unit circle at angle 0, where the full arc both starts and ends.
    t.vertices.push_back({{1.0, 0.0, 0.0}});
    const auto arc = std::make_shared<TolvexArc2>(vnvec::DVec2(0, 0), 1.0, 0.0, 2 * std::numbers::pi);
    t.edges.push_back(tqtolvexgeom::edge2(0, 0, arc, 0.0, 2 * std::numbers::pi, 0, 0));
    const auto closed = Tolvex2Part::fromTables(std::move(t));
    expectFailure2([&] { mapping(*closed, *b, {0}, {0})->mapEntities(1); }, "Internal_mesh_error",
                   "Scaling factor evaluation failed");
}

TEST(CopyMapping2Entities, ReversedDestinationsUnderATranslation)
{
    const auto src = twoTriangles(0, 0);
    const auto dst = twoTriangles(0, 20);
    // The sides of the triangle are 4, √5 and √13, so no symmetry hides a wrong match. Taken in
    // listed order, source 0 would need the shift (10, 20) and source 1 (-10, 20); matching across
    // the list leaves the single shift (0, 20).
    const auto m = mapping(*src, *dst, {0, 1}, {1, 0});
    m->mapEntities(2);
    // Entries are positions in dstEnts, not domain numbers: source 0 has position 1, and
    // dstEnts[1] is domain 0.
    EXPECT_EQ(m->tgtMapSrc, (std::vector<int>{1, 0}));
    ASSERT_EQ(m->transfMatr.size(), 2u);
    EXPECT_NEAR(m->transfMatr[0][0], 1, 1e-12);
    EXPECT_NEAR(m->transfMatr[0][1], 0, 1e-12);
    EXPECT_NEAR(m->transfMatr[1][0], 0, 1e-12);
    EXPECT_NEAR(m->transfMatr[1][1], 1, 1e-12);
    EXPECT_NEAR(m->translVect[0], 0, 1e-12);
    EXPECT_NEAR(m->translVect[1], 20, 1e-12);
    // The pair matched last: source triangle 0 onto destination triangle 0.
    EXPECT_EQ(m->vtxMap, (std::vector<int>{0, 1, 2, -1, -1, -1}));
    ASSERT_EQ(m->edgMap.size(), 6u);
    // Edges 3 to 5 bound the second triangle, which is not part of that last pair.
    for (int e = 3; e < 6; ++e)
        EXPECT_TRUE(m->edgMap[e].empty());
}

TEST(CopyMapping2Entities, ScatteredSquaresInShuffledOrder)
{
    // 25 unit squares scattered without symmetry; the destination the same moved by (100, 0).
    std::mt19937 random(7);
    std::uniform_real_distribution<double> jitter(0.0, 1.0);
    std::vector<XY> points;
    std::vector<XY> moved;
    Loops loops;
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 5; ++j) {
            // With a pitch of 3, a jitter of at most 1 and a side of 1, squares stay at least 1
            // apart.
            const double x = 3 * i + jitter(random);
            const double y = 3 * j + jitter(random);
            const int v = static_cast<int>(points.size());
            for (const auto& [px, py] : std::vector<XY>{{x, y}, {x + 1, y}, {x + 1, y + 1}, {x, y + 1}}) {
                points.emplace_back(px, py);
                // Filled in step with points, so one set of loops numbers the corners of both
                // parts.
                moved.emplace_back(px + 100, py);
            }
            loops.push_back({v, v + 1, v + 2, v + 3});
        }
    const auto src = polygons(points, loops);
    const auto dst = polygons(moved, loops);
    std::vector<int> srcEnts(25);
    for (int k = 0; k < 25; ++k)
        srcEnts[k] = k;
    std::vector<int> dstEnts = srcEnts;
    std::shuffle(dstEnts.begin(), dstEnts.end(), random);

    const auto m = mapping(*src, *dst, srcEnts, dstEnts);
    m->mapEntities(2);
    // Source domain k goes onto destination domain k, found at its position in dstEnts.
    ASSERT_EQ(m->tgtMapSrc.size(), 25u);
    for (int k = 0; k < 25; ++k)
        EXPECT_EQ(dstEnts[m->tgtMapSrc[k]], k);
    EXPECT_NEAR(m->translVect.at(0), 100, 1e-9);
    EXPECT_NEAR(m->translVect.at(1), 0, 1e-9);
}

}  // namespace
