#include "desymboldataperpendicular.h"

#include "symbolfields.h"

namespace {

template <typename Symbol, typename Visitor>
void visitFields(Symbol& symbol, const Visitor& visit)
{
    visit(" ent:", symbol.ent);
    visit(" ePar:", symbol.ePar);
    visit(" eDispl:", symbol.eDispl);
}

}  // namespace

DESymbolDataPerpendicular::DESymbolDataPerpendicular(int id)
    : DESymbolDataSimpleConstraint(DESymbolDataUtil::DESymbolType::Perpendicular, id)
{
}

DESymbolDataPerpendicular::~DESymbolDataPerpendicular() = default;

std::shared_ptr<DESymbolData> DESymbolDataPerpendicular::create()
{
    return std::make_shared<DESymbolDataPerpendicular>(-1);
}

void DESymbolDataPerpendicular::serializeRaw(OSerialStream& out) const
{
    DESymbolDataSimpleConstraint::serializeRaw(out);
    visitFields(*this, SymbolFieldWriter{out});
}

void DESymbolDataPerpendicular::deserializeRaw(ISerialStream& in)
{
    DESymbolDataSimpleConstraint::deserializeRaw(in);
    visitFields(*this, SymbolFieldReader{in});
}

std::shared_ptr<DESymbolData> DESymbolDataPerpendicular::duplicate() const
{
    return std::make_shared<DESymbolDataPerpendicular>(*this);
}

void DESymbolDataPerpendicular::createParts(const DrawEditManager&)
{
    createGlyph(DESymbolPartConstraint::ConstraintType::Perpendicular);
}

std::string DESymbolDataPerpendicular::getClassID() const { return "DESymbolDataPerpendicular"; }

void DESymbolDataPerpendicular::print(std::ostream& os) const
{
    DESymbolDataSimpleConstraint::print(os);
    visitFields(*this, SymbolFieldPrinter{os});
}
