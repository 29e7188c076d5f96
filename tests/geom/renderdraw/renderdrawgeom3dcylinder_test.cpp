/*
 * Tests picking by cylinder sector: a radius range, an axial range and an angle range about an
 * axis. Hand-made cases on the unit cube come first, with answers that follow from its corner and
 * side distances, along with the refusals. Two randomised tests then compare many sheets and
 * curves with other ways to the same answer, one that samples points and one that calls the
 * region's triangle tests directly. Both use fixed seeds and check that enough entities were
 * decided or hit.
 */
#include "renderdrawtesting.h"
#include "tqgeom/renderdrawgeom3dalgo.h"

#include "thrown.h"
#include "tqutil/nanutil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace {

using vngeom::RenderDrawGeom3DAlgo;
using Picked = std::vector<int>;

// A full circle in radians. The sampled model treats a span of at least this much as having no
// angular limit.
constexpr double turn = 6.283185307179586;

// The arguments of a cylinder query.
struct Cylinder {
    std::vector<double> origin, axis, refDir;
    // Filled by position in braces, with each upper bound before its lower one: outer before
    // inner, zMax before zMin. The axial bounds are measured from the origin along the axis.
    double outer, inner, zMax, zMin, start, end;
};

Picked inCylinder(const vndatacarrier::RenderDrawGeom3D& carrier, const Cylinder& c, int dim, bool contained,
                  const Picked& entities)
{
    // The query appends, so starting from an empty list makes the return value exactly what was
    // picked.
    Picked result;
    RenderDrawGeom3DAlgo::findEntitiesInCylinder(carrier, c.origin, c.axis, c.refDir, c.outer, c.inner, c.zMax, c.zMin,
                                                 c.start, c.end, dim, contained, entities, result);
    return result;
}

bool isInCylinder(const vndatacarrier::RenderDrawGeom3D& carrier, const Cylinder& c, int dim, bool contained,
                  const Picked& entities)
{
    return RenderDrawGeom3DAlgo::isInCylinder(carrier, c.origin, c.axis, c.refDir, c.outer, c.inner, c.zMax, c.zMin,
                                              c.start, c.end, dim, contained, entities);
}

TEST(RenderDraw3DCylinder, RotatedBoundingBoxIncludesTheOrigin)
{
    const auto cube = unitCube();
    const vndatacarrier::BoundingBox3D b = RenderDrawGeom3DAlgo::getRotatedBoundingBox(*cube, {0, 0, 0}, {0, 0, 1});
    // The corner farthest from the axis is (1, 1), at distance sqrt(2). The box reaches that far
    // on both sides in x and y, although the cube itself lies on the positive side only.
    const float r = static_cast<float>(std::sqrt(2.0));
    EXPECT_EQ(b.getMinX(), -r);
    EXPECT_EQ(b.getMaxX(), r);
    EXPECT_EQ(b.getMinY(), -r);
    EXPECT_EQ(b.getMaxY(), r);
    EXPECT_EQ(b.getMinZ(), 0);
    EXPECT_EQ(b.getMaxZ(), 1);
    const vndatacarrier::BoundingBox3D above = RenderDrawGeom3DAlgo::getRotatedBoundingBox(*cube, {0, 0, 5}, {0, 0, 1});
    // Seen from (0, 0, 5) the cube covers -5 to -4 along the axis; the maximum is 0 and not -4
    // because the origin belongs to the box.
    EXPECT_EQ(above.getMinZ(), -5);
    EXPECT_EQ(above.getMaxZ(), 0);
}

TEST(RenderDraw3DCylinder, AnswersForTheCubesSheetsCurvesAndSolid)
{
    const auto cube = unitCube();
    const double inf = vnGetInf();
    const Picked sheets{0, 1, 2, 3, 4, 5};
    struct Case {
        std::string what;
        Cylinder c;
        int dim;
        bool contained;
        Picked entities, expected;
    };
    // The cube's vertical edges are sqrt(0.5), about 0.707, from this axis and its side faces 0.5.
    // Radius 1 therefore contains everything, while 0.6 contains no sheet but still touches all
    // six.
    const Cylinder around{{0.5, 0.5, -1}, {0, 0, 1}, {1, 0, 0}, 1, 0, 3, 0, 0, turn};
    const Cylinder narrow{{0.5, 0.5, -1}, {0, 0, 1}, {1, 0, 0}, 0.6, 0, 3, 0, 0, turn};
    // The axis passes through the middle of the bottom and top sheets, so these two cross the hole
    // of radius 0.1. The four sides stay 0.5 away from it.
    const Cylinder shell{{0.5, 0.5, -1}, {0, 0, 1}, {1, 0, 0}, 1, 0.1, 3, 0, 0, turn};
    // From the axis, the x+ side spans exactly an eighth of a turn to each side of the reference
    // direction. The extra 0.1 radians keeps its corners off the boundary, where rounding would
    // decide.
    const Cylinder quarter{{0.5, 0.5, -1}, {0, 0, 1}, {1, 0, 0}, 1, 0, 3, 0, -turn / 8 - 0.1, turn / 8 + 0.1};
    const Cylinder everything{{0.5, 0.5, 0.5}, {0, 0, 1}, {1, 0, 0}, inf, 0, inf, -inf, 0, turn};
    // It spans z from 0.4 to 0.6 with radius 0.1, wholly within the cube and clear of its sheets.
    // Only the interior point can make the solid count as touched.
    const Cylinder inside{{0.5, 0.5, 0.4}, {0, 0, 1}, {1, 0, 0}, 0.1, 0, 0.2, 0, 0, turn};
    const std::vector<Case> cases = {
        {"empty contained", around, 2, true, {}, {}},
        {"empty touching", around, 2, false, {}, {}},
        {"sheets in a wide cylinder", around, 2, true, sheets, sheets},
        {"solid in a wide cylinder", around, 3, true, {0}, {0}},
        {"sheets not in a narrow one", narrow, 2, true, sheets, {}},
        {"sheets touching a narrow one", narrow, 2, false, sheets, sheets},
        {"top and bottom span the hole", shell, 2, true, sheets, {0, 1, 2, 3}},
        {"the x+ side in a quarter", quarter, 2, true, sheets, {1}},
        {"all touch an unbounded cylinder", everything, 2, false, sheets, sheets},
        {"solid touches an unbounded one by its sheets", everything, 3, false, {0}, {0}},
        {"no sheet touches a cylinder inside", inside, 2, false, sheets, {}},
        {"solid touched through the interior point", inside, 3, false, {0}, {0}},
        {"order and repetitions kept", around, 2, true, {4, 1, 4}, {4, 1, 4}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(inCylinder(*cube, c.c, c.dim, c.contained, c.entities), c.expected) << c.what;
        // The yes-or-no answer follows from the picked list: all must pass for contained, at least
        // one for touching. An empty list thus gives true and false.
        EXPECT_EQ(isInCylinder(*cube, c.c, c.dim, c.contained, c.entities),
                  c.contained ? c.expected.size() == c.entities.size() : !c.expected.empty())
            << c.what;
    }

    // The bottom edge along x at y 0 runs through the hole about the vertical line through
    // (0.5, 0): not inside the shell, inside the solid cylinder.
    int edge = -1;
    for (int c = 0; c < cube->getNumCurves(); ++c) {
        const auto& v = cube->curve(c).getVertexArray();
        if (v[0].y == 0 && v[1].y == 0 && v[0].z == 0 && v[1].z == 0 && v[0].x != v[1].x) edge = c;
    }
    // With no match, edge would still be -1 and the queries below would be given a number outside
    // the table.
    ASSERT_GE(edge, 0);
    const Cylinder hole{{0.5, 0, -1}, {0, 0, 1}, {1, 0, 0}, 1, 0.2, 3, 0, 0, turn};
    Cylinder solid = hole;
    solid.inner = 0;
    EXPECT_EQ(inCylinder(*cube, hole, 1, true, {edge}), Picked{});
    EXPECT_EQ(inCylinder(*cube, solid, 1, true, {edge}), Picked{edge});
}

TEST(RenderDraw3DCylinder, InteriorPointOnlyForFiniteAxialBounds)
{
    // The cube without render data on its x+ sheet: a thin cylinder along x from inside reaches
    // no sheet, however long.
    const auto cube = unitCube();
    cube->sheet(1).setValid(false);
    // Measured along x it runs from 0.4 to 0.6, so it stays inside the cube and the solid can be
    // touched only through the interior point.
    const Cylinder finite{{0.4, 0.5, 0.5}, {1, 0, 0}, {0, 1, 0}, 0.1, 0, 0.2, 0, 0, turn};
    Cylinder open = finite;
    // Without an upper bound the cylinder leaves through the invalid x+ sheet and still meets no
    // valid one. The interior point no longer counts, so the answer turns false.
    open.zMax = vnGetInf();
    EXPECT_TRUE(isInCylinder(*cube, finite, 3, false, {0}));
    EXPECT_FALSE(isInCylinder(*cube, open, 3, false, {0}));
}

TEST(RenderDraw3DCylinder, RefusalsAndTheEarlyReturn)
{
    const auto cube = unitCube();
    const Cylinder base{{0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 1, 0, 1, 0, 0, turn};
    Cylinder far = base;
    // An inner radius of 10 with an outer one of 1 leaves an empty region. The find form then
    // returns before it looks at dimension 0 or entity 99, both of which it would otherwise
    // refuse; the yes-or-no form still checks the dimension.
    far.inner = 10;
    Picked result{3};
    RenderDrawGeom3DAlgo::findEntitiesInCylinder(*cube, far.origin, far.axis, far.refDir, far.outer, far.inner, far.zMax,
                                                 far.zMin, far.start, far.end, 0, false, {99}, result);
    EXPECT_EQ(result, (Picked{3})) << "early return";
    expectKey(thrownBy([&] { isInCylinder(*cube, far, 0, false, {}); }), "Invalid entity dimension", "isIn");
    for (bool contained : {true, false}) {
        expectKey(thrownBy([&] { inCylinder(*cube, base, 0, contained, {}); }), "Invalid entity dimension");
        expectKey(thrownBy([&] { isInCylinder(*cube, base, 4, contained, {}); }), "Invalid entity dimension");
        result = {};
        // The cube's sheets are 0 to 5. Sheets 0 and 1 pass in both modes and are appended before
        // 6 is reached, so they remain in the list after the throw.
        expectKey(thrownBy([&] {
                      RenderDrawGeom3DAlgo::findEntitiesInCylinder(*cube, base.origin, base.axis, base.refDir, 2, 0,
                                                                   2, -1, 0, turn, 2, contained, {0, 1, 6}, result);
                  }),
                  "TOLVEX_assertion_failure");
        EXPECT_EQ(result, (Picked{0, 1}));
        // A zero axis, a reference direction parallel to the axis, which leaves nothing across it,
        // and an origin with two coordinates.
        for (const auto& broken : {Cylinder{{0, 0, 0}, {0, 0, 0}, {1, 0, 0}, 1, 0, 1, 0, 0, turn},
                                   Cylinder{{0, 0, 0}, {0, 0, 1}, {0, 0, 3}, 1, 0, 1, 0, 0, turn},
                                   Cylinder{{0, 0}, {0, 0, 1}, {1, 0, 0}, 1, 0, 1, 0, 0, turn}})
            expectKey(thrownBy([&] { inCylinder(*cube, broken, 2, contained, {0}); }), "Invalid_function_argument");
    }
    // Only the reference direction's part across the axis counts.
    Cylinder slanted{{0.5, 0.5, -1}, {0, 0, 1}, {1, 0, 5}, 1, 0, 3, 0, 0, turn / 4};
    Cylinder straight = slanted;
    straight.refDir = {1, 0, 0};
    for (bool contained : {true, false})
        EXPECT_EQ(inCylinder(*cube, slanted, 2, contained, {0, 1, 2, 3, 4, 5}),
                  inCylinder(*cube, straight, 2, contained, {0, 1, 2, 3, 4, 5}));
}

// The region's own description for the brute force: axial coordinate, radial distance and
// angle from the reference direction, with bounds widened (margin > 0) or narrowed (< 0). A
// contained entity's vertices are held to the outer cylinder and the angles, its segments or
// triangles kept out of the hole.
struct SectorModel {
    vnvec::DVec3 p, u, w, v;
    double outer, inner, zMax, zMin, start, span;

    // A point's offset from p, axial coordinate and radial distance.
    struct Place {
        vnvec::DVec3 d;
        double z, rho;
    };
    Place place(const vnvec::DVec3& x) const
    {
        // u must have unit length: only then is the dot product the axial distance, and only then
        // does subtracting z * u leave the part across the axis.
        const vnvec::DVec3 d = x - p;
        const double z = dot(u, d);
        return {d, z, (d - z * u).norm()};
    }

    // withHole false: the inner radius is left out (the vertices of contained entities).
    bool holds(const vnvec::DVec3& x, double margin, bool withHole = true) const
    {
        return holds(place(x), margin, withHole);
    }
    bool holds(const Place& at, double margin, bool withHole = true) const
    {
        const double z = at.z, rho = at.rho;
        if (z > zMax + margin || z < zMin - margin || rho > outer + margin ||
            (withHole && rho < inner - margin))
            return false;
        // A full turn is settled before any angle is worked out.
        if (span >= turn) return true;
        // Close to the axis the angle is unsteady, so no angle is computed: a widened region
        // accepts the point and a narrowed one refuses it.
        if (rho <= std::abs(margin)) return margin > 0;
        // The margin is a length, so it becomes an angle by dividing by the radius: 0.06 at radius
        // 2 is 0.03 radians.
        const double slack = margin / rho;
        double a = std::fmod(std::atan2(dot(v, at.d), dot(w, at.d)) - start, turn);
        // fmod keeps the sign of its first argument, so a negative remainder is moved up by one
        // turn and a counts from the start angle.
        if (a < 0) a += turn;
        // In a widened sector, a point just before the start angle has a close to a full turn,
        // hence the second test. With a negative margin the slack is negative too, and both ends
        // move inwards.
        return margin > 0 ? (a <= span + slack || a >= turn - slack) : (a >= -slack && a <= span + slack);
    }
    bool inHole(const Place& at, double margin) const
    {
        return at.z <= zMax + margin && at.z >= zMin - margin && at.rho <= inner + margin;
    }
};

// Points of the entity: its vertices, and samples along its segments or over its triangles at
// most `spacing` from every point of them.
struct Samples {
    std::vector<vnvec::DVec3> vertices, points;
};

Samples curveSamples(const vndatacarrier::Curve3D& c, int n)
{
    Samples s;
    const auto& v = c.getVertexArray();
    for (const auto& x : v) s.vertices.push_back(vertexAt(x));
    for (std::size_t k = 1; k < v.size(); ++k)
        for (int i = 0; i <= n; ++i)
            s.points.push_back(vertexAt(v[k - 1]) + (double(i) / n) * (vertexAt(v[k]) - vertexAt(v[k - 1])));
    return s;
}

Samples sheetSamples(const vndatacarrier::Sheet3D& sheet, int n)
{
    Samples s;
    const auto& v = sheet.getVertexArray();
    const auto& t = sheet.getTriangleArray();
    for (const auto& x : v) s.vertices.push_back(vertexAt(x));
    for (std::size_t k = 0; k < t.size(); k += 3) {
        const vnvec::DVec3 a = vertexAt(v[t[k]]), b = vertexAt(v[t[k + 1]]), c = vertexAt(v[t[k + 2]]);
        // i and j step along two sides from corner a, and i + j <= n keeps the points within the
        // triangle: 30 steps give 31 * 32 / 2 = 496 points, with the corners and edges among them.
        for (int i = 0; i <= n; ++i)
            for (int j = 0; i + j <= n; ++j)
                s.points.push_back(a + (double(i) / n) * (b - a) + (double(j) / n) * (c - a));
    }
    return s;
}

// 1 or 0 when the samples decide the entity, -1 when it lies too near the region's boundary.
int expectedAnswer(const SectorModel& m, const Samples& s, bool valid, bool contained, double spacing)
{
    if (!valid) return 0;
    // A point has to be this far inside or outside before it settles anything, so that rounding
    // does not decide a case.
    const double tight = 1e-5;
    const auto any = [](const std::vector<vnvec::DVec3>& pts, auto&& f) { return std::any_of(pts.begin(), pts.end(), f); };
    // Each sample point placed once for both of its tests.
    bool near = false;
    if (contained) {
        // One vertex clearly outside the outer cylinder or the angles rules the entity out. The
        // hole is ignored here, since the sample points test it next.
        if (any(s.vertices, [&](const auto& x) { return !m.holds(x, tight, false); })) return 0;
        if (m.inner > 0)
            for (const auto& x : s.points) {
                const SectorModel::Place at = m.place(x);
                // A sample clearly in the hole settles the answer at once. One merely near it is
                // remembered, because the stretch between two samples might still enter, and gives
                // -1 at the end unless a later sample settles it.
                if (m.inHole(at, -tight)) return 0;
                near = near || m.inHole(at, spacing);
            }
        const bool within = !any(s.vertices, [&](const auto& x) { return !m.holds(x, -tight, false); });
        return !near && within ? 1 : -1;
    }
    for (const auto& x : s.points) {
        const SectorModel::Place at = m.place(x);
        // For touching, one sample clearly inside is enough. If no sample comes within the
        // spacing, the gaps between them cannot reach the region either and the answer is 0;
        // anything in between stays undecided.
        if (m.holds(at, -tight)) return 1;
        near = near || m.holds(at, spacing);
    }
    return near ? -1 : 0;
}

TEST(RenderDraw3DCylinder, AgreesWithSampledBruteForceOnThousandsOfRandomEntities)
{
    std::mt19937 rng(71);
    constexpr int count = 1200;
    const auto carrier = randomCarrier(rng, count, 0.5f);
    Picked all(count);
    std::vector<Samples> curveSampled, sheetSampled;
    for (int e = 0; e < count; ++e) {
        all[e] = e;
        curveSampled.push_back(curveSamples(carrier->curve(e), 40));
        sheetSampled.push_back(sheetSamples(carrier->sheet(e), 30));
    }
    std::uniform_real_distribution<double> unit(-1, 1), place(2, 8), radius(1.5, 4), angle(-3, 3), span(0.5, 7);
    int decided = 0, positive = 0;
    for (int round = 0; round < 8; ++round) {
        vnvec::DVec3 u(unit(rng), unit(rng), unit(rng)), w(unit(rng), unit(rng), unit(rng));
        const vnvec::DVec3 p(place(rng), place(rng), place(rng));
        // Odd rounds have no hole; even rounds have one with a radius between 0.1 and 0.7.
        const double inner = round % 2 ? 0 : 0.4 + 0.3 * unit(rng);
        const Cylinder c{{p.x(), p.y(), p.z()}, {u.x(), u.y(), u.z()}, {w.x(), w.y(), w.z()}, radius(rng), inner,
                         1 + 2 * std::abs(unit(rng)), -1 - 2 * std::abs(unit(rng)), angle(rng), 0};
        Cylinder query = c;
        // The span goes up to 7, more than a full turn of about 6.28, so rounds without an angular
        // limit can occur as well.
        query.end = c.start + span(rng);
        // The query above received the raw directions. The model needs unit vectors, with w made
        // perpendicular to u, so this must come after c is filled.
        u /= u.norm();
        w -= dot(w, u) * u;
        w /= w.norm();
        const SectorModel m{p, u, w, cross(u, w), c.outer, c.inner, c.zMax, c.zMin, c.start, query.end - c.start};
        for (bool contained : {true, false})
            for (int dim : {1, 2}) {
                const Picked got = inCylinder(*carrier, query, dim, contained, all);
                std::vector<char> picked(count, 0);
                for (int e : got) picked[e] = 1;
                for (int e : all) {
                    const bool curve = dim == 1;
                    const Samples& s = curve ? curveSampled[e] : sheetSampled[e];
                    const bool valid = curve ? carrier->curve(e).isValid() : carrier->sheet(e).isValid();
                    // The last argument is the spacing of the samples. It has to cover the largest
                    // gap between them, so larger random entities or fewer steps would need a
                    // bigger value.
                    const int expected = expectedAnswer(m, s, valid, contained, 0.06);
                    if (expected < 0) continue;
                    ++decided;
                    positive += expected;
                    EXPECT_EQ(picked[e], expected) << "round " << round << " dim " << dim << " entity " << e
                                                   << (contained ? " contained" : " touching");
                }
            }
    }
    // Without these floors the test could pass while skipping nearly everything. There are 8 * 2 *
    // 2 * 1200 = 38400 answers in all.
    EXPECT_GT(decided, 30000);
    EXPECT_GT(positive, 1000);
}

TEST(RenderDraw3DCylinder, TheTriangleBoxTestDropsOnlyTrianglesClearOfTheRegion)
{
    std::mt19937 rng(29);
    constexpr int count = 3000;
    const auto carrier = randomCarrier(rng, count, 0.8f);
    Picked all(count);
    for (int e = 0; e < count; ++e) all[e] = e;
    std::uniform_real_distribution<double> unit(-1, 1), place(2, 8), radius(0.5, 3), angle(-3, 3), span(0.5, 7);
    int near = 0, touching = 0;
    for (int round = 0; round < 12; ++round) {
        const vnvec::DVec3 p(place(rng), place(rng), place(rng)), u(unit(rng), unit(rng), unit(rng)),
            w(unit(rng), unit(rng), unit(rng));
        // One round in three has a hole, with 0.3 times the outer radius.
        const double outer = radius(rng), inner = round % 3 ? 0 : 0.3 * outer, start = angle(rng);
        const double zMax = 0.5 + 2 * std::abs(unit(rng)), zMin = -0.5 - 2 * std::abs(unit(rng));
        const double end = start + span(rng);
        const vngeom::CylinderSector3D region(p, u, w, outer, inner, zMax, zMin, start, end);
        Picked expected;
        for (int e = 0; e < count; ++e) {
            const vndatacarrier::Sheet3D& sheet = carrier->sheet(e);
            const auto& v = sheet.getVertexArray();
            const auto& t = sheet.getTriangleArray();
            bool meets = false;
            for (std::size_t k = 0; k < t.size(); k += 3) {
                // Each pointer is to a vertex's x, from which the region's tests read the
                // coordinates of that corner.
                const float* c[3] = {&v[t[k]].x, &v[t[k + 1]].x, &v[t[k + 2]].x};
                const bool hit = region.intersectsTriangle(c[0], c[1], c[2]);
                const bool isNear = region.nearTriangle(c[0], c[1], c[2]);
                // The box test may keep a triangle that misses the region, but it must never drop
                // one that meets it. This holds for the triangles of invalid sheets too, which are
                // also run through both tests.
                EXPECT_TRUE(isNear || !hit) << "round " << round << " sheet " << e << " triangle " << k / 3;
                near += isNear;
                meets = meets || hit;
            }
            // A sheet is expected when one of its triangles meets the region, it is valid, and the
            // two bounding boxes intersect. Sheets are visited in ascending order, the same order
            // as in the list given to the query.
            if (meets && sheet.isValid() && sheet.getBoundingBox().intersects(region.getBoundingBox()))
                expected.push_back(e);
        }
        touching += static_cast<int>(expected.size());
        const Cylinder query{{p.x(), p.y(), p.z()}, {u.x(), u.y(), u.z()}, {w.x(), w.y(), w.z()}, outer, inner,
                             zMax, zMin, start, end};
        EXPECT_EQ(inCylinder(*carrier, query, 2, false, all), expected) << "round " << round;
    }
    EXPECT_GT(touching, 300);
    // The first counts triangles and the second sheets. The floor above makes sure that enough
    // sheets were really hit.
    EXPECT_GT(near, touching);
}

}  // namespace
