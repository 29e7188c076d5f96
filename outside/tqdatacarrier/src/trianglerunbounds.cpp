#include "tqdatacarrier/trianglerunbounds.h"

#include <algorithm>
#include <limits>

#include <xmmintrin.h>

namespace vndatacarrier {

namespace {

// The box of the corners of triangles first to last (exclusive), least then greatest x, y, z;
// x, y, z and the normal's x of a vertex in the four lanes of one load, the last left out.
std::array<float, 6> runBox(const std::vector<VertexN3D>& vertices, const int* first, const int* last)
{
    constexpr float inf = std::numeric_limits<float>::infinity();
    __m128 lo = _mm_set1_ps(inf);
    __m128 hi = _mm_set1_ps(-inf);
    // Lanes where some corner's p - p is not a number: its coordinate is not finite.
    __m128 open = _mm_setzero_ps();
    for (const int* corner = first; corner != last; ++corner) {
        const __m128 p = _mm_loadu_ps(&vertices[static_cast<std::size_t>(*corner)].x);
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

}  // namespace

TriangleRunBounds::TriangleRunBounds(const std::vector<VertexN3D>& vertices, const std::vector<int>& triangles)
{
    coordinateRange(vertices, vertexMin, vertexMax);
    if (vertices.empty()) return;
    const std::size_t corners = triangles.size() / 3 * 3;
    const std::size_t perRun = 3 * trianglesPerRun;
    runBoxes.reserve((corners + perRun - 1) / perRun);
    for (std::size_t first = 0; first < corners; first += perRun)
        runBoxes.push_back(runBox(vertices, triangles.data() + first, triangles.data() + std::min(first + perRun, corners)));
    groupBoxes.reserve((runBoxes.size() + runsPerGroup - 1) / runsPerGroup);
    for (std::size_t first = 0; first < runBoxes.size(); first += runsPerGroup)
        groupBoxes.push_back(
            unionBox(runBoxes.data() + first, runBoxes.data() + std::min(first + runsPerGroup, runBoxes.size())));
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
