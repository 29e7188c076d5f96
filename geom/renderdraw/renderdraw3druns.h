#pragma once

#include "tqdatacarrier/sheet3d.h"
#include "tqdatacarrier/trianglerunbounds.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <vector>

// The walk over a sheet's run bounds of the queries that pass over what a box rules out.
namespace vngeom::renderdraw3d {

using RunBox = std::array<float, 6>;
// The triangle numbers of one run.
using RunNumbers = std::array<std::size_t, vndatacarrier::TriangleRunBounds::trianglesPerRun>;

// Calls visit with the places (first and last, exclusive) in the spatial order of the bounds of
// the triangles of each run whose box, and whose group's and block's box, reach takes, the runs
// in that order; visit returns true to end the walk. Whether it ended so.
template <typename Reach, typename Visit>
bool visitReachedRuns(const vndatacarrier::TriangleRunBounds& bounds, Reach&& reach, Visit&& visit)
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
            for (std::size_t r = g * perGroup; r < std::min(runs, (g + 1) * perGroup); ++r)
                if (reach(bounds.runBoxes[r]) && visit(r * perRun, std::min(count, (r + 1) * perRun))) return true;
        }
    }
    return false;
}

// The numbers of the triangles at the places first to last (at most a run) of the bounds' order,
// written to numbers; their rows of corners and their corners are asked for at once, so that
// the reads of a sheet held in any order overlap. Their count.
inline std::size_t fetchRun(const vndatacarrier::TriangleRunBounds& bounds, const vndatacarrier::Sheet3D& sheet,
                            std::size_t first, std::size_t last, RunNumbers& numbers)
{
    const std::vector<int>& tri = sheet.getTriangleArray();
    const std::vector<vndatacarrier::VertexN3D>& v = sheet.getVertexArray();
    const std::size_t n = last - first;
    for (std::size_t i = 0; i < n; ++i) {
        numbers[i] = bounds.triangleAt(first + i);
        __builtin_prefetch(&tri[3 * numbers[i]]);
    }
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t c = 0; c < 3; ++c) __builtin_prefetch(&v[static_cast<std::size_t>(tri[3 * numbers[i] + c])]);
    return n;
}

// Calls visit with the number of each triangle of the sheet's runs that visitReachedRuns
// visits on its bounds, in order; visit returns true to end the walk. Whether it ended so.
template <typename Reach, typename Visit>
bool visitReachedTriangles(const vndatacarrier::TriangleRunBounds& bounds, const vndatacarrier::Sheet3D& sheet,
                           Reach&& reach, Visit&& visit)
{
    RunNumbers numbers{};
    return visitReachedRuns(bounds, reach, [&](std::size_t first, std::size_t last) {
        const std::size_t n = fetchRun(bounds, sheet, first, last, numbers);
        for (std::size_t i = 0; i < n; ++i)
            if (visit(numbers[i])) return true;
        return false;
    });
}

}  // namespace vngeom::renderdraw3d
