#pragma once

#include "tqutil/serialstream.h"

#include <functional>
#include <cstring>
#include <sstream>
#include <string>
#include <utility>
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

// Two refused variants of a virtual geometry's binary record (version, type, the flag byte,
// gtol, ...): the type replaced by type, and another gtol with the last int cut off.
inline std::vector<std::pair<const char*, std::vector<char>>> refusedVirtualRecords(const std::vector<char>& good,
                                                                                    int type)
{
    std::vector<char> badType = good;
    std::memcpy(badType.data() + sizeof(int), &type, sizeof type);
    std::vector<char> truncated = good;
    const double gtol = 0.5;
    std::memcpy(truncated.data() + 2 * sizeof(int) + 1, &gtol, sizeof gtol);
    truncated.resize(good.size() - sizeof(int));
    return {{"type", badType}, {"other tolerance, truncated", truncated}};
}
