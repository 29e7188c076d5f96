#include "tqdrawedit/desymboldataequalradius.h"

#include "radiuslayout.h"
#include "symbolclassbodies.h"
#include "symbolpartplacement.h"
#include "tqutil/exception.h"

namespace {

constexpr const char* DESYMBOLDATAEQUALRADIUS_SOURCE = "desymboldataequalradius";
constexpr int DESYMBOLDATAEQUALRADIUS_LINE_NO_SUCH_PART = 23;
constexpr int DESYMBOLDATAEQUALRADIUS_PART_COUNT = 4;

}  // namespace

template <typename Symbol, typename Visitor>
void DESymbolDataEqualRadius::visitRecord(Symbol& symbol, const Visitor& visit)
{
    visit(" lr:", symbol.lr);
    visit(" aDispl:", symbol.aDispl);
    visit(" label:", symbol.label);
    visit(" posData:", symbol.posData);
}

template class DESymbolDataClass<DESymbolDataEqualRadius, DESymbolData, DESymbolDataUtil::DESymbolType::EqualRadius>;

void DESymbolDataEqualRadius::createParts(const DrawEditManager&)
{
    parts.resize(DESYMBOLDATAEQUALRADIUS_PART_COUNT);
    for (int k = 0; k < 2; ++k) placeRadiusParts(*this, 2 * k, posData[k], lr[k], aDispl[k], label, false, true);
    syncPickable();
}

void DESymbolDataEqualRadius::computeSymbolProperties(int partIndex, double x, double y)
{
    if (partIndex < 0 || partIndex >= DESYMBOLDATAEQUALRADIUS_PART_COUNT)
        throw vnbase::Exception(DESYMBOLDATAEQUALRADIUS_SOURCE, DESYMBOLDATAEQUALRADIUS_LINE_NO_SUCH_PART, "Internal_geometry_error");
    const int k = partIndex / 2;
    if (partIndex % 2 == 0)
        dragRadiusArrow(posData[k], {x, y}, aDispl[k], modified);
    else
        dragRadiusLabel(posData[k], {x, y}, lr[k], aDispl[k], modified);
}

std::vector<DESymbolPartArrow*> DESymbolDataEqualRadius::getArrows() const
{
    return symbolPartsAt<DESymbolPartArrow>(*this, {0, 2});
}

std::vector<DESymbolPartTextLabel*> DESymbolDataEqualRadius::getTextLabels() const
{
    return symbolPartsAt<DESymbolPartTextLabel>(*this, {1, 3});
}

vnbase::UString DESymbolDataEqualRadius::getPrefixForWhenArrowIsOutside() const { return vnbase::UString(); }
