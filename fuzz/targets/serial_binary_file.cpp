// Typed values read from the binary serial encoding of a standard stream.
#include "fuzztarget.h"
#include "startup.h"
#include "tqutil/serialstream.h"
#include "typedvalues.h"

#include <sstream>

TQ_FUZZ_TARGET(serial_binary_file)
{
    tqfuzz::startUp();
    std::istringstream bytes(tqfuzz::text(data, size));
    ISerialBinaryFileStream in(bytes);
    tqfuzz::refusing([&] { tqfuzz::readTypedValues(in); });
    return 0;
}
