#pragma once

#include "tqdrawedit/draweditmanager.h"

#include <memory>
#include <vector>

class DESymbolData;

// The stub's temporary symbols: a real symbol of the class a constraint type names, its points
// taken from the selections' click coordinates; null for a type it does not make.
std::shared_ptr<DESymbolData> makeStubTempSymbol(int constraintType, int symbolId,
                                                 const std::vector<DrawEditManager::EntitySelection>& selections);

// The drag of a symbol's property cgId to (x, y) by the stub's own map of cgId to part; false,
// changing nothing, for a cgId the map has no entry for.
bool dragStubSymbol(DESymbolData& symbol, int cgId, double x, double y);
