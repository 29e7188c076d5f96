// The picks, line hits, closest points and point-in-solid tests that pass over a sheet's runs of
// triangles, against scans of every triangle in order, on a sphere of about 10^5 triangles as
// made and shuffled, with places on corners and edges and two sheets sharing the surface.
#include "renderdrawtesting.h"
#include "tqgeom/renderdrawgeom3dalgo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <optional>
#include <random>
#include <thread>
#include <vector>

namespace {

using vngeom::RenderDrawGeom3DAlgo;

// By the count checked in the measure test, 4 * 160 * 160 - 4 * 160 = 101760 triangles.
constexpr int bands = 160;

// The sphere as made, shuffled, and a carrier of two sheets of a coarser sphere on the same
// surface (the second a shuffled copy, bounding nothing).
struct Spheres {
    std::shared_ptr<vndatacarrier::RenderDraw3D> stored = sphereCarrier(bands, 1);
    std::shared_ptr<vndatacarrier::RenderDraw3D> shuffled = sphereCarrier(bands, 1);
    std::shared_ptr<vndatacarrier::RenderDraw3D> twice = sphereCarrier(50, 1);

    Spheres()
    {
        shuffleSheet(shuffled->sheet(0), 11);
        vndatacarrier::RenderDraw3D& t = *twice;
        // Copied by value before allocate sets the carrier up anew for one solid and two sheets,
        // then stored in both places.
        const vndatacarrier::Sheet3D first = t.sheet(0);
        t.allocate(1, 2, 0, 0);
        t.setBoundingBox({-1, 1, -1, 1, -1, 1});
        t.sheet(0) = first;
        t.sheet(1) = first;
        shuffleSheet(t.sheet(1), 12);
        // One row per sheet and one per region, where row 1 stands for solid 0. Sheet 1 appears in
        // neither table, so solid 0 is bounded by sheet 0 alone and point-in-solid answers must
        // not count the second sheet.
        vndatacarrier::Adjacent::Lists sheetSides(2), sheetsOfRegion(2);
        sheetSides[0].push_back({1, -1});
        sheetsOfRegion[1].push_back({0, -1});
        t.setSheetToSolidAdjacent(sheetSides);
        t.setSolidToSheetAdjacent(sheetsOfRegion);
    }

    std::vector<const vndatacarrier::RenderDraw3D*> all() const { return {stored.get(), shuffled.get(), twice.get()}; }
};

// Built on first use and shared by the tests, which get it const. A test that has to change a
// carrier makes its own.
const Spheres& spheres()
{
    static const Spheres s;
    return s;
}

vnvec::DVec3 cornerOf(const vndatacarrier::VertexN3D& v) { return {v.x, v.y, v.z}; }

// Places of the sheet at corners, edge middles and inside triangles, and random ones about
// the surface, radius 0.3 to 1.3.
std::vector<vnvec::DVec3> places(const vndatacarrier::Sheet3D& sheet, int count, unsigned seed)
{
    const auto& v = sheet.getVertexArray();
    const auto& tri = sheet.getTriangleArray();
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> unit(0, 1);
    std::vector<vnvec::DVec3> out;
    // The four kinds take turns, so 16 places give four of each.
    for (int i = 0; i < count; ++i) {
        const std::size_t t = 3 * (rng() % (tri.size() / 3));
        const vnvec::DVec3 a = cornerOf(v[tri[t]]), b = cornerOf(v[tri[t + 1]]), c = cornerOf(v[tri[t + 2]]);
        switch (i % 4) {
        // A float vertex widens to double without loss, so this place lies on the sheet at
        // distance exactly 0.
        case 0: out.push_back(a); break;
        case 1: out.push_back((a + b) * 0.5); break;
        case 2: out.push_back((a + b + c) * (1.0 / 3)); break;
        default: {
            const vnvec::DVec3 d(unit(rng) - 0.5, unit(rng) - 0.5, unit(rng) - 0.5);
            out.push_back(d * ((0.3 + unit(rng)) / d.norm()));
        }
        }
    }
    return out;
}

// Stops at the first triangle that passes. The test gets a pointer to x of each corner and reads
// three floats from it, so x, y and z must stay next to each other in VertexN3D.
template <typename Test>
bool anyTriangle(const vndatacarrier::Sheet3D& sheet, Test&& test)
{
    const auto& v = sheet.getVertexArray();
    const auto& t = sheet.getTriangleArray();
    for (std::size_t k = 0; k < t.size(); k += 3)
        if (test(&v[t[k]].x, &v[t[k + 1]].x, &v[t[k + 2]].x)) return true;
    return false;
}

// The picks of every sheet as a scan of every triangle gives them.
template <typename Test>
std::vector<int> sheetsWith(const vndatacarrier::RenderDraw3D& rdg, Test&& test)
{
    std::vector<int> out;
    for (int s = 0; s < rdg.getNumSheets(); ++s)
        if (anyTriangle(rdg.sheet(s), test)) out.push_back(s);
    return out;
}

std::vector<int> everySheet(const vndatacarrier::RenderDraw3D& rdg)
{
    std::vector<int> out;
    for (int s = 0; s < rdg.getNumSheets(); ++s) out.push_back(s);
    return out;
}

TEST(RenderDraw3DRuns, BoxBallAndCylinderPicksAsEveryTriangleGivesThem)
{
    for (const vndatacarrier::RenderDraw3D* rdg : spheres().all()) {
        const std::vector<int> sheets = everySheet(*rdg);
        // Counts ball picks, to show at the end that the comparisons were not all between empty
        // lists.
        int picked = 0;
        for (const vnvec::DVec3& p : places(rdg->sheet(0), 16, 3)) {
            // Reaches from 0 (a point) to beyond a triangle's size.
            for (const double r : {0.0, 0.02}) {
                const std::vector<double> box{p.x() - r, p.x() + r, p.y() - r, p.y() + r, p.z() - r, p.z() + r};
                std::vector<int> found;
                RenderDrawGeom3DAlgo::findEntitiesInBox(*rdg, box, 2, false, sheets, found);
                EXPECT_EQ(found, sheetsWith(*rdg, [&](const float* a, const float* b, const float* c) {
                              return vngeom::triangleTouchesBox3D(box, a, b, c);
                          }));

                found.clear();
                RenderDrawGeom3DAlgo::findEntitiesInBall(*rdg, {p.x(), p.y(), p.z()}, r, 2, false, sheets, found);
                std::vector<int> within;
                for (int s = 0; s < rdg->getNumSheets(); ++s) {
                    std::vector<double> closest(3);
                    // Starts above any squared distance here, and sheetClosestPoint lowers it to
                    // that of the nearest point.
                    double best = 1e300;
                    vngeom::sheetClosestPoint(rdg->sheet(s), {p.x(), p.y(), p.z()}, closest, best, -1);
                    // Inclusive, so at r = 0 a place exactly on a corner is still picked.
                    if (best <= r * r) within.push_back(s);
                }
                EXPECT_EQ(found, within);
                picked += !found.empty();

                // The z part of 0.5 keeps the axis from vanishing, and the cross product with z
                // makes across perpendicular to it.
                const vnvec::DVec3 axis(p.y() + 0.3, -p.x(), 0.5);
                const vnvec::DVec3 across = cross(axis, vnvec::DVec3(0, 0, 1));
                // The margin leaves the cylinder some size when r is 0.
                const double h = r + 1e-4;
                const vngeom::CylinderSector3D region(p, axis, across, h, 0, h, -h, 0.5, 4);
                found.clear();
                RenderDrawGeom3DAlgo::findEntitiesInCylinder(*rdg, {p.x(), p.y(), p.z()}, {axis.x(), axis.y(), axis.z()},
                                                             {across.x(), across.y(), across.z()}, h, 0, h, -h, 0.5, 4,
                                                             2, false, sheets, found);
                EXPECT_EQ(found, sheetsWith(*rdg, [&](const float* a, const float* b, const float* c) {
                              return region.nearTriangle(a, b, c) && region.intersectsTriangle(a, b, c);
                          }));
            }
        }
        // Of the 16 places, 12 are on the surface and are picked at r = 0.02, so passing 12 takes
        // a further pick, such as a corner at r = 0.
        EXPECT_GT(picked, 12);
    }
}

// The line hits of findLineIntersections by a scan of every triangle of every sheet in order:
// the parameter, the normal interpolated at the hit, the sheet.
struct Hit {
    // Measured from p0 to p1: 0 at the first point, 1 at the second, and free to lie outside that
    // range since the line has no ends.
    double t;
    vnvec::DVec3 normal;
    int sheet;
};

vnvec::DVec3 floatEdge(const vndatacarrier::VertexN3D& a, const vndatacarrier::VertexN3D& b)
{
    // The results are compared for exact equality, so the edges must be rounded to float here as
    // in the code under test.
    return {static_cast<float>(b.x - a.x), static_cast<float>(b.y - a.y), static_cast<float>(b.z - a.z)};
}

std::optional<Hit> lineHit(const vndatacarrier::VertexN3D& a, const vndatacarrier::VertexN3D& b,
                           const vndatacarrier::VertexN3D& c, const vnvec::DVec3& p0, const vnvec::DVec3& p1)
{
    // Solves s = u * e1 + w * e2 + t * d by Cramer's rule, with d pointing from p1 to p0.
    const vnvec::DVec3 d = p0 - p1;
    const vnvec::DVec3 e1 = floatEdge(a, b), e2 = floatEdge(a, c), s = p0 - cornerOf(a);
    const double det = dot(e1, cross(e2, d));
    const double u = dot(s, cross(e2, d)) / det;
    const double w = dot(s, cross(d, e1)) / det;
    // The slack of 1e-5 lets a line through a shared edge hit the triangles on both sides. A line
    // parallel to the plane has det 0, which makes u infinite or not a number; written as a
    // negated condition, the test turns both away.
    if (!(u > -1e-5 && u < 1.00001 && w > -1e-5 && u + w < 1.00001)) return std::nullopt;
    const auto normal = [](const vndatacarrier::VertexN3D& x) { return vnvec::DVec3(x.nx, x.ny, x.nz); };
    // The weights of the corners add up to 1. The blend of unit normals can be shorter than unit
    // length, hence the scaling after it.
    vnvec::DVec3 n = (1 - u - w) * normal(a) + u * normal(b) + w * normal(c);
    n *= 1 / n.norm();
    return Hit{dot(s, cross(e1, e2)) / det, n, 0};
}

std::vector<Hit> everyHit(const vndatacarrier::RenderDraw3D& rdg, const vnvec::DVec3& p0, const vnvec::DVec3& p1)
{
    std::vector<Hit> hits;
    for (int s = 0; s < rdg.getNumSheets(); ++s) {
        const auto& v = rdg.sheet(s).getVertexArray();
        const auto& t = rdg.sheet(s).getTriangleArray();
        for (std::size_t k = 0; k < t.size(); k += 3)
            if (auto hit = lineHit(v[t[k]], v[t[k + 1]], v[t[k + 2]], p0, p1)) {
                hit->sheet = s;
                hits.push_back(*hit);
            }
    }
    // Stable, so hits at one parameter stay in sheet and triangle order, the order the answers are
    // expected in.
    std::stable_sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) { return a.t < b.t; });
    return hits;
}

TEST(RenderDraw3DRuns, LineHitsAsEveryTriangleGivesThem)
{
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> unit(-1, 1);
    for (const vndatacarrier::RenderDraw3D* rdg : spheres().all()) {
        // Counts lines with more than two hits per sheet, which happens where triangles share the
        // corner or edge that is hit. Its parity also picks the direction: while even the line
        // runs through the centre, and each such line switches to or from a random one.
        std::size_t shared = 0;
        for (const vnvec::DVec3& p : places(rdg->sheet(0), 16, 9)) {
            // Through the place towards the centre (through corners and edges on both sides) or
            // in a random direction.
            const vnvec::DVec3 q = shared % 2 == 0 ? vnvec::DVec3(0, 0, 0) : p + vnvec::DVec3(unit(rng), unit(rng), unit(rng));
            std::vector<std::vector<double>> records;
            std::vector<int> sheets;
            RenderDrawGeom3DAlgo::findLineIntersections(*rdg, {p.x(), p.y(), p.z()}, {q.x(), q.y(), q.z()}, records,
                                                        sheets);
            const std::vector<Hit> expected = everyHit(*rdg, p, q);
            ASSERT_EQ(records.size(), expected.size());
            for (std::size_t k = 0; k < expected.size(); ++k) {
                const Hit& e = expected[k];
                EXPECT_EQ(records[k], (std::vector<double>{e.t, e.normal.x(), e.normal.y(), e.normal.z()})) << k;
                EXPECT_EQ(sheets[k], e.sheet) << k;
            }
            shared += expected.size() > 2 * static_cast<std::size_t>(rdg->getNumSheets());
        }
        // Lines through corners and edges meet several triangles at one parameter.
        EXPECT_GT(shared, 2u);
    }
}

TEST(RenderDraw3DRuns, ClosestPointsAndPointsInSolidAsEveryTriangleGivesThem)
{
    for (const vndatacarrier::RenderDraw3D* rdg : spheres().all()) {
        const std::vector<int> sheets = everySheet(*rdg);
        const vndatacarrier::Sheet3D& sheet = rdg->sheet(0);
        for (const vnvec::DVec3& p : places(sheet, 16, 4)) {
            // The first least candidate of the sheets in order, ties included.
            std::vector<double> expected(3, 0);
            double best = 1e300;
            int expectedSheet = -1;
            for (const int s : sheets)
                if (vngeom::sheetClosestPoint(rdg->sheet(s), {p.x(), p.y(), p.z()}, expected, best, -1))
                    expectedSheet = s;
            std::vector<double> closest;
            EXPECT_EQ(RenderDrawGeom3DAlgo::findClosestPoint(*rdg, {p.x(), p.y(), p.z()}, sheets, closest),
                      expectedSheet);
            EXPECT_EQ(closest, expected);

            // The sphere's mesh is convex: inside every triangle's plane, clear of the rounding.
            double outside = -1e300;
            const auto& v = sheet.getVertexArray();
            const auto& t = sheet.getTriangleArray();
            for (std::size_t k = 0; k < t.size(); k += 3) {
                const vnvec::DVec3 a = cornerOf(v[t[k]]);
                vnvec::DVec3 n = cross(cornerOf(v[t[k + 1]]) - a, cornerOf(v[t[k + 2]]) - a);
                // Distance to the plane along a unit normal, positive outside. The largest over
                // the triangles is negative only for a point behind every plane.
                outside = std::max(outside, dot(p - a, n * (1 / n.norm())));
            }
            const bool inside = RenderDrawGeom3DAlgo::pointInSolid(*rdg, {p.x(), p.y(), p.z()}, 0);
            // Places within 1e-6 of the surface are left unjudged, as rounding decides there,
            // except that a point at distance exactly 0 must count as inside.
            if (best == 0 || outside < -1e-6) {
                EXPECT_TRUE(inside) << p.x() << " " << p.y() << " " << p.z();
            } else if (outside > 1e-6) {
                EXPECT_FALSE(inside) << p.x() << " " << p.y() << " " << p.z();
            }
        }
    }
}

TEST(RenderDraw3DRuns, QueriesAtOnceAfterAChangeGiveTheAnswersOfOneAlone)
{
    auto rdg = sphereCarrier(60, 1);
    shuffleSheet(rdg->sheet(0), 3);
    const std::vector<vnvec::DVec3> at = places(rdg->sheet(0), 16, 8);
    // Puts closest points, inside flags and hit counts in one list, so whole runs compare with a
    // single equality.
    const auto answers = [&] {
        std::vector<double> out;
        for (const vnvec::DVec3& p : at) {
            std::vector<double> closest;
            RenderDrawGeom3DAlgo::findClosestPoint(*rdg, {p.x(), p.y(), p.z()}, {0}, closest);
            out.insert(out.end(), closest.begin(), closest.end());
            out.push_back(RenderDrawGeom3DAlgo::pointInSolid(*rdg, {0.5 * p.x(), 0.5 * p.y(), p.z()}, 0));
            std::vector<std::vector<double>> records;
            RenderDrawGeom3DAlgo::findLineIntersections(*rdg, {p.x(), p.y(), p.z()}, {0, 0, 0}, records);
            out.push_back(static_cast<double>(records.size()));
        }
        return out;
    };
    const std::vector<double> alone = answers();
    // A change, then threads asking at once: the bounds are made again once and shared.
    const vndatacarrier::VertexN3D v = rdg->sheet(0).getVertexArray()[0];
    // Writes the vertex back unchanged, so the shape and the answers stay the same while the sheet
    // still counts as changed.
    rdg->sheet(0).setVertex(0, v.x, v.y, v.z, v.nx, v.ny, v.nz);
    std::vector<std::vector<double>> got(4);
    std::vector<std::thread> threads;
    // k is captured by value because the loop goes on changing it. Each thread writes its own
    // element of got, sized beforehand, and the elements are read only after the joins.
    for (std::size_t k = 0; k < got.size(); ++k) threads.emplace_back([&, k] { got[k] = answers(); });
    for (std::thread& t : threads) t.join();
    for (const auto& g : got) EXPECT_EQ(g, alone);
}

// A sheet moved out of the carrier leaves an empty one there: marked valid with the box it had,
// it answers every pick, touching or contained, as a new empty sheet does, without reading its
// former triangles; moved back, it picks as before.
TEST(RenderDraw3DRuns, PicksOnASheetMovedFromAreThoseOfAnEmptySheet)
{
    auto rdg = sphereCarrier(40, 1);
    const std::vector<double> box{0.9, 1.1, -0.1, 0.1, -0.1, 0.1};
    // Nine numbers: three pick counts, the line hits and the nearest sheet, then four yes-or-no
    // answers for containment and the solid.
    const auto picks = [&] {
        std::vector<int> inBox, inBall, inCylinder;
        RenderDrawGeom3DAlgo::findEntitiesInBox(*rdg, box, 2, false, {0}, inBox);
        RenderDrawGeom3DAlgo::findEntitiesInBall(*rdg, {1, 0, 0}, 0.1, 2, false, {0}, inBall);
        RenderDrawGeom3DAlgo::findEntitiesInCylinder(*rdg, {1, 0, 0}, {1, 0, 0}, {0, 1, 0}, 0.1, 0, 0.1, -0.1, 0.5, 4,
                                                     2, false, {0}, inCylinder);
        std::vector<std::vector<double>> records;
        // The line enters near x = 1 and leaves near x = -1, at parameters about 0.5 and 1.5, so
        // it gives 2 records although the second lies past its end point.
        RenderDrawGeom3DAlgo::findLineIntersections(*rdg, {2, 0.01, 0.02}, {0, 0.01, 0.02}, records);
        std::vector<double> closest;
        const int nearest = RenderDrawGeom3DAlgo::findClosestPoint(*rdg, {2, 0, 0}, {0}, closest);
        return std::vector<int>{static_cast<int>(inBox.size()), static_cast<int>(inBall.size()),
                                static_cast<int>(inCylinder.size()), static_cast<int>(records.size()), nearest,
                                RenderDrawGeom3DAlgo::isInBox(*rdg, {-2, 2, -2, 2, -2, 2}, 2, true, {0}),
                                RenderDrawGeom3DAlgo::isInBall(*rdg, {0, 0, 0}, 2, 2, true, {0}),
                                RenderDrawGeom3DAlgo::isInCylinder(*rdg, {0, 0, -2}, {0, 0, 1}, {1, 0, 0}, 2, 0, 4, 0,
                                                                   0, 2 * std::acos(-1.0), 2, true, {0}),
                                RenderDrawGeom3DAlgo::pointInSolid(*rdg, {0, 0, 0}, 0)};
    };
    const std::vector<int> before = picks();
    EXPECT_EQ(before, (std::vector<int>{1, 1, 1, 2, 0, 1, 1, 1, 1}));
    vndatacarrier::Sheet3D& sheet = rdg->sheet(0);
    // Kept as a copy, since the move takes the sheet's own state away.
    const vndatacarrier::BoundingBox3D bounds = sheet.getBoundingBox();
    // Without this the emptied sheet could be passed over as invalid, and the triangle scan would
    // not be reached.
    const auto markValid = [&] {
        sheet.setValid(true);
        sheet.setBoundingBox(bounds);
    };
    vndatacarrier::Sheet3D taken = std::move(sheet);
    markValid();
    const std::vector<int> movedFrom = picks();
    // No picks, no hits, and -1 for no nearest sheet. The four answers after these are checked
    // against a new empty sheet instead of fixed values.
    EXPECT_EQ(std::vector<int>(movedFrom.begin(), movedFrom.begin() + 5), (std::vector<int>{0, 0, 0, 0, -1}));
    sheet = vndatacarrier::Sheet3D();
    markValid();
    EXPECT_EQ(movedFrom, picks());
    // The valid flag and box come back with the triangles, so markValid is not called again.
    sheet = std::move(taken);
    EXPECT_EQ(picks(), before);
}

}  // namespace
