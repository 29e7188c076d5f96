#include "desymboldataparallel.h"

#include "symbolfields.h"

namespace {

template <typename Symbol, typename Visitor>
void visitFields(Symbol& symbol, const Visitor& visit)
{
    visit(" edg:", symbol.edg);
    visit(" ePar:", symbol.ePar);
    visit(" eDispl:", symbol.eDispl);
}

}  // namespace

DESymbolDataParallel::DESymbolDataParallel(int id)
    : DESymbolDataSimpleConstraint(DESymbolDataUtil::DESymbolType::Parallel, id)
{
}

DESymbolDataParallel::~DESymbolDataParallel() = default;

std::shared_ptr<DESymbolData> DESymbolDataParallel::create() { return std::make_shared<DESymbolDataParallel>(-1); }

void DESymbolDataParallel::serializeRaw(OSerialStream& out) const
{
    DESymbolDataSimpleConstraint::serializeRaw(out);
    visitFields(*this, SymbolFieldWriter{out});
}

void DESymbolDataParallel::deserializeRaw(ISerialStream& in)
{
    DESymbolDataSimpleConstraint::deserializeRaw(in);
    visitFields(*this, SymbolFieldReader{in});
}

std::shared_ptr<DESymbolData> DESymbolDataParallel::duplicate() const
{
    return std::make_shared<DESymbolDataParallel>(*this);
}

void DESymbolDataParallel::createParts(const DrawEditManager&)
{
    createGlyph(DESymbolPartConstraint::ConstraintType::Parallel);
}

std::string DESymbolDataParallel::getClassID() const { return "DESymbolDataParallel"; }

void DESymbolDataParallel::print(std::ostream& os) const
{
    DESymbolDataSimpleConstraint::print(os);
    visitFields(*this, SymbolFieldPrinter{os});
}
