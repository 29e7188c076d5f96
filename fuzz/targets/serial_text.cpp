// Typed values read from the text serial encoding.
#include "fuzztarget.h"
#include "startup.h"
#include "tqutil/serialstream.h"
#include "typedvalues.h"

#include <sstream>

TQ_FUZZ_TARGET(serial_text)
{
    tqfuzz::startUp();
    std::istringstream text(tqfuzz::text(data, size));
    ISerialTextStream in(text);
    tqfuzz::refusing([&] { tqfuzz::readTypedValues(in); });
    return 0;
}
