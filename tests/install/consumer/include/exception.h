// The consumer's own header, named like one of the library's: found only because no folder of the
// library's headers is on the consumer's path (the project searches this folder last).
#pragma once

#include <cstdio>

namespace consumer {

// Reports a check that failed; returns whether it held.
inline bool check(bool holds, const char* what)
{
    if (!holds) std::fprintf(stderr, "consumer: %s failed\n", what);
    return holds;
}

}  // namespace consumer
