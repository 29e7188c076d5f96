/*
 * Checks how a transformation is scored: how many source vertices land on destination vertices,
 * how many guide points meet, whether the image of a box covers given points, and whether two
 * transformations agree. A fixture holds two sets of isolated vertices and a mapping that starts
 * as the identity; tests then overwrite its matrix, translation and tolerance directly. Vertex
 * counts need the point lists built first, while the guide point, extent and comparison checks do
 * without them.
 */
#include "tqgeom/copymapping3.h"

#include "copymapping3testing.h"
#include "copymappingtesting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace {

using vnvec::DVec3;

std::vector<int> firstVertices(int n)
{
    std::vector<int> v(static_cast<std::size_t>(n));
    for (int k = 0; k < n; ++k)
        v[static_cast<std::size_t>(k)] = k;
    return v;
}

// src and dst as isolated vertices, the point lists of all of them built.
struct Scoring {
    std::shared_ptr<Tolvex3Part> src, dst;
    // Declared after the parts it is constructed from, so it is destroyed before them.
    std::unique_ptr<TestMapping3> m;

    Scoring(const std::vector<double>& s, const std::vector<double>& d) : src(vertices3(s)), dst(vertices3(d))
    {
        m = std::make_unique<TestMapping3>(*src, *dst, false, std::vector<int>{}, std::vector<int>{},
                                           std::vector<std::vector<int>>{});
        m->absTol = 1e-6;
        m->setIdentity();
    }
    // Kept out of the constructor so that a test can set another tolerance first, or look at the
    // state before the lists exist.
    void build() { m->buildPointLists(firstVertices(src->getNumEnt(0)), firstVertices(dst->getNumEnt(0))); }
};

TEST(CopyMapping3Scoring, PointMatches)
{
    const std::vector<double> cube = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0, 0, 0, 1, 1, 0, 1, 1, 1, 1, 0, 1, 1};
    Scoring s(cube, cube);
    // Without the point lists the count is 0, although the two cubes coincide.
    EXPECT_EQ(s.m->countPointMatches(0), 0);
    s.build();
    EXPECT_TRUE(s.m->pointListsReady);
    EXPECT_EQ(s.m->countPointMatches(0), 8);
    // The argument is a lower limit with a slack of one: 8 matches are still reported for 9 but
    // become 0 for 10. A negative limit acts like none.
    EXPECT_EQ(s.m->countPointMatches(-5), 8);
    EXPECT_EQ(s.m->countPointMatches(9), 8);
    EXPECT_EQ(s.m->countPointMatches(10), 0);
    // A quarter turn about the cube's vertical axis maps it onto itself.
    s.m->transfMatr = {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}};
    s.m->translVect = {1, 0, 0};
    EXPECT_EQ(s.m->countPointMatches(0), 8);
    // The turned cube now has x values 0.5 and 1.5, which miss 0 and 1.
    s.m->translVect = {1.5, 0, 0};
    EXPECT_EQ(s.m->countPointMatches(0), 0);
    // This matrix is singular. Six of the eight corners would still land on cube vertices, such as
    // (1, 0, 0) on (1, 0, 1), yet the count must be 0, and likewise for guide points.
    s.m->transfMatr = {{1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
    s.m->translVect = {0, 0, 0};
    EXPECT_EQ(s.m->countPointMatches(0), 0);
    EXPECT_EQ(s.m->countGuidePointMatches({{0, 0, 0}}, {{0, 0, 0}}), 0);
}

TEST(CopyMapping3Scoring, EqualKeySumsToldApart)
{
    // Both destination points have the coordinate sum 1, like the source point, but only (0, 0, 1)
    // equals it.
    Scoring both({0, 0, 1}, {0, 1, 0, 0, 0, 1});
    both.build();
    EXPECT_EQ(both.m->countPointMatches(0), 1);
    Scoring other({0, 0, 1}, {0, 1, 0});
    other.build();
    EXPECT_EQ(other.m->countPointMatches(0), 0);
}

TEST(CopyMapping3Scoring, SweepCountsAsAScanOnLargeSets)
{
    // 3000 source points; the destination holds the similarity images of every other one and as
    // many points of its own.
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> u(-50, 50);
    std::vector<double> s, d;
    // Must stay in step with the matrix and translation set on the mapping below: a quarter turn
    // about z, scale 2 and a shift by (3, -1, 5).
    const auto f = [](const DVec3& p) { return DVec3(-2 * p.y() + 3, 2 * p.x() - 1, 2 * p.z() + 5); };
    for (int k = 0; k < 3000; ++k) {
        const DVec3 p(u(rng), u(rng), u(rng));
        s.insert(s.end(), {p.x(), p.y(), p.z()});
        const DVec3 q = k % 2 == 0 ? f(p) : DVec3(u(rng), u(rng), u(rng));
        d.insert(d.end(), {q.x(), q.y(), q.z()});
    }
    Scoring g(s, d);
    g.m->absTol = 1e-7;
    g.m->transfMatr = {{0, -2, 0}, {2, 0, 0}, {0, 0, 2}};
    g.m->translVect = {3, -1, 5};
    g.build();
    int brute = 0;
    for (std::size_t i = 0; i < s.size(); i += 3) {
        const DVec3 q = f({s[i], s[i + 1], s[i + 2]});
        // The plain scan uses the sum of the coordinate differences with the mapping's tolerance,
        // and stops at the first hit so that a source point counts once.
        for (std::size_t j = 0; j < d.size(); j += 3)
            if (std::abs(q.x() - d[j]) + std::abs(q.y() - d[j + 1]) + std::abs(q.z() - d[j + 2]) < 1e-7) {
                ++brute;
                break;
            }
    }
    // Confirms that the random points add no chance matches to the 1500 planted ones.
    EXPECT_EQ(brute, 1500);
    EXPECT_EQ(g.m->countPointMatches(0), brute);
    EXPECT_EQ(g.m->countPointMatches(brute + 1), brute);
    EXPECT_EQ(g.m->countPointMatches(brute + 2), 0);
}

TEST(CopyMapping3Scoring, GuidePoints)
{
    Scoring s({0, 0, 0}, {0, 0, 0});
    s.m->translVect = {1, 0, 0};
    EXPECT_EQ(s.m->countGuidePointMatches({}, {{1, 0, 0}}), 0);
    // An empty list on either side gives 0. In the next check (0, 0, 0) goes to (1, 0, 0) and
    // meets two destination points, one of them 5e-7 away and within 1e-6; both count.
    EXPECT_EQ(s.m->countGuidePointMatches({{0, 0, 0}}, {}), 0);
    // Two destination points on the image of the first source point, one far.
    EXPECT_EQ(s.m->countGuidePointMatches({{0, 0, 0}, {5, 5, 5}}, {{1, 0, 0}, {1, 0, 5e-7}, {0, 0, 0}}), 2);
}

TEST(CopyMapping3Scoring, CoverOfTheDestinationExtent)
{
    Scoring s({0, 0, 0}, {0, 0, 0});
    s.m->transfMatr = {{2, 0, 0}, {0, 2, 0}, {0, 0, 2}};
    s.m->translVect = {1, 1, 1};
    // The unit box's corners map onto [1, 3]^3.
    std::vector<DVec3> corners;
    for (int k = 0; k < 8; ++k)
        corners.emplace_back(k & 1, (k >> 1) & 1, (k >> 2) & 1);
    // Each point touches one side of the image box, the three lower sides first and then the upper
    // ones, so entry e belongs to axis e % 3.
    const std::vector<DVec3> onBoundary = {{1, 2, 2}, {2, 1, 2}, {2, 2, 1}, {3, 2, 2}, {2, 3, 2}, {2, 2, 3}};
    EXPECT_TRUE(s.m->coversDestinationExtent(corners, onBoundary));
    // Each extreme moved outward by the smallest step.
    for (std::size_t e = 0; e < 6; ++e) {
        std::vector<DVec3> outside = onBoundary;
        const int i = static_cast<int>(e % 3);
        // One floating-point step outside is already too far: the comparison has no tolerance,
        // while points exactly on the boundary are covered.
        outside[e][i] = e < 3 ? std::nextafter(1.0, 0.0) : std::nextafter(3.0, 4.0);
        EXPECT_FALSE(s.m->coversDestinationExtent(corners, outside)) << e;
    }
}

TEST(CopyMapping3Scoring, SameTransformation)
{
    Scoring s({0, 0, 0}, {0, 0, 0});
    const auto A = s.m->transfMatr;
    const auto t = s.m->translVect;
    EXPECT_TRUE(s.m->sameTransformation3(A, t));
    // The tolerance is exclusive: a difference of exactly 1e-6 is not the same, and with tolerance
    // 0 even identical transformations differ. A matrix of another size compares as different.
    EXPECT_FALSE(s.m->sameTransformation3(A, {0, 0, 1e-6}));
    EXPECT_FALSE(s.m->sameTransformation3({{1, 0}, {0, 1}}, t));
    s.m->absTol = 0;
    EXPECT_FALSE(s.m->sameTransformation3(A, t));
}

}  // namespace
