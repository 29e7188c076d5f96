// The whole-carrier render arrays of a sphere sheet (about 10^5 and 10^6 triangles) as the
// bridge asks for them, into fresh arrays on every call, against copies of the same arrays into
// fresh ones (one memcpy each), and against the same arrays made by a plain loop written for this
// carrier alone (the floor row): the work the arrays' rules leave, with no checks and no cases.
#include "spherecarrier.h"
#include "tqdatacarrier/renderdraw3d.h"
#include "tqgeom/renderdrawgeom3dalgo.h"

#include <benchmark/benchmark.h>

#include <algorithm>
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

// The arrays of this carrier alone, one valid sheet numbered 0 .. n - 1, into fresh vectors:
// per triangle three numbers read, three stored and three vertices marked as used, then the
// sheet numbers, the used numbers and the coordinates of the used vertices.
void floorArrays(const vndatacarrier::RenderDraw3D& carrier, std::vector<std::vector<float>>& coordinates,
                 std::vector<std::vector<int>>& indices)
{
    const vndatacarrier::Sheet3D& sheet = carrier.sheet(0);
    const std::vector<int>& numbers = carrier.sheetVertexIds()[0];
    const std::vector<int>& corners = sheet.getTriangleArray();
    const std::size_t n = corners.size() / 3, nv = numbers.size();
    // The places of the nine index arrays that a sheet fills: three corners, then the sheet number.
    constexpr std::size_t arrayCount = 9, firstCorner = 5, sheetNumber = 8;
    indices.assign(arrayCount, {});
    for (std::size_t a = firstCorner; a <= sheetNumber; ++a) indices[a].resize(n);
    std::vector<unsigned char> named(nv, 0), used(nv, 0);
    int* const first = indices[firstCorner].data();
    int* const second = indices[firstCorner + 1].data();
    int* const third = indices[firstCorner + 2].data();
    for (std::size_t t = 0; t < n; ++t) {
        const int a = corners[3 * t], b = corners[3 * t + 1], c = corners[3 * t + 2];
        first[t] = numbers[a];
        second[t] = numbers[b];
        third[t] = numbers[c];
        named[a] = named[b] = named[c] = 1;
    }
    std::fill(indices[sheetNumber].begin(), indices[sheetNumber].end(), 1);
    for (std::size_t v = 0; v < nv; ++v)
        if (named[v] != 0) used[static_cast<std::size_t>(numbers[v])] = 1;
    const auto count = static_cast<std::size_t>(std::count(used.begin(), used.end(), 1));
    coordinates.assign(3, std::vector<float>(count));
    const std::vector<vndatacarrier::VertexN3D>& records = sheet.getVertexArray();
    for (std::size_t v = 0; v < nv; ++v) {
        const auto at = static_cast<std::size_t>(numbers[v]);
        coordinates[0][at] = records[v].x;
        coordinates[1][at] = records[v].y;
        coordinates[2][at] = records[v].z;
    }
}

using MakeArrays = void (*)(const vndatacarrier::RenderDraw3D&, std::vector<std::vector<float>>&,
                           std::vector<std::vector<int>>&);

void projectArrays(const vndatacarrier::RenderDraw3D& carrier, std::vector<std::vector<float>>& coordinates,
                   std::vector<std::vector<int>>& indices)
{
    vngeom::RenderDrawGeom3DAlgo::getMLRenderData(carrier, coordinates, indices);
}

// The arrays made into fresh vectors on every round, checked once against the project's.
template <MakeArrays make>
void arraysRound(benchmark::State& state)
{
    const Scene& s = scene(static_cast<int>(state.range(0)));
    {
        std::vector<std::vector<float>> coordinates;
        std::vector<std::vector<int>> indices;
        make(*s.carrier, coordinates, indices);
        if (coordinates != s.coordinates || indices != s.indices) state.SkipWithError("the arrays differ");
    }
    for (auto _ : state) {
        std::vector<std::vector<float>> coordinates;
        std::vector<std::vector<int>> indices;
        make(*s.carrier, coordinates, indices);
        benchmark::DoNotOptimize(indices.back().data());
        benchmark::ClobberMemory();
    }
    state.counters["n"] = s.triangles();
}

void sizes(benchmark::internal::Benchmark* b) { b->Arg(159)->Arg(500)->Unit(benchmark::kMicrosecond); }

}  // namespace

BENCHMARK(arraysRound<projectArrays>)->Name("renderdraw/mlarrays/tq")->Apply(sizes);
BENCHMARK(renderArraysPeer)->Name("renderdraw/mlarrays/peer")->Apply(sizes);
BENCHMARK(arraysRound<projectArrays>)->Name("renderdraw/mlfloor/tq")->Apply(sizes);
BENCHMARK(arraysRound<floorArrays>)->Name("renderdraw/mlfloor/peer")->Apply(sizes);

BENCHMARK_MAIN();
