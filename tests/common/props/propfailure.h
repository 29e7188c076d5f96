#pragma once

#include "exception.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace proptest {

using Params = std::vector<std::pair<std::string, std::string>>;

template <typename F>
vnbase::Exception thrownBy(F&& f)
{
    try {
        f();
    } catch (const vnbase::Exception& e) {
        return e;
    }
    ADD_FAILURE() << "nothing thrown";
    return {};
}

inline Params paramsOf(const vnbase::Exception& e) { return e.getDepth() > 0 ? e.getParams()[0] : Params{}; }

}  // namespace proptest
