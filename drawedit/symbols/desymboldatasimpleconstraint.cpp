/*
 * Stores and lays out a constraint symbol that is one glyph at basePos, shifted by displ. Both
 * fields follow the base class's record in the stream, and createGlyph hands them to the part in
 * slot 0.
 */
#include "tqdrawedit/desymboldatasimpleconstraint.h"

#include "symbolpartplacement.h"
#include "tqutil/serialstream.h"

DESymbolDataSimpleConstraint::DESymbolDataSimpleConstraint(DESymbolDataUtil::DESymbolType symbolType, int id)
    : DESymbolData(symbolType, id)
{
}

void DESymbolDataSimpleConstraint::serializeRaw(OSerialStream& out) const
{
    DESymbolData::serializeRaw(out);
    // deserializeRaw takes the fields in this same order.
    out << basePos << displ;
}

void DESymbolDataSimpleConstraint::deserializeRaw(ISerialStream& in)
{
    DESymbolData::deserializeRaw(in);
    in >> basePos >> displ;
}

void DESymbolDataSimpleConstraint::print(std::ostream& os) const
{
    DESymbolData::print(os);
    os << " basePos:" << basePos << " displ:" << displ;
}

void DESymbolDataSimpleConstraint::createGlyph(DESymbolPartConstraint::ConstraintType glyphType)
{
    // A glyph already in the slot survives the resize and is only moved, so glyphType counts just
    // when the slot holds none.
    parts.resize(1);
    placeGlyph(*this, 0, glyphType, basePos, displ);
    syncPickable();
}
