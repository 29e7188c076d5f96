// Generic curve representations of free-drawing geometry, in either encoding.
#include "encodedinput.h"
#include "fuzztarget.h"
#include "tqutil/freedraweditgenericrep.h"

TQ_FUZZ_TARGET(generic_rep)
{
    tqfuzz::refusing([&] {
        tqfuzz::readEncoded(data, size, [](ISerialStream& in) {
            for (;;) vnutil::FreeDrawEditGenericRep().deserialize(in);
        });
    });
    return 0;
}
