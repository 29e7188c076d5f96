#pragma once

#include "tqdatacarrier/export.h"
#include "tqdatacarrier/rendervalues.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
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

// Bounds of a triangle mesh for queries that pass over what a box rules out: the least and
// greatest coordinates of all vertices, the box of each run of trianglesPerRun consecutive
// triangles (the last run may be shorter) over the corners its triangles name, and the box of
// each group of runsPerGroup consecutive runs.
struct TQDATACARRIER_API TriangleRunBounds {
    static constexpr std::size_t trianglesPerRun = 32;
    static constexpr std::size_t runsPerGroup = 32;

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
