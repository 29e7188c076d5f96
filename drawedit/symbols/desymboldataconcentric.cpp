#include "desymboldataconcentric.h"

#include "symbolfields.h"

namespace {

template <typename Symbol, typename Visitor>
void visitFields(Symbol& symbol, const Visitor& visit)
{
    visit(" edg:", symbol.edg);
    visit(" vtx:", symbol.vtx);
    visit(" ePar:", symbol.ePar);
    visit(" eDispl:", symbol.eDispl);
    visit(" vDispl:", symbol.vDispl);
}

}  // namespace

DESymbolDataConcentric::DESymbolDataConcentric(int id)
    : DESymbolDataSimpleConstraint(DESymbolDataUtil::DESymbolType::Concentric, id)
{
}

DESymbolDataConcentric::~DESymbolDataConcentric() = default;

std::shared_ptr<DESymbolData> DESymbolDataConcentric::create() { return std::make_shared<DESymbolDataConcentric>(-1); }

void DESymbolDataConcentric::serializeRaw(OSerialStream& out) const
{
    DESymbolDataSimpleConstraint::serializeRaw(out);
    visitFields(*this, SymbolFieldWriter{out});
}

void DESymbolDataConcentric::deserializeRaw(ISerialStream& in)
{
    DESymbolDataSimpleConstraint::deserializeRaw(in);
    visitFields(*this, SymbolFieldReader{in});
}

std::shared_ptr<DESymbolData> DESymbolDataConcentric::duplicate() const
{
    return std::make_shared<DESymbolDataConcentric>(*this);
}

void DESymbolDataConcentric::createParts(const DrawEditManager&)
{
    createGlyph(DESymbolPartConstraint::ConstraintType::Concentric);
}

std::string DESymbolDataConcentric::getClassID() const { return "DESymbolDataConcentric"; }

void DESymbolDataConcentric::print(std::ostream& os) const
{
    DESymbolDataSimpleConstraint::print(os);
    visitFields(*this, SymbolFieldPrinter{os});
}
