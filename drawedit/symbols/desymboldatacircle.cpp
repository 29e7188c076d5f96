#include "desymboldatacircle.h"

#include "exception.h"
#include "symbolfields.h"

namespace {

constexpr const char* SOURCE = "desymboldatacircle";
constexpr int LINE_NO_PARTS = 29;

}  // namespace

DESymbolDataCircle::DESymbolDataCircle(int id) : DESymbolData(DESymbolDataUtil::DESymbolType::Circle, id) {}

DESymbolDataCircle::~DESymbolDataCircle() = default;

std::shared_ptr<DESymbolData> DESymbolDataCircle::create() { return std::make_shared<DESymbolDataCircle>(-1); }

void DESymbolDataCircle::serializeRaw(OSerialStream& out) const
{
    DESymbolData::serializeRaw(out);
    visitArcLabelFields(*this, SymbolFieldWriter{out});
}

void DESymbolDataCircle::deserializeRaw(ISerialStream& in)
{
    DESymbolData::deserializeRaw(in);
    visitArcLabelFields(*this, SymbolFieldReader{in});
}

std::shared_ptr<DESymbolData> DESymbolDataCircle::duplicate() const
{
    return std::make_shared<DESymbolDataCircle>(*this);
}

void DESymbolDataCircle::createParts(const DrawEditManager&)
{
    throw vnbase::Exception(SOURCE, LINE_NO_PARTS, "Internal_geometry_error");
}

std::string DESymbolDataCircle::getClassID() const { return "DESymbolDataCircle"; }

void DESymbolDataCircle::print(std::ostream& os) const
{
    DESymbolData::print(os);
    visitArcLabelFields(*this, SymbolFieldPrinter{os});
}
