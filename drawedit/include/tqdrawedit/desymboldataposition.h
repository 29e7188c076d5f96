#pragma once

#include "tqdrawedit/desymboldatasimpleconstraint.h"
#include "tqdrawedit/tqdrawedit_export.h"
#include "tqutil/vnvec.h"

// A fixed position: the glyph and its displacement from the vertex.
class TQDRAWEDIT_API DESymbolDataPosition
    : public DESimpleConstraintClass<DESymbolDataPosition, DESymbolDataUtil::DESymbolType::Position,
                                     DESymbolPartConstraint::ConstraintType::Position> {
public:
    using DESimpleConstraintClass::DESimpleConstraintClass;

    // The glyph, part 0; null before createParts.
    DESymbolPartConstraint* getPosition() const;

    vnvec::DVec2 vDispl;

private:
    friend DESymbolDataClass;
    static constexpr const char* className = "DESymbolDataPosition";
    template <typename Symbol, typename Visitor>
    static void visitRecord(Symbol& symbol, const Visitor& visit);
};

// The shared members are instantiated once, in the library.
extern template class DESymbolDataClass<DESymbolDataPosition, DESymbolDataSimpleConstraint,
                                 DESymbolDataUtil::DESymbolType::Position>;
