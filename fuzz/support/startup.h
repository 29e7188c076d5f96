#pragma once

#include "initializeutil.h"

namespace tqfuzz {

// The base library's start-up (its serial and record factories), once per process.
inline void startUp()
{
    static const bool done = (vnutil::initializeUtil(), true);
    (void)done;
}

}  // namespace tqfuzz
