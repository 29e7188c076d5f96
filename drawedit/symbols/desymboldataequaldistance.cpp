#include "tqdrawedit/desymboldataequaldistance.h"

#include "dimensionlayout.h"
#include "symbolclassbodies.h"
#include "symbolpartplacement.h"
#include "tqutil/exception.h"

#include <cmath>

using vnvec::DVec2;

namespace {

constexpr const char* DESYMBOLDATAEQUALDISTANCE_SOURCE = "desymboldataequaldistance";
constexpr int DESYMBOLDATAEQUALDISTANCE_LINE_NO_SUCH_PART = 29;
constexpr int DESYMBOLDATAEQUALDISTANCE_PART_COUNT = 6;
constexpr int PARTS_PER_DISTANCE = 3;
constexpr int LEADER_LINES = 1;
constexpr int DESYMBOLDATAEQUALDISTANCE_LABEL = 2;

}  // namespace

// The record's order: each distance's placement complete, then the label and the points.
template <typename Symbol, typename Visitor>
void DESymbolDataEqualDistance::visitRecord(Symbol& symbol, const Visitor& visit)
{
    for (int k = 0; k < 2; ++k) {
        visit(" aDispl:", symbol.aDispl[k]);
        visit(" lPos:", symbol.lPos[k]);
        visit(" int:", symbol.interior[k]);
    }
    visit(" label:", symbol.label);
    visit(" start:", symbol.start);
    visit(" end:", symbol.end);
}

template <typename Symbol, typename Visitor>
void DESymbolDataEqualDistance::visitPrint(Symbol& symbol, const Visitor& visit)
{
    visit(" aDispl:", symbol.aDispl);
    visit(" lPos:", symbol.lPos);
    visit(" int:", symbol.interior);
    visit(" label:", symbol.label);
    visit(" start:", symbol.start);
    visit(" end:", symbol.end);
}

template class DESymbolDataClass<DESymbolDataEqualDistance, DESymbolData,
                                 DESymbolDataUtil::DESymbolType::EqualDistance>;

void DESymbolDataEqualDistance::createParts(const DrawEditManager& manager)
{
    const DESketchAccess& sketch = DESketchAccess::of(manager);
    parts.resize(DESYMBOLDATAEQUALDISTANCE_PART_COUNT);
    for (int k = 0; k < 2; ++k) {
        const DVec2 d = end[k] - start[k];
        const DVec2 u = d / d.norm();
        const double length = dot(d, u);
        const double disp = std::isnan(aDispl[k]) ? 0.1 * length : aDispl[k];
        const DVec2 m = length * u;
        const DimensionLine line = dimensionLine(start[k], m, disp, u);
        const DESymbolPartLeaderLines::Points ends{line.a0, line.a1};

        std::vector<DEEntitySelection> selections;
        sketch.getSymbolSelections(id, selections);
        const DESymbolPartLeaderLines::Points measured{start[k], end[k]};
        DESymbolPartLeaderLines::Points feet;
        for (std::size_t j = 0; j < 2; ++j)
            feet[j] = footForSelection(sketch, selections, 2 * k + j, measured[j], ends[j]);

        placeDistanceParts(
            *this, {PARTS_PER_DISTANCE * k, line, feet, ends, line.a0 + lPos[k] * m, label, interior[k], true, false});
    }
    syncPickable();
}

void DESymbolDataEqualDistance::computeSymbolProperties(int partIndex, double x, double y)
{
    if (partIndex < 0 || partIndex >= DESYMBOLDATAEQUALDISTANCE_PART_COUNT)
        throw vnbase::Exception(DESYMBOLDATAEQUALDISTANCE_SOURCE, DESYMBOLDATAEQUALDISTANCE_LINE_NO_SUCH_PART, "Internal_geometry_error");
    const int k = partIndex / PARTS_PER_DISTANCE;
    const int role = partIndex % PARTS_PER_DISTANCE;
    const DVec2 d = end[k] - start[k];
    if (role == LEADER_LINES || !(d.norm2() > 0.0)) return;
    dragDistance(start[k], d, {x, y}, role == DESYMBOLDATAEQUALDISTANCE_LABEL, aDispl[k], lPos[k], interior[k], modified);
}

std::vector<DESymbolPartArrow*> DESymbolDataEqualDistance::getArrows() const
{
    return symbolPartsAt<DESymbolPartArrow>(*this, {0, 3});
}

std::vector<DESymbolPartLeaderLines*> DESymbolDataEqualDistance::getLeaderLines() const
{
    return symbolPartsAt<DESymbolPartLeaderLines>(*this, {1, 4});
}

std::vector<DESymbolPartTextLabel*> DESymbolDataEqualDistance::getTextLabels() const
{
    return symbolPartsAt<DESymbolPartTextLabel>(*this, {2, 5});
}
