#include "tqdrawedit/desymboldataconcentric.h"

#include "symbolclassbodies.h"

template <typename Symbol, typename Visitor>
void DESymbolDataConcentric::visitRecord(Symbol& symbol, const Visitor& visit)
{
    visit(" edg:", symbol.edg);
    visit(" vtx:", symbol.vtx);
    visit(" ePar:", symbol.ePar);
    visit(" eDispl:", symbol.eDispl);
    visit(" vDispl:", symbol.vDispl);
}

template class DESymbolDataClass<DESymbolDataConcentric, DESymbolDataSimpleConstraint,
                                 DESymbolDataUtil::DESymbolType::Concentric>;
