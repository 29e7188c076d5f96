#pragma once

#include "tqdrawedit/desymboldatasimpleconstraint.h"
#include "tqdrawedit/tqdrawedit_export.h"
#include "tqutil/vnvec.h"

// Coincident points: the glyph and where it sits on entity ent.
class TQDRAWEDIT_API DESymbolDataCoincident
    : public DESimpleConstraintClass<DESymbolDataCoincident, DESymbolDataUtil::DESymbolType::Coincident,
                                     DESymbolPartConstraint::ConstraintType::Coincident> {
public:
    using DESimpleConstraintClass::DESimpleConstraintClass;

    int ent = 1;
    double ePar = 0.5;
    double eDispl = 0.0;
    vnvec::DVec2 vDispl;

private:
    friend DESymbolDataClass;
    static constexpr const char* className = "DESymbolDataCoincident";
    template <typename Symbol, typename Visitor>
    static void visitRecord(Symbol& symbol, const Visitor& visit);
};

// The shared members are instantiated once, in the library.
extern template class DESymbolDataClass<DESymbolDataCoincident, DESymbolDataSimpleConstraint,
                                 DESymbolDataUtil::DESymbolType::Coincident>;
