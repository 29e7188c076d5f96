#include "desymboldatasquare.h"

#include "exception.h"
#include "symbolfields.h"

namespace {

constexpr const char* SOURCE = "desymboldatasquare";
constexpr int LINE_NO_PARTS = 28;

template <typename Symbol, typename Visitor>
void visitFields(Symbol& symbol, const Visitor& visit)
{
    visit(" aDispl:", symbol.aDispl);
    visit(" lPos:", symbol.lPos);
    visit(" int:", symbol.interior);
    visit(" pos:", symbol.pos);
    visit(" xAxis:", symbol.xAxis);
    visit(" text:", symbol.text);
}

}  // namespace

DESymbolDataSquare::DESymbolDataSquare(int id) : DESymbolData(DESymbolDataUtil::DESymbolType::Square, id) {}

DESymbolDataSquare::~DESymbolDataSquare() = default;

std::shared_ptr<DESymbolData> DESymbolDataSquare::create() { return std::make_shared<DESymbolDataSquare>(-1); }

void DESymbolDataSquare::serializeRaw(OSerialStream& out) const
{
    DESymbolData::serializeRaw(out);
    visitFields(*this, SymbolFieldWriter{out});
}

void DESymbolDataSquare::deserializeRaw(ISerialStream& in)
{
    DESymbolData::deserializeRaw(in);
    visitFields(*this, SymbolFieldReader{in});
}

std::shared_ptr<DESymbolData> DESymbolDataSquare::duplicate() const
{
    return std::make_shared<DESymbolDataSquare>(*this);
}

void DESymbolDataSquare::createParts(const DrawEditManager&)
{
    throw vnbase::Exception(SOURCE, LINE_NO_PARTS, "Internal_geometry_error");
}

std::string DESymbolDataSquare::getClassID() const { return "DESymbolDataSquare"; }

void DESymbolDataSquare::print(std::ostream& os) const
{
    DESymbolData::print(os);
    visitFields(*this, SymbolFieldPrinter{os});
}
