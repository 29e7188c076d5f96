#pragma once

#include "tqdrawedit/desymboldatasimpleconstraint.h"
#include "tqdrawedit/tqdrawedit_export.h"
#include "tqutil/vnvec.h"

// Concentric circles: the glyph and where it sits on edge edg or vertex vtx.
class TQDRAWEDIT_API DESymbolDataConcentric
    : public DESimpleConstraintClass<DESymbolDataConcentric, DESymbolDataUtil::DESymbolType::Concentric,
                                     DESymbolPartConstraint::ConstraintType::Concentric> {
public:
    using DESimpleConstraintClass::DESimpleConstraintClass;

    int edg = -1;
    int vtx = -1;
    double ePar = 0.5;
    double eDispl = 0.0;
    vnvec::DVec2 vDispl;

private:
    friend DESymbolDataClass;
    static constexpr const char* className = "DESymbolDataConcentric";
    template <typename Symbol, typename Visitor>
    static void visitRecord(Symbol& symbol, const Visitor& visit);
};

// The shared members are instantiated once, in the library.
extern template class DESymbolDataClass<DESymbolDataConcentric, DESymbolDataSimpleConstraint,
                                 DESymbolDataUtil::DESymbolType::Concentric>;
