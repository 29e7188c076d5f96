#pragma once

#include "tqdatacarrier/export.h"
#include "tqdatacarrier/rendervalues.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

namespace vndatacarrier {

// The least and greatest x, y, z of the vertices from the first on, as std::min and std::max
// take them (a coordinate that is not a number counts only when it comes first); lo and hi are
// left as they are without vertices.
template <typename V>
void coordinateRange(const std::vector<V>& vertices, std::array<float, 3>& lo, std::array<float, 3>& hi)
{
    if (vertices.empty()) return;
    lo = hi = {vertices.front().x, vertices.front().y, vertices.front().z};
    for (const V& v : vertices) {
        const std::array<float, 3> p{v.x, v.y, v.z};
        for (int k = 0; k < 3; ++k) {
            lo[k] = std::min(lo[k], p[k]);
            hi[k] = std::max(hi[k], p[k]);
        }
    }
}

// Bounds of a triangle mesh for queries that pass over what a box rules out, whatever the order
// the mesh holds its triangles in: the least and greatest coordinates of all vertices, a spatial
// order of the triangles (the leaves of a median split of their centroids), the box of each
// run of trianglesPerRun triangles consecutive in that order (the last run may be shorter) over
// the corners its triangles name, the box of each group of runsPerGroup consecutive runs and the
// box of each block of groupsPerBlock consecutive groups.
struct TQDATACARRIER_API TriangleRunBounds {
    static constexpr std::size_t trianglesPerRun = 32;
    static constexpr std::size_t runsPerGroup = 32;
    static constexpr std::size_t groupsPerBlock = 32;

    // Made from the vertices and three corner indices per triangle (a last incomplete triple is
    // left out), every index naming a vertex.
    TriangleRunBounds(const std::vector<VertexN3D>& vertices, const std::vector<int>& triangles);

    // The coordinateRange of the vertices; zeros without vertices.
    std::array<float, 3> vertexMin{};
    std::array<float, 3> vertexMax{};
    // Per run, the least x, y, z and the greatest x, y, z of its corners; -infinity and +infinity
    // throughout when a corner has a coordinate that is not finite. No runs without vertices.
    std::vector<std::array<float, 6>> runBoxes;
    // Per group, the box of its runs' boxes.
    std::vector<std::array<float, 6>> groupBoxes;
    // Per block, the box of its groups' boxes.
    std::vector<std::array<float, 6>> blockBoxes;

    // The number of triangles in the order: those of the mesh, none without vertices.
    std::size_t triangleCount() const { return count_; }
    // The number of the triangle at a place of the spatial order, below triangleCount.
    std::size_t triangleAt(std::size_t place) const
    {
        const std::size_t bit = place * orderBits_;
        std::uint64_t word = 0;
        std::memcpy(&word, order_.data() + bit / 8, sizeof word);
        return static_cast<std::size_t>((word >> (bit % 8)) & orderMask_);
    }
    // The bytes the bounds hold beyond the object itself.
    std::size_t heapBytes() const;

private:
    std::size_t count_ = 0;
    // The triangle numbers of the order packed in orderBits_ bits each, with a word to spare at the end.
    std::vector<std::uint8_t> order_;
    unsigned orderBits_ = 1;
    std::uint64_t orderMask_ = 1;
};

// The bounds of a mesh at one revision, made on the first request for it; several threads may
// ask at once. Copies share the bounds made so far; they do not throw, so that the mesh's own
// moves do not either.
class TQDATACARRIER_API TriangleRunBoundsCache {
public:
    TriangleRunBoundsCache() = default;
    TriangleRunBoundsCache(const TriangleRunBoundsCache& other) noexcept;
    TriangleRunBoundsCache& operator=(const TriangleRunBoundsCache& other) noexcept;

    // The bounds of the mesh given, which is at the revision given: those kept when they were
    // made at that revision, else made now and kept.
    std::shared_ptr<const TriangleRunBounds> get(std::uint64_t revision, const std::vector<VertexN3D>& vertices,
                                                 const std::vector<int>& triangles) const;

private:
    mutable std::mutex mutex_;
    mutable std::shared_ptr<const TriangleRunBounds> bounds_;
    mutable std::uint64_t revision_ = 0;
};

}  // namespace vndatacarrier
