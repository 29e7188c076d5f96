#pragma once

#include "tqdrawedit/desymboldatasimpleconstraint.h"
#include "tqdrawedit/tqdrawedit_export.h"


// Perpendicular edges: the glyph and where it sits on entity ent.
class TQDRAWEDIT_API DESymbolDataPerpendicular
    : public DEEntityConstraintClass<DESymbolDataPerpendicular, DESymbolDataUtil::DESymbolType::Perpendicular,
                                     DESymbolPartConstraint::ConstraintType::Perpendicular> {
public:
    using DEEntityConstraintClass::DEEntityConstraintClass;

private:
    friend DESymbolDataClass;
    static constexpr const char* className = "DESymbolDataPerpendicular";
};

// The shared members are instantiated once, in the library.
extern template class DESymbolDataClass<DESymbolDataPerpendicular, DESymbolDataSimpleConstraint,
                                 DESymbolDataUtil::DESymbolType::Perpendicular>;
