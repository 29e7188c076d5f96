#pragma once

#include "tqdrawedit/desymboldata.h"
#include "tqdrawedit/desymboldatautil.h"
#include "tqdrawedit/tqdrawedit_export.h"

#include <memory>
#include <ostream>
#include <string>

// What every concrete symbol class shares, written once: Symbol derives from this with Base
// (DESymbolData or an abstract symbol class) and its symbol type. Symbol names itself in a
// static className and lists its own fields once, in record order, in a static member template
// visitRecord(symbol, visit) that calls visit(label, field) per field; a symbol whose text
// differs from its record also has visitPrint. The bodies are instantiated with each class.
template <typename Symbol, typename Base, DESymbolDataUtil::DESymbolType symbolType>
class TQDRAWEDIT_API DESymbolDataClass : public Base {
public:
    explicit DESymbolDataClass(int id) : Base(symbolType, id) {}

    // A new symbol with id -1.
    static std::shared_ptr<DESymbolData> create();

    // The record of Base, then the class's fields.
    void serializeRaw(OSerialStream& out) const override;
    void deserializeRaw(ISerialStream& in) override;
    std::shared_ptr<DESymbolData> duplicate() const override;
    std::string getClassID() const override;
    // The text of Base, then " label:value" for the class's fields.
    void print(std::ostream& os) const override;

protected:
    // The printed fields: those of the record unless Symbol has its own.
    template <typename S, typename Visitor>
    static void visitPrint(S& symbol, const Visitor& visit);
};
