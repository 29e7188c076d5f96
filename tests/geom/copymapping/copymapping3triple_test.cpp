/*
 * Checks how a similarity, meaning a scaled rotation plus a shift with an optional mirror, is
 * fitted to three source points and their three images. TestMapping3 takes the points as flat
 * arrays of nine doubles or as six vectors and leaves the result in transfMatr and translVect; the
 * vector form is also checked to fill transfKey. The last two tests cover the step before that,
 * picking three usable point pairs from vtxMap, which is indexed by destination vertex and holds
 * source vertices.
 */
#include "tqgeom/copymapping3.h"

#include "copymapping3testing.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace {

using Rows = std::vector<std::vector<double>>;
using vnvec::DVec3;

// The row count is asserted first because actual[i] is an unchecked access, while a row that is
// too short makes at(j) throw. A fatal failure here ends the helper, not the test that called it.
void expectRowsNear3(const Rows& actual, const Rows& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        for (std::size_t j = 0; j < expected[i].size(); ++j)
            EXPECT_NEAR(actual[i].at(j), expected[i][j], 1e-12) << i << ", " << j;
}

// Cofactor expansion along the first row. The sign tells whether a matrix keeps orientation: for
// the mirror diag(1, 1, -1) it gives 1 * (1 * -1 - 0 * 0) = -1.
double det3(const Rows& a)
{
    return a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) - a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) +
           a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
}

// A x + t of the mapping's current transformation.
DVec3 tripleImage(const TestMapping3& m, const DVec3& x)
{
    DVec3 y;
    for (int i = 0; i < 3; ++i)
        y[i] = m.translVect[i] + m.transfMatr[i][0] * x.x() + m.transfMatr[i][1] * x.y() + m.transfMatr[i][2] * x.z();
    return y;
}

// Three points stored one after the other: (1, 2, 3), (4, 2, 3) and (1, 5, 3). Two legs of length
// 3 leave the first point along x and y, so the normal is the z axis.
const std::array<double, 9> kTriple = {1, 2, 3, 4, 2, 3, 1, 5, 3};

TEST(CopyMapping3Similarity, IdenticalTriplesAndTheirMirror)
{
    const auto g = block3({0, 0, 0});
    TestMapping3 m(*g);
    ASSERT_TRUE(m.computeTransformation(kTriple.data(), kTriple.data(), false));
    expectRowsNear3(m.transfMatr, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}});
    expectRowsNear3({m.translVect}, {{0, 0, 0}});
    // The points span the plane z = 3: the mirror reflects through it.
    ASSERT_TRUE(m.computeTransformation(kTriple.data(), kTriple.data(), true));
    // z -> -z + 6 keeps z = 3 in place, since -3 + 6 = 3, so the three points still land on
    // themselves.
    expectRowsNear3(m.transfMatr, {{1, 0, 0}, {0, 1, 0}, {0, 0, -1}});
    expectRowsNear3({m.translVect}, {{0, 0, 6}});
    EXPECT_NEAR(det3(m.transfMatr), -1, 1e-12);
}

TEST(CopyMapping3Similarity, RotatedAndScaledTriple)
{
    // R turns 90 degrees about z: (x, y, z) -> (-y, x, z); the image is 2 R p + (10, 20, 30).
    const auto g = block3({0, 0, 0});
    TestMapping3 m(*g);
    std::array<double, 9> dst{};
    for (int k = 0; k < 3; ++k) {
        const double* p = &kTriple[3 * k];
        // For k = 0 the point (1, 2, 3) becomes (-4 + 10, 2 + 20, 6 + 30) = (6, 22, 36).
        dst[3 * k] = -2 * p[1] + 10;
        dst[3 * k + 1] = 2 * p[0] + 20;
        dst[3 * k + 2] = 2 * p[2] + 30;
    }
    ASSERT_TRUE(m.computeTransformation(kTriple.data(), dst.data(), false));
    expectRowsNear3(m.transfMatr, {{0, -2, 0}, {2, 0, 0}, {0, 0, 2}});
    expectRowsNear3({m.translVect}, {{10, 20, 30}});

    const DVec3 a(1, 2, 3), b(4, 2, 3), c(1, 5, 3);
    const auto f = [](const DVec3& p) { return DVec3(-2 * p.y() + 10, 2 * p.x() + 20, 2 * p.z() + 30); };
    // Cleared so that the key values read below come from the vector form of the call.
    m.transfKey = {};
    ASSERT_TRUE(m.computeTripleTransformation(a, b, c, f(a), f(b), f(c), false));
    expectRowsNear3(m.transfMatr, {{0, -2, 0}, {2, 0, 0}, {0, 0, 2}});
    EXPECT_EQ(m.transfKey.proper, 1);
    EXPECT_DOUBLE_EQ(m.transfKey.scale, 2);
    // This is the trace of the scaled matrix, 0 + 0 + 2 = 2; the rotation without its scale would
    // give 1.
    EXPECT_DOUBLE_EQ(m.transfKey.trace, 2);
    EXPECT_EQ(m.transfKey.signScore, m.matrixSignScore());
    // Mirrored on the source side: the source normal turns, so z is reflected before the map.
    ASSERT_TRUE(m.computeTripleTransformation(a, b, c, f(a), f(b), f(c), true));
    expectRowsNear3(m.transfMatr, {{0, -2, 0}, {2, 0, 0}, {0, 0, -2}});
    EXPECT_EQ(m.transfKey.proper, 0);
    // With the z column negated the shift has to make up for it: a has z = 3, and -2 * 3 + 42 = 36
    // is the z of f(a).
    const DVec3 q = tripleImage(m, a);
    EXPECT_NEAR((q - f(a)).norm(), 0, 1e-12);
}

TEST(CopyMapping3Similarity, RefusedTriplesLeaveTheTransformation)
{
    const auto g = block3({0, 0, 0});
    struct Case {
        std::string name;
        std::array<double, 9> src, dst;
    };
    // In the first case the second leg grows from 3 to 3.1, so the squared ratios are 1 and 9.61 /
    // 9. In the second both legs keep length 3 and just the angle shrinks, by 0.2 radians. The
    // last two have equal source and image, so the refusal must come from a source that spans no
    // plane.
    const std::vector<Case> cases = {
        {"squared ratios differ", kTriple, {1, 2, 3, 4, 2, 3, 1, 5.1, 3}},
        {"angles differ", kTriple, {1, 2, 3, 4, 2, 3, 1 + 3 * std::sin(0.2), 2 + 3 * std::cos(0.2), 3}},
        {"collinear source", {0, 0, 0, 1, 1, 1, 2, 2, 2}, {0, 0, 0, 1, 1, 1, 2, 2, 2}},
        {"coincident source", {0, 0, 0, 0, 0, 0, 1, 0, 0}, {0, 0, 0, 0, 0, 0, 1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestMapping3 m(*g);
        // Recognizable values go in first, so that a call which writes part of the result before
        // refusing shows up. The same object takes all four calls of a case.
        m.setIdentity();
        m.translVect = {7, 8, 9};
        m.transfKey.scale = 5;
        for (bool mirror : {false, true}) {
            EXPECT_FALSE(m.computeTransformation(c.src.data(), c.dst.data(), mirror));
            const auto p = [&](const std::array<double, 9>& t, int k) {
                return DVec3(t[3 * k], t[3 * k + 1], t[3 * k + 2]);
            };
            EXPECT_FALSE(m.computeTripleTransformation(p(c.src, 0), p(c.src, 1), p(c.src, 2), p(c.dst, 0),
                                                       p(c.dst, 1), p(c.dst, 2), mirror));
        }
        expectRowsNear3(m.transfMatr, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}});
        expectRowsNear3({m.translVect}, {{7, 8, 9}});
        EXPECT_EQ(m.transfKey.scale, 5);
    }
}

TEST(CopyMapping3Similarity, ThreeMappedPairsSkipCollinearVertices)
{
    // Destination vertices 0, 1, 2 on the block's bottom edge line y = 0 and beyond: vertex 0
    // (0, 0, 0), 1 (1, 0, 0); the block's vertex 2 (1, 1, 0) is off that line.
    const auto src = block3({10, 0, 0});
    const auto dst = block3({0, 0, 0});
    TestMapping3 m(*src, *dst, false, {0}, {0}, {});
    m.adjacencyOfGeometries();
    m.collectBoundaryEntities();
    ASSERT_EQ(m.dstBndVertices, (std::vector<int>{0, 1, 2, 3}));
    std::array<double, 9> s{}, d{};
    m.vtxMap[0] = 4;
    m.vtxMap[1] = 5;
    // Two pairs fix no plane. Vertex 3 at (0, 1, 0) completes the triple below, while vertex 2 has
    // no source vertex and is passed over.
    EXPECT_FALSE(m.collectThreeMappedPairs(s.data(), d.data()));
    m.vtxMap[3] = 7;
    ASSERT_TRUE(m.collectThreeMappedPairs(s.data(), d.data()));
    EXPECT_EQ(d, (std::array<double, 9>{0, 0, 0, 1, 0, 0, 0, 1, 0}));
    EXPECT_EQ(s, (std::array<double, 9>{10, 0, 1, 11, 0, 1, 10, 1, 1}));
}

TEST(CopyMapping3Similarity, CollinearThirdVertexSkipped)
{
    // Vertices 0, 4, 8 of the stacked blocks stand on the line x = y = 0; vertex 1 is off it.
    const auto g = stackedBlocks();
    TestMapping3 m(*g, *g, true, {0}, {0}, {});
    // The order matters: 8 comes before 1, so the search meets a mapped vertex on the line through
    // 0 and 4 and has to go on past it instead of stopping at the third pair.
    m.dstBndVertices = {0, 4, 8, 1};
    for (int v : {0, 4, 8})
        m.vtxMap[v] = v + 1;
    std::array<double, 9> s{}, d{};
    EXPECT_FALSE(m.collectThreeMappedPairs(s.data(), d.data()));
    m.vtxMap[1] = 0;
    ASSERT_TRUE(m.collectThreeMappedPairs(s.data(), d.data()));
    EXPECT_EQ(d, (std::array<double, 9>{0, 0, 0, 0, 0, 1, 1, 0, 0}));
    EXPECT_EQ(s, (std::array<double, 9>{1, 0, 0, 1, 0, 1, 0, 0, 0}));
}

}  // namespace
