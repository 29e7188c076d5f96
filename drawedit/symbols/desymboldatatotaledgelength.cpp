/*
 * Shows a total edge length as an arrow from labelCrd to pos in slot 0 and a text label at
 * labelCrd in slot 1. The getters look the parts up by the same slot numbers.
 */
#include "tqdrawedit/desymboldatatotaledgelength.h"

#include "symbolclassbodies.h"
#include "symbolpartplacement.h"

namespace {

constexpr int DESYMBOLDATATOTALEDGELENGTH_PART_COUNT = 2;

}  // namespace

template <typename Symbol, typename Visitor>
void DESymbolDataTotalEdgeLength::visitRecord(Symbol& symbol, const Visitor& visit)
{
    visit(" aDispl:", symbol.aDispl);
    visit(" lPos:", symbol.lPos);
    visit(" pos:", symbol.pos);
    visit(" labelCrd:", symbol.labelCrd);
    visit(" txt:", symbol.text);
}

template class DESymbolDataClass<DESymbolDataTotalEdgeLength, DESymbolData,
                                 DESymbolDataUtil::DESymbolType::TotalEdgeLength>;

void DESymbolDataTotalEdgeLength::createParts(const DrawEditManager&)
{
    // Parts already present survive the resize, so a repeated layout updates them in place.
    parts.resize(DESYMBOLDATATOTALEDGELENGTH_PART_COUNT);
    placeArrow(*this, 0, labelCrd, pos, true, 0.0f, false, false);
    // The prefix is added for display and not stored: the text 12.5 shows as L12.5.
    placeTextLabel(*this, 1, "L" + text, labelCrd, false, false);
    syncPickable();
}

DESymbolPartArrow* DESymbolDataTotalEdgeLength::getArrow() const { return symbolPartAt<DESymbolPartArrow>(*this, 0); }

// Null until createParts has filled the slot.
DESymbolPartTextLabel* DESymbolDataTotalEdgeLength::getTextLabel() const
{
    return symbolPartAt<DESymbolPartTextLabel>(*this, 1);
}
