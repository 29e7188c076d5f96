#include "tqdrawedit/desymboldatadistance.h"

#include "dimensionlayout.h"
#include "symbolclassbodies.h"
#include "symbolpartplacement.h"
#include "tqutil/exception.h"

#include <cmath>

using vnvec::DVec2;

namespace {

constexpr const char* DESYMBOLDATADISTANCE_SOURCE = "desymboldatadistance";
constexpr int DESYMBOLDATADISTANCE_LINE_NOT_DRAGGABLE = 74;
constexpr double MIN_LENGTH_FACTOR = 1e-20;
constexpr int DESYMBOLDATADISTANCE_PART_COUNT = 3;
constexpr int DESYMBOLDATADISTANCE_ARROW = 0;
constexpr int DESYMBOLDATADISTANCE_LABEL = 2;

// m, or the direction scaled to the minimum length when m is shorter than that.
DVec2 atLeastMinimumLength(const DVec2& m, const DVec2& direction, const DVec2& p0, const DVec2& p1)
{
    const double eps = MIN_LENGTH_FACTOR * (p0.norm2() + p1.norm2());
    return eps >= m.norm2() ? direction * std::sqrt(eps) : m;
}

}  // namespace

template <typename Symbol, typename Visitor>
void DESymbolDataDistance::visitRecord(Symbol& symbol, const Visitor& visit)
{
    visit(" aDispl:", symbol.aDispl);
    visit(" lPos:", symbol.lPos);
    visit(" int:", symbol.interior);
    visit(" pos:", symbol.pos);
    visit(" dir:", symbol.dir);
    visit(" txt:", symbol.text);
}

template class DESymbolDataClass<DESymbolDataDistance, DESymbolData, DESymbolDataUtil::DESymbolType::Distance>;

void DESymbolDataDistance::createParts(const DrawEditManager& manager)
{
    const DESketchAccess& sketch = DESketchAccess::of(manager);
    parts.resize(DESYMBOLDATADISTANCE_PART_COUNT);
    const DVec2 d = pos[1] - pos[0];
    const bool noDir = !(dir.norm2() > 0.0);
    const double disp = std::isnan(aDispl) ? 0.1 * d.norm() : aDispl;
    const DVec2 w = noDir ? d : dir;
    const DVec2 u = w.norm2() > 0.0 ? w / w.norm() : DVec2(1.0, 0.0);
    DVec2 m = u.norm() > 0.0 ? u * (dot(u, d) / u.norm()) : DVec2(0.0, 0.0);
    m = atLeastMinimumLength(m, u, pos[0], pos[1]);
    const DVec2 r = d - m;
    const DimensionLine line = dimensionLine(pos[0], m, disp, u);
    const DESymbolPartLeaderLines::Points ends{line.a0, pos[1] + disp * line.normal - r};

    std::vector<DEEntitySelection> selections;
    sketch.getSymbolSelections(id, selections);
    DESymbolPartLeaderLines::Points feet;
    for (std::size_t i = 0; i < 2; ++i) feet[i] = footForSelection(sketch, selections, i, pos[i], ends[i]);

    placeDistanceParts(*this, {0, line, feet, ends, line.a0 + lPos * m, text, interior, noDir, true});
    syncPickable();
}

void DESymbolDataDistance::computeSymbolProperties(int partIndex, double x, double y)
{
    if (partIndex != DESYMBOLDATADISTANCE_ARROW && partIndex != DESYMBOLDATADISTANCE_LABEL)
        throw vnbase::Exception(DESYMBOLDATADISTANCE_SOURCE, DESYMBOLDATADISTANCE_LINE_NOT_DRAGGABLE, "Internal_geometry_error");
    const DVec2 p0 = pos[0];
    const DVec2 p1 = dir.norm2() > 0.0 ? p0 + dir * dot(pos[1] - p0, dir) : pos[1];
    const DVec2 m = atLeastMinimumLength(p1 - p0, dir, p0, p1);
    if (!(m.norm2() > 0.0)) return;
    dragDistance(p0, m, {x, y}, partIndex == DESYMBOLDATADISTANCE_LABEL, aDispl, lPos, interior, modified);
}

DESymbolPartArrow* DESymbolDataDistance::getArrow() const { return symbolPartAt<DESymbolPartArrow>(*this, 0); }

DESymbolPartLeaderLines* DESymbolDataDistance::getLeaderLines() const
{
    return symbolPartAt<DESymbolPartLeaderLines>(*this, 1);
}

DESymbolPartTextLabel* DESymbolDataDistance::getTextLabel() const
{
    return symbolPartAt<DESymbolPartTextLabel>(*this, 2);
}
