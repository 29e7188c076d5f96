#pragma once

// The entry of one fuzz target: LLVMFuzzerTestOneInput in a libFuzzer build (TQ_LIBFUZZER),
// else an entry of the replay program's table, so that every target also runs in the test build.
//
//   TQ_FUZZ_TARGET(xml_tree) { ... data, size ...; return 0; }

#include "tqutil/exception.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

namespace tqfuzz {

using Entry = int (*)(const std::uint8_t* data, std::size_t size);

// Records the target under its name; the value is only there to run it at start-up.
bool registerTarget(const char* name, Entry entry);

// The input as text; bytes past a NUL stay.
inline std::string text(const std::uint8_t* data, std::size_t size)
{
    return std::string(reinterpret_cast<const char*>(data), size);
}

// Runs read: a refusal of bad input (the library's Exception or a standard exception) ends it
// quietly; a crash, undefined behaviour, a leak or an oversized allocation is the finding.
// With TQ_FUZZ_VERBOSE set, each refusal is printed.
template <typename Read>
void refusing(Read read)
{
    const bool verbose = std::getenv("TQ_FUZZ_VERBOSE") != nullptr;
    try {
        read();
    } catch (const vnbase::Exception& e) {
        if (verbose) std::fprintf(stderr, "refused: %s\n", e.getMessages().empty() ? "" : e.getMessage(0).c_str());
    } catch (const std::exception& e) {
        if (verbose) std::fprintf(stderr, "refused: %s\n", e.what());
    }
}

// A property the reader promised does not hold: a finding like a crash.
[[noreturn]] inline void broken(const char* what)
{
    std::fprintf(stderr, "fuzz: broken promise: %s\n", what);
    std::abort();
}

}  // namespace tqfuzz

#ifdef TQ_LIBFUZZER
#define TQ_FUZZ_TARGET(name) extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
#else
#define TQ_FUZZ_TARGET(name)                                                                            \
    static int tqFuzzEntry_##name(const std::uint8_t* data, std::size_t size);                          \
    [[maybe_unused]] static const bool tqFuzzRegistered_##name = tqfuzz::registerTarget(#name, tqFuzzEntry_##name); \
    static int tqFuzzEntry_##name(const std::uint8_t* data, std::size_t size)
#endif
