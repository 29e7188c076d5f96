/*
 * Gives each symbol class its creation, copying, streaming and printing from one static field
 * list. Streaming and printing run the base's version first, then cast the object to Symbol and
 * pass it to the list with a writer, reader or printer. The casts need Symbol to derive from this
 * very instantiation.
 */
#pragma once

// The bodies of DESymbolDataClass; a symbol's source includes this and instantiates its class
// after its field lists.

#include "symbolfields.h"
#include "tqdrawedit/desymboldataclass.h"

template <typename Symbol, typename Base, DESymbolDataUtil::DESymbolType symbolType>
std::shared_ptr<DESymbolData> DESymbolDataClass<Symbol, Base, symbolType>::create()
{
    return std::make_shared<Symbol>(-1);
}

template <typename Symbol, typename Base, DESymbolDataUtil::DESymbolType symbolType>
void DESymbolDataClass<Symbol, Base, symbolType>::serializeRaw(OSerialStream& out) const
{
    Base::serializeRaw(out);
    Symbol::visitRecord(static_cast<const Symbol&>(*this), SymbolFieldWriter{out});
}

template <typename Symbol, typename Base, DESymbolDataUtil::DESymbolType symbolType>
void DESymbolDataClass<Symbol, Base, symbolType>::deserializeRaw(ISerialStream& in)
{
    Base::deserializeRaw(in);
    // The same list drives the writing, so both directions keep one field order; the base record
    // has to be consumed first.
    Symbol::visitRecord(static_cast<Symbol&>(*this), SymbolFieldReader{in});
}

template <typename Symbol, typename Base, DESymbolDataUtil::DESymbolType symbolType>
std::shared_ptr<DESymbolData> DESymbolDataClass<Symbol, Base, symbolType>::duplicate() const
{
    // Copying as Symbol keeps the fields of the concrete class, which a copy through the base
    // would cut off.
    return std::make_shared<Symbol>(static_cast<const Symbol&>(*this));
}

template <typename Symbol, typename Base, DESymbolDataUtil::DESymbolType symbolType>
std::string DESymbolDataClass<Symbol, Base, symbolType>::getClassID() const
{
    return Symbol::className;
}

template <typename Symbol, typename Base, DESymbolDataUtil::DESymbolType symbolType>
void DESymbolDataClass<Symbol, Base, symbolType>::print(std::ostream& os) const
{
    Base::print(os);
    Symbol::visitPrint(static_cast<const Symbol&>(*this), SymbolFieldPrinter{os});
}

template <typename Symbol, typename Base, DESymbolDataUtil::DESymbolType symbolType>
template <typename S, typename Visitor>
void DESymbolDataClass<Symbol, Base, symbolType>::visitPrint(S& symbol, const Visitor& visit)
{
    // The default prints the record's fields; a Symbol with its own visitPrint hides this one,
    // since print calls it through Symbol.
    Symbol::visitRecord(symbol, visit);
}
