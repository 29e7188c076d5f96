// The whole-carrier render arrays of a sphere sheet (about 10^5 and 10^6 triangles) as the
// bridge asks for them, into fresh arrays on every call, against copies of the same arrays into
// fresh ones (one memcpy each).
#include "spherecarrier.h"
#include "tqdatacarrier/renderdraw3d.h"
#include "tqgeom/renderdrawgeom3dalgo.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <map>
#include <memory>
#include <vector>

namespace {

// The sphere carrier of the bands, made once per size, and its render arrays.
struct Scene {
    std::shared_ptr<vndatacarrier::RenderDraw3D> carrier;
    std::vector<std::vector<float>> coordinates;
    std::vector<std::vector<int>> indices;

    explicit Scene(int bands) : carrier(sphereCarrier(bands, 1))
    {
        vngeom::RenderDrawGeom3DAlgo::getMLRenderData(*carrier, coordinates, indices);
    }

    double triangles() const { return static_cast<double>(indices[5].size()); }
};

const Scene& scene(int bands)
{
    static std::map<int, std::unique_ptr<Scene>> scenes;
    std::unique_ptr<Scene>& s = scenes[bands];
    if (!s) s = std::make_unique<Scene>(bands);
    return *s;
}

void renderArraysTq(benchmark::State& state)
{
    const Scene& s = scene(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        std::vector<std::vector<float>> coordinates;
        std::vector<std::vector<int>> indices;
        vngeom::RenderDrawGeom3DAlgo::getMLRenderData(*s.carrier, coordinates, indices);
        benchmark::DoNotOptimize(indices.back().data());
        benchmark::ClobberMemory();
    }
    state.counters["n"] = s.triangles();
}

// Each array copied into a fresh one of its size (one memcpy each).
template <typename T>
std::vector<std::unique_ptr<T[]>> copies(const std::vector<std::vector<T>>& arrays)
{
    std::vector<std::unique_ptr<T[]>> out;
    out.reserve(arrays.size());
    for (const std::vector<T>& array : arrays) {
        out.push_back(std::make_unique_for_overwrite<T[]>(array.size()));
        std::memcpy(out.back().get(), array.data(), array.size() * sizeof(T));
    }
    return out;
}

void renderArraysPeer(benchmark::State& state)
{
    const Scene& s = scene(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const auto coordinates = copies(s.coordinates);
        const auto indices = copies(s.indices);
        benchmark::DoNotOptimize(indices.back().get());
        benchmark::ClobberMemory();
    }
    state.counters["n"] = s.triangles();
}

void sizes(benchmark::internal::Benchmark* b) { b->Arg(159)->Arg(500)->Unit(benchmark::kMicrosecond); }

}  // namespace

BENCHMARK(renderArraysTq)->Name("renderdraw/mlarrays/tq")->Apply(sizes);
BENCHMARK(renderArraysPeer)->Name("renderdraw/mlarrays/peer")->Apply(sizes);

BENCHMARK_MAIN();
