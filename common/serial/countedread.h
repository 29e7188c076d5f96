#pragma once

#include "tqutil/serialstream.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>

// Containers sized by a count read from a stream: the count is first checked against what the
// stream still holds, and where the stream cannot tell, the container grows in bounded steps as
// the elements arrive, so that memory follows the data actually read.
namespace serial_detail {

// a * b, or the largest value when the product does not fit.
inline std::uint64_t saturatedProduct(std::uint64_t a, std::uint64_t b)
{
    std::uint64_t product;
    return __builtin_mul_overflow(a, b, &product) ? std::numeric_limits<std::uint64_t>::max() : product;
}

// Elements added per step while the stream cannot vouch for the count: about 1 MiB.
template <typename T>
constexpr std::size_t growthStep()
{
    return std::max<std::size_t>(1, (std::size_t{1} << 20) / sizeof(T));
}

// Makes the contiguous container (std::vector, std::string) hold count elements filled by
// fill(first, n); each element takes at least valuesPerElement values of valueBytes bytes.
template <typename Container, typename Fill>
void readContiguous(ISerialStream& in, Container& values, std::size_t count, std::uint64_t valuesPerElement,
                    std::size_t valueBytes, Fill fill)
{
    using T = typename Container::value_type;
    if (in.checkAvailable(saturatedProduct(count, valuesPerElement), valueBytes)) {
        values.resize(count);
        if (count > 0) fill(values.data(), count);
        return;
    }
    values.clear();
    for (std::size_t done = 0; done < count;) {
        const std::size_t step = std::min(growthStep<T>(), count - done);
        values.resize(done + step);
        fill(values.data() + done, step);
        done += step;
    }
}

// Makes the sequence hold count elements, each read by readOne(element) in order; reserves the
// count only when the stream vouches for it.
template <typename Sequence, typename ReadOne>
void readEach(ISerialStream& in, Sequence& values, std::size_t count, std::uint64_t valuesPerElement,
              std::size_t valueBytes, ReadOne readOne)
{
    const bool vouched = in.checkAvailable(saturatedProduct(count, valuesPerElement), valueBytes);
    values.clear();
    if (vouched) values.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        values.emplace_back();
        readOne(values.back());
    }
}

}  // namespace serial_detail
