// The UTF-8 to UTF-16 buffer converter beside ICU's u_strFromUTF8.
#include "tqutil/utfconvert.h"

#include <benchmark/benchmark.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Mostly ASCII prose with accented letters, Greek, CJK and an emoji now and then.
std::string makeText(std::size_t bytes)
{
    // "Stra\xC3\x9F" and "e" are separate literals because a hex escape takes in every hex digit
    // after it, and the e would become part of \x9F.
    static const char* const words[] = {"model",        "geometry", "mesh",  "r\xC3\xA9sum\xC3\xA9",
                                        "\xCE\xB1\xCE\xB2\xCE\xB3", "\xE6\xA8\xA1\xE5\x9E\x8B",
                                        "stress",       "Stra\xC3\x9F" "e",  "\xF0\x9F\x98\x80",
                                        "temperature",  "solver",   "12.5e-3"};
    std::string text;
    unsigned seed = 7;
    // Whole words are added, so no multi-byte character is cut; the text may pass the requested
    // size by up to 11 bytes.
    while (text.size() < bytes) {
        seed = seed * 1103515245u + 12345u;
        // Taken from the upper bits, as the low bits of such a generator repeat after short
        // periods.
        const unsigned pick = (seed >> 16) % 24;
        // Picks 0 to 11 name a word directly; 12 to 23 fall on words 0, 6 and 10, four picks each.
        // So 13 gives 13 % 3 = 1 and "stress", and those three words come up 5 times in 24, the
        // others once.
        text += words[pick < 12 ? pick : pick % 3 == 0 ? 0 : pick % 3 == 1 ? 6 : 10];
        text += ' ';
    }
    return text;
}

const std::string& text()
{
    static const std::string t = makeText(1u << 20);
    return t;
}

using Units = std::vector<unsigned short>;

// Each converts the whole text into out, which has room for it, and returns the units written.
long tqConvert(const std::string& in, Units& out)
{
    const auto* source = reinterpret_cast<const unsigned char*>(in.data());
    unsigned short* target = out.data();
    if (convertUtf8ToUtf16(&source, source + in.size(), &target, out.data() + out.size(), UTF_STRICT) != UTF_OK)
        return -1;
    // The converter moved target past the last unit it wrote, so the difference is the count.
    return target - out.data();
}

long icuConvert(const std::string& in, Units& out)
{
    int32_t length = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strFromUTF8(reinterpret_cast<UChar*>(out.data()), static_cast<int32_t>(out.size()), &length, in.data(),
                  static_cast<int32_t>(in.size()), &status);
    // ICU warnings do not count as failure here; only real errors give -1.
    return U_FAILURE(status) ? -1 : length;
}

template <long (*Convert)(const std::string&, Units&)>
void convert(benchmark::State& state)
{
    const std::string& in = text();
    // UTF-16 never needs more units than UTF-8 has bytes (four bytes become two units at most);
    // the extra one leaves room for ICU's terminating zero.
    Units out(in.size() + 1);
    for (auto _ : state) {
        benchmark::DoNotOptimize(Convert(in, out));
        benchmark::ClobberMemory();
    }
    Units a(in.size() + 1), b(in.size() + 1);
    const long na = tqConvert(in, a);
    const long nb = icuConvert(in, b);
    // na <= 0 catches the case where both sides fail with -1 and would otherwise agree.
    if (na <= 0 || na != nb || !std::equal(a.begin(), a.begin() + na, b.begin()))
        state.SkipWithError("the two sides converted differently");
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * in.size()));
}

}  // namespace

BENCHMARK(convert<tqConvert>)->Name("utf8_to_utf16/tq")->Unit(benchmark::kMicrosecond);
BENCHMARK(convert<icuConvert>)->Name("utf8_to_utf16/peer")->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
