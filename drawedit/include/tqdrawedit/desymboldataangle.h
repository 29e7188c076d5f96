#pragma once

#include "tqdrawedit/desymboldata.h"
#include "tqdrawedit/desymboldataclass.h"
#include "tqdrawedit/desymbolpartcircarrow.h"
#include "tqdrawedit/desymbolpartleaderlines.h"
#include "tqdrawedit/desymbolparttextlabel.h"
#include "tqdrawedit/tqdrawedit_export.h"
#include "tqutil/vnvec.h"

#include <array>
#include <memory>
#include <string>

// The angle between two lines through isect: a circular arrow counter-clockwise from dir[0] to
// dir[1] (part 0), leader lines from the lines to the arc ends (part 1) and a label along the arc
// (part 2).
class TQDRAWEDIT_API DESymbolDataAngle
    : public DESymbolDataClass<DESymbolDataAngle, DESymbolData, DESymbolDataUtil::DESymbolType::Angle> {
public:
    using DESymbolDataClass::DESymbolDataClass;

    // The manager is not used.
    void createParts(const DrawEditManager& manager) override;

    // A drag of the arc (part 0: radius and interior) or the label (part 2: radius and lPos) to
    // (x, y); with projectSecondEnd a drag first resets lPos to 0 and a label drag does nothing
    // more. Any other part throws "Internal_geometry_error".
    void computeSymbolProperties(int partIndex, double x, double y);
    // The parts; null before the first createParts.
    DESymbolPartCircArrow* getCircArrow() const;
    DESymbolPartLeaderLines* getLeaderLines() const;
    DESymbolPartTextLabel* getTextLabel() const;

    // NaN asks for 0.3 of the longer segment, or 1.
    double aRad = 0.0;
    double lPos = 0.5;
    bool interior = true;
    std::string text;
    bool projectSecondEnd = false;
    vnvec::DVec2 isect;
    std::array<vnvec::DVec2, 2> dir;
    std::array<bool, 2> useSegment{};
    std::array<vnvec::DVec2, 2> segStart;
    std::array<vnvec::DVec2, 2> segEnd;

private:
    friend DESymbolDataClass;
    static constexpr const char* className = "DESymbolDataAngle";
    template <typename Symbol, typename Visitor>
    static void visitRecord(Symbol& symbol, const Visitor& visit);
    template <typename Symbol, typename Visitor>
    static void visitPrint(Symbol& symbol, const Visitor& visit);
};

// The shared members are instantiated once, in the library.
extern template class DESymbolDataClass<DESymbolDataAngle, DESymbolData, DESymbolDataUtil::DESymbolType::Angle>;
