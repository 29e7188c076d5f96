#pragma once

#include <algorithm>
#include <cstddef>

// Values that travel as one int each, moved through a small buffer so that long runs reach
// the stream in blocks rather than value by value.
namespace serial_detail {

inline constexpr std::size_t INT_CHUNK = 100;

// Calls put(ints, count) with chunks of the ints toInt makes of values[0..n).
template <typename T, typename ToInt, typename Put>
void putAsInts(const T* values, std::size_t n, ToInt toInt, Put put)
{
    int chunk[INT_CHUNK];
    for (std::size_t done = 0; done < n;) {
        const std::size_t count = std::min(INT_CHUNK, n - done);
        for (std::size_t i = 0; i < count; ++i) chunk[i] = toInt(values[done + i]);
        put(chunk, count);
        done += count;
    }
}

// Fills values[0..n) from chunks of ints that get(ints, count) supplies, each through fromInt.
template <typename T, typename FromInt, typename Get>
void getFromInts(T* values, std::size_t n, FromInt fromInt, Get get)
{
    int chunk[INT_CHUNK];
    for (std::size_t done = 0; done < n;) {
        const std::size_t count = std::min(INT_CHUNK, n - done);
        get(chunk, count);
        for (std::size_t i = 0; i < count; ++i) values[done + i] = fromInt(chunk[i]);
        done += count;
    }
}

}  // namespace serial_detail
