#pragma once

#include "tqdrawedit/deentity.h"
#include "tqdrawedit/tqdrawedit_export.h"

class DESymbolData;

// A graphic piece of a symbol; keeps a plain reference to its symbol.
class TQDRAWEDIT_API DESymbolPart : public DEPart {
public:
    // The owning symbol: desymboldata.cpp.
    // The owning symbol.
    const DEObject* getParent() const override;
    const DESymbolData& getSymbol() const { return *parent; }

    const DESymbolData* parent;

protected:
    // Construction: desymbolpart.cpp.
    // Marking Default.
    DESymbolPart(int id, DEEntityType type, const DESymbolData& parent);
    DESymbolPart(const DESymbolPart&) = default;
    DESymbolPart& operator=(const DESymbolPart&) = default;
};
