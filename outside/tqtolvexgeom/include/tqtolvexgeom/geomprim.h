#pragma once

#include "tqtolvexgeom/parttables.h"

#include <memory>

class Geom;

namespace vngeom {

// The stand-in's factories of kernel parts.
class TQTOLVEXGEOM_API GeomPrim {
public:
    // Records its call; a new empty Tolvex2Part for sdim 2, an empty Tolvex3Part for any other
    // value, of the object type (checked as setType checks it).
    static std::shared_ptr<Geom> createTolvexPart(int sdim, int type);
};

}  // namespace vngeom
