// OctTree over the triangles of a closed surface against Boost.Geometry's R-tree of their boxes
// (packed on construction) with a ray-triangle test: building, telling inside from outside, and
// finding the triangles that segments cross. Both sides give the same answers.
#include "tqgeom/octtree.h"

#include <benchmark/benchmark.h>
#include <boost/geometry.hpp>
#include <boost/geometry/index/rtree.hpp>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <map>
#include <random>
#include <vector>

namespace {

namespace bg = boost::geometry;
namespace bgi = boost::geometry::index;
using vnvec::DVec3;
using Point = bg::model::point<double, 3, bg::cs::cartesian>;
using Box = bg::model::box<Point>;
using RTree = bgi::rtree<std::pair<Box, int>, bgi::rstar<16>>;

constexpr double RADIUS = 1.0;

// A sphere of latitude bands, each triangle's normal pointing to the centre, and query points
// and segments away from the surface (so that no answer hangs on rounding).
struct Scene {
    std::vector<DVec3> points;
    std::vector<MeshTri> triangles;
    std::vector<DVec3> probes;
    std::vector<std::pair<DVec3, DVec3>> segments;
};

const Scene& scene(int bands)
{
    static std::map<int, Scene> cache;
    auto [at, fresh] = cache.try_emplace(bands);
    Scene& s = at->second;
    if (!fresh)
        return s;
    const int around = 2 * bands;
    const double pi = std::acos(-1.0);
    s.points.emplace_back(0, 0, RADIUS);
    for (int i = 1; i < bands; ++i)
        for (int j = 0; j < around; ++j) {
            const double theta = pi * i / bands, phi = 2 * pi * j / around;
            s.points.emplace_back(RADIUS * std::sin(theta) * std::cos(phi), RADIUS * std::sin(theta) * std::sin(phi),
                                  RADIUS * std::cos(theta));
        }
    s.points.emplace_back(0, 0, -RADIUS);
    const int south = static_cast<int>(s.points.size()) - 1;
    const auto ring = [around](int i, int j) { return 1 + (i - 1) * around + (j % around); };
    // Corners ordered so that (b - a) x (c - a) points inward.
    for (int j = 0; j < around; ++j) {
        s.triangles.emplace_back(0, ring(1, j + 1), ring(1, j));
        s.triangles.emplace_back(south, ring(bands - 1, j), ring(bands - 1, j + 1));
    }
    for (int i = 1; i + 1 < bands; ++i)
        for (int j = 0; j < around; ++j) {
            s.triangles.emplace_back(ring(i, j), ring(i, j + 1), ring(i + 1, j));
            s.triangles.emplace_back(ring(i, j + 1), ring(i + 1, j + 1), ring(i + 1, j));
        }
    std::mt19937 rng(static_cast<unsigned>(bands));
    std::uniform_real_distribution<double> coordinate(-1.2, 1.2), step(-0.1, 0.1);
    while (s.probes.size() < 20000) {
        const DVec3 p(coordinate(rng), coordinate(rng), coordinate(rng));
        if (std::abs(p.norm() - RADIUS) > 0.02)
            s.probes.push_back(p);
    }
    while (s.segments.size() < 20000) {
        const DVec3 a(coordinate(rng), coordinate(rng), coordinate(rng));
        const DVec3 b = a + DVec3(step(rng), step(rng), step(rng));
        if (std::abs(a.norm() - RADIUS) > 0.02 && std::abs(b.norm() - RADIUS) > 0.02)
            s.segments.emplace_back(a, b);
    }
    return s;
}

OctTree buildOctree(const Scene& s)
{
    OctTree tree(s.points, true);
    for (int k = 0; k < static_cast<int>(s.triangles.size()); ++k)
        tree.addTriangle(s.triangles[k], k, false);
    return tree;
}

RTree buildRTree(const Scene& s)
{
    std::vector<std::pair<Box, int>> boxes;
    boxes.reserve(s.triangles.size());
    for (int k = 0; k < static_cast<int>(s.triangles.size()); ++k) {
        Point lo(INFINITY, INFINITY, INFINITY), hi(-INFINITY, -INFINITY, -INFINITY);
        for (int c = 0; c < 3; ++c) {
            const DVec3& p = s.points[s.triangles[k][c]];
            bg::set<0>(lo, std::min(bg::get<0>(lo), p[0]));
            bg::set<1>(lo, std::min(bg::get<1>(lo), p[1]));
            bg::set<2>(lo, std::min(bg::get<2>(lo), p[2]));
            bg::set<0>(hi, std::max(bg::get<0>(hi), p[0]));
            bg::set<1>(hi, std::max(bg::get<1>(hi), p[1]));
            bg::set<2>(hi, std::max(bg::get<2>(hi), p[2]));
        }
        boxes.emplace_back(Box(lo, hi), k);
    }
    return RTree(boxes.begin(), boxes.end());
}

// Where the segment from a along d (t in [0, 1]) crosses triangle k, or a negative value.
double crossing(const Scene& s, int k, const DVec3& a, const DVec3& d)
{
    const DVec3& p0 = s.points[s.triangles[k][0]];
    const DVec3 e1 = s.points[s.triangles[k][1]] - p0, e2 = s.points[s.triangles[k][2]] - p0;
    const DVec3 h = cross(d, e2);
    const double det = dot(e1, h);
    if (std::abs(det) < 1e-300)
        return -1;
    const DVec3 q = a - p0;
    const double u = dot(q, h) / det;
    const DVec3 r = cross(q, e1);
    const double v = dot(d, r) / det;
    const double t = dot(e2, r) / det;
    return u >= 0 && v >= 0 && u + v <= 1 && t >= 0 && t <= 1 ? t : -1;
}

Box boxOf(const DVec3& a, const DVec3& b)
{
    return Box(Point(std::min(a[0], b[0]), std::min(a[1], b[1]), std::min(a[2], b[2])),
               Point(std::max(a[0], b[0]), std::max(a[1], b[1]), std::max(a[2], b[2])));
}

// The triangles the segment from a to b crosses, through the boxes that its box meets.
template <typename Visit>
void crossings(const Scene& s, const RTree& tree, const DVec3& a, const DVec3& b, std::vector<std::pair<Box, int>>& found,
               Visit visit)
{
    found.clear();
    tree.query(bgi::intersects(boxOf(a, b)), std::back_inserter(found));
    for (const auto& [box, k] : found)
        if (const double t = crossing(s, k, a, b - a); t >= 0)
            visit(k, t);
}

// The side of the nearest triangle crossed on the way to beyond the sphere along +x.
bool insidePeer(const Scene& s, const RTree& tree, const DVec3& p, std::vector<std::pair<Box, int>>& found)
{
    int nearest = -1;
    double best = INFINITY;
    crossings(s, tree, p, DVec3(2 * RADIUS, p[1], p[2]), found, [&](int k, double t) {
        if (t < best)
            best = t, nearest = k;
    });
    if (nearest < 0)
        return false;
    const DVec3& p0 = s.points[s.triangles[nearest][0]];
    const DVec3 normal = cross(s.points[s.triangles[nearest][1]] - p0, s.points[s.triangles[nearest][2]] - p0);
    return dot(p - p0, normal) > 0;
}

int bandsOf(benchmark::State& state) { return static_cast<int>(state.range(0)); }

// Both hold every triangle.
void built(benchmark::State& state, const Scene& s, std::size_t held)
{
    if (held != s.triangles.size())
        state.SkipWithError("a triangle is missing");
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * s.triangles.size()));
}

void buildTq(benchmark::State& state)
{
    const Scene& s = scene(bandsOf(state));
    std::size_t held = 0;
    for (auto _ : state) {
        const OctTree tree = buildOctree(s);
        benchmark::DoNotOptimize(held = tree.triangles.size());
    }
    built(state, s, held);
}

void buildPeer(benchmark::State& state)
{
    const Scene& s = scene(bandsOf(state));
    std::size_t held = 0;
    for (auto _ : state) {
        const RTree tree = buildRTree(s);
        benchmark::DoNotOptimize(held = tree.size());
    }
    built(state, s, held);
}

std::size_t insideCountPeer(const Scene& s, const RTree& tree)
{
    std::vector<std::pair<Box, int>> found;
    std::size_t n = 0;
    for (const DVec3& p : s.probes)
        n += insidePeer(s, tree, p, found) ? 1 : 0;
    return n;
}

std::size_t insideCountTq(const Scene& s, const OctTree& tree)
{
    std::size_t n = 0;
    for (const DVec3& p : s.probes)
        n += tree.isInside(p) ? 1 : 0;
    return n;
}

// The sum over the segments of the indices of the triangles each crosses, plus their count.
std::size_t crossedPeer(const Scene& s, const RTree& tree)
{
    std::vector<std::pair<Box, int>> found;
    std::size_t sum = 0;
    for (const auto& [a, b] : s.segments)
        crossings(s, tree, a, b, found, [&sum](int k, double) { sum += 1 + static_cast<std::size_t>(k); });
    return sum;
}

std::size_t crossedTq(const Scene& s, const OctTree& tree)
{
    OctTree::CrossingHits hits;
    std::size_t sum = 0;
    for (const auto& [a, b] : s.segments) {
        tree.checkIntersection(a, b, hits);
        for (const OctTree::SegmentTriangleInter& h : hits)
            sum += 1 + static_cast<std::size_t>(tree.triangles[h.tri].id);
    }
    return sum;
}

// Times one side's answers to all queries and checks them against the other side's.
template <bool Tq, std::size_t (*OnOctree)(const Scene&, const OctTree&), std::size_t (*OnRTree)(const Scene&, const RTree&)>
void query(benchmark::State& state)
{
    const Scene& s = scene(bandsOf(state));
    const OctTree octree = buildOctree(s);
    const RTree rtree = buildRTree(s);
    // Answered once untimed: the octree's walks read a copy of its cells that the first queries make.
    std::size_t answer = Tq ? OnOctree(s, octree) : OnRTree(s, rtree);
    for (auto _ : state)
        benchmark::DoNotOptimize(answer = Tq ? OnOctree(s, octree) : OnRTree(s, rtree));
    if (answer != (Tq ? OnRTree(s, rtree) : OnOctree(s, octree)))
        state.SkipWithError("the two sides differ");
    // As many probes as segments.
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * s.probes.size()));
}

// About 2 * 10^4 and 2 * 10^5 triangles.
void sizes(benchmark::internal::Benchmark* b) { b->Arg(71)->Arg(224)->Unit(benchmark::kMillisecond); }

}  // namespace

BENCHMARK(buildTq)->Name("octree/build/tq")->Apply(sizes);
BENCHMARK(buildPeer)->Name("octree/build/peer")->Apply(sizes);
BENCHMARK(query<true, insideCountTq, insideCountPeer>)->Name("octree/inside/tq")->Apply(sizes);
BENCHMARK(query<false, insideCountTq, insideCountPeer>)->Name("octree/inside/peer")->Apply(sizes);
BENCHMARK(query<true, crossedTq, crossedPeer>)->Name("octree/segment/tq")->Apply(sizes);
BENCHMARK(query<false, crossedTq, crossedPeer>)->Name("octree/segment/peer")->Apply(sizes);

BENCHMARK_MAIN();
