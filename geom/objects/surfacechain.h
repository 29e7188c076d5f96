#pragma once

#include "tqutil/vnvec.h"

class GeomSurf;

// The surface's chain projection of n points at tol without distance limit: forwards from start
// (a NaN u: no start guess), or with reverse from the last point back to the first. params[i]
// and dists[i] always belong to pts[i].
void surfaceChainProject(const GeomSurf& surface, int n, const vnvec::DVec3* pts, double tol, const vnvec::DVec2& start,
                         bool reverse, vnvec::DVec2* params, double* dists);
