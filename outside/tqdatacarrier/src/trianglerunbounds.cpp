#include "tqdatacarrier/trianglerunbounds.h"

#include <algorithm>
#include <bit>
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

constexpr unsigned cellBits = 10;
constexpr std::uint64_t cellMask = (1u << cellBits) - 1;

// The ten bits of a cell number spread to every third bit.
std::uint32_t spreadBits(std::uint32_t x)
{
    x = (x | x << 16) & 0x030000FFu;
    x = (x | x << 8) & 0x0300F00Fu;
    x = (x | x << 4) & 0x030C30C3u;
    x = (x | x << 2) & 0x09249249u;
    return x;
}

// The triangle numbers sorted by the cell, on a grid of 2^10 cubes a side over the vertex range,
// of their corners' centroid along the Morton curve; equal cells keep the mesh's order, and a
// centroid that is not a number falls in the first cell.
std::vector<std::uint32_t> spatialOrder(const std::vector<VertexN3D>& vertices, const std::vector<int>& triangles,
                                        std::size_t count, const std::array<float, 3>& lo,
                                        const std::array<float, 3>& hi)
{
    constexpr double lastCell = (1u << cellBits) - 1;
    double extent = 0;
    for (int k = 0; k < 3; ++k) extent = std::max(extent, 3 * (static_cast<double>(hi[k]) - lo[k]));
    const double scale = extent > 0 && extent < std::numeric_limits<double>::infinity() ? lastCell / extent : 0;
    // The cell code above the triangle number, so that one sort key carries both.
    std::vector<std::uint64_t> keys(count);
    for (std::size_t t = 0; t < count; ++t) {
        std::uint32_t code = 0;
        for (int k = 0; k < 3; ++k) {
            double sum = 0;
            for (std::size_t c = 0; c < 3; ++c) {
                const VertexN3D& v = vertices[static_cast<std::size_t>(triangles[3 * t + c])];
                sum += static_cast<double>((&v.x)[k]) - lo[k];
            }
            const double q = sum * scale;
            const auto cell = static_cast<std::uint32_t>(q >= lastCell ? lastCell : (q > 0 ? q : 0));
            code |= spreadBits(cell) << k;
        }
        keys[t] = static_cast<std::uint64_t>(code) << 32 | t;
    }
    // Least significant digit first, ten bits of the code at a time: each pass keeps the order of
    // equal digits.
    std::vector<std::uint64_t> sorted(count);
    for (unsigned shift = 32; shift < 32 + 3 * cellBits; shift += cellBits) {
        std::array<std::size_t, (1u << cellBits) + 1> start{};
        for (const std::uint64_t key : keys) ++start[((key >> shift) & cellMask) + 1];
        for (std::size_t d = 1; d < start.size(); ++d) start[d] += start[d - 1];
        for (const std::uint64_t key : keys) sorted[start[(key >> shift) & cellMask]++] = key;
        keys.swap(sorted);
    }
    std::vector<std::uint32_t> order(count);
    for (std::size_t i = 0; i < count; ++i) order[i] = static_cast<std::uint32_t>(keys[i]);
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
    const std::vector<std::uint32_t> order = spatialOrder(vertices, triangles, count_, vertexMin, vertexMax);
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
