#include "desymboldatatotaledgelength.h"

#include "symbolfields.h"
#include "symbolpartplacement.h"

namespace {

constexpr int PART_COUNT = 2;

template <typename Symbol, typename Visitor>
void visitFields(Symbol& symbol, const Visitor& visit)
{
    visit(" aDispl:", symbol.aDispl);
    visit(" lPos:", symbol.lPos);
    visit(" pos:", symbol.pos);
    visit(" labelCrd:", symbol.labelCrd);
    visit(" txt:", symbol.text);
}

}  // namespace

DESymbolDataTotalEdgeLength::DESymbolDataTotalEdgeLength(int id)
    : DESymbolData(DESymbolDataUtil::DESymbolType::TotalEdgeLength, id)
{
}

DESymbolDataTotalEdgeLength::~DESymbolDataTotalEdgeLength() = default;

std::shared_ptr<DESymbolData> DESymbolDataTotalEdgeLength::create()
{
    return std::make_shared<DESymbolDataTotalEdgeLength>(-1);
}

void DESymbolDataTotalEdgeLength::serializeRaw(OSerialStream& out) const
{
    DESymbolData::serializeRaw(out);
    visitFields(*this, SymbolFieldWriter{out});
}

void DESymbolDataTotalEdgeLength::deserializeRaw(ISerialStream& in)
{
    DESymbolData::deserializeRaw(in);
    visitFields(*this, SymbolFieldReader{in});
}

std::shared_ptr<DESymbolData> DESymbolDataTotalEdgeLength::duplicate() const
{
    return std::make_shared<DESymbolDataTotalEdgeLength>(*this);
}

void DESymbolDataTotalEdgeLength::createParts(const DrawEditManager&)
{
    parts.resize(PART_COUNT);
    placeArrow(*this, 0, labelCrd, pos, true, 0.0f, false, false);
    placeTextLabel(*this, 1, "L" + text, labelCrd, false, false);
    syncPickable();
}

std::string DESymbolDataTotalEdgeLength::getClassID() const { return "DESymbolDataTotalEdgeLength"; }

void DESymbolDataTotalEdgeLength::print(std::ostream& os) const
{
    DESymbolData::print(os);
    visitFields(*this, SymbolFieldPrinter{os});
}

DESymbolPartArrow* DESymbolDataTotalEdgeLength::getArrow() const { return symbolPartAt<DESymbolPartArrow>(*this, 0); }

DESymbolPartTextLabel* DESymbolDataTotalEdgeLength::getTextLabel() const
{
    return symbolPartAt<DESymbolPartTextLabel>(*this, 1);
}
