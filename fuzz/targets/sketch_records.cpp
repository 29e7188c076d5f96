// Sketch update records read by class id, in either encoding, and queued as they arrive.
#include "encodedinput.h"
#include "fuzztarget.h"
#include "tqutil/draweditdata.h"
#include "tqutil/draweditmanagerupdatedata.h"

TQ_FUZZ_TARGET(sketch_records)
{
    tqfuzz::refusing([&] {
        tqfuzz::readEncoded(data, size, [](ISerialStream& in) {
            vnutil::DrawEditData queue;
            for (;;) queue.addData(vnutil::DrawEditManagerUpdateData::deserializePolymorphic(in));
        });
    });
    return 0;
}
