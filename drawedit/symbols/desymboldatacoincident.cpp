#include "desymboldatacoincident.h"

#include "symbolfields.h"

namespace {

template <typename Symbol, typename Visitor>
void visitFields(Symbol& symbol, const Visitor& visit)
{
    visit(" ent:", symbol.ent);
    visit(" ePar:", symbol.ePar);
    visit(" eDispl:", symbol.eDispl);
    visit(" vDispl:", symbol.vDispl);
}

}  // namespace

DESymbolDataCoincident::DESymbolDataCoincident(int id)
    : DESymbolDataSimpleConstraint(DESymbolDataUtil::DESymbolType::Coincident, id)
{
}

DESymbolDataCoincident::~DESymbolDataCoincident() = default;

std::shared_ptr<DESymbolData> DESymbolDataCoincident::create() { return std::make_shared<DESymbolDataCoincident>(-1); }

void DESymbolDataCoincident::serializeRaw(OSerialStream& out) const
{
    DESymbolDataSimpleConstraint::serializeRaw(out);
    visitFields(*this, SymbolFieldWriter{out});
}

void DESymbolDataCoincident::deserializeRaw(ISerialStream& in)
{
    DESymbolDataSimpleConstraint::deserializeRaw(in);
    visitFields(*this, SymbolFieldReader{in});
}

std::shared_ptr<DESymbolData> DESymbolDataCoincident::duplicate() const
{
    return std::make_shared<DESymbolDataCoincident>(*this);
}

void DESymbolDataCoincident::createParts(const DrawEditManager&)
{
    createGlyph(DESymbolPartConstraint::ConstraintType::Coincident);
}

std::string DESymbolDataCoincident::getClassID() const { return "DESymbolDataCoincident"; }

void DESymbolDataCoincident::print(std::ostream& os) const
{
    DESymbolDataSimpleConstraint::print(os);
    visitFields(*this, SymbolFieldPrinter{os});
}
