#pragma once

// Visitors over a symbol's own fields, each given with its print label: the classes list their
// fields once, in record order, and write, read and print them through these.

#include "tqutil/serialstream.h"
#include "tqutil/vnvec.h"

#include <array>
#include <ostream>

// The fields of a label placed on a circle arc, in record order: the circle shape symbol's and the
// radius symbol's.
template <typename Symbol, typename Visitor>
void visitArcLabelFields(Symbol& symbol, const Visitor& visit)
{
    visit(" lr:", symbol.lr);
    visit(" aDispl:", symbol.aDispl);
    visit(" ", symbol.arc);
    visit(" txt:", symbol.text);
}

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
