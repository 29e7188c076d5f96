// Geometry objects, manifolds and attributes read by class id through the serial factories, in
// either encoding; each one is then used and written again.
#include "encodedinput.h"
#include "fuzztarget.h"
#include "geomuse.h"
#include "serializable.h"
#include "startup.h"

TQ_FUZZ_TARGET(geom_objects)
{
    tqfuzz::startUpGeometry();
    tqfuzz::refusing([&] {
        tqfuzz::readEncoded(data, size, [](ISerialStream& in) {
            for (;;) tqfuzz::use(vnbase::Serializable::deserializePolymorphic(in));
        });
    });
    return 0;
}
