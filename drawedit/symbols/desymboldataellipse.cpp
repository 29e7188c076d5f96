#include "tqdrawedit/desymboldataellipse.h"

#include "symbolclassbodies.h"
#include "tqutil/exception.h"

namespace {

constexpr const char* DESYMBOLDATAELLIPSE_SOURCE = "desymboldataellipse";
constexpr int DESYMBOLDATAELLIPSE_LINE_NO_PARTS = 29;

}  // namespace

template <typename Symbol, typename Visitor>
void DESymbolDataEllipse::visitRecord(Symbol& symbol, const Visitor& visit)
{
    visit(" visible:", symbol.visible);
    visit(" pos:", symbol.pos);
    visit(" axis:", symbol.axis);
    visit(" text:", symbol.text);
}

template class DESymbolDataClass<DESymbolDataEllipse, DESymbolData, DESymbolDataUtil::DESymbolType::Ellipse>;

void DESymbolDataEllipse::createParts(const DrawEditManager&)
{
    throw vnbase::Exception(DESYMBOLDATAELLIPSE_SOURCE, DESYMBOLDATAELLIPSE_LINE_NO_PARTS, "Internal_geometry_error");
}
