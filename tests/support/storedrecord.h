#pragma once

#include "tqutil/prop.h"
#include "tqutil/serializable.h"
#include "tqutil/serialstream.h"

#include <vector>

// What serialize writes into a binary memory stream without options.
inline std::vector<char> payloadOf(const vnbase::Serializable& object)
{
    std::vector<char> bytes;
    OSerialBinaryMemoryStream out(bytes);
    vnbase::Prop noOptions;
    object.serialize(out, noOptions);
    return bytes;
}
