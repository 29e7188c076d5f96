/*
 * Checks the parts of a copy mapping that rank candidate transformations and measure the entities
 * involved. The ranking tests set the candidate lists or the current matrix directly through the
 * open fields, then look at the order, the snapped keys or the sign score. The transformation
 * checks set a homogeneous matrix first and compare points or other transformations with it. The
 * remaining tests collect boundaries and adjacent entities from the filled caches, and compute
 * edge lengths and face perimeters on small parts whose numbers can be worked out by hand.
 */
#include "tqgeom/copymapping.h"

#include "copymappingtesting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace {

using Rows = std::vector<std::vector<double>>;
using Key = vngeom::MeshCopyTransformationProperties;
using tqtolvexgeom::blockTables;
using tqtolvexgeom::rectangleTables;

std::shared_ptr<Tolvex3Part> unitBlock() { return Tolvex3Part::fromTables(blockTables({0, 0, 0}, {1, 1, 1})); }

TEST(CopyMappingRanking, SignScores)
{
    const auto plane = Tolvex2Part::fromTables(rectangleTables(0, 0, 1, 1));
    const auto block = unitBlock();
    struct Case {
        const GeomMesh& g;
        Rows A;
        int score;
    };
    // Only signs count: the two opposite quarter turns score 3 and -3. Entries of 1e-7 are treated
    // as zero, so that matrix scores 7 like the identity.
    for (const Case& c : {Case{*plane, {{1, 0}, {0, 1}}, 7}, Case{*block, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, 12},
                          Case{*plane, {{0, -1}, {1, 0}}, 3}, Case{*plane, {{0, 1}, {-1, 0}}, -3},
                          Case{*plane, {{0, 0}, {0, 0}}, 0}, Case{*plane, {{1, 1e-7}, {-1e-7, 1}}, 7},
                          Case{*block, {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}, 6},
                          Case{*block, {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}}, -3}}) {
        TestMapping m(c.g);
        // matrixSignScore reads the current matrix field, so no candidate list is needed.
        m.transfMatr = c.A;
        EXPECT_EQ(m.matrixSignScore(), c.score) << testing::PrintToString(c.A);
    }
}

TEST(CopyMappingRanking, CandidatesRankByScaleOrientationTraceAndSignScore)
{
    const auto g = Tolvex2Part::fromTables(rectangleTables(0, 0, 1, 1));
    TestMapping m(*g, *g, true, {}, {}, {});
    // The keys below differ in scale by 1e-9, which has to lie under the geometry's tolerance for
    // those scales to fall into one group.
    ASSERT_GT(g->getResTol(), 1e-9);
    // scale, proper, trace, signScore
    const std::vector<Key> keys = {
        {2.0, 1, 2.0, 7, 0},        // larger scale: last
        {1.0 + 1e-9, 0, 2.0, 7, 0}, // snapped to scale 1, mirrored
        {1.0, 1, -2.0, -3, 0},      // orientation kept, half turn
        {1.0, 1, 2.0 - 1e-5, 3, 0}, // trace snapped to 2, lower sign score
        {1.0, 2, -2.0, 0, 0},       // mirrored, passed the extra test
        {1.0, 1, 2.0, 7, 0},
    };
    m.candKeys = keys;
    for (std::size_t k = 0; k < keys.size(); ++k) {
        // Each matrix and translation carries the number of its key, so entries that got separated
        // during the sort would show.
        m.candMatrices.push_back({{double(k)}});
        m.candTranslations.push_back({double(k), -double(k)});
    }
    m.sortCandidates();

    // Scale separates key 0 from the rest. Then proper ranks 2 before 1 before 0, which places 4
    // first and 1 fifth. Among 5, 3 and 2 the larger trace leads, and 5 beats 3 on sign score once
    // their traces are snapped together.
    const std::vector<int> order = {4, 5, 3, 2, 1, 0};
    ASSERT_EQ(m.candKeys.size(), order.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        // The index is filled by the sort with the position before sorting; the keys went in with
        // 0.
        EXPECT_EQ(m.candKeys[i].index, order[i]);
        EXPECT_EQ(m.candMatrices[i], (Rows{{double(order[i])}}));
        EXPECT_EQ(m.candTranslations[i], (std::vector<double>{double(order[i]), -double(order[i])}));
    }
    // Snapped values take the first value of their group exactly.
    for (std::size_t i = 0; i < 5; ++i)
        EXPECT_EQ(m.candKeys[i].scale, 1.0 + 1e-9);
    // This is the former key 3, which went in with a trace of 2 - 1e-5.
    EXPECT_EQ(m.candKeys[2].trace, 2.0);
    EXPECT_EQ(m.candKeys[5].scale, 2.0);

    // Nothing to rank; lists of different lengths are refused.
    TestMapping empty(*g, *g, true, {}, {}, {});
    empty.sortCandidates();
    EXPECT_TRUE(empty.candMatrices.empty());
    empty.candKeys.resize(2);
    // Two keys and two matrices now face an empty list of translations.
    empty.candMatrices.resize(2);
    expectFailure([&] { empty.sortCandidates(); }, "Internal_error_accessing_mesh_fields");
}

TEST(CopyMappingRanking, PointAndTransformationChecks)
{
    const auto g = Tolvex2Part::fromTables(rectangleTables(0, 0, 4, 4));
    TestMapping m(*g, *g, true, {}, {}, {});
    m.setMatrixHom(matrix({{0, -1, 2}, {1, 0, 3}, {0, 0, 1}}));
    Array<double, 1> p(2), q(2);
    p(0) = 1.0;
    p(1) = 0.0;
    q(0) = 2.0;
    q(1) = 4.5;
    // A p + t = (2, 4): q lies 0.5 off.
    EXPECT_TRUE(m.mapsPoint(p, q, 0.5));
    EXPECT_FALSE(m.mapsPoint(p, q, 0.5 - 1e-12));

    EXPECT_TRUE(m.sameTransformation2({{0, -1}, {1, 0}}, {2, 3}));
    EXPECT_FALSE(m.sameTransformation2({{0, 1}, {-1, 0}}, {2, 3}));
    // A matrix with a row missing is simply not the same transformation; it does not raise a
    // failure.
    EXPECT_FALSE(m.sameTransformation2({{0, -1}}, {2, 3}));

    // Against the zero transformation the differences are the given entries, exactly.
    const double tol = m.absTol;
    ASSERT_GT(tol, 0.0);
    m.setMatrixHom(Array<double, 2>(3, 3));
    // The absolute differences are added up and must stay below the tolerance. Here they come to
    // three quarters of it; one more quarter in the next check reaches it exactly and is refused.
    EXPECT_TRUE(m.sameTransformation2({{tol / 4, 0}, {0, 0}}, {0, tol / 2}));
    EXPECT_FALSE(m.sameTransformation2({{tol / 4, 0}, {0, tol / 4}}, {0, tol / 2}));
    EXPECT_FALSE(m.sameTransformation2({{0, 0}, {0, 0}}, {-tol, 0}));
}

// The rectangle's domain 1 with an edge inside it from vertex 0 to (1, 1).
std::shared_ptr<Tolvex2Part> slitRectangle()
{
    auto t = rectangleTables(0, 0, 4, 2);
    t.vertices.push_back({{1, 1, 0}});
    // The new vertex and the new edge both get number 4. Domain 1 lies on both sides of the edge,
    // so it is inside the domain and not on its boundary.
    t.edges.push_back(tqtolvexgeom::edge2(
        0, 4, std::make_shared<TolvexLine2>(vnvec::DVec2(0, 0), vnvec::DVec2(1, 1)), 0.0, std::sqrt(2.0), 1, 1));
    return Tolvex2Part::fromTables(t);
}

TEST(CopyMappingRanking, EntityBoundariesFromTheCaches)
{
    const auto g = slitRectangle();
    TestMapping m(*g, *g, true, {}, {}, {});
    m.fillAdjacency();

    // Both lists start with made-up entries, which must be replaced and not added to.
    vngeom::CopyMapping::EntityBoundaries out = {{9, {{9}, {9}}}};
    vngeom::CopyMapping::EntityBoundaryEdges bnd = {{9, {9}}};
    m.collectEntityBoundaries(m.srcAdj, {0}, 2, out, bnd);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].first, 0);
    std::vector<int> vertices = out[0].second.first;
    std::vector<int> edges = out[0].second.second;
    // The collected order is not part of the expectation for a domain, so the lists are sorted
    // before comparison.
    std::sort(vertices.begin(), vertices.end());
    std::sort(edges.begin(), edges.end());
    EXPECT_EQ(vertices, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(edges, (std::vector<int>{0, 1, 2, 3, 4}));
    ASSERT_EQ(bnd.size(), 1u);
    std::vector<int> boundary = bnd[0].second;
    std::sort(boundary.begin(), boundary.end());
    // The inner edge 4 is among the domain's edges above but not here, as it has the domain on
    // both sides.
    EXPECT_EQ(boundary, (std::vector<int>{0, 1, 2, 3}));

    // The results follow the order of the request, 4 before 1, and an edge counts as its own
    // boundary.
    m.collectEntityBoundaries(m.dstAdj, {4, 1}, 1, out, bnd);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0], (std::pair(4, std::pair(std::vector<int>{0, 4}, std::vector<int>{4}))));
    EXPECT_EQ(out[1], (std::pair(1, std::pair(std::vector<int>{1, 2}, std::vector<int>{1}))));
    EXPECT_EQ(bnd, (vngeom::CopyMapping::EntityBoundaryEdges{{4, {4}}, {1, {1}}}));

    // Outside 1 .. sdim nothing changes.
    for (int dim : {0, 3})
        m.collectEntityBoundaries(m.srcAdj, {0}, dim, out, bnd);
    EXPECT_EQ(out.size(), 2u);

    std::vector<int> adjacent = {-5};
    m.collectAdjacentEntities(m.srcAdj, {3, 0, 4}, 1, adjacent, 0);
    // Edges 3, 0 and 4 meet at vertex 0, which must appear once. The result is sorted and replaces
    // the old content.
    EXPECT_EQ(adjacent, (std::vector<int>{0, 1, 3, 4}));
    m.collectAdjacentEntities(m.srcAdj, {0}, 2, adjacent, 0);
    EXPECT_EQ(adjacent, (std::vector<int>{0, 1, 2, 3, 4}));
    for (const auto& [dim, dim2] : {std::pair(0, 1), std::pair(3, 0), std::pair(1, 3), std::pair(1, -1)}) {
        // The marker is set again for each pair, so a call that cleared the list for a dimension
        // out of range would be noticed.
        adjacent = {-5};
        m.collectAdjacentEntities(m.srcAdj, {0}, dim, adjacent, dim2);
        EXPECT_EQ(adjacent, std::vector<int>{-5}) << dim << " " << dim2;
    }
    // The part has a single domain, number 0, so asking for domain 1 is refused.
    expectFailure([&] { m.collectAdjacentEntities(m.srcAdj, {1}, 2, adjacent, 1); },
                  "Internal_error_accessing_mesh_fields");

    EXPECT_EQ(vngeom::CopyMapping::maxEdgeLength(*g, {}), 0.0);
    // Edges 3 and 1 are the short sides of length 2 and edge 4 has length 1.41; the sides of
    // length 4 are not listed.
    EXPECT_DOUBLE_EQ(vngeom::CopyMapping::maxEdgeLength(*g, {3, 4, 1}), 2.0);
}

TEST(CopyMappingRanking, FacePerimeters)
{
    const auto src = unitBlock();
    const auto dst = Tolvex3Part::fromTables(blockTables({5, 5, 5}, {7, 7, 7}));
    const TestMapping m(*src, *dst, false, {}, {}, {});
    const auto& srcAdj = *src->getDomAdj();
    // Bottom and front share edge 0: 4 + 4 - 2.
    EXPECT_DOUBLE_EQ(m.facePerimeter(*src, srcAdj, {0}), 4.0);
    // An edge shared by two of the listed faces drops out for both, which is why the sum loses 2
    // and not 1.
    EXPECT_DOUBLE_EQ(m.facePerimeter(*src, srcAdj, {0, 2}), 6.0);
    // On the closed surface of the block each edge belongs to two listed faces, so nothing
    // remains.
    EXPECT_DOUBLE_EQ(m.facePerimeter(*src, srcAdj, {0, 1, 2, 3, 4, 5}), 0.0);
    // The ratio is destination over source: one face of the block with side 2 has perimeter 8, the
    // two source faces have 6.
    EXPECT_DOUBLE_EQ(m.perimeterRatio(srcAdj, *dst->getDomAdj(), {0, 2}, {1}), 8.0 / 6.0);

    const auto plane = Tolvex2Part::fromTables(rectangleTables(0, 0, 1, 1));
    const TestMapping flat(*plane, *plane, true, {}, {}, {});
    expectFailure([&] { flat.facePerimeter(*plane, *plane->getDomAdj(), {0}); }, "Not_implemnted");
}

// A face with an edge inside it: that edge does not count.
TEST(CopyMappingRanking, InnerEdgesOfAFaceDoNotCount)
{
    auto t = blockTables({0, 0, 0}, {1, 1, 1});
    t.vertices.push_back({{0.5, 0.5, 0}});
    tqtolvexgeom::PartTables::Edge inner;
    // The block has vertices 0 to 7 and edges 0 to 11, so the added vertex is number 8 and the
    // added edge number 12. It runs from a corner to the middle of the bottom face.
    inner.start = 0;
    inner.end = 8;
    inner.curve3 = std::make_shared<TolvexLine3>(vnvec::DVec3(0, 0, 0), vnvec::DVec3(0.5, 0.5, 0));
    inner.t1 = std::sqrt(0.5);
    t.edges.push_back(inner);
    t.faces[0].edges.emplace_back(12, 2);
    const auto g = Tolvex3Part::fromTables(t);
    const TestMapping m(*g);
    // Counting the inner edge once would give about 4.71.
    EXPECT_DOUBLE_EQ(m.facePerimeter(*g, *g->getDomAdj(), {0}), 4.0);
}

}  // namespace
