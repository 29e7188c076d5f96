#pragma once

#include "deentity.h"
#include "desymboldatautil.h"
#include "tqdrawedit_export.h"

#include <memory>
#include <vector>

class DESymbolPart;

// A constraint or dimension symbol: a whole object drawn from its ordered parts.
class TQDRAWEDIT_API DESymbolData : public DEObject {
public:
    ~DESymbolData() override;

    // The cached box.
    DEBoundingBox getBoundingBox() const override;

    // A part's index is its id; an entry may be null.
    std::vector<std::shared_ptr<DESymbolPart>> parts;
    DESymbolDataUtil::DESymbolType symbolType;
    bool valid = true;
    bool modified = false;
    DEBoundingBox boundingBox;

protected:
    // Type CgSymbolObject, marking Default.
    DESymbolData(DESymbolDataUtil::DESymbolType symbolType, int id);
    DESymbolData(const DESymbolData&) = default;
    DESymbolData& operator=(const DESymbolData&) = default;
};
