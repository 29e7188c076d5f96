// GeomAssoc::composeAssoc of two 3D association maps against the same products with Eigen's
// sparse matrices: per output and input dimension the sum over the middle dimensions of the
// products of the present maps, then the sign of every entry. Both sides give the same entries.
#include "tqgeom/geomassoc.h"

#include <Eigen/SparseCore>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <random>
#include <vector>

namespace {

using vngeom::GeomAssoc;
using EigenSparse = Eigen::SparseMatrix<double>;
constexpr int SDIM = 3;

// Entities per dimension of a model with about n vertices; the top count includes the exterior.
std::array<int, SDIM + 1> entityCounts(int n) { return {n, 3 * n, 2 * n, n / 50 + 1}; }

// A map of one operation: every output entity comes from one input entity of its dimension
// (one in ten from two), orientations at random; one in twenty output entities of dimensions
// below the top also comes from an input entity one dimension up (an imprint). Operations keep
// most numbering: a parent lies near the output's place in the input numbering, one in twenty
// anywhere.
GeomAssoc operationMap(const std::array<int, SDIM + 1>& nIn, const std::array<int, SDIM + 1>& nOut, unsigned seed)
{
    std::mt19937 rng(seed);
    const auto parentOf = [&rng](int r, int nR, int n) {
        if (rng() % 20 == 0)
            return std::uniform_int_distribution<int>(0, n - 1)(rng);
        const long near = static_cast<long>(r) * n / nR + static_cast<long>(rng() % 9) - 4;
        return static_cast<int>(std::clamp<long>(near, 0, n - 1));
    };
    const auto sign = [&rng] { return rng() % 2 == 0 ? 1.0 : -1.0; };
    GeomAssoc map(SDIM);
    for (int d = 0; d <= SDIM; ++d) {
        std::vector<unsigned long> rows, cols;
        std::vector<double> values;
        std::vector<unsigned long> upRows, upCols;
        std::vector<double> upValues;
        for (int r = 0; r < nOut[d]; ++r) {
            const int parents = r % 10 == 0 ? 2 : 1;
            for (int p = 0; p < parents; ++p) {
                rows.push_back(r);
                cols.push_back(parentOf(r, nOut[d], nIn[d]));
                values.push_back(sign());
            }
            if (d < SDIM && r % 20 == 7) {
                upRows.push_back(r);
                upCols.push_back(parentOf(r, nOut[d], nIn[d + 1]));
                upValues.push_back(1.0);
            }
        }
        map.maps[d][d].vectorTripletToSparse(rows, cols, values, nOut[d], nIn[d]);
        if (d < SDIM)
            map.maps[d][d + 1].vectorTripletToSparse(upRows, upCols, upValues, nOut[d], nIn[d + 1]);
    }
    return map;
}

struct Maps {
    GeomAssoc first{SDIM};
    GeomAssoc second{SDIM};
};

const Maps& sample(int n)
{
    static std::vector<std::pair<int, Maps>> cache;
    for (const auto& [size, maps] : cache)
        if (size == n)
            return maps;
    const auto in = entityCounts(n);
    auto middle = in;
    auto out = in;
    for (int d = 0; d < SDIM; ++d) {
        middle[d] += n / 10;
        out[d] += n / 5;
    }
    Maps maps;
    maps.second = operationMap(in, middle, 11);
    maps.first = operationMap(middle, out, 12);
    cache.emplace_back(n, std::move(maps));
    return cache.back().second;
}

EigenSparse toEigen(const Sparse& m)
{
    std::vector<Eigen::Triplet<double>> triplets;
    const std::uint64_t* start = m.colStartData();
    const std::uint64_t* rows = m.rowIndexData();
    const double* values = m.realData();
    for (std::uint64_t c = 0; c < m.getN(); ++c)
        for (std::uint64_t k = start[c]; k < start[c + 1]; ++k)
            triplets.emplace_back(static_cast<int>(rows[k]), static_cast<int>(c), values[k]);
    EigenSparse e(static_cast<int>(m.getM()), static_cast<int>(m.getN()));
    e.setFromTriplets(triplets.begin(), triplets.end());
    return e;
}

using EigenMaps = std::array<std::array<EigenSparse, SDIM + 1>, SDIM + 1>;

EigenMaps toEigen(const GeomAssoc& map)
{
    EigenMaps e;
    for (int o = 0; o <= SDIM; ++o)
        for (int i = 0; i <= SDIM; ++i)
            e[o][i] = toEigen(map.maps[o][i]);
    return e;
}

bool present(const EigenMaps& m, int o, int i) { return o == i || m[o][i].nonZeros() > 0; }

// first after second, as composeAssoc defines it.
EigenMaps composeEigen(const EigenMaps& first, const EigenMaps& second)
{
    EigenMaps result;
    for (int o = 0; o <= SDIM; ++o) {
        for (int i = 0; i <= SDIM; ++i) {
            EigenSparse sum;
            bool any = false;
            for (int l = 0; l <= SDIM; ++l) {
                if (!present(first, o, l) || !present(second, l, i))
                    continue;
                EigenSparse product = first[o][l] * second[l][i];
                sum = any ? EigenSparse(sum + product) : product;
                any = true;
            }
            if (any) {
                sum.prune(0.0);
                result[o][i] = sum.unaryExpr([](double v) { return v < 0 ? -1.0 : 1.0; });
            } else {
                result[o][i].resize(static_cast<int>(first[o][0].rows()), static_cast<int>(second[0][i].cols()));
            }
        }
    }
    return result;
}

bool sameEntries(const GeomAssoc& tq, const EigenMaps& peer)
{
    for (int o = 0; o <= SDIM; ++o) {
        for (int i = 0; i <= SDIM; ++i) {
            const EigenSparse a = toEigen(tq.maps[o][i]);
            const EigenSparse& b = peer[o][i];
            if (a.nonZeros() != b.nonZeros() || (a.nonZeros() > 0 && (a - b).norm() != 0))
                return false;
        }
    }
    return true;
}

void composeTq(benchmark::State& state)
{
    const Maps& maps = sample(static_cast<int>(state.range(0)));
    GeomAssoc result(SDIM);
    for (auto _ : state) {
        result.composeAssoc(maps.first, maps.second);
        benchmark::DoNotOptimize(result.maps.data());
    }
    if (!sameEntries(result, composeEigen(toEigen(maps.first), toEigen(maps.second))))
        state.SkipWithError("the two sides differ");
}

void composePeer(benchmark::State& state)
{
    const Maps& maps = sample(static_cast<int>(state.range(0)));
    const EigenMaps first = toEigen(maps.first);
    const EigenMaps second = toEigen(maps.second);
    EigenMaps result;
    for (auto _ : state) {
        result = composeEigen(first, second);
        benchmark::DoNotOptimize(result.data());
    }
    GeomAssoc tq(SDIM);
    tq.composeAssoc(maps.first, maps.second);
    if (!sameEntries(tq, result))
        state.SkipWithError("the two sides differ");
}

void sizes(benchmark::internal::Benchmark* b)
{
    b->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
}

}  // namespace

BENCHMARK(composeTq)->Name("compose/tq")->Apply(sizes);
BENCHMARK(composePeer)->Name("compose/peer")->Apply(sizes);

BENCHMARK_MAIN();
