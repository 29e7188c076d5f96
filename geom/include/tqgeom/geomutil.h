#pragma once

#include "tqarray/array.h"
#include "tqgeom/tqgeom_export.h"

#include <utility>
#include <vector>

class Geom;

// The kernel's reproducible random numbers: seed = seed * 1103515245 + 12345 (mod 2^32), then
// ((seed >> 16) & 32767) / 32767, in [0, 1] with both ends possible. One process-wide seed,
// initially 1, drawn by one thread at a time.
TQGEOM_API double geomRand();
TQGEOM_API void geomSRand(unsigned seed);
TQGEOM_API unsigned geomGetRandSeed();
// The same recurrence on a seed of the caller's: samplers draw from a copy of geomGetRandSeed()
// and leave the shared seed alone.
TQGEOM_API double geomRandFrom(unsigned& seed);

namespace vngeom {

// n over k: 0 when k > n, 1 when k <= 0 (for n >= 0). A result beyond int raises
// "Internal_numerical_error" with the detail "Integer overflow".
TQGEOM_API int binom(int n, int k);

// x reduced into [start, start + period); x unchanged when start is infinite, x is not finite,
// or the period is not finite and positive.
TQGEOM_API double getInPeriod(double x, double period, double start);

// The relative tolerance of the circle tests of edges.
TQGEOM_API double getCircularEdgeRelTol();

// The Bezier segments of a NURBS curve of degree p by knot insertion. ctrl holds one row per
// control point in homogeneous form (w x, w y, ..., w); each appended segment has p + 1 rows
// (x, y, ..., w). False when the control points do not fit the knot vector (segments already
// appended stay).
TQGEOM_API bool nurbsToBezier(const Array<double, 2>& ctrl, const std::vector<double>& knots, int p,
                              std::vector<Array<double, 2>>& segments);

// The cubic B-spline of a C2 piecewise cubic Bezier curve with breakpoints params (N >= 2):
// bez is dim x (3N - 2) (the Bezier points as columns), bspl must be (N + 2) x dim (control points
// as rows); knots becomes 0, 0, 0, t_0, ..., t_(N-1), 1, 1, 1. A closed curve ends on its first
// Bezier point. Other sizes raise "Internal_geometry_error" before anything is written.
TQGEOM_API void convertBezierRepToBsplineRep(int dim, const std::vector<double>& params, std::vector<double>& knots,
                                             const Array<double, 2>& bez, Array<double, 2>& bspl, bool closed);

// ass2part[d][i], the (part, local index) of assembly entity i of dimension d, from part2ass[d][p][l],
// the assembly index of local position l of part p. In the top dimension D assembly domain g
// (from -nVoid) sits at nVoid + g, and local position l of part p is local domain l - offsets[p];
// without parts the top table holds the exterior alone. An assembly index outside the table
// raises "Internal_geometry_error".
TQGEOM_API void initAss2partIx(const std::vector<int>& offsets, int nVoid,
                               const std::vector<std::vector<std::vector<int>>>& part2ass,
                               std::vector<std::vector<std::pair<int, int>>>& ass2part);

// Whether the maps of the assembly geom are mutual inverses: below the top dimension D (geom's
// space dimension) part2ass[d][p][l] = i for every entity i with ass2part[d][i] = (p, l); at D
// part2ass[D][p][offsets[p] + l] = g for every domain g from -nVoid to geom's domain count with
// ass2part[D][nVoid + g] = (p, l). A pair naming no part list or no position of its list, or an
// ass2part slot shorter than geom's entity count, is a mismatch; the exterior of an assembly
// without parts is consistent.
TQGEOM_API bool checkAss2partIx(const Geom& geom, const std::vector<int>& offsets, int nVoid,
                                const std::vector<std::vector<std::vector<int>>>& part2ass,
                                const std::vector<std::vector<std::pair<int, int>>>& ass2part);

// The maps of dimension d of an assembly of space dimension sdim rebuilt from its parts' counts:
// numbered consecutively part after part; at sdim also the finite-void count of every part in
// voidsPart and their sum in voids (the voids first, -voids .. -1, then the exterior 0, then the
// domains from 1). voids is cleared for every d, so the dimensions are rebuilt in increasing order.
TQGEOM_API void buildAssemIndexMaps(const std::vector<const Geom*>& parts, int sdim, int d, std::vector<int>& voidsPart,
                                    int& voids, std::vector<std::vector<std::vector<int>>>& part2ass,
                                    std::vector<std::vector<std::pair<int, int>>>& ass2part);

// out[d][j]: the part number of entity j of dimension d of the assembly geom when it lies in
// part, else -1 (every entry set); at the domain dimension entry j is domain j + 1.
TQGEOM_API void extractAss2PartIxMapping(const Geom& geom, const std::vector<std::vector<std::pair<int, int>>>& ass2part,
                                         int part, std::vector<std::vector<int>>& out);

// The part, respectively the part number, of every entity of dimension d of the assembly geom;
// at the domain dimension the exterior first, then domains 1 .. D, no voids.
TQGEOM_API void assemblyEntityPartID(const Geom& geom, const std::vector<std::vector<std::pair<int, int>>>& ass2part,
                                     int d, std::vector<int>& out);
TQGEOM_API void assemblyEntityIndicesInPart(const Geom& geom,
                                            const std::vector<std::vector<std::pair<int, int>>>& ass2part, int d,
                                            std::vector<int>& out);

}  // namespace vngeom
