#include "tqdrawedit/desymboldataperpendicular.h"

#include "symbolclassbodies.h"

template class DESymbolDataClass<DESymbolDataPerpendicular, DESymbolDataSimpleConstraint,
                                 DESymbolDataUtil::DESymbolType::Perpendicular>;
