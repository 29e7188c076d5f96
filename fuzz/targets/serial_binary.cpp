// Typed values read from the binary serial encoding in memory.
#include "fuzztarget.h"
#include "startup.h"
#include "tqutil/serialstream.h"
#include "typedvalues.h"

#include <vector>

TQ_FUZZ_TARGET(serial_binary)
{
    tqfuzz::startUp();
    const std::vector<char> bytes(data, data + size);
    ISerialBinaryMemoryStream in(bytes);
    tqfuzz::refusing([&] { tqfuzz::readTypedValues(in); });
    return 0;
}
