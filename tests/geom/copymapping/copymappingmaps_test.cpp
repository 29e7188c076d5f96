/*
 * Checks how a copy mapping assigns source vertices and edges to destination ones under a given
 * transformation. The vertex tests compare the vertex map with hand-worked maps or with a plain
 * scan over the listed vertices, including what the map holds after a failure. The edge tests
 * first fill the adjacency caches and set the homogeneous matrix, then get a vertex map by hand,
 * from mapVertices or inside deduceEdgMap, since the walk along each destination edge starts from
 * mapped vertices. Results are read straight from the open fields vtxMap and edgMap, where a chain
 * is a flat list of source edge and direction pairs.
 */
#include "tqgeom/copymapping.h"

#include "copymappingtesting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <numbers>
#include <random>
#include <vector>

namespace {

using Chains = std::vector<std::vector<int>>;
using tqtolvexgeom::edge2;

// Serves as the start value of the scan for the nearest vertex and as the expected edge tolerance
// and shortest length when no edges are listed.
constexpr double inf = std::numeric_limits<double>::infinity();

// Vertex map of a scan in list order, the first strictly nearest winning; false at the first
// destination vertex beyond tol, the map then holding what was written.
bool bruteVertexMap(const Array<double, 2>& M, const Array<double, 2>& src, const Array<double, 2>& dst,
                    const std::vector<int>& srcVtx, const std::vector<int>& dstVtx, double tol, std::vector<int>& map)
{
    const std::size_t n = src.dim(0);
    // The map has an entry for each destination vertex of the geometry, so vertices missing from
    // dstVtx keep -1.
    map.assign(dst.dim(1), -1);
    // Images are packed n values per vertex in the order of srcVtx, so block k belongs to
    // srcVtx[k] and not to source vertex k.
    std::vector<double> moved;
    for (int s : srcVtx)
        for (std::size_t i = 0; i < n; ++i) {
            double sum = 0;
            for (std::size_t j = 0; j < n; ++j)
                sum += M(i, j) * src(j, s);
            // Column n of the homogeneous matrix holds the translation; its last row is not read,
            // so the transformation is taken as affine.
            moved.push_back(sum + M(i, n));
        }
    std::vector<double> target(n);
    for (int d : dstVtx) {
        for (std::size_t i = 0; i < n; ++i)
            target[i] = dst(i, d);
        const double* want = target.data();
        // With no source vertices best stays infinite, so the check after the loop fails for a
        // finite tolerance and map[d] keeps -1.
        double best = inf;
        for (std::size_t k = 0; k < srcVtx.size(); ++k) {
            const double* x = moved.data() + k * n;
            double dist2 = 0;
            for (std::size_t i = 0; i < n; ++i) {
                const double diff = want[i] - x[i];
                dist2 += diff * diff;
            }
            // The strict comparison leaves a tie with the vertex listed first. Source vertices 2
            // and 1 at the same distance give 2 for the list {2, 1, 3} and 1 for {1, 2, 3}.
            if (dist2 < best) {
                best = dist2;
                map[d] = srcVtx[k];
            }
        }
        // Both sides are squared, and a distance equal to tol passes. The nearest vertex is
        // already in the map here, so a failing vertex leaves its entry behind while the later
        // ones stay -1.
        if (best > tol * tol)
            return false;
    }
    return true;
}

TEST(CopyMappingVertices, NearestSourceVertexWithinTheTolerance)
{
    // Source vertices 1 and 2 lie at distance 1 from destination vertex 0 once moved by +10 in x.
    const auto src = segments({{-10, 0}, {-9, 0}, {-11, 0}, {-7, 0}}, {});
    // The source images are (0, 0), (1, 0), (-1, 0) and (3, 0). Destination vertex 1 is met
    // exactly by source vertex 3, and vertex 2 at (9, 9) is far from all four images.
    const auto dst = segments({{0, 0}, {3, 0}, {9, 9}, {0.5, 0}}, {});
    TestMapping m(*src, *dst, false, {}, {}, {});
    const Array<double, 2> M = matrix({{1, 0, 10}, {0, 1, 0}, {0, 0, 1}});

    // Source vertex 0 would land exactly on destination vertex 0 but is not listed, so it must not
    // be chosen. The tolerance equals the distance 1, which shows that the limit itself is
    // accepted.
    m.mapVertices(M, {2, 1, 3}, {1, 0}, 1.0);
    EXPECT_EQ(m.vtxMap, (std::vector<int>{2, 3, -1, -1}));
    m.mapVertices(M, {1, 2, 3}, {1, 0}, 1.0);
    EXPECT_EQ(m.vtxMap, (std::vector<int>{1, 3, -1, -1}));

    // Slightly closer than the distance fails at vertex 0, its nearest vertex written.
    expectFailure([&] { m.mapVertices(M, {1, 2, 3}, {1, 0, 3}, 1.0 - 1e-9); },
                  "Transformation_does_not_map_source_onto_destination");
    // Vertex 3 at (0.5, 0) has an image at distance 0.5, yet stays -1 because the failure at
    // vertex 0 ends the run before its turn.
    EXPECT_EQ(m.vtxMap, (std::vector<int>{1, 3, -1, -1}));
    // The yes or no query must agree with mapVertices on both sides of the limit, without
    // throwing.
    EXPECT_TRUE(m.mapsAllVertices(M, {1, 2, 3}, {1, 0}, 1.0));
    EXPECT_FALSE(m.mapsAllVertices(M, {1, 2, 3}, {1, 0}, 1.0 - 1e-9));

    expectFailure([&] { m.mapVertices(M, {}, {0}, 1.0); }, "Transformation_does_not_map_source_onto_destination");
    // The map is reset to the destination's four vertices before the failure, so the entries of
    // the previous call are gone.
    EXPECT_EQ(m.vtxMap, std::vector<int>(4, -1));
    // With nothing to map the answer is true even at tolerance zero; one destination vertex
    // without source vertices fails at a huge tolerance.
    EXPECT_TRUE(m.mapsAllVertices(M, {1}, {}, 0.0));
    EXPECT_FALSE(m.mapsAllVertices(M, {}, {0}, 1e9));

    // Vertices outside the geometries and a matrix too small are refused.
    expectFailure([&] { m.mapVertices(M, {4}, {0}, 1.0); }, "Internal_error_accessing_mesh_fields");
    expectFailure([&] { m.mapVertices(M, {0}, {-1}, 1.0); }, "Internal_error_accessing_mesh_fields");
    // A mapping in 2D needs the translation column as well, so a 2 by 2 matrix has too few
    // entries.
    expectFailure([&] { m.mapVertices(Array<double, 2>(2, 2), {0}, {0}, 1.0); },
                  "Internal_error_accessing_mesh_fields");
}

// One parameter set of the large comparison. The count is that of the source vertices, and three
// quarters as many destination vertices are drawn from them.
struct MatchCase {
    const char* label;
    int dim;
    int count;
    double tol;
    // The largest offset of a destination vertex from its partner's image, relative to tol.
    double offset;
};

// Thousands of vertices under a rotation, scaling and translation, with repeated points and
// candidates crowding within the tolerance: the same maps as the scan, also when one
// destination vertex has no partner.
TEST(CopyMappingVertices, LargeSetsMapAsTheScanDoes)
{
    for (const MatchCase& c : {MatchCase{"3D, tight", 3, 4000, 1e-3, 0.4},
                               MatchCase{"3D, loose", 3, 3000, 7.0, 0.95},
                               MatchCase{"2D, collinear", 2, 3000, 0.05, 0.95}}) {
        SCOPED_TRACE(c.label);
        // The fixed seed gives the same points on each run of a build, so a mismatch can be
        // reproduced.
        std::mt19937 random(17);
        std::uniform_real_distribution<double> coord(0.0, 100.0);
        std::uniform_int_distribution<int> pick(0, c.count - 1);

        std::vector<double> srcCoords;
        for (int k = 0; k < c.count; ++k)
            for (int a = 0; a < 3; ++a) {
                // The 2D case puts all source points on the x axis, so the second coordinate
                // cannot tell them apart. Three values are stored per vertex in both dimensions,
                // which keeps the index k * 3 + a valid throughout.
                const bool flat = c.dim == 2 && a > 0;
                // Vertices 9, 19, 29 and so on repeat the one before them. Such twins tie exactly,
                // and only the order of the source list decides between them.
                srcCoords.push_back(flat ? 0.0 : (k % 10 == 9 ? srcCoords[(k - 1) * 3 + a] : coord(random)));
            }
        const double angle = 0.7;
        const double scale = 1.5;
        const Array<double, 2> M =
            c.dim == 3 ? matrix({{scale * std::cos(angle), -scale * std::sin(angle), 0, 4},
                                 {scale * std::sin(angle), scale * std::cos(angle), 0, -3},
                                 {0, 0, scale, 2},
                                 {0, 0, 0, 1}})
                       : matrix({{scale * std::cos(angle), -scale * std::sin(angle), 4},
                                 {scale * std::sin(angle), scale * std::cos(angle), -3},
                                 {0, 0, 1}});
        // Dividing by the root of 3 bounds the length of the whole offset, not just one
        // coordinate. For tolerance 7 and factor 0.95 each axis moves by at most about 3.84, the
        // vertex by at most 6.65, so its partner remains within reach.
        const double offset = c.offset * c.tol / std::sqrt(3.0);
        std::uniform_real_distribution<double> jitter(-offset, offset);
        std::vector<double> dstCoords;
        const int dstCount = c.count * 3 / 4;
        for (int d = 0; d < dstCount; ++d) {
            const int k = pick(random);
            for (int a = 0; a < c.dim; ++a) {
                double sum = M(a, c.dim);
                for (int j = 0; j < c.dim; ++j)
                    sum += M(a, j) * srcCoords[k * 3 + j];
                dstCoords.push_back(sum + jitter(random));
            }
            if (c.dim == 2)
                dstCoords.push_back(0.0);
        }
        std::vector<int> srcVtx(c.count);
        // 7919 shares no factor with 4000 or 3000, so this is a permutation. It makes list order
        // differ from index order, which matters for the twins.
        for (int k = 0; k < c.count; ++k)
            srcVtx[k] = (k * 7919) % c.count;
        std::vector<int> dstVtx;
        // The start is odd for the counts used (2999 or 2249), so the step is 2 and only odd
        // vertices are listed, in falling order. The even ones must stay -1 in the map.
        for (int d = dstCount - 1; d >= 0; d -= 1 + d % 2)
            dstVtx.push_back(d);

        std::unique_ptr<TestMapping> m;
        std::shared_ptr<Geom> src;
        std::shared_ptr<Geom> dst;
        if (c.dim == 3) {
            src = vertices3(srcCoords);
            dst = vertices3(dstCoords);
        } else {
            std::vector<Point2> s, d;
            for (std::size_t k = 0; k < srcCoords.size(); k += 3)
                s.emplace_back(srcCoords[k], 0.0);
            for (std::size_t k = 0; k < dstCoords.size(); k += 3)
                d.emplace_back(dstCoords[k], dstCoords[k + 1]);
            src = segments(s, {});
            dst = segments(d, {});
        }
        m = std::make_unique<TestMapping>(*src, *dst, false, std::vector<int>{}, std::vector<int>{}, Chains{});

        std::vector<int> expected;
        // The scan works on the mapping's own coordinate arrays, so both sides start from the same
        // numbers. Its success also ensures that a partner exists for each listed vertex before
        // mapVertices is called.
        ASSERT_TRUE(bruteVertexMap(M, m->srcVtxCoord, m->dstVtxCoord, srcVtx, dstVtx, c.tol, expected));
        m->mapVertices(M, srcVtx, dstVtx, c.tol);
        EXPECT_EQ(m->vtxMap, expected);
        EXPECT_TRUE(m->mapsAllVertices(M, srcVtx, dstVtx, c.tol));

        // Without every tenth source vertex some destination vertex lies beyond the tolerance.
        std::vector<int> fewer;
        // Twins have indices ending in 8 and 9, so dropping those ending in 3 leaves no duplicate
        // at the removed points.
        for (int k = 0; k < c.count; ++k)
            if (srcVtx[k] % 10 != 3)
                fewer.push_back(srcVtx[k]);
        // At a loose tolerance another vertex may stand in for a removed one, so the scan decides
        // whether success or failure is expected.
        const bool complete = bruteVertexMap(M, m->srcVtxCoord, m->dstVtxCoord, fewer, dstVtx, c.tol, expected);
        EXPECT_EQ(m->mapsAllVertices(M, fewer, dstVtx, c.tol), complete);
        if (complete) {
            m->mapVertices(M, fewer, dstVtx, c.tol);
        } else {
            expectFailure([&] { m->mapVertices(M, fewer, dstVtx, c.tol); },
                          "Transformation_does_not_map_source_onto_destination");
        }
        // The comparison holds on both branches: after a failure the partly written maps must
        // agree too, which requires the same order of destination vertices.
        EXPECT_EQ(m->vtxMap, expected);
    }
}

// Destination vertices between the points of a source lattice, several lattice points within
// the tolerance and two at the same smallest distance: the scan's choice.
TEST(CopyMappingVertices, QueriesAmongLatticePoints)
{
    const int side = 60;
    std::vector<Point2> lattice, queries;
    for (int i = 0; i < side; ++i)
        for (int j = 0; j < side; ++j)
            lattice.emplace_back(i, j);
    for (int i = 0; i + 1 < side; i += 3)
        for (int j = 0; j + 1 < side; j += 2) {
            // The first coordinate lies exactly midway between two lattice columns, so two points
            // tie at about 0.673. The bound i + 1 < side keeps the right-hand one inside the
            // lattice; at tolerance 0.75 the next row, at about 0.743, is a candidate as well.
            queries.emplace_back(i + 0.5, j + 0.45);
            queries.emplace_back(i + 0.3, j + 0.6);
            queries.emplace_back(i + 0.05, j + 0.7);
        }
    const auto src = segments(lattice, {});
    const auto dst = segments(queries, {});
    TestMapping m(*src, *dst, false, {}, {}, {});
    std::vector<int> srcVtx(lattice.size()), dstVtx(queries.size());
    // 2707 and 3600 have no common factor, so each lattice point is listed once, in an order where
    // the winner of a tie need not have the lower index.
    for (std::size_t k = 0; k < lattice.size(); ++k)
        srcVtx[k] = static_cast<int>((k * 2707) % lattice.size());
    for (std::size_t k = 0; k < queries.size(); ++k)
        dstVtx[k] = static_cast<int>(k);
    // A larger tolerance only adds candidates. The nearest point of each query is already within
    // 0.75, so the expected map is the same for all three values.
    for (const double tol : {0.75, 1.2, 3.0}) {
        SCOPED_TRACE(tol);
        std::vector<int> expected;
        ASSERT_TRUE(bruteVertexMap(identity(2), m.srcVtxCoord, m.dstVtxCoord, srcVtx, dstVtx, tol, expected));
        m.mapVertices(identity(2), srcVtx, dstVtx, tol);
        EXPECT_EQ(m.vtxMap, expected);
    }
}

// Source 0-1-2 along y = 0 with edge 4 from 1 to 0 and edge 7 from 1 to 2, edge 5 from 0 up to
// 3, and unrelated edges elsewhere; the destination edge runs from (0, 0) to (2, 0).
struct SplitEdge {
    // The two useful edges have other edges between their numbers, and edge 4 is stored against
    // the walk from vertex 0, so neither edge order nor direction can be taken for granted.
    std::shared_ptr<Tolvex2Part> src =
        segments({{0, 0}, {1, 0}, {2, 0}, {0, 1}, {5, 5}, {6, 5}, {6, 6}, {5, 6}, {7, 7}, {8, 8}},
                 {{4, 5}, {5, 6}, {6, 7}, {7, 8}, {1, 0}, {0, 3}, {8, 9}, {1, 2}});
    std::shared_ptr<Tolvex2Part> dst = segments({{0, 0}, {2, 0}}, {{0, 1}});
    std::shared_ptr<Tolvex2Part> reversed = segments({{2, 0}, {0, 0}}, {{0, 1}});
};

void mapEdgesOnCaches(TestMapping& m, const std::vector<int>& srcEdges, const std::vector<int>& dstEdges,
                      const std::vector<int>& required = {})
{
    // The cache entries handed on here are written by fillAdjacency, which therefore has to run on
    // the mapping first.
    m.mapEdges(srcEdges, dstEdges, required, m.srcAdj[1][0], m.dstAdj[1][0], m.srcAdj[0][1]);
}

TEST(CopyMappingEdges, ChainsFollowTheDestinationEdge)
{
    const SplitEdge g;
    TestMapping m(*g.src, *g.dst, false, {}, {}, {});
    m.fillAdjacency();
    m.setMatrixHom(identity(2));
    m.mapVertices(identity(2), {0, 1, 2, 3}, {0, 1}, 1e-6);
    EXPECT_EQ(m.vtxMap, (std::vector<int>{0, 2}));
    EXPECT_DOUBLE_EQ(m.estimateScale(), 1.0);
    EXPECT_NEAR(m.edgeDeviation(4, 0, 1, -1, 0.0, 1.0), 0.0, 1e-12);
    mapEdgesOnCaches(m, {4, 5, 7}, {0});
    // Edge 5 also leaves vertex 0 and is listed, but it goes up to (0, 1) and is passed over. Edge
    // 4 runs from vertex 1 to 0 and is walked backwards, hence -1, then edge 7 forwards.
    EXPECT_EQ(m.edgMap, (Chains{{4, -1, 7, 1}}));

    // Moved by 0.1 across the edge, both samples lie 0.1 off.
    m.setMatrixHom(matrix({{1, 0, 0}, {0, 1, 0.1}, {0, 0, 1}}));
    EXPECT_NEAR(m.edgeDeviation(4, 0, 1, -1, 0.0, 1.0), 0.1, 1e-12);

    // The reversed destination edge takes the same source edges the other way round.
    TestMapping r(*g.src, *g.reversed, false, {}, {}, {});
    r.fillAdjacency();
    r.setMatrixHom(identity(2));
    // No vertex map is set beforehand, as deduceEdgMap derives it from the ends of the listed
    // edges before it builds the chains.
    r.deduceEdgMap(identity(2), {4, 7}, {0}, false);
    EXPECT_EQ(r.vtxMap, (std::vector<int>{2, 0}));
    // The walk starts at source vertex 2, so edge 7 is now the one taken backwards and edge 4
    // follows its own direction.
    EXPECT_EQ(r.edgMap, (Chains{{7, -1, 4, 1}}));

    // A listed source edge that no chain takes breaks the count.
    expectFailure([&] { r.deduceEdgMap(identity(2), {4, 5, 7}, {0}, false); }, "Failed_to_deduce_edge_mapping");
    // The tolerance is a thousandth of the shortest listed edge of either side. Source edges of
    // length 1 give 0.001, the destination edge of length 2 alone gives 0.002, and no edges give
    // no bound.
    EXPECT_EQ(r.getEdgeTol({4, 5, 7}, {0}), 0.001);
    EXPECT_EQ(r.getEdgeTol({}, {0}), 0.002);
    EXPECT_EQ(r.getEdgeTol({}, {}), inf);
    EXPECT_EQ(vngeom::CopyMapping::minEdgeLength(*g.src, {}), inf);
}

TEST(CopyMappingEdges, WalkFailures)
{
    const SplitEdge g;
    // The last constructor argument seeds edgMap with a chain that no walk could produce, so an
    // untouched map can be recognised.
    TestMapping m(*g.src, *g.dst, false, {}, {}, {{9, 9}});
    m.fillAdjacency();
    m.setMatrixHom(identity(2));

    // Empty lists change nothing, not even a map of another size.
    mapEdgesOnCaches(m, {}, {});
    EXPECT_EQ(m.edgMap, (Chains{{9, 9}}));

    // One mapped destination vertex gives no scale.
    m.vtxMap = {0, -1};
    expectFailure([&] { mapEdgesOnCaches(m, {4, 7}, {0}); }, "Failed_to_deduce_edge_mapping");
    // Unlike the call with empty lists, this one has already resized the map to the single
    // destination edge and cleared its chain before it fails.
    EXPECT_EQ(m.edgMap, Chains(1));

    // No listed source edge leaves the start, or only one that strays.
    m.vtxMap = {0, 2};
    // Edge 6 does not touch vertex 0 and edge 5 leaves it in the wrong direction. The parameter
    // names destination edge 0, counted from one.
    for (const std::vector<int>& listed : {std::vector<int>{6}, std::vector<int>{5}, std::vector<int>{}})
        expectFailure([&] { mapEdgesOnCaches(m, listed, {0}); }, "Failed_to_deduce_edge_mapping", {{"Edge", "1"}});
    // A required edge left unused is named; the chains stay.
    expectFailure([&] { mapEdgesOnCaches(m, {4, 7}, {0}, {7, 6, 4, 3}); }, "Failed_to_deduce_edge_mapping",
                  {{"Edge", "4"}});
    EXPECT_EQ(m.edgMap, (Chains{{4, -1, 7, 1}}));

    // An end of a destination edge without source vertex: the chains before it stay.
    const auto path = segments({{0, 0}, {2, 0}, {2, 2}}, {{0, 1}, {1, 2}});
    TestMapping p(*g.src, *path, false, {}, {}, {});
    p.fillAdjacency();
    p.setMatrixHom(identity(2));
    // Two mapped vertices are enough for a scale, so the walk gets past edge 0 and fails only at
    // edge 1, whose end is unmapped.
    p.vtxMap = {0, 2, -1};
    expectFailure([&] { mapEdgesOnCaches(p, {4, 7}, {0, 1}); }, "Failed_to_deduce_edge_mapping", {{"Edge", "2"}});
    EXPECT_EQ(p.edgMap, (Chains{{4, -1, 7, 1}, {}}));
}

TEST(CopyMappingEdges, RequiredEdgesAreAllCovered)
{
    std::vector<Point2> points = {{0, 0}, {2, 0}};
    std::vector<std::pair<int, int>> edges;
    for (int k = 0; k < 10; ++k) {
        points.emplace_back(10.0 + k, 10.0);
        points.emplace_back(10.0 + k, 11.0);
        edges.emplace_back(2 + 2 * k, 3 + 2 * k);
    }
    // Puts the one useful edge among unrelated ones; its former vertices 8 and 9 are left
    // isolated.
    edges[3] = {0, 1};
    const auto src = segments(points, edges);
    const auto dst = segments({{0, 0}, {2, 0}}, {{0, 1}});
    TestMapping m(*src, *dst, false, {}, {}, {});
    m.fillAdjacency();
    m.setMatrixHom(identity(2));
    m.mapVertices(identity(2), {0, 1}, {0, 1}, 1e-6);
    // Edge 3 is used by the chain, so the failure must name edge 9, counted from one.
    expectFailure([&] { mapEdgesOnCaches(m, {3}, {0}, {3, 9}); }, "Failed_to_deduce_edge_mapping", {{"Edge", "10"}});
    EXPECT_EQ(m.edgMap, (Chains{{3, 1}}));
    mapEdgesOnCaches(m, {3}, {0}, {3});
    EXPECT_EQ(m.edgMap, (Chains{{3, 1}}));
}

// Source edges bent off the destination edge by a fraction of the distance limit follow it;
// bent beyond the limit they do not.
TEST(CopyMappingEdges, TheDistanceLimitDecides)
{
    const auto dst = segments({{0, 0}, {2, 0}}, {{0, 1}});
    // The limit grows with the destination's relative tolerance and its size. Bends of half and
    // twice that value lie on either side of it, and the boundary itself is not tested.
    const double limit = 120 * dst->getResTol() * dst->getGScale(GeomMesh::FirstBox);
    for (const double bend : {0.5, 2.0}) {
        SCOPED_TRACE(bend);
        const auto src = segments({{0, 0}, {2, 0}, {1, bend * limit}}, {{0, 2}, {2, 1}});
        TestMapping m(*src, *dst, false, {}, {}, {});
        m.fillAdjacency();
        m.setMatrixHom(identity(2));
        // The vertex map is set by hand so that the bend alone decides the outcome.
        m.vtxMap = {0, 1};
        if (bend < 1) {
            mapEdgesOnCaches(m, {0, 1}, {0});
            EXPECT_EQ(m.edgMap, (Chains{{0, 1, 1, 1}}));
        } else {
            expectFailure([&] { mapEdgesOnCaches(m, {0, 1}, {0}); }, "Failed_to_deduce_edge_mapping",
                          {{"Edge", "1"}});
        }
    }
}

TEST(CopyMappingEdges, AClosedDestinationEdgeStaysUnmapped)
{
    const double r = 1.0;
    tqtolvexgeom::PartTables t;
    t.vertices = {{{1, 0, 0}}, {{3, 0, 0}}, {{4, 0, 0}}};
    const double turn = 2 * std::numbers::pi;
    // The arc starts and ends at vertex 0, and its parameter runs by arc length up to the full
    // circumference.
    t.edges = {edge2(0, 0, std::make_shared<TolvexArc2>(vnvec::DVec2(0, 0), r, 0.0, turn), 0.0, turn * r, 0, 0),
               edge2(1, 2, std::make_shared<TolvexLine2>(vnvec::DVec2(3, 0), vnvec::DVec2(4, 0)), 0.0, 1.0, 0, 0)};
    const auto g = Tolvex2Part::fromTables(t);
    TestMapping m(*g, *g, true, {}, {}, {});
    m.fillAdjacency();
    m.setMatrixHom(identity(2));
    // Even the identity on one and the same geometry fails: the closed edge gets no chain, while
    // the line after it is still mapped.
    expectFailure([&] { m.deduceEdgMap(identity(2), {0, 1}, {0, 1}, false); }, "Failed_to_deduce_edge_mapping");
    EXPECT_EQ(m.vtxMap, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(m.edgMap, (Chains{{}, {1, 1}}));
    // With the closed edge left out of both lists the call succeeds, and its chain remains empty.
    m.deduceEdgMap(identity(2), {1}, {1}, true);
    EXPECT_EQ(m.edgMap, (Chains{{}, {1, 1}}));
}

// A zigzag of 2n source edges, alternately reversed, every destination edge the rotated and
// doubled image of two consecutive collinear ones.
TEST(CopyMappingEdges, LongChainsUnderASimilarity)
{
    const int n = 1000;
    std::vector<Point2> points;
    for (int j = 0; j <= n; ++j) {
        // Corners get even vertex numbers. The extra point at 0.4 of the way to the next corner
        // gets an odd one, so the two parts of a side differ in length.
        const Point2 a{double(j), 0.5 * (j % 2)};
        points.push_back(a);
        if (j < n) {
            const Point2 b{double(j + 1), 0.5 * ((j + 1) % 2)};
            points.emplace_back(a.first + 0.4 * (b.first - a.first), a.second + 0.4 * (b.second - a.second));
        }
    }
    std::vector<std::pair<int, int>> srcEdges;
    // Every third edge, starting with edge 1, is stored from its higher to its lower vertex.
    for (int k = 0; k < 2 * n; ++k)
        srcEdges.push_back(k % 3 == 1 ? std::pair(k + 1, k) : std::pair(k, k + 1));
    const double angle = 0.5;
    const double c = 2 * std::cos(angle);
    const double s = 2 * std::sin(angle);
    const Array<double, 2> M = matrix({{c, -s, 3}, {s, c, 1}, {0, 0, 1}});
    std::vector<Point2> images;
    std::vector<std::pair<int, int>> dstEdges;
    for (int j = 0; j <= n; ++j) {
        // Only the corners are carried over, so destination vertex j is the image of source vertex
        // 2j and each destination edge spans two source edges.
        const auto& [x, y] = points[2 * j];
        images.emplace_back(c * x - s * y + 3, s * x + c * y + 1);
        if (j < n)
            dstEdges.emplace_back(j, j + 1);
    }
    const auto src = segments(points, srcEdges);
    const auto dst = segments(images, dstEdges);

    std::vector<int> allSrc(2 * n), allDst(n), expectedVtx(n + 1);
    Chains expected(n);
    for (int k = 0; k < 2 * n; ++k)
        allSrc[k] = k;
    for (int j = 0; j < n; ++j) {
        // The destination edges are listed backwards, which shows that a chain is stored under the
        // edge's number and not under its place in the list.
        allDst[j] = n - 1 - j;
        // Destination edge 2 is covered by source edges 4 and 5. As 4 % 3 is 1, edge 4 is
        // reversed, giving {4, -1, 5, 1}.
        expected[j] = {2 * j, 2 * j % 3 == 1 ? -1 : 1, 2 * j + 1, (2 * j + 1) % 3 == 1 ? -1 : 1};
    }
    for (int j = 0; j <= n; ++j)
        expectedVtx[j] = 2 * j;

    TestMapping m(*src, *dst, false, {}, {}, {});
    m.fillAdjacency();
    m.setMatrixHom(M);
    m.deduceEdgMap(M, allSrc, allDst, false);
    EXPECT_EQ(m.vtxMap, expectedVtx);
    EXPECT_NEAR(m.estimateScale(), 2.0, 1e-12);
    EXPECT_EQ(m.edgMap, expected);
}

}  // namespace
