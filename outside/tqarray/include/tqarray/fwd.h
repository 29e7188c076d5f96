#pragma once

#include <cstddef>

// Forward declarations of the array library's types, for headers that only name them.
template <typename T, std::size_t N>
class Array;
template <typename T, std::size_t N, std::size_t M>
class StackArray;
class Sparse;
class Vector;
