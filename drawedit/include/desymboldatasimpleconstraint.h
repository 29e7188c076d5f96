#pragma once

#include "desymboldata.h"
#include "desymbolpartconstraint.h"
#include "tqdrawedit_export.h"
#include "vnvec.h"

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
