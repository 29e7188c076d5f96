#pragma once

#include "tqtolvexgeom/parttables.h"

#include <memory>
#include <vector>

class Geom;

namespace vngeom {

// The stand-in's factories of kernel parts.
class TQTOLVEXGEOM_API GeomPrim {
public:
    // Records its call; a new empty Tolvex2Part for sdim 2, an empty Tolvex3Part for any other
    // value, of the object type (checked as setType checks it).
    static std::shared_ptr<Geom> createTolvexPart(int sdim, int type);
    // An empty assembly: Geom1Assembly for sdim 1, Geom2Assembly for 2, else Geom3Assembly.
    static std::shared_ptr<Geom> createGeomAssembly(int sdim, int type);

    // A Geom1Part from n coordinates (tolerance 1e-10 where none is given) and, where rows are
    // given, their up/down rows of length m; m other than n is "Irregular_number_of_columns"
    // before anything is built. Each records type, n, the rows as "<rows>x<m>" and the tolerance.
    static std::shared_ptr<Geom> createGeom1Part(int type, const double* coords, int n);
    static std::shared_ptr<Geom> createGeom1Part(int type, const double* coords, int n,
                                                 const std::vector<int*>& upDown, int m);
    static std::shared_ptr<Geom> createGeom1Part(int type, const double* coords, int n,
                                                 const std::vector<int*>& upDown, int m, double tol);
};

}  // namespace vngeom
