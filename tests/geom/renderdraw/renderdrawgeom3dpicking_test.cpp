/*
 * Tests which curves, sheets and solids a box or a ball contains or touches. A Query holds either
 * region, and found and isIn send it to the box or ball functions by the sign of its radius.
 * expectPicked then checks the two answers together, since the yes-or-no result must follow from
 * the list found. Hand-worked cases on the unit cube fix what happens at exact contact, with
 * invalid entities and with bad arguments. The last test compares thousands of random curves and
 * sheets with BruteForce, which looks at vertices, segments and triangles without rejecting by
 * boxes.
 */
#include "renderdrawtesting.h"
#include "tqgeom/renderdrawgeom3dalgo.h"

#include "thrown.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

using vngeom::RenderDrawGeom3DAlgo;
using List = std::vector<int>;

// A box query or, with a radius, a ball query about the first three values.
struct Query {
    // Six values for a box, low then high for x, y and z; three for the centre of a ball.
    std::vector<double> region;
    // Negative means a box, so a ball of radius 0 is still a ball.
    double radius = -1;
};

List found(const vndatacarrier::RenderDrawGeom3D& carrier, const Query& q, int dim, bool contained, const List& e)
{
    List result;
    if (q.radius < 0)
        RenderDrawGeom3DAlgo::findEntitiesInBox(carrier, q.region, dim, contained, e, result);
    else
        RenderDrawGeom3DAlgo::findEntitiesInBall(carrier, q.region, q.radius, dim, contained, e, result);
    return result;
}

bool isIn(const vndatacarrier::RenderDrawGeom3D& carrier, const Query& q, int dim, bool contained, const List& e)
{
    if (q.radius < 0) return RenderDrawGeom3DAlgo::isInBox(carrier, q.region, dim, contained, e);
    return RenderDrawGeom3DAlgo::isInBall(carrier, q.region, q.radius, dim, contained, e);
}

// The find result, and the list answer that must follow from it.
void expectPicked(const vndatacarrier::RenderDrawGeom3D& carrier, const Query& q, int dim, bool contained,
                  const List& entities, const List& expected, const std::string& what)
{
    EXPECT_EQ(found(carrier, q, dim, contained, entities), expected) << what;
    // With contained set, isIn is true when as many entities come back as went in, which works
    // because repetitions are kept. Otherwise one is enough. An empty list is therefore contained
    // (0 == 0) but does not touch.
    EXPECT_EQ(isIn(carrier, q, dim, contained, entities), contained ? expected.size() == entities.size()
                                                                    : !expected.empty())
        << what;
}

const List allCurves{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
const List allSheets{0, 1, 2, 3, 4, 5};

TEST(RenderDraw3DPicking, BoxAndBallAnswerOnTheUnitCube)
{
    const auto cube = unitCube();
    struct Case {
        std::string what;
        Query query;
        int dim;
        bool contained;
        List entities;
        List expected;
    };
    const Query around{{-1, 2, -1, 2, -1, 2}};
    const Query cubeItself{{0, 1, 0, 1, 0, 1}};
    // Lies clear of the surface, so no sheet touches it and the solid can be found only because
    // the box centre is inside.
    const Query deepInside{{0.4, 0.6, 0.4, 0.6, 0.4, 0.6}};
    // Cuts the four side sheets at half height; sheet 4 at z = 0 is the one wholly inside and
    // sheet 5 at z = 1 is out of reach.
    const Query lowerHalf{{-1, 2, -1, 2, -1, 0.5}};
    // The cube's corners lie sqrt(0.75), about 0.866, from its centre, so radius 0.9 holds every
    // sheet and 0.8 holds none. From (0.5, 0, 2) the nearest point of sheets 2 and 5 and of curve
    // 9 is (0.5, 0, 1), exactly 1 away: at that distance sheets count as touched and curves do
    // not.
    const std::vector<Case> cases = {
        {"empty contained", around, 2, true, {}, {}},
        {"empty touching", around, 2, false, {}, {}},
        {"empty ball", {{0, 0, 0}, 1}, 1, false, {}, {}},
        {"all curves in a wider box", around, 1, true, allCurves, allCurves},
        {"curves on the faces of a closed box", cubeItself, 1, true, allCurves, allCurves},
        {"curves on the faces touch", cubeItself, 1, false, {0, 11}, {0, 11}},
        {"sheets in the cube's box", cubeItself, 2, true, allSheets, allSheets},
        {"solid in the cube's box", cubeItself, 3, true, {0}, {0}},
        {"solid not in a box inside it", deepInside, 3, true, {0}, {}},
        {"solid touched through the search box centre", deepInside, 3, false, {0}, {0}},
        {"no sheet touches a box inside", deepInside, 2, false, allSheets, {}},
        {"sheets below half height", lowerHalf, 2, true, allSheets, {4}},
        {"sheets touching the lower half", lowerHalf, 2, false, allSheets, {0, 1, 2, 3, 4}},
        {"order and repetitions kept", around, 2, true, {5, 0, 5}, {5, 0, 5}},
        {"ball holding the cube", {{0.5, 0.5, 0.5}, 0.9}, 2, true, allSheets, allSheets},
        {"ball too small to hold a sheet", {{0.5, 0.5, 0.5}, 0.8}, 2, true, allSheets, {}},
        {"sheets at exactly the radius touch", {{0.5, 0, 2}, 1}, 2, false, allSheets, {2, 5}},
        {"curve at exactly the radius does not", {{0.5, 0, 2}, 1}, 1, false, allCurves, {}},
        {"curve just within the radius does", {{0.5, 0, 2}, 1.0000001}, 1, false, allCurves, {9}},
        {"solid touched through the ball centre", {{0.5, 0.5, 0.5}, 0.1}, 3, false, {0}, {0}},
        {"solid missed by a ball outside", {{0.5, 0.5, 3}, 1}, 3, false, {0}, {}},
    };
    for (const Case& c : cases) expectPicked(*cube, c.query, c.dim, c.contained, c.entities, c.expected, c.what);
}

TEST(RenderDraw3DPicking, InvalidEntitiesAndSolidsWithoutSheets)
{
    const auto cube = unitCube();
    cube->sheet(2).setValid(false);
    cube->curve(3).setValid(false);
    const Query around{{-1, 2, -1, 2, -1, 2}};
    // Invalid entities drop out of the list without an error, while the others keep their order.
    for (bool contained : {true, false}) {
        EXPECT_EQ(found(*cube, around, 2, contained, allSheets), (List{0, 1, 3, 4, 5})) << contained;
        EXPECT_EQ(found(*cube, {{0.5, 0.5, 0.5}, 2}, 1, contained, {2, 3, 4}), (List{2, 4})) << contained;
    }
    EXPECT_FALSE(RenderDrawGeom3DAlgo::isInBox(*cube, around.region, 2, true, {0, 2}));

    // A solid without sheets lies in every region its box meets, and in none it misses.
    auto bare = std::make_shared<vndatacarrier::RenderDraw3D>(3, 1);
    bare->allocate(1, 0, 0, 0);
    bare->setBoundingBox({0, 1, 0, 1, 0, 1});
    bare->setSolidBoundingBox(0, {0, 1, 0, 1, 0, 1});
    // The boxes overlap from 0.9 to 1 on each axis. For the ball, the nearest corner (1, 1, 1) is
    // sqrt(3), about 1.732, from its centre and so within 1.8.
    EXPECT_TRUE(RenderDrawGeom3DAlgo::isInBox(*bare, {0.9, 3, 0.9, 3, 0.9, 3}, 3, true, {0}));
    EXPECT_TRUE(RenderDrawGeom3DAlgo::isInBall(*bare, {2, 2, 2}, 1.8, 3, true, {0}));
    EXPECT_FALSE(RenderDrawGeom3DAlgo::isInBox(*bare, {2, 3, 2, 3, 2, 3}, 3, true, {0}));
}

TEST(RenderDraw3DPicking, TouchingBoxesAreCutToTheGrownCarrierBox)
{
    const auto cube = unitCube();
    // The carrier claims only [0, 0.5]^3: the search box ends 0.05 beyond it.
    cube->setBoundingBox({0, 0.5, 0, 0.5, 0, 0.5});
    const Query huge{{-1e300, 1e300, -1e300, 1e300, -1e300, 1e300}};
    const Query grown{{-0.05, 0.55, -0.05, 0.55, -0.05, 0.55}};
    for (int dim : {1, 2, 3}) {
        const List entities = dim == 1 ? allCurves : dim == 2 ? allSheets : List{0};
        EXPECT_EQ(found(*cube, huge, dim, false, entities), found(*cube, grown, dim, false, entities)) << dim;
    }
    // Sheets 1, 3 and 5 lie at coordinate 1, beyond 0.55, and are lost although the search box
    // surrounds them. A containment query is not cut this way and finds all six.
    EXPECT_EQ(found(*cube, huge, 2, false, allSheets), (List{0, 2, 4}));
    EXPECT_EQ(found(*cube, huge, 2, true, allSheets), allSheets);
}

TEST(RenderDraw3DPicking, RefusesBadDimensionsNumbersAndShortQueries)
{
    const auto cube = unitCube();
    const Query around{{-1, 2, -1, 2, -1, 2}};
    const Query ball{{0.5, 0.5, 0.5}, 2};
    for (const Query& q : {around, ball})
        for (bool contained : {true, false}) {
            const std::string what = (q.radius < 0 ? "box " : "ball ") + std::to_string(contained);
            // The list is empty, so the dimension has to be refused before any entity is looked
            // at.
            for (int dim : {0, 4}) {
                expectKey(thrownBy([&] { found(*cube, q, dim, contained, {}); }), "Invalid entity dimension", what);
                expectKey(thrownBy([&] { isIn(*cube, q, dim, contained, {}); }), "Invalid entity dimension", what);
            }
            for (int bad : {12, -1}) {
                // The 7 shows that results are appended to what the list held.
                List result{7};
                const auto find = [&] {
                    if (q.radius < 0)
                        RenderDrawGeom3DAlgo::findEntitiesInBox(*cube, q.region, 1, contained, {0, 1, bad}, result);
                    else
                        RenderDrawGeom3DAlgo::findEntitiesInBall(*cube, q.region, q.radius, 1, contained,
                                                                 {0, 1, bad}, result);
                };
                expectKey(thrownBy(find), "TOLVEX_assertion_failure", what);
                // The bad number is refused only when its turn comes, so 0 and 1 have already been
                // added.
                EXPECT_EQ(result, (List{7, 0, 1})) << what;
            }
        }
    expectKey(thrownBy([&] { found(*cube, {{0, 1, 0, 1, 0}}, 1, true, {0}); }), "Invalid_function_argument", "box");
    expectKey(thrownBy([&] { found(*cube, {{0, 1}, 1}, 1, false, {0}); }), "Invalid_function_argument", "ball");
}

const float* at(const std::array<float, 3>& p) { return p.data(); }

TEST(RenderDraw3DPicking, SeparatingAxesCountTouchingAsMeeting)
{
    const std::vector<double> box{0, 1, 0, 1, 0, 1};
    using P = std::array<float, 3>;
    struct Segment {
        std::string what;
        P p, q;
        bool meets;
    };
    // The diagonal segment runs along x + y = 2 and meets the box corner (1, 1, 1). Shifted to x +
    // y = 2.01 it still overlaps the box in x, y and z, so only an axis across the segment
    // separates them.
    const std::vector<Segment> segments = {
        {"through", {-1, 0.5, 0.5}, {2, 0.5, 0.5}, true},
        {"ending on a face", {0.5, 0.5, 2}, {0.5, 0.5, 1}, true},
        {"along an edge", {-1, 0, 0}, {2, 0, 0}, true},
        {"touching a corner diagonally", {2, 0, 1}, {0, 2, 1}, true},
        {"missing a corner diagonally", {2, 0.01f, 1}, {0.01f, 2, 1}, false},
        {"beside a face", {-1, 0.5, 1.5}, {2, 0.5, 1.5}, false},
    };
    for (const Segment& s : segments) EXPECT_EQ(vngeom::segmentTouchesBox3D(box, at(s.p), at(s.q)), s.meets) << s.what;

    struct Triangle {
        std::string what;
        P a, b, c;
        bool meets;
    };
    // The slanted triangles lie in the planes x + y + z = 3 and 3.1, and the box reaches 3 at its
    // corner (1, 1, 1), so the first touches and the second is split off by its normal alone. The
    // flat one at z = 0.5 overlaps the box on each coordinate axis, but its nearest edge has x + y
    // = 2.1 where the box reaches only 2.
    const std::vector<Triangle> triangles = {
        {"across", {-1, -1, 0.5}, {3, -1, 0.5}, {-1, 3, 0.5}, true},
        {"corner on a face", {0.5, 0.5, 1}, {0.5, 2, 2}, {2, 0.5, 2}, true},
        {"plane through a box corner", {10, -3.5f, -3.5f}, {-3.5f, 10, -3.5f}, {-3.5f, -3.5f, 10}, true},
        {"separated by its plane only", {10, -3.45f, -3.45f}, {-3.45f, 10, -3.45f}, {-3.45f, -3.45f, 10}, false},
        {"separated by an edge axis only", {1.2f, 0.9f, 0.5}, {0.9f, 1.2f, 0.5}, {1.5, 1.5, 0.5}, false},
        {"beside a face", {2, 0, 0}, {3, 1, 0}, {2, 1, 1}, false},
    };
    for (const Triangle& t : triangles)
        EXPECT_EQ(vngeom::triangleTouchesBox3D(box, at(t.a), at(t.b), at(t.c)), t.meets) << t.what;
}

// Independent answers: clipping by the six half-spaces, vertex tests and the Voronoi closest
// point, on every entity without any box rejection.
std::vector<vnvec::DVec3> clippedByBox(std::vector<vnvec::DVec3> polygon, const std::vector<double>& box)
{
    // Cuts the shape by one face plane after another; nothing is left when the shape misses the
    // box. A cut may empty the polygon, and then the inner loop does nothing for the remaining
    // planes.
    for (int k = 0; k < 3; ++k)
        for (int side = 0; side < 2; ++side) {
            const double bound = box[2 * k + side];
            // Inclusive, so a shape that only touches a face keeps a point.
            const auto keep = [&](const vnvec::DVec3& p) { return side == 0 ? p[k] >= bound : p[k] <= bound; };
            std::vector<vnvec::DVec3> out;
            for (std::size_t i = 0; i < polygon.size(); ++i) {
                const vnvec::DVec3& a = polygon[i];
                // The last corner joins back to the first. A segment is thus walked there and
                // back, which repeats points but does not alter whether any remain.
                const vnvec::DVec3& b = polygon[(i + 1) % polygon.size()];
                if (keep(a)) out.push_back(a);
                // Reached when the ends fall on different sides, so b[k] - a[k] is not 0. From 0.5
                // to 2 with bound 1 the fraction is 0.5 / 1.5, a third of the way.
                if (keep(a) != keep(b)) out.push_back(a + ((bound - a[k]) / (b[k] - a[k])) * (b - a));
            }
            polygon = out;
        }
    return polygon;
}

double segmentDistance2(const vnvec::DVec3& c, const vnvec::DVec3& p, const vnvec::DVec3& q)
{
    // A segment is passed as a triangle whose last two corners coincide.
    return (closestOnTriangle(c, p, q, q) - c).norm2();
}

// Answers for one query, given as a point test and a shape test. Containment looks only at
// vertices, which suffices because a box and a ball are convex.
struct BruteForce {
    std::function<bool(const vnvec::DVec3&)> holds;
    std::function<bool(const std::vector<vnvec::DVec3>&)> meets;  // a segment or a triangle

    bool curve(const vndatacarrier::Curve3D& c, bool contained) const
    {
        if (!c.isValid()) return false;
        const auto& v = c.getVertexArray();
        if (contained) return std::all_of(v.begin(), v.end(), [&](const auto& p) { return holds(vertexAt(p)); });
        for (std::size_t k = 1; k < v.size(); ++k)
            if (meets({vertexAt(v[k - 1]), vertexAt(v[k])})) return true;
        return false;
    }
    bool sheet(const vndatacarrier::Sheet3D& s, bool contained) const
    {
        if (!s.isValid()) return false;
        const auto& v = s.getVertexArray();
        if (contained) return std::all_of(v.begin(), v.end(), [&](const auto& p) { return holds(vertexAt(p)); });
        const auto& t = s.getTriangleArray();
        for (std::size_t k = 0; k < t.size(); k += 3)
            if (meets({vertexAt(v[t[k]]), vertexAt(v[t[k + 1]]), vertexAt(v[t[k + 2]])})) return true;
        return false;
    }
};

TEST(RenderDraw3DPicking, AgreesWithBruteForceOnThousandsOfRandomEntities)
{
    std::mt19937 rng(20261219);
    constexpr int count = 3000;
    const auto carrier = randomCarrier(rng, count, 1.5f);
    List all(count);
    for (int e = 0; e < count; ++e) all[e] = e;
    std::uniform_real_distribution<double> corner(-1, 8), size(0.5, 4), radius(0.3, 3);
    std::size_t hits = 0;
    for (int round = 0; round < 12; ++round) {
        std::vector<double> box;
        for (int k = 0; k < 3; ++k) {
            const double lo = corner(rng);
            box.insert(box.end(), {lo, lo + size(rng)});
        }
        const std::vector<double> centre{corner(rng) + 1, corner(rng) + 1, corner(rng) + 1};
        const double r = radius(rng);
        const BruteForce inBox{[&](const vnvec::DVec3& p) {
                                   return box[0] <= p.x() && p.x() <= box[1] && box[2] <= p.y() && p.y() <= box[3] &&
                                          box[4] <= p.z() && p.z() <= box[5];
                               },
                               [&](const std::vector<vnvec::DVec3>& s) { return !clippedByBox(s, box).empty(); }};
        const vnvec::DVec3 c(centre[0], centre[1], centre[2]);
        const BruteForce inBall{[&](const vnvec::DVec3& p) { return (p - c).norm2() <= r * r; },
                                [&](const std::vector<vnvec::DVec3>& s) {
                                    const double d2 = s.size() == 2 ? segmentDistance2(c, s[0], s[1])
                                                                    : (closestOnTriangle(c, s[0], s[1], s[2]) - c).norm2();
                                    return d2 < r * r;
                                }};
        for (bool contained : {true, false})
            for (int dim : {1, 2}) {
                List boxExpected, ballExpected;
                for (int e : all) {
                    const bool b = dim == 1 ? inBox.curve(carrier->curve(e), contained)
                                            : inBox.sheet(carrier->sheet(e), contained);
                    const bool s = dim == 1 ? inBall.curve(carrier->curve(e), contained)
                                            : inBall.sheet(carrier->sheet(e), contained);
                    if (b) boxExpected.push_back(e);
                    if (s) ballExpected.push_back(e);
                }
                const std::string what = "round " + std::to_string(round) + " dim " + std::to_string(dim) +
                                         (contained ? " contained" : " touching");
                // With no radius given the query keeps -1 and is a box.
                EXPECT_EQ(found(*carrier, {box}, dim, contained, all), boxExpected) << what << " box";
                EXPECT_EQ(found(*carrier, {centre, r}, dim, contained, all), ballExpected) << what << " ball";
                hits += boxExpected.size() + ballExpected.size();
            }
    }
    // Guards against the comparisons agreeing merely because nothing was ever hit.
    EXPECT_GT(hits, 1000u);
}

}  // namespace
