/*
 * Checks the search for candidate transformations between two 2D vertex sets, from its building
 * blocks up to the ranked list. A pair of points on each side gives one transformation and its
 * ranking key; sorted destination samples then tell how many source vertices it brings onto a
 * destination vertex. The search leaves its results in the parallel lists candKeys, candMatrices
 * and candTranslations, best first. Later tests narrow that list with vertex and edge pairs,
 * change its order through a shared edge, and make the search throw.
 */
#include "tqgeom/copymapping2.h"

#include "copymapping2testing.h"
#include "copymappingtesting.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <numbers>
#include <random>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

using Rows = std::vector<std::vector<double>>;
using vnvec::DVec2;

std::shared_ptr<Tolvex2Part> square(double x, double y, double side)
{
    return Tolvex2Part::fromTables(tqtolvexgeom::rectangleTables(x, y, x + side, y + side));
}

// A search on the domains' boundary vertices, the square's own scale window.
struct Squares {
    // Declared before m, so the parts exist when the mapping is built on them and are destroyed
    // after it.
    std::shared_ptr<Tolvex2Part> src, dst;
    std::unique_ptr<TestMapping2> m;

    Squares(std::shared_ptr<Tolvex2Part> s, std::shared_ptr<Tolvex2Part> d) : src(std::move(s)), dst(std::move(d))
    {
        // Uses the members, since s and d have already been moved from.
        m = std::make_unique<TestMapping2>(*src, *dst, false, std::vector<int>{0}, std::vector<int>{0},
                                           std::vector<std::vector<int>>{});
        m->adjacencyOfGeometries();
    }
    Squares() : Squares(square(0, 0, 1), square(5, 5, 1)) {}

    double tol() const { return 10 * m->absTol; }
    // The default window of 1 to 1 suits squares of equal size; other sizes need their own bounds.
    void search(double minScale2 = 1, double maxScale2 = 1) { searchWith(tol(), minScale2, maxScale2); }
    // Corner numbers run counter-clockwise from the lower left on both squares. The false and the
    // empty list mean that no vertices are shared between source and destination.
    void searchWith(double tol, double minScale2, double maxScale2)
    {
        m->findCandidateTransformations({0, 1, 2, 3}, {0, 1, 2, 3}, false, {}, minScale2, maxScale2, tol);
    }
};

TEST(CopyMapping2Search, PairTransformations)
{
    Squares g;
    TestMapping2& m = *g.m;
    struct Case {
        bool mirror;
        Rows A;
        int proper, signScore;
    };
    for (const Case& c : std::vector<Case>{{false, {{0, -2}, {2, 0}}, 1, 3}, {true, {{0, 2}, {2, 0}}, 0, 1}}) {
        // The source vector (1, 0) must become (0, 2), hence scale 2 for both cases. The quarter
        // turn and the mirror agree on that vector and differ in what they do to (0, 1), which
        // goes to (-2, 0) or (2, 0).
        EXPECT_TRUE(m.computePairTransformation({0, 0}, {1, 0}, {5, 5}, {5, 7}, c.mirror));
        EXPECT_EQ(m.transfMatr, c.A);
        EXPECT_EQ(m.translVect, (std::vector<double>{5, 5}));
        EXPECT_EQ(m.transfKey.proper, c.proper);
        EXPECT_EQ(m.transfKey.signScore, c.signScore);
        EXPECT_EQ(m.transfKey.trace, 0.0);
        EXPECT_EQ(m.transfKey.scale, 2.0);
    }
    // Any pair: A v = w, P0 onto Q0, the mirror with a negative determinant.
    const DVec2 P0(1, 2), P1(4, 6), Q0(-1, 0), Q1(2, -3);
    for (bool mirror : {false, true}) {
        ASSERT_TRUE(m.computePairTransformation(P0, P1, Q0, Q1, mirror));
        const auto& A = m.transfMatr;
        const auto& t = m.translVect;
        // The factors 3 and 4 are P1 - P0, and the expected 3 and -3 are Q1 - Q0. Their lengths 5
        // and √18 give the scale checked below.
        EXPECT_NEAR(A[0][0] * 3 + A[0][1] * 4, 3, 1e-12);
        EXPECT_NEAR(A[1][0] * 3 + A[1][1] * 4, -3, 1e-12);
        EXPECT_NEAR(A[0][0] * 1 + A[0][1] * 2 + t[0], -1, 1e-12);
        EXPECT_NEAR(A[1][0] * 1 + A[1][1] * 2 + t[1], 0, 1e-12);
        EXPECT_EQ(A[0][0] * A[1][1] - A[0][1] * A[1][0] < 0, mirror);
        EXPECT_NEAR(m.transfKey.scale, std::sqrt(18.0) / 5, 1e-12);
    }
    // Coinciding source points change nothing.
    const Rows kept = m.transfMatr;
    // A zero source vector has neither direction nor length to derive an angle or a scale from, so
    // the call returns false before touching the stored matrix.
    EXPECT_FALSE(m.computePairTransformation(P0, P0, Q0, Q1, false));
    EXPECT_EQ(m.transfMatr, kept);
}

TEST(CopyMapping2Search, SampleMatches)
{
    // Source vertices 0 and 1 coincide, 2 lies apart; destination vertex 3 at (5, 5).
    const auto src = segments({{0, 0}, {0, 0}, {3, 0}}, {});
    const auto dst = segments({{9, 9}, {7, 1}, {1, 7}, {5, 5}}, {});
    TestMapping2 m(*src, *dst, false, {}, {}, {});
    // Source samples stay in the order given: vertex 2 comes first although its x + y is the
    // largest. The destination samples are the sorted ones.
    m.buildSamples({2, 0, 1}, {3, 0, 1, 2});
    ASSERT_EQ(m.srcSamples.size(), 3u);
    EXPECT_EQ(m.srcSamples[0], (std::pair<std::pair<double, double>, int>{{3, 0}, 2}));
    // Sorted by x + y, then x: (1, 7) before (7, 1) before (5, 5).
    std::vector<int> order;
    for (const auto& s : m.dstSamples)
        order.push_back(s.second);
    EXPECT_EQ(order, (std::vector<int>{2, 1, 3, 0}));

    m.transfMatr = {{1, 0}, {0, 1}};
    m.translVect = {5, 5};
    // Counts source vertices, not distinct destinations: 0 and 1 both land on (5, 5) and score 2,
    // while vertex 2 lands on (8, 5), where nothing lies.
    EXPECT_EQ(m.countSampleMatches(), 2);
    // Within absTol in |x + y| + |x|.
    for (const auto& [dx, dy, matches] : std::vector<std::tuple<double, double, int>>{
             {0.4, 0, 2}, {0, 0.9, 2}, {0.6, 0, 0}, {0.3, 0.3, 2}, {0.3, 0.5, 0}, {-0.45, 0, 2}, {0, -1.1, 0}}) {
        // A shift in x enters both terms and so weighs double: 0.6 in x gives 1.2 and fails, while
        // 0.9 in y gives 0.9 and passes. For (0.3, 0.5) the sum is 0.8 + 0.3 = 1.1, also too far.
        m.translVect = {5 + dx * m.absTol, 5 + dy * m.absTol};
        EXPECT_EQ(m.countSampleMatches(), matches) << dx << " " << dy;
    }
    m.translVect = {5, 5};
    // The determinant is 1 * 4 - 2 * 2 = 0. Vertices 0 and 1 would still land exactly on (5, 5),
    // so the count of 0 shows that a singular matrix is turned down as a whole.
    m.transfMatr = {{1, 2}, {2, 4}};
    EXPECT_EQ(m.countSampleMatches(), 0);
}

TEST(CopyMapping2Search, TheSweepCountsAsAScanOnLargeSets)
{
    // Destination lattice points one apart; sources mapped near them, perturbed by up to one
    // absolute tolerance, so that a match is the one lattice point within it.
    std::vector<Point2> lattice;
    for (int i = 0; i < 60; ++i)
        for (int j = 0; j < 60; ++j)
            lattice.emplace_back(i - 20.0, j * 1.0);
    const auto dst = segments(lattice, {});
    // Worked out from the destination alone, because the source points depend on it and the
    // mapping cannot be built before they exist.
    const double absTol = dst->getResTol() * dst->getGScale(GeomMesh::FirstBox);
    // A rotation by 0.5 radians with scale 2, so c² + s² = 4.
    const double c = 2 * std::cos(0.5), s = 2 * std::sin(0.5);
    const DVec2 t(3, -1);
    std::mt19937 random(7);
    std::uniform_real_distribution<double> shift(-absTol, absTol);
    std::vector<Point2> sources;
    for (const auto& [x, y] : lattice) {
        const double px = x + shift(random) - t.x();
        const double py = y + shift(random) - t.y();
        // The inverse of the matrix set below: its transpose divided by c² + s² = 4, applied after
        // t has been taken off.
        sources.emplace_back((c * px + s * py) / 4, (-s * px + c * py) / 4);
    }
    const auto src = segments(sources, {});
    TestMapping2 m(*src, *dst, false, {}, {}, {});
    std::vector<int> all(lattice.size());
    for (std::size_t k = 0; k < all.size(); ++k)
        all[k] = static_cast<int>(k);
    m.buildSamples(all, all);
    m.transfMatr = {{c, -s}, {s, c}};
    m.translVect = {t.x(), t.y()};

    // Reference count by brute force over all 3600 * 3600 pairs, using the same measure as the
    // sorted sweep. The break keeps a source from being counted twice.
    int expected = 0;
    for (const auto& [x, y] : sources) {
        const double mx = c * x - s * y + t.x();
        const double my = s * x + c * y + t.y();
        for (const auto& [qx, qy] : lattice)
            if (std::abs(mx + my - qx - qy) + std::abs(mx - qx) < m.absTol) {
                ++expected;
                break;
            }
    }
    // Guards against a test that passes with nearly no or nearly all points matching. If both
    // tolerances agree, the accepted region has area 2 within a perturbation square of area 4, so
    // about 1800 of the 3600 should match.
    EXPECT_GT(expected, 500);
    EXPECT_LT(expected, 3000);
    EXPECT_EQ(m.countSampleMatches(), expected);
}

TEST(CopyMapping2Search, BoundarySamplesBeforeAnySearch)
{
    const auto two = polygons({{0, 0}, {1, 0}, {1, 1}, {0, 1}, {3, 0}, {4, 0}, {4, 1}, {3, 1}}, {{0, 1, 2, 3}, {4, 5, 6, 7}});
    // Entity lists count domains from 0, so source domain 1 is the second square, with vertices 4
    // to 7.
    TestMapping2 m(*two, *two, true, {1}, {0, 1}, {});
    m.adjacencyOfGeometries();
    m.transfMatr = {{1, 0}, {0, 1}};
    m.translVect = {-3, 0};
    // No buildSamples call came before: the count itself gathers the samples from the boundaries
    // of the listed domains. The shift by -3 puts the second square on the first, giving 4 matches
    // among 8 destination vertices.
    EXPECT_EQ(m.countSampleMatches(), 4);
    EXPECT_TRUE(m.samplesReady);
    std::vector<int> sources;
    for (const auto& s : m.srcSamples)
        sources.push_back(s.second);
    EXPECT_EQ(sources, (std::vector<int>{4, 5, 6, 7}));
    EXPECT_EQ(m.dstSamples.size(), 8u);
}

TEST(CopyMapping2Search, ASquareOntoATranslatedCopy)
{
    Squares g;
    g.search();
    TestMapping2& m = *g.m;
    // All eight symmetries match every vertex; the translation ranks first, the rotations
    // before the mirrors.
    ASSERT_EQ(m.candKeys.size(), 8u);
    EXPECT_EQ(m.candMatrices[0], (Rows{{1, 0}, {0, 1}}));
    EXPECT_EQ(m.candTranslations[0], (std::vector<double>{5, 5}));
    for (std::size_t k = 0; k < 8; ++k) {
        EXPECT_EQ(m.candKeys[k].proper, k < 4 ? 1 : 0);
        EXPECT_NEAR(m.candKeys[k].scale, 1.0, 1e-12);
        // Loaded as the current transformation, because countSampleMatches and sameTransformation2
        // work on that and not on a candidate index.
        m.transfMatr = m.candMatrices[k];
        m.translVect = m.candTranslations[k];
        EXPECT_EQ(m.countSampleMatches(), 4);
        for (std::size_t j = 0; j < k; ++j)
            EXPECT_FALSE(m.sameTransformation2(m.candMatrices[j], m.candTranslations[j])) << j << " " << k;
    }
    // The half turn has the smallest trace of the four rotations and comes last of them, behind
    // the quarter turns with trace 0; the translation leads with trace 2.
    EXPECT_EQ(m.candKeys[3].trace, -2.0);

    // Two vertex pairs fix the anchors and the scale window: one quarter turn is left, the
    // mirror through the same anchors matching only two vertices.
    m.setVertexPairs({0, 1}, {1, 2});
    // A window of 100 does not contain these squares' scale of 1; the search still succeeds since
    // the pairs supply the window. They send (0, 0) to (6, 5) and (1, 0) to (6, 6), which is the
    // quarter turn expected below.
    g.search(100, 100);
    ASSERT_EQ(m.candKeys.size(), 1u);
    EXPECT_EQ(m.candMatrices[0], (Rows{{0, -1}, {1, 0}}));
    EXPECT_EQ(m.candTranslations[0], (std::vector<double>{6, 5}));
}

TEST(CopyMapping2Search, EdgePairGuidance)
{
    // "auto" on the bottom edges: along and against, the translation and the mirror across
    // the vertical middle.
    Squares g;
    g.m->setEdgePair(0, 0, "auto");
    g.search();
    ASSERT_EQ(g.m->candKeys.size(), 2u);
    EXPECT_EQ(g.m->candMatrices[0], (Rows{{1, 0}, {0, 1}}));
    EXPECT_EQ(g.m->candMatrices[1], (Rows{{-1, 0}, {0, 1}}));
    // Sends (0, 0) to (6, 5) and (1, 0) to (5, 5): the bottom edge onto itself, run backwards.
    EXPECT_EQ(g.m->candTranslations[1], (std::vector<double>{6, 5}));

    // One vertex pair leaves the translation and the mirror across the diagonal through it;
    // the bottom edges' midpoints remove the mirror.
    Squares free;
    free.m->setVertexPairs({0}, {0});
    free.search();
    ASSERT_EQ(free.m->candKeys.size(), 2u);
    EXPECT_EQ(free.m->candMatrices[1], (Rows{{0, 1}, {1, 0}}));
    Squares paired;
    // The midpoint (0.5, 0) has to reach (5.5, 5). The translation does that; the diagonal mirror
    // would take it to (5, 5.5).
    paired.m->setEdgePair(0, 0, "same");
    paired.m->setVertexPairs({0}, {0});
    paired.search();
    ASSERT_EQ(paired.m->candKeys.size(), 1u);
    EXPECT_EQ(paired.m->candMatrices[0], (Rows{{1, 0}, {0, 1}}));
}

TEST(CopyMapping2Search, MirrorsAcrossASharedEdgeRankFirst)
{
    // Domain 0 the unit square, domain 1 the square right of it, edge 1 (1, 0) -> (1, 1) between.
    tqtolvexgeom::PartTables t;
    const std::vector<Point2> points = {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {1, 1}, {0, 1}};
    for (const auto& [x, y] : points)
        t.vertices.push_back({{x, y, 0.0}});
    const std::vector<std::array<int, 4>> edges = {{0, 1, 0, 1}, {1, 4, 2, 1}, {4, 5, 0, 1}, {5, 0, 0, 1},
                                                   {1, 2, 0, 2}, {2, 3, 0, 2}, {3, 4, 0, 2}};
    // Each row holds start vertex, end vertex, then the regions right (up) and left (down) of the
    // edge. Regions count from 1 with 0 as the exterior, whereas the mapping below names the same
    // domains 0 and 1.
    for (const auto& [a, b, up, down] : edges) {
        const DVec2 pa(points[a].first, points[a].second);
        const DVec2 pb(points[b].first, points[b].second);
        t.edges.push_back(tqtolvexgeom::edge2(a, b, std::make_shared<TolvexLine2>(pa, pb), 0.0, 1.0, up, down));
    }
    t.numDomains = 2;
    const auto part = Tolvex2Part::fromTables(std::move(t));
    TestMapping2 m(*part, *part, true, {0}, {1}, {});
    m.adjacencyOfGeometries();
    // Vertices 1 and 4 are the ends of the shared edge. The mirror x -> 2 - x leaves both in place
    // and gets the rank value 2; the other candidates, mirrors included, get 1, so the translation
    // is second.
    m.findCandidateTransformations({0, 1, 4, 5}, {1, 2, 3, 4}, true, {1, 4}, 1, 1, 10 * m.absTol);
    ASSERT_EQ(m.candKeys.size(), 8u);
    EXPECT_EQ(m.candKeys[0].proper, 2);
    EXPECT_EQ(m.candMatrices[0], (Rows{{-1, 0}, {0, 1}}));
    EXPECT_EQ(m.candTranslations[0], (std::vector<double>{2, 0}));
    EXPECT_EQ(m.candMatrices[1], (Rows{{1, 0}, {0, 1}}));
    for (std::size_t k = 1; k < 8; ++k)
        EXPECT_EQ(m.candKeys[k].proper, 1);
}

TEST(CopyMapping2Search, Failures)
{
    Squares g;
    TestMapping2& m = *g.m;
    // Fills the candidate lists first, so that finding them empty after the failure shows that a
    // failed search drops older results.
    g.search();
    ASSERT_FALSE(m.candKeys.empty());
    // No destination vertices, even with fixed anchors, or all within tol of each other.
    m.setVertexPairs({0, 1}, {0, 1});
    expectFailure2([&] { m.findCandidateTransformations({0, 1, 2, 3}, {}, false, {}, 1, 1, g.tol()); },
                   "Failed_to_copy_mesh", "Target vertex mapping failed.");
    EXPECT_TRUE(m.candKeys.empty() && m.candMatrices.empty() && m.candTranslations.empty());
    Squares close;
    // The tolerance 1.5 exceeds the unit square's diagonal of about 1.414, so no two corners count
    // as distinct.
    expectFailure2([&] { close.searchWith(1.5, 1, 1); }, "Failed_to_copy_mesh", "Target vertex mapping failed.");
    EXPECT_TRUE(close.m->candKeys.empty());

    // A square of side 10 onto the unit square: scale 0.1 against a window that lets it in.
    Squares shrink(square(0, 0, 10), square(5, 5, 1));
    expectFailure2([&] { shrink.searchWith(0.05, 0.05, 0.05); }, "Internal_mesh_error", "Scaling factor is too small.");
    // Unlike the failure above, this one is raised with the candidates already stored, and they
    // stay readable.
    ASSERT_EQ(shrink.m->candKeys.size(), 8u);
    EXPECT_NEAR(shrink.m->candKeys[0].scale, 0.1, 1e-12);
    EXPECT_EQ(shrink.m->candMatrices[0], (Rows{{0.1, 0}, {0, 0.1}}));
    // Differs from the throwing call in the lower bound alone: with 0 instead of 0.05 the same
    // eight candidates are returned without an error.
    shrink.searchWith(0.05, 0, 0.05);
    EXPECT_EQ(shrink.m->candKeys.size(), 8u);
}

}  // namespace
