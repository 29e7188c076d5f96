#pragma once

// Visitors over a symbol's own fields, each given with its print label: the classes list their
// fields once, in record order, and write, read and print them through these.

#include "serialstream.h"
#include "vnvec.h"

#include <array>
#include <ostream>

struct SymbolFieldWriter {
    OSerialStream& out;
    template <typename T>
    void operator()(const char*, const T& value) const
    {
        out << value;
    }
    template <typename T>
    void operator()(const char* label, const std::array<T, 2>& values) const
    {
        for (const T& value : values) (*this)(label, value);
    }
};

struct SymbolFieldReader {
    ISerialStream& in;
    template <typename T>
    void operator()(const char*, T& value) const
    {
        in >> value;
    }
    template <typename T>
    void operator()(const char* label, std::array<T, 2>& values) const
    {
        for (T& value : values) (*this)(label, value);
    }
};

struct SymbolFieldPrinter {
    std::ostream& os;
    template <typename T>
    void operator()(const char* label, const T& value) const
    {
        os << label << value;
    }
    // Both values after one label, a blank between them.
    template <typename T>
    void operator()(const char* label, const std::array<T, 2>& values) const
    {
        os << label << values[0] << ' ' << values[1];
    }
};
