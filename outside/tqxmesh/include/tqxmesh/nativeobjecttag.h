#pragma once

#include <cstdint>
#include <string>

// A native object named by the Java side: its number, then its tag text (T = Geom or Mesh).
template <typename T>
struct NativeObjectTag {
    std::int64_t number;
    std::string tag;
};
