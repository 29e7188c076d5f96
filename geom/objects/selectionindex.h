#pragma once

#include "tqutil/exception.h"

namespace selectionindex {

// The 0-based index of a selected entity of dimension dim in a virtual geometry of dimension
// sdim, whose domains count from 1 after the exterior 0: a domain number below 1 is refused with
// "Invalid_entity_number" before it is shifted; entities of other dimensions keep their number.
inline int zeroBased(int s, int dim, int sdim)
{
    if (dim != sdim)
        return s;
    if (s < 1)
        throw vnbase::Exception("geomvirtual", __LINE__, "Invalid_entity_number");
    return s - 1;
}

}  // namespace selectionindex
