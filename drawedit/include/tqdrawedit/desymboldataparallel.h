#pragma once

#include "tqdrawedit/desymboldatasimpleconstraint.h"
#include "tqdrawedit/tqdrawedit_export.h"
#include "tqutil/vnvec.h"

// Parallel edges: the glyph and where it sits along edge edg.
class TQDRAWEDIT_API DESymbolDataParallel
    : public DESimpleConstraintClass<DESymbolDataParallel, DESymbolDataUtil::DESymbolType::Parallel,
                                     DESymbolPartConstraint::ConstraintType::Parallel> {
public:
    using DESimpleConstraintClass::DESimpleConstraintClass;

    int edg = -1;
    double ePar = 0.5;
    double eDispl = 0.0;

private:
    friend DESymbolDataClass;
    static constexpr const char* className = "DESymbolDataParallel";
    template <typename Symbol, typename Visitor>
    static void visitRecord(Symbol& symbol, const Visitor& visit);
};

// The shared members are instantiated once, in the library.
extern template class DESymbolDataClass<DESymbolDataParallel, DESymbolDataSimpleConstraint,
                                 DESymbolDataUtil::DESymbolType::Parallel>;
