// Objects read by class id through the registered factories, in either encoding.
#include "encodedinput.h"
#include "fuzztarget.h"
#include "serializable.h"
#include "startup.h"

TQ_FUZZ_TARGET(factory_objects)
{
    tqfuzz::startUp();
    tqfuzz::refusing([&] {
        tqfuzz::readEncoded(data, size, [](ISerialStream& in) {
            for (;;) vnbase::Serializable::deserializePolymorphic(in);
        });
    });
    return 0;
}
