#pragma once

#include "tqdrawedit/desymboldata.h"
#include "tqdrawedit/desymboldataclass.h"
#include "tqdrawedit/desymbolpartconstraint.h"
#include "tqdrawedit/tqdrawedit_export.h"
#include "tqutil/vnvec.h"

// A constraint shown by one glyph at basePos (plane) moved by displ (screen units).
class TQDRAWEDIT_API DESymbolDataSimpleConstraint : public DESymbolData {
public:
    // The common record, then basePos and displ.
    void serializeRaw(OSerialStream& out) const override;
    void deserializeRaw(ISerialStream& in) override;
    // The base text, then " basePos:" and " displ:".
    void print(std::ostream& os) const override;

    vnvec::DVec2 basePos;
    vnvec::DVec2 displ;

protected:
    DESymbolDataSimpleConstraint(DESymbolDataUtil::DESymbolType symbolType, int id);
    DESymbolDataSimpleConstraint(const DESymbolDataSimpleConstraint&) = default;
    DESymbolDataSimpleConstraint& operator=(const DESymbolDataSimpleConstraint&) = default;

    // The createParts of every one-glyph constraint: exactly one part, the glyph of the type with
    // id 0, updated in place when it exists.
    void createGlyph(DESymbolPartConstraint::ConstraintType glyphType);
};

// A one-glyph constraint class: Symbol with its symbol type and glyph.
template <typename Symbol, DESymbolDataUtil::DESymbolType symbolType,
          DESymbolPartConstraint::ConstraintType glyphType>
class TQDRAWEDIT_API DESimpleConstraintClass
    : public DESymbolDataClass<Symbol, DESymbolDataSimpleConstraint, symbolType> {
public:
    using DESymbolDataClass<Symbol, DESymbolDataSimpleConstraint, symbolType>::DESymbolDataClass;

    // The one glyph; the manager is not used.
    void createParts(const DrawEditManager&) override { this->createGlyph(glyphType); }
};

// A constraint glyph placed on one entity, at parameter ePar and displacement eDispl.
template <typename Symbol, DESymbolDataUtil::DESymbolType symbolType,
          DESymbolPartConstraint::ConstraintType glyphType>
class TQDRAWEDIT_API DEEntityConstraintClass : public DESimpleConstraintClass<Symbol, symbolType, glyphType> {
public:
    using DESimpleConstraintClass<Symbol, symbolType, glyphType>::DESimpleConstraintClass;

    int ent = 1;
    double ePar = 0.0;
    double eDispl = 0.0;

protected:
    template <typename S, typename Visitor>
    static void visitRecord(S& symbol, const Visitor& visit)
    {
        visit(" ent:", symbol.ent);
        visit(" ePar:", symbol.ePar);
        visit(" eDispl:", symbol.eDispl);
    }
};
