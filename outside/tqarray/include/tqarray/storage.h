#pragma once

#include <cstddef>
#include <cstdlib>

// Element storage of the arrays: one place that decides where array memory comes from.
namespace tqarray_detail {

inline void* allocateBytes(std::size_t bytes) { return std::malloc(bytes); }
inline void freeBytes(void* block) { std::free(block); }

}  // namespace tqarray_detail
