#pragma once

#include "tqarray/array.h"
#include "tqutil/vnvec.h"

// Work planes are 3 x 3 arrays holding one point per column.
namespace workplanecolumns {

// out resized to 3 x 3 with the columns o, x and t.
inline void fill(Array<double, 2>& out, const vnvec::DVec3& o, const vnvec::DVec3& x, const vnvec::DVec3& t)
{
    out.resize(3, 3);
    for (int i = 0; i < 3; ++i) {
        out(i, 0) = o[i];
        out(i, 1) = x[i];
        out(i, 2) = t[i];
    }
}

}  // namespace workplanecolumns
