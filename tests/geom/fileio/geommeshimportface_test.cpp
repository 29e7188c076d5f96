/*
 * Checks the steps that turn linked triangle records into faces: reversing a record, comparing it
 * with a neighbour, orienting a finished face, growing a face from a seed and finding plane
 * parameters for it. The records come from the strip and record helpers and carry their own
 * corners, normal, area and neighbour links, so a test sets up a case by editing those fields
 * directly. Growing and orienting both change the records in place through swapOrientation, which
 * is why many tests copy a record first and compare corner order afterwards.
 */
#include "tqgeom/geommeshimport.h"

#include "geommeshimporttesting.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

namespace {

using geommeshimporttesting::geomimportRecords;
using geommeshimporttesting::geomimportStrip;
using geommeshimporttesting::GeomMeshImportProbe;
using geommeshimporttesting::Tri;
using vngeom::GeomMeshImport;
using vnvec::DVec3;

// Every linked pair of the same face runs its shared edge both ways.
void expectConsistent(const GeomMeshImport& m, const std::vector<Tri>& tris)
{
    // Unlinked edges (-1) and links into another face are skipped, since orientation only has to
    // agree within a face. A linked pair is checked from both sides.
    for (std::size_t i = 0; i < tris.size(); ++i)
        for (int k = 0; k < 3; ++k) {
            const int c = tris[i].neighIx[k];
            if (c >= 0 && tris[static_cast<std::size_t>(c)].facIx == tris[i].facIx) {
                EXPECT_TRUE(m.checkNeighOrientation(static_cast<int>(i), k, c, tris)) << i << " " << c;
            }
        }
}

TEST(GeomMeshImportRecords, SwapExchangesTheListedSlots)
{
    GeomMeshImportProbe m;
    Tri t{};
    // The tens digit tells the field and the units digit the slot, so a value that lands in the
    // wrong place shows where it came from.
    for (int k = 0; k < 3; ++k) {
        t.x[k] = k;
        t.y[k] = 10 + k;
        t.z[k] = 20 + k;
        t.u[k] = 30 + k;
        t.v[k] = 40 + k;
        t.normal[k] = 50 + k;
        t.ptIx[k] = 60 + k;
        t.edgIx[k] = 70 + k;
        t.neighIx[k] = 80 + k;
    }
    t.upDown[0] = 1;
    t.upDown[1] = 2;
    t.area = 3;
    t.facIx = 4;
    t.triQuadIx = 5;
    // The vector holds a copy, so t keeps the original values for the comparisons.
    std::vector<Tri> tris{t};
    m.swapOrientation(0, tris);
    const Tri& s = tris[0];
    for (const auto& [got, from] : std::vector<std::pair<const double*, const double*>>{
             {s.x, t.x}, {s.y, t.y}, {s.z, t.z}, {s.u, t.u}, {s.v, t.v}})
        EXPECT_EQ(std::vector<double>(got, got + 3), (std::vector<double>{from[1], from[0], from[2]}));
    EXPECT_EQ(std::vector<double>(s.normal, s.normal + 3), (std::vector<double>{-50, -51, -52}));
    EXPECT_EQ(std::vector<int>(s.ptIx, s.ptIx + 3), (std::vector<int>{61, 60, 62}));
    // Exchanging corners 0 and 1 leaves edge 0 in place and exchanges edges 1 and 2. The neighbour
    // links must move with their edges, or they would point across the wrong side.
    EXPECT_EQ(std::vector<int>(s.edgIx, s.edgIx + 3), (std::vector<int>{70, 72, 71}));
    EXPECT_EQ(std::vector<int>(s.neighIx, s.neighIx + 3), (std::vector<int>{80, 82, 81}));
    EXPECT_EQ(s.upDown[0], 2);
    EXPECT_EQ(s.upDown[1], 1);
    EXPECT_EQ(s.area, 3);
    EXPECT_EQ(s.facIx, 4);
    EXPECT_EQ(s.triQuadIx, 5);
}

TEST(GeomMeshImportRecords, NeighbourOrientation)
{
    GeomMeshImportProbe m;
    std::vector<Tri> tris = geomimportStrip(2);
    ASSERT_EQ(tris[0].neighIx[1], 1);
    EXPECT_TRUE(m.checkNeighOrientation(0, 1, 1, tris));
    m.swapOrientation(1, tris);
    // With only one of the two reversed, both records run the shared edge in the same direction.
    EXPECT_FALSE(m.checkNeighOrientation(0, 1, 1, tris));
    std::vector<Tri> apart = geomimportStrip(2);
    for (Tri& t : apart)
        for (int& n : t.neighIx)
            n = -1;
    // Records with no link between them count as consistent, even when asked about directly.
    EXPECT_TRUE(m.checkNeighOrientation(0, 1, 1, apart));
}

TEST(GeomMeshImportRecords, OrientFaceFollowsTheLargestRecord)
{
    GeomMeshImportProbe m;
    std::vector<Tri> tris = geomimportStrip(8);
    for (Tri& t : tris)
        t.facIx = 0;
    // A second face of two records, its larger one reversed.
    tris[6].facIx = tris[7].facIx = 1;
    tris[7].x[2] += 0.5;
    // Record 7 now has area 0.75 against 0.5 for record 6, which makes it the start of face 1.
    tris[7].area += 0.25;
    const Tri first = tris[0];
    // Record 7 is reversed here and, as the start, must stay so; record 6 has to turn to match it.
    // In face 0 the areas are equal and record 0 keeps its corner order.
    for (int i : {1, 3, 5, 7})
        m.swapOrientation(i, tris);
    const std::vector<Tri> before = tris;
    m.orientFace(tris);
    expectConsistent(m, tris);
    EXPECT_EQ(std::vector<int>(tris[0].ptIx, tris[0].ptIx + 3), std::vector<int>(first.ptIx, first.ptIx + 3));
    EXPECT_EQ(std::vector<int>(tris[7].ptIx, tris[7].ptIx + 3),
              std::vector<int>(before[7].ptIx, before[7].ptIx + 3))
        << "the start of face 1 keeps its orientation";
}

TEST(GeomMeshImportFaces, GrowingTakesAndTurnsTheReachableRecords)
{
    GeomMeshImportProbe m;
    std::vector<Tri> tris = geomimportStrip(6);
    // Reversing also negates the normal, so these two have a cosine of -1 with the seed. They are
    // still taken, so the angle test has to allow for the turn that follows.
    for (int i : {2, 3})
        m.swapOrientation(i, tris);
    const Tri seed = tris[0];
    double area = 0;
    std::vector<int> face;
    m.determineFace(tris, 0, 7, 0.9, 0.9, 0.01, 0.1, false, false, false, area, face);
    ASSERT_EQ(face.size(), 6u);
    EXPECT_EQ(face[0], 0);
    // Six records of area 0.5 each, the seed included.
    EXPECT_DOUBLE_EQ(area, 3.0);
    for (const Tri& t : tris)
        EXPECT_EQ(t.facIx, 7);
    expectConsistent(m, tris);
    EXPECT_EQ(std::vector<int>(tris[0].ptIx, tris[0].ptIx + 3), std::vector<int>(seed.ptIx, seed.ptIx + 3));
    EXPECT_FALSE(tris[0].visited) << "the seed's flag is not touched";
    EXPECT_TRUE(tris[5].visited);
}

TEST(GeomMeshImportFaces, GrowingTestsAndItsExceptions)
{
    // Triangle 1 folded up by 90 degrees along the shared edge of triangle 0.
    const std::vector<DVec3> points{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0.5, 0.5, 1}, {0, 0, 0}};
    struct Case {
        const char* name;
        bool quad, degenerate, planar;
        double curv1;
        bool taken;
    };
    const Case cases[] = {
        {"a fold is refused", false, false, false, 0, false},
        {"a quadrilateral's other half at any angle", true, false, false, 0, true},
        {"a zero-area record", false, true, false, 0, true},
    };
    GeomMeshImportProbe m;
    for (const Case& c : cases) {
        std::vector<Tri> tris = geomimportRecords(points, {{0, 1, 2}, {2, 1, c.degenerate ? 4 : 3}});
        if (c.degenerate) {
            // Slot 2 at corner 0's place makes it a sliver of no area.
            tris[1].x[2] = 0.5;
            tris[1].y[2] = 0.5;
            tris[1].z[2] = 0;
            // A zero normal gives a product of 0 with any other, which would fail the angle bound,
            // so the record can only be taken because its missing area exempts it.
            for (double& n : tris[1].normal)
                n = 0;
            tris[1].area = 0;
            tris[1].singular = true;
        }
        if (c.quad) {
            // The two halves of a quadrilateral name each other, and that link overrides the fold.
            tris[0].triQuadIx = 1;
            tris[1].triQuadIx = 0;
        }
        double area = 0;
        std::vector<int> face;
        m.determineFace(tris, 0, 0, 0.9, 0.9, 0.01, 0.1, c.planar, false, false, area, face);
        EXPECT_EQ(face.size(), c.taken ? 2u : 1u) << c.name;
        // A record left out keeps the face number -1.
        EXPECT_EQ(tris[1].facIx, c.taken ? 0 : -1) << c.name;
    }

    // In the planar pass a flat neighbour of large second curvature stays out.
    for (bool planar : {false, true}) {
        std::vector<Tri> tris = geomimportStrip(2);
        // Both records are flat and pass the angle tests, so the planar flag alone decides whether
        // this curvature matters.
        tris[1].curv[1] = 0.6;
        double area = 0;
        std::vector<int> face;
        m.determineFace(tris, 0, 0, 0.9, 0.9, 0.01, 0.1, planar, false, false, area, face);
        EXPECT_EQ(face.size(), planar ? 1u : 2u) << planar;
    }
}

TEST(GeomMeshImportFaces, ACandidateRefusedAtTheSeedAngleIsTakenWhenReachedAgain)
{
    // A closed fan of four records about point 0; records 2 and 3 tilted by 5 and 10 degrees.
    GeomMeshImportProbe m;
    const double pi = std::acos(-1.0);
    for (const double tilt2 : {5.0, 20.0}) {
        std::vector<Tri> tris = geomimportRecords({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, -1, 0}},
                                                  {{0, 1, 2}, {0, 2, 3}, {0, 3, 4}, {0, 4, 1}});
        // Only the stored normals turn, the corners stay flat. Both tilts are about the x axis, so
        // the angle between two tilted records is simply the difference of their degrees.
        const auto tilt = [&](Tri& t, double degrees) {
            t.normal[0] = 0;
            t.normal[1] = std::sin(degrees * pi / 180);
            t.normal[2] = std::cos(degrees * pi / 180);
        };
        tilt(tris[2], tilt2);
        tilt(tris[3], 10);
        double area = 0;
        std::vector<int> face;
        // Record 3 touches the seed and record 2. From the seed its cosine is cos 10 = 0.985,
        // below the 0.99 passed here; from record 2 at 5 degrees it is cos 5 = 0.996, which
        // passes. At 20 degrees record 2 itself only reaches 0.940.
        m.determineFace(tris, 0, 0, 0.9, 0.99, 0.01, 0.1, false, false, false, area, face);
        if (tilt2 == 5.0) {
            // Record 3 is refused from the seed, then taken from record 2.
            EXPECT_EQ(face, (std::vector<int>{0, 1, 2, 3}));
        } else {
            EXPECT_EQ(face, (std::vector<int>{0, 1})) << "record 2 fails the seed angle, so 3 is not reached again";
        }
    }
}

TEST(GeomMeshImportRecords, PrintTriInfoWritesOneLine)
{
    GeomMeshImportProbe m;
    std::vector<Tri> tris = geomimportStrip(2);
    for (int k = 0; k < 3; ++k) {
        tris[1].u[k] = 0.5 * k;
        tris[1].v[k] = k;
    }
    // Capturing has to start before the call; GetCapturedStdout ends it and returns the text.
    testing::internal::CaptureStdout();
    m.printTriInfo(tris, 1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "ptIx: 1 2 3, triQuadIx: -1, u: 0 0.5 1, v: 0 1 2\n");
}

TEST(GeomMeshImportFaces, PlaneParameters)
{
    GeomMeshImportProbe m;
    std::vector<Tri> square =
        geomimportRecords({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}}, {{0, 1, 2}, {0, 2, 3}});
    m.parameterizeFace(square, DVec3(0, 0, 0), DVec3(0, 0, 1));
    for (const Tri& t : square)
        for (int k = 0; k < 3; ++k) {
            // The square's extent of 2 is scaled to 1, with u along +y and v along -x, which is
            // right-handed about +z. Corner (2, 2, 0) gets u = 1 and v = -1.
            EXPECT_DOUBLE_EQ(t.u[k], t.y[k] / 2);
            EXPECT_DOUBLE_EQ(t.v[k], -t.x[k] / 2);
        }

    // Values that no plane here would produce, so it shows whether the call wrote its outputs.
    DVec3 origin(9, 9, 9), normal(9, 9, 9);
    ASSERT_TRUE(m.parameterizableFace(0, square, origin, normal));
    EXPECT_EQ(normal, DVec3(0, 0, 1)) << "equal smallest products take the seed's plane";
    EXPECT_EQ(origin, DVec3(0, 0, 0));

    // Normals +z (the seed), +x and -z: the average +x lies 90 degrees from the seed, the last
    // record 180 degrees from the seed.
    std::vector<Tri> folded =
        geomimportRecords({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {{0, 1, 2}, {0, 2, 3}, {0, 2, 1}});
    // The smallest product is -1 against the seed's normal and 0 against the average, so neither
    // plane faces all three records, and the outputs must stay at 9.
    origin = normal = DVec3(9, 9, 9);
    EXPECT_FALSE(m.parameterizableFace(0, folded, origin, normal));
    EXPECT_EQ(normal, DVec3(9, 9, 9));

    // Slots of no extent in the plane cannot be scaled.
    std::vector<Tri> point = geomimportRecords({{1, 1, 0}, {1, 1, 0}, {1, 1, 0}}, {{0, 1, 2}});
    // A triangle shrunk to a point has no direction of its own; the normal is set so that the
    // missing extent is what causes the refusal.
    point[0].normal[2] = 1;
    EXPECT_FALSE(m.parameterizableFace(0, point, origin, normal));
}

}  // namespace
