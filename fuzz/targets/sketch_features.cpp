// Sketch features built from outside bytes. An even first byte: update records in either
// encoding (the next byte chooses it), each applied to a sketch editor; an odd one: the
// property bytes of one feature (its type first), given a few object ids. The objects of the
// sketch are visited afterwards.
#include "encodedinput.h"
#include "fuzztarget.h"
#include "startup.h"
#include "tqdrawedit/derenderobject.h"
#include "tqdrawedit/draweditmanager.h"
#include "tqutil/draweditmanagerupdatedata.h"
#include "tqutil/freedemupdatedata.h"

#include <vector>

namespace {

void visit(const DrawEditManager& sketch)
{
    int ids = 0;
    for (const auto& object : sketch.getExistingObjects()) ids ^= object.id;
    (void)ids;
}

}  // namespace

TQ_FUZZ_TARGET(sketch_features)
{
    if (size == 0) return 0;
    tqfuzz::startUp();
    DrawEditManager sketch;
    tqfuzz::refusing([&] {
        if ((data[0] & 1) == 0) {
            tqfuzz::readEncoded(data + 1, size - 1, [&sketch](ISerialStream& in) {
                for (;;) {
                    const auto record = vnutil::DrawEditManagerUpdateData::deserializePolymorphic(in);
                    if (record) tqfuzz::refusing([&] { sketch.applyChanges(*record); });
                    visit(sketch);
                }
            });
        } else {
            FreeDEMUpdateData record(1);
            record.generateFreeUpdateData({{2, {3, 5, 7, 9, 11, 13}}},
                                          {{2, std::vector<unsigned char>(data + 1, data + size)}});
            sketch.applyChanges(record);
            visit(sketch);
        }
    });
    return 0;
}
