#pragma once

#include "tqdatacarrier/trianglerunbounds.h"

#include <algorithm>
#include <array>
#include <cstddef>

// The walk over a sheet's run bounds of the queries that pass over what a box rules out.
namespace vngeom::renderdraw3d {

using RunBox = std::array<float, 6>;

// Calls visit with the number of each triangle of the runs whose box, and whose group's and
// block's box, reach takes, the runs in the spatial order of the bounds; visit returns true to
// end the walk. Whether it ended so.
template <typename Reach, typename Visit>
bool visitReachedTriangles(const vndatacarrier::TriangleRunBounds& bounds, Reach&& reach, Visit&& visit)
{
    constexpr std::size_t perRun = vndatacarrier::TriangleRunBounds::trianglesPerRun;
    constexpr std::size_t perGroup = vndatacarrier::TriangleRunBounds::runsPerGroup;
    constexpr std::size_t perBlock = vndatacarrier::TriangleRunBounds::groupsPerBlock;
    const std::size_t count = bounds.triangleCount();
    const std::size_t runs = bounds.runBoxes.size();
    const std::size_t groups = bounds.groupBoxes.size();
    for (std::size_t b = 0; b < bounds.blockBoxes.size(); ++b) {
        if (!reach(bounds.blockBoxes[b])) continue;
        for (std::size_t g = b * perBlock; g < std::min(groups, (b + 1) * perBlock); ++g) {
            if (!reach(bounds.groupBoxes[g])) continue;
            for (std::size_t r = g * perGroup; r < std::min(runs, (g + 1) * perGroup); ++r) {
                if (!reach(bounds.runBoxes[r])) continue;
                for (std::size_t place = r * perRun; place < std::min(count, (r + 1) * perRun); ++place)
                    if (visit(bounds.triangleAt(place))) return true;
            }
        }
    }
    return false;
}

}  // namespace vngeom::renderdraw3d
