#pragma once

// Records of the symbol tests: expected bytes built value by value, and the tagged form of a
// symbol written to and read from memory.

#include "tqdrawedit/desymboldata.h"
#include "tqutil/serialstream.h"

#include <cstring>
#include <string>
#include <vector>

// Little-endian binary values appended in order.
struct Bytes {
    template <typename T>
    Bytes& raw(T value)
    {
        const auto* p = reinterpret_cast<const char*>(&value);
        data.insert(data.end(), p, p + sizeof value);
        return *this;
    }
    Bytes& i(int value) { return raw(value); }
    Bytes& d(double value) { return raw(value); }
    Bytes& b(bool value) { return raw(static_cast<char>(value ? 1 : 0)); }
    Bytes& byteString(const std::string& text)
    {
        i(static_cast<int>(text.size()));
        data.insert(data.end(), text.begin(), text.end());
        return *this;
    }

    std::vector<char> data;
};

inline std::vector<char> taggedBytes(const DESymbolData& symbol)
{
    std::vector<char> bytes;
    OSerialBinaryMemoryStream out(bytes);
    out << symbol;
    return bytes;
}

inline std::vector<char> rawBytes(const DESymbolData& symbol)
{
    std::vector<char> bytes;
    OSerialBinaryMemoryStream out(bytes);
    symbol.serializeRaw(out);
    return bytes;
}

inline void readTagged(const std::vector<char>& bytes, DESymbolData& symbol)
{
    ISerialBinaryMemoryStream in(bytes);
    in >> symbol;
}

inline std::string printed(const DESymbolData& symbol)
{
    std::ostringstream os;
    os << symbol;
    return os.str();
}
