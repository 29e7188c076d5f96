#include "tqdrawedit/desymboldatacoincident.h"

#include "symbolclassbodies.h"

template <typename Symbol, typename Visitor>
void DESymbolDataCoincident::visitRecord(Symbol& symbol, const Visitor& visit)
{
    visit(" ent:", symbol.ent);
    visit(" ePar:", symbol.ePar);
    visit(" eDispl:", symbol.eDispl);
    visit(" vDispl:", symbol.vDispl);
}

template class DESymbolDataClass<DESymbolDataCoincident, DESymbolDataSimpleConstraint,
                                 DESymbolDataUtil::DESymbolType::Coincident>;
