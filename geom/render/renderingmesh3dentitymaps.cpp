#include "renderingmesh3d.h"

#include "renderingmesh3dsupport.h"

namespace vngeom {

void RenderingMesh3D::addSource(targetSources& sources, int dim, int part, int source, int target)
{
    if (dim < 0 || dim > 2) renderingmesh3d::assertionFailure(__LINE__);
    const bool reversed = target < 0;
    sources[dim][reversed ? -1 - target : target].push_back({part, reversed ? -1 - source : source});
}

RenderingMesh3D::partTargets RenderingMesh3D::partTargetsOf(const targetSources& sources, std::size_t parts)
{
    partTargets targets;
    for (int d = 0; d < 3; ++d) {
        targets[d].resize(parts);
        for (const auto& [t, list] : sources[d])
            for (const auto& [j, s] : list) {
                if (j < 0 || static_cast<std::size_t>(j) >= parts) renderingmesh3d::assertionFailure(__LINE__);
                const auto [entity, reversed] = renderingmesh3d::decodedEntity(s);
                const bool added = targets[d][j].emplace(entity, reversed ? -1 - t : t).second;
                if (!added && d > 0) renderingmesh3d::assertionFailure(__LINE__);
            }
    }
    return targets;
}

}  // namespace vngeom
