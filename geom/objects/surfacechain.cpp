/*
 * Runs the surface's chain projection in the given point order or, with reverse, over a reversed
 * copy of the points, and then turns both result arrays round.
 */
#include "surfacechain.h"

#include "tqgeom/geomsurf.h"
#include "tqutil/nanutil.h"

#include <algorithm>
#include <cstddef>
#include <vector>

void surfaceChainProject(const GeomSurf& surface, int n, const vnvec::DVec3* pts, double tol, const vnvec::DVec2& start,
                         bool reverse, vnvec::DVec2* params, double* dists)
{
    if (!reverse) {
        surface.surfChainProject(n, pts, params, dists, start, tol, vnGetInf(), 0);
        return;
    }
    // A negative n counts as zero, so the pointer arithmetic for the copy stays inside the array.
    const std::size_t count = static_cast<std::size_t>(std::max(n, 0));
    const std::vector<vnvec::DVec3> backwards(std::reverse_iterator(pts + count), std::reverse_iterator(pts));
    surface.surfChainProject(n, backwards.data(), params, dists, start, tol, vnGetInf(), 0);
    std::reverse(params, params + count);
    std::reverse(dists, dists + count);
}
