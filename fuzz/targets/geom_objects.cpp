// Geometry objects, manifolds, attributes, selections and managers read through the serial
// factories in either encoding, by class id or by the selector byte; each one is then used and
// written again.
#include "fuzztarget.h"
#include "geomuse.h"
#include "serialclasses.h"
#include "startup.h"

TQ_FUZZ_TARGET(geom_objects)
{
    tqfuzz::startUpGeometry();
    static const bool checked = tqfuzz::allRegistered(tqfuzz::geometryClasses());
    (void)checked;
    tqfuzz::refusing([&] { tqfuzz::readObjects(data, size, tqfuzz::geometryClasses(), tqfuzz::use); });
    return 0;
}
