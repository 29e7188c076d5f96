/*
 * Runs the 2D picking queries for boxes, balls and disk sectors through one table of cases. Each
 * region is wrapped so that its yes-or-no form and its list-building form receive the same
 * arguments, and both answers are derived from a single expected list. A second table holds the
 * queries that must throw and what the result list contains afterwards.
 */
#include "renderdraw2dtesting.h"
#include "tqgeom/renderdrawgeom2dalgo.h"

#include "mathconstants.h"
#include "thrown.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

using vngeom::RenderDrawGeom2DAlgo;


// One query region and both picking forms of it.
struct Region {
    const char* name;
    // The arguments after the carrier are the dimension, the contained flag and the entity list;
    // the region's own numbers are already bound inside the callable.
    std::function<bool(const vndatacarrier::RenderDrawGeom2D&, int, bool, const std::vector<int>&)> isIn;
    std::function<void(const vndatacarrier::RenderDrawGeom2D&, int, bool, const std::vector<int>&, std::vector<int>&)>
        find;
};

Region box(std::vector<double> b)
{
    // The bounds run min x, max x, min y, max y. Both lambdas capture them by copy, because the
    // parameter is gone by the time a test calls them.
    return {"box",
            [b](const auto& rdg, int dim, bool contained, const auto& entities) {
                return RenderDrawGeom2DAlgo::isInBox(rdg, b, dim, contained, entities);
            },
            [b](const auto& rdg, int dim, bool contained, const auto& entities, auto& result) {
                RenderDrawGeom2DAlgo::findEntitiesInBox(rdg, b, dim, contained, entities, result);
            }};
}

Region ball(std::vector<double> centre, double radius)
{
    return {"ball",
            [=](const auto& rdg, int dim, bool contained, const auto& entities) {
                return RenderDrawGeom2DAlgo::isInBall(rdg, centre, radius, dim, contained, entities);
            },
            [=](const auto& rdg, int dim, bool contained, const auto& entities, auto& result) {
                RenderDrawGeom2DAlgo::findEntitiesInBall(rdg, centre, radius, dim, contained, entities, result);
            }};
}

Region disk(std::vector<double> centre, double outer, double inner, double start, double end)
{
    // The outer radius comes before the inner one, then the start and end angles in radians. All
    // are doubles, so swapped arguments would still compile.
    return {"disk",
            [=](const auto& rdg, int dim, bool contained, const auto& entities) {
                return RenderDrawGeom2DAlgo::isInDisk(rdg, centre, outer, inner, start, end, dim, contained, entities);
            },
            [=](const auto& rdg, int dim, bool contained, const auto& entities, auto& result) {
                RenderDrawGeom2DAlgo::findEntitiesInDisk(rdg, centre, outer, inner, start, end, dim, contained,
                                                         entities, result);
            }};
}

TEST(RenderDraw2DPicking, RegionsInBothModes)
{
    const auto rdg = twoSquares();
    // Curve 6 has to stay invalid for the whole table: the huge box and the box around everything
    // both list it and expect it to be skipped.
    rdg->curve(6).setValid(false);
    struct Case {
        const char* what;
        Region region;
        int dim;
        bool contained;
        std::vector<int> entities;
        std::vector<int> passing;
    };
    // The passing list keeps the order and the repetitions of the query: {0, 4, 7, 1, 0} gives {0,
    // 7, 1, 0}. The ball about (0.5, -0.5) with radius 0.5 reaches y = 0 at a single point; a
    // curve met only there does not count as touching, while a face does.
    const std::vector<Case> cases = {
        {"empty, contained", box({0, 1, 0, 1}), 1, true, {}, {}},
        {"empty, touching", box({0, 1, 0, 1}), 2, false, {}, {}},
        {"curves in a box", box({-0.1, 1.1, -0.1, 1.1}), 1, true, {0, 4, 7, 1, 0}, {0, 7, 1, 0}},
        {"faces in a box", box({-0.1, 1.1, -0.1, 1.1}), 2, true, {1, 0}, {0}},
        {"curves touching a box", box({0.5, 1.5, -0.1, 0.1}), 1, false, {4, 2, 0, 4}, {4, 0, 4}},
        {"faces with a corner in the box", box({0.5, 1.5, -0.1, 0.1}), 2, false, {1, 0}, {1, 0}},
        {"a face crossed by the box", box({0.4, 0.6, -1, 2}), 2, false, {1, 0}, {0}},
        {"a face around the box", box({1.5, 1.6, 0.4, 0.5}), 2, false, {0, 1}, {1}},
        {"a huge box", box({-1e300, 1e300, -1e300, 1e300}), 1, false, {0, 5, 6, 7}, {0, 5, 7}},
        {"an invalid curve", box({-1, 3, -1, 3}), 1, true, {6}, {}},
        {"a curve at the radius", ball({0.5, -0.5}, 0.5), 1, false, {0, 3}, {}},
        {"a face edge at the radius", ball({0.5, -0.5}, 0.5), 2, false, {0, 1}, {0}},
        {"a face around the ball", ball({0.5, 0.5}, 0.1), 2, false, {1, 0}, {0}},
        {"curves in a ball", ball({0.5, 0.3}, 0.45), 1, true, {7, 0}, {7}},
        {"curve in a half disk", disk({0.5, 0.2}, 0.5, 0, 0, PI), 1, true, {7, 0}, {7}},
        {"curve beside the angles", disk({0.5, 0.2}, 0.5, 0, 0.1, PI), 1, true, {7}, {}},
        {"curve across the hole", disk({0.5, 0.3}, 0.6, 0.25, 0, 2 * PI), 1, true, {7}, {}},
        {"a face around the sector", disk({0.5, 0.5}, 0.2, 0.1, 0, PI / 2), 2, false, {1, 0}, {0}},
        {"curves touching a sector", disk({1, 0}, 0.3, 0.1, 0, PI / 2), 1, false, {0, 1, 4, 3}, {1, 4}},
        {"faces in a ring", disk({1, 0.5}, 5, 0, 0, 2 * PI), 2, true, {0, 1}, {0, 1}},
        {"faces outside the hole", disk({1, 0.5}, 5, 0.2, 0, 2 * PI), 2, true, {0}, {}},
    };
    for (const Case& c : cases) {
        const std::string what = std::string(c.region.name) + ": " + c.what;
        // The 99 shows that the find form appends to the list and does not clear it first.
        std::vector<int> result{99};
        c.region.find(*rdg, c.dim, c.contained, c.entities, result);
        std::vector<int> expected{99};
        expected.insert(expected.end(), c.passing.begin(), c.passing.end());
        EXPECT_EQ(result, expected) << what;
        // Contained asks whether all entities pass, touching whether at least one does. An empty
        // list therefore answers true for contained, since 0 == 0, and false for touching.
        const bool answer = c.contained ? c.passing.size() == c.entities.size() : !c.passing.empty();
        EXPECT_EQ(c.region.isIn(*rdg, c.dim, c.contained, c.entities), answer) << what;
    }
}

TEST(RenderDraw2DPicking, RefusedQueries)
{
    const auto rdg = twoSquares();
    struct Case {
        const char* what;
        std::function<void(std::vector<int>&)> call;
        const char* key;
        // What the result holds after the throw, starting from {7}. Entities are handled in list
        // order, so {0, 8} leaves {7, 0}: curve 0 was already appended when 8 was refused.
        std::vector<int> kept;
    };
    // With no entities to look at, the throw in the dimension cases can only come from the
    // dimension check itself, which must run before any loop over the list.
    const std::vector<int> none;
    const std::vector<Case> cases = {
        {"box touching, dim 0", [&](auto&) { RenderDrawGeom2DAlgo::isInBox(*rdg, {0, 1, 0, 1}, 0, false, none); },
         "Invalid_entity_dimension", {7}},
        {"box contained, dim 3", [&](auto&) { RenderDrawGeom2DAlgo::isInBox(*rdg, {0, 1, 0, 1}, 3, true, none); },
         "Invalid entity dimension", {7}},
        {"find in box touching, dim 0",
         [&](auto& r) { RenderDrawGeom2DAlgo::findEntitiesInBox(*rdg, {0, 1, 0, 1}, 0, false, none, r); },
         "Invalid entity dimension", {7}},
        {"ball, dim 0", [&](auto&) { RenderDrawGeom2DAlgo::isInBall(*rdg, {0, 0}, 1, 0, true, none); },
         "Invalid entity dimension", {7}},
        {"disk, dim 3",
         [&](auto& r) { RenderDrawGeom2DAlgo::findEntitiesInDisk(*rdg, {0, 0}, 1, 0, 0, 1, 3, false, none, r); },
         "Invalid entity dimension", {7}},
        {"short box", [&](auto&) { RenderDrawGeom2DAlgo::isInBox(*rdg, {0, 1, 0}, 1, true, {0}); },
         "Invalid_function_argument", {7}},
        {"short centre", [&](auto& r) { RenderDrawGeom2DAlgo::findEntitiesInBall(*rdg, {0}, 1, 1, true, {0}, r); },
         "Invalid_function_argument", {7}},
        {"short sector centre", [&](auto&) { RenderDrawGeom2DAlgo::isInDisk(*rdg, {0}, 1, 0, 0, 1, 1, true, {0}); },
         "Invalid_function_argument", {7}},
        {"curve beyond",
         [&](auto& r) { RenderDrawGeom2DAlgo::findEntitiesInBox(*rdg, {-1, 3, -1, 3}, 1, true, {0, 8}, r); },
         "TOLVEX_assertion_failure", {7, 0}},
        {"negative face",
         [&](auto& r) { RenderDrawGeom2DAlgo::findEntitiesInBall(*rdg, {0, 0}, 9, 2, true, {1, -1}, r); },
         "TOLVEX_assertion_failure", {7, 1}},
    };
    for (const Case& c : cases) {
        // A new list for each case, so that entries appended before one throw cannot show up in
        // the next comparison.
        std::vector<int> result{7};
        const vnbase::Exception e = thrownBy([&] { c.call(result); });
        EXPECT_TRUE(e.is(c.key)) << c.what << ": " << e.toString();
        EXPECT_EQ(e.getFile(0), "renderdrawgeom2dalgo") << c.what;
        EXPECT_EQ(result, c.kept) << c.what;
    }
}

}  // namespace
