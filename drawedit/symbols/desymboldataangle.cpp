#include "tqdrawedit/desymboldataangle.h"

#include "dimensionlayout.h"
#include "symbolclassbodies.h"
#include "symbolpartplacement.h"
#include "tqdrawedit/deutil.h"
#include "tqutil/exception.h"

#include <algorithm>
#include <cmath>

using vnvec::DVec2;

namespace {

constexpr const char* DESYMBOLDATAANGLE_SOURCE = "desymboldataangle";
constexpr int DESYMBOLDATAANGLE_LINE_NOT_DRAGGABLE = 71;
constexpr int DESYMBOLDATAANGLE_PART_COUNT = 3;
constexpr int ARC = 0;
constexpr int DESYMBOLDATAANGLE_LABEL = 2;

double angleOf(const DVec2& v) { return std::atan2(v.y(), v.x()); }

}  // namespace

template <typename Symbol, typename Visitor>
void DESymbolDataAngle::visitRecord(Symbol& symbol, const Visitor& visit)
{
    visit(" aRad:", symbol.aRad);
    visit(" lPos:", symbol.lPos);
    visit(" int:", symbol.interior);
    visit(" projectSecondEnd:", symbol.projectSecondEnd);
    visit(" isect:", symbol.isect);
    visit(" dir:", symbol.dir);
    visit(" txt:", symbol.text);
    visit(" useSegment:", symbol.useSegment);
    visit(" segStart:", symbol.segStart);
    visit(" segEnd:", symbol.segEnd);
}

template <typename Symbol, typename Visitor>
void DESymbolDataAngle::visitPrint(Symbol& symbol, const Visitor& visit)
{
    visit(" aRad:", symbol.aRad);
    visit(" lPos:", symbol.lPos);
    visit(" int:", symbol.interior);
    visit(" txt:", symbol.text);
    visit(" isect:", symbol.isect);
    visit(" dir:", symbol.dir);
}

template class DESymbolDataClass<DESymbolDataAngle, DESymbolData, DESymbolDataUtil::DESymbolType::Angle>;

void DESymbolDataAngle::createParts(const DrawEditManager&)
{
    parts.resize(DESYMBOLDATAANGLE_PART_COUNT);
    double r = aRad;
    if (std::isnan(aRad)) {
        const double longer = std::max((segEnd[0] - segStart[0]).norm(), (segEnd[1] - segStart[1]).norm());
        r = longer > 0.0 ? 0.3 * longer : 1.0;
    }
    const DVec2 c = isect;
    const double a0 = angleOf(dir[0]);
    double a1 = angleOf(dir[1]);
    if (a0 > a1) a1 += DEUtil::TWO_PI;
    // The sweep lies in [0, 2 pi): equal directions whose zeros differ in sign give -pi and pi.
    if (a1 - a0 >= DEUtil::TWO_PI) a1 = a0;
    placeCircArrow(*this, ARC, a0, a1, r, c, interior && !projectSecondEnd);

    DESymbolPartLeaderLines::Points ends{c + r * dir[0] / dir[0].norm(), c + r * dir[1] / dir[1].norm()};
    DESymbolPartLeaderLines::Points bases{c, c};
    if (projectSecondEnd) {
        bases[1] = nearerSegmentEnd(segStart[1], segEnd[1], c);
        ends[1] = bases[1];
        if (dir[1].norm2() > 0.0) ends[1].orthoProjectionOntoLine(bases[1], dir[1], ends[0]);
    }
    for (int i = 0; i < 2; ++i)
        if (useSegment[i]) bases[i] = footOnSegment(segStart[i], segEnd[i], ends[i]);
    placeLeaderLines(*this, 1, bases, ends, dir);

    const double t = a0 + lPos * (a1 - a0);
    placeTextLabel(*this, DESYMBOLDATAANGLE_LABEL, text, c + r * DVec2(std::cos(t), std::sin(t)), true, false);
    syncPickable();
}

void DESymbolDataAngle::computeSymbolProperties(int partIndex, double x, double y)
{
    double a0 = angleOf(dir[0]);
    double a1 = angleOf(dir[1]);
    DEUtil::computeStartEndCirclePars(a0, a1, true);
    const DVec2 d = DVec2(x, y) - isect;
    double a = angleOf(d);
    DEUtil::moveToCircleInterval(a0, a1, a);
    if (projectSecondEnd) {
        storeIfChanged(lPos, 0.0, modified);
        if (partIndex == DESYMBOLDATAANGLE_LABEL) return;
    }
    if (partIndex == ARC) {
        storeIfChanged(aRad, d.norm(), modified);
        storeIfChanged(interior, a0 <= a && a <= a1, modified);
    } else if (partIndex == DESYMBOLDATAANGLE_LABEL) {
        storeIfChanged(aRad, d.norm(), modified);
        const double u = a0 == a1 ? 0.0 : std::clamp((a - a0) / (a1 - a0), 0.0, 1.0);
        storeIfChanged(lPos, u, modified);
    } else {
        throw vnbase::Exception(DESYMBOLDATAANGLE_SOURCE, DESYMBOLDATAANGLE_LINE_NOT_DRAGGABLE, "Internal_geometry_error");
    }
}

DESymbolPartCircArrow* DESymbolDataAngle::getCircArrow() const
{
    return symbolPartAt<DESymbolPartCircArrow>(*this, ARC);
}

DESymbolPartLeaderLines* DESymbolDataAngle::getLeaderLines() const
{
    return symbolPartAt<DESymbolPartLeaderLines>(*this, 1);
}

DESymbolPartTextLabel* DESymbolDataAngle::getTextLabel() const
{
    return symbolPartAt<DESymbolPartTextLabel>(*this, DESYMBOLDATAANGLE_LABEL);
}
