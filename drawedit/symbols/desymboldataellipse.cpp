#include "desymboldataellipse.h"

#include "exception.h"
#include "symbolfields.h"

namespace {

constexpr const char* SOURCE = "desymboldataellipse";
constexpr int LINE_NO_PARTS = 29;

template <typename Symbol, typename Visitor>
void visitFields(Symbol& symbol, const Visitor& visit)
{
    visit(" visible:", symbol.visible);
    visit(" pos:", symbol.pos);
    visit(" axis:", symbol.axis);
    visit(" text:", symbol.text);
}

}  // namespace

DESymbolDataEllipse::DESymbolDataEllipse(int id) : DESymbolData(DESymbolDataUtil::DESymbolType::Ellipse, id) {}

DESymbolDataEllipse::~DESymbolDataEllipse() = default;

std::shared_ptr<DESymbolData> DESymbolDataEllipse::create() { return std::make_shared<DESymbolDataEllipse>(-1); }

void DESymbolDataEllipse::serializeRaw(OSerialStream& out) const
{
    DESymbolData::serializeRaw(out);
    visitFields(*this, SymbolFieldWriter{out});
}

void DESymbolDataEllipse::deserializeRaw(ISerialStream& in)
{
    DESymbolData::deserializeRaw(in);
    visitFields(*this, SymbolFieldReader{in});
}

std::shared_ptr<DESymbolData> DESymbolDataEllipse::duplicate() const
{
    return std::make_shared<DESymbolDataEllipse>(*this);
}

void DESymbolDataEllipse::createParts(const DrawEditManager&)
{
    throw vnbase::Exception(SOURCE, LINE_NO_PARTS, "Internal_geometry_error");
}

std::string DESymbolDataEllipse::getClassID() const { return "DESymbolDataEllipse"; }

void DESymbolDataEllipse::print(std::ostream& os) const
{
    DESymbolData::print(os);
    visitFields(*this, SymbolFieldPrinter{os});
}
