#pragma once

#include "tqdrawedit/desymboldatasimpleconstraint.h"
#include "tqdrawedit/tqdrawedit_export.h"

// Tangent edges: the glyph and where it sits on entity ent.
class TQDRAWEDIT_API DESymbolDataTangent
    : public DEEntityConstraintClass<DESymbolDataTangent, DESymbolDataUtil::DESymbolType::Tangent,
                                     DESymbolPartConstraint::ConstraintType::Tangent> {
public:
    using DEEntityConstraintClass::DEEntityConstraintClass;

private:
    friend DESymbolDataClass;
    static constexpr const char* className = "DESymbolDataTangent";
};

// The shared members are instantiated once, in the library.
extern template class DESymbolDataClass<DESymbolDataTangent, DESymbolDataSimpleConstraint,
                                 DESymbolDataUtil::DESymbolType::Tangent>;
