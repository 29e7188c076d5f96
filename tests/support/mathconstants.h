#pragma once

#include <limits>
#include <numbers>

inline constexpr double PI = std::numbers::pi;
inline constexpr double INF = std::numeric_limits<double>::infinity();
