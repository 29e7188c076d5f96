// Reading a binary STL file of a torus (about 10^4, 10^5 and 10^6 triangles) and snapping its
// corners into shared points beside admesh reading it, matching its facets exactly and generating
// its shared vertices; the snap alone beside the two admesh steps on the file read. Both sides
// count the same points.
#include "tqgeom/geommeshimport.h"
#include "tqgeom/initializegeom.h"
#include "tqgeom/stlreader.h"
#include "tqutil/initializeutil.h"
#include "tqutil/prop.h"
#include "tqutil/runinfo.h"
#include "tqutil/runlog.h"

#include <admesh/stl.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <numbers>
#include <optional>
#include <string>

namespace {

// A binary STL file of the nu x nv torus grid, two facets a cell, its corners in float; removed
// when the program ends.
class TorusFile {
public:
    TorusFile(int nu, int nv)
        : path_(std::filesystem::temp_directory_path() /
                ("tq-bench-" + std::to_string(getpid()) + "-torus-" + std::to_string(2 * nu * nv) + ".stl"))
    {
        // The stream is local and closes when the constructor returns, so the file is complete
        // before anyone can ask for its path.
        std::ofstream out(path_, std::ios::binary);
        // Exactly 80 bytes, the rest filled with zeros. The text does not start with "solid", the
        // word that opens an ASCII STL file.
        char header[80] = "binary torus";
        out.write(header, sizeof header);
        // Must equal the number of facets the loops below write: two for each of the nu * nv
        // cells.
        const std::uint32_t count = static_cast<std::uint32_t>(2 * nu * nv);
        out.write(reinterpret_cast<const char*>(&count), sizeof count);
        const auto corner = [&](int i, int j, float* xyz) {
            // The modulo makes the last column and row reuse the angles of the first. Corner i =
            // nu is then bit for bit corner 0; computed at 2 pi, the sine would not come out as
            // exactly zero and the exact facet matching would leave a seam open.
            const double u = 2 * std::numbers::pi * (i % nu) / nu, v = 2 * std::numbers::pi * (j % nv) / nv;
            xyz[0] = static_cast<float>((2 + std::cos(v)) * std::cos(u));
            xyz[1] = static_cast<float>((2 + std::cos(v)) * std::sin(u));
            xyz[2] = static_cast<float>(std::sin(v));
        };
        const auto facet = [&](const int (&c)[3][2]) {
            // Three floats of normal, left at zero, then three corners at offsets 3, 6 and 9. With
            // the two attribute bytes a facet takes 50 bytes; they are written separately because
            // a struct of both would be padded.
            float record[12] = {};
            for (int k = 0; k < 3; ++k) corner(c[k][0], c[k][1], record + 3 + 3 * k);
            const std::uint16_t attribute = 0;
            out.write(reinterpret_cast<const char*>(record), sizeof record);
            out.write(reinterpret_cast<const char*>(&attribute), sizeof attribute);
        };
        for (int i = 0; i < nu; ++i)
            for (int j = 0; j < nv; ++j) {
                // Both facets share the diagonal from (i, j) to (i + 1, j + 1) and have the same
                // winding, so neighbours run along a common edge in opposite directions.
                facet({{i, j}, {i + 1, j}, {i + 1, j + 1}});
                facet({{i, j}, {i + 1, j + 1}, {i, j + 1}});
            }
    }
    // The destructor deletes the file, so a copy going away would take it from the original.
    TorusFile(const TorusFile&) = delete;
    TorusFile& operator=(const TorusFile&) = delete;
    ~TorusFile() { std::filesystem::remove(path_); }

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// The file of about the triangle count asked for.
const TorusFile& torus(long triangles)
{
    static std::map<long, TorusFile> made;
    // The three sizes in use divide evenly: 10000 gives 100 x 50, 100000 gives 250 x 200 and
    // 1000000 gives 1000 x 500. A closed torus has one point per cell, hence 5000, 50000 and
    // 500000 distinct grid points. Other counts round nu down.
    const int nv = triangles >= 1000000 ? 500 : triangles >= 100000 ? 200 : 50;
    const int nu = static_cast<int>(triangles / (2 * nv));
    // Builds the file in place and only when this count is new, as a TorusFile cannot be copied.
    // The reference stays valid when more sizes are added.
    return made.try_emplace(triangles, nu, nv).first->second;
}

// The snap options of the geometry import: the relative tolerance 1e-8.
vnbase::Prop snapOptions()
{
    vnutil::initializeUtil();
    vngeom::initializeGeom();
    vnbase::Prop prop;
    vngeom::GeomMeshImport::checkGeomImport(prop, 3, false);
    // Set after checkGeomImport, so that these two values are the ones in place when the options
    // are returned.
    prop.setDouble("stltolrel", 1e-8);
    prop.setDouble("stltolabs", 0.0);
    return prop;
}

// The points after snapping.
double snapTq(vngeom::StlReader& reader)
{
    // The options are prepared on every call, so their cost is part of the timed work in both
    // benchmarks.
    vnbase::Prop prop = snapOptions(), out;
    vnutil::RunInfo run;
    vnutil::RunLog log(run, true, false);
    reader.snapVertices(prop, out, log);
    return static_cast<double>(reader.pts.size());
}

// The shared vertices after the exact facet check.
double snapPeer(stl_file& stl)
{
    // Has to come first: generating the shared vertices walks the neighbour links that this check
    // records.
    stl_check_facets_exact(&stl);
    stl_generate_shared_vertices(&stl);
    // An admesh error becomes -1, which can never equal a point count and so fails the comparison.
    return stl_get_error(&stl) ? -1.0 : static_cast<double>(stl.stats.shared_vertices);
}

void openPeer(stl_file& stl, const TorusFile& file)
{
    std::string path = file.path().string();
    stl_open(&stl, path.data());
}

double readSnapTq(const TorusFile& file)
{
    vngeom::StlReader reader(file.path().wstring());
    return snapTq(reader);
}

double readSnapPeer(const TorusFile& file)
{
    stl_file stl{};
    openPeer(stl, file);
    // The count is taken before stl_close releases the data.
    const double points = snapPeer(stl);
    stl_close(&stl);
    return points;
}

template <bool own>
void readSnapAtSize(benchmark::State& state)
{
    const TorusFile& file = torus(state.range(0));
    double value = 0;
    for (auto _ : state) {
        value = own ? readSnapTq(file) : readSnapPeer(file);
        benchmark::DoNotOptimize(value);
    }
    state.counters["n"] = static_cast<double>(state.range(0));
    state.counters["points"] = value;
    // The other side runs once here, after the timing, and must find the same number of points.
    if (value != (own ? readSnapPeer(file) : readSnapTq(file))) state.SkipWithError("the point counts differ");
}

template <bool own>
void snapAtSize(benchmark::State& state)
{
    const TorusFile& file = torus(state.range(0));
    double value = 0;
    for (auto _ : state) {
        // Each iteration needs a freshly read file, because snapping changes the loaded data. The
        // reading is paused out, and only the side being measured is loaded.
        state.PauseTiming();
        std::optional<vngeom::StlReader> reader;
        stl_file stl{};
        if (own)
            reader.emplace(file.path().wstring());
        else
            openPeer(stl, file);
        state.ResumeTiming();
        value = own ? snapTq(*reader) : snapPeer(stl);
        benchmark::DoNotOptimize(value);
        state.PauseTiming();
        // Closes only what openPeer opened; on the other side stl is still the zeroed struct.
        if (!own) stl_close(&stl);
        state.ResumeTiming();
    }
    state.counters["n"] = static_cast<double>(state.range(0));
    // The check reads the file again and runs the opposite side from start to end, outside the
    // timed loop.
    if (value != (own ? readSnapPeer(file) : readSnapTq(file))) state.SkipWithError("the point counts differ");
}

void sizes(benchmark::internal::Benchmark* b)
{
    b->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
}

}  // namespace

BENCHMARK(readSnapAtSize<true>)->Name("stl/readsnap/tq")->Apply(sizes);
BENCHMARK(readSnapAtSize<false>)->Name("stl/readsnap/peer")->Apply(sizes);
BENCHMARK(snapAtSize<true>)->Name("stl/snap/tq")->Apply(sizes);
BENCHMARK(snapAtSize<false>)->Name("stl/snap/peer")->Apply(sizes);

BENCHMARK_MAIN();
