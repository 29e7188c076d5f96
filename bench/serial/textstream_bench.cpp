// Text streams writing and reading doubles with 17 significant digits, against std::to_chars
// and std::from_chars over the same text.
#include "benchdata.h"
#include "tqutil/serialstream.h"

#include <charconv>
#include <sstream>

namespace {

// Formats and parses one fixed list of doubles, through the text streams on one side and the
// charconv functions on the other. writePeerText() defines the expected text: it serves as the
// timed peer writer, as the reference for writeTq and as input for both readers. Because 17
// significant digits identify a double exactly, the readers can be checked against the original
// values without a tolerance.
constexpr std::size_t COUNT = std::size_t{1} << 18;

const std::vector<double>& doubles()
{
    static const std::vector<double> v = sampleDoubles(COUNT);
    return v;
}

// What the text stream writes: each value in %.17g, then a blank; appended to text.
void writePeerText(std::string& text)
{
    // Ample room: the longest form, such as -1.2345678901234567e-300, takes 24 characters, and the
    // blank makes 25.
    char buffer[64];
    for (double v : doubles()) {
        char* end = std::to_chars(buffer, buffer + sizeof(buffer), v, std::chars_format::general, 17).ptr;
        *end++ = ' ';
        text.append(buffer, end);
    }
}

std::string peerText()
{
    std::string text;
    writePeerText(text);
    return text;
}

// Both sides write into storage kept from the run before.
void writeTq(benchmark::State& state)
{
    std::ostringstream stream;
    // Set once, since replacing the stream's contents leaves its formatting alone. At this
    // precision 0.1 is written as 0.10000000000000001.
    stream.precision(17);
    for (auto _ : state) {
        // Without this each pass would append to the last one's text, and the comparison below
        // would fail.
        stream.str(std::string());
        OSerialTextStream out(stream);
        for (double v : doubles()) out << v;
        benchmark::DoNotOptimize(stream.view().data());
    }
    expectSame(state, std::string(stream.view()), peerText());
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * COUNT));
}

void writePeer(benchmark::State& state)
{
    std::string text;
    for (auto _ : state) {
        text.clear();
        writePeerText(text);
        benchmark::DoNotOptimize(text.data());
    }
    // The text needs no comparison here, as writeTq already compares its own with the output of
    // the same writePeerText().
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * COUNT));
}

void readTq(benchmark::State& state)
{
    const std::string text = peerText();
    std::vector<double> read(COUNT);
    std::istringstream stream(text);
    for (auto _ : state) {
        // The state is cleared first because seekg does not move a stream that is marked as
        // failed.
        stream.clear();
        stream.seekg(0);
        ISerialTextStream in(stream);
        for (double& v : read) in >> v;
        benchmark::DoNotOptimize(read.data());
    }
    expectSame(state, read, doubles());
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * COUNT));
}

void readPeer(benchmark::State& state)
{
    const std::string text = peerText();
    std::vector<double> read(COUNT);
    for (auto _ : state) {
        const char* p = text.data();
        const char* end = p + text.size();
        for (double& v : read) {
            const auto result = std::from_chars(p, end, v);
            if (result.ec != std::errc()) state.SkipWithError("unparsable");
            // std::from_chars does not skip leading blanks, so p steps over the single one after
            // each number. In "1.5 2.5 " the first parse stops at index 3 and the next starts at
            // 4; after the last value p equals end.
            p = result.ptr + 1;
        }
        benchmark::DoNotOptimize(read.data());
    }
    expectSame(state, read, doubles());
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * COUNT));
}

}  // namespace

BENCHMARK(writeTq)->Name("text/write/double/tq");
BENCHMARK(writePeer)->Name("text/write/double/peer");
BENCHMARK(readTq)->Name("text/read/double/tq");
BENCHMARK(readPeer)->Name("text/read/double/peer");

BENCHMARK_MAIN();
