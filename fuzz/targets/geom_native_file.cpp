// Model files holding geometry objects (as the kernel's own saves write them), each object
// read then used and written again.
#include "fuzztarget.h"
#include "geomuse.h"
#include "nativefile.h"
#include "startup.h"

TQ_FUZZ_TARGET(geom_native_file)
{
    tqfuzz::startUpGeometry();
    tqfuzz::loadNativeFile(data, size, [](vnbase::FileHandler& handler) {
        for (const auto& object : handler.getObjs()) tqfuzz::use(object);
    });
    return 0;
}
