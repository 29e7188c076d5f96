// Single-box queries of the position-code index and of the box tree against Boost.Geometry's
// R-tree (R*-tree, bulk loaded): the boxes met by each of 10^4 query boxes among 10^5 boxes,
// uniform, clustered or long in one axis.
#include "geomsearchdata.h"
#include "tqgeom/box.h"
#include "tqgeom/box3.h"
#include "tqgeom/boxtree.h"
#include "tqgeom/poscodeboxisect.h"

#include <benchmark/benchmark.h>
#include <boost/geometry.hpp>
#include <boost/geometry/index/rtree.hpp>

#include <cstddef>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

namespace {

namespace bg = boost::geometry;
namespace bgi = boost::geometry::index;
using geomsearch::Corners;
using geomsearch::Layout;
using Point = bg::model::point<double, 3, bg::cs::cartesian>;
using RBox = bg::model::box<Point>;
using RTree = bgi::rtree<std::pair<RBox, int>, bgi::rstar<16>>;

constexpr std::size_t BOXES = 100000, QUERIES = 10000;

RBox rbox(const Corners& c)
{
    return {Point(c.lo[0], c.lo[1], c.lo[2]), Point(c.hi[0], c.hi[1], c.hi[2])};
}

// The seeds differ, so the queries are not copies of stored boxes; in the clustered layout they
// also gather around other centres. The size scale of randomBoxes follows the count: uniform boxes
// have sides up to about 0.022 for 10^5 boxes and 0.046 for 10^4 queries.
struct Data {
    std::vector<Corners> boxes, queries;
    explicit Data(Layout layout) : boxes(geomsearch::randomBoxes(BOXES, layout, 3)), queries(geomsearch::randomBoxes(QUERIES, layout, 4)) {}
};

// Each value carries the position of its box in data.boxes, the number the tq searches are
// expected to return too. Handing the whole range to the constructor bulk loads the tree;
// inserting the values one by one would not.
RTree buildPeer(const Data& data)
{
    std::vector<std::pair<RBox, int>> values;
    for (std::size_t i = 0; i < data.boxes.size(); ++i) values.emplace_back(rbox(data.boxes[i]), static_cast<int>(i));
    return RTree(values.begin(), values.end());
}

// Count and index sum of the answers, to compare both sides.
struct Found {
    // Neither field depends on the order of the answers, which differs between the indexes: 3, 7
    // and 7, 3 both give count 2 and sum 10. Index 0 adds nothing to the sum but still shows in
    // the count.
    std::size_t count = 0, indexSum = 0;
    void add(int index)
    {
        ++count;
        indexSum += static_cast<std::size_t>(index);
    }
    friend bool operator==(const Found&, const Found&) = default;
};

Found searchPeer(const RTree& tree, const Data& data)
{
    Found found;
    std::vector<std::pair<RBox, int>> hits;
    for (const Corners& q : data.queries) {
        // The back inserter appends, so without this the hits of earlier queries would be counted
        // again.
        hits.clear();
        tree.query(bgi::intersects(rbox(q)), std::back_inserter(hits));
        for (const auto& hit : hits) found.add(hit.second);
    }
    return found;
}

// The peer's answers, found outside the timing.
Found expected(const Data& data) { return searchPeer(buildPeer(data), data); }

// Times the queries of index (one call appending the boxes met by a query), checked against
// the R-tree's answers.
template <class Query, class Search>
void timeQueries(benchmark::State& state, const Data& data, const std::vector<Query>& queries, const Search& search)
{
    // Found once, before the loop, with an R-tree of its own that is gone when the timing starts.
    const Found want = expected(data);
    std::vector<int> hits;
    for (auto _ : state) {
        Found found;
        for (const Query& q : queries) {
            // Clearing keeps the capacity, so later queries seldom need to allocate. It is also
            // required, since search appends.
            hits.clear();
            search(q, hits);
            for (int k : hits) found.add(k);
        }
        if (!(found == want)) state.SkipWithError("the answers differ from the R-tree's");
    }
    state.counters["found"] = static_cast<double>(want.count);
}

void BM_posCodeTq(benchmark::State& state)
{
    // The benchmark argument is the Layout value as a number, put there by layouts().
    const Data data(static_cast<Layout>(state.range(0)));
    std::vector<std::shared_ptr<vngeom::Box>> boxes;
    for (const Corners& c : data.boxes) boxes.push_back(std::make_shared<vngeom::Box>(c.lo, c.hi));
    std::vector<vngeom::Box> queries;
    for (const Corners& c : data.queries) queries.emplace_back(c.lo, c.hi);
    // Built before the loop, so only the queries are timed. The queries are converted to the
    // index's own box type beforehand for the same reason.
    const vngeom::PosCodeBoxIsect index(boxes);
    timeQueries(state, data, queries,
                [&](const vngeom::Box& q, std::vector<int>& hits) { index.calculateIntersectionsFor(q, hits); });
}

void BM_boxTreeTq(benchmark::State& state)
{
    const Data data(static_cast<Layout>(state.range(0)));
    // Box3 is made from an array of points and their number, here the two opposite corners.
    const auto box3 = [](const Corners& c) {
        const vnvec::DVec3 corners[2] = {c.lo, c.hi};
        return vngeom::Box3(2, corners);
    };
    std::vector<vngeom::Box3> boxes, queries;
    for (const Corners& c : data.boxes) boxes.push_back(box3(c));
    for (const Corners& c : data.queries) queries.push_back(box3(c));
    const vngeom::BoxTree tree(boxes);
    timeQueries(state, data, queries,
                [&](const vngeom::Box3& q, std::vector<int>& hits) { tree.calculateIntersectionsFor(q, hits); });
}

void BM_peer(benchmark::State& state)
{
    const Data data(static_cast<Layout>(state.range(0)));
    const RTree tree = buildPeer(data);
    // As on the tq side, the tree is ready before the loop; the conversion of each query by rbox
    // is part of the timed search.
    for (auto _ : state) benchmark::DoNotOptimize(searchPeer(tree, data));
}

void layouts(benchmark::internal::Benchmark* b)
{
    b->ArgName("layout");
    // Gives the runs layout:0 (uniform), layout:1 (clustered) and layout:2 (long).
    for (Layout layout : {Layout::Uniform, Layout::Clustered, Layout::Long}) b->Arg(static_cast<long>(layout));
    b->Unit(benchmark::kMillisecond);
}

}  // namespace

BENCHMARK(BM_posCodeTq)->Name("query/poscode/tq")->Apply(layouts);
BENCHMARK(BM_peer)->Name("query/poscode/peer")->Apply(layouts);
BENCHMARK(BM_boxTreeTq)->Name("query/boxtree/tq")->Apply(layouts);
BENCHMARK(BM_peer)->Name("query/boxtree/peer")->Apply(layouts);

BENCHMARK_MAIN();
