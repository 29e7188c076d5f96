/*
 * Exercises the mapping of whole source domains onto one destination domain. Each test builds two
 * small parts, lets the mapping look for a transformation that carries vertices and edges across,
 * and then inspects the chosen matrix, the vertex and edge maps and the list of candidates. An
 * empty candidate list after a failure shows that the request was refused before any
 * transformation was tried, while a filled one shows that candidates existed but did not work.
 * Copy data passed in by the caller is filled only on request.
 */
#include "tqgeom/copymapping2.h"

#include "copymapping2testing.h"
#include "tqmesh/TnVnCopyData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <tuple>
#include <vector>

namespace {

using Rows = std::vector<std::vector<double>>;

// One domain bounded by one closed circle edge with a single vertex.
std::shared_ptr<Tolvex2Part> circleDomain(double cx)
{
    tqtolvexgeom::PartTables t;
    t.vertices.push_back({{cx + 1, 0.0, 0.0}});
    // The vertex lies at angle 0 of the circle, for cx = 5 at (6, 0), so the full turn starts and
    // ends on it.
    const auto arc = std::make_shared<TolvexArc2>(vnvec::DVec2(cx, 0), 1.0, 0.0, 2 * std::numbers::pi);
    t.edges.push_back(tqtolvexgeom::edge2(0, 0, arc, 0.0, 2 * std::numbers::pi, 0, 1));
    t.numDomains = 1;
    return Tolvex2Part::fromTables(std::move(t));
}

// Two unit squares side by side: domain 1 left, domain 2 right, edge 1 (1-4) between them.
std::shared_ptr<Tolvex2Part> twoSquares()
{
    // Each row gives start vertex, end vertex, the domain on the right and the domain on the left,
    // with 0 for outside. Edge 1 runs upwards from (1, 0) to (1, 1), so domain 2 is on its right
    // and domain 1 on its left.
    return sided({{0, 0}, {1, 0}, {2, 0}, {2, 1}, {1, 1}, {0, 1}},
                 {{0, 1, 0, 1}, {1, 4, 2, 1}, {4, 5, 0, 1}, {5, 0, 0, 1}, {1, 2, 0, 2}, {2, 3, 0, 2}, {3, 4, 0, 2}},
                 2);
}

// Keeps both parts together with the mapping built from them. The mapping is declared last and is
// therefore destroyed first, while the parts still exist.
struct DomainCopy {
    std::shared_ptr<Tolvex2Part> src, dst;
    std::unique_ptr<TestMapping2> m;

    // Domain lists count from 0, unlike the side numbers in the edge tables, where 0 means
    // outside.
    DomainCopy(std::shared_ptr<Tolvex2Part> s, std::shared_ptr<Tolvex2Part> d, std::vector<int> srcDoms = {0},
               std::vector<int> dstDoms = {0})
        : src(std::move(s)), dst(std::move(d))
    {
        m = std::make_unique<TestMapping2>(*src, *dst, true, srcDoms, dstDoms, std::vector<std::vector<int>>{});
        m->adjacencyOfGeometries();
    }

    void map(TnVnCopyData& data, bool want) { m->mapDomain(data, want); }
    // For tests that look only at the mapping's own fields; the copy data is not requested and is
    // dropped.
    void map()
    {
        TnVnCopyData data;
        map(data, false);
    }

    // Every mapped destination vertex is the image of its source vertex.
    void expectVerticesCarried() const
    {
        Array<double, 2> s, d;
        src->getVtxCoord(s);
        dst->getVtxCoord(d);
        const auto& A = m->transfMatr;
        const auto& t = m->translVect;
        for (std::size_t v = 0; v < m->vtxMap.size(); ++v) {
            const int w = m->vtxMap[v];
            // The map is indexed by destination vertex and a negative entry means unmapped.
            // Stopping here keeps such an entry from being used as a column index.
            ASSERT_GE(w, 0);
            EXPECT_NEAR(A[0][0] * s(0, w) + A[0][1] * s(1, w) + t[0], d(0, v), 1e-9);
            EXPECT_NEAR(A[1][0] * s(0, w) + A[1][1] * s(1, w) + t[1], d(1, v), 1e-9);
        }
    }
};

TEST(CopyMapping2Domain, MaxSquaredDistance)
{
    Array<double, 2> coords(2, 3);
    const double xy[3][2] = {{0, 0}, {3, 4}, {1, 1}};
    for (int v = 0; v < 3; ++v) {
        coords(0, v) = xy[v][0];
        coords(1, v) = xy[v][1];
    }
    // Vertices 0 and 1 give 9 + 16 = 25, and vertices 2 and 0 give 1 + 1 = 2. Fewer than two
    // vertices have no distance, so the result is 0.
    EXPECT_EQ(vngeom::CopyMapping2::maxSquaredDistance(coords, {0, 1, 2}), 25.0);
    EXPECT_EQ(vngeom::CopyMapping2::maxSquaredDistance(coords, {2, 0}), 2.0);
    EXPECT_EQ(vngeom::CopyMapping2::maxSquaredDistance(coords, {1}), 0.0);
    EXPECT_EQ(vngeom::CopyMapping2::maxSquaredDistance(coords, {}), 0.0);
}

TEST(CopyMapping2Domain, RefusalsBeforeAnyCandidate)
{
    const auto two = twoSquares();
    const char* oneDst = "Only one destination edge can be specified.";
    using Case = std::tuple<std::vector<int>, std::vector<int>, std::string>;
    for (const auto& [srcDoms, dstDoms, detail] : std::vector<Case>{
             {{0}, {0, 1}, oneDst}, {{0}, {}, oneDst}, {{}, {1}, "A source edge must be specified."}}) {
        SCOPED_TRACE(detail);
        DomainCopy c(two, rectangle(10, 0, 11, 1), srcDoms, dstDoms);
        expectFailure2([&] { c.map(); }, "Failed_to_copy_mesh", detail);
    }

    // A square with a square hole onto a plain square.
    const auto holed = sided({{0, 0}, {3, 0}, {3, 3}, {0, 3}, {1, 1}, {2, 1}, {2, 2}, {1, 2}},
                             {{0, 1, 0, 1}, {1, 2, 0, 1}, {2, 3, 0, 1}, {3, 0, 0, 1}, {4, 5, 1, 0}, {5, 6, 1, 0},
                              {6, 7, 1, 0}, {7, 4, 1, 0}},
                             1);
    // The source has an outer and an inner loop of four edges each, the destination a single loop.
    DomainCopy hole(holed, rectangle(10, 0, 13, 3));
    expectFailure2([&] { hole.map(); }, "Failed_to_copy_mesh",
                   "Source and destination domains have different number of boundary loops.");
    EXPECT_TRUE(hole.m->candMatrices.empty());

    // One geometry: a triangle onto a square.
    const auto shapes = polygons({{0, 0}, {1, 0}, {0, 1}, {5, 0}, {6, 0}, {6, 1}, {5, 1}}, {{0, 1, 2}, {3, 4, 5, 6}});
    // The same part serves as source and destination, which is allowed; the refusal comes from
    // three edges facing four.
    DomainCopy same(shapes, shapes, {0}, {1});
    expectFailure2([&] { same.map(); }, "Failed_to_copy_mesh", "Source and destination domains are not compatible.");
    EXPECT_TRUE(same.m->candMatrices.empty());

    // A circle with one vertex offers a single point pair, too few to fix a transformation. The
    // hint setting changes only the message, not the outcome.
    for (bool hint : {true, false}) {
        DomainCopy circle(circleDomain(0), circleDomain(5));
        circle.m->setShowMappingHint(hint);
        expectFailure2([&] { circle.map(); }, "Failed_to_copy_mesh",
                       hint ? "You need to specify an edge mapping."
                            : "Not enough information available to compute an entity mapping.");
    }
}

TEST(CopyMapping2Domain, ScaleTest)
{
    // Doubling the width but not the height is no uniform scaling, so no candidate is even formed.
    DomainCopy stretched(rectangle(0, 0, 2, 1), rectangle(10, 0, 14, 1));
    expectFailure2([&] { stretched.map(); }, "Failed_to_copy_mesh",
                   "Source and destination domains are not compatible.");
    EXPECT_TRUE(stretched.m->candMatrices.empty());

    DomainCopy scaled(rectangle(0, 0, 2, 1), rectangle(10, 0, 14, 2));
    scaled.map();
    const auto& A = scaled.m->transfMatr;
    // The scale is 2 in both directions, so the determinant is 4 in size. Its sign is dropped
    // because a mirrored copy would be as valid.
    EXPECT_NEAR(std::abs(A[0][0] * A[1][1] - A[0][1] * A[1][0]), 4.0, 1e-9);
    scaled.expectVerticesCarried();
    for (const auto& entry : scaled.m->edgMap)
        EXPECT_EQ(entry.size(), 2u);
}

TEST(CopyMapping2Domain, AdjacentSourceDomainsLeaveTheSharedEdge)
{
    DomainCopy c(twoSquares(), rectangle(10, 0, 12, 1), {0, 1});
    c.map();
    c.expectVerticesCarried();
    // Bottom, right, top, left of the rectangle; the shared source edge 1 appears nowhere.
    ASSERT_EQ(c.m->edgMap.size(), 4u);
    // Two source edges cover the bottom, each taking two numbers, the edge and its orientation.
    EXPECT_EQ(c.m->edgMap[0].size(), 4u);
    std::vector<int> bottom = {c.m->edgMap[0][0], c.m->edgMap[0][2]};
    // Sorted because the order of the two edges along the bottom is not what is being tested.
    std::sort(bottom.begin(), bottom.end());
    EXPECT_EQ(bottom, (std::vector<int>{0, 4}));
    for (const auto& entry : c.m->edgMap)
        for (std::size_t k = 0; k < entry.size(); k += 2)
            EXPECT_NE(entry[k], 1);
}

TEST(CopyMapping2Domain, CopyDataRecordsEveryWorkingCandidate)
{
    // One recognisable entry in every list makes it visible which lists a call replaces and which
    // it leaves alone.
    const TnVnCopyData filled{{{{9.0}}}, {{9.0}}, {{9}}, {{{9}}}, {{7, 7}}};

    DomainCopy plain(rectangle(0, 0, 1, 1), rectangle(5, 5, 6, 6));
    TnVnCopyData untouched = filled;
    plain.map(untouched, false);
    EXPECT_EQ(untouched.transfMatrices, filled.transfMatrices);
    EXPECT_EQ(untouched.vtxMaps, filled.vtxMaps);
    EXPECT_EQ(untouched.edgMaps, filled.edgMaps);
    EXPECT_EQ(plain.m->transfMatr, (Rows{{1, 0}, {0, 1}}));

    DomainCopy all(rectangle(0, 0, 1, 1), rectangle(5, 5, 6, 6));
    TnVnCopyData data = filled;
    all.map(data, true);
    // A square can be laid onto an equal square in eight ways, four rotations and four
    // reflections. Eight entries rather than nine in the lists below show that the old content was
    // replaced, not extended.
    ASSERT_EQ(all.m->candMatrices.size(), 8u);
    EXPECT_EQ(data.transfMatrices, all.m->candMatrices);
    EXPECT_EQ(data.translVectors, all.m->candTranslations);
    ASSERT_EQ(data.vtxMaps.size(), 8u);
    ASSERT_EQ(data.edgMaps.size(), 8u);
    // Face maps play no part in a two-dimensional copy, so their old entry stays.
    EXPECT_EQ(data.facMaps, filled.facMaps);
    // Every copy differs; the fields hold the first, the translation.
    for (std::size_t k = 1; k < 8; ++k)
        EXPECT_NE(data.vtxMaps[k], data.vtxMaps[0]);
    EXPECT_EQ(all.m->transfMatr, (Rows{{1, 0}, {0, 1}}));
    EXPECT_EQ(all.m->translVect, (std::vector<double>{5, 5}));
    EXPECT_EQ(all.m->vtxMap, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(all.m->vtxMap, data.vtxMaps[0]);
    EXPECT_EQ(all.m->edgMap, data.edgMaps[0]);
    // Asking for the copy data must not alter which mapping is chosen.
    EXPECT_EQ(all.m->edgMap, plain.m->edgMap);
}

TEST(CopyMapping2Domain, VerticesMapButAnEdgeDoesNot)
{
    // The destination square's bottom edge bulges 0.3 below its chord.
    tqtolvexgeom::PartTables t = tqtolvexgeom::rectangleTables(5, 0, 6, 1);
    // Radius of the arc over a chord of length 1 with height 0.3: (0.5² + 0.3²) / (2 · 0.3), about
    // 0.567. The centre then lies at y = r - 0.3, about 0.267, and the lowest point at y = -0.3.
    const double r = (0.25 + 0.09) / 0.6;
    const double start = std::atan2(-(r - 0.3), -0.5);
    const double sweep = std::atan2(-(r - 0.3), 0.5) - start;
    const auto arc = std::make_shared<TolvexArc2>(vnvec::DVec2(5.5, r - 0.3), r, start, sweep);
    // Keeps the end vertices and side domains of the straight edge, so only the shape between the
    // corners differs. The parameter runs over the arc length, r times the sweep.
    t.edges[0] = tqtolvexgeom::edge2(0, 1, arc, 0.0, r * sweep, 0, 1);
    DomainCopy c(rectangle(0, 0, 1, 1), Tolvex2Part::fromTables(std::move(t)));
    expectFailure2([&] { c.map(); }, "Failed_to_deduce_edge_mapping",
                   "Source and destination domains are not compatible.");
    // The corners still form a square, so all eight candidates arise from the vertices and each
    // fails at the curved edge, under a different error name than the earlier refusals.
    EXPECT_EQ(c.m->candMatrices.size(), 8u);
}

}  // namespace
