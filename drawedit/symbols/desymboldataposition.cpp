#include "desymboldataposition.h"

#include "symbolfields.h"
#include "symbolpartplacement.h"

namespace {

template <typename Symbol, typename Visitor>
void visitFields(Symbol& symbol, const Visitor& visit)
{
    visit(" vDispl:", symbol.vDispl);
}

}  // namespace

DESymbolDataPosition::DESymbolDataPosition(int id)
    : DESymbolDataSimpleConstraint(DESymbolDataUtil::DESymbolType::Position, id)
{
}

DESymbolDataPosition::~DESymbolDataPosition() = default;

std::shared_ptr<DESymbolData> DESymbolDataPosition::create() { return std::make_shared<DESymbolDataPosition>(-1); }

void DESymbolDataPosition::serializeRaw(OSerialStream& out) const
{
    DESymbolDataSimpleConstraint::serializeRaw(out);
    visitFields(*this, SymbolFieldWriter{out});
}

void DESymbolDataPosition::deserializeRaw(ISerialStream& in)
{
    DESymbolDataSimpleConstraint::deserializeRaw(in);
    visitFields(*this, SymbolFieldReader{in});
}

std::shared_ptr<DESymbolData> DESymbolDataPosition::duplicate() const
{
    return std::make_shared<DESymbolDataPosition>(*this);
}

void DESymbolDataPosition::createParts(const DrawEditManager&)
{
    createGlyph(DESymbolPartConstraint::ConstraintType::Position);
}

std::string DESymbolDataPosition::getClassID() const { return "DESymbolDataPosition"; }

void DESymbolDataPosition::print(std::ostream& os) const
{
    DESymbolDataSimpleConstraint::print(os);
    visitFields(*this, SymbolFieldPrinter{os});
}

DESymbolPartConstraint* DESymbolDataPosition::getPosition() const
{
    return symbolPartAt<DESymbolPartConstraint>(*this, 0);
}
