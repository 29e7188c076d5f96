/*
 * Instantiates the tangent symbol's class on top of the simple constraint's fields.
 */
#include "tqdrawedit/desymboldatatangent.h"

#include "symbolclassbodies.h"

template class DESymbolDataClass<DESymbolDataTangent, DESymbolDataSimpleConstraint,
                                 DESymbolDataUtil::DESymbolType::Tangent>;
