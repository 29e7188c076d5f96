#include "tqdatacarrier/trianglerunbounds.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

#include <xmmintrin.h>

namespace vndatacarrier {

namespace {

// The box of the corners of the triangles numbered first to last (exclusive), least then
// greatest x, y, z; x, y, z and the normal's x of a vertex in the four lanes of one load, the
// last left out.
std::array<float, 6> runBox(const std::vector<VertexN3D>& vertices, const std::vector<int>& triangles,
                            const std::uint32_t* first, const std::uint32_t* last)
{
    constexpr float inf = std::numeric_limits<float>::infinity();
    __m128 lo = _mm_set1_ps(inf);
    __m128 hi = _mm_set1_ps(-inf);
    // Lanes where some corner's p - p is not a number: its coordinate is not finite.
    __m128 open = _mm_setzero_ps();
    for (const std::uint32_t* t = first; t != last; ++t)
        for (std::size_t c = 0; c < 3; ++c) {
            const int corner = triangles[3 * static_cast<std::size_t>(*t) + c];
            const __m128 p = _mm_loadu_ps(&vertices[static_cast<std::size_t>(corner)].x);
            const __m128 zeroIfFinite = _mm_sub_ps(p, p);
            open = _mm_or_ps(open, _mm_cmpunord_ps(zeroIfFinite, zeroIfFinite));
            lo = _mm_min_ps(lo, p);
            hi = _mm_max_ps(hi, p);
        }
    if ((_mm_movemask_ps(open) & 0b111) != 0) return {-inf, -inf, -inf, inf, inf, inf};
    std::array<float, 4> least;
    std::array<float, 4> greatest;
    _mm_storeu_ps(least.data(), lo);
    _mm_storeu_ps(greatest.data(), hi);
    return {least[0], least[1], least[2], greatest[0], greatest[1], greatest[2]};
}

// A triangle's number with the sum of its corners, a coordinate that is not a number taken as
// +infinity so that every coordinate orders.
struct Centred {
    std::array<float, 3> sum;
    std::uint32_t triangle;
};

// The axis along which the sums of first to last spread the most.
int widestAxis(const Centred* first, const Centred* last)
{
    std::array<float, 3> lo = first->sum;
    std::array<float, 3> hi = first->sum;
    for (const Centred* c = first; c != last; ++c)
        for (int k = 0; k < 3; ++k) {
            lo[k] = std::min(lo[k], c->sum[k]);
            hi[k] = std::max(hi[k], c->sum[k]);
        }
    int widest = 0;
    for (int k = 1; k < 3; ++k)
        if (hi[k] - lo[k] > hi[widest] - lo[widest]) widest = k;
    return widest;
}

// The triangle numbers in the order of the leaves of a median split of their centroids: a part
// of more than perRun triangles is split along its widest axis, at a multiple of the largest
// power of perRun below its size nearest its middle, so that runs, groups and blocks of the
// order are parts of the split.
std::vector<std::uint32_t> spatialOrder(const std::vector<VertexN3D>& vertices, const std::vector<int>& triangles,
                                        std::size_t count, std::size_t perRun)
{
    std::vector<Centred> centred(count);
    for (std::size_t t = 0; t < count; ++t) {
        std::array<float, 3> sum{};
        for (std::size_t c = 0; c < 3; ++c) {
            const VertexN3D& v = vertices[static_cast<std::size_t>(triangles[3 * t + c])];
            for (int k = 0; k < 3; ++k) sum[k] += (&v.x)[k];
        }
        for (float& x : sum)
            if (std::isnan(x)) x = std::numeric_limits<float>::infinity();
        centred[t] = {sum, static_cast<std::uint32_t>(t)};
    }
    // The parts still to split; each split halves a part's size at most, so the stack stays short.
    std::vector<std::pair<std::size_t, std::size_t>> parts{{0, count}};
    while (!parts.empty()) {
        const auto [first, last] = parts.back();
        parts.pop_back();
        const std::size_t size = last - first;
        if (size <= perRun) continue;
        std::size_t chunk = perRun;
        while (chunk * perRun < size) chunk *= perRun;
        const std::size_t half = std::max(chunk, (size / 2 + chunk / 2) / chunk * chunk);
        const std::size_t middle = first + std::min(half, size - 1);
        const int axis = widestAxis(centred.data() + first, centred.data() + last);
        std::nth_element(centred.begin() + static_cast<std::ptrdiff_t>(first),
                         centred.begin() + static_cast<std::ptrdiff_t>(middle),
                         centred.begin() + static_cast<std::ptrdiff_t>(last),
                         [axis](const Centred& x, const Centred& y) { return x.sum[axis] < y.sum[axis]; });
        parts.emplace_back(first, middle);
        parts.emplace_back(middle, last);
    }
    std::vector<std::uint32_t> order(count);
    for (std::size_t i = 0; i < count; ++i) order[i] = centred[i].triangle;
    return order;
}

// The box of the boxes first to last (exclusive).
std::array<float, 6> unionBox(const std::array<float, 6>* first, const std::array<float, 6>* last)
{
    std::array<float, 6> box = *first;
    for (const std::array<float, 6>* b = first; b != last; ++b)
        for (int k = 0; k < 3; ++k) {
            box[k] = std::min(box[k], (*b)[k]);
            box[3 + k] = std::max(box[3 + k], (*b)[3 + k]);
        }
    return box;
}

// The boxes of every per consecutive boxes of parts.
void unionBoxes(const std::vector<std::array<float, 6>>& parts, std::size_t per, std::vector<std::array<float, 6>>& wholes)
{
    wholes.reserve((parts.size() + per - 1) / per);
    for (std::size_t first = 0; first < parts.size(); first += per)
        wholes.push_back(unionBox(parts.data() + first, parts.data() + std::min(first + per, parts.size())));
}

}  // namespace

TriangleRunBounds::TriangleRunBounds(const std::vector<VertexN3D>& vertices, const std::vector<int>& triangles)
{
    coordinateRange(vertices, vertexMin, vertexMax);
    if (vertices.empty()) return;
    count_ = triangles.size() / 3;
    const std::vector<std::uint32_t> order = spatialOrder(vertices, triangles, count_, trianglesPerRun);
    runBoxes.reserve((count_ + trianglesPerRun - 1) / trianglesPerRun);
    for (std::size_t first = 0; first < count_; first += trianglesPerRun)
        runBoxes.push_back(
            runBox(vertices, triangles, order.data() + first, order.data() + std::min(first + trianglesPerRun, count_)));
    unionBoxes(runBoxes, runsPerGroup, groupBoxes);
    unionBoxes(groupBoxes, groupsPerBlock, blockBoxes);
    orderBits_ = count_ > 1 ? static_cast<unsigned>(std::bit_width(count_ - 1)) : 1;
    orderMask_ = (std::uint64_t{1} << orderBits_) - 1;
    order_.assign((count_ * orderBits_ + 7) / 8 + sizeof(std::uint64_t), 0);
    for (std::size_t place = 0; place < count_; ++place) {
        const std::size_t bit = place * orderBits_;
        std::uint64_t word = 0;
        std::memcpy(&word, order_.data() + bit / 8, sizeof word);
        word |= static_cast<std::uint64_t>(order[place]) << (bit % 8);
        std::memcpy(order_.data() + bit / 8, &word, sizeof word);
    }
}

std::size_t TriangleRunBounds::heapBytes() const
{
    return order_.capacity() + sizeof(runBoxes[0]) * (runBoxes.capacity() + groupBoxes.capacity() + blockBoxes.capacity());
}

TriangleRunBoundsCache::TriangleRunBoundsCache(const TriangleRunBoundsCache& other) noexcept
{
    const std::lock_guard lock(other.mutex_);
    bounds_ = other.bounds_;
    revision_ = other.revision_;
}

TriangleRunBoundsCache& TriangleRunBoundsCache::operator=(const TriangleRunBoundsCache& other) noexcept
{
    if (this == &other) return *this;
    const std::scoped_lock lock(mutex_, other.mutex_);
    bounds_ = other.bounds_;
    revision_ = other.revision_;
    return *this;
}

std::shared_ptr<const TriangleRunBounds> TriangleRunBoundsCache::get(std::uint64_t revision,
                                                                     const std::vector<VertexN3D>& vertices,
                                                                     const std::vector<int>& triangles) const
{
    const std::lock_guard lock(mutex_);
    if (!bounds_ || revision_ != revision) {
        bounds_ = std::make_shared<const TriangleRunBounds>(vertices, triangles);
        revision_ = revision;
    }
    return bounds_;
}

}  // namespace vndatacarrier
