#include "tqtolvexgeom/geomprim.h"

#include "stubkit/recorder.h"
#include "tqtolvexgeom/tolvex2part.h"
#include "tqtolvexgeom/tolvex3part.h"

namespace vngeom {

std::shared_ptr<Geom> GeomPrim::createTolvexPart(int sdim, int type)
{
    tqstub::record("GeomPrim::createTolvexPart", sdim, type);
    std::shared_ptr<Geom> part;
    if (sdim == 2)
        part = std::make_shared<Tolvex2Part>();
    else
        part = std::make_shared<Tolvex3Part>();
    part->setType(type);
    return part;
}

}  // namespace vngeom
