#include "tqdrawedit/desymboldataposition.h"

#include "symbolclassbodies.h"
#include "symbolpartplacement.h"

template <typename Symbol, typename Visitor>
void DESymbolDataPosition::visitRecord(Symbol& symbol, const Visitor& visit)
{
    visit(" vDispl:", symbol.vDispl);
}

template class DESymbolDataClass<DESymbolDataPosition, DESymbolDataSimpleConstraint,
                                 DESymbolDataUtil::DESymbolType::Position>;

DESymbolPartConstraint* DESymbolDataPosition::getPosition() const
{
    return symbolPartAt<DESymbolPartConstraint>(*this, 0);
}
