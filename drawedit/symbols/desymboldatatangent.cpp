#include "desymboldatatangent.h"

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

DESymbolDataTangent::DESymbolDataTangent(int id)
    : DESymbolDataSimpleConstraint(DESymbolDataUtil::DESymbolType::Tangent, id)
{
}

DESymbolDataTangent::~DESymbolDataTangent() = default;

std::shared_ptr<DESymbolData> DESymbolDataTangent::create() { return std::make_shared<DESymbolDataTangent>(-1); }

void DESymbolDataTangent::serializeRaw(OSerialStream& out) const
{
    DESymbolDataSimpleConstraint::serializeRaw(out);
    visitFields(*this, SymbolFieldWriter{out});
}

void DESymbolDataTangent::deserializeRaw(ISerialStream& in)
{
    DESymbolDataSimpleConstraint::deserializeRaw(in);
    visitFields(*this, SymbolFieldReader{in});
}

std::shared_ptr<DESymbolData> DESymbolDataTangent::duplicate() const
{
    return std::make_shared<DESymbolDataTangent>(*this);
}

void DESymbolDataTangent::createParts(const DrawEditManager&)
{
    createGlyph(DESymbolPartConstraint::ConstraintType::Tangent);
}

std::string DESymbolDataTangent::getClassID() const { return "DESymbolDataTangent"; }

void DESymbolDataTangent::print(std::ostream& os) const
{
    DESymbolDataSimpleConstraint::print(os);
    visitFields(*this, SymbolFieldPrinter{os});
}
