#pragma once

#include "tqutil/exception.h"

#include <gtest/gtest.h>

// The vnbase::Exception that f throws; a test failure when it throws none.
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
