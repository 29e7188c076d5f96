// Octree radius search of point items against a k-d tree (nanoflann): the items within a
// radius of 10^4 query points among 10^5 or 10^6 uniform points, in cubes of side 1 and 1000.
#include "geomsearchdata.h"
#include "tqgeom/octtree.h"

#include <benchmark/benchmark.h>
#include <nanoflann.hpp>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <numbers>
#include <utility>
#include <vector>

namespace {

using vnvec::DVec3;

constexpr int QUERIES = 10000;

// Adapter through which nanoflann reads the points. It holds a reference, so the vector must
// outlive both the cloud and the tree built on it.
struct Cloud {
    const std::vector<DVec3>& pts;
    std::size_t kdtree_get_point_count() const { return pts.size(); }
    double kdtree_get_pt(std::size_t i, std::size_t axis) const { return pts[i][static_cast<int>(axis)]; }
    template <class Box>
    bool kdtree_get_bbox(Box&) const
    {
        // False tells nanoflann to work out the bounding box from the points itself.
        return false;
    }
};
using KdTree = nanoflann::KDTreeSingleIndexAdaptor<nanoflann::L2_Simple_Adaptor<double, Cloud>, Cloud, 3, std::uint32_t>;

// Points and a radius that holds about 10 of them.
struct Data {
    std::vector<DVec3> pts;
    double radius;
    // The radius comes from setting the expected number in a ball, n / side^3 times 4/3 pi r^3, to
    // 10. For n = 100000 and side 1 this gives about 0.0288, for side 1000 about 28.8. Balls that
    // reach outside the cube hold fewer on average.
    Data(std::size_t n, double side)
        : pts(geomsearch::uniformPoints(n, side, 7)),
          radius(side * std::cbrt(10 / (4.0 / 3.0 * std::numbers::pi * static_cast<double>(n))))
    {
    }
};

// Count and index sum of the answers, to compare both sides.
struct Found {
    std::size_t count = 0, indexSum = 0;
    friend bool operator==(const Found&, const Found&) = default;
};

Found searchPeer(const KdTree& index, const Data& data)
{
    Found found;
    std::vector<std::pair<std::uint32_t, double>> matches;
    // An eps of 0 makes the search exact, and false leaves the matches unsorted, as their order
    // does not affect Found.
    const nanoflann::SearchParams params(32, 0, false);
    // The query points are the first QUERIES stored points, so the cloud must have at least that
    // many.
    for (int q = 0; q < QUERIES; ++q) {
        matches.clear();
        const double query[3] = {data.pts[q][0], data.pts[q][1], data.pts[q][2]};
        // The L2 adaptor works with squared distances, so the radius is squared too.
        index.radiusSearch(query, data.radius * data.radius, matches, params);
        found.count += matches.size();
        for (const auto& m : matches) found.indexSum += m.first;
    }
    return found;
}

Found searchTq(const OctTree& tree, const Data& data)
{
    Found found;
    OctTree::NearItems near;
    for (int q = 0; q < QUERIES; ++q) {
        // The query is named by its point number, not by coordinates. near is not cleared here and
        // its whole size is added, so the counts rely on each call starting the result afresh.
        tree.findPointNearVertex(q, data.radius, near);
        found.count += near.size();
        for (int item : near) found.indexSum += static_cast<std::size_t>(item);
    }
    return found;
}

void BM_radiusTq(benchmark::State& state)
{
    const Data data(static_cast<std::size_t>(state.range(0)), static_cast<double>(state.range(1)));
    OctTree tree(data.pts, true);
    // Item i stands for point i, so the item numbers add up to the same sum as the k-d tree's
    // point numbers.
    for (int i = 0; i < static_cast<int>(data.pts.size()); ++i) tree.addPoint(i, i);
    const Cloud cloud{data.pts};
    Found expected;
    {
        // The scope frees the k-d tree before the timing starts; only its answers are kept.
        KdTree index(3, cloud, nanoflann::KDTreeSingleIndexAdaptorParams(10));
        index.buildIndex();
        expected = searchPeer(index, data);
    }
    for (auto _ : state) {
        const Found found = searchTq(tree, data);
        benchmark::DoNotOptimize(found);
        if (!(found == expected)) state.SkipWithError("the octree's answers differ from the k-d tree's");
    }
    state.counters["found"] = static_cast<double>(expected.count);
}

void BM_radiusPeer(benchmark::State& state)
{
    const Data data(static_cast<std::size_t>(state.range(0)), static_cast<double>(state.range(1)));
    const Cloud cloud{data.pts};
    KdTree index(3, cloud, nanoflann::KDTreeSingleIndexAdaptorParams(10));
    index.buildIndex();
    for (auto _ : state) benchmark::DoNotOptimize(searchPeer(index, data));
}

void sizes(benchmark::internal::Benchmark* b)
{
    b->ArgNames({"points", "side"});
    for (long n : {100000L, 1000000L})
        for (long side : {1L, 1000L}) b->Args({n, side});
    b->Unit(benchmark::kMillisecond);
}

}  // namespace

BENCHMARK(BM_radiusTq)->Name("radius/tq")->Apply(sizes);
BENCHMARK(BM_radiusPeer)->Name("radius/peer")->Apply(sizes);

BENCHMARK_MAIN();
