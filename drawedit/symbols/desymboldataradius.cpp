#include "desymboldataradius.h"

#include "exception.h"
#include "radiuslayout.h"
#include "symbolclassbodies.h"
#include "symbolpartplacement.h"

namespace {

constexpr const char* SOURCE = "desymboldataradius";
constexpr int LINE_NO_SUCH_PART = 38;
constexpr int PART_COUNT = 2;
constexpr int ARROW = 0;
constexpr int LABEL = 1;

}  // namespace

template <typename Symbol, typename Visitor>
void DESymbolDataRadius::visitRecord(Symbol& symbol, const Visitor& visit)
{
    visitArcLabelFields(symbol, visit);
}

template class DESymbolDataClass<DESymbolDataRadius, DESymbolData, DESymbolDataUtil::DESymbolType::Radius>;

void DESymbolDataRadius::createParts(const DrawEditManager&)
{
    parts.resize(PART_COUNT);
    placeRadiusParts(*this, ARROW, arc, lr, aDispl, text, true, false);
    syncPickable();
}

void DESymbolDataRadius::computeSymbolProperties(int partIndex, double x, double y)
{
    if (partIndex == ARROW)
        dragRadiusArrow(arc, {x, y}, aDispl, modified);
    else if (partIndex == LABEL)
        dragRadiusLabel(arc, {x, y}, lr, aDispl, modified);
    else
        throw vnbase::Exception(SOURCE, LINE_NO_SUCH_PART, "Internal_geometry_error");
}

DESymbolPartArrow* DESymbolDataRadius::getArrow() const { return symbolPartAt<DESymbolPartArrow>(*this, ARROW); }

DESymbolPartTextLabel* DESymbolDataRadius::getTextLabel() const
{
    return symbolPartAt<DESymbolPartTextLabel>(*this, LABEL);
}

vnbase::UString DESymbolDataRadius::getPrefixForWhenArrowIsOutside() const { return vnbase::UString("R"); }
