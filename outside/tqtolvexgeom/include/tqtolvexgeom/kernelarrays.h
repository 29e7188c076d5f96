#pragma once

#include "tqarray/array.h"
#include "tqgeom/tolvexcurve2.h"

#include <memory>
#include <vector>

namespace tqtolvexgeom {

// The kernel arrays a 3D part keeps from the factory that made it from them: the parameter
// vertices, the parameter edges and the faces as real and integer tables, and its 2D curves.
struct KernelArrays {
    Array<double, 2> parVtxDbl;
    Array<int, 2> parVtxInt;
    Array<double, 2> parEdgDbl;
    Array<int, 2> parEdgInt;
    Array<double, 2> facDbl;
    Array<int, 2> facInt;
    std::vector<std::shared_ptr<TolvexCurve2>> curves2;
};

}  // namespace tqtolvexgeom
