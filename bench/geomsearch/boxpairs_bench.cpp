// Every intersecting pair among 10^4 to 10^6 uniform boxes: the position-code index's pair
// search and the box sweep against CGAL's box_self_intersection_d (closed boxes).
#include "geomsearchdata.h"
#include "tqgeom/box.h"
#include "tqgeom/boxisect.h"
#include "tqgeom/poscodeboxisect.h"

#include <CGAL/box_intersection_d.h>
#include <benchmark/benchmark.h>

#include <cstddef>
#include <memory>
#include <ostream>
#include <utility>
#include <vector>

namespace {

using geomsearch::Corners;
using CgalBox = CGAL::Box_intersection_d::Box_d<double, 3, CGAL::Box_intersection_d::ID_EXPLICIT>;

// The seed is fixed at 5, so the benchmarks below get the same boxes for the same count and their
// pair counts can be compared.
std::vector<Corners> boxesOf(const benchmark::State& state)
{
    return geomsearch::randomBoxes(static_cast<std::size_t>(state.range(0)), geomsearch::Layout::Uniform, 5);
}

// Copies the boxes into CGAL's own type first, because box_self_intersection_d reorders the range
// it is given. The callback runs once for an unordered pair and not for a box with itself.
std::size_t pairsPeer(const std::vector<Corners>& data)
{
    std::vector<CgalBox> boxes;
    boxes.reserve(data.size());
    for (const Corners& c : data) {
        double lo[3] = {c.lo[0], c.lo[1], c.lo[2]}, hi[3] = {c.hi[0], c.hi[1], c.hi[2]};
        boxes.emplace_back(lo, hi);
    }
    std::size_t count = 0;
    CGAL::box_self_intersection_d(boxes.begin(), boxes.end(), [&](const CgalBox&, const CgalBox&) { ++count; });
    return count;
}

void checkCount(benchmark::State& state, std::size_t found, std::size_t expected)
{
    // Only the totals are compared, so neither the order of the pairs nor the order within a pair
    // matters.
    if (found != expected) state.SkipWithError("the pairs differ in number from CGAL's");
    state.counters["pairs"] = static_cast<double>(expected);
}

void BM_posCodeTq(benchmark::State& state)
{
    const std::vector<Corners> data = boxesOf(state);
    std::vector<std::shared_ptr<vngeom::Box>> boxes;
    for (const Corners& c : data) boxes.push_back(std::make_shared<vngeom::Box>(c.lo, c.hi));
    const std::size_t expected = pairsPeer(data);
    std::vector<std::pair<int, int>> pairs;
    for (auto _ : state) {
        pairs.clear();
        // The index is built anew in each iteration and counts towards the time, as the building
        // of CGAL's boxes does in pairsPeer. The shared boxes and the expected count are ready
        // before the loop.
        const vngeom::PosCodeBoxIsect index(boxes);
        index.calculateIntersections(pairs, false);
        checkCount(state, pairs.size(), expected);
    }
}

// The end of a box in the sweep: after the starts at its coordinate, leaving the active set.
class EventPointEnd : public vngeom::bounds::EventPointBox {
public:
    using EventPointBox::EventPointBox;
    double getCoord(int axis) const override { return box->getMax(axis) + box->tol; }
    // Closed boxes [0, 1] and [1, 2] touch at 1 and are a pair, so at 1 the second has to start
    // before the first leaves the active set.
    int getOrder() const override { return 0; }
    bool intersect(const vngeom::BoundingBox& other) const override { return other.intersect(*box); }
    void update(vngeom::ActiveSets& sets) override { sets[box->group->id]->erase(box); }
};

void BM_sweepTq(benchmark::State& state)
{
    const std::vector<Corners> data = boxesOf(state);
    // The records all share this one group, so their end events erase from the same active set.
    const auto group = std::make_shared<vngeom::BoundingBox>(0, 0.0, vngeom::Box(0.0, 1.0));
    group->groups = {0};
    vngeom::EventList events;
    for (std::size_t i = 0; i < data.size(); ++i) {
        auto record = std::make_shared<vngeom::BoundingBox>(static_cast<int>(i), 0.0,
                                                            std::make_shared<vngeom::Box>(data[i].lo, data[i].hi));
        record->group = group;
        events.push_back(std::make_shared<vngeom::bounds::EventPointStart>(record));
        events.push_back(std::make_shared<EventPointEnd>(record));
    }
    const std::size_t expected = pairsPeer(data);
    vngeom::BoundingBoxPairs pairs;
    for (auto _ : state) {
        state.PauseTiming();
        // The sort gets a copy, so each iteration begins with the events in the order they were
        // made. Copying and clearing stay outside the timing.
        vngeom::EventList sweep = events;
        pairs.clear();
        state.ResumeTiming();
        vngeom::queueSort(3, sweep);
        vngeom::queueSweep(1, sweep, pairs);
        checkCount(state, pairs.size(), expected);
    }
}

void BM_peer(benchmark::State& state)
{
    const std::vector<Corners> data = boxesOf(state);
    for (auto _ : state) benchmark::DoNotOptimize(pairsPeer(data));
}

void sizes(benchmark::internal::Benchmark* b)
{
    b->ArgName("boxes");
    for (long n : {10000L, 100000L, 1000000L}) b->Arg(n);
    b->Unit(benchmark::kMillisecond);
}

}  // namespace

BENCHMARK(BM_posCodeTq)->Name("pairs/poscode/tq")->Apply(sizes);
// BM_peer is registered twice, so that each tq name has a peer name with the same prefix.
BENCHMARK(BM_peer)->Name("pairs/poscode/peer")->Apply(sizes);
BENCHMARK(BM_sweepTq)->Name("pairs/sweep/tq")->Apply(sizes);
BENCHMARK(BM_peer)->Name("pairs/sweep/peer")->Apply(sizes);

BENCHMARK_MAIN();
