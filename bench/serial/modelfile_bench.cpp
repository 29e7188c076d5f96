// The native model file (binary) of an object written field by field, saved and loaded through
// the file handler, against writing the same bytes raw (fwrite, flushed to the disk as a save
// is) and reading them raw (fread).
#include "benchdata.h"
#include "tqutil/filehandler.h"
#include "tqutil/prop.h"
#include "tqutil/recordfactory.h"
#include "tqutil/runinfo.h"
#include "tqutil/serialfactory.h"
#include "tqutil/serialstream.h"


namespace {

// Builds one set of records and times four loops over its model file: save and load through
// vnbase::FileHandler, and a stdio write and read of the same file content. Fields is the object
// that travels; setUp() registers the factory that makes it again from its class ID, so it runs
// before the first handler is built. The two stdio cases first save through the handler to learn
// which bytes they have to move. Loading and both stdio cases compare their result with what went
// in, after the timed loop.
constexpr std::size_t COUNT = std::size_t{1} << 17;

// Records of an int, a bool and three doubles, each written with its own operator.
class Fields : public vnbase::Serializable {
public:
    void serializeRaw(OSerialStream& out, vnbase::Prop&) const override
    {
        // The count goes first because deserializeRaw() sizes its vectors from it before it reads
        // a record.
        out << static_cast<int>(ids.size());
        // Flags are held as char but written as bool, so a nonzero char such as 2 would come back
        // as 1 and compare unequal; sample() stores only 0 and 1.
        for (std::size_t i = 0; i < ids.size(); ++i) out << ids[i] << (flags[i] != 0) << x[i] << y[i] << z[i];
    }
    void deserializeRaw(ISerialStream& in) override
    {
        int n = 0;
        in >> n;
        ids.resize(n);
        flags.resize(n);
        x.resize(n);
        y.resize(n);
        z.resize(n);
        for (int i = 0; i < n; ++i) {
            // The stream needs a bool to read into, and an element of flags is a char, hence the
            // local.
            bool flag;
            in >> ids[i] >> flag >> x[i] >> y[i] >> z[i];
            flags[i] = flag;
        }
    }
    std::string getClassID() const override { return "BenchFields"; }
    bool operator==(const Fields& other) const
    {
        return ids == other.ids && flags == other.flags && x == other.x && y == other.y && z == other.z;
    }

    std::vector<int> ids;
    std::vector<char> flags;
    std::vector<double> x, y, z;
};

class FieldsFactory : public vnbase::SerialFactory {
public:
    std::shared_ptr<vnbase::Serializable> create(std::string classId, vnboost::any&) override
    {
        // The ID must match Fields::getClassID(); another ID yields a null pointer.
        return classId == "BenchFields" ? std::make_shared<Fields>() : nullptr;
    }
};

std::shared_ptr<Fields> sample()
{
    auto fields = std::make_shared<Fields>();
    fields->ids = sampleInts(COUNT);
    // One run of 3 * 131072 values is dealt out in triples: record 2 takes values 6, 7 and 8 as
    // its x, y and z.
    const std::vector<double> values = sampleDoubles(3 * COUNT);
    for (std::size_t i = 0; i < COUNT; ++i) {
        fields->flags.push_back(static_cast<char>(i % 3 == 0));
        fields->x.push_back(values[3 * i]);
        fields->y.push_back(values[3 * i + 1]);
        fields->z.push_back(values[3 * i + 2]);
    }
    return fields;
}

void setUp()
{
    // The static's initializer runs once per process, so the factories are registered a single
    // time although the library calls a benchmark function repeatedly while it settles the
    // iteration count.
    static const bool done = [] {
        std::shared_ptr<vnbase::RecordFactory> records = std::make_shared<vnbase::RecordFactory>();
        vnbase::FileHandler::setFactory(records);
        std::shared_ptr<vnbase::SerialFactory> fields = std::make_shared<FieldsFactory>();
        vnbase::Serializable::addFactory(fields);
        return true;
    }();
    (void)done;
}

std::wstring wide(const std::string& path) { return {path.begin(), path.end()}; }

void saveTq(benchmark::State& state)
{
    setUp();
    const auto fields = sample();
    ScratchFile file("save-tq.vnb");
    vnutil::RunInfo run;
    vnbase::Prop options;
    for (auto _ : state) {
        // Building and destroying the handler is part of the timed work, and each pass writes the
        // same path again.
        vnbase::FileHandler handler(wide(file.path()));
        handler.save(run, {fields}, {L"fields"}, options);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * fileContent(file.path()).size()));
}

void savePeer(benchmark::State& state)
{
    setUp();
    const auto fields = sample();
    ScratchFile model("save-peer-model.vnb");
    vnutil::RunInfo run;
    vnbase::Prop options;
    // The temporary handler is gone at the end of this statement, before the file is read back on
    // the next one.
    vnbase::FileHandler(wide(model.path())).save(run, {fields}, {L"fields"}, options);
    const std::vector<char> bytes = fileContent(model.path());
    ScratchFile file("save-peer");
    for (auto _ : state) {
        std::FILE* f = std::fopen(file.path().c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        // The order matters: fflush hands stdio's buffer to the system, and fsync then forces it
        // to the disk. The other way round, fsync would miss bytes still in the buffer.
        std::fflush(f);
        fsync(fileno(f));
        std::fclose(f);
    }
    expectSame(state, fileContent(file.path()), bytes);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

void loadTq(benchmark::State& state)
{
    setUp();
    const auto fields = sample();
    ScratchFile file("load-tq.vnb");
    vnutil::RunInfo run;
    vnbase::Prop options;
    vnbase::FileHandler(wide(file.path())).save(run, {fields}, {L"fields"}, options);
    vnbase::FileHandler handler(wide(file.path()));
    for (auto _ : state) {
        jobject none = nullptr;
        handler.load(run, nullptr, none);
    }
    const auto loaded = std::dynamic_pointer_cast<Fields>(handler.getObjs().at(0));
    // The cast gives null if the first object is not a Fields; testing loaded first keeps the
    // comparison from dereferencing it.
    expectSame(state, loaded && *loaded == *fields, true);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * fileContent(file.path()).size()));
}

void loadPeer(benchmark::State& state)
{
    setUp();
    const auto fields = sample();
    ScratchFile file("load-peer.vnb");
    vnutil::RunInfo run;
    vnbase::Prop options;
    vnbase::FileHandler(wide(file.path())).save(run, {fields}, {L"fields"}, options);
    const std::vector<char> expected = fileContent(file.path());
    // Sized once ahead of the loop, so no pass pays for an allocation.
    std::vector<char> bytes(expected.size());
    for (auto _ : state) {
        std::FILE* f = std::fopen(file.path().c_str(), "rb");
        // SkipWithError does not leave the loop body, so the file is still closed after a short
        // read.
        if (std::fread(bytes.data(), 1, bytes.size(), f) != bytes.size()) state.SkipWithError("short read");
        std::fclose(f);
        benchmark::DoNotOptimize(bytes.data());
    }
    expectSame(state, bytes, expected);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

}  // namespace

BENCHMARK(saveTq)->Name("modelfile/save/tq");
BENCHMARK(savePeer)->Name("modelfile/save/peer");
BENCHMARK(loadTq)->Name("modelfile/load/tq");
BENCHMARK(loadPeer)->Name("modelfile/load/peer");

BENCHMARK_MAIN();
