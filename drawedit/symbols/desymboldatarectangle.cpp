#include "desymboldatarectangle.h"

#include "exception.h"
#include "symbolfields.h"

namespace {

constexpr const char* SOURCE = "desymboldatarectangle";
constexpr int LINE_NO_PARTS = 33;

// The record's order: each side's placement complete, then the shared fields.
template <typename Symbol, typename Visitor>
void visitRecord(Symbol& symbol, const Visitor& visit)
{
    for (int side = 0; side < 2; ++side) {
        visit(" aDispl:", symbol.aDispl[side]);
        visit(" lPos:", symbol.lPos[side]);
        visit(" int:", symbol.interior[side]);
    }
    visit(" visible:", symbol.visible);
    visit(" pos:", symbol.pos);
    visit(" axis:", symbol.axis);
    visit(" text:", symbol.text);
}

}  // namespace

DESymbolDataRectangle::DESymbolDataRectangle(int id) : DESymbolData(DESymbolDataUtil::DESymbolType::Rectangle, id) {}

DESymbolDataRectangle::~DESymbolDataRectangle() = default;

std::shared_ptr<DESymbolData> DESymbolDataRectangle::create() { return std::make_shared<DESymbolDataRectangle>(-1); }

void DESymbolDataRectangle::serializeRaw(OSerialStream& out) const
{
    DESymbolData::serializeRaw(out);
    visitRecord(*this, SymbolFieldWriter{out});
}

void DESymbolDataRectangle::deserializeRaw(ISerialStream& in)
{
    DESymbolData::deserializeRaw(in);
    visitRecord(*this, SymbolFieldReader{in});
}

std::shared_ptr<DESymbolData> DESymbolDataRectangle::duplicate() const
{
    return std::make_shared<DESymbolDataRectangle>(*this);
}

void DESymbolDataRectangle::createParts(const DrawEditManager&)
{
    throw vnbase::Exception(SOURCE, LINE_NO_PARTS, "Internal_geometry_error");
}

std::string DESymbolDataRectangle::getClassID() const { return "DESymbolDataRectangle"; }

void DESymbolDataRectangle::print(std::ostream& os) const
{
    DESymbolData::print(os);
    const SymbolFieldPrinter printer{os};
    printer(" aDispl:", aDispl);
    printer(" lPos:", lPos);
    printer(" int:", interior);
    printer(" visible:", visible);
    printer(" pos:", pos);
    printer(" axis:", axis);
    printer(" text:", text);
}
