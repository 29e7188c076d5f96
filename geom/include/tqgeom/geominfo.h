#pragma once

#include "tqarray/array.h"
#include "tqgeom/tqgeom_export.h"
#include "tqutil/vnvec.h"

#include <memory>
#include <utility>
#include <vector>

class Geom;

// Differential geometry on derivative arrays D (coordinate, point, quantity): a vertex has the
// point only; an edge the point and its first and second derivative (in arc length for 3D
// edges); a face the point, du, dv, duu, duv, dvv as far as the order goes. Size mismatches
// raise "Incorrect_size_of_input_argument"; outputs are resized once and filled in place.

// Curvature per point of an edge evaluation of order 2 (2D or 3D).
TQGEOM_API void evalCurv(const Array<double, 3>& D, Array<double, 1>& curv);
// Unit du x dv per point (a zero vector stays zero), negated where the point's sense is negative.
TQGEOM_API void evalFaceNormal(const Array<double, 3>& D, const std::vector<int>& senses,
                               std::vector<vnvec::DVec3>& normals);
// The same normals as the columns of a 3 x n array.
TQGEOM_API void evalFaceNormal(const Array<double, 3>& D, const std::vector<int>& senses, Array<double, 2>& normals);
// The tangent of a 2D edge turned a quarter counter-clockwise (positive sense) or clockwise, unit.
TQGEOM_API void evalEdgeNormal(const Array<double, 3>& D, const std::vector<int>& senses, Array<double, 2>& normals);
// Ones, 1 x n, for vertices of a 1D geometry.
TQGEOM_API void evalVertexNormal(const Array<double, 3>& D, Array<double, 2>& normals);
// [[du.du, du.dv], [du.dv, dv.dv]] per point, 2 x 2 x n.
TQGEOM_API void evalFirstFundamentalForm(const std::vector<vnvec::DVec3>& du, const std::vector<vnvec::DVec3>& dv,
                                         Array<double, 3>& I);
// [[N.duu, N.duv], [N.duv, N.dvv]] per point with N the unit du x dv.
TQGEOM_API void evalSecondFundamentalForm(std::vector<vnvec::DVec3> du, std::vector<vnvec::DVec3> dv,
                                          std::vector<vnvec::DVec3> duu, std::vector<vnvec::DVec3> duv,
                                          std::vector<vnvec::DVec3> dvv, Array<double, 3>& II);
// The absolute eigenvalues of -I^-1 II per point, the larger root first unless the matrix is
// diagonal; on request the eigenvectors in the parameter basis as the columns of 2 x 2 arrays.
TQGEOM_API void evalPrincipalCurvatures(const Array<double, 3>& I, const Array<double, 3>& II, bool withDirections,
                                        std::vector<std::pair<double, double>>& curvatures,
                                        std::vector<Array<double, 2>>& directions);

// Fills D with the coordinates and derivatives up to order (0 to 2) of the entities ents of
// dimension edim at the parameters P (one column per point; unread for vertices): vertices one
// slab, edges order + 1 (3D edges in arc length), faces 1, 3 or 6. An order outside 0 .. 2, an
// unsupported edim or sdim raise "Internal_geometry_error"; an object of another space dimension
// "TOLVEX_assertion_failure"; P without the rows or columns the points need
// "Incorrect_size_of_input_argument"; the evaluators' index errors pass through.
TQGEOM_API void calcGeometryDeriv(std::shared_ptr<Geom> g, int sdim, int edim, int order, const Array<int, 1>& ents,
                                  const Array<double, 2>& P, Array<double, 3>& D);
