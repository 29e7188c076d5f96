/*
 * Runs the search for candidate transformations between small vertex sets and checks what it
 * leaves in the mapping: matrices, translations and ranking keys that share one index, with the
 * best candidate first. Most tests copy a unit block onto another block and apply the found
 * transformations to known corners. The others cover an empty destination, two blocks sharing a
 * face, and vertices on one line, where the search fails until a guide point is added.
 */
#include "tqgeom/copymapping3.h"

#include "copymapping3testing.h"
#include "copymappingtesting.h"
#include "tqutil/simpleprogress.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using Rows = std::vector<std::vector<double>>;
using vnvec::DVec3;

const std::vector<int> kCorners = {0, 1, 2, 3, 4, 5, 6, 7};

// Applies a candidate as y = t + A x, so the image of the origin is the translation itself.
DVec3 searchImage3(const Rows& A, const std::vector<double>& t, const DVec3& x)
{
    DVec3 y;
    for (int i = 0; i < 3; ++i)
        y[i] = t[i] + A[i][0] * x.x() + A[i][1] * x.y() + A[i][2] * x.z();
    return y;
}

// The unit block onto a block of edge length size at (5, 1, 2), both domains.
struct CubeCopy {
    // The parts come before the mapping, which is constructed from them and is destroyed first.
    std::shared_ptr<Tolvex3Part> src = block3({0, 0, 0});
    std::shared_ptr<Tolvex3Part> dst;
    std::unique_ptr<TestMapping3> m;
    // Stays null: the searches here run without a progress object.
    std::shared_ptr<vnutil::SimpleProgress> progress;

    explicit CubeCopy(double size = 1) : dst(block3({5, 1, 2}, {size, size, size}))
    {
        m = std::make_unique<TestMapping3>(*src, *dst, false, std::vector<int>{0}, std::vector<int>{0},
                                           std::vector<std::vector<int>>{});
        m->adjacencyOfGeometries();
    }
    // Takes the square of the edge length ratio: a block of size 2 needs 4, while the key of the
    // candidate found reports the scale 2.
    void search(double scale2 = 1)
    {
        m->findCandidateTransformations(kCorners, kCorners, false, {}, {}, scale2, scale2, 1e-3, {}, progress);
    }
};

TEST(CopyMapping3Search, EmptyDestinationGivesTheIdentity)
{
    CubeCopy c;
    c.m->findCandidateTransformations(kCorners, {}, false, {}, {}, 1, 1, 1e-3, {}, c.progress);
    ASSERT_EQ(c.m->candMatrices.size(), 1u);
    EXPECT_EQ(c.m->candMatrices[0], (Rows{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}));
    EXPECT_EQ(c.m->candTranslations[0], std::vector<double>(3, 0.0));
    // The identity is stored without a key, so in this case the keys are fewer than the matrices.
    EXPECT_TRUE(c.m->candKeys.empty());
}

TEST(CopyMapping3Search, CubeOntoATranslatedAndScaledCube)
{
    for (double size : {1.0, 2.0}) {
        CubeCopy c(size);
        c.search(size * size);
        // The checks below index entry 0, so an empty result has to end the test here.
        ASSERT_FALSE(c.m->candKeys.empty());
        ASSERT_EQ(c.m->candMatrices.size(), c.m->candKeys.size());
        EXPECT_EQ(c.m->candKeys[0].proper, 1);
        EXPECT_NEAR(c.m->candKeys[0].scale, size, 1e-12);
        // Of all the symmetries, the one without any turn must rank first: size times the identity
        // matrix.
        const Rows& A = c.m->candMatrices[0];
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                EXPECT_NEAR(A[i][j], i == j ? size : 0, 1e-12);
        const DVec3 t = searchImage3(A, c.m->candTranslations[0], {0, 0, 0});
        EXPECT_NEAR((t - DVec3(5, 1, 2)).norm(), 0, 1e-12);
        // Every kept candidate maps all eight corners: the cube's 48 symmetries.
        EXPECT_EQ(c.m->candKeys.size(), 48u);
    }
}

TEST(CopyMapping3Search, UserVertexPairsFixTheAnchors)
{
    CubeCopy c;
    // Source vertex 0 goes to destination vertex 3 at (5, 2, 2) and vertex 6 to vertex 5 at (6, 1,
    // 3). Both pairs are opposite corners at distance sqrt(3), so a transformation of scale 1 can
    // meet them, and each candidate has to.
    c.m->setVertexPairs({0, 6}, {3, 5}, 3);
    c.search();
    ASSERT_FALSE(c.m->candKeys.empty());
    for (std::size_t k = 0; k < c.m->candMatrices.size(); ++k) {
        const DVec3 a = searchImage3(c.m->candMatrices[k], c.m->candTranslations[k], {0, 0, 0});
        const DVec3 b = searchImage3(c.m->candMatrices[k], c.m->candTranslations[k], {1, 1, 1});
        EXPECT_NEAR((a - DVec3(5, 2, 2)).norm(), 0, 1e-12) << k;
        EXPECT_NEAR((b - DVec3(6, 1, 3)).norm(), 0, 1e-12) << k;
    }
}

TEST(CopyMapping3Search, MirrorsThatFixTheSharedVerticesRankFirst)
{
    // The lower block onto the upper one of the same geometry, sharing the face of vertices 4 .. 7.
    const auto g = stackedBlocks();
    // One object serves as source and destination and is allowed to count as one geometry, so
    // vertices 4 to 7 really are shared.
    TestMapping3 m(*g, *g, true, {0}, {1}, {});
    std::shared_ptr<vnutil::SimpleProgress> none;
    m.findCandidateTransformations(kCorners, {4, 5, 6, 7, 8, 9, 10, 11}, true, {4, 5, 6, 7}, {}, 1, 1, 1e-3, {},
                                   none);
    ASSERT_EQ(m.candKeys.size(), 48u);
    EXPECT_EQ(m.candKeys[0].proper, 2);
    // The best candidate takes z to 2 - z: it fixes the shared face at z = 1 and sends the bottom
    // at z = 0 to the top at z = 2.
    EXPECT_EQ(m.candMatrices[0], (Rows{{1, 0, 0}, {0, 1, 0}, {0, 0, -1}}));
    EXPECT_NEAR(searchImage3(m.candMatrices[0], m.candTranslations[0], {0, 0, 0}).z(), 2, 1e-12);
    // The mirror through the shared face turned about the vertical axis: four marked 2; the
    // other mirrors 1, like the 24 rotations.
    int marked = 0, others = 0;
    // A key with any value but 1 or 2 adds nothing to either counter, so the totals 4 and 44 also
    // prove that all 48 keys hold one of the two.
    for (const auto& key : m.candKeys)
        (key.proper == 2 ? marked : others) += key.proper == 2 || key.proper == 1;
    EXPECT_EQ(marked, 4);
    EXPECT_EQ(others, 44);
}

TEST(CopyMapping3Search, Failures)
{
    // All destination vertices on one line.
    const auto src = vertices3({0, 0, 0, 1, 0, 0, 2, 0, 0});
    // The same line raised by 5. Points on one line span no triangle and leave the turn about that
    // line open, so the search has to fail.
    const auto dst = vertices3({0, 0, 5, 1, 0, 5, 2, 0, 5});
    TestMapping3 m(*src, *dst, false, {}, {}, {});
    std::shared_ptr<vnutil::SimpleProgress> none;
    expectFailure3([&] { m.findCandidateTransformations({0, 1, 2}, {0, 1, 2}, false, {}, {}, 1, 1, 1e-3, {}, none); },
                   "Failed_to_copy_mesh", "Target vertex mapping failed.");
    // A guide point off the line gives a triangle.
    m.findCandidateTransformations({0, 1, 2}, {0, 1, 2}, false, {}, {{0, 1, 0}}, 1, 1, 1e-3, {{0, 1, 5}}, none);
    // The same mapping is searched again after its failure, so a failed search must leave it
    // usable. The guide pair (0, 1, 0) and (0, 1, 5) settles the turn, and its image is checked
    // below.
    ASSERT_FALSE(m.candKeys.empty());
    EXPECT_NEAR(searchImage3(m.candMatrices[0], m.candTranslations[0], {0, 1, 0}).z(), 5, 1e-12);

}

}  // namespace
