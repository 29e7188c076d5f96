#include "tqdrawedit/desymboldataparallel.h"

#include "symbolclassbodies.h"

template <typename Symbol, typename Visitor>
void DESymbolDataParallel::visitRecord(Symbol& symbol, const Visitor& visit)
{
    visit(" edg:", symbol.edg);
    visit(" ePar:", symbol.ePar);
    visit(" eDispl:", symbol.eDispl);
}

template class DESymbolDataClass<DESymbolDataParallel, DESymbolDataSimpleConstraint,
                                 DESymbolDataUtil::DESymbolType::Parallel>;
