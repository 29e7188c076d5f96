#pragma once

#include "tqutil/exception.h"

#include <gtest/gtest.h>

#include <string>

// What thrownBy answers when nothing was thrown: four levels, each with the key, detail and four
// parameters "nothing thrown", so that a caller reading the first levels of what it expected
// fails its checks instead of reading past an empty record.
inline vnbase::Exception nothingThrown()
{
    const std::string said = "nothing thrown";
    const vnbase::Exception::Params params(4, {said, said});
    vnbase::Exception e("thrownBy", 0, said, params, said);
    for (int level = 1; level < 4; ++level)
        e.add("thrownBy", 0, said, params, said);
    return e;
}

// The vnbase::Exception that f throws; a test failure at the caller's line, and nothingThrown(),
// when it throws none. (The builtins name the caller's place as GCC and Clang both give it.)
template <typename F>
vnbase::Exception thrownBy(F&& f, const char* callerFile = __builtin_FILE(), int callerLine = __builtin_LINE())
{
    try {
        f();
    } catch (const vnbase::Exception& e) {
        return e;
    }
    ADD_FAILURE_AT(callerFile, callerLine) << "nothing thrown";
    return nothingThrown();
}
