// A whole remove-details run as the Java side drives it, every step with the narrow regions
// off, at the relative size 0.2, over cubes of unit square faces from 384 to 9 600 faces: every
// face is small and every edge short in the last stage, and the cube, no detail, keeps them
// all. The row prints the growth of the run time with the face count.
#include "removedetailsrun.h"
#include "tqgeom/geom3virtual.h"
#include "tqtolvexgeom/initializetolvexgeom.h"
#include "tqtolvexgeom/tolvex3part.h"
#include "unitfacedblocks.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

void removeDetailsRun(benchmark::State& state)
{
    initializeTolvexGeom();
    const int side = static_cast<int>(state.range(0));
    const auto part = Tolvex3Part::fromTables(blocktesting::unitFacedBlockTables(side, side, side));
    vnutil::RunInfo run;
    run.initRun(nullptr, nullptr, false, false);
    for (auto _ : state) {
        state.PauseTiming();
        auto g = std::make_shared<Geom3Virtual>();
        g->initVirtual(part);
        vnbase::Prop options;
        for (const char* kind : {"shortedges", "smallfaces", "sliverfaces", "contvertices", "thindomains"})
            options.initString(kind, "on");
        options.initString("narrowfaceregions", "off");
        options.initDouble("maxrelsize", 0.2);
        options.initDouble("maxabssize", 0.0);
        options.initDouble("contangletol", 0.2);
        state.ResumeTiming();
        const auto process = vngeom::AutomaticVirtualProcess::createProcess(*g, nullptr, options);
        const auto [calls, next] = removedetailstesting::runAsTheJavaSide(g, *part, process, run);
        if (next != 0 || g->getNumFac() != 6 * side * side) state.SkipWithError("the run did not keep the cube");
        benchmark::DoNotOptimize(calls);
    }
    state.counters["n"] = 6.0 * side * side;
}

}  // namespace

// 384, 1 536, 3 456 and 9 600 faces, each size by the median of five rounds: a single round
// of the largest size varies with the machine's load.
BENCHMARK(removeDetailsRun)
    ->Name("removedetails/tq/run/faces")
    ->Arg(8)
    ->Arg(16)
    ->Arg(24)
    ->Arg(40)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
