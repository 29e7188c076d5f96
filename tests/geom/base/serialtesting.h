#pragma once

#include "serialstream.h"

#include <functional>
#include <sstream>
#include <string>
#include <vector>

// What write puts into a text stream and into a binary memory stream.
inline std::string textOf(const std::function<void(OSerialStream&)>& write)
{
    std::ostringstream text;
    text.precision(17);
    OSerialTextStream out(text);
    write(out);
    return text.str();
}

inline std::vector<char> bytesOf(const std::function<void(OSerialStream&)>& write)
{
    std::vector<char> bytes;
    OSerialBinaryMemoryStream out(bytes);
    write(out);
    return bytes;
}
