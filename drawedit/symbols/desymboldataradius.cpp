#include "tqdrawedit/desymboldataradius.h"

#include "radiuslayout.h"
#include "symbolclassbodies.h"
#include "symbolpartplacement.h"
#include "tqutil/exception.h"

namespace {

constexpr const char* DESYMBOLDATARADIUS_SOURCE = "desymboldataradius";
constexpr int DESYMBOLDATARADIUS_LINE_NO_SUCH_PART = 38;
constexpr int DESYMBOLDATARADIUS_PART_COUNT = 2;
constexpr int DESYMBOLDATARADIUS_ARROW = 0;
constexpr int DESYMBOLDATARADIUS_LABEL = 1;

}  // namespace

template <typename Symbol, typename Visitor>
void DESymbolDataRadius::visitRecord(Symbol& symbol, const Visitor& visit)
{
    visitArcLabelFields(symbol, visit);
}

template class DESymbolDataClass<DESymbolDataRadius, DESymbolData, DESymbolDataUtil::DESymbolType::Radius>;

void DESymbolDataRadius::createParts(const DrawEditManager&)
{
    parts.resize(DESYMBOLDATARADIUS_PART_COUNT);
    placeRadiusParts(*this, DESYMBOLDATARADIUS_ARROW, arc, lr, aDispl, text, true, false);
    syncPickable();
}

void DESymbolDataRadius::computeSymbolProperties(int partIndex, double x, double y)
{
    if (partIndex == DESYMBOLDATARADIUS_ARROW)
        dragRadiusArrow(arc, {x, y}, aDispl, modified);
    else if (partIndex == DESYMBOLDATARADIUS_LABEL)
        dragRadiusLabel(arc, {x, y}, lr, aDispl, modified);
    else
        throw vnbase::Exception(DESYMBOLDATARADIUS_SOURCE, DESYMBOLDATARADIUS_LINE_NO_SUCH_PART, "Internal_geometry_error");
}

DESymbolPartArrow* DESymbolDataRadius::getArrow() const { return symbolPartAt<DESymbolPartArrow>(*this, DESYMBOLDATARADIUS_ARROW); }

DESymbolPartTextLabel* DESymbolDataRadius::getTextLabel() const
{
    return symbolPartAt<DESymbolPartTextLabel>(*this, DESYMBOLDATARADIUS_LABEL);
}

vnbase::UString DESymbolDataRadius::getPrefixForWhenArrowIsOutside() const { return vnbase::UString("R"); }
