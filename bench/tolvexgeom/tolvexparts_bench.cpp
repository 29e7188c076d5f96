// The kernel stand-in's part set-up at three sizes (about 10^3, 10^4 and 10^5 entities): a 3D
// part of separate unit blocks made from its tables with every edge's faces asked for, against a
// hand-written reference that copies the tables and indexes the same: the distinct curves by
// hash and the faces of each edge in face order. Both sides count the same curves and entries.
// Each iteration takes the next of several copies of the tables, each with curves and surfaces
// of its own, together far larger than the last-level cache: every size reads its tables from
// memory, as the largest must, rather than the smaller ones from the cache the iteration before
// left warm.
#include "blocktables.h"
#include "tqtolvexgeom/tolvex3part.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <unordered_map>
#include <vector>

namespace {

// The tables of the blocks side by side, each its own domain.
tqtolvexgeom::PartTables blocks(int count)
{
    tqtolvexgeom::PartTables t;
    t.sdim = 3;
    for (int b = 0; b < count; ++b)
        blocktesting::appendBlock(t, vnvec::DVec3(2 * b, 0, 0), vnvec::DVec3(2 * b + 1, 1, 1), ++t.numDomains, 0);
    return t;
}

// Copies of the blocks' tables holding 16 000 blocks in all (about 140 MB), at least one.
const std::vector<tqtolvexgeom::PartTables>& blockCopies(int count)
{
    constexpr int allBlocks = 16000;
    static std::map<int, std::vector<tqtolvexgeom::PartTables>> made;
    const auto [at, fresh] = made.try_emplace(count);
    if (fresh)
        for (int k = 0; k < std::max(1, allBlocks / count); ++k) at->second.push_back(blocks(count));
    return at->second;
}

double entities(const tqtolvexgeom::PartTables& t)
{
    return static_cast<double>(t.vertices.size() + t.edges.size() + t.faces.size());
}

// Curves plus edge-face entries.
double partTq(const tqtolvexgeom::PartTables& tables)
{
    const auto part = Tolvex3Part::fromTables(tables);
    std::vector<vnvec::SmallSet<std::pair<int, int>, 4>> edgeFaces;
    part->getEdgFac(edgeFaces);
    double entries = static_cast<double>(part->getCurveList().size());
    for (const auto& faces : edgeFaces) entries += faces.size();
    return entries;
}

double partPeer(const tqtolvexgeom::PartTables& tables)
{
    const tqtolvexgeom::PartTables copy = tables;
    std::unordered_map<const TolvexCurve3*, int> curves;
    std::vector<int> edgeCurve;
    edgeCurve.reserve(copy.edges.size());
    for (const auto& edge : copy.edges)
        edgeCurve.push_back(edge.curve3 ? curves.try_emplace(edge.curve3.get(), static_cast<int>(curves.size())).first->second
                                        : -1);
    std::vector<std::vector<std::pair<int, int>>> edgeFaces(copy.edges.size());
    for (std::size_t f = 0; f < copy.faces.size(); ++f)
        for (const auto& [e, code] : copy.faces[f].edges) edgeFaces[static_cast<std::size_t>(e)].push_back({static_cast<int>(f), code});
    double entries = static_cast<double>(curves.size());
    for (const auto& faces : edgeFaces) entries += static_cast<double>(faces.size());
    benchmark::DoNotOptimize(edgeCurve.data());
    return entries;
}

template <bool own>
void partAtSize(benchmark::State& state)
{
    const std::vector<tqtolvexgeom::PartTables>& copies = blockCopies(static_cast<int>(state.range(0)));
    const tqtolvexgeom::PartTables& tables = copies.front();
    double value = 0;
    std::size_t next = 0;
    for (auto _ : state) {
        value = own ? partTq(copies[next]) : partPeer(copies[next]);
        benchmark::DoNotOptimize(value);
        next = (next + 1) % copies.size();
    }
    state.counters["n"] = entities(tables);
    if (value != (own ? partPeer(tables) : partTq(tables))) state.SkipWithError("the answers differ");
}

void sizes(benchmark::internal::Benchmark* b) { b->Arg(40)->Arg(400)->Arg(4000)->Unit(benchmark::kMillisecond); }

}  // namespace

BENCHMARK(partAtSize<true>)->Name("tolvexgeom/blockpart/tq")->Apply(sizes);
BENCHMARK(partAtSize<false>)->Name("tolvexgeom/blockpart/peer")->Apply(sizes);

BENCHMARK_MAIN();
