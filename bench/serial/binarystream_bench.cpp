// Binary memory and file streams, one value at a time through the typed operators, against
// memcpy of each value (memory, with the same contract: a target that holds exactly the bytes
// written, a bounds-checked source) and one fwrite or fread of the whole data (files).
#include "benchdata.h"
#include "tqutil/serialstream.h"

namespace {

// Each pair of benchmark functions moves the same million-odd values, once through the project's
// streams and once through a plain baseline, for int and for double. The values come from one
// shared table per type, which also gives the expected result. After its timed loop a function
// compares what the last round left behind with that table, then reports its throughput. Data that
// a read needs is laid out before the loop, so only the reading is timed.
constexpr std::size_t COUNT = std::size_t{1} << 20;

// Only the int and double specializations have a body, so a benchmark on another type needs its
// own specialization here.
template <typename T>
const std::vector<T>& values();

template <>
const std::vector<int>& values<int>()
{
    // Built on the first call and kept for the whole process, so the returned reference stays
    // valid and both sides work on identical data.
    static const std::vector<int> v = sampleInts(COUNT);
    return v;
}

template <>
const std::vector<double>& values<double>()
{
    static const std::vector<double> v = sampleDoubles(COUNT);
    return v;
}

// Call it after the timed loop, when the iteration count is final. One round counts 4 MiB for a
// 4-byte int and 8 MiB for an 8-byte double.
template <typename T>
void bytesProcessed(benchmark::State& state)
{
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * COUNT * sizeof(T)));
}

template <typename T>
void memoryWriteTq(benchmark::State& state)
{
    std::vector<char> bytes;
    for (auto _ : state) {
        bytes.clear();
        // clear() alone keeps the capacity; asking for the storage back as well makes each round
        // pay for growing the vector again.
        bytes.shrink_to_fit();
        OSerialBinaryMemoryStream out(bytes);
        for (T v : values<T>()) out << v;
        benchmark::DoNotOptimize(bytes.data());
    }
    expectSame(state, bytes, bytesOf(values<T>()));
    bytesProcessed<T>(state);
}

template <typename T>
void memoryWritePeer(benchmark::State& state)
{
    std::vector<char> bytes;
    for (auto _ : state) {
        bytes.clear();
        bytes.shrink_to_fit();
        for (T v : values<T>()) {
            char raw[sizeof(T)];
            std::memcpy(raw, &v, sizeof(T));
            bytes.insert(bytes.end(), raw, raw + sizeof(T));
        }
        benchmark::DoNotOptimize(bytes.data());
    }
    expectSame(state, bytes, bytesOf(values<T>()));
    bytesProcessed<T>(state);
}

template <typename T>
void memoryReadTq(benchmark::State& state)
{
    const std::vector<char> bytes = bytesOf(values<T>());
    std::vector<T> read(COUNT);
    for (auto _ : state) {
        ISerialBinaryMemoryStream in(bytes);
        for (T& v : read) in >> v;
        benchmark::DoNotOptimize(read.data());
    }
    expectSame(state, read, values<T>());
    bytesProcessed<T>(state);
}

template <typename T>
void memoryReadPeer(benchmark::State& state)
{
    const std::vector<char> bytes = bytesOf(values<T>());
    std::vector<T> read(COUNT);
    for (auto _ : state) {
        std::size_t position = 0;
        for (T& v : read) {
            // position never passes the size, so the unsigned subtraction cannot wrap. With 4-byte
            // ints the last value starts at 4194300 of 4194304 bytes, and the 4 left are just
            // enough.
            if (bytes.size() - position < sizeof(T)) state.SkipWithError("end of data");
            std::memcpy(&v, bytes.data() + position, sizeof(T));
            position += sizeof(T);
        }
        benchmark::DoNotOptimize(read.data());
    }
    expectSame(state, read, values<T>());
    bytesProcessed<T>(state);
}

template <typename T>
void fileWriteTq(benchmark::State& state)
{
    ScratchFile file("write-tq");
    // Declared outside the loop, so that it outlives each round's stream, which uses it as its
    // storage, and is allocated once.
    std::vector<char> buffer(WRITE_BUFFER);
    for (auto _ : state) {
        std::ofstream stream;
        openBuffered(stream, buffer, file.path(), std::ios::binary | std::ios::trunc);
        OSerialBinaryFileStream out(stream, true);
        for (T v : values<T>()) out << v;
        out.flush();
        // Closing inside the round counts the final write-out in the time and leaves the file
        // complete for the comparison below.
        stream.close();
    }
    expectSame(state, fileContent(file.path()), bytesOf(values<T>()));
    bytesProcessed<T>(state);
}

template <typename T>
void fileWritePeer(benchmark::State& state)
{
    ScratchFile file("write-peer");
    for (auto _ : state) {
        std::FILE* f = std::fopen(file.path().c_str(), "wb");
        std::fwrite(values<T>().data(), sizeof(T), COUNT, f);
        // fclose writes out what stdio still buffers, so it belongs to the timed work and must
        // precede reading the file back.
        std::fclose(f);
    }
    expectSame(state, fileContent(file.path()), bytesOf(values<T>()));
    bytesProcessed<T>(state);
}

template <typename T>
void fileReadTq(benchmark::State& state)
{
    ScratchFile file("read-tq");
    writeFile(file.path(), bytesOf(values<T>()));
    std::vector<T> read(COUNT);
    std::vector<char> buffer(READ_BUFFER);
    for (auto _ : state) {
        // A fresh stream per round starts again at the first byte; the buffer is handed over
        // before the file is opened.
        std::ifstream stream;
        openBuffered(stream, buffer, file.path(), std::ios::binary);
        ISerialBinaryFileStream in(stream);
        for (T& v : read) in >> v;
        benchmark::DoNotOptimize(read.data());
    }
    expectSame(state, read, values<T>());
    bytesProcessed<T>(state);
}

template <typename T>
void fileReadPeer(benchmark::State& state)
{
    ScratchFile file("read-peer");
    writeFile(file.path(), bytesOf(values<T>()));
    std::vector<T> read(COUNT);
    for (auto _ : state) {
        std::FILE* f = std::fopen(file.path().c_str(), "rb");
        // fread counts whole elements, not bytes, hence the comparison with COUNT.
        if (std::fread(read.data(), sizeof(T), COUNT, f) != COUNT) state.SkipWithError("short read");
        std::fclose(f);
        benchmark::DoNotOptimize(read.data());
    }
    expectSame(state, read, values<T>());
    bytesProcessed<T>(state);
}

}  // namespace

// The two rows of a pair differ only in the last part of the name, so a filter such as
// file/read/int selects both sides.
BENCHMARK(memoryWriteTq<int>)->Name("memory/write/int/tq");
BENCHMARK(memoryWritePeer<int>)->Name("memory/write/int/peer");
BENCHMARK(memoryWriteTq<double>)->Name("memory/write/double/tq");
BENCHMARK(memoryWritePeer<double>)->Name("memory/write/double/peer");
BENCHMARK(memoryReadTq<int>)->Name("memory/read/int/tq");
BENCHMARK(memoryReadPeer<int>)->Name("memory/read/int/peer");
BENCHMARK(memoryReadTq<double>)->Name("memory/read/double/tq");
BENCHMARK(memoryReadPeer<double>)->Name("memory/read/double/peer");
BENCHMARK(fileWriteTq<int>)->Name("file/write/int/tq");
BENCHMARK(fileWritePeer<int>)->Name("file/write/int/peer");
BENCHMARK(fileWriteTq<double>)->Name("file/write/double/tq");
BENCHMARK(fileWritePeer<double>)->Name("file/write/double/peer");
BENCHMARK(fileReadTq<int>)->Name("file/read/int/tq");
BENCHMARK(fileReadPeer<int>)->Name("file/read/int/peer");
BENCHMARK(fileReadTq<double>)->Name("file/read/double/tq");
BENCHMARK(fileReadPeer<double>)->Name("file/read/double/peer");

BENCHMARK_MAIN();
