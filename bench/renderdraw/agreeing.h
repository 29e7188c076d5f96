#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>

// Times the own side (tq) or the peer; after timing, both answers must agree to 1e-6.
template <bool own, double (*tq)(), double (*peer)()>
void agreeing(benchmark::State& state)
{
    double value = 0;
    for (auto _ : state) {
        value = own ? tq() : peer();
        benchmark::DoNotOptimize(value);
    }
    const double other = own ? peer() : tq();
    if (std::abs(value - other) > 1e-6 * std::max(1.0, std::abs(other))) state.SkipWithError("the answers differ");
}
