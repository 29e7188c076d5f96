// Objects of the base library and of the post-processing and data-carrier stand-ins, read through
// the registered factories in either encoding, by class id or by the selector byte; each one is
// then used and written again.
#include "fuzztarget.h"
#include "objectuse.h"
#include "serialclasses.h"
#include "startup.h"
#include "stubkit/recorder.h"

TQ_FUZZ_TARGET(factory_objects)
{
    tqfuzz::startUpCarriers();
    static const bool checked = tqfuzz::allRegistered(tqfuzz::carrierClasses());
    (void)checked;
    tqfuzz::refusing([&] { tqfuzz::readObjects(data, size, tqfuzz::carrierClasses(), tqfuzz::useCarrier); });
    // The post-processing stand-in records every data set made: its lines go after each input.
    tqstub::clear();
    return 0;
}
