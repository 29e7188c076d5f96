/*
 * Builds the symbol data for a numeric constraint type out of the click points of the selections,
 * and moves one part of such a symbol when it is dragged. makeStubTempSymbol chooses a builder by
 * number, and the builders read their points through click, which needs at least one selection;
 * the factory checks that before it calls them. dragStubSymbol goes the other way, from the
 * symbol's dynamic class and a cgId to the part to move. Nothing is kept between calls: the caller
 * holds the symbol.
 */
#include "stubtempsymbol.h"

#include "tqdrawedit/desymboldataangle.h"
#include "tqdrawedit/desymboldatacoincident.h"
#include "tqdrawedit/desymboldataconcentric.h"
#include "tqdrawedit/desymboldatadistance.h"
#include "tqdrawedit/desymboldataequaldistance.h"
#include "tqdrawedit/desymboldataequalradius.h"
#include "tqdrawedit/desymboldataparallel.h"
#include "tqdrawedit/desymboldataperpendicular.h"
#include "tqdrawedit/desymboldataposition.h"
#include "tqdrawedit/desymboldataradius.h"
#include "tqdrawedit/desymboldatatangent.h"
#include "tqdrawedit/desymboldatatotaledgelength.h"

#include <algorithm>
#include <numbers>

using vnvec::DVec2;
using Selections = std::vector<DrawEditManager::EntitySelection>;

namespace {

// The click of selection i, or of the last one when there are fewer.
DVec2 click(const Selections& selections, std::size_t i)
{
    // The list must not be empty, or size() - 1 would wrap around. With two selections, i = 3
    // reads index 1.
    return selections[std::min(i, selections.size() - 1)].clickCoord;
}

// For symbols that need nothing but a base position; selections after the first have no effect.
template <typename Symbol>
std::shared_ptr<DESymbolData> glyph(int symbolId, const Selections& selections)
{
    auto symbol = std::make_shared<Symbol>(symbolId);
    symbol->basePos = click(selections, 0);
    return symbol;
}

// With a single selection both points are the same click. The factory picks dir: (1, 0), (0, 1),
// or (0, 0) for a distance without a fixed direction.
std::shared_ptr<DESymbolData> distance(int symbolId, const Selections& selections, DVec2 dir)
{
    auto symbol = std::make_shared<DESymbolDataDistance>(symbolId);
    symbol->pos = {click(selections, 0), click(selections, 1)};
    symbol->dir = dir;
    return symbol;
}

// A unit arc from angle 0 to a quarter turn in radians. Around (3, 4) it runs from (4, 4) to (3,
// 5).
DESymbolDataUtil::CircleArc quarterAround(const DVec2& centre) { return {centre, 1.0, 0.0, std::numbers::pi / 2}; }

std::shared_ptr<DESymbolData> angle(int symbolId, const Selections& selections)
{
    auto symbol = std::make_shared<DESymbolDataAngle>(symbolId);
    symbol->isect = click(selections, 0);
    // The directions and the radius are fixed, whatever was selected; only the first click places
    // the symbol.
    symbol->dir = {DVec2(1, 0), DVec2(0, 1)};
    symbol->aRad = 1.0;
    return symbol;
}

std::shared_ptr<DESymbolData> equalDistance(int symbolId, const Selections& selections)
{
    auto symbol = std::make_shared<DESymbolDataEqualDistance>(symbolId);
    // Clicks 0 and 1 span the first distance, clicks 2 and 3 the second. With two selections,
    // clicks 2 and 3 both repeat click 1, so the second distance has length zero.
    symbol->start = {click(selections, 0), click(selections, 2)};
    symbol->end = {click(selections, 1), click(selections, 3)};
    return symbol;
}

std::shared_ptr<DESymbolData> totalEdgeLength(int symbolId, const Selections& selections)
{
    auto symbol = std::make_shared<DESymbolDataTotalEdgeLength>(symbolId);
    symbol->pos = click(selections, 0);
    // Label and position start at the same point; a later drag moves the label alone.
    symbol->labelCrd = click(selections, 0);
    return symbol;
}

std::shared_ptr<DESymbolData> radius(int symbolId, const Selections& selections)
{
    auto symbol = std::make_shared<DESymbolDataRadius>(symbolId);
    symbol->arc = quarterAround(click(selections, 0));
    return symbol;
}

std::shared_ptr<DESymbolData> equalRadius(int symbolId, const Selections& selections)
{
    auto symbol = std::make_shared<DESymbolDataEqualRadius>(symbolId);
    symbol->posData = {quarterAround(click(selections, 0)), quarterAround(click(selections, 1))};
    return symbol;
}

}  // namespace

std::shared_ptr<DESymbolData> makeStubTempSymbol(int constraintType, int symbolId, const Selections& selections)
{
    // Keeps the precondition of click for all builders below.
    if (selections.empty()) return nullptr;
    switch (constraintType) {
    case 400:
        return glyph<DESymbolDataPosition>(symbolId, selections);
    case 401:
    case 404:
        return distance(symbolId, selections, {0, 0});
    case 402:
        return distance(symbolId, selections, {1, 0});
    case 403:
        return distance(symbolId, selections, {0, 1});
    case 405:
        return angle(symbolId, selections);
    case 407:
        return glyph<DESymbolDataCoincident>(symbolId, selections);
    case 408:
        return glyph<DESymbolDataPerpendicular>(symbolId, selections);
    case 409:
        return glyph<DESymbolDataTangent>(symbolId, selections);
    case 410:
        return equalDistance(symbolId, selections);
    case 414:
        return totalEdgeLength(symbolId, selections);
    case 415:
        return glyph<DESymbolDataConcentric>(symbolId, selections);
    case 416:
        return glyph<DESymbolDataParallel>(symbolId, selections);
    case 417:
        return equalRadius(symbolId, selections);
    case 418:
        return radius(symbolId, selections);
    // Reached for 406, 411 to 413 and any number outside 400 to 418.
    default:
        return nullptr;
    }
}

bool dragStubSymbol(DESymbolData& symbol, int cgId, double x, double y)
{
    // The cgId is part of each condition, so a symbol of the right class with another cgId falls
    // through the remaining tests and normally ends at false, still unchanged.
    if (auto* s = dynamic_cast<DESymbolDataDistance*>(&symbol); s && cgId == 0) {
        s->computeSymbolProperties(0, x, y);
    } else if (auto* s = dynamic_cast<DESymbolDataRadius*>(&symbol); s && cgId == 0) {
        s->computeSymbolProperties(0, x, y);
    } else if (auto* s = dynamic_cast<DESymbolDataEqualDistance*>(&symbol); s && (cgId == 0 || cgId == 3)) {
        s->computeSymbolProperties(cgId, x, y);
    } else if (auto* s = dynamic_cast<DESymbolDataEqualRadius*>(&symbol); s && (cgId == 0 || cgId == 2)) {
        s->computeSymbolProperties(cgId, x, y);
    } else if (auto* s = dynamic_cast<DESymbolDataAngle*>(&symbol); s && cgId == 3) {
        // The angle's cgId 3 stands for part 0 of the symbol's own numbering, unlike the equal
        // distance and equal radius cases, which pass their cgId on.
        s->computeSymbolProperties(0, x, y);
    } else if (auto* s = dynamic_cast<DESymbolDataTotalEdgeLength*>(&symbol); s && cgId == 1) {
        s->labelCrd = DVec2(x, y);
    } else if (auto* s = dynamic_cast<DESymbolDataSimpleConstraint*>(&symbol); s && cgId == 0) {
        s->basePos = DVec2(x, y);
    } else {
        return false;
    }
    return true;
}
