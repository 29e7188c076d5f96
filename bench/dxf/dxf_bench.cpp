// Reading DXF files beside dxflib, whose creation interface keeps the same values: the layer and
// coordinates of every LINE, the vertices and bulges of every LWPOLYLINE. The import reads and
// converts LINE and ARC records into kernel objects beside dxflib building the same segment and
// arc lists. The write puts n rectangles out as closed LWPOLYLINEs beside dxflib's writer
// putting out the same polylines.
#include "stubkit/recorder.h"
#include "tqgeom/dxfreader.h"
#include "tqgeom/dxfwriter.h"
#include "tqgeom/initializegeom.h"
#include "tqgeom/itolvexgeomutil.h"
#include "tqtolvexgeom/parttables.h"
#include "tqtolvexgeom/tolvex2part.h"
#include "tqtolvexgeom/tolvexgeomutil.h"
#include "tqutil/initializeutil.h"
#include "tqutil/prop.h"
#include "tqutil/runinfo.h"

#include <benchmark/benchmark.h>
#include <dxflib/dl_creationadapter.h>
#include <dxflib/dl_dxf.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// n records on ten layers, alternately LINE and ARC.
std::string makeLinesAndArcs(int n)
{
    // The preamble is one HEADER section naming the version AC1015, then an ENTITIES section left
    // open for the loop to fill. Group codes and values alternate line by line, so each piece
    // added later must end with a newline.
    std::string out = "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n";
    char buffer[256];
    unsigned seed = 54321;
    // A linear congruential generator on 32-bit unsigned arithmetic, whose overflow wraps by
    // definition. The shift drops the weak low eight bits and the mask leaves 0 to 65535. The
    // fixed seed needs no state outside this call.
    auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 8 & 0xFFFF; };
    for (int i = 0; i < n; ++i) {
        // Even i gives a LINE and odd i an ARC, so with i % 10 the lines fall on the even layers
        // and the arcs on the odd ones: i = 13 is an ARC on Layer 3. Fractions are padded to four
        // digits, so 7 and 42 print as 7.0042. The arc radius runs from 1.5 to 20.5 and is never
        // zero; its angles are whole degrees from 0 to 359.
        if (i % 2 == 0)
            std::snprintf(buffer, sizeof buffer,
                          "0\nLINE\n8\nLayer %d\n10\n%u.%04u\n20\n%u.%04u\n11\n%u.%04u\n21\n%u.%04u\n", i % 10,
                          next() % 1000, next() % 10000, next() % 1000, next() % 10000, next() % 1000,
                          next() % 10000, next() % 1000, next() % 10000);
        else
            std::snprintf(buffer, sizeof buffer,
                          "0\nARC\n8\nLayer %d\n10\n%u.%04u\n20\n%u.%04u\n40\n%u.5\n50\n%u\n51\n%u\n", i % 10,
                          next() % 1000, next() % 10000, next() % 1000, next() % 10000, 1 + next() % 20,
                          next() % 360, next() % 360);
        out += buffer;
    }
    // Every record ended with a newline, so the 0 of ENDSEC starts a line of its own as a group
    // code.
    return out + "0\nENDSEC\n0\nEOF\n";
}

// n LINE records on ten layers, or n LWPOLYLINEs of 50 vertices with bulges.
std::string makeDrawing(bool polylines, int n)
{
    std::string out = "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n";
    char buffer[256];
    unsigned seed = 12345;
    auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 8 & 0xFFFF; };
    for (int i = 0; i < n; ++i) {
        // A drawing holds one kind of entity only, and dxfbenchSum relies on that. The handle is i
        // + 100 in hexadecimal, so record 0 has handle 64 and no two records share one.
        if (!polylines) {
            std::snprintf(buffer, sizeof buffer,
                          "0\nLINE\n5\n%X\n8\nLayer %d\n10\n%u.%04u\n20\n%u.%04u\n30\n0.0\n11\n%u.%04u\n21\n%u.%04u\n"
                          "31\n0.0\n",
                          i + 100, i % 10, next() % 1000, next() % 10000, next() % 1000, next() % 10000,
                          next() % 1000, next() % 10000, next() % 1000, next() % 10000);
            out += buffer;
            continue;
        }
        // Group 90 announces 50 vertices and must agree with the loop below; flag 70 with value 1
        // closes the polyline.
        std::snprintf(buffer, sizeof buffer, "0\nLWPOLYLINE\n5\n%X\n8\nLayer %d\n90\n50\n70\n1\n", i + 100, i % 10);
        out += buffer;
        for (int v = 0; v < 50; ++v) {
            std::snprintf(buffer, sizeof buffer, "10\n%u.%04u\n20\n%u.%04u\n", next() % 1000, next() % 10000,
                          next() % 1000, next() % 10000);
            out += buffer;
            // Vertices 0, 5, up to 45 carry a bulge, ten of the 50. The 42 group has to follow its
            // own vertex's 10 and 20 groups, since a reader attaches it to the vertex last begun.
            // Coordinates and bulges are all zero or more, which keeps every sum from being
            // negative.
            if (v % 5 == 0) {
                std::snprintf(buffer, sizeof buffer, "42\n0.%04u\n", next() % 10000);
                out += buffer;
            }
        }
    }
    return out + "0\nENDSEC\n0\nEOF\n";
}

struct DxfbenchLine {
    std::string layer;
    double x1, y1, x2, y2;
};

struct DxfbenchPolyline {
    std::string layer;
    int flags;
    std::vector<double> x, y, bulge;
};

// Centre, radius and the two angles as dxflib hands them over, with no conversion.
struct DxfbenchArc {
    std::string layer;
    double cx, cy, radius, start, end;
};

// The segments and arcs of a drawing as dxflib reads them.
class DxfbenchCurveStore : public DL_CreationAdapter {
public:
    void addLine(const DL_LineData& d) override
    {
        // dxflib sets the attributes of the current entity before it calls the add method, so
        // getAttributes gives this line's layer. The z values are dropped.
        lines.push_back({getAttributes().getLayer(), d.x1, d.y1, d.x2, d.y2});
    }
    void addArc(const DL_ArcData& d) override
    {
        arcs.push_back({getAttributes().getLayer(), d.cx, d.cy, d.radius, d.angle1, d.angle2});
    }

    std::vector<DxfbenchLine> lines;
    std::vector<DxfbenchArc> arcs;
};

// Collects what the read benchmark compares. dxflib reports a polyline as one addPolyline followed
// by an addVertex for each vertex, so the store keeps no state beyond the last entry of its list.
class DxfbenchPeerStore : public DL_CreationAdapter {
public:
    void addLine(const DL_LineData& d) override
    {
        lines.push_back({getAttributes().getLayer(), d.x1, d.y1, d.x2, d.y2});
    }
    void addPolyline(const DL_PolylineData& d) override
    {
        // Starts an entry with empty coordinate lists; the vertices that follow fill it.
        polylines.push_back({getAttributes().getLayer(), d.flags, {}, {}, {}});
    }
    void addVertex(const DL_VertexData& d) override
    {
        // Needs an earlier addPolyline, because back() on an empty list is undefined. All three
        // lists grow together, so one index serves x, y and bulge.
        polylines.back().x.push_back(d.x);
        polylines.back().y.push_back(d.y);
        polylines.back().bulge.push_back(d.bulge);
    }

    std::vector<DxfbenchLine> lines;
    std::vector<DxfbenchPolyline> polylines;
};

// The sum of the kept values in file order, the same on both sides.
double dxfbenchSum(const vngeom::DxfReader& r)
{
    double sum = 0;
    // Entities are visited in file order and other kinds add nothing. The results are compared
    // with exact equality, and floating-point sums depend on the order of addition, so the terms
    // must be grouped here just as in the overload for the peer's store.
    for (const auto& e : r.entities)
        if (const auto* p = dynamic_cast<const vngeom::DxfLWPolyLine*>(e.get()))
            for (std::size_t v = 0; v < p->x.size(); ++v)
                sum += p->x[v] + p->y[v] + p->bulge[v];
        else if (const auto* l = dynamic_cast<const vngeom::DxfLine*>(e.get()))
            sum += l->x[0] + l->y[0] + l->x[1] + l->y[1];
    return sum;
}

double dxfbenchSum(const DxfbenchPeerStore& s)
{
    // Lines are summed before polylines, whatever their order in the file. That equals file order
    // only because a drawing has a single kind; with mixed entities the rounding could differ from
    // the reader's sum.
    double sum = 0;
    for (const auto& l : s.lines)
        sum += l.x1 + l.y1 + l.x2 + l.y2;
    for (const auto& p : s.polylines)
        for (std::size_t v = 0; v < p.x.size(); ++v)
            sum += p.x[v] + p.y[v] + p.bulge[v];
    return sum;
}

double dxfbenchPeerSum(const std::string& path)
{
    DxfbenchPeerStore store;
    DL_Dxf dxf;
    // A file that cannot be read gives -1, which no real sum of these non-negative values can
    // equal.
    return dxf.in(path, &store) ? dxfbenchSum(store) : -1;
}

// A drawing written to a file once per process, with the sum of its values as the peer reads them.
struct DxfbenchDrawing {
    std::string path;
    double sum = 0;
};

// Owns the drawing files, at most one for each value of the flag, and removes them when it is
// destroyed. The map never moves its nodes, so a reference from get stays valid when the other
// drawing is added.
class DxfbenchDrawings {
public:
    ~DxfbenchDrawings()
    {
        for (const auto& [kind, d] : drawings_)
            std::filesystem::remove(d.path);
    }
    const DxfbenchDrawing& get(bool polylines)
    {
        // Only the first request for a kind inserts an entry and so writes a file; later ones
        // return the stored path and sum.
        auto [at, fresh] = drawings_.try_emplace(polylines);
        if (fresh) {
            // The process id keeps runs going on at the same time from sharing a file.
            at->second.path = (std::filesystem::temp_directory_path() /
                               ("tq-bench-" + std::to_string(getpid()) + (polylines ? "-lwpolylines.dxf" : "-lines.dxf")))
                                  .string();
            // The stream is a temporary that is flushed and closed at the end of this statement,
            // so the next one reads a complete file.
            std::ofstream(at->second.path, std::ios::binary) << makeDrawing(polylines, polylines ? 20000 : 200000);
            at->second.sum = dxfbenchPeerSum(at->second.path);
        }
        return at->second;
    }

private:
    std::map<bool, DxfbenchDrawing> drawings_;
};

const DxfbenchDrawing& drawing(bool polylines)
{
    // Being static, the store lives until the program exits, and its destructor then deletes the
    // files.
    static DxfbenchDrawings drawings;
    return drawings.get(polylines);
}

void readTq(benchmark::State& state)
{
    // Fetched before the loop, so writing the file and the peer's first read stay out of the
    // timing.
    const DxfbenchDrawing& d = drawing(state.range(0) != 0);
    const std::wstring wide(d.path.begin(), d.path.end());
    double sum = 0;
    for (auto _ : state) {
        // The constructor does the reading. Building the sum and destroying the reader are timed
        // too, as they are on the peer's side.
        vngeom::DxfReader reader(wide);
        sum = dxfbenchSum(reader);
        benchmark::DoNotOptimize(sum);
    }
    // Exact comparison is meant: both sides parse the same digits and add them in the same order.
    // A drawing the peer failed to read has the sum -1 and ends here as well.
    if (sum != d.sum)
        state.SkipWithError("the values differ from the peer's");
}

void readPeer(benchmark::State& state)
{
    const DxfbenchDrawing& d = drawing(state.range(0) != 0);
    double sum = 0;
    for (auto _ : state) {
        DxfbenchPeerStore store;
        DL_Dxf dxf;
        dxf.in(d.path, &store);
        sum = dxfbenchSum(store);
        benchmark::DoNotOptimize(sum);
    }
    // If a read fails, the store stays empty and the sum is 0, which differs from the stored sum.
    if (sum != d.sum || sum < 0)
        state.SkipWithError("dxflib could not read the file");
}

// 100 000 LINE and ARC records written once per process.
const std::string& linesAndArcs()
{
    // The local static is built on the first call, which writes the file, and destroyed at exit,
    // which deletes it. Both import benchmarks share it.
    static const struct File {
        File()
        {
            path = (std::filesystem::temp_directory_path() / ("tq-bench-" + std::to_string(getpid()) + "-arcs.dxf"))
                       .string();
            std::ofstream(path, std::ios::binary) << makeLinesAndArcs(100000);
        }
        ~File() { std::filesystem::remove(path); }
        std::string path;
    } file;
    return file.path;
}

void importTq(benchmark::State& state)
{
    // The libraries are initialised and the geometry utility installed before the first reader is
    // made, outside the timing.
    vnutil::initializeUtil();
    vngeom::initializeGeom();
    ITolvexGeomUtil::theTolvexGeomUtil = std::make_shared<tqtolvexgeom::TolvexGeomUtil>();
    const std::string& path = linesAndArcs();
    const std::wstring wide(path.begin(), path.end());
    std::size_t objects = 0;
    vnbase::Prop options;
    options.setString("coercion", "off");
    vnutil::RunInfo run;
    // Timed: reading and converting; the teardown of the objects and of the call record is not.
    for (auto _ : state) {
        auto reader = std::make_unique<vngeom::DxfReader>(wide);
        reader->convertToGeoms(options, run);
        // The count must be taken before the reader is reset in the pause below.
        objects = reader->getGeoms().size();
        benchmark::DoNotOptimize(objects);
        state.PauseTiming();
        reader.reset();
        tqstub::clear();
        state.ResumeTiming();
    }
    // After the timing, dxflib reads the same file once; every LINE and ARC it finds must have
    // become one object.
    DxfbenchCurveStore store;
    DL_Dxf dxf;
    dxf.in(path, &store);
    if (objects != store.lines.size() + store.arcs.size())
        state.SkipWithError("the object count differs from the peer's records");
}

void importPeer(benchmark::State& state)
{
    const std::string& path = linesAndArcs();
    std::size_t curves = 0;
    for (auto _ : state) {
        // Held by pointer so that its teardown can happen inside the pause, like that of the
        // reader in importTq.
        auto store = std::make_unique<DxfbenchCurveStore>();
        DL_Dxf dxf;
        dxf.in(path, store.get());
        curves = store->lines.size() + store->arcs.size();
        benchmark::DoNotOptimize(curves);
        state.PauseTiming();
        store.reset();
        state.ResumeTiming();
    }
    // Must match the record count given to makeLinesAndArcs in linesAndArcs.
    if (curves != 100000)
        state.SkipWithError("dxflib could not read the file");
}

// The corners of rectangle i of n, none touching another.
std::array<double, 4> dxfbenchRectangle(int i)
{
    // Rectangles stand 1000 to a row at a pitch of 3, and the sizes grow slightly with i, so no
    // two are equal. For i = 2005 the column is 5 and the row 2, giving corners (15.125, 6.375)
    // and (16.1252005, 8.3752005). The height stays below the pitch while i * 1e-7 is under 1, far
    // beyond the 100 000 used.
    const double x = (i % 1000) * 3.0 + 0.125, y = (i / 1000) * 3.0 + 0.375;
    return {x, y, x + 1.0 + i * 1e-7, y + 2.0 + i * 1e-7};
}

std::string dxfbenchWritePath(const char* who)
{
    return (std::filesystem::temp_directory_path() /
            ("tq-bench-" + std::to_string(getpid()) + "-" + who + "-write.dxf"))
        .string();
}

void writeTq(benchmark::State& state)
{
    vnutil::initializeUtil();
    vngeom::initializeGeom();
    ITolvexGeomUtil::theTolvexGeomUtil = std::make_shared<tqtolvexgeom::TolvexGeomUtil>();
    const int n = static_cast<int>(state.range(0));
    std::vector<std::shared_ptr<Geom>> rectangles;
    // The parts are built once, ahead of the loop, so only the writing is timed.
    for (int i = 0; i < n; ++i) {
        const auto [x0, y0, x1, y1] = dxfbenchRectangle(i);
        rectangles.push_back(Tolvex2Part::fromTables(tqtolvexgeom::rectangleTables(x0, y0, x1, y1)));
    }
    const std::string path = dxfbenchWritePath("tq");
    const std::wstring wide(path.begin(), path.end());
    for (auto _ : state)
        DxfWriter::write(rectangles, wide);
    std::ifstream in(path);
    std::size_t polylines = 0;
    // Counts lines that are exactly the entity name. The file must be read before it is removed
    // below.
    for (std::string line; std::getline(in, line);)
        polylines += line == "LWPOLYLINE" ? 1 : 0;
    std::filesystem::remove(path);
    // One in the class records besides the entities.
    if (polylines != static_cast<std::size_t>(n) + 1)
        state.SkipWithError("the writer did not write a polyline per rectangle");
}

void writePeer(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const std::string path = dxfbenchWritePath("peer");
    for (auto _ : state) {
        DL_Dxf dxf;
        // The caller owns the writer that out returns, so each iteration frees its own. AC1015
        // makes dxflib write LWPOLYLINE records instead of the older POLYLINE with separate vertex
        // entities.
        std::unique_ptr<DL_WriterA> dw(dxf.out(path.c_str(), DL_Codes::AC1015));
        dxf.writeHeader(*dw);
        // writeHeader leaves its section open for further variables, so it has to be closed before
        // the entities begin.
        dw->sectionEnd();
        dw->sectionEntities();
        const DL_Attributes attributes("0", 256, -1, "BYLAYER", 1.0);
        for (int i = 0; i < n; ++i) {
            const auto [x0, y0, x1, y1] = dxfbenchRectangle(i);
            // Announces four vertices, which must match the corners written next, and sets the
            // closed flag, so the first corner is not repeated.
            dxf.writePolyline(*dw, DL_PolylineData(4, 0, 0, 1), attributes);
            // The corners go round the rectangle counter-clockwise; another order would make the
            // outline cross itself.
            for (const auto& [x, y] : {std::pair(x0, y0), std::pair(x1, y0), std::pair(x1, y1), std::pair(x0, y1)})
                dxf.writeVertex(*dw, DL_VertexData(x, y));
            dxf.writePolylineEnd(*dw);
        }
        dw->sectionEnd();
        dxf.writeObjects(*dw);
        dxf.writeObjectsEnd(*dw);
        dw->dxfEOF();
        dw->close();
    }
    std::filesystem::remove(path);
}

}  // namespace

// Argument 0: 200 000 LINE records; 1: 20 000 LWPOLYLINEs of 50 vertices.
BENCHMARK(readTq)->Name("dxf/read/tq")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(readPeer)->Name("dxf/read/peer")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(importTq)->Name("dxf/import/tq")->Unit(benchmark::kMillisecond);
BENCHMARK(importPeer)->Name("dxf/import/peer")->Unit(benchmark::kMillisecond);
// Argument: the number of rectangles, each one closed polyline.
BENCHMARK(writeTq)->Name("dxf/write/tq")->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(writePeer)->Name("dxf/write/peer")->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
