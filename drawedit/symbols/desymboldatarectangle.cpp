#include "tqdrawedit/desymboldatarectangle.h"

#include "symbolclassbodies.h"
#include "tqutil/exception.h"

namespace {

constexpr const char* DESYMBOLDATARECTANGLE_SOURCE = "desymboldatarectangle";
constexpr int DESYMBOLDATARECTANGLE_LINE_NO_PARTS = 33;

}  // namespace

// The record's order: each side's placement complete, then the shared fields.
template <typename Symbol, typename Visitor>
void DESymbolDataRectangle::visitRecord(Symbol& symbol, const Visitor& visit)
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

template <typename Symbol, typename Visitor>
void DESymbolDataRectangle::visitPrint(Symbol& symbol, const Visitor& visit)
{
    visit(" aDispl:", symbol.aDispl);
    visit(" lPos:", symbol.lPos);
    visit(" int:", symbol.interior);
    visit(" visible:", symbol.visible);
    visit(" pos:", symbol.pos);
    visit(" axis:", symbol.axis);
    visit(" text:", symbol.text);
}

template class DESymbolDataClass<DESymbolDataRectangle, DESymbolData, DESymbolDataUtil::DESymbolType::Rectangle>;

void DESymbolDataRectangle::createParts(const DrawEditManager&)
{
    throw vnbase::Exception(DESYMBOLDATARECTANGLE_SOURCE, DESYMBOLDATARECTANGLE_LINE_NO_PARTS, "Internal_geometry_error");
}
