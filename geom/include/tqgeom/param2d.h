#pragma once

namespace vngeom {

// A point of a face's parameter space: u, v and the face number (-1 when unset).
struct Param2d {
    double u = 0;
    double v = 0;
    int face = -1;
};

}  // namespace vngeom
