// Generic curve representations of free-drawing geometry, in either encoding.
#include "encodedinput.h"
#include "freedraweditgenericrep.h"
#include "fuzztarget.h"

TQ_FUZZ_TARGET(generic_rep)
{
    tqfuzz::refusing([&] {
        tqfuzz::readEncoded(data, size, [](ISerialStream& in) {
            for (;;) vnutil::FreeDrawEditGenericRep().deserialize(in);
        });
    });
    return 0;
}
