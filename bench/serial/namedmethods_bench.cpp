// Records of an int and three doubles written and read through an OSerialStream& or ISerialStream&
// with the named methods (writeInt, readDouble, ...) against the typed operators on the same
// binary memory and file streams. Both sides produce the same bytes or the same values.
#include "benchdata.h"
#include "tqutil/serialstream.h"

namespace {

// Runs the same record loop through two interchangeable types, Named and Operators, each with a
// static write and read. The four benchmark templates take one of them as Side, so the two halves
// of a pair differ in nothing but the calls made on the stream. sample() supplies the records, and
// sampleBytes() their binary form, which the read cases take as input and the write cases are
// checked against. The checks and the byte totals come after the timed loops.
constexpr std::size_t RECORDS = std::size_t{1} << 18;
// Counts the values alone: 4 + 3 * 8 = 28 bytes with a 4-byte int and 8-byte doubles, without the
// padding a struct of them could have.
constexpr std::size_t RECORD_BYTES = sizeof(int) + 3 * sizeof(double);

struct Records {
    std::vector<int> ids;
    std::vector<double> x, y, z;
    // Compares sizes and exact values, with no tolerance for doubles, since a binary round trip
    // should change nothing.
    bool operator==(const Records&) const = default;
};

const Records& sample()
{
    // Filled on the first call; later calls return the same object, so every case works on equal
    // input.
    static const Records records = [] {
        Records r;
        r.ids = sampleInts(RECORDS);
        const std::vector<double> coordinates = sampleDoubles(3 * RECORDS);
        for (std::size_t i = 0; i < RECORDS; ++i) {
            r.x.push_back(coordinates[3 * i]);
            r.y.push_back(coordinates[3 * i + 1]);
            r.z.push_back(coordinates[3 * i + 2]);
        }
        return r;
    }();
    return records;
}

std::vector<char> sampleBytes()
{
    std::vector<char> bytes;
    OSerialBinaryMemoryStream out(bytes);
    const Records& r = sample();
    // Written with the operators, so for Named the comparison sets the named methods against the
    // operators.
    for (std::size_t i = 0; i < RECORDS; ++i) out << r.ids[i] << r.x[i] << r.y[i] << r.z[i];
    return bytes;
}

// Out of line and through the base class, as a record's own serialization reaches the stream.
struct Named {
    // Kept out of line so that it isn't merged into the timed loop, where the stream's concrete
    // type is known.
    [[gnu::noinline]] static void write(OSerialStream& out, const Records& r)
    {
        for (std::size_t i = 0; i < RECORDS; ++i) {
            out.writeInt(r.ids[i]);
            out.writeDouble(r.x[i]);
            out.writeDouble(r.y[i]);
            out.writeDouble(r.z[i]);
        }
    }
    // Assigns by index and does not resize, so r must already hold RECORDS elements in each
    // vector, as emptyRecords() provides. Values must be read in the order they were written.
    [[gnu::noinline]] static void read(ISerialStream& in, Records& r)
    {
        for (std::size_t i = 0; i < RECORDS; ++i) {
            in.readInt(r.ids[i]);
            in.readDouble(r.x[i]);
            in.readDouble(r.y[i]);
            in.readDouble(r.z[i]);
        }
    }
};

struct Operators {
    [[gnu::noinline]] static void write(OSerialStream& out, const Records& r)
    {
        for (std::size_t i = 0; i < RECORDS; ++i) out << r.ids[i] << r.x[i] << r.y[i] << r.z[i];
    }
    [[gnu::noinline]] static void read(ISerialStream& in, Records& r)
    {
        for (std::size_t i = 0; i < RECORDS; ++i) in >> r.ids[i] >> r.x[i] >> r.y[i] >> r.z[i];
    }
};

Records emptyRecords()
{
    Records r;
    r.ids.resize(RECORDS);
    r.x.resize(RECORDS);
    r.y.resize(RECORDS);
    r.z.resize(RECORDS);
    return r;
}

void bytesProcessed(benchmark::State& state)
{
    // One pass counts as 262144 * 28 = 7340032 bytes.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * RECORDS * RECORD_BYTES));
}

template <typename Side>
void memoryWrite(benchmark::State& state)
{
    std::vector<char> bytes;
    for (auto _ : state) {
        // clear() keeps the vector's capacity, so passes after the first can reuse the storage.
        bytes.clear();
        OSerialBinaryMemoryStream out(bytes);
        Side::write(out, sample());
        benchmark::DoNotOptimize(bytes.data());
    }
    expectSame(state, bytes, sampleBytes());
    bytesProcessed(state);
}

template <typename Side>
void memoryRead(benchmark::State& state)
{
    const std::vector<char> bytes = sampleBytes();
    Records read = emptyRecords();
    for (auto _ : state) {
        // A new stream for each pass starts again at the first byte.
        ISerialBinaryMemoryStream in(bytes);
        Side::read(in, read);
        benchmark::DoNotOptimize(read.ids.data());
    }
    expectSame(state, read, sample());
    bytesProcessed(state);
}

template <typename Side>
void fileWrite(benchmark::State& state)
{
    ScratchFile file("named-write");
    // Declared outside the loop so that it outlives each stream opened with it and is reused by
    // the next.
    std::vector<char> buffer(WRITE_BUFFER);
    for (auto _ : state) {
        std::ofstream stream;
        openBuffered(stream, buffer, file.path(), std::ios::binary | std::ios::trunc);
        OSerialBinaryFileStream out(stream, true);
        Side::write(out, sample());
        // Flushing the serial stream comes before closing the file stream under it, so anything it
        // still holds can reach the file. Both steps are timed.
        out.flush();
        stream.close();
    }
    expectSame(state, fileContent(file.path()), sampleBytes());
    bytesProcessed(state);
}

template <typename Side>
void fileRead(benchmark::State& state)
{
    ScratchFile file("named-read");
    writeFile(file.path(), sampleBytes());
    // Sized ahead of the loop, so the timed part only overwrites elements.
    Records read = emptyRecords();
    std::vector<char> buffer(READ_BUFFER);
    for (auto _ : state) {
        std::ifstream stream;
        openBuffered(stream, buffer, file.path(), std::ios::binary);
        ISerialBinaryFileStream in(stream);
        Side::read(in, read);
        benchmark::DoNotOptimize(read.ids.data());
    }
    expectSame(state, read, sample());
    bytesProcessed(state);
}

}  // namespace

BENCHMARK(memoryWrite<Named>)->Name("memory/write/tq");
BENCHMARK(memoryWrite<Operators>)->Name("memory/write/peer");
BENCHMARK(memoryRead<Named>)->Name("memory/read/tq");
BENCHMARK(memoryRead<Operators>)->Name("memory/read/peer");
BENCHMARK(fileWrite<Named>)->Name("file/write/tq");
BENCHMARK(fileWrite<Operators>)->Name("file/write/peer");
BENCHMARK(fileRead<Named>)->Name("file/read/tq");
BENCHMARK(fileRead<Operators>)->Name("file/read/peer");

BENCHMARK_MAIN();
